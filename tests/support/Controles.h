#pragma once
// The tests' one way to the windows' controls: the generated forms are
// private to the windows, which befriend this accessor alone.

#include "uConfig.h"
#include "ufrmSenha.h"
#include "ui_uConfig.h"
#include "ui_ufrmSenha.h"

struct AcessoTeste {
    static Ui::TfrmPrincipal* Controles(const TfrmPrincipal& janela) { return janela.ui; }
    static Ui::TfrmSenha* Controles(const TfrmSenha& dialogo) { return dialogo.ui; }
};

inline Ui::TfrmPrincipal* Controles(const TfrmPrincipal& janela)
{
    return AcessoTeste::Controles(janela);
}

inline Ui::TfrmSenha* Controles(const TfrmSenha& dialogo)
{
    return AcessoTeste::Controles(dialogo);
}

// The same through a pointer of any kind (raw, unique_ptr, QPointer).
template <class Ponteiro>
auto Controles(const Ponteiro& janela) -> decltype(Controles(*janela))
{
    return Controles(*janela);
}
