#pragma once
#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>

// Message and input boxes go through one interface: the shell installs the real dialogs at
// start-up; tests install a GrabadorDialogos, so no test ever waits on a modal dialog.
enum class Icono { Ninguno, Informacion, Exclamacion, Critico, Pregunta };
enum class Botones { Aceptar, AceptarCancelar, SiNo, SiNoCancelar };
enum class Respuesta { Aceptar, Cancelar, Si, No };

class InterfazDialogos {
public:
    virtual ~InterfazDialogos() = default;
    virtual Respuesta MsgBox(const QString& texto, Botones botones, Icono icono,
                             const QString& titulo) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& pregunta, const QString& titulo,
                                            const QString& defecto) = 0;
    // Closes the boxes open now, as if cancelled (their window is going away).
    virtual void CierraAbiertos() {}
};

// Installs the dialogs (not owned; nullptr puts back the silent default, which answers
// Aceptar / cancel and writes the text to standard error).
void FijaDialogos(InterfazDialogos* dialogos);

Respuesta MsgBox(const QString& texto, Icono icono, const QString& titulo,
                 Botones botones = Botones::Aceptar);
// The classic InputBox: the typed text, or the empty text when cancelled.
QString InputBox(const QString& pregunta, const QString& titulo, const QString& defecto = {});
// Closes every open box (a window closes, or the program quits, under its box): the installed
// interface's, and every dialog running inside a DialogoEnCurso.
void CierraDialogos();

// Marks a modal dialog (any QObject with a reject() slot) whose event loop runs now.
class DialogoEnCurso {
public:
    explicit DialogoEnCurso(QObject* dialogo);
    ~DialogoEnCurso();
    DialogoEnCurso(const DialogoEnCurso&) = delete;
    DialogoEnCurso& operator=(const DialogoEnCurso&) = delete;

private:
    QObject* dialogo_;
};

// Records every box and answers from queues (default: Aceptar / cancel). Installs itself
// while alive.
class GrabadorDialogos : public InterfazDialogos {
public:
    struct Mensaje {
        QString texto;
        QString titulo;
        Icono icono;
        Botones botones;
    };
    struct Pregunta {
        QString pregunta;
        QString titulo;
        QString defecto;
    };
    GrabadorDialogos();
    ~GrabadorDialogos() override;

    Respuesta MsgBox(const QString& texto, Botones botones, Icono icono,
                     const QString& titulo) override;
    std::optional<QString> InputBox(const QString& pregunta, const QString& titulo,
                                    const QString& defecto) override;

    std::vector<Mensaje> mensajes;
    std::vector<Pregunta> preguntas;
    std::vector<Respuesta> respuestas;                  // consumed from the front
    std::vector<std::optional<QString>> respuestasTexto;  // consumed from the front

private:
    InterfazDialogos* anterior_;
};
