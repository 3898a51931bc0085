#pragma once
#include <QObject>
#include <QStringList>

class FormPrincipal;
class QWidget;

// The windows' texts in the language of the command line. The lessons write their Spanish
// texts as they are; when another language is chosen, every text a user sees (captions,
// labels, buttons, tabs, group titles, grid headers, hints, accessible names) passes through
// Texto as its widget is shown or repainted, and tooltips as they pop up. Tooltips are never
// rewritten, because start/stop buttons tell their state by theirs; nor are typed texts or
// grid cells, which are data.
class TraductorVentanas : public QObject {
    Q_OBJECT

public:
    // Watches the whole application; nothing is done while the language is Spanish.
    static void Instala();

    // Puts the widget's own texts (not its children's) through Texto.
    static void Traduce(QWidget* w);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

// Every text of the widget and of its visible children that a user can see or hear, in the
// order found: the same kinds of text as TraductorVentanas puts through Texto.
QStringList TextosVisibles(QWidget* raiz);

// The pieces of a text that the language file leaves untranslated, as they would be written
// there as keys: empty when the whole text, or each of its lines and "="-separated pieces that
// holds a word, has a translation (a number is "#" in the file).
QStringList PiezasSinTraduccion(const QString& texto);

// The hidden "--textos" mode: opens every window and page of the program (the language from
// "-i:"), and lists on standard output, one a line, every text that the language file does not
// translate; 0 when there is none.
int RevisaTextos(FormPrincipal& principal);
