/*
 * Paints a rounded rectangle with a 1-pixel outline and a fill. Mouse events pass through it, and
 * each colour setter repaints.
 */
#include "TShape.h"

#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::setPenColor(const QColor& cor)
{
    m_contorno = cor;
    update();
}

void TShape::setBrushColor(const QColor& cor)
{
    m_preenchimento = cor;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(QPen(m_contorno, 1));
    pintor.setBrush(m_preenchimento);
    // The half-pixel inset keeps the antialiased outline inside the widget.
    pintor.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
