/*
 * Walks the main window through its screens and saves a PNG of each one. Every step opens
 * something, lets the event loop run for a while, grabs the widget and closes what it opened.
 */
#include "shell/Capturas.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/DoEvents.h"
#include "shell/FormPrincipal.h"
#include "shell/Lecciones.h"
#include "shell/formAcercaDe.h"

namespace {

bool Guarda(QWidget* w, const QString& carpeta, const QString& nombre) {
    return w->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

}  // namespace

int HazCapturas(FormPrincipal& principal, const QString& carpeta) {
    QDir().mkpath(carpeta);
    bool ok = true;
    formAcercaDe* acerca = principal.MuestraAcercaDe();
    // grab() needs a widget already laid out, and that happens while events run.
    EsperaConEventos(400);
    ok &= Guarda(acerca, carpeta, QStringLiteral("acerca_de"));
    acerca->close();
    principal.resize(1280, 860);
    principal.show();
    EsperaConEventos(400);
    ok &= Guarda(&principal, carpeta, QStringLiteral("principal"));

    const auto abre = [&](const QString& nombre, auto accion) {
        accion();
        EsperaConEventos(500);
        if (QMdiSubWindow* sub = principal.Documentos()->activeSubWindow()) sub->showMaximized();
        EsperaConEventos(300);
        ok &= Guarda(&principal, carpeta, nombre);
        // Closed before the next lesson opens, so each picture shows a single one.
        principal.Documentos()->closeAllSubWindows();
        EsperaConEventos(100);
    };
    for (int fila = 0; fila < int(FilasMenu().size()); ++fila)
        abre(FilasMenu()[size_t(fila)].ventana, [&] { principal.AbreLeccion(fila); });
    abre(QStringLiteral("FormCalc"), [&] { principal.AbreHojaDeCalculo(); });
    // A failed save does not stop the remaining captures; it just turns the exit code into 1.
    return ok ? 0 : 1;
}
