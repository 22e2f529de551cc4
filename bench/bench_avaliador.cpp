// One test request to an evaluation device on loopback, as "Testar
// avaliador" makes it: the device looked up in table Celular of a database
// on the test Firebird server with the values on the main window, then the
// POST and its answer read. Beside it, in the same run: the request alone
// (address known), the lookup alone, the HTTP client alone, and the
// command-line curl posting the same body to the same device.
//
// Needs the throwaway test server; run it as
//   bash scripts/servidor-firebird-teste.sh executa build-bench/bench/bench_avaliador
// (the script starts the server, names it in PRAVIX_FB_* and stops it after).
#include "Ambiente.h"
#include "ClienteHttp.h"
#include "Dialogos.h"
#include "TRadioGroup.h"
#include "WebServ.MobileAvaliador.h"
#include "firebird/ClienteFirebird.h"
#include "uConfig.h"
#include "uDmMaster.h"
#include "ui_uConfig.h"

// The test device, compiled into this program as it is into the tests.
#include "../tests/support/DispositivoHttpTeste.cpp"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

extern char** environ;

namespace {

const QByteArray CorpoDoTeste = R"({"pedidoVenda":"0110480010","nomeCliente":"Tavilo",)"
                                R"("nomeVendedor":"Aqui vai o nome do vendedor","valorVenda":"1000","status":"teste"})";

struct Servidor {
    int porta = 0;
    QString senha;
    QString pasta;
    QString banco;
};

Servidor g_servidor;
std::unique_ptr<DispositivoHttpTeste> g_dispositivo;
TfrmPrincipal* g_janela = nullptr;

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

bool Isql(const QStringList& argumentos, const QByteArray& entrada)
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), argumentos);
    isql.write(entrada);
    isql.closeWriteChannel();
    return isql.waitForFinished(30000) && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0;
}

// A database of its own in the server's folder, with the device registered
// for store "01", till 1.
bool CriaBanco()
{
    g_servidor.banco = g_servidor.pasta + QStringLiteral("/bancos/bench-") + QUuid::createUuid().toString(QUuid::Id128);
    if (!QDir().mkpath(g_servidor.banco))
        return false;
    if (::geteuid() == 0) {
        const passwd* firebird = ::getpwnam("firebird");
        if (!firebird || ::chown(QFile::encodeName(g_servidor.banco).constData(), firebird->pw_uid, firebird->pw_gid) != 0)
            return false;
    }
    const QString conexao = QStringLiteral("127.0.0.1/%1:%2/PRAVIX.GDB").arg(g_servidor.porta).arg(g_servidor.banco);
    return Isql({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
                 g_servidor.senha},
                QStringLiteral("SET SQL DIALECT 1;\nCREATE DATABASE '%1' DEFAULT CHARACTER SET WIN1252;\n"
                               "CREATE TABLE Celular (UuId VARCHAR(40) NOT NULL, Ip VARCHAR(40), Plataforma VARCHAR(20),"
                               " Versao VARCHAR(20), Operador VARCHAR(40), Loja VARCHAR(2), Caixa INTEGER,"
                               " Status VARCHAR(20));\nCOMMIT;\n"
                               "INSERT INTO Celular VALUES ('bench', '%2', 'Android', '1', 'Operador', '01', 1, 'ATIVO');\n"
                               "COMMIT;\n")
                    .arg(conexao, g_dispositivo->Ip())
                    .toUtf8());
}

bool Testa(TMobileAvaliador& cliente)
{
    return cliente.Executa(g_janela, MobAval_TestarAvaliador, QStringLiteral("0110480010"), QStringLiteral("Tavilo"),
                           QStringLiteral("Aqui vai o nome do vendedor"), 1000.0, 3)
        && !cliente.Resp().Erro;
}

// The lookup and the request, as one press of "Testar avaliador" makes them.
void BM_LocalizaEEnvia(benchmark::State& estado)
{
    for (auto _ : estado) {
        TMobileAvaliador cliente(g_janela);
        if (!Testa(cliente))
            estado.SkipWithError("the device did not answer \"deu certo\"");
    }
}
BENCHMARK(BM_LocalizaEEnvia)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The device lookup alone: connect with the values on screen, query, close.
void BM_SoALocalizacao(benchmark::State& estado)
{
    for (auto _ : estado) {
        TMobileAvaliador cliente(g_janela);
        if (cliente.getCelularIP() != g_dispositivo->Ip())
            estado.SkipWithError("the device was not found");
    }
}
BENCHMARK(BM_SoALocalizacao)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// The request alone, the address known: body, POST, answer read.
void BM_SoARequisicao(benchmark::State& estado)
{
    TMobileAvaliador cliente(g_janela);
    for (auto _ : estado) {
        if (!Testa(cliente))
            estado.SkipWithError("the device did not answer \"deu certo\"");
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
BENCHMARK(BM_CurlDeLinhaDeComando)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    g_servidor.porta = qEnvironmentVariableIntValue("PRAVIX_FB_PORTA");
    g_servidor.senha = qEnvironmentVariable("PRAVIX_FB_SENHA");
    g_servidor.pasta = qEnvironmentVariable("PRAVIX_FB_PASTA");
    if (g_servidor.porta <= 0 || g_servidor.senha.isEmpty() || g_servidor.pasta.isEmpty()) {
        fprintf(stderr, "No Firebird test server. Run: bash scripts/servidor-firebird-teste.sh executa %s\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    for (const char* nome : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(nome);
    QTemporaryDir casa;
    setenv("XDG_CONFIG_HOME", casa.path().toLocal8Bit().constData(), 1);
    setenv("XDG_STATE_HOME", casa.path().toLocal8Bit().constData(), 1);
    setenv("CUPS_SERVER", (casa.path() + QStringLiteral("/no-cups.sock")).toLocal8Bit().constData(), 1);
    QApplication aplicacao(argc, argv);
    g_dispositivo = std::make_unique<DispositivoHttpTeste>();
    if (!CriaBanco()) {
        fprintf(stderr, "Could not create the benchmark's database\n");
        return 2;
    }
    DefineDialogos(&g_semCaixas);
    int codigo = 0;
    {
        TfrmPrincipal janela;
        TDmMaster dados;
        g_janela = &janela;
        Ui::TfrmPrincipal& ui = *janela.ui;
        ui.rgLocalizacao->setItemIndex(0);
        ui.cbUsarBancoOffline->setChecked(false);
        ui.cbUsarVarBan->setChecked(false);
        ui.EdUser->setText(QStringLiteral("SYSDBA"));
        QString digitada = g_servidor.senha;
        digitada.chop(3); // the program appends the suffix again
        ui.EdCNH->setText(digitada);
        ui.edDbPorta->setText(QString::number(g_servidor.porta));
        ui.edDiretorio->setText(g_servidor.banco);
        ui.cbxLoja->setCurrentIndex(0);
        ui.Caixa_Num->setValue(1);

        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            codigo = 1;
        else
            benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        g_janela = nullptr;
    }
    FinalizaClienteBanco();
    DefineDialogos(nullptr);
    g_dispositivo.reset();
    return codigo;
}
