/*
 * Tests the program's main frame, its lesson windows, its About box and the search for the working
 * folder. CarpetaDePrueba builds a temporary folder and records message boxes, questions and
 * programs to be opened instead of showing or running them; Principal adds a visible FormPrincipal
 * working in that folder. The tests act through mouse, keys and direct calls, then look at
 * windows, focus and the recorded lists. Session folder, settings, current directory, language and
 * environment variables are shared by the whole process, so what a test changes there is put back.
 * The last tests close windows while a nested event loop is still running and check that deletion
 * waits for it.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include "core/Anidamiento.h"
#include "core/Dialogos.h"
#include "core/DoEvents.h"
#include "platform/Sistema.h"
#include "shell/Arranque.h"
#include "shell/BotonMarcha.h"
#include "shell/DialogosQt.h"
#include "shell/FormPrincipal.h"
#include "shell/ModGlobal.h"
#include "shell/VentanaLeccion.h"
#include "shell/clsSesion.h"
#include "shell/formAcercaDe.h"
#include "support/Esperas.h"
#include "support/Teclado.h"
#include "widgets/Animacion.h"
#include "widgets/EscritorAvi.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

namespace {

// A working folder of the test's own, with the shield clip (any bytes will do for the test
// of its presence) and a help page.
class CarpetaDePrueba : public testing::Test {
protected:
    void SetUp() override {
        // Cleared here as well as in TearDown, since a folder stored by an earlier run that broke
        // off would change how the search for the working folder goes.
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
        QDir(carpeta.path()).mkpath(QStringLiteral("ClipArt"));
        QDir(carpeta.path()).mkpath(QStringLiteral("Doc"));
        QVector<QImage> fotogramas;
        // Three frames, because the shield test expects Fotogramas() to be 3. The comma keeps both
        // calls in the loop's single statement: the image is added first and then filled in place.
        for (QRgb color : {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200)})
            fotogramas.push_back(QImage(8, 8, QImage::Format_RGB32)), fotogramas.back().fill(color);
        ASSERT_TRUE(EscritorAvi::Escribe(
            QDir(carpeta.path()).filePath(QStringLiteral("ClipArt/escudo.avi")), fotogramas, 40000,
            FormatoAvi::Paleta8));
        Escribe(QStringLiteral("Doc/Primos.html"), "<html><body><h1>Primos</h1></body></html>");
        Escribe(QStringLiteral("Doc/Fibonacci.html"),
                "<html><body><h1>Fibonacci</h1></body></html>");
        // Takes the place of opening a program, so a test sees the command line in abiertos and
        // nothing starts. The function holds this, so TearDown has to take it away before the
        // fixture goes.
        FijaAbridorPrueba([this](const QString& programa, const QStringList& argumentos) {
            // With no arguments the joined text ends in a blank; trimmed() removes it, so
            // "/usr/bin/hardinfo" can be compared exactly.
            abiertos << (programa + u' ' + argumentos.join(u' ')).trimmed();
            return true;
        });
    }
    void TearDown() override {
        FijaAbridorPrueba({});
        // The session outlives the test, and its folder is about to be deleted with carpeta.
        Sesion().setCarpeta(QString());
        QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda")).clear();
    }
    // The path is relative to the test's folder, and its subfolder must exist already. Opening
    // with WriteOnly empties the file first, so a second call replaces the contents.
    void Escribe(const QString& relativo, const QByteArray& bytes) {
        QFile f(QDir(carpeta.path()).filePath(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir carpeta;
    // Stays empty, so it serves as a folder that exists but lacks the shield clip.
    QTemporaryDir otra;
    GrabadorDialogos dialogos;
    QStringList abiertos;
};

TEST_F(CarpetaDePrueba, SinPreguntaCuandoLaCarpetaTieneElEscudo) {
    Sesion().setCarpeta(carpeta.path());
    EXPECT_TRUE(CompruebaCarpetaDeTrabajo());
    EXPECT_TRUE(dialogos.preguntas.empty());
}

TEST_F(CarpetaDePrueba, DosPreguntasYFinSilenciosoSiNuncaAparece) {
    Sesion().setCarpeta(otra.path());
    // The answers are used up in order, one for each question. Both are wrong, so the check gives
    // up after the second question and shows no message.
    dialogos.respuestasTexto = {QStringLiteral("/no/existe"), QStringLiteral("/tampoco")};
    EXPECT_FALSE(CompruebaCarpetaDeTrabajo());
    ASSERT_EQ(dialogos.preguntas.size(), 2u);
    EXPECT_EQ(dialogos.preguntas[0].pregunta,
              QStringLiteral("¿Dónde se encuentran los ficheros del sistema Quelda?"));
    EXPECT_EQ(dialogos.preguntas[0].titulo, QStringLiteral("Carpeta de trabajo"));
    EXPECT_TRUE(dialogos.mensajes.empty());
    // The wrong answer is stored, so the next start asks again.
    EXPECT_EQ(QSettings(QStringLiteral("Quelda"), QStringLiteral("Quelda"))
                  .value(QStringLiteral("Programa/Carpeta")),
              QStringLiteral("/tampoco"));
}

TEST_F(CarpetaDePrueba, LaSegundaRespuestaConSeparadorFinalSirve) {
    Sesion().setCarpeta(otra.path());
    // The first answer fails and the second works, although it ends in a separator. The session
    // keeps the text as typed, with that separator.
    dialogos.respuestasTexto = {QStringLiteral("/no/existe"), carpeta.path() + QStringLiteral("/")};
    EXPECT_TRUE(CompruebaCarpetaDeTrabajo());
    EXPECT_EQ(dialogos.preguntas.size(), 2u);
    EXPECT_EQ(Sesion().carpeta(), carpeta.path() + QStringLiteral("/"));
}

// Adds the main window to the folder fixture. The session folder and the current directory are set
// before FormPrincipal is built, and TearDown undoes things in reverse: the window goes first,
// while the folder, the session and the recorded dialogs are still there.
class Principal : public CarpetaDePrueba {
protected:
    void SetUp() override {
        CarpetaDePrueba::SetUp();
        Sesion().setCarpeta(carpeta.path());
        anterior = QDir::currentPath();
        QDir::setCurrent(carpeta.path());
        principal = std::make_unique<FormPrincipal>(50);
        // A fixed size, so that the mouse positions and splitter limits do not depend on the size
        // the window chooses for itself.
        principal->resize(1000, 700);
        principal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
    }
    void TearDown() override {
        principal.reset();
        // The old directory has to be current again before the temporary folder is removed.
        QDir::setCurrent(anterior);
        CarpetaDePrueba::TearDown();
    }
    QString anterior;
    // Counts the lesson windows open in the frame's document area, whichever is active.
    int Ventanas() const { return int(principal->Documentos()->subWindowList().size()); }
    std::unique_ptr<FormPrincipal> principal;
};

TEST_F(Principal, UnaVentanaPorLeccionTraidaAlFrente) {
    // Row 2 is FormPrimos. Opening row 0 puts another window in front, so the second call for row
    // 2 has to bring the first window back: the count stays at 2 and the active one is Primos
    // again.
    principal->AbreLeccion(2);
    principal->AbreLeccion(0);
    EXPECT_EQ(Ventanas(), 2);
    principal->AbreLeccion(2);
    EXPECT_EQ(Ventanas(), 2);
    QMdiSubWindow* activa = principal->Documentos()->activeSubWindow();
    ASSERT_NE(activa, nullptr);
    EXPECT_EQ(activa->widget()->objectName(), QStringLiteral("FormPrimos"));
    EXPECT_EQ(activa->widget()->windowTitle(), QStringLiteral("Primos"));
}

TEST_F(Principal, FilasFueraDelMenuNoAbrenNada) {
    // The menu has rows 0 to 8, so -1 and 9 are the nearest values outside it on either side.
    principal->AbreLeccion(-1);
    principal->AbreLeccion(9);
    Rejilla* menu = principal->FlexMenu();
    // Well below the last row of the menu.
    QTest::mouseMove(menu->viewport(), QPoint(20, menu->viewport()->height() - 3));
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                      QPoint(20, menu->viewport()->height() - 3));
    EXPECT_EQ(Ventanas(), 0);
}

TEST_F(Principal, ElMenuResaltaLaFilaBajoElPunteroYLaAbre) {
    Rejilla* menu = principal->FlexMenu();
    const QPoint fila3(30, menu->rowViewportPosition(3) + 5);
    // Two different points in the same row, so that the second is a real movement even if the
    // pointer was already near.
    QTest::mouseMove(menu->viewport(), fila3 + QPoint(1, 0));
    QTest::mouseMove(menu->viewport(), fila3);
    EXPECT_EQ(principal->FilaResaltada(), 3);
    // Row 0 is checked too, so that a menu with all its rows in bold would not pass.
    EXPECT_TRUE(menu->CellFontBold(3, 0));
    EXPECT_FALSE(menu->CellFontBold(0, 0));
    EXPECT_EQ(menu->toolTip(), QStringLiteral("Unidades"));
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {}, fila3);
    ASSERT_EQ(Ventanas(), 1);
    EXPECT_EQ(principal->Documentos()->subWindowList()[0]->widget()->objectName(),
              QStringLiteral("FormUnidades"));
}

// Without a mouse: the menu takes the focus, arrows move through it, Enter opens the lesson,
// and Ctrl+F6 goes round the open lessons.
TEST_F(Principal, ElMenuYLasLeccionesSeUsanConElTeclado) {
    Rejilla* menu = principal->FlexMenu();
    menu->setFocus();
    ASSERT_TRUE(menu->hasFocus());
    // Gives an empty name when no window is active, so a failed comparison shows that instead of
    // reading through a null pointer.
    const auto activa = [this] {
        QMdiSubWindow* sub = principal->Documentos()->activeSubWindow();
        return sub ? sub->widget()->objectName() : QString();
    };
    // Three steps down from row 0 reach row 3, FormUnidades. The later three steps up lead from
    // row 3 back to row 0, FormFibonacci.
    Teclea(principal.get(), {"Down", "Down", "Down", "Return"});
    EXPECT_EQ(principal->FilaResaltada(), 3);
    EXPECT_EQ(activa(), QStringLiteral("FormUnidades"));
    // The opened lesson is now the active window, so the menu needs the focus again before it can
    // get the arrows.
    menu->setFocus();
    Teclea(principal.get(), {"Up", "Up", "Up", "Return"});
    EXPECT_EQ(activa(), QStringLiteral("FormFibonacci"));
    ASSERT_EQ(Ventanas(), 2);
    // With two lessons open, one press goes to the other and a second press comes back.
    Teclea(principal.get(), {"Ctrl+F6"});
    EXPECT_EQ(activa(), QStringLiteral("FormUnidades"));
    Teclea(principal.get(), {"Ctrl+F6"});
    EXPECT_EQ(activa(), QStringLiteral("FormFibonacci"));
}

// The frame without a mouse: Tab goes round the menu and the toolbar's buttons, each of which
// shows its key; Alt+H opens the sheet with the keys going into it; F6 goes between the menu
// and the active lesson; a closed lesson gives the focus to the one used before it, the last
// one to the menu.
TEST_F(Principal, ElMarcoSeUsaConElTeclado) {
    principal->FlexMenu()->setFocus();
    QStringList ronda;
    // Four presses make the full round: three buttons and then the menu, where it began.
    for (int i = 0; i < 4; ++i) {
        Teclea(principal.get(), {"Tab"});
        ronda << Foco();
    }
    EXPECT_EQ(ronda, (QStringList{"Calculadora (QToolButton)", "calc (QToolButton)",
                                  "PanelAutor (QToolButton)", "FlexMenu (Rejilla)"}));
    Teclea(principal.get(), {"Shift+Tab"});
    EXPECT_EQ(Foco(), QStringLiteral("PanelAutor (QToolButton)"));
    Teclea(principal.get(), {"F10"});
    EXPECT_EQ(Foco(), QStringLiteral("Calculadora (QToolButton)"));
    for (const char* nombre : {"Calculadora", "calc", "PanelAutor"}) {
        auto* boton = principal->findChild<QToolButton*>(QString::fromLatin1(nombre));
        ASSERT_NE(boton, nullptr) << nombre;
        // The tooltip has to end with the key in the same native spelling, for instance " (Alt+H)"
        // for a button whose shortcut is Alt+H.
        const QString tecla = boton->shortcut().toString(QKeySequence::NativeText);
        EXPECT_FALSE(tecla.isEmpty()) << nombre;
        EXPECT_TRUE(boton->toolTip().endsWith(QStringLiteral(" (%1)").arg(tecla))) << nombre;
    }

    // Looks the lesson up afresh at each call, because it may have been closed meanwhile. It holds
    // only if the lesson is open and the focus is on something inside it.
    const auto enLeccion = [this](const char* nombre) {
        VentanaLeccion* v = principal->Leccion(QString::fromLatin1(nombre));
        return v && v->isAncestorOf(QApplication::focusWidget());
    };
    Teclea(principal.get(), {"Alt+H"});
    ASSERT_TRUE(EsperaA([&] { return enLeccion("FormCalc"); })) << Foco().toStdString();
    Teclea(principal.get(), {"F6"});
    EXPECT_EQ(Foco(), QStringLiteral("FlexMenu (Rejilla)"));
    Teclea(principal.get(), {"F6"});
    EXPECT_TRUE(enLeccion("FormCalc")) << Foco().toStdString();
    // Shift+F6 goes from the sheet to the menu, and three steps down and Return open row 3. The
    // sheet thus becomes the lesson used before, the one that must get the focus when Ctrl+W
    // closes FormUnidades.
    Teclea(principal.get(), {"Shift+F6", "Down", "Down", "Down", "Return"});
    EXPECT_TRUE(enLeccion("FormUnidades")) << Foco().toStdString();

    Teclea(principal.get(), {"Ctrl+W"});
    ASSERT_TRUE(EsperaA([&] { return enLeccion("FormCalc"); })) << Foco().toStdString();
    EXPECT_EQ(principal->Leccion(QStringLiteral("FormUnidades")), nullptr);
    Teclea(principal.get(), {"Ctrl+W"});
    ASSERT_TRUE(EsperaA([] { return Foco() == QStringLiteral("FlexMenu (Rejilla)"); }))
        << Foco().toStdString();

    Teclea(principal.get(), {"Alt+S"});
    // The About box is recognised by its class name among the active windows, and the wait is
    // needed because activation arrives as an event.
    ASSERT_TRUE(EsperaA([] {
        return QApplication::activeWindow() &&
               QApplication::activeWindow()->inherits("formAcercaDe");
    }));
    QApplication::activeWindow()->close();
}

// Each drag starts from where the previous one left the splitter; the release point is where
// the splitter's left edge ends up, in pixels of the frame.
TEST_F(Principal, ElSeparadorRespetaSusLimites) {
    QWidget* separador = principal->Separador();
    const int anchoMarco = PixelesATwips(principal->centralWidget()->width());
    const int borde = TwipsAPixeles(60);
    struct Caso {
        const char* nombre;
        int izquierda;  // pixels
        int anchoTwips;
    };
    const int w = principal->centralWidget()->width();
    // Positions beyond either end stop 60 twips from it, and the two positions exactly at 60 are
    // allowed. At 96 dots per inch 60 twips are 4 pixels, so the last case asks for 5 pixels, or
    // 75 twips, and is not corrected.
    const Caso casos[] = {
        {"muy a la izquierda", -5000, 60},
        {"muy a la derecha", 5000 + w, anchoMarco - 60},
        {"en medio", w / 2, PixelesATwips(w / 2)},
        {"exactamente en 60", borde, 60},
        {"exactamente a 60 del borde derecho", w - borde, anchoMarco - 60},
        {"un pixel dentro de 60", borde + 1, PixelesATwips(borde + 1)},
    };
    for (const Caso& c : casos) {
        // Mouse positions are relative to the splitter, which is pressed 2 pixels inside. With its
        // edge at 200 and a target of 500, the release is at 2 + 500 - 200 = 302, a movement of
        // 300. Reading x() anew in each round takes in the previous drag.
        const QPoint desde(2, 100), hasta(2 + c.izquierda - separador->x(), 100);
        QTest::mousePress(separador, Qt::LeftButton, {}, desde);
        QTest::mouseRelease(separador, Qt::LeftButton, {}, hasta);
        // The margin of 15 twips is one pixel at 96 dots per inch, enough for rounding between the
        // two units.
        EXPECT_NEAR(principal->AnchoPanelTwips(), c.anchoTwips, 15) << c.nombre;
    }
}

TEST_F(Principal, CadaVentanaNuevaSeAbreEnteraDentroDelArea) {
    // Nine lessons and the sheet make ten windows, enough to show whether a cascade would run out
    // of the area.
    for (int fila = 0; fila < 9; ++fila) principal->AbreLeccion(fila);
    principal->AbreHojaDeCalculo();
    // Subwindows are children of the viewport, so its rectangle and their geometry use the same
    // coordinates.
    const QRect area = principal->Documentos()->viewport()->rect();
    QSet<QPoint> esquinas;
    for (QMdiSubWindow* sub : principal->Documentos()->subWindowList()) {
        EXPECT_TRUE(area.contains(sub->geometry())) << qPrintable(sub->widget()->objectName());
        esquinas.insert(sub->pos());
    }
    EXPECT_GT(esquinas.size(), 1);  // still a cascade, not one window over the other
}

// A lesson that watches one of its controls (as the sieve's and the sheet's grids are
// watched) and passes what it does not handle on to the lesson-window base.
class LeccionQueVigila : public VentanaLeccion {
public:
    explicit LeccionQueVigila(const QString& nombre)
        : VentanaLeccion(*DescripcionLeccionDe(nombre)), rejilla(new Rejilla(this)) {
        rejilla->setRows(3);
        rejilla->setCols(3);
        // The filter is the window itself, so a key pressed in the grid reaches the eventFilter
        // inherited from VentanaLeccion first.
        rejilla->installEventFilter(this);
    }
    Rejilla* rejilla;
};

TEST_F(CarpetaDePrueba, F1PorVentanaYControlQueLoPasa) {
    Sesion().setCarpeta(carpeta.path());
    FormPrincipal principal(100000);
    principal.show();
    struct Caso {
        const char* ventana;
        bool abreAyuda;
    };
    // FormPrimos has a page in the folder and yet F1 opens nothing there: what counts is the
    // lesson, not whether a page exists.
    for (const Caso& c :
         {Caso{"FormPrimos", false}, Caso{"FormCalc", false}, Caso{"FormFibonacci", true},
          Caso{"FormRecursión2", true}, Caso{"FormRSA", false}}) {
        abiertos.clear();
        auto* ventana = new LeccionQueVigila(QString::fromUtf8(c.ventana));
        QMdiSubWindow* sub = principal.Documentos()->addSubWindow(ventana);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->show();
        ventana->rejilla->setFocus();
        // Sent to the grid and not to the window, so the key has to pass through the event filter
        // to have an effect.
        QTest::keyClick(ventana->rejilla, Qt::Key_F1);
        EXPECT_EQ(abiertos.size(), c.abreAyuda ? 1 : 0)
            << c.ventana << ": " << qPrintable(abiertos.join(u' '));
        sub->close();
    }
}

TEST_F(Principal, ElEscudoSeParaConUnaLeccionActivaYVuelveSinNinguna) {
    ASSERT_EQ(principal->Escudo()->Fotogramas(), 3);
    // Makes the timer's step by hand, so the test need not wait for it to start the clip.
    principal->TicEscudoParaPrueba();
    EXPECT_TRUE(principal->Escudo()->EnReproduccion());
    principal->AbreLeccion(2);
    // Stopping and starting again follow the change of active window, so both are awaited, with a
    // limit, instead of checked at once.
    EXPECT_TRUE(EsperaA([&] { return !principal->Escudo()->EnReproduccion(); }, 5000));
    principal->Documentos()->closeAllSubWindows();
    EXPECT_TRUE(EsperaA([&] { return principal->Escudo()->EnReproduccion(); }, 5000));
}

TEST_F(Principal, ElAcercaDeEscondeLaPrincipalYAlCerrarseApagaElTemporizador) {
    // A QPointer turns null if the box deletes itself on closing, so the tests can ask about it
    // afterwards.
    QPointer<formAcercaDe> acerca = principal->MuestraAcercaDe();
    EXPECT_FALSE(principal->isVisible());
    EXPECT_EQ(acerca->windowTitle(), QStringLiteral("Acerca de Quelda"));
    auto* aceptar = acerca->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(aceptar, nullptr);
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_TRUE(principal->isVisible());
    EXPECT_FALSE(principal->Timer()->isActive());
}

TEST_F(Principal, EnterYEscapeCierranElAcercaDe) {
    for (const Qt::Key tecla : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QPointer<formAcercaDe> acerca = principal->MuestraAcercaDe();
        ASSERT_FALSE(principal->isVisible());
        // The keys go where the focus starts: on "Aceptar", never on "Información...".
        ASSERT_NE(acerca->focusWidget(), nullptr);
        EXPECT_EQ(acerca->focusWidget()->objectName(), QStringLiteral("cmdOK"));
        QTest::keyClick(acerca->focusWidget(), tecla);
        EXPECT_TRUE(acerca.isNull() || !acerca->isVisible()) << tecla;
        EXPECT_TRUE(principal->isVisible()) << tecla;
        // Deletions asked for with deleteLater wait for an event loop, and none runs here. Sending
        // them now removes this round's box before the next one opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Principal, ElTemporizadorCierraElAcercaDe) {
    principal->Timer()->start();
    QPointer<formAcercaDe> acerca = principal->MuestraAcercaDe();
    EXPECT_TRUE(EsperaA([&] { return acerca.isNull() || !acerca->isVisible(); }, 5000));
    EXPECT_TRUE(principal->isVisible());
}

TEST_F(Principal, SinInformacionDelSistemaLoDice) {
    // Names the file that StartSysInfo reads in place of the registry. It does not exist yet, so
    // the first call finds nothing and shows the message.
    qputenv("QUELDA_REGISTRO",
            QDir(carpeta.path()).filePath(QStringLiteral("registro.ini")).toLocal8Bit());
    QPointer<formAcercaDe> acerca = principal->MuestraAcercaDe();
    acerca->StartSysInfo();
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("System Information Is Unavailable At This Time"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Ninguno);

    // Now the location is given, but it is an empty folder without the program, so a second
    // message follows.
    Escribe(QStringLiteral("registro.ini"),
            "[SOFTWARE\\Microsoft\\Shared Tools Location]\r\nMSINFO=" + otra.path().toLocal8Bit() +
                "\r\n");
    acerca->StartSysInfo();
    EXPECT_EQ(dialogos.mensajes.size(), 2u);

    // The file is replaced, so this key stands alone. It names the program itself, which is
    // opened, and the count of messages stays at 2.
    Escribe(QStringLiteral("registro.ini"),
            "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\nPATH=/usr/bin/hardinfo\r\n");
    acerca->StartSysInfo();
    EXPECT_EQ(dialogos.mensajes.size(), 2u);
    EXPECT_EQ(abiertos.back(), QStringLiteral("/usr/bin/hardinfo"));
    qunsetenv("QUELDA_REGISTRO");
    acerca->close();
}

// The frame as a user first sees it, at the size it chooses for itself: inside the screen's
// available area, and every menu title whole in its cell (bold, as when highlighted, with
// its icon). Run also under Xvfb with a window manager, on two screen sizes.
TEST_F(CarpetaDePrueba, PrimeraVistaDentroDeLaPantallaConElMenuEntero) {
    Sesion().setCarpeta(carpeta.path());
    FormPrincipal principal(100000);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    const QRect disponible = principal.screen()->availableGeometry();
    EXPECT_LE(principal.frameGeometry().width(), disponible.width());
    EXPECT_LE(principal.frameGeometry().height(), disponible.height());
    EXPECT_LE(principal.width(), 1100);
    EXPECT_LE(principal.height(), 760);

    Rejilla* menu = principal.FlexMenu();
    QFont negrita = menu->font();
    negrita.setBold(true);
    const int celda = menu->columnWidth(0);
    // Together the two checks say that the column fills the viewport, with at most one pixel to
    // spare and no sideways scrolling.
    EXPECT_LE(celda, menu->viewport()->width());
    EXPECT_GE(celda, menu->viewport()->width() - 1);
    for (int fila = 0; fila < menu->Rows(); ++fila) {
        const QString titulo = menu->TextMatrix(fila, 0);
        // The fixed part is 32 + 12 + 2 = 46 pixels, so a title 100 pixels wide in bold needs a
        // cell of at least 146.
        const int necesario = 32 + QFontMetrics(negrita).horizontalAdvance(titulo) + 4 * 3 + 2;
        EXPECT_LE(necesario, celda) << qPrintable(titulo) << " en una celda de " << celda << " px";
    }
}

// A help page in the chosen language is shown where there is one; otherwise the Spanish one.
TEST_F(CarpetaDePrueba, LaAyudaSigueAlIdioma) {
    Sesion().setCarpeta(carpeta.path());
    QDir(carpeta.path()).mkpath(QStringLiteral("Doc/English"));
    Escribe(QStringLiteral("Doc/English/Primos.html"), "<html><body><h1>Primes</h1></body></html>");
    const QString anterior = Idioma();
    struct Caso {
        const char* idioma;
        const char* ventana;
        const char* pagina;
    };
    // Primos has a page in both languages and Fibonacci only the Spanish one. That covers the
    // translated page, the fallback from English, and Spanish chosen while an English page exists.
    for (const Caso& c : {Caso{"English", "FormPrimos", "/Doc/English/Primos.html"},
                          Caso{"English", "FormFibonacci", "/Doc/Fibonacci.html"},
                          Caso{"Español", "FormPrimos", "/Doc/Primos.html"}}) {
        // Idioma() gives a reference to the shared setting, and the window is created after the
        // change so that it takes the new language.
        Idioma() = QString::fromUtf8(c.idioma);
        std::unique_ptr<VentanaLeccion> v(CreaLeccionProvisional(QString::fromLatin1(c.ventana)));
        EXPECT_EQ(v->URL(), carpeta.path() + QString::fromUtf8(c.pagina)) << c.idioma << c.ventana;
    }
    // The checks in the loop are EXPECT, which go on after a failure, so the old language is put
    // back even then.
    Idioma() = anterior;
}

TEST_F(CarpetaDePrueba, LaLeccionMuestraSuIntroduccionYCambiaDeFicha) {
    Sesion().setCarpeta(carpeta.path());
    std::unique_ptr<VentanaLeccion> v(CreaLeccionProvisional(QStringLiteral("FormPrimos")));
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->URL(), carpeta.path() + QStringLiteral("/Doc/Primos.html"));
    auto* intro = v->findChild<QTextBrowser*>(QStringLiteral("wbIntro"));
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->toPlainText().contains(QStringLiteral("Primos")));
    EXPECT_NE(v->findChild<QFrame*>(QStringLiteral("PanelFicha(1)")), nullptr);

    // The folder has no page for this lesson, so the same browser has to show a notice instead of
    // staying blank.
    std::unique_ptr<VentanaLeccion> tcr(CreaLeccionProvisional(QStringLiteral("FormTCR")));
    auto* sinPagina = tcr->findChild<QTextBrowser*>(QStringLiteral("wbIntro"));
    ASSERT_NE(sinPagina, nullptr);
    EXPECT_TRUE(
        sinPagina->toPlainText().contains(QStringLiteral("No se encuentra la página de ayuda")));
}

TEST_F(CarpetaDePrueba, F1SoloDondeLaLeccionTieneAyuda) {
    Sesion().setCarpeta(carpeta.path());
    std::unique_ptr<VentanaLeccion> fibonacci(
        CreaLeccionProvisional(QStringLiteral("FormFibonacci")));
    std::unique_ptr<VentanaLeccion> primos(CreaLeccionProvisional(QStringLiteral("FormPrimos")));
    fibonacci->show();
    primos->show();
    // The introduction has the focus in normal use, so the key goes there and must still reach the
    // lesson. The lesson without help comes first, while abiertos is still empty.
    QTest::keyClick(primos->findChild<QTextBrowser*>(QStringLiteral("wbIntro")), Qt::Key_F1);
    EXPECT_TRUE(abiertos.isEmpty());
    QTest::keyClick(fibonacci->findChild<QTextBrowser*>(QStringLiteral("wbIntro")), Qt::Key_F1);
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith(QStringLiteral("/Doc/Fibonacci.html")));
}

TEST_F(CarpetaDePrueba, UnSegundoClicDetieneElCalculo) {
    QPushButton boton;
    BotonMarcha marcha(&boton, QStringLiteral("Calcular"));
    bool parar = false;
    int pasos = 0;
    // A model of a lesson's handler, entered twice. The first click runs the loop; the second
    // arrives inside processEvents, finds EnMarcha() true, sets parar and returns, and the loop of
    // the first then ends.
    QObject::connect(&boton, &QPushButton::clicked, [&] {
        parar = false;
        if (marcha.EnMarcha()) {
            parar = true;
            marcha.MuestraInicio();
            return;
        }
        marcha.MuestraParada();
        // The limit on the steps ends the test with a failure, not a hang, if the stop never takes
        // effect.
        while (!parar && pasos < 1000000) {
            ++pasos;
            // The click is queued, not called, and the processEvents call below delivers it as it
            // would a user's, so the loop normally ends at step 50.
            if (pasos == 50)
                QMetaObject::invokeMethod(&boton, &QPushButton::click, Qt::QueuedConnection);
            QCoreApplication::processEvents();
        }
        marcha.MuestraInicio();
    });
    boton.click();
    EXPECT_LT(pasos, 1000000);
    EXPECT_EQ(boton.toolTip(), QStringLiteral("Calcular"));
    EXPECT_EQ(boton.icon().pixmap(24).toImage(), PicSiguiente().toImage());
}

// A box that, like a real one, runs an event loop until it is answered or closed.
class CajasQueEsperan : public InterfazDialogos {
public:
    CajasQueEsperan() { FijaDialogos(this); }
    ~CajasQueEsperan() override { FijaDialogos(nullptr); }
    Respuesta MsgBox(const QString&, Botones, Icono, const QString&) override {
        QEventLoop bucle;
        // The loop lives on this call's stack, so its pointer must leave the list before the
        // function returns.
        bucles_ << &bucle;
        // Ends the wait after five seconds if nobody closes the box, so a failure cannot block the
        // run.
        QTimer::singleShot(5000, &bucle, &QEventLoop::quit);
        bucle.exec();
        bucles_.removeAll(&bucle);
        // Counted after the loop ends, so it gives the boxes that have finished, not those still
        // waiting.
        ++abiertas;
        return Respuesta::Cancelar;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    void CierraAbiertos() override {
        // quit() only tells a loop to end; each MsgBox removes its own entry later, so the list
        // does not change during this round.
        for (QEventLoop* b : bucles_) b->quit();
        ++cierres;
    }
    int abiertas = 0, cierres = 0;

private:
    QList<QEventLoop*> bucles_;
};

TEST_F(Principal, CerrarDuranteUnBucleBorraLaVentanaAlDesapilar) {
    principal->AbreVentana(QStringLiteral("FormPrimos"));
    QPointer<VentanaLeccion> v = principal->Leccion(QStringLiteral("FormPrimos"));
    ASSERT_FALSE(v.isNull());
    // The lesson's parent is the frame the document area puts round it, which is what a user
    // closes. Both must go in the end, so both are followed.
    QPointer<QWidget> marco = v->parentWidget();
    {
        // As a handler waiting in a box of its own.
        BucleAnidado anidado;
        EXPECT_TRUE(marco->close());
        EXPECT_TRUE(v->EstaCerrada());
        EXPECT_FALSE(marco->isVisible());
        // Pushes through any deletion already asked for, so the check below would catch a window
        // that had not waited for the loop to end.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_FALSE(v.isNull()) << "deleted under a loop of its own";
        // Opening the lesson again makes a new window, never the one going away.
        EXPECT_EQ(principal->Leccion(QStringLiteral("FormPrimos")), nullptr);
    }
    EXPECT_TRUE(EsperaA([&] { return v.isNull() && marco.isNull(); }, 5000));
}

// A lesson closed while one of its handlers waits in a real message box: the box closes, the
// handler goes on with its window alive, and the window goes only afterwards.
TEST_F(Principal, CerrarBajoUnaCajaDeVerdad) {
    DialogosQt reales;
    // Puts real boxes in place of the recorder. As reales is local, the recorder has to be set
    // again before the test returns.
    FijaDialogos(&reales);
    principal->AbreVentana(QStringLiteral("FormPrimos"));
    QPointer<VentanaLeccion> v = principal->Leccion(QStringLiteral("FormPrimos"));
    ASSERT_FALSE(v.isNull());
    QPointer<QWidget> marco = v->parentWidget();
    // Fires inside the box's own event loop, since the MsgBox call below does not return until the
    // box has closed.
    QTimer::singleShot(100, principal.get(), [&] { marco->close(); });
    // As a click handler of the window does.
    MsgBox(QStringLiteral("Una caja"), Icono::Informacion, QStringLiteral("Prueba"));
    EXPECT_FALSE(v.isNull()) << "deleted under its own box";
    EXPECT_TRUE(v->EstaCerrada());
    EXPECT_TRUE(EsperaA([&] { return v.isNull(); }, 5000));
    FijaDialogos(&dialogos);
}

TEST_F(Principal, ElTemporizadorCierraElAcercaDeBajoSuCaja) {
    // The file is never written, so StartSysInfo finds no program and ends up waiting in its
    // message box.
    qputenv("QUELDA_REGISTRO",
            QDir(carpeta.path()).filePath(QStringLiteral("vacio.ini")).toLocal8Bit());
    CajasQueEsperan cajas;
    QPointer<formAcercaDe> acerca = principal->MuestraAcercaDe();
    // As the splash timer does, while "Información..." waits in its box.
    QTimer::singleShot(100, principal.get(), [&] { acerca->close(); });
    acerca->StartSysInfo();
    EXPECT_EQ(cajas.abiertas, 1);
    // The box could also have ended by its own five-second limit; a count of at least 1 shows that
    // closing the window asked for it.
    EXPECT_GE(cajas.cierres, 1) << "the box stayed open under a closed window";
    EXPECT_FALSE(acerca.isNull()) << "deleted under its own box";
    // Once StartSysInfo has returned nothing uses the window any longer, and it has to disappear
    // within the limit.
    EXPECT_TRUE(EsperaA([&] { return acerca.isNull(); }, 5000));
    EXPECT_TRUE(principal->isVisible());
    qunsetenv("QUELDA_REGISTRO");
}

}  // namespace
