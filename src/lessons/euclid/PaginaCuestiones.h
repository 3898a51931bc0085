#pragma once
#include <memory>

#include <QVector>
#include <QWidget>

class Animacion;
class BotonMarcha;
class QLabel;
class QLineEdit;
class QPushButton;
class VentanaLeccion;

// The page "Cuestiones": the student proposes a and b on which Euclid's algorithm makes exactly
// n divisions, and the page answers with the success or the failure clip.
class PaginaCuestiones : public QWidget {
    Q_OBJECT

public:
    PaginaCuestiones(VentanaLeccion& ventana, QWidget* parent);
    ~PaginaCuestiones() override;

    void CompruebaProblema();

private:
    void CreaControles();
    void CreaMarco();
    void Disponer();

    VentanaLeccion& ventana_;
    QLabel* Label8 = nullptr;
    QLabel* Label6 = nullptr;
    QWidget* Frame1 = nullptr;
    QVector<QLabel*> Label7;
    QLineEdit* TxtN = nullptr;
    QVector<QLineEdit*> txtP1;
    QPushButton* cmdProblema = nullptr;
    std::unique_ptr<BotonMarcha> marcha_;  // the stop of the reading of the three boxes
    Animacion* ccrpAnimation = nullptr;
};
