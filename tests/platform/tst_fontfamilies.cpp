// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontFamilies.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>
#include <QWidget>

namespace {

const QString Missing = QStringLiteral("Kalimor Chybí");
const QString MissingToo = QStringLiteral("Kalimor Chybí Také");
const QString Nowhere = QStringLiteral("Kalimor Nikde");
const QString Chained = QStringLiteral("Kalimor Přes Dva");

QString installedFamily()
{
    const QStringList families = QFontDatabase::families();
    return families.contains(QStringLiteral("Liberation Sans")) ? QStringLiteral("Liberation Sans")
                                                                : families.value(0);
}

QString anotherInstalledFamily()
{
    for (const QString &family : QFontDatabase::families()) {
        if (family != installedFamily())
            return family;
    }
    return {};
}

bool isInstalled(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

} // namespace

class TestFontFamilies : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installed_data();
    void installed();
    void formFontsNameTheInstalledFamily();
    void fontsWithoutAnInstalledStandInAreLeftAlone();
};

void TestFontFamilies::initTestCase()
{
    if (installedFamily().isEmpty())
        QSKIP("no font is installed");
    QVERIFY(!isInstalled(Missing) && !isInstalled(MissingToo) && !isInstalled(Nowhere));
    QFont::insertSubstitutions(Missing, {MissingToo, installedFamily()});
    QFont::insertSubstitution(Chained, Missing);
}

void TestFontFamilies::installed_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    QTest::newRow("installed") << installedFamily() << installedFamily();
    QTest::newRow("missing, its second stand-in installed") << Missing << installedFamily();
    // Qt takes a family's own stand-ins only, and so does the window.
    QTest::newRow("missing, only a stand-in's stand-in installed") << Chained << Chained;
    QTest::newRow("missing, no stand-in") << Nowhere << Nowhere;
}

void TestFontFamilies::installed()
{
    QFETCH(QString, family);
    QFETCH(QString, expected);
    QCOMPARE(FontFamilies::installed(family), expected);
}

// A form names a missing family on the window, a heading names it in a font of its own, a box
// only makes its font bold, and a label inherits: each ends up naming an installed family and
// showing the face it showed before, in its own size and weight.
void TestFontFamilies::formFontsNameTheInstalledFamily()
{
    QWidget form;
    QFont formFont(Missing);
    formFont.setPixelSize(11);
    form.setFont(formFont);
    auto *heading = new QWidget(&form);
    QFont headingFont(Missing);
    headingFont.setPixelSize(23);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    auto *box = new QWidget(&form);
    QFont bold;
    bold.setBold(true);
    box->setFont(bold);
    auto *label = new QWidget(box);
    const QString formFace = QFontInfo(form.font()).family();
    const QString headingFace = QFontInfo(heading->font()).family();

    FontFamilies::useInstalled(&form);

    for (const QWidget *widget : {&form, heading, box, label})
        QCOMPARE(widget->font().family(), installedFamily());
    QCOMPARE(QFontInfo(form.font()).family(), formFace);
    QCOMPARE(QFontInfo(heading->font()).family(), headingFace);
    QCOMPARE(form.font().pixelSize(), 11);
    QVERIFY(!form.font().bold());
    QCOMPARE(heading->font().pixelSize(), 23);
    QVERIFY(heading->font().bold());
    QVERIFY(box->font().bold());
    QCOMPARE(box->font().pixelSize(), 11);
    QVERIFY(label->font().bold());
    // The box and the label still take their family from the form; the heading keeps its own.
    const QString other = anotherInstalledFamily();
    if (other.isEmpty())
        return;
    QFont changed = form.font();
    changed.setFamily(other);
    form.setFont(changed);
    QCOMPARE(box->font().family(), other);
    QCOMPARE(label->font().family(), other);
    QCOMPARE(heading->font().family(), installedFamily());
}

void TestFontFamilies::fontsWithoutAnInstalledStandInAreLeftAlone()
{
    QWidget form;
    QFont font(Nowhere);
    form.setFont(font);
    auto *heading = new QWidget(&form);
    heading->setFont(QFont(installedFamily()));
    FontFamilies::useInstalled(&form);
    QCOMPARE(form.font().family(), Nowhere);
    QCOMPARE(heading->font().family(), installedFamily());
}

QTEST_MAIN(TestFontFamilies)
#include "tst_fontfamilies.moc"
