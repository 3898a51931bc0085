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
    // The first call may fall inside the few milliseconds of a previous one.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    DoEvents();
    EXPECT_TRUE(atendido);
}

}  // namespace
