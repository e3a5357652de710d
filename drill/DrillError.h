// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <stdexcept>

// A description file that cannot be read: the file, the line (from 1; 0 when the fault is the
// file's as a whole) and what is wrong with it.
class DrillError : public std::runtime_error {
public:
    DrillError(const QString &path, int line, const QString &fault)
        : std::runtime_error(describe(path, line, fault).toStdString())
        , m_path(path)
        , m_line(line)
        , m_fault(fault)
    {
    }

    const QString &path() const { return m_path; }
    int line() const { return m_line; }
    const QString &fault() const { return m_fault; }

private:
    static QString describe(const QString &path, int line, const QString &fault)
    {
        return line > 0 ? QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(fault)
                        : QStringLiteral("%1: %2").arg(path, fault);
    }

    QString m_path;
    int m_line;
    QString m_fault;
};
