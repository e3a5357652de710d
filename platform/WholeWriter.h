// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>

// A file on a full disk takes what still fits and reports no error for it: only writing the
// rest fails, and that failure carries the system's reason. Qt's writers (a PDF writer, an image
// writer) take such a short write for success and go on, so they are put in front of this.

// Writes all the bytes to the device, the rest again after a short write. False when the device
// refuses some of them; its error string then says why.
bool writeWhole(QIODevice &device, const char *data, qint64 size);

// A write-only device that passes every write on to another device whole, and fails where that
// device refuses. A QSaveFile behind it keeps the first failure and refuses to commit after it.
class WholeWriter : public QIODevice {
    Q_OBJECT

public:
    // Opened for writing at once.
    explicit WholeWriter(QIODevice &target);

    bool isSequential() const override { return true; }
    // Whether the target refused a write; errorString() then says why.
    bool failed() const { return m_failed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice &m_target;
    bool m_failed = false;
};
