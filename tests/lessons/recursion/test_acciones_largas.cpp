#include <gtest/gtest.h>

#include "support/AccionesLargas.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "lessons/recursion/FormRecursion3.h"
#include "shell/clsSesion.h"
#include "widgets/Rejilla.h"

namespace {

VentanaLeccion* Crea() {
    return new FormRecursion3;
}

QString TextoDe(VentanaLeccion* v, const char* caja) {
    return v->findChild<QLineEdit*>(QString::fromUtf8(caja))->text();
}
QString Celda(VentanaLeccion* v, const char* rejilla, int fila, int col) {
    return v->findChild<Rejilla*>(QString::fromUtf8(rejilla))->TextMatrix(fila, col);
}

// A stopped reading never starts the run it was for.
void NadaCalculado(VentanaLeccion* v) {
    EXPECT_TRUE(TextoDe(v, "txtAck").isEmpty());
    EXPECT_TRUE(Celda(v, "FlexAck", 2, 2).isEmpty());
    EXPECT_TRUE(Celda(v, "FlexHail", 0, 1).isEmpty());
    EXPECT_TRUE(
        v->findChild<QPlainTextEdit*>(QStringLiteral("TxtCapFinal"))->toPlainText().isEmpty());
}

TEST(AccionesLargasFunciones, CerrarDobleClicYDosVentanas) {
    EntornoDeCalculo entorno;
    // The Ackermann loop has no long run any more: the grid's size bounds every run to about
    // 130.000 calls, milliseconds on the worker. Its long action is the reading of its boxes.
    CompruebaAccionesLargas(
        Crea,
        {
            {"Hailstone", Escribe("TxtInicial", "2^100000"), Escribe("TxtInicial", "27"),
             Pulsa("cmdHail"), Pulsa("cmdHail")},
            // 196 is the smallest number whose palindrome is still unknown.
            {"Capicúas", Escribe("TxtCapInicial", "196"), Escribe("TxtCapInicial", "89"),
             Pulsa("cmdCap"), Pulsa("cmdCap")},
            {"Hailstone desde un φ tecleado", Escribe("TxtInicial", kFiLargo),
             Escribe("TxtInicial", kFiCorto), Pulsa("cmdHail"), Pulsa("cmdHail"), NadaCalculado},
            {"Capicúas desde un φ tecleado", Escribe("TxtCapInicial", kFiLargo),
             Escribe("TxtCapInicial", kFiCorto), Pulsa("cmdCap"), Pulsa("cmdCap"), NadaCalculado},
            // φ(7) − 4 = 2: Ack(2, 1), at once.
            {"Ackermann con x tecleada como φ",
             Y({Escribe("TxtX", kFiLargo), Escribe("TxtY", "1")}),
             Y({Escribe("TxtX", kFiCorto + QStringLiteral("-4")), Escribe("TxtY", "1")}),
             Pulsa("cmdAck"), Pulsa("cmdAck"), NadaCalculado},
            {"Ackermann con y tecleada como φ",
             Y({Escribe("TxtX", "1"), Escribe("TxtY", kFiLargo)}),
             Y({Escribe("TxtX", "1"), Escribe("TxtY", kFiCorto)}), Pulsa("cmdAck"), Pulsa("cmdAck"),
             NadaCalculado},
            {"Ackermann con el máximo tecleado como φ",
             Y({Escribe("TxtX", "1"), Escribe("TxtY", "1"), Escribe("txtMaxAck", kFiLargo)}),
             Y({Escribe("TxtX", "1"), Escribe("TxtY", "1"), Escribe("txtMaxAck", kFiCorto)}),
             Pulsa("cmdAck"), Pulsa("cmdAck"), NadaCalculado},
        });
}

// A maximum that is no whole number from 0 to 2^31 − 1 is refused before anything runs, with
// a message (beyond 32 bits, or typed as an expression, it once did nothing and said nothing,
// and a negative one ran and surrendered).
TEST(AccionesLargasFunciones, MaximoDeAckermannNoValido) {
    EntornoDeCalculo entorno;
    GrabadorDialogos dialogos;
    std::unique_ptr<VentanaLeccion> v(Crea());
    v->show();
    struct Caso {
        const char* maximo;
        const char* mensaje;
        const char* titulo;
    };
    const Caso casos[] = {
        {"10^30", "El mayor número permitido es 2147483647", "Número demasiado grande"},
        {"1e30", "El mayor número permitido es 2147483647", "Número demasiado grande"},
        {"abc", "El máximo debe ser un entero no negativo.", "Ackermann"},
        {"-5", "El máximo debe ser un entero no negativo.", "Ackermann"},
        {"5/2", "El máximo debe ser un entero no negativo.", "Ackermann"},
        {"", "El máximo debe ser un entero no negativo.", "Ackermann"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maximo);
        dialogos.mensajes.clear();
        Y({Escribe("TxtX", "1"), Escribe("TxtY", "1"),
           Escribe("txtMaxAck", QString::fromUtf8(c.maximo))})
        (v.get());
        Pulsa("cmdAck")(v.get());
        EXPECT_FALSE(v->Calculando());
        ASSERT_EQ(dialogos.mensajes.size(), 1u);
        EXPECT_EQ(dialogos.mensajes[0].texto, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(dialogos.mensajes[0].titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
        NadaCalculado(v.get());
    }
}

// Two windows with a loop each: the second, closed while the first one's loop goes on, goes
// at once (two loops on the interface thread kept it until the first had ended).
TEST(AccionesLargasFunciones, CerrarUnaVentanaMientrasOtraCalcula) {
    EntornoDeCalculo entorno;
    GrabadorDialogos dialogos;
    QMdiArea area;
    area.resize(1280, 860);
    area.show();
    QPointer<VentanaLeccion> capicuas = Crea(), hailstone = Crea();
    QPointer<QMdiSubWindow> subCapicuas = EnMarco(area, capicuas);
    QPointer<QMdiSubWindow> subHailstone = EnMarco(area, hailstone);
    Escribe("TxtCapInicial", "196")(capicuas);
    Escribe("TxtInicial", "2^100000")(hailstone);
    bool ambasEnMarcha = false, capicuasEnMarcha = false;
    QObject::connect(hailstone, &QObject::destroyed, &area,
                     [&] { capicuasEnMarcha = capicuas && capicuas->Calculando(); });
    // From the event loop: a click whose loop ran on this thread returned only at its end.
    QTimer::singleShot(50, &area, [&] { Pulsa("cmdHail")(hailstone); });
    QTimer::singleShot(200, &area, [&] {
        ambasEnMarcha = capicuas->Calculando() && hailstone->Calculando();
        subHailstone->close();
    });
    // Nothing else ends the first loop there.
    QTimer::singleShot(5000, &area, [&] {
        if (capicuas && capicuas->Calculando()) Pulsa("cmdCap")(capicuas);
    });
    Pulsa("cmdCap")(capicuas);
    EXPECT_TRUE(EsperaA([&] { return hailstone.isNull(); }, 3000));
    EXPECT_TRUE(ambasEnMarcha);
    EXPECT_TRUE(capicuasEnMarcha) << "the closed window waited for the other's loop to end";
    EXPECT_TRUE(subHailstone.isNull());
    if (capicuas->Calculando()) Pulsa("cmdCap")(capicuas);
    EXPECT_TRUE(EsperaFin(capicuas));
    EXPECT_TRUE(dialogos.mensajes.empty());
    delete subCapicuas.data();
    EXPECT_TRUE(EsperaHilos());
}

}  // namespace
