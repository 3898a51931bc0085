#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QDir kAyuda(
    QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("../../resources/Doc")));

// The page's tags in order, opening and closing, without their attributes.
QStringList Etiquetas(const QString& fichero) {
    QFile f(fichero);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("(no se lee)")};
    const QString texto = QString::fromUtf8(f.readAll());
    static const QRegularExpression etiqueta(QStringLiteral("<\\s*(/?)\\s*([A-Za-z][A-Za-z0-9]*)"));
    QStringList r;
    for (auto m = etiqueta.globalMatch(texto); m.hasNext();) {
        const auto e = m.next();
        r << e.captured(1) + e.captured(2).toLower();
    }
    return r;
}

// Every help page has its English twin, built the same way, so both look the same and the
// program finds in both what it fills in (the π(x) table of the primes page).
TEST(PaginasTraducidas, CadaPaginaTieneSuVersionInglesaConLaMismaEstructura) {
    const QStringList paginas = kAyuda.entryList({QStringLiteral("*.html")}, QDir::Files);
    ASSERT_FALSE(paginas.isEmpty());
    for (const QString& pagina : paginas) {
        const QString inglesa = kAyuda.filePath(QStringLiteral("English/") + pagina);
        ASSERT_TRUE(QFile::exists(inglesa)) << pagina.toStdString();
        EXPECT_EQ(Etiquetas(inglesa), Etiquetas(kAyuda.filePath(pagina))) << pagina.toStdString();
        QFile f(inglesa);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(
            QString::fromUtf8(f.readAll()).contains(QStringLiteral("href=\"../quelda.css\"")))
            << pagina.toStdString();
    }
}

}  // namespace
