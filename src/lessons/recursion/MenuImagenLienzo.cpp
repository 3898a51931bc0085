/*
 * Offers a plot's image through a right-click menu, to copy it or to save it as a PNG. Each choice
 * draws the plot again through Imagen, so no picture is kept between clicks. The object is a child
 * of the plot it serves: Qt deletes it along with the plot, so the stored pointer does not outlive
 * its target.
 */
#include "lessons/recursion/MenuImagenLienzo.h"

#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>

#include "widgets/Lienzo.h"

MenuImagenLienzo::MenuImagenLienzo(Lienzo* lienzo) : QObject(lienzo), lienzo_(lienzo) {
    connect(lienzo, &Lienzo::MouseUp, this, [this](QPointF, Qt::MouseButton boton) {
        if (boton == Qt::RightButton) MuestraMenu();
    });
}

QImage MenuImagenLienzo::Imagen() const {
    // A plot on a page not yet shown has no size of its own: it is drawn at a usual one.
    const QSize tamano = lienzo_->isVisible() ? lienzo_->size() : QSize(1200, 700);
    return lienzo_->Imagen(tamano);
}

void MenuImagenLienzo::CopiaImagen() const {
    QGuiApplication::clipboard()->setImage(Imagen());
}

bool MenuImagenLienzo::GuardaImagen(const QString& ruta) const {
    if (ruta.isEmpty()) return false;
    return Imagen().save(ruta, "PNG");
}

void MenuImagenLienzo::MuestraMenu() {
    QMenu menu(lienzo_);
    QAction* copiar = menu.addAction(QStringLiteral("Copiar imagen"));
    QAction* guardar = menu.addAction(QStringLiteral("Guardar imagen…"));
    // exec blocks until the menu closes and returns null when it is dismissed, which matches
    // neither action.
    QAction* elegida = menu.exec(QCursor::pos());
    if (elegida == copiar) {
        CopiaImagen();
    } else if (elegida == guardar) {
        QString ruta =
            QFileDialog::getSaveFileName(lienzo_, QStringLiteral("Guardar imagen"), QString(),
                                         QStringLiteral("Imagen PNG (*.png)"));
        // A cancelled dialog gives an empty path, which must stay empty for GuardaImagen to refuse
        // it. "plot" becomes "plot.png", while "plot.PNG" is kept as typed.
        if (!ruta.isEmpty() && !ruta.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
            ruta += QStringLiteral(".png");
        GuardaImagen(ruta);
    }
}
