#pragma once
// A line edit holding a number, shown in a display format. Typed or pasted
// text is taken as a number in the machine's number format (empty text is
// 0); text that would not be a number is refused as it is typed or pasted.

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

private:
    QString Formata(double valor) const;
    void Reformata();

    double m_valor = 0;
    int m_casas = 0;
};
