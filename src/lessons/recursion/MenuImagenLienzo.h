#pragma once
#include <QImage>
#include <QObject>

class Lienzo;

// The right-click menu of a plot: "Copiar imagen" puts what the plot shows on the clipboard,
// "Guardar imagen…" writes it to a PNG file the user picks.
class MenuImagenLienzo : public QObject {
    Q_OBJECT

public:
    explicit MenuImagenLienzo(Lienzo* lienzo);

    // What the plot shows, at its size.
    QImage Imagen() const;
    void CopiaImagen() const;
    // False when the user cancels or the file cannot be written.
    bool GuardaImagen(const QString& ruta) const;

private:
    void MuestraMenu();

    Lienzo* lienzo_;
};
