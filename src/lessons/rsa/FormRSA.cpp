#include "lessons/rsa/FormRSA.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/Aleatorio.h"
#include "core/Dialogos.h"
#include "core/Formato.h"
#include "core/TextoNumerico.h"
#include "lessons/rsa/FormClaveRSA.h"
#include "shell/DialogosQt.h"
#include "shell/ModGlobal.h"
#include "shell/RegistroLecciones.h"
#include "widgets/Imagenes.h"
#include "widgets/Rejilla.h"
#include "widgets/Twips.h"

static const bool registrada = RegistraVentana<FormRSA>(QStringLiteral("FormRSA"));

namespace {

const QColor kVerde(192, 255, 192);
const QColor kRojo(255, 192, 192);
const QColor kGris(224, 224, 224);
const QColor kCian(192, 255, 255);
// Pages count from 1 and tabs from 0, so this page is tab 3. The same number is the tab count
// while the page is on offer, which is how Clave_CambiaBuzon tells whether the tab is there.
constexpr int kFichaEnvio = 4;

// The function is held in a local static, made on the first call and shared by all windows of this
// class. While it is empty EligeCarpeta opens the real browser; once FijaSelectorBuzonPrueba has
// set it, its answer is used and no dialog opens.
std::function<QString(const QString&)>& SelectorPrueba() {
    static std::function<QString(const QString&)> selector;
    return selector;
}

QFont FuenteFija(int puntos = 10) {
    QFont f(QStringLiteral("Liberation Mono"), puntos);
    f.setStyleHint(QFont::Monospace);
    return f;
}

void Colorea(QLineEdit* caja, const QColor& fondo) {
    QPalette p = caja->palette();
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Text, Qt::black);
    caja->setPalette(p);
}

QLineEdit* Caja(QWidget* padre, const QString& nombre, const QColor& fondo = {},
                const QString& ayuda = {}) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(nombre);
    caja->setToolTip(ayuda);
    caja->setFont(FuenteFija());
    if (fondo.isValid()) Colorea(caja, fondo);
    return caja;
}

QLabel* Etiqueta(QWidget* padre, const QString& texto) {
    auto* etiqueta = new QLabel(texto, padre);
    etiqueta->setFont(FuenteFija());
    return etiqueta;
}

QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto) {
    auto* boton = new QPushButton(texto, padre);
    boton->setObjectName(nombre);
    return boton;
}

// The clamp comes before the narrowing, so a number too large for 16 bits stops at the limit
// instead of wrapping: 40000 gives 32767, not -25536.
int16_t A16Bits(double v) {
    return int16_t(Redondea(qBound(-32768.0, v, 32767.0)));
}

bool TieneTexto(const QString& texto) {
    return !texto.trimmed().isEmpty();
}

// Message boxes stay on the screen: a number of thousands of digits (the bound of a packet of
// r = 32767 characters has 98,301) shows its two ends and how many digits it has.
QString AcortaNumeros(const QString& texto) {
    // Only runs of more than 72 digits are cut. A run of 100 becomes its first 24 digits, an
    // ellipsis, its last 24 and "(100 cifras)"; a run of 72 is copied whole.
    constexpr qsizetype kExtremo = 24;
    QString corto;
    qsizetype i = 0;
    while (i < texto.size()) {
        qsizetype fin = i;
        while (fin < texto.size() && texto[fin].isDigit()) ++fin;
        const qsizetype largo = fin - i;
        if (largo > 3 * kExtremo)
            corto += texto.mid(i, kExtremo) + QStringLiteral("…") +
                     texto.mid(fin - kExtremo, kExtremo) +
                     QStringLiteral(" (%1 cifras)")
                         .arg(Formato(int64_t(largo), QStringLiteral("#,###,###,##0")));
        else
            corto += texto.mid(i, largo);
        // The character that ended the run is copied as it is and i moves past it, so each turn
        // advances even when the run is empty. At the end of the text i becomes size + 1, which
        // ends the loop.
        if (fin < texto.size()) corto += texto[fin];
        i = fin + 1;
    }
    return corto;
}

// A name or a subject typed or planted at any length, cut for a message box.
QString Acorta(const QString& texto) {
    constexpr qsizetype kMaximo = 200;
    return texto.size() <= kMaximo ? texto : texto.left(kMaximo) + QStringLiteral("…");
}

// The narrowest a name column of the message list gets, in twips; and the share of the list
// that each name column takes at most, so that the subject always shows.
constexpr int kAnchoMinimoNombre = 1400;
constexpr int kPartesDelAncho = 3;

// The folder browser with its two prompt lines; the empty text when cancelled.
QString EligeCarpeta(QWidget* padre, const QString& inicial) {
    if (SelectorPrueba()) return SelectorPrueba()(inicial);
    QDialog dialogo(padre);
    dialogo.setObjectName(QStringLiteral("BrowseDialog"));
    dialogo.setWindowTitle(QStringLiteral("Seleccionar buzón"));
    auto* capa = new QVBoxLayout(&dialogo);
    capa->addWidget(new QLabel(
        QStringLiteral("Seleccione la carpeta compartida donde enviar y recibir los mensajes."),
        &dialogo));
    capa->addWidget(
        new QLabel(QStringLiteral("(Cancelar puede eliminar toda la información)"), &dialogo));
    auto* selector = new QFileDialog(&dialogo, QString(), inicial);
    selector->setWindowFlags(Qt::Widget);
    selector->setOption(QFileDialog::DontUseNativeDialog);
    selector->setOption(QFileDialog::ShowDirsOnly);
    selector->setFileMode(QFileDialog::Directory);
    capa->addWidget(selector);
    QObject::connect(selector, &QFileDialog::finished, &dialogo, &QDialog::done);
    // Room for the whole column titles ("Última modificación") and the places ("Equipo").
    if (auto* lista = selector->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        lista->header()->setStretchLastSection(false);
        lista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (auto* lugares = selector->findChild<QListView*>(QStringLiteral("sidebar")))
        lugares->setMinimumWidth(lugares->sizeHintForColumn(0) + 2 * lugares->frameWidth() + 24);
    dialogo.resize(TwipsAPixeles(12000), TwipsAPixeles(7500, Qt::Vertical));
    if (EjecutaDialogo(dialogo) != QDialog::Accepted || selector->selectedFiles().isEmpty())
        return {};
    return selector->selectedFiles().first();
}

}  // namespace

FormRSA::FormRSA(QWidget* parent)
    : VentanaLeccion(*DescripcionLeccionDe(QStringLiteral("FormRSA")), parent),
      Clave(std::make_shared<ClsRSA>()),
      ClaveDestino(std::make_shared<ClsRSA>()) {
    ConstruyeClave();
    ConstruyeCodificacion();
    ConstruyeEnvio();
    trabajo_ = new Trabajo(this, this);
    comprobacion_ = new Trabajo(this, this);
    revision_ = new Trabajo(this, FlexMensajes);
    Conecta();
    Carga();
    MuestraFicha(1);
}

FormRSA::~FormRSA() {
    // A key box that has the focus reports the end of its edit while the window is taken
    // apart, after the keys are gone: nothing of this window may hear it any more.
    for (QLineEdit* caja : findChildren<QLineEdit*>()) caja->disconnect(this);
    // The key window is a child of this one; deleting it here takes it out of the list of
    // children, so the base destructor does not delete it again. A null pointer, when no key
    // window is open, is harmless.
    delete claveVentana_;
}

void FormRSA::FijaSelectorBuzonPrueba(std::function<QString(const QString&)> selector) {
    SelectorPrueba() = std::move(selector);
}

// ---- building ----

void FormRSA::ConstruyeClave() {
    QFrame* ficha = PanelFicha(2);
    for (int i = 0; i < 3; ++i) txtQ[size_t(i)] = Caja(ficha, QStringLiteral("txtQ(%1)").arg(i));
    Colorea(txtQ[0], kVerde);
    txtQ[0]->setToolTip(QStringLiteral("Público"));
    txtFiQ = Caja(ficha, QStringLiteral("txtFiQ"), kGris);
    txtS = Caja(ficha, QStringLiteral("txtS"), kVerde, QStringLiteral("Público"));
    txtT = Caja(ficha, QStringLiteral("txtT"), kRojo, QStringLiteral("Privado"));
    txtR = Caja(ficha, QStringLiteral("txtR"), {},
                QStringLiteral("Nº de caracteres en cada paquete (público)"));
    txtR->setMaximumWidth(TwipsAPixeles(900));
    ChkNumBits = new QCheckBox(ficha);
    ChkNumBits->setObjectName(QStringLiteral("ChkNumBits"));
    // The caption beside it is a label of its own.
    ChkNumBits->setAccessibleName(QStringLiteral("Nº de bits de la clave"));
    LabelNumBits = new QLabel(QStringLiteral("Nº de bits de la clave ="), ficha);
    LabelNumBits->setObjectName(QStringLiteral("LabelNumBits"));
    txtNumBits = Caja(ficha, QStringLiteral("txtNumBits"), kGris);
    txtNumBits->setEnabled(false);
    txtNumBits->setMaximumWidth(TwipsAPixeles(1200));
    cmdBuzon = Boton(ficha, QStringLiteral("cmdBuzon"), QStringLiteral("Seleccionar buzón"));
    cmdPublicarClave =
        Boton(ficha, QStringLiteral("cmdPublicarClave"), QStringLiteral("Publicar clave"));
    cmdPublicarClave->setEnabled(false);

    auto* privada = new QGroupBox(QStringLiteral("Clave privada"), ficha);
    auto* capaPrivada = new QGridLayout(privada);
    capaPrivada->addWidget(Etiqueta(privada, QStringLiteral("q(1)=")), 0, 0);
    capaPrivada->addWidget(txtQ[1], 0, 1);
    capaPrivada->addWidget(Etiqueta(privada, QStringLiteral("q(2)=")), 1, 0);
    capaPrivada->addWidget(txtQ[2], 1, 1);
    capaPrivada->addWidget(Etiqueta(privada, QStringLiteral("φ(q)=")), 2, 0);
    capaPrivada->addWidget(txtFiQ, 2, 1);
    capaPrivada->addWidget(Etiqueta(privada, QStringLiteral("t   =")), 3, 0);
    capaPrivada->addWidget(txtT, 3, 1);

    auto* publica = new QGroupBox(QStringLiteral("Clave pública"), ficha);
    auto* capaPublica = new QGridLayout(publica);
    capaPublica->addWidget(Etiqueta(publica, QStringLiteral("q = q(1)·q(2)")), 0, 1);
    capaPublica->addWidget(Etiqueta(publica, QStringLiteral("q   = ")), 1, 0);
    capaPublica->addWidget(txtQ[0], 1, 1);
    capaPublica->addWidget(Etiqueta(publica, QStringLiteral("s   =")), 2, 0);
    capaPublica->addWidget(txtS, 2, 1);
    auto* bits = new QHBoxLayout;
    bits->addWidget(ChkNumBits);
    bits->addWidget(LabelNumBits);
    bits->addWidget(txtNumBits);
    bits->addStretch(1);
    capaPublica->addLayout(bits, 3, 1);

    auto* palabra = new QGroupBox(QStringLiteral("Tamaño de la palabra"), ficha);
    auto* capaPalabra = new QHBoxLayout(palabra);
    capaPalabra->addWidget(Etiqueta(palabra, QStringLiteral("r =")));
    capaPalabra->addWidget(txtR);
    capaPalabra->addStretch(1);

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(palabra, 1);
    abajo->addSpacing(TwipsAPixeles(300));
    abajo->addWidget(cmdBuzon, 0, Qt::AlignBottom);
    abajo->addWidget(cmdPublicarClave, 0, Qt::AlignBottom);

    auto* capa = new QVBoxLayout(ficha);
    const int m = TwipsAPixeles(200);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(TwipsAPixeles(150));
    capa->addWidget(privada);
    capa->addWidget(publica);
    capa->addLayout(abajo);
    capa->addStretch(1);
    DeclaraOrden(ficha, {txtQ[1], txtQ[2], txtFiQ, txtT, txtQ[0], txtS, ChkNumBits, txtNumBits,
                         txtR, cmdBuzon, cmdPublicarClave});
}

void FormRSA::ConstruyeCodificacion() {
    QFrame* ficha = PanelFicha(3);
    txtTextoOriginal = new QPlainTextEdit(ficha);
    txtTextoOriginal->setObjectName(QStringLiteral("txtTextoOriginal"));
    txtTextoOriginal->setToolTip(QStringLiteral("Mensaje descodificado"));
    cmdCodificar = Boton(ficha, QStringLiteral("cmdCodificar"), QStringLiteral("Codificar"));
    cmdDescodificar =
        Boton(ficha, QStringLiteral("cmdDescodificar"), QStringLiteral("Descodificar"));
    FlexTextoCodificado = new Rejilla(ficha);
    FlexTextoCodificado->setObjectName(QStringLiteral("FlexTextoCodificado"));
    FlexTextoCodificado->setToolTip(QStringLiteral("Mensaje codificado"));
    FlexTextoCodificado->setFont(QFont(QStringLiteral("Liberation Mono"), 10));
    FlexTextoCodificado->setRows(2);
    FlexTextoCodificado->setCols(1);
    FlexTextoCodificado->setFixedRows(1);
    FlexTextoCodificado->setFixedCols(0);
    FlexTextoCodificado->setTextMatrix(0, 0, QStringLiteral("Texto codificado"));
    FlexTextoCodificado->setFixedAlignment(0, Qt::AlignCenter);
    FlexTextoCodificado->setColAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    FlexTextoCodificado->setColWidth(0, 7000);
    FlexTextoCodificado->horizontalHeader()->setStretchLastSection(true);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Texto original"), ficha));
    izquierda->addWidget(txtTextoOriginal, 1);
    auto* botones = new QVBoxLayout;
    botones->addStretch(1);
    botones->addWidget(cmdCodificar);
    botones->addWidget(cmdDescodificar);
    botones->addStretch(1);
    auto* capa = new QHBoxLayout(ficha);
    const int m = TwipsAPixeles(200);
    capa->setContentsMargins(m, m, m, m);
    capa->setSpacing(TwipsAPixeles(200));
    capa->addLayout(izquierda, 2);
    capa->addLayout(botones);
    capa->addWidget(FlexTextoCodificado, 3);
    DeclaraOrden(ficha, {txtTextoOriginal, cmdCodificar, cmdDescodificar, FlexTextoCodificado});
}

void FormRSA::ConstruyeEnvio() {
    QFrame* ficha = PanelFicha(kFichaEnvio);
    Toolbar = new QToolBar(ficha);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setIconSize(QSize(32, 32));
    const auto accion = [this](const char* clave, const char* ayuda) {
        QAction* a = Toolbar->addAction(QString::fromUtf8(ayuda));
        a->setObjectName(QString::fromLatin1(clave));
        a->setData(QString::fromLatin1(clave));
        a->setToolTip(QString::fromUtf8(ayuda));
        return a;
    };
    enviar_ = accion("enviar", "Enviar mensaje");
    recibir_ = accion("recibir", "Recibir el mensaje");
    revisar_ = accion("revisar", "Revisar lista de mensajes");
    // Nothing is selected yet: neither sending nor receiving can work.
    enviar_->setEnabled(false);
    recibir_->setEnabled(false);

    FlexMensajes = new Rejilla(ficha);
    FlexMensajes->setObjectName(QStringLiteral("FlexMensajes"));
    FlexMensajes->setFormatString(QStringLiteral("<Dirigido a|<De|<Asunto"));
    FlexMensajes->setFixedRows(1);
    FlexMensajes->setFixedCols(0);
    FlexMensajes->setSelectionMode(Rejilla::ModoSeleccion::PorFila);
    FlexMensajes->setColWidth(0, 2000);
    FlexMensajes->setColWidth(1, 2000);
    FlexMensajes->setColWidth(2, 5000);
    // The subject takes the room the names leave; a text longer than its column ends in "…".
    FlexMensajes->horizontalHeader()->setStretchLastSection(true);
    FlexMensajes->setTextElideMode(Qt::ElideRight);
    FlexMensajes->viewport()->installEventFilter(this);
    LabelOmitidos = new QLabel(ficha);
    LabelOmitidos->setObjectName(QStringLiteral("LabelOmitidos"));
    LabelOmitidos->setWordWrap(true);
    LabelOmitidos->setAccessibleName(Texto(QStringLiteral("Mensajes que no se muestran")));
    LabelOmitidos->hide();

    txtAsunto = new QLineEdit(ficha);
    txtAsunto->setObjectName(QStringLiteral("txtAsunto"));
    txtAsunto->setToolTip(QStringLiteral("Asunto del mensaje"));
    // No longer than a recipient's scan reads.
    txtAsunto->setMaxLength(int(clsMensaje::kLargoAsunto));
    txtDestTextoOriginal = new QPlainTextEdit(ficha);
    txtDestTextoOriginal->setObjectName(QStringLiteral("txtDestTextoOriginal"));
    txtDestTextoOriginal->setToolTip(QStringLiteral("Mensaje descodificado"));
    LabelTexto = new QLabel(QStringLiteral("Mensaje"), ficha);
    LabelTexto->setObjectName(QStringLiteral("LabelTexto"));

    auto* derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel(QStringLiteral("Asunto"), ficha));
    derecha->addWidget(txtAsunto);
    derecha->addSpacing(TwipsAPixeles(100));
    derecha->addWidget(LabelTexto);
    derecha->addWidget(txtDestTextoOriginal, 1);
    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(FlexMensajes, 1);
    izquierda->addWidget(LabelOmitidos);
    auto* cuerpo = new QHBoxLayout;
    cuerpo->setSpacing(TwipsAPixeles(200));
    cuerpo->addLayout(izquierda, 1);
    cuerpo->addLayout(derecha, 1);
    auto* capa = new QVBoxLayout(ficha);
    const int m = TwipsAPixeles(200);
    capa->setContentsMargins(m, TwipsAPixeles(80), m, m);
    capa->addWidget(Toolbar);
    capa->addLayout(cuerpo, 1);
}

void FormRSA::Conecta() {
    connect(Clave.get(), &ClsRSA::ValidaClave, this, &FormRSA::Clave_ValidaClave);
    connect(Clave.get(), &ClsRSA::CambiaBuzon, this, &FormRSA::Clave_CambiaBuzon);
    for (int i = 1; i <= 2; ++i)
        connect(txtQ[size_t(i)], &QLineEdit::editingFinished, this, [this] { PideComprobacion(); });
    connect(txtS, &QLineEdit::editingFinished, this, [this] { PideComprobacion(); });
    connect(txtR, &QLineEdit::textChanged, this, &FormRSA::CambiaR);
    connect(ChkNumBits, &QCheckBox::clicked, this, &FormRSA::CambiaNumBits);
    connect(cmdBuzon, &QPushButton::clicked, this, &FormRSA::SeleccionaBuzon);
    connect(cmdPublicarClave, &QPushButton::clicked, this, &FormRSA::PublicaClave);
    connect(cmdCodificar, &QPushButton::clicked, this, &FormRSA::Codifica);
    connect(cmdDescodificar, &QPushButton::clicked, this, &FormRSA::Descodifica);
    connect(FlexTextoCodificado, &Rejilla::DblClick, this,
            [this] { FlexTextoCodificado->EditCell(); });
    connect(FlexMensajes, &Rejilla::RowColChange, this, &FormRSA::SeleccionaFila);
    connect(txtDestTextoOriginal, &QPlainTextEdit::textChanged, this, &FormRSA::CambiaTextoDestino);
    connect(enviar_, &QAction::triggered, this, &FormRSA::Envia);
    connect(recibir_, &QAction::triggered, this, &FormRSA::Recibe);
    connect(revisar_, &QAction::triggered, this, &FormRSA::RevisaMensajes);
    connect(tsTema, &QTabBar::currentChanged, this, &FormRSA::CambiaFicha);
}

void FormRSA::Carga() {
    txtR->setText(QStringLiteral("1"));
    CargaIconos();
    // The stored key is checked as a typed one: a key of large primes as a job.
    if (Clave->LeeClaveGuardada()) {
        MuestraClave();
        PideComprobacion();
    }
    MuestraClave();
    Clave->setDirMensajes(Clave->DirMensajes());
    RevisaMensajes();
    txtQ[0]->setReadOnly(true);
    txtFiQ->setReadOnly(true);
    txtT->setReadOnly(true);
    Randomize();
    txtNumBits->setText(QString::number(EnteroAzar(101, 100)));
}

void FormRSA::CargaIconos() {
    for (QAction* a : Toolbar->actions()) {
        const QString clave = a->data().toString();
        if (clave.isEmpty()) continue;
        // The hot picture shows while the pointer is over the button.
        QIcon icono(ImagenPorNombre(clave + u'0', QSize(32, 32)));
        icono.addPixmap(ImagenPorNombre(clave + u'1', QSize(32, 32)), QIcon::Active);
        a->setIcon(icono);
    }
}

// ---- the key page ----

void FormRSA::MuestraClave() {
    for (int i = 0; i < 3; ++i) txtQ[size_t(i)]->setText(Clave->q(i));
    txtFiQ->setText(Clave->FiQ());
    txtS->setText(Clave->s());
    txtT->setText(Clave->t());
    txtNumBits->setText(QString::number(Clave->nbits()));
}

void FormRSA::Clave_ValidaClave(bool& ok, const QString& mensaje) {
    // A valid key that could not be saved is shown too: only its file is missing. Its boxes
    // show the checked key now (values where expressions were typed).
    if (ok || Clave->ClaveOK()) {
        MuestraClave();
        comprobada_ = EstadoDeLaClave();
    }
    if (!ok) MsgBox(AcortaNumeros(mensaje), Icono::Critico, QStringLiteral("Error en la clave"));
    const bool usable = ok || Clave->ClaveOK();
    cmdCodificar->setEnabled(usable);
    cmdDescodificar->setEnabled(usable);
    // The mailbox page and publishing follow the key too: a key made valid for the first time
    // can be published and used at once, without choosing the mailbox again.
    Clave_CambiaBuzon(Clave->DirMensajes());
}

void FormRSA::Clave_CambiaBuzon(const QString& carpeta) {
    const bool ok = Clave->ClaveOK() && ExisteFichero(carpeta);
    cmdPublicarClave->setEnabled(ok);
    // The tab count is tested first, so a repeated call neither adds a second tab nor removes
    // another page: a bar of 3 tabs gains the fourth, and a bar of 4 loses index 3. If the removed
    // tab was the current one, the bar moves to another and CambiaFicha closes the key window.
    if (ok && tsTema->count() < kFichaEnvio)
        tsTema->addTab(QStringLiteral("Enviar y recibir"));
    else if (!ok && tsTema->count() == kFichaEnvio)
        tsTema->removeTab(kFichaEnvio - 1);
}

FormRSA::EstadoClave FormRSA::EstadoDeLaClave() const {
    return {txtQ[1]->text(), txtQ[2]->text(), txtS->text(), Clave->r(), Clave->NBitsRequeridos()};
}

bool FormRSA::ComprobandoClave() const {
    return Leyendo() || comprobacion_->EnCurso();
}

void FormRSA::PideComprobacion() {
    const EstadoClave estado = EstadoDeLaClave();
    // Neither the key checked last nor the one being read or checked is checked again: a box
    // that loses the focus to a message box, or to the page turned off, asks for nothing.
    if (estado == comprobada_ || (estado == pedida_ && ComprobandoClave())) return;
    pedida_ = estado;
    LeePedida();
}

void FormRSA::LeePedida() {
    const EstadoClave estado = *pedida_;
    // The boxes may hold expressions, Fi() of a large number included. While a reading of the
    // page runs, a new one is not started: that one's end reads the key asked for then.
    Lee(
        {Lectura{estado.q1}, Lectura{estado.q2}, Lectura{estado.s}},
        [this, estado](const QStringList& valores) { CompruebaValores(estado, valores); },
        Parada{PanelFicha(2)});
}

bool FormRSA::Caducada(const EstadoClave& estado) {
    if (estado == pedida_) return false;
    // Another key was asked for meanwhile: it is read now unless it has been checked already.
    if (pedida_ != comprobada_) LeePedida();
    return true;
}

void FormRSA::CompruebaValores(const EstadoClave& estado, const QStringList& valores) {
    if (Caducada(estado)) return;
    ClsRSA::Numeros numeros = Clave->LosNumeros();
    numeros.q[1] = valores.value(0);
    numeros.q[2] = valores.value(1);
    numeros.s = valores.value(2);
    if (!ClsRSA::ComprobacionCostosa(numeros)) {
        EntregaComprobacion(estado, ClsRSA::Comprueba(numeros));
        return;
    }
    if (comprobacion_->EnCurso()) {
        // The running check is of an older key: its end reads this one again.
        comprobacion_->Detener();
        return;
    }
    // Testing primes of thousands of digits takes a second or more: a job, which closing the
    // window or Escape stops.
    comprobacion_->Lanza<ClsRSA::Comprobacion>(
        [numeros](const Trabajo::Encargo&) { return ClsRSA::Comprueba(numeros); },
        [this, estado](ClsRSA::Comprobacion comprobacion, bool detenido) {
            if (EstaCerrada() || Caducada(estado) || detenido) return;
            EntregaComprobacion(estado, comprobacion);
        },
        EntradasDe(PanelFicha(2)));
}

void FormRSA::EntregaComprobacion(const EstadoClave& estado,
                                  const ClsRSA::Comprobacion& comprobacion) {
    // A check of an older key still running is of no use any more.
    comprobacion_->Detener();
    // New primes take their derived numbers off the page; a valid key shows its own.
    if (!comprobada_ || comprobada_->q1 != estado.q1 || comprobada_->q2 != estado.q2) {
        txtFiQ->clear();
        txtT->clear();
    }
    // Before the verdict: its message box takes the focus from the box the user is in.
    comprobada_ = estado;
    Clave->Aplica(comprobacion);
}

void FormRSA::CambiaR() {
    Clave->setR(A16Bits(NumeroInicial(txtR->text())));
    PideComprobacion();
}

void FormRSA::CambiaNumBits() {
    const bool requerido = ChkNumBits->isChecked();
    Clave->setNBitsRequeridos(requerido ? A16Bits(NumeroInicial(txtNumBits->text())) : int16_t(0));
    txtNumBits->setEnabled(requerido);
}

void FormRSA::SeleccionaBuzon() {
    // The browser's answer is the mailbox, a cancel included (its second prompt says so); a
    // browser closed because its window went is no answer.
    const QString carpeta = EligeCarpeta(this, Clave->DirMensajes());
    if (EstaCerrada()) return;
    Clave->setDirMensajes(carpeta);
}

void FormRSA::PublicaClave() {
    if (Clave->DirMensajes().isEmpty()) return;
    QString motivo;
    if (!Clave->PublicaClave(&motivo))
        MsgBox(QStringLiteral("No se pudo publicar la clave en %1: %2.")
                   .arg(Clave->DirMensajes(), motivo),
               Icono::Critico, QStringLiteral("Publicar clave"));
}

// ---- enciphering ----

QList<QWidget*> FormRSA::EntradasDeTrabajo(QWidget* parada) const {
    // The key stays as it is while it works; the page switch too, so the result lands where
    // it was asked for.
    QList<QWidget*> entradas = EntradasDe(PanelFicha(2)) + EntradasDe(PanelFicha(3), {parada});
    entradas << tsTema;
    return entradas;
}

void FormRSA::Codifica() {
    if (parada_.AtiendeClic(*trabajo_, cmdCodificar)) return;
    const QString texto = txtTextoOriginal->toPlainText();
    if (!ClsRSA::TextoCodificable(texto)) {
        MsgBox(QStringLiteral("El texto contiene caracteres que no se pueden codificar."),
               Icono::Informacion, QStringLiteral("Codificación y descodificación"));
        return;
    }
    // A long text or a key of thousands of digits takes a while: a job.
    parada_.Marca(cmdCodificar);
    // The text and the key's numbers are copied into the job, so the work on the other thread
    // touches neither the widgets nor Clave. The flag goes in as the parar argument, which lets
    // the ciphering end early.
    trabajo_->Lanza<QStringList>(
        [texto, r = Clave->r(), e = Clave->s(), n = Clave->q(0)](const Trabajo::Encargo& t) {
            return ClsRSA::CodificaCon(texto, r, e, n, &t.Bandera());
        },
        [this](QStringList paquetes, bool detenido) {
            // Quita runs before the test for a stopped job, so it is called either way. A stopped
            // job brings only part of the packets; they are dropped and the grid keeps what it
            // had.
            parada_.Quita();
            if (detenido) return;
            // One row for the title plus one for each packet: 5 packets make 6 rows, with packet k
            // in row k. An empty text gives no packets and leaves only the title, from which
            // Descodifica reads nothing.
            FlexTextoCodificado->setRows(int(paquetes.size()) + 1);
            for (int i = 0; i < paquetes.size(); ++i)
                FlexTextoCodificado->setTextMatrix(i + 1, 0, paquetes[i]);
            FlexTextoCodificado->AutoSize(0);
            // Short packets would leave the fitted column narrower than the grid, so it is widened
            // to at least the visible width. That width is in pixels and the column's in twips,
            // hence the conversion.
            FlexTextoCodificado->setColWidth(
                0, qMax(FlexTextoCodificado->ColWidth(0),
                        PixelesATwips(FlexTextoCodificado->viewport()->width() - 4)));
        },
        EntradasDeTrabajo(cmdCodificar));
}

void FormRSA::Descodifica() {
    if (parada_.AtiendeClic(*trabajo_, cmdDescodificar)) return;
    QStringList paquetes;
    for (int fila = 1; fila < FlexTextoCodificado->Rows(); ++fila) {
        const QString celda = FlexTextoCodificado->TextMatrix(fila, 0);
        // The packets come from the grid, edited cells included, and the first empty cell ends the
        // list: with the cells 12, empty, 34 only 12 is deciphered.
        if (celda.isEmpty()) break;
        paquetes << celda;
    }
    parada_.Marca(cmdDescodificar);
    trabajo_->Lanza<QString>(
        [paquetes, d = Clave->t(), n = Clave->q(0)](const Trabajo::Encargo& t) {
            return ClsRSA::DesCodificaCon(paquetes, d, n, &t.Bandera());
        },
        [this](QString texto, bool detenido) {
            parada_.Quita();
            if (!detenido) txtTextoOriginal->setPlainText(texto);
        },
        EntradasDeTrabajo(cmdDescodificar));
}

// ---- the mailbox page ----

QString FormRSA::ClaveDeFila(int fila) const {
    // Columns 0 and 1 are swapped because the key begins with the sender: the row A, B, C gives
    // "B.A.C". The row of a user without messages has a blank sender and subject and gives ".A.".
    return ColMensajes::Clave(FlexMensajes->TextMatrix(fila, 1), FlexMensajes->TextMatrix(fila, 0),
                              FlexMensajes->TextMatrix(fila, 2));
}

void FormRSA::RevisaMensajes() {
    // A mailbox flooded with files takes a while to read: a job, whose list replaces the one
    // shown when it is done. Asked again meanwhile, the mailbox is read once more after it.
    if (revision_->EnCurso()) {
        revisionPendiente_ = true;
        return;
    }
    revisionPendiente_ = false;
    struct Revisado {
        std::unique_ptr<ColMensajes> mensajes = std::make_unique<ColMensajes>();
        ColMensajes::Revision revision;
    };
    revision_->Lanza<std::shared_ptr<Revisado>>(
        [buzon = Clave->DirMensajes()](const Trabajo::Encargo& encargo) {
            auto revisado = std::make_shared<Revisado>();
            revisado->revision = revisado->mensajes->Revisa(buzon, &encargo.Bandera());
            return revisado;
        },
        [this](std::shared_ptr<Revisado> revisado, bool detenido) {
            if (!detenido && revisado) {
                mensajes_ = std::move(revisado->mensajes);
                MuestraRevision(revisado->revision);
            }
            if (revisionPendiente_ && !EstaCerrada()) RevisaMensajes();
        });
}

void FormRSA::MuestraRevision(const ColMensajes::Revision& revision) {
    // The user and subject selected when the list is replaced stay selected.
    const QString destinatario = destinatarioActual_;
    const QString asunto = asuntoActual_;
    revisando_ = true;
    FlexMensajes->setRedraw(false);
    FlexMensajes->setRows(1);
    ListaMensajes(revision.sinMensajes);
    RestauraSeleccion(destinatario, asunto);
    FlexMensajes->setRedraw(true);
    revisando_ = false;
    MuestraOmitidos(revision);
}

void FormRSA::MuestraOmitidos(const ColMensajes::Revision& revision) {
    const auto numero = [](int n) { return Formato(int64_t(n), QStringLiteral("#,###,###,##0")); };
    QStringList partes;
    const int mensajes = revision.mensajesOmitidos;
    if (mensajes > 0)
        partes << Texto(mensajes == 1 ? QStringLiteral("No se muestra %1 mensaje más antiguo: la "
                                                       "lista muestra los %2 más recientes.")
                                      : QStringLiteral("No se muestran %1 mensajes más antiguos: "
                                                       "la lista muestra los %2 más recientes."))
                      .arg(numero(mensajes), numero(ColMensajes::kMaximoMensajes));
    const int carpetas = revision.carpetasOmitidas;
    if (carpetas > 0)
        partes << Texto(
                      carpetas == 1
                          ? QStringLiteral("No se muestra %1 carpeta de usuario sin mensajes.")
                          : QStringLiteral("No se muestran %1 carpetas de usuarios sin mensajes."))
                      .arg(numero(carpetas));
    LabelOmitidos->setText(partes.join(u' '));
    LabelOmitidos->setVisible(!partes.isEmpty());
}

void FormRSA::ListaMensajes(const QStringList& sinMensajes) {
    for (const QString& usuario : sinMensajes)
        FlexMensajes->AddItem(usuario + QStringLiteral("\t\t"));
    for (const auto& m : *mensajes_)
        FlexMensajes->AddItem(m->Destinatario + u'\t' + m->Remitente + u'\t' + m->Asunto());
    const int filas = FlexMensajes->Rows();
    for (int fila = 1; fila < filas; ++fila) {
        FlexMensajes->setCellFontBold(fila, 0, true);
        FlexMensajes->setCellBackColor(fila, 0, kCian);
    }
    if (filas > 1) FlexMensajes->Sort(Rejilla::Orden::GenericoAscendente, 1, filas - 1, 0, 2);
    FlexMensajes->AutoSize(0, 1);
    for (int col = 0; col <= 1; ++col)
        anchoNombres_[size_t(col)] = FlexMensajes->ColWidth(col) + 200;
    AjustaColumnas();
}

void FormRSA::AjustaColumnas() {
    // Each name column fits its texts, but takes no more than its share of the list; the
    // subject takes what they leave.
    const int vista = PixelesATwips(FlexMensajes->viewport()->width());
    int resto = vista;
    for (int col = 0; col <= 1; ++col) {
        const int ancho =
            qMin(qMax(anchoNombres_[size_t(col)], kAnchoMinimoNombre), vista / kPartesDelAncho);
        FlexMensajes->setColWidth(col, ancho);
        resto -= ancho;
    }
    FlexMensajes->setColWidth(2, qMax(resto, 0));
}

bool FormRSA::eventFilter(QObject* objeto, QEvent* evento) {
    // The view's own size, once the list has laid out its headers and scroll bars.
    if (objeto == FlexMensajes->viewport() && evento->type() == QEvent::Resize) AjustaColumnas();
    return VentanaLeccion::eventFilter(objeto, evento);
}

void FormRSA::RestauraSeleccion(const QString& destinatario, const QString& asunto) {
    // The row of the same recipient and subject; failing that, the same recipient's first row,
    // so that the user being written to stays selected once the new message is listed.
    const auto busca = [&](bool conAsunto) {
        for (int fila = 1; fila < FlexMensajes->Rows(); ++fila)
            if (FlexMensajes->TextMatrix(fila, 0).compare(destinatario, Qt::CaseInsensitive) == 0 &&
                (!conAsunto ||
                 FlexMensajes->TextMatrix(fila, 2).compare(asunto, Qt::CaseInsensitive) == 0))
                return fila;
        return -1;
    };
    int elegida = busca(true);
    if (elegida < 0) elegida = busca(false);
    // SeleccionaFila ignores this row change, as revisando_ is still set, so the recipient is set
    // below by a direct call and the subject and text boxes keep their contents. With no match the
    // grid's own row is used, and with no rows under the title the recipient stays as it was.
    if (elegida >= 1) FlexMensajes->setRow(elegida);
    // The selected user's key follows the list, without touching what the user is typing.
    const int fila = FlexMensajes->Row();
    if (fila >= 1 && fila < FlexMensajes->Rows())
        setDestinatarioActual(FlexMensajes->TextMatrix(fila, 0));
}

void FormRSA::SeleccionaFila() {
    if (revisando_) return;
    const int fila = FlexMensajes->Row();
    if (fila < 1 || fila >= FlexMensajes->Rows()) return;
    setDestinatarioActual(FlexMensajes->TextMatrix(fila, 0));
    LabelTexto->setText(QStringLiteral("Mensaje para ") + destinatarioActual_);
    // Only a row with a message clears the boxes. On the row of a user without messages a text
    // already typed stays, so it can be sent to that user. Clearing the text also runs
    // CambiaTextoDestino, which turns sending off until something is typed.
    if (const auto m = mensajes_ ? mensajes_->Item(ClaveDeFila(fila)) : nullptr) {
        asuntoActual_ = m->Asunto();
        txtAsunto->clear();
        txtDestTextoOriginal->clear();
    }
}

FormClaveRSA* FormRSA::VentanaClave() {
    // Made on first use and kept until CierraVentanaClave. It starts hidden: reading the list
    // already needs its fields, while only CambiaFicha shows it.
    if (!claveVentana_) {
        claveVentana_ = new FormClaveRSA(this);
        connect(claveVentana_->TxtDestT, &QLineEdit::textChanged, this,
                &FormRSA::CambiaClavePrivadaDestino);
        CambiaClavePrivadaDestino();
    }
    return claveVentana_;
}

void FormRSA::setDestinatarioActual(const QString& usuario) {
    destinatarioActual_ = usuario;
    FormClaveRSA* ventana = VentanaClave();
    if (usuario.trimmed().isEmpty()) {
        ventana->setWindowTitle(QStringLiteral("Clave"));
        ventana->txtDestQ->clear();
        ventana->txtDestS->clear();
        return;
    }
    enviar_->setEnabled(TieneTexto(txtDestTextoOriginal->toPlainText()));
    ventana->setWindowTitle(QStringLiteral("Clave de ") + usuario);
    // Another user may have planted anything as the key file: it is read with care, and what
    // cannot be read leaves the key empty, as a missing file does.
    QString q, s;
    ClsRSA::LeeClavePublica(Clave->DirMensajes(), usuario, q, s);
    ventana->txtDestQ->setText(q);
    ventana->txtDestS->setText(s);
    // The private exponent is filled in only for the session user's own name, compared without
    // regard to case. For another user the field is emptied, so the last t does not stay beside a
    // key it does not belong to. A change of the field reaches CambiaClavePrivadaDestino, which
    // switches receiving on or off.
    if (usuario.compare(Clave->Usuario(), Qt::CaseInsensitive) == 0)
        ventana->TxtDestT->setText(Clave->t());
    else
        ventana->TxtDestT->clear();
    // ClaveDestino takes over what the window shows: Envia reads q and s from it, and Recibe hands
    // this same object to the message. Its r is 1, the packet size that Envia passes to
    // CodificaCon.
    ClaveDestino->setQ(0, ventana->txtDestQ->text());
    ClaveDestino->setS(ventana->txtDestS->text());
    ClaveDestino->setR(1);
    ClaveDestino->setT(ventana->TxtDestT->text());
}

void FormRSA::CambiaTextoDestino() {
    const int fila = FlexMensajes->Row();
    const bool hayDestino =
        fila >= 1 && fila < FlexMensajes->Rows() && !FlexMensajes->TextMatrix(fila, 0).isEmpty();
    enviar_->setEnabled(hayDestino && TieneTexto(txtDestTextoOriginal->toPlainText()));
    if (LabelTexto->text() != QStringLiteral("Mensaje"))
        LabelTexto->setText(QStringLiteral("Mensaje"));
}

void FormRSA::CambiaClavePrivadaDestino() {
    // The pointer is tested because CierraVentanaClave calls this once no window is left, which
    // turns receiving off.
    recibir_->setEnabled(claveVentana_ && TieneTexto(claveVentana_->TxtDestT->text()));
}

void FormRSA::Envia() {
    const QString u = Clave->Usuario();
    const QString d = destinatarioActual_;
    const QString a = txtAsunto->text();
    // The key ignores case and outer spaces, so the subjects "Hola" and " hola " count as the same
    // message. The test looks at the messages of the last scan, not at the mailbox itself.
    if (mensajes_ && mensajes_->Item(ColMensajes::Clave(u, d, a))) {
        MsgBox(QStringLiteral("Ya hay un mensaje de %1 para %2 con asunto '%3'")
                   .arg(Acorta(u), Acorta(d), Acorta(a)),
               Icono::Critico, QStringLiteral("Mensaje repetido"));
        return;
    }
    // Without a usable key every packet would be "Error" or "0": nothing is written.
    if (!ClsRSA::ClavePublicaValida(ClaveDestino->q(0), ClaveDestino->s())) {
        MsgBox(QStringLiteral("%1 no ha publicado una clave válida (q y s enteros mayores que 1): "
                              "no se le puede enviar el mensaje.")
                   .arg(Acorta(d)),
               Icono::Critico, QStringLiteral("Mensaje no enviado"));
        return;
    }
    clsMensaje mensaje;
    QString rechazo;
    // The setters below report a refused text through this handler, so it has to be in place
    // before them. It holds a reference to a local variable, and is therefore replaced by an empty
    // one before the message moves into the shared pointer, which outlives this function.
    mensaje.ErrorMensaje = [&rechazo](const QString& texto) { rechazo = texto; };
    mensaje.MensajeOK = true;
    mensaje.Clave = ClaveDestino;
    mensaje.Destinatario = d;
    mensaje.Remitente = u;
    mensaje.setTextoOriginal(txtDestTextoOriginal->toPlainText());
    mensaje.setAsunto(a);
    // A refused text would reach the recipient as an empty message: the sender is told instead.
    if (!rechazo.isEmpty()) {
        MsgBox(rechazo, Icono::Informacion, QStringLiteral("Mensaje no enviado"));
        return;
    }
    // Enciphering for a published key of thousands of digits takes a while: a job; the file
    // is written when it is back.
    mensaje.ErrorMensaje = [](const QString&) {};
    auto envio = std::make_shared<clsMensaje>(std::move(mensaje));
    // With a packet size of 1 each character makes its own packet. The exponent and the modulus
    // are copied, so refilling ClaveDestino for another user while the job runs does not change
    // the numbers it works with.
    trabajo_->Lanza<QStringList>(
        [texto = txtDestTextoOriginal->toPlainText(), e = ClaveDestino->s(),
         n = ClaveDestino->q(0)](const Trabajo::Encargo& t) {
            return ClsRSA::CodificaCon(texto, 1, e, n, &t.Bandera());
        },
        [this, envio, d](QStringList paquetes, bool detenido) {
            // A stopped job writes no file. Otherwise the packets go into the message, which the
            // captured shared pointer has kept alive, and Envia writes it; an empty answer means
            // failure, with the reason in motivo.
            if (detenido) return;
            envio->setPaquetes(paquetes);
            QString motivo;
            if (envio->Envia(&motivo).isEmpty())
                MsgBox(QStringLiteral("No se pudo escribir el mensaje en el buzón de %1: %2.")
                           .arg(Acorta(d), motivo),
                       Icono::Critico, QStringLiteral("Mensaje no enviado"));
        },
        EntradasDe(PanelFicha(kFichaEnvio)));
}

void FormRSA::Recibe() {
    auto* boton = qobject_cast<QAbstractButton*>(Toolbar->widgetForAction(recibir_));
    if (AtiendeLectura(boton) || parada_.AtiendeClic(*trabajo_, boton)) return;
    const int fila = FlexMensajes->Row();
    if (!mensajes_ || fila < 1 || fila >= FlexMensajes->Rows()) return;
    const auto m = mensajes_->Item(ClaveDeFila(fila));
    if (!m) return;
    // The private exponent is a number box like the others: it may hold an expression.
    Lee(
        Lectura{VentanaClave()->TxtDestT->text()},
        [this, m, boton](const QString& t) {
            if (trabajo_->EnCurso()) return;
            ClaveDestino->setT(t);
            m->Clave = ClaveDestino;
            // A message of megabytes takes seconds to decipher: a job, which this button stops.
            parada_.Marca(boton);
            trabajo_->Lanza<clsMensaje::Recibido>(
                [ruta = m->NombreFichero, t, n = ClaveDestino->q(0)](const Trabajo::Encargo& e) {
                    return clsMensaje::Descifra(ruta, t, n, &e.Bandera());
                },
                [this, m](clsMensaje::Recibido recibido, bool detenido) {
                    parada_.Quita();
                    if (detenido) return;
                    m->Toma(recibido);
                    if (!recibido.completo)
                        MsgBox(QStringLiteral(
                                   "El fichero del mensaje ya no se puede leer como mensaje: ") +
                                   m->NombreFichero,
                               Icono::Critico, QStringLiteral("Recibir el mensaje"));
                    txtAsunto->setText(m->Asunto());
                    txtDestTextoOriginal->setPlainText(m->TextoOriginal());
                },
                EntradasDe(PanelFicha(kFichaEnvio), {boton}));
        },
        Parada{PanelFicha(kFichaEnvio), boton});
}

// ---- pages and closing ----

void FormRSA::CambiaFicha(int indice) {
    if (indice == kFichaEnvio - 1) {
        VentanaClave()->show();
        VentanaClave()->raise();
    } else {
        CierraVentanaClave();
    }
}

void FormRSA::CierraVentanaClave() {
    if (!claveVentana_) return;
    // The key window's fields go with it; the next showing starts afresh.
    claveVentana_->close();
    // deleteLater keeps the window alive until control is back in the event loop, as this can run
    // inside a signal or event handler. The pointer is cleared at once, so VentanaClave makes a
    // new window and a second call here does nothing.
    claveVentana_->deleteLater();
    claveVentana_ = nullptr;
    CambiaClavePrivadaDestino();
}

void FormRSA::closeEvent(QCloseEvent* evento) {
    // The base class decides first; if it refuses to close, the window stays open and its key
    // window with it.
    VentanaLeccion::closeEvent(evento);
    if (evento->isAccepted()) CierraVentanaClave();
}
