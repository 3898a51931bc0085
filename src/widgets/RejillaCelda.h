#pragma once
#include <QColor>
#include <QPixmap>
#include <Qt>

// A cell's check box, as the classic grid keeps it: none, ticked or unticked.
enum class MarcaCelda { Ninguna, Marcada, Desmarcada };

// A cell's coordinates in the grid: fixed rows and columns included, -1 for "none".
struct CeldaRejilla {
    int fila = -1;
    int col = -1;
    bool valida() const { return fila >= 0 && col >= 0; }
    friend bool operator==(const CeldaRejilla&, const CeldaRejilla&) = default;
};

// What a cell carries beside its text. Invalid colours and an empty alignment mean "the
// grid's default"; most cells never get one of these.
struct EstiloCelda {
    QColor colorTexto;
    QColor colorFondo;
    bool negrita = false;
    MarcaCelda marca = MarcaCelda::Ninguna;
    Qt::Alignment alineacion;
    QPixmap imagen;
    Qt::Alignment alineacionImagen = Qt::AlignLeft | Qt::AlignVCenter;
};
