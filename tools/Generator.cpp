// SPDX-License-Identifier: GPL-3.0-or-later
#include "Generator.h"

#include "Icon.h"
#include "IntroPicture.h"

#include "drill/DrillFile.h"
#include "drill/DrillPicture.h"
#include "platform/Catalogue.h"
#include "platform/Icons.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QPainter>
#include <QSaveFile>
#include <QSet>

#include <iterator>
#include <stdexcept>

namespace {

// Each failed check here ends in this throw. Generator has no handler of its own, so the run stops
// at once, files already written stay, and main prints the message and returns 1.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

void makeFolder(const QString &path)
{
    // mkpath also makes missing parent folders and succeeds if the folder already exists, so
    // repeated runs pass.
    if (!QDir().mkpath(path))
        fail(QStringLiteral("%1: cannot create the folder").arg(path));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves the previous file whole. The conditions stop at the first failure, whose
    // errorString() is reported.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

void writePng(const QString &path, const QImage &image)
{
    if (!image.save(path, "PNG"))
        fail(QStringLiteral("%1: cannot write the picture").arg(path));
}

// Files of the generated kind in a folder that the current run did not make.
void removeStale(const QString &folder, const QString &suffix, const QSet<QString> &kept)
{
    // kept holds bare file names with their extension, compared exactly, while suffix comes
    // without its dot.
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("*.") + suffix}, QDir::Files)) {
        if (!kept.contains(name) && !QFile::remove(dir.filePath(name)))
            fail(QStringLiteral("%1: cannot remove the old file").arg(dir.filePath(name)));
    }
}

QImage contactSheet(const QList<QImage> &pictures)
{
    constexpr int columns = 7;
    constexpr int gap = 8;
    const QSize cell = DrillPicture::Size;
    // Rounds up, so a partly filled last row gets its space: 15 pictures give (15 + 6) / 7 = 3
    // rows. With cells of 240 x 450 the sheet is then 7 * 248 + 8 = 1744 wide and 3 * 458 + 8 =
    // 1382 high.
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(columns * (cell.width() + gap) + gap, rows * (cell.height() + gap) + gap,
                 QImage::Format_RGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const int column = int(i % columns);
        const int row = int(i / columns);
        // Pictures run left to right, then down: index 8 is column 1, row 1, at (8 + 248, 8 + 458)
        // = (256, 466). They are drawn unscaled.
        painter.drawImage(
            QPoint(gap + column * (cell.width() + gap), gap + row * (cell.height() + gap)),
            pictures[i]);
    }
    return sheet;
}

} // namespace

Generator::Generator(const QString &sourceRoot, const QString &outputRoot)
    : m_sourceRoot(sourceRoot)
    , m_outputRoot(outputRoot)
{
}

// The order here is the line order of druzstva.txt, from which the wizard fills its team box.
QStringList Generator::squads()
{
    return {
        QStringLiteral("přípravka"),   QStringLiteral("elévové"),
        QStringLiteral("mladší žáci"), QStringLiteral("mladší žákyně"),
        QStringLiteral("starší žáci"), QStringLiteral("starší žákyně"),
        QStringLiteral("dorostenci"),  QStringLiteral("dorostenky"),
        QStringLiteral("junioři"),     QStringLiteral("juniorky"),
        QStringLiteral("muži"),        QStringLiteral("ženy"),
        QStringLiteral("veteráni"),
    };
}

QStringList Generator::periods()
{
    return {
        QStringLiteral("přípravné období"), QStringLiteral("předsezónní období"),
        QStringLiteral("hlavní období"),    QStringLiteral("hlavní období – play-off"),
        QStringLiteral("přechodné období"),
    };
}

QList<int> Generator::iconSizes()
{
    return QList<int>(std::begin(IconSizes), std::end(IconSizes));
}

QByteArray Generator::encodeLines(const QStringList &lines)
{
    // Checked before encoding because a line break inside an entry would split it into two lines
    // of the file. Tabs are control characters too and are refused.
    for (const QString &line : lines) {
        for (const QChar c : line) {
            if (c.category() == QChar::Other_Control)
                fail(QStringLiteral("\"%1\" has a control character").arg(line));
        }
    }
    // The encoder gives no result for the list as a whole, so the message quotes the first line to
    // identify the text; the character may be in a later one. value(0) yields an empty string for
    // an empty list.
    const std::optional<QByteArray> bytes = TextFile::encodeWindows1250(lines);
    if (!bytes)
        fail(QStringLiteral("\"%1\" has a character that Windows-1250 lacks").arg(lines.value(0)));
    return *bytes;
}

QList<Drill> Generator::readDrills() const
{
    // Sorted by name, so the order of the drills, and with it the contact sheet, does not follow
    // the file system's.
    const QDir folder(m_sourceRoot + QStringLiteral("/data/") + Catalogue::DescriptionsFolder);
    const QStringList names =
        folder.entryList({QStringLiteral("*.drill")}, QDir::Files, QDir::Name);
    // Going on with no drills would make writeCatalogue remove every old drawing but the blank
    // one, and every text.
    if (names.isEmpty())
        fail(QStringLiteral("%1: no drill descriptions").arg(folder.path()));
    QList<Drill> drills;
    for (const QString &name : names) {
        drills.append(DrillFile::read(folder.filePath(name)));
        const QString &fileName = drills.last().fileName;
        // A drill with the blank drawing's name would overwrite that picture. Lower case keeps
        // names from differing only in case, which would clash on a case-insensitive file system.
        if (fileName == Catalogue::EmptyDrawingName || fileName != fileName.toLower())
            fail(QStringLiteral("%1: the name must be lower case and not \"%2\"")
                     .arg(name, Catalogue::EmptyDrawingName));
    }
    return drills;
}

void Generator::run() const
{
    // All descriptions are read before the first write, so a bad one leaves the output untouched.
    // writeCatalogue must come before writeLists, as it creates the data folder.
    const QList<Drill> drills = readDrills();
    writeCatalogue(drills);
    writeLists();
    writeResources();
}

void Generator::writeCatalogue(const QList<Drill> &drills) const
{
    const QString data = m_outputRoot + QStringLiteral("/data/");
    const QString pictures = data + Catalogue::DrawingsFolder + u'/';
    const QString texts = data + Catalogue::TextsFolder + u'/';
    makeFolder(pictures);
    makeFolder(texts);

    // The blank drawing belongs to no drill, so its name is put in here to keep removeStale from
    // deleting it.
    QSet<QString> pictureNames{Catalogue::EmptyDrawingName + QStringLiteral(".jpg")};
    QSet<QString> textNames;
    writeFile(pictures + Catalogue::EmptyDrawingName + QStringLiteral(".jpg"),
              Jpeg::encode(DrillPicture::renderEmpty()));
    for (const Drill &drill : drills) {
        const QString picture = drill.fileName + QStringLiteral(".jpg");
        const QString text = drill.fileName + QStringLiteral(".txt");
        writeFile(pictures + picture, Jpeg::encode(DrillPicture::render(drill)));
        writeFile(texts + text, encodeLines(catalogueText(drill)));
        pictureNames.insert(picture);
        textNames.insert(text);
    }
    // Old files go only after every drill is written; a failure in the loop removes nothing.
    removeStale(pictures, QStringLiteral("jpg"), pictureNames);
    removeStale(texts, QStringLiteral("txt"), textNames);
}

void Generator::writeLists() const
{
    // Does not create the folder itself.
    const QString data = m_outputRoot + QStringLiteral("/data/");
    writeFile(data + QStringLiteral("druzstva.txt"), encodeLines(squads()));
    writeFile(data + QStringLiteral("obdobi.txt"), encodeLines(periods()));
}

void Generator::writeResources() const
{
    const QString resources = m_outputRoot + QStringLiteral("/resources/");
    makeFolder(resources);
    writeFile(resources + QStringLiteral("uvod.jpg"),
              IntroPicture::encode(IntroPicture::render()));
    for (const int size : iconSizes()) {
        writePng(resources + iconFileName(size), Icon::render(size));
        // The second argument gives the editor's icons names of their own beside the program's.
        writePng(resources + iconFileName(size, u"kalimor-editor"), Icon::renderEditor(size));
    }
}

void Generator::writePreviews(const QString &folder) const
{
    makeFolder(folder);
    const QString dir = folder + u'/';
    // pictures and names run in parallel: index 0 is the blank drawing, and the drills follow in
    // the order read.
    QList<QImage> pictures{DrillPicture::renderEmpty()};
    QStringList names{Catalogue::EmptyDrawingName};
    for (const Drill &drill : readDrills()) {
        pictures.append(DrillPicture::render(drill));
        names.append(drill.fileName);
    }
    // The plan size keeps the proportions to within a pixel: 240 x 450 times 0.825 is 198 x
    // 371.25.
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        writePng(dir + names[i] + QStringLiteral(".png"), pictures[i]);
        // The plan copies the drawing into its cell without smoothing.
        writePng(dir + names[i] + QStringLiteral("-plan.png"),
                 pictures[i].scaled(198, 371, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    writePng(dir + QStringLiteral("prehled.png"), contactSheet(pictures));
    writePng(dir + QStringLiteral("uvod.png"), IntroPicture::render());
    for (const int size : iconSizes()) {
        writePng(dir + QStringLiteral("ikona-%1.png").arg(size), Icon::render(size));
        writePng(dir + QStringLiteral("ikona-editoru-%1.png").arg(size), Icon::renderEditor(size));
    }
}
