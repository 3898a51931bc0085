/*
 * Shows the program's message and input boxes with Qt and translates between its own enumerations
 * and Qt's. MsgBox and InputBox both run through EjecutaDialogo, which registers the dialog for as
 * long as its event loop lasts.
 */
#include "shell/DialogosQt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "core/Anidamiento.h"

#include "shell/ModGlobal.h"

namespace {

QMessageBox::Icon IconoQt(Icono icono) {
    switch (icono) {
        case Icono::Informacion:
            return QMessageBox::Information;
        case Icono::Exclamacion:
            return QMessageBox::Warning;
        case Icono::Critico:
            return QMessageBox::Critical;
        case Icono::Pregunta:
            return QMessageBox::Question;
        case Icono::Ninguno:
            break;
    }
    // Icono::Ninguno ends here; with no default label, a compiler can warn about an enumerator
    // left out.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons BotonesQt(Botones botones) {
    switch (botones) {
        case Botones::AceptarCancelar:
            return QMessageBox::Ok | QMessageBox::Cancel;
        case Botones::SiNo:
            return QMessageBox::Yes | QMessageBox::No;
        case Botones::SiNoCancelar:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Botones::Aceptar:
            break;
    }
    return QMessageBox::Ok;
}

}  // namespace

Respuesta DialogosQt::MsgBox(const QString& texto, Botones botones, Icono icono,
                             const QString& titulo) {
    // The default title of a box without one is the program's name.
    QMessageBox caja(IconoQt(icono), titulo.isEmpty() ? QStringLiteral("Quelda") : Texto(titulo),
                     Texto(texto), BotonesQt(botones), QApplication::activeWindow());
    switch (EjecutaDialogo(caja)) {
        case QMessageBox::Cancel:
            return Respuesta::Cancelar;
        case QMessageBox::Yes:
            return Respuesta::Si;
        case QMessageBox::No:
            return Respuesta::No;
        default:
            // Ok arrives here as Aceptar. On a box with Yes and No, a result that is none of its
            // buttons counts as Cancelar.
            return botones == Botones::AceptarCancelar || botones == Botones::Aceptar
                       ? Respuesta::Aceptar
                       : Respuesta::Cancelar;
    }
}

std::optional<QString> DialogosQt::InputBox(const QString& pregunta, const QString& titulo,
                                            const QString& defecto) {
    QInputDialog caja(QApplication::activeWindow());
    caja.setWindowTitle(Texto(titulo));
    caja.setLabelText(Texto(pregunta));
    caja.setTextValue(defecto);
    const bool aceptado = EjecutaDialogo(caja) == QDialog::Accepted;
    // A cancelled box gives nullopt, while accepting an empty field gives an empty string, so
    // callers can tell the two apart.
    if (!aceptado) return std::nullopt;
    return caja.textValue();
}

int EjecutaDialogo(QDialog& dialogo) {
    // Both objects must outlive exec(): while they exist, the main window's closeEvent finds a
    // loop in progress, puts off its own closing and asks the boxes to close.
    BucleAnidado anidado;
    DialogoEnCurso enCurso(&dialogo);
    return dialogo.exec();
}
