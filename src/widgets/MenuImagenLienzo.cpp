/*
 * Offers a plot's picture through a context menu, as a clipboard image or as a file. The right
 * button's release opens the menu; its actions lead either straight to the clipboard or through a
 * file dialog to the writer that the path's ending selects. Both routes draw the plot anew at the
 * size given by Tamano, raster through Lienzo::Imagen and vector through Lienzo::Dibuja.
 */
#include "widgets/MenuImagenLienzo.h"

#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QSvgGenerator>

#include "core/Dialogos.h"
#include "widgets/Lienzo.h"

namespace {

// PideRuta compares the filter the dialog hands back with these whole strings, so the dialog must
// be given the same constants.
const QString kFiltroPng = QStringLiteral("Imagen PNG (*.png)");
const QString kFiltroSvg = QStringLiteral("Imagen SVG (*.svg)");

bool EsSvg(const QString& ruta) {
    return ruta.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

}  // namespace

// The plot is also the QObject parent, so this object is deleted along with the plot that lienzo_
// points to.
MenuImagenLienzo::MenuImagenLienzo(Lienzo* lienzo, QString nombrePorOmision,
                                   std::function<void()> antes)
    : QObject(lienzo),
      lienzo_(lienzo),
      nombre_(std::move(nombrePorOmision)),
      antes_(std::move(antes)) {
    connect(lienzo, &Lienzo::MouseUp, this, [this](QPointF, Qt::MouseButton boton) {
        if (boton == Qt::RightButton) MuestraMenu();
    });
}

QSize MenuImagenLienzo::Tamano() const {
    // A plot on a page not yet shown has no size of its own: it is drawn at a usual one.
    return lienzo_->isVisible() ? lienzo_->size() : QSize(1200, 700);
}

QImage MenuImagenLienzo::Imagen() const {
    return lienzo_->Imagen(Tamano());
}

void MenuImagenLienzo::CopiaImagen() const {
    QGuiApplication::clipboard()->setImage(Imagen());
}

bool MenuImagenLienzo::GuardaImagen(const QString& ruta) const {
    if (ruta.isEmpty()) return false;
    if (EsSvg(ruta)) return GuardaSvg(ruta);
    // The format is named outright, so a path with some other ending still receives PNG data.
    return Imagen().save(ruta, "PNG");
}

bool MenuImagenLienzo::GuardaSvg(const QString& ruta) const {
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const QSize tamano = Tamano();
    QSvgGenerator svg;
    svg.setOutputDevice(&fichero);
    svg.setSize(tamano);
    svg.setViewBox(QRect(QPoint(0, 0), tamano));
    // Fonts in points come out as large as on the screen.
    svg.setResolution(lienzo_->logicalDpiX());
    svg.setTitle(nombre_);
    QPainter pintor;
    if (!pintor.begin(&svg)) return false;
    lienzo_->Dibuja(pintor, QRect(QPoint(0, 0), tamano));
    // The generator writes its document when painting ends, so the file's error state is read only
    // after this.
    pintor.end();
    return fichero.error() == QFileDevice::NoError;
}

bool MenuImagenLienzo::Guarda(const QString& ruta) const {
    if (GuardaImagen(ruta)) return true;
    MsgBox(QStringLiteral("No se ha podido guardar la imagen en ") + ruta, Icono::Exclamacion,
           QStringLiteral("Guardar imagen"));
    return false;
}

void MenuImagenLienzo::MuestraMenu() {
    // Runs before the menu appears, so both actions find its effect already in place. The test is
    // needed because calling an empty std::function throws.
    if (antes_) antes_();
    QMenu menu(lienzo_);
    connect(menu.addAction(QStringLiteral("Copiar imagen")), &QAction::triggered, this,
            &MenuImagenLienzo::CopiaImagen);
    // The file dialog opens once the menu has closed, not inside its loop.
    connect(menu.addAction(QStringLiteral("Guardar imagen…")), &QAction::triggered, this,
            &MenuImagenLienzo::PideRuta, Qt::QueuedConnection);
    menu.exec(QCursor::pos());
}

void MenuImagenLienzo::PideRuta() {
    // Goes in as the preselected filter and comes back as the one the user chose.
    QString filtro = kFiltroPng;
    QString ruta = QFileDialog::getSaveFileName(
        lienzo_, QStringLiteral("Guardar imagen"), nombre_ + QStringLiteral(".png"),
        kFiltroPng + QStringLiteral(";;") + kFiltroSvg, &filtro);
    if (ruta.isEmpty()) return;
    // A known ending typed by the user wins over the filter. Otherwise the filter's ending is
    // appended: "plot" with the SVG filter becomes "plot.svg", and "plot.jpg" with the PNG one
    // "plot.jpg.png".
    if (!ruta.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) && !EsSvg(ruta))
        ruta += filtro == kFiltroSvg ? QStringLiteral(".svg") : QStringLiteral(".png");
    Guarda(ruta);
}
