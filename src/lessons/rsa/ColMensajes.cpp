#include "lessons/rsa/ColMensajes.h"

#include <sys/stat.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/CarpetaSegura.h"
#include "platform/Rutas.h"

QString ColMensajes::Clave(const QString& remitente, const QString& destinatario,
                           const QString& asunto) {
    return remitente.trimmed() + u'.' + destinatario.trimmed() + u'.' + asunto.trimmed();
}

ColMensajes::Puntero ColMensajes::Add(const QString& remitente, const QString& destinatario,
                                      const QString& asunto, const QString& fichero) {
    auto mensaje = std::make_shared<clsMensaje>();
    mensaje->Remitente = remitente;
    mensaje->Destinatario = destinatario;
    mensaje->setAsunto(asunto);
    mensaje->NombreFichero = fichero;
    // The key is made of the subject as given, even when the checked write refused it.
    mensajes_.Add(mensaje, Clave(remitente, destinatario, asunto));
    return mensaje;
}

namespace {

void OrdenaSinCaso(QStringList& nombres) {
    std::stable_sort(nombres.begin(), nombres.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

bool EsNombreDeMensaje(const QString& nombre) {
    return nombre.size() >= 7 && nombre.startsWith(QStringLiteral("RSA"), Qt::CaseInsensitive) &&
           nombre.endsWith(QStringLiteral(".msg"), Qt::CaseInsensitive);
}

}  // namespace

namespace {

// A message file found by a scan: when it arrived, its folder and its place in that folder's
// listing.
struct Hallado {
    qint64 llegada;  // ns
    int usuario;
    int orden;
    QString fichero;
    // The newest first; among files that arrived together, the one listed last.
    bool operator<(const Hallado& otro) const {
        return std::tie(llegada, usuario, orden) > std::tie(otro.llegada, otro.usuario, otro.orden);
    }
};

// The newest `maximo` of many: a heap whose top is the oldest kept, so that the memory of a
// scan does not grow with the files planted in the mailbox.
class MasRecientes {
public:
    explicit MasRecientes(int maximo) : maximo_(size_t(maximo)) {}
    void Mete(Hallado h) {
        ++vistos_;
        if (heap_.size() == maximo_) {
            if (!(h < heap_.front())) return;
            std::pop_heap(heap_.begin(), heap_.end());
            heap_.pop_back();
        }
        heap_.push_back(std::move(h));
        std::push_heap(heap_.begin(), heap_.end());
    }
    // The kept files in the order of the listing.
    std::vector<Hallado> EnOrden() {
        std::sort(heap_.begin(), heap_.end(), [](const Hallado& a, const Hallado& b) {
            return std::tie(a.usuario, a.orden) < std::tie(b.usuario, b.orden);
        });
        return std::move(heap_);
    }
    int Omitidos() const { return int(vistos_ - qint64(heap_.size())); }

private:
    size_t maximo_;
    qint64 vistos_ = 0;
    std::vector<Hallado> heap_;
};

}  // namespace

ColMensajes::Revision ColMensajes::Revisa(const QString& buzon, const std::atomic<bool>* parar) {
    mensajes_.Clear();
    Revision revision;
    const auto parado = [parar] { return parar && parar->load(std::memory_order_relaxed); };
    const CarpetaSegura raiz =
        buzon.isEmpty() ? CarpetaSegura() : CarpetaSegura::Abre(ResuelveRuta(buzon));
    // Real folders only: a user folder that is a link may lead anywhere.
    QStringList usuarios = raiz.Nombres(CarpetaSegura::Tipo::Carpetas);
    OrdenaSinCaso(usuarios);

    // First only the names and the times of arrival, to keep the newest.
    MasRecientes recientes(kMaximoMensajes);
    std::vector<bool> abierta(size_t(usuarios.size()), false);
    for (int u = 0; u < usuarios.size() && !parado(); ++u) {
        // A folder or file that cannot be read is left out: it does not hide the others.
        const CarpetaSegura carpeta = raiz.Subcarpeta(usuarios[u], false);
        if (!carpeta.Valida()) continue;
        abierta[size_t(u)] = true;
        QStringList ficheros = carpeta.Nombres(CarpetaSegura::Tipo::NoCarpetas);
        carpeta.LimpiaTemporales(ficheros);
        ficheros.removeIf([](const QString& n) { return !EsNombreDeMensaje(n); });
        OrdenaSinCaso(ficheros);
        for (int k = 0; k < ficheros.size(); ++k) {
            struct stat st {};
            if (!carpeta.Mira(ficheros[k], st) || !S_ISREG(st.st_mode)) continue;
            // The change time: set by the system when the file is linked in, never by its
            // writer (the modification time can be put in the future).
            recientes.Mete(
                {qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, u, k, ficheros[k]});
        }
    }
    revision.mensajesOmitidos = recientes.Omitidos();

    // Then the header lines of the files kept, folder by folder as listed.
    std::vector<bool> conMensajes(size_t(usuarios.size()), false);
    CarpetaSegura carpeta;
    int abiertaAhora = -1;
    for (const Hallado& h : recientes.EnOrden()) {
        if (parado()) break;
        if (h.usuario != abiertaAhora) {
            carpeta = raiz.Subcarpeta(usuarios[h.usuario], false);
            abiertaAhora = h.usuario;
        }
        QByteArray bytes;
        if (carpeta.Lee(h.fichero, clsMensaje::kMaximoFichero, bytes, clsMensaje::kBytesCabecera) !=
            Lectura::Leido)
            continue;
        const clsMensaje::Contenido c =
            clsMensaje::Analiza(bytes, true, bytes.size() < clsMensaje::kBytesCabecera);
        if (!c.completo) continue;  // not a message: no sender and subject within their caps
        const QString& usuario = usuarios[h.usuario];
        conMensajes[size_t(h.usuario)] = true;
        const QString ruta = carpeta.Ruta() + u'/' + h.fichero;
        if (auto m = Item(Clave(c.remitente, usuario, c.asunto))) {
            m->Destinatario = usuario;
            m->Remitente = c.remitente;
            m->NombreFichero = ruta;
        } else {
            Add(c.remitente, usuario, c.asunto, ruta);
        }
    }
    // Every readable user folder shows, so that its user can be written to.
    for (int u = 0; u < usuarios.size(); ++u) {
        if (!abierta[size_t(u)] || conMensajes[size_t(u)]) continue;
        if (revision.sinMensajes.size() < kMaximoCarpetas)
            revision.sinMensajes << usuarios[u];
        else
            ++revision.carpetasOmitidas;
    }
    return revision;
}
