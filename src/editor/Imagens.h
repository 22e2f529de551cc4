#pragma once
// The pictures of the two windows, painted at run time so that the program
// carries no image files: the logo, the menu and frame buttons, the padlock
// of the password dialog and its two buttons.

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The generated form classes, so that whoever applies the pictures (and the
// tests of the forms) can reach the controls by name.
#include "ui_uConfig.h"
#include "ui_ufrmSenha.h"

// The product logo on a white ground, drawn to fill `tamanho`.
QPixmap LogoPravix(QSize tamanho);
// Pictures of the menu column: 0 to 4 the five pages in page order, 5 "&Sair".
// Any other index gives an empty icon.
QIcon IconeMenu(int indice);
QIcon IconeMinimizar();
QIcon IconeFechar();
QIcon IconeGravar();
// A padlock, kept in proportion and centred in `tamanho`, on a transparent ground.
QPixmap ImagemSenha(QSize tamanho);
QIcon IconeOK();
QIcon IconeCancelar();

// Puts every picture of the main window on its control.
void AplicaImagensPrincipal(Ui::TfrmPrincipal& ui);
// Puts every picture of the password dialog on its control.
void AplicaImagensSenha(Ui::TfrmSenha& ui);
