#pragma once
#include <QObject>

class Rejilla;

// Keeps a grid's columns sharing its client width equally, column 0 being 300 twips narrower
// than its share, whenever the grid changes size.
class RepartoColumnas : public QObject {
    Q_OBJECT

public:
    explicit RepartoColumnas(Rejilla* rejilla);
    void Reparte();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    Rejilla* rejilla_;
};
