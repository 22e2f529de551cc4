#include "uConfig.h"
#include "ui_uConfig.h"

#include "Ambiente.h"
#include "BibliotecaDB.Connection.h"
#include "EmbaralhaSenha.h"
#include "Excecoes.h"
#include "Imagens.h"
#include "ListasOpcoes.h"
#include "TabelaConfiguracoes.h"
#include "bibliotecaForms.Panel.h"
#include "dispositivos/Dispositivos.h"
#include "formularios/CaixaAlta.h"
#include "formularios/JanelaSemBorda.h"
#include "formularios/ProtegeEvento.h"
#include "formularios/TextoInteiro.h"
#include "registro/Registro.h"
#include "uDmMaster.h"
#include "ufrmSenha.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHash>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmPrincipal* frmPrincipal = nullptr;

namespace {

// Makes `filho` fill its parent, following its size.
void AlinhaCliente(QWidget* filho)
{
    QWidget* pai = filho->parentWidget();
    if (!pai)
        return;
    if (!pai->layout()) {
        auto* layout = new QVBoxLayout(pai);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (pai->layout()->indexOf(filho) < 0)
        pai->layout()->addWidget(filho);
}

void DefineCorTexto(QWidget* controle, const QColor& cor)
{
    QPalette paleta = controle->palette();
    paleta.setColor(QPalette::ButtonText, cor);
    paleta.setColor(QPalette::WindowText, cor);
    controle->setPalette(paleta);
}

}

TfrmPrincipal::TfrmPrincipal(QWidget* parent)
    : QWidget(parent), ui(new Ui::TfrmPrincipal), m_arraste(new ArrasteJanela(this))
{
    // The global refers to the window from the start of its creation, so
    // that code run by the creation handler can already reach it.
    frmPrincipal = this;
    ui->setupUi(this);
    AplicaImagensPrincipal(*ui);
    ConverteMarcadasParaMaiusculas(this);
    AceitaTextosInteiros(this);
    LigaEventos();
    ProtegeEvento([this] { FormCreate(this); });
}

TfrmPrincipal::~TfrmPrincipal()
{
    // From here on the lower layers no longer reach a window being taken apart.
    m_comoTelaConexao.reset();
    m_comoTelaAvaliador.reset();
    if (frmPrincipal == this)
        frmPrincipal = nullptr;
    ProtegeEvento([this] { FormDestroy(this); });
    delete ui;
}

void TfrmPrincipal::FormCreate(QObject*)
{
    ui->LblMobielIP->setText(QString());
    DataDoSistema = Ambiente().Hoje();
    ConfigServerCriar();
    AjustaLayout();

    // The five page buttons are one group: exactly one stays pressed.
    auto* grupo = new QButtonGroup(this);
    grupo->setObjectName(QStringLiteral("grupoMenu"));
    grupo->setExclusive(true);
    for (QAbstractButton* botao :
         {static_cast<QAbstractButton*>(ui->btnMenuBancoDeDados),
          static_cast<QAbstractButton*>(ui->btnMenuSegmentoComercial),
          static_cast<QAbstractButton*>(ui->btnMenuNfceSatEcf), static_cast<QAbstractButton*>(ui->btnMenuGeral),
          static_cast<QAbstractButton*>(ui->btnMenuVendas)}) {
        botao->setCheckable(true);
        grupo->addButton(botao);
    }

    ui->btnMinimizar->setAutoRaise(true);
    ui->btnClose->setAutoRaise(true);
    ui->btnTestarConecxao->setAutoRaise(true);
    DefineCorTexto(ui->btnTestarConecxao, Qt::white);
    ui->btnCelularTestarAvaliador->setAutoRaise(true);
    ui->btnCelularSimularAvaliacao->setAutoRaise(true);
    ui->LblBalancaTeste->setText(QString());

    AlinhaCliente(ui->pnlBalanca);
    AlinhaCliente(ui->pnlImpressoraTermica);
    PanelSemBorda({ui->Panel1, ui->Panel4, ui->pnlNumCaixa, ui->pnlBalanca, ui->pnlImpressoraTermica,
                   ui->pnlNFCeImpressoraCompacta});

    ui->PageControl1->setCurrentIndex(0);
    ui->PageControl1->setDocumentMode(true);
    ui->NFCeOrSAT->setCurrentIndex(0);
    ui->PageControl2->setCurrentIndex(0);

    ConfiguraOpcoes();

    // The settings load, or the first-run set. Whatever happens in it, the
    // store is released and then the fiscal-mode and TEF rules run; the
    // first error, of the load or else of the release, is the one passed on.
    const auto regras = qScopeGuard([this] {
        // At an edge of their own, as this may run while an error passes:
        // they only set the controls' states, but should they ever fail, that
        // is reported and the load's error still follows.
        ProtegeEvento([this] {
            AtualizaModoFiscal();
            AtualizaTEF();
        });
    });
    // Released by hand when the load went well, so that a failed write
    // shows; after a failed load by its destructor, quietly, so that the
    // load's error shows. Made after the rules' guard: released before they run.
    TRegistry registro;
    if (registro.OpenKey(ChaveProduto.toString(), false)) {
        CarregaConfiguracoes(registro);
        registro.CloseKey();
    } else {
        GravaPrimeiraExecucao(registro);
    }
    registro.Liberar();
}

void TfrmPrincipal::ConfiguraOpcoes()
{
    // The port and printer lists share one look at the machine.
    const DescobertaUnica maquina;
    CarregaGerenciadoresTEF(ui->ACBrTefGP);
    CarregaOpcoesQRCode(ui->ACBrTefQRCode);
    ui->NFePrint_Drive->setCurrentIndex(0);
    CarregaPortasImpressora(ui->NFePrint_DevicePorta);
    CarregaVelocidades(ui->NFePrint_DeviceVelocidade);
    CarregaPaginasDeCodigo(ui->NFePrint_PaginaDeCodigo);
    CarregaModelosSAT(ui->SAT_Modelo);
    CarregaImpressorasInstaladas(ui->NFCeImpressoraWindows);
    // Refilling the items must not lose the port the window shows by design.
    const QString portaEtiqueta = ui->Porta_ImpressoraEtiqueta->currentText();
    CarregaPortasEtiqueta(ui->Porta_ImpressoraEtiqueta);
    ui->Porta_ImpressoraEtiqueta->setCurrentIndex(-1);
    ui->Porta_ImpressoraEtiqueta->setEditText(portaEtiqueta);
}

void TfrmPrincipal::AjustaLayout()
{
    ui->Notebook1->move(0, ui->pnlFormCaprion->height() + 4);
    ui->pnlGuias->move(ui->pnlMenu->width() + 4, 4);
    ui->pnlGuias->resize(ui->Notebook1->width(), ui->pnlGuias->height());
    ui->pnlForm->resize(ui->pnlMenu->width() + ui->pnlGuias->width() + 8, ui->pnlGuias->height() + 8);
    setFixedSize(ui->pnlForm->width(), ui->pnlForm->height());
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    PanelSemBorda({ui->pnlMenu, ui->pnlFormCaprion, ui->pnlForm, ui->pnlGuias, ui->Panel2, ui->pnl_logotipo});
    PanelSemBorda({ui->pnlGuiaBancoDeDados, ui->Panel3, ui->Panel5, ui->Panel6, ui->Panel7});
    ui->pgConfiguracao->setDocumentMode(true);
    ui->PageControl2->setDocumentMode(true);
    ui->lblFormCaption->setText(windowTitle());
}

void TfrmPrincipal::LigaEventos()
{
    const auto liga = [this](QAbstractButton* botao, void (TfrmPrincipal::*manipulador)(QObject*)) {
        connect(botao, &QAbstractButton::clicked, this,
                [this, botao, manipulador] { ProtegeEvento([&] { (this->*manipulador)(botao); }); });
    };
    connect(ui->btnMenuBancoDeDados, &QAbstractButton::clicked, this, [this] { MostraGuia(0); });
    connect(ui->btnMenuSegmentoComercial, &QAbstractButton::clicked, this, [this] { MostraGuia(1); });
    connect(ui->btnMenuNfceSatEcf, &QAbstractButton::clicked, this, [this] { MostraGuia(2); });
    connect(ui->btnMenuGeral, &QAbstractButton::clicked, this, [this] { MostraGuia(3); });
    connect(ui->btnMenuVendas, &QAbstractButton::clicked, this, [this] { MostraGuia(4); });
    liga(ui->btnMinimizar, &TfrmPrincipal::btnMinimizarClick);
    liga(ui->btnClose, &TfrmPrincipal::btnCloseClick);
    liga(ui->scButton1, &TfrmPrincipal::scButton1Click);
    liga(ui->btnGravar, &TfrmPrincipal::btnGravarClick);
    liga(ui->btnBalancaTeste, &TfrmPrincipal::btnBalancaTesteClick);
    liga(ui->btnTestarConecxao, &TfrmPrincipal::btnTestarConecxaoClick);
    liga(ui->btnCelularTestarAvaliador, &TfrmPrincipal::btnCelularTestarAvaliadorClick);
    liga(ui->btnCelularSimularAvaliacao, &TfrmPrincipal::btnCelularSimularAvaliacaoClick);

    m_arraste->Acompanha(ui->pnlFormCaprion);
    m_arraste->Acompanha(ui->lblFormCaption);
    ui->pnlFormCaprion->installEventFilter(this);
    ui->lblFormCaption->installEventFilter(this);

    LigaRegras();
    LigaFiltros();
}

bool TfrmPrincipal::eventFilter(QObject* objeto, QEvent* evento)
{
    bool tomado = false;
    ProtegeEvento([&] { tomado = FiltraEdicao(objeto, evento); });
    if (tomado)
        return true;
    if (evento->type() == QEvent::MouseButtonPress && (objeto == ui->pnlFormCaprion || objeto == ui->lblFormCaption)) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        ProtegeEvento([&] { pnlFormCaprionMouseDown(objeto, mouse->button(), mouse->globalPosition().toPoint()); });
    }
    return QWidget::eventFilter(objeto, evento);
}

void TfrmPrincipal::pnlFormCaprionMouseDown(QObject*, Qt::MouseButton botao, const QPoint& posicaoGlobal)
{
    // Any mouse button drags, as on the original caption bar.
    m_arraste->Inicia(posicaoGlobal, botao);
}

void TfrmPrincipal::Mostra()
{
    if (!m_mostrada) {
        m_mostrada = true;
        // Placed first, so that a box of the first showing's save comes up
        // centred over the window where it will stand.
        CentraNaTela(this);
        ProtegeEvento([this] { FormShow(this); });
        if (m_senhaCancelada)
            Ambiente().Termina();
        // After a cancelled password the run ends without the window being used.
        if (Ambiente().TerminoPedido())
            return;
    }
    show();
}

void TfrmPrincipal::FormShow(QObject* Sender)
{
    // A cancel asks for the end once the steps below have run (Mostra), in
    // every outcome: until then their boxes, and the report of an error
    // among them, are still shown and answered.
    m_senhaCancelada = frmSenha->ShowModal() == mrCancel;
    // An end asked for while the dialog was open (a signal) stops the work here.
    if (Ambiente().TerminoPedido())
        throw EAbort();
    POSSUI_IFClick(this);
    ckbxCEClick(this);
    rgLocalizacaoClick(this);
    MostraGuia(0);
    cbGradeClick(Sender);
    btnGravarClick(Sender);
}

void TfrmPrincipal::MostraGuia(quint8 indice)
{
    QAbstractButton* const botoes[] = {ui->btnMenuBancoDeDados, ui->btnMenuSegmentoComercial, ui->btnMenuNfceSatEcf,
                                       ui->btnMenuGeral, ui->btnMenuVendas};
    if (indice > 4)
        return;
    ui->Notebook1->setCurrentIndex(indice);
    if (!botoes[indice]->isChecked())
        botoes[indice]->setChecked(true);
}

void TfrmPrincipal::moveEvent(QMoveEvent* evento)
{
    QWidget::moveEvent(evento);
    MantemNaTela(this);
}

void TfrmPrincipal::btnMinimizarClick(QObject*)
{
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TfrmPrincipal::btnCloseClick(QObject*)
{
    close();
}

void TfrmPrincipal::scButton1Click(QObject*)
{
    close();
}

void TfrmPrincipal::closeEvent(QCloseEvent* evento)
{
    // Closing does not save and does not ask; the window is the main one,
    // so the run ends, as on a signal: an action still running (the window
    // was closed from its boxes or pending messages) stops, and no further
    // request, retry, wait or box follows.
    evento->accept();
    Ambiente().Termina();
}

QList<QObject*> TfrmPrincipal::ManeirasDeSair() const
{
    return {ui->btnClose, ui->scButton1};
}

void TfrmPrincipal::DescartaEntradaDaOcupacao() noexcept
{
    ProtegeEvento([this] { Ambiente().DescartaEntradaPendente(ManeirasDeSair()); });
}

void TfrmPrincipal::FormDestroy(QObject*)
{
    ConfigServerLiberar();
}

QString TfrmPrincipal::EmbaralhaTexto(const QString& texto, quint16 chave)
{
    return ::EmbaralhaTexto(texto, chave);
}

QWidget* TfrmPrincipal::ControleDaLinha(const Configuracao& linha)
{
    // The controls are looked up once, in one walk of the window; of two
    // with one name the first found is the one.
    if (m_controles.isEmpty()) {
        for (QWidget* controle : findChildren<QWidget*>()) {
            const QString nome = controle->objectName();
            if (!nome.isEmpty() && !m_controles.contains(nome))
                m_controles.insert(nome, controle);
        }
    }
    const QString nome = linha.controle.toString();
    QWidget* controle = m_controles.value(nome);
    if (!controle)
        throw Exception(QStringLiteral("Controle não encontrado: %1").arg(nome));
    return controle;
}
