// The option lists filled at the main window's creation, on real combo boxes
// (choice-only or editable as on the window) and a machine made by the test.
#include "ListasOpcoes.h"

#include "DescobertaDispositivosDupla.h"
#include "Excecoes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QWidget>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// Readable failure messages for Qt texts.
[[maybe_unused]] static void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

namespace {

// Reads the item texts in index order. A box with no items gives an empty list, so it compares
// equal to an empty QStringList.
QStringList Itens(const QComboBox* combo)
{
    QStringList itens;
    for (int i = 0; i < combo->count(); ++i)
        itens.append(combo->itemText(i));
    return itens;
}

// Fixture shared by every test below. The members are destroyed in reverse order. So instalada
// goes first, then maquina, and janela is last, which means the boxes it owns outlive the
// discovery double.
class ListasOpcoesTeste : public ::testing::Test {
protected:
    // A box as the window's design leaves it: some items of its own, the
    // second one chosen, and for an editable box a typed text on top.
    QComboBox* Caixa(const QString& nome, bool editavel)
    {
        // Parenting to janela makes the fixture's widget own and delete each box, so the tests
        // never delete one.
        auto* combo = new QComboBox(&janela);
        combo->setObjectName(nome);
        combo->setEditable(editavel);
        combo->addItems({u"do desenho 1"_s, u"do desenho 2"_s});
        // Choosing the second designed item makes leftover state visible. A fill that kept the old
        // selection would still show "do desenho 2".
        combo->setCurrentIndex(1);
        // For an editable box, the typed text is set after the index, so it replaces the shown
        // item text.
        if (editavel)
            combo->setEditText(u"digitado"_s);
        return combo;
    }

    QWidget janela;
    DescobertaDispositivosDupla maquina;
    DescobertaDispositivosInstalada instalada{maquina};
};

// One fixed-list case. An escolhido of -1 with an empty mostrado means the fill leaves nothing
// chosen, as in the SAT_Modelo case.
struct CasoListaFixa {
    const char* nome;
    void (*carrega)(QComboBox*);
    QStringList itens;
    int escolhido;
    QString mostrado;
};

class ListaFixa : public ListasOpcoesTeste, public ::testing::WithParamInterface<CasoListaFixa> {};

TEST_P(ListaFixa, ReplacesTheDesignedItemsAndSelects)
{
    const CasoListaFixa& caso = GetParam();
    QComboBox* combo = Caixa(QString::fromLatin1(caso.nome), false);
    // The fill must replace the designed items entirely. So neither "do desenho" item may be left
    // in the compared list.
    caso.carrega(combo);
    EXPECT_EQ(Itens(combo), caso.itens);
    EXPECT_EQ(combo->currentIndex(), caso.escolhido);
    EXPECT_EQ(combo->currentText(), caso.mostrado);
}

// The name generator returns nome, so each case's test is named after its box, for example
// ListaFixa.ReplacesTheDesignedItemsAndSelects/ACBrTefQRCode. Names must stay unique and valid
// identifiers. Chosen index examples: QR code selects 1 ("Auto") and code page selects 6
// ("pc1252").
INSTANTIATE_TEST_SUITE_P(
    Listas, ListaFixa,
    ::testing::Values(
        CasoListaFixa{"ACBrTefGP",
                      &CarregaGerenciadoresTEF,
                      {u"Nenhum"_s, u"TefDial"_s, u"TefDisc"_s, u"HiperTef"_s, u"CliSiTef"_s, u"TefGpu"_s,
                       u"VeSPague"_s, u"Banese"_s, u"TefAuttar"_s, u"GoodCard"_s, u"FoxWin"_s, u"CliDTEF"_s,
                       u"Petrocard"_s, u"CrediShop"_s, u"TicketCar"_s, u"ConvCard"_s, u"Cappta"_s, u"PayGo"_s,
                       u"PayGoWeb"_s},
                      0,
                      u"Nenhum"_s},
        CasoListaFixa{"ACBrTefQRCode",
                      &CarregaOpcoesQRCode,
                      {u"Não Suportado"_s, u"Auto"_s, u"Exibir no PinPad"_s, u"Exibir na Tela"_s},
                      1,
                      u"Auto"_s},
        CasoListaFixa{"NFePrint_DeviceVelocidade", &CarregaVelocidades, {u"9600"_s, u"115200"_s}, 0, u"9600"_s},
        CasoListaFixa{"NFePrint_PaginaDeCodigo",
                      &CarregaPaginasDeCodigo,
                      {u"pcNone"_s, u"pc437"_s, u"pc850"_s, u"pc852"_s, u"pc860"_s, u"pcUTF8"_s, u"pc1252"_s},
                      6,
                      u"pc1252"_s},
        CasoListaFixa{"SAT_Modelo",
                      &CarregaModelosSAT,
                      {u"satNenhum"_s, u"satDinamico_cdecl"_s, u"satDinamico_stdcall"_s, u"mfe_Integrador_XML"_s},
                      -1,
                      QString()}),
    [](const ::testing::TestParamInfo<CasoListaFixa>& info) { return std::string(info.param.nome); });

// Item i must stand for ordinal i of NomesTiposTEF. Therefore the count must match the table's
// size, which is 19 in the case list above.
TEST_F(ListasOpcoesTeste, TefManagersNeverShowThePrefix)
{
    QComboBox* combo = Caixa(u"ACBrTefGP"_s, false);
    CarregaGerenciadoresTEF(combo);
    for (const QString& item : Itens(combo))
        EXPECT_FALSE(item.startsWith(u"gp"_s, Qt::CaseInsensitive)) << item.toStdString();
    // The index is the ordinal the settings store.
    EXPECT_EQ(combo->count(), int(NomesTiposTEF.size()));
}

// A machine with no ports, printers or USB. The printer port box ends empty with nothing chosen.
// The label box still gets LPT1, yet chooses nothing.
TEST_F(ListasOpcoesTeste, EmptyMachine)
{
    QComboBox* porta = Caixa(u"NFePrint_DevicePorta"_s, true);
    QComboBox* impressoras = Caixa(u"NFCeImpressoraWindows"_s, false);
    QComboBox* etiqueta = Caixa(u"Porta_ImpressoraEtiqueta"_s, true);

    CarregaPortasImpressora(porta);
    CarregaImpressorasInstaladas(impressoras);
    CarregaPortasEtiqueta(etiqueta);

    EXPECT_EQ(porta->count(), 0);
    EXPECT_EQ(porta->currentIndex(), -1);
    EXPECT_EQ(porta->currentText(), QString());
    EXPECT_EQ(impressoras->count(), 0);
    EXPECT_EQ(impressoras->currentText(), QString());
    EXPECT_EQ(Itens(etiqueta), QStringList{u"LPT1"_s});
    EXPECT_EQ(etiqueta->currentIndex(), -1);
    EXPECT_EQ(etiqueta->currentText(), QString());
}

// Both fill functions have the type void(*)(QComboBox*), so one initializer list can hold them.
TEST_F(ListasOpcoesTeste, TypedTextGoesWhenNothingIsSelected)
{
    // A box with a typed text and no items: clearing and selecting nothing
    // changes no index, and the text must still go.
    for (auto carrega : {&CarregaPortasImpressora, &CarregaPortasEtiqueta}) {
        QComboBox combo(&janela);
        combo.setEditable(true);
        combo.setEditText(u"LPT9"_s);
        // Precondition: an editable box with typed text and no items already has index -1. So only
        // the text can show whether the fill cleared it.
        ASSERT_EQ(combo.currentIndex(), -1);
        carrega(&combo);
        EXPECT_EQ(combo.currentIndex(), -1);
        EXPECT_EQ(combo.currentText(), QString());
    }
}

// Printers appear as RAW:name in the port lists and as plain names in the installed list. Only the
// printer port box selects its first item.
TEST_F(ListasOpcoesTeste, TwoPrintersNoSerialNoUsb)
{
    maquina.impressoras = {u"A"_s, u"B"_s};
    QComboBox* porta = Caixa(u"NFePrint_DevicePorta"_s, true);
    QComboBox* impressoras = Caixa(u"NFCeImpressoraWindows"_s, false);
    QComboBox* etiqueta = Caixa(u"Porta_ImpressoraEtiqueta"_s, true);

    CarregaPortasImpressora(porta);
    CarregaImpressorasInstaladas(impressoras);
    CarregaPortasEtiqueta(etiqueta);

    EXPECT_EQ(Itens(porta), (QStringList{u"RAW:A"_s, u"RAW:B"_s}));
    EXPECT_EQ(porta->currentIndex(), 0);
    EXPECT_EQ(porta->currentText(), u"RAW:A"_s);
    EXPECT_EQ(Itens(impressoras), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(impressoras->currentIndex(), -1);
    EXPECT_EQ(Itens(etiqueta), (QStringList{u"LPT1"_s, u"RAW:A"_s, u"RAW:B"_s}));
    EXPECT_EQ(etiqueta->currentIndex(), -1);
    EXPECT_EQ(etiqueta->currentText(), QString());
}

// Trace of the label list order: 3 COM ports, then 2 USB entries, then LPT1, then 2 RAW printers,
// giving 8 items with LPT1 at index 5. The printer port list takes only COM and RAW entries,
// giving 5 items.
TEST_F(ListasOpcoesTeste, EveryKindOfDeviceInItsPlace)
{
    maquina.portas = {u"COM1"_s, u"COM3"_s, u"COM12"_s};
    maquina.usb = {u"ZD220"_s, u"lp1"_s};
    maquina.impressoras = {u"Caixa"_s, u"escritorio"_s};
    QComboBox* porta = Caixa(u"NFePrint_DevicePorta"_s, true);
    QComboBox* etiqueta = Caixa(u"Porta_ImpressoraEtiqueta"_s, true);

    CarregaPortasImpressora(porta);
    CarregaPortasEtiqueta(etiqueta);

    EXPECT_EQ(Itens(porta), (QStringList{u"COM1"_s, u"COM3"_s, u"COM12"_s, u"RAW:Caixa"_s, u"RAW:escritorio"_s}));
    EXPECT_EQ(porta->currentText(), u"COM1"_s);
    EXPECT_EQ(Itens(etiqueta), (QStringList{u"COM1"_s, u"COM3"_s, u"COM12"_s, u"USB:ZD220"_s, u"USB:lp1"_s, u"LPT1"_s,
                                            u"RAW:Caixa"_s, u"RAW:escritorio"_s}));
    // The label box never chooses an item, even when it has several.
    EXPECT_EQ(etiqueta->currentIndex(), -1);
    // Both port lists look among the ports 1 to 64.
    EXPECT_EQ(maquina.maioresPortasPedidas, (QList<int>{64, 64}));
}

// The designed selection must be dropped. Index -1 is expected even though one new item exists.
TEST_F(ListasOpcoesTeste, InstalledPrintersClearTheChosenOne)
{
    maquina.impressoras = {u"Nova"_s};
    QComboBox* impressoras = Caixa(u"NFCeImpressoraWindows"_s, false);
    ASSERT_EQ(impressoras->currentText(), u"do desenho 2"_s);
    CarregaImpressorasInstaladas(impressoras);
    EXPECT_EQ(Itens(impressoras), QStringList{u"Nova"_s});
    EXPECT_EQ(impressoras->currentIndex(), -1);
    EXPECT_EQ(impressoras->currentText(), QString());
}

// The hook runs in the middle of the port search and records the box's state at that moment. Its
// starting values (true, -1) make the test fail if the hook never runs.
TEST_F(ListasOpcoesTeste, PrinterPortsHoldBackRepaintsWhileFilling)
{
    maquina.portas = {u"COM2"_s};
    QComboBox* porta = Caixa(u"NFePrint_DevicePorta"_s, true);
    bool atualizavaDurante = true;
    int itensDurante = -1;
    maquina.aoProcurarPortas = [&] {
        atualizavaDurante = porta->updatesEnabled();
        itensDurante = porta->count();
    };
    CarregaPortasImpressora(porta);
    EXPECT_FALSE(atualizavaDurante);
    EXPECT_EQ(itensDurante, 0) << "the designed items are cleared before the search";
    EXPECT_TRUE(porta->updatesEnabled());
    EXPECT_EQ(porta->currentText(), u"COM2"_s);
}

// A failing discovery ends the fill with its own error, and the list paints
// again afterwards, whichever discovery failed.
class FalhaDescoberta : public ListasOpcoesTeste, public ::testing::WithParamInterface<int> {};

// Parameter 0 makes the port search throw, and 1 makes the printer listing throw. In both cases
// the exception reaches the caller unchanged, and repaints are back on.
TEST_P(FalhaDescoberta, PrinterPortsPaintAgainAfterAFailure)
{
    auto falha = [] { throw ERegistryException(u"falhou"_s); };
    (GetParam() == 0 ? maquina.aoProcurarPortas : maquina.aoListarImpressoras) = falha;
    QComboBox* porta = Caixa(u"NFePrint_DevicePorta"_s, true);
    EXPECT_THROW(CarregaPortasImpressora(porta), ERegistryException);
    EXPECT_TRUE(porta->updatesEnabled());
}

INSTANTIATE_TEST_SUITE_P(Descobertas, FalhaDescoberta, ::testing::Values(0, 1));

TEST_F(ListasOpcoesTeste, PrinterPortsLeaveHeldRepaintsHeld)
{
    // A box whose repaints someone else is holding stays held after the fill.
    QComboBox* porta = Caixa(u"NFePrint_DevicePorta"_s, true);
    // Repaints are held before the fill. The fill must then restore this earlier state rather than
    // switch repaints on.
    porta->setUpdatesEnabled(false);
    CarregaPortasImpressora(porta);
    EXPECT_FALSE(porta->updatesEnabled());
    // Switching repaints back on afterwards works, so the hold was the test's own and stays under
    // the holder's control.
    porta->setUpdatesEnabled(true);
    EXPECT_TRUE(porta->updatesEnabled());
}

// The USB search throws, and LPT1 never appears. This matches the order traced above, where LPT1
// comes after the USB entries, so a failure stops the fill before LPT1 is added.
TEST_F(ListasOpcoesTeste, LabelPortsStopAtAFailingDiscovery)
{
    maquina.portas = {u"COM1"_s};
    maquina.aoProcurarUSB = [] { throw ERegistryException(u"falhou"_s); };
    QComboBox* etiqueta = Caixa(u"Porta_ImpressoraEtiqueta"_s, true);
    EXPECT_THROW(CarregaPortasEtiqueta(etiqueta), ERegistryException);
    EXPECT_FALSE(Itens(etiqueta).contains(u"LPT1"_s));
}

} // namespace
