#pragma once
// The store's file-system calls done for real and written down in order,
// the temporary file and the folder told apart, for as long as the object
// lives. One call can be made to fail with a chosen errno instead, or every
// write to write nothing.

#include "Costura.h"
#include "registro/SistemaArquivos.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cerrno>

class SistemaArquivosGravador final : public ISistemaArquivos {
public:
    SistemaArquivosGravador() = default;
    SistemaArquivosGravador(const SistemaArquivosGravador&) = delete;
    SistemaArquivosGravador& operator=(const SistemaArquivosGravador&) = delete;

    // The next call named `operacao` (the first word of its entry in
    // `chamadas`, such as "escreve") fails with `erro` and does nothing.
    void Falha(const QString& operacao, int erro)
    {
        m_operacaoQueFalha = operacao;
        m_erro = erro;
    }

    // From now on every write writes nothing and returns 0, with no error,
    // as a broken file system may. A save that would go round for ever on
    // it fails the test at the EscritasVaziasMaximas-th such write, which
    // then fails with EIO so that the save ends.
    void EscreveNada() { m_escreveNada = true; }
    static constexpr int EscritasVaziasMaximas = 1000;

    int CriaTemporario(char* modelo, int flags) override
    {
        if (Falhou(QStringLiteral("cria")))
            return -1;
        const int fd = m_real.CriaTemporario(modelo, flags);
        m_fdTemporario = fd;
        temporario = QByteArray(modelo);
        return fd;
    }
    int DefineModo(int fd, mode_t modo) override
    {
        if (Falhou(QStringLiteral("modo %1 %2").arg(QString::number(modo, 8), Nome(fd))))
            return -1;
        return m_real.DefineModo(fd, modo);
    }
    ssize_t Escreve(int fd, const char* dados, size_t tamanho) override
    {
        if (Falhou(QStringLiteral("escreve ") + Nome(fd)))
            return -1;
        if (m_escreveNada) {
            if (++m_escritasVazias < EscritasVaziasMaximas)
                return 0;
            ADD_FAILURE() << "the save kept writing after " << m_escritasVazias << " writes of nothing";
            errno = EIO;
            return -1;
        }
        return m_real.Escreve(fd, dados, tamanho);
    }
    int Sincroniza(int fd) override
    {
        if (Falhou(QStringLiteral("sincroniza ") + Nome(fd)))
            return -1;
        return m_real.Sincroniza(fd);
    }
    int Fecha(int fd) override
    {
        const QString nome = Nome(fd);
        const int resultado = m_real.Fecha(fd); // a descriptor is closed even when close reports an error
        if (fd == m_fdTemporario)
            m_fdTemporario = -1;
        if (fd == m_fdPasta)
            m_fdPasta = -1;
        if (Falhou(QStringLiteral("fecha ") + nome))
            return -1;
        return resultado;
    }
    int Renomeia(const char* de, const char* para) override
    {
        const QString entrada = QStringLiteral("renomeia %1 %2").arg(NomeCaminho(de), QString::fromLocal8Bit(para));
        if (Falhou(entrada))
            return -1;
        return m_real.Renomeia(de, para);
    }
    int Remove(const char* caminho) override
    {
        if (Falhou(QStringLiteral("remove ") + NomeCaminho(caminho)))
            return -1;
        return m_real.Remove(caminho);
    }
    int AbrePasta(const char* caminho) override
    {
        if (Falhou(QStringLiteral("abre ") + QString::fromLocal8Bit(caminho)))
            return -1;
        m_fdPasta = m_real.AbrePasta(caminho);
        return m_fdPasta;
    }

    // One entry per call: the operation, then what it was done on
    // ("temporario", "pasta", or a path).
    QStringList chamadas;
    // The path of the last temporary file made.
    QByteArray temporario;

private:
    // Writes the call down; true when it is the one to fail (errno set).
    bool Falhou(const QString& entrada)
    {
        chamadas << entrada;
        if (m_operacaoQueFalha.isEmpty() || entrada.section(u' ', 0, 0) != m_operacaoQueFalha)
            return false;
        m_operacaoQueFalha.clear();
        errno = m_erro;
        return true;
    }
    QString Nome(int fd) const
    {
        if (fd >= 0 && fd == m_fdTemporario)
            return QStringLiteral("temporario");
        if (fd >= 0 && fd == m_fdPasta)
            return QStringLiteral("pasta");
        return QStringLiteral("fd%1").arg(fd);
    }
    QString NomeCaminho(const char* caminho) const
    {
        return !temporario.isEmpty() && temporario == caminho ? QStringLiteral("temporario")
                                                              : QString::fromLocal8Bit(caminho);
    }

    SistemaArquivosPosix m_real;
    QString m_operacaoQueFalha;
    int m_erro = 0;
    bool m_escreveNada = false;
    int m_escritasVazias = 0;
    int m_fdTemporario = -1;
    int m_fdPasta = -1;

    // In place of the real file system for the double's lifetime.
    SubstituiCostura<ISistemaArquivos> m_instalado{*this};
};
