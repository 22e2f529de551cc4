#include "TextoConexao.h"

#include "PaginaCodigoAnsi.h"

namespace {

// Length of the well-formed UTF-8 sequence of two to four bytes that starts
// at `i`, or 0 when none does (no overlong forms, surrogates or code points
// past U+10FFFF).
qsizetype SequenciaUtf8(const QByteArray& bytes, qsizetype i)
{
    const auto byte = [&bytes](qsizetype k) { return k < bytes.size() ? static_cast<quint8>(bytes.at(k)) : 0; };
    const quint8 primeiro = byte(i);
    qsizetype tamanho = 0;
    // The range of the second byte; the others are always 0x80-0xBF.
    quint8 minimo = 0x80;
    quint8 maximo = 0xBF;
    if (primeiro >= 0xC2 && primeiro <= 0xDF) {
        tamanho = 2;
    } else if (primeiro >= 0xE0 && primeiro <= 0xEF) {
        tamanho = 3;
        if (primeiro == 0xE0)
            minimo = 0xA0;
        else if (primeiro == 0xED)
            maximo = 0x9F;
    } else if (primeiro >= 0xF0 && primeiro <= 0xF4) {
        tamanho = 4;
        if (primeiro == 0xF0)
            minimo = 0x90;
        else if (primeiro == 0xF4)
            maximo = 0x8F;
    } else {
        return 0;
    }
    for (qsizetype k = 1; k < tamanho; ++k) {
        const quint8 seguinte = byte(i + k);
        if (seguinte < (k == 1 ? minimo : 0x80) || seguinte > (k == 1 ? maximo : 0xBF))
            return 0;
    }
    return tamanho;
}

}

QByteArray ParaConexao(const QString& texto)
{
    return ParaAnsi(texto);
}

QString DaConexao(const QByteArray& bytes)
{
    return DeAnsi(bytes);
}

QString DaLinhaDeStatus(const QByteArray& linha)
{
    QString texto;
    texto.reserve(linha.size());
    for (qsizetype i = 0; i < linha.size();) {
        if (const qsizetype tamanho = SequenciaUtf8(linha, i); tamanho > 0) {
            texto += QString::fromUtf8(linha.constData() + i, tamanho);
            i += tamanho;
        } else {
            texto += QChar(CaractereAnsi(static_cast<quint8>(linha.at(i))));
            ++i;
        }
    }
    return texto;
}
