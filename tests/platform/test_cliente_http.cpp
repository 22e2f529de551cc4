// The HTTP client over libcurl and the request/response objects over it,
// against a real device on loopback.
#include "Ambiente.h"
#include "AmbienteQueTermina.h"
#include "Costura.h"
#include "DispositivoHttpTeste.h"
#include "EscutaTcp.h"
#include "http/ClienteHttp.h"
#include "http/ClienteRest.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <ostream>

// Texts shown readably when an expectation fails.
static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

class ClienteHttpReal : public ::testing::Test {
protected:
    void SetUp() override { DispensaProxies(); }

    static RequisicaoHttp Post(const QString& url, const QByteArray& corpo)
    {
        RequisicaoHttp requisicao;
        requisicao.metodo = "POST";
        requisicao.url = url.toUtf8();
        requisicao.cabecalhos << "Content-Type: application/json";
        requisicao.corpo = corpo;
        return requisicao;
    }

    // A request to the test device, which takes 20 s to answer.
    RequisicaoHttp PedidoSemRespostaLogo(int tempoLimiteMs)
    {
        RespostaRoteiro lenta = RespostaRoteiro::Json(R"({"status":"deu certo"})");
        lenta.atrasoMs = 20000;
        dispositivo.Responde(lenta);
        RequisicaoHttp requisicao = Post(dispositivo.Url(), "{}");
        requisicao.tempoLimiteMs = tempoLimiteMs;
        return requisicao;
    }

    static QString ErroDe(IClienteHttp& cliente, const RequisicaoHttp& requisicao)
    {
        try {
            cliente.Executa(requisicao);
        } catch (const EHttpErro& erro) {
            return erro.Message();
        }
        ADD_FAILURE() << "no error";
        return {};
    }

    ClienteHttpCurl cliente;
    DispositivoHttpTeste dispositivo;
};

TEST_F(ClienteHttpReal, PostChegaComoFoiPedidoEARespostaVoltaInteira)
{
    RespostaRoteiro roteiro = RespostaRoteiro::Json("{\"a\":\"\xC3\xA7\"}", 404, "Not Found");
    roteiro.tipoConteudo = "application/json; charset=utf-8";
    dispositivo.Responde(roteiro);
    const QByteArray corpo = QByteArray(3000, 'x') + "\"fim\""; // past the size where Expect would be sent

    const RespostaHttp resposta = cliente.Executa(Post(dispositivo.Url(), corpo));

    EXPECT_EQ(resposta.codigo, 404);
    EXPECT_EQ(resposta.razao, "Not Found");
    EXPECT_EQ(resposta.tipoConteudo, "application/json; charset=utf-8");
    EXPECT_EQ(resposta.corpo, "{\"a\":\"\xC3\xA7\"}");
    const auto recebidas = dispositivo.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].metodo, "POST");
    EXPECT_EQ(recebidas[0].caminho, "/");
    EXPECT_EQ(recebidas[0].Cabecalho("Content-Type"), "application/json");
    EXPECT_FALSE(recebidas[0].TemCabecalho("Expect"));
    EXPECT_EQ(recebidas[0].corpo, corpo);
}

struct CasoRedirecionamento {
    int codigo;
    const char* metodoNoDestino;
    bool corpoNoDestino;
};

class Redirecionamento : public ClienteHttpReal, public ::testing::WithParamInterface<CasoRedirecionamento> {};

// A moved device gets the same POST at its new address; "see other" is fetched.
TEST_P(Redirecionamento, SegueComOMetodoEsperado)
{
    DispositivoHttpTeste destino;
    destino.Responde(RespostaRoteiro::Json(R"({"status":"no destino"})"));
    dispositivo.Responde(RespostaRoteiro::Redireciona(GetParam().codigo, (destino.Url() + "/novo").toUtf8()));

    const RespostaHttp resposta = cliente.Executa(Post(dispositivo.Url(), R"({"x":"1"})"));

    EXPECT_EQ(resposta.codigo, 200);
    EXPECT_EQ(resposta.razao, "OK");
    EXPECT_EQ(resposta.corpo, R"({"status":"no destino"})");
    const auto recebidas = destino.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].metodo, GetParam().metodoNoDestino);
    EXPECT_EQ(recebidas[0].caminho, "/novo");
    EXPECT_EQ(recebidas[0].corpo, GetParam().corpoNoDestino ? QByteArray(R"({"x":"1"})") : QByteArray());
}

INSTANTIATE_TEST_SUITE_P(Codigos, Redirecionamento,
                         ::testing::Values(CasoRedirecionamento{301, "POST", true},
                                           CasoRedirecionamento{302, "POST", true},
                                           CasoRedirecionamento{307, "POST", true},
                                           CasoRedirecionamento{308, "POST", true},
                                           CasoRedirecionamento{303, "GET", false}));

TEST_F(ClienteHttpReal, SemSeguirRedirecionamentoDevolveOProprio302)
{
    dispositivo.Responde(RespostaRoteiro::Redireciona(302, "/outro"));
    RequisicaoHttp requisicao = Post(dispositivo.Url(), "{}");
    requisicao.seguirRedirecionamentos = false;

    const RespostaHttp resposta = cliente.Executa(requisicao);

    EXPECT_EQ(resposta.codigo, 302);
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u);
}

TEST_F(ClienteHttpReal, RedirecionamentoSoParaAWeb)
{
    dispositivo.Responde(RespostaRoteiro::Redireciona(302, "file:///etc/passwd"));
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")),
              QStringLiteral("O endereço usa um protocolo não permitido"));

    dispositivo.Responde(RespostaRoteiro::Redireciona(302, "/de-novo"));
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")),
              QStringLiteral("O servidor redirecionou a requisição vezes demais"));
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u + 11u);
}

const QString Recusada = QStringLiteral("O servidor recusou a conexão");
const QString TempoEsgotado = QStringLiteral("O servidor não respondeu dentro do tempo limite");

// What the user is shown for each way a request can get no answer, in
// Portuguese, each against a real peer on loopback.
TEST_F(ClienteHttpReal, ErrosDeTransporteEmPortugues)
{
    const auto url = [](int porta) { return QStringLiteral("http://127.0.0.1:%1").arg(porta); };

    EXPECT_EQ(ErroDe(cliente, Post(url(PortaLivre()), "{}")), Recusada);
    const QString semServidor = QStringLiteral("http://%1:8080").arg(DispositivoHttpTeste::IpSemServidor());
    EXPECT_EQ(ErroDe(cliente, Post(semServidor, "{}")), Recusada);
    // Not refused, yet no connection: Linux turns a TCP connection to the
    // broadcast address down at once (ENETUNREACH), with or without a network.
    EXPECT_EQ(ErroDe(cliente, Post(QStringLiteral("http://255.255.255.255:8080"), "{}")),
              QStringLiteral("Não foi possível conectar ao servidor"));

    // Connected, and then nothing is ever said.
    const EscutaTcp calada;
    RequisicaoHttp requisicao = Post(url(calada.Porta()), "{}");
    requisicao.tempoLimiteMs = 300;
    EXPECT_EQ(ErroDe(cliente, requisicao), TempoEsgotado);

    // The request read, then the connection closed without an answer.
    RespostaRoteiro muda;
    muda.semResposta = true;
    dispositivo.Responde(muda);
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")),
              QStringLiteral("O servidor fechou a conexão sem responder"));

    // A header line past what the client keeps; not "out of memory".
    RespostaRoteiro cabecalhoLongo = RespostaRoteiro::Json(R"({"status":"deu certo"})");
    cabecalhoLongo.cabecalhos << "X-Longo: " + QByteArray(200 * 1024, 'a');
    dispositivo.Responde(cabecalhoLongo);
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")),
              QStringLiteral("O cabeçalho da resposta do servidor é grande demais"));
    // Many lines, each of them short enough.
    RespostaRoteiro muitasLinhas = RespostaRoteiro::Json(R"({"status":"deu certo"})");
    for (int i = 0; i < 40; ++i)
        muitasLinhas.cabecalhos << "X-Linha-" + QByteArray::number(i) + ": " + QByteArray(20 * 1024, 'a');
    dispositivo.Responde(muitasLinhas);
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")),
              QStringLiteral("O cabeçalho da resposta do servidor é grande demais"));

    // A secure address on a peer that hangs up: the handshake fails.
    const EscutaQueFecha desliga;
    EXPECT_EQ(ErroDe(cliente, Post(QStringLiteral("https://127.0.0.1:%1").arg(desliga.Porta()), "{}")),
              QStringLiteral("Falha na conexão segura (TLS) com o servidor"));

    // A name that no resolver knows (the reserved domain .invalid).
    requisicao = Post(QStringLiteral("http://dispositivo.invalid:8080"), "{}");
    requisicao.tempoLimiteMs = 10000;
    EXPECT_EQ(ErroDe(cliente, requisicao), QStringLiteral("O endereço do servidor não foi encontrado"));

    // An address with no host part is refused before anything is sent.
    EXPECT_EQ(ErroDe(cliente, Post(QStringLiteral("http://:8080"), "{}")),
              QStringLiteral("O endereço do servidor é inválido"));
}

TEST_F(ClienteHttpReal, RespostaLentaEsgotaOTempoDaRequisicao)
{
    EXPECT_EQ(ErroDe(cliente, PedidoSemRespostaLogo(300)), TempoEsgotado);
}

// A request in flight when the run is told to end stops then, silently,
// instead of waiting out its time-out.
TEST_F(ClienteHttpReal, FimPedidoInterrompeARequisicao)
{
    const RequisicaoHttp requisicao = PedidoSemRespostaLogo(20000);
    AmbienteQueTermina ambiente(300);
    const SubstituiCostura<IAmbiente> instalado(ambiente);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_THROW(cliente.Executa(requisicao), EAbort);
    // libcurl looks at least once a second; far below the 20 s time-out.
    EXPECT_LT(relogio.elapsed(), 5000);
}

TEST_F(ClienteHttpReal, LimiteDeTesteEncurtaOTempoDeCadaRequisicao)
{
    ClienteHttpCurl curto(300);
    EXPECT_EQ(ErroDe(curto, PedidoSemRespostaLogo(30000)), TempoEsgotado);
}

TEST_F(ClienteHttpReal, RespostaGrandeDemaisEhErro)
{
    dispositivo.Responde(RespostaRoteiro::Json(QByteArray(ClienteHttpCurl::TamanhoMaximoCorpo + 1, 'a')));
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")), QStringLiteral("A resposta passou de 16 MB"));

    dispositivo.Responde(RespostaRoteiro::Json(QByteArray(ClienteHttpCurl::TamanhoMaximoCorpo, 'a')));
    EXPECT_EQ(cliente.Executa(Post(dispositivo.Url(), "{}")).corpo.size(), ClienteHttpCurl::TamanhoMaximoCorpo);
}

// Run in a child process of this test program, with the memory allocator
// limited (see below): an answer larger than the limit. Skipped otherwise.
TEST(ClienteHttpSemMemoria, FilhoRecebeRespostaMaiorQueAMemoria)
{
    const QByteArray url = qgetenv("PRAVIX_TESTE_URL_SEM_MEMORIA");
    if (url.isEmpty())
        GTEST_SKIP() << "only in the child process";
    RequisicaoHttp requisicao;
    requisicao.url = url;
    ClienteHttpCurl cliente;
    try {
        cliente.Executa(requisicao);
        ADD_FAILURE() << "no error";
    } catch (const EHttpErro& erro) {
        EXPECT_EQ(erro.Message(), QStringLiteral("Memória insuficiente para receber a resposta do servidor"));
    }
}

// A failure inside libcurl's body callback (here, memory) stops the transfer
// and comes back as the request's error: nothing crosses libcurl.
TEST_F(ClienteHttpReal, FaltaDeMemoriaAoReceberEhErroDaRequisicao)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocation limit is the address sanitizer's";
#endif
    dispositivo.Responde(RespostaRoteiro::Json(QByteArray(12 * 1024 * 1024, 'a')));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PRAVIX_TESTE_URL_SEM_MEMORIA"), dispositivo.Url());
    // Allocations past 4 MB fail (return null) instead of stopping the program.
    ambiente.insert(QStringLiteral("ASAN_OPTIONS"),
                    ambiente.value(QStringLiteral("ASAN_OPTIONS"))
                        + QStringLiteral(":allocator_may_return_null=1:max_allocation_size_mb=4"));
    QProcess filho;
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=ClienteHttpSemMemoria.FilhoRecebeRespostaMaiorQueAMemoria")});
    ASSERT_TRUE(filho.waitForFinished(60000));
    const QString saida = QString::fromLocal8Bit(filho.readAll());
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit) << saida.toStdString();
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("[  PASSED  ] 1 test"))) << saida.toStdString();
}

// The request object over the seam: status 500 and above raised when asked.
class RequisicaoRest : public ClienteHttpReal {
protected:
    void SetUp() override
    {
        ClienteHttpReal::SetUp();
        cliente.BaseURL = dispositivo.Url();
        requisicao.Client = &cliente;
        requisicao.Response = &resposta;
        requisicao.Method = TRESTRequest::Metodo::POST;
        requisicao.AddBody(R"({"a":"b"})", "application/json");
    }

    QString Erro()
    {
        try {
            requisicao.Execute();
        } catch (const EHttpErro& erro) {
            return erro.Message();
        }
        return {};
    }

    TRESTClient cliente;
    TRESTRequest requisicao;
    TRESTResponse resposta;
};

TEST_F(RequisicaoRest, Status500OuMaisEhErroComCodigoERazao)
{
    dispositivo.Responde(RespostaRoteiro::Json("{}", 503, "Service Unavailable"));
    EXPECT_EQ(Erro(), QStringLiteral("O servidor respondeu com o erro HTTP 503 Service Unavailable"));
    EXPECT_EQ(resposta.StatusCode, 503);

    dispositivo.Responde(RespostaRoteiro::Json("{}", 500, ""));
    EXPECT_EQ(Erro(), QStringLiteral("O servidor respondeu com o erro HTTP 500"));

    cliente.RaiseExceptionOn500 = false;
    EXPECT_EQ(Erro(), QString());
    EXPECT_EQ(resposta.StatusCode, 500);
}

struct CasoRazao {
    const char* nome;
    QByteArray razao;
    const char16_t* texto;
};

class RazaoDaResposta : public RequisicaoRest, public ::testing::WithParamInterface<CasoRazao> {};

// The reason phrase as the device wrote it: UTF-8 when its bytes are valid
// UTF-8, else Latin-1; in the response and in the error the user reads.
TEST_P(RazaoDaResposta, LidaComoODispositivoEscreveu)
{
    const QString texto = QStringView(GetParam().texto).toString();
    dispositivo.Responde(RespostaRoteiro::Json("{}", 503, GetParam().razao));

    EXPECT_EQ(Erro(), QStringLiteral("O servidor respondeu com o erro HTTP 503 ") + texto);
    EXPECT_EQ(resposta.StatusText, texto);

    cliente.RaiseExceptionOn500 = false;
    EXPECT_EQ(Erro(), QString());
    EXPECT_EQ(resposta.StatusText, texto);
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, RazaoDaResposta,
    ::testing::Values(CasoRazao{"Utf8", "Servi\xC3\xA7o Indispon\xC3\xADvel", u"Serviço Indisponível"},
                      CasoRazao{"Latin1", "Servi\xE7o Indispon\xEDvel", u"Serviço Indisponível"},
                      CasoRazao{"Ascii", "Service Unavailable", u"Service Unavailable"},
                      // A sequence broken off by ASCII: the whole phrase is Latin-1.
                      CasoRazao{"Utf8InvalidoEntreAscii", "Erro \xC3( interno", u"Erro Ã( interno"},
                      // Valid UTF-8 up to a sequence cut off at the end.
                      CasoRazao{"Utf8CortadoNoFim", "Servi\xC3\xA7o \xC3", u"ServiÃ§o Ã"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(RequisicaoRest, AbaixoDe500PreencheARespostaSemErro)
{
    dispositivo.Responde(RespostaRoteiro::Json(R"(["x"])", 499, "Client Closed"));
    EXPECT_EQ(Erro(), QString());
    EXPECT_EQ(resposta.StatusCode, 499);
    EXPECT_EQ(resposta.ContentType, QStringLiteral("application/json"));
    EXPECT_EQ(resposta.Content(), QStringLiteral(R"(["x"])"));
    const auto recebidas = dispositivo.Recebidas();
    ASSERT_EQ(recebidas.size(), 1u);
    EXPECT_EQ(recebidas[0].Cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(recebidas[0].corpo, R"({"a":"b"})");
}

TEST_F(RequisicaoRest, RedirecionamentoSoQuandoClienteERequisicaoPedem)
{
    DispositivoHttpTeste destino;
    dispositivo.Responde(RespostaRoteiro::Redireciona(302, destino.Url().toUtf8()));
    cliente.HandleRedirects = false;
    EXPECT_EQ(Erro(), QString());
    EXPECT_EQ(resposta.StatusCode, 302);
    EXPECT_TRUE(destino.Recebidas().empty());

    cliente.HandleRedirects = true;
    EXPECT_EQ(Erro(), QString());
    EXPECT_EQ(resposta.StatusCode, 200);
    EXPECT_EQ(destino.Recebidas().size(), 1u);
}

TEST_F(RequisicaoRest, ConteudoLidoPeloCharsetDaResposta)
{
    RespostaRoteiro latin1 = RespostaRoteiro::Json("{\"status\":\"deu certo\",\"cliente\":\"Gon\xE7"
                                                   "alo\"}");
    latin1.tipoConteudo = "application/json; charset=ISO-8859-1";
    dispositivo.Responde(latin1);
    EXPECT_EQ(Erro(), QString());
    EXPECT_EQ(resposta.ContentType, QStringLiteral("application/json; charset=ISO-8859-1"));
    EXPECT_EQ(resposta.Content(), QStringLiteral(R"({"status":"deu certo","cliente":"Gonçalo"})"));
}

struct CasoConteudo {
    const char* nome;
    const char* tipoConteudo;
    QByteArray corpo;
    const char16_t* texto;
};

class ConteudoDaResposta : public ::testing::TestWithParam<CasoConteudo> {};

// The body as text by the charset its content type declares; UTF-8, the
// encoding of JSON, when none is declared or the name is unknown.
TEST_P(ConteudoDaResposta, DecodificadoPeloCharsetDeclarado)
{
    TRESTResponse resposta;
    resposta.ContentType = QString::fromLatin1(GetParam().tipoConteudo);
    resposta.RawBytes = GetParam().corpo;
    EXPECT_EQ(resposta.Content(), QStringView(GetParam().texto).toString());
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, ConteudoDaResposta,
    ::testing::Values(
        CasoConteudo{"Utf8SemCharset", "application/json",
                     "\"Gon\xC3\xA7"
                     "alo\"",
                     u"\"Gonçalo\""},
        CasoConteudo{"Utf8Declarado", "application/json; charset=utf-8", "\"\xC3\xA7\"", u"\"ç\""},
        CasoConteudo{"MarcaUtf8Retirada", "application/json", "\xEF\xBB\xBF{}", u"{}"},
        CasoConteudo{"MarcaUtf8ComCharset", "application/json;charset=UTF-8", "\xEF\xBB\xBF\"\xC3\xA7\"", u"\"ç\""},
        // The mark says more than a header that claims another charset.
        CasoConteudo{"MarcaUtf8VenceOCabecalho", "text/plain; charset=ISO-8859-1", "\xEF\xBB\xBF\xC3\xA7", u"ç"},
        CasoConteudo{"SoUmaMarcaRetirada", "application/json", "\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF"},
        CasoConteudo{"Latin1", "application/json; charset=ISO-8859-1",
                     "\"Gon\xE7"
                     "alo\"",
                     u"\"Gonçalo\""},
        CasoConteudo{"Windows1252", "application/json; charset=windows-1252", "\"\x80 \xE7\x93\"", u"\"€ ç“\""},
        CasoConteudo{"CharsetEntreAspasEMaiusculas", "application/json; Charset=\"Windows-1252\"", "\x80", u"€"},
        CasoConteudo{"CharsetDepoisDeOutroParametro", "text/plain ; q=1 ; charset = cp1252", "\x80", u"€"},
        // What browsers do: a page labelled Latin-1 is read as Windows-1252.
        CasoConteudo{"Latin1LidoComoWindows1252", "text/html; charset=iso-8859-1", "\x80", u"€"},
        CasoConteudo{"Utf16", "application/json; charset=UTF-16LE", QByteArray("{\0}\0", 4), u"{}"},
        CasoConteudo{"CharsetDesconhecido", "application/json; charset=nao-existe", "\xC3\xA7", u"ç"},
        CasoConteudo{"CharsetVazio", "application/json; charset=", "\xC3\xA7", u"ç"},
        CasoConteudo{"SemTipo", "", "\xC3\xA7", u"ç"},
        CasoConteudo{"Vazio", "application/json; charset=ISO-8859-1", "", u""}),
    [](const auto& info) { return std::string(info.param.nome); });

} // namespace
