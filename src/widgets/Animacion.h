#pragma once
#include <QImage>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include "widgets/LectorAvi.h"

// The classic animation control: plays a silent AVI clip (see LectorAvi) centred in the widget,
// with no border and nothing painted around the frame, so the parent's background shows. It
// never starts by itself. A file that is missing or unreadable leaves the widget blank, and
// Play and Stop then do nothing; there is no message. Decoded clips are kept by path, so
// opening the same file again costs nothing.
class Animacion : public QWidget {
    Q_OBJECT

public:
    explicit Animacion(QWidget* parent = nullptr);

    // The path is relative to the current folder or absolute, with "\" or "/", in any letter
    // case. Stops any playing and shows the first frame; false when there is no clip to show.
    bool Open(const QString& fichero);
    // From the first frame; with bucle, over and over until Stop, else once, resting on the
    // last frame and then emitting Terminada.
    void Play(bool bucle = true);
    // Stops at once and goes back to the first frame, as the classic control does.
    void Stop();
    // Unloads the clip: the widget goes blank. Fichero() keeps the last name given to Open.
    void Close();

    bool EnReproduccion() const { return temporizador_.isActive(); }
    // Exactly as given to the last Open, resolved or not.
    QString Fichero() const { return fichero_; }
    int Fotogramas() const { return int(fotogramas_.size()); }
    int FotogramaActual() const { return actual_; }

    // Like the classic transparent style: the colour of the first frame's top-left pixel
    // becomes see-through, so a clip drawn on one background sits on any other.
    void setTransparente(bool transparente);
    bool Transparente() const { return transparente_; }

    QSize sizeHint() const override;

signals:
    void Terminada();

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void Avanza();
    void PreparaFotogramas();
    void Muestra(int fotograma);

    QString fichero_;
    ClipAvi clip_;
    QVector<QImage> fotogramas_;  // as painted: converted once when the clip is opened
    int actual_ = 0;
    bool bucle_ = true;
    bool transparente_ = false;
    QTimer temporizador_;
};
