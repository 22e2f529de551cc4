#pragma once
// The database client over the Firebird client library (libfbclient, loaded
// with dlopen from the path each connection names): the attachments and the
// pool that keeps them. The statements run on them are ComandoFirebird.h's.
//
// - An attempt to reach a server costs at most kPrazoTentativa: the name
//   lookup and a TCP connection of our own must succeed within kPrazoSonda
//   (a host that drops SYNs would otherwise hold the library's connect for
//   the kernel's two minutes), and the library then waits for the server's
//   answer only for what is left of kPrazoTentativa (isc_dpb_connect_timeout;
//   it waits 180 s by default).
// - Attachments only go through the network providers ("Remote, Loopback"):
//   a database path without a server goes to the local server over TCP,
//   never opened in-process by the embedded engine, which checks no password.
// - The connect string and the login travel in UTF-8 (isc_dpb_utf8_filename);
//   statements, values and column names in the connection character set
//   (TextoConexao.h, which also reads the status texts).
// - The pool keeps at most OpcoesPool::maximo idle attachments per set of
//   settings and checks each with fb_ping before reuse when asked to; one
//   that does not answer is detached and another (or a fresh one) is taken.

#include "ClienteBanco.h"

#include <chrono>

inline constexpr std::chrono::milliseconds kPrazoTentativa{5000};
inline constexpr std::chrono::milliseconds kPrazoSonda{4000};

class ClienteFirebird final : public IClienteBanco {
public:
    std::unique_ptr<ISessaoBanco> Conecta(const ParametrosConexao& parametros, const OpcoesPool& pool) override;
};

// Idle attachments kept by the pool right now, for every library and setting.
int AnexosNoPool();
// Detaches every idle attachment of the pool.
void EsvaziaPool();

// At program end, before the client library goes: releases the statements
// and detaches every attachment still open or pooled, then ends the
// library's own threads (fb_shutdown). Runs once; also registered to run at
// exit, for processes that end without calling it. The client refuses new
// connections afterwards.
void FinalizaClienteFirebird();
