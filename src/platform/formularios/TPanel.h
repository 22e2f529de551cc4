#pragma once
// A panel painted in a colour of its own. The colour is not a palette role
// or a style sheet, so the controls inside keep their own look and the
// window's style paints them directly.

#include <QColor>
#include <QFrame>

class TPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit TPanel(QWidget* parent = nullptr);

    // An invalid colour paints nothing: the panel shows what lies behind it.
    QColor color() const { return m_cor; }
    void setColor(const QColor& cor);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QColor m_cor;
};
