// Error text translation: one table of texts and what each routine makes of
// them. Engine texts are written as the access layer hands them over: the
// client's status lines joined by "\r", nothing before the first line. The
// ones marked "measured" are the lines libfbclient 3.0 gives on this machine.
#include "bibliotecaErroTraduz.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Selects which routine a row goes through in Aplicar. Traduzir, Limpar, Tabela and Chave return a
// new text. The other six edit the text in place and return whether they recognised it.
enum class Rotina {
    Traduzir,
    Limpar,
    Rede,
    ChaveDuplicada,
    Campo,
    SQL,
    Foco,
    Cancelado,
    Tabela,
    Chave,
};

// One row of the table: the routine to call, the text to give it, and the exact text it must
// return or leave behind.
struct Caso {
    // Used both as the generated test name and by PrintTo. It must be unique and made of letters,
    // digits and underscores, or the suite cannot be instantiated.
    const char* nome;
    Rotina rotina;
    // Views over string literals in kCasos. They stay valid for the whole run because literals
    // have static storage.
    std::u16string_view entrada;
    std::u16string_view esperado;
    // For the six translators: whether the text is recognised. A text that is
    // not must come back untouched, so its `esperado` is the input itself.
    bool reconhecido = true;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const Caso& caso, std::ostream* saida)
{
    *saida << caso.nome;
}

// Passes the view's explicit length, so the view does not need a terminator of its own.
QString Texto(std::u16string_view t)
{
    return QString::fromUtf16(t.data(), qsizetype(t.size()));
}

// Line breaks made visible, so that a failure shows where they went.
std::string Visivel(const QString& t)
{
    // For example, a text made of a, CR, b prints as a\rb, with a real backslash. The compared
    // strings are equal exactly when the originals are.
    QString v;
    for (QChar c : t) {
        if (c == u'\r')
            v += u"\\r";
        else if (c == u'\n')
            v += u"\\n";
        else
            v += c;
    }
    // toStdString gives UTF-8, so accented Portuguese letters stay readable in a failure message.
    return v.toStdString();
}

// Rows under Traduzir test the whole chain. For instance, a trigger text comes back as just its
// message line, and an unknown text comes back unchanged. Rows under a single routine pin that
// routine down alone. In the clean-up rows, only the smallest exception number is removed, but
// every occurrence of it. So a text with exception 2 and exception 1 keeps the 2 tag, drops the 1
// tag and joins the lines around it. A number from 1 to 99 without a leading zero counts, while 0,
// 07 and 100 do not.
const Caso kCasos[] = {
    // ---- clean-up of exception tags and user exception names
    {"Limpar_TagENomeSomem", Rotina::Limpar, u"Erro\rexception 7\rEXCLUIR_GRUPO\rGrupo possui produtos",
     u"ErroGrupo possui produtos"},
    {"Limpar_SoOMenorNumero", Rotina::Limpar, u"a\rexception 2\rb\rexception 1\rc", u"a\rexception 2\rbc"},
    {"Limpar_TodasAsOcorrenciasDoNumero", Rotina::Limpar, u"x\rexception 1\ry\rexception 1\rz", u"xyz"},
    {"Limpar_UmNaoCasaDentroDeTreze", Rotina::Limpar, u"a\rexception 13\rb\rexception 2\rc", u"a\rexception 13\rbc"},
    {"Limpar_DoisDigitos", Rotina::Limpar, u"a\rexception 10\rb", u"ab"},
    {"Limpar_NoventaENove", Rotina::Limpar, u"a\rexception 99\rb", u"ab"},
    {"Limpar_CemNaoEhTag", Rotina::Limpar, u"a\rexception 100\rb", u"a\rexception 100\rb"},
    {"Limpar_ZeroNaoEhTag", Rotina::Limpar, u"a\rexception 0\rb", u"a\rexception 0\rb"},
    {"Limpar_ZeroAEsquerdaNaoEhTag", Rotina::Limpar, u"a\rexception 07\rb", u"a\rexception 07\rb"},
    {"Limpar_TagSemQuebraDepois", Rotina::Limpar, u"a\rexception 5", u"a\rexception 5"},
    {"Limpar_TagNoMeioDaLinhaFica", Rotina::Limpar, u"xexception 1\ry", u"xexception 1\ry"},
    {"Limpar_SemSobreposicao", Rotina::Limpar, u"a\rexception 1\rexception 1\rb", u"aexception 1\rb"},
    {"Limpar_TagNaPrimeiraLinha", Rotina::Limpar,
     u"exception 1\rEXCLUIR_PRODUTO\rProduto possui movimento\rAt trigger 'PROD01_BD' line: 1, col: 60",
     u"Produto possui movimento\rAt trigger 'PROD01_BD' line: 1, col: 60"},
    {"Limpar_PrimeiraLinhaPerdeParaMenor", Rotina::Limpar, u"exception 5\rA\rexception 3\rB", u"exception 5\rAB"},
    {"Limpar_PrimeiraLinhaEMeioMesmoNumero", Rotina::Limpar, u"exception 4\rA\rexception 4\rB", u"AB"},
    {"Limpar_SoOPrimeiroNomeDaOrdem", Rotina::Limpar, u"x\rVIOLACAO_PK\rCLIENTE_COM_TITULO\ry", u"x\rVIOLACAO_PK\ry"},
    {"Limpar_NomeEmMinusculasFica", Rotina::Limpar, u"excluir_produto\rX", u"excluir_produto\rX"},
    {"Limpar_NomeSemQuebraEhPulado", Rotina::Limpar, u"EXCLUIR_GRUPO x\rNOTA_COM_ITENS\rY", u"EXCLUIR_GRUPO x\rY"},
    {"Limpar_TodasAsOcorrenciasDoNome", Rotina::Limpar, u"EXCLUIR_CONTA\rA\rEXCLUIR_CONTA\rB", u"A\rB"},
    {"Limpar_Vazio", Rotina::Limpar, u"", u""},

    // ---- network
    {"Rede_ServidorEntreAspas", Rotina::Traduzir,
     u"Unable to complete network request to host \"SERVIDOR\".\rFailed to establish a connection.",
     u"Não foi possível acessar o servidor SERVIDOR,\r\npode ter problemas com a rede/internet ou servidor."},
    {"Rede_ServidorVazio", Rotina::Traduzir, u"Unable to complete network request to host ...",
     u"Não foi possível acessar o servidor ,\r\npode ter problemas com a rede/internet ou servidor."},
    {"Rede_PortaRecusadaMedido", Rotina::Traduzir,
     u"Unable to complete network request to host \"127.0.0.1\".\rFailed to establish a connection.",
     u"Não foi possível acessar o servidor 127.0.0.1,\r\npode ter problemas com a rede/internet ou servidor."},
    {"Rede_ServidorDesconhecidoMedido", Rotina::Traduzir,
     u"Unable to complete network request to host \"X\".\rFailed to locate host machine.\r"
     u"The specified name was not found in the hosts file or Domain Name Services.",
     u"Não foi possível acessar o servidor X,\r\npode ter problemas com a rede/internet ou servidor."},
    {"Rede_ErroAoEscrever", Rotina::Traduzir,
     u"Unable to complete network request to host \"srv\".\rError writing data to the connection.",
     u"Não foi possível acessar o servidor srv,\r\npode ter problemas com a rede/internet ou servidor."},
    {"Rede_LinhasAnterioresNaoSaoServidor", Rotina::Traduzir,
     u"Erro\rUnable to complete network request to host \"H\".\rFailed to establish a connection.",
     u"Não foi possível acessar o servidor H,\r\npode ter problemas com a rede/internet ou servidor."},
    {"Rede_AsDuasFrasesSoAPrimeira", Rotina::Traduzir,
     u"connection rejected by remote interface\rUnable to complete network request to host \"A\".",
     u"Não foi possível acessar o servidor A,\r\npode ter problemas com a rede/internet ou servidor."},
    {"Rede_RejeitadaMedido", Rotina::Traduzir, u"connection rejected by remote interface",
     u"Conexão rejeitada pela interface remota."},
    {"Rede_RejeitadaNoMeio", Rotina::Rede, u"Erro: connection rejected by remote interface\rX",
     u"Erro: Conexão rejeitada pela interface remota.\rX"},
    {"Rede_OutraCaixaNaoEhRede", Rotina::Rede, u"Connection rejected by remote interface",
     u"Connection rejected by remote interface", false},

    // ---- primary or unique key violations
    {"Chave_ComValor", Rotina::Traduzir,
     u"violation of PRIMARY or UNIQUE KEY constraint \"PK_PROD01\" on table \"PROD01\"\r"
     u"Problematic key value is (\"CODIGO\" = 123)",
     u"Já existe \"Produto\" cadastrado com CODIGO = 123!"},
    {"Chave_ValorDeDuasColunas", Rotina::ChaveDuplicada,
     u"violation of PRIMARY or UNIQUE KEY constraint \"PK_X\" on table \"PEDI01\"\r"
     u"Problematic key value is (\"LOJA\" = 1, \"NUMERO\" = 'A7')",
     u"Já existe \"Pedido\" cadastrado com LOJA = 1, NUMERO = 'A7'!"},
    {"Chave_TabelaDesconhecidaNaSuaCaixa", Rotina::ChaveDuplicada,
     u"violation of PRIMARY or UNIQUE KEY constraint \"pk_x\" on table \"Tab_x\"\r"
     u"Problematic key value is (\"ID\" = 1)",
     u"Já existe \"Tab_x\" cadastrado com ID = 1!"},
    {"Chave_TabelaEmMinusculas", Rotina::ChaveDuplicada,
     u"violation of PRIMARY or UNIQUE KEY constraint \"pk_prod01\" on table \"prod01\"\r"
     u"Problematic key value is (\"CODIGO\" = 5)",
     u"Já existe \"Produto\" cadastrado com CODIGO = 5!"},
    {"Chave_RestricaoComUmCaractereAntes", Rotina::ChaveDuplicada,
     u"\rviolation of PRIMARY or UNIQUE KEY constraint \"PK_PROD01\" on table \"PROD01\".",
     u"Já existe \"Produto\" cadastrado com esse \"Código do Produto\"!"},
    {"Chave_RestricaoNaPrimeiraLinha", Rotina::ChaveDuplicada,
     u"violation of PRIMARY or UNIQUE KEY constraint \"PK_PROD01_NCM\" on table \"PROD01_NCM\"",
     u"Já existe \"NCM\" cadastrado com esse \"Código do NCM\"!"},
    {"Chave_RestricaoDepoisDeOutrasLinhas", Rotina::ChaveDuplicada,
     u"Erro\rmais\rviolation of PRIMARY or UNIQUE KEY constraint \"INTEG_5\" on table \"CLIE01\"",
     u"Já existe \"Cliente\" cadastrado com esse \"INTEG_5\"!"},
    {"Chave_SemValorNoFim", Rotina::ChaveDuplicada,
     u"violation of PRIMARY or UNIQUE KEY constraint \"PK_PROD01\" on table \"PROD01\"\r"
     u"Problematic key value is (",
     u"Já existe \"Produto\" cadastrado com !"},
    {"Chave_OutraFraseNaoEhChave", Rotina::ChaveDuplicada,
     u"violation of FOREIGN KEY constraint \"FK_1\" on table \"MOVI01\"",
     u"violation of FOREIGN KEY constraint \"FK_1\" on table \"MOVI01\"", false},

    // ---- field conversions
    {"Campo_Real", Rotina::Traduzir, u"'abc' is not a valid floating point value for field 'PRECO'",
     u"\"abc\" não é um valor de número real válido para o campo \"PRECO\""},
    {"Campo_ForaDaFaixa", Rotina::Traduzir, u"5 is not a valid value for field 'QTD'. The allowed range is 1 to 3",
     u"\"5\" não é válido para o campo 'QTD'. \r\n\r\nValores  válido é de \"1\" até \"3\"."},
    {"Campo_ForaDaFaixaComTexto", Rotina::Campo,
     u"abc is not a valid value for field 'X'. The allowed range is -1.5 to 2.5",
     u"\"abc\" não é válido para o campo 'X'. \r\n\r\nValores  válido é de \"-1.5\" até \"2.5\"."},
    {"Campo_ValorInvalidoSemFaixaNaoEhRegra2", Rotina::Campo, u"5 is not a valid value for field 'QTD'",
     u"5 is not a valid value for field 'QTD'", false},
    {"Campo_Inteiro", Rotina::Traduzir, u"'abc' is not a valid integer value", u"'abc' não válido como valor inteiro "},
    {"Campo_InteiroParaCampo", Rotina::Campo, u"'x' is not a valid integer value for field 'QTD'",
     u"'x' não válido como valor inteiro  for field 'QTD'"},
    {"Campo_Data", Rotina::Traduzir, u"'31/02/2023' is not a valid date", u"'31/02/2023' não é uma data válida."},
    {"Campo_DataEHoraAntesDeData", Rotina::Traduzir, u"'x' is not a valid date and time",
     u"'x' não é um valor válido."},
    {"Campo_Hora", Rotina::Traduzir, u"'25:61' is not a valid time", u"'25:61' não é uma hora válida."},
    {"Campo_Obrigatorio", Rotina::Traduzir, u"Field 'NOME' must have a value",
     u"O campo 'NOME' deverá ser preenchido."},
    {"Campo_ObrigatorioSemField", Rotina::Campo, u"'NOME' must have a value", u"'NOME' must have a value", false},

    // ---- query errors
    {"SQL_ColunaComQuebraInicial", Rotina::Traduzir,
     u"\rDynamic SQL Error\rSQL error code = -206\rColumn unknown\rVALOR\rAt line 1, column 8",
     u"Houve um erro(-206) em uma consulta,\ro campo \"VALOR\" não foi encontrado,\rlinha 1, coluna 8\r\n\r\n"
     u"Informe equipe técnica"},
    {"SQL_ColunaMedido", Rotina::Traduzir,
     u"Dynamic SQL Error\rSQL error code = -206\rColumn unknown\rCL.IPX\rAt line 1, column 8",
     u"Houve um erro(-206) em uma consulta,\ro campo \"CL.IPX\" não foi encontrado,\rlinha 1, coluna 8\r\n\r\n"
     u"Informe equipe técnica"},
    {"SQL_Gatilho", Rotina::Traduzir, u"exception 13\rProduto possui movimento\rAt trigger 'PROD01_BD'",
     u"Produto possui movimento"},
    {"SQL_GatilhoMedido", Rotina::Traduzir,
     u"exception 1\rEXCLUIR_PRODUTO\rProduto possui movimento\rAt trigger 'PROD01_BD' line: 1, col: 60",
     u"Produto possui movimento"},
    {"SQL_GatilhoSozinhoFica", Rotina::SQL, u"At trigger 'X'", u"At trigger 'X'"},
    {"SQL_GatilhoEncerraATraducao", Rotina::Traduzir, u"At trigger 'X'\rCannot focus a disabled or invisible window",
     u"At trigger 'X'\rCannot focus a disabled or invisible window"},
    {"SQL_GatilhoTagRemontada", Rotina::SQL, u"exception 1exception 13\r3\rA\rAt trigger 'T'", u"A"},
    {"SQL_OutroErroDinamico", Rotina::SQL, u"Dynamic SQL Error\rSQL error code = -104\rToken unknown",
     u"Dynamic SQL Error\rSQL error code = -104\rToken unknown", false},

    // ---- window system and fiscal pack
    {"Foco", Rotina::Traduzir, u"Cannot focus a disabled or invisible window",
     u"Não é possível selecionar um objeto desabilitado\r\nou não visível para a janela."},
    {"Foco_OutroTexto", Rotina::Foco, u"cannot focus a disabled or invisible window",
     u"cannot focus a disabled or invisible window", false},
    {"Cancelado", Rotina::Traduzir, u"The requested operation has been cancelled by the user",
     u"A operação solicitada foi cancelada pelo usuário."},
    {"Cancelado_SenhaCertificado", Rotina::Traduzir, u"PFXDataToCertContextWinApi: Senha informada está errada",
     u"Senha informada está errada, \r\nentre no parâmetro da loja para cadastrar a senha!"},
    {"Cancelado_AsDuasRegras", Rotina::Cancelado,
     u"The requested operation has been cancelled by the user\rPFXDataToCertContextWinApi: Senha informada está errada",
     u"A operação solicitada foi cancelada pelo usuário.\rSenha informada está errada, \r\n"
     u"entre no parâmetro da loja para cadastrar a senha!"},
    {"Cancelado_OutroTexto", Rotina::Cancelado, u"PFXDataToCertContextWinApi: outra coisa",
     u"PFXDataToCertContextWinApi: outra coisa", false},

    // ---- texts no rule knows
    {"Desconhecido", Rotina::Traduzir, u"I/O error 32", u"I/O error 32"},
    {"Desconhecido_Vazio", Rotina::Traduzir, u"", u""},
    {"Desconhecido_SenhaMedido", Rotina::Traduzir,
     u"Your user name and password are not defined. Ask your database administrator to set up a Firebird login.",
     u"Your user name and password are not defined. Ask your database administrator to set up a Firebird login."},
    {"Desconhecido_ArquivoMedido", Rotina::Traduzir,
     u"I/O error during \"open\" operation for file \"/srv/PRAVIX.GDB\"\rError while trying to open file\r"
     u"No such file or directory",
     u"I/O error during \"open\" operation for file \"/srv/PRAVIX.GDB\"\rError while trying to open file\r"
     u"No such file or directory"},
    {"Desconhecido_SoLimpo", Rotina::Traduzir, u"Erro\rexception 3\rEXC_VALORINVALIDO\rValor inválido",
     u"ErroValor inválido"},

    // ---- name lookups
    {"Tabela_Maiusculas", Rotina::Tabela, u"PROD01", u"Produto"},
    {"Tabela_Minusculas", Rotina::Tabela, u"prod01", u"Produto"},
    {"Tabela_Misturada", Rotina::Tabela, u"Prod01", u"Produto"},
    {"Tabela_IgualdadeNaoPrefixo", Rotina::Tabela, u"prod01_promodesc",
     u"Cadastro de promoção por campanha(Descontos)"},
    {"Tabela_DesconhecidaNaSuaCaixa", Rotina::Tabela, u"Estoque01", u"Estoque01"},
    {"Tabela_BrancoNoFim", Rotina::Tabela, u"prod01 ", u"prod01 "},
    {"Tabela_SoLetrasAteZ", Rotina::Tabela, u"logın", u"logın"},
    {"Tabela_SEsseLongoNaoEhS", Rotina::Tabela, u"valeſ", u"valeſ"},
    {"Tabela_Vazia", Rotina::Tabela, u"", u""},
    {"Chave_Descricao", Rotina::Chave, u"pk_prod01", u"Código do Produto"},
    {"Chave_DescricaoNcm", Rotina::Chave, u"PK_PROD01_NCM", u"Código do NCM"},
    {"Chave_Desconhecida", Rotina::Chave, u"Pk_Outra", u"Pk_Outra"},
};

// Runs one row through its routine. It reports recognition for the six in-place routines and
// always reports true for the four that return text, so rows for those must keep the default.
QString Aplicar(Rotina rotina, const QString& entrada, bool& reconhecido)
{
    // A copy is needed because the in-place routines take the text by reference, while entrada is
    // const and is kept for the caller.
    QString texto = entrada;
    reconhecido = true;
    switch (rotina) {
    case Rotina::Traduzir: return ErroTraduzir(entrada);
    case Rotina::Limpar: return ErroExcecaoLimpar(entrada);
    case Rotina::Tabela: return ErroTabelaDescricao(entrada);
    case Rotina::Chave: return ErroChaveDescricao(entrada);
    // When a routine does not recognise the text, it must leave texto as it was. Such rows list
    // the input again as esperado, and returning texto here checks that.
    case Rotina::Rede: reconhecido = ErroRedeTraduzir(texto); break;
    case Rotina::ChaveDuplicada: reconhecido = ErroChaveDuplicadaTraduzir(texto); break;
    case Rotina::Campo: reconhecido = ErroCampoTraduzir(texto); break;
    case Rotina::SQL: reconhecido = ErroSQLTraduzir(texto); break;
    case Rotina::Foco: reconhecido = ErroFocoTraduzir(texto); break;
    case Rotina::Cancelado: reconhecido = ErroCanceladoTraduzir(texto); break;
    }
    // For the six in-place routines, the result is the edited copy.
    return texto;
}

class ErroTraduz : public ::testing::TestWithParam<Caso> {};

// Compares the visible forms, so a failure shows where each CR and LF ended up rather than
// printing raw breaks. It then checks the recognition flag on its own line.
TEST_P(ErroTraduz, DaOTextoEsperado)
{
    const Caso& caso = GetParam();
    const QString entrada = Texto(caso.entrada);
    bool reconhecido = false;
    const QString obtido = Aplicar(caso.rotina, entrada, reconhecido);
    EXPECT_EQ(Visivel(obtido), Visivel(Texto(caso.esperado)));
    EXPECT_EQ(reconhecido, caso.reconhecido);
}

// Each generated test takes its row's nome, so the failing row is named directly in the output.
INSTANTIATE_TEST_SUITE_P(Tabela, ErroTraduz, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

// Every name the clean-up knows, and every table and key description: a typo
// in one of them would show the user an untranslated or wrong text.
TEST(ErroTraduzTabelas, CadaNomeDeExcecaoESumido)
{
    // Each name is wrapped as "Erro", CR, the name, CR, "Mensagem", and must come back as "Erro",
    // CR, "Mensagem": the name and the break after it go. One name per text keeps the order rule
    // seen in the table, where only the first matching name is removed, out of the way.
    const char16_t* const nomes[] = {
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
    for (const char16_t* nome : nomes) {
        const QString n = QString::fromUtf16(nome);
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(ErroExcecaoLimpar(QStringLiteral("Erro\r") + n + QStringLiteral("\rMensagem")),
                  QStringLiteral("Erro\rMensagem"));
    }
}

TEST(ErroTraduzTabelas, CadaTabelaEChaveTemSuaDescricao)
{
    // Every name is given in lower case. The table rows show the lookup also accepts upper and
    // mixed case, so one spelling per table is enough here.
    const std::pair<const char16_t*, const char16_t*> tabelas[] = {
        {u"prod01", u"Produto"},
        {u"prod01_lojapreco", u"Produto preços por loja"},
        {u"prod01_promo", u"Cadastro de promoção por campanha"},
        {u"prod01_promodesc", u"Cadastro de promoção por campanha(Descontos)"},
        {u"prod01_ncm", u"NCM"},
        {u"cad_veiculo", u"Veículos"},
        {u"cad_email", u"Cadastro de Email"},
        {u"clie01", u"Cliente"},
        {u"pedi01", u"Pedido"},
        {u"movi01", u"Pedido(Item)"},
        {u"rece01", u"Cta.Receber"},
        {u"paga01", u"Cta.Pagar"},
        {u"vales", u"Vales"},
        {u"usuario", u"Cadastro de usuário"},
        {u"modulo", u"Cadastro de usuário(Acessos)"},
        {u"login", u"Usuário conectado"},
    };
    for (const auto& [nome, descricao] : tabelas) {
        SCOPED_TRACE(QString::fromUtf16(nome).toStdString());
        EXPECT_EQ(ErroTabelaDescricao(QString::fromUtf16(nome)), QString::fromUtf16(descricao));
        // Keys are a separate table: a table name is no key name.
        EXPECT_EQ(ErroChaveDescricao(QString::fromUtf16(nome)), QString::fromUtf16(nome));
    }
}

// The translation is called from any thread; many at once must each get
// exactly what a lone caller gets.
TEST(ErroTraduzConcorrencia, VariasThreadsAoMesmoTempo)
{
    // Worked out on the main thread before any worker starts, so each expected value is what a
    // lone caller gets.
    std::vector<QString> entradas;
    std::vector<QString> esperados;
    for (const Caso& caso : kCasos) {
        entradas.push_back(Texto(caso.entrada));
        esperados.push_back(ErroTraduzir(entradas.back()));
    }

    constexpr int kThreads = 8;
    constexpr int kVoltas = 200;
    // Each thread increments only its own slot, so the counters need no lock. They are read only
    // after every join.
    std::vector<int> divergencias(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value so each thread keeps its own index. The rest is captured by
        // reference, which stays valid because the threads are joined before these vectors go out
        // of scope.
        threads.emplace_back([&, t] {
            for (int volta = 0; volta < kVoltas; ++volta) {
                for (std::size_t i = 0; i < entradas.size(); ++i) {
                    // Start each thread at a different case so that they do not run in step.
                    const std::size_t k = (i + std::size_t(t) * 7) % entradas.size();
                    if (ErroTraduzir(entradas[k]) != esperados[k])
                        ++divergencias[std::size_t(t)];
                }
            }
        });
    }
    // Joined before the counters are checked, so every increment is visible and no thread outlives
    // the data it reads.
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(divergencias[std::size_t(t)], 0) << "thread " << t;
}

} // namespace
