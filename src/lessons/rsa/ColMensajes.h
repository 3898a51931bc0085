#pragma once
#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include "core/Coleccion.h"
#include "lessons/rsa/clsMensaje.h"

// The messages found in the mailbox, in the order found, keyed by
// Trim(sender) + "." + Trim(recipient) + "." + Trim(subject) without regard to case.
class CarpetaSegura;

class ColMensajes {
public:
    using Puntero = std::shared_ptr<clsMensaje>;

    static QString Clave(const QString& remitente, const QString& destinatario,
                         const QString& asunto);

    // A new message under its key; a key already present throws ErrorColeccion and adds nothing.
    Puntero Add(const QString& remitente, const QString& destinatario, const QString& asunto,
                const QString& fichero);
    Puntero Item(const QString& clave) const { return mensajes_.Item(clave); }
    Puntero Item(int posicion) const { return mensajes_.Item(posicion); }
    int Count() const { return mensajes_.Count(); }
    void Remove(const QString& clave) { mensajes_.Remove(clave); }
    void Remove(int posicion) { mensajes_.Remove(posicion); }
    auto begin() const { return mensajes_.begin(); }
    auto end() const { return mensajes_.end(); }

    // Reads the mailbox into the collection: every user folder's RSA*.msg files, the last
    // listed of several with one key kept. antesDeLeer runs once the user folders are listed;
    // the result is the folders without messages. Links, pipes, devices, files too large and
    // entries that cannot be read are left out, and the rest is still read.
    QStringList Revisa(const QString& buzon, const std::function<void()>& antesDeLeer = {});

private:
    // False when the folder holds no message file.
    bool RevisaUsuario(const CarpetaSegura& carpeta, const QString& usuario);

    Coleccion<clsMensaje> mensajes_;
};
