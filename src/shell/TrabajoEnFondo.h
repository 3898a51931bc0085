#pragma once
// Long work in Quelda's windows, one design for all of them:
//
// - Long work is a job (`Trabajo`): it runs on a worker thread of its own (the library's calls
//   that cannot be interrupted run in a child process from there) and hands its result to a
//   completion function that runs later on the interface thread. The click handler that starts
//   it returns at once: no handler waits in a nested event loop, and no loop of a lesson yields
//   to the event loop from inside a handler.
// - Reading a box is one call of the lesson-window base (`VentanaLeccion::Lee`): a text that
//   calls no costly function (ExpresionCostosa) evaluates at once and its completion runs
//   before the call returns; any other runs as a job of the window, with the page's inputs off
//   but the button that stops it, and delivers its value to the same completion. A reading
//   started by a change of a box (`LeeAlCambiar`) turns nothing off; a newer text stops the
//   older reading, whose value is never delivered.
// - Step-by-step lessons (FibR, Ackermann, hailstone, 196) are jobs too: the worker computes
//   and writes what the window shows into a `Pizarra` it shares with the window, then calls
//   `Avisa`; the window draws from the board at most every 50 ms and once more on delivery.
// - The completion runs only while the job object lives: a job belongs to its window (a child
//   QObject), so a closed and deleted window never hears from a job it started.
// - A stop is a state: `Detener` raises the job's stop flag once; further stops do nothing, and
//   `EnCurso` stays true until the completion has run, so a new run can only start after the
//   previous one has delivered. The completion is told whether the job was stopped.
// - A job that fails (an exception, or the worker's `Falla` on a library failure) delivers as a
//   stopped one, so the window shows nothing of it as a result, and the job then shows the
//   reason in a message box: a failure never looks like an empty answer.
// - Jobs of different windows are independent: each has its own thread and flag.
// - The worker thread's library calls see the job's flag (FijaParadaDelHilo), so Fi() inside an
//   expression, IsPrime, NextPrime and factorizations end early on a stop.
// - Closing a window stops its jobs and deletes the window once no handler of it is on the
//   stack (core/Anidamiento); quitting stops every job, waits a moment for their threads and
//   child processes, and ends the process.
// DoEvents is left to the start-up (the splash) and to the screenshot and walk-through modes,
// which drive the windows from outside.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class Trabajo : public QObject {
    Q_OBJECT

public:
    // What the worker sees of its job.
    class Encargo {
    public:
        bool Parado() const { return parar_->load(std::memory_order_relaxed); }
        const std::atomic<bool>& Bandera() const { return *parar_; }
        // A progress value for the window; queued, at most every 50 ms (the last one wins).
        void Avisa(qint64 valor = 0) const;
        // The job cannot give its result (a library failure): it delivers as stopped, and the
        // reason is shown to the user.
        void Falla(const QString& motivo) const;

        struct Estado;

    private:
        friend class Trabajo;
        explicit Encargo(std::shared_ptr<Estado> estado);
        std::shared_ptr<Estado> estado_;
        const std::atomic<bool>* parar_;
    };

    // `zonaOcupada` shows the busy pointer while a run is under way.
    explicit Trabajo(QObject* dueno, QWidget* zonaOcupada = nullptr);
    ~Trabajo() override;

    // Starts `calculo` on a worker thread; `entrega(resultado, detenido)` runs on the interface
    // thread when it ends, if this job still lives. False (and nothing started) while a run is
    // under way. The widgets in `apagar` are disabled meanwhile and enabled again on delivery.
    template <class R>
    bool Lanza(std::function<R(const Encargo&)> calculo,
               std::function<void(R resultado, bool detenido)> entrega,
               const QList<QWidget*>& apagar = {}) {
        auto resultado = std::make_shared<std::optional<R>>();
        return LanzaGenerico([calculo = std::move(calculo),
                              resultado](const Encargo& e) { *resultado = calculo(e); },
                             [entrega = std::move(entrega), resultado](bool detenido) {
                                 entrega(resultado->has_value() ? std::move(**resultado) : R{},
                                         detenido);
                             },
                             apagar);
    }

    bool EnCurso() const { return enCurso_; }
    bool Detenido() const;
    // The last run failed; its reason.
    bool Fallido() const;
    QString Motivo() const;
    // The first call raises the stop flag; later calls, and calls with no run, do nothing.
    void Detener();
    // Receives the worker's progress values on the interface thread.
    void AlAvisar(std::function<void(qint64)> aviso) { aviso_ = std::move(aviso); }

    // Every job of the program: raise their flags (quitting).
    static void DetenTodos();
    // Waits up to `ms` for every worker thread to end; true when none is left.
    static bool EsperaTodos(int ms);
    // Worker threads alive now.
    static int HilosVivos();

private:
    bool LanzaGenerico(std::function<void(const Encargo&)> calculo,
                       std::function<void(bool detenido)> entrega, const QList<QWidget*>& apagar);
    void Entrega(quint64 numero, bool detenido);
    void MuestraFallo(const QString& motivo);
    void Reactiva();

    std::shared_ptr<Encargo::Estado> estado_;
    std::function<void(bool)> entrega_;
    std::function<void(qint64)> aviso_;
    QList<QPointer<QWidget>> apagados_;
    QPointer<QWidget> focoAntes_, focoDurante_;  // where the focus was, and went at the start
    QPointer<QWidget> zonaOcupada_;
    bool enCurso_ = false;
    quint64 numero_ = 0;
};

// What a job's worker writes and its window draws: one value behind a mutex, shared by both
// (the window keeps it alive with a shared pointer while the worker runs).
template <class T>
class Pizarra {
public:
    template <class F>
    void Escribe(F cambio) {
        std::lock_guard<std::mutex> cerrojo(mutex_);
        cambio(datos_);
    }
    template <class F>
    auto Lee(F lectura) {
        std::lock_guard<std::mutex> cerrojo(mutex_);
        return lectura(datos_);
    }

private:
    std::mutex mutex_;
    T datos_{};
};
