#include "ArquivoRegistro.h"

#include <QStringDecoder>
#include <QStringEncoder>

// The keys and values in memory and the REG_SZ form of a text. The reader
// of the file is LeituraRegistro.cpp, its writer EscritaRegistro.cpp.

namespace {

// One code unit of a name, folded as the registry folds it (see
// NomeDobrado); ASCII, nearly every name, without the Unicode tables.
char16_t Dobra(char16_t u)
{
    if (u < 0x80)
        return u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u;
    return QChar(u).toCaseFolded().unicode();
}

} // namespace

// ---- names --------------------------------------------------------------

NomeDobrado::NomeDobrado(QString nome) : m_texto(std::move(nome))
{
    for (qsizetype i = 0; i < m_texto.size(); ++i) {
        const char16_t unidade = m_texto.at(i).unicode();
        const char16_t dobrada = Dobra(unidade);
        if (dobrada != unidade)
            m_texto[i] = QChar(dobrada); // the text is copied at the first change only
    }
}

// ---- ChaveRegistro, DocumentoRegistro ------------------------------------

const ValorRegistro* ChaveRegistro::Localiza(QStringView nome) const
{
    const auto posicao = m_indice.constFind(NomeDobrado(nome.toString()));
    return posicao == m_indice.cend() ? nullptr : &m_valores[*posicao];
}

void ChaveRegistro::Grava(QString nome, TipoRegistro tipo, QByteArray dados)
{
    NomeDobrado dobrado(nome);
    if (const auto posicao = m_indice.constFind(dobrado); posicao != m_indice.cend()) {
        ValorRegistro& existente = m_valores[*posicao];
        existente.tipo = tipo;
        existente.dados = std::move(dados);
        return;
    }
    m_valores.append(ValorRegistro{std::move(nome), tipo, std::move(dados)});
    m_indice.insert(std::move(dobrado), m_valores.size() - 1);
}

const ChaveRegistro* DocumentoRegistro::Localiza(QStringView nomeChave) const
{
    const auto posicao = m_indice.constFind(NomeDobrado(nomeChave.toString()));
    return posicao == m_indice.cend() ? nullptr : &m_chaves[*posicao];
}

ChaveRegistro* DocumentoRegistro::Localiza(QStringView nomeChave)
{
    const auto posicao = m_indice.constFind(NomeDobrado(nomeChave.toString()));
    return posicao == m_indice.cend() ? nullptr : &m_chaves[*posicao];
}

ChaveRegistro& DocumentoRegistro::Obtem(const QString& nomeChave)
{
    NomeDobrado dobrado(nomeChave);
    if (const auto posicao = m_indice.constFind(dobrado); posicao != m_indice.cend())
        return m_chaves[*posicao];
    m_chaves.append(ChaveRegistro(nomeChave));
    m_indice.insert(std::move(dobrado), m_chaves.size() - 1);
    return m_chaves.back();
}

// ---- texts ---------------------------------------------------------------

QByteArray BytesDeTexto(QStringView texto)
{
    // Two bytes a code unit: the encoder writes no byte-order mark.
    QByteArray dados((texto.size() + 1) * 2, Qt::Uninitialized);
    QStringEncoder codificador(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless);
    char* nul = codificador.appendToBuffer(dados.data(), texto);
    Q_ASSERT(nul == dados.data() + texto.size() * 2);
    nul[0] = 0;
    nul[1] = 0;
    return dados;
}

QString TextoDeBytes(QByteArrayView dados)
{
    // Qt's decoder keeps an unpaired surrogate as it is, and would turn an
    // odd last byte into U+FFFD: that byte is left out.
    QStringDecoder decodificador(QStringConverter::Utf16LE,
                                 QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decodificador(dados.first(dados.size() - dados.size() % 2));
}
