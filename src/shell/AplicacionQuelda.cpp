/*
 * Wraps Qt's event delivery in a catch-all and installs the translators for Qt's own texts. An
 * exception thrown by a handler ends in notify, which shows a message and lets the event loop
 * continue.
 */
#include "shell/AplicacionQuelda.h"

#include <exception>

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/Dialogos.h"
#include "core/ErrorDesbordamiento.h"
#include "shell/TraduccionesQt.h"

AplicacionQuelda::AplicacionQuelda(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Quelda"));
    setOrganizationName(QStringLiteral("Quelda"));
}

bool AplicacionQuelda::notify(QObject* receptor, QEvent* evento) {
    try {
        // Handlers are tried in order, so an overflow keeps its own message and the last one takes
        // whatever is not a std::exception.
        return QApplication::notify(receptor, evento);
    } catch (const ErrorDesbordamiento& e) {
        MsgBox(QStringLiteral("Desbordamiento: ") + QString::fromUtf8(e.what()), Icono::Critico,
               QStringLiteral("Quelda"));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Error inesperado: ") + QString::fromUtf8(e.what()), Icono::Critico,
               QStringLiteral("Quelda"));
    } catch (...) {
        MsgBox(QStringLiteral("Error inesperado."), Icono::Critico, QStringLiteral("Quelda"));
    }
    // The event counts as not handled, since its handler did not finish.
    return false;
}

void AplicacionQuelda::CargaTraducciones() {
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Installed first, so it is asked last: Qt's own translation wins where it has the text.
    installTranslator(new TraduccionesQt(this));
    // Qt asks the latest translator first, so qt_es goes before qtbase_es when both load. One that
    // fails to load is deleted at once.
    for (const char* nombre : {"qtbase_es", "qt_es"}) {
        auto* traductor = new QTranslator(this);
        if (traductor->load(QString::fromLatin1(nombre), carpeta))
            installTranslator(traductor);
        else
            delete traductor;
    }
}
