/*
 * Shows one radio button per item in an exclusive QButtonGroup whose ids are the item indices, so
 * the checked id is the chosen index. Changing the items or the columns rebuilds every button and
 * keeps the choice when it is still in range.
 */
#include "TRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(QWidget* parent)
    : QGroupBox(parent), m_grupo(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(8, 4, 8, 4);
    m_layout->setVerticalSpacing(2);
    m_grupo->setExclusive(true);
    // idToggled fires for the button turning off as well as the one turning on; only the latter
    // emits Click.
    connect(m_grupo, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado)
            emit Click(this);
    });
}

void TRadioGroup::setItems(const QStringList& itens)
{
    m_itens = itens;
    Reconstroi();
}

void TRadioGroup::setColumns(int colunas)
{
    m_colunas = qMax(1, colunas);
    Reconstroi();
}

void TRadioGroup::Reconstroi()
{
    // Read before the old buttons are deleted.
    const int escolhido = itemIndex();
    for (QAbstractButton* b : m_grupo->buttons()) {
        m_grupo->removeButton(b);
        delete b;
    }
    // Ceiling division with items laid out column by column: 5 items in 2 columns gives 3 per
    // column, so item 3 lands at row 0, column 1.
    const int porColuna = (count() + m_colunas - 1) / m_colunas;
    for (int i = 0; i < count(); ++i) {
        auto* botao = new QRadioButton(m_itens.at(i), this);
        botao->setObjectName(objectName() + QStringLiteral("_item%1").arg(i));
        m_grupo->addButton(botao, i);
        m_layout->addWidget(botao, porColuna ? i % porColuna : 0, porColuna ? i / porColuna : 0);
    }
    if (escolhido >= 0 && escolhido < count())
        m_grupo->button(escolhido)->setChecked(true);
}

int TRadioGroup::itemIndex() const
{
    return m_grupo->checkedId();
}

void TRadioGroup::setItemIndex(int indice)
{
    if (indice < -1)
        indice = -1;
    if (indice >= count())
        indice = count() - 1;
    // The same index changes nothing and emits nothing.
    if (indice == itemIndex())
        return;
    if (indice == -1) {
        // An exclusive group cannot be emptied directly; nothing is emitted.
        QAbstractButton* marcado = m_grupo->checkedButton();
        // The group is made non-exclusive for a moment, with its signals blocked, so the button
        // can be unchecked without a Click.
        m_grupo->setExclusive(false);
        const QSignalBlocker bloqueio(m_grupo);
        marcado->setChecked(false);
        m_grupo->setExclusive(true);
        return;
    }
    m_grupo->button(indice)->setChecked(true);
}

QRadioButton* TRadioGroup::botao(int indice) const
{
    return qobject_cast<QRadioButton*>(m_grupo->button(indice));
}
