#pragma once
// The serial protocols of the scale models that the settings offer: what the
// program sends to ask for a weight and how it reads the answer.
//
// A reading is a number: a weight above 0 as the scale gave it, or one of the
// codes below. Every reader looks at all the bytes received since the
// request and answers only once a whole answer is there, so an answer that
// arrives in pieces, or behind bytes that belong to no answer, reads the same
// as one that came in one go.

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

// Scale models, in the order of the stored setting's values.
enum class TModeloBalanca : int {
    balNenhum = 0,
    balFilizola,
    balToledo,
    balToledo2090,
    balToledo2180,
    balUrano,
    balLucasTec,
    balMagna,
    balDigitron,
    balMagellan,
    balUranoPOP,
    balLider,
};

// What a reading that is not a weight means. Zero is also what a scale
// that showed an empty pan reads.
namespace CodigoPeso {
inline constexpr double SemResposta = 0;
inline constexpr double Instavel = -1;
inline constexpr double Negativo = -2;
inline constexpr double ErroLeitura = -9;
inline constexpr double Sobrepeso = -10;
}

class ILeitorBalanca {
public:
    virtual ~ILeitorBalanca() = default;
    // The bytes that ask for one weight; empty for a scale that sends on its own.
    virtual QByteArray Pedido() const = 0;
    // The reading of the first whole answer in `recebido`, or nothing while
    // no answer is complete yet.
    virtual std::optional<double> Interpreta(QByteArrayView recebido) const = 0;
};

// The reader of a model; nothing for balNenhum and for values outside the list.
std::unique_ptr<ILeitorBalanca> CriaLeitorBalanca(TModeloBalanca modelo);

class LeitorDigitron final : public ILeitorBalanca {
public:
    // Status bits of the Digitron frame, as this reader takes them.
    static constexpr unsigned char Sobrecarga = 0x01;
    static constexpr unsigned char Negativo = 0x02;
    static constexpr unsigned char Estavel = 0x04;
    static constexpr unsigned char Zero = 0x08;
    static constexpr unsigned char Tara = 0x10;

    QByteArray Pedido() const override { return {}; }
    std::optional<double> Interpreta(QByteArrayView recebido) const override;
};
