// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillPanel.h"

#include "editor/DrillCanvas.h"
#include "editor/DrillDocument.h"
#include "editor/DrillEdits.h"
#include "editor/FileNames.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

namespace {

template <typename T> void selectData(QComboBox *box, T value)
{
    box->setCurrentIndex(box->findData(int(value)));
}

QString name(const Drill &drill)
{
    return drill.text.value(0);
}

} // namespace

DrillPanel::DrillPanel(DrillDocument &document, DrillCanvas &canvas, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_canvas(canvas)
{
    ui.setupUi(this);
    for (const Topic topic : {Topic::Attack, Topic::Defence, Topic::SetPieces, Topic::Technique,
                              Topic::Shooting, Topic::Goalkeeping})
        ui.topicBox->addItem(topicText(topic), int(topic));
    for (const Level level : {Level::Low, Level::Medium, Level::High})
        ui.levelBox->addItem(levelText(level), int(level));
    ui.layoutBox->addItem(QStringLiteral("celé hřiště"), int(RinkLayout::Full));
    ui.layoutBox->addItem(QStringLiteral("dvě poloviny (dvě fáze nebo obměny)"),
                          int(RinkLayout::TwoHalves));
    ui.fileNameEdit->setMaxLength(FileNames::MaxLength);
    ui.fileNameEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[a-z0-9-]*")), ui.fileNameEdit));

    connect(ui.nameEdit, &QLineEdit::textEdited, this, &DrillPanel::nameEdited);
    connect(ui.fileNameEdit, &QLineEdit::textEdited, this, &DrillPanel::fileNameEdited);
    connect(ui.descriptionEdit, &QPlainTextEdit::textChanged, this, &DrillPanel::descriptionEdited);
    for (QComboBox *box : {ui.topicBox, ui.levelBox, ui.layoutBox})
        connect(box, &QComboBox::activated, this, &DrillPanel::settingChosen);
    connect(ui.stepBox, &QSpinBox::valueChanged, this, &DrillPanel::stepChosen);
    connect(ui.countBox, &QSpinBox::valueChanged, this, &DrillPanel::countChosen);

    connect(&m_document, &DrillDocument::changed, this, [this] {
        showDrill();
        showSelection();
    });
    connect(&m_document, &DrillDocument::replaced, this,
            [this] { m_fileNameFollowsName = m_document.savedAs().isEmpty(); });
    connect(&m_canvas, &DrillCanvas::selectionChanged, this, &DrillPanel::showSelection);
    showDrill();
    showSelection();
}

QStringList DrillPanel::paragraphs(const QString &text)
{
    QStringList result;
    for (QString line : text.split(u'\n')) {
        for (QChar &c : line) {
            if (c.category() == QChar::Other_Control)
                c = u' ';
        }
        line = line.simplified();
        if (!line.isEmpty())
            result.append(line);
    }
    return result;
}

void DrillPanel::showDrill()
{
    const Drill &drill = m_document.drill();
    m_showing = true;
    if (ui.nameEdit->text().trimmed() != name(drill))
        ui.nameEdit->setText(name(drill));
    if (ui.fileNameEdit->text() != drill.fileName)
        ui.fileNameEdit->setText(drill.fileName);
    if (paragraphs(ui.descriptionEdit->toPlainText()) != drill.text.mid(1))
        ui.descriptionEdit->setPlainText(drill.text.mid(1).join(u'\n'));
    selectData(ui.topicBox, drill.topic);
    selectData(ui.levelBox, drill.level);
    selectData(ui.layoutBox, drill.layout);
    m_showing = false;
}

void DrillPanel::showSelection()
{
    const ItemRef &item = m_canvas.selection();
    const Drill &drill = m_document.drill();
    const bool move = item.kind == ItemRef::Kind::Move && DrillEdits::exists(drill, item);
    const bool queue = item.kind == ItemRef::Kind::Marker && DrillEdits::exists(drill, item) &&
                       drill.panels[item.panel].markers[item.index].isQueue();
    m_showing = true;
    ui.stepBox->setEnabled(move);
    ui.stepBox->setValue(move ? drill.panels[item.panel].moves[item.index].order : 0);
    ui.countBox->setEnabled(queue);
    ui.countBox->setValue(queue ? drill.panels[item.panel].markers[item.index].count : 2);
    m_showing = false;
    if (!DrillEdits::exists(drill, item))
        ui.itemLabel->setText(QStringLiteral("Nic není vybráno."));
    else if (move)
        ui.itemLabel->setText(QStringLiteral("Pohyb: číslicí 1–9 mu dáte číslo kroku."));
    else if (queue)
        ui.itemLabel->setText(QStringLiteral("Řada: táhněte jejími konci."));
    else if (item.kind == ItemRef::Kind::Zone)
        ui.itemLabel->setText(QStringLiteral("Zóna: táhněte jejími rohy."));
    else
        ui.itemLabel->setText(QStringLiteral("Značka."));
}

void DrillPanel::nameEdited(const QString &text)
{
    Drill drill = m_document.drill();
    const QString trimmed = text.simplified();
    if (drill.text.isEmpty())
        drill.text.append(trimmed);
    else
        drill.text[0] = trimmed;
    if (m_fileNameFollowsName)
        drill.fileName = trimmed.isEmpty() ? QString() : FileNames::fromName(trimmed);
    m_document.change(QStringLiteral("Název"), drill, DrillDocument::Merge::Name);
}

void DrillPanel::fileNameEdited(const QString &text)
{
    m_fileNameFollowsName = false;
    Drill drill = m_document.drill();
    drill.fileName = text;
    m_document.change(QStringLiteral("Jméno souboru"), drill, DrillDocument::Merge::FileName);
}

void DrillPanel::descriptionEdited()
{
    if (m_showing)
        return;
    Drill drill = m_document.drill();
    const QString title = name(drill);
    drill.text = QStringList{title} + paragraphs(ui.descriptionEdit->toPlainText());
    m_document.change(QStringLiteral("Popis"), drill, DrillDocument::Merge::Description);
}

void DrillPanel::settingChosen()
{
    Drill drill = m_document.drill();
    drill.topic = Topic(ui.topicBox->currentData().toInt());
    drill.level = Level(ui.levelBox->currentData().toInt());
    const RinkLayout layout = RinkLayout(ui.layoutBox->currentData().toInt());
    if (layout != drill.layout)
        DrillEdits::setLayout(drill, layout);
    m_document.change(QStringLiteral("Nastavení cvičení"), drill);
}

void DrillPanel::stepChosen(int order)
{
    if (!m_showing)
        m_canvas.setStepNumber(order);
}

void DrillPanel::countChosen(int count)
{
    const ItemRef &item = m_canvas.selection();
    if (m_showing || item.kind != ItemRef::Kind::Marker)
        return;
    Drill drill = m_document.drill();
    Marker &queue = drill.panels[item.panel].markers[item.index];
    if (!queue.isQueue())
        return;
    queue.count = count;
    m_document.change(QStringLiteral("Počet v řadě"), drill);
}
