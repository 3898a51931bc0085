/*
 * Runs the iterative PilaAckermann against the plain recursive definition and compares results and
 * traces. Memo supplies the four hooks that Calcula works through: a stop query, an entry check, a
 * lookup and a store. Recursiva calls the same functions directly, so its trace is the reference
 * order. The remaining tests cover known values, the zeros stored after a refusal and a very deep
 * run. A Memo keeps its stop flag and values, so each run takes a fresh one.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "lessons/recursion/PilaAckermann.h"

namespace {

// A memo with a trace of every hook, to hold the explicit stack to the order of the plain
// recursive definition.
struct Memo {
    std::map<std::pair<int32_t, int32_t>, int32_t> valores;
    std::string traza;
    int entradas = 0;
    int pararTras = -1;  // stop after this many calls (-1: never)
    int32_t maximo = 1'000'000;
    bool parado = false;

    bool Parar() const { return parado; }
    void Anota(char que, int32_t x, int32_t y) {
        traza.push_back(' ');
        traza.push_back(que);
        traza.append(std::to_string(x));
        traza.push_back(',');
        traza.append(std::to_string(y));
        traza.push_back(':');
    }
    bool Entra(int32_t x, int32_t y) {
        Anota('E', x, y);
        // The assignment sets parado and its negation is the false that refuses the call. The
        // refused entry is already in the trace by then.
        if (x > maximo || y > maximo) return !(parado = true);
        // The call that reaches the count is still let in; the next one to ask Parar is stopped.
        // The count starts at 1, so it never matches -1.
        if (++entradas == pararTras) parado = true;
        return true;
    }
    int32_t Lee(int32_t x, int32_t y) const {
        auto i = valores.find({x, y});
        // 0 stands for a missing value. A stored 0 is not taken as a result either, because
        // Recursiva accepts values from 1 up.
        return i == valores.end() ? 0 : i->second;
    }
    void Guarda(int32_t x, int32_t y, int32_t v) {
        Anota('G', x, y);
        traza.append(std::to_string(v));
        valores[{x, y}] = v;
    }
    // The lambdas capture this, so the Memo must stay alive and in place while the PilaAckermann
    // built from them runs.
    PilaAckermann::Ganchos Ganchos() {
        return {[this] { return Parar(); }, [this](int32_t x, int32_t y) { return Entra(x, y); },
                [this](int32_t x, int32_t y) { return Lee(x, y); },
                [this](int32_t x, int32_t y, int32_t v) { Guarda(x, y, v); }};
    }
};

// The definition as written, recursion and all.
int32_t Recursiva(Memo& memo, int32_t x, int32_t y) {
    if (memo.Parar()) return 0;
    if (!memo.Entra(x, y)) return 0;
    if (const int32_t m = memo.Lee(x, y); m >= 1) return m;
    int32_t r;
    if (x == 0)
        r = y + 1;
    else if (y == 0)
        r = Recursiva(memo, x - 1, 1);
    else
        r = Recursiva(memo, x - 1, Recursiva(memo, x, y - 1));
    memo.Guarda(x, y, r);
    return r;
}

TEST(PilaAckermann, ValoresConocidos) {
    struct Caso {
        int32_t x, y, valor;
    };
    for (const Caso& c :
         {Caso{0, 0, 1}, Caso{1, 5, 7}, Caso{2, 3, 9}, Caso{3, 3, 61}, Caso{3, 8, 2045}}) {
        Memo memo;
        EXPECT_EQ(PilaAckermann(memo.Ganchos()).Calcula(c.x, c.y), c.valor) << c.x << "," << c.y;
    }
}

TEST(PilaAckermann, MismoOrdenQueLaRecursion) {
    struct Caso {
        int32_t x, y;
        int pararTras;
        int32_t maximo;
    };
    // Whole runs, a run stopped halfway and one that reaches past the maximum.
    for (const Caso& c :
         {Caso{2, 2, -1, 1000}, Caso{3, 2, -1, 1000}, Caso{3, 3, 40, 1000}, Caso{3, 1, -1, 10}}) {
        Memo pila, recursiva;
        pila.pararTras = recursiva.pararTras = c.pararTras;
        pila.maximo = recursiva.maximo = c.maximo;
        const int32_t a = PilaAckermann(pila.Ganchos()).Calcula(c.x, c.y);
        const int32_t b = Recursiva(recursiva, c.x, c.y);
        EXPECT_EQ(a, b);
        EXPECT_EQ(pila.traza, recursiva.traza) << c.x << "," << c.y;
    }
}

TEST(PilaAckermann, TrasRendirseLasLlamadasPendientesGuardanCero) {
    Memo memo;
    memo.maximo = 10;
    EXPECT_EQ(PilaAckermann(memo.Ganchos()).Calcula(3, 1), 0);
    EXPECT_EQ(memo.Lee(2, 5), 0);
    // Ack(2,4) is 11, so Ack(1,11) passes the maximum of 10 and is refused; (2,5) and then (3,1)
    // store 0. Lee also gives 0 for an absent key, hence the count.
    EXPECT_TRUE(memo.valores.count({2, 5}));
    EXPECT_TRUE(memo.valores.count({3, 1}));
    EXPECT_EQ(memo.Lee(1, 1), 3) << "values finished before the refusal stay";
}

TEST(PilaAckermann, ProfundidadGrandeSinPilaDelSistema) {
    // Ack(1, n) nests n calls: far deeper than a thread's stack would allow recursively.
    Memo memo;
    EXPECT_EQ(PilaAckermann(memo.Ganchos()).Calcula(1, 300'000), 300'002);
}

}  // namespace
