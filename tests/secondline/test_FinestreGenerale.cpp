// The General page's windows as the program builds them (its own factory, no hook
// bound by the test): the ECU error list, the service reminder and the nozzle size,
// each button pressed; and, with the main window's timers running the tool's own link
// on a pseudo-terminal against the simulated second-line ECU, every write they make
// read back from the ECU's memory: exactly the bytes asked for changed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/PompaMessaggiQt.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/dialogs/FrmErrEcu.h"
#include "secondline/dialogs/FrmNozzle.h"
#include "secondline/dialogs/FrmServ.h"
#include "secondline/model/InizializzaProgramma.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/GrigliaZU740.h"
#include "secondline/shell/PaginaGenerale.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/secondline/support/TestiFinestreZU740.h"
#include "tools/ecusim/SimulatoreEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

namespace B2 = CampiSecondaLinea::Blocco2;

namespace {

using BancoZU740::Attendi;
using BancoZU740::DATI;
using BancoZU740::Leggi;
using BancoZU740::Pausa;

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

// The bench with this release's firmware image installed (the simulated ECU's own
// firmware); the simulated ECU on COM1 unless offline.
struct Banco : BancoZU740::Banco {
  explicit Banco(bool conEcu) : BancoZU740::Banco(conEcu ? 1 : 0, OpzioniBanco()) {}
  static BancoZU740::Opzioni OpzioniBanco() {
    BancoZU740::Opzioni o;
    o.FileBin = {"Flash.ini"};
    o.FileLng = {"Italiano.diz"};
    o.PrimaDelSimulatore = [](BancoZU740::Banco& b) {
      std::vector<GeneraFirmware::Settore> zone;
      for (const std::string& r : ModCript::DividiRighe(Leggi(DATI + "/BIN/Flash.ini")))
        if (r.size() >= 18)
          zone.push_back({static_cast<uint32_t>(std::stoul(r.substr(1, 8), nullptr, 16)),
                          static_cast<uint32_t>(std::stoul(r.substr(r.size() - 8), nullptr, 16))});
      GeneraFirmware::Opzioni img = GeneraFirmware::ImmaginePiena(
          zone, GeneraFirmware::Identita(2, 5, 14, 12, 2010, "P905 CUSTA C0001"), 0xFFE000, 7);
      img.IndirizzoInFondo = true;
      b.cartella.Scrivi("ZU740/BIN/EcuInj905.frh", GeneraFirmware::TestoInChiaro(GeneraFirmware::Righe(img)));
    };
    return o;
  }
  // The program's start-up: the window shown with its timers running.
  void Avvia() {
    f = ZU740::Avvia(*c, *fabbrica);
    ASSERT_TRUE(f);
  }
  bool Letto(int ms = 8000) {
    const RichiesteEcu& r = c->Richieste;
    return Attendi(
        [&] {
          return r.EcuVerificata && c->Comm.ComState == COM_LIBERA && !r.RICH_LEGGI_BLOCCO2 && !r.RICH_LEGGI_BLOCCO3 &&
                 !r.RICH_LEGGI_BLOCCO7 && !f->Stato().LetturaInizialeInCorso;
        },
        ms);
  }
  PaginaGenerale& Pagina() { return *dynamic_cast<PaginaGenerale*>(f->Pagina(IdPagina::Generale)); }
  template <class T>
  T* Finestra() {
    return f->findChild<T*>();
  }
  std::string Memoria(int blocco) {
    std::string b;
    sim->Accedi(
        [&](SimEcu::ModelloEcu& m) { b = blocco == 2 ? m.SecondaLinea().Blocco2() : m.SecondaLinea().Blocco7(); });
    return b;
  }
  size_t Richieste(const std::string& trama) const {
    size_t n = 0;
    for (const auto& s : sim->Scambi()) n += s.Richiesta == trama ? 1 : 0;
    return n;
  }
  size_t Comandi(uint8_t comando) const {
    size_t n = 0;
    for (const auto& s : sim->Scambi())
      if (s.Richiesta.size() >= 4 && static_cast<uint8_t>(s.Richiesta[3]) == comando) ++n;
    return n;
  }
  std::string Traccia() { return Leggi(radice + "/BIN/RxTx.TXT"); }
};

std::string T(const QLineEdit* e) { return e->text().toStdString(); }

// Types a value into an entry box as the installer does and presses Enter.
void Scrivi(QLineEdit* casella, const char* testo) {
  casella->setFocus();
  QApplication::processEvents();
  casella->selectAll();
  QTest::keyClicks(casella, testo);
  QTest::keyClick(casella, Qt::Key_Return);
}

}  // namespace

// Offline, built by the program's factory: the three buttons of the General page open
// their windows, and every button of each does what it is there for.
TEST(FinestreGenerale, OgniPulsanteSenzaEcu) {
  Banco b(false);
  // The start-up's loads, the window made without its timers.
  ASSERT_TRUE(ModGlobFunct::InizializzaProgramma(*b.c, [&] { b.f = b.fabbrica->CreaFinestraPrincipale(); }));
  b.f->show();
  QApplication::processEvents();
  PaginaGenerale& p = b.Pagina();
  const size_t messaggi = b.messaggi.Mostrati().size();

  p.CmdErrInj->click();
  auto* e = b.Finestra<FrmErrEcu>();
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->isVisible());
  EXPECT_TRUE(b.f->Stato().LetturaErroriAttiva);
  EXPECT_EQ(e->windowTitle(), "ECU errors ");
  EXPECT_EQ(e->MSFlexGrid1->Testo(0, 0), "Error");
  EXPECT_EQ(e->MSFlexGrid1->Testo(1, 0), "Injector 1");
  EXPECT_EQ(e->MSFlexGrid1->Testo(1, 1), "OK");
  EXPECT_EQ(e->CmdErrInjCanc->text(), "Clear");
  // No block 7 offline: the enable columns are not there.
  EXPECT_EQ(e->MSFlexGrid1->LarghezzaColonna(4), 0);
  e->MSFlexGrid1_Click(1, 4);
  EXPECT_TRUE(b.c->Dati.Blocco7DaScrivere.empty());
  e->CmdErrInjCanc->click();  // no link: the cells are emptied, the next change refills them
  EXPECT_EQ(e->MSFlexGrid1->Testo(1, 1), "");
  e->Command2->click();
  EXPECT_FALSE(e->isVisible());
  EXPECT_FALSE(b.f->Stato().LetturaErroriAttiva);
  p.CmdErrInj->click();
  EXPECT_TRUE(e->isVisible());
  QTest::keyClick(e, Qt::Key_Escape);
  EXPECT_FALSE(e->isVisible());
  EXPECT_FALSE(b.f->Stato().LetturaErroriAttiva);

  p.CmdService->click();
  auto* s = b.Finestra<FrmServ>();
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->windowTitle(), "Service");
  s->Timer1_Timer();
  EXPECT_EQ(T(s->TxtManuKm), "0");
  EXPECT_EQ(T(s->TxtManuOverH), "- - -");
  b.messaggi.Rispondi(RispostaMessaggio::No);
  s->CmdRecCheck->click();
  EXPECT_EQ(b.messaggi.Mostrati().back().Testo, "Record a service check now?");
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.NumeroControlli, 0);
  b.messaggi.Rispondi(RispostaMessaggio::Si);
  s->CmdRecCheck->click();
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.NumeroControlli, 1);
  s->ChkAbilService->click();
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, LogicaFrmServ::BIT_ABIL_SERVICE);
  // The first-check box opens only with Ctrl+Shift+Alt+X.
  EXPECT_FALSE(s->TxtPrimoCheck->isEnabled());
  QTest::keyRelease(s, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  EXPECT_TRUE(s->TxtPrimoCheck->isEnabled());
  // Letters never get into an entry box; typing km shows the hours.
  s->TxtManuKm->clear();
  QTest::keyClicks(s->TxtManuKm, "8a00x0");
  EXPECT_EQ(T(s->TxtManuKm), "8000");
  EXPECT_EQ(T(s->TxtManuH), "160");
  // The close box waits for the next tick.
  s->close();
  EXPECT_TRUE(s->isVisible());
  b.c->Dati.ModificheBlocco2 = ModZU315::ModificheVuoteBlocco2();
  s->Timer1_Timer();  // shows the settings first
  s->Timer1_Timer();
  EXPECT_FALSE(s->isVisible());

  p.CmdTabNoz->click();
  auto* n = b.Finestra<FrmNozzle>();
  ASSERT_TRUE(n);
  EXPECT_TRUE(n->isVisible());
  EXPECT_EQ(n->windowTitle(), "Nozzle size");
  // Opened on the first injector, 4 cylinders, full sequential, 90 kW.
  EXPECT_EQ(n->CmbNomeInj->currentText(), "INJ-A1");
  EXPECT_EQ(n->CmbCil->currentText(), "4");
  EXPECT_EQ(n->CmbTipoSeq->currentIndex(), 2);
  EXPECT_EQ(T(n->TxtPotenza), "90");
  EXPECT_EQ(T(n->TxtNozzle), "- - -");  // no full-sequential row of INJ-A1 up to 90 kW
  n->CmbTipoSeq->setCurrentIndex(1);
  n->TxtPotenza->setText("80");
  EXPECT_EQ(T(n->TxtNozzle), "- - -");
  n->CmdOk->click();
  EXPECT_EQ(T(n->TxtNozzle), "2");
  EXPECT_EQ(T(n->TxtNozzleCng), "2" + b.c->SeparatoreDecimale + "2");
  n->TxtPotenza->setText("1500");
  EXPECT_EQ(T(n->TxtNozzle), "- - -");
  QTest::keyClick(n->TxtPotenza, Qt::Key_Return);
  EXPECT_EQ(T(n->TxtPotenza), "999");
  n->close();
  EXPECT_EQ(b.messaggi.Mostrati().size(), messaggi + 2);  // the two questions of the record button
}

// The three windows in either language, opened from the General page: no text cut,
// no button covered, with the main window at its minimum size and at 1280 x 1000.
TEST(FinestreGenerale, TestiInteriNelleDueLingue) {
  for (const std::string& lingua : TestiFinestreZU740::LINGUE) {
    Banco b(false);
    TestiFinestreZU740::ScegliLingua(b, lingua);
    ASSERT_TRUE(ModGlobFunct::InizializzaProgramma(*b.c, [&] { b.f = b.fabbrica->CreaFinestraPrincipale(); }));
    b.f->show();
    QApplication::processEvents();
    PaginaGenerale& p = b.Pagina();
    const struct {
      QPushButton* pulsante;
      std::function<QWidget*()> finestra;
    } finestre[] = {{p.CmdErrInj, [&] { return static_cast<QWidget*>(b.Finestra<FrmErrEcu>()); }},
                    {p.CmdService, [&] { return static_cast<QWidget*>(b.Finestra<FrmServ>()); }},
                    {p.CmdTabNoz, [&] { return static_cast<QWidget*>(b.Finestra<FrmNozzle>()); }}};
    for (const auto& k : finestre) {
      k.pulsante->click();
      QWidget* w = k.finestra();
      ASSERT_TRUE(w) << lingua << ": " << k.pulsante->objectName().toStdString();
      ASSERT_TRUE(w->isVisible());
      if (auto* s = qobject_cast<FrmServ*>(w)) s->Timer1_Timer();  // its values shown
      TestiFinestreZU740::ControllaAlleDueMisure(*b.f, *w, lingua + ", " + w->objectName().toStdString());
      w->hide();
    }
  }
}

// The error window against the ECU: states and texts as the ECU reports them, "#"
// rows hidden, an enable click written into block 7 two slow steps later with every
// other bit as it was, the clear command, and no error poll after the close.
TEST(FinestreGenerale, ErroriEcuLettiAbilitatiECancellati) {
  Banco b(true);
  std::string blocco7(96, '\0');
  blocco7[0] = '\x81';
  blocco7[2] = '\x7E';
  blocco7[25] = '\x03';  // a hidden error's byte: kept
  blocco7[40] = '\x5A';
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    m.SecondaLinea().Blocco7() = blocco7;
    m.SecondaLinea().ImpostaErroreIniettore(0, 2);
    m.SecondaLinea().ImpostaErroreIniettore(32, 1);
  });
  b.Avvia();
  ASSERT_TRUE(b.Letto()) << b.Traccia();
  ASSERT_TRUE(b.c->Dati.Blocco7Supportato);
  EXPECT_EQ(b.Comandi(CMD_READ_ERR), 0u);  // nothing polled before the window opens

  b.Pagina().CmdErrInj->click();
  auto* e = b.Finestra<FrmErrEcu>();
  ASSERT_TRUE(e);
  GrigliaZU740& g = *e->MSFlexGrid1;
  ASSERT_TRUE(Attendi([&] { return g.Testo(1, 1) == "Short circuit"; }, 5000)) << b.Traccia();
  EXPECT_EQ(g.Testo(1, 2), "Open circuit");
  EXPECT_EQ(g.Testo(2, 1), "OK");
  EXPECT_GT(g.AltezzaRiga(20), 0);
  EXPECT_EQ(g.Testo(21, 0), "#");
  EXPECT_EQ(g.AltezzaRiga(21), 0);
  EXPECT_EQ(g.LarghezzaColonna(4), 540);
  EXPECT_TRUE(g.Grassetto(1, 4));
  EXPECT_FALSE(g.Grassetto(1, 3));
  EXPECT_EQ(g.Immagine(1, 4).cacheKey(), e->Pittogramma(FrmErrEcu::PctOn).cacheKey());
  EXPECT_EQ(g.Immagine(3, 3).cacheKey(), e->Pittogramma(FrmErrEcu::PctBackOn).cacheKey());
  EXPECT_EQ(g.Immagine(21, 4).cacheKey(), e->Pittogramma(FrmErrEcu::PctNull).cacheKey());

  // Error 0's main enable off (its second stays off); error 2's second off.
  const size_t scritture = b.Comandi(CMD_WRT_MEM7);
  g.ImpostaCellaCorrente(1, 4);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(1, 4)).center());
  e->MSFlexGrid1_Click(3, 3);
  EXPECT_FALSE(g.Grassetto(1, 4));
  EXPECT_EQ(g.Immagine(1, 4).cacheKey(), e->Pittogramma(FrmErrEcu::PctOff).cacheKey());
  EXPECT_EQ(b.c->Richieste.RitardoScritturaBlocco7, 2.0);
  std::string atteso = blocco7;
  atteso[0] = '\x80';
  atteso[2] = '\x7C';
  ASSERT_TRUE(Attendi([&] { return b.Memoria(7) == atteso; }, 5000)) << Hex(b.Memoria(7));
  EXPECT_EQ(b.Comandi(CMD_WRT_MEM7), scritture + 1);
  EXPECT_TRUE(Attendi([&] { return b.c->Dati.Blocco7 == atteso; }, 2000));

  // Canc.: the clear frame, the cells refilled with the cleared states.
  e->CmdErrInjCanc->click();
  EXPECT_EQ(b.Richieste(std::string("\x41\x02\x03\x14\x54", 5)), 1u);
  uint8_t errore = 1;
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) { errore = m.SecondaLinea().ErroreIniettore(0); });
  EXPECT_EQ(errore, 0);
  EXPECT_TRUE(Attendi([&] { return g.Testo(1, 1) == "OK" && g.Testo(1, 2) == "OK"; }, 5000));

  // Closed: the poll stops for good.
  e->Command2->click();
  Pausa(100);
  const size_t letture = b.Comandi(CMD_READ_ERR);
  EXPECT_GT(letture, 0u);
  Pausa(800);  // more than two error steps
  EXPECT_EQ(b.Comandi(CMD_READ_ERR), letture);
}

// A block-7 write the ECU refuses stays due and is made again until the ECU takes it;
// the tool's block 7 and the window's enables never show it as done before.
TEST(FinestreGenerale, ScritturaBlocco7RifiutataRipetuta) {
  Banco b(true);
  std::string prima(96, '\x04');
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) { m.SecondaLinea().Blocco7() = prima; });
  b.Avvia();
  ASSERT_TRUE(b.Letto()) << b.Traccia();
  b.Pagina().CmdErrInj->click();
  auto* e = b.Finestra<FrmErrEcu>();
  ASSERT_TRUE(e);
  b.sim->GuastoComando(CMD_WRT_MEM7, SimEcu::Guasto::ConEsito(254));
  e->MSFlexGrid1_Click(1, 3);
  ASSERT_TRUE(Attendi([&] { return b.Comandi(CMD_WRT_MEM7) >= 6; }, 8000)) << b.Traccia();
  EXPECT_EQ(b.Memoria(7), prima);
  EXPECT_EQ(b.c->Dati.Blocco7, prima);
  EXPECT_TRUE(b.c->Richieste.RICH_SCRIVI_BLOCCO7);
  EXPECT_TRUE(e->Logica().AggiornamentoSospeso());

  b.sim->RimuoviGuasti();
  std::string atteso = prima;
  atteso[0] = '\x07';  // the second enable, and with it the main one
  ASSERT_TRUE(Attendi([&] { return b.Memoria(7) == atteso; }, 5000)) << Hex(b.Memoria(7));
  EXPECT_TRUE(Attendi([&] { return b.c->Dati.Blocco7 == atteso && !e->Logica().AggiornamentoSospeso(); }, 3000))
      << Hex(b.c->Dati.Blocco7);
}

// The service window against the ECU: the interval shown in km and hours, entries
// stored in ECU units and read back, a recorded check, both options toggled before
// one write, a first-check entry beyond one byte limited: each write changes only its
// bytes of block 2.
TEST(FinestreGenerale, ServizioScrittoNelBlocco2) {
  Banco b(true);
  std::string iniziale;
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    std::string& b2 = m.SecondaLinea().Blocco2();
    b2[B2::INTERVALLO_MANUTENZIONE] = 50;
    b2[B2::NUMERO_CONTROLLI] = static_cast<char>(255);
    b2[B2::OPZIONI] = static_cast<char>((b2[B2::OPZIONI] | B2::BIT_SEMPRE_1) & ~(B2::BIT_SEMPRE_0 | 0x60));
    b2[B2::ORE_GAS] = 100;
    b2[B2::ORE_GAS + 1] = 0;
    iniziale = b2;
  });
  b.Avvia();
  ASSERT_TRUE(b.Letto()) << b.Traccia();
  b.Pagina().CmdService->click();
  auto* s = b.Finestra<FrmServ>();
  ASSERT_TRUE(s);
  ASSERT_TRUE(Attendi([&] { return T(s->TxtManuKm) == "10000"; }, 3000)) << T(s->TxtManuKm);
  EXPECT_EQ(T(s->TxtManuH), "200");

  std::string atteso = iniziale;
  auto scritto = [&](const char* cosa) {
    const bool ok = Attendi([&] { return b.Memoria(2) == atteso; }, 5000);
    EXPECT_TRUE(ok) << cosa << "\n" << Hex(b.Memoria(2)) << "\n" << Hex(atteso);
    return ok;
  };
  Scrivi(s->TxtManuKm, "12345");
  atteso[B2::INTERVALLO_MANUTENZIONE] = 61;
  ASSERT_TRUE(scritto("12345 km"));
  EXPECT_TRUE(Attendi([&] { return T(s->TxtManuKm) == "12200" && T(s->TxtManuH) == "244"; }, 3000))
      << T(s->TxtManuKm) << " " << T(s->TxtManuH);

  Scrivi(s->TxtManuKm, "3000");
  EXPECT_EQ(T(s->TxtManuKm), "5000");
  atteso[B2::INTERVALLO_MANUTENZIONE] = 25;
  ASSERT_TRUE(scritto("3000 km"));

  b.messaggi.Rispondi(RispostaMessaggio::Si);
  s->CmdRecCheck->click();
  atteso[B2::NUMERO_CONTROLLI] = 1;
  atteso[B2::ORE_PROSSIMO_SERVICE] = static_cast<char>(100 + 25 * 4);
  atteso[B2::ORE_PROSSIMO_SERVICE + 1] = 0;
  ASSERT_TRUE(scritto("recorded check"));

  ASSERT_TRUE(
      Attendi([&] { return !b.c->Richieste.RICH_LEGGI_BLOCCO2 && b.c->Richieste.RitardoScritturaBlocco2 == 0; }, 3000));
  Pausa(600);  // the window shows the last write
  s->ChkAbilService->click();
  s->ChkPrimoCheck->click();
  atteso[B2::OPZIONI] = static_cast<char>(atteso[B2::OPZIONI] | 0x60);
  ASSERT_TRUE(scritto("both options"));

  QTest::keyRelease(s, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const size_t messaggi = b.messaggi.Mostrati().size();
  Scrivi(s->TxtPrimoCheck, "20000");
  EXPECT_EQ(T(s->TxtPrimoCheck), "12750");
  ASSERT_EQ(b.messaggi.Mostrati().size(), messaggi + 1);
  EXPECT_EQ(b.messaggi.Mostrati().back().Testo, "The distance is limited to what the ECU can store: 12750 km");
  atteso[B2::PRIMO_CONTROLLO] = static_cast<char>(255);
  ASSERT_TRUE(scritto("first check"));
}

// A first reading of an ECU with four cylinders whose sixth injector is on (state 3)
// and whose first is off, with the gas-temperature compensation enabled: block 3 gets
// those two states put right and the compensation table its enable cleared, nothing
// else of either; the trace says what the tool changed.
TEST(FinestreGenerale, ControlliDellaPrimaLettura) {
  Banco b(true);
  namespace B3 = CampiSecondaLinea::Blocco3;
  using M = SimEcu::MemoriaTabelleSecondaLinea;
  std::string blocco3, compensazione(32, '\0');
  for (size_t i = 0; i < compensazione.size(); ++i) compensazione[i] = static_cast<char>(i % 7);
  compensazione[30] = 1;
  b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
    std::string& b3 = m.SecondaLinea().Blocco3();
    b3[B3::CILINDRI] = 4;
    const uint8_t stati[8] = {0, 1, 1, 1, 0, 3, 0, 0};  // cylinders 1..8
    for (size_t k = 0; k < 8; ++k) b3[B3::STATO_INIETTORI + 7 - k] = static_cast<char>(stati[k]);
    blocco3 = b3;
    ASSERT_TRUE(m.SecondaLinea().Tabelle().ImpostaDatiCompensazione(M::TempGas, compensazione));
  });
  b.Avvia();
  ASSERT_TRUE(b.Letto()) << b.Traccia();

  std::string atteso3 = blocco3;
  atteso3[B3::STATO_INIETTORI + 7] = 1;      // cylinder 1
  atteso3[B3::STATO_INIETTORI + 7 - 5] = 0;  // cylinder 6
  std::string attesoComp = compensazione;
  attesoComp[30] = 0;
  auto memoria = [&](std::string& b3, std::string& comp) {
    b.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      b3 = m.SecondaLinea().Blocco3();
      comp = m.SecondaLinea().Tabelle().DatiCompensazione(M::TempGas);
    });
  };
  std::string b3, comp;
  ASSERT_TRUE(Attendi(
      [&] {
        memoria(b3, comp);
        return b3 == atteso3 && comp == attesoComp;
      },
      5000))
      << Hex(b3) << "\n"
      << Hex(atteso3) << "\n"
      << Hex(comp);
  const std::string t = b.Traccia();
  EXPECT_NE(t.find("VerificaStatiIniettori 6:3>0 1:0>1"), std::string::npos);
  EXPECT_NE(t.find("VerificaCompensazioneTempGas gas temperature compensation switched off"), std::string::npos);
  // Written once each: the block read back shows the states as asked.
  EXPECT_TRUE(Attendi(
      [&] { return b.c->Dati.Blocco3.StatoIniettori[5] == 0 && b.c->Dati.Blocco3.StatoIniettori[0] == 1; }, 2000));
  EXPECT_EQ(b.Comandi(CMD_WRITE_COMP_GAS_TEMP), 1u);
}
