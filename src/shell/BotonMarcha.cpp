/*
 * Switches a button between its start look and its stop look, by icon for BotonMarcha and by
 * caption for ParadaDeTexto. Neither ends a computation by its own display change: BotonMarcha
 * leaves the stop flag to the click handler, and ParadaDeTexto passes the request to Trabajo.
 */
#include "shell/BotonMarcha.h"

#include <QAbstractButton>

#include "shell/TrabajoEnFondo.h"
#include "widgets/Imagenes.h"

// A function-local static, because a QPixmap may be built only once the GUI application exists.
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
    // enMarcha_ stays true, so a click during the wind-down cannot start a second run.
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

bool ParadaDeTexto::AtiendeClic(Trabajo& trabajo, QAbstractButton* pulsado) const {
    if (!trabajo.EnCurso()) return false;
    if (pulsado == boton_) trabajo.Detener();
    return true;
}

// Quita must come before the next Marca, or "Detener" would be saved as the button's own caption.
void ParadaDeTexto::Marca(QAbstractButton* boton) {
    boton_ = boton;
    texto_ = boton->text();
    consejo_ = boton->toolTip();
    boton->setText(QStringLiteral("Detener"));
    boton->setToolTip(QStringLiteral("Detener cálculo"));
}

void ParadaDeTexto::Quita() {
    // Null when nothing is marked, or when the button has been destroyed meanwhile.
    if (!boton_) return;
    boton_->setText(texto_);
    boton_->setToolTip(consejo_);
    boton_ = nullptr;
}
