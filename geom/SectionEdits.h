#pragma once

#include "GeometryError.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// A modified copy of a section, as the modify window and the command line ask for it: at most one
// change of each kind, always applied in the same order, whatever order they were given in:
//   1. blend with another section   (the shape the other changes work on),
//   2. thickness,                   (reached on the blended shape),
//   3. camber,                      (after the thickness, which scales about the mean line),
//   4. trailing-edge gap,
//   5. flap                         (last of the shape changes: it changes the camber itself),
//   6. repanel                      (so that the stored outline has the count of points asked).
// Values are plain numbers: percentages where the change is a size (thickness, camber, gap),
// fractions where it is a place or a share (positions x/c, hinge height y/t, blend length,
// blend fraction), degrees for the flap. Refusals throw Geom::GeometryError with a French message.
namespace SectionEdits {

// The blend length of a trailing-edge gap when none is given, as a fraction of the chord.
constexpr double DefaultGapBlend = 0.8;

struct Thickness
{
    double percent = 0;
    std::optional<double> x; // new position of the largest thickness, fraction of chord
};

struct Camber
{
    double percent = 0;
    std::optional<double> x; // new position of the largest camber, fraction of chord
};

struct Gap
{
    double percent = 0;
    double blend = DefaultGapBlend; // length it is blended over, from the trailing edge
};

struct Flap
{
    double x = 0;       // hinge, fraction of chord
    double y = 0.5;     // hinge height, fraction of the thickness there (0: lower surface)
    double degrees = 0; // positive: trailing edge down
};

struct Blend
{
    QString other;           // the other section's name
    double fraction = 0;     // 0: this section, 1: the other
    QVector<QPointF> points; // the other section's outline, filled in by the caller
};

struct Edits
{
    std::optional<Blend> blend;
    std::optional<Thickness> thickness;
    std::optional<Camber> camber;
    std::optional<Gap> gap;
    std::optional<Flap> flap;
    std::optional<int> points; // repanel to this count

    bool isEmpty() const { return !blend && !thickness && !camber && !gap && !flap && !points; }
};

// The command-line options of the changes, in the order the changes are applied.
QStringList optionNames();

// Reads one option ("--thickness" and its value "7.5@0.3", "--te-gap" and "0.5,0.2"...) into
// edits. False when option is not one of the changes; throws GeometryError when its value cannot
// be read or the same change is given twice. Numbers are written with a point.
bool parseOption(Edits& edits, const QString& option, const QString& value);

// The section (any frame, Selig order) with the changes applied in their order, in the chord
// frame: leading edge at (0, 0), trailing edge at (1, 0) before a flap turns it. With no change,
// the section brought to that frame. A blend whose other outline is empty is refused.
QVector<QPointF> apply(const QVector<QPointF>& section, const Edits& edits);

// The name proposed for the result: the original's name followed by one short mark per change, in
// their order, with the command line's values (a point for decimals): "m0.3 E387" blend,
// "e8" or "e8@0.3" thickness, "c1.5" or "c1.5@0.4" camber, "bf0.5" trailing-edge gap, "v5@0.75"
// flap (degrees at the hinge's x), "n160" repanel. "RG15 e8 c1.5".
QString proposedName(const QString& original, const Edits& edits);

// One French line per change, in their order ("épaisseur portée à 7,5 % de la corde").
QStringList steps(const Edits& edits);

// The comment of the stored result: where it comes from, then its changes, numbered.
QString comment(const QString& original, const Edits& edits);

} // namespace SectionEdits
