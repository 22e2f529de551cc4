#pragma once
// A captioned group of exclusive options whose value is the index of the
// chosen option (-1 for none), as the shop's settings store it.
//
// Contract the settings rely on: `Click` is emitted when an option becomes
// chosen, whether by a click or by `setItemIndex` from code, and only when
// the choice actually changes. Clearing the choice (-1) emits nothing.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ items WRITE setItems)
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
    Q_PROPERTY(int columns READ columns WRITE setColumns)

public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    QStringList items() const { return m_itens; }
    void setItems(const QStringList& itens);
    int itemIndex() const;
    // Below -1 counts as -1; at or beyond the count chooses the last option.
    void setItemIndex(int indice);
    int columns() const { return m_colunas; }
    void setColumns(int colunas);

    QRadioButton* botao(int indice) const;
    int count() const { return static_cast<int>(m_itens.size()); }

signals:
    void Click(QObject* sender);

private:
    void Reconstroi();

    QStringList m_itens;
    int m_colunas = 1;
    QButtonGroup* m_grupo;
    QGridLayout* m_layout;
};
