// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/CatalogueBrowser.h"

#include "browser/CataloguePack.h"
#include "browser/DrillTileDelegate.h"
#include "drill/DrillBundle.h"
#include "platform/Reporter.h"

#include <QDir>
#include <QKeyEvent>
#include <QPushButton>

namespace {

// The filters' first entries: any value. Their values are the model's, then "nezařazeno".
constexpr int Any = -1;
// Both markers are negative, so they stay apart from the real choices only while the enum values
// kept beside them in the boxes are zero or above.
constexpr int Unclassified = -2;

// Each entry carries its value as an int in the item data, so choiceOf reads the choice back
// without depending on the entry's position or text.
template <typename T, std::size_t N, typename Text>
void fill(QComboBox *box, const QString &any, const std::array<T, N> &values, Text text)
{
    box->addItem(any, Any);
    for (const T value : values)
        box->addItem(text(value), int(value));
    box->addItem(UnclassifiedText, Unclassified);
}

// A default-made Choice lets every drill through; false with no value asks for the unclassified
// ones, false with a value for just that one. The box must have been filled first: without an
// entry the data converts to 0, which would be taken for a real value.
template <typename T> CatalogueFilter::Choice<T> choiceOf(const QComboBox *box)
{
    const int value = box->currentData().toInt();
    if (value == Any)
        return {};
    if (value == Unclassified)
        return {false, std::nullopt};
    return {false, T(value)};
}

} // namespace

CatalogueBrowser::CatalogueBrowser(Lister lister, QWidget *parent)
    : QDialog(parent)
    , m_lister(std::move(lister))
    , m_filter(m_model)
{
    ui.setupUi(this);
    ui.buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Vybrat"));
    ui.buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušit"));
    // Filled before the boxes are connected below, because the first entry added changes the
    // current index and would already run applyChoices.
    fillChoices();

    QListView *view = ui.drills;
    view->setViewMode(QListView::ListMode);
    view->setFlow(QListView::LeftToRight);
    view->setWrapping(true);
    view->setResizeMode(QListView::Adjust);
    // The view then measures one tile and uses its size for all, so the delegate has to give every
    // drill the same size.
    view->setUniformItemSizes(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A view does not own its delegate; the parent given here is what deletes it.
    view->setItemDelegate(new DrillTileDelegate(view));
    view->setModel(&m_filter);
    view->installEventFilter(this);
    ui.search->installEventFilter(this);

    connect(ui.search, &QLineEdit::textChanged, this, &CatalogueBrowser::applyChoices);
    for (QComboBox *box : {ui.topic, ui.level, ui.layoutChoice, ui.order})
        connect(box, &QComboBox::currentIndexChanged, this, &CatalogueBrowser::applyChoices);
    connect(view, &QListView::activated, this, &QDialog::accept);
    QPushButton *exportButton = ui.buttons->addButton(QStringLiteral("&Exportovat zobrazená…"),
                                                      QDialogButtonBox::ActionRole);
    exportButton->setToolTip(QStringLiteral("Uloží zobrazená cvičení do jednoho souboru, který "
                                            "jiný trenér přidá do svého katalogu."));
    connect(exportButton, &QPushButton::clicked, this, &CatalogueBrowser::exportShown);
    connect(ui.buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui.buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&m_filter, &QAbstractItemModel::rowsInserted, this, &CatalogueBrowser::showCount);
    connect(&m_filter, &QAbstractItemModel::rowsRemoved, this, &CatalogueBrowser::showCount);
    connect(&m_filter, &QAbstractItemModel::modelReset, this, &CatalogueBrowser::showCount);
    connect(&m_filter, &QAbstractItemModel::layoutChanged, this, &CatalogueBrowser::showCount);

    m_model.setDrawings(m_lister());
    setCurrentDrawing(QString());
    // With the focus on the list, the arrows move among the drills at once and eventFilter still
    // sends typed letters to the search.
    view->setFocus();
}

QString CatalogueBrowser::currentDrawing() const
{
    return ui.drills->currentIndex().data(CatalogueModel::DrawingRole).toString();
}

// The view's row counts only the drills shown, so the description is looked up by drawing in the
// full model: the first tile of a filtered list may be row 20 there.
QString CatalogueBrowser::currentDescription() const
{
    const int row = m_model.rowOf(currentDrawing());
    return row < 0 ? QString() : m_model.description(row);
}

// A drawing that is unknown or filtered out gives way to the first drill shown; with none shown,
// the current index is cleared. The count is refreshed by hand, since moving the current index
// sends none of the model signals showCount listens to.
void CatalogueBrowser::setCurrentDrawing(const QString &drawing)
{
    const int row = m_model.rowOf(drawing);
    QModelIndex index = row < 0 ? QModelIndex() : m_filter.mapFromSource(m_model.index(row));
    if (!index.isValid())
        index = m_filter.index(0, 0);
    ui.drills->setCurrentIndex(index);
    if (index.isValid())
        ui.drills->scrollTo(index);
    showCount();
}

// Further calls do nothing, as a second watcher would relist the drills twice for each change.
void CatalogueBrowser::followFolders()
{
    if (m_watcher)
        return;
    m_watcher = new CatalogueWatcher(this);
    connect(m_watcher, &CatalogueWatcher::changed, this, &CatalogueBrowser::relist);
}

void CatalogueBrowser::offerFileButton()
{
    m_fileButton = ui.buttons->addButton(QStringLiteral("&Soubor…"), QDialogButtonBox::ActionRole);
    m_fileButton->setAccessibleName(QStringLiteral("Otevřít soubor cvičení"));
    connect(m_fileButton, &QPushButton::clicked, this, [this] {
        // Set before reject(), so that whoever handles the closing can already tell this button
        // from a plain cancel.
        m_fileRequested = true;
        reject();
    });
}

void CatalogueBrowser::setDescribedOnly(bool only)
{
    const QString current = currentDrawing();
    m_filter.setDescribedOnly(only);
    keepCurrent(current);
}

bool CatalogueBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (watched == ui.drills) {
        // Typing a letter searches: it goes to the search box, which keeps the focus.
        const QString text = key->text();
        // Enter and Escape carry unprintable text and so keep their usual work in the list, as do
        // space and shortcuts with Ctrl or Alt. Shift is let through for capitals.
        const bool typed = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
                           !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (typed) {
            ui.search->setFocus(Qt::OtherFocusReason);
            // The insertion sends textChanged, so applyChoices filters by this first letter
            // straight away.
            ui.search->insert(text);
            return true;
        }
    } else if (watched == ui.search &&
               (key->key() == Qt::Key_Down || key->key() == Qt::Key_PageDown)) {
        // Down from the search goes back to the drills found.
        ui.drills->setFocus(Qt::OtherFocusReason);
        // The key is used up here: it moves the focus only and leaves the current drill where it
        // was.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// What the filters show goes into one file, for a club's coaches to import.
void CatalogueBrowser::exportShown()
{
    QStringList drawings;
    for (int row = 0; row < m_filter.rowCount(); ++row)
        drawings.append(m_filter.index(row, 0).data(CatalogueModel::DrawingRole).toString());
    if (drawings.isEmpty())
        return;
    QString path = CataloguePack::askWhereToSave(
        this, QDir::home().filePath(QStringLiteral("cviceni.") + DrillBundle::Suffix));
    if (path.isEmpty())
        return;
    if (!path.endsWith(u'.' + DrillBundle::Suffix))
        path += u'.' + DrillBundle::Suffix;
    const Result<CataloguePack::Written> written = CataloguePack::write(drawings, path);
    if (!written.ok()) {
        Reporter::showError(written.problem());
        return;
    }
    QString text = QStringLiteral("Do souboru „%1“ se uložilo cvičení: %2.")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(written.value().drills);
    // Drills left out do not make the export fail; they are listed under the number saved.
    if (!written.value().leftOut.isEmpty())
        text += QStringLiteral("\nVynechaná cvičení:\n") + written.value().leftOut.join(u'\n');
    Reporter::showMessage(text);
}

void CatalogueBrowser::fillChoices()
{
    fill(ui.topic, QStringLiteral("všechna témata"), AllTopics, topicText);
    fill(ui.level, QStringLiteral("všechny obtížnosti"), AllLevels, levelText);
    fill(ui.layoutChoice, QStringLiteral("všechna hřiště"), AllLayouts, layoutText);
}

// Any one change applies all the choices again. The current drill is noted first, as filtering may
// take its row away. Once a search hides it, the first match becomes current, and clearing the
// search keeps that match rather than the earlier drill.
void CatalogueBrowser::applyChoices()
{
    const QString current = currentDrawing();
    m_filter.setTopic(choiceOf<Topic>(ui.topic));
    m_filter.setLevel(choiceOf<Level>(ui.level));
    m_filter.setLayout(choiceOf<RinkLayout>(ui.layoutChoice));
    m_filter.setSearch(ui.search->text());
    m_filter.setOrder(ui.order->currentIndex() == 1 ? CatalogueFilter::Order::ByDate
                                                    : CatalogueFilter::Order::ByName);
    keepCurrent(current);
}

// The drill is remembered by its drawing because row numbers may mean other drills in the new
// list.
void CatalogueBrowser::relist()
{
    const QString current = currentDrawing();
    const QStringList drawings = m_lister();
    m_model.setDrawings(drawings);
    keepCurrent(current);
}

void CatalogueBrowser::keepCurrent(const QString &drawing)
{
    setCurrentDrawing(drawing);
}

// When nothing matches, as in "0 z 36 cvičení", there is no current index and the OK button is
// disabled.
void CatalogueBrowser::showCount()
{
    const int shown = m_filter.rowCount();
    ui.count->setText(QStringLiteral("%1 z %2 cvičení").arg(shown).arg(m_model.rowCount()));
    ui.buttons->button(QDialogButtonBox::Ok)->setEnabled(ui.drills->currentIndex().isValid());
}
