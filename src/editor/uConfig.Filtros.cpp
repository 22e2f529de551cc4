// Input filters of the code and copies edits, the leading zeros of the
// code edits, and the logo and save-folder pickers.

#include "uConfig.h"
#include "ui_uConfig.h"

#include "Dialogos.h"
#include "formularios/ProtegeEvento.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

namespace {

constexpr char16_t Backspace = 8;
constexpr char16_t Enter = 13;

// The typed character of a key press, as the window system delivers it to
// a key handler; nothing for keys that type no character (arrows, Delete...)
// and for Tab and Shift+Tab, which move the focus before any edit sees them.
std::optional<QChar> CaractereDigitado(const QKeyEvent& tecla)
{
    switch (tecla.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return std::nullopt; // some platforms give Delete the text DEL (127); it types nothing
    case Qt::Key_Backspace: return QChar(Backspace);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(Enter);
    default: break;
    }
    if (tecla.text().isEmpty())
        return std::nullopt;
    return tecla.text().at(0);
}

QString PastaDoPrograma()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}

}

void TfrmPrincipal::LigaFiltros()
{
    for (QWidget* edit : {static_cast<QWidget*>(ui->Gerente_Comissao), static_cast<QWidget*>(ui->EdVencdaCliPadrao),
                          static_cast<QWidget*>(ui->EdTranfFornPadrao), static_cast<QWidget*>(ui->EdTranfCliePadrao),
                          static_cast<QWidget*>(ui->COPIAS_ORCAMENTO)})
        edit->installEventFilter(this);
    connect(ui->sbtnLogoMarca, &QAbstractButton::clicked, this,
            [this] { ProtegeEvento([this] { sbtnLogoMarcaClick(ui->sbtnLogoMarca); }); });
    connect(ui->sbtnPathSalvar, &QAbstractButton::clicked, this,
            [this] { ProtegeEvento([this] { sbtnPathSalvarClick(ui->sbtnPathSalvar); }); });
}

bool TfrmPrincipal::FiltraEdicao(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto caractere = CaractereDigitado(*static_cast<QKeyEvent*>(evento));
        if (!caractere)
            return false;
        QChar chave = *caractere;
        if (objeto == ui->Gerente_Comissao)
            Gerente_ComissaoKeyPress(objeto, chave);
        else if (objeto == ui->COPIAS_ORCAMENTO)
            COPIAS_ORCAMENTOKeyPress(objeto, chave);
        else if (objeto == ui->EdVencdaCliPadrao || objeto == ui->EdTranfFornPadrao || objeto == ui->EdTranfCliePadrao)
            EdVencdaCliPadraoKeyPress(objeto, chave);
        else
            return false;
        return chave.isNull(); // a dropped key never reaches the edit
    }
    if (evento->type() == QEvent::FocusOut) {
        // The edit is left when the focus goes to another control of the
        // window; a context menu opening over it or a switch to another
        // window keeps it the window's focused control.
        const Qt::FocusReason razao = static_cast<QFocusEvent*>(evento)->reason();
        if (razao == Qt::PopupFocusReason || razao == Qt::ActiveWindowFocusReason)
            return false;
        if (objeto == ui->EdVencdaCliPadrao)
            EdVencdaCliPadraoExit(objeto);
        else if (objeto == ui->EdTranfFornPadrao)
            EdTranfFornPadraoExit(objeto);
        else if (objeto == ui->EdTranfCliePadrao)
            EdTranfCliePadraoExit(objeto);
    }
    return false;
}

void TfrmPrincipal::Gerente_ComissaoKeyPress(QObject* Sender, QChar& Key)
{
    EdVencdaCliPadraoKeyPress(Sender, Key);
}

void TfrmPrincipal::EdVencdaCliPadraoKeyPress(QObject*, QChar& Key)
{
    const char16_t c = Key.unicode();
    const bool passa = c == Backspace || c == Enter || c == u'*' || c == u',' || (c >= u'0' && c <= u'9');
    if (!passa)
        Key = QChar(0);
}

void TfrmPrincipal::COPIAS_ORCAMENTOKeyPress(QObject*, QChar& Key)
{
    if (Key.unicode() == Enter) {
        Key = QChar(0);
        // Posted: the focus moves on once this key press is over.
        QTimer::singleShot(0, this, [this] { focusNextChild(); });
    }
    const char16_t c = Key.unicode();
    if (!(c == Backspace || (c >= u'0' && c <= u'9')))
        Key = QChar(0);
}

namespace {
void CompletaComZeros(QLineEdit* edit)
{
    const QString texto = edit->text();
    if (!texto.isEmpty() && texto.size() < 6)
        edit->setText(texto.rightJustified(6, u'0'));
}
}

void TfrmPrincipal::EdVencdaCliPadraoExit(QObject*)
{
    CompletaComZeros(ui->EdVencdaCliPadrao);
}

void TfrmPrincipal::EdTranfFornPadraoExit(QObject*)
{
    CompletaComZeros(ui->EdTranfFornPadrao);
}

void TfrmPrincipal::EdTranfCliePadraoExit(QObject*)
{
    CompletaComZeros(ui->EdTranfCliePadrao);
}

void TfrmPrincipal::sbtnLogoMarcaClick(QObject*)
{
    // Opens in the program's folder every time, with the BMP filter first.
    const QString arquivo =
        Dialogos().SelecionaArquivo(this, QStringLiteral("Selecione o Logo"),
                                    {QStringLiteral("Arquivos BMP (*.bmp)"), QStringLiteral("Arquivos JPEG (*.jpg)"),
                                     QStringLiteral("Todos os Arquivos (*.*)")},
                                    PastaDoPrograma());
    if (!arquivo.isEmpty())
        ui->NFeGeral_LogoMarca->setText(QDir::toNativeSeparators(arquivo));
}

void TfrmPrincipal::sbtnPathSalvarClick(QObject*)
{
    QString inicio = ui->NFeGeral_PathSalvar->text();
    if (inicio.isEmpty())
        inicio = PastaDoPrograma();
    // A folder that does not exist yet is created, with its parents, only
    // after a yes; a no (or a folder that cannot be created) reopens the picker.
    for (;;) {
        const QString pasta =
            Dialogos().SelecionaPasta(this, QStringLiteral("Pasta dos arquivos de envio e resposta"), inicio);
        if (pasta.isEmpty())
            return;
        if (!QFileInfo(pasta).isDir()) {
            const int resposta = Dialogos().MessageBox(
                this, QStringLiteral("A pasta \"%1\" não existe. Deseja criá-la?").arg(QDir::toNativeSeparators(pasta)),
                QStringLiteral("Confirmação"), Caixa::MB_YESNO | Caixa::MB_ICONINFORMATION);
            inicio = pasta;
            if (resposta != Caixa::IDYES)
                continue;
            if (!QDir().mkpath(pasta)) {
                Dialogos().MessageBox(
                    this, QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(QDir::toNativeSeparators(pasta)),
                    QStringLiteral("Erro"), Caixa::MB_OK | Caixa::MB_ICONERROR);
                continue;
            }
        }
        ui->NFeGeral_PathSalvar->setText(QDir::toNativeSeparators(pasta));
        return;
    }
}
