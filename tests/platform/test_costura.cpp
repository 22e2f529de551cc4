// The seam template: the latest installation still in place is the one in
// use, and the end of an installation removes only its own, whatever the
// order in which installations end.

#include "Costura.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct IServico {
    virtual ~IServico() = default;
    virtual int Qual() const = 0;
};

struct Servico : IServico {
    explicit Servico(int qual = 0) : m_qual(qual) {}
    int Qual() const override { return m_qual; }
    int m_qual;
};

int Atual()
{
    return Costura<IServico>::Atual<Servico>().Qual();
}

TEST(Costura, SemInstalacaoARealNasInstalacoesAUltima)
{
    EXPECT_EQ(Costura<IServico>::Instalada(), nullptr);
    EXPECT_EQ(Atual(), 0);
    Servico a(1), b(2);
    {
        const SubstituiCostura<IServico> instalaA(a);
        EXPECT_EQ(Atual(), 1);
        {
            const SubstituiCostura<IServico> instalaB(b);
            EXPECT_EQ(Atual(), 2);
        }
        EXPECT_EQ(Atual(), 1);
    }
    EXPECT_EQ(Costura<IServico>::Instalada(), nullptr);
}

// Two windows: the second made while the first exists, the first freed
// first. The second stays in place while it lives, and nothing is left
// behind it.
TEST(Costura, OFimDeUmaInstalacaoSoTiraAPropria)
{
    Servico a(1), b(2), c(3);
    std::optional<SubstituiCostura<IServico>> instalaA(std::in_place, a);
    std::optional<SubstituiCostura<IServico>> instalaB(std::in_place, b);
    instalaA.reset();
    EXPECT_EQ(Atual(), 2);
    {
        // One more in between, ended while the others still stand.
        const SubstituiCostura<IServico> instalaC(c);
        EXPECT_EQ(Atual(), 3);
    }
    EXPECT_EQ(Atual(), 2);
    instalaB.reset();
    EXPECT_EQ(Costura<IServico>::Instalada(), nullptr);
}

// The same object installed twice: each end removes one installation.
TEST(Costura, MesmoObjetoDuasVezes)
{
    Servico a(1), b(2);
    const SubstituiCostura<IServico> instalaA(a);
    std::optional<SubstituiCostura<IServico>> instalaB(std::in_place, b);
    std::optional<SubstituiCostura<IServico>> deNovoA(std::in_place, a);
    instalaB.reset();
    EXPECT_EQ(Atual(), 1);
    deNovoA.reset();
    EXPECT_EQ(Atual(), 1);
}

} // namespace
