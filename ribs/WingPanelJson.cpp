/*
 * Reads and writes a wing panel description as JSON, checking only the file's form: every key must
 * be known, the required keys present, and every value of the expected JSON type. Each failure is
 * thrown as a RibError naming the key, or the enclosing key for a nested object, with a French
 * message saying where the fault lies. wingPanelFromJson parses the text, checks the top-level
 * keys, then fills a default WingPanel key by key through the typed readers, each nested object
 * (stock, jig tabs, holes, notch) having its own reader built on checkKeys. wingPanelToJson goes
 * the other way and leaves out the optional parts that hold their defaults.
 */
#include "WingPanelJson.h"

#include "RibError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace Ribs {

namespace {

// Every refusal in this file goes through here; being noreturn lets the typed readers and wordOf
// end on a refusal without a return statement.
[[noreturn]] void refuse(const QString& field, const QString& message)
{
    throw RibError(field, message);
}

// Readers of one value; `where` names it for the user ("« span »", "« width » de l'encoche 2").
double numberOf(const QJsonValue& value, const QString& field, const QString& where)
{
    // Only a JSON number passes, so a quoted "120" is refused rather than converted.
    if (!value.isDouble())
        refuse(field, QString("Description du panneau : %1 doit être un nombre").arg(where));
    return value.toDouble();
}

// Accepts JSON true or false only; a 0 or 1 is refused.
bool booleanOf(const QJsonValue& value, const QString& field, const QString& where)
{
    if (!value.isBool())
        refuse(field, QString("Description du panneau : %1 doit valoir true ou false").arg(where));
    return value.toBool();
}

// A number or null in place of text is refused, not converted to text.
QString textOf(const QJsonValue& value, const QString& field, const QString& where)
{
    if (!value.isString())
        refuse(field, QString("Description du panneau : %1 doit être un texte entre guillemets").arg(where));
    return value.toString();
}

// The object is returned by value, so callers index a copy and never add keys to the document.
QJsonObject objectOf(const QJsonValue& value, const QString& field, const QString& where)
{
    if (!value.isObject())
        refuse(field, QString("Description du panneau : %1 doit être un objet { … }").arg(where));
    return value.toObject();
}

// Refused for anything but a JSON array, even a single number standing for a list of one.
QJsonArray arrayOf(const QJsonValue& value, const QString& field, const QString& where)
{
    if (!value.isArray())
        refuse(field, QString("Description du panneau : %1 doit être une liste [ … ]").arg(where));
    return value.toArray();
}

// Wraps a key in French guillemets, as the messages name keys: "span" becomes « span ».
QString quoted(const QString& key)
{
    return QString("« %1 »").arg(key);
}

// Refuses keys outside `known`, and reports those in `required` that are missing.
void checkKeys(const QJsonObject& object, const QStringList& known, const QStringList& required,
               const QString& field, const QString& within)
{
    // Unknown keys are checked before missing ones, so an object with both faults reports the
    // unknown key. An empty field means the top level, where the key itself is named as the field.
    for (const QString& key : object.keys()) {
        if (!known.contains(key)) {
            refuse(field.isEmpty() ? key : field,
                   QString("Description du panneau : clé %1%2 inconnue").arg(quoted(key), within));
        }
    }
    // Only presence is checked here; the value's type is left to the reader that reads it.
    for (const QString& key : required) {
        if (!object.contains(key)) {
            refuse(field.isEmpty() ? key : field,
                   QString("Description du panneau : clé %1%2 manquante").arg(quoted(key), within));
        }
    }
}

// One of a few words, as the file spells them.
template <typename Value>
Value wordOf(const QJsonValue& value, const QString& field, const QString& where,
             const QList<std::pair<QString, Value>>& words)
{
    // The comparison is exact and case-sensitive: "Triangle" is refused where "triangle" is known.
    const QString text = textOf(value, field, where);
    QStringList spelled;
    for (const auto& [word, meaning] : words) {
        if (text == word)
            return meaning;
        // Each word tried is collected, so the refusal lists them all: « rectangle » ou « triangle
        // ».
        spelled.append(quoted(word));
    }
    refuse(field, QString("Description du panneau : %1 doit valoir %2").arg(where, spelled.join(" ou ")));
}

// Each word is matched by wordOf when reading and by wordFor when writing, so adding a shape needs
// only a new pair here.
const QList<std::pair<QString, StockShape>> StockShapes{{"rectangle", StockShape::Rectangle},
                                                        {"triangle", StockShape::Triangle}};
const QList<std::pair<QString, HoleShape>> HoleShapes{{"round", HoleShape::Round},
                                                      {"rounded-slot", HoleShape::RoundedSlot}};

// The reverse lookup of wordOf, from a value to the word the file spells it with.
template <typename Value> QString wordFor(Value value, const QList<std::pair<QString, Value>>& words)
{
    for (const auto& [word, meaning] : words) {
        if (meaning == value)
            return word;
    }
    // A value with no word falls back to the first word of the list.
    return words.first().first;
}

// Stock cut-outs share this reader; field is the key holding them, so messages name the leading-
// or trailing-edge stock.
StockCutout stockOf(const QJsonValue& value, const QString& field)
{
    const QJsonObject object = objectOf(value, field, quoted(field));
    const QString within = QString(" dans %1").arg(quoted(field));
    checkKeys(object, {"width", "height", "shape"}, {"width", "height"}, field, within);
    // Shape keeps its Rectangle default unless the file names one.
    StockCutout stock{numberOf(object["width"], field, quoted("width") + within),
                      numberOf(object["height"], field, quoted("height") + within)};
    if (object.contains("shape"))
        stock.shape = wordOf(object["shape"], field, quoted("shape") + within, StockShapes);
    return stock;
}

// Width and board are required, positions optional.
JigTabs jigTabsOf(const QJsonValue& value)
{
    const QString field = "jigTabs";
    const QJsonObject object = objectOf(value, field, quoted(field));
    const QString within = QString(" dans %1").arg(quoted(field));
    checkKeys(object, {"positions", "width", "board"}, {"width", "board"}, field, within);
    JigTabs tabs;
    tabs.width = numberOf(object["width"], field, quoted("width") + within);
    tabs.board = numberOf(object["board"], field, quoted("board") + within);
    // Given positions replace the default pair as a whole; an empty list leaves the panel with no
    // feet positions at all.
    if (object.contains("positions")) {
        const QJsonArray positions = arrayOf(object["positions"], field, quoted("positions") + within);
        tabs.positions.clear();
        // Positions are counted from 1 in the message, matching how a user counts them in the
        // file.
        for (int i = 0; i < positions.size(); ++i)
            tabs.positions.append(
                numberOf(positions[i], field, QString("la position %1%2").arg(i + 1).arg(within)));
    }
    return tabs;
}

// Count is required; margin keeps its default of 3 and shape Round unless given.
LighteningHoles holesOf(const QJsonValue& value)
{
    const QString field = "lighteningHoles";
    const QJsonObject object = objectOf(value, field, quoted(field));
    const QString within = QString(" dans %1").arg(quoted(field));
    checkKeys(object, {"count", "margin", "shape"}, {"count"}, field, within);
    LighteningHoles holes;
    const double count = numberOf(object["count"], field, quoted("count") + within);
    // A count must be whole and within ±1e9 before the int conversion, so 2.5 or 3e10 is refused
    // instead of cut or overflowing.
    if (count != std::floor(count) || std::abs(count) > 1e9)
        refuse(
            field,
            QString("Description du panneau : %1 doit être un nombre entier").arg(quoted("count") + within));
    holes.count = int(count);
    if (object.contains("margin"))
        holes.margin = numberOf(object["margin"], field, quoted("margin") + within);
    if (object.contains("shape"))
        holes.shape = wordOf(object["shape"], field, quoted("shape") + within, HoleShapes);
    return holes;
}

// index is 0-based in the list and shown as index + 1, so the first notch is « l'encoche 1 ».
// Every notch error names "notches" as the field.
SparNotch notchOf(const QJsonValue& value, int index)
{
    const QString within = QString(" de l'encoche %1").arg(index + 1);
    const QJsonObject object = objectOf(value, "notches", QString("l'encoche %1").arg(index + 1));
    checkKeys(object, {"position", "width", "depth", "top", "bottom"}, {"position", "width", "depth"},
              "notches", within);
    SparNotch notch;
    notch.position = numberOf(object["position"], "notches", quoted("position") + within);
    notch.width = numberOf(object["width"], "notches", quoted("width") + within);
    notch.depth = numberOf(object["depth"], "notches", quoted("depth") + within);
    // A notch given neither top nor bottom keeps both false; whether that is allowed is left to
    // the rib builder.
    if (object.contains("top"))
        notch.top = booleanOf(object["top"], "notches", quoted("top") + within);
    if (object.contains("bottom"))
        notch.bottom = booleanOf(object["bottom"], "notches", quoted("bottom") + within);
    return notch;
}

// Only width and height are always written; shape appears only for a non-rectangle.
QJsonObject stockJson(const StockCutout& stock)
{
    QJsonObject object{{"width", stock.width}, {"height", stock.height}};
    // A rectangle is what a panel written before shapes existed means.
    if (stock.shape != StockShape::Rectangle)
        object["shape"] = wordFor(stock.shape, StockShapes);
    return object;
}

} // namespace

// Fills a default WingPanel, so any optional key absent from the file keeps WingPanel's value.
WingPanel wingPanelFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt points just past the character at fault.
        const QByteArray before = json.left(std::max(0, error.offset - 1));
        const int line = int(before.count('\n')) + 1;
        const int column = int(before.size() - before.lastIndexOf('\n'));
        refuse("",
               QString("Description du panneau : JSON illisible, ligne %1 colonne %2").arg(line).arg(column));
    }
    // Valid JSON that is not an object, an array or a bare number, is refused here.
    if (!document.isObject())
        refuse("", "Description du panneau : un objet JSON { … } est attendu");
    const QJsonObject o = document.object();
    checkKeys(o,
              {"rootProfile", "tipProfile", "rootChord", "tipChord", "span", "ribCount", "stations", "sweep",
               "washout", "washoutAxis", "sheeting", "notches", "leadingEdgeStock", "trailingEdgeStock",
               "jigTabs", "lighteningHoles", "kerf"},
              {"rootProfile", "rootChord", "span"}, "", "");
    // Having both keys or neither is refused alike: exactly one of the two must appear.
    if (o.contains("ribCount") == o.contains("stations")) {
        refuse("ribCount", "Description du panneau : donner soit « ribCount » (nervures également espacées), "
                           "soit « stations »");
    }
    // At the top level the key serves both as the error's field and as its quoted name.
    const auto numberAt = [&](const QString& key) { return numberOf(o[key], key, quoted(key)); };

    WingPanel panel;
    panel.rootProfile = textOf(o["rootProfile"], "rootProfile", quoted("rootProfile"));
    // A missing tipProfile or tipChord copies the root's value, which gives a panel of one section
    // or constant chord.
    panel.tipProfile = o.contains("tipProfile") ? textOf(o["tipProfile"], "tipProfile", quoted("tipProfile"))
                                                : panel.rootProfile;
    panel.rootChord = numberAt("rootChord");
    panel.tipChord = o.contains("tipChord") ? numberAt("tipChord") : panel.rootChord;
    panel.span = numberAt("span");
    if (o.contains("ribCount")) {
        const double count = numberAt("ribCount");
        // Same whole-number rule as the lightening holes' count: 7.5 or 1e12 is refused before the
        // cast.
        if (count != std::floor(count) || std::abs(count) > 1e9) {
            refuse("ribCount",
                   QString("Description du panneau : %1 doit être un nombre entier").arg(quoted("ribCount")));
        }
        panel.ribCount = int(count);
    }
    if (o.contains("stations")) {
        const QJsonArray stations = arrayOf(o["stations"], "stations", quoted("stations"));
        for (int i = 0; i < stations.size(); ++i)
            panel.stations.append(numberOf(stations[i], "stations", QString("la station %1").arg(i + 1)));
        // ribCount follows the number of stations, so the two agree in the panel returned.
        panel.ribCount = int(panel.stations.size());
    }
    if (o.contains("sweep"))
        panel.sweep = numberAt("sweep");
    if (o.contains("washout"))
        panel.washout = numberAt("washout");
    if (o.contains("washoutAxis"))
        panel.washoutAxis = numberAt("washoutAxis");
    if (o.contains("sheeting"))
        panel.sheeting = numberAt("sheeting");
    if (o.contains("notches")) {
        const QJsonArray notches = arrayOf(o["notches"], "notches", quoted("notches"));
        // Notches are read in file order, and the index given to notchOf numbers them in its
        // messages.
        for (int i = 0; i < notches.size(); ++i)
            panel.notches.append(notchOf(notches[i], i));
    }
    if (o.contains("leadingEdgeStock"))
        panel.leadingEdgeStock = stockOf(o["leadingEdgeStock"], "leadingEdgeStock");
    if (o.contains("trailingEdgeStock"))
        panel.trailingEdgeStock = stockOf(o["trailingEdgeStock"], "trailingEdgeStock");
    if (o.contains("jigTabs"))
        panel.jigTabs = jigTabsOf(o["jigTabs"]);
    if (o.contains("lighteningHoles"))
        panel.lighteningHoles = holesOf(o["lighteningHoles"]);
    if (o.contains("kerf"))
        panel.kerf = numberAt("kerf");
    return panel;
}

// tipProfile and tipChord are always written, even when equal to the root's, so the reader's
// defaults never come into play for them.
QByteArray wingPanelToJson(const WingPanel& panel)
{
    QJsonObject o{{"rootProfile", panel.rootProfile},
                  {"tipProfile", panel.tipProfile},
                  {"rootChord", panel.rootChord},
                  {"tipChord", panel.tipChord},
                  {"span", panel.span},
                  {"sweep", panel.sweep},
                  {"washout", panel.washout},
                  {"washoutAxis", panel.washoutAxis},
                  {"sheeting", panel.sheeting}};
    // Exactly one of ribCount and stations is written, which is what wingPanelFromJson demands.
    if (panel.stations.isEmpty()) {
        o["ribCount"] = panel.ribCount;
    } else {
        QJsonArray stations;
        for (double s : panel.stations)
            stations.append(s);
        o["stations"] = stations;
    }
    // Notches are written even when there are none, as an empty list, and each with both flags.
    QJsonArray notches;
    for (const SparNotch& n : panel.notches) {
        notches.append(QJsonObject{{"position", n.position},
                                   {"width", n.width},
                                   {"depth", n.depth},
                                   {"top", n.top},
                                   {"bottom", n.bottom}});
    }
    o["notches"] = notches;
    // A stock equal to the default StockCutout is left out; the comparison covers shape as well as
    // size.
    if (panel.leadingEdgeStock != StockCutout{})
        o["leadingEdgeStock"] = stockJson(panel.leadingEdgeStock);
    if (panel.trailingEdgeStock != StockCutout{})
        o["trailingEdgeStock"] = stockJson(panel.trailingEdgeStock);
    // What the panel does not use is left out, so that a panel saved before reads as it was.
    if (panel.jigTabs.width != 0) {
        QJsonArray positions;
        for (double p : panel.jigTabs.positions)
            positions.append(p);
        o["jigTabs"] = QJsonObject{
            {"positions", positions}, {"width", panel.jigTabs.width}, {"board", panel.jigTabs.board}};
    }
    // The shape is always written with holes, even when Round.
    if (panel.lighteningHoles.count != 0) {
        o["lighteningHoles"] = QJsonObject{{"count", panel.lighteningHoles.count},
                                           {"margin", panel.lighteningHoles.margin},
                                           {"shape", wordFor(panel.lighteningHoles.shape, HoleShapes)}};
    }
    if (panel.kerf != 0)
        o["kerf"] = panel.kerf;
    // Indented output keeps the file readable and editable by hand.
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

} // namespace Ribs
