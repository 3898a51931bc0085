#pragma once
// A keyboard-only student walking every page with Tab: each stop must be a named control of
// the page's declared path, in the declared order, and the walk must come back to where it
// started (no trap).
#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "shell/VentanaLeccion.h"
#include "widgets/Rejilla.h"

namespace recorrido_tab {

inline QString Nombre(const QWidget* w) {
    if (!w) return QStringLiteral("nadie");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                     : w->objectName();
}

// The widget that takes the focus for `w` (a tabbed dialog's tab bar, say).
inline QWidget* Receptor(QWidget* w) {
    while (w && w->focusProxy()) w = w->focusProxy();
    return w;
}

inline bool TomaTab(QWidget* w, QWidget* ventana) {
    return w->isVisibleTo(ventana) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// One Tab (or Shift+Tab) as a student presses it, and where the focus went. A spreadsheet grid
// walks its columns with Tab before it lets go: those steps count as one.
inline QWidget* Tabula(bool adelante) {
    QWidget* antes = QApplication::focusWidget();
    for (int pasos = 1;; ++pasos) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab,
                        adelante ? Qt::NoModifier : Qt::ShiftModifier);
        QCoreApplication::processEvents();
        QWidget* w = QApplication::focusWidget();
        auto* hoja = qobject_cast<Rejilla*>(w);
        if (w != antes || !hoja || !hoja->SpreadsheetKeys() || pasos >= hoja->Cols()) return w;
    }
}

inline QString Titulo(VentanaLeccion* v, QWidget* pagina) {
    return QStringLiteral("página %1 (%2)")
        .arg(v->Paginas().indexOf(pagina) + 1)
        .arg(Nombre(pagina));
}

// What is wrong with Tab on one page, shown; empty when nothing is.
inline QStringList FaltasDePagina(VentanaLeccion* v, QWidget* pagina) {
    QStringList faltas;
    const QString titulo = Titulo(v, pagina);
    QList<QWidget*> declarado;
    for (QWidget* w : v->OrdenDeclarado(pagina))
        if (TomaTab(Receptor(w), v)) declarado << Receptor(w);
    bool propios = false;
    for (QWidget* w : pagina->findChildren<QWidget*>())
        propios = propios || (TomaTab(w, v) && !w->objectName().startsWith(u"qt_"));
    if (propios && v->OrdenDeclarado(pagina).size() == v->OrdenDeclarado(nullptr).size())
        return {titulo + QStringLiteral(": sin orden declarado")};
    if (declarado.isEmpty()) return {titulo + QStringLiteral(": nada toma el foco")};

    QWidget* inicio = declarado.first();
    inicio->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    if (QApplication::focusWidget() != inicio)
        return {titulo + QStringLiteral(": %1 no toma el foco").arg(Nombre(inicio))};
    QStringList paradas;
    QWidget* anterior = inicio;
    for (qsizetype i = 0; i < 2 * declarado.size() + 8; ++i) {
        QWidget* w = Tabula(true);
        // A page with nothing of its own but the tabs keeps the focus on them.
        if (w == inicio && declarado.size() == 1) break;
        if (w == anterior) {
            faltas << titulo + QStringLiteral(": Tab no sale de %1").arg(Nombre(w));
            break;
        }
        anterior = w;
        if (w == inicio) break;
        paradas << Nombre(w);
        if (!w) break;
        if (!declarado.contains(w)) {
            QWidget* dueno = nullptr;
            for (QWidget* p = w->parentWidget(); p && !dueno; p = p->parentWidget())
                if (declarado.contains(p)) dueno = p;
            faltas << titulo + (dueno ? QStringLiteral(": parada dentro de %1 (%2)")
                                            .arg(Nombre(dueno), Nombre(w))
                                      : QStringLiteral(": parada no declarada %1").arg(Nombre(w)));
        }
        // The page's caption is what a control gets when nothing names it.
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        const QString nombre = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        if (qEnvironmentVariableIsSet("QUELDA_TRAZA_TAB"))
            qInfo("%s: %s «%s»", qPrintable(titulo), qPrintable(Nombre(w)), qPrintable(nombre));
        if (nombre.isEmpty() || w->property("quelda_nombreDePagina").toBool())
            faltas << titulo + QStringLiteral(": parada sin nombre %1").arg(Nombre(w));
    }
    if (QApplication::focusWidget() != inicio && faltas.isEmpty())
        faltas << titulo + QStringLiteral(": Tab no vuelve a %1 (trampa)").arg(Nombre(inicio));
    QStringList esperado;
    for (qsizetype i = 1; i < declarado.size(); ++i) esperado << Nombre(declarado[i]);
    if (faltas.isEmpty() && paradas != esperado)
        faltas << titulo + QStringLiteral(": el orden es «%1» y el declarado «%2»")
                               .arg(paradas.join(QStringLiteral(", ")),
                                    esperado.join(QStringLiteral(", ")));
    // And back the other way, Shift+Tab.
    if (faltas.isEmpty()) {
        QStringList atras;
        for (qsizetype i = 0; i < declarado.size() - 1; ++i) {
            atras.prepend(Nombre(Tabula(false)));
        }
        if (atras != esperado)
            faltas << titulo + QStringLiteral(": hacia atrás el orden es «%1»")
                                   .arg(atras.join(QStringLiteral(", ")));
    }
    return faltas;
}

}  // namespace recorrido_tab

// Every page of a shown window but `salvo` walked with Tab: what is wrong, for the message.
inline QStringList FaltasDeTabulacion(VentanaLeccion* v, const QList<int>& salvo = {}) {
    v->activateWindow();
    if (!QTest::qWaitForWindowActive(v)) return {QStringLiteral("la ventana no se activa")};
    QStringList faltas;
    const QList<QWidget*> paginas = v->Paginas();
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        if (salvo.contains(int(i) + 1)) continue;
        v->MuestraPagina(paginas[i]);
        QCoreApplication::processEvents();
        faltas << recorrido_tab::FaltasDePagina(v, paginas[i]);
    }
    return faltas;
}
