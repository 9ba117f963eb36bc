#pragma once

#include "CoreCut.h"

#include <QWidget>

// The hot-wire cut drawn to scale in the axes' coordinates (the horizontal axes across, growing
// aft, the vertical ones up), as both towers and both faces of the block see it: the block, each
// face's section and the path the wire follows on it, half the kerf outside, and the paths of the
// two towers, which move farther than the faces. A cut not made leaves the view black.
class CoreCutView : public QWidget
{
    Q_OBJECT

public:
    explicit CoreCutView(QWidget* parent = nullptr);

    void setCut(const std::optional<Foam::CoreCut>& cut, const QString& axes);
    const std::optional<Foam::CoreCut>& cut() const { return m_cut; }

    QSize sizeHint() const override { return {560, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<Foam::CoreCut> m_cut;
    QString m_axes;
};
