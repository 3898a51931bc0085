#pragma once
#include <memory>

#include <QStringList>

#include "shell/VentanaLeccion.h"

class Animacion;
class BotonMarcha;
class QAbstractButton;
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
    ~FormTCR() override;

    static constexpr int FilasDatos = 50;

private:
    void CreaControles();
    void Dispone();
    void Conecta();

    void Propone();
    void Resuelve();
    void Comprueba();
    // The complete rows of the grid as typed, in order: residues and moduli.
    void TextosDelSistema(QStringList& residuos, QStringList& modulos) const;
    // Reads the grid's complete rows (a cell may hold any expression, Fi() of a large number
    // included) and the texts of `mas` after them; `entonces` gets the residues, the moduli
    // and the values of `mas`.
    void LeeSistema(const QStringList& mas,
                    std::function<void(const QStringList& residuos, const QStringList& modulos,
                                       const QStringList& otros)>
                        entonces,
                    QAbstractButton* boton, BotonMarcha* marcha = nullptr);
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
    std::unique_ptr<BotonMarcha> marchaSol1_;
};
