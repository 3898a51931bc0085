#pragma once
// Lets GoogleTest print Qt texts readably in failure messages.
#include <ostream>

#include <QString>
#include <QStringList>

inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}
inline void PrintTo(const QStringList& textos, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < textos.size(); ++i)
        *os << (i ? ", \"" : "\"") << textos[i].toStdString() << '"';
    *os << '}';
}
