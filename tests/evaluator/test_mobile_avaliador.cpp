// The evaluator client end to end: a real HTTP device on loopback, the real
// HTTP client over libcurl (watched on its way), the real device lookup
// through the data module on the main window's values, with the database
// client, the dialogs and the surroundings scripted.
#include "Controles.h"
#include "Costura.h"
#include "JanelaComDispositivo.h"
#include "LocalidadePadrao.h"
#include "PedidosAvaliador.h"
#include "WebServ.MobileAvaliador.h"
#include "http/ClienteHttp.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>

namespace {

// What the surroundings looked like when a request left.
struct Envio {
    RequisicaoHttp requisicao;
    qsizetype consultas;
    // Every wait recorded so far. Its size at send time counts the repeats already waited through,
    // so index i of a repeated run holds i waits.
    std::vector<int> esperas;
    // Cursor changes up to the send. The last one is the cursor that stays on while the request is
    // in flight.
    std::vector<Cursor> cursores;
    // Pending-message passes run before the send. The tests expect 0 here, because messages are
    // processed only after a request.
    int mensagensProcessadas;
};

// The real client, watched: each request and the moment it left.
class ClienteHttpObservado final : public IClienteHttp {
public:
    // The two scripted objects are held by reference and read at each Executa, so they must
    // outlive this client. The time-out cap goes only to m_real, never into the requests it is
    // handed.
    ClienteHttpObservado(AmbienteRoteiro& ambiente, CelularesRoteiro& banco, int tempoLimiteMaximoMs)
        : m_real(tempoLimiteMaximoMs), m_ambiente(ambiente), m_banco(banco)
    {
    }
    // The seam member holds a reference to this very object, so copying or assigning it is ruled
    // out.
    ClienteHttpObservado(const ClienteHttpObservado&) = delete;
    ClienteHttpObservado& operator=(const ClienteHttpObservado&) = delete;

    // The snapshot is taken before delegating. It therefore shows the surroundings while the
    // request is in flight, before anything the answer triggers, and the answer is returned
    // unchanged.
    RespostaHttp Executa(const RequisicaoHttp& requisicao) override
    {
        // Counters and vectors are copied by value, so later changes to ambiente or banco leave
        // this entry as it was at send time.
        envios.push_back({requisicao, m_banco.Consultas(), m_ambiente.esperas, m_ambiente.cursores,
                          m_ambiente.mensagensProcessadas});
        return m_real.Executa(requisicao);
    }

    // One entry per call, in order, repeats included. A run with 3 repeats leaves 4 entries.
    std::vector<Envio> envios;

private:
    // Does the actual transfer through libcurl. Its constructor argument bounds how long a request
    // may take, whatever tempoLimiteMs says.
    ClienteHttpCurl m_real;
    AmbienteRoteiro& m_ambiente;
    CelularesRoteiro& m_banco;
    // Declared last, so it is built after m_real and the references and torn down before them. The
    // product's requests reach this object only while it exists, which the tests that read envios
    // rely on.
    SubstituiCostura<IClienteHttp> m_instalado{*this};
};

class Avaliador : public JanelaComDispositivo {
protected:
    void SetUp() override
    {
        // The base must run first so that janela, the device, the database script and the dialogs
        // exist before the main window's fields are touched.
        JanelaComDispositivo::SetUp();
        // The lookup reads the main window's values, so the database port field is set before any
        // client is created.
        Controles(janela)->edDbPorta->setText(QStringLiteral("3051"));
    }

    // A client for the calling form; what its creation left in the
    // surroundings is forgotten, so that what follows is the request's.
    std::unique_ptr<TMobileAvaliador> Cria()
    {
        auto cliente = std::make_unique<TMobileAvaliador>(&form);
        // Creation runs the device lookup, leaving EsperaBanco then Padrao in cursores and
        // possibly a processed message. Clearing them lets tests expect exactly Ampulheta then
        // Padrao for the request.
        ambiente.cursores.clear();
        ambiente.mensagensProcessadas = 0;
        return cliente;
    }

    // A test-type request with fixed order number, names and value 1000.0. tentativas counts
    // repeats, so the default 3 allows up to 4 requests.
    bool Testa(TMobileAvaliador& cliente, int tentativas = 3)
    {
        // The form, not the main window, is passed as the caller. Boxes shown during the run are
        // owned by it.
        return cliente.Executa(&form, MobAval_TestarAvaliador, QStringLiteral("0110480010"), QStringLiteral("Tavilo"),
                               QStringLiteral("Aqui vai o nome do vendedor"), 1000.0, tentativas);
    }

    // A sale-type request. The trailing underscore keeps the customer name apart from the client
    // parameter.
    bool Vende(TMobileAvaliador& cliente, const QString& cliente_, double valor, int tentativas = 3)
    {
        return cliente.Executa(&form, MobAval_AvaliarVenda, QStringLiteral("0123456789"), cliente_,
                               QStringLiteral("Vendedor teste"), valor, tentativas);
    }

    // The form that asks, apart from the main window whose values are read.
    QWidget form;
    // The product's time-out stays 30000 ms; the device's slow answers are
    // cut at 1 s here so that a test of them does not wait half a minute.
    ClienteHttpObservado http{ambiente, banco, 1000};
};

// Expected text when the database cannot be reached: a fixed prefix, two CRLF pairs, then the
// script's refusal text.
const QString NaoConectou = QStringLiteral("Não foi possível conectar:\r\n\r\n") + CelularesRoteiro::TextoRecusada();

TEST_F(Avaliador, CriacaoAchaODispositivoEComecaSemResposta)
{
    // Worked example: store index 6 and till 12 become the lookup CelularSQL("07", 12) below, so
    // the store code is the index plus one, zero-padded to two digits.
    Controles(janela)->cbxLoja->setCurrentIndex(6);
    Controles(janela)->Caixa_Num->setValue(12);
    // Built directly rather than through Cria, so the lookup's cursors and query are still visible
    // to the checks.
    const auto cliente = std::make_unique<TMobileAvaliador>(&form);

    EXPECT_EQ(cliente->parent(), &form);
    EXPECT_EQ(cliente->getCelularIP(), dispositivo.Ip());
    // One query for the store and till on screen, under the database's wait
    // cursor; the query freed and the connection closed afterwards.
    EXPECT_EQ(banco.cliente.execucoes, QStringList{CelularSQL(QStringLiteral("07"), 12)});
    // The database wait cursor covers only the lookup and is back to Padrao once it ends.
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::EsperaBanco, Cursor::Padrao}));
    // No TConsultaBanco is left anywhere under the application after the lookup.
    EXPECT_TRUE(qApp->findChildren<TConsultaBanco*>().isEmpty());
    EXPECT_FALSE(DmMaster->IBServer->Connected());
    EXPECT_EQ(banco.cliente.sessoesAbertas, 0);
    EXPECT_TRUE(dialogos.mostradas.empty());
    // Before any run the answer is ZapStClosed with no error, no message and nothing sent. A run
    // changes Status to ZapStOutros.
    EXPECT_EQ(cliente->Resp().Status, ZapStClosed);
    EXPECT_FALSE(cliente->Resp().Erro);
    EXPECT_EQ(cliente->Resp().Mensagem, QString());
    EXPECT_FALSE(cliente->Resp().ZapEviado);
    // Creating a client never contacts the device.
    EXPECT_TRUE(dispositivo.Recebidas().empty());
}

TEST_F(Avaliador, TesteChegaComoPostJsonExatoEDeuCerto)
{
    const auto cliente = Cria();

    EXPECT_TRUE(Testa(*cliente));

    const auto recebidas = dispositivo.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].metodo, "POST");
    EXPECT_EQ(recebidas[0].caminho, "/");
    EXPECT_EQ(recebidas[0].Cabecalho("Content-Type"), "application/json");
    // CorpoDoTeste is the exact JSON body expected for the fixed values that Testa passes.
    EXPECT_EQ(recebidas[0].corpo, CorpoDoTeste);
    ASSERT_EQ(http.envios.size(), 1u);
    EXPECT_EQ(http.envios[0].requisicao.url, dispositivo.Url().toUtf8());
    // The request carries the product's 30000 ms even though m_real was built with a 1000 ms cap.
    EXPECT_EQ(http.envios[0].requisicao.tempoLimiteMs, 30000);
    EXPECT_TRUE(http.envios[0].requisicao.seguirRedirecionamentos);

    // The hourglass while the request runs, pending messages once after it.
    EXPECT_EQ(http.envios[0].cursores, std::vector<Cursor>{Cursor::Ampulheta});
    // Zero at send time: the single message pass counted below happens only after the answer.
    EXPECT_EQ(http.envios[0].mensagensProcessadas, 0);
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::Ampulheta, Cursor::Padrao}));
    EXPECT_EQ(ambiente.mensagensProcessadas, 1);
    EXPECT_TRUE(ambiente.esperas.empty());

    // The one lookup is creation's. A known address means no lookup before the send.
    EXPECT_EQ(banco.Consultas(), 1); // the address was known: no lookup before sending
    EXPECT_FALSE(cliente->Resp().Erro);
    EXPECT_EQ(cliente->Resp().Mensagem, QString());
    EXPECT_EQ(cliente->Resp().Status, ZapStOutros);
    EXPECT_FALSE(cliente->Resp().ZapEviado);
    EXPECT_TRUE(dialogos.mostradas.empty());
}

TEST_F(Avaliador, VendaComOsValoresEscapadosEPontoDecimal)
{
    // Under Brazilian Portuguese the locale's decimal separator is a comma. The body below must
    // still show 101.99, so the value is written independently of the locale.
    const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const auto cliente = Cria();

    // The name carries a non-ASCII letter, a slash, double quotes and a character outside the
    // basic plane, to exercise every escape seen in the expected body.
    EXPECT_TRUE(Vende(*cliente, QStringLiteral("Gonçalo/\"Zé\"\U0001F600"), 101.99));
    EXPECT_TRUE(Vende(*cliente, QString(), 0));

    const auto recebidas = dispositivo.Recebidas();
    ASSERT_EQ(recebidas.size(), 2u);
    EXPECT_EQ(recebidas[0].corpo,
              QByteArray(R"({"pedidoVenda":"0123456789","nomeCliente":"Gon\u00E7alo\/\"Z\u00E9\"\uD83D\uDE00",)"
                         R"("nomeVendedor":"Vendedor teste","valorVenda":"101.99","status":"avaliar"})"));
    // An empty customer name drops the nomeCliente key altogether, and a value of 0 is written as
    // "0".
    EXPECT_EQ(recebidas[1].corpo, QByteArray(R"({"pedidoVenda":"0123456789","nomeVendedor":"Vendedor teste",)"
                                             R"("valorVenda":"0","status":"avaliar"})"));
}

// One row of the answer table: the status line and body the device sends, the request type, and
// what Executa must return, record and show.
struct CasoResposta {
    const char* nome;
    int codigo;
    const char* corpo;
    TMobileAvaliador_TipoReq tipo;
    bool resultado;
    bool erro;
    const char* mensagem;
    const char* caixa; // shown in the plain message dialog, or nullptr
};

class RespostaDoDispositivo : public Avaliador, public ::testing::WithParamInterface<CasoResposta> {};

TEST_P(RespostaDoDispositivo, ResultadoRespostaEMensagem)
{
    const CasoResposta& caso = GetParam();
    // RazaoHttp supplies the reason phrase for the code, so the 503 box can name it.
    dispositivo.Responde(RespostaRoteiro::Json(caso.corpo, caso.codigo, RazaoHttp(caso.codigo)));
    const auto cliente = Cria();

    // The row's type picks the request. Sales use value 1 and a fixed customer name.
    const bool resultado =
        caso.tipo == MobAval_TestarAvaliador ? Testa(*cliente) : Vende(*cliente, QStringLiteral("Cliente teste"), 1);

    EXPECT_EQ(resultado, caso.resultado);
    EXPECT_EQ(cliente->Resp().Erro, caso.erro);
    EXPECT_EQ(cliente->Resp().Mensagem, QString::fromUtf8(caso.mensagem));
    EXPECT_EQ(cliente->Resp().Status, ZapStOutros);
    EXPECT_FALSE(cliente->Resp().ZapEviado);
    // Rows with no dialog text expect no dialog at all.
    EXPECT_EQ(dialogos.Mensagens(), caso.caixa ? QStringList{QString::fromUtf8(caso.caixa)} : QStringList{});
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
    EXPECT_TRUE(ambiente.esperas.empty());
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::Ampulheta, Cursor::Padrao}));
    // A failed request processes no pending messages.
    EXPECT_EQ(ambiente.mensagensProcessadas, caso.caixa ? 0 : 1);
}

// The rows below show how answers are judged. Only a first "status" key equal to "deu certo" in
// exactly that case clears Erro. Any other readable status is still True with Erro set. A 404 is
// True with the message "Erro 404" and no box. A 503 is False, the message depends on the request
// type, and a box names the code and reason.
INSTANTIATE_TEST_SUITE_P(
    Tabela, RespostaDoDispositivo,
    ::testing::Values(
        CasoResposta{"DeuCerto", 200, R"({"status":"deu certo"})", MobAval_AvaliarVenda, true, false, "", nullptr},
        CasoResposta{"MaiusculaConta", 200, R"({"status":"Deu certo"})", MobAval_TestarAvaliador, true, true, "",
                     nullptr},
        CasoResposta{"OutroTexto", 200, R"({"status":"recusado","motivo":"x"})", MobAval_AvaliarVenda, true, true, "",
                     nullptr},
        CasoResposta{"PrimeiroStatusConta", 200, R"({"status":"deu certo","status":"falhou"})", MobAval_TestarAvaliador,
                     true, false, "", nullptr},
        CasoResposta{"PrimeiroStatusContaAoContrario", 200, R"({"status":"falhou","status":"deu certo"})",
                     MobAval_TestarAvaliador, true, true, "", nullptr},
        CasoResposta{"NaoEncontrado", 404, "<html>404</html>", MobAval_TestarAvaliador, true, true, "Erro 404",
                     nullptr},
        CasoResposta{"ErroDoServidorTeste", 503, "{}", MobAval_TestarAvaliador, false, true,
                     "Não foi possível gerar conectar", "O servidor respondeu com o erro HTTP 503 Service Unavailable"},
        CasoResposta{"ErroDoServidorVenda", 503, "{}", MobAval_AvaliarVenda, false, true, "Mensagem não foi enviada",
                     "O servidor respondeu com o erro HTTP 503 Service Unavailable"}),
    [](const auto& info) { return std::string(info.param.nome); });

// One encoding case: the declared Content-Type, the raw body bytes and whether Erro is expected
// afterwards.
struct CasoCodificacao {
    const char* nome;
    const char* tipoConteudo;
    const char* corpo;
    bool erro;
};

class RespostaCodificada : public Avaliador, public ::testing::WithParamInterface<CasoCodificacao> {};

// Answers as devices send them: read once, by the charset they declare.
TEST_P(RespostaCodificada, LidaNaPrimeiraVez)
{
    // The JSON default is built first and then its Content-Type is replaced by the case's header.
    RespostaRoteiro resposta = RespostaRoteiro::Json(GetParam().corpo);
    resposta.tipoConteudo = GetParam().tipoConteudo;
    dispositivo.Responde(resposta);
    const auto cliente = Cria();

    // Every case reads on the first try, so Executa returns True. Only Erro differs: the last case
    // carries another status text.
    EXPECT_TRUE(Testa(*cliente));

    EXPECT_EQ(cliente->Resp().Erro, GetParam().erro);
    EXPECT_EQ(cliente->Resp().Mensagem, QString());
    // A single request with no wait shows the body was understood at once, without a repeat.
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
    EXPECT_TRUE(ambiente.esperas.empty());
    EXPECT_TRUE(dialogos.mostradas.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, RespostaCodificada,
    ::testing::Values(CasoCodificacao{"MarcaUtf8", "application/json", "\xEF\xBB\xBF{\"status\":\"deu certo\"}", false},
                      CasoCodificacao{"MarcaUtf8ComCharset", "application/json; charset=utf-8",
                                      "\xEF\xBB\xBF{\"status\":\"deu certo\",\"cliente\":\"Gon\xC3\xA7"
                                      "alo\"}",
                                      false},
                      CasoCodificacao{"Latin1", "application/json; charset=ISO-8859-1",
                                      "{\"status\":\"deu certo\",\"cliente\":\"Gon\xE7"
                                      "alo\"}",
                                      false},
                      CasoCodificacao{"Windows1252", "application/json; charset=windows-1252",
                                      "{\"cliente\":\"\x93Z\xE9\x94\",\"status\":\"deu certo\"}", false},
                      CasoCodificacao{"Latin1OutroStatus", "application/json; charset=ISO-8859-1",
                                      "{\"status\":\"n\xE3o\"}", true}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Avaliador, PortaFechadaETempoEsgotadoMostramOErroEmPortugues)
{
    // An address where nothing listens, so the connection is refused straight away.
    banco.ip = DispositivoHttpTeste::IpSemServidor();
    auto cliente = Cria();
    EXPECT_FALSE(Vende(*cliente, QStringLiteral("Cliente teste"), 1));
    // A failed sale records "Mensagem não foi enviada" and a failed test records "Não foi possível
    // gerar conectar", as in the answer table.
    EXPECT_EQ(cliente->Resp().Mensagem, QStringLiteral("Mensagem não foi enviada"));
    EXPECT_TRUE(cliente->Resp().Erro);

    RespostaRoteiro lenta = RespostaRoteiro::Json(R"({"status":"deu certo"})");
    // The 30000 ms delay is far past the 1000 ms cap on m_real, so the time-out path is reached in
    // about a second.
    lenta.atrasoMs = 30000;
    dispositivo.Responde(lenta);
    banco.ip = dispositivo.Ip();
    cliente = Cria();
    EXPECT_FALSE(Testa(*cliente));
    EXPECT_EQ(cliente->Resp().Mensagem, QStringLiteral("Não foi possível gerar conectar"));

    // One box per failed request, in order: the refusal, then the time-out.
    EXPECT_EQ(dialogos.Mensagens(), (QStringList{QStringLiteral("O servidor recusou a conexão"),
                                                 QStringLiteral("O servidor não respondeu dentro do tempo limite")}));
    // Neither failed request processes pending messages.
    EXPECT_EQ(ambiente.mensagensProcessadas, 0);
}

TEST_F(Avaliador, ErroEMostradoAindaSobAAmpulheta)
{
    dispositivo.Responde(RespostaRoteiro::Json("{}", 500, "Internal Server Error"));
    std::vector<Cursor> cursoresNaCaixa;
    // The callback copies the cursor history at the moment the box is shown.
    dialogos.aoMostrar = [&](const CaixaMostrada&) { cursoresNaCaixa = ambiente.cursores; };
    const auto cliente = Cria();

    EXPECT_FALSE(Testa(*cliente));

    // Only the hourglass was set when the box appeared. Padrao comes after the box is closed.
    EXPECT_EQ(cursoresNaCaixa, std::vector<Cursor>{Cursor::Ampulheta});
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::Ampulheta, Cursor::Padrao}));
}

TEST_F(Avaliador, RedirecionamentoLevaOMesmoPostAoNovoEndereco)
{
    // A second device on loopback to receive the redirected request.
    DispositivoHttpTeste novo;
    // A 301 pointing at the new device with the path /avaliar.
    dispositivo.Responde(RespostaRoteiro::Redireciona(301, novo.Url().toUtf8() + "/avaliar"));
    const auto cliente = Cria();

    // Redirects are followed (seguirRedirecionamentos was checked earlier), and the run succeeds
    // on the new device's default answer.
    EXPECT_TRUE(Testa(*cliente));

    EXPECT_FALSE(cliente->Resp().Erro);
    const auto recebidas = novo.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    // The redirect keeps the method, header and body. A redirect that fell back to GET would fail
    // these checks.
    EXPECT_EQ(recebidas[0].metodo, "POST");
    EXPECT_EQ(recebidas[0].caminho, "/avaliar");
    EXPECT_EQ(recebidas[0].Cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(recebidas[0].corpo, CorpoDoTeste);
}

// Each parameter is a body that the client cannot read as an answer.
class RespostaIlegivel : public Avaliador, public ::testing::WithParamInterface<const char*> {};

// Four requests for 3 repeats, each repeat after 2000 ms and a new lookup
// (with the no-device box asked for), then False.
TEST_P(RespostaIlegivel, TresRepeticoesComEsperaENovaConsultaDepoisFalso)
{
    // The same unreadable body is served to every request of the run.
    dispositivo.Responde(RespostaRoteiro::Json(GetParam()));
    const auto cliente = Cria();

    EXPECT_FALSE(Testa(*cliente, 3));

    EXPECT_EQ(dispositivo.Recebidas().size(), 4u);
    // Three repeats, each preceded by a 2000 ms wait.
    EXPECT_EQ(ambiente.esperas, (std::vector<int>{2000, 2000, 2000}));
    ASSERT_EQ(http.envios.size(), 4u);
    // Worked: request i goes out after i waits and 1+i lookups, which are creation's plus one
    // before each repeat. Request 3 therefore sees 4 lookups and 3 waits.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(http.envios[i].consultas, qsizetype(1 + i)) << i;
        EXPECT_EQ(http.envios[i].esperas.size(), i) << i;
    }
    EXPECT_EQ(banco.Consultas(), 4);
    // Every request got an answer, so each is followed by one pending-message pass: 4 in all.
    EXPECT_EQ(ambiente.mensagensProcessadas, 4);
    EXPECT_TRUE(cliente->Resp().Erro);
    EXPECT_EQ(cliente->Resp().Mensagem, QStringLiteral("Erro ao ler retorno"));
    EXPECT_EQ(cliente->Resp().Status, ZapStOutros);
    // No box: every repeat lookup still found the device.
    EXPECT_TRUE(dialogos.mostradas.empty());
}

// An empty body, bare text, an array, an object without status and a truncated object all count as
// unreadable.
INSTANTIATE_TEST_SUITE_P(Corpos, RespostaIlegivel,
                         ::testing::Values("", "deu certo", R"([{"status":"deu certo"}])", R"({"estado":"deu certo"})",
                                           R"({"status":"deu certo")"));

TEST_F(Avaliador, SemRepeticoesIlegivelEhFalsoSemEsperar)
{
    dispositivo.Responde(RespostaRoteiro::Json("[]"));
    const auto cliente = Cria();

    // With 0 repeats the single unreadable answer ends the run at once.
    EXPECT_FALSE(Testa(*cliente, 0));

    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
    EXPECT_TRUE(ambiente.esperas.empty());
    // The count stays at creation's lookup: no lookup happens without a repeat.
    EXPECT_EQ(banco.Consultas(), 1);
    EXPECT_EQ(cliente->Resp().Mensagem, QStringLiteral("Erro ao ler retorno"));
}

TEST_F(Avaliador, RepeticaoQueLeBemDaVerdadeiroEGuardaAUltimaResposta)
{
    int vez = 0;
    // vez counts requests: the first two get "nada" and the third a readable success.
    dispositivo.Responde([&vez](const RequisicaoRecebida&) {
        return RespostaRoteiro::Json(++vez < 3 ? QByteArray("nada") : QByteArray(R"({"status":"deu certo"})"));
    });
    const auto cliente = Cria();

    EXPECT_TRUE(Testa(*cliente, 3));

    EXPECT_EQ(dispositivo.Recebidas().size(), 3u);
    // Two waits, one before each repeat. The run stops as soon as an answer reads.
    EXPECT_EQ(ambiente.esperas, (std::vector<int>{2000, 2000}));
    EXPECT_FALSE(cliente->Resp().Erro);
    // Resp reflects the last answer only; the earlier unreadable ones leave no message.
    EXPECT_EQ(cliente->Resp().Mensagem, QString());
}

TEST_F(Avaliador, DispositivoQueSumiuNaRepeticaoMostraACaixaEEsqueceOEndereco)
{
    dispositivo.Responde(RespostaRoteiro::Json("ilegível"));
    const auto cliente = Cria();
    ASSERT_EQ(cliente->getCelularIP(), dispositivo.Ip());
    // Unregistered during the wait before the repeat; the box comes while
    // the lookup still holds its query and connection.
    ambiente.aoEsperar = [&](int) { banco.ip.reset(); };
    // Filled inside the box callback, so they show the state while the box is open.
    bool conectadoNaCaixa = false;
    qsizetype consultasNaCaixa = 0;
    dialogos.aoMostrar = [&](const CaixaMostrada&) {
        conectadoNaCaixa = DmMaster->IBServer->Connected();
        consultasNaCaixa = qApp->findChildren<TConsultaBanco*>().size();
    };

    EXPECT_FALSE(Testa(*cliente, 3));

    // The repeat never sends, because the lookup found no device.
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
    EXPECT_EQ(ambiente.esperas, std::vector<int>{2000});
    EXPECT_EQ(dialogos.Textos(), QStringList{SemDispositivo});
    // The no-device box carries the caption Informação and belongs to the calling form.
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Informação"));
    EXPECT_EQ(dialogos.mostradas[0].dono, &form);
    // The connection and query are still held during the box and released after it.
    EXPECT_TRUE(conectadoNaCaixa);
    EXPECT_EQ(consultasNaCaixa, 1);
    EXPECT_FALSE(DmMaster->IBServer->Connected());
    EXPECT_TRUE(qApp->findChildren<TConsultaBanco*>().isEmpty());
    // The failed lookup clears the known address.
    EXPECT_EQ(cliente->getCelularIP(), QString());
    EXPECT_EQ(cliente->Resp().Mensagem, QStringLiteral("Erro ao ler retorno"));

    // Nothing known now: the next run looks the device up first, silently.
    EXPECT_FALSE(Testa(*cliente, 3));
    // The next run's lookup finds nothing, adds no box and sends nothing.
    EXPECT_EQ(dialogos.Textos().size(), 1);
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
}

TEST_F(Avaliador, BancoForaDoArNaRepeticaoMostraSoASuaMensagemEEsqueceOEndereco)
{
    dispositivo.Responde(RespostaRoteiro::Json(""));
    const auto cliente = Cria();
    // The database goes down during the wait before the first repeat.
    ambiente.aoEsperar = [&](int) { banco.foraDoAr = true; };

    EXPECT_FALSE(Testa(*cliente, 3));

    EXPECT_EQ(cliente->getCelularIP(), QString());
    // Only the database error is shown, captioned Erro, not the no-device box.
    EXPECT_EQ(dialogos.Textos(), QStringList{NaoConectou});
    EXPECT_EQ(dialogos.mostradas[0].legenda, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos.mostradas[0].dono, &form);
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
    // A lookup against a database that is down adds nothing to Consultas, as the count of 1 shows.
    EXPECT_EQ(banco.Consultas(), 1);
    EXPECT_FALSE(DmMaster->IBServer->Connected());
}

TEST_F(Avaliador, SemDispositivoNaCriacaoMostraACaixaUmaVezENadaEEnviado)
{
    // No device registered, so creation's lookup finds nothing.
    banco.ip.reset();
    const auto cliente = Cria();

    EXPECT_EQ(cliente->getCelularIP(), QString());
    EXPECT_EQ(dialogos.Textos(), QStringList{SemDispositivo});
    EXPECT_FALSE(DmMaster->IBServer->Connected());

    EXPECT_FALSE(Testa(*cliente));

    // The run looks up again because no address is known. That second lookup also finds nothing
    // but shows no box.
    EXPECT_EQ(dialogos.Textos(), QStringList{SemDispositivo}); // the lookup before sending is silent
    EXPECT_EQ(banco.Consultas(), 2);
    EXPECT_TRUE(dispositivo.Recebidas().empty());
    // No hourglass: only the lookup's database cursor.
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::EsperaBanco, Cursor::Padrao}));
    // Nothing was sent, so Resp keeps its initial values.
    EXPECT_EQ(cliente->Resp().Erro, false); // nothing was recorded
}

TEST_F(Avaliador, DispositivoRegistradoDepoisDaCriacaoEAchadoAntesDeEnviar)
{
    // The database is down at creation, so the client starts without an address and shows the
    // error once.
    banco.foraDoAr = true;
    const auto cliente = Cria();
    EXPECT_EQ(dialogos.Textos(), QStringList{NaoConectou});
    EXPECT_EQ(banco.Consultas(), 0);

    banco.foraDoAr = false;
    // With the database back, the lookup before sending finds the device and the request succeeds.
    EXPECT_TRUE(Testa(*cliente));

    EXPECT_EQ(cliente->getCelularIP(), dispositivo.Ip());
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
    EXPECT_EQ(dialogos.Textos(), QStringList{NaoConectou});
}

TEST_F(Avaliador, IpVazioContaComoAchadoEAFalhaDoEnderecoEhMostrada)
{
    // An empty string is still a registered address, unlike reset().
    banco.ip = QString();
    const auto cliente = Cria();
    EXPECT_EQ(cliente->getCelularIP(), QString());
    // An empty address counts as found, so there is no box at creation.
    EXPECT_TRUE(dialogos.mostradas.empty());

    EXPECT_FALSE(Testa(*cliente));

    EXPECT_EQ(banco.Consultas(), 1); // "http://:8080" is an address: no new lookup
    ASSERT_EQ(http.envios.size(), 1u);
    EXPECT_EQ(http.envios[0].requisicao.url, "http://:8080");
    EXPECT_EQ(dialogos.Mensagens().size(), 1);
    // Only the fact that one non-empty text was shown is checked, not its wording.
    EXPECT_FALSE(dialogos.Mensagens().value(0).isEmpty());
}

TEST_F(Avaliador, RotuloEMemoMostramARespostaESobrevivemAoCliente)
{
    auto rotulo = std::make_unique<QLabel>();
    auto memo = std::make_unique<QPlainTextEdit>();
    // A 404 with an array body: the label gets the message and the memo gets the array's items
    // joined by commas.
    dispositivo.Responde(RespostaRoteiro::Json(R"(["a","b"])", 404, "Not Found"));
    auto cliente = Cria();
    cliente->setMenssage(rotulo.get());
    cliente->setJsonRetorno(memo.get());
    // JsonRetorno reports back the widget that was set.
    EXPECT_EQ(cliente->JsonRetorno(), memo.get());

    EXPECT_TRUE(Testa(*cliente));

    EXPECT_EQ(rotulo->text(), QStringLiteral("Erro 404"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a,b"));
    // The widgets are not owned by the client and keep their text after it is destroyed.
    cliente.reset();
    EXPECT_EQ(rotulo->text(), QStringLiteral("Erro 404"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a,b"));
}

TEST_F(Avaliador, RotuloEMemoJaDestruidosNaoSaoTocados)
{
    auto rotulo = std::make_unique<QLabel>();
    auto memo = std::make_unique<QPlainTextEdit>();
    const auto cliente = Cria();
    cliente->setMenssage(rotulo.get());
    cliente->setJsonRetorno(memo.get());
    // Both widgets die before the run. The client must notice and not write to them.
    rotulo.reset();
    memo.reset();

    EXPECT_TRUE(Testa(*cliente));
    // The memo pointer reads null once the widget it pointed to is destroyed.
    EXPECT_EQ(cliente->JsonRetorno(), nullptr);
}

// The form closes and frees the client while the pending messages after the
// request run: the run ends there, touching nothing of the freed client.
TEST_F(Avaliador, ClienteLiberadoDuranteAsMensagensPendentesNaoEhMaisTocado)
{
    // Raw new, because the callback deletes the client mid-run. An owning pointer would delete it
    // a second time.
    auto* cliente = new TMobileAvaliador(&form);
    QPointer<TMobileAvaliador> alvo(cliente);
    // QPointer turns null on deletion, so the callback deletes the client at most once.
    ambiente.aoProcessarMensagens = [&] { delete alvo.data(); };

    EXPECT_FALSE(Testa(*cliente));

    // The run returned False and the client is gone.
    EXPECT_TRUE(alvo.isNull());
}

// The same while the no-device box of a repeat is open.
TEST_F(Avaliador, ClienteLiberadoDuranteACaixaSemDispositivoNaoEhMaisTocado)
{
    dispositivo.Responde(RespostaRoteiro::Json("[]"));
    auto* cliente = new TMobileAvaliador(&form);
    QPointer<TMobileAvaliador> alvo(cliente);
    // Clearing the device during the wait makes the repeat's lookup show the no-device box, and
    // the box then deletes the client.
    ambiente.aoEsperar = [&](int) { banco.ip.reset(); };
    dialogos.aoMostrar = [&](const CaixaMostrada&) { delete alvo.data(); };

    EXPECT_FALSE(Testa(*cliente));

    EXPECT_TRUE(alvo.isNull());
    EXPECT_EQ(dialogos.Textos(), QStringList{SemDispositivo});
    // The lookup's connection is closed even though its client was freed during the box.
    EXPECT_FALSE(DmMaster->IBServer->Connected());
}

// The query fails for good: shown, the program asked to end, and its
// abort unwinds the creation with the query freed and the connection closed.
TEST_F(Avaliador, FalhaDaConsultaNaCriacaoTerminaENaoDeixaCliente)
{
    // Every query now fails, including creation's own lookup.
    banco.consultaFalha = true;

    EXPECT_THROW(Cria(), EAbort);

    // The abort leaves no half-built client under the form.
    EXPECT_TRUE(form.findChildren<TMobileAvaliador*>().isEmpty());
    EXPECT_TRUE(qApp->findChildren<TConsultaBanco*>().isEmpty());
    EXPECT_FALSE(DmMaster->IBServer->Connected());
    EXPECT_TRUE(ambiente.terminoPedido);
    ASSERT_EQ(dialogos.Mensagens().size(), 1);
    EXPECT_TRUE(dialogos.Mensagens()[0].startsWith(QStringLiteral("Não foi possível executar uma query,")));
    // The failure is recorded as a message text, with nothing under Caixas.
    EXPECT_TRUE(dialogos.Caixas().isEmpty());
}

TEST_F(Avaliador, FalhaDaConsultaNaRepeticaoPassaAdiante)
{
    dispositivo.Responde(RespostaRoteiro::Json("x"));
    const auto cliente = Cria();
    // Creation succeeded; the failure hits the lookup before the repeat.
    banco.consultaFalha = true;

    EXPECT_THROW(Testa(*cliente), EAbort);

    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
    EXPECT_TRUE(ambiente.terminoPedido);
    // Even the aborted lookup clears the known address.
    EXPECT_EQ(cliente->getCelularIP(), QString());
    EXPECT_TRUE(qApp->findChildren<TConsultaBanco*>().isEmpty());
    EXPECT_FALSE(DmMaster->IBServer->Connected());
}

// A repeat that reaches the device again ends as that request does: a
// readable answer of another status is True, a request that fails shows its
// box and is False.
struct CasoRepeticao {
    // Names the test instance.
    const char* nome;
    // The device's answer to the second request; the first is always unreadable.
    RespostaRoteiro segunda;
    bool resultado;
    const char* mensagem;
    // The dialog texts expected by the run's end.
    QStringList caixas;
};

class Repeticao : public Avaliador, public ::testing::WithParamInterface<CasoRepeticao> {};

TEST_P(Repeticao, TerminaComoOSegundoPedido)
{
    int vez = 0;
    // vez is 1 only for the first request, which gets "nada". Every later request gets the case's
    // answer.
    dispositivo.Responde(
        [&vez](const RequisicaoRecebida&) { return ++vez == 1 ? RespostaRoteiro::Json("nada") : GetParam().segunda; });
    const auto cliente = Cria();

    EXPECT_EQ(Testa(*cliente, 3), GetParam().resultado);

    EXPECT_EQ(dispositivo.Recebidas().size(), 2u);
    EXPECT_EQ(ambiente.esperas, std::vector<int>{2000});
    EXPECT_EQ(banco.Consultas(), 2);
    // Both second answers set Erro: one is a 404 and the other a failed request.
    EXPECT_TRUE(cliente->Resp().Erro);
    EXPECT_EQ(cliente->Resp().Mensagem, QString::fromUtf8(GetParam().mensagem));
    EXPECT_EQ(dialogos.Mensagens(), GetParam().caixas);
    // Worked: the hourglass and reset for the first request, the database cursor and reset for the
    // repeat's lookup, then the hourglass and reset for the second request.
    EXPECT_EQ(ambiente.cursores, (std::vector<Cursor>{Cursor::Ampulheta, Cursor::Padrao, Cursor::EsperaBanco,
                                                      Cursor::Padrao, Cursor::Ampulheta, Cursor::Padrao}));
}

// A 404 on the repeat returns True with "Erro 404" and no box. A 503 returns False and shows its
// box.
INSTANTIATE_TEST_SUITE_P(
    Tabela, Repeticao,
    ::testing::Values(
        CasoRepeticao{"NaoEncontrado", RespostaRoteiro::Json("{}", 404, "Not Found"), true, "Erro 404", {}},
        CasoRepeticao{"ErroDoServidor",
                      RespostaRoteiro::Json("{}", 503, "Service Unavailable"),
                      false,
                      "Não foi possível gerar conectar",
                      {QStringLiteral("O servidor respondeu com o erro HTTP 503 Service Unavailable")}}),
    [](const auto& info) { return std::string(info.param.nome); });

// The lookups before sending: the silent one of a client that knows no
// address yet, and the one before a repeat.
enum class Consulta { AntesDoPrimeiroPedido, AntesDaRepeticao };

class DuranteAConsulta : public Avaliador, public ::testing::WithParamInterface<Consulta> {
protected:
    // A client whose lookup under test is the next statement to run: after
    // one unreadable answer for the repeat, without a known address for the
    // first request.
    TMobileAvaliador* CriaParaAConsulta()
    {
        // For the first-request case the database is down during creation, so the client knows no
        // address and its first run must look up.
        if (GetParam() == Consulta::AntesDoPrimeiroPedido)
            banco.foraDoAr = true;
        // For the repeat case, the unreadable first answer forces a lookup before the repeat.
        dispositivo.Responde(RespostaRoteiro::Json("ilegível"));
        auto* cliente = new TMobileAvaliador(&form);
        // The database is restored and the creation's traces are cleared, so only the run under
        // test is checked.
        banco.foraDoAr = false;
        dialogos.mostradas.clear();
        ambiente.cursores.clear();
        ambiente.mensagensProcessadas = 0;
        // Saved so that NaConsulta can single out the lookup under test by count.
        consultasAntes = banco.Consultas();
        return cliente;
    }
    // Requests that went out before the lookup under test.
    size_t PedidosAntes() const { return GetParam() == Consulta::AntesDoPrimeiroPedido ? 0 : 1; }
    // Waits done before the lookup under test: none before a first request, one of 2000 ms before
    // a repeat.
    std::vector<int> EsperasAntes() const
    {
        return GetParam() == Consulta::AntesDoPrimeiroPedido ? std::vector<int>{} : std::vector<int>{2000};
    }
    // Runs `acao` while the lookup's statement runs, which still finds the device.
    void NaConsulta(std::function<void()> acao)
    {
        // The earlier handler is captured by value and still called, so the statement keeps its
        // scripted answer. The count check confines acao to the lookup under test.
        banco.cliente.aoExecutar = [this, acao, original = banco.cliente.aoExecutar](const QString& sql) {
            if (banco.Consultas() == consultasAntes + 1)
                acao();
            return original(sql);
        };
    }

    qsizetype consultasAntes = 0;
};

// The form frees the client while its lookup waits to retry a lost
// connection (pending messages run then), and the lookup still finds the
// device: the run ends there, sending nothing more and touching nothing of
// the freed client.
TEST_P(DuranteAConsulta, ClienteLiberadoNaoEhMaisTocado)
{
    auto* cliente = CriaParaAConsulta();
    QPointer<TMobileAvaliador> alvo(cliente);
    bool perdeu = false;
    NaConsulta([&] {
        // std::exchange sets perdeu and returns its old value, so the connection loss is thrown
        // only the first time.
        if (!std::exchange(perdeu, true))
            throw EErroBanco(CelularesRoteiro::TextoRecusada());
    });
    // The client is deleted only in the message pass that follows the loss, not in any earlier
    // one.
    ambiente.aoProcessarMensagens = [&] {
        if (perdeu)
            delete alvo.data();
    };

    EXPECT_FALSE(Testa(*cliente, 3));

    EXPECT_TRUE(alvo.isNull());
    // Two statements: the one that lost the connection and its retry, which still found the
    // device.
    EXPECT_EQ(banco.Consultas(), consultasAntes + 2);
    EXPECT_EQ(dispositivo.Recebidas().size(), PedidosAntes());
    std::vector<int> esperas = EsperasAntes();
    // Worked: the lost connection adds a 5000 ms wait after whatever waits came before; for the
    // repeat case the waits read 2000 then 5000.
    esperas.push_back(5000);
    EXPECT_EQ(ambiente.esperas, esperas);
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_FALSE(DmMaster->IBServer->Connected());
    EXPECT_TRUE(qApp->findChildren<TConsultaBanco*>().isEmpty());
}

// An end asked for while the lookup runs, which still finds the device:
// nothing more reaches the device, and the run unwinds silently. A repeat
// stops before its request; the first request is stopped by the HTTP
// client as it starts.
TEST_P(DuranteAConsulta, FimPedidoNaoEnviaMais)
{
    const std::unique_ptr<TMobileAvaliador> cliente(CriaParaAConsulta());
    // The end request is raised inside the lookup's statement, which still completes.
    NaConsulta([&] { ambiente.terminoPedido = true; });

    EXPECT_THROW(Testa(*cliente, 3), EAbort);

    // Only the interrupted lookup ran; there was no retry and no further lookup.
    EXPECT_EQ(banco.Consultas(), consultasAntes + 1);
    EXPECT_EQ(dispositivo.Recebidas().size(), PedidosAntes());
    // In the repeat case the first request is the only one that reached the HTTP client. In the
    // other case the request may reach it and be stopped inside, so envios is not checked there.
    if (GetParam() == Consulta::AntesDaRepeticao) {
        EXPECT_EQ(http.envios.size(), 1u);
    }
    EXPECT_EQ(ambiente.esperas, EsperasAntes());
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_FALSE(DmMaster->IBServer->Connected());
}

// The test names come from the enum value, so each instance reads as the lookup it exercises.
INSTANTIATE_TEST_SUITE_P(Consultas, DuranteAConsulta,
                         ::testing::Values(Consulta::AntesDoPrimeiroPedido, Consulta::AntesDaRepeticao),
                         [](const auto& info) {
                             return std::string(info.param == Consulta::AntesDoPrimeiroPedido ? "AntesDoPrimeiroPedido"
                                                                                              : "AntesDaRepeticao");
                         });

TEST_F(Avaliador, ClienteVivoAoFimDoFormularioEhLiberadoComEle)
{
    auto dono = std::make_unique<QWidget>();
    // Parented to a widget that the test controls, with no other owner.
    const QPointer<TMobileAvaliador> cliente = new TMobileAvaliador(dono.get());
    ASSERT_FALSE(cliente.isNull());

    // Destroying the parent frees the client along with it, which the QPointer then shows as null.
    dono.reset();

    EXPECT_TRUE(cliente.isNull());
}

} // namespace
