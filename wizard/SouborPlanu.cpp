// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/SouborPlanu.h"

#include "plan/PlanFile.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileDialog>

namespace {

SouborPlanu::SaveDialog g_saveDialog;
SouborPlanu::OpenDialog g_openDialog;

const QString Filtr = QStringLiteral("Plány programu Kalimor (*.%1)").arg(PlanFile::Suffix);

QString vybranySoubor(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString askWhereToSave(QWidget *parent, const QString &proposedPath)
{
    QFileDialog dialog(parent, QStringLiteral("Uložit plán k úpravám"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(Filtr);
    dialog.setDefaultSuffix(PlanFile::Suffix);
    dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
    dialog.selectFile(proposedPath);
    return vybranySoubor(dialog);
}

QString askWhatToOpen(QWidget *parent, const QString &folder)
{
    QFileDialog dialog(parent, QStringLiteral("Otevřít plán"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({Filtr, QStringLiteral("Všechny soubory (*)")});
    return vybranySoubor(dialog);
}

// The working directory as it was before the dialog, whatever the dialog did to it.
template <typename Dialog> QString vDomovskeSlozce(Dialog &&dialog)
{
    const QString slozka = Files::currentDir();
    const QString path = dialog(slozka);
    if (Files::currentDir() != slozka)
        Files::setCurrentDir(slozka);
    return path;
}

QString nativni(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

namespace SouborPlanu {

void setSaveDialog(SaveDialog dialog)
{
    g_saveDialog = std::move(dialog);
}

void setOpenDialog(OpenDialog dialog)
{
    g_openDialog = std::move(dialog);
}

QString ZeptejSeNaUlozeni(QWidget *parent)
{
    return vDomovskeSlozce([parent](const QString &slozka) {
        const QString navrh = QDir(slozka).filePath(NavrzeneJmeno);
        return g_saveDialog ? g_saveDialog(parent, navrh) : askWhereToSave(parent, navrh);
    });
}

QString ZeptejSeNaOtevreni(QWidget *parent)
{
    return vDomovskeSlozce([parent](const QString &slozka) {
        return g_openDialog ? g_openDialog(parent, slozka) : askWhatToOpen(parent, slozka);
    });
}

void Zapis(const QString &path, const QByteArray &bytes)
{
    try {
        Files::writeFile(path, bytes);
    } catch (const EFileWriteError &error) {
        throw EFCreateError(QStringLiteral("Plán se nepodařilo uložit do souboru „%1“: %2")
                                .arg(nativni(path), error.reason()));
    }
}

Result<QByteArray> Nacti(const QString &path)
{
    return PlanFile::load(path);
}

} // namespace SouborPlanu
