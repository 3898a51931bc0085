#pragma once
#include <QPointer>
#include <QVector>
#include <QWidget>

#include "core/Anidamiento.h"
#include "shell/Lecciones.h"

class Animacion;
class QFrame;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTextBrowser;

// What every lesson window shares: its caption and icon, the help page address `URL`, the page
// layout (a tab strip over stacked page frames with the introduction view in the first, or a
// tabbed dialog, or one page), F1 help where the lesson has it, the stop request of its long
// computations, and a safe close while one of them runs.
class VentanaLeccion : public QWidget {
    Q_OBJECT

public:
    explicit VentanaLeccion(const DescripcionLeccion& descripcion, QWidget* parent = nullptr);
    ~VentanaLeccion() override;

    const DescripcionLeccion& Descripcion() const { return descripcion_; }
    // The working folder followed by the lesson's help page, computed on every read.
    QString URL() const;

    // Set by the stop buttons and by closing; long computations check it after every DoEvents.
    bool Parar = false;
    // Closed by the user: hidden, its jobs stopped, and deleted once no handler of it is on the
    // stack. A closed window is never shown again.
    bool EstaCerrada() const { return cerrada_; }

    // Frames of the tab-strip layout, counted from 1 (nullptr outside).
    QFrame* PanelFicha(int i) const;
    int FichaActual() const;
    void MuestraFicha(int i);  // selects tab i and brings its frame forward

    // Marks a computation that runs on the interface thread and yields with DoEvents: while
    // one is on the stack, a closed window stays alive (hidden) until it has unwound.
    class Computo {
    public:
        explicit Computo(VentanaLeccion* ventana);
        ~Computo();
        Computo(const Computo&) = delete;
        Computo& operator=(const Computo&) = delete;

    private:
        QPointer<VentanaLeccion> ventana_;
        BucleAnidado anidado_;
    };
    // A computation of this window runs: a loop on the stack or a job on its way.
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

    // Loads URL into the introduction view (or its own short page when the file is missing).
    void CargaIntroduccion();

private:
    void ConstruyePestanas();
    void ConstruyeDialogo();
    void ConstruyeUnica();
    class FiltroTeclas;
    FiltroTeclas* filtroTeclas_ = nullptr;
    bool FiltraTeclas(QObject* objeto, QEvent* evento);
    QWidget* PaginaQueContiene(QWidget* w) const;
    bool PulsaBotonDePagina(QLineEdit* caja);

    DescripcionLeccion descripcion_;
    int computos_ = 0;
    bool cerrada_ = false;
};

// The window of a lesson whose pages are not built yet: its caption, its icon and its
// introduction page.
VentanaLeccion* CreaLeccionProvisional(const QString& nombre, QWidget* parent = nullptr);
