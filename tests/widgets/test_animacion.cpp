/*
 * Checks the AVI writer, the AVI reader and the player widget, then the clips that EscribeClips
 * generates. The small frames from FotogramasDePrueba feed the round trips, the damaged-file tests
 * and the player's fixture. Writer tests look straight at the bytes, while several reader tests
 * take files that AviAMano assembles from nested chunks, so a mistake shared by writer and reader
 * cannot cancel itself out. Byte offsets are mostly found by searching for a chunk's id and adding
 * 8, past the id and the size, to reach its data. The player tests open a real file in a temporary
 * folder and need events served for frames to advance.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "widgets/Animacion.h"
#include "widgets/EscritorAvi.h"
#include "widgets/LectorAvi.h"

// The clip generator is a program of its own, not a library the tests can link: its drawing
// code is compiled into this test so that the clips the build writes are checked here too.
#include "clips/Clips.h"

namespace {

// Microseconds per frame, the unit of ClipAvi::microsegundos: 40 ms, or 25 frames a second.
constexpr int kIntervalo = 40'000;

// Three frames, 13 × 6 (rows that need padding in every kind), every pixel its own colour,
// a row that is one long run, and later frames that change only a few scattered pixels.
QVector<QImage> FotogramasDePrueba() {
    // The three frames together hold 70 colours: 65 from the gradient, the grey of row 2, and the
    // red, green, blue and yellow added later. That is below 256, so the palette formats must give
    // them back exactly too; adding colours past that limit would break the exact comparisons.
    QImage primero(13, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 13; ++x) primero.setPixel(x, y, qRgb(19 * x, 45 * y, 200));
    for (int x = 0; x < 13; ++x) primero.setPixel(x, 2, qRgb(7, 7, 7));
    // A deep copy, so that the pixels set next leave the first frame as it was.
    QImage segundo = primero.copy();
    segundo.setPixel(1, 1, qRgb(255, 0, 0));
    segundo.setPixel(2, 1, qRgb(255, 0, 0));
    segundo.setPixel(11, 4, qRgb(0, 255, 0));
    QImage tercero = segundo.copy();
    for (int x = 0; x < 13; ++x) tercero.setPixel(x, 5, qRgb(0, 0, 255));
    // The last column of the top row: a change at the very end of a row, where an encoder that
    // skips unchanged pixels could lose it.
    tercero.setPixel(12, 0, qRgb(255, 255, 0));
    return {primero, segundo, tercero};
}

// Compares through pixel(), which gives a QRgb whatever the image's storage, so the reader may
// return another QImage format than the one written.
bool MismosPixeles(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

// Overwrites four bytes in place, lowest first as RIFF stores them: 50,000 (0xC350) becomes 50 C3
// 00 00. The array must already reach pos + 4, since nothing here makes it grow.
void Pon32En(QByteArray& d, qsizetype pos, quint32 v) {
    for (int k = 0; k < 4; ++k) d[pos + k] = char(v >> (8 * k) & 0xFF);
}

quint32 Lee32De(const QByteArray& d, qsizetype pos) {
    quint32 v = 0;
    // Goes from the highest byte down, undoing Pon32En. The cast to uchar matters: where char is
    // signed, a byte of 0x80 or more would extend its sign over the bytes already gathered.
    for (int k = 3; k >= 0; --k) v = v << 8 | uchar(d[pos + k]);
    return v;
}

// One RIFF chunk: id, size, data. An odd length gets a zero byte that the size does not count, so
// 7 bytes of data give a size field of 7 and a chunk of 16 bytes; the next chunk then starts on an
// even offset.
QByteArray Trozo(const char* id, const QByteArray& datos) {
    QByteArray t(id, 4);
    // Opens room for the size field; the four new bytes have no meaning until Pon32En fills them.
    t.resize(8);
    Pon32En(t, 4, quint32(datos.size()));
    t += datos;
    if (datos.size() & 1) t += '\0';
    return t;
}

// A list is a chunk whose data starts with a four-letter type, so the type counts in the size.
// With the id "RIFF" the same layout makes the whole file.
QByteArray Lista(const char* tipo, const QByteArray& contenido, const char* id = "LIST") {
    return Trozo(id, QByteArray(tipo, 4) + contenido);
}

QByteArray Palabras(std::initializer_list<quint32> valores) {
    QByteArray d;
    for (quint32 v : valores) {
        d.resize(d.size() + 4);
        Pon32En(d, d.size() - 4, v);
    }
    return d;
}

// A clip built byte by byte, independent of EscritorAvi: a single stream whose strf has the
// given size, depth and compression, the palette as grey levels 0, 1, 2... × 10.
QByteArray AviAMano(int ancho, int alto, int bits, int compresion,
                    const QVector<QByteArray>& trozos, const char* id = "00dc") {
    // The header announces as many frames as chunks are given, and an interval of 50 ms. Tests
    // that patch this header rely on the order of these words: the interval is at byte 0 and the
    // frame count at byte 16.
    const QByteArray avih = Palabras({50'000, 0, 0, 0, quint32(trozos.size()), 0, 1, 0,
                                      quint32(ancho), quint32(alto), 0, 0, 0, 0});
    // Scale 1 and rate 20 mean 20 frames a second, the same 50 ms that avih gives. The stream's
    // length, at byte 32, stays 0.
    QByteArray strh = QByteArray("vids", 4) + Palabras({0, 0, 0, 0, 1, 20, 0, 0, 0, 0, 0, 0, 0});
    // The depth goes in the upper half of a word whose lower half is the plane count, 1: for 8
    // bits the word is 0x00080001. The height is written as given, so a positive one means rows
    // stored bottom-up.
    QByteArray strf = Palabras({40, quint32(ancho), quint32(alto), quint32(bits) << 16 | 1,
                                quint32(compresion), 0, 0, 0, 16, 0});
    // The mask clears the alpha that qRgb sets, because the fourth byte of a palette entry is
    // reserved. Only 16 entries exist, so hand-written pixels should use indices 0 to 15.
    for (int k = 0; k < 16; ++k)
        strf += Palabras({quint32(qRgb(10 * k, 10 * k, 10 * k) & 0xFFFFFF)});
    QByteArray movi;
    for (const QByteArray& t : trozos) movi += Trozo(id, t);
    const QByteArray hdrl = Lista(
        "hdrl", Trozo("avih", avih) + Lista("strl", Trozo("strh", strh) + Trozo("strf", strf)));
    // No idx1 is added: the reader has to find the frames by walking the movi list.
    return Lista("AVI ", hdrl + Lista("movi", movi), "RIFF");
}

QByteArray Bytes(std::initializer_list<int> valores) {
    QByteArray d;
    for (int v : valores) d += char(v);
    return d;
}

// The grey level of the palette index the pixel came from.
int Indice(const QImage& imagen, int x, int y) {
    // Undoes the palette of AviAMano, where index 7 is the grey 70, so that expected frames can be
    // written as indices.
    return qRed(imagen.pixel(x, y)) / 10;
}

// ---- Writer and reader -------------------------------------------------------------------

struct CasoDeFormato {
    FormatoAvi formato;
    // True for rows stored top-down, which the file marks with a negative height.
    bool descendente;
};

class IdaYVuelta : public testing::TestWithParam<CasoDeFormato> {};

// The interval and each pixel must come back unchanged. The frame count is asserted first because
// the loop indexes both vectors with the same i.
TEST_P(IdaYVuelta, DevuelveLosMismosPixelesYElIntervalo) {
    const QVector<QImage> originales = FotogramasDePrueba();
    const QByteArray avi =
        EscritorAvi::Codifica(originales, kIntervalo, GetParam().formato, GetParam().descendente);
    const std::optional<ClipAvi> clip = LectorAvi::LeeDatos(avi);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->microsegundos, kIntervalo);
    ASSERT_EQ(clip->fotogramas.size(), originales.size());
    for (int i = 0; i < originales.size(); ++i)
        EXPECT_TRUE(MismosPixeles(clip->fotogramas[i], originales[i])) << "fotograma " << i;
}

std::string Nombre(const CasoDeFormato& caso) {
    // Indexed by the enum's number, so this list must follow the order of FormatoAvi; a new format
    // needs its name here. The result becomes part of the test's name, which GoogleTest requires
    // to be unique and made of letters, digits or underscores.
    const char* nombres[] = {"Paleta8", "Rle8", "Color24", "Color32"};
    return std::string(nombres[int(caso.formato)]) +
           (caso.descendente ? "Descendente" : "Ascendente");
}

void PrintTo(const CasoDeFormato& caso, std::ostream* salida) {
    *salida << Nombre(caso);
}

std::string NombreDelCaso(const testing::TestParamInfo<CasoDeFormato>& info) {
    return Nombre(info.param);
}

// Rle8 appears only bottom-up, since the bitmap format does not allow compressed rows stored
// top-down.
INSTANTIATE_TEST_SUITE_P(TodosLosFormatos, IdaYVuelta,
                         testing::Values(CasoDeFormato{FormatoAvi::Paleta8, false},
                                         CasoDeFormato{FormatoAvi::Paleta8, true},
                                         CasoDeFormato{FormatoAvi::Rle8, false},
                                         CasoDeFormato{FormatoAvi::Color24, false},
                                         CasoDeFormato{FormatoAvi::Color24, true},
                                         CasoDeFormato{FormatoAvi::Color32, false},
                                         CasoDeFormato{FormatoAvi::Color32, true}),
                         NombreDelCaso);

// What a desktop player looks for: the RIFF size, the headers, a movi list whose chunks idx1
// points at, and rows stored bottom-up unless the height is negative.
TEST(EscritorAvi, EstructuraQueLeeUnReproductor) {
    QImage imagen(2, 2, QImage::Format_RGB32);
    imagen.setPixel(0, 0, qRgb(1, 2, 3));  // top-left
    imagen.setPixel(0, 1, qRgb(4, 5, 6));  // bottom-left
    for (bool descendente : {false, true}) {
        const QByteArray avi =
            EscritorAvi::Codifica({imagen, imagen}, kIntervalo, FormatoAvi::Color24, descendente);
        ASSERT_FALSE(avi.isEmpty());
        EXPECT_TRUE(avi.startsWith("RIFF"));
        // The RIFF size leaves out the eight bytes of its own id and size.
        EXPECT_EQ(Lee32De(avi, 4), quint32(avi.size() - 8));
        EXPECT_EQ(avi.mid(8, 4), "AVI ");
        for (const char* id : {"hdrl", "avih", "strl", "strh", "vids", "strf", "movi", "idx1"})
            EXPECT_GE(avi.indexOf(id), 0) << id;
        const qsizetype strf = avi.indexOf("strf") + 8;
        // Byte 8 of strf is the height, read as signed because its sign tells the row order.
        EXPECT_EQ(qint32(Lee32De(avi, strf + 8)), descendente ? -2 : 2);
        const qsizetype movi = avi.indexOf("movi");
        const qsizetype idx1 = avi.indexOf("idx1") + 8;
        // The word just before the data is the chunk's size: two entries of 16 bytes.
        EXPECT_EQ(Lee32De(avi, idx1 - 4), 32u);
        for (int i = 0; i < 2; ++i) {
            // Each entry holds id, flags, offset and size, so the offset is at byte 8. It counts
            // from the letters "movi", not from the start of the file; the first frame's offset is
            // therefore 4.
            const qsizetype trozo = movi + Lee32De(avi, idx1 + 16 * i + 8);
            EXPECT_EQ(avi.mid(trozo, 4), "00db");
            EXPECT_EQ(Lee32De(avi, trozo + 4), 16u);  // two rows of 6 bytes padded to 8
        }
        // Skips the four letters of "movi" and the eight bytes of the first chunk's header. Pixels
        // are stored blue first, so (1, 2, 3) appears as 3, 2, 1; the bottom-up file starts with
        // the bottom-left pixel instead.
        const qsizetype primerPixel = movi + 12;
        EXPECT_EQ(avi.mid(primerPixel, 3), descendente ? Bytes({3, 2, 1}) : Bytes({6, 5, 4}));
    }
}

TEST(EscritorAvi, Rle8SoloCodificaLoQueCambia) {
    QImage quieto(40, 30, QImage::Format_RGB32);
    quieto.fill(qRgb(240, 240, 240));
    QImage otro = quieto.copy();
    otro.setPixel(25, 20, qRgb(200, 0, 0));
    const QByteArray avi =
        EscritorAvi::Codifica({quieto, otro, otro}, kIntervalo, FormatoAvi::Rle8);
    const qsizetype movi = avi.indexOf("movi");
    // The inner search finds the first frame's chunk, and starting one byte after it finds the
    // second's.
    const qsizetype segundo = avi.indexOf("00dc", avi.indexOf("00dc", movi) + 1);
    // A four-byte delta, a two-byte run and the two-byte end add up to 8; the bound leaves room
    // for four more. Coding the 30 rows again would take far more.
    EXPECT_LE(Lee32De(avi, segundo + 4), 12u);  // one move, one pixel, end of bitmap
    const std::optional<ClipAvi> clip = LectorAvi::LeeDatos(avi);
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->fotogramas.size(), 3);
    EXPECT_TRUE(MismosPixeles(clip->fotogramas[1], otro));
    // The third frame equals the second, so it must repeat the red pixel and not fall back to the
    // first frame.
    EXPECT_TRUE(MismosPixeles(clip->fotogramas[2], otro));
}

TEST(EscritorAvi, MasDe256ColoresSeAproximanYElFondoQuedaExacto) {
    QImage degradado(40, 40, QImage::Format_RGB32);
    degradado.fill(qRgb(240, 240, 240));
    // The 20 × 20 corner has 400 different colours, more than a palette can hold, while the other
    // 1200 pixels share the background's grey.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) degradado.setPixel(x, y, qRgb(12 * x, 12 * y, 100));
    for (FormatoAvi formato : {FormatoAvi::Paleta8, FormatoAvi::Rle8}) {
        const std::optional<ClipAvi> clip =
            LectorAvi::LeeDatos(EscritorAvi::Codifica({degradado}, kIntervalo, formato));
        ASSERT_TRUE(clip);
        const QImage& leido = clip->fotogramas[0];
        // The corner pixel is background, which has to keep its exact colour even when the
        // gradient is approximated.
        EXPECT_EQ(leido.pixel(39, 39), degradado.pixel(39, 39));
        int peor = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const QRgb a = leido.pixel(x, y), b = degradado.pixel(x, y);
                peor = std::max({peor, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                 std::abs(qBlue(a) - qBlue(b))});
            }
        // The worst error of any channel, measured over the whole image: 24 is two steps of the
        // gradient, which goes up by 12 per pixel.
        EXPECT_LE(peor, 24);
    }
}

// In order: no frames, frames of different sizes, an interval of zero, a null image, and a folder
// that does not exist. Codifica reports failure with an empty array, Escribe with false.
TEST(EscritorAvi, RechazaLoQueNoPuedeEscribir) {
    const QImage pequeno(4, 4, QImage::Format_RGB32), grande(5, 4, QImage::Format_RGB32);
    EXPECT_TRUE(EscritorAvi::Codifica({}, kIntervalo, FormatoAvi::Rle8).isEmpty());
    EXPECT_TRUE(EscritorAvi::Codifica({pequeno, grande}, kIntervalo, FormatoAvi::Rle8).isEmpty());
    EXPECT_TRUE(EscritorAvi::Codifica({pequeno}, 0, FormatoAvi::Color24).isEmpty());
    EXPECT_TRUE(EscritorAvi::Codifica({QImage()}, kIntervalo, FormatoAvi::Color24).isEmpty());
    EXPECT_FALSE(EscritorAvi::Escribe(QStringLiteral("/nonexistent/dir/x.avi"), {pequeno},
                                      kIntervalo, FormatoAvi::Color24));
}

// RLE8 streams written by hand on a 4 × 2 bitmap: file row 0 is the bottom row.
TEST(LectorAvi, Rle8Escapes) {
    // Four pixels of index 1, end of row, two of 2, two of 3, end of bitmap. The first row coded
    // is the bottom one, so the 1s end up in the image's row 1. The later chunks change only what
    // they name, on top of the frame before.
    const QByteArray clave = Bytes({4, 1, 0, 0, 2, 2, 2, 3, 0, 1});
    const QVector<QByteArray> trozos = {
        clave,
        Bytes({0, 3, 5, 6, 7, 0, 1, 8, 0, 1}),  // absolute run of three, padded, over row 0
        Bytes({0, 2, 2, 1, 1, 9, 0, 1}),        // delta to (2, 1): the rest stays as it was
        Bytes({9, 4, 0, 1}),                    // a run past the row's end is cut there
        Bytes({}),                              // nothing changes
    };
    const std::optional<ClipAvi> clip = LectorAvi::LeeDatos(AviAMano(4, 2, 8, 1, trozos));
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->fotogramas.size(), 5);
    // Indexed by frame, image row from the top, and column. In the third frame the delta moves two
    // columns right and one file row up, so the 9 lands at column 2 of the top row.
    const int esperado[5][2][4] = {{{2, 2, 3, 3}, {1, 1, 1, 1}},
                                   {{2, 2, 3, 3}, {5, 6, 7, 8}},
                                   {{2, 2, 9, 3}, {5, 6, 7, 8}},
                                   {{2, 2, 9, 3}, {4, 4, 4, 4}},
                                   {{2, 2, 9, 3}, {4, 4, 4, 4}}};
    for (int f = 0; f < 5; ++f)
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Indice(clip->fotogramas[f], x, y), esperado[f][y][x])
                    << "fotograma " << f << " (" << x << ", " << y << ")";
    EXPECT_EQ(clip->microsegundos, 50'000);
}

TEST(LectorAvi, Rle8DanadoDejaLosFotogramasAnteriores) {
    const QByteArray clave = Bytes({4, 1, 0, 0, 4, 2, 0, 1});
    // The first promises five literal pixels and brings two; the second is a delta without its
    // vertical byte. Reading stops there: the good chunk that follows is not used, because its
    // frame would come out in the wrong place.
    for (const QByteArray& malo : {Bytes({0, 5, 1, 2}), Bytes({0, 2, 1})}) {
        const std::optional<ClipAvi> clip =
            LectorAvi::LeeDatos(AviAMano(4, 2, 8, 1, {clave, malo, clave}));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->fotogramas.size(), 1);
    }
    // With no good frame before the damage there is no clip at all, rather than an empty one.
    EXPECT_FALSE(LectorAvi::LeeDatos(AviAMano(4, 2, 8, 1, {Bytes({0, 7, 1})})));
}

TEST(LectorAvi, FotogramaSinComprimirCorto) {
    // 8-bit rows of 4 pixels take 4 bytes: a bitmap of 2 rows needs 8.
    const QByteArray completo(8, '\1'), corto(7, '\1');
    // Trozo adds a pad byte after the seven, but the size field still says 7, and that is what
    // must decide.
    EXPECT_FALSE(LectorAvi::LeeDatos(AviAMano(4, 2, 8, 0, {corto}, "00db")));
    const std::optional<ClipAvi> clip =
        LectorAvi::LeeDatos(AviAMano(4, 2, 8, 0, {completo, QByteArray(), corto}, "00db"));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->fotogramas.size(), 2);  // the empty chunk repeats the frame before
}

// Sizes no clip of ours has are refused before anything is allocated for them.
TEST(LectorAvi, RechazaTamanosAbsurdos) {
    const QByteArray valido =
        EscritorAvi::Codifica(FotogramasDePrueba(), kIntervalo, FormatoAvi::Color24);
    ASSERT_TRUE(LectorAvi::LeeDatos(valido));
    // The added 8 skips id and size. In strf, width is at byte 4, height at 8, depth at 14 and
    // compression at 16; avih has its frame count at byte 16 and strh its length at byte 32.
    const qsizetype strf = valido.indexOf("strf") + 8, avih = valido.indexOf("avih") + 8;
    const qsizetype strh = valido.indexOf("strh") + 8;
    const struct {
        qsizetype pos;
        quint32 valor;
    } cambios[] = {
        {strf + 4, 100'000},
        {strf + 4, 0},
        {strf + 4, quint32(-13)},
        {strf + 8, 4097},
        {strf + 8, quint32(-5000)},
        {strf + 8, 0x80000000u},
        {strf + 16, 2},
        {avih + 16, 1'000'000'000},
        {strh + 32, 2'000'000},
    };
    for (const auto& cambio : cambios) {
        // Starts again from the valid file each time, so a refusal can come only from the one
        // field changed.
        QByteArray d = valido;
        Pon32En(d, cambio.pos, cambio.valor);
        EXPECT_FALSE(LectorAvi::LeeDatos(d)) << cambio.pos << " = " << cambio.valor;
    }
    for (char bits : {1, 4, 16, 0}) {
        QByteArray d = valido;
        d[strf + 14] = bits;
        EXPECT_FALSE(LectorAvi::LeeDatos(d)) << int(bits) << " bits";
    }
    // 4096 × 4096 is allowed for one frame, not for the two the header announces.
    EXPECT_FALSE(LectorAvi::LeeDatos(AviAMano(4096, 4096, 8, 1, {Bytes({0, 1}), Bytes({0, 1})})));
    EXPECT_TRUE(LectorAvi::LeeDatos(AviAMano(4096, 4096, 8, 1, {Bytes({0, 1})})));
}

// Cut anywhere, a file gives no clip or a prefix of its frames, each one right.
TEST(LectorAvi, FicheroCortadoDaLosFotogramasEnteros) {
    const QVector<QImage> originales = FotogramasDePrueba();
    for (FormatoAvi formato : {FormatoAvi::Rle8, FormatoAvi::Color24, FormatoAvi::Paleta8}) {
        const QByteArray avi = EscritorAvi::Codifica(originales, kIntervalo, formato);
        // Tries each length from zero to one byte short of the file, so the cut falls inside
        // headers, sizes and pixel data alike. No clip is a valid answer; a wrong or half-filled
        // frame is not.
        for (qsizetype corte = 0; corte < avi.size(); ++corte) {
            const std::optional<ClipAvi> clip = LectorAvi::LeeDatos(avi.left(corte));
            if (!clip) continue;
            ASSERT_LE(clip->fotogramas.size(), originales.size());
            for (int i = 0; i < clip->fotogramas.size(); ++i)
                ASSERT_TRUE(MismosPixeles(clip->fotogramas[i], originales[i]))
                    << "corte " << corte << ", fotograma " << i;
        }
        // With the index cut off and movi whole, the three frames must still be there: idx1 is not
        // needed for reading.
        EXPECT_EQ(LectorAvi::LeeDatos(avi.left(avi.indexOf("idx1")))->fotogramas.size(), 3);
    }
}

// Random bytes, and valid files with random bytes changed, never crash the reader nor make it
// return frames of sizes outside the limits.
TEST(LectorAvi, BasuraNoRompeNada) {
    // A fixed seed, so a failure repeats with the same bytes.
    QRandomGenerator azar(20240229);
    const auto basura = [&azar](qsizetype n) {
        QByteArray d(n, '\0');
        for (char& c : d) c = char(azar.bounded(256));
        return d;
    };
    EXPECT_FALSE(LectorAvi::LeeDatos(QByteArray()));
    EXPECT_FALSE(LectorAvi::LeeDatos(basura(5000)));
    // The explicit length keeps the zero bytes, which would otherwise end the string early.
    EXPECT_FALSE(LectorAvi::LeeDatos(QByteArray("RIFF\4\0\0\0AVI ", 12) + basura(3000)));
    const QVector<QByteArray> validos = {
        EscritorAvi::Codifica(FotogramasDePrueba(), kIntervalo, FormatoAvi::Rle8),
        EscritorAvi::Codifica(FotogramasDePrueba(), kIntervalo, FormatoAvi::Paleta8),
        EscritorAvi::Codifica(FotogramasDePrueba(), kIntervalo, FormatoAvi::Color32)};
    for (const QByteArray& valido : validos)
        for (int prueba = 0; prueba < 2000; ++prueba) {
            QByteArray d = valido;
            // Changes one to four bytes, the number cycling with prueba. A changed file may still
            // be readable, so only the limits are checked, not the pixels.
            for (int k = 0; k < 1 + prueba % 4; ++k)
                d[azar.bounded(d.size())] = char(azar.bounded(256));
            const std::optional<ClipAvi> clip = LectorAvi::LeeDatos(d);
            if (!clip) continue;
            for (const QImage& f : clip->fotogramas) {
                ASSERT_LE(f.width(), LectorAvi::kLadoMaximo);
                ASSERT_LE(f.height(), LectorAvi::kLadoMaximo);
            }
            ASSERT_GE(clip->microsegundos, 1000);
        }
}

TEST(LectorAvi, IntervaloDeLaCabeceraDelFlujoSiFaltaEnLaPrincipal) {
    QByteArray avi = AviAMano(4, 2, 8, 1, {Bytes({0, 1})});
    // Zeroes the first word of avih, the interval, so the 50,000 expected below can only come from
    // the scale and rate in strh.
    Pon32En(avi, avi.indexOf("avih") + 8, 0);  // strh then says 1/20 s
    ASSERT_TRUE(LectorAvi::LeeDatos(avi));
    EXPECT_EQ(LectorAvi::LeeDatos(avi)->microsegundos, 50'000);
}

TEST(LectorAvi, FicheroQueNoExiste) {
    EXPECT_FALSE(LectorAvi::Lee(QStringLiteral("/nonexistent/clip.avi")));
}

// ---- The player --------------------------------------------------------------------------

class Reproductor : public testing::Test {
protected:
    // An assertion that fails here keeps the test's body from running. The name mixes cases on
    // purpose for the test that looks it up in lower case; the clip has three frames of 10 ms.
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        ASSERT_TRUE(QDir(carpeta_.path()).mkpath(QStringLiteral("ClipArt")));
        ruta_ = carpeta_.filePath(QStringLiteral("ClipArt/EUREKA01.AVI"));
        ASSERT_TRUE(EscritorAvi::Escribe(ruta_, FotogramasDePrueba(), 10'000, FormatoAvi::Rle8));
    }

    QTemporaryDir carpeta_;
    QString ruta_;
};

TEST_F(Reproductor, FicheroQueFaltaNoMuestraNadaNiReproduce) {
    Animacion animacion;
    const QString nombre = QStringLiteral("ClipArt\\noexiste.avi");
    EXPECT_FALSE(animacion.Open(nombre));
    // The name is kept even though opening failed, with its backslash as given.
    EXPECT_EQ(animacion.Fichero(), nombre);
    EXPECT_EQ(animacion.Fotogramas(), 0);
    animacion.Play();
    EXPECT_FALSE(animacion.EnReproduccion());
    animacion.Stop();
    EXPECT_EQ(animacion.sizeHint(), QSize(0, 0));
    QFile basura(carpeta_.filePath(QStringLiteral("basura.avi")));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    // A RIFF that breaks off right after the letters LIST: the file exists and starts well, but
    // holds no frame.
    basura.write("RIFF\x10\0\0\0AVI LIST", 16);
    basura.close();
    EXPECT_FALSE(animacion.Open(basura.fileName()));
}

TEST_F(Reproductor, PlayAvanzaYStopVuelveAlPrimero) {
    Animacion animacion;
    ASSERT_TRUE(animacion.Open(ruta_));
    EXPECT_EQ(animacion.Fichero(), ruta_);
    EXPECT_EQ(animacion.Fotogramas(), 3);
    EXPECT_EQ(animacion.sizeHint(), QSize(13, 6));
    EXPECT_FALSE(animacion.EnReproduccion());
    animacion.Play();
    EXPECT_TRUE(animacion.EnReproduccion());
    // Waits at most about a second. qWait serves events, without which the frame could not
    // advance, and none are served between the last look and the check below.
    for (int espera = 0; espera < 200 && animacion.FotogramaActual() == 0; ++espera)
        QTest::qWait(5);
    EXPECT_GT(animacion.FotogramaActual(), 0);
    animacion.Stop();
    EXPECT_FALSE(animacion.EnReproduccion());
    EXPECT_EQ(animacion.FotogramaActual(), 0);
}

TEST_F(Reproductor, PlaySinBucleTerminaEnElUltimo) {
    Animacion animacion;
    ASSERT_TRUE(animacion.Open(ruta_));
    // The spy has to exist before Play, or it could miss the signal; wait then runs the event loop
    // until it arrives.
    QSignalSpy terminada(&animacion, &Animacion::Terminada);
    animacion.Play(false);
    EXPECT_TRUE(terminada.wait(2000));
    EXPECT_FALSE(animacion.EnReproduccion());
    EXPECT_EQ(animacion.FotogramaActual(), 2);
}

TEST_F(Reproductor, RutaConBarrasInvertidasYSinMayusculas) {
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(carpeta_.path()));
    Animacion animacion;
    const bool abierto = animacion.Open(QStringLiteral("clipart\\eureka01.avi"));
    // Restored before the checks, so that the program does not stay in a folder that the fixture
    // is about to delete. Changing folder is needed because the name opened is relative.
    QDir::setCurrent(antes);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(animacion.Fichero(), QStringLiteral("clipart\\eureka01.avi"));
    EXPECT_EQ(animacion.Fotogramas(), 3);
}

TEST_F(Reproductor, CloseDejaElWidgetVacio) {
    Animacion animacion;
    ASSERT_TRUE(animacion.Open(ruta_));
    animacion.Play();
    animacion.Close();
    EXPECT_FALSE(animacion.EnReproduccion());
    EXPECT_EQ(animacion.Fotogramas(), 0);
    // Close drops the frames but not the name, and the Play below does not open the file again.
    EXPECT_EQ(animacion.Fichero(), ruta_);
    animacion.Play();
    EXPECT_FALSE(animacion.EnReproduccion());
}

// The frame is centred and nothing is painted around it, so the parent's background shows
// there; in transparent mode it also shows through the clip's own background colour.
TEST_F(Reproductor, DibujaCentradoSobreElFondoDelPadre) {
    QWidget padre;
    padre.setAutoFillBackground(true);
    QPalette paleta = padre.palette();
    paleta.setColor(QPalette::Window, QColor(10, 200, 30));
    padre.setPalette(paleta);
    // Leaves a margin of 10 on each side of the clip: (33 − 13) / 2 and (26 − 6) / 2. That is the
    // 10 added to the coordinates below.
    padre.resize(33, 26);
    // The parent deletes it. Grabbing the parent paints both, so the background shows wherever the
    // child paints nothing.
    auto* animacion = new Animacion(&padre);
    animacion->setGeometry(0, 0, 33, 26);
    ASSERT_TRUE(animacion->Open(ruta_));
    const QImage fotograma = FotogramasDePrueba()[0];
    QImage pintado = padre.grab().toImage();
    EXPECT_EQ(pintado.pixel(0, 0), qRgb(10, 200, 30));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(pintado.pixel(10 + x, 10 + y), fotograma.pixel(x, y)) << x << ", " << y;
    // Set after Open, so it must act on a clip already loaded. The see-through colour is (0, 0,
    // 200), which this frame has only in its corner; the next pixel, (19, 0, 200), has to stay.
    animacion->setTransparente(true);
    pintado = padre.grab().toImage();
    EXPECT_EQ(pintado.pixel(10, 10), qRgb(10, 200, 30));  // the top-left colour is see-through
    EXPECT_EQ(pintado.pixel(11, 10), fotograma.pixel(1, 0));
}

// A place smaller than the clip (the wheels in the small players of the primes pages) shows
// the whole clip scaled down, not its middle cropped: the coloured edges are still there.
TEST_F(Reproductor, EnUnSitioPequenoSeVeEnteroYReducido) {
    QImage marco(96, 64, QImage::Format_RGB32);
    marco.fill(qRgb(255, 255, 255));
    // Red and blue bands 8 pixels wide at the sides. Cropped to its middle 48 columns, the image
    // would be all white, so seeing the bands proves that it was scaled.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            if (x < 8)
                marco.setPixel(x, y, qRgb(255, 0, 0));
            else if (x >= 88)
                marco.setPixel(x, y, qRgb(0, 0, 255));
    const QString ruta = carpeta_.filePath(QStringLiteral("ClipArt/RUEDAS.AVI"));
    ASSERT_TRUE(EscritorAvi::Escribe(ruta, {marco}, 10'000, FormatoAvi::Color24));
    Animacion animacion;
    animacion.resize(48, 40);
    ASSERT_TRUE(animacion.Open(ruta));
    const QImage pintado = animacion.grab().toImage();
    // 96 × 64 into 48 × 40 keeps the proportions: 48 × 32, four rows free above and below.
    EXPECT_EQ(QColor(pintado.pixel(1, 20)).red(), 255);
    EXPECT_LT(QColor(pintado.pixel(1, 20)).blue(), 60);
    EXPECT_EQ(QColor(pintado.pixel(46, 20)).blue(), 255);
    EXPECT_LT(QColor(pintado.pixel(46, 20)).red(), 60);
    EXPECT_EQ(pintado.pixel(24, 20), qRgb(255, 255, 255));
}

// ---- The clips of the build --------------------------------------------------------------

TEST(Clips, SeEscribenLosOchoYSeLeen) {
    QTemporaryDir temporal;
    // The folder is not created here: EscribeClips has to do it.
    const QString carpeta = temporal.filePath(QStringLiteral("ClipArt"));
    QString error;
    ASSERT_TRUE(EscribeClips(carpeta, &error)) << error.toStdString();
    const struct {
        const char* nombre;
        QSize tam;
    } esperados[] = {{"escudo.avi", {120, 140}},   {"RUEDAS.AVI", {96, 64}},
                     {"RUEDAS2.AVI", {120, 80}},   {"EUREKA01.AVI", {120, 120}},
                     {"EUREKA02.AVI", {120, 120}}, {"ERROR01.AVI", {120, 120}},
                     {"ERROR02.AVI", {120, 120}},  {"ERROR03.AVI", {120, 120}}};
    // The exact count also catches a stray file that the list below does not name.
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files).size(), 8);
    for (const auto& esperado : esperados) {
        const QString ruta = QDir(carpeta).filePath(QString::fromLatin1(esperado.nombre));
        const std::optional<ClipAvi> clip = LectorAvi::Lee(ruta);
        ASSERT_TRUE(clip) << esperado.nombre;
        EXPECT_EQ(clip->fotogramas[0].size(), esperado.tam) << esperado.nombre;
        // Frames times microseconds each, in seconds: 20 frames of 50,000 would last 1.0, the
        // shortest accepted.
        const double segundos = clip->fotogramas.size() * clip->microsegundos / 1e6;
        EXPECT_GE(segundos, 1.0) << esperado.nombre;
        EXPECT_LE(segundos, 2.0) << esperado.nombre;
        EXPECT_LT(QFileInfo(ruta).size(), 200'000) << esperado.nombre;
    }
}

}  // namespace
