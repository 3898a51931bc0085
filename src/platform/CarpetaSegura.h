#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

// Folders that other users can write into (the RSA mailbox). Whoever can write there can plant
// a link, a named pipe, a device or a huge file under any name, so every file is opened without
// following a final link and without blocking, checked to be a regular file, and read up to a
// cap; every write goes into folders held open by descriptor, so that a link swapped in
// afterwards cannot send it elsewhere.

enum class Lectura { Leido, NoExiste, Enlace, NoEsFichero, DemasiadoGrande, Ilegible };

// The file at ruta (its folders are followed, the file itself never), at most `maximo` bytes.
Lectura LeeFicheroAcotado(const QString& ruta, qint64 maximo, QByteArray& bytes);

// The permissions that a folder or a file made in the mailbox takes from the mailbox's own: a
// root that others may write gives folders that they may write too, sticky (like /tmp), so
// that they can deliver but nobody deletes or replaces what another user wrote; a setgid root
// passes its group on. Files are readable by whom the root is readable by.
mode_t ModoDeCarpetaNueva(mode_t raiz);
mode_t ModoDeFicheroNuevo(mode_t raiz);

class CarpetaSegura {
public:
    CarpetaSegura() = default;
    ~CarpetaSegura();
    CarpetaSegura(CarpetaSegura&& otra) noexcept;
    CarpetaSegura& operator=(CarpetaSegura&& otra) noexcept;
    CarpetaSegura(const CarpetaSegura&) = delete;
    CarpetaSegura& operator=(const CarpetaSegura&) = delete;

    // The mailbox root the user chose (links on its way are the user's own choice).
    static CarpetaSegura Abre(const QString& ruta);
    // The folder `nombre` directly inside this one, never through a link; with `crear` it is
    // made when missing, with the permissions of ModoDeCarpetaNueva.
    CarpetaSegura Subcarpeta(const QString& nombre, bool crear) const;

    bool Valida() const { return fd_ >= 0; }
    // Others (its group or everyone) may write into it and it is not sticky: any of them can
    // rename or remove what another user put in it and leave something of their own under
    // that name. /tmp and the mailbox's safe set-ups are sticky.
    bool AbiertaARenombres() const;
    // errno of what failed: ELOOP for a link, ENOTDIR for something that is not a folder.
    int Error() const { return error_; }
    QString Ruta() const { return ruta_; }

    enum class Tipo { Carpetas, NoCarpetas };
    // The entries' names, without "." and ".."; Carpetas are real folders (no links).
    QStringList Nombres(Tipo tipo) const;
    // The status of the entry `nombre` itself (a link is not followed); false when missing.
    bool Mira(const QString& nombre, struct stat& estado) const;
    // The entry spelt `nombre`, or failing that one that matches it without regard to case;
    // `nombre` itself when there is none.
    QString Busca(const QString& nombre) const;

    // A regular file of at most `maximo` bytes, of which the first `leer` are read (all when
    // negative).
    Lectura Lee(const QString& nombre, qint64 maximo, QByteArray& bytes, qint64 leer = -1) const;
    // Puts `bytes` under `nombre` by way of a temporary name and a rename, so that readers see
    // the old or the new file whole. Refuses (errno) a link or anything but a regular file under
    // that name, and a file of another user. 0 on success.
    int Reemplaza(const QString& nombre, const QByteArray& bytes) const;
    // Creates `nombre` with `bytes`; EEXIST when the name is taken. 0 on success.
    int CreaNuevo(const QString& nombre, const QByteArray& bytes) const;
    // Gives the complete file `existente` the new name `nombre` too (a link never replaces a
    // file); EEXIST when the name is taken. 0 on success.
    int Enlaza(const QString& existente, const QString& nombre) const;
    // Creates a file with `bytes` under a fresh hidden name made of `base`, this machine and
    // this process (".base-máquina-pid-….tmp"), returned in `nombre`. 0 on success.
    int CreaTemporal(const QString& base, const QByteArray& bytes, QString& nombre) const;
    // Removes this user's temporary files that a writer killed halfway left behind: those of a
    // process of this machine that has ended, and those of another machine older than an hour
    // (no write takes that long). In a sticky folder nobody else can remove them. How many.
    int LimpiaTemporales() const;
    // The same among `nombres`, the entries of this folder a caller has listed already.
    int LimpiaTemporales(const QStringList& nombres) const;
    void Borra(const QString& nombre) const;

private:
    CarpetaSegura(int fd, mode_t modoRaiz, QString ruta);

    int fd_ = -1;
    int error_ = 0;
    mode_t modoRaiz_ = 0;
    QString ruta_;
};
