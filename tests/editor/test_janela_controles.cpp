// The design of the two forms: every control of the settings table on its
// page, of its kind, with its caption or label, its item list and the value
// the window shows before any settings are loaded; the containers, buttons
// and labels that the rules and handlers name; the frame and the password
// dialog.
#include "Imagens.h"
#include "formularios/TDirectoryEdit.h"
#include "formularios/TEditLimitado.h"
#include "formularios/TMenuButton.h"
#include "formularios/TNumericEdit.h"
#include "formularios/TRadioGroup.h"
#include "formularios/TShape.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

// Kinds of control in the settings table. ClasseDe maps each kind to the Qt class the test
// expects, and the kind also picks which value checks the parameterised test runs. Edit and Hora
// share QLineEdit, and Combo and Lista share QComboBox: Combo means an editable box, Lista a fixed
// one.
enum class Tipo { Edit, Memo, Combo, Lista, Pasta, Hora, Marca, Radio, Numero, Spin };

// A plain enum, so its values convert to int for Controle::pagina. They run 0 to 4 in the order
// PaginaDe counts the pages of Notebook1: BancoDeDados is page 0 and Vendas is page 4.
enum Pagina { BancoDeDados, SegmentoComercial, NfceSatEcf, Geral, Vendas };

// One control of the settings table as the window shows it before any
// settings are loaded.
struct Controle {
    // Object name searched for with findChild. It also becomes the gtest parameter name, so it
    // must be unique in the table and contain only letters, digits and underscores.
    const char* nome;
    // Picks the expected class (see ClasseDe) and the branch of value checks the test runs.
    Tipo tipo;
    // Expected Notebook1 page index, compared with PaginaDe. The label found for the control is
    // held to the same page.
    int pagina;
    // Caption of a check box or radio group, or text of the label beside the
    // control; nullptr when the control has no label of its own.
    const char* legenda = nullptr;
    // Name of that label, where the rules name it.
    const char* nomeRotulo = nullptr;
    // The control it sits beside when it has no label of its own.
    const char* vizinho = nullptr;
    // Text expected in an Edit, Memo or Pasta, or the current text of a Combo. The default ""
    // means the control starts empty.
    const char* texto = "";
    // Tick (0 or 1), chosen option or entry (-1 for none), or spin value.
    int indice = 0;
    // Value expected in a TNumericEdit, compared as a double. For example, BalancaTimeOut expects
    // 5000.
    double numero = 0;
    // Decimal places expected of a TNumericEdit. The default 0 means a whole-number field.
    int casas = 0;
    // Spin range, checked only for Spin rows. For example, Caixa_Num must accept 1 to 999 and
    // start at 1, the value taken from indice.
    int minimo = 0;
    int maximo = 0;
    // Entries separated by "|"; nullptr when the code fills the list at start.
    const char* itens = nullptr;
    // Expected value of the edit's dynamic property "maiusculas". A missing property reads as
    // false, which matches the default.
    bool maiusculas = false;
    // True when the edit must use QLineEdit::Password echo mode.
    bool mascarado = false;
    // True when the control, and its label when it has one, must be hidden at start.
    bool oculto = false;
    // Expected value of the edit's dynamic property "somenteDigitos".
    bool digitos = false;
    // Non-zero means the edit must be a TEditLimitado whose limiteDigitado() equals this count.
    // Zero means a plain class from ClasseDe.
    int maxCaracteres = 0;
};

// Expected current text of the two character-set combos, trailing spaces included, because
// currentText is compared exactly.
constexpr const char* NoneDesenho = "NONE                  ";
// Sixty entries, "01" to "60". Itens splits them on "|" to give the items expected in cbxLoja.
constexpr const char* Lojas = "01|02|03|04|05|06|07|08|09|10|11|12|13|14|15|16|17|18|19|20|21|22|23|24|25|26|27|28|29|"
                              "30|31|32|33|34|35|36|37|38|39|40|41|42|43|44|45|46|47|48|49|50|51|52|53|54|55|56|57|58|"
                              "59|60";

// One row per settings control, each run as its own parameterised test. Fields left out keep their
// defaults, so a row names only what differs: a Marca row without indice expects an unticked box.
// Designated initialisers must follow the order in which Controle declares its fields.
const Controle Controles[] = {
    {.nome = "EdUser", .tipo = Tipo::Edit, .pagina = BancoDeDados, .legenda = "Usuário", .maiusculas = true},
    {.nome = "EdSenha",
     .tipo = Tipo::Edit,
     .pagina = BancoDeDados,
     .legenda = "Senha_Antiga",
     .mascarado = true,
     .oculto = true},
    {.nome = "EdCNH", .tipo = Tipo::Edit, .pagina = BancoDeDados, .legenda = "Senha", .mascarado = true},
    {.nome = "EdCNHCnf",
     .tipo = Tipo::Edit,
     .pagina = BancoDeDados,
     .legenda = "Confirmação da senha",
     .mascarado = true},
    {.nome = "edServidor",
     .tipo = Tipo::Edit,
     .pagina = BancoDeDados,
     .legenda = "Servidor:",
     .nomeRotulo = "lbServidor"},
    {.nome = "edDbPorta", .tipo = Tipo::Edit, .pagina = BancoDeDados, .legenda = "Porta:", .maiusculas = true},
    {.nome = "edDiretorio", .tipo = Tipo::Pasta, .pagina = BancoDeDados, .legenda = "Endereço:"},
    {.nome = "edServidorB", .tipo = Tipo::Edit, .pagina = BancoDeDados, .legenda = "Servidor(B)", .maiusculas = true},
    {.nome = "edServidorC", .tipo = Tipo::Edit, .pagina = BancoDeDados, .legenda = "Servidor(C)", .maiusculas = true},
    {.nome = "edServidorLetra",
     .tipo = Tipo::Edit,
     .pagina = BancoDeDados,
     .legenda = "Servidor:",
     .nomeRotulo = "lbServidorLetra",
     .maiusculas = true},
    {.nome = "rgLocalizacaoLetra",
     .tipo = Tipo::Radio,
     .pagina = BancoDeDados,
     .legenda = " Localização ",
     .indice = 1,
     .itens = "Local|Remoto"},
    {.nome = "cbxCharacterSetLetra",
     .tipo = Tipo::Combo,
     .pagina = BancoDeDados,
     .legenda = "Conjunto de caracteres:",
     .texto = NoneDesenho},
    {.nome = "cbUsarBancoOffline", .tipo = Tipo::Marca, .pagina = BancoDeDados, .legenda = "Usar banco em off-line"},
    {.nome = "cbUsarVarBan", .tipo = Tipo::Marca, .pagina = BancoDeDados, .legenda = "Usar vários bancos"},
    {.nome = "desconto_venda", .tipo = Tipo::Numero, .pagina = Vendas, .legenda = "Desconto %", .casas = 2},
    {.nome = "Gerente_Comissao",
     .tipo = Tipo::Edit,
     .pagina = Geral,
     .legenda = "Código do gerente",
     .maxCaracteres = 4},
    {.nome = "edImpressora_Confeitaria",
     .tipo = Tipo::Edit,
     .pagina = Vendas,
     .legenda = "Confeitaria/Padaria",
     .maiusculas = true},
    {.nome = "edImpressora_Salgado", .tipo = Tipo::Edit, .pagina = Vendas, .legenda = "Salgado", .maiusculas = true},
    {.nome = "Porta_ImpressoraLocal", .tipo = Tipo::Combo, .pagina = Geral, .legenda = "Porta local", .texto = "LPT1"},
    {.nome = "Porta_ImpressoraEtiqueta", .tipo = Tipo::Combo, .pagina = Geral, .legenda = "Etiquetas", .texto = "LPT1"},
    {.nome = "Dia_Parcela", .tipo = Tipo::Numero, .pagina = Vendas, .legenda = "Dias parc.", .casas = 2},
    {.nome = "EdVencdaCliPadrao",
     .tipo = Tipo::Edit,
     .pagina = Vendas,
     .legenda = "Cliente Padrão",
     .maxCaracteres = 6},
    {.nome = "EdTranfFornPadrao",
     .tipo = Tipo::Edit,
     .pagina = Geral,
     .legenda = "Fornecedor Padrão",
     .maxCaracteres = 6},
    {.nome = "EdTranfCliePadrao", .tipo = Tipo::Edit, .pagina = Geral, .legenda = "Cliente Padrão", .maxCaracteres = 6},
    {.nome = "rgSelBanco",
     .tipo = Tipo::Radio,
     .pagina = BancoDeDados,
     .legenda = "Selecione o banco",
     .indice = 0,
     .itens = "A - Endereço :|B - Endereço :|C - Endereço :|D - Endereço :"},
    {.nome = "edDiretorioA", .tipo = Tipo::Pasta, .pagina = BancoDeDados, .vizinho = "rgSelBanco"},
    {.nome = "edDiretorioB", .tipo = Tipo::Pasta, .pagina = BancoDeDados, .vizinho = "rgSelBanco"},
    {.nome = "edDiretorioC", .tipo = Tipo::Pasta, .pagina = BancoDeDados, .vizinho = "rgSelBanco"},
    {.nome = "edDiretorioD", .tipo = Tipo::Pasta, .pagina = BancoDeDados, .vizinho = "rgSelBanco"},
    {.nome = "rgSegmento",
     .tipo = Tipo::Radio,
     .pagina = SegmentoComercial,
     .indice = 1,
     .itens = "Atacado|Varejo|Atacado/Varejo"},
    {.nome = "ICMS_7", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "7%", .texto = "01"},
    {.nome = "ICMS_12", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "12%", .texto = "01"},
    {.nome = "ICMS_17", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "17%", .texto = "01"},
    {.nome = "ICMS_25", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "25%", .texto = "01"},
    {.nome = "ISENTO", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Isento", .texto = "II"},
    {.nome = "SUBS_TRIB",
     .tipo = Tipo::Edit,
     .pagina = NfceSatEcf,
     .legenda = "Substituição tributária",
     .texto = "FF",
     .maiusculas = true},
    {.nome = "MSG_IF", .tipo = Tipo::Memo, .pagina = NfceSatEcf, .legenda = "Mensagem de rodapé do cupom fiscal:"},
    {.nome = "cbbaixa_orcamento", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Baixar estoque ?"},
    {.nome = "cbConf_Placa_Venda", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Conferência de vendas por placa"},
    {.nome = "cbConf_Transf", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Confirmar Transferência"},
    {.nome = "cbxLoja",
     .tipo = Tipo::Lista,
     .pagina = Geral,
     .legenda = "Selecione a Loja:",
     .indice = -1,
     .itens = Lojas},
    {.nome = "COPIAS_TEF",
     .tipo = Tipo::Edit,
     .pagina = NfceSatEcf,
     .legenda = "Nº de cópias do Cupom TEF",
     .nomeRotulo = "Label16",
     .texto = "0"},
    {.nome = "COPIAS_ORCAMENTO",
     .tipo = Tipo::Edit,
     .pagina = Vendas,
     .legenda = "Nº de cópias do Orçamento",
     .texto = "0",
     .digitos = true},
    {.nome = "ckbxCE", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Consistir Estoque ?"},
    {.nome = "edSenhaLiberacao",
     .tipo = Tipo::Edit,
     .pagina = Geral,
     .legenda = "Senha de liberação:",
     .nomeRotulo = "lbSenhaLiberacao",
     .maiusculas = true,
     .mascarado = true,
     .oculto = true,
     .maxCaracteres = 5},
    {.nome = "rgLocalizacao",
     .tipo = Tipo::Radio,
     .pagina = BancoDeDados,
     .legenda = " Localização ",
     .indice = 1,
     .itens = "Local|Remoto"},
    {.nome = "rgTipoComissao",
     .tipo = Tipo::Radio,
     .pagina = Geral,
     .legenda = " Tipo de comissão ",
     .indice = 0,
     .itens = "Por condição de pagto|Por % do produto|Por vendedor"},
    {.nome = "cbGrade", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Usar grade única no PDV?"},
    {.nome = "cbGrade_ConsultaLoja", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Consulta Prod. Loja (Grade)"},
    {.nome = "cbTotalLojas", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Mostrar total das loja ?"},
    {.nome = "cbExibirEmbalagem", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Exibir Embalagem nas consultas?"},
    {.nome = "cbExibirICMS", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Exibir ICMS nas consultas?"},
    {.nome = "cbMobileAvaliador_Ativar", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Ativar"},
    {.nome = "MobileAvaliador_Local",
     .tipo = Tipo::Radio,
     .pagina = Vendas,
     .indice = 0,
     .itens = "Frente de caixa|Pré-venda"},
    {.nome = "Vr_Duplicata",
     .tipo = Tipo::Numero,
     .pagina = Vendas,
     .legenda = "Valor mínimo para duplicata:",
     .casas = 2},
    {.nome = "edHora", .tipo = Tipo::Hora, .pagina = Vendas, .legenda = "hora"},
    {.nome = "cbOrcamento", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Imprime orçamento?"},
    {.nome = "cbPromocao", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Usar promoção no PDV?"},
    {.nome = "cbEscPDV", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Habilitar ESC no PDV?"},
    {.nome = "cbConfirmaData", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Exigir confirmação de data?"},
    {.nome = "cbxIF",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Marca:",
     .indice = -1,
     .itens = "Bematech|Daruma (Acbr)|Daruma Nova|Epson|Sweda|SwedaSTX|EscECF|FiscNET (Elgin, Urano, Olivetti)"},
    {.nome = "cbxCOM",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "COM:",
     .indice = -1,
     .itens = "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8|COM9|COM10|USB"},
    {.nome = "cbCargaAutomatica", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Carga automática?"},
    {.nome = "cbLimpaMov", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Apagar após Gera Disquete?"},
    {.nome = "cbApagaTudo", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Apagar todas as vendas?"},
    {.nome = "cbValidade", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Controlar validade?"},
    {.nome = "cbxCharacterSet",
     .tipo = Tipo::Combo,
     .pagina = BancoDeDados,
     .legenda = "Conjunto de caracteres:",
     .texto = NoneDesenho},
    {.nome = "cbProcessamento", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Processar mais de uma vez por dia?"},
    {.nome = "rgTipoTEF",
     .tipo = Tipo::Radio,
     .pagina = NfceSatEcf,
     .legenda = " Escolha o tipo de TEF ",
     .indice = 0,
     .itens = "Discado|Dedicado|Nenhum"},
    {.nome = "ACBrTipoTEF", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "ACBr TEF"},
    {.nome = "ACBrTefGP",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Gerenciador TEF",
     .nomeRotulo = "lblACBrTefGP",
     .indice = -1},
    {.nome = "ACBrTefQRCode",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "QRCode",
     .nomeRotulo = "lblACBrTefQRCode",
     .indice = -1},
    {.nome = "cbTipoPromocao", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Promoção é em percentual?"},
    {.nome = "cbEntreDatas", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Promoção entre Datas?"},
    {.nome = "cbConfirmaPreco", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Confirmar preço no PDV?"},
    {.nome = "cbConfirmaPrecoTroca", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Confirma preço na Troca?"},
    {.nome = "rgAliquota",
     .tipo = Tipo::Radio,
     .pagina = Geral,
     .legenda = "Alíquota",
     .indice = 0,
     .itens = "Local|Interior"},
    {.nome = "cbExibeCondPagto", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Exibe Cond. Pagto?"},
    {.nome = "cbPermiteOrcamento", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Permite Orçamento?"},
    {.nome = "cbSubTrib", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Utiizar substituição tributária?"},
    {.nome = "cbAparencia", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Layout padrão?"},
    {.nome = "cbCrediario", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Crediário próprio?"},
    {.nome = "cbPossuiGaveta", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "Possui gaveta?"},
    {.nome = "rgDescricao",
     .tipo = Tipo::Radio,
     .pagina = Geral,
     .legenda = "Descrição",
     .indice = 0,
     .itens = "Maiúsculo|Minúsculo"},
    {.nome = "cbEAN13", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Lê EAN13?", .indice = 1},
    {.nome = "cbConfeitaria", .tipo = Tipo::Marca, .pagina = SegmentoComercial, .legenda = "Industria ou Confeitaria?"},
    {.nome = "cbImpressoraRestaurante",
     .tipo = Tipo::Marca,
     .pagina = NfceSatEcf,
     .legenda = "Impressora Restaurante?"},
    {.nome = "cbPossuiBalanca", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "Possui Balança?"},
    {.nome = "BalancaModelo",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Balanca",
     .nomeRotulo = "lblBalancaModelo",
     .indice = -1,
     .itens = "Nenhuma|Filizola|Toledo|Toledo2180|Urano|LucasTec|Magna|Digitron|Magellan|UranoPOP|Lider"},
    {.nome = "BalancaPorta",
     .tipo = Tipo::Combo,
     .pagina = NfceSatEcf,
     .legenda = "Porta Serial",
     .nomeRotulo = "lblBalancaPorta",
     .texto = "COM1",
     .itens = "COM1|COM2|COM3|COM4|COM5|COM6|COM7|COM8"},
    {.nome = "BalancaBaud",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Baud rate",
     .nomeRotulo = "lblBalancaBaud",
     .indice = 6,
     .itens = "110|300|600|1200|2400|4800|9600|14400|19200|38400|56000|57600"},
    {.nome = "BalancaData",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Data Bits",
     .nomeRotulo = "lblBalancaData",
     .indice = 3,
     .itens = "5|6|7|8"},
    {.nome = "BalancaParity",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Parity",
     .nomeRotulo = "lblBalancaParity",
     .indice = 0,
     .itens = "none|odd|even|mark|space"},
    {.nome = "BalancaStop",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Stop Bits",
     .nomeRotulo = "lblBalancaStop",
     .indice = 0,
     .itens = "s1|s1,5|s2|"},
    {.nome = "BalancaHandShake",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Handshaking",
     .nomeRotulo = "lblBalancaHandShake",
     .indice = 0,
     .itens = "Nenhum|XON/XOFF|RTS/CTS|DTR/DSR"},
    {.nome = "BalancaTimeOut",
     .tipo = Tipo::Numero,
     .pagina = NfceSatEcf,
     .legenda = "TimeOut",
     .nomeRotulo = "lblBalancaTimeOut",
     .numero = 5000},
    {.nome = "BalancaMonitorar", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "Monitorar Balança"},
    {.nome = "edDiretorioVidalink",
     .tipo = Tipo::Pasta,
     .pagina = NfceSatEcf,
     .legenda = "Pasta de comunicação de arquivos (Ex: C:\\PDV01)",
     .nomeRotulo = "Label39"},
    {.nome = "cbCadClie_Lj", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Lj + (Cod.Cliente/Fornecedor)"},
    {.nome = "cbContador", .tipo = Tipo::Marca, .pagina = Geral, .legenda = "Iniciar Pedidos em", .indice = 1},
    {.nome = "eContador", .tipo = Tipo::Numero, .pagina = Geral, .vizinho = "cbContador"},
    {.nome = "edTxEntrega", .tipo = Tipo::Edit, .pagina = SegmentoComercial, .legenda = "Cod. Tx. Entrega"},
    {.nome = "cbQtdFracionada",
     .tipo = Tipo::Marca,
     .pagina = Vendas,
     .legenda = "Quantidade Fracionada?",
     .indice = 1},
    {.nome = "cbTrocaNoDesconto", .tipo = Tipo::Marca, .pagina = Vendas, .legenda = "Troca equivale o Desconto"},
    {.nome = "eContador2", .tipo = Tipo::Numero, .pagina = BancoDeDados, .legenda = "Iniciar Pedido Em:"},
    {.nome = "eContador3", .tipo = Tipo::Numero, .pagina = BancoDeDados, .legenda = "Iniciar Pedido Em:"},
    {.nome = "Caixa_Num",
     .tipo = Tipo::Spin,
     .pagina = NfceSatEcf,
     .legenda = "Num.Caixa",
     .indice = 1,
     .minimo = 1,
     .maximo = 999},
    {.nome = "NFCe", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "NFCe"},
    {.nome = "NFePrint_Drive",
     .tipo = Tipo::Combo,
     .pagina = NfceSatEcf,
     .legenda = "Drive de impressão",
     .texto = "Windows (Impressora Default)",
     .itens = "Windows (Impressora Default)|Daruma|Bematech|Epson / Elgin|Diebold|Elgin Vox|GPrinter (Gertec)"},
    {.nome = "NFePrint_DevicePorta", .tipo = Tipo::Combo, .pagina = NfceSatEcf, .legenda = "Porta"},
    {.nome = "NFePrint_DeviceVelocidade",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Velocidade",
     .indice = 0,
     .itens = "9600|115200"},
    {.nome = "NFePrint_PaginaDeCodigo",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Pagina de Código",
     .indice = -1},
    {.nome = "NFCeImpressoraWindows",
     .tipo = Tipo::Lista,
     .pagina = NfceSatEcf,
     .legenda = "Impressora para impressão compacta",
     .nomeRotulo = "Label59",
     .indice = -1},
    {.nome = "NFCeImpressaoEconomica",
     .tipo = Tipo::Marca,
     .pagina = NfceSatEcf,
     .legenda = "Usar impressão compacta para NFCe"},
    {.nome = "NFCeImpressoraWindows_MargemSuperior",
     .tipo = Tipo::Numero,
     .pagina = NfceSatEcf,
     .legenda = "Superior",
     .casas = 2},
    {.nome = "NFCeImpressoraWindows_MargemInferior",
     .tipo = Tipo::Numero,
     .pagina = NfceSatEcf,
     .legenda = "Inferior",
     .casas = 2},
    {.nome = "NFCeImpressoraWindows_MargemEsquerda",
     .tipo = Tipo::Numero,
     .pagina = NfceSatEcf,
     .legenda = "Esquerda",
     .casas = 2},
    {.nome = "NFCeImpressoraWindows_MargemDireita",
     .tipo = Tipo::Numero,
     .pagina = NfceSatEcf,
     .legenda = "Direita",
     .casas = 2},
    {.nome = "NFeGeral_TpDanfe",
     .tipo = Tipo::Radio,
     .pagina = NfceSatEcf,
     .legenda = "DANFE",
     .indice = 0,
     .itens = "Retrato|Paisagem"},
    {.nome = "NFeGeral_FormaEmis",
     .tipo = Tipo::Radio,
     .pagina = NfceSatEcf,
     .legenda = "Forma de Emissão",
     .indice = 0,
     .itens = "Normal|Contingência|SCAN|DPEC|FSDA"},
    {.nome = "NFeGeral_LogoMarca", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Logo Marca"},
    {.nome = "NFeGeral_Salvar",
     .tipo = Tipo::Marca,
     .pagina = NfceSatEcf,
     .legenda = "Salvar Arquivos de Envio e Resposta"},
    {.nome = "NFeGeral_PathSalvar", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .vizinho = "NFeGeral_Salvar"},
    {.nome = "NFeWebServ_TpAmb",
     .tipo = Tipo::Radio,
     .pagina = NfceSatEcf,
     .legenda = "Selecione o Ambiente de Destino",
     .indice = -1,
     .itens = "Producao|Homologacao"},
    {.nome = "NFeWebServ_Visualizar", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "Visualizar Mensagem"},
    {.nome = "NFeWebServ_AjustarAut",
     .tipo = Tipo::Marca,
     .pagina = NfceSatEcf,
     .legenda = "Ajustar Automaticamente prop. \"Aguardar\""},
    {.nome = "NFeWebServ_Aguardar", .tipo = Tipo::Numero, .pagina = NfceSatEcf, .legenda = "Aguardar(seg)"},
    {.nome = "NFeWebServ_Tentativas", .tipo = Tipo::Numero, .pagina = NfceSatEcf, .legenda = "Tentativas"},
    {.nome = "NFeWebServ_Intervalo", .tipo = Tipo::Numero, .pagina = NfceSatEcf, .legenda = "Intervalo(seg)"},
    {.nome = "ProxyHost", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Host"},
    {.nome = "ProxyPorta", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Porta"},
    {.nome = "ProxyUser", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Usuário"},
    {.nome = "ProxySenha", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Senha", .mascarado = true},
    {.nome = "SAT", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "SAT"},
    {.nome = "SAT_Modelo", .tipo = Tipo::Lista, .pagina = NfceSatEcf, .legenda = "Modelo", .indice = -1},
    {.nome = "SAT_CodAtivacao", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Código de Ativação"},
    {.nome = "SAT_NomeDLL", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Nome DLL:"},
    {.nome = "SAT_UTF8", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "UTF8"},
    {.nome = "SAT_FormatXML", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "Formatar XML", .indice = 1},
    {.nome = "SAT_PagCod",
     .tipo = Tipo::Spin,
     .pagina = NfceSatEcf,
     .legenda = "Pág.Código:",
     .indice = 0,
     .minimo = 0,
     .maximo = 65001},
    {.nome = "SAT_Versao", .tipo = Tipo::Edit, .pagina = NfceSatEcf, .legenda = "Versão", .oculto = true},
    {.nome = "SAT_SwHAssinatura",
     .tipo = Tipo::Edit,
     .pagina = NfceSatEcf,
     .legenda = "Assinatura Sw.House (344 caracteres)"},
    {.nome = "POSSUI_IF", .tipo = Tipo::Marca, .pagina = NfceSatEcf, .legenda = "Possui Impressora Fiscal ?"},
};

// Names the row in test reports.
void PrintTo(const Controle& c, std::ostream* saida)
{
    *saida << c.nome;
}

// The Qt class that stands for each kind of the table.
const char* ClasseDe(Tipo tipo)
{
    // Every enumerator has a case, so the return after the switch is reached only for a value
    // outside the enum.
    switch (tipo) {
    case Tipo::Edit:
    case Tipo::Hora: return "QLineEdit";
    case Tipo::Memo: return "QPlainTextEdit";
    case Tipo::Combo:
    case Tipo::Lista: return "QComboBox";
    case Tipo::Pasta: return "TDirectoryEdit";
    case Tipo::Marca: return "QCheckBox";
    case Tipo::Radio: return "TRadioGroup";
    case Tipo::Numero: return "TNumericEdit";
    case Tipo::Spin: return "QSpinBox";
    }
    // Yields an empty class name, which no widget's className() equals, so the class check fails.
    return "";
}

// Strips every '&' so that captions compare without their shortcut markers. For example, "&Gravar"
// becomes "Gravar". A doubled "&&" is stripped completely as well.
QString SemAtalho(QString texto)
{
    return texto.remove(QLatin1Char('&'));
}

// Splits a "|" list from the table. Empty entries are kept, so "s1|s1,5|s2|" gives four items, the
// last of them "", and the combo must hold that blank fourth item too.
QStringList Itens(const char* itens)
{
    return QString::fromUtf8(itens).split(QLatin1Char('|'));
}

// Reads a combo's entries in index order so that they can be compared with Itens as one list.
QStringList ItensDe(const QComboBox* lista)
{
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
        itens.append(lista->itemText(i));
    return itens;
}

// The next control that Tab reaches from `w`.
QWidget* ProximoFoco(QWidget* w)
{
    // Walks the focus chain, which is circular, so the loop ends when it comes back to w. It skips
    // widgets that don't take Tab focus or were hidden explicitly. When no other widget qualifies,
    // w itself is returned.
    QWidget* proximo = w->nextInFocusChain();
    while (proximo != w && (!(proximo->focusPolicy() & Qt::TabFocus) || proximo->isHidden()))
        proximo = proximo->nextInFocusChain();
    return proximo;
}

// One widget tree of the main window's design, shared by the tests.
class Janela : public ::testing::Test {
protected:
    // gtest calls this once before the first test of each suite that uses Janela, including the
    // derived ControleDaTabela. All tests of that suite then read the same tree, so a test that
    // changed a widget would affect the tests after it.
    static void SetUpTestSuite()
    {
        janela = new QWidget;
        ui = new Ui::TfrmPrincipal;
        // Builds all the designed widgets as children of janela and fills ui's member pointers
        // with them. The Acha lookups depend on this step.
        ui->setupUi(janela);
    }
    // Runs after the suite's last test. Deleting janela deletes every child widget; ui only holds
    // pointers to them.
    static void TearDownTestSuite()
    {
        delete ui;
        delete janela;
        ui = nullptr;
        janela = nullptr;
    }

    // Recursive lookup by object name. It returns one match or nullptr, and
    // CadaControleDaTabelaApareceUmaSoVez checks that each name matches exactly one widget.
    static QWidget* Acha(const char* nome) { return janela->findChild<QWidget*>(QString::fromUtf8(nome)); }

    // Finds the label whose buddy is the control by scanning every label in the window, and
    // returns the first match or nullptr when no label points at it.
    static QLabel* RotuloDe(const QWidget* controle)
    {
        for (QLabel* rotulo : janela->findChildren<QLabel*>())
            if (rotulo->buddy() == controle)
                return rotulo;
        return nullptr;
    }

    // Index of the Notebook1 page that contains w, or -1 when w sits under none of them. The -1
    // never equals a Pagina value.
    static int PaginaDe(const QWidget* w)
    {
        for (int i = 0; i < ui->Notebook1->count(); ++i)
            if (ui->Notebook1->widget(i)->isAncestorOf(w))
                return i;
        return -1;
    }

    // The page or tab that shows `w`.
    static QWidget* SecaoDe(QWidget* w)
    {
        // Climbs until the parent is a QStackedWidget, which a tab widget uses to hold its pages.
        // The result is the innermost tab page or stacked page holding w, or nullptr when no
        // stacked widget lies above it. For example, edDiretorioA and rgSelBanco both give
        // tsVarBancos.
        while (w && !qobject_cast<QStackedWidget*>(w->parentWidget()))
            w = w->parentWidget();
        return w;
    }

    // Owned by the fixture from SetUpTestSuite to TearDownTestSuite, and null outside that span.
    static QWidget* janela;
    // Typed access to the designed widgets, such as Notebook1 and btnGravar.
    static Ui::TfrmPrincipal* ui;
};

// Static members need one definition outside the class. They stay null until a suite sets them up.
QWidget* Janela::janela = nullptr;
Ui::TfrmPrincipal* Janela::ui = nullptr;

// Runs the Janela fixture once for each Controle in the table.
class ControleDaTabela : public Janela, public ::testing::WithParamInterface<Controle> {};

TEST_P(ControleDaTabela, ExisteNaPaginaComTipoLegendaEValorDoDesenho)
{
    const Controle& c = GetParam();
    // A missing widget stops this row at the ASSERT, so the casts below never see a null pointer.
    QWidget* w = Acha(c.nome);
    ASSERT_NE(w, nullptr);
    // An edit with a typing limit is of the kind that keeps loaded texts whole.
    EXPECT_STREQ(w->metaObject()->className(), c.maxCaracteres ? "TEditLimitado" : ClasseDe(c.tipo));
    // Fails both when the control is on the wrong page and when it lies outside Notebook1
    // altogether, since that gives -1.
    EXPECT_EQ(PaginaDe(w), c.pagina);
    // Every row must start enabled. Any disabling is left to code that runs after the design is
    // loaded.
    EXPECT_TRUE(w->isEnabled());
    // isHidden reports only an explicit hide, so a control whose page or tab is merely not shown
    // still counts as visible here.
    EXPECT_EQ(w->isHidden(), c.oculto);

    // Caption or label.
    if (c.tipo == Tipo::Marca) {
        // A check box carries its own caption, so no separate label is looked for.
        EXPECT_EQ(SemAtalho(static_cast<QCheckBox*>(w)->text()), QString::fromUtf8(c.legenda));
    } else if (c.tipo == Tipo::Radio) {
        // A radio group with no legenda, such as rgSegmento, is not checked for a title.
        if (c.legenda) {
            EXPECT_EQ(SemAtalho(static_cast<TRadioGroup*>(w)->title()), QString::fromUtf8(c.legenda));
        }
    } else if (c.legenda) {
        // Every other kind needs a separate label whose buddy is the control. Its text, page,
        // hidden state and, when given, its name must match the row.
        QLabel* rotulo = RotuloDe(w);
        // Without a label the remaining label checks can't run, so the row stops here.
        ASSERT_NE(rotulo, nullptr) << "no label beside " << c.nome;
        EXPECT_EQ(SemAtalho(rotulo->text()), QString::fromUtf8(c.legenda));
        EXPECT_EQ(PaginaDe(rotulo), c.pagina);
        EXPECT_EQ(rotulo->isHidden(), c.oculto);
        if (c.nomeRotulo) {
            EXPECT_EQ(rotulo->objectName(), QString::fromUtf8(c.nomeRotulo));
        }
    }
    // A control without a label is tied to a neighbour instead. Both must be on the same page and
    // under the same innermost tab or stacked page, so they are shown together.
    if (c.vizinho) {
        QWidget* vizinho = Acha(c.vizinho);
        ASSERT_NE(vizinho, nullptr);
        EXPECT_EQ(PaginaDe(vizinho), c.pagina);
        EXPECT_EQ(SecaoDe(vizinho), SecaoDe(w)) << c.nome << " lies away from " << c.vizinho;
    }

    // The static_casts below depend on the class check above, because the kind fixes the class the
    // widget must have.
    switch (c.tipo) {
    case Tipo::Edit: {
        auto* e = static_cast<QLineEdit*>(w);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.texto));
        // Compares the two as booleans, so an edit that must not be masked fails if it uses
        // Password mode.
        EXPECT_EQ(e->echoMode() == QLineEdit::Password, c.mascarado);
        // The window lifts Qt's length limit of every edit (a loaded text
        // stays whole); an edit with a typing limit holds any text by itself.
        if (auto* limitado = qobject_cast<TEditLimitado*>(e)) {
            EXPECT_EQ(limitado->limiteDigitado(), c.maxCaracteres);
            EXPECT_EQ(limitado->maxLength(), std::numeric_limits<int>::max());
        }
        // Dynamic properties that aren't set read as an invalid QVariant, which is false, so an
        // unflagged edit must either not set them or set them to false.
        EXPECT_EQ(e->property("maiusculas").toBool(), c.maiusculas);
        EXPECT_EQ(e->property("somenteDigitos").toBool(), c.digitos);
        // Plain edits must have no input mask. Only the Hora kind carries one.
        EXPECT_TRUE(e->inputMask().isEmpty());
        break;
    }
    case Tipo::Hora: {
        auto* e = static_cast<QLineEdit*>(w);
        // Two digits, a colon and two digits, with '_' as the blank character.
        EXPECT_EQ(e->inputMask(), QStringLiteral("00:00;_"));
        // No time: only the separator of the pattern.
        EXPECT_EQ(e->text(), QStringLiteral(":"));
        break;
    }
    case Tipo::Memo: EXPECT_EQ(static_cast<QPlainTextEdit*>(w)->toPlainText(), QString::fromUtf8(c.texto)); break;
    case Tipo::Pasta: EXPECT_EQ(static_cast<TDirectoryEdit*>(w)->text(), QString::fromUtf8(c.texto)); break;
    case Tipo::Combo:
    case Tipo::Lista: {
        auto* l = static_cast<QComboBox*>(w);
        // Only the Combo kind may be editable. Lista controls must be fixed lists.
        EXPECT_EQ(l->isEditable(), c.tipo == Tipo::Combo);
        // A row whose itens is nullptr leaves the entries unchecked, since code fills those lists
        // at start.
        if (c.itens) {
            EXPECT_EQ(ItensDe(l), Itens(c.itens));
        }
        // Editable combos are checked by their current text, and fixed lists by their index. For
        // example, BalancaBaud must start at index 6, which is "9600" in its list.
        if (c.tipo == Tipo::Combo) {
            EXPECT_EQ(l->currentText(), QString::fromUtf8(c.texto));
        } else {
            // -1 means no entry is selected at start, as in cbxLoja.
            EXPECT_EQ(l->currentIndex(), c.indice);
        }
        break;
    }
    // indice 1 means ticked and the default 0 means unticked. For example, cbEAN13 must start
    // ticked.
    case Tipo::Marca: EXPECT_EQ(static_cast<QCheckBox*>(w)->isChecked(), c.indice == 1); break;
    case Tipo::Radio: {
        auto* r = static_cast<TRadioGroup*>(w);
        // Unlike the combos, a radio group's items are always compared, so every Radio row must
        // give itens.
        EXPECT_EQ(r->items(), Itens(c.itens));
        EXPECT_EQ(r->itemIndex(), c.indice);
        break;
    }
    case Tipo::Numero: {
        auto* n = static_cast<TNumericEdit*>(w);
        // EXPECT_DOUBLE_EQ allows only a few ULPs of rounding error, so the value must be
        // essentially exact.
        EXPECT_DOUBLE_EQ(n->value(), c.numero);
        EXPECT_EQ(n->decimalPlaces(), c.casas);
        break;
    }
    case Tipo::Spin: {
        auto* s = static_cast<QSpinBox*>(w);
        EXPECT_EQ(s->minimum(), c.minimo);
        EXPECT_EQ(s->maximum(), c.maximo);
        // The spin's start value comes from indice. For example, SAT_PagCod must start at 0 in the
        // range 0 to 65001.
        EXPECT_EQ(s->value(), c.indice);
        break;
    }
    }
}

// Expands the table into one test per row, named after nome, so a report shows which control
// failed.
INSTANTIATE_TEST_SUITE_P(TabelaDeConfiguracoes, ControleDaTabela, ::testing::ValuesIn(Controles),
                         [](const ::testing::TestParamInfo<Controle>& info) { return std::string(info.param.nome); });

// Passes only when each table name matches exactly one widget, which keeps Acha and the per-row
// tests from hitting the wrong widget when names repeat.
TEST_F(Janela, CadaControleDaTabelaApareceUmaSoVez)
{
    QSet<QString> nomes;
    for (const Controle& c : Controles)
        EXPECT_FALSE(nomes.contains(QString::fromUtf8(c.nome))) << c.nome;
    for (const Controle& c : Controles) {
        nomes.insert(QString::fromUtf8(c.nome));
        EXPECT_EQ(janela->findChildren<QWidget*>(QString::fromUtf8(c.nome)).size(), 1) << c.nome;
    }
}

// Applies only to labels whose name starts with lowercase "lbl". The check is case-sensitive, so
// LblBalancaTeste and LblMobielIP fall outside it, and the window caption label lblFormCaption is
// excluded by name.
TEST_F(Janela, CadaRotuloDoDesenhoDescreveUmControle)
{
    // A label that names an input always points at it, so that its shortcut
    // and the reading order follow it.
    for (QLabel* rotulo : janela->findChildren<QLabel*>()) {
        const QString nome = rotulo->objectName();
        if (nome.startsWith(QLatin1String("lbl")) && nome != QLatin1String("lblFormCaption")) {
            EXPECT_NE(rotulo->buddy(), nullptr) << qPrintable(nome);
        }
    }
}

// Checks the frame layout. The menu takes x 0 to 199 and the tab area starts at 204, a 4-pixel
// gap. Inside the tab area, the caption bar is 31 high and the notebook starts at y 35.
TEST_F(Janela, MolduraMenuEBarras)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Pravix Config "));
    EXPECT_EQ(janela->size(), QSize(1009, 530));

    EXPECT_EQ(ui->pnlForm->geometry(), QRect(0, 0, 1009, 530));
    EXPECT_EQ(ui->pnlMenu->parentWidget(), ui->pnlForm);
    EXPECT_EQ(ui->pnlMenu->geometry(), QRect(0, 0, 200, 530));
    EXPECT_EQ(ui->pnlGuias->parentWidget(), ui->pnlForm);
    EXPECT_EQ(ui->pnlGuias->geometry(), QRect(204, 4, 801, 522));
    EXPECT_EQ(ui->pnlFormCaprion->parentWidget(), ui->pnlGuias);
    EXPECT_EQ(ui->pnlFormCaprion->geometry(), QRect(0, 0, 801, 31));
    EXPECT_EQ(ui->lblFormCaption->parentWidget(), ui->pnlFormCaprion);
    EXPECT_EQ(ui->lblFormCaption->width(), 540);
    EXPECT_TRUE(ui->lblFormCaption->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(ui->lblFormCaption->font().bold());
    EXPECT_EQ(ui->Notebook1->parentWidget(), ui->pnlGuias);
    EXPECT_EQ(ui->Notebook1->geometry(), QRect(0, 35, 801, 451));
    EXPECT_EQ(ui->Panel2->parentWidget(), ui->pnlGuias);
    // The button bar is 38 high and sits at the bottom of the 522-high tab area: 522 - 38 = 484.
    EXPECT_EQ(ui->Panel2->geometry(), QRect(0, 522 - 38, 801, 38));

    // Minimise and close at the right end of the caption bar.
    for (QToolButton* b : {ui->btnMinimizar, ui->btnClose}) {
        EXPECT_EQ(b->parentWidget(), ui->pnlFormCaprion);
        EXPECT_EQ(b->size(), QSize(31, 22));
        // Each button must start no further left than the caption label's last pixel column, so it
        // can't cover the caption text.
        EXPECT_GE(b->x(), ui->lblFormCaption->geometry().right());
    }
    EXPECT_LT(ui->btnMinimizar->x(), ui->btnClose->x());
    EXPECT_LE(ui->btnClose->geometry().right(), ui->pnlFormCaprion->width());

    EXPECT_EQ(ui->pnl_logotipo->parentWidget(), ui->pnlMenu);
    EXPECT_EQ(ui->img_pnl_logotipo->parentWidget(), ui->pnl_logotipo);
    EXPECT_EQ(ui->img_pnl_logotipo->size(), QSize(169, 68));
    // The logo image stretches to its fixed 169×68 size rather than showing at its natural size.
    EXPECT_TRUE(ui->img_pnl_logotipo->hasScaledContents());

    EXPECT_EQ(SemAtalho(ui->btnGravar->text()), QStringLiteral("Gravar"));
    // The raw text keeps the '&', so Alt+G is the button's shortcut.
    EXPECT_EQ(ui->btnGravar->text(), QStringLiteral("&Gravar"));
    EXPECT_EQ(ui->btnGravar->parentWidget(), ui->Panel2);
    EXPECT_EQ(ui->btnGravar->size(), QSize(126, 33));
}

// Pairs each menu button with the panel that fills the page of the same index, so button i must
// belong to Notebook1 page i.
TEST_F(Janela, CincoBotoesDePaginaESair)
{
    struct Botao {
        TMenuButton* botao;
        const char* legenda;
        const char* painel;
    };
    const Botao botoes[] = {
        {ui->btnMenuBancoDeDados, "Banco de dados", "pnlGuiaBancoDeDados"},
        {ui->btnMenuSegmentoComercial, "Segmento comercial", "Panel3"},
        {ui->btnMenuNfceSatEcf, "NFC-e / SAT / ECF", "Panel5"},
        {ui->btnMenuGeral, "Geral", "Panel6"},
        {ui->btnMenuVendas, "Vendas", "Panel7"},
    };
    ASSERT_EQ(ui->Notebook1->count(), 5);
    // The notebook starts on page 0, whose button is the only one pressed.
    EXPECT_EQ(ui->Notebook1->currentIndex(), 0);
    int topoAnterior = 0;
    for (int i = 0; i < 5; ++i) {
        const Botao& b = botoes[i];
        EXPECT_EQ(b.botao->text(), QString::fromUtf8(b.legenda));
        EXPECT_EQ(b.botao->parentWidget(), ui->pnlMenu);
        EXPECT_EQ(b.botao->size(), QSize(182, 51));
        EXPECT_TRUE(b.botao->isCheckable());
        EXPECT_EQ(b.botao->isChecked(), i == 0) << "the first page's button is the pressed one";
        EXPECT_GE(b.botao->y(), topoAnterior) << "buttons in page order, none over another";
        // The next button must start below this one's last row. For example, the first button at y
        // 104 with height 51 has bottom 154, so the next must have y of 155 or more.
        topoAnterior = b.botao->geometry().bottom() + 1;

        // Each page is filled by its one panel.
        QWidget* pagina = ui->Notebook1->widget(i);
        // Only direct children count, so the panel must sit straight on the page.
        auto* painel = pagina->findChild<QFrame*>(QString::fromUtf8(b.painel), Qt::FindDirectChildrenOnly);
        ASSERT_NE(painel, nullptr) << b.painel;
        // The page holds one direct child widget, the panel. The layout is not a widget, so it
        // isn't counted.
        EXPECT_EQ(pagina->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        ASSERT_NE(pagina->layout(), nullptr);
        // Zero margins let the panel fill the whole page.
        EXPECT_EQ(pagina->layout()->contentsMargins(), QMargins());
    }
    EXPECT_EQ(ui->btnMenuBancoDeDados->y(), 104);
    EXPECT_EQ(ui->scButton1->text(), QStringLiteral("&Sair"));
    EXPECT_FALSE(ui->scButton1->isCheckable());
    EXPECT_EQ(ui->scButton1->size(), QSize(182, 51));
    // The exit button sits apart from the five page buttons, near the bottom of the 530-high menu.
    EXPECT_EQ(ui->scButton1->y(), 459);
    EXPECT_EQ(ui->scButton1->hotColor(), QColor(Qt::red));
}

// Maps the nesting of tab widgets and stacked pages so that controls the handlers show or hide
// together stay in the same container.
TEST_F(Janela, PaginasEAbasInternas)
{
    // Lists each tab as "objectName=tab text", so one comparison checks the pages, their order and
    // their captions.
    auto abas = [](QTabWidget* pc) {
        QStringList nomes;
        for (int i = 0; i < pc->count(); ++i)
            nomes << pc->widget(i)->objectName() + QLatin1Char('=') + pc->tabText(i);
        return nomes;
    };
    EXPECT_EQ(PaginaDe(ui->pgConfiguracao), 0);
    EXPECT_EQ(abas(ui->pgConfiguracao), QStringList({QStringLiteral("tsPadrao=Configuração padrão"),
                                                     QStringLiteral("tsVarBancos=Configuração vários bancos")}));
    EXPECT_EQ(ui->pgConfiguracao->currentWidget(), ui->tsPadrao);
    EXPECT_TRUE(ui->tsPadrao->isAncestorOf(ui->edServidor));
    EXPECT_TRUE(ui->tsVarBancos->isAncestorOf(ui->edServidorLetra));
    EXPECT_TRUE(ui->tsVarBancos->isAncestorOf(ui->rgSelBanco));
    EXPECT_TRUE(ui->tsVarBancos->isAncestorOf(ui->edDiretorioA));

    EXPECT_EQ(PaginaDe(ui->PageControl2), 2);
    EXPECT_EQ(abas(ui->PageControl2),
              QStringList({QStringLiteral("TabSheet2=SAT / NFCe / ECF"), QStringLiteral("TabSheet6=Impressora termica"),
                           QStringLiteral("TabSheet5=Balança")}));
    EXPECT_EQ(ui->PageControl2->currentIndex(), 0);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->Panel1, ui->pnlNumCaixa, ui->NbNFCeECF, ui->rgTipoTEF,
                                                      ui->Label16, ui->COPIAS_TEF, ui->gbACBrTipoTEF})
        EXPECT_TRUE(ui->TabSheet2->isAncestorOf(w)) << qPrintable(w->objectName());
    for (QWidget* w : std::initializer_list<QWidget*>{ui->NFCe, ui->POSSUI_IF, ui->SAT})
        EXPECT_TRUE(ui->Panel1->isAncestorOf(w)) << qPrintable(w->objectName());
    EXPECT_TRUE(ui->pnlNumCaixa->isAncestorOf(ui->Caixa_Num));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ACBrTipoTEF, ui->ACBrTefGP, ui->lblACBrTefGP,
                                                      ui->ACBrTefQRCode, ui->lblACBrTefQRCode})
        EXPECT_TRUE(ui->gbACBrTipoTEF->isAncestorOf(w)) << qPrintable(w->objectName());

    ASSERT_EQ(ui->NbNFCeECF->count(), 4);
    // The fiscal stack starts on its fourth page, index 3. That page and index 2 must have no
    // child widgets, so nothing fiscal shows before a choice is made.
    EXPECT_EQ(ui->NbNFCeECF->currentIndex(), 3);
    QWidget* ecf = ui->NbNFCeECF->widget(0);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->GrupBoxAliquotas, ui->cbxIF, ui->cbxCOM, ui->Label39,
                                                      ui->edDiretorioVidalink})
        EXPECT_TRUE(ecf->isAncestorOf(w)) << qPrintable(w->objectName());
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ICMS_7, ui->ICMS_12, ui->ICMS_17, ui->ICMS_25, ui->ISENTO,
                                                      ui->SUBS_TRIB, ui->cbImpressoraRestaurante, ui->MSG_IF})
        EXPECT_TRUE(ui->GrupBoxAliquotas->isAncestorOf(w)) << qPrintable(w->objectName());
    QWidget* nfe = ui->NbNFCeECF->widget(1);
    EXPECT_TRUE(nfe->isAncestorOf(ui->NFCeOrSAT));
    EXPECT_TRUE(nfe->isAncestorOf(ui->pnlWebService));
    EXPECT_EQ(SemAtalho(ui->pnlWebService->title()), QStringLiteral("WebService"));
    EXPECT_TRUE(ui->pnlWebService->isAncestorOf(ui->NFeWebServ_TpAmb));
    // The pages "SAT" and "NenhumaSelecao" show nothing.
    EXPECT_TRUE(ui->NbNFCeECF->widget(2)->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(ui->NbNFCeECF->widget(3)->findChildren<QWidget*>().isEmpty());

    // Stacked page 0 holds the NF-e tabs and page 1 the SAT panel. It starts on page 0.
    ASSERT_EQ(ui->NFCeOrSAT->count(), 2);
    EXPECT_EQ(ui->NFCeOrSAT->currentIndex(), 0);
    EXPECT_TRUE(ui->NFCeOrSAT->widget(0)->isAncestorOf(ui->PageControl1));
    EXPECT_TRUE(ui->NFCeOrSAT->widget(1)->isAncestorOf(ui->Panel4));
    for (const char* nome : {"SAT_Modelo", "SAT_CodAtivacao", "SAT_NomeDLL", "SAT_UTF8", "SAT_FormatXML", "SAT_PagCod",
                             "SAT_Versao", "SAT_SwHAssinatura"})
        EXPECT_TRUE(ui->Panel4->isAncestorOf(Acha(nome))) << nome;

    ASSERT_EQ(ui->PageControl1->count(), 2);
    EXPECT_EQ(ui->PageControl1->tabText(0), QStringLiteral("Geral"));
    EXPECT_EQ(ui->PageControl1->tabText(1), QStringLiteral("WebService"));
    EXPECT_EQ(ui->PageControl1->currentIndex(), 0);
    QWidget* geral = ui->PageControl1->widget(0);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->NFeGeral_TpDanfe, ui->NFeGeral_FormaEmis,
                                                      ui->NFeGeral_LogoMarca, ui->sbtnLogoMarca, ui->NFeGeral_Salvar,
                                                      ui->NFeGeral_PathSalvar, ui->sbtnPathSalvar})
        EXPECT_TRUE(geral->isAncestorOf(w)) << qPrintable(w->objectName());
    // The group "Geral" of that tab holds both pickers beside their edits.
    auto* grupoGeral = ui->sbtnLogoMarca->parentWidget();
    EXPECT_EQ(qobject_cast<QGroupBox*>(grupoGeral)->title(), QStringLiteral("Geral"));
    EXPECT_EQ(ui->NFeGeral_LogoMarca->parentWidget(), grupoGeral);
    EXPECT_EQ(ui->sbtnPathSalvar->parentWidget(), grupoGeral);
    EXPECT_EQ(ui->NFeGeral_PathSalvar->parentWidget(), grupoGeral);
    QWidget* webservice = ui->PageControl1->widget(1);
    for (const char* nome :
         {"NFeWebServ_Visualizar", "NFeWebServ_AjustarAut", "NFeWebServ_Aguardar", "NFeWebServ_Tentativas",
          "NFeWebServ_Intervalo", "ProxyHost", "ProxyPorta", "ProxyUser", "ProxySenha"})
        EXPECT_TRUE(webservice->isAncestorOf(Acha(nome))) << nome;

    EXPECT_TRUE(ui->TabSheet6->isAncestorOf(ui->pnlImpressoraTermica));
    EXPECT_TRUE(ui->pnlImpressoraTermica->isAncestorOf(ui->pnlNFCeImpressoraCompacta));
    for (const char* nome : {"NFCeImpressaoEconomica", "NFCeImpressoraWindows", "Label59",
                             "NFCeImpressoraWindows_MargemSuperior", "NFCeImpressoraWindows_MargemInferior",
                             "NFCeImpressoraWindows_MargemEsquerda", "NFCeImpressoraWindows_MargemDireita"})
        EXPECT_TRUE(ui->pnlNFCeImpressoraCompacta->isAncestorOf(Acha(nome))) << nome;
    for (const char* nome :
         {"NFePrint_Drive", "NFePrint_DevicePorta", "NFePrint_DeviceVelocidade", "NFePrint_PaginaDeCodigo"}) {
        QWidget* w = Acha(nome);
        EXPECT_TRUE(ui->TabSheet6->isAncestorOf(w)) << nome;
        EXPECT_EQ(qobject_cast<QGroupBox*>(w->parentWidget())->title(), QStringLiteral("Impressora")) << nome;
    }

    EXPECT_TRUE(ui->TabSheet5->isAncestorOf(ui->pnlBalanca));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cbPossuiBalanca, ui->BalancaModelo, ui->BalancaPorta,
                                                      ui->BalancaBaud, ui->BalancaData, ui->BalancaParity,
                                                      ui->BalancaStop, ui->BalancaHandShake, ui->BalancaTimeOut,
                                                      ui->BalancaMonitorar, ui->btnBalancaTeste, ui->LblBalancaTeste})
        EXPECT_TRUE(ui->pnlBalanca->isAncestorOf(w)) << qPrintable(w->objectName());
}

// Controls are traced up to their nearest group box, whose title must match exactly, including
// leading and trailing spaces. A control with no group box above it stops the loop.
TEST_F(Janela, GruposQueAsRegrasEOsFiltrosNomeiam)
{
    struct Grupo {
        const char* titulo;
        std::initializer_list<const char*> controles;
    };
    const Grupo grupos[] = {
        {" Alíquota ICMS Impressora Fiscal ", {"ICMS_7", "MSG_IF", "cbImpressoraRestaurante"}},
        {" Troca com vendedor inativo", {"Gerente_Comissao"}},
        {"Transferência", {"EdTranfCliePadrao", "EdTranfFornPadrao"}},
        {"Encomendas / Vendas", {"EdVencdaCliPadrao"}},
        {"  Orçamento  ", {"COPIAS_ORCAMENTO"}},
        {"Porta de Impressoras", {"Porta_ImpressoraEtiqueta"}},
        {"Usar o celular para \"avaliar\" a venda",
         {"btnCelularTestarAvaliador", "btnCelularSimularAvaliacao", "LblMobielIP"}},
    };
    for (const Grupo& g : grupos)
        for (const char* nome : g.controles) {
            QWidget* w = Acha(nome);
            ASSERT_NE(w, nullptr) << nome;
            QGroupBox* grupo = nullptr;
            // Stops at the first QGroupBox. An outer group with the right title doesn't count when
            // an inner one lies between it and the control.
            for (QWidget* p = w->parentWidget(); p && !grupo; p = p->parentWidget())
                grupo = qobject_cast<QGroupBox*>(p);
            ASSERT_NE(grupo, nullptr) << nome;
            EXPECT_EQ(grupo->title(), QString::fromUtf8(g.titulo)) << nome;
        }
    EXPECT_EQ(ui->GrupBoxAliquotas->title(), QStringLiteral(" Alíquota ICMS Impressora Fiscal "));
}

// Each test button is flat and lies on a rounded shape with the same parent. The shape's rectangle
// must contain the button's.
TEST_F(Janela, BotoesDeTesteSobreSuasFormas)
{
    struct Botao {
        QToolButton* botao;
        const char* legenda;
        TShape* forma;
        int pagina;
    };
    const Botao botoes[] = {
        {ui->btnTestarConecxao, "Testar a conexão", ui->Shape1, 0},
        {ui->btnCelularTestarAvaliador, "Testar avaliador", ui->Shape2, 4},
        {ui->btnCelularSimularAvaliacao, "Simular avaliação", ui->Shape3, 4},
    };
    for (const Botao& b : botoes) {
        EXPECT_EQ(b.botao->text(), QString::fromUtf8(b.legenda));
        EXPECT_EQ(PaginaDe(b.botao), b.pagina);
        // The flat button lies on its rounded shape, above it.
        EXPECT_EQ(b.forma->parentWidget(), b.botao->parentWidget());
        EXPECT_TRUE(b.forma->geometry().contains(b.botao->geometry()));
        const QObjectList irmaos = b.botao->parentWidget()->children();
        // Siblings are stacked in the order of children(), later ones painted on top. The shape
        // must come first so that the button shows above it.
        EXPECT_LT(irmaos.indexOf(b.forma), irmaos.indexOf(b.botao));
        EXPECT_EQ(b.forma->brushColor(), QColor(19, 89, 149));
        EXPECT_EQ(b.botao->palette().color(QPalette::ButtonText), QColor(Qt::white));
        EXPECT_TRUE(b.botao->autoRaise());
    }

    EXPECT_EQ(ui->btnBalancaTeste->text(), QStringLiteral("Testar balança"));
    EXPECT_EQ(ui->LblBalancaTeste->size(), QSize(305, 41));
    // Equal minimum and maximum sizes keep the result label at 305×41 whatever text it shows.
    EXPECT_EQ(ui->LblBalancaTeste->minimumSize(), ui->LblBalancaTeste->maximumSize()) << "fixed size";
    EXPECT_EQ(PaginaDe(ui->LblMobielIP), 4);
    for (QToolButton* b : {ui->sbtnLogoMarca, ui->sbtnPathSalvar, ui->btnBalancaTeste})
        EXPECT_EQ(PaginaDe(b), 2) << qPrintable(b->objectName());
}

// Checks single Tab steps between neighbouring inputs, then that whole pages follow each other in
// the focus chain.
TEST_F(Janela, OrdemDeTabulacaoSegueALeitura)
{
    // Inputs side by side or one below the other follow each other.
    EXPECT_EQ(ProximoFoco(ui->EdUser), ui->EdCNH);
    EXPECT_EQ(ProximoFoco(ui->EdCNH), ui->EdCNHCnf);
    EXPECT_EQ(ProximoFoco(ui->EdCNHCnf), ui->edDbPorta);
    EXPECT_EQ(ProximoFoco(ui->EdTranfFornPadrao), ui->EdTranfCliePadrao);
    EXPECT_EQ(ProximoFoco(ui->NFeWebServ_Aguardar), ui->NFeWebServ_Tentativas);
    EXPECT_EQ(ProximoFoco(ui->cbContador), ui->eContador);
    // Each page's inputs come before those of the next page.
    auto posicao = [](QWidget* alvo) {
        int i = 0;
        for (QWidget* w = ui->EdUser; i < 2000; w = w->nextInFocusChain(), ++i)
            if (w == alvo)
                return i;
        return -1;
    };
    // Page order is BancoDeDados, SegmentoComercial, NfceSatEcf (fiscal, then scale), Geral,
    // Vendas, and the save button comes last.
    EXPECT_LT(posicao(ui->edDiretorioD), posicao(ui->cbConfeitaria));
    EXPECT_LT(posicao(ui->cbConfeitaria), posicao(ui->NFCe));
    EXPECT_LT(posicao(ui->NFCe), posicao(ui->cbxIF));
    EXPECT_LT(posicao(ui->cbxIF), posicao(ui->BalancaModelo));
    EXPECT_LT(posicao(ui->BalancaModelo), posicao(ui->cbxLoja));
    EXPECT_LT(posicao(ui->cbxLoja), posicao(ui->EdVencdaCliPadrao));
    EXPECT_LT(posicao(ui->EdVencdaCliPadrao), posicao(ui->btnGravar));
}

// Builds the password dialog on its own and checks its frame, fonts, colours and focus order. It
// needs no fixture.
TEST(DialogoSenha, EstruturaDoDesenho)
{
    QDialog dialogo;
    Ui::TfrmSenha ui;
    ui.setupUi(&dialogo);
    // Polishing applies the style to each widget, so the fonts, palettes and the
    // password-character hint read below are the resolved ones.
    dialogo.ensurePolished();
    for (QWidget* w : dialogo.findChildren<QWidget*>())
        w->ensurePolished();

    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Senha de acesso"));
    EXPECT_EQ(dialogo.size(), QSize(381, 194));
    EXPECT_EQ(ui.pnlForm->pos(), QPoint(0, 0));
    EXPECT_EQ(ui.pnlLogin->parentWidget(), ui.pnlForm);
    EXPECT_EQ(ui.pnlLogin->geometry(), QRect(4, 4, 354, 159));
    EXPECT_EQ(ui.pnlLoginCaption->parentWidget(), ui.pnlLogin);
    EXPECT_EQ(ui.pnlLoginCaption->geometry(), QRect(0, 0, 354, 31));
    EXPECT_EQ(ui.lblFormCaption->parentWidget(), ui.pnlLoginCaption);
    EXPECT_EQ(ui.lblFormCaption->width(), 298);
    EXPECT_TRUE(ui.lblFormCaption->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(ui.lblFormCaption->font().bold());
    // QFontInfo reports the pixel size of the font actually matched, not the size requested.
    EXPECT_EQ(QFontInfo(ui.lblFormCaption->font()).pixelSize(), 13);
    EXPECT_EQ(ui.pnlConfirma->parentWidget(), ui.pnlLogin);
    EXPECT_EQ(ui.pnlConfirma->geometry(), QRect(0, 159 - 41, 354, 41));

    EXPECT_EQ(ui.Image1->size(), QSize(86, 79));
    EXPECT_LT(ui.Image1->x(), ui.Label1->x());

    const QColor marinho(0, 0, 128);
    EXPECT_EQ(ui.Label1->text(), QStringLiteral("Senha:"));
    EXPECT_EQ(ui.Label1->buddy(), ui.edSenha);
    EXPECT_TRUE(ui.Label1->font().bold());
    EXPECT_EQ(QFontInfo(ui.Label1->font()).pixelSize(), 24);
    EXPECT_EQ(ui.Label1->palette().color(QPalette::WindowText), marinho);

    EXPECT_EQ(ui.edSenha->size(), QSize(129, 27));
    EXPECT_FALSE(ui.edSenha->hasFrame());
    EXPECT_TRUE(ui.edSenha->font().bold());
    EXPECT_EQ(QFontInfo(ui.edSenha->font()).pixelSize(), 24);
    EXPECT_EQ(ui.edSenha->palette().color(QPalette::Text), marinho);
    EXPECT_EQ(ui.edSenha->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ui.edSenha->property("maiusculas").toBool());
    // Every character shows as "#".
    ui.edSenha->setText(QStringLiteral("MIRE740"));
    EXPECT_EQ(ui.edSenha->displayText(), QStringLiteral("#######"));
    // The style hint returns the password character as a code point, which is turned back into a
    // QChar to compare.
    EXPECT_EQ(QChar(ui.edSenha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, ui.edSenha)),
              QLatin1Char('#'));

    struct Botao {
        QToolButton* botao;
        const char* legenda;
    };
    // Both buttons share size, font and parent, and each must lie wholly inside the confirm bar's
    // own rectangle.
    for (const Botao& b : {Botao{ui.btnOK, "OK"}, Botao{ui.btnCancelar, "Cancelar"}}) {
        EXPECT_EQ(b.botao->text(), QString::fromUtf8(b.legenda));
        EXPECT_EQ(b.botao->parentWidget(), ui.pnlConfirma);
        EXPECT_EQ(b.botao->size(), QSize(105, 33));
        EXPECT_TRUE(b.botao->font().bold());
        EXPECT_EQ(QFontInfo(b.botao->font()).pixelSize(), 13);
        EXPECT_TRUE(ui.pnlConfirma->rect().contains(b.botao->geometry()));
    }
    EXPECT_LT(ui.btnOK->x(), ui.btnCancelar->x());
    // Tab runs from the password edit to OK and then to Cancel, matching their left-to-right
    // placement.
    EXPECT_EQ(ProximoFoco(ui.edSenha), ui.btnOK);
    EXPECT_EQ(ProximoFoco(ui.btnOK), ui.btnCancelar);
}

}
