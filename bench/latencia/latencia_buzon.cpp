// The RSA window on a flooded mailbox, run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/latencia_buzon [N ...]     (default: 1000 3000)
// For each N, in a process of its own, a fresh mailbox where a classmate has planted N messages
// within every cap (a sender and a subject as long as the lesson writes them, files of the largest
// size read), and then a message to the user of the largest size read (4 MB of packets). It prints
// the time to open the window, the time until its list is shown, the longest gap between the ticks
// of a 10 ms timer meanwhile (goal: under 100 ms) and the memory the window took; then the same for
// receiving the 4 MB message, and the longest gap while a long message is sent into the flooded
// folder.
#include <algorithm>
#include <cstdio>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "core/Dialogos.h"
#include "lessons/rsa/ClsRSA.h"
#include "lessons/rsa/FormClaveRSA.h"
#include "lessons/rsa/FormRSA.h"
#include "lessons/rsa/clsMensaje.h"
#include "platform/Ajustes.h"
#include "shell/AplicacionQuelda.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

// The memory the process holds (VmRSS) or has held at most since the last reset (VmHWM), KB.
qint64 Memoria(const char* clave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(clave))
            return l.mid(qstrlen(clave)).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void ReiniciaPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

void Escribe(const QString& ruta, const QByteArray& bytes, qint64 tamano = -1) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(bytes);
    if (tamano > 0) f.resize(tamano);  // the rest is a hole: no disk is used
}

// Serves events until `listo`, with a 10 ms timer: the longest gap between its ticks, ms.
template <class F>
double HuecoHasta(F listo, QElapsedTimer& reloj) {
    qint64 ultimo = reloj.nsecsElapsed(), hueco = 0;
    QTimer tic;
    tic.setInterval(10);
    QObject::connect(&tic, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.nsecsElapsed();
        hueco = std::max(hueco, ahora - ultimo);
        ultimo = ahora;
    });
    tic.start();
    while (!listo() && reloj.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    hueco = std::max(hueco, reloj.nsecsElapsed() - ultimo);
    return double(hueco) / 1e6;
}

void Mide(int planta) {
    QTemporaryDir trabajo, buzon;
    Sesion().setCarpeta(trabajo.path());
    GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"), buzon.path());
    const QString yo = Sesion().UserName();
    ClsRSA clave;
    clave.setQ(1, QStringLiteral("255255263"));
    clave.setQ(2, QStringLiteral("255255281"));
    clave.setS(QStringLiteral("65537"));
    clave.setR(1);
    clave.Valida();
    clave.PublicaClave();

    Escribe(buzon.filePath(QStringLiteral("mallory/Clave.RSA")),
            "[RSA]\r\nq=" + clave.q(0).toLatin1() + "\r\ns=65537\r\n");
    const QByteArray remitente(clsMensaje::kLargoRemitente, 'm');
    for (int i = 1; i <= planta; ++i)
        Escribe(buzon.filePath(QStringLiteral("mallory/") + clsMensaje::NombreDeMensaje(i)),
                remitente + "\r\n" +
                    QByteArray::number(i).rightJustified(clsMensaje::kLargoAsunto, 'a') + "\r\n",
                clsMensaje::kMaximoFichero);
    // The newest message: 4 MB of packets below the modulus, one a line.
    QByteArray grande = "luis\r\nGrande\r\n";
    while (grande.size() < clsMensaje::kMaximoFichero - 20)
        grande += QByteArray::number(
                      QRandomGenerator::global()->bounded(qint64(1), qint64(65000000000000000))) +
                  "\r\n";
    Escribe(buzon.filePath(yo + QStringLiteral("/RSA1.msg")), grande);

    ReiniciaPico();
    const qint64 antes = Memoria("VmRSS:");
    QElapsedTimer reloj;
    reloj.start();
    auto* ventana = new FormRSA;
    ventana->resize(1280, 860);
    ventana->show();
    QCoreApplication::processEvents();
    const double abierta = double(reloj.nsecsElapsed()) / 1e6;
    const double hueco = HuecoHasta([&] { return !ventana->Calculando(); }, reloj);
    const double lista = double(reloj.nsecsElapsed()) / 1e6;
    auto* rejilla = ventana->findChild<Rejilla*>(QStringLiteral("FlexMensajes"));
    std::printf(
        "%5d mensajes plantados: abierta en %6.1f ms, lista (%d filas) en %6.1f ms, "
        "hueco máx %6.1f ms, memoria %+7.1f MB (pico %+7.1f MB)\n",
        planta, abierta, rejilla->Rows() - 1, lista, hueco,
        double(Memoria("VmRSS:") - antes) / 1024, double(Memoria("VmHWM:") - antes) / 1024);
    std::printf("      %s\n",
                qPrintable(ventana->findChild<QLabel*>(QStringLiteral("LabelOmitidos"))->text()));

    for (int f = 1; f < rejilla->Rows(); ++f)
        if (rejilla->TextMatrix(f, 0) == yo) rejilla->setRow(f);
    ventana->VentanaClave()->TxtDestT->setText(clave.t());
    ReiniciaPico();
    const qint64 antesDeRecibir = Memoria("VmRSS:");
    reloj.restart();
    ventana->findChild<QAction*>(QStringLiteral("recibir"))->trigger();
    const double huecoRecibir = HuecoHasta([&] { return !ventana->Calculando(); }, reloj);
    std::printf(
        "      recibir un mensaje de 4 MB (%lld caracteres): %6.1f ms, hueco máx %6.1f ms, "
        "pico de memoria %+7.1f MB\n",
        static_cast<long long>(
            ventana->findChild<QPlainTextEdit*>(QStringLiteral("txtDestTextoOriginal"))
                ->toPlainText()
                .size()),
        double(reloj.nsecsElapsed()) / 1e6, huecoRecibir,
        double(Memoria("VmHWM:") - antesDeRecibir) / 1024);

    // A long message into the flooded folder: it is enciphered in the background, and its
    // file is written when that is done.
    for (int f = 1; f < rejilla->Rows(); ++f)
        if (rejilla->TextMatrix(f, 0) == QStringLiteral("mallory")) rejilla->setRow(f);
    ventana->findChild<QLineEdit*>(QStringLiteral("txtAsunto"))->setText(QStringLiteral("Largo"));
    ventana->findChild<QPlainTextEdit*>(QStringLiteral("txtDestTextoOriginal"))
        ->setPlainText(QString(100000, u'x'));
    reloj.restart();
    ventana->findChild<QAction*>(QStringLiteral("enviar"))->trigger();
    const double huecoEnviar = HuecoHasta([&] { return !ventana->Calculando(); }, reloj);
    std::printf(
        "      enviar 100.000 caracteres a la carpeta inundada: %6.1f ms, hueco máx %6.1f ms\n",
        double(reloj.nsecsElapsed()) / 1e6, huecoEnviar);
    std::fflush(stdout);
    delete ventana;
    Trabajo::EsperaTodos(20000);
}

}  // namespace

int main(int argc, char** argv) {
    // Settings of its own: the probe never touches the user's.
    QTemporaryDir ajustes;
    qputenv("XDG_CONFIG_HOME", ajustes.path().toLocal8Bit());
    AplicacionQuelda app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
    Sesion().ArrancaBigNum();
    GrabadorDialogos dialogos;
    QStringList tamanos = app.arguments().mid(1);
    if (tamanos.isEmpty()) tamanos = {QStringLiteral("1000"), QStringLiteral("3000")};
    if (tamanos.size() == 1) {
        Mide(tamanos.first().toInt());
        return 0;
    }
    // Each size in a process of its own, so that none reuses the memory of another.
    for (const QString& n : tamanos) {
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        hijo.start(QCoreApplication::applicationFilePath(), {n});
        hijo.waitForFinished(300000);
    }
    return 0;
}
