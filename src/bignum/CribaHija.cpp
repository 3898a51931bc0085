// Both sides of the sieve's child process. The child leads a process group of its own and
// dies with the thread that started it (parent-death signal), so neither a stop, nor the
// budget, nor a killed parent leaves a sieve running; its folder is removed by the parent,
// by the parent's handler of the usual ending signals, or else by the next sieve to start.
#include "bignum/CribaHija.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/qsieve.h>

#include "bignum/BigNum.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kHilosMaximos = 256;
// The child's output is a handful of factors; anything much larger is not our child.
constexpr size_t kSalidaMaxima = 1 << 20;
// Folders are named after the parent's process id, so that a stale one can be recognised.
constexpr std::string_view kPrefijo = "quelda-criba-";

// The process groups of the children running now (0: free slot), read by the signal handler.
std::array<std::atomic<pid_t>, 16> gGrupos{};
// The ending signal received while children ran; their waiting threads finish the job.
std::atomic<int> gSenal{0};

void AnotaGrupo(pid_t grupo) {
    for (auto& g : gGrupos) {
        pid_t libre = 0;
        if (g.compare_exchange_strong(libre, grupo)) return;
    }
}

void BorraGrupo(pid_t grupo) {
    for (auto& g : gGrupos) {
        pid_t este = grupo;
        if (g.compare_exchange_strong(este, 0)) return;
    }
}

void AlTerminar(int senal) {
    bool hijas = false;
    for (auto& g : gGrupos)
        if (const pid_t grupo = g.load(); grupo > 0) {
            kill(-grupo, SIGKILL);
            hijas = true;
        }
    if (!hijas) {
        signal(senal, SIG_DFL);
        raise(senal);
        return;
    }
    gSenal.store(senal);
}

// Once its child is gone and its folder removed, the thread that waited ends the program by
// the signal that was meant for it.
void RematarSiHuboSenal() {
    if (const int senal = gSenal.load(); senal != 0) {
        signal(senal, SIG_DFL);
        sigset_t conjunto;
        sigemptyset(&conjunto);
        sigaddset(&conjunto, senal);
        pthread_sigmask(SIG_UNBLOCK, &conjunto, nullptr);
        raise(senal);
    }
}

void Recoge(pid_t pid) {
    int estado = 0;
    while (waitpid(pid, &estado, 0) < 0 && errno == EINTR) {
    }
}

void Mata(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    Recoge(pid);
}

std::string ComoTermino(int estado) {
    if (WIFSIGNALED(estado))
        return "la criba terminó por la señal " + std::to_string(WTERMSIG(estado)) + " (" +
               strsignal(WTERMSIG(estado)) + ")";
    return "la criba terminó sin resultado (código " + std::to_string(WEXITSTATUS(estado)) + ")";
}

// Reads the child's output until it exits; false when it failed (with why in `fallo`),
// flooded the pipe or had to be killed because the caller stopped (no `fallo`).
bool EsperaHija(pid_t pid, int tubo, const std::function<bool()>& seguir, std::string& salida,
                std::string& fallo) {
    bool abierto = true;
    for (;;) {
        if (salida.size() > kSalidaMaxima) {
            Mata(pid);
            fallo = "la criba escribió más de lo que cabe en una respuesta";
            return false;
        }
        if (gSenal.load() != 0 || !seguir()) {
            Mata(pid);
            return false;
        }
        if (abierto) {
            pollfd p{tubo, POLLIN, 0};
            if (poll(&p, 1, 10) <= 0) continue;
            char bloque[4096];
            const ssize_t leidos = read(tubo, bloque, sizeof bloque);
            if (leidos > 0)
                salida.append(bloque, size_t(leidos));
            else if (leidos == 0 || (errno != EINTR && errno != EAGAIN))
                abierto = false;
            continue;
        }
        int estado = 0;
        const pid_t hecho = waitpid(pid, &estado, WNOHANG);
        if (hecho == pid) {
            if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0) return true;
            fallo = ComoTermino(estado);
            return false;
        }
        // With SIGCHLD ignored the child reaps itself and its status is lost: trust the output.
        if (hecho < 0 && errno == ECHILD) {
            if (salida.empty()) fallo = "la criba terminó sin resultado";
            return !salida.empty();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The child's process id, or -1 with the spawn's error in `error`.
pid_t LanzaHija(const std::string& programa, const std::string& carpeta, int tubo,
                std::vector<std::string> argumentos, int& error) {
    posix_spawn_file_actions_t acciones;
    posix_spawn_file_actions_init(&acciones);
    posix_spawn_file_actions_addopen(&acciones, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&acciones, tubo, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&acciones, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&acciones, carpeta.c_str());
    posix_spawnattr_t atributos;
    posix_spawnattr_init(&atributos);
    sigset_t senales;
    sigemptyset(&senales);
    posix_spawnattr_setsigmask(&atributos, &senales);
    for (int s : {SIGPIPE, SIGTERM, SIGHUP, SIGINT}) sigaddset(&senales, s);
    posix_spawnattr_setsigdefault(&atributos, &senales);
    // A group of its own: killing the group reaches whatever the sieve might start.
    posix_spawnattr_setpgroup(&atributos, 0);
    posix_spawnattr_setflags(
        &atributos, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv;
    for (std::string& a : argumentos) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const bool conRuta = programa.find('/') != std::string::npos;
    error = conRuta
                ? posix_spawn(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ)
                : posix_spawnp(&pid, programa.c_str(), &acciones, &atributos, argv.data(), environ);
    posix_spawnattr_destroy(&atributos);
    posix_spawn_file_actions_destroy(&acciones);
    return error == 0 ? pid : -1;
}

std::vector<Z> LeeFactores(const std::string& salida) {
    std::vector<Z> factores;
    size_t inicio = 0;
    while (inicio < salida.size()) {
        size_t fin = salida.find('\n', inicio);
        if (fin == std::string::npos) fin = salida.size();
        if (Z f; LeeEntero(std::string_view(salida).substr(inicio, fin - inicio), f))
            factores.push_back(std::move(f));
        inicio = fin + 1;
    }
    return factores;
}

template <typename T>
bool LeeNumero(std::string_view texto, T& valor) {
    const auto [resto, error] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return error == std::errc() && resto == texto.data() + texto.size() && !texto.empty();
}

bool EscribeTodo(int fd, const std::string& texto) {
    size_t escrito = 0;
    while (escrito < texto.size()) {
        const ssize_t n = write(fd, texto.data() + escrito, texto.size() - escrito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        escrito += size_t(n);
    }
    return true;
}

// Whatever FLINT might print must not reach the parent: standard output goes to /dev/null
// while the sieve runs and the factors are written through a copy of the original.
int ApartaSalida() {
    const int salida = dup(STDOUT_FILENO);
    const int nulo = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (salida < 0 || nulo < 0 || dup2(nulo, STDOUT_FILENO) < 0) return -1;
    close(nulo);
    return salida;
}

}  // namespace

void LimpiaCarpetasHuerfanas(const std::string& carpeta) {
    std::error_code error;
    for (fs::directory_iterator it(carpeta, error), fin; !error && it != fin; it.increment(error)) {
        const std::string nombre = it->path().filename().string();
        if (!nombre.starts_with(kPrefijo)) continue;
        const std::string_view resto = std::string_view(nombre).substr(kPrefijo.size());
        pid_t pid = 0;
        if (!LeeNumero(resto.substr(0, resto.find('-')), pid) || pid <= 0) continue;
        if (kill(pid, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignorado;
        fs::remove_all(it->path(), ignorado);
    }
}

// The temporary folder the child's folder goes into, or empty with why in `fallo`.
fs::path CarpetaTemporal(std::string& fallo) {
    std::error_code error;
    fs::path temporal = fs::temp_directory_path(error);
    if (!error) return temporal;
    const char* tmpdir = std::getenv("TMPDIR");
    const std::string cual = tmpdir && *tmpdir ? std::string(tmpdir) : "/tmp";
    fallo = "la carpeta temporal «" + cual + "» " +
            (error == std::errc::no_such_file_or_directory ? std::string("no existe")
                                                           : "no sirve: " + error.message()) +
            " (TMPDIR)";
    return {};
}

ResultadoCribaHija CribaEnHija(const std::string& programa, const Z& n, int hilos,
                               const std::function<bool()>& seguir) {
    ResultadoCribaHija r;
    if (programa.empty()) {
        r.fallo = "no se sabe dónde está quelda-num, el programa de la criba (QUELDA_NUM)";
        return r;
    }
    const fs::path temporal = CarpetaTemporal(r.fallo);
    if (temporal.empty()) return r;
    LimpiaCarpetasHuerfanas(temporal.string());
    std::string plantilla =
        (temporal / (std::string(kPrefijo) + std::to_string(getpid()) + "-XXXXXX")).string();
    if (!mkdtemp(plantilla.data())) {
        r.fallo = "no se pudo crear una carpeta en «" + temporal.string() + "»: " + strerror(errno);
        return r;
    }
    std::error_code error;
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) {
        r.fallo = std::string("no se pudo comunicar con la criba: ") + strerror(errno);
        fs::remove_all(plantilla, error);
        return r;
    }
    int errorLanzando = 0;
    const pid_t pid =
        LanzaHija(programa, plantilla, tubo[1],
                  {programa, "__criba", n.str(), std::to_string(hilos), std::to_string(getpid())},
                  errorLanzando);
    close(tubo[1]);
    if (pid > 0)
        AnotaGrupo(pid);
    else
        r.fallo = "no se pudo iniciar «" + programa + "»: " + strerror(errorLanzando);
    std::string salida;
    const bool bien = pid > 0 && EsperaHija(pid, tubo[0], seguir, salida, r.fallo);
    if (pid > 0) BorraGrupo(pid);
    close(tubo[0]);
    fs::remove_all(plantilla, error);
    RematarSiHuboSenal();
    if (bien) r.factores = LeeFactores(salida);
    if (bien && r.factores.empty()) r.fallo = "la criba no dio ningún factor";
    return r;
}

void TerminaConLaCribaAnteSenales() {
    struct sigaction accion {};
    accion.sa_handler = AlTerminar;
    sigemptyset(&accion.sa_mask);
    for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &accion, nullptr);
}

int EjecutaCribaHija(int argc, char** argv) {
    Z n;
    int hilos = 1;
    pid_t padre = 0;
    if (argc != 5 || !LeeEntero(argv[2], n) || fmpz_cmp_ui(n, 1) <= 0 ||
        !LeeNumero(argv[3], hilos) || hilos < 1 || hilos > kHilosMaximos ||
        !LeeNumero(argv[4], padre))
        return 2;
    // Dies with the thread that started it; a parent already gone before this line is
    // caught by comparing the parent's id.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != padre) return 1;
    LimpiaCarpetasHuerfanas("..");
    const int salida = ApartaSalida();
    if (salida < 0) return 1;
    flint_set_num_threads(hilos);
    fmpz_factor_t factores;
    fmpz_factor_init(factores);
    qsieve_factor(factores, n);
    std::string texto;
    for (slong i = 0; i < factores->num; ++i) texto += Z(factores->p + i).str() + "\n";
    fmpz_factor_clear(factores);
    const bool bien = EscribeTodo(salida, texto);
    close(salida);
    return bien ? 0 : 1;
}
