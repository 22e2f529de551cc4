#pragma once
// Table Celular of the shop database, scripted over the database client
// double: the device registered for whatever store and till are asked
// (or none), a database out of reach, a query that fails. Each lookup that
// reaches the database runs one statement, recorded with its text.

#include "ClienteBancoDupla.h"

#include <QString>

#include <optional>

class CelularesRoteiro {
public:
    CelularesRoteiro();

    // The Ip of the one device row; none: the table has no row.
    std::optional<QString> ip;
    // Every connection is refused, as by a server that is down.
    bool foraDoAr = false;
    // The statement fails, as on a database without the table.
    bool consultaFalha = false;

    // Statements run so far: one per lookup that reached the query.
    qsizetype Consultas() const { return cliente.execucoes.size(); }

    ClienteBancoRoteiro cliente;

    // The client's texts of a refused connection and of a missing table.
    static QString TextoRecusada();
    static QString TextoTabelaDesconhecida();
};
