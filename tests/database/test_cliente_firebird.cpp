// The connection and query classes over the real Firebird client library,
// against the test run's throwaway server: reading rows, the client's own
// error texts, no attachment without a password check, the pool, local
// failover and the bound on a server that does not answer.

#include "ConexaoBanco.h"
#include "EscutaTcp.h"
#include "ServidorFirebird.h"
#include "firebird/ClienteFirebird.h"
#include "firebird/SondaRede.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Each test gets a database on the run's server, made by CriaBanco, with the Celular table and two
// rows. u1 (Caixa 5) has every column filled, and its Operador holds accented letters. u2 (Caixa
// 6) has Ip, Versao, Operador and Status NULL.
class ClienteFirebirdTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        servidor = &ServidorFirebird::DaExecucao();
        pasta = servidor->CriaBanco(
            ServidorFirebird::SqlTabelaCelular()
            + QStringLiteral(
                "INSERT INTO Celular VALUES ('u1', '10.0.0.7', 'Android', '2.1', 'João Ñandú', '01', 5, 'ATIVO');\n"
                "INSERT INTO Celular VALUES ('u2', NULL, 'iOS', NULL, NULL, '01', 6, NULL);\n"));
        // CriaBanco returns the folder, and the database file is PRAVIX.GDB inside it. The failing
        // cases below also build paths in that folder.
        banco = pasta + QStringLiteral("/PRAVIX.GDB");
    }

    void Configura(TConexaoBanco& conexao, const ServidorFirebird& alvo) const
    {
        // "host/port" is one of the forms DestinoDaStringConexao reads in the last test, which
        // gives the host and the service name or number.
        conexao.Server = QStringLiteral("127.0.0.1/%1").arg(alvo.Porta());
        conexao.Database = banco;
        conexao.Username = QStringLiteral("SYSDBA");
        conexao.Password = alvo.Senha();
        conexao.SQLDialect = 1;
    }

    // Opens a one-off query on the given connection and returns one field of its current row as
    // text. The query object ends on return, and the text is returned by value.
    QString Consulta(TConexaoBanco& conexao, const QString& sql, const QString& campo)
    {
        TConsultaBanco consulta;
        consulta.setConnection(&conexao);
        consulta.SQL = sql;
        consulta.Open();
        return consulta.CampoTexto(campo);
    }

    // current_connection is the server's number for the attachment. Two calls return the same text
    // only when they ran on the same attachment, and the pool tests compare it.
    QString IdDaConexao(TConexaoBanco& conexao)
    {
        return Consulta(conexao, QStringLiteral("select current_connection as ID from rdb$database"),
                        QStringLiteral("ID"));
    }

    const ServidorFirebird* servidor = nullptr;
    QString pasta;
    QString banco;
};

TEST_F(ClienteFirebirdTeste, ConsultaLeAsLinhasComoTexto)
{
    TConexaoBanco conexao;
    Configura(conexao, *servidor);
    conexao.Connect();
    ASSERT_TRUE(conexao.Connected());

    TConsultaBanco consulta;
    consulta.setConnection(&conexao);
    // The text keeps \r\n breaks and a table alias and must run as written. Its where clause
    // matches only u1.
    consulta.SQL = QStringLiteral("select cl.UuId, cl.Ip,\r\n       cl.Plataforma, cl.Versao, cl.Operador,\r\n"
                                  "       cl.Loja, cl.Caixa,\r\n       cl.Status\r\nfrom Celular cl\r\n"
                                  "where (cl.Loja='01')\r\n  and (cl.Caixa=5)\r\n");
    consulta.Prepare();
    consulta.Open();
    ASSERT_FALSE(consulta.IsEmpty());
    EXPECT_EQ(consulta.CampoTexto(QStringLiteral("Ip")), QStringLiteral("10.0.0.7"));
    // Field names are looked up without regard to case: "Ip" and "IP" find the same column.
    EXPECT_EQ(consulta.CampoTexto(QStringLiteral("IP")), QStringLiteral("10.0.0.7"));
    // An integer column comes back as its decimal text.
    EXPECT_EQ(consulta.CampoTexto(QStringLiteral("Caixa")), QStringLiteral("5"));
    // Text of the database's character set arrives whole.
    EXPECT_EQ(consulta.CampoTexto(QStringLiteral("Operador")), QStringLiteral("João Ñandú"));
    // An unknown field name throws. A NULL field and a query with no rows read as empty text
    // instead, as shown below.
    EXPECT_THROW(consulta.CampoTexto(QStringLiteral("Nada")), EErroBanco);

    // The rows stay readable after the connection is closed.
    conexao.Close();
    EXPECT_EQ(consulta.CampoTexto(QStringLiteral("Status")), QStringLiteral("ATIVO"));

    // Closing the connection above left it closed, so it is opened again before the query is
    // reopened.
    conexao.Connect();
    consulta.Close();
    consulta.SQL = QStringLiteral("select Ip, Versao from Celular where Caixa = 6");
    consulta.Open();
    // u2's NULL Ip reads as the empty QString.
    EXPECT_EQ(consulta.CampoTexto(QStringLiteral("Ip")), QString());
    consulta.Close();
    consulta.SQL = QStringLiteral("select Ip from Celular where Caixa = 99");
    consulta.Open();
    EXPECT_TRUE(consulta.IsEmpty());
    // With no rows, reading an existing column gives empty text and does not throw.
    EXPECT_EQ(consulta.CampoTexto(QStringLiteral("Ip")), QString());
}

TEST_F(ClienteFirebirdTeste, ErrosSaoOsTextosDoCliente)
{
    // A port that nothing listens on, so the connection is refused.
    const int livre = PortaLivre();
    struct Caso {
        const char* nome;
        QString servidor;
        QString banco;
        QString senha;
        QString texto;
    };
    const QString semArquivo = pasta + QStringLiteral("/NADA.GDB");
    // Each case expects the client library's message word for word, with its lines joined by '\r'.
    const Caso casos[] = {
        {"senha errada", QStringLiteral("127.0.0.1/%1").arg(servidor->Porta()), banco, QStringLiteral("errada"),
         QStringLiteral("Your user name and password are not defined. Ask your database administrator to set up a "
                        "Firebird login.")},
        {"arquivo que nao existe", QStringLiteral("127.0.0.1/%1").arg(servidor->Porta()), semArquivo, servidor->Senha(),
         QStringLiteral("I/O error during \"open\" operation for file \"%1\"\rError while trying to open file\r"
                        "No such file or directory")
             .arg(semArquivo)},
        {"porta recusada", QStringLiteral("127.0.0.1/%1").arg(livre), banco, servidor->Senha(),
         QStringLiteral(
             "Unable to complete network request to host \"127.0.0.1\".\rFailed to establish a connection.")},
        {"host desconhecido", QStringLiteral("nao-existe.invalid"), banco, servidor->Senha(),
         QStringLiteral("Unable to complete network request to host \"nao-existe.invalid\".\r"
                        "Failed to locate host machine.\r"
                        "The specified name was not found in the hosts file or Domain Name Services.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        TConexaoBanco conexao;
        conexao.Server = caso.servidor;
        conexao.Database = caso.banco;
        conexao.Username = QStringLiteral("SYSDBA");
        conexao.Password = caso.senha;
        try {
            conexao.Connect();
            ADD_FAILURE() << "connected";
        } catch (const EErroBanco& e) {
            // Only the unresolvable host may end early: either the whole text or its first line
            // followed by '\r' passes.
            if (caso.servidor == QStringLiteral("nao-existe.invalid")) {
                // A resolver that does not answer in time makes it a connection
                // that could not be established; the first line is the same.
                EXPECT_TRUE(e.Message() == caso.texto
                            || e.Message().startsWith(caso.texto.section(u'\r', 0, 0) + u'\r'))
                    << e.what();
            } else {
                EXPECT_EQ(e.Message(), caso.texto);
            }
        }
        // A failed Connect leaves the connection not connected, whichever case failed.
        EXPECT_FALSE(conexao.Connected());
    }
}

TEST_F(ClienteFirebirdTeste, CaminhoSemServidorNuncaAbreOArquivoSemConferirASenha)
{
    // In-process, the embedded engine would open the file and take any password.
    TConexaoBanco conexao;
    // No Server is set, only the path of a file that exists. Connect must still refuse any
    // password rather than open the file.
    conexao.Database = banco;
    conexao.Username = QStringLiteral("SYSDBA");
    conexao.Password = QStringLiteral("qualquer");
    EXPECT_THROW(conexao.Connect(), EErroBanco);
    EXPECT_FALSE(conexao.Connected());

    // An empty host with the port goes to the local server, which checks it.
    conexao.Server = QStringLiteral("/%1").arg(servidor->Porta());
    // The wrong password now reaches a server, and the error is that server's login refusal. The
    // right password then connects by the same route.
    try {
        conexao.Connect();
        ADD_FAILURE() << "connected with a wrong password";
    } catch (const EErroBanco& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Your user name and password are not defined"))) << e.what();
    }
    conexao.Password = servidor->Senha();
    conexao.Connect();
    EXPECT_TRUE(conexao.Connected());
}

TEST_F(ClienteFirebirdTeste, ClienteSemHostNuncaAbreOArquivoEmProcesso)
{
    // Straight to the client, with no connection class to put a host in
    // front: run as root, an in-process open would take any password.
    ClienteFirebird cliente;
    // The bare path and the ':'-prefixed path have no host. Both must throw with a wrong password.
    for (const QString& stringConexao : {banco, QStringLiteral(":") + banco}) {
        SCOPED_TRACE(stringConexao.toStdString());
        const ParametrosConexao parametros{QString(), QStringLiteral("SYSDBA"), QStringLiteral("errada"),
                                           stringConexao};
        EXPECT_THROW(cliente.Conecta(parametros, OpcoesPool{}), EErroBanco);
    }
}

TEST_F(ClienteFirebirdTeste, EnderecoIpv6SemColchetesChegaAoHostEAPorta)
{
    // The server listens on 127.0.0.1 only: reached through its IPv6-mapped
    // address it answers, and on ::1 the client names that host.
    TConexaoBanco conexao;
    Configura(conexao, *servidor);
    // The address goes in Server without brackets, and the port goes separately in Port. The
    // colons of the address must not be read as a port separator.
    conexao.Server = QStringLiteral("::ffff:127.0.0.1");
    conexao.Port = QString::number(servidor->Porta());
    conexao.Connect();
    EXPECT_EQ(Consulta(conexao, QStringLiteral("select Caixa from Celular where UuId = 'u1'"), QStringLiteral("Caixa")),
              QStringLiteral("5"));
    conexao.Close();

    // The "address/port" form on ::1: nothing answers there, and the message names the host
    // without brackets.
    conexao.Server = QStringLiteral("::1/%1").arg(servidor->Porta());
    try {
        conexao.Connect();
        ADD_FAILURE() << "connected";
    } catch (const EErroBanco& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unable to complete network request to host \"::1\".\r"
                                              "Failed to establish a connection."));
    }
}

TEST_F(ClienteFirebirdTeste, BibliotecaQueNaoCarregaDaOTextoDoCarregador)
{
    QTemporaryDir pastaPrograma;
    // The file has the client library's name but holds plain text, so the system loader rejects
    // it.
    const QString falsa = pastaPrograma.filePath(QStringLiteral("libfbclient.so.2"));
    QFile arquivo(falsa);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("not a library");
    arquivo.close();

    TConexaoBanco conexao;
    Configura(conexao, *servidor);
    conexao.ClientLibrary = falsa;
    try {
        conexao.Connect();
        ADD_FAILURE() << "connected";
    } catch (const EErroBanco& e) {
        // The message starts with the library's path and ": ", followed by the loader's own text.
        EXPECT_TRUE(e.Message().startsWith(falsa + QStringLiteral(": "))) << e.what();
    }
    // A path that does not exist: the message contains the system's text for ENOENT.
    conexao.ClientLibrary = pastaPrograma.filePath(QStringLiteral("nao-existe.so"));
    try {
        conexao.Connect();
        ADD_FAILURE() << "connected";
    } catch (const EErroBanco& e) {
        EXPECT_TRUE(e.Message().contains(QString::fromLocal8Bit(std::strerror(ENOENT)))) << e.what();
    }
}

TEST_F(ClienteFirebirdTeste, PoolReusaAnexoDasMesmasConfiguracoes)
{
    // The pool is emptied first so that attachments left by earlier tests do not change the
    // counts.
    EsvaziaPool();
    TConexaoBanco conexao;
    Configura(conexao, *servidor);
    conexao.Pooling = true;
    conexao.PoolingOptions.Validate = true;
    conexao.Connect();
    const QString primeiro = IdDaConexao(conexao);
    conexao.Close();
    // With pooling, Close keeps the attachment, so one is waiting in the pool.
    EXPECT_EQ(AnexosNoPool(), 1);
    conexao.Connect();
    // Opening again with the same settings takes that attachment: same id, and the pool is empty.
    EXPECT_EQ(IdDaConexao(conexao), primeiro);
    EXPECT_EQ(AnexosNoPool(), 0);
    conexao.Close();

    // Other settings never get that attachment.
    TConexaoBanco outra;
    Configura(outra, *servidor);
    outra.Pooling = true;
    // A user name that differs only in case counts as other settings. That gives a new attachment,
    // and after both closes the pool holds 2: the first one, returned at 475, and this one.
    outra.Username = QStringLiteral("sysdba");
    outra.Connect();
    EXPECT_NE(IdDaConexao(outra), primeiro);
    outra.Close();
    EXPECT_EQ(AnexosNoPool(), 2);

    // Without pooling every opening is a fresh attachment, detached at the close.
    EsvaziaPool();
    TConexaoBanco semPool;
    Configura(semPool, *servidor);
    semPool.Connect();
    const QString id = IdDaConexao(semPool);
    semPool.Close();
    // Without pooling, Close detaches, so the pool stays empty and the next opening shows a new
    // id.
    EXPECT_EQ(AnexosNoPool(), 0);
    semPool.Connect();
    EXPECT_NE(IdDaConexao(semPool), id);
}

TEST_F(ClienteFirebirdTeste, PoolGuardaNoMaximoOLimite)
{
    EsvaziaPool();
    std::vector<std::unique_ptr<TConexaoBanco>> conexoes;
    // Three pooled connections are open at once, each with MaxPoolSize 2.
    for (int i = 0; i < 3; ++i) {
        auto conexao = std::make_unique<TConexaoBanco>();
        Configura(*conexao, *servidor);
        conexao->Pooling = true;
        conexao->PoolingOptions.MaxPoolSize = 2;
        conexao->Connect();
        conexoes.push_back(std::move(conexao));
    }
    // Destroying the three connections hands back their attachments, and the pool keeps only 2 of
    // the 3.
    conexoes.clear();
    EXPECT_EQ(AnexosNoPool(), 2);
    EsvaziaPool();
}

// Tests that kill and restart the server use a server of their own instead of the run's shared
// one. TearDown empties the pool so no attachment to that server stays in it.
class ServidorProprio : public ClienteFirebirdTeste {
protected:
    void SetUp() override
    {
        proprio = ServidorFirebird::Proprio();
        servidor = proprio.get();
        pasta = servidor->CriaBanco(QStringLiteral("CREATE TABLE T (A INTEGER);\nINSERT INTO T VALUES (7);\n"));
        banco = pasta + QStringLiteral("/PRAVIX.GDB");
    }
    void TearDown() override { EsvaziaPool(); }

    std::unique_ptr<ServidorFirebird> proprio;
};

TEST_F(ServidorProprio, PoolDescartaAnexoMortoEAnexaDeNovo)
{
    EsvaziaPool();
    TConexaoBanco conexao;
    Configura(conexao, *servidor);
    conexao.Pooling = true;
    conexao.PoolingOptions.Validate = true;
    conexao.Connect();
    conexao.Close();
    ASSERT_EQ(AnexosNoPool(), 1);

    // Killing and restarting the server leaves the pooled attachment dead. With Validate set,
    // Connect drops it (pool 0), attaches anew, and the query reads 7.
    proprio->Mata();
    proprio->Reinicia();
    conexao.Connect();
    EXPECT_EQ(AnexosNoPool(), 0);
    EXPECT_EQ(Consulta(conexao, QStringLiteral("select A from T"), QStringLiteral("A")), QStringLiteral("7"));
}

TEST_F(ServidorProprio, FailoverReanexaUmaVezQuandoAConexaoCai)
{
    TConexaoBanco conexao;
    Configura(conexao, *servidor);
    conexao.Options.LocalFailover = true;
    conexao.Connect();
    EXPECT_EQ(Consulta(conexao, QStringLiteral("select A from T"), QStringLiteral("A")), QStringLiteral("7"));

    // Lost and back: the statement runs on a fresh attachment.
    proprio->Mata();
    proprio->Reinicia();
    EXPECT_EQ(Consulta(conexao, QStringLiteral("select A from T"), QStringLiteral("A")), QStringLiteral("7"));

    // Lost for good: the re-attach's own error.
    proprio->Mata();
    const QString esperado = QStringLiteral("Unable to complete network request to host \"127.0.0.1\".\r"
                                            "Failed to establish a connection.");
    // Two statements in a row on the dead server: each fails with the re-attach's connection
    // error, not with a broken read on the old attachment.
    for (int vez = 0; vez < 2; ++vez) {
        try {
            Consulta(conexao, QStringLiteral("select A from T"), QStringLiteral("A"));
            ADD_FAILURE() << "ran on a dead server";
        } catch (const EErroBanco& e) {
            EXPECT_EQ(e.Message(), esperado);
        }
    }
    // Each later statement tries again, and reaches a server that came back.
    proprio->Reinicia();
    EXPECT_EQ(Consulta(conexao, QStringLiteral("select A from T"), QStringLiteral("A")), QStringLiteral("7"));
    EXPECT_TRUE(conexao.Connected());
}

TEST_F(ServidorProprio, SemFailoverAConexaoPerdidaChegaAoChamador)
{
    TConexaoBanco conexao;
    Configura(conexao, *servidor);
    conexao.Connect();
    proprio->Mata();
    proprio->Reinicia();
    try {
        Consulta(conexao, QStringLiteral("select A from T"), QStringLiteral("A"));
        ADD_FAILURE() << "ran on a lost attachment";
    } catch (const EErroBanco& e) {
        // Without LocalFailover the statement on the dead attachment throws an error flagged as a
        // lost connection. Either the read or the write message is accepted.
        EXPECT_TRUE(e.ConexaoPerdida());
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Error reading data from the connection."))
                    || e.Message().startsWith(QStringLiteral("Error writing data to the connection.")))
            << e.what();
    }
}

// One attempt may cost about 5 s; 3 s more hold on a loaded machine. A
// literal, not the client's own constant, so that loosening that fails.
constexpr qint64 kLimiteTentativa = 8000;

TEST_F(ClienteFirebirdTeste, ServidorQueNaoRespondeCustaUmTempoLimitado)
{
    struct Caso {
        const char* nome;
        bool encheFila;
    };
    for (const Caso caso : {Caso{"aceita e se cala", false}, Caso{"descarta os SYN", true}}) {
        SCOPED_TRACE(caso.nome);
        // The first case gives EscutaTcp 16 and the second gives it 0 and calls EnchaFila. Connect
        // is aimed at that listener's port, not at the database server.
        EscutaTcp escuta(caso.encheFila ? 0 : 16);
        if (caso.encheFila)
            escuta.EnchaFila();
        TConexaoBanco conexao;
        Configura(conexao, *servidor);
        conexao.Server = QStringLiteral("127.0.0.1/%1").arg(escuta.Porta());
        QElapsedTimer relogio;
        relogio.start();
        try {
            conexao.Connect();
            ADD_FAILURE() << "connected";
        } catch (const EErroBanco& e) {
            // Both texts are the ones a lost connection is known by.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Unable to complete network request to host"))
                        || e.Message() == QStringLiteral("connection rejected by remote interface"))
                << e.what();
        }
        // However Connect fails, the whole attempt must end within kLimiteTentativa milliseconds.
        EXPECT_LT(relogio.elapsed(), kLimiteTentativa);
    }
}

TEST(DestinoDaStringConexao, LeOHostComoOCliente)
{
    struct Caso {
        QString texto;
        QString host;
        QByteArray servico;
    };
    const Caso casos[] = {
        {QStringLiteral("srv:/dados/PRAVIX.GDB"), QStringLiteral("srv"), "3050"},
        {QStringLiteral("srv/3051:/dados/PRAVIX.GDB"), QStringLiteral("srv"), "3051"},
        {QStringLiteral("srv/gds_db:C:\\Pravix\\PRAVIX.GDB"), QStringLiteral("srv"), "gds_db"},
        {QStringLiteral("/3051:/dados/PRAVIX.GDB"), QStringLiteral("localhost"), "3051"},
        {QStringLiteral("/dados/PRAVIX.GDB"), QStringLiteral("localhost"), "3050"},
        {QStringLiteral("[::1]/3052:/dados/PRAVIX.GDB"), QStringLiteral("::1"), "3052"},
        {QStringLiteral("inet://srv:3053//dados/PRAVIX.GDB"), QStringLiteral("srv"), "3053"},
        {QStringLiteral("C:\\Pravix\\PRAVIX.GDB"), QStringLiteral("C"), "3050"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        const DestinoRede destino = DestinoDaStringConexao(caso.texto);
        EXPECT_EQ(destino.host, caso.host);
        // The service stays text, so a name such as "gds_db" passes through unchanged.
        EXPECT_EQ(destino.servico, caso.servico);
    }
}

}
