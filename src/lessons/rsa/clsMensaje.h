#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include <QString>
#include <QStringList>

class ClsRSA;

// One message of the mailbox: who sends it to whom, its subject and plain text, the key that
// enciphers it (the recipient's published key) or deciphers it, and its enciphered packets.
// A message file holds the sender, the subject and then one packet per line; the recipient is
// the user folder that holds it.
class clsMensaje {
public:
    QString Remitente;
    QString Destinatario;
    QString NombreFichero;
    bool MensajeOK = false;
    std::shared_ptr<ClsRSA> Clave;
    // Raised when a subject or a text is refused.
    std::function<void(const QString&)> ErrorMensaje;

    QString Asunto() const { return asunto_; }
    // A subject is one line of the file: a CR or a LF refuses it like any other refused text.
    void setAsunto(const QString& texto);
    QString TextoOriginal() const { return texto_; }
    void setTextoOriginal(const QString& texto);
    QStringList Paquetes() const { return paquetes_; }
    // Packets enciphered elsewhere (a job), as Codifica would have made them.
    void setPaquetes(const QStringList& paquetes) { paquetes_ = paquetes; }

    void Codifica();
    void DesCodifica();
    // Writes a new message file into the recipient's folder; the path written, or empty when
    // it could not be written (then `motivo` says why).
    QString Envia(QString* motivo = nullptr);
    // False when the file could not be read as a message (the text is then empty).
    bool Recibe();

    // The file name of message n of a user folder ("RSA1.msg" … "RSAA.msg" … "RSA10.msg").
    static QString NombreDeMensaje(int n);

    // The largest message file read or written: thousands of characters under a key of
    // hundreds of digits, a few hundred under the largest keys (8191 digits a packet).
    static constexpr qint64 kMaximoFichero = 4 * 1024 * 1024;
    // The header lines are no longer than the lesson writes them; a longer one is not a
    // message. The sender is a login name, which names a folder of the mailbox, and a folder
    // name has at most 255 bytes (one character each in the file's character set).
    static constexpr qsizetype kLargoRemitente = 255;
    // The subject box takes no more.
    static constexpr qsizetype kLargoAsunto = 255;
    // Enough bytes of a file to hold both header lines.
    static constexpr qsizetype kBytesCabecera = kLargoRemitente + kLargoAsunto + 4;

    // What a message file holds; `completo` is false when it cannot be read or lacks one of
    // its two header lines. With soloCabecera the packets are not read.
    struct Contenido {
        bool completo = false;
        QString remitente;
        QString asunto;
        QStringList paquetes;
    };
    static Contenido LeeFichero(const QString& ruta, bool soloCabecera = false);
    // The same from bytes already read; `entero` tells whether they are the whole file or
    // only its first kBytesCabecera.
    static Contenido Analiza(const QByteArray& bytes, bool soloCabecera, bool entero = true);

    // A message file read and deciphered with the private exponent d and the modulus n, one
    // packet at a time (a job's worker calls it; a set `parar` ends it early); `paquetes`,
    // when given, gets the packets. `completo` is false when the file is not a message.
    struct Recibido {
        bool completo = false;
        QString remitente;
        QString asunto;
        QString texto;
    };
    static Recibido Descifra(const QString& ruta, const QString& d, const QString& n,
                             const std::atomic<bool>* parar = nullptr,
                             QStringList* paquetes = nullptr);
    // Takes what Descifra found as Recibe does.
    void Toma(const Recibido& recibido);

private:
    void Rechaza();

    QString asunto_;
    QString texto_;
    QStringList paquetes_;
};
