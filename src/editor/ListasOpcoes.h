#pragma once
// The option lists that the main window fills at creation, before the
// settings are loaded. Each fill replaces the list's items; the stored
// settings are indexes into these lists or texts matched against them, so
// the names and their order are fixed.

#include <QStringView>

#include <array>

class QComboBox;

// Highest serial port number that the port lists look for.
inline constexpr int MaiorPortaSerial = 64;

// Value names of the TEF manager kinds, by ordinal (shown without "gp").
inline constexpr std::array<QStringView, 19> NomesTiposTEF = {
    u"gpNenhum",    u"gpTefDial",   u"gpTefDisc",  u"gpHiperTef", u"gpCliSiTef", u"gpTefGpu",    u"gpVeSPague",
    u"gpBanese",    u"gpTefAuttar", u"gpGoodCard", u"gpFoxWin",   u"gpCliDTEF",  u"gpPetrocard", u"gpCrediShop",
    u"gpTicketCar", u"gpConvCard",  u"gpCappta",   u"gpPayGo",    u"gpPayGoWeb",
};

// Texts of the QR-code display choices, by ordinal.
inline constexpr std::array<QStringView, 4> TextosExibicaoQRCode = {
    u"Não Suportado",
    u"Auto",
    u"Exibir no PinPad",
    u"Exibir na Tela",
};

// Receipt printer speeds.
inline constexpr std::array<QStringView, 2> VelocidadesImpressora = {u"9600", u"115200"};

// Value names of the receipt printer code pages, by ordinal.
inline constexpr std::array<QStringView, 7> NomesPaginasDeCodigo = {
    u"pcNone", u"pc437", u"pc850", u"pc852", u"pc860", u"pcUTF8", u"pc1252",
};

// Value names of the SAT models, by ordinal.
inline constexpr std::array<QStringView, 4> NomesModelosSAT = {
    u"satNenhum",
    u"satDinamico_cdecl",
    u"satDinamico_stdcall",
    u"mfe_Integrador_XML",
};

// TEF managers; the first is selected.
void CarregaGerenciadoresTEF(QComboBox* combo);
// QR-code display choices; "Auto" is selected.
void CarregaOpcoesQRCode(QComboBox* combo);
// Receipt printer ports: the serial ports that open, then "RAW:" + each
// installed printer. The first is selected, none when the list is empty.
void CarregaPortasImpressora(QComboBox* combo);
// Receipt printer speeds; "9600" is selected.
void CarregaVelocidades(QComboBox* combo);
// Receipt printer code pages; "pc1252" is selected.
void CarregaPaginasDeCodigo(QComboBox* combo);
// SAT models; none is selected.
void CarregaModelosSAT(QComboBox* combo);
// Installed printers for the compact print; none is selected.
void CarregaImpressorasInstaladas(QComboBox* combo);
// Label printer ports: serial ports, "USB:" + each USB printer, "LPT1",
// "RAW:" + each installed printer. None is selected.
void CarregaPortasEtiqueta(QComboBox* combo);
