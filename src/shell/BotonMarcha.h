#pragma once
#include <QPixmap>
#include <QPointer>
#include <QString>

class QAbstractButton;
class Trabajo;

// The two shared pictures of the start/stop buttons, loaded once at start-up.
QPixmap& PicSiguiente();
QPixmap& PicStop();
void CargaImagenesCompartidas();

// A button that starts a long computation and stops it on a second click: it shows
// PicSiguiente with its action tooltip, or PicStop with its stop tooltip while running. A stop
// is a state: once asked for, further clicks do nothing until the run has ended. The click
// handler goes:
//   if (AtiendeLectura(boton)) return;
//   if (marcha.EnMarcha()) { if (marcha.Detiene()) trabajo->Detener(); return; }
//   Lee(…, [](valor) { …validate…; marcha.MuestraParada(); trabajo->Lanza(…, entrega); });
// and the job's completion calls marcha.MuestraInicio().
class BotonMarcha {
public:
    // Property of the button while a run can still be stopped with its click (Escape uses it).
    static constexpr const char* kEnMarcha = "quelda_enMarcha";

    BotonMarcha(QAbstractButton* boton, const QString& accion,
                const QString& parada = QStringLiteral("Detener cálculo"));
    // A run is under way (also while it winds down after a stop).
    bool EnMarcha() const { return enMarcha_; }
    bool Deteniendo() const { return deteniendo_; }
    // The stop click: the start picture comes back at once. True the first time only.
    bool Detiene();
    // The run has ended (or never started): the button is ready for the next one.
    void MuestraInicio();
    // A run starts.
    void MuestraParada();
    QAbstractButton* Boton() const { return boton_; }

private:
    void PonInicio();

    QAbstractButton* boton_;
    QString accion_;
    QString parada_;
    bool enMarcha_ = false;
    bool deteniendo_ = false;
};

// A text button that becomes the stop of the job it starts: "Detener" with the stop tooltip
// while the job runs, its own caption and tooltip again when the job has delivered.
class ParadaDeTexto {
public:
    // A click while the job runs: the button that started it stops it (once: a stop is a
    // state), any other does nothing. False when no job runs, and the click may start one.
    bool AtiendeClic(Trabajo& trabajo, QAbstractButton* pulsado) const;
    void Marca(QAbstractButton* boton);
    void Quita();

private:
    QPointer<QAbstractButton> boton_;
    QString texto_;
    QString consejo_;
};
