// The test buttons of the main window.

#include "uConfig.h"
#include "ui_uConfig.h"

#include "Biblioteca.MobileAvaliador.h"
#include "BibliotecaDB.Connection.h"
#include "uDmMaster.h"

#include <QLabel>
#include <QPointer>
#include <QScopeGuard>

#include <functional>

namespace {

// One press: a client made for it (the device lookup runs), one request,
// the outcome box, then the label from that client and its release, in
// every outcome. The caller holds the window's busy guard, so the program's
// one client belongs to one press at a time.
void PressionaAvaliador(TfrmPrincipal& janela, QLabel& rotuloIP, const std::function<bool()>& requisicao)
{
    if (!MobileAvaliadorAtivo())
        return;
    QPointer<TMobileAvaliador> proprio;
    const auto conclui = qScopeGuard([&] {
        // Only this press's client, and only while it still exists. A label's
        // text and a delete throw nothing, so this may run while an error passes.
        if (proprio && vMobileAvaliador == proprio) {
            rotuloIP.setText(QStringLiteral("IP: ") + proprio->getCelularIP());
            MobileAvaliadorLiberar(&janela);
        }
    });
    MobileAvaliadorCriar(&janela);
    proprio = vMobileAvaliador;
    MsgInformacao(&janela, requisicao() ? QStringLiteral("Sua requisição foi enviada para dispositivo Mobile!")
                                        : QStringLiteral("Não foi possível comunicar com o dispositivo Mobile!"));
}

} // namespace

void TfrmPrincipal::btnTestarConecxaoClick(QObject*)
{
    const Ocupacao ocupacao(*this);
    if (!ocupacao)
        return;
    // It shows its own messages; the result is not used.
    if (DmMaster)
        DmMaster->DbConecxaoTestar(this);
}

void TfrmPrincipal::btnCelularTestarAvaliadorClick(QObject*)
{
    const Ocupacao ocupacao(*this);
    if (!ocupacao)
        return;
    PressionaAvaliador(*this, *ui->LblMobielIP, [this] { return MobileAvaliadorTestar(this); });
}

void TfrmPrincipal::btnCelularSimularAvaliacaoClick(QObject*)
{
    const Ocupacao ocupacao(*this);
    if (!ocupacao)
        return;
    // A sale that looks like a real one, with fixed values.
    PressionaAvaliador(*this, *ui->LblMobielIP, [this] {
        return MobileAvaliadorAvaliarVenda(this, QStringLiteral("0123456789"), QStringLiteral("Cliente teste"),
                                           QStringLiteral("Vendedor teste"), 101.99);
    });
}
