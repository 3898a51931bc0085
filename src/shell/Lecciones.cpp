/*
 * Holds two fixed tables, one describing the lesson windows and one listing the rows of the menu,
 * and finds a description by window name. The tables are joined only by text: a menu row's ventana
 * has to equal some description's nombre. Both are function-local statics, built on the first call
 * and kept until the program ends, so the references and pointers handed out stay valid.
 */
#include "shell/Lecciones.h"

namespace {
using D = DescripcionLeccion::Disposicion;
}

// The entries are filled by position, so a new field in the struct shifts whatever follows it. For
// tabbed windows titles and keys run in parallel: in FormRSA the third title goes with
// "cod-decod", and the second tab has an empty key. Dialog windows leave the keys out and name
// their dialog instead.
const std::vector<DescripcionLeccion>& DescripcionesLecciones() {
    static const std::vector<DescripcionLeccion> lecciones = {
        {"FormFibonacci", "Fibonacci", "FIBONACCI", "Doc/Fibonacci.html", D::Pestanas, true,
         {"Introducción", "Representación gráfica", "Valores"}, {"intro", "grafico", "valores"}, {}},
        {"FormEuclides", "Euclides", "EUCLIDES", "Doc/Euclides.html", D::Pestanas, false,
         {"Introducción", "Algoritmo de Euclides", "Ecuación diofántica", "Cuestiones"},
         {"intro", "euclides", "diofantica", "cuestiones"}, {}},
        {"FormPrimos", "Primos", "PRIMOS", "Doc/Primos.html", D::Pestanas, false,
         {"Introducción", "Criba de Eratóstenes", "Test de primos", "Factorización", "Cuestiones"},
         {"intro", "criba", "test", "factorizacion", "cuestiones"}, {}},
        {"FormUnidades", "Unidades en Zn", "UNIDADES", "Doc/Unidades.html", D::Pestanas, false,
         {"Introducción", "Función de Euler", "Cuestión 1", "Cuestión 2", "Cuestión 3"},
         {"intro", "euler", "cuestion1", "cuestion2", "cuestion3"}, {}},
        {"FormRSA", "R.S.A.", "RSA", "Doc/RSA.html", D::Pestanas, false,
         {"Introducción", "Elección de clave", "Codificación y descodificación", "Enviar y recibir"},
         {"intro", "", "cod-decod", "env-rec"}, {}},
        {"FormTCR", "Teorema Chino del resto", "TCR", "Doc/TCR.html", D::Unica, false, {}, {}, {}},
        {"FormRecursión1", "Recursión y complejidad", "RECURSION", "Doc/Recursión1.html", D::Dialogo,
         true, {"Fibonacci", "Valores"}, {}, "TabFibonacci"},
        {"FormRecursión2", "Recursión modular", "RECURMOD", "Doc/Recursión2.html", D::Dialogo, true,
         {"Función", "Representación", "Valores", "Cuestiones"}, {}, "TabFunción"},
        {"FormRecursión3", "Funciones recursivas", "FUNREC", "Doc/Recursión3.html", D::Dialogo, false,
         {"Ackermann", "Hailstone", "Capicúas"}, {}, "SSTab1"},
        {"FormCalc", "Mini hoja de cálculo", "MINICAL", "Doc/MiniCal.html", D::Pestanas, false,
         {"Hoja de cálculo", "Ayuda"}, {"minical", "ayuda"}, {}},
    };
    return lecciones;
}

// The comparison is exact, accents and case included: "FormRecursión1" is found, "formprimos" is
// not.
const DescripcionLeccion* DescripcionLeccionDe(const QString& nombre) {
    // The loop variable has to be a reference, because its address is returned and must point into
    // the static table.
    for (const auto& d : DescripcionesLecciones())
        if (d.nombre == nombre) return &d;
    return nullptr;
}

// A row's position is its index: 0 opens FormFibonacci and 8 FormRecursión3, so reordering changes
// what an index means. FormCalc has a description but no row here.
const std::vector<FilaMenu>& FilasMenu() {
    static const std::vector<FilaMenu> filas = {
        {"FIBONACCI", "Fibonacci", "FormFibonacci"},
        {"EUCLIDES", "Algoritmo de Euclides", "FormEuclides"},
        {"PRIMOS", "Primos", "FormPrimos"},
        {"UNIDADES", "Unidades", "FormUnidades"},
        {"RSA", "Criptografía RSA", "FormRSA"},
        {"TCR", "Teorema chino del resto", "FormTCR"},
        {"RECURSION", "Recursión y complejidad", "FormRecursión1"},
        {"RECURMOD", "Recursión modular", "FormRecursión2"},
        {"FUNREC", "Funciones recursivas", "FormRecursión3"},
    };
    return filas;
}
