/*
 * Announces messages to screen readers: each window keeps one tiny child widget holding the latest
 * text, and an accessibility factory exposes it as a notification whose name is that text.
 */
#include "shell/AvisoAccesible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Qt's widgets have no notification role: the notice says so itself.
class InterfazAviso : public QAccessibleWidget {
public:
    explicit InterfazAviso(AvisoAccesible* aviso)
        : QAccessibleWidget(aviso, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<AvisoAccesible*>(widget())->Texto();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* FabricaAviso(const QString& clase, QObject* objeto) {
    if (clase == QStringLiteral("AvisoAccesible"))
        return new InterfazAviso(static_cast<AvisoAccesible*>(objeto));
    // Null leaves other classes to the remaining factories and Qt's own.
    return nullptr;
}

}  // namespace

AvisoAccesible::AvisoAccesible(QWidget* ventana) : QWidget(ventana) {
    // A static initializer runs once, so later notices don't install the factory again.
    static const bool fabrica = (QAccessible::installFactory(FabricaAviso), true);
    Q_UNUSED(fabrica);
    setObjectName(QStringLiteral("aviso"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
}

void AvisoAccesible::Anuncia(QWidget* ventana, const QString& texto) {
    if (!ventana || texto.trimmed().isEmpty()) return;
    // Direct children only: a notice inside a nested widget is not this window's.
    auto* aviso = ventana->findChild<AvisoAccesible*>(QString(), Qt::FindDirectChildrenOnly);
    if (!aviso) aviso = new AvisoAccesible(ventana);
    // Line breaks and repeated spaces collapse, so "a\n b" becomes "a b".
    aviso->texto_ = texto.simplified();
    // Coming into view is what the reader speaks.
    aviso->hide();
    aviso->raise();
    aviso->show();
}
