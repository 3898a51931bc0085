#include "lessons/rsa/ColMensajes.h"

#include <QDir>
#include <QFileInfo>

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

QStringList ColMensajes::Revisa(const QString& buzon, const std::function<void()>& antesDeLeer) {
    mensajes_.Clear();
    QStringList sinMensajes;
    const QString raiz = ResuelveRuta(buzon);
    QDir dir(raiz);
    if (buzon.isEmpty() || !dir.exists()) {
        if (antesDeLeer) antesDeLeer();
        return sinMensajes;
    }
    const QStringList usuarios =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    if (antesDeLeer) antesDeLeer();
    for (const QString& usuario : usuarios) {
        bool vacio = false;
        if (!RevisaUsuario(raiz, usuario, vacio)) break;
        if (vacio) sinMensajes << usuario;
    }
    return sinMensajes;
}

bool ColMensajes::RevisaUsuario(const QString& buzon, const QString& usuario, bool& sinMensajes) {
    const QString ruta = buzon + u'/' + usuario + u'/';
    QDir dir(ruta);
    if (!dir.isReadable()) return false;
    // Name filters match without regard to case; a message being written has another name.
    const QStringList ficheros =
        dir.entryList({QStringLiteral("RSA*.msg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    sinMensajes = ficheros.isEmpty();
    for (const QString& fichero : ficheros) {
        const QFile f(ruta + fichero);
        if (!QFileInfo(f).isReadable()) return false;
        const clsMensaje::Contenido c = clsMensaje::LeeFichero(ruta + fichero, true);
        if (!c.completo) continue;  // not a message: no sender and subject
        if (auto m = Item(Clave(c.remitente, usuario, c.asunto))) {
            m->Destinatario = usuario;
            m->Remitente = c.remitente;
            m->NombreFichero = ruta + fichero;
        } else {
            Add(c.remitente, usuario, c.asunto, ruta + fichero);
        }
    }
    return true;
}
