// Validation and save: what a press of "&Gravar" leaves in the store file
// and on the screen.

#include "EmbaralhaSenha.h"
#include "JanelaTeste.h"
#include "TNumericEdit.h"
#include "TRadioGroup.h"
#include "TabelaConfiguracoes.h"
#include "ui_uConfig.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

namespace {

using Ui_ = Ui::TfrmPrincipal;

struct CasoGravacao {
    const char* nome;
    std::function<void(Ui_&)> prepara;
    std::function<void(TRegistry&, Ui_&, DialogosRoteiro&)> verifica;
};

const QString Sucesso = QStringLiteral("Os dados foram gravados com sucesso!");

class Gravacao : public JanelaTeste {
protected:
    void SetUp() override
    {
        JanelaTeste::SetUp();
        // A stored letter that only a chosen option may replace.
        GravaNoRegistro([](TRegistry& r) { r.WriteString(QStringLiteral("LETRABANCO"), QStringLiteral("D")); });
    }

    // A window over the store, with the edits a valid save needs.
    std::unique_ptr<TfrmPrincipal> Janela()
    {
        auto janela = CriaJanela();
        janela->show();
        QApplication::processEvents();
        dialogos.mostradas.clear();
        return janela;
    }

    void Grava(TfrmPrincipal& janela) { QTest::mouseClick(janela.ui->btnGravar, Qt::LeftButton); }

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

TEST_F(Gravacao, CasosDeGravacao)
{
    const CasoGravacao casos[] = {
        {"tudo gravado, com a caixa de sucesso",
         [](Ui_&) {},
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             EXPECT_EQ(d.mostradas.back().legenda, QStringLiteral("informação"));
             EXPECT_EQ(d.mostradas.back().flags, Caixa::MB_OK | Caixa::MB_ICONINFORMATION);
             for (const Configuracao* linha : ConfiguracoesGravacao())
                 EXPECT_TRUE(r.ValueExists(linha->nome.toString())) << linha->nome.toString().toStdString();
             for (const char* soPrimeiraExecucao : {"ALTERA_VR_VENDA", "EXIBIR_ESTOQUE", "CONEXAO_VPN"})
                 EXPECT_FALSE(r.ValueExists(QString::fromLatin1(soPrimeiraExecucao)));
             EXPECT_EQ(r.ReadString(QStringLiteral("CNH")), QString());
             EXPECT_EQ(r.ReadString(QStringLiteral("LETRABANCO")), QStringLiteral("D"));
             EXPECT_EQ(r.ReadString(QStringLiteral("POSSUI_IF")), QStringLiteral("N"));
             EXPECT_EQ(r.ReadString(QStringLiteral("CONJUNTO_DE_CARACTERES")), QStringLiteral("NONE"));
             EXPECT_EQ(r.ReadString(QStringLiteral("HORA_ENCOMENDA")), QStringLiteral("23:59"));
             EXPECT_EQ(r.TipoDoValor(QStringLiteral("POSSUI_IF")), TipoRegistro::Texto);
             EXPECT_EQ(r.TipoDoValor(QStringLiteral("VR_DUPLICATA")), TipoRegistro::Binario);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("BalancaBaud")), 9600);
         }},
        {"senha embaralhada; a confirmacao nunca e gravada",
         [](Ui_& ui) {
             ui.EdCNH->setText(QStringLiteral("chave#1"));
             ui.EdCNHCnf->setText(QStringLiteral("chave#1"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro&) {
             const QString gravada = r.ReadStringInteiro(QStringLiteral("CNH"));
             EXPECT_NE(gravada, QStringLiteral("chave#1"));
             EXPECT_EQ(EmbaralhaTexto(gravada, ChaveEmbaralhamento(gravada.size())), QStringLiteral("chave#1"));
             EXPECT_EQ(ui.EdCNH->text(), QStringLiteral("chave#1"));
         }},
        {"senhas diferentes",
         [](Ui_& ui) {
             ui.EdCNH->setText(QStringLiteral("a"));
             ui.EdCNHCnf->setText(QStringLiteral("A"));
             ui.Notebook1->setCurrentIndex(3);
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{QStringLiteral("A \"Senha\" não confere com a \"senha de confirmação\" digitada!")});
             EXPECT_EQ(d.mostradas.back().legenda, QStringLiteral("Pravix Config"));
             EXPECT_EQ(ui.Notebook1->currentIndex(), 0);
             EXPECT_TRUE(ui.EdCNH->hasFocus());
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
             EXPECT_FALSE(ui.cbUsarVarBan->isChecked());
             EXPECT_FALSE(r.ReadBool(QStringLiteral("USA_VARIOS_BANCOS")));
             EXPECT_TRUE(r.ReadBool(QStringLiteral("UsaBancoOffLine")));
         }},
        {"off-line com servidor so de brancos",
         [](Ui_& ui) {
             ui.cbUsarBancoOffline->setChecked(true);
             ui.cbUsarVarBan->setChecked(true);
             ui.edServidorLetra->setText(QStringLiteral("   "));
             ui.edDiretorioA->setText(QStringLiteral("C:\\A"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(),
                       QStringList{QStringLiteral("O campo \"servidor\" e/ou \"Endereço\" do banco online não está preenchido!")});
             EXPECT_FALSE(ui.cbUsarVarBan->isChecked());
             EXPECT_EQ(ui.pgConfiguracao->currentWidget(), ui.tsVarBancos);
             EXPECT_EQ(ui.Notebook1->currentIndex(), 0);
             EXPECT_FALSE(r.ValueExists(QStringLiteral("UsaBancoOffLine")));
         }},
        {"off-line sem endereco A foca o endereco",
         [](Ui_& ui) {
             ui.cbUsarBancoOffline->setChecked(true);
             ui.rgLocalizacaoLetra->setItemIndex(1);
             ui.edServidorLetra->setText(QStringLiteral("SRV"));
         },
         [](TRegistry&, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos().size(), 1);
             EXPECT_TRUE(ui.edDiretorioA->hasFocus());
         }},
        {"off-line com servidor local e vazio falha mesmo desabilitado",
         [](Ui_& ui) {
             ui.cbUsarBancoOffline->setChecked(true);
             ui.edDiretorioA->setText(QStringLiteral("C:\\A"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_FALSE(ui.edServidorLetra->isEnabled());
             EXPECT_EQ(d.Textos().size(), 1);
             EXPECT_FALSE(r.ValueExists(QStringLiteral("Servidor")));
         }},
        {"modo fiscal, TEF nenhum, copias 0 passa",
         [](Ui_& ui) {
             ui.POSSUI_IF->setChecked(true);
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
             ui.COPIAS_TEF->setText(QStringLiteral("0"));
         },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{QStringLiteral("Deverá selecionar 'Nº de cópias do Cupom TEF'!")});
             EXPECT_EQ(ui.Notebook1->currentIndex(), 2);
             EXPECT_FALSE(r.ValueExists(QStringLiteral("COPIAS_TEF")));
         }},
        {"sem modo fiscal as copias nao importam",
         [](Ui_& ui) { ui.COPIAS_TEF->setText(QStringLiteral("0")); },
         [](TRegistry&, Ui_&, DialogosRoteiro& d) { EXPECT_EQ(d.Textos(), QStringList{Sucesso}); }},
        {"copias vazias com modo fiscal: erro de conversao, nada gravado",
         [](Ui_& ui) {
             ui.NFCe->setChecked(true);
             ui.NFeWebServ_TpAmb->setItemIndex(1);
             ui.COPIAS_TEF->clear();
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             EXPECT_EQ(d.Erros(), QStringList{QStringLiteral("'' is not a valid integer value")});
             EXPECT_TRUE(d.Textos().isEmpty());
             EXPECT_FALSE(r.ValueExists(QStringLiteral("Servidor")));
         }},
        {"NFCe sem ambiente",
         [](Ui_& ui) {
             ui.NFCe->setChecked(true);
             ui.NFeWebServ_TpAmb->setItemIndex(-1);
         },
         [](TRegistry&, Ui_& ui, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{QStringLiteral("È necessário definir o \"Tipo de ambiente\"!")});
             EXPECT_EQ(ui.Notebook1->currentIndex(), 2);
         }},
        {"SAT sem ambiente passa",
         [](Ui_& ui) {
             ui.SAT->setChecked(true);
             ui.NFeWebServ_TpAmb->setItemIndex(-1);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NFeWebServ_TpAmb")), -1);
         }},
        {"hora invalida vira 01:00",
         [](Ui_& ui) { ui.edHora->setText(QStringLiteral("25:00")); },
         [](TRegistry& r, Ui_& ui, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadString(QStringLiteral("HORA_ENCOMENDA")), QStringLiteral("01:00"));
             EXPECT_EQ(ui.edHora->text(), QStringLiteral("01:00"));
         }},
        {"hora em branco vira 01:00",
         [](Ui_& ui) { ui.edHora->clear(); },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadString(QStringLiteral("HORA_ENCOMENDA")), QStringLiteral("01:00"));
         }},
        {"numeros: arredondamento, truncamento e absolutos",
         [](Ui_& ui) {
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
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED")), 0);
             EXPECT_FALSE(r.ReadBool(QStringLiteral("CONTAPED")));
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED2")), 2);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED3")), 4);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("BalancaTimeOut")), -1999);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NFeWebServ_Tentativas")), 3);
             EXPECT_DOUBLE_EQ(r.ReadFloat(QStringLiteral("NFCePrint_Windows_MargemEsquerda")), 1.5);
             EXPECT_EQ(r.ReadCurrency(QStringLiteral("VR_DUPLICATA")), 125000);
             EXPECT_EQ(r.ReadInteger(QStringLiteral("Caixa_Num")), 7);
         }},
        {"contador marcado arredonda",
         [](Ui_& ui) {
             ui.cbContador->setChecked(true);
             ui.eContador->setValue(150.5);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) { EXPECT_EQ(r.ReadInteger(QStringLiteral("NUMCONTAPED")), 150); }},
        {"impressao compacta desmarcada grava vazio",
         [](Ui_& ui) {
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
             ui.NFCeImpressaoEconomica->setChecked(true);
             ui.NFCeImpressoraWindows->setCurrentIndex(1);
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadString(QStringLiteral("NFCePrint_Windows")), QStringLiteral("Beta"));
         }},
        {"nenhum banco escolhido mantem a letra",
         [](Ui_& ui) { ui.rgSelBanco->setItemIndex(-1); },
         [](TRegistry& r, Ui_&, DialogosRoteiro& d) {
             EXPECT_EQ(d.Textos(), QStringList{Sucesso});
             EXPECT_EQ(r.ReadString(QStringLiteral("LETRABANCO")), QStringLiteral("D"));
         }},
        {"velocidade sem escolha grava 0",
         [](Ui_& ui) { ui.NFePrint_DeviceVelocidade->setCurrentIndex(-1); },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadInteger(QStringLiteral("NFePrint_DeviceBaud")), 0);
         }},
        {"baud da balanca sem escolha para depois da porta",
         [](Ui_& ui) {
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
             ui.MSG_IF->setPlainText(QStringLiteral("Linha 1\nLinha 2"));
             ui.cbxCharacterSetLetra->setEditText(QStringLiteral("  WIN1252\t"));
         },
         [](TRegistry& r, Ui_&, DialogosRoteiro&) {
             EXPECT_EQ(r.ReadString(QStringLiteral("MSG_IF")), QStringLiteral("Linha 1\r\nLinha 2"));
             EXPECT_EQ(r.ReadString(QStringLiteral("CONJUNTO_DE_CARACTERESLETRA")), QStringLiteral("WIN1252"));
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(CaminhoRegistro());
        GravaNoRegistro([](TRegistry& r) { r.WriteString(QStringLiteral("LETRABANCO"), QStringLiteral("D")); });
        descoberta.impressoras = {QStringLiteral("Alpha"), QStringLiteral("Beta")};
        auto janela = Janela();
        caso.prepara(*janela->ui);
        Grava(*janela);
        TRegistry registro;
        ASSERT_TRUE(registro.OpenKey(ChaveProduto.toString(), false));
        caso.verifica(registro, *janela->ui, dialogos);
    }
}

TEST_F(Gravacao, OrdemDasGravacoes)
{
    QFile::remove(CaminhoRegistro());
    CriaChaveVazia();
    auto janela = Janela();
    Grava(*janela);
    QFile arquivo(CaminhoRegistro());
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    QStringList nomes;
    static const QRegularExpression linha(QStringLiteral("^\"([^\"]+)\"="));
    for (const QString& texto : QString::fromUtf8(arquivo.readAll()).split(u'\n'))
        if (const auto achado = linha.match(texto); achado.hasMatch())
            nomes << achado.captured(1);
    QStringList esperados;
    for (const Configuracao* c : ConfiguracoesGravacao())
        esperados << c->nome.toString();
    EXPECT_EQ(nomes, esperados);
}

TEST_F(Gravacao, ChaveApagadaDepoisDaPartidaERecriada)
{
    auto janela = Janela();
    QFile::remove(CaminhoRegistro());
    Grava(*janela);
    EXPECT_EQ(dialogos.Textos(), QStringList{Sucesso});
    EXPECT_EQ(QuantosValores(), 141);
}

TEST_F(Gravacao, SemGravarClickNaoMostraSucesso)
{
    auto janela = Janela();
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
    QComboBox* drive = janela->ui->NFePrint_Drive;
    const int itens = drive->count();
    struct Caso {
        QString digitado;
        Qt::Key fim;
        qint32 guardado;
    };
    const Caso casos[] = {
        {QStringLiteral("Minha impressora"), Qt::Key_Return, -1},
        {QStringLiteral("Epson / Elgin"), Qt::Key_Return, 3},
        {QStringLiteral("Outra qualquer"), Qt::Key_Tab, -1},
        {QStringLiteral("Diebold"), Qt::Key_Tab, 4},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.digitado.toStdString());
        drive->setCurrentIndex(0);
        drive->lineEdit()->setFocus();
        drive->lineEdit()->selectAll();
        QTest::keyClicks(drive->lineEdit(), caso.digitado);
        QTest::keyClick(drive->lineEdit(), caso.fim);
        EXPECT_EQ(drive->count(), itens);
        Grava(*janela);
        EXPECT_EQ(AbreChave()->ReadInteger(QStringLiteral("NFePrint_Drive")), caso.guardado);
    }
}

}
