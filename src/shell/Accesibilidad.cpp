#include "shell/Accesibilidad.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStackedWidget>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <algorithm>

#include "shell/AvisoAccesible.h"
#include "shell/VentanaLeccion.h"

namespace {

// How a name came: the code's own names are never touched.
const char* const kOrigen = "quelda_origenNombre";
const char* const kTextoVisto = "quelda_textoVisto";
const char* const kSoloPagina = "quelda_nombreDePagina";
const char* const kLetra = "quelda_letra";
const char* const kCallado = "quelda_callado";
// The three values of the origin mark. A name marked kDeAyuda follows later tooltip changes, kFijo
// covers the table, labels and captions, and kResultado makes a label's text be followed. A named
// widget without a mark got its name from the code.
const QString kDeAyuda = QStringLiteral("ayuda");
const QString kFijo = QStringLiteral("fijo");
const QString kResultado = QStringLiteral("resultado");

// Controls whose name no label or tooltip gives, in windows that do not name them where they
// make them: what they hold, as a student would say it. A key names a window's control
// ("FormPrimos/txtN"), or a control of Qt's or of every window. Labels listed here are result
// labels: their text is their description and is announced. The windows' tests check that
// every control named here still exists, so that a renamed control cannot lose its name.
const QHash<QString, QString>& NombresFijos() {
    static const QHash<QString, QString> tabla = {
        {QStringLiteral("ccrpAnimation"), QStringLiteral("Animación")},
        {QStringLiteral("qt_toolbar_ext_button"), QStringLiteral("Más botones")},
        {QStringLiteral("FormPrimos/FlexFactores"), QStringLiteral("Tabla de factores")},
        {QStringLiteral("FormPrimos/FlexPrimos"), QStringLiteral("Tabla de primos")},
        {QStringLiteral("FormPrimos/txtN"), QStringLiteral("Número a factorizar")},
        {QStringLiteral("FormPrimos/LabelPrimo"), QStringLiteral("Resultado del test")},
        {QStringLiteral("FormPrimos/LabelProducto"), QStringLiteral("Producto")},
        {QStringLiteral("FormPrimos/LabelEnunciado1"), QStringLiteral("Enunciado")},
        {QStringLiteral("FormPrimos/lblTiempo"), QStringLiteral("Tiempo de cálculo")},
        {QStringLiteral("FormPrimos/lblTiempoFactorizando"),
         QStringLiteral("Tiempo de factorización")},
        {QStringLiteral("FormRecursión3/FlexAck"), QStringLiteral("Tabla de Ackermann")},
        {QStringLiteral("FormRecursión3/FlexHail"), QStringLiteral("Sucesión de Hailstone")},
        {QStringLiteral("FormRecursión3/imgAck"), QStringLiteral("Indicador de cálculo")},
        {QStringLiteral("FormRecursión3/LabelHail"), QStringLiteral("Resultado de Hailstone")},
        {QStringLiteral("FormRecursión3/lblTiempoAck"), QStringLiteral("Tiempo de cálculo")},
        {QStringLiteral("FormRSA/FlexMensajes"), QStringLiteral("Lista de mensajes")},
    };
    return tabla;
}

// Result labels of the table whose changes are a clock's, not news: they are not spoken.
const QSet<QString>& RelojesFijos() {
    static const QSet<QString> relojes = {QStringLiteral("FormPrimos/lblTiempo"),
                                          QStringLiteral("FormPrimos/lblTiempoFactorizando"),
                                          QStringLiteral("FormRecursión3/lblTiempoAck")};
    return relojes;
}

// The table's key for `w`: its window's and its object name ("FormPrimos/txtN"), or its
// object name alone; empty when the table does not name it.
QString ClaveDeTabla(const QWidget* w) {
    const QString& nombre = w->objectName();
    if (nombre.isEmpty()) return {};
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName().startsWith(QStringLiteral("Form"))) {
            const QString clave = p->objectName() + u'/' + nombre;
            if (NombresFijos().contains(clave)) return clave;
            break;
        }
    return NombresFijos().contains(nombre) ? nombre : QString();
}

QString NombreDeTabla(const QWidget* w) {
    const QString clave = ClaveDeTabla(w);
    return clave.isEmpty() ? QString() : NombresFijos().value(clave);
}

// Turns a caption into plain speech. "&&" means a real ampersand, so it is parked as \x01 while
// the single mnemonic marks are removed: "&Salir && volver:" becomes "Salir & volver". The last
// trim drops the space left by captions such as "Valor :".
QString TextoLimpio(QString texto) {
    if (Qt::mightBeRichText(texto)) texto = QTextDocumentFragment::fromHtml(texto).toPlainText();
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    texto.replace(u'\x01', u'&');
    texto = texto.simplified();
    if (texto.endsWith(u':')) texto.chop(1);
    return texto.trimmed();
}

// The kinds of control that take their name from a neighbouring label and become its buddy.
// Buttons and labels are left out because their own text speaks for them.
bool EsEntrada(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// Parts of Qt's composite widgets (the editor of a spin box, a view's viewport, scroll bars)
// are named by Qt through their owner.
bool EsPiezaInterna(const QWidget* w) {
    if (w->objectName().startsWith(QStringLiteral("qt_"))) return true;
    // The climb stops at the window, so the controls inside a dialog opened from a table are not
    // taken for parts of that table.
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
            qobject_cast<QTabBar*>(p) || qobject_cast<QAbstractItemView*>(p) ||
            qobject_cast<QTextEdit*>(p) || qobject_cast<QPlainTextEdit*>(p) ||
            p->objectName().startsWith(QStringLiteral("qt_scrollarea")))
            return true;
    }
    return false;
}

// Searches nested layouts depth first and returns the innermost one that holds `w`, with its index
// there, which is what the callers need to look at its neighbours. When nothing is found it
// returns null and leaves `indice` as it was.
QLayout* CapaQueContiene(QLayout* capa, const QWidget* w, int* indice) {
    if (!capa) return nullptr;
    for (int i = 0; i < capa->count(); ++i) {
        QLayoutItem* item = capa->itemAt(i);
        if (item->widget() == w) {
            *indice = i;
            return capa;
        }
        if (QLayout* dentro = CapaQueContiene(item->layout(), w, indice)) return dentro;
    }
    return nullptr;
}

// A label that names what stands beside it: it has text and shows no result of its own.
bool EsRotulo(const QLabel* l) {
    return l && !TextoLimpio(l->text()).isEmpty() && NombreDeTabla(l).isEmpty() &&
           l->property(kOrigen).toString() != kResultado;
}

QLabel* EtiquetaConTexto(QLayoutItem* item) {
    auto* l = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return EsRotulo(l) ? l : nullptr;
}

// The label before `w` in its layout: on its left in the same row, or just above it.
QLabel* EtiquetaEnCapa(QWidget* w) {
    QWidget* padre = w->parentWidget();
    int i = -1;
    QLayout* capa = padre ? CapaQueContiene(padre->layout(), w, &i) : nullptr;
    if (!capa) return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(capa)) {
        auto* l = qobject_cast<QLabel*>(form->labelForField(w));
        return EsRotulo(l) ? l : nullptr;
    }
    if (auto* rejilla = qobject_cast<QGridLayout*>(capa)) {
        int fila = 0, col = 0, filas = 0, cols = 0;
        rejilla->getItemPosition(i, &fila, &col, &filas, &cols);
        // Empty cells are crossed, but the first widget that is not a naming label ends the
        // search. With label, box A and box B in one row, B meets A first, so it does not borrow
        // A's label and looks at the cell above instead.
        for (int c = col - 1; c >= 0; --c) {
            QLayoutItem* item = rejilla->itemAtPosition(fila, c);
            if (QLabel* l = EtiquetaConTexto(item)) return l;
            if (item && item->widget()) break;
        }
        return fila > 0 ? EtiquetaConTexto(rejilla->itemAtPosition(fila - 1, col)) : nullptr;
    }
    // Spacers and stretches are skipped; another control or a nested layout in between means the
    // label further back belongs to that one.
    for (int k = i - 1; k >= 0; --k) {
        QLayoutItem* item = capa->itemAt(k);
        if (QLabel* l = EtiquetaConTexto(item)) return l;
        if (item->widget() || item->layout()) break;
    }
    return nullptr;
}

// Windows that place their controls themselves: the nearest label on the left on the same
// line, or else right above.
QLabel* EtiquetaPorPosicion(QWidget* w) {
    QWidget* padre = w->parentWidget();
    if (!padre) return nullptr;
    const QRect r = w->geometry();
    QLabel* mejor = nullptr;
    int distancia = 0;
    // Direct children only: their geometry shares the parent's coordinates with `w`, so the
    // rectangles can be compared as they are.
    for (QLabel* l : padre->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!EsRotulo(l)) continue;
        const QRect e = l->geometry();
        int d = -1;
        const bool mismaLinea = e.center().y() >= r.top() && e.center().y() <= r.bottom();
        if (mismaLinea && e.right() <= r.left() + 4) d = r.left() - e.right();
        const bool encima =
            e.bottom() <= r.top() + 4 && e.right() > r.left() && e.left() < r.right();
        // A label above counts only when the gap is under twice the height of `w`, and the 1000
        // ranks it behind labels on the left. With a gap of 10 it scores 1010 and loses to a label
        // 300 pixels to the left, which scores 300.
        if (d < 0 && encima && r.top() - e.bottom() < 2 * r.height())
            d = 1000 + r.top() - e.bottom();
        // The strict comparison keeps the first label found when two are equally near.
        if (d >= 0 && (!mejor || d < distancia)) {
            mejor = l;
            distancia = d;
        }
    }
    return mejor;
}

// The page that holds `w`: a frame of a stack (tab strip or tabbed dialog), or its window.
QWidget* PaginaDe(QWidget* w) {
    // Starts at `w` itself, so a page given as argument is its own answer. The innermost stack
    // wins, which is how callers tell a page's own controls from those of a stack nested in it.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<QStackedWidget*>(p->parentWidget())) return p;
        if (qobject_cast<QMdiSubWindow*>(p->parentWidget()) || p->isWindow()) return p;
    }
    return w;
}

QString TituloDePagina(QWidget* w) {
    QWidget* pagina = PaginaDe(w);
    auto* pila = qobject_cast<QStackedWidget*>(pagina->parentWidget());
    if (!pila) return {};
    const int i = pila->indexOf(pagina);
    // A QTabWidget keeps its pages in a stack of its own, so the stack's parent knows the caption.
    // Otherwise a tab bar beside the stack is used, taking tab number i to stand for page number
    // i.
    if (auto* dialogo = qobject_cast<QTabWidget*>(pila->parentWidget())) return dialogo->tabText(i);
    for (QTabBar* barra : pila->parentWidget()->findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        if (i < barra->count()) return TextoLimpio(barra->tabText(i));
    return {};
}

// The lesson window of `w` (where its notices show), or its window.
QWidget* VentanaDe(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<VentanaLeccion*>(p)) return p;
    return w->window();
}

// The text buttons of a page that Alt can reach, in tab order of creation.
QList<QAbstractButton*> BotonesDeTexto(QWidget* pagina) {
    // Hidden and disabled buttons stay in the list on purpose: LetraDe hands out letters along it,
    // and leaving them out would shift the letters of the others whenever one appears or is
    // disabled.
    QList<QAbstractButton*> botones;
    for (QAbstractButton* b : pagina->findChildren<QAbstractButton*>()) {
        if (EsPiezaInterna(b) || TextoLimpio(b->text()).isEmpty()) continue;
        if (PaginaDe(b) != pagina) continue;  // inside a nested stack of its own
        botones << b;
    }
    return botones;
}

}  // namespace

// Draws each button's letter underlined, as a mnemonic in its caption would be, without
// touching the caption itself.
class Accesibilidad::Estilo : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                     const QWidget* widget) const override {
        const QChar letra = widget ? LetraAsignada(widget) : QChar();
        if (!letra.isNull()) {
            if (const auto* o = qstyleoption_cast<const QStyleOptionButton*>(opcion);
                o && (elemento == CE_PushButtonLabel || elemento == CE_CheckBoxLabel ||
                      elemento == CE_RadioButtonLabel)) {
                QStyleOptionButton copia(*o);
                copia.text = ConLetra(o->text, letra);
                QProxyStyle::drawControl(elemento, &copia, pintor, widget);
                return;
            }
            if (const auto* o = qstyleoption_cast<const QStyleOptionToolButton*>(opcion);
                o && elemento == CE_ToolButtonLabel) {
                QStyleOptionToolButton copia(*o);
                copia.text = ConLetra(o->text, letra);
                QProxyStyle::drawControl(elemento, &copia, pintor, widget);
                return;
            }
        }
        QProxyStyle::drawControl(elemento, opcion, pintor, widget);
    }

    int styleHint(StyleHint pista, const QStyleOption* opcion, const QWidget* widget,
                  QStyleHintReturn* devuelto) const override {
        // The letters show always, not only while Alt is held.
        if (pista == SH_UnderlineShortcut) return 1;
        return QProxyStyle::styleHint(pista, opcion, widget, devuelto);
    }

private:
    static QString ConLetra(QString texto, QChar letra) {
        texto.replace(QStringLiteral("&"), QStringLiteral("&&"));
        const qsizetype i = texto.indexOf(letra, 0, Qt::CaseInsensitive);
        if (i >= 0) texto.insert(i, u'&');
        return texto;
    }
};

void Accesibilidad::Instala() {
    static QPointer<Accesibilidad> vigia;
    if (vigia || !qApp) return;
    vigia = new Accesibilidad(qApp);
    qApp->installEventFilter(vigia);
    if (!dynamic_cast<Estilo*>(QApplication::style()))
        QApplication::setStyle(new Estilo(QStyleFactory::create(QApplication::style()->name())));
    for (QWidget* w : QApplication::topLevelWidgets()) NombraArbol(w);
}

QString Accesibilidad::NombrePropuesto(QWidget* w) {
    w->setProperty(kSoloPagina, QVariant());
    if (QString fijo = NombreDeTabla(w); !fijo.isEmpty()) return fijo;
    if (auto* boton = qobject_cast<QAbstractButton*>(w))
        return TextoLimpio(boton->text()).isEmpty() ? TextoLimpio(boton->toolTip()) : QString();
    if (auto* etiqueta = qobject_cast<QLabel*>(w))
        return TextoLimpio(etiqueta->text()).isEmpty() ? TextoLimpio(etiqueta->toolTip())
                                                       : QString();
    if (qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w)) return QStringLiteral("Páginas");
    const bool entrada = EsEntrada(w);
    if (!entrada && !(w->focusPolicy() & Qt::TabFocus)) return {};
    if (entrada) {
        if (QLabel* l = EtiquetaEnCapa(w); l || (l = EtiquetaPorPosicion(w)))
            return TextoLimpio(l->text());
    }
    if (!w->toolTip().isEmpty()) return TextoLimpio(w->toolTip());
    if (auto* linea = qobject_cast<QLineEdit*>(w); linea && !linea->placeholderText().isEmpty())
        return linea->placeholderText();
    // Better than nothing for a reader, but no name of the control's own: say so.
    w->setProperty(kSoloPagina, true);
    return TituloDePagina(w);
}

void Accesibilidad::Nombra(QWidget* w) {
    if (EsPiezaInterna(w) && NombreDeTabla(w).isEmpty()) return;
    const QString origen = w->property(kOrigen).toString();
    if (origen.isEmpty() && !w->accessibleName().isEmpty()) return;
    const QString nombre = NombrePropuesto(w);
    if (nombre.isEmpty()) return;
    const bool deTabla = !NombreDeTabla(w).isEmpty();
    const bool deAyuda = !deTabla && !w->toolTip().isEmpty() && nombre == TextoLimpio(w->toolTip());
    w->setProperty(kOrigen, deTabla && qobject_cast<QLabel*>(w) ? kResultado
                            : deAyuda                           ? kDeAyuda
                                                                : kFijo);
    if (w->accessibleName() != nombre) w->setAccessibleName(nombre);
    if (EsEntrada(w)) {
        // Qt relates a label and its box through the buddy.
        QLabel* l = EtiquetaEnCapa(w);
        if (!l) l = EtiquetaPorPosicion(w);
        if (l && !l->buddy() && TextoLimpio(l->text()) == nombre) l->setBuddy(w);
    }
    if (w->property(kOrigen).toString() == kResultado) {
        if (RelojesFijos().contains(ClaveDeTabla(w))) w->setProperty(kCallado, true);
        Sigue(w);
    }
}

void Accesibilidad::Sigue(QWidget* w) {
    // Painting is when a label's new text shows: the set spares every other paint a look at
    // the widget's properties.
    if (!resultados_.contains(w)) {
        resultados_.insert(w);
        connect(w, &QObject::destroyed, this, [this, w] { resultados_.remove(w); });
    }
    SigueTexto(w);
}

Accesibilidad* Accesibilidad::Vigia() {
    Instala();
    return qApp ? qApp->findChild<Accesibilidad*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void Accesibilidad::NombraArbol(QWidget* raiz) {
    Accesibilidad* vigia = raiz ? Vigia() : nullptr;
    if (!vigia) return;
    vigia->Nombra(raiz);
    for (QWidget* w : raiz->findChildren<QWidget*>()) vigia->Nombra(w);
}

void Accesibilidad::NombraResultado(QLabel* etiqueta, const QString& nombre, bool anuncia) {
    Accesibilidad* vigia = etiqueta ? Vigia() : nullptr;
    if (!vigia) return;
    etiqueta->setAccessibleName(nombre);
    etiqueta->setProperty(kOrigen, kResultado);
    etiqueta->setProperty(kCallado, !anuncia);
    vigia->Sigue(etiqueta);
}

QStringList Accesibilidad::NombradosEn(const QString& ventana) {
    QStringList controles;
    const QString prefijo = ventana + u'/';
    for (auto fila = NombresFijos().constBegin(); fila != NombresFijos().constEnd(); ++fila)
        if (fila.key().startsWith(prefijo)) controles << fila.key().mid(prefijo.size());
    return controles;
}

void Accesibilidad::SigueTexto(QWidget* etiqueta) {
    auto* l = qobject_cast<QLabel*>(etiqueta);
    if (!l) return;
    const QString texto = TextoLimpio(l->text());
    const QVariant visto = l->property(kTextoVisto);
    if (visto.toString() == texto && !visto.isNull()) return;
    l->setProperty(kTextoVisto, texto);
    // The description carries the result; setting it tells the reader it changed.
    l->setAccessibleDescription(texto);
    // A clock only keeps its description up to date; a new result is spoken (the text a
    // window opens with is not news).
    if (l->property(kCallado).toBool()) return;
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent cambio(l, texto);
        QAccessible::updateAccessibility(&cambio);
    }
    if (!visto.isNull() && !texto.isEmpty())
        AvisoAccesible::Anuncia(VentanaDe(l), l->accessibleName() + QStringLiteral(": ") + texto);
}

void Accesibilidad::AnunciaVeredicto(QWidget* reproductor, bool acierto) {
    if (!reproductor) return;
    if (reproductor->accessibleName().isEmpty() ||
        reproductor->property(kOrigen).toString() == kFijo) {
        reproductor->setProperty(kOrigen, kFijo);
        reproductor->setAccessibleName(QStringLiteral("Veredicto"));
    }
    reproductor->setAccessibleDescription(acierto ? QStringLiteral("Correcto")
                                                  : QStringLiteral("Incorrecto"));
    AvisoAccesible::Anuncia(VentanaDe(reproductor), reproductor->accessibleDescription());
}

// Replays the handing out of letters from the first button up to `boton`. "Calcular", "Cancelar"
// and "Parar" get c, a and p. A button whose letters are all taken gets a null QChar, as does one
// that is not on the page.
QChar Accesibilidad::LetraDe(QWidget* pagina, QWidget* boton) {
    QString usadas;
    for (QAbstractButton* b : BotonesDeTexto(pagina)) {
        QChar elegida;
        for (QChar c : TextoLimpio(b->text()).toLower())
            if (c.isLetter() && !usadas.contains(c)) {
                elegida = c;
                break;
            }
        if (!elegida.isNull()) usadas += elegida;
        if (b == boton) return elegida;
    }
    return {};
}

QKeySequence Accesibilidad::TeclaDe(QChar letra) {
    return letra.isNull() ? QKeySequence() : QKeySequence(Qt::ALT | letra.toUpper().unicode());
}

void Accesibilidad::AsignaLetras(QWidget* pagina) {
    for (QAbstractButton* b : BotonesDeTexto(pagina)) {
        if (!b->property(kLetra).isNull()) continue;
        // A button with a key of its own keeps it.
        const QChar letra = b->shortcut().isEmpty() ? LetraDe(pagina, b) : QChar();
        b->setProperty(kLetra, letra.isNull() ? QString() : QString(letra));
        if (letra.isNull()) continue;
        b->setShortcut(TeclaDe(letra));
        if (!conLetra_.contains(b)) {
            conLetra_.insert(b);
            connect(b, &QObject::destroyed, this, [this, b] { conLetra_.remove(b); });
        }
    }
}

QChar Accesibilidad::LetraAsignada(const QWidget* boton) {
    const QString letra = boton->property(kLetra).toString();
    return letra.isEmpty() ? QChar() : letra[0];
}

// The pages whose buttons Alt and a letter may press from `origen`: its own, and, from the
// tabs or the frame of a lesson, the page showing.
QList<QWidget*> Accesibilidad::AlcanceDeLetras(QWidget* origen) {
    QList<QWidget*> paginas;
    QWidget* pagina = PaginaDe(origen);
    // Dialogs and the frame have mnemonics of their own.
    if (!pagina || qobject_cast<QDialog*>(pagina) || qobject_cast<QMainWindow*>(pagina))
        return paginas;
    paginas << pagina;
    for (QWidget* p = origen; p; p = p->parentWidget())
        if (auto* leccion = qobject_cast<VentanaLeccion*>(p)) {
            if (QWidget* actual = leccion->PaginaActual(); actual && actual != pagina)
                paginas << actual;
            break;
        }
    return paginas;
}

QAbstractButton* Accesibilidad::BotonDeLetra(QWidget* origen, int tecla) {
    const QChar letra = QChar(tecla).toLower();
    for (QWidget* pagina : AlcanceDeLetras(origen)) {
        AsignaLetras(pagina);
        for (QAbstractButton* b : BotonesDeTexto(pagina))
            if (b->isVisible() && b->isEnabled() && LetraAsignada(b) == letra) return b;
    }
    return nullptr;
}

bool Accesibilidad::eventFilter(QObject* objeto, QEvent* evento) {
    if (!objeto->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(objeto);
    switch (evento->type()) {
        case QEvent::Polish:
            Nombra(w);
            break;
        case QEvent::Show:
            if (w->isWindow()) NombraArbol(w);
            break;
        case QEvent::ToolTipChange:
            if (w->property(kOrigen).toString() == kDeAyuda) {
                const QString nombre = TextoLimpio(w->toolTip());
                if (!nombre.isEmpty() && nombre != w->accessibleName())
                    w->setAccessibleName(nombre);
            } else if (w->property(kOrigen).isNull() && w->accessibleName().isEmpty()) {
                Nombra(w);
            }
            break;
        case QEvent::Paint:
            if (resultados_.contains(w)) SigueTexto(w);
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // Shown for the first time, its page's letters are chosen; a new caption
                // (which takes the key away) gets its letter's key back.
                if (b->property(kLetra).isNull() && !TextoLimpio(b->text()).isEmpty())
                    for (QWidget* pagina : AlcanceDeLetras(b)) AsignaLetras(pagina);
                if (conLetra_.contains(b) && b->shortcut() != TeclaDe(LetraAsignada(b)))
                    b->setShortcut(TeclaDe(LetraAsignada(b)));
            }
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress: {
            auto* tecla = static_cast<QKeyEvent*>(evento);
            const auto mods = tecla->modifiers() & ~Qt::KeypadModifier;
            const int k = tecla->key();
            const bool letra = mods == Qt::AltModifier &&
                               ((k >= Qt::Key_A && k <= Qt::Key_Z) || k > 0xbf) && k < 0x10000;
            if (!letra) break;
            QAbstractButton* boton = BotonDeLetra(w, k);
            if (evento->type() == QEvent::ShortcutOverride) {
                // The page's letter wins over the frame's keys: it comes as a key press.
                if (boton) evento->accept();
                return boton != nullptr;
            }
            if (boton) {
                boton->setFocus(Qt::ShortcutFocusReason);
                boton->click();
                return true;
            }
            // A letter that nothing takes is no text to type.
            if (!tecla->text().isEmpty() && !qobject_cast<QMenu*>(w)) return true;
            break;
        }
        default:
            break;
    }
    return false;
}
