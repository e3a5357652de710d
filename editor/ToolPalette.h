// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/Tool.h"

#include <QListWidget>

// The palette: every tool with its symbol as the drawing draws it. A click chooses the tool; a
// symbol, queue or zone can also be dragged onto the rink.
class ToolPalette : public QListWidget {
    Q_OBJECT

public:
    explicit ToolPalette(QWidget *parent = nullptr);

    Tool tool() const;
    void setTool(Tool tool);

signals:
    void toolChosen(Tool tool);

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
};
