#pragma once
// The main window: a borderless frame with a menu column, a caption bar of
// its own, five pages of settings and a bottom bar with "&Gravar". Its
// controls hold the live settings; the database access and the evaluator
// client read what they need of them through the small interfaces of their
// own layers (TelaConexao.h, TelaAvaliador.h), which the window implements.

#include "TelaAvaliador.h"
#include "TelaConexao.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class TfrmPrincipal;
}

class ArrasteJanela;
class QComboBox;
class QLabel;
class QToolButton;
class TRegistry;
class TShape;
struct Configuracao;

class TfrmPrincipal : public QWidget, public ITelaConexao, public ITelaAvaliador {
    Q_OBJECT

public:
    // Runs the creation handler: lists, settings load, rules.
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    // Makes the window visible; the first time, the show handler runs first
    // (password gate, first refresh and the silent save).
    void Mostra();

    // Shows page 0 to 4 and presses its menu button; any other index changes nothing.
    void MostraGuia(quint8 indice);

    // Handlers that other code calls directly with a Sender.
    void btnGravarClick(QObject* Sender);
    void cbGradeClick(QObject* Sender);
    void cbMobileAvaliador_AtivarClick(QObject* Sender);

    // The rules of dependent options.
    void AtualizaModoFiscal();
    void AtualizaTEF();

    static QString EmbaralhaTexto(const QString& texto, quint16 chave);

    // What the database access reads of the window before every connection.
    QString Usuario() const override;
    QString Senha() const override;
    QString Porta() const override;
    bool UsarBancoOffline() const override;
    bool UsarVariosBancos() const override;
    int LocalizacaoVariosBancos() const override;
    QString ServidorVariosBancos() const override;
    int BancoSelecionado() const override;
    QString PastaBanco(int indice) const override;
    int Localizacao() const override;
    QString Pasta() const override;
    QString Servidor(int indice) const override;

    // What the evaluator client reads of the window at each call.
    QString Loja() const override;
    int Caixa() const override;
    bool AvaliadorAtivo() const override;

protected:
    void moveEvent(QMoveEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The generated form: the window's own. Tests reach it through their one
    // accessor (AcessoTeste), the rest of the program through the window.
    Ui::TfrmPrincipal* const ui;
    friend struct AcessoTeste;

    void FormCreate(QObject* Sender);
    void AjustaLayout();
    void ConfiguraOpcoes();
    void FormShow(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void LigaEventos();
    void LigaRegras();
    void LigaFiltros();
    bool FiltraEdicao(QObject* objeto, QEvent* evento);

    // The control that holds a row of the settings table.
    QWidget* ControleDaLinha(const Configuracao& linha);

    // Settings load and first-run set.
    void CarregaConfiguracoes(TRegistry& registro);
    void CarregaLinha(TRegistry& registro, const Configuracao& linha);
    void GravaPrimeiraExecucao(TRegistry& registro);

    // Validation and save.
    bool ValidaDados();
    void GravaLinha(TRegistry& registro, const Configuracao& linha);

    // Page and frame handlers.
    void pnlFormCaprionMouseDown(QObject* Sender, Qt::MouseButton botao, const QPoint& posicaoGlobal);
    void btnMinimizarClick(QObject* Sender);
    void btnCloseClick(QObject* Sender);
    void scButton1Click(QObject* Sender);

    // Test buttons.
    void btnTestarConecxaoClick(QObject* Sender);
    void btnCelularTestarAvaliadorClick(QObject* Sender);
    void btnCelularSimularAvaliacaoClick(QObject* Sender);

    // Input filters and pickers.
    void Gerente_ComissaoKeyPress(QObject* Sender, QChar& Key);
    void EdVencdaCliPadraoKeyPress(QObject* Sender, QChar& Key);
    void COPIAS_ORCAMENTOKeyPress(QObject* Sender, QChar& Key);
    void EdVencdaCliPadraoExit(QObject* Sender);
    void EdTranfFornPadraoExit(QObject* Sender);
    void EdTranfCliePadraoExit(QObject* Sender);
    void sbtnLogoMarcaClick(QObject* Sender);
    void sbtnPathSalvarClick(QObject* Sender);

    // Scale test.
    void btnBalancaTesteClick(QObject* Sender);

    // Rules bound to check boxes and radio groups.
    void NFCeClick(QObject* Sender);
    void POSSUI_IFClick(QObject* Sender);
    void NFCeImpressaoEconomicaClick(QObject* Sender);
    void cbPossuiBalancaClick(QObject* Sender);
    void rgTipoTEFClick(QObject* Sender);
    void ACBrTipoTEFClick(QObject* Sender);
    void cbUsarBancoOfflineClick(QObject* Sender);
    void cbUsarVarBanClick(QObject* Sender);
    void rgLocalizacaoClick(QObject* Sender);
    void rgLocalizacaoLetraClick(QObject* Sender);
    void cbContadorClick(QObject* Sender);
    void ckbxCEClick(QObject* Sender);

    void HabilitaNFCe();
    void HabilitaImpressoraFiscal(bool ligado);
    void HabilitaBalanca();
    void HabilitaRotuloCombo(QLabel* rotulo, QComboBox* combo, bool ligado);
    void PintaBotaoAvaliador(TShape* forma, QToolButton* botao, bool ligado);

    // While one action that uses the database, a device or the store runs,
    // a press of another such action is ignored: one made while its boxes
    // and pending messages let input through is refused here, and what was
    // pressed while the window did not answer at all (a wait that runs no
    // messages) is dropped when the action ends, instead of running then.
    // Only a way out of the window is kept (ManeirasDeSair). Held for the
    // action's time; false when another one is already running.
    class Ocupacao {
    public:
        explicit Ocupacao(TfrmPrincipal& janela) : m_janela(janela), m_livre(!janela.m_ocupada)
        {
            m_janela.m_ocupada = true;
        }
        ~Ocupacao()
        {
            if (!m_livre)
                return;
            m_janela.DescartaEntradaDaOcupacao();
            m_janela.m_ocupada = false;
        }
        Ocupacao(const Ocupacao&) = delete;
        Ocupacao& operator=(const Ocupacao&) = delete;
        explicit operator bool() const { return m_livre; }

    private:
        TfrmPrincipal& m_janela;
        const bool m_livre;
    };

    // The controls that close the window: a press of one is never dropped.
    QList<QObject*> ManeirasDeSair() const;
    void DescartaEntradaDaOcupacao() noexcept;

    ArrasteJanela* m_arraste;
    bool m_mostrada = false;
    bool m_senhaCancelada = false;
    bool m_ocupada = false;
    // The window's controls by name, for the rows of the settings table.
    QHash<QString, QWidget*> m_controles;
    // What the database access and the evaluator read, from the window's
    // creation until the first step of its destruction.
    std::optional<SubstituiCostura<ITelaConexao>> m_comoTelaConexao{std::in_place, *this};
    std::optional<SubstituiCostura<ITelaAvaliador>> m_comoTelaAvaliador{std::in_place, *this};
};

// The main window, the first of the program's three global objects
// (frmPrincipal, then frmSenha in ufrmSenha.h, then DmMaster in uDmMaster.h).
extern TfrmPrincipal* frmPrincipal;
