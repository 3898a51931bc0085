#pragma once
#include <QApplication>

// The application object: every event handler runs under its guard, so an unexpected
// exception is reported in a message box and the program goes on.
class AplicacionQuelda : public QApplication {
    Q_OBJECT

public:
    AplicacionQuelda(int& argc, char** argv);
    bool notify(QObject* receptor, QEvent* evento) override;

    // Loads Qt's own Spanish texts (the message boxes' buttons, the standard dialogs).
    void CargaTraducciones();
};
