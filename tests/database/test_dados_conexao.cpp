// The data module's connection: the settings every connection gets, the
// connect string, the client library lookup, and the messages of the connect
// and of the connection test. Connections go to a scripted client.

#include "BibliotecaDB.Connection.h"
#include "ClienteBancoDupla.h"
#include "Controles.h"
#include "JanelaTeste.h"
#include "bibliotecaDb_Gdb.h"
#include "firebird/SondaRede.h"
#include "formularios/TRadioGroup.h"
#include "uDmMaster.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// DbConexaoConfigurar copies ConfigServer into the connection. The port goes into the server text
// as "/port" unless the port text is exactly "3050", or the server already names a port. For
// example, srv with 3051 gives "srv/3051", and srv/3052 with 3051 stays "srv/3052". The file name
// is appended after a separator: a folder containing "/" gets "/", otherwise a backslash, which
// includes the empty folder. A trailing separator is not merged.
TEST(DbConexaoConfigurar, ServidorPortaEBanco)
{
    struct Caso {
        QString servidor, porta, pasta;
        QString servidorEsperado, bancoEsperado;
    };
    const Caso casos[] = {
        {QStringLiteral("srv"), QStringLiteral("3050"), QStringLiteral("/dados"), QStringLiteral("srv"),
         QStringLiteral("/dados/PRAVIX.GDB")},
        {QStringLiteral("srv"), QStringLiteral("3051"), QStringLiteral("/dados/"), QStringLiteral("srv/3051"),
         QStringLiteral("/dados//PRAVIX.GDB")},
        // The same number written otherwise is another text.
        {QStringLiteral("srv"), QStringLiteral("03050"), QStringLiteral("C:\\Pravix"), QStringLiteral("srv/03050"),
         QStringLiteral("C:\\Pravix\\PRAVIX.GDB")},
        {QStringLiteral("srv/3052"), QStringLiteral("3051"), QStringLiteral("C:\\Pravix\\"), QStringLiteral("srv/3052"),
         QStringLiteral("C:\\Pravix\\\\PRAVIX.GDB")},
        // No candidate reachable.
        {QString(), QStringLiteral("3050"), QString(), QString(), QStringLiteral("\\PRAVIX.GDB")},
        {QString(), QStringLiteral("3051"), QStringLiteral("\\\\srv\\dados/x"), QStringLiteral("/3051"),
         QStringLiteral("\\\\srv\\dados/x/PRAVIX.GDB")},
    };
    for (const Caso& caso : casos) {
        // The trace names the row, since several rows share a server or port.
        SCOPED_TRACE((caso.servidor + u'|' + caso.porta + u'|' + caso.pasta).toStdString());
        TConfigServer config;
        config.setServer(caso.servidor);
        config.setPort(caso.porta);
        config.setDatabase(caso.pasta);
        config.setUserName(QStringLiteral("U"));
        config.setPassWord(QStringLiteral("S"));
        TConexaoBanco conexao;
        // Dialect 1 is set before the call so the check below shows the call does not change it.
        conexao.SQLDialect = 1;
        DbConexaoConfigurar(conexao, config);
        EXPECT_EQ(conexao.Server, caso.servidorEsperado);
        EXPECT_EQ(conexao.Database, caso.bancoEsperado);
        EXPECT_EQ(conexao.Username, QStringLiteral("U"));
        EXPECT_EQ(conexao.Password, QStringLiteral("S"));
        // The library path is whatever FbClientLocalizar finds on this machine.
        EXPECT_EQ(conexao.ClientLibrary, FbClientLocalizar());
        EXPECT_TRUE(conexao.Options.LocalFailover);
        EXPECT_TRUE(conexao.Options.DisconnectedMode);
        EXPECT_TRUE(conexao.Pooling);
        EXPECT_EQ(conexao.PoolingOptions.MaxPoolSize, 100);
        EXPECT_EQ(conexao.PoolingOptions.MinPoolSize, 0);
        EXPECT_TRUE(conexao.PoolingOptions.Validate);
        // Its own port and dialect are left alone.
        EXPECT_EQ(conexao.Port, QStringLiteral("3050"));
        EXPECT_EQ(conexao.SQLDialect, 1);
    }
}

// StringConexao joins server and database with ":". An empty host becomes lowercase "localhost".
// The connection's own Port is added as "/port" only when it is not "3050" and the server has no
// port of its own: srv with 3051 gives "srv/3051", but srv/1 keeps "/1". A text such as "srv:3051"
// is not treated as an address, so it gets no brackets and no port.
TEST(StringConexao, ServidorPortaEBanco)
{
    struct Caso {
        QString servidor, porta, banco, esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("srv"), QStringLiteral("3050"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("srv:/d/PRAVIX.GDB")},
        {QStringLiteral("srv/3051"), QStringLiteral("3050"), QStringLiteral("C:\\P\\PRAVIX.GDB"),
         QStringLiteral("srv/3051:C:\\P\\PRAVIX.GDB")},
        // No server reachable: this machine, by name, on the port given.
        {QStringLiteral("/3051"), QStringLiteral("3050"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("localhost/3051:/d/PRAVIX.GDB")},
        {QString(), QStringLiteral("3050"), QStringLiteral("/d/PRAVIX.GDB"), QStringLiteral("localhost:/d/PRAVIX.GDB")},
        {QString(), QStringLiteral("3050"), QStringLiteral("C:\\Pravix\\PRAVIX.GDB"),
         QStringLiteral("localhost:C:\\Pravix\\PRAVIX.GDB")},
        // The connection's own port property, which the program never changes.
        {QStringLiteral("srv"), QStringLiteral("3051"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("srv/3051:/d/PRAVIX.GDB")},
        {QStringLiteral("srv/1"), QStringLiteral("3051"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("srv/1:/d/PRAVIX.GDB")},
        // A bare IPv6 address gets its brackets, or the client would read
        // everything as a local path; the probe reads the same host and port.
        {QStringLiteral("::1"), QStringLiteral("3051"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("[::1]/3051:/d/PRAVIX.GDB")},
        {QStringLiteral("fe80::1"), QStringLiteral("3050"), QStringLiteral("C:\\P\\PRAVIX.GDB"),
         QStringLiteral("[fe80::1]:C:\\P\\PRAVIX.GDB")},
        {QStringLiteral("fe80::1%eth0/3052"), QStringLiteral("3050"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("[fe80::1%eth0]/3052:/d/PRAVIX.GDB")},
        {QStringLiteral("[::1]/3052"), QStringLiteral("3051"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("[::1]/3052:/d/PRAVIX.GDB")},
        // Not an address: left as typed.
        {QStringLiteral("srv:3051"), QStringLiteral("3050"), QStringLiteral("/d/PRAVIX.GDB"),
         QStringLiteral("srv:3051:/d/PRAVIX.GDB")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE((caso.servidor + u'|' + caso.porta).toStdString());
        TConexaoBanco conexao;
        conexao.Server = caso.servidor;
        conexao.Port = caso.porta;
        conexao.Database = caso.banco;
        // The whole connect string is compared, including the ":" separator.
        EXPECT_EQ(conexao.StringConexao(), caso.esperado);
    }

    TConexaoBanco conexao;
    conexao.Server = QStringLiteral("fe80::1");
    conexao.Port = QStringLiteral("3051");
    conexao.Database = QStringLiteral("/d/PRAVIX.GDB");
    // DestinoDaStringConexao parses a bracketed connect string back. The host comes out without
    // brackets and the service as the port bytes.
    const DestinoRede destino = DestinoDaStringConexao(conexao.StringConexao());
    EXPECT_EQ(destino.host, QStringLiteral("fe80::1"));
    EXPECT_EQ(destino.servico, QByteArray("3051"));
}

// Inside the program's folder, libfbclient.so.2 wins over libfbclient.so. A link whose target is
// missing is skipped.
TEST(FbClientLocalizar, PastaDoProgramaPrimeiro)
{
    // AmbienteRoteiro lets each row point the program folder at its own temporary directory.
    AmbienteRoteiro ambiente;
    struct Caso {
        const char* nome;
        QStringList arquivos;
        QStringList linksQuebrados;
        QString esperado; // relative to the program's folder
    };
    const Caso casos[] = {
        {"so.2 antes de .so",
         {QStringLiteral("libfbclient.so"), QStringLiteral("libfbclient.so.2")},
         {},
         QStringLiteral("libfbclient.so.2")},
        {"so sozinho", {QStringLiteral("libfbclient.so")}, {}, QStringLiteral("libfbclient.so")},
        {"link sem alvo nao conta",
         {QStringLiteral("libfbclient.so")},
         {QStringLiteral("libfbclient.so.2")},
         QStringLiteral("libfbclient.so")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir pasta;
        for (const QString& nome : caso.arquivos) {
            QFile arquivo(pasta.filePath(nome));
            // Opening a file for writing creates it empty; its existence is all the lookup checks.
            ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        }
        for (const QString& nome : caso.linksQuebrados)
            ASSERT_TRUE(QFile::link(pasta.filePath(QStringLiteral("nao-existe")), pasta.filePath(nome)));
        ambiente.pastaPrograma = pasta.path();
        // The expected path is absolute, inside the row's temporary folder. That folder is removed
        // when the iteration ends.
        EXPECT_EQ(FbClientLocalizar(), pasta.filePath(caso.esperado));
    }

    // Then the installed ones, in order; a link to an existing file counts.
    const QStringList candidatos = FbClientCandidatos(QStringLiteral("/opt/pravix"));
    // The list has five entries: the two from the given folder, one under /usr/lib/, and two under
    // /opt/firebird/lib. For the /usr/lib/ entry only the prefix and file name are checked.
    ASSERT_EQ(candidatos.size(), 5);
    EXPECT_EQ(candidatos.mid(0, 2), (QStringList{QStringLiteral("/opt/pravix/libfbclient.so.2"),
                                                 QStringLiteral("/opt/pravix/libfbclient.so")}));
    EXPECT_TRUE(candidatos[2].startsWith(QStringLiteral("/usr/lib/"))
                && candidatos[2].endsWith(QStringLiteral("/libfbclient.so.2")));
    EXPECT_EQ(candidatos.mid(3), (QStringList{QStringLiteral("/opt/firebird/lib/libfbclient.so.2"),
                                              QStringLiteral("/opt/firebird/lib/libfbclient.so")}));
    QTemporaryDir vazia;
    // With an empty program folder, the lookup falls through to the installed candidates.
    ambiente.pastaPrograma = vazia.path();
    QString instalada;
    // This builds the expected result the way the lookup should. It takes the first candidate that
    // is an existing file, and isFile follows links. If none matches, instalada stays empty and so
    // must the lookup's result.
    for (const QString& candidato : FbClientCandidatos(vazia.path()))
        if (QFileInfo(candidato).isFile()) {
            instalada = candidato;
            break;
        }
    EXPECT_EQ(FbClientLocalizar(), instalada);
}

// The fixture uses the local location, folder "/dados" and port 3051. It builds a TDmMaster after
// the window and destroys it before the window fixture tears down, in reverse order.
class DadosConexao : public JanelaAberta {
protected:
    void SetUp() override
    {
        JanelaAberta::SetUp();
        ui = Controles(janela);
        ui->rgLocalizacao->setItemIndex(0);
        ui->edDiretorio->setText(QStringLiteral("/dados"));
        ui->edDbPorta->setText(QStringLiteral("3051"));
        // The tests reach the module through DmMaster, not through the dados member.
        dados = std::make_unique<TDmMaster>();
    }
    void TearDown() override
    {
        dados.reset();
        JanelaAberta::TearDown();
    }

    Ui::TfrmPrincipal* ui = nullptr;
    ClienteBancoRoteiro cliente;
    std::unique_ptr<TDmMaster> dados;
};

TEST_F(DadosConexao, TesteBemSucedidoMostraUmaCaixaEFechaAConexao)
{
    // The test succeeds with no reachable set: the scripted client accepts unless aoConectar
    // throws.
    EXPECT_TRUE(DmMaster->DbConecxaoTestar(janela.get()));
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].texto, QStringLiteral("Conectado com sucesso!"));
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Informação"));
    EXPECT_EQ(dialogos.mostradas[0].flags, Caixa::MB_OK | Caixa::MB_ICONINFORMATION);
    // After a successful test the connection is closed and no session is left open.
    EXPECT_FALSE(DmMaster->IBServer->Connected());
    EXPECT_EQ(cliente.sessoesAbertas, 0);

    // The candidate test, then IBServer with the chosen server and the port
    // in its server text; every connection pooled (100, 0, validated).
    EXPECT_EQ(ServidoresConectados(cliente),
              (QStringList{QStringLiteral("LOCALHOST/3051"), QStringLiteral("LOCALHOST/3051")}));
    // The port 3051 differs from "3050", so it appears as "/3051" in the server text, which is
    // joined to "/dados" plus PRAVIX.GDB.
    EXPECT_EQ(cliente.conexoes[1].stringConexao, QStringLiteral("LOCALHOST/3051:/dados/PRAVIX.GDB"));
    // Every connection made, the candidate test included, got the same pool settings.
    for (const OpcoesPool& pool : cliente.pools) {
        EXPECT_TRUE(pool.ativo);
        EXPECT_EQ(pool.maximo, 100);
        EXPECT_EQ(pool.minimo, 0);
        EXPECT_TRUE(pool.validar);
    }
    // Port remains "3050" even though 3051 was used, because the port is carried in the server
    // text.
    EXPECT_EQ(DmMaster->IBServer->SQLDialect, 1);
    EXPECT_FALSE(DmMaster->IBServer->LoginPrompt);
    EXPECT_EQ(DmMaster->IBServer->Port, QStringLiteral("3050"));
}

TEST_F(DadosConexao, FalhaMostraSoACaixaDeErroComOTextoDoCliente)
{
    const QString erro = QStringLiteral("Your user name and password are not defined.\rSegunda linha");
    // Every attempt throws, so the candidate test fails too and the server is left empty.
    cliente.aoConectar = [&](const ParametrosConexao&) { throw EErroBanco(erro); };
    EXPECT_FALSE(DmMaster->DbConecxaoTestar(janela.get()));
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    // The client's text follows the fixed prefix unchanged, including its lone "\r".
    EXPECT_EQ(dialogos.mostradas[0].texto, QStringLiteral("Não foi possível conectar:\r\n\r\n") + erro);
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos.mostradas[0].flags, Caixa::MB_OK | Caixa::MB_ICONERROR);
    // An empty server with port 3051 becomes "/3051", which the connect string turns into
    // lowercase "localhost/3051".
    EXPECT_FALSE(DmMaster->IBServer->Connected());
    // No candidate answered: the opening went to the local machine with the port.
    EXPECT_EQ(cliente.conexoes.back().stringConexao, QStringLiteral("localhost/3051:/dados/PRAVIX.GDB"));
}

// This is the refusal text with the port quoted as typed. Both port tests compare against it.
QString RecusaDaPorta(const QString& porta)
{
    return QStringLiteral("A porta \"%1\" não é válida: informe um número de 1 a 65535.").arg(porta);
}

TEST_F(DadosConexao, PortaForaDoIntervaloERecusadaAntesDeConectar)
{
    // The client would take them modulo 65536 ("99999" is port 34463).
    for (const QString& porta : {QStringLiteral("99999"), QStringLiteral("65536"), QStringLiteral("0"),
                                 QStringLiteral("000"), QStringLiteral("18446744073709551617")}) {
        // The rejected ports include "000", which is zero with leading zeros, and a number beyond
        // 64 bits. Each is refused rather than wrapped.
        SCOPED_TRACE(porta.toStdString());
        cliente.conexoes.clear();
        dialogos.mostradas.clear();
        ui->edDbPorta->setText(porta);
        EXPECT_FALSE(DmMaster->DbConecxaoTestar(janela.get()));
        // The check comes before even the candidate test, so no connection is attempted.
        EXPECT_TRUE(cliente.conexoes.empty());
        // The only box is the error box, with the refusal after the usual prefix.
        EXPECT_EQ(dialogos.Textos(),
                  QStringList{QStringLiteral("Não foi possível conectar:\r\n\r\n") + RecusaDaPorta(porta)});
        EXPECT_FALSE(DmMaster->IBServer->Connected());
    }

    // The ends of the range, leading zeros and service names go through.
    for (const QString& porta :
         {QStringLiteral("1"), QStringLiteral("65535"), QStringLiteral("003051"), QStringLiteral("gds_db")}) {
        SCOPED_TRACE(porta.toStdString());
        cliente.conexoes.clear();
        dialogos.mostradas.clear();
        ui->edDbPorta->setText(porta);
        EXPECT_TRUE(DmMaster->DbConecxaoTestar(janela.get()));
        // Two connections are expected: the candidate test, then IBServer.
        ASSERT_EQ(cliente.conexoes.size(), 2u);
        // As the field holds it (it writes capitals).
        EXPECT_EQ(cliente.conexoes[1].stringConexao,
                  QStringLiteral("LOCALHOST/") + ui->edDbPorta->text() + QStringLiteral(":/dados/PRAVIX.GDB"));
    }
}

TEST(ConexaoBanco, PortaDoTextoDoServidorForaDoIntervaloERecusada)
{
    // The scripted client exists for the whole test so that any attempt reaching it would be
    // recorded.
    ClienteBancoRoteiro cliente;
    // A port in the server text is checked too, for a plain name ("srv/70000") and for an IPv6
    // address ("::1/0").
    for (const auto& [servidor, porta] : {std::pair{QStringLiteral("srv/70000"), QStringLiteral("70000")},
                                          std::pair{QStringLiteral("::1/0"), QStringLiteral("0")}}) {
        SCOPED_TRACE(servidor.toStdString());
        TConexaoBanco conexao;
        conexao.Server = servidor;
        conexao.Database = QStringLiteral("/d/PRAVIX.GDB");
        try {
            conexao.Connect();
            // Reaching this line means Connect returned without the refusal.
            ADD_FAILURE() << "connected";
        } catch (const EErroBanco& e) {
            EXPECT_EQ(e.Message(), RecusaDaPorta(porta));
        }
        EXPECT_FALSE(conexao.Connected());
    }
    // No attempt reached the client, so the refusal happens before connecting.
    EXPECT_TRUE(cliente.conexoes.empty());
}

TEST_F(DadosConexao, ConectarDeNovoFechaReabreEPerguntaDeNovo)
{
    ui->cbUsarBancoOffline->setChecked(true);
    ui->cbUsarVarBan->setChecked(false);
    // One answer is queued for each call, since the question is asked every time.
    dialogos.respostas = {Caixa::IDYES, Caixa::IDYES};
    ASSERT_TRUE(DmMaster->DbConectar(janela.get()));
    EXPECT_TRUE(DmMaster->IBServer->Connected());
    EXPECT_EQ(cliente.sessoesAbertas, 1);

    // Changing the folder shows that the second call rereads the screen.
    ui->edDiretorio->setText(QStringLiteral("/outros"));
    ASSERT_TRUE(DmMaster->DbConectar(janela.get()));
    // The session count stays at 1 after the second call, so the old connection was closed before
    // the new one opened.
    EXPECT_EQ(cliente.sessoesAbertas, 1);
    EXPECT_EQ(cliente.conexoes.back().stringConexao, QStringLiteral("LOCALHOST/3051:/outros/PRAVIX.GDB"));
    ASSERT_EQ(dialogos.mostradas.size(), 2u);
    EXPECT_EQ(dialogos.Textos(), (QStringList{QStringLiteral("Banco local?"), QStringLiteral("Banco local?")}));
    // The connection is closed here so the test leaves no session open.
    DmMaster->IBServer->Close();
}

TEST_F(DadosConexao, ErroAoCarregarAsConfiguracoesVaiParaACaixaDeErro)
{
    ui->cbUsarBancoOffline->setChecked(true);
    ui->cbUsarVarBan->setChecked(false);
    // Only the confirmation box throws. The error box that follows can still be shown and
    // recorded.
    dialogos.aoMostrar = [](const CaixaMostrada& caixa) {
        if (caixa.legenda == QStringLiteral("Confirmação"))
            throw Exception(QStringLiteral("sem resposta"));
    };
    EXPECT_FALSE(DmMaster->DbConecxaoTestar(janela.get()));
    EXPECT_EQ(dialogos.Textos(), (QStringList{QStringLiteral("Banco local?"),
                                              QStringLiteral("Não foi possível conectar:\r\n\r\nsem resposta")}));
    // The failed question stops everything before any connection attempt.
    EXPECT_TRUE(cliente.conexoes.empty());
    EXPECT_FALSE(DmMaster->IBServer->Connected());
}

TEST_F(DadosConexao, BotaoTestarAConexaoUsaOsValoresDaTela)
{
    // Port "3050" adds no "/3050", so the server text is just "LOCALHOST".
    ui->edDbPorta->setText(QStringLiteral("3050"));
    ui->EdUser->setText(QStringLiteral("CAIXA"));
    ui->EdCNH->setText(QStringLiteral("segredo"));
    ui->btnTestarConecxao->click();
    EXPECT_EQ(dialogos.Textos(), QStringList{QStringLiteral("Conectado com sucesso!")});
    ASSERT_EQ(cliente.conexoes.size(), 2u);
    EXPECT_EQ(cliente.conexoes[1].stringConexao, QStringLiteral("LOCALHOST:/dados/PRAVIX.GDB"));
    EXPECT_EQ(cliente.conexoes[1].usuario, QStringLiteral("CAIXA"));
    // The password reaches the client in its derived form, not as typed.
    EXPECT_EQ(cliente.conexoes[1].senha, QStringLiteral("segredoqxz"));
    // The button runs the same test as DbConecxaoTestar, so the connection is closed afterwards.
    EXPECT_FALSE(DmMaster->IBServer->Connected());
}

}
