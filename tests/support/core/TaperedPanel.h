#pragma once

#include "WingPanel.h"

// A tapered panel of ten ribs, two spar notches and both stock cut-outs, from NACA 2412 at the
// root to NACA 0009 at the tip (the profiles of a new collection).
inline Ribs::WingPanel taperedPanel()
{
    Ribs::WingPanel p;
    p.rootProfile = QStringLiteral("NACA 2412");
    p.tipProfile = QStringLiteral("NACA 0009");
    p.rootChord = 220;
    p.tipChord = 140;
    p.span = 600;
    p.ribCount = 10;
    p.sweep = 20;
    p.washout = 2;
    p.washoutAxis = 0.25;
    p.sheeting = 1.5;
    p.notches = {{0.3, 6, 3, true, true}, {0.65, 4.5, 2, false, true}};
    p.leadingEdgeStock = {5, 5};
    p.trailingEdgeStock = {20, 3};
    return p;
}
