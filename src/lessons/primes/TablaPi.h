#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include <QObject>
#include <QPointer>

class QPushButton;
class Trabajo;
class QTextBrowser;
class QTextTable;

// The table π(x), x / ln x and Li(x) for x = 10^3 … 10^18 on the primes lesson's help page,
// computed on a worker thread when the student asks for it with the button under the page.
// The page's own table (the one whose header reads x, π(x), x / ln x, Li(x)) is filled in
// place, row by row, as the counts arrive; the largest takes a few seconds on every core.
class TablaPi : public QObject {
    Q_OBJECT

public:
    static constexpr int kPrimerExponente = 3;
    static constexpr int kUltimoExponente = 18;

    TablaPi(QTextBrowser* pagina, QWidget* ficha);
    ~TablaPi() override;

    QPushButton* Boton() const { return cmdTablaPi_; }

private:
    void cmdTablaPi_Click();
    void Fila(int exponente, int64_t pi);
    QTextTable* Tabla() const;

    QPointer<QTextBrowser> pagina_;
    QPushButton* cmdTablaPi_ = nullptr;
    // The counts, a job of the window's: closing it stops the rows still to come (the one
    // under way cannot be interrupted and is dropped).
    Trabajo* trabajo_ = nullptr;
    bool hecha_ = false;
};
