#include "bibliotecaErroTraduz.h"

#include <QStringView>

#include <algorithm>
#include <initializer_list>

namespace {

// Names of the user exceptions raised by the shop database's triggers, in the
// order the clean-up looks for them.
constexpr QStringView kExcecoesUsuario[] = {
    u"CLIENTE_COM_TITULO",   u"CLIENTE_COM_VENDA",
    u"EXCLUIR_CARGA",        u"EXCLUIR_CONDICAO",
    u"EXCLUIR_CONTA",        u"EXCLUIR_GRUPO",
    u"EXCLUIR_PRODUTO",      u"EXCLUIR_VENDEDOR",
    u"EXC_CAMPO_BRANCO",     u"EXC_PAFECF_OPERACAOILEGAL",
    u"EXC_VALORINVALIDO",    u"EXP_DESC_ACEITAVEL",
    u"EXP_NAO_ALTERA",       u"FORNECEDOR_COM_TITULO",
    u"FORNECEDOR_COM_VENDA", u"MOTORISTA_COM_CARGA",
    u"NOTA_COM_ITENS",       u"PEDIDO_JA_ESTA_NA_CARGA",
    u"USUARIO_CADASTRADO",   u"VIOLACAO_PK",
};

struct NomeDescricao {
    QStringView nome;
    QStringView descricao;
};

constexpr NomeDescricao kTabelas[] = {
    {u"PROD01", u"Produto"},
    {u"PROD01_LOJAPRECO", u"Produto preços por loja"},
    {u"PROD01_PROMO", u"Cadastro de promoção por campanha"},
    {u"PROD01_PROMODESC", u"Cadastro de promoção por campanha(Descontos)"},
    {u"PROD01_NCM", u"NCM"},
    {u"CAD_VEICULO", u"Veículos"},
    {u"CAD_EMAIL", u"Cadastro de Email"},
    {u"CLIE01", u"Cliente"},
    {u"PEDI01", u"Pedido"},
    {u"MOVI01", u"Pedido(Item)"},
    {u"RECE01", u"Cta.Receber"},
    {u"PAGA01", u"Cta.Pagar"},
    {u"VALES", u"Vales"},
    {u"USUARIO", u"Cadastro de usuário"},
    {u"MODULO", u"Cadastro de usuário(Acessos)"},
    {u"LOGIN", u"Usuário conectado"},
};

constexpr NomeDescricao kChaves[] = {
    {u"PK_PROD01", u"Código do Produto"},
    {u"PK_PROD01_NCM", u"Código do NCM"},
};

QString Juntar(std::initializer_list<QStringView> partes)
{
    qsizetype tamanho = 0;
    for (QStringView parte : partes)
        tamanho += parte.size();
    QString resultado;
    resultado.reserve(tamanho);
    for (QStringView parte : partes)
        resultado.append(parte);
    return resultado;
}

// Every occurrence, left to right, without overlap, case-sensitive.
void Substituir(QString& texto, QStringView antes, QStringView depois)
{
    texto.replace(antes.data(), antes.size(), depois.data(), depois.size(), Qt::CaseSensitive);
}

void Remover(QString& texto, QStringView trecho)
{
    Substituir(texto, trecho, {});
}

// Characters [inicio, fim) with both ends clamped to the text; a range that is
// empty or lies outside the text gives the empty text.
QString Trecho(const QString& texto, qsizetype inicio, qsizetype fim)
{
    inicio = std::max<qsizetype>(inicio, 0);
    fim = std::min(fim, texto.size());
    if (fim <= inicio)
        return {};
    return texto.mid(inicio, fim - inicio);
}

// Substituir for a pattern that opens with "\r": the first line of an engine
// text has no line break in front of it, so the pattern without its "\r" at the
// very start of the text is that same line and is replaced as well.
void SubstituirLinha(QString& texto, QStringView padrao, QStringView depois)
{
    const QStringView semQuebra = padrao.mid(1);
    if (!texto.startsWith(semQuebra)) {
        Substituir(texto, padrao, depois);
        return;
    }
    QString resto = texto.mid(semQuebra.size());
    Substituir(resto, padrao, depois);
    texto = Juntar({depois, resto});
}

QString MaiusculasAscii(const QString& texto)
{
    QString resultado = texto;
    for (QChar& c : resultado) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(char16_t(u - (u'a' - u'A')));
    }
    return resultado;
}

template <std::size_t N>
QString Descricao(const QString& nome, const NomeDescricao (&tabela)[N])
{
    const QString chave = MaiusculasAscii(nome);
    for (const NomeDescricao& linha : tabela) {
        if (chave == linha.nome)
            return linha.descricao.toString();
    }
    return nome;
}

// The lowest N in 1..99 whose tag "exception N" stands on a line of its own
// start (after a "\r" or at the text's start) and is followed by "\r"; 0 when
// there is none. N is written without leading zeros, so "exception 07" and
// "exception 130" are no tags of 7 or 13.
int MenorNumeroExcecao(const QString& texto)
{
    constexpr QStringView kPalavra = u"exception ";
    int menor = 0;
    for (qsizetype i = texto.indexOf(kPalavra); i >= 0; i = texto.indexOf(kPalavra, i + 1)) {
        if (i > 0 && texto.at(i - 1) != u'\r')
            continue;
        const qsizetype primeiro = i + kPalavra.size();
        qsizetype j = primeiro;
        int numero = 0;
        while (j < texto.size() && j - primeiro < 3 && texto.at(j) >= u'0' && texto.at(j) <= u'9') {
            numero = numero * 10 + (texto.at(j).unicode() - u'0');
            ++j;
        }
        const qsizetype digitos = j - primeiro;
        if (digitos == 0 || digitos > 2 || texto.at(primeiro) == u'0')
            continue;
        if (j >= texto.size() || texto.at(j) != u'\r')
            continue;
        if (menor == 0 || numero < menor)
            menor = numero;
    }
    return menor;
}

} // namespace

QString ErroTraduzir(const QString& pErro)
{
    using Tradutor = bool (*)(QString&);
    static constexpr Tradutor kTradutores[] = {
        ErroRedeTraduzir, ErroChaveDuplicadaTraduzir, ErroCampoTraduzir,
        ErroSQLTraduzir,  ErroFocoTraduzir,           ErroCanceladoTraduzir,
    };
    QString texto = ErroExcecaoLimpar(pErro);
    for (Tradutor tradutor : kTradutores) {
        if (tradutor(texto))
            break;
    }
    return texto;
}

QString ErroExcecaoLimpar(const QString& pErro)
{
    QString texto = pErro;

    // The engine's "exception N" line goes with the line break in front of it,
    // so the line before it runs straight on into the one after.
    if (const int numero = MenorNumeroExcecao(texto); numero > 0) {
        const QString tag = Juntar({u"\rexception ", QString::number(numero), u"\r"});
        SubstituirLinha(texto, tag, {});
    }

    for (QStringView nome : kExcecoesUsuario) {
        if (!texto.contains(nome))
            continue;
        const QString linha = Juntar({nome, u"\r"});
        if (texto.contains(linha)) {
            Remover(texto, linha);
            break;
        }
    }
    return texto;
}

bool ErroRedeTraduzir(QString& pErro)
{
    const qsizetype posicao = pErro.indexOf(kErroSemRede);
    if (posicao >= 0) {
        // The host is named on this one line; the client adds lines of its own
        // after it (the reason, and a resolver's explanation for an unknown
        // name) that are no part of the host.
        const qsizetype inicioLinha = posicao == 0 ? 0 : pErro.lastIndexOf(u'\r', posicao - 1) + 1;
        qsizetype fimLinha = pErro.indexOf(u'\r', posicao);
        if (fimLinha < 0)
            fimLinha = pErro.size();
        QString servidor = Trecho(pErro, inicioLinha, fimLinha);
        Remover(servidor, u"Unable to complete network request to host ");
        Remover(servidor, u"\"");
        while (servidor.endsWith(u'.'))
            servidor.chop(1);
        pErro = Juntar({u"Não foi possível acessar o servidor ", servidor, u",", u"\r\n",
                        u"pode ter problemas com a rede/internet ou servidor."});
        return true;
    }
    if (pErro.contains(kErroConexaoRejeitada)) {
        Substituir(pErro, kErroConexaoRejeitada, u"Conexão rejeitada pela interface remota.");
        return true;
    }
    return false;
}

bool ErroChaveDuplicadaTraduzir(QString& pErro)
{
    constexpr QStringView kViolacao = u"violation of PRIMARY or UNIQUE KEY constraint";
    constexpr QStringView kNaTabela = u"\" on table \"";
    constexpr QStringView kValorChave = u"Problematic key value is (";

    const qsizetype violacao = pErro.indexOf(kViolacao);
    if (violacao < 0)
        return false;

    // The constraint name follows the phrase, a blank and an opening quote, and
    // ends where the table part begins; found from the phrase wherever it
    // stands (the engine puts it on the first line).
    const qsizetype inicioRestricao = violacao + kViolacao.size() + 2;
    const qsizetype naTabela = pErro.indexOf(kNaTabela, violacao + kViolacao.size());

    QString resto = naTabela >= 0 ? Trecho(pErro, naTabela, pErro.size() - 1) : pErro;
    Remover(resto, kNaTabela);
    QString tabela;
    if (const qsizetype aspas = resto.indexOf(u'"'); aspas >= 0)
        tabela = resto.left(aspas);
    else if (naTabela >= 0 && pErro.endsWith(u'"'))
        tabela = resto; // the table's closing quote is the text's last character
    const QString descricao = ErroTabelaDescricao(tabela);

    if (const qsizetype valorChave = pErro.indexOf(kValorChave); valorChave >= 0) {
        // Up to the end of the text, without its closing parenthesis.
        QString valor = Trecho(pErro, valorChave + kValorChave.size(), pErro.size() - 1);
        Remover(valor, u"\"");
        pErro = Juntar({u"Já existe \"", descricao, u"\" cadastrado com ", valor, u"!"});
    } else {
        const QString restricao = naTabela >= 0 ? Trecho(pErro, inicioRestricao, naTabela) : QString();
        pErro =
            Juntar({u"Já existe \"", descricao, u"\" cadastrado com esse \"", ErroChaveDescricao(restricao), u"\"!"});
    }
    return true;
}

bool ErroCampoTraduzir(QString& pErro)
{
    constexpr QStringView kReal = u"is not a valid floating point value for field";
    constexpr QStringView kValor = u"is not a valid value for field";
    constexpr QStringView kFaixa = u"The allowed range is";
    constexpr QStringView kInteiro = u"is not a valid integer value";
    constexpr QStringView kDataHora = u"is not a valid date and time";
    constexpr QStringView kData = u"is not a valid date";
    constexpr QStringView kHora = u"is not a valid time";
    constexpr QStringView kCampo = u"Field";
    constexpr QStringView kObrigatorio = u"must have a value";

    if (pErro.contains(kReal)) {
        Substituir(pErro, u"'", u"\"");
        Substituir(pErro, kReal, u"não é um valor de número real válido para o campo");
        return true;
    }
    if (pErro.contains(kValor) && pErro.contains(kFaixa) && pErro.contains(u"to")) {
        Substituir(pErro, u" is not a valid value for field", u"\" não é válido para o campo");
        pErro.prepend(u'"');
        Substituir(pErro, u"The allowed range is ", u"\r\n\r\nValores  válido é de \"");
        Substituir(pErro, u" to ", u"\" até \"");
        pErro.append(u"\".");
        return true;
    }
    if (pErro.contains(kInteiro)) {
        Substituir(pErro, kInteiro, u"não válido como valor inteiro ");
        return true;
    }
    if (pErro.contains(kDataHora)) {
        Substituir(pErro, kDataHora, u"não é um valor válido.");
        return true;
    }
    if (pErro.contains(kData)) {
        Substituir(pErro, kData, u"não é uma data válida.");
        return true;
    }
    if (pErro.contains(kHora)) {
        Substituir(pErro, kHora, u"não é uma hora válida.");
        return true;
    }
    if (pErro.contains(kCampo) && pErro.contains(kObrigatorio)) {
        Substituir(pErro, kCampo, u"O campo");
        Substituir(pErro, kObrigatorio, u"deverá ser preenchido.");
        return true;
    }
    return false;
}

bool ErroSQLTraduzir(QString& pErro)
{
    if (pErro.contains(u"SQL error code =") && pErro.contains(u"Column unknown") && pErro.contains(u"At line")
        && pErro.contains(u", column ")) {
        // The engine's text opens with "Dynamic SQL Error", with no line break
        // before it.
        SubstituirLinha(pErro, u"\rDynamic SQL Error\rSQL error code = ", u"Houve um erro(");
        Substituir(pErro, u"\rColumn unknown\r", u") em uma consulta,\ro campo \"");
        Substituir(pErro, u"\rAt line ", u"\" não foi encontrado,\rlinha ");
        Substituir(pErro, u", column ", u", coluna ");
        pErro.append(u"\r\n\r\nInforme equipe técnica");
        return true;
    }
    if (pErro.contains(u"At trigger ")) {
        // Removing can join pieces into a new tag; thirty passes at most.
        constexpr QStringView kExcecao13 = u"exception 13\r";
        for (int passo = 0; passo < 30 && pErro.contains(kExcecao13); ++passo)
            Remover(pErro, kExcecao13);
        if (const qsizetype gatilho = pErro.indexOf(u"\rAt trigger "); gatilho >= 0)
            pErro.truncate(gatilho);
        return true;
    }
    return false;
}

bool ErroFocoTraduzir(QString& pErro)
{
    constexpr QStringView kFoco = u"Cannot focus a disabled or invisible window";
    if (!pErro.contains(kFoco))
        return false;
    Substituir(pErro, kFoco, u"Não é possível selecionar um objeto desabilitado\r\nou não visível para a janela.");
    return true;
}

bool ErroCanceladoTraduzir(QString& pErro)
{
    constexpr QStringView kCancelado = u"The requested operation has been cancelled by the user";
    constexpr QStringView kSenhaCertificado = u"PFXDataToCertContextWinApi: Senha informada está errada";
    bool reconhecido = false;
    if (pErro.contains(kCancelado)) {
        Substituir(pErro, kCancelado, u"A operação solicitada foi cancelada pelo usuário.");
        reconhecido = true;
    }
    if (pErro.contains(kSenhaCertificado)) {
        Remover(pErro, u"PFXDataToCertContextWinApi: ");
        pErro.append(u", \r\nentre no parâmetro da loja para cadastrar a senha!");
        reconhecido = true;
    }
    return reconhecido;
}

QString ErroTabelaDescricao(const QString& pTabela)
{
    return Descricao(pTabela, kTabelas);
}

QString ErroChaveDescricao(const QString& pChave)
{
    return Descricao(pChave, kChaves);
}
