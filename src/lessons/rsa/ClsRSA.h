#pragma once
#include <atomic>
#include <array>
#include <cstdint>

#include <QObject>
#include <QString>
#include <QStringList>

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
    QString s() const { return s_; }
    void setS(const QString& valor) { s_ = valor; }
    QString t() const { return t_; }
    void setT(const QString& valor) { t_ = valor; }
    int16_t r() const { return r_; }
    void setR(int16_t valor) { r_ = valor; }
    QString FiQ() const { return fiQ_; }
    void setFiQ(const QString& valor) { fiQ_ = valor; }
    int16_t nbits() const { return nbits_; }
    void setNbits(int16_t valor) { nbits_ = valor; }
    int16_t NBitsRequeridos() const { return nbitsRequeridos_; }
    void setNBitsRequeridos(int16_t valor) { nbitsRequeridos_ = valor; }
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
    void RecuperaClave();
    void Valida();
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
    bool CompruebaPrimos();
    static QString NumeroDePaquete(const QString& paquete);

    std::array<QString, 3> q_;
    QString s_, t_, fiQ_, errores_, dirMensajes_, usuario_;
    int16_t r_ = 0;
    int16_t nbits_ = 0;
    int16_t nbitsRequeridos_ = 0;
    bool claveOK_ = false;
    bool guardada_ = true;
};
