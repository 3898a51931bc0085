// Every input the fuzzers ever crashed or stalled on, kept in tests/fuzz/casos/<target>/, runs
// again through the same entry function as the fuzzer; so do the fuzzers' seed inputs. An input
// that breaks a target aborts or fails here just as it did under libFuzzer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfoList>

#include "fuzz/objetivos/Objetivos.h"

namespace {

struct Objetivo {
    const char* nombre;
    int (*cuerpo)(const uint8_t*, size_t);
};

class ReplayFuzz : public testing::TestWithParam<Objetivo> {};

QFileInfoList Entradas(const char* raiz, const char* objetivo) {
    return QDir(QString::fromUtf8(raiz) + u'/' + QString::fromLatin1(objetivo))
        .entryInfoList(QDir::Files, QDir::Name);
}

void Reproduce(const QFileInfoList& entradas, int (*cuerpo)(const uint8_t*, size_t)) {
    for (const QFileInfo& entrada : entradas) {
        SCOPED_TRACE(entrada.filePath().toStdString());
        QFile f(entrada.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_EQ(cuerpo(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())),
                  0);
    }
}

TEST_P(ReplayFuzz, CasosGuardados) {
    Reproduce(Entradas(QUELDA_CASOS_FUZZ, GetParam().nombre), GetParam().cuerpo);
}

TEST_P(ReplayFuzz, SemillasDelCorpus) {
    const QFileInfoList semillas = Entradas(QUELDA_CORPUS_FUZZ, GetParam().nombre);
    ASSERT_FALSE(semillas.isEmpty());
    Reproduce(semillas, GetParam().cuerpo);
}

// Empty and one-byte inputs reach every early exit of the readers.
TEST_P(ReplayFuzz, EntradasMinimas) {
    const uint8_t bytes[] = {0x80};
    EXPECT_EQ(GetParam().cuerpo(bytes, 0), 0);
    EXPECT_EQ(GetParam().cuerpo(bytes, 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Objetivos, ReplayFuzz,
                         testing::Values(Objetivo{"expresion", FuzzExpresion},
                                         Objetivo{"ini", FuzzIni}, Objetivo{"buzon", FuzzBuzon},
                                         Objetivo{"avi", FuzzAvi}),
                         [](const testing::TestParamInfo<Objetivo>& info) {
                             return std::string(info.param.nombre);
                         });

}  // namespace
