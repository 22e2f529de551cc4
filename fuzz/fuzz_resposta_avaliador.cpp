// Fuzz target of the evaluation device's answer: any status code and any
// body bytes must be read without a crash, a hang or a read out of bounds,
// and the reading must agree with Qt's own parser about the member "status".
//
// Input: two bytes of status code (little-endian; the values 200 and the
// rest alike reach the reader), then the body, read as UTF-8 text as an
// answer without a declared charset is. The body also goes through the
// request's string writer as UTF-16, which must give pure ASCII that reads
// back as the same text.
#include "EscritaJson.h"
#include "LeituraJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void VerificaLeitura(int codigo, const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    const LeituraRetorno leitura = LeRetornoAvaliador(codigo, texto);
    if (codigo != 200) {
        if (leitura != LeituraRetorno::CodigoNao200)
            std::abort();
        return;
    }
    if (leitura == LeituraRetorno::CodigoNao200)
        std::abort();

    // Qt's parser is the judge of validity: readable exactly when it sees an
    // object with a member "status" (which of several it keeps does not matter).
    const QByteArray corpo = texto.toUtf8();
    const QJsonDocument documento = QJsonDocument::fromJson(corpo);
    const bool temStatus = documento.isObject() && documento.object().contains(QStringLiteral("status"));
    if ((leitura != LeituraRetorno::Ilegivel) != temStatus)
        std::abort();
    if (!temStatus)
        return;
    // With a single "status" (none spelled with escapes), the first is the
    // one Qt keeps.
    if (corpo.count("status") == 1 && !corpo.contains('\\')) {
        const QJsonValue valor = documento.object().value(QStringLiteral("status"));
        const bool deuCerto = valor.isString() && valor.toString() == QStringLiteral("deu certo");
        if (deuCerto != (leitura == LeituraRetorno::DeuCerto))
            std::abort();
    }
}

void VerificaEscrita(const std::uint8_t* dados, std::size_t tamanho)
{
    QString texto(qsizetype(tamanho / 2), Qt::Uninitialized);
    bool semSurrogateSozinho = true;
    for (std::size_t i = 0; i < tamanho / 2; ++i)
        texto[qsizetype(i)] = QChar(char16_t(dados[2 * i] | (dados[2 * i + 1] << 8)));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            semSurrogateSozinho = false;
    }

    const QByteArray json = TextoJson(texto);
    for (const char byte : json)
        if (byte < 32 || byte > 127)
            std::abort();
    // Every code unit is written on its own, so a lone surrogate is too; a
    // reader may then replace it, so the text comes back only without them.
    const QJsonDocument lido = QJsonDocument::fromJson('[' + json + ']');
    if (!lido.isArray())
        std::abort();
    if (semSurrogateSozinho && lido.array().at(0).toString() != texto)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    if (tamanho < 2)
        return 0;
    const int codigo = dados[0] | (dados[1] << 8);
    const QByteArray corpo(reinterpret_cast<const char*>(dados + 2), qsizetype(tamanho - 2));
    VerificaLeitura(codigo, corpo);
    VerificaEscrita(dados + 2, tamanho - 2);
    return 0;
}
