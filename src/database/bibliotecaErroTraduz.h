#pragma once
// Turns the English text of an error (Firebird engine, data-layer field
// conversions, window system, fiscal pack) into the Portuguese message the
// user is shown. Text matching is exact and case-sensitive; only the two
// name lookups ignore the case of a..z.
//
// Engine texts arrive as the client's status lines joined by a single "\r",
// with no line break before the first line. Nothing here keeps state: every
// routine may be called from any thread at the same time.

#include <QString>
#include <QStringView>

// The client's words for a server out of reach and for a refused connection:
// the data module retries a statement that failed with either, and
// ErroRedeTraduzir rewrites them.
inline constexpr QStringView kErroSemRede = u"Unable to complete network request to host";
inline constexpr QStringView kErroConexaoRejeitada = u"connection rejected by remote interface";

// The one routine the rest of the program calls: cleans the text of the
// engine's exception tags, then lets the first translator that recognises
// it rewrite it. Never fails; a text no rule knows comes back only cleaned.
QString ErroTraduzir(const QString& pErro);

// Removes the "exception N" tag line of the lowest N (1..99) found, and every
// occurrence of the first user exception name found (followed by "\r").
QString ErroExcecaoLimpar(const QString& pErro);

// The translators, tried by ErroTraduzir in this order. Each one returns true
// when it recognised the text and rewrote pErro; on false pErro is untouched.
bool ErroRedeTraduzir(QString& pErro);
bool ErroChaveDuplicadaTraduzir(QString& pErro);
bool ErroCampoTraduzir(QString& pErro);
bool ErroSQLTraduzir(QString& pErro);
bool ErroFocoTraduzir(QString& pErro);
bool ErroCanceladoTraduzir(QString& pErro);

// Description of a table / key (constraint) name for the user; the name as it
// came in when the table does not know it.
QString ErroTabelaDescricao(const QString& pTabela);
QString ErroChaveDescricao(const QString& pChave);
