// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DrawingCache.h"

#include "platform/Errors.h"
#include "platform/Jpeg.h"
#include "support/WorkDir.h"

#include <QFile>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <optional>
#include <set>
#include <thread>

namespace {

// Atomic because prepare() may run the decoder on several threads at once.
std::atomic<int> g_decodes = 0;
std::mutex g_threadsMutex;
// Inserts are guarded by g_threadsMutex, but the tests read and clear the set without it. That
// relies on prepare() having finished its decoding when it returns.
std::set<std::thread::id> g_threads;

// Passed to the cache in place of a plain decoder. It counts before reading, so a decode that ends
// in an exception is counted too, and the exception passes on to the cache.
QImage countingDecode(const QString &path)
{
    ++g_decodes;
    {
        std::lock_guard lock(g_threadsMutex);
        g_threads.insert(std::this_thread::get_id());
    }
    return Jpeg::readFile(path);
}

// Moves the file's modification time, leaving its contents as they are.
void touch(const QString &path, int seconds)
{
    // The shift starts from the recorded time rather than from now, so the new time differs from
    // the old one however quickly the test runs.
    const std::filesystem::path file(path.toStdString());
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::seconds(seconds));
}

} // namespace

// Each test asks the cache for drawings through countingDecode and judges it by how far g_decodes
// moved: a hit leaves the counter alone, a miss adds one. The counters and the cache outlive a
// single test, so init() resets them all.
class TestDrawingCache : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void decodedOnceWhileTheFileIsUnchanged();
    void decodedAgainWhenTheFileChanges_data();
    void decodedAgainWhenTheFileChanges();
    void samePathInAnotherFolderIsAnotherDrawing();
    void failureIsNeverKept();
    void preparedTogetherOnSeveralThreads();
    void preparingAFailingDrawingLeavesTheFailureToTheDrawing();

private:
    std::optional<WorkDir> m_work;
};

void TestDrawingCache::init()
{
    // Entries left by an earlier test could answer a lookup without a decode and upset the counts.
    DrawingCache::clear();
    g_decodes = 0;
    g_threads.clear();
    // The tests use relative paths such as "cviceni/a.jpg", which resolve inside this folder while
    // it is the current one.
    m_work.emplace();
    QVERIFY(m_work->isValid());
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        m_work->addDrawing(QLatin1String(name), Qt::darkGreen);
}

void TestDrawingCache::cleanup()
{
    // The test object lives through all the tests, so the folder is ended here by hand.
    m_work.reset();
    DrawingCache::clear();
}

void TestDrawingCache::decodedOnceWhileTheFileIsUnchanged()
{
    const QImage first = DrawingCache::drawing(QStringLiteral("cviceni/a.jpg"), countingDecode);
    const QImage again = DrawingCache::drawing(QStringLiteral("cviceni/a.jpg"), countingDecode);
    QCOMPARE(g_decodes.load(), 1);
    QCOMPARE(again, first);
    // This read goes past countingDecode and the cache, so it gives an independent picture to
    // compare with.
    QCOMPARE(first, Jpeg::readFile(QStringLiteral("cviceni/a.jpg")));
}

void TestDrawingCache::decodedAgainWhenTheFileChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("new contents") << "contents";
    QTest::newRow("only the time") << "time";
}

void TestDrawingCache::decodedAgainWhenTheFileChanges()
{
    QFETCH(QString, change);
    const QString path = QStringLiteral("cviceni/a.jpg");
    // Fills the cache, which makes the count 1; the lookup after the change must bring it to 2.
    DrawingCache::drawing(path, countingDecode);
    if (change == QLatin1String("contents"))
        m_work->addDrawing(QStringLiteral("a.jpg"), WorkDir::quadrants(QSize(240, 450)));
    else
        touch(path, 5);
    const QImage now = DrawingCache::drawing(path, countingDecode);
    QCOMPARE(g_decodes.load(), 2);
    QCOMPARE(now, Jpeg::readFile(path));
}

// The working directory changes between saves (tests, another catalogue): a relative path
// names another file then.
void TestDrawingCache::samePathInAnotherFolderIsAnotherDrawing()
{
    const QString path = QStringLiteral("cviceni/a.jpg");
    DrawingCache::drawing(path, countingDecode);
    // While this second folder exists the same relative path leads to its red drawing, so a cache
    // keyed by the path as written would return the green one.
    WorkDir other;
    other.addDrawing(QStringLiteral("a.jpg"), Qt::darkRed);
    const QImage there = DrawingCache::drawing(path, countingDecode);
    QCOMPARE(g_decodes.load(), 2);
    // JPEG is lossy, so the colour is compared only roughly.
    QVERIFY(WorkDir::similar(there.pixelColor(10, 10), Qt::darkRed));
}

// A damaged drawing fails at every drawing, and once mended it is read.
void TestDrawingCache::failureIsNeverKept()
{
    const QString path = QStringLiteral("cviceni/a.jpg");
    m_work->addFile(path, QByteArray("not a JPEG at all"));
    for (int i = 0; i < 2; ++i)
        QVERIFY_THROWS_EXCEPTION(EJpegError, DrawingCache::drawing(path, countingDecode));
    // One decode for each failed attempt; a remembered failure would have left the count at 1.
    QCOMPARE(g_decodes.load(), 2);
    QVERIFY(!QFile::exists(QStringLiteral("cviceni/missing.jpg")));
    for (int i = 0; i < 2; ++i)
        QVERIFY_THROWS_EXCEPTION(
            EFOpenError,
            DrawingCache::drawing(QStringLiteral("cviceni/missing.jpg"), countingDecode));
    m_work->addDrawing(QStringLiteral("a.jpg"), Qt::darkGreen);
    QVERIFY(!DrawingCache::drawing(path, countingDecode).isNull());
}

void TestDrawingCache::preparedTogetherOnSeveralThreads()
{
    // Five paths but four files: a.jpg is listed twice and must be decoded once, hence the count
    // of 4 below.
    const QStringList paths = {QStringLiteral("cviceni/a.jpg"), QStringLiteral("cviceni/b.jpg"),
                               QStringLiteral("cviceni/c.jpg"), QStringLiteral("cviceni/d.jpg"),
                               QStringLiteral("cviceni/a.jpg")};
    DrawingCache::prepare(paths, countingDecode);
    QCOMPARE(g_decodes.load(), 4);
    // With a single hardware thread, or an unknown number reported as 0, nothing is expected about
    // the spreading of work.
    if (std::thread::hardware_concurrency() > 1)
        QVERIFY(g_threads.size() > 1);
    for (const QString &path : paths)
        DrawingCache::drawing(path, countingDecode);
    QCOMPARE(g_decodes.load(), 4);

    // Nothing left to decode: no threads, no decodes.
    g_threads.clear();
    DrawingCache::prepare(paths, countingDecode);
    QCOMPARE(g_decodes.load(), 4);
    QVERIFY(g_threads.empty());
}

void TestDrawingCache::preparingAFailingDrawingLeavesTheFailureToTheDrawing()
{
    // The length is given by hand: two marker bytes, a space and the seven letters make 10. The
    // data starts as a JPEG does, so the failure comes from what follows.
    m_work->addFile(QStringLiteral("cviceni/b.jpg"), QByteArray("\xFF\xD8 damaged", 10));
    const QStringList paths = {QStringLiteral("cviceni/a.jpg"), QStringLiteral("cviceni/b.jpg")};
    // Must return normally although b.jpg cannot be decoded; the exception is due only when that
    // drawing is asked for.
    DrawingCache::prepare(paths, countingDecode);
    DrawingCache::drawing(paths[0], countingDecode);
    QVERIFY_THROWS_EXCEPTION(EJpegError, DrawingCache::drawing(paths[1], countingDecode));
    // Two decodes in prepare(), one of them failed, and one more for b.jpg when it is asked for
    // again. The lookup of a.jpg is answered from the cache.
    QCOMPARE(g_decodes.load(), 3);
}

QTEST_MAIN(TestDrawingCache)
#include "tst_drawingcache.moc"
