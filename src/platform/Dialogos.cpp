#include "Dialogos.h"

#include "Ambiente.h"
#include "Costura.h"
#include "Excecoes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {
// The application's title: its name (no display name is set, see the start).
QString TituloAplicacao()
{
    return QApplication::applicationName();
}

// Boxes often show text the program did not write (a device's answer, a
// database error, a file name): it is shown as written, never read as
// markup, and nothing in it can be opened.
void TextoComoEscrito(QMessageBox& caixa, const QString& texto)
{
    caixa.setTextFormat(Qt::PlainText);
    caixa.setTextInteractionFlags(Qt::NoTextInteraction);
    for (QLabel* rotulo : caixa.findChildren<QLabel*>())
        rotulo->setOpenExternalLinks(false);
    caixa.setText(texto);
}

// Once an end is asked for (a signal, the main window closed), no modal
// dialog is shown or answered: the caller unwinds silently. An end while
// one is open closes it without a choice, and nothing it gives is used.
void RecusaAposTermino()
{
    if (Ambiente().TerminoPedido())
        throw EAbort();
}

template <typename Dialogo>
void Exibe(Dialogo& dialogo)
{
    RecusaAposTermino();
    dialogo.exec();
    RecusaAposTermino();
}
}

IDialogos& Dialogos()
{
    return Costura<IDialogos>::Atual<DialogosQt>();
}

int DialogosQt::MessageBox(QWidget* dono, const QString& texto, const QString& legenda, unsigned flags)
{
    QMessageBox caixa(dono);
    caixa.setWindowTitle(legenda);
    TextoComoEscrito(caixa, texto);
    switch (flags & Caixa::MASCARA_ICONE) {
    case Caixa::MB_ICONERROR: caixa.setIcon(QMessageBox::Critical); break;
    case Caixa::MB_ICONINFORMATION: caixa.setIcon(QMessageBox::Information); break;
    default: caixa.setIcon(QMessageBox::NoIcon); break;
    }
    if ((flags & Caixa::MASCARA_BOTOES) == Caixa::MB_YESNO) {
        QPushButton* sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        caixa.setDefaultButton(sim);
        Exibe(caixa);
        return caixa.clickedButton() == sim ? Caixa::IDYES : Caixa::IDNO;
    }
    caixa.setStandardButtons(QMessageBox::Ok);
    Exibe(caixa);
    return Caixa::IDOK;
}

void DialogosQt::ShowMessage(const QString& texto)
{
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(TituloAplicacao());
    TextoComoEscrito(caixa, texto);
    caixa.setStandardButtons(QMessageBox::Ok);
    Exibe(caixa);
}

void DialogosQt::ReportaErro(const QString& texto)
{
    // The report is the last stop of an error at a handler's edge: after an
    // end it is dropped without a word, since nothing may leave it.
    if (Ambiente().TerminoPedido())
        return;
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(TituloAplicacao());
    caixa.setIcon(QMessageBox::Critical);
    TextoComoEscrito(caixa, texto);
    caixa.setStandardButtons(QMessageBox::Ok);
    caixa.exec();
}

QString DialogosQt::SelecionaArquivo(QWidget* dono, const QString& titulo, const QStringList& filtros,
                                     const QString& pastaInicial)
{
    RecusaAposTermino();
    QString escolhido = QFileDialog::getOpenFileName(dono, titulo, pastaInicial, filtros.join(QStringLiteral(";;")));
    RecusaAposTermino();
    return escolhido;
}

QString DialogosQt::SelecionaPasta(QWidget* dono, const QString& titulo, const QString& pastaInicial)
{
    // The system's folder dialog only returns folders that exist; this one
    // also takes a typed name of a folder still to be created. A start that
    // does not exist yet (a name typed before) opens on the part of it that
    // exists, with the rest still typed in, so nothing typed is lost.
    QString existente = QDir::cleanPath(pastaInicial);
    QString resto;
    while (!existente.isEmpty() && !QFileInfo(existente).isDir()) {
        const QFileInfo parte(existente);
        resto = resto.isEmpty() ? parte.fileName() : parte.fileName() + u'/' + resto;
        if (parte.path() == existente)
            break;
        existente = parte.path();
    }
    QFileDialog dialogo(dono, titulo, existente);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Selecionar"));
    if (!resto.isEmpty())
        dialogo.selectFile(resto);
    Exibe(dialogo);
    if (dialogo.result() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}
