/*
 * Holds the registered window pointer: DefineTelaConexao sets it, TelaConexao returns it.
 */
#include "TelaConexao.h"

namespace {
ITelaConexao* g_telaConexao = nullptr;
}

ITelaConexao* TelaConexao()
{
    return g_telaConexao;
}

void DefineTelaConexao(ITelaConexao* tela)
{
    g_telaConexao = tela;
}
