#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "main/link/AvvisoAggiornamento.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/RegistroPagine.h"

namespace {

RecBloccoEcu Blocco(size_t valori) {
  RecBloccoEcu b;
  for (size_t i = 0; i < valori; ++i) b.AggiungiVariabile("UB", static_cast<int32_t>(6 + i), 1);
  return b;
}

// Records which page refresh ran, in order.
struct Registrazioni {
  std::vector<std::string> Chiamate;
};

class ServiziRegistrati final : public ServiziPagine {
 public:
  explicit ServiziRegistrati(Registrazioni& r) : r_(r) {}

 private:
  Registrazioni& r_;
};

class PaginaRegistrata final : public PaginaCalibrazione {
 public:
  PaginaRegistrata(Registrazioni& r, std::string nome) : r_(r), nome_(std::move(nome)) {}
  void AggiornaSelezioni() override { r_.Chiamate.push_back(nome_ + ".AggiornaSelezioni"); }
  void BloccoAggiornato(int32_t blocco) override {
    r_.Chiamate.push_back(nome_ + ".blocco" + std::to_string(blocco));
    if (Dopo) Dopo();
  }
  std::function<void()> Dopo;  // what hearing the notice does next

 private:
  Registrazioni& r_;
  std::string nome_;
};

}  // namespace

TEST(ComandiPendenti, UnSoloCodiceAllaVoltaEAvviso) {
  ComandiPendenti k;
  int avvii = 0;
  k.AvviaAvvisoAggiornamento = [&] { ++avvii; };
  k.ListaScritturaBlocco3 = {{1, 33, 2}};
  EXPECT_TRUE(ModMain::RichiediComando(k, CP_SCRIVI_BLOCCO3, false));
  EXPECT_EQ(avvii, 0) << "no notice without the flag";
  EXPECT_FALSE(ModMain::RichiediComando(k, CP_SCRIVI_MAPPA, true));
  EXPECT_EQ(k.SlotComandoPendente, CP_SCRIVI_BLOCCO3) << "the first code stays";
  EXPECT_EQ(avvii, 0) << "a refused post starts nothing";
  EXPECT_EQ(k.ListaScritturaBlocco3, (ListaScrittura{{1, 33, 2}})) << "the caller's list stays as filled";
  k.SlotComandoPendente = 0;
  EXPECT_TRUE(k.RichiediComando(CP_SCRIVI_MAPPA, true));
  EXPECT_EQ(avvii, 1);
}

TEST(ComandiPendenti, RegolaDelleListe) {
  struct Caso {
    int32_t prima;
    ListaScrittura lista;
    int32_t dopo;
  } casi[] = {
      {0x10, {{1, 33, 2}}, 0x12},
      {0x12, {{0, 33, 2}}, 0x10},
      {0x12, {{5, 33, 0}}, 5},
      {0x12, {{5, 33, -7}}, 5},                 // a negative mask replaces too
      {0x12, {{5, -1, 0}}, 0x12},               // a skipped record
      {0x12, ListaVuota(), 0x12},
      {0x10, {{1, 33, 2}, {0, 33, 16}}, 0x02},  // two masks on one element
      {0x10, {{9, 33, 0}, {1, 33, 0x20}}, 0x29},
  };
  for (const auto& c : casi) {
    RecBloccoEcu b = Blocco(40);
    b.Valori[33] = c.prima;
    EXPECT_TRUE(ApplicaVoci(b, c.lista));
    EXPECT_EQ(b.Valori[33], c.dopo) << "from " << c.prima;
  }
  EXPECT_TRUE(ListaSenzaModifiche(ListaVuota()));
  EXPECT_TRUE(ListaSenzaModifiche({{1, -1, 0}, {2, -5, 0}}));
  EXPECT_FALSE(ListaSenzaModifiche({{1, -1, 0}, {2, 0, 0}}));

  // The selective fault block replaces the bits under the mask.
  RecBloccoEcu b = Blocco(2);
  b.Valori[0] = 0xF0;
  EXPECT_TRUE(ApplicaVoci(b, {{0x05, 0, 0x0F}}, RegolaMaschera::Sostituisci));
  EXPECT_EQ(b.Valori[0], 0xF5);
}

TEST(ComandiPendenti, ApplicazioneFuoriLineaAggiornaLaPaginaAperta) {
  // The block is told by its number; the open page and the window on screen hear it.
  struct Caso {
    int32_t scheda;
    int32_t blocco;
    std::vector<std::string> chiamate;
  } casi[] = {
      {SCHEDA_COMMUTAZIONE, 3, {"commutazione.blocco3"}},
      {SCHEDA_MENU, 3, {}},
      {SCHEDA_DIAGNOSI_INIETTORI, 3, {"diagnosi.blocco3", "popup.blocco3"}},
      {SCHEDA_SENSORI, 15, {"sensori.blocco15"}},
      {SCHEDA_OBD, 3, {"obd.blocco3"}},  // the page decides what block 3 redraws
      {SCHEDA_LAMBDA, 11, {"lambda.blocco11"}},
      {SCHEDA_ERRORI, 2, {"errori.blocco2"}},
      {SCHEDA_MATRICE, 3, {}},
  };
  for (const auto& c : casi) {
    Registrazioni r;
    ServiziRegistrati servizi(r);
    PaginaRegistrata commutazione(r, "commutazione"), sensori(r, "sensori"), lambda(r, "lambda"),
        diagnosi(r, "diagnosi"), errori(r, "errori"), popup(r, "popup");
    PaginaRegistrata obd(r, "obd");
    RegistroPagine registro;
    registro.ImpostaServizi(&servizi);
    registro.Registra(SCHEDA_COMMUTAZIONE, &commutazione);
    registro.Registra(SCHEDA_SENSORI, &sensori);
    registro.Registra(SCHEDA_LAMBDA, &lambda);
    registro.Registra(SCHEDA_OBD, &obd);
    registro.Registra(SCHEDA_DIAGNOSI_INIETTORI, &diagnosi);
    registro.Registra(SCHEDA_ERRORI, &errori);
    if (c.scheda == SCHEDA_DIAGNOSI_INIETTORI) registro.RegistraFinestra(&popup);
    registro.SchedaCorrente = c.scheda;

    RecBloccoEcu b3 = Blocco(40);
    b3.Id = c.blocco;
    EXPECT_TRUE(ModBlck::ApplicaListaScrittura(b3, {{1, 33, 0x20}}, registro));
    EXPECT_EQ(b3.Valori[33], 0x20);
    EXPECT_EQ(r.Chiamate, c.chiamate) << "page " << c.scheda;

    // A record past the block's values: the records before it stay, no refresh.
    r.Chiamate.clear();
    EXPECT_FALSE(ModBlck::ApplicaListaScrittura(b3, {{7, 0, 0}, {1, 40, 0}, {9, 1, 0}}, registro));
    EXPECT_EQ(b3.Valori[0], 7);
    EXPECT_EQ(b3.Valori[1], 0);
    EXPECT_TRUE(r.Chiamate.empty());
  }
}

TEST(RegistroPagine, IlBloccoAggiornatoRaggiungeLaPaginaApertaELeFinestreUnaVoltaSola) {
  Registrazioni r;
  PaginaRegistrata commutazione(r, "commutazione"), sensori(r, "sensori"), compensa(r, "compensa"), popup(r, "popup"),
      sequenza(r, "sequenza");
  RegistroPagine registro;
  registro.Registra(SCHEDA_COMMUTAZIONE, &commutazione);
  registro.Registra(SCHEDA_SENSORI, &sensori);
  registro.Registra(SCHEDA_COMPENSAZIONI, &compensa);

  // Only the open page hears it, not the other pages.
  registro.SchedaCorrente = SCHEDA_COMMUTAZIONE;
  registro.BloccoAggiornato(3);
  EXPECT_EQ(r.Chiamate, (std::vector<std::string>{"commutazione.blocco3"}));

  // A page with no form, then the windows on screen; a window registered twice and a
  // window that is the open page itself hear it once.
  r.Chiamate.clear();
  registro.SchedaCorrente = SCHEDA_MENU;
  registro.RegistraFinestra(&popup);
  registro.RegistraFinestra(&popup);
  registro.RegistraFinestra(&sequenza);
  registro.RegistraFinestra(nullptr);
  registro.BloccoAggiornato(15);
  EXPECT_EQ(r.Chiamate, (std::vector<std::string>{"popup.blocco15", "sequenza.blocco15"}));
  r.Chiamate.clear();
  registro.SchedaCorrente = SCHEDA_COMPENSAZIONI;
  registro.RegistraFinestra(&compensa);
  registro.BloccoAggiornato(2);
  EXPECT_EQ(r.Chiamate, (std::vector<std::string>{"compensa.blocco2", "popup.blocco2", "sequenza.blocco2"}));

  // A window that closes another while redrawing: the closed one is not told any more.
  r.Chiamate.clear();
  popup.Dopo = [&] { registro.RimuoviFinestra(&sequenza); };
  registro.SchedaCorrente = SCHEDA_MENU;
  registro.BloccoAggiornato(3);
  EXPECT_EQ(r.Chiamate, (std::vector<std::string>{"popup.blocco3", "compensa.blocco3"}));
  EXPECT_FALSE(registro.FinestraRegistrata(&sequenza));

  // Removed, a window hears nothing.
  r.Chiamate.clear();
  popup.Dopo = nullptr;
  registro.RimuoviFinestra(&popup);
  registro.RimuoviFinestra(&compensa);
  registro.BloccoAggiornato(3);
  EXPECT_TRUE(r.Chiamate.empty());
}

TEST(AvvisoAggiornamento, LampeggiaFinoA250msDopoLoSlotLibero) {
  AvvisoAggiornamento a;
  EXPECT_FALSE(a.TimerAttivo());
  double t = 1e6;
  a.Avvia(t);
  EXPECT_TRUE(a.TimerAttivo());
  EXPECT_FALSE(a.Visibile()) << "shown by the first tick";

  // While the slot is busy it blinks, one phase per tick.
  std::vector<bool> fasi;
  for (int i = 0; i < 4; ++i) {
    t += 30000;
    a.Tick(t, true);
    EXPECT_TRUE(a.Visibile());
    fasi.push_back(a.EtichettaOpaca());
  }
  EXPECT_EQ(fasi, (std::vector<bool>{false, true, false, true}));
  const double ultimoOccupato = t;

  // Slot free: it goes on blinking until a tick more than 250,000 µs later.
  while (t + 30000 <= ultimoOccupato + 250000) {
    t += 30000;
    a.Tick(t, false);
    EXPECT_TRUE(a.Visibile()) << t - ultimoOccupato;
  }
  t += 30000;
  a.Tick(t, false);
  EXPECT_FALSE(a.Visibile());
  EXPECT_FALSE(a.TimerAttivo());
  EXPECT_EQ(a.OraNascondi(), 0);
}

TEST(AvvisoAggiornamento, ComandoFinitoSubitoRestaVisibile) {
  // The command ran and freed the slot before the notice's first tick.
  AvvisoAggiornamento a;
  a.Avvia(5e6);
  a.Tick(5e6 + 30000, false);
  EXPECT_TRUE(a.Visibile());
  a.Tick(5e6 + 240000, false);
  EXPECT_TRUE(a.Visibile());
  a.Tick(5e6 + 260000, false);
  EXPECT_FALSE(a.Visibile());

  // A new post while a notice still shows keeps it going.
  AvvisoAggiornamento b;
  b.Avvia(0);
  b.Tick(30000, true);
  b.Tick(200000, false);
  b.Avvia(210000);
  b.Tick(400000, false);
  EXPECT_TRUE(b.Visibile());
}
