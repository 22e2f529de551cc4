#include "PravixConfig.h"

#include "Ambiente.h"
#include "FontesDoDesenho.h"
#include "TraducaoQt.h"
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
    CarregaTraducaoQt(aplicacao);
    RegistraFontesDoDesenho();

    // Owned here as the application object owned them: destroyed at the end
    // in reverse order, the main window last.
    auto principal = std::make_unique<TfrmPrincipal>();
    auto senha = std::make_unique<TfrmSenha>();
    auto dados = std::make_unique<TDmMaster>();

    principal->Mostra();
    // A cancelled password asks for the end before the loop runs; a box
    // shown on the way (a store that cannot be saved) may have run the
    // posted quit in its own loop, so the loop is not entered at all.
    const int codigo = Ambiente().TerminoPedido() ? 0 : aplicacao.exec();

    dados.reset();
    senha.reset();
    principal.reset();
    return codigo;
}
