/*
 * Fills a help page's existing table with π(x), x / ln x and Li(x) for powers of ten, counting on
 * a worker and writing on its notices. A click launches the job, which stores each count in a
 * shared vector and then announces how many are ready. The notice and the final callback read that
 * many counts back and pass them to Fila, which finds the table again through Tabla for each row.
 */
#include "lessons/primes/TablaPi.h"

#include <cmath>
#include <vector>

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
#include "shell/TrabajoEnFondo.h"

namespace {

const QString kPatron = QStringLiteral("#,###,###,##0");

// The result must fit 64 signed bits: 10^18 does, 10^19 would not.
int64_t PotenciaDeDiez(int exponente) {
    int64_t x = 1;
    for (int i = 0; i < exponente; ++i) x *= 10;
    return x;
}

// Selects the cell from its first to its last position, so insertText replaces what was there and
// writing a row twice leaves one number.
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
    trabajo_ = new Trabajo(this);
}

TablaPi::~TablaPi() = default;

// Searches only the top-level frames for a table with four columns, at least two rows and π(x)
// heading its second column. Null means the page is gone or has no such table.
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
    if (trabajo_->EnCurso() || hecha_) return;
    cmdTablaPi_->setEnabled(false);
    // The rows arrive as they are counted: the job writes them here and tells how many.
    auto cuentas = std::make_shared<std::vector<std::atomic<int64_t>>>(
        size_t(kUltimoExponente - kPrimerExponente + 1));
    // Rewrites from the first row up to the announced one, so a notice that went missing would
    // cost no row.
    trabajo_->AlAvisar([this, cuentas](qint64 hechas) {
        for (int e = kPrimerExponente; e < kPrimerExponente + hechas; ++e)
            Fila(e, (*cuentas)[size_t(e - kPrimerExponente)].load());
    });
    trabajo_->Lanza<int>(
        [cuentas](const Trabajo::Encargo& encargo) {
            int hechas = 0;
            for (int e = kPrimerExponente; e <= kUltimoExponente && !encargo.Parado(); ++e) {
                (*cuentas)[size_t(e - kPrimerExponente)] = PiDe(PotenciaDeDiez(e));
                // The count is stored before it is announced, so whoever hears n finds the first n
                // slots filled.
                encargo.Avisa(++hechas);
            }
            return hechas;
        },
        [this, cuentas](int hechas, bool) {
            for (int e = kPrimerExponente; e < kPrimerExponente + hechas; ++e)
                Fila(e, (*cuentas)[size_t(e - kPrimerExponente)].load());
            hecha_ = true;
        });
}

// Row 0 is the header, so 10^3 goes to row 1 and 10^18 to row 16. For 10^3 the third column gets
// 1000 / 6.9078 = 144.76, rounded to 145.
void TablaPi::Fila(int exponente, int64_t pi) {
    QTextTable* tabla = Tabla();
    const int fila = exponente - kPrimerExponente + 1;
    if (!tabla || fila >= tabla->rows() || pi < 0) return;
    const double x = double(PotenciaDeDiez(exponente));
    EscribeCelda(tabla, fila, 1, Formato(pi, kPatron));
    EscribeCelda(tabla, fila, 2, Formato(int64_t(std::llround(x / std::log(x))), kPatron));
    EscribeCelda(tabla, fila, 3, Formato(int64_t(std::llround(LiDe(x))), kPatron));
}
