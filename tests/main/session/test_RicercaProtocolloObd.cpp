// The OBD protocol search against the simulated ECU with its OBD side set to a
// protocol: the order of the tries, the findings in blocks 12 and 19, the dialog's
// look, the bridge's window and mode, and what a failure or a cancel leaves behind
// in the ECU.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "main/session/ModEvoObd.h"
#include "main/session/RicercaProtocolloObd.h"
#include "main/startup/ModLingue.h"
#include "tests/main/session/BancoSessione.h"
#include "tests/main/session/FinestraInitObdFinta.h"
#include "tests/support/CartellaTemporanea.h"
#include "tools/ecusim/LatoObd.h"

namespace {

using Guasto = BancoEcu::GuastoPonte;
using Prova = std::array<uint8_t, 3>;  // bus kind, protocol, try kind

// Entries the search shows, as short texts.
std::string V(int voce) { return "V" + std::to_string(voce); }

// Message boxes in the same log as the dialog's titles, so their order shows.
class MessaggiInOrdine final : public ServizioMessaggi {
 public:
  explicit MessaggiInOrdine(std::vector<std::string>& eventi) : eventi_(eventi) {}
  RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio p, IconaMessaggio icona,
                           const std::string& titolo) override {
    Mostrati.push_back({testo, p, icona, titolo});
    eventi_.push_back("Box:" + testo);
    return Messaggi::PrimoPulsante(p);
  }
  std::vector<MessaggiFinti::Messaggio> Mostrati;

 private:
  std::vector<std::string>& eventi_;
};

const std::array<uint8_t, 4> kIndirizzo{0x00, 0x00, 0x07, 0xE8};
const std::array<uint8_t, 4> kIndirizzo2{0x00, 0x00, 0x07, 0xE9};
const std::array<uint8_t, 4> kVecchioIndirizzo{0x11, 0x22, 0x33, 0x44};

// An engine ECU with PIDs 01, 03, 04, 05, 06, 07, 0C, 0D, 11, 15 and the ranges
// 0x00, 0x20 and 0x40 (the last one ends the list).
SimEcu::CentralinaObd Motore(std::array<uint8_t, 4> indirizzo = kIndirizzo) {
  SimEcu::CentralinaObd c;
  c.Indirizzo = indirizzo;
  c.Supporto[0] = SimEcu::LatoObd::Supportati(0x00, {0x01, 0x03, 0x04, 0x05, 0x06, 0x07, 0x0C, 0x0D, 0x11, 0x15, 0x20});
  c.Supporto[1] = SimEcu::LatoObd::Supportati(0x20, {0x21, 0x2E, 0x31, 0x40});
  c.Supporto[2] = SimEcu::LatoObd::Supportati(0x40, {0x42, 0x49});
  return c;
}

struct BancoObd : BancoSessione {
  BancoObd() : finestraObd(eventi), messaggiOrdine(eventi) {
    Messaggi::ImpostaServizio(&messaggiOrdine);
    stato.StatoSessioneAttuale = SESSIONE_OCCUPATA;
    // The bridge was polling before the search: that mode must come back.
    std::string r;
    ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_POLLING_CICLICO)), r);

    for (int v : {26, 27, 28, 29, 30, 31, 32, 33, 34, 43, 57, 73}) dizionario.VoceDizionario(0, static_cast<int16_t>(v), V(v));
    dizionario.VoceDizionario(0, 400, RicercaProtocolloObd::MARCATORE_DIZIONARIO);
    dizionario.VoceDizionario(0, 401, "restored");
    dizionario.VoceDizionario(0, 402, "not restored");

    // An ECU that knows an old engine ECU: OBD on, engine running.
    ecu->ImpostaElemento(1, 37, 0x01);
    ecu->ImpostaElemento(2, 2, 0x14);  // OBD on (bit 2), lambda emulation (bit 4)
    ecu->ImpostaElemento(3, 1, 4);
    ecu->ImpostaElemento(3, 50, 0x02);
    ecu->ImpostaElemento(12, 0, 1);
    for (int j = 0; j < 4; ++j) ecu->ImpostaElemento(12, 14 + j, kVecchioIndirizzo[static_cast<size_t>(j)]);
    for (int j = 18; j <= 25; ++j) ecu->ImpostaElemento(12, j, 0x30 + j);
    for (int j = 84; j <= 87; ++j) ecu->ImpostaElemento(12, j, 0xA0 + j - 84);
    for (int j = 20; j <= 51; ++j) ecu->ImpostaElemento(19, j, 0x5A);
    ecu->ImpostaElemento(20, 0, 0x08);
    MemorizzaProtocollo(6);

    lato.Collega(ecu->Simulatore());
    // An initialisation takes longer than the normal reply window.
    lato.DurataInizioUs = 1000000;

    orologioObd.Azione = [this] {
      ++giri;
      if (Ricerca) Ricerca();
      // The result shown: the installer closes it.
      if (finestraObd.Pulsante == V(34) && !datiObd.RicercaObdAnnullata) {
        ++chiusure;
        datiObd.RicercaObdAnnullata = true;
      }
      if (orologioObd.Adesso > 3.6e9) {  // an hour of waiting: the search is stuck
        bloccata = true;
        datiObd.RicercaObdAnnullata = true;
      }
    };
  }
  ~BancoObd() { Messaggi::ImpostaServizio(&messaggi); }

  void MemorizzaProtocollo(int p) { ecu->ImpostaElemento(12, 1, p); }

  // What the connect read.
  bool Cerca() {
    for (int32_t n : {2, 3, 12, 15, 19, 20}) EXPECT_TRUE(sessione->Trasferimenti().LeggiBlocco(n));
    if (Prepara) Prepara();
    ricerca = std::make_unique<RicercaProtocolloObd>(ContestoRicercaObd{
        ponte, modello, impostazioni, dizionario, orologioObd, finestraObd, datiObd, famiglia, erroriSelettivi, ""});
    prima = Memoria();
    richiestePrima = ponte.Richieste().size();
    const bool r = ricerca->CercaProtocolloObd();
    EXPECT_FALSE(bloccata);
    EXPECT_EQ(finestraObd.Mostrata, 1);
    EXPECT_EQ(finestraObd.Scaricata, 1);
    // The bridge has its normal window and its earlier mode again.
    EXPECT_EQ(ecu->FinestraMs(), 250);
    EXPECT_EQ(ponte.Modo(), MODO_POLLING_CICLICO);
    EXPECT_TRUE(ricerca->PonteRipristinato());
    return r;
  }

  std::vector<std::string> Memoria() const {
    std::vector<std::string> m;
    for (int b = 0; b < NUMERO_BLOCCHI; ++b) m.push_back(ecu->Dati(b));
    return m;
  }
  void AttesoComePrima() const {
    const auto dopo = Memoria();
    for (int b = 0; b < NUMERO_BLOCCHI; ++b)
      EXPECT_EQ(ModGlobFunct::ConvertiTestoInEsadecimale(dopo[static_cast<size_t>(b)]),
                ModGlobFunct::ConvertiTestoInEsadecimale(prima[static_cast<size_t>(b)]))
          << "block " << b;
  }
  void FineInRosso(int voce) const {
    EXPECT_EQ(finestraObd.Titolo, V(voce));
    EXPECT_EQ(finestraObd.Back, ColoriInitObd::ROSSO);
    EXPECT_EQ(finestraObd.Stato, ColoriInitObd::ROSSO_CHIARO);
    EXPECT_EQ(finestraObd.Pulsante, V(34));
    EXPECT_EQ(chiusure, 1) << "the result stays until the button is pressed";
  }
  // Service-01 requests for a PID to an address.
  int RichiestePid(uint8_t pid, std::array<uint8_t, 4> a) const {
    const std::string d{1, static_cast<char>(pid), static_cast<char>(a[0]), static_cast<char>(a[1]),
                        static_cast<char>(a[2]), static_cast<char>(a[3])};
    return static_cast<int>(std::count(lato.Richieste().begin(), lato.Richieste().end(), d));
  }
  // The search's pipe requests as "command:payload-hex".
  std::vector<std::string> RichiesteRicerca() const {
    std::vector<std::string> out;
    for (size_t i = richiestePrima; i < ponte.Richieste().size(); ++i)
      out.push_back(std::to_string(ponte.Richieste()[i].Comando) + ":" +
                    ModGlobFunct::ConvertiTestoInEsadecimale(ponte.Richieste()[i].Dati));
    return out;
  }
  std::vector<std::string> Box() const {
    std::vector<std::string> t;
    for (const auto& m : messaggiOrdine.Mostrati) t.push_back(m.Testo);
    return t;
  }

  std::vector<std::string> eventi;
  FinestraInitObdFinta finestraObd;
  MessaggiInOrdine messaggiOrdine;
  OrologioAttivo orologioObd;
  DatiRicercaObd datiObd;
  SimEcu::LatoObd lato;
  int32_t famiglia = 1;  // Hw5
  bool erroriSelettivi = true;
  std::function<void()> Prepara;  // right before the search
  std::function<void()> Ricerca;  // what happens during a wait
  int giri = 0, chiusure = 0;
  bool bloccata = false;
  std::unique_ptr<RicercaProtocolloObd> ricerca;
  std::vector<std::string> prima;
  size_t richiestePrima = 0;
};

std::vector<Prova> Prove(std::initializer_list<std::pair<int, int>> bp, int primo) {
  std::vector<Prova> v;
  bool p = primo >= 0;
  for (auto [b, q] : bp) {
    v.push_back({static_cast<uint8_t>(b), static_cast<uint8_t>(q), static_cast<uint8_t>(p ? 2 : 1)});
    p = false;
  }
  return v;
}

}  // namespace

// ---- Protocols found -----------------------------------------------------------------

struct CasoTrovato {
  int Memorizzato;
  int Auto;
  std::vector<Prova> Prove;
};

class RicercaTrovata : public ::testing::TestWithParam<CasoTrovato> {};

TEST_P(RicercaTrovata, ProveInOrdineERisultatiInCentralina) {
  const CasoTrovato& c = GetParam();
  BancoObd b;
  b.MemorizzaProtocollo(c.Memorizzato);
  b.lato.Protocollo = static_cast<uint8_t>(c.Auto);
  b.lato.Centraline = {Motore()};

  ASSERT_TRUE(b.Cerca()) << b.ricerca->UltimoErrore();
  EXPECT_EQ(b.lato.Inizializzazioni(), c.Prove);
  // The dialog named each protocol while it was tried.
  std::vector<std::string> nomi, attesi;
  for (const auto& e : b.eventi)
    for (uint8_t p = 0; p <= 11; ++p)
      if (e == "T:" + ModEvoObd::DescriviProtocolloObd(p) && p > 0) nomi.push_back(e.substr(2));
  for (const Prova& p : c.Prove)
    if (p[1] > 0) attesi.push_back(ModEvoObd::DescriviProtocolloObd(p[1]));
  EXPECT_EQ(nomi, attesi);

  // Block 12: protocol in use, address, PID list, support bytes.
  BancoEcu& e = *b.ecu;
  EXPECT_EQ(e.Elemento(12, 1), c.Auto);
  for (int j = 0; j < 4; ++j) EXPECT_EQ(e.Elemento(12, 14 + j), kIndirizzo[static_cast<size_t>(j)]);
  const std::vector<int32_t> pid{3, 6, 7, 0, 0, 0x15, 0, 1};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(e.Elemento(12, 18 + j), pid[static_cast<size_t>(j)]) << "element " << 18 + j;
  const auto a = *Motore().Supporto[0];
  for (int j = 0; j < 4; ++j) EXPECT_EQ(e.Elemento(12, 84 + j), a[static_cast<size_t>(j)]);
  EXPECT_EQ(e.Elemento(12, 0), 1) << "an element the search does not set stays";
  // Block 19: the three ranges, the rest cleared.
  const SimEcu::CentralinaObd motore = Motore();
  for (int r = 0; r < 8; ++r)
    for (int j = 0; j < 4; ++j) {
      const auto& s = motore.Supporto[static_cast<size_t>(r)];
      EXPECT_EQ(e.Elemento(19, 20 + 4 * r + j), s ? (*s)[static_cast<size_t>(j)] : 0) << "range " << r;
    }
  // Block 20: selective erase on; block 2: OBD and its adaptivity on, the rest kept.
  EXPECT_EQ(e.Elemento(20, 0), 0x01);
  EXPECT_EQ(e.Elemento(2, 2), 0x1C);
  EXPECT_EQ(e.Elemento(3, 50), 0x02);
  // The table holds what the ECU holds.
  EXPECT_EQ(b.modello.Valore(12, 1), c.Auto);
  EXPECT_EQ(b.modello.Valore(2, 2), 0x1C);

  EXPECT_EQ(b.ricerca->Ripristino(), RipristinoObd::NonNecessario);
  EXPECT_EQ(b.finestraObd.Titolo, V(33));
  EXPECT_EQ(b.finestraObd.Back, ColoriInitObd::VERDE);
  EXPECT_EQ(b.finestraObd.Stato, ColoriInitObd::VERDE_CHIARO);
  EXPECT_EQ(b.chiusure, 0) << "a success closes the dialog by itself";
  EXPECT_TRUE(b.Box().empty());
}

INSTANTIATE_TEST_SUITE_P(
    OgniProtocollo, RicercaTrovata,
    ::testing::Values(CasoTrovato{5, 5, Prove({{4, 5}}, 0)}, CasoTrovato{4, 4, Prove({{4, 4}}, 0)},
                      CasoTrovato{1, 1, Prove({{1, 1}}, 0)}, CasoTrovato{3, 3, Prove({{1, 3}}, 0)},
                      CasoTrovato{0, 1, Prove({{1, 0}, {1, 1}}, 0)},
                      CasoTrovato{2, 3, Prove({{1, 2}, {1, 1}, {1, 3}}, 0)},
                      CasoTrovato{7, 6, Prove({{4, 7}, {4, 4}, {4, 5}, {4, 6}}, 0)},
                      CasoTrovato{6, 8, Prove({{4, 6}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}, 0)},
                      CasoTrovato{11, 4, Prove({{4, 4}}, -1)},
                      CasoTrovato{11, 3, Prove({{4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {1, 1}, {1, 3}}, -1)}));

TEST(RicercaProtocolloObd, ProtocolloDellaRispostaNonQuelloProvato) {
  BancoObd b;
  b.MemorizzaProtocollo(5);
  b.lato.Protocollo = 5;
  b.lato.ProtocolloRisposta = 6;
  b.lato.Centraline = {Motore()};
  ASSERT_TRUE(b.Cerca());
  EXPECT_EQ(b.lato.Inizializzazioni().size(), 1u);
  EXPECT_EQ(b.ecu->Elemento(12, 1), 6);
}

TEST(RicercaProtocolloObd, SecondoIndirizzoDopoUnaRispostaNegativa) {
  BancoObd b;
  b.lato.Protocollo = 6;
  SimEcu::CentralinaObd negativa = Motore(kIndirizzo);
  negativa.Negativa = true;
  b.lato.Centraline = {negativa, Motore(kIndirizzo2)};
  ASSERT_TRUE(b.Cerca());
  for (int j = 0; j < 4; ++j) EXPECT_EQ(b.ecu->Elemento(12, 14 + j), kIndirizzo2[static_cast<size_t>(j)]);
  // The supported-PID ranges are asked of the address found.
  EXPECT_EQ(b.RichiestePid(0x20, kIndirizzo2), 1);
  EXPECT_EQ(b.RichiestePid(0x20, kIndirizzo), 0);
}

TEST(RicercaProtocolloObd, IntervalliPid) {
  // The first range says there is no further one: only elements 20..23 are filled.
  BancoObd b;
  b.lato.Protocollo = 6;
  SimEcu::CentralinaObd m = Motore();
  m.Supporto[0] = SimEcu::LatoObd::Supportati(0x00, {0x03, 0x06});
  b.lato.Centraline = {m};
  ASSERT_TRUE(b.Cerca());
  const auto a = *m.Supporto[0];
  for (int j = 0; j < 4; ++j) EXPECT_EQ(b.ecu->Elemento(19, 20 + j), a[static_cast<size_t>(j)]);
  for (int j = 24; j <= 51; ++j) EXPECT_EQ(b.ecu->Elemento(19, j), 0) << "element " << j;
  EXPECT_EQ(b.RichiestePid(0x20, kIndirizzo), 0);
  // Without PID 01 there is no selective erase: block 20 is not written.
  EXPECT_EQ(b.ecu->Elemento(12, 25), 0);
  EXPECT_EQ(b.ecu->Conteggio(0x9C), 0);
  EXPECT_EQ(b.ecu->Elemento(20, 0), 0x08);
}

TEST(RicercaProtocolloObd, IntervalloSenzaRispostaSaltato) {
  // The range 0x20 gets no reply: it stays 0 and the search goes on to 0x40.
  BancoObd b;
  b.lato.Protocollo = 6;
  b.lato.Centraline = {Motore()};
  b.ecu->Guasta(CMD_EOBD, Guasto::Silenzio, 1, 3);  // after the initialisation, PID 00 and range 0x00
  ASSERT_TRUE(b.Cerca()) << b.ricerca->UltimoErrore();
  for (int j = 24; j <= 27; ++j) EXPECT_EQ(b.ecu->Elemento(19, j), 0);
  EXPECT_EQ(b.ecu->Elemento(19, 28), (*Motore().Supporto[2])[0]);
}

TEST(RicercaProtocolloObd, Pid03MancanteEMotoreValvetronic) {
  BancoObd b;
  b.lato.Protocollo = 6;
  SimEcu::CentralinaObd m = Motore();
  m.Supporto[0] = SimEcu::LatoObd::Supportati(0x00, {0x01, 0x06, 0x20});
  b.lato.Centraline = {m};
  b.ecu->ImpostaElemento(15, 5, 0x08);
  ASSERT_TRUE(b.Cerca());
  EXPECT_EQ(b.ecu->Elemento(12, 18), 0);
  EXPECT_EQ(b.ecu->Elemento(3, 50), 0x03);
  // Title 33 first, then the entry-73 box (information, main window caption), then 57.
  const std::vector<std::string> coda(b.eventi.end() - 4, b.eventi.end());
  EXPECT_EQ(coda, (std::vector<std::string>{"T:" + V(33), "Box:" + V(73), "Box:" + V(57), "Scarica"}));
  ASSERT_EQ(b.messaggiOrdine.Mostrati.size(), 2u);
  EXPECT_EQ(b.messaggiOrdine.Mostrati[0].Icona, IconaMessaggio::Informazione);
  EXPECT_EQ(b.messaggiOrdine.Mostrati[0].Titolo, std::string("Brimora") + VERSIONE_PROGRAMMA);
  EXPECT_EQ(b.messaggiOrdine.Mostrati[1].Icona, IconaMessaggio::Nessuna);
  EXPECT_EQ(b.messaggiOrdine.Mostrati[1].Titolo, "");
}

// ---- The waiting phases --------------------------------------------------------------

struct CasoMotore {
  const char* Nome;
  int GiriSpento;  // waits before the engine runs
  bool ObdAcceso;
  int LettureBlocco1;  // block-1 reads before block 2 is written (or in all)
  int Commutazioni;    // status-field toggles while waiting for the engine
};

class AttesaMotore : public ::testing::TestWithParam<CasoMotore> {};

TEST_P(AttesaMotore, Letture) {
  const CasoMotore& c = GetParam();
  BancoObd b;
  b.lato.Protocollo = 6;
  b.lato.Centraline = {Motore()};
  if (!c.ObdAcceso) b.ecu->ImpostaElemento(2, 2, 0x10);
  b.ecu->ImpostaElemento(1, 37, c.GiriSpento > 0 ? 0 : 1);
  b.Ricerca = [&] {
    if (b.giri == c.GiriSpento) b.ecu->ImpostaElemento(1, 37, 1);
  };
  ASSERT_TRUE(b.Cerca());

  int letture = 0;
  const std::string blocco1 = "6:" + b.modello.TabellaBlocchi[1].Richiesta;
  for (const std::string& r : b.RichiesteRicerca()) {
    if (r.size() > 10 && r.substr(0, 6) == "6:4102" && r.substr(8, 2) == "10") break;  // the block-2 write
    letture += r == blocco1;
  }
  EXPECT_EQ(letture, c.LettureBlocco1);
  EXPECT_EQ(b.ecu->Conteggio(CMD_WRT_MEM2), c.ObdAcceso ? 2 : 1);
  EXPECT_EQ(b.finestraObd.CommutazioniSotto[V(27)], c.Commutazioni);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AttesaMotore,
    ::testing::Values(
        // Running from the start: 11 polls, then OBD off and 5 s of polls (50).
        CasoMotore{"AccesoObdAcceso", 0, true, 11, 0},
        // OBD already off: no write and no wait before the tries.
        CasoMotore{"AccesoObdSpento", 0, false, 11, 0},
        // Off for 30 polls: the counter stays at 10 and the field blinks from the
        // 11th poll on; then 21 polls with the engine running.
        CasoMotore{"AvviatoDopo30", 30, false, 51, 20}),
    [](const auto& i) { return std::string(i.param.Nome); });

// ---- Nothing found ---------------------------------------------------------------------

struct CasoNessuno {
  int Memorizzato;
  std::vector<Prova> Prove;
};

class NessunProtocollo : public ::testing::TestWithParam<CasoNessuno> {};

TEST_P(NessunProtocollo, FallisceEPoneIndietro) {
  const CasoNessuno& c = GetParam();
  BancoObd b;
  b.MemorizzaProtocollo(c.Memorizzato);
  b.lato.Protocollo = 0;  // no car answers
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.lato.Inizializzazioni(), c.Prove);
  EXPECT_EQ(b.ricerca->Esito(), ESITO_OBD_NESSUN_PROTOCOLLO);
  b.FineInRosso(30);
  // OBD, switched off for the search, is on again: the ECU is as it was.
  b.AttesoComePrima();
  EXPECT_EQ(b.ecu->Elemento(2, 2), 0x14);
  EXPECT_EQ(b.ricerca->Ripristino(), RipristinoObd::Riuscito);
  EXPECT_EQ(b.Box(), std::vector<std::string>{"restored"});
}

INSTANTIATE_TEST_SUITE_P(
    Casi, NessunProtocollo,
    ::testing::Values(CasoNessuno{2, Prove({{1, 2}, {1, 1}, {1, 3}}, 0)},
                      CasoNessuno{6, Prove({{4, 6}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}, 0)},
                      CasoNessuno{11, Prove({{4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}, {1, 1}, {1, 3}}, -1)},
                      // Protocols the search does not walk: no OBD request at all.
                      CasoNessuno{9, {}}, CasoNessuno{10, {}}, CasoNessuno{12, {}}));

TEST(RicercaProtocolloObd, GenericoSuHw3OttoCilindri) {
  for (bool trovato : {false, true}) {
    SCOPED_TRACE(trovato ? "found" : "not found");
    BancoObd b;
    b.famiglia = 0;  // Hw3
    b.ecu->ImpostaElemento(3, 1, 8);
    b.MemorizzaProtocollo(11);
    b.lato.Protocollo = trovato ? 5 : 0;
    b.lato.Centraline = {Motore()};
    std::vector<int32_t> protocolloAlleProve;
    b.ecu->Simulatore().ImpostaGestore(CMD_EOBD, [&](SimEcu::ModelloEcu& m, std::string_view q) {
      if (q.size() > 4 && q[4] == 0) protocolloAlleProve.push_back(static_cast<int32_t>(*m.Elemento(12, 1)));
      return std::optional<SimEcu::RispostaEcu>(b.lato.Esegui(q));
    });
    EXPECT_EQ(b.Cerca(), trovato);
    ASSERT_FALSE(protocolloAlleProve.empty());
    EXPECT_EQ(protocolloAlleProve.front(), 4) << "protocol 4 stands in for GENERIC during the tries";
    EXPECT_EQ(b.ecu->Elemento(12, 1), trovato ? 5 : 11);
    if (!trovato) b.AttesoComePrima();
  }
  // Another family keeps GENERIC during the tries.
  BancoObd b;
  b.ecu->ImpostaElemento(3, 1, 8);
  b.MemorizzaProtocollo(11);
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.ecu->Conteggio(CMD_WRIT_OBD_DATA), 0);
}

TEST(RicercaProtocolloObd, RiscritturaDelGenericoLimitata) {
  // GENERIC cannot be written back: three tries, then the installer is told, and the
  // rest is still put back.
  BancoObd b;
  b.famiglia = 0;
  b.ecu->ImpostaElemento(3, 1, 8);
  b.MemorizzaProtocollo(11);
  b.ecu->Guasta(CMD_WRIT_OBD_DATA, Guasto::Rifiuto, -1, 1);
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.ecu->Conteggio(CMD_WRIT_OBD_DATA), 1 + RicercaProtocolloObd::TENTATIVI_RIPRISTINO);
  EXPECT_EQ(b.ecu->Elemento(12, 1), 4);
  EXPECT_EQ(b.ecu->Elemento(2, 2), 0x14);
  EXPECT_EQ(b.ricerca->Ripristino(), RipristinoObd::NonRiuscito);
  EXPECT_EQ(b.ricerca->Esito(), ESITO_OBD_COMUNICAZIONE);
  b.FineInRosso(29);
  ASSERT_EQ(b.messaggiOrdine.Mostrati.size(), 1u);
  EXPECT_EQ(b.messaggiOrdine.Mostrati[0].Testo, "not restored");
  EXPECT_EQ(b.messaggiOrdine.Mostrati[0].Icona, IconaMessaggio::Avviso);
}

struct CasoIndirizzi {
  int N;
  int Provati;
};

class SenzaPid06 : public ::testing::TestWithParam<CasoIndirizzi> {};

TEST_P(SenzaPid06, IndirizziProvati) {
  const CasoIndirizzi& c = GetParam();
  BancoObd b;
  b.lato.Protocollo = 6;
  const std::array<std::array<uint8_t, 4>, 3> ind{kIndirizzo, kIndirizzo2, std::array<uint8_t, 4>{0, 0, 7, 0xEA}};
  for (const auto& a : ind) {
    SimEcu::CentralinaObd m = Motore(a);
    m.Supporto[0] = SimEcu::LatoObd::Supportati(0x00, {0x01, 0x03, 0x05});
    b.lato.Centraline.push_back(m);
  }
  b.lato.NumeroIndirizzi = static_cast<uint8_t>(c.N);
  EXPECT_FALSE(b.Cerca());
  for (int k = 0; k < 3; ++k) EXPECT_EQ(b.RichiestePid(0x00, ind[static_cast<size_t>(k)]), k < c.Provati ? 1 : 0);
  EXPECT_EQ(b.ricerca->Esito(), ESITO_OBD_NESSUN_PID);
  b.FineInRosso(31);
  EXPECT_EQ(b.ecu->Conteggio(CMD_WRIT_OBD_DATA), 0) << "nothing of the findings is written";
  b.AttesoComePrima();
}

INSTANTIATE_TEST_SUITE_P(Casi, SenzaPid06,
                         ::testing::Values(CasoIndirizzi{0, 1}, CasoIndirizzi{1, 2}, CasoIndirizzi{2, 3},
                                           CasoIndirizzi{5, 3}));

// ---- Cancel and failures -----------------------------------------------------------------

struct CasoAnnulla {
  const char* Nome;
  bool MotoreSpento;
  int Titolo;  // press once this title shows
  bool Ripristino;
};

class Annulla : public ::testing::TestWithParam<CasoAnnulla> {};

TEST_P(Annulla, LasciaLaCentralinaComEra) {
  const CasoAnnulla& c = GetParam();
  BancoObd b;
  b.lato.Protocollo = 6;
  b.lato.Centraline = {Motore()};
  if (c.MotoreSpento) b.ecu->ImpostaElemento(1, 37, 0);
  int giriNellaFase = 0;
  b.Ricerca = [&] {
    if (b.finestraObd.Titolo == V(c.Titolo) && ++giriNellaFase == 5) b.datiObd.RicercaObdAnnullata = true;
  };
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.ricerca->Esito(), ESITO_OBD_ANNULLATO);
  b.FineInRosso(32);
  EXPECT_TRUE(b.lato.Richieste().empty());
  b.AttesoComePrima();
  EXPECT_EQ(b.ricerca->Ripristino(), c.Ripristino ? RipristinoObd::Riuscito : RipristinoObd::NonNecessario);
  EXPECT_EQ(b.Box().size(), c.Ripristino ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Fasi, Annulla,
                         ::testing::Values(CasoAnnulla{"AttesaMotore", true, 27, false},
                                           CasoAnnulla{"ObdSpento", false, 26, true}),
                         [](const auto& i) { return std::string(i.param.Nome); });

TEST(RicercaProtocolloObd, PulsanteDuranteLeProveSenzaEffetto) {
  BancoObd b;
  b.MemorizzaProtocollo(4);
  b.lato.Protocollo = 8;
  b.lato.Centraline = {Motore()};
  b.lato.DurataInizioUs = 0;
  b.ecu->Simulatore().ImpostaGestore(CMD_EOBD, [&](SimEcu::ModelloEcu&, std::string_view q) {
    b.datiObd.RicercaObdAnnullata = true;
    return std::optional<SimEcu::RispostaEcu>(b.lato.Esegui(q));
  });
  EXPECT_TRUE(b.Cerca());
  EXPECT_EQ(b.ecu->Elemento(12, 1), 8);
}

struct CasoGuasto {
  const char* Nome;
  uint8_t Comando;
  Guasto Tipo;
  int Dopo;
  bool Modificata;  // the ECU was changed before the failure
};

class GuastoDurante : public ::testing::TestWithParam<CasoGuasto> {};

TEST_P(GuastoDurante, ErroreDiComunicazioneECentralinaComEra) {
  const CasoGuasto& c = GetParam();
  BancoObd b;
  b.lato.Protocollo = 6;
  b.lato.Centraline = {Motore()};
  b.ecu->ImpostaElemento(15, 5, 0x08);  // block 3 is written too
  b.Prepara = [&] { b.ecu->Guasta(c.Comando, c.Tipo, 1, c.Dopo); };
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.ricerca->Esito(), ESITO_OBD_COMUNICAZIONE) << b.ricerca->UltimoErrore();
  b.FineInRosso(29);
  b.AttesoComePrima();
  EXPECT_EQ(b.ricerca->Ripristino(), c.Modificata ? RipristinoObd::Riuscito : RipristinoObd::NonNecessario);
  // The table holds what the ECU holds.
  EXPECT_EQ(b.modello.Valore(12, 1), 6);
  EXPECT_EQ(b.modello.Valore(2, 2), 0x14);
}

INSTANTIATE_TEST_SUITE_P(
    Passi, GuastoDurante,
    ::testing::Values(CasoGuasto{"LetturaMotore", 0x0C, Guasto::Silenzio, 3, false},
                      CasoGuasto{"SpegnimentoObd", CMD_WRT_MEM2, Guasto::RispostaPersa, 0, true},
                      CasoGuasto{"LetturaBlocco12", CMD_READ_OBD_DATA, Guasto::Silenzio, 0, true},
                      CasoGuasto{"InizializzazioneMuta", CMD_EOBD, Guasto::Silenzio, 0, true},
                      CasoGuasto{"InizializzazioneRifiutata", CMD_EOBD, Guasto::Rifiuto, 0, true},
                      CasoGuasto{"Pid00", CMD_EOBD, Guasto::LinkPerso, 1, true},
                      CasoGuasto{"ScritturaBlocco12", CMD_WRIT_OBD_DATA, Guasto::RispostaPersa, 0, true},
                      CasoGuasto{"LetturaBlocco19", 0x92, Guasto::Silenzio, 0, true},
                      CasoGuasto{"ScritturaBlocco19", 0x93, Guasto::RispostaPersa, 0, true},
                      CasoGuasto{"PonteGuastoBlocco19", 0x93, Guasto::ErrorePipe, 0, true},
                      CasoGuasto{"ScritturaBlocco20", 0x9C, Guasto::Rifiuto, 0, true},
                      CasoGuasto{"AccensioneObd", CMD_WRT_MEM2, Guasto::RispostaPersa, 1, true},
                      CasoGuasto{"ScritturaBlocco3", CMD_WRT_MEM3, Guasto::RispostaPersa, 0, true}),
    [](const auto& i) { return std::string(i.param.Nome); });

TEST(RicercaProtocolloObd, InizializzazioneCorta) {
  // An initialisation reply of 8 bytes is a communication error, not "no protocol".
  BancoObd b;
  b.lato.Protocollo = 6;
  b.lato.Centraline = {Motore()};
  b.lato.DatiInizio = 2;
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.lato.Inizializzazioni().size(), 1u) << "the remaining protocols are not tried";
  b.FineInRosso(29);
  b.AttesoComePrima();
}

TEST(RicercaProtocolloObd, SenzaFinestraLungaNessunaRisposta) {
  // With a long window no longer than the normal one the ECU's initialisation
  // replies come too late for the bridge.
  BancoObd b;
  b.impostazioni.MolAttesaGlobale = 1;
  b.lato.Protocollo = 6;
  b.lato.Centraline = {Motore()};
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.ricerca->Esito(), ESITO_OBD_COMUNICAZIONE);
  b.AttesoComePrima();
}

TEST(RicercaProtocolloObd, ModoDirettoRifiutato) {
  BancoObd b;
  bool primo = true;
  auto rispondi = b.ponte.Rispondi;
  b.ponte.Rispondi = [&](const PonteFinto::Richiesta& q) {
    if (q.Comando == PIPE_IMPOSTA_MODO && primo) {
      primo = false;
      return PonteFinto::Risposta{4, 1, ""};
    }
    return rispondi(q);
  };
  EXPECT_FALSE(b.Cerca());
  EXPECT_EQ(b.ricerca->Esito(), ESITO_OBD_NESSUNO);
  b.FineInRosso(32);
  // No ECU traffic; the normal window and the earlier mode are sent all the same.
  EXPECT_EQ(b.RichiesteRicerca(), (std::vector<std::string>{"4:02", "8:FA000000", "4:01"}));
}

TEST(RicercaProtocolloObd, MessaggiNeiDizionariInstallati) {
  for (const char* file : {"dbm.diz", "dtz.diz"}) {
    CartellaTemporanea cartella;
    cartella.Scrivi("lingua.con", "0\r\n");
    ClsLingue d;
    d.PathDizionario(std::string(GSK_SOURCE_DIR) + "/data/lng/" + file);
    d.PathAttualeLingua(cartella.File("lingua.con"));
    d.LoadDizionario();
    const int16_t m = ModLingue::TrovaMarcatore(d, RicercaProtocolloObd::MARCATORE_DIZIONARIO);
    ASSERT_GE(m, 0) << file;
    for (int16_t lingua = 0; lingua <= d.UboundLingue(); ++lingua)
      for (int k = 1; k <= 2; ++k) {
        const std::string t = d.VoceDizionario(lingua, static_cast<int16_t>(m + k));
        EXPECT_TRUE(!t.empty() && t.front() != '[') << file << " language " << lingua << " text " << k;
      }
  }
}
