#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/CarpetaSegura.h"

// One user's RSA key: the two primes, the modulus, the exponents, the packet size and what the
// check derives from them. It keeps the key in the user's private key file, publishes the
// public half into the shared mailbox, and enciphers and deciphers texts packet by packet.
// A key object that holds another user's published key is filled directly (q(0), s, r, t) and
// never checked; it writes no file.
class ClsRSA : public QObject {
    Q_OBJECT

public:
    explicit ClsRSA(QObject* parent = nullptr);

    // q(0) is the modulus, q(1) and q(2) the primes; any other index throws std::out_of_range.
    QString q(int i) const;
    void setQ(int i, const QString& valor);
    QString s() const { return n_.s; }
    void setS(const QString& valor) { n_.s = valor; }
    QString t() const { return n_.t; }
    void setT(const QString& valor) { n_.t = valor; }
    int16_t r() const { return n_.r; }
    void setR(int16_t valor) { n_.r = valor; }
    QString FiQ() const { return n_.fiQ; }
    void setFiQ(const QString& valor) { n_.fiQ = valor; }
    int16_t nbits() const { return n_.nbits; }
    void setNbits(int16_t valor) { n_.nbits = valor; }
    int16_t NBitsRequeridos() const { return n_.nbitsRequeridos; }
    void setNBitsRequeridos(int16_t valor) { n_.nbitsRequeridos = valor; }
    QString Errores() const { return errores_; }
    void setErrores(const QString& valor) { errores_ = valor; }

    bool ClaveOK() const { return claveOK_; }
    // Writing true also saves the private key file.
    void setClaveOK(bool valor);

    // The mailbox folder, kept in the settings ("RSA"/"DirMensajes").
    QString DirMensajes();
    void setDirMensajes(const QString& carpeta);

    // The login name the files are named after: the session's user unless set otherwise.
    QString Usuario() const;
    void setUsuario(const QString& nombre) { usuario_ = nombre; }

    QString FicheroClavePrivada() const;
    // The published key file of a user of the mailbox (empty when the name cannot be a folder
    // of the mailbox).
    static QString FicheroClavePublica(const QString& buzon, const QString& usuario);

    // False when the private key file could not be written.
    bool SalvaClave();
    // The private key file's numbers (false, and nothing read, when there is none), then
    // their check.
    bool LeeClaveGuardada();
    void RecuperaClave();
    void Valida();

    // The numbers of a key, as a check reads and leaves them.
    struct Numeros {
        std::array<QString, 3> q;
        QString s, t, fiQ;
        int16_t r = 0;
        int16_t nbits = 0;
        int16_t nbitsRequeridos = 0;
    };
    // What a check found: a key with a blank prime or exponent (nothing to say), a refused one
    // (and why) or a valid one; and the numbers it derived.
    struct Comprobacion {
        enum class Veredicto { Incompleta, Rechazada, Valida };
        Veredicto veredicto = Veredicto::Incompleta;
        QString mensaje;
        Numeros numeros;
    };
    const Numeros& LosNumeros() const { return n_; }
    // The check Valida makes, on numbers of its own: library calls only, so that a job's
    // thread can make it (a stopped thread's primality tests fail, refusing the key).
    static Comprobacion Comprueba(Numeros numeros);
    // The check takes long on the interface thread: the primality tests of large primes.
    static bool ComprobacionCostosa(const Numeros& numeros);
    // Takes the numbers and the verdict of a check as Valida does: the key's state, the
    // private key file after a valid key, and ValidaClave.
    void Aplica(const Comprobacion& comprobacion);
    // Writes the published key into the user's folder of the mailbox, making the folder when
    // missing; on failure `motivo` says why (a link, another user's file, no permission…).
    bool PublicaClave(QString* motivo = nullptr);
    // Reads a user's published key (q and s, empty when missing) without trusting the file:
    // false when the folder or the file is a link, not a regular file, too large or unreadable.
    static bool LeeClavePublica(const QString& buzon, const QString& usuario, QString& q,
                                QString& s);
    // A published key that can encipher: q and s whole numbers, both larger than 1.
    static bool ClavePublicaValida(const QString& q, const QString& s);
    // Why a mailbox file or folder could not be used, from the errno of the failure.
    static QString MotivoDeFallo(int error, const QString& ruta);
    // The folder of `usuario` in the mailbox, made when missing, to publish or deliver into;
    // an invalid one, and why in `motivo`, when it cannot be used. A mailbox or user folder
    // that others can write but that is not sticky is refused: any of them could move that
    // user's folder or key aside and put their own under its name. The temporary files that
    // this user's killed writers left in the folder go.
    static CarpetaSegura CarpetaParaEscribir(const QString& buzon, const QString& usuario,
                                             QString& motivo);
    // A key file holds two values of at most 8191 digits: anything longer is not a key.
    static constexpr qint64 kMaximoClave = 64 * 1024;

    // The enciphered packets, packet k at index k − 1; a text that cannot be enciphered (see
    // TextoCodificable) or an empty one gives none.
    QStringList Codifica(const QString& texto) const;
    QString DesCodifica(const QStringList& paquetes) const;
    // The same with the key's numbers given (exponent, modulus, packet size), for a job on
    // another thread; a set `parar` ends them early with what is done.
    static QStringList CodificaCon(const QString& texto, int r, const QString& e, const QString& n,
                                   const std::atomic<bool>* parar = nullptr);
    static QString DesCodificaCon(const QStringList& paquetes, const QString& d, const QString& n,
                                  const std::atomic<bool>* parar = nullptr);

    // One packet deciphered: its characters, or nothing for a packet that is not digits or
    // whose power fails.
    static QString DescifraPaquete(const QString& paquete, const QString& d, const QString& n);

    // Texts whose every character has a Windows-1252 code and that the library accepts as text.
    static bool TextoCodificable(const QString& texto);
    // Deciphered packet digits back to their characters, three digits a character.
    static QString DecodificaBloque(const QString& digitos);
    // A name that is one folder of the mailbox: not empty, no separators, not "." or "..".
    static bool NombreDeCarpetaValido(const QString& nombre);

signals:
    void ValidaClave(bool& ok, const QString& mensaje);
    void CambiaBuzon(const QString& carpeta);

private:
    void Falla(const QString& mensaje);
    static QString NumeroDePaquete(const QString& paquete);

    Numeros n_;
    QString errores_, dirMensajes_, usuario_;
    bool claveOK_ = false;
    bool guardada_ = true;
};
