#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bignum/BigNum.h"
#include "bignum/CribaCuadratica.h"
#include "bignum/Factorizacion.h"

namespace {

namespace fs = std::filesystem;
using Factores = std::vector<std::pair<std::string, std::string>>;

// Semiprimes with two factors of equal size.
const std::string kSemiprimo40 = "5543563072566173297489373268281216378203";
const std::string kSemiprimo60 = "100982101414737967142537991816992333981020323241963121886653";
const std::string kSemiprimo65 =
    "77657965268915137115258401044696428715764731414616052136174259497";
const std::string kSemiprimo70 =
    "2851166583732249081148710018583828680417647491263679044767255401229803";
const std::string kSemiprimo128Bits = "172804567678211888781022577404809772501";

struct Resultado {
    int16_t completa;
    Factores factores;
};

Resultado Factoriza(const std::string& n, const std::atomic<bool>* parar = nullptr) {
    std::vector<std::string> primos{"basura"}, exponentes;
    const int16_t completa = Factors(n, primos, exponentes, parar);
    EXPECT_EQ(primos.size(), exponentes.size()) << n;
    Factores f;
    for (size_t i = 0; i < primos.size() && i < exponentes.size(); ++i)
        f.emplace_back(primos[i], exponentes[i]);
    return {completa, f};
}

// The value of an integer expression, through the library's own evaluator.
std::string Valor(const std::string& expresion) {
    std::string r;
    EXPECT_TRUE(ZEval(expresion, r)) << expresion;
    return r;
}

std::optional<std::string> Fi(const std::string& n) {
    std::string r = "sin tocar";
    if (!EulerFi(n, r)) {
        EXPECT_EQ(r, "") << n;
        return std::nullopt;
    }
    return r;
}

extern "C" char** environ;

struct Proceso {
    pid_t pid;
    char estado;
    pid_t padre, grupo;
};

std::vector<Proceso> Procesos() {
    std::vector<Proceso> procesos;
    for (const auto& entrada : fs::directory_iterator("/proc")) {
        std::ifstream stat(entrada.path() / "stat");
        std::string linea;
        if (!std::getline(stat, linea)) continue;
        const size_t parentesis = linea.rfind(')');
        if (parentesis == std::string::npos) continue;
        Proceso p{std::atoi(entrada.path().filename().c_str()), 0, 0, 0};
        if (std::sscanf(linea.c_str() + parentesis + 1, " %c %d %d", &p.estado, &p.padre,
                        &p.grupo) == 3)
            procesos.push_back(p);
    }
    return procesos;
}

// Child processes of that process (by default this test program), running or not yet reaped.
std::vector<pid_t> HijosDe(pid_t padre) {
    std::vector<pid_t> hijos;
    for (const Proceso& p : Procesos())
        if (p.padre == padre) hijos.push_back(p.pid);
    return hijos;
}

int Hijos() {
    return int(HijosDe(getpid()).size());
}

// Whether some process of that group still runs (a zombie that nobody reaps is dead enough).
bool GrupoVivo(pid_t grupo) {
    for (const Proceso& p : Procesos())
        if (p.grupo == grupo && p.estado != 'Z') return true;
    return false;
}

// Polls for a few seconds: the ends asked for here take a moment, never longer.
template <typename Condicion>
bool Llega(Condicion condicion, std::chrono::seconds plazo = std::chrono::seconds(5)) {
    const auto fin = std::chrono::steady_clock::now() + plazo;
    while (!condicion()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class FactoresDeEnteros : public testing::Test {
protected:
    void SetUp() override {
        InitBigNum(100);
        FijaProgramaCriba(QUELDA_NUM_PATH);
    }
    void TearDown() override {
        FijaPresupuestoFactorizacion(60);
        FijaProgramaCriba(QUELDA_NUM_PATH);
        FijaCifrasCribaHija(0);
        FijaTiempoCribaEsperado(0);
        EndBigNum();
    }
};

TEST_F(FactoresDeEnteros, FactorsDaLosPrimosAscendentesConSusExponentes) {
    struct Caso {
        std::string n;
        Factores esperado;
    };
    const std::string p20 = "100000000000000000039";
    const Caso casos[] = {
        {"1", {}},
        {"0", {}},
        {"-1", {}},
        {"-12", {{"2", "2"}, {"3", "1"}}},
        {"360", {{"2", "3"}, {"3", "2"}, {"5", "1"}}},
        {"65536", {{"2", "16"}}},
        {"18446744073709551617", {{"274177", "1"}, {"67280421310721", "1"}}},
        {p20, {{p20, "1"}}},
        {"1000000000000000002730000000000000003194100000000000002076165000000000000809704350"
         "00000000018947081790000000002463120632700000000137231006679",
         {{p20, "7"}}},
        {"2882435704925726722248299849842066842038418470719203034112",
         {{"2", "10"}, {"65537", "3"}, {p20, "2"}}},
        {kSemiprimo40, {{"60382353493547784107", "1"}, {"91807668165145901329", "1"}}},
        // p²·q with neither factor within reach of rho: the sieve meets a square.
        {"78280447535052856775131308685832279496960362816466356309",
         {{"926049517794388541", "2"}, {"91281943893576647789", "1"}}},
        {"340282366920938463463374607431768211457",  // 2^128 + 1
         {{"59649589127497217", "1"}, {"5704689200685129054721", "1"}}},
        // Pieces once set aside (a cube of a prime) and large powers of 21-digit primes.
        {"91724849575444852131129977960355932222714804535492311233670826400973586413313127302"
         "177720752468180863080162939787",
         {{"313267", "1"}, {"1403945606176842264631", "2"}, {"5296113275029690093801", "3"}}},
        {"41181098598731834204018164512487043518276306793530070649254290396137644909745800427"
         "4989752708893002807089708",
         {{"2", "2"},
          {"145487", "1"},
          {"186239715463131920833", "2"},
          {"273247616980169374429", "3"}}},
    };
    for (const Caso& c : casos) {
        const Resultado r = Factoriza(c.n);
        EXPECT_EQ(r.completa, 1) << c.n;
        EXPECT_EQ(r.factores, c.esperado) << c.n;
    }
}

// s·p^a·q^b·r with p and q of 10 to 20 digits and r just above trial division: every one ends
// complete, in ascending proven primes whose product is n.
TEST_F(FactoresDeEnteros, ProductosDePotenciasAlAzarSeFactorizanDelTodo) {
    std::mt19937_64 azar(18);
    auto primoDe = [&](size_t cifras) {
        std::string n(1, char('1' + azar() % 9)), p;
        while (n.size() < cifras) n += char('0' + azar() % 10);
        EXPECT_TRUE(NextPrime(n, p));
        return p;
    };
    auto exponente = [&] { return std::to_string(1 + azar() % 4); };
    for (int caso = 0; caso < 30; ++caso) {
        std::string r;
        ASSERT_TRUE(NextPrime(std::to_string(65536 + azar() % 2000), r));
        const std::string n =
            Valor(std::to_string(1 + azar() % 500) + "*" + primoDe(10 + azar() % 11) + "^" +
                  exponente() + "*" + primoDe(10 + azar() % 11) + "^" + exponente() + "*" + r);
        const Resultado f = Factoriza(n);
        EXPECT_EQ(f.completa, 1) << n;
        std::string producto = "1", anterior;
        for (const auto& [p, e] : f.factores) {
            EXPECT_TRUE(IsPrime(p)) << p << " en " << n;
            EXPECT_TRUE(anterior.empty() || BMax(anterior, p) == 2) << anterior << " " << p;
            anterior = p;
            producto += "*" + p + "^" + e;
        }
        EXPECT_EQ(Valor(producto), n);
    }
}

TEST_F(FactoresDeEnteros, FactorsPruebaPrimosDe300CifrasYAceptaMayores) {
    const std::string p300 = "1" + std::string(296, '0') + "669";
    const std::string p401 = "1" + std::string(398, '0') + "69";
    for (const std::string& p : {p300, p401}) {
        const Resultado r = Factoriza(p);
        EXPECT_EQ(r.completa, 1) << p.size();
        EXPECT_EQ(r.factores, (Factores{{p, "1"}})) << p.size();
    }
}

TEST_F(FactoresDeEnteros, FactorsRechazaLoQueNoEsEntero) {
    for (const std::string n : {"abc", "", "12.5", "1/2", "--3"}) {
        const Resultado r = Factoriza(n);
        EXPECT_EQ(r.completa, 0) << n;
        EXPECT_TRUE(r.factores.empty()) << n;
    }
}

TEST_F(FactoresDeEnteros, PresupuestoAgotadoDejaElCofactorAlFinal) {
    FijaPresupuestoFactorizacion(0.01);
    EXPECT_EQ(PresupuestoFactorizacion(), 0.01);
    const Resultado r = Factoriza(kSemiprimo60);
    EXPECT_EQ(r.completa, 0);
    EXPECT_EQ(r.factores, (Factores{{kSemiprimo60, "1"}}));
    // What trial division found stays, ascending, before the cofactor.
    const Resultado conPequenos = Factoriza(  // −800 · kSemiprimo60
        "-80785681131790373714030393453593867184816258593570497509322400");
    EXPECT_EQ(conPequenos.completa, 0);
    EXPECT_EQ(conPequenos.factores, (Factores{{"2", "5"}, {"5", "2"}, {kSemiprimo60, "1"}}));
    EXPECT_EQ(Factoriza("360").completa, 1);
}

TEST_F(FactoresDeEnteros, ElPresupuestoAgotadoConservaLosPrimosHallados) {
    // Rho finds 65537 at once; the 90-digit semiprime behind it takes far longer than a second.
    const std::string d = Valor("(10^44+31)*(10^45+9)");
    FijaPresupuestoFactorizacion(1);
    const Resultado r = Factoriza(Valor("2^3*65537*" + d));
    EXPECT_EQ(r.completa, 0);
    EXPECT_EQ(r.factores, (Factores{{"2", "3"}, {"65537", "1"}, {d, "1"}}));
}

// With T the sieve's expected time: the sieve is started while T/4 fits in what is left, and
// ECM first takes 5 % of T, or less, so that T/4 still fits after it.
TEST(PlanDelPresupuesto, ElEcmNuncaQuitaALaCribaElTiempoConElQueContaba) {
    struct Fila {
        double restante, tiempoCriba, ecmHecho;
        PlanEcmCriba plan;
    };
    const double sinFin = std::numeric_limits<double>::infinity();
    const Fila filas[] = {
        {60, 100, 0, {5, true}},         // T well inside: the whole share
        {60, 220, 0, {5, true}},         // T = 3.67 budgets: 60 - 55 leaves exactly 5
        {60, 236, 0, {1, true}},         // T = 3.93 budgets: only what keeps T/4
        {60, 240, 0, {0, true}},         // T/4 is all that is left: the sieve at once
        {55, 220, 5, {0, true}},         // after its share, ECM is done
        {60, 250, 0, {60, false}},       // the sieve cannot finish: all of it to ECM
        {30, 220, 5, {30, false}},       // ECM overran: the rest to ECM
        {sinFin, 1000, 20, {30, true}},  // no deadline
        {0, 100, 0, {0, false}},
    };
    for (const Fila& f : filas) {
        const PlanEcmCriba plan = PlanEcmCriba::Para(f.restante, f.tiempoCriba, f.ecmHecho);
        EXPECT_NEAR(plan.segundosEcm, f.plan.segundosEcm, 1e-9)
            << f.restante << " " << f.tiempoCriba << " " << f.ecmHecho;
        EXPECT_EQ(plan.criba, f.plan.criba) << f.restante << " " << f.tiempoCriba;
    }
}

// A run ends incomplete only once its budget is spent: with the sieve expected at 3.6 budgets
// it still runs after ECM (and splits the number), and with a sieve that cannot fit, ECM takes
// the whole budget.
TEST_F(FactoresDeEnteros, UnaFactorizacionIncompletaGastaSuPresupuesto) {
    FijaPresupuestoFactorizacion(10);
    FijaTiempoCribaEsperado(36);
    const Resultado r = Factoriza(kSemiprimo60);
    EXPECT_EQ(r.completa, 1);
    EXPECT_EQ(r.factores.size(), 2u);

    FijaPresupuestoFactorizacion(1.5);
    FijaTiempoCribaEsperado(1000);
    const auto inicio = std::chrono::steady_clock::now();
    // Factors of 35 digits: far beyond what ECM finds in that time.
    EXPECT_EQ(Factoriza(kSemiprimo70).completa, 0);
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(),
              1.5);
}

// Without FLINT's sieve, ours takes the piece, and the run tells what failed.
TEST_F(FactoresDeEnteros, SinProgramaDeCribaLaNuestraTomaLaPiezaYDiceQueFallo) {
    FijaProgramaCriba("/no/existe/quelda-num");
    FijaCifrasCribaHija(55);
    const Resultado r = Factoriza(kSemiprimo60);
    EXPECT_EQ(r.completa, 1);
    EXPECT_EQ(r.factores.size(), 2u);
    const FinFactorizacion fin = UltimaFactorizacion();
    EXPECT_EQ(fin.causa, FinFactorizacion::Causa::Completa);
    EXPECT_NE(fin.motivo.find("no se pudo iniciar «/no/existe/quelda-num»"), std::string::npos)
        << fin.motivo;
    // Below the child's range nothing fails.
    EXPECT_EQ(Factoriza(kSemiprimo40).completa, 1);
    EXPECT_EQ(UltimaFactorizacion().motivo, "");
}

TEST_F(FactoresDeEnteros, LocalizaLaCribaPorLaVariableDeEntornoYPorRutaRelativa) {
    // The test program may have set the variable already; it is put back as it was.
    const char* antes = std::getenv("QUELDA_NUM");
    const std::optional<std::string> anterior =
        antes ? std::optional<std::string>(antes) : std::nullopt;
    FijaProgramaCriba("");
    FijaCifrasCribaHija(55);
    setenv("QUELDA_NUM", QUELDA_NUM_PATH, 1);
    const Resultado porEntorno = Factoriza(kSemiprimo60);
    if (anterior)
        setenv("QUELDA_NUM", anterior->c_str(), 1);
    else
        unsetenv("QUELDA_NUM");
    EXPECT_EQ(porEntorno.completa, 1);
    EXPECT_EQ(porEntorno.factores.size(), 2u);
    // Relative to the caller's folder, not to the child's.
    const fs::path relativa = fs::relative(QUELDA_NUM_PATH);
    ASSERT_TRUE(relativa.is_relative());
    FijaProgramaCriba(relativa.string());
    EXPECT_EQ(Factoriza(kSemiprimo60).completa, 1) << relativa;
}

// Each test runs with a private current folder and temporary folder, which must end empty:
// the sieve's relation file lives in the child's folder and the engine removes that folder.
class CribaLimpia : public FactoresDeEnteros {
protected:
    void SetUp() override {
        FactoresDeEnteros::SetUp();
        char plantilla[] = "/tmp/quelda-prueba-criba-XXXXXX";
        ASSERT_NE(mkdtemp(plantilla), nullptr);
        raiz_ = plantilla;
        fs::create_directory(raiz_ / "actual");
        fs::create_directory(raiz_ / "tmp");
        anterior_ = fs::current_path();
        fs::current_path(raiz_ / "actual");
        if (const char* t = std::getenv("TMPDIR")) tmpAnterior_ = t;
        setenv("TMPDIR", (raiz_ / "tmp").c_str(), 1);
        // The child's sieve is the one under test: from 55 digits on, in this process and
        // in the quelda-num that a test starts.
        FijaCifrasCribaHija(55);
        setenv("QUELDA_CRIBA_HIJA_DESDE", "55", 1);
    }
    void TearDown() override {
        unsetenv("QUELDA_CRIBA_HIJA_DESDE");
        fs::current_path(anterior_);
        if (tmpAnterior_)
            setenv("TMPDIR", tmpAnterior_->c_str(), 1);
        else
            unsetenv("TMPDIR");
        fs::remove_all(raiz_);
        FactoresDeEnteros::TearDown();
    }
    void EsperaLimpio() {
        EXPECT_TRUE(fs::is_empty(raiz_ / "actual"));
        EXPECT_TRUE(fs::is_empty(raiz_ / "tmp"));
        EXPECT_EQ(Hijos(), 0);
    }

    fs::path raiz_, anterior_;
    std::optional<std::string> tmpAnterior_;
};

TEST_F(CribaLimpia, TrasUnaCribaCompletaNoQuedaNada) {
    EXPECT_EQ(Factoriza(kSemiprimo60).completa, 1);
    EsperaLimpio();
}

TEST_F(CribaLimpia, ElPresupuestoMataALaHijaYBorraSuCarpeta) {
    // Long enough for the sieve to start, far too short for it to finish.
    FijaPresupuestoFactorizacion(3);
    const Resultado r = Factoriza(kSemiprimo70);
    EXPECT_EQ(r.completa, 0);
    EXPECT_EQ(r.factores, (Factores{{kSemiprimo70, "1"}}));
    EsperaLimpio();
}

TEST_F(CribaLimpia, LaParadaDesdeOtroHiloInterrumpeLaCribaYConservaLosPrimosHallados) {
    std::atomic<bool> parar{false};
    auto resultado = std::async(std::launch::async, [&] {
        // 65537 is beyond trial division: rho finds it before the sieve starts on the rest.
        const Resultado r = Factoriza(Valor("65537*" + kSemiprimo65), &parar);
        FinHiloBigNum();  // as every thread of the program does: FLINT's caches are per thread
        return r;
    });
    // Stop only once the sieve's child has been at work for a while, so that it is the one
    // interrupted and has files of its own to leave behind.
    while (Hijos() == 0 &&
           resultado.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) {
    }
    resultado.wait_for(std::chrono::milliseconds(300));
    parar = true;
    const Resultado r = resultado.get();
    EXPECT_EQ(r.completa, 0);
    EXPECT_EQ(r.factores, (Factores{{"65537", "1"}, {kSemiprimo65, "1"}}));
    EsperaLimpio();
}

// Without a temporary folder the child cannot start: a piece beyond our sieve's range stays
// open, and the run says why; within it, ours takes the piece.
TEST_F(CribaLimpia, SinCarpetaTemporalLaFactorizacionDicePorQue) {
    setenv("TMPDIR", "/no/existe", 1);
    FijaTiempoCribaEsperado(1);  // so that the sieve's turn comes at once
    FijaPresupuestoFactorizacion(20);
    const std::string n = Valor("(10^55+21)*(10^56+3)");  // two primes, 112 digits
    const Resultado r = Factoriza(n);
    EXPECT_EQ(r.completa, 0);
    EXPECT_EQ(r.factores, (Factores{{n, "1"}}));
    const FinFactorizacion fin = UltimaFactorizacion();
    EXPECT_EQ(fin.causa, FinFactorizacion::Causa::Fallo);
    EXPECT_EQ(fin.motivo,
              "la criba de FLINT no pudo hacerse: la carpeta temporal «/no/existe» no existe "
              "(TMPDIR)");

    EXPECT_EQ(Factoriza(kSemiprimo60).completa, 1);
    EXPECT_EQ(UltimaFactorizacion().causa, FinFactorizacion::Causa::Completa);
    EXPECT_NE(UltimaFactorizacion().motivo.find("«/no/existe» no existe"), std::string::npos);
    EsperaLimpio();
}

// How a run ended: a budget that ran out and a stop are no failures, and say nothing.
TEST_F(FactoresDeEnteros, ElFinDeUnaFactorizacionDiceSuCausa) {
    EXPECT_EQ(Factoriza("360").completa, 1);
    EXPECT_EQ(UltimaFactorizacion().causa, FinFactorizacion::Causa::Completa);
    FijaPresupuestoFactorizacion(0.01);
    EXPECT_EQ(Factoriza(kSemiprimo60).completa, 0);
    EXPECT_EQ(UltimaFactorizacion().causa, FinFactorizacion::Causa::Presupuesto);
    EXPECT_EQ(UltimaFactorizacion().motivo, "");
    const std::atomic<bool> parar{true};
    EXPECT_EQ(Factoriza(kSemiprimo60, &parar).completa, 0);
    EXPECT_EQ(UltimaFactorizacion().causa, FinFactorizacion::Causa::Parada);
}

// The notices of a run: trial division first, then for the piece rho, ECM with its curves
// counting up, the sieve with its relations counting up to those needed, the linear algebra,
// and last the result; all of them on the calling thread.
TEST_F(FactoresDeEnteros, LosAvisosCuentanLasEtapasEnOrdenYAcabanEnElResultado) {
    using Fase = EtapaFactorizacion::Fase;
    std::vector<EtapaFactorizacion> etapas;
    const std::thread::id hilo = std::this_thread::get_id();
    bool otroHilo = false;
    const AvisoFactorizacion aviso = [&](const EtapaFactorizacion& e) {
        otroHilo = otroHilo || std::this_thread::get_id() != hilo;
        etapas.push_back(e);
    };
    FijaAvisoDelHilo(&aviso);
    const Resultado r = Factoriza(kSemiprimo60);
    FijaAvisoDelHilo(nullptr);
    ASSERT_EQ(r.completa, 1);
    EXPECT_FALSE(otroHilo);
    ASSERT_GE(etapas.size(), 5u);
    EXPECT_EQ(etapas.front().fase, Fase::Division);
    EXPECT_EQ(etapas.front().cifras, 60);
    EXPECT_EQ(etapas.back().fase, Fase::Resultado);
    EXPECT_TRUE(etapas.back().completa);
    std::vector<Fase> orden;
    for (const EtapaFactorizacion& e : etapas)
        if (orden.empty() || orden.back() != e.fase) orden.push_back(e.fase);
    // The sieve may ask for more relations after a first try of the algebra.
    EXPECT_EQ(std::vector<Fase>(orden.begin(), orden.begin() + 5),
              (std::vector<Fase>{Fase::Division, Fase::Rho, Fase::Ecm, Fase::Criba, Fase::Algebra}))
        << orden.size();
    for (size_t i = 1; i < etapas.size(); ++i) {
        const EtapaFactorizacion &a = etapas[i - 1], &b = etapas[i];
        if (a.fase == Fase::Ecm && b.fase == Fase::Ecm) {
            EXPECT_GT(b.curva + (b.b1 > a.b1 ? 1000000 : 0), a.curva);
            EXPECT_LE(b.curva, b.curvas);
            EXPECT_GT(b.b1, 0);
        }
        if (a.fase == Fase::Criba && b.fase == Fase::Criba) {
            EXPECT_GT(b.relaciones, a.relaciones);
        }
        if (b.fase == Fase::Criba) {
            EXPECT_LE(b.relaciones, b.necesarias);
        }
        if (b.fase == Fase::Algebra) {
            EXPECT_GE(b.relaciones, b.necesarias);
        }
    }
    // Without a notice nothing is told, and a small number needs only trial division.
    etapas.clear();
    FijaAvisoDelHilo(&aviso);
    EXPECT_EQ(Factoriza("360").completa, 1);
    FijaAvisoDelHilo(nullptr);
    ASSERT_EQ(etapas.size(), 2u);
    EXPECT_EQ(etapas[0].fase, Fase::Division);
    EXPECT_EQ(etapas[1].fase, Fase::Resultado);
}

// quelda-num ended by a signal while its sieve child runs: no process of the child's group
// survives, and its folder is gone at once (SIGTERM) or at the next sieve (SIGKILL).
TEST_F(CribaLimpia, UnPadreMatadoNoDejaCribaNiCarpeta) {
    for (const int senal : {SIGTERM, SIGKILL}) {
        std::string programa = QUELDA_NUM_PATH, orden = "factor", n = kSemiprimo70;
        char* argv[] = {programa.data(), orden.data(), n.data(), nullptr};
        pid_t padre = 0;
        ASSERT_EQ(posix_spawn(&padre, programa.c_str(), nullptr, nullptr, argv, environ), 0);
        std::vector<pid_t> hijas;
        // ECM runs first for a while; then the sieve's child appears.
        ASSERT_TRUE(
            Llega([&] { return !(hijas = HijosDe(padre)).empty(); }, std::chrono::seconds(60)));
        const pid_t grupo = hijas.front();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ASSERT_EQ(kill(padre, senal), 0);
        int estado = 0;
        ASSERT_EQ(waitpid(padre, &estado, 0), padre);
        EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == senal) << senal;
        EXPECT_TRUE(Llega([&] { return !GrupoVivo(grupo); })) << senal;
        if (senal == SIGKILL) {
            // Nobody could remove that folder: the next sieve does.
            EXPECT_FALSE(fs::is_empty(raiz_ / "tmp"));
            EXPECT_EQ(Factoriza(kSemiprimo60).completa, 1);
        }
        EXPECT_TRUE(Llega([&] { return fs::is_empty(raiz_ / "tmp"); })) << senal;
    }
    EsperaLimpio();
}

// Semiprimes of two primes of the same size (PARI/GP: randomprime in [sqrtint(10^(d-1)) + 1,
// sqrtint(10^d - 1)] twice after setrand(d)), from just above a word to 58 digits; a product of
// three primes; p^2·q; and a prime of the factor base times a large prime, which the sieve
// finds while it builds its base.
struct CasoCriba {
    const char* n;
    Factores factores;
};
const CasoCriba kCasosCriba[] = {
    {"37398171189808704281", {{"4563282601", "1"}, {"8195453681", "1"}}},
    {"838399572131034091571", {{"27344472931", "1"}, {"30660659441", "1"}}},
    {"74318167247700626335683187", {{"8228006142329", "1"}, {"9032342217803", "1"}}},
    {"442054642776058151935315822245451", {{"14292071526888227", "1"}, {"30930060904355513", "1"}}},
    {"359769035476530937408006023510703995587",
     {{"15768765653430006311", "1"}, {"22815294702428045317", "1"}}},
    {"627416055576940320650435373412486507919046233",
     {{"21716022752449930310137", "1"}, {"28891849245560276615009", "1"}}},
    {"4247209397771911864543404047008710610326562225044359",
     {{"62204601426117837501064687", "1"}, {"68278058220764302414535657", "1"}}},
    {"3915076501414531568207608738922550589493783068561566190609",
     {{"42388435440449159431214752331", "1"}, {"92361901559560046574750478739", "1"}}},
    {"238823379571726238235107794466564511362594671",
     {{"403257272531623", "1"}, {"763931362602307", "1"}, {"775247351649811", "1"}}},
    {"651782205885386716681841589653518925753488981",
     {{"740833007198269", "1"}, {"937974621594443", "2"}}},
    {"6544125023561337422639066686227243467490935402108342605835071150429349",
     {{"100003", "1"}, {"65439287057001664176465372901085402112845968642024165333390709783", "1"}}},
};

// The sieve itself on these numbers, thread by thread, is in test_criba.cpp.
TEST_F(FactoresDeEnteros, ElMotorFactorizaLosNumerosDeLaCriba) {
    for (const CasoCriba& caso : kCasosCriba) {
        const Resultado r = Factoriza(caso.n);
        EXPECT_EQ(r.completa, 1) << caso.n;
        EXPECT_EQ(r.factores, caso.factores) << caso.n;
    }
}

TEST_F(FactoresDeEnteros, LaCribaCuadraticaSeDetieneYRechazaLoQueNoEsDeSuRango) {
    Z n, factor;
    ASSERT_TRUE(LeeEntero(kSemiprimo70, n));
    // Asked to stop after a few looks: it gives up between polynomials, on the calling thread
    // alone or with threads of its own.
    for (const int hilos : {1, 4}) {
        int vistas = 0;
        EXPECT_FALSE(CribaCuadratica(
            n, hilos, [&] { return ++vistas < 5; }, factor))
            << hilos;
        EXPECT_EQ(vistas, 5) << hilos;
    }
    for (const char* fuera : {"1000000016000000063",            // 19 digits
                              "74318167247700626335683188"}) {  // even
        ASSERT_TRUE(LeeEntero(fuera, n));
        EXPECT_FALSE(CribaCuadratica(
            n, 1, [] { return true; }, factor))
            << fuera;
    }
}

TEST_F(FactoresDeEnteros, LaParadaPuestaDeAntemanoNoEmpiezaNada) {
    const std::atomic<bool> parar{true};
    // 8 · kSemiprimo60: trial division still runs, nothing after it does.
    const Resultado r =
        Factoriza("807856811317903737140303934535938671848162585935704975093224", &parar);
    EXPECT_EQ(r.completa, 0);
    EXPECT_EQ(r.factores, (Factores{{"2", "3"}, {kSemiprimo60, "1"}}));
}

TEST_F(FactoresDeEnteros, EulerFiNecesitaUnaFactorizacionCompleta) {
    EXPECT_EQ(Fi("1"), "1");
    EXPECT_EQ(Fi("36"), "12");
    EXPECT_EQ(Fi("65537"), "65536");
    EXPECT_EQ(Fi("2882435704925726722248299849842066842038418470719203034112"),
              "1441195861559214081109720813400594841813585226683075526656");
    EXPECT_EQ(Fi(kSemiprimo128Bits), "172804567678211888754571255874009667904");
    for (const std::string n : {"0", "-5", "abc", ""}) EXPECT_EQ(Fi(n), std::nullopt) << n;
    FijaPresupuestoFactorizacion(0.01);
    EXPECT_EQ(Fi(kSemiprimo60), std::nullopt);
}

}  // namespace
