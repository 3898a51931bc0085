/*
 * Plays a decoded AVI clip in a widget, one frame per timer tick. Open takes the clip from a cache
 * shared by all the widgets or decodes it, and PreparaFotogramas turns it into the list that is
 * painted. Play needs that list filled; its ticks then advance the current index until the last
 * frame, where playback loops or ends with Terminada.
 */
#include "widgets/Animacion.h"

#include <algorithm>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QPainter>

#include "platform/Rutas.h"

namespace {
constexpr int kClipsEnCache = 16;

struct ClipEnCache {
    QDateTime modificado;
    qint64 tam = 0;
    ClipAvi clip;
};

// Lesson windows open the same few clips again and again; a file that changed on disk since
// it was decoded is read afresh.
std::optional<ClipAvi> CargaClip(const QString& ruta) {
    static QHash<QString, ClipEnCache> cache;
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || !info.isFile()) return std::nullopt;
    const QString clave = info.absoluteFilePath();
    const auto it = cache.constFind(clave);
    if (it != cache.cend() && it->modificado == info.lastModified() && it->tam == info.size())
        return it->clip;
    std::optional<ClipAvi> clip = LectorAvi::Lee(ruta);
    cache.remove(clave);
    if (!clip) return std::nullopt;
    // A full cache is emptied whole: with 16 clips held, a new one becomes the only entry.
    if (cache.size() >= kClipsEnCache) cache.clear();
    cache.insert(clave, {info.lastModified(), info.size(), *clip});
    return clip;
}

// Clears the pixels that equal the background exactly, with alpha ignored on both sides; a colour
// one step away stays opaque.
QImage ConFondoTransparente(const QImage& imagen, QRgb fondo) {
    QImage resultado = imagen.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < resultado.height(); ++y) {
        auto* fila = reinterpret_cast<QRgb*>(resultado.scanLine(y));
        for (int x = 0; x < resultado.width(); ++x)
            if ((fila[x] | 0xFF000000) == (fondo | 0xFF000000)) fila[x] = 0;
    }
    return resultado.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
}  // namespace

Animacion::Animacion(QWidget* parent) : QWidget(parent) {
    temporizador_.setTimerType(Qt::PreciseTimer);
    connect(&temporizador_, &QTimer::timeout, this, &Animacion::Avanza);
}

bool Animacion::Open(const QString& fichero) {
    fichero_ = fichero;
    temporizador_.stop();
    const std::optional<ClipAvi> clip = CargaClip(ResuelveRuta(fichero));
    // A failed load leaves an empty clip, so the previous one is no longer shown.
    clip_ = clip.value_or(ClipAvi{});
    PreparaFotogramas();
    return clip.has_value();
}

void Animacion::Close() {
    temporizador_.stop();
    clip_ = ClipAvi{};
    PreparaFotogramas();
}

void Animacion::Play(bool bucle) {
    if (fotogramas_.isEmpty()) return;
    bucle_ = bucle;
    Muestra(0);
    // Rounds to the nearest millisecond, so 66667 gives 67; the minimum of 1 avoids a zero
    // interval, which would fire continuously.
    temporizador_.start(std::max(1, (clip_.microsegundos + 500) / 1000));
}

void Animacion::Stop() {
    temporizador_.stop();
    if (!fotogramas_.isEmpty()) Muestra(0);
}

void Animacion::setTransparente(bool transparente) {
    if (transparente == transparente_) return;
    transparente_ = transparente;
    PreparaFotogramas();
}

QSize Animacion::sizeHint() const {
    return fotogramas_.isEmpty() ? QSize(0, 0) : fotogramas_.first().size();
}

void Animacion::paintEvent(QPaintEvent*) {
    if (fotogramas_.isEmpty()) return;
    const QImage& fotograma = fotogramas_[actual_];
    QPainter p(this);
    // A place smaller than the clip shows it whole, scaled down with its proportions; never
    // scaled up, so a clip in a roomy place keeps its crisp pixels.
    QSize tam = fotograma.size();
    if (tam.width() > width() || tam.height() > height()) {
        tam.scale(size(), Qt::KeepAspectRatio);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // Centres the frame: a 320 × 240 clip in a 160 × 200 widget is drawn at 160 × 120, 40 pixels
    // down.
    const QRect destino(QPoint((width() - tam.width()) / 2, (height() - tam.height()) / 2), tam);
    p.drawImage(destino, fotograma);
}

void Animacion::Avanza() {
    if (actual_ + 1 < fotogramas_.size()) return Muestra(actual_ + 1);
    if (bucle_) return Muestra(0);
    // The last frame has had its full interval by now and stays on view; Stop, in contrast,
    // rewinds and emits nothing.
    temporizador_.stop();
    emit Terminada();
}

// Frames are converted to what painting wants once, here, never while playing.
void Animacion::PreparaFotogramas() {
    fotogramas_.clear();
    // The top left pixel of the first frame gives the background for the whole clip; it is read
    // inside the loop, so an empty clip never reaches it.
    for (const QImage& f : clip_.fotogramas)
        fotogramas_.append(transparente_ ? ConFondoTransparente(f, clip_.fotogramas[0].pixel(0, 0))
                                         : f.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    actual_ = 0;
    // The size hint comes from the first frame, so the layout must ask again.
    updateGeometry();
    update();
}

void Animacion::Muestra(int fotograma) {
    if (fotograma == actual_) return;
    actual_ = fotograma;
    update();
}
