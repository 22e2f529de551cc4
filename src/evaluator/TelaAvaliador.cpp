/*
 * Keeps the window given to DefineTelaAvaliador and returns it from TelaAvaliador; null until one
 * is set.
 */
#include "TelaAvaliador.h"

namespace {
ITelaAvaliador* g_telaAvaliador = nullptr;
}

ITelaAvaliador* TelaAvaliador()
{
    return g_telaAvaliador;
}

void DefineTelaAvaliador(ITelaAvaliador* tela)
{
    g_telaAvaliador = tela;
}
