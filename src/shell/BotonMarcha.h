#pragma once
#include <QPixmap>
#include <QString>

class QAbstractButton;

// The two shared pictures of the start/stop buttons, loaded once at start-up.
QPixmap& PicSiguiente();
QPixmap& PicStop();
void CargaImagenesCompartidas();

// A button that starts a long computation and stops it on a second click: it shows
// PicSiguiente with its action tooltip, or PicStop with its stop tooltip while running. The
// click handler goes:
//   Parar = false;
//   if (boton.EnMarcha()) { Parar = true; boton.MuestraInicio(); return; }
//   ...validate...; boton.MuestraParada(); ...compute...; boton.MuestraInicio();
class BotonMarcha {
public:
    BotonMarcha(QAbstractButton* boton, const QString& accion,
                const QString& parada = QStringLiteral("Detener cálculo"));
    bool EnMarcha() const;
    void MuestraInicio();
    void MuestraParada();
    QAbstractButton* Boton() const { return boton_; }

private:
    QAbstractButton* boton_;
    QString accion_;
    QString parada_;
};
