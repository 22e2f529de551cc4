#pragma once
// The statements of the Firebird client: each one prepared on an attachment,
// run in a transaction of its own and its rows read whole, every column as
// the text the program shows. The attachments themselves, and the pool that
// keeps them, are the client's (ClienteFirebird.cpp).

#include "BibliotecaFirebird.h"
#include "ClienteBanco.h"

#include <memory>
#include <vector>

class ComandoFirebird;
struct Descritor;

// One attachment and the statements alive on it, which must be released
// before it is detached or given back to the pool.
struct Anexo {
    BibliotecaFirebird* biblioteca = nullptr;
    // The settings it was made with; the pool keys on them.
    ParametrosConexao chave;
    isc_db_handle db = 0;
    std::vector<ComandoFirebird*> comandos;
};

class ComandoFirebird final : public IComandoBanco {
public:
    // Starts the transaction and prepares `sql` on `anexo`; throws
    // EErroBanco with the client's text, leaving nothing behind.
    ComandoFirebird(Anexo& anexo, const QString& sql, int dialeto);
    ~ComandoFirebird() override;
    ResultadoConsulta Executa() override;

    // Drops the statement and rolls its transaction back, if still there;
    // after this the command is inert.
    void Libera();

private:
    BibliotecaFirebird& Biblioteca() const { return *m_anexo->biblioteca; }
    void Confere(const ISC_STATUS* status) const;
    void PreparaColunas();
    std::optional<QString> Valor(const XSQLVAR& coluna);
    QString TextoDoBlob(ISC_QUAD* id);

    Anexo* m_anexo;
    int m_dialeto;
    isc_tr_handle m_transacao = 0;
    isc_stmt_handle m_comando = 0;
    std::unique_ptr<Descritor> m_saida;
    std::vector<std::vector<char>> m_dados;
    std::vector<ISC_SHORT> m_nulos;
};

// Releases every statement still alive on the attachment.
void LiberaComandos(Anexo& anexo);
