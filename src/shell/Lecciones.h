#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// What every lesson window declares about itself: its names, its help page and its pages.
struct DescripcionLeccion {
    enum class Disposicion { Pestanas, Dialogo, Unica };

    QString nombre;       // the window's object name ("FormPrimos")
    QString titulo;       // its caption
    QString icono;        // the icon resource
    QString pagina;       // the help page, relative to the working folder ("Doc/Primos.html")
    Disposicion disposicion = Disposicion::Pestanas;
    bool ayudaF1 = false;
    QStringList pestanas;  // captions of the tab strip's tabs, or of the tabbed dialog's pages
    QStringList claves;    // keys of the tab strip's tabs ("" where none)
    QString dialogo;       // the tabbed dialog's name, for that layout
};

// The lesson windows, in the order of the main window's menu, then the spreadsheet.
const std::vector<DescripcionLeccion>& DescripcionesLecciones();
// The description of a window by its object name; nullptr when unknown.
const DescripcionLeccion* DescripcionLeccionDe(const QString& nombre);

// The menu rows: icon resource, title and window of each of the nine lessons.
struct FilaMenu {
    QString icono;
    QString titulo;
    QString ventana;
};
const std::vector<FilaMenu>& FilasMenu();
