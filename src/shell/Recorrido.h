#pragma once
#include <memory>

#include <QString>

class FormPrincipal;
class QTemporaryDir;
class QWidget;
class VentanaLeccion;

// The hidden "--recorrido" mode: a tour of the real program as a student would take it. It
// works in a temporary working folder with temporary settings (set up by the constructor,
// before anything reads a setting, and removed by the destructor), opens every lesson from
// the menu and the spreadsheet from the toolbar, runs each window's main action on a worked
// input, then starts the long loops and closes the main window while they run. One line per
// check goes to standard error.
class Recorrido {
public:
    Recorrido();
    ~Recorrido();
    Recorrido(const Recorrido&) = delete;
    Recorrido& operator=(const Recorrido&) = delete;

    // False when the temporary folder or the clips and pages could not be set up.
    bool Preparado() const { return preparado_; }
    // The tour itself: 0 when every check passed, 1 otherwise.
    int Ejecuta(FormPrincipal& principal);

private:
    void Comprueba(const QString& nombre, bool ok, const QString& detalle = {});
    VentanaLeccion* Abre(const QString& nombre, int fila);

    void Presentacion();
    void Fibonacci();
    void Euclides();
    void Primos();
    void Unidades();
    void RSA();
    bool ClaveRSA(VentanaLeccion* v, const QString& q1, const QString& q2);
    bool PaginaDeEnvio(VentanaLeccion* v);
    void MensajeEntreDosUsuarios(VentanaLeccion* v, const QString& claveLuis);
    void TCR();
    void RecursionComplejidad();
    void RecursionModular();
    void FuncionesRecursivas();
    void HojaDeCalculo();
    void BuclesYCierre();

    std::unique_ptr<QTemporaryDir> carpeta_;
    FormPrincipal* principal_ = nullptr;
    bool preparado_ = false;
    int fallos_ = 0;
};
