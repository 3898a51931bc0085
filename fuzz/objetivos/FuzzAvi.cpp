/*
 * Feeds raw bytes to the AVI reader and aborts when an accepted clip breaks the reader's limits,
 * which the fuzzer records as a crash; refused input is a normal outcome.
 */
#include <cstdlib>

#include <QByteArray>

#include "fuzz/objetivos/Objetivos.h"
#include "widgets/LectorAvi.h"

int FuzzAvi(const uint8_t* datos, size_t n) {
    // fromRawData shares the input without copying it, so datos must outlive bytes.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(datos), qsizetype(n));
    const std::optional<ClipAvi> clip = LectorAvi::LeeDatos(bytes);
    if (!clip) return 0;
    // What the reader promises: frames of one size within its limits, a sane frame time.
    qint64 total = 0;
    for (const QImage& f : clip->fotogramas) {
        if (f.size() != clip->fotogramas.first().size()) std::abort();
        if (f.width() > LectorAvi::kLadoMaximo || f.height() > LectorAvi::kLadoMaximo) std::abort();
        total += f.sizeInBytes();
    }
    if (total > LectorAvi::kBytesMaximos) std::abort();
    if (clip->microsegundos < 1000 || clip->microsegundos > 10000000) std::abort();
    return 0;
}
