/*
 * Keeps one RSA key, checks it and uses it to turn text into numeric packets and back.
 * RecuperaClave loads the private file and hands over to Valida, which derives the modulus q(0),
 * Fi(Q) and the private exponent t from the two primes and s, and saves the key once it passes.
 * Through the mailbox folder only q(0) and s are exchanged, written by PublicaClave and read by
 * LeeClavePublica. The static coding functions take the key as arguments, so they work with
 * another user's public key as well as with this one.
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

const QString kSeccion = QStringLiteral("RSA");
constexpr int kBuffer = 8192;

std::string Bytes(const QString& texto) {
    return AWindows1252(texto.trimmed());
}

// Tells a number from any other result of PotenciaModular: CodificaCon replaces what fails this
// test with kError, and DesCodificaCon leaves it out.
bool EmpiezaPorDigito(const QString& texto) {
    return !texto.isEmpty() && texto[0].isDigit();
}

// Compares with '0' to '9' because QChar::isDigit also accepts the decimal digits of other
// scripts.
bool SoloDigitos(const QString& texto) {
    if (texto.isEmpty()) return false;
    for (const QChar c : texto)
        if (c < u'0' || c > u'9') return false;
    return true;
}

int16_t A16Bits(const QString& texto) {
    // The value is clamped before it is narrowed, so 40000 in the file becomes 32767 instead of
    // wrapping to a negative number.
    const double v = qBound(-32768.0, ValorNumerico(texto), 32767.0);
    return int16_t(Redondea(v));
}

// The private key holds the private exponent in clear: the file is its owner's alone, from
// its first byte on.
bool CreaPrivado(const QString& fichero) {
    if (!QFile::exists(fichero)) {
        // O_EXCL makes the call fail if something takes the name after the check above, and the
        // 0600 mode applies from creation, with no interval in which others could open the file.
        const int fd =
            ::open(QFile::encodeName(fichero).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0) return false;
        ::close(fd);
    }
    // Reached for an existing file too, so one left with wider permissions is narrowed before
    // SalvaClave writes to it.
    return QFile::setPermissions(fichero, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

ClsRSA::ClsRSA(QObject* parent) : QObject(parent) {}

QString ClsRSA::q(int i) const {
    if (i < 0 || i > 2) throw std::out_of_range("índice de q fuera de 0..2");
    return q_[size_t(i)];
}

void ClsRSA::setQ(int i, const QString& valor) {
    if (i < 0 || i > 2) throw std::out_of_range("índice de q fuera de 0..2");
    q_[size_t(i)] = valor;
}

// Setting true also writes the key to disk, so the fields must be complete by then. The outcome
// stays in guardada_, which Valida reads right after; setting false leaves the file and guardada_
// as they were.
void ClsRSA::setClaveOK(bool valor) {
    claveOK_ = valor;
    if (valor) guardada_ = SalvaClave();
}

QString ClsRSA::DirMensajes() {
    dirMensajes_ = LeeAjuste(kSeccion, QStringLiteral("DirMensajes"));
    return dirMensajes_;
}

void ClsRSA::setDirMensajes(const QString& carpeta) {
    dirMensajes_ = carpeta;
    emit CambiaBuzon(carpeta);
    GuardaAjuste(kSeccion, QStringLiteral("DirMensajes"), carpeta);
}

QString ClsRSA::Usuario() const {
    return usuario_.isEmpty() ? Sesion().UserName() : usuario_;
}

// Can create the user's data folder as a side effect. The choice is made again on each call, so
// the path changes if the working folder becomes writable or the user name changes.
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

// The name must be a single path component, so that the user's folder lies directly under the
// mailbox: "a/b" and ".." are refused, as are names that are blank once trimmed.
bool ClsRSA::NombreDeCarpetaValido(const QString& nombre) {
    const QString n = nombre.trimmed();
    return !n.isEmpty() && n != u'.' && n != QStringLiteral("..") && !n.contains(u'/') &&
           !n.contains(u'\\') && !n.contains(QChar(0));
}

bool ClsRSA::SalvaClave() {
    const QString fichero = FicheroClavePrivada();
    // Comes before any write: when the file cannot be created or restricted, no part of the key is
    // written.
    if (!CreaPrivado(fichero)) return false;
    const std::pair<const char*, QString> claves[] = {
        {"r", QString::number(r_)},
        {"q(0)", q_[0]},
        {"q(1)", q_[1]},
        {"q(2)", q_[2]},
        {"s", s_},
        {"t", t_},
        {"NBits", QString::number(nbits_)},
        {"Fi(Q)", fiQ_},
    };
    for (const auto& [clave, valor] : claves)
        if (!EscribeIni(fichero, kSeccion, QString::fromLatin1(clave), valor)) return false;
    return true;
}

// Without a file the current key stays as it is and no signal is emitted. Otherwise the stored
// modulus, t and bit count are provisional: when the primes and s pass, Valida computes them again
// and saves the result.
void ClsRSA::RecuperaClave() {
    const QString fichero = FicheroClavePrivada();
    if (!ExisteFichero(fichero)) return;
    const auto lee = [&](const char* clave, const QString& defecto = {}) {
        return LeeIni(fichero, kSeccion, QString::fromLatin1(clave), defecto, kBuffer);
    };
    r_ = A16Bits(lee("r", QStringLiteral("0")));
    for (int i = 0; i < 3; ++i)
        q_[size_t(i)] = lee(QStringLiteral("q(%1)").arg(i).toLatin1().constData());
    s_ = lee("s");
    t_ = lee("t");
    nbits_ = A16Bits(lee("NBits"));
    fiQ_ = lee("Fi(Q)");
    Valida();
}

// Clears the valid state before emitting, so a slot that asks for it already sees the key as
// rejected.
void ClsRSA::Falla(const QString& mensaje) {
    setClaveOK(false);
    bool ok = false;
    emit ValidaClave(ok, mensaje);
}

// Each prime must exceed every packet value ("255" r times), so that every packet is smaller
// than the modulus and shares no factor with it.
bool ClsRSA::CompruebaPrimos() {
    // With r = 2 the limit is "255255", the largest number two characters can form, and BMax must
    // answer 2, meaning that the second argument is the greater.
    const QString maximo = QStringLiteral("255").repeated(r_);
    for (int i = 1; i <= 2; ++i) {
        const std::string primo = Bytes(q_[size_t(i)]);
        QString mensaje;
        if (!IsPrime(primo))
            mensaje = QStringLiteral("q(%1) debe ser primo.").arg(i);
        else if (BMax(AWindows1252(maximo), primo) != 2)
            mensaje = QStringLiteral("q(%1) debe ser mayor que %2.").arg(i).arg(maximo);
        if (mensaje.isEmpty()) continue;
        // The modulus and Fi(Q) belonged to the previous primes, so they are emptied before the
        // failure is announced.
        q_[0].clear();
        fiQ_.clear();
        Falla(mensaje);
        return false;
    }
    return true;
}

// The order of the checks matters: r must be at least 1 before the primes are compared with a
// limit built from it, and the primes must pass before anything is derived from them.
void ClsRSA::Valida() {
    // An incomplete key is not an error: it is marked as not valid without a message, unlike the
    // cases that go through Falla.
    if (q_[1].isEmpty() || q_[2].isEmpty() || s_.isEmpty()) {
        setClaveOK(false);
        return;
    }
    if (r_ < 1) {
        Falla(QStringLiteral("El tamaño de la palabra debe ser al menos 1."));
        return;
    }
    if (!CompruebaPrimos()) return;
    // Equal primes give a modulus whose Fi(Q) is not (q − 1)², and deciphering yields noise.
    if (BMax(Bytes(q_[1]), Bytes(q_[2])) == 0) {
        q_[0].clear();
        fiQ_.clear();
        Falla(QStringLiteral("q(2) debe ser distinto de q(1)."));
        return;
    }
    const QString q1 = q_[1].trimmed(), q2 = q_[2].trimmed();
    q_[0] = EvaluaExpresion(QStringLiteral("(%1)*(%2)").arg(q1, q2));
    fiQ_ = EvaluaExpresion(QStringLiteral("((%1)-1)*((%2)-1)").arg(q1, q2));
    // Capped at 32767 before narrowing, because nbits_ holds 16 bits.
    nbits_ = int16_t(qMin<int32_t>(NumBits(Bytes(q_[0])), 32767));
    QString x, y, g;
    // Gives x and y with s·x + Fi(Q)·y = g. When g is 1, x is the inverse of s modulo Fi(Q), which
    // is the private exponent; any other g means that no inverse exists.
    McdExtendido(s_.trimmed(), fiQ_, x, y, g);
    if (g != QStringLiteral("1")) {
        Falla(QStringLiteral("El número s debe ser primo con ") + fiQ_);
        return;
    }
    // With primes 257 and 263, q(0) is 67591 and Fi(Q) is 67072; for s = 3 this gives t = 44715,
    // since 3 · 44715 = 2 · 67072 + 1.
    t_ = Resto(x, fiQ_);
    // A requirement of 0 accepts any size. The test waits until nbits_ has been computed from the
    // new modulus, which the message also quotes.
    if (nbitsRequeridos_ > 0 && nbitsRequeridos_ != nbits_) {
        Falla(QStringLiteral("Se requiere una clave de %1 bits, y la actual tiene %2")
                  .arg(nbitsRequeridos_)
                  .arg(nbits_));
        return;
    }
    setClaveOK(true);
    // A key that could not be kept is not reported as kept; it stays valid in the window.
    bool ok = guardada_;
    emit ValidaClave(ok, guardada_ ? QStringLiteral("Clave OK")
                                   : QStringLiteral("No se pudo guardar la clave privada en ") +
                                         FicheroClavePrivada());
}

// On failure the reason goes to motivo, which may be null; on success motivo is left untouched.
bool ClsRSA::PublicaClave(QString* motivo) {
    const auto falla = [motivo](const QString& porque) {
        if (motivo) *motivo = porque;
        return false;
    };
    const QString buzon = DirMensajes();
    const QString usuario = Usuario().trimmed();
    if (buzon.isEmpty()) return falla(QStringLiteral("no se ha elegido el buzón"));
    if (!NombreDeCarpetaValido(usuario))
        return falla(QStringLiteral("el nombre de usuario no sirve como carpeta"));
    const CarpetaSegura raiz = CarpetaSegura::Abre(ResuelveRuta(buzon));
    if (!raiz.Valida()) return falla(MotivoDeFallo(raiz.Error(), raiz.Ruta()));
    const CarpetaSegura carpeta = raiz.Subcarpeta(raiz.Busca(usuario), true);
    if (!carpeta.Valida()) return falla(MotivoDeFallo(carpeta.Error(), carpeta.Ruta()));
    const QString nombre = carpeta.Busca(QStringLiteral("Clave.RSA"));
    const QString ruta = carpeta.Ruta() + u'/' + nombre;
    QByteArray actual;
    // A file that does not exist yet is a normal first publication and starts from empty contents.
    // The other outcomes stop here, each mapped to an errno value so that MotivoDeFallo can word
    // it.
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
    // Both entries are set in memory on top of the contents just read, and the file is then
    // replaced once, with the modulus and the exponent together.
    const QByteArray nuevo = PonIniEn(PonIniEn(actual, kSeccion, QStringLiteral("q"), q_[0]),
                                      kSeccion, QStringLiteral("s"), s_);
    if (const int error = carpeta.Reemplaza(nombre, nuevo))
        return falla(MotivoDeFallo(error, ruta));
    return true;
}

// Both outputs are emptied first, so a false return leaves no earlier key in them. True only says
// that the file was read: its values still have to pass ClavePublicaValida.
bool ClsRSA::LeeClavePublica(const QString& buzon, const QString& usuario, QString& q, QString& s) {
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
        // The digit test must come first, so that BMax receives nothing but decimal digits. "17"
        // passes, while "1", "+5" and an empty text do not.
        return SoloDigitos(t) && BMax(AWindows1252(t), "1") == 1;
    };
    return mayorQueUno(q) && mayorQueUno(s);
}

// Takes errno values, both those reported by CarpetaSegura and those PublicaClave picks for its
// read outcomes; a code without its own wording falls back to the system's text.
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
    // The first test guards the second: a character outside Windows-1252 has no byte for IsText to
    // examine.
    return EsWindows1252(texto) && IsText(AWindows1252(texto)) != 0;
}

QString ClsRSA::NumeroDePaquete(const QString& paquete) {
    QString numero;
    numero.reserve(paquete.size() * 3);
    // Three digits per byte keep the codes separable: "AB" gives "065066". DecodificaBloque relies
    // on this fixed width.
    for (const unsigned char c : AWindows1252(paquete))
        numero += QStringLiteral("%1").arg(int(c), 3, 10, QChar(u'0'));
    return numero;
}

QStringList ClsRSA::Codifica(const QString& texto) const {
    return CodificaCon(texto, r_, s_, q_[0]);
}

QStringList ClsRSA::CodificaCon(const QString& texto, int r, const QString& e, const QString& n,
                                const std::atomic<bool>* parar) {
    // An empty list is the answer to a packet size below 1 or to text that cannot be coded.
    if (r < 1 || !TextoCodificable(texto)) return {};
    QString relleno = texto;
    // Blanks complete the last packet: five characters with r = 2 become six, in three packets.
    // They are not removed on deciphering, so the recovered text can end in blanks.
    if (relleno.size() % r != 0) relleno += QString(r - relleno.size() % r, u' ');
    QStringList paquetes;
    for (qsizetype k = 0; k < relleno.size(); k += r) {
        // Checked between packets, so a stop lets the current power finish and returns the packets
        // made so far.
        if (parar && *parar) break;
        const QString potencia =
            PotenciaModular(NumeroDePaquete(relleno.mid(k, r)), e.trimmed(), n.trimmed());
        // A failed power still takes up a place in the list, which keeps the later packets in
        // position.
        paquetes << (EmpiezaPorDigito(potencia) ? potencia : kError);
    }
    return paquetes;
}

QString ClsRSA::DesCodifica(const QStringList& paquetes) const {
    return DesCodificaCon(paquetes, t_, q_[0]);
}

QString ClsRSA::DesCodificaCon(const QStringList& paquetes, const QString& d, const QString& n,
                               const std::atomic<bool>* parar) {
    QString texto;
    for (const QString& paquete : paquetes) {
        if (parar && *parar) break;
        // Only decimal digits are packets: anything else in a message file is skipped.
        const QString p = paquete.trimmed();
        if (!SoloDigitos(p)) continue;
        const QString potencia = PotenciaModular(p, d.trimmed(), n.trimmed());
        if (EmpiezaPorDigito(potencia)) texto += DecodificaBloque(potencia);
    }
    return texto;
}

QString ClsRSA::DecodificaBloque(const QString& digitos) {
    const qsizetype nul = digitos.indexOf(QChar(0));
    QString d = nul >= 0 ? digitos.left(nul) : digitos.trimmed();
    // The power drops the leading zeros of the first code: blanks put the groups back in step.
    if (d.size() % 3 != 0) d.prepend(QString(3 - d.size() % 3, u' '));
    std::string bytes;
    // The mask keeps one byte per group: a group above 255, as a wrong key can produce, wraps
    // round, so 300 becomes 44.
    for (qsizetype i = 0; i < d.size(); i += 3) bytes += char(d.mid(i, 3).trimmed().toInt() & 0xFF);
    return DesdeWindows1252(bytes);
}
