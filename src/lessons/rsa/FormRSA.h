#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QPointer>

#include "lessons/rsa/ClsRSA.h"
#include "lessons/rsa/ColMensajes.h"
#include "shell/BotonMarcha.h"
#include "shell/TrabajoEnFondo.h"
#include "shell/VentanaLeccion.h"

class FormClaveRSA;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;
class Rejilla;

// The RSA lesson: choosing and checking a key, enciphering text in packets, and exchanging
// enciphered messages with the other users of a shared mailbox folder.
class FormRSA : public VentanaLeccion {
    Q_OBJECT

public:
    explicit FormRSA(QWidget* parent = nullptr);
    ~FormRSA() override;

    std::shared_ptr<ClsRSA> Clave;
    std::shared_ptr<ClsRSA> ClaveDestino;

    QString DestinatarioActual() const { return destinatarioActual_; }
    void setDestinatarioActual(const QString& usuario);
    QString AsuntoActual() const { return asuntoActual_; }

    void MuestraClave();
    void RevisaMensajes();
    // The key window, loaded (hidden) when missing.
    FormClaveRSA* VentanaClave();
    bool VentanaClaveCargada() const { return !claveVentana_.isNull(); }

    // Tests answer the folder browser: the folder it returns for the folder it opens on.
    static void FijaSelectorBuzonPrueba(std::function<QString(const QString&)> selector);

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruyeClave();
    void ConstruyeCodificacion();
    void ConstruyeEnvio();
    void Conecta();
    void Carga();
    void CargaIconos();

    void Clave_ValidaClave(bool& ok, const QString& mensaje);
    void Clave_CambiaBuzon(const QString& carpeta);

    // What a check of the key starts from: the texts of its boxes, the packet size and the
    // size asked for.
    struct EstadoClave {
        QString q1, q2, s;
        int16_t r = 0;
        int16_t nbitsRequeridos = 0;
        bool operator==(const EstadoClave&) const = default;
    };
    EstadoClave EstadoDeLaClave() const;
    // Reads the key's boxes and checks the key, once for each key: a box that loses the focus
    // (also to a message box) with the key as it was checked last asks for nothing.
    void PideComprobacion();
    void LeePedida();
    void CompruebaValores(const EstadoClave& estado, const QStringList& valores);
    void EntregaComprobacion(const EstadoClave& estado, const ClsRSA::Comprobacion& comprobacion);
    bool ComprobandoClave() const;
    // A reading or check of a key other than the one asked for last: it is dropped (and that
    // one read, when it has not been checked).
    bool Caducada(const EstadoClave& estado);
    void CambiaR();
    void CambiaNumBits();
    void SeleccionaBuzon();
    void PublicaClave();
    void Codifica();
    void Descodifica();
    void SeleccionaFila();
    void CambiaTextoDestino();
    void CambiaClavePrivadaDestino();
    void Envia();
    void Recibe();
    void CambiaFicha(int indice);
    void CierraVentanaClave();
    void MuestraRevision(const ColMensajes::Revision& revision);
    void MuestraOmitidos(const ColMensajes::Revision& revision);
    void ListaMensajes(const QStringList& sinMensajes);
    void AjustaColumnas();
    void RestauraSeleccion(const QString& destinatario, const QString& asunto);
    QString ClaveDeFila(int fila) const;
    QList<QWidget*> EntradasDeTrabajo(QWidget* parada) const;

    // The window's long work: enciphering, deciphering and sending.
    Trabajo* trabajo_ = nullptr;
    // The check of a key of large primes.
    Trabajo* comprobacion_ = nullptr;
    // The mailbox scan, and whether one more was asked for while it ran.
    Trabajo* revision_ = nullptr;
    bool revisionPendiente_ = false;
    std::optional<EstadoClave> comprobada_;  // the key checked last, as its boxes show it
    std::optional<EstadoClave> pedida_;      // the key asked for last
    ParadaDeTexto parada_;                   // the text button that started the job is its stop

    std::array<QLineEdit*, 3> txtQ{};
    QLineEdit* txtFiQ = nullptr;
    QLineEdit* txtS = nullptr;
    QLineEdit* txtT = nullptr;
    QLineEdit* txtR = nullptr;
    QCheckBox* ChkNumBits = nullptr;
    QLineEdit* txtNumBits = nullptr;
    QLabel* LabelNumBits = nullptr;
    QPushButton* cmdBuzon = nullptr;
    QPushButton* cmdPublicarClave = nullptr;

    QPlainTextEdit* txtTextoOriginal = nullptr;
    QPushButton* cmdCodificar = nullptr;
    QPushButton* cmdDescodificar = nullptr;
    Rejilla* FlexTextoCodificado = nullptr;

    QToolBar* Toolbar = nullptr;
    QAction* enviar_ = nullptr;
    QAction* recibir_ = nullptr;
    QAction* revisar_ = nullptr;
    Rejilla* FlexMensajes = nullptr;
    QLineEdit* txtAsunto = nullptr;
    QPlainTextEdit* txtDestTextoOriginal = nullptr;
    QLabel* LabelTexto = nullptr;
    QLabel* LabelOmitidos = nullptr;     // how many messages the list leaves out
    std::array<int, 2> anchoNombres_{};  // the widths that show the names whole, in twips

    std::unique_ptr<ColMensajes> mensajes_;
    QPointer<FormClaveRSA> claveVentana_;
    QString destinatarioActual_;
    QString asuntoActual_;
    bool revisando_ = false;
};
