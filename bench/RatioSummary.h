// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the large-input benchmarks share: a console report that also keeps each run's real time,
// so that a summary can set the runs of one benchmark against its baseline from the same run.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QList>

#include <map>
#include <string>
#include <vector>

class RatioSummary : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) {
                m_realTime[run.benchmark_name()] = run.GetAdjustedRealTime();
                m_counters[run.benchmark_name()] = run.counters;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The real time of one iteration of the named run, or a negative value when it did not run
    // (filtered out, or failed).
    double realTime(const std::string &name) const
    {
        const auto found = m_realTime.find(name);
        return found == m_realTime.end() ? -1.0 : found->second;
    }

    // The real time of one run over that of another, or a negative value when either did not
    // run.
    double ratio(const std::string &run, const std::string &baseline) const
    {
        const double a = realTime(run);
        const double b = realTime(baseline);
        return a > 0 && b > 0 ? a / b : -1.0;
    }

    // The counters of the first run whose name begins with the prefix (a name also carries
    // settings such as a minimum time), or nothing when none ran.
    const benchmark::UserCounters *counters(const std::string &prefix) const
    {
        const auto found = m_counters.lower_bound(prefix);
        if (found == m_counters.end() || found->first.rfind(prefix, 0) != 0)
            return nullptr;
        return &found->second;
    }

private:
    std::map<std::string, double> m_realTime;
    std::map<std::string, benchmark::UserCounters> m_counters;
};

// A size from /proc/self/status ("VmRSS", "VmHWM") in bytes, or -1 where there is none.
inline qint64 statusBytes(const QByteArray &field)
{
    // /proc files report a size of 0, so they are read whole rather than up to an end.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}
