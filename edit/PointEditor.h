#pragma once

#include <QString>

class DataSource;
class PlotSurface;
class QWidget;

// The point editor: the editing mode, in which the point grid takes the place of the
// characteristics panel, and the marker that steps through the points of the current profile.
namespace PointEditor {

// False for the reserved profile, whose points are not to be edited. The
// comparison is exact: capitals, accents and blanks count.
bool mayEdit(const QString& listText);

// Shows the grid in the panel's place, or the panel again when the grid is shown. True when
// the grid is now shown.
bool toggle(QWidget* panel, QWidget* grid);

// Moves the current row of points (fields X and Y) one row forward for direction 1, back for
// any other value, wrapping around at both ends, and moves the marker on the plot: a black
// circle over the old point, a yellow one on the new. Wrapping forward also sets a dark red
// dot at the left end of the centre line. thickness is the thickness value of the drawing.
void step(PlotSurface& plot, DataSource& points, double thickness, int direction);

} // namespace PointEditor
