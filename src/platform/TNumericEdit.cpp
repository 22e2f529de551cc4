#include "TNumericEdit.h"

#include "Conversoes.h"

#include <QLocale>

#include <cmath>
#include <optional>

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(parent)
{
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
