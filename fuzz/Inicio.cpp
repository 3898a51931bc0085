// What every fuzzer sets up once, before its first input: an application object, and settings
// and standard paths in a temporary folder so that no run touches the user's own.
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir ajustes;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
#ifdef QUELDA_NUM_PATH
    // The factorization's child program, beside the fuzzers.
    setenv("QUELDA_NUM", QUELDA_NUM_PATH, 0);
#endif
    return 0;
}
