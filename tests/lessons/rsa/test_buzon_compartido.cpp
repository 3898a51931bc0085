// The mailbox as a class uses it: files planted by a hostile user, and real Unix users that
// share one folder. Each run happens in a child process (this same program), so that a hang
// fails its case instead of stalling the suite.
#include <gtest/gtest.h>

#include "support/Esperas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utime.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>

#include "ComunRSA.h"
#include "ProcesoHijo.h"
#include "lessons/rsa/ColMensajes.h"
#include "lessons/rsa/FormClaveRSA.h"
#include "lessons/rsa/FormRSA.h"
#include "platform/CarpetaSegura.h"
#include "platform/FicheroIni.h"
#include "widgets/Rejilla.h"

namespace {

// Much smaller than kP1 and kP2, but enough for the packet size of 1 that HazClave sets. They
// serve luis in the two-user test and zoe among the planted entries.
const QString kQ1Luis = QStringLiteral("1000003");
const QString kQ2Luis = QStringLiteral("1000033");

// Callers take constData() from the returned temporary, which lives until the end of the full
// expression; the pointer must not be kept beyond that.
QByteArray Ruta(const QString& ruta) {
    return QFile::encodeName(ruta);
}

// An unset variable gives an empty string, and the child-mode tests skip themselves on that.
QString Variable(const char* nombre) {
    return qEnvironmentVariable(nombre);
}

// What a folder holds, down to the bytes, without following links: two equal pictures mean
// nothing in it was written, made, removed or replaced.
QStringList Foto(const QString& carpeta) {
    QStringList foto;
    // Hidden brings in dot files, and System brings in FIFOs, devices and dangling links.
    // FollowSymlinks is left out, so the walk does not enter linked folders.
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        // lstat describes a link itself and not its target. The zeroed struct gives mode and size
        // 0 if the entry has vanished meanwhile.
        struct stat st {};
        ::lstat(Ruta(ruta).constData(), &st);
        // The mode is in octal with its type bits: a 40-byte file datos with mode 0644 starts its
        // line "datos 100644 40". The path stays outside the arg() template, so a % in a name does
        // no harm.
        QString linea = QDir(carpeta).relativeFilePath(ruta) +
                        QStringLiteral(" %1 %2").arg(st.st_mode, 0, 8).arg(st.st_size);
        // Only regular files are opened, since opening a FIFO to read would block and a device may
        // have no end.
        if (S_ISREG(st.st_mode)) {
            QFile f(ruta);
            if (f.open(QIODevice::ReadOnly))
                linea +=
                    u' ' + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex();
        } else if (S_ISLNK(st.st_mode)) {
            linea += QStringLiteral(" -> ") + QFile::symLinkTarget(ruta);
        }
        foto << linea;
    }
    // The iterator promises no order, and two pictures are compared line by line.
    foto.sort();
    return foto;
}

// The lines key=value that a child wrote for its parent.
QMultiMap<QString, QString> LeeInforme(const QString& fichero) {
    // A multimap, because keys such as fila, dialogo and recibido can occur several times. A
    // report that cannot be opened gives an empty map, so lookups in the parent return empty
    // strings.
    QMultiMap<QString, QString> informe;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return informe;
    for (const QByteArray& l : f.readAll().split('\n')) {
        // The cut is at the first =, so a value may contain more of them. Lines without a key are
        // dropped, including the later lines of a value that held a line break, unless they
        // contain an = themselves.
        const qsizetype igual = l.indexOf('=');
        if (igual > 0)
            informe.insert(QString::fromUtf8(l.left(igual)), QString::fromUtf8(l.mid(igual + 1)));
    }
    return informe;
}

void EscribeInforme(const QString& fichero, const QStringList& lineas) {
    QFile f(fichero);
    if (f.open(QIODevice::WriteOnly)) f.write((lineas.join(u'\n') + u'\n').toUtf8());
}

// A child's settings, working folder and mailbox, from its environment.
void PreparaHijo() {
    // The fixture's SetUp has already pointed the session and the settings at temporary folders of
    // the child's own; these calls replace them with the folders the parent chose.
    QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
    Sesion().setCarpeta(Variable("QUELDA_TRABAJO"));
    GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"), Variable("QUELDA_BUZON"));
}

// A checked key whose private half is saved in the working folder.
void HazClave(ClsRSA& clave, const QString& usuario, const QString& q1, const QString& q2) {
    clave.setUsuario(usuario);
    clave.setQ(1, q1);
    clave.setQ(2, q2);
    clave.setS(QStringLiteral("65537"));
    clave.setR(1);
    clave.Valida();
}

// The published key of `usuario` as a sender reads it.
std::shared_ptr<ClsRSA> ClavePublicada(const QString& buzon, const QString& usuario) {
    auto clave = std::make_shared<ClsRSA>();
    QString q, s;
    ClsRSA::LeeClavePublica(buzon, usuario, q, s);
    // Index 0 takes the published q, while a private key is set up through its primes at 1 and 2.
    // No t is set, so the result serves for enciphering and not for reading.
    clave->setQ(0, q);
    clave->setS(s);
    // The packet size is not among the values read from the mailbox, so it has to agree with the 1
    // that HazClave sets.
    clave->setR(1);
    return clave;
}

// ---- files planted by a hostile user ----

// Where a case plants its entries: the mailbox, a folder outside it that holds files of the
// user who runs the window, and that user's name.
struct Montaje {
    QString buzon;
    QString fuera;
    QString yo;
    QString EnBuzon(const QString& r) const { return buzon + u'/' + r; }
    QString Fuera(const QString& r) const { return fuera + u'/' + r; }
};

struct CasoHostil {
    const char* nombre;
    void (*planta)(const Montaje&);
    bool publicarFalla;  // the user's own folder or key is the planted entry
    bool soloRoot = false;
    bool antesDeLosBuenos = false;  // planted before ana's message, which is then the newest
    const char* omitidos = "";      // the line under the list that says what it leaves out
};

void Enlace(const QString& destino, const QString& enlace) {
    // An ASSERT that fails in these helpers leaves the helper alone. The failure is recorded, but
    // the calling test goes on.
    ASSERT_EQ(::symlink(Ruta(destino).constData(), Ruta(enlace).constData()), 0) << errno;
}

void Tubo(const QString& ruta) {
    // Opening a FIFO to read waits until somebody opens it to write, and here nobody does. A
    // reader that opens it blindly hangs until the watchdog of LanzaHijo kills it.
    ASSERT_EQ(::mkfifo(Ruta(ruta).constData(), 0666), 0) << errno;
}

// A file of `tamano` bytes that starts with `inicio` (the rest is a hole: no disk is used).
void Enorme(const QString& ruta, const QByteArray& inicio, qint64 tamano) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(inicio);
    ASSERT_TRUE(f.resize(tamano));
}

void Planta(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void Ilegible(const QString& ruta) {
    // Mode 0 does not stop root, which is why the window runs under an unprivileged id when the
    // tests run as root.
    ASSERT_EQ(::chmod(Ruta(ruta).constData(), 0), 0);
}

constexpr qint64 k100MB = 100LL * 1024 * 1024;

// `cuantos` messages from a classmate to herself, each within every cap: a sender and a
// subject as long as the lesson writes them, and a file of the largest size read (a hole:
// no disk is used).
void Inunda(const Montaje& m, int cuantos) {
    const QString carpeta = m.EnBuzon("mallory");
    QDir().mkpath(carpeta);
    const QByteArray remitente(clsMensaje::kLargoRemitente, 'm');
    for (int i = 1; i <= cuantos; ++i) {
        const QByteArray asunto =
            QByteArray::number(i).rightJustified(clsMensaje::kLargoAsunto, 'a');
        Enorme(carpeta + u'/' + clsMensaje::NombreDeMensaje(i),
               remitente + "\r\n" + asunto + "\r\n", clsMensaje::kMaximoFichero);
    }
}

const CasoHostil kCasosHostiles[] = {
    {"un FIFO como mensaje", [](const Montaje& m) { Tubo(m.EnBuzon("ana/RSA2.msg")); }, false},
    {"una Clave.RSA enlazada a un FIFO",
     [](const Montaje& m) {
         Tubo(m.Fuera("tubo"));
         QDir().mkpath(m.EnBuzon(m.yo));
         Enlace(m.Fuera("tubo"), m.EnBuzon(m.yo + "/Clave.RSA"));
     },
     true},
    {"una Clave.RSA enlazada a /dev/zero",
     [](const Montaje& m) {
         QDir().mkpath(m.EnBuzon(m.yo));
         Enlace("/dev/zero", m.EnBuzon(m.yo + "/Clave.RSA"));
     },
     true},
    {"un dispositivo como mensaje",
     [](const Montaje& m) {
         ASSERT_EQ(
             ::mknod(Ruta(m.EnBuzon("ana/RSA2.msg")).constData(), S_IFCHR | 0666, makedev(1, 5)),
             0);
     },
     false, true},
    {"un mensaje enlazado a un fichero de fuera",
     [](const Montaje& m) { Enlace(m.Fuera("datos"), m.EnBuzon("ana/RSA2.msg")); }, false},
    {"una Clave.RSA enlazada a un fichero propio",
     [](const Montaje& m) {
         QDir().mkpath(m.EnBuzon(m.yo));
         Enlace(m.Fuera("datos"), m.EnBuzon(m.yo + "/Clave.RSA"));
     },
     true},
    {"una carpeta de usuario enlazada fuera",
     [](const Montaje& m) { Enlace(m.Fuera("carpeta"), m.EnBuzon(m.yo)); }, true},
    {"un mensaje de 100 MB",
     [](const Montaje& m) {
         QByteArray lineas = "luis\r\nLargo\r\n";
         while (lineas.size() < 1024 * 1024) lineas += "12345678901234567890\r\n";
         Enorme(m.EnBuzon("ana/RSA2.msg"), lineas, k100MB);
     },
     false},
    {"una línea de 100 MB",
     [](const Montaje& m) { Enorme(m.EnBuzon("ana/RSA2.msg"), "luis\r\n", k100MB); }, false},
    {"una clave publicada enorme",
     [](const Montaje& m) {
         QDir().mkpath(m.EnBuzon(m.yo));
         Enorme(m.EnBuzon(m.yo + "/Clave.RSA"), "[RSA]\r\nq=", k100MB);
     },
     true},
    {"una carpeta ilegible entre las buenas",
     [](const Montaje& m) {
         QDir().mkpath(m.EnBuzon("pepe"));
         Planta(m.EnBuzon("pepe/RSA1.msg"), "luis\r\nOculto\r\n");
         Ilegible(m.EnBuzon("pepe"));
     },
     false},
    {"un mensaje ilegible antes que uno bueno",
     [](const Montaje& m) {
         Planta(m.EnBuzon("ana/RSA0.msg"), "luis\r\nOculto\r\n");
         Ilegible(m.EnBuzon("ana/RSA0.msg"));
     },
     false},
    {"cabeceras más largas que las del programa",
     [](const Montaje& m) {
         Planta(m.EnBuzon("ana/RSA2.msg"),
                QByteArray(clsMensaje::kLargoRemitente + 1, 'l') + "\r\nOculto\r\n");
         Planta(m.EnBuzon("ana/RSA3.msg"),
                "luis\r\n" + QByteArray(clsMensaje::kLargoAsunto, 'O') + "Oculto\r\n");
     },
     false},
    {"1.000 mensajes en los topes", [](const Montaje& m) { Inunda(m, 1000); }, false, false, true,
     "No se muestra 1 mensaje más antiguo: la lista muestra los 1.000 más recientes."},
    {"3.000 mensajes en los topes", [](const Montaje& m) { Inunda(m, 3000); }, false, false, true,
     "No se muestran 2.001 mensajes más antiguos: la lista muestra los 1.000 más recientes."},
};

// What the process holds in memory now, and the most it has held, in KB.
std::pair<qint64, qint64> Memoria() {
    QFile f(QStringLiteral("/proc/self/status"));
    qint64 ahora = 0, pico = 0;
    if (!f.open(QIODevice::ReadOnly)) return {0, 0};
    for (const QByteArray& l : f.readAll().split('\n')) {
        if (l.startsWith("VmRSS:")) ahora = l.mid(6).trimmed().split(' ').value(0).toLongLong();
        if (l.startsWith("VmHWM:")) pico = l.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return {ahora, pico};
}

class BuzonHostil : public CarpetasRSA {
protected:
    // As root the window runs as an unprivileged id, so that permissions apply to it.
    std::optional<Identidad> Usuario() const {
        if (!SoyRoot()) return std::nullopt;
        return Identidad{QStringLiteral("eva"), 64010, 64010, {}};
    }
    uid_t Uid() const { return SoyRoot() ? 64010 : ::geteuid(); }
    // A private folder of the child's user, reachable through a 0755 parent.
    QString CarpetaDelHijo(const QString& nombre) {
        const QString ruta = base.filePath(nombre);
        EXPECT_TRUE(HazCarpeta(ruta, 0700, Uid(), Uid()));
        return ruta;
    }
    // ana's key and a message from luis to her, and zoe, a user with a key and no messages,
    // listed after every planted entry.
    void MontaBuenos(const Montaje& m) {
        ClsRSA zoe;
        HazClave(ana, QStringLiteral("ana"), kP1, kP2);
        HazClave(zoe, QStringLiteral("zoe"), kQ1Luis, kQ2Luis);
        GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"), m.buzon);
        ASSERT_TRUE(ana.PublicaClave());
        ASSERT_TRUE(zoe.PublicaClave());
        ASSERT_FALSE(EnviaMensaje(ClavePublicada(m.buzon, QStringLiteral("ana")),
                                  QStringLiteral("luis"), QStringLiteral("ana"),
                                  QStringLiteral("Hola"), QStringLiteral("Hola, ana."))
                         .isEmpty());
    }
    void SetUp() override {
        CarpetasRSA::SetUp();
        ASSERT_EQ(::chmod(Ruta(base.path()).constData(), 0755), 0);
    }
    QTemporaryDir base{PlantillaParaHijos()};
    ClsRSA ana;
};

// The child: opens the window on the planted mailbox as a user would, selects every row,
// publishes, writes to ana and reads ana's message; then tells the parent what it saw.
TEST_F(BuzonHostil, Hijo) {
    const QString salida = Variable("QUELDA_SALIDA");
    if (salida.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    PreparaHijo();
    const QString yo = Sesion().UserName();
    ClsRSA mia;
    HazClave(mia, yo, kP1, kP2);
    QStringList informe;

    const qint64 antes = Memoria().first;
    QElapsedTimer reloj;
    reloj.start();
    FormRSA ventana;
    ventana.show();
    QApplication::processEvents();
    informe << QStringLiteral("ms=%1").arg(reloj.elapsed());
    EsperaFin(&ventana);  // the mailbox is read by a job
    informe << QStringLiteral("lista_ms=%1").arg(reloj.elapsed());
    informe << QStringLiteral("omitidos=") +
                   ventana.findChild<QLabel*>(QStringLiteral("LabelOmitidos"))->text();

    auto* lista = ventana.findChild<Rejilla*>(QStringLiteral("FlexMensajes"));
    int filaAna = -1;
    for (int f = 1; f < lista->Rows(); ++f) {
        informe << QStringLiteral("fila=%1|%2|%3")
                       .arg(lista->TextMatrix(f, 0), lista->TextMatrix(f, 1),
                            lista->TextMatrix(f, 2).left(100));
        if (lista->TextMatrix(f, 0) == QStringLiteral("ana") &&
            lista->TextMatrix(f, 2) == QStringLiteral("Hola"))
            filaAna = f;
        lista->setRow(f);  // reads that user's published key
    }
    ventana.findChild<QPushButton*>(QStringLiteral("cmdPublicarClave"))->click();
    if (filaAna > 0) {
        lista->setRow(filaAna);
        ventana.VentanaClave()->TxtDestT->setText(Variable("QUELDA_T_ANA"));
        ventana.findChild<QAction*>(QStringLiteral("recibir"))->trigger();
        EsperaFin(&ventana);
        informe << QStringLiteral("recibido=") +
                       ventana.findChild<QPlainTextEdit*>(QStringLiteral("txtDestTextoOriginal"))
                           ->toPlainText();
        ventana.findChild<QLineEdit*>(QStringLiteral("txtAsunto"))->setText(QStringLiteral("Re"));
        ventana.findChild<QPlainTextEdit*>(QStringLiteral("txtDestTextoOriginal"))
            ->setPlainText(QStringLiteral("Recibido."));
        ventana.findChild<QAction*>(QStringLiteral("enviar"))->trigger();
        EsperaFin(&ventana);
    }
    // And a message straight into the own folder, whatever stands under its name.
    informe << QStringLiteral("directo=") +
                   EnviaMensaje(ClavePublicada(Variable("QUELDA_BUZON"), QStringLiteral("ana")),
                                QStringLiteral("ana"), yo, QStringLiteral("Directo"),
                                QStringLiteral("x"));
    for (const auto& d : dialogos.mensajes)
        informe << QStringLiteral("dialogo=%1|%2").arg(d.titulo, d.texto.left(300));
    informe << QStringLiteral("memoria_kb=%1").arg(Memoria().second - antes);
    EscribeInforme(salida, informe);
}

TEST_F(BuzonHostil, CadaEntradaPlantadaSeSaltaSinColgarNiEscribirFuera) {
    const QString programa = ProgramaParaHijos(base.path());
    const QString yo = SoyRoot() ? QStringLiteral("eva") : Sesion().UserName();
    int k = 0;
    for (const CasoHostil& caso : kCasosHostiles) {
        SCOPED_TRACE(caso.nombre);
        if (caso.soloRoot && !SoyRoot()) continue;  // only root makes device nodes
        const QString carpeta = QStringLiteral("caso%1").arg(++k);
        ASSERT_TRUE(HazCarpeta(base.filePath(carpeta), 0755));
        Montaje m{base.filePath(carpeta + QStringLiteral("/buzon")),
                  base.filePath(carpeta + QStringLiteral("/fuera")), yo};
        ASSERT_TRUE(HazCarpeta(m.buzon, 01777));
        if (caso.antesDeLosBuenos) caso.planta(m);
        MontaBuenos(m);
        // Outside, files the window's user could write: a write through a link would land.
        ASSERT_TRUE(HazCarpeta(m.fuera, 0755, Uid(), Uid()));
        ASSERT_TRUE(HazCarpeta(m.Fuera(QStringLiteral("carpeta")), 0777, Uid(), Uid()));
        Escribe(m.Fuera(QStringLiteral("datos")), "root:x:0:0:root:/root:/bin/bash\nsegunda\n");
        if (SoyRoot()) {
            ASSERT_EQ(::chown(Ruta(m.Fuera("datos")).constData(), Uid(), Uid()), 0);
        }
        if (!caso.antesDeLosBuenos) caso.planta(m);
        const QStringList antes = Foto(m.fuera);
        const bool plantada =
            QFileInfo(m.EnBuzon(yo)).exists() || QFileInfo(m.EnBuzon(yo)).isSymLink();

        const QString trabajo = CarpetaDelHijo(carpeta + QStringLiteral("-trabajo"));
        const QString informe = trabajo + QStringLiteral("/informe.txt");
        QProcessEnvironment entorno = EntornoDeHijo(yo, trabajo);
        entorno.insert(QStringLiteral("QUELDA_SALIDA"), informe);
        entorno.insert(QStringLiteral("QUELDA_TRABAJO"), trabajo);
        entorno.insert(QStringLiteral("QUELDA_BUZON"), m.buzon);
        entorno.insert(QStringLiteral("QUELDA_T_ANA"), ana.t());
        const FinDelHijo fin =
            LanzaHijo(programa, QStringLiteral("BuzonHostil.Hijo"), entorno, Usuario());
        // Put back what the case made unreadable, so that the folders can be removed.
        for (const QString& r : {m.EnBuzon("pepe"), m.EnBuzon("ana/RSA0.msg")})
            ::chmod(Ruta(r).constData(), 0755);
        EXPECT_TRUE(fin.termino) << "la ventana se quedó colgada";
        EXPECT_EQ(fin.codigo, 0) << fin.salida.toStdString();
        if (fin.codigo != 0) continue;

        const auto visto = LeeInforme(informe);
        const QStringList filas = visto.values(QStringLiteral("fila"));
        EXPECT_TRUE(filas.contains(QStringLiteral("ana|luis|Hola")))
            << filas.join(u'\n').toStdString();
        EXPECT_TRUE(filas.contains(QStringLiteral("zoe||"))) << filas.join(u'\n').toStdString();
        for (const QString& f : filas) {
            EXPECT_FALSE(f.contains(QStringLiteral("root:x"))) << f.toStdString();
            EXPECT_FALSE(f.contains(QStringLiteral("Oculto"))) << f.toStdString();
        }
        EXPECT_EQ(visto.value(QStringLiteral("recibido")), QStringLiteral("Hola, ana."));
        EXPECT_EQ(visto.value(QStringLiteral("omitidos")), QString::fromUtf8(caso.omitidos));
        EXPECT_LE(filas.size(), ColMensajes::kMaximoMensajes + 2);
        const QStringList dialogos = visto.values(QStringLiteral("dialogo"));
        bool publicarFallo = false;
        for (const QString& d : dialogos) {
            EXPECT_FALSE(d.startsWith(QStringLiteral("Mensaje no enviado"))) << d.toStdString();
            publicarFallo |= d.startsWith(QStringLiteral("Publicar clave|"));
        }
        EXPECT_EQ(publicarFallo, caso.publicarFalla) << dialogos.join(u'\n').toStdString();
        // A message to the user's own folder goes in when the folder is the user's own, and
        // never through a link.
        const bool entregado = !visto.value(QStringLiteral("directo")).isEmpty();
        if (!plantada) {
            EXPECT_TRUE(entregado);
        }
        if (QFileInfo(m.EnBuzon(yo)).isSymLink()) {
            EXPECT_FALSE(entregado);
        }
        EXPECT_EQ(Foto(m.fuera), antes);
        // The window's reply reached ana.
        ColMensajes col;
        col.Revisa(m.buzon);
        EXPECT_TRUE(col.Item(yo + QStringLiteral(".ana.Re")));
        RecordProperty(caso.nombre, visto.value(QStringLiteral("ms")).toStdString());
        std::printf("[ abrir    ] %s: abierta en %s ms, lista en %s ms, %s KB más\n", caso.nombre,
                    qPrintable(visto.value(QStringLiteral("ms"))),
                    qPrintable(visto.value(QStringLiteral("lista_ms"))),
                    qPrintable(visto.value(QStringLiteral("memoria_kb"))));
    }
}

// ---- real users of one mailbox ----

class DosUsuarios : public CarpetasRSA {};

constexpr gid_t kClase = 64100;

// The hidden temporary files of senders in a folder.
QStringList Temporales(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral(".envio-*.tmp")}, QDir::Files | QDir::Hidden);
}

// The child: one step of one user, told by QUELDA_PAPEL: "publica" (a key of the primes of
// QUELDA_PRIMOS), "envia" (to QUELDA_PARA), "lee" (every message to the user), "revisa" (a
// scan of the mailbox), "cuelga" (a sender that has written its temporary file into
// QUELDA_PARA's folder and hangs there until it is killed) or "suplanta" (a classmate tries to
// take ana's place: moves her folder aside and publishes a key as ana through the program,
// and tries to replace ana's published key by hand).
TEST_F(DosUsuarios, Papel) {
    const QString papel = Variable("QUELDA_PAPEL");
    if (papel.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    PreparaHijo();
    const QString yo = Sesion().UserName();
    const QString buzon = Variable("QUELDA_BUZON");
    const QString para = Variable("QUELDA_PARA");
    const QStringList primos = Variable("QUELDA_PRIMOS").split(u',');
    QStringList informe;
    ClsRSA clave;
    if (papel == QStringLiteral("suplanta")) {
        const QString suya = buzon + QStringLiteral("/ana");
        const bool apartada = ::rename(Ruta(suya).constData(),
                                       Ruta(suya + QStringLiteral("-apartada")).constData()) == 0;
        informe << QStringLiteral("aparta=%1").arg(apartada);
        if (apartada) ::mkdir(Ruta(suya).constData(), 02770);
    }
    if (papel == QStringLiteral("publica") || papel == QStringLiteral("suplanta")) {
        ASSERT_EQ(primos.size(), 2);
        HazClave(clave, papel == QStringLiteral("suplanta") ? QStringLiteral("ana") : yo, primos[0],
                 primos[1]);
        QString motivo;
        informe << QStringLiteral("publica=") +
                       (clave.PublicaClave(&motivo) ? QStringLiteral("ok") : motivo);
    }
    if (papel == QStringLiteral("suplanta")) {
        const QString suya = buzon + QStringLiteral("/ana/Clave.RSA");
        QFile f(suya);
        informe << QStringLiteral("abre=%1").arg(f.open(QIODevice::ReadWrite));
        f.close();
        informe << QStringLiteral("borra=%1").arg(QFile::remove(suya));
        const QString mia = buzon + QStringLiteral("/ana/.mia");
        Planta(mia,
               "[RSA]\r\nq=" + clave.q(0).toLatin1() + "\r\ns=" + clave.s().toLatin1() + "\r\n");
        informe << QStringLiteral("renombra=%1")
                       .arg(::rename(Ruta(mia).constData(), Ruta(suya).constData()) == 0);
        QFile::remove(mia);
    }
    if (papel == QStringLiteral("envia")) {
        clsMensaje m;
        m.MensajeOK = true;
        m.Clave = ClavePublicada(buzon, para);
        m.Destinatario = para;
        m.Remitente = yo;
        m.setTextoOriginal(QStringLiteral("Hola, %1, soy %2.").arg(para, yo));
        m.setAsunto(QStringLiteral("De ") + yo);
        m.Codifica();
        QString motivo;
        const QString ruta = m.Envia(&motivo);
        informe << QStringLiteral("envia=") + ruta << QStringLiteral("motivo=") + motivo;
    }
    if (papel == QStringLiteral("lee")) {
        clave.setUsuario(yo);
        clave.RecuperaClave();
        auto lector = std::make_shared<ClsRSA>();
        lector->setQ(0, clave.q(0));
        lector->setT(clave.t());
        ColMensajes col;
        col.Revisa(buzon);
        for (const auto& m : col) {
            if (m->Destinatario != yo) continue;
            m->Clave = lector;
            m->Recibe();
            informe << QStringLiteral("recibido=") + m->Remitente + u'|' + m->TextoOriginal();
        }
    }
    if (papel == QStringLiteral("revisa")) {
        ColMensajes col;
        col.Revisa(buzon);
        informe << QStringLiteral("mensajes=%1").arg(col.Count());
    }
    if (papel == QStringLiteral("cuelga")) {
        QString motivo, temporal;
        const CarpetaSegura carpeta = ClsRSA::CarpetaParaEscribir(buzon, para, motivo);
        ASSERT_TRUE(carpeta.Valida()) << motivo.toStdString();
        ASSERT_EQ(carpeta.CreaTemporal(QStringLiteral("envio"), "luis\r\nA medias\r\n", temporal),
                  0);
        EscribeInforme(Variable("QUELDA_SALIDA"), {QStringLiteral("temporal=") + temporal});
        for (;;) QThread::sleep(1);  // the parent kills it here
    }
    EscribeInforme(Variable("QUELDA_SALIDA"), informe);
}

// Three Unix users, with numeric ids that need no account: ana and luis, students who write
// to each other, and mallory, a classmate of the same group who tries to take ana's place.
struct Clase {
    Identidad ana{QStringLiteral("ana"), 64001, 64001, {kClase}};
    Identidad luis{QStringLiteral("luis"), 64002, 64002, {kClase}};
    Identidad mallory{QStringLiteral("mallory"), 64003, 64003, {kClase}};
};

// Runs the steps of the users of one mailbox, each a child process as that user.
class Aula {
public:
    Aula(const QString& carpeta, const QString& programa)
        : carpeta_(carpeta), buzon_(carpeta + QStringLiteral("/buzon")), programa_(programa) {}
    const QString& Buzon() const { return buzon_; }
    std::unique_ptr<QProcess> Arranca(const Identidad& quien, const char* papel,
                                      const QString& primos = {}, const QString& para = {}) {
        const QString casa = Casa(quien);
        const QString salida = Salida(quien, papel);
        QFile::remove(salida);
        QProcessEnvironment entorno = EntornoDeHijo(quien.nombre, casa);
        entorno.insert(QStringLiteral("QUELDA_PAPEL"), QString::fromLatin1(papel));
        entorno.insert(QStringLiteral("QUELDA_BUZON"), buzon_);
        entorno.insert(QStringLiteral("QUELDA_TRABAJO"), casa);
        entorno.insert(QStringLiteral("QUELDA_SALIDA"), salida);
        entorno.insert(QStringLiteral("QUELDA_PRIMOS"), primos);
        entorno.insert(QStringLiteral("QUELDA_PARA"), para);
        return ArrancaHijo(programa_, QStringLiteral("DosUsuarios.Papel"), entorno, quien);
    }
    QMultiMap<QString, QString> Corre(const Identidad& quien, const char* papel,
                                      const QString& primos = {}, const QString& para = {}) {
        const std::unique_ptr<QProcess> p = Arranca(quien, papel, primos, para);
        const bool termino = p->waitForFinished(60000);
        EXPECT_TRUE(termino) << papel;
        if (!termino) p->kill(), p->waitForFinished(5000);
        EXPECT_EQ(p->exitCode(), 0) << papel << p->readAll().toStdString();
        return LeeInforme(Salida(quien, papel));
    }
    QString Salida(const Identidad& quien, const char* papel) {
        return Casa(quien) + QStringLiteral("/informe-") + QString::fromLatin1(papel);
    }

private:
    QString Casa(const Identidad& quien) {
        const QString casa = carpeta_ + u'/' + quien.nombre;
        EXPECT_TRUE(HazCarpeta(casa, 0700, quien.uid, quien.gid));
        return casa;
    }
    QString carpeta_, buzon_, programa_;
};

const QString kDeAna = kP1 + u',' + kP2;
const QString kDeLuis = kQ1Luis + u',' + kQ2Luis;
const QString kDeMallory = QStringLiteral("1000037,1000039");

class VariosUsuarios : public CarpetasRSA {
protected:
    void SetUp() override {
        CarpetasRSA::SetUp();
        if (!SoyRoot())
            GTEST_SKIP() << "hacen falta varios usuarios de Unix: la prueba los crea con "
                            "identificadores numéricos y eso solo puede hacerlo root";
        ASSERT_EQ(::chmod(Ruta(base.path()).constData(), 0755), 0);
        programa = ProgramaParaHijos(base.path());
    }
    // A folder for one mailbox of mode `modo`, of the class group when `deGrupo`.
    Aula NuevaAula(const QString& nombre, mode_t modo, bool deGrupo) {
        const QString carpeta = base.filePath(nombre);
        EXPECT_TRUE(HazCarpeta(carpeta, 0755));
        Aula aula(carpeta, programa);
        EXPECT_TRUE(HazCarpeta(aula.Buzon(), modo, 0, deGrupo ? kClase : 0));
        return aula;
    }
    QTemporaryDir base{PlantillaParaHijos()};
    QString programa;
    Clase clase;
};

// The two safe set-ups of a shared mailbox: every user may deliver into every folder, nobody
// can move, remove or replace what another user put there, and the classmate's attempt to
// take ana's place fails.
TEST_F(VariosUsuarios, EnUnBuzonStickySeEscribenYNadieSuplantaAOtro) {
    const struct {
        const char* nombre;
        mode_t modo;
        bool deGrupo;
        mode_t carpeta;  // what a user folder made in it gets
        mode_t fichero;
    } raices[] = {
        {"de todos, con sticky (1777)", 01777, false, 01777, 0644},
        {"del grupo, con setgid y sticky (3770)", 03770, true, 03770, 0640},
    };
    int k = 0;
    for (const auto& raiz : raices) {
        SCOPED_TRACE(raiz.nombre);
        Aula aula = NuevaAula(QStringLiteral("raiz%1").arg(++k), raiz.modo, raiz.deGrupo);
        const QString& buzon = aula.Buzon();
        EXPECT_EQ(aula.Corre(clase.ana, "publica", kDeAna).value(QStringLiteral("publica")),
                  QStringLiteral("ok"));
        EXPECT_EQ(aula.Corre(clase.luis, "publica", kDeLuis).value(QStringLiteral("publica")),
                  QStringLiteral("ok"));
        struct stat st {};
        ASSERT_EQ(::stat(Ruta(buzon + QStringLiteral("/ana")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, raiz.carpeta);
        EXPECT_EQ(st.st_uid, clase.ana.uid);
        EXPECT_EQ(st.st_gid, raiz.deGrupo ? kClase : clase.ana.gid);
        ASSERT_EQ(::stat(Ruta(buzon + QStringLiteral("/ana/Clave.RSA")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, raiz.fichero);

        EXPECT_FALSE(aula.Corre(clase.ana, "envia", {}, QStringLiteral("luis"))
                         .value(QStringLiteral("envia"))
                         .isEmpty());
        const QByteArray clave = Lee(buzon + QStringLiteral("/ana/Clave.RSA"));
        const auto intento = aula.Corre(clase.mallory, "suplanta", kDeMallory);
        EXPECT_EQ(intento.value(QStringLiteral("aparta")), QStringLiteral("0"));
        EXPECT_EQ(
            intento.value(QStringLiteral("publica")),
            buzon + QStringLiteral("/ana/Clave.RSA es de otro usuario y no se puede reemplazar"));
        EXPECT_EQ(intento.value(QStringLiteral("abre")), QStringLiteral("0"));
        EXPECT_EQ(intento.value(QStringLiteral("borra")), QStringLiteral("0"));
        EXPECT_EQ(intento.value(QStringLiteral("renombra")), QStringLiteral("0"));
        EXPECT_EQ(Lee(buzon + QStringLiteral("/ana/Clave.RSA")), clave);

        // What luis writes to ana after the attempt is still for ana alone.
        EXPECT_FALSE(aula.Corre(clase.luis, "envia", {}, QStringLiteral("ana"))
                         .value(QStringLiteral("envia"))
                         .isEmpty());
        EXPECT_EQ(aula.Corre(clase.ana, "lee").values(QStringLiteral("recibido")),
                  QStringList{QStringLiteral("luis|Hola, ana, soy luis.")});
        EXPECT_EQ(aula.Corre(clase.luis, "lee").values(QStringLiteral("recibido")),
                  QStringList{QStringLiteral("ana|Hola, luis, soy ana.")});
        EXPECT_TRUE(aula.Corre(clase.mallory, "lee").values(QStringLiteral("recibido")).isEmpty());
    }
}

// A group mailbox without the sticky bit (2770): a classmate can move another student's
// folder aside and make one of her own under that name, so the program publishes nothing
// there and sends nothing through it, and says what to run.
TEST_F(VariosUsuarios, UnBuzonDeGrupoSinStickySeRechaza) {
    Aula aula = NuevaAula(QStringLiteral("raiz"), 02770, true);
    const QString& buzon = aula.Buzon();
    const QString motivo = QStringLiteral(
        "otros usuarios pueden escribir en %1 y no tiene el bit sticky, así que cualquiera de "
        "ellos podría apartar la carpeta o la clave de otro y dejar la suya con ese nombre; "
        "quien la creó (o el administrador, con sudo) debe ejecutar: chmod +t %1");
    EXPECT_EQ(aula.Corre(clase.ana, "publica", kDeAna).value(QStringLiteral("publica")),
              motivo.arg(buzon));
    EXPECT_TRUE(Foto(buzon).isEmpty()) << Foto(buzon).join(u'\n').toStdString();

    // Folders and keys made there before (by hand, or by an older version of the program).
    for (const Identidad* quien : {&clase.ana, &clase.luis}) {
        const QString carpeta = buzon + u'/' + quien->nombre;
        ASSERT_TRUE(HazCarpeta(carpeta, 02770, quien->uid, kClase));
        ClsRSA clave;
        HazClave(clave, quien->nombre, quien == &clase.ana ? kP1 : kQ1Luis,
                 quien == &clase.ana ? kP2 : kQ2Luis);
        Escribe(carpeta + QStringLiteral("/Clave.RSA"),
                "[RSA]\r\nq=" + clave.q(0).toLatin1() + "\r\ns=65537\r\n");
        ASSERT_EQ(
            ::chown(Ruta(carpeta + QStringLiteral("/Clave.RSA")).constData(), quien->uid, kClase),
            0);
    }
    // The folder moves aside (nothing stops that here), but the program refuses to publish.
    const auto intento = aula.Corre(clase.mallory, "suplanta", kDeMallory);
    EXPECT_EQ(intento.value(QStringLiteral("aparta")), QStringLiteral("1"));
    EXPECT_EQ(intento.value(QStringLiteral("publica")), motivo.arg(buzon));
    // The key she planted by hand under ana's name is never used: nothing is sent there.
    const auto envio = aula.Corre(clase.luis, "envia", {}, QStringLiteral("ana"));
    EXPECT_TRUE(envio.value(QStringLiteral("envia")).isEmpty());
    EXPECT_EQ(envio.value(QStringLiteral("motivo")), motivo.arg(buzon));
    EXPECT_TRUE(QDir(buzon + QStringLiteral("/ana")).entryList({QStringLiteral("RSA*")}).isEmpty());

    // A sticky root with a user folder that others can write but that is not sticky: the
    // same, for that folder.
    ASSERT_EQ(::chmod(Ruta(buzon).constData(), 03770), 0);
    const auto otro = aula.Corre(clase.ana, "envia", {}, QStringLiteral("luis"));
    EXPECT_TRUE(otro.value(QStringLiteral("envia")).isEmpty());
    EXPECT_EQ(otro.value(QStringLiteral("motivo")), motivo.arg(buzon + QStringLiteral("/luis")));
}

// A sender killed halfway leaves its hidden temporary file in the recipient's folder, where
// in a sticky folder only its owner can remove it: its owner's next scan or send does, and
// never the file of a sender still at work.
TEST_F(VariosUsuarios, LosTemporalesDeUnRemitenteMuertoLosBorraSuDueno) {
    Aula aula = NuevaAula(QStringLiteral("raiz"), 01777, false);
    const QString carpeta = aula.Buzon() + QStringLiteral("/ana");
    ASSERT_EQ(aula.Corre(clase.ana, "publica", kDeAna).value(QStringLiteral("publica")),
              QStringLiteral("ok"));
    // Senders caught between writing the whole message and giving it its name.
    const auto cuelgan = [&](int cuantos) {
        std::vector<std::unique_ptr<QProcess>> hijos;
        for (int i = 0; i < cuantos; ++i) {
            hijos.push_back(aula.Arranca(clase.luis, "cuelga", {}, QStringLiteral("ana")));
            const QString salida = aula.Salida(clase.luis, "cuelga");
            EXPECT_TRUE(EsperaA([&] { return QFile::exists(salida); }, 60000));
            QFile::remove(salida);
        }
        return hijos;
    };
    const auto mata = [](std::vector<std::unique_ptr<QProcess>>& hijos) {
        for (auto& p : hijos) {
            p->kill();
            EXPECT_TRUE(p->waitForFinished(10000));
        }
    };
    // Two more files of luis from another machine: one of a sender that may still be at
    // work there, one more than an hour old.
    const auto deOtraMaquina = [&](const char* nombre, qint64 segundos) {
        const QString ruta = carpeta + u'/' + QString::fromLatin1(nombre);
        Planta(ruta, "luis\r\nA medias\r\n");
        ASSERT_EQ(::chown(Ruta(ruta).constData(), clase.luis.uid, clase.luis.gid), 0);
        const time_t antes = ::time(nullptr) - segundos;
        const utimbuf tiempos{antes, antes};
        ASSERT_EQ(::utime(Ruta(ruta).constData(), &tiempos), 0);
    };
    auto vivos = cuelgan(3);
    deOtraMaquina(".envio-otra.maquina-4242-abc.tmp", 60);
    deOtraMaquina(".envio-otra.maquina-4243-abd.tmp", 7200);
    ASSERT_EQ(Temporales(carpeta).size(), 5);
    aula.Corre(clase.luis, "revisa");
    EXPECT_EQ(Temporales(carpeta).size(), 4) << "only the old one of another machine goes";
    mata(vivos);
    aula.Corre(clase.ana, "revisa");  // not ana's files: she leaves them
    EXPECT_EQ(Temporales(carpeta).size(), 4);
    aula.Corre(clase.luis, "revisa");
    EXPECT_EQ(Temporales(carpeta), QStringList{QStringLiteral(".envio-otra.maquina-4242-abc.tmp")});

    auto otros = cuelgan(2);
    mata(otros);
    EXPECT_EQ(Temporales(carpeta).size(), 3);
    EXPECT_FALSE(aula.Corre(clase.luis, "envia", {}, QStringLiteral("ana"))
                     .value(QStringLiteral("envia"))
                     .isEmpty());
    EXPECT_EQ(Temporales(carpeta), QStringList{QStringLiteral(".envio-otra.maquina-4242-abc.tmp")});
    EXPECT_EQ(aula.Corre(clase.ana, "lee").values(QStringLiteral("recibido")),
              QStringList{QStringLiteral("luis|Hola, ana, soy luis.")});
}

}  // namespace
