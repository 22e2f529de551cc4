#pragma once
// Text-file helper of the failed-command log.

#include <QString>

// Writes pTexto, unchanged, as the whole content of pArquivo in the ANSI
// code page (Windows-1252; characters it lacks become "?"), creating the
// file or emptying it. True when written. On failure shows "Falha ao gravar"
// with the path and the translated error in the plain message dialog, asks
// the program to end when pFecharAoFalhar, and answers False.
bool ArquivoTextoGravar(const QString& pArquivo, const QString& pTexto, bool pFecharAoFalhar);
