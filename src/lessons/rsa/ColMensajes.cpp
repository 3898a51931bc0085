#include "lessons/rsa/ColMensajes.h"

#include <algorithm>

#include "platform/CarpetaSegura.h"
#include "platform/Rutas.h"

QString ColMensajes::Clave(const QString& remitente, const QString& destinatario,
                           const QString& asunto) {
    return remitente.trimmed() + u'.' + destinatario.trimmed() + u'.' + asunto.trimmed();
}

ColMensajes::Puntero ColMensajes::Add(const QString& remitente, const QString& destinatario,
                                      const QString& asunto, const QString& fichero) {
    auto mensaje = std::make_shared<clsMensaje>();
    mensaje->Remitente = remitente;
    mensaje->Destinatario = destinatario;
    mensaje->setAsunto(asunto);
    mensaje->NombreFichero = fichero;
    // The key is made of the subject as given, even when the checked write refused it.
    mensajes_.Add(mensaje, Clave(remitente, destinatario, asunto));
    return mensaje;
}

namespace {

void OrdenaSinCaso(QStringList& nombres) {
    std::stable_sort(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

bool EsNombreDeMensaje(const QString& nombre) {
    return nombre.size() >= 7 && nombre.startsWith(QStringLiteral("RSA"), Qt::CaseInsensitive) &&
           nombre.endsWith(QStringLiteral(".msg"), Qt::CaseInsensitive);
}

}  // namespace

QStringList ColMensajes::Revisa(const QString& buzon, const std::function<void()>& antesDeLeer) {
    mensajes_.Clear();
    QStringList sinMensajes;
    const CarpetaSegura raiz =
        buzon.isEmpty() ? CarpetaSegura() : CarpetaSegura::Abre(ResuelveRuta(buzon));
    // Real folders only: a user folder that is a link may lead anywhere.
    QStringList usuarios = raiz.Nombres(CarpetaSegura::Tipo::Carpetas);
    OrdenaSinCaso(usuarios);
    if (antesDeLeer) antesDeLeer();
    // A folder or file that cannot be read is left out: it does not hide the others.
    for (const QString& usuario : usuarios) {
        const CarpetaSegura carpeta = raiz.Subcarpeta(usuario, false);
        if (!carpeta.Valida()) continue;
        if (!RevisaUsuario(carpeta, usuario)) sinMensajes << usuario;
    }
    return sinMensajes;
}

bool ColMensajes::RevisaUsuario(const CarpetaSegura& carpeta, const QString& usuario) {
    QStringList ficheros = carpeta.Nombres(CarpetaSegura::Tipo::NoCarpetas);
    ficheros.removeIf([](const QString& n) { return !EsNombreDeMensaje(n); });
    OrdenaSinCaso(ficheros);
    for (const QString& fichero : ficheros) {
        // Only the header is read: the scan needs the sender and the subject.
        QByteArray bytes;
        if (carpeta.Lee(fichero, clsMensaje::kMaximoFichero, bytes, clsMensaje::kBytesCabecera) !=
            Lectura::Leido)
            continue;
        const clsMensaje::Contenido c =
            clsMensaje::Analiza(bytes, true, bytes.size() < clsMensaje::kBytesCabecera);
        if (!c.completo) continue;  // not a message: no sender and subject
        const QString ruta = carpeta.Ruta() + u'/' + fichero;
        if (auto m = Item(Clave(c.remitente, usuario, c.asunto))) {
            m->Destinatario = usuario;
            m->Remitente = c.remitente;
            m->NombreFichero = ruta;
        } else {
            Add(c.remitente, usuario, c.asunto, ruta);
        }
    }
    return !ficheros.isEmpty();
}
