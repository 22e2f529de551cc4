#include "PravixConfig.h"

#include "Ambiente.h"
#include "ClienteBanco.h"
#include "formularios/FontesDoDesenho.h"
#include "formularios/TraducaoQt.h"
#include "uConfig.h"
#include "uDmMaster.h"
#include "ufrmSenha.h"

#include <QApplication>

#include <memory>

int PravixConfig(QApplication& aplicacao)
{
    // The application's title is its name. No display name is set: the
    // desktop would add it to every window title.
    aplicacao.setApplicationName(QStringLiteral("PravixConfig"));
    aplicacao.setQuitOnLastWindowClosed(true);
    // SIGTERM and SIGINT end the message loop, so the clean-up below runs.
    TerminaComSinais();
    CarregaTraducaoQt(aplicacao);
    RegistraFontesDoDesenho();

    // Owned here as the application object owned them: destroyed at the end
    // in reverse order, the main window last.
    auto principal = std::make_unique<TfrmPrincipal>();
    auto senha = std::make_unique<TfrmSenha>();
    auto dados = std::make_unique<TDmMaster>();

    principal->Mostra();
    // An end asked for before the loop (a cancelled password, a box that ran
    // the posted quit in its own loop, a signal taken in a modal box's loop)
    // ends the run without it.
    const int codigo = Ambiente().TerminoPedido() ? 0 : aplicacao.exec();

    dados.reset();
    // Statements released and attachments detached while the database client
    // is still whole.
    FinalizaClienteBanco();
    senha.reset();
    principal.reset();
    return codigo;
}
