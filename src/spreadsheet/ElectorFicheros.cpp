/*
 * Answers the windows' file questions through one replaceable object. Ficheros() hands back the
 * chooser in gElector or, when that is null, the dialog-based one, whose two methods set up a
 * QFileDialog and share Elegido to run it. A GrabadorFicheros puts itself in gElector while it
 * lives and answers from its queue instead. Nested recorders must be destroyed in reverse order of
 * creation, since each puts back the chooser it found.
 */
#include "spreadsheet/ElectorFicheros.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

#include "shell/DialogosQt.h"

namespace {

class DialogoFicheros : public ElectorFicheros {
public:
    std::optional<QString> Abrir(QWidget* padre, const QString& titulo, const QString& inicial,
                                 const QString& filtro) override {
        QFileDialog dialogo(padre, titulo, inicial, filtro);
        dialogo.setAcceptMode(QFileDialog::AcceptOpen);
        dialogo.setFileMode(QFileDialog::ExistingFile);
        return Elegido(dialogo);
    }
    std::optional<QString> Guardar(QWidget* padre, const QString& titulo, const QString& inicial,
                                   const QString& filtro, const QString& sufijo) override {
        QFileDialog dialogo(padre, titulo, inicial, filtro);
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        // Lets the user name a file that does not exist yet, which ExistingFile would refuse.
        dialogo.setFileMode(QFileDialog::AnyFile);
        dialogo.setDefaultSuffix(sufijo);
        return Elegido(dialogo);
    }

private:
    static std::optional<QString> Elegido(QFileDialog& dialogo) {
        // Room for whole names and dates: the toolkit's own sizes cut both. The detail view
        // is the toolkit's own widget, found by its name, and left alone if it is not there.
        dialogo.resize(dialogo.sizeHint().expandedTo(QSize(780, 460)));
        if (auto* detalle = dialogo.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* columnas = detalle->header();
            // With the last column no longer stretched, the others fit their contents and column 0
            // takes the width left over.
            columnas->setStretchLastSection(false);
            columnas->setSectionResizeMode(QHeaderView::ResizeToContents);
            columnas->setSectionResizeMode(0, QHeaderView::Stretch);
        }
        if (EjecutaDialogo(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return std::nullopt;
        return dialogo.selectedFiles().constFirst();
    }
};

DialogoFicheros gDialogo;
ElectorFicheros* gElector = nullptr;

}  // namespace

ElectorFicheros& Ficheros() {
    return gElector != nullptr ? *gElector : gDialogo;
}

void FijaElectorFicheros(ElectorFicheros* elector) {
    gElector = elector;
}

// The chooser found here is saved before the body replaces it, as member initialisers run first.
GrabadorFicheros::GrabadorFicheros() : anterior_(gElector) {
    FijaElectorFicheros(this);
}

GrabadorFicheros::~GrabadorFicheros() {
    FijaElectorFicheros(anterior_);
}

std::optional<QString> GrabadorFicheros::Abrir(QWidget*, const QString& titulo,
                                               const QString& inicial, const QString&) {
    return Responde(titulo, inicial, false);
}

std::optional<QString> GrabadorFicheros::Guardar(QWidget*, const QString& titulo,
                                                 const QString& inicial, const QString&,
                                                 const QString&) {
    return Responde(titulo, inicial, true);
}

// The question is recorded even when no answer is queued. A queued nullopt also cancels, but is
// used up: with nullopt and then "a.txt" in the queue, the first call cancels and the second
// returns "a.txt".
std::optional<QString> GrabadorFicheros::Responde(const QString& titulo, const QString& inicial,
                                                  bool guardar) {
    preguntas.push_back({titulo, inicial, guardar});
    if (respuestas.empty()) return std::nullopt;
    // Read apart, as GCC 12 takes a moved std::optional<QString> for uninitialised.
    const bool cancela = !respuestas.front().has_value();
    // Copied out before the erase, which destroys the front element.
    const QString ruta = respuestas.front().value_or(QString());
    respuestas.erase(respuestas.begin());
    if (cancela) return std::nullopt;
    return ruta;
}
