#include "TNumericEdit.h"

#include "Conversoes.h"

#include <QLocale>
#include <QValidator>

#include <cmath>
#include <optional>

namespace {

// Takes only text that is a number in the machine's format (or empty, which
// is 0), as it is typed or pasted: text left in the edit is always one, so
// a save made while the focus is still here stores a number. A sign or a
// decimal separator alone is refused too; a minus goes in front of digits.
class ValidadorNumero : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        return TNumericEdit::TextoParaNumero(texto) ? Acceptable : Invalid;
    }
};

}

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new ValidadorNumero(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Reformata();
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (text() == Formata(m_valor))
            return;
        if (const auto numero = TextoParaNumero(text()))
            m_valor = *numero;
        Reformata();
    });
}

std::optional<double> TNumericEdit::TextoParaNumero(const QString& texto)
{
    if (Trim(texto).isEmpty())
        return 0.0;
    return TentaStrToFloat(texto);
}

double TNumericEdit::value() const
{
    // The number keeps its full precision behind the display format; only
    // text that differs from the shown number (typed, not yet left) counts.
    if (text() == Formata(m_valor))
        return m_valor;
    if (const auto numero = TextoParaNumero(text()))
        return *numero;
    return m_valor;
}

void TNumericEdit::setValue(double valor)
{
    m_valor = std::isfinite(valor) ? valor : 0.0;
    Reformata();
}

void TNumericEdit::setDecimalPlaces(int casas)
{
    m_casas = qBound(0, casas, 8);
    Reformata();
}

QString TNumericEdit::Formata(double valor) const
{
    const QLocale local;
    QString texto = local.toString(valor, 'f', m_casas);
    texto.remove(local.groupSeparator());
    return texto;
}

void TNumericEdit::Reformata()
{
    setText(Formata(m_valor));
}
