#pragma once
// The settings file in the syntax of a registry export: the in-memory form
// of its keys and values, the reader and the writer. No file access here;
// TRegistry (Registro.h) does the locking and the atomic replace.
//
// Written form (fixed, other tools of the shop read it):
//   Windows Registry Editor Version 5.00
//   <blank line>
//   [HKEY_CURRENT_USER\Software\Kestramor\Pravix]
//   "Servidor"="SERVIDOR"           plain text, \ and " escaped
//   "MSG_IF"=hex(1):41,00,0d,00,...  text that cannot be quoted, UTF-16LE
//   "Segmento"=dword:00000002
//   "VR_DUPLICATA"=hex:48,e8,01,00,00,00,00,00
//   <blank line>
// Reading is lenient where the meaning is unambiguous (CRLF, byte-order
// mark, comments, continued hex lists, upper case, REGEDIT4, other types
// and keys); anything else is an error with its line, never a guess.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <stdexcept>

// Registry data types as numbered by the system.
namespace TipoDado {
inline constexpr quint32 Nenhum = 0;
inline constexpr quint32 Texto = 1;          // REG_SZ
inline constexpr quint32 TextoExpandido = 2; // REG_EXPAND_SZ
inline constexpr quint32 Binario = 3;        // REG_BINARY
inline constexpr quint32 Dword = 4;          // REG_DWORD
}

struct ValorRegistro {
    QString nome; // empty for the key's default value, written "@"
    quint32 tipo = TipoDado::Nenhum;
    QByteArray dados; // exactly the bytes the registry would hold
};

// One key (one section of the file). Value names are found ignoring letter
// case, as the registry does, and keep the spelling of their creation.
class ChaveRegistro {
public:
    explicit ChaveRegistro(QString nome = {}) : m_nome(std::move(nome)) {}

    const QString& Nome() const { return m_nome; }
    const QList<ValorRegistro>& Valores() const { return m_valores; }
    const ValorRegistro* Localiza(const QString& nome) const;
    // Replaces type and data where the value stands, or appends it.
    void Grava(const QString& nome, quint32 tipo, const QByteArray& dados);

private:
    QString m_nome;
    QList<ValorRegistro> m_valores;
    QHash<QString, qsizetype> m_indice; // case-folded name -> position
};

class DocumentoRegistro {
public:
    const QList<ChaveRegistro>& Chaves() const { return m_chaves; }
    const ChaveRegistro* Localiza(const QString& nomeChave) const;
    ChaveRegistro* Localiza(const QString& nomeChave);
    // The key, created (appended) when missing.
    ChaveRegistro& Obtem(const QString& nomeChave);

private:
    QList<ChaveRegistro> m_chaves;
    QHash<QString, qsizetype> m_indice;
};

// A file that does not follow the syntax: the 1-based line and what is wrong.
class ErroSintaxeRegistro : public std::runtime_error {
public:
    ErroSintaxeRegistro(int linha, const QString& motivo)
        : std::runtime_error(motivo.toStdString()), m_linha(linha), m_motivo(motivo) {}
    int Linha() const { return m_linha; }
    const QString& Motivo() const { return m_motivo; }

private:
    int m_linha;
    QString m_motivo;
};

// Reads the whole file. A file without any content (empty or only blank
// lines) holds no keys. Throws ErroSintaxeRegistro.
DocumentoRegistro LeDocumentoRegistro(const QByteArray& conteudo);

// The fixed written form: UTF-8 without byte-order mark, LF line ends.
QByteArray EscreveDocumentoRegistro(const DocumentoRegistro& documento);

// The REG_SZ bytes of a text: UTF-16LE with the terminating NUL.
QByteArray BytesDeTexto(const QString& texto);
// The code units of REG_SZ bytes, without any NUL removed (an odd last byte
// is dropped).
QString TextoDeBytes(const QByteArray& dados);
