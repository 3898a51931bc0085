#pragma once
#include "core/Dialogos.h"

// The real message and input boxes, on top of the active window.
class DialogosQt : public InterfazDialogos {
public:
    Respuesta MsgBox(const QString& texto, Botones botones, Icono icono,
                     const QString& titulo) override;
    std::optional<QString> InputBox(const QString& pregunta, const QString& titulo,
                                    const QString& defecto) override;
};
