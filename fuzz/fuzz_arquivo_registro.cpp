// Fuzz target of the settings file's reader and writer. Any bytes either
// read as a document or are refused with a line; a document that reads is
// written in the fixed form, and that form reads back to the same keys and
// values (names, types and bytes) and writes again byte for byte the same.
// Reading a single key (what opening a key does) agrees with reading all.
#include "ArquivoRegistro.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool MesmosValores(const ChaveRegistro& a, const ChaveRegistro& b)
{
    if (a.Nome() != b.Nome() || a.Valores().size() != b.Valores().size())
        return false;
    for (qsizetype i = 0; i < a.Valores().size(); ++i) {
        const ValorRegistro& va = a.Valores()[i];
        const ValorRegistro& vb = b.Valores()[i];
        if (va.nome != vb.nome || va.tipo != vb.tipo || va.dados != vb.dados)
            return false;
        // Every value is found again by its name.
        if (b.Localiza(va.nome) != &vb)
            return false;
    }
    return true;
}

bool MesmoDocumento(const DocumentoRegistro& a, const DocumentoRegistro& b)
{
    if (a.Chaves().size() != b.Chaves().size())
        return false;
    for (qsizetype i = 0; i < a.Chaves().size(); ++i) {
        if (!MesmosValores(a.Chaves()[i], b.Chaves()[i]))
            return false;
        if (b.Localiza(a.Chaves()[i].Nome()) != &b.Chaves()[i])
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    const QByteArray entrada(reinterpret_cast<const char*>(dados), qsizetype(tamanho));

    DocumentoRegistro documento;
    try {
        documento = LeDocumentoRegistro(entrada);
    } catch (const ErroSintaxeRegistro& erro) {
        // A refusal names a line of the file and says what is wrong, and
        // reading one key refuses the same file at the same line.
        if (erro.Linha() < 1 || erro.Linha() > entrada.count('\n') + 1 || erro.Motivo().isEmpty())
            std::abort();
        try {
            LeChaveRegistro(entrada, QStringLiteral("HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix"));
        } catch (const ErroSintaxeRegistro& outro) {
            if (outro.Linha() == erro.Linha())
                return 0;
        }
        std::abort();
    }

    // The first and the last key, read on their own (each one more pass
    // over the input).
    for (const qsizetype i : {qsizetype(0), documento.Chaves().size() - 1}) {
        if (documento.Chaves().isEmpty())
            break;
        const ChaveRegistro& chave = documento.Chaves()[i];
        const std::optional<ChaveRegistro> so = LeChaveRegistro(entrada, chave.Nome());
        if (!so || !MesmosValores(chave, *so))
            std::abort();
    }

    const QByteArray escrito = EscreveDocumentoRegistro(documento);
    DocumentoRegistro relido;
    try {
        relido = LeDocumentoRegistro(escrito);
    } catch (const ErroSintaxeRegistro&) {
        std::abort(); // the writer made a file its own reader refuses
    }
    if (!MesmoDocumento(documento, relido))
        std::abort();
    if (EscreveDocumentoRegistro(relido) != escrito)
        std::abort();
    return 0;
}
