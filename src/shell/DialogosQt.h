#pragma once
#include "core/Dialogos.h"

class QDialog;

// Runs a modal dialog as every box of the program runs: its event loop counts as a nested loop
// (no window is deleted under it), and CierraDialogos closes it when the window it serves
// goes. The dialog's exec() result.
int EjecutaDialogo(QDialog& dialogo);

// The real message and input boxes, on top of the active window.
class DialogosQt : public InterfazDialogos {
public:
    Respuesta MsgBox(const QString& texto, Botones botones, Icono icono,
                     const QString& titulo) override;
    std::optional<QString> InputBox(const QString& pregunta, const QString& titulo,
                                    const QString& defecto) override;
};
