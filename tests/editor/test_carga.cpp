// Loading the stored settings into the main window, the first-run set, and
// what a broken store does to the start.

#include "Controles.h"
#include "EmbaralhaSenha.h"
#include "JanelaTeste.h"
#include "LocalidadePadrao.h"
#include "TabelaConfiguracoes.h"
#include "formularios/TEditLimitado.h"
#include "formularios/TNumericEdit.h"
#include "formularios/TRadioGroup.h"
#include "ufrmSenha.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <limits>

namespace {

using Prepara = std::function<void(TRegistry&)>;
using Verifica = std::function<void(TfrmPrincipal&, DialogosRoteiro&)>;

// One load case: prepara writes the store before the window is made, and verifica checks the
// window and its dialogs after the load.
struct CasoCarga {
    const char* nome;
    Prepara prepara;
    Verifica verifica;
};

// The value names of the store file, in the order they stand in it.
QStringList NomesNoArquivo(const QString& caminho)
{
    // A missing or unreadable file gives an empty list.
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringList nomes;
    // Matches a line that starts with a quoted name followed by '='. A line such as
    // "Servidor"="ok" gives Servidor. Section headers, blank lines and continuation lines do not
    // match.
    static const QRegularExpression linha(QStringLiteral("^\"([^\"]+)\"="));
    // Split on '\n' only. A trailing '\r' does not matter, as the pattern is anchored at the
    // start.
    for (const QString& texto : QString::fromUtf8(arquivo.readAll()).split(u'\n')) {
        const auto achado = linha.match(texto);
        if (achado.hasMatch())
            nomes << achado.captured(1);
    }
    return nomes;
}

// Each value of the store file by name, as the file holds it: its line and
// any continuation lines.
QMap<QString, QString> ValoresNoArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    // A missing or unreadable file gives an empty map.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> valores;
    QString atual;
    static const QRegularExpression linha(QStringLiteral("^\"([^\"]+)\"="));
    for (const QString& texto : QString::fromUtf8(arquivo.readAll()).split(u'\n')) {
        const auto achado = linha.match(texto);
        if (achado.hasMatch()) {
            atual = achado.captured(1);
            // Keeps the whole line, name included, so comparing two maps compares the file text
            // itself. A name that appears twice keeps its last line.
            valores[atual] = texto;
        } else if (!atual.isEmpty() && texto.startsWith(u' ')) {
            // A line starting with a space continues the current value and is joined to it with
            // '\n'.
            valores[atual] += u'\n' + texto;
        } else {
            // Any other line, such as a blank line or a header, ends the current value, so a later
            // indented line is not wrongly joined to it.
            atual.clear();
        }
    }
    return valores;
}

class Carga : public JanelaTeste {
protected:
    void Executa(const CasoCarga& caso)
    {
        SCOPED_TRACE(caso.nome);
        // Each case starts from no store file, so nothing from an earlier case carries over.
        QFile::remove(CaminhoRegistro());
        TRegistry::EsquecerArquivosInvalidos();
        dialogos.mostradas.clear();
        // Installed printers Alpha and Beta: cases write "beta" to find Beta, and "Gamma" to name
        // a printer that is not installed.
        descoberta.impressoras = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
        // Serial ports offered by the window. They set the list sizes that the printer-port cases
        // count.
        descoberta.portas = {QStringLiteral("COM1"), QStringLiteral("COM2")};
        // Even a case that writes nothing goes through here, which is what separates an empty key
        // from the no-store start of PrimeiraExecucaoGravaOConjuntoNaOrdem.
        GravaNoRegistro(caso.prepara);
        auto janela = CriaJanela();
        caso.verifica(*janela, dialogos);
    }

    // The first showing, with the right password typed into its dialog:
    // the rules run again and the silent save writes every setting.
    static void MostraComSenha(TfrmPrincipal& janela)
    {
        TfrmSenha senha;
        // A zero timer fires only once an event loop runs, so the keys are typed after Mostra has
        // begun showing and is processing events, not before.
        QTimer::singleShot(0, &senha, [&] {
            QTest::keyClicks(Controles(senha)->edSenha, QStringLiteral("MIRE740"));
            QTest::keyClick(Controles(senha)->edSenha, Qt::Key_Return);
        });
        janela.Mostra();
    }
};

TEST_F(Carga, CasosDeCarga)
{
    // Shared by cases where any dialog at all is a failure.
    const auto semErro = [](DialogosRoteiro& d) { EXPECT_TRUE(d.mostradas.empty()); };
    // All cases run in one test, each on a fresh store. SCOPED_TRACE in Executa names the failing
    // case.
    const CasoCarga casos[] = {
        {"chave vazia: valores de ausencia", [](TRegistry&) {},
         [&](TfrmPrincipal& j, DialogosRoteiro& d) {
             semErro(d);
             // With an empty key, the values used when a setting is absent: localhost here,
             // whereas a start with no store shows Servidor.
             EXPECT_EQ(Controles(j)->EdUser->text(), QStringLiteral("SYSDBA"));
             EXPECT_EQ(Controles(j)->edServidor->text(), QStringLiteral("localhost"));
             EXPECT_EQ(Controles(j)->edDiretorio->text(), QStringLiteral("C:\\Pravix"));
             EXPECT_EQ(Controles(j)->edDbPorta->text(), QStringLiteral("3050"));
             EXPECT_EQ(Controles(j)->rgSegmento->itemIndex(), 1);
             EXPECT_EQ(Controles(j)->rgLocalizacao->itemIndex(), 0);
             EXPECT_EQ(Controles(j)->rgLocalizacaoLetra->itemIndex(), 0);
             EXPECT_TRUE(Controles(j)->cbGrade->isChecked());
             EXPECT_EQ(Controles(j)->cbxLoja->currentIndex(), -1);
             EXPECT_FALSE(Controles(j)->POSSUI_IF->isChecked());
             // Absent margins come from fixed values, not from zero.
             EXPECT_DOUBLE_EQ(Controles(j)->NFCeImpressoraWindows_MargemSuperior->value(), 0.8);
             EXPECT_DOUBLE_EQ(Controles(j)->NFCeImpressoraWindows_MargemInferior->value(), 0.8);
             EXPECT_DOUBLE_EQ(Controles(j)->NFCeImpressoraWindows_MargemEsquerda->value(), 0.5);
             EXPECT_DOUBLE_EQ(Controles(j)->NFCeImpressoraWindows_MargemDireita->value(), 4.0);
             EXPECT_EQ(Controles(j)->rgSelBanco->itemIndex(), 0);
             EXPECT_EQ(Controles(j)->Caixa_Num->value(), 1);
             EXPECT_EQ(Controles(j)->BalancaData->currentText(), QStringLiteral("8"));
             EXPECT_EQ(Controles(j)->BalancaBaud->currentText(), QStringLiteral("9600"));
             // The scale port falls back to the first offered port, COM1.
             EXPECT_EQ(Controles(j)->BalancaPorta->currentText(), QStringLiteral("COM1"));
             EXPECT_EQ(Controles(j)->COPIAS_TEF->text(), QStringLiteral("1"));
             EXPECT_EQ(Controles(j)->edHora->text(), QStringLiteral("23:59"));
             EXPECT_EQ(Controles(j)->NFePrint_DevicePorta->currentText(), QStringLiteral("COM1"));
             EXPECT_EQ(Controles(j)->Porta_ImpressoraEtiqueta->currentText(), QStringLiteral("LPT2"));
             EXPECT_EQ(Controles(j)->cbxCharacterSet->currentText(), QStringLiteral("NONE"));
             EXPECT_EQ(Controles(j)->BalancaTimeOut->value(), 2000);
             EXPECT_EQ(Controles(j)->ACBrTefQRCode->currentIndex(), 0);
             EXPECT_EQ(Controles(j)->NFePrint_PaginaDeCodigo->currentIndex(), 0);
             EXPECT_FALSE(Controles(j)->cbContador->isChecked());
             // The counter's field follows its unticked box and stays disabled.
             EXPECT_FALSE(Controles(j)->eContador->isEnabled());
             EXPECT_EQ(Controles(j)->pgConfiguracao->currentWidget(), Controles(j)->tsPadrao);
         }},
        {"USER vazio mostra SYSDBA", [](TRegistry& r) { r.WriteString(QStringLiteral("USER"), QString()); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->EdUser->text(), QStringLiteral("SYSDBA")); }},
        {"USER gravado", [](TRegistry& r) { r.WriteString(QStringLiteral("USER"), QStringLiteral("CAIXA")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->EdUser->text(), QStringLiteral("CAIXA")); }},
        {"CNH vazio", [](TRegistry& r) { r.WriteString(QStringLiteral("CNH"), QString()); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // An empty stored password leaves both the entry box and the confirmation box empty.
             EXPECT_TRUE(Controles(j)->EdCNH->text().isEmpty());
             EXPECT_TRUE(Controles(j)->EdCNHCnf->text().isEmpty());
         }},
        {"CNH embaralhado volta nas duas caixas",
         [](TRegistry& r) {
             // Characters outside Latin-1 make sure the scrambling round-trips them. The key is
             // made for the text's length, 11 here.
             const QString senha = QStringLiteral("masterkey€é");
             r.WriteString(QStringLiteral("CNH"), EmbaralhaTexto(senha, ChaveEmbaralhamento(senha.size())));
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // One stored value fills both boxes, so the two agree on the first save.
             EXPECT_EQ(Controles(j)->EdCNH->text(), QStringLiteral("masterkey€é"));
             EXPECT_EQ(Controles(j)->EdCNHCnf->text(), QStringLiteral("masterkey€é"));
         }},
        {"LETRABANCO minuscula ou fora de A-D mantem a opcao",
         [](TRegistry& r) { r.WriteString(QStringLiteral("LETRABANCO"), QStringLiteral("b")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->rgSelBanco->itemIndex(), 0); }},
        {"LETRABANCO E", [](TRegistry& r) { r.WriteString(QStringLiteral("LETRABANCO"), QStringLiteral("E")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->rgSelBanco->itemIndex(), 0); }},
        {"LETRABANCO C", [](TRegistry& r) { r.WriteString(QStringLiteral("LETRABANCO"), QStringLiteral("C")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->rgSelBanco->itemIndex(), 2); }},
        {"LOJA 07", [](TRegistry& r) { r.WriteString(QStringLiteral("LOJA"), QStringLiteral("07")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // Stored "07" and stored "7" (next case) both select "07". The cases that follow
             // bound the list: 60 is selected, while 61, 0 and AB leave no selection.
             EXPECT_EQ(Controles(j)->cbxLoja->currentText(), QStringLiteral("07"));
         }},
        {"LOJA 7", [](TRegistry& r) { r.WriteString(QStringLiteral("LOJA"), QStringLiteral("7")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_EQ(Controles(j)->cbxLoja->currentText(), QStringLiteral("07"));
         }},
        {"LOJA 60", [](TRegistry& r) { r.WriteString(QStringLiteral("LOJA"), QStringLiteral("60")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_EQ(Controles(j)->cbxLoja->currentText(), QStringLiteral("60"));
         }},
        {"LOJA invalidas", [](TRegistry& r) { r.WriteString(QStringLiteral("LOJA"), QStringLiteral("61")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->cbxLoja->currentIndex(), -1); }},
        {"LOJA 0", [](TRegistry& r) { r.WriteString(QStringLiteral("LOJA"), QStringLiteral("0")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->cbxLoja->currentIndex(), -1); }},
        {"LOJA AB", [](TRegistry& r) { r.WriteString(QStringLiteral("LOJA"), QStringLiteral("AB")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_EQ(Controles(j)->cbxLoja->currentIndex(), -1); }},
        {"POSSUI_IF s minusculo", [](TRegistry& r) { r.WriteString(QStringLiteral("POSSUI_IF"), QStringLiteral("s")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) { EXPECT_FALSE(Controles(j)->POSSUI_IF->isChecked()); }},
        {"POSSUI_IF S", [](TRegistry& r) { r.WriteString(QStringLiteral("POSSUI_IF"), QStringLiteral("S")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // Only a capital S ticks the box, as the lowercase case before this one shows.
             // Ticking it also moves NbNFCeECF to page 0.
             EXPECT_TRUE(Controles(j)->POSSUI_IF->isChecked());
             EXPECT_EQ(Controles(j)->NbNFCeECF->currentIndex(), 0);
         }},
        {"indices fora da faixa",
         [](TRegistry& r) {
             r.WriteInteger(QStringLiteral("Segmento"), 7);
             r.WriteInteger(QStringLiteral("TIPO_COMISSAO"), -5);
             r.WriteInteger(QStringLiteral("IF"), 12);
             r.WriteInteger(QStringLiteral("NFePrint_Drive"), 9);
             r.WriteInteger(QStringLiteral("Caixa_Num"), 1500);
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // Segmento 7 lands on position 2. The out-of-range list positions below give no
             // selection.
             EXPECT_EQ(Controles(j)->rgSegmento->itemIndex(), 2);
             EXPECT_EQ(Controles(j)->rgTipoComissao->itemIndex(), -1);
             EXPECT_EQ(Controles(j)->cbxIF->currentIndex(), -1);
             EXPECT_EQ(Controles(j)->NFePrint_Drive->currentIndex(), -1);
             EXPECT_TRUE(Controles(j)->NFePrint_Drive->currentText().isEmpty());
             // 1500 is held to 999 by the spin box.
             EXPECT_EQ(Controles(j)->Caixa_Num->value(), 999);
         }},
        {"porta da impressora que falta na lista",
         [](TRegistry& r) { r.WriteString(QStringLiteral("NFePrint_DevicePorta"), QStringLiteral("COM9")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // COM9 is not offered, so it is added to the list and selected: 4 items become 5.
             EXPECT_EQ(Controles(j)->NFePrint_DevicePorta->currentText(), QStringLiteral("COM9"));
             EXPECT_EQ(Controles(j)->NFePrint_DevicePorta->count(), 5);
         }},
        {"porta da impressora sem diferenca de caixa",
         [](TRegistry& r) { r.WriteString(QStringLiteral("NFePrint_DevicePorta"), QStringLiteral("raw:beta")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // "raw:beta" matches the existing "RAW:Beta" regardless of case, so it selects that
             // item and adds nothing: the count stays 4.
             EXPECT_EQ(Controles(j)->NFePrint_DevicePorta->currentText(), QStringLiteral("RAW:Beta"));
             EXPECT_EQ(Controles(j)->NFePrint_DevicePorta->count(), 4);
         }},
        {"impressora compacta que nao existe mais",
         [](TRegistry& r) { r.WriteString(QStringLiteral("NFCePrint_Windows"), QStringLiteral("Gamma")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // Gamma is not installed, so no printer is selected, the economic print stays
             // unticked and the list is disabled.
             EXPECT_EQ(Controles(j)->NFCeImpressoraWindows->currentIndex(), -1);
             EXPECT_FALSE(Controles(j)->NFCeImpressaoEconomica->isChecked());
             EXPECT_FALSE(Controles(j)->NFCeImpressoraWindows->isEnabled());
         }},
        {"impressora compacta instalada",
         [](TRegistry& r) { r.WriteString(QStringLiteral("NFCePrint_Windows"), QStringLiteral("beta")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // "beta" selects Beta regardless of case. A selected printer ticks the economic print
             // and enables the list.
             EXPECT_EQ(Controles(j)->NFCeImpressoraWindows->currentText(), QStringLiteral("Beta"));
             EXPECT_TRUE(Controles(j)->NFCeImpressaoEconomica->isChecked());
             EXPECT_TRUE(Controles(j)->NFCeImpressoraWindows->isEnabled());
         }},
        {"balanca por texto",
         [](TRegistry& r) {
             // Speeds stored as numbers are selected by their text: 19200 is found.
             r.WriteInteger(QStringLiteral("BalancaBaud"), 19200);
             // 0 is not in the data-bits list, so it shows 8. The NFePrint_DeviceBaud value of
             // 4800, written below, leaves no selection on its list.
             r.WriteInteger(QStringLiteral("BalancaData"), 0);
             r.WriteInteger(QStringLiteral("NFePrint_DeviceBaud"), 4800);
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_EQ(Controles(j)->BalancaBaud->currentText(), QStringLiteral("19200"));
             EXPECT_EQ(Controles(j)->BalancaData->currentText(), QStringLiteral("8"));
             EXPECT_EQ(Controles(j)->NFePrint_DeviceVelocidade->currentIndex(), -1);
         }},
        {"NFCe e SAT: fica o SAT",
         [](TRegistry& r) {
             // All three stored as on: SAT wins over both others, which end unticked and disabled,
             // and both page controls move to position 1.
             r.WriteBool(QStringLiteral("NFCe"), true);
             r.WriteBool(QStringLiteral("SAT"), true);
             r.WriteString(QStringLiteral("POSSUI_IF"), QStringLiteral("S"));
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_TRUE(Controles(j)->SAT->isChecked());
             EXPECT_FALSE(Controles(j)->NFCe->isChecked());
             EXPECT_FALSE(Controles(j)->POSSUI_IF->isChecked());
             EXPECT_FALSE(Controles(j)->NFCe->isEnabled());
             EXPECT_FALSE(Controles(j)->POSSUI_IF->isEnabled());
             EXPECT_EQ(Controles(j)->NbNFCeECF->currentIndex(), 1);
             EXPECT_EQ(Controles(j)->NFCeOrSAT->currentIndex(), 1);
         }},
        {"NFCe e impressora fiscal: fica o NFCe",
         [](TRegistry& r) {
             // NFCe and the fiscal printer both on: NFCe wins and its page stays at 0.
             r.WriteBool(QStringLiteral("NFCe"), true);
             r.WriteString(QStringLiteral("POSSUI_IF"), QStringLiteral("S"));
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_TRUE(Controles(j)->NFCe->isChecked());
             EXPECT_FALSE(Controles(j)->POSSUI_IF->isChecked());
             EXPECT_EQ(Controles(j)->NFCeOrSAT->currentIndex(), 0);
         }},
        {"TEF nenhum desmarca o ACBr",
         [](TRegistry& r) {
             r.WriteInteger(QStringLiteral("TIPO_TEF"), 2);
             r.WriteBool(QStringLiteral("ACBrTipoTEF"), true);
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_FALSE(Controles(j)->ACBrTipoTEF->isChecked());
             EXPECT_FALSE(Controles(j)->ACBrTipoTEF->isEnabled());
         }},
        {"off-line e varios bancos",
         [](TRegistry& r) {
             // With the off-line database on, the several-databases box keeps its stored tick but
             // is disabled, and the page shows tsVarBancos.
             r.WriteBool(QStringLiteral("UsaBancoOffLine"), true);
             r.WriteBool(QStringLiteral("USA_VARIOS_BANCOS"), true);
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_TRUE(Controles(j)->cbUsarBancoOffline->isChecked());
             EXPECT_TRUE(Controles(j)->cbUsarVarBan->isChecked());
             EXPECT_FALSE(Controles(j)->cbUsarVarBan->isEnabled());
             EXPECT_EQ(Controles(j)->pgConfiguracao->currentWidget(), Controles(j)->tsVarBancos);
         }},
        {"contador desmarcado com numero",
         [](TRegistry& r) {
             // An unticked counter still loads its number, 500, into the disabled field.
             r.WriteBool(QStringLiteral("CONTAPED"), false);
             r.WriteInteger(QStringLiteral("NUMCONTAPED"), 500);
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_FALSE(Controles(j)->cbContador->isChecked());
             EXPECT_FALSE(Controles(j)->eContador->isEnabled());
             EXPECT_EQ(Controles(j)->eContador->value(), 500);
         }},
        {"grade marcada desmarca a consulta, que depois le o seu valor",
         [](TRegistry& r) {
             // The first value unticks the store query, which is then loaded from its own stored
             // value, true here.
             r.WriteBool(QStringLiteral("GRADE_UNICA"), true);
             r.WriteBool(QStringLiteral("GRADE_CONS_LOJAS"), true);
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_TRUE(Controles(j)->cbGrade_ConsultaLoja->isChecked());
             EXPECT_TRUE(Controles(j)->cbGrade_ConsultaLoja->isEnabled());
         }},
        {"moeda e numeros",
         [](TRegistry& r) {
             // Currency is stored scaled by 10000: 125000 shows as 12.5.
             r.WriteCurrency(QStringLiteral("VR_DUPLICATA"), 125000);
             // An empty text reads as 0 with no error.
             r.WriteString(QStringLiteral("Dia_Parcela"), QString());
             r.WriteString(QStringLiteral("desconto_venda"), QLocale().toString(7.5)); // as the user's format shows it
             r.WriteFloat(QStringLiteral("NFCePrint_Windows_MargemDireita"), 2.25);
             // A number stored as an integer fills a text edit as "3".
             r.WriteInteger(QStringLiteral("COPIAS_ORCAMENTO"), 3);
         },
         [](TfrmPrincipal& j, DialogosRoteiro& d) {
             EXPECT_TRUE(d.mostradas.empty());
             EXPECT_DOUBLE_EQ(Controles(j)->Vr_Duplicata->value(), 12.5);
             EXPECT_DOUBLE_EQ(Controles(j)->Dia_Parcela->value(), 0);
             EXPECT_DOUBLE_EQ(Controles(j)->desconto_venda->value(), 7.5);
             EXPECT_DOUBLE_EQ(Controles(j)->NFCeImpressoraWindows_MargemDireita->value(), 2.25);
             EXPECT_EQ(Controles(j)->COPIAS_ORCAMENTO->text(), QStringLiteral("3"));
         }},
        {"memo com quebras de linha",
         [](TRegistry& r) { r.WriteString(QStringLiteral("MSG_IF"), QStringLiteral("Obrigado\r\nVolte sempre")); },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             // The stored CR LF shows as a single line break in the memo.
             EXPECT_EQ(Controles(j)->MSG_IF->toPlainText(), QStringLiteral("Obrigado\nVolte sempre"));
         }},
        {"avaliador ligado",
         [](TRegistry& r) {
             // Turning the evaluator on enables its test button and its location choice, and loads
             // the location as 1.
             r.WriteBool(QStringLiteral("MobileAvaliador_Ativar"), true);
             r.WriteInteger(QStringLiteral("MobileAvaliador_Local"), 1);
         },
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_TRUE(Controles(j)->btnCelularTestarAvaliador->isEnabled());
             EXPECT_TRUE(Controles(j)->MobileAvaliador_Local->isEnabled());
             EXPECT_EQ(Controles(j)->MobileAvaliador_Local->itemIndex(), 1);
         }},
        {"avaliador desligado pinta os botoes de cinza", [](TRegistry&) {},
         [](TfrmPrincipal& j, DialogosRoteiro&) {
             EXPECT_FALSE(Controles(j)->btnCelularTestarAvaliador->isEnabled());
             EXPECT_FALSE(Controles(j)->btnCelularSimularAvaliacao->isEnabled());
             // With the evaluator off, the shape turns to this grey: RGB 219, 219, 221.
             EXPECT_EQ(Controles(j)->Shape2->brushColor(), QColor(219, 219, 221));
         }},
        {"Segmento gravado como texto: a carga segue adiante",
         [](TRegistry& r) {
             // The unbroken values are set so the checks below can show they still load around the
             // broken one.
             r.WriteString(QStringLiteral("CaminhoD"), QStringLiteral("D:\\Dados"));
             r.WriteString(QStringLiteral("Segmento"), QStringLiteral("2"));
             r.WriteString(QStringLiteral("ICMS_7"), QStringLiteral("T1"));
             r.WriteBool(QStringLiteral("NFCe"), true);
         },
         [](TfrmPrincipal& j, DialogosRoteiro& d) {
             EXPECT_EQ(d.Erros(), QStringList{QStringLiteral("Invalid data type for 'Segmento'")});
             EXPECT_EQ(Controles(j)->edDiretorioD->text(), QStringLiteral("D:\\Dados"));
             // The broken row keeps its design value; the load goes on past it.
             EXPECT_EQ(Controles(j)->rgSegmento->itemIndex(), 1);
             EXPECT_EQ(Controles(j)->ICMS_7->text(), QStringLiteral("T1"));
             EXPECT_TRUE(Controles(j)->NFCe->isChecked());
             // The cleanup's rules ran all the same.
             EXPECT_EQ(Controles(j)->NbNFCeECF->currentIndex(), 1);
         }},
        {"texto longo onde se espera inteiro",
         [](TRegistry& r) { r.WriteString(QStringLiteral("IF"), QStringLiteral("um texto longo")); },
         [](TfrmPrincipal&, DialogosRoteiro& d) {
             // A long text where an integer is expected gives a different message from the short
             // text "2" in Segmento.
             EXPECT_EQ(d.Erros(), QStringList{QStringLiteral("Failed to get data for 'IF'")});
         }},
        {"desconto que nao e numero",
         [](TRegistry& r) {
             // The values around the bad number still load: the several-databases box is ticked
             // and Gerente_Comissao shows 12.
             r.WriteBool(QStringLiteral("USA_VARIOS_BANCOS"), true);
             r.WriteString(QStringLiteral("desconto_venda"), QStringLiteral("dez"));
             r.WriteString(QStringLiteral("Gerente_Comissao"), QStringLiteral("12"));
         },
         [](TfrmPrincipal& j, DialogosRoteiro& d) {
             EXPECT_EQ(d.Erros(), QStringList{QStringLiteral("'dez' is not a valid floating point value")});
             EXPECT_TRUE(Controles(j)->cbUsarVarBan->isChecked());
             // The unreadable number leaves 0.
             EXPECT_DOUBLE_EQ(Controles(j)->desconto_venda->value(), 0);
             EXPECT_EQ(Controles(j)->Gerente_Comissao->text(), QStringLiteral("12"));
         }},
        {"duas linhas quebradas: uma caixa com os dois textos",
         [](TRegistry& r) {
             // Two unreadable values and one good one.
             r.WriteString(QStringLiteral("desconto_venda"), QStringLiteral("dez"));
             r.WriteString(QStringLiteral("Segmento"), QStringLiteral("2"));
             r.WriteString(QStringLiteral("LOJA"), QStringLiteral("07"));
         },
         [](TfrmPrincipal& j, DialogosRoteiro& d) {
             // Both failures come in one dialog, joined by '\n', with the desconto_venda message
             // first.
             EXPECT_EQ(d.Erros(), QStringList{QStringLiteral("'dez' is not a valid floating point value\n"
                                                             "Invalid data type for 'Segmento'")});
             // The good value still loads after both failures.
             EXPECT_EQ(Controles(j)->cbxLoja->currentIndex(), 6);
         }},
    };
    // Runs in order. Executa resets the store file and the dialogs before each case.
    for (const auto& caso : casos)
        Executa(caso);
}

// A stored text longer than its edit's typing limit is shown whole and the
// silent save of the first showing writes it back unchanged.
TEST_F(Carga, TextoMaiorQueOLimiteDaEdicaoFicaInteiro)
{
    struct Caso {
        const char* valor;
        const char* edit;
        QString guardado;
    };
    const Caso casos[] = {
        {"TANSF_CLI_PADRAO", "EdTranfCliePadrao", QStringLiteral("0000012")},
        {"TANSF_FORN_PADRAO", "EdTranfFornPadrao", QStringLiteral("00000345")},
        {"Venda_CliPadrao", "EdVencdaCliPadrao", QStringLiteral("1234567890")},
        {"Gerente_Comissao", "Gerente_Comissao", QStringLiteral("00012")},
        {"SENHA_LIBERACAO", "edSenhaLiberacao", QStringLiteral("ABCDEFG")},
    };
    // All values are written into one store before the single window is made.
    GravaNoRegistro([&](TRegistry& r) {
        for (const Caso& caso : casos)
            r.WriteString(QString::fromLatin1(caso.valor), caso.guardado);
        // Keeps the release password through the rules of the first showing.
        r.WriteBool(QStringLiteral("CONSISTIR_ESTOQUE"), true);
    });
    auto janela = CriaJanela();
    EXPECT_TRUE(dialogos.mostradas.empty());

    // Every edit with a typing limit is in the table above.
    QStringList limitadas;
    // Every edit with a typing limit must appear in the table, and vice versa. Both lists are
    // sorted so order does not matter, and a new limited edit without a row fails here.
    for (const TEditLimitado* edit : janela->findChildren<TEditLimitado*>())
        limitadas << edit->objectName();
    QStringList daTabela;
    for (const Caso& caso : casos)
        daTabela << QString::fromLatin1(caso.edit);
    limitadas.sort();
    daTabela.sort();
    EXPECT_EQ(limitadas, daTabela);

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor);
        // Looked up by object name, so the table's edit column must match the names in the window.
        auto* edit = Controle<TEditLimitado>(*janela, caso.edit);
        ASSERT_NE(edit, nullptr);
        EXPECT_GT(caso.guardado.size(), edit->limiteDigitado());
        EXPECT_EQ(edit->text(), caso.guardado);
    }

    // The first showing runs the silent save. The reads below see what it wrote.
    MostraComSenha(*janela);
    EXPECT_TRUE(dialogos.mostradas.empty());
    auto registro = AbreChave();
    for (const Caso& caso : casos)
        EXPECT_EQ(registro->ReadString(QString::fromLatin1(caso.valor)), caso.guardado) << caso.valor;
}

// A stored text far longer than a line edit's default limit (32767) is
// shown whole and the first showing's save writes it back byte for byte,
// whatever the kind of edit holds it.
TEST_F(Carga, TextoDeQualquerTamanhoVoltaInteiro)
{
    struct Caso {
        const char* valor;
        const char* controle;
    };
    // One control of each kind that shows a stored text, so the rule is checked for every path a
    // text can take.
    const Caso casos[] = {
        {"ProxyHost", "ProxyHost"},                         // edit
        {"Servidor", "edServidor"},                         // edit
        {"Impressora_Salgado", "edImpressora_Salgado"},     // edit in capitals
        {"Caminho", "edDiretorio"},                         // folder edit
        {"Porta_ImpressoraLocal", "Porta_ImpressoraLocal"}, // combo box's text
        {"Venda_CliPadrao", "EdVencdaCliPadrao"},           // edit with a typing limit
        {"SENHA_LIBERACAO", "edSenhaLiberacao"},            // the same, masked and in capitals
    };
    // Capitals, digits and signs the store escapes, so that the edits in
    // capitals keep it as it is; each value its own, so that no two agree.
    const QString molde = QStringLiteral("ÁÇÊ-0123456789\\\"€ XYZ");
    // Repeats the 21-character template, rotated left by qual, until the length is reached, then
    // cuts it: qual 2 starts at 'Ê', and 40000 characters take 1905 rotations cut back by 5. The
    // seven rotations, 0 to 6, all differ.
    const auto texto = [&](qsizetype tamanho, int qual) {
        QString longo;
        longo.reserve(tamanho);
        while (longo.size() < tamanho)
            longo += molde.mid(qual) + molde.left(qual);
        longo.truncate(tamanho);
        return longo;
    };
    // A combo box gives its current text; every other control in the table is a QLineEdit.
    const auto mostrado = [](QWidget* controle) {
        if (auto* lista = qobject_cast<QComboBox*>(controle))
            return lista->currentText();
        return qobject_cast<QLineEdit*>(controle)->text();
    };

    // 40000 is just past the 32767 default; 200000 is far past it.
    for (const qsizetype tamanho : {qsizetype(40000), qsizetype(200000)}) {
        SCOPED_TRACE(tamanho);
        // Each size starts from no store file and no dialogs.
        QFile::remove(CaminhoRegistro());
        dialogos.mostradas.clear();
        GravaNoRegistro([&](TRegistry& r) {
            for (int i = 0; i < int(std::size(casos)); ++i)
                r.WriteString(QString::fromLatin1(casos[i].valor), texto(tamanho, i));
            // Keeps the release password through the rules of the first showing.
            r.WriteBool(QStringLiteral("CONSISTIR_ESTOQUE"), true);
        });
        const QMap<QString, QString> antes = ValoresNoArquivo(CaminhoRegistro());
        {
            auto janela = CriaJanela();
            // The same holds for every line edit of the window, whatever its
            // kind, but the time's, whose input mask is its length.
            for (const QLineEdit* edit : janela->findChildren<QLineEdit*>()) {
                // Edits with an input mask are skipped, as their mask sets their length.
                if (edit->inputMask().isEmpty()) {
                    EXPECT_EQ(edit->maxLength(), std::numeric_limits<int>::max()) << edit->objectName().toStdString();
                }
            }
            for (int i = 0; i < int(std::size(casos)); ++i) {
                SCOPED_TRACE(casos[i].controle);
                QWidget* controle = Controle<QWidget>(*janela, casos[i].controle);
                ASSERT_NE(controle, nullptr);
                const QString visto = mostrado(controle);
                EXPECT_EQ(visto.size(), tamanho);
                // EXPECT_TRUE on the comparison reports a mismatch without printing both long
                // texts.
                EXPECT_TRUE(visto == texto(tamanho, i));
            }
            MostraComSenha(*janela);
        }
        EXPECT_TRUE(dialogos.mostradas.empty());
        const QMap<QString, QString> depois = ValoresNoArquivo(CaminhoRegistro());
        auto registro = AbreChave();
        for (int i = 0; i < int(std::size(casos)); ++i) {
            const QString nome = QString::fromLatin1(casos[i].valor);
            SCOPED_TRACE(casos[i].valor);
            EXPECT_EQ(registro->ReadString(nome).size(), tamanho);
            EXPECT_TRUE(registro->ReadString(nome) == texto(tamanho, i));
            // The file text of each value is the same after the save, escapes included.
            EXPECT_TRUE(depois.value(nome) == antes.value(nome));
            EXPECT_FALSE(antes.value(nome).isEmpty());
        }
    }
}

// The two numbers kept as text are read in the user's format: under
// Brazilian Portuguese a stored "7.5" or "1.500" is not a number and stops
// the load with its message.
TEST_F(Carga, NumerosGuardadosComoTextoSeguemALocalidade)
{
    const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    struct Caso {
        const char* valor;
        QString guardado;
        QString erro;
    };
    // Under Brazilian Portuguese ',' is the decimal mark: "7,5" reads as 7.5, while "7.5" and
    // "1.500" both fail. "1500" reads as 1500.
    const Caso casos[] = {
        {"desconto_venda", QStringLiteral("7,5"), QString()},
        {"desconto_venda", QStringLiteral("7.5"), QStringLiteral("'7.5' is not a valid floating point value")},
        {"Dia_Parcela", QStringLiteral("1.500"), QStringLiteral("'1.500' is not a valid floating point value")},
        {"Dia_Parcela", QStringLiteral("1500"), QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.valor << " " << caso.guardado.toStdString());
        QFile::remove(CaminhoRegistro());
        dialogos.mostradas.clear();
        GravaNoRegistro([&](TRegistry& r) { r.WriteString(QString::fromLatin1(caso.valor), caso.guardado); });
        auto janela = CriaJanela();
        auto* numero = Controle<TNumericEdit>(*janela, caso.valor);
        ASSERT_NE(numero, nullptr);
        if (caso.erro.isEmpty()) {
            EXPECT_TRUE(dialogos.mostradas.empty());
            // The expected value goes through the same locale: "7,5" gives 7.5.
            EXPECT_DOUBLE_EQ(numero->value(), QLocale().toDouble(caso.guardado));
        } else {
            EXPECT_EQ(dialogos.Erros(), QStringList{caso.erro});
            // A failed read leaves 0 in the field.
            EXPECT_DOUBLE_EQ(numero->value(), 0);
        }
    }
}

// A stored value that the load cannot read costs no other setting: after
// the start and the first showing's silent save every other value of the
// store file is as it was, byte for byte, and the broken one has its type
// back.
TEST_F(Carga, ValorQuebradoNaoCustaOsOutros)
{
    const LocalidadePadrao brasil(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Window made, shown and saved, then destroyed at the end of the lambda, so the file is
    // complete before it is read.
    const auto partida = [&] {
        auto janela = CriaJanela();
        MostraComSenha(*janela);
    };
    // A store as the program's own save leaves it, with values that differ
    // from both the design and the absent values.
    GravaNoRegistro([](TRegistry& r) {
        // Written in the current locale, so the program itself reads it back without error.
        r.WriteString(QStringLiteral("desconto_venda"), QLocale().toString(7.5));
        r.WriteString(QStringLiteral("Gerente_Comissao"), QStringLiteral("12"));
        r.WriteString(QStringLiteral("TANSF_FORN_PADRAO"), QStringLiteral("000345"));
        r.WriteString(QStringLiteral("LOJA"), QStringLiteral("07"));
        r.WriteInteger(QStringLiteral("Segmento"), 0);
        r.WriteString(QStringLiteral("POSSUI_IF"), QStringLiteral("S"));
        r.WriteInteger(QStringLiteral("COPIAS_TEF"), 2);
        r.WriteInteger(QStringLiteral("BalancaTimeOut"), 3000);
        r.WriteString(QStringLiteral("ICMS_7"), QStringLiteral("T1"));
        r.WriteBool(QStringLiteral("CONFIRMA_PRECO_TROCA"), false);
        r.WriteFloat(QStringLiteral("NFCePrint_Windows_MargemDireita"), 2.25);
        r.WriteString(QStringLiteral("SAT_Versao"), QStringLiteral("0.08"));
    });
    partida();
    ASSERT_TRUE(dialogos.mostradas.empty());
    const QMap<QString, QString> guardados = ValoresNoArquivo(CaminhoRegistro());
    // A fixed count of stored names. A change to the saved set fails here first.
    ASSERT_EQ(guardados.size(), 144 - 3);
    // A copy of the saved store, restored before each case.
    const QString copia = CaminhoRegistro() + QStringLiteral(".guardado");
    QFile::remove(copia);
    ASSERT_TRUE(QFile::copy(CaminhoRegistro(), copia));

    struct Caso {
        const char* nome;
        std::function<void(TRegistry&)> quebra;
        QString erro;
        TipoRegistro tipo;
    };
    const Caso casos[] = {
        {"nada quebrado", [](TRegistry&) {}, QString(), TipoRegistro::Nenhum},
        {"desconto_venda", [](TRegistry& r) { r.WriteString(QStringLiteral("desconto_venda"), QStringLiteral("7.5")); },
         QStringLiteral("'7.5' is not a valid floating point value"), TipoRegistro::Texto},
        {"Segmento", [](TRegistry& r) { r.WriteString(QStringLiteral("Segmento"), QStringLiteral("0")); },
         QStringLiteral("Invalid data type for 'Segmento'"), TipoRegistro::Dword},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Back to the saved store, byte for byte, then the one broken value.
        QFile::remove(CaminhoRegistro());
        ASSERT_TRUE(QFile::copy(copia, CaminhoRegistro()));
        TRegistry::EsquecerArquivosInvalidos();
        GravaNoRegistro(caso.quebra);
        dialogos.mostradas.clear();
        partida();
        if (caso.erro.isEmpty())
            EXPECT_TRUE(dialogos.mostradas.empty());
        else
            EXPECT_EQ(dialogos.Erros(), QStringList{caso.erro});
        const QMap<QString, QString> depois = ValoresNoArquivo(CaminhoRegistro());
        // The save neither adds nor drops a name.
        EXPECT_EQ(depois.keys(), guardados.keys());
        for (auto i = guardados.cbegin(); i != guardados.cend(); ++i)
            if (i.key() != QLatin1String(caso.nome)) {
                EXPECT_EQ(depois.value(i.key()).toStdString(), i.value().toStdString()) << i.key().toStdString();
            }
        // After the save, the broken value has its own type back: text for desconto_venda, dword
        // for Segmento. Nothing for the unbroken case.
        EXPECT_EQ(AbreChave()->TipoDoValor(QString::fromLatin1(caso.nome)), caso.tipo);
    }
    QFile::remove(copia);
}

TEST_F(Carga, PrimeiraExecucaoGravaOConjuntoNaOrdem)
{
    // No store at all: the first-run set is written.
    auto janela = CriaJanela();
    EXPECT_TRUE(dialogos.mostradas.empty());
    EXPECT_EQ(Controles(janela)->edServidor->text(), QStringLiteral("Servidor"));
    EXPECT_EQ(Controles(janela)->edDbPorta->text(), QStringLiteral("3050"));
    EXPECT_EQ(Controles(janela)->edDiretorio->text(), QStringLiteral("c:\\Pravix"));
    EXPECT_EQ(Controles(janela)->rgSegmento->itemIndex(), 2);
    EXPECT_EQ(Controles(janela)->rgLocalizacao->itemIndex(), 1);
    // Otherwise the design values.
    EXPECT_TRUE(Controles(janela)->EdUser->text().isEmpty());
    EXPECT_EQ(Controles(janela)->BalancaTimeOut->value(), 5000);
    EXPECT_FALSE(Controles(janela)->cbGrade->isChecked());
    EXPECT_TRUE(Controles(janela)->cbContador->isChecked());
    EXPECT_EQ(Controles(janela)->ACBrTefQRCode->currentText(), QStringLiteral("Auto"));
    EXPECT_EQ(Controles(janela)->Porta_ImpressoraEtiqueta->currentText(), QStringLiteral("LPT1"));

    QStringList esperados;
    // The file must list the names in this table's order, not only the same names.
    for (const Configuracao* linha : ConfiguracoesPrimeiraExecucao())
        esperados << linha->nome.toString();
    // A fixed size for the first-run table.
    ASSERT_EQ(esperados.size(), 97);
    EXPECT_EQ(NomesNoArquivo(CaminhoRegistro()), esperados);

    auto registro = AbreChave();
    EXPECT_EQ(registro->ReadString(QStringLiteral("Servidor")), QStringLiteral("SERVIDOR"));
    EXPECT_EQ(registro->ReadString(QStringLiteral("Caminho")), QStringLiteral("c:\\Pravix"));
    EXPECT_EQ(registro->ReadInteger(QStringLiteral("Segmento")), 2);
    EXPECT_EQ(registro->ReadInteger(QStringLiteral("BalancaData")), 8);
    EXPECT_FALSE(registro->ReadBool(QStringLiteral("ALTERA_VR_VENDA")));
    EXPECT_TRUE(registro->ReadBool(QStringLiteral("EXIBIR_ESTOQUE")));
    EXPECT_FALSE(registro->ReadBool(QStringLiteral("CONEXAO_VPN")));
    EXPECT_EQ(registro->ReadCurrency(QStringLiteral("VR_DUPLICATA")), 0);
    // The store gets "01" while its screen value is not checked here.
    EXPECT_EQ(registro->ReadString(QStringLiteral("LOJA")), QStringLiteral("01"));
}

TEST_F(Carga, ChaveVaziaNaoGravaNada)
{
    // A key that exists but holds nothing is not a first run, so the load writes nothing.
    CriaChaveVazia();
    QFile arquivo(CaminhoRegistro());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray antes = arquivo.readAll();
    arquivo.close();
    auto janela = CriaJanela();
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), antes);
}

TEST_F(Carga, ArquivoIlegivelEReportadoENaoESobrescrito)
{
    // Makes the folder, so only the file's content is broken.
    QDir().mkpath(QFileInfo(CaminhoRegistro()).path());
    QFile arquivo(CaminhoRegistro());
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The "Segmento" value is not a valid dword, which makes the whole file unreadable.
    const QByteArray quebrado =
        "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Kestramor\\Pravix]\n"
        "\"Servidor\"=\"ok\"\n\"Segmento\"=dword:zz\n";
    arquivo.write(quebrado);
    arquivo.close();

    auto janela = CriaJanela();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    // The single error names the file.
    EXPECT_TRUE(dialogos.Erros().front().contains(CaminhoRegistro()));
    EXPECT_TRUE(dialogos.Erros().front().contains(QStringLiteral("5")));
    // Design values, not the first-run set.
    EXPECT_TRUE(Controles(janela)->edServidor->text().isEmpty());

    // A save during this run reports instead of writing.
    dialogos.mostradas.clear();
    // A save reports one error and leaves the broken file byte for byte.
    Controles(janela)->btnGravar->click();
    EXPECT_EQ(dialogos.Erros().size(), 1);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(arquivo.readAll(), quebrado);
}

}

namespace {

// Points the settings folder somewhere that cannot be created (below a
// regular file), for the life of the object.
class PastaImpossivel {
public:
    PastaImpossivel()
    {
        // A regular file inside the temporary folder, to be used as a path component.
        QFile arquivo(m_raiz.path() + QStringLiteral("/arquivo"));
        arquivo.open(QIODevice::WriteOnly);
        // Kept for the destructor to restore.
        m_antiga = qgetenv("XDG_CONFIG_HOME");
        // A config folder under a regular file can never be created, so every write to the store
        // fails.
        qputenv("XDG_CONFIG_HOME", (m_raiz.path() + QStringLiteral("/arquivo/config")).toLocal8Bit());
    }
    ~PastaImpossivel() { qputenv("XDG_CONFIG_HOME", m_antiga); }

private:
    // Destroyed after the destructor body, so the variable is restored before the folder goes.
    QTemporaryDir m_raiz;
    QByteArray m_antiga;
};

TEST_F(Carga, PastaSemPermissaoDeGravarEReportadaComClareza)
{
    PastaImpossivel pasta;
    auto janela = CriaJanela();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    const QString erro = dialogos.Erros().front();
    // The first failed write, on Servidor, leads the message, which also names the store file.
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Failed to set data for 'Servidor'\n"))) << erro.toStdString();
    EXPECT_TRUE(erro.contains(CaminhoArquivoRegistro())) << erro.toStdString();
    // The start went on with the five first-run controls set.
    EXPECT_EQ(Controles(janela)->edServidor->text(), QStringLiteral("Servidor"));
    EXPECT_EQ(Controles(janela)->rgSegmento->itemIndex(), 2);

    // A save that cannot open the store says so instead of doing nothing.
    dialogos.mostradas.clear();
    // A manual save whose store cannot be opened reports one error naming the file, and shows no
    // other text.
    Controles(janela)->btnGravar->click();
    ASSERT_EQ(dialogos.Erros().size(), 1);
    EXPECT_TRUE(dialogos.Erros().front().contains(CaminhoArquivoRegistro()));
    EXPECT_TRUE(dialogos.Textos().isEmpty());
}

}
