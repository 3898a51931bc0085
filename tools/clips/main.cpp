// quelda-clips: draws the program's clips and writes them into a folder (the build's
// ClipArt/). With --png, also saves every frame as read back from the written files, to look
// at them. Drawing on images needs no display: it runs on a build machine without one.
//   quelda-clips <folder> [--png <folder for the frames>]
#include <cstdio>

#include <QCoreApplication>
#include <QDir>

#include "Clips.h"
#include "widgets/LectorAvi.h"

namespace {
bool VuelcaFotogramas(const QString& carpetaClips, const QString& carpetaPng) {
    if (!QDir().mkpath(carpetaPng)) return false;
    for (const ClipDibujado& clip : DibujaClips()) {
        const std::optional<ClipAvi> leido =
            LectorAvi::Lee(QDir(carpetaClips).filePath(clip.nombre));
        if (!leido) return false;
        for (int i = 0; i < leido->fotogramas.size(); ++i) {
            const QString nombre =
                QStringLiteral("%1-%2.png").arg(clip.nombre).arg(i, 2, 10, QChar('0'));
            if (!leido->fotogramas[i].save(QDir(carpetaPng).filePath(nombre))) return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    const bool conPng = argumentos.size() == 3 && argumentos[1] == QStringLiteral("--png");
    if (argumentos.size() != 1 && !conPng) {
        std::fprintf(stderr, "usage: quelda-clips <folder> [--png <folder>]\n");
        return 2;
    }
    QString error;
    if (!EscribeClips(argumentos[0], &error)) {
        std::fprintf(stderr, "quelda-clips: %s\n", qPrintable(error));
        return 1;
    }
    if (conPng && !VuelcaFotogramas(argumentos[0], argumentos[2])) {
        std::fprintf(stderr, "quelda-clips: cannot save the frames into %s\n",
                     qPrintable(argumentos[2]));
        return 1;
    }
    return 0;
}
