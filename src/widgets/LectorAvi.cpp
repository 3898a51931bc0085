/*
 * Turns the bytes of an AVI into a ClipAvi: the decoded frames of its first video stream and the
 * time each one lasts. Lee loads a file and hands it to LeeDatos, which checks the RIFF header and
 * lets Recorre and Procesa descend through the nested chunks. Headers must come before frames,
 * because the stream number, format and palette they leave in members decide how later chunks are
 * decoded. Two flags end the work early: parar_ stops the walk but keeps the frames already
 * decoded, while invalido_ makes Resultado return nothing.
 */
#include "widgets/LectorAvi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QFile>

namespace {
// Packs a tag with its first character in the low byte, the same order U32 reads from the data, so
// tags compare as plain integers. The array size 5 counts the terminating zero, so a literal of
// another length does not compile.
constexpr quint32 Cc(const char (&s)[5]) {
    return quint32(uchar(s[0])) | quint32(uchar(s[1])) << 8 | quint32(uchar(s[2])) << 16 |
           quint32(uchar(s[3])) << 24;
}
// Matches the upper half of a chunk id: "00dc" read by U32 and shifted right by 16 gives
// Sufijo("dc"), 0x6364.
constexpr quint32 Sufijo(const char (&s)[3]) {
    return quint32(uchar(s[0])) | quint32(uchar(s[1])) << 8;
}

constexpr quint32 kRiff = Cc("RIFF");
constexpr quint32 kList = Cc("LIST");
constexpr quint32 kAvi = Cc("AVI ");
constexpr quint32 kAvix = Cc("AVIX");
constexpr quint32 kHdrl = Cc("hdrl");
constexpr quint32 kStrl = Cc("strl");
constexpr quint32 kMovi = Cc("movi");
constexpr quint32 kRec = Cc("rec ");
constexpr quint32 kAvih = Cc("avih");
constexpr quint32 kStrh = Cc("strh");
constexpr quint32 kStrf = Cc("strf");
constexpr quint32 kVids = Cc("vids");
constexpr quint32 kBiRgb = 0;
constexpr quint32 kBiRle8 = 1;

// Real clips nest four levels at most (RIFF, movi, rec); the limit keeps a crafted file from
// recursing through the stack.
constexpr int kProfundidadMaxima = 6;
// Microseconds per frame: the default is about 15 frames a second, and the limits run from a
// millisecond to ten seconds.
constexpr qint64 kMicrosPorDefecto = 66'667;
constexpr qint64 kMicrosMinimo = 1'000;
constexpr qint64 kMicrosMaximo = 10'000'000;
// Uncompressed frames take about as many bytes in the file as decoded; anything past this
// cannot hold frames we would keep.
constexpr qint64 kFicheroMaximo = 2 * LectorAvi::kBytesMaximos;

// A list of any other type is skipped whole, so nothing inside it reaches Procesa.
bool EsListaConocida(quint32 tipo, int profundidad) {
    if (profundidad == 0) return tipo == kAvi || tipo == kAvix;
    return tipo == kHdrl || tipo == kStrl || tipo == kMovi || tipo == kRec;
}
}  // namespace

std::optional<ClipAvi> LectorAvi::Lee(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return LeeDatos(f.read(kFicheroMaximo));
}

std::optional<ClipAvi> LectorAvi::LeeDatos(const QByteArray& datos) {
    LectorAvi lector(datos);
    // The size test must come first, since U32 does not check bounds; 12 bytes cover the tag, the
    // size and the form type.
    if (datos.size() < 12 || lector.U32(0) != kRiff || lector.U32(8) != kAvi) return std::nullopt;
    lector.Recorre(0, datos.size(), 0);
    return lector.Resultado();
}

LectorAvi::LectorAvi(const QByteArray& datos) : datos_(datos) {}

std::optional<ClipAvi> LectorAvi::Resultado() const {
    if (invalido_ || clip_.fotogramas.isEmpty()) return std::nullopt;
    // The main header's frame time wins; failing that, the stream's scale over rate, so 1/25 gives
    // 40,000; failing both, the default. The product is taken in 64 bits because escala_ times a
    // million can exceed 32.
    qint64 micros = microsAvih_;
    if (micros == 0 && escala_ > 0 && tasa_ > 0) micros = qint64(escala_) * 1'000'000 / tasa_;
    if (micros == 0) micros = kMicrosPorDefecto;
    ClipAvi clip = clip_;
    clip.microsegundos = int(std::clamp(micros, kMicrosMinimo, kMicrosMaximo));
    return clip;
}

// The caller must already know that four bytes exist at pos. Reading byte by byte works at any
// alignment and on any host byte order.
quint32 LectorAvi::U32(qsizetype pos) const {
    const auto* p = reinterpret_cast<const uchar*>(datos_.constData()) + pos;
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

quint16 LectorAvi::U16(qsizetype pos) const {
    const auto* p = reinterpret_cast<const uchar*>(datos_.constData()) + pos;
    return quint16(p[0] | p[1] << 8);
}

// Walks the chunks between pos and fin. A declared size past the end is cut to what is there
// (the chunk is marked), and each chunk is followed by a pad byte when its size is odd.
void LectorAvi::Recorre(qsizetype pos, qsizetype fin, int profundidad) {
    while (!parar_ && fin - pos >= 8) {
        Trozo t;
        t.id = U32(pos);
        const quint32 declarado = U32(pos + 4);
        t.inicio = pos + 8;
        t.tam = std::min<qsizetype>(declarado, fin - t.inicio);
        t.cortado = t.tam < qsizetype(declarado);
        Procesa(t, profundidad);
        // Advances by the declared size, not the cut one: a chunk at 100 declaring 5 bytes has its
        // data at 108 and its successor at 114. After a cut chunk, pos lands at or past fin and
        // the loop ends.
        pos = t.inicio + qsizetype(declarado) + (declarado & 1);
    }
}

void LectorAvi::Procesa(const Trozo& t, int profundidad) {
    if (t.id == kRiff || t.id == kList) {
        if (t.tam < 4 || profundidad >= kProfundidadMaxima) return;
        const quint32 tipo = U32(t.inicio);
        if (!EsListaConocida(tipo, profundidad)) return;
        // Counted before descending, so that the headers inside this list belong to stream flujos_
        // - 1.
        if (tipo == kStrl) ++flujos_;
        Recorre(t.inicio + 4, t.inicio + t.tam, profundidad + 1);
        return;
    }
    if (profundidad == 0) return;
    if (t.id == kAvih) return LeeCabeceraPrincipal(t);
    if (t.id == kStrh) return LeeCabeceraFlujo(t);
    if (t.id == kStrf) return LeeFormato(t);
    // Frames are ignored until a video header has been found, and so are chunks of other streams:
    // with video in stream 0, "01wb" yields 1 and is dropped.
    if (flujoVideo_ < 0 || FlujoDelTrozo(t.id) != flujoVideo_) return;
    const quint32 sufijo = t.id >> 16;
    if (sufijo == Sufijo("db") || sufijo == Sufijo("dc")) LeeFotograma(t);
    if (sufijo == Sufijo("pc")) CambiaPaleta(t);
}

// "00db", "01dc"...: the two digits name the stream; -1 for any other chunk.
int LectorAvi::FlujoDelTrozo(quint32 id) const {
    const int decenas = int(id & 0xFF) - '0';
    const int unidades = int(id >> 8 & 0xFF) - '0';
    if (decenas < 0 || decenas > 9 || unidades < 0 || unidades > 9) return -1;
    return decenas * 10 + unidades;
}

void LectorAvi::LeeCabeceraPrincipal(const Trozo& t) {
    if (t.tam < 40) return;
    microsAvih_ = U32(t.inicio);
    // Both headers may declare a frame count; keeping the larger makes the memory check in
    // FormatoAdmitido the stricter one.
    declarados_ = std::max(declarados_, U32(t.inicio + 16));
}

void LectorAvi::LeeCabeceraFlujo(const Trozo& t) {
    if (t.tam < 36 || flujoVideo_ >= 0 || flujos_ == 0 || U32(t.inicio) != kVids) return;
    flujoVideo_ = flujos_ - 1;
    escala_ = U32(t.inicio + 20);
    tasa_ = U32(t.inicio + 24);
    declarados_ = std::max(declarados_, U32(t.inicio + 32));
}

// The BITMAPINFOHEADER of the video stream, with its palette for 8-bit frames.
void LectorAvi::LeeFormato(const Trozo& t) {
    // Only the strf in the chosen stream's own list counts. With video in stream 0, a second strl
    // raises flujos_ to 2, and 0 no longer equals 1.
    if (formatoLeido_ || flujoVideo_ != flujos_ - 1) return;
    formatoLeido_ = true;
    if (t.tam >= 40) {
        ancho_ = qint32(U32(t.inicio + 4));
        alto_ = qint32(U32(t.inicio + 8));
        bits_ = U16(t.inicio + 14);
        compresion_ = U32(t.inicio + 16);
    }
    if (t.tam < 40 || !FormatoAdmitido()) {
        invalido_ = parar_ = true;
        return;
    }
    // The palette follows the header, whose first field gives its length; the clamp keeps the
    // start inside the chunk.
    const qsizetype cabecera = std::clamp<qsizetype>(U32(t.inicio), 40, t.tam);
    if (bits_ == 8) LeePaleta(t.inicio + cabecera, t.inicio + t.tam, U32(t.inicio + 32));
    // RLE8 frames may rewrite only part of the picture, so the canvas lasts from frame to frame;
    // it starts with index 0 everywhere.
    if (compresion_ == kBiRle8) lienzo_.fill('\0', qsizetype(ancho_) * std::abs(alto_));
}

bool LectorAvi::FormatoAdmitido() const {
    // Negative heights mean top-down rows. These bounds also ensure that std::abs below cannot
    // overflow.
    if (ancho_ < 1 || ancho_ > kLadoMaximo || alto_ == 0 || alto_ < -kLadoMaximo ||
        alto_ > kLadoMaximo)
        return false;
    const bool sinComprimir = compresion_ == kBiRgb && (bits_ == 8 || bits_ == 24 || bits_ == 32);
    if (!sinComprimir && !(compresion_ == kBiRle8 && bits_ == 8)) return false;
    const qint64 porFotograma = qint64(ancho_) * std::abs(alto_) * 4;
    return porFotograma * std::max<qint64>(declarados_, 1) <= kBytesMaximos;
}

void LectorAvi::LeePaleta(qsizetype pos, qsizetype fin, quint32 colores) {
    // All 256 entries exist even when fewer are stored, so any pixel byte is a valid index; the
    // missing ones stay black.
    paleta_ = QVector<QRgb>(256, qRgb(0, 0, 0));
    const qsizetype cuantos = colores == 0 ? 256 : std::min<quint32>(colores, 256);
    const auto* p = reinterpret_cast<const uchar*>(datos_.constData());
    for (qsizetype i = 0; i < cuantos && pos + 4 * i + 4 <= fin; ++i) {
        const uchar* c = p + pos + 4 * i;
        paleta_[i] = qRgb(c[2], c[1], c[0]);
    }
}

// AVIPALCHANGE: first entry, entry count (0 = 256), flags, then red-green-blue-flags entries.
void LectorAvi::CambiaPaleta(const Trozo& t) {
    if (bits_ != 8 || t.tam < 4) return;
    const auto* p = reinterpret_cast<const uchar*>(datos_.constData()) + t.inicio;
    const int primero = p[0];
    const int cuantos = p[1] == 0 ? 256 : p[1];
    for (int i = 0; i < cuantos && primero + i < 256 && 4 + 4 * i + 4 <= t.tam; ++i) {
        const uchar* c = p + 4 + 4 * i;
        // Frames already decoded hold final colours, so a change affects only those that follow.
        paleta_[primero + i] = qRgb(c[0], c[1], c[2]);
    }
}

void LectorAvi::LeeFotograma(const Trozo& t) {
    if (!formatoLeido_ || invalido_) return;
    const qint64 porFotograma = qint64(ancho_) * std::abs(alto_) * 4;
    // The total is checked again for each frame, because the file may hold more frames than its
    // headers declare.
    if (t.cortado || (clip_.fotogramas.size() + 1) * porFotograma > kBytesMaximos) {
        parar_ = true;
        return;
    }
    const auto* p = reinterpret_cast<const uchar*>(datos_.constData()) + t.inicio;
    if (!Decodifica(p, t.tam)) parar_ = true;
}

bool LectorAvi::Decodifica(const uchar* p, qsizetype n) {
    QImage imagen;
    if (compresion_ == kBiRle8) {
        if (!DecodificaRle8(p, n)) return false;
        imagen = ConvierteIndices(reinterpret_cast<const uchar*>(lienzo_.constData()), ancho_);
    } else if (n == 0) {
        // An empty chunk repeats the previous frame (a dropped frame).
        if (!clip_.fotogramas.isEmpty()) clip_.fotogramas.append(clip_.fotogramas.last());
        return true;
    } else {
        // Rows are padded to four bytes: 5 pixels of 24 bits take 15 bytes and occupy 16.
        const qsizetype paso = (qsizetype(ancho_) * bits_ + 31) / 32 * 4;
        if (n < paso * std::abs(alto_)) return false;
        imagen = bits_ == 8 ? ConvierteIndices(p, paso) : ConvierteColor(p, paso, bits_ / 8);
    }
    if (imagen.isNull()) return false;
    clip_.fotogramas.append(imagen);
    return true;
}

// RLE8 into the index canvas. Pixels that fall outside the bitmap are dropped; a stream that
// stops without its end-of-bitmap mark keeps what it drew, but one cut inside a delta or an
// absolute run is damaged.
bool LectorAvi::DecodificaRle8(const uchar* p, qsizetype n) {
    const int alto = std::abs(alto_);
    auto* lienzo = reinterpret_cast<uchar*>(lienzo_.data());
    qsizetype i = 0;
    int x = 0;
    int y = 0;
    // Testing y here keeps fila inside the canvas, even after a delta jumps below the last row.
    while (y < alto && n - i >= 2) {
        const int cuenta = p[i];
        const int valor = p[i + 1];
        i += 2;
        uchar* fila = lienzo + qsizetype(y) * ancho_;
        if (cuenta > 0) {
            if (x < ancho_) std::memset(fila + x, valor, std::min(cuenta, ancho_ - x));
            x = std::min(x + cuenta, ancho_);
        } else if (valor == 0) {
            x = 0;
            ++y;
        } else if (valor == 1) {
            return true;
        } else if (valor == 2) {
            if (n - i < 2) return false;
            // The skipped pixels keep their values from the previous frame.
            x = std::min(x + p[i], ancho_);
            y += p[i + 1];
            i += 2;
        } else {
            if (n - i < valor) return false;
            if (x < ancho_) std::memcpy(fila + x, p + i, std::min(valor, ancho_ - x));
            x = std::min(x + valor, ancho_);
            // Absolute runs are padded to an even length, so 3 values advance 4 bytes. If the pad
            // is absent at the very end, n - i turns negative and the loop stops.
            i += valor + (valor & 1);
        }
    }
    return true;
}

// With a height of 100, file row 0 is image row 99; the RLE8 canvas also keeps file order, so it
// passes through here too.
int LectorAvi::FilaDeImagen(int filaFichero) const {
    return alto_ > 0 ? alto_ - 1 - filaFichero : filaFichero;
}

QImage LectorAvi::ConvierteIndices(const uchar* filas, qsizetype paso) const {
    const int alto = std::abs(alto_);
    QImage imagen(ancho_, alto, QImage::Format_RGB32);
    if (imagen.isNull()) return imagen;
    for (int r = 0; r < alto; ++r) {
        const uchar* origen = filas + r * paso;
        auto* destino = reinterpret_cast<QRgb*>(imagen.scanLine(FilaDeImagen(r)));
        for (int x = 0; x < ancho_; ++x) destino[x] = paleta_[origen[x]];
    }
    return imagen;
}

// 24-bit rows are blue-green-red; 32-bit ones add a fourth byte that most writers leave at 0,
// so it counts as alpha only when some pixel sets it.
QImage LectorAvi::ConvierteColor(const uchar* filas, qsizetype paso, int bytesPorPixel) const {
    const int alto = std::abs(alto_);
    bool conAlfa = false;
    // The whole frame may have to be scanned first, because the image format must be known before
    // any pixel is written.
    for (int r = 0; bytesPorPixel == 4 && r < alto && !conAlfa; ++r)
        for (int x = 0; x < ancho_ && !conAlfa; ++x) conAlfa = filas[r * paso + 4 * x + 3] != 0;
    QImage imagen(ancho_, alto, conAlfa ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (imagen.isNull()) return imagen;
    for (int r = 0; r < alto; ++r) {
        const uchar* s = filas + r * paso;
        auto* destino = reinterpret_cast<QRgb*>(imagen.scanLine(FilaDeImagen(r)));
        for (int x = 0; x < ancho_; ++x, s += bytesPorPixel)
            destino[x] = qRgba(s[2], s[1], s[0], conAlfa ? s[3] : 255);
    }
    return imagen;
}
