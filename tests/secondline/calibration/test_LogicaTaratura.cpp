// The guided calibration's states tick by tick on a fake ECU, engine and page: the
// start, the waits and references, the correction loops with their counts and the
// Offset limits, the end and result screens, the apply, the abort that puts back
// what the start saved, and the calibration record.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "secondline/calibration/ModModellazione.h"
#include "tests/secondline/calibration/BancoTaratura.h"

namespace {

constexpr const char* SEP = "\r\n\r\n";

// A calibration in a correction loop with its references taken.
struct BancoCicli : BancoTaratura {
  BancoCicli() {
    Avvia();
    c.Dati.Blocco2.ModoEcu = 1;
    l.TBenMas = 5.0;
    l.RpmMassimoRif = 3000;
    l.TBenMin = 2.0;
    l.RpmMinimoRif = 800;
    ModModellazione::DisponiMatriceModDefault(c.TabelleEcu.MatricePuntiMod);
    c.TabelleEcu.MatricePuntiMod.Offset = 1.0f;
  }
  // Runs a loop from its first cycle, the petrol time on gas of cycle k being
  // benzina(k) (k from 0), until the state leaves the loop: the cycles run.
  int Ciclo(uint8_t stato, const std::function<double(int)>& benzina, int massimo = 2000) {
    t.Stato = stato;
    l.CicliTaratura = l.CicliSenzaCorrezione = 0;
    l.ContatoreTaratura = stato == TARA_CICLO_MAX ? 4 : 6;
    const uint8_t pausa = stato == TARA_CICLO_MAX ? TARA_PAUSA_MAX : TARA_PAUSA_MIN;
    for (int i = 0; i < massimo && (t.Stato == stato || t.Stato == pausa); ++i) {
      c.Dati.TempoReale.Rpm = stato == TARA_CICLO_MAX ? 3000 : 800;
      vista.Benzina(benzina(l.CicliTaratura));
      Tick();
    }
    return l.CicliTaratura;
  }
};

}  // namespace

TEST(LogicaTaratura, AvvioSalvaIBlocchiEPortaLEcuInSlaveABenzina) {
  BancoTaratura b;
  b.c.Dati.Blocco2.OpzioniBlocco2 = 0x11;  // adaptivity and dynamic map on
  b.c.Dati.Blocco2.CarburanteRichiesto = b.c.Dati.Blocco2.CarburanteAttuale = 3;
  b.ecu.TabellaEcu.fill(0.7f);
  b.Avvia();

  b.Tick();  // first pass: the flags, adaptivity and dynamic map off, calibration on
  ASSERT_EQ(b.ecu.Blocchi2.size(), 1u);
  // The encoder sets bit 0 on every write, so adaptivity stays on in what is sent.
  EXPECT_EQ(b.ecu.Blocchi2[0].OpzioniBlocco2 & 0x13, 0x03);
  EXPECT_TRUE(b.l.CopieBlocchiTaratura);
  EXPECT_EQ(b.l.CopiaBlocco2Taratura.OpzioniBlocco2, 0x11);
  EXPECT_EQ(b.l.CopiaTabellaTaratura[5], 0.7f);
  EXPECT_EQ(b.t.Stato, TARA_INIZIO);
  EXPECT_EQ(b.vista.Msg, "T51");
  EXPECT_EQ(b.vista.Passo, "\r\nT5000");
  EXPECT_FALSE(b.vista.Si);
  EXPECT_TRUE(b.vista.Esc);

  b.Tick();  // on gas: to petrol first
  EXPECT_EQ(b.ecu.Commutazioni, 1);
  EXPECT_EQ(b.t.Stato, TARA_INIZIO);
  b.Tick();  // then slave
  EXPECT_EQ(b.c.Dati.Blocco2.ModoEcu, 1);
  EXPECT_EQ(b.t.Stato, TARA_PREPARAZIONE);
  // The copies are those of the first tick.
  EXPECT_EQ(b.l.CopiaBlocco2Taratura.CarburanteAttuale, 3);
}

TEST(LogicaTaratura, PreparazioneAspettaUnRiduttorePiuCaldoDelMinimo) {
  BancoTaratura b;
  b.Avvia();
  b.c.Dati.Blocco2.ModoEcu = 1;
  b.t.Stato = TARA_PREPARAZIONE;
  b.c.Dati.TempoReale.TempRiduttore = 50;  // equal to the minimum: not enough
  b.Tick();
  EXPECT_EQ(b.t.Stato, TARA_PREPARAZIONE);
  EXPECT_EQ(b.vista.Msg, "T53\r\n 50 < 50");
  EXPECT_FALSE(b.vista.Giallo[1]);
  b.Tick();
  EXPECT_TRUE(b.vista.Giallo[1]);  // blinking

  b.c.TabelleEcu.MatricePuntiMod.Offset = 2.0f;
  b.c.Dati.TempoReale.TempRiduttore = 51;
  b.c.Dati.Blocco2.CarburanteAttuale = 3;
  b.ecu.FalliBlocco2 = 1;  // the petrol write fails: the tick ends, the state stays
  b.Tick();
  EXPECT_EQ(b.t.Stato, TARA_PREPARAZIONE);
  b.Tick();
  EXPECT_EQ(b.t.Stato, TARA_ATTESA_MINIMO);
  EXPECT_EQ(b.c.Dati.Blocco2.CarburanteAttuale, 0);
  EXPECT_EQ(b.l.ContatoreTaratura, 40);
  EXPECT_FLOAT_EQ(b.c.TabelleEcu.MatricePuntiMod.Offset, 0.0f);  // the model reset
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
  EXPECT_FALSE(b.vista.Giallo[1]);  // black with yellow text from now on
}

TEST(LogicaTaratura, AttesaDelMinimoStabile) {
  struct Caso {
    const char* nome;
    int tickAlto;  // the tick (from 1) above 1500 rpm; 0 none
    double giriAlto;
    int tick;
  };
  const Caso casi[] = {
      {"steady idle", 0, 0, 41},
      {"1500 counts as idle", 5, 1500, 41},
      {"one tick above restarts", 20, 1501, 61},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    BancoTaratura b;
    b.Avvia();
    b.t.Stato = TARA_ATTESA_MINIMO;
    b.l.ContatoreTaratura = 40;
    int n = 0;
    while (b.t.Stato == TARA_ATTESA_MINIMO && n < 200) {
      ++n;
      b.c.Dati.TempoReale.Rpm = n == k.tickAlto ? k.giriAlto : 800;
      b.Tick();
      if (n == 1) EXPECT_EQ(b.vista.Msg, std::string("T54") + SEP + "T5510");
      if (n == k.tickAlto && k.giriAlto > 1500)
        EXPECT_EQ(b.vista.Msg, std::string("T54") + SEP + "T555" + SEP + "1501 > 1500");
    }
    EXPECT_EQ(n, k.tick);
    EXPECT_EQ(b.t.Stato, TARA_RIFERIMENTO_MINIMO);
    EXPECT_EQ(b.l.ContatoreTaratura, 8);
  }
}

TEST(LogicaTaratura, RiferimentiMediaDiSetteCampioniEAttesaDeiGiriAlti) {
  BancoTaratura b;
  b.Avvia();
  b.t.Stato = TARA_RIFERIMENTO_MINIMO;
  b.l.ContatoreTaratura = 8;
  // Sample k reads k ms (the four newest of the history alike): the mean of 7 is 4.
  int n = 0;
  while (b.t.Stato == TARA_RIFERIMENTO_MINIMO) {
    b.vista.Benzina(n);
    b.c.Dati.TempoReale.Rpm = 700 + 10 * n;
    b.Tick();
    ++n;
  }
  EXPECT_EQ(n, 9);
  EXPECT_DOUBLE_EQ(b.l.TBenMin, 4.0);
  EXPECT_DOUBLE_EQ(b.l.RpmMinimoRif, 740);
  EXPECT_EQ(b.t.Stato, TARA_ATTESA_MASSIMO);

  // The raised speed: the first tick, 29 ticks above 2100 (not in a row; 2100 itself
  // does not count), one more.
  int alti = 0;
  n = 0;
  while (b.t.Stato == TARA_ATTESA_MASSIMO && n < 100) {
    ++n;
    const bool alto = n > 1 && n % 3 != 0;
    b.c.Dati.TempoReale.Rpm = alto ? 2101 : 2100;
    if (alto && b.l.ContatoreTaratura > 0) ++alti;
    b.Tick();
    if (n == 3) {
      EXPECT_EQ(b.vista.Msg, std::string("T57") + SEP + "T55" + SEP + "2100 < 2100");
      EXPECT_FALSE(b.vista.Giallo[0]);
    }
  }
  EXPECT_EQ(alti, 29);
  EXPECT_EQ(n, 1 + 29 + 14 + 1);  // every third tick was at the limit
  EXPECT_EQ(b.t.Stato, TARA_RIFERIMENTO_MASSIMO);
  EXPECT_TRUE(b.vista.Giallo[0]);

  n = 0;
  while (b.t.Stato == TARA_RIFERIMENTO_MASSIMO) {
    b.vista.Benzina(10 + n);
    b.c.Dati.TempoReale.Rpm = 3000;
    b.Tick();
    ++n;
  }
  EXPECT_EQ(n, 9);
  EXPECT_DOUBLE_EQ(b.l.TBenMas, 14.0);
  EXPECT_EQ(b.t.Stato, TARA_CICLO_MAX);
  EXPECT_EQ(b.l.ContatoreTaratura, 4);
}

TEST(LogicaTaratura, RiferimentiCheLaCorrezioneNonPuoUsareFermanoLaTaratura) {
  {
    BancoTaratura b;  // a raised-speed reference of 0 ms: the rescale would divide by it
    b.Avvia();
    b.t.Stato = TARA_RIFERIMENTO_MASSIMO;
    b.l.ContatoreTaratura = 8;
    b.TickFinche(TARA_ANNULLA, 9);
    EXPECT_EQ(b.t.Stato, TARA_ANNULLA);
    ASSERT_EQ(b.vista.Avvisi.size(), 1u);
  }
  {
    BancoTaratura b;  // an idle petrol time beyond the correction table
    b.Avvia();
    b.t.Stato = TARA_RIFERIMENTO_MINIMO;
    b.l.ContatoreTaratura = 8;
    b.vista.Benzina(25);
    b.TickFinche(TARA_ANNULLA, 9);
    EXPECT_EQ(b.t.Stato, TARA_ANNULLA);
    ASSERT_EQ(b.vista.Avvisi.size(), 1u);
    EXPECT_NE(b.vista.Avvisi[0].find("outside the correction table"), std::string::npos);
  }
}

TEST(LogicaTaratura, ParametriChiusiAlMinimoCheLaMisuraPuoUsare) {
  BancoTaratura b;
  std::string ini = "[PARAMETRI DI TARATURA]\r\n";
  const int valori[] = {50, 40, 1, 30, 0, 0, 10, 2, 6, 1500, 3000, 30, 20, 75, 4000, 10, 40, 0};
  for (int v : valori) ini += "-\r\n" + std::to_string(v) + " " + std::to_string(v) + "\r\n";
  b.cartella.Scrivi("LNG/ConfigScale.ini", ini);
  b.l.CaricaProfili(0);
  const RecProfiloTaratura& p = b.c.TabelleEcu.ProfiloTaratura;
  EXPECT_EQ(p.TickCampioniMinimo, 2);
  EXPECT_EQ(p.TickCampioniGiriAlti, 2);
  EXPECT_EQ(p.CampioniCicloMax, 1);
  EXPECT_EQ(p.CampioniCicloMin, 1);
  ASSERT_EQ(b.vista.Avvisi.size(), 1u);
  // The file named by its path.
  EXPECT_EQ(b.vista.Avvisi[0].rfind(
                "The calibration parameters of " + b.cartella.File("LNG/ConfigScale.ini") + " were raised", 0),
            0u)
      << b.vista.Avvisi[0];
}

TEST(LogicaTaratura, CicliAlleDueVelocitaCampioniEPause) {
  // Every cycle without correction: the raised-speed loop ends after two, the first
  // counting; ticks by state: the gas request, n + 1 ticks on gas, the pause.
  BancoCicli b;
  std::vector<std::pair<uint8_t, int>> tratti;
  b.t.Stato = TARA_CICLO_MAX;
  b.l.ContatoreTaratura = 4;
  for (int i = 0; i < 200 && (b.t.Stato == TARA_CICLO_MAX || b.t.Stato == TARA_PAUSA_MAX); ++i) {
    b.vista.Benzina(5.0);
    b.c.Dati.TempoReale.Rpm = 3000;
    const uint8_t s = b.t.Stato;
    b.Tick();
    if (tratti.empty() || tratti.back().first != s) tratti.push_back({s, 0});
    ++tratti.back().second;
  }
  const std::vector<std::pair<uint8_t, int>> attesi = {
      {TARA_CICLO_MAX, 1 + 5}, {TARA_PAUSA_MAX, 9}, {TARA_CICLO_MAX, 1 + 7}};
  EXPECT_EQ(tratti, attesi);
  EXPECT_EQ(b.t.Stato, TARA_RITORNO_MINIMO);
  EXPECT_EQ(b.l.ContatoreTaratura, 40);
  EXPECT_EQ(b.c.Dati.Blocco2.CarburanteAttuale, 0);  // left on petrol
  EXPECT_EQ(LeggiTutto(b.cartella.File("BIN/TaraCorr.txt")),
            "\"TaraMax Ciclo 1  TInjRef 5 TInjMed 5 TCorr 0 Offset 1 TempVap 60 PressVap 0\"\r\n"
            "\"TaraMax Ciclo 2  TInjRef 5 TInjMed 5 TCorr 0 Offset 1 TempVap 60 PressVap 0\"\r\n");

  // The idle loop stays on gas through its pauses: 6 samples, 4 + 1 pause, 4 samples.
  tratti.clear();
  b.t.Stato = TARA_CICLO_MIN;
  b.l.CicliTaratura = b.l.CicliSenzaCorrezione = 0;
  b.l.ContatoreTaratura = 6;
  for (int i = 0; i < 200 && (b.t.Stato == TARA_CICLO_MIN || b.t.Stato == TARA_PAUSA_MIN); ++i) {
    b.vista.Benzina(b.l.CicliTaratura == 0 ? 3.0 : 2.0);
    const uint8_t s = b.t.Stato;
    b.Tick();
    if (tratti.empty() || tratti.back().first != s) tratti.push_back({s, 0});
    ++tratti.back().second;
    if (s == TARA_PAUSA_MIN) EXPECT_EQ(b.c.Dati.Blocco2.CarburanteAttuale, 3);
  }
  const std::vector<std::pair<uint8_t, int>> attesiMin = {
      {TARA_CICLO_MIN, 1 + 7}, {TARA_PAUSA_MIN, 5}, {TARA_CICLO_MIN, 5}, {TARA_PAUSA_MIN, 7}, {TARA_CICLO_MIN, 11}};
  EXPECT_EQ(tratti, attesiMin);
}

TEST(LogicaTaratura, CicliSenzaCorrezioneContatiDiversamenteNeiDueCicli) {
  struct Caso {
    const char* nome;
    uint8_t stato;
    std::vector<bool> corretto;  // cycle k needs a correction
    int cicli;
  };
  const Caso casi[] = {
      {"raised: the first counts", TARA_CICLO_MAX, {false, false}, 2},
      {"raised: a correction does not reset", TARA_CICLO_MAX, {false, true, false}, 3},
      {"raised: at most six", TARA_CICLO_MAX, {true, true, true, true, true, true, true}, 6},
      {"idle: the first does not count", TARA_CICLO_MIN, {false, false, false}, 3},
      {"idle: only in a row", TARA_CICLO_MIN, {true, false, true, false, false}, 5},
      {"idle: at most eight", TARA_CICLO_MIN, {true, true, true, true, true, true, true, true, true}, 8},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    BancoCicli b;
    const double riferimento = k.stato == TARA_CICLO_MAX ? b.l.TBenMas : b.l.TBenMin;
    // Alternately above and below, so that the Offset stays in its range.
    const int cicli = b.Ciclo(k.stato, [&](int i) {
      const bool si = i < static_cast<int>(k.corretto.size()) && k.corretto[static_cast<size_t>(i)];
      return si ? riferimento * (i % 2 == 0 ? 1.5 : 0.6) : riferimento;
    });
    EXPECT_EQ(cicli, k.cicli);
  }
}

TEST(LogicaTaratura, OffsetTenutoNeiLimiti) {
  struct Caso {
    const char* nome;
    float offset;
    double benzina;  // on gas, against a raised-speed reference of 5 ms
    float dopo;
    bool scrittura;
  };
  const Caso casi[] = {
      {"up a correction", 1.0f, 7.0f, 1.0f + 14 * 0.104f, true},
      {"down a correction", 2.0f, 3.0f, 2.0f - 14 * 0.104f, true},
      {"capped at the maximum", 4.5f, 7.0f, 5.0f, true},
      {"held at the minimum", 0.5f, 3.0f, 0.0f, true},
      {"already at the maximum", 5.0f, 7.0f, 5.0f, false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    BancoCicli b;
    b.c.TabelleEcu.MatricePuntiMod.Offset = k.offset;
    b.c.Richieste.RitardoScritturaCorrezione = 0;
    b.t.Stato = TARA_CICLO_MAX;
    b.l.ContatoreTaratura = 4;
    b.vista.Benzina(k.benzina);
    b.c.Dati.TempoReale.Rpm = 3000;
    b.TickFinche(TARA_PAUSA_MAX, 10);
    EXPECT_NEAR(b.c.TabelleEcu.MatricePuntiMod.Offset, k.dopo, 1e-5);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, k.scrittura ? 2 : 0);
  }
}

TEST(LogicaTaratura, RichiestaBenzinaFallitaRipetutaSenzaUnAltroCampione) {
  BancoCicli b;
  b.t.Stato = TARA_CICLO_MAX;
  b.l.ContatoreTaratura = 4;
  b.c.Dati.TempoReale.Rpm = 3000;
  b.vista.Benzina(5.0);
  for (int i = 0; i < 5; ++i) b.Tick();  // the gas request, the reset, three samples
  ASSERT_EQ(b.l.ContatoreTaratura, 0);
  b.vista.Benzina(9.0);
  b.ecu.FalliBlocco2 = 1;
  b.Tick();  // the fourth sample, the petrol request fails
  EXPECT_EQ(b.t.Stato, TARA_CICLO_MAX);
  EXPECT_EQ(b.c.Dati.Blocco2.CarburanteAttuale, 3);
  b.Tick();  // only the request again
  EXPECT_EQ(b.t.Stato, TARA_PAUSA_MAX);
  EXPECT_DOUBLE_EQ(b.l.TBenCorr, (3 * 5.0 + 9.0) / 4);
}

TEST(LogicaTaratura, FineCicloMinimoProfiloELimiti) {
  struct Caso {
    const char* nome;
    double superiore;  // the injector type's upper curve limit
    float offset;
    uint8_t codice;
    uint8_t stato;
  };
  const Caso casi[] = {
      {"inside the limits", 30, 1.0f, 0, TARA_FINE},
      {"Offset above the second upper bound", 30, 3.2f, 2, TARA_RISULTATO},
      {"curve above the injector's limit", 0.5, 1.0f, 6, TARA_RISULTATO},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.nome);
    BancoCicli b;
    b.c.TabelleEcu.ProfiloTaratura.LimiteCurvaSuperiore = k.superiore;
    b.c.TabelleEcu.ProfiloTaratura.LimiteCurvaInferiore = -30;
    b.c.TabelleEcu.MatricePuntiMod.Offset = k.offset;
    b.Ciclo(TARA_CICLO_MIN, [&](int) { return b.l.TBenMin; });
    EXPECT_EQ(b.l.CodiceRisultatoTaratura, k.codice);
    EXPECT_EQ(b.t.Stato, k.stato);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
    EXPECT_EQ(b.vista.CorrMin, k.offset == 1.0f ? "1" : "3,2");
  }
}

TEST(LogicaTaratura, SchermateDiFineERisultato) {
  struct Caso {
    uint8_t stato, codice;
    std::string testo;
  };
  const std::string s = SEP;
  const Caso casi[] = {
      {TARA_FINE, 0, "T64" + s + "T65"},
      {TARA_RISULTATO, 1, "T155" + s + "T157" + s + "T60"},
      {TARA_RISULTATO, 6, "T155" + s + "T158" + s + "T60"},
      {TARA_RISULTATO, 3, "T68" + s + "T70" + s + "T74" + s + "T60"},
      {TARA_RISULTATO, 4, "T68" + s + "T70" + s + "T73" + s + "T60"},
  };
  for (const Caso& k : casi) {
    BancoTaratura b;
    b.t.Stato = k.stato;
    b.l.CodiceRisultatoTaratura = k.codice;
    b.Tick();
    EXPECT_EQ(b.vista.Msg, k.testo);
    EXPECT_TRUE(b.vista.Si && b.vista.Esc);
    EXPECT_EQ(b.vista.Passo, "");
  }
  BancoTaratura b;  // the abort question
  b.t.Stato = TARA_CHIEDI_ANNULLA;
  b.vista.Msg = "T57";
  b.Tick();
  EXPECT_EQ(b.vista.Msg, "T68" + s + "T60");
}

TEST(LogicaTaratura, ApplicaLasciaLEcuAGasConLAdattivita) {
  BancoTaratura b;
  b.t.Stato = TARA_FINE;
  b.c.Dati.Blocco2.ModoEcu = 1;
  b.c.Dati.Blocco2.OpzioniBlocco2 = 0x12;  // calibration bit, dynamic map on
  b.ecu.FalliBlocco2 = 1;
  EXPECT_FALSE(b.l.Applica());
  EXPECT_EQ(b.t.Stato, TARA_FINE);
  EXPECT_EQ(b.c.Dati.Blocco2.OpzioniBlocco2, 0x12);
  EXPECT_TRUE(b.l.Applica());
  EXPECT_EQ(b.t.Stato, TARA_RIPOSO);
  EXPECT_EQ(b.c.Dati.Blocco2.CarburanteAttuale, 3);
  EXPECT_EQ(b.c.Dati.Blocco2.OpzioniBlocco2 & 0x11, 0x01);
  EXPECT_EQ(b.ecu.Cancellazioni, 4);  // gas samples and corrected samples, each try

  b.Tick();  // idle: run mode, the calibration bit cleared
  EXPECT_EQ(b.c.Dati.Blocco2.ModoEcu, 0);
  EXPECT_EQ(b.c.Dati.Blocco2.OpzioniBlocco2 & 0x02, 0);
  EXPECT_EQ(b.vista.Msg, "T49");
  EXPECT_TRUE(b.vista.Si);
  EXPECT_FALSE(b.vista.Esc);
}

TEST(LogicaTaratura, AnnullaRimetteBlocchiTabellaEModello) {
  BancoTaratura b;
  b.c.Dati.Blocco2.OpzioniBlocco2 = 0x11;
  b.c.Dati.Blocco2.OreGas = 120;
  b.c.Dati.Blocco3.StatoIniettori = {3, 3, 3, 3, 0, 0, 0, 0};
  b.c.Dati.Blocco3.Target = 4;
  // The ECU's table is no curve of the model: the abort must send it back as it was.
  for (size_t i = 0; i < b.ecu.TabellaEcu.size(); ++i) b.ecu.TabellaEcu[i] = 0.01f * static_cast<float>(i % 17);
  const auto tabellaPrima = b.ecu.TabellaEcu;
  ModModellazione::DisponiMatriceModDefault(b.c.TabelleEcu.MatricePuntiMod);
  b.c.TabelleEcu.MatricePuntiMod.Offset = 0.832f;
  b.Avvia();
  b.TickFinche(TARA_PREPARAZIONE, 5);
  ASSERT_EQ(b.t.Stato, TARA_PREPARAZIONE);
  b.Tick();  // the model reset
  b.c.Dati.Blocco3.Target = -2;
  b.c.TabelleEcu.MatricePuntiMod.Offset = 2.0f;

  b.t.Stato = TARA_ANNULLA;
  b.ecu.FalliBlocco3 = 1;  // a failed write: the whole abort again on the next tick
  b.Tick();
  EXPECT_EQ(b.t.Stato, TARA_ANNULLA);
  EXPECT_TRUE(b.ecu.Tabelle.empty());
  b.Tick();
  EXPECT_EQ(b.t.Stato, TARA_RIPOSO);
  EXPECT_FALSE(b.l.CopieBlocchiTaratura);
  EXPECT_EQ(b.vista.Msg, "T63");

  ASSERT_FALSE(b.ecu.Blocchi3.empty());
  const RecBlocco3& b3 = b.ecu.Blocchi3.back();
  EXPECT_EQ(b3.Target, 4);
  EXPECT_EQ(b3.StatoIniettori, (std::array<uint8_t, 8>{1, 1, 1, 1, 0, 0, 0, 0}));
  ASSERT_EQ(b.ecu.Tabelle.size(), 1u);
  EXPECT_EQ(b.ecu.Tabelle[0], tabellaPrima);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 0);
  EXPECT_FLOAT_EQ(b.c.TabelleEcu.MatricePuntiMod.Offset, 0.832f);
  const RecBlocco2& b2 = b.ecu.Blocchi2.back();
  EXPECT_EQ(b2.OpzioniBlocco2, 0x11);
  EXPECT_EQ(b2.OreGas, 120);
  EXPECT_EQ(b2.CarburanteRichiesto, 0);
  EXPECT_EQ(b.c.Dati.Blocco2.ModoEcu, 0);

  b.Tick();  // idle closes it
  EXPECT_EQ(b.vista.Msg, "T49");
}

TEST(LogicaTaratura, StatiSenzaGestore) {
  BancoTaratura b;
  for (uint8_t s : {4, 5, 15, 16, 17, 18, 19, 22, 24, 25, 200}) EXPECT_FALSE(b.l.EseguiStato(s)) << int(s);
}

TEST(LogicaTaratura, RigaDelRegistroDiTaratura) {
  EXPECT_EQ(LogicaTaratura::RigaDatiTaratura("TaraMax Ciclo 1 ", 6.123, 7.5, 1.04, 0, 48.5, 1030, ","),
            "TaraMax Ciclo 1  TInjRef 6,123 TInjMed 7,5 TCorr 1,04 Offset 0 TempVap 48,5 PressVap 1030");
  EXPECT_EQ(LogicaTaratura::RigaDatiTaratura("TaraMin Ciclo 12 ", 2.00005, -0.104, 0.12345, 5, -3, 0, "."),
            "TaraMin Ciclo 12  TInjRef 2 TInjMed -0.104 TCorr 0.1234 Offset 5 TempVap -3 PressVap 0");
}

TEST(LogicaTaratura, RegistroNonScrivibileUnAvvisoELaTaraturaProsegue) {
  BancoCicli b;
  std::filesystem::create_directories(b.cartella.File("BIN/TaraCorr.txt"));  // a folder in its place
  b.Ciclo(TARA_CICLO_MAX, [&](int) { return b.l.TBenMas; });
  EXPECT_EQ(b.t.Stato, TARA_RITORNO_MINIMO);
  EXPECT_EQ(b.vista.Avvisi.size(), 1u);
}
