#include "TNumericEdit.h"

#include "Conversoes.h"
#include "TextoInteiro.h"

#include <QEvent>
#include <QLocale>
#include <QValidator>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace {

enum class Forma { Numero, Inicio, Outra };

// How `texto` stands to a number as the edit writes one under the user's
// locale: an optional leading minus, the locale's digits and at most one
// decimal separator. No exponent, no plus, no group separator (the display
// format leaves it out), no blanks and no other locale's signs, even where
// QLocale would read them.
Forma FormaDoTexto(const QString& texto)
{
    const QLocale local;
    const QString menos = local.negativeSign();
    const QString separador = local.decimalPoint();
    QString digitos[10];
    for (int i = 0; i < 10; ++i)
        digitos[i] = local.toString(i);

    QStringView resto(texto);
    if (resto.startsWith(menos))
        resto = resto.mid(menos.size());
    bool separado = false;
    bool algarismo = false;
    while (!resto.isEmpty()) {
        if (!separado && resto.startsWith(separador)) {
            separado = true;
            resto = resto.mid(separador.size());
            continue;
        }
        const QString* digito =
            std::find_if(std::begin(digitos), std::end(digitos), [&](const QString& d) { return resto.startsWith(d); });
        if (digito == std::end(digitos))
            return Forma::Outra;
        algarismo = true;
        resto = resto.mid(digito->size());
    }
    return algarismo ? Forma::Numero : Forma::Inicio;
}

// Takes only text that is a number as the edit writes one (or empty, which
// is 0), as it is typed or pasted. A minus or a separator alone is the
// start of one and may stay while the user types; fixup, run when the user
// leaves the edit or presses Enter, makes it 0.
class ValidadorNumero : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int&) const override
    {
        if (TNumericEdit::TextoParaNumero(texto))
            return Acceptable;
        return TNumericEdit::EhInicioDeNumero(texto) ? Intermediate : Invalid;
    }
    void fixup(QString& texto) const override
    {
        if (TNumericEdit::EhInicioDeNumero(texto))
            texto = QLocale().toString(0);
    }
};

}

TNumericEdit::TNumericEdit(QWidget* parent) : QLineEdit(parent)
{
    AceitaTextoInteiro(this);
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
    if (texto.isEmpty())
        return 0.0;
    if (FormaDoTexto(texto) != Forma::Numero)
        return std::nullopt;
    return TentaStrToFloat(texto);
}

bool TNumericEdit::EhInicioDeNumero(const QString& texto)
{
    return !texto.isEmpty() && FormaDoTexto(texto) == Forma::Inicio;
}

bool TNumericEdit::event(QEvent* evento)
{
    const bool tratado = QLineEdit::event(evento);
    // A key that the edit leaves to the window may be one of its shortcuts
    // (Alt+G saves, with the focus still here): the start of a number left
    // in the edit becomes 0 first, so the save never stores it.
    if (evento->type() == QEvent::ShortcutOverride && !evento->isAccepted() && EhInicioDeNumero(text())) {
        m_valor = 0;
        Reformata();
    }
    return tratado;
}

double TNumericEdit::value() const
{
    // The number keeps its full precision behind the display format; only
    // text that differs from the shown number (typed, not yet left) counts.
    if (text() == Formata(m_valor))
        return m_valor;
    if (const auto numero = TextoParaNumero(text()))
        return *numero;
    if (EhInicioDeNumero(text()))
        return 0;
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
