#include "Dialogos.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
IDialogos* g_dialogos = nullptr;

QString TituloAplicacao()
{
    const QString nome = QApplication::applicationDisplayName();
    return nome.isEmpty() ? QApplication::applicationName() : nome;
}
}

IDialogos& Dialogos()
{
    static DialogosQt real;
    return g_dialogos ? *g_dialogos : real;
}

void DefineDialogos(IDialogos* dialogos)
{
    g_dialogos = dialogos;
}

int DialogosQt::MessageBox(QWidget* dono, const QString& texto, const QString& legenda, unsigned flags)
{
    QMessageBox caixa(dono);
    caixa.setWindowTitle(legenda);
    caixa.setText(texto);
    switch (flags & Caixa::MASCARA_ICONE) {
    case Caixa::MB_ICONERROR: caixa.setIcon(QMessageBox::Critical); break;
    case Caixa::MB_ICONINFORMATION: caixa.setIcon(QMessageBox::Information); break;
    default: caixa.setIcon(QMessageBox::NoIcon); break;
    }
    if ((flags & Caixa::MASCARA_BOTOES) == Caixa::MB_YESNO) {
        QPushButton* sim = caixa.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        caixa.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        caixa.setDefaultButton(sim);
        caixa.exec();
        return caixa.clickedButton() == sim ? Caixa::IDYES : Caixa::IDNO;
    }
    caixa.setStandardButtons(QMessageBox::Ok);
    caixa.exec();
    return Caixa::IDOK;
}

void DialogosQt::ShowMessage(const QString& texto)
{
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(TituloAplicacao());
    caixa.setText(texto);
    caixa.setStandardButtons(QMessageBox::Ok);
    caixa.exec();
}

void DialogosQt::ReportaErro(const QString& texto)
{
    QMessageBox caixa(QApplication::activeWindow());
    caixa.setWindowTitle(TituloAplicacao());
    caixa.setIcon(QMessageBox::Critical);
    caixa.setText(texto);
    caixa.setStandardButtons(QMessageBox::Ok);
    caixa.exec();
}

QString DialogosQt::SelecionaArquivo(QWidget* dono, const QString& titulo, const QStringList& filtros,
                                     const QString& pastaInicial)
{
    return QFileDialog::getOpenFileName(dono, titulo, pastaInicial, filtros.join(QStringLiteral(";;")));
}

QString DialogosQt::SelecionaPasta(QWidget* dono, const QString& titulo, const QString& pastaInicial)
{
    // The system's folder dialog only returns folders that exist; this one
    // also takes a typed name of a folder still to be created.
    QFileDialog dialogo(dono, titulo, pastaInicial);
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setOption(QFileDialog::ShowDirsOnly);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Selecionar"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return {};
    return dialogo.selectedFiles().constFirst();
}
