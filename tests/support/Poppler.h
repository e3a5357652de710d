// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What a poppler tool (pdftotext, pdftoppm, pdffonts) prints of a PDF file, or nothing when the
// tool fails; none when the tool is not installed, for the test to be skipped.
std::optional<QByteArray> runPoppler(const QString &tool, const QStringList &arguments);
