#include "TPanel.h"

#include <QPainter>

TPanel::TPanel(QWidget* parent) : QFrame(parent) {}

void TPanel::setColor(const QColor& cor)
{
    m_cor = cor;
    // A filled panel hides what lies behind it, which then needs no painting.
    setAttribute(Qt::WA_OpaquePaintEvent, cor.isValid() && cor.alpha() == 255);
    update();
}

void TPanel::paintEvent(QPaintEvent* evento)
{
    if (m_cor.isValid()) {
        QPainter pintor(this);
        pintor.fillRect(rect(), m_cor);
    }
    QFrame::paintEvent(evento);
}
