#pragma once
// What a screen reader finds in a window, through Qt's own accessibility interfaces.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include "shell/Accesibilidad.h"

namespace arbol_accesible {

inline bool EsPiezaDeQt(const QWidget* w) {
    if (w->objectName().startsWith(QStringLiteral("qt_"))) return true;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (p->objectName().startsWith(QStringLiteral("qt_scrollarea"))) return true;
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractItemView*>(p) ||
            qobject_cast<const QTextEdit*>(p) || qobject_cast<const QPlainTextEdit*>(p))
            return true;
    }
    return false;
}

}  // namespace arbol_accesible

// The object names (or class names) of the widgets under `raiz` that a user can focus or read
// and that have no accessible name. Empty when the window is fully named.
inline QStringList ControlesSinNombre(QWidget* raiz) {
    QAccessible::setActive(true);
    Accesibilidad::NombraArbol(raiz);
    QStringList sinNombre;
    QList<QWidget*> todos = raiz->findChildren<QWidget*>();
    todos.prepend(raiz);
    for (QWidget* w : todos) {
        if (arbol_accesible::EsPiezaDeQt(w)) continue;
        const bool seLee = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                           qobject_cast<QTabBar*>(w) || qobject_cast<QAbstractButton*>(w);
        if (!seLee && !(w->focusPolicy() & Qt::TabFocus)) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || iface->text(QAccessible::Name).trimmed().isEmpty())
            sinNombre << (w->objectName().isEmpty()
                              ? QString::fromLatin1(w->metaObject()->className()) +
                                    QStringLiteral(" en ") + w->parentWidget()->objectName()
                              : w->objectName());
    }
    return sinNombre;
}

// The accessible name of the child `nombre` of `raiz` (its object name); "<no existe>" when
// there is none.
inline QString NombreAccesible(QWidget* raiz, const QString& nombre) {
    QAccessible::setActive(true);
    Accesibilidad::NombraArbol(raiz);
    QWidget* w = raiz->findChild<QWidget*>(nombre);
    if (!w) return QStringLiteral("<no existe>");
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QTemporaryDir>
#include <QTest>

#include "core/Dialogos.h"
#include "shell/clsSesion.h"
#include "support/ImpresionQt.h"
#include "widgets/Lienzo.h"

// WCAG's contrast ratio of two colours (1 to 21).
inline double Contraste(const QColor& a, const QColor& b) {
    const auto canal = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luz = [&](const QColor& c) {
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double l1 = luz(a), l2 = luz(b);
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// The enabled controls under `raiz` whose text has less than 4.5:1 against their background,
// with the ratio. Decorations (the title's shadow) say so with the property "decorativo".
inline QStringList TextosSinContraste(QWidget* raiz) {
    QStringList pobres;
    QList<QWidget*> todos = raiz->findChildren<QWidget*>();
    todos.prepend(raiz);
    for (QWidget* w : todos) {
        if (arbol_accesible::EsPiezaDeQt(w) || !w->isEnabled() ||
            w->property("decorativo").toBool())
            continue;
        w->ensurePolished();
        const QPalette& p = w->palette();
        QColor letra, fondo;
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
            letra = p.color(l->foregroundRole());
            fondo = p.color(l->backgroundRole());
        } else if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                   qobject_cast<QTextEdit*>(w) || qobject_cast<QAbstractItemView*>(w)) {
            letra = p.color(QPalette::Text);
            fondo = p.color(QPalette::Base);
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            letra = p.color(b->foregroundRole());
            fondo = p.color(b->backgroundRole());
        } else {
            continue;
        }
        const double r = Contraste(letra, fondo);
        if (r < 4.5) pobres << QStringLiteral("%1 %2:1").arg(w->objectName()).arg(r, 0, 'f', 2);
    }
    return pobres;
}

// A colour as it shows over `fondo` (an outline of black at 35 % is a grey).
inline QColor SobreFondo(const QColor& c, const QColor& fondo) {
    const double a = c.alphaF();
    return QColor::fromRgbF(float(c.redF() * a + fondo.redF() * (1 - a)),
                            float(c.greenF() * a + fondo.greenF() * (1 - a)),
                            float(c.blueF() * a + fondo.blueF() * (1 - a)));
}

// The items of the plots under `raiz` that do not stand out 4.5:1 from the plot's background:
// a shape or point by its fill or its outline, a line or a label by its colour. Light fills
// pass when an outline that does stand out draws them.
inline QStringList GraficosSinContraste(QWidget* raiz) {
    QStringList pobres;
    for (Lienzo* lienzo : raiz->findChildren<Lienzo*>()) {
        const QColor fondo = lienzo->ColorFondo().isValid()
                                 ? lienzo->ColorFondo()
                                 : lienzo->palette().color(QPalette::Window);
        const auto ve = [&](const QColor& c) {
            return c.isValid() && c.alpha() > 0 && Contraste(SobreFondo(c, fondo), fondo) >= 4.5;
        };
        const auto anota = [&](Lienzo::Id id, const char* tipo) {
            pobres << QStringLiteral("%1 %2 %3")
                          .arg(lienzo->objectName(), QString::fromLatin1(tipo))
                          .arg(id);
        };
        // Handles count up from 1 and are never reused: a long run of none is the end.
        for (Lienzo::Id id = 1, vacios = 0; vacios < 2000; ++id) {
            if (const Lienzo::Figura* f = lienzo->FiguraDe(id)) {
                vacios = 0;
                if (f->visible && !ve(f->relleno) && !(f->estiloBorde != Qt::NoPen && ve(f->borde)))
                    anota(id, "figura");
            } else if (const Lienzo::Linea* l = lienzo->LineaDe(id)) {
                vacios = 0;
                if (l->visible && !ve(l->color)) anota(id, "línea");
            } else if (const Lienzo::Etiqueta* e = lienzo->EtiquetaDe(id)) {
                vacios = 0;
                const QColor detras = e->fondo.isValid() ? e->fondo : fondo;
                if (e->visible && !e->texto.isEmpty() && Contraste(e->color, detras) < 4.5)
                    anota(id, "etiqueta");
            } else if (const Lienzo::Puntos* p = lienzo->PuntosDe(id)) {
                vacios = 0;
                if (p->visible && !ve(p->relleno) && !ve(p->borde)) anota(id, "puntos");
            } else {
                ++vacios;
            }
        }
    }
    return pobres;
}

// A window opened as a student opens it, in a working folder of its own.
class VentanaAccesible {
public:
    explicit VentanaAccesible(const std::function<QWidget*()>& fabrica) {
        Sesion().setCarpeta(carpeta_.path());
        ventana_.reset(fabrica());
        ventana_->resize(1280, 860);
        ventana_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(ventana_.get()));
    }
    ~VentanaAccesible() {
        ventana_.reset();
        Sesion().setCarpeta(QString());
    }
    QWidget* get() const { return ventana_.get(); }

private:
    QTemporaryDir carpeta_;
    GrabadorDialogos dialogos_;
    std::unique_ptr<QWidget> ventana_;
};

// Every control of the window has a name and readable text, and the controls that carry
// results the expected name.
inline void CompruebaNombres(
    const std::function<QWidget*()>& fabrica,
    const std::vector<std::pair<const char*, const char*>>& esperados = {}) {
    VentanaAccesible v(fabrica);
    SCOPED_TRACE(v.get()->objectName().toStdString());
    // The watch's own table names these controls by object name: a renamed one would lose it.
    for (const QString& control : Accesibilidad::NombradosEn(v.get()->objectName()))
        EXPECT_NE(v.get()->findChild<QWidget*>(control), nullptr)
            << "la tabla de nombres nombra " << control.toStdString() << ", que no existe";
    EXPECT_THAT(ControlesSinNombre(v.get()), testing::IsEmpty());
    EXPECT_THAT(TextosSinContraste(v.get()), testing::IsEmpty());
    EXPECT_THAT(GraficosSinContraste(v.get()), testing::IsEmpty());
    for (const auto& [objeto, nombre] : esperados)
        EXPECT_EQ(NombreAccesible(v.get(), QString::fromUtf8(objeto)), QString::fromUtf8(nombre))
            << objeto;
}
