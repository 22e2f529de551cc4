// The first-run set as the other programs of the system expect to find it:
// every value line of the store file, name, type and stored form, in the
// order of the writes. Written out here, not taken from the settings table,
// so that a row moved or a value changed in the table shows.

#include "JanelaTeste.h"

#include <QFile>

namespace {

using namespace Qt::StringLiterals;

// The value lines of the store file, as they stand in it.
QStringList LinhasDeValor(const QString& caminho)
{
    // Reads the whole file at once, decodes it as UTF-8 and keeps, in file order, only the lines
    // whose first character is a double quote, so the header line, the bracketed key line and
    // blank lines fall out. A line such as "Segmento"=dword:00000002 is kept exactly as it stands,
    // with its quotes and type prefix. The comparison therefore covers name, type and stored form
    // in one check.
    QFile arquivo(caminho);
    // A store file that is missing or cannot be opened yields an empty list. The test then fails
    // with the whole expected set on one side and nothing on the other, instead of stopping.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    // Filled in the order the lines appear in the file, which is the order the comparison checks.
    QStringList linhas;
    // The split is on '\n' alone, so a file written with CR LF line ends would leave a trailing
    // '\r' on every kept line, and each line would then differ from the literal set. The empty
    // piece after a final newline does not start with a quote and is dropped like any blank line.
    for (const QString& linha : QString::fromUtf8(arquivo.readAll()).split(u'\n'))
        if (linha.startsWith(u'"'))
            linhas << linha;
    return linhas;
}

// 29 texts, 27 integers, 40 booleans and one currency amount.
const QStringList ConjuntoPrimeiraExecucao = {uR"("Servidor"="SERVIDOR")"_s,
                                              uR"("DbPorta"="3050")"_s,
                                              uR"("Caminho"="c:\\Pravix")"_s,
                                              uR"("Segmento"=dword:00000002)"_s,
                                              uR"("NFCe"=dword:00000000)"_s,
                                              uR"("NFePrint_Drive"=dword:00000000)"_s,
                                              uR"("NFePrint_DevicePorta"="COM1")"_s,
                                              uR"("NFePrint_DeviceBaud"=dword:00002580)"_s,
                                              uR"("NFCePrint_Windows"="")"_s,
                                              uR"("NFeGeral_TpDanfe"=dword:00000000)"_s,
                                              uR"("NFeGeral_FormaEmis"=dword:00000000)"_s,
                                              uR"("NFeGeral_LogoMarca"="")"_s,
                                              uR"("NFeGeral_Salvar"=dword:00000000)"_s,
                                              uR"("NFeGeral_PathSalvar"="")"_s,
                                              uR"("NFeWebServ_TpAmb"=dword:00000001)"_s,
                                              uR"("NFeWebServ_Visualizar"=dword:00000000)"_s,
                                              uR"("NFeWebServ_AjustarAut"=dword:00000000)"_s,
                                              uR"("NFeWebServ_Aguardar"=dword:00000000)"_s,
                                              uR"("NFeWebServ_Tentativas"=dword:00000000)"_s,
                                              uR"("NFeWebServ_Intervalo"=dword:00000000)"_s,
                                              uR"("ProxyHost"="")"_s,
                                              uR"("ProxyPorta"="")"_s,
                                              uR"("ProxyUser"="")"_s,
                                              uR"("ProxySenha"="")"_s,
                                              uR"("SAT"=dword:00000000)"_s,
                                              uR"("SAT_Modelo"=dword:00000000)"_s,
                                              uR"("SAT_CodAtivacao"="")"_s,
                                              uR"("SAT_NomeDLL"="")"_s,
                                              uR"("SAT_UTF8"=dword:00000000)"_s,
                                              uR"("SAT_FormatXML"=dword:00000001)"_s,
                                              uR"("SAT_PagCod"=dword:00000000)"_s,
                                              uR"("SAT_Versao"="")"_s,
                                              uR"("SAT_SwHAssinatura"="")"_s,
                                              uR"("POSSUI_IF"="")"_s,
                                              uR"("ICMS_7"="")"_s,
                                              uR"("ICMS_12"="")"_s,
                                              uR"("ICMS_17"="")"_s,
                                              uR"("ICMS_25"="")"_s,
                                              uR"("ISENTO"="")"_s,
                                              uR"("SUBS_TRIB"="")"_s,
                                              uR"("MSG_IF"="")"_s,
                                              uR"("COPIAS_TEF"=dword:00000001)"_s,
                                              uR"("COPIAS_ORCAMENTO"=dword:00000001)"_s,
                                              uR"("LOJA"="01")"_s,
                                              uR"("CONSISTIR_ESTOQUE"=dword:00000000)"_s,
                                              uR"("SENHA_LIBERACAO"="")"_s,
                                              uR"("LOCAL_SERVER"=dword:00000001)"_s,
                                              uR"("ALTERA_VR_VENDA"=dword:00000000)"_s,
                                              uR"("TIPO_COMISSAO"=dword:00000000)"_s,
                                              uR"("GRADE_UNICA"=dword:00000000)"_s,
                                              uR"("EXIBIR_ESTOQUE"=dword:00000001)"_s,
                                              uR"("EXIBIR_EMBALAGEM"=dword:00000001)"_s,
                                              uR"("EXIBIR_ICMS"=dword:00000001)"_s,
                                              uR"("VR_DUPLICATA"=hex:00,00,00,00,00,00,00,00)"_s,
                                              uR"("IMPRIME_ORCAMENTO"=dword:00000000)"_s,
                                              uR"("PROMOCAO_PDV"=dword:00000001)"_s,
                                              uR"("ESC_PDV"=dword:00000001)"_s,
                                              uR"("CONFIRMA_DATA"=dword:00000001)"_s,
                                              uR"("IF"=dword:00000000)"_s,
                                              uR"("COM"=dword:00000000)"_s,
                                              uR"("CARGA_AUTOMATICA"=dword:00000000)"_s,
                                              uR"("LIMPA_MOV"=dword:00000000)"_s,
                                              uR"("APAGA_TUDO"=dword:00000000)"_s,
                                              uR"("DT_VALIDADE"=dword:00000000)"_s,
                                              uR"("CONJUNTO_DE_CARACTERES"="NONE")"_s,
                                              uR"("PROCESSA_MOVIMENTO"=dword:00000000)"_s,
                                              uR"("TIPO_TEF"=dword:00000000)"_s,
                                              uR"("TIPO_PROMOCAO"=dword:00000000)"_s,
                                              uR"("PROMOCAOENTREDATAS"=dword:00000001)"_s,
                                              uR"("CONFIRMA_PRECO"=dword:00000000)"_s,
                                              uR"("CONFIRMA_PRECO_TROCA"=dword:00000000)"_s,
                                              uR"("ALIQUOTA"=dword:00000000)"_s,
                                              uR"("EXIBE_CONDPAGTO"=dword:00000001)"_s,
                                              uR"("PERMITE_ORCAMENTO"=dword:00000000)"_s,
                                              uR"("UTILIZAR_ST"=dword:00000001)"_s,
                                              uR"("CONEXAO_VPN"=dword:00000000)"_s,
                                              uR"("APARENCIA"=dword:00000001)"_s,
                                              uR"("CREDIARIO"=dword:00000000)"_s,
                                              uR"("POSSUI_GAVETA"=dword:00000000)"_s,
                                              uR"("EAN13"=dword:00000001)"_s,
                                              uR"("CONFEITARIA"=dword:00000000)"_s,
                                              uR"("IMPRESSORA_RESTAURANTE"=dword:00000000)"_s,
                                              uR"("POSSUI_BALANCA"=dword:00000000)"_s,
                                              uR"("BalancaModelo"=dword:00000000)"_s,
                                              uR"("BalancaPorta"="")"_s,
                                              uR"("BalancaBaud"=dword:00002580)"_s,
                                              uR"("BalancaData"=dword:00000008)"_s,
                                              uR"("BalancaParity"=dword:00000000)"_s,
                                              uR"("BalancaStop"=dword:00000000)"_s,
                                              uR"("BalancaHandShake"=dword:00000000)"_s,
                                              uR"("BalancaTimeOut"=dword:000007d0)"_s,
                                              uR"("BalancaMonitorar"=dword:00000001)"_s,
                                              uR"("VidalinkDiretorio"="")"_s,
                                              uR"("CONTAPED"=dword:00000000)"_s,
                                              uR"("QTD_FRACIONADA"=dword:00000000)"_s,
                                              uR"("NUMCONTAPED"=dword:00000000)"_s,
                                              uR"("TXENTREGA"="")"_s};

// Adds nothing to JanelaTeste. The test uses its CriaJanela, dialogos and CaminhoRegistro as they
// are, and the fixture only gives the test its own group name.
class PrimeiraExecucao : public JanelaTeste {};

// Fails on a missing, extra, renamed or reordered value line, or on a changed type or stored
// value, because the whole file is compared as one text against the literal list rather than as a
// set of names.
TEST_F(PrimeiraExecucao, GravaOs97ValoresComSeusTiposNaOrdem)
{
    // Ties the literal list to the count in the test's name and to the tally above it: 29 + 27 +
    // 40 + 1 = 97. Being an ASSERT, a row added to or dropped from the list stops the test here,
    // before the file comparison. The cause is then reported as a miscount rather than as a long
    // text difference.
    ASSERT_EQ(ConjuntoPrimeiraExecucao.size(), 97);
    // The store file is read only after the window exists, so what is checked is what creating the
    // window on a first run has left on disk. No other step of this test writes to it.
    auto janela = CriaJanela();
    // A first run must write its set without a dialog: any box recorded in dialogos.mostradas
    // while the window was created fails this check. Because it is an EXPECT, the file comparison
    // below still runs and reports its own difference.
    EXPECT_TRUE(dialogos.mostradas.empty());
    // As one text each, so that a failure shows the lines that differ.
    EXPECT_EQ(LinhasDeValor(CaminhoRegistro()).join(u'\n').toStdString(),
              ConjuntoPrimeiraExecucao.join(u'\n').toStdString());
}

} // namespace
