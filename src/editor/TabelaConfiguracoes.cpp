#include "TabelaConfiguracoes.h"

#include <algorithm>
#include <array>

namespace {

// clang-format off
constexpr std::array<Configuracao, 144> g_tabela{{
    {u"USER", TipoConfig::Texto, u"EdUser", Leitura::Protegida, QStringView(u"SYSDBA"), Nada{}, 0, 5, Tratamento::Padrao},
    {u"SENH", TipoConfig::Texto, u"EdSenha", Leitura::Protegida, QStringView(u""), Nada{}, 0, 7, Tratamento::Padrao},
    {u"CNH", TipoConfig::Texto, u"EdCNH", Leitura::Protegida, QStringView(u""), Nada{}, 0, 6, Tratamento::Senha},
    {u"Servidor", TipoConfig::Texto, u"edServidor", Leitura::Protegida, QStringView(u"localhost"), QStringView(u"SERVIDOR"), 1, 1, Tratamento::Padrao},
    {u"DbPorta", TipoConfig::Texto, u"edDbPorta", Leitura::Protegida, QStringView(u"3050"), QStringView(u"3050"), 2, 2, Tratamento::Padrao},
    {u"Caminho", TipoConfig::Texto, u"edDiretorio", Leitura::Protegida, QStringView(u"C:\\Pravix"), QStringView(u"c:\\Pravix"), 3, 8, Tratamento::Padrao},
    {u"ServidorB", TipoConfig::Texto, u"edServidorB", Leitura::Protegida, QStringView(u""), Nada{}, 0, 3, Tratamento::Padrao},
    {u"ServidorC", TipoConfig::Texto, u"edServidorC", Leitura::Protegida, QStringView(u""), Nada{}, 0, 4, Tratamento::Padrao},
    {u"ServidorLETRA", TipoConfig::Texto, u"edServidorLetra", Leitura::Protegida, QStringView(u""), Nada{}, 0, 11, Tratamento::Padrao},
    {u"LOCAL_SERVERLETRA", TipoConfig::Inteiro, u"rgLocalizacaoLetra", Leitura::Protegida, qint32{0}, Nada{}, 0, 12, Tratamento::Padrao},
    {u"CONJUNTO_DE_CARACTERESLETRA", TipoConfig::Texto, u"cbxCharacterSetLetra", Leitura::Protegida, QStringView(u""), Nada{}, 0, 13, Tratamento::TextoAparado},
    {u"UsaBancoOffLine", TipoConfig::Logico, u"cbUsarBancoOffline", Leitura::Protegida, false, Nada{}, 0, 14, Tratamento::Padrao},
    {u"USA_VARIOS_BANCOS", TipoConfig::Logico, u"cbUsarVarBan", Leitura::Protegida, false, Nada{}, 0, 15, Tratamento::VariosBancos},
    {u"desconto_venda", TipoConfig::Texto, u"desconto_venda", Leitura::Protegida, QStringView(u"0"), Nada{}, 0, 21, Tratamento::TextoNumero},
    {u"Gerente_Comissao", TipoConfig::Texto, u"Gerente_Comissao", Leitura::Protegida, QStringView(u"0"), Nada{}, 0, 26, Tratamento::Padrao},
    {u"Impressora_Confeitaria", TipoConfig::Texto, u"edImpressora_Confeitaria", Leitura::Protegida, QStringView(u""), Nada{}, 0, 85, Tratamento::Padrao},
    {u"Impressora_Salgado", TipoConfig::Texto, u"edImpressora_Salgado", Leitura::Protegida, QStringView(u""), Nada{}, 0, 86, Tratamento::Padrao},
    {u"Porta_ImpressoraLocal", TipoConfig::Texto, u"Porta_ImpressoraLocal", Leitura::Protegida, QStringView(u"LPT1"), Nada{}, 0, 27, Tratamento::Padrao},
    {u"Porta_ImpressoraEtiqueta", TipoConfig::Texto, u"Porta_ImpressoraEtiqueta", Leitura::Protegida, QStringView(u"LPT2"), Nada{}, 0, 28, Tratamento::Padrao},
    {u"Dia_Parcela", TipoConfig::Texto, u"Dia_Parcela", Leitura::Protegida, QStringView(u""), Nada{}, 0, 22, Tratamento::TextoNumero},
    {u"Venda_CliPadrao", TipoConfig::Texto, u"EdVencdaCliPadrao", Leitura::Protegida, QStringView(u""), Nada{}, 0, 23, Tratamento::Padrao},
    {u"TANSF_FORN_PADRAO", TipoConfig::Texto, u"EdTranfFornPadrao", Leitura::Protegida, QStringView(u""), Nada{}, 0, 24, Tratamento::Padrao},
    {u"TANSF_CLI_PADRAO", TipoConfig::Texto, u"EdTranfCliePadrao", Leitura::Protegida, QStringView(u""), Nada{}, 0, 25, Tratamento::Padrao},
    {u"LETRABANCO", TipoConfig::Texto, u"rgSelBanco", Leitura::SeExistir, Nada{}, Nada{}, 0, 16, Tratamento::LetraBanco},
    {u"CaminhoA", TipoConfig::Texto, u"edDiretorioA", Leitura::Protegida, QStringView(u""), Nada{}, 0, 17, Tratamento::Padrao},
    {u"CaminhoB", TipoConfig::Texto, u"edDiretorioB", Leitura::Protegida, QStringView(u""), Nada{}, 0, 18, Tratamento::Padrao},
    {u"CaminhoC", TipoConfig::Texto, u"edDiretorioC", Leitura::Protegida, QStringView(u""), Nada{}, 0, 19, Tratamento::Padrao},
    {u"CaminhoD", TipoConfig::Texto, u"edDiretorioD", Leitura::Protegida, QStringView(u""), Nada{}, 0, 20, Tratamento::Padrao},
    {u"Segmento", TipoConfig::Inteiro, u"rgSegmento", Leitura::Protegida, qint32{1}, qint32{2}, 4, 29, Tratamento::Padrao},
    {u"ICMS_7", TipoConfig::Texto, u"ICMS_7", Leitura::Protegida, QStringView(u""), QStringView(u""), 35, 30, Tratamento::Padrao},
    {u"ICMS_12", TipoConfig::Texto, u"ICMS_12", Leitura::Protegida, QStringView(u""), QStringView(u""), 36, 31, Tratamento::Padrao},
    {u"ICMS_17", TipoConfig::Texto, u"ICMS_17", Leitura::Protegida, QStringView(u""), QStringView(u""), 37, 32, Tratamento::Padrao},
    {u"ICMS_25", TipoConfig::Texto, u"ICMS_25", Leitura::Protegida, QStringView(u""), QStringView(u""), 38, 33, Tratamento::Padrao},
    {u"ISENTO", TipoConfig::Texto, u"ISENTO", Leitura::Protegida, QStringView(u""), QStringView(u""), 39, 34, Tratamento::Padrao},
    {u"SUBS_TRIB", TipoConfig::Texto, u"SUBS_TRIB", Leitura::Protegida, QStringView(u""), QStringView(u""), 40, 35, Tratamento::Padrao},
    {u"MSG_IF", TipoConfig::Texto, u"MSG_IF", Leitura::Protegida, QStringView(u""), QStringView(u""), 41, 36, Tratamento::Padrao},
    {u"baixa_orcamento", TipoConfig::Logico, u"cbbaixa_orcamento", Leitura::Protegida, false, Nada{}, 0, 41, Tratamento::Padrao},
    {u"CONF_PLACA_VENDA", TipoConfig::Logico, u"cbConf_Placa_Venda", Leitura::Protegida, false, Nada{}, 0, 42, Tratamento::Padrao},
    {u"CONF_TRANSF", TipoConfig::Logico, u"cbConf_Transf", Leitura::Protegida, false, Nada{}, 0, 43, Tratamento::Padrao},
    {u"LOJA", TipoConfig::Texto, u"cbxLoja", Leitura::SemProtecao, Nada{}, QStringView(u"01"), 44, 39, Tratamento::Loja},
    {u"COPIAS_TEF", TipoConfig::Inteiro, u"COPIAS_TEF", Leitura::Protegida, qint32{1}, qint32{1}, 42, 37, Tratamento::InteiroTexto},
    {u"COPIAS_ORCAMENTO", TipoConfig::Inteiro, u"COPIAS_ORCAMENTO", Leitura::Protegida, qint32{1}, qint32{1}, 43, 38, Tratamento::InteiroTexto},
    {u"CONSISTIR_ESTOQUE", TipoConfig::Logico, u"ckbxCE", Leitura::Protegida, false, false, 45, 40, Tratamento::Padrao},
    {u"SENHA_LIBERACAO", TipoConfig::Texto, u"edSenhaLiberacao", Leitura::Protegida, QStringView(u""), QStringView(u""), 46, 44, Tratamento::Padrao},
    {u"LOCAL_SERVER", TipoConfig::Inteiro, u"rgLocalizacao", Leitura::Protegida, qint32{0}, qint32{1}, 47, 9, Tratamento::Padrao},
    {u"TIPO_COMISSAO", TipoConfig::Inteiro, u"rgTipoComissao", Leitura::Protegida, qint32{0}, qint32{0}, 49, 45, Tratamento::Padrao},
    {u"GRADE_UNICA", TipoConfig::Logico, u"cbGrade", Leitura::Protegida, true, false, 50, 46, Tratamento::Padrao},
    {u"GRADE_CONS_LOJAS", TipoConfig::Logico, u"cbGrade_ConsultaLoja", Leitura::Protegida, false, Nada{}, 0, 47, Tratamento::Padrao},
    {u"ESTOQUE_TOTAL", TipoConfig::Logico, u"cbTotalLojas", Leitura::Protegida, false, Nada{}, 0, 48, Tratamento::Padrao},
    {u"EXIBIR_EMBALAGEM", TipoConfig::Logico, u"cbExibirEmbalagem", Leitura::Protegida, false, true, 52, 49, Tratamento::Padrao},
    {u"EXIBIR_ICMS", TipoConfig::Logico, u"cbExibirICMS", Leitura::Protegida, false, true, 53, 50, Tratamento::Padrao},
    {u"MobileAvaliador_Ativar", TipoConfig::Logico, u"cbMobileAvaliador_Ativar", Leitura::Protegida, false, Nada{}, 0, 51, Tratamento::Padrao},
    {u"MobileAvaliador_Local", TipoConfig::Inteiro, u"MobileAvaliador_Local", Leitura::Protegida, qint32{0}, Nada{}, 0, 52, Tratamento::AvaliadorLocal},
    {u"VR_DUPLICATA", TipoConfig::Moeda, u"Vr_Duplicata", Leitura::Protegida, Moeda{0}, Moeda{0}, 54, 53, Tratamento::Padrao},
    {u"HORA_ENCOMENDA", TipoConfig::Texto, u"edHora", Leitura::Protegida, QStringView(u"23:59"), Nada{}, 0, 54, Tratamento::Hora},
    {u"IMPRIME_ORCAMENTO", TipoConfig::Logico, u"cbOrcamento", Leitura::Protegida, false, false, 55, 55, Tratamento::Padrao},
    {u"PROMOCAO_PDV", TipoConfig::Logico, u"cbPromocao", Leitura::Protegida, false, true, 56, 56, Tratamento::Padrao},
    {u"ESC_PDV", TipoConfig::Logico, u"cbEscPDV", Leitura::Protegida, false, true, 57, 57, Tratamento::Padrao},
    {u"CONFIRMA_DATA", TipoConfig::Logico, u"cbConfirmaData", Leitura::Protegida, false, true, 58, 58, Tratamento::Padrao},
    {u"IF", TipoConfig::Inteiro, u"cbxIF", Leitura::Protegida, qint32{0}, qint32{0}, 59, 59, Tratamento::Padrao},
    {u"COM", TipoConfig::Inteiro, u"cbxCOM", Leitura::Protegida, qint32{0}, qint32{0}, 60, 60, Tratamento::Padrao},
    {u"CARGA_AUTOMATICA", TipoConfig::Logico, u"cbCargaAutomatica", Leitura::Protegida, false, false, 61, 61, Tratamento::Padrao},
    {u"LIMPA_MOV", TipoConfig::Logico, u"cbLimpaMov", Leitura::Protegida, false, false, 62, 62, Tratamento::Padrao},
    {u"APAGA_TUDO", TipoConfig::Logico, u"cbApagaTudo", Leitura::Protegida, false, false, 63, 63, Tratamento::Padrao},
    {u"DT_VALIDADE", TipoConfig::Logico, u"cbValidade", Leitura::Protegida, false, false, 64, 64, Tratamento::Padrao},
    {u"CONJUNTO_DE_CARACTERES", TipoConfig::Texto, u"cbxCharacterSet", Leitura::Protegida, QStringView(u"NONE"), QStringView(u"NONE"), 65, 10, Tratamento::TextoAparado},
    {u"PROCESSA_MOVIMENTO", TipoConfig::Logico, u"cbProcessamento", Leitura::Protegida, false, false, 66, 65, Tratamento::Padrao},
    {u"TIPO_TEF", TipoConfig::Inteiro, u"rgTipoTEF", Leitura::Protegida, qint32{0}, qint32{0}, 67, 66, Tratamento::Padrao},
    {u"ACBrTipoTEF", TipoConfig::Logico, u"ACBrTipoTEF", Leitura::Protegida, false, Nada{}, 0, 67, Tratamento::Padrao},
    {u"ACBrTefGP", TipoConfig::Inteiro, u"ACBrTefGP", Leitura::Protegida, qint32{0}, Nada{}, 0, 68, Tratamento::Padrao},
    {u"ACBrTefQRCode", TipoConfig::Inteiro, u"ACBrTefQRCode", Leitura::Protegida, qint32{0}, Nada{}, 0, 69, Tratamento::Padrao},
    {u"TIPO_PROMOCAO", TipoConfig::Logico, u"cbTipoPromocao", Leitura::Protegida, false, false, 68, 70, Tratamento::Padrao},
    {u"PROMOCAOENTREDATAS", TipoConfig::Logico, u"cbEntreDatas", Leitura::Protegida, false, true, 69, 84, Tratamento::Padrao},
    {u"CONFIRMA_PRECO", TipoConfig::Logico, u"cbConfirmaPreco", Leitura::Protegida, false, false, 70, 71, Tratamento::Padrao},
    {u"CONFIRMA_PRECO_TROCA", TipoConfig::Logico, u"cbConfirmaPrecoTroca", Leitura::Protegida, true, false, 71, 72, Tratamento::Padrao},
    {u"ALIQUOTA", TipoConfig::Inteiro, u"rgAliquota", Leitura::Protegida, qint32{0}, qint32{0}, 72, 73, Tratamento::Padrao},
    {u"EXIBE_CONDPAGTO", TipoConfig::Logico, u"cbExibeCondPagto", Leitura::Protegida, true, true, 73, 74, Tratamento::Padrao},
    {u"PERMITE_ORCAMENTO", TipoConfig::Logico, u"cbPermiteOrcamento", Leitura::Protegida, false, false, 74, 75, Tratamento::Padrao},
    {u"UTILIZAR_ST", TipoConfig::Logico, u"cbSubTrib", Leitura::Protegida, false, true, 75, 76, Tratamento::Padrao},
    {u"APARENCIA", TipoConfig::Logico, u"cbAparencia", Leitura::Protegida, false, true, 77, 77, Tratamento::Padrao},
    {u"CREDIARIO", TipoConfig::Logico, u"cbCrediario", Leitura::Protegida, false, false, 78, 78, Tratamento::Padrao},
    {u"POSSUI_GAVETA", TipoConfig::Logico, u"cbPossuiGaveta", Leitura::Protegida, false, false, 79, 79, Tratamento::Padrao},
    {u"DESCRICAO", TipoConfig::Inteiro, u"rgDescricao", Leitura::Protegida, qint32{0}, Nada{}, 0, 80, Tratamento::Padrao},
    {u"EAN13", TipoConfig::Logico, u"cbEAN13", Leitura::Protegida, true, true, 80, 81, Tratamento::Padrao},
    {u"CONFEITARIA", TipoConfig::Logico, u"cbConfeitaria", Leitura::Protegida, false, false, 81, 82, Tratamento::Padrao},
    {u"IMPRESSORA_RESTAURANTE", TipoConfig::Logico, u"cbImpressoraRestaurante", Leitura::Protegida, false, false, 82, 83, Tratamento::Padrao},
    {u"POSSUI_BALANCA", TipoConfig::Logico, u"cbPossuiBalanca", Leitura::Protegida, false, false, 83, 89, Tratamento::Padrao},
    {u"BalancaModelo", TipoConfig::Inteiro, u"BalancaModelo", Leitura::Protegida, qint32{0}, qint32{0}, 84, 90, Tratamento::Padrao},
    {u"BalancaPorta", TipoConfig::Texto, u"BalancaPorta", Leitura::Protegida, QStringView(u"COM1"), QStringView(u""), 85, 91, Tratamento::Padrao},
    {u"BalancaBaud", TipoConfig::Inteiro, u"BalancaBaud", Leitura::Protegida, qint32{9600}, qint32{9600}, 86, 92, Tratamento::ListaPorTexto},
    {u"BalancaData", TipoConfig::Inteiro, u"BalancaData", Leitura::Protegida, qint32{0}, qint32{8}, 87, 93, Tratamento::ListaPorTexto},
    {u"BalancaParity", TipoConfig::Inteiro, u"BalancaParity", Leitura::Protegida, qint32{0}, qint32{0}, 88, 94, Tratamento::Padrao},
    {u"BalancaStop", TipoConfig::Inteiro, u"BalancaStop", Leitura::Protegida, qint32{0}, qint32{0}, 89, 95, Tratamento::Padrao},
    {u"BalancaHandShake", TipoConfig::Inteiro, u"BalancaHandShake", Leitura::Protegida, qint32{0}, qint32{0}, 90, 96, Tratamento::Padrao},
    {u"BalancaTimeOut", TipoConfig::Inteiro, u"BalancaTimeOut", Leitura::Protegida, qint32{2000}, qint32{2000}, 91, 97, Tratamento::Trunca},
    {u"BalancaMonitorar", TipoConfig::Logico, u"BalancaMonitorar", Leitura::Protegida, true, true, 92, 98, Tratamento::Padrao},
    {u"VidalinkDiretorio", TipoConfig::Texto, u"edDiretorioVidalink", Leitura::Protegida, QStringView(u""), QStringView(u""), 93, 99, Tratamento::Padrao},
    {u"LJ_CODCLI", TipoConfig::Logico, u"cbCadClie_Lj", Leitura::Protegida, false, Nada{}, 0, 100, Tratamento::Padrao},
    {u"CONTAPED", TipoConfig::Logico, u"cbContador", Leitura::Protegida, false, false, 94, 101, Tratamento::Padrao},
    {u"NUMCONTAPED", TipoConfig::Inteiro, u"eContador", Leitura::Protegida, qint32{0}, qint32{0}, 96, 102, Tratamento::ContadorPedidos},
    {u"TXENTREGA", TipoConfig::Texto, u"edTxEntrega", Leitura::Protegida, QStringView(u"0"), QStringView(u""), 97, 105, Tratamento::Padrao},
    {u"QTD_FRACIONADA", TipoConfig::Logico, u"cbQtdFracionada", Leitura::Protegida, false, false, 95, 87, Tratamento::Padrao},
    {u"TROCANODESCONTO", TipoConfig::Logico, u"cbTrocaNoDesconto", Leitura::Protegida, false, Nada{}, 0, 88, Tratamento::Padrao},
    {u"NUMCONTAPED2", TipoConfig::Inteiro, u"eContador2", Leitura::Protegida, qint32{0}, Nada{}, 0, 103, Tratamento::Arredonda},
    {u"NUMCONTAPED3", TipoConfig::Inteiro, u"eContador3", Leitura::Protegida, qint32{0}, Nada{}, 0, 104, Tratamento::Arredonda},
    {u"Caixa_Num", TipoConfig::Inteiro, u"Caixa_Num", Leitura::Protegida, qint32{0}, Nada{}, 0, 106, Tratamento::SpinMinimo},
    {u"NFCe", TipoConfig::Logico, u"NFCe", Leitura::Protegida, false, false, 5, 107, Tratamento::Padrao},
    {u"NFePrint_Drive", TipoConfig::Inteiro, u"NFePrint_Drive", Leitura::Protegida, qint32{0}, qint32{0}, 6, 108, Tratamento::Padrao},
    {u"NFePrint_DevicePorta", TipoConfig::Texto, u"NFePrint_DevicePorta", Leitura::Protegida, QStringView(u"COM1"), QStringView(u"COM1"), 7, 109, Tratamento::PortaImpressora},
    {u"NFePrint_DeviceBaud", TipoConfig::Inteiro, u"NFePrint_DeviceVelocidade", Leitura::Protegida, qint32{9600}, qint32{9600}, 8, 110, Tratamento::Velocidade},
    {u"NFePrint_PaginaDeCodigo", TipoConfig::Inteiro, u"NFePrint_PaginaDeCodigo", Leitura::Protegida, qint32{0}, Nada{}, 0, 111, Tratamento::Padrao},
    {u"NFCePrint_Windows", TipoConfig::Texto, u"NFCeImpressoraWindows", Leitura::Protegida, QStringView(u""), QStringView(u""), 9, 112, Tratamento::ImpressoraCompacta},
    {u"NFCePrint_Windows_MargemSuperior", TipoConfig::Real, u"NFCeImpressoraWindows_MargemSuperior", Leitura::Protegida, 0.8, Nada{}, 0, 113, Tratamento::AbsolutoReal},
    {u"NFCePrint_Windows_MargemInferior", TipoConfig::Real, u"NFCeImpressoraWindows_MargemInferior", Leitura::Protegida, 0.8, Nada{}, 0, 114, Tratamento::AbsolutoReal},
    {u"NFCePrint_Windows_MargemEsquerda", TipoConfig::Real, u"NFCeImpressoraWindows_MargemEsquerda", Leitura::Protegida, 0.5, Nada{}, 0, 115, Tratamento::AbsolutoReal},
    {u"NFCePrint_Windows_MargemDireita", TipoConfig::Real, u"NFCeImpressoraWindows_MargemDireita", Leitura::Protegida, 4.0, Nada{}, 0, 116, Tratamento::AbsolutoReal},
    {u"NFeGeral_TpDanfe", TipoConfig::Inteiro, u"NFeGeral_TpDanfe", Leitura::Protegida, qint32{0}, qint32{0}, 10, 117, Tratamento::Padrao},
    {u"NFeGeral_FormaEmis", TipoConfig::Inteiro, u"NFeGeral_FormaEmis", Leitura::Protegida, qint32{0}, qint32{0}, 11, 118, Tratamento::Padrao},
    {u"NFeGeral_LogoMarca", TipoConfig::Texto, u"NFeGeral_LogoMarca", Leitura::SemProtecao, Nada{}, QStringView(u""), 12, 119, Tratamento::Padrao},
    {u"NFeGeral_Salvar", TipoConfig::Logico, u"NFeGeral_Salvar", Leitura::Protegida, false, false, 13, 120, Tratamento::Padrao},
    {u"NFeGeral_PathSalvar", TipoConfig::Texto, u"NFeGeral_PathSalvar", Leitura::Protegida, QStringView(u""), QStringView(u""), 14, 121, Tratamento::Padrao},
    {u"NFeWebServ_TpAmb", TipoConfig::Inteiro, u"NFeWebServ_TpAmb", Leitura::Protegida, qint32{0}, qint32{1}, 15, 122, Tratamento::Padrao},
    {u"NFeWebServ_Visualizar", TipoConfig::Logico, u"NFeWebServ_Visualizar", Leitura::Protegida, false, false, 16, 123, Tratamento::Padrao},
    {u"NFeWebServ_AjustarAut", TipoConfig::Logico, u"NFeWebServ_AjustarAut", Leitura::Protegida, false, false, 17, 124, Tratamento::Padrao},
    {u"NFeWebServ_Aguardar", TipoConfig::Inteiro, u"NFeWebServ_Aguardar", Leitura::Protegida, qint32{0}, qint32{0}, 18, 125, Tratamento::AbsolutoTrunca},
    {u"NFeWebServ_Tentativas", TipoConfig::Inteiro, u"NFeWebServ_Tentativas", Leitura::Protegida, qint32{0}, qint32{0}, 19, 126, Tratamento::AbsolutoTrunca},
    {u"NFeWebServ_Intervalo", TipoConfig::Inteiro, u"NFeWebServ_Intervalo", Leitura::Protegida, qint32{0}, qint32{0}, 20, 127, Tratamento::AbsolutoTrunca},
    {u"ProxyHost", TipoConfig::Texto, u"ProxyHost", Leitura::SemProtecao, Nada{}, QStringView(u""), 21, 128, Tratamento::Padrao},
    {u"ProxyPorta", TipoConfig::Texto, u"ProxyPorta", Leitura::SemProtecao, Nada{}, QStringView(u""), 22, 129, Tratamento::Padrao},
    {u"ProxyUser", TipoConfig::Texto, u"ProxyUser", Leitura::SemProtecao, Nada{}, QStringView(u""), 23, 130, Tratamento::Padrao},
    {u"ProxySenha", TipoConfig::Texto, u"ProxySenha", Leitura::SemProtecao, Nada{}, QStringView(u""), 24, 131, Tratamento::Padrao},
    {u"SAT", TipoConfig::Logico, u"SAT", Leitura::Protegida, false, false, 25, 132, Tratamento::Padrao},
    {u"SAT_Modelo", TipoConfig::Inteiro, u"SAT_Modelo", Leitura::Protegida, qint32{0}, qint32{0}, 26, 133, Tratamento::Padrao},
    {u"SAT_CodAtivacao", TipoConfig::Texto, u"SAT_CodAtivacao", Leitura::SemProtecao, Nada{}, QStringView(u""), 27, 134, Tratamento::Padrao},
    {u"SAT_NomeDLL", TipoConfig::Texto, u"SAT_NomeDLL", Leitura::SemProtecao, Nada{}, QStringView(u""), 28, 135, Tratamento::Padrao},
    {u"SAT_UTF8", TipoConfig::Logico, u"SAT_UTF8", Leitura::Protegida, false, false, 29, 136, Tratamento::Padrao},
    {u"SAT_FormatXML", TipoConfig::Logico, u"SAT_FormatXML", Leitura::Protegida, true, true, 30, 137, Tratamento::Padrao},
    {u"SAT_PagCod", TipoConfig::Inteiro, u"SAT_PagCod", Leitura::Protegida, qint32{0}, qint32{0}, 31, 138, Tratamento::SpinMinimo},
    {u"SAT_Versao", TipoConfig::Texto, u"SAT_Versao", Leitura::SemProtecao, Nada{}, QStringView(u""), 32, 139, Tratamento::Padrao},
    {u"SAT_SwHAssinatura", TipoConfig::Texto, u"SAT_SwHAssinatura", Leitura::SemProtecao, Nada{}, QStringView(u""), 33, 140, Tratamento::Padrao},
    {u"POSSUI_IF", TipoConfig::Texto, u"POSSUI_IF", Leitura::Protegida, QStringView(u"N"), QStringView(u""), 34, 141, Tratamento::SimNao},
    {u"ALTERA_VR_VENDA", TipoConfig::Logico, u"", Leitura::Nenhuma, Nada{}, false, 48, 0, Tratamento::Padrao},
    {u"EXIBIR_ESTOQUE", TipoConfig::Logico, u"", Leitura::Nenhuma, Nada{}, true, 51, 0, Tratamento::Padrao},
    {u"CONEXAO_VPN", TipoConfig::Logico, u"", Leitura::Nenhuma, Nada{}, false, 76, 0, Tratamento::Padrao},
}};
// clang-format on

std::vector<const Configuracao*> OrdenadasPor(int Configuracao::*ordem)
{
    std::vector<const Configuracao*> linhas;
    for (const Configuracao& c : g_tabela)
        if (c.*ordem > 0)
            linhas.push_back(&c);
    std::sort(linhas.begin(), linhas.end(), [ordem](auto* a, auto* b) { return a->*ordem < b->*ordem; });
    return linhas;
}

}

std::span<const Configuracao> TabelaConfiguracoes()
{
    return g_tabela;
}

std::vector<const Configuracao*> ConfiguracoesPrimeiraExecucao()
{
    return OrdenadasPor(&Configuracao::ordemPrimeiraExecucao);
}

std::vector<const Configuracao*> ConfiguracoesGravacao()
{
    return OrdenadasPor(&Configuracao::ordemGravacao);
}

const Configuracao* ConfiguracaoPorNome(QStringView nome)
{
    for (const Configuracao& c : g_tabela)
        if (c.nome == nome)
            return &c;
    return nullptr;
}
