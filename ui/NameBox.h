#pragma once

#include <QObject>
#include <functional>

class QComboBox;

// Enter in an editable name list picks the profile named, whatever the capitals, exactly as a
// pick in the list does: the list's own spelling of the name replaces the typed text, then
// picked runs. The key press goes no further, so Qt's own handling of Enter in the list does
// not pick a second time.
class NameBoxEnter : public QObject
{
    Q_OBJECT

public:
    NameBoxEnter(QComboBox* box, std::function<void()> picked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QComboBox* m_box;
    std::function<void()> m_picked;
};
