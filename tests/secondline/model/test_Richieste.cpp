// The request flags on a virtual clock: the polling step's priorities, the block
// transfers, the fuel switch, the cylinder switch-over, the 14 ms cadence with its
// countdowns, offline and the restart. The ECU is the simulator's second-line model,
// answering in-process on the scripted line.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <optional>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "secondline/model/ModZU315.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tools/ecusim/ModelloEcu.h"

using namespace BancoSecondaLinea;
namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
using CampiSecondaLinea::Cilindro;

namespace {

struct BancoDati {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  MessaggiFinti messaggi;
  OrologioVirtuale orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  TimerCollegamento timer{c};
  SimEcu::ModelloEcu ecu{SimEcu::FamigliaEcu::SecondaLinea};
  SimEcu::ModelloSecondaLinea& sl = ecu.SecondaLinea();
  RichiesteEcu& r = c.Richieste;
  DatiZU315& d = c.Dati;

  BancoDati() {
    cartella.Scrivi("BIN/SetCom.ini", "[AttesaGlobale_usec]\r\n100000\r\n[Idle_usec]\r\n2000\r\n[NumResend]\r\n1\r\n");
    c.Comm.ReadSetCom("\\BIN\\SetCom.ini");
    porta.Ecu = [this](const std::string& richiesta) {
      const SimEcu::RispostaEcu e = ecu.Esegui(richiesta);
      porta.RitardoRispostaUs = static_cast<double>(e.DurataUs);
      if (e.Silenzio) return std::string();
      return Risposta(static_cast<uint8_t>(richiesta[3]), e.Esito == 0 ? e.Dati : std::string(), e.Esito);
    };
    orologio.ImpostaTimer(&timer);
    EXPECT_TRUE(orologio.EseguiFinche([&] { return c.Comm.ComState == COM_LIBERA && !c.Comm.WDogPresente; }, 5e6));
    r.EcuVerificata = true;
    porta.Richieste.clear();
  }
  // The commands sent since the last call, keep-alives left out.
  std::vector<int> Comandi() {
    std::vector<int> v;
    for (const auto& q : porta.Richieste)
      if (static_cast<uint8_t>(q[3]) != CMD_GET_ECO) v.push_back(static_cast<uint8_t>(q[3]));
    porta.Richieste.clear();
    return v;
  }
  // The data of the last request with that command.
  std::string UltimiDati(uint8_t comando) const {
    for (auto q = porta.Richieste.rbegin(); q != porta.Richieste.rend(); ++q)
      if (static_cast<uint8_t>((*q)[3]) == comando) return q->substr(4, q->size() - 5);
    return {};
  }
  // An ECU handler of one's own for a command.
  void Gestore(uint8_t comando, std::function<std::optional<SimEcu::RispostaEcu>(std::string_view)> g) {
    ecu.ImpostaGestore(comando, [g](SimEcu::ModelloEcu&, std::string_view q) { return g(q); });
  }
};

SimEcu::RispostaEcu Esito(uint8_t esito, std::string dati = {}) {
  SimEcu::RispostaEcu e;
  e.Esito = esito;
  e.Dati = std::move(dati);
  return e;
}

}  // namespace

TEST(Richieste, PassoFermoSenzaLinkLiberoOEcuVerificata) {
  BancoDati b;
  b.r.RICH_LEGGI_MEM1 = RichiesteEcu::SI;
  b.r.EcuVerificata = false;
  ModZU315::EseguiRichiestaEcu(b.c);
  b.r.EcuVerificata = true;
  b.c.Comm.ComState = COM_ATTESA;
  ModZU315::EseguiRichiestaEcu(b.c);
  b.c.Comm.ComState = COM_LIBERA;
  EXPECT_TRUE(b.Comandi().empty());
  EXPECT_EQ(b.r.RICH_LEGGI_MEM1, RichiesteEcu::SI);
  ModZU315::EseguiRichiestaEcu(b.c);
  EXPECT_EQ(b.Comandi(), std::vector<int>{CMD_READ_MEM1});
  EXPECT_EQ(b.r.RICH_LEGGI_MEM1, RichiesteEcu::NO);
}

// A write waits for its block's read; after it, the block is read back. One flag a
// step, in the order of the table.
TEST(Richieste, PrioritaLetturaPrimaDellaScrittura) {
  BancoDati b;
  auto& r = b.r;
  r.RICH_SCRIVI_BLOCCO3 = r.RICH_LEGGI_BLOCCO3 = r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = RichiesteEcu::SI;
  r.RICH_LEGGI_COLLAUDO = RichiesteEcu::SI;
  for (int i = 0; i < 7; ++i) ModZU315::EseguiRichiestaEcu(b.c);
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_MEM3, CMD_WRT_MEM3, CMD_READ_MEM3, CMD_READ_DCOL_FL, CMD_READ_MEM2,
                                            CMD_READ_MEM1}));
  EXPECT_EQ(b.c.Comm.MemoDataCollaudo.size(), 6u + CampiSecondaLinea::Collaudo::LUNGHEZZA);
  EXPECT_EQ(b.d.Blocco3.Bobine, 4);
  EXPECT_EQ(b.d.Blocco2.OreGas, 120);
}

// A block write that fails (here the ECU refuses it and its resend, and the link
// restarts) does not lose its edits: the read-back overwrites the record they were
// merged into, and the retry merges them again, so the ECU gets them once it takes
// the write. A field edited again meanwhile keeps the newer edit.
TEST(Richieste, ScritturaFallitaTieneLeModifiche) {
  BancoDati b;
  auto& r = b.r;
  int rifiuti = 2;
  b.Gestore(CMD_WRT_MEM3, [&](std::string_view) -> std::optional<SimEcu::RispostaEcu> {
    if (rifiuti-- > 0) {
      b.d.ModificheBlocco3.Cilindri = 6;  // an edit made while the write was on the line
      return Esito(254);
    }
    return std::nullopt;
  });
  b.d.ModificheBlocco3.Target = 5;
  r.RICH_SCRIVI_BLOCCO3 = r.RICH_LEGGI_BLOCCO3 = RichiesteEcu::SI;
  for (int i = 0; i < 8 && (r.RICH_SCRIVI_BLOCCO3 || r.RICH_LEGGI_BLOCCO3); ++i) {
    ASSERT_TRUE(b.orologio.EseguiFinche([&] { return b.c.Comm.ComState == COM_LIBERA && !b.c.Comm.WDogPresente; }, 5e6));
    r.EcuVerificata = true;
    r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_COLLAUDO = r.RICH_LEGGI_TABELLA_COR = RichiesteEcu::NO;
    r.RICH_LEGGI_BLOCCO7 = r.RICH_LEGGI_CAMPIONI = r.RICH_LEGGI_COMPENSAZIONI = RichiesteEcu::NO;
    ModZU315::EseguiRichiestaEcu(b.c);
  }
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_MEM3, CMD_WRT_MEM3, CMD_WRT_MEM3, CMD_READ_MEM3, CMD_WRT_MEM3,
                                            CMD_READ_MEM3}));
  EXPECT_EQ(static_cast<int8_t>(b.sl.Blocco3()[B3::TARGET]), 5);
  EXPECT_EQ(static_cast<uint8_t>(b.sl.Blocco3()[B3::CILINDRI]), 6);
  EXPECT_EQ(b.d.Blocco3.Target, 5);
  EXPECT_EQ(b.d.ModificheBlocco3.Target, 255);
}

// The flash save and the mode toggle rank after the block writes, before the reads.
TEST(Richieste, SalvataggioEModoDopoLeScritture) {
  BancoDati b;
  auto& r = b.r;
  b.d.Blocco2.ModoEcu = B2::MODO_RUN;
  r.RICH_LEGGI_MEM1 = r.RICH_MODO_ECU = r.RICH_SALVA_FLASH = r.RICH_SCRIVI_BLOCCO2 = RichiesteEcu::SI;
  for (int i = 0; i < 5; ++i) ModZU315::EseguiRichiestaEcu(b.c);
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_WRT_MEM2, CMD_SAVE_FLASH, CMD_SET_ECU_SLAVE, CMD_READ_MEM2,
                                            CMD_READ_MEM1}));
  EXPECT_FALSE(r.RICH_SALVA_FLASH || r.RICH_MODO_ECU);
  EXPECT_EQ(b.sl.Salvataggi(), 1);
}

// A block-2 read that keeps failing (here: the ECU's reply lacks a byte, so nothing
// is decoded) stays raised and holds back the live data below it.
TEST(Richieste, LetturaBlocco2CheFallisceFermaITempiReali) {
  BancoDati b;
  b.Gestore(CMD_READ_MEM2, [&](std::string_view) { return Esito(0, b.sl.Blocco2().substr(0, 13)); });
  b.d.Blocco2.OreGas = 7;
  b.r.RICH_LEGGI_BLOCCO2 = b.r.RICH_LEGGI_MEM1 = RichiesteEcu::SI;
  for (int i = 0; i < 3; ++i) ModZU315::EseguiRichiestaEcu(b.c);
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_MEM2, CMD_READ_MEM2, CMD_READ_MEM2}));
  EXPECT_EQ(b.r.RICH_LEGGI_BLOCCO2, RichiesteEcu::SI);
  EXPECT_EQ(b.r.RICH_LEGGI_MEM1, RichiesteEcu::SI);
  EXPECT_EQ(b.d.Blocco2.OreGas, 7);
}

// The same for the commissioning data, which are written back after a firmware
// update: a reply without all 16 bytes is no read, and the data kept stay.
TEST(Richieste, DatiDiCollaudoSoloInteri) {
  BancoDati b;
  const std::string intera = Risposta(CMD_READ_DCOL_FL, std::string(CampiSecondaLinea::Collaudo::LUNGHEZZA, '\x06'));
  b.c.Comm.MemoDataCollaudo = intera;
  b.Gestore(CMD_READ_DCOL_FL, [](std::string_view) { return Esito(0, std::string(10, '\x01')); });
  b.r.RICH_LEGGI_COLLAUDO = RichiesteEcu::SI;
  for (int i = 0; i < 2; ++i) ModZU315::EseguiRichiestaEcu(b.c);
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_DCOL_FL, CMD_READ_DCOL_FL}));
  EXPECT_EQ(b.r.RICH_LEGGI_COLLAUDO, RichiesteEcu::SI);
  EXPECT_EQ(b.c.Comm.MemoDataCollaudo, intera);
}

TEST(Richieste, Blocco7SuUnaEcuSenza) {
  BancoDati b;
  b.d.Blocco7Supportato = false;
  b.d.Blocco7DaScrivere = std::string(96, '\x01');
  b.r.RICH_SCRIVI_BLOCCO7 = RichiesteEcu::SI;
  for (int i = 0; i < 3; ++i) ModZU315::EseguiRichiestaEcu(b.c);
  EXPECT_TRUE(b.Comandi().empty());
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, "*** VERSIONE ECU NON AGGIORANTA");
  EXPECT_EQ(b.r.RICH_SCRIVI_BLOCCO7, RichiesteEcu::NO);
  EXPECT_EQ(b.r.RICH_LEGGI_BLOCCO7, RichiesteEcu::NO);
  EXPECT_EQ(b.d.Blocco7, std::string(96, '\0'));
  EXPECT_FALSE(ModZU315::RichiediScritturaBlocco(b.c, 1));
  EXPECT_FALSE(ModZU315::RichiediLetturaBlocco(b.c, 4));
}

// The flash save waits longer, never for half an hour, and the normal wait is back
// afterwards.
TEST(Richieste, SalvataggioFlashConAttesaLimitata) {
  BancoDati b;
  b.c.Comm.AttesaGlobaleDefault_usec = 4e6;
  b.c.Comm.AttesaGlobale_usec_Default();
  b.c.Comm.MolAttesaGlobale = 500;
  double attesa = 0;
  b.Gestore(CMD_SAVE_FLASH, [&](std::string_view) {
    attesa = b.c.Comm.AttesaGlobale_usec;
    return std::nullopt;
  });
  EXPECT_TRUE(ModZU315::InviaSalvaFlash(b.c));
  EXPECT_EQ(attesa, 30e6);
  EXPECT_EQ(b.c.Comm.AttesaGlobale_usec, 4e6);
  EXPECT_EQ(b.sl.Salvataggi(), 1);
  EXPECT_EQ(Hex(b.porta.Richieste.back()), "410204150052");

  b.d.Blocco2.ModoEcu = 2;
  b.Comandi();
  EXPECT_FALSE(ModZU315::InviaModoEcu(b.c));
  EXPECT_TRUE(b.Comandi().empty());
}

TEST(Richieste, CommutazioneCarburanteObiettivo) {
  const struct {
    int Richiesto, Attuale, Stato0;
    int Obiettivo;
  } casi[] = {{0, 0, 0, 3}, {3, 3, 3, 0}, {3, 0, 1, 3}, {3, 0, 0, 0}};
  for (const auto& k : casi) {
    BancoDati b;
    b.sl.ImpostaModo(SimEcu::ModelloSecondaLinea::Slave);
    b.sl.Blocco2()[B2::MODO_ECU] = 1;
    b.sl.Blocco2()[B2::CARBURANTE_RICHIESTO] = static_cast<char>(k.Richiesto);
    b.sl.Blocco2()[B2::CARBURANTE_ATTUALE] = static_cast<char>(k.Attuale);
    b.sl.Blocco3()[Cilindro(B3::STATO_INIETTORI, 0, 1)] = static_cast<char>(k.Stato0);
    b.d.TempoReale.Rpm = 800;
    b.r.RICH_COMMUTA_CARBURANTE = 1;
    ModZU315::CommutaCarburante(b.c);
    EXPECT_EQ(static_cast<uint8_t>(b.UltimiDati(CMD_WRT_MEM2)[B2::CARBURANTE_RICHIESTO]), k.Obiettivo)
        << k.Richiesto << k.Attuale << k.Stato0;
    // Already in slave: the two reads and the write only.
    EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_MEM2, CMD_READ_MEM3, CMD_WRT_MEM2}));
    EXPECT_EQ(b.r.RICH_COMMUTA_CARBURANTE, 0);
  }
  // The engine at 100 rpm is not running: the reads only.
  BancoDati b;
  b.d.TempoReale.Rpm = 100;
  b.r.RICH_COMMUTA_CARBURANTE = 1;
  ModZU315::CommutaCarburante(b.c);
  EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_MEM2, CMD_READ_MEM3}));
  EXPECT_EQ(b.r.RICH_COMMUTA_CARBURANTE, 0);
}

// In run the tool holds the ECU in slave while it switches, and gives it back in run
// whatever happens: after the fuel followed, after eight reads without it, and after
// an exchange that failed.
TEST(Richieste, CommutazioneCarburanteDallaModalitaRun) {
  {
    BancoDati b;
    b.d.TempoReale.Rpm = 800;
    ModZU315::CommutaCarburante(b.c);
    EXPECT_EQ(b.Comandi(), (std::vector<int>{CMD_READ_MEM2, CMD_READ_MEM3, CMD_SET_ECU_SLAVE, CMD_READ_MEM2, CMD_WRT_MEM2,
                                              CMD_READ_MEM2, CMD_SET_ECU_RUN}));
    EXPECT_EQ(b.sl.ModoEcu(), SimEcu::ModelloSecondaLinea::Run);
    EXPECT_EQ(b.sl.Blocco2()[B2::CARBURANTE_ATTUALE], 3);
  }
  {
    BancoDati b;
    b.d.TempoReale.Rpm = 800;
    // An ECU that takes the request but does not switch.
    b.Gestore(CMD_WRT_MEM2, [](std::string_view) { return Esito(0); });
    const double t0 = b.orologio.Microsecondi();
    ModZU315::CommutaCarburante(b.c);
    std::vector<int> attesi = {CMD_READ_MEM2, CMD_READ_MEM3, CMD_SET_ECU_SLAVE, CMD_READ_MEM2, CMD_WRT_MEM2};
    attesi.insert(attesi.end(), 8, CMD_READ_MEM2);
    attesi.push_back(CMD_SET_ECU_RUN);
    EXPECT_EQ(b.Comandi(), attesi);
    EXPECT_GE(b.orologio.Microsecondi() - t0, 8 * 250000);
    EXPECT_EQ(b.sl.ModoEcu(), SimEcu::ModelloSecondaLinea::Run);
  }
  {
    BancoDati b;
    b.d.TempoReale.Rpm = 800;
    b.Gestore(CMD_WRT_MEM2, [](std::string_view) { return Esito(254); });
    ModZU315::CommutaCarburante(b.c);
    const std::vector<int> v = b.Comandi();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), CMD_SET_ECU_RUN);
    EXPECT_EQ(b.sl.ModoEcu(), SimEcu::ModelloSecondaLinea::Run);
    EXPECT_EQ(b.r.RICH_COMMUTA_CARBURANTE, 0);
  }
  {
    // The write gets no reply, and after it the port takes a while to open again: the
    // run still goes out once the link is back.
    BancoDati b;
    b.d.TempoReale.Rpm = 800;
    b.Gestore(CMD_WRT_MEM2, [&](std::string_view) {
      b.porta.Fallisci("ApriCom", EIO, 2);
      SimEcu::RispostaEcu e;
      e.Silenzio = true;
      return std::optional<SimEcu::RispostaEcu>(e);
    });
    ModZU315::CommutaCarburante(b.c);
    const std::vector<int> v = b.Comandi();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back(), CMD_SET_ECU_RUN);
    EXPECT_EQ(b.sl.ModoEcu(), SimEcu::ModelloSecondaLinea::Run);
    EXPECT_EQ(b.r.RICH_COMMUTA_CARBURANTE, 0);
  }
}

TEST(Richieste, CommutazioneCilindri) {
  constexpr uint8_t N = 255;
  const struct {
    const char* Nome;
    int Attuale, Chiave;
    int Attiva, Cilindro, Modo;
    std::array<uint8_t, 8> Stati;
    std::array<uint8_t, 8> Modifiche;
    bool Programma, Finito;
  } casi[] = {
      {"one to gas from 0", 3, 1, 1, 2, 3, {0, 0, 0, 0}, {N, N, 1, N, N, N, N, N}, true, false},
      {"one to gas from 1", 3, 1, 1, 2, 3, {0, 0, 1, 0}, {N, N, 2, N, N, N, N, N}, true, true},
      {"one to gas from 4", 3, 1, 1, 0, 3, {4}, {3, N, N, N, N, N, N, N}, true, true},
      {"all to gas", 3, 1, 2, 4, 3, {0, 1, 4, 3, 0}, {1, 2, 3, N, N, N, N, N}, true, false},
      {"all to gas, none at 0", 3, 1, 2, 3, 3, {1, 3, 3}, {2, N, N, N, N, N, N, N}, true, true},
      {"second gas state", 3, 1, 1, 1, 4, {0, 3}, {N, 4, N, N, N, N, N, N}, true, true},
      {"back to petrol", 3, 1, 1, 0, 0, {4}, {0, N, N, N, N, N, N, N}, true, true},
      {"petrol running, one to gas", 0, 1, 1, 0, 3, {0}, {1, N, N, N, N, N, N, N}, true, true},
      {"key off, back to petrol from 2", 5, 0, 1, 0, 0, {2}, {N, N, N, N, N, N, N, N}, true, true},
      {"petrol, all to gas", 0, 1, 2, 2, 3, {0, 3, 0}, {1, N, N, N, N, N, N, N}, true, true},
  };
  for (const auto& k : casi) {
    OrologioVirtuale o;
    PortaFinta porta{o};
    CartellaTemporanea cartella;
    ContestoSecondaLinea c{cartella.Percorso(), o, porta};
    c.Dati.Blocco2.CarburanteAttuale = static_cast<uint8_t>(k.Attuale);
    c.Dati.TempoReale.Chiave = static_cast<uint8_t>(k.Chiave);
    c.Dati.Blocco3.StatoIniettori = k.Stati;
    c.Richieste.CommutazioneCilindriAttiva = static_cast<uint8_t>(k.Attiva);
    c.Richieste.CilindroCommutazione = static_cast<uint8_t>(k.Cilindro);
    c.Richieste.ModoCommutazioneCilindri = static_cast<int16_t>(k.Modo);
    ModZU315::GestisciCommutazioneCilindri(c);
    EXPECT_EQ(c.Dati.ModificheBlocco3.StatoIniettori, k.Modifiche) << k.Nome;
    EXPECT_EQ(c.Richieste.RitardoScritturaBlocco3 == 1.0, k.Programma) << k.Nome;
    EXPECT_EQ(c.Richieste.CommutazioneCilindriAttiva == 0, k.Finito) << k.Nome;
    EXPECT_EQ(c.Richieste.ModoCommutazioneCilindri == -1, k.Finito) << k.Nome;
  }
}

// The 14 ms cadence on virtual ticks: which slot does what, and the countdowns.
TEST(Richieste, CadenzaDelTimer) {
  OrologioVirtuale o;
  PortaFinta porta{o};
  CartellaTemporanea cartella;
  MessaggiFinti messaggi;
  ContestoSecondaLinea c{cartella.Percorso(), o, porta};
  RichiesteEcu& r = c.Richieste;
  c.Comm.ComState = COM_RICERCA;  // no ECU: the step serves nothing
  r.EcuVerificata = true;
  std::vector<uint64_t> correzione, compensazioni, collaudo, carburante;
  r.Ganci.ScriviTabellaCorrezione = [&](ContestoSecondaLinea& k) {
    correzione.push_back(k.Richieste.TickTimer2);
    return false;
  };
  r.Ganci.ScriviTabelleCompensazione = [&](ContestoSecondaLinea& k) {
    compensazioni.push_back(k.Richieste.TickTimer2);
    k.Richieste.RitardoScritturaCompensazioni = 6;  // a page edits again meanwhile
    return true;
  };
  r.Ganci.ScriviDatiCollaudo = [&](ContestoSecondaLinea& k) {
    collaudo.push_back(k.Richieste.TickTimer2);
    return true;
  };
  r.RitardoScritturaBlocco2 = 1.0;
  r.RitardoScritturaBlocco3 = 1.0;
  r.RitardoScritturaBlocco7 = 2.0;
  r.RitardoScritturaCorrezione = 2.0;
  r.RitardoScritturaCompensazioni = 6;
  r.AttesaScritturaCollaudo = 6;
  std::map<std::string, uint64_t> primo;
  auto segna = [&](const char* nome, bool acceso) {
    if (acceso && !primo.count(nome)) primo[nome] = r.TickTimer2;
  };
  for (int t = 1; t <= 60; ++t) {
    if (t == 17) r.RICH_COMMUTA_CARBURANTE = 1;
    ModZU315::PassoTimerRichieste(c);
    segna("W2", r.RICH_SCRIVI_BLOCCO2);
    segna("W3", r.RICH_SCRIVI_BLOCCO3);
    segna("W7", r.RICH_SCRIVI_BLOCCO7);
    segna("MEM1", r.RICH_LEGGI_MEM1);
    segna("R2", r.RICH_LEGGI_BLOCCO2 && !r.RICH_SCRIVI_BLOCCO2);
    segna("R3", r.RICH_LEGGI_BLOCCO3 && !r.RICH_SCRIVI_BLOCCO3);
    if (t >= 17 && r.RICH_COMMUTA_CARBURANTE == 0) segna("fuel", true);
  }
  EXPECT_EQ(primo["W2"], 4u);
  EXPECT_EQ(primo["W3"], 8u);
  EXPECT_EQ(primo["W7"], 16u);
  EXPECT_EQ(primo["MEM1"], 8u);
  EXPECT_EQ(primo["fuel"], 18u);
  EXPECT_EQ(correzione, (std::vector<uint64_t>{4, 40}));  // failed: again 9 slots later
  EXPECT_EQ(compensazioni, (std::vector<uint64_t>{20, 40, 60}));
  EXPECT_EQ(collaudo, std::vector<uint64_t>{20});
  EXPECT_EQ(r.AttesaScritturaCollaudo, 0);

  // The periodic reads, each taken as soon as it is raised.
  ModZU315::FermaRichiesteOffline(c);
  r.RICH_LEGGI_MEM1 = r.RICH_LEGGI_BLOCCO2 = r.RICH_LEGGI_BLOCCO3 = RichiesteEcu::NO;
  r.TickTimer2 = 0;
  std::map<std::string, std::vector<uint64_t>> letture;
  auto prendi = [&](const char* nome, int16_t& flag) {
    if (flag) letture[nome].push_back(r.TickTimer2);
    flag = RichiesteEcu::NO;
  };
  for (int t = 1; t <= 110; ++t) {
    ModZU315::PassoTimerRichieste(c);
    prendi("MEM1", r.RICH_LEGGI_MEM1);
    prendi("R2", r.RICH_LEGGI_BLOCCO2);
    prendi("R3", r.RICH_LEGGI_BLOCCO3);
  }
  EXPECT_EQ(letture["MEM1"].size(), 13u);
  EXPECT_EQ(letture["MEM1"].back(), 104u);
  EXPECT_EQ(letture["R2"], (std::vector<uint64_t>{24, 48, 72, 96}));
  EXPECT_EQ(letture["R3"], (std::vector<uint64_t>{54, 108}));

  // Before the ECU is accepted the cadence does not run.
  r.EcuVerificata = false;
  const uint64_t t = r.TickTimer2;
  ModZU315::PassoTimerRichieste(c);
  EXPECT_EQ(r.TickTimer2, t);
}

TEST(Richieste, OfflineERiavvio) {
  OrologioVirtuale o;
  PortaFinta porta{o};
  CartellaTemporanea cartella;
  ContestoSecondaLinea c{cartella.Percorso(), o, porta};
  RichiesteEcu& r = c.Richieste;
  r.RICH_SCRIVI_BLOCCO3 = r.RICH_SCRIVI_BLOCCO7 = RichiesteEcu::SI;
  r.RICH_CANCELLA_CAMPIONI_GAS = RichiesteEcu::SI;
  r.RitardoScritturaCompensazioni = 6;
  r.EcuVerificata = true;
  ModZU315::RialzaLettureRiavvio(c);
  EXPECT_TRUE(r.RICH_LEGGI_MEM1);
  EXPECT_TRUE(r.RICH_LEGGI_BLOCCO2);
  EXPECT_FALSE(r.RICH_LEGGI_BLOCCO3);  // its write is raised
  EXPECT_FALSE(r.RICH_LEGGI_BLOCCO7);
  EXPECT_TRUE(r.RICH_LEGGI_TABELLA_COR);
  EXPECT_FALSE(r.RICH_LEGGI_COMPENSAZIONI);
  EXPECT_TRUE(r.RICH_LEGGI_COLLAUDO);
  EXPECT_TRUE(r.RICH_LEGGI_CAMPIONI);
  EXPECT_EQ(r.CampioniDaLeggere, -1);
  EXPECT_TRUE(c.Dati.RicaricaPagineBlocco3);
  EXPECT_FALSE(r.EcuVerificata);

  // Offline nothing is sent: every pending edit lands in its record, whatever its
  // countdown had reached, block 7's change too; nothing stays pending.
  c.Dati.ModificheBlocco3.Target = 3;
  c.Dati.ModificheBlocco2.OreGas = 50;
  r.RitardoScritturaBlocco3 = 1.0;
  r.RitardoScritturaBlocco2 = 0.5;
  c.Dati.Blocco7.assign(96, '\0');
  c.Dati.Blocco7DaScrivere.assign(96, '\x01');
  r.RitardoScritturaBlocco7 = 2.0;
  r.RICH_COMMUTA_CARBURANTE = 1;
  r.CommutazioneCilindriAttiva = 2;
  r.ModoCommutazioneCilindri = 3;
  ModZU315::FermaRichiesteOffline(c);
  EXPECT_EQ(c.Dati.Blocco3.Target, 3);
  EXPECT_EQ(c.Dati.Blocco2.OreGas, 50);
  EXPECT_EQ(c.Dati.Blocco7, std::string(96, '\x01'));
  EXPECT_EQ(c.Dati.ModificheBlocco2.OreGas, 0);
  EXPECT_EQ(c.Dati.ModificheBlocco3.Target, 255);
  EXPECT_FALSE(r.RICH_SCRIVI_BLOCCO3 || r.RICH_SCRIVI_BLOCCO7 || r.RICH_CANCELLA_CAMPIONI_GAS);
  EXPECT_EQ(r.RitardoScritturaBlocco3 + r.RitardoScritturaBlocco2 + r.RitardoScritturaCompensazioni, 0);
  EXPECT_EQ(r.RICH_COMMUTA_CARBURANTE, 0);
  EXPECT_EQ(r.CommutazioneCilindriAttiva, 0);
  EXPECT_EQ(r.ModoCommutazioneCilindri, -1);
}
