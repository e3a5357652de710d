// SPDX-License-Identifier: GPL-3.0-or-later
// The season window, opened from the wizard's intro page and driven by mouse and keyboard.
#include "season/SeasonWindow.h"
#include "wizard/GUI.h"

#include "catalogue/CviceniSNakresem.h"
#include "plan/Trenink.h"

#include "SeasonFixture.h"
#include "support/ActiveWindow.h"
#include "support/NoLeakedWindows.h"
#include "support/PickerScope.h"
#include "support/ReporterRecorder.h"
#include "support/WorkDir.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <optional>

namespace {

// Sends real mouse events instead of calling the button's slot, so a disabled button stays without
// effect, as for a user.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton);
}

// The value of a line of the totals, under its group.
QString total(const SeasonWindow &window, const QString &group, const QString &label)
{
    // Walks the two levels of the tree: column 0 holds the names of groups and lines, column 1 the
    // value. Group and label must match exactly; if either is absent, the text (none) comes back
    // and shows in the failed comparison.
    const QTreeWidget *tree = window.ui.totals;
    for (int g = 0; g < tree->topLevelItemCount(); ++g) {
        const QTreeWidgetItem *item = tree->topLevelItem(g);
        if (item->text(0) != group)
            continue;
        for (int i = 0; i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == label)
                return item->child(i)->text(1);
        }
    }
    return QStringLiteral("(none)");
}

// Picks the filter's entry by keyboard, from its first one.
void chooseInFilter(QComboBox *filter, const QString &text)
{
    filter->setFocus();
    // Home goes to the first entry, so Down can then reach the others. The loop is bounded by the
    // number of entries and so ends even if the text isn't offered.
    QTest::keyClick(filter, Qt::Key_Home);
    for (int i = 0; i < filter->count() && filter->currentText() != text; ++i)
        QTest::keyClick(filter, Qt::Key_Down);
}

} // namespace

// Each test gets a fresh folder, wizard and season. init() writes the drills and the plans, then
// builds and activates the wizard; the tests open the season window with its button through
// openSeason() and wait for the reading in readAll(). Folder and save dialogs are replaced by
// functions that return a path at once, so no modal window blocks the run.
class TestSeasonWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buttonSitsBesideOpenAndMovesNothing();
    void opensBeforeReadingAndShowsProgress();
    void filtersAndTotalsFollowTheBoxes();
    void drillTotalsComeFromTheCatalogue();
    void anotherFolder();
    void newPlanFromAUnit();
    void enterOnAUnitStartsTheNextOne();
    void exportsThroughTheButtons();
    void aFailedExportIsReported();

private:
    SeasonWindow *openSeason();
    void readAll(SeasonWindow *season);

    // Filled in this order by init() and released in the opposite order by cleanup(), so the
    // folder and the error recorder outlast the wizard that uses them.
    std::optional<WorkDir> m_dir;
    std::optional<ReporterRecorder> m_reporter;
    std::unique_ptr<TForm1> m_wizard;
    std::optional<PickerScope> m_picker;
};

void TestSeasonWindow::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    m_dir->addDrawing(QStringLiteral("empty.jpg"), QColor(150, 150, 150));
    // Two drills say their topic and difficulty in their texts' focus lines, one says nothing.
    const std::pair<const char *, QByteArray> drills[] = {
        {"utok", "Útok\nZaměření: nácvik útoku a útočných kombinací, obtížnost střední.\n"},
        {"obrana", "Obrana\nZaměření: nácvik obrany, obtížnost nízká.\n"},
        {"strelba", "Střelba\nPřihrávka a střela.\n"}};
    // A drawing and its text belong together by base name: cviceni/utok.jpg and text/utok.txt.
    for (const auto &[drill, text] : drills) {
        m_dir->addDrawing(QString::fromLatin1(drill) + QStringLiteral(".jpg"), QColor(40, 90, 200));
        m_dir->addFile(QStringLiteral("text/%1.txt").arg(QLatin1String(drill)), text);
    }
    SeasonFixture::writeSeason(*m_dir);
    // The recorder is in place before the wizard is built, so errors reported during its
    // construction are caught too.
    m_reporter.emplace();
    m_wizard = std::make_unique<TForm1>();
    m_picker.emplace();
    // Focus and key events need an active window; without one the keyboard tests couldn't work.
    QVERIFY(activateWindow(*m_wizard));
}

void TestSeasonWindow::cleanup()
{
    // The dialog replacements are static and outlive a test, while their lambdas refer to its
    // local variables. They must be dropped here, also after a test that failed half-way.
    SeasonWindow::setFolderDialog({});
    SeasonWindow::setSaveDialog({});
    m_picker.reset();
    m_wizard.reset();
    m_reporter.reset();
    m_dir.reset();
    // Checked last, when the wizard and its child windows are gone.
    QVERIFY(noWindowLeaked());
}

SeasonWindow *TestSeasonWindow::openSeason()
{
    click(m_wizard->ui.SezonaButton);
    // The season window is a child of the wizard, which deletes it; callers must not keep the
    // pointer past cleanup(). It is null if no window was opened.
    return m_wizard->findChild<SeasonWindow *>();
}

void TestSeasonWindow::readAll(SeasonWindow *season)
{
    // Turns the event loop until the reading is finished, since its results arrive through it.
    QTRY_VERIFY(season->finishedReading());
}

void TestSeasonWindow::buttonSitsBesideOpenAndMovesNothing()
{
    const TForm1Ui &ui = m_wizard->ui;
    QCOMPARE(ui.SezonaButton->text(), QString("Sezóna…"));
    QCOMPARE(ui.SezonaButton->parentWidget(), ui.OtevritPlanButton->parentWidget());
    QCOMPARE(ui.OtevritPlanButton->geometry(), QRect(384, 240, 209, 25));
    QCOMPARE(ui.AutorPanel->geometry(), QRect(384, 288, 209, 81));
    QCOMPARE(ui.SezonaButton->x(), ui.OtevritPlanButton->x());
    QCOMPARE(ui.SezonaButton->width(), ui.OtevritPlanButton->width());
    const QRect page = ui.TabSheet1->rect();
    QVERIFY(page.contains(ui.SezonaButton->geometry()));
    // Direct children share the page's coordinates, so their geometries can be compared.
    // isVisibleTo() asks whether a widget would show if the page did, which lets hidden siblings
    // overlap the button.
    for (const QWidget *other : ui.TabSheet1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other != ui.SezonaButton && other->isVisibleTo(ui.TabSheet1))
            QVERIFY2(!other->geometry().intersects(ui.SezonaButton->geometry()),
                     qPrintable(other->objectName()));
    }
}

void TestSeasonWindow::opensBeforeReadingAndShowsProgress()
{
    SeasonWindow *season = openSeason();
    QVERIFY(season);
    // Nothing has been read yet: the reading's results come through the event loop.
    QVERIFY(season->isVisible());
    QVERIFY(!season->finishedReading());
    QVERIFY(season->ui.progress->isVisible());
    QCOMPARE(season->ui.statusLabel->text(), QString("Čtu plány…"));
    QCOMPARE(season->folder(), QDir(m_dir->path()).absolutePath());
    readAll(season);
    QVERIFY(!season->ui.progress->isVisible());
    QCOMPARE(season->ui.table->model()->rowCount(), 4);
    QCOMPARE(season->ui.damaged->count(), 1);
    QVERIFY(season->ui.damaged->item(0)->text().startsWith(u"rozbity.kalimor: "));
    // A second press raises the same window.
    click(m_wizard->ui.SezonaButton);
    QCOMPARE(m_wizard->findChildren<SeasonWindow *>().size(), 1);
}

void TestSeasonWindow::filtersAndTotalsFollowTheBoxes()
{
    SeasonWindow *season = openSeason();
    readAll(season);
    QVERIFY(activateWindow(*season));
    QCOMPARE(total(*season, "Celkem", "Jednotek"), QString("4"));
    QCOMPARE(total(*season, "Celkem", "Minut"), QString("370"));
    QCOMPARE(total(*season, "Minuty podle částí", "Hra"), QString("85"));

    chooseInFilter(season->ui.squadFilter, QStringLiteral("A-dorost"));
    QCOMPARE(season->ui.table->model()->rowCount(), 3);
    // The three A-dorost units have 90 + 100 + 120 minutes.
    QCOMPARE(total(*season, "Celkem", "Minut"), QString("310"));
    chooseInFilter(season->ui.periodFilter, QStringLiteral("přípravné"));
    QCOMPARE(season->ui.table->model()->rowCount(), 2);
    QCOMPARE(total(*season, "Celkem", "Jednotek"), QString("2"));
    QCOMPARE(total(*season, "Celkem", "Minut"), QString("190"));
    QCOMPARE(total(*season, "Minuty podle částí", "Cvičení 1"), QString("20"));
    QCOMPARE(season->ui.table->model()->index(1, SeasonModel::DateColumn).data().toString(),
             QString("po turnaji"));
    chooseInFilter(season->ui.squadFilter, QStringLiteral("všechna"));
    // The entry všechna lifts the squad condition but the period stays přípravné: u1, u3 and u4
    // with 90 + 60 + 100 minutes.
    QCOMPARE(season->ui.table->model()->rowCount(), 3);
    QCOMPARE(total(*season, "Celkem", "Minut"), QString("250"));
}

void TestSeasonWindow::drillTotalsComeFromTheCatalogue()
{
    SeasonWindow *season = openSeason();
    readAll(season);
    const QString topics = QStringLiteral("Minuty podle témat cvičení");
    // Topics and levels are read from the drills' texts written in init(), so their names are
    // those of the focus lines. The minutes for utok are 10 + 15 + 20 = 45. strelba has no focus
    // line and falls under nezařazeno.
    QCOMPARE(total(*season, topics, "nácvik útoku a útočných kombinací"), QString("45"));
    QCOMPARE(total(*season, topics, "nácvik obrany"), QString("25"));
    QCOMPARE(total(*season, topics, "nezařazeno"), QString("10"));
    const QString levels = QStringLiteral("Minuty podle obtížnosti");
    QCOMPARE(total(*season, levels, "střední"), QString("45"));
    QCOMPARE(total(*season, levels, "nízká"), QString("25"));
    QCOMPARE(total(*season, levels, "nezařazeno"), QString("10"));
    // The chart's first week: u1, u3 and u4.
    const QList<WeekMinutes> &weeks = season->ui.chart->weeks();
    QCOMPARE(weeks.size(), 2);
    QCOMPARE(weeks[0].topicMinutes, MinutesByName({{"nezařazeno", 10},
                                                   {"nácvik obrany", 25},
                                                   {"nácvik útoku a útočných kombinací", 25}}));
}

void TestSeasonWindow::anotherFolder()
{
    SeasonWindow *season = openSeason();
    readAll(season);
    const QString other = m_dir->filePath(QStringLiteral("brezen"));
    QString started;
    SeasonWindow::setFolderDialog([&](QWidget *, const QString &folder) {
        started = folder;
        return other;
    });
    click(season->ui.folderButton);
    // The dialog is offered the folder now shown as its starting point.
    QCOMPARE(started, QDir(m_dir->path()).absolutePath());
    readAll(season);
    QCOMPARE(season->folder(), other);
    QCOMPARE(season->ui.table->model()->rowCount(), 1);
    QCOMPARE(season->ui.damaged->count(), 0);
    // The subfolder holds u2 alone, so its 120 minutes and the empty damaged list show that the
    // earlier units were dropped and not added to.
    QCOMPARE(total(*season, "Celkem", "Minut"), QString("120"));
    // Choosing no folder keeps the one shown.
    SeasonWindow::setFolderDialog([](QWidget *, const QString &) { return QString(); });
    click(season->ui.folderButton);
    QCOMPARE(season->folder(), other);
}

void TestSeasonWindow::newPlanFromAUnit()
{
    SeasonWindow *season = openSeason();
    readAll(season);
    QVERIFY(activateWindow(*season));
    QVERIFY(!season->ui.newPlanButton->isEnabled());
    // The unit's file holds its first drill whole, which the season does not keep in memory.
    const QString u1 = m_dir->filePath(QStringLiteral("u1.kalimor"));
    Result<PlanFile::Plan> saved = readPlan(u1);
    QVERIFY(saved.ok());
    PlanFile::Plan withDrill = std::move(saved).value();
    withDrill.sections[2].drill = {QStringLiteral("utok"),
                                   readFile(m_dir->filePath("cviceni/utok.jpg")), "Útok\n",
                                   QByteArray()};
    // u1 is rewritten after the season was read, so the drill is in the file but not in the loaded
    // unit. The comparison further down then succeeds only if the button makes the plan from the
    // file again.
    QVERIFY(SeasonFixture::save(u1, withDrill));
    std::optional<PlanFile::Plan> requested;
    connect(season, &SeasonWindow::newPlanRequested, this,
            [&](const PlanFile::Plan &plan) { requested = plan; });
    // The first row: u1, A-dorost, přípravné, 7, 4. 3. 2025, 90 minutes.
    QTableView *table = season->ui.table;
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(0, 1)).center());
    QVERIFY(season->ui.newPlanButton->isEnabled());
    click(season->ui.newPlanButton);

    const TForm1Ui &ui = m_wizard->ui;
    QVERIFY(requested);
    QCOMPARE(requested->sections[2].drill, withDrill.sections[2].drill);
    QCOMPARE(ui.PageControl1->currentIndex(), 1);
    QCOMPARE(ui.Mikrocyklus->text(), QString("8"));
    QCOMPARE(ui.Datum->text(), QString());
    QCOMPARE(ui.NazevDruzstva->currentText(), QString("A-dorost"));
    QCOMPARE(ui.Obdobi->currentText(), QString("přípravné"));
    QCOMPARE(ui.DelkaTreninku->text(), QString("90"));
    // The plan behind the wizard must agree with what its boxes show: number 7 raised to 8 and the
    // date empty.
    QCOMPARE(Plan->FHlavicka.FCislo, QString("8"));
    QCOMPARE(Plan->FHlavicka.FDatum, QString());
    QCOMPARE(Plan->FDelka, 90);
    QCOMPARE(Plan->FCviceni1->FMinuty, 10);
    QCOMPARE(Plan->FCviceni1->DejNazev(), QString("utok"));
    QCOMPARE(Plan->FHra->FMinuty, 20);
    QVERIFY2(m_reporter->messages.isEmpty(), qPrintable(m_reporter->messages.join(u'\n')));
    QVERIFY(m_reporter->errors.isEmpty());
    // The date box has the focus, for the coach to type the new unit's date.
    QTRY_COMPARE(QApplication::focusWidget(), ui.Datum);
}

void TestSeasonWindow::enterOnAUnitStartsTheNextOne()
{
    SeasonWindow *season = openSeason();
    readAll(season);
    QVERIFY(activateWindow(*season));
    // By keyboard: into the table, down to the last unit (brezen/u2: number 8), Enter.
    QTableView *table = season->ui.table;
    table->setFocus();
    // Ctrl+End goes to the last row, index 3, which is brezen/u2 as the latest unit by date.
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(table->currentIndex().row(), 3);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(m_wizard->ui.PageControl1->currentIndex(), 1);
    QCOMPARE(m_wizard->ui.Mikrocyklus->text(), QString("9"));
    QCOMPARE(m_wizard->ui.Obdobi->currentText(), QString("hlavní"));
    QCOMPARE(m_wizard->ui.DelkaTreninku->text(), QString("120"));
}

void TestSeasonWindow::exportsThroughTheButtons()
{
    SeasonWindow *season = openSeason();
    readAll(season);
    QStringList proposed;
    // Accepts the path proposed, so the files land in the season's folder under the names offered.
    SeasonWindow::setSaveDialog([&](QWidget *, const QString &path, const QString &) {
        proposed.append(QFileInfo(path).fileName());
        return path;
    });
    click(season->ui.csvButton);
    click(season->ui.pdfButton);
    QCOMPARE(proposed, QStringList({"sezona.csv", "sezona.pdf"}));
    QVERIFY(readFile(m_dir->filePath(QStringLiteral("sezona.csv"))).startsWith("\xEF\xBB\xBF"));
    QVERIFY(readFile(m_dir->filePath(QStringLiteral("sezona.pdf"))).startsWith("%PDF-"));
    QVERIFY(m_reporter->errors.isEmpty());
}

void TestSeasonWindow::aFailedExportIsReported()
{
    SeasonWindow *season = openSeason();
    readAll(season);
    // The folder chybi doesn't exist, so the file can't be created and the write must fail.
    const QString path = m_dir->filePath(QStringLiteral("chybi/sezona.csv"));
    SeasonWindow::setSaveDialog([&](QWidget *, const QString &, const QString &) { return path; });
    click(season->ui.csvButton);
    QCOMPARE(m_reporter->errors.size(), 1);
    // The error has to name the file in the platform's own notation, with backslashes on Windows.
    QVERIFY2(m_reporter->errors[0].contains(QDir::toNativeSeparators(path)),
             qPrintable(m_reporter->errors[0]));
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestSeasonWindow)
#include "tst_seasonwindow.moc"
