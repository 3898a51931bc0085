#pragma once
#include <QVector>
#include <QWidget>

class Animacion;
class QLabel;
class QLineEdit;
class QPushButton;

// The page "Cuestiones": the student proposes a and b on which Euclid's algorithm makes exactly
// n divisions, and the page answers with the success or the failure clip.
class PaginaCuestiones : public QWidget {
    Q_OBJECT

public:
    explicit PaginaCuestiones(QWidget* parent = nullptr);

    void CompruebaProblema();

private:
    void CreaControles();
    void CreaMarco();
    void Disponer();

    QLabel* Label8 = nullptr;
    QLabel* Label6 = nullptr;
    QWidget* Frame1 = nullptr;
    QVector<QLabel*> Label7;
    QLineEdit* TxtN = nullptr;
    QVector<QLineEdit*> txtP1;
    QPushButton* cmdProblema = nullptr;
    Animacion* ccrpAnimation = nullptr;
};
