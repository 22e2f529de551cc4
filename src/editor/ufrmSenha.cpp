/*
 * Runs the access password dialog: the constructor builds the borderless form, makes the caption a
 * drag handle, hooks Enter in the edit and routes both buttons through ProtegeEvento. ShowModal
 * clears the result, runs the dialog's loop and turns anything but an accepted password into
 * mrCancel. OK compares the edit with SenhaAcesso; a wrong entry shows an error and counts in
 * TentativasSenha, and the fourth of the run ends the dialog as cancel. DefineResultado stores the
 * result before done runs, so the done override fills in cancel only when nothing set one.
 */
#include "ufrmSenha.h"
#include "ui_ufrmSenha.h"

#include "Ambiente.h"
#include "Dialogos.h"
#include "Imagens.h"
#include "bibliotecaForms.Panel.h"
#include "formularios/CaixaAlta.h"
#include "formularios/JanelaSemBorda.h"
#include "formularios/ProtegeEvento.h"

#include <QKeyEvent>
#include <QMouseEvent>

TfrmSenha* frmSenha = nullptr;
// Never reset here, so wrong entries add up across every showing of the dialog in one run.
int TentativasSenha = 0;

TfrmSenha::TfrmSenha(QWidget* parent) : QDialog(parent), ui(new Ui::TfrmSenha), m_arraste(new ArrasteJanela(this))
{
    // The global points at the newest dialog; the destructor clears it only while it still points
    // here, so the end of an older dialog leaves a newer one registered.
    frmSenha = this;
    ui->setupUi(this);
    AplicaImagensSenha(*ui);
    ConverteParaMaiusculas(ui->edSenha);
    ui->edSenha->installEventFilter(this);
    // The panel and its label both act as handles: ArrasteJanela follows them, and eventFilter
    // starts the drag on a mouse press.
    for (QWidget* alca : {static_cast<QWidget*>(ui->pnlLoginCaption), static_cast<QWidget*>(ui->lblFormCaption)}) {
        m_arraste->Acompanha(alca);
        alca->installEventFilter(this);
    }
    connect(ui->btnOK, &QAbstractButton::clicked, this, [this] { ProtegeEvento([this] { btnOKClick(ui->btnOK); }); });
    connect(ui->btnCancelar, &QAbstractButton::clicked, this,
            [this] { ProtegeEvento([this] { btnCancelarClick(ui->btnCancelar); }); });
    ProtegeEvento([this] { FormCreate(this); });
}

TfrmSenha::~TfrmSenha()
{
    if (frmSenha == this)
        frmSenha = nullptr;
    delete ui;
}

void TfrmSenha::FormCreate(QObject*)
{
    AjustaLayout();
    ui->btnOK->setAutoRaise(true);
    ui->btnCancelar->setAutoRaise(true);
}

void TfrmSenha::AjustaLayout()
{
    ui->pnlLogin->move(4, 4);
    ui->pnlForm->move(0, 0);
    // The outer panel is the login panel plus 4 pixels on each side: a 300 x 200 login panel gives
    // a 308 x 208 window.
    ui->pnlForm->resize(ui->pnlLogin->width() + 8, ui->pnlLogin->height() + 8);
    setFixedSize(ui->pnlForm->width(), ui->pnlForm->height());
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    PanelSemBorda({ui->pnlForm, ui->pnlLogin, ui->pnlLoginCaption, ui->pnlConfirma});
    ui->lblFormCaption->setText(QStringLiteral("Pravix Config [%1]").arg(windowTitle()));
}

TModalResult TfrmSenha::ShowModal()
{
    // Cleared on each showing so that a result from an earlier run does not carry into this one.
    m_resultado = mrNone;
    // An end asked for before (a signal during the start) shows nothing.
    if (Ambiente().TerminoPedido())
        return mrCancel;
    // Placed by the program: the dialog's own placement would shift it by
    // the frame that a borderless window does not have.
    CentraNaTela(this);
    exec();
    // An end ends the dialog's loop without a result: it counts as cancel,
    // and the dialog goes from the screen.
    if (isVisible())
        hide();
    // Only mrOk passes through; mrNone and mrCancel both come back as mrCancel.
    return m_resultado == mrOk ? mrOk : mrCancel;
}

void TfrmSenha::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    ProtegeEvento([this] { FormShow(this); });
}

void TfrmSenha::FormShow(QObject*)
{
    ui->edSenha->setFocus(Qt::OtherFocusReason);
}

void TfrmSenha::btnOKClick(QObject*)
{
    if (ui->edSenha->text() == QStringView(SenhaAcesso)) {
        DefineResultado(mrOk);
        return;
    }
    Dialogos().MessageBox(this, QStringLiteral("Senha inválida - Acesso negado!"), QStringLiteral("erro"),
                          Caixa::MB_OK | Caixa::MB_ICONERROR);
    ui->edSenha->setFocus(Qt::OtherFocusReason);
    // Compared with ==, so the box and the forced cancel come on exactly the fourth wrong entry of
    // the run.
    ++TentativasSenha;
    if (TentativasSenha == 4) {
        Dialogos().MessageBox(this, QStringLiteral("Número de tentativas esgotado !"), QStringLiteral("erro"),
                              Caixa::MB_OK | Caixa::MB_ICONERROR);
        DefineResultado(mrCancel);
    }
}

void TfrmSenha::btnCancelarClick(QObject*)
{
    DefineResultado(mrCancel);
}

void TfrmSenha::DefineResultado(TModalResult resultado)
{
    m_resultado = resultado;
    // m_resultado is set first, so the done override below sees a result and keeps it.
    QDialog::done(resultado == mrOk ? QDialog::Accepted : QDialog::Rejected);
}

void TfrmSenha::done(int resultado)
{
    // The system's close command, or anything else that ends the dialog
    // without a result of its own, counts as cancel.
    if (m_resultado == mrNone)
        m_resultado = mrCancel;
    QDialog::done(resultado);
}

bool TfrmSenha::edSenhaKeyPress(QObject*, QChar& Key)
{
    if (Key != QChar(13))
        return false;
    // The key is consumed and OK runs as if clicked; returning true lets eventFilter stop the
    // event.
    Key = QChar(0);
    btnOKClick(this);
    return true;
}

bool TfrmSenha::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == ui->edSenha && evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            QChar caractere(13);
            bool tomada = false;
            // Only Return and Enter reach edSenhaKeyPress; the event is stopped only when the
            // handler took it.
            ProtegeEvento([&] { tomada = edSenhaKeyPress(objeto, caractere); });
            return tomada;
        }
    }
    if (evento->type() == QEvent::MouseButtonPress && (objeto == ui->pnlLoginCaption || objeto == ui->lblFormCaption)) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        // The press still goes on to the base filter after the drag starts.
        m_arraste->Inicia(mouse->globalPosition().toPoint(), mouse->button());
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmSenha::keyPressEvent(QKeyEvent* evento)
{
    // Escape is not bound, and Enter outside the edit does not press a default button.
    if (evento->key() == Qt::Key_Escape || evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TfrmSenha::moveEvent(QMoveEvent* evento)
{
    QDialog::moveEvent(evento);
    // Runs after every move, drags included, to keep the dialog on screen.
    MantemNaTela(this);
}
