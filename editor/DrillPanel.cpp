// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillPanel.h"

#include "editor/DrillCanvas.h"
#include "editor/DrillDocument.h"
#include "editor/DrillEdits.h"
#include "editor/FileNames.h"

#include <QKeyEvent>
#include <QSignalBlocker>

namespace {

// Typing that goes on after a longer pause is another undo step.
constexpr qint64 BurstPause = 1000;

// Entries are looked up by the int stored as their data, not by position, so the order in a box
// may differ from the enum's. A value without an entry gives index -1, which leaves the box with
// nothing chosen.
template <typename T> void selectData(QComboBox *box, T value)
{
    box->setCurrentIndex(box->findData(int(value)));
}

// Entry 0 of the text is the name and the rest are the description's paragraphs; value() gives an
// empty string when there is no entry at all.
QString name(const Drill &drill)
{
    return drill.text.value(0);
}

} // namespace

// Edits go one way round: a handler copies the document's drill, alters the copy and hands it to
// change(), and the document's changed signal brings showDrill and showSelection back to refresh
// the fields. The handlers are connected after the boxes are filled and the limits set, so none of
// them runs on a half-built panel. Both references must outlive the panel.
DrillPanel::DrillPanel(DrillDocument &document, DrillCanvas &canvas, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_canvas(canvas)
{
    ui.setupUi(this);
    // The enum's value is stored as the entry's data, which selectData searches and settingChosen
    // casts back.
    for (const Topic topic : {Topic::Attack, Topic::Defence, Topic::SetPieces, Topic::Technique,
                              Topic::Shooting, Topic::Goalkeeping})
        ui.topicBox->addItem(topicText(topic), int(topic));
    for (const Level level : {Level::Low, Level::Medium, Level::High})
        ui.levelBox->addItem(levelText(level), int(level));
    ui.layoutBox->addItem(QStringLiteral("celé hřiště"), int(RinkLayout::Full));
    ui.layoutBox->addItem(QStringLiteral("dvě poloviny (dvě fáze nebo obměny)"),
                          int(RinkLayout::TwoHalves));
    ui.layoutBox->addItem(QStringLiteral("malé hřiště 20 × 10 m (3 + 1)"), int(RinkLayout::Small));
    ui.stepBox->setMaximum(MaxOrder);
    ui.countBox->setMaximum(MaxQueue);
    ui.captionEdit->setMaxLength(MaxCaption);
    ui.labelEdit->setMaxLength(MaxLabel);
    ui.captionSizeBox->addItem(QStringLiteral("malý"), int(TextSize::Small));
    ui.captionSizeBox->addItem(QStringLiteral("střední"), int(TextSize::Medium));
    ui.captionSizeBox->addItem(QStringLiteral("velký"), int(TextSize::Large));
    // These three fields go through eventFilter, which hands undo and redo keys to the window and
    // watches for the focus coming in.
    for (QWidget *field :
         {static_cast<QWidget *>(ui.nameEdit), static_cast<QWidget *>(ui.fileNameEdit),
          static_cast<QWidget *>(ui.descriptionEdit)})
        field->installEventFilter(this);

    // textEdited is sent for the user's typing and not for setText, so showDrill can fill these
    // line edits without calling the handlers.
    connect(ui.nameEdit, &QLineEdit::textEdited, this, &DrillPanel::nameEdited);
    connect(ui.fileNameEdit, &QLineEdit::textEdited, this, &DrillPanel::fileNameEdited);
    connect(ui.fileNameEdit, &QLineEdit::editingFinished, this, &DrillPanel::fileNameLeft);
    // textChanged comes for setPlainText as well as for typing, so descriptionEdited has to check
    // m_showing.
    connect(ui.descriptionEdit, &QPlainTextEdit::textChanged, this, &DrillPanel::descriptionEdited);
    // activated is sent when the user picks an entry, not when selectData sets the index.
    for (QComboBox *box : {ui.topicBox, ui.levelBox, ui.layoutBox})
        connect(box, &QComboBox::activated, this, &DrillPanel::settingChosen);
    // valueChanged is also sent by setValue, so the two spin box handlers must check m_showing, or
    // choosing an item would edit it.
    connect(ui.stepBox, &QSpinBox::valueChanged, this, &DrillPanel::stepChosen);
    connect(ui.countBox, &QSpinBox::valueChanged, this, &DrillPanel::countChosen);
    connect(ui.labelEdit, &QLineEdit::textEdited, this, &DrillPanel::labelEdited);
    connect(ui.captionEdit, &QLineEdit::textEdited, this, &DrillPanel::captionEdited);
    connect(ui.captionSizeBox, &QComboBox::activated, this, &DrillPanel::captionSizeChosen);

    connect(&m_document, &DrillDocument::changed, this, [this] {
        showDrill();
        showSelection();
    });
    // A drill without a saved name is new, so its file name follows its title; an opened one keeps
    // the file name it has.
    connect(&m_document, &DrillDocument::replaced, this, [this] {
        m_fileNameFollowsName = m_document.savedAs().isEmpty();
        showFileNameNote({});
    });
    connect(&m_canvas, &DrillCanvas::selectionChanged, this, &DrillPanel::showSelection);
    showDrill();
    showSelection();
}

// Each line is cleaned on its own: "Run\tto B", an empty line and "  Shoot " become the two
// paragraphs "Run to B" and "Shoot".
QStringList DrillPanel::paragraphs(const QString &text)
{
    QStringList result;
    for (QString line : text.split(u'\n')) {
        for (QChar &c : line) {
            // Control characters become spaces before simplified() runs, so it folds them together
            // with the spaces around them, and a line made of nothing else counts as blank.
            if (c.category() == QChar::Other_Control)
                c = u' ';
        }
        line = line.simplified();
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

// A field is written only when it differs from the drill, because setting its text would move the
// cursor while the coach types.
void DrillPanel::showDrill()
{
    const Drill &drill = m_document.drill();
    // While this is set, the handlers of the description and the spin boxes take a change of their
    // field for the panel's own and return.
    m_showing = true;
    // The document holds the name without outer spaces. Comparing the trimmed field lets a space
    // just typed after a word stay until the next word begins.
    if (ui.nameEdit->text().trimmed() != name(drill))
        ui.nameEdit->setText(name(drill));
    if (ui.fileNameEdit->text() != drill.fileName)
        ui.fileNameEdit->setText(drill.fileName);
    // Paragraphs are compared, not raw text, so a new line that is still blank is not taken away
    // from under the cursor.
    if (paragraphs(ui.descriptionEdit->toPlainText()) != drill.text.mid(1)) {
        ui.descriptionEdit->setPlainText(drill.text.mid(1).join(u'\n'));
        ui.descriptionEdit->moveCursor(QTextCursor::End);
        // descriptionEdited returned early during this update, so the line count is noted here;
        // otherwise the next key typed would look like a change of lines and begin a new undo
        // step.
        m_descriptionLines = ui.descriptionEdit->blockCount();
    }
    selectData(ui.topicBox, drill.topic);
    selectData(ui.levelBox, drill.level);
    selectData(ui.layoutBox, drill.layout);
    m_showing = false;
}

// Called for a new selection and for a changed drill. The selection may name an item the drill no
// longer has, so each lookup is preceded by DrillEdits::exists, and a failed check disables the
// field.
void DrillPanel::showSelection()
{
    const ItemRef &item = m_canvas.selection();
    const Drill &drill = m_document.drill();
    const bool move = item.kind == ItemRef::Kind::Move && DrillEdits::exists(drill, item);
    // The order of the conditions matters: the indexes are used only once exists() has confirmed
    // them.
    const bool queue = item.kind == ItemRef::Kind::Marker && DrillEdits::exists(drill, item) &&
                       drill.panels[item.panel].markers[item.index].isQueue();
    const Marker *player = item.kind == ItemRef::Kind::Marker && DrillEdits::exists(drill, item)
                               ? &drill.panels[item.panel].markers[item.index]
                               : nullptr;
    // From here on player means a marker that can carry a label; queues and shapes without labels
    // are dropped, and the hints below rely on that.
    if (player && (player->isQueue() || !Marker::takesLabel(player->shape)))
        player = nullptr;
    const Caption *caption = item.kind == ItemRef::Kind::Caption && DrillEdits::exists(drill, item)
                                 ? &drill.panels[item.panel].captions[item.index]
                                 : nullptr;
    m_showing = true;
    ui.labelEdit->setEnabled(player);
    if (ui.labelEdit->text() != (player ? player->label : QString()))
        ui.labelEdit->setText(player ? player->label : QString());
    ui.captionEdit->setEnabled(caption);
    ui.captionSizeBox->setEnabled(caption);
    if (ui.captionEdit->text() != (caption ? caption->text : QString()))
        ui.captionEdit->setText(caption ? caption->text : QString());
    selectData(ui.captionSizeBox, caption ? caption->size : TextSize::Medium);
    ui.stepBox->setEnabled(move);
    // With no move chosen the box is disabled and set to 0. m_showing keeps this setValue from
    // reaching the canvas through stepChosen.
    ui.stepBox->setValue(move ? drill.panels[item.panel].moves[item.index].order : 0);
    ui.countBox->setEnabled(queue);
    ui.countBox->setValue(queue ? drill.panels[item.panel].markers[item.index].count : 2);
    m_showing = false;
    // Several chosen items take precedence over the hints for one. After that the order goes from
    // the checked pointers and flags to the zone, and the last text is left for markers that are
    // neither queues nor labelled players.
    if (const qsizetype chosen = m_canvas.selectedItems().size(); chosen > 1)
        ui.itemLabel->setText(QStringLiteral("Vybraných prvků: %1. Šipkami je posunete, s "
                                             "klávesou Shift o krok mřížky.")
                                  .arg(chosen));
    else if (!DrillEdits::exists(drill, item))
        ui.itemLabel->setText(QStringLiteral("Nic není vybráno."));
    else if (move)
        ui.itemLabel->setText(QStringLiteral("Pohyb: číslicemi mu dáte číslo kroku (1–20)."));
    else if (caption)
        ui.itemLabel->setText(QStringLiteral("Text: napište ho níže."));
    else if (player)
        ui.itemLabel->setText(QStringLiteral("Hráč: níže mu můžete dát písmeno nebo číslo."));
    else if (queue)
        ui.itemLabel->setText(QStringLiteral("Řada: táhněte jejími konci."));
    else if (item.kind == ItemRef::Kind::Zone)
        ui.itemLabel->setText(QStringLiteral("Zóna: táhněte jejími rohy."));
    else
        ui.itemLabel->setText(QStringLiteral("Značka."));
}

// The document takes the simplified name while the field keeps what was typed; showDrill allows
// for the spaces at its ends.
void DrillPanel::nameEdited(const QString &text)
{
    Drill drill = m_document.drill();
    const QString trimmed = text.simplified();
    // A drill without any text has no entry 0 to assign to, so the name is appended as the first.
    if (drill.text.isEmpty())
        drill.text.append(trimmed);
    else
        drill.text[0] = trimmed;
    // An emptied name empties the file name too, without asking FileNames for a name made from
    // nothing.
    if (m_fileNameFollowsName)
        drill.fileName = trimmed.isEmpty() ? QString() : FileNames::fromName(trimmed);
    m_document.change(QStringLiteral("Název"), drill, DrillDocument::Merge::Name);
}

// Characters are kept or left out one by one, with no replacement. "Útok 2-B" gives "tok2-b", and
// dropped receives "Ú" and the space in their typed form.
QString DrillPanel::fileNameOf(const QString &typed, QString *dropped)
{
    QString kept;
    for (const QChar c : typed) {
        // Only ASCII is lowered. The Kelvin sign, for one, has the ASCII letter k as its lower
        // case and would otherwise slip through as allowed.
        const QChar lower = c.unicode() < 128 ? c.toLower() : c;
        const bool allowed =
            (lower >= u'a' && lower <= u'z') || (lower >= u'0' && lower <= u'9') || lower == u'-';
        if (allowed)
            kept += lower;
        else if (dropped)
            *dropped += c;
    }
    return kept;
}

void DrillPanel::fileNameEdited(const QString &text)
{
    // From the first character typed here, nameEdited leaves the file name alone, until
    // fileNameLeft or a replaced document sets the flag again.
    m_fileNameFollowsName = false;
    QString dropped;
    QString kept = fileNameOf(text, &dropped);
    // Measured before the cut, since afterwards the length would no longer show that something was
    // lost.
    const bool tooLong = kept.size() > FileNames::MaxLength;
    kept.truncate(FileNames::MaxLength);
    if (kept != text) {
        // The cursor is read before setText, which moves it to the end. It then goes back by the
        // number of characters removed: a space typed in "ab cd" leaves the cursor at 3, and
        // "abcd" gets it at 2. The clamp covers a removal longer than what stood before the
        // cursor.
        const int cursor = ui.fileNameEdit->cursorPosition();
        ui.fileNameEdit->setText(kept);
        ui.fileNameEdit->setCursorPosition(
            std::clamp(cursor - int(text.size() - kept.size()), 0, int(kept.size())));
    }
    // The note stays while the field is being edited, so that it is not missed.
    for (const QChar c : dropped) {
        const QString shown = c.isSpace() ? QStringLiteral("mezera") : QString(c);
        // Each character is listed once, however often it is typed; the list lasts until the field
        // gets the focus again.
        if (!m_dropped.contains(shown))
            m_dropped.append(shown);
    }
    // Characters left out take precedence over the length, so once one has been dropped the length
    // note waits for the next visit to the field.
    if (!m_dropped.isEmpty())
        showFileNameNote(QStringLiteral("Jméno souboru smí mít jen malá písmena bez diakritiky, "
                                        "číslice a pomlčky. Vynecháno: %1.")
                             .arg(m_dropped.join(QStringLiteral(", "))));
    else if (tooLong)
        showFileNameNote(
            QStringLiteral("Jméno souboru má nejvýš %1 znaků.").arg(FileNames::MaxLength));
    Drill drill = m_document.drill();
    drill.fileName = kept;
    m_document.change(QStringLiteral("Jméno souboru"), drill, DrillDocument::Merge::FileName);
}

// A file name field left empty takes the name's file name again, and follows the name.
void DrillPanel::fileNameLeft()
{
    const Drill &drill = m_document.drill();
    // Nothing is refilled while the field has text, or when the drill has no name to make a file
    // name from.
    if (!ui.fileNameEdit->text().isEmpty() || name(drill).isEmpty())
        return;
    m_fileNameFollowsName = true;
    Drill refilled = drill;
    refilled.fileName = FileNames::fromName(name(drill));
    m_document.change(QStringLiteral("Jméno souboru"), refilled);
    showFileNameNote(QStringLiteral("Jméno souboru je doplněno z názvu."));
}

// An empty note hides the label, so callers clear it by passing {}.
void DrillPanel::showFileNameNote(const QString &note)
{
    ui.fileNameNote->setText(note);
    ui.fileNameNote->setVisible(!note.isEmpty());
}

void DrillPanel::descriptionEdited()
{
    if (m_showing)
        return;
    const qsizetype lines = ui.descriptionEdit->blockCount();
    // The merge is ended before this change is handed over, so the change opens a new undo step.
    // Keys 300 ms apart share a step; after a pause of 1200 ms, over BurstPause, the next key
    // begins another. The first typing ever has no valid timer and begins one too.
    if (lines != m_descriptionLines || !m_lastTyping.isValid() ||
        m_lastTyping.elapsed() > BurstPause)
        m_document.endMerge();
    m_descriptionLines = lines;
    // Restarted at each change, so the pause is measured from the last key and not from the start
    // of the burst.
    m_lastTyping.start();
    Drill drill = m_document.drill();
    const QString title = name(drill);
    // The title is put first even when it is empty; without it the first paragraph would become
    // the drill's name.
    drill.text = QStringList{title} + paragraphs(ui.descriptionEdit->toPlainText());
    m_document.change(QStringLiteral("Popis"), drill, DrillDocument::Merge::Description);
}

bool DrillPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl+Y is tested by itself because the platform's standard redo keys need not include
        // it, while the window's redo action does.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y)) {
            // Not taken by the field: the window's undo and redo get the keys.
            event->ignore();
            return true;
        }
    }
    // Coming back to the description begins a new undo step, even within the pause that would
    // otherwise join the typing.
    if (event->type() == QEvent::FocusIn && watched == ui.descriptionEdit)
        m_document.endMerge();
    if (event->type() == QEvent::FocusIn && watched == ui.fileNameEdit) {
        // The characters left out are collected per visit to the field, so the list and its note
        // start afresh.
        m_dropped.clear();
        showFileNameNote({});
    }
    return QWidget::eventFilter(watched, event);
}

// Serves all three boxes: it reads each of them, whichever was used, and hands the result over as
// one change.
void DrillPanel::settingChosen()
{
    Drill drill = m_document.drill();
    drill.topic = Topic(ui.topicBox->currentData().toInt());
    drill.level = Level(ui.levelBox->currentData().toInt());
    const RinkLayout layout = RinkLayout(ui.layoutBox->currentData().toInt());
    // A changed layout goes through DrillEdits instead of a plain assignment, and is skipped when
    // the same entry is picked again.
    if (layout != drill.layout)
        DrillEdits::setLayout(drill, layout);
    m_document.change(QStringLiteral("Nastavení cvičení"), drill);
}

void DrillPanel::stepChosen(int order)
{
    // The step goes through the canvas, which knows the selection, and not through a copy of the
    // drill as elsewhere in the panel.
    if (!m_showing)
        m_canvas.setStepNumber(order);
}

void DrillPanel::countChosen(int count)
{
    const ItemRef &item = m_canvas.selection();
    if (m_showing || item.kind != ItemRef::Kind::Marker)
        return;
    // A copy is altered and handed back, so the change reaches the document through change() and
    // can be undone.
    Drill drill = m_document.drill();
    Marker &queue = drill.panels[item.panel].markers[item.index];
    if (!queue.isQueue())
        return;
    queue.count = count;
    m_document.change(QStringLiteral("Počet v řadě"), drill);
}

void DrillPanel::labelEdited(const QString &text)
{
    const ItemRef item = m_canvas.selection();
    if (item.kind != ItemRef::Kind::Marker || !DrillEdits::exists(m_document.drill(), item))
        return;
    QString label;
    for (const QChar c : text) {
        // Letters of any alphabet pass here, unlike in the file name: "7-Č" becomes "7Č".
        if (c.isLetterOrNumber())
            label += c;
    }
    if (label != text)
        ui.labelEdit->setText(label);
    Drill drill = m_document.drill();
    drill.panels[item.panel].markers[item.index].label = label;
    m_document.change(QStringLiteral("Označení hráče"), drill, DrillDocument::Merge::Label);
}

void DrillPanel::captionEdited(const QString &text)
{
    const ItemRef item = m_canvas.selection();
    if (item.kind != ItemRef::Kind::Caption || !DrillEdits::exists(m_document.drill(), item))
        return;
    // A # would begin a comment in the file; control characters have no place in a line.
    QString cleaned = text;
    // With the loop below, "A#1", a tab and "B" become "A1 B": the # goes without a trace and the
    // control character leaves a space.
    cleaned.remove(u'#');
    for (QChar &c : cleaned) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    if (cleaned != text)
        ui.captionEdit->setText(cleaned);
    const QString simplified = cleaned.simplified();
    // The document keeps the last text that was not empty: clearing a field that held "B" leaves
    // the caption as "B".
    if (simplified.isEmpty())
        return; // an empty text would be lost; the coach deletes the item instead
    Drill drill = m_document.drill();
    drill.panels[item.panel].captions[item.index].text = simplified;
    m_document.change(QStringLiteral("Text"), drill, DrillDocument::Merge::Caption);
}

void DrillPanel::captionSizeChosen()
{
    const ItemRef item = m_canvas.selection();
    if (item.kind != ItemRef::Kind::Caption || !DrillEdits::exists(m_document.drill(), item))
        return;
    Drill drill = m_document.drill();
    // The data of the chosen entry is the int of a TextSize, as stored by the constructor.
    drill.panels[item.panel].captions[item.index].size =
        TextSize(ui.captionSizeBox->currentData().toInt());
    m_document.change(QStringLiteral("Velikost textu"), drill);
}
