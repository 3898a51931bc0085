#pragma once
// Child processes of the RSA tests: this same test program run with one child-mode test,
// optionally as another Unix user, under a watchdog so that a hang fails instead of stalling.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// Who a child runs as. As root the tests use numeric ids that need no account: the child
// sees its login name through USER, as on a machine whose accounts live elsewhere.
struct Identidad {
    QString nombre;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> grupos;
};

struct FinDelHijo {
    bool termino = false;
    int codigo = -1;
    QString salida;
};

inline bool SoyRoot() {
    return ::geteuid() == 0;
}

// Makes a folder with exactly this mode (whatever the umask) and, as root, this owner.
inline bool HazCarpeta(const QString& ruta, mode_t modo, uid_t uid = uid_t(-1),
                       gid_t gid = gid_t(-1)) {
    const QByteArray r = QFile::encodeName(ruta);
    if (::mkdir(r.constData(), 0700) != 0 && errno != EEXIST) return false;
    if (SoyRoot() && ::chown(r.constData(), uid, gid) != 0) return false;
    return ::chmod(r.constData(), modo) == 0;
}

// Where a test makes the folders it shares with its children: the temporary folder, unless
// the children, as other users, cannot reach into it (root's own TMPDIR is often mode 700, as
// libpam-tmpdir makes it); then the first of /tmp and /var/tmp that every user can cross.
inline QString CarpetaParaHijos() {
    const auto alAlcance = [](const QString& carpeta) {
        for (QString r = QDir(carpeta).canonicalPath(); !r.isEmpty();) {
            struct stat st {};
            if (::stat(QFile::encodeName(r).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
                return false;
            if (r == u'/') return true;
            r = QFileInfo(r).path();
        }
        return false;
    };
    const QString propia = QDir::tempPath();
    if (!SoyRoot() || alAlcance(propia)) return propia;
    for (const QString& otra : {QStringLiteral("/tmp"), QStringLiteral("/var/tmp")})
        if (alAlcance(otra)) return otra;
    return propia;
}

// A temporary folder in CarpetaParaHijos().
inline QString PlantillaParaHijos() {
    return CarpetaParaHijos() + QStringLiteral("/quelda-prueba-XXXXXX");
}

// This test program where another user can run it: as root, a copy in `carpeta` (a checkout
// under a private home folder is out of their reach).
inline QString ProgramaParaHijos(const QString& carpeta) {
    const QString propio = QCoreApplication::applicationFilePath();
    if (!SoyRoot()) return propio;
    const QString copia = QDir(carpeta).filePath(QStringLiteral("prueba-hijo"));
    if (!QFile::exists(copia) && !QFile::copy(propio, copia)) return propio;
    ::chmod(QFile::encodeName(copia).constData(), 0755);
    return copia;
}

// Starts the child-mode test `prueba` of `programa` with `entorno`, as `como` when given; the
// caller waits for it or kills it.
inline std::unique_ptr<QProcess> ArrancaHijo(const QString& programa, const QString& prueba,
                                             const QProcessEnvironment& entorno,
                                             const std::optional<Identidad>& como) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(entorno);
    p->setProcessChannelMode(QProcess::MergedChannels);
    if (como) {
        const Identidad id = *como;
        p->setChildProcessModifier([id] {
            if (::setgroups(id.grupos.size(), id.grupos.data()) != 0 ||
                ::setresgid(id.gid, id.gid, id.gid) != 0 ||
                ::setresuid(id.uid, id.uid, id.uid) != 0)
                ::_exit(126);
        });
    }
    p->start(programa, {QStringLiteral("--gtest_filter=") + prueba});
    return p;
}

// Runs the child-mode test `prueba` of `programa` with `entorno`, as `como` when given. A
// child still running after `espera` ms is killed and reported as not ended.
inline FinDelHijo LanzaHijo(const QString& programa, const QString& prueba,
                            const QProcessEnvironment& entorno,
                            const std::optional<Identidad>& como, int espera = 60000) {
    const std::unique_ptr<QProcess> p = ArrancaHijo(programa, prueba, entorno, como);
    FinDelHijo fin;
    if (!p->waitForStarted(espera)) return fin;
    fin.termino = p->waitForFinished(espera);
    if (!fin.termino) {
        p->kill();
        p->waitForFinished(5000);
    }
    fin.codigo = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    fin.salida = QString::fromLocal8Bit(p->readAll());
    return fin;
}

// The environment of a child that works as `nombre` in `casa` (its home, runtime and
// temporary folder: the parent's TMPDIR may be one the child's user cannot write).
inline QProcessEnvironment EntornoDeHijo(const QString& nombre, const QString& casa) {
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("TMPDIR"), casa);
    entorno.insert(QStringLiteral("USER"), nombre);
    entorno.insert(QStringLiteral("LOGNAME"), nombre);
    entorno.insert(QStringLiteral("HOME"), casa);
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa);
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return entorno;
}
