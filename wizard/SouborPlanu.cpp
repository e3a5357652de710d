// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/SouborPlanu.h"

#include "plan/PlanFile.h"
#include "platform/CoachFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFileDialog>

namespace {

// Both start empty, and an empty std::function tests false, which is how the functions below
// choose Qt's own dialog.
SouborPlanu::SaveDialog g_saveDialog;
SouborPlanu::OpenDialog g_openDialog;

const QString Filter = QStringLiteral("Plány programu Kalimor (*.%1)").arg(PlanFile::Suffix);

QString chosenFile(QFileDialog &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // value(0) gives an empty string for an empty list, so a missing selection reads the same as a
    // cancelled dialog.
    return dialog.selectedFiles().value(0);
}

QString askWhereToSave(QWidget *parent, const QString &proposedPath)
{
    QFileDialog dialog(parent, QStringLiteral("Uložit plán k úpravám"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(Filter);
    // Added when the typed name has no suffix, so that the saved file still matches the filter.
    dialog.setDefaultSuffix(PlanFile::Suffix);
    dialog.setDirectory(QFileInfo(proposedPath).absolutePath());
    dialog.selectFile(proposedPath);
    return chosenFile(dialog);
}

QString askWhatToOpen(QWidget *parent, const QString &folder)
{
    QFileDialog dialog(parent, QStringLiteral("Otevřít plán"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({Filter, QStringLiteral("Všechny soubory (*)")});
    return chosenFile(dialog);
}

// The working directory as it was before the dialog, whatever the dialog did to it.
template <typename Dialog> QString inWorkingDirectory(Dialog &&dialog)
{
    // Remembered before the dialog runs, since a native file dialog may change the directory of
    // the whole process.
    const QString folder = Files::currentDir();
    const QString path = dialog(folder);
    if (Files::currentDir() != folder)
        Files::setCurrentDir(folder);
    return path;
}

QString native(const QString &path)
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
    // The folder passed in is left unused: saving starts in the folder CoachFolder names, whereas
    // opening starts in the working directory.
    return inWorkingDirectory([parent](const QString &) {
        const QString proposed = QDir(CoachFolder::saveFolder()).filePath(NavrzeneJmeno);
        return g_saveDialog ? g_saveDialog(parent, proposed) : askWhereToSave(parent, proposed);
    });
}

QString ZeptejSeNaOtevreni(QWidget *parent)
{
    return inWorkingDirectory([parent](const QString &folder) {
        return g_openDialog ? g_openDialog(parent, folder) : askWhatToOpen(parent, folder);
    });
}

void Zapis(const QString &path, const QByteArray &bytes)
{
    // Only a write error is turned into EFCreateError; other exceptions pass through unchanged.
    // The new message takes just the reason from the caught error, as it names the file itself.
    try {
        Files::writeFile(path, bytes);
    } catch (const EFileWriteError &error) {
        throw EFCreateError(QStringLiteral("Plán se nepodařilo uložit do souboru „%1“: %2")
                                .arg(native(path), error.reason()));
    }
}

Result<QByteArray> Nacti(const QString &path)
{
    // A file that is refused comes back as a Result for the caller to test, unlike a failed save,
    // which throws.
    return PlanFile::load(path);
}

} // namespace SouborPlanu
