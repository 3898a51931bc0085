/*
 * Sends message and input boxes to the installed InterfazDialogos, or to a silent one when none is
 * installed. The box runs on the application's thread, and a worker that asks for one blocks until
 * the answer is back. A BucleAnidado is held meanwhile, so deletions requested through
 * BorraAlDesapilar wait for the box to end. Dialogs with their own event loop are listed
 * separately so that CierraDialogos can reject them, and the recorder replaces the installed
 * interface for as long as it lives.
 */
#include "core/Dialogos.h"

#include <atomic>
#include <cstdio>

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QThread>

#include "core/Anidamiento.h"

namespace {

// Without a shell there is nobody to answer: the text goes to standard error and every box
// is accepted or cancelled.
class DialogosSilenciosos : public InterfazDialogos {
public:
    Respuesta MsgBox(const QString& texto, Botones, Icono, const QString& titulo) override {
        Escribe(QStringLiteral("MsgBox: ") + titulo + QStringLiteral(": ") + texto);
        return Respuesta::Aceptar;
    }
    std::optional<QString> InputBox(const QString& pregunta, const QString& titulo,
                                    const QString&) override {
        Escribe(QStringLiteral("InputBox: ") + titulo + QStringLiteral(": ") + pregunta);
        return std::nullopt;
    }

private:
    static void Escribe(const QString& linea) {
        std::fprintf(stderr, "%s\n", linea.toUtf8().constData());
    }
};

DialogosSilenciosos gSilenciosos;
std::atomic<InterfazDialogos*> gDialogos{nullptr};

InterfazDialogos& Dialogos() {
    // Loaded once, so a change from another thread cannot turn the pointer null between the test
    // and its use.
    InterfazDialogos* d = gDialogos.load();
    return d != nullptr ? *d : gSilenciosos;
}

}  // namespace

void FijaDialogos(InterfazDialogos* dialogos) {
    gDialogos.store(dialogos);
}

namespace {

// A box belongs to the interface thread: a worker that needs one waits for it there.
template <class F>
auto EnHiloDeInterfaz(F f) {
    QCoreApplication* app = QCoreApplication::instance();
    // On the application's own thread a blocking queued call would wait for itself forever, so the
    // box runs directly. Without an application it runs on the caller's thread.
    if (app == nullptr || QThread::currentThread() == app->thread()) {
        // The box runs an event loop of its own with its caller on the stack.
        BucleAnidado anidado;
        return f();
    }
    // The lambda refers to r and f on this stack, which is sound only because the blocking
    // connection keeps this function waiting until it has run.
    decltype(f()) r{};
    QMetaObject::invokeMethod(
        app,
        [&] {
            // Created inside the lambda because the nesting count has no lock and belongs to the
            // interface thread.
            BucleAnidado anidado;
            r = f();
        },
        Qt::BlockingQueuedConnection);
    return r;
}

}  // namespace

Respuesta MsgBox(const QString& texto, Icono icono, const QString& titulo, Botones botones) {
    return EnHiloDeInterfaz([&] { return Dialogos().MsgBox(texto, botones, icono, titulo); });
}

QString InputBox(const QString& pregunta, const QString& titulo, const QString& defecto) {
    return EnHiloDeInterfaz(
        [&] { return Dialogos().InputBox(pregunta, titulo, defecto).value_or(QString()); });
}

namespace {

// The dialogs whose event loop runs now, innermost last (the interface thread's alone).
QList<QPointer<QObject>>& EnCurso() {
    static QList<QPointer<QObject>> enCurso;
    return enCurso;
}

}  // namespace

DialogoEnCurso::DialogoEnCurso(QObject* dialogo) : dialogo_(dialogo) { EnCurso().append(dialogo); }

DialogoEnCurso::~DialogoEnCurso() { EnCurso().removeAll(dialogo_); }

void CierraDialogos() {
    Dialogos().CierraAbiertos();
    // The slot is called by name, so the dialog need not be a QDialog. The test skips one already
    // deleted.
    for (const QPointer<QObject>& d : EnCurso())
        if (d) QMetaObject::invokeMethod(d, "reject", Qt::DirectConnection);
}

GrabadorDialogos::GrabadorDialogos() : anterior_(gDialogos.load()) {
    FijaDialogos(this);
}

// Puts back what was installed before, null included, so nested recorders must be destroyed in
// reverse order of creation.
GrabadorDialogos::~GrabadorDialogos() {
    FijaDialogos(anterior_);
}

Respuesta GrabadorDialogos::MsgBox(const QString& texto, Botones botones, Icono icono,
                                   const QString& titulo) {
    mensajes.push_back({texto, titulo, icono, botones});
    if (!respuestas.empty()) {
        const Respuesta r = respuestas.front();
        respuestas.erase(respuestas.begin());
        return r;
    }
    // With no queued answer, a box offering yes and no gets Si and the others get Aceptar.
    const bool siNo = botones == Botones::SiNo || botones == Botones::SiNoCancelar;
    return siNo ? Respuesta::Si : Respuesta::Aceptar;
}

std::optional<QString> GrabadorDialogos::InputBox(const QString& pregunta, const QString& titulo,
                                                  const QString& defecto) {
    preguntas.push_back({pregunta, titulo, defecto});
    if (respuestasTexto.empty()) return std::nullopt;
    // A queued nullopt means cancel and is consumed like a text. The proposed default text is
    // recorded but not returned.
    const bool cancela = !respuestasTexto.front().has_value();
    const QString texto = respuestasTexto.front().value_or(QString());
    respuestasTexto.erase(respuestasTexto.begin());
    if (cancela) return std::nullopt;
    return texto;
}
