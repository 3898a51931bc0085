/*
 * Draws short animations with QPainter, frame by frame in memory, then stores each as an AVI and
 * reads it back. Anima calls a drawing function once per frame with a time t and a fresh canvas,
 * so a frame depends on t alone and nothing carries over between frames. The drawing functions cut
 * t into overlapping stages with Tramo and shape them with Suave or ConRebote. They expect a
 * painter without a pen, and those that set one put Qt::NoPen back, because later filled shapes
 * would otherwise gain an outline. EscribeClips runs the whole chain and stops at the first
 * failure.
 */
#include "Clips.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <QDir>
#include <QPainter>
#include <QPainterPath>

#include "widgets/EscritorAvi.h"
#include "widgets/LectorAvi.h"

namespace {
// One flat palette for every clip, on the colour of a desktop window.
const QColor kFondo(0xF0, 0xF0, 0xF0);
const QColor kSombra(0xDD, 0xDD, 0xDD);
const QColor kAzul(0x2F, 0x6D, 0xB5);
const QColor kAzulOscuro(0x23, 0x52, 0x8A);
const QColor kOro(0xE8, 0xB0, 0x30);
const QColor kVerde(0x3B, 0xA5, 0x5C);
const QColor kRojo(0xD9, 0x45, 0x3B);
const QColor kRojoOscuro(0x8E, 0x25, 0x1E);
const QColor kAmarillo(0xF7, 0xC9, 0x48);
const QColor kNaranja(0xF2, 0x9B, 0x30);
const QColor kTinta(0x4A, 0x3B, 0x2E);
const QColor kGris(0xB4, 0xBC, 0xC4);
const QColor kGrisOscuro(0x7C, 0x86, 0x90);
constexpr double kPi = std::numbers::pi;
// Frame durations in microseconds: 1,000,000 / 12 rounds to 83,333 and 1,000,000 / 15 to 66,667.
constexpr int k12PorSegundo = 83'333;
constexpr int k15PorSegundo = 66'667;

using Dibujo = std::function<void(QPainter&, double)>;

// Draws n frames; t runs over [0, 1) for a loop (its last frame leads back to the first) and
// over [0, 1] for a clip that plays once and rests on its last frame.
QVector<QImage> Anima(QSize tam, int n, bool bucle, const Dibujo& dibuja) {
    QVector<QImage> fotogramas;
    for (int i = 0; i < n; ++i) {
        QImage imagen(tam, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so the fill must come before any drawing.
        imagen.fill(kFondo);
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // With n = 18 the last frame gets t = 17/18 in a loop and exactly 1 in a clip that plays
        // once. The second form divides by n - 1, so such a clip needs at least two frames.
        dibuja(p, bucle ? double(i) / n : double(i) / (n - 1));
        // The painter is still active on imagen here, so QImage makes a deep copy instead of
        // sharing the pixels.
        fotogramas.append(imagen);
    }
    return fotogramas;
}

// How far t is through [a, b], from 0 to 1.
double Tramo(double t, double a, double b) {
    // Needs a < b. The clamp makes a stage hold exactly 0 before it starts and exactly 1 once it
    // is over, and callers compare against those values. Tramo(0.3, 0.2, 0.6) is 0.25.
    return std::clamp((t - a) / (b - a), 0.0, 1.0);
}
// Eases in and out: the slope is zero at both ends, so 0.25 gives about 0.16, 0.5 stays 0.5 and
// 0.75 gives about 0.84. Expects x in [0, 1], which Tramo guarantees.
double Suave(double x) {
    return x * x * (3 - 2 * x);
}
// Overshoots a little before settling: things that pop into place.
double ConRebote(double x) {
    // With this c the curve peaks at about 1.1 near x = 0.58 and returns to 1 at x = 1, so a
    // radius of 38 briefly reaches almost 42. Leave that margin around anything scaled by it.
    const double c = 1.70158, y = x - 1;
    return 1 + (c + 1) * y * y * y + c * y * y;
}

// The angle is in radians. Since y grows downwards, increasing angles turn clockwise on screen:
// kPi / 2 points straight down.
QPointF Polar(QPointF centro, double radio, double angulo) {
    return centro + QPointF(radio * std::cos(angulo), radio * std::sin(angulo));
}

QPen Pluma(const QColor& color, double ancho) {
    return QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The first part of a polyline, a fraction of its length: strokes that draw themselves.
QPainterPath Trazo(const QVector<QPointF>& puntos, double fraccion) {
    // Needs at least one point. For the check mark (41,61), (54,74), (80,46) the lengths are about
    // 18.4 and 38.2; at fraction 0.5 the 28.3 to spend cover the whole first segment and 9.9 of
    // the second, so the path ends about 26% along it.
    double total = 0;
    for (int i = 1; i < puntos.size(); ++i) total += QLineF(puntos[i - 1], puntos[i]).length();
    double resta = total * fraccion;
    QPainterPath trazo(puntos[0]);
    for (int i = 1; i < puntos.size() && resta > 0; ++i) {
        const QLineF tramo(puntos[i - 1], puntos[i]);
        trazo.lineTo(tramo.pointAt(std::min(1.0, resta / tramo.length())));
        resta -= tramo.length();
    }
    return trazo;
}

// A four-pointed sparkle.
void Destello(QPainter& p, QPointF c, double r, const QColor& color) {
    // Also drops zero and negative radii, so callers can pass a size that is still growing from
    // nothing.
    if (r <= 0.5) return;
    // Every curve uses the centre as its control point, which pulls the sides inwards and leaves
    // four thin points.
    QPainterPath estrella(c + QPointF(0, -r));
    estrella.quadTo(c, c + QPointF(r, 0));
    estrella.quadTo(c, c + QPointF(0, r));
    estrella.quadTo(c, c + QPointF(-r, 0));
    estrella.quadTo(c, c + QPointF(0, -r));
    p.fillPath(estrella, color);
}

// A disc that pops into place, behind the check mark or the cross.
void Disco(QPainter& p, QPointF c, double radio, double aparicion, const QColor& color) {
    const double r = radio * ConRebote(aparicion);
    if (r <= 0) return;
    p.setBrush(color);
    p.drawEllipse(c, r, r);
}

// ---- The shield -------------------------------------------------------------------------

QPainterPath FormaEscudo() {
    QPainterPath forma(QPointF(20, 14));
    forma.lineTo(100, 14);
    forma.lineTo(100, 62);
    forma.cubicTo(100, 96, 84, 116, 60, 128);
    forma.cubicTo(36, 116, 20, 96, 20, 62);
    forma.closeSubpath();
    return forma;
}

void DibujaSigma(QPainter& p) {
    QPainterPath sigma(QPointF(79, 56));
    for (QPointF v : {QPointF(79, 48), QPointF(43, 48), QPointF(62, 73), QPointF(43, 98),
                      QPointF(79, 98), QPointF(79, 90)})
        sigma.lineTo(v);
    p.strokePath(sigma, QPen(Qt::white, 7, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

// A band of light that sweeps across the shield once a loop.
void DibujaBrillo(QPainter& p, const QPainterPath& forma, double t) {
    // The band exists only strictly between the ends of its stage, so the loop's first and last
    // frames show none and the seam stays hidden.
    const double paso = Suave(Tramo(t, 0.05, 0.6));
    if (paso > 0 && paso < 1) {
        p.save();
        // The clip is set before the translation and rotation so that it stays on the upright
        // shield while the band is tilted.
        p.setClipPath(forma);
        p.translate(60, 70);
        p.rotate(30);
        // The centre runs from -95 to 95 in the tilted axes, far enough for the 32-pixel band to
        // start and finish wholly outside the shield.
        const double x = -95 + 190 * paso;
        QLinearGradient luz(x - 16, 0, x + 16, 0);
        luz.setColorAt(0, QColor(255, 255, 255, 0));
        luz.setColorAt(0.5, QColor(255, 255, 255, 120));
        luz.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRectF(x - 16, -120, 32, 240), luz);
        p.restore();
    }
}

void DibujaEscudo(QPainter& p, double t) {
    const QPainterPath forma = FormaEscudo();
    p.fillPath(forma.translated(3, 4), kSombra);
    p.fillPath(forma, kAzul);
    // The clip that trims the dark top band to the shield must be undone here, or it would also
    // cut off the outer half of the gold outline stroked below.
    p.save();
    p.setClipPath(forma);
    p.fillRect(QRectF(0, 0, 120, 36), kAzulOscuro);
    p.restore();
    p.setBrush(kOro);
    for (double x : {42.0, 60.0, 78.0}) p.drawEllipse(QPointF(x, 25), 3.5, 3.5);
    DibujaSigma(p);
    DibujaBrillo(p, forma, t);
    p.strokePath(forma, QPen(kOro, 6, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    // Half a sine wave grows the sparkle from 0 at t = 0.45 to 9 at t = 0.6 and back to 0 at t =
    // 0.75.
    Destello(p, QPointF(88, 46), 9 * std::sin(kPi * Tramo(t, 0.45, 0.75)), Qt::white);
}

// ---- The wheels -------------------------------------------------------------------------

struct Rueda {
    int dientes;
    double direccion;  // from the previous wheel's centre, in degrees (unused for the first)
    QColor color;
};

void DibujaRueda(QPainter& p, QPointF c, int dientes, double modulo, double angulo,
                 const QColor& color) {
    // Wheels touch at the primitivo radius. For 16 teeth and a modulo of 2.6 it is 20.8, with tips
    // at 23.4 and roots at 17.94; roots are cut 0.1 modulo deeper than tips rise, so meshing teeth
    // keep some clearance.
    const double primitivo = modulo * dientes / 2, cabeza = primitivo + modulo;
    const double pie = primitivo - 1.1 * modulo, paso = 2 * kPi / dientes;
    QPolygonF contorno;
    for (int k = 0; k < dientes; ++k) {
        const double a = angulo + k * paso;
        // Tooth k is centred on angle a, a fact DibujaRuedas relies on to mesh the wheels. The
        // outline follows the root, climbs to a flat tip 0.32 of a step wide and comes down; the
        // gap is closed by the first point of the next tooth.
        contorno << Polar(c, pie, a - 0.5 * paso) << Polar(c, pie, a - 0.3 * paso)
                 << Polar(c, cabeza, a - 0.16 * paso) << Polar(c, cabeza, a + 0.16 * paso)
                 << Polar(c, pie, a + 0.3 * paso);
    }
    p.setBrush(color);
    p.drawPolygon(contorno);
    p.setBrush(color.darker(115));
    p.drawEllipse(c, pie * 0.72, pie * 0.72);
    p.setBrush(kFondo);
    const int agujeros = dientes >= 14 ? 5 : 3;
    for (int k = 0; k < agujeros; ++k)
        p.drawEllipse(Polar(c, pie * 0.46, angulo + k * 2 * kPi / agujeros), pie * 0.15,
                      pie * 0.15);
    p.setBrush(color);
    p.drawEllipse(c, pie * 0.2, pie * 0.2);
}

// Each wheel meshes with the one before it: where a tooth of one points at the other, the
// other shows a gap, and each turns the other way, slower by the ratio of teeth. Over a loop
// the first wheel turns by `pasos` teeth, so every wheel ends where it started.
void DibujaRuedas(QPainter& p, QPointF centro, double modulo, const QVector<Rueda>& ruedas,
                  int pasos, double t) {
    QPointF c = centro;
    // With pasos = 2, t = 0.5 and 16 teeth this is 22.5 degrees, exactly one tooth.
    double angulo = pasos * t * 2 * kPi / ruedas[0].dientes;
    for (int j = 0; j < ruedas.size(); ++j) {
        const double paso = 2 * kPi / ruedas[j].dientes;
        if (j > 0) {
            const double direccion = ruedas[j].direccion * kPi / 180;
            const double pasoPrevio = 2 * kPi / ruedas[j - 1].dientes;
            // The sum of both primitivo radii plus a little slack: 16 and 10 teeth at 2.6 give
            // 33.8 + 0.6 = 34.4.
            const double distancia = modulo * (ruedas[j - 1].dientes + ruedas[j].dientes) / 2 + 0.6;
            c = Polar(c, distancia, direccion);
            // u is where the line between centres falls within the previous wheel's tooth step, 0
            // being the middle of a tooth. It must be computed before angulo is overwritten, as
            // angulo still belongs to the previous wheel. The floor brings negative values into
            // [0, 1) too.
            double u = (direccion - angulo) / pasoPrevio;
            u -= std::floor(u);
            // direccion + kPi looks back at the previous wheel. For u = 0 and 10 teeth facing
            // direction 0, the angle is 180 - 18 = 162 degrees, so teeth at 162 and 198 straddle
            // the incoming tooth. As the previous wheel advances u falls, and this angle falls
            // with it.
            angulo = direccion + kPi - paso * (0.5 - u);
        }
        DibujaRueda(p, c, ruedas[j].dientes, modulo, angulo, ruedas[j].color);
    }
}

// ---- Success ----------------------------------------------------------------------------

void DibujaAcierto(QPainter& p, double t) {
    const QPointF c(60, 60);
    const double rayos = Tramo(t, 0.55, 0.9);
    if (rayos > 0 && rayos < 1) {
        p.setPen(Pluma(kAmarillo, 4));
        for (int k = 0; k < 8; ++k) {
            // The rays move out from 42 to 54 while their length shrinks from 11 to 1, so they
            // seem to fly off and fade.
            const double a = (k * 45 + 22.5) * kPi / 180, desde = 42 + 12 * rayos;
            p.drawLine(Polar(c, desde, a), Polar(c, desde + 10 * (1 - rayos) + 1, a));
        }
        p.setPen(Qt::NoPen);
    }
    Disco(p, c, 38, Tramo(t, 0, 0.3), kVerde);
    const double trazo = Suave(Tramo(t, 0.25, 0.6));
    if (trazo > 0)
        p.strokePath(Trazo({QPointF(41, 61), QPointF(54, 74), QPointF(80, 46)}, trazo),
                     Pluma(Qt::white, 10));
    // The stars start 0.1 apart, and the last one settles exactly at t = 1, on the resting frame.
    // Delaying them further would leave it unfinished.
    const QPointF estrellas[] = {QPointF(19, 22), QPointF(101, 26), QPointF(98, 98)};
    for (int k = 0; k < 3; ++k)
        Destello(p, estrellas[k], 8 * ConRebote(Tramo(t, 0.6 + 0.1 * k, 0.8 + 0.1 * k)), kAmarillo);
}

QPainterPath FormaBombilla() {
    QPainterPath forma;
    forma.moveTo(50, 80);
    forma.cubicTo(50, 70, 34, 64, 34, 46);
    // Qt measures arc angles anticlockwise, so the negative sweep goes from the left side over the
    // top to the right, where the next curve picks up.
    forma.arcTo(QRectF(34, 20, 52, 52), 180, -180);
    forma.cubicTo(86, 64, 70, 70, 70, 80);
    forma.closeSubpath();
    return forma;
}

void DibujaRosca(QPainter& p) {
    p.setBrush(kGrisOscuro);
    p.drawRoundedRect(QRectF(48, 80, 24, 16), 3, 3);
    p.setPen(Pluma(kGris, 2.5));
    for (double y : {85.0, 90.5}) p.drawLine(QPointF(49, y), QPointF(71, y));
    p.setPen(Qt::NoPen);
    p.setBrush(kTinta);
    // Chord and arc angles are in sixteenths of a degree: this is the lower half of the ellipse,
    // peeping out below the base.
    p.drawChord(QRectF(53, 92, 14, 9), 180 * 16, 180 * 16);
}

// A light bulb that switches on: the glass warms from grey to yellow, a glow grows and rays
// come out and pulse.
void DibujaBombilla(QPainter& p, double t) {
    const double luz = Suave(Tramo(t, 0.15, 0.45));
    const QColor apagado(0xD5, 0xDB, 0xE1);
    // Blends each channel linearly: luz = 0 gives a and luz = 1 gives b. Glass and filament share
    // it, so they warm together.
    const auto mezcla = [luz](const QColor& a, const QColor& b) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * luz,
                                a.greenF() + (b.greenF() - a.greenF()) * luz,
                                a.blueF() + (b.blueF() - a.blueF()) * luz);
    };
    if (luz > 0) {
        QRadialGradient halo(QPointF(60, 46), 50);
        halo.setColorAt(0, QColor(0xFF, 0xE0, 0x70, int(150 * luz)));
        halo.setColorAt(1, QColor(0xFF, 0xE0, 0x70, 0));
        p.fillRect(QRectF(0, 0, 120, 120), halo);
    }
    const double rayos = Tramo(t, 0.4, 0.7);
    if (rayos > 0) {
        // Once the rays are out, one full sine wave makes them pulse: 9 long at t = 0.7, 10.5 at
        // 0.775, 7.5 at 0.925, and 9 again on the last frame.
        const double largo = 9 * ConRebote(rayos) + 1.5 * std::sin(2 * kPi * Tramo(t, 0.7, 1.0));
        p.setPen(Pluma(kNaranja, 4));
        for (int k = 0; k < 7; ++k) {
            // From 180 to 360 degrees the rays fan over the top of the bulb, leaving the side of
            // the base free.
            const double a = (180 + k * 30) * kPi / 180;
            p.drawLine(Polar(QPointF(60, 46), 34, a), Polar(QPointF(60, 46), 34 + largo, a));
        }
        p.setPen(Qt::NoPen);
    }
    p.fillPath(FormaBombilla(), mezcla(apagado, kAmarillo));
    p.setPen(Pluma(mezcla(kGrisOscuro, kNaranja.darker(120)), 2.5));
    p.drawPolyline(QPolygonF({QPointF(54, 80), QPointF(54, 60), QPointF(57, 54), QPointF(60, 60),
                              QPointF(63, 54), QPointF(66, 60), QPointF(66, 80)}));
    p.setPen(Pluma(QColor(255, 255, 255, 200), 4));
    p.drawArc(QRectF(42, 28, 36, 36), 110 * 16, 50 * 16);
    p.setPen(Qt::NoPen);
    // Comes last so that the base covers the lower ends of the filament.
    DibujaRosca(p);
}

// ---- Failure ----------------------------------------------------------------------------

void DibujaCruz(QPainter& p, double t) {
    const double q = Tramo(t, 0.65, 0.95);
    // Three sideways swings that die away, with no offset at either end of the stage. At q = 1/12
    // the shift is 7 * 11/12, about 6.4 pixels. It must precede the drawing for disc and cross to
    // shake as one.
    p.translate(7 * std::sin(2 * kPi * 3 * q) * (1 - q), 0);
    Disco(p, QPointF(60, 60), 38, Tramo(t, 0, 0.3), kRojo);
    const QPen pluma = Pluma(Qt::white, 10);
    const double primero = Suave(Tramo(t, 0.25, 0.45)), segundo = Suave(Tramo(t, 0.43, 0.63));
    if (primero > 0) p.strokePath(Trazo({QPointF(45, 45), QPointF(75, 75)}, primero), pluma);
    if (segundo > 0) p.strokePath(Trazo({QPointF(75, 45), QPointF(45, 75)}, segundo), pluma);
}

// Draws around the origin, so the caller places and tilts the face through the painter. As ceno
// goes from 0 to 1 the outer brow ends drop from -17 to -15, the inner ones rise to -21, and the
// middle of the mouth rises from 18 to 10, turning its corners down.
void DibujaCara(QPainter& p, double ceno) {
    p.setBrush(kAmarillo);
    p.drawEllipse(QPointF(0, 0), 36, 36);
    p.setBrush(kTinta);
    p.drawEllipse(QPointF(-13, -6), 4.5, 6);
    p.drawEllipse(QPointF(13, -6), 4.5, 6);
    p.setPen(Pluma(kTinta, 3.5));
    p.drawLine(QPointF(-21, -17 + 2 * ceno), QPointF(-8, -17 - 4 * ceno));
    p.drawLine(QPointF(21, -17 + 2 * ceno), QPointF(8, -17 - 4 * ceno));
    QPainterPath boca(QPointF(-14, 18));
    boca.quadTo(QPointF(0, 18 - 16 * ceno), QPointF(14, 18));
    p.strokePath(boca, Pluma(kTinta, 4));
    p.setPen(Qt::NoPen);
}

// A face that frowns and shakes its head: no.
void DibujaNegacion(QPainter& p, double t) {
    const double q = Tramo(t, 0.2, 0.85);
    // Two full swings within [-1, 1], faded in and out so that the head starts and stops upright
    // without a jerk.
    const double vaiven =
        std::sin(2 * kPi * 2 * q) * Suave(Tramo(q, 0, 0.15)) * (1 - Suave(Tramo(q, 0.75, 1)));
    p.setBrush(kSombra);
    p.drawEllipse(QPointF(60, 104), 28 - 3 * std::abs(vaiven), 5);
    if (std::abs(vaiven) > 0.45) {
        p.setPen(Pluma(kGrisOscuro, 2.5));
        // The speed lines go on the side the head is moving away from: leaning right puts them at
        // x = 10 to 16. They are drawn before the transform below so that they stay level.
        const double lado = vaiven > 0 ? 1 : -1;
        for (double y : {-12.0, 0.0, 12.0})
            p.drawLine(QPointF(60 - lado * 50, 58 + y), QPointF(60 - lado * 44, 58 + y));
        p.setPen(Qt::NoPen);
    }
    p.translate(60 + 12 * vaiven, 58);
    p.rotate(9 * vaiven);
    DibujaCara(p, Suave(Tramo(t, 0, 0.25)));
}

// The tile, its crack from top to bottom, and the two pieces either side of the crack.
const QRectF kLosa(30, 34, 60, 60);
// The first and last points lie on the tile's top and bottom edges, y = 34 and 94. The drawn crack
// and both halves use this same list, so the break follows the crack.
const QVector<QPointF> kGrieta = {QPointF(62, 34), QPointF(56, 49), QPointF(65, 60),
                                  QPointF(54, 72), QPointF(62, 83), QPointF(58, 94)};

QPainterPath MitadDeLosa(bool izquierda) {
    QPolygonF lado;
    // The region reaches far beyond the tile on its own side, so the intersection trims it only
    // along the crack and keeps the rounded outer corners.
    const double afuera = izquierda ? -1000 : 1000;
    lado << QPointF(afuera, -1000) << QPointF(kGrieta.first().x(), -1000);
    for (QPointF v : kGrieta) lado << v;
    lado << QPointF(kGrieta.last().x(), 1000) << QPointF(afuera, 1000);
    QPainterPath losa, mitad;
    losa.addRoundedRect(kLosa, 8, 8);
    mitad.addPolygon(lado);
    return losa.intersected(mitad);
}

void DibujaMitad(QPainter& p, bool izquierda, double apertura) {
    // Each half tips outwards about its outer bottom corner while sliding up to 8 pixels away. The
    // painter applies the last transform first: the corner goes to the origin, then the turn, then
    // the move to its final place.
    const QPointF pivote = izquierda ? kLosa.bottomLeft() : kLosa.bottomRight();
    p.save();
    p.translate(pivote + QPointF((izquierda ? -8 : 8) * apertura, 0));
    p.rotate((izquierda ? -22 : 22) * apertura);
    p.translate(-pivote);
    p.fillPath(MitadDeLosa(izquierda), kRojo);
    p.restore();
}

// Chips that fly off the crack when the tile breaks and land on the floor.
void DibujaAstillas(QPainter& p, double q) {
    if (q <= 0) return;
    p.setBrush(kRojoOscuro);
    const double salida[][2] = {{-22, -30}, {24, -26}, {-8, -38}};
    for (int k = 0; k < 3; ++k) {
        const QPointF origen = kGrieta[2 * k + 1];
        // A throw upwards plus a fall growing with q squared, stopped at the floor. The first chip
        // starts at y = 49, is at 47.5 for q = 0.1 and 71.5 for q = 0.5, and would be at 169 for q
        // = 1 but rests at 96.
        const double y = std::min(origen.y() + salida[k][1] * q + 150 * q * q, 96.0 - k);
        const QPointF c(origen.x() + salida[k][0] * q, y);
        p.drawPolygon(QPolygonF({c + QPointF(-3, 2), c + QPointF(3, 2.5), c + QPointF(0.5, -3)}));
    }
}

// A tile falls, lands with a squash, cracks, and comes apart in two.
void DibujaRotura(QPainter& p, double t) {
    const double caida = Tramo(t, 0, 0.24), apertura = Suave(Tramo(t, 0.5, 0.72));
    p.setBrush(kSombra);
    p.drawEllipse(QPointF(60, 98), 12 + 22 * caida + 8 * apertura, 2 + 3 * caida);
    p.save();
    const double aplastado = 1 - 0.1 * std::sin(kPi * Tramo(t, 0.24, 0.33));
    // Starts 80 pixels up and accelerates, as the drop goes with caida squared. Scaling between
    // the two translations keeps the bottom edge fixed, so the squash, at most 10% lower and 5%
    // wider, presses the tile against the floor.
    p.translate(0, kLosa.bottom() - 80 * (1 - caida * caida));
    p.scale(1 + (1 - aplastado) / 2, aplastado);
    p.translate(0, -kLosa.bottom());
    // The exact comparison works because Tramo clamps to 0 until t passes 0.5, just when the crack
    // has reached the bottom.
    if (apertura == 0) {
        p.setBrush(kRojo);
        p.drawRoundedRect(kLosa, 8, 8);
        const double grieta = Tramo(t, 0.33, 0.5);
        if (grieta > 0) p.strokePath(Trazo(kGrieta, grieta), Pluma(kRojoOscuro, 3));
    } else {
        DibujaMitad(p, true, apertura);
        DibujaMitad(p, false, apertura);
    }
    p.restore();
    // Drawn after the restore, since the chips use canvas coordinates and must not follow the
    // tile's transform.
    DibujaAstillas(p, Tramo(t, 0.5, 0.8));
}

QVector<ClipDibujado> Ruedas() {
    const QVector<Rueda> dos = {{16, 0, kNaranja}, {10, 0, kAzul}};
    const QVector<Rueda> tres = {
        {18, 0, QColor(0x4A, 0x78, 0xA8)}, {12, -30, QColor(0x2B, 0xA3, 0x9A)}, {9, 45, kRojo}};
    return {
        {QStringLiteral("RUEDAS.AVI"), k15PorSegundo,
         Anima(QSize(96, 64), 16, true,
               [&](QPainter& p, double t) {
                   // Two teeth over 16 frames is an eighth of a tooth per frame. Near half a tooth
                   // per frame the wheels would seem to stand still or turn backwards. Capturing
                   // by reference is fine because Anima finishes drawing before it returns.
                   DibujaRuedas(p, {34, 32}, 2.6, dos, 2, t);
               })},
        {QStringLiteral("RUEDAS2.AVI"), k15PorSegundo,
         Anima(QSize(120, 80), 18, true,
               [&](QPainter& p, double t) {
                   DibujaRuedas(p, {40, 45}, 2.4, tres, 2, t);
               })},
    };
}
}  // namespace

QVector<ClipDibujado> DibujaClips() {
    // At 12 frames a second the 24-frame shield loop lasts two seconds and an 18-frame clip one
    // and a half. Every call draws all the clips again and holds their frames in memory.
    QVector<ClipDibujado> clips = {
        {QStringLiteral("escudo.avi"), k12PorSegundo,
         Anima(QSize(120, 140), 24, true, DibujaEscudo)},
        {QStringLiteral("EUREKA01.AVI"), k12PorSegundo,
         Anima(QSize(120, 120), 18, false, DibujaAcierto)},
        {QStringLiteral("EUREKA02.AVI"), k12PorSegundo,
         Anima(QSize(120, 120), 18, false, DibujaBombilla)},
        {QStringLiteral("ERROR01.AVI"), k12PorSegundo,
         Anima(QSize(120, 120), 18, false, DibujaCruz)},
        {QStringLiteral("ERROR02.AVI"), k12PorSegundo,
         Anima(QSize(120, 120), 20, false, DibujaNegacion)},
        {QStringLiteral("ERROR03.AVI"), k12PorSegundo,
         Anima(QSize(120, 120), 20, false, DibujaRotura)},
    };
    clips.append(Ruedas());
    return clips;
}

bool EscribeClips(const QString& carpeta, QString* error) {
    // Returns false so that each failure can be reported and returned in one statement; error may
    // be null.
    const auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    if (!QDir().mkpath(carpeta)) return falla(QStringLiteral("cannot create ") + carpeta);
    for (const ClipDibujado& clip : DibujaClips()) {
        const QString ruta = QDir(carpeta).filePath(clip.nombre);
        if (!EscritorAvi::Escribe(ruta, clip.fotogramas, clip.microsegundos, FormatoAvi::Rle8))
            return falla(QStringLiteral("cannot write ") + ruta);
        const std::optional<ClipAvi> leido = LectorAvi::Lee(ruta);
        // Compares only the number of frames, not their pixels. A failure leaves the files written
        // so far in the folder.
        if (!leido || leido->fotogramas.size() != clip.fotogramas.size())
            return falla(QStringLiteral("does not read back: ") + ruta);
    }
    return true;
}
