#include "core/Windows1252.h"

#include <array>

namespace {

// Bytes 0x80–0x9F; the five bytes the code page leaves undefined keep the C1 control of the
// same number, so that any byte survives a round trip.
constexpr std::array<char16_t, 32> kAltos = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80–87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88–8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90–97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98–9F
};

// The byte of one UTF-16 unit, or -1 when the set has none.
int ByteDe(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (size_t i = 0; i < kAltos.size(); ++i)
        if (kAltos[i] == c) return int(0x80 + i);
    return -1;
}

}  // namespace

std::string AWindows1252(const QString& texto) {
    std::string bytes;
    bytes.reserve(size_t(texto.size()));
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        // A character beyond the 16-bit plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) ++i;
        const int b = ByteDe(c.unicode());
        bytes += b < 0 ? '?' : char(b);
    }
    return bytes;
}

QString DesdeWindows1252(const std::string& bytes) {
    QString texto(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* destino = texto.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *destino++ = (u >= 0x80 && u < 0xA0) ? QChar(kAltos[u - 0x80]) : QChar(u);
    }
    return texto;
}

bool EsWindows1252(const QString& texto) {
    for (const QChar c : texto)
        if (ByteDe(c.unicode()) < 0) return false;
    return true;
}
