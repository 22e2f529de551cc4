// One test request to an evaluation device on loopback, as "Testar
// avaliador" makes it: the device looked up in table Celular of a database
// on the test Firebird server with the values on the main window, then the
// POST and its answer read. Beside it, in the same run: the request alone
// (address known), the lookup alone, the HTTP client alone, and the
// command-line curl posting the same body to the same device.
//
// Needs the throwaway test server; run it as
//   bash scripts/servidor-firebird-teste.sh executa build-bench/bench/bench_avaliador
#include "AmbienteBenchmark.h"
#include "BancoBenchmark.h"
#include "ClienteBanco.h"
#include "Controles.h"
#include "Costura.h"
#include "Dialogos.h"
#include "DispositivoHttpTeste.h"
#include "PedidosAvaliador.h"
#include "WebServ.MobileAvaliador.h"
#include "http/ClienteHttp.h"
#include "uConfig.h"
#include "uDmMaster.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <memory>

extern char** environ;

namespace {

std::unique_ptr<DispositivoHttpTeste> g_dispositivo;
TfrmPrincipal* g_janela = nullptr;
// Boxes come up only after a failure.
DialogosSilenciosos g_dialogos;

bool Testa(TMobileAvaliador& cliente)
{
    return cliente.Executa(g_janela, MobAval_TestarAvaliador, QStringLiteral("0110480010"), QStringLiteral("Tavilo"),
                           QStringLiteral("Aqui vai o nome do vendedor"), 1000.0, 3)
           && !cliente.Resp().Erro;
}

// A failed run, reported with the last box's text when one came up.
void Falhou(benchmark::State& estado, const char* motivo)
{
    estado.SkipWithError(g_dialogos.ultimo.isEmpty() ? motivo : g_dialogos.ultimo.toUtf8().constData());
}

// The lookup and the request, as one press of "Testar avaliador" makes them.
void BM_LocalizaEEnvia(benchmark::State& estado)
{
    for (auto _ : estado) {
        TMobileAvaliador cliente(g_janela);
        if (!Testa(cliente))
            Falhou(estado, "the device did not answer \"deu certo\"");
    }
}
BENCHMARK(BM_LocalizaEEnvia)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The device lookup alone: connect with the values on screen, query, close.
void BM_SoALocalizacao(benchmark::State& estado)
{
    for (auto _ : estado) {
        TMobileAvaliador cliente(g_janela);
        if (cliente.getCelularIP() != g_dispositivo->Ip())
            Falhou(estado, "the device was not found");
    }
}
BENCHMARK(BM_SoALocalizacao)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The request alone, the address known: body, POST, answer read.
void BM_SoARequisicao(benchmark::State& estado)
{
    TMobileAvaliador cliente(g_janela);
    for (auto _ : estado) {
        if (!Testa(cliente))
            Falhou(estado, "the device did not answer \"deu certo\"");
    }
}
BENCHMARK(BM_SoARequisicao)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_ClienteHttpSozinho(benchmark::State& estado)
{
    RequisicaoHttp requisicao;
    requisicao.metodo = "POST";
    requisicao.url = g_dispositivo->Url().toUtf8();
    requisicao.cabecalhos << "Content-Type: application/json";
    requisicao.corpo = CorpoDoTeste;
    for (auto _ : estado) {
        if (ClienteHttp().Executa(requisicao).codigo != 200)
            estado.SkipWithError("no 200");
    }
}
BENCHMARK(BM_ClienteHttpSozinho)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The command-line tool, as a person would use it to try the device.
void BM_CurlDeLinhaDeComando(benchmark::State& estado)
{
    const QByteArray url = g_dispositivo->Url().toUtf8();
    const char* argumentos[] = {"curl",
                                "-s",
                                "-f",
                                "-o",
                                "/dev/null",
                                "-X",
                                "POST",
                                "-H",
                                "Content-Type: application/json",
                                "--data-binary",
                                CorpoDoTeste.constData(),
                                url.constData(),
                                nullptr};
    for (auto _ : estado) {
        pid_t processo = 0;
        if (posix_spawnp(&processo, "curl", nullptr, nullptr, const_cast<char* const*>(argumentos), environ) != 0) {
            estado.SkipWithError("curl is not installed");
            break;
        }
        int situacao = 0;
        waitpid(processo, &situacao, 0);
        if (!WIFEXITED(situacao) || WEXITSTATUS(situacao) != 0) {
            estado.SkipWithError("curl failed");
            break;
        }
    }
}
BENCHMARK(BM_CurlDeLinhaDeComando)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    AmbienteBenchmark ambiente;
    DispensaProxies();
    QApplication aplicacao(argc, argv);
    g_dispositivo = std::make_unique<DispositivoHttpTeste>();
    // The device registered for store "01", till 1.
    const std::optional<BancoBenchmark> banco = CriaBancoBenchmark(
        argv[0], ServidorFirebird::SqlTabelaCelular()
                     + QStringLiteral("INSERT INTO Celular VALUES ('bench', '%1', 'Android', '1', 'Operador', '01', 1, "
                                      "'ATIVO');")
                           .arg(g_dispositivo->Ip()));
    if (!banco)
        return 2;
    const SubstituiCostura<IDialogos> silenciosos(g_dialogos);
    int codigo = 0;
    {
        TfrmPrincipal janela;
        TDmMaster dados;
        g_janela = &janela;
        ApontaJanelaParaOBanco(janela, *banco);
        Controles(janela)->cbxLoja->setCurrentIndex(0);
        Controles(janela)->Caixa_Num->setValue(1);
        codigo = RodaBenchmarks(argc, argv);
        g_janela = nullptr;
    }
    FinalizaClienteBanco();
    g_dispositivo.reset();
    return codigo;
}
