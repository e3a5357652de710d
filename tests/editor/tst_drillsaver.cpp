// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DrillSaver.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Replacing the file of the given number (0 the drawing, 1 the text, 2 the description) fails,
// as on a disk that fills up just then.
class FailingSaver : public DrillSaver {
public:
    FailingSaver(const QString &folder, int failing)
        : DrillSaver(folder)
        , m_failing(failing)
    {
    }

protected:
    bool commit(QSaveFile &file) const override
    {
        if (m_calls++ == m_failing) {
            file.cancelWriting();
            file.commit();
            return false;
        }
        return DrillSaver::commit(file);
    }

private:
    int m_failing;
    mutable int m_calls = 0;
};

Drill drill(const QString &name)
{
    Drill drill = Drill::blank();
    drill.fileName = QStringLiteral("moje");
    drill.text = {name, QStringLiteral("Odstavec.")};
    return drill;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

} // namespace

class TestDrillSaver : public QObject {
    Q_OBJECT

private slots:
    void failedReplacementPutsBackWhatWasThere_data();
    void failedReplacementPutsBackWhatWasThere();
};

void TestDrillSaver::failedReplacementPutsBackWhatWasThere_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<bool>("existed");
    for (int failing = 0; failing < 3; ++failing) {
        QTest::addRow("file %d fails, replacing", failing) << failing << true;
        QTest::addRow("file %d fails, new", failing) << failing << false;
    }
}

void TestDrillSaver::failedReplacementPutsBackWhatWasThere()
{
    QFETCH(int, failing);
    QFETCH(bool, existed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (existed)
        QCOMPARE(DrillSaver(folder.path()).save(drill(QStringLiteral("První"))), QString());
    const QStringList files = DrillSaver::files(QStringLiteral("moje"));
    QList<QByteArray> before;
    for (const QString &file : files)
        before.append(contents(folder.filePath(file)));

    const QString message =
        FailingSaver(folder.path(), failing).save(drill(QStringLiteral("Druhé")));
    QVERIFY(message.contains(files[failing]));
    for (qsizetype i = 0; i < files.size(); ++i)
        QCOMPARE(contents(folder.filePath(files[i])), before[i]);
    for (const QString &sub :
         {QStringLiteral("cviceni"), QStringLiteral("text"), QStringLiteral("kresby")})
        QCOMPARE(QDir(folder.filePath(sub)).entryList(QDir::Files).size(), existed ? 1 : 0);
}

QTEST_GUILESS_MAIN(TestDrillSaver)
#include "tst_drillsaver.moc"
