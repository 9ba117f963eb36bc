#pragma once

#include "ProfileDrawing.h"
#include "TemplateLayout.h"

#include <QVector>
#include <functional>

class Printers;

// The print settings of the main window, read when the template is printed.
struct TemplateOptions
{
    bool upright = false; // "Portrait"; otherwise across ("Paysage")
    bool base = false;    // "Gabarit": the template base under the chord line
    bool frame = false;   // "Axes": the page frame and its centre cross
    int lineWidth = 1;    // the screen's line width: the outline is 0.3 mm on paper for each step
};

// The template the main window prints, previews and exports: the profile's points with the
// chord typed in centimetres, on A4. Throws TemplateError.
TemplateLayout printedTemplate(const QString& listText, const QVector<QPointF>& points, double chordCm,
                               const TemplateOptions& options);

// The full-size rib template: printer set-up, the points of the outline as the drawing passes
// them, and the pages at the end of the drawing.
class TemplatePrint : public PrintJob
{
public:
    // told shows a text to the user: once a drawing that the printer could not be used
    // ("Imprimante non connectée"), or why the template is refused.
    TemplatePrint(Printers& printers, std::function<TemplateOptions()> options,
                  std::function<void(const QString&)> told);

    void drawingBegins() override;
    // Refuses a chord (in centimetres) the template cannot take, then finds the printer.
    bool setUp(double chord, double thicknessFactor) override;
    void paperStep(double X, double Y) override;
    void finish(const QString& listText) override;
    void abandon() override;

    // Set by a failure of the printer; cleared at the beginning of every drawing.
    bool printerFailed() const { return m_printerFailed; }
    // Whether the last drawing sent its document to the printer.
    bool documentSent() const { return m_sent; }
    // The printer the last set-up found; empty when none.
    QString printerName() const { return m_printerName; }
    // The printer the next pages go to when it is there (chosen in the preview); empty for the
    // first printer that answers.
    void choosePrinter(const QString& name) { m_chosen = name; }
    // The system's printers, and the first of them that answers, as the print would take it.
    QStringList printerNames() const;
    QString firstAnswering();
    // The points passed since the set-up, in fractions of the chord.
    const QVector<QPointF>& points() const { return m_points; }

private:
    void failed();
    void discard();

    Printers& m_printers;
    std::function<TemplateOptions()> m_options;
    std::function<void(const QString&)> m_told;
    bool m_printerFailed = false;
    bool m_sent = false;
    QString m_printerName;
    QString m_chosen;
    TemplateOptions m_set;
    double m_chord = 0;
    QVector<QPointF> m_points;
};
