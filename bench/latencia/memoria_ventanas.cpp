// What the process keeps after lesson windows come and go, run by hand:
//   QT_QPA_PLATFORM=offscreen build/bench/memoria_ventanas [rondas] [--recorta | --pesadas]
// Each round (50 by default) opens a lesson window in the frame as the program does, starts a
// long job in it, closes the window mid-run, and waits until the window is gone and its worker
// thread has ended. Then it prints the anonymous and the file-backed resident memory, the bytes
// malloc has handed out and not had back (a leak grows here, round after round), and for the
// main arena (the interface thread's) and the threads' arenas the memory they hold and the part
// of it that is free. The rounds rotate through long jobs of the lessons, closed at the same
// moment every time, so that two builds can be compared. At the end the allocator gives back
// what it can (malloc_trim): what is left beyond what is in use is no leak either.
//   --recorta   trims after every round as well, and says how long each trim took
//   --pesadas   rotates through jobs that fill hundreds of megabytes instead
//   --factorizaciones   no windows: [rondas] factorization jobs one after the other, timed
// MALLOC_ARENA_MAX=n in the environment bounds the arenas.
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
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

// A box whose value the window takes when its edit ends.
Paso Deja(const char* caja, const char* texto) {
    return [=](QWidget* v) {
        auto* c = Hijo<QLineEdit>(v, caja);
        c->setText(QString::fromUtf8(texto));
        emit c->editingFinished();
    };
}

std::vector<Accion> Acciones() {
    return {
        {"FormPrimos", "¿Es primo? 2^21701-1", Escribe("txtNúmero", "2^21701-1"),
         Pulsa("cmdEsPrimo")},
        {"FormUnidades", "cuestión 1 con Fi()", Escribe("TxtN", kFiSemiprimo), Pulsa("cmdSol1")},
        {"FormRecursión1", "FibR(40)", Escribe("TxtN", "40"), Pulsa("BtnFibR")},
        {"FormRecursión3", "Ackermann(3, 12)",
         Y(Y(Escribe("TxtX", "3"), Escribe("TxtY", "12")), Escribe("txtMaxAck", "100000")),
         Pulsa("cmdAck")},
        // Two primes above 255: one packet a character, a long run of modular powers.
        {"FormRSA", "codificar 4000000 caracteres",
         Y(Y(Y(Deja("txtR", "1"), Deja("txtS", "65537")),
             Y(Deja("txtQ(1)", "255255263"), Deja("txtQ(2)", "255255281"))),
           [](QWidget* v) {
               Hijo<QPlainTextEdit>(v, "txtTextoOriginal")->setPlainText(QString(4000000, u'x'));
           }),
         Pulsa("cmdCodificar")},
        {"FormCalc", "celda con Fi()", Celda("FlexCalc", 1, 1, kFiSemiprimo),
         EditaCelda("FlexCalc", 1, 1)},
        {"FormPrimos", "factorización avanzada, 70 cifras",
         Y(Marca("OptAlgoritmo(2)"), Escribe("txtN", kSemiprimo)), Pulsa("BtnFactoriza")},
    };
}

// Jobs that fill hundreds of megabytes before they are closed.
std::vector<Accion> AccionesPesadas() {
    return {
        {"FormPrimos", "criba propia hasta 4·10^8",
         Y(Marca("optTipoCriba(0)"), Escribe("txtMaxPrimo", "400000000")), Pulsa("BtnCriba")},
        {"FormPrimos", "lista de la biblioteca hasta 2^31-1",
         Y(Marca("optTipoCriba(1)"), Escribe("txtMaxPrimo", "2147483647")), Pulsa("BtnCriba")},
        {"FormPrimos", "siguiente primo de 10^1500+1", Escribe("txtNúmero", "10^1500+1"),
         Pulsa("cmdSigPrimo")},
        {"FormUnidades", "cuestión 1, φ(3^200000+1)", Escribe("TxtN", "Fi(3^200000+1)"),
         Pulsa("cmdSol1")},
    };
}

double MB(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

// The resident size of a kind ("RssAnon", "RssFile") from /proc/self/status, in MB.
double Residente(const char* clase) {
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char linea[256];
        const size_t n = std::strlen(clase);
        while (std::fgets(linea, sizeof linea, f))
            if (std::strncmp(linea, clase, n) == 0 && linea[n] == ':')
                kb = std::atof(linea + n + 1);
        std::fclose(f);
    }
    return kb / 1024.0;
}

// What malloc_info tells of its arenas: the main one (the interface thread's) apart from the
// threads' ones, each as the memory it has from the system and the part of it that is free.
struct Arenas {
    int cuantas = 0;
    double principal = 0, principalLibre = 0;
    double hilos = 0, hilosLibre = 0;
};

Arenas LeeArenas() {
    char* texto = nullptr;
    size_t largo = 0;
    FILE* f = open_memstream(&texto, &largo);
    if (!f) return {};
    malloc_info(0, f);
    std::fclose(f);
    Arenas a;
    int actual = -1;
    for (const char* linea = texto; linea && *linea; linea = std::strchr(linea, '\n')) {
        while (*linea == '\n') ++linea;
        int nr = 0;
        long long cuenta = 0, bytes = 0;
        if (std::sscanf(linea, "<heap nr=\"%d\"", &nr) == 1) {
            actual = nr;
            ++a.cuantas;
        } else if (std::strncmp(linea, "</heap>", 7) == 0) {
            actual = -1;
        } else if (actual >= 0 &&
                   (std::sscanf(linea, "<total type=\"fast\" count=\"%lld\" size=\"%lld\"", &cuenta,
                                &bytes) == 2 ||
                    std::sscanf(linea, "<total type=\"rest\" count=\"%lld\" size=\"%lld\"", &cuenta,
                                &bytes) == 2)) {
            (actual == 0 ? a.principalLibre : a.hilosLibre) += MB(double(bytes));
        } else if (actual >= 0 &&
                   std::sscanf(linea, "<system type=\"current\" size=\"%lld\"", &bytes) == 1) {
            (actual == 0 ? a.principal : a.hilos) += MB(double(bytes));
        }
    }
    std::free(texto);
    return a;
}

struct Medida {
    double rss = 0;       // MB resident: anonymous memory
    double ficheros = 0;  // MB resident: mapped files (the libraries' code, the fonts)
    double enUso = 0;     // MB handed out by malloc (arenas and mmapped blocks)
    double mapeado = 0;   // MB of it in blocks of their own (mmap)
    Arenas arenas;
};

Medida Mide() {
    const struct mallinfo2 m = mallinfo2();
    return {Residente("RssAnon"), Residente("RssFile"), MB(double(m.uordblks + m.hblkhd)),
            MB(double(m.hblkhd)), LeeArenas()};
}

void Imprime(const char* que, const Medida& m) {
    std::printf(
        "%-30s RSS anón. %6.1f fich. %4.1f | malloc en uso %5.1f (mmap %4.1f) | arena principal "
        "%6.1f libre %6.1f | %3d de hilos %6.1f libre %6.1f  (MB)\n",
        que, m.rss, m.ficheros, m.enUso, m.mapeado, m.arenas.principal, m.arenas.principalLibre,
        m.arenas.cuantas - 1, m.arenas.hilos, m.arenas.hilosLibre);
    std::fflush(stdout);
}

// The working folder: the build's, seen through links, so that the RSA key the rounds type is
// saved in a folder of this run and not among the build's files.
void Prepara(QTemporaryDir& carpeta) {
    const QDir bin(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin")));
    for (const QString& nombre : bin.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        QFile::link(bin.absoluteFilePath(nombre), QDir(carpeta.path()).filePath(nombre));
    Sesion().setCarpeta(carpeta.path());
    QDir::setCurrent(Sesion().carpeta());
    if (qEnvironmentVariableIsEmpty("QUELDA_NUM"))
        qputenv("QUELDA_NUM", bin.filePath(QStringLiteral("quelda-num")).toLocal8Bit());
    Sesion().ArrancaBigNum();
    FijaPresupuestoFactorizacion(120);
}

// The rounds, one after the other from the event loop, as the program lives.
class Rondas : public QObject {
public:
    Rondas(FormPrincipal& principal, int rondas, bool recorta, std::vector<Accion> acciones)
        : principal_(principal),
          rondas_(rondas),
          recorta_(recorta),
          acciones_(std::move(acciones)) {}

    void Empieza() {
        QTimer::singleShot(0, this, [this] { Abre(); });
    }

private:
    static constexpr int kMarcha = 800;  // ms of the job before the window is closed

    void Abre() {
        const Accion& a = acciones_[size_t(ronda_) % acciones_.size()];
        principal_.AbreVentana(QString::fromUtf8(a.ventana));
        ventana_ = principal_.Leccion(QString::fromUtf8(a.ventana));
        if (!ventana_) {
            std::printf("sin ventana %s\n", a.ventana);
            QCoreApplication::exit(1);
            return;
        }
        a.prepara(ventana_);
        // Set first: a window that still computes inside its click closes from there.
        QTimer::singleShot(kMarcha, this, [this] { Cierra(); });
        a.inicia(ventana_);
    }

    void Cierra() {
        if (!ventana_) return;
        if (!ventana_->Calculando())
            std::printf("(la ventana %s ya no calculaba al cerrarla)\n",
                        qPrintable(ventana_->objectName()));
        if (auto* marco = qobject_cast<QMdiSubWindow*>(ventana_->parentWidget()))
            marco->close();
        else
            ventana_->close();
        reloj_.start();
        Espera();
    }

    void Espera() {
        if (ventana_ || Trabajo::HilosVivos() > 0) {
            if (reloj_.elapsed() > 30000) {
                std::printf("la ventana o su hilo siguen vivos tras 30 s\n");
                QCoreApplication::exit(1);
                return;
            }
            QTimer::singleShot(10, this, [this] { Espera(); });
            return;
        }
        // What the ended worker posted is delivered (to nobody) before measuring.
        QTimer::singleShot(50, this, [this] { Anota(); });
    }

    void Anota() {
        ++ronda_;
        if (recorta_) {
            QElapsedTimer reloj;
            reloj.start();
            malloc_trim(0);
            std::printf("malloc_trim(0): %.2f ms\n", double(reloj.nsecsElapsed()) / 1e6);
        }
        const Accion& a = acciones_[size_t(ronda_ - 1) % acciones_.size()];
        const std::string que = "ronda " + std::to_string(ronda_) + ", " + a.ventana;
        Imprime(que.c_str(), Mide());
        if (ronda_ < rondas_)
            Abre();
        else
            QCoreApplication::exit(0);
    }

    FormPrincipal& principal_;
    const int rondas_;
    const bool recorta_;
    const std::vector<Accion> acciones_;
    int ronda_ = 0;
    QPointer<VentanaLeccion> ventana_;
    QElapsedTimer reloj_;
};

// The speed the rounds must keep: `n` factorizations of a 50-digit semiprime (ECM's and the
// sieve's threads in this process), one job after the other as a window runs them; the wall
// time of each from its start to its delivery.
int Factorizaciones(int n) {
    QObject dueno;
    auto* trabajo = new Trabajo(&dueno);
    std::vector<double> tiempos;
    QElapsedTimer reloj;
    std::function<void()> lanza = [&] {
        reloj.start();
        trabajo->Lanza<bool>(
            [](const Trabajo::Encargo& e) {
                std::vector<std::string> primos, exponentes;
                return Factors("30000000000000000000000277000000000000000000000469", primos,
                               exponentes, &e.Bandera()) == 1 &&
                       primos.size() == 2;
            },
            [&](bool completa, bool detenido) {
                tiempos.push_back(double(reloj.nsecsElapsed()) / 1e6);
                std::printf("factorización %zu: %s, %.1f ms\n", tiempos.size(),
                            completa && !detenido ? "completa" : "INCOMPLETA", tiempos.back());
                std::fflush(stdout);
                if (int(tiempos.size()) < n)
                    lanza();
                else
                    QCoreApplication::exit(0);
            });
    };
    QTimer::singleShot(0, &dueno, lanza);
    const int codigo = QCoreApplication::exec();
    std::sort(tiempos.begin(), tiempos.end());
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    if (!tiempos.empty())
        std::printf("mediana %.1f ms, fallos de página %ld, CPU %.2f s\n",
                    tiempos[tiempos.size() / 2], uso.ru_minflt,
                    double(uso.ru_utime.tv_sec + uso.ru_stime.tv_sec) +
                        double(uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1e6);
    return codigo;
}

}  // namespace

int main(int argc, char** argv) {
    // The RSA window saves its mailbox in the settings: those of this run, not the user's.
    QTemporaryDir ajustes;
    qputenv("XDG_CONFIG_HOME", ajustes.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", ajustes.path().toLocal8Bit());
    AplicacionQuelda app(argc, argv);
    QTemporaryDir carpeta;
    Prepara(carpeta);
    const QStringList argumentos = app.arguments();
    const bool recorta = argumentos.contains(QStringLiteral("--recorta"));
    const bool pesadas = argumentos.contains(QStringLiteral("--pesadas"));
    int rondas = 50;
    for (const QString& a : argumentos.mid(1))
        if (a.toInt() > 0) rondas = a.toInt();
    if (argumentos.contains(QStringLiteral("--factorizaciones"))) return Factorizaciones(rondas);

    GrabadorDialogos dialogos;
    int codigo = 0;
    {
        FormPrincipal principal(10000);
        principal.resize(1280, 900);
        principal.show();
        Imprime("marco abierto", Mide());
        Rondas r(principal, rondas, recorta, pesadas ? AccionesPesadas() : Acciones());
        r.Empieza();
        codigo = app.exec();
    }
    Imprime("marco cerrado", Mide());
    malloc_trim(0);
    Imprime("tras malloc_trim(0)", Mide());
    // A round whose job could not start or failed says so in a box.
    for (const GrabadorDialogos::Mensaje& m : dialogos.mensajes)
        std::printf("mensaje: %s\n", qPrintable(m.texto));
    return codigo;
}
