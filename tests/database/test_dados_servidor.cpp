// The data module against the real Firebird server, with the values typed on
// the main window: the connection test's messages, the device lookup's path
// through QueryCriar and SQLExecutar, a failing query that ends the program,
// and a server that dies between the connect and the query and comes back
// during the retries.

#include "BibliotecaDB.Connection.h"
#include "Controles.h"
#include "EscutaTcp.h"
#include "JanelaNoServidor.h"
#include "JanelaTeste.h"
#include "LogSQL.h"
#include "ServidorFirebird.h"
#include "bibliotecaErroTraduz.h"
#include "firebird/ClienteFirebird.h"
#include "formularios/TRadioGroup.h"
#include "uDmMaster.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The lookup SQL as the device query sends it, with CR LF breaks inside the text. The rows the
// tests insert are found only because they use Loja '01' and Caixa 5, which are the values this
// where clause filters on.
const QString kSqlCelular = QStringLiteral("select cl.UuId, cl.Ip,\r\n       cl.Plataforma, cl.Versao, cl.Operador,\r\n"
                                           "       cl.Loja, cl.Caixa,\r\n       cl.Status\r\nfrom Celular cl\r\n"
                                           "where (cl.Loja='01')\r\n  and (cl.Caixa=5)\r\n");

// Every test gets a new data module, the main window's controls, a fixed system date and an empty
// SQL log folder. This way the log names and counts a test checks come only from what that test
// did.
class DadosServidor : public JanelaAberta {
protected:
    void SetUp() override
    {
        JanelaAberta::SetUp();
        // The tests type their values into these controls, and the data module is expected to read
        // its connection settings from them. For example, changing EdCNH alone is enough to make
        // the password case fail.
        ui = Controles(janela);
        dados = std::make_unique<TDmMaster>();
        // The date forms the first half of the log file name. Together with the 23:59:59 clock set
        // in the failing-query test, it yields 2024-01/2024-01-15_235959_SQL.LOG.
        DataDoSistema = QDate(2024, 1, 15);
        // Cleared here and again in TearDown, so ArquivosDeLogSQL lists only files written by the
        // current test. The retry test expects that list to be empty, and the exhausting test
        // expects exactly one file.
        QDir(PastaLogSQL()).removeRecursively();
        // Restarts the retry state before each test, because the two retry tests read
        // vSQLTentativas and the recorded waits afterwards.
        SQLTentativasReiniciar(true);
    }
    void TearDown() override
    {
        dados.reset();
        EsvaziaPool();
        QDir(PastaLogSQL()).removeRecursively();
        JanelaAberta::TearDown();
    }

    Ui::TfrmPrincipal* ui = nullptr;
    std::unique_ptr<TDmMaster> dados;
};

TEST_F(DadosServidor, TestarAConexaoComSucesso)
{
    // A successful test shows exactly one dialog and must not leave the server connected. The
    // configured server name reads LOCALHOST afterwards.
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    ApontaJanelaParaOServidor(*janela, servidor, servidor.CriaBanco());
    ui->btnTestarConecxao->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Conectado com sucesso!")});
    EXPECT_FALSE(DmMaster->IBServer->Connected());
    EXPECT_EQ(ConfigServer->Server(), QStringLiteral("LOCALHOST"));
}

TEST_F(DadosServidor, TestarAConexaoQueFalhaMostraOTextoDoCliente)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    const QString pasta = servidor.CriaBanco();
    const QString semBanco = servidor.Pasta() + QStringLiteral("/bancos/nao-existe");
    // A file carrying the client library's name but holding only a few text bytes, so loading it
    // fails. The last case points the program folder here, and the expected message then begins
    // with this path followed by ": ".
    QTemporaryDir pastaPrograma;
    const QString falsa = pastaPrograma.filePath(QStringLiteral("libfbclient.so.2"));
    {
        QFile arquivo(falsa);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("ELF? no");
    }
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString inicio;
    };
    // Each case checks only the start of the message. The network text goes on with the host, and
    // the library text goes on with the loader's reason, and neither tail is fixed.
    const QString prefixo = QStringLiteral("Não foi possível conectar:\r\n\r\n");
    const Caso casos[] = {
        {"senha errada", [&] { ui->EdCNH->setText(QStringLiteral("errada")); },
         prefixo
             + QStringLiteral("Your user name and password are not defined. Ask your database administrator to "
                              "set up a Firebird login.")},
        {"arquivo que nao existe", [&] { ui->edDiretorio->setText(semBanco); },
         prefixo
             + QStringLiteral("I/O error during \"open\" operation for file \"%1/PRAVIX.GDB\"\r"
                              "Error while trying to open file\rNo such file or directory")
                   .arg(semBanco)},
        {"porta recusada", [&] { ui->edDbPorta->setText(QString::number(PortaLivre())); },
         prefixo + QStringLiteral("Unable to complete network request to host ")},
        // Taken modulo 65536 by the client, it would reach this very server.
        {"porta acima de 65535", [&] { ui->edDbPorta->setText(QString::number(servidor.Porta() + 65536)); },
         prefixo
             + QStringLiteral("A porta \"%1\" não é válida: informe um número de 1 a 65535.")
                   .arg(servidor.Porta() + 65536)},
        {"biblioteca que nao carrega", [&] { ambiente.pastaPrograma = pastaPrograma.path(); },
         prefixo + falsa + QStringLiteral(": ")},
    };
    // Each pass first restores the working settings and the real program folder and only then
    // applies its single change. A case therefore fails for its own reason, not because of
    // whatever the previous case left behind.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ApontaJanelaParaOServidor(*janela, servidor, pasta);
        ambiente.pastaPrograma = QCoreApplication::applicationDirPath();
        caso.prepara();
        // Cleared per case so that the count of one dialog belongs to this case alone.
        dialogos.mostradas.clear();
        EXPECT_FALSE(DmMaster->DbConecxaoTestar(janela.get()));
        ASSERT_EQ(dialogos.mostradas.size(), 1u);
        EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Erro"));
        EXPECT_TRUE(dialogos.mostradas[0].texto.startsWith(caso.inicio)) << dialogos.mostradas[0].texto.toStdString();
        EXPECT_FALSE(DmMaster->IBServer->Connected());
        // After a failed test the server must be disconnected and the window enabled again.
        EXPECT_TRUE(janela->isEnabled());
    }
}

TEST_F(DadosServidor, ConsultaDoDispositivoComoOAvaliadorAFaz)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    const QString pasta = servidor.CriaBanco(
        ServidorFirebird::SqlTabelaCelular()
        + QStringLiteral(
            "INSERT INTO Celular VALUES ('u1', '192.168.0.50', 'Android', '1', 'Op', '01', 5, 'ATIVO');\n"));
    ApontaJanelaParaOServidor(*janela, servidor, pasta);

    ASSERT_TRUE(DmMaster->DbConectar(janela.get()));
    TConsultaBanco* consulta = nullptr;
    ASSERT_TRUE(QueryCriar(DmMaster->IBServer, consulta));
    // The query belongs to the application object, not to the window, so the test deletes it by
    // hand after closing it.
    EXPECT_EQ(consulta->parent(), QCoreApplication::instance());
    EXPECT_TRUE(SQLExecutar(consulta, kSqlCelular, false, false));
    ASSERT_FALSE(consulta->IsEmpty());
    EXPECT_EQ(consulta->CampoTexto(QStringLiteral("Ip")), QStringLiteral("192.168.0.50"));
    consulta->Close();
    delete consulta;
    DmMaster->IBServer->Close();
    // A successful lookup shows no dialog, and the last cursor set must be the default one.
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_EQ(ambiente.cursores.back(), Cursor::Padrao);
}

TEST_F(DadosServidor, ConsultaQueFalhaGravaOLogMostraETermina)
{
    const ServidorFirebird& servidor = ServidorFirebird::DaExecucao();
    ApontaJanelaParaOServidor(*janela, servidor, servidor.CriaBanco(ServidorFirebird::SqlTabelaCelular()));
    // Fixes the time part of the log name, 235959, next to the date set in SetUp.
    ambiente.agora = QTime(23, 59, 59);
    ASSERT_TRUE(DmMaster->DbConectar(janela.get()));
    TConsultaBanco* consulta = nullptr;
    QueryCriar(DmMaster->IBServer, consulta);
    const QString sql = QStringLiteral("select cl.IpX from Celular cl");
    // A query error ends in EAbort, not in a false return value.
    EXPECT_THROW(SQLExecutar(consulta, sql, false, false), EAbort);
    delete consulta;
    DmMaster->IBServer->Close();

    const QString erro = QStringLiteral("Dynamic SQL Error\rSQL error code = -206\rColumn unknown\rCL.IPX\r"
                                        "At line 1, column 8");
    const QString arquivo = PastaLogSQL() + QStringLiteral("2024-01/2024-01-15_235959_SQL.LOG");
    EXPECT_EQ(ArquivosDeLogSQL(), QStringList{arquivo});
    QFile log(arquivo);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log holds "IbDac", the error line, a blank line and the SQL, with CR LF breaks, stored
    // as Latin-1 bytes.
    EXPECT_EQ(log.readAll(),
              (QStringLiteral("IbDac\r\nErro: ") + erro + QStringLiteral("\r\n\r\nSQL: \r\n") + sql).toLatin1());
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    // The single dialog names the log file's path and ends with the translated error, the same
    // text ErroTraduzir gives for the engine's message.
    EXPECT_EQ(dialogos.mostradas[0].texto,
              QStringLiteral("Não foi possível executar uma query,\r\ninforme a equipe de desenvolvimento e passe o "
                             "log \r\n\"")
                  + arquivo + QStringLiteral("\"\r\npara análise.\r\n\r\n") + ErroTraduzir(erro));
    EXPECT_TRUE(ambiente.terminoPedido);
    // No waits are recorded: an unknown column is not retried, unlike the lost server in the tests
    // below.
    EXPECT_TRUE(ambiente.esperas.empty());
}

TEST_F(DadosServidor, ServidorQueCaiEVoltaDuranteAsTentativas)
{
    // A server of the test's own, so that killing and restarting it does not touch the shared
    // server from DaExecucao.
    auto servidor = ServidorFirebird::Proprio();
    const QString pasta = servidor->CriaBanco(
        ServidorFirebird::SqlTabelaCelular()
        + QStringLiteral("INSERT INTO Celular VALUES ('u1', '10.1.1.1', 'Android', '1', 'Op', '01', 5, 'ATIVO');\n"));
    ApontaJanelaParaOServidor(*janela, *servidor, pasta);
    ASSERT_TRUE(DmMaster->DbConectar(janela.get()));

    servidor->Mata();
    // Back up during the second wait.
    ambiente.aoEsperar = [&](int espera) {
        if (espera == 2)
            servidor->Reinicia();
    };
    TConsultaBanco* consulta = nullptr;
    QueryCriar(DmMaster->IBServer, consulta);
    EXPECT_TRUE(SQLExecutar(consulta, kSqlCelular, false, false));
    EXPECT_EQ(consulta->CampoTexto(QStringLiteral("Ip")), QStringLiteral("10.1.1.1"));
    // The server returns on the second wait, so exactly two waits of 5000 ms each are recorded
    // before the query succeeds.
    EXPECT_EQ(ambiente.esperas, (std::vector<int>{5000, 5000}));
    // The counter reads 5 after a success, even though two retries were spent. Five is the same
    // number of waits the next test sees used up.
    EXPECT_EQ(vSQLTentativas, 5);
    EXPECT_TRUE(ArquivosDeLogSQL().isEmpty());
    EXPECT_TRUE(dialogos.mostradas.empty());
    delete consulta;
    DmMaster->IBServer->Close();
}

TEST_F(DadosServidor, ServidorQueNaoVoltaEsgotaAsTentativas)
{
    auto servidor = ServidorFirebird::Proprio();
    ApontaJanelaParaOServidor(*janela, *servidor, servidor->CriaBanco(ServidorFirebird::SqlTabelaCelular()));
    ASSERT_TRUE(DmMaster->DbConectar(janela.get()));
    servidor->Mata();
    TConsultaBanco* consulta = nullptr;
    QueryCriar(DmMaster->IBServer, consulta);
    EXPECT_THROW(SQLExecutar(consulta, kSqlCelular, false, false), EAbort);
    // With the server gone for good, five waits of 5000 ms are spent, then one log file is written
    // and one dialog ending with the closing notice is shown.
    EXPECT_EQ(ambiente.esperas, std::vector<int>(5, 5000));
    EXPECT_EQ(ArquivosDeLogSQL().size(), 1);
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_TRUE(dialogos.mostradas[0].texto.endsWith(
        QStringLiteral("\r\n\r\nO sistema será fechado,\r\nabra o sistema novamente.")));
    EXPECT_TRUE(ambiente.terminoPedido);
    delete consulta;
    DmMaster->IBServer->Close();
}

TEST_F(DadosServidor, UnicoServidorQueNaoRespondeCustaPoucosSegundos)
{
    // Its candidate test, then the opening on the local machine at that
    // port: two attempts of about 5 s each, plus 3 s each that hold on a
    // loaded machine. Unbounded, each would take the kernel's two minutes.
    constexpr qint64 kLimite = 2 * 8000;
    // Port 0 lets the system pick a free port, which is read back with Porta(). With EnchaFila
    // called, the test expects the connect to hang until the client gives up rather than be
    // refused, which is what the time limit below measures.
    EscutaTcp escuta(0);
    escuta.EnchaFila();
    ui->rgLocalizacao->setItemIndex(0);
    ui->edDbPorta->setText(QString::number(escuta.Porta()));
    ui->edDiretorio->setText(QStringLiteral("/dados"));
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_FALSE(DmMaster->DbConecxaoTestar(janela.get()));
    // 16000 ms: the two attempts of about 5 s each, plus 3 s of slack for each.
    EXPECT_LT(relogio.elapsed(), kLimite);
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_TRUE(dialogos.mostradas[0].texto.startsWith(
        QStringLiteral("Não foi possível conectar:\r\n\r\nUnable to complete network request to host")))
        << dialogos.mostradas[0].texto.toStdString();
}

}
