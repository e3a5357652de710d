// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/VzorGUI.h"

#include "browser/CatalogueBrowser.h"
#include "browser/CatalogueWatcher.h"

#include "platform/Catalogue.h"
#include "platform/Convert.h"
#include "platform/Errors.h"
#include "platform/ExitEvents.h"
#include "platform/Files.h"
#include "platform/FontFamilies.h"
#include "platform/Handler.h"
#include "platform/Jpeg.h"
#include "platform/LineEdits.h"
#include "platform/TextFile.h"
#include "sheet/MyUtils.h"

#include <QPainter>
#include <QPixmap>
#include <algorithm>

TForm2 *Form2 = nullptr;
QStringList SeznamVzoru;
int AktualniVzor = 0;
int PosledniVzor = -1;

namespace {

QString jmenoSouboru(const QString &entry)
{
    return entry.section(QLatin1Char('/'), -1);
}

// The text file of drawing N.JPG is N.TXT: the part from the last dot on is replaced, and a name
// without a dot gets the extension appended.
QString jmenoTextu(const QString &drawing)
{
    const qsizetype dot = drawing.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? drawing : drawing.left(dot)) + QStringLiteral(".TXT");
}

void pridejKlavesu(QToolButton *button, const QKeySequence &key, const QString &popis)
{
    button->setShortcut(key);
    button->setToolTip(
        QStringLiteral("%1 (%2)").arg(popis, key.toString(QKeySequence::NativeText)));
}

} // namespace

TForm2::TForm2(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    FontFamilies::useInstalled(this);
    // Designer fonts know only point sizes; the form was laid out for an 11-pixel font.
    QFont pismo = font();
    pismo.setPixelSize(11);
    setFont(pismo);
    for (QLabel *label : {ui.Label1, ui.Label2, ui.Label3})
        label->adjustSize();
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    liftLengthLimits(this);
    move(192, 107);

    connect(ui.ZpetButton, &QToolButton::clicked, this, handler(this, &TForm2::ZpetButtonClick));
    connect(ui.VpredButton, &QToolButton::clicked, this, handler(this, &TForm2::VpredButtonClick));
    connect(ui.OKButton, &QToolButton::clicked, this, handler(this, &TForm2::OKButtonClick));
    ExitEvents::instance().onExit(ui.Minut, [this] { MinutExit(); });
    // Screen readers name each box by its label, and the picture by its drill.
    ui.Label1->setBuddy(ui.Name);
    ui.Label2->setBuddy(ui.Popis);
    ui.Label3->setBuddy(ui.Minut);
    connect(ui.Name, &QLineEdit::textChanged, this, [this](const QString &nazev) {
        ui.Image1->setAccessibleName(QStringLiteral("Nákres cvičení %1").arg(nazev));
    });
    ui.Image1->setAccessibleName(QStringLiteral("Nákres cvičení"));
    // The buttons take no focus: keys in the dialog press them, wherever the focus is.
    pridejKlavesu(ui.ZpetButton, ZpetKlavesa, QStringLiteral("Předchozí cvičení"));
    pridejKlavesu(ui.VpredButton, VpredKlavesa, QStringLiteral("Další cvičení"));
    pridejKlavesu(ui.OKButton, OKKlavesa, QStringLiteral("Převzít cvičení"));
    pridejKlavesu(ui.HledatButton, HledatKlavesa,
                  QStringLiteral("Najít cvičení podle názvu, popisu, tématu, obtížnosti a hřiště"));
    connect(ui.HledatButton, &QToolButton::clicked, this,
            handler(this, &TForm2::HledatButtonClick));

    // An empty or broken catalogue is reported, and the dialog is still made: the program runs on
    // without exercises to choose.
    runHandler([this] { FormCreate(); });

    // After the scan at start-up, the catalogue follows its folder.
    m_watcher = new CatalogueWatcher(this);
    connect(m_watcher, &CatalogueWatcher::changed, this, handler(this, &TForm2::ObnovKatalog));
}

void TForm2::FormCreate()
{
    SeznamVzoru.clear();
    aktualizuj_seznam();
    VypisCviceni(AktualniVzor);
}

void TForm2::aktualizuj_seznam()
{
    SeznamVzoru = Files::listMatching(Catalogue::DrawingsFolder, QStringLiteral("*.JPG"));
    sortDrawings(SeznamVzoru);
    AktualniVzor = 0;
    PosledniVzor = int(SeznamVzoru.size()) - 1;
}

void TForm2::VypisCviceni(int index)
{
    ui.Popis->clear();
    if (index < 0 || index >= SeznamVzoru.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    const QString jmeno = jmenoSouboru(SeznamVzoru.at(index));

    // A drawing deleted since the scan leaves the previous picture in place.
    const QString obrazek = Catalogue::DrawingsFolder + QLatin1Char('/') + jmeno;
    if (Files::fileExists(obrazek))
        NactiObrazek(obrazek);

    const QString text = Files::findFile(Catalogue::TextsFolder, jmenoTextu(jmeno));
    if (text.isEmpty() || !Files::fileExists(text)) {
        showName(jmeno);
        return;
    }
    const QStringList radky = TextFile::readLines(text);
    showName(radky.value(0));
    NastavPopis(radky.mid(1));
}

void TForm2::showName(const QString &name)
{
    ui.Name->setText(name);
    // setText leaves the cursor at the end, which would scroll a long name to its last words.
    ui.Name->setCursorPosition(0);
}

void TForm2::NactiObrazek(const QString &path)
{
    const QImage nakres = Jpeg::readFile(path, Catalogue::DrawingSize);
    // What a smaller drawing does not cover stays white.
    QImage bunka(Catalogue::DrawingSize, QImage::Format_RGB32);
    bunka.fill(Qt::white);
    QPainter painter(&bunka);
    painter.drawImage(0, 0, nakres);
    painter.end();
    ui.Image1->setPixmap(QPixmap::fromImage(bunka));
}

void TForm2::NastavPopis(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    ui.Popis->setPlainText(text);
}

QStringList TForm2::DejPopis() const
{
    QStringList lines = ui.Popis->toPlainText().split(QLatin1Char('\n'));
    if (lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}

void TForm2::ZpetButtonClick()
{
    ++Prochazeni;
    if (--AktualniVzor < 0)
        AktualniVzor = PosledniVzor;
    VypisCviceni(AktualniVzor);
}

void TForm2::VpredButtonClick()
{
    ++Prochazeni;
    if (++AktualniVzor > PosledniVzor)
        AktualniVzor = 0;
    VypisCviceni(AktualniVzor);
}

void TForm2::OKButtonClick()
{
    // OK takes no focus, so the minutes box may not have been left and cleaned yet. Cleaning it
    // here, and refusing a value too large for a slot, keeps a confirmed slot whole.
    MinutExit();
    StrToInt(ui.Minut->text());
    accept();
}

void TForm2::MinutExit()
{
    ui.Minut->setText(JenCislice(ui.Minut->text()));
}

void TForm2::HledatButtonClick()
{
    const bool platna = AktualniVzor >= 0 && AktualniVzor < SeznamVzoru.size();
    CatalogueBrowser browser([] { return SeznamVzoru; }, this);
    connect(this, &TForm2::katalogZmenen, &browser, &CatalogueBrowser::relist);
    browser.setCurrentDrawing(platna ? SeznamVzoru.at(AktualniVzor) : QString());
    if (browser.exec() != QDialog::Accepted)
        return;
    const int index = int(SeznamVzoru.indexOf(browser.currentDrawing()));
    if (index < 0)
        return;
    ++Prochazeni;
    AktualniVzor = index;
    VypisCviceni(AktualniVzor);
}

void TForm2::ObnovKatalog()
{
    const QStringList novy = rescanDrawings(SeznamVzoru, m_watcher);
    if (novy == SeznamVzoru)
        return;
    const bool platna = AktualniVzor >= 0 && AktualniVzor < SeznamVzoru.size();
    const QString aktualni = platna ? SeznamVzoru.at(AktualniVzor) : QString();
    SeznamVzoru = novy;
    PosledniVzor = int(SeznamVzoru.size()) - 1;
    emit katalogZmenen();
    const int index = aktualni.isEmpty() ? -1 : int(SeznamVzoru.indexOf(aktualni));
    if (index >= 0) {
        AktualniVzor = index;
        return;
    }
    // The drill shown is gone (or none could be shown): the entry in its place is shown.
    AktualniVzor = qBound(0, AktualniVzor, qMax(PosledniVzor, 0));
    if (PosledniVzor >= 0)
        VypisCviceni(AktualniVzor);
}
