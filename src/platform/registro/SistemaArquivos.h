#pragma once
// The seam for the file-system calls of the store's atomic replace
// (SubstituiAtomicamente, ArquivoTravado.h): the temporary file beside the
// store, its mode, its bytes, its flush to disk, the rename over the store
// and the flush of the folder. Each call behaves as the system call it is
// named after: -1 (or a negative count) with errno set on failure.

#include <sys/types.h>

class ISistemaArquivos {
public:
    virtual ~ISistemaArquivos() = default;
    // mkostemp: `modelo` ends in "XXXXXX", which becomes the name made;
    // returns the open descriptor.
    virtual int CriaTemporario(char* modelo, int flags) = 0;
    virtual int DefineModo(int fd, mode_t modo) = 0;                        // fchmod
    virtual ssize_t Escreve(int fd, const char* dados, size_t tamanho) = 0; // write
    virtual int Sincroniza(int fd) = 0;                                     // fsync
    virtual int Fecha(int fd) = 0;                                          // close
    virtual int Renomeia(const char* de, const char* para) = 0;             // rename
    virtual int Remove(const char* caminho) = 0;                            // unlink
    // open(O_RDONLY | O_DIRECTORY | O_CLOEXEC): the folder, to flush it.
    virtual int AbrePasta(const char* caminho) = 0;
};

// The system's calls, unless a test installed a double (Costura.h).
ISistemaArquivos& SistemaArquivos();

class SistemaArquivosPosix final : public ISistemaArquivos {
public:
    int CriaTemporario(char* modelo, int flags) override;
    int DefineModo(int fd, mode_t modo) override;
    ssize_t Escreve(int fd, const char* dados, size_t tamanho) override;
    int Sincroniza(int fd) override;
    int Fecha(int fd) override;
    int Renomeia(const char* de, const char* para) override;
    int Remove(const char* caminho) override;
    int AbrePasta(const char* caminho) override;
};
