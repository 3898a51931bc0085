#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

#include "core/Coleccion.h"
#include "lessons/rsa/clsMensaje.h"

// The messages found in the mailbox, in the order found, keyed by
// Trim(sender) + "." + Trim(recipient) + "." + Trim(subject) without regard to case.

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

    // At most this many messages are listed, the newest (by the time each file arrived in
    // its folder, which no user can set); and at most this many folders without messages.
    static constexpr int kMaximoMensajes = 1000;
    static constexpr int kMaximoCarpetas = 1000;
    // What a scan found besides the messages.
    struct Revision {
        QStringList sinMensajes;   // user folders without a listed message, in name order
        int mensajesOmitidos = 0;  // messages left out, older than those listed
        int carpetasOmitidas = 0;  // folders without messages left out
    };
    // Reads the mailbox into the collection: every user folder's RSA*.msg files, the last
    // listed of several with one key kept, only their two header lines read. Links, pipes,
    // devices, files too large, header lines longer than the lesson writes and entries that
    // cannot be read are left out, and the rest is still read. The temporary files that this
    // user's killed writers left anywhere in the mailbox go. A set `parar` ends it early.
    Revision Revisa(const QString& buzon, const std::atomic<bool>* parar = nullptr);

private:
    Coleccion<clsMensaje> mensajes_;
};
