// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillImport.h"

#include "drill/DrillFile.h"
#include "platform/Catalogue.h"
#include "platform/Errors.h"
#include "platform/FileChange.h"
#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>

namespace DrillImport {

namespace {

// New files get these lower-case suffixes, while lookups go through existing(), so a drawing
// stored as NAME.JPG is found too.
const QString DrawingSuffix = QStringLiteral(".jpg");
const QString TextSuffix = QStringLiteral(".txt");

QString descriptionFile(const QString &name)
{
    return name + QLatin1StringView(DrillFile::Extension);
}

// The file of that name in the folder, whatever its case; empty when there is none.
QString existing(const QString &folder, const QString &name)
{
    const QString path = Files::findFile(folder, name);
    // The result of the search is tested again, so a path that names no file becomes the empty
    // string, which the callers check with isEmpty().
    return Files::fileExists(path) ? path : QString();
}

// One of the three files is enough to take a name. A text left behind without its drawing blocks
// it too, so that add() does not aim at that text.
bool nameTaken(const QDir &catalogue, const QString &name)
{
    return !existing(catalogue.filePath(Catalogue::DrawingsFolder), name + DrawingSuffix)
                .isEmpty() ||
           !existing(catalogue.filePath(Catalogue::TextsFolder), name + TextSuffix).isEmpty() ||
           !existing(catalogue.filePath(Catalogue::DescriptionsFolder), descriptionFile(name))
                .isEmpty();
}

} // namespace

// The order is fixed: add() picks the drawing, text and description by the indexes 0, 1 and 2.
QStringList files(const QString &name)
{
    return {Catalogue::DrawingsFolder + u'/' + name + DrawingSuffix,
            Catalogue::TextsFolder + u'/' + name + TextSuffix,
            Catalogue::DescriptionsFolder + u'/' + descriptionFile(name)};
}

Result<BundledDrill> fromDrawing(const QString &drawingPath)
{
    const QFileInfo drawing(drawingPath);
    // The drawing lies one folder below the catalogue, so for "cviceni/obrana.jpg" this is
    // "cviceni/..".
    const QDir catalogue(drawing.dir().filePath(QStringLiteral("..")));
    BundledDrill drill;
    // Only the last extension goes: "obrana.v2.jpg" gives "obrana.v2".
    drill.name = drawing.completeBaseName();
    try {
        drill.drawing = Files::readAll(drawingPath, DrillBundle::MaxDrawingSize);
        const QString text =
            existing(catalogue.filePath(Catalogue::TextsFolder), drill.name + TextSuffix);
        // A missing text or description leaves its field empty and is no error. One that is there
        // but cannot be read ends in the catch below and refuses the whole drill.
        if (!text.isEmpty())
            drill.text = Files::readAll(text, DrillBundle::MaxTextSize);
        const QString description = existing(catalogue.filePath(Catalogue::DescriptionsFolder),
                                             descriptionFile(drill.name));
        if (!description.isEmpty())
            drill.description = Files::readAll(description, DrillBundle::MaxDescriptionSize);
    } catch (const EPlatformError &error) {
        return Result<BundledDrill>::refused(error.message());
    }
    return drill;
}

bool hasSame(const QString &folder, const BundledDrill &drill)
{
    const QString drawing =
        existing(QDir(folder).filePath(Catalogue::DrawingsFolder), drill.name + DrawingSuffix);
    if (drawing.isEmpty())
        return false;
    try {
        // The bytes are compared, not the pictures: the same drawing saved again with another
        // compression counts as different.
        return Files::readAll(drawing, DrillBundle::MaxDrawingSize) == drill.drawing;
    } catch (const EPlatformError &) {
        // A drawing that cannot be read cannot be shown to be the same, so it counts as different.
        return false;
    }
}

QString freeName(const QString &folder, const QString &name)
{
    const QDir catalogue(folder);
    QString candidate = name;
    // Each candidate is built from the original name: when "obrana" and "obrana-2" are taken, the
    // next is "obrana-3", not "obrana-2-3".
    for (int number = 2; nameTaken(catalogue, candidate); ++number)
        candidate = QStringLiteral("%1-%2").arg(name).arg(number);
    return candidate;
}

Result<QString> add(const QString &folder, const BundledDrill &drill)
{
    const QString name = freeName(folder, drill.name);
    const QStringList targets = files(name);
    const QDir catalogue(folder);
    FileChange change(folder);
    change.add(targets[0], drill.drawing);
    // The text goes in even when it is empty, whereas an empty description gets no file.
    change.add(targets[1], drill.text);
    if (!drill.description.isEmpty())
        change.add(targets[2], drill.description);
    try {
        // The subfolders must be there before commit() writes into them. mkpath() also succeeds
        // for a folder that exists, and a failure returns before anything is committed.
        for (const QString &target : targets) {
            const QString subfolder = QFileInfo(target).path();
            if (!catalogue.mkpath(subfolder))
                return Result<QString>::refused(
                    QStringLiteral("Složku „%1“ nelze vytvořit.")
                        .arg(QDir::toNativeSeparators(catalogue.filePath(subfolder))));
        }
        change.commit();
    } catch (const EPlatformError &error) {
        return Result<QString>::refused(
            QStringLiteral("Cvičení „%1“ se nepodařilo přidat do katalogu. %2")
                .arg(drill.name, error.message()));
    }
    // This can differ from drill.name, so the caller has to go on with the returned name.
    return name;
}

} // namespace DrillImport
