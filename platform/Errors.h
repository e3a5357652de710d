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

// The errors of the platform's one reader and one writer (Files) also give the file and the
// reason apart, for the messages that frame them in their own words.
template <typename Base> class EFileError : public Base {
public:
    EFileError(const QString &message, const QString &path, const QString &reason)
        : Base(message)
        , m_path(path)
        , m_reason(reason)
    {
    }
    // The file as it was named, in the system's notation.
    QString path() const { return m_path; }
    QString reason() const { return m_reason; }

private:
    QString m_path;
    QString m_reason;
};
using EFileReadError = EFileError<EFOpenError>;
using EFileWriteError = EFileError<EFCreateError>;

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
