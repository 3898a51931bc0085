#pragma once
#include <QStringList>

#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"

class Animacion;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Rejilla;

// The lesson on the Chinese remainder theorem: a random system of congruences with pairwise
// coprime moduli, the student's solution checked against the library's, or the library's shown.
class FormTCR : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormTCR(QWidget* parent = nullptr);

    static constexpr int FilasDatos = 50;

private:
    void CreaControles();
    void Dispone();
    void Conecta();

    void Propone();
    void Resuelve();
    void Comprueba();
    void TextosDelSistema(QStringList& residuos, QStringList& modulos) const;
    static void EvaluaSistema(QStringList& residuos, QStringList& modulos);
    // The complete rows of the grid, in order: residues and moduli.
    bool LeeSistema(QStringList& residuos, QStringList& modulos) const;
    void PermiteRespuesta(bool permitir);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtNumEcuaciones = nullptr;
    QPushButton* cmdProblema1 = nullptr;
    Rejilla* FlexTCR = nullptr;
    QPushButton* cmdResolver1 = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtSol1 = nullptr;
    QPushButton* cmdSol1 = nullptr;
    QLabel* lblVeredicto = nullptr;  // what the check found, in words
    QLabel* imgTCR = nullptr;
    Animacion* ccrpAnimation = nullptr;
    Trabajo* trabajo_ = nullptr;
};
