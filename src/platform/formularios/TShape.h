#pragma once
// A rounded rectangle drawn behind a flat button, with its own outline and
// fill colours.

#include <QColor>
#include <QWidget>

class TShape : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor penColor READ penColor WRITE setPenColor)
    Q_PROPERTY(QColor brushColor READ brushColor WRITE setBrushColor)

public:
    explicit TShape(QWidget* parent = nullptr);
    QColor penColor() const { return m_contorno; }
    void setPenColor(const QColor& cor);
    QColor brushColor() const { return m_preenchimento; }
    void setBrushColor(const QColor& cor);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_contorno = Qt::black;
    QColor m_preenchimento = Qt::white;
};
