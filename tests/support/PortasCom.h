#pragma once
// The shop's device folder, where a COMn name is a link to a device, and a
// link in it that lasts for one test.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

// The folder as the program finds it: the tests always set XDG_CONFIG_HOME.
inline QString PastaDosDevices()
{
    return QFile::decodeName(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Kestramor/dosdevices");
}

// A link COMn -> destino in the shop's device folder, for one test.
class LinkCom {
public:
    LinkCom(int numero, const QString& destino)
        : m_caminho(PastaDosDevices() + QStringLiteral("/com") + QString::number(numero))
    {
        QDir().mkpath(PastaDosDevices());
        QFile::remove(m_caminho);
        EXPECT_TRUE(QFile::link(destino, m_caminho));
    }
    ~LinkCom() { QFile::remove(m_caminho); }
    LinkCom(const LinkCom&) = delete;
    LinkCom& operator=(const LinkCom&) = delete;

    const QString& Caminho() const { return m_caminho; }

private:
    QString m_caminho;
};
