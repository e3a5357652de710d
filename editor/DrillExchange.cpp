// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillExchange.h"

#include "drill/DrillBundle.h"
#include "drill/DrillImport.h"
#include "editor/DrillSaver.h"
#include "platform/Errors.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileDialog>

namespace DrillExchange {

namespace {

// Asks the coach for file paths, packs one drill into a bundle file, and unpacks a bundle into the
// catalogue. The two choosers below are shared by the whole process and are tried before a file
// dialog opens. Export and import turn platform errors and refusals into a Result carrying a Czech
// message, so a caller shows the text instead of catching. Import adds to ".", so it depends on
// the working directory at the time of the call.
PathChooser g_exportChooser;
PathChooser g_importChooser;

const QString Filter = QStringLiteral("Cvičení programu Kalimor (*.%1)").arg(DrillBundle::Suffix);

} // namespace

void setExportChooser(PathChooser chooser)
{
    // An empty function brings the file dialog back, since the asking function tests the chooser
    // before calling it.
    g_exportChooser = std::move(chooser);
}

void setImportChooser(PathChooser chooser)
{
    g_importChooser = std::move(chooser);
}

QString askWhereToExport(QWidget *parent, const QString &proposedPath)
{
    if (g_exportChooser)
        return g_exportChooser(parent, proposedPath);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Exportovat cvičení"), proposedPath,
                                        Filter);
}

QString askWhatToImport(QWidget *parent, const QString &folder)
{
    if (g_importChooser)
        return g_importChooser(parent, folder);
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Importovat cvičení"), folder,
                                        Filter);
}

Result<> exportDrill(const Drill &drill, const QString &path)
{
    try {
        // The three entries come in the order picture, text, description. They are passed on by
        // position below, so a change of order in DrillSaver::contents must be made here too.
        const QList<QByteArray> files = DrillSaver::contents(drill);
        Files::writeFile(path,
                         DrillBundle::write({{drill.fileName, files[0], files[1], files[2]}}));
    } catch (const EPlatformError &error) {
        return Result<>::refused(
            QStringLiteral("Cvičení se nepodařilo exportovat. %1").arg(error.message()));
    }
    return {};
}

Result<QStringList> importFile(const QString &path)
{
    const auto refused = [&](const QString &problem) {
        return Result<QStringList>::refused(
            QStringLiteral("Cvičení ze souboru „%1“ nelze importovat. %2")
                .arg(QDir::toNativeSeparators(path), problem));
    };
    QByteArray bytes;
    try {
        // The size limit is handed to the read itself, so it applies before the bundle is parsed.
        bytes = Files::readAll(path, DrillBundle::MaxFileSize);
    } catch (const EPlatformError &error) {
        return refused(error.message());
    }
    // The whole bundle is parsed before the first drill is added, so a refusal here leaves the
    // catalogue as it was.
    const Result<QList<BundledDrill>> drills = DrillBundle::read(bytes);
    if (!drills.ok())
        return refused(drills.problem());
    QStringList names;
    for (const BundledDrill &drill : drills.value()) {
        const Result<QString> added = DrillImport::add(QStringLiteral("."), drill);
        // Drills added before the refused one stay in the catalogue. If the third of three is
        // refused, the message ends with the names of the first two.
        if (!added.ok())
            return Result<QStringList>::refused(
                names.isEmpty() ? added.problem()
                                : QStringLiteral("%1\nDo katalogu přibyla jen cvičení: %2.")
                                      .arg(added.problem(), names.join(QStringLiteral(", "))));
        names.append(added.value());
    }
    return names;
}

} // namespace DrillExchange
