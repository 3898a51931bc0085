#pragma once
#include <memory>
#include <stdexcept>
#include <vector>

#include <QHash>
#include <QString>

// Thrown for a duplicate key, or for removing a position or key that is absent.
class ErrorColeccion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The keyed collection: an ordered list of shared objects whose elements may carry a unique
// text key. Keys compare without regard to letter case; positions count from 1. Adding a key
// that is present throws ErrorColeccion. Item returns nullptr for an absent position or key.
// Lookup by key is a hash probe, so lists of millions of keyed elements stay fast.
template <class T>
class Coleccion {
public:
    using Puntero = std::shared_ptr<T>;

    void Add(Puntero elemento, const QString& clave = QString()) {
        if (!clave.isEmpty()) {
            const QString k = Normaliza(clave);
            if (claves_.contains(k)) throw ErrorColeccion("clave repetida en la colección");
            claves_.insert(k, elemento);
        }
        elementos_.push_back({std::move(elemento), clave});
    }
    Puntero Item(int posicion) const {
        if (posicion < 1 || posicion > Count()) return nullptr;
        return elementos_[size_t(posicion - 1)].objeto;
    }
    Puntero Item(const QString& clave) const {
        return claves_.value(Normaliza(clave), nullptr);
    }
    bool Contiene(const QString& clave) const { return claves_.contains(Normaliza(clave)); }
    int Count() const { return int(elementos_.size()); }
    void Remove(int posicion) {
        if (posicion < 1 || posicion > Count())
            throw ErrorColeccion("posición fuera de la colección");
        Quita(size_t(posicion - 1));
    }
    void Remove(const QString& clave) {
        const int i = Indice(clave);
        if (i < 0) throw ErrorColeccion("clave ausente de la colección");
        Quita(size_t(i));
    }
    void Clear() {
        elementos_.clear();
        claves_.clear();
    }

private:
    struct Entrada {
        Puntero objeto;
        QString clave;
    };

public:
    // Iteration in order (the collections' NewEnum): for (const auto& p : coleccion) ...
    class Iterador {
    public:
        explicit Iterador(typename std::vector<Entrada>::const_iterator it) : it_(it) {}
        const Puntero& operator*() const { return it_->objeto; }
        Iterador& operator++() { ++it_; return *this; }
        bool operator==(const Iterador& o) const { return it_ == o.it_; }

    private:
        typename std::vector<Entrada>::const_iterator it_;
    };
    Iterador begin() const { return Iterador(elementos_.begin()); }
    Iterador end() const { return Iterador(elementos_.end()); }

private:
    static QString Normaliza(const QString& clave) { return clave.toCaseFolded(); }
    int Indice(const QString& clave) const {
        const QString k = Normaliza(clave);
        if (!claves_.contains(k)) return -1;
        for (size_t i = 0; i < elementos_.size(); ++i)
            if (!elementos_[i].clave.isEmpty() && Normaliza(elementos_[i].clave) == k) return int(i);
        return -1;
    }
    void Quita(size_t i) {
        if (!elementos_[i].clave.isEmpty()) claves_.remove(Normaliza(elementos_[i].clave));
        elementos_.erase(elementos_.begin() + std::ptrdiff_t(i));
    }
    std::vector<Entrada> elementos_;
    QHash<QString, Puntero> claves_;
};
