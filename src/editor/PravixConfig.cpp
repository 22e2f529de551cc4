#include "PravixConfig.h"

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

    // Owned here as the application object owned them: destroyed at the end
    // in reverse order, the main window last.
    auto principal = std::make_unique<TfrmPrincipal>();
    auto senha = std::make_unique<TfrmSenha>();
    auto dados = std::make_unique<TDmMaster>();

    principal->Mostra();
    const int codigo = aplicacao.exec();

    dados.reset();
    senha.reset();
    principal.reset();
    return codigo;
}
