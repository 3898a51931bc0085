#pragma once
#include <QList>
#include <QPointer>

#include "core/Dialogos.h"

class QDialog;

// The real message and input boxes, on top of the active window.
class DialogosQt : public InterfazDialogos {
public:
    Respuesta MsgBox(const QString& texto, Botones botones, Icono icono,
                     const QString& titulo) override;
    std::optional<QString> InputBox(const QString& pregunta, const QString& titulo,
                                    const QString& defecto) override;
    void CierraAbiertos() override;

private:
    QList<QPointer<QDialog>> abiertos_;
};
