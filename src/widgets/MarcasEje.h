#pragma once
#include <QString>
#include <QVector>

// The tick marks of a plot's axis, as the common graphing tools choose them: the finest step of
// 1, 2 or 5 times a power of ten that cuts the axis into at most the number of parts asked
// for, and a mark at every multiple of the step that lies on the axis.
struct MarcasEje {
    double paso = 0;    // 0: no marks (an empty, reversed or endless range)
    int decimales = 0;  // how many decimals the step needs
    QVector<double> valores;
};

// Marks for the values desde..hasta (in either order), the step at least (hasta - desde) /
// partes and at least pasoMinimo.
MarcasEje CalculaMarcas(double desde, double hasta, int partes, double pasoMinimo = 0);

// A mark's number as the tables write theirs: digit groups and decimal separator of the locale.
QString TextoMarca(double valor, int decimales);
