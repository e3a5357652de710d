#pragma once

#include "platform/Canvas.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

// What the hardening tests share: a working directory of their own, files written into it,
// a log of the text a drawing writes on any surface, and a guard against modal windows.

// A temporary folder made the working directory while it lives; the previous one comes back.
class WorkDir {
public:
    WorkDir()
        : m_previous(QDir::currentPath())
    {
        if (m_dir.isValid())
            QDir::setCurrent(m_dir.path());
    }
    ~WorkDir() { QDir::setCurrent(m_previous); }
    WorkDir(const WorkDir &) = delete;
    WorkDir &operator=(const WorkDir &) = delete;

    bool isValid() const
    {
        return m_dir.isValid() && QDir::currentPath() == QDir(m_dir.path()).canonicalPath();
    }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // The entries of the folder (relative to this one), hidden ones included, sorted by name.
    QStringList entries(const QString &folder = QStringLiteral(".")) const
    {
        return QDir(m_dir.filePath(folder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};

// Writes the bytes to the path, making the folders it needs; false when that fails.
inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Forwards every call to another surface and logs where each text went, so that the lines a
// drawing wrote can be checked on a real painter surface too.
class TextLog : public TCanvas {
public:
    struct Line {
        int x;
        int y;
        QString text;
    };

    explicit TextLog(TCanvas &target)
        : m_target(target)
    {
    }

    QList<Line> lines;

    void TextOut(int x, int y, const QString &text) override
    {
        lines.append({x, y, text});
        m_target.TextOut(x, y, text);
    }
    int TextWidth(const QString &text) const override { return m_target.TextWidth(text); }
    int TextHeight(const QString &text) const override { return m_target.TextHeight(text); }
    void SetFontName(const QString &name) override { m_target.SetFontName(name); }
    void SetFontHeight(int height) override { m_target.SetFontHeight(height); }
    void SetFontBold(bool bold) override { m_target.SetFontBold(bold); }
    QString FontName() const override { return m_target.FontName(); }
    int FontHeight() const override { return m_target.FontHeight(); }
    bool FontBold() const override { return m_target.FontBold(); }
    void SetPenColor(const QColor &color) override { m_target.SetPenColor(color); }
    void SetPenWidth(int width) override { m_target.SetPenWidth(width); }
    QColor PenColor() const override { return m_target.PenColor(); }
    int PenWidth() const override { return m_target.PenWidth(); }
    void Rectangle(int x1, int y1, int x2, int y2) override { m_target.Rectangle(x1, y1, x2, y2); }
    void MoveTo(int x, int y) override { m_target.MoveTo(x, y); }
    void LineTo(int x, int y) override { m_target.LineTo(x, y); }
    void CopyRect(const QRect &dest, const QImage &source, const QRect &sourceRect) override
    {
        m_target.CopyRect(dest, source, sourceRect);
    }

private:
    TCanvas &m_target;
};

// While it lives, any modal window that opens is noted and closed at once, so that a test that
// expects none never hangs in its loop.
class ModalGuard {
public:
    ModalGuard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shown.append(QString::fromLatin1(modal->metaObject()->className()));
                modal->close();
            }
        });
        m_timer.start(10);
    }

    QStringList shown;

private:
    QTimer m_timer;
};
