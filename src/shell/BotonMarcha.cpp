#include "shell/BotonMarcha.h"

#include <QAbstractButton>

#include "widgets/Imagenes.h"

QPixmap& PicSiguiente() {
    static QPixmap imagen;
    return imagen;
}

QPixmap& PicStop() {
    static QPixmap imagen;
    return imagen;
}

void CargaImagenesCompartidas() {
    PicSiguiente() = ImagenPorNombre(QStringLiteral("SIGUIENTE"), QSize(24, 24));
    PicStop() = ImagenPorNombre(QStringLiteral("STOP"), QSize(24, 24));
}

BotonMarcha::BotonMarcha(QAbstractButton* boton, const QString& accion, const QString& parada)
    : boton_(boton), accion_(accion), parada_(parada) {
    if (PicSiguiente().isNull()) CargaImagenesCompartidas();
    MuestraInicio();
}

bool BotonMarcha::EnMarcha() const { return boton_->toolTip() == parada_; }

void BotonMarcha::MuestraInicio() {
    boton_->setIcon(PicSiguiente());
    boton_->setIconSize(PicSiguiente().deviceIndependentSize().toSize());
    boton_->setToolTip(accion_);
}

void BotonMarcha::MuestraParada() {
    boton_->setIcon(PicStop());
    boton_->setToolTip(parada_);
}
