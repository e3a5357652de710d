// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WholeWriter.h"

// Loops over a target device's short writes, so a caller that ignores them gets either the full
// size or -1.
bool writeWhole(QIODevice &device, const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 now = device.write(data + written, size - written);
        // Zero counts as refusal too; retrying it could loop forever.
        if (now <= 0)
            return false;
        written += now;
    }
    return true;
}

WholeWriter::WholeWriter(QIODevice &target)
    : m_target(target)
{
    open(QIODevice::WriteOnly);
}

qint64 WholeWriter::readData(char *, qint64)
{
    return -1;
}

qint64 WholeWriter::writeData(const char *data, qint64 size)
{
    if (writeWhole(m_target, data, size))
        return size;
    // Stays set even if a later write succeeds; bytes accepted before the refusal remain in the
    // target.
    m_failed = true;
    setErrorString(m_target.errorString());
    return -1;
}
