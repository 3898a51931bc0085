/*
 * Exercises the RSA key class on its own, with no window: the key check, the numbers derived from
 * it, the packets of text, and the private and public key files. The usual path is to set the two
 * primes, s and r and then call Valida, which derives the modulus, Fi and the inverse t and
 * reports its verdict through an event. After changing a prime, the tests call Valida again before
 * they read the derived numbers. Private keys go to the session's working folder and public ones
 * to the mailbox, both supplied by the shared fixture.
 */
#include <gtest/gtest.h>

#include <QStandardPaths>

#include <sys/stat.h>

#include <QSignalSpy>

#include "ComunRSA.h"
#include "bignum/ModBigNum.h"
#include "platform/FicheroIni.h"

namespace {

struct Aviso {
    bool ok;
    QString mensaje;
};

// Runs the check and returns what its event reported (nullopt-like: no event, empty list).
std::vector<Aviso> Comprueba(ClsRSA& clave) {
    std::vector<Aviso> avisos;
    // The lambda refers to the local list, so the connection has to be cut before the function
    // returns. The event arrives while Valida runs, which is why the list is complete right after
    // the call.
    auto c = QObject::connect(&clave, &ClsRSA::ValidaClave, [&](bool& ok, const QString& m) {
        avisos.push_back({ok, m});
    });
    clave.Valida();
    QObject::disconnect(c);
    return avisos;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ClaveRSA : public CarpetasRSA {};

// One row of the key table: the primes and s as decimal text, r as characters per packet, and the
// exact message expected.
struct CasoClave {
    const char* nombre;
    const char* q1;
    const char* q2;
    const char* s;
    int16_t r;
    const char* mensaje;
};

// M is 255 repeated r times, the largest value a packet of r three-digit codes can take: 255255255
// for r = 3. The order of the checks matters: 255255255 is composite and also not above M, and the
// message expected is the one about primality. With s = 3, Fi is 10008 · 10038 = 100460304, a
// multiple of 3, so s has no inverse.
TEST_F(ClaveRSA, LaComprobacionRechazaCadaFaltaConSuMensaje) {
    const CasoClave casos[] = {
        {"primo por encima de M", "255255263", "255255281", "65537", 3, "Clave OK"},
        {"primo por debajo de M", "255255251", "255255281", "65537", 3,
         "q(1) debe ser mayor que 255255255."},
        {"compuesto antes que el tamaño", "255255255", "255255281", "65537", 3,
         "q(1) debe ser primo."},
        {"el segundo también", "255255263", "10", "65537", 1, "q(2) debe ser primo."},
        {"palabra vacía", "255255263", "255255281", "65537", 0,
         "El tamaño de la palabra debe ser al menos 1."},
        // 10009 and 10039 are both 1 more than a multiple of 3.
        {"s no es primo con Fi(Q)", "10009", "10039", "3", 1,
         "El número s debe ser primo con 100460304"},
        // Passes every other check, but Fi(257·257) is not 256·256: deciphering gives noise.
        {"primos iguales", "257", "257", "5", 1, "q(2) debe ser distinto de q(1)."},
    };
    for (const CasoClave& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ClsRSA clave;
        clave.setQ(1, QString::fromLatin1(caso.q1));
        clave.setQ(2, QString::fromLatin1(caso.q2));
        clave.setS(QString::fromLatin1(caso.s));
        clave.setR(caso.r);
        const auto avisos = Comprueba(clave);
        // One check gives one event, even for a key with several faults.
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_EQ(avisos[0].mensaje, QString::fromUtf8(caso.mensaje));
        EXPECT_EQ(avisos[0].ok, clave.ClaveOK());
        EXPECT_EQ(clave.ClaveOK(), avisos[0].mensaje == QStringLiteral("Clave OK"));
    }
}

// With q(2) and s not set there is nothing to judge yet, so Valida stays silent instead of
// reporting a fault, and the key still does not count as valid.
TEST_F(ClaveRSA, UnaClaveIncompletaNoAvisa) {
    ClsRSA clave;
    clave.setQ(1, kP1);
    clave.setR(1);
    EXPECT_TRUE(Comprueba(clave).empty());
    EXPECT_FALSE(clave.ClaveOK());
}

// Fi is 10006 · 10008 = 100140048, and t is checked by its property, 5·t mod Fi = 1, not by its
// value. The modulus 100160063 lies between 2^26 and 2^27, hence 27 bits.
TEST_F(ClaveRSA, DerivaModuloFiYElInversoDeS) {
    ClsRSA clave;
    clave.setQ(1, QStringLiteral("10007"));
    clave.setQ(2, QStringLiteral("10009"));
    clave.setS(QStringLiteral("5"));
    clave.setR(1);
    clave.Valida();
    ASSERT_TRUE(clave.ClaveOK());
    EXPECT_EQ(clave.q(0), QStringLiteral("100160063"));
    EXPECT_EQ(clave.FiQ(), QStringLiteral("100140048"));
    EXPECT_EQ(Resto(EvaluaExpresion(QStringLiteral("5*") + clave.t()), clave.FiQ()),
              QStringLiteral("1"));
    EXPECT_EQ(clave.nbits(), 27);
    // Index 0 is the modulus, 1 and 2 are the primes, and 3 is out of range.
    EXPECT_THROW(clave.q(3), std::out_of_range);

    // The help page's worked example.
    clave.setQ(1, QStringLiteral("257"));
    // s = 5 and r = 1 carry over from above. Fi becomes 256 · 262 = 67072, and 5 · 26829 = 134145
    // = 2 · 67072 + 1, which makes 26829 the inverse.
    clave.setQ(2, QStringLiteral("263"));
    clave.Valida();
    EXPECT_EQ(clave.q(0), QStringLiteral("67591"));
    EXPECT_EQ(clave.t(), QStringLiteral("26829"));
    EXPECT_EQ(clave.Codifica(QStringLiteral("Hola")),
              (QStringList{QStringLiteral("57666"), QStringLiteral("10069"),
                           QStringLiteral("11233"), QStringLiteral("38889")}));
}

// The key passes when the required length equals the bit count of its modulus. Asking for one bit
// more makes the same key fail and clears ClaveOK.
TEST_F(ClaveRSA, ElNumeroDeBitsRequeridoSoloAdmiteEsaLongitud) {
    ClsRSA clave;
    FijaClave(clave, QStringLiteral("ana"));
    ASSERT_TRUE(clave.ClaveOK());
    const int16_t bits = clave.nbits();
    clave.setNBitsRequeridos(bits);
    EXPECT_EQ(Comprueba(clave).at(0).mensaje, QStringLiteral("Clave OK"));
    clave.setNBitsRequeridos(int16_t(bits + 1));
    EXPECT_EQ(Comprueba(clave).at(0).mensaje,
              QStringLiteral("Se requiere una clave de %1 bits, y la actual tiene %2")
                  .arg(bits + 1)
                  .arg(bits));
    EXPECT_FALSE(clave.ClaveOK());
}

// Each character becomes its code in three digits, so with r = 2 "Ho" is 072111 and "la" is
// 108097. A short last packet is filled with a space: the five letters of "Holas" give three
// packets and come back with a trailing blank.
TEST_F(ClaveRSA, CodificaPaquetesDeTresCifrasPorCaracter) {
    ClsRSA clave;
    FijaClave(clave, QStringLiteral("ana"), 2);
    const QStringList hola = clave.Codifica(QStringLiteral("Hola"));
    ASSERT_EQ(hola.size(), 2);
    EXPECT_EQ(hola[0], PotenciaModular(QStringLiteral("072111"), clave.s(), clave.q(0)));
    EXPECT_EQ(hola[1], PotenciaModular(QStringLiteral("108097"), clave.s(), clave.q(0)));
    EXPECT_EQ(clave.DesCodifica(hola), QStringLiteral("Hola"));

    const QStringList cinco = clave.Codifica(QStringLiteral("Holas"));
    EXPECT_EQ(cinco.size(), 3);
    EXPECT_EQ(clave.DesCodifica(cinco), QStringLiteral("Holas "));
    EXPECT_TRUE(clave.Codifica(QString()).isEmpty());
}

// A number loses its leading zero, so 72111 has to be read as 072 and 111, and 65 as 065. The two
// items inserted among the packets are not plain numbers and must leave no trace in the text.
TEST_F(ClaveRSA, DescodificarRecuperaElCeroPerdidoYSaltaLoQueNoEsUnPaquete) {
    EXPECT_EQ(ClsRSA::DecodificaBloque(QStringLiteral("72111")), QStringLiteral("Ho"));
    EXPECT_EQ(ClsRSA::DecodificaBloque(QStringLiteral("65")), QStringLiteral("A"));
    ClsRSA clave;
    FijaClave(clave, QStringLiteral("ana"), 1);
    QStringList paquetes = clave.Codifica(QStringLiteral("ñú€"));
    paquetes.insert(1, QStringLiteral("Error"));
    paquetes.insert(1, QStringLiteral("12+3"));
    EXPECT_EQ(clave.DesCodifica(paquetes), QStringLiteral("ñú€"));
}

// π has no code in Windows-1252, and one such character refuses the whole text: the packet list is
// empty, not partial.
TEST_F(ClaveRSA, UnTextoFueraDeWindows1252NoSeCodifica) {
    ClsRSA clave;
    FijaClave(clave, QStringLiteral("ana"), 1);
    EXPECT_FALSE(ClsRSA::TextoCodificable(QStringLiteral("π = 3,14")));
    EXPECT_TRUE(clave.Codifica(QStringLiteral("π = 3,14")).isEmpty());
    EXPECT_TRUE(ClsRSA::TextoCodificable(QStringLiteral("Año: 2€\r\n")));
}

// Valida also writes the file, so calling it after the chmod is what brings mode 0600 back. The
// expected bytes fix the order of the entries and the CRLF line ends. The second object knows only
// the user name and has to get the rest from the file.
TEST_F(ClaveRSA, LaClavePrivadaSeGuardaSoloParaSuDuenoYSeRecupera) {
    ClsRSA clave;
    FijaClave(clave, QStringLiteral("ana"), 2);
    ASSERT_TRUE(clave.ClaveOK());
    const QString fichero = clave.FicheroClavePrivada();
    EXPECT_EQ(fichero, QDir(trabajo.path()).filePath(QStringLiteral("ana.RSA")));
    const QByteArray esperado = "[RSA]\r\nr=2\r\nq(0)=" + clave.q(0).toLatin1() +
                                "\r\nq(1)=" + kP1.toLatin1() + "\r\nq(2)=" + kP2.toLatin1() +
                                "\r\ns=65537\r\nt=" + clave.t().toLatin1() +
                                "\r\nNBits=" + QByteArray::number(clave.nbits()) +
                                "\r\nFi(Q)=" + clave.FiQ().toLatin1() + "\r\n";
    EXPECT_EQ(Lee(fichero), esperado);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fichero).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A re-save of a file someone opened up closes it again.
    ::chmod(QFile::encodeName(fichero).constData(), 0644);
    clave.Valida();
    ASSERT_EQ(::stat(QFile::encodeName(fichero).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ClsRSA leida;
    leida.setUsuario(QStringLiteral("ana"));
    leida.RecuperaClave();
    EXPECT_TRUE(leida.ClaveOK());
    EXPECT_EQ(leida.r(), 2);
    EXPECT_EQ(leida.t(), clave.t());
    EXPECT_EQ(leida.q(0), clave.q(0));
}

// With no file for this user, the values already set must survive the call.
TEST_F(ClaveRSA, SinClaveGuardadaRecuperarNoCambiaNada) {
    ClsRSA clave;
    clave.setUsuario(QStringLiteral("nadie"));
    clave.setS(QStringLiteral("7"));
    clave.RecuperaClave();
    EXPECT_EQ(clave.s(), QStringLiteral("7"));
    EXPECT_FALSE(clave.ClaveOK());
}

// Saving falls back to the user's data folder, and reading has to look in that same place, which
// the second object checks.
TEST_F(ClaveRSA, SinCarpetaDeTrabajoEscribibleLaClaveVaALosDatosDelUsuario) {
    // A system-wide installation: the working folder cannot be written.
    Sesion().setCarpeta(QDir(trabajo.path()).filePath(QStringLiteral("no/existe")));
    ClsRSA clave;
    FijaClave(clave, QStringLiteral("ana"));
    EXPECT_TRUE(clave.ClaveOK());
    const QString fichero = clave.FicheroClavePrivada();
    EXPECT_TRUE(
        fichero.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    EXPECT_TRUE(fichero.endsWith(QStringLiteral("/ana.RSA")));
    EXPECT_TRUE(QFile::exists(fichero));
    EXPECT_EQ(QFile::permissions(fichero) & (QFile::ReadGroup | QFile::ReadOther),
              QFile::Permissions());

    ClsRSA leida;
    leida.setUsuario(QStringLiteral("ana"));
    leida.RecuperaClave();
    EXPECT_EQ(leida.t(), clave.t());
    // The file lies outside the working folder, so the test deletes it itself.
    QFile::remove(fichero);
}

TEST_F(ClaveRSA, PublicarEscribeLaMitadPublicaEnLaCarpetaDelUsuario) {
    ClsRSA clave;
    FijaClave(clave, QStringLiteral("ana"));
    ASSERT_TRUE(clave.PublicaClave());
    const QString publicada = EnBuzon(QStringLiteral("ana/Clave.RSA"));
    EXPECT_EQ(Lee(publicada), "[RSA]\r\nq=" + clave.q(0).toLatin1() + "\r\ns=65537\r\n");
    // A folder and key file named in other letter case are the same ones.
    ClsRSA otra;
    otra.setUsuario(QStringLiteral("LUIS"));
    Escribe(EnBuzon(QStringLiteral("luis/clave.rsa")), "[rsa]\r\nq=1\r\n");
    // Publishing needs just the modulus and s, so they are set directly, without primes or Valida.
    // The q=1 already in the file has to give way to 77, and no second folder LUIS may appear.
    otra.setQ(0, QStringLiteral("77"));
    otra.setS(QStringLiteral("3"));
    ASSERT_TRUE(otra.PublicaClave());
    EXPECT_EQ(LeeIni(ClsRSA::FicheroClavePublica(buzon.path(), QStringLiteral("Luis")),
                     QStringLiteral("RSA"), QStringLiteral("q")),
              QStringLiteral("77"));
    EXPECT_FALSE(QDir(EnBuzon(QStringLiteral("LUIS"))).exists());
}

// The mailbox path outlives the object: a newly built ClsRSA reads back what another one set. A
// user name that climbs out of the mailbox with ../ gets an empty path.
TEST_F(ClaveRSA, ElBuzonSeGuardaYAvisa) {
    ClsRSA clave;
    QSignalSpy espia(&clave, &ClsRSA::CambiaBuzon);
    clave.setDirMensajes(QStringLiteral("/srv/buzon"));
    ASSERT_EQ(espia.count(), 1);
    EXPECT_EQ(espia[0][0].toString(), QStringLiteral("/srv/buzon"));
    EXPECT_EQ(ClsRSA().DirMensajes(), QStringLiteral("/srv/buzon"));
    EXPECT_TRUE(ClsRSA::FicheroClavePublica(buzon.path(), QStringLiteral("../otro")).isEmpty());
}

}  // namespace
