#include "Biblioteca.MobileAvaliador.h"

#include "TelaAvaliador.h"

#include <QWidget>

QPointer<TMobileAvaliador> vMobileAvaliador;
QPointer<QWidget> vFormChamador;

bool MobileAvaliadorAtivo()
{
    return TelaAvaliador() && TelaAvaliador()->AvaliadorAtivo();
}

void MobileAvaliadorCriar(QWidget* pChamadoPeloForm)
{
    if (!MobileAvaliadorAtivo())
        return;
    vFormChamador = pChamadoPeloForm;
    vMobileAvaliador = new TMobileAvaliador(vFormChamador);
}

void MobileAvaliadorLiberar(QWidget*)
{
    // Whatever the switch says now: it may have been unticked while the
    // request ran (pending input runs once after it), and the client made
    // for this press must still go.
    if (TMobileAvaliador* cliente = vMobileAvaliador.data()) {
        vMobileAvaliador = nullptr;
        delete cliente;
    }
}

bool MobileAvaliadorTestar(QWidget* pChamadoPeloForm)
{
    if (!MobileAvaliadorAtivo())
        return true;
    if (!vMobileAvaliador)
        return false; // no client to send with: the device was not reached
    return vMobileAvaliador->Executa(pChamadoPeloForm, MobAval_TestarAvaliador, QStringLiteral("0110480010"),
                                     QStringLiteral("Tavilo"), QStringLiteral("Aqui vai o nome do vendedor"), 1000.0,
                                     3);
}

bool MobileAvaliadorAvaliarVenda(QWidget* pChamadoPeloForm, const QString& pPedido, const QString& pCliente,
                                 const QString& pVendedor, double pValor)
{
    if (!MobileAvaliadorAtivo())
        return true;
    if (!vMobileAvaliador)
        return false;
    return vMobileAvaliador->Executa(pChamadoPeloForm, MobAval_AvaliarVenda, pPedido, pCliente, pVendedor, pValor, 3);
}
