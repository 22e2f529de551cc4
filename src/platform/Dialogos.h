#pragma once
// The dialogs seam: every modal box, picker and error report of the program
// goes through here, so tests answer them without a real modal loop.

#include <QString>
#include <QStringList>

class QWidget;
class Exception;

// Flags and answers in the values of the platform's message box, which the
// callers are written against.
namespace Caixa {
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MASCARA_BOTOES = 0x0F;
constexpr unsigned MASCARA_ICONE = 0xF0;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
}

class IDialogos {
public:
    virtual ~IDialogos() = default;

    // Once an end of the run is asked for, every dialog here but the error
    // report shows nothing and raises EAbort, also when the end comes while
    // it is open: no dialog is ever answered on the user's behalf.

    // Modal message box owned by `dono` (may be null); returns the button pressed.
    virtual int MessageBox(QWidget* dono, const QString& texto, const QString& legenda, unsigned flags) = 0;
    // The plain message dialog: the text, the application's title, one OK button.
    virtual void ShowMessage(const QString& texto) = 0;
    // The standard report of an error that no handler caught. Never throws:
    // after an end it shows nothing.
    virtual void ReportaErro(const QString& texto) = 0;
    // Open-file picker; `filtros` as "Description (*.ext)". Empty when cancelled.
    virtual QString SelecionaArquivo(QWidget* dono, const QString& titulo, const QStringList& filtros,
                                     const QString& pastaInicial) = 0;
    // Folder picker. Empty when cancelled.
    virtual QString SelecionaPasta(QWidget* dono, const QString& titulo, const QString& pastaInicial) = 0;
};

// The Qt dialogs, unless a test installed a double (Costura.h).
IDialogos& Dialogos();

class DialogosQt final : public IDialogos {
public:
    int MessageBox(QWidget* dono, const QString& texto, const QString& legenda, unsigned flags) override;
    void ShowMessage(const QString& texto) override;
    void ReportaErro(const QString& texto) override;
    QString SelecionaArquivo(QWidget* dono, const QString& titulo, const QStringList& filtros,
                             const QString& pastaInicial) override;
    QString SelecionaPasta(QWidget* dono, const QString& titulo, const QString& pastaInicial) override;
};
