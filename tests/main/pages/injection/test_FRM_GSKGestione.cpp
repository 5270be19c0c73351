// The petrol management page over the program's state as the installed files lay it
// out: what each field shows for a block value, what each edit writes and posts, the
// guards that keep a refresh or a waiting command from writing, the captions, the
// lamps, the two buttons, the resize and a picture of the page for a reviewer
// (<build>/test-output/pages_injection/).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/pages/injection/FRM_GSKGestione.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileConfigurazione.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/CartellaTemporanea.h"

namespace {

// Builds the petrol management page over a bench of its own for each test and drives it from two
// sides. A test either changes ByteConfig or block elements, calls AggiornaSelezioni and reads the
// widgets, or raises a user's choice and reads the pending slot, the write lists and
// ByteConfigModificati. ByteConfig stands for the bytes last read from the ECU and edits leave it
// alone; the edited copy goes to ByteConfigModificati. A posted command stays in the slot and
// holds back later edits until the test puts the slot back to 0.
class Gestione : public ::testing::Test {
 public:
  void SetUp() override {
    // Set before the page exists, because its constructor already fills the lists of times as text
    // and the tests look entries up by that text, such as "9,984".
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    BancoFinestra::Opzioni o;
    o.TabelleInstallate = true;
    banco = std::make_unique<BancoFinestra>(o);
    pagina = new FRM_GSKGestione(*banco->finestra, banco->finestra->AreaClient());
    ModelloEcu& m = Modello();
    // Start values used throughout: band end 90 (x100 = 9000 rpm), petrol dead time 46 (x0.032 =
    // 1.472 ms), idle 16 and upper rpm 20 (x50 = 800 and 1000 rpm), band start 50 (5000 rpm),
    // threshold 39 (x0.256 = 9.984 ms), contribution 31 (x0.032 = 0.992 ms). Byte 15 holds the
    // modes: 0x40 is high option 1 with low option 0.
    m.ByteConfig = {90, 46, 0, 0, 0, 0, 16, 20, 50, 39, 31, 0, 0, 0, 0, 0x40};
    B(BLOCCO_CONFIGURAZIONE, 1, 4);
    // Each channel maps to itself, which the page labels as normal injection; the label test
    // starts from this table.
    for (int c = 0; c < 8; ++c) B(BLOCCO_SERVIZIO, 6 + c, c);
  }
  void TearDown() override {
    // The page goes before the bench: it was built on the bench's window with the client area as
    // its parent, and a Qt parent deletes its children, so the other order would leave pagina
    // pointing at a destroyed page.
    delete pagina;
    banco.reset();
  }

  ModelloEcu& Modello() { return banco->c->Modello; }
  ComandiPendenti& Comandi() { return banco->finestra->Sessione().Comandi; }
  // ASSERT_TRUE leaves only this helper when the element cannot be set; the calling test is marked
  // as failed but runs on.
  void B(int32_t blocco, int32_t elemento, int32_t valore) {
    ASSERT_TRUE(Modello().ImpostaValore(blocco, elemento, valore)) << blocco << "/" << elemento;
  }
  static std::string T(const QComboBox* c) { return c->currentText().toStdString(); }
  // The user's choice of entry i (the combo raises its click).
  static void Scegli(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    // setCurrentIndex does not raise activated, which Qt keeps for a choice by the user, so it is
    // emitted by hand. This also reaches combos that are disabled in the current mode.
    emit c->activated(i);
  }
  // The match is exact and case sensitive, and a missing text gives -1, which Scegli would then
  // pass on as an empty selection.
  static int Indice(const QComboBox* c, const char* testo) { return c->findText(QString::fromLatin1(testo)); }

  std::unique_ptr<BancoFinestra> banco;
  FRM_GSKGestione* pagina = nullptr;
};

TEST_F(Gestione, DidascalieEListeAlCaricamento) {
  EXPECT_EQ(pagina->FrmAltiRPM->text().toStdString(), "Alti regimi");
  EXPECT_EQ(pagina->laboptionLow[1]->text().toStdString(), "Ritorno a benzina");
  EXPECT_EQ(pagina->lblGiriMinimo->text().toStdString(), "Giri del minimo (rpm)");
  EXPECT_EQ(pagina->LblMaxMinCon[3]->text().toStdString(), "Duty max attivo");
  EXPECT_EQ(pagina->txtlaboptionEnable2->text().toStdString(), "Non disponibile: giri letti senza filo rpm");
  EXPECT_EQ(pagina->lblAnticipo->text().toStdString(), "Modo iniezione benzina");
  EXPECT_EQ(pagina->lblIsteresi->text().toStdString(), "Isteresi giri in decel.");
  EXPECT_EQ(pagina->LAB_ADVPAR->text().toStdString(), "Parametri avanzati");
  EXPECT_EQ(pagina->CmbMonoFuel->itemText(0).toStdString(), "Disattivo");
  EXPECT_EQ(pagina->cmb_maxduty_enter->itemText(1).toStdString(), "Attivo");
  EXPECT_EQ(pagina->cmb_maxduty_time->count(), 76);
  EXPECT_EQ(pagina->cmb_maxp_isteresi_tinj->count(), 51);
  // The step of this list is 50 rpm, so entry 15 is 15 x 50 = 750; checking a far entry catches a
  // wrong step as well as a wrong start.
  EXPECT_EQ(pagina->cmb_maxp_isteresi_rpm->itemText(15).toStdString(), "750");
  // The table file's lists, times in ms with the user's separator.
  EXPECT_EQ(pagina->cmbGiriDa[1]->itemText(0).toStdString(), "1500");
  EXPECT_EQ(pagina->cmbTempoInjBen[0]->itemText(3).toStdString(), "9,984");
  EXPECT_EQ(pagina->CmbTempoMortoGas->itemText(8).toStdString(), "1,5");
  // The same three values that SetUp puts in bytes 8, 0 and 9: band start, band end and threshold.
  EXPECT_EQ(pagina->Default.MaxPowDef, (std::array<int32_t, 3>{50, 90, 39}));
  // The lists are full but nothing is selected, since AggiornaSelezioni has not run yet.
  for (QComboBox* c : {pagina->CmbMonoFuel, pagina->cmbGiriMinimo, pagina->cmb_maxduty_time})
    EXPECT_EQ(c->currentIndex(), -1);

  // English; then an English block without the "[Frm_Param]" marker: its captions go
  // blank, the ones of the other sections stay.
  ClsLingue& d = banco->c->Lingue.Dizionario;
  d.IdLingua(1);
  pagina->CaricaLingua();
  EXPECT_EQ(pagina->FrmAltiRPM->text().toStdString(), "High rpm");
  EXPECT_EQ(pagina->lblIsteresi->text().toStdString(), "Decel. rpm hysteresis");
  const int16_t m = ModLingue::TrovaMarcatore(d, "[Frm_Param]");
  // Overwrites the marker entry itself in language 1, so the next lookup of "[Frm_Param]" finds
  // nothing. The position has to be taken before this, while the marker is still there.
  d.VoceDizionario(1, m, "[Frm_Param_x]");
  pagina->CaricaLingua();
  EXPECT_EQ(pagina->FrmAltiRPM->text().toStdString(), "");
  EXPECT_EQ(pagina->lblGiriMinimo->text().toStdString(), "");
  EXPECT_EQ(pagina->lblIsteresi->text().toStdString(), "Decel. rpm hysteresis");
  EXPECT_EQ(pagina->LAB_ADVPAR->text().toStdString(), "Advanced settings");
}

TEST_F(Gestione, AltiGiriPerModo) {
  struct Caso {
    uint8_t modo;
    int premuto;
    bool zero, uno, benz;  // (0) combos, (1) combos with the contribution, petrol dead time
  };
  // The two top bits of byte 15 choose the high-rpm option. The row with 0x80 has to stay last:
  // the 0xC0 step after the loop expects the petrol dead time still enabled from it.
  const Caso casi[] = {
      {0x00, 0, false, false, false},
      {0x40, 1, true, false, false},
      {0x80, 2, false, true, true},
  };
  for (const Caso& c : casi) {
    Modello().ByteConfig[15] = c.modo;
    pagina->AggiornaSelezioni();
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(pagina->optionHigh[static_cast<size_t>(k)]->Value(), k == c.premuto) << int(c.modo) << " " << k;
      // Only the pressed option carries a picture, so the picture has to move together with the
      // value.
      EXPECT_EQ(pagina->optionHigh[static_cast<size_t>(k)]->Picture().isNull(), k != c.premuto) << int(c.modo);
    }
    EXPECT_EQ(pagina->cmbGiriDa[0]->isEnabled(), c.zero) << int(c.modo);
    EXPECT_EQ(pagina->cmbTempoInjBen[0]->isEnabled(), c.zero) << int(c.modo);
    EXPECT_EQ(pagina->cmbGiriFine[1]->isEnabled(), c.uno) << int(c.modo);
    EXPECT_EQ(pagina->cmbValoreContr->isEnabled(), c.uno) << int(c.modo);
    EXPECT_EQ(pagina->CmbTempoMortoBenz->isEnabled(), c.benz) << int(c.modo);
    // The two sets of band controls replace each other, and set 0 stays in view, though disabled,
    // when option 0 is pressed. isHidden reads the widget's own state, so the check does not
    // depend on the parents being on screen.
    EXPECT_EQ(pagina->LBL_CONTRIB_RANGE->isHidden(), !c.uno);
    EXPECT_EQ(pagina->LBL_MAXPOWER_RANGE->isHidden(), c.uno);
    EXPECT_EQ(pagina->cmbGiriFine[1]->isHidden(), !c.uno);
    EXPECT_EQ(pagina->cmbGiriFine[0]->isHidden(), c.uno);
  }
  // 0xC0: no option, every band combo off, the petrol dead time as it was (after 0x80: on).
  Modello().ByteConfig[15] = 0xC0;
  pagina->AggiornaSelezioni();
  for (size_t k = 0; k < 3; ++k) EXPECT_FALSE(pagina->optionHigh[k]->Value());
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_FALSE(pagina->cmbGiriDa[k]->isEnabled());
    EXPECT_FALSE(pagina->cmbTempoInjBen[k]->isEnabled());
  }
  EXPECT_FALSE(pagina->cmbValoreContr->isEnabled());
  EXPECT_TRUE(pagina->CmbTempoMortoBenz->isEnabled());
  EXPECT_EQ(pagina->MarcaAlti, -1);

  // The options lock: option 1 stays pressed but disabled, the lock text shows.
  Modello().ByteConfig[15] = 0x40;
  // Value 0x01 in element 33 locks options 1 and 2 but leaves option 0 free, so the user can still
  // leave a locked mode. Value 0x02 below lifts the lock and disables the hysteresis combo
  // instead.
  B(BLOCCO_CONFIGURAZIONE, 33, 0x01);
  pagina->AggiornaSelezioni();
  EXPECT_TRUE(pagina->optionHigh[1]->Value());
  EXPECT_FALSE(pagina->optionHigh[1]->isEnabled());
  EXPECT_FALSE(pagina->optionHigh[2]->isEnabled());
  EXPECT_TRUE(pagina->optionHigh[0]->isEnabled());
  EXPECT_FALSE(pagina->txtlaboptionEnable2->isHidden());
  EXPECT_TRUE(pagina->CmbSwtchIsteresi->isEnabled());
  B(BLOCCO_CONFIGURAZIONE, 33, 0x02);
  pagina->AggiornaSelezioni();
  EXPECT_TRUE(pagina->optionHigh[1]->isEnabled());
  EXPECT_TRUE(pagina->txtlaboptionEnable2->isHidden());
  EXPECT_FALSE(pagina->CmbSwtchIsteresi->isEnabled());
}

TEST_F(Gestione, BassiGiriPerModo) {
  struct Caso {
    uint8_t modo;
    int premuto;
    bool minimo, giriA, rientro;
  };
  // Bits 4 and 5 of byte 15 act one by one on the combos: 0x10 enables the upper rpm, 0x20 the
  // re-entry count, and either one the idle rpm. With both set (0x30) no option is pressed, yet
  // all three combos are enabled.
  const Caso casi[] = {
      {0x00, 0, false, false, false},
      {0x10, 1, true, true, false},
      {0x20, 2, true, false, true},
      {0x30, -1, true, true, true},
  };
  for (const Caso& c : casi) {
    Modello().ByteConfig[15] = c.modo;
    pagina->AggiornaSelezioni();
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(pagina->optionLow[k]->Value(), int(k) == c.premuto) << int(c.modo);
    EXPECT_EQ(pagina->MarcaBassi, c.premuto);
    EXPECT_EQ(pagina->cmbGiriMinimo->isEnabled(), c.minimo) << int(c.modo);
    EXPECT_EQ(pagina->cmbGiriA->isEnabled(), c.giriA) << int(c.modo);
    EXPECT_EQ(pagina->CmbNumIniettateRientro->isEnabled(), c.rientro) << int(c.modo);
    // The selections are set whatever the enabled state.
    EXPECT_EQ(T(pagina->cmbGiriMinimo), "800");
  }
  Modello().ByteConfig[15] = 0x10;
  // The same lock as for the high options: the pressed option keeps its value while disabled, and
  // the idle combo stays open to edits.
  B(BLOCCO_CONFIGURAZIONE, 33, 0x01);
  pagina->AggiornaSelezioni();
  EXPECT_TRUE(pagina->optionLow[1]->Value());
  EXPECT_FALSE(pagina->optionLow[1]->isEnabled());
  EXPECT_FALSE(pagina->optionLow[2]->isEnabled());
  EXPECT_FALSE(pagina->txtlaboptionEnable->isHidden());
  EXPECT_TRUE(pagina->cmbGiriMinimo->isEnabled());
}

TEST_F(Gestione, ValoriDeiBlocchiNeiControlli) {
  struct Caso {
    const char* nome;
    std::function<void(Gestione&)> imposta;
    std::function<QComboBox*(FRM_GSKGestione&)> combo;
    int indice;         // expected selection (-1 none)
    const char* testo;  // expected text
  };
  // b and v are captured by value because the returned function runs in the loop below, long after
  // cfg has returned.
  auto cfg = [](int b, uint8_t v) { return [b, v](Gestione& g) { g.Modello().ByteConfig[size_t(b)] = v; }; };
  auto blk = [](int32_t b, int32_t e, int32_t v) { return [b, e, v](Gestione& g) { g.B(b, e, v); }; };
  // Index and text are checked apart because a value outside the list can still be shown:
  // threshold 40 gives 40 x 0.256 = 10.24, no entry, and the text "10,2". Other combos go blank,
  // as idle 30 does. The switch hysteresis takes the first entry not below the value, so 150
  // selects 200, while 900 is above them all and selects nothing.
  const Caso casi[] = {
      {"hysteresis first not below", blk(3, 34, 150), [](auto& p) { return p.CmbSwtchIsteresi; }, 1, "200"},
      {"hysteresis above the list", blk(3, 34, 900), [](auto& p) { return p.CmbSwtchIsteresi; }, -1, ""},
      {"gas dead time listed", blk(15, 0, 1280), [](auto& p) { return p.CmbTempoMortoGas; }, 7, "1,28"},
      {"gas dead time not listed", blk(15, 0, 1200), [](auto& p) { return p.CmbTempoMortoGas; }, -1, "1,2"},
      {"monofuel", blk(2, 2, 0x81), [](auto& p) { return p.CmbMonoFuel; }, 1, "Attivo"},
      {"monofuel off", blk(2, 2, 0x01), [](auto& p) { return p.CmbMonoFuel; }, 0, "Disattivo"},
      {"band start", cfg(8, 55), [](auto& p) { return p.cmbGiriDa[0]; }, 5, "5500"},
      {"band start not listed", cfg(8, 51), [](auto& p) { return p.cmbGiriDa[0]; }, -1, "5100"},
      {"band start second list", cfg(8, 20), [](auto& p) { return p.cmbGiriDa[1]; }, 1, "2000"},
      {"band end", cfg(0, 90), [](auto& p) { return p.cmbGiriFine[0]; }, 12, "9000"},
      {"threshold", cfg(9, 39), [](auto& p) { return p.cmbTempoInjBen[0]; }, 3, "9,984"},
      {"threshold not listed", cfg(9, 40), [](auto& p) { return p.cmbTempoInjBen[0]; }, -1, "10,2"},
      {"contribution", cfg(10, 31), [](auto& p) { return p.cmbValoreContr; }, 2, "0,992"},
      {"contribution not listed", cfg(10, 30), [](auto& p) { return p.cmbValoreContr; }, -1, "0,96"},
      {"petrol dead time", cfg(1, 46), [](auto& p) { return p.CmbTempoMortoBenz; }, 8, "1,5"},
      {"idle", cfg(6, 16), [](auto& p) { return p.cmbGiriMinimo; }, 4, "800"},
      {"idle not listed", cfg(6, 30), [](auto& p) { return p.cmbGiriMinimo; }, -1, ""},
      {"upper rpm", cfg(7, 24), [](auto& p) { return p.cmbGiriA; }, 2, "1200"},
      {"re-entry", blk(15, 76, 3), [](auto& p) { return p.CmbNumIniettateRientro; }, 3, "3"},
      {"max duty on: only bit 0 counts", blk(15, 5, 0x03), [](auto& p) { return p.cmb_maxduty_enter; }, 1, "Attivo"},
      {"max duty off", blk(15, 5, 0x02), [](auto& p) { return p.cmb_maxduty_enter; }, 0, "Disattivo"},
      {"max duty time", blk(15, 1, 192), [](auto& p) { return p.cmb_maxduty_time; }, 2, "192"},
      {"max duty time not listed", blk(15, 1, 200), [](auto& p) { return p.cmb_maxduty_time; }, -1, ""},
      {"max duty hysteresis", blk(15, 2, 96), [](auto& p) { return p.cmb_maxduty_isteresi; }, 1, "96"},
      {"max power hysteresis rpm", blk(15, 74, 150), [](auto& p) { return p.cmb_maxp_isteresi_rpm; }, 3, "150"},
      {"max power hysteresis time", blk(15, 75, 384), [](auto& p) { return p.cmb_maxp_isteresi_tinj; }, 4, "384"},
  };
  for (const Caso& c : casi) {
    // The cases share one page and one model, so each value stays in place for the cases after it;
    // a case must therefore set whatever it reads.
    c.imposta(*this);
    pagina->AggiornaSelezioni();
    QComboBox* combo = c.combo(*pagina);
    EXPECT_EQ(combo->currentIndex(), c.indice) << c.nome;
    EXPECT_EQ(T(combo), c.testo) << c.nome;
  }
  // A refresh posts nothing and ends with the flag down.
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  EXPECT_FALSE(pagina->InAggiornamento);
  EXPECT_TRUE(ListaSenzaModifiche(Comandi().ListaScritturaBlocco15));
}

TEST_F(Gestione, EtichettaModoIniezione) {
  const auto etichetta = [&] {
    pagina->AggiornaSelezioni();
    return pagina->LblStatoAnticipoVal->text().toStdString();
  };
  EXPECT_EQ(etichetta(), "Sequenziale (normale)");
  // Each of the four cylinders takes the next channel and the last one wraps to channel 0; this
  // shift turns the label to the early form.
  const int32_t giro[] = {1, 2, 3, 0};
  for (int c = 0; c < 4; ++c) B(BLOCCO_SERVIZIO, 6 + c, giro[c]);
  EXPECT_EQ(etichetta(), "Sequenziale (anticipata)");
  // Element 77 chooses the kind of injection: 0 sequential, 2 semi-sequential, 1 simultaneous. The
  // shifted table is still in place, but with 2 or 1 it no longer makes the label read early.
  B(BLOCCO_SERVIZIO, 77, 2);
  EXPECT_EQ(etichetta(), "Semisequenziale (normale)");
  B(BLOCCO_SERVIZIO, 77, 1);
  EXPECT_EQ(etichetta(), "Simultanea (normale)");
  // Only the cylinders count: channels 4 and 5 swapped on four cylinders.
  B(BLOCCO_SERVIZIO, 77, 0);
  const int32_t tabella[] = {0, 1, 2, 3, 5, 4, 6, 7};
  for (int c = 0; c < 8; ++c) B(BLOCCO_SERVIZIO, 6 + c, tabella[c]);
  EXPECT_EQ(etichetta(), "Sequenziale (normale)");
  // With six cylinders channels 4 and 5 come into play, so the same swap now counts.
  B(BLOCCO_CONFIGURAZIONE, 1, 6);
  EXPECT_EQ(etichetta(), "Sequenziale (anticipata)");
}

// Every edit: refused while the page fills itself and while a command waits (nothing
// changes), then what it writes and posts.
TEST_F(Gestione, ModificheScrivonoEPostano) {
  struct Caso {
    const char* nome;
    std::function<void(FRM_GSKGestione&)> scegli;
    int32_t codice;
    std::function<void(Gestione&)> verifica;
  };
  const ModelloEcu& m = Modello();
  const auto config = [&m](std::initializer_list<std::pair<int, uint8_t>> elenco) {
    // A copy: the list's own array ends with the expression that names it.
    return [&m, modifiche = std::vector<std::pair<int, uint8_t>>(elenco)](Gestione&) {
      // Starts from the bytes last read, because an edit sends the whole set of 16 and must carry
      // the untouched ones along. ByteConfig is read when the check runs, not when the table is
      // built.
      std::array<uint8_t, 16> atteso = m.ByteConfig;
      for (auto [b, v] : modifiche) atteso[size_t(b)] = v;
      EXPECT_EQ(m.ByteConfigModificati, atteso);
    };
  };
  // A list entry is value, element, mask. Mask 0 goes with a value that fills the element, while a
  // bit mask limits the write to those bits, such as 1 for the max duty switch.
  const auto lista15 = [](int32_t v, int32_t e, int32_t mask) {
    return [=](Gestione& g) { EXPECT_EQ(g.Comandi().ListaScritturaBlocco15, (ListaScrittura{{v, e, mask}})); };
  };
  // Listed times go back to bytes by dropping the fraction: 1.5 / 0.032 = 46.9 gives 46. Idle 1000
  // rpm is byte 20, equal to the upper rpm, which therefore moves up to 24 (1200 rpm). Low option
  // 2 changes only its own bits, 0x40 to 0x60, and high option 2 also loads start 20, end 50 and
  // threshold 31.
  const Caso casi[] = {
      {"band end (1) 6000", [](auto& p) { Scegli(p.cmbGiriFine[1], Indice(p.cmbGiriFine[1], "6000")); },
       CP_SCRIVI_CONFIG_MAPPA, config({{0, 60}})},
      {"band start (0) 5500", [](auto& p) { Scegli(p.cmbGiriDa[0], Indice(p.cmbGiriDa[0], "5500")); },
       CP_SCRIVI_CONFIG_MAPPA, config({{8, 55}})},
      {"threshold (1) 7,936", [](auto& p) { Scegli(p.cmbTempoInjBen[1], Indice(p.cmbTempoInjBen[1], "7,936")); },
       CP_SCRIVI_CONFIG_MAPPA, config({{9, 31}})},
      {"contribution 1,28", [](auto& p) { Scegli(p.cmbValoreContr, Indice(p.cmbValoreContr, "1,28")); },
       CP_SCRIVI_CONFIG_MAPPA, config({{10, 40}})},
      {"petrol dead time 1,5", [](auto& p) { Scegli(p.CmbTempoMortoBenz, Indice(p.CmbTempoMortoBenz, "1,5")); },
       CP_SCRIVI_CONFIG_MAPPA, config({{1, 46}})},
      {"idle 1000 moves the upper rpm", [](auto& p) { Scegli(p.cmbGiriMinimo, Indice(p.cmbGiriMinimo, "1000")); },
       CP_SCRIVI_CONFIG_MAPPA, config({{6, 20}, {7, 24}})},
      {"upper rpm 3000", [](auto& p) { Scegli(p.cmbGiriA, Indice(p.cmbGiriA, "3000")); }, CP_SCRIVI_CONFIG_MAPPA,
       config({{7, 60}})},
      {"high option 1 again keeps the band", [](auto& p) { p.optionHigh[1]->Clicca(); }, CP_SCRIVI_CONFIG_MAPPA,
       config({})},
      {"high option 2 loads its defaults", [](auto& p) { p.optionHigh[2]->Clicca(); }, CP_SCRIVI_CONFIG_MAPPA,
       config({{15, 0x80}, {8, 20}, {0, 50}, {9, 31}})},
      {"high option 0 clears", [](auto& p) { p.optionHigh[0]->Clicca(); }, CP_SCRIVI_CONFIG_MAPPA,
       config({{15, 0x00}})},
      {"low option 2", [](auto& p) { p.optionLow[2]->Clicca(); }, CP_SCRIVI_CONFIG_MAPPA, config({{15, 0x60}})},
      {"re-entry 3", [](auto& p) { Scegli(p.CmbNumIniettateRientro, 3); }, CP_SCRIVI_BLOCCO15, lista15(3, 76, 0)},
      {"max duty off", [](auto& p) { Scegli(p.cmb_maxduty_enter, 0); }, CP_SCRIVI_BLOCCO15, lista15(0, 5, 1)},
      {"max duty on", [](auto& p) { Scegli(p.cmb_maxduty_enter, 1); }, CP_SCRIVI_BLOCCO15, lista15(1, 5, 1)},
      {"max duty time", [](auto& p) { Scegli(p.cmb_maxduty_time, 2); }, CP_SCRIVI_BLOCCO15, lista15(192, 1, 0)},
      {"max duty hysteresis", [](auto& p) { Scegli(p.cmb_maxduty_isteresi, 1); }, CP_SCRIVI_BLOCCO15,
       lista15(96, 2, 0)},
      {"max power rpm", [](auto& p) { Scegli(p.cmb_maxp_isteresi_rpm, 3); }, CP_SCRIVI_BLOCCO15, lista15(150, 74, 0)},
      {"max power time", [](auto& p) { Scegli(p.cmb_maxp_isteresi_tinj, 4); }, CP_SCRIVI_BLOCCO15, lista15(384, 75, 0)},
      {"monofuel on", [](auto& p) { Scegli(p.CmbMonoFuel, 1); }, CP_SCRIVI_BLOCCO2,
       [](Gestione& g) {
         EXPECT_EQ(g.Comandi().ListaScritturaBlocco2, (ListaScrittura{{1, 2, 0x80}}));
       }},
      {"hysteresis 300", [](auto& p) { Scegli(p.CmbSwtchIsteresi, Indice(p.CmbSwtchIsteresi, "300")); },
       CP_SCRIVI_BLOCCO3,
       [](Gestione& g) {
         EXPECT_EQ(g.Comandi().ListaScritturaBlocco3, (ListaScrittura{{300, 34, 0}}));
       }},
  };
  // All zeros in ByteConfigModificati make any write visible, even one that changes no setting,
  // since the copied bytes start with 90 and 46.
  const auto azzera = [&] {
    Comandi().SlotComandoPendente = 0;
    Comandi().ListaScritturaBlocco2 = ListaVuota();
    Comandi().ListaScritturaBlocco3 = ListaVuota();
    Comandi().ListaScritturaBlocco15 = ListaVuota();
    Modello().ByteConfigModificati = {};
  };
  // slot is the value expected to be still pending: the waiting command in the first refusal, 0 in
  // the second.
  const auto intatto = [&](const char* nome, int32_t slot) {
    EXPECT_EQ(Comandi().SlotComandoPendente, slot) << nome;
    EXPECT_EQ(Modello().ByteConfigModificati, (std::array<uint8_t, 16>{})) << nome;
    EXPECT_TRUE(ListaSenzaModifiche(Comandi().ListaScritturaBlocco2)) << nome;
    EXPECT_TRUE(ListaSenzaModifiche(Comandi().ListaScritturaBlocco3)) << nome;
    EXPECT_TRUE(ListaSenzaModifiche(Comandi().ListaScritturaBlocco15)) << nome;
  };
  for (const Caso& c : casi) {
    // Brings the controls back to the values of the ECU, because the previous case left its own
    // choice in them.
    pagina->AggiornaSelezioni();
    azzera();
    Comandi().SlotComandoPendente = CP_LEGGI_BLOCCO3;
    c.scegli(*pagina);
    intatto(c.nome, CP_LEGGI_BLOCCO3);
    azzera();
    // Stands in for a refresh in progress, when the page's own changes to its controls must not be
    // taken for the user's.
    pagina->InAggiornamento = true;
    c.scegli(*pagina);
    pagina->InAggiornamento = false;
    intatto(c.nome, 0);
    // The same choice a third time, with slot and flag both clear, shows that only the guards
    // stopped the first two.
    c.scegli(*pagina);
    EXPECT_EQ(Comandi().SlotComandoPendente, c.codice) << c.nome;
    c.verifica(*this);
  }
}

TEST_F(Gestione, TempoMortoGasChiedeConferma) {
  B(BLOCCO_SERVIZIO, 0, 1280);
  pagina->AggiornaSelezioni();
  // Looked up once and used for every attempt: the list stays the same while the selection goes
  // back after a refusal.
  const int i = Indice(pagina->CmbTempoMortoGas, "1,5");
  // No: nothing written, the combo back to the ECU's value.
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  Scegli(pagina->CmbTempoMortoGas, i);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  EXPECT_EQ(T(pagina->CmbTempoMortoGas), "1,28");
  // A fatal check, since the next line reads element 0 and an empty list would have none.
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  const auto& domanda = banco->messaggi.Mostrati()[0];
  EXPECT_EQ(domanda.Pulsanti, PulsantiMessaggio::SiNo);
  EXPECT_EQ(domanda.Testo,
            "Il tempo morto degli iniettori gas cambia la carburazione su tutta la mappa.\r\n\r\n"
            "Scrivere il nuovo valore in centralina?");
  // Yes while a command waits: asked, nothing written.
  Comandi().SlotComandoPendente = CP_LEGGI_BLOCCO3;
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  Scegli(pagina->CmbTempoMortoGas, i);
  // The question comes before the look at the slot, so the count grows even though the answer
  // cannot be carried out.
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 2u);
  EXPECT_TRUE(ListaSenzaModifiche(Comandi().ListaScritturaBlocco15));
  // Yes: 1.5 ms as µs into element 0.
  Comandi().SlotComandoPendente = 0;
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  Scegli(pagina->CmbTempoMortoGas, i);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
  EXPECT_EQ(Comandi().ListaScritturaBlocco15, (ListaScrittura{{1500, 0, 0}}));
  // While the page fills itself it does not even ask.
  pagina->InAggiornamento = true;
  Scegli(pagina->CmbTempoMortoGas, i);
  pagina->InAggiornamento = false;
  // Three questions for four more choices of the user would be wrong here: the count stays at the
  // three asked above, so the flag is looked at before the question.
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 3u);
}

TEST_F(Gestione, LampadeDellaStrategia) {
  Modello().ByteConfig[15] = 0;
  pagina->AggiornaStatoEcu_FrmParam();
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_FALSE(pagina->ImgMaxMinCon[k].visibile);
    EXPECT_TRUE(pagina->LblMaxMinCon[k]->isHidden());
  }
  // 0x50 is high option 1 (0x40) together with low option 1 (0x10), so lamps 0 and 1 show and lamp
  // 2 stays hidden. Lamp 3 is the one for max duty, whose switch is bit 0 of service element 5.
  Modello().ByteConfig[15] = 0x50;
  B(BLOCCO_TEMPO_REALE, 37, 0x40);
  B(BLOCCO_SERVIZIO, 5, 1);
  B(BLOCCO_TEMPO_REALE, 44, 0x10);
  pagina->AggiornaRealTime();
  const bool mostrata[4] = {true, true, false, true};
  // Green marks an active strategy and grey one that is set but not active. The 0 of lamp 2 is a
  // filler that is not compared.
  const uint32_t colore[4] = {0x80FF80, 0xC0C0C0, 0, 0x80FF80};
  for (size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(pagina->ImgMaxMinCon[k].visibile, mostrata[k]) << k;
    EXPECT_EQ(pagina->LblMaxMinCon[k]->isHidden(), !mostrata[k]) << k;
    if (mostrata[k]) {
      EXPECT_EQ(pagina->ImgMaxMinCon[k].coloreRiempimento, colore[k]) << k;
    }
  }
}

TEST_F(Gestione, PulsantiAvanzateSequenzaEsc) {
  EXPECT_TRUE(pagina->FRM_ADV->isHidden());
  pagina->CMDAdvanced->Clicca();
  EXPECT_FALSE(pagina->FRM_ADV->isHidden());
  // A refresh keeps the frame in front of the high-rpm zone.
  pagina->cmbGiriDa[0]->raise();
  pagina->AggiornaSelezioni();
  // Qt keeps child widgets in stacking order and raise moves one to the end, so the last child is
  // the one in front.
  EXPECT_EQ(pagina->children().last(), pagina->FRM_ADV);
  pagina->CMDAdvanced->Clicca();
  EXPECT_TRUE(pagina->FRM_ADV->isHidden());

  pagina->CmdSeqInj->Clicca();
  EXPECT_EQ(banco->c->Pagine.SchedaCorrente, SCHEDA_SEQUENZA);

  std::vector<int32_t> chieste;
  QObject::connect(pagina, &FormPagina::SelezioneSchedaRichiesta, [&](int32_t id) { chieste.push_back(id); });
  QKeyEvent rilascio(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  // The key is sent to a combo, not to the page, because that is where the focus may be when the
  // user presses Esc. sendEvent returns after delivery, so the request can be read at once.
  QApplication::sendEvent(pagina->cmbGiriMinimo, &rilascio);
  EXPECT_EQ(chieste, (std::vector<int32_t>{SCHEDA_MENU}));
}

TEST_F(Gestione, PulsantiDelTempoMortoBenzina) {
  // Byte 1 = 46 (1,472 ms): the range of the installed table file bounds the steps.
  pagina->AggiornaSelezioni();
  EXPECT_EQ(pagina->LblTDeadBenz->text().toStdString(), "1,472");
  const int32_t massimo = pagina->Default.MaxTempoMortoBenz;
  // Without room above 46 the plus button would write nothing and the checks after it would mean
  // little.
  ASSERT_GT(massimo, 46);
  pagina->CmdTDeadB[0]->Clicca();
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_CONFIG_MAPPA);
  EXPECT_EQ(Modello().ByteConfigModificati[1], 47);
  EXPECT_EQ(Modello().ByteConfigModificati[15], 0x40);  // the rest as last read
  // A waiting command holds the buttons back.
  pagina->CmdTDeadB[1]->Clicca();
  EXPECT_EQ(Modello().ByteConfigModificati[1], 47);
  Comandi().SlotComandoPendente = 0;
  pagina->CmdTDeadB[1]->Clicca();
  // 45, not 46: the step starts from the byte last read (46) and not from the 47 still waiting in
  // the edited copy.
  EXPECT_EQ(Modello().ByteConfigModificati[1], 45);
  // At the top of the range plus writes nothing.
  Comandi().SlotComandoPendente = 0;
  Modello().ByteConfig[1] = static_cast<uint8_t>(massimo);
  pagina->CmdTDeadB[0]->Clicca();
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  // The default: byte 1 of the ECU's default calibration file.
  CartellaTemporanea t;
  // As long as ByteConfig, with only byte 1 set, so the 20 expected below can come from nowhere
  // but this file.
  std::string config(16, '\0');
  config[1] = 20;
  const std::string file = t.Scrivi(
      "d.xbm", "[BLK_5]\r\n" +
                   ModGlobFunct::ConvertiTestoInEsadecimale(FileConfigurazione::TramaRisposta(CMD_READ_MEM5, config)) +
                   "\r\n");
  // The lambda refers to the local file name, so it must not be called once this test has ended;
  // it is cleared further down.
  pagina->FileConfigurazioneDefault = [&] { return file; };
  pagina->CmdTDeadB[2]->Clicca();
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_CONFIG_MAPPA);
  EXPECT_EQ(Modello().ByteConfigModificati[1], 20);
  // Without a default file the default button writes nothing.
  Comandi().SlotComandoPendente = 0;
  pagina->FileConfigurazioneDefault = nullptr;
  pagina->CmdTDeadB[2]->Clicca();
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  // The page entry shows the combo in the buttons' place.
  pagina->PreparaPagina();
  for (PulsanteGsk* p : pagina->CmdTDeadB) EXPECT_TRUE(p->isHidden());
  EXPECT_FALSE(pagina->CmbTempoMortoBenz->isHidden());
}

TEST_F(Gestione, RidimensionamentoEFoto) {
  // On screen (offscreen), so every resize reaches the page at once.
  banco->finestra->show();
  pagina->show();
  QApplication::processEvents();
  // Taken before the first resize: these rectangles are the base that every scaled size below is
  // compared with.
  const QRect etichetta = Twips::GeometriaTwips(*pagina->lblGiriMinimo);
  const QRect combo = Twips::GeometriaTwips(*pagina->cmbGiriMinimo);
  EXPECT_EQ(pagina->lblGiriMinimo->font().pointSizeF(), 10.0);  // 9.75 as whole points
  pagina->resize(Twips::InPixel(18000), Twips::InPixel(7005));
  QApplication::processEvents();
  EXPECT_EQ(pagina->LarghezzaRiferimento, 18000);
  // 18000 / 12000 = 1.5; the height stays at 7005, so only lefts and widths may grow.
  EXPECT_FLOAT_EQ(pagina->ScalaFont, 1.5f);
  const QRect e2 = Twips::GeometriaTwips(*pagina->lblGiriMinimo);
  const QRect c2 = Twips::GeometriaTwips(*pagina->cmbGiriMinimo);
  // The trip from twips to whole pixels and back rounds, hence the tolerance; 30 twips are two
  // pixels at 96 dpi.
  EXPECT_NEAR(e2.left(), etichetta.left() * 1.5, 30);
  EXPECT_NEAR(e2.width(), etichetta.width() * 1.5, 30);
  EXPECT_EQ(e2.top(), etichetta.top());
  EXPECT_EQ(e2.height(), etichetta.height());
  EXPECT_NEAR(c2.width(), combo.width() * 1.5, 30);
  EXPECT_EQ(c2.height(), combo.height());                       // combos keep their height
  EXPECT_EQ(pagina->lblGiriMinimo->font().pointSizeF(), 15.0);  // 9.75 x 1.5 = 14.625
  // Taller: combo heights still fixed, labels follow.
  pagina->resize(Twips::InPixel(12000), Twips::InPixel(10507));
  QApplication::processEvents();
  EXPECT_EQ(Twips::GeometriaTwips(*pagina->cmbGiriMinimo).height(), combo.height());
  EXPECT_NEAR(Twips::GeometriaTwips(*pagina->lblGiriMinimo).height(), etichetta.height() * 1.5, 30);

  pagina->resize(Twips::InPixel(12000), Twips::InPixel(7005));
  // High option 2 (0x80) with low option 1 (0x10), so the picture shows the contribution controls
  // and the idle ones enabled.
  Modello().ByteConfig[15] = 0x90;
  B(BLOCCO_TEMPO_REALE, 37, 0x40);
  pagina->AggiornaSelezioni();
  pagina->AggiornaStatoEcu_FrmParam();
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/pages_injection");
  // QPixmap::save does not create folders, so the path has to exist before the first picture.
  QDir().mkpath(cartella);
  EXPECT_TRUE(pagina->grab().save(cartella + "/FRM_GSKGestione.png"));
  pagina->CMDAdvanced->Clicca();
  QApplication::processEvents();
  EXPECT_TRUE(pagina->grab().save(cartella + "/FRM_GSKGestione_avanzate.png"));
}

}  // namespace

namespace {

// A block the settings file did not lay out (or one cut short): its steps are skipped,
// the controls keep what they showed, and the steps of the other sources still run.
TEST_F(Gestione, UnBloccoMancanteSaltaSoloISuoiPassi) {
  B(BLOCCO_SERVIZIO, 0, 1280);
  B(BLOCCO_SERVIZIO, 76, 3);
  pagina->AggiornaSelezioni();
  const std::string etichetta = pagina->LblStatoAnticipoVal->text().toStdString();
  // Cuts off elements 76 and 77, the re-entry count and the kind of injection, but keeps element 0
  // and the channel table. The loss therefore falls inside a block that is otherwise usable.
  Modello().TabellaBlocchi[BLOCCO_SERVIZIO].Valori.resize(40);  // elements 0..39 only
  Modello().ByteConfig[6] = 20;
  B(BLOCCO_SERVIZIO, 0, 960);
  pagina->AggiornaSelezioni();
  EXPECT_EQ(T(pagina->CmbTempoMortoGas), "0,96");     // element 0 still there
  EXPECT_EQ(T(pagina->CmbNumIniettateRientro), "3");  // element 76 gone: kept
  EXPECT_EQ(pagina->LblStatoAnticipoVal->text().toStdString(), etichetta);
  EXPECT_EQ(T(pagina->cmbGiriMinimo), "1000");  // the configuration bytes go on
  // Now the whole block is empty, so even element 0 is gone and the gas dead time has to keep the
  // 0,96 of the last refresh.
  Modello().TabellaBlocchi[BLOCCO_SERVIZIO].Valori.clear();
  Modello().ByteConfig[15] = 0x80;
  pagina->AggiornaSelezioni();
  pagina->AggiornaStatoEcu_FrmParam();
  EXPECT_EQ(T(pagina->CmbTempoMortoGas), "0,96");
  EXPECT_TRUE(pagina->optionHigh[2]->Value());
  // The flag must come down although steps were skipped; left up, it would make the page ignore
  // every later edit.
  EXPECT_FALSE(pagina->InAggiornamento);
  // The max duty lamp depends on element 5 of the emptied block, so it stays off.
  EXPECT_FALSE(pagina->ImgMaxMinCon[3].visibile);
}

}  // namespace
