/*
 * Drives the RSA lesson's window as a user would: the tests find widgets by object name, type or
 * click, and compare what is shown with the files and settings underneath. The fixture owns one
 * window at a time and a key, mia, that stands for the session user's stored one. A typical run
 * writes the key and mailbox files, opens the window, waits for its background job, acts, and
 * waits again before checking. Messages to the user are recorded instead of shown, so a test also
 * proves silence by finding the record empty. Setup has to precede opening, because the window
 * reads its key and mailbox as it starts.
 */
#include <gtest/gtest.h>

#include "support/Esperas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "ComunRSA.h"
#include "bignum/ModBigNum.h"
#include "lessons/rsa/FormClaveRSA.h"
#include "lessons/rsa/FormRSA.h"
#include "lessons/rsa/clsMensaje.h"
#include "platform/FicheroIni.h"
#include "widgets/Rejilla.h"

namespace {

// Base of the window tests. It adds to CarpetasRSA the window, the key expected in it, and helpers
// that hide the waiting for jobs, so that a test can check results right after a step.
class VentanaRSA : public CarpetasRSA {
protected:
    void TearDown() override {
        // The window goes first, while the folders and the recorder of the base class still exist;
        // then its threads are waited for, and the base cleans up last.
        ventana.reset();
        EXPECT_TRUE(EsperaHilos());
        // The selector is set on the class, not on a window, so it would outlive this test and
        // answer for the next one. An empty function takes it away.
        FormRSA::FijaSelectorBuzonPrueba({});
        CarpetasRSA::TearDown();
    }
    static QString Yo() { return Sesion().UserName(); }
    // The user's stored key, checked with packets of r characters.
    ClsRSA& GuardaMiClave(int16_t r = 1) {
        FijaClave(mia, Yo(), r);
        return mia;
    }
    // Opens a fresh window and returns once its first job is over. The new window is built before
    // the assignment destroys a former one, so a test that changes files between two windows calls
    // ventana.reset() itself.
    FormRSA& Abre() {
        ventana = std::make_unique<FormRSA>();
        ventana->resize(1280, 860);
        ventana->show();
        QApplication::processEvents();
        // The mailbox is read by a job of the window.
        EXPECT_TRUE(EsperaFin(ventana.get()));
        return *ventana;
    }
    // "revisar" or "recibir", and their job's end.
    void Pulsa(const char* clave) {
        Boton(clave)->trigger();
        EXPECT_TRUE(EsperaFin(ventana.get()));
    }
    template <class T>
    T* Control(const QString& nombre) {
        // Looks the widget up by object name and type together: a right name with another type is
        // also a failure. It uses EXPECT because ASSERT cannot be used in a function that returns
        // a value.
        T* c = ventana->findChild<T*>(nombre);
        EXPECT_NE(c, nullptr) << nombre.toStdString();
        return c;
    }
    QTabBar* Pestanas() { return Control<QTabBar>(QStringLiteral("tsTema")); }
    Rejilla* Lista() { return Control<Rejilla>(QStringLiteral("FlexMensajes")); }
    QAction* Boton(const char* clave) { return Control<QAction>(QString::fromLatin1(clave)); }
    // Row of the first entry with this recipient (column 0) and sender (column 1), or -1. The
    // search starts at 1 because row 0 is the header. An empty sender finds a user who is listed
    // without messages.
    int FilaDe(const QString& para, const QString& de) {
        for (int f = 1; f < Lista()->Rows(); ++f)
            if (Lista()->TextMatrix(f, 0) == para && Lista()->TextMatrix(f, 1) == de) return f;
        return -1;
    }
    // Another user's message, sent with the recipient's published key.
    void EnviaComo(const QString& de, const QString& para, const QString& asunto,
                   const QString& texto) {
        // The key gets just the modulus and the public exponent, which is what a sender can know;
        // nothing here could decipher the message. With r = 1 each character travels in its own
        // packet.
        auto clave = std::make_shared<ClsRSA>();
        const QString publicada = ClsRSA::FicheroClavePublica(buzon.path(), para);
        clave->setQ(0, LeeIni(publicada, QStringLiteral("RSA"), QStringLiteral("q")));
        clave->setS(LeeIni(publicada, QStringLiteral("RSA"), QStringLiteral("s")));
        clave->setR(1);
        // ASSERT leaves this helper but not the test that called it, so the test goes on after a
        // failed send, already marked as failed.
        ASSERT_FALSE(EnviaMensaje(clave, de, para, asunto, texto).isEmpty());
    }

    // The values the window is expected to show. Tests compare with this copy and not with the
    // window's own key.
    ClsRSA mia;
    std::unique_ptr<FormRSA> ventana;
};

// A key box with the focus reports the end of its edit while the window is taken apart: the
// window must not hear it (its keys are gone by then).
TEST_F(VentanaRSA, CerrarConElFocoEnUnaCajaDeLaClave) {
    GuardaMiClave();
    // The three boxes that make up the key are tried in turn, each with a new window, since the
    // window dies in the middle of the case.
    for (const char* caja : {"txtQ(1)", "txtQ(2)", "txtS"}) {
        Abre();
        ventana->MuestraFicha(2);
        ventana->activateWindow();
        // A widget has the focus only in an active window; without this wait the hasFocus() check
        // below could fail, or the case would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        auto* q = Control<QLineEdit>(QString::fromLatin1(caja));
        q->setFocus();
        // setText() does not emit editingFinished, so the edit is still open when the window is
        // destroyed. The loss of focus during that destruction is what would report it.
        q->setText(QStringLiteral("101"));
        ASSERT_TRUE(q->hasFocus());
        ventana.reset();
    }
    EXPECT_TRUE(dialogos.mensajes.empty());
}

// The mailbox browser closed because its window goes is no answer: the mailbox stays.
TEST_F(VentanaRSA, CerrarBajoElSelectorDeBuzonNoLoCambia) {
    GuardaMiClave();
    Abre();
    ventana->MuestraFicha(2);
    const QString antes = LeeAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"));
    // An empty setting would make the final comparison pass with nothing to lose, so the test
    // insists on a real folder first.
    ASSERT_FALSE(antes.isEmpty());
    bool abierto = false;
    // The click below blocks in the modal browser's own event loop, so the closing has to be
    // planned before it. The timer fires inside that loop, notes that a modal widget is up, and
    // closes the window under it.
    QTimer::singleShot(300, ventana.get(), [&] {
        abierto = QApplication::activeModalWidget() != nullptr;
        ventana->close();
    });
    // No test selector is set here, so the real browser opens; click() comes back when that
    // browser is gone.
    Control<QPushButton>(QStringLiteral("cmdBuzon"))->click();
    EXPECT_TRUE(abierto) << "the browser did not open";
    EXPECT_EQ(LeeAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes")), antes);
}

TEST_F(VentanaRSA, ConClaveYBuzonHayCuatroPaginasYSePuedePublicar) {
    GuardaMiClave();
    Abre();
    EXPECT_EQ(Pestanas()->count(), 4);
    EXPECT_TRUE(Control<QPushButton>(QStringLiteral("cmdPublicarClave"))->isEnabled());
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("txtT"))->text(), mia.t());
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("txtR"))->text(), QStringLiteral("1"));
    // toInt() gives 0 for an empty or non-numeric text, which falls outside the range and fails
    // too.
    const int bits = Control<QLineEdit>(QStringLiteral("txtNumBits"))->text().toInt();
    EXPECT_TRUE(bits >= 100 && bits <= 200) << bits;
    EXPECT_TRUE(dialogos.mensajes.empty());

    Control<QPushButton>(QStringLiteral("cmdPublicarClave"))->click();
    // Publishing writes the modulus to the user's file in the mailbox, the same file that
    // EnviaComo reads to write to that user.
    EXPECT_EQ(LeeIni(ClsRSA::FicheroClavePublica(buzon.path(), Yo()), QStringLiteral("RSA"),
                     QStringLiteral("q")),
              mia.q(0));
}

TEST_F(VentanaRSA, SinBuzonOSinClaveSoloHayTresPaginas) {
    GuardaMiClave();
    // The fourth page needs both a mailbox and a valid key. This first half has the key and lacks
    // the mailbox; the second half, after the window is reset, has the mailbox and lacks the key.
    GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"), QString());
    Abre();
    EXPECT_EQ(Pestanas()->count(), 3);
    EXPECT_FALSE(Control<QPushButton>(QStringLiteral("cmdPublicarClave"))->isEnabled());

    // Choosing the mailbox brings the page back; a cancelled choice takes it away again.
    FormRSA::FijaSelectorBuzonPrueba([this](const QString&) { return buzon.path(); });
    Control<QPushButton>(QStringLiteral("cmdBuzon"))->click();
    EXPECT_EQ(Pestanas()->count(), 4);
    FormRSA::FijaSelectorBuzonPrueba([](const QString&) { return QString(); });
    Control<QPushButton>(QStringLiteral("cmdBuzon"))->click();
    EXPECT_EQ(Pestanas()->count(), 3);
    // The window must be gone before the key file is removed and the setting restored, so that the
    // next one starts from the files alone and no old window is there to touch them.
    ventana.reset();

    QFile::remove(mia.FicheroClavePrivada());
    GuardaAjuste(QStringLiteral("RSA"), QStringLiteral("DirMensajes"), buzon.path());
    Abre();
    EXPECT_EQ(Pestanas()->count(), 3);

    // A key made valid for the first time brings the page and publishing at once.
    Control<QLineEdit>(QStringLiteral("txtQ(1)"))->setText(kP1);
    // A program's setText() leaves the edit unfinished, so the signal is emitted by hand, as
    // leaving the box would do. The key is complete only after the third box, and the page count
    // is checked then.
    emit Control<QLineEdit>(QStringLiteral("txtQ(1)"))->editingFinished();
    Control<QLineEdit>(QStringLiteral("txtQ(2)"))->setText(kP2);
    emit Control<QLineEdit>(QStringLiteral("txtQ(2)"))->editingFinished();
    Control<QLineEdit>(QStringLiteral("txtS"))->setText(QStringLiteral("65537"));
    emit Control<QLineEdit>(QStringLiteral("txtS"))->editingFinished();
    EXPECT_EQ(Pestanas()->count(), 4);
    EXPECT_TRUE(Control<QPushButton>(QStringLiteral("cmdPublicarClave"))->isEnabled());
}

TEST_F(VentanaRSA, UnPrimoCompuestoSeAvisaYApagaLaCodificacion) {
    GuardaMiClave();
    Abre();
    QLineEdit* q1 = Control<QLineEdit>(QStringLiteral("txtQ(1)"));
    q1->selectAll();
    // 255255265 ends in 5, so it is composite (5 × 51051053), yet it is larger than 255255255. It
    // fails for not being prime and not for being small.
    QTest::keyClicks(q1, QStringLiteral("255255265"));
    QTest::keyClick(q1, Qt::Key_Return);
    // ASSERT and not EXPECT: the next lines index the first message, which must exist.
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto, QStringLiteral("q(1) debe ser primo."));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Error en la clave"));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Critico);
    EXPECT_FALSE(Control<QPushButton>(QStringLiteral("cmdCodificar"))->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(QStringLiteral("cmdDescodificar"))->isEnabled());
    // With an invalid prime there is no private exponent to show, so the one of the stored key
    // must not stay in the box.
    EXPECT_TRUE(Control<QLineEdit>(QStringLiteral("txtT"))->text().isEmpty());
}

// Records the boxes, and each takes the activation from the window while it is open, as a
// real modal box does.
class CajasQueActivan : public GrabadorDialogos {
public:
    Respuesta MsgBox(const QString& texto, Botones botones, Icono icono,
                     const QString& titulo) override {
        // The message is recorded first. The local widget then takes the activation, and its
        // destruction on return stands for the box being closed.
        const Respuesta r = GrabadorDialogos::MsgBox(texto, botones, icono, titulo);
        QWidget caja;
        caja.setWindowTitle(titulo);
        caja.show();
        caja.activateWindow();
        // Waiting here makes the window lose its focus while MsgBox is still running, that is, in
        // the middle of the check that raised the message. That is the moment a second check could
        // start.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&caja));
        return r;
    }
};

// Tab leaves q(1) for q(2), and the box then takes the focus from q(2) as well: one check,
// one message.
TEST_F(VentanaRSA, UnPrimoCompuestoYTabSeAvisaUnaSolaVez) {
    GuardaMiClave();
    Abre();
    // From here on messages land in this recorder and not in the fixture's dialogos, so the counts
    // below are read from cajas.
    CajasQueActivan cajas;
    ventana->MuestraFicha(2);
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    QLineEdit* q1 = Control<QLineEdit>(QStringLiteral("txtQ(1)"));
    q1->setFocus();
    q1->selectAll();
    // 15 = 3 × 5 is composite. Tab then finishes the edit of q(1) and hands the focus to q(2),
    // which loses it in turn to the box.
    QTest::keyClicks(q1, QStringLiteral("15"));
    QTest::keyClick(q1, Qt::Key_Tab);
    ASSERT_EQ(cajas.mensajes.size(), 1u);
    EXPECT_EQ(cajas.mensajes[0].texto, QStringLiteral("q(1) debe ser primo."));
    EXPECT_EQ(cajas.mensajes[0].titulo, QStringLiteral("Error en la clave"));

    // Back and away again with the same key: nothing new to check.
    ventana->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    // The text of q(1) is still 15, so this second Tab finishes an edit that changed nothing; the
    // count must stay at 1.
    q1->setFocus();
    QTest::keyClick(q1, Qt::Key_Tab);
    EXPECT_EQ(cajas.mensajes.size(), 1u);
}

// The key's boxes take expressions like every box that asks for a number; one that calls Fi()
// is read as a job, and the boxes then show the values.
TEST_F(VentanaRSA, LasCajasDeLaClaveAdmitenExpresiones) {
    // No key is stored beforehand, so the three boxes start without one and the key comes entirely
    // from the expressions.
    Abre();
    auto* q1 = Control<QLineEdit>(QStringLiteral("txtQ(1)"));
    // For a prime p, Fi(p) is p - 1, so adding 1 gives back p: the box must end up showing kP1
    // itself.
    q1->setText(QStringLiteral("Fi(") + kP1 + QStringLiteral(")+1"));
    emit q1->editingFinished();
    Control<QLineEdit>(QStringLiteral("txtQ(2)"))->setText(QStringLiteral("255255280+1"));
    emit Control<QLineEdit>(QStringLiteral("txtQ(2)"))->editingFinished();
    Control<QLineEdit>(QStringLiteral("txtS"))->setText(QStringLiteral("2^16+1"));
    emit Control<QLineEdit>(QStringLiteral("txtS"))->editingFinished();
    // The first expression is still being read as a job while the other two boxes are filled; one
    // wait covers the three, and the key has to be right whatever the order in which they are
    // resolved.
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_TRUE(dialogos.mensajes.empty());
    EXPECT_TRUE(ventana->Clave->ClaveOK());
    EXPECT_EQ(q1->text(), kP1);
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("txtS"))->text(), QStringLiteral("65537"));
    // The modulus is the product of the two values: 255255263 × 255255281 = 65155253883793903.
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("txtQ(0)"))->text(),
              QStringLiteral("65155253883793903"));
    // The file keeps the evaluated number, not the expression typed.
    EXPECT_EQ(LeeIni(ventana->Clave->FicheroClavePrivada(), QStringLiteral("RSA"),
                     QStringLiteral("q(1)")),
              kP1);
}

// Primes of thousands of digits take a second or more to test: the check is a job, the page
// is off meanwhile, and the key is kept when it is back.
TEST_F(VentanaRSA, UnaClaveDePrimosGrandesSeCompruebaEnFondo) {
    GuardaMiClave();
    Abre();
    auto* q1 = Control<QLineEdit>(QStringLiteral("txtQ(1)"));
    auto* q2 = Control<QLineEdit>(QStringLiteral("txtQ(2)"));
    // 2^11213 - 1 is a known Mersenne prime of 3376 digits, so the check is slow and still ends
    // well.
    q1->setText(EvaluaExpresion(QStringLiteral("2^11213-1")));
    emit q1->editingFinished();
    // Asked at once, before events are processed: the signal has returned and the job is still
    // running. After the wait below it would be too late to see the page switched off.
    EXPECT_TRUE(ventana->Calculando());
    EXPECT_FALSE(q2->isEnabled());
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_TRUE(q2->isEnabled());
    EXPECT_TRUE(ventana->Clave->ClaveOK());
    // The second prime is still the stored one, so the modulus must be the new prime times kP2.
    EXPECT_EQ(ventana->Clave->q(0), EvaluaExpresion(q1->text() + u'*' + kP2));
    // The number has 3376 digits, well within the 8192 passed here.
    EXPECT_EQ(LeeIni(ventana->Clave->FicheroClavePrivada(), QStringLiteral("RSA"),
                     QStringLiteral("q(1)"), {}, 8192),
              q1->text());
    EXPECT_TRUE(dialogos.mensajes.empty());
}

// A key changed while a large one is checked (the page is off then, but a program can still
// change it): the older check is dropped, and the newest key is the one kept.
TEST_F(VentanaRSA, UnaClaveNuevaDejaAtrasLaComprobacionDeLaAnterior) {
    GuardaMiClave();
    Abre();
    auto* q1 = Control<QLineEdit>(QStringLiteral("txtQ(1)"));
    // Sets the box and finishes its edit without processing events, so that two calls in a row
    // leave the first check under way when the second begins.
    const auto cambia = [q1](const QString& texto) {
        q1->setText(texto);
        emit q1->editingFinished();
    };
    const QString m11213 = EvaluaExpresion(QStringLiteral("2^11213-1"));
    const QString m9941 = EvaluaExpresion(QStringLiteral("2^9941-1"));
    // Large after large: both checks are slow, and the prime of 2993 digits has to win over the
    // one of 3376 because it came later, not because it ends sooner.
    cambia(m11213);
    cambia(m9941);
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(ventana->Clave->q(1), m9941);
    EXPECT_TRUE(ventana->Clave->ClaveOK());

    // Large after small size: kP1 needs little work, so the older, slower check could report after
    // it. Its result must not replace kP1.
    cambia(m11213);
    cambia(kP1);
    ASSERT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(ventana->Clave->q(1), kP1);
    // With kP1 back, the product is again the modulus of the stored key.
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("txtQ(0)"))->text(), mia.q(0));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRSA, ElNumeroDeBitsPedidoYUnaClaveSinGuardarSeAvisan) {
    GuardaMiClave();
    Abre();
    auto* bits = Control<QLineEdit>(QStringLiteral("txtNumBits"));
    EXPECT_FALSE(bits->isEnabled());
    // A disabled box still takes text from the program; the number counts as a requirement once
    // the check box is ticked.
    bits->setText(QStringLiteral("100"));
    Control<QCheckBox>(QStringLiteral("ChkNumBits"))->click();
    EXPECT_TRUE(bits->isEnabled());
    EXPECT_TRUE(dialogos.mensajes.empty());  // the requirement waits for the next check
    QLineEdit* s = Control<QLineEdit>(QStringLiteral("txtS"));
    // The exponent has not changed, but the requirement has, so finishing this edit must check the
    // key again.
    emit s->editingFinished();
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    // The stored modulus, 65155253883793903, has 17 digits and so fewer than 57 bits: it cannot
    // meet a demand for 100.
    EXPECT_EQ(
        dialogos.mensajes[0].texto,
        QStringLiteral("Se requiere una clave de 100 bits, y la actual tiene %1").arg(mia.nbits()));
    // The requirement is lifted so that the next message can come from the failed write alone.
    Control<QCheckBox>(QStringLiteral("ChkNumBits"))->click();

    // A key that cannot be written is shown, and the user is told it was not kept (here a
    // folder stands where the key file would go).
    const QString fichero = ventana->Clave->FicheroClavePrivada();
    // The file must go first, because mkpath() cannot make a folder where a file of that name
    // exists.
    QFile::remove(fichero);
    ASSERT_TRUE(QDir().mkpath(fichero));
    emit s->editingFinished();
    ASSERT_EQ(dialogos.mensajes.size(), 2u);
    EXPECT_EQ(dialogos.mensajes[1].texto,
              QStringLiteral("No se pudo guardar la clave privada en ") +
                  ventana->Clave->FicheroClavePrivada());
    EXPECT_EQ(dialogos.mensajes[1].titulo, QStringLiteral("Error en la clave"));
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("txtT"))->text(), ventana->Clave->t());
    EXPECT_FALSE(ventana->Clave->t().isEmpty());
}

TEST_F(VentanaRSA, CodificaYDescodificaEnPaquetesDeDos) {
    GuardaMiClave();
    Abre();
    // Here setText() alone is enough: the packet size is taken as the text changes, without an
    // editingFinished.
    Control<QLineEdit>(QStringLiteral("txtR"))->setText(QStringLiteral("2"));
    EXPECT_TRUE(dialogos.mensajes.empty());
    auto* texto = Control<QPlainTextEdit>(QStringLiteral("txtTextoOriginal"));
    auto* rejilla = Control<Rejilla>(QStringLiteral("FlexTextoCodificado"));
    texto->setPlainText(QStringLiteral("Hola"));
    Control<QPushButton>(QStringLiteral("cmdCodificar"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    // "Hola" in packets of two is "Ho" and "la": two rows plus the header make 3.
    EXPECT_EQ(rejilla->Rows(), 3);
    EXPECT_EQ(rejilla->TextMatrix(1, 0), ventana->Clave->Codifica(QStringLiteral("Ho")).value(0));
    // The text is emptied so that the "Hola" expected below can only come from the grid.
    texto->clear();
    Control<QPushButton>(QStringLiteral("cmdDescodificar"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_EQ(texto->toPlainText(), QStringLiteral("Hola"));

    // Row 2 still holds the packet of "la", but with the first cell empty nothing is deciphered,
    // not even that rest.
    rejilla->setTextMatrix(1, 0, QString());
    Control<QPushButton>(QStringLiteral("cmdDescodificar"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_TRUE(texto->toPlainText().isEmpty());

    // α and ω have no place in Latin-1, whose codes end at 255. One such character is enough to
    // refuse the whole text, even if the others could be enciphered.
    texto->setPlainText(QStringLiteral("α y ω"));
    Control<QPushButton>(QStringLiteral("cmdCodificar"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("El texto contiene caracteres que no se pueden codificar."));
    EXPECT_EQ(dialogos.mensajes[0].icono, Icono::Informacion);
}

TEST_F(VentanaRSA, DosUsuariosIntercambianMensajesPorLaVentana) {
    GuardaMiClave();
    ClsRSA luis;
    FijaClave(luis, QStringLiteral("luis"));
    // luis gets primes of his own, so his modulus, 1000003 × 1000033 = 1000036000099, differs from
    // the user's and the user's exponent cannot serve for his mail. Valida() runs before the key
    // is published.
    luis.setQ(1, QStringLiteral("1000003"));
    luis.setQ(2, QStringLiteral("1000033"));
    luis.Valida();
    ASSERT_TRUE(luis.PublicaClave());
    Abre();
    // Publishing has to precede the message to the user, since EnviaComo reads the recipient's key
    // from the mailbox.
    Control<QPushButton>(QStringLiteral("cmdPublicarClave"))->click();
    EnviaComo(QStringLiteral("luis"), Yo(), QStringLiteral("Cita"),
              QStringLiteral("Mañana, a las 10."));
    // ana needs no key at all to write: enciphering uses the recipient's.
    EnviaComo(QStringLiteral("ana"), QStringLiteral("luis"), QStringLiteral("Apuntes"),
              QStringLiteral("Tema 4"));
    // Both messages were written after the window read the mailbox, so they are listed only after
    // another reading.
    Pulsa("revisar");

    // This local is a row number and hides the fixture's key of the same name, hence this->mia
    // below.
    const int mia = FilaDe(Yo(), QStringLiteral("luis"));
    ASSERT_GE(mia, 1);
    Lista()->setRow(mia);
    FormClaveRSA* clave = ventana->VentanaClave();
    EXPECT_EQ(clave->windowTitle(), QStringLiteral("Clave de ") + Yo());
    // The user is the recipient of this message, so the window can fill in the private exponent as
    // well as the modulus, and receiving is enabled at once.
    EXPECT_EQ(clave->TxtDestT->text(), this->mia.t());
    EXPECT_EQ(clave->txtDestQ->text(), this->mia.q(0));
    EXPECT_TRUE(Boton("recibir")->isEnabled());
    Pulsa("recibir");
    EXPECT_EQ(Control<QLineEdit>(QStringLiteral("txtAsunto"))->text(), QStringLiteral("Cita"));
    EXPECT_EQ(Control<QPlainTextEdit>(QStringLiteral("txtDestTextoOriginal"))->toPlainText(),
              QStringLiteral("Mañana, a las 10."));

    // luis's mail needs luis's private exponent.
    const int suya = FilaDe(QStringLiteral("luis"), QStringLiteral("ana"));
    ASSERT_GE(suya, 1);
    Lista()->setRow(suya);
    // The exponent of the former row must not stay: it belongs to another key. Without one,
    // receiving is off until luis's exponent is typed.
    EXPECT_TRUE(clave->TxtDestT->text().isEmpty());
    EXPECT_FALSE(Boton("recibir")->isEnabled());
    QTest::keyClicks(clave->TxtDestT, luis.t());
    EXPECT_TRUE(Boton("recibir")->isEnabled());
    Pulsa("recibir");
    EXPECT_EQ(Control<QPlainTextEdit>(QStringLiteral("txtDestTextoOriginal"))->toPlainText(),
              QStringLiteral("Tema 4"));
    EXPECT_TRUE(dialogos.mensajes.empty());
}

TEST_F(VentanaRSA, UnMensajeRepetidoSeRechazaTrasRevisar) {
    GuardaMiClave();
    ClsRSA luis;
    FijaClave(luis, QStringLiteral("luis"));
    ASSERT_TRUE(luis.PublicaClave());
    Abre();
    // luis has a published key and no messages, so his row has an empty sender.
    const int fila = FilaDe(QStringLiteral("luis"), QString());
    ASSERT_GE(fila, 1);
    Lista()->setRow(fila);
    EXPECT_FALSE(Boton("enviar")->isEnabled());
    Control<QLineEdit>(QStringLiteral("txtAsunto"))->setText(QStringLiteral("Hola"));
    Control<QPlainTextEdit>(QStringLiteral("txtDestTextoOriginal"))
        ->setPlainText(QStringLiteral("¿Qué tal?"));
    // With luis selected, the subject and the text together were what was missing to allow
    // sending.
    ASSERT_TRUE(Boton("enviar")->isEnabled());
    Boton("enviar")->trigger();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    Boton("enviar")->trigger();  // not listed yet: a second file
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_TRUE(QFile::exists(EnBuzon(QStringLiteral("luis/RSA2.msg"))));
    // A repeated message is recognised from the window's list, not from the folder. That is why
    // the second send went through, and why the third is refused after this reading.
    Pulsa("revisar");
    // The list keeps the user selected, and now knows the message.
    EXPECT_EQ(Lista()->TextMatrix(Lista()->Row(), 0), QStringLiteral("luis"));
    Boton("enviar")->trigger();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    EXPECT_EQ(dialogos.mensajes[0].texto,
              QStringLiteral("Ya hay un mensaje de %1 para luis con asunto 'Hola'").arg(Yo()));
    EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Mensaje repetido"));
    EXPECT_FALSE(QFile::exists(EnBuzon(QStringLiteral("luis/RSA3.msg"))));

    // A text that cannot be enciphered is not sent as an empty message.
    Control<QLineEdit>(QStringLiteral("txtAsunto"))->setText(QStringLiteral("Otro"));
    Control<QPlainTextEdit>(QStringLiteral("txtDestTextoOriginal"))
        ->setPlainText(QStringLiteral("π"));
    Boton("enviar")->trigger();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    EXPECT_FALSE(QFile::exists(EnBuzon(QStringLiteral("luis/RSA3.msg"))));
}

TEST_F(VentanaRSA, NoSeEnviaANadieSinUnaClavePublicadaValida) {
    GuardaMiClave();
    // Each case breaks the key in one way: no file, a modulus that is not a number, a modulus of
    // 1, and a missing exponent beside a plausible modulus (3233 = 53 × 61).
    const struct {
        const char* usuario;
        QByteArray clave;  // empty: no key file at all
    } casos[] = {
        {"sinclave", {}},
        {"texto", "[RSA]\r\nq=hola\r\ns=3\r\n"},
        {"uno", "[RSA]\r\nq=1\r\ns=3\r\n"},
        {"sins", "[RSA]\r\nq=3233\r\n"},
    };
    // Folders and key files are made before the window opens, so that its first reading lists the
    // four users.
    for (const auto& caso : casos) {
        QDir().mkpath(EnBuzon(QString::fromLatin1(caso.usuario)));
        if (!caso.clave.isEmpty())
            Escribe(EnBuzon(QString::fromLatin1(caso.usuario) + QStringLiteral("/Clave.RSA")),
                    caso.clave);
    }
    Abre();
    for (const auto& caso : casos) {
        const QString usuario = QString::fromLatin1(caso.usuario);
        SCOPED_TRACE(caso.usuario);
        // The count below is per case, so the message of the previous user is dropped first.
        dialogos.mensajes.clear();
        Lista()->setRow(FilaDe(usuario, QString()));
        Control<QLineEdit>(QStringLiteral("txtAsunto"))->setText(QStringLiteral("Hola"));
        Control<QPlainTextEdit>(QStringLiteral("txtDestTextoOriginal"))
            ->setPlainText(QStringLiteral("¿Me lees?"));
        Boton("enviar")->trigger();
        // There is no wait after the trigger: the refusal is expected at once, before any job.
        ASSERT_EQ(dialogos.mensajes.size(), 1u);
        EXPECT_EQ(dialogos.mensajes[0].texto,
                  usuario + QStringLiteral(" no ha publicado una clave válida (q y s enteros "
                                           "mayores que 1): no se le puede enviar el mensaje."));
        EXPECT_EQ(dialogos.mensajes[0].titulo, QStringLiteral("Mensaje no enviado"));
        // The refusal must leave no message file behind, not even an empty one.
        EXPECT_TRUE(QDir(EnBuzon(usuario)).entryList({QStringLiteral("RSA*")}).isEmpty());
    }
}

TEST_F(VentanaRSA, LosNumerosYNombresLargosNoSeSalenDeLaPantalla) {
    GuardaMiClave();
    // A sender as long as the lesson writes one, with a long subject; a longer sender line is
    // no message.
    const QString largo(clsMensaje::kLargoRemitente, u'a');
    const QString asunto = QStringLiteral("Asunto ") + QString(200, u'x');
    Escribe(EnBuzon(QStringLiteral("luis/RSA1.msg")),
            (largo + "\r\n" + asunto + "\r\n").toLatin1());
    Escribe(EnBuzon(QStringLiteral("luis/RSA2.msg")),
            QByteArray(clsMensaje::kLargoRemitente + 1, 'b') + "\r\nDemasiado\r\n");
    Abre();
    // One header and one message: the second file, whose sender is a single character over the
    // limit, is left out.
    ASSERT_EQ(Lista()->Rows(), 2);
    EXPECT_EQ(Lista()->TextMatrix(1, 1), largo);  // the cell keeps the whole name
    EXPECT_EQ(Lista()->TextMatrix(1, 2), asunto);
    ventana->MuestraFicha(4);
    // The window shrinks and then grows, so the columns have to be fitted again in both directions
    // and not just once.
    for (const int ancho : {1280, 640, 1600}) {
        SCOPED_TRACE(ancho);
        ventana->resize(ancho, 860);
        // The new size reaches the list through events; measured before them, the columns would
        // still have the old widths.
        QApplication::processEvents();
        // The names take at most a third of the list each, and end in "…" when they do not
        // fit; the subject fills the rest.
        const int vista = Lista()->viewport()->width();
        // The extra pixel absorbs rounding. In a view of 1000, a third is 333, so two names of up
        // to 334 leave at least 332 for the subject, which is the 333 - 1 asked for below.
        EXPECT_LE(Lista()->anchoPixeles(0), vista / 3 + 1);
        EXPECT_LE(Lista()->anchoPixeles(1), vista / 3 + 1);
        EXPECT_GE(Lista()->horizontalHeader()->sectionSize(2), vista / 3 - 1);
        // A maximum of 0 means there is nothing to scroll sideways: the three columns fit in the
        // view.
        EXPECT_EQ(Lista()->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(Lista()->aspectoCelda(1, 1).recorte, Qt::ElideRight);
    }

    // The bound of a packet of 32767 characters has 98,301 digits.
    Control<QLineEdit>(QStringLiteral("txtR"))->setText(QStringLiteral("32767"));
    ASSERT_EQ(dialogos.mensajes.size(), 1u);
    const QString texto = dialogos.mensajes[0].texto;
    EXPECT_LT(texto.size(), 200) << texto.toStdString();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("q(1) debe ser mayor que 255255255")));
    EXPECT_TRUE(texto.endsWith(QStringLiteral("255255 (98.301 cifras)."))) << texto.toStdString();
}

TEST_F(VentanaRSA, LaVentanaDeClaveAcompanaALaCuartaPagina) {
    GuardaMiClave();
    Abre();
    ventana->MuestraFicha(4);
    // The key window is loaded with page 4 and unloaded on leaving it. This is asserted before
    // VentanaClave() is used.
    ASSERT_TRUE(ventana->VentanaClaveCargada());
    EXPECT_TRUE(ventana->VentanaClave()->isVisible());
    EXPECT_TRUE(ventana->VentanaClave()->txtDestQ->isReadOnly());
    ventana->MuestraFicha(2);
    EXPECT_FALSE(ventana->VentanaClaveCargada());
    ventana->MuestraFicha(4);
    // With no user selected in the list, the title names nobody.
    EXPECT_EQ(ventana->VentanaClave()->windowTitle(), QStringLiteral("Clave"));
    ventana->close();
    // close() hides the main window without destroying the object, so it can still be asked; the
    // key window must not be left on its own.
    EXPECT_FALSE(ventana->VentanaClaveCargada());
}

// Pictures of every page with worked examples, for looking at: QUELDA_CAPTURAS=/tmp/carpeta.
TEST_F(VentanaRSA, Capturas) {
    const QString destino = qEnvironmentVariable("QUELDA_CAPTURAS");
    // A normal run has nothing to check here, so it is skipped unless a destination folder is
    // given.
    if (destino.isEmpty()) GTEST_SKIP() << "QUELDA_CAPTURAS no está puesta";
    QDir().mkpath(destino);
    // The built help pages, so that the introduction shows the real one.
    const QDir doc(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/Doc"));
    QDir(trabajo.path()).mkpath(QStringLiteral("Doc"));
    for (const QString& f : {QStringLiteral("RSA.html"), QStringLiteral("quelda.css")})
        QFile::copy(doc.filePath(f), QDir(trabajo.path()).filePath(QStringLiteral("Doc/") + f));
    // The key is checked for packets of two because the examples below set r to 2.
    GuardaMiClave(2);
    ClsRSA luis;
    FijaClave(luis, QStringLiteral("luis"));
    ASSERT_TRUE(luis.PublicaClave());
    // marta has a folder without key or messages, so the list also shows a user of that kind.
    QDir().mkpath(EnBuzon(QStringLiteral("marta")));
    Abre();
    Control<QPushButton>(QStringLiteral("cmdPublicarClave"))->click();
    EnviaComo(QStringLiteral("luis"), Yo(), QStringLiteral("Cita"),
              QStringLiteral("Mañana, a las 10, en la biblioteca."));
    EnviaComo(QStringLiteral("luis"), Yo(), QStringLiteral("Apuntes"),
              QStringLiteral("Te paso el tema 4."));
    EnviaComo(Yo(), QStringLiteral("luis"), QStringLiteral("Respuesta"),
              QStringLiteral("De acuerdo."));
    // A sender as long as a sender line may be, and a long subject: both end in "…".
    EnviaComo(
        QStringLiteral("estudiante.de.matematica.discreta.con.un.nombre.de.usuario.larguisimo.") +
            QString(clsMensaje::kLargoRemitente - 70, u'x'),
        Yo(), QStringLiteral("Un asunto muy largo que no cabe entero en su columna de la lista"),
        QStringLiteral("Hola."));
    Control<QLineEdit>(QStringLiteral("txtR"))->setText(QStringLiteral("2"));
    // Events are processed before the grab so that the picture shows the page already laid out and
    // not the previous state.
    const auto guarda = [&](const QString& nombre) {
        QApplication::processEvents();
        ventana->grab().save(QDir(destino).filePath(nombre));
    };
    ventana->MuestraFicha(1);
    guarda(QStringLiteral("rsa_1_introduccion.png"));
    ventana->MuestraFicha(2);
    guarda(QStringLiteral("rsa_2_clave.png"));
    ventana->MuestraFicha(3);
    Control<QPlainTextEdit>(QStringLiteral("txtTextoOriginal"))
        ->setPlainText(QStringLiteral("Hola, mundo"));
    Control<QPushButton>(QStringLiteral("cmdCodificar"))->click();
    EXPECT_TRUE(EsperaFin(ventana.get()));
    guarda(QStringLiteral("rsa_3_codificacion.png"));
    ventana->MuestraFicha(4);
    Pulsa("revisar");
    // luis has sent two messages; FilaDe gives the first of them in the list.
    Lista()->setRow(FilaDe(Yo(), QStringLiteral("luis")));
    Pulsa("recibir");
    guarda(QStringLiteral("rsa_4_enviar.png"));
    // The key window is a separate one and does not appear in a grab of the main window, so it
    // gets its own picture.
    ventana->VentanaClave()->grab().save(
        QDir(destino).filePath(QStringLiteral("rsa_5_ventana_clave.png")));
}

}  // namespace
