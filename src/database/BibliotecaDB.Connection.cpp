#include "BibliotecaDB.Connection.h"

#include "Ambiente.h"
#include "Dialogos.h"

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

namespace {

// The window gets the focus itself, with none of its controls focused.
void FocaJanela(QWidget* janela)
{
    if (QWidget* focado = janela->focusWidget())
        focado->clearFocus();
    janela->activateWindow();
    janela->setFocus(Qt::OtherFocusReason);
}

// Enables the window again and refocuses it, in every outcome of the box.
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
    QWidget* m_janela;
};

void MostraCaixaDesabilitando(QWidget* pForm, const QString& pMsg, const QString& legenda, unsigned flags)
{
    ReabilitaJanela reabilita(pForm);
    if (pForm)
        pForm->setEnabled(false);
    Ambiente().ProcessaMensagens();
    Dialogos().MessageBox(pForm, pMsg, legenda, flags);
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
