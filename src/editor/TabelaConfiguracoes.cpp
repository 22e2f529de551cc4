/*
 * Keeps one constant table of settings rows and gives three views of it. Each row joins a setting
 * name to its type, a control name, a read mode, two values, two order numbers and a treatment.
 * The whole table comes back in declaration order, and a row can be looked up by its exact name.
 * Two lists keep only the rows whose chosen order number is positive, sorted by that number. Every
 * view points into the same static array, so the results stay valid for the whole run, and nothing
 * here ever changes a row.
 */
#include "TabelaConfiguracoes.h"

#include <algorithm>
#include <array>

namespace {

// Short names for the columns of the table, so that most rows stay on one line.
using Tipo = TipoConfig;
using Ler = Leitura;
using Trata = Tratamento;
// Passes the literal through as a QStringView. The value column's type is then fixed by this call,
// and not by however a raw char16_t array would convert. A text value stands out from the qint32,
// bool, double, Moeda and Nada{} values in the same columns.
constexpr QStringView Txt(QStringView texto)
{
    // Returns the view itself. Nothing is copied: the view points at the literal, which lives for
    // the whole program.
    return texto;
}

// More than 144 initializers fail to compile, so a new row also needs a new size. In the rows,
// Nada{} fills a value column that carries no value. Those columns sit beside an order number of
// 0, or belong to rows read SeExistir, SemProtecao or Nenhuma. The last three rows have an empty
// control name and read Nenhuma, and their order number in the control's column is 0. A row with 0
// in an order column is left out of the list sorted by that column. The order numbers inside one
// column give the position in that list, not the position in this array.
constexpr std::array<Configuracao, 144> g_tabela{{
    {u"USER", Tipo::Texto, u"EdUser", Ler::Protegida, Txt(u"SYSDBA"), Nada{}, 0, 5, Trata::Padrao},
    {u"SENH", Tipo::Texto, u"EdSenha", Ler::Protegida, Txt(u""), Nada{}, 0, 7, Trata::Padrao},
    {u"CNH", Tipo::Texto, u"EdCNH", Ler::Protegida, Txt(u""), Nada{}, 0, 6, Trata::Senha},
    {u"Servidor", Tipo::Texto, u"edServidor", Ler::Protegida, Txt(u"localhost"), Txt(u"SERVIDOR"), 1, 1, Trata::Padrao},
    {u"DbPorta", Tipo::Texto, u"edDbPorta", Ler::Protegida, Txt(u"3050"), Txt(u"3050"), 2, 2, Trata::Padrao},
    {u"Caminho", Tipo::Texto, u"edDiretorio", Ler::Protegida, Txt(u"C:\\Pravix"), Txt(u"c:\\Pravix"), 3, 8,
     Trata::Padrao},
    {u"ServidorB", Tipo::Texto, u"edServidorB", Ler::Protegida, Txt(u""), Nada{}, 0, 3, Trata::Padrao},
    {u"ServidorC", Tipo::Texto, u"edServidorC", Ler::Protegida, Txt(u""), Nada{}, 0, 4, Trata::Padrao},
    {u"ServidorLETRA", Tipo::Texto, u"edServidorLetra", Ler::Protegida, Txt(u""), Nada{}, 0, 11, Trata::Padrao},
    {u"LOCAL_SERVERLETRA", Tipo::Inteiro, u"rgLocalizacaoLetra", Ler::Protegida, qint32{0}, Nada{}, 0, 12,
     Trata::Padrao},
    {u"CONJUNTO_DE_CARACTERESLETRA", Tipo::Texto, u"cbxCharacterSetLetra", Ler::Protegida, Txt(u""), Nada{}, 0, 13,
     Trata::TextoAparado},
    {u"UsaBancoOffLine", Tipo::Logico, u"cbUsarBancoOffline", Ler::Protegida, false, Nada{}, 0, 14, Trata::Padrao},
    {u"USA_VARIOS_BANCOS", Tipo::Logico, u"cbUsarVarBan", Ler::Protegida, false, Nada{}, 0, 15, Trata::VariosBancos},
    {u"desconto_venda", Tipo::Texto, u"desconto_venda", Ler::Protegida, Txt(u"0"), Nada{}, 0, 21, Trata::TextoNumero},
    {u"Gerente_Comissao", Tipo::Texto, u"Gerente_Comissao", Ler::Protegida, Txt(u"0"), Nada{}, 0, 26, Trata::Padrao},
    {u"Impressora_Confeitaria", Tipo::Texto, u"edImpressora_Confeitaria", Ler::Protegida, Txt(u""), Nada{}, 0, 85,
     Trata::Padrao},
    {u"Impressora_Salgado", Tipo::Texto, u"edImpressora_Salgado", Ler::Protegida, Txt(u""), Nada{}, 0, 86,
     Trata::Padrao},
    {u"Porta_ImpressoraLocal", Tipo::Texto, u"Porta_ImpressoraLocal", Ler::Protegida, Txt(u"LPT1"), Nada{}, 0, 27,
     Trata::Padrao},
    {u"Porta_ImpressoraEtiqueta", Tipo::Texto, u"Porta_ImpressoraEtiqueta", Ler::Protegida, Txt(u"LPT2"), Nada{}, 0, 28,
     Trata::Padrao},
    {u"Dia_Parcela", Tipo::Texto, u"Dia_Parcela", Ler::Protegida, Txt(u""), Nada{}, 0, 22, Trata::TextoNumero},
    {u"Venda_CliPadrao", Tipo::Texto, u"EdVencdaCliPadrao", Ler::Protegida, Txt(u""), Nada{}, 0, 23, Trata::Padrao},
    {u"TANSF_FORN_PADRAO", Tipo::Texto, u"EdTranfFornPadrao", Ler::Protegida, Txt(u""), Nada{}, 0, 24, Trata::Padrao},
    {u"TANSF_CLI_PADRAO", Tipo::Texto, u"EdTranfCliePadrao", Ler::Protegida, Txt(u""), Nada{}, 0, 25, Trata::Padrao},
    {u"LETRABANCO", Tipo::Texto, u"rgSelBanco", Ler::SeExistir, Nada{}, Nada{}, 0, 16, Trata::LetraBanco},
    {u"CaminhoA", Tipo::Texto, u"edDiretorioA", Ler::Protegida, Txt(u""), Nada{}, 0, 17, Trata::Padrao},
    {u"CaminhoB", Tipo::Texto, u"edDiretorioB", Ler::Protegida, Txt(u""), Nada{}, 0, 18, Trata::Padrao},
    {u"CaminhoC", Tipo::Texto, u"edDiretorioC", Ler::Protegida, Txt(u""), Nada{}, 0, 19, Trata::Padrao},
    {u"CaminhoD", Tipo::Texto, u"edDiretorioD", Ler::Protegida, Txt(u""), Nada{}, 0, 20, Trata::Padrao},
    {u"Segmento", Tipo::Inteiro, u"rgSegmento", Ler::Protegida, qint32{1}, qint32{2}, 4, 29, Trata::Padrao},
    {u"ICMS_7", Tipo::Texto, u"ICMS_7", Ler::Protegida, Txt(u""), Txt(u""), 35, 30, Trata::Padrao},
    {u"ICMS_12", Tipo::Texto, u"ICMS_12", Ler::Protegida, Txt(u""), Txt(u""), 36, 31, Trata::Padrao},
    {u"ICMS_17", Tipo::Texto, u"ICMS_17", Ler::Protegida, Txt(u""), Txt(u""), 37, 32, Trata::Padrao},
    {u"ICMS_25", Tipo::Texto, u"ICMS_25", Ler::Protegida, Txt(u""), Txt(u""), 38, 33, Trata::Padrao},
    {u"ISENTO", Tipo::Texto, u"ISENTO", Ler::Protegida, Txt(u""), Txt(u""), 39, 34, Trata::Padrao},
    {u"SUBS_TRIB", Tipo::Texto, u"SUBS_TRIB", Ler::Protegida, Txt(u""), Txt(u""), 40, 35, Trata::Padrao},
    {u"MSG_IF", Tipo::Texto, u"MSG_IF", Ler::Protegida, Txt(u""), Txt(u""), 41, 36, Trata::Padrao},
    {u"baixa_orcamento", Tipo::Logico, u"cbbaixa_orcamento", Ler::Protegida, false, Nada{}, 0, 41, Trata::Padrao},
    {u"CONF_PLACA_VENDA", Tipo::Logico, u"cbConf_Placa_Venda", Ler::Protegida, false, Nada{}, 0, 42, Trata::Padrao},
    {u"CONF_TRANSF", Tipo::Logico, u"cbConf_Transf", Ler::Protegida, false, Nada{}, 0, 43, Trata::Padrao},
    {u"LOJA", Tipo::Texto, u"cbxLoja", Ler::SemProtecao, Nada{}, Txt(u"01"), 44, 39, Trata::Loja},
    {u"COPIAS_TEF", Tipo::Inteiro, u"COPIAS_TEF", Ler::Protegida, qint32{1}, qint32{1}, 42, 37, Trata::InteiroTexto},
    {u"COPIAS_ORCAMENTO", Tipo::Inteiro, u"COPIAS_ORCAMENTO", Ler::Protegida, qint32{1}, qint32{1}, 43, 38,
     Trata::InteiroTexto},
    {u"CONSISTIR_ESTOQUE", Tipo::Logico, u"ckbxCE", Ler::Protegida, false, false, 45, 40, Trata::Padrao},
    {u"SENHA_LIBERACAO", Tipo::Texto, u"edSenhaLiberacao", Ler::Protegida, Txt(u""), Txt(u""), 46, 44, Trata::Padrao},
    {u"LOCAL_SERVER", Tipo::Inteiro, u"rgLocalizacao", Ler::Protegida, qint32{0}, qint32{1}, 47, 9, Trata::Padrao},
    {u"TIPO_COMISSAO", Tipo::Inteiro, u"rgTipoComissao", Ler::Protegida, qint32{0}, qint32{0}, 49, 45, Trata::Padrao},
    {u"GRADE_UNICA", Tipo::Logico, u"cbGrade", Ler::Protegida, true, false, 50, 46, Trata::Padrao},
    {u"GRADE_CONS_LOJAS", Tipo::Logico, u"cbGrade_ConsultaLoja", Ler::Protegida, false, Nada{}, 0, 47, Trata::Padrao},
    {u"ESTOQUE_TOTAL", Tipo::Logico, u"cbTotalLojas", Ler::Protegida, false, Nada{}, 0, 48, Trata::Padrao},
    {u"EXIBIR_EMBALAGEM", Tipo::Logico, u"cbExibirEmbalagem", Ler::Protegida, false, true, 52, 49, Trata::Padrao},
    {u"EXIBIR_ICMS", Tipo::Logico, u"cbExibirICMS", Ler::Protegida, false, true, 53, 50, Trata::Padrao},
    {u"MobileAvaliador_Ativar", Tipo::Logico, u"cbMobileAvaliador_Ativar", Ler::Protegida, false, Nada{}, 0, 51,
     Trata::Padrao},
    {u"MobileAvaliador_Local", Tipo::Inteiro, u"MobileAvaliador_Local", Ler::Protegida, qint32{0}, Nada{}, 0, 52,
     Trata::AvaliadorLocal},
    {u"VR_DUPLICATA", Tipo::Moeda, u"Vr_Duplicata", Ler::Protegida, Moeda{0}, Moeda{0}, 54, 53, Trata::Padrao},
    {u"HORA_ENCOMENDA", Tipo::Texto, u"edHora", Ler::Protegida, Txt(u"23:59"), Nada{}, 0, 54, Trata::Hora},
    {u"IMPRIME_ORCAMENTO", Tipo::Logico, u"cbOrcamento", Ler::Protegida, false, false, 55, 55, Trata::Padrao},
    {u"PROMOCAO_PDV", Tipo::Logico, u"cbPromocao", Ler::Protegida, false, true, 56, 56, Trata::Padrao},
    {u"ESC_PDV", Tipo::Logico, u"cbEscPDV", Ler::Protegida, false, true, 57, 57, Trata::Padrao},
    {u"CONFIRMA_DATA", Tipo::Logico, u"cbConfirmaData", Ler::Protegida, false, true, 58, 58, Trata::Padrao},
    {u"IF", Tipo::Inteiro, u"cbxIF", Ler::Protegida, qint32{0}, qint32{0}, 59, 59, Trata::Padrao},
    {u"COM", Tipo::Inteiro, u"cbxCOM", Ler::Protegida, qint32{0}, qint32{0}, 60, 60, Trata::Padrao},
    {u"CARGA_AUTOMATICA", Tipo::Logico, u"cbCargaAutomatica", Ler::Protegida, false, false, 61, 61, Trata::Padrao},
    {u"LIMPA_MOV", Tipo::Logico, u"cbLimpaMov", Ler::Protegida, false, false, 62, 62, Trata::Padrao},
    {u"APAGA_TUDO", Tipo::Logico, u"cbApagaTudo", Ler::Protegida, false, false, 63, 63, Trata::Padrao},
    {u"DT_VALIDADE", Tipo::Logico, u"cbValidade", Ler::Protegida, false, false, 64, 64, Trata::Padrao},
    {u"CONJUNTO_DE_CARACTERES", Tipo::Texto, u"cbxCharacterSet", Ler::Protegida, Txt(u"NONE"), Txt(u"NONE"), 65, 10,
     Trata::TextoAparado},
    {u"PROCESSA_MOVIMENTO", Tipo::Logico, u"cbProcessamento", Ler::Protegida, false, false, 66, 65, Trata::Padrao},
    {u"TIPO_TEF", Tipo::Inteiro, u"rgTipoTEF", Ler::Protegida, qint32{0}, qint32{0}, 67, 66, Trata::Padrao},
    {u"ACBrTipoTEF", Tipo::Logico, u"ACBrTipoTEF", Ler::Protegida, false, Nada{}, 0, 67, Trata::Padrao},
    {u"ACBrTefGP", Tipo::Inteiro, u"ACBrTefGP", Ler::Protegida, qint32{0}, Nada{}, 0, 68, Trata::Padrao},
    {u"ACBrTefQRCode", Tipo::Inteiro, u"ACBrTefQRCode", Ler::Protegida, qint32{0}, Nada{}, 0, 69, Trata::Padrao},
    {u"TIPO_PROMOCAO", Tipo::Logico, u"cbTipoPromocao", Ler::Protegida, false, false, 68, 70, Trata::Padrao},
    {u"PROMOCAOENTREDATAS", Tipo::Logico, u"cbEntreDatas", Ler::Protegida, false, true, 69, 84, Trata::Padrao},
    {u"CONFIRMA_PRECO", Tipo::Logico, u"cbConfirmaPreco", Ler::Protegida, false, false, 70, 71, Trata::Padrao},
    {u"CONFIRMA_PRECO_TROCA", Tipo::Logico, u"cbConfirmaPrecoTroca", Ler::Protegida, true, false, 71, 72,
     Trata::Padrao},
    {u"ALIQUOTA", Tipo::Inteiro, u"rgAliquota", Ler::Protegida, qint32{0}, qint32{0}, 72, 73, Trata::Padrao},
    {u"EXIBE_CONDPAGTO", Tipo::Logico, u"cbExibeCondPagto", Ler::Protegida, true, true, 73, 74, Trata::Padrao},
    {u"PERMITE_ORCAMENTO", Tipo::Logico, u"cbPermiteOrcamento", Ler::Protegida, false, false, 74, 75, Trata::Padrao},
    {u"UTILIZAR_ST", Tipo::Logico, u"cbSubTrib", Ler::Protegida, false, true, 75, 76, Trata::Padrao},
    {u"APARENCIA", Tipo::Logico, u"cbAparencia", Ler::Protegida, false, true, 77, 77, Trata::Padrao},
    {u"CREDIARIO", Tipo::Logico, u"cbCrediario", Ler::Protegida, false, false, 78, 78, Trata::Padrao},
    {u"POSSUI_GAVETA", Tipo::Logico, u"cbPossuiGaveta", Ler::Protegida, false, false, 79, 79, Trata::Padrao},
    {u"DESCRICAO", Tipo::Inteiro, u"rgDescricao", Ler::Protegida, qint32{0}, Nada{}, 0, 80, Trata::Padrao},
    {u"EAN13", Tipo::Logico, u"cbEAN13", Ler::Protegida, true, true, 80, 81, Trata::Padrao},
    {u"CONFEITARIA", Tipo::Logico, u"cbConfeitaria", Ler::Protegida, false, false, 81, 82, Trata::Padrao},
    {u"IMPRESSORA_RESTAURANTE", Tipo::Logico, u"cbImpressoraRestaurante", Ler::Protegida, false, false, 82, 83,
     Trata::Padrao},
    {u"POSSUI_BALANCA", Tipo::Logico, u"cbPossuiBalanca", Ler::Protegida, false, false, 83, 89, Trata::Padrao},
    {u"BalancaModelo", Tipo::Inteiro, u"BalancaModelo", Ler::Protegida, qint32{0}, qint32{0}, 84, 90, Trata::Padrao},
    {u"BalancaPorta", Tipo::Texto, u"BalancaPorta", Ler::Protegida, Txt(u"COM1"), Txt(u""), 85, 91, Trata::Padrao},
    {u"BalancaBaud", Tipo::Inteiro, u"BalancaBaud", Ler::Protegida, qint32{9600}, qint32{9600}, 86, 92,
     Trata::ListaPorTexto},
    {u"BalancaData", Tipo::Inteiro, u"BalancaData", Ler::Protegida, qint32{0}, qint32{8}, 87, 93, Trata::ListaPorTexto},
    {u"BalancaParity", Tipo::Inteiro, u"BalancaParity", Ler::Protegida, qint32{0}, qint32{0}, 88, 94, Trata::Padrao},
    {u"BalancaStop", Tipo::Inteiro, u"BalancaStop", Ler::Protegida, qint32{0}, qint32{0}, 89, 95, Trata::Padrao},
    {u"BalancaHandShake", Tipo::Inteiro, u"BalancaHandShake", Ler::Protegida, qint32{0}, qint32{0}, 90, 96,
     Trata::Padrao},
    {u"BalancaTimeOut", Tipo::Inteiro, u"BalancaTimeOut", Ler::Protegida, qint32{2000}, qint32{2000}, 91, 97,
     Trata::Trunca},
    {u"BalancaMonitorar", Tipo::Logico, u"BalancaMonitorar", Ler::Protegida, true, true, 92, 98, Trata::Padrao},
    {u"VidalinkDiretorio", Tipo::Texto, u"edDiretorioVidalink", Ler::Protegida, Txt(u""), Txt(u""), 93, 99,
     Trata::Padrao},
    {u"LJ_CODCLI", Tipo::Logico, u"cbCadClie_Lj", Ler::Protegida, false, Nada{}, 0, 100, Trata::Padrao},
    {u"CONTAPED", Tipo::Logico, u"cbContador", Ler::Protegida, false, false, 94, 101, Trata::Padrao},
    {u"NUMCONTAPED", Tipo::Inteiro, u"eContador", Ler::Protegida, qint32{0}, qint32{0}, 96, 102,
     Trata::ContadorPedidos},
    {u"TXENTREGA", Tipo::Texto, u"edTxEntrega", Ler::Protegida, Txt(u"0"), Txt(u""), 97, 105, Trata::Padrao},
    {u"QTD_FRACIONADA", Tipo::Logico, u"cbQtdFracionada", Ler::Protegida, false, false, 95, 87, Trata::Padrao},
    {u"TROCANODESCONTO", Tipo::Logico, u"cbTrocaNoDesconto", Ler::Protegida, false, Nada{}, 0, 88, Trata::Padrao},
    {u"NUMCONTAPED2", Tipo::Inteiro, u"eContador2", Ler::Protegida, qint32{0}, Nada{}, 0, 103, Trata::Arredonda},
    {u"NUMCONTAPED3", Tipo::Inteiro, u"eContador3", Ler::Protegida, qint32{0}, Nada{}, 0, 104, Trata::Arredonda},
    {u"Caixa_Num", Tipo::Inteiro, u"Caixa_Num", Ler::Protegida, qint32{0}, Nada{}, 0, 106, Trata::SpinMinimo},
    {u"NFCe", Tipo::Logico, u"NFCe", Ler::Protegida, false, false, 5, 107, Trata::Padrao},
    {u"NFePrint_Drive", Tipo::Inteiro, u"NFePrint_Drive", Ler::Protegida, qint32{0}, qint32{0}, 6, 108, Trata::Padrao},
    {u"NFePrint_DevicePorta", Tipo::Texto, u"NFePrint_DevicePorta", Ler::Protegida, Txt(u"COM1"), Txt(u"COM1"), 7, 109,
     Trata::PortaImpressora},
    {u"NFePrint_DeviceBaud", Tipo::Inteiro, u"NFePrint_DeviceVelocidade", Ler::Protegida, qint32{9600}, qint32{9600}, 8,
     110, Trata::Velocidade},
    {u"NFePrint_PaginaDeCodigo", Tipo::Inteiro, u"NFePrint_PaginaDeCodigo", Ler::Protegida, qint32{0}, Nada{}, 0, 111,
     Trata::Padrao},
    {u"NFCePrint_Windows", Tipo::Texto, u"NFCeImpressoraWindows", Ler::Protegida, Txt(u""), Txt(u""), 9, 112,
     Trata::ImpressoraCompacta},
    {u"NFCePrint_Windows_MargemSuperior", Tipo::Real, u"NFCeImpressoraWindows_MargemSuperior", Ler::Protegida, 0.8,
     Nada{}, 0, 113, Trata::AbsolutoReal},
    {u"NFCePrint_Windows_MargemInferior", Tipo::Real, u"NFCeImpressoraWindows_MargemInferior", Ler::Protegida, 0.8,
     Nada{}, 0, 114, Trata::AbsolutoReal},
    {u"NFCePrint_Windows_MargemEsquerda", Tipo::Real, u"NFCeImpressoraWindows_MargemEsquerda", Ler::Protegida, 0.5,
     Nada{}, 0, 115, Trata::AbsolutoReal},
    {u"NFCePrint_Windows_MargemDireita", Tipo::Real, u"NFCeImpressoraWindows_MargemDireita", Ler::Protegida, 4.0,
     Nada{}, 0, 116, Trata::AbsolutoReal},
    {u"NFeGeral_TpDanfe", Tipo::Inteiro, u"NFeGeral_TpDanfe", Ler::Protegida, qint32{0}, qint32{0}, 10, 117,
     Trata::Padrao},
    {u"NFeGeral_FormaEmis", Tipo::Inteiro, u"NFeGeral_FormaEmis", Ler::Protegida, qint32{0}, qint32{0}, 11, 118,
     Trata::Padrao},
    {u"NFeGeral_LogoMarca", Tipo::Texto, u"NFeGeral_LogoMarca", Ler::SemProtecao, Nada{}, Txt(u""), 12, 119,
     Trata::Padrao},
    {u"NFeGeral_Salvar", Tipo::Logico, u"NFeGeral_Salvar", Ler::Protegida, false, false, 13, 120, Trata::Padrao},
    {u"NFeGeral_PathSalvar", Tipo::Texto, u"NFeGeral_PathSalvar", Ler::Protegida, Txt(u""), Txt(u""), 14, 121,
     Trata::Padrao},
    {u"NFeWebServ_TpAmb", Tipo::Inteiro, u"NFeWebServ_TpAmb", Ler::Protegida, qint32{0}, qint32{1}, 15, 122,
     Trata::Padrao},
    {u"NFeWebServ_Visualizar", Tipo::Logico, u"NFeWebServ_Visualizar", Ler::Protegida, false, false, 16, 123,
     Trata::Padrao},
    {u"NFeWebServ_AjustarAut", Tipo::Logico, u"NFeWebServ_AjustarAut", Ler::Protegida, false, false, 17, 124,
     Trata::Padrao},
    {u"NFeWebServ_Aguardar", Tipo::Inteiro, u"NFeWebServ_Aguardar", Ler::Protegida, qint32{0}, qint32{0}, 18, 125,
     Trata::AbsolutoTrunca},
    {u"NFeWebServ_Tentativas", Tipo::Inteiro, u"NFeWebServ_Tentativas", Ler::Protegida, qint32{0}, qint32{0}, 19, 126,
     Trata::AbsolutoTrunca},
    {u"NFeWebServ_Intervalo", Tipo::Inteiro, u"NFeWebServ_Intervalo", Ler::Protegida, qint32{0}, qint32{0}, 20, 127,
     Trata::AbsolutoTrunca},
    {u"ProxyHost", Tipo::Texto, u"ProxyHost", Ler::SemProtecao, Nada{}, Txt(u""), 21, 128, Trata::Padrao},
    {u"ProxyPorta", Tipo::Texto, u"ProxyPorta", Ler::SemProtecao, Nada{}, Txt(u""), 22, 129, Trata::Padrao},
    {u"ProxyUser", Tipo::Texto, u"ProxyUser", Ler::SemProtecao, Nada{}, Txt(u""), 23, 130, Trata::Padrao},
    {u"ProxySenha", Tipo::Texto, u"ProxySenha", Ler::SemProtecao, Nada{}, Txt(u""), 24, 131, Trata::Padrao},
    {u"SAT", Tipo::Logico, u"SAT", Ler::Protegida, false, false, 25, 132, Trata::Padrao},
    {u"SAT_Modelo", Tipo::Inteiro, u"SAT_Modelo", Ler::Protegida, qint32{0}, qint32{0}, 26, 133, Trata::Padrao},
    {u"SAT_CodAtivacao", Tipo::Texto, u"SAT_CodAtivacao", Ler::SemProtecao, Nada{}, Txt(u""), 27, 134, Trata::Padrao},
    {u"SAT_NomeDLL", Tipo::Texto, u"SAT_NomeDLL", Ler::SemProtecao, Nada{}, Txt(u""), 28, 135, Trata::Padrao},
    {u"SAT_UTF8", Tipo::Logico, u"SAT_UTF8", Ler::Protegida, false, false, 29, 136, Trata::Padrao},
    {u"SAT_FormatXML", Tipo::Logico, u"SAT_FormatXML", Ler::Protegida, true, true, 30, 137, Trata::Padrao},
    {u"SAT_PagCod", Tipo::Inteiro, u"SAT_PagCod", Ler::Protegida, qint32{0}, qint32{0}, 31, 138, Trata::SpinMinimo},
    {u"SAT_Versao", Tipo::Texto, u"SAT_Versao", Ler::SemProtecao, Nada{}, Txt(u""), 32, 139, Trata::Padrao},
    {u"SAT_SwHAssinatura", Tipo::Texto, u"SAT_SwHAssinatura", Ler::SemProtecao, Nada{}, Txt(u""), 33, 140,
     Trata::Padrao},
    {u"POSSUI_IF", Tipo::Texto, u"POSSUI_IF", Ler::Protegida, Txt(u"N"), Txt(u""), 34, 141, Trata::SimNao},
    {u"ALTERA_VR_VENDA", Tipo::Logico, u"", Ler::Nenhuma, Nada{}, false, 48, 0, Trata::Padrao},
    {u"EXIBIR_ESTOQUE", Tipo::Logico, u"", Ler::Nenhuma, Nada{}, true, 51, 0, Trata::Padrao},
    {u"CONEXAO_VPN", Tipo::Logico, u"", Ler::Nenhuma, Nada{}, false, 76, 0, Trata::Padrao},
}};

// Takes a pointer to one of the two int order members, so one filter-and-sort serves both lists.
// Example for the second order column: Servidor 1, DbPorta 2, ServidorB 3, ServidorC 4, USER 5,
// CNH 6, SENH 7, Caminho 8. The list therefore starts with those rows in that order, even though
// USER comes first in the array.
std::vector<const Configuracao*> OrdenadasPor(int Configuracao::*ordem)
{
    // Holds pointers and not copies, so the callers see the very rows that TabelaConfiguracoes and
    // ConfiguracaoPorNome return.
    std::vector<const Configuracao*> linhas;
    // Only a positive order counts. A row with 0 or a negative number in this column is left out,
    // so the list can be shorter than the table.
    for (const Configuracao& c : g_tabela)
        if (c.*ordem > 0)
            linhas.push_back(&c);
    // std::sort is not stable, so two rows with the same order number would come out in no set
    // order. Each order number should appear once per column if the result must be fixed.
    std::sort(linhas.begin(), linhas.end(), [ordem](auto* a, auto* b) { return a->*ordem < b->*ordem; });
    // Returned by value. An empty vector comes back when no row has a positive order in this
    // column.
    return linhas;
}

}

// The whole table, all rows in declaration order, including those left out of both ordered lists
// by a 0 order.
std::span<const Configuracao> TabelaConfiguracoes()
{
    // The span views the static array directly. Its size is the array's 144, and it stays valid
    // for as long as the program runs.
    return g_tabela;
}

// Rows with a positive first-execution order, lowest number first. Example: Servidor 1, DbPorta 2,
// Caminho 3, Segmento 4, NFCe 5, and so on.
std::vector<const Configuracao*> ConfiguracoesPrimeiraExecucao()
{
    // Chooses the member that OrdenadasPor filters and sorts by. The body is shared with
    // ConfiguracoesGravacao.
    return OrdenadasPor(&Configuracao::ordemPrimeiraExecucao);
}

// Rows with a positive writing order, lowest number first. The three rows with an empty control
// name have 0 here, so they never appear in this list.
std::vector<const Configuracao*> ConfiguracoesGravacao()
{
    // Same path as ConfiguracoesPrimeiraExecucao, only with the writing-order member.
    return OrdenadasPor(&Configuracao::ordemGravacao);
}

// Finds a row by its setting name with an exact, case-sensitive comparison, so "User" does not
// find "USER". A prefix does not match either: "NUMCONTAPED" finds only its own row, not
// "NUMCONTAPED2".
const Configuracao* ConfiguracaoPorNome(QStringView nome)
{
    // A linear scan over the array in declaration order. If two rows shared a name, only the
    // earlier one could ever be found.
    for (const Configuracao& c : g_tabela)
        if (c.nome == nome)
            return &c;
    // An unknown name, or an empty one, gives nullptr, so callers must check the result before
    // using it.
    return nullptr;
}
