// The server settings taken from the main window as it is on screen: user,
// password, port, folder, the candidate servers in their order, the
// "Banco local?" question, and what is written before any candidate is tried.
// The connections go to a scripted client: no server is needed.

#include "BibliotecaDB.Connection.h"
#include "ClienteBancoDupla.h"
#include "Controles.h"
#include "JanelaTeste.h"
#include "formularios/TRadioGroup.h"

#include <QCheckBox>
#include <QLineEdit>

#include <set>

namespace {

class ConfigServerTeste : public JanelaAberta {
protected:
    void SetUp() override
    {
        JanelaAberta::SetUp();
        // Gives the test direct access to the main window's widgets. Each case fills these widgets
        // before calling ConfigServerCarregar, which reads the settings from the screen as it is.
        ui = Controles(janela);
        // A folder with "/", so that each attempt's server reads plainly from
        // its connect string.
        ui->edDiretorio->setText(QStringLiteral("/dados/padrao"));
        // This value is overwritten by some cases. UsuarioSenhaEPorta shows that an empty port
        // field still ends up as "3050".
        ui->edDbPorta->setText(QStringLiteral("3050"));
        // This runs once per connection attempt. It records what ConfigServer holds at that moment
        // and how many boxes were shown before it. Throwing EErroBanco for servers outside
        // alcancaveis makes the attempt fail like a network error, so the search moves on to the
        // next candidate.
        cliente.aoConectar = [this](const ParametrosConexao& parametros) {
            // Every value but the server is already written when a candidate is tried.
            valoresNoTeste.push_back({ConfigServer->UserName(), ConfigServer->PassWord(), ConfigServer->Port(),
                                      ConfigServer->Database(), ConfigServer->Server()});
            // ForaDeLinhaPerguntaBancoLocalACadaChamada reads this count to show that the question
            // came before any attempt.
            caixasAntesDaConexao.push_back(static_cast<int>(dialogos.mostradas.size()));
            const QString servidor = ServidorDaConexao(parametros.stringConexao);
            // A server counts as reachable only if the current case listed it. An empty set makes
            // every candidate fail.
            if (!alcancaveis.count(servidor))
                throw EErroBanco(QStringLiteral("Unable to complete network request to host \"%1\".").arg(servidor));
        };
    }

public:
    // Used by the cases of the tables as well.
    void Remoto(const QString& a, const QString& b, const QString& c)
    {
        // Index 1 is the remote choice. Index 0 would make the three server fields irrelevant, as
        // the local case shows.
        ui->rgLocalizacao->setItemIndex(1);
        ui->edServidor->setText(a);
        ui->edServidorB->setText(b);
        ui->edServidorC->setText(c);
    }

    // This holds ConfigServer's values as they stood during one connection attempt. It is filled
    // by the connect hook in SetUp.
    struct Valores {
        QString usuario, senha, porta, pasta, servidor;
    };

    Ui::TfrmPrincipal* ui = nullptr;
    ClienteBancoRoteiro cliente;
    // This is replaced by each case before ConfigServerCarregar runs, so only the servers named
    // there accept.
    std::set<QString> alcancaveis;
    std::vector<Valores> valoresNoTeste;
    // There is one entry per connection attempt, holding the number of boxes already shown when it
    // began.
    std::vector<int> caixasAntesDaConexao;
};

// Each row sets up the screen, then checks three things: the servers tried in order, the server
// left in ConfigServer and the folder chosen. A server that is tried and fails still appears in
// the tried list.
TEST_F(ConfigServerTeste, CandidatosEServidorEscolhido)
{
    struct Caso {
        const char* nome;
        std::function<void(ConfigServerTeste&)> prepara;
        std::set<QString> alcancaveis;
        QStringList tentados;
        QString servidor;
        QString pasta;
    };
    const QString padrao = QStringLiteral("/dados/padrao");
    const Caso casos[] = {
        {"local: so a maquina local",
         [](ConfigServerTeste& t) {
             // With the local choice, SRV1 and SRV2 are ignored: only LOCALHOST is tried.
             t.ui->rgLocalizacao->setItemIndex(0);
             t.ui->edServidor->setText(QStringLiteral("SRV1"));
             t.ui->edServidorB->setText(QStringLiteral("SRV2"));
         },
         {QStringLiteral("LOCALHOST")},
         {QStringLiteral("LOCALHOST")},
         QStringLiteral("LOCALHOST"),
         padrao},
        {"remoto: o primeiro que aceita encerra a busca",
         [](ConfigServerTeste& t) { t.Remoto(QStringLiteral("SRV1"), QStringLiteral("SRV2"), QStringLiteral("SRV3")); },
         {QStringLiteral("SRV1"), QStringLiteral("SRV2")},
         {QStringLiteral("SRV1")},
         QStringLiteral("SRV1"),
         padrao},
        {"remoto: B e C aparados, na ordem",
         [](ConfigServerTeste& t) {
             // The spaces and tab around B and C are trimmed before connecting. Since only SRV3
             // answers, all three are tried and SRV3 wins.
             t.Remoto(QStringLiteral("SRV1"), QStringLiteral("  SRV2 "), QStringLiteral("\tSRV3 "));
         },
         {QStringLiteral("SRV3")},
         {QStringLiteral("SRV1"), QStringLiteral("SRV2"), QStringLiteral("SRV3")},
         QStringLiteral("SRV3"),
         padrao},
        {"remoto: primeiro vazio e LOCALHOST; B e C em branco nao contam",
         [](ConfigServerTeste& t) { t.Remoto(QString(), QStringLiteral("   "), QString()); },
         {},
         {QStringLiteral("LOCALHOST")},
         QString(),
         padrao},
        {"remoto: primeiro em branco e tentado como digitado",
         [](ConfigServerTeste& t) { t.Remoto(QStringLiteral("  "), QString(), QStringLiteral("SRV3")); },
         {QStringLiteral("SRV3")},
         {QStringLiteral("  "), QStringLiteral("SRV3")},
         QStringLiteral("SRV3"),
         padrao},
        {"nenhuma localizacao escolhida vale como remoto",
         [](ConfigServerTeste& t) {
             // Without the next line, index 1 would already mean remote. Index -1 shows that no
             // selection behaves the same way.
             t.Remoto(QStringLiteral("SRV1"), QString(), QString());
             t.ui->rgLocalizacao->setItemIndex(-1);
         },
         {},
         {QStringLiteral("SRV1")},
         QString(),
         padrao},
        {"varios bancos: servidor local e pasta do banco escolhido",
         [](ConfigServerTeste& t) {
             // With several databases, the standard location, servers and folder no longer decide
             // anything.
             t.ui->cbUsarVarBan->setChecked(true);
             t.ui->rgLocalizacaoLetra->setItemIndex(0);
             t.ui->edServidorLetra->setText(QStringLiteral("SRVL"));
             t.ui->edDiretorioC->setText(QStringLiteral("/dados/c"));
             // Index 2 picks folder C, so the folder becomes "/dados/c" instead of the default.
             t.ui->rgSelBanco->setItemIndex(2);
         },
         {QStringLiteral("LOCALHOST")},
         {QStringLiteral("LOCALHOST")},
         QStringLiteral("LOCALHOST"),
         QStringLiteral("/dados/c")},
        {"varios bancos: servidor remoto aparado; nenhum banco escolhido da pasta vazia",
         [](ConfigServerTeste& t) {
             t.ui->cbUsarVarBan->setChecked(true);
             t.ui->rgLocalizacaoLetra->setItemIndex(1);
             // Only " SRVL " is tried, and it is tried trimmed as "SRVL". Since it is unreachable,
             // the server stays empty.
             t.ui->edServidorLetra->setText(QStringLiteral(" SRVL "));
             // With no database chosen, the folder comes out empty rather than falling back to
             // edDiretorio.
             t.ui->rgSelBanco->setItemIndex(-1);
         },
         {},
         {QStringLiteral("SRVL")},
         QString(),
         QString()},
        {"varios bancos: servidor remoto vazio e LOCALHOST",
         [](ConfigServerTeste& t) {
             t.ui->cbUsarVarBan->setChecked(true);
             t.ui->rgLocalizacaoLetra->setItemIndex(1);
             // An empty remote server in this tab turns into LOCALHOST, as in the standard remote
             // case. Index 0 below selects folder A.
             t.ui->edServidorLetra->setText(QString());
             t.ui->edDiretorioA->setText(QStringLiteral("/dados/a"));
             t.ui->rgSelBanco->setItemIndex(0);
         },
         {},
         {QStringLiteral("LOCALHOST")},
         QString(),
         QStringLiteral("/dados/a")},
    };
    // The fixture is shared by all rows. The two checkboxes and the folder are reset because
    // earlier rows change them; every other field is set by each row's prepara as needed.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ui->cbUsarVarBan->setChecked(false);
        ui->cbUsarBancoOffline->setChecked(false);
        ui->edDiretorio->setText(padrao);
        caso.prepara(*this);
        alcancaveis = caso.alcancaveis;
        // This is cleared so that ServidoresConectados sees only this row's attempts.
        cliente.conexoes.clear();

        // The call returns true even when no candidate answers, as in the rows whose expected
        // server is empty.
        EXPECT_TRUE(ConfigServerCarregar(janela.get()));
        EXPECT_EQ(ServidoresConectados(cliente), caso.tentados);
        EXPECT_EQ(ConfigServer->Server(), caso.servidor);
        EXPECT_EQ(ConfigServer->Database(), caso.pasta);
        // No box appears because cbUsarBancoOffline is unchecked for every row.
        EXPECT_TRUE(dialogos.mostradas.empty());
    }
}

TEST_F(ConfigServerTeste, ForaDeLinhaPerguntaBancoLocalACadaChamada)
{
    // Offline without several databases is the only combination here that asks "Banco local?".
    ui->cbUsarBancoOffline->setChecked(true);
    ui->cbUsarVarBan->setChecked(false);
    Remoto(QStringLiteral("SRV1"), QString(), QString());
    ui->edDiretorioA->setText(QStringLiteral("/dados/a"));
    ui->rgLocalizacaoLetra->setItemIndex(1);
    ui->edServidorLetra->setText(QStringLiteral(" SRVL "));

    // Yes: the standard configuration.
    dialogos.respostas = {Caixa::IDYES};
    // alcancaveis is empty in this test, so SRV1 is tried and fails. The folder is still the
    // standard one.
    ConfigServerCarregar(janela.get());
    ASSERT_EQ(dialogos.mostradas.size(), 1u);
    EXPECT_EQ(dialogos.mostradas[0].texto, QStringLiteral("Banco local?"));
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Confirmação"));
    EXPECT_EQ(dialogos.mostradas[0].dono, janela.get());
    EXPECT_EQ(ServidoresConectados(cliente), QStringList{QStringLiteral("SRV1")});
    EXPECT_EQ(ConfigServer->Database(), QStringLiteral("/dados/padrao"));

    // No: folder A and the several-databases server, whatever the standard one says.
    cliente.conexoes.clear();
    dialogos.respostas = {Caixa::IDNO};
    ConfigServerCarregar(janela.get());
    // The count reaches 2 without clearing mostradas, which shows the question is asked again on
    // the second call.
    ASSERT_EQ(dialogos.mostradas.size(), 2u);
    EXPECT_EQ(ServidoresConectados(cliente), QStringList{QStringLiteral("SRVL")});
    EXPECT_EQ(ConfigServer->Database(), QStringLiteral("/dados/a"));

    // Asked before any connection is tried.
    for (int caixas : caixasAntesDaConexao)
        EXPECT_GE(caixas, 1);

    // With several databases too, no question: the several-databases tab.
    ui->cbUsarVarBan->setChecked(true);
    ui->cbUsarBancoOffline->setChecked(true);
    // With several databases, a new call adds no box; the count stays at 2. The several-databases
    // server is used directly.
    ui->rgSelBanco->setItemIndex(0);
    cliente.conexoes.clear();
    ConfigServerCarregar(janela.get());
    EXPECT_EQ(dialogos.mostradas.size(), 2u);
    EXPECT_EQ(ServidoresConectados(cliente), QStringList{QStringLiteral("SRVL")});
}

TEST_F(ConfigServerTeste, UsuarioSenhaEPorta)
{
    struct Caso {
        QString usuario, senhaDigitada, porta;
        QString usuarioEsperado, senhaEsperada, portaEsperada;
    };
    const Caso casos[] = {
        {QString(), QString(), QString(), QStringLiteral("SYSDBA"), QStringLiteral("qxz"), QStringLiteral("3050")},
        {QStringLiteral("  "), QStringLiteral("abc"), QStringLiteral(" "), QStringLiteral("  "),
         QStringLiteral("abcqxz"), QStringLiteral(" ")},
        {QStringLiteral("CAIXA"), QStringLiteral("p@lidorma"), QStringLiteral("3051"), QStringLiteral("CAIXA"),
         QStringLiteral("tolubrian"), QStringLiteral("3051")},
        {QStringLiteral("CAIXA"), QStringLiteral("P@lidorma"), QStringLiteral("03050"), QStringLiteral("CAIXA"),
         QStringLiteral("P@lidormaqxz"), QStringLiteral("03050")},
        // Through the ANSI code page: what it lacks becomes "?".
        {QStringLiteral("JOÃO€"), QStringLiteral("ç😀Ω"), QStringLiteral("30٥0"), QStringLiteral("JOÃO€"),
         QStringLiteral("ç??qxz"), QStringLiteral("30?0")},
    };
    // Only LOCALHOST answers and the location is local, so each row makes exactly one attempt.
    alcancaveis = {QStringLiteral("LOCALHOST")};
    ui->rgLocalizacao->setItemIndex(0);
    for (const Caso& caso : casos) {
        // The rows are checked for these cases. An empty user becomes SYSDBA and an empty port
        // becomes "3050". Blank user and port text is kept as typed, not trimmed or defaulted.
        // "03050" stays as text. The stored password is the derived text listed for each typed
        // value.
        SCOPED_TRACE(caso.usuarioEsperado.toStdString() + " / " + caso.senhaEsperada.toStdString());
        ui->EdUser->setText(caso.usuario);
        ui->EdCNH->setText(caso.senhaDigitada);
        ui->edDbPorta->setText(caso.porta);
        // Both records are cleared so the size checks below count only this row's attempt.
        valoresNoTeste.clear();
        cliente.conexoes.clear();
        ConfigServerCarregar(janela.get());
        EXPECT_EQ(ConfigServer->UserName(), caso.usuarioEsperado);
        EXPECT_EQ(ConfigServer->PassWord(), caso.senhaEsperada);
        EXPECT_EQ(ConfigServer->Port(), caso.portaEsperada);
        // The candidate test already connected with them.
        ASSERT_EQ(valoresNoTeste.size(), 1u);
        // The user and password in the snapshot match the final ones, so they were written before
        // the candidate was tried.
        EXPECT_EQ(valoresNoTeste[0].usuario, caso.usuarioEsperado);
        EXPECT_EQ(valoresNoTeste[0].senha, caso.senhaEsperada);
        EXPECT_EQ(valoresNoTeste[0].servidor, QStringLiteral("LOCALHOST"));
        ASSERT_EQ(cliente.conexoes.size(), 1u);
        // These are the values the client actually received for the connection.
        EXPECT_EQ(cliente.conexoes[0].usuario, caso.usuarioEsperado);
        EXPECT_EQ(cliente.conexoes[0].senha, caso.senhaEsperada);
    }
}

// SRV2 is the last non-empty candidate, so both SRV1 and SRV2 fail and the search ends with no
// server.
TEST_F(ConfigServerTeste, SemCandidatoAlcancavelServidorFicaVazioEOResto)
{
    Remoto(QStringLiteral("SRV1"), QStringLiteral("SRV2"), QString());
    ui->EdUser->setText(QStringLiteral("CAIXA"));
    ui->EdCNH->setText(QStringLiteral("s"));
    ui->edDbPorta->setText(QStringLiteral("3051"));
    ConfigServerCarregar(janela.get());
    EXPECT_EQ(ConfigServer->Server(), QString());
    EXPECT_EQ(ConfigServer->UserName(), QStringLiteral("CAIXA"));
    // The password is stored in its derived form, as in UsuarioSenhaEPorta, even when no
    // connection succeeded.
    EXPECT_EQ(ConfigServer->PassWord(), QStringLiteral("sqxz"));
    EXPECT_EQ(ConfigServer->Port(), QStringLiteral("3051"));
    EXPECT_EQ(ConfigServer->Database(), QStringLiteral("/dados/padrao"));
    // During each test the candidate under test was the server.
    ASSERT_EQ(valoresNoTeste.size(), 2u);
    // Server() was the candidate under test during each attempt. Once all attempts fail, it ends
    // empty.
    EXPECT_EQ(valoresNoTeste[0].servidor, QStringLiteral("SRV1"));
    EXPECT_EQ(valoresNoTeste[1].servidor, QStringLiteral("SRV2"));
}

TEST_F(ConfigServerTeste, ErroDaPerguntaPassaAdianteComOQueJaFoiEscrito)
{
    ui->cbUsarBancoOffline->setChecked(true);
    ui->cbUsarVarBan->setChecked(false);
    // "antes" marks the value left from before the call. If it survives, the user name was not
    // written before the question.
    ConfigServer->setUserName(QStringLiteral("antes"));
    // Every box throws, so the "Banco local?" question itself fails.
    dialogos.aoMostrar = [](const CaixaMostrada&) { throw Exception(QStringLiteral("caixa falhou")); };
    EXPECT_THROW(ConfigServerCarregar(janela.get()), Exception);
    // The failure happens before any connection attempt.
    EXPECT_TRUE(cliente.conexoes.empty());
    EXPECT_EQ(ConfigServer->UserName(), QStringLiteral("antes"));
}

}
