// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DrawingCache.h"

#include "page/Parallel.h"
#include "platform/Files.h"

#include <QFileInfo>

#include <algorithm>
#include <list>
#include <optional>
#include <vector>

namespace {

// Four cells and a few drawings more, for slots that change between saves.
constexpr size_t Capacity = 8;

// What identifies a file's contents for the cache.
struct Stamp {
    QString path; // absolute: the working directory may differ from one save to the next
    Files::Version version;

    bool operator==(const Stamp &) const = default;
};

std::optional<Stamp> stampOf(const QString &path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const std::optional<Files::Version> version = Files::versionOf(absolute);
    if (!version)
        return std::nullopt;
    return Stamp{absolute, *version};
}

struct Entry {
    Stamp stamp;
    QImage image;
};

// Most recently used first.
std::list<Entry> &entries()
{
    static std::list<Entry> cache;
    return cache;
}

const QImage *find(const Stamp &stamp)
{
    auto &cache = entries();
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->stamp == stamp) {
            cache.splice(cache.begin(), cache, it);
            return &cache.front().image;
        }
    }
    return nullptr;
}

void store(const Stamp &stamp, const QImage &image)
{
    auto &cache = entries();
    cache.remove_if([&](const Entry &entry) { return entry.stamp.path == stamp.path; });
    cache.push_front({stamp, image});
    if (cache.size() > Capacity)
        cache.pop_back();
}

} // namespace

namespace DrawingCache {

QImage drawing(const QString &path, Decoder decode)
{
    // The file is looked at before it is read: should it change meanwhile, the next look sees
    // a new stamp and reads it again.
    const std::optional<Stamp> stamp = stampOf(path);
    if (stamp) {
        if (const QImage *image = find(*stamp))
            return *image;
    }
    const QImage image = decode(path);
    if (stamp)
        store(*stamp, image);
    return image;
}

void prepare(const QStringList &paths, Decoder decode)
{
    struct Job {
        QString path;
        Stamp stamp;
        QImage image;
        bool decoded = false;
    };
    std::vector<Job> jobs;
    for (const QString &path : paths) {
        const std::optional<Stamp> stamp = stampOf(path);
        if (!stamp || find(*stamp))
            continue;
        const bool listed = std::any_of(jobs.begin(), jobs.end(),
                                        [&](const Job &job) { return job.stamp == *stamp; });
        if (!listed)
            jobs.push_back({path, *stamp, {}, false});
    }
    // One drawing is decoded on this thread: a thread of its own would only add its start.
    inParallel(jobs.size(), 2, [&jobs, decode](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            try {
                jobs[i].image = decode(jobs[i].path);
                jobs[i].decoded = true;
            } catch (...) {
                // drawing() decodes it again, and fails where the plan is drawn.
            }
        }
    });
    for (const Job &job : jobs) {
        if (job.decoded)
            store(job.stamp, job.image);
    }
}

void clear()
{
    entries().clear();
}

} // namespace DrawingCache
