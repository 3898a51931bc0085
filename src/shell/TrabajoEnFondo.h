#pragma once
#include <atomic>
#include <functional>

// Runs a long library call on a worker thread while the window's events keep running (repaint,
// timers, the stop button). Returns when the call has ended. Every 20 ms it asks `debeParar`;
// once that answers true the call's stop flag is raised, and a call that honours it returns
// early. Reentrant: another computation may start from an event in the meantime.
class TrabajoEnFondo {
public:
    using Trabajo = std::function<void(const std::atomic<bool>& parar)>;
    static void Ejecuta(const Trabajo& trabajo, const std::function<bool()>& debeParar);
};
