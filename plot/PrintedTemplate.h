#pragma once

#include "TemplateLayout.h"

#include <QPointF>
#include <QString>
#include <QVector>
#include <optional>

// The template of a profile: its points at a chord, on sheets. The main window's print, preview
// and template files build their pages through printedTemplate (the chord typed in Emplanture,
// on A4), the command line's template through templatePages; both are the same layout.

// The print settings of the main window, read when the template is made.
struct TemplateOptions
{
    bool upright = false; // "Portrait"; otherwise across ("Paysage")
    bool base = false;    // "Gabarit": the template base under the chord line
    bool frame = false;   // "Axes": the page frame and its centre cross
    int lineWidth = 1;    // the screen's line width: the outline is 0.3 mm on paper for each step
};

// The longest chord a template is made for, in centimetres (TemplateLayout::MaxChordMm).
inline constexpr double MaximumChordCm = TemplateLayout::MaxChordMm / 10;

// The chord typed in Emplanture, in centimetres: a number in the system's format, or with a
// point or a comma; nullopt for a text that is not one. Whether the template takes it is
// TemplateLayout::acceptsChord (in millimetres).
std::optional<double> typedChordCm(const QString& text);

// The pages of the template at a chord in millimetres on paper. Throws TemplateError.
TemplateLayout templatePages(const QString& name, const QVector<QPointF>& points, double chordMm, Paper paper,
                             const TemplateOptions& options);

// The pages of the main window's template, at a chord in centimetres on A4. Throws TemplateError.
TemplateLayout printedTemplate(const QString& listText, const QVector<QPointF>& points, double chordCm,
                               const TemplateOptions& options);
