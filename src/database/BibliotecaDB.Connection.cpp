#include "BibliotecaDB.Connection.h"

#include "Ambiente.h"
#include "Conversoes.h"
#include "Dialogos.h"
#include "Excecoes.h"
#include "PaginaCodigoAnsi.h"
#include "TelaConexao.h"
#include "bibliotecaDb_Gdb.h"

#include <QPointer>
#include <QScopeGuard>
#include <QWidget>

#include <utility>

TConfigServer* ConfigServer = nullptr;

void ConfigServerCriar()
{
    // The one instance: one made before (by another window) is not leaked.
    delete std::exchange(ConfigServer, new TConfigServer);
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

// What the window shows, as the settings receive it: through the ANSI code page.
QString Texto(const QString& naTela)
{
    return PelaPaginaAnsi(naTela);
}

QString ConfigServerUsuario(const ITelaConexao& tela)
{
    const QString usuario = Texto(tela.Usuario());
    return IIf(usuario.isEmpty(), kUsuarioPadrao, usuario);
}

QString ConfigServerSenha(const ITelaConexao& tela)
{
    const QString senha = Texto(tela.Senha());
    return IIf(senha == kSenhaReservada, kSenhaAdministrador, senha + kSufixoSenha);
}

QString ConfigServerPorta(const ITelaConexao& tela)
{
    const QString porta = Texto(tela.Porta());
    return IIf(porta.isEmpty(), kPortaFirebirdPadrao.toString(), porta);
}

// The server of the several-databases tab: the local machine, or the one typed.
QString ServidorVariosBancos(const ITelaConexao& tela)
{
    const QString servidor = Texto(tela.ServidorVariosBancos());
    if (tela.LocalizacaoVariosBancos() == 0)
        return kLocalhost;
    return IIf(servidor.isEmpty(), kLocalhost, servidor);
}

QString PastaVariosBancos(const ITelaConexao& tela)
{
    const int banco = tela.BancoSelecionado();
    return banco >= 0 && banco <= 3 ? Texto(tela.PastaBanco(banco)) : QString();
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
    if (!TelaConexao())
        throw Exception(QStringLiteral("The main window does not exist"));
    const ITelaConexao& tela = *TelaConexao();

    const QString usuario = ConfigServerUsuario(tela);
    const QString senha = ConfigServerSenha(tela);
    const QString porta = ConfigServerPorta(tela);
    const bool offLine = tela.UsarBancoOffline();
    const bool varios = tela.UsarVariosBancos();
    const QString servidorVarios = ServidorVariosBancos(tela);
    const QString pastaA = Texto(tela.PastaBanco(0));

    QString pasta;
    TDynamicStringArray candidatos;
    const auto configuracaoPadrao = [&] {
        pasta = Texto(tela.Pasta());
        if (tela.Localizacao() == 0) {
            ArrayAdicionar(candidatos, kLocalhost);
            return;
        }
        const QString primeiro = Texto(tela.Servidor(0));
        ArrayAdicionar(candidatos, IIf(primeiro.isEmpty(), kLocalhost, primeiro));
        for (const int outro : {1, 2}) {
            const QString servidor = Trim(Texto(tela.Servidor(outro)));
            if (!servidor.isEmpty())
                ArrayAdicionar(candidatos, servidor);
        }
    };
    if (varios) {
        pasta = PastaVariosBancos(tela);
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
auto ReabilitaJanela(QWidget* janela)
{
    return qScopeGuard([janela = QPointer<QWidget>(janela)] {
        if (!janela)
            return;
        janela->setEnabled(true);
        FocaJanela(janela);
    });
}

void MostraCaixaDesabilitando(QWidget* pForm, const QString& pMsg, const QString& legenda, unsigned flags)
{
    const QPointer<QWidget> dono(pForm);
    const auto reabilita = ReabilitaJanela(pForm);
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
    const auto reabilita = ReabilitaJanela(estavaHabilitada ? pForm : nullptr);
    if (estavaHabilitada)
        pForm->setEnabled(false);
    return Dialogos().MessageBox(pForm, pMsg, QStringLiteral("Confirmação"),
                                 Caixa::MB_YESNO | Caixa::MB_ICONINFORMATION)
           == Caixa::IDYES;
}
