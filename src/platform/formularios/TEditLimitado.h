#pragma once
// A line edit whose length limit holds for the characters the user types,
// never for a text set by code: a value loaded from the store is shown and
// saved back whole, however long. An edit at or past its limit takes no
// more typed characters; deleting is always possible. A paste (keys,
// context menu, middle button) is cut to what fits.

#include <QLineEdit>

class TEditLimitado : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int limiteDigitado READ limiteDigitado WRITE setLimiteDigitado)

public:
    explicit TEditLimitado(QWidget* parent = nullptr);

    // The most characters that typing may reach; 0 for no limit.
    int limiteDigitado() const { return m_limite; }
    void setLimiteDigitado(int limite) { m_limite = qMax(0, limite); }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void inputMethodEvent(QInputMethodEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    // Whether `digitado`, typed over the selection, stays within the limit.
    bool Cabe(const QString& digitado) const;
    // Inserts the part of `texto` that fits, over the selection.
    void Cola(const QString& texto);

    int m_limite = 0;
};
