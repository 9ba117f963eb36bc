#pragma once

#include "PrintedTemplate.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Printers;
class QWidget;
class TemplatePrint;
class UserDialogs;

// The template commands of the main window, once the window has read its controls: the chord
// typed in Emplanture checked, the template printed, previewed or written to a file. The pages
// are always made by printedTemplate from the profile's points as the collection holds them. A
// test can drive it without the window.
class TemplateCommands
{
public:
    // collection gives the collection the points are read from, options the print settings;
    // both are asked for when a command runs.
    TemplateCommands(UserDialogs& dialogs, std::function<QSqlDatabase()> collection,
                     std::function<TemplateOptions()> options);
    ~TemplateCommands();

    // The printers the pages go to; without them a print sends nothing.
    void setPrinters(Printers* printers);

    // The chord of a print or a preview, in centimetres; nullopt, the user told, when the text
    // is not a chord the template can have.
    std::optional<double> printedChord(const QString& text);
    // Prints the template of the profile named listText (the name list's text) at a chord in
    // centimetres; returns the line that says where the pages went, empty when none were sent.
    QString print(const QString& listText, double chordCm);
    // Shows the pages as they will print, and the printer to print on, over parent. Accepted,
    // printAgain runs with the printer chosen there preferred.
    void preview(const QString& listText, double chordCm, QWidget* parent, std::function<void()> printAgain);
    // Writes the template to a file the user names, once the chord and the points are known to
    // make one: a refused template asks nothing and writes nothing.
    void writeFile(const QString& listText, const QString& chordText);

private:
    QVector<QPointF> pointsOf(const QString& listText) const;

    UserDialogs& m_dialogs;
    std::function<QSqlDatabase()> m_collection;
    std::function<TemplateOptions()> m_options;
    std::unique_ptr<TemplatePrint> m_print;
};
