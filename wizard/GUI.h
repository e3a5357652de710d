// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plan/PlanFile.h"
#include "plan/RadkyPlanu.h"
#include "ui_GUI.h"
#include "ui_GUIDokonceni.h"
#include "ui_GUIHlavicka.h"
#include "ui_GUIHlavniCast.h"
#include "wizard/PlanDrills.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>

class SeasonWindow;

// The main window's forms, whose controls are reached by name as in one form: the window with
// the intro page and the buttons under every page, then one form for each further page. Until a
// page is built, its controls are null.
struct TForm1Ui : Ui::TForm1, Ui::TForm1Hlavicka, Ui::TForm1HlavniCast, Ui::TForm1Dokonceni {};

// The main window: a fixed-size wizard of four pages (intro, header, the plan's sections, save
// and print) that owns the one training plan and copies into it what the coach types.

class TForm1 : public QWidget {
    Q_OBJECT

public:
    // What the constructor builds: the whole window, or the intro page alone, so that the
    // window can be on the screen sooner; completePages() then builds the rest.
    enum class Pages { All, IntroFirst };

    // Builds the window and, with all its pages, runs FormCreate: the list files, the picture,
    // the plan and its rows.
    explicit TForm1(QWidget *parent = nullptr, Pages pages = Pages::All);
    ~TForm1() override;

    void FormCreate();
    // Builds the pages after the intro page and runs FormCreate, unless done before. Whatever
    // the coach can do on the intro page does this first.
    void completePages();
    void NextButtonClick();
    void BackButtonClick();
    void DelkaTreninkuExit();
    void NazevDruzstvaExit();
    void ObdobiExit();
    void MikrocyklusExit();
    void DatumExit();
    void SirkaObrazkuExit();
    void SaveButtonClick();
    void TiskButtonClick();

    // The plan file: saving everything typed and chosen, and opening it again.
    void UlozitPlanButtonClick();
    void OtevritPlanButtonClick();
    // Fills the header page, the main-part page and the picture width from the file as if the
    // coach had typed it all, then shows the main-part page. A file that cannot be taken is
    // reported and changes nothing. Returns whether the plan was opened.
    bool OtevritPlan(const QString &path);
    // Takes the plan as OtevritPlan takes a file's; path names it in messages.
    bool PrevezmiPlan(const PlanFile::Plan &plan, const QString &path);
    // The season window over the working directory's plan files; one window, raised when open.
    void SezonaButtonClick();
    // Starts a new unit from the plan the season window gives: its header page, for the date.
    void NovyPlanPodle(const PlanFile::Plan &plan);

    // The plans named on the program's command line: the first is opened.
    void OtevritPlanZPrikazoveRadky(const QStringList &plany);

    TForm1Ui ui{};

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum Stranka { StrankaUvod, StrankaHlavicka, StrankaHlavniCast, StrankaDokonceni };

    QGroupBox *Skupina(TRadekPlanu::Skupina skupina) const;
    void UmistiRadky();
    std::array<QCheckBox *, PlanFile::TopicCount> Temata() const;
    PlanFile::Plan ZapsanyPlan() const;
    void NastavPlan(const PlanFile::Plan &plan,
                    const std::array<QString, PlanFile::SectionCount> &nakresy);

    void NabidniCviceniPlanu();

    void connectPages();

    bool m_pagesComplete = false;
    std::unique_ptr<TTrenink> m_plan;
    // The drills of the plan last opened that the catalogue lacks.
    PlanDrills m_cviceniPlanu;
    QPointer<SeasonWindow> m_sezona;
    // The width box shows this again when its text cannot be taken.
    int m_sirkaObrazku = 800;
    // Moved onto the screen, if it had to be, with its frame known.
    bool m_naObrazovce = false;
};

// The focus text: the captions of the ticked topics of Form1, each followed by "; ".
QString SestavZamereni();

extern TForm1 *Form1;
extern TTrenink *Plan;
