#include "EmbaralhaSenha.h"

#include "PaginaCodigoAnsi.h"

#include <optional>

int CodigoWin1252(char16_t caractere)
{
    // Below U+0100 every code unit keeps its value: Latin-1 matches the code
    // page there, and the C1 controls it replaces have no byte of their own
    // (the five it leaves unassigned are their own byte). The 27 all lie
    // above; any other character keeps its value too, not a "?".
    if (caractere < 0x100)
        return caractere;
    const std::optional<quint8> byte = ByteAnsi(caractere);
    return byte ? *byte : caractere;
}

QString EmbaralhaTexto(const QString& texto, quint16 chave)
{
    QString resultado(texto.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const quint32 byte = static_cast<quint32>(CodigoWin1252(texto.at(i).unicode()));
        const quint32 posicao = static_cast<quint32>(i + 1); // only its low 8 bits matter
        // Unsigned arithmetic: the wrap-around is the intended modulo.
        const auto saida = static_cast<quint8>(quint32{chave} - byte - posicao);
        resultado[i] = QChar(CaractereAnsi(saida));
    }
    return resultado;
}

quint16 ChaveEmbaralhamento(qsizetype comprimento)
{
    return static_cast<quint16>(static_cast<quint64>(comprimento) + AdendoChaveEmbaralhamento);
}
