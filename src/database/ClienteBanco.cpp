/*
 * Gives the current database client, Firebird unless a double was installed, and ends the Firebird
 * client.
 */
#include "ClienteBanco.h"

#include "Costura.h"
#include "firebird/ClienteFirebird.h"

IClienteBanco& ClienteBanco()
{
    return Costura<IClienteBanco>::Atual<ClienteFirebird>();
}

void FinalizaClienteBanco()
{
    FinalizaClienteFirebird();
}
