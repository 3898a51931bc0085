#pragma once
#include <optional>
#include <vector>

#include <QString>

class QWidget;

// Chooses the file a window opens or writes. Windows ask through this interface, which by
// default shows the toolkit's file dialog; tests install a GrabadorFicheros, so no test ever
// waits on a modal dialog.
class ElectorFicheros {
public:
    virtual ~ElectorFicheros() = default;
    // nullopt when the user cancels. inicial: the folder or file offered first; filtro as
    // the toolkit writes it ("Hojas (*.txt)"); sufijo: added to a name typed without one.
    virtual std::optional<QString> Abrir(QWidget* padre, const QString& titulo,
                                         const QString& inicial, const QString& filtro) = 0;
    virtual std::optional<QString> Guardar(QWidget* padre, const QString& titulo,
                                           const QString& inicial, const QString& filtro,
                                           const QString& sufijo) = 0;
};

// The installed chooser (not owned; nullptr puts back the file dialog).
ElectorFicheros& Ficheros();
void FijaElectorFicheros(ElectorFicheros* elector);

// Records every question and answers from a queue (empty: cancel). Installs itself while
// alive.
class GrabadorFicheros : public ElectorFicheros {
public:
    struct Pregunta {
        QString titulo;
        QString inicial;
        bool guardar;
    };
    GrabadorFicheros();
    ~GrabadorFicheros() override;

    std::optional<QString> Abrir(QWidget* padre, const QString& titulo, const QString& inicial,
                                 const QString& filtro) override;
    std::optional<QString> Guardar(QWidget* padre, const QString& titulo, const QString& inicial,
                                   const QString& filtro, const QString& sufijo) override;

    std::vector<Pregunta> preguntas;
    std::vector<std::optional<QString>> respuestas;  // consumed from the front

private:
    std::optional<QString> Responde(const QString& titulo, const QString& inicial, bool guardar);
    ElectorFicheros* anterior_;
};
