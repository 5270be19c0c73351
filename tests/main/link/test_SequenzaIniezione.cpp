#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "main/link/SequenzaIniezione.h"
#include "tests/support/MessaggiFinti.h"

namespace {

// Block 3 with the cylinder count at element 1, block 15 with the acquisition result
// at 77 and the firing order from 78.
void Prepara(ModelloEcu& m, int32_t cilindri, int32_t esito, const std::vector<int32_t>& ordine) {
  m.CompletaTabella();
  RecBloccoEcu& b3 = m.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  while (b3.NumeroVariabili() < 2) b3.AggiungiVariabile("UB", 6 + b3.NumeroVariabili(), 1);
  RecBloccoEcu& b15 = m.TabellaBlocchi[BLOCCO_SERVIZIO];
  while (b15.NumeroVariabili() < 86) b15.AggiungiVariabile("UB", 6 + b15.NumeroVariabili(), 1);
  b3.Valori[1] = cilindri;
  b15.Valori[77] = esito;
  for (size_t i = 0; i < ordine.size(); ++i) b15.Valori[78 + i] = ordine[i];
}

std::vector<int32_t> Valori(const ListaScrittura& l) {
  std::vector<int32_t> v;
  for (size_t k = 0; k < l.size(); ++k) {
    EXPECT_EQ(l[k].Elemento, static_cast<int32_t>(6 + k));
    EXPECT_EQ(l[k].Maschera, 0);
    v.push_back(l[k].Valore);
  }
  return v;
}

class ServiziSequenza final : public ServiziPagine {
 public:
  std::string TestoSequenzaImpossibile() override { return "Sequenza non acquisibile"; }
};

}  // namespace

TEST(SequenzaIniezione, TabellaDeiSuccessori) {
  struct Caso {
    int32_t cilindri;
    std::vector<int32_t> ordine;
    std::vector<int32_t> tabella;
  } casi[] = {
      {4, {0, 2, 3, 1}, {2, 0, 3, 1, 4, 5, 6, 7}},
      {8, {0, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7, 0}},
      {2, {0, 1}, {1, 0, 2, 3, 4, 5, 6, 7}},
      {2, {1, 0}, {1, 0, 2, 3, 4, 5, 6, 7}},
      {1, {0}, {0, 1, 2, 3, 4, 5, 6, 7}},  // one cylinder drives its own output
      {6, {0, 4, 2, 5, 1, 3}, {4, 3, 5, 0, 2, 1, 6, 7}},
  };
  for (const auto& c : casi) {
    ModelloEcu m;
    ComandiPendenti k;
    RegistroPagine r;
    Prepara(m, c.cilindri, 0, c.ordine);
    EXPECT_EQ(ModBlck::CalcolaSequenzaIniezione(m, k, r), EsitoSequenza::Calcolata);
    EXPECT_EQ(Valori(k.ListaScritturaBlocco15), c.tabella) << c.cilindri << " cylinders";
  }
}

TEST(SequenzaIniezione, NienteDaScrivereSenzaUnOrdineVero) {
  struct Caso {
    int32_t cilindri;
    std::vector<int32_t> ordine;
  } casi[] = {
      {4, {0, 2, 4, 1}},    // a cylinder the engine does not have
      {4, {0, 2, 200, 1}},  // far out of range
      {4, {0, 2, 2, 1}},    // one named twice, one missing
      {0, {}},
      {9, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {-3, {}},
  };
  for (const auto& c : casi) {
    ModelloEcu m;
    ComandiPendenti k;
    RegistroPagine r;
    k.ListaScritturaBlocco15 = {{3, 6, 0}};
    Prepara(m, c.cilindri, 0, c.ordine);
    EXPECT_EQ(ModBlck::CalcolaSequenzaIniezione(m, k, r), EsitoSequenza::NonValida) << c.cilindri;
    EXPECT_TRUE(ListaSenzaModifiche(k.ListaScritturaBlocco15));
  }

  std::vector<uint8_t> out{9};
  const std::vector<uint8_t> fuori{0, 5};
  EXPECT_FALSE(ModBlck::PermutaSequenza(out, fuori, 1));
  EXPECT_FALSE(ModBlck::PermutaSequenza(out, fuori, 3)) << "fewer numbers than cylinders";
  EXPECT_EQ(out, std::vector<uint8_t>{9});
}

TEST(SequenzaIniezione, AcquisizioneImpossibile) {
  MessaggiFinti messaggi;
  ModelloEcu m;
  ComandiPendenti k;
  ServiziSequenza servizi;
  RegistroPagine r;
  r.ImpostaServizi(&servizi);
  Prepara(m, 4, 1, {0, 2, 3, 1});
  EXPECT_EQ(ModBlck::CalcolaSequenzaIniezione(m, k, r), EsitoSequenza::Impossibile);
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, "Sequenza non acquisibile");
  EXPECT_EQ(messaggi.Mostrati()[0].Pulsanti, PulsantiMessaggio::Ok);
  // The table the ECU holds is not overwritten with a default order.
  EXPECT_TRUE(ListaSenzaModifiche(k.ListaScritturaBlocco15));
}
