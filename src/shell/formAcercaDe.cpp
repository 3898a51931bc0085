/*
 * Builds a small about window, hides the main window while it stands, and brings that one back on
 * closing. The constructor creates the widgets through Construye and then fills in their texts.
 * Button clicks, Return, Escape and the loss of activation end in close(), so closeEvent is the
 * one place that restores the main window, emits the signal and schedules deletion. Two flags
 * steer this: enMensaje_ keeps the window open while its own message box is up, and descargada_
 * lets the closing work run once.
 */
#include "shell/formAcercaDe.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Anidamiento.h"
#include "core/Dialogos.h"
#include "platform/Rutas.h"
#include "platform/Sistema.h"
#include "shell/ModGlobal.h"
#include "shell/clsSesion.h"
#include "widgets/Animacion.h"
#include "widgets/Imagenes.h"

namespace {
// LineaVersion joins these three numbers: 1, 5 and 40 give "Versión beta 1.5 Rev. 40".
constexpr int kVersionMayor = 1, kVersionMenor = 5, kRevision = 40;
const QString kTitulo = QStringLiteral("Quelda");
// Handed to the registry read as its default, so getting it back means the value is absent. An
// empty string would not do, since a stored empty value could not be told from a missing one.
const QString kNinguno = QStringLiteral("\x01");
}  // namespace

formAcercaDe::formAcercaDe(QWidget* principal, QWidget* parent)
    : QWidget(parent, Qt::Dialog), principal_(principal) {
    setObjectName(QStringLiteral("formAcercaDe"));
    // Must come before the lines below, which write through label pointers that are null until
    // Construye sets them.
    Construye();
    lblDisclaimer_->setText(LineaAutor());
    lblDisclaimer_->setCursor(CursorPorNombre(QStringLiteral("MANO"), Qt::PointingHandCursor));
    setWindowIcon(IconoPorNombre(QStringLiteral("QUELDA")));
    setWindowTitle(QStringLiteral("Acerca de ") + kTitulo);
    lblVersion_->setText(LineaVersion());
    for (QLabel* l : lblTitle_) l->setText(kTitulo);
    // Paired with the show() in closeEvent; a null main window is accepted in both places.
    if (principal_) principal_->hide();
}

QString formAcercaDe::LineaAutor() {
    return QStringLiteral("Equipo de desarrollo de Quelda · 2025-2026 · quelda@example.org");
}

QString formAcercaDe::LineaVersion() {
    return QStringLiteral("Versión beta %1.%2 Rev. %3").arg(kVersionMayor).arg(kVersionMenor).arg(kRevision);
}

void formAcercaDe::Construye() {
    auto* capa = new QGridLayout(this);
    capa->setContentsMargins(18, 14, 18, 14);
    capa->setHorizontalSpacing(16);

    auto* icono = new QLabel(this);
    icono->setAccessibleName(QStringLiteral("Escudo de Quelda"));
    icono->setPixmap(ImagenPorNombre(QStringLiteral("QUELDA"), QSize(64, 64)));
    icono->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    capa->addWidget(icono, 0, 0, 3, 1);

    // Two labels make the title: a light shadow under the dark face.
    auto* titulo = new QWidget(this);
    QFont negra(QStringLiteral("Liberation Sans"), 26, QFont::Black);
    for (int i = 0; i < 2; ++i) {
        lblTitle_[i] = new QLabel(titulo);
        lblTitle_[i]->setObjectName(QStringLiteral("lblTitle(%1)").arg(i));
        lblTitle_[i]->setFont(negra);
        // The shadow sits 2 pixels right and down of the face. The face is created second, and a
        // later sibling is drawn over an earlier one, so swapping the indices would put the shadow
        // on top.
        lblTitle_[i]->move(i == 0 ? 2 : 0, i == 0 ? 2 : 0);
    }
    lblTitle_[0]->setStyleSheet(QStringLiteral("color: #b8c4d2;"));
    // The shadow is a drawing, not text: it needs no contrast of its own.
    lblTitle_[0]->setProperty("decorativo", true);
    lblTitle_[1]->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    // The two labels are placed by hand, not by a layout, so the container has no size hint from
    // them and could collapse in the grid without this minimum.
    titulo->setMinimumSize(200, 46);
    capa->addWidget(titulo, 0, 1);

    lblDescription_ = new QLabel(QStringLiteral("Laboratorio de Matemática Discreta: teoría de números y recursión"), this);
    lblDescription_->setObjectName(QStringLiteral("lblDescription"));
    lblDescription_->setFont(QFont(QStringLiteral("Liberation Sans"), 10));
    lblDescription_->setWordWrap(true);
    capa->addWidget(lblDescription_, 1, 1);

    lblVersion_ = new QLabel(this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    capa->addWidget(lblVersion_, 2, 1);

    ccrpAnimation_ = new Animacion(this);
    ccrpAnimation_->setObjectName(QStringLiteral("ccrpAnimation"));
    ccrpAnimation_->Open(QStringLiteral("ClipArt\\RUEDAS2.AVI"));
    ccrpAnimation_->Play();
    ccrpAnimation_->setMinimumSize(ccrpAnimation_->sizeHint());
    capa->addWidget(ccrpAnimation_, 3, 0, 1, 2, Qt::AlignHCenter);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    capa->addWidget(linea, 4, 0, 1, 2);

    lblDisclaimer_ = new QLabel(this);
    lblDisclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer_->setToolTip(QStringLiteral("Pulse para información sobre el autor"));
    lblDisclaimer_->setStyleSheet(QStringLiteral("color: #1f6fb2;"));
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release.
    lblDisclaimer_->installEventFilter(this);
    capa->addWidget(lblDisclaimer_, 5, 0, 1, 2);

    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    cmdSysInfo_ = new QPushButton(QStringLiteral("&Información..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdOK_ = new QPushButton(QStringLiteral("Aceptar"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    botones->addWidget(cmdSysInfo_);
    botones->addWidget(cmdOK_);
    capa->addLayout(botones, 6, 0, 1, 2);

    connect(cmdOK_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &formAcercaDe::StartSysInfo);
    // As in a dialog, the focus starts on the default button: Return means "Aceptar".
    cmdOK_->setFocus(Qt::OtherFocusReason);
}

// Drops a single trailing NUL, which registry strings may carry: five characters ending in NUL
// come back as four. A value that is present but empty still returns true.
bool formAcercaDe::GetKeyValue(const QString& clave, const QString& valor, QString& resultado) {
    const QString leido = LeeRegistroMaquina(clave, valor, kNinguno);
    if (leido == kNinguno) {
        resultado.clear();
        return false;
    }
    resultado = leido.endsWith(QChar(0)) ? leido.chopped(1) : leido;
    return true;
}

// The first value is taken as the program itself, the second as a folder to which the executable's
// name is added. The second is looked up only when the first is absent.
void formAcercaDe::StartSysInfo() {
    QString programa;
    bool iniciado = false;
    if (GetKeyValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                    programa)) {
        iniciado = IniciaPrograma(programa);
    } else if (GetKeyValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), programa)) {
        const QString fichero = UneRuta(programa, QStringLiteral("MSINFO32.EXE"));
        if (ExisteFichero(fichero)) iniciado = IniciaPrograma(ResuelveRuta(fichero));
    }
    if (iniciado) return;
    // The box takes the focus from this window, which must not close for that.
    enMensaje_ = true;
    MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Icono::Ninguno, QString());
    // The window may have been closed while the box was up. This write still reaches a live object
    // because closeEvent defers the deletion until this handler has returned.
    enMensaje_ = false;
}

bool formAcercaDe::eventFilter(QObject* objeto, QEvent* evento) {
    // The release is consumed even when the address is empty, in which case nothing opens.
    if (objeto == lblDisclaimer_ && evento->type() == QEvent::MouseButtonRelease) {
        const QString url = Sesion().WendoURL();
        if (!url.isEmpty()) AbreConShell(url);
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// Not a dialog for Qt, so the keys of one are given here: Enter presses the default button
// ("Aceptar", or the button with the focus), Escape closes as "Aceptar" does.
void formAcercaDe::keyPressEvent(QKeyEvent* evento) {
    switch (evento->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With the focus on the information button Return clicks that one; with no button
            // focused it falls to "Aceptar".
            if (auto* conFoco = qobject_cast<QPushButton*>(focusWidget()); conFoco && conFoco != cmdOK_)
                conFoco->click();
            else
                cmdOK_->click();
            return;
        case Qt::Key_Escape: cmdOK_->click(); return;
        default: QWidget::keyPressEvent(evento);
    }
}

bool formAcercaDe::event(QEvent* evento) {
    // The close is queued so that it runs after this event has been dealt with, not inside it. The
    // visibility test skips a deactivation that arrives when the window is already hidden.
    if (evento->type() == QEvent::WindowDeactivate && !enMensaje_ && isVisible())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    return QWidget::event(evento);
}

void formAcercaDe::closeEvent(QCloseEvent* evento) {
    if (!descargada_) {
        // Set before anything else because showing the main window can deactivate this one and
        // bring a second close, which then goes straight to the base handler without repeating the
        // signal or the deletion.
        descargada_ = true;
        if (principal_) principal_->show();
        emit Descargada();
        // The splash timer may close the window under its own message box: the box goes
        // first, and the window once that handler has unwound.
        if (Anidamiento() > 0) CierraDialogos();
        BorraAlDesapilar(this);
    }
    QWidget::closeEvent(evento);
}
