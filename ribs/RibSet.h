#pragma once

#include "WingPanel.h"

#include <QLineF>
#include <QPointF>
#include <QVector>

// The ribs of a wing panel, each one closed outline in millimetres, ready to be drawn and cut.
//
// Both sections are resampled on the same cosine-spaced stations (Geom::resample) and blended by
// the rib's share of the span; the chord, the washout and the sweep grow linearly with the station.
// Each rib is in its own frame: x along its untwisted chord line from its leading edge, y up (the
// upper surface positive). The washout then turns the whole rib about its axis point, nose down,
// so a twisted rib's leading edge leaves (0, 0). Seen from the root, panel coordinates (x aft of
// the root's leading edge) are the rib's plus (sweepOffset, 0).
//
// The sheeting is a true inward offset of the section (Clipper, round joins, a grid of 0.1 µm).
// Towards a thin trailing edge the offset closes in a point, where the section is about twice
// the sheeting thick: without a trailing-edge stock the rib ends there. The skins run on over the
// stocks and are glued onto them; a rib that would end short of a stock's face is carried on to
// it, straight from where it is as deep as the face, and the skins are thinned inside to lie on
// it. Where the offset falls into pieces (a section that thins and thickens again), the largest
// is the rib and the rest is left out. The stocks' sections and the notches are then cut from it,
// square to the chord line, and the holes laid in it, before the rib is turned; a cut that would
// split the rib is refused, so every rib is one outline. The jig tabs' feet are added last, square
// to the board, which is one straight line in the turned frame of every rib.
namespace Ribs {

// Chordwise stations on which both sections are resampled before they are blended.
constexpr int SectionStations = 201;

struct Rib
{
    QString number;         // "R1" at the first station, up to "Rn"
    double station = 0;     // mm from the root
    double chord = 0;       // mm
    double twist = 0;       // degrees, nose down
    double sweepOffset = 0; // its leading edge, mm aft of the root's (before the twist)
    QPointF leadingEdge;    // the ends of its chord line, twisted
    QPointF trailingEdge;
    QVector<QPointF> section; // the section to scale, twisted, Selig order: the outer skin's line
    QVector<QPointF> outline; // the rib to cut, closed (the last point joins the first), counterclockwise
                              // from its aft end over the top to the nose and back underneath; with its
                              // jig tabs' feet when the panel has them
    QString sectionName;      // "E387", or the blend: "E387 71 % + MH32 29 %"
    QVector<QVector<QPointF>> holes;   // lightening holes, each closed and counterclockwise
    QString note;                      // what the rib was left without, for the sheet: "sans évidement…"
    QVector<QLineF> ticks;             // where the spar's faces and the stocks' faces fall, on its surfaces
    QLineF board;                      // the building board's line under the feet; null without jig tabs
    QVector<QVector<QPointF>> tabCuts; // across each foot, the rib's outline where the foot is cut off
    double kerf = 0;                   // what the cutter burns away (cutPath, cutHoles)
};

// The rib's outline as the cutter follows it: moved out by half the kerf, so the part comes out
// at size. The outline itself when the kerf is 0.
QVector<QPointF> cutPath(const Rib& rib);
// The holes as the cutter follows them: moved in by half the kerf.
QVector<QVector<QPointF>> cutHoles(const Rib& rib);

// The panel's two sections as the caller read them from the collection: loops in Selig order, at
// any chord and placing. An empty loop stands for a profile the collection does not hold.
struct PanelSections
{
    QVector<QPointF> root;
    QVector<QPointF> tip;
};

// Where the ribs stand, mm from the root: the given stations, or ribCount evenly spaced from root
// to tip. Throws RibError for a span, count or station it refuses.
QVector<double> ribStations(const WingPanel& panel);

// Every rib of the panel, root to tip. Throws RibError naming the field of a description that
// cannot be built: a profile missing, a chord, span or sheeting out of range, a notch outside a
// rib or deeper than it is thick, a cut that would split a rib, a jig tab off the rib or on a cut,
// a rib reaching down to the board.
QVector<Rib> ribSet(const WingPanel& panel, const PanelSections& sections);

} // namespace Ribs
