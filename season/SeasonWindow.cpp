// SPDX-License-Identifier: GPL-3.0-or-later
#include "season/SeasonWindow.h"

#include "platform/Files.h"
#include "platform/Handler.h"
#include "platform/Reporter.h"
#include "season/SeasonExport.h"

#include <QDir>
#include <QFileDialog>
#include <QHeaderView>

namespace {

// Shows a folder's units and keeps the filters, totals, chart and list of damaged files in step
// with them. setFolder empties the window and starts the reader, whose signals bring counts and
// batches; each batch goes into the model, and the views are then rebuilt from it. A change of
// filter takes the same way from the model on. The exports take the model, the totals last
// computed and the chart's weeks. The two dialog functions here are shared by all windows, and
// while one is empty Qt's dialog is used.
SeasonWindow::FolderDialog g_folderDialog;
SeasonWindow::SaveDialog g_saveDialog;

QString askForFolder(QWidget *parent, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Složka s plány sezóny"),
                                             folder);
}

QString askForFile(QWidget *parent, const QString &proposedPath, const QString &filter)
{
    QFileDialog dialog(parent, QStringLiteral("Uložit přehled sezóny"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(filter);
    // A name typed without an ending gets the proposal's: for sezona.csv, "jaro" becomes
    // "jaro.csv".
    dialog.setDefaultSuffix(QFileInfo(proposedPath).suffix());
    dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
    dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

// The filter's entry that shows everything has no text of its own as its data.
void fillFilter(QComboBox *box, const QString &all, const QStringList &values)
{
    // The choice is remembered by its value, since its index moves when a new value is sorted in
    // before it.
    const QString current = box->currentData().toString();
    // Clearing and filling change the current index, and each change would run filterChanged on a
    // half-filled box.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItem(all, QString());
    for (const QString &value : values)
        box->addItem(value, value);
    // findData gives -1 for a value that is gone, which becomes 0, the entry for everything.
    box->setCurrentIndex(std::max(0, box->findData(current)));
}

} // namespace

// An empty lookup is replaced by noDrillInfo, so drillInfo can call m_info without a check. In the
// body, setModel has to come before the connections to the table's selection model, because it
// gives the table a new one.
SeasonWindow::SeasonWindow(QStringList topicNames, DrillInfoLookup info, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_model(std::move(topicNames))
    , m_info(info ? std::move(info) : DrillInfoLookup(noDrillInfo))
{
    ui.setupUi(this);
    ui.table->setModel(&m_model);
    ui.table->horizontalHeader()->setStretchLastSection(true);
    ui.table->verticalHeader()->hide();
    // Rows of one line of text: the style's default leaves room for two.
    ui.table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ui.totals->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    fillFilter(ui.squadFilter, QStringLiteral("všechna"), {});
    fillFilter(ui.periodFilter, QStringLiteral("všechna"), {});

    connect(&m_reader, &SeasonReader::found, this, [this](int count) {
        m_found = count;
        updateStatus();
    });
    connect(&m_reader, &SeasonReader::progressed, this, [this](int read) {
        m_read = std::max(m_read, read);
        updateStatus();
    });
    connect(&m_reader, &SeasonReader::unitsRead, this, &SeasonWindow::unitsArrived);
    connect(&m_reader, &SeasonReader::finished, this, [this] {
        m_finished = true;
        updateStatus();
        emit readingFinished();
    });
    connect(ui.squadFilter, &QComboBox::currentIndexChanged, this, &SeasonWindow::filterChanged);
    connect(ui.periodFilter, &QComboBox::currentIndexChanged, this, &SeasonWindow::filterChanged);
    connect(ui.table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ui.newPlanButton->setEnabled(ui.table->selectionModel()->hasSelection()); });
    // A reset clears the selection without selectionChanged, so the button would otherwise stay
    // enabled with nothing selected.
    connect(&m_model, &QAbstractItemModel::modelReset, this,
            [this] { ui.newPlanButton->setEnabled(false); });
    // A double click or Enter on a unit does what the button does.
    connect(ui.table, &QAbstractItemView::activated, this,
            handler(this, &SeasonWindow::newPlanFromSelected));
    connect(ui.folderButton, &QPushButton::clicked, this,
            handler(this, &SeasonWindow::chooseFolder));
    connect(ui.csvButton, &QPushButton::clicked, this, handler(this, &SeasonWindow::saveCsv));
    connect(ui.pdfButton, &QPushButton::clicked, this, handler(this, &SeasonWindow::savePdf));
    connect(ui.newPlanButton, &QPushButton::clicked, this,
            handler(this, &SeasonWindow::newPlanFromSelected));
    connect(ui.closeButton, &QPushButton::clicked, this, &QWidget::close);
    refreshTotals();
    refreshDamaged();
}

// Members go in reverse order of declaration: the reader, which waits for its thread, is gone
// before the drill answers and the model its batches feed.
SeasonWindow::~SeasonWindow() = default;

void SeasonWindow::setFolderDialog(FolderDialog dialog)
{
    g_folderDialog = std::move(dialog);
}

void SeasonWindow::setSaveDialog(SaveDialog dialog)
{
    g_saveDialog = std::move(dialog);
}

void SeasonWindow::setFolder(const QString &folder)
{
    // Stopped before anything is cleared, so that no batch of the old folder lands in the emptied
    // model.
    m_reader.stop();
    m_folder = QDir(folder).absolutePath();
    ui.folderLabel->setText(QDir::toNativeSeparators(m_folder));
    m_model.clear();
    // Choosing the same folder again therefore also asks the catalogue afresh.
    m_drillInfos.clear();
    m_found = 0;
    m_read = 0;
    m_arrived = 0;
    m_finished = false;
    refreshFilters();
    refreshTotals();
    refreshDamaged();
    updateStatus();
    m_reader.start(m_folder);
}

void SeasonWindow::unitsArrived(const SeasonUnits &units)
{
    // Only the first units set the column widths; later batches leave alone what the user has
    // changed since.
    const bool first = m_arrived == 0;
    m_arrived += int(units.size());
    // Units that are here have been read, whatever progressed has reported so far.
    m_read = std::max(m_read, m_arrived);
    m_model.add(units);
    if (first)
        fitColumns();
    refreshFilters();
    refreshTotals();
    refreshDamaged();
    updateStatus();
}

// The columns as wide as their texts, from the first units on; the topics, which may be six long
// captions, no wider than a few drills' names.
void SeasonWindow::fitColumns()
{
    ui.table->resizeColumnsToContents();
    const int widest = fontMetrics().averageCharWidth() * 40;
    if (ui.table->columnWidth(SeasonModel::TopicsColumn) > widest)
        ui.table->setColumnWidth(SeasonModel::TopicsColumn, widest);
}

void SeasonWindow::filterChanged()
{
    // The entry for everything passes an empty string, not its caption.
    m_model.setFilter(ui.squadFilter->currentData().toString(),
                      ui.periodFilter->currentData().toString());
    refreshTotals();
    updateStatus();
}

void SeasonWindow::refreshFilters()
{
    fillFilter(ui.squadFilter, QStringLiteral("všechna"), m_model.squads());
    fillFilter(ui.periodFilter, QStringLiteral("všechna"), m_model.periods());
    // A filter whose value is no longer there shows everything again.
    if (ui.squadFilter->currentData().toString() != m_model.shownSquad() ||
        ui.periodFilter->currentData().toString() != m_model.shownPeriod())
        filterChanged();
}

void SeasonWindow::refreshTotals()
{
    // Totals and chart are computed anew with each batch; going through drillInfo keeps them from
    // asking the catalogue again for a known drawing.
    const DrillInfoLookup info = [this](const QString &drawing) { return drillInfo(drawing); };
    m_totals = SeasonTotals::of(m_model.shown(), info);
    ui.totals->clear();
    QTreeWidgetItem *group = nullptr;
    for (const TotalsRow &row : totalsRows(m_totals)) {
        // A heading starts where the group's name changes, so the rows of one group must stand
        // together or it would appear twice.
        if (!group || group->text(0) != row.group) {
            group = new QTreeWidgetItem(ui.totals, {row.group});
            group->setExpanded(true);
        }
        auto *item = new QTreeWidgetItem(group, {row.label, row.value, row.last});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    ui.chart->setWeeks(weeklyTopicMinutes(m_model.shown(), info));
}

void SeasonWindow::refreshDamaged()
{
    ui.damaged->clear();
    // Both texts go into one arg call, so a "%2" within a file's name is not taken for a place to
    // fill.
    for (const SeasonUnit &unit : m_model.damaged())
        ui.damaged->addItem(
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(unit.shownPath), unit.damage));
    ui.tabs->setTabText(ui.tabs->indexOf(ui.damagedTab),
                        QStringLiteral("&Poškozené soubory (%1)").arg(m_model.damaged().size()));
}

void SeasonWindow::updateStatus()
{
    // A maximum of 0 would turn the bar into a busy indicator, so until the count is known it
    // stands at 0 of 1.
    ui.progress->setMaximum(std::max(1, m_found));
    // A folder without plan files ends at 1 of 1, not at 0.
    ui.progress->setValue(m_finished && m_found == 0 ? 1 : m_read);
    ui.progress->setVisible(!m_finished);
    // With 30 files arrived, 2 of them damaged, and a filter that leaves 10, the label says "10 z
    // 28".
    if (!m_finished)
        ui.statusLabel->setText(QStringLiteral("Čtu plány…"));
    else
        ui.statusLabel->setText(QStringLiteral("Jednotek: %1 z %2")
                                    .arg(m_model.shown().size())
                                    .arg(m_arrived - m_model.damaged().size()));
}

SeasonReport SeasonWindow::report() const
{
    QStringList filters;
    if (const QString squad = m_model.shownSquad(); !squad.isEmpty())
        filters.append(QStringLiteral("družstvo %1").arg(squad));
    if (const QString period = m_model.shownPeriod(); !period.isEmpty())
        filters.append(QStringLiteral("období %1").arg(period));
    QString title = QStringLiteral("Sezóna: %1").arg(QDir::toNativeSeparators(m_folder));
    if (!filters.isEmpty())
        title += QStringLiteral(" (%1)").arg(filters.join(QStringLiteral(", ")));
    // The report points to the window's model instead of holding the units, so it has to be used
    // before the window goes or the model changes.
    return {title, &m_model, m_totals, ui.chart->weeks()};
}

QString SeasonWindow::askWhereToSave(const QString &name, const QString &filter)
{
    // The proposal lies in the season's folder; the working directory stays what it was.
    const QString current = Files::currentDir();
    const QString proposed = QDir(m_folder).filePath(name);
    const QString path =
        g_saveDialog ? g_saveDialog(this, proposed, filter) : askForFile(this, proposed, filter);
    // A file dialog can move the working directory, and the catalogue is looked up from there.
    if (Files::currentDir() != current)
        Files::setCurrentDir(current);
    return path;
}

DrillInfo SeasonWindow::drillInfo(const QString &drawing)
{
    // The key is the drawing exactly as written: two spellings that differ in case are asked for
    // separately, though the totals count them as one drill.
    const auto known = m_drillInfos.constFind(drawing);
    if (known != m_drillInfos.constEnd())
        return *known;
    return *m_drillInfos.insert(drawing, m_info(drawing));
}

void SeasonWindow::chooseFolder()
{
    const QString current = Files::currentDir();
    const QString folder =
        g_folderDialog ? g_folderDialog(this, m_folder) : askForFolder(this, m_folder);
    // Put back before setFolder, so the new reading starts with the directory as it was.
    if (Files::currentDir() != current)
        Files::setCurrentDir(current);
    if (!folder.isEmpty())
        setFolder(folder);
}

void SeasonWindow::saveCsv()
{
    const QString path =
        askWhereToSave(QStringLiteral("sezona.csv"), QStringLiteral("Tabulka CSV (*.csv)"));
    // An empty path means cancelled. The report is made only after the dialog closes, so it has
    // the units that arrived meanwhile.
    if (!path.isEmpty())
        SeasonExport::writeCsv(path, report());
}

void SeasonWindow::savePdf()
{
    const QString path =
        askWhereToSave(QStringLiteral("sezona.pdf"), QStringLiteral("Dokument PDF (*.pdf)"));
    if (!path.isEmpty())
        SeasonExport::writePdf(path, report());
}

void SeasonWindow::newPlanFromSelected()
{
    // The table shows m_model directly, with no sorting model between, so its row number is the
    // model's.
    const QModelIndexList rows = ui.table->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    // The unit is read again for its drills' files, which the season does not keep.
    const SeasonUnit &unit = m_model.unit(rows.first().row());
    const Result<PlanFile::Plan> plan = readPlan(unit.path);
    // The file may have changed or vanished since the season was read, so a unit listed as good
    // can still fail here.
    if (!plan.ok()) {
        Reporter::showMessage(QStringLiteral("Plán „%1“ nelze otevřít. %2")
                                  .arg(QDir::toNativeSeparators(unit.path), plan.problem()));
        return;
    }
    // The wizard gets a copy with the number raised, "9" to "10", and the date emptied; the file
    // itself is not written.
    emit newPlanRequested(nextUnit(plan.value()));
}
