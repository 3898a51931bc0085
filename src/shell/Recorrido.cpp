/*
 * Drives the real windows through a tour that types, clicks and triggers as a user would, and
 * compares what the widgets then show with known results. The constructor first prepares a
 * temporary working folder, a mailbox and settings of its own; Ejecuta then goes through the
 * lessons and ends by closing the main window while long computations run. Widgets are found by
 * object name through Hijo, and EsperaHasta keeps events flowing until a lesson's job is over.
 * Comprueba prints each outcome and counts the failures in fallos_, which decides Ejecuta's
 * result. The windows of three lessons must stay open, because BuclesYCierre uses them again.
 */
#include "shell/Recorrido.h"

#include <cstdio>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/DoEvents.h"
#include "platform/Ajustes.h"
#include "shell/FormPrincipal.h"
#include "shell/ModGlobal.h"
#include "shell/VentanaLeccion.h"
#include "shell/clsSesion.h"
#include "shell/formAcercaDe.h"
#include "widgets/Animacion.h"
#include "widgets/Rejilla.h"

namespace {

// The limit for anything that should end by itself: far above its real time, so that only a
// hang trips it.
constexpr int kPlazoMs = 60000;
// The pause between starting one long loop and the next, so each is well under way.
constexpr int kPasoBuclesMs = 400;

// Tests the condition before the deadline, so one that already holds returns true without handling
// an event. The lessons run in this same thread's event loop, so a plain sleep would keep a job's
// result from ever arriving. Several callers ignore a false return: the check of the result that
// follows then fails.
bool EsperaHasta(const std::function<bool()>& condicion, int ms = kPlazoMs) {
    QDeadlineTimer fin(ms);
    while (!condicion()) {
        if (fin.hasExpired()) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Goes on after a failed entry and reports it at the end, so one bad file does not hide the rest.
// The destination should be new, as QFile::copy refuses to overwrite.
bool CopiaCarpeta(const QString& origen, const QString& destino) {
    if (!QDir().mkpath(destino)) return false;
    QDirIterator it(origen, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir raiz(origen);
    bool ok = true;
    while (it.hasNext()) {
        const QString ruta = it.next();
        // The path relative to the source root keeps the layout: ClipArt/a/b lands in a/b under
        // the destination. Folders are listed too because QFile::copy creates none.
        const QString copia = QDir(destino).filePath(raiz.relativeFilePath(ruta));
        ok &= it.fileInfo().isDir() ? QDir().mkpath(copia) : QFile::copy(ruta, copia);
    }
    return ok;
}

// Searches all descendants, not only direct children. A null window, an unknown name or an object
// of another class all give nullptr, which the helpers below turn into a failed step instead of a
// crash.
template <class T>
T* Hijo(QWidget* w, const QString& nombre) {
    return w ? w->findChild<T*>(nombre) : nullptr;
}

// Keys as the keyboard sends them: each character typed over the selection, then Enter.
void Tecla(QWidget* w, int tecla, const QString& texto = {}) {
    // sendEvent delivers at once, without the event queue, so the widget has handled the key by
    // the time this function returns.
    QKeyEvent pulsa(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &pulsa);
    QKeyEvent suelta(QEvent::KeyRelease, tecla, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &suelta);
}

// Selecting everything first makes the typed text replace the old content. An empty text sends no
// character and so leaves the old content in place.
bool Teclea(QWidget* w, const QString& texto, bool intro = false) {
    if (!w) return false;
    if (auto* linea = qobject_cast<QLineEdit*>(w)) linea->selectAll();
    if (auto* caja = qobject_cast<QPlainTextEdit*>(w)) caja->selectAll();
    for (const QChar c : texto) {
        // Qt's key codes for ASCII equal the upper-case character, so "a" is sent as 0x41, Key_A.
        // Other letters, such as the "ñ" of "Mañana", go as Key_unknown and are entered through
        // the event's text.
        const ushort u = c.toUpper().unicode();
        Tecla(w, u < 0x80 ? int(u) : int(Qt::Key_unknown), QString(c));
    }
    if (intro) Tecla(w, Qt::Key_Return);
    return true;
}

// click() on a disabled button does nothing and says nothing, so the state is tested first and the
// caller learns that the step was impossible. On true, the slots connected directly to the click
// have already run.
bool Pulsa(QWidget* w, const QString& boton) {
    auto* b = Hijo<QAbstractButton>(w, boton);
    if (!b || !b->isEnabled()) return false;
    b->click();
    return true;
}

// The counterpart of Pulsa for toolbar and menu actions, which are plain objects rather than
// widgets but are found by name in the same way.
bool Dispara(QWidget* w, const QString& accion) {
    auto* a = Hijo<QAction>(w, accion);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    return true;
}

// setChecked emits toggled but not clicked, so a lesson notices the choice only through the former
// or by reading the button later. A missing option is passed over here and shows up in the result
// of the computation.
void Marca(QWidget* w, const QString& opcion) {
    if (auto* r = Hijo<QRadioButton>(w, opcion)) r->setChecked(true);
}

// Serves the lessons laid out as a tabbed dialog, with pages counted from 0. Those with a tab
// strip change page through the window's own MuestraFicha.
void MuestraPagina(QWidget* w, const QString& dialogo, int pagina) {
    if (auto* pestanas = Hijo<QTabWidget>(w, dialogo)) pestanas->setCurrentIndex(pagina);
}

// A cell typed into as the student does: the in-place editor, the text, Enter.
bool EditaCelda(Rejilla* g, int fila, int col, const QString& texto) {
    if (!g) return false;
    g->Select(fila, col);
    g->EditCell();
    // The grid may decline to open its editor for a cell; typing on regardless would send the keys
    // nowhere useful.
    if (!g->Editing()) return false;
    QLineEdit* editor = nullptr;
    // A grid can own other line edits that are hidden; the visible one is the editor just opened.
    for (QLineEdit* e : g->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    if (!editor) return false;
    Teclea(editor, texto, true);
    // Enter has to close the editor. True means only that the entry was taken, so callers still
    // compare the cells that depend on it.
    return !g->Editing();
}

// A missing grid or a row or column past the end yields an empty text, so a check on a table that
// came out too short fails and reports it without reading outside the grid.
QString Celda(Rejilla* g, int fila, int col) {
    return g && fila < g->Rows() && col < g->Cols() ? g->TextMatrix(fila, col) : QString();
}

// Tries the three kinds of widget that show text. When the name is not found, the marker "<sin
// ...>" goes into the report's detail and tells a missing widget from an empty one.
QString TextoDe(QWidget* w, const QString& nombre) {
    if (auto* linea = Hijo<QLineEdit>(w, nombre)) return linea->text();
    if (auto* caja = Hijo<QPlainTextEdit>(w, nombre)) return caja->toPlainText();
    if (auto* etiqueta = Hijo<QLabel>(w, nombre)) return etiqueta->text();
    return QStringLiteral("<sin %1>").arg(nombre);
}

// Row 0 holds the headings, so reading starts at 1. Each entry is factor/exponent: 360 = 2³·3²·5
// reads "2/3", "3/2", "5/1".
QStringList FactoresEnRejilla(Rejilla* g) {
    QStringList r;
    for (int f = 1; g && f < g->Rows(); ++f) r << g->TextMatrix(f, 0) + u'/' + g->TextMatrix(f, 1);
    return r;
}

// A lesson announces a right answer by its clip, so the name of the clip's file is what tells
// success here.
bool EsEureka(QWidget* w) {
    const auto* clip = Hijo<Animacion>(w, QStringLiteral("ccrpAnimation"));
    return clip && clip->Fichero().contains(QStringLiteral("EUREKA"), Qt::CaseInsensitive);
}

// Clicks a button later, from the event loop: a long computation's click only returns when
// its loop ends, so the next one has to start from inside it.
void PulsaLuego(int ms, QWidget* w, const QString& boton) {
    // The QPointer becomes null if the button is destroyed before the timer fires, and the click
    // is then dropped.
    QPointer<QAbstractButton> b = Hijo<QAbstractButton>(w, boton);
    QTimer::singleShot(ms, QApplication::instance(), [b] {
        if (b) b->click();
    });
}

}  // namespace

Recorrido::Recorrido() : carpeta_(std::make_unique<QTemporaryDir>()) {
    // Without the temporary folder nothing below may run: the settings would not be redirected,
    // and the writes further down would reach the user's own.
    if (!carpeta_->isValid()) return;
    // The worked results read as a Spanish classroom sees them ("1.605", "0,4472"), whatever
    // the machine's own locale.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // The order matters from here on: QSettings::setPath affects only settings objects created
    // afterwards, so the redirection comes before the first GuardaAjuste.
    const QString raiz = carpeta_->path();
    const QString ajustes = raiz + QStringLiteral("/ajustes");
    QDir().mkpath(ajustes);
    // Never the user's own settings: every scope and format points into the tour's folder.
    for (auto formato : {QSettings::NativeFormat, QSettings::IniFormat})
        for (auto ambito : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(formato, ambito, ajustes);
    const QString trabajo = raiz + QStringLiteral("/trabajo");
    const QString instalacion = CarpetaInstalacion();
    // The chain stops at the first failure, and preparado_ records whether the clips, the help
    // pages and the mailbox are all in place. The tour works on copies, so the installation is
    // left unchanged.
    preparado_ =
        CopiaCarpeta(instalacion + QStringLiteral("/ClipArt"),
                     trabajo + QStringLiteral("/ClipArt")) &&
        CopiaCarpeta(instalacion + QStringLiteral("/Doc"), trabajo + QStringLiteral("/Doc")) &&
        QDir().mkpath(raiz + QStringLiteral("/buzon"));
    // Points the program at the copied working folder and the empty mailbox. RSA reads
    // "DirMensajes" back to find the key files.
    GuardaAjuste(QStringLiteral("Programa"), QStringLiteral("Carpeta"), trabajo);
    GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"),
                 raiz + QStringLiteral("/buzon"));
    if (!preparado_)
        std::fprintf(stderr, "No se pudo preparar la carpeta de trabajo desde %s\n",
                     qPrintable(instalacion));
}

// Defined here, where QTemporaryDir is a complete type, as the unique_ptr needs to delete it. Its
// destruction also removes the temporary folder with everything the tour wrote.
Recorrido::~Recorrido() = default;

// A failed check is only counted, so the tour goes on and one run reports as much as possible. The
// detail is printed for failures alone; the text is converted to UTF-8 explicitly because the
// names carry accents.
void Recorrido::Comprueba(const QString& nombre, bool ok, const QString& detalle) {
    if (!ok) ++fallos_;
    const QString linea = ok ? QStringLiteral("OK    ") + nombre
                             : QStringLiteral("FALLO ") + nombre +
                                   (detalle.isEmpty() ? QString() : QStringLiteral(": ") + detalle);
    std::fprintf(stderr, "%s\n", linea.toUtf8().constData());
}

// A row of 0 or more opens the lesson through the menu; a negative one goes through the toolbar's
// "calc" action, for the spreadsheet. The result may be null, already reported as a failure, so
// each caller tests it before going on.
VentanaLeccion* Recorrido::Abre(const QString& nombre, int fila) {
    if (fila >= 0)
        principal_->AbreLeccion(fila);
    else if (auto* hoja = principal_->findChild<QAction*>(QStringLiteral("calc")))
        hoja->trigger();
    // Gives the new window some turns of the event loop to be laid out and shown before its
    // visibility is checked.
    EsperaConEventos(150);
    VentanaLeccion* v = principal_->Leccion(nombre);
    Comprueba(QStringLiteral("%1: se abre").arg(nombre), v != nullptr && v->isVisible());
    return v;
}

// Returns 0 when no check failed and 1 otherwise. The splash has to come first, as the main window
// is expected only after it, and BuclesYCierre last, as it closes that window. The caller keeps
// ownership of the window, which must outlive this call.
int Recorrido::Ejecuta(FormPrincipal& principal) {
    principal_ = &principal;
    QElapsedTimer reloj;
    reloj.start();
    // No modal box may stop the tour: each one is recorded and counts as a failure.
    GrabadorDialogos dialogos;
    Presentacion();
    Fibonacci();
    Euclides();
    Primos();
    Unidades();
    RSA();
    TCR();
    RecursionComplejidad();
    RecursionModular();
    FuncionesRecursivas();
    HojaDeCalculo();
    // Collected before BuclesYCierre, so this check covers the messages and questions of the
    // lessons' part of the tour.
    QStringList mensajes;
    for (const auto& m : dialogos.mensajes) mensajes << m.titulo + QStringLiteral(" / ") + m.texto;
    for (const auto& p : dialogos.preguntas)
        mensajes << p.titulo + QStringLiteral(" / ") + p.pregunta;
    Comprueba(QStringLiteral("ningún mensaje ni pregunta"), mensajes.isEmpty(),
              mensajes.join(QStringLiteral(" | ")));
    BuclesYCierre();
    std::fprintf(stderr, "Recorrido: %d fallos en %.1f s\n", fallos_,
                 double(reloj.elapsed()) / 1000);
    // The pointer was only borrowed for the run, so it is dropped before the caller may destroy
    // the window.
    principal_ = nullptr;
    return fallos_ == 0 ? 0 : 1;
}

void Recorrido::Presentacion() {
    // A QPointer, because the splash may be deleted while the wait below runs; the lambda takes a
    // null pointer as closed.
    QPointer<formAcercaDe> acerca;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<formAcercaDe*>(w)) acerca = f;
    Comprueba(QStringLiteral("presentación a la vista"), acerca && acerca->isVisible());
    // The splash's own timer, fired now rather than in ten seconds.
    principal_->Timer()->start(0);
    Comprueba(QStringLiteral("la presentación se cierra sola"),
              EsperaHasta([&] { return !acerca || !acerca->isVisible(); }, 15000));
    Comprueba(QStringLiteral("ventana principal a la vista"),
              EsperaHasta([&] { return principal_->isVisible(); }, 5000));
    principal_->resize(1280, 860);
    EsperaConEventos(100);
}

// The figures approximate 1/√5 and ln φ, so the curve follows the Fibonacci numbers: for n = 10,
// 0,4472 · e^4,812 is about 55,0, and F(10) = 55. The decimal commas rely on the Spanish locale
// set in the constructor.
void Recorrido::Fibonacci() {
    VentanaLeccion* v = Abre(QStringLiteral("FormFibonacci"), 0);
    if (!v) return;
    v->MuestraFicha(2);
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtCoeficiente")), QStringLiteral("0,4472"));
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtExponente")), QStringLiteral("0,4812"));
    const bool pulsado = Pulsa(v, QStringLiteral("BtnExp"));
    Comprueba(QStringLiteral("Fibonacci: la exponencial 0,4472 · e^(0,4812·n) acierta"),
              pulsado && EsEureka(v));
}

void Recorrido::Euclides() {
    VentanaLeccion* v = Abre(QStringLiteral("FormEuclides"), 1);
    if (!v) return;
    v->MuestraFicha(2);
    auto* tabla = Hijo<Rejilla>(v, QStringLiteral("FlexEuclides"));
    // The second number is typed only if the first was taken. The expected identity checks by
    // hand: -4 · 1605 = -6420 and 11 · 585 = 6435, which add up to 15, the greatest common
    // divisor. The label groups thousands, hence "1.605" for the typed 1605.
    const bool editada = EditaCelda(tabla, 1, 1, QStringLiteral("1605")) &&
                         EditaCelda(tabla, 1, 2, QStringLiteral("585"));
    const QString identidad = TextoDe(v, QStringLiteral("lblExtEuclides"));
    Comprueba(QStringLiteral("Euclides: 1605 y 585"),
              editada && identidad == QStringLiteral("(-4) · 1.605 + 11 · 585 = 15"),
              QStringLiteral("tabla editada %1, «%2»").arg(editada).arg(identidad));
}

void Recorrido::Primos() {
    VentanaLeccion* v = Abre(QStringLiteral("FormPrimos"), 2);
    if (!v) return;
    v->MuestraFicha(2);
    Marca(v, QStringLiteral("optTipoCriba(0)"));
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtMaxPrimo")), QStringLiteral("65000"));
    Pulsa(v, QStringLiteral("BtnCriba"));
    // The sieve is a job: its list arrives when it is done.
    EsperaHasta([&] { return !v->Calculando(); });
    auto* g = Hijo<Rejilla>(v, QStringLiteral("FlexPrimos"));
    // Counts the cells that are filled, whatever the grid's number of columns, so the unused end
    // of a row does not matter. A missing grid leaves the count at 0 and the check fails.
    int primos = 0;
    for (int f = 0; g && f < g->Rows(); ++f)
        for (int c = 0; c < g->Cols(); ++c) primos += g->TextMatrix(f, c).isEmpty() ? 0 : 1;
    const QString ultimo = g && g->Rows() > 0 ? Celda(g, g->Rows() - 1, 0) : QString();
    Comprueba(QStringLiteral("Primos: criba hasta 65.000"),
              primos == 6493 && ultimo == QStringLiteral("64.997"),
              QStringLiteral("%1 primos, el último %2").arg(primos).arg(ultimo));

    v->MuestraFicha(4);
    struct Caso {
        int algoritmo;
        QString n;
        QStringList factores;
    };
    // One small number with repeated primes, and 2^64 + 1 = 274177 · 67280421310721, which no
    // longer fits in 64 bits and so needs the big-number path from input to result.
    const Caso casos[] = {
        {0,
         QStringLiteral("360"),
         {QStringLiteral("2/3"), QStringLiteral("3/2"), QStringLiteral("5/1")}},
        {2,
         QStringLiteral("18446744073709551617"),
         {QStringLiteral("274177/1"), QStringLiteral("67280421310721/1")}},
    };
    auto* factores = Hijo<Rejilla>(v, QStringLiteral("FlexFactores"));
    for (const Caso& c : casos) {
        Marca(v, QStringLiteral("OptAlgoritmo(%1)").arg(c.algoritmo));
        Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtN")), c.n);
        Pulsa(v, QStringLiteral("BtnFactoriza"));
        EsperaHasta([&] { return !v->Calculando(); });
        // The list is compared whole, so the order of the factors and their exponents count too.
        const QStringList hallados = FactoresEnRejilla(factores);
        Comprueba(
            QStringLiteral("Primos: factorización de %1 (algoritmo %2)").arg(c.n).arg(c.algoritmo),
            hallados == c.factores, hallados.join(u' '));
    }
}

void Recorrido::Unidades() {
    VentanaLeccion* v = Abre(QStringLiteral("FormUnidades"), 3);
    if (!v) return;
    v->MuestraFicha(2);
    auto* tabla = Hijo<Rejilla>(v, QStringLiteral("FlexEulerFi"));
    // The cell receives an expression, not a plain number, so its evaluation is tested as well.
    // φ(2^10) = 2^10 - 2^9 = 512 then appears in the next column of the same row.
    const bool editada = EditaCelda(tabla, 1, 0, QStringLiteral("2^10"));
    EsperaHasta([&] { return !v->Calculando(); });
    Comprueba(QStringLiteral("Unidades: φ(2^10) = 512"),
              editada && Celda(tabla, 1, 1) == QStringLiteral("512"),
              QStringLiteral("tabla editada %1, «%2»").arg(editada).arg(Celda(tabla, 1, 1)));
}

// Types the two primes and the exponent s, each with Enter so that the window takes them one by
// one. A filled txtT is the sign of a valid key; its text is the private key that
// MensajeEntreDosUsuarios needs. The window must not be null.
bool Recorrido::ClaveRSA(VentanaLeccion* v, const QString& q1, const QString& q2) {
    v->MuestraFicha(2);
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtQ(1)")), q1, true);
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtQ(2)")), q2, true);
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtS")), QStringLiteral("65537"), true);
    return !TextoDe(v, QStringLiteral("txtT")).isEmpty();
}

// Sending is possible only with both signs present: the fourth tab, which MensajeEntreDosUsuarios
// opens, and an enabled button to publish the key.
bool Recorrido::PaginaDeEnvio(VentanaLeccion* v) {
    const auto* pestanas = Hijo<QTabBar>(v, QStringLiteral("tsTema"));
    const auto* publicar = Hijo<QPushButton>(v, QStringLiteral("cmdPublicarClave"));
    return pestanas && pestanas->count() == 4 && publicar && publicar->isEnabled();
}

// Plays two users in one window. The first key is published under the current user's name and
// copied to luis; then a second key is made and published for the current user, who writes to
// luis. The message is at last read with luis's private key.
void Recorrido::RSA() {
    VentanaLeccion* v = Abre(QStringLiteral("FormRSA"), 4);
    if (!v) return;
    const QString buzon = LeeAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"));
    const QString yo = Sesion().UserName();
    // The second user's key: made and published in this window, then handed to "luis" as his
    // own key file in the mailbox.
    const bool claveLuis = ClaveRSA(v, QStringLiteral("1000003"), QStringLiteral("1000033"));
    // Read now, because the second call to ClaveRSA replaces the text of txtT with the other
    // user's private key.
    const QString tLuis = TextoDe(v, QStringLiteral("txtT"));
    const auto* pestanas = Hijo<QTabBar>(v, QStringLiteral("tsTema"));
    Comprueba(QStringLiteral("RSA: con la clave válida y el buzón se puede publicar y enviar"),
              claveLuis && PaginaDeEnvio(v),
              QStringLiteral("clave válida %1, %2 pestañas, «Publicar clave» activo %3")
                  .arg(claveLuis)
                  .arg(pestanas ? pestanas->count() : 0)
                  .arg(Hijo<QPushButton>(v, QStringLiteral("cmdPublicarClave"))->isEnabled()));
    if (claveLuis && !PaginaDeEnvio(v)) {
        // As a student would: close the window and open it again with the saved key.
        QPointer<VentanaLeccion> cerrada = v;
        // The parent is the sub-window that frames the lesson in the document area, and closing it
        // is what a user does.
        v->parentWidget()->close();
        // Outside a running event loop nothing deletes the closed window unless asked to.
        EsperaHasta([&] {
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return cerrada.isNull();
        });
        v = Abre(QStringLiteral("FormRSA"), 4);
        if (!v) return;
    }
    // luis's folder has to exist before the copy, since QFile::copy creates no folders.
    QDir().mkpath(buzon + QStringLiteral("/luis"));
    // Publishing writes Clave.RSA in the folder of the current user, so it must succeed before the
    // copy. The copy must also precede the second key, which is published under the same name.
    const bool publicada = Pulsa(v, QStringLiteral("cmdPublicarClave")) &&
                           QFile::copy(buzon + u'/' + yo + QStringLiteral("/Clave.RSA"),
                                       buzon + QStringLiteral("/luis/Clave.RSA"));
    Comprueba(QStringLiteral("RSA: clave del segundo usuario publicada"), publicada);

    const bool mia = ClaveRSA(v, QStringLiteral("255255263"), QStringLiteral("255255281")) &&
                     Pulsa(v, QStringLiteral("cmdPublicarClave"));
    // txtQ(0) shows the product of the two primes: 255255263 · 255255281 = 65155253883793903.
    const QString n = TextoDe(v, QStringLiteral("txtQ(0)"));
    Comprueba(QStringLiteral("RSA: clave con 255255263, 255255281 y s = 65537"),
              mia && n == QStringLiteral("65155253883793903") &&
                  Hijo<QPushButton>(v, QStringLiteral("cmdCodificar"))->isEnabled(),
              QStringLiteral("publicada %1, q = %2").arg(mia).arg(n));
    if (PaginaDeEnvio(v)) MensajeEntreDosUsuarios(v, tLuis);
}

// Sends a message to luis, finds it in the refreshed list and deciphers it with the private key
// given. It relies on RSA having put luis's public key in the mailbox and on the fourth page being
// available.
void Recorrido::MensajeEntreDosUsuarios(VentanaLeccion* v, const QString& claveLuis) {
    const QString yo = Sesion().UserName();
    const QString asunto = QStringLiteral("Cita");
    const QString texto = QStringLiteral("Mañana, a las 10.");
    v->MuestraFicha(4);
    auto* lista = Hijo<Rejilla>(v, QStringLiteral("FlexMensajes"));
    // Finds a row by recipient (column 0) and sender (column 1), below the headings; -1 when there
    // is none. Looking for an empty sender finds luis as a possible recipient, while his name with
    // the current user's finds the message.
    const auto fila = [&](const QString& para, const QString& de) {
        for (int f = 1; lista && f < lista->Rows(); ++f)
            if (lista->TextMatrix(f, 0) == para && lista->TextMatrix(f, 1) == de) return f;
        return -1;
    };
    // The mailbox is read by a job, and so is a message received.
    const auto espera = [v] { EsperaHasta([v] { return !v->Calculando(); }); };
    Dispara(v, QStringLiteral("revisar"));
    espera();
    const int destino = fila(QStringLiteral("luis"), QString());
    // The selected row decides who the message goes to, so it is set before "enviar" is triggered.
    if (destino > 0) lista->setRow(destino);
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtAsunto")), asunto);
    Teclea(Hijo<QPlainTextEdit>(v, QStringLiteral("txtDestTextoOriginal")), texto);
    const bool enviado = destino > 0 && Dispara(v, QStringLiteral("enviar"));
    // Enciphering is a job: the file is written when it is back.
    espera();
    // The list does not show the new file until the mailbox is read again.
    Dispara(v, QStringLiteral("revisar"));
    espera();
    const int llegado = fila(QStringLiteral("luis"), yo);
    Comprueba(QStringLiteral("RSA: mensaje enviado a luis"), enviado && llegado > 0,
              QStringLiteral("fila del destinatario %1, del mensaje %2").arg(destino).arg(llegado));
    if (llegado <= 0) return;
    lista->setRow(llegado);
    // The window still holds the current user's key, so luis's private key is typed in for the
    // message to be deciphered as he would do it.
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("TxtDestT")), claveLuis);
    const bool recibido = Dispara(v, QStringLiteral("recibir"));
    espera();
    const QString leido = TextoDe(v, QStringLiteral("txtDestTextoOriginal"));
    Comprueba(QStringLiteral("RSA: luis lo lee con su clave privada"),
              recibido && TextoDe(v, QStringLiteral("txtAsunto")) == asunto && leido == texto,
              QStringLiteral("«%1»").arg(leido));
}

// The lesson proposes the congruences itself, so there is no fixed solution to compare with. Each
// row is checked by evaluating (x - r) mod m: x = 23 satisfies remainder 2 modulo 3, as 21 mod 3 =
// 0.
void Recorrido::TCR() {
    VentanaLeccion* v = Abre(QStringLiteral("FormTCR"), 5);
    if (!v) return;
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("txtNumEcuaciones")), QStringLiteral("3"));
    Pulsa(v, QStringLiteral("cmdProblema1"));
    Pulsa(v, QStringLiteral("cmdResolver1"));
    auto* g = Hijo<Rejilla>(v, QStringLiteral("FlexTCR"));
    const QString x = TextoDe(v, QStringLiteral("txtSol1"));
    int filas = 0;
    // An empty solution fails from the start. Together with the demand for exactly three filled
    // rows, this keeps an empty table from passing because there was nothing to check.
    bool cumple = !x.isEmpty();
    for (int f = 1; g && f < g->Rows(); ++f) {
        const QString r = g->TextMatrix(f, 0), m = g->TextMatrix(f, 1);
        if (r.isEmpty() && m.isEmpty()) continue;
        ++filas;
        cumple &=
            EvaluaExpresion(QStringLiteral("(%1-%2) mod %3").arg(x, r, m)) == QStringLiteral("0");
    }
    Comprueba(QStringLiteral("TCR: proponer tres congruencias y resolverlas"), filas == 3 && cumple,
              QStringLiteral("%1 congruencias, solución «%2»").arg(filas).arg(x));
}

void Recorrido::RecursionComplejidad() {
    VentanaLeccion* v = Abre(QStringLiteral("FormRecursión1"), 6);
    if (!v) return;
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("TxtN")), QStringLiteral("10"));
    Pulsa(v, QStringLiteral("BtnFibR"));
    EsperaHasta([&] { return !v->Calculando(); });
    auto* g = Hijo<Rejilla>(v, QStringLiteral("FlexValores"));
    // FibR(10) calls FibR(1) F(10) times and returns F(10).
    Comprueba(QStringLiteral("Recursión y complejidad: FibR(10)"),
              g && g->Rows() == 11 && Celda(g, 10, 3) == QStringLiteral("55") &&
                  Celda(g, 1, 1) == QStringLiteral("55"),
              QStringLiteral("%1 filas, F(10) = %2").arg(g ? g->Rows() : 0).arg(Celda(g, 10, 3)));
}

// With both coefficients and both first terms at 1 the recurrence is Fibonacci's, and modulo 10 it
// gives the last digits, which repeat every 60 terms. The period is read as soon as the click
// returns, with no job to wait for.
void Recorrido::RecursionModular() {
    VentanaLeccion* v = Abre(QStringLiteral("FormRecursión2"), 7);
    if (!v) return;
    const std::pair<const char*, const char*> cajas[] = {
        {"txtAlfa", "1"}, {"TxtBeta", "1"}, {"TxtF1", "1"}, {"txtF2", "1"}, {"txtMódulo", "10"}};
    // Object names with accents, such as "txtMódulo", have to be decoded as UTF-8 to match.
    for (const auto& [caja, valor] : cajas)
        Teclea(Hijo<QLineEdit>(v, QString::fromUtf8(caja)), QString::fromUtf8(valor));
    Pulsa(v, QStringLiteral("cmdFunción"));
    const QString periodo = TextoDe(v, QStringLiteral("TxtPeriodo"));
    Comprueba(QStringLiteral("Recursión modular: Fibonacci mod 10 tiene periodo 60"),
              periodo == QStringLiteral("60"), periodo);
}

void Recorrido::FuncionesRecursivas() {
    VentanaLeccion* v = Abre(QStringLiteral("FormRecursión3"), 8);
    if (!v) return;
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("TxtX")), QStringLiteral("2"));
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("TxtY")), QStringLiteral("3"));
    // Each run is a job: its result comes after the click has returned.
    Pulsa(v, QStringLiteral("cmdAck"));
    EsperaHasta([&] { return !v->Calculando(); });
    // Ack(2, y) = 2y + 3, so Ack(2, 3) = 9. The cell read is row y + 1 and column x + 1.
    const QString ack = Celda(Hijo<Rejilla>(v, QStringLiteral("FlexAck")), 4, 3);
    Comprueba(QStringLiteral("Funciones recursivas: Ack(2, 3) = 9"), ack == QStringLiteral("9"),
              ack);

    MuestraPagina(v, QStringLiteral("SSTab1"), 1);
    // 27 is a good trial because it takes 111 steps in spite of being small, so a wrong step or a
    // wrong count shows.
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("TxtInicial")), QStringLiteral("27"));
    Pulsa(v, QStringLiteral("cmdHail"));
    EsperaHasta([&] { return !v->Calculando(); });
    const QString hail = TextoDe(v, QStringLiteral("LabelHail"));
    Comprueba(QStringLiteral("Funciones recursivas: hailstone de 27"),
              hail == QStringLiteral("Con 27 se llega a 1 en 111 iteraciones."), hail);

    MuestraPagina(v, QStringLiteral("SSTab1"), 2);
    // Adding each number to its reverse (89 + 98 = 187, 187 + 781 = 968 and so on) takes 89 to the
    // palindrome 8813200023188 after 24 additions, well past 32 bits.
    Teclea(Hijo<QLineEdit>(v, QStringLiteral("TxtCapInicial")), QStringLiteral("89"));
    Pulsa(v, QStringLiteral("cmdCap"));
    EsperaHasta([&] { return !v->Calculando(); });
    const QString capicua = TextoDe(v, QStringLiteral("TxtCapFinal"));
    Comprueba(QStringLiteral("Funciones recursivas: capicúa de 89"),
              capicua == QStringLiteral("8813200023188"), capicua);
}

void Recorrido::HojaDeCalculo() {
    VentanaLeccion* v = Abre(QStringLiteral("FormCalc"), -1);
    if (!v) return;
    auto* hoja = Hijo<Rejilla>(v, QStringLiteral("FlexCalc"));
    // Each cell is evaluated as a job: the next edit waits for it, as a user does.
    auto entra = [&](int col, const QString& texto) {
        const bool hecha = EditaCelda(hoja, 1, col, texto);
        EsperaHasta([&] { return !v->Calculando(); });
        return hecha;
    };
    // A1 has to be in place before the formula is entered: B1 is then 2 · 2 + 1 = 5. If the first
    // edit fails, the second is not tried.
    const bool editada = entra(1, QStringLiteral("2")) && entra(2, QStringLiteral("A1*A1+1"));
    Comprueba(QStringLiteral("Hoja de cálculo: A1 = 2, B1 = A1*A1+1"),
              editada && Celda(hoja, 1, 2) == QStringLiteral("5"),
              QStringLiteral("celdas editadas %1, B1 = «%2»").arg(editada).arg(Celda(hoja, 1, 2)));
}

// Checks that the main window can be closed while several computations are still running, and that
// no lesson survives it. It needs the windows left open by Primos, RecursionComplejidad and
// FuncionesRecursivas, and afterwards the main window is closed, so nothing can follow it in the
// tour.
void Recorrido::BuclesYCierre() {
    VentanaLeccion* primos = principal_->Leccion(QStringLiteral("FormPrimos"));
    VentanaLeccion* fibR = principal_->Leccion(QStringLiteral("FormRecursión1"));
    VentanaLeccion* funciones = principal_->Leccion(QStringLiteral("FormRecursión3"));
    if (!primos || !fibR || !funciones) {
        Comprueba(QStringLiteral("bucles largos"), false, QStringLiteral("falta alguna ventana"));
        return;
    }
    // The inputs of all five loops are entered before the first one starts, because afterwards the
    // event loop turns only when a computation yields.
    primos->MuestraFicha(2);
    Marca(primos, QStringLiteral("optTipoCriba(0)"));
    Teclea(Hijo<QLineEdit>(primos, QStringLiteral("txtMaxPrimo")), QStringLiteral("100000000"));
    Marca(primos, QStringLiteral("OptAlgoritmo(0)"));
    Teclea(Hijo<QLineEdit>(primos, QStringLiteral("txtN")), QStringLiteral("922337203685461"));
    Teclea(Hijo<QLineEdit>(fibR, QStringLiteral("TxtN")), QStringLiteral("40"));
    // 100.000 halvings of a 30.103-digit number: long enough (0 now ends in its cycle at once).
    Teclea(Hijo<QLineEdit>(funciones, QStringLiteral("TxtInicial")), QStringLiteral("2^100000"));
    // From 196 no palindrome is known to be reached, so this loop does not end by itself within
    // the tour and has to be stopped by the close.
    Teclea(Hijo<QLineEdit>(funciones, QStringLiteral("TxtCapInicial")), QStringLiteral("196"));

    // Each loop starts inside the one before (a click returns only when its loop ends), and
    // the main window is closed from inside the last. FibR(40) comes last, as a fast machine
    // runs it in about 0.3 s.
    const std::pair<QWidget*, const char*> bucles[] = {{primos, "BtnCriba"},
                                                       {primos, "BtnFactoriza"},
                                                       {funciones, "cmdHail"},
                                                       {funciones, "cmdCap"},
                                                       {fibR, "BtnFibR"}};
    // The clicks are set at 400, 800, 1200, 1600 and 2000 ms, in the order of the table, and ms
    // keeps the last of these for the timer that starts the polling.
    int ms = 0;
    for (const auto& [ventana, boton] : bucles)
        PulsaLuego(ms += kPasoBuclesMs, ventana, QString::fromLatin1(boton));
    // The loops yield only now and then, so the last click may come late: the close waits
    // (up to a second) until FibR is seen running.
    bool enMarcha = false;
    QTimer sondeo;
    sondeo.setInterval(10);
    QElapsedTimer espera;
    QObject::connect(&sondeo, &QTimer::timeout, principal_, [&] {
        // Keeps polling until FibR runs or a second has passed, so a loop that never starts leads
        // to a failed check and not to an endless wait.
        if (!fibR->Calculando() && espera.elapsed() < 1000) return;
        sondeo.stop();
        // Sampled just before close(), since closing ends the computations and the question could
        // not be answered afterwards.
        enMarcha = primos->Calculando() && fibR->Calculando() && funciones->Calculando();
        principal_->close();
    });
    // The lambdas hold this function's local variables by reference, so they count on EsperaHasta
    // below to keep the function from returning while the timers are at work.
    QTimer::singleShot(ms, principal_, [&] {
        espera.start();
        sondeo.start();
    });
    QMdiArea* mdi = principal_->Documentos();
    // Both conditions are needed: the main window could be hidden while a lesson still sits in the
    // document area.
    const bool cerrada =
        EsperaHasta([&] { return !principal_->isVisible() && mdi->subWindowList().isEmpty(); });
    Comprueba(QStringLiteral("los bucles largos estaban en marcha al cerrar"), enMarcha);
    Comprueba(QStringLiteral("la ventana principal se cierra con todas las lecciones"), cerrada);
    // The closed sub-windows go on the next pass of the loop: they must really be gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The search covers all descendants, so a lesson that was hidden or taken out of the document
    // area but still belongs to the main window is counted too.
    const auto quedan = principal_->findChildren<VentanaLeccion*>().size();
    Comprueba(QStringLiteral("ninguna ventana de lección queda viva"), quedan == 0,
              QStringLiteral("quedan %1").arg(quedan));
}
