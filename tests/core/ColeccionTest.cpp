/*
 * Checks a list addressed by position from 1 or by an optional key that ignores case, and a list
 * of prime factors used in the same way. Lookups return shared pointers, so two that compare equal
 * refer to the same object. In Coleccion a lookup that finds nothing returns null, whereas a
 * duplicate key or a failed removal throws ErrorColeccion. Removal closes the gap and shifts later
 * positions, while keys still find their elements.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/ColFactores.h"
#include "core/Coleccion.h"

namespace {

struct Ficha {
    int numero;
};

class ColeccionFichas : public testing::Test {
protected:
    // Four elements: "uno", an unkeyed one, "Tres", "cuatro".
    void SetUp() override {
        lista.Add(Nueva(1), "uno");
        lista.Add(Nueva(2));
        lista.Add(Nueva(3), "Tres");
        lista.Add(Nueva(4), "cuatro");
    }
    static std::shared_ptr<Ficha> Nueva(int n) { return std::make_shared<Ficha>(Ficha{n}); }
    std::vector<int> Numeros() const {
        std::vector<int> v;
        for (const auto& f : lista) v.push_back(f->numero);
        return v;
    }
    Coleccion<Ficha> lista;
};

TEST_F(ColeccionFichas, OrdenDeInsercionYPosicionesDesdeUno) {
    EXPECT_EQ(lista.Count(), 4);
    EXPECT_EQ(Numeros(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(lista.Item(1)->numero, 1);
    EXPECT_EQ(lista.Item(4)->numero, 4);
    EXPECT_EQ(lista.Item(0), nullptr);
    EXPECT_EQ(lista.Item(5), nullptr);
    EXPECT_EQ(lista.Item(-1), nullptr);
}

TEST_F(ColeccionFichas, ClavesSinDistinguirMayusculas) {
    EXPECT_EQ(lista.Item("TRES")->numero, 3);
    EXPECT_EQ(lista.Item("tres")->numero, 3);
    EXPECT_TRUE(lista.Contiene("UNO"));
    EXPECT_EQ(lista.Item("dos"), nullptr);
    // The key differs from the stored one only in case and is rejected; the count below shows that
    // nothing was added.
    EXPECT_THROW(lista.Add(Nueva(9), "Cuatro"), ErrorColeccion);
    EXPECT_EQ(lista.Count(), 4);
}

TEST_F(ColeccionFichas, QuitarPorPosicionYPorClave) {
    lista.Remove(2);
    EXPECT_EQ(Numeros(), (std::vector<int>{1, 3, 4}));
    lista.Remove("TRES");
    EXPECT_EQ(Numeros(), (std::vector<int>{1, 4}));
    EXPECT_EQ(lista.Item("tres"), nullptr);
    EXPECT_EQ(lista.Item("cuatro")->numero, 4);
    // The key is free again once its element is gone.
    lista.Add(Nueva(5), "tres");
    // The new element goes to the end, after 1 and 4, not to the place its key once had.
    EXPECT_EQ(lista.Item(3)->numero, 5);
    EXPECT_THROW(lista.Remove(0), ErrorColeccion);
    // Three elements remain, so 4 is just past the end.
    EXPECT_THROW(lista.Remove(4), ErrorColeccion);
    EXPECT_THROW(lista.Remove("dos"), ErrorColeccion);
    lista.Clear();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_FALSE(lista.Contiene("uno"));
}

TEST(ColFactores, UnPrimoRepetidoSumaUnoASuExponente) {
    ColFactores factores;
    factores.Add(Moneda(3), 1);
    const auto repetido = factores.Add(Moneda(3), 5);  // grows by one, not by five
    factores.Add(Moneda(2), 1);
    ASSERT_EQ(factores.Count(), 2);
    // A repeated prime returns the element already stored, not a new one.
    EXPECT_EQ(repetido, factores.Item(1));
    EXPECT_EQ(factores.Item(1)->Primo, Moneda(3));
    EXPECT_EQ(factores.Item(1)->exponente, 2);
    EXPECT_EQ(factores.Item(2)->Primo, Moneda(2));
    EXPECT_EQ(factores.Item(2)->exponente, 1);
    // The key is P followed by the prime, written here in lower case to show that case is ignored.
    EXPECT_EQ(factores.Item("p3"), factores.Item(1));
    EXPECT_EQ(factores.Item(3), nullptr);
    EXPECT_EQ(factores.Item("P5"), nullptr);
    std::vector<int> exponentes;
    for (const auto& f : factores) exponentes.push_back(f->exponente);
    EXPECT_EQ(exponentes, (std::vector<int>{2, 1}));
}

TEST(ColFactores, ClavesYQuitar) {
    EXPECT_EQ(ColFactores::Clave(Moneda(7)), "P7");
    EXPECT_EQ(ColFactores::Clave(Moneda::DesdeEntero(922337203685477)), "P922337203685477");
    ColFactores factores;
    factores.Add(Moneda(5), 3);
    factores.Add(Moneda(7), 1);
    factores.Remove("P5");
    ASSERT_EQ(factores.Count(), 1);
    EXPECT_EQ(factores.Item(1)->Primo, Moneda(7));
    // A prime removed starts again from the exponent given.
    EXPECT_EQ(factores.Add(Moneda(5), 4)->exponente, 4);
    // Adding 5 again put it after 7, so position 1 holds 7 and 5 is what remains.
    factores.Remove(1);
    EXPECT_EQ(factores.Item(1)->Primo, Moneda(5));
}

TEST(clsFactorPrimo, ListaCreadaAlLeerlaYConservada) {
    clsFactorPrimo factor;
    // The first read creates the list and the factor keeps it; later reads must return the same
    // pointer, or factors added through one would be missing from the next.
    const auto lista = factor.ColFactores();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->Count(), 0);
    EXPECT_EQ(factor.ColFactores(), lista);
    auto otra = std::make_shared<ColFactores>();
    factor.SetColFactores(otra);
    EXPECT_EQ(factor.ColFactores(), otra);
}

}  // namespace
