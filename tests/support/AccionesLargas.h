#pragma once
// The three things a class does to a long computation, for any window and action: close the
// window while it runs, double-click its stop, and run the same action in a second window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "bignum/BigNum.h"
#include "shell/clsSesion.h"

#include "core/Dialogos.h"
#include "shell/VentanaLeccion.h"
#include "support/Esperas.h"

using Paso = std::function<void(VentanaLeccion*)>;

// φ of an 81-digit semiprime, nextprime(3·10^39+1)·nextprime(4·10^40+3): typed into a box, its
// reading factors for the whole budget unless stopped. And a φ that a reading gives at once,
// through the same job.
inline const QString kFiLargo = QStringLiteral(
    "Fi(120000000000000000000000000000000000001489000000000000000000000000000000000000111)");
inline const QString kFiCorto = QStringLiteral("Fi(7)");

struct AccionLarga {
    const char* nombre;
    // Fills the inputs for a run that takes seconds, or one that ends at once.
    Paso preparaLarga;
    Paso preparaCorta;
    // The click that starts the run, and the one that stops it (empty: no stop control, only
    // closing stops it).
    Paso inicia;
    Paso detiene;
    // What a stopped run leaves on screen, checked after it has unwound.
    Paso trasParar = {};
};

using FabricaVentana = std::function<VentanaLeccion*()>;

// The steps the actions are made of, on controls found by object name.
inline Paso Pulsa(const char* boton) {
    return [boton](VentanaLeccion* v) {
        v->findChild<QAbstractButton*>(QString::fromUtf8(boton))->click();
    };
}
inline Paso Escribe(const char* caja, const QString& texto) {
    return [caja, texto](VentanaLeccion* v) {
        v->findChild<QLineEdit*>(QString::fromUtf8(caja))->setText(texto);
    };
}
inline Paso Marca(const QString& opcion) {
    return [opcion](VentanaLeccion* v) { v->findChild<QRadioButton*>(opcion)->setChecked(true); };
}
inline Paso Y(std::initializer_list<Paso> pasos) {
    return [todos = std::vector<Paso>(pasos)](VentanaLeccion* v) {
        for (const Paso& p : todos) p(v);
    };
}

// A factorization budget for one test, put back however the test ends.
class PresupuestoDePrueba {
public:
    explicit PresupuestoDePrueba(double segundos) : anterior_(PresupuestoFactorizacion()) {
        FijaPresupuestoFactorizacion(segundos);
    }
    ~PresupuestoDePrueba() { FijaPresupuestoFactorizacion(anterior_); }
    PresupuestoDePrueba(const PresupuestoDePrueba&) = delete;
    PresupuestoDePrueba& operator=(const PresupuestoDePrueba&) = delete;

private:
    double anterior_;
};

// What the long actions need around them: the library, a working folder of their own, the
// sieve's child program, and a budget long enough that only a stop ends a factorization.
class EntornoDeCalculo {
public:
    EntornoDeCalculo() {
        InitBigNum(100);
        Sesion().setCarpeta(carpeta_.path());
#ifdef QUELDA_NUM_PATH
        if (qEnvironmentVariableIsEmpty("QUELDA_NUM")) qputenv("QUELDA_NUM", QUELDA_NUM_PATH);
#endif
    }
    ~EntornoDeCalculo() {
        Sesion().setCarpeta(QString());
    }
    EntornoDeCalculo(const EntornoDeCalculo&) = delete;
    EntornoDeCalculo& operator=(const EntornoDeCalculo&) = delete;

private:
    QTemporaryDir carpeta_;
    PresupuestoDePrueba presupuesto_{120};
};

// Inside the frame, as the program opens it: the window deletes its child window itself.
inline QMdiSubWindow* EnMarco(QMdiArea& area, VentanaLeccion* v) {
    QMdiSubWindow* sub = area.addSubWindow(v);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->resize(1200, 820);
    sub->show();
    return sub;
}

// Closed mid-run: the window serves its events meanwhile, goes at once (before the run would
// have delivered), shows no box, and its job's thread ends soon after.
inline void CierraDuranteLaMarcha(const FabricaVentana& fabrica, const AccionLarga& a) {
    SCOPED_TRACE(a.nombre);
    GrabadorDialogos dialogos;
    QMdiArea area;
    area.resize(1280, 860);
    area.show();
    QPointer<VentanaLeccion> v = fabrica();
    QPointer<QMdiSubWindow> sub = EnMarco(area, v);
    a.preparaLarga(v);
    bool servida = false;
    // Posted before the click: a loop on this thread serves it from inside, a job after the
    // handler has returned; either way while the run is under way.
    QTimer::singleShot(30, &area, [&] { servida = v && v->Calculando(); });
    QTimer::singleShot(150, &area, [&] {
        if (sub) sub->close();
    });
    a.inicia(v);
    EXPECT_TRUE(EsperaA([&] { return v.isNull(); }, 3000)) << "the window outlived its close";
    EXPECT_TRUE(servida) << "no event was served while the run was under way";
    EXPECT_TRUE(sub.isNull());
    EXPECT_TRUE(dialogos.mensajes.empty())
        << (dialogos.mensajes.empty() ? "" : dialogos.mensajes[0].texto.toStdString());
    EXPECT_TRUE(EsperaHilos(20000)) << "the stopped job did not end";
}

// A quick double click on the stop: the first stops, the second does nothing, and the run
// ends soon (a run un-stopped or started again would go on for far longer).
inline void DobleClicEnLaParada(const FabricaVentana& fabrica, const AccionLarga& a) {
    SCOPED_TRACE(a.nombre);
    if (!a.detiene) return;
    GrabadorDialogos dialogos;
    std::unique_ptr<VentanaLeccion> v(fabrica());
    v->resize(1200, 820);
    v->show();
    a.preparaLarga(v.get());
    bool enMarcha = false;
    QTimer::singleShot(150, v.get(), [&] {
        enMarcha = v->Calculando();
        a.detiene(v.get());
        a.detiene(v.get());
    });
    a.inicia(v.get());
    EXPECT_TRUE(EsperaFin(v.get(), 20000)) << "the run went on after the stop";
    EXPECT_TRUE(enMarcha);
    // Nothing is left half started by the second click: what it posted has been served.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(v->Calculando());
    if (a.trasParar) a.trasParar(v.get());
    v.reset();
    EXPECT_TRUE(EsperaHilos(20000));
}

// Two windows: a short run started in the second while the first's long run goes on
// delivers at once, without waiting for the first.
inline void DosVentanasIndependientes(const FabricaVentana& fabrica, const AccionLarga& a) {
    SCOPED_TRACE(a.nombre);
    GrabadorDialogos dialogos;
    std::unique_ptr<VentanaLeccion> larga(fabrica()), corta(fabrica());
    for (VentanaLeccion* v : {larga.get(), corta.get()}) {
        v->resize(1200, 820);
        v->show();
    }
    a.preparaLarga(larga.get());
    a.preparaCorta(corta.get());
    bool cortaEntregada = false, largaEnMarcha = false;
    QTimer::singleShot(100, corta.get(), [&] {
        a.inicia(corta.get());
        cortaEntregada = EsperaFin(corta.get(), 10000);
        largaEnMarcha = larga->Calculando();
        // The long one is not needed any more.
        larga->close();
    });
    a.inicia(larga.get());
    EXPECT_TRUE(EsperaA([&] { return cortaEntregada; }, 15000));
    EXPECT_TRUE(largaEnMarcha) << "the short run waited for the long one";
    EXPECT_TRUE(EsperaFin(larga.get(), 20000));
    larga.reset();
    corta.reset();
    EXPECT_TRUE(EsperaHilos(20000));
}

inline void CompruebaAccionesLargas(const FabricaVentana& fabrica,
                                    std::initializer_list<AccionLarga> acciones) {
    for (const AccionLarga& a : acciones) {
        CierraDuranteLaMarcha(fabrica, a);
        DobleClicEnLaParada(fabrica, a);
        DosVentanasIndependientes(fabrica, a);
    }
}
