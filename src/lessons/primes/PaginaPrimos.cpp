/*
 * Helpers the pages of the lesson inherit: they build named and styled controls, lay out the
 * page's column and test whether an evaluated text is a whole number. The makers leave ownership
 * of each control to the parent widget passed in. CapaDeFicha installs its layout on the page
 * itself, so it is meant to be called once per page.
 */
#include "lessons/primes/PaginaPrimos.h"

#include <algorithm>

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "bignum/ModBigNum.h"
#include "core/Formato.h"
#include "widgets/Twips.h"

PaginaPrimos::PaginaPrimos(VentanaLeccion& ventana, QWidget* parent)
    : QWidget(parent), ventana_(ventana) {}

// The sign is accepted, so a caller that wants a positive number must reject "-7" itself.
bool PaginaPrimos::EsEnteroDecimal(const QString& texto) {
    if (texto.isEmpty() || texto.startsWith(kError)) return false;
    const int desde = texto.startsWith(u'-') ? 1 : 0;
    // A lone "-" has nothing after the sign: desde is 1 and so is the size.
    if (desde == texto.size()) return false;
    for (int i = desde; i < texto.size(); ++i)
        if (!texto[i].isDigit()) return false;
    return true;
}

QLabel* PaginaPrimos::Etiqueta(const QString& nombre, const QString& texto, QWidget* padre) {
    return Nombrado(new QLabel(texto, padre), nombre);
}

QLabel* PaginaPrimos::Titulo(const QString& nombre, const QString& texto, QWidget* padre) {
    QLabel* l = Etiqueta(nombre, texto, padre);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    return l;
}

QToolButton* PaginaPrimos::BotonGrafico(const QString& nombre, const QString& consejo,
                                        QWidget* padre) {
    auto* b = Nombrado(new QToolButton(padre), nombre);
    b->setToolTip(consejo);
    b->setAutoRaise(false);
    b->setMinimumSize(36, 32);
    return b;
}

QVBoxLayout* PaginaPrimos::CapaDeFicha() {
    auto* capa = new QVBoxLayout(this);
    const int m = TwipsAPixeles(200);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(TwipsAPixeles(120));
    return capa;
}

QString PaginaPrimos::Transcurrido(const QDateTime& inicio) {
    // If the system clock is set back after inicio the difference is negative, and it is shown as
    // zero.
    return FormatoTiempo(std::max<int64_t>(0, inicio.secsTo(QDateTime::currentDateTime())));
}
