/*
 * Converts between numbers and the text forms used by stored settings and numeric edits. Parsers
 * come in pairs: the Tenta form returns an empty optional on bad text, and the plain form wraps it
 * and throws EConvertError. The double-to-integer conversions share Limita, which clamps to the
 * target range. FloatToStr only picks the locale's separator for FloatToStrGeral.
 */
#include "Conversoes.h"

#include "Excecoes.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <limits>

QString Trim(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    // A text made only of characters up to U+0020 comes back empty.
    while (inicio < fim && texto.at(inicio).unicode() <= 0x20)
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= 0x20)
        --fim;
    return texto.mid(inicio, fim - inicio);
}

std::optional<qint32> TentaStrToInt(const QString& texto)
{
    qsizetype i = 0;
    // Only leading spaces are skipped, so a tab or any trailing blank makes the pattern below
    // fail.
    while (i < texto.size() && texto.at(i) == u' ')
        ++i;
    const QString resto = texto.mid(i);
    static const QRegularExpression inteiro(QStringLiteral("^[+-]?[0-9]+$"));
    if (!inteiro.match(resto).hasMatch())
        return std::nullopt;
    bool ok = false;
    // The pattern allows any digit count, so the range check happens here: "2147483648" matches it
    // but gives no value.
    const qint32 numero = resto.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return numero;
}

qint32 StrToInt(const QString& texto)
{
    if (const auto numero = TentaStrToInt(texto))
        return *numero;
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(texto));
}

std::optional<double> TentaStrToFloat(const QString& texto)
{
    const QString limpo = Trim(texto);
    if (limpo.isEmpty())
        return std::nullopt;
    // The user's format only: its decimal separator, no grouping, no
    // second chance in another format.
    QLocale local;
    // Under pt_BR, "1.234,5" is refused rather than read as 1234.5.
    local.setNumberOptions(local.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    const double numero = local.toDouble(limpo, &ok);
    // A result that is not finite is refused as well.
    if (!ok || !std::isfinite(numero))
        return std::nullopt;
    return numero;
}

double StrToFloat(const QString& texto)
{
    if (const auto numero = TentaStrToFloat(texto))
        return *numero;
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(texto));
}

bool EhHoraDoDia(const QString& texto)
{
    static const QRegularExpression hora(QStringLiteral("^([0-9]{1,2}):([0-9]{1,2})$"));
    const auto achado = hora.match(texto);
    if (!achado.hasMatch())
        return false;
    // The pattern takes one or two digits for each part, so "7:5" passes, while "24:00" fails
    // here.
    return achado.captured(1).toInt() <= 23 && achado.captured(2).toInt() <= 59;
}

namespace {
template <typename Inteiro>
Inteiro Limita(double valor)
{
    // NaN becomes 0, not either end of the range.
    if (std::isnan(valor))
        return 0;
    constexpr double menor = static_cast<double>(std::numeric_limits<Inteiro>::min());
    constexpr double maior = static_cast<double>(std::numeric_limits<Inteiro>::max());
    // Example for qint32: 3e9 gives 2147483647 and -3e9 gives -2147483648, so the cast below only
    // sees values inside the range.
    if (valor <= menor)
        return std::numeric_limits<Inteiro>::min();
    if (valor >= maior)
        return std::numeric_limits<Inteiro>::max();
    return static_cast<Inteiro>(valor);
}
}

qint32 ArredondaPar(double valor)
{
    // With the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return Limita<qint32>(std::nearbyint(valor));
}

qint32 Trunca(double valor)
{
    return Limita<qint32>(std::trunc(valor));
}

qint64 ParaMoeda(double valor)
{
    // The value is scaled before rounding: 1.23456 becomes 12345.6, which rounds to 12346.
    return Limita<qint64>(std::nearbyint(valor * 10000.0));
}

double StrToFloatVazioZero(const QString& texto)
{
    return Trim(texto).isEmpty() ? 0.0 : StrToFloat(texto);
}

QString FloatToStrGeral(double valor, QChar separadorDecimal)
{
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Zero, including -0.0, is written without a sign.
    if (valor == 0)
        return QStringLiteral("0");

    // 15 significant digits, correctly rounded, as d.dddddddddddddde[+-]x;
    // the exponent is read after rounding, so 9.999...95 becomes 1E1.
    // std::to_chars ignores the C library's locale, which QApplication sets
    // from the environment (a "," under pt_BR).
    // The longest form, "1.23456789012345e-308", fits with room to spare.
    char buffer[40];
    const char* const fim =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(valor), std::chars_format::scientific, 14).ptr;
    // The sign is added back at the end, since fabs was formatted.
    const QString cientifico = QString::fromLatin1(buffer, fim - buffer);
    const qsizetype posE = cientifico.indexOf(u'e');
    // Example: 1234.5 gives "1.23450000000000e+03", so the digits are "12345" after the zeros are
    // chopped, and the exponent is 3.
    QString digitos = cientifico.left(posE).remove(u'.');
    const int expoente = cientifico.mid(posE + 1).toInt();
    while (digitos.size() > 1 && digitos.endsWith(u'0'))
        digitos.chop(1);

    QString texto;
    if (expoente >= -4 && expoente < 15) {
        if (expoente >= 0) {
            const qsizetype inteiros = expoente + 1;
            if (digitos.size() <= inteiros) {
                // Example: 1200 has digits "12" and exponent 3, so two zeros are padded to give
                // "1200".
                texto = digitos + QString(inteiros - digitos.size(), u'0');
            } else {
                // Example: 1234.5 has 4 integral digits, which gives "1234", the separator and
                // "5".
                texto = digitos.left(inteiros) + separadorDecimal + digitos.mid(inteiros);
            }
        } else {
            // Example: 0.00012 has exponent -4, so three zeros follow the separator to give
            // "0.00012".
            texto = QStringLiteral("0") + separadorDecimal + QString(-expoente - 1, u'0') + digitos;
        }
    } else {
        // Example: 5e-5 gives "5E-5" and 1e15 gives "1E15".
        texto = digitos.left(1);
        if (digitos.size() > 1)
            texto += separadorDecimal + digitos.mid(1);
        texto += u'E' + QString::number(expoente);
    }
    return valor < 0 ? u'-' + texto : texto;
}

QString FloatToStr(double valor)
{
    const QString separador = QLocale().decimalPoint();
    // An empty decimal point from the locale falls back to '.'.
    return FloatToStrGeral(valor, separador.isEmpty() ? QChar(u'.') : separador.at(0));
}
