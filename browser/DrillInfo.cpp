// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/DrillInfo.h"

#include "drill/DrillFile.h"
#include "platform/Catalogue.h"
#include "platform/Files.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

CatalogueFolders CatalogueFolders::current()
{
    const QDir here = QDir::current();
    return {here.absoluteFilePath(Catalogue::DrawingsFolder),
            here.absoluteFilePath(Catalogue::TextsFolder),
            here.absoluteFilePath(Catalogue::DescriptionsFolder)};
}

DrillInfo loadDrillInfo(const CatalogueFolders &folders, const QString &drawing)
{
    DrillInfo info;
    info.name = drawing;
    const QString name = catalogueName(drawing);
    QStringList lines;
    try {
        const QString text = Files::findFile(folders.texts, name + QStringLiteral(".TXT"));
        if (!text.isEmpty())
            lines = TextFile::readLines(text);
    } catch (const std::exception &) {
        // A text that cannot be read leaves the drill its file name, as the picker does.
    }
    if (!lines.isEmpty())
        info.name = lines.first();
    info.searchText = foldForSearch(lines.isEmpty() ? drawing : lines.join(u'\n'));

    info.description = descriptionOf(folders, drawing);
    std::optional<DrillMetadata> metadata;
    if (!info.description.isEmpty())
        metadata = DrillMetadata::ofDescriptionFile(info.description);
    // A description that does not read leaves it to the text; the editor says what is wrong
    // with it when it is opened.
    info.metadata = metadata ? *metadata : DrillMetadata::fromText(lines);
    info.modified = QFileInfo(folders.drawingPath(drawing)).lastModified().toMSecsSinceEpoch();
    return info;
}

QString descriptionOf(const CatalogueFolders &folders, const QString &drawing)
{
    return Files::findFile(folders.descriptions,
                           catalogueName(drawing) + QLatin1StringView(DrillFile::Extension));
}

QString foldForSearch(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    }
    return folded.toCaseFolded();
}
