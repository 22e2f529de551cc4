// The test buttons of the main window.

#include "uConfig.h"
#include "ui_uConfig.h"

#include "Biblioteca.MobileAvaliador.h"
#include "BibliotecaDB.Connection.h"
#include "uDmMaster.h"

#include <QLabel>
#include <QPointer>

#include <functional>

namespace {

// A press of an evaluator button is running. Its request lets pending input
// run once after each request; a press that arrives then is ignored, so the
// program's one client belongs to one press at a time.
bool g_avaliadorEmUso = false;

// One press: a client made for it (the device lookup runs), one request,
// the outcome box, then the label from that client and its release, in
// every outcome.
void PressionaAvaliador(TfrmPrincipal& janela, QLabel& rotuloIP, const std::function<bool()>& requisicao)
{
    if (!MobileAvaliadorAtivo() || g_avaliadorEmUso)
        return;
    g_avaliadorEmUso = true;
    QPointer<TMobileAvaliador> proprio;
    const auto Conclui = [&] {
        // Only this press's client, and only while it still exists.
        if (proprio && vMobileAvaliador == proprio) {
            rotuloIP.setText(QStringLiteral("IP: ") + proprio->getCelularIP());
            MobileAvaliadorLiberar(&janela);
        }
        g_avaliadorEmUso = false;
    };
    try {
        MobileAvaliadorCriar(&janela);
        proprio = vMobileAvaliador;
        MsgInformacao(&janela, requisicao() ? QStringLiteral("Sua requisição foi enviada para dispositivo Mobile!")
                                            : QStringLiteral("Não foi possível comunicar com o dispositivo Mobile!"));
    } catch (...) {
        Conclui();
        throw;
    }
    Conclui();
}

} // namespace

void TfrmPrincipal::btnTestarConecxaoClick(QObject*)
{
    // It shows its own messages; the result is not used.
    if (DmMaster)
        DmMaster->DbConecxaoTestar(this);
}

void TfrmPrincipal::btnCelularTestarAvaliadorClick(QObject*)
{
    PressionaAvaliador(*this, *ui->LblMobielIP, [this] { return MobileAvaliadorTestar(this); });
}

void TfrmPrincipal::btnCelularSimularAvaliacaoClick(QObject*)
{
    // A sale that looks like a real one, with fixed values.
    PressionaAvaliador(*this, *ui->LblMobielIP, [this] {
        return MobileAvaliadorAvaliarVenda(this, QStringLiteral("0123456789"), QStringLiteral("Cliente teste"),
                                           QStringLiteral("Vendedor teste"), 101.99);
    });
}
