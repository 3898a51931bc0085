#include "spreadsheet/HojaCalculo.h"

#include <optional>
#include <vector>

#include <QHash>

#include "bignum/ModBigNum.h"

HojaCalculo::HojaCalculo(int filas, int columnas)
    : filas_(filas),
      columnas_(columnas),
      expresiones_(size_t(filas * columnas)),
      resultados_(size_t(filas * columnas)),
      evaluador_([](const QString& s) { return EvaluaExpresion(s, std::nullopt, false); }),
      decimal_([](const QString& s) { return ADecimal(s); }) {}

bool HojaCalculo::EsCeldaDatos(int fila, int col) const {
    return fila >= 1 && fila < filas_ && col >= 1 && col < columnas_;
}

QString HojaCalculo::Cabecera(int col) {
    return QString(QChar(u'A' + col - 1));
}

QString HojaCalculo::Nombre(int fila, int col) {
    return Cabecera(col) + QString::number(fila);
}

size_t HojaCalculo::Indice(int fila, int col) const {
    return size_t(fila * columnas_ + col);
}

QString HojaCalculo::Expresion(int fila, int col) const {
    return EsCeldaDatos(fila, col) ? expresiones_[Indice(fila, col)] : QString();
}

QString HojaCalculo::Resultado(int fila, int col) const {
    return EsCeldaDatos(fila, col) ? resultados_[Indice(fila, col)] : QString();
}

ColVariables& HojaCalculo::Variables() {
    if (!variables_) variables_ = std::make_unique<ColVariables>();
    return *variables_;
}

bool HojaCalculo::EntraExpresion(int fila, int col, const QString& texto) {
    if (!CambiaExpresion(fila, col, texto)) return false;
    EvaluaCelda(fila, col);
    return true;
}

bool HojaCalculo::CambiaExpresion(int fila, int col, const QString& texto) {
    if (!EsCeldaDatos(fila, col)) return false;
    QString& expresion = expresiones_[Indice(fila, col)];
    if (texto == expresion) return false;
    expresion = texto;
    return true;
}

void HojaCalculo::EvaluaCelda(int fila, int col) {
    if (!EsCeldaDatos(fila, col)) return;
    GuardaResultado(fila, col, evaluador_(PreparaCelda(fila, col)));
}

QString HojaCalculo::PreparaCelda(int fila, int col) const {
    return EsCeldaDatos(fila, col) ? SustituyeVariables(expresiones_[Indice(fila, col)]) : QString();
}

void HojaCalculo::GuardaResultado(int fila, int col, const QString& resultado) {
    if (!EsCeldaDatos(fila, col)) return;
    resultados_[Indice(fila, col)] = resultado;
    const QString nombre = Nombre(fila, col);
    if (!resultado.isEmpty() && resultado != kError)
        Variables().Add(nombre, u'(' + resultado + u')');
    else
        Variables().Remove(nombre);
}

bool HojaCalculo::Recalcular(int fila, int col) {
    if (!EsCeldaDatos(fila, col)) return false;
    EvaluaCelda(fila, col);
    return true;
}

bool HojaCalculo::ValorDecimal(int fila, int col) {
    if (!EsCeldaDatos(fila, col)) return false;
    QString& resultado = resultados_[Indice(fila, col)];
    if (resultado.trimmed().isEmpty() || EsNumeroSimple(resultado)) return false;
    // The entry keeps the exact value, so other cells go on using it.
    resultado = decimal_(resultado);
    return true;
}

QString HojaCalculo::SustituyeVariables(const QString& expresion) const {
    if (!variables_ || variables_->Count() == 0) return expresion;
    // Case counts here, though the collection's keys ignore it: a1 is not A1.
    QHash<QString, QString> valores;
    for (const auto& v : *variables_) valores.insert(v->Nombre(), v->Valor());
    const auto esCifra = [&](qsizetype i) {
        return i < expresion.size() && expresion[i] >= u'0' && expresion[i] <= u'9';
    };
    // A name is a letter and all the digits that follow it, so A10 is never A1 followed by 0.
    // The names are found first and the result is then built at its final size, each part
    // copied once: many references to a huge value cost their total length, no more. Values
    // never hold a name, so nothing pasted is read again.
    struct Nombre {
        qsizetype inicio, fin;
        const QString* valor;
    };
    std::vector<Nombre> nombres;
    qsizetype largo = expresion.size();
    for (qsizetype i = 0; i < expresion.size(); ++i) {
        if (!expresion[i].isLetter() || !esCifra(i + 1)) continue;
        qsizetype fin = i + 1;
        while (esCifra(fin)) ++fin;
        const auto valor = valores.constFind(expresion.mid(i, fin - i));
        if (valor != valores.cend()) {
            nombres.push_back({i, fin, &*valor});
            largo += valor->size() - (fin - i);
        }
        i = fin - 1;
    }
    QString s;
    s.reserve(largo);
    qsizetype desde = 0;  // start of the text not yet copied
    for (const Nombre& n : nombres) {
        s += QStringView(expresion).mid(desde, n.inicio - desde);
        s += *n.valor;
        desde = n.fin;
    }
    s += QStringView(expresion).mid(desde);
    return s;
}

bool HojaCalculo::EsNumeroSimple(const QString& texto) {
    for (QChar c : texto)
        if (!QStringLiteral("0123456789.,").contains(c)) return false;
    return true;
}
