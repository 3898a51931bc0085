/*
 * Starts the Qt application, shows one empty main window and runs the event loop.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Matemática Discreta"));
    ventana.resize(1024, 700);
    ventana.show();
    return app.exec();
}
