#pragma once
// A bounded look at the server a connect string names, before the client
// library attaches: the library's own TCP connect cannot be bounded (a host
// that drops SYNs holds it for the kernel's two minutes), and neither can
// its name lookup.

#include <QByteArray>
#include <QString>

#include <chrono>

// Where the client library connects for a connect string, read as it reads
// it: "host[/port]:path", "[ipv6][/port]:path", "inet://host[:port]/path";
// a path alone (or an empty host) is the local machine over loopback.
struct DestinoRede {
    // As the client names it in its errors ("localhost" for a local path).
    QString host;
    // Port number or service name.
    QByteArray servico;
};

DestinoRede DestinoDaStringConexao(const QString& stringConexao);

enum class ResultadoSonda {
    // Something accepts TCP connections there.
    Alcancado,
    // Answered at once: refused, unreachable, unknown name. The library's
    // own attempt will fail as fast and word it in its own terms.
    FalhouLogo,
    // No answer before the deadline.
    SemResposta,
};

// Resolves the name and connects to each address in turn, all before
// `prazo`; the connection is closed at once.
ResultadoSonda SondaDestino(const DestinoRede& destino, std::chrono::steady_clock::time_point prazo);
