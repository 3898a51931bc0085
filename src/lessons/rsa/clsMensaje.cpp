#include "lessons/rsa/clsMensaje.h"

#include <cerrno>

#include <QSet>

#include "core/Windows1252.h"
#include "lessons/rsa/ClsRSA.h"
#include "platform/CarpetaSegura.h"
#include "platform/Rutas.h"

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

clsMensaje::Contenido clsMensaje::Analiza(const QByteArray& bytes, bool soloCabecera, bool entero) {
    Contenido c;
    qsizetype pos = 0;
    // The next line without its line end; false at the end of the bytes, and for a line that
    // the bytes read do not hold whole.
    const auto linea = [&](QString& texto) {
        if (pos >= bytes.size()) return false;
        qsizetype fin = bytes.indexOf('\n', pos);
        if (fin < 0) {
            if (!entero) return false;
            fin = bytes.size();
        }
        QByteArrayView l(bytes.constData() + pos, fin - pos);
        pos = fin + 1;
        while (l.endsWith('\r')) l.chop(1);
        texto = DesdeWindows1252(std::string(l.data(), size_t(l.size())));
        return true;
    };
    if (!linea(c.remitente) || c.remitente.size() > kLargoCabecera) return {};
    if (!linea(c.asunto) || c.asunto.size() > kLargoCabecera) return {};
    c.completo = true;
    if (soloCabecera) return c;
    QString paquete;
    while (linea(paquete)) c.paquetes << paquete;
    return c;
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
    const QString buzon = Clave->DirMensajes();
    if (buzon.isEmpty()) return falla(QStringLiteral("no se ha elegido el buzón"));
    const CarpetaSegura raiz = CarpetaSegura::Abre(ResuelveRuta(buzon));
    if (!raiz.Valida()) return falla(ClsRSA::MotivoDeFallo(raiz.Error(), raiz.Ruta()));
    const CarpetaSegura carpeta = raiz.Subcarpeta(raiz.Busca(Destinatario.trimmed()), true);
    if (!carpeta.Valida()) return falla(ClsRSA::MotivoDeFallo(carpeta.Error(), carpeta.Ruta()));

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
    const Contenido c = LeeFichero(NombreFichero);
    paquetes_.clear();
    if (!c.completo) {
        setTextoOriginal(QString());
        return false;
    }
    Remitente = c.remitente;
    asunto_ = c.asunto;
    paquetes_ = c.paquetes;
    setTextoOriginal(Clave ? Clave->DesCodifica(paquetes_) : QString());
    return true;
}
