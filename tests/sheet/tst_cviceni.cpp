// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/Cviceni.h"

#include "platform/Errors.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/RecordingCanvas.h"
#include "support/ReporterRecorder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// The default saved page: u = 4, v = 4, so the entries' font is -12, a character 6 pixels wide
// (7 in bold), a line 16 pixels high. The minutes start at 5u = 20, the title column at
// 20 + 7 * 7 + 20 = 89, the comment column ends at 800 - 20 = 780.
constexpr int PageWidth = 800;
constexpr int PageHeight = 1131;
constexpr int V = 4;
constexpr int LineHeight = 16;
constexpr int MinutesX = 20;
constexpr int TitleX = 89;
// Each drawing starts at this height; the expected y values are written as distances from it.
constexpr int Top = 200;

// A shown, active window holding a row and an edit box outside it, so that focus can really
// leave the row.
class TRowWindow {
public:
    // Both controls are children of window, which deletes them. The edit box lies at y 30, below
    // the row's 23 pixels, so they don't overlap.
    TRowWindow()
    {
        window.resize(560, 60);
        row = new TCviceni(&window);
        outside = new QLineEdit(&window);
        outside->move(2, 30);
    }

    bool active() { return activateWindow(window); }

    // Selecting all first makes the keys replace the old minutes. The text stays as typed,
    // uncleaned, until the focus leaves FMinutEdit.
    void type(const QString &text)
    {
        row->FMinutEdit->setFocus(Qt::OtherFocusReason);
        row->FMinutEdit->selectAll();
        QTest::keyClicks(row->FMinutEdit, text);
    }

    QWidget window;
    TCviceni *row = nullptr;
    QLineEdit *outside = nullptr;
};

// n words take 10n - 1 characters, nine letters each and a space between them, so 10 words are 99
// characters and 11 are 109.
QString words(int count)
{
    return QStringList(count, QStringLiteral("abcdefghi")).join(u' ');
}

} // namespace

// The tests go from the row's look and fonts through the two ways minutes get in, typed by the
// user or set by code, to what Vykresli draws. Typed minutes are cleaned when the focus leaves the
// box; minutes set as text are converted strictly and throw if they can't be. Drawing is checked
// through the calls TRecordingCanvas records and through y, which Vykresli advances past the
// entry.
class TestCviceni : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void construction();
    void controlsFollowTheRowsFontButTheMinutesStayBold();
    void titleLabelFitsNewTitle();
    void titleIsPlainText();
    void tabMovesFromMinutesToCommentAndCleans();

    void exitCleansMinutes_data();
    void exitCleansMinutes();

    void nastavMinuty();
    void nastavMinutyText_data();
    void nastavMinutyText();
    void nastavMinutyTextRejects_data();
    void nastavMinutyTextRejects();

    void newSlotDrawsNothing();
    void drawnWhenMinutesOrComment_data();
    void drawnWhenMinutesOrComment();
    void entryPositions();
    void titlesLineUp_data();
    void titlesLineUp();
    void advanceByCommentLines_data();
    void advanceByCommentLines();
    void commentPastTheRightEdgeStillReturns();
};

void TestCviceni::construction()
{
    const TCviceni row;

    QCOMPARE(row.FMinuty, 0);
    QCOMPARE(row.DejMinuty(), QStringLiteral("0"));
    QCOMPARE(row.FMinutEdit->text(), QStringLiteral("0"));
    QVERIFY(row.FKomentar->text().isEmpty());
    QCOMPARE(row.DejNazev(), QStringLiteral("Název cvičení:"));

    QCOMPARE(row.geometry(), QRect(2, 0, 541, 23));
    QCOMPARE(row.frameShape(), QFrame::NoFrame);
    QCOMPARE(row.frameWidth(), 0);

    // The labels are also looked up by object name, so the names and the pointers must lead to the
    // same objects. Each label is exactly as large as its text needs.
    const struct {
        QLabel *label;
        const char *name;
        QString caption;
        QPoint pos;
    } labels[] = {
        {row.FNazev, "FNazev", QStringLiteral("Název cvičení:"), {16, 4}},
        {row.FMinutLabel, "FMinutLabel", QStringLiteral("minut"), {196, 4}},
        {row.FKomentarLabel, "FKomentarLabel", QStringLiteral("Komentář:"), {264, 4}},
    };
    for (const auto &expected : labels) {
        QCOMPARE(row.findChild<QLabel *>(QLatin1String(expected.name)), expected.label);
        QCOMPARE(expected.label->text(), expected.caption);
        QCOMPARE(expected.label->pos(), expected.pos);
        QCOMPARE(expected.label->size(), expected.label->sizeHint());
    }
    QCOMPARE(row.findChild<QLineEdit *>(QStringLiteral("FMinutEdit")), row.FMinutEdit);
    QCOMPARE(row.findChild<QLineEdit *>(QStringLiteral("FKomentar")), row.FKomentar);
    QCOMPARE(row.FMinutEdit->geometry(), QRect(168, 1, 25, 21));
    QCOMPARE(row.FKomentar->geometry(), QRect(320, 1, 200, 21));

    // Children stand in the order of their creation, and by default Qt's tab order follows it;
    // minutes must come before the comment for Tab to go from one to the other.
    const QList<QObject *> children = row.children();
    QCOMPARE(children.indexOf(row.FNazev), 0);
    QCOMPARE(children.indexOf(row.FMinutLabel), 1);
    QCOMPARE(children.indexOf(row.FKomentarLabel), 2);
    QCOMPARE(children.indexOf(row.FMinutEdit), 3);
    QCOMPARE(children.indexOf(row.FKomentar), 4);

    QVERIFY(!row.font().bold());
    QVERIFY(!row.FNazev->font().bold());
    QVERIFY(!row.FMinutLabel->font().bold());
    QVERIFY(!row.FKomentarLabel->font().bold());
    QVERIFY(row.FMinutEdit->font().bold());
    QVERIFY(!row.FKomentar->font().bold());
}

void TestCviceni::controlsFollowTheRowsFontButTheMinutesStayBold()
{
    TCviceni row;
    QFont font = row.font();
    font.setBold(true);
    font.setPointSize(15);
    row.setFont(font);

    const QList<QWidget *> followers = {row.FNazev, row.FMinutLabel, row.FKomentarLabel,
                                        row.FKomentar};
    for (QWidget *follower : followers) {
        QVERIFY(follower->font().bold());
        QCOMPARE(follower->font().pointSize(), 15);
    }
    QVERIFY(row.FMinutEdit->font().bold());
    QCOMPARE(row.FMinutEdit->font().pointSize(), 15);

    // While the row was bold, FMinutEdit could have had its weight by inheritance. Going back to a
    // plain font shows that its bold is its own, whereas its size does follow the row.
    font.setBold(false);
    row.setFont(font);
    QVERIFY(!row.FNazev->font().bold());
    QVERIFY(!row.FKomentar->font().bold());
    QVERIFY(row.FMinutEdit->font().bold());
}

void TestCviceni::titleLabelFitsNewTitle()
{
    TCviceni row;
    row.NastavNazev(QStringLiteral("Základní rozchytání brankářů:"));

    QCOMPARE(row.DejNazev(), QStringLiteral("Základní rozchytání brankářů:"));
    QCOMPARE(row.FNazev->pos(), QPoint(16, 4));
    // The label has to be fitted again after its text changes, or the longer title would be cut at
    // the old width.
    QCOMPARE(row.FNazev->size(), row.FNazev->sizeHint());
}

// Shown as typed: the tags and the ampersand are characters of the title, not bold and italic.
void TestCviceni::titleIsPlainText()
{
    const QString title = QStringLiteral("<b>Přihrávky</b> & <i>střelba</i>");
    TCviceni row;
    row.NastavNazev(title);

    QCOMPARE(row.DejNazev(), title);
    QCOMPARE(row.FNazev->textFormat(), Qt::PlainText);
    QVERIFY(row.FNazev->width() >= row.FNazev->fontMetrics().horizontalAdvance(title));

    // It takes the room of its characters, where markup would make it shorter.
    QLabel rich(title);
    // With the same font on both, only the markup makes the difference: QLabel's default text
    // format detects the tags and doesn't show them.
    rich.setFont(row.FNazev->font());
    QVERIFY(rich.sizeHint().width() < row.FNazev->sizeHint().width());
}

void TestCviceni::tabMovesFromMinutesToCommentAndCleans()
{
    TRowWindow w;
    QVERIFY(w.active());
    w.type(QStringLiteral("0x12"));

    QTest::keyClick(w.row->FMinutEdit, Qt::Key_Tab);

    QCOMPARE(QApplication::focusWidget(), w.row->FKomentar);
    // Characters that aren't digits are dropped, so 0x12 becomes 012 and then 12; it isn't read as
    // hexadecimal 18.
    QCOMPARE(w.row->FMinutEdit->text(), QStringLiteral("12"));
    QCOMPARE(w.row->FMinuty, 12);
}

// Cleaning keeps the digits wherever they stand, 1 5 giving 15 and -7 giving 7, and no digits at
// all give 0. A number too large for an int is refused: the box returns to the last good value,
// 12, and an error is reported.
void TestCviceni::exitCleansMinutes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QStringList>("errors");

    // Every case starts from 12 minutes.
    QTest::newRow("letters") << "abc"
                             << "0" << 0 << QStringList();
    QTest::newRow("leading zeros") << "0045"
                                   << "45" << 45 << QStringList();
    QTest::newRow("space") << "1 5"
                           << "15" << 15 << QStringList();
    QTest::newRow("minus") << "-7"
                           << "7" << 7 << QStringList();
    QTest::newRow("largest") << "2147483647"
                             << "2147483647" << 2147483647 << QStringList();
    QTest::newRow("too large") << "99999999999"
                               << "12" << 12
                               << QStringList{"'99999999999' is not a valid integer value."};
}

void TestCviceni::exitCleansMinutes()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, minutes);
    QFETCH(QStringList, errors);

    ReporterRecorder recorder;
    TRowWindow w;
    QVERIFY(w.active());
    w.row->NastavMinuty(12);
    w.type(typed);
    // Typing alone changes nothing in the row: FMinuty keeps 12 until the focus moves.
    QCOMPARE(w.row->FMinutEdit->text(), typed);
    QCOMPARE(w.row->FMinuty, 12);

    w.outside->setFocus(Qt::TabFocusReason);

    QCOMPARE(QApplication::focusWidget(), w.outside);
    QCOMPARE(w.row->FMinutEdit->text(), shown);
    QCOMPARE(w.row->FMinuty, minutes);
    QCOMPARE(recorder.errors, errors);
    QVERIFY(recorder.messages.isEmpty());
}

void TestCviceni::nastavMinuty()
{
    TCviceni row;
    // A value set by code isn't cleaned like a typed one, so the minus sign survives here.
    row.NastavMinuty(-3);

    QCOMPARE(row.FMinuty, -3);
    QCOMPARE(row.FMinutEdit->text(), QStringLiteral("-3"));
    QCOMPARE(row.DejMinuty(), QStringLiteral("-3"));
}

void TestCviceni::nastavMinutyText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minutes");

    QTest::newRow("hexadecimal") << "$10" << 16;
    QTest::newRow("spaces and sign") << " +42" << 42;
    QTest::newRow("smallest") << "-2147483648" << int(-2147483648LL);
}

void TestCviceni::nastavMinutyText()
{
    QFETCH(QString, text);
    QFETCH(int, minutes);

    TCviceni row;
    row.NastavMinutyText(text);

    QCOMPARE(row.FMinuty, minutes);
    // The box keeps the text as given, $10, while DejMinuty() gives the number, 16.
    QCOMPARE(row.FMinutEdit->text(), text);
    QCOMPARE(row.DejMinuty(), QString::number(minutes));
}

void TestCviceni::nastavMinutyTextRejects_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    // Typed into the box, 1 5 would be cleaned to 15; here the text is converted as it stands and
    // refused.
    QTest::newRow("inner space") << "1 5";
    QTest::newRow("too large") << "2147483648";
}

void TestCviceni::nastavMinutyTextRejects()
{
    QFETCH(QString, text);

    TCviceni row;
    row.NastavMinuty(7);

    // The conversion must throw before anything is changed, so both the number and the box still
    // hold 7.
    QVERIFY_THROWS_EXCEPTION(EConvertError, row.NastavMinutyText(text));
    QCOMPARE(row.FMinuty, 7);
    QCOMPARE(row.FMinutEdit->text(), QStringLiteral("7"));
}

void TestCviceni::newSlotDrawsNothing()
{
    const TCviceni row;
    TRecordingCanvas canvas;
    int y = Top;
    row.Vykresli(canvas, PageWidth, PageHeight, y);

    QVERIFY(canvas.calls().isEmpty());
    QCOMPARE(y, Top);
}

// A row is drawn if its minutes are above zero or it has a comment. With a comment even 0 or -3
// minutes are printed, as 0 min or -3 min; without one they leave no trace and y stays put, so
// unused slots take no room on the page.
void TestCviceni::drawnWhenMinutesOrComment_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("positive minutes") << 1 << "" << true;
    QTest::newRow("zero minutes, comment") << 0 << "ab" << true;
    QTest::newRow("negative minutes, comment") << -3 << "ab" << true;
    QTest::newRow("negative minutes") << -3 << "" << false;
}

void TestCviceni::drawnWhenMinutesOrComment()
{
    QFETCH(int, minutes);
    QFETCH(QString, comment);
    QFETCH(bool, drawn);

    TCviceni row;
    row.NastavMinuty(minutes);
    row.FKomentar->setText(comment);
    TRecordingCanvas canvas;
    int y = Top;
    row.Vykresli(canvas, PageWidth, PageHeight, y);

    if (!drawn) {
        QVERIFY(canvas.calls().isEmpty());
        QCOMPARE(y, Top);
        return;
    }
    const QStringList texts = canvas.texts();
    QVERIFY(!texts.isEmpty());
    QCOMPARE(texts.first(), QString::number(minutes) + QStringLiteral(" min"));
}

void TestCviceni::entryPositions()
{
    TCviceni row;
    row.NastavNazev(QStringLiteral("Hra:"));
    row.NastavMinuty(5);
    row.FKomentar->setText(QStringLiteral("ab cd"));
    TRecordingCanvas canvas;
    canvas.SetFontName(QStringLiteral("Arial"));
    int y = Top;
    row.Vykresli(canvas, PageWidth, PageHeight, y);

    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    QCOMPARE(calls.size(), 3);
    // The comment starts after the title: 89, plus 4 * 7 for the bold title, plus a gap of 20,
    // makes 137. It is drawn in plain type, the minutes and title in bold.
    const struct {
        int x;
        QString text;
        bool bold;
    } expected[] = {
        {MinutesX, QStringLiteral("5 min"), true},
        {TitleX, QStringLiteral("Hra:"), true},
        {TitleX + 4 * 7 + 20, QStringLiteral("ab cd"), false},
    };
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(calls[i].op, TRecordingCanvas::Op::TextOut);
        QCOMPARE(calls[i].x, expected[i].x);
        QCOMPARE(calls[i].y, Top);
        QCOMPARE(calls[i].text, expected[i].text);
        QCOMPARE(calls[i].bold, expected[i].bold);
        QCOMPARE(calls[i].fontHeight, -3 * V);
    }
    // One line of text, one empty line and V: 200 + 32 + 4 = 236.
    QCOMPARE(y, Top + 2 * LineHeight + V);
    // Bold has to be off again and the name kept, or the next thing drawn would inherit this
    // entry's font.
    QCOMPARE(canvas.FontName(), QStringLiteral("Arial"));
    QCOMPARE(canvas.FontHeight(), -3 * V);
    QVERIFY(!canvas.FontBold());
}

// The minutes column has room for seven bold characters: 105 min takes 49 pixels and ends at 69,
// 20 before the title. 1050 min takes 56 and ends at 76, still short of 89, so the title needn't
// move.
void TestCviceni::titlesLineUp_data()
{
    QTest::addColumn<int>("minutes");

    QTest::newRow("5") << 5;
    QTest::newRow("105") << 105;
    QTest::newRow("four digits run into the gap") << 1050;
}

void TestCviceni::titlesLineUp()
{
    QFETCH(int, minutes);

    TCviceni row;
    row.NastavNazev(QStringLiteral("Rozběhání a protažení:"));
    row.NastavMinuty(minutes);
    TRecordingCanvas canvas;
    int y = Top;
    row.Vykresli(canvas, PageWidth, PageHeight, y);

    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    // Three calls although there is no comment: the empty comment is still drawn as one line.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0].x, MinutesX);
    QCOMPARE(calls[1].text, QStringLiteral("Rozběhání a protažení:"));
    QCOMPARE(calls[1].x, TitleX);
}

void TestCviceni::advanceByCommentLines_data()
{
    QTest::addColumn<QString>("comment");
    QTest::addColumn<int>("lines");

    // The comment column of the title "Hra:" runs from 137 to 780: 107 characters fit, that is
    // ten words of nine letters.
    QTest::newRow("no comment") << "" << 1;
    QTest::newRow("one word") << words(1) << 1;
    QTest::newRow("ten words") << words(10) << 1;
    // Eleven words need 109 * 6 = 654 pixels and the column has 643, so the last one wraps.
    QTest::newRow("eleven words") << words(11) << 2;
    QTest::newRow("twenty-five words") << words(25) << 3;
}

void TestCviceni::advanceByCommentLines()
{
    QFETCH(QString, comment);
    QFETCH(int, lines);

    TCviceni row;
    row.NastavNazev(QStringLiteral("Hra:"));
    row.NastavMinuty(5);
    row.FKomentar->setText(comment);
    TRecordingCanvas canvas;
    int y = Top;
    row.Vykresli(canvas, PageWidth, PageHeight, y);

    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    QCOMPARE(calls.size(), 2 + lines);
    for (int i = 0; i < lines; ++i) {
        QCOMPARE(calls[2 + i].x, TitleX + 4 * 7 + 20);
        QCOMPARE(calls[2 + i].y, Top + i * LineHeight);
    }
    // Three lines give 200 + 4 * 16 + 4 = 268; the extra line is the space below the entry.
    QCOMPARE(y, Top + (lines + 1) * LineHeight + V);
}

void TestCviceni::commentPastTheRightEdgeStillReturns()
{
    // A title of 120 bold characters puts the comment column at 949, beyond 780.
    TCviceni row;
    row.NastavNazev(QString(120, u'T'));
    row.FKomentar->setText(QStringLiteral("ab cd"));
    TRecordingCanvas canvas;
    int y = Top;
    row.Vykresli(canvas, PageWidth, PageHeight, y);

    const QList<TRecordingCanvas::Call> calls = canvas.calls();
    // The column's width is negative here, 780 - 949 = -169. No word fits, so each goes on a line
    // of its own, and wrapping must not wait for one that does. The first two texts, minutes and
    // title, are skipped.
    QCOMPARE(canvas.texts().mid(2), (QStringList{"ab", "cd"}));
    QCOMPARE(calls[2].x, TitleX + 120 * 7 + 20);
    QCOMPARE(calls[3].x, TitleX + 120 * 7 + 20);
    QCOMPARE(y, Top + 3 * LineHeight + V);
}

QTEST_MAIN(TestCviceni)
#include "tst_cviceni.moc"
