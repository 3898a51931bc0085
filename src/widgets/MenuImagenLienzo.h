#pragma once
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

class Lienzo;

// The right-click menu of a plot: "Copiar imagen" puts what the plot shows (axes, scale and
// legend included) on the clipboard, "Guardar imagen…" writes it to a PNG or SVG file the user
// picks, and says so when the file cannot be written.
class MenuImagenLienzo : public QObject {
    Q_OBJECT

public:
    // antes runs before the picture is taken (to hide what only follows the pointer).
    explicit MenuImagenLienzo(Lienzo* lienzo, QString nombrePorOmision = QStringLiteral("grafico"),
                              std::function<void()> antes = {});

    // What the plot shows, at its size.
    QImage Imagen() const;
    void CopiaImagen() const;
    // Writes SVG when the path ends in ".svg" and PNG otherwise; false when the file cannot be
    // written.
    bool GuardaImagen(const QString& ruta) const;
    // GuardaImagen with the message on failure, as the menu does it.
    bool Guarda(const QString& ruta) const;

private:
    void MuestraMenu();
    void PideRuta();
    QSize Tamano() const;
    bool GuardaSvg(const QString& ruta) const;

    Lienzo* lienzo_;
    QString nombre_;
    std::function<void()> antes_;
};
