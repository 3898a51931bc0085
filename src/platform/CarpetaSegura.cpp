/*
 * Reads, writes and lists files in folders held open by descriptor, so that names are resolved
 * against the open folder and not against a path walked again. A chain starts with Abre on the
 * root, and Subcarpeta opens each further level from its parent, handing down the root's mode,
 * from which new folders and files take their permissions. Reads end in LeeAbierto, which checks
 * the descriptor itself and applies the cap. Replacing a file runs through CreaTemporal, CreaNuevo
 * and a rename; LimpiaTemporales later parses the names CreaTemporal made to find leftovers.
 * Writing calls return 0 or an errno value, reading ones a Lectura.
 */
#include "platform/CarpetaSegura.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <limits>

#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>

namespace {

// O_NONBLOCK makes the open of a pipe without a writer return at once, and O_NOCTTY keeps a
// terminal from becoming the process's controlling one. The file type is still to be checked after
// the open.
constexpr int kAbrir = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
constexpr int kAbrirCarpeta = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QByteArray Nombre(const QString& nombre) {
    return QFile::encodeName(nombre);
}

// Reads a descriptor just opened: a regular file, no larger than the cap.
Lectura LeeAbierto(int fd, qint64 maximo, QByteArray& bytes, qint64 leer) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Lectura::Ilegible;
    if (!S_ISREG(st.st_mode)) return Lectura::NoEsFichero;
    // The cap holds for the whole file even when only its first `leer` bytes are wanted.
    if (st.st_size > maximo) return Lectura::DemasiadoGrande;
    // The file may grow between the look and the read: never more than the cap plus one.
    const qint64 tope = leer < 0 ? maximo + 1 : qMin(leer, maximo + 1);
    bytes.resize(qsizetype(qMin<qint64>(st.st_size, tope)));
    qint64 hecho = 0;
    while (hecho < tope) {
        // A full buffer grows so that the next read can tell the end of the file from more data.
        // With a cap of 100 and a file of 40 bytes, the buffer goes from 40 to min(4176, 101) =
        // 101, the next read gives 0, and the resize after the loop cuts it back to 40.
        if (hecho == bytes.size()) bytes.resize(qsizetype(qMin<qint64>(hecho * 2 + 4096, tope)));
        const ssize_t n = ::read(fd, bytes.data() + hecho, size_t(bytes.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Lectura::Ilegible;
        if (n == 0) break;
        hecho += n;
    }
    bytes.resize(qsizetype(hecho));
    // Reaching the one extra byte proves that the file outgrew the cap after fstat. A partial read
    // stops at `leer` by request, so it is not judged here.
    if (leer < 0 && hecho > maximo) return Lectura::DemasiadoGrande;
    return Lectura::Leido;
}

Lectura ErrorDeApertura(int error) {
    if (error == ENOENT) return Lectura::NoExiste;
    if (error == ELOOP) return Lectura::Enlace;
    // A pipe or a device whose opening was refused.
    if (error == ENXIO || error == ENODEV) return Lectura::NoEsFichero;
    return Lectura::Ilegible;
}

// A write may take only part of the bytes, so it goes on from where the last one stopped; one that
// takes nothing is reported as EIO instead of looping for ever. EINVAL from fsync means that the
// descriptor cannot be synced, and counts as success.
int EscribeTodo(int fd, const QByteArray& bytes) {
    qsizetype hecho = 0;
    while (hecho < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + hecho, size_t(bytes.size() - hecho));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        hecho += n;
    }
    return ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
}

// This machine's name as a temporary file carries it: letters, digits and dots, so that the
// dashes of the name still part its fields.
const QString& EstaMaquina() {
    static const QString maquina = [] {
        QString nombre = QSysInfo::machineHostName().left(64);
        for (QChar& c : nombre)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.') c = u'_';
        // Never empty, so a temporary name without a machine field, which LeeAutor gives as an
        // empty one, cannot match this machine.
        return nombre.isEmpty() ? QStringLiteral("_") : nombre;
    }();
    return maquina;
}

// Who wrote a temporary file, read from its name (".base-máquina-pid-hex.tmp"; files of
// older versions have no machine: ".base-pid-hex.tmp").
struct AutorTemporal {
    QString maquina;
    qint64 pid = 0;
};

// Fields are taken from the end because the base may contain dashes itself. ".a-b-pc-1234-ff.tmp"
// loses its dot and suffix and splits into a, b, pc, 1234, ff: ff must be hexadecimal, 1234 is the
// pid and pc the machine. `autor` is meaningful only when the result is true.
bool LeeAutor(const QString& nombre, AutorTemporal& autor) {
    if (!nombre.startsWith(u'.') || !nombre.endsWith(QStringLiteral(".tmp"))) return false;
    const QStringList partes = nombre.mid(1, nombre.size() - 5).split(u'-');
    if (partes.size() < 3 || partes.first().isEmpty()) return false;
    bool hex = false, numero = false;
    partes.last().toULongLong(&hex, 16);
    autor.pid = partes[partes.size() - 2].toLongLong(&numero);
    if (!hex || !numero || autor.pid <= 0) return false;
    autor.maquina = partes.size() >= 4 ? partes[partes.size() - 3] : QString();
    return true;
}

// Signal 0 sends nothing and only asks whether the process exists. The range is checked first
// because kill gives zero and negative numbers another meaning, and a larger one would change in
// the cast to pid_t.
bool ProcesoVivo(qint64 pid) {
    // EPERM: it lives, as another user's process.
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
           (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// No write of the lesson takes this long: a temporary file older than this is left over.
constexpr time_t kVidaDeTemporal = 3600;

}  // namespace

Lectura LeeFicheroAcotado(const QString& ruta, qint64 maximo, QByteArray& bytes) {
    bytes.clear();
    const int fd = ::open(Nombre(ruta).constData(), kAbrir);
    if (fd < 0) return ErrorDeApertura(errno);
    const Lectura l = LeeAbierto(fd, maximo, bytes, -1);
    ::close(fd);
    if (l != Lectura::Leido) bytes.clear();
    return l;
}

// Only the permission bits for group and others and the setgid bit are taken from `raiz`, so a
// whole st_mode can be passed. 0755 stays 0755, 0777 becomes 1777, and 2775 becomes 3775.
mode_t ModoDeCarpetaNueva(mode_t raiz) {
    mode_t modo = (raiz & (S_IRWXG | S_IRWXO | S_ISGID)) | S_IRWXU;
    if (raiz & (S_IWGRP | S_IWOTH)) modo |= S_ISVTX;
    return modo;
}

// Write and execute bits for others are dropped: 0777 gives 0644 and 0770 gives 0640.
mode_t ModoDeFicheroNuevo(mode_t raiz) {
    return S_IRUSR | S_IWUSR | (raiz & (S_IRGRP | S_IROTH));
}

CarpetaSegura::CarpetaSegura(int fd, mode_t modoRaiz, QString ruta)
    : fd_(fd), modoRaiz_(modoRaiz), ruta_(std::move(ruta)) {}

CarpetaSegura::~CarpetaSegura() {
    if (fd_ >= 0) ::close(fd_);
}

CarpetaSegura::CarpetaSegura(CarpetaSegura&& otra) noexcept
    : fd_(otra.fd_), error_(otra.error_), modoRaiz_(otra.modoRaiz_), ruta_(std::move(otra.ruta_)) {
    // Exactly one object owns the descriptor; without this the destructor of `otra` would close it
    // under the new owner.
    otra.fd_ = -1;
}

CarpetaSegura& CarpetaSegura::operator=(CarpetaSegura&& otra) noexcept {
    if (this != &otra) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = otra.fd_;
        error_ = otra.error_;
        modoRaiz_ = otra.modoRaiz_;
        ruta_ = std::move(otra.ruta_);
        otra.fd_ = -1;
    }
    return *this;
}

CarpetaSegura CarpetaSegura::Abre(const QString& ruta) {
    CarpetaSegura c;
    c.ruta_ = ruta;
    // O_NOFOLLOW is left out here, unlike in kAbrirCarpeta, so the root itself may be a link.
    const int fd = ::open(Nombre(ruta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        // Saved before close, which may change errno.
        c.error_ = errno;
        if (fd >= 0) ::close(fd);
        return c;
    }
    return CarpetaSegura(fd, st.st_mode, ruta);
}

CarpetaSegura CarpetaSegura::Subcarpeta(const QString& nombre, bool crear) const {
    CarpetaSegura c;
    c.ruta_ = ruta_ + u'/' + nombre;
    // A single plain name is required: a slash or \"..\" would let mkdirat and openat reach
    // outside this folder.
    if (fd_ < 0 || nombre.isEmpty() || nombre.contains(u'/') || nombre == u'.' ||
        nombre == QStringLiteral("..")) {
        c.error_ = EINVAL;
        return c;
    }
    const QByteArray n = Nombre(nombre);
    // Made private first and opened to be given its permissions: nobody can use it between.
    const bool creada = crear && ::mkdirat(fd_, n.constData(), S_IRWXU) == 0;
    // EEXIST is no failure: the existing entry is opened below, where anything but a real folder
    // is refused. Its permissions are left alone, since fchmod runs only for a folder made by this
    // call.
    if (crear && !creada && errno != EEXIST) {
        c.error_ = errno;
        return c;
    }
    const int fd = ::openat(fd_, n.constData(), kAbrirCarpeta);
    if (fd < 0) {
        c.error_ = errno;
        return c;
    }
    if (creada && ::fchmod(fd, ModoDeCarpetaNueva(modoRaiz_)) != 0) {
        c.error_ = errno;
        ::close(fd);
        return c;
    }
    c.fd_ = fd;
    // The root's mode is passed on, not this folder's own, so every level below derives its
    // permissions from the same source.
    c.modoRaiz_ = modoRaiz_;
    return c;
}

QStringList CarpetaSegura::Nombres(Tipo tipo) const {
    QStringList nombres;
    if (fd_ < 0) return nombres;
    // A descriptor of its own, so that listing does not move this one's position.
    const int propio = ::openat(fd_, ".", kAbrirCarpeta);
    if (propio < 0) return nombres;
    // On success the stream owns `propio` and closedir closes it; only on failure must it be
    // closed by hand.
    DIR* dir = ::fdopendir(propio);
    if (!dir) {
        ::close(propio);
        return nombres;
    }
    while (const dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        struct stat st {};
        // Links, and entries whose status cannot be read, count as not being folders and are
        // listed under NoCarpetas.
        const bool carpeta =
            ::fstatat(fd_, n, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        if (carpeta == (tipo == Tipo::Carpetas)) nombres << QFile::decodeName(n);
    }
    ::closedir(dir);
    return nombres;
}

bool CarpetaSegura::Mira(const QString& nombre, struct stat& estado) const {
    return fd_ >= 0 &&
           ::fstatat(fd_, Nombre(nombre).constData(), &estado, AT_SYMLINK_NOFOLLOW) == 0;
}

QString CarpetaSegura::Busca(const QString& nombre) const {
    struct stat st {};
    if (fd_ < 0 || ::fstatat(fd_, Nombre(nombre).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return nombre;
    // Folders are searched before other entries; among several names that differ only in case, the
    // first one the listing gives wins.
    for (Tipo tipo : {Tipo::Carpetas, Tipo::NoCarpetas})
        for (const QString& n : Nombres(tipo))
            if (n.compare(nombre, Qt::CaseInsensitive) == 0) return n;
    return nombre;
}

Lectura CarpetaSegura::Lee(const QString& nombre, qint64 maximo, QByteArray& bytes,
                           qint64 leer) const {
    bytes.clear();
    if (fd_ < 0) return Lectura::Ilegible;
    const QByteArray n = Nombre(nombre);
    // Looked at before it is opened, so that not even a non-blocking open reaches a device.
    struct stat st {};
    if (::fstatat(fd_, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return ErrorDeApertura(errno);
    if (S_ISLNK(st.st_mode)) return Lectura::Enlace;
    if (!S_ISREG(st.st_mode)) return Lectura::NoEsFichero;
    // The entry may be swapped after the look above, so kAbrir refuses a link again and LeeAbierto
    // checks the type once more on what was really opened.
    const int fd = ::openat(fd_, n.constData(), kAbrir);
    if (fd < 0) return ErrorDeApertura(errno);
    const Lectura l = LeeAbierto(fd, maximo, bytes, leer);
    ::close(fd);
    if (l != Lectura::Leido) bytes.clear();
    return l;
}

int CarpetaSegura::CreaTemporal(const QString& base, const QByteArray& bytes,
                                QString& nombre) const {
    for (int intento = 0; intento < 100; ++intento) {
        // LeeAutor reads these fields back by position, so their order and the dashes between them
        // must change in both places.
        nombre = QStringLiteral(".%1-%2-%3-%4.tmp")
                     .arg(base, EstaMaquina())
                     .arg(::getpid())
                     .arg(QRandomGenerator::global()->generate64(), 0, 16);
        const int error = CreaNuevo(nombre, bytes);
        // Only a name already taken is worth another random number; success and other errors end
        // the loop.
        if (error != EEXIST) return error;
    }
    return EEXIST;
}

int CarpetaSegura::Reemplaza(const QString& nombre, const QByteArray& bytes) const {
    if (fd_ < 0) return error_ ? error_ : EBADF;
    struct stat st {};
    if (::fstatat(fd_, Nombre(nombre).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(st.st_mode)) return ELOOP;
        if (!S_ISREG(st.st_mode)) return EINVAL;
        if (st.st_uid != ::geteuid()) return EPERM;
    } else if (errno != ENOENT) {
        return errno;
    }
    QString temporal;
    if (const int error = CreaTemporal(nombre, bytes, temporal)) return error;
    // CreaNuevo has already written and synced the whole content, and both names lie in the same
    // folder, so the rename swaps the entry in one step.
    if (::renameat(fd_, Nombre(temporal).constData(), fd_, Nombre(nombre).constData()) != 0) {
        const int error = errno;
        Borra(temporal);
        return error;
    }
    return 0;
}

int CarpetaSegura::CreaNuevo(const QString& nombre, const QByteArray& bytes) const {
    if (fd_ < 0) return error_ ? error_ : EBADF;
    const int fd =
        ::openat(fd_, Nombre(nombre).constData(),
                 O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) return errno;
    // The mode is set whole, whatever the user's umask: the recipient must be able to read.
    int error = ::fchmod(fd, ModoDeFicheroNuevo(modoRaiz_)) == 0 ? 0 : errno;
    if (!error) error = EscribeTodo(fd, bytes);
    ::close(fd);
    // O_EXCL guarantees that the open above created the file, so a failed write removes its own
    // remains and not a file that was there before.
    if (error) Borra(nombre);
    return error;
}

int CarpetaSegura::Enlaza(const QString& existente, const QString& nombre) const {
    if (fd_ < 0) return EBADF;
    return ::linkat(fd_, Nombre(existente).constData(), fd_, Nombre(nombre).constData(), 0) == 0
               ? 0
               : errno;
}

bool CarpetaSegura::AbiertaARenombres() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return false;
    // Asks the descriptor for the current mode, since modoRaiz_ holds the root's and not this
    // folder's. 0777 gives true, 1777 and 0755 false.
    return (st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX);
}

int CarpetaSegura::LimpiaTemporales() const {
    return LimpiaTemporales(Nombres(Tipo::NoCarpetas));
}

int CarpetaSegura::LimpiaTemporales(const QStringList& nombres) const {
    if (fd_ < 0) return 0;
    const uid_t yo = ::geteuid();
    const time_t ahora = ::time(nullptr);
    int borrados = 0;
    for (const QString& nombre : nombres) {
        AutorTemporal autor;
        if (!LeeAutor(nombre, autor)) continue;
        const QByteArray n = Nombre(nombre);
        struct stat st {};
        if (::fstatat(fd_, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != yo)
            continue;
        // A process of another machine cannot be asked: only the age tells.
        const bool muerto = (autor.maquina == EstaMaquina() && !ProcesoVivo(autor.pid)) ||
                            ahora - st.st_mtime > kVidaDeTemporal;
        // The age limit also covers this machine's files, so a pid since reused by another process
        // does not keep a leftover for ever. Only removals that succeed are counted.
        if (muerto && ::unlinkat(fd_, n.constData(), 0) == 0) ++borrados;
    }
    return borrados;
}

void CarpetaSegura::Borra(const QString& nombre) const {
    if (fd_ >= 0) ::unlinkat(fd_, Nombre(nombre).constData(), 0);
}
