/*
 * Passes each call of the store's file-system seam straight to the POSIX function it is named
 * after, with the arguments and the result unchanged, so errno is left as that call set it.
 * SistemaArquivos() returns the instance held by Costura, which is this implementation unless
 * another one was installed there.
 */
#include "SistemaArquivos.h"

#include "Costura.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ISistemaArquivos& SistemaArquivos()
{
    return Costura<ISistemaArquivos>::Atual<SistemaArquivosPosix>();
}

int SistemaArquivosPosix::CriaTemporario(char* modelo, int flags)
{
    return ::mkostemp(modelo, flags);
}

int SistemaArquivosPosix::DefineModo(int fd, mode_t modo)
{
    return ::fchmod(fd, modo);
}

ssize_t SistemaArquivosPosix::Escreve(int fd, const char* dados, size_t tamanho)
{
    return ::write(fd, dados, tamanho);
}

int SistemaArquivosPosix::Sincroniza(int fd)
{
    return ::fsync(fd);
}

int SistemaArquivosPosix::Fecha(int fd)
{
    return ::close(fd);
}

int SistemaArquivosPosix::Renomeia(const char* de, const char* para)
{
    return ::rename(de, para);
}

int SistemaArquivosPosix::Remove(const char* caminho)
{
    return ::unlink(caminho);
}

int SistemaArquivosPosix::AbrePasta(const char* caminho)
{
    // O_DIRECTORY makes the open fail when the path is not a folder, and O_CLOEXEC keeps the
    // descriptor out of any program this process later executes.
    return ::open(caminho, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}
