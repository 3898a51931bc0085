#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

// How the frames are stored in the file.
enum class FormatoAvi {
    Paleta8,  // uncompressed 8-bit DIB with one palette for the whole clip
    Rle8,     // BI_RLE8: the first frame complete, the others only where they change
    Color24,  // uncompressed blue-green-red
    Color32   // uncompressed blue-green-red-alpha
};

// Writes a silent AVI (one uncompressed or RLE8 video stream, with its idx1 index) that desktop
// players and LectorAvi read. 8-bit kinds build one palette from all the frames: their own
// colours when there are 256 or fewer; else the flat colours of a drawing stay exact, median cut
// chooses the rest, and each pixel takes the nearest palette colour.
class EscritorAvi {
public:
    // Every frame must have the size of the first, at most LectorAvi::kLadoMaximo a side.
    // descendente stores rows top-down (negative height); RLE8 is always bottom-up.
    // Empty when the frames cannot be written.
    static QByteArray Codifica(const QVector<QImage>& fotogramas, int microsegundos,
                               FormatoAvi formato, bool descendente = false);
    static bool Escribe(const QString& fichero, const QVector<QImage>& fotogramas,
                        int microsegundos, FormatoAvi formato, bool descendente = false);

private:
    EscritorAvi(const QVector<QImage>& fotogramas, FormatoAvi formato, bool descendente);
    bool Valido(int microsegundos) const;
    bool EsIndexado() const;
    void CreaPaleta();
    QByteArray Filas(int i) const;
    QByteArray Carga(int i) const;
    QByteArray Rle8(int i) const;
    int FilaDeImagen(int filaFichero) const;
    qsizetype Paso() const;
    int Bits() const;

    void EscribeCabeceras(QByteArray& s, int microsegundos, qsizetype mayor) const;
    void EscribePrincipal(QByteArray& s, int microsegundos, qsizetype mayor) const;
    void EscribeFlujo(QByteArray& s, int microsegundos, qsizetype mayor) const;
    void EscribeFormato(QByteArray& s) const;
    void EscribeIndice(QByteArray& s, const QVector<QByteArray>& cargas) const;

    QVector<QImage> fotogramas_;
    FormatoAvi formato_;
    bool descendente_;
    int ancho_ = 0;
    int alto_ = 0;
    QVector<QRgb> paleta_;
    QVector<QByteArray> indices_;  // 8-bit kinds: each frame's indices, rows in file order
};
