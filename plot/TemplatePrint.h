#pragma once

#include "ProfileDrawing.h"

#include <functional>

class Printers;

// The print settings of the main window, read when the template is printed.
struct TemplateOptions
{
    bool upright = false; // "Portrait"; otherwise across ("Paysage")
    bool base = false;    // "Gabarit": the template base under the chord line
    bool frame = false;   // "Axes": the page frame and its centre cross
};

// The full-size rib template: printer set-up, one paper step for each point of the outline,
// and the page furniture. Along and across the chord the outline is at the chord's scale.
class TemplatePrint : public PrintJob
{
public:
    // failed is told, once a drawing, that the printer could not be used ("Imprimante non
    // connectée"); the caller shows it to the user.
    TemplatePrint(Printers& printers, std::function<TemplateOptions()> options,
                  std::function<void(const QString&)> failed);

    void drawingBegins() override;
    bool setUp(double chord, double thicknessFactor) override;
    void paperStep(double X, double Y) override;
    void finish(const QString& listText) override;
    void abandon() override;

    // Set by a failure of the printer; cleared at the beginning of every drawing.
    bool printerFailed() const { return m_printerFailed; }
    // Values of the last set-up: the area of the sheet the frame covers, in centimetres, and the
    // leading edge's x.
    double paperWidth() const { return m_paperWidth; }
    double paperHeight() const { return m_paperHeight; }
    double leadingEdge() const { return m_x0; }
    // Where a point of the profile is printed, in the frame's units.
    QPointF paperPlace(double X, double Y) const;

private:
    template <typename Step> void attempt(Step step);
    void failed();

    Printers& m_printers;
    std::function<TemplateOptions()> m_options;
    std::function<void(const QString&)> m_failed;
    bool m_printerFailed = false;
    double m_chord = 0;
    double m_paperWidth = 28.375;
    double m_paperHeight = 21;
    double m_x0 = 0;
    double m_lastY = 0;
};
