#pragma once
// The settings file in the syntax of a registry export: the in-memory form
// of its keys and values (ArquivoRegistro.cpp), the reader
// (LeituraRegistro.cpp) and the writer (EscritaRegistro.cpp), which share
// nothing else. No file access here:
// ArquivoTravado.h reads and replaces the file, TRegistry (Registro.h)
// gives typed access to its values.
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
// Reading is lenient where the meaning is unambiguous (an export of the
// Windows registry editor in UTF-16LE, CRLF, byte-order mark, comments,
// continued hex lists, upper case, REGEDIT4, other types and keys);
// anything else is an error with its line, never a guess.

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// Registry data types as numbered by the system. A file may hold any other
// number (hex(7): is a list of texts): the type holds it as it is, and it is
// written back the same.
enum class TipoRegistro : quint32 {
    Nenhum = 0,
    Texto = 1,          // REG_SZ
    TextoExpandido = 2, // REG_EXPAND_SZ
    Binario = 3,        // REG_BINARY
    Dword = 4,          // REG_DWORD
};

struct ValorRegistro {
    QString nome; // empty for the key's default value, written "@"
    TipoRegistro tipo = TipoRegistro::Nenhum;
    QByteArray dados; // exactly the bytes the registry would hold
};

Q_DECLARE_TYPEINFO(ValorRegistro, Q_RELOCATABLE_TYPE);

// A name as the registry compares names: each UTF-16 code unit folded on
// its own (simple case folding, so a letter outside the BMP keeps its
// case). Two names are the same name when their folded forms are equal.
// A name with nothing to fold keeps sharing its text.
class NomeDobrado {
public:
    explicit NomeDobrado(QString nome);

    friend bool operator==(const NomeDobrado& a, const NomeDobrado& b) { return a.m_texto == b.m_texto; }
    // Hashed unit by unit: Qt 6.4's qHash of a text under 8 code units,
    // most names, took over 100 ns on the benchmark's machine (40 times a
    // longer text's), and a file may hold millions of names.
    friend size_t qHash(const NomeDobrado& nome, size_t semente) noexcept
    {
        return qHashRange(nome.m_texto.cbegin(), nome.m_texto.cend(), semente);
    }

private:
    QString m_texto;
};

// One key (one section of the file). Value names are found ignoring letter
// case and keep the spelling of their creation.
class ChaveRegistro {
public:
    explicit ChaveRegistro(QString nome = {}) : m_nome(std::move(nome)) {}

    const QString& Nome() const { return m_nome; }
    const QList<ValorRegistro>& Valores() const { return m_valores; }
    const ValorRegistro* Localiza(QStringView nome) const;
    // Replaces type and data where the value stands, or appends it.
    void Grava(QString nome, TipoRegistro tipo, QByteArray dados);
    // Gives back what growing the list set aside.
    void Compacta() { m_valores.squeeze(); }

private:
    QString m_nome;
    QList<ValorRegistro> m_valores;
    QHash<NomeDobrado, qsizetype> m_indice; // position in m_valores
};

Q_DECLARE_TYPEINFO(ChaveRegistro, Q_RELOCATABLE_TYPE);

class DocumentoRegistro {
public:
    const QList<ChaveRegistro>& Chaves() const { return m_chaves; }
    const ChaveRegistro* Localiza(QStringView nomeChave) const;
    ChaveRegistro* Localiza(QStringView nomeChave);
    // The key, created (appended) when missing.
    ChaveRegistro& Obtem(const QString& nomeChave);

private:
    QList<ChaveRegistro> m_chaves;
    QHash<NomeDobrado, qsizetype> m_indice; // position in m_chaves
};

// A file that does not follow the syntax: the 1-based line and what is wrong.
class ErroSintaxeRegistro : public std::runtime_error {
public:
    ErroSintaxeRegistro(int linha, const QString& motivo)
        : std::runtime_error(motivo.toStdString()), m_linha(linha), m_motivo(motivo)
    {
    }
    int Linha() const { return m_linha; }
    const QString& Motivo() const { return m_motivo; }

private:
    int m_linha;
    QString m_motivo;
};

// Reads the whole file: UTF-8 (with or without a byte-order mark), or
// UTF-16LE with its byte-order mark as the Windows registry editor exports.
// A file without any content (empty or only blank lines) holds no keys.
// Throws ErroSintaxeRegistro. Pass the bytes with std::move where they are
// not needed afterwards: an export is converted once and its bytes dropped.
DocumentoRegistro LeDocumentoRegistro(QByteArray conteudo);

// The same reading, every line checked, keeping only the key `nomeChave`
// (with every section of it, letter case ignored); nullopt when the file
// has no such key.
std::optional<ChaveRegistro> LeChaveRegistro(QByteArray conteudo, const QString& nomeChave);

// The first line of the written form (a file that begins with REGEDIT4
// reads the same).
inline constexpr QByteArrayView CabecalhoArquivoRegistro = "Windows Registry Editor Version 5.00";

// The fixed written form: UTF-8 without byte-order mark, LF line ends.
QByteArray EscreveDocumentoRegistro(const DocumentoRegistro& documento);

// The REG_SZ bytes of a text: UTF-16LE with the terminating NUL.
QByteArray BytesDeTexto(QStringView texto);
// The code units of REG_SZ bytes (or of a UTF-16LE file), each as it is: a
// NUL, a U+FEFF at the start and an unpaired surrogate included. An odd last
// byte is dropped.
QString TextoDeBytes(QByteArrayView dados);
