// Speed of the error translation: each text the rules are written for, as the
// access layer and the data layer hand them over, and a few long texts that
// make every rule scan the whole text.
#include "bibliotecaErroTraduz.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <string_view>
#include <vector>

namespace {

struct Texto {
    const char* nome;
    std::u16string_view texto;
};

constexpr Texto kTextos[] = {
    {"rede", u"Unable to complete network request to host \"127.0.0.1\".\rFailed to establish a connection."},
    {"rede_host_desconhecido", u"Unable to complete network request to host \"X\".\rFailed to locate host machine.\r"
                               u"The specified name was not found in the hosts file or Domain Name Services."},
    {"rejeitada", u"connection rejected by remote interface"},
    {"chave_duplicada", u"violation of PRIMARY or UNIQUE KEY constraint \"PK_PROD01\" on table \"PROD01\"\r"
                        u"Problematic key value is (\"CODIGO\" = 123)"},
    {"chave_sem_valor", u"violation of PRIMARY or UNIQUE KEY constraint \"PK_PROD01\" on table \"PROD01\""},
    {"campo_real", u"'abc' is not a valid floating point value for field 'PRECO'"},
    {"campo_faixa", u"5 is not a valid value for field 'QTD'. The allowed range is 1 to 3"},
    {"campo_inteiro", u"'abc' is not a valid integer value"},
    {"campo_data_hora", u"'x' is not a valid date and time"},
    {"campo_obrigatorio", u"Field 'NOME' must have a value"},
    {"sql_coluna", u"Dynamic SQL Error\rSQL error code = -206\rColumn unknown\rCL.IPX\rAt line 1, column 8"},
    {"sql_gatilho", u"exception 1\rEXCLUIR_PRODUTO\rProduto possui movimento\rAt trigger 'PROD01_BD' line: 1, col: 60"},
    {"foco", u"Cannot focus a disabled or invisible window"},
    {"cancelado", u"The requested operation has been cancelled by the user"},
    {"senha_certificado", u"PFXDataToCertContextWinApi: Senha informada está errada"},
    {"desconhecido_senha",
     u"Your user name and password are not defined. Ask your database administrator to set up a Firebird login."},
    {"desconhecido_curto", u"I/O error 32"},
};

QString Repetir(QStringView linha, qsizetype tamanho)
{
    QString texto;
    texto.reserve(tamanho + linha.size());
    while (texto.size() < tamanho)
        texto.append(linha);
    return texto;
}

void BM_TraduzirTabela(benchmark::State& state)
{
    const Texto& caso = kTextos[state.range(0)];
    const QString texto = QString::fromUtf16(caso.texto.data(), qsizetype(caso.texto.size()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ErroTraduzir(texto));
    state.SetLabel(caso.nome);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TraduzirTabela)->DenseRange(0, int(std::size(kTextos)) - 1);

// 64 Ki characters each.
constexpr qsizetype kLongo = 64 * 1024;

// No rule applies: every search runs over the whole text.
void BM_TraduzirLongoDesconhecido(benchmark::State& state)
{
    const QString texto = Repetir(u"Linha de uma mensagem que nenhuma regra conhece\r", kLongo);
    for (auto _ : state)
        benchmark::DoNotOptimize(ErroTraduzir(texto));
    state.SetBytesProcessed(state.iterations() * texto.size() * qsizetype(sizeof(char16_t)));
}
BENCHMARK(BM_TraduzirLongoDesconhecido);

// Many tag lines, many numbers: the tag search and the removal of every
// occurrence of the lowest.
void BM_TraduzirLongoTags(benchmark::State& state)
{
    QString texto;
    for (int n = 99; texto.size() < kLongo; n = n == 1 ? 99 : n - 1)
        texto += QStringLiteral("\rexception %1\rlinha").arg(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(ErroTraduzir(texto));
    state.SetBytesProcessed(state.iterations() * texto.size() * qsizetype(sizeof(char16_t)));
}
BENCHMARK(BM_TraduzirLongoTags);

// A trigger error whose "exception 13" lines reassemble after each removal,
// so the removal runs its thirty passes.
void BM_TraduzirLongoGatilho(benchmark::State& state)
{
    QString encaixado = QStringLiteral("exception 13\r");
    for (int i = 0; i < 30; ++i)
        encaixado = QStringLiteral("exception 1") + encaixado + QStringLiteral("3\r");
    QString texto = Repetir(encaixado, kLongo);
    texto += QStringLiteral("Mensagem\rAt trigger 'PROD01_BD' line: 1, col: 60");
    for (auto _ : state)
        benchmark::DoNotOptimize(ErroTraduzir(texto));
    state.SetBytesProcessed(state.iterations() * texto.size() * qsizetype(sizeof(char16_t)));
}
BENCHMARK(BM_TraduzirLongoGatilho);

} // namespace

BENCHMARK_MAIN();
