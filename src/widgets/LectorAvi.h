#pragma once
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVector>

// A decoded clip: every frame as a full image of the same size, and how long each one stays
// on screen.
struct ClipAvi {
    QVector<QImage> fotogramas;
    int microsegundos = 0;  // per frame, already clamped to a sane 1 ms .. 10 s
};

// Reads the first video stream of a RIFF AVI file whose frames are uncompressed DIBs of 8 (with
// palette), 24 or 32 bits, or RLE8. Frames come back as RGB32 images (ARGB32 when a 32-bit
// frame carries alpha). The input is never trusted: a damaged file gives no clip, or the frames
// decoded before the damage, and nothing is read outside the data or allocated beyond the
// limits below.
class LectorAvi {
public:
    static constexpr int kLadoMaximo = 4096;
    static constexpr qint64 kBytesMaximos = qint64(64) << 20;  // all decoded frames together

    static std::optional<ClipAvi> Lee(const QString& fichero);
    static std::optional<ClipAvi> LeeDatos(const QByteArray& datos);

private:
    struct Trozo {
        quint32 id = 0;
        qsizetype inicio = 0;  // first byte of the data
        qsizetype tam = 0;     // bytes present (less than declared when the file is cut)
        bool cortado = false;
    };

    explicit LectorAvi(const QByteArray& datos);
    std::optional<ClipAvi> Resultado() const;

    void Recorre(qsizetype pos, qsizetype fin, int profundidad);
    void Procesa(const Trozo& t, int profundidad);
    void LeeCabeceraPrincipal(const Trozo& t);
    void LeeCabeceraFlujo(const Trozo& t);
    void LeeFormato(const Trozo& t);
    bool FormatoAdmitido() const;
    void LeePaleta(qsizetype pos, qsizetype fin, quint32 colores);
    void CambiaPaleta(const Trozo& t);
    void LeeFotograma(const Trozo& t);
    bool Decodifica(const uchar* p, qsizetype n);
    bool DecodificaRle8(const uchar* p, qsizetype n);
    QImage ConvierteIndices(const uchar* filas, qsizetype paso) const;
    QImage ConvierteColor(const uchar* filas, qsizetype paso, int bytesPorPixel) const;
    int FilaDeImagen(int filaFichero) const;
    int FlujoDelTrozo(quint32 id) const;

    quint32 U32(qsizetype pos) const;
    quint16 U16(qsizetype pos) const;

    const QByteArray& datos_;
    bool parar_ = false;
    bool invalido_ = false;
    int flujos_ = 0;       // strl lists seen so far
    int flujoVideo_ = -1;  // number of the first 'vids' stream
    bool formatoLeido_ = false;
    quint32 microsAvih_ = 0;
    quint32 escala_ = 0;
    quint32 tasa_ = 0;
    quint32 declarados_ = 0;  // frames the headers announce
    int ancho_ = 0;
    int alto_ = 0;  // negative for top-down DIBs
    int bits_ = 0;
    quint32 compresion_ = 0;
    QVector<QRgb> paleta_;
    QByteArray lienzo_;  // RLE8 indices kept between frames: delta frames draw over them
    ClipAvi clip_;
};
