/*
 * Reads and writes the machine's JSON description. machineFromJson parses the text and checks the
 * top-level keys against a known list and a required list. Each value is then read through small
 * typed readers that throw RibError naming the offending key. Values start from HotWireMachine's
 * defaults, so an absent optional key keeps its default. Axes are read before limits because the
 * limits object's keys must be exactly the axis letters. machineToJson writes the same keys back.
 */
#include "MachineJson.h"

#include "RibError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Foam {

namespace {

using Ribs::RibError;

// Every refusal carries the same prefix; marking it noreturn lets the readers below use it without
// returning a value afterwards.
[[noreturn]] void refuse(const QString& field, const QString& message)
{
    throw RibError(field, QStringLiteral("Description de la machine : ") + message);
}

QString quoted(const QString& key)
{
    return QStringLiteral("« %1 »").arg(key);
}

// field is the key reported with the error, and where is the phrase naming the value in the
// message, such as one bound of one axis's travel.
double numberOf(const QJsonValue& value, const QString& field, const QString& where)
{
    if (!value.isDouble())
        refuse(field, QStringLiteral("%1 doit être un nombre").arg(where));
    return value.toDouble();
}

QJsonObject objectOf(const QJsonValue& value, const QString& field)
{
    if (!value.isObject())
        refuse(field, QStringLiteral("%1 doit être un objet { … }").arg(quoted(field)));
    return value.toObject();
}

QString textOf(const QJsonValue& value, const QString& field)
{
    if (!value.isString())
        refuse(field, QStringLiteral("%1 doit être un texte entre guillemets").arg(quoted(field)));
    return value.toString();
}

// An empty field means the top level, where each unknown or missing key is reported under its own
// name. In a nested object the object's key is reported instead, and the message adds "dans «
// limits »".
void checkKeys(const QJsonObject& object, const QStringList& known, const QStringList& required,
               const QString& field)
{
    const QString within = field.isEmpty() ? QString() : QStringLiteral(" dans %1").arg(quoted(field));
    // Unknown keys are checked before missing ones, so an object with both faults reports the
    // unknown key.
    for (const QString& key : object.keys()) {
        if (!known.contains(key))
            refuse(field.isEmpty() ? key : field, QStringLiteral("clé %1%2 inconnue").arg(quoted(key), within));
    }
    for (const QString& key : required) {
        if (!object.contains(key))
            refuse(field.isEmpty() ? key : field, QStringLiteral("clé %1%2 manquante").arg(quoted(key), within));
    }
}

// One of two words, as the file spells them: true for the first.
bool wordOf(const QJsonValue& value, const QString& field, const QString& first, const QString& second)
{
    const QString text = textOf(value, field);
    if (text != first && text != second)
        refuse(field, QStringLiteral("%1 doit valoir %2 ou %3").arg(quoted(field), quoted(first), quoted(second)));
    return text == first;
}

// Key names shared by the reader and the writer, so both spell them the same way.
const QString Axes = QStringLiteral("axes");
const QString Limits = QStringLiteral("limits");
const QString Block = QStringLiteral("block");
const QString Order = QStringLiteral("order");
const QString FirstSurface = QStringLiteral("firstSurface");

} // namespace

HotWireMachine machineFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // A syntax error and a root that is not an object (an array, say) get the same message, with
    // no field.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw RibError(QString(), QStringLiteral("Description de la machine : le fichier n'est pas un objet JSON "
                                                 "{ … } lisible"));
    const QJsonObject root = document.object();
    const QStringList numbers{"towerDistance", "rootFace", "feed", "kerfRoot", "kerfTip", "leadIn"};
    // The required keys are towerDistance, rootFace, limits, feed and block; axes, order,
    // firstSurface, mirror, kerfRoot, kerfTip and leadIn may be left out.
    checkKeys(root, numbers + QStringList{Axes, Limits, Block, Order, FirstSurface, "mirror"},
              {"towerDistance", "rootFace", Limits, "feed", Block}, QString());

    HotWireMachine m;
    // An absent key leaves the default in place: without "leadIn" the lead-in stays 10.
    const auto number = [&](const QString& key, double& into) {
        if (root.contains(key))
            into = numberOf(root[key], key, quoted(key));
    };
    number("towerDistance", m.towerDistance);
    number("rootFace", m.rootFace);
    number("feed", m.feed);
    number("kerfRoot", m.kerfRoot);
    number("kerfTip", m.kerfTip);
    number("leadIn", m.leadIn);
    if (root.contains(Axes)) {
        // Upper-cased, so "xyuv" is accepted as "XYUV"; only the length is checked.
        m.axes = textOf(root[Axes], Axes).toUpper();
        if (m.axes.size() != 4)
            refuse(Axes, QStringLiteral("%1 doit donner quatre lettres, « XYUV » par exemple").arg(quoted(Axes)));
    }

    // The required-key check has already passed, so the key is present; only its type is tested
    // here.
    const QJsonObject limits = objectOf(root[Limits], Limits);
    // The axis letters are both the known and the required keys, so limits must give each letter
    // and nothing else.
    checkKeys(limits, {m.axes.begin(), m.axes.end()}, {m.axes.begin(), m.axes.end()}, Limits);
    // The defaults are cleared, then travels are appended in the order of axes, so limits[i]
    // matches axes[i] whatever order the file lists them in.
    m.limits.clear();
    for (const QChar axis : m.axes) {
        const QJsonValue value = limits[QString(axis)];
        const QString where = QStringLiteral("la course de l'axe %1").arg(axis);
        // Each travel must be a two-element array; the two numbers become low and high without
        // being compared here.
        if (!value.isArray() || value.toArray().size() != 2)
            refuse(Limits, QStringLiteral("%1 doit être une liste [min, max]").arg(where));
        m.limits.append({numberOf(value.toArray()[0], Limits, where), numberOf(value.toArray()[1], Limits, where)});
    }

    const QJsonObject block = objectOf(root[Block], Block);
    // Only front and bottom are required; margin, length and height keep their defaults of 5, 0
    // and 0.
    checkKeys(block, {"front", "bottom", "margin", "length", "height"}, {"front", "bottom"}, Block);
    const auto blockNumber = [&](const QString& key, double& into) {
        if (block.contains(key))
            into = numberOf(block[key], Block, QStringLiteral("%1 dans %2").arg(quoted(key), quoted(Block)));
    };
    blockNumber("front", m.blockFront);
    blockNumber("bottom", m.blockBottom);
    blockNumber("margin", m.blockMargin);
    blockNumber("length", m.blockLength);
    blockNumber("height", m.blockHeight);

    if (root.contains(Order)) {
        // "te-first" gives TrailingEdge and "le-first" gives LeadingEdge; any other word is
        // refused.
        m.entry = wordOf(root[Order], Order, "te-first", "le-first") ? EntryEdge::TrailingEdge
                                                                      : EntryEdge::LeadingEdge;
    }
    if (root.contains(FirstSurface))
        m.upperFirst = wordOf(root[FirstSurface], FirstSurface, "upper", "lower");
    if (root.contains("mirror")) {
        // It must be a JSON boolean, so the string "true" is refused.
        if (!root["mirror"].isBool())
            refuse("mirror", QStringLiteral("%1 doit valoir true ou false").arg(quoted("mirror")));
        m.mirror = root["mirror"].toBool();
    }
    return m;
}

QByteArray machineToJson(const HotWireMachine& m)
{
    QJsonObject limits;
    // One pair per axis letter, stopping at the shorter of axes and limits.
    for (int i = 0; i < m.axes.size() && i < m.limits.size(); ++i)
        limits[QString(m.axes[i])] = QJsonArray{m.limits[i].low, m.limits[i].high};
    QJsonObject block{{"front", m.blockFront}, {"bottom", m.blockBottom}};
    // The margin is compared with a default-constructed machine's (5) and written only when
    // changed; length and height are written only when non-zero, since 0 means they are computed
    // from the cores.
    if (m.blockMargin != HotWireMachine{}.blockMargin)
        block["margin"] = m.blockMargin;
    if (m.blockLength != 0)
        block["length"] = m.blockLength;
    if (m.blockHeight != 0)
        block["height"] = m.blockHeight;
    const QJsonObject root{{"towerDistance", m.towerDistance},
                           {"rootFace", m.rootFace},
                           {Axes, m.axes},
                           {Limits, limits},
                           {"feed", m.feed},
                           {"kerfRoot", m.kerfRoot},
                           {"kerfTip", m.kerfTip},
                           {"leadIn", m.leadIn},
                           {Block, block},
                           {Order, m.entry == EntryEdge::TrailingEdge ? "te-first" : "le-first"},
                           {FirstSurface, m.upperFirst ? "upper" : "lower"},
                           {"mirror", m.mirror}};
    // QJsonObject keeps its keys sorted, so the file lists them alphabetically rather than in the
    // order given above.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace Foam
