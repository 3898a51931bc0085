/*
 * Builds a small always-on-top tool window with three labelled fields and keeps it in a corner of
 * the screen. The constructor creates the fields before it sizes the window, because the height
 * comes from the finished layout. Each showing passes through showEvent, which places the window
 * again. The fields are public members that nothing here fills or reads: that is left to the code
 * that uses the window.
 */
#include "lessons/rsa/FormClaveRSA.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include "widgets/Imagenes.h"
#include "widgets/Twips.h"

namespace {

QLineEdit* Campo(QWidget* padre, const QString& nombre, const QColor& fondo, bool bloqueado) {
    auto* campo = new QLineEdit(padre);
    campo->setObjectName(nombre);
    campo->setReadOnly(bloqueado);
    QPalette p = campo->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, Qt::black);
    campo->setPalette(p);
    campo->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    return campo;
}

}  // namespace

FormClaveRSA::FormClaveRSA(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormClaveRSA"));
    setWindowTitle(QStringLiteral("Clave"));
    setWindowIcon(IconoPorNombre(QStringLiteral("RSA")));
    ConstruyeControles();
    resize(TwipsAPixeles(6000), sizeHint().height());
}

void FormClaveRSA::ConstruyeControles() {
    // Only the field for t can be typed in; the read-only ones are still filled from code with
    // setText.
    txtDestQ = Campo(this, QStringLiteral("txtDestQ"), QColor(192, 255, 192), true);
    txtDestS = Campo(this, QStringLiteral("txtDestS"), QColor(192, 255, 192), true);
    TxtDestT = Campo(this, QStringLiteral("TxtDestT"), QColor(255, 192, 192), false);
    auto* capa = new QFormLayout(this);
    const QFont fija(QStringLiteral("Liberation Mono"), 10);
    for (const auto& [texto, campo] :
         {std::pair{"q =", txtDestQ}, {"s =", txtDestS}, {"t =", TxtDestT}}) {
        auto* etiqueta = new QLabel(QString::fromUtf8(texto), this);
        etiqueta->setFont(fija);
        capa->addRow(etiqueta, campo);
    }
}

void FormClaveRSA::ColocaEnEsquina() {
    const QScreen* pantalla = screen();
    if (!pantalla) return;
    const QRect area = pantalla->availableGeometry();
    // The frame's size is used, title bar and borders included, so that the whole window fits in
    // the available area, which leaves out docks and task bars.
    const QSize marco = frameGeometry().size();
    move(area.right() - marco.width() - TwipsAPixeles(50),
         area.bottom() - marco.height() - TwipsAPixeles(50, Qt::Vertical));
}

void FormClaveRSA::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    ColocaEnEsquina();
}
