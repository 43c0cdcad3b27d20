#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The files a program writes for its user go to folders of the test
    // run's own, never to the home folder of whoever runs the tests.
    QTemporaryDir usuario;
    qputenv("XDG_DATA_HOME", usuario.filePath(QStringLiteral("datos")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", usuario.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    // Tests pin the Argentine locale: "," for decimals, "." for thousands.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
