#pragma once

#include "PrintedTemplate.h"

#include <QPointF>
#include <QStringList>
#include <QVector>
#include <functional>

class Printers;

// The full-size rib template on the system's printers: the printer found, the profile's points
// read, the pages laid out by printedTemplate and sent as one document.
class TemplatePrint
{
public:
    // told shows a text to the user: once a print that the printer could not be used
    // ("Imprimante non connectée"), or why the template is refused.
    TemplatePrint(Printers& printers, std::function<TemplateOptions()> options,
                  std::function<void(const QString&)> told);

    // Prints the template of the profile named listText at a chord in centimetres. points reads
    // the profile's points, after the printer is found; when it throws (std::exception) nothing
    // is sent and the user is told the printer could not be used.
    void print(const QString& listText, const std::function<QVector<QPointF>()>& points, double chord);
    // Takes the print settings and finds the printer; false, the user told, when none can be used.
    bool setUp(double chord);

    // Set by a failure of the printer; cleared by the next print.
    bool printerFailed() const { return m_printerFailed; }
    // Whether the last print sent its document to the printer.
    bool documentSent() const { return m_sent; }
    // The printer the last set-up found; empty when none.
    QString printerName() const { return m_printerName; }
    // The printer the next pages go to when it is there (chosen in the preview); empty for the
    // first printer that answers.
    void choosePrinter(const QString& name) { m_chosen = name; }
    // The system's printers, and the first of them that answers, as the print would take it.
    QStringList printerNames() const;
    QString firstAnswering();
    // The points of the last print, in fractions of the chord.
    const QVector<QPointF>& points() const { return m_points; }

private:
    void finish(const QString& listText);
    void abandon();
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
