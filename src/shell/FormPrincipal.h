#pragma once
#include <functional>
#include <limits>

#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

class Animacion;
class QLabel;
class QFrame;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QToolButton;
class Rejilla;
class VentanaLeccion;
class formAcercaDe;

// The program's frame: a side panel with the lesson menu and the shield clip, a toolbar with
// the calculator and the spreadsheet, and the lesson windows as children of its document area.
class FormPrincipal : public QMainWindow {
    Q_OBJECT

public:
    using Fabrica = std::function<VentanaLeccion*(QWidget* parent)>;

    // The timers' interval is a parameter so that tests need not wait ten seconds.
    explicit FormPrincipal(int intervaloTemporizadores = 10000, QWidget* parent = nullptr);
    ~FormPrincipal() override;

    // The window of a lesson (by object name, "FormPrimos"), built by a registered factory or,
    // until the lesson has one, as its provisional window.
    static void RegistraLeccion(const QString& nombre, Fabrica fabrica);

    // Opens (or brings forward) the lesson window of a menu row; other rows do nothing.
    void AbreLeccion(int fila);
    // The same by the window's object name ("FormPrimos").
    void AbreVentana(const QString& nombre);
    // The spreadsheet, as the toolbar's "calc" button opens it.
    void AbreHojaDeCalculo();
    // Starts the desktop's calculator; quietly nothing when there is none.
    void AbreCalculadora();
    // The About window, non-modal (the splash at start-up).
    formAcercaDe* MuestraAcercaDe();

    // For tests and the splash: the parts a user sees.
    Rejilla* FlexMenu() const { return flexMenu_; }
    Animacion* Escudo() const { return ccrpAnimation_; }
    QMdiArea* Documentos() const { return mdi_; }
    QFrame* PanelOpciones() const { return panelOpciones_; }
    QWidget* Separador() const { return splitter_; }
    QTimer* Timer() { return &timer_; }
    QTimer* TimerEscudo() { return &timerEscudo_; }
    int FilaResaltada() const { return filaResaltada_; }
    VentanaLeccion* Leccion(const QString& nombre) const;
    // The frame's own controls, in the order Tab goes round them: the lesson menu and the
    // toolbar's buttons (the lessons have their own round).
    QList<QWidget*> CicloDelMarco() const;
    // The key of each of the frame's buttons, as its tooltip and a screen reader show it.
    static QKeySequence TeclaCalculadora() { return QKeySequence(Qt::ALT | Qt::Key_C); }
    static QKeySequence TeclaHoja() { return QKeySequence(Qt::ALT | Qt::Key_H); }
    static QKeySequence TeclaAcercaDe() { return QKeySequence(Qt::ALT | Qt::Key_S); }
    int AnchoPanelTwips() const;
    void TicEscudoParaPrueba() { TicEscudo(); }

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool focusNextPrevChild(bool siguiente) override;

private:
    void Construye();
    void TamanoInicial();
    int AnchoPanelParaElMenu() const;
    QRect LugarDeVentanaNueva(int abiertas) const;
    void ConstruyeBarra();
    QToolButton* BotonDeBarra(QAction* accion, const QString& nombre, const QKeySequence& tecla);
    void ConstruyeAutor();
    void ConstruyeTeclas();
    // F6: from the lesson menu to the active lesson, and back.
    void CambiaDePanel();
    // After a lesson has closed: the next open lesson, or else the menu, takes the focus.
    void TrasCerrarLeccion();
    void ActivaLeccion(QMdiSubWindow* sub);
    void ConstruyeMenu();
    void MenuSobre(int fila);
    void TicEscudo();
    void TicSplash();
    void EventoEscudo(QEvent* evento);
    void EventoSeparador(QEvent* evento);
    void TerminaArrastre(int x);
    void Disponer();
    void DisponerPanel();

    QToolBar* toolbar_ = nullptr;
    QWidget* central_ = nullptr;
    QFrame* panelOpciones_ = nullptr;
    QWidget* splitter_ = nullptr;
    Rejilla* flexMenu_ = nullptr;
    Animacion* ccrpAnimation_ = nullptr;
    QMdiArea* mdi_ = nullptr;
    QToolButton* calculadora_ = nullptr;
    QToolButton* hoja_ = nullptr;
    QToolButton* panelAutor_ = nullptr;
    QLabel* labelAutor_ = nullptr;
    QLabel* imgAcercaDe_ = nullptr;
    QTimer timerEscudo_;
    QTimer timer_;
    QPointer<formAcercaDe> acercaDe_;

    int filaResaltada_ = 0;
    static constexpr int kSinArrastre = std::numeric_limits<int>::max();
    int origenArrastre_ = kSinArrastre;  // pixels inside the splitter
    int anchoPanel_ = 0;                 // pixels
};
