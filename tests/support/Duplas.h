#pragma once
// Test doubles of the dialogs and surroundings seams: they record what the
// program showed or asked for and answer as the test says, instantly.

#include "Ambiente.h"
#include "Costura.h"
#include "Dialogos.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

struct CaixaMostrada {
    enum Tipo { Caixa, Mensagem, Erro, Arquivo, Pasta } tipo;
    QString texto;
    QString legenda;
    unsigned flags = 0;
    QPointer<QWidget> dono;
    bool donoHabilitado = true; // the owner's state while the box was open
    QStringList filtros;
    QString pastaInicial;
};

class DialogosRoteiro final : public IDialogos {
public:
    DialogosRoteiro() = default;
    DialogosRoteiro(const DialogosRoteiro&) = delete;
    DialogosRoteiro& operator=(const DialogosRoteiro&) = delete;

    int MessageBox(QWidget* dono, const QString& texto, const QString& legenda, unsigned flags) override;
    void ShowMessage(const QString& texto) override;
    void ReportaErro(const QString& texto) override;
    QString SelecionaArquivo(QWidget* dono, const QString& titulo, const QStringList& filtros,
                             const QString& pastaInicial) override;
    QString SelecionaPasta(QWidget* dono, const QString& titulo, const QString& pastaInicial) override;

    // Answers given in turn; a yes/no box without one answers No, an OK box OK,
    // a picker without one is cancelled.
    std::deque<int> respostas;
    std::deque<QString> escolhas;
    // Runs while a box is open (after it was recorded), as a user would act.
    std::function<void(const CaixaMostrada&)> aoMostrar;

    std::vector<CaixaMostrada> mostradas;
    // The texts shown, in order: of the boxes and the plain message dialog,
    // of the errors reported, of the plain message dialog, of the boxes.
    QStringList Textos() const { return TextosDe({CaixaMostrada::Caixa, CaixaMostrada::Mensagem}); }
    QStringList Erros() const { return TextosDe({CaixaMostrada::Erro}); }
    QStringList Mensagens() const { return TextosDe({CaixaMostrada::Mensagem}); }
    QStringList Caixas() const { return TextosDe({CaixaMostrada::Caixa}); }

private:
    void Registra(CaixaMostrada caixa);
    QStringList TextosDe(std::initializer_list<CaixaMostrada::Tipo> tipos) const;

    // In place of the Qt dialogs for the double's lifetime.
    SubstituiCostura<IDialogos> m_instalado{*this};
};

class AmbienteRoteiro final : public IAmbiente {
public:
    AmbienteRoteiro() = default;
    AmbienteRoteiro(const AmbienteRoteiro&) = delete;
    AmbienteRoteiro& operator=(const AmbienteRoteiro&) = delete;

    void Espera(int milissegundos) override
    {
        esperas.push_back(milissegundos);
        if (aoEsperar)
            aoEsperar(static_cast<int>(esperas.size()));
    }
    QDate Hoje() override { return hoje; }
    QTime Agora() override { return agora; }
    void DefineCursor(Cursor cursor) override { cursores.push_back(cursor); }
    void MostraAviso(const QString& texto) override { avisos.push_back(texto); }
    void ProcessaMensagens() override
    {
        ++mensagensProcessadas;
        if (aoProcessarMensagens)
            aoProcessarMensagens();
    }
    void DescartaEntradaPendente(const QList<QObject*>& poupados) override { entradasDescartadas.push_back(poupados); }
    void TrazParaFrente() override { ++trazidoParaFrente; }
    QString PastaPrograma() override { return pastaPrograma; }
    void Termina() override { terminoPedido = true; }
    bool TerminoPedido() override { return terminoPedido; }

    QDate hoje{2026, 12, 12};
    QTime agora{14, 25, 30};
    // The real program's folder unless a test names another.
    QString pastaPrograma = QCoreApplication::applicationDirPath();
    // Runs during each wait, given how many waits there have been (1 for the first).
    std::function<void(int)> aoEsperar;
    // Runs when pending messages are processed, as queued input would.
    std::function<void()> aoProcessarMensagens;
    std::vector<int> esperas;
    std::vector<Cursor> cursores;
    // The notices shown, in order; an empty one took the notice away.
    QStringList avisos;
    // The controls spared by each discard of pending input, in order.
    std::vector<QList<QObject*>> entradasDescartadas;
    int mensagensProcessadas = 0;
    int trazidoParaFrente = 0;
    bool terminoPedido = false;

private:
    // In place of the real surroundings for the double's lifetime.
    SubstituiCostura<IAmbiente> m_instalado{*this};
};
