// The General page's live values worked out from the decoded data: smoothing, means,
// histories, cut-off, the lambda cursor, the switch LEDs, the boxes' formats and the
// calibration hold.
#include <gtest/gtest.h>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/LogicaFrmGenerale.h"
#include "tests/secondline/support/PortaFinta.h"
#include "tests/secondline/support/TimerCollegamento.h"
#include "tests/support/CartellaTemporanea.h"

namespace L = LogicaFrmGenerale;

namespace {

// Each text function takes the separator as an argument, so the expected strings carry a comma
// without any global setting.
const std::string SEP = ",";

// Four cylinders, gas selected, cylinders 1 and 3 on gas (states 3 and 4), key on.
DatiZU315 QuattroCilindri() {
  DatiZU315 d;
  d.Blocco3.Cilindri = 4;
  // Cylinder 4's state 1 is there to show that a non-zero state alone does not count as being on
  // gas.
  d.Blocco3.StatoIniettori = {3, 0, 4, 1, 0, 0, 0, 0};
  d.Blocco2.CarburanteRichiesto = 3;
  d.TempoReale.Chiave = 1;
  d.TempoReale.TempoBenzina = {4, 6, 8, 10, 0, 0, 0, 0};
  // Cylinders 2 and 4 have gas times too, so a zero gas bar there can only come from their state.
  d.TempoReale.TempoGas = {5, 7, 9, 11, 0, 0, 0, 0};
  d.TempoReale.TempoIniezione4 = {1, 1, 2, 2, 0, 0, 0, 0};
  return d;
}

// Steady state: the smoothed values equal the live ones.
StatoLiveGenerale Assestato(const DatiZU315& d) {
  // The filter averages the live value with the previous one, so seeding it with the live value
  // gives (4 + 4) / 2 = 4. From zero the first pass would show 2.
  StatoLiveGenerale s;
  for (size_t i = 0; i < 8; ++i) {
    s.TempoBenzinaFiltrato[i] = d.TempoReale.TempoBenzina[i];
    s.TempoGasFiltrato[i] = d.TempoReale.TempoGas[i];
  }
  return s;
}

}  // namespace

TEST(LogicaFrmGenerale, MedieEBarreSuQuattroCilindriDueAGas) {
  const DatiZU315 d = QuattroCilindri();
  StatoLiveGenerale s = Assestato(d);
  // Choice 0 puts the means in Benzina0 and Gas0, while Benzina1 and Gas1 hold the first injector
  // whatever the choice.
  const auto r = L::AggiornaTempiIniezione(s, d, 0, SEP);
  // petrol: (4+6+8+10)/4 = 7; gas: ((4+1) + (8+2)) / 4 = 3.75, over all four cylinders
  EXPECT_DOUBLE_EQ(s.TempoBenzinaMedio, 7.0);
  // The terms are petrol times plus TempoIniezione4, not the measured gas times, which would give
  // (5 + 9) / 4 = 3.5. Cylinder 3 tells the two apart, since 8 + 2 is not 9.
  EXPECT_DOUBLE_EQ(s.TempoGasMedio, 3.75);
  EXPECT_EQ(r.Benzina0, "07,00");
  EXPECT_EQ(r.Gas0, "03,75");
  EXPECT_EQ(r.Benzina1, "04,00");
  EXPECT_EQ(r.Gas1, "05,00");
  EXPECT_EQ(r.BarraGas, (std::array<double, 8>{5, 0, 9, 0, 0, 0, 0, 0}));
  // The petrol bars cover all four cylinders, including the two running on gas.
  EXPECT_EQ(r.BarraBenzina, (std::array<double, 8>{4, 6, 8, 10, 0, 0, 0, 0}));
  EXPECT_DOUBLE_EQ(s.StoricoTempoBenzinaMedio[0], 7.0);
  EXPECT_DOUBLE_EQ(s.StoricoTempoGas1[0], 5.0);

  // The histories move one place per pass, newest first.
  DatiZU315 d2 = d;
  d2.TempoReale.TempoBenzina[0] = 8;  // smoothed: (8 + 4) / 2 = 6
  L::AggiornaTempiIniezione(s, d2, 0, SEP);
  EXPECT_DOUBLE_EQ(s.StoricoTempoBenzina1[0], 6.0);
  EXPECT_DOUBLE_EQ(s.StoricoTempoBenzina1[1], 4.0);
  // Only two passes have run, so the third place still holds its initial 0.
  EXPECT_DOUBLE_EQ(s.StoricoTempoBenzina1[2], 0.0);
}

TEST(LogicaFrmGenerale, InjectorChoiceCutOffAndPetrol) {
  struct Caso {
    const char* nome;
    int scelta;
    uint8_t taglio;
    uint8_t carburante;
    // An empty optional means the pass supplies no text for that box. The strip's two texts below
    // are plain strings because every case fills them.
    std::optional<std::string> pet0, gas0;
    std::string pet1, gas1;
  };
  const std::vector<Caso> casi = {
      {"injector 3 on gas", 3, 0, 3, "08,00", "09,00", "04,00", "05,00"},
      {"injector 2 not on gas", 2, 0, 3, "06,00", "00,00", "04,00", "05,00"},
      {"petrol selected: no gas anywhere", 0, 0, 0, "07,00", "00,00", "04,00", "00,00"},
      {"cut-off 1 everywhere", 0, 1, 3, "C.OFF", "C.OFF", "C.OFF", "C.OFF"},
      {"cut-off 2 in the strip only", 3, 2, 3, "08,00", "09,00", "C.OFF", "C.OFF"},
      {"no selection keeps the page boxes", -1, 1, 3, std::nullopt, std::nullopt, "C.OFF", "C.OFF"},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.nome);
    DatiZU315 d = QuattroCilindri();
    d.Blocco2.Byte13Blocco2 = k.taglio;
    d.Blocco2.CarburanteRichiesto = k.carburante;
    // The pass changes the state it is given, so each case starts from a freshly settled one.
    StatoLiveGenerale s = Assestato(d);
    const auto r = L::AggiornaTempiIniezione(s, d, k.scelta, SEP);
    EXPECT_EQ(r.Benzina0, k.pet0);
    EXPECT_EQ(r.Gas0, k.gas0);
    EXPECT_EQ(r.Benzina1, k.pet1);
    EXPECT_EQ(r.Gas1, k.gas1);
    // The injector states still say gas for cylinders 1 and 3 here. The requested fuel must
    // override them, in the bars as well as in the stored first-injector time.
    if (k.carburante == 0) {
      EXPECT_EQ(r.BarraGas, (std::array<double, 8>{}));
      EXPECT_EQ(s.TempoGasPrimoIniettore, 0.0);
    }
  }
}

// Key off zeroes every time, bar and mean and the rpm; the next key-on pass starts
// from half the live values.
TEST(LogicaFrmGenerale, ChiaveSpentaAzzeraEPoiMeta) {
  DatiZU315 d = QuattroCilindri();
  d.TempoReale.Rpm = 850;
  StatoLiveGenerale s = Assestato(d);
  // The rpm has its own filter, which Assestato does not seed. Without this line the first reading
  // would not be the live 850.
  s.GiriFiltrati = 850;
  EXPECT_EQ(L::AggiornaGiri(s, d.TempoReale, SEP), "0850");
  d.TempoReale.TempoBenzina[0] = 3.25;
  s.TempoBenzinaFiltrato[0] = 3.25;
  EXPECT_EQ(L::AggiornaTempiIniezione(s, d, 1, SEP).Benzina0, "03,25");

  d.TempoReale.Chiave = 0;
  auto r = L::AggiornaTempiIniezione(s, d, 1, SEP);
  // The rpm filter is cleared by its own call, not by the injection pass. If it kept 850 here, the
  // key-on check at the end would read 0850 instead of 0425.
  EXPECT_EQ(L::AggiornaGiri(s, d.TempoReale, SEP), "0000");
  EXPECT_EQ(r.Benzina0, "00,00");
  EXPECT_EQ(r.Gas0, "00,00");
  EXPECT_EQ(r.Benzina1, "00,00");
  EXPECT_EQ(r.BarraBenzina, (std::array<double, 8>{}));
  EXPECT_EQ(r.BarraGas, (std::array<double, 8>{}));
  EXPECT_EQ(s.TempoBenzinaMedio, 0.0);
  EXPECT_EQ(s.TempoGasMedio, 0.0);
  EXPECT_EQ(L::AggiornaTempiIniezione(s, d, 0, SEP).Benzina0, "00,00");

  d.TempoReale.Chiave = 1;
  // Injector 3 still has the live times 8 and 9 and its filters were zeroed with the key off, so
  // the averages are (8 + 0) / 2 and (9 + 0) / 2.
  r = L::AggiornaTempiIniezione(s, d, 3, SEP);
  EXPECT_EQ(r.Benzina0, "04,00");  // 8 / 2
  EXPECT_EQ(r.Gas0, "04,50");      // 9 / 2
  EXPECT_EQ(L::AggiornaGiri(s, d.TempoReale, SEP), "0425");
}

// The pressure, held in thousandths of the displayed unit, appears only with GasVuoto set and the
// current fuel at 3. The two dashed cases each break one condition and keep the other.
TEST(LogicaFrmGenerale, TestiDiPressioneTemperatureAlimentazione) {
  DatiZU315 d;
  d.Blocco3.GasVuoto = 1;
  d.Blocco2.CarburanteAttuale = 3;
  d.TempoReale.PressioneGas = 1234;
  EXPECT_EQ(L::TestoPressione(d, SEP), "1,234");
  d.TempoReale.PressioneGas = 0;
  EXPECT_EQ(L::TestoPressione(d, SEP), "0,000");
  d.TempoReale.PressioneGas = 0.005;
  EXPECT_EQ(L::TestoPressione(d, SEP), "0,000");
  d.TempoReale.PressioneGas = 1234;
  d.Blocco2.CarburanteAttuale = 0;
  EXPECT_EQ(L::TestoPressione(d, SEP), "- - -");
  d.Blocco2.CarburanteAttuale = 3;
  d.Blocco3.GasVuoto = 0;
  EXPECT_EQ(L::TestoPressione(d, SEP), "- - -");

  RecTempoReale t;
  // A low supply reading is shown as zero, not as 0,6.
  t.TensioneAlimentazione = 0.6;
  EXPECT_EQ(L::TestoAlimentazione(t, SEP), "0,0");
  t.TensioneAlimentazione = 13.85;
  EXPECT_EQ(L::TestoAlimentazione(t, SEP), "13,8");

  t.TempRiduttore = 7;
  t.TempGas = 35;
  EXPECT_EQ(L::TestiTemperature(t, "", SEP).Vaporizzatore, "07");
  EXPECT_EQ(L::TestiTemperature(t, "", SEP).Gas, "35");
  EXPECT_EQ(L::TestiTemperature(t, "other", SEP).Gas, "35");
  // Of the tags tried, only the dashes replace the gas temperature. Another text is ignored, and
  // the vaporiser reading is unaffected.
  EXPECT_EQ(L::TestiTemperature(t, "- - -", SEP).Gas, "- - -");
  EXPECT_EQ(L::TestiTemperature(t, "- - -", SEP).Vaporizzatore, "07");
  // Padding to two digits does not count the minus sign, so -5 becomes -05.
  t.TempRiduttore = -5;
  EXPECT_EQ(L::TestiTemperature(t, "", SEP).Vaporizzatore, "-05");
}

TEST(LogicaFrmGenerale, CursoreLambdaSullaScala) {
  // Image at 200, 1500 wide, cursor 100 wide: travel 1300.
  EXPECT_EQ(L::MoveLaLambda(2500, 200, 1500, 100, 0, 5000), 200 + 50 + 650);
  // Values beyond the scale are clamped to its ends: 9000 counts as 5000 and gives the full
  // travel, -300 counts as 0 and leaves just the image's left edge plus half the cursor.
  EXPECT_EQ(L::MoveLaLambda(9000, 200, 1500, 100, 0, 5000), 200 + 50 + 1300);
  EXPECT_EQ(L::MoveLaLambda(-300, 200, 1500, 100, 0, 5000), 200 + 50);
  // Equal limits leave no span to divide by, so there is no position at all.
  EXPECT_EQ(L::MoveLaLambda(500, 200, 1500, 100, 400, 400), std::nullopt);

  CartellaTemporanea cartella;
  OrologioVirtuale o;
  PortaFinta porta{o};
  // Declared last, the context is destroyed before the folder, clock and port it was built from.
  ContestoSecondaLinea c{cartella.Percorso(), o, porta};
  c.Tabelle.TabellaSondeLambda = {{"NULL", 0, 0, 0}, {"0-5V", 1, 0, 5000}, {"flat", 2, 700, 700}};
  // The voltage is in volts and the table limits in thousandths: 2.5 becomes 2500, half of 0 to
  // 5000, hence the cursor at 900 below.
  c.Dati.TempoReale.TensioneSonda = 2.5f;
  c.Dati.Blocco3.TipoSondaLambda = 0x30;  // low bits 0: no sensor
  EXPECT_FALSE(L::AggiornaLambda(c, 200, 1500, 100, SEP).Visibile);
  c.Dati.Blocco3.TipoSondaLambda = 0x31;
  auto r = L::AggiornaLambda(c, 200, 1500, 100, SEP);
  EXPECT_TRUE(r.Visibile);
  EXPECT_EQ(r.Testo, "2,500");
  EXPECT_EQ(r.SinistraCursore, 900);
  c.Dati.Blocco3.TipoSondaLambda = 2;  // minimum = maximum: the cursor stays
  r = L::AggiornaLambda(c, 200, 1500, 100, SEP);
  EXPECT_TRUE(r.Visibile);
  EXPECT_EQ(r.SinistraCursore, std::nullopt);
  c.Dati.Blocco3.TipoSondaLambda = 7;  // beyond the table
  EXPECT_EQ(L::AggiornaLambda(c, 200, 1500, 100, SEP).SinistraCursore, std::nullopt);
}

// Both bits steady green, the high bit alone every second phase step, the low bit
// alone every step; ShpCalComm shows opposite to a blinking LED 0.
TEST(LogicaFrmGenerale, FasiDeiLedDelCommutatore) {
  DatiZU315 d;
  // 512 and 256 are LED 0's high and low bits, 128 is LED 1's high bit and 16 is LED 2's low bit.
  d.TempoReale.ParolaStato = 256 | 512 | 128 | 16;  // LED 0 steady, 1 slow, 2 fast, 3 off
  StatoLiveGenerale s;
  using C = L::ColoreLed;
  std::vector<std::array<C, 4>> visti;
  double adesso = 1;
  // Each call comes more than one blink interval after the last, so every call advances the phase
  // by exactly one.
  for (int passo = 0; passo < 4; ++passo, adesso += 200001) visti.push_back(L::AggiornaLedCommutatore(s, d, adesso).Led);
  // phases 1, 2, 3, 0
  EXPECT_EQ(visti[0], (std::array<C, 4>{C::Verde, C::Nero, C::Verde, C::Nero}));
  // The fast LED is lit in the odd phases 1 and 3, the slow one in phases 2 and 3.
  EXPECT_EQ(visti[1], (std::array<C, 4>{C::Verde, C::Verde, C::Nero, C::Nero}));
  EXPECT_EQ(visti[2], (std::array<C, 4>{C::Verde, C::Verde, C::Verde, C::Nero}));
  EXPECT_EQ(visti[3], (std::array<C, 4>{C::Verde, C::Nero, C::Nero, C::Nero}));
  // The loop has already moved the time on, so this call steps back round to phase 1. That is why
  // the next check compares with the first recorded set.
  EXPECT_FALSE(L::AggiornaLedCommutatore(s, d, adesso).CalCommOpaco);
  // No step before the interval has passed.
  EXPECT_EQ(L::AggiornaLedCommutatore(s, d, adesso + 10).Led, visti[0]);

  d.TempoReale.ParolaStato = 256;  // LED 0 fast
  for (int passo = 0; passo < 4; ++passo, adesso += 200001) {
    const auto r = L::AggiornaLedCommutatore(s, d, adesso);
    // The state carries its phase over from above, so the check compares with LED 0's own colour
    // and not with a fixed sequence.
    EXPECT_EQ(r.CalCommOpaco, r.Led[0] == C::Nero);
  }
  d.Blocco2.CarburanteAttuale = 3;
  EXPECT_TRUE(L::AggiornaLedCommutatore(s, d, adesso).DidascaliaGasOpaca);
}

TEST(LogicaFrmGenerale, SpieOrologioEAvvisi) {
  EXPECT_EQ(L::StatoSpia(0), false);
  EXPECT_EQ(L::StatoSpia(1), true);
  EXPECT_EQ(L::StatoSpia(2), std::nullopt);
  // The clock text takes a fraction of a day. Minutes and seconds are padded to two digits, the
  // hour is not.
  EXPECT_EQ(L::TestoOrologio((3600.0 * 2 + 60 * 5 + 9) / 86400.0), "Time: 2:05:09");
  TabelleSecondaLinea t;
  EXPECT_FALSE(L::CompensazioneAttiva(t));
  // One non-zero entry near the end of the table is enough, so the search must not stop early.
  t.CompSmag[TabelleSecondaLinea::VOCI_COMPENSAZIONE - 2] = 1;
  EXPECT_TRUE(L::CompensazioneAttiva(t));
  DatiZU315 d;
  d.Blocco2.OpzioniBlocco2 = 0x01;
  EXPECT_FALSE(L::MappaDinamicaAttiva(d));
  // Bit 0x10 marks the dynamic map; 0x01 alone, tried just before, does not.
  d.Blocco2.OpzioniBlocco2 = 0x11;
  EXPECT_TRUE(L::MappaDinamicaAttiva(d));
}

TEST(LogicaFrmGenerale, AttesaTaraturaAnnullaAlDecimoPasso) {
  DatiZU315 d;
  RecStatoTaratura t;
  // This state is cancelled on the first call, without any waiting.
  t.Stato = TARA_STATO_03;
  EXPECT_EQ(L::AttesaTaratura(t, d), 17);
  EXPECT_EQ(t.Stato, TARA_ANNULLA);

  t = RecStatoTaratura{};
  t.Stato = TARA_ATTESA_CARICO;
  d.TempoReale.Chiave = 1;
  d.Blocco2.ModoEcu = 1;
  // Nine calls with the key on and ModoEcu at 1 keep the state and a running counter. The tenth,
  // made with ModoEcu at 0, cancels and puts the counter back to 0.
  for (int chiamata = 1; chiamata <= 9; ++chiamata) {
    EXPECT_EQ(L::AttesaTaratura(t, d), 18);
    EXPECT_EQ(t.Stato, TARA_ATTESA_CARICO) << chiamata;
    EXPECT_GT(t.ContatoreAttesa, 0) << chiamata;
  }
  d.Blocco2.ModoEcu = 0;
  EXPECT_EQ(L::AttesaTaratura(t, d), 30);
  EXPECT_EQ(t.Stato, TARA_ANNULLA);
  EXPECT_EQ(t.ContatoreAttesa, 0);
}
