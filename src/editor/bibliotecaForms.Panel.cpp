/*
 * Maps panel bevels onto each QFrame's shape and shadow: the inner cut, then the kind, then the
 * outer cut, each later step overwriting the earlier ones.
 */
#include "bibliotecaForms.Panel.h"

#include <QFrame>

namespace {
void AplicaCorte(QFrame* painel, TBevelCut corte)
{
    switch (corte) {
    case TBevelCut::bvNone: break;
    case TBevelCut::bvLowered:
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        return;
    case TBevelCut::bvRaised:
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Raised);
        return;
    }
    painel->setFrameShape(QFrame::NoFrame);
}
}

void PanelBorda(const QList<QFrame*>& pPaineis, TBevelCut pBevelInner, TBevelKind pBevelKind, TBevelCut pBevelOuter)
{
    for (QFrame* painel : pPaineis) {
        AplicaCorte(painel, pBevelInner);
        if (pBevelKind != TBevelKind::bkNone)
            painel->setFrameShape(QFrame::StyledPanel);
        // The outer cut is skipped when it is none over a set inner cut. Example: inner lowered,
        // kind soft and outer none end as StyledPanel with a sunken shadow.
        if (pBevelOuter != TBevelCut::bvNone || pBevelInner == TBevelCut::bvNone)
            AplicaCorte(painel, pBevelOuter);
    }
}

void PanelSemBorda(const QList<QFrame*>& pPaineis)
{
    PanelBorda(pPaineis, TBevelCut::bvNone, TBevelKind::bkNone, TBevelCut::bvNone);
}
