/*
 * Checks the mail exchange without any window. Sending enciphers a text with the recipient's
 * public key and leaves it as a numbered file in the recipient's folder; a ColMensajes then reads
 * the folders into a collection looked up by sender, recipient and subject, and a message
 * deciphers its file once its key has the private exponent. The tests cover file names and layout,
 * damaged or repeated files, and a full round trip. The last part runs this same program several
 * times at once, to show that processes racing for the same names lose no message.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QThread>

#include "ComunRSA.h"
#include "bignum/ModBigNum.h"
#include "lessons/rsa/ColMensajes.h"
#include "lessons/rsa/clsMensaje.h"
#include "platform/FicheroIni.h"

namespace {

// Fixture of the tests without a window. Its helpers build a sender's view of a key and list what
// is really left in a user's folder.
class Buzon : public CarpetasRSA {
protected:
    // luis's published key as another user reads it: modulus, exponent, packets of one.
    std::shared_ptr<ClsRSA> ClavePublicaDe(const ClsRSA& propia) {
        auto clave = std::make_shared<ClsRSA>();
        clave->setQ(0, propia.q(0));
        clave->setS(propia.s());
        clave->setR(1);
        return clave;
    }
    QString Envia(const std::shared_ptr<ClsRSA>& clave, const QString& de, const QString& para,
                  const QString& asunto, const QString& texto) {
        return EnviaMensaje(clave, de, para, asunto, texto);
    }
    QStringList Mensajes(const QString& usuario) {
        // Hidden files are included, so that a temporary file left behind by a send would show up
        // in the list.
        return QDir(EnBuzon(usuario))
            .entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(Buzon, CadaMensajeNuevoTomaElPrimerNumeroLibre) {
    auto clave = std::make_shared<ClsRSA>();
    // A small modulus, 10007 × 10009 = 100160063, is enough: these cases look at the names of the
    // files and not at what is in them.
    clave->setQ(0, QStringLiteral("100160063"));
    clave->setS(QStringLiteral("5"));
    clave->setR(1);
    EXPECT_EQ(Envia(clave, "ana", "luis", "uno", "a"), EnBuzon(QStringLiteral("luis/RSA1.msg")));

    struct Caso {
        const char* nombre;
        // Numbers whose files exist before the send. Names write them in hexadecimal, so 10 is
        // RSAA, 15 is RSAF and 16 is RSA10.
        QList<int> ocupados;
        const char* siguiente;
    } casos[] = {
        {"tras RSA9 viene RSAA", {1, 2, 3, 4, 5, 6, 7, 8, 9}, "RSAA.msg"},
        {"tras RSAF viene RSA10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, "RSA10.msg"},
        {"un hueco se reutiliza", {1, 3}, "RSA2.msg"},
    };
    int k = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A folder per case, u1 to u3, so that the files of one case do not take numbers in the
        // next.
        const QString usuario = QStringLiteral("u%1").arg(++k);
        for (int n : caso.ocupados)
            Escribe(EnBuzon(usuario + u'/' + clsMensaje::NombreDeMensaje(n)), "x\r\ny\r\n");
        EXPECT_EQ(QFileInfo(Envia(clave, "ana", usuario, "hola", "a")).fileName(),
                  QString::fromLatin1(caso.siguiente));
    }
    // A name taken in other letter case is taken.
    Escribe(EnBuzon(QStringLiteral("pepe/rsa1.msg")), "x\r\ny\r\n");
    // On a file system that tells letter cases apart, RSA1.msg would be free; rsa1.msg must block
    // it all the same, so the send goes on to 2.
    EXPECT_EQ(QFileInfo(Envia(clave, "ana", "pepe", "hola", "a")).fileName(),
              QStringLiteral("RSA2.msg"));
    EXPECT_EQ(clsMensaje::NombreDeMensaje(32767), QStringLiteral("RSA7FFF.msg"));
}

TEST_F(Buzon, ElFicheroLlevaRemitenteAsuntoRecortadoYUnPaquetePorLinea) {
    ClsRSA luis;
    FijaClave(luis, QStringLiteral("luis"));
    const QString ruta = Envia(ClavePublicaDe(luis), "ana", "luis", "  Hola  ", "Sí");
    const QStringList lineas = QString::fromLatin1(Lee(ruta)).split(QStringLiteral("\r\n"));
    // Sender, subject, one packet for "S", one for "í", and the empty piece that split() gives
    // after the last line end: 5.
    ASSERT_EQ(lineas.size(), 5);  // two packets and the final line end
    EXPECT_EQ(lineas[0], QStringLiteral("ana"));
    EXPECT_EQ(lineas[1], QStringLiteral("Hola"));
    // "S" has code 83 and each character fills three digits, hence 083. The packet is that number
    // raised to the public exponent, modulo q(0).
    EXPECT_EQ(lineas[2], PotenciaModular(QStringLiteral("083"), luis.s(), luis.q(0)));
    EXPECT_TRUE(lineas[4].isEmpty());
    // Nothing but the message is left in the folder.
    EXPECT_EQ(Mensajes(QStringLiteral("luis")), QStringList{QStringLiteral("RSA1.msg")});
}

TEST_F(Buzon, UnAsuntoOTextoRechazadoSeAvisaYNoCambiaElFichero) {
    clsMensaje m;
    QStringList avisos;
    m.ErrorMensaje = [&](const QString& t) { avisos << t; };
    // Set to true beforehand, so that finding it false below proves that the rejected subject
    // cleared it.
    m.MensajeOK = true;
    m.setAsunto(QStringLiteral("Hola"));
    // The subject takes one line of the file, so a line break inside it would push "ana" to where
    // the packets start. The former subject stays.
    m.setAsunto(QStringLiteral("Hola\r\nana"));
    EXPECT_EQ(m.Asunto(), QStringLiteral("Hola"));
    EXPECT_FALSE(m.MensajeOK);
    m.setTextoOriginal(QStringLiteral("π"));
    EXPECT_EQ(m.TextoOriginal(), QStringLiteral("π"));
    m.Codifica();
    // The text is kept as typed, but it enciphers to a single empty packet, which carries nothing
    // of it.
    EXPECT_EQ(m.Paquetes(), QStringList{QString()});
    EXPECT_EQ(
        avisos,
        QStringList(
            2, QStringLiteral(
                   "El texto del mensaje que quiere enviar puede confundir al destinatario.")));
}

TEST_F(Buzon, LaRevisionListaMensajesClavesYUsuariosSinMensajes) {
    Escribe(EnBuzon(QStringLiteral("luis/RSA1.msg")), "ana\r\nHola\r\n1\r\n");
    Escribe(EnBuzon(QStringLiteral("luis/RSA2.msg")), "ana\r\nHOLA\r\n2\r\n");
    Escribe(EnBuzon(QStringLiteral("luis/RSA3.msg")), "pepe\r\n  Otro \r\n");
    Escribe(EnBuzon(QStringLiteral("luis/RSA4.msg")), "solo el remitente\r\n");
    Escribe(EnBuzon(QStringLiteral("luis/rsa5.MSG")), "eva\r\nMayor\r\n");
    Escribe(EnBuzon(QStringLiteral("luis/Clave.RSA")), "[RSA]\r\nq=1\r\n");
    Escribe(EnBuzon(QStringLiteral("luis/.envio-1-a.tmp")), "ana\r\nA medias\r\n");
    QDir().mkpath(EnBuzon(QStringLiteral("marta")));
    Escribe(EnBuzon(QStringLiteral("marta/Clave.RSA")), "[RSA]\r\nq=1\r\n");

    ColMensajes col;
    col.Add(QStringLiteral("viejo"), QStringLiteral("x"), QStringLiteral("y"), {});
    const ColMensajes::Revision revision = col.Revisa(buzon.path());
    EXPECT_FALSE(col.Item(QStringLiteral("viejo.x.y")));  // the collection was emptied first
    // marta has a key file but no message, so she is reported apart, as a user one can still write
    // to.
    EXPECT_EQ(revision.sinMensajes, QStringList{QStringLiteral("marta")});
    EXPECT_EQ(revision.mensajesOmitidos, 0);
    // Three remain: RSA1 and RSA2 share one entry because letter case does not count in the key,
    // and RSA4 lacks the subject line. The unfinished .tmp is not taken for a message.
    ASSERT_EQ(col.Count(), 3);
    const auto hola = col.Item(QStringLiteral("ana.luis.Hola"));
    ASSERT_TRUE(hola);
    // Of two files with the same key the later one is kept as the file, while the subject stays as
    // the first wrote it.
    EXPECT_EQ(hola->NombreFichero, EnBuzon(QStringLiteral("luis/RSA2.msg")));
    EXPECT_EQ(hola->Asunto(), QStringLiteral("Hola"));
    EXPECT_TRUE(col.Item(QStringLiteral("pepe.luis.Otro")));
    EXPECT_TRUE(col.Item(QStringLiteral("EVA.LUIS.mayor")));
    // An index beyond the last entry gives null and does not throw.
    EXPECT_FALSE(col.Item(7));
    // Adding by hand is stricter than the reading of the folders: a repeated key throws, again
    // ignoring letter case, and the collection stays as it was.
    EXPECT_THROW(col.Add(QStringLiteral("ana"), QStringLiteral("luis"), QStringLiteral("hola"), {}),
                 ErrorColeccion);
    EXPECT_EQ(col.Count(), 3);
}

TEST_F(Buzon, RecibirUnFicheroCortoOConBasuraNoFalla) {
    ClsRSA luis;
    FijaClave(luis, QStringLiteral("luis"));
    // The code of "a" is 97; as a number it equals 097, so the padding zero can be left out here.
    const QString a = PotenciaModular(QStringLiteral("97"), luis.s(), luis.q(0));
    struct Caso {
        const char* nombre;
        QByteArray contenido;
        const char* texto;
    } casos[] = {
        {"solo cabecera", "ana\r\nHola\r\n", ""},
        {"sin asunto", "ana\r\n", ""},
        {"vacío", "", ""},
        {"paquetes raros",
         "ana\r\nHola\r\n" + a.toLatin1() + "\r\nError\r\nabc\r\n\r\n" + QByteArray(200000, '9') +
             "\r\n" + a.toLatin1() + "\r\n",
         "aa"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        Escribe(EnBuzon(QStringLiteral("luis/RSA1.msg")), caso.contenido);
        clsMensaje m;
        m.NombreFichero = EnBuzon(QStringLiteral("luis/RSA1.msg"));
        m.Clave = std::make_shared<ClsRSA>();
        m.Clave->setQ(0, luis.q(0));
        m.Clave->setT(luis.t());
        m.Recibe();
        // The long line is a number, so it deciphers (to noise); the rest is skipped.
        const QString texto = m.TextoOriginal();
        const QString esperado = QString::fromLatin1(caso.texto);
        // Just the two ends are compared, because the noise lies between them: the good packets
        // before and after the damaged ones must each give their "a". An empty text gives an empty
        // string.
        EXPECT_EQ(texto.left(1) + texto.right(1), esperado);
    }
}

TEST_F(Buzon, DosUsuariosSeEscribenPorElBuzon) {
    ClsRSA ana;
    FijaClave(ana, QStringLiteral("ana"));
    ASSERT_TRUE(ana.PublicaClave());

    // luis reads ana's published key from the mailbox and writes to her.
    auto deAna = std::make_shared<ClsRSA>();
    deAna->setQ(0, LeeIni(ClsRSA::FicheroClavePublica(buzon.path(), QStringLiteral("ana")),
                          QStringLiteral("RSA"), QStringLiteral("q")));
    deAna->setS(LeeIni(ClsRSA::FicheroClavePublica(buzon.path(), QStringLiteral("ana")),
                       QStringLiteral("RSA"), QStringLiteral("s")));
    deAna->setR(1);
    ASSERT_FALSE(
        Envia(deAna, "luis", "ana", "Cita", "Mañana a las 10, en la biblioteca.").isEmpty());

    ColMensajes col;
    col.Revisa(buzon.path());
    const auto m = col.Item(QStringLiteral("luis.ana.Cita"));
    ASSERT_TRUE(m);
    // Without ana's private exponent the packets stay unreadable.
    m->Clave = deAna;
    // The key has modulus and public exponent but no private one; receiving must still end
    // normally, with some other text.
    m->Recibe();
    EXPECT_NE(m->TextoOriginal(), QStringLiteral("Mañana a las 10, en la biblioteca."));
    // The message shares this key object, so setting the exponent here reaches it without
    // assigning the key again. The second Recibe() then replaces the unreadable text.
    deAna->setT(ana.t());
    m->Recibe();
    EXPECT_EQ(m->TextoOriginal(), QStringLiteral("Mañana a las 10, en la biblioteca."));
    EXPECT_EQ(m->Remitente, QStringLiteral("luis"));
}

// ---- several senders at once ----

constexpr int kHijos = 6;
// 6 children with 25 messages each make 150, the count expected at the end.
constexpr int kPorHijo = 25;

// Sender and checker run in different processes, so the text is computed from the two numbers on
// both sides instead of being passed along. Its "¡" also tests a character beyond ASCII.
QString TextoDe(int hijo, int k) {
    return QStringLiteral("Mensaje %1 del remitente %2: ¡hola!").arg(k).arg(hijo);
}

// The child mode: run by the test below as a separate process, it sends its share of
// messages to "destino" and ends.
TEST(BuzonCompartido, HijoQueEnvia) {
    const QString buzon = qEnvironmentVariable("QUELDA_RSA_HIJO_BUZON");
    // In an ordinary run the variable is missing and there is nothing to send, so the test steps
    // aside.
    if (buzon.isEmpty()) GTEST_SKIP() << "solo como proceso hijo";
    const int hijo = qEnvironmentVariableIntValue("QUELDA_RSA_HIJO");
    // Envia() takes the mailbox from this setting, so the child points it at the parent's folder
    // before sending.
    GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"), buzon);
    auto clave = std::make_shared<ClsRSA>();
    const QString publicada = ClsRSA::FicheroClavePublica(buzon, QStringLiteral("destino"));
    clave->setQ(0, LeeIni(publicada, QStringLiteral("RSA"), QStringLiteral("q")));
    clave->setS(LeeIni(publicada, QStringLiteral("RSA"), QStringLiteral("s")));
    clave->setR(1);
    // Every child starts sending at the same moment, so that they race for the same names.
    const qint64 inicio = qEnvironmentVariable("QUELDA_RSA_HIJO_INICIO").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < inicio) QThread::usleep(200);
    for (int k = 0; k < kPorHijo; ++k) {
        clsMensaje m;
        // Starts as valid; a rejected text or subject would turn it off. The text has to be set
        // before Codifica(), which makes the packets that Envia() writes.
        m.MensajeOK = true;
        m.Clave = clave;
        m.Destinatario = QStringLiteral("destino");
        m.Remitente = QStringLiteral("r%1").arg(hijo);
        m.setTextoOriginal(TextoDe(hijo, k));
        m.setAsunto(QStringLiteral("m%1").arg(k));
        m.Codifica();
        // A failed send ends the child with a non-zero exit code, which is how the parent learns
        // of it.
        ASSERT_FALSE(m.Envia().isEmpty());
    }
}

TEST_F(Buzon, VariosProcesosQueEnvianALaVezNoSePisan) {
    ClsRSA destino;
    FijaClave(destino, QStringLiteral("destino"));
    // Published before any child starts, because the children read the key from the mailbox.
    ASSERT_TRUE(destino.PublicaClave());
    std::vector<std::unique_ptr<QProcess>> hijos;
    // One instant for all the children, a second and a half ahead, to give them time to start.
    // Without it the first could be done before the last began, and there would be no race.
    const QString inicio = QString::number(QDateTime::currentMSecsSinceEpoch() + 1500);
    for (int h = 0; h < kHijos; ++h) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("QUELDA_RSA_HIJO_BUZON"), buzon.path());
        entorno.insert(QStringLiteral("QUELDA_RSA_HIJO"), QString::number(h));
        entorno.insert(QStringLiteral("QUELDA_RSA_HIJO_INICIO"), inicio);
        p->setProcessEnvironment(entorno);
        // Runs this same executable with a filter that leaves just the child's test.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=BuzonCompartido.HijoQueEnvia")});
        hijos.push_back(std::move(p));
    }
    for (auto& p : hijos) {
        // The children are waited for one after another, but they run side by side; the limit of
        // two minutes is per wait.
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardOutput().toStdString();
    }
    ColMensajes col;
    col.Revisa(buzon.path());
    // Had two children taken the same name, one file would have replaced the other and the count
    // would fall short of 150.
    ASSERT_EQ(col.Count(), kHijos * kPorHijo);
    // Reading needs the modulus and the private exponent, so the public one is not set.
    auto lector = std::make_shared<ClsRSA>();
    lector->setQ(0, destino.q(0));
    lector->setT(destino.t());
    for (int h = 0; h < kHijos; ++h)
        for (int k = 0; k < kPorHijo; ++k) {
            const auto m = col.Item(QStringLiteral("r%1.destino.m%2").arg(h).arg(k));
            ASSERT_TRUE(m) << h << ' ' << k;
            m->Clave = lector;
            m->Recibe();
            EXPECT_EQ(m->TextoOriginal(), TextoDe(h, k));
        }
    // The folder must hold the 150 messages and the key file, 151 in all: a temporary file left
    // over would raise the count.
    EXPECT_EQ(Mensajes(QStringLiteral("destino")).size(), kHijos * kPorHijo + 1);  // and Clave.RSA
}

}  // namespace
