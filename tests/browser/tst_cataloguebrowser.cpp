// SPDX-License-Identifier: GPL-3.0-or-later
#include "CatalogueFixture.h"

#include "browser/CatalogueBrowser.h"
#include "browser/CatalogueWatcher.h"
#include "browser/ThumbnailCache.h"
#include "platform/Catalogue.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/ReporterRecorder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_WIN
#include <QDateTime>
#include <QDir>

#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

namespace {

// What the grid shows, in its order.
QStringList shown(const CatalogueBrowser &browser)
{
    // Reads the view's own model and not browser.model(), so the list has the search, the filters
    // and the chosen order applied. An empty grid gives an empty list.
    QStringList drawings;
    const QAbstractItemModel *model = browser.ui.drills->model();
    for (int row = 0; row < model->rowCount(); ++row)
        drawings.append(model->index(row, 0).data(CatalogueModel::DrawingRole).toString());
    return drawings;
}

// Types into the widget; once the first letter has moved the focus, into where it went.
void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // The letter travels as the event's text with no key code of its own, so characters such
        // as Ř, which have no plain ASCII key, arrive as typed.
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        // Asked again after each letter: the first one goes to the grid, and the rest must go to
        // the search box if the focus has moved there.
        widget = widget->window()->focusWidget();
    }
}

// Picks an entry by the value stored with it, not by its position, so the tests don't depend on
// the order of the box. An unknown value fails the check; QVERIFY then leaves this helper alone,
// and the calling test runs on with the failure recorded.
void choose(QComboBox *box, int value)
{
    const int index = box->findData(value);
    QVERIFY(index >= 0);
    box->setCurrentIndex(index);
}

// Sets the file's access and modification times to secondsAgo before now; a negative number gives
// a time in the future. Returns false when the system refuses, so callers wrap it in QVERIFY.
bool setModified(const QString &path, qint64 secondsAgo)
{
#ifdef Q_OS_WIN
    // A folder too: opened for its attributes only.
    const HANDLE file = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(),
                                    FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // FILETIME counts 100 ns from 1601.
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() - secondsAgo + 11644473600LL;
    // Seconds become 100 ns ticks, ten million to a second. The count needs 64 bits, and FILETIME
    // takes it as two halves, the low 32 bits first.
    const quint64 ticks = quint64(seconds) * 10000000ULL;
    const FILETIME when{DWORD(ticks), DWORD(ticks >> 32)};
    const bool set = SetFileTime(file, nullptr, &when, &when);
    CloseHandle(file);
    return set;
#else
    // Zero nanoseconds: the file gets a whole second, the same precision in which the thumbnails
    // record a drawing's time.
    const timespec when{::time(nullptr) - secondsAgo, 0};
    const timespec times[2] = {when, when};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
#endif
}

// The keys and texts of a PNG's tEXt chunks (uncompressed, Latin-1).
QMap<QByteArray, QByteArray> textChunks(const QByteArray &png)
{
    QMap<QByteArray, QByteArray> texts;
    // Starts behind the 8-byte signature. A chunk is a 4-byte length, a 4-byte type, the data and
    // a 4-byte checksum, so 12 bytes is the smallest one, and a shorter rest ends the loop.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "tEXt") {
            // The data is the key, a zero byte and the text; both sides of the zero are kept
            // without it.
            const QByteArray data = png.mid(at + 8, length);
            const qsizetype nul = data.indexOf('\0');
            texts.insert(data.left(nul), data.mid(nul + 1));
        }
        // The length counts the data alone. The header chunk with 13 bytes of data, starting at 8,
        // is followed by the next chunk at 8 + 12 + 13 = 33.
        at += 12 + qsizetype(length);
    }
    return texts;
}

} // namespace

// Each test builds its own CatalogueFixture first and then a browser, a cache or a scan over it.
// The order matters: locals are destroyed in reverse, so the folder outlives whatever reads it.
// The slots ending in _data supply the rows for the test of the same name, which runs once per
// row.
class TestCatalogueBrowser : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each row too, when the test's local browser has already been
    // destroyed, so a window still there has been left behind.
    void cleanup() { QVERIFY(noWindowLeaked()); }

    void showsNameTopicAndDifficulty_data();
    void showsNameTopicAndDifficulty();
    void filters_data();
    void filters();
    void typingSearchesIgnoringCaseAndDiacritics_data();
    void typingSearchesIgnoringCaseAndDiacritics();
    void arrowsMoveAndEnterChooses();
    void sortsByDateNewestFirst();
    void followsItsListerKeepingTheCurrentDrill();
    void thumbnailsAreKeptInTheSharedCache();
    void aChangedDrawingGetsANewThumbnail();
    void aHalfWrittenDrawingHasNoThumbnailAndNoErrorBox();
    void temporaryNamesAreNoDrills_data();
    void temporaryNamesAreNoDrills();
    void rescanLeavesOutWhatIsNoDrillYet();
};

void TestCatalogueBrowser::showsNameTopicAndDifficulty_data()
{
    QTest::addColumn<QString>("drawing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("layout");
    // This drill was written with Topic::Defence, Level::High and RinkLayout::TwoHalves; the texts
    // expected here are those values as the user reads them.
    QTest::newRow("from its description") << "obrana.jpg"
                                          << "Obrana 2 na 2"
                                          << "nácvik obrany"
                                          << "vysoká"
                                          << "dvě poloviny hřiště";
    // Topic and difficulty come from the line "Zaměření: nácvik obrany, obtížnost nízká."; that
    // text says nothing about the rink, so the layout stays unclassified.
    QTest::newRow("from its text alone") << "jen-text.jpg"
                                         << "Rozehrávka"
                                         << "nácvik obrany"
                                         << "nízká"
                                         << "nezařazeno";
    // With neither text nor description the file name stands in for the drill's name.
    QTest::newRow("a drawing alone") << "bez-textu.jpg"
                                     << "bez-textu.jpg"
                                     << "nezařazeno"
                                     << "nezařazeno"
                                     << "nezařazeno";
}

void TestCatalogueBrowser::showsNameTopicAndDifficulty()
{
    QFETCH(QString, drawing);
    QFETCH(QString, name);
    QFETCH(QString, topic);
    QFETCH(QString, level);
    QFETCH(QString, layout);
    CatalogueFixture dir;
    CatalogueBrowser browser(&CatalogueFixture::sorted);
    // Looked up by drawing in the browser's full model, so the row needs no knowledge of the
    // fixture's order.
    const QModelIndex index = browser.model().index(browser.model().rowOf(drawing));
    QCOMPARE(index.data().toString(), name);
    QCOMPARE(index.data(CatalogueModel::TopicRole).toString(), topic);
    QCOMPARE(index.data(CatalogueModel::LevelRole).toString(), level);
    QCOMPARE(index.data(CatalogueModel::LayoutRole).toString(), layout);
}

void TestCatalogueBrowser::filters_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("layout");
    QTest::addColumn<QStringList>("expected");
    // These two must equal the values stored with the matching entries of the boxes, because
    // choose() finds entries by value.
    const int any = -1;
    const int unclassified = -2;
    QTest::newRow("all") << any << any << any << CatalogueFixture::sorted();
    QTest::newRow("defence, from description and text")
        << int(Topic::Defence) << any << any << QStringList{"jen-text.jpg", "obrana.jpg"};
    // Shows that the filters narrow each other: obrana is defence but of high difficulty,
    // prihravky is of low difficulty but another topic, which leaves jen-text.
    QTest::newRow("defence of low difficulty")
        << int(Topic::Defence) << int(Level::Low) << any << QStringList{"jen-text.jpg"};
    QTest::newRow("two halves") << any << any << int(RinkLayout::TwoHalves)
                                << QStringList{"obrana.jpg"};
    QTest::newRow("whole rink") << any << any << int(RinkLayout::Full)
                                << QStringList{"prihravky.jpg", "strelba.jpg"};
    QTest::newRow("topic unclassified")
        << unclassified << any << any << QStringList{"bez-textu.jpg"};
    // jen-text counts here although its topic and difficulty are known: each property is
    // unclassified on its own.
    QTest::newRow("rink unclassified")
        << any << any << unclassified << QStringList{"bez-textu.jpg", "jen-text.jpg"};
    // No drill in the fixture has this topic, which gives the empty grid that the last checks of
    // the test need.
    QTest::newRow("none") << int(Topic::Goalkeeping) << any << any << QStringList();
}

void TestCatalogueBrowser::filters()
{
    QFETCH(int, topic);
    QFETCH(int, level);
    QFETCH(int, layout);
    QFETCH(QStringList, expected);
    CatalogueFixture dir;
    CatalogueBrowser browser(&CatalogueFixture::sorted);
    QVERIFY(activateWindow(browser));
    choose(browser.ui.topic, topic);
    choose(browser.ui.level, level);
    choose(browser.ui.layoutChoice, layout);
    QCOMPARE(shown(browser), expected);
    // The 5 is the size of the whole fixture and stays the same whatever is filtered: two halves
    // gives "1 z 5 cvičení". A drill added to the fixture changes this text.
    QCOMPARE(browser.ui.count->text(), QStringLiteral("%1 z 5 cvičení").arg(expected.size()));
    // The current drill is one that is shown; with none, nothing can be chosen.
    QCOMPARE(browser.currentDrawing(), expected.value(0));
    // For the empty row, value(0) in the check before this one gives an empty string instead of
    // failing, so the same two checks serve both cases.
    QCOMPARE(browser.ui.buttons->button(QDialogButtonBox::Ok)->isEnabled(), !expected.isEmpty());
}

void TestCatalogueBrowser::typingSearchesIgnoringCaseAndDiacritics_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("without diacritics") << "prihravka" << QStringList{"prihravky.jpg"};
    QTest::newRow("capitals with diacritics") << "PŘIHRÁVKA" << QStringList{"prihravky.jpg"};
    QTest::newRow("in the description") << "svihem" << QStringList{"strelba.jpg"};
    // The words are matched separately and in any order: "zdvojovani" is found in the paragraph of
    // obrana and "obrana" in its name.
    QTest::newRow("every word, anywhere") << "zdvojovani obrana" << QStringList{"obrana.jpg"};
    QTest::newRow("in the focus line")
        << "nacvik obrany" << QStringList{"jen-text.jpg", "obrana.jpg"};
    // Only bez-textu has this in its name; jen-text shares the ending but not "bez-".
    QTest::newRow("the file name of a drawing alone") << "bez-tex" << QStringList{"bez-textu.jpg"};
    QTest::newRow("nothing") << "florbal na ledu" << QStringList();
}

void TestCatalogueBrowser::typingSearchesIgnoringCaseAndDiacritics()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    CatalogueFixture dir;
    CatalogueBrowser browser(&CatalogueFixture::sorted);
    QVERIFY(activateWindow(browser));
    // The focus may arrive only after some events have been handled, so this waits for it; letters
    // typed earlier could go to another widget.
    QTRY_VERIFY(browser.ui.drills->hasFocus());
    // Typing in the grid goes on in the search box.
    type(browser.ui.drills, typed);
    // The whole text must be there, including the first letter, which was sent to the grid and not
    // to the box.
    QCOMPARE(browser.ui.search->text(), typed);
    QVERIFY(browser.ui.search->hasFocus());
    QCOMPARE(shown(browser), expected);
    // Down goes back to the drills found.
    QTest::keyClick(browser.ui.search, Qt::Key_Down);
    // Holds for the row that finds nothing as well: the grid takes the focus even when it is
    // empty.
    QVERIFY(browser.ui.drills->hasFocus());
}

void TestCatalogueBrowser::arrowsMoveAndEnterChooses()
{
    CatalogueFixture dir;
    CatalogueBrowser browser(&CatalogueFixture::sorted);
    browser.resize(900, 700);
    QVERIFY(activateWindow(browser));
    QTRY_VERIFY(browser.ui.drills->hasFocus());
    QCOMPARE(browser.currentDrawing(), QStringLiteral("bez-textu.jpg"));
    // Two steps from bez-textu pass jen-text and end on obrana, the third in the catalogue's
    // order.
    QTest::keyClick(browser.ui.drills, Qt::Key_Right);
    QTest::keyClick(browser.ui.drills, Qt::Key_Right);
    QCOMPARE(browser.currentDrawing(), QStringLiteral("obrana.jpg"));
    QTest::keyClick(browser.ui.drills, Qt::Key_Left);
    QCOMPARE(browser.currentDrawing(), QStringLiteral("jen-text.jpg"));
    QTest::keyClick(browser.ui.drills, Qt::Key_End);
    QCOMPARE(browser.currentDrawing(), QStringLiteral("strelba.jpg"));
    QTest::keyClick(browser.ui.drills, Qt::Key_Return);
    QCOMPARE(browser.result(), int(QDialog::Accepted));
    QVERIFY(browser.isHidden());
    // The choice must outlast the closing of the dialog, since a caller reads it after the result.
    QCOMPARE(browser.currentDrawing(), QStringLiteral("strelba.jpg"));
}

void TestCatalogueBrowser::sortsByDateNewestFirst()
{
    CatalogueFixture dir;
    // An order that is neither the catalogue's nor its reverse, so neither of those can pass for
    // sorting by date.
    const QStringList newestFirst = {"strelba.jpg", "bez-textu.jpg", "prihravky.jpg",
                                     "jen-text.jpg", "obrana.jpg"};
    // Gives strelba the present time and each further drawing one minute more, up to 240 seconds
    // for obrana. Whole minutes keep the times apart even where a file system stores them
    // coarsely.
    for (int i = 0; i < newestFirst.size(); ++i)
        QVERIFY(setModified(dir.filePath(QStringLiteral("cviceni/") + newestFirst[i]), 60 * i));
    CatalogueBrowser browser(&CatalogueFixture::sorted);
    // Entry 1 sorts by date and entry 0 by the catalogue's order; going back shows that the first
    // order isn't lost.
    browser.ui.order->setCurrentIndex(1);
    QCOMPARE(shown(browser), newestFirst);
    browser.ui.order->setCurrentIndex(0);
    QCOMPARE(shown(browser), CatalogueFixture::sorted());
}

void TestCatalogueBrowser::followsItsListerKeepingTheCurrentDrill()
{
    CatalogueFixture dir;
    QStringList drawings = CatalogueFixture::sorted();
    // The list is captured by reference, so changes made to it below reach the browser at its next
    // relist(). It has to be declared before the browser for that reason.
    CatalogueBrowser browser([&drawings] { return drawings; });
    browser.setCurrentDrawing(QStringLiteral("prihravky.jpg"));
    dir.addDrawing(QStringLiteral("aaa.jpg"), Qt::black);
    drawings.prepend(QStringLiteral("aaa.jpg"));
    browser.relist();
    QCOMPARE(shown(browser).first(), QStringLiteral("aaa.jpg"));
    // The new drawing pushes prihravky from row 3 to row 4, so this passes only if the current
    // drill is kept by its drawing and not by its row.
    QCOMPARE(browser.currentDrawing(), QStringLiteral("prihravky.jpg"));
    drawings.removeOne(QStringLiteral("prihravky.jpg"));
    browser.relist();
    // With the current drill gone from the list, the first one shown takes its place.
    QCOMPARE(browser.currentDrawing(), QStringLiteral("aaa.jpg"));
}

void TestCatalogueBrowser::thumbnailsAreKeptInTheSharedCache()
{
    CatalogueFixture dir;
    QTemporaryDir cacheDir;
    ThumbnailCache cache(cacheDir.path());
    const QString drawing = dir.filePath(QStringLiteral("cviceni/obrana.jpg"));
    // The height decides the scale: 450 becomes 256, and the width follows as 240 * 256 / 450 =
    // 136.5, which ends as 136.
    const QImage thumbnail = cache.thumbnail(drawing);
    // 240 x 450 fitted into the large size.
    QCOMPARE(thumbnail.size(), QSize(136, 256));
    // The middle of the 136 x 256 picture. The colours are compared loosely because JPEG doesn't
    // keep them exactly.
    QVERIFY(WorkDir::similar(thumbnail.pixelColor(68, 128), Qt::green));

    const QByteArray uri = QUrl::fromLocalFile(drawing).toEncoded();
    // The file is named by the MD5 of the encoded URI, so uri must be the very bytes the cache
    // hashes; another way of escaping the path would give another name.
    const QString stored = cacheDir.filePath(
        QStringLiteral("large/") + QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() +
        QStringLiteral(".png"));
    QCOMPARE(cache.storedPath(drawing), stored);
    const QByteArray png = readFile(stored);
    QVERIFY(png.startsWith("\x89PNG"));
    const QMap<QByteArray, QByteArray> texts = textChunks(png);
    QCOMPARE(texts.value("Thumb::URI"), uri);
    // Whole seconds in decimal. This is the value a later run compares with the drawing's own
    // time.
    QCOMPARE(texts.value("Thumb::MTime"),
             QByteArray::number(QFileInfo(drawing).lastModified().toSecsSinceEpoch()));
#ifdef Q_OS_WIN
    // Windows keeps no bits for the group and the others: the cache is the user's alone because
    // it lies in the user's own local application data, whose access list admits only them.
    const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    QVERIFY(!local.isEmpty());
    QVERIFY2(
        ThumbnailCache::sharedFolder().startsWith(local + QLatin1Char('/'), Qt::CaseInsensitive),
        qPrintable(ThumbnailCache::sharedFolder()));
#else
    // Neither the group nor others may read the stored picture; both bits have to be clear.
    QCOMPARE(QFileInfo(stored).permissions() & (QFile::ReadOther | QFile::ReadGroup),
             QFileDevice::Permissions());
#endif

    // The next run takes the stored thumbnail while the drawing's time is the same: here it even
    // shows the old picture of a drawing changed behind the time's back.
    const qint64 seconds = QFileInfo(drawing).lastModified().toSecsSinceEpoch();
    dir.addDrawing(QStringLiteral("obrana.jpg"), Qt::red);
    // Puts the old time back on the red drawing. With an old time of 1000 and the clock at 1060
    // the helper gets 60 and sets 1060 - 60 = 1000.
    QVERIFY(setModified(drawing, ::time(nullptr) - seconds));
    QVERIFY(WorkDir::similar(ThumbnailCache(cacheDir.path()).thumbnail(drawing).pixelColor(68, 128),
                             Qt::green));
}

void TestCatalogueBrowser::aChangedDrawingGetsANewThumbnail()
{
    CatalogueFixture dir;
    QTemporaryDir cacheDir;
    const QString drawing = dir.filePath(QStringLiteral("cviceni/obrana.jpg"));
    // Ten minutes back, so that the rewrite below gets a different second. Times are kept in whole
    // seconds, and two writes within one second would look unchanged.
    QVERIFY(setModified(drawing, 600));
    QVERIFY(WorkDir::similar(ThumbnailCache(cacheDir.path()).thumbnail(drawing).pixelColor(5, 5),
                             Qt::green));
    dir.addDrawing(QStringLiteral("obrana.jpg"), Qt::red);
    // A fresh cache, as in the next run: the stored thumbnail's time no longer matches.
    ThumbnailCache next(cacheDir.path());
    QVERIFY(WorkDir::similar(next.thumbnail(drawing).pixelColor(5, 5), Qt::red));
    // The new thumbnail has replaced the old one under the same name, as the name depends on the
    // path alone, and it carries the new time.
    QCOMPARE(textChunks(readFile(next.storedPath(drawing))).value("Thumb::MTime"),
             QByteArray::number(QFileInfo(drawing).lastModified().toSecsSinceEpoch()));
}

void TestCatalogueBrowser::aHalfWrittenDrawingHasNoThumbnailAndNoErrorBox()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    const QByteArray whole = readFile(dir.filePath(QStringLiteral("cviceni/obrana.jpg")));
    // The first half of a real JPEG stands for a drawing that is still being copied.
    dir.addFile(QStringLiteral("cviceni/pulka.jpg"), whole.left(whole.size() / 2));
    CatalogueBrowser browser([] { return QStringList{"obrana.jpg", "pulka.jpg"}; });
    browser.resize(900, 700);
    QVERIFY(activateWindow(browser));
    // Row 1 is pulka.jpg, as the lister orders it. The index is used again at the end, which is
    // allowed because the list isn't changed in between.
    const QModelIndex half = browser.model().index(1);
    QVERIFY(half.data(CatalogueModel::ThumbnailRole).value<QImage>().isNull());
    QVERIFY(!browser.model().index(0).data(CatalogueModel::ThumbnailRole).value<QImage>().isNull());
    QCOMPARE(reporter.errors, QStringList());
    // Once written whole, it has one.
    dir.addFile(QStringLiteral("cviceni/pulka.jpg"), whole);
    // Five seconds into the future, so the time differs from that of the half file even though
    // both were written almost at once.
    QVERIFY(setModified(dir.filePath(QStringLiteral("cviceni/pulka.jpg")), -5));
    // Asked through the same index with no relist(): the earlier failure must not be remembered
    // once the file has changed.
    QVERIFY(!half.data(CatalogueModel::ThumbnailRole).value<QImage>().isNull());
}

void TestCatalogueBrowser::temporaryNamesAreNoDrills_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("a drill") << "obrana-2na2.jpg" << false;
    // A tilde marks a temporary file only at the start of the name, so this one remains a drill.
    QTest::newRow("a drill with a tilde inside") << "obrana~2.jpg" << false;
    QTest::newRow("hidden") << ".obrana.jpg" << true;
    QTest::newRow("backup") << "~obrana.jpg" << true;
    QTest::newRow("tmp") << "obrana.jpg.tmp" << true;
    // The ending counts in capitals as well.
    QTest::newRow("TMP") << "OBRANA.TMP" << true;
    QTest::newRow("part") << "obrana.jpg.part" << true;
    QTest::newRow("crdownload") << "obrana.jpg.crdownload" << true;
    QTest::newRow("swp") << "obrana.jpg.swp" << true;
    // The ending is no help here; the leading dot gives the name away.
    QTest::newRow("LibreOffice lock") << ".~lock.obrana.jpg#" << true;
    QTest::newRow("Syncthing") << ".syncthing.obrana.jpg.tmp" << true;
    QTest::newRow("Office owner file") << "~$obrana.jpg" << true;
}

void TestCatalogueBrowser::temporaryNamesAreNoDrills()
{
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    // Judged by the name alone; no such file exists.
    QCOMPARE(isTemporaryName(name), temporary);
}

void TestCatalogueBrowser::rescanLeavesOutWhatIsNoDrillYet()
{
    CatalogueFixture dir;
    ReporterRecorder reporter;
    const QByteArray whole = readFile(dir.filePath(QStringLiteral("cviceni/obrana.jpg")));
    // A complete drawing, so its name is the sole reason to leave it out. pulka.jpg below is the
    // opposite case, a good name with half the content.
    dir.addFile(QStringLiteral("cviceni/~$kopie.jpg"), whole);
    dir.addFile(QStringLiteral("cviceni/.~lock.kopie.jpg"), whole);
    dir.addFile(QStringLiteral("cviceni/pulka.jpg"), whole.left(whole.size() / 2));
    dir.addFile(QStringLiteral("cviceni/nova.JPG"), whole);
    // What was listed before stays, whatever its name: the scan at start-up lists every name.
    dir.addFile(QStringLiteral("cviceni/.skryta.jpg"), whole);
    QStringList before = CatalogueFixture::sorted();
    before.append(QStringLiteral(".skryta.jpg"));
    // Of the added files just two are expected: nova.JPG, a whole drawing whose ending is in
    // capitals, and .skryta.jpg, which was listed before.
    QStringList expected = CatalogueFixture::sorted() << "nova.JPG"
                                                      << ".skryta.jpg";
    // The names were appended at the end; the catalogue's own sorting puts them where the scan has
    // to return them.
    sortDrawings(expected);
    QCOMPARE(rescanDrawings(before), expected);
    // The half drawing is passed over silently.
    QCOMPARE(reporter.errors, QStringList());
}

QTEST_MAIN(TestCatalogueBrowser)
#include "tst_cataloguebrowser.moc"
