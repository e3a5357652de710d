// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillSaver.h"

#include "drill/DrillFile.h"
#include "drill/DrillPicture.h"
#include "platform/Catalogue.h"
#include "platform/Errors.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <optional>
#include <vector>

namespace {

QString failed(const QString &file, const QString &reason)
{
    return QStringLiteral("Cvičení se nepodařilo uložit, v katalogu se nic nezměnilo.\n%1: %2")
        .arg(file, reason);
}

} // namespace

DrillSaver::DrillSaver(const QString &folder)
    : m_folder(folder)
{
}

QStringList DrillSaver::files(const QString &fileName)
{
    return {QStringLiteral("%1/%2.jpg").arg(Catalogue::DrawingsFolder, fileName),
            QStringLiteral("%1/%2.txt").arg(Catalogue::TextsFolder, fileName),
            QStringLiteral("%1/%2%3").arg(Catalogue::DescriptionsFolder, fileName,
                                          QLatin1StringView(DrillFile::Extension))};
}

QString DrillSaver::path(const QString &file) const
{
    return QDir(m_folder).filePath(file);
}

bool DrillSaver::exists(const QString &fileName) const
{
    for (const QString &file : files(fileName)) {
        if (QFileInfo::exists(path(file)))
            return true;
    }
    return false;
}

QList<QByteArray> DrillSaver::contents(const Drill &drill)
{
    return {Jpeg::encode(DrillPicture::render(drill)), TextFile::encode(catalogueText(drill)),
            DrillFile::write(drill)};
}

bool DrillSaver::commit(QSaveFile &file) const
{
    return file.commit();
}

QString DrillSaver::save(const Drill &drill) const
{
    QList<QByteArray> bytes;
    try {
        bytes = contents(drill);
    } catch (const EPlatformError &error) {
        return failed(files(drill.fileName).first(), error.message());
    }
    return commitAll(files(drill.fileName), bytes);
}

// Every file is written in full beside its target first; only when all three are, they replace
// their targets, one after the other. Should a replacement fail even so, those already made are
// put back as they were.
QString DrillSaver::commitAll(const QStringList &targets, const QList<QByteArray> &bytes) const
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    std::vector<std::optional<QByteArray>> previous;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString target = path(targets[i]);
        if (!QDir().mkpath(QFileInfo(target).path()))
            return failed(QFileInfo(targets[i]).path(), QStringLiteral("složku nelze vytvořit"));
        if (QFileInfo::exists(target)) {
            QFile old(target);
            if (!old.open(QIODevice::ReadOnly))
                return failed(targets[i], old.errorString());
            previous.emplace_back(old.readAll());
        } else {
            previous.emplace_back(std::nullopt);
        }
        auto file = std::make_unique<QSaveFile>(target);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes[i]) != bytes[i].size())
            return failed(targets[i], file->errorString());
        written.push_back(std::move(file));
    }
    for (size_t i = 0; i < written.size(); ++i) {
        if (commit(*written[i]))
            continue;
        QString message = failed(targets[qsizetype(i)], written[i]->errorString());
        for (size_t back = 0; back < i; ++back) {
            const QString target = path(targets[qsizetype(back)]);
            bool restored = false;
            if (previous[back]) {
                QSaveFile file(target);
                restored = file.open(QIODevice::WriteOnly) &&
                           file.write(*previous[back]) == previous[back]->size() && file.commit();
            } else {
                restored = QFile::remove(target);
            }
            if (!restored)
                message += QStringLiteral("\nSoubor %1 se nepodařilo vrátit do původního stavu.")
                               .arg(targets[qsizetype(back)]);
        }
        return message;
    }
    return {};
}
