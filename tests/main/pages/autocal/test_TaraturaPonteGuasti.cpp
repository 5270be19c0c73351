// Whole calibrations (map method) through the real bridge that fail in one of phases
// 3 to 6: the engine switched off, the fuel changed, the gas pressure outside the
// pressure table, the engine stalling at idle, the map write refused until the bridge
// gives the link up, the ECU going deaf; and the easy method failing after it wrote
// the MultiAir table. Each run ends with its code and its text, and the restore (at
// once, or after the reconnection when the link was lost) leaves the ECU's memories
// exactly as they were before the run.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/ComandoEcu.h"
#include "tests/main/pages/autocal/BancoTaraturaPonte.h"

using namespace Taratura;
using BancoTaraturaPonte::GiraFinche;
using BancoTaraturaPonte::Memorie;

namespace {

class TaraturaPonteGuasti : public BancoTaraturaPonte::Banco {
 protected:
  void SetUp() override { Prepara({}); }
  void Prepara(const BancoTaraturaPonte::Opzioni& o) {
    ASSERT_NO_FATAL_FAILURE(Avvia(o));
    // The pressure table enabled in the ECU before the run, its range below 9000 mbar.
    p->sim->Accedi([](SimEcu::ModelloEcu& m) { m.ImpostaElemento(9, 30, 1); });
  }
  // The fault goes in once, when the run enters the phase; the run's closing text
  // (the one that waits for Cancel) and the memories then are kept as they first
  // show; and whether the reconnect marker was ever seen set.
  void GuastoInFase(int32_t fase, std::function<void()> guasta) {
    testoFinale.clear();
    marcatoreVisto = false;
    Ogni = [this, fase, guasta = std::move(guasta), fatto = false]() mutable {
      if (!fatto && pagina->Motore().Stato.FaseTaratura == fase) {
        fatto = true;
        guasta();
      }
      if (f->Sessione().Dati.MarcatoreAutoTaratura == -1.0) marcatoreVisto = true;
      const std::string m = pagina->Messaggio();
      if (testoFinale.empty() && m.find(V(Voce::PREMI) + " < " + V(Voce::TASTO_ANNULLA) + " >") != std::string::npos) {
        testoFinale = m;
        memorieAllaFine = Istantanea();
        if (AllaFine) AllaFine();
      }
    };
  }
  // The run ended; the reconnect marker may already be taken by the reconnection.
  bool EseguiFinoAllaFine(int ms) {
    const bool finita = Esegui(ms);
    if (f->Sessione().Dati.MarcatoreAutoTaratura == -1.0) marcatoreVisto = true;
    return finita;
  }
  // The ECU connected again, the restore done and no command waiting.
  bool Ricollegata(const Memorie& prima, int ms = 60000) {
    return GiraFinche(
        [&] {
          return p->b.c->Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA &&
                 f->Sessione().Dati.MarcatoreAutoTaratura == 0.0 && f->Sessione().Comandi.SlotComandoPendente == 0 &&
                 Istantanea() == prima;
        },
        ms);
  }
  int Conteggio(uint8_t comando) {
    int n = 0;
    for (const SimEcu::Scambio& s : p->sim->Scambi())
      if (s.Richiesta.size() > 3 && static_cast<uint8_t>(s.Richiesta[3]) == comando) ++n;
    return n;
  }

  std::string testoFinale;
  Memorie memorieAllaFine;
  bool marcatoreVisto = false;
  std::function<void()> AllaFine;
};

}  // namespace

// A failure in each of phases 3 to 6 that leaves the link up: its code, its text
// first in the closing message, the restore at once and nothing left out.
TEST_F(TaraturaPonteGuasti, GuastoInOgniFaseERipristino) {
  struct Caso {
    const char* nome;
    int32_t fase;
    std::function<void()> guasta;
    int32_t esito;
    int voce;
  } casi[] = {
      {"engine off in phase 3", 3,
       [this] { motore->Imposta([](SimEcu::LettureMotore& l) { l.Acceso = false; }); },
       ESITO_MOTORE_SPENTO, Voce::MOTORE_FERMO},
      {"gas asked in phase 4", 4, [this] { motore->ChiediCarburante(3); }, ESITO_CARBURANTE,
       Voce::CARBURANTE},
      {"gas pressure in phase 5", 5,
       [this] { motore->Imposta([](SimEcu::LettureMotore& l) { l.PressioneGas = 9000; }); },
       ESITO_PRESSIONE, Voce::PRESSIONE},
      {"stall in phase 6", 6,
       [this] { motore->Imposta([](SimEcu::LettureMotore& l) { l.Giri = 0; }); },
       ESITO_MOTORE_FERMO, Voce::MOTORE_FERMO},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    motore->Imposta([](SimEcu::LettureMotore& l) {
      l = SimEcu::LettureMotore{};
      l.RitardoCommutazioneUs = 800000;
    });
    motore->ImpostaCarburante(0);
    pianta->Imposta([](SimEcu::ParametriPianta& q) { q = SimEcu::ParametriPianta{}; });
    ASSERT_TRUE(GiraFinche([&] { return f->Sessione().Comandi.SlotComandoPendente == 0; }, 10000));
    const Memorie prima = Istantanea();
    GuastoInFase(c.fase, c.guasta);
    ASSERT_TRUE(Esegui()) << pagina->Messaggio();
    EXPECT_EQ(pagina->Motore().UltimoEsito, c.esito) << pagina->Motore().Stato.Motivo;
    EXPECT_EQ(pagina->Motore().Stato.FaseTaratura, c.fase);
    EXPECT_EQ(testoFinale.rfind(V(c.voce), 0), 0u) << testoFinale;
    EXPECT_TRUE(pagina->Motore().NonRipristinati.empty());
    EXPECT_FALSE(marcatoreVisto) << "nothing left for the next connection";
    EXPECT_TRUE(memorieAllaFine == prima) << "restored before the closing message";
    EXPECT_TRUE(Istantanea() == prima);
    EXPECT_EQ(Conteggio(CMD_WRIT_DCOL), 1) << "block 5 only by the restore: never marked calibrated";
  }
}

// A write of phase 6 refused at the first try and at the bridge's resends (the map,
// or block 15 once the map is in and block 5 marked): the bridge reports the link
// lost, the run ends with code 4; the reconnection the run asks for brings the
// restore: the old map, block 5 unmarked, every memory as before.
TEST_F(TaraturaPonteGuasti, ScritturaRifiutataInFase6) {
  struct Caso {
    uint8_t comando;
    int marcature;  // block 5 writes of the run before the restore
  } casi[] = {{CMD_WRT_TBL_COR, 0}, {CMD_WRIT_MEM6, 1}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(static_cast<int>(c.comando));
    ASSERT_TRUE(GiraFinche([&] { return f->Sessione().Comandi.SlotComandoPendente == 0; }, 10000));
    const Memorie prima = Istantanea();
    GuastoInFase(6, [this, &c] { p->sim->GuastoComando(c.comando, SimEcu::Guasto::ConEsito(254), 3); });
    int marcature = -1;
    AllaFine = [this, &marcature] { marcature = Conteggio(CMD_WRIT_DCOL); };
    ASSERT_TRUE(EseguiFinoAllaFine(120000)) << pagina->Messaggio();
    EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_COMUNICAZIONE) << pagina->Motore().Stato.Motivo;
    EXPECT_EQ(testoFinale.rfind(V(Voce::COMUNICAZIONE), 0), 0u) << testoFinale;
    EXPECT_EQ(marcature, c.marcature);
    EXPECT_FALSE(memorieAllaFine == prima) << "not restored over the lost link";
    EXPECT_TRUE(Ricollegata(prima));
    EXPECT_TRUE(marcatoreVisto) << "the restore left to the next connection";
    AllaFine = nullptr;
    p->sim->RimuoviGuasti();
  }
}

// The map write acknowledged with the boot loader's short reply, three times, and not
// carried out: the bridge passes the replies on as good ones, so only the read-back
// shows the ECU kept its old map. The run ends with code 4, block 5 is never marked
// calibrated, and the restore (the link is up) leaves the memories as before the run.
TEST_F(TaraturaPonteGuasti, MappaNonPresaDietroRispostaBootCorta) {
  ASSERT_TRUE(GiraFinche([&] { return f->Sessione().Comandi.SlotComandoPendente == 0; }, 10000));
  const Memorie prima = Istantanea();
  GuastoInFase(6, [this] {
    SimEcu::Guasto g = SimEcu::Guasto::BootCorta();
    g.Esegui = SimEcu::Guasto::Esecuzione::No;
    p->sim->GuastoComando(CMD_WRT_TBL_COR, g, 3);
  });
  int marcature = -1;
  AllaFine = [this, &marcature] { marcature = Conteggio(CMD_WRIT_DCOL); };
  ASSERT_TRUE(EseguiFinoAllaFine(120000)) << pagina->Messaggio();
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_COMUNICAZIONE) << pagina->Motore().Stato.Motivo;
  EXPECT_EQ(pagina->Motore().Stato.FaseTaratura, 6);
  EXPECT_EQ(testoFinale.rfind(V(Voce::COMUNICAZIONE), 0), 0u) << testoFinale;
  EXPECT_EQ(marcature, 1) << "block 5 only by the restore: never marked calibrated";
  EXPECT_TRUE(memorieAllaFine == prima) << "restored before the closing message";
  EXPECT_EQ(Istantanea().Mappa, prima.Mappa);
  EXPECT_FALSE(marcatoreVisto);
  AllaFine = nullptr;
}

// The ECU goes deaf in phase 5: the bridge gives the link up, the run ends with code
// 4 and the reconnect marker; when the ECU answers again the program reconnects and
// only then restores: the memories as before the run.
TEST_F(TaraturaPonteGuasti, CollegamentoPersoInFase5) {
  const Memorie prima = Istantanea();
  GuastoInFase(5, [this] { p->sim->ImpostaMuto(true); });
  AllaFine = [this] {
    p->b.Fotografa("autocal_link_perso_fase5");
    p->sim->ImpostaMuto(false);
  };
  ASSERT_TRUE(EseguiFinoAllaFine(120000)) << pagina->Messaggio();
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_COMUNICAZIONE) << pagina->Motore().Stato.Motivo;
  EXPECT_EQ(testoFinale.rfind(V(Voce::COMUNICAZIONE), 0), 0u) << testoFinale;
  EXPECT_FALSE(memorieAllaFine == prima) << "phase 2's changes still in the ECU while the link is down";
  EXPECT_TRUE(Ricollegata(prima));
  EXPECT_TRUE(marcatoreVisto);
  EXPECT_EQ(Conteggio(CMD_WRT_TBL_COR), 5) << "only the restore's map";
}

// A restore the link cuts short (the ECU deaf from its block-3 write on, after a
// fuel change in phase 4): what did not go back is named, the marker stays set, and
// the reconnection writes the saved copies again: the memories as before the run.
TEST_F(TaraturaPonteGuasti, RipristinoInterrottoRipresoDopoLaRiconnessione) {
  const Memorie prima = Istantanea();
  GuastoInFase(4, [this] { motore->ChiediCarburante(3); });
  bool muto = false;
  Ogni = [this, inFase = Ogni, &muto] {
    inFase();
    // Phase 2's block-3 write, then the restore's.
    if (!muto && pagina->Motore().Stato.FaseTaratura == 4 && Conteggio(CMD_WRT_MEM3) >= 2) {
      muto = true;
      p->sim->ImpostaMuto(true);
    }
  };
  AllaFine = [this] { p->sim->ImpostaMuto(false); };
  ASSERT_TRUE(EseguiFinoAllaFine(180000)) << pagina->Messaggio();
  ASSERT_TRUE(muto);
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_CARBURANTE);
  ASSERT_FALSE(pagina->Motore().NonRipristinati.empty());
  EXPECT_NE(testoFinale.find(V(Voce::INTERROTTA) + " [" + pagina->Motore().NonRipristinati.front() + "]"),
            std::string::npos)
      << testoFinale;
  EXPECT_FALSE(memorieAllaFine == prima);
  EXPECT_TRUE(Ricollegata(prima));
  EXPECT_TRUE(marcatoreVisto);
}

namespace {

class TaraturaPonteGuastiEasy : public TaraturaPonteGuasti {
 protected:
  void SetUp() override {
    BancoTaraturaPonte::Opzioni o;
    o.Metodo = METODO_EASY;
    Prepara(o);
  }
};

}  // namespace

// The easy method writes the MultiAir table before the final writes: block 15
// refused next (at every try, so the bridge gives the link up) leaves the preset's
// table in the ECU until the reconnection, whose restore brings the old one back.
TEST_F(TaraturaPonteGuastiEasy, Blocco15RifiutatoDopoLaTabellaMultiAir) {
  const Memorie prima = Istantanea();
  GuastoInFase(6, [this] { p->sim->GuastoComando(CMD_WRIT_MEM6, SimEcu::Guasto::ConEsito(254), 3); });
  ASSERT_TRUE(EseguiFinoAllaFine(120000)) << pagina->Messaggio();
  EXPECT_EQ(pagina->Motore().UltimoEsito, ESITO_COMUNICAZIONE) << pagina->Motore().Stato.Motivo;
  EXPECT_EQ(testoFinale.rfind(V(Voce::COMUNICAZIONE), 0), 0u) << testoFinale;
  EXPECT_EQ(pagina->Motore().Stato.MetodoTaratura, METODO_EASY);
  EXPECT_NE(memorieAllaFine.Blocchi[5], prima.Blocchi[5]) << "the preset's MultiAir table written";
  EXPECT_TRUE(Ricollegata(prima));
  EXPECT_TRUE(marcatoreVisto);
}
