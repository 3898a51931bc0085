// Every test program starts here: an application object (settings, paths and event loops
// need one), the Spanish locale pinned, and settings and standard paths in a temporary
// folder so that no test touches the user's own.
#include <gtest/gtest.h>

#ifdef QUELDA_PRUEBAS_GRAFICAS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Window tests never need a display (the build lists the tests by running them, too).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef QUELDA_PRUEBAS_GRAFICAS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
#ifdef QUELDA_NUM_PATH
    // The factorization's child program, for tests that factor.
    if (qEnvironmentVariableIsEmpty("QUELDA_NUM")) qputenv("QUELDA_NUM", QUELDA_NUM_PATH);
#endif
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir ajustes;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
    return RUN_ALL_TESTS();
}
