#pragma once
// Long work in Quelda's windows, one design for all of them:
//
// - Long work is a job (`Trabajo`): it runs on a worker thread of its own (the library's calls
//   that cannot be interrupted run in a child process from there) and hands its result to a
//   completion function that runs later on the interface thread. The click handler that starts
//   it returns at once: no handler waits in a nested event loop. Progress reaches the window
//   through queued, throttled notices.
// - The completion runs only while the job object lives: a job belongs to its window (a child
//   QObject), so a closed and deleted window never hears from a job it started.
// - A stop is a state: `Detener` raises the job's stop flag once; further stops do nothing, and
//   `EnCurso` stays true until the completion has run, so a new run can only start after the
//   previous one has delivered. The completion is told whether the job was stopped.
// - Jobs of different windows are independent: each has its own thread and flag.
// - The worker thread's library calls see the job's flag (FijaParadaDelHilo), so Fi() inside an
//   expression, IsPrime, NextPrime and factorizations end early on a stop.
// - Closing a window stops its jobs and deletes the window once no handler of it is on the
//   stack (core/Anidamiento); quitting stops every job, waits a moment for their threads and
//   child processes, and ends the process.
// Loops that must run on the interface thread yield through DoEvents and check their window's
// stop request after every yield, inside a `VentanaLeccion::Computo` scope.
#include <atomic>
#include <functional>
#include <memory>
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
        void Avisa(qint64 valor) const;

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
    void Reactiva();

    std::shared_ptr<Encargo::Estado> estado_;
    std::function<void(bool)> entrega_;
    std::function<void(qint64)> aviso_;
    QList<QPointer<QWidget>> apagados_;
    QPointer<QWidget> zonaOcupada_;
    bool enCurso_ = false;
    quint64 numero_ = 0;
};
