#pragma once
#include <QKeySequence>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QLabel;
class QWidget;

// What a screen reader and a keyboard-only student need from every window, done in one place
// so that the windows themselves stay as they are:
// - names: a box takes the text of its label (the label becomes its buddy), a picture button
//   its tooltip (kept in step when the tooltip changes), grids and result labels a name from
//   the table in Accesibilidad.cpp, anything else the caption of the page it lies on;
// - result labels with a fixed name expose their text as the description and announce it
//   when it changes;
// - mnemonics: Alt and a letter presses a text button of the page showing.
// It watches the whole application, so windows and dialogs made later are served too.
class Accesibilidad : public QObject {
    Q_OBJECT

public:
    // Starts the watch once for the application; later calls do nothing.
    static void Instala();

    // Names the unnamed controls of `raiz` and of everything inside it.
    static void NombraArbol(QWidget* raiz);
    // The name the watch gives `w` when the code gave it none (empty when Qt's own is enough).
    static QString NombrePropuesto(QWidget* w);
    // A label that shows a result: `nombre` is what it is, its text (followed as it changes)
    // its description, announced when it changes (but a clock's, `anuncia` false). Called
    // where the label is made.
    static void NombraResultado(QLabel* etiqueta, const QString& nombre, bool anuncia = true);
    // The controls of the window `ventana` (its object name) that the watch's own table names.
    static QStringList NombradosEn(const QString& ventana);

    // The verdict of an answer, for whoever cannot see the clip.
    static void AnunciaVeredicto(QWidget* reproductor, bool acierto);

    // The letter that Alt presses for each text button of `pagina` (the first letter of its
    // caption that no earlier button took); Alt+letter clicks it.
    static QChar LetraDe(QWidget* pagina, QWidget* boton);
    // The letter a shown button got (drawn underlined, its key Alt+letter for screen
    // readers); none for a button with a key of its own or no caption.
    static QChar LetraAsignada(const QWidget* boton);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    using QObject::QObject;
    static Accesibilidad* Vigia();
    void Nombra(QWidget* w);
    void Sigue(QWidget* w);
    void SigueTexto(QWidget* etiqueta);
    static QKeySequence TeclaDe(QChar letra);
    static QList<QWidget*> AlcanceDeLetras(QWidget* origen);
    void AsignaLetras(QWidget* pagina);
    QAbstractButton* BotonDeLetra(QWidget* origen, int tecla);
    class Estilo;

    // The result labels, whose text is followed as it changes.
    QSet<const QObject*> resultados_;
    // The buttons that got a letter.
    QSet<const QObject*> conLetra_;
};
