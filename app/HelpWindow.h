#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

// A page of the program's guide (data/guide, installed with the shipped sections) in a text
// browser beside the main window: "Aide > Guide" and "Aide > À propos". Not modal.
class HelpWindow : public QDialog
{
    Q_OBJECT

public:
    enum class Page { Guide, About };
    explicit HelpWindow(Page page, QWidget* parent = nullptr);

    // The page's file in the data folder; empty when the folder or the file is missing.
    static QString pageFile(Page page);

    QTextBrowser* TextGuide = nullptr;
};
