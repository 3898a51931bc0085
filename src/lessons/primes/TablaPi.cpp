#include "lessons/primes/TablaPi.h"

#include <cmath>
#include <thread>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include "bignum/ConteoPrimos.h"
#include "core/Formato.h"

namespace {

const QString kPatron = QStringLiteral("#,###,###,##0");

int64_t PotenciaDeDiez(int exponente) {
    int64_t x = 1;
    for (int i = 0; i < exponente; ++i) x *= 10;
    return x;
}

void EscribeCelda(QTextTable* tabla, int fila, int columna, const QString& texto) {
    QTextCursor cursor = tabla->cellAt(fila, columna).firstCursorPosition();
    cursor.setPosition(tabla->cellAt(fila, columna).lastCursorPosition().position(),
                       QTextCursor::KeepAnchor);
    cursor.insertText(texto);
}

}  // namespace

TablaPi::TablaPi(QTextBrowser* pagina, QWidget* ficha) : QObject(ficha), pagina_(pagina) {
    cmdTablaPi_ =
        new QPushButton(QStringLiteral("Calcular π(x), x / ln x y Li(x) hasta 10¹⁸"), ficha);
    cmdTablaPi_->setObjectName(QStringLiteral("cmdTablaPi"));
    cmdTablaPi_->setAccessibleName(QStringLiteral("Calcular la tabla de π(x) hasta 10¹⁸"));
    if (auto* capa = qobject_cast<QBoxLayout*>(ficha->layout()))
        capa->addWidget(cmdTablaPi_, 0, Qt::AlignLeft);
    connect(cmdTablaPi_, &QPushButton::clicked, this, &TablaPi::cmdTablaPi_Click);
}

TablaPi::~TablaPi() {
    abandonada_->store(true);
}

QTextTable* TablaPi::Tabla() const {
    if (!pagina_) return nullptr;
    for (QTextFrame* marco : pagina_->document()->rootFrame()->childFrames()) {
        auto* tabla = qobject_cast<QTextTable*>(marco);
        if (!tabla || tabla->columns() != 4 || tabla->rows() < 2) continue;
        const QTextCursor inicio = tabla->cellAt(0, 1).firstCursorPosition();
        QTextCursor celda = inicio;
        celda.setPosition(tabla->cellAt(0, 1).lastCursorPosition().position(),
                          QTextCursor::KeepAnchor);
        if (celda.selectedText() == QStringLiteral("π(x)")) return tabla;
    }
    return nullptr;
}

void TablaPi::cmdTablaPi_Click() {
    // Once started, the table is filled once: further clicks do nothing.
    if (enMarcha_) return;
    enMarcha_ = true;
    cmdTablaPi_->setEnabled(false);
    QPointer<TablaPi> yo(this);
    std::thread([yo, abandonada = abandonada_] {
        for (int e = kPrimerExponente; e <= kUltimoExponente && !abandonada->load(); ++e) {
            const int64_t pi = PiDe(PotenciaDeDiez(e));
            // Delivered through the application, which outlives the window: the pointer is
            // looked at on the interface thread only.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [yo, e, pi] {
                    if (yo) yo->Fila(e, pi);
                },
                Qt::QueuedConnection);
        }
    }).detach();
}

void TablaPi::Fila(int exponente, int64_t pi) {
    QTextTable* tabla = Tabla();
    const int fila = exponente - kPrimerExponente + 1;
    if (!tabla || fila >= tabla->rows() || pi < 0) return;
    const double x = double(PotenciaDeDiez(exponente));
    EscribeCelda(tabla, fila, 1, Formato(pi, kPatron));
    EscribeCelda(tabla, fila, 2, Formato(int64_t(std::llround(x / std::log(x))), kPatron));
    EscribeCelda(tabla, fila, 3, Formato(int64_t(std::llround(LiDe(x))), kPatron));
}
