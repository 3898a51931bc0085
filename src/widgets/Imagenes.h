#pragma once
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

// The program's named pictures, icons and cursors. Every window asks for them by the name it
// has always used ("SIGUIENTE", "PRIMOS", "MANO", ...); each is an SVG compiled in under
// ":/imagenes/<NAME>.svg" (resources/pictures/README.md lists them). Names are matched without
// regard to case. An unknown name is not an error: it gives a null pixmap, an empty icon or
// the default cursor, silently, as the windows expect to ignore a missing picture.

// The picture drawn at tamano (device-independent pixels, for the screen's pixel ratio), its
// proportions kept and centred when tamano has another shape; with one side left out (0 or
// less) that side follows the picture's proportions; with none, the picture's natural size.
QPixmap ImagenPorNombre(const QString& nombre, QSize tamano = {});

// An icon drawn afresh at 16, 24, 32 and 48 pixels, so it stays crisp in menus, title bars and
// toolbars alike.
QIcon IconoPorNombre(const QString& nombre);

// A 32-pixel cursor made of the picture, its hot spot where the picture points (the hand's
// fingertip; the centre for the others).
QCursor CursorPorNombre(const QString& nombre, Qt::CursorShape defecto = Qt::ArrowCursor);

bool ExisteImagen(const QString& nombre);
