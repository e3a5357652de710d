// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Poppler.h"

#include <QProcess>
#include <QStandardPaths>

// Looks the tool up on the search path, runs it to its end and returns its standard output; a run
// longer than QProcess's default wait of 30 seconds counts as failed.
std::optional<QByteArray> runPoppler(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}
