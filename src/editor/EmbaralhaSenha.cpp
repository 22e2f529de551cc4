#include "EmbaralhaSenha.h"

#include <array>

namespace {

// Windows-1252 at 0x80..0x9F. The five unassigned bytes (0x81, 0x8D, 0x8F,
// 0x90, 0x9D) map to the C1 control of the same value, as the system's
// conversion does, so every byte has a character and comes back to itself.
constexpr std::array<char16_t, 32> kFaixa80a9F = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

char16_t CaractereWin1252(quint8 byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kFaixa80a9F[byte - 0x80];
    return byte;
}

} // namespace

int CodigoWin1252(char16_t caractere)
{
    // Below U+0100 every code unit keeps its value: Latin-1 matches the code
    // page there, and the C1 controls it replaces have no byte of their own
    // (the five it leaves unassigned are their own byte). The 27 all lie above.
    if (caractere < 0x100)
        return caractere;
    for (std::size_t i = 0; i < kFaixa80a9F.size(); ++i) {
        if (kFaixa80a9F[i] == caractere)
            return static_cast<int>(0x80 + i);
    }
    return caractere;
}

QString EmbaralhaTexto(const QString& texto, quint16 chave)
{
    QString resultado(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const quint32 byte = static_cast<quint32>(CodigoWin1252(texto.at(i).unicode()));
        const quint32 posicao = static_cast<quint32>(i + 1); // only its low 8 bits matter
        // Unsigned arithmetic: the wrap-around is the intended modulo.
        const auto saida = static_cast<quint8>(quint32{chave} - byte - posicao);
        resultado[i] = QChar(CaractereWin1252(saida));
    }
    return resultado;
}

quint16 ChaveEmbaralhamento(qsizetype comprimento)
{
    return static_cast<quint16>(static_cast<quint64>(comprimento) + AdendoChaveEmbaralhamento);
}
