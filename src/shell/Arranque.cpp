#include "shell/Arranque.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <QDir>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "core/DoEvents.h"
#include "platform/InstanciaUnica.h"
#include "shell/AplicacionQuelda.h"
#include "shell/BotonMarcha.h"
#include "shell/Capturas.h"
#include "shell/DialogosQt.h"
#include "shell/FormPrincipal.h"
#include "shell/ModGlobal.h"
#include "shell/Recorrido.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/Traduccion.h"
#include "shell/clsSesion.h"
#include "shell/formAcercaDe.h"

namespace {
bool TieneEscudo() {
    return ExisteFichero(Sesion().carpeta() + QStringLiteral("\\ClipArt\\escudo.avi"));
}
}  // namespace

bool CompruebaCarpetaDeTrabajo() {
    bool ok = TieneEscudo();
    for (int intento = 1; intento <= 2 && !ok; ++intento) {
        Sesion().setCarpeta(InputBox(QStringLiteral("¿Dónde se encuentran los ficheros del sistema Quelda?"),
                                     QStringLiteral("Carpeta de trabajo")));
        ok = TieneEscudo();
    }
    return ok;
}

namespace {

// Qt aborts without a display ("Reinstalling the application may fix this problem"): say in
// one line what is missing instead. A platform chosen by hand (offscreen, vnc…) needs none.
bool HayEscritorio(int argc, char** argv) {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!qEnvironmentVariableIsEmpty(variable)) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return true;
    return false;
}

}  // namespace

int Main(int argc, char** argv) {
    if (!HayEscritorio(argc, argv)) {
        // Before the language file can be read: the program's own language.
        std::fprintf(stderr,
                     "Quelda necesita un escritorio gráfico: no hay DISPLAY ni WAYLAND_DISPLAY.\n");
        return 1;
    }
    AplicacionQuelda app(argc, argv);
    // Ended from outside mid-factorization, the program takes its sieve child along.
    TerminaConLaCribaAnteSenales();
    // "--recorrido" tours every window in a temporary working folder with temporary
    // settings, so it sets them up before anything reads a setting.
    const bool recorrido = app.arguments().contains(QStringLiteral("--recorrido"));
    // "--textos -i:LANGUAGE" lists the texts of every window that the language file leaves
    // untranslated; it works in the tour's temporary folder and settings.
    const bool textos = app.arguments().contains(QStringLiteral("--textos"));
    const auto gira = recorrido || textos ? std::make_unique<Recorrido>() : nullptr;
    // The language first: Qt's own dialogs speak Spanish unless the language file has the
    // chosen language (a language it lacks leaves every text in Spanish).
    LeeOpcionIdioma(app.arguments().mid(1));
    if (Idioma().compare(QStringLiteral("Español"), Qt::CaseInsensitive) == 0 ||
        !IdiomaConTraducciones())
        app.CargaTraducciones();
    DialogosQt dialogos;
    FijaDialogos(&dialogos);

    // "--capturas FOLDER" renders every window to PNG files and ends; it never asks, and it
    // may run beside a session of the program.
    const qsizetype capturas = app.arguments().indexOf(QStringLiteral("--capturas"));
    InstanciaUnica instancia;
    if (capturas < 0 && !gira && instancia.OtraEnEjecucion()) {
        MsgBox(QStringLiteral("Ya hay abierta una sesión del sistema Quelda"), Icono::Informacion,
               QStringLiteral("En ejecución"));
        return 0;
    }
    if (gira && !gira->Preparado()) return 1;
    if ((capturas > 0 || gira) && !TieneEscudo()) {
        std::fprintf(stderr, "Falta ClipArt/escudo.avi en la carpeta de trabajo\n");
        return 1;
    }
    if (!CompruebaCarpetaDeTrabajo()) return 0;
    QDir::setCurrent(Sesion().carpeta());
    CargaImagenesCompartidas();

    TraductorVentanas::Instala();
    FormPrincipal principal;
    principal.MuestraAcercaDe();
    DoEvents();
    Sesion().ArrancaBigNum();
    const int codigo = textos         ? RevisaTextos(principal)
                       : gira         ? gira->Ejecuta(principal)
                       : capturas > 0 ? HazCapturas(principal, app.arguments().value(capturas + 1))
                                      : app.exec();
    FijaDialogos(nullptr);
    // Jobs still running see their stop (a sieve in a child process is killed by its own
    // thread); one stuck inside a library call that cannot be interrupted does not hold the
    // process up: it ends without running the exit handlers under that thread.
    Trabajo::DetenTodos();
    if (!Trabajo::EsperaTodos(600)) {
        std::fflush(nullptr);
        std::_Exit(codigo);
    }
    return codigo;
}
