#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>

#include "core/DoEvents.h"

namespace {

TEST(DoEvents, AtiendeLosEventosPendientesSoloEnElHiloPrincipal) {
    bool atendido = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { atendido = true; }, Qt::QueuedConnection);
    std::thread([] { DoEvents(); }).join();  // another thread must not run them
    EXPECT_FALSE(atendido);
    // A call within a few milliseconds of the previous one skips: it is served by one soon.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!atendido && std::chrono::steady_clock::now() < fin) DoEvents();
    EXPECT_TRUE(atendido);
}

}  // namespace
