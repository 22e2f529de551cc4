#pragma once
// A flat button drawn on a shape behind it: no frame or ground of its own,
// a light veil under the mouse and a dark one while pressed, the caption in
// the palette's button text colour.

#include <QToolButton>

class TSpeedButton : public QToolButton {
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};
