#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/FicheroIni.h"

namespace {

// GoogleTest builds a new object for each test, so each has its own empty folder, which
// QTemporaryDir deletes at the end.
class FicheroIni : public testing::Test {
protected:
    QString Ruta(const QString& nombre = QStringLiteral("prueba.ini")) const {
        return carpeta.filePath(nombre);
    }
    void Escribe(const QByteArray& bytes) const {
        QFile f(Ruta());
        // A failed ASSERT returns from this helper only; the calling test is marked as failed but
        // goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Contenido() const {
        QFile f(Ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir carpeta;
};

// Mixed line ends, blanks, quotes, a comment, a repeated section, Windows-1252 bytes.
const QByteArray kEjemplo =
    "; comentario\r\n"
    "suelta=antes de toda seccion\r\n"
    "[General]\r\n"
    "  Nombre = Quelda  \r\n"
    "Cita=\"  con blancos  \"\r\n"
    "Nombre=repetida\r\n"
    "\r\n"
    "[ Otra ]\n"
    "nombre=otra\n"
    "A\xF1o=\xF1\x80\n"
    "vacia=\n"
    "[general]\n"
    "Extra=segunda seccion\n";

TEST_F(FicheroIni, LecturaConLasReglasClasicas) {
    Escribe(kEjemplo);
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* esperado;
    };
    // The first match decides: Nombre in [General] gives Quelda and not repetida, and Extra gives
    // the default because it stands only in the second [general]. A key written before any section
    // is not found, an empty value comes back empty and not as the default, and quotes are dropped
    // while the blanks inside them stay.
    for (const Caso c :
         {Caso{"General", "Nombre", "Quelda"}, Caso{"GENERAL", "nombre", "Quelda"},
          Caso{" general ", " NOMBRE ", "Quelda"}, Caso{"General", "Cita", "  con blancos  "},
          Caso{"otra", "NOMBRE", "otra"}, Caso{"Otra", "Año", "ñ€"}, Caso{"Otra", "vacia", ""},
          Caso{"General", "Extra", "def"}, Caso{"General", "suelta", "def"},
          Caso{"Falta", "Nombre", "def"}, Caso{"Otra", "Falta", "def"}}) {
        EXPECT_EQ(LeeIni(Ruta(), QString::fromUtf8(c.seccion), QString::fromUtf8(c.clave), "def"),
                  QString::fromUtf8(c.esperado))
            << c.seccion << "/" << c.clave;
    }
}

// The same language file as the program writes it (Windows-1252) and as an editor of today
// saves it (UTF-8, with or without the byte-order mark, which must not hide the first
// section); a rewrite keeps the file's encoding.
TEST_F(FicheroIni, Windows1252YUtf8ConYSinMarca) {
    const QByteArray utf8 = QStringLiteral(
                                "[English]\r\nMatemática Discreta=Discrete Mathematics\r\n"
                                "Año=Year €\r\n")
                                .toUtf8();
    const QByteArray ansi =
        "[English]\r\nMatem\xE1tica Discreta=Discrete Mathematics\r\nA\xF1o=Year \x80\r\n";
    struct Caso {
        const char* nombre;
        QByteArray bytes;
    };
    for (const Caso& c : {Caso{"Windows-1252", ansi}, Caso{"UTF-8", utf8},
                          Caso{"UTF-8 con marca", "\xEF\xBB\xBF" + utf8}}) {
        Escribe(c.bytes);
        EXPECT_EQ(LeeIni(Ruta(), "english", "Matemática Discreta", "-"), "Discrete Mathematics")
            << c.nombre;
        EXPECT_EQ(LeeIni(Ruta(), "English", "año", "-"), "Year €") << c.nombre;
        ASSERT_TRUE(EscribeIni(Ruta(), "English", "Señal", "Signal ñ"));
        const QByteArray escrito = Contenido();
        EXPECT_EQ(escrito.startsWith("\xEF\xBB\xBF"), c.bytes.startsWith("\xEF\xBB\xBF"))
            << c.nombre;
        // The literal is split after the escape because a hex escape swallows the hex digits that
        // follow it, and the "a" of "al" is one.
        const QByteArray linea = c.bytes == ansi ? QByteArray(
                                                       "Se\xF1"
                                                       "al=Signal \xF1")
                                                 : QStringLiteral("Señal=Signal ñ").toUtf8();
        EXPECT_TRUE(escrito.contains(linea)) << c.nombre;
        EXPECT_EQ(LeeIni(Ruta(), "English", "Año", "-"), "Year €") << c.nombre;
    }
}

// What the program writes reads back as it was written, whatever the values' bytes: a
// Windows-1252 file whose bytes happen to be valid UTF-8 ("Ã©" is C3 A9, "ï»¿" the UTF-8
// byte-order mark) says so in its first line; one that cannot be taken for UTF-8 is written
// as before, without that line. The same through the file writer and on contents in memory.
TEST_F(FicheroIni, LoEscritoSeLeeIgualSeanCualesSeanSusBytes) {
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* valor;
        bool conLinea;  // the file starts with the line that names its encoding
    };
    const Caso casos[] = {
        {"RSA", "q", "Ã©", true},     {"/ï»¿", "q", "1", true},  {"ï»¿", "q", "1", true},
        {"RSA", "ï»¿q", "1", true},   {"RSA", "q", "ï»¿", true}, {"RSA", "q", "€ñ", false},
        {"RSA", "q", "12345", false},
    };
    const QByteArray linea = "; -*- coding: windows-1252 -*-\r\n";
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.seccion + std::string("|") + c.clave + "|" + c.valor);
        const QString seccion = QString::fromUtf8(c.seccion), clave = QString::fromUtf8(c.clave),
                      valor = QString::fromUtf8(c.valor);
        QFile::remove(Ruta());
        ASSERT_TRUE(EscribeIni(Ruta(), seccion, clave, valor));
        EXPECT_EQ(LeeIni(Ruta(), seccion, clave, "-"), valor);
        EXPECT_EQ(LeeSeccionIni(Ruta(), seccion).value(clave.toLower()), valor);
        EXPECT_EQ(Contenido().startsWith(linea), c.conLinea);
        // A second key keeps the file as it is: the line stays first and is not repeated.
        ASSERT_TRUE(EscribeIni(Ruta(), seccion, QStringLiteral("otra"), valor));
        EXPECT_EQ(LeeIni(Ruta(), seccion, clave, "-"), valor);
        EXPECT_EQ(Contenido().count(linea.trimmed()), c.conLinea ? 1 : 0);

        const QByteArray enMemoria = PonIniEn({}, seccion, clave, valor);
        EXPECT_EQ(LeeIniDe(enMemoria, seccion, clave, "-"), valor);
        const QByteArray conOtra = PonIniEn(enMemoria, seccion, QStringLiteral("otra"), valor);
        EXPECT_EQ(LeeIniDe(conOtra, seccion, clave, "-"), valor);
    }
}

// A value written into a file of each kind stays readable with the file's other values, and
// a first line that names the encoding is believed over what the bytes look like.
TEST_F(FicheroIni, LaPrimeraLineaPuedeDecirLaCodificacion) {
    struct Caso {
        const char* nombre;
        QByteArray bytes;
        const char* esperado;
    };
    const Caso casos[] = {
        {"Windows-1252 que parece UTF-8", "; -*- coding: windows-1252 -*-\r\n[s]\r\nk=\xC3\xA9\r\n",
         "Ã©"},
        {"cp1252 entre otras variables", "# -*- mode: conf; coding: cp1252 -*-\n[s]\nk=\xC3\xA9\n",
         "Ã©"},
        {"UTF-8 dicho", "; -*- coding: utf-8 -*-\r\n[s]\r\nk=\xC3\xA9\r\n", "é"},
        {"sin decir nada, UTF-8 válido", "[s]\r\nk=\xC3\xA9\r\n", "é"},
        {"sin decir nada, Windows-1252", "[s]\r\nk=\xE9\r\n", "é"},
        {"una codificación desconocida", "; -*- coding: latin-9 -*-\r\n[s]\r\nk=\xE9\r\n", "é"},
        {"la declaración fuera de la primera línea",
         "[s]\r\n; -*- coding: windows-1252 -*-\r\nk=\xC3\xA9\r\n", "é"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Escribe(c.bytes);
        EXPECT_EQ(LeeIni(Ruta(), "s", "k"), QString::fromUtf8(c.esperado));
        ASSERT_TRUE(EscribeIni(Ruta(), "s", "nueva", "Ã©ñ"));
        EXPECT_EQ(LeeIni(Ruta(), "s", "k"), QString::fromUtf8(c.esperado));
        EXPECT_EQ(LeeIni(Ruta(), "s", "nueva"), QStringLiteral("Ã©ñ"));
    }
}

TEST_F(FicheroIni, FicheroAusenteDaElDefecto) {
    EXPECT_EQ(LeeIni(Ruta("no.ini"), "General", "Nombre", "por defecto"), "por defecto");
    EXPECT_EQ(LeeIni(Ruta("no.ini"), "General", "Nombre"), "");
}

TEST_F(FicheroIni, ValorCortadoAlBufferMenosUno) {
    Escribe("[s]\r\nk=abcdef\r\n");
    // The size is one more than the characters that fit: 4 gives abc, 7 the whole of abcdef and 1
    // nothing. A default is cut the same way, so defecto comes back as def.
    EXPECT_EQ(LeeIni(Ruta(), "s", "k", {}, 4), "abc");
    EXPECT_EQ(LeeIni(Ruta(), "s", "k", {}, 7), "abcdef");
    EXPECT_EQ(LeeIni(Ruta(), "s", "k", {}, 1), "");
    EXPECT_EQ(LeeIni(Ruta(), "s", "falta", "defecto", 4), "def");
}

TEST_F(FicheroIni, EscrituraSustituyeEnSuSitioYConservaLoDemas) {
    Escribe(kEjemplo);
    ASSERT_TRUE(EscribeIni(Ruta(), "general", "NOMBRE", "Nuevo"));
    ASSERT_TRUE(EscribeIni(Ruta(), "General", "Clave", "añadida"));
    ASSERT_TRUE(EscribeIni(Ruta(), "otra", "Año", "2024"));
    // The first Nombre is replaced where it stands and takes the caller's spelling, while the
    // repeated one stays. Clave is new, so it goes after the last key of the first [General],
    // ahead of the blank line. The rewrite drops the blanks around the replaced line and ends all
    // lines in CR LF, even those that had only LF.
    const QByteArray esperado =
        "; comentario\r\n"
        "suelta=antes de toda seccion\r\n"
        "[General]\r\n"
        "NOMBRE=Nuevo\r\n"
        "Cita=\"  con blancos  \"\r\n"
        "Nombre=repetida\r\n"
        "Clave=a\xF1"
        "adida\r\n"
        "\r\n"
        "[ Otra ]\r\n"
        "nombre=otra\r\n"
        "A\xF1o=2024\r\n"
        "vacia=\r\n"
        "[general]\r\n"
        "Extra=segunda seccion\r\n";
    EXPECT_EQ(Contenido(), esperado);
    EXPECT_EQ(LeeIni(Ruta(), "General", "nombre"), "Nuevo");
    EXPECT_EQ(LeeIni(Ruta(), "General", "clave"), "añadida");
}

TEST_F(FicheroIni, SeccionNuevaAlFinalYFicheroCreado) {
    ASSERT_TRUE(EscribeIni(Ruta(), "Uno", "a", "1"));
    ASSERT_TRUE(EscribeIni(Ruta(), "Dos", "b", "2"));
    ASSERT_TRUE(EscribeIni(Ruta(), "uno", "c", "3"));
    // The section name "uno" matches [Uno], so c=3 joins that section instead of opening a third
    // one at the end.
    EXPECT_EQ(Contenido(), "[Uno]\r\na=1\r\nc=3\r\n[Dos]\r\nb=2\r\n");
    Escribe("[Uno]\nx=1");  // no final line end
    ASSERT_TRUE(EscribeIni(Ruta(), "Tres", "y", "2"));
    // The unfinished last line gets its line end first; without it [Tres] would be glued to x=1
    // and lost as a section.
    EXPECT_EQ(Contenido(), "[Uno]\r\nx=1\r\n[Tres]\r\ny=2\r\n");
}

TEST_F(FicheroIni, ConservaLosPermisosYFallaSinCarpeta) {
    Escribe("[s]\r\nk=1\r\n");
    const auto permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(Ruta(), permisos));
    // The permissions are read back instead of comparing with the ones asked for, because Qt may
    // also report flags for the current user that were not in the request.
    const QFile::Permissions antes = QFile::permissions(Ruta());
    ASSERT_TRUE(EscribeIni(Ruta(), "s", "k", "2"));
    EXPECT_EQ(QFile::permissions(Ruta()), antes);
    EXPECT_EQ(LeeIni(Ruta(), "s", "k"), "2");
    // The missing folder is not created: the write just returns false.
    EXPECT_FALSE(EscribeIni(Ruta("no/existe/x.ini"), "s", "k", "v"));
}

}  // namespace
