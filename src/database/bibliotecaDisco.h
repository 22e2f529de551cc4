#pragma once
// Folder helpers of the failed-command log.

#include <QString>

// Creates the folder pCaminho: level by level when pPorPartes ("/a/b/c":
// "/a", "/a/b", "/a/b/c"), else in one call for the whole path. A leading
// "/" (or "//", or a drive such as "C:") is passed over; a level that cannot
// be created is passed over silently. Processes the pending messages, then
// answers True. Only an unexpected error makes it try again, after 100 ms,
// pTentativas more times; then it shows the translated error in the plain
// message dialog, asks the program to end when pFecharAoFalhar, and answers
// False.
bool DiretoriosCriar(const QString& pCaminho, bool pPorPartes, bool pFecharAoFalhar, int pTentativas);
