// Fuzz target of the scale protocol readers: whatever comes down a serial
// line (a wrong speed, a wrong model, a faulty scale) must be read without a
// crash, a hang or a read out of bounds, and a reading must be a weight or
// one of the scale test's codes.
//
// Input: the first byte chooses the model by its value modulo 13 (so the
// seed files can start with a letter: "A" no model, "B" Filizola, ... "L"
// Lider, "M" a value outside the list); the rest is what the line brought
// since the request.
#include "ProtocolosBalanca.h"

#include <QByteArrayView>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

bool LeituraValida(double leitura)
{
    if (!std::isfinite(leitura))
        return false;
    return leitura >= 0 || leitura == CodigoPeso::Instavel || leitura == CodigoPeso::Negativo
           || leitura == CodigoPeso::ErroLeitura || leitura == CodigoPeso::Sobrepeso;
}

bool Iguais(const std::optional<double>& a, const std::optional<double>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    if (tamanho == 0)
        return 0;
    const auto modelo = static_cast<TModeloBalanca>(dados[0] % 13);
    const std::unique_ptr<ILeitorBalanca> leitor = CriaLeitorBalanca(modelo);
    if (!leitor)
        return 0;
    leitor->Pedido();

    // A buffer of exactly its size, so a read before its start or past its
    // end is seen by the sanitizer (in the input, the model's byte lies just
    // before, and a QByteArray keeps more around its bytes).
    const auto bytes = std::make_unique<char[]>(tamanho - 1);
    std::memcpy(bytes.get(), dados + 1, tamanho - 1);
    const QByteArrayView recebido(bytes.get(), qsizetype(tamanho - 1));
    const std::optional<double> leitura = leitor->Interpreta(recebido);
    if (leitura && !LeituraValida(*leitura))
        std::abort();
    // Same bytes, same reading: nothing is carried over between calls.
    if (!Iguais(leitor->Interpreta(recebido), leitura))
        std::abort();

    // The scale is read while the bytes arrive: every part of the bytes that
    // already gives a reading gives the reading of the whole, or a reading
    // would depend on how the line cut the answer.
    for (qsizetype corte = 0; corte < recebido.size(); corte += 1 + corte / 8) {
        const std::optional<double> parcial = leitor->Interpreta(recebido.first(corte));
        if (parcial && !Iguais(parcial, leitura))
            std::abort();
    }
    return 0;
}
