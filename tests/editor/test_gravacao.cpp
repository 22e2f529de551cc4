// Validation and save: what a press of "&Gravar" leaves in the store file
// and on the screen.

#include "Controles.h"
#include "JanelaTeste.h"
#include "TabelaConfiguracoes.h"
#include "formularios/TNumericEdit.h"
#include "formularios/TRadioGroup.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

using namespace Qt::StringLiterals;
using Ui_ = Ui::TfrmPrincipal;

// One row of the table in CasosDeGravacao. prepara changes the controls of a freshly loaded window
// before the save, and verifica then gets the store reopened from the file, the same controls and
// the scripted dialogs, so each row checks what one press of the button left behind.
struct CasoGravacao {
    const char* nome;
    // Runs after Janela has cleared the recorded boxes, so anything it shows counts against the
    // case.
    std::function<void(Ui_&)> prepara;
    // The TRegistry is opened after the save, so it only sees what reached the store file.
    std::function<void(TRegistry&, Ui_&, DialogosRoteiro&)> verifica;
};

// The cases compare the whole list of shown texts with this single entry, so any extra box, or a
// missing one, makes the case fail.
const QString Sucesso = QStringLiteral("Os dados foram gravados com sucesso!");

// A password and its stored form, worked out by hand: 8 code units, so the
// key's low byte is 0x3B + 8 = 67, and each stored byte is (67 - byte - position)
// mod 256 in Windows-1252: 'Â' 194 at 1 gives 128 '€', '€' 128 at 6 gives 189 '½'.
// Stores written by the program on other machines hold this form.
const QString SenhaConhecida = u"Ânsia€Já"_s;
const QString SenhaConhecidaGuardada = u"€ÓÍÖÝ½òZ"_s;

// The 141 values in the order the save writes them, written out here rather
// than taken from the settings table, so that a moved row shows.
const QStringList OrdemDaGravacao = {u"Servidor"_s,
                                     u"DbPorta"_s,
                                     u"ServidorB"_s,
                                     u"ServidorC"_s,
                                     u"USER"_s,
                                     u"CNH"_s,
                                     u"SENH"_s,
                                     u"Caminho"_s,
                                     u"LOCAL_SERVER"_s,
                                     u"CONJUNTO_DE_CARACTERES"_s,
                                     u"ServidorLETRA"_s,
                                     u"LOCAL_SERVERLETRA"_s,
                                     u"CONJUNTO_DE_CARACTERESLETRA"_s,
                                     u"UsaBancoOffLine"_s,
                                     u"USA_VARIOS_BANCOS"_s,
                                     u"LETRABANCO"_s,
                                     u"CaminhoA"_s,
                                     u"CaminhoB"_s,
                                     u"CaminhoC"_s,
                                     u"CaminhoD"_s,
                                     u"desconto_venda"_s,
                                     u"Dia_Parcela"_s,
                                     u"Venda_CliPadrao"_s,
                                     u"TANSF_FORN_PADRAO"_s,
                                     u"TANSF_CLI_PADRAO"_s,
                                     u"Gerente_Comissao"_s,
                                     u"Porta_ImpressoraLocal"_s,
                                     u"Porta_ImpressoraEtiqueta"_s,
                                     u"Segmento"_s,
                                     u"ICMS_7"_s,
                                     u"ICMS_12"_s,
                                     u"ICMS_17"_s,
                                     u"ICMS_25"_s,
                                     u"ISENTO"_s,
                                     u"SUBS_TRIB"_s,
                                     u"MSG_IF"_s,
                                     u"COPIAS_TEF"_s,
                                     u"COPIAS_ORCAMENTO"_s,
                                     u"LOJA"_s,
                                     u"CONSISTIR_ESTOQUE"_s,
                                     u"baixa_orcamento"_s,
                                     u"CONF_PLACA_VENDA"_s,
                                     u"CONF_TRANSF"_s,
                                     u"SENHA_LIBERACAO"_s,
                                     u"TIPO_COMISSAO"_s,
                                     u"GRADE_UNICA"_s,
                                     u"GRADE_CONS_LOJAS"_s,
                                     u"ESTOQUE_TOTAL"_s,
                                     u"EXIBIR_EMBALAGEM"_s,
                                     u"EXIBIR_ICMS"_s,
                                     u"MobileAvaliador_Ativar"_s,
                                     u"MobileAvaliador_Local"_s,
                                     u"VR_DUPLICATA"_s,
                                     u"HORA_ENCOMENDA"_s,
                                     u"IMPRIME_ORCAMENTO"_s,
                                     u"PROMOCAO_PDV"_s,
                                     u"ESC_PDV"_s,
                                     u"CONFIRMA_DATA"_s,
                                     u"IF"_s,
                                     u"COM"_s,
                                     u"CARGA_AUTOMATICA"_s,
                                     u"LIMPA_MOV"_s,
                                     u"APAGA_TUDO"_s,
                                     u"DT_VALIDADE"_s,
                                     u"PROCESSA_MOVIMENTO"_s,
                                     u"TIPO_TEF"_s,
                                     u"ACBrTipoTEF"_s,
                                     u"ACBrTefGP"_s,
                                     u"ACBrTefQRCode"_s,
                                     u"TIPO_PROMOCAO"_s,
                                     u"CONFIRMA_PRECO"_s,
                                     u"CONFIRMA_PRECO_TROCA"_s,
                                     u"ALIQUOTA"_s,
                                     u"EXIBE_CONDPAGTO"_s,
                                     u"PERMITE_ORCAMENTO"_s,
                                     u"UTILIZAR_ST"_s,
                                     u"APARENCIA"_s,
                                     u"CREDIARIO"_s,
                                     u"POSSUI_GAVETA"_s,
                                     u"DESCRICAO"_s,
                                     u"EAN13"_s,
                                     u"CONFEITARIA"_s,
                                     u"IMPRESSORA_RESTAURANTE"_s,
                                     u"PROMOCAOENTREDATAS"_s,
                                     u"Impressora_Confeitaria"_s,
                                     u"Impressora_Salgado"_s,
                                     u"QTD_FRACIONADA"_s,
                                     u"TROCANODESCONTO"_s,
                                     u"POSSUI_BALANCA"_s,
                                     u"BalancaModelo"_s,
                                     u"BalancaPorta"_s,
                                     u"BalancaBaud"_s,
                                     u"BalancaData"_s,
                                     u"BalancaParity"_s,
                                     u"BalancaStop"_s,
                                     u"BalancaHandShake"_s,
                                     u"BalancaTimeOut"_s,
                                     u"BalancaMonitorar"_s,
                                     u"VidalinkDiretorio"_s,
                                     u"LJ_CODCLI"_s,
                                     u"CONTAPED"_s,
                                     u"NUMCONTAPED"_s,
                                     u"NUMCONTAPED2"_s,
                                     u"NUMCONTAPED3"_s,
                                     u"TXENTREGA"_s,
                                     u"Caixa_Num"_s,
                                     u"NFCe"_s,
                                     u"NFePrint_Drive"_s,
                                     u"NFePrint_DevicePorta"_s,
                                     u"NFePrint_DeviceBaud"_s,
                                     u"NFePrint_PaginaDeCodigo"_s,
                                     u"NFCePrint_Windows"_s,
                                     u"NFCePrint_Windows_MargemSuperior"_s,
                                     u"NFCePrint_Windows_MargemInferior"_s,
                                     u"NFCePrint_Windows_MargemEsquerda"_s,
                                     u"NFCePrint_Windows_MargemDireita"_s,
                                     u"NFeGeral_TpDanfe"_s,
                                     u"NFeGeral_FormaEmis"_s,
                                     u"NFeGeral_LogoMarca"_s,
                                     u"NFeGeral_Salvar"_s,
                                     u"NFeGeral_PathSalvar"_s,
                                     u"NFeWebServ_TpAmb"_s,
                                     u"NFeWebServ_Visualizar"_s,
                                     u"NFeWebServ_AjustarAut"_s,
                                     u"NFeWebServ_Aguardar"_s,
                                     u"NFeWebServ_Tentativas"_s,
                                     u"NFeWebServ_Intervalo"_s,
                                     u"ProxyHost"_s,
                                     u"ProxyPorta"_s,
                                     u"ProxyUser"_s,
                                     u"ProxySenha"_s,
                                     u"SAT"_s,
                                     u"SAT_Modelo"_s,
                                     u"SAT_CodAtivacao"_s,
                                     u"SAT_NomeDLL"_s,
                                     u"SAT_UTF8"_s,
                                     u"SAT_FormatXML"_s,
                                     u"SAT_PagCod"_s,
                                     u"SAT_Versao"_s,
                                     u"SAT_SwHAssinatura"_s,
                                     u"POSSUI_IF"_s};

// Each test builds its own window through Janela after SetUp has seeded the store, and presses the
// button through Grava. Tests that need a clean store remove the file between those two steps.
class Gravacao : public JanelaTeste {
protected:
    // Seeds a bank letter that the window's controls do not choose, so a save that rewrites it by
    // mistake shows up.
    void SetUp() override
    {
        // The base setup runs first, so the extra value is written on top of whatever it prepares.
        JanelaTeste::SetUp();
        // A stored letter that only a chosen option may replace.
        GravaNoRegistro([](TRegistry& r) { r.WriteString(QStringLiteral("LETRABANCO"), QStringLiteral("D")); });
    }

    // A window over the store, with the edits a valid save needs.
    std::unique_ptr<TfrmPrincipal> Janela()
    {
        // The window loads from the store as it is at this moment, so any seeding must come before
        // this call.
        auto janela = CriaJanela();
        janela->show();
        // Lets the events queued by show run before the test touches the controls.
        QApplication::processEvents();
        // Drops any box recorded while loading, so the checks see only the boxes from the save.
        dialogos.mostradas.clear();
        return janela;
    }

    // A real mouse click, so the save runs through the button's click path just as it does for a
    // user.
    void Grava(TfrmPrincipal& janela) { QTest::mouseClick(Controles(janela)->btnGravar, Qt::LeftButton); }

    // Counts how many rows of the settings table are present as values in the product key, or
    // returns -1 when OpenKey fails. A missing key therefore never reads as a key with zero
    // values.
    int QuantosValores()
    {
        TRegistry registro;
        if (!registro.OpenKey(ChaveProduto.toString(), false))
            return -1;
        int n = 0;
        for (const Configuracao& linha : TabelaConfiguracoes())
            n += registro.ValueExists(linha.nome.toString());
        return n;
    }
};

// Each case starts from a store file that holds only the seeded letter, and from a new window
// built over it.
TEST_F(Gravacao, CasosDeGravacao)
{
    const CasoGravacao casos[] = {
        {"tudo gravado, com a caixa de sucesso", [](Ui_&) {},
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             // Exactly one box: the success message, with the caption and flags checked below.
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             EXPECT_EQ(d.mostradas.back().legenda, QStringLiteral("informação"));
             EXPECT_EQ(d.mostradas.back().flags, Caixa::MB_OK | Caixa::MB_ICONINFORMATION);
             // Every row that ConfiguracoesGravacao yields must exist after an ordinary save.
             for (const Configuracao* linha : ConfiguracoesGravacao())
                 EXPECT_TRUE(r.ValueExists(linha->nome.toString())) << linha->nome.toString().toStdString();
             // These three names are never written by this save, even into a store that lacked
             // them.
             for (const char* soPrimeiraExecucao : {"ALTERA_VR_VENDA", "EXIBIR_ESTOQUE", "CONEXAO_VPN"})
                 EXPECT_FALSE(r.ValueExists(QString::fromLatin1(soPrimeiraExecucao)));
             // With no password typed, CNH is written as an empty string.
             EXPECT_EQ(r.ReadString(QStringLiteral("CNH")), QString());
             EXPECT_EQ(r.ReadString(QStringLiteral("LETRABANCO")), QStringLiteral("D"));
             // Flags such as POSSUI_IF are stored as the text "S" or "N", not as a bool.
             EXPECT_EQ(r.ReadString(QStringLiteral("POSSUI_IF")), QStringLiteral("N"));
             EXPECT_EQ(r.ReadString(QStringLiteral("CONJUNTO_DE_CARACTERES")), QStringLiteral("NONE"));
             EXPECT_EQ(r.ReadString(QStringLiteral("HORA_ENCOMENDA")), QStringLiteral("23:59"));
             // The type checks pin how each value is written: POSSUI_IF as text, VR_DUPLICATA as
             // binary.
             EXPECT_EQ(r.TipoDoValor(QStringLiteral("POSSUI_IF")), TipoRegistro::Texto);
             EXPECT_EQ(r.TipoDoValor(QStringLiteral("VR_DUPLICATA")), TipoRegistro::Binario);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("BalancaBaud")), 9600);
         }},
        {"senha embaralhada; a confirmacao nunca e gravada",
         [](Ui_& ui) {
             // Both edits hold the same password, so the check passes and CNH gets the scrambled
             // form.
             ui.EdCNH->setText(SenhaConhecida);
             ui.EdCNHCnf->setText(SenhaConhecida);
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadStringInteiro(QStringLiteral("CNH")), SenhaConhecidaGuardada);
             // Only the stored copy is scrambled; the edit keeps the plain password.
             EXPECT_EQ(ui.EdCNH->text(), SenhaConhecida);
         }},
        {"senhas diferentes",
         [](Ui_& ui) {
             // The two texts differ only in case, so this proves the comparison is case sensitive.
             ui.EdCNH->setText(QStringLiteral("a"));
             ui.EdCNHCnf->setText(QStringLiteral("A"));
             // Starting on page 3 proves that the failure itself moves the notebook back to page
             // 0.
             ui.Notebook1->setCurrentIndex(3);
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(),
                       QStringList{QStringLiteral("A \"Senha\" não confere com a \"senha de confirmação\" digitada!")});
             EXPECT_EQ(d.mostradas.back().legenda, QStringLiteral("Pravix Config"));
             EXPECT_EQ(ui.Notebook1->currentIndex(), 0);
             EXPECT_TRUE(ui.EdCNH->hasFocus());
             // The mismatch stops the save before anything is written.
             EXPECT_FALSE(r.ValueExists(QStringLiteral("CNH")));
         }},
        {"off-line com varios bancos preenchidos",
         [](Ui_& ui) {
             ui.cbUsarVarBan->setChecked(true);
             ui.cbUsarBancoOffline->setChecked(true);
             ui.cbUsarVarBan->setChecked(true); // as a load of both would leave it
             ui.edServidorLetra->setText(QStringLiteral("SRV"));
             ui.edDiretorioA->setText(QStringLiteral("C:\\A"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             // After the save the multiple-banks box is unchecked, and the store holds off-line
             // true with multiple banks false, even though both boxes were checked before the
             // press.
             EXPECT_FALSE(ui.cbUsarVarBan->isChecked());
             EXPECT_FALSE(r.ReadBool(QStringLiteral("USA_VARIOS_BANCOS")));
             EXPECT_TRUE(r.ReadBool(QStringLiteral("UsaBancoOffLine")));
         }},
        {"off-line com servidor so de brancos",
         [](Ui_& ui) {
             ui.cbUsarBancoOffline->setChecked(true);
             ui.cbUsarVarBan->setChecked(true);
             // Blanks alone count as an empty server, so the check trims the text first.
             ui.edServidorLetra->setText(QStringLiteral("   "));
             ui.edDiretorioA->setText(QStringLiteral("C:\\A"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{QStringLiteral(
                                       "O campo \"servidor\" e/ou \"Endereço\" do banco online não está preenchido!")});
             EXPECT_FALSE(ui.cbUsarVarBan->isChecked());
             // On this failure the window shows the tsVarBancos page and page 0 of Notebook1.
             EXPECT_EQ(ui.pgConfiguracao->currentWidget(), ui.tsVarBancos);
             EXPECT_EQ(ui.Notebook1->currentIndex(), 0);
             // UsaBancoOffLine is absent, so this check runs before any value is written.
             EXPECT_FALSE(r.ValueExists(QStringLiteral("UsaBancoOffLine")));
         }},
        {"off-line sem endereco A foca o endereco",
         [](Ui_& ui) {
             ui.cbUsarBancoOffline->setChecked(true);
             // With item 1 chosen and the server filled in, the only missing piece is address A,
             // and the focus must land there.
             ui.rgLocalizacaoLetra->setItemIndex(1);
             ui.edServidorLetra->setText(QStringLiteral("SRV"));
         },
         [](TRegistry&, Ui_& ui, DialogosRoteiro& d) {
             // A single box, whatever its text.
             EXPECT_EQ(d.Textos().size(), 1);
             EXPECT_TRUE(ui.edDiretorioA->hasFocus());
         }},
        {"off-line com servidor local e vazio falha mesmo desabilitado",
         [](Ui_& ui) {
             ui.cbUsarBancoOffline->setChecked(true);
             ui.edDiretorioA->setText(QStringLiteral("C:\\A"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             // The server edit is disabled here, yet the save still rejects it when empty.
             EXPECT_FALSE(ui.edServidorLetra->isEnabled());
             EXPECT_EQ(d.Textos().size(), 1);
             // Servidor is the first name written, so its absence means nothing was saved.
             EXPECT_FALSE(r.ValueExists(QStringLiteral("Servidor")));
         }},
        {"modo fiscal, TEF nenhum, copias 0 passa",
         [](Ui_& ui) {
             ui.POSSUI_IF->setChecked(true);
             // With TEF item 2 chosen, zero copies is accepted in fiscal mode and stored as 0.
             ui.rgTipoTEF->setItemIndex(2);
             ui.COPIAS_TEF->setText(QStringLiteral("0"));
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             EXPECT_EQ(r.ReadString(QStringLiteral("POSSUI_IF")), QStringLiteral("S"));
             EXPECT_EQ(r.ReadInteger(QStringLiteral("COPIAS_TEF")), 0);
         }},
        {"modo fiscal, TEF discado, copias 0 falha",
         [](Ui_& ui) {
             ui.POSSUI_IF->setChecked(true);
             // With the TEF item left as loaded, fiscal mode rejects zero copies, shows page 2 and
             // writes nothing.
             ui.COPIAS_TEF->setText(QStringLiteral("0"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{QStringLiteral("Deverá selecionar 'Nº de cópias do Cupom TEF'!")});
             EXPECT_EQ(ui.Notebook1->currentIndex(), 2);
             EXPECT_FALSE(r.ValueExists(QStringLiteral("COPIAS_TEF")));
         }},
        {"sem modo fiscal as copias nao importam", [](Ui_& ui) { ui.COPIAS_TEF->setText(QStringLiteral("0")); },
         [](TRegistry&, Ui_&, DialogosRoteiro& d) { EXPECT_EQ(d.Textos(), QStringList{Sucesso}); }},
        {"copias vazias com modo fiscal: erro de conversao, nada gravado",
         [](Ui_& ui) {
             // NFCe is checked and ambiente item 1 is chosen, so the ambiente rule from the next
             // case cannot stop the save first and the empty copies text reaches the integer
             // conversion.
             ui.NFCe->setChecked(true);
             ui.NFeWebServ_TpAmb->setItemIndex(1);
             ui.COPIAS_TEF->clear();
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             // The conversion failure goes to Erros, not Textos, and no success box follows.
             EXPECT_EQ(d.Erros(), QStringList{QStringLiteral("'' is not a valid integer value")});
             EXPECT_TRUE(d.Textos().isEmpty());
             // Nothing is written, so this conversion happens before the first write.
             EXPECT_FALSE(r.ValueExists(QStringLiteral("Servidor")));
         }},
        {"NFCe sem ambiente",
         [](Ui_& ui) {
             ui.NFCe->setChecked(true);
             // NFCe with no ambiente item is refused, and page 2 is shown.
             ui.NFeWebServ_TpAmb->setItemIndex(-1);
         },
         [](TRegistry&, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{QStringLiteral("È necessário definir o \"Tipo de ambiente\"!")});
             EXPECT_EQ(ui.Notebook1->currentIndex(), 2);
         }},
        {"SAT sem ambiente passa",
         [](Ui_& ui) {
             // SAT has no such rule: the save succeeds and stores the -1 index as it is.
             ui.SAT->setChecked(true);
             ui.NFeWebServ_TpAmb->setItemIndex(-1);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NFeWebServ_TpAmb")), -1);
         }},
        {"hora invalida vira 01:00", [](Ui_& ui) { ui.edHora->setText(QStringLiteral("25:00")); },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro&) {
             // An hour out of range is replaced by 01:00, both in the store and in the edit. With
             // nothing prepared, the first case saw 23:59 stored.
             EXPECT_EQ(r.ReadString(QStringLiteral("HORA_ENCOMENDA")), QStringLiteral("01:00"));
             EXPECT_EQ(ui.edHora->text(), QStringLiteral("01:00"));
         }},
        {"hora em branco vira 01:00", [](Ui_& ui) { ui.edHora->clear(); },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             // A blank hour gets the same 01:00.
             EXPECT_EQ(r.ReadString(QStringLiteral("HORA_ENCOMENDA")), QStringLiteral("01:00"));
         }},
        {"numeros: arredondamento, truncamento e absolutos",
         [](Ui_& ui) {
             // Worked numbers for how each numeric value is converted before it is written.
             ui.cbContador->setChecked(false);
             ui.eContador->setValue(150);
             ui.eContador2->setValue(2.5);
             ui.eContador3->setValue(3.5);
             ui.BalancaTimeOut->setValue(-1999.9);
             ui.NFeWebServ_Tentativas->setValue(-3.7);
             ui.NFCeImpressoraWindows_MargemEsquerda->setValue(-1.5);
             ui.Vr_Duplicata->setValue(12.5);
             ui.Caixa_Num->setValue(7);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             // With cbContador unchecked, NUMCONTAPED is 0 whatever eContador shows, and CONTAPED
             // is false.
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED")), 0);
             EXPECT_FALSE(r.ReadBool(QStringLiteral("CONTAPED")));
             // 2.5 gives 2 and 3.5 gives 4, and 150.5 gives 150 in the next case: halves go to the
             // even neighbour.
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED2")), 2);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED3")), 4);
             // -1999.9 gives -1999, so this value is truncated toward zero and keeps its sign.
             EXPECT_EQ(r.ReadInteger(QStringLiteral("BalancaTimeOut")), -1999);
             // -3.7 gives 3: truncated, then taken as absolute.
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NFeWebServ_Tentativas")), 3);
             // -1.5 gives 1.5: this margin is stored as the absolute value.
             EXPECT_DOUBLE_EQ(r.ReadFloat(QStringLiteral("NFCePrint_Windows_MargemEsquerda")), 1.5);
             // 12.5 reads back as 125000, so ReadCurrency returns the amount scaled by 10000.
             EXPECT_EQ(r.ReadCurrency(QStringLiteral("VR_DUPLICATA")), 125000);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("Caixa_Num")), 7);
         }},
        {"contador marcado arredonda",
         [](Ui_& ui) {
             // Checked, the counter is rounded instead of zeroed: 150.5 gives 150.
             ui.cbContador->setChecked(true);
             ui.eContador->setValue(150.5);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) { EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED")), 150); }},
        {"impressao compacta desmarcada grava vazio",
         [](Ui_& ui) {
             // Alpha is chosen while the box is checked, then the box is unchecked. The combo
             // still shows Alpha, yet the store gets an empty printer.
             ui.NFCeImpressaoEconomica->setChecked(true);
             ui.NFCeImpressoraWindows->setCurrentIndex(0);
             ui.NFCeImpressaoEconomica->setChecked(false);
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro&) {
             EXPECT_EQ(ui.NFCeImpressoraWindows->currentText(), QStringLiteral("Alpha"));
             EXPECT_EQ(r.ReadString(QStringLiteral("NFCePrint_Windows")), QString());
         }},
        {"impressao compacta marcada grava a impressora",
         [](Ui_& ui) {
             // Checked with item 1: the printer's name, Beta, is stored.
             ui.NFCeImpressaoEconomica->setChecked(true);
             ui.NFCeImpressoraWindows->setCurrentIndex(1);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadString(QStringLiteral("NFCePrint_Windows")), QStringLiteral("Beta"));
         }},
        {"nenhum banco escolhido mantem a letra", [](Ui_& ui) { ui.rgSelBanco->setItemIndex(-1); },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             // No bank chosen leaves the seeded letter D untouched.
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             EXPECT_EQ(r.ReadString(QStringLiteral("LETRABANCO")), QStringLiteral("D"));
         }},
        {"velocidade sem escolha grava 0", [](Ui_& ui) { ui.NFePrint_DeviceVelocidade->setCurrentIndex(-1); },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             // No speed chosen is stored as 0, not as -1.
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NFePrint_DeviceBaud")), 0);
         }},
        {"baud da balanca sem escolha para depois da porta",
         [](Ui_& ui) {
             // The port is written before the baud conversion fails. Then BalancaBaud and the
             // later POSSUI_IF are absent, so an error partway through the save leaves the values
             // before it in the store.
             ui.BalancaPorta->setEditText(QStringLiteral("COM4"));
             ui.BalancaBaud->setCurrentIndex(-1);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             EXPECT_EQ(d.Erros(), QStringList{QStringLiteral("'' is not a valid integer value")});
             EXPECT_TRUE(d.Textos().isEmpty());
             EXPECT_EQ(r.ReadString(QStringLiteral("BalancaPorta")), QStringLiteral("COM4"));
             EXPECT_FALSE(r.ValueExists(QStringLiteral("BalancaBaud")));
             EXPECT_FALSE(r.ValueExists(QStringLiteral("POSSUI_IF")));
         }},
        {"memo e conjunto de caracteres",
         [](Ui_& ui) {
             // A newline in the memo is stored as CR LF.
             ui.MSG_IF->setPlainText(QStringLiteral("Linha 1\nLinha 2"));
             // Spaces and the tab around the character set are trimmed before it is written.
             ui.cbxCharacterSetLetra->setEditText(QStringLiteral("  WIN1252\t"));
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadString(QStringLiteral("MSG_IF")), QStringLiteral("Linha 1\r\nLinha 2"));
             EXPECT_EQ(r.ReadString(QStringLiteral("CONJUNTO_DE_CARACTERESLETRA")), QStringLiteral("WIN1252"));
         }},
    };
    // An ASSERT failure inside this loop ends the whole test, not only the current case.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Removing the file also erases the letter that SetUp wrote, so it is written again on the
        // next line.
        QFile::remove(CaminhoRegistro());
        GravaNoRegistro([](TRegistry& r) { r.WriteString(QStringLiteral("LETRABANCO"), QStringLiteral("D")); });
        // The printer list must be set before the window is built, so the combo loads Alpha and
        // Beta.
        descoberta.impressoras = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
        auto janela = Janela();
        caso.prepara(*Controles(janela));
        Grava(*janela);
        // A new TRegistry reads what the save left in the file.
        TRegistry registro;
        ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), false));
        caso.verifica(registro, *Controles(janela), dialogos);
    }
}

// Reads the names back from the store file in the order they appear there and compares them with
// OrdemDaGravacao.
TEST_F(Gravacao, OrdemDasGravacoes)
{
    QFile::remove(CaminhoRegistro());
    // An empty key with no values, so every name in the file comes from this one save.
    CriaChaveVazia();
    auto janela = Janela();
    Grava(*janela);
    QFile arquivo(CaminhoRegistro());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QStringList nomes;
    // Captures the quoted name at the start of a line that is followed by '='. Other lines never
    // match.
    static const QRegularExpression linha(QStringLiteral("^\"([^\"]+)\"="));
    // With CR LF line ends a CR stays at the end of each line, which the anchored pattern ignores.
    for (const QString& texto : QString::fromUtf8(arquivo.readAll()).split(u'\n'))
        if (const auto achado = linha.match(texto); achado.hasMatch())
            nomes << achado.captured(1);
    // Guards the list itself, so an edit to it cannot silently change the count.
    ASSERT_EQ(OrdemDaGravacao.size(), 141);
    // As one text each, so that a failure shows the names that differ.
    EXPECT_EQ(nomes.join(u'\n').toStdString(), OrdemDaGravacao.join(u'\n').toStdString());
}

// A password stored by the program on another machine: it loads as the
// password, and saving it gives back exactly the stored form.
TEST_F(Gravacao, SenhaGuardadaEmOutraMaquinaLidaEGravadaIgual)
{
    // The stored form is seeded before Janela, so the load must descramble it into both edits.
    GravaNoRegistro([](TRegistry& r) { r.WriteString(QStringLiteral("CNH"), SenhaConhecidaGuardada); });
    auto janela = Janela();
    EXPECT_EQ(Controles(janela)->EdCNH->text(), SenhaConhecida);
    EXPECT_EQ(Controles(janela)->EdCNHCnf->text(), SenhaConhecida);
    // The file is removed first, so the value read back can only come from this save.
    QFile::remove(CaminhoRegistro());
    Grava(*janela);
    EXPECT_EQ(AbreChave()->ReadStringInteiro(QStringLiteral("CNH")), SenhaConhecidaGuardada);
}

TEST_F(Gravacao, ChaveApagadaDepoisDaPartidaERecriada)
{
    auto janela = Janela();
    // The store file disappears after the window has loaded. The save must recreate the key and
    // still write all 141 values.
    QFile::remove(CaminhoRegistro());
    Grava(*janela);
    EXPECT_EQ(dialogos.Textos(), QStringList{Sucesso});
    EXPECT_EQ(QuantosValores(), 141);
}

TEST_F(Gravacao, SemGravarClickNaoMostraSucesso)
{
    auto janela = Janela();
    // Calls the slot directly with the window as sender. All 141 values are written, but no box is
    // recorded.
    janela->btnGravarClick(janela.get());
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_EQ(QuantosValores(), 141);
}

}

namespace {

// Text typed into "Drive de impressão", whose value is the chosen item's
// index, never joins the list and never reaches the store as an index the
// list does not have.
TEST_F(Gravacao, ComboGuardadoPorIndiceFicaNaSuaLista)
{
    auto janela = Janela();
    QComboBox* drive = Controles(janela)->NFePrint_Drive;
    // Taken before any typing, so the checks below catch any item that typing adds.
    const int itens = drive->count();
    struct Caso {
        QString digitado;
        Qt::Key fim;
        qint32 guardado;
    };
    // Text that matches an item stores that item's index: 3 and 4 here. Any other text stores -1,
    // whether Return or Tab ends it.
    const Caso casos[] = {
        {QStringLiteral("Minha impressora"), Qt::Key_Return, -1},
        {QStringLiteral("Epson / Elgin"), Qt::Key_Return, 3},
        {QStringLiteral("Outra qualquer"), Qt::Key_Tab, -1},
        {QStringLiteral("Diebold"), Qt::Key_Tab, 4},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado.toStdString());
        // Reset to item 0 each time, so a leftover index from the previous case cannot pass.
        drive->setCurrentIndex(0);
        drive->lineEdit()->setFocus();
        // Selecting all makes the typed text replace the shown item's text instead of extending
        // it.
        drive->lineEdit()->selectAll();
        QTest::keyClicks(drive->lineEdit(), caso.digitado);
        QTest::keyClick(drive->lineEdit(), caso.fim);
        // Return on an editable combo must not add the typed text as a new item.
        EXPECT_EQ(drive->count(), itens);
        Grava(*janela);
        EXPECT_EQ(AbreChave()->ReadInteger(QStringLiteral("NFePrint_Drive")), caso.guardado);
    }
}

}
