#pragma once
#include <QImage>
#include <QString>
#include <QVector>

// The clips of the working folder's ClipArt/: the shield of the main window, the turning
// wheels of a busy window, and the success and failure animations of the lessons. They are
// drawn here at build time so that no binary clip is kept in the repository.
struct ClipDibujado {
    QString nombre;  // file name, in the letter case the program asks for
    int microsegundos = 0;
    QVector<QImage> fotogramas;
};

QVector<ClipDibujado> DibujaClips();
// Writes every clip as RLE8 into carpeta (created when missing) and reads each one back.
// False, with the reason in error, when a file cannot be written or does not read back.
bool EscribeClips(const QString& carpeta, QString* error = nullptr);
