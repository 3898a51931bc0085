#pragma once
#include <QVector>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Rejilla;

// The page "Ecuación diofántica": the change-giving problem a·x + b·y = c, solved again on
// every keystroke in a, b or c.
class PaginaDiofantica : public QWidget {
    Q_OBJECT

public:
    explicit PaginaDiofantica(QWidget* parent = nullptr);

    void ResuelveEcuacion();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CreaControles();
    QLabel* CreaEtiqueta(const QString& nombre, const QString& texto, bool times = false);
    void Disponer();
    void Conecta();
    void AlCambiar(int i);
    void AjustaColumnas(int pixeles);

    QLabel* LabelEnunciado1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QVector<QLineEdit*> txtNo;
    QLabel* lblSoluciones = nullptr;
    QPlainTextEdit* TxtSoluciones = nullptr;
    Rejilla* FlexEcuacion = nullptr;
};
