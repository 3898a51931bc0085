#pragma once
#include <QWidget>

class Rejilla;

// The cells where the fixed rows meet the fixed columns, laid over the table's corner
// button between its two headers.
class RejillaEsquina : public QWidget {
    Q_OBJECT
public:
    explicit RejillaEsquina(Rejilla* rejilla);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    Rejilla* rejilla_;
};
