#pragma once

#include <QWidget>

class RibSheets;

// One sheet of the ribs laid out for cutting, drawn as it will print: the white sheet to scale
// in the widget, with its ribs and marks.
class SheetView : public QWidget
{
    Q_OBJECT

public:
    explicit SheetView(QWidget* parent = nullptr);

    // The sheets shown (not owned; null: none) and which of them, from 0.
    void setSheets(const RibSheets* sheets);
    void showSheet(int sheet);
    int sheet() const { return m_sheet; }

    QSize sizeHint() const override { return {420, 500}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const RibSheets* m_sheets = nullptr;
    int m_sheet = 0;
};
