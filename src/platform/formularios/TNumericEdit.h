#pragma once
// A line edit holding a number, shown in a display format. Typed or pasted
// text is taken only as the edit writes a number in the user's format: the
// user's digits, a leading minus and one decimal separator (empty text is
// 0); anything else is refused as it is typed or pasted. A minus or a
// separator alone may be typed, as the start of "-5" or ",5"; it becomes 0
// when the user leaves the edit or presses a key that the edit does not
// take itself (Enter, Tab, a shortcut of the window such as Alt+G).

#include <QLineEdit>

#include <optional>

class TNumericEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(int decimalPlaces READ decimalPlaces WRITE setDecimalPlaces)

public:
    explicit TNumericEdit(QWidget* parent = nullptr);

    double value() const;
    void setValue(double valor);
    int decimalPlaces() const { return m_casas; }
    void setDecimalPlaces(int casas);

    // The text as a number, or nothing when it is not one.
    static std::optional<double> TextoParaNumero(const QString& texto);
    // Whether the text is a minus and/or a decimal separator with no digit.
    static bool EhInicioDeNumero(const QString& texto);

protected:
    bool event(QEvent* evento) override;

private:
    QString Formata(double valor) const;
    void Reformata();

    double m_valor = 0;
    int m_casas = 0;
};
