// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/GUI.h"

#include "catalogue/CviceniSNakresem.h"
#include "plan/PlanFile.h"
#include "plan/RadkyPlanu.h"
#include "plan/Trenink.h"
#include "platform/Catalogue.h"
#include "platform/Convert.h"
#include "platform/ExitEvents.h"
#include "platform/Files.h"
#include "platform/FontFamilies.h"
#include "platform/Handler.h"
#include "platform/Jpeg.h"
#include "platform/LineEdits.h"
#include "platform/Reporter.h"
#include "platform/Rounding.h"
#include "platform/TextFile.h"
#include "platform/Version.h"
#include "platform/WindowBuffer.h"
#include "season/SeasonWindow.h"
#include "sheet/Cviceni.h"
#include "sheet/MyUtils.h"
#include "wizard/PlanDrills.h"
#include "wizard/SouborPlanu.h"
#include "wizard/Vystup.h"

#include <QDir>
#include <QListView>
#include <QPixmap>
#include <QScreen>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <array>
#include <initializer_list>

TForm1 *Form1 = nullptr;
TTrenink *Plan = nullptr;

namespace {

// Designer fonts know only point sizes; the window was laid out for pixel heights.
void nastavVelikostPisma(QWidget *widget, int pixelSize)
{
    QFont pismo = widget->font();
    pismo.setPixelSize(pixelSize);
    widget->setFont(pismo);
}

// Labels size themselves to their text, so that a font wider than the one the window was laid
// out for does not cut their captions off. Heights stay as laid out.
void prizpusobPopisky(const QWidget *window)
{
    for (QLabel *popisek : window->findChildren<QLabel *>()) {
        if (!popisek->text().isEmpty() && !popisek->wordWrap())
            popisek->resize(popisek->sizeHint().width(), popisek->height());
    }
}

// The box drops its list down at once however long it is. Qt's list lays out every row before
// it shows the first one, each row's text shaped to find its size: seconds for a long list.
// Here every row has the first one's size, and the rows are laid out a batch at a time, the
// first batch before the list is shown and the rest while it is open.
void rozbalujBezCekani(QComboBox *seznam)
{
    auto *rozbaleny = qobject_cast<QListView *>(seznam->view());
    if (!rozbaleny)
        return;
    rozbaleny->setUniformItemSizes(true);
    rozbaleny->setLayoutMode(QListView::Batched);
    rozbaleny->setBatchSize(1000);
}

// A list file is optional. One that is there but cannot be read is reported, and start-up goes
// on with that list empty.
void nactiSeznam(QComboBox *seznam, const QString &soubor)
{
    if (!Files::fileExists(soubor))
        return;
    runHandler([&] {
        // A plain list model holds the lines as read; the combo box's own items would take
        // several times their memory, and a list may have a million lines.
        seznam->setModel(new QStringListModel(TextFile::readLines(soubor), seznam));
        rozbalujBezCekani(seznam);
        // Filling the list must not pick an entry: the box's own text stays empty.
        seznam->setCurrentIndex(-1);
    });
}

// A window that would not lie wholly on the screen's free area, as at a large scale factor, is
// moved onto it, as little as it takes; one larger than the area keeps its top left corner on
// it. Before the window is first shown its frame is not known: a title bar and a border are
// allowed for.
void naObrazovku(QWidget &okno)
{
    const QRect volno = okno.screen()->availableGeometry();
    QSize ramem = okno.frameGeometry().size();
    if (ramem == okno.size()) {
        const int okraj = okno.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        ramem += QSize(2 * okraj, okno.style()->pixelMetric(QStyle::PM_TitleBarHeight) + okraj);
    }
    const QRect okna(okno.pos(), ramem);
    if (volno.contains(okna))
        return;
    const int x = std::max(volno.left(), std::min(okna.left(), volno.right() + 1 - ramem.width()));
    const int y = std::max(volno.top(), std::min(okna.top(), volno.bottom() + 1 - ramem.height()));
    okno.move(x, y);
}

// Screen readers name each box by the label before it, and the pictures by what they show.
void pojmenujObrazek(QLabel *obrazek)
{
    obrazek->setAccessibleName(QStringLiteral("Úvodní obrázek Kalimoru"));
}

void pojmenujOvladace(TForm1Ui &ui)
{
    const std::initializer_list<std::pair<QLabel *, QWidget *>> popisky = {
        {ui.Label1, ui.DelkaTreninku}, {ui.Label3, ui.NazevDruzstva}, {ui.Label5, ui.Obdobi},
        {ui.Label4, ui.Mikrocyklus},   {ui.Label6, ui.Datum},         {ui.Label8, ui.SirkaObrazku},
        {ui.Label9, ui.VyskaObrazku}};
    for (const auto &[popisek, pole] : popisky)
        popisek->setBuddy(pole);
    pojmenujObrazek(ui.Image2);
}

// A page of its own form, added after the pages before it as a page of one form is: built on its
// own, then taken into the pages, its controls after theirs in the window's focus chain.
template <typename Form> QWidget *pridejStranku(Form &form, QStackedWidget *stranky)
{
    auto *stranka = new QWidget;
    form.setupUi(stranka);
    FontFamilies::useInstalled(stranka);
    stranky->addWidget(stranka);
    return stranka;
}

// The rows' boxes in the page's keyboard order: a plain row's minutes and comment, a drawn row's
// minutes (its buttons take no focus).
void nastavPoradiTabulatoru(const TTrenink &plan)
{
    std::array<const TRadekPlanu *, RadkyPlanu.size()> poradi{};
    for (const TRadekPlanu &popis : RadkyPlanu)
        poradi[popis.poradi] = &popis;
    QWidget *predchozi = nullptr;
    auto pridej = [&predchozi](QWidget *widget) {
        if (predchozi)
            QWidget::setTabOrder(predchozi, widget);
        predchozi = widget;
    };
    for (const TRadekPlanu *popis : poradi) {
        TCviceni *radek = popis->radek(plan);
        pridej(radek->FMinutEdit);
        if (!popis->maNakres())
            pridej(radek->FKomentar);
    }
}

} // namespace

TForm1::TForm1(QWidget *parent, Pages pages)
    : QWidget(parent)
{
    // Set before anything else, as the handlers and SestavZamereni reach the window through it.
    Form1 = this;

    ui.Ui::TForm1::setupUi(this);
    // The intro picture goes through the program's own codec, like every JPEG it reads. It is
    // decoded, and the window the coach waits for is given its buffer, before the first use of
    // fonts, which may wait for their configuration.
    pojmenujObrazek(ui.Image1);
    ui.Image1->setPixmap(
        QPixmap::fromImage(Jpeg::decode(Files::readAll(QStringLiteral(":/uvod.jpg")))));
    if (pages == Pages::IntroFirst) {
        create();
        WindowBuffer::prepare(*this);
    }
    FontFamilies::useInstalled(this);
    // The heading carries the version the build was made as.
    ui.Nadpis1->setText(QStringLiteral("Kalimor ") + QLatin1String(KalimorVersion));
    move(175, 129);
    naObrazovku(*this);
    nastavVelikostPisma(this, 11);
    nastavVelikostPisma(ui.Nadpis1, 27);
    prizpusobPopisky(ui.TabSheet1);

    connect(ui.NextButton, &QPushButton::clicked, this, handler(this, &TForm1::NextButtonClick));
    connect(ui.BackButton, &QPushButton::clicked, this, handler(this, &TForm1::BackButtonClick));
    connect(ui.OtevritPlanButton, &QPushButton::clicked, this,
            handler(this, &TForm1::OtevritPlanButtonClick));
    connect(ui.SezonaButton, &QPushButton::clicked, this,
            handler(this, &TForm1::SezonaButtonClick));
    // Next and Back do the work of the page they leave: pressed by a key, they take what was
    // typed on it first, as a click does.
    ExitEvents &exits = ExitEvents::instance();
    exits.focusOnAccelerator(ui.NextButton);
    exits.focusOnAccelerator(ui.BackButton);

    if (pages == Pages::All)
        completePages();
}

void TForm1::completePages()
{
    if (m_pagesComplete)
        return;
    m_pagesComplete = true;
    const std::initializer_list<QWidget *> stranky = {
        pridejStranku<Ui::TForm1Hlavicka>(ui, ui.PageControl1),
        pridejStranku<Ui::TForm1HlavniCast>(ui, ui.PageControl1),
        pridejStranku<Ui::TForm1Dokonceni>(ui, ui.PageControl1)};
    for (QWidget *nadpis : {ui.Nadpis2, ui.Nadpis3, ui.Nadpis4})
        nastavVelikostPisma(nadpis, 23);
    for (QWidget *stranka : stranky) {
        prizpusobPopisky(stranka);
        liftLengthLimits(stranka);
    }
    pojmenujOvladace(ui);
    connectPages();
    FormCreate();
}

void TForm1::connectPages()
{
    connect(ui.SaveButton, &QPushButton::clicked, this, handler(this, &TForm1::SaveButtonClick));
    connect(ui.TiskButton, &QPushButton::clicked, this, handler(this, &TForm1::TiskButtonClick));
    connect(ui.UlozitPlanButton, &QPushButton::clicked, this,
            handler(this, &TForm1::UlozitPlanButtonClick));

    ExitEvents &exits = ExitEvents::instance();
    exits.onExit(ui.DelkaTreninku, [this] { DelkaTreninkuExit(); });
    exits.onExit(ui.NazevDruzstva, [this] { NazevDruzstvaExit(); });
    exits.onExit(ui.Obdobi, [this] { ObdobiExit(); });
    exits.onExit(ui.Mikrocyklus, [this] { MikrocyklusExit(); });
    exits.onExit(ui.Datum, [this] { DatumExit(); });
    exits.onExit(ui.SirkaObrazku, [this] { SirkaObrazkuExit(); });
}

// Shown, the window knows its frame: it is moved onto the screen if the frame would not fit.
void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_naObrazovce) {
        m_naObrazovce = true;
        QTimer::singleShot(0, this, [this] { naObrazovku(*this); });
    }
}

TForm1::~TForm1()
{
    if (Plan == m_plan.get())
        Plan = nullptr;
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate()
{
    ui.PageControl1->setCurrentIndex(StrankaUvod);

    nactiSeznam(ui.NazevDruzstva, QStringLiteral("druzstva.txt"));
    nactiSeznam(ui.Obdobi, QStringLiteral("obdobi.txt"));

    ui.Image2->setPixmap(ui.Image1->pixmap());

    ui.SirkaObrazku->setText(QStringLiteral("800"));
    m_sirkaObrazku = StrToInt(ui.SirkaObrazku->text());
    ui.VyskaObrazku->setText(QString::number(pictureHeight(m_sirkaObrazku)));

    m_plan = std::make_unique<TTrenink>();
    Plan = m_plan.get();
    UmistiRadky();
}

QGroupBox *TForm1::Skupina(TRadekPlanu::Skupina skupina) const
{
    switch (skupina) {
    case TRadekPlanu::Skupina::Priprava:
        return ui.Priprava;
    case TRadekPlanu::Skupina::HlavniCast:
        return ui.HlavniCast;
    case TRadekPlanu::Skupina::Zaver:
        return ui.Zaver;
    }
    return nullptr;
}

void TForm1::UmistiRadky()
{
    for (const TRadekPlanu &popis : RadkyPlanu) {
        TCviceni *radek = popis.radek(*m_plan);
        radek->setParent(Skupina(popis.skupina));
        radek->move(radek->x(), popis.top);
        // The row took over the box's bold font; it is regular again with the same face and
        // size, while the minutes boxes keep the bold font of their own.
        QFont pismo = radek->font();
        pismo.setBold(false);
        radek->setFont(pismo);
        radek->show();
    }
    nastavPoradiTabulatoru(*m_plan);
}

void TForm1::NextButtonClick()
{
    completePages();
    switch (ui.PageControl1->currentIndex()) {
    case StrankaUvod:
        ui.BackButton->setEnabled(true);
        ui.PageControl1->setCurrentIndex(StrankaHlavicka);
        break;
    case StrankaHlavicka:
        m_plan->FHlavicka.FZamereni = SestavZamereni();
        m_plan->FHra->NastavMinuty(m_plan->FDelka);
        ui.PageControl1->setCurrentIndex(StrankaHlavniCast);
        break;
    case StrankaHlavniCast:
        m_plan->PrepocitejHru();
        if (m_plan->FHra->FMinuty < 0) {
            Reporter::showMessage(
                QStringLiteral("Dostali jste se s časem do mínusu. Upravte časové rozvržení."));
            return;
        }
        ui.NextButton->setText(QStringLiteral("&Ukončit"));
        ui.PageControl1->setCurrentIndex(StrankaDokonceni);
        // Saving is what the coach may ask for next: the page is drawn once into nothing while
        // they read this one, so that its cells, letters and widths are ready.
        QTimer::singleShot(0, this, [this] { Vystup::warmUpSave(*m_plan, m_sirkaObrazku); });
        break;
    case StrankaDokonceni:
        close();
        break;
    }
}

void TForm1::BackButtonClick()
{
    completePages();
    switch (ui.PageControl1->currentIndex()) {
    case StrankaHlavicka:
        ui.BackButton->setEnabled(false);
        ui.PageControl1->setCurrentIndex(StrankaUvod);
        break;
    case StrankaHlavniCast:
        ui.PageControl1->setCurrentIndex(StrankaHlavicka);
        break;
    case StrankaDokonceni:
        ui.NextButton->setText(QStringLiteral("&Další  >>"));
        ui.PageControl1->setCurrentIndex(StrankaHlavniCast);
        break;
    }
}

void TForm1::DelkaTreninkuExit()
{
    QLineEdit *box = ui.DelkaTreninku;
    const int delka = PrevezmiCislo(*box, m_plan->FDelka);
    if (delka > 0) {
        m_plan->FDelka = delka;
        return;
    }
    Reporter::showMessage(QStringLiteral("Spatne zadana delka treninku..."));
    box->setText(QString::number(m_plan->FDelka));
}

void TForm1::NazevDruzstvaExit()
{
    m_plan->FHlavicka.FDruzstvo = ui.NazevDruzstva->currentText();
}

void TForm1::ObdobiExit()
{
    m_plan->FHlavicka.FObdobi = ui.Obdobi->currentText();
}

void TForm1::MikrocyklusExit()
{
    ui.Mikrocyklus->setText(JenCislice(ui.Mikrocyklus->text()));
    m_plan->FHlavicka.FCislo = ui.Mikrocyklus->text();
}

void TForm1::DatumExit()
{
    m_plan->FHlavicka.FDatum = ui.Datum->text();
}

void TForm1::SirkaObrazkuExit()
{
    m_sirkaObrazku = PrevezmiCislo(*ui.SirkaObrazku, m_sirkaObrazku);
    ui.VyskaObrazku->setText(QString::number(pictureHeight(m_sirkaObrazku)));
}

void TForm1::SaveButtonClick()
{
    Vystup::UlozitPlan(*m_plan, ui.SirkaObrazku->text(), this);
}

void TForm1::TiskButtonClick()
{
    Vystup::VytisknoutPlan(*m_plan, this);
}

std::array<QCheckBox *, PlanFile::TopicCount> TForm1::Temata() const
{
    return {ui.Tema1, ui.Tema2, ui.Tema3, ui.Tema4, ui.Tema5, ui.Tema6};
}

// The plan's own values: what its boxes' exits took, which is also what its page shows.
PlanFile::Plan TForm1::ZapsanyPlan() const
{
    PlanFile::Plan plan;
    plan.length = m_plan->FDelka;
    const THlavicka &hlavicka = m_plan->FHlavicka;
    plan.team = hlavicka.FDruzstvo;
    plan.period = hlavicka.FObdobi;
    plan.number = hlavicka.FCislo;
    plan.date = hlavicka.FDatum;
    const auto temata = Temata();
    for (int i = 0; i < PlanFile::TopicCount; ++i)
        plan.topics[i] = temata[i]->isChecked();

    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        const TRadekPlanu &popis = RadkyPlanu[i];
        const TCviceni *radek = popis.radek(*m_plan);
        PlanFile::Section &cast = plan.sections[i];
        cast.minutes = radek->FMinuty;
        cast.comment = radek->FKomentar->text();
        if (!popis.maNakres())
            continue;
        const TCviceniSNakresem *nakres =
            m_plan.get()->*std::get<TRadekPlanu::SNakresem>(popis.pole);
        cast.chosen = nakres->MaCviceni();
        if (cast.chosen) {
            cast.name = nakres->DejNazev();
            cast.description = nakres->FPopis;
            cast.drawing = nakres->FObrazek.section(QLatin1Char('/'), -1);
            cast.drill = PlanDrills::ofSection(nakres->FObrazek, cast.name, cast.description);
        }
    }
    plan.pictureWidth = m_sirkaObrazku;
    return plan;
}

void TForm1::UlozitPlanButtonClick()
{
    const PlanFile::Plan plan = ZapsanyPlan();
    const QString problem = PlanFile::check(plan);
    if (!problem.isEmpty()) {
        Reporter::showMessage(QStringLiteral("Plán nelze uložit. %1").arg(problem));
        return;
    }
    const QString path = SouborPlanu::ZeptejSeNaUlozeni(this);
    if (path.isEmpty())
        return;
    SouborPlanu::Zapis(path, PlanFile::write(plan));
}

void TForm1::OtevritPlanButtonClick()
{
    completePages();
    const QString path = SouborPlanu::ZeptejSeNaOtevreni(this);
    if (!path.isEmpty())
        OtevritPlan(path);
}

bool TForm1::OtevritPlan(const QString &path)
{
    // Everything is read and checked before anything on screen changes.
    const Result<QByteArray> obsah = SouborPlanu::Nacti(path);
    const Result<PlanFile::Plan> precteno = obsah.ok()
                                                ? PlanFile::read(obsah.value())
                                                : Result<PlanFile::Plan>::refused(obsah.problem());
    if (!precteno.ok()) {
        Reporter::showMessage(QStringLiteral("Plán „%1“ nelze otevřít. %2")
                                  .arg(QDir::toNativeSeparators(path), precteno.problem()));
        return false;
    }

    return PrevezmiPlan(precteno.value(), path);
}

bool TForm1::PrevezmiPlan(const PlanFile::Plan &plan, const QString &path)
{
    completePages();
    const Result<PlanDrills::Drawings> drzene = m_cviceniPlanu.place(plan);
    if (!drzene.ok()) {
        const QString plan = path.isEmpty()
                                 ? QStringLiteral("Plán")
                                 : QStringLiteral("Plán „%1“").arg(QDir::toNativeSeparators(path));
        Reporter::showMessage(QStringLiteral("%1 nelze otevřít. %2").arg(plan, drzene.problem()));
        return false;
    }
    // A drawing that the catalogue no longer has leaves its exercise with the blank one.
    std::array<QString, PlanFile::SectionCount> nakresy = drzene.value();
    QStringList chybi;
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        const PlanFile::Section &cast = plan.sections[i];
        if (!cast.chosen || !nakresy[i].isEmpty())
            continue;
        nakresy[i] = Files::findFile(Catalogue::DrawingsFolder, cast.drawing);
        if (nakresy[i].isEmpty() || !Files::fileExists(nakresy[i])) {
            nakresy[i] = Catalogue::EmptyDrawing;
            chybi.append(
                QStringLiteral("„%1“ (%2)").arg(cast.drawing, RadkyPlanu[i].nazev.toString()));
        }
    }

    NastavPlan(plan, nakresy);
    if (!chybi.isEmpty())
        Reporter::showMessage(QStringLiteral("Tyto nákresy plánu v katalogu nejsou: %1. Jejich "
                                             "cvičení mají prázdný nákres.")
                                  .arg(chybi.join(QStringLiteral(", "))));
    NabidniCviceniPlanu();
    return true;
}

// The plan shows its own drawings of drills the catalogue lacks; the coach may keep them there.
void TForm1::NabidniCviceniPlanu()
{
    const QList<PlanDrills::Outside> &mimo = m_cviceniPlanu.outside();
    if (mimo.isEmpty())
        return;
    QStringList nazvy;
    for (const PlanDrills::Outside &cviceni : mimo)
        nazvy.append(QStringLiteral("„%1“ (%2)")
                         .arg(cviceni.drill.name, RadkyPlanu[cviceni.section].nazev.toString()));
    if (!Reporter::ask(QStringLiteral("Plán obsahuje cvičení, která v katalogu nejsou: %1. Plán "
                                      "je ukazuje ze svých nákresů.\n\nPřidat do katalogu?")
                           .arg(nazvy.join(QStringLiteral(", ")))))
        return;
    QStringList problemy;
    const PlanDrills::Drawings nakresy = m_cviceniPlanu.addToCatalogue(problemy);
    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        if (nakresy[i].isEmpty())
            continue;
        const TRadekPlanu &popis = RadkyPlanu[i];
        TCviceniSNakresem *nakres = m_plan.get()->*std::get<TRadekPlanu::SNakresem>(popis.pole);
        nakres->FObrazek = nakresy[i];
    }
    if (!problemy.isEmpty())
        Reporter::showMessage(problemy.join(u'\n'));
}

void TForm1::SezonaButtonClick()
{
    completePages();
    if (!m_sezona) {
        QStringList temata;
        for (const QCheckBox *tema : Temata())
            temata.append(tema->text());
        m_sezona = new SeasonWindow(temata, catalogueDrillInfo, this);
        m_sezona->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_sezona, &SeasonWindow::newPlanRequested, this,
                [this](const PlanFile::Plan &plan) { runHandler([&] { NovyPlanPodle(plan); }); });
        m_sezona->show();
        m_sezona->setFolder(Files::currentDir());
    }
    m_sezona->show();
    m_sezona->raise();
    m_sezona->activateWindow();
}

void TForm1::NovyPlanPodle(const PlanFile::Plan &plan)
{
    if (!PrevezmiPlan(plan, QString()))
        return;
    ui.PageControl1->setCurrentIndex(StrankaHlavicka);
    raise();
    activateWindow();
    ui.Datum->setFocus();
}

// Every value goes into its box and reaches the plan through the box's exit, as if the coach had
// typed it and moved on; the pages' Next does the rest of its work.
void TForm1::NastavPlan(const PlanFile::Plan &plan,
                        const std::array<QString, PlanFile::SectionCount> &nakresy)
{
    ui.DelkaTreninku->setText(QString::number(plan.length));
    DelkaTreninkuExit();
    ui.NazevDruzstva->setCurrentText(plan.team);
    NazevDruzstvaExit();
    ui.Obdobi->setCurrentText(plan.period);
    ObdobiExit();
    ui.Mikrocyklus->setText(plan.number);
    // An empty number is that of a box never left, whose exit would have made it "0".
    if (plan.number.isEmpty())
        m_plan->FHlavicka.FCislo.clear();
    else
        MikrocyklusExit();
    ui.Datum->setText(plan.date);
    DatumExit();
    const auto temata = Temata();
    for (int i = 0; i < PlanFile::TopicCount; ++i)
        temata[i]->setChecked(plan.topics[i]);
    m_plan->FHlavicka.FZamereni = SestavZamereni();
    m_plan->FHra->NastavMinuty(m_plan->FDelka);

    for (int i = 0; i < PlanFile::SectionCount; ++i) {
        const TRadekPlanu &popis = RadkyPlanu[i];
        const PlanFile::Section &cast = plan.sections[i];
        TCviceni *radek = popis.radek(*m_plan);
        if (popis.maNakres()) {
            TCviceniSNakresem *nakres = m_plan.get()->*std::get<TRadekPlanu::SNakresem>(popis.pole);
            if (cast.chosen)
                nakres->NastavCviceni(cast.name, cast.description, nakresy[i]);
            else
                nakres->OdstranitClick();
        } else {
            radek->FKomentar->setText(cast.comment);
        }
        if (!popis.hra) {
            radek->FMinutEdit->setText(QString::number(cast.minutes));
            radek->MinutyExit();
        }
    }
    m_plan->PrepocitejHru();

    ui.SirkaObrazku->setText(QString::number(plan.pictureWidth));
    SirkaObrazkuExit();

    // The main-part page as Next from the header shows it, the focus on Next as at start-up
    // rather than on the first box of the page.
    ui.NextButton->setFocus();
    ui.BackButton->setEnabled(true);
    ui.NextButton->setText(QStringLiteral("&Další  >>"));
    ui.PageControl1->setCurrentIndex(StrankaHlavniCast);
}

void TForm1::OtevritPlanZPrikazoveRadky(const QStringList &plany)
{
    if (plany.isEmpty())
        return;
    runHandler([&] {
        OtevritPlan(plany.first());
        if (plany.size() > 1)
            Reporter::showMessage(
                QStringLiteral("Kalimor otevírá jen jeden plán; tyto se neotevřely: %1.")
                    .arg(QDir::toNativeSeparators(plany.mid(1).join(QStringLiteral(", ")))));
    });
}

QString SestavZamereni()
{
    QString zamereni;
    const TForm1Ui &ui = Form1->ui;
    for (const QCheckBox *tema : {ui.Tema1, ui.Tema2, ui.Tema3, ui.Tema4, ui.Tema5, ui.Tema6}) {
        if (tema->isChecked())
            zamereni += tema->text() + QStringLiteral("; ");
    }
    return zamereni;
}
