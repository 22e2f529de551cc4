// Query execution: the retry policy on a lost connection (through the waits
// seam: no real 5 s waits), the failure that ends the program, the cursor,
// and the failed-command log's path and exact bytes. The statements go to a
// scripted client.

#include "ClienteBancoDupla.h"
#include "Duplas.h"
#include "LogSQL.h"
#include "bibliotecaArquivoTexto.h"
#include "bibliotecaDisco.h"
#include "bibliotecaErroTraduz.h"
#include "uConfig.h"
#include "uDmMaster.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A lost-connection text of one of the two kinds that SQLExecutar waits on and retries. Its lines
// are separated by "\r", as the server sends them.
const QString kRede =
    QStringLiteral("Unable to complete network request to host \"srv\".\rFailed to establish a connection.");
// A column error, which must fail at once: no wait, one log and one box.
const QString kColuna =
    QStringLiteral("Dynamic SQL Error\rSQL error code = -206\rColumn unknown\rCL.IPX\rAt line 1, column 8");

// Reads a whole file as raw bytes, so that code-page output is compared byte for byte. A file that
// cannot be opened gives an empty array.
QByteArray Conteudo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

class SqlExecutarTeste : public ::testing::Test {
protected:
    // Clears the log folder, fixes the system date and the clock, restarts the retry count,
    // connects, and creates the query the tests run. This gives each test the same log names and a
    // full set of retries.
    void SetUp() override
    {
        QDir(PastaLogSQL()).removeRecursively();
        // Date and clock together make the log name. For example, 2023-03-02 and 14:25:30 give
        // "2023-03/2023-03-02_142530_SQL.LOG".
        DataDoSistema = QDate(2023, 3, 2);
        ambiente.agora = QTime(14, 25, 30);
        SQLTentativasReiniciar(true);
        conexao.Connect();
        QueryCriar(&conexao, consulta);
    }
    void TearDown() override
    {
        // The fixture owns the query that QueryCriar made and deletes it here.
        delete consulta;
        QDir(PastaLogSQL()).removeRecursively();
    }

    // Fails `falhas` times with `erro`, then answers one row.
    void FalhaVezes(int falhas, const QString& erro, bool conexaoPerdida = false)
    {
        // Captures the arguments by value and counts calls in the fixture's execucoes, so a test
        // that scripts again first resets execucoes. For example, FalhaVezes(2, kRede) throws on
        // calls 1 and 2 and answers on call 3.
        cliente.aoExecutar = [this, falhas, erro, conexaoPerdida](const QString&) {
            if (++execucoes <= falhas)
                throw EErroBanco(erro, conexaoPerdida);
            ResultadoConsulta resultado;
            resultado.colunas = QStringList{QStringLiteral("IP")};
            resultado.linhas = {{QStringLiteral("10.0.0.1")}, {QStringLiteral("10.0.0.2")}};
            return resultado;
        };
    }

    DialogosRoteiro dialogos;
    AmbienteRoteiro ambiente;
    ClienteBancoRoteiro cliente;
    TConexaoBanco conexao;
    TConsultaBanco* consulta = nullptr;
    int execucoes = 0;
};

TEST_F(SqlExecutarTeste, ConexaoQueVoltaNaTerceiraTentativa)
{
    // Both retried texts must recover after two failures: three executions and two 5000 ms waits,
    // one before each retry.
    for (const QString& erro : {kRede, QStringLiteral("connection rejected by remote interface")}) {
        SCOPED_TRACE(erro.toStdString());
        execucoes = 0;
        ambiente.esperas.clear();
        FalhaVezes(2, erro);
        EXPECT_TRUE(SQLExecutar(consulta, QStringLiteral("select Ip from Celular"), false, false));
        EXPECT_EQ(execucoes, 3);
        EXPECT_EQ(ambiente.esperas, (std::vector<int>{5000, 5000}));
        // After a success the count is back at 5, though two retries were used.
        EXPECT_EQ(vSQLTentativas, 5);
        EXPECT_TRUE(vSQLErro.isEmpty());
        // The result names the column "IP" and the lookup asks for "Ip", so the lookup is expected
        // to ignore case.
        EXPECT_EQ(consulta->CampoTexto(QStringLiteral("Ip")), QStringLiteral("10.0.0.1"));
    }
    EXPECT_TRUE(ArquivosDeLogSQL().isEmpty());
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_FALSE(ambiente.terminoPedido);
}

TEST_F(SqlExecutarTeste, ConexaoQueNaoVoltaTerminaOPrograma)
{
    // Never recovers: the first attempt plus five retries gives six executions and five waits,
    // then EAbort.
    FalhaVezes(100, kRede);
    EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select Ip from Celular"), false, false), EAbort);
    EXPECT_EQ(execucoes, 6);
    EXPECT_EQ(ambiente.esperas, std::vector<int>(5, 5000));
    EXPECT_EQ(vSQLTentativas, 5);
    const QStringList logs = ArquivosDeLogSQL();
    ASSERT_EQ(logs.size(), 1);
    // Exact log bytes: "IbDac", the error, a blank line, "SQL: ", then the statement. The parts
    // are joined by CRLF, with no line break at the end.
    EXPECT_EQ(Conteudo(logs[0]),
              QByteArray("IbDac\r\nErro: ") + kRede.toLatin1() + QByteArray("\r\n\r\nSQL: \r\nselect Ip from Celular"));
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].tipo, CaixaMostrada::Mensagem);
    // For a lost connection, the box holds the translated error and the closing notice, and
    // vSQLErro keeps that whole text.
    EXPECT_EQ(dialogos.mostradas[0].texto,
              ErroTraduzir(kRede) + QStringLiteral("\r\n\r\nO sistema será fechado,\r\nabra o sistema novamente."));
    EXPECT_EQ(vSQLErro, dialogos.mostradas[0].texto);
    EXPECT_TRUE(ambiente.terminoPedido);
    // The default cursor is restored even though the call ends by throwing.
    EXPECT_EQ(ambiente.cursores.back(), Cursor::Padrao);
}

TEST_F(SqlExecutarTeste, OutrasFalhasNaoTentamDeNovo)
{
    struct Falha {
        QString erro;
        bool conexaoPerdida = false;
    };
    // kColuna plus near-misses of the two retried texts. Each must fail on its only execution,
    // with no wait.
    const Falha outras[] = {
        {kColuna},
        // The lost-connection texts only in their own letter case.
        {QStringLiteral("Connection rejected by remote interface")},
        {QStringLiteral("unable to complete network request to host \"srv\".")},
        // The client's own texts for an attachment that died under a call
        // are not among the two that are retried.
        {QStringLiteral("Error reading data from the connection."), true},
        {QStringLiteral("Error writing data to the connection."), true},
    };
    for (const auto& [erro, conexaoPerdida] : outras) {
        SCOPED_TRACE(erro.toStdString());
        // One fixture runs all five cases, so the log folder, recorders, termination flag and
        // counter are reset for each case.
        QDir(PastaLogSQL()).removeRecursively();
        dialogos.mostradas.clear();
        ambiente.esperas.clear();
        ambiente.terminoPedido = false;
        execucoes = 0;
        FalhaVezes(100, erro, conexaoPerdida);
        EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select cl.IpX from Celular cl"), false, false), EAbort);
        EXPECT_EQ(execucoes, 1);
        EXPECT_TRUE(ambiente.esperas.empty());
        const QStringList logs = ArquivosDeLogSQL();
        ASSERT_EQ(logs.size(), 1);
        ASSERT_EQ(dialogos.mostradas.size(), 1u);
        // The box quotes the log path between double quotes, then adds the translated error. Here
        // vSQLErro holds only the translation, unlike the lost-connection case.
        EXPECT_EQ(dialogos.mostradas[0].texto,
                  QStringLiteral("Não foi possível executar uma query,\r\ninforme a equipe de desenvolvimento e passe "
                                 "o log \r\n\"")
                      + logs[0] + QStringLiteral("\"\r\npara análise.\r\n\r\n") + ErroTraduzir(erro));
        EXPECT_EQ(vSQLErro, ErroTraduzir(erro));
        EXPECT_TRUE(ambiente.terminoPedido);
        // No retry was spent, so the count is untouched.
        EXPECT_EQ(vSQLTentativas, 5);
    }
    // Checked once for all cases: trazidoParaFrente must have been counted at least once.
    EXPECT_GE(ambiente.trazidoParaFrente, 1);
}

TEST_F(SqlExecutarTeste, CaminhoEBytesDoLog)
{
    struct Caso {
        const char* nome;
        QDate inicio;
        QTime agora;
        QString erro;
        QString sql;
        QString arquivo;
        QByteArray bytes;
    };
    // First case: text goes out in the ANSI code page, ç as 0xE7 and € as 0x80, and Ω, which has
    // no place there, as '?'. Second case: an empty SQL drops the "SQL: " part, so the file ends
    // after the blank line. Third case: the name takes DataDoSistema (2023-03-31) with the current
    // time 00:00:07.
    const Caso casos[] = {
        {"com SQL, no codigo ANSI", QDate(2023, 3, 2), QTime(14, 25, 30), QStringLiteral("Falhou ç€Ω"),
         QStringLiteral("select 'ã'\r\nfrom T"), QStringLiteral("2023-03/2023-03-02_142530_SQL.LOG"),
         QByteArray("IbDac\r\nErro: Falhou \xE7\x80?\r\n\r\nSQL: \r\nselect '\xE3'\r\nfrom T")},
        {"SQL vazio", QDate(2023, 3, 2), QTime(9, 5, 7), kColuna, QString(),
         QStringLiteral("2023-03/2023-03-02_090507_SQL.LOG"),
         QByteArray("IbDac\r\nErro: ") + kColuna.toLatin1() + "\r\n\r\n"},
        {"iniciado antes da meia-noite, falha depois", QDate(2023, 3, 31), QTime(0, 0, 7), QStringLiteral("x"),
         QStringLiteral("s"), QStringLiteral("2023-03/2023-03-31_000007_SQL.LOG"),
         QByteArray("IbDac\r\nErro: x\r\n\r\nSQL: \r\ns")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(PastaLogSQL()).removeRecursively();
        DataDoSistema = caso.inicio;
        ambiente.agora = caso.agora;
        QString arquivo;
        // SQLLogGravar reports the path it chose through its third argument.
        SQLLogGravar(caso.erro, caso.sql, arquivo);
        EXPECT_EQ(arquivo, PastaLogSQL() + caso.arquivo);
        EXPECT_EQ(Conteudo(arquivo), caso.bytes);
        // Each case leaves exactly one file, the one at the reported path.
        EXPECT_EQ(ArquivosDeLogSQL(), QStringList{arquivo});
    }
    EXPECT_TRUE(dialogos.mostradas.empty());
    // The log folder ends in "/state/Kestramor/Pravix/Log/" and follows XDG_STATE_HOME, as the
    // blocked-folder test shows.
    EXPECT_TRUE(PastaLogSQL().endsWith(QStringLiteral("/state/Kestramor/Pravix/Log/")));
}

TEST_F(SqlExecutarTeste, DuasFalhasNoMesmoSegundoGuardamOsDoisLogs)
{
    FalhaVezes(100, kColuna);
    EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select 1"), false, false), EAbort);
    // The second failure as another copy of the program has it: not ending.
    ambiente.terminoPedido = false;
    EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select 2"), false, false), EAbort);
    const QString primeiro = PastaLogSQL() + QStringLiteral("2023-03/2023-03-02_142530_SQL.LOG");
    // A second failure in the same second gets "_2" before "_SQL.LOG", so the first log is not
    // overwritten.
    const QString segundo = PastaLogSQL() + QStringLiteral("2023-03/2023-03-02_142530_2_SQL.LOG");
    EXPECT_EQ(ArquivosDeLogSQL(), (QStringList{segundo, primeiro}));
    EXPECT_TRUE(Conteudo(primeiro).endsWith("select 1"));
    EXPECT_TRUE(Conteudo(segundo).endsWith("select 2"));
    ASSERT_EQ(dialogos.mostradas.size(), 2u);
    // The second box quotes the second log's path.
    EXPECT_TRUE(dialogos.mostradas[1].texto.contains(u'"' + segundo + u'"'));
}

TEST_F(SqlExecutarTeste, CursorDeEsperaEDepoisOPadrao)
{
    FalhaVezes(0, {});
    // Third argument true: the wait cursor is shown during the query, then the default cursor.
    ASSERT_TRUE(SQLExecutar(consulta, QStringLiteral("select Ip from Celular"), true, false));
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::EsperaBanco, Cursor::Padrao}));
    // Last and back to the first row.
    EXPECT_EQ(consulta->CampoTexto(QStringLiteral("IP")), QStringLiteral("10.0.0.1"));

    ambiente.cursores.clear();
    // Fourth argument true: only the default cursor is set, with no wait cursor.
    ASSERT_TRUE(SQLExecutar(consulta, QStringLiteral("select Ip from Celular"), false, true));
    EXPECT_EQ(ambiente.cursores, std::vector<Cursor>{Cursor::Padrao});

    ambiente.cursores.clear();
    execucoes = 0;
    FalhaVezes(1, kRede);
    // The same flags with one failure and one retry: no wait cursor appears at any point, and the
    // run ends on the default cursor.
    ASSERT_TRUE(SQLExecutar(consulta, QStringLiteral("select Ip from Celular"), false, true));
    EXPECT_TRUE(std::find(ambiente.cursores.begin(), ambiente.cursores.end(), Cursor::EsperaBanco)
                == ambiente.cursores.end());
    EXPECT_EQ(ambiente.cursores.back(), Cursor::Padrao);
}

TEST_F(SqlExecutarTeste, PastaDeLogQueNaoPodeSerCriada)
{
    // A file where a folder of the path should be: not even root creates it.
    QTemporaryDir estado;
    QFile bloqueio(estado.filePath(QStringLiteral("Kestramor")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QByteArray antes = qgetenv("XDG_STATE_HOME");
    // The log path follows XDG_STATE_HOME, so this sends it into the blocked folder. The old value
    // is put back straight after the call, before any assertion can end the test early.
    qputenv("XDG_STATE_HOME", estado.path().toLocal8Bit());

    FalhaVezes(100, kColuna);
    EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select 1"), false, false), EAbort);
    qputenv("XDG_STATE_HOME", antes);

    const QString arquivo = estado.path() + QStringLiteral("/Kestramor/Pravix/Log/2023-03/2023-03-02_142530_SQL.LOG");
    const QStringList textos = dialogos.Textos();
    // Two boxes: first the write failure naming the intended log path, then the query failure,
    // which still quotes that path though no file was written.
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Falha ao gravar \"") + arquivo + QStringLiteral("\".\r\n\r\n")))
        << textos[0].toStdString();
    EXPECT_TRUE(textos[1].startsWith(QStringLiteral("Não foi possível executar uma query,")));
    EXPECT_TRUE(textos[1].contains(arquivo));
    EXPECT_TRUE(ambiente.terminoPedido);
}

TEST(DiretoriosCriar, NivelPorNivel)
{
    DialogosRoteiro dialogos;
    AmbienteRoteiro ambiente;
    QTemporaryDir raiz;

    const QString fundo = raiz.path() + QStringLiteral("/a/b/c/");
    // All three missing levels are created, with only one pass over pending messages for the whole
    // call.
    EXPECT_TRUE(DiretoriosCriar(fundo, true, true, 5));
    EXPECT_TRUE(QFileInfo(fundo).isDir());
    EXPECT_EQ(ambiente.mensagensProcessadas, 1);

    // In one call, only the last level is attempted: it fails silently.
    const QString deUmaVez = raiz.path() + QStringLiteral("/x/y");
    // The result is still true.
    EXPECT_TRUE(DiretoriosCriar(deUmaVez, false, true, 5));
    EXPECT_FALSE(QFileInfo(deUmaVez).exists());

    // A level that cannot be made is passed over; the rest is still tried.
    QFile arquivo(raiz.filePath(QStringLiteral("arquivo")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // A level that a file blocks is passed over without a box, a termination or a wait, and the
    // call still returns true.
    EXPECT_TRUE(DiretoriosCriar(raiz.path() + QStringLiteral("/arquivo/d"), true, true, 5));
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_FALSE(ambiente.terminoPedido);
    EXPECT_TRUE(ambiente.esperas.empty());
}

TEST(ArquivoTextoGravar, SubstituiOConteudoEAvisaQuandoFalha)
{
    DialogosRoteiro dialogos;
    AmbienteRoteiro ambiente;
    QTemporaryDir raiz;
    const QString caminho = raiz.filePath(QStringLiteral("t.txt"));

    ASSERT_TRUE(ArquivoTextoGravar(caminho, QStringLiteral("um texto comprido"), true));
    ASSERT_TRUE(ArquivoTextoGravar(caminho, QStringLiteral("ção\r\n€"), true));
    // The second write replaces all of the longer first text. The text is stored in the ANSI code
    // page with CRLF kept.
    EXPECT_EQ(Conteudo(caminho), QByteArray("\xE7\xE3o\r\n\x80"));

    for (const bool fecha : {false, true}) {
        dialogos.mostradas.clear();
        ambiente.terminoPedido = false;
        // Writing to a folder's path fails: false and one box naming the path. The program is
        // asked to end only when the third argument is true.
        EXPECT_FALSE(ArquivoTextoGravar(raiz.path(), QStringLiteral("x"), fecha));
        ASSERT_EQ(dialogos.mostradas.size(), 1u);
        EXPECT_EQ(dialogos.mostradas[0].tipo, CaixaMostrada::Mensagem);
        EXPECT_TRUE(dialogos.mostradas[0].texto.startsWith(QStringLiteral("Falha ao gravar \"") + raiz.path()
                                                           + QStringLiteral("\".\r\n\r\n")));
        EXPECT_EQ(ambiente.terminoPedido, fecha);
    }
}

}

namespace {

// An end asked for during a retry's wait stops the work: no more statements,
// waits, log or message; the callers unwind silently.
TEST_F(SqlExecutarTeste, FimPedidoNaEsperaParaAsTentativas)
{
    FalhaVezes(100, kRede);
    // The end is asked for on the hook call that receives 2. The expected counts put that at the
    // second wait.
    ambiente.aoEsperar = [&](int espera) {
        if (espera == 2)
            ambiente.terminoPedido = true;
    };
    EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select 1"), false, false), EAbort);
    // Ending during the second wait prevents a third execution. No log or box follows.
    EXPECT_EQ(execucoes, 2);
    EXPECT_EQ(ambiente.esperas, (std::vector<int>{5000, 5000}));
    EXPECT_EQ(vSQLTentativas, 5);
    EXPECT_TRUE(ArquivosDeLogSQL().isEmpty());
    EXPECT_TRUE(dialogos.mostradas.empty());

    // Nor does a new execution reach the server.
    EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select 2"), false, false), EAbort);
    EXPECT_EQ(execucoes, 2);
}

// Something that ran during the wait (a connection test) closed the shared
// connection: the retry opens it again instead of failing on it.
TEST_F(SqlExecutarTeste, ConexaoFechadaDuranteAEsperaEAbertaDeNovo)
{
    FalhaVezes(1, kRede);
    ambiente.aoEsperar = [&](int) { conexao.Close(); };
    EXPECT_TRUE(SQLExecutar(consulta, QStringLiteral("select Ip from Celular"), false, false));
    EXPECT_TRUE(conexao.Connected());
    EXPECT_EQ(execucoes, 2);
    // The scripted client records a second connection, so the retry reconnected after the close.
    EXPECT_EQ(cliente.conexoes.size(), 2u);
    EXPECT_TRUE(ArquivosDeLogSQL().isEmpty());
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_FALSE(ambiente.terminoPedido);
}

// The database's wait cursor during every attempt, the default cursor during
// every wait between them, and the default cursor at the end.
TEST_F(SqlExecutarTeste, CursorEmCadaTentativaEEmCadaEspera)
{
    std::vector<Cursor> nasTentativas;
    std::vector<Cursor> nasEsperas;
    cliente.aoExecutar = [&](const QString&) -> ResultadoConsulta {
        // Records the cursor in effect as each statement is sent; the hook below records the
        // cursor during each wait.
        nasTentativas.push_back(ambiente.cursores.back());
        if (++execucoes <= 2)
            throw EErroBanco(kRede);
        return {};
    };
    ambiente.aoEsperar = [&](int) { nasEsperas.push_back(ambiente.cursores.back()); };

    EXPECT_TRUE(SQLExecutar(consulta, QStringLiteral("select 1"), false, false));

    EXPECT_EQ(nasTentativas, std::vector<Cursor>(3, Cursor::EsperaBanco));
    EXPECT_EQ(nasEsperas, std::vector<Cursor>(2, Cursor::Padrao));
    EXPECT_EQ(ambiente.cursores.back(), Cursor::Padrao);
}

// The retries left are one count for the whole program: a query that
// succeeds while another waits to retry (pending messages run in between)
// gives the waiting one its five retries back.
TEST_F(SqlExecutarTeste, ConsultaNoMeioDasTentativasDevolveAsTentativas)
{
    TConsultaBanco* outra = nullptr;
    QueryCriar(&conexao, outra);
    const std::unique_ptr<TConsultaBanco> liberaOutra(outra);
    // Only "select 1" fails and is counted; "select 2" always succeeds.
    cliente.aoExecutar = [&](const QString& sql) -> ResultadoConsulta {
        if (sql == QStringLiteral("select 1")) {
            ++execucoes;
            throw EErroBanco(kRede);
        }
        return {};
    };
    int processadas = 0;
    // On the third pass over pending messages, the other query runs and succeeds, which restores
    // the shared count to five.
    ambiente.aoProcessarMensagens = [&] {
        if (++processadas == 3) {
            EXPECT_TRUE(SQLExecutar(outra, QStringLiteral("select 2"), false, false));
        }
    };

    EXPECT_THROW(SQLExecutar(consulta, QStringLiteral("select 1"), false, false), EAbort);

    // The other query ran after the third attempt and left five retries.
    EXPECT_EQ(execucoes, 8);
    EXPECT_EQ(ambiente.esperas, std::vector<int>(7, 5000));
    EXPECT_EQ(vSQLTentativas, 5);
    EXPECT_EQ(ArquivosDeLogSQL().size(), 1);
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_TRUE(
        dialogos.mostradas[0].texto.endsWith(QStringLiteral("O sistema será fechado,\r\nabra o sistema novamente.")));
    EXPECT_TRUE(ambiente.terminoPedido);
}

// An unexpected error while the folders are made (here from the pending
// messages) is tried again after 100 ms, as often as asked; once the tries
// are spent its translation is shown and the program asked to end, when so
// asked, and the answer is False.
TEST(DiretoriosCriar, ErroInesperadoTentaDeNovoEDepoisAvisa)
{
    struct Caso {
        const char* nome;
        int falhas;
        int tentativas;
        bool fecha;
        bool resultado;
        std::vector<int> esperas;
    };
    // The tentativas field counts retries: 5 gives up to six attempts and 2 gives three. "Volta na
    // terceira" recovers after two 100 ms waits. "Sem tentativas" fails on the only attempt, with
    // no wait.
    const Caso casos[] = {
        {"volta na terceira", 2, 5, true, true, {100, 100}},
        {"nunca volta", 100, 5, true, false, std::vector<int>(5, 100)},
        {"nunca volta, sem fechar", 100, 2, false, false, {100, 100}},
        {"sem tentativas", 100, 0, true, false, {}},
    };
    const QString erro = QStringLiteral("Access violation at address 00000000");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        DialogosRoteiro dialogos;
        AmbienteRoteiro ambiente;
        QTemporaryDir raiz;
        int falhas = 0;
        // Fresh recorders and a fresh folder for each case, so all counts start at zero.
        ambiente.aoProcessarMensagens = [&] {
            if (++falhas <= caso.falhas)
                throw Exception(erro);
        };

        const QString fundo = raiz.path() + QStringLiteral("/a/b");
        EXPECT_EQ(DiretoriosCriar(fundo, true, caso.fecha, caso.tentativas), caso.resultado);

        // The folder exists in every case, even when the call returns false.
        EXPECT_TRUE(QFileInfo(fundo).isDir());
        EXPECT_EQ(ambiente.esperas, caso.esperas);
        // One pass over pending messages per attempt. For example, five waits mean six passes.
        EXPECT_EQ(ambiente.mensagensProcessadas, int(caso.esperas.size()) + 1);
        EXPECT_EQ(dialogos.Mensagens(), caso.resultado ? QStringList{} : QStringList{ErroTraduzir(erro)});
        // Termination is asked for only when the call fails and fecha is true.
        EXPECT_EQ(ambiente.terminoPedido, !caso.resultado && caso.fecha);
    }
}

} // namespace
