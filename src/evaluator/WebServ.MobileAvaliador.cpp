#include "WebServ.MobileAvaliador.h"

#include "Ambiente.h"
#include "Biblioteca.MobileAvaliador.Formatacao.h"
#include "BibliotecaDB.Connection.h"
#include "Dialogos.h"
#include "EscritaJson.h"
#include "Excecoes.h"
#include "LeituraJson.h"
#include "TelaAvaliador.h"
#include "http/ClienteHttp.h"
#include "uDmMaster.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <QWidget>

namespace {

const QString SemDispositivo =
    QStringLiteral("Não existe dispositivo cadastrado no \r\nbanco de dados para realizar avaliação,\r\n"
                   "é necessário registrar um dispositivo!");

// The recorded messages that name a device state, and what a label shows
// for each. QRCODE names one only in the answer to a test.
struct EstadoNomeado {
    QStringView mensagem;
    TMobileAvaliador_Status status;
    QStringView texto;
    bool soNoTeste;
};

constexpr EstadoNomeado EstadosNomeados[] = {
    {u"STARTING", ZapStStarting, u"Conectando ao WhatsApp", false},
    {u"CONNECTED", ZapStConnected, u"WhatsApp Conectado", false},
    {u"PAIRING", ZapStPairing, u"Houve interrupção", false},
    {u"CLOSED", ZapStClosed, u"WhatsApp desconectado", false},
    {u"QRCODE", ZapStQrCodeNsoGerado, u"Gerando QrCode", true},
};

// The state a message names for this kind of request; nullptr when none.
const EstadoNomeado* EstadoDaMensagem(const QString& pMensagem, TMobileAvaliador_TipoReq pTipoReq)
{
    for (const EstadoNomeado& estado : EstadosNomeados)
        if (pMensagem == estado.mensagem)
            return !estado.soNoTeste || pTipoReq == MobAval_TestarAvaliador ? &estado : nullptr;
    return nullptr;
}

// The hourglass while the device is called; the normal cursor again when
// Restaura runs, or at the latest when the call is left.
class CursorAmpulheta {
public:
    CursorAmpulheta() { Ambiente().DefineCursor(Cursor::Ampulheta); }
    ~CursorAmpulheta() { Restaura(); }
    void Restaura()
    {
        if (m_ativo)
            Ambiente().DefineCursor(Cursor::Padrao);
        m_ativo = false;
    }
    CursorAmpulheta(const CursorAmpulheta&) = delete;
    CursorAmpulheta& operator=(const CursorAmpulheta&) = delete;

private:
    bool m_ativo = true;
};

} // namespace

TMobileAvaliador_Status MobileAvaliadorStatusDaMensagem(const QString& pMensagem, TMobileAvaliador_TipoReq pTipoReq)
{
    const EstadoNomeado* estado = EstadoDaMensagem(pMensagem, pTipoReq);
    return estado ? estado->status : ZapStOutros;
}

QString MobileAvaliadorTextoDaMensagem(const QString& pMensagem, TMobileAvaliador_TipoReq pTipoReq)
{
    const EstadoNomeado* estado = EstadoDaMensagem(pMensagem, pTipoReq);
    return estado ? estado->texto.toString() : pMensagem;
}

TMobileAvaliador::TMobileAvaliador(QWidget* pChamadoPeloForm)
{
    // Given to its form only once built: the lookup's boxes run the message
    // loop, and a form freed meanwhile must not free a client still being made.
    const QPointer<QWidget> dono(pChamadoPeloForm);

    // The base address is set before each request. Redirects, the error for
    // a status of 500 or above and the time-out are this client's choice,
    // stated here rather than left to the defaults of the HTTP objects.
    vClient.HandleRedirects = true;
    vClient.RaiseExceptionOn500 = true;
    vRequest.Client = &vClient;
    vRequest.HandleRedirects = true;
    vRequest.Response = &vResponse;
    vRequest.Timeout = 30000;

    CelularLocalizar(pChamadoPeloForm, true);
    if (dono)
        setParent(dono);
}

void TMobileAvaliador::setMenssage(QLabel* pMenssage)
{
    vMenssage = pMenssage;
}

QPlainTextEdit* TMobileAvaliador::JsonRetorno() const
{
    return vJsonRetorno.data();
}

void TMobileAvaliador::setJsonRetorno(QPlainTextEdit* pJsonRetorno)
{
    vJsonRetorno = pJsonRetorno;
}

QString CelularSQL(const QString& pLoja, int pCaixa)
{
    QString loja = pLoja;
    loja.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("select cl.UuId, cl.Ip,\r\n"
                          "       cl.Plataforma, cl.Versao, cl.Operador,\r\n"
                          "       cl.Loja, cl.Caixa,\r\n"
                          "       cl.Status\r\n"
                          "from Celular cl\r\n"
                          "where (cl.Loja=")
           + u'\'' + loja + u'\'' + u')' + QStringLiteral("\r\n") + QStringLiteral("  and (cl.Caixa=")
           + QString::number(pCaixa) + u')' + QStringLiteral("\r\n");
}

bool TMobileAvaliador::CelularLocalizar(QWidget* pChamadoPeloForm, bool pMostrarMsg)
{
    vCelularExist = false;
    vCelularIP.clear();
    vBaseURL.clear();
    // The database's messages and the no-device box run the message loop:
    // the client may be freed meanwhile (its form closed), and is then no
    // longer touched.
    const QPointer<TMobileAvaliador> vivo(this);

    if (!DmMaster)
        throw Exception(QStringLiteral("The data module does not exist"));
    // The connection is open only inside a lookup: closed in every outcome,
    // after the query, also while a failed query's EAbort passes.
    const auto fechaConexao = qScopeGuard([] {
        if (DmMaster && DmMaster->IBServer->Connected())
            DmMaster->IBServer->Close();
    });
    if (!DmMaster->DbConectar(pChamadoPeloForm))
        return false;

    const auto CelularSQLDaTela = [] {
        // The store and till on screen, saved or not.
        const ITelaAvaliador* tela = TelaAvaliador();
        if (!tela)
            throw Exception(QStringLiteral("The main window does not exist"));
        return CelularSQL(tela->Loja(), tela->Caixa());
    };

    TConsultaBanco* query = nullptr;
    QueryCriar(DmMaster->IBServer, query);
    const auto liberaConsulta = qScopeGuard([&query] {
        query->Close();
        delete query;
    });
    SQLExecutar(query, CelularSQLDaTela(), false, false);

    if (query->IsEmpty()) {
        if (pMostrarMsg)
            MsgInformacao(pChamadoPeloForm, SemDispositivo);
        return false;
    }
    if (!vivo)
        return false;
    vCelularExist = true;
    vCelularIP = query->CampoTexto(QStringLiteral("Ip"));
    vBaseURL = QStringLiteral("http://") + vCelularIP + QStringLiteral(":8080");
    return true;
}

bool TMobileAvaliador::Executa(QWidget* pChamadoPeloForm, TMobileAvaliador_TipoReq pTipoReq,
                               const QString& pPedi01Pedido, const QString& pPedi01ClienteNome,
                               const QString& pPedi01VendedorNome, double pPedi01ValorLiq, int pQtTentativas)
{
    // Pending messages run after the request, and boxes run their own loop:
    // the client may be freed meanwhile (its form closed), and is then no
    // longer touched. A lookup that answers True has found it still there.
    const QPointer<TMobileAvaliador> vivo(this);

    const auto RespAtualizar = [&](bool pErro, const QString& pMensagem, bool pZapEviado) {
        vResp.Status = MobileAvaliadorStatusDaMensagem(pMensagem, pTipoReq);
        vResp.Erro = pErro;
        vResp.Mensagem = pMensagem;
        vResp.ZapEviado = pZapEviado;
        if (vMenssage)
            vMenssage->setText(MobileAvaliadorTextoDaMensagem(pMensagem, pTipoReq));
    };

    const auto DispositivoGarantir = [&] {
        if (!vBaseURL.isEmpty())
            return true;
        return CelularLocalizar(pChamadoPeloForm, false);
    };

    const auto CorpoJSONMontar = [&] {
        ObjetoJsonTexto corpo;
        corpo.AdicionaPar(u"pedidoVenda", pPedi01Pedido);
        corpo.AdicionaPar(u"nomeCliente", pPedi01ClienteNome);
        corpo.AdicionaPar(u"nomeVendedor", pPedi01VendedorNome);
        corpo.AdicionaPar(u"valorVenda", FloatToStrPonto(pPedi01ValorLiq));
        corpo.AdicionaPar(u"status", pTipoReq == MobAval_TestarAvaliador ? u"teste" : u"avaliar");
        return corpo;
    };

    const auto RequisicaoEnviar = [&] {
        CursorAmpulheta cursor;
        try {
            vClient.BaseURL = vBaseURL;
            vRequest.Method = TRESTRequest::Metodo::POST;
            vRequest.ClearBody();
            vRequest.AddBody(CorpoJSONMontar().Texto(), QByteArrayLiteral("application/json"));
            vRequest.Execute();
        } catch (const EAbort&) {
            throw; // the run is ending: no message, no repeat
        } catch (const std::exception& erro) {
            RespAtualizar(true,
                          pTipoReq == MobAval_TestarAvaliador ? QStringLiteral("Não foi possível gerar conectar")
                                                              : QStringLiteral("Mensagem não foi enviada"),
                          false);
            Dialogos().ShowMessage(MensagemDe(erro)); // still under the hourglass
            return false;
        }
        cursor.Restaura();
        Ambiente().ProcessaMensagens();
        return true;
    };

    // True when the answer was read; an unreadable one is recorded as such.
    const auto RetornoLer = [&] {
        try {
            if (vJsonRetorno) {
                QString texto = vResponse.Content();
                texto.remove(u'[').remove(u']').remove(u'"');
                vJsonRetorno->setPlainText(texto);
            }
            switch (LeRetornoAvaliador(vResponse.StatusCode, vResponse.Content())) {
            case LeituraRetorno::CodigoNao200:
                RespAtualizar(true, QStringLiteral("Erro ") + QString::number(vResponse.StatusCode), false);
                return true;
            case LeituraRetorno::DeuCerto: RespAtualizar(false, QString(), false); return true;
            case LeituraRetorno::OutroStatus: RespAtualizar(true, QString(), false); return true;
            case LeituraRetorno::Ilegivel: break;
            }
        } catch (const std::exception&) {
            // read as unreadable, below
        }
        RespAtualizar(true, QStringLiteral("Erro ao ler retorno"), false);
        return false;
    };

    // One pass per request; an unreadable answer is asked again while
    // repeats are left, after a wait and a new lookup of the device.
    for (;;) {
        // Once an end is asked for, nothing more goes to the device.
        if (Ambiente().TerminoPedido())
            throw EAbort();
        if (!DispositivoGarantir())
            return false;
        if (!RequisicaoEnviar() || !vivo)
            return false;
        if (RetornoLer())
            return true;
        if (pQtTentativas < 1)
            return false;
        --pQtTentativas;
        // An end stops the repeats, also one asked for during the wait,
        // which it cuts short.
        Ambiente().Espera(2000);
        if (Ambiente().TerminoPedido())
            throw EAbort();
        // With the no-device box; a device found gives the next pass its address.
        if (!CelularLocalizar(pChamadoPeloForm, true))
            return false;
    }
}
