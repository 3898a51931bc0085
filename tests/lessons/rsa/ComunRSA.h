#pragma once
// The RSA tests' shared setting: a working folder and a mailbox of the test's own, and the
// keys the tests use.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "core/Dialogos.h"
#include "lessons/rsa/ClsRSA.h"
#include "lessons/rsa/clsMensaje.h"
#include "platform/Ajustes.h"
#include "shell/clsSesion.h"

// Two primes above 255255255, so that packets of up to three characters fit.
inline const QString kP1 = QStringLiteral("255255263");
inline const QString kP2 = QStringLiteral("255255281");

class CarpetasRSA : public testing::Test {
protected:
    void SetUp() override {
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
        Sesion().setCarpeta(trabajo.path());
        GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"), buzon.path());
    }
    void TearDown() override {
        Sesion().setCarpeta(QString());
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
    }
    // A checked key of user `usuario` with the two primes, s = 65537 and packet size r.
    static void FijaClave(ClsRSA& clave, const QString& usuario, int16_t r = 1) {
        clave.setUsuario(usuario);
        clave.setQ(1, kP1);
        clave.setQ(2, kP2);
        clave.setS(QStringLiteral("65537"));
        clave.setR(r);
        clave.Valida();
    }
    // Enciphers a message with a key and writes it into the recipient's mailbox folder; the
    // path of the new message file, or empty when it could not be written.
    static QString EnviaMensaje(const std::shared_ptr<ClsRSA>& clave, const QString& de,
                                const QString& para, const QString& asunto, const QString& texto) {
        clsMensaje m;
        m.MensajeOK = true;
        m.Clave = clave;
        m.Destinatario = para;
        m.Remitente = de;
        m.setTextoOriginal(texto);
        m.setAsunto(asunto);
        m.Codifica();
        return m.Envia();
    }
    QString EnBuzon(const QString& relativo) const { return QDir(buzon.path()).filePath(relativo); }
    static QByteArray Lee(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Escribe(const QString& ruta, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QTemporaryDir trabajo;
    QTemporaryDir buzon;
    GrabadorDialogos dialogos;
};
