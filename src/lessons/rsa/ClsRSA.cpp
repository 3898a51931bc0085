/*
 * Checks, stores and publishes one user's RSA key and applies it to texts in packets of r
 * characters. The numbers live in n_: the setters or LeeClaveGuardada fill them, Comprueba works
 * on a copy, and Aplica brings the result back, saves a valid key and emits ValidaClave. Comprueba
 * and the static cipher functions use no member, so a job can run them on its own numbers while
 * the object stays untouched until Aplica. PublicaClave puts just the modulus and s in the
 * mailbox, where LeeClavePublica finds them.
 */
#include "lessons/rsa/ClsRSA.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Windows1252.h"
#include "platform/Ajustes.h"
#include "platform/CarpetaSegura.h"
#include "platform/FicheroIni.h"
#include "platform/Rutas.h"
#include "shell/ModGlobal.h"
#include "shell/clsSesion.h"

namespace {

// Names the section in the settings, the private key file and the published one alike; with
// another name, keys already written would no longer be found.
const QString kSeccion = QStringLiteral("RSA");
constexpr int kBuffer = 8192;

std::string Bytes(const QString& texto) {
    return AWindows1252(texto.trimmed());
}

// Tells a numeric result of PotenciaModular from a failed one: an empty text or one that starts
// with anything but a digit counts as a failure.
bool EmpiezaPorDigito(const QString& texto) {
    return !texto.isEmpty() && texto[0].isDigit();
}

// Compares with '0' to '9' instead of calling isDigit, which also accepts the digits of other
// scripts. An empty text is not a number.
bool SoloDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Clamps before converting, since a value outside the 16-bit range would not survive the cast:
// 40000 becomes 32767.
int16_t A16Bits(const QString& texto) {
    const double v = qBound(-32768.0, ValorNumerico(texto), 32767.0);
    return int16_t(Redondea(v));
}

// The private key holds the private exponent in clear: the file is its owner's alone, from
// its first byte on.
bool CreaPrivado(const QString& fichero) {
    // O_EXCL makes the open fail if the name has appeared since the test or is a dangling link,
    // and mode 0600 holds from the moment of creation. A file that already existed skips this step
    // and has its permissions narrowed by the call below.
    if (!QFile::exists(fichero)) {
        const int fd =
            ::open(QFile::encodeName(fichero).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0) return false;
        ::close(fd);
    }
    return QFile::setPermissions(fichero, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

ClsRSA::ClsRSA(QObject* parent) : QObject(parent) {}

QString ClsRSA::q(int i) const {
    if (i < 0 || i > 2) throw std::out_of_range("índice de q fuera de 0..2");
    return n_.q[size_t(i)];
}

void ClsRSA::setQ(int i, const QString& valor) {
    if (i < 0 || i > 2) throw std::out_of_range("índice de q fuera de 0..2");
    n_.q[size_t(i)] = valor;
}

// guardada_ changes only when the key becomes valid, and keeps the outcome of that save for Aplica
// to report. Writing false leaves the file as it is.
void ClsRSA::setClaveOK(bool valor) {
    claveOK_ = valor;
    if (valor) guardada_ = SalvaClave();
}

// Reads the setting again on each call, so the stored value replaces whatever dirMensajes_ held.
QString ClsRSA::DirMensajes() {
    dirMensajes_ = LeeAjuste(kSeccion, QStringLiteral("DirMensajes"));
    return dirMensajes_;
}

void ClsRSA::setDirMensajes(const QString& carpeta) {
    dirMensajes_ = carpeta;
    // Emitted before the setting is stored, so a directly connected slot must take the folder from
    // the argument: DirMensajes() would still read the earlier setting.
    emit CambiaBuzon(carpeta);
    GuardaAjuste(kSeccion, QStringLiteral("DirMensajes"), carpeta);
}

QString ClsRSA::Usuario() const {
    return usuario_.isEmpty() ? Sesion().UserName() : usuario_;
}

// The folder is chosen anew on each call. Saving and loading both go through here, so they agree
// on the file as long as the working folder's write permission does not change in between.
QString ClsRSA::FicheroClavePrivada() const {
    const QString nombre = Usuario() + QStringLiteral(".RSA");
    const QString carpeta = Sesion().carpeta();
    if (QFileInfo(ResuelveRuta(carpeta)).isWritable()) return UneRuta(carpeta, nombre);
    // A system-wide installation: the working folder is read-only, and a key that cannot be
    // saved would be lost, so it lives in the user's own data folder under the same name.
    const QString propia = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(propia);
    return UneRuta(propia, nombre);
}

QString ClsRSA::FicheroClavePublica(const QString& buzon, const QString& usuario) {
    if (buzon.isEmpty() || !NombreDeCarpetaValido(usuario)) return {};
    return UneRuta(buzon, usuario + QStringLiteral("/Clave.RSA"));
}

bool ClsRSA::NombreDeCarpetaValido(const QString& nombre) {
    // Judged without the surrounding blanks, so " .. " is refused just like "..". A NUL is refused
    // because it would end the path early in the system calls.
    const QString n = nombre.trimmed();
    return !n.isEmpty() && n != u'.' && n != QStringLiteral("..") && !n.contains(u'/') &&
           !n.contains(u'\\') && !n.contains(QChar(0));
}

// The file is made private before the first value goes in. The entry names must match those
// LeeClaveGuardada asks for. The first write that fails ends the loop, and entries written before
// it are not undone.
bool ClsRSA::SalvaClave() {
    const QString fichero = FicheroClavePrivada();
    if (!CreaPrivado(fichero)) return false;
    const std::pair<const char*, QString> claves[] = {
        {"r", QString::number(n_.r)},
        {"q(0)", n_.q[0]},
        {"q(1)", n_.q[1]},
        {"q(2)", n_.q[2]},
        {"s", n_.s},
        {"t", n_.t},
        {"NBits", QString::number(n_.nbits)},
        {"Fi(Q)", n_.fiQ},
    };
    for (const auto& [clave, valor] : claves)
        if (!EscribeIni(fichero, kSeccion, QString::fromLatin1(clave), valor)) return false;
    return true;
}

// nbitsRequeridos is not in the file, so the requirement already set stays and applies to the key
// just read. claveOK_ does not change here either: that takes Valida.
bool ClsRSA::LeeClaveGuardada() {
    const QString fichero = FicheroClavePrivada();
    if (!ExisteFichero(fichero)) return false;
    const auto lee = [&](const char* clave, const QString& defecto = {}) {
        return LeeIni(fichero, kSeccion, QString::fromLatin1(clave), defecto, kBuffer);
    };
    n_.r = A16Bits(lee("r", QStringLiteral("0")));
    // The temporary Latin-1 array lives until the end of the whole expression, so the pointer is
    // good throughout the call to lee.
    for (int i = 0; i < 3; ++i)
        n_.q[size_t(i)] = lee(QStringLiteral("q(%1)").arg(i).toLatin1().constData());
    n_.s = lee("s");
    n_.t = lee("t");
    n_.nbits = A16Bits(lee("NBits"));
    n_.fiQ = lee("Fi(Q)");
    return true;
}

// Without a key file nothing is emitted and the state stays as it was. A key that passes the check
// is written back to the file, since Aplica saves valid keys.
void ClsRSA::RecuperaClave() {
    if (LeeClaveGuardada()) Valida();
}

void ClsRSA::Falla(const QString& mensaje) {
    // Cleared before the signal, so that a slot asking ClaveOK() already gets false. ok is a local
    // because ValidaClave takes it by reference; what a slot writes there is not read.
    setClaveOK(false);
    bool ok = false;
    emit ValidaClave(ok, mensaje);
}

namespace {

// Each prime must exceed every packet value ("255" r times), so that every packet is smaller
// than the modulus and shares no factor with it. Why one is refused (empty: neither).
QString PrimosRechazados(const ClsRSA::Numeros& n) {
    // With r = 2 this is "255255", the largest number NumeroDePaquete can give for two characters.
    // r must be at least 1, which Comprueba makes sure of first.
    const QString maximo = QStringLiteral("255").repeated(n.r);
    for (int i = 1; i <= 2; ++i) {
        const std::string primo = Bytes(n.q[size_t(i)]);
        if (!IsPrime(primo)) return QStringLiteral("q(%1) debe ser primo.").arg(i);
        if (BMax(AWindows1252(maximo), primo) != 2)
            return QStringLiteral("q(%1) debe ser mayor que %2.").arg(i).arg(maximo);
    }
    return {};
}

// Primes up to this many digits are tested in some 10 ms each; the test grows faster than the
// square of the size (1,200 digits take some 60 ms, 3,400 nearly a second).
constexpr qsizetype kCifrasDeComprobacionBreve = 600;

}  // namespace

ClsRSA::Comprobacion ClsRSA::Comprueba(Numeros n) {
    using Veredicto = Comprobacion::Veredicto;
    // Captures n by reference, so each verdict carries the numbers as they stand at that moment,
    // including whatever has been derived so far.
    const auto fin = [&n](Veredicto veredicto, const QString& mensaje = {}) {
        return Comprobacion{veredicto, mensaje, n};
    };
    if (n.q[1].isEmpty() || n.q[2].isEmpty() || n.s.isEmpty()) return fin(Veredicto::Incompleta);
    if (n.r < 1)
        return fin(Veredicto::Rechazada,
                   QStringLiteral("El tamaño de la palabra debe ser al menos 1."));
    QString mensaje = PrimosRechazados(n);
    // Equal primes give a modulus whose Fi(Q) is not (q − 1)², and deciphering yields noise.
    if (mensaje.isEmpty() && BMax(Bytes(n.q[1]), Bytes(n.q[2])) == 0)
        mensaje = QStringLiteral("q(2) debe ser distinto de q(1).");
    if (!mensaje.isEmpty()) {
        // The modulus and Fi(Q) of earlier primes must not stay beside primes that were refused.
        n.q[0].clear();
        n.fiQ.clear();
        return fin(Veredicto::Rechazada, mensaje);
    }
    const QString q1 = n.q[1].trimmed(), q2 = n.q[2].trimmed();
    // Both are primes by now: plain integers, so the products are quick.
    n.q[0] = EvaluaConEnteros(QStringLiteral("(%1)*(%2)"), {q1, q2});
    // With primes 257 and 263, enough for r = 1, the modulus is 67591, Fi(Q) is 256 · 262 = 67072
    // and nbits is 17.
    n.fiQ = EvaluaConEnteros(QStringLiteral("((%1)-1)*((%2)-1)"), {q1, q2});
    n.nbits = int16_t(qMin<int32_t>(NumBits(Bytes(n.q[0])), 32767));
    QString x, y, g;
    // A gcd of 1 means s·x + Fi(Q)·y = 1, so x is an inverse of s modulo Fi(Q), and t is x reduced
    // by that modulus. For s = 3 and Fi(Q) = 67072 the inverse is 44715, as 3 · 44715 = 2 · 67072
    // + 1. With any other gcd there is no inverse, and t keeps its former value.
    McdExtendido(n.s.trimmed(), n.fiQ, x, y, g);
    if (g != QStringLiteral("1"))
        return fin(Veredicto::Rechazada, QStringLiteral("El número s debe ser primo con ") + n.fiQ);
    n.t = Resto(x, n.fiQ);
    // Zero or less means that no size is required. A key refused here still carries its new
    // modulus and t.
    if (n.nbitsRequeridos > 0 && n.nbitsRequeridos != n.nbits)
        return fin(Veredicto::Rechazada,
                   QStringLiteral("Se requiere una clave de %1 bits, y la actual tiene %2")
                       .arg(n.nbitsRequeridos)
                       .arg(n.nbits));
    return fin(Veredicto::Valida);
}

// Looks only at the lengths, so it costs nothing to ask first. One prime of 601 digits is enough;
// 600 still counts as brief.
bool ClsRSA::ComprobacionCostosa(const Numeros& n) {
    return n.q[1].trimmed().size() > kCifrasDeComprobacionBreve ||
           n.q[2].trimmed().size() > kCifrasDeComprobacionBreve;
}

void ClsRSA::Aplica(const Comprobacion& c) {
    // Must come first: SalvaClave writes n_, and the slots of ValidaClave may read it. The whole
    // set is replaced, so a value set while a job was checking its copy is lost.
    n_ = c.numeros;
    switch (c.veredicto) {
        case Comprobacion::Veredicto::Incompleta:
            // An unfinished key only loses its valid state; no signal goes out, unlike with a
            // refused one.
            setClaveOK(false);
            return;
        case Comprobacion::Veredicto::Rechazada:
            Falla(c.mensaje);
            return;
        case Comprobacion::Veredicto::Valida:
            break;
    }
    setClaveOK(true);
    // A key that could not be kept is not reported as kept; it stays valid in the window.
    bool ok = guardada_;
    emit ValidaClave(ok, guardada_ ? QStringLiteral("Clave OK")
                                   : QStringLiteral("No se pudo guardar la clave privada en ") +
                                         FicheroClavePrivada());
}

void ClsRSA::Valida() {
    Aplica(Comprueba(n_));
}

bool ClsRSA::PublicaClave(QString* motivo) {
    const auto falla = [motivo](const QString& porque) {
        if (motivo) *motivo = porque;
        return false;
    };
    const QString usuario = Usuario().trimmed();
    if (!NombreDeCarpetaValido(usuario))
        return falla(QStringLiteral("el nombre de usuario no sirve como carpeta"));
    QString porque;
    const CarpetaSegura carpeta = CarpetaParaEscribir(DirMensajes(), usuario, porque);
    if (!carpeta.Valida()) return falla(porque);
    const QString nombre = carpeta.Busca(QStringLiteral("Clave.RSA"));
    const QString ruta = carpeta.Ruta() + u'/' + nombre;
    QByteArray actual;
    // A missing file leaves actual empty and the key starts a new one. The other outcomes stop the
    // publication before anything is replaced, each turned into an errno so that MotivoDeFallo can
    // word it.
    switch (carpeta.Lee(nombre, kMaximoClave, actual)) {
        case Lectura::Leido:
        case Lectura::NoExiste:
            break;
        case Lectura::Enlace:
            return falla(MotivoDeFallo(ELOOP, ruta));
        case Lectura::NoEsFichero:
            return falla(MotivoDeFallo(EINVAL, ruta));
        case Lectura::DemasiadoGrande:
            return falla(MotivoDeFallo(EFBIG, ruta));
        case Lectura::Ilegible:
            return falla(MotivoDeFallo(EACCES, ruta));
    }
    // Built on the bytes just read, setting only q and s. The primes, Fi(Q) and t stay out of the
    // shared folder.
    const QByteArray nuevo = PonIniEn(PonIniEn(actual, kSeccion, QStringLiteral("q"), n_.q[0]),
                                      kSeccion, QStringLiteral("s"), n_.s);
    if (const int error = carpeta.Reemplaza(nombre, nuevo))
        return falla(MotivoDeFallo(error, ruta));
    return true;
}

namespace {

// A path as the shell takes it, quoted when it holds anything but letters, digits and / . _ -
QString ParaLaConsola(const QString& ruta) {
    // One character outside the plain set quotes the whole path. A single quote cannot stand
    // inside single quotes, so each one closes them, adds an escaped quote and reopens them: it's
    // becomes 'it'\''s'.
    for (const QChar c : ruta)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && !QStringLiteral("/._-").contains(c))
            return u'\'' + QString(ruta).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    return ruta;
}

QString MotivoDeRenombres(const QString& ruta) {
    // Both values go in one arg call, which replaces them in a single pass: a "%2" inside the path
    // itself is left alone.
    return Texto(QStringLiteral(
                     "otros usuarios pueden escribir en %1 y no tiene el bit sticky, así que "
                     "cualquiera de ellos podría apartar la carpeta o la clave de otro y dejar "
                     "la suya con ese nombre; quien la creó (o el administrador, con sudo) debe "
                     "ejecutar: chmod +t %2"))
        .arg(ruta, ParaLaConsola(ruta));
}

}  // namespace

CarpetaSegura ClsRSA::CarpetaParaEscribir(const QString& buzon, const QString& usuario,
                                          QString& motivo) {
    const auto falla = [&motivo](const QString& porque) {
        motivo = porque;
        return CarpetaSegura();
    };
    if (buzon.isEmpty()) return falla(QStringLiteral("no se ha elegido el buzón"));
    const CarpetaSegura raiz = CarpetaSegura::Abre(ResuelveRuta(buzon));
    if (!raiz.Valida()) return falla(MotivoDeFallo(raiz.Error(), raiz.Ruta()));
    // Refused before anything is made in it.
    if (raiz.AbiertaARenombres()) return falla(MotivoDeRenombres(raiz.Ruta()));
    // The folder is checked again on its own, because one that already existed has permissions
    // independent of the mailbox's.
    CarpetaSegura carpeta = raiz.Subcarpeta(raiz.Busca(usuario.trimmed()), true);
    if (!carpeta.Valida()) return falla(MotivoDeFallo(carpeta.Error(), carpeta.Ruta()));
    if (carpeta.AbiertaARenombres()) return falla(MotivoDeRenombres(carpeta.Ruta()));
    carpeta.LimpiaTemporales();
    return carpeta;
}

bool ClsRSA::LeeClavePublica(const QString& buzon, const QString& usuario, QString& q, QString& s) {
    // Cleared before any return, so a failed read cannot leave another user's key in the caller's
    // variables. True only means that the file was read: an entry it lacks comes back empty, and
    // ClavePublicaValida judges the values.
    q.clear();
    s.clear();
    if (buzon.isEmpty() || !NombreDeCarpetaValido(usuario)) return false;
    const CarpetaSegura raiz = CarpetaSegura::Abre(ResuelveRuta(buzon));
    const CarpetaSegura carpeta = raiz.Subcarpeta(raiz.Busca(usuario.trimmed()), false);
    QByteArray bytes;
    if (carpeta.Lee(carpeta.Busca(QStringLiteral("Clave.RSA")), kMaximoClave, bytes) !=
        Lectura::Leido)
        return false;
    q = LeeIniDe(bytes, kSeccion, QStringLiteral("q"), {}, kBuffer);
    s = LeeIniDe(bytes, kSeccion, QStringLiteral("s"), {}, kBuffer);
    return true;
}

bool ClsRSA::ClavePublicaValida(const QString& q, const QString& s) {
    const auto mayorQueUno = [](const QString& texto) {
        const QString t = texto.trimmed();
        return SoloDigitos(t) && BMax(AWindows1252(t), "1") == 1;
    };
    return mayorQueUno(q) && mayorQueUno(s);
}

QString ClsRSA::MotivoDeFallo(int error, const QString& ruta) {
    switch (error) {
        case ELOOP:
            return ruta + QStringLiteral(" es un enlace, no un fichero o carpeta del buzón");
        case ENOTDIR:
            return ruta + QStringLiteral(" no es una carpeta");
        case EINVAL:
            return ruta + QStringLiteral(" no es un fichero normal");
        case EFBIG:
            return ruta + QStringLiteral(" es demasiado grande");
        case ENOENT:
            return ruta + QStringLiteral(" no existe");
        case EPERM:
            return ruta + QStringLiteral(" es de otro usuario y no se puede reemplazar");
        case EACCES:
            return QStringLiteral("no hay permiso para escribir en ") + ruta;
        case ENOSPC:
            return QStringLiteral("no queda espacio en el disco de ") + ruta;
        default:
            return ruta + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
    }
}

bool ClsRSA::TextoCodificable(const QString& texto) {
    // The character test goes first, since IsText sees only the converted bytes, where a character
    // without a code could no longer be recognised.
    return EsWindows1252(texto) && IsText(AWindows1252(texto)) != 0;
}

QString ClsRSA::NumeroDePaquete(const QString& paquete) {
    QString numero;
    numero.reserve(paquete.size() * 3);
    // Three digits per character, zeros included, keep the groups aligned: "Hi" gives 072105. The
    // unsigned type keeps codes above 127 positive, so ñ gives 241.
    for (const unsigned char c : AWindows1252(paquete))
        numero += QStringLiteral("%1").arg(int(c), 3, 10, QChar(u'0'));
    return numero;
}

QStringList ClsRSA::Codifica(const QString& texto) const {
    return CodificaCon(texto, n_.r, n_.s, n_.q[0]);
}

QStringList ClsRSA::CodificaCon(const QString& texto, int r, const QString& e, const QString& n,
                                const std::atomic<bool>* parar) {
    if (r < 1 || !TextoCodificable(texto)) return {};
    QString relleno = texto;
    // Blanks complete the last packet: with r = 2, "Hola!" becomes "Ho", "la" and "! ". Counting
    // QString units works because each accepted character is one unit and one byte. Deciphering
    // does not remove these blanks.
    if (relleno.size() % r != 0) relleno += QString(r - relleno.size() % r, u' ');
    QStringList paquetes;
    for (qsizetype k = 0; k < relleno.size(); k += r) {
        // Looked at between packets only, so a power already under way is finished first.
        if (parar && *parar) break;
        const QString potencia =
            PotenciaModular(NumeroDePaquete(relleno.mid(k, r)), e.trimmed(), n.trimmed());
        // A failed power still takes its place in the list, so later packets keep their index.
        paquetes << (EmpiezaPorDigito(potencia) ? potencia : kError);
    }
    return paquetes;
}

QString ClsRSA::DesCodifica(const QStringList& paquetes) const {
    return DesCodificaCon(paquetes, n_.t, n_.q[0]);
}

QString ClsRSA::DesCodificaCon(const QStringList& paquetes, const QString& d, const QString& n,
                               const std::atomic<bool>* parar) {
    QString texto;
    for (const QString& paquete : paquetes) {
        if (parar && *parar) break;
        texto += DescifraPaquete(paquete, d, n);
    }
    return texto;
}

QString ClsRSA::DescifraPaquete(const QString& paquete, const QString& d, const QString& n) {
    // Only decimal digits are packets: anything else in a message file is skipped.
    const QString p = paquete.trimmed();
    if (!SoloDigitos(p)) return {};
    const QString potencia = PotenciaModular(p, d.trimmed(), n.trimmed());
    return EmpiezaPorDigito(potencia) ? DecodificaBloque(potencia) : QString();
}

QString ClsRSA::DecodificaBloque(const QString& digitos) {
    const qsizetype nul = digitos.indexOf(QChar(0));
    QString d = nul >= 0 ? digitos.left(nul) : digitos.trimmed();
    // The power drops the leading zeros of the first code: blanks put the groups back in step.
    if (d.size() % 3 != 0) d.prepend(QString(3 - d.size() % 3, u' '));
    std::string bytes;
    // The mask keeps any group within a byte, so deciphering with the wrong key gives odd
    // characters instead of failing: 999 becomes 231.
    for (qsizetype i = 0; i < d.size(); i += 3) bytes += char(d.mid(i, 3).trimmed().toInt() & 0xFF);
    return DesdeWindows1252(bytes);
}
