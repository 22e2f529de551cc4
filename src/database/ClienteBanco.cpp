#include "ClienteBanco.h"

#include "firebird/ClienteFirebird.h"

namespace {
IClienteBanco* g_cliente = nullptr;
}

IClienteBanco& ClienteBanco()
{
    static ClienteFirebird real;
    return g_cliente ? *g_cliente : real;
}

void DefineClienteBanco(IClienteBanco* cliente)
{
    g_cliente = cliente;
}
