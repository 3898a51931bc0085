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
    PonInicio();
}

bool BotonMarcha::Detiene() {
    if (!enMarcha_ || deteniendo_) return false;
    deteniendo_ = true;
    boton_->setProperty(kEnMarcha, false);
    PonInicio();
    return true;
}

void BotonMarcha::MuestraInicio() {
    enMarcha_ = false;
    deteniendo_ = false;
    boton_->setProperty(kEnMarcha, false);
    PonInicio();
}

void BotonMarcha::PonInicio() {
    boton_->setIcon(PicSiguiente());
    boton_->setIconSize(PicSiguiente().deviceIndependentSize().toSize());
    boton_->setToolTip(accion_);
}

void BotonMarcha::MuestraParada() {
    enMarcha_ = true;
    deteniendo_ = false;
    boton_->setProperty(kEnMarcha, true);
    boton_->setIcon(PicStop());
    boton_->setToolTip(parada_);
}
