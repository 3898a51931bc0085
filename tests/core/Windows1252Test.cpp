/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions: a full round
 * trip, known pairs, and the replacement of characters outside the set by '?'.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/Windows1252.h"

namespace {

TEST(Windows1252, LosDoscientosCincuentaYSeisBytesVanYVuelven) {
    std::string todos;
    for (int b = 0; b < 256; ++b) todos += char(b);
    const QString texto = DesdeWindows1252(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_TRUE(EsWindows1252(texto));
    EXPECT_EQ(AWindows1252(texto), todos);
    // Every byte has its own character.
    EXPECT_EQ(QSet<QChar>(texto.begin(), texto.end()).size(), 256);
}

TEST(Windows1252, CaracteresConocidos) {
    struct Caso {
        const char* utf8;
        unsigned char byte;
    };
    // Byte 0x81 has no printable character assigned, so it pairs with the control character
    // U+0081; without such pairs the round trip would lose bytes.
    for (const Caso c : {Caso{"€", 0x80}, Caso{"ñ", 0xF1}, Caso{"á", 0xE1}, Caso{"¿", 0xBF},
                         Caso{"“", 0x93}, Caso{"”", 0x94}, Caso{"Ÿ", 0x9F}, Caso{"ž", 0x9E},
                         Caso{"\xC2\x81", 0x81}, Caso{"\xC2\xA0", 0xA0}, Caso{"A", 0x41}}) {
        const QString caracter = QString::fromUtf8(c.utf8);
        EXPECT_EQ(AWindows1252(caracter), std::string(1, char(c.byte))) << c.utf8;
        EXPECT_EQ(DesdeWindows1252(std::string(1, char(c.byte))), caracter) << c.utf8;
    }
}

TEST(Windows1252, FueraDelJuegoEsInterrogacion) {
    // U+0080 is not the euro byte's character; an emoji is one '?', not two.
    const QString ajenos = QString::fromUtf8("Ω\xC2\x80😀x");
    EXPECT_EQ(AWindows1252(ajenos), "???x");
    EXPECT_FALSE(EsWindows1252(ajenos));
    EXPECT_TRUE(EsWindows1252(QString::fromUtf8("Año ¿Qué? €")));
    // A null string converts to no bytes at all, not to a '?'.
    EXPECT_EQ(AWindows1252(QString()), "");
}

}  // namespace
