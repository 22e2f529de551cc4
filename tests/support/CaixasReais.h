#pragma once
// Real message boxes, answered as a person at the screen would: while a
// RespondeCaixas lives, every QMessageBox that comes up modally is read,
// handed to an optional check, and closed with its first button. A box
// whose button cannot be pressed is rejected, so no run hangs on it.

#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

struct CaixaReal {
    QString legenda;
    QString texto;
    Qt::TextFormat formato = Qt::AutoText;
    // The box would open a link of its text: it opens external links, or its
    // text takes link clicks or link keys.
    bool abreLinks = false;
};

class RespondeCaixas {
public:
    // `aberta` runs on each box before it is answered (for example to click
    // inside it).
    explicit RespondeCaixas(std::function<void(QMessageBox&)> aberta = {});
    ~RespondeCaixas();
    RespondeCaixas(const RespondeCaixas&) = delete;
    RespondeCaixas& operator=(const RespondeCaixas&) = delete;

    const std::vector<CaixaReal>& Vistas() const { return m_vistas; }

    // The label of a box that shows its text.
    static QLabel* RotuloDoTexto(QMessageBox& caixa);

private:
    void Vigia();

    std::function<void(QMessageBox&)> m_aberta;
    std::vector<CaixaReal> m_vistas;
    QTimer m_vigia;
    bool m_ocupado = false;
};
