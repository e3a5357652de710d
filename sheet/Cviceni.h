// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class TCanvas;

// One section of the training plan: the row in which the coach types the section's minutes and
// comment, and the entry it draws on the finished plan. The title and the comment live in the
// row's controls; only the minutes have a field of their own.
class TCviceni : public QFrame {
    Q_OBJECT

public:
    explicit TCviceni(QWidget *parent = nullptr);

    virtual void NastavNazev(const QString &text);
    // Draws the section's entry at y and leaves y below it, or draws nothing.
    virtual void Vykresli(TCanvas &canvas, int width, int height, int &y) const;

    QString DejNazev() const;
    QString DejMinuty() const;
    void NastavMinuty(int minuty);
    // Parses the text with StrToInt (EConvertError leaves everything as it was) and shows it.
    void NastavMinutyText(const QString &text);
    // Exit of the minutes box: cleans it and stores its value.
    void MinutyExit();

protected:
    // Names the row and its boxes for screen readers after the title.
    void PojmenujPole(const QString &titulek);

    // The entry's first line, in bold at a height of 3v: the minutes at the left margin and the
    // title in its column, whose x is returned. Leaves the font bold.
    int VykresliMinutyANazev(TCanvas &canvas, int width, int height, int y) const;

public:
    QLabel *FNazev;
    QLabel *FMinutLabel;
    QLabel *FKomentarLabel;
    QLineEdit *FMinutEdit;
    QLineEdit *FKomentar;
    int FMinuty = 0;
};
