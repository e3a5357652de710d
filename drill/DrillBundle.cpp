// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/DrillBundle.h"

#include "drill/DrillError.h"
#include "drill/DrillFile.h"
#include "platform/Catalogue.h"
#include "platform/Errors.h"
#include "platform/Jpeg.h"
#include "platform/TextFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>

namespace DrillBundle {

namespace {

// toJson() and write() put these spellings into the file, fromJson() and read() look for them, so
// a changed one is no longer found in files written before.
const QString KeyFormat = QStringLiteral("format");
const QString KeyVersion = QStringLiteral("verze");
const QString KeyDrills = QStringLiteral("cviceni");
const QString KeyName = QStringLiteral("nazev");
const QString KeyDrawing = QStringLiteral("nakres");
const QString KeyText = QStringLiteral("text");
const QString KeyDescription = QStringLiteral("kresba");

// Longer names are no catalogue's: a file system takes 255 bytes with the extension.
constexpr qsizetype MaxNameLength = 200;

// The names a system gives its devices, in any case and with any extension.
bool isDeviceName(const QString &name)
{
    static const QStringList devices = {QStringLiteral("con"),    QStringLiteral("prn"),
                                        QStringLiteral("aux"),    QStringLiteral("nul"),
                                        QStringLiteral("conin$"), QStringLiteral("conout$")};
    // Cut at the first dot, so "Con.a.b" is judged as "con".
    const QString stem = name.section(u'.', 0, 0).toLower();
    if (devices.contains(stem))
        return true;
    // The length is tested first, so stem[3] exists. "lpt1" is refused, "com0" and "com10" pass.
    return stem.size() == 4 && (stem.startsWith(u"com") || stem.startsWith(u"lpt")) &&
           stem[3] >= u'1' && stem[3] <= u'9';
}

} // namespace

QString checkName(const QString &name)
{
    if (name.isEmpty() || name.size() > MaxNameLength)
        return QStringLiteral("Název cvičení „%1“ je prázdný nebo příliš dlouhý (nejvýše %2 "
                              "znaků).")
            .arg(name.left(MaxNameLength))
            .arg(MaxNameLength);
    for (const QChar c : name) {
        // A slash or backslash would turn the name into a path. A surrogate is half of a character
        // above U+FFFF, so such characters are refused too. For "a/b" the message ends in U+002F,
        // the code padded to four digits.
        if (c.category() == QChar::Other_Control || c.isSurrogate() ||
            QStringView(u"/\\:*?\"<>|").contains(c))
            return QStringLiteral("Název cvičení „%1“ obsahuje znak, který v názvu souboru být "
                                  "nesmí (U+%2).")
                .arg(name, QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    }
    // Hidden names and those of editors' temporary files are never drills of a catalogue.
    if (name.startsWith(u'.') || name.startsWith(u'~') || name.endsWith(u'.') ||
        name.endsWith(u' ') || isDeviceName(name) ||
        name.compare(Catalogue::EmptyDrawingName, Qt::CaseInsensitive) == 0)
        return QStringLiteral("Název cvičení „%1“ nemůže být názvem souboru v katalogu.").arg(name);
    return {};
}

namespace {

QString drawingProblem(const BundledDrill &drill)
{
    // One pixel more than a drawing in each direction tells a larger picture from one that fits.
    const QSize probe = Catalogue::DrawingSize + QSize(1, 1);
    QImage image;
    try {
        image = Jpeg::decodeInFull(drill.drawing, probe);
    } catch (const EPlatformError &error) {
        return QStringLiteral("Nákres cvičení „%1“ je poškozený (%2).")
            .arg(drill.name, error.message());
    }
    if (image.size() != Catalogue::DrawingSize)
        return QStringLiteral("Nákres cvičení „%1“ nemá rozměr %2 × %3 bodů.")
            .arg(drill.name)
            .arg(Catalogue::DrawingSize.width())
            .arg(Catalogue::DrawingSize.height());
    return {};
}

QString textProblem(const BundledDrill &drill)
{
    const QStringList lines = TextFile::splitLines(TextFile::decode(drill.text));
    if (lines.isEmpty() || lines.first().trimmed().isEmpty())
        return QStringLiteral("Text cvičení „%1“ nemá na prvním řádku název cvičení.")
            .arg(drill.name);
    return {};
}

QString descriptionProblem(const BundledDrill &drill)
{
    // An empty array stands for no description, which is allowed; parse() would refuse it for want
    // of its required lines.
    if (drill.description.isEmpty())
        return {};
    // The parsed drill is thrown away: what counts is whether parse() throws. The name with its
    // extension serves to label the error.
    try {
        DrillFile::parse(drill.description, drill.name + QLatin1StringView(DrillFile::Extension),
                         drill.name);
    } catch (const DrillError &error) {
        return QStringLiteral("Popis nákresu cvičení „%1“ nelze přečíst (%2).")
            .arg(drill.name, QString::fromStdString(error.what()));
    }
    return {};
}

QString tooLarge(const QString &where, qsizetype limit)
{
    return QStringLiteral("Položka %1 je příliš velká (nejvýše %2 bajtů).").arg(where).arg(limit);
}

// A file's bytes from base64 text of at most limit bytes decoded, or the fault.
Result<QByteArray> bytesAt(const QJsonObject &object, const QString &key, const QString &where,
                           qsizetype limit, bool required)
{
    const QJsonValue value = object.value(key);
    const QString place = QStringLiteral("„%1“ %2").arg(key, where);
    // An absent key gives an empty array if the part is optional. A JSON null is not undefined, so
    // it goes on to be refused as no text.
    if (value.isUndefined() && !required)
        return QByteArray();
    if (!value.isString())
        return Result<QByteArray>::refused(
            QStringLiteral("Položka %1 chybí nebo není text.").arg(place));
    const QString text = value.toString();
    // Checked first, so that an oversized text is not decoded at all. Base64 writes 3 bytes, or
    // what is left of them at the end, as 4 characters: a limit of 131072 bytes allows 131074 / 3
    // * 4 = 43691 * 4 = 174764 characters.
    if (text.size() > (limit + 2) / 3 * 4)
        return Result<QByteArray>::refused(tooLarge(place, limit));
    // Without this flag characters foreign to base64 would be skipped, and a damaged text would
    // pass as other bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Result<QByteArray>::refused(
            QStringLiteral("Položka %1 není platný zápis base64.").arg(place));
    // Rounding up to whole groups lets slightly too much through above: 174764 characters can hold
    // 131073 bytes, one over a limit of 131072.
    if (decoded.decoded.size() > limit)
        return Result<QByteArray>::refused(tooLarge(place, limit));
    return *decoded;
}

Result<QList<BundledDrill>> refused(const QString &problem)
{
    return Result<QList<BundledDrill>>::refused(problem);
}

} // namespace

QString check(const BundledDrill &drill)
{
    // The name goes first because the messages of the other three checks quote it.
    QString problem = checkName(drill.name);
    for (auto part : {drawingProblem, textProblem, descriptionProblem}) {
        // Stops before the next check could overwrite a problem already found.
        if (!problem.isEmpty())
            break;
        problem = part(drill);
    }
    return problem;
}

QJsonObject toJson(const BundledDrill &drill)
{
    QJsonObject object{{KeyName, drill.name},
                       {KeyDrawing, QString::fromLatin1(drill.drawing.toBase64())},
                       {KeyText, QString::fromLatin1(drill.text.toBase64())}};
    // Leaving the key out matches bytesAt(), which reads a missing optional key as empty, so a
    // drill without a description comes back equal.
    if (!drill.description.isEmpty())
        object.insert(KeyDescription, QString::fromLatin1(drill.description.toBase64()));
    return object;
}

Result<BundledDrill> fromJson(const QJsonObject &object, const QString &where)
{
    BundledDrill drill;
    const QJsonValue name = object.value(KeyName);
    if (!name.isString())
        return Result<BundledDrill>::refused(
            QStringLiteral("Položka „%1“ %2 chybí nebo není text.").arg(KeyName, where));
    // One character over the limit is kept: a name of 1000 characters becomes 201, which
    // checkName() still refuses, while the messages stay short. Cut to 200, it would pass as
    // another name.
    drill.name = name.toString().left(MaxNameLength + 1);
    // The second element refers to a field of drill, so the assignment at the end of the loop
    // fills the drill directly.
    const std::tuple<const QString &, QByteArray &, qsizetype, bool> parts[] = {
        {KeyDrawing, drill.drawing, MaxDrawingSize, true},
        {KeyText, drill.text, MaxTextSize, true},
        {KeyDescription, drill.description, MaxDescriptionSize, false}};
    for (const auto &[key, bytes, limit, required] : parts) {
        Result<QByteArray> part = bytesAt(object, key, where, limit, required);
        if (!part.ok())
            return Result<BundledDrill>::refused(part.problem());
        bytes = std::move(part).value();
    }
    return drill;
}

// Nothing is checked here. read() refuses an empty list, more than MaxDrills drills and a drill
// that fails check(), so a caller must see to these beforehand.
QByteArray write(const QList<BundledDrill> &drills)
{
    QJsonArray array;
    for (const BundledDrill &drill : drills)
        array.append(toJson(drill));
    const QJsonObject file{{KeyFormat, FormatName}, {KeyVersion, Version}, {KeyDrills, array}};
    return QJsonDocument(file).toJson(QJsonDocument::Indented);
}

Result<QList<BundledDrill>> read(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileSize)
        return refused(QStringLiteral("Soubor je příliš velký: soubor cvičení má nejvýše %1 "
                                      "bajtů.")
                           .arg(MaxFileSize));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // The parser's offset counts from 0, the message from 1: offset 41 is reported as byte 42.
    if (parseError.error != QJsonParseError::NoError)
        return refused(QStringLiteral("Soubor je poškozený: není to platný zápis JSON (%1 na "
                                      "%2. bajtu).")
                           .arg(parseError.errorString())
                           .arg(parseError.offset + 1));
    const QJsonObject file = document.object();
    if (!document.isObject() || file.value(KeyFormat) != FormatName)
        return refused(QStringLiteral("Soubor není soubor cvičení programu Kalimor (nemá "
                                      "označení formátu „%1“).")
                           .arg(FormatName));
    const QJsonValue version = file.value(KeyVersion);
    if (!version.isDouble() || version.toDouble() < 1)
        return refused(QStringLiteral("Neznámá verze formátu souboru cvičení."));
    // Compared as a double, so 1.5 counts as newer than 1.
    if (version.toDouble() > Version)
        return refused(QStringLiteral("Soubor je uložen novější verzí programu Kalimor (formát "
                                      "verze %1); tato verze otevře jen soubory formátu verze "
                                      "%2.")
                           .arg(version.toDouble())
                           .arg(Version));
    const QJsonValue list = file.value(KeyDrills);
    if (!list.isArray() || list.toArray().isEmpty())
        return refused(QStringLiteral("Soubor neobsahuje žádné cvičení."));
    const QJsonArray array = list.toArray();
    if (array.size() > MaxDrills)
        return refused(QStringLiteral("Soubor obsahuje příliš mnoho cvičení (%1, nejvýše %2).")
                           .arg(array.size())
                           .arg(MaxDrills));
    QList<BundledDrill> drills;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QStringLiteral("cvičení č. %1").arg(i + 1);
        if (!array[i].isObject())
            return refused(QStringLiteral("Položka %1 není objekt.").arg(where));
        // Two stages: fromJson() covers form and sizes, then check() the contents. The drill is
        // moved into the list only after check() has read it.
        Result<BundledDrill> drill = fromJson(array[i].toObject(), where);
        if (!drill.ok())
            return refused(drill.problem());
        const QString problem = check(drill.value());
        // Returning here drops the drills gathered so far. Names are not compared with each other,
        // so one may come twice in the list.
        if (!problem.isEmpty())
            return refused(problem);
        drills.append(std::move(drill).value());
    }
    return drills;
}

} // namespace DrillBundle
