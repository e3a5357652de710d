// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet/Cviceni.h"

#include "page/Canvas.h"
#include "platform/Convert.h"
#include "platform/ExitEvents.h"
#include "platform/LineEdits.h"
#include "platform/Rounding.h"
#include "sheet/MyUtils.h"

#include <QLabel>
#include <QLineEdit>

namespace {

QLabel *makeLabel(QWidget *row, const char *name, const QString &caption, int left)
{
    auto *label = new QLabel(caption, row);
    label->setObjectName(QLatin1String(name));
    // A title comes from the coach or from the catalogue's files: its characters are shown
    // as they are, never taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->move(left, 4);
    label->adjustSize();
    return label;
}

QLineEdit *makeEdit(QWidget *row, const char *name, const QRect &geometry)
{
    auto *edit = new QLineEdit(row);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

TCviceni::TCviceni(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setGeometry(2, 0, 541, 23);

    // Created in field order: the order of creation is the Tab order, minutes box first.
    FNazev = makeLabel(this, "FNazev", QStringLiteral("Název cvičení:"), 16);
    FMinutLabel = makeLabel(this, "FMinutLabel", QStringLiteral("minut"), 196);
    FKomentarLabel = makeLabel(this, "FKomentarLabel", QStringLiteral("Komentář:"), 264);
    FMinutEdit = makeEdit(this, "FMinutEdit", QRect(168, 1, 25, 21));
    FKomentar = makeEdit(this, "FKomentar", QRect(320, 1, 200, 21));
    liftLengthLimits(this);

    // Only the weight is set, so the minutes stay bold while every other font attribute, and
    // the whole font of the labels and the comment box, follows the row.
    QFont bold;
    bold.setBold(true);
    FMinutEdit->setFont(bold);

    NastavMinuty(0);
    ExitEvents::instance().onExit(FMinutEdit, [this] { MinutyExit(); });
}

void TCviceni::NastavNazev(const QString &text)
{
    FNazev->setText(text);
    FNazev->adjustSize();
    PojmenujPole(text);
}

// A screen reader reads a box by its name: the row's title, as "Rozběhání a protažení: minuty",
// and the row by the title alone.
void TCviceni::PojmenujPole(const QString &titulek)
{
    QString nazev = titulek.trimmed();
    if (nazev.endsWith(u':'))
        nazev.chop(1);
    setAccessibleName(nazev);
    FMinutEdit->setAccessibleName(nazev + QStringLiteral(": minuty"));
    FKomentar->setAccessibleName(nazev + QStringLiteral(": komentář"));
}

QString TCviceni::DejNazev() const
{
    return FNazev->text();
}

QString TCviceni::DejMinuty() const
{
    return QString::number(FMinuty);
}

void TCviceni::NastavMinuty(int minuty)
{
    FMinuty = minuty;
    FMinutEdit->setText(DejMinuty());
}

void TCviceni::NastavMinutyText(const QString &text)
{
    FMinuty = StrToInt(text);
    FMinutEdit->setText(text);
}

void TCviceni::MinutyExit()
{
    FMinuty = PrevezmiCislo(*FMinutEdit, FMinuty);
}

void TCviceni::Vykresli(TCanvas &canvas, int width, int height, int &y) const
{
    const QString komentar = FKomentar->text();
    if (FMinuty <= 0 && komentar.isEmpty())
        return;

    const int u = pageUnitU(width);
    const int v = pageUnitV(height);
    const int titleX = VykresliMinutyANazev(canvas, width, height, y);
    const int commentX = titleX + canvas.TextWidth(DejNazev()) + 5 * u;

    canvas.SetFontBold(false);
    VypisZalomene(canvas, commentX, width - 5 * u, y, komentar);
    y += canvas.TextHeight(QStringLiteral("M")) + v;
}

int TCviceni::VykresliMinutyANazev(TCanvas &canvas, int width, int height, int y) const
{
    const int u = pageUnitU(width);
    canvas.SetFontHeight(-3 * pageUnitV(height));
    canvas.SetFontBold(true);
    canvas.TextOut(5 * u, y, DejMinuty() + QStringLiteral(" min"));
    // A fixed column for three-digit minutes, so that the titles of all entries line up.
    const int titleX = 5 * u + canvas.TextWidth(QStringLiteral("000 min")) + 5 * u;
    canvas.TextOut(titleX, y, DejNazev());
    return titleX;
}
