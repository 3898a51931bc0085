#include "spreadsheet/FormCalc.h"

#include <cmath>

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QShortcut>
#include <QSlider>
#include <QTabBar>
#include <QToolBar>
#include <QToolTip>

#include "bignum/BigNum.h"
#include "bignum/ModBigNum.h"
#include "core/Dialogos.h"
#include "core/TextoNumerico.h"
#include "shell/BotonMarcha.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"
#include "shell/clsSesion.h"
#include "spreadsheet/ElectorFicheros.h"
#include "spreadsheet/FicheroHoja.h"
#include "spreadsheet/FormZoom.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/RejillaPintor.h"
#include "widgets/Twips.h"

static const bool registrada = RegistraVentana<FormCalc>(QStringLiteral("FormCalc"));

namespace {

const QString kFiltroHoja = QStringLiteral("Hojas de cálculo (*.txt);;Todos los ficheros (*)");
const QString kFiltroCsv = QStringLiteral("Valores separados por comas (*.csv)");
// Undo reaches this many edits back.
constexpr size_t kPasosDeshacer = 100;

// Painting a line of 100,000 digits on every scroll would stall the sheet, so a cell holds
// only what fits in its column.
QString Recorta(const QString& texto, int ancho, const QFontMetrics& medidas) {
    const int cifra = std::max(1, medidas.horizontalAdvance(u'0'));
    const qsizetype caben = std::max(1, (ancho - 2 * RejillaPintor::Margen) / cifra);
    if (texto.size() <= caben) return texto;
    return medidas.elidedText(texto.left(caben + 2), Qt::ElideRight,
                              ancho - 2 * RejillaPintor::Margen);
}

// A tooltip stays on the screen: long texts are broken into lines and cut after a screenful.
QString TextoDeAyuda(const QString& texto) {
    constexpr qsizetype kLinea = 80;
    constexpr qsizetype kLineas = 24;
    QStringList lineas;
    for (qsizetype i = 0; i < texto.size() && lineas.size() < kLineas; i += kLinea)
        lineas << texto.mid(i, kLinea);
    QString ayuda = lineas.join(u'\n');
    if (texto.size() > kLinea * kLineas)
        ayuda += QStringLiteral("\n… (%1 caracteres; el texto completo en el zoom de celdas)")
                     .arg(QLocale().toString(texto.size()));
    return ayuda;
}

// The classic conversion to a 32-bit integer: half to even, nothing outside the range.
std::optional<int32_t> AEntero32(double x) {
    const double r = std::nearbyint(x);
    if (!std::isfinite(r) || r < -2147483648.0 || r > 2147483647.0) return std::nullopt;
    return int32_t(r);
}

}  // namespace

FormCalc::FormCalc(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormCalc")), parent),
      mostrados_(size_t(hoja_.Filas() * hoja_.Columnas())) {
    setWindowIcon(IconoPorNombre(QStringLiteral("MINICAL")));
    trabajo_ = new Trabajo(this, this);
    for (int i = 0; i < tsTema->count(); ++i) tsTema->setTabText(i, Texto(tsTema->tabText(i)));
    CreaBarra();
    CreaRejilla();
    EscribeCabeceras();
    Conecta();
    CargaPrecision();
    // The toolbar first, left to right, then the tabs and the page.
    QList<QWidget*> barra;
    for (QAction* a : toolbar_->actions())
        if (QWidget* w = toolbar_->widgetForAction(a); w && !a->isSeparator())
            barra << (a == hueco_ ? txtPrecision_ : w);
    DeclaraMarco(barra << tsTema);
    DeclaraOrden(PanelFicha(1), {flexCalc_});
    MuestraFicha(1);
}

FormCalc::~FormCalc() {
    // The grid outlives this part of the window: an editor it closes while being destroyed
    // must not call back into a sheet that is gone.
    disconnect(flexCalc_, nullptr, this, nullptr);
    delete zoom_;
}

void FormCalc::CreaBarra() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("Toolbar"));
    toolbar_->setIconSize(QSize(24, 24));
    auto boton = [this](const QString& clave, const QString& consejo, const QString& imagen) {
        QAction* a = toolbar_->addAction(IconoPorNombre(imagen), consejo);
        a->setObjectName(clave);
        a->setToolTip(consejo);
        toolbar_->widgetForAction(a)->setAccessibleName(consejo);
        return a;
    };
    btnZoom_ =
        boton(QStringLiteral("Zoom"), QStringLiteral("Zoom de celdas"), QStringLiteral("ZOOM"));
    btnZoom_->setCheckable(true);
    toolbar_->addSeparator();
    btnValorDecimal_ = boton(QStringLiteral("ValorDecimal"), QStringLiteral("Valor decimal"),
                             QStringLiteral("DECIMALES"));
    btnRecalcular_ = boton(QStringLiteral("Recalcular"), QStringLiteral("Recalcula"),
                           QStringLiteral("RECALCULAR"));
    toolbar_->addSeparator();
    btnExpresiones_ =
        boton(QStringLiteral("MostrarExpresiones"),
              QStringLiteral("Mostrar las expresiones entradas"), QStringLiteral("EXPRESIONES"));
    btnResultados_ = boton(QStringLiteral("MostrarResultados"),
                           QStringLiteral("Mostrar los resultados de las evaluaciones"),
                           QStringLiteral("RESULTADOS"));
    auto* pareja = new QActionGroup(this);
    for (QAction* a : {btnExpresiones_, btnResultados_})
        a->setCheckable(true), pareja->addAction(a);
    btnResultados_->setChecked(true);
    toolbar_->addSeparator();

    auto* hueco = new QWidget(toolbar_);
    hueco->setObjectName(QStringLiteral("Precisión"));
    auto* capa = new QHBoxLayout(hueco);
    capa->setContentsMargins(0, 0, 0, 0);
    txtPrecision_ = new QLineEdit(QStringLiteral("100"), hueco);
    txtPrecision_->setObjectName(QStringLiteral("txtPrecisión"));
    txtPrecision_->setToolTip(QStringLiteral("Precisión"));
    QFont fuente(QStringLiteral("Courier New"));
    fuente.setPointSizeF(7.8);
    txtPrecision_->setFont(fuente);
    txtPrecision_->setFixedWidth(TwipsAPixeles(1200));
    capa->addWidget(txtPrecision_);
    hueco->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hueco_ = toolbar_->addWidget(hueco);
    // The shared picture is loaded at start-up; a window built before that still shows one.
    const QPixmap siguiente =
        PicSiguiente().isNull() ? ImagenPorNombre(QStringLiteral("SIGUIENTE")) : PicSiguiente();
    btnValidarPrecision_ =
        toolbar_->addAction(QIcon(siguiente), QStringLiteral("Validar precisión"));
    btnValidarPrecision_->setObjectName(QStringLiteral("ValidarPrecisión"));
    toolbar_->widgetForAction(btnValidarPrecision_)
        ->setAccessibleName(QStringLiteral("Validar precisión"));
    txtPrecision_->setAccessibleName(QStringLiteral("Precisión"));

    toolbar_->addSeparator();
    btnAbrir_ = boton(QStringLiteral("Abrir"), QStringLiteral("Abrir una hoja guardada"),
                      QStringLiteral("ABRIR"));
    btnGuardar_ = boton(QStringLiteral("Guardar"), QStringLiteral("Guardar la hoja en un fichero"),
                        QStringLiteral("GUARDAR"));
    btnExportar_ =
        boton(QStringLiteral("ExportarCSV"), QStringLiteral("Exportar a CSV los valores mostrados"),
              QStringLiteral("EXPORTARCSV"));
    // Reached with Tab as well, since they have no menu entries; the button is named as its
    // action.
    for (QAction* a : toolbar_->actions())
        if (QWidget* w = toolbar_->widgetForAction(a); w && !a->isSeparator() && a != hueco_) {
            w->setObjectName(a->objectName());
            w->setFocusPolicy(Qt::TabFocus);
        }
    // The usual keys, wherever the focus is in this window.
    const std::pair<QAction*, QKeySequence> atajos[] = {{btnAbrir_, QKeySequence::Open},
                                                        {btnGuardar_, QKeySequence::Save}};
    for (const auto& [accion, atajo] : atajos) {
        accion->setShortcut(atajo);
        accion->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(accion);
    }

    // The toolbar sits above the tab strip, which keeps the rest of the window.
    if (auto* capaVentana = qobject_cast<QBoxLayout*>(layout()))
        capaVentana->insertWidget(0, toolbar_);
}

void FormCalc::CreaRejilla() {
    QFrame* ficha = PanelFicha(1);
    auto* capa = new QVBoxLayout(ficha);
    const int margen = TwipsAPixeles(50);
    capa->setContentsMargins(margen, margen, margen, margen);
    flexCalc_ = new Rejilla(ficha);
    flexCalc_->setObjectName(QStringLiteral("FlexCalc"));
    flexCalc_->setFont(QFont(QStringLiteral("Courier New"), 9));
    flexCalc_->setRows(hoja_.Filas());
    flexCalc_->setCols(hoja_.Columnas());
    flexCalc_->setFixedRows(1);
    flexCalc_->setFixedCols(1);
    flexCalc_->setEditable(true);
    flexCalc_->setSpreadsheetKeys(true);
    flexCalc_->setAllowUserResizing(true);
    flexCalc_->setFocusRect(Rejilla::FocusRect::Heavy);
    flexCalc_->setAccessibleName(QStringLiteral("Hoja de cálculo"));
    flexCalc_->installEventFilter(this);
    flexCalc_->viewport()->installEventFilter(this);
    capa->addWidget(flexCalc_);
}

void FormCalc::EscribeCabeceras() {
    flexCalc_->setRedraw(false);
    flexCalc_->setColWidth(0, 350);
    flexCalc_->setCol(0);
    for (int r = 1; r < flexCalc_->Rows(); ++r) {
        flexCalc_->setTextMatrix(r, 0, QString::number(r));
        flexCalc_->setCellFontBold(r, 0, true);
    }
    flexCalc_->setRow(0);
    const Qt::Alignment centro = Qt::AlignHCenter | Qt::AlignVCenter;
    for (int c = 0; c < flexCalc_->Cols(); ++c) {
        flexCalc_->setCellFontBold(0, c, true);
        flexCalc_->setColAlignment(c, centro);
        flexCalc_->setFixedAlignment(c, centro);
        if (c >= 1) flexCalc_->setTextMatrix(0, c, HojaCalculo::Cabecera(c));
    }
    // The current cell stays in the header row: the cell commands wait for a data cell.
    flexCalc_->setRedraw(true);
}

void FormCalc::CargaPrecision() {
    txtPrecision_->setText(QString::number(Sesion().Precision()));
}

void FormCalc::Conecta() {
    connect(flexCalc_, &Rejilla::BeforeEdit, this, &FormCalc::AlEmpezarEdicion);
    // Before the sheet takes the new text, so that undo knows the old one.
    connect(flexCalc_, &Rejilla::AfterEdit, this, &FormCalc::AnotaEdicion);
    connect(flexCalc_, &Rejilla::AfterEdit, this, &FormCalc::AlTerminarEdicion);
    connect(flexCalc_, &Rejilla::MouseDown, this, &FormCalc::AlPulsarRaton);
    connect(flexCalc_, &Rejilla::RowColChange, this, &FormCalc::AlCambiarCelda);
    connect(flexCalc_, &Rejilla::BeforeAutoSize, this, &FormCalc::AjustaColumna);
    connect(flexCalc_, &Rejilla::AfterUserResize, this, &FormCalc::RecortaColumna);
    connect(flexCalc_, &Rejilla::DblClick, this, [this] {
        if (CeldaActualDeDatos() && !flexCalc_->Editing()) flexCalc_->EditCell();
    });
    connect(btnZoom_, &QAction::triggered, this, &FormCalc::AlPulsarZoom);
    connect(btnValorDecimal_, &QAction::triggered, this, &FormCalc::MuestraDecimal);
    connect(btnRecalcular_, &QAction::triggered, this, &FormCalc::Recalcula);
    connect(btnExpresiones_, &QAction::triggered, this, [this] { MuestraTodas(true); });
    connect(btnResultados_, &QAction::triggered, this, [this] { MuestraTodas(false); });
    connect(btnValidarPrecision_, &QAction::triggered, this, &FormCalc::ValidaPrecision);
    connect(txtPrecision_, &QLineEdit::returnPressed, this, &FormCalc::ValidaPrecision);
    connect(btnAbrir_, &QAction::triggered, this, &FormCalc::Abre);
    connect(btnGuardar_, &QAction::triggered, this, &FormCalc::Guarda);
    connect(btnExportar_, &QAction::triggered, this, &FormCalc::ExportaCsv);
    connect(this, &VentanaLeccion::Cerrada, this, [this] { delete zoom_; });
    // Escape stops an evaluation; only then, so that the zoom window keeps its own Escape.
    escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape_->setContext(Qt::WidgetWithChildrenShortcut);
    escape_->setEnabled(false);
    connect(escape_, &QShortcut::activated, trabajo_, &Trabajo::Detener);
}

// ---- cells ----

QString FormCalc::TextoMostrado(int fila, int col) const {
    if (!hoja_.EsCeldaDatos(fila, col)) return flexCalc_->TextMatrix(fila, col);
    return mostrados_[size_t(fila * hoja_.Columnas() + col)];
}

void FormCalc::MuestraEnCelda(int fila, int col, const QString& texto) {
    mostrados_[size_t(fila * hoja_.Columnas() + col)] = texto;
    flexCalc_->setTextMatrix(
        fila, col, Recorta(texto, flexCalc_->anchoPixeles(col), flexCalc_->fontMetrics()));
}

// After an evaluation or a decimal view: the cell, and the zoom window if it is in use.
void FormCalc::MuestraResultado(int fila, int col) {
    const QString resultado = hoja_.Resultado(fila, col);
    MuestraEnCelda(fila, col, resultado);
    if (ZoomVisible()) zoom_->txtZoom()->setPlainText(resultado);
}

// The cell's expression, names replaced, is evaluated as a job: Fi() of a large number takes
// a while. Escape or closing stops it, and a stopped cell keeps what it had before.
void FormCalc::EvaluaEnFondo(int fila, int col, const QString& anterior) {
    const QString texto = hoja_.PreparaCelda(fila, col);
    QList<QWidget*> apagar = {flexCalc_, txtPrecision_};
    for (QAction* a : toolbar_->actions())
        if (QWidget* w = toolbar_->widgetForAction(a)) apagar << w;
    trabajo_->Lanza<QString>(
        [texto](const Trabajo::Encargo&) { return EvaluaExpresion(texto, std::nullopt, false); },
        [this, fila, col, anterior](QString resultado, bool detenido) {
            escape_->setEnabled(false);
            if (detenido) {
                // The stop is for everything still to evaluate: those cells keep what they had.
                pendientes_.push_front({fila, col, anterior});
                for (auto p = pendientes_.rbegin(); p != pendientes_.rend(); ++p) {
                    hoja_.CambiaExpresion(p->fila, p->col, p->antes);
                    MuestraEnCelda(p->fila, p->col, hoja_.Resultado(p->fila, p->col));
                }
                pendientes_.clear();
            } else {
                hoja_.GuardaResultado(fila, col, resultado);
                MuestraResultado(fila, col);
                if (ZoomVisible()) AlCambiarCelda();
            }
            // The focus comes back only to a sheet the user is still in: taking it would
            // bring the sheet in front of the window the user went to meanwhile.
            auto* marco = qobject_cast<QMdiSubWindow*>(parentWidget());
            if (!marco || !marco->mdiArea() || marco->mdiArea()->activeSubWindow() == marco)
                flexCalc_->setFocus();
            EvaluaSiguiente();
        },
        apagar);
    // The grid is off: the window keeps the focus, so that Escape reaches it.
    escape_->setEnabled(true);
    setFocus();
}

bool FormCalc::ZoomVisible() const {
    return zoom_ && zoom_->isVisible();
}

bool FormCalc::CeldaActualDeDatos() const {
    return hoja_.EsCeldaDatos(flexCalc_->Row(), flexCalc_->Col());
}

void FormCalc::AlEmpezarEdicion(int fila, int col, bool& cancelar) {
    if (!hoja_.EsCeldaDatos(fila, col)) {
        cancelar = true;
        return;
    }
    // The student always edits the expression, never the result.
    flexCalc_->setTextMatrix(fila, col, hoja_.Expresion(fila, col));
}

void FormCalc::AlTerminarEdicion(int fila, int col) {
    if (!hoja_.EsCeldaDatos(fila, col)) return;
    EntraEnCelda(fila, col, flexCalc_->TextMatrix(fila, col));
}

void FormCalc::AlPulsarRaton(Qt::MouseButton boton, int fila, int col) {
    if (!hoja_.EsCeldaDatos(fila, col)) return;
    flexCalc_->Select(fila, col);
    if (boton == Qt::RightButton) flexCalc_->EditCell();
}

void FormCalc::AlCambiarCelda() {
    if (!btnZoom_->isChecked() || !zoom_ || !CeldaActualDeDatos()) return;
    const int fila = flexCalc_->Row(), col = flexCalc_->Col();
    zoom_->MuestraCelda(QStringLiteral("Zoom de ") + HojaCalculo::Nombre(fila, col),
                        TextoMostrado(fila, col));
}

// ---- toolbar ----

void FormCalc::AlPulsarZoom(bool abajo) {
    if (!zoom_) {
        zoom_ = new FormZoom(this);
        connect(zoom_, &FormZoom::Oculta, this, [this] { btnZoom_->setChecked(false); });
    }
    zoom_->txtZoom()->setReadOnly(true);
    zoom_->SliderZoom()->setValue(zoom_->txtZoom()->font().pointSize());
    if (!abajo) {
        zoom_->hide();
        return;
    }
    zoom_->show();
    zoom_->raise();
    AlCambiarCelda();
}

void FormCalc::Recalcula() {
    const int fila = flexCalc_->Row(), col = flexCalc_->Col();
    if (!hoja_.EsCeldaDatos(fila, col)) return;
    Evalua(fila, col, hoja_.Expresion(fila, col));
}

void FormCalc::MuestraDecimal() {
    const int fila = flexCalc_->Row(), col = flexCalc_->Col();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool hecho = hoja_.ValorDecimal(fila, col);
    QApplication::restoreOverrideCursor();
    if (hecho) MuestraResultado(fila, col);
}

void FormCalc::MuestraTodas(bool expresiones) {
    flexCalc_->setRedraw(false);
    for (int r = 1; r < flexCalc_->Rows(); ++r)
        for (int c = 1; c < flexCalc_->Cols(); ++c)
            MuestraEnCelda(r, c, expresiones ? hoja_.Expresion(r, c) : hoja_.Resultado(r, c));
    flexCalc_->setRedraw(true);
    AlCambiarCelda();
}

void FormCalc::ValidaPrecision() {
    // The button is the stop of a reading of the box (which may hold Fi() of a large number);
    // the window's inputs are off meanwhile.
    auto* boton = qobject_cast<QAbstractButton*>(toolbar_->widgetForAction(btnValidarPrecision_));
    if (AtiendeLectura(boton)) return;
    Lee(
        Lectura{txtPrecision_->text(), 1000.0},
        [](const QString& r) {
            if (!EsNumerico(r)) return;
            if (const auto valor = AEntero32(ValorNumerico(r))) Sesion().setPrecision(*valor);
        },
        Parada{nullptr, boton});
}

// ---- keys and tooltips ----

bool FormCalc::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == flexCalc_ && evento->type() == QEvent::KeyPress)
        return TeclaDeHoja(static_cast<QKeyEvent*>(evento)) ||
               VentanaLeccion::eventFilter(objeto, evento);
    if (objeto == flexCalc_->viewport() && evento->type() == QEvent::ToolTip)
        return MuestraAyudaCelda(evento);
    return VentanaLeccion::eventFilter(objeto, evento);
}

bool FormCalc::TeclaDeHoja(QKeyEvent* tecla) {
    if (flexCalc_->Editing()) return false;
    // Undo needs no current cell: it goes back to the cell it changes.
    if (tecla->matches(QKeySequence::Undo)) {
        Deshace();
        return true;
    }
    if (!CeldaActualDeDatos()) return false;
    const int fila = flexCalc_->Row(), col = flexCalc_->Col();
    if (tecla->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(TextoMostrado(fila, col));
        return true;
    }
    if (tecla->matches(QKeySequence::Paste)) {
        Pega(fila, col);
        return true;
    }
    const bool sinModificadores = (tecla->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (sinModificadores && (tecla->key() == Qt::Key_Delete || tecla->key() == Qt::Key_Backspace)) {
        BorraSeleccion();
        return true;
    }
    return false;
}

void FormCalc::Pega(int fila, int col) {
    // As if typed into the cell's one-line editor and entered; with nothing to paste, the
    // cell keeps what it has.
    const QString texto = QApplication::clipboard()->text().section(u'\n', 0, 0).remove(u'\r');
    if (texto.isEmpty()) return;
    const QString antes = hoja_.Expresion(fila, col);
    if (EntraEnCelda(fila, col, texto)) Anota({{fila, col, antes}});
}

// Every new expression of a cell comes here (an edit, a paste, a Delete, an undo, an open): it
// is stored at once and evaluated as a job in turn, so cells entered one after another are
// evaluated in that order, each with the values of those before it.
bool FormCalc::EntraEnCelda(int fila, int col, const QString& texto) {
    const QString anterior = hoja_.Expresion(fila, col);
    if (!hoja_.CambiaExpresion(fila, col, texto)) {
        MuestraEnCelda(fila, col, hoja_.Resultado(fila, col));
        return false;
    }
    Evalua(fila, col, anterior);
    return true;
}

void FormCalc::Evalua(int fila, int col, const QString& anterior) {
    pendientes_.push_back({fila, col, anterior});
    if (!trabajo_->EnCurso()) EvaluaSiguiente();
}

void FormCalc::EvaluaSiguiente() {
    while (!pendientes_.empty() && !trabajo_->EnCurso()) {
        const Cambio p = pendientes_.front();
        pendientes_.pop_front();
        // An empty cell needs no job.
        if (hoja_.PreparaCelda(p.fila, p.col).trimmed().isEmpty()) {
            hoja_.GuardaResultado(p.fila, p.col, EvaluaExpresion(QString(), std::nullopt, false));
            MuestraResultado(p.fila, p.col);
            continue;
        }
        EvaluaEnFondo(p.fila, p.col, p.antes);
    }
}

void FormCalc::BorraSeleccion() {
    const int f1 = std::min(flexCalc_->Row(), flexCalc_->RowSel());
    const int f2 = std::max(flexCalc_->Row(), flexCalc_->RowSel());
    const int c1 = std::min(flexCalc_->Col(), flexCalc_->ColSel());
    const int c2 = std::max(flexCalc_->Col(), flexCalc_->ColSel());
    std::vector<Cambio> paso;
    for (int f = std::max(f1, 1); f <= f2; ++f)
        for (int c = std::max(c1, 1); c <= c2; ++c)
            if (!hoja_.Expresion(f, c).isEmpty()) paso.push_back({f, c, hoja_.Expresion(f, c)});
    for (const Cambio& cambio : paso) EntraEnCelda(cambio.fila, cambio.col, QString());
    Anota(std::move(paso));
}

void FormCalc::AnotaEdicion(int fila, int col) {
    if (!hoja_.EsCeldaDatos(fila, col)) return;
    const QString antes = hoja_.Expresion(fila, col);
    if (flexCalc_->TextMatrix(fila, col) != antes) Anota({{fila, col, antes}});
}

void FormCalc::Anota(std::vector<Cambio> paso) {
    if (paso.empty()) return;
    deshacer_.push_back(std::move(paso));
    if (deshacer_.size() > kPasosDeshacer) deshacer_.erase(deshacer_.begin());
}

void FormCalc::Deshace() {
    if (deshacer_.empty()) return;
    const std::vector<Cambio> paso = std::move(deshacer_.back());
    deshacer_.pop_back();
    // Cells that name each other come back in an order that gives each its old value.
    std::vector<CeldaHoja> celdas;
    for (const Cambio& c : paso) celdas.push_back({c.fila, c.col, c.antes});
    for (const CeldaHoja& c : FicheroHoja::OrdenDeEvaluacion(std::move(celdas)))
        EntraEnCelda(c.fila, c.col, c.expresion);
    flexCalc_->Select(paso.front().fila, paso.front().col);
}

// ---- column widths ----

void FormCalc::AjustaColumna(int col, bool& propio) {
    propio = true;
    // No column wider than the sheet's view: a text of 100,000 digits is read in the zoom.
    const int maximo = std::max(1, flexCalc_->viewport()->width());
    const int cifra = std::max(1, flexCalc_->fontMetrics().horizontalAdvance(u'0'));
    int ancho = 0;
    for (int f = 1; f < hoja_.Filas(); ++f) {
        const QString texto = TextoMostrado(f, col);
        if (!texto.isEmpty())
            ancho = std::max(ancho,
                             TwipsAPixeles(flexCalc_->TextWidth(texto.left(maximo / cifra + 2))));
    }
    // An empty column goes back to the usual width; one pixel covers the rounding to twips.
    flexCalc_->setColWidth(col, ancho == 0 ? -1 : PixelesATwips(std::min(ancho + 1, maximo)));
}

void FormCalc::RecortaColumna(int col) {
    for (int f = 1; f < hoja_.Filas(); ++f)
        if (!TextoMostrado(f, col).isEmpty()) MuestraEnCelda(f, col, TextoMostrado(f, col));
}

// ---- files ----

void FormCalc::Abre() {
    const QString titulo = QStringLiteral("Abrir una hoja");
    const auto ruta = Ficheros().Abrir(
        this, titulo, fichero_.isEmpty() ? QDir::homePath() : fichero_, kFiltroHoja);
    if (!ruta) return;
    QFile fichero(*ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        MsgBox(
            QStringLiteral("No se puede leer el fichero ") + QDir::toNativeSeparators(*ruta) + u'.',
            Icono::Critico, titulo);
        return;
    }
    const LecturaHoja lectura =
        FicheroHoja::Lee(fichero.readAll(), hoja_.Filas(), hoja_.Columnas());
    if (!lectura.utf8) {
        MsgBox(QStringLiteral("El fichero ") + QDir::toNativeSeparators(*ruta) +
                   QStringLiteral(" no es texto UTF-8: la hoja no ha cambiado."),
               Icono::Exclamacion, titulo);
        return;
    }
    // The file's sheet replaces this one, as one step that undo takes back whole.
    std::vector<Cambio> paso;
    std::vector<bool> enFichero(size_t(hoja_.Filas() * hoja_.Columnas()), false);
    for (const CeldaHoja& c : lectura.celdas)
        enFichero[size_t(c.fila * hoja_.Columnas() + c.col)] = true;
    for (int f = 1; f < hoja_.Filas(); ++f)
        for (int c = 1; c < hoja_.Columnas(); ++c)
            if (!hoja_.Expresion(f, c).isEmpty() || enFichero[size_t(f * hoja_.Columnas() + c)])
                paso.push_back({f, c, hoja_.Expresion(f, c)});
    for (const Cambio& c : paso)
        if (!hoja_.Expresion(c.fila, c.col).isEmpty()) EntraEnCelda(c.fila, c.col, QString());
    for (const CeldaHoja& c : FicheroHoja::OrdenDeEvaluacion(lectura.celdas))
        EntraEnCelda(c.fila, c.col, c.expresion);
    Anota(std::move(paso));
    btnResultados_->setChecked(true);
    fichero_ = *ruta;
    if (lectura.lineasIgnoradas > 0)
        MsgBox(QStringLiteral("%1 de las líneas del fichero no son de la forma celda=expresión y "
                              "no se han leído.")
                   .arg(lectura.lineasIgnoradas),
               Icono::Exclamacion, titulo);
}

void FormCalc::Guarda() {
    const QString titulo = QStringLiteral("Guardar la hoja");
    const QString inicial =
        fichero_.isEmpty() ? QDir::home().filePath(QStringLiteral("hoja.txt")) : fichero_;
    const auto ruta = Ficheros().Guardar(this, titulo, inicial, kFiltroHoja, QStringLiteral("txt"));
    if (!ruta) return;
    std::vector<CeldaHoja> celdas;
    for (int f = 1; f < hoja_.Filas(); ++f)
        for (int c = 1; c < hoja_.Columnas(); ++c)
            if (!hoja_.Expresion(f, c).isEmpty()) celdas.push_back({f, c, hoja_.Expresion(f, c)});
    if (Escribe(*ruta, FicheroHoja::Escribe(celdas), titulo)) fichero_ = *ruta;
}

void FormCalc::ExportaCsv() {
    const QString titulo = QStringLiteral("Exportar a CSV");
    const QFileInfo base(fichero_.isEmpty() ? QDir::home().filePath(QStringLiteral("hoja.txt"))
                                            : fichero_);
    const QString inicial = base.dir().filePath(base.completeBaseName() + QStringLiteral(".csv"));
    const auto ruta = Ficheros().Guardar(this, titulo, inicial, kFiltroCsv, QStringLiteral("csv"));
    if (!ruta) return;
    Escribe(*ruta,
            FicheroHoja::Csv([this](int f, int c) { return TextoMostrado(f, c); }, hoja_.Filas(),
                             hoja_.Columnas()),
            titulo);
}

// Whole or not at all: a failed write leaves the old file as it was.
bool FormCalc::Escribe(const QString& ruta, const QByteArray& contenido, const QString& titulo) {
    QSaveFile fichero(ruta);
    if (fichero.open(QIODevice::WriteOnly) && fichero.write(contenido) == contenido.size() &&
        fichero.commit())
        return true;
    MsgBox(QStringLiteral("No se puede escribir el fichero ") + QDir::toNativeSeparators(ruta) +
               QStringLiteral(": ") + fichero.errorString(),
           Icono::Critico, titulo);
    return false;
}

bool FormCalc::MuestraAyudaCelda(QEvent* evento) {
    auto* ayuda = static_cast<QHelpEvent*>(evento);
    const int fila = flexCalc_->MouseRow(), col = flexCalc_->MouseCol();
    const QString texto = hoja_.EsCeldaDatos(fila, col) ? TextoMostrado(fila, col) : QString();
    // Only a cut cell needs the tooltip: the others already show everything.
    if (texto.isEmpty() || texto == flexCalc_->TextMatrix(fila, col)) {
        QToolTip::hideText();
        evento->ignore();
        return true;
    }
    QToolTip::showText(ayuda->globalPos(), TextoDeAyuda(texto), flexCalc_->viewport());
    return true;
}
