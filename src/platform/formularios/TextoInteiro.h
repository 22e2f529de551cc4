#pragma once
// Line edits that hold a text of any length. Qt cuts a text set into a line
// edit to its maxLength (32767 by default), so a long stored value would
// come back cut after a save; limits on what the user types are kept
// elsewhere (TEditLimitado, the key filters of the window).

class QLineEdit;
class QWidget;

void AceitaTextoInteiro(QLineEdit* edit);
// Every QLineEdit under `raiz`, those of editable combo boxes included: Qt's
// plain edits have no constructor of ours. The platform's own edits lift
// their limit themselves, so they keep a set text whole in any form.
void AceitaTextosInteiros(QWidget* raiz);
