// The mailbox as a class uses it: files planted by a hostile user, and real Unix users that
// share one folder. Each run happens in a child process (this same program), so that a hang
// fails its case instead of stalling the suite.
#include <gtest/gtest.h>

#include "support/Esperas.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ComunRSA.h"
#include "ProcesoHijo.h"
#include "lessons/rsa/ColMensajes.h"
#include "lessons/rsa/FormClaveRSA.h"
#include "lessons/rsa/FormRSA.h"
#include "platform/FicheroIni.h"
#include "widgets/Rejilla.h"

namespace {

const QString kQ1Luis = QStringLiteral("1000003");
const QString kQ2Luis = QStringLiteral("1000033");

QByteArray Ruta(const QString& ruta) {
    return QFile::encodeName(ruta);
}

QString Variable(const char* nombre) {
    return qEnvironmentVariable(nombre);
}

// What a folder holds, down to the bytes, without following links: two equal pictures mean
// nothing in it was written, made, removed or replaced.
QStringList Foto(const QString& carpeta) {
    QStringList foto;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        struct stat st {};
        ::lstat(Ruta(ruta).constData(), &st);
        QString linea = QDir(carpeta).relativeFilePath(ruta) +
                        QStringLiteral(" %1 %2").arg(st.st_mode, 0, 8).arg(st.st_size);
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
    foto.sort();
    return foto;
}

// The lines key=value that a child wrote for its parent.
QMultiMap<QString, QString> LeeInforme(const QString& fichero) {
    QMultiMap<QString, QString> informe;
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return informe;
    for (const QByteArray& l : f.readAll().split('\n')) {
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
    clave->setQ(0, q);
    clave->setS(s);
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
};

void Enlace(const QString& destino, const QString& enlace) {
    ASSERT_EQ(::symlink(Ruta(destino).constData(), Ruta(enlace).constData()), 0) << errno;
}

void Tubo(const QString& ruta) {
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
    ASSERT_EQ(::chmod(Ruta(ruta).constData(), 0), 0);
}

constexpr qint64 k100MB = 100LL * 1024 * 1024;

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
};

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

    QElapsedTimer reloj;
    reloj.start();
    FormRSA ventana;
    ventana.show();
    QApplication::processEvents();
    informe << QStringLiteral("ms=%1").arg(reloj.elapsed());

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
        MontaBuenos(m);
        // Outside, files the window's user could write: a write through a link would land.
        ASSERT_TRUE(HazCarpeta(m.fuera, 0755, Uid(), Uid()));
        ASSERT_TRUE(HazCarpeta(m.Fuera(QStringLiteral("carpeta")), 0777, Uid(), Uid()));
        Escribe(m.Fuera(QStringLiteral("datos")), "root:x:0:0:root:/root:/bin/bash\nsegunda\n");
        if (SoyRoot()) {
            ASSERT_EQ(::chown(Ruta(m.Fuera("datos")).constData(), Uid(), Uid()), 0);
        }
        caso.planta(m);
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
        std::printf("[ abrir    ] %s: %s ms\n", caso.nombre,
                    qPrintable(visto.value(QStringLiteral("ms"))));
    }
}

// ---- two real users ----

class DosUsuarios : public CarpetasRSA {};

// The child: one step of one user, told by QUELDA_PAPEL: "publica" (a key of the primes of
// QUELDA_PRIMOS), "envia" (to QUELDA_PARA), "lee" (every message to the user) or "suplanta"
// (another user tries to replace ana's published key, through the program and by hand).
TEST_F(DosUsuarios, Papel) {
    const QString papel = Variable("QUELDA_PAPEL");
    if (papel.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    PreparaHijo();
    const QString yo = Sesion().UserName();
    const QString buzon = Variable("QUELDA_BUZON");
    const QStringList primos = Variable("QUELDA_PRIMOS").split(u',');
    QStringList informe;
    ClsRSA clave;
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
        Planta(mia, "[RSA]\r\nq=15\r\ns=3\r\n");
        informe << QStringLiteral("renombra=%1")
                       .arg(::rename(Ruta(mia).constData(), Ruta(suya).constData()) == 0);
        QFile::remove(mia);
    }
    if (papel == QStringLiteral("envia")) {
        const QString para = Variable("QUELDA_PARA");
        informe << QStringLiteral("envia=") +
                       EnviaMensaje(ClavePublicada(buzon, para), yo, para,
                                    QStringLiteral("De ") + yo,
                                    QStringLiteral("Hola, %1, soy %2.").arg(para, yo));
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
    EscribeInforme(Variable("QUELDA_SALIDA"), informe);
}

TEST_F(DosUsuarios, SeEscribenPorUnBuzonCompartidoYUnTerceroNoSuplantaUnaClave) {
    if (!SoyRoot())
        GTEST_SKIP() << "hacen falta tres usuarios de Unix: la prueba los crea con "
                        "identificadores numéricos y eso solo puede hacerlo root";
    QTemporaryDir base(PlantillaParaHijos());
    ASSERT_EQ(::chmod(Ruta(base.path()).constData(), 0755), 0);
    const QString programa = ProgramaParaHijos(base.path());
    constexpr gid_t kClase = 64100;
    struct Raiz {
        const char* nombre;
        mode_t modo;
        bool deGrupo;
        mode_t carpeta;  // what a user folder made in it gets
        mode_t fichero;
    } raices[] = {
        {"escribible por todos, con sticky", 01777, false, 01777, 0644},
        {"escribible por el grupo, con setgid", 02770, true, 03770, 0640},
    };
    int k = 0;
    for (const Raiz& raiz : raices) {
        SCOPED_TRACE(raiz.nombre);
        const QString carpeta = base.filePath(QStringLiteral("raiz%1").arg(++k));
        const QString buzon = carpeta + QStringLiteral("/buzon");
        ASSERT_TRUE(HazCarpeta(carpeta, 0755));
        ASSERT_TRUE(HazCarpeta(buzon, raiz.modo, 0, raiz.deGrupo ? kClase : 0));
        const auto id = [&](const char* nombre, uid_t uid) {
            return Identidad{QString::fromLatin1(nombre), uid, uid,
                             raiz.deGrupo ? std::vector<gid_t>{kClase} : std::vector<gid_t>{}};
        };
        const Identidad ana = id("ana", 64001), luis = id("luis", 64002),
                        intruso = id("mallory", 64003);
        const auto corre = [&](const Identidad& quien, const char* papel, const QString& primos,
                               const QString& para = {}) {
            const QString casa = carpeta + u'/' + quien.nombre;
            EXPECT_TRUE(HazCarpeta(casa, 0700, quien.uid, quien.gid));
            const QString salida = casa + QStringLiteral("/informe-") + QString::fromLatin1(papel);
            QProcessEnvironment entorno = EntornoDeHijo(quien.nombre, casa);
            entorno.insert(QStringLiteral("QUELDA_PAPEL"), QString::fromLatin1(papel));
            entorno.insert(QStringLiteral("QUELDA_BUZON"), buzon);
            entorno.insert(QStringLiteral("QUELDA_TRABAJO"), casa);
            entorno.insert(QStringLiteral("QUELDA_SALIDA"), salida);
            entorno.insert(QStringLiteral("QUELDA_PRIMOS"), primos);
            entorno.insert(QStringLiteral("QUELDA_PARA"), para);
            const FinDelHijo fin =
                LanzaHijo(programa, QStringLiteral("DosUsuarios.Papel"), entorno, quien);
            EXPECT_TRUE(fin.termino) << papel;
            EXPECT_EQ(fin.codigo, 0) << papel << fin.salida.toStdString();
            return LeeInforme(salida);
        };
        const QString deAna = kP1 + u',' + kP2, deLuis = kQ1Luis + u',' + kQ2Luis;
        EXPECT_EQ(corre(ana, "publica", deAna).value(QStringLiteral("publica")),
                  QStringLiteral("ok"));
        EXPECT_EQ(corre(luis, "publica", deLuis).value(QStringLiteral("publica")),
                  QStringLiteral("ok"));
        struct stat st {};
        ASSERT_EQ(::stat(Ruta(buzon + QStringLiteral("/ana")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, raiz.carpeta);
        EXPECT_EQ(st.st_uid, ana.uid);
        EXPECT_EQ(st.st_gid, raiz.deGrupo ? kClase : ana.gid);
        ASSERT_EQ(::stat(Ruta(buzon + QStringLiteral("/ana/Clave.RSA")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, raiz.fichero);

        EXPECT_FALSE(corre(ana, "envia", {}, QStringLiteral("luis"))
                         .value(QStringLiteral("envia"))
                         .isEmpty());
        EXPECT_FALSE(corre(luis, "envia", {}, QStringLiteral("ana"))
                         .value(QStringLiteral("envia"))
                         .isEmpty());
        EXPECT_EQ(corre(ana, "lee", {}).values(QStringLiteral("recibido")),
                  QStringList{QStringLiteral("luis|Hola, ana, soy luis.")});
        EXPECT_EQ(corre(luis, "lee", {}).values(QStringLiteral("recibido")),
                  QStringList{QStringLiteral("ana|Hola, luis, soy ana.")});

        const QByteArray clave = Lee(buzon + QStringLiteral("/ana/Clave.RSA"));
        const auto intento = corre(intruso, "suplanta", QStringLiteral("1000037,1000039"));
        EXPECT_EQ(
            intento.value(QStringLiteral("publica")),
            buzon + QStringLiteral("/ana/Clave.RSA es de otro usuario y no se puede reemplazar"));
        EXPECT_EQ(intento.value(QStringLiteral("abre")), QStringLiteral("0"));
        EXPECT_EQ(intento.value(QStringLiteral("borra")), QStringLiteral("0"));
        EXPECT_EQ(intento.value(QStringLiteral("renombra")), QStringLiteral("0"));
        EXPECT_EQ(Lee(buzon + QStringLiteral("/ana/Clave.RSA")), clave);
    }
}

}  // namespace
