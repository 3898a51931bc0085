/*
 * Shows a text in an editor above a slider that sets its font size. The constructor creates both
 * controls first, because layout and connection use their pointers. The owner pushes text in with
 * MuestraCelda, and both Escape in the editor and closing the window end in the Oculta signal.
 */
#include "spreadsheet/FormZoom.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSlider>
#include <QVBoxLayout>

FormZoom::FormZoom(QWidget* hoja) : QWidget(hoja, Qt::Window | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormZoom"));
    setWindowTitle(QStringLiteral("Zoom"));
    CreaControles();
    Distribuye();
    Conecta();
    if (hoja) resize(hoja->width() / 3, hoja->height() / 3);
}

void FormZoom::CreaControles() {
    txtZoom_ = new QPlainTextEdit(this);
    txtZoom_->setObjectName(QStringLiteral("txtZoom"));
    txtZoom_->setToolTip(QStringLiteral("Zoom de celda"));
    txtZoom_->setFont(QFont(QStringLiteral("Courier New"), 9));
    // Long numbers break anywhere, so thousands of digits stay readable.
    txtZoom_->setWordWrapMode(QTextOption::WrapAnywhere);
    // The focused editor receives the keys, so Escape is caught on its way there.
    txtZoom_->installEventFilter(this);

    sliderZoom_ = new QSlider(Qt::Horizontal, this);
    sliderZoom_->setObjectName(QStringLiteral("SliderZoom"));
    sliderZoom_->setToolTip(QStringLiteral("Tamaño"));
    sliderZoom_->setRange(9, 72);
    // Matches the editor's starting 9 points; the slider is not connected yet, so this sets no
    // font.
    sliderZoom_->setValue(9);
    sliderZoom_->setSingleStep(1);
    sliderZoom_->setPageStep(5);
    sliderZoom_->setTickPosition(QSlider::NoTicks);
}

void FormZoom::Distribuye() {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(txtZoom_, 1);
    capa->addWidget(sliderZoom_);
}

void FormZoom::Conecta() {
    connect(sliderZoom_, &QSlider::valueChanged, this, [this](int puntos) {
        QFont fuente = txtZoom_->font();
        fuente.setPointSize(puntos);
        txtZoom_->setFont(fuente);
    });
}

void FormZoom::MuestraCelda(const QString& titulo, const QString& texto) {
    setWindowTitle(titulo);
    // Setting the text resets the cursor and the scroll position, so an unchanged text is left
    // alone.
    if (txtZoom_->toPlainText() != texto) txtZoom_->setPlainText(texto);
}

bool FormZoom::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == txtZoom_ && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        hide();
        // Hiding sends no close event, so closeEvent would not emit this.
        emit Oculta();
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

void FormZoom::closeEvent(QCloseEvent* evento) {
    QWidget::closeEvent(evento);
    emit Oculta();
}
