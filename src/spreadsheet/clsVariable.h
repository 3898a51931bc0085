#pragma once
#include <QString>

// A named value of the sheet: the cell's name (B3) and its result in parentheses, ready to be
// pasted into another cell's expression.
class clsVariable {
public:
    void setValor(const QString& valor) { valor_ = valor; }
    QString Valor() const { return valor_; }
    void setNombre(const QString& nombre) { nombre_ = nombre; }
    QString Nombre() const { return nombre_; }

private:
    QString nombre_;
    QString valor_;
};
