// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/CviceniSNakresem.h"

#include "catalogue/DrawingCache.h"
#include "catalogue/VzorGUI.h"
#include "page/Canvas.h"
#include "platform/Catalogue.h"
#include "platform/Handler.h"
#include "platform/Jpeg.h"
#include "platform/Rounding.h"
#include "sheet/MyUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>
#include <new>

namespace {

const QString VybratText = QStringLiteral("Vybrat/Vytvořit");
const QString EditovatText = QStringLiteral("Editovat");

// The part of a drawing that goes into the plan's picture cell.
const QRect CastObrazku(QPoint(0, 0), Catalogue::DrawingSize);

// A drawing that does not cover the part that goes into the cell, laid on white: the rest of
// the cell is then white, whatever the page shows under it.
QImage naBilem(const QImage &nakres)
{
    if (nakres.rect().contains(CastObrazku))
        return nakres;
    QImage cely(CastObrazku.size(), QImage::Format_RGB888);
    if (cely.isNull())
        throw std::bad_alloc();
    cely.fill(Qt::white);
    QPainter painter(&cely);
    painter.drawImage(QPoint(0, 0), nakres);
    return cely;
}

// A drawing as the plan shows it: decoded to its end, so that damage anywhere in it stops the
// page, and only the part that goes into the cell kept, laid on white.
QImage nactiNakres(const QString &cesta)
{
    return naBilem(Jpeg::readFileInFull(cesta, CastObrazku.size()));
}

} // namespace

TCviceniSNakresem::TCviceniSNakresem(QWidget *parent)
    : TCviceni(parent)
    , FVybrat(nullptr)
    , FOdstranit(nullptr)
    , FObrazek(Catalogue::EmptyDrawing)
{
    FKomentar->hide();
    FKomentarLabel->setText(QStringLiteral("Volby:"));
    FKomentarLabel->adjustSize();

    FVybrat = vytvorTlacitko(QStringLiteral("FVybrat"), VybratText, 320);
    FOdstranit = vytvorTlacitko(QStringLiteral("FOdstranit"), QStringLiteral("Odstranit"), 424);
    connect(FVybrat, &QToolButton::clicked, this, handler(this, &TCviceniSNakresem::VybratClick));
    connect(FOdstranit, &QToolButton::clicked, this,
            handler(this, &TCviceniSNakresem::OdstranitClick));
    FOdstranit->setEnabled(false);
    pridejKlavesu(FVybrat, VybratKlavesa, QStringLiteral("Vybrat nebo upravit cvičení"));
    pridejKlavesu(FOdstranit, OdstranitKlavesa, QStringLiteral("Odstranit cvičení"));
}

// The buttons take no focus; their keys work in the row's minutes box, the row's one control
// that does, and press the button just as a click does.
void TCviceniSNakresem::pridejKlavesu(QToolButton *button, const QKeySequence &key,
                                      const QString &popis)
{
    auto *shortcut = new QShortcut(key, FMinutEdit, nullptr, nullptr, Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    button->setToolTip(
        QStringLiteral("%1 (%2 v poli minut)").arg(popis, key.toString(QKeySequence::NativeText)));
}

QToolButton *TCviceniSNakresem::vytvorTlacitko(const QString &name, const QString &text, int left)
{
    auto *button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 1, 94, 21);
    QFont bold;
    bold.setBold(true);
    button->setFont(bold);
    return button;
}

void TCviceniSNakresem::NastavNazev(const QString &text)
{
    TCviceni::NastavNazev(text);
    if (FPuvodniNazev.isEmpty())
        FPuvodniNazev = text;
    // The row's boxes keep the section's own title while the drill's name is shown.
    PojmenujPole(FPuvodniNazev);
}

void TCviceniSNakresem::VybratClick()
{
    const bool vyber = FVybrat->text() == VybratText;
    const int prochazeni = Form2->Prochazeni;
    if (vyber)
        ukazPrvniVzor();
    else
        ukazVlastniCviceni();

    if (Form2->exec() != QDialog::Accepted)
        return;

    FVybrat->setText(EditovatText);
    FOdstranit->setEnabled(true);
    NastavNazev(Form2->ui.Name->text());
    if (Form2->ui.Minut->text().isEmpty())
        Form2->ui.Minut->setText(QStringLiteral("0"));
    NastavMinutyText(Form2->ui.Minut->text());
    // An edit keeps the slot's own drawing unless the user browsed to another one.
    if (vyber || Form2->Prochazeni != prochazeni)
        FObrazek = Catalogue::DrawingsFolder + QLatin1Char('/') +
                   SeznamVzoru.at(AktualniVzor).section('/', -1);
    // Decoded now, while the coach goes on with the plan, rather than when the page is saved.
    PripravObrazky({this});
    // The lines as the user ended them, not as the box wraps them on screen.
    Form2->ui.Popis->setLineWrapMode(QPlainTextEdit::NoWrap);
    FPopis = Form2->DejPopis();
}

void TCviceniSNakresem::ukazPrvniVzor()
{
    AktualniVzor = 0;
    Form2->ui.Popis->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Form2->VypisCviceni(AktualniVzor);
}

void TCviceniSNakresem::ukazVlastniCviceni()
{
    Form2->ui.Name->setText(DejNazev());
    Form2->ui.Minut->setText(DejMinuty());
    Form2->NactiObrazek(FObrazek);
    Form2->NastavPopis(FPopis);
    Form2->ui.Popis->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

void TCviceniSNakresem::OdstranitClick()
{
    FVybrat->setText(VybratText);
    FOdstranit->setEnabled(false);
    NastavNazev(FPuvodniNazev);
    FObrazek = Catalogue::EmptyDrawing;
    FPopis.clear();
    NastavMinuty(0);
}

bool TCviceniSNakresem::MaCviceni() const
{
    return FOdstranit->isEnabled();
}

void TCviceniSNakresem::NastavCviceni(const QString &nazev, const QStringList &popis,
                                      const QString &obrazek)
{
    FVybrat->setText(EditovatText);
    FOdstranit->setEnabled(true);
    NastavNazev(nazev);
    FObrazek = obrazek;
    FPopis = popis;
}

void TCviceniSNakresem::Vykresli(TCanvas &canvas, int width, int height, int &y) const
{
    if (FMinuty <= 0 && FPopis.isEmpty())
        return;
    const int u = pageUnitU(width);
    const int v = pageUnitV(height);
    // The description hangs in the title column, under the title.
    const int x = VykresliMinutyANazev(canvas, width, height, y);

    canvas.SetFontBold(false);
    y += canvas.TextHeight(QStringLiteral("M")) + v;
    for (const QString &radek : FPopis)
        VypisZalomene(canvas, x, width - 5 * u, y, radek);
    y += canvas.TextHeight(QStringLiteral("M")) + v;
}

void TCviceniSNakresem::VykresliObrazek(TCanvas &canvas, int width, int height, int x, int y) const
{
    const QImage nakres = DrawingCache::drawing(FObrazek, nactiNakres);
    canvas.CopyRect(QRect(x, y, width, height), nakres, CastObrazku);
}

void TCviceniSNakresem::PripravObrazky(const QList<const TCviceniSNakresem *> &sloty)
{
    QStringList cesty;
    for (const TCviceniSNakresem *slot : sloty)
        cesty.append(slot->FObrazek);
    DrawingCache::prepare(cesty, nactiNakres);
}
