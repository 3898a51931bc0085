#!/usr/bin/env bash
# Times quelda-num against its peers, PARI/GP (gp) and the primesieve command, on the same
# inputs in one run, and prints for each case the median wall time of each side, the ratio
# quelda/peer, the target and whether it is met. Whole processes are timed on both sides,
# start-up included, and runs of the two sides alternate so that both see the same machine.
#
#   bench/compare.sh [BUILD_DIR]        (default: the repository's build/)
#
# Run counts may be changed from the environment: FACTOR_RUNS (per semiprime, 3: 9 runs per
# size), FACTOR80_RUNS (the one 80-digit semiprime, 1; 0 leaves it out: PARI needs minutes),
# RANDPRIME_RUNS (21: single random primes spread widely) and RUNS (the quick cases, 7).
# Every answer is checked, so a fast wrong result never shows as a PASS.
set -euo pipefail
export LC_NUMERIC=C

raiz=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$raiz/build}")
num=$build/bin/quelda-num
bench=$build/bench/bench_bignum

factor_runs=${FACTOR_RUNS:-3}
factor80_runs=${FACTOR80_RUNS:-1}
randprime_runs=${RANDPRIME_RUNS:-21}
runs=${RUNS:-7}

falla() {
    echo "compare.sh: $*" >&2
    exit 1
}

[[ -x $num ]] || falla "$num not found: cmake --build $build --target quelda-num"
[[ -x $bench ]] || falla "$bench not found: cmake --build $build --target bench_bignum"
command -v gp >/dev/null || falla "PARI/GP is missing (gp): apt-get install pari-gp"
command -v primesieve >/dev/null || falla "the primesieve command is missing: apt-get install primesieve"

tipo=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[[ $tipo == Release ]] || echo "compare.sh: warning: $build is not a Release build (${tipo:-unknown})" >&2

# The library's factorization engine starts quelda-num itself for the quadratic sieve (by an
# absolute path: the child runs in a folder of its own).
export QUELDA_NUM=$num

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
salida=$tmp/salida
errores=$tmp/errores

# PARI's default 8 MB stack overflows on factorint of 60 digits: let it grow as it needs.
pari() { gp -q -f -D parisizemax=4G <<<"$1"; }

# The CPU time (user + sys) of every child this shell has waited for, in microseconds, from
# a file where bash's own `times` wrote (its second line: "XmY.YYYs XmY.YYYs"). `times` must
# run in this shell itself, not in a command substitution's.
cpu_de() {
    awk 'NR == 2 {
        s = 0
        for (i = 1; i <= NF; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
        printf "%.0f\n", s * 1e6 }' "$1"
}

# Runs "$@" once with its output in $salida (or $destino) and leaves its wall time in
# microseconds in $us and its CPU time (user + sys, all its threads and children) in $cpu.
# EPOCHREALTIME and `times` are read by bash itself, so no process is timed but the one
# measured.
cronometra() {
    local t0 t1 c0 c1 destino=${destino:-$salida}
    times >"$tmp/cpu0"
    t0=${EPOCHREALTIME/[.,]/}
    "$@" >"$destino" 2>"$errores" || falla "failed: $* ($(head -c 300 "$errores"))"
    t1=${EPOCHREALTIME/[.,]/}
    times >"$tmp/cpu1"
    c0=$(cpu_de "$tmp/cpu0")
    c1=$(cpu_de "$tmp/cpu1")
    us=$((t1 - t0))
    cpu=$((c1 - c0))
    # gp reports errors on standard error and still exits 0; its stack warnings are harmless.
    if grep -v 'Warning' "$errores" | grep -q '\*\*\*'; then
        falla "gp reported an error: $(head -c 300 "$errores")"
    fi
}

# Compares $salida with the expected text.
exige() {
    [[ $(<"$salida") == "$1" ]] || falla "wrong answer from $2: got '$(head -c 200 "$salida")'"
}
contiene() {
    local texto
    for texto in "${@:2}"; do
        grep -q -- "$texto" "$salida" || falla "wrong answer from $1: '$texto' missing"
    done
}

mediana() {
    printf '%s\n' "$@" | sort -n |
        awk '{ v[NR] = $1 }
             END { printf "%.0f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
segundos() { awk -v us="$1" 'BEGIN { printf "%.3f s", us / 1e6 }'; }
cociente() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
como_maximo() { awk -v x="$1" -v lim="$2" 'BEGIN { exit !(x <= lim) }'; }

cumplidos=0
casos=0
fallidos=()
fila() { printf '%-36s %11s %11s %7s  %-22s %s\n' "$@"; }

# One result line: label, quelda's value, the peer's value (or "-"), the target text, and
# the verdict (0 = met).
veredicto() {
    local etiqueta=$1 nuestro=$2 suyo=$3 razon=$4 objetivo=$5 cumple=$6
    casos=$((casos + 1))
    if [[ $cumple == 0 ]]; then
        cumplidos=$((cumplidos + 1))
        fila "$etiqueta" "$nuestro" "$suyo" "$razon" "$objetivo" PASS
    else
        fila "$etiqueta" "$nuestro" "$suyo" "$razon" "$objetivo" FAIL
        fallidos+=("$etiqueta ($objetivo)")
    fi
}

# A case against a peer whose target is a ratio: quelda's median ≤ limit × the peer's.
contra_par() {
    local etiqueta=$1 limite=$2 par=$3 nuestra=$4 suya=$5 r cumple
    r=$(cociente "$nuestra" "$suya")
    como_maximo "$r" "$limite" && cumple=0 || cumple=1
    veredicto "$etiqueta" "$(segundos "$nuestra")" "$(segundos "$suya")" "$r" \
        "<= $limite x $par" "$cumple"
}

# A case with an absolute target in seconds; the peer is shown for reference.
bajo_segundos() {
    local etiqueta=$1 limite=$2 nuestra=$3 suya=$4 cumple
    awk -v us="$nuestra" -v lim="$limite" 'BEGIN { exit !(us / 1e6 < lim) }' && cumple=0 || cumple=1
    veredicto "$etiqueta" "$(segundos "$nuestra")" "$(segundos "$suya")" \
        "$(cociente "$nuestra" "$suya")" "< $limite s" "$cumple"
}

# Semiprimes "N p q", p < q, two primes of the same number of digits, from gp:
#   semi(d, s) = my(a = sqrtint(10^(d-1)) + 1, b = sqrtint(10^d - 1));
#                setrand(s); p = randomprime([a, b]); q = randomprime([a, b]); p*q
# with s = 1, 2, 3 for each size d (80 digits: s = 1; 90 digits: s = 90). Read through a name
# reference in factoriza_tamano.
# shellcheck disable=SC2034
{
    semiprimos_30=(
        "576406117025780281266459986347 700854710705819 822433106635313"
        "218443500516667970148612744829 413241217594207 528610146365347"
        "230075028085842976868122984027 386290229823541 595601468333647"
    )
    semiprimos_40=(
        "4535863838851272053676544939675666283389 55087947042109917071 82338589154248222259"
        "2002017794978523635332793965818347286887 40275458169399518899 49708132097665778813"
        "3458518595967295204097703190194889384991 57822931666546083937 59812231865238486143"
    )
    semiprimos_50=(
        "33427424290108111364148796199072793979845638751691 4411950648603916928814769 7576563509540983514305339"
        "44016414170155439213245319131820716322002629816953 5690787018491276991627461 7734679584235244893134373"
        "37755444213121634496248265216737755066098494856773 5953986687111276607956977 6341204002832532168953749"
    )
    semiprimos_60=(
        "525316605096327779490267055344187748623252470910951262838557 558483769362482236284256105709 940612125032719783361010220273"
        "327028313615332616601889230411671094978793907244291199193167 554248912126311816756965760983 590038710875816306652897535049"
        "249675986401296521235522928891468256977048098547819041797639 386774496012542308456997353367 645533738587561983318463251217"
    )
    semiprimos_70=(
        "5408240162167453623678423081142720548457870470194649792419114103902129 70508947320792196346547159898545937 76702891869336305288778675303507617"
        "7912433263322678299066754700900846302539495251514053411683682748724131 83907371138902009273079501577178357 94299620592620778513757326514806583"
        "2364832233576319953423281834250926157476757923469410836491719850270031 40168336215150403961775120617487743 58873044203517932895625931929888817"
    )
    semiprimos_80=(
        "80173080100597171440822270490667155981433344128898103445358867036101021004801529 8782676462582583763742495695671122054411 9128547595048483960127508707114942534539"
    )
    semiprimos_90=(
        "154474608561008809128250846488413094002833444363260147247358686862197714065436248507295919 354197704731698426780161583877182123141323447 436125379971115099956960012303664587952261577"
    )
}

# Factors every semiprime of a size factor_runs times on each side; leaves all quelda times
# in $todas_q and all PARI times in $todas_p (wall), their CPU times in $cpus_q and $cpus_p,
# and the slowest per-semiprime medians in $peor_q and $peor_p.
factoriza_tamano() {
    local digitos=$1 veces=${2:-$factor_runs} entrada n p q i tq tp mq mp
    local -n lista=semiprimos_$digitos
    todas_q=()
    todas_p=()
    cpus_q=()
    cpus_p=()
    peor_q=0
    peor_p=0
    for entrada in "${lista[@]}"; do
        read -r n p q <<<"$entrada"
        tq=()
        tp=()
        for ((i = 0; i < veces; i++)); do
            cronometra "$num" factor "$n" --budget 3600
            exige "$p^1"$'\n'"$q^1" "quelda-num factor"
            tq+=("$us")
            cpus_q+=("$cpu")
            cronometra pari "factorint($n)"
            contiene "gp factorint" "$p" "$q"
            tp+=("$us")
            cpus_p+=("$cpu")
        done
        mq=$(mediana "${tq[@]}")
        mp=$(mediana "${tp[@]}")
        if ((mq > peor_q)); then peor_q=$mq; fi
        if ((mp > peor_p)); then peor_p=$mp; fi
        fila "  ${digitos} digits ${n:0:12}..." "$(segundos "$mq")" "$(segundos "$mp")" \
            "$(cociente "$mq" "$mp")" "" ""
        todas_q+=("${tq[@]}")
        todas_p+=("${tp[@]}")
    done
}

# The CPU time of a size (user + sys, whole processes) against PARI's: the median ratio, and
# a target where one is given.
cpu_contra_pari() {
    local digitos=$1 limite=${2:-} mq mp r cumple
    mq=$(mediana "${cpus_q[@]}")
    mp=$(mediana "${cpus_p[@]}")
    ((mp > 0)) || return 0
    r=$(cociente "$mq" "$mp")
    if [[ -z $limite ]]; then
        fila "  CPU ${digitos} digits (median)" "$(segundos "$mq")" "$(segundos "$mp")" "$r" \
            "(reported)" ""
        return
    fi
    como_maximo "$r" "$limite" && cumple=0 || cumple=1
    veredicto "  CPU ${digitos} digits (median)" "$(segundos "$mq")" "$(segundos "$mp")" "$r" \
        "cpu <= $limite x PARI" "$cumple"
}

# The whole-run median of each size against PARI's, with the target ratio of that size.
caso_factor_semiprimos() {
    local digitos limite
    for digitos in 30 40 50 60 70; do
        # On two cores (taskset -c 0,1) the targets at 60 and 70 digits are tighter: our
        # sieve's two threads against PARI's one must still be that far ahead.
        case $digitos in
            30 | 40) limite=1.0 ;;
            50) limite=0.8 ;;
            *) if (($(nproc) <= 2)); then limite=0.35; else limite=0.5; fi ;;
        esac
        factoriza_tamano "$digitos"
        contra_par "factor ${digitos} digits (median)" "$limite" PARI \
            "$(mediana "${todas_q[@]}")" "$(mediana "${todas_p[@]}")"
        case $digitos in
            60 | 70) cpu_contra_pari "$digitos" 0.5 ;;
            *) cpu_contra_pari "$digitos" ;;
        esac
    done
}

# 80 digits: the ratio is shown, with no target (PARI takes minutes).
caso_factor_80() {
    ((factor80_runs > 0)) || return 0
    factoriza_tamano 80 "$factor80_runs"
    local t cumple
    t=$(mediana "${todas_q[@]}")
    if (($(nproc) >= 15)); then
        awk -v us="$t" 'BEGIN { exit !(us <= 10e6) }' && cumple=0 || cumple=1
        veredicto "factor 80 digits (median)" "$(segundos "$t")" \
            "$(segundos "$(mediana "${todas_p[@]}")")" \
            "$(cociente "$t" "$(mediana "${todas_p[@]}")")" "<= 10 s (15 cores)" "$cumple"
    else
        fila "factor 80 digits (median)" "$(segundos "$t")" \
            "$(segundos "$(mediana "${todas_p[@]}")")" \
            "$(cociente "$t" "$(mediana "${todas_p[@]}")")" "(reported)" ""
    fi
    cpu_contra_pari 80 0.5
    memoria_80
}

# Peak resident memory of one quelda-num factor of the 80-digit semiprime (GNU time).
memoria_80() {
    [[ -x /usr/bin/time ]] || return 0
    local n
    read -r n _ <<<"${semiprimos_80[0]}"
    /usr/bin/time -f '%M' -o "$tmp/memoria" "$num" factor "$n" --budget 3600 >/dev/null
    fila "  peak memory, 80 digits" "$(awk '{ printf "%.0f MB", $1 / 1024 }' "$tmp/memoria")" - - \
        "(reported)" ""
}

# 90 digits within the default budget of 60 s (quelda alone: PARI needs far longer); only on
# a machine with 15 cores or more, as the target is set for one (FACTOR90_RUNS, 1; 0: left out).
caso_factor_90() {
    ((${FACTOR90_RUNS:-1} > 0 && $(nproc) >= 15)) || return 0
    local n p q i cumple=0 tq=()
    read -r n p q <<<"${semiprimos_90[0]}"
    for ((i = 0; i < ${FACTOR90_RUNS:-1}; i++)); do
        cronometra "$num" factor "$n"
        tq+=("$us")
        # An incomplete answer is a missed target, not a failure of the script; a wrong one is.
        if grep -q incompleto "$salida"; then
            cumple=1
        else
            exige "$p^1"$'\n'"$q^1" "quelda-num factor"
        fi
    done
    veredicto "factor 90 digits (default budget)" "$(segundos "$(mediana "${tq[@]}")")" - - \
        "complete in 60 s" "$cumple"
}

# 2^2 · 145487 · p^3 · q^2 with p and q of 21 digits (gp: setrand(7), randomprime in
# [10^20, 3·10^20] twice): complete within the default budget of 60 s, PARI for reference.
caso_factor_potencias() {
    local n=411810985987318342040181645124870435182763067935300706492542903961376449097458004274989752708893002807089708
    local esperado=$'2^2\n145487^1\n186239715463131920833^2\n273247616980169374429^3'
    local tq=() tp=() i
    for ((i = 0; i < 3; i++)); do
        cronometra "$num" factor "$n"
        exige "$esperado" "quelda-num factor"
        tq+=("$us")
    done
    cronometra pari "factorint($n)"
    contiene "gp factorint" 145487 186239715463131920833 273247616980169374429
    tp+=("$us")
    bajo_segundos "factor 108 digits 2^2*145487*p^3*q^2" 60 "$(mediana "${tq[@]}")" \
        "$(mediana "${tp[@]}")"
}

# Two 64-bit primes whose product has 128 bits (gp: setrand(1), randomprime in
# [sqrtint(2^127) + 1, 2^64 - 1] twice).
caso_phi() {
    local n=265443368349724926117162678715838249221
    local fi=265443368349724926084348582054308904844 tq=() tp=() i
    for ((i = 0; i < runs; i++)); do
        cronometra "$num" phi "$n"
        exige "$fi" "quelda-num phi"
        tq+=("$us")
        cronometra pari "eulerphi($n)"
        exige "$fi" "gp eulerphi"
        tp+=("$us")
    done
    contra_par "phi 128-bit semiprime" 1.5 "gp eulerphi" "$(mediana "${tq[@]}")" "$(mediana "${tp[@]}")"
}

caso_primo_aleatorio() {
    local tq=() tp=() i
    for ((i = 0; i < randprime_runs; i++)); do
        cronometra "$num" randprime 2000
        tq+=("$us")
        cronometra pari "randomprime(2^2000)"
        [[ $(<"$salida") =~ ^[0-9]+$ ]] || falla "gp randomprime printed '$(head -c 100 "$salida")'"
        tp+=("$us")
    done
    # The last prime of each side is checked by the other program: quelda's by gp.
    cronometra "$num" randprime 2000
    local x veredicto
    x=$(<"$salida")
    # gp proves it (APR-CL, on several threads); its own failures are told apart from a wrong
    # prime by what it printed.
    veredicto=$(pari "print(ispseudoprime($x), \" \", #binary($x), \" \", isprime($x))" 2>"$errores")
    [[ $veredicto == "1 2000 1" ]] ||
        falla "quelda-num randprime 2000 gave ${x:0:20}... (${#x} digits): gp says '$veredicto' (BPSW, bits, proof) $(grep -v Warning "$errores" | head -c 300)"
    contra_par "randprime 2000 (${randprime_runs} runs)" 0.5 PARI \
        "$(mediana "${tq[@]}")" "$(mediana "${tp[@]}")"
}

caso_cuenta_primos() {
    local tq=() tp=() i
    for ((i = 0; i < runs; i++)); do
        cronometra "$num" primes 2147483647 --count
        exige 105097565 "quelda-num primes --count"
        tq+=("$us")
        cronometra primesieve 2147483647 --count --quiet
        exige 105097565 "primesieve --count"
        tp+=("$us")
    done
    contra_par "primes 2^31-1 --count" 1.0 primesieve "$(mediana "${tq[@]}")" "$(mediana "${tp[@]}")"
    # Beyond the sieve's range: primesieve would need minutes, so there is no peer.
    local t cumple
    tq=()
    for ((i = 0; i < runs; i++)); do
        cronometra "$num" primes 1000000000000000 --count
        exige 29844570422669 "quelda-num primes 10^15 --count"
        tq+=("$us")
    done
    t=$(mediana "${tq[@]}")
    awk -v us="$t" 'BEGIN { exit !(us < 1e6) }' && cumple=0 || cumple=1
    veredicto "primes 10^15 --count" "$(segundos "$t")" - - "< 1 s" "$cumple"
}

# ListPrimes(2^31 - 1) into a vector, in the benchmark program: its own wall time (ms) and
# the process's peak resident memory (MB), both reported by the benchmark as counters.
caso_lista_primos() {
    local tl=() memoria=0 i json ms mb cumple
    for ((i = 0; i < 3; i++)); do
        json=$("$bench" --benchmark_filter='^BM_ListPrimes/2147483647' --benchmark_format=json \
            2>"$errores") || falla "bench_bignum failed: $(head -c 300 "$errores")"
        ! grep -q '"error_occurred": true' <<<"$json" || falla "bench_bignum: wrong prime count"
        ms=$(sed -n 's/^ *"real_time": \([0-9.eE+-]*\),*$/\1/p' <<<"$json" | head -1)
        mb=$(sed -n 's/^ *"pico_MB": \([0-9.eE+-]*\),*$/\1/p' <<<"$json" | head -1)
        [[ -n $ms && -n $mb ]] || falla "bench_bignum printed no time or memory"
        tl+=("$(awk -v ms="$ms" 'BEGIN { printf "%d", ms * 1000 }')")
        memoria=$(awk -v a="$memoria" -v b="$mb" 'BEGIN { print (b > a) ? b : a }')
    done
    local t
    t=$(mediana "${tl[@]}")
    awk -v us="$t" 'BEGIN { exit !(us < 2e6) }' && cumple=0 || cumple=1
    veredicto "ListPrimes(2^31-1) into memory" "$(segundos "$t")" - - "< 2 s" "$cumple"
    como_maximo "$memoria" 600 && cumple=0 || cumple=1
    veredicto "ListPrimes(2^31-1) peak memory" "$(printf '%.0f MB' "$memoria")" - - \
        "< 600 MB" "$cumple"
}

caso_potencia() {
    local tq=() tp=() i nuestra
    cronometra "$num" eval "3^1000000"
    nuestra=$(<"$salida")
    ((${#nuestra} == 477122)) || falla "quelda-num eval 3^1000000 printed ${#nuestra} characters"
    cronometra pari "print(3^1000000)"
    [[ $(<"$salida") == "$nuestra" ]] || falla "quelda-num and gp disagree on 3^1000000"
    for ((i = 0; i < runs; i++)); do
        destino=/dev/null cronometra "$num" eval "3^1000000"
        tq+=("$us")
        destino=/dev/null cronometra pari "print(3^1000000)"
        tp+=("$us")
    done
    contra_par "eval 3^1000000 (printed)" 1.2 gp "$(mediana "${tq[@]}")" "$(mediana "${tp[@]}")"
}

echo "quelda-num: $num"
echo "peers: $(gp --version-short 2>/dev/null || echo gp), $(primesieve --version | head -1)"
echo "cores: $(nproc); runs: factor ${factor_runs} per semiprime (80 digits: ${factor80_runs}), randprime ${randprime_runs}, others ${runs}"
echo
# Both sides start once before any timing, so that neither pays for a cold page cache.
"$num" bits 1 >/dev/null
pari "1" >/dev/null
primesieve 100 --quiet >/dev/null

fila case quelda peer ratio target result
caso_factor_semiprimos
caso_factor_80
caso_factor_90
caso_factor_potencias
caso_phi
caso_primo_aleatorio
caso_cuenta_primos
caso_lista_primos
caso_potencia
echo
echo "${cumplidos} of ${casos} targets met"
if ((${#fallidos[@]} > 0)); then
    echo "missed:"
    printf '  %s\n' "${fallidos[@]}"
fi
