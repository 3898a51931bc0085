#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include "shell/Lecciones.h"

class Animacion;
class BotonMarcha;
class QAbstractButton;
class QFrame;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTextBrowser;
class Trabajo;

// One text to read, as EvaluaExpresion reads it.
struct LecturaDeCaja {
    QString texto;
    std::optional<double> cota = std::nullopt;
    bool entero = false;
    // A refused bound shows "El mayor número permitido es …" (else it only gives "Error").
    bool avisaCota = true;
};
// How a reading that runs as a job shows itself: the inputs of `pagina` (of the whole
// window when null) go off but `boton`, which stops it meanwhile with the stop picture of
// `marcha`, or with the "Detener" caption when it has none.
struct ParadaDeLectura {
    QWidget* pagina = nullptr;
    QAbstractButton* boton = nullptr;
    BotonMarcha* marcha = nullptr;
};
// What every lesson window shares: its caption and icon, the help page address `URL`, the page
// layout (a tab strip over stacked page frames with the introduction view in the first, or a
// tabbed dialog, or one page), F1 help where the lesson has it, the one way its handlers read
// a box, the stop of its long computations, and a safe close while one of them runs.
class VentanaLeccion : public QWidget {
    Q_OBJECT

public:
    explicit VentanaLeccion(const DescripcionLeccion& descripcion, QWidget* parent = nullptr);
    ~VentanaLeccion() override;

    const DescripcionLeccion& Descripcion() const { return descripcion_; }
    // The working folder followed by the lesson's help page, computed on every read.
    QString URL() const;

    using Lectura = LecturaDeCaja;
    using Parada = ParadaDeLectura;
    // The one way a handler reads its boxes. Hands the values (each as EvaluaExpresion gives
    // it: empty for blanks, "Error" for a failure or a refused bound) to `entonces`: before
    // returning when no text calls a costly function, otherwise from a job of the window. A
    // stopped or failed reading, or a closed window, never calls `entonces`.
    void Lee(const QList<Lectura>& lecturas, std::function<void(const QStringList&)> entonces,
             const Parada& parada = {});
    void Lee(const Lectura& lectura, std::function<void(const QString&)> entonces,
             const Parada& parada = {});
    // A reading started by a change of `caja`: it turns nothing off, a newer text stops an
    // older reading, and only the value of the text the box still holds is delivered.
    void LeeAlCambiar(QLineEdit* caja, const Lectura& lectura,
                      std::function<void(const QString&)> entonces);
    // A click while a reading of the button's page runs as a job: its own button stops it
    // (once), any other does nothing. False when no reading of that page runs.
    bool AtiendeLectura(QAbstractButton* pulsado);
    // A reading of this window runs as a job.
    bool Leyendo() const;
    // Closed by the user: hidden, its jobs stopped, and deleted once no handler of it is on the
    // stack. A closed window is never shown again.
    bool EstaCerrada() const { return cerrada_; }

    // Frames of the tab-strip layout, counted from 1 (nullptr outside).
    QFrame* PanelFicha(int i) const;
    int FichaActual() const;
    void MuestraFicha(int i);  // selects tab i and brings its frame forward

    // The pages of any layout, in the order of their tabs: the frames of the tab strip, the
    // dialog's pages, or the one page; the page showing, and the page that holds `w`.
    QList<QWidget*> Paginas() const;
    QWidget* PaginaActual() const;
    void MuestraPagina(QWidget* pagina);
    QWidget* PaginaQueContiene(QWidget* w) const;

    // The keyboard's path through a page, in reading order (top to bottom, then left to
    // right, a grid where it stands): Tab goes from the page's tabs through `controles` and
    // back, whatever the geometry. `pagina` is a page or a widget on it. Multi-line boxes and
    // text viewers among them let Tab move on. A control that serves two pages is declared
    // on both.
    void DeclaraOrden(QWidget* pagina, const QList<QWidget*>& controles);
    // What every page's path has before and after its own controls: the page tabs by default
    // (a toolbar, a status bar of the window go here).
    void DeclaraMarco(const QList<QWidget*>& antes, const QList<QWidget*>& despues = {});
    // The whole path of a page as declared: the frame's controls before, the page's, the
    // frame's after.
    QList<QWidget*> OrdenDeclarado(QWidget* pagina) const;
    // The focus back into the window (it is brought forward): to the control that had it
    // last, or else to the first stop of the page showing.
    void TomaElFoco();

    // A computation of this window runs: a job on its way.
    bool Calculando() const;

    // The inputs inside `zona` (boxes, buttons, grids, option buttons) that are enabled now,
    // but `excepto`: what a job turns off while it runs.
    static QList<QWidget*> EntradasDe(QWidget* zona, const QList<QWidget*>& excepto = {});

    // Plays the success or failure clip of the session in a player.
    static void ReproduceVeredicto(Animacion* reproductor, bool acierto);

    // The keyboard's ways round the window: the next or previous page (Ctrl+Tab), a stop of
    // every running computation (Escape; false when none runs), and the one button of the
    // page of a box (Enter).
    void CambiaDePagina(int paso);
    bool DetieneCalculos();

signals:
    void Cerrada();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    // The layout's pieces; which exist depends on the layout.
    QTabBar* tsTema = nullptr;
    QStackedWidget* fichas_ = nullptr;
    QVector<QFrame*> panelesFicha_;
    QTextBrowser* wbIntro = nullptr;
    QTabWidget* dialogo_ = nullptr;
    QWidget* paginaUnica_ = nullptr;

    // Tabbed-dialog windows: moves a panel that serves two pages into page i (from 0), the one
    // now showing, keeping its place inside the page.
    void MuevePanelAPagina(QWidget* panel, int pagina);
    // Chains the showing page's declared path (after the window has moved a panel about).
    void AplicaOrden();

    // Loads URL into the introduction view (or its own short page when the file is missing).
    void CargaIntroduccion();

private:
    void ConstruyePestanas();
    void ConstruyeDialogo();
    void ConstruyeUnica();
    class FiltroTeclas;
    FiltroTeclas* filtroTeclas_ = nullptr;
    bool FiltraTeclas(QObject* objeto, QEvent* evento);
    bool PulsaBotonDePagina(QLineEdit* caja);

    struct LectorEnFondo;
    struct LectorDeCambios;
    LectorEnFondo& LectorDe(QWidget* pagina);
    void LanzaLectura(LectorEnFondo& lector, const QList<Lectura>& lecturas,
                      std::function<void(const QStringList&)> entonces);
    void LanzaLecturaDeCambio(QLineEdit* caja);

    DescripcionLeccion descripcion_;
    bool cerrada_ = false;
    std::map<QWidget*, std::unique_ptr<LectorEnFondo>> lectores_;
    std::map<QLineEdit*, std::unique_ptr<LectorDeCambios>> lectoresDeCambios_;
    std::map<QWidget*, QList<QPointer<QWidget>>> ordenes_;
    QList<QPointer<QWidget>> marcoAntes_, marcoDespues_;
    bool marcoDeclarado_ = false;
};

// The window of a lesson whose pages are not built yet: its caption, its icon and its
// introduction page.
VentanaLeccion* CreaLeccionProvisional(const QString& nombre, QWidget* parent = nullptr);
