// The petrol management page and its injection-sequence window as the program builds
// them, connected through the real bridge to the simulated ECU: every combo and
// button of the page is pressed, and each write changes in the ECU's memory exactly
// what the installer chose (read back from the simulator), nothing else.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <cmath>
#include <string>
#include <vector>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "main/FabbricaPagine.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/pages/injection/FrmSeqInj.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoPaginaPonte.h"
#include "tests/support/MemoriaEcuSimulata.h"

using namespace BancoPonte;
using namespace ElementiBlocchi;

namespace {

std::string Zona(const ByteConfigurazione& b) { return std::string(b.begin(), b.end()); }

class GestioneSimulatore : public BancoPaginaPonte {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    // A configuration with both rpm bands active (byte 15 = 0x50), so every combo of
    // the page has its place; no adaptivity running, so no edit asks a suspension.
    config = {90, 30, 0, 0, 0, 0, 16, 20, 50, 39, 31, 0, 0, 0, 0, 0x50};
    AvviaBanco([&](SimEcu::ModelloEcu& m) {
      ASSERT_TRUE(m.ImpostaDatiZona(SimEcu::Zona::Zona5, 0, Zona(config)));
      ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0));
      PreparaEcu(m);
    });
    InstallaServizi();
    pagina = dynamic_cast<FRM_GSKGestione*>(F().Form(IdForm::FRM_GSKGestione));
    ASSERT_NE(pagina, nullptr);
    pagina->CaricaLingua();
    pagina->RiempiCmbSwtch();
    ASSERT_TRUE(MostraEConnetti());
    F().SelezioneScheda(SCHEDA_GESTIONE);
    ASSERT_TRUE(Libera());
  }
  // What the ECU holds besides (a running engine, ...).
  virtual void PreparaEcu(SimEcu::ModelloEcu&) {}
  bool Libera() {
    return GiraFinche([&] { return K().SlotComandoPendente == 0 && !pagina->InAggiornamento; }, 15000);
  }
  ByteConfigurazione ConfigEcu() { return MemoriaEcuSimulata::Leggi(*p->sim).Configurazione(); }
  // The user's choice of entry i (the combo raises its click), then the write's end.
  void Scegli(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    emit c->activated(i);
    ASSERT_TRUE(Libera()) << c->objectName().toStdString();
  }
  // The number an entry shows ("9,984" is 9.984).
  static double Numero(const QString& testo) {
    std::string s = testo.toStdString();
    for (char& ch : s)
      if (ch == ',') ch = '.';
    return std::stod(s);
  }

  ByteConfigurazione config{};
  FRM_GSKGestione* pagina = nullptr;
};

}  // namespace

// Each combo that writes a configuration byte: the first entry that is a whole number
// of the byte's unit and differs from what the ECU holds is chosen; the ECU's byte
// becomes that number of units and every other byte stays.
TEST_F(GestioneSimulatore, OgniComboDellaConfigurazioneScriveIlSuoByte) {
  struct Caso {
    QComboBox* combo;
    size_t byte;
    double unita;  // what one step of the byte is, in the entry's own unit
  };
  const std::vector<Caso> casi = {
      {pagina->cmbGiriDa[0], 8, 100},         {pagina->cmbGiriFine[0], 0, 100},
      {pagina->cmbTempoInjBen[0], 9, 0.256},  {pagina->cmbGiriDa[1], 8, 100},
      {pagina->cmbGiriFine[1], 0, 100},       {pagina->cmbTempoInjBen[1], 9, 0.256},
      {pagina->cmbValoreContr, 10, 0.032},    {pagina->CmbTempoMortoBenz, 1, 0.032},
      {pagina->cmbGiriA, 7, 50},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.combo->objectName().toStdString());
    const ByteConfigurazione prima = ConfigEcu();
    int scelta = -1;
    long atteso = 0;
    for (int i = 0; i < k.combo->count() && scelta < 0; ++i) {
      const double passi = Numero(k.combo->itemText(i)) / k.unita;
      const long intero = std::lround(passi);
      if (std::fabs(passi - static_cast<double>(intero)) < 1e-6 && intero != prima[k.byte] && intero <= 255) {
        scelta = i;
        atteso = intero;
      }
    }
    ASSERT_GE(scelta, 0) << "no entry to choose";
    Scegli(k.combo, scelta);
    ByteConfigurazione dopo = prima;
    dopo[k.byte] = static_cast<uint8_t>(atteso);
    EXPECT_EQ(Zona(ConfigEcu()), Zona(dopo));
    EXPECT_EQ(C().Modello.ByteConfig, dopo);
  }

  // The idle rpm writes its byte and the upper rpm 200 rpm above it.
  const ByteConfigurazione prima = ConfigEcu();
  int scelta = -1;
  for (int i = 0; i < pagina->cmbGiriMinimo->count() && scelta < 0; ++i) {
    const double passi = Numero(pagina->cmbGiriMinimo->itemText(i)) / 50;
    if (passi == std::floor(passi) && passi != prima[6] && passi + 4 <= 255) scelta = i;
  }
  ASSERT_GE(scelta, 0);
  const auto minimo = static_cast<uint8_t>(Numero(pagina->cmbGiriMinimo->itemText(scelta)) / 50);
  Scegli(pagina->cmbGiriMinimo, scelta);
  ByteConfigurazione dopo = prima;
  dopo[6] = minimo;
  dopo[7] = static_cast<uint8_t>(minimo + 4);
  EXPECT_EQ(Zona(ConfigEcu()), Zona(dopo));
}

// The combos of the other blocks: service block 15, the hysteresis of block 3 and the
// mono-fuel bit of block 2; each changes its element alone.
TEST_F(GestioneSimulatore, OgniComboDegliAltriBlocchiScriveIlSuoElemento) {
  struct Caso {
    QComboBox* combo;
    int blocco, elemento;
  };
  const std::vector<Caso> casi = {
      {pagina->CmbNumIniettateRientro, BLOCCO_SERVIZIO, Servizio::INIEZIONI_RIENTRO},
      {pagina->cmb_maxduty_time, BLOCCO_SERVIZIO, Servizio::MAXDUTY_TEMPO},
      {pagina->cmb_maxduty_isteresi, BLOCCO_SERVIZIO, Servizio::MAXDUTY_ISTERESI},
      {pagina->cmb_maxp_isteresi_rpm, BLOCCO_SERVIZIO, Servizio::MAXP_ISTERESI_GIRI},
      {pagina->cmb_maxp_isteresi_tinj, BLOCCO_SERVIZIO, Servizio::MAXP_ISTERESI_TEMPO},
      {pagina->CmbSwtchIsteresi, BLOCCO_CONFIGURAZIONE, Configurazione::ISTERESI_DECELERAZIONE},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.combo->objectName().toStdString());
    ASSERT_GT(k.combo->count(), 1);
    const int64_t ora = Ecu(k.blocco, k.elemento);
    int scelta = -1;
    for (int i = k.combo->count() - 1; i >= 0 && scelta < 0; --i) {
      const double v = Numero(k.combo->itemText(i));
      if (v == std::floor(v) && static_cast<int64_t>(v) != ora) scelta = i;
    }
    ASSERT_GE(scelta, 0);
    const std::string prima = DatiEcu(k.blocco);
    Scegli(k.combo, scelta);
    EXPECT_EQ(Ecu(k.blocco, k.elemento), static_cast<int64_t>(Numero(k.combo->itemText(scelta))));
    SoloElementi(k.blocco, prima, {k.elemento});
  }

  // Max duty on and off: bit 0 of the options alone.
  for (int scelta : {1, 0}) {
    const int64_t opzioni = Ecu(BLOCCO_SERVIZIO, Servizio::OPZIONI);
    Scegli(pagina->cmb_maxduty_enter, scelta);
    EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::OPZIONI),
              scelta ? (opzioni | Servizio::BIT_MAXDUTY) : (opzioni & ~Servizio::BIT_MAXDUTY));
  }
  // Mono-fuel on and off: its bit of the flags alone.
  for (int scelta : {1, 0}) {
    const int64_t flag = Ecu(BLOCCO_STATO, Stato::FLAG);
    Scegli(pagina->CmbMonoFuel, scelta);
    EXPECT_EQ(Ecu(BLOCCO_STATO, Stato::FLAG), scelta ? (flag | Stato::BIT_MONOFUEL) : (flag & ~Stato::BIT_MONOFUEL));
  }
}

// The gas dead time asks first: a No writes nothing and the combo shows the ECU's
// value again; a Yes writes the time in microseconds.
TEST_F(GestioneSimulatore, IlTempoMortoGasSiScriveSoloDopoIlSi) {
  QComboBox* c = pagina->CmbTempoMortoGas;
  const int64_t ora = Ecu(BLOCCO_SERVIZIO, Servizio::TEMPO_MORTO_INIETTORE);
  int scelta = -1;
  for (int i = 0; i < c->count() && scelta < 0; ++i)
    if (std::lround(Numero(c->itemText(i)) * 1000) != ora) scelta = i;
  ASSERT_GE(scelta, 0);
  const int mostrata = c->currentIndex();
  const std::string prima = DatiEcu(BLOCCO_SERVIZIO);
  p->b.messaggi.Svuota();

  p->b.messaggi.Rispondi(RispostaMessaggio::No);
  Scegli(c, scelta);
  EXPECT_EQ(DatiEcu(BLOCCO_SERVIZIO), prima);
  EXPECT_EQ(c->currentIndex(), mostrata);

  p->b.messaggi.Rispondi(RispostaMessaggio::Si);
  Scegli(c, scelta);
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::TEMPO_MORTO_INIETTORE), std::lround(Numero(c->itemText(scelta)) * 1000));
  SoloElementi(BLOCCO_SERVIZIO, prima, {Servizio::TEMPO_MORTO_INIETTORE});
  EXPECT_EQ(p->b.messaggi.Mostrati().size(), 2u);
}

// The rpm-band option buttons: the low band's bits 4-5 of byte 15; the high band's
// bits 6-7, a change of band loading the band's defaults into bytes 8, 0 and 9.
TEST_F(GestioneSimulatore, IPulsantiDelleBandeScrivonoIlByte15) {
  for (int i : {0, 2, 1}) {
    SCOPED_TRACE("low " + std::to_string(i));
    ByteConfigurazione atteso = ConfigEcu();
    pagina->optionLow[static_cast<size_t>(i)]->Clicca();
    ASSERT_TRUE(Libera());
    atteso[15] = static_cast<uint8_t>((atteso[15] & ~0x30) | (i == 1 ? 0x10 : i == 2 ? 0x20 : 0));
    EXPECT_EQ(Zona(ConfigEcu()), Zona(atteso));
  }
  // From band 1 (0x40) to 2: the contribution band's defaults; back to 1: max power's.
  for (int i : {2, 1, 0}) {
    SCOPED_TRACE("high " + std::to_string(i));
    ByteConfigurazione atteso = ConfigEcu();
    pagina->optionHigh[static_cast<size_t>(i)]->Clicca();
    ASSERT_TRUE(Libera());
    atteso[15] = static_cast<uint8_t>((atteso[15] & ~0xC0) | (i == 1 ? 0x40 : i == 2 ? 0x80 : 0));
    if (i != 0) {
      const std::array<int32_t, 3>& d = i == 1 ? pagina->Default.MaxPowDef : pagina->Default.ContriDef;
      atteso[8] = static_cast<uint8_t>(d[0]);
      atteso[0] = static_cast<uint8_t>(d[1]);
      atteso[9] = static_cast<uint8_t>(d[2]);
    }
    EXPECT_EQ(Zona(ConfigEcu()), Zona(atteso));
  }
}

// The advanced button shows and hides its panel; the sequence button opens the
// injection-sequence window, whose channel combo and reset write the outputs table.
TEST_F(GestioneSimulatore, AvanzateESequenzaIniezione) {
  const bool nascosto = pagina->FRM_ADV->isHidden();
  pagina->CMDAdvanced->Clicca();
  EXPECT_EQ(pagina->FRM_ADV->isHidden(), !nascosto);
  pagina->CMDAdvanced->Clicca();
  EXPECT_EQ(pagina->FRM_ADV->isHidden(), nascosto);

  pagina->CmdSeqInj->Clicca();
  auto* seq = dynamic_cast<FrmSeqInj*>(F().Form(IdForm::FrmSeqInj));
  ASSERT_NE(seq, nullptr);
  ASSERT_TRUE(GiraFinche([&] { return seq->isVisible(); }, 5000));
  ASSERT_TRUE(Libera());

  // Channel 2 on another output.
  QComboBox* canale = seq->CmbNInj[2];
  ASSERT_GT(canale->count(), 1);
  const int uscita = (canale->currentIndex() + 1) % canale->count();
  std::string prima = DatiEcu(BLOCCO_SERVIZIO);
  canale->setCurrentIndex(uscita);
  emit canale->activated(uscita);
  ASSERT_TRUE(Libera());
  EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::TABELLA_USCITE + 2), uscita);
  SoloElementi(BLOCCO_SERVIZIO, prima, {Servizio::TABELLA_USCITE + 2});

  // The advanced-injection box only redraws: nothing is written.
  prima = DatiEcu(BLOCCO_SERVIZIO);
  seq->chkanticipato->click();
  ASSERT_TRUE(Libera());
  EXPECT_EQ(DatiEcu(BLOCCO_SERVIZIO), prima);

  // Acquire and reset need the engine running: with it stopped each says so and
  // writes nothing.
  for (QPushButton* b : {seq->CmdAcquire, seq->CmdResetSeq}) {
    SCOPED_TRACE(b->objectName().toStdString());
    p->b.messaggi.Svuota();
    b->click();
    ASSERT_TRUE(Libera());
    EXPECT_EQ(p->b.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(DatiEcu(BLOCCO_SERVIZIO), prima);
  }
}

namespace {

// The engine running on petrol at idle, four cylinders fit for an acquisition, and
// the ECU's firing order 0-2-3-1.
class GestioneSimulatoreInMoto : public GestioneSimulatore {
 protected:
  void PreparaEcu(SimEcu::ModelloEcu& m) override {
    ASSERT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI, 4));
    for (int c = 0; c < 4; ++c) ASSERT_TRUE(m.ImpostaElemento(BLOCCO_CONFIGURAZIONE, 16 - c, 1));
    ASSERT_TRUE(m.ImpostaElemento(BLOCCO_TEMPO_REALE, 32, 800));
    ASSERT_TRUE(m.ImpostaElemento(BLOCCO_TEMPO_REALE, 37, 1));
    ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 0, 0));
    ASSERT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 1, 0));
    ASSERT_TRUE(m.ImpostaElemento(BLOCCO_SERVIZIO, Servizio::TIPO_INIEZIONE, 0));
    for (int k = 0; k < 8; ++k) ASSERT_TRUE(m.ImpostaElemento(BLOCCO_SERVIZIO, Servizio::TABELLA_USCITE + k, 7 - k));
    m.ImpostaSequenzaIniezione(0, std::string("\x00\x02\x03\x01", 4));
  }
};

}  // namespace

// With the engine running: the acquisition writes the outputs that follow the firing
// order the ECU found, the reset the normal sequence; the rest of block 15 stays.
TEST_F(GestioneSimulatoreInMoto, AcquisizioneERipristinoDellaSequenza) {
  pagina->CmdSeqInj->Clicca();
  auto* seq = dynamic_cast<FrmSeqInj*>(F().Form(IdForm::FrmSeqInj));
  ASSERT_NE(seq, nullptr);
  ASSERT_TRUE(GiraFinche([&] { return seq->isVisible(); }, 5000));
  ASSERT_TRUE(Libera());
  ASSERT_TRUE(GiraFinche([&] { return C().Modello.Valore(BLOCCO_TEMPO_REALE, 32) >= 200; }, 5000));

  std::vector<int> uscite;
  for (int k = 0; k < 8; ++k) uscite.push_back(Servizio::TABELLA_USCITE + k);
  struct Passo {
    QPushButton* pulsante;
    std::array<int, 8> atteso;
  };
  for (const Passo& k : {Passo{seq->CmdAcquire, {2, 0, 3, 1, 4, 5, 6, 7}}, Passo{seq->CmdResetSeq, {0, 1, 2, 3, 4, 5, 6, 7}}}) {
    SCOPED_TRACE(k.pulsante->objectName().toStdString());
    const std::string prima = DatiEcu(BLOCCO_SERVIZIO);
    k.pulsante->click();
    ASSERT_TRUE(GiraFinche([&] { return Ecu(BLOCCO_SERVIZIO, Servizio::TABELLA_USCITE + 1) == k.atteso[1]; }, 15000));
    ASSERT_TRUE(Libera());
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Ecu(BLOCCO_SERVIZIO, Servizio::TABELLA_USCITE + c), k.atteso[static_cast<size_t>(c)]) << c;
    std::vector<int> cambiati = uscite;
    if (k.pulsante == seq->CmdAcquire) {
      cambiati.push_back(Servizio::TIPO_INIEZIONE);
      for (int c = 0; c < 4; ++c) cambiati.push_back(Servizio::ORDINE_ACCENSIONE + c);
    }
    SoloElementi(BLOCCO_SERVIZIO, prima, cambiati);
  }
}
