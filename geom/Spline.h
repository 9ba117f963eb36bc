#pragma once

#include <vector>

namespace Geom {

// Cubic spline of one coordinate against a parameter, built the way XFoil builds its outlines so
// that measures agree with it: zero third derivative at both ends, and a slope break wherever the
// parameter repeats (a doubled point marks a corner).
class Spline
{
public:
    Spline() = default;
    // t must not decrease; v has the same size. Fewer than two knots give a constant.
    Spline(std::vector<double> t, std::vector<double> v);

    double value(double t) const;
    double slope(double t) const;
    double second(double t) const;

private:
    // Index i of the knot interval [t_i, t_i+1] of non-zero length used at t (extrapolating at the ends).
    int interval(double t) const;
    // The Hermite cubic of the interval used at t: u the position in it from 0 to 1, h its length,
    // c1 and c2 the terms the end slopes add to the straight line between its values.
    struct Piece
    {
        int i;
        double h, u, c1, c2;
    };
    Piece piece(double t) const;
    void solveRun(int first, int last);

    std::vector<double> m_t;
    std::vector<double> m_v;
    std::vector<double> m_d; // dv/dt at each knot
};

} // namespace Geom
