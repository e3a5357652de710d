// SPDX-License-Identifier: GPL-3.0-or-later
// A window whose buffer was made ready before it was shown shows, once painted, what it shows
// without: its first paint covers the background written into the buffer.
#include "platform/WindowBuffer.h"

#include <QApplication>
#include <QBackingStore>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A top-level window of text and a button, of a fixed size.
class Window : public QWidget {
public:
    explicit Window(bool prepared)
    {
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Plán tréninkové jednotky")));
        layout->addWidget(new QPushButton(QStringLiteral("&Další >>")));
        setFixedSize(320, 200);
        move(40, 30);
        if (prepared) {
            create();
            WindowBuffer::prepare(*this);
        }
    }
};

// What the window system holds of the window.
QImage onScreen(const QWidget &window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestWindowBuffer : public QObject {
    Q_OBJECT

private slots:
    void theFirstPaintCoversTheWindow_data();
    void theFirstPaintCoversTheWindow();
};

void TestWindowBuffer::theFirstPaintCoversTheWindow_data()
{
    QTest::addColumn<bool>("prepared");
    QTest::newRow("prepared") << true;
    QTest::newRow("not prepared") << false;
}

void TestWindowBuffer::theFirstPaintCoversTheWindow()
{
    QFETCH(bool, prepared);
    Window window(prepared);
    QVERIFY(!window.isVisible());
    // The buffer is made ready on the window systems of Linux that the tests run on, and not on
    // Windows' own.
    if (prepared && QGuiApplication::platformName() != QLatin1String("windows"))
        QCOMPARE(window.backingStore()->size(), window.size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTRY_COMPARE(onScreen(window), drawn);
}

QTEST_MAIN(TestWindowBuffer)
#include "tst_windowbuffer.moc"
