#include "lessons/rsa/clsMensaje.h"

#include <cerrno>

#include <QSet>

#include "core/Windows1252.h"
#include "lessons/rsa/ClsRSA.h"
#include "platform/CarpetaSegura.h"
#include "shell/ModGlobal.h"

namespace {

constexpr int kMaximoMensajes = 32767;

QString ErrorTexto() {
    return QStringLiteral(
        "El texto del mensaje que quiere enviar puede confundir al destinatario.");
}

// Gives the complete temporary file the first free message name; a link never replaces a
// file, so two senders that pick the same number at once both get a name of their own. Where
// the file system cannot link, the final name is created exclusively instead.
QString PonEnSuSitio(const CarpetaSegura& carpeta, const QString& temporal, const QByteArray& bytes,
                     int& error) {
    // A name taken in any letter case is taken.
    QSet<QString> ocupados;
    for (const QString& n : carpeta.Nombres(CarpetaSegura::Tipo::NoCarpetas))
        ocupados.insert(n.toLower());
    error = EEXIST;
    for (int n = 1; n <= kMaximoMensajes; ++n) {
        const QString nombre = clsMensaje::NombreDeMensaje(n);
        if (ocupados.contains(nombre.toLower())) continue;
        if (!temporal.isEmpty()) {
            error = carpeta.Enlaza(temporal, nombre);
            if (error == 0) return nombre;
            if (error == EEXIST) continue;
            if (error != EPERM && error != ENOTSUP && error != EXDEV && error != EMLINK) return {};
        }
        error = carpeta.CreaNuevo(nombre, bytes);
        if (error == 0) return nombre;
        if (error != EEXIST) return {};
    }
    return {};
}

}  // namespace

QString clsMensaje::NombreDeMensaje(int n) {
    return QStringLiteral("RSA") + QString::number(n, 16).toUpper() + QStringLiteral(".msg");
}

clsMensaje::Contenido clsMensaje::LeeFichero(const QString& ruta, bool soloCabecera) {
    QByteArray bytes;
    if (LeeFicheroAcotado(ruta, kMaximoFichero, bytes) != Lectura::Leido) return {};
    return Analiza(bytes, soloCabecera);
}

namespace {

// The lines of a message file, without their line ends. A line that the bytes do not hold
// whole is no line when the bytes are only the start of the file.
class Lineas {
public:
    Lineas(const QByteArray& bytes, bool entero) : bytes_(bytes), entero_(entero) {}
    bool Siguiente(QString& texto) {
        if (pos_ >= bytes_.size()) return false;
        qsizetype fin = bytes_.indexOf('\n', pos_);
        if (fin < 0) {
            if (!entero_) return false;
            fin = bytes_.size();
        }
        QByteArrayView l(bytes_.constData() + pos_, fin - pos_);
        pos_ = fin + 1;
        while (l.endsWith('\r')) l.chop(1);
        texto = DesdeWindows1252(std::string(l.data(), size_t(l.size())));
        return true;
    }
    // The sender and the subject, each within its cap.
    bool Cabecera(QString& remitente, QString& asunto) {
        return Siguiente(remitente) && remitente.size() <= clsMensaje::kLargoRemitente &&
               Siguiente(asunto) && asunto.size() <= clsMensaje::kLargoAsunto;
    }

private:
    const QByteArray& bytes_;
    bool entero_;
    qsizetype pos_ = 0;
};

}  // namespace

clsMensaje::Contenido clsMensaje::Analiza(const QByteArray& bytes, bool soloCabecera, bool entero) {
    Contenido c;
    Lineas lineas(bytes, entero);
    if (!lineas.Cabecera(c.remitente, c.asunto)) return {};
    c.completo = true;
    if (soloCabecera) return c;
    QString paquete;
    while (lineas.Siguiente(paquete)) c.paquetes << paquete;
    return c;
}

clsMensaje::Recibido clsMensaje::Descifra(const QString& ruta, const QString& d, const QString& n,
                                          const std::atomic<bool>* parar, QStringList* paquetes) {
    QByteArray bytes;
    if (LeeFicheroAcotado(ruta, kMaximoFichero, bytes) != Lectura::Leido) return {};
    Recibido r;
    Lineas lineas(bytes, true);
    if (!lineas.Cabecera(r.remitente, r.asunto)) return {};
    r.completo = true;
    // Packet by packet: a file of millions of short lines never becomes a list of them.
    QString paquete;
    while (lineas.Siguiente(paquete) && !(parar && *parar)) {
        if (paquetes) *paquetes << paquete;
        r.texto += ClsRSA::DescifraPaquete(paquete, d, n);
    }
    return r;
}

void clsMensaje::Toma(const Recibido& recibido) {
    if (recibido.completo) {
        Remitente = recibido.remitente;
        asunto_ = recibido.asunto;
    }
    setTextoOriginal(recibido.texto);
}

void clsMensaje::Rechaza() {
    if (ErrorMensaje) ErrorMensaje(ErrorTexto());
    MensajeOK = false;
}

void clsMensaje::setAsunto(const QString& texto) {
    if (ClsRSA::TextoCodificable(texto) && !texto.contains(u'\r') && !texto.contains(u'\n'))
        asunto_ = texto;
    else
        Rechaza();
}

void clsMensaje::setTextoOriginal(const QString& texto) {
    if (!ClsRSA::TextoCodificable(texto)) Rechaza();
    texto_ = texto;
}

void clsMensaje::Codifica() {
    if (MensajeOK && Clave)
        paquetes_ = Clave->Codifica(texto_);
    else
        paquetes_ = QStringList{QString()};
}

void clsMensaje::DesCodifica() {
    if (!Clave) return;
    Clave->Valida();
    if (!Clave->ClaveOK())
        texto_.clear();
    else
        setTextoOriginal(Clave->DesCodifica(paquetes_));
}

QString clsMensaje::Envia(QString* motivo) {
    const auto falla = [motivo](const QString& porque) {
        if (motivo) *motivo = porque;
        return QString();
    };
    if (!Clave || !ClsRSA::NombreDeCarpetaValido(Destinatario))
        return falla(QStringLiteral("el destinatario no es un usuario del buzón"));
    // A key that cannot encipher would deliver "Error" or "0" for every character.
    if (!ClsRSA::ClavePublicaValida(Clave->q(0), Clave->s()))
        return falla(QStringLiteral("el destinatario no tiene una clave publicada válida"));
    // What no recipient's scan would list is not written.
    if (Remitente.size() > kLargoRemitente)
        return falla(Texto(QStringLiteral("el nombre del remitente tiene más de %1 caracteres"))
                         .arg(kLargoRemitente));
    if (asunto_.trimmed().size() > kLargoAsunto)
        return falla(
            Texto(QStringLiteral("el asunto tiene más de %1 caracteres")).arg(kLargoAsunto));
    QString porque;
    const CarpetaSegura carpeta =
        ClsRSA::CarpetaParaEscribir(Clave->DirMensajes(), Destinatario, porque);
    if (!carpeta.Valida()) return falla(porque);

    QStringList lineas{Remitente, asunto_.trimmed()};
    lineas += paquetes_;
    const std::string texto =
        AWindows1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QByteArray bytes(texto.data(), qsizetype(texto.size()));
    // What the recipient could not read is not written.
    if (bytes.size() > kMaximoFichero)
        return falla(QStringLiteral("el mensaje es demasiado largo (más de %1 MB cifrado)")
                         .arg(kMaximoFichero / (1024 * 1024)));
    // The whole message first goes under a name that no scan lists (it does not match
    // RSA*.msg), so that nobody reads it half written.
    QString temporal;
    if (carpeta.CreaTemporal(QStringLiteral("envio"), bytes, temporal) != 0) temporal.clear();
    int error = 0;
    const QString nombre = PonEnSuSitio(carpeta, temporal, bytes, error);
    if (!temporal.isEmpty()) carpeta.Borra(temporal);
    if (nombre.isEmpty()) return falla(ClsRSA::MotivoDeFallo(error, carpeta.Ruta()));
    return carpeta.Ruta() + u'/' + nombre;
}

bool clsMensaje::Recibe() {
    paquetes_.clear();
    const Recibido r = Descifra(NombreFichero, Clave ? Clave->t() : QString(),
                                Clave ? Clave->q(0) : QString(), nullptr, &paquetes_);
    if (!r.completo) paquetes_.clear();
    Toma(r);
    return r.completo;
}
