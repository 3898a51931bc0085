/*
 * Checks message and input boxes without a graphical interface. While a GrabadorDialogos lives,
 * calls are recorded in it and answered from its two queues; with none, MsgBox writes to standard
 * error and accepts. Recorders nest: the newest takes the calls, and its destruction brings back
 * the one before.
 */
#include <gtest/gtest.h>

#include "core/Dialogos.h"

namespace {

TEST(Dialogos, SinInterfazAceptaYEscribeEnErrorEstandar) {
    testing::internal::CaptureStderr();
    const Respuesta r = MsgBox("¿Seguro?", Icono::Pregunta, "Título", Botones::SiNo);
    const std::string salida = testing::internal::GetCapturedStderr();
    // Aceptar comes back even though the box offered yes and no.
    EXPECT_EQ(r, Respuesta::Aceptar);
    EXPECT_NE(salida.find("MsgBox: Título: ¿Seguro?"), std::string::npos) << salida;
    testing::internal::CaptureStderr();
    // The default text Ana is not used as the answer.
    EXPECT_EQ(InputBox("Nombre", "Datos", "Ana"), "");
    testing::internal::GetCapturedStderr();
}

TEST(Dialogos, GrabadorAnotaYRespondeEnOrden) {
    GrabadorDialogos grabador;
    grabador.respuestas = {Respuesta::No, Respuesta::Cancelar};
    // InputBox turns nullopt into an empty text, the same result as an exhausted queue gives.
    grabador.respuestasTexto = {QString("Ana"), std::nullopt};

    EXPECT_EQ(MsgBox("a", Icono::Pregunta, "t1", Botones::SiNo), Respuesta::No);
    EXPECT_EQ(MsgBox("b", Icono::Critico, "t2", Botones::AceptarCancelar), Respuesta::Cancelar);
    // Queue empty: the first button of the box.
    EXPECT_EQ(MsgBox("c", Icono::Informacion, "t3"), Respuesta::Aceptar);
    EXPECT_EQ(MsgBox("d", Icono::Pregunta, "t4", Botones::SiNoCancelar), Respuesta::Si);
    EXPECT_EQ(MsgBox("e", Icono::Ninguno, "t5", Botones::AceptarCancelar), Respuesta::Aceptar);

    EXPECT_EQ(InputBox("p1", "q1", "def"), "Ana");
    EXPECT_EQ(InputBox("p2", "q2"), "");
    EXPECT_EQ(InputBox("p3", "q3"), "");

    // Calls answered after the queue ran out are recorded too: two queued answers, five messages.
    ASSERT_EQ(grabador.mensajes.size(), 5u);
    EXPECT_EQ(grabador.mensajes[1].texto, "b");
    EXPECT_EQ(grabador.mensajes[1].titulo, "t2");
    EXPECT_EQ(grabador.mensajes[1].icono, Icono::Critico);
    EXPECT_EQ(grabador.mensajes[1].botones, Botones::AceptarCancelar);
    ASSERT_EQ(grabador.preguntas.size(), 3u);
    EXPECT_EQ(grabador.preguntas[0].pregunta, "p1");
    EXPECT_EQ(grabador.preguntas[0].titulo, "q1");
    EXPECT_EQ(grabador.preguntas[0].defecto, "def");
    EXPECT_TRUE(grabador.respuestas.empty());
}

TEST(Dialogos, GrabadoresAnidadosRestauranElAnterior) {
    GrabadorDialogos exterior;
    {
        GrabadorDialogos interior;
        MsgBox("dentro", Icono::Ninguno, "");
        EXPECT_EQ(interior.mensajes.size(), 1u);
    }
    MsgBox("fuera", Icono::Ninguno, "");
    ASSERT_EQ(exterior.mensajes.size(), 1u);
    EXPECT_EQ(exterior.mensajes[0].texto, "fuera");
}

}  // namespace
