#include "lessons/rsa/clsMensaje.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include "core/Windows1252.h"
#include "lessons/rsa/ClsRSA.h"
#include "platform/Rutas.h"

namespace {

constexpr int kMaximoMensajes = 32767;

QString ErrorTexto() {
    return QStringLiteral(
        "El texto del mensaje que quiere enviar puede confundir al destinatario.");
}

bool EscribeTodo(int fd, const std::string& bytes) {
    size_t hecho = 0;
    while (hecho < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + hecho, bytes.size() - hecho);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        hecho += size_t(n);
    }
    return ::fsync(fd) == 0 || errno == EINVAL;
}

// A file of that name created here and now, or -1 (also when the name is taken).
int CreaExclusivo(const QString& ruta) {
    return ::open(QFile::encodeName(ruta).constData(), O_CREAT | O_EXCL | O_WRONLY, 0644);
}

// The names of the folder's files in lower case: a name taken in any letter case is taken.
QSet<QString> NombresOcupados(const QString& carpeta) {
    QSet<QString> nombres;
    for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        nombres.insert(n.toLower());
    return nombres;
}

// Links the complete temporary file to the first free message name; a link never replaces a
// file, so two senders that pick the same number at once both get a name of their own. Where
// the file system cannot link, the final name is created exclusively instead.
QString PonEnSuSitio(const QString& carpeta, const QString& temporal, const std::string& bytes) {
    const QSet<QString> ocupados = NombresOcupados(carpeta);
    for (int n = 1; n <= kMaximoMensajes; ++n) {
        const QString nombre = clsMensaje::NombreDeMensaje(n);
        if (ocupados.contains(nombre.toLower())) continue;
        const QString ruta = carpeta + u'/' + nombre;
        if (!temporal.isEmpty()) {
            if (::link(QFile::encodeName(temporal).constData(),
                       QFile::encodeName(ruta).constData()) == 0)
                return ruta;
            if (errno == EEXIST) continue;
            if (errno != EPERM && errno != ENOTSUP && errno != EXDEV && errno != EMLINK) return {};
        }
        const int fd = CreaExclusivo(ruta);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        const bool ok = EscribeTodo(fd, bytes);
        ::close(fd);
        return ok ? ruta : QString();
    }
    return {};
}

// The whole message under a name that no scan lists (it does not match RSA*.msg).
QString EscribeTemporal(const QString& carpeta, const std::string& bytes) {
    for (int intento = 0; intento < 100; ++intento) {
        const QString ruta = carpeta + QStringLiteral("/.envio-%1-%2.tmp")
                                           .arg(::getpid())
                                           .arg(QRandomGenerator::global()->generate64(), 0, 16);
        const int fd = CreaExclusivo(ruta);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {};
        }
        const bool ok = EscribeTodo(fd, bytes);
        ::close(fd);
        if (ok) return ruta;
        QFile::remove(ruta);
        return {};
    }
    return {};
}

}  // namespace

QString clsMensaje::NombreDeMensaje(int n) {
    return QStringLiteral("RSA") + QString::number(n, 16).toUpper() + QStringLiteral(".msg");
}

clsMensaje::Contenido clsMensaje::LeeFichero(const QString& ruta, bool soloCabecera) {
    Contenido c;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return c;
    // A header line longer than this is not a name or a subject: the rest of it is dropped.
    constexpr qint64 kLargoCabecera = 64 * 1024;
    const auto linea = [&f](qint64 maximo) {
        QByteArray b = f.readLine(maximo);
        if (maximo > 0 && b.size() >= maximo - 1 && !b.endsWith('\n'))
            f.readLine();  // the rest of the line
        while (b.endsWith('\n') || b.endsWith('\r')) b.chop(1);
        return DesdeWindows1252(b.toStdString());
    };
    if (f.atEnd()) return c;
    c.remitente = linea(kLargoCabecera);
    if (f.atEnd()) return c;
    c.asunto = linea(kLargoCabecera);
    c.completo = true;
    if (soloCabecera) return c;
    while (!f.atEnd()) c.paquetes << linea(0);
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

QString clsMensaje::Envia() {
    if (!Clave || !ClsRSA::NombreDeCarpetaValido(Destinatario)) return {};
    const QString buzon = Clave->DirMensajes();
    if (buzon.isEmpty() || !ExisteRuta(buzon)) return {};
    QString carpeta = UneRuta(buzon, Destinatario.trimmed());
    if (!ExisteRuta(carpeta)) QDir(ResuelveRuta(buzon)).mkdir(Destinatario.trimmed());
    carpeta = ResuelveRuta(carpeta);
    if (!QFileInfo(carpeta).isDir()) return {};

    QStringList lineas{Remitente, asunto_.trimmed()};
    lineas += paquetes_;
    const std::string bytes =
        AWindows1252(lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    const QString temporal = EscribeTemporal(carpeta, bytes);
    const QString ruta = PonEnSuSitio(carpeta, temporal, bytes);
    if (!temporal.isEmpty()) QFile::remove(temporal);
    return ruta;
}

void clsMensaje::Recibe() {
    const Contenido c = LeeFichero(NombreFichero);
    paquetes_.clear();
    if (!c.completo) {
        setTextoOriginal(QString());
        return;
    }
    Remitente = c.remitente;
    asunto_ = c.asunto;
    paquetes_ = c.paquetes;
    setTextoOriginal(Clave ? Clave->DesCodifica(paquetes_) : QString());
}
