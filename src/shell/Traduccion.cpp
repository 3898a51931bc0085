#include "shell/Traduccion.h"

#include <cstdio>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QToolTip>

#include "core/DoEvents.h"
#include "shell/FormPrincipal.h"
#include "shell/Lecciones.h"
#include "shell/ModGlobal.h"
#include "shell/formAcercaDe.h"
#include "widgets/Rejilla.h"

namespace {

const QString kEspanol = QStringLiteral("Español");

// A language file's key is one line and ends at its first "=": a text of several lines, or
// with "=" in it ("Si h(n) es par, h(n+1)=h(n)/2"), is translated piece by piece. Each piece
// keeps the blanks around it, which some windows use to leave room for a control.
template <typename F>
QString PorPiezas(const QString& texto, F traduce) {
    QStringList lineas = texto.split(u'\n');
    for (QString& linea : lineas) {
        QStringList piezas = linea.split(u'=');
        for (QString& pieza : piezas) pieza = traduce(pieza);
        linea = piezas.join(u'=');
    }
    return lineas.join(u'\n');
}

// A text that a window fills in with numbers ("... tenga 152 dígitos.") is found in the
// language file with "#" for each number, and the numbers go back in, in their order.
const QRegularExpression& Cifras() {
    static const QRegularExpression cifras(QStringLiteral("[0-9]+"));
    return cifras;
}

QString Patron(const QString& texto) {
    return QString(texto).replace(Cifras(), QStringLiteral("#"));
}

QString TextoOPatron(const QString& texto) {
    if (const QString exacto = Texto(texto); exacto != texto || !texto.contains(Cifras()))
        return exacto;
    const QString patron = Patron(texto);
    QString traducido = Texto(patron);
    if (traducido == patron) return texto;
    QRegularExpressionMatchIterator numeros = Cifras().globalMatch(texto);
    for (qsizetype donde = traducido.indexOf(u'#'); donde >= 0 && numeros.hasNext();
         donde = traducido.indexOf(u'#', donde)) {
        const QString numero = numeros.next().captured();
        traducido.replace(donde, 1, numero);
        donde += numero.size();
    }
    return traducido;
}

bool TraduccionDeTextoOPatron(const QString& texto) {
    return TieneTraduccion(texto) || (texto.contains(Cifras()) && TieneTraduccion(Patron(texto)));
}

QString Traducido(const QString& texto) {
    if (texto.isEmpty()) return texto;
    if (const QString entero = TextoOPatron(texto); entero != texto) return entero;
    return PorPiezas(texto, [](const QString& pieza) {
        const QString limpia = pieza.trimmed();
        if (limpia.isEmpty()) return pieza;
        const qsizetype delante = pieza.indexOf(limpia);
        return pieza.left(delante) + TextoOPatron(limpia) + pieza.mid(delante + limpia.size());
    });
}

// A piece that holds a word (two letters in a row, markup aside) asks for a translation;
// a lone letter or symbol ("n", "α", "q(1)", a column's "A") does not.
bool TieneUnaPalabra(const QString& pieza) {
    static const QRegularExpression marcas(QStringLiteral("<[^>]*>"));
    const QString texto = QString(pieza).remove(marcas);
    int seguidas = 0;
    for (const QChar c : texto) {
        seguidas = c.isLetter() ? seguidas + 1 : 0;
        if (seguidas >= 2) return true;
    }
    return false;
}

}  // namespace

QStringList PiezasSinTraduccion(const QString& texto) {
    QStringList faltan;
    if (texto.isEmpty() || TraduccionDeTextoOPatron(texto)) return faltan;
    PorPiezas(texto, [&](const QString& pieza) {
        const QString limpia = pieza.trimmed();
        if (TieneUnaPalabra(limpia) && !TraduccionDeTextoOPatron(limpia)) faltan << limpia;
        return pieza;
    });
    return faltan;
}

namespace {

// Grid headers: the fixed rows, and the fixed columns of a grid short enough to walk.
constexpr int kFilasFijasRecorridas = 500;

template <typename F>
void CadaCeldaFija(Rejilla* r, F f) {
    for (int fila = 0; fila < r->FixedRows(); ++fila)
        for (int col = 0; col < r->Cols(); ++col) f(fila, col);
    if (r->FixedCols() == 0 || r->VirtualMode() || r->Rows() > kFilasFijasRecorridas) return;
    for (int fila = r->FixedRows(); fila < r->Rows(); ++fila)
        for (int col = 0; col < r->FixedCols(); ++col) f(fila, col);
}

// The grid whose header or viewport this widget is.
Rejilla* RejillaDe(QObject* objeto) {
    for (QObject* o = objeto; o; o = o->parent())
        if (auto* r = qobject_cast<Rejilla*>(o)) return r;
    return nullptr;
}

// The texts of one widget, not of its children: what Traduce rewrites, plus the tooltip.
QStringList TextosPropios(QWidget* w) {
    QStringList textos;
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        textos << w->windowTitle();
    textos << w->toolTip() << w->accessibleName();
    if (auto* l = qobject_cast<QLabel*>(w)) textos << l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) textos << b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) textos << g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w)) textos << e->placeholderText();
    if (auto* t = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < t->count(); ++i) textos << t->tabText(i) << t->tabToolTip(i);
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
    if (auto* r = qobject_cast<Rejilla*>(w))
        CadaCeldaFija(r, [&](int fila, int col) { textos << r->TextMatrix(fila, col); });
    return textos;
}

}  // namespace

void TraductorVentanas::Instala() {
    if (Idioma().compare(kEspanol, Qt::CaseInsensitive) == 0 || !qApp) return;
    static TraductorVentanas* traductor = nullptr;
    if (traductor) return;
    traductor = new TraductorVentanas;
    traductor->setParent(qApp);
    qApp->installEventFilter(traductor);
    for (QWidget* w : QApplication::allWidgets()) Traduce(w);
}

void TraductorVentanas::Traduce(QWidget* w) {
    // Each setter only when the text changes: a translation is stable (its own key is absent),
    // so a repaint that translates schedules no further one.
    const auto pon = [](const QString& actual, auto fijar) {
        const QString nuevo = Traducido(actual);
        if (nuevo != actual) fijar(nuevo);
    };
    if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        pon(w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); });
    pon(w->accessibleName(), [w](const QString& t) { w->setAccessibleName(t); });
    if (auto* l = qobject_cast<QLabel*>(w))
        pon(l->text(), [l](const QString& t) { l->setText(t); });
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        pon(b->text(), [b](const QString& t) { b->setText(t); });
    if (auto* g = qobject_cast<QGroupBox*>(w))
        pon(g->title(), [g](const QString& t) { g->setTitle(t); });
    if (auto* e = qobject_cast<QLineEdit*>(w))
        pon(e->placeholderText(), [e](const QString& t) { e->setPlaceholderText(t); });
    if (auto* t = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < t->count(); ++i)
            pon(t->tabText(i), [t, i](const QString& x) { t->setTabText(i, x); });
    if (auto* c = qobject_cast<QComboBox*>(w))
        for (int i = 0; i < c->count(); ++i)
            pon(c->itemText(i), [c, i](const QString& x) { c->setItemText(i, x); });
    if (auto* r = qobject_cast<Rejilla*>(w))
        CadaCeldaFija(r, [r, &pon](int fila, int col) {
            pon(r->TextMatrix(fila, col),
                [=](const QString& x) { r->setTextMatrix(fila, col, x); });
        });
}

bool TraductorVentanas::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    if (!w) return false;
    switch (evento->type()) {
        case QEvent::Show:
        case QEvent::WindowTitleChange:
            Traduce(w);
            break;
        case QEvent::Paint:
            // Texts that a window changes while it is up: labels, buttons, tabs, headers.
            if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                qobject_cast<QGroupBox*>(w) || qobject_cast<QTabBar*>(w))
                Traduce(w);
            else if (Rejilla* r = RejillaDe(w); r && r != w)
                Traduce(r);
            break;
        case QEvent::ToolTip:
            if (const QString consejo = w->toolTip();
                !consejo.isEmpty() && Traducido(consejo) != consejo) {
                QToolTip::showText(static_cast<QHelpEvent*>(evento)->globalPos(),
                                   Traducido(consejo), w);
                return true;
            }
            break;
        default:
            break;
    }
    return false;
}

QStringList TextosVisibles(QWidget* raiz) {
    QStringList textos;
    QList<QWidget*> widgets{raiz};
    widgets += raiz->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        for (const QString& t : TextosPropios(w))
            if (!t.trimmed().isEmpty()) textos << t;
    }
    return textos;
}

namespace {

// Where each missing text was seen, in the order found.
class Faltas {
public:
    void Revisa(const QString& donde, const QStringList& textos) {
        for (const QString& t : textos)
            for (const QString& pieza : PiezasSinTraduccion(t)) {
                if (vistas_.contains(pieza)) continue;
                vistas_.insert(pieza);
                lista_ << qMakePair(donde, pieza);
            }
    }
    int Informa() const {
        if (lista_.isEmpty()) {
            std::printf("Todos los textos tienen traducción en [%s] de %s\n", qPrintable(Idioma()),
                        qPrintable(FicheroIdioma()));
            return 0;
        }
        // Ready to be pasted into the language file, each group under the window that shows it
        // (lines without "=" are ignored there).
        std::printf("%d textos sin traducción en [%s] de %s:\n", int(lista_.size()),
                    qPrintable(Idioma()), qPrintable(FicheroIdioma()));
        QString anterior;
        for (const auto& [donde, texto] : lista_) {
            if (donde != anterior) std::printf("; %s\n", qPrintable(donde));
            anterior = donde;
            std::printf("%s=\n", texto.toUtf8().constData());
        }
        return 1;
    }

private:
    QSet<QString> vistas_;
    QList<QPair<QString, QString>> lista_;
};

void Espera() {
    EsperaConEventos(30);
}

// Every page of a window: each tab of each tab bar, and inside each, the tabs of the bars that
// it shows (tabbed pages inside a tab strip's frame).
// Every page of a window: each tab of each tab bar, and inside each, the tabs of the bars that
// it shows (tabbed pages inside a tab strip's frame). The events run between pages: a window
// that goes meanwhile ends the walk.
void RecorrePaginas(QWidget* ventana, const QString& nombre, Faltas& faltas) {
    const QPointer<QWidget> vive(ventana);
    const auto revisa = [&] {
        Espera();
        if (vive) faltas.Revisa(nombre, TextosVisibles(ventana));
        return !vive.isNull();
    };
    faltas.Revisa(nombre, TextosVisibles(ventana));
    QList<QPointer<QTabBar>> barras;
    for (QTabBar* barra : ventana->findChildren<QTabBar*>()) barras << barra;
    for (const QPointer<QTabBar>& barra : barras) {
        if (!barra || !barra->isVisible()) continue;
        for (int i = 0; barra && i < barra->count(); ++i) {
            barra->setCurrentIndex(i);
            if (!revisa()) return;
            for (const QPointer<QTabBar>& interior : barras) {
                if (!interior || interior == barra || !interior->isVisible()) continue;
                for (int j = 0; interior && j < interior->count(); ++j) {
                    interior->setCurrentIndex(j);
                    if (!revisa()) return;
                }
            }
        }
    }
}

// Windows of their own that a lesson opened (kept above the frame).
void RevisaVentanasSueltas(FormPrincipal& principal, const QString& nombre, Faltas& faltas) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &principal && w->isVisible())
            faltas.Revisa(nombre + u'/' + w->objectName(), TextosVisibles(w));
}

}  // namespace

int RevisaTextos(FormPrincipal& principal) {
    TraductorVentanas::Instala();
    Faltas faltas;
    const QPointer<formAcercaDe> acerca = principal.MuestraAcercaDe();
    Espera();
    if (acerca) {
        faltas.Revisa(QStringLiteral("formAcercaDe"), TextosVisibles(acerca));
        acerca->close();
    }
    principal.show();
    Espera();
    faltas.Revisa(QStringLiteral("FormPrincipal"), TextosVisibles(&principal));
    for (const FilaMenu& fila : FilasMenu())
        faltas.Revisa(QStringLiteral("FlexMenu"), {Texto(fila.titulo)});

    const auto abre = [&](const QString& nombre, auto accion) {
        accion();
        Espera();
        if (const QPointer<QMdiSubWindow> sub = principal.Documentos()->activeSubWindow()) {
            sub->showMaximized();
            Espera();
            if (sub) RecorrePaginas(sub, nombre, faltas);
        }
        RevisaVentanasSueltas(principal, nombre, faltas);
        principal.Documentos()->closeAllSubWindows();
        Espera();
    };
    for (int fila = 0; fila < int(FilasMenu().size()); ++fila)
        abre(FilasMenu()[size_t(fila)].ventana, [&] { principal.AbreLeccion(fila); });
    abre(QStringLiteral("FormCalc"), [&] { principal.AbreHojaDeCalculo(); });
    return faltas.Informa();
}
