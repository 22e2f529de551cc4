/*
 * Runs one SQL statement on an attachment and returns its column names and rows as text. The
 * constructor starts a transaction, allocates and prepares the statement, sizes the output
 * descriptor to the columns and binds a buffer per column. Executa then runs it, fetches every
 * row, converts each value with Valor, drops the statement and commits. Each command enters itself
 * in anexo.comandos so that LiberaComandos can free the statement and roll back the transaction
 * before the attachment goes. After Libera, a second Libera does nothing.
 */
#include "ComandoFirebird.h"

#include "Conversoes.h"
#include "TextoConexao.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The output descriptor of a statement: the client library's XSQLDA, sized
// for its columns.
struct Descritor {
    // calloc zeroes the block, so every pointer in it starts null. A request for zero columns
    // still gets room for one.
    explicit Descritor(int colunas) : sqlda(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(std::max(colunas, 1)))))
    {
        if (!sqlda)
            throw std::bad_alloc();
        sqlda->version = SQLDA_VERSION1;
        // sqln tells the library how many column slots it may fill.
        sqlda->sqln = static_cast<ISC_SHORT>(std::max(colunas, 1));
    }
    ~Descritor() { std::free(sqlda); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    XSQLDA* sqlda;
};

namespace {

// Besides the text, the exception carries whether the attachment was lost (SQLSTATE 08006).
[[noreturn]] void Lanca(const BibliotecaFirebird& biblioteca, const ISC_STATUS* status)
{
    throw EErroBanco(biblioteca.TextoStatus(status), biblioteca.ConexaoPerdida(status));
}

// A scaled integer is value times 10^escala: 12345 with escala -2 becomes 123.45 before
// FloatToStr.
QString Numero(qint64 valor, int escala)
{
    if (escala == 0)
        return QString::number(valor);
    return FloatToStr(static_cast<double>(valor) * std::pow(10.0, escala));
}

QString DataHora(const QDate& data, const QTime& hora)
{
    QString texto = QLocale().toString(data, QLocale::ShortFormat);
    // A timestamp at exactly midnight shows only the date.
    if (hora != QTime(0, 0))
        texto += u' ' + hora.toString(QStringLiteral("HH:mm:ss"));
    return texto;
}

QDate Data(const tm& t)
{
    // tm counts years from 1900 and months from 0: tm_mon 0 is January.
    return QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
}

QTime Hora(const tm& t)
{
    return QTime(t.tm_hour, t.tm_min, t.tm_sec);
}

}

ComandoFirebird::ComandoFirebird(Anexo& anexo, const QString& sql, int dialeto) : m_anexo(&anexo), m_dialeto(dialeto)
{
    // Entered first, so the Libera in the catch below also takes it off again.
    m_anexo->comandos.push_back(this);
    try {
        ISC_STATUS_ARRAY status;
        // Read committed with record versions, waiting on locks instead of failing at once.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                   isc_tpb_wait};
        // Each command has its own transaction: Executa commits it, Libera rolls back one still
        // open.
        Biblioteca().isc_start_transaction(status, &m_transacao, 1, &m_anexo->db,
                                           static_cast<unsigned short>(sizeof tpb), tpb);
        Confere(status);
        Biblioteca().isc_dsql_allocate_statement(status, &m_anexo->db, &m_comando);
        Confere(status);
        // The statement in the connection's character set.
        const QByteArray texto = ParaConexao(sql);
        // Prepared with room for one column; the library still sets sqld to the real count. With 5
        // columns sqld is 5 against sqln 1, so a 5-column descriptor is made and describe fills
        // it.
        m_saida = std::make_unique<Descritor>(1);
        Biblioteca().isc_dsql_prepare(status, &m_transacao, &m_comando, 0, texto.constData(),
                                      static_cast<unsigned short>(m_dialeto), m_saida->sqlda);
        Confere(status);
        if (m_saida->sqlda->sqld > m_saida->sqlda->sqln) {
            m_saida = std::make_unique<Descritor>(m_saida->sqlda->sqld);
            Biblioteca().isc_dsql_describe(status, &m_comando, static_cast<unsigned short>(m_dialeto), m_saida->sqlda);
            Confere(status);
        }
        PreparaColunas();
    } catch (...) {
        // Releases whatever was made so far; handles not yet made are still 0 and are skipped.
        Libera();
        throw;
    }
}

ComandoFirebird::~ComandoFirebird()
{
    Libera();
}

void ComandoFirebird::Confere(const ISC_STATUS* status) const
{
    if (Falhou(status))
        Lanca(Biblioteca(), status);
}

void ComandoFirebird::PreparaColunas()
{
    XSQLDA& sqlda = *m_saida->sqlda;
    // The library keeps pointers into these vectors, so they must not be resized while the
    // statement is in use.
    m_dados.assign(static_cast<std::size_t>(sqlda.sqld), {});
    m_nulos.assign(static_cast<std::size_t>(sqlda.sqld), 0);
    for (int i = 0; i < sqlda.sqld; ++i) {
        XSQLVAR& coluna = sqlda.sqlvar[i];
        const int tipo = coluna.sqltype & ~1;
        // A VARYING value has a 2-byte length before its sqllen bytes. At least one byte is kept
        // so data() is never null, even when sqllen is 0.
        const std::size_t tamanho = static_cast<std::size_t>(coluna.sqllen) + (tipo == SQL_VARYING ? 2 : 0);
        m_dados[static_cast<std::size_t>(i)].assign(std::max<std::size_t>(tamanho, 1), 0);
        coluna.sqldata = m_dados[static_cast<std::size_t>(i)].data();
        // Ask for the null indicator of every column.
        coluna.sqltype = static_cast<ISC_SHORT>(coluna.sqltype | 1);
        coluna.sqlind = &m_nulos[static_cast<std::size_t>(i)];
    }
}

void ComandoFirebird::Libera()
{
    if (!m_anexo)
        return;
    ISC_STATUS_ARRAY status;
    // With the attachment already detached (db 0), the handles are dead and are only zeroed.
    if (m_comando && m_anexo->db)
        Biblioteca().isc_dsql_free_statement(status, &m_comando, DSQL_drop);
    m_comando = 0;
    if (m_transacao && m_anexo->db)
        Biblioteca().isc_rollback_transaction(status, &m_transacao);
    m_transacao = 0;
    auto& comandos = m_anexo->comandos;
    comandos.erase(std::remove(comandos.begin(), comandos.end(), this), comandos.end());
    m_anexo = nullptr;
}

ResultadoConsulta ComandoFirebird::Executa()
{
    // A command runs once: Executa drops its statement, and Libera drops both handles.
    if (!m_anexo || !m_comando)
        throw EErroBanco(QStringLiteral("Statement is not prepared"));
    ISC_STATUS_ARRAY status;
    // No input descriptor: the statement takes no parameters.
    Biblioteca().isc_dsql_execute(status, &m_transacao, &m_comando, static_cast<unsigned short>(m_dialeto), nullptr);
    Confere(status);

    ResultadoConsulta resultado;
    const XSQLDA& sqlda = *m_saida->sqlda;
    for (int i = 0; i < sqlda.sqld; ++i) {
        const XSQLVAR& coluna = sqlda.sqlvar[i];
        // The server gives the names in the connection's set, as the values.
        resultado.colunas << DaConexao(QByteArray(coluna.aliasname, coluna.aliasname_length));
    }
    // A statement with no output columns, such as an update, skips fetching.
    if (sqlda.sqld > 0) {
        for (;;) {
            // 100 means no more rows; any other nonzero result is an error, which Confere throws.
            const ISC_STATUS fim =
                Biblioteca().isc_dsql_fetch(status, &m_comando, static_cast<unsigned short>(m_dialeto), &sqlda);
            if (fim == 100)
                break;
            Confere(status);
            std::vector<std::optional<QString>> linha;
            linha.reserve(static_cast<std::size_t>(sqlda.sqld));
            for (int i = 0; i < sqlda.sqld; ++i)
                linha.push_back(Valor(sqlda.sqlvar[i]));
            resultado.linhas.push_back(std::move(linha));
        }
    }
    // If the commit fails, m_transacao stays set, and the destructor's Libera rolls it back.
    Biblioteca().isc_dsql_free_statement(status, &m_comando, DSQL_drop);
    m_comando = 0;
    Confere(status);
    Biblioteca().isc_commit_transaction(status, &m_transacao);
    Confere(status);
    m_transacao = 0;
    return resultado;
}

std::optional<QString> ComandoFirebird::Valor(const XSQLVAR& coluna)
{
    // A negative indicator means NULL.
    if (*coluna.sqlind < 0)
        return std::nullopt;
    const char* dados = coluna.sqldata;
    // memcpy reads each value without assuming the char buffer is aligned for its type.
    const auto le = [dados](auto valor) {
        std::memcpy(&valor, dados, sizeof valor);
        return valor;
    };
    switch (coluna.sqltype & ~1) {
    case SQL_TEXT: {
        // Fixed-length text comes padded with blanks; they are not the value.
        qsizetype tamanho = coluna.sqllen;
        // "AB  " of length 4 becomes "AB"; trailing blanks that were part of the value are lost as
        // well.
        while (tamanho > 0 && dados[tamanho - 1] == ' ')
            --tamanho;
        return DaConexao(QByteArray(dados, tamanho));
    }
    case SQL_VARYING: {
        const auto tamanho = le(ISC_USHORT{});
        // The length is capped at sqllen, so the read never goes past the buffer.
        return DaConexao(QByteArray(dados + 2, std::min<qsizetype>(tamanho, coluna.sqllen)));
    }
    case SQL_SHORT: return Numero(le(ISC_SHORT{}), coluna.sqlscale);
    case SQL_LONG: return Numero(le(ISC_LONG{}), coluna.sqlscale);
    case SQL_INT64: return Numero(le(ISC_INT64{}), coluna.sqlscale);
    case SQL_FLOAT: return FloatToStr(le(float{}));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return FloatToStr(le(double{}));
    // Any nonzero byte is true.
    case SQL_BOOLEAN: return le(char{}) ? QStringLiteral("True") : QStringLiteral("False");
    case SQL_TIMESTAMP: {
        const auto valor = le(ISC_TIMESTAMP{});
        tm t{};
        Biblioteca().isc_decode_timestamp(&valor, &t);
        return DataHora(Data(t), Hora(t));
    }
    case SQL_TYPE_DATE: {
        const auto valor = le(ISC_DATE{});
        tm t{};
        Biblioteca().isc_decode_sql_date(&valor, &t);
        return QLocale().toString(Data(t), QLocale::ShortFormat);
    }
    case SQL_TYPE_TIME: {
        const auto valor = le(ISC_TIME{});
        tm t{};
        Biblioteca().isc_decode_sql_time(&valor, &t);
        return Hora(t).toString(QStringLiteral("HH:mm:ss"));
    }
    // The blob is read while the row is fetched, in the statement's own transaction and before
    // Executa commits.
    case SQL_BLOB: {
        auto id = le(ISC_QUAD{});
        return TextoDoBlob(&id);
    }
    case SQL_ARRAY: return QStringLiteral("(Array)");
    default: return QString();
    }
}

QString ComandoFirebird::TextoDoBlob(ISC_QUAD* id)
{
    ISC_STATUS_ARRAY status;
    isc_blob_handle blob = 0;
    Biblioteca().isc_open_blob2(status, &m_anexo->db, &m_transacao, &blob, id, 0, nullptr);
    Confere(status);
    QByteArray bytes;
    char trecho[32768];
    for (;;) {
        unsigned short lidos = 0;
        const ISC_STATUS resultado = Biblioteca().isc_get_segment(status, &blob, &lidos, sizeof trecho, trecho);
        // 0 means a whole segment was read, isc_segment a partial one; both carry data. Anything
        // else ends the loop.
        if (resultado != 0 && resultado != isc_segment)
            break;
        bytes.append(trecho, lidos);
    }
    // Only the end-of-blob status counts as a normal finish; any other status is an error.
    const bool terminou = status[1] == isc_segstr_eof;
    // The close writes to its own array, so the read's error text is kept; close failures are not
    // checked.
    ISC_STATUS_ARRAY fechamento;
    if (!terminou) {
        const QString erro = Biblioteca().TextoStatus(status);
        const bool perdida = Biblioteca().ConexaoPerdida(status);
        Biblioteca().isc_close_blob(fechamento, &blob);
        throw EErroBanco(erro, perdida);
    }
    Biblioteca().isc_close_blob(fechamento, &blob);
    return DaConexao(bytes);
}

void LiberaComandos(Anexo& anexo)
{
    // A copy: each command takes itself off the list.
    const auto comandos = anexo.comandos;
    for (ComandoFirebird* comando : comandos)
        comando->Libera();
}
