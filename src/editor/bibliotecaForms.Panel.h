#pragma once
// Bevels of the window's panels. Panels are QFrames; a bevel maps onto the
// frame's shape and shadow.

#include <QList>

class QFrame;

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TBevelKind { bkNone, bkTile, bkSoft, bkFlat };

// Sets, for each panel in list order, its inner bevel, its bevel kind and its outer bevel.
void PanelBorda(const QList<QFrame*>& pPaineis, TBevelCut pBevelInner, TBevelKind pBevelKind, TBevelCut pBevelOuter);
// Removes every bevel of each panel.
void PanelSemBorda(const QList<QFrame*>& pPaineis);
