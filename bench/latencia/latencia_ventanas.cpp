// How the windows answer while they compute, run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/latencia_ventanas [--salida-por-accion]
// For every long action of every window, in the frame as the program opens it: the longest gap
// between the ticks of a 10 ms timer while the action runs (goal: under 100 ms), and the time
// from closing the window during the run to its destruction (goal: under 0.5 s). The actions
// include φ of an 81-digit semiprime typed into every box that takes an expression and starts
// work, which reads for the whole budget unless stopped. At the end, the time from quitting
// the program during three long jobs to the end of its process (goal: under 1 s), with no
// sieve left running; with --salida-por-accion, also quitting during each action alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QThread>
#include <QTimer>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "shell/AplicacionQuelda.h"
#include "shell/FormPrincipal.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

#include "PasosVentanas.h"

namespace {

// The box is left, as Tab leaves it.
Paso Deja(const char* caja) {
    return [=](QWidget* v) { emit Hijo<QLineEdit>(v, caja)->editingFinished(); };
}
Paso Nada() {
    return [](QWidget*) {};
}

// nextprime(3·10^39+1)·nextprime(4·10^40+3): its φ takes the whole budget.
const char* kFi81 =
    "Fi(120000000000000000000000000000000000001489000000000000000000000000000000000000111)";

// Typed φ in a box, then the button that reads it (or nothing: the change reads it).
Accion FiEn(const char* ventana, const char* nombre, Paso antes, const char* caja, Paso inicia) {
    return {ventana, nombre, Y(antes, Escribe(caja, "1")),
            Y(Escribe(caja, kFi81), std::move(inicia))};
}

std::vector<Accion> Acciones() {
    return {
        {"FormPrimos", "¿Es primo? 2^21701-1", Escribe("txtNúmero", "2^21701-1"),
         Pulsa("cmdEsPrimo")},
        {"FormPrimos", "Siguiente primo de 10^1500+1", Escribe("txtNúmero", "10^1500+1"),
         Pulsa("cmdSigPrimo")},
        {"FormPrimos", "criba propia hasta 4·10^8",
         Y(Marca("optTipoCriba(0)"), Escribe("txtMaxPrimo", "400000000")), Pulsa("BtnCriba")},
        {"FormPrimos", "lista de la biblioteca hasta 2^31-1",
         Y(Marca("optTipoCriba(1)"), Escribe("txtMaxPrimo", "2147483647")), Pulsa("BtnCriba")},
        {"FormPrimos", "factorización ingenua de un primo",
         Y(Marca("OptAlgoritmo(0)"), Escribe("txtN", "922337203685461")), Pulsa("BtnFactoriza")},
        {"FormPrimos", "factorización avanzada, 70 cifras",
         Y(Marca("OptAlgoritmo(2)"), Escribe("txtN", kSemiprimo)), Pulsa("BtnFactoriza")},
        {"FormUnidades", "tabla de φ con Fi()", Celda("FlexEulerFi", 1, 0, kFiSemiprimo),
         EditaCelda("FlexEulerFi", 1, 0)},
        {"FormUnidades", "cuestión 1 con Fi()", Escribe("TxtN", kFiSemiprimo), Pulsa("cmdSol1")},
        {"FormUnidades", "cuestión 2, φ(a·b)", Y(Escribe("TxtA", kSemiprimo), Escribe("TxtB", "6")),
         Pulsa("cmdSol2")},
        {"FormTCR", "respuesta con Fi()",
         Y(Y(Escribe("txtNumEcuaciones", "3"), Pulsa("cmdProblema1")),
           [](QWidget* v) {
               Hijo<QPlainTextEdit>(v, "txtSol1")->setPlainText(QString::fromUtf8(kFiSemiprimo));
           }),
         Pulsa("cmdSol1")},
        {"FormCalc", "celda con Fi()", Celda("FlexCalc", 1, 1, kFiSemiprimo),
         EditaCelda("FlexCalc", 1, 1)},
        {"FormRecursión1", "FibR(40)", Escribe("TxtN", "40"), Pulsa("BtnFibR")},
        {"FormRecursión3", "Ackermann(3, 12)",
         Y(Y(Escribe("TxtX", "3"), Escribe("TxtY", "12")), Escribe("txtMaxAck", "100000")),
         Pulsa("cmdAck")},
        {"FormRecursión3", "hailstone de 2^100000", Escribe("TxtInicial", "2^100000"),
         Pulsa("cmdHail")},
        {"FormRecursión3", "capicúa de 196", Escribe("TxtCapInicial", "196"), Pulsa("cmdCap")},
        {"FormRecursión3", "Ackermann(3, 8)",
         Y(Y(Escribe("TxtX", "3"), Escribe("TxtY", "8")), Escribe("txtMaxAck", "100000")),
         Pulsa("cmdAck")},
        FiEn("FormPrimos", "Fi() en el número del test", Nada(), "txtNúmero", Pulsa("cmdEsPrimo")),
        FiEn("FormPrimos", "Fi() en el nº de bits, al teclear", Nada(), "txtNumBits", Nada()),
        FiEn("FormPrimos", "Fi() en el nº de bits, botón", Nada(), "txtNumBits",
             Pulsa("cmdNumBits")),
        FiEn("FormPrimos", "Fi() en la criba", Marca("optTipoCriba(0)"), "txtMaxPrimo",
             Pulsa("BtnCriba")),
        FiEn("FormPrimos", "Fi() en la factorización ingenua", Marca("OptAlgoritmo(0)"), "txtN",
             Pulsa("BtnFactoriza")),
        FiEn("FormPrimos", "Fi() en la factorización avanzada", Marca("OptAlgoritmo(2)"), "txtN",
             Pulsa("BtnFactoriza")),
        FiEn("FormRecursión1", "Fi() en n de FibR", Nada(), "TxtN", Pulsa("BtnFibR")),
        FiEn("FormRecursión1", "Fi() en α", Nada(), "txtCoeficiente", Pulsa("BtnExp")),
        FiEn("FormFibonacci", "Fi() en α", Nada(), "txtCoeficiente", Pulsa("BtnExp")),
        FiEn("FormFibonacci", "Fi() en el zoom", Nada(), "TxtZoomX", Pulsa("BtnZoom")),
        FiEn("FormRecursión2", "Fi() en el módulo", Nada(), "txtMódulo", Pulsa("cmdCalcular")),
        FiEn("FormRecursión3", "Fi() en Máximo", Y(Escribe("TxtX", "1"), Escribe("TxtY", "1")),
             "txtMaxAck", Pulsa("cmdAck")),
        FiEn("FormRecursión3", "Fi() en Iniciar en", Nada(), "TxtInicial", Pulsa("cmdHail")),
        FiEn("FormRecursión3", "Fi() en la capicúa", Nada(), "TxtCapInicial", Pulsa("cmdCap")),
        FiEn("FormRSA", "Fi() en q(1), al dejar la caja", Nada(), "txtQ(1)", Deja("txtQ(1)")),
        FiEn("FormUnidades", "Fi() en los bits de la cuestión 3", Nada(), "txtNumBits",
             Pulsa("cmdProb3")),
        FiEn("FormTCR", "Fi() en el nº de ecuaciones", Nada(), "txtNumEcuaciones",
             Pulsa("cmdProblema1")),
        FiEn("FormCalc", "Fi() en la precisión", Nada(), "txtPrecisión",
             [](QWidget* v) { Hijo<QAction>(v, "ValidarPrecisión")->trigger(); }),
    };
}

double Ms(qint64 ns) {
    return double(ns) / 1e6;
}

// One action in a fresh window: ticks while it runs, then closed after `ms` milliseconds.
void Mide(FormPrincipal& principal, const Accion& a, int ms) {
    principal.AbreVentana(QString::fromUtf8(a.ventana));
    // The QPointer turns null when the window is destroyed, and that is what ends the waiting loop
    // below.
    QPointer<VentanaLeccion> v = principal.Leccion(QString::fromUtf8(a.ventana));
    if (!v) return;
    QPointer<QWidget> marco = v->parentWidget();
    a.prepara(v);
    QElapsedTimer reloj;
    reloj.start();
    // -1 marks what has not happened yet: cierre below 0 means the window is still open, destruida
    // below 0 that it has not been destroyed.
    qint64 ultimo = 0, hueco = 0, cierre = -1, destruida = -1;
    QTimer tic;
    tic.setInterval(10);
    // Ticks after the close do not count towards hueco. Ticks at 40 ms and 130 ms with the window
    // open give a gap of 90 ms.
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.nsecsElapsed();
        if (cierre < 0) hueco = std::max(hueco, ahora - ultimo);
        ultimo = ahora;
    });
    QObject::connect(v, &QObject::destroyed, [&] { destruida = reloj.nsecsElapsed(); });
    // The close arrives as an event, so a blocked event loop delays it too; cierre holds the
    // moment it really ran, not the planned one.
    QTimer::singleShot(ms, &principal, [&] {
        cierre = reloj.nsecsElapsed();
        if (marco) marco->close();
    });
    tic.start();
    // Leaves the setup out of the first gap. inicia runs in this same thread, so the time it
    // blocks shows up in the first tick after it.
    ultimo = reloj.nsecsElapsed();
    a.inicia(v);
    // Events are pumped by hand until the window is gone or 10 s have passed since the planned
    // close: with ms = 1500 it gives up at 11.5 s.
    while (v && reloj.elapsed() < ms + 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    tic.stop();
    std::printf("%-16s %-40s  hueco máx %7.1f ms   cierre→destrucción %7.1f ms\n", a.ventana,
                a.nombre, Ms(hueco), destruida < 0 ? -1.0 : Ms(destruida - cierre));
    std::fflush(stdout);
    // Lets the work of this action finish, within a limit, so that it does not weigh on the next
    // measurement.
    Trabajo::EsperaTodos(20000);
}

// The machine's monotonic clock, the same in the probe and in the copy it quits.
qint64 Monotono() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Prepara() {
    const QString bin =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin"));
    Sesion().setCarpeta(QDir(bin).absolutePath());
    QDir::setCurrent(Sesion().carpeta());
    // A value already set is kept. The child inherits the variable from the probe, so both use the
    // same sieve program, the one CribasVivas searches for.
    if (qEnvironmentVariableIsEmpty("QUELDA_NUM"))
        qputenv("QUELDA_NUM", QDir(bin).filePath(QStringLiteral("quelda-num")).toLocal8Bit());
    Sesion().ArrancaBigNum();
    FijaPresupuestoFactorizacion(120);
}

// The child: the long jobs of the actions named, then the frame is closed as the user quits;
// it prints when.
int Salida(AplicacionQuelda& app, const std::vector<int>& indices) {
    GrabadorDialogos dialogos;
    int codigo = 0;
    {
        FormPrincipal principal(10000);
        principal.resize(1280, 900);
        principal.show();
        const std::vector<Accion> acciones = Acciones();
        for (int i : indices) {
            const Accion& a = acciones[size_t(i)];
            principal.AbreVentana(QString::fromUtf8(a.ventana));
            VentanaLeccion* v = principal.Leccion(QString::fromUtf8(a.ventana));
            if (!v) continue;
            a.prepara(v);
            a.inicia(v);
        }
        QTimer::singleShot(1000, &principal, [&] {
            std::printf("%lld\n", static_cast<long long>(Monotono()));
            std::fflush(stdout);
            principal.close();
        });
        codigo = app.exec();
    }
    Trabajo::DetenTodos();
    if (!Trabajo::EsperaTodos(600)) {
        std::fflush(nullptr);
        std::_Exit(codigo);
    }
    return codigo;
}

// pgrep -f matches whole command lines and prints one process number per line, so the non-empty
// lines are the count and no output gives 0.
int CribasVivas() {
    QProcess pgrep;
    // Only this build's sieves: other programs of the machine may be factoring too.
    const QString patron =
        QString::fromLocal8Bit(qgetenv("QUELDA_NUM")) + QStringLiteral(" __criba");
    pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-f"), patron});
    pgrep.waitForFinished();
    return int(
        QString::fromLatin1(pgrep.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
}

// Quits a copy of the probe during the actions named: the time to the end of its process.
void MideSalida(const char* nombre, const QStringList& indices) {
    QProcess hijo;
    hijo.start(QCoreApplication::applicationFilePath(),
               QStringList{QStringLiteral("--salir")} + indices);
    hijo.waitForReadyRead(30000);
    const qint64 cierre = QString::fromLatin1(hijo.readLine()).trimmed().toLongLong();
    hijo.waitForFinished(30000);
    const qint64 fin = Monotono();
    QThread::msleep(200);
    std::printf("%-57s  salida→fin del proceso %7.1f ms, cribas vivas después: %d\n", nombre,
                Ms(fin - cierre), CribasVivas());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    AplicacionQuelda app(argc, argv);
    Prepara();
    const QStringList argumentos = app.arguments();
    if (const qsizetype salir = argumentos.indexOf(QStringLiteral("--salir")); salir >= 0) {
        std::vector<int> indices;
        for (const QString& i : argumentos.mid(salir + 1)) indices.push_back(i.toInt());
        return Salida(app, indices);
    }

    GrabadorDialogos dialogos;
    {
        FormPrincipal principal(10000);
        principal.resize(1280, 900);
        principal.show();
        for (const Accion& a : Acciones()) Mide(principal, a, 1500);
    }

    MideSalida("programa con tres trabajos en marcha",
               {QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10")});
    if (argumentos.contains(QStringLiteral("--salida-por-accion"))) {
        const std::vector<Accion> acciones = Acciones();
        for (size_t i = 0; i < acciones.size(); ++i) {
            const QByteArray nombre = QByteArray(acciones[i].ventana) + ' ' + acciones[i].nombre;
            MideSalida(nombre.constData(), {QString::number(i)});
        }
    }
    return 0;
}
