#pragma once
// The settings store of the current user: the registry branch
// HKEY_CURRENT_USER kept in one file in registry-export syntax
// (ArquivoRegistro.h), shared with the shop's other programs. Here: the
// file's path and typed access to its values; the bytes on disk (bounded
// read, lock, atomic replace) are ArquivoTravado.h's.
//
// TRegistry is one accessor, used like the class library's registry object:
// open a key, read and write typed values, close. Reads come from the file
// as it was when the key was opened; writes are kept and reach the file when
// the key is closed or the accessor released, in one atomic replace under
// an exclusive lock, replayed onto the file as it is at that moment, so two
// programs saving at the same time lose nothing of each other's values.
//
// A file that exists but cannot be read or parsed, or that is larger than
// TamanhoMaximoArquivoRegistro, is never taken for a missing key: the error
// names the file (and the line), and for the rest of the process nothing
// opens or overwrites that file (it would lose every value the user still
// has in it).
//
// Memory stays in proportion to the file: an open key holds only that key,
// and a save reads the file once, parses it once and writes it once.

#include "ArquivoRegistro.h"
#include "ArquivoTravado.h"

#include <QList>
#include <QString>

#include <optional>

// ${XDG_CONFIG_HOME:-$HOME/.config}/Kestramor/Pravix.reg, from the
// environment of the moment.
QString CaminhoArquivoRegistro();

class TRegistry {
public:
    explicit TRegistry(QString caminhoArquivo = CaminhoArquivoRegistro());
    // Writes what is still pending, best effort; never throws, not even
    // EAbort.
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // `chave` is a path under HKEY_CURRENT_USER such as
    // "\Software\Kestramor\Pravix" (always taken from the root). Closes the
    // key already open first. False when the key does not exist (criar =
    // false) or cannot be created because its folder cannot be made or
    // written (criar = true). Throws ERegistryException when the file exists
    // but cannot be read or parsed, or is too large, and from then on for
    // that file.
    bool OpenKey(const QString& chave, bool criar);
    // Writes the pending changes to the file. Throws ERegistryException with
    // the file and the system's reason when that fails (with the lock file
    // and the time waited when another program keeps the lock); the key is
    // closed and the pending changes dropped in either outcome. An end of
    // the run asked while it waits for that lock throws EAbort instead, the
    // file untouched. Under the lock it also removes what saves that
    // crashed left beside the file.
    void CloseKey();
    // CloseKey for the end of the accessor's use; the destructor then does
    // nothing more, whatever this did.
    void Liberar();

    bool ValueExists(const QString& nome) const;
    // REG_SZ or REG_EXPAND_SZ (not expanded), cut at the first NUL. An
    // absent value, or one with no data, reads as the empty text.
    QString ReadString(const QString& nome);
    // Same, but only the terminating NUL is dropped: a scrambled password
    // may hold U+0000 and must come back whole.
    QString ReadStringInteiro(const QString& nome);
    qint32 ReadInteger(const QString& nome);
    bool ReadBool(const QString& nome);    // any non-zero DWORD is true
    double ReadFloat(const QString& nome); // REG_BINARY of exactly 8 bytes
    // REG_BINARY of exactly 8 bytes: the amount times 10000, as stored.
    qint64 ReadCurrency(const QString& nome);

    void WriteString(const QString& nome, const QString& valor);
    void WriteInteger(const QString& nome, qint32 valor);
    void WriteBool(const QString& nome, bool valor);
    void WriteFloat(const QString& nome, double valor);
    void WriteCurrency(const QString& nome, qint64 valorVezes10000);

    // Nenhum when the value is absent; other registry types come back as
    // their number.
    TipoRegistro TipoDoValor(const QString& nome) const;
    const QString& CaminhoArquivo() const { return m_caminho; }
    // Why the last OpenKey returned false (such as "parte do caminho não é
    // uma pasta" when the folder cannot be made); empty after an OpenKey
    // that opened.
    const QString& UltimoErro() const { return m_ultimoErro; }

    // For tests only: forgets the files found invalid so far in this
    // process, so that one test's damaged file does not block the next.
    static void EsquecerArquivosInvalidos();
    // For tests only: how long a save waits for the lock, in milliseconds
    // (EsperaMaximaTravaRegistroMs unless changed); returns the former wait.
    static int DefineEsperaMaximaTrava(int milissegundos);

private:
    struct Escrita {
        QString chave;
        bool soCriaChave = false;
        QString nome;
        TipoRegistro tipo = TipoRegistro::Nenhum;
        QByteArray dados;
    };

    const ValorRegistro* Localiza(const QString& nome) const;
    const ValorRegistro& ValorParaLer(const QString& nome, qsizetype tamanhoBuffer) const;
    QString TextoParaLer(const QString& nome) const;
    void Grava(const QString& nome, TipoRegistro tipo, const QByteArray& dados);
    void Descarrega();

    QString m_caminho;
    QString m_chaveAberta;                // full key name; empty when no key is open
    std::optional<ChaveRegistro> m_chave; // that key, as read plus this accessor's writes
    QList<Escrita> m_pendentes;
    QString m_ultimoErro;
    bool m_liberado = false;
};
