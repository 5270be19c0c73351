// The Modeling page's handlers without a window: selection clicks, a held arrow button
// on a fake clock, the guard while adaptivity runs with the dynamic map, the resets
// with their questions, "Modl".
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "secondline/calibration/LogicaModellazione.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/ModZU315Correzione.h"
#include "tests/secondline/link/BancoCollegamento.h"

using ModModellazione::PulsanteMod;
using PannelloMod::ValoreLinea;

namespace {

Disegno::Dimensione Misura(std::string_view testo, const Disegno::Carattere&) {
  return {90.0 * static_cast<double>(testo.size()), 195};
}

struct BancoPagina : BancoCollegamento {
  GraficoMod::ModelloGraficoMod grafico{Misura};
  PannelloMod::Caselle caselle;
  RecSospensioneAdattivita sospensione;
  std::vector<std::string> domande;
  bool risposta = false;
  int prompt = 0;
  LogicaModellazione pagina{c, grafico, caselle, sospensione, Servizi()};
  RecMatricePuntiMod& m = c.TabelleEcu.MatricePuntiMod;

  BancoPagina() {
    // Offline: the model is edited as it stands (online it must first be the ECU's).
    c.Comm.ComState = COM_OFFLINE;
    grafico.InizVarMod(7005, 4860);
    grafico.DisegnaGraficoMod();
    ModModellazione::DisponiMatriceModDefault(m);
    pagina.Ridisegna(false);
    PannelloMod::DeselezionaPuntiMod(grafico, caselle);
  }
  LogicaModellazione::Servizi Servizi() {
    LogicaModellazione::Servizi s;
    s.Chiedi = [this](const std::string& d) {
      domande.push_back(d);
      orologio.Esegui(3e6);  // the installer reads the box
      return risposta;
    };
    s.ApriPromptAdattivita = [this] {
      ++prompt;
      return true;
    };
    return s;
  }
  // Holds the button from t = 0 to `rilascio` (s) on a fake clock: the times of the
  // steps taken (the press's first).
  std::vector<double> Tieni(PulsanteMod p, double rilascio) {
    std::vector<double> tempi;
    double t = 0;
    std::optional<double> attesa = Conta(pagina.Premi(p), t, tempi);
    while (attesa && t + *attesa < rilascio) {
      t += *attesa;
      attesa = Conta(pagina.Ripeti(), t, tempi);
    }
    pagina.Rilascia();
    return tempi;
  }

 private:
  std::optional<double> Conta(std::optional<double> attesa, double t, std::vector<double>& tempi) {
    if (attesa) tempi.push_back(t);
    return attesa;
  }
};

// A number as the boxes write it in the test's locale.
std::string N(std::string testo) {
  const size_t punto = testo.find('.');
  if (punto != std::string::npos) testo.replace(punto, 1, ModGlobFunct::SeparatoreDecimale());
  return testo;
}

const LogicaModellazione::Domande DOMANDE{"Reset the model?", "Points back onto the line?"};

}  // namespace

// A step at the press, the next after 0.2 s, each pause 1.2 times shorter down to the
// first not above 1/80 s, then that one; the release starts the table's countdown.
TEST(LogicaModellazione, PulsanteTenutoSuOrologioFinto) {
  BancoPagina b;
  const std::vector<double> tempi = b.Tieni(PulsanteMod::AlfaUp, 2.0);
  ASSERT_GT(tempi.size(), 30u);
  const double attesi[] = {0, 0.2, 0.2 + 0.2 / 1.2, 0.2 + 0.2 / 1.2 + 0.2 / 1.44};
  for (size_t i = 0; i < std::size(attesi); ++i) EXPECT_NEAR(tempi[i], attesi[i], 1e-9) << i;
  const double minima = 0.2 / std::pow(1.2, 16);  // about 10.8 ms
  for (size_t i = 1; i < tempi.size(); ++i) {
    const double pausa = tempi[i] - tempi[i - 1];
    EXPECT_NEAR(pausa, i <= 17 ? 0.2 / std::pow(1.2, static_cast<double>(i - 1)) : minima, 1e-9) << i;
  }
  // Held until Alfa stopped at 1.54, where each further step is taken back.
  EXPECT_GT(tempi.size(), 54u);
  EXPECT_FLOAT_EQ(b.m.Alfa, 1.54f);
  EXPECT_FALSE(b.pagina.RipetizioneAttiva());
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
  // A timer that fires after the release takes no step.
  b.m.Alfa = 1.2f;
  EXPECT_FALSE(b.pagina.Ripeti());
  EXPECT_EQ(b.m.Alfa, 1.2f);
}

TEST(LogicaModellazione, RipetizioneAttivaFinoAlRilascio) {
  BancoPagina b;
  // Alfa Up held past 1.54: every further step is taken back, the repeat goes on.
  std::optional<double> attesa = b.pagina.Premi(PulsanteMod::AlfaUp);
  for (int i = 0; i < 80 && attesa; ++i) {
    EXPECT_TRUE(b.pagina.RipetizioneAttiva());
    attesa = b.pagina.Ripeti();
  }
  EXPECT_TRUE(attesa.has_value());
  EXPECT_FLOAT_EQ(b.m.Alfa, 1.54f);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 0);  // only the release marks it
  b.pagina.Rilascia();
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);

  // Alfa Down from 0.00: the repeat ends at once, the release still marks the table.
  b.c.Richieste.RitardoScritturaCorrezione = 0;
  b.m.Alfa = 0.005f;
  EXPECT_FALSE(b.pagina.Premi(PulsanteMod::AlfaDown));
  EXPECT_TRUE(b.pagina.RipetizioneAttiva());
  b.pagina.Rilascia();
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
}

TEST(LogicaModellazione, SelezioneEPulsantiDelPunto) {
  BancoPagina b;
  EXPECT_EQ(b.pagina.GetSelPunto(), -1);
  b.pagina.ClickRiga(3);
  EXPECT_EQ(b.pagina.GetSelPunto(), 4);
  EXPECT_TRUE(b.caselle.TxtXPos[3].Selezionata);
  EXPECT_TRUE(b.caselle.TxtYPos[3].Selezionata);
  EXPECT_FALSE(b.caselle.TxtXPos[2].Selezionata);
  b.Tieni(PulsanteMod::Up, 0.1);
  EXPECT_FLOAT_EQ(b.m.YShift[4], 0.10f);
  EXPECT_EQ(b.caselle.TxtYPos[3].Testo, N("0.10"));
  EXPECT_EQ(b.pagina.GetSelPunto(), 4);  // the point buttons keep the selection

  // A click on the Alfa box selects the whole line: the point buttons find point 0.
  b.pagina.ClickLinea(ValoreLinea::Alfa);
  EXPECT_EQ(b.pagina.GetSelPunto(), 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(b.grafico.ColoreEtichetta(i), GraficoMod::GIALLO);
  EXPECT_TRUE(b.caselle.TxtALfaPos.Selezionata);
  EXPECT_FALSE(b.caselle.TxtXPos[3].Selezionata);
  const RecMatricePuntiMod prima = b.m;
  for (PulsanteMod p : {PulsanteMod::Up, PulsanteMod::Down, PulsanteMod::Left, PulsanteMod::Right}) {
    b.c.Richieste.RitardoScritturaCorrezione = 0;
    EXPECT_TRUE(b.Tieni(p, 1.0).empty());
    EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);  // the release still writes
  }
  EXPECT_EQ(b.m.XShift, prima.XShift);
  EXPECT_EQ(b.m.YShift, prima.YShift);

  // Point 7 moves only up and down; a label click selects it.
  b.pagina.ClickEtichetta(7);
  EXPECT_TRUE(b.Tieni(PulsanteMod::Left, 1.0).empty());
  EXPECT_EQ(b.Tieni(PulsanteMod::Down, 0.1).size(), 1u);
  EXPECT_FLOAT_EQ(b.m.YShift[7], -0.10f);
  // A line button selects the line and its box.
  b.Tieni(PulsanteMod::OffsetDown, 0.1);
  EXPECT_EQ(b.pagina.GetSelPunto(), 0);
  EXPECT_TRUE(b.caselle.TxtOffsetPos.Selezionata);
  EXPECT_FALSE(b.caselle.TxtALfaPos.Selezionata);
}

// Adaptivity with the dynamic map: the arrows change nothing, their release and the
// reset buttons ask through the prompt instead.
TEST(LogicaModellazione, BloccoConAdattivitaEMappaDinamica) {
  BancoPagina b;
  b.c.Dati.Blocco2.OpzioniBlocco2 = 0x11;
  b.pagina.ClickEtichetta(3);
  const RecMatricePuntiMod prima = b.m;
  for (PulsanteMod p : {PulsanteMod::AlfaUp, PulsanteMod::OffsetDown, PulsanteMod::Up, PulsanteMod::Left}) {
    EXPECT_TRUE(b.Tieni(p, 1.0).empty());
    EXPECT_FALSE(b.pagina.RipetizioneAttiva());
  }
  EXPECT_EQ(b.prompt, 4);
  b.risposta = true;
  EXPECT_FALSE(b.pagina.ClickReset(LogicaModellazione::Reset::Completo, DOMANDE));
  EXPECT_FALSE(b.pagina.ClickReset(LogicaModellazione::Reset::Linea, DOMANDE));
  EXPECT_EQ(b.prompt, 6);
  EXPECT_TRUE(b.domande.empty());
  EXPECT_EQ(b.m.Alfa, prima.Alfa);
  EXPECT_EQ(b.m.Offset, prima.Offset);
  EXPECT_EQ(b.m.XShift, prima.XShift);
  EXPECT_EQ(b.m.YShift, prima.YShift);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 0);
  EXPECT_EQ(b.c.Dati.ModificheBlocco2.OpzioniBlocco2, 0);  // only the prompt's yes queues
}

TEST(LogicaModellazione, ResetConLaLoroDomanda) {
  struct Caso {
    LogicaModellazione::Reset r;
    bool si;
  };
  const Caso casi[] = {{LogicaModellazione::Reset::Completo, false},
                       {LogicaModellazione::Reset::Completo, true},
                       {LogicaModellazione::Reset::Linea, false},
                       {LogicaModellazione::Reset::Linea, true}};
  for (const Caso& k : casi) {
    BancoPagina b;
    b.m.Alfa = 1.2f;
    b.m.Offset = 0.5f;
    b.m.YShift[2] = 0.3f;
    b.m.XShift[5] = 0.256f;
    b.pagina.ClickEtichetta(2);
    b.risposta = k.si;
    const bool completo = k.r == LogicaModellazione::Reset::Completo;
    EXPECT_EQ(b.pagina.ClickReset(k.r, DOMANDE), k.si);
    EXPECT_EQ(b.domande, std::vector<std::string>{completo ? DOMANDE.Reset : DOMANDE.ResetLinea});
    // The time in the box is no missing reply.
    EXPECT_GT(b.c.Comm.ScadenzaWDog, b.orologio.Microsecondi());
    if (!k.si) {
      EXPECT_FLOAT_EQ(b.m.YShift[2], 0.3f);
      EXPECT_FLOAT_EQ(b.m.Alfa, 1.2f);
      EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 0);
      EXPECT_EQ(b.pagina.GetSelPunto(), 2);
      continue;
    }
    EXPECT_EQ(b.m.YShift[2], 0);
    EXPECT_EQ(b.m.XShift[5], 0);
    EXPECT_FLOAT_EQ(b.m.Alfa, completo ? 1.0f : 1.2f);
    EXPECT_FLOAT_EQ(b.m.Offset, completo ? 0.0f : 0.5f);
    EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
    EXPECT_EQ(b.pagina.GetSelPunto(), -1);
    EXPECT_TRUE(b.grafico.CinemaInCorso());  // redrawn with its reveal
  }
}

// Online the model must be the ECU's: until the read the page asked for has come in
// whole, no edit changes it or starts the write, and each says why; a press refused
// so is not written at its release even when the read came in meanwhile. The read
// fills the model from the ECU's table.
TEST(LogicaModellazione, InLineaSoloSulModelloDellaEcu) {
  BancoPagina b;
  std::vector<std::string> avvisi;
  // A page whose services also record what it says.
  LogicaModellazione::Servizi s = b.Servizi();
  s.Avvisa = [&](const std::string& t) { avvisi.push_back(t); };
  LogicaModellazione conAvvisi{b.c, b.grafico, b.caselle, b.sospensione, s};
  b.c.Comm.ComState = COM_LIBERA;
  TabelleSecondaLinea& t = b.c.TabelleEcu;
  conAvvisi.AttendiTabellaEcu();
  EXPECT_EQ(b.c.Richieste.RICH_LEGGI_TABELLA_COR, RichiesteEcu::SI);
  const RecMatricePuntiMod prima = b.m;
  conAvvisi.ClickEtichetta(3);
  EXPECT_FALSE(conAvvisi.Premi(PulsanteMod::Up));
  b.risposta = true;
  EXPECT_FALSE(conAvvisi.ClickReset(LogicaModellazione::Reset::Completo, {"R?", "L?"}));
  std::string perche;
  EXPECT_FALSE(conAvvisi.ClickModl(0.5, &perche));
  EXPECT_EQ(perche,
            MessaggiFileZU740::TestoPredefinito(MessaggiFileZU740::IdMessaggioFile::TabellaCorrezioneInLettura));
  EXPECT_TRUE(b.domande.empty());
  EXPECT_EQ(b.m.YShift, prima.YShift);
  EXPECT_EQ(b.m.Alfa, prima.Alfa);

  // The ECU's table comes in between the press and the release.
  TabelleSecondaLinea::TabellaCorrezione_t ecu{};
  for (size_t k = 0; k < 182; ++k) ecu[k] = 0.5f;
  ecu[ModZU315::VOCE_OFFSET] = 0.5f;
  ecu[ModZU315::VOCE_ALFA] = 1.1f;
  const float punti[8] = {0, 12, 20, 32, 55, 86, 122, 157};
  for (size_t i = 0; i < 8; ++i) ecu[ModZU315::PRIMA_VOCE_PUNTI + i] = punti[i];
  t.TabellaCorrezioneEcu = ecu;
  ++t.LettureCorrezioneEcu;
  conAvvisi.Rilascia();
  EXPECT_DOUBLE_EQ(b.c.Richieste.RitardoScritturaCorrezione, 0);
  ASSERT_EQ(avvisi.size(), 2u);  // the reset and the release
  EXPECT_EQ(avvisi.back(),
            MessaggiFileZU740::TestoPredefinito(MessaggiFileZU740::IdMessaggioFile::TabellaCorrezioneInLettura));

  // The next press edits the ECU's model.
  RecMatricePuntiMod attesa;
  TabelleSecondaLinea::TabellaCorrezione_t lavoro = ecu;
  ModZU315::VerificaTabellaCorrezione(lavoro, attesa);
  ASSERT_TRUE(ModModellazione::PassoModifica(attesa, PulsanteMod::Up, 3));
  ASSERT_TRUE(conAvvisi.Premi(PulsanteMod::Up));
  conAvvisi.Rilascia();
  EXPECT_EQ(b.m.Alfa, attesa.Alfa);
  EXPECT_EQ(b.m.Offset, attesa.Offset);
  EXPECT_EQ(b.m.YShift[3], attesa.YShift[3]);
  EXPECT_EQ(t.TabellaCorrezione[ModZU315::VOCE_ALFA], 1.1f);
  EXPECT_DOUBLE_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);

  // Asked again while that edit waits for its write: the edit is kept, no read.
  b.c.Richieste.RICH_LEGGI_TABELLA_COR = RichiesteEcu::NO;
  conAvvisi.AttendiTabellaEcu();
  EXPECT_EQ(b.c.Richieste.RICH_LEGGI_TABELLA_COR, RichiesteEcu::NO);
  EXPECT_TRUE(conAvvisi.ModelloDallaEcu());
  // After the write, a (re)connection asks again and edits wait for it.
  b.c.Richieste.RitardoScritturaCorrezione = 0;
  conAvvisi.AttendiTabellaEcu();
  EXPECT_FALSE(conAvvisi.Premi(PulsanteMod::Up));
  EXPECT_EQ(b.m.YShift[3], attesa.YShift[3]);
  // Offline the model is edited as it stands.
  b.c.Comm.ComState = COM_OFFLINE;
  EXPECT_TRUE(conAvvisi.Premi(PulsanteMod::Up));
  conAvvisi.Rilascia();
  EXPECT_DOUBLE_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
}

TEST(LogicaModellazione, ModlRifiutatoNonCambiaNulla) {
  BancoPagina b;
  b.m.Offset = 2.0f;
  b.c.TabelleEcu.ProfiloTaratura.PercentualeOffset = 10;
  const RecMatricePuntiMod prima = b.m;
  std::string perche;
  EXPECT_FALSE(b.pagina.ClickModl(30.0, &perche));
  EXPECT_FALSE(perche.empty());
  EXPECT_EQ(b.m.Offset, prima.Offset);
  EXPECT_EQ(b.m.Alfa, prima.Alfa);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 0);

  EXPECT_TRUE(b.pagina.ClickModl(2.56, &perche));
  EXPECT_FLOAT_EQ(b.m.Offset, 2.2f);  // the percentage, then the flat profile at Alfa 1
  EXPECT_EQ(b.caselle.TxtOffsetPos.Testo, N("2.20"));
  EXPECT_EQ(b.c.Richieste.RitardoScritturaCorrezione, 2);
}

// One step of a held button with the model's redraw (the figure the painted page adds
// its repaint to): reported, not a limit.
TEST(LogicaModellazione, PrestazioniPassoConRidisegno) {
  BancoPagina b;
  b.pagina.ClickEtichetta(3);
  constexpr int PASSI = 2000;
  const auto inizio = std::chrono::steady_clock::now();
  for (int i = 0; i < PASSI; ++i) {
    b.pagina.Premi(i % 2 ? PulsanteMod::Up : PulsanteMod::Down);
    b.grafico.PrendiAreeSporche();
  }
  const double us =
      std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - inizio).count() / PASSI;
  std::printf("one held-button step with the model's redraw: %.2f us\n", us);
  RecordProperty("PassoConRidisegnoUs", std::to_string(us));
  SUCCEED();
}
