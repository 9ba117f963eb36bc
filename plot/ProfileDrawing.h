#pragma once

#include "Colours.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

class PlotSurface;

// The drawing frame of the plot: x grows to the left from 0 (leading edge) to PlotWidth
// (trailing edge), y upwards from 0 to PlotHeight, the chord line on y = PlotHeight / 2.
namespace PlotFrame {

inline constexpr int PlotWidth = 10;
inline constexpr int PlotHeight = 8;

// Vertical scale of a profile for a thickness value T.
inline double thicknessFactor(double T)
{
    return 17 + T / 2;
}

// Where a point (X, Y), in fractions of the chord, lies in the frame.
inline QPointF place(double X, double Y, double K)
{
    return {PlotWidth * X, PlotHeight / 2.0 + K * Y};
}

// Radius of the start and point markers, in x units.
inline constexpr double MarkerRadius = 0.1;

// Gives the surface the drawing frame (PlotWidth, PlotHeight)-(0, 0).
void setDrawingFrame(PlotSurface& surface);

// The frame, the grid (red when shown, black otherwise) and the red centre line.
void drawGrid(PlotSurface& surface, bool gridShown);

} // namespace PlotFrame

// The points of the collection in stored order, as the drawing walks them. Operations that
// fail throw (std::exception); the drawing then stops where it is.
class ProfilePoints
{
public:
    virtual ~ProfilePoints() = default;
    // Moves to the first point named name (capitals ignored) and the characteristics to the
    // same profile; false when the profile has no point.
    virtual bool findProfile(const QString& name) = 0;
    virtual bool atEnd() const = 0;
    virtual QString name() const = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void next() = 0;
};

// A profile drawn under the current one ("Surimpression"): its points in stored order and its
// colour (Colours::Overlay).
struct OverlaidProfile
{
    QString name;
    QVector<QPointF> points;
    int colour = 0;
};

// What one drawing reads from the window.
struct DrawSettings
{
    QString listText;  // the name list's text, the current profile
    double thickness = 20; // the thickness value T
    bool gridShown = false;
    int colour = Colours::Green; // of the current profile's outline
    // Drawn first, at the same thickness value, each in its colour.
    QList<OverlaidProfile> overlaid;
};

// Draws the current profile on the screen surface over a cleared plot and its grid, with the
// overlaid profiles under it. Every profile of the picture is drawn again at each call, so that
// all take the plot's size and the thickness value of the moment. The printed template is made
// from the profile's points by printedTemplate, not by this drawing.
void drawProfile(PlotSurface& screen, ProfilePoints& points, const DrawSettings& settings);
