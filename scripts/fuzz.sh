#!/usr/bin/env bash
# Runs the fuzz targets (libFuzzer, ASan, UBSan) for a given time each.
#   scripts/fuzz.sh SECONDS [TARGET...]     targets: expresion ini buzon avi (default: all)
# The build lives in build-fuzz/; each target runs on a writable copy of its corpus in
# build-fuzz/corpus/<target>/, and whatever it finds (crashes, leaks, timeouts, slow units)
# lands in build-fuzz/hallazgos/<target>/. Targets run one after another; set FUZZ_PARALLEL=1
# to run them all at once (one job each). Exits 1 when a target found a fault (a crash, a leak,
# a timeout, running out of memory) or did not run to its end; slow units are only listed.
# .ci/run runs it for 30 s with FUZZ_SEED=1: the same mutations on every run, so that the
# check does not pass or fail by chance (unset, each run draws its own seed).
set -euo pipefail

if [[ $# -lt 1 || ! $1 =~ ^[0-9]+$ ]]; then
  echo "uso: $0 SEGUNDOS [expresion|ini|buzon|avi ...]" >&2
  exit 2
fi
segundos=$1
shift
objetivos=("$@")
[[ ${#objetivos[@]} -gt 0 ]] || objetivos=(expresion ini buzon avi)

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$raiz/build-fuzz

# The compiler and its runtime libraries (libFuzzer comes with libclang-rt) are among the
# project's packages.
"$raiz/scripts/bootstrap.sh" --paquetes

banderas="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g"
CC=clang-14 CXX=clang++-14 cmake -S "$raiz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUELDA_FUZZ=ON -DQUELDA_TESTS=OFF -DQUELDA_BENCH=OFF \
  "-DCMAKE_C_FLAGS=$banderas" "-DCMAKE_CXX_FLAGS=$banderas" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --target "${objetivos[@]/#/fuzz_}" -j "${FUZZ_JOBS:-$(nproc)}"

# The longest input that still makes sense for each target.
declare -A largo=([expresion]=4096 [ini]=8192 [buzon]=16384 [avi]=65536)

ejecuta() {
  local objetivo=$1
  local corpus=$build/corpus/$objetivo hallazgos=$build/hallazgos/$objetivo
  mkdir -p "$corpus" "$hallazgos"
  rm -f "$hallazgos/registro.txt" "$hallazgos/fuzz-0.log"
  touch "$hallazgos/.inicio"
  cp -n "$raiz/fuzz/corpus/$objetivo"/* "$corpus"/ 2>/dev/null || true
  # Kept regression cases seed the run too: a fix must hold under mutation.
  cp -n "$raiz/tests/fuzz/casos/$objetivo"/* "$corpus"/ 2>/dev/null || true
  # Sanitizers make the arithmetic about five times slower: 3 s here is about 0.6 s in a
  # release build, which only inputs at the evaluator's size limits take.
  local diccionario=() semilla=()
  [[ -f $raiz/fuzz/$objetivo.dict ]] && diccionario=(-dict="$raiz/fuzz/$objetivo.dict")
  [[ -n ${FUZZ_SEED:-} ]] && semilla=(-seed="$FUZZ_SEED")
  (cd "$hallazgos" && UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    "$build/fuzz/fuzz_$objetivo" "$corpus" -max_total_time="$segundos" -timeout=10 \
    -rss_limit_mb=2048 -max_len="${largo[$objetivo]}" -report_slow_units=3 -jobs=1 \
    -workers=1 -artifact_prefix="$hallazgos/" -print_final_stats=1 "${diccionario[@]}" "${semilla[@]}" \
    >"$hallazgos/registro.txt" 2>&1) || true
}

# One line per target; the numbers come from libFuzzer's log (a missing one shows as "?").
# Fails for a target whose run found a fault or ended otherwise than by its time running out.
resumen() {
  local objetivo=$1 hallazgos=$build/hallazgos/$1
  local registro=$hallazgos/registro.txt
  [[ -f $hallazgos/fuzz-0.log ]] && registro=$hallazgos/fuzz-0.log
  # What this run found: the findings of earlier runs stay where they were.
  nuevos() { find "$hallazgos" -maxdepth 1 -type f -newer "$hallazgos/.inicio" "$@" 2>/dev/null; }
  local faltas=(-name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*')
  local ejecuciones cobertura inicial encontrados graves final
  ejecuciones=$(sed -n 's/^stat::number_of_executed_units: *//p' "$registro" 2>/dev/null | tail -1)
  inicial=$(sed -n 's/.*INITED cov: \([0-9]*\).*/\1/p' "$registro" 2>/dev/null | head -1)
  cobertura=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$registro" 2>/dev/null | tail -1)
  encontrados=$(nuevos \( "${faltas[@]}" -o -name 'slow-unit-*' \) | wc -l)
  graves=$(nuevos \( "${faltas[@]}" \) | wc -l)
  final=$(sed -n 's/.*Job 0 exited with exit code \([0-9-]*\).*/\1/p' "$hallazgos/registro.txt" \
    2>/dev/null | tail -1)
  printf '%-10s ejecuciones=%s cobertura=%s (inicial %s, nueva %s) hallazgos=%s\n' "$objetivo" \
    "${ejecuciones:-?}" "${cobertura:-?}" "${inicial:-?}" \
    "$((${cobertura:-0} - ${inicial:-0}))" "$encontrados"
  nuevos ! -name '*.txt' ! -name '*.log' ! -name '.*' -printf '    %f\n'
  if [[ ${final:-?} != 0 || $graves -gt 0 ]]; then
    echo "    falla: el fuzzer acabó con el código ${final:-?}; su registro: $registro"
    return 1
  fi
}

if [[ ${FUZZ_PARALLEL:-0} == 1 ]]; then
  for o in "${objetivos[@]}"; do ejecuta "$o" & done
  wait
else
  for o in "${objetivos[@]}"; do ejecuta "$o"; done
fi
fallan=0
for o in "${objetivos[@]}"; do resumen "$o" || fallan=1; done
exit "$fallan"
