// The extended tables and the decode steps against the simulated ECU, laid out by the
// same settings file the program reads.
#include <gtest/gtest.h>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/PassiDecodifica.h"
#include "main/link/TabelleEstese.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/PonteFinto.h"
#include "tools/ecusim/ModelloEcu.h"

namespace {

const std::string kImpostazioni = std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini";

std::string Motivo(size_t n, int seme) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>((i * 11 + static_cast<size_t>(seme)) & 0xFF));
  return s;
}

class LinkSimEcu : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string errore;
    auto definizioni = SimEcu::CaricaDefinizioni(kImpostazioni, errore);
    ASSERT_TRUE(definizioni) << errore;
    sim.ImpostaDefinizioni(*definizioni);
    ASSERT_TRUE(ModBlck::LeggiFileImpostazioni(kImpostazioni, modello, impostazioni, false).Corretto());
    // The bridge in direct mode: every ECU frame reaches the simulated ECU.
    ponte.Rispondi = [this](const PonteFinto::Richiesta& q) -> PonteFinto::Risposta {
      if (q.Comando != PIPE_LEGGI_MESSAGGIO) return {0, 1, q.Dati};
      SimEcu::RispostaEcu r = sim.Esegui(q.Dati);
      if (r.Silenzio) return {0, 1, ""};
      return {0, 1, TramaEcu::CostruisciRisposta(TramaEcu::Byte(q.Dati, 4), r.Esito, r.Dati)};
    };
  }

  // One block read as the idle poll makes it: request, reply stored, decoded.
  bool LeggiBlocco(int32_t numero) {
    RecBloccoEcu& b = modello.TabellaBlocchi[static_cast<size_t>(numero)];
    std::string risposta;
    if (ModTrasferimento::ScambiaEcu(ponte, ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta), risposta) !=
        ModTrasferimento::EsitoScambio::Ok)
      return false;
    b.UltimaRisposta = risposta;
    ModBlck::DecodificaBlocco(risposta, b, modello);
    return true;
  }

  SimEcu::ModelloEcu sim;
  ModelloEcu modello;
  ImpostazioniProgramma impostazioni;
  PonteFinto ponte;
};

}  // namespace

TEST_F(LinkSimEcu, TabelleEsteseAndataERitorno) {
  TabelleEstese t;
  ASSERT_TRUE(sim.ImpostaDatiZona(SimEcu::Zona::ExtGas, 0, Motivo(240, 1)));
  ASSERT_TRUE(sim.ImpostaDatiZona(SimEcu::Zona::ExtStorico, 0, Motivo(240, 2)));
  EXPECT_EQ(ModBlck::LeggiCampioniGasExt(ponte, t.CampioniGasExt), 0);
  EXPECT_EQ(ModBlck::LeggiIstogrammaExt(ponte, t.CampioniIstogrammaExt), 0);
  EXPECT_EQ(t.CampioniGasExt, Motivo(240, 1));
  EXPECT_EQ(t.CampioniIstogrammaExt, Motivo(240, 2));

  t.CampioniRisultatoExt = Motivo(240, 3);
  EXPECT_EQ(ModBlck::TrasferisciRisultatoExt(ponte, t.CampioniRisultatoExt, true, false), 0);
  EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtRisultato), Motivo(240, 3));
  EXPECT_EQ(t.CampioniRisultatoExt, Motivo(240, 3));

  ASSERT_TRUE(sim.ImpostaDatiZona(SimEcu::Zona::ExtBenzina, 0, Motivo(240, 4)));
  EXPECT_EQ(ModBlck::TrasferisciCampioniBenzinaExt(ponte, t.CampioniBenzinaExt, false, false), 0);
  EXPECT_EQ(t.CampioniBenzinaExt, Motivo(240, 4));
  EXPECT_EQ(ModBlck::TrasferisciCampioniBenzinaExt(ponte, t.CampioniBenzinaExt, true, true), 0);
  EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtBenzina), std::string(240, '\0'));

  EXPECT_EQ(ModBlck::CancellaCampioniGasExt(ponte, t.CampioniGasExt), 0);
  EXPECT_EQ(ModBlck::CancellaIstogrammaExt(ponte, t.CampioniIstogrammaExt), 0);
  EXPECT_TRUE(t.CampioniGasExt.empty());
  EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtGas), std::string(240, '\0'));
  EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtStorico), std::string(240, '\0'));
  // A cleared table is not written back.
  EXPECT_EQ(ModBlck::TrasferisciRisultatoExt(ponte, t.CampioniGasExt, true, false), ESITO_TABELLA_INCOMPLETA);
  EXPECT_EQ(sim.DatiZona(SimEcu::Zona::ExtRisultato), Motivo(240, 3));

  EXPECT_EQ(ModBlck::TrasferisciBitBloccaMappa(ponte, t.BitBloccaMappa, false), 0);
  EXPECT_EQ(t.BitBloccaMappa, std::string(30, '\0'));
  t.BitBloccaMappa = Motivo(30, 5);
  EXPECT_EQ(ModBlck::TrasferisciBitBloccaMappa(ponte, t.BitBloccaMappa, true), 0);
  EXPECT_EQ(sim.DatiZona(SimEcu::Zona::BitBloccaMappa), Motivo(30, 5));
  EXPECT_EQ(t.BitBloccaMappa, Motivo(30, 5));
}

TEST_F(LinkSimEcu, TempoRealeEDatiObdNelLogger) {
  DatiServiziModulo servizi;
  StatoLogger logger;
  RegistroPagine pagine;
  RecBloccoEcu filtrato = modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  PassiDecodifica passi(modello, filtrato, servizi, logger, pagine);
  passi.Installa();
  double ora = 5'000'000.0;
  passi.Orologio = [&ora] { return ora; };

  ASSERT_TRUE(sim.ImpostaElemento(BLOCCO_TEMPO_REALE, 32, 20000));  // period
  ASSERT_TRUE(sim.ImpostaElemento(BLOCCO_TEMPO_REALE, 37, 1));      // engine signal
  ASSERT_TRUE(sim.ImpostaElemento(BLOCCO_TEMPO_REALE, 38, 51));
  ASSERT_TRUE(sim.ImpostaElemento(BLOCCO_TEMPO_REALE, 35, 1023));
  ASSERT_TRUE(sim.ImpostaElemento(BLOCCO_OBD_DATA, 30, 0));

  CartellaTemporanea cartella;
  ASSERT_TRUE(logger.AvviaRegistrazione(cartella.File("Logger.tmp"), StatoLogger::MillisecondiOrologio(ora)));
  ora += 40'000.0;
  ASSERT_TRUE(LeggiBlocco(BLOCCO_TEMPO_REALE));
  ora += 10'000.0;
  ASSERT_TRUE(LeggiBlocco(BLOCCO_OBD_DATA));
  logger.FermaRegistrazione();

  EXPECT_EQ(modello.Valore(BLOCCO_TEMPO_REALE, 32), 750);
  EXPECT_EQ(modello.Valore(BLOCCO_TEMPO_REALE, 38), 1000);
  EXPECT_EQ(modello.Valore(BLOCCO_TEMPO_REALE, 35), 4995);
  EXPECT_EQ(filtrato.Valore(32), 750);
  EXPECT_EQ(logger.BufferCampioniLogger.Blocco12[1].Valore(30), -100);

  const std::string hex1 = ModGlobFunct::ConvertiTestoInEsadecimale(modello.TabellaBlocchi[1].UltimaRisposta);
  const std::string hex12 = ModGlobFunct::ConvertiTestoInEsadecimale(modello.TabellaBlocchi[12].UltimaRisposta);
  EXPECT_EQ(LeggiTutto(cartella.File("Logger.tmp")),
            "CMD_READ_MEM1\r\n40 T 4102032161\r\n40 R " + hex1 + "\r\n" +
                "CMD_READ_OBD_DATA\r\n50 T 4102034404\r\n50 R " + hex12 + "\r\n");
}
