// Benchmark of the sheet's name replacement: many references to one huge value, the case a
// student builds by filling a column with A1*1, A1*2, … after a 2^… cell.
//
//   build/bench/bench_hoja [--benchmark_filter=REGEX]
#include <string>

#include <benchmark/benchmark.h>

#include <QString>

#include "spreadsheet/HojaCalculo.h"

namespace {

// `referencias` mentions of A1, whose value has `cifras` digits, in one expression.
void BM_SustituyeVariables(benchmark::State& estado) {
    const int cifras = int(estado.range(0)), referencias = int(estado.range(1));
    HojaCalculo hoja;
    hoja.Variables().Add(QStringLiteral("A1"), u'(' + QString(cifras, u'7') + u')');
    hoja.Variables().Add(QStringLiteral("A2"), QStringLiteral("(2)"));
    QString expresion = QStringLiteral("A1");
    for (int i = 1; i < referencias; ++i) expresion += QStringLiteral("+A1");
    for (auto _ : estado) benchmark::DoNotOptimize(hoja.SustituyeVariables(expresion));
    estado.SetBytesProcessed(int64_t(estado.iterations()) * cifras * referencias * 2);
}
BENCHMARK(BM_SustituyeVariables)
    ->Args({100000, 300})
    ->Args({100000, 30})
    ->Args({100000, 100})
    ->Args({100000, 200})
    ->Args({1000, 2000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
