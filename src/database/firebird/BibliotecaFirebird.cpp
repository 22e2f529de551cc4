/*
 * Loads Firebird client libraries with dlopen, keeps one per path in a process-wide list, and
 * fills each BibliotecaFirebird with the C entry points it resolves. A path asked for again
 * returns the object already loaded, and that object keeps its address. A library missing any
 * entry point is closed and not kept. The signal handlers the program had before dlopen are put
 * back right after it. TextoStatus and ConexaoPerdida read a failed call's status vector through
 * the library's own fb_interpret and fb_sqlstate.
 */
#include "BibliotecaFirebird.h"

#include "ClienteBanco.h"
#include "TextoConexao.h"

#include <QFile>

#include <dlfcn.h>

#include <memory>

namespace {

// The name the loader resolves when no path was found: the client library's
// major version, as Debian and Firebird's own installer both provide it.
constexpr const char* kNomePadrao = "libfbclient.so.2";

// Holds unique_ptrs so that references handed out stay valid when the vector grows; nothing ever
// removes an entry.
std::vector<std::unique_ptr<BibliotecaFirebird>> g_bibliotecas;

// dlerror returns null when the loader has no error recorded, hence the fallback text.
QString ErroDoCarregador()
{
    const char* texto = dlerror();
    return texto ? QString::fromLocal8Bit(texto) : QStringLiteral("unknown loader error");
}

template <typename Ponteiro>
void Resolve(BibliotecaFirebird& biblioteca, Ponteiro& ponteiro, const char* nome)
{
    // Clears any earlier loader error, so the text read after a failed dlsym belongs to this
    // lookup.
    dlerror();
    void* simbolo = dlsym(biblioteca.modulo, nome);
    // The throw reaches the catch in CarregaBibliotecaFirebird, which closes the library.
    if (!simbolo)
        throw EErroBanco(ErroDoCarregador());
    ponteiro = reinterpret_cast<Ponteiro>(simbolo);
}

}

QString BibliotecaFirebird::TextoStatus(const ISC_STATUS* status) const
{
    QStringList linhas;
    const ISC_STATUS* cursor = status;
    char linha[1024];
    // Each call writes one line and advances cursor past the entries it used; a result of 0 means
    // the vector is exhausted. A line longer than the buffer is cut to fit it.
    while (fb_interpret(linha, sizeof linha, &cursor) > 0)
        linhas << DaLinhaDeStatus(QByteArray(linha));
    // When nothing could be interpreted, status[1], the error code, is the only text given.
    if (linhas.isEmpty())
        linhas << QStringLiteral("Unknown database error %1").arg(status[1]);
    return linhas.join(u'\r');
}

bool BibliotecaFirebird::ConexaoPerdida(const ISC_STATUS* status) const
{
    // fb_sqlstate writes five characters and a terminator, so six zeroed bytes suffice.
    char estado[6] = {};
    fb_sqlstate(estado, status);
    return qstrncmp(estado, "08006", 5) == 0;
}

BibliotecaFirebird& CarregaBibliotecaFirebird(const QString& caminho)
{
    // Paths are compared as strings, so "" and an explicit path to the same file are separate
    // entries.
    for (auto& biblioteca : g_bibliotecas)
        if (biblioteca->caminho == caminho)
            return *biblioteca;

    auto biblioteca = std::make_unique<BibliotecaFirebird>();
    biblioteca->caminho = caminho;
    const QByteArray nome = caminho.isEmpty() ? QByteArray(kNomePadrao) : QFile::encodeName(caminho);
    {
        // dlopen may run library initialisers that install handlers; the inner block puts the
        // program's back as soon as dlopen returns.
        SinaisPreservados sinais;
        dlerror();
        // RTLD_NOW resolves all the library's symbols at load, so a missing dependency fails here
        // and not mid-call. RTLD_LOCAL keeps its symbols apart from those of other client
        // libraries loaded from other paths.
        biblioteca->modulo = dlopen(nome.constData(), RTLD_NOW | RTLD_LOCAL);
    }
    if (!biblioteca->modulo)
        throw EErroBanco(ErroDoCarregador());
    try {
        BibliotecaFirebird& b = *biblioteca;
        Resolve(b, b.isc_attach_database, "isc_attach_database");
        Resolve(b, b.isc_detach_database, "isc_detach_database");
        Resolve(b, b.isc_start_transaction, "isc_start_transaction");
        Resolve(b, b.isc_commit_transaction, "isc_commit_transaction");
        Resolve(b, b.isc_rollback_transaction, "isc_rollback_transaction");
        Resolve(b, b.isc_dsql_allocate_statement, "isc_dsql_allocate_statement");
        Resolve(b, b.isc_dsql_prepare, "isc_dsql_prepare");
        Resolve(b, b.isc_dsql_describe, "isc_dsql_describe");
        Resolve(b, b.isc_dsql_execute, "isc_dsql_execute");
        Resolve(b, b.isc_dsql_fetch, "isc_dsql_fetch");
        Resolve(b, b.isc_dsql_free_statement, "isc_dsql_free_statement");
        Resolve(b, b.isc_open_blob2, "isc_open_blob2");
        Resolve(b, b.isc_get_segment, "isc_get_segment");
        Resolve(b, b.isc_close_blob, "isc_close_blob");
        Resolve(b, b.isc_decode_timestamp, "isc_decode_timestamp");
        Resolve(b, b.isc_decode_sql_date, "isc_decode_sql_date");
        Resolve(b, b.isc_decode_sql_time, "isc_decode_sql_time");
        Resolve(b, b.fb_interpret, "fb_interpret");
        Resolve(b, b.fb_sqlstate, "fb_sqlstate");
        Resolve(b, b.fb_ping, "fb_ping");
        Resolve(b, b.fb_shutdown, "fb_shutdown");
    } catch (...) {
        // A library of the wrong kind is not kept: it may be replaced and
        // asked for again.
        dlclose(biblioteca->modulo);
        throw;
    }
    // Stored only after every entry point resolved.
    g_bibliotecas.push_back(std::move(biblioteca));
    return *g_bibliotecas.back();
}

std::vector<BibliotecaFirebird*> BibliotecasFirebirdCarregadas()
{
    std::vector<BibliotecaFirebird*> bibliotecas;
    for (auto& biblioteca : g_bibliotecas)
        bibliotecas.push_back(biblioteca.get());
    return bibliotecas;
}

// A null new action only reads the current handler.
SinaisPreservados::SinaisPreservados()
{
    sigaction(SIGTERM, nullptr, &m_term);
    sigaction(SIGINT, nullptr, &m_int);
}

SinaisPreservados::~SinaisPreservados()
{
    // Overwrites whatever was installed while the object lived.
    sigaction(SIGTERM, &m_term, nullptr);
    sigaction(SIGINT, &m_int, nullptr);
}
