#include <string>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "bignum/BigNum.h"
#include "core/Dialogos.h"
#include "fuzz/objetivos/Objetivos.h"
#include "lessons/rsa/ClsRSA.h"
#include "lessons/rsa/ColMensajes.h"
#include "lessons/rsa/clsMensaje.h"
#include "platform/FicheroIni.h"

namespace {

// The files an input can fill: messages under the names a scan lists (and a few it must
// skip), and each user's published key.
const char* const kFicheros[] = {
    "ana/RSA1.msg",     "ana/RSA2.msg",   "ana/Clave.RSA",   "luis/RSA1.msg",
    "luis/rsaa.MSG",    "luis/Clave.RSA", "luis/RSA.msg",    "eva/RSA10.msg",
    "eva/RSAF.msg.tmp", "eva/Clave.RSA",  "mar ía/RSA1.msg", ".oculto/RSA1.msg",
};
constexpr size_t kNumFicheros = sizeof(kFicheros) / sizeof(kFicheros[0]);

const QString& Buzon() {
    static QTemporaryDir carpeta;
    static const QString buzon = carpeta.filePath(QStringLiteral("buzon"));
    return buzon;
}

// Records of one byte (which file), two bytes (length, little-endian) and the bytes; a file
// named twice gets both parts.
void LlenaBuzon(const QString& buzon, const uint8_t* datos, size_t n) {
    QDir(buzon).removeRecursively();
    QDir().mkpath(buzon);
    size_t pos = 0;
    while (pos + 3 <= n) {
        const QString nombre = QString::fromUtf8(kFicheros[datos[pos] % kNumFicheros]);
        size_t largo = size_t(datos[pos + 1]) | size_t(datos[pos + 2]) << 8;
        pos += 3;
        largo = std::min(largo, n - pos);
        const QString ruta = buzon + u'/' + nombre;
        QDir().mkpath(ruta.section(u'/', 0, -2));
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly | QIODevice::Append))
            f.write(reinterpret_cast<const char*>(datos + pos), qint64(largo));
        pos += largo;
    }
}

// The recipient's published key as the window reads it, then a small fixed key (61·53, s = 17,
// t = 2753) so that every message is deciphered quickly, whatever its key file holds.
void Lee(const QString& buzon, clsMensaje& mensaje) {
    const QString fichero = ClsRSA::FicheroClavePublica(buzon, mensaje.Destinatario);
    if (!fichero.isEmpty()) {
        LeeIni(fichero, QStringLiteral("RSA"), QStringLiteral("q"), {}, 8192);
        LeeIni(fichero, QStringLiteral("RSA"), QStringLiteral("s"), {}, 8192);
    }
    auto clave = std::make_shared<ClsRSA>();
    clave->setQ(0, QStringLiteral("3233"));
    clave->setS(QStringLiteral("17"));
    clave->setT(QStringLiteral("2753"));
    clave->setR(1);
    mensaje.Clave = clave;
    mensaje.Recibe();
}

}  // namespace

int FuzzBuzon(const uint8_t* datos, size_t n) {
    static const bool iniciado = (InitBigNum(100), true);
    (void)iniciado;
    GrabadorDialogos dialogos;
    const QString& buzon = Buzon();
    LlenaBuzon(buzon, datos, n);
    ColMensajes mensajes;
    mensajes.Revisa(buzon);
    for (const ColMensajes::Puntero& m : mensajes) Lee(buzon, *m);
    for (size_t i = 0; i < kNumFicheros; ++i)
        clsMensaje::LeeFichero(buzon + u'/' + QString::fromUtf8(kFicheros[i]));
    return 0;
}
