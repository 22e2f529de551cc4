#pragma once
// The settings file on disk, as bytes: where it really is, its bounded
// read, the lock that puts the saves of every program sharing it one after
// another, and the atomic replace. What the bytes mean is
// ArquivoRegistro.h's; typed access to the values is TRegistry's
// (Registro.h). Failures throw ERegistryException naming the file and the
// system's reason in the user's words.

#include "Excecoes.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A settings file is a few KiB; one this large is not a settings file the
// program can load and save within a sane amount of memory.
inline constexpr qint64 TamanhoMaximoArquivoRegistro = 64 * 1024 * 1024;

// How long a save waits for another program to release the file's lock.
inline constexpr int EsperaMaximaTravaRegistroMs = 10000;
// What the user is shown meanwhile.
inline const QString TextoAvisoEsperaTravaRegistro =
    QStringLiteral("Aguardando outro programa terminar de gravar as configurações…");

// The reason of a failed file-system call as the store reports it, in the
// user's words: our own short text for the reasons a user can act on, the
// error's number for the rest (the C library's texts follow its locale).
QString TextoErroSistema(int erro);

// Where the file really is: a store kept behind a symbolic link is read
// and replaced at the link's target, not by a file in place of the link,
// also when the target does not exist yet (it is then created there).
QString DestinoDoArquivo(const QString& caminho);
// Makes the folder of the file at `destino` where missing (mkdir -p; the
// folders made get 0700, the file holds passwords), then checks that this
// user may create files in it. Returns 0 or the errno of the failure.
int PreparaPastaGravavel(const QString& destino);

// A file that exists but cannot be read, or that is larger than
// TamanhoMaximoArquivoRegistro; the message names it and says it was left
// as it is.
class ErroLeituraArquivo : public ERegistryException {
public:
    using ERegistryException::ERegistryException;
};

// The content of the file at `destino`, read once into one buffer of its
// size, never more than just past the limit whatever the size said;
// nullopt when there is no file. Throws ErroLeituraArquivo.
std::optional<QByteArray> LeArquivoLimitado(const QString& destino);

// Exclusive lock on a lock file beside the file ("<destino>.lock"), held
// while the object lives; the file's folder is made first where missing.
// The file itself cannot carry the lock: it is replaced by rename, and a
// program waiting on the old file would then lock a file that is no longer
// the store. Waits for another program that holds it, with the hourglass
// cursor and a notice up while it waits, then throws ERegistryException with the lock
// file and the time waited. An end of the run asked meanwhile (a signal,
// Ambiente.h) ends the wait at once with EAbort, the file untouched.
class TravaExclusiva {
public:
    explicit TravaExclusiva(const QString& destino);
    ~TravaExclusiva(); // closing releases the lock
    TravaExclusiva(const TravaExclusiva&) = delete;
    TravaExclusiva& operator=(const TravaExclusiva&) = delete;

    // For tests only: how long the lock is waited for, in milliseconds
    // (EsperaMaximaTravaRegistroMs unless changed); returns the former wait.
    static int DefineEsperaMaxima(int milissegundos);

private:
    int m_fd = -1;
};

// Temporary file in the same folder, flushed to disk, renamed over the
// file, folder flushed: a crash leaves the old file or the new one, never
// a torn one. The file holds passwords: whatever mode it had, or the umask
// allows, the new one is the owner's alone (0600). Through the seam of
// SistemaArquivos.h. Throws ERegistryException.
void SubstituiAtomicamente(const QString& destino, const QByteArray& bytes);

// Removes what saves that crashed before their rename left beside the
// file: temporary files named as SubstituiAtomicamente names them, regular
// files of this user that begin with `inicio` (the bytes every written file
// begins with) or with a part of it, for a save cut short. Such a file is a
// full copy of the store, password included. Call it under the lock, when
// no save of any program can be in progress; anything else is left alone.
void RemoveSobrasDeGravacoes(const QString& destino, const QByteArray& inicio);
