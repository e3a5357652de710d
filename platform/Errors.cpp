// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Errors.h"

// what() gives the text as UTF-8, message() the unconverted QString.
EPlatformError::EPlatformError(const QString &message)
    : std::runtime_error(message.toStdString())
    , m_message(message)
{
}
