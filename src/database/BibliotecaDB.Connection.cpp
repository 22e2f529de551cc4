#include "BibliotecaDB.Connection.h"

#include "Ambiente.h"
#include "Conversoes.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "PaginaCodigoAnsi.h"
#include "TRadioGroup.h"
#include "bibliotecaDb_Gdb.h"
#include "uConfig.h"
#include "ui_uConfig.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

TConfigServer* ConfigServer = nullptr;

void ConfigServerCriar()
{
    ConfigServer = new TConfigServer;
}

void ConfigServerLiberar()
{
    TConfigServer* antigo = ConfigServer;
    ConfigServer = nullptr;
    delete antigo;
}

void ArrayAdicionar(TDynamicStringArray& pArray, const QString& pTexto)
{
    pArray.push_back(pTexto);
}

namespace {

const QString kLocalhost = QStringLiteral("LOCALHOST");
const QString kUsuarioPadrao = QStringLiteral("SYSDBA");
// Appended to every typed password; the reserved value stands for the
// engine's default administrator password instead.
const QString kSufixoSenha = QStringLiteral("qxz");
const QString kSenhaReservada = QStringLiteral("p@lidorma");
const QString kSenhaAdministrador = QStringLiteral("tolubrian");

// What a control shows, as the settings receive it: through the ANSI code page.
QString Texto(const QLineEdit* edit)
{
    return PelaPaginaAnsi(edit->text());
}

QString ConfigServerUsuario(const Ui::TfrmPrincipal& ui)
{
    const QString usuario = Texto(ui.EdUser);
    return IIf(usuario.isEmpty(), kUsuarioPadrao, usuario);
}

QString ConfigServerSenha(const Ui::TfrmPrincipal& ui)
{
    const QString senha = Texto(ui.EdCNH);
    return IIf(senha == kSenhaReservada, kSenhaAdministrador, senha + kSufixoSenha);
}

QString ConfigServerPorta(const Ui::TfrmPrincipal& ui)
{
    const QString porta = Texto(ui.edDbPorta);
    return IIf(porta.isEmpty(), kPortaFirebirdPadrao.toString(), porta);
}

// The server of the several-databases tab: the local machine, or the one typed.
QString ServidorVariosBancos(const Ui::TfrmPrincipal& ui)
{
    const QString servidor = Texto(ui.edServidorLetra);
    if (ui.rgLocalizacaoLetra->itemIndex() == 0)
        return kLocalhost;
    return IIf(servidor.isEmpty(), kLocalhost, servidor);
}

QString PastaVariosBancos(const Ui::TfrmPrincipal& ui)
{
    switch (ui.rgSelBanco->itemIndex()) {
    case 0: return Texto(ui.edDiretorioA);
    case 1: return Texto(ui.edDiretorioB);
    case 2: return Texto(ui.edDiretorioC);
    case 3: return Texto(ui.edDiretorioD);
    default: return QString();
    }
}

TConfigServer& ConfigServerAtual()
{
    if (!ConfigServer)
        throw Exception(QStringLiteral("The server settings do not exist"));
    return *ConfigServer;
}

}

bool ConfigServerCarregar(QWidget* pChamadoPeloForm)
{
    if (!frmPrincipal)
        throw Exception(QStringLiteral("The main window does not exist"));
    const Ui::TfrmPrincipal& ui = *frmPrincipal->ui;

    const QString usuario = ConfigServerUsuario(ui);
    const QString senha = ConfigServerSenha(ui);
    const QString porta = ConfigServerPorta(ui);
    const bool offLine = ui.cbUsarBancoOffline->isChecked();
    const bool varios = ui.cbUsarVarBan->isChecked();
    const QString servidorVarios = ServidorVariosBancos(ui);
    const QString pastaA = Texto(ui.edDiretorioA);

    QString pasta;
    TDynamicStringArray candidatos;
    const auto configuracaoPadrao = [&] {
        pasta = Texto(ui.edDiretorio);
        if (ui.rgLocalizacao->itemIndex() == 0) {
            ArrayAdicionar(candidatos, kLocalhost);
            return;
        }
        const QString primeiro = Texto(ui.edServidor);
        ArrayAdicionar(candidatos, IIf(primeiro.isEmpty(), kLocalhost, primeiro));
        for (const QLineEdit* outro : {ui.edServidorB, ui.edServidorC}) {
            const QString servidor = Trim(Texto(outro));
            if (!servidor.isEmpty())
                ArrayAdicionar(candidatos, servidor);
        }
    };
    if (varios) {
        pasta = PastaVariosBancos(ui);
        ArrayAdicionar(candidatos, Trim(servidorVarios));
    } else if (offLine && !MsgConfirmacao(pChamadoPeloForm, QStringLiteral("Banco local?"))) {
        pasta = pastaA;
        ArrayAdicionar(candidatos, Trim(servidorVarios));
    } else {
        configuracaoPadrao();
    }

    // Written before any candidate is tried: the tests connect with them.
    TConfigServer& config = ConfigServerAtual();
    config.setUserName(usuario);
    config.setPassWord(senha);
    config.setPort(porta);
    config.setDatabase(pasta);

    QString escolhido;
    for (const QString& candidato : candidatos) {
        // Each try may take its whole time bound: an end stops the search.
        if (Ambiente().TerminoPedido())
            throw EAbort();
        if (DbServidorTestar(candidato)) {
            escolhido = candidato;
            break;
        }
    }
    ConfigServerAtual().setServer(escolhido);
    return true;
}

namespace {

// The window gets the focus itself, with none of its controls focused.
void FocaJanela(QWidget* janela)
{
    if (QWidget* focado = janela->focusWidget())
        focado->clearFocus();
    janela->activateWindow();
    janela->setFocus(Qt::OtherFocusReason);
}

// Enables the window again and refocuses it, in every outcome of the box;
// a window freed while the box was open is left alone.
class ReabilitaJanela {
public:
    explicit ReabilitaJanela(QWidget* janela) : m_janela(janela) {}
    ~ReabilitaJanela()
    {
        if (!m_janela)
            return;
        m_janela->setEnabled(true);
        FocaJanela(m_janela);
    }
    ReabilitaJanela(const ReabilitaJanela&) = delete;
    ReabilitaJanela& operator=(const ReabilitaJanela&) = delete;

private:
    QPointer<QWidget> m_janela;
};

void MostraCaixaDesabilitando(QWidget* pForm, const QString& pMsg, const QString& legenda, unsigned flags)
{
    const QPointer<QWidget> dono(pForm);
    ReabilitaJanela reabilita(pForm);
    if (pForm)
        pForm->setEnabled(false);
    Ambiente().ProcessaMensagens();
    // The pending messages may have freed the window: the box then has no owner.
    Dialogos().MessageBox(dono.data(), pMsg, legenda, flags);
}

}

void MsgInformacao(QWidget* pForm, const QString& pMsg)
{
    MostraCaixaDesabilitando(pForm, pMsg, QStringLiteral("Informação"), Caixa::MB_OK | Caixa::MB_ICONINFORMATION);
}

void MsgErro(QWidget* pForm, const QString& pMsg)
{
    MostraCaixaDesabilitando(pForm, pMsg, QStringLiteral("Erro"), Caixa::MB_OK | Caixa::MB_ICONERROR);
}

bool MsgConfirmacao(QWidget* pForm, const QString& pMsg)
{
    const bool estavaHabilitada = pForm && pForm->isEnabled();
    ReabilitaJanela reabilita(estavaHabilitada ? pForm : nullptr);
    if (estavaHabilitada)
        pForm->setEnabled(false);
    return Dialogos().MessageBox(pForm, pMsg, QStringLiteral("Confirmação"),
                                 Caixa::MB_YESNO | Caixa::MB_ICONINFORMATION)
        == Caixa::IDYES;
}
