// The HTTP client over libcurl and the request/response objects over it,
// against a real device on loopback.
#include "ClienteHttp.h"
#include "ClienteRest.h"
#include "DispositivoHttpTeste.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class ClienteHttpReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        DispensaProxies();
    }

    static RequisicaoHttp Post(const QString& url, const QByteArray& corpo)
    {
        RequisicaoHttp requisicao;
        requisicao.metodo = "POST";
        requisicao.url = url.toUtf8();
        requisicao.cabecalhos << "Content-Type: application/json";
        requisicao.corpo = corpo;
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
    EXPECT_FALSE(ErroDe(cliente, Post(dispositivo.Url(), "{}")).isEmpty());

    dispositivo.Responde(RespostaRoteiro::Redireciona(302, "/de-novo"));
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")), QStringLiteral("Number of redirects hit maximum amount"));
    EXPECT_EQ(dispositivo.Recebidas().size(), 1u + 11u);
}

TEST_F(ClienteHttpReal, ErrosDeTransporteComOTextoDaBiblioteca)
{
    const QString semServidor = QStringLiteral("http://%1:8080").arg(DispositivoHttpTeste::IpSemServidor());
    EXPECT_EQ(ErroDe(cliente, Post(semServidor, "{}")), QStringLiteral("Couldn't connect to server"));

    dispositivo.Responde([](const RequisicaoRecebida&) {
        RespostaRoteiro lenta = RespostaRoteiro::Json(R"({"status":"deu certo"})");
        lenta.atrasoMs = 20000;
        return lenta;
    });
    RequisicaoHttp requisicao = Post(dispositivo.Url(), "{}");
    requisicao.tempoLimiteMs = 300;
    EXPECT_EQ(ErroDe(cliente, requisicao), QStringLiteral("Timeout was reached"));

    // An address with no host part is refused before anything is sent.
    EXPECT_FALSE(ErroDe(cliente, Post(QStringLiteral("http://:8080"), "{}")).isEmpty());
}

TEST_F(ClienteHttpReal, LimiteDeTesteEncurtaOTempoDeCadaRequisicao)
{
    ClienteHttpCurl curto(300);
    RespostaRoteiro lenta = RespostaRoteiro::Json("{}");
    lenta.atrasoMs = 20000;
    dispositivo.Responde(lenta);

    EXPECT_EQ(ErroDe(curto, Post(dispositivo.Url(), "{}")), QStringLiteral("Timeout was reached"));
}

TEST_F(ClienteHttpReal, RespostaGrandeDemaisEhErro)
{
    dispositivo.Responde(RespostaRoteiro::Json(QByteArray(ClienteHttpCurl::TamanhoMaximoCorpo + 1, 'a')));
    EXPECT_EQ(ErroDe(cliente, Post(dispositivo.Url(), "{}")), QStringLiteral("A resposta passou de 16 MB"));

    dispositivo.Responde(RespostaRoteiro::Json(QByteArray(ClienteHttpCurl::TamanhoMaximoCorpo, 'a')));
    EXPECT_EQ(cliente.Executa(Post(dispositivo.Url(), "{}")).corpo.size(), ClienteHttpCurl::TamanhoMaximoCorpo);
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

} // namespace
