#pragma once
// The coloured buttons of the main window's menu column: no frame, never
// take the keyboard focus, a colour for each state. Buttons of one group
// stay pressed, one at a time, like tabs.

#include <QColor>
#include <QToolButton>

class TMenuButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor hotColor READ hotColor WRITE setHotColor)
    Q_PROPERTY(QColor pressedColor READ pressedColor WRITE setPressedColor)
    Q_PROPERTY(QColor focusedColor READ focusedColor WRITE setFocusedColor)

public:
    explicit TMenuButton(QWidget* parent = nullptr);

    QColor color() const { return m_normal; }
    void setColor(const QColor& cor)
    {
        m_normal = cor;
        AplicaCores();
    }
    QColor hotColor() const { return m_mouse; }
    void setHotColor(const QColor& cor)
    {
        m_mouse = cor;
        AplicaCores();
    }
    QColor pressedColor() const { return m_pressionado; }
    void setPressedColor(const QColor& cor)
    {
        m_pressionado = cor;
        AplicaCores();
    }
    QColor focusedColor() const { return m_focado; }
    void setFocusedColor(const QColor& cor)
    {
        m_focado = cor;
        AplicaCores();
    }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void AplicaCores();

    QColor m_normal{19, 89, 149};
    QColor m_mouse{14, 69, 114};
    QColor m_pressionado{12, 55, 90};
    QColor m_focado{10, 10, 10};
};
