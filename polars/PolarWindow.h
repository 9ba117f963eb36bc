#pragma once

#include "PolarStore.h"

#include <QSqlDatabase>
#include <QWidget>

#include <optional>

class QChartView;
class QLabel;

// The window "Polaire": the stored polar of one profile drawn four ways, Cz(α), Cz(Cx), Cm(α)
// and Cz/Cx(α), with the conditions it was computed for in the title.
class PolarWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PolarWindow(QWidget* parent = nullptr);

    // The profile's latest polar; a profile without one shows empty charts and says so.
    void showProfile(const QSqlDatabase& db, const QString& name);
    void showPolar(const QString& name, const std::optional<PolarStore::StoredPolar>& polar);

private:
    // The controls; each has its name as objectName.
    QLabel* Conditions = nullptr;       // the conditions, or why there is nothing to draw
    QChartView* CzAlpha = nullptr;      // Cz against α
    QChartView* CzCx = nullptr;         // Cz against Cx (the polar proper)
    QChartView* CmAlpha = nullptr;      // Cm against α
    QChartView* FinesseAlpha = nullptr; // Cz/Cx against α
};
