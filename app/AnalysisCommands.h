#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class CurrentProfile;
class PolarWindow;
class ReynoldsPanel;
class QWidget;
class UserDialogs;

// The menu "Analyse": the characteristics of the current profile or of the collection computed
// with XFoil, the window "Polaire" and the shipped polars added to an older collection.
class AnalysisCommands : public QObject
{
    Q_OBJECT

public:
    AnalysisCommands(UserDialogs& dialogs, CurrentProfile& profile, ReynoldsPanel& reynolds, QWidget* window);

    // Asks the conditions of an XFoil run, then computes the current profile or the profiles of
    // the collection, stores their polars and characteristics and shows them as they come; the
    // window stays responsive meanwhile.
    void analyseProfile();
    void analyseCollection();
    // Opens the window "Polaire" on the current profile.
    void showPolar();
    // Adds the profile's polar at the working Reynolds number (else its latest) to the window
    // "Polaire", to compare.
    void compareInPolarWindow(const QString& name);
    // "Ajouter les polaires livrées…" (ShippedFigures::addShipped), once confirmed.
    void addShippedPolars();

    // The conditions dialog, the run under way and the polar window, while they exist.
    QWidget* dialog() const { return m_dialog; }
    QObject* run() const { return m_run; }
    QWidget* polarWindow() const { return m_polarWindow; }

private:
    void analyse(bool wholeCollection);
    // The window "Polaire" on the current profile, made when it is not open.
    PolarWindow* openPolarWindow();
    // Shows what a run stored for the current profile, in the boxes and the polar window.
    void showAnalysedProfile();

    UserDialogs& m_dialogs;
    CurrentProfile& m_profile;
    ReynoldsPanel& m_reynolds;
    QWidget* m_window;
    QPointer<QWidget> m_dialog;
    QPointer<QObject> m_run;
    QPointer<QWidget> m_polarWindow;
};
