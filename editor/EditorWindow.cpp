// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/EditorWindow.h"

#include "browser/CatalogueBrowser.h"
#include "browser/CatalogueWatcher.h"
#include "drill/DrillAnimation.h"
#include "drill/DrillBundle.h"
#include "drill/DrillFile.h"
#include "drill/DrillImport.h"
#include "drill/DrillPicture.h"
#include "editor/AnimationFile.h"
#include "editor/DrillCanvas.h"
#include "editor/DrillExchange.h"
#include "editor/DrillPanel.h"
#include "editor/DrillPlayer.h"
#include "editor/DrillSaver.h"
#include "editor/FileNames.h"
#include "editor/ShippedDrills.h"
#include "editor/ToolPalette.h"
#include "platform/Catalogue.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Reporter.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace {

// Builds the main window around one document and joins the palette, canvas, preview, panel and
// player to it by signals. A change of the document redraws the preview and the title and ends any
// playing. Commands that would drop the drill pass through mayDiscard first, which may itself
// save. Both ways of saving meet in saveUnder, which checks the name, asks before replacing,
// writes, and marks the document saved only after success. Catalogue paths rest on the process's
// current directory, and the questions for a file, a name or an animation are replaceable
// functions.
constexpr double ZoomStep = 1.25;

QString chooseInKresby(QWidget *parent)
{
    // The folder is looked for relative to the working directory; when it is missing, the dialog
    // gets no starting folder.
    const QString folder =
        QDir(Catalogue::DescriptionsFolder).exists() ? Catalogue::DescriptionsFolder : QString();
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Otevřít cvičení"), folder,
                                        QStringLiteral("Nákresy cvičení (*.drill)"));
}

// Open goes through the catalogue browser; its "Soubor…" opens any description file instead.
QString chooseInCatalogue(QWidget *parent)
{
    CatalogueBrowser browser(scanDrawings, parent);
    browser.setDescribedOnly(true);
    browser.followFolders();
    browser.offerFileButton();
    const bool chosen = browser.exec() == QDialog::Accepted;
    // Tested before the dialog's result, so a request for a file leads to the file dialog however
    // the browser was closed.
    if (browser.fileRequested())
        return chooseInKresby(parent);
    return chosen ? browser.currentDescription() : QString();
}

// Cancelling gives an empty string, and so does a name of spaces once trimmed; saveAsProposing
// takes both as cancelled.
QString askForName(QWidget *parent, const QString &proposed)
{
    return QInputDialog::getText(parent, QStringLiteral("Uložit jako…"),
                                 QStringLiteral("Jméno souborů v katalogu (malá písmena bez "
                                                "diakritiky, číslice a pomlčky):"),
                                 QLineEdit::Normal, proposed)
        .trimmed();
}

QString askForAnimation(QWidget *parent, const QString &proposed)
{
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Uložit animaci"), proposed,
                                        QStringLiteral("Animace WebP (*.webp)"));
}

// The window as it was laid out for, on a screen that has the room.
constexpr QSize PreferredSize(1280, 860);

// The narrowest the columns beside the drawing become on a small screen, where they scroll.
constexpr int NarrowestSide = 180;

// A column that shows itself whole when there is room and scrolls when there is not; its width
// is set as the window is fitted to its screen (fitSide).
QScrollArea *scrolling(QWidget *column, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(column);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    return area;
}

// The column takes its whole width where the window has room for it, else it may narrow down
// to NarrowestSide and scroll. Its width is measured once its contents are all there.
void fitSide(QScrollArea &area, bool room)
{
    // The scroll bar's width is added so that a vertical bar does not cut into the column. For a
    // column 500 wide and a bar of 16, the area is fixed at 516 where there is room, and may
    // otherwise shrink to 196.
    const int scrollBar = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int whole = area.widget()->sizeHint().width() + scrollBar;
    area.setMaximumWidth(whole);
    // The smaller of the two is taken so that a column narrower than NarrowestSide does not get a
    // minimum above its maximum.
    area.setMinimumWidth(room ? whole : std::min(whole, NarrowestSide + scrollBar));
}

const QString TitleTail = QStringLiteral(" – Kalimor – kreslení cvičení");

} // namespace

// The order of the steps matters: the parts are built first, then the actions and connections that
// point at them, then everything is shown once by hand, and last the window is fitted, when its
// contents can be measured.
EditorWindow::EditorWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_chooseFile(chooseInCatalogue)
    , m_chooseName(askForName)
    , m_chooseAnimation(askForAnimation)
{
    // The player must exist before createActions, which connects the playback menu to it.
    m_player = new DrillPlayer(this);

    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    m_palette = new ToolPalette(central);
    m_palette->setFixedWidth(190);
    m_canvas = new DrillCanvas(m_document);
    m_scroll = new QScrollArea(central);
    // The scroll area takes ownership of the canvas, which was made without a parent.
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    // The columns beside the drawing scroll when the screen is too small for them.
    auto *sideColumns = new QWidget;
    auto *sideLayout = new QHBoxLayout(sideColumns);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto *side = new QVBoxLayout;
    auto *previewCaption = new QLabel(QStringLiteral("Nákres v katalogu (%1 × %2):")
                                          .arg(Catalogue::DrawingSize.width())
                                          .arg(Catalogue::DrawingSize.height()),
                                      sideColumns);
    m_preview = new QLabel(sideColumns);
    // The preview has the picture's own size, so the coach sees it unscaled.
    m_preview->setFixedSize(DrillPicture::Size);
    m_preview->setFrameShape(QFrame::Box);
    // The panel keeps references to the document and the canvas, so it must not outlive them; the
    // destructor sees to that.
    m_panel = new DrillPanel(m_document, *m_canvas, sideColumns);
    side->addWidget(previewCaption);
    side->addWidget(m_preview);
    side->addStretch();
    sideLayout->addLayout(side);
    sideLayout->addWidget(m_panel);

    // The palette scrolls itself, only down, when the screen is too low for it.
    m_palette->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_palette);
    // The drawing takes what the columns beside it leave, and keeps room for itself at its
    // smallest zoom: its size at the present zoom never squeezes them.
    m_scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    // Room for the picture at the smallest zoom, with an allowance of two scroll bar widths.
    m_scroll->setMinimumWidth(int(DrillPicture::Size.width() * DrillCanvas::MinZoom) +
                              2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // The stretch gives the drawing the width left over when the window grows.
    layout->addWidget(m_scroll, 1);
    m_side = scrolling(sideColumns, central);
    layout->addWidget(m_side);
    setCentralWidget(central);

    // Screen readers name what has no label of its own.
    m_palette->setAccessibleName(QStringLiteral("Paleta nástrojů"));
    createActions();
    // The choice goes from the palette to the canvas, and the canvas reports back below, so a tool
    // changed by the canvas itself also shows in the palette and the status bar.
    connect(m_palette, &ToolPalette::toolChosen, m_canvas, &DrillCanvas::setTool);
    connect(m_canvas, &DrillCanvas::toolChanged, this, [this](Tool tool) {
        m_palette->setTool(tool);
        statusBar()->showMessage(Tools::hint(tool));
    });
    connect(&m_document, &DrillDocument::changed, this, &EditorWindow::showPreview);
    connect(&m_document, &DrillDocument::changed, this, &EditorWindow::showTitle);
    // Saving changes the modified mark without changing the drill, so the title also listens for
    // the undo stack becoming clean or not.
    connect(&m_document.undoStack(), &QUndoStack::cleanChanged, this, &EditorWindow::showTitle);
    // What the status bar said about the last save is not true after the next change.
    connect(&m_document.undoStack(), &QUndoStack::indexChanged, this, [this] {
        // Undoing back to the saved state leaves the message alone, because then the drill is
        // again what was saved.
        if (m_document.isModified())
            statusBar()->clearMessage();
    });
    // The document was there before the connections, so its first state has to be shown without a
    // signal.
    showPreview();
    showTitle();
    statusBar()->showMessage(Tools::hint(Tool::Select));
    fitToScreen();
    // The keyboard starts at the drawing and not in the first text field.
    m_canvas->setFocus();
}

// Members such as the document are destroyed before the QWidget base deletes the child widgets, so
// the panel would be left with a reference to a dead document. Deleting it here also takes it out
// of its parent's children, so Qt does not delete it again.
EditorWindow::~EditorWindow()
{
    // A field of the panel that loses the focus as the window goes acts on the document: the
    // panel goes first, while the document is still there.
    delete m_panel;
}

// Fills the menus and the tool bar. The bar shows the same QAction objects as the menus, so the
// shortcut, the enabled state and the check mark of each are kept in one place.
void EditorWindow::createActions()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Soubor"));
    QToolBar *bar = addToolBar(QStringLiteral("Nástroje"));
    bar->setObjectName(QStringLiteral("tools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    QAction *newAction = file->addAction(QStringLiteral("&Nové"), this, &EditorWindow::newDrill);
    newAction->setShortcut(QKeySequence::New);
    QAction *openAction = file->addAction(QStringLiteral("&Otevřít…"), this, &EditorWindow::open);
    openAction->setShortcut(QKeySequence::Open);
    QAction *saveAction = file->addAction(QStringLiteral("&Uložit"), this, &EditorWindow::save);
    saveAction->setShortcut(QKeySequence::Save);
    QAction *saveAsAction =
        file->addAction(QStringLiteral("Uložit &jako…"), this, &EditorWindow::saveAs);
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    file->addSeparator();
    file->addAction(QStringLiteral("&Exportovat…"), this, &EditorWindow::exportDrill);
    file->addAction(QStringLiteral("&Importovat…"), this, &EditorWindow::importDrills);
    QAction *animation =
        file->addAction(QStringLiteral("Uložit &animaci…"), this, &EditorWindow::exportAnimation);
    animation->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    file->addSeparator();
    QAction *quit = file->addAction(QStringLiteral("&Konec"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    bar->addActions({newAction, openAction, saveAction});
    bar->addSeparator();

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Úpr&avy"));
    // These actions come from the undo stack, which enables and disables them as there is
    // something to undo or redo. Their keys work from the panel's name, file name and description
    // too, as its event filter leaves them to the window.
    QAction *undo = m_document.undoStack().createUndoAction(this, QStringLiteral("Zpět"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = m_document.undoStack().createRedoAction(this, QStringLiteral("Znovu"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    edit->addActions({undo, redo});
    edit->addSeparator();
    // The edit commands act on the canvas directly; the window learns of their effect from the
    // document's signals.
    QAction *remove =
        edit->addAction(QStringLiteral("&Smazat"), m_canvas, &DrillCanvas::deleteSelection);
    remove->setShortcut(QKeySequence::Delete);
    QAction *duplicate =
        edit->addAction(QStringLiteral("&Duplikovat"), m_canvas, &DrillCanvas::duplicateSelection);
    duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    edit->addSeparator();
    QAction *cut =
        edit->addAction(QStringLiteral("Vyj&mout"), m_canvas, &DrillCanvas::cutSelection);
    cut->setShortcut(QKeySequence::Cut);
    QAction *copy =
        edit->addAction(QStringLiteral("&Kopírovat"), m_canvas, &DrillCanvas::copySelection);
    copy->setShortcut(QKeySequence::Copy);
    // Paste goes through the window and not straight to the canvas, because a refusal needs a word
    // in the status bar.
    QAction *paste = edit->addAction(QStringLiteral("&Vložit"), this, [this] {
        if (!m_canvas->paste())
            statusBar()->showMessage(QStringLiteral("Ve schránce nejsou prvky nákresu."));
    });
    paste->setShortcut(QKeySequence::Paste);
    QAction *all =
        edit->addAction(QStringLiteral("Vybrat &vše"), m_canvas, &DrillCanvas::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    bar->addActions({undo, redo, remove, duplicate});
    bar->addSeparator();

    QMenu *view = menuBar()->addMenu(QStringLiteral("&Zobrazení"));
    // Zooming multiplies and its counterpart divides by the same step, so 1.0 goes to 1.25 and
    // back to 1.0.
    QAction *zoomIn = view->addAction(QStringLiteral("Přib&lížit"), this,
                                      [this] { m_canvas->setZoom(m_canvas->zoom() * ZoomStep); });
    // Ctrl and = is added for keyboards where the plus needs Shift on that key.
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    QAction *zoomOut = view->addAction(QStringLiteral("&Oddálit"), this,
                                       [this] { m_canvas->setZoom(m_canvas->zoom() / ZoomStep); });
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    QAction *zoomToFit =
        view->addAction(QStringLiteral("Přizpůsobit &oknu"), this, &EditorWindow::zoomToFit);
    zoomToFit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    view->addSeparator();
    m_snapAction = view->addAction(QStringLiteral("&Přichytávat k mřížce po 0,5 m"));
    m_snapAction->setCheckable(true);
    // The check mark is taken from the canvas before toggled is connected, so setting it does not
    // write back.
    m_snapAction->setChecked(m_canvas->snaps());
    m_snapAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(m_snapAction, &QAction::toggled, m_canvas, &DrillCanvas::setSnap);
    bar->addActions({zoomIn, zoomOut, zoomToFit, m_snapAction});
    bar->addSeparator();
    createPlaybackActions(menuBar()->addMenu(QStringLiteral("&Přehrát")), bar);
    // The buttons that show what does not fit on a narrow window are Qt's own, without a name.
    if (auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("Další nástroje"));
    if (auto *more = menuBar()->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button")))
        more->setAccessibleName(QStringLiteral("Další nabídky"));
}

// The window takes the size it was laid out for when the screen has the room, else the screen's
// free area, and lies wholly on it; the drawing is shown smaller where it would not fit. Before
// the window is first shown, the window manager's frame is not known: a title bar is allowed for,
// and the window is fitted again with its real frame once shown.
void EditorWindow::fitToScreen()
{
    // The available area leaves out what the system reserves, such as a task bar.
    const QRect available = screen()->availableGeometry();
    QMargins frame(geometry().left() - frameGeometry().left(),
                   geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(),
                   frameGeometry().bottom() - geometry().bottom());
    // All margins are zero while the frame is unknown. The allowance made here is replaced by the
    // real frame when showEvent has this run again.
    if (frame.isNull()) {
        const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        frame = QMargins(border, style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
    }
    // The space for the window's contents, with the frame already taken off.
    const QSize room = available.size().shrunkBy(frame);
    // The columns show whole where the window has room for them with the fonts and style at
    // hand, which differ from one system to another.
    fitSide(*m_side, room.width() >= PreferredSize.width());
    // The first choice goes by the preferred width alone. With large fonts the whole columns can
    // still need more than the screen has, so the measured minimum is checked and the columns are
    // let shrink.
    if (minimumSizeNow().width() > room.width())
        fitSide(*m_side, false);
    // The minimum is applied last and wins over the screen. In a room of 1024 × 700, a minimum of
    // 900 × 500 gives 1024 × 700, but one 1100 wide gives a window wider than the room.
    resize(PreferredSize.boundedTo(room).expandedTo(minimumSizeNow()));
    // A window's position is that of its frame.
    const QSize left = room - size();
    // Centres the window: 320 pixels left over put it 160 from the left edge. When nothing is left
    // over, zero keeps its upper left corner, with the title bar, on the screen.
    move(available.topLeft() +
         QPoint(std::max(0, left.width() / 2), std::max(0, left.height() / 2)));
    // At the preferred size the zoom is left as it is.
    if (size() != PreferredSize)
        zoomToFit();
}

// The window's smallest size with its columns' widths as they are set now: the layouts keep
// the sizes they measured until told that a width has changed, even before the window is shown.
QSize EditorWindow::minimumSizeNow()
{
    // The inner layout is told first, because the window's own hint is worked out from it.
    centralWidget()->layout()->invalidate();
    centralWidget()->updateGeometry();
    layout()->invalidate();
    return minimumSizeHint();
}

void EditorWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_fittedWithFrame) {
        // Set on the first show, so that showing the window again does not undo the size the user
        // gave it.
        m_fittedWithFrame = true;
        // Put off until control returns to the event loop, so that the show is handled before the
        // frame is measured.
        QTimer::singleShot(0, this, &EditorWindow::fitToScreen);
    }
}

// Also called by fitToScreen right after a resize, before the layouts have caught up, hence the
// activation first.
void EditorWindow::zoomToFit()
{
    // The viewport's size once the window is laid out at its present size.
    if (QLayout *layout = centralWidget()->layout())
        layout->activate();
    // This is the viewport's size as if there were no scroll bars, so bars needed at the present
    // zoom do not make the result smaller.
    const QSize viewport = m_scroll->maximumViewportSize();
    // Held as floating point so that the divisions below keep their fractions; whole numbers would
    // cut the zoom down to 0, 1, 2 and so on.
    const QSizeF picture = DrillPicture::Size;
    // The smaller ratio fits both ways: a picture of 600 × 400 in a viewport of 900 × 500 gives
    // 1.5 and 1.25, and 1.25 is used.
    m_canvas->setZoom(
        std::min(viewport.width() / picture.width(), viewport.height() / picture.height()));
}

// The function must be callable, as open() calls it without a test; the same holds for the other
// two choosers.
void EditorWindow::setFileChooser(FileChooser chooser)
{
    m_chooseFile = std::move(chooser);
}

// Play is always at hand, while the other actions exist for the time of the playing: play()
// enables them and the player's stopped signal disables them.
void EditorWindow::createPlaybackActions(QMenu *menu, QToolBar *bar)
{
    QAction *playAction = menu->addAction(QStringLiteral("&Přehrát"), this, &EditorWindow::play);
    playAction->setShortcut(QKeySequence(Qt::Key_F5));
    bar->addAction(playAction);
    menu->addSeparator();
    const auto add = [&](const QString &text, QKeySequence key, auto slot) {
        QAction *action = menu->addAction(text, m_player, slot);
        action->setShortcut(key);
        // A disabled action does not take its shortcut, so Space, the arrows and Escape keep their
        // usual meaning in the drawing and the text fields until something plays.
        action->setEnabled(false);
        m_playbackActions.append(action);
    };
    add(QStringLiteral("Po&zastavit / pokračovat"), QKeySequence(Qt::Key_Space),
        &DrillPlayer::togglePause);
    add(QStringLiteral("Krok &vpřed"), QKeySequence(Qt::Key_Right), &DrillPlayer::stepForward);
    add(QStringLiteral("Krok &zpět"), QKeySequence(Qt::Key_Left), &DrillPlayer::stepBack);
    add(QStringLiteral("&Ukončit přehrávání"), QKeySequence(Qt::Key_Escape), &DrillPlayer::stop);

    // Each frame goes to the canvas as a picture to show, and the document stays untouched.
    connect(m_player, &DrillPlayer::frame, this, [this](const Drill &frame) {
        m_canvas->showPlayback(frame);
        showPlaybackState();
    });
    connect(m_player, &DrillPlayer::stopped, this, [this] {
        // No drill to play back means that the canvas shows the document again.
        m_canvas->showPlayback(std::nullopt);
        for (QAction *action : std::as_const(m_playbackActions))
            action->setEnabled(false);
        statusBar()->showMessage(QStringLiteral("Přehrávání skončilo."));
    });
    // An edit ends the playing: what plays is the drill as it was.
    connect(&m_document, &DrillDocument::changed, m_player, &DrillPlayer::stop);
}

void EditorWindow::showPlaybackState()
{
    // Steps are counted from 1 for the reader: position 1.4 is in step 2. At the very end, 3.0 of
    // 3 would give step 4, so the count is capped. The small addition keeps a position just under
    // a whole number from showing the step before.
    const int step =
        std::min(m_player->stepCount(), int(std::floor(m_player->position() + 1e-9)) + 1);
    statusBar()->showMessage(
        QStringLiteral("Přehrávání: krok %1 z %2%3. Mezerník: pauza, šipky: krok vpřed a zpět, "
                       "Esc: konec.")
            .arg(step)
            .arg(m_player->stepCount())
            .arg(m_player->isPaused() ? QStringLiteral(" (pozastaveno)") : QString()));
}

bool EditorWindow::play()
{
    // The animation is built here only to count its steps; the player builds its own.
    if (DrillAnimation(m_document.drill()).stepCount() == 0) {
        statusBar()->showMessage(
            QStringLiteral("Není co přehrát: dejte pohybům čísla kroků (vyberte pohyb a "
                           "napište číslici)."));
        return false;
    }
    for (QAction *action : std::as_const(m_playbackActions))
        action->setEnabled(true);
    // The canvas takes the focus because a text field would use Space and the arrows for itself
    // before the playback shortcuts saw them.
    m_canvas->setFocus();
    m_player->play(m_document.drill());
    return true;
}

bool EditorWindow::exportAnimation()
{
    const Drill &drill = m_document.drill();
    if (DrillAnimation(drill).stepCount() == 0) {
        Reporter::showMessage(QStringLiteral("Animace potřebuje pohyby s čísly kroků."));
        return false;
    }
    // A file name not yet given or not valid is replaced by a general one, just for the proposal;
    // the document keeps what it has.
    const QString name =
        FileNames::isValid(drill.fileName) ? drill.fileName : QStringLiteral("cviceni");
    const QString path = m_chooseAnimation(
        this, QDir::current().filePath(name + QLatin1StringView(AnimationFile::Extension)));
    if (path.isEmpty())
        return false;
    // Encoding is inside the try together with the writing, so a platform error from either is
    // shown and ends the export.
    try {
        Files::writeFile(path, AnimationFile::encode(drill));
    } catch (const EPlatformError &error) {
        Reporter::showError(error.message());
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Animace uložena: %1").arg(path));
    return true;
}

void EditorWindow::setAnimationChooser(AnimationChooser chooser)
{
    m_chooseAnimation = std::move(chooser);
}

void EditorWindow::setNameChooser(NameChooser chooser)
{
    m_chooseName = std::move(chooser);
}

// Read by save and saveUnder when they ask whether a drill is a shipped one, so it has to be set
// before either runs.
void EditorWindow::setShippedFolder(const QString &folder)
{
    m_shippedFolder = folder;
}

void EditorWindow::showTitle()
{
    const QString name = m_document.drill().text.value(0);
    // Qt shows the [*] as an asterisk while the window is marked modified and hides it otherwise,
    // so the mark follows the undo stack without a new title text.
    setWindowTitle((name.isEmpty() ? QStringLiteral("Nové cvičení") : name) +
                   QStringLiteral("[*]") + TitleTail);
    setWindowModified(m_document.isModified());
    // The drawing is named after its drill.
    const QString drawing = name.isEmpty() ? QStringLiteral("nové cvičení") : name;
    m_canvas->setAccessibleName(QStringLiteral("Nákres: %1").arg(drawing));
    m_preview->setAccessibleName(QStringLiteral("Nákres v katalogu: %1").arg(drawing));
}

QImage EditorWindow::preview() const
{
    return m_preview->pixmap().toImage();
}

// Uses the same rendering as the saved picture, before JPEG compression.
void EditorWindow::showPreview()
{
    m_preview->setPixmap(QPixmap::fromImage(DrillPicture::render(m_document.drill())));
}

// True means the caller may replace or drop the document. Each command that does so must call this
// first and stop on false.
bool EditorWindow::mayDiscard()
{
    if (!m_document.isModified())
        return true;
    const QString name = m_document.drill().text.value(0);
    const QString question =
        name.isEmpty() ? QStringLiteral("Nové cvičení má neuložené změny. Uložit je?")
                       : QStringLiteral("Cvičení „%1“ má neuložené změny. Uložit je?").arg(name);
    switch (Reporter::askToSave(question)) {
    case Reporter::Choice::Save:
        // When the save fails or its name question is cancelled, this is false, so the unsaved
        // drill is not lost.
        return save();
    case Reporter::Choice::Discard:
        return true;
    case Reporter::Choice::Cancel:
        break;
    }
    return false;
}

bool EditorWindow::newDrill()
{
    if (!mayDiscard())
        return false;
    // The empty saved name marks the drill as new: the panel lets the file name follow the title,
    // and saving over an existing drill will ask.
    m_document.reset(Drill::blank(), QString());
    statusBar()->showMessage(QStringLiteral("Nové cvičení."));
    return true;
}

bool EditorWindow::open()
{
    if (!mayDiscard())
        return false;
    // The chooser opens only after the unsaved changes are settled; an empty path means it was
    // cancelled.
    const QString path = m_chooseFile(this);
    return !path.isEmpty() && openFile(path);
}

// Replaces the document without asking about unsaved changes, so open and importFile settle that
// beforehand.
bool EditorWindow::openFile(const QString &path)
{
    try {
        // Reading throws before reset is reached, so a file that cannot be read leaves the present
        // drill in place.
        const Drill drill = DrillFile::read(path);
        m_document.reset(drill, drill.fileName);
    } catch (const DrillError &error) {
        const QString file = QDir::current().relativeFilePath(path);
        // Some errors have no line, which is given as 0 or less; the message then leaves it out.
        if (error.line() > 0)
            Reporter::showError(QStringLiteral("Cvičení %1 nelze otevřít, na řádku %2: %3")
                                    .arg(file)
                                    .arg(error.line())
                                    .arg(error.fault()));
        else
            Reporter::showError(
                QStringLiteral("Cvičení %1 nelze otevřít: %2").arg(file, error.fault()));
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Otevřeno: %1").arg(path));
    return true;
}

bool EditorWindow::exportDrill()
{
    if (!hasValidNames())
        return false;
    // Exports the drill as it stands, unsaved changes included. The file name is filled in on a
    // copy, so the document neither changes nor becomes modified.
    Drill drill = m_document.drill();
    // hasValidNames has made sure of a title, so there is something to make the file name from.
    if (!FileNames::isValid(drill.fileName))
        drill.fileName = FileNames::fromName(drill.text.value(0));
    const QString suffix = u'.' + DrillBundle::Suffix;
    QString path =
        DrillExchange::askWhereToExport(this, QDir::home().filePath(drill.fileName + suffix));
    if (path.isEmpty())
        return false;
    // The suffix is added when the chosen path lacks it: "utok" becomes "utok.kalimor-cviceni".
    if (!path.endsWith(suffix))
        path += suffix;
    const Result<> exported = DrillExchange::exportDrill(drill, path);
    if (!exported.ok()) {
        Reporter::showError(exported.problem());
        return false;
    }
    statusBar()->showMessage(QStringLiteral("Exportováno: %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

bool EditorWindow::importDrills()
{
    const QString path = DrillExchange::askWhatToImport(this, QDir::homePath());
    return !path.isEmpty() && importFile(path);
}

bool EditorWindow::importFile(const QString &path)
{
    // Asked before anything is added to the catalogue, because a single imported drill will take
    // the document's place.
    if (!mayDiscard())
        return false;
    const Result<QStringList> imported = DrillExchange::importFile(path);
    if (!imported.ok()) {
        Reporter::showError(imported.problem());
        return false;
    }
    QStringList names;
    for (const QString &name : imported.value())
        names.append(QStringLiteral("„%1“").arg(name));
    // The last of a drill's files is its description, which is the one the editor opens.
    const QString description = DrillImport::files(imported.value().first()).last();
    // A single drill is opened for editing when its description is there; a pack is only added,
    // and the present document stays.
    if (imported.value().size() == 1 && QFileInfo::exists(description))
        openFile(description);
    // Shown after openFile, whose own message would otherwise replace this one.
    statusBar()->showMessage(
        QStringLiteral("Do katalogu přibylo: %1.").arg(names.join(QStringLiteral(", "))));
    return true;
}

// Checks the title alone; the file name is checked by saveUnder, since saveAs may still change it.
bool EditorWindow::hasValidNames()
{
    const Drill &drill = m_document.drill();
    if (drill.text.value(0).isEmpty()) {
        Reporter::showMessage(QStringLiteral("Cvičení potřebuje název."));
        m_panel->ui.nameEdit->setFocus();
        return false;
    }
    return true;
}

bool EditorWindow::save()
{
    if (!hasValidNames())
        return false;
    const QString &fileName = m_document.drill().fileName;
    // Saving a shipped drill back under its own name leads to a copy instead. copyOf gets a test
    // for taken names to choose by, and the coach may still change the proposal. A drill given
    // another name goes on to saveUnder and its question.
    if (fileName == m_document.savedAs() &&
        ShippedDrills::isShipped(QDir::currentPath(), m_shippedFolder, fileName))
        return saveAsProposing(FileNames::copyOf(fileName, [](const QString &name) {
            return DrillSaver(QDir::currentPath()).exists(name);
        }));
    return saveUnder(fileName);
}

bool EditorWindow::saveAs()
{
    if (!hasValidNames())
        return false;
    const QString &fileName = m_document.drill().fileName;
    // Proposes the present file name if it can be used, else one made from the title.
    return saveAsProposing(FileNames::isValid(fileName)
                               ? fileName
                               : FileNames::fromName(m_document.drill().text.value(0)));
}

bool EditorWindow::saveAsProposing(const QString &proposed)
{
    const QString chosen = m_chooseName(this, proposed);
    // A cancelled question counts as not saved, which also stops a close or an open that was
    // waiting for the save.
    return !chosen.isEmpty() && saveUnder(chosen);
}

// Names the drill about to be replaced by its title, read from the saved description, so that the
// coach can recognise it: a title with the file name after it, or the file name alone when there
// is no title or the description cannot be read.
QString EditorWindow::savedDrillName(const QString &fileName) const
{
    try {
        const QString path = QDir::current().filePath(DrillSaver::files(fileName).last());
        const QString name = DrillFile::read(path).text.value(0);
        if (!name.isEmpty())
            return QStringLiteral("„%1“ (%2)").arg(name, fileName);
    } catch (const DrillError &) {
        // Only the file name is known then.
    }
    return QStringLiteral("„%1“").arg(fileName);
}

bool EditorWindow::saveUnder(const QString &fileName)
{
    // Names typed in the question arrive here unchecked, as do those from the panel, and an empty
    // one is refused along with the rest.
    if (!FileNames::isValid(fileName)) {
        Reporter::showMessage(
            QStringLiteral("Jméno souboru „%1“ nejde použít: smí mít jen malá písmena bez "
                           "diakritiky, číslice a pomlčky (například %2).")
                .arg(fileName, FileNames::fromName(m_document.drill().text.value(0))));
        m_panel->ui.fileNameEdit->setFocus();
        return false;
    }
    const DrillSaver saver(QDir::currentPath());
    // Saving again under the name the document was saved as needs no question. With "utok" saved,
    // saving as "utok" goes straight on, while "obrana" asks if such files exist. A shipped drill
    // asks even under its own name.
    const bool replaces = fileName != m_document.savedAs() ||
                          ShippedDrills::isShipped(QDir::currentPath(), m_shippedFolder, fileName);
    if (replaces && saver.exists(fileName) &&
        !Reporter::ask(QStringLiteral("Cvičení %1 už v katalogu je. Nahradit ho?")
                           .arg(savedDrillName(fileName))))
        return false;
    // The chosen name goes into a copy first, so a failed save leaves the document with its old
    // name and its unsaved mark.
    Drill drill = m_document.drill();
    drill.fileName = fileName;
    const Result<> saved = saver.save(drill);
    if (!saved.ok()) {
        Reporter::showError(saved.problem());
        return false;
    }
    // The name is changed before the document is marked saved. The other way round, the change
    // would come after the saved state and the drill would show as modified at once.
    m_document.change(QStringLiteral("Jméno souboru"), drill);
    m_document.markSaved(fileName);
    statusBar()->showMessage(
        QStringLiteral("Uloženo: %1").arg(DrillSaver::files(fileName).join(QStringLiteral(", "))));
    return true;
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    // An ignored event keeps the window open, which is what a cancelled question or a failed save
    // needs.
    if (mayDiscard())
        event->accept();
    else
        event->ignore();
}
