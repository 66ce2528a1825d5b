#pragma once
// Shows the chart's pixel surface as it stands; a click on it is reported as clicked().

#include <QWidget>

#include "core/canvas.h"

namespace app {

class ChartDisplay : public QWidget {
    Q_OBJECT
public:
    ChartDisplay(const core::Canvas& canvas, QWidget* parent);
    QImage Image() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const core::Canvas& canvas_;
    bool pressed_ = false;
};

}  // namespace app
