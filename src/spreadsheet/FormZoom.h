#pragma once
#include <QWidget>

class QPlainTextEdit;
class QSlider;

// The zoom window of the spreadsheet: the current cell's text in a large font the student
// chooses, wrapped so that a number of thousands of digits can be read whole. It stays above
// every other window; the spreadsheet shows it and follows the current cell with it.
class FormZoom : public QWidget {
    Q_OBJECT
public:
    // Sized to a third of the spreadsheet window.
    explicit FormZoom(QWidget* hoja);

    QPlainTextEdit* txtZoom() const { return txtZoom_; }
    QSlider* SliderZoom() const { return sliderZoom_; }
    void MuestraCelda(const QString& titulo, const QString& texto);

signals:
    // Escape or the close box took the window away: the Zoom button goes up.
    void Oculta();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CreaControles();
    void Distribuye();
    void Conecta();

    QPlainTextEdit* txtZoom_ = nullptr;
    QSlider* sliderZoom_ = nullptr;
};
