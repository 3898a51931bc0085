#pragma once
#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QCollator>
#include <QLocale>
#include <QString>

// The grid's generic comparison: a text that reads as a number in the current locale ("1.605",
// "-12", "3,5", "2E3" in es_ES) compares by its value, exactly, whatever its length; every
// number comes before every other text, and other texts compare as text, without regard to
// letter case. Numbers before texts keeps the order total, which a sort needs.
class RejillaOrden {
public:
    struct Clave {
        bool numero = false;
        int signo = 0;          // -1, 0 or 1
        int64_t exponente = 0;  // value = 0.cifras × 10^exponente
        QByteArray cifras;      // significant digits, no leading or trailing zeros
        QString texto;
    };

    RejillaOrden();

    Clave ClaveDe(const QString& texto) const;
    // Negative, zero or positive as a is below, equal to or above b.
    int Compara(const Clave& a, const Clave& b) const;

    // Whether the text reads as a number in the current locale (right-aligned by default).
    static bool EsNumero(const QString& texto);

private:
    static bool LeeNumero(const QString& texto, const QLocale& local, Clave& clave);
    static int ComparaNumeros(const Clave& a, const Clave& b);

    QLocale local_;
    QCollator cotejo_;
};
