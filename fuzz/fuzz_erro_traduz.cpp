// Fuzz target of the error translation: any text, including lone surrogates,
// must come back without a crash, a hang or a read out of bounds.
//
// Input: the first byte chooses how the rest is read. Even: UTF-8 (what a
// person would type into a seed file). Odd: little-endian UTF-16 code units,
// taken as they are, so unpaired surrogates and U+0000 reach every routine.
#include "bibliotecaErroTraduz.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString Ler(const std::uint8_t* dados, std::size_t tamanho)
{
    if (tamanho == 0)
        return {};
    const std::uint8_t modo = dados[0];
    ++dados;
    --tamanho;
    if (modo % 2 == 0)
        return QString::fromUtf8(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
    QString texto(qsizetype(tamanho / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i < tamanho / 2; ++i)
        texto[qsizetype(i)] = QChar(char16_t(dados[2 * i] | (dados[2 * i + 1] << 8)));
    return texto;
}

// A translator that does not recognise a text must leave it as it was.
void Verificar(bool (*tradutor)(QString&), const QString& texto)
{
    QString copia = texto;
    if (!tradutor(copia) && copia != texto)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QString texto = Ler(dados, tamanho);

    const QString traduzido = ErroTraduzir(texto);
    // Same text, same answer: nothing is carried over between calls.
    if (ErroTraduzir(texto) != traduzido)
        std::abort();

    // The clean-up only ever removes.
    const QString limpo = ErroExcecaoLimpar(texto);
    if (limpo.size() > texto.size())
        std::abort();

    Verificar(ErroRedeTraduzir, limpo);
    Verificar(ErroChaveDuplicadaTraduzir, limpo);
    Verificar(ErroCampoTraduzir, limpo);
    Verificar(ErroSQLTraduzir, limpo);
    Verificar(ErroFocoTraduzir, limpo);
    Verificar(ErroCanceladoTraduzir, limpo);

    ErroTabelaDescricao(texto);
    ErroChaveDescricao(texto);
    return 0;
}
