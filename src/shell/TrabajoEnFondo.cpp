#include "shell/TrabajoEnFondo.h"

#include <malloc.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCoreApplication>

#include <QWidget>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "shell/ModGlobal.h"

struct Trabajo::Encargo::Estado {
    std::atomic<bool> parar{false};
    // Progress: the latest value, and whether a notice for it is already queued.
    std::atomic<qint64> valor{0};
    std::atomic<bool> avisoEnCola{false};
    // A failure: set by the worker before its delivery is posted, read after it.
    std::atomic<bool> fallo{false};
    QString motivo;
    std::mutex mutexMotivo;
    std::chrono::steady_clock::time_point ultimoAviso{};  // the worker's alone
    // Read only on the interface thread.
    QPointer<Trabajo> trabajo;
    quint64 numero = 0;
};

namespace {

using Estado = Trabajo::Encargo::Estado;

// Every worker alive, so that quitting can stop them and wait for them.
std::mutex gMutex;
std::condition_variable gFin;
std::vector<std::shared_ptr<void>> gVivos;
int gHilos = 0;

void Registra(const std::shared_ptr<void>& estado) {
    std::lock_guard<std::mutex> cerrojo(gMutex);
    gVivos.push_back(estado);
    ++gHilos;
}

void Retira(const std::shared_ptr<void>& estado) {
    std::lock_guard<std::mutex> cerrojo(gMutex);
    std::erase(gVivos, estado);
    --gHilos;
    gFin.notify_all();
}

// What a job has freed goes back to the system when it ends, on its worker (about a
// millisecond). glibc keeps freed memory in arenas, one for each thread that ran at once, and
// of its own accord gives back only the free top of the main heap, so a process that runs jobs
// keeps the peak of every arena. malloc_trim gives back the free pages of every arena, but not
// the free top of a thread's arena, where most of what the job freed lies; freeing a block of
// 64 KiB or more from this thread's arena trims that top.
void DevuelveMemoriaLibre() {
#if defined(__GLIBC__)
    malloc_trim(0);
    constexpr size_t kBloqueQueRecorta = size_t(64) << 10;
    void* volatile bloque = std::malloc(kBloqueQueRecorta);
    std::free(bloque);
#endif
}

// Runs f on the interface thread, later.
template <class F>
void EnInterfaz(F f) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(f), Qt::QueuedConnection);
}

}  // namespace

// parar_ is taken from estado_, not from the moved-out parameter, so estado_ must stay declared
// before parar_.
Trabajo::Encargo::Encargo(std::shared_ptr<Estado> estado)
    : estado_(std::move(estado)), parar_(&estado_->parar) {}

// Stores the newest value at once but queues a notice only if 50 ms have passed and none is
// pending. After a notice at 100 ms, a call at 130 ms just stores its value; one at 150 ms may
// queue again.
void Trabajo::Encargo::Avisa(qint64 valor) const {
    estado_->valor.store(valor, std::memory_order_relaxed);
    const auto ahora = std::chrono::steady_clock::now();
    if (ahora - estado_->ultimoAviso < std::chrono::milliseconds(50)) return;
    if (estado_->avisoEnCola.exchange(true)) return;
    estado_->ultimoAviso = ahora;
    EnInterfaz([estado = estado_] {
        estado->avisoEnCola = false;
        Trabajo* t = estado->trabajo;
        if (t && t->numero_ == estado->numero && t->enCurso_ && t->aviso_)
            t->aviso_(estado->valor.load(std::memory_order_relaxed));
    });
}

void Trabajo::Encargo::Falla(const QString& motivo) const {
    std::lock_guard<std::mutex> cerrojo(estado_->mutexMotivo);
    if (estado_->fallo.exchange(true)) return;
    estado_->motivo = motivo;
}

Trabajo::Trabajo(QObject* dueno, QWidget* zonaOcupada)
    : QObject(dueno), zonaOcupada_(zonaOcupada) {}

Trabajo::~Trabajo() {
    // The worker runs on to its end unheard; the flag makes that end come soon.
    if (estado_) estado_->parar = true;
}

bool Trabajo::LanzaGenerico(std::function<void(const Encargo&)> calculo,
                            std::function<void(bool)> entrega, const QList<QWidget*>& apagar) {
    if (enCurso_) return false;
    enCurso_ = true;
    entrega_ = std::move(entrega);
    estado_ = std::make_shared<Estado>();
    estado_->trabajo = this;
    estado_->numero = ++numero_;
    // A control turned off loses the focus to whatever Qt finds next, often outside the
    // window: it gets it back at the end unless the student has moved it meanwhile.
    focoAntes_ = QApplication::focusWidget();
    for (QWidget* w : apagar)
        if (w && w->isEnabled()) {
            w->setEnabled(false);
            apagados_.append(w);
        }
    focoDurante_ = QApplication::focusWidget();
    if (focoDurante_ == focoAntes_) focoAntes_ = nullptr;
    if (zonaOcupada_) zonaOcupada_->setCursor(Qt::BusyCursor);
    Registra(estado_);
    std::thread([estado = estado_, calculo = std::move(calculo)]() mutable {
        FijaParadaDelHilo(&estado->parar);
        const Encargo encargo(estado);
        try {
            calculo(encargo);
        } catch (const std::bad_alloc&) {
            encargo.Falla(QStringLiteral("No queda memoria para este cálculo."));
        } catch (const std::exception& e) {
            encargo.Falla(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            encargo.Falla(QString());
        }
        calculo = nullptr;
        FijaParadaDelHilo(nullptr);
        FinHiloBigNum();
        EnInterfaz([estado] {
            if (Trabajo* t = estado->trabajo) t->Entrega(estado->numero, estado->parar.load());
        });
        DevuelveMemoriaLibre();
        Retira(estado);
    }).detach();
    return true;
}

void Trabajo::Entrega(quint64 numero, bool detenido) {
    if (!enCurso_ || numero != numero_) return;
    enCurso_ = false;
    Reactiva();
    const bool fallo = Fallido();
    const QString motivo = Motivo();
    // The completion may start the next run at once; a failure shows nothing as a result.
    const std::function<void(bool)> entrega = std::exchange(entrega_, nullptr);
    QPointer<Trabajo> vivo(this);
    if (entrega) entrega(detenido || fallo);
    if (fallo && vivo) MuestraFallo(motivo);
}

void Trabajo::MuestraFallo(const QString& motivo) {
    QString titulo = QStringLiteral("Quelda");
    if (auto* w = qobject_cast<QWidget*>(parent()); w && !w->window()->windowTitle().isEmpty())
        titulo = w->window()->windowTitle();
    QString texto = Texto(QStringLiteral("No se ha podido terminar el cálculo."));
    // The reasons the program writes itself are keys of the language file.
    if (!motivo.isEmpty()) texto += u'\n' + Texto(motivo);
    MsgBox(texto, Icono::Critico, titulo);
}

bool Trabajo::Fallido() const {
    return estado_ && estado_->fallo.load();
}

QString Trabajo::Motivo() const {
    if (!estado_) return {};
    std::lock_guard<std::mutex> cerrojo(estado_->mutexMotivo);
    return estado_->motivo;
}

void Trabajo::Reactiva() {
    if (zonaOcupada_) zonaOcupada_->unsetCursor();
    for (const QPointer<QWidget>& w : std::exchange(apagados_, {}))
        if (w) w->setEnabled(true);
    const QPointer<QWidget> antes = std::exchange(focoAntes_, nullptr);
    if (antes && QApplication::focusWidget() == focoDurante_ && antes->isEnabled() &&
        antes->isVisible())
        antes->setFocus(Qt::OtherFocusReason);
    focoDurante_ = nullptr;
}

// Still answers for the last run after its delivery, until the next start replaces estado_.
bool Trabajo::Detenido() const {
    return estado_ && estado_->parar.load();
}

void Trabajo::Detener() {
    if (enCurso_ && estado_) estado_->parar = true;
}

void Trabajo::DetenTodos() {
    std::lock_guard<std::mutex> cerrojo(gMutex);
    for (const std::shared_ptr<void>& e : gVivos) static_cast<Estado*>(e.get())->parar = true;
}

// The wait releases the mutex, which Retira needs to lower the count; on timeout the result is
// false and threads may still be running.
bool Trabajo::EsperaTodos(int ms) {
    std::unique_lock<std::mutex> cerrojo(gMutex);
    return gFin.wait_for(cerrojo, std::chrono::milliseconds(ms), [] { return gHilos == 0; });
}

int Trabajo::HilosVivos() {
    std::lock_guard<std::mutex> cerrojo(gMutex);
    return gHilos;
}
