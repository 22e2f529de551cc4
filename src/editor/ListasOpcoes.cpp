#include "ListasOpcoes.h"

#include "dispositivos/Dispositivos.h"

#include <QComboBox>
#include <QStringList>

namespace {

// Holds back a widget's repaints while a list is rebuilt and gives them back
// however the rebuild ends. Restores the widget's own setting, so a widget
// whose repaints were already held stays held.
class SuspendeAtualizacaoTela {
public:
    explicit SuspendeAtualizacaoTela(QWidget* widget)
        : m_widget(widget), m_jaSuspensa(widget->testAttribute(Qt::WA_ForceUpdatesDisabled))
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~SuspendeAtualizacaoTela() { m_widget->setUpdatesEnabled(!m_jaSuspensa); }

    SuspendeAtualizacaoTela(const SuspendeAtualizacaoTela&) = delete;
    SuspendeAtualizacaoTela& operator=(const SuspendeAtualizacaoTela&) = delete;

private:
    QWidget* m_widget;
    bool m_jaSuspensa;
};

template <std::size_t N>
void AdicionaItens(QComboBox* combo, const std::array<QStringView, N>& textos, qsizetype inicio = 0)
{
    for (QStringView texto : textos)
        combo->addItem(texto.mid(inicio).toString());
}

void AdicionaComPrefixo(QComboBox* combo, QStringView prefixo, const QStringList& nomes)
{
    for (const QString& nome : nomes)
        combo->addItem(prefixo.toString() + nome);
}

// Selects an item; an index out of range selects none. An editable box with
// nothing selected shows no text either: the settings load reads that text.
// (Qt 6 clears it on its own; saying so here keeps it true on any version.)
void Seleciona(QComboBox* combo, int indice)
{
    combo->setCurrentIndex(indice);
    if (combo->currentIndex() < 0 && combo->isEditable())
        combo->clearEditText();
}

// Filling an empty box selects its first item by itself; these lists start
// with nothing selected.
void DeixaSemSelecao(QComboBox* combo)
{
    Seleciona(combo, -1);
}

} // namespace

void CarregaGerenciadoresTEF(QComboBox* combo)
{
    combo->clear();
    // The items drop the "gp" prefix; the index stays the ordinal.
    AdicionaItens(combo, NomesTiposTEF, 2);
    Seleciona(combo, 0);
}

void CarregaOpcoesQRCode(QComboBox* combo)
{
    combo->clear();
    AdicionaItens(combo, TextosExibicaoQRCode);
    Seleciona(combo, 1);
}

void CarregaPortasImpressora(QComboBox* combo)
{
    {
        SuspendeAtualizacaoTela suspensa(combo);
        combo->clear();
        IDescobertaDispositivos& descoberta = DescobertaDispositivos();
        combo->addItems(descoberta.PortasSeriais(MaiorPortaSerial));
        AdicionaComPrefixo(combo, u"RAW:", descoberta.ImpressorasInstaladas());
    }
    Seleciona(combo, 0);
}

void CarregaVelocidades(QComboBox* combo)
{
    combo->clear();
    AdicionaItens(combo, VelocidadesImpressora);
    Seleciona(combo, 0);
}

void CarregaPaginasDeCodigo(QComboBox* combo)
{
    combo->clear();
    AdicionaItens(combo, NomesPaginasDeCodigo);
    Seleciona(combo, combo->findText(QStringLiteral("pc1252")));
}

void CarregaModelosSAT(QComboBox* combo)
{
    combo->clear();
    AdicionaItens(combo, NomesModelosSAT);
    DeixaSemSelecao(combo);
}

void CarregaImpressorasInstaladas(QComboBox* combo)
{
    DeixaSemSelecao(combo);
    combo->clear();
    combo->addItems(DescobertaDispositivos().ImpressorasInstaladas());
    DeixaSemSelecao(combo);
}

void CarregaPortasEtiqueta(QComboBox* combo)
{
    combo->clear();
    IDescobertaDispositivos& descoberta = DescobertaDispositivos();
    combo->addItems(descoberta.PortasSeriais(MaiorPortaSerial));
    AdicionaComPrefixo(combo, u"USB:", descoberta.ImpressorasUSB());
    combo->addItem(QStringLiteral("LPT1"));
    AdicionaComPrefixo(combo, u"RAW:", descoberta.ImpressorasInstaladas());
    DeixaSemSelecao(combo);
}
