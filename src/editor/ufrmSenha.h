#pragma once
// The access password dialog: one edit, "OK" and "Cancelar". The fourth
// wrong password of the run closes it with the cancel result.

#include <QDialog>

namespace Ui {
class TfrmSenha;
}

class ArrasteJanela;

// Modal results as the main window reads them.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TfrmSenha : public QDialog {
    Q_OBJECT

public:
    explicit TfrmSenha(QWidget* parent = nullptr);
    ~TfrmSenha() override;

    // Shows the dialog modally; mrOk when the password was accepted, else mrCancel.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return m_resultado; }

    void btnOKClick(QObject* Sender);
    void btnCancelarClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* evento) override;
    void moveEvent(QMoveEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

private:
    // The generated form: the window's own. Tests reach it through their one
    // accessor (AcessoTeste), the rest of the program through the window.
    Ui::TfrmSenha* const ui;
    friend struct AcessoTeste;

    void FormCreate(QObject* Sender);
    void AjustaLayout();
    void FormShow(QObject* Sender);
    // Returns true when the key was taken (Enter).
    bool edSenhaKeyPress(QObject* Sender, QChar& Key);
    void DefineResultado(TModalResult resultado);

    ArrasteJanela* m_arraste;
    TModalResult m_resultado = mrNone;
};

// The one fixed access password.
inline constexpr char16_t SenhaAcesso[] = u"MIRE740";
// Wrong passwords typed since the program started.
extern int TentativasSenha;
extern TfrmSenha* frmSenha;
