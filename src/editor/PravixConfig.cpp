#include "PravixConfig.h"

#include "Ambiente.h"
#include "firebird/ClienteFirebird.h"
#include "uConfig.h"
#include "uDmMaster.h"
#include "ufrmSenha.h"

#include <QApplication>

#include <memory>

int PravixConfig(QApplication& aplicacao)
{
    aplicacao.setApplicationName(QStringLiteral("PravixConfig"));
    aplicacao.setApplicationDisplayName(QStringLiteral("Pravix Config"));
    aplicacao.setQuitOnLastWindowClosed(true);
    // SIGTERM and SIGINT end the message loop, so the clean-up below runs.
    TerminaComSinais();

    // Owned here as the application object owned them: destroyed at the end
    // in reverse order, the main window last.
    auto principal = std::make_unique<TfrmPrincipal>();
    auto senha = std::make_unique<TfrmSenha>();
    auto dados = std::make_unique<TDmMaster>();

    principal->Mostra();
    // An end asked for before the loop (a cancelled password, a signal
    // taken in a modal box's loop) ends the run without it.
    const int codigo = Ambiente().TerminoPedido() ? 0 : aplicacao.exec();

    dados.reset();
    // Statements released and attachments detached while the database client
    // is still whole.
    FinalizaClienteBanco();
    senha.reset();
    principal.reset();
    return codigo;
}
