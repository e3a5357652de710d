// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontPreload.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// How a child process starts: with the font configuration read beside it or not, using its fonts
// after waiting for it or at once, or ending while it may still be read.
const char *const NotPreloaded = "not-preloaded";
const char *const Waited = "waited";
const char *const UsedAtOnce = "used-at-once";
const char *const EndsBeforeTheApplication = "ends-before-the-application";
const char *const EndsWithTheApplication = "ends-with-the-application";

// The end of a program that stops in the middle of its start, as a wrong option on the command
// line stops it.
constexpr int EndedEarly = 3;

// The child: prints the families of the font database, one a line.
int startAs(const std::string &way, int argc, char **argv)
{
    if (way != NotPreloaded)
        FontPreload::start();
    if (way == EndsBeforeTheApplication)
        std::exit(EndedEarly);
    QGuiApplication app(argc, argv);
    if (way == EndsWithTheApplication)
        std::exit(EndedEarly);
    if (way == Waited)
        FontPreload::wait();
    std::fputs(QFontDatabase::families().join(u'\n').toUtf8().constData(), stdout);
    return 0;
}

struct Child {
    int exitCode = -1;
    QByteArray families;
};

Child runChild(const char *way)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--start-as"), QString::fromLatin1(way)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return {};
    return {child.exitCode(), child.readAllStandardOutput()};
}

} // namespace

class TestFontPreload : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsAsWithout_data();
    void startsAsWithout();

private:
    QByteArray m_families;
};

void TestFontPreload::initTestCase()
{
    const Child plain = runChild(NotPreloaded);
    QCOMPARE(plain.exitCode, 0);
    QVERIFY(!plain.families.isEmpty());
    m_families = plain.families;
}

// A child that goes on to its fonts lists the faces a child without the thread lists; one that
// ends while the configuration may still be read ends as it meant to, listing nothing.
void TestFontPreload::startsAsWithout_data()
{
    QTest::addColumn<QByteArray>("way");
    QTest::addColumn<bool>("listsFaces");
    QTest::newRow("waited for") << QByteArray(Waited) << true;
    QTest::newRow("not waited for") << QByteArray(UsedAtOnce) << true;
    QTest::newRow("ending before the application") << QByteArray(EndsBeforeTheApplication) << false;
    QTest::newRow("ending with the application made")
        << QByteArray(EndsWithTheApplication) << false;
}

void TestFontPreload::startsAsWithout()
{
    QFETCH(QByteArray, way);
    QFETCH(bool, listsFaces);
    const Child child = runChild(way.constData());
    QCOMPARE(child.exitCode, listsFaces ? 0 : EndedEarly);
    QCOMPARE(child.families, listsFaces ? m_families : QByteArray());
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::string(argv[1]) == "--start-as")
        return startAs(argv[2], 1, argv);
    QCoreApplication app(argc, argv);
    TestFontPreload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fontpreload.moc"
