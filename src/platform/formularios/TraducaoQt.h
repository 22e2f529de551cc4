#pragma once
// Qt's own texts (file and folder pickers, the edits' context menus, the
// standard buttons) in Brazilian Portuguese, like the program's own texts.

class QCoreApplication;

// Installs Qt's Brazilian Portuguese translation for the life of `aplicacao`;
// false when the translation files are not installed (the texts stay English).
bool CarregaTraducaoQt(QCoreApplication& aplicacao);
