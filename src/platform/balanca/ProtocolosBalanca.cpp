#include "ProtocolosBalanca.h"

// Where the makers' manuals say nothing, the choice made here is written
// beside the code that makes it. In short:
// - LucasTec and Lider: no public description; they are read as the common
//   frame (ENQ, answer STX five digits ETX), the one most of the listed
//   scales speak.
// - Toledo 2090 (and 2180): no public description; read as the Toledo family
//   (ENQ, answer STX five digits ETX, or a line ending in CR).
// - Urano: the weight is taken after the "PESO" label; the stability mark is
//   the byte just before that label.
// - Magellan: asked with the monitor request "S14", which answers in every
//   state, rather than "S11", which stays silent unless the weight is stable.
// - Digitron: the bit positions of the status byte are ours (see the header).

namespace {

// Control bytes of the protocols.
constexpr char ENQ = 0x05;
constexpr char STX = 0x02;
constexpr char ETX = 0x03;
constexpr char CR = 0x0D;
constexpr char LF = 0x0A;
constexpr char ESC = 0x1B;

// A number of at most nine digits, blanks around it, an optional leading
// "-" (blanks may follow it) and at most one decimal separator; without a
// separator the last `casasImplicitas` digits are decimals.
std::optional<double> LeNumero(QByteArrayView texto, char separador, int casasImplicitas, bool& negativo)
{
    qsizetype i = 0;
    qsizetype fim = texto.size();
    while (i < fim && texto[i] == ' ')
        ++i;
    while (fim > i && texto[fim - 1] == ' ')
        --fim;
    negativo = false;
    if (i < fim && texto[i] == '-') {
        negativo = true;
        ++i;
        while (i < fim && texto[i] == ' ')
            ++i;
    }
    double valor = 0;
    int digitos = 0;
    int casas = -1;
    for (; i < fim; ++i) {
        const char c = texto[i];
        if (c >= '0' && c <= '9') {
            valor = valor * 10 + (c - '0');
            ++digitos;
            if (casas >= 0)
                ++casas;
        } else if (c == separador && casas < 0) {
            casas = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digitos == 0 || digitos > 9)
        return std::nullopt;
    for (int d = casas >= 0 ? casas : casasImplicitas; d > 0; --d)
        valor /= 10;
    return valor;
}

// The code of a reading whose flags the frame gave; overload first, then a
// negative weight, then motion.
double CodigoPorIndicadores(double peso, bool sobrecarga, bool negativo, bool estavel)
{
    if (sobrecarga)
        return CodigoPeso::Sobrepeso;
    if (negativo)
        return CodigoPeso::Negativo;
    if (!estavel)
        return CodigoPeso::Instavel;
    return peso;
}

// Calls `linha` for each line ended by CR or LF, in order, until it gives a
// reading; the bytes after the last line end wait for more.
template <typename F>
std::optional<double> PorLinha(QByteArrayView recebido, F&& linha)
{
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < recebido.size(); ++i) {
        if (recebido[i] != CR && recebido[i] != LF)
            continue;
        if (const std::optional<double> leitura = linha(recebido.sliced(inicio, i - inicio)))
            return leitura;
        inicio = i + 1;
    }
    return std::nullopt;
}

bool Contem(QByteArrayView texto, QByteArrayView parte)
{
    return texto.indexOf(parte) >= 0;
}

// --- The common frame: STX field ETX --------------------------------------
//
// The field is five digits with three implied decimals, the first a blank
// when it is 0 and "-" when the weight is negative (Filizola "BP", Toledo
// Prix 3 "Prt1/3/5", Magna); or a weight with its point and an optional sign
// (Filizola MF, Toledo Prix 3 "Prt2", whose line ends with CR); or the field
// filled with one letter: "I" unstable, "N" negative, "S" overload. The
// models differ only in the request and in whether CR ends a frame too.

constexpr int LarguraCampo = 5;
constexpr int CasasImplicitas = 3;

class LeitorQuadroSTX final : public ILeitorBalanca {
public:
    // With `aceitaFimCR`, CR ends a frame as ETX does (a scale that sends its
    // weight line by line).
    explicit LeitorQuadroSTX(QByteArray pedido, bool aceitaFimCR = false)
        : m_pedido(std::move(pedido)), m_aceitaFimCR(aceitaFimCR)
    {
    }
    QByteArray Pedido() const override { return m_pedido; }
    std::optional<double> Interpreta(QByteArrayView recebido) const override;

private:
    static double LeCampo(QByteArrayView campo);
    QByteArray m_pedido;
    bool m_aceitaFimCR;
};

std::optional<double> LeitorQuadroSTX::Interpreta(QByteArrayView recebido) const
{
    for (qsizetype inicio = 0; inicio < recebido.size(); ++inicio) {
        if (recebido[inicio] != STX)
            continue;
        for (qsizetype i = inicio + 1; i < recebido.size(); ++i) {
            const char c = recebido[i];
            if (c == STX) {
                // A new frame starts: the one before was cut off.
                inicio = i - 1;
                break;
            }
            if (c == ETX || (m_aceitaFimCR && c == CR))
                return LeCampo(recebido.sliced(inicio + 1, i - inicio - 1));
            if (i == recebido.size() - 1)
                return std::nullopt;
        }
    }
    return std::nullopt;
}

double LeitorQuadroSTX::LeCampo(QByteArrayView campo)
{
    if (!campo.isEmpty()) {
        const char letra = campo[0];
        bool preenchido = letra == 'I' || letra == 'N' || letra == 'S';
        for (qsizetype i = 1; preenchido && i < campo.size(); ++i)
            preenchido = campo[i] == letra;
        if (preenchido)
            return letra == 'I' ? CodigoPeso::Instavel : letra == 'N' ? CodigoPeso::Negativo : CodigoPeso::Sobrepeso;
    }

    const bool pontoExplicito = Contem(campo, ".");
    if (!pontoExplicito && campo.size() != LarguraCampo)
        return CodigoPeso::ErroLeitura;
    bool negativo = false;
    const std::optional<double> peso = LeNumero(campo, '.', CasasImplicitas, negativo);
    if (!peso)
        return CodigoPeso::ErroLeitura;
    return negativo ? CodigoPeso::Negativo : *peso;
}

// --- Urano (label protocols "Urano 12" and "Urano C") ------------------------
//
// The scale answers with the text of a label, no STX: escape sequences, the
// label "PESO:" (or "PESO(L):", possibly followed by "TARA:"), the weight in
// six characters with a decimal comma, "k" for kilograms or a blank for
// grams, and the end ESC "E" ESC "P01". The 46 bytes of "Urano 12" as read
// here (1-based positions): 1-24 escape sequences and header, 25 "*" when
// stable or a blank when not, 26-30 "PESO:", 31 a blank, 32 "-" when
// negative, 33-38 the weight, 39 "k" or a blank, 40 "g", 41-46 the end. So
// the stability mark is the byte just before the label; a label preceded by
// anything else (the escape sequences of "Urano C") is taken as stable,
// since that layout sends stable weights only.

class LeitorUrano final : public ILeitorBalanca {
public:
    QByteArray Pedido() const override;
    std::optional<double> Interpreta(QByteArrayView recebido) const override;
};

QByteArray LeitorUrano::Pedido() const
{
    return QByteArray(1, ENQ);
}

std::optional<double> LeitorUrano::Interpreta(QByteArrayView recebido) const
{
    static constexpr char fimEtiqueta[] = {ESC, 'E', ESC, 'P', '0', '1'};
    const qsizetype fim = recebido.indexOf(QByteArrayView(fimEtiqueta, sizeof fimEtiqueta));
    if (fim < 0)
        return std::nullopt;
    const QByteArrayView etiqueta = recebido.first(fim);

    const qsizetype rotulo = etiqueta.lastIndexOf(QByteArrayView("PESO"));
    if (rotulo < 0)
        return CodigoPeso::ErroLeitura;
    const qsizetype doisPontos = etiqueta.indexOf(':', rotulo);
    if (doisPontos < 0 || doisPontos > rotulo + 7) // "PESO:" or "PESO(L):"
        return CodigoPeso::ErroLeitura;
    qsizetype fimCampo = etiqueta.indexOf(QByteArrayView("TARA"), doisPontos);
    if (fimCampo < 0)
        fimCampo = etiqueta.size();
    QByteArrayView campo = etiqueta.sliced(doisPontos + 1, fimCampo - doisPontos - 1);

    while (campo.endsWith(' '))
        campo.chop(1);
    if (campo.endsWith('g'))
        campo.chop(1);
    const bool quilos = campo.endsWith('k');
    if (quilos)
        campo.chop(1);

    bool negativo = false;
    const std::optional<double> numero = LeNumero(campo, ',', 0, negativo);
    if (!numero)
        return CodigoPeso::ErroLeitura;
    const bool estavel = rotulo == 0 || etiqueta[rotulo - 1] != ' ';
    return CodigoPorIndicadores(quilos ? *numero : *numero / 1000, false, negativo, estavel);
}

// --- UranoPOP ------------------------------------------------------------------
//
// The scale answers with a line of text: the weight as "0,166 kg", then the
// price and the total. The reading is the number just before the first "kg"
// of the first line that has one; lines without it (headers) are passed over.

class LeitorUranoPOP final : public ILeitorBalanca {
public:
    QByteArray Pedido() const override;
    std::optional<double> Interpreta(QByteArrayView recebido) const override;
};

QByteArray LeitorUranoPOP::Pedido() const
{
    return QByteArray(1, ENQ);
}

std::optional<double> LeitorUranoPOP::Interpreta(QByteArrayView recebido) const
{
    return PorLinha(recebido, [](QByteArrayView linha) -> std::optional<double> {
        const qsizetype unidade = linha.indexOf(QByteArrayView("kg"));
        if (unidade < 0)
            return std::nullopt;
        qsizetype inicio = unidade;
        while (inicio > 0 && linha[inicio - 1] == ' ')
            --inicio;
        while (inicio > 0 && ((linha[inicio - 1] >= '0' && linha[inicio - 1] <= '9') || linha[inicio - 1] == ','))
            --inicio;
        qsizetype sinal = inicio;
        while (sinal > 0 && linha[sinal - 1] == ' ')
            --sinal;
        if (sinal > 0 && linha[sinal - 1] == '-')
            inicio = sinal - 1;
        bool negativo = false;
        const std::optional<double> peso = LeNumero(linha.sliced(inicio, unidade - inicio), ',', 0, negativo);
        if (!peso)
            return CodigoPeso::ErroLeitura;
        return negativo ? CodigoPeso::Negativo : *peso;
    });
}

// --- Magellan scanner-scale (single-cable RS-232) ------------------------------
//
// "S14" CR asks for the scale's state, which comes back as "S14" and one
// status digit: 4 a stable weight (its digits follow), 1 in motion, 2 over
// capacity, 3 a stable zero, 5 under zero, 0 zero not set (no weight can be
// read). An "S11" answer (weight digits, stable only) is read too. Four
// digits are hundredths (a scale set to pounds), five are thousandths
// (metric); the reading is in the scale's own unit.

class LeitorMagellan final : public ILeitorBalanca {
public:
    QByteArray Pedido() const override;
    std::optional<double> Interpreta(QByteArrayView recebido) const override;
};

QByteArray LeitorMagellan::Pedido() const
{
    return QByteArrayLiteral("S14\r");
}

std::optional<double> LeitorMagellan::Interpreta(QByteArrayView recebido) const
{
    const auto peso = [](QByteArrayView digitos) -> double {
        if (digitos.size() != 4 && digitos.size() != 5)
            return CodigoPeso::ErroLeitura;
        double valor = 0;
        for (const char c : digitos) {
            if (c < '0' || c > '9')
                return CodigoPeso::ErroLeitura;
            valor = valor * 10 + (c - '0');
        }
        return valor / (digitos.size() == 4 ? 100 : 1000);
    };
    return PorLinha(recebido, [&](QByteArrayView linha) -> std::optional<double> {
        const qsizetype inicio = linha.lastIndexOf(QByteArrayView("S1"));
        if (inicio < 0)
            return std::nullopt;
        const QByteArrayView resposta = linha.sliced(inicio + 2);
        if (resposta.startsWith('1'))
            return peso(resposta.sliced(1));
        if (!resposta.startsWith('4') || resposta.size() < 2)
            return CodigoPeso::ErroLeitura;
        switch (resposta[1]) {
        case '4': return peso(resposta.sliced(2));
        case '1': return CodigoPeso::Instavel;
        case '2': return CodigoPeso::Sobrepeso;
        case '3': return 0.0;
        case '5': return CodigoPeso::Negativo;
        default: return CodigoPeso::ErroLeitura;
        }
    });
}

} // namespace

// --- Digitron ------------------------------------------------------------------
//
// The scale sends without being asked, frame after frame: a status byte, the
// weight in six characters with its decimal point, CR. A frame is found by
// its field: the six bytes before a CR that read as a weight with a point;
// the byte before them is the status (its value may be anything, even CR).

std::optional<double> LeitorDigitron::Interpreta(QByteArrayView recebido) const
{
    for (qsizetype i = 7; i < recebido.size(); ++i) {
        if (recebido[i] != CR)
            continue;
        const QByteArrayView campo = recebido.sliced(i - 6, 6);
        bool negativo = false;
        const std::optional<double> peso = LeNumero(campo, '.', 0, negativo);
        if (!peso || !Contem(campo, "."))
            continue;
        const auto estado = static_cast<unsigned char>(recebido[i - 7]);
        return CodigoPorIndicadores(*peso, estado & Sobrecarga, negativo || (estado & Negativo), estado & Estavel);
    }
    return std::nullopt;
}

std::unique_ptr<ILeitorBalanca> CriaLeitorBalanca(TModeloBalanca modelo)
{
    const QByteArray enq(1, ENQ);
    switch (modelo) {
    case TModeloBalanca::balFilizola:
    case TModeloBalanca::balLucasTec:
    case TModeloBalanca::balLider: return std::make_unique<LeitorQuadroSTX>(enq);
    case TModeloBalanca::balToledo:
    case TModeloBalanca::balToledo2090:
    case TModeloBalanca::balToledo2180: return std::make_unique<LeitorQuadroSTX>(enq, true);
    case TModeloBalanca::balMagna: return std::make_unique<LeitorQuadroSTX>(QByteArrayLiteral("P"));
    case TModeloBalanca::balUrano: return std::make_unique<LeitorUrano>();
    case TModeloBalanca::balUranoPOP: return std::make_unique<LeitorUranoPOP>();
    case TModeloBalanca::balMagellan: return std::make_unique<LeitorMagellan>();
    case TModeloBalanca::balDigitron: return std::make_unique<LeitorDigitron>();
    case TModeloBalanca::balNenhum: break;
    }
    return nullptr;
}
