#pragma once
// One Firebird client library loaded at run time with dlopen, and the entry
// points of its C API that the client uses. Libraries are loaded once per
// path and stay loaded until the process ends.

#include <ibase.h>

#include <QString>

#include <signal.h>

#include <vector>

struct BibliotecaFirebird {
    // The path asked for; "" when the loader chose libfbclient.so.2.
    QString caminho;
    void* modulo = nullptr;

    decltype(&::isc_attach_database) isc_attach_database = nullptr;
    decltype(&::isc_detach_database) isc_detach_database = nullptr;
    decltype(&::isc_start_transaction) isc_start_transaction = nullptr;
    decltype(&::isc_commit_transaction) isc_commit_transaction = nullptr;
    decltype(&::isc_rollback_transaction) isc_rollback_transaction = nullptr;
    decltype(&::isc_dsql_allocate_statement) isc_dsql_allocate_statement = nullptr;
    decltype(&::isc_dsql_prepare) isc_dsql_prepare = nullptr;
    decltype(&::isc_dsql_describe) isc_dsql_describe = nullptr;
    decltype(&::isc_dsql_execute) isc_dsql_execute = nullptr;
    decltype(&::isc_dsql_fetch) isc_dsql_fetch = nullptr;
    decltype(&::isc_dsql_free_statement) isc_dsql_free_statement = nullptr;
    decltype(&::isc_open_blob2) isc_open_blob2 = nullptr;
    decltype(&::isc_get_segment) isc_get_segment = nullptr;
    decltype(&::isc_close_blob) isc_close_blob = nullptr;
    decltype(&::isc_decode_timestamp) isc_decode_timestamp = nullptr;
    decltype(&::isc_decode_sql_date) isc_decode_sql_date = nullptr;
    decltype(&::isc_decode_sql_time) isc_decode_sql_time = nullptr;
    decltype(&::fb_interpret) fb_interpret = nullptr;
    decltype(&::fb_sqlstate) fb_sqlstate = nullptr;
    decltype(&::fb_ping) fb_ping = nullptr;
    decltype(&::fb_shutdown) fb_shutdown = nullptr;

    // The status lines of a failed call, joined by "\r".
    QString TextoStatus(const ISC_STATUS* status) const;
    // The call failed because the attachment was lost (SQLSTATE 08006).
    bool ConexaoPerdida(const ISC_STATUS* status) const;
};

// A call of the library failed: its status vector holds an error.
inline bool Falhou(const ISC_STATUS* status)
{
    return status[0] == 1 && status[1] != 0;
}

// The library at `caminho`, or libfbclient.so.2 through the loader for "".
// Loaded on first use. Throws EErroBanco with the loader's text when it
// cannot be loaded or lacks an entry point.
BibliotecaFirebird& CarregaBibliotecaFirebird(const QString& caminho);

// Every library loaded so far, in the order they were loaded.
std::vector<BibliotecaFirebird*> BibliotecasFirebirdCarregadas();

// The client library installs its own SIGINT and SIGTERM handlers on its
// first calls, after which the program would no longer end on them. This
// keeps the program's handlers: it saves them when made and puts them back
// when destroyed. Used around every call that may install them.
class SinaisPreservados {
public:
    SinaisPreservados();
    ~SinaisPreservados();
    SinaisPreservados(const SinaisPreservados&) = delete;
    SinaisPreservados& operator=(const SinaisPreservados&) = delete;

private:
    struct sigaction m_term;
    struct sigaction m_int;
};
