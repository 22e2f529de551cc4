// "Testar a conexão" against a local Firebird server, cold (no pooled
// attachment: a fresh attach each time) and warm (the pool holds one),
// beside isql-fb doing one attach and detach to the same database, and
// isql-fb starting without attaching (its own start-up cost). Two parts of
// the warm press are measured apart: the database work (settings from the
// window, the candidate test and the opening, each from the pool after a
// round trip, and the close) and the information box, whose cost is the
// repaint of the disabled window while pending messages are processed.
//
// Needs the throwaway test server; run it as
//   bash scripts/servidor-firebird-teste.sh executa build-bench/bench/bench_conexao

#include "AmbienteBenchmark.h"
#include "BancoBenchmark.h"
#include "BibliotecaDB.Connection.h"
#include "ClienteBanco.h"
#include "Controles.h"
#include "Costura.h"
#include "Dialogos.h"
#include "firebird/ClienteFirebird.h"
#include "uConfig.h"
#include "uDmMaster.h"

#include <QApplication>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

DialogosSilenciosos g_dialogos;
BancoBenchmark g_banco;
TfrmPrincipal* g_janela = nullptr;

bool Isql(const QStringList& argumentos, const QByteArray& entrada)
{
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), argumentos);
    isql.write(entrada);
    isql.closeWriteChannel();
    return isql.waitForFinished(30000) && isql.exitStatus() == QProcess::NormalExit && isql.exitCode() == 0;
}

QStringList Credenciais()
{
    return {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-password"),
            g_banco.servidor->Senha()};
}

QString Arquivo()
{
    return g_banco.pasta + QStringLiteral("/PRAVIX.GDB");
}

void Pressiona(benchmark::State& estado)
{
    g_dialogos.ultimo.clear();
    Controles(g_janela)->btnTestarConecxao->click();
    if (g_dialogos.ultimo != QStringLiteral("Conectado com sucesso!"))
        estado.SkipWithError(g_dialogos.ultimo.toUtf8().constData());
}

void BM_TestarConexaoFrio(benchmark::State& estado)
{
    for (auto _ : estado) {
        estado.PauseTiming();
        EsvaziaPool();
        estado.ResumeTiming();
        Pressiona(estado);
    }
}
BENCHMARK(BM_TestarConexaoFrio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_TestarConexaoQuente(benchmark::State& estado)
{
    Pressiona(estado);
    for (auto _ : estado)
        Pressiona(estado);
}
BENCHMARK(BM_TestarConexaoQuente)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_ConectarQuente(benchmark::State& estado)
{
    for (auto _ : estado) {
        if (!DmMaster->DbConectar(g_janela))
            estado.SkipWithError(g_dialogos.ultimo.toUtf8().constData());
        DmMaster->IBServer->Close();
    }
}
BENCHMARK(BM_ConectarQuente)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_CaixaDeInformacao(benchmark::State& estado)
{
    for (auto _ : estado)
        MsgInformacao(g_janela, QStringLiteral("Conectado com sucesso!"));
}
BENCHMARK(BM_CaixaDeInformacao)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// One attach and detach through the program's own client, without the pool.
void BM_AnexaEDesanexa(benchmark::State& estado)
{
    TConexaoBanco conexao;
    conexao.Server = QStringLiteral("127.0.0.1/%1").arg(g_banco.servidor->Porta());
    conexao.Database = Arquivo();
    conexao.Username = QStringLiteral("SYSDBA");
    conexao.Password = g_banco.servidor->Senha();
    for (auto _ : estado) {
        try {
            conexao.Connect();
        } catch (const EErroBanco& e) {
            estado.SkipWithError(e.what());
            break;
        }
        conexao.Close();
    }
}
BENCHMARK(BM_AnexaEDesanexa)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_IsqlAnexaESai(benchmark::State& estado)
{
    for (auto _ : estado)
        if (!Isql(Credenciais() << g_banco.servidor->StringConexao(Arquivo()), "quit;\n"))
            estado.SkipWithError("isql-fb could not attach");
}
BENCHMARK(BM_IsqlAnexaESai)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_IsqlSemAnexar(benchmark::State& estado)
{
    for (auto _ : estado)
        if (!Isql(Credenciais(), "quit;\n"))
            estado.SkipWithError("isql-fb did not run");
}
BENCHMARK(BM_IsqlSemAnexar)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}

int main(int argc, char** argv)
{
    AmbienteBenchmark ambiente;
    QApplication aplicacao(argc, argv);
    const std::optional<BancoBenchmark> banco = CriaBancoBenchmark(argv[0]);
    if (!banco)
        return 2;
    g_banco = *banco;
    const SubstituiCostura<IDialogos> silenciosos(g_dialogos);
    int codigo = 0;
    {
        TfrmPrincipal janela;
        TDmMaster dados;
        g_janela = &janela;
        janela.show();
        ApontaJanelaParaOBanco(janela, g_banco);
        codigo = RodaBenchmarks(argc, argv);
        g_janela = nullptr;
    }
    FinalizaClienteBanco();
    return codigo;
}
