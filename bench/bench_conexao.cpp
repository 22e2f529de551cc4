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
// (the script starts the server, names it in PRAVIX_FB_* and stops it after).

#include "BibliotecaDB.Connection.h"
#include "Dialogos.h"
#include "TRadioGroup.h"
#include "firebird/ClienteFirebird.h"
#include "uConfig.h"
#include "uDmMaster.h"
#include "ui_uConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

class DialogosContados final : public IDialogos {
public:
    int MessageBox(QWidget*, const QString& texto, const QString&, unsigned) override
    {
        ultimo = texto;
        return Caixa::IDOK;
    }
    void ShowMessage(const QString& texto) override { ultimo = texto; }
    void ReportaErro(const QString& texto) override { ultimo = texto; }
    QString SelecionaArquivo(QWidget*, const QString&, const QStringList&, const QString&) override { return {}; }
    QString SelecionaPasta(QWidget*, const QString&, const QString&) override { return {}; }
    QString ultimo;
};

struct Servidor {
    int porta = 0;
    QString senha;
    QString pasta;
    QString banco;
};

Servidor g_servidor;
DialogosContados g_dialogos;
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
            g_servidor.senha};
}

QString StringConexao()
{
    return QStringLiteral("127.0.0.1/%1:%2/PRAVIX.GDB").arg(g_servidor.porta).arg(g_servidor.banco);
}

// A database of its own in the server's folder.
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
    return Isql(Credenciais(), QStringLiteral("SET SQL DIALECT 1;\nCREATE DATABASE '%1' DEFAULT CHARACTER SET WIN1252;\n"
                                              "COMMIT;\n")
                                   .arg(StringConexao())
                                   .toUtf8());
}

void Pressiona(benchmark::State& estado)
{
    g_dialogos.ultimo.clear();
    g_janela->ui->btnTestarConecxao->click();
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
    conexao.Server = QStringLiteral("127.0.0.1/%1").arg(g_servidor.porta);
    conexao.Database = g_servidor.banco + QStringLiteral("/PRAVIX.GDB");
    conexao.Username = QStringLiteral("SYSDBA");
    conexao.Password = g_servidor.senha;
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
        if (!Isql(Credenciais() << StringConexao(), "quit;\n"))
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
    g_servidor.porta = qEnvironmentVariableIntValue("PRAVIX_FB_PORTA");
    g_servidor.senha = qEnvironmentVariable("PRAVIX_FB_SENHA");
    g_servidor.pasta = qEnvironmentVariable("PRAVIX_FB_PASTA");
    if (g_servidor.porta <= 0 || g_servidor.senha.isEmpty() || g_servidor.pasta.isEmpty()) {
        fprintf(stderr, "No Firebird test server. Run: bash scripts/servidor-firebird-teste.sh executa %s\n", argv[0]);
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir casa;
    setenv("XDG_CONFIG_HOME", casa.path().toLocal8Bit().constData(), 1);
    setenv("XDG_STATE_HOME", casa.path().toLocal8Bit().constData(), 1);
    setenv("CUPS_SERVER", (casa.path() + QStringLiteral("/no-cups.sock")).toLocal8Bit().constData(), 1);
    QApplication aplicacao(argc, argv);
    if (!CriaBanco()) {
        fprintf(stderr, "Could not create the benchmark's database\n");
        return 2;
    }
    DefineDialogos(&g_dialogos);
    int codigo = 0;
    {
        TfrmPrincipal janela;
        TDmMaster dados;
        g_janela = &janela;
        janela.show();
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
    return codigo;
}
