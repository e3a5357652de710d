// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

// An error raised by the platform layer. It is not caught where it is raised: it leaves the
// event handler, skipping the handler's remaining steps, and the application's default error
// handling shows message() in the error box.
class EPlatformError : public std::runtime_error {
public:
    explicit EPlatformError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A text that is not a whole number: "'%s' is not a valid integer value".
class EConvertError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// An index outside a list: "List index out of bounds (%d)".
class EListError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// A file that cannot be opened or read: names the file and the system's reason.
class EFOpenError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// A file that cannot be created or written: names the file and the system's reason.
class EFCreateError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// A picture that the JPEG library rejects: "JPEG error #%d".
class EJpegError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};

// A failing input/output operation other than opening or creating a file.
class EInOutError : public EPlatformError {
public:
    using EPlatformError::EPlatformError;
};
