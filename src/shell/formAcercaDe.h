#pragma once
#include <QWidget>

class Animacion;
class QLabel;
class QPushButton;

// The About window: the start-up splash and, later, the author label's window. While it is up
// the main window is hidden; however it closes (its button, losing the focus, the main
// window's splash timer) it emits Descargada, on which the main window shows itself again.
class formAcercaDe : public QWidget {
    Q_OBJECT

public:
    explicit formAcercaDe(QWidget* principal, QWidget* parent = nullptr);

    // Starts the system-information tool named by the machine-wide registry, or says that
    // there is none.
    void StartSysInfo();
    // One string value of the machine-wide registry; false (and an empty result) when absent.
    static bool GetKeyValue(const QString& clave, const QString& valor, QString& resultado);

    static QString LineaAutor();
    static QString LineaVersion();

signals:
    void Descargada();

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool event(QEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void Construye();

    QWidget* principal_;
    QLabel* lblTitle_[2] = {nullptr, nullptr};
    QLabel* lblDescription_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblDisclaimer_ = nullptr;
    Animacion* ccrpAnimation_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
    bool enMensaje_ = false;
    bool descargada_ = false;
};
