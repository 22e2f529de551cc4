// One test request to a device on loopback: the evaluator client's whole
// request (body, POST over libcurl, answer read), the HTTP client alone,
// and the command-line curl posting the same body to the same device, in
// the same run. The device lookup in the shop database is not part of it.
#include "Ambiente.h"
#include "ClienteHttp.h"
#include "ConsultaCelular.h"
#include "Dialogos.h"
#include "WebServ.MobileAvaliador.h"

// The test device, compiled into this program as it is into the tests.
#include "../tests/support/DispositivoHttpTeste.cpp"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <memory>

extern char** environ;

namespace {

const QByteArray CorpoDoTeste = R"({"pedidoVenda":"0110480010","nomeCliente":"Tavilo",)"
                                R"("nomeVendedor":"Aqui vai o nome do vendedor","valorVenda":"1000","status":"teste"})";

std::unique_ptr<DispositivoHttpTeste> g_dispositivo;

class ConsultaNoDispositivo final : public IConsultaCelular {
public:
    CelularConsultado Consulta(QWidget*) override { return {CelularConsultado::Encontrado, g_dispositivo->Ip()}; }
} g_consulta;

// Boxes would only come up after a failure, which stops the benchmark.
class SemCaixas final : public IDialogos {
public:
    int MessageBox(QWidget*, const QString& texto, const QString&, unsigned) override { return Falha(texto); }
    void ShowMessage(const QString& texto) override { Falha(texto); }
    void ReportaErro(const QString& texto) override { Falha(texto); }
    QString SelecionaArquivo(QWidget*, const QString&, const QStringList&, const QString&) override { return {}; }
    QString SelecionaPasta(QWidget*, const QString&, const QString&) override { return {}; }

private:
    static int Falha(const QString& texto)
    {
        std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        std::abort();
    }
} g_semCaixas;

void BM_RequisicaoDoAvaliador(benchmark::State& estado)
{
    QWidget form;
    TMobileAvaliador cliente(&form);
    for (auto _ : estado) {
        if (!cliente.Executa(&form, MobAval_TestarAvaliador, QStringLiteral("0110480010"), QStringLiteral("Tavilo"),
                             QStringLiteral("Aqui vai o nome do vendedor"), 1000.0, 3)
            || cliente.Resp().Erro)
            estado.SkipWithError("the device did not answer \"deu certo\"");
    }
}
BENCHMARK(BM_RequisicaoDoAvaliador)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
BENCHMARK(BM_ClienteHttpSozinho)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The command-line tool, as a person would use it to try the device.
void BM_CurlDeLinhaDeComando(benchmark::State& estado)
{
    const QByteArray url = g_dispositivo->Url().toUtf8();
    const char* argumentos[] = {"curl",          "-s",   "-f", "-o", "/dev/null", "-X", "POST",
                                "-H",            "Content-Type: application/json", "--data-binary",
                                CorpoDoTeste.constData(), url.constData(), nullptr};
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
BENCHMARK(BM_CurlDeLinhaDeComando)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const char* nome : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(nome);
    QTemporaryDir casa;
    setenv("XDG_CONFIG_HOME", casa.path().toLocal8Bit().constData(), 1);
    QApplication aplicacao(argc, argv);
    g_dispositivo = std::make_unique<DispositivoHttpTeste>();
    DefineConsultaCelular(&g_consulta);
    DefineDialogos(&g_semCaixas);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    DefineDialogos(nullptr);
    DefineConsultaCelular(nullptr);
    g_dispositivo.reset();
    return 0;
}
