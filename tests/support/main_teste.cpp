// Entry point of every test program: a QApplication on the offscreen
// platform, and private folders for settings and logs so that no test
// ever touches the files of the person running it.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QTemporaryDir casa;
    const QByteArray raiz = casa.path().toLocal8Bit();
    setenv("XDG_CONFIG_HOME", (raiz + "/config").constData(), 1);
    setenv("XDG_STATE_HOME", (raiz + "/state").constData(), 1);
    setenv("HOME", raiz.constData(), 1);
    // No printer of the machine leaks into a test; the printer tests start a
    // server of their own and point CUPS_SERVER at it.
    setenv("CUPS_SERVER", (raiz + "/no-cups.sock").constData(), 1);
    unsetenv("LPDEST");
    unsetenv("PRINTER");

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
