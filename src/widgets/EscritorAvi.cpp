#include "widgets/EscritorAvi.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <QHash>
#include <QSaveFile>

#include "widgets/LectorAvi.h"

namespace {
constexpr quint32 kAviConIndice = 0x10;  // AVIF_HASINDEX
constexpr quint32 kClave = 0x10;         // AVIIF_KEYFRAME
// A delta escape takes four bytes: shorter unchanged gaps are cheaper to encode again.
constexpr int kHuecoMinimo = 4;
constexpr int kTramoMaximo = 255;

void Pon16(QByteArray& s, quint16 v) {
    s.append(char(v & 0xFF));
    s.append(char(v >> 8));
}

void Pon32(QByteArray& s, quint32 v) {
    for (int k = 0; k < 4; ++k) s.append(char(v >> (8 * k) & 0xFF));
}

void PonId(QByteArray& s, const char* id) {
    s.append(id, 4);
}

void PonPar(QByteArray& s, int a, int b) {
    s.append(char(a));
    s.append(char(b));
}

// Opens a chunk and returns where its data starts; Cierra writes the size and the pad byte.
qsizetype Abre(QByteArray& s, const char* id) {
    PonId(s, id);
    Pon32(s, 0);
    return s.size();
}

qsizetype AbreLista(QByteArray& s, const char* id, const char* tipo) {
    const qsizetype inicio = Abre(s, id);
    PonId(s, tipo);
    return inicio;
}

void Cierra(QByteArray& s, qsizetype inicio) {
    const auto tam = quint32(s.size() - inicio);
    for (int k = 0; k < 4; ++k) s[inicio - 4 + k] = char(tam >> (8 * k) & 0xFF);
    if (tam & 1) s.append('\0');
}

struct Uso {
    QRgb color;
    qint64 veces;
};

// Every colour of the clip, the most used first (ties by value, so the result never depends on
// hash order).
QVector<Uso> ColoresPorUso(const QVector<QImage>& fotogramas) {
    QHash<QRgb, qint64> usos;
    for (const QImage& imagen : fotogramas)
        for (int y = 0; y < imagen.height(); ++y) {
            const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
            for (int x = 0; x < imagen.width(); ++x) ++usos[fila[x]];
        }
    QVector<Uso> colores;
    for (auto it = usos.cbegin(); it != usos.cend(); ++it) colores.append({it.key(), it.value()});
    std::sort(colores.begin(), colores.end(), [](const Uso& a, const Uso& b) {
        return a.veces != b.veces ? a.veces > b.veces : a.color < b.color;
    });
    return colores;
}

int Canal(QRgb c, int k) {
    return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c);
}

// The channel along which a box of colours spreads most, and how far.
std::pair<int, int> Extension(const QVector<Uso>& caja) {
    std::pair<int, int> mayor = {0, -1};
    for (int k = 0; k < 3; ++k) {
        const auto [menor, maximo] = std::minmax_element(
            caja.cbegin(), caja.cend(),
            [k](const Uso& a, const Uso& b) { return Canal(a.color, k) < Canal(b.color, k); });
        const int rango = Canal(maximo->color, k) - Canal(menor->color, k);
        if (rango > mayor.second) mayor = {k, rango};
    }
    return mayor;
}

QRgb Media(const QVector<Uso>& caja) {
    qint64 suma[3] = {0, 0, 0}, total = 0;
    for (const Uso& u : caja) {
        for (int k = 0; k < 3; ++k) suma[k] += Canal(u.color, k) * u.veces;
        total += u.veces;
    }
    return qRgb(int((suma[0] + total / 2) / total), int((suma[1] + total / 2) / total),
                int((suma[2] + total / 2) / total));
}

// Splits a box at the weighted median of its widest channel, both halves non-empty.
std::pair<QVector<Uso>, QVector<Uso>> Parte(QVector<Uso> caja) {
    const int canal = Extension(caja).first;
    std::sort(caja.begin(), caja.end(), [canal](const Uso& a, const Uso& b) {
        const int x = Canal(a.color, canal), y = Canal(b.color, canal);
        return x != y ? x < y : a.color < b.color;
    });
    qint64 total = 0, acumulado = 0;
    for (const Uso& u : caja) total += u.veces;
    qsizetype corte = 1;
    for (; corte < caja.size() - 1; ++corte) {
        acumulado += caja[corte - 1].veces;
        if (2 * acumulado >= total) break;
    }
    return {caja.mid(0, corte), caja.mid(corte)};
}

// Median cut: the box that spreads widest is split until there are as many boxes as colours
// wanted; each box gives the weighted mean of its colours.
QVector<QRgb> CorteMediano(const QVector<Uso>& colores, int cuantos) {
    QVector<QVector<Uso>> cajas = {colores};
    while (cajas.size() < cuantos) {
        int elegida = -1, rango = 0;
        for (int i = 0; i < cajas.size(); ++i) {
            const int r = cajas[i].size() > 1 ? Extension(cajas[i]).second : 0;
            if (r > rango) elegida = i, rango = r;
        }
        if (elegida < 0) break;
        auto [una, otra] = Parte(cajas[elegida]);
        cajas[elegida] = std::move(una);
        cajas.append(std::move(otra));
    }
    QVector<QRgb> paleta;
    for (const QVector<Uso>& caja : cajas) paleta.append(Media(caja));
    return paleta;
}

// Up to 256 colours as they are; past that, the flat colours of a drawing (each covering at
// least 1/200 of the pixels, at most half the palette) stay exact and median cut shares the
// rest of the palette among the others.
QVector<QRgb> Paleta(const QVector<Uso>& colores) {
    QVector<QRgb> paleta;
    qint64 total = 0;
    for (const Uso& u : colores) total += u.veces;
    qsizetype exactos = 0;
    while (exactos < colores.size() && exactos < (colores.size() <= 256 ? 256 : 128) &&
           (colores.size() <= 256 || colores[exactos].veces * 200 >= total))
        paleta.append(colores[exactos++].color);
    if (exactos < colores.size())
        paleta += CorteMediano(colores.mid(exactos), int(256 - paleta.size()));
    return paleta;
}

int Distancia(QRgb a, QRgb b) {
    const int r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), z = qBlue(a) - qBlue(b);
    return 3 * r * r + 4 * g * g + 2 * z * z;
}

uchar MasCercano(const QVector<QRgb>& paleta, QRgb color) {
    int mejor = 0;
    for (int k = 1; k < paleta.size(); ++k)
        if (Distancia(paleta[k], color) < Distancia(paleta[mejor], color)) mejor = k;
    return uchar(mejor);
}

QByteArray IndicesDe(const QImage& imagen, const QHash<QRgb, uchar>& mapa, bool descendente) {
    const int ancho = imagen.width(), alto = imagen.height();
    QByteArray indices(qsizetype(ancho) * alto, '\0');
    for (int r = 0; r < alto; ++r) {
        const int y = descendente ? r : alto - 1 - r;
        const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        for (int x = 0; x < ancho; ++x)
            indices[qsizetype(r) * ancho + x] = char(mapa.value(fila[x]));
    }
    return indices;
}

// One stretch of a row: repeated values as runs, other values in absolute mode (three or
// more, padded to a word) or as runs of one.
void CodificaTramo(QByteArray& s, const uchar* p, int n) {
    int i = 0;
    while (i < n) {
        int repetidos = 1;
        while (i + repetidos < n && repetidos < kTramoMaximo && p[i + repetidos] == p[i])
            ++repetidos;
        if (repetidos >= 2) {
            PonPar(s, repetidos, p[i]);
            i += repetidos;
            continue;
        }
        int j = i + 1;
        while (j < n && j - i < kTramoMaximo &&
               !(j + 2 < n && p[j] == p[j + 1] && p[j] == p[j + 2]))
            ++j;
        if (j - i >= 3) {
            PonPar(s, 0, j - i);
            s.append(reinterpret_cast<const char*>(p + i), j - i);
            if ((j - i) & 1) s.append('\0');
        } else {
            for (int k = i; k < j; ++k) PonPar(s, 1, p[k]);
        }
        i = j;
    }
}

// The stretches [inicio, fin) of a row that differ from the previous frame; the whole row
// when there is none.
QVector<std::pair<int, int>> Cambios(const uchar* fila, const uchar* previa, int ancho) {
    if (!previa) return {{0, ancho}};
    QVector<std::pair<int, int>> tramos;
    int x = 0;
    while (x < ancho) {
        while (x < ancho && fila[x] == previa[x]) ++x;
        if (x == ancho) break;
        int fin = x + 1;
        for (int y = fin; y < ancho && y - fin < kHuecoMinimo; ++y)
            if (fila[y] != previa[y]) fin = y + 1;
        tramos.append({x, fin});
        x = fin;
    }
    return tramos;
}

// Moves the decoder's pen from (cx, cy) to (x, y), never backwards: an end of line when x lies
// behind, then delta escapes of at most 255 each way.
void MueveA(QByteArray& s, int& cx, int& cy, int x, int y) {
    if (cy < y && x < cx) {
        PonPar(s, 0, 0);
        cx = 0;
        ++cy;
    }
    while (cx < x || cy < y) {
        const int dx = std::min(x - cx, kTramoMaximo), dy = std::min(y - cy, kTramoMaximo);
        PonPar(s, 0, 2);
        PonPar(s, dx, dy);
        cx += dx;
        cy += dy;
    }
}
}  // namespace

EscritorAvi::EscritorAvi(const QVector<QImage>& fotogramas, FormatoAvi formato, bool descendente)
    : formato_(formato), descendente_(descendente && formato != FormatoAvi::Rle8) {
    const auto tipo = formato == FormatoAvi::Color32 ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    for (const QImage& f : fotogramas) fotogramas_.append(f.convertToFormat(tipo));
    if (!fotogramas_.isEmpty()) {
        ancho_ = fotogramas_.first().width();
        alto_ = fotogramas_.first().height();
    }
}

QByteArray EscritorAvi::Codifica(const QVector<QImage>& fotogramas, int microsegundos,
                                 FormatoAvi formato, bool descendente) {
    EscritorAvi e(fotogramas, formato, descendente);
    if (!e.Valido(microsegundos)) return {};
    if (e.EsIndexado()) e.CreaPaleta();
    QVector<QByteArray> cargas;
    qsizetype mayor = 0;
    for (int i = 0; i < e.fotogramas_.size(); ++i) {
        cargas.append(e.Carga(i));
        mayor = std::max(mayor, cargas.last().size());
    }
    QByteArray s;
    const qsizetype riff = AbreLista(s, "RIFF", "AVI ");
    e.EscribeCabeceras(s, microsegundos, mayor);
    const qsizetype movi = AbreLista(s, "LIST", "movi");
    const char* id = formato == FormatoAvi::Rle8 ? "00dc" : "00db";
    for (const QByteArray& carga : cargas) {
        const qsizetype trozo = Abre(s, id);
        s.append(carga);
        Cierra(s, trozo);
    }
    Cierra(s, movi);
    e.EscribeIndice(s, cargas);
    Cierra(s, riff);
    return s;
}

bool EscritorAvi::Escribe(const QString& fichero, const QVector<QImage>& fotogramas,
                          int microsegundos, FormatoAvi formato, bool descendente) {
    const QByteArray datos = Codifica(fotogramas, microsegundos, formato, descendente);
    if (datos.isEmpty()) return false;
    QSaveFile f(fichero);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size()) return false;
    return f.commit();
}

bool EscritorAvi::Valido(int microsegundos) const {
    if (fotogramas_.isEmpty() || microsegundos <= 0) return false;
    if (ancho_ < 1 || alto_ < 1 || ancho_ > LectorAvi::kLadoMaximo ||
        alto_ > LectorAvi::kLadoMaximo)
        return false;
    if (qint64(ancho_) * alto_ * 4 * fotogramas_.size() > LectorAvi::kBytesMaximos) return false;
    return std::all_of(fotogramas_.cbegin(), fotogramas_.cend(), [this](const QImage& f) {
        return f.width() == ancho_ && f.height() == alto_;
    });
}

bool EscritorAvi::EsIndexado() const {
    return formato_ == FormatoAvi::Paleta8 || formato_ == FormatoAvi::Rle8;
}

int EscritorAvi::Bits() const {
    if (EsIndexado()) return 8;
    return formato_ == FormatoAvi::Color24 ? 24 : 32;
}

qsizetype EscritorAvi::Paso() const {
    return (qsizetype(ancho_) * Bits() + 31) / 32 * 4;
}

int EscritorAvi::FilaDeImagen(int filaFichero) const {
    return descendente_ ? filaFichero : alto_ - 1 - filaFichero;
}

void EscritorAvi::CreaPaleta() {
    const QVector<Uso> colores = ColoresPorUso(fotogramas_);
    paleta_ = Paleta(colores);
    QHash<QRgb, uchar> mapa;
    for (const Uso& u : colores) {
        const qsizetype exacto = paleta_.indexOf(u.color);
        mapa.insert(u.color, exacto >= 0 ? uchar(exacto) : MasCercano(paleta_, u.color));
    }
    for (const QImage& f : fotogramas_) indices_.append(IndicesDe(f, mapa, descendente_));
}

QByteArray EscritorAvi::Carga(int i) const {
    return formato_ == FormatoAvi::Rle8 ? Rle8(i) : Filas(i);
}

// An uncompressed DIB: rows in file order, each padded to four bytes.
QByteArray EscritorAvi::Filas(int i) const {
    const qsizetype paso = Paso();
    QByteArray s(paso * alto_, '\0');
    for (int r = 0; r < alto_; ++r) {
        char* destino = s.data() + r * paso;
        if (EsIndexado()) {
            std::memcpy(destino, indices_[i].constData() + qsizetype(r) * ancho_, ancho_);
            continue;
        }
        const auto* fila =
            reinterpret_cast<const QRgb*>(fotogramas_[i].constScanLine(FilaDeImagen(r)));
        const int bytes = Bits() / 8;
        for (int x = 0; x < ancho_; ++x, destino += bytes) {
            destino[0] = char(qBlue(fila[x]));
            destino[1] = char(qGreen(fila[x]));
            destino[2] = char(qRed(fila[x]));
            if (bytes == 4) destino[3] = char(qAlpha(fila[x]));
        }
    }
    return s;
}

// The first frame is complete; each later one only rewrites what changed since the previous,
// moving over the rest with end-of-line and delta escapes.
QByteArray EscritorAvi::Rle8(int i) const {
    const auto* actual = reinterpret_cast<const uchar*>(indices_[i].constData());
    const auto* previo =
        i > 0 ? reinterpret_cast<const uchar*>(indices_[i - 1].constData()) : nullptr;
    QByteArray s;
    int cx = 0, cy = 0;
    for (int y = 0; y < alto_; ++y) {
        const qsizetype desde = qsizetype(y) * ancho_;
        const uchar* fila = actual + desde;
        for (const auto& [inicio, fin] : Cambios(fila, previo ? previo + desde : nullptr, ancho_)) {
            MueveA(s, cx, cy, inicio, y);
            CodificaTramo(s, fila + inicio, fin - inicio);
            cx = fin;
        }
    }
    PonPar(s, 0, 1);
    return s;
}

void EscritorAvi::EscribeCabeceras(QByteArray& s, int microsegundos, qsizetype mayor) const {
    const qsizetype hdrl = AbreLista(s, "LIST", "hdrl");
    EscribePrincipal(s, microsegundos, mayor);
    const qsizetype strl = AbreLista(s, "LIST", "strl");
    EscribeFlujo(s, microsegundos, mayor);
    const qsizetype strf = Abre(s, "strf");
    EscribeFormato(s);
    Cierra(s, strf);
    Cierra(s, strl);
    Cierra(s, hdrl);
}

// MainAVIHeader: frame time, data rate, flags, frames, streams, buffer size and frame size.
void EscritorAvi::EscribePrincipal(QByteArray& s, int microsegundos, qsizetype mayor) const {
    const qsizetype avih = Abre(s, "avih");
    const auto porSegundo =
        quint32(std::min<qint64>(mayor * 1'000'000 / microsegundos, 0xFFFFFFFF));
    for (quint32 v :
         {quint32(microsegundos), porSegundo, 0u, kAviConIndice, quint32(fotogramas_.size()), 0u,
          1u, quint32(mayor + 8), quint32(ancho_), quint32(alto_), 0u, 0u, 0u, 0u})
        Pon32(s, v);
    Cierra(s, avih);
}

// AVIStreamHeader of the video: the rate as the reduced fraction 1 000 000 / microseconds.
void EscritorAvi::EscribeFlujo(QByteArray& s, int microsegundos, qsizetype mayor) const {
    const qint64 divisor = std::gcd(qint64(microsegundos), qint64(1'000'000));
    const qsizetype strh = Abre(s, "strh");
    PonId(s, "vids");
    if (formato_ == FormatoAvi::Rle8)
        Pon32(s, 0);
    else
        PonId(s, "DIB ");
    for (quint32 v : {0u, 0u, 0u, quint32(microsegundos / divisor), quint32(1'000'000 / divisor),
                      0u, quint32(fotogramas_.size()), quint32(mayor), 0xFFFFFFFFu, 0u})
        Pon32(s, v);
    for (int v : {0, 0, ancho_, alto_}) Pon16(s, quint16(v));
    Cierra(s, strh);
}

// BITMAPINFOHEADER, then the palette as blue-green-red-reserved entries.
void EscritorAvi::EscribeFormato(QByteArray& s) const {
    Pon32(s, 40);
    Pon32(s, quint32(ancho_));
    Pon32(s, quint32(descendente_ ? -alto_ : alto_));
    Pon16(s, 1);
    Pon16(s, quint16(Bits()));
    Pon32(s, formato_ == FormatoAvi::Rle8 ? 1 : 0);
    for (quint32 v : {quint32(Paso() * alto_), 0u, 0u, quint32(paleta_.size()), 0u}) Pon32(s, v);
    for (QRgb c : paleta_) {
        for (int v : {qBlue(c), qGreen(c), qRed(c), 0}) s.append(char(v));
    }
}

// idx1: one entry per frame, offsets counted from the 'movi' tag.
void EscritorAvi::EscribeIndice(QByteArray& s, const QVector<QByteArray>& cargas) const {
    const qsizetype idx1 = Abre(s, "idx1");
    const char* id = formato_ == FormatoAvi::Rle8 ? "00dc" : "00db";
    quint32 desplazamiento = 4;
    for (int i = 0; i < cargas.size(); ++i) {
        const auto tam = quint32(cargas[i].size());
        PonId(s, id);
        Pon32(s, formato_ != FormatoAvi::Rle8 || i == 0 ? kClave : 0);
        Pon32(s, desplazamiento);
        Pon32(s, tam);
        desplazamiento += 8 + tam + (tam & 1);
    }
    Cierra(s, idx1);
}
