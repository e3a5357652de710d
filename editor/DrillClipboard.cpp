// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillClipboard.h"

#include "drill/DrillFile.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The reader asks for a name; the items on the clipboard carry this one.
const QString ClipboardName = QStringLiteral("Prvky nákresu");

} // namespace

namespace DrillClipboard {

void copy(const Drill &items)
{
    Drill drill = items;
    drill.text = {drill.text.value(0).isEmpty() ? ClipboardName : drill.text.value(0)};
    auto *data = new QMimeData;
    data->setText(QString::fromUtf8(DrillFile::write(drill)));
    QGuiApplication::clipboard()->setMimeData(data);
}

std::optional<Drill> pasted()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return std::nullopt;
    try {
        return DrillFile::parse(data->text().toUtf8(), QStringLiteral("schránka"), QString());
    } catch (const DrillError &) {
        return std::nullopt;
    }
}

} // namespace DrillClipboard
