// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/SouborPlanu.h"

#include "plan/PlanFile.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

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

EFCreateError chybaZapisu(const QString &path, const QSaveFile &file)
{
    return EFCreateError(QStringLiteral("Plán se nepodařilo uložit do souboru „%1“: %2")
                             .arg(nativni(path), file.errorString()));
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw chybaZapisu(path, file);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw chybaZapisu(path, file);
}

Obsah Nacti(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QByteArray(), QStringLiteral("Soubor nelze otevřít: %1.").arg(file.errorString())};
    Obsah obsah;
    obsah.bytes = file.read(PlanFile::MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        obsah.chyba = QStringLiteral("Soubor nelze přečíst: %1.").arg(file.errorString());
    return obsah;
}

} // namespace SouborPlanu
