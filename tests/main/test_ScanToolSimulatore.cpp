// The scan tool window as the program runs it (its page factory and page services, no
// hook bound here), through the real bridge to the simulated ECU with a car on its OBD
// line: opened from the OBD page, every button pressed, and what each write leaves in
// the ECU's own memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "main/FabbricaPagine.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/scantool/FrmTester.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "tests/support/BancoFinestraPonte.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/AvvisoSenzaImmagine.h"
#include "tools/ecusim/ConfigurazioneEcu.h"
#include "tools/ecusim/LatoObd.h"

using namespace BancoPonte;

namespace {

const std::string LNG = std::string(GSK_SOURCE_DIR) + "/data/lng/";

struct ScanToolConEcu {
  ScanToolConEcu() {
    lato = SimEcu::LatoObd::AutoTipica(6);
    lato.DurataServizioUs = 5000;
    lato.Servizi = SimEcu::ServiziAuto::Tipici();
    lato.Servizi.AggiornaBlocchi = true;
    lato.Servizi.PidSilenziosi = {0x0D};
    SimEcu::SupportaFreezeFrame(lato);
    p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      const SimEcu::EsitoConfigurazione e = SimEcu::CaricaConfigurazione(m, LNG + "06 LPG_LVR21-MAPPA.xbm");
      EXPECT_TRUE(e.Rifiutate.empty()) << e.Riassunto();
      // OBD on, the engine running, protocol 6 with one OBD ECU at 00 00 07 E8, the
      // fixed PIDs the car has in the ECU's slots.
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 0, 0));
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_STATO, 2, 0x04));
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_TEMPO_REALE, 37, 0x01));
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_OBD_DATA, 0, 1));
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_OBD_DATA, 1, 6));
      EXPECT_TRUE(m.ImpostaElemento(BLOCCO_OBD_TEMPI, 1, 6));
      const int indirizzo[4] = {0x00, 0x00, 0x07, 0xE8};
      for (int i = 0; i < 4; ++i) EXPECT_TRUE(m.ImpostaElemento(BLOCCO_OBD_DATA, 14 + i, indirizzo[i]));
      const int fissi[8] = {0x03, 0x06, 0x07, 0, 0, 0x04, 0, 0x01};
      for (int s = 0; s < 8; ++s) EXPECT_TRUE(m.ImpostaElemento(BLOCCO_OBD_DAT3, s, fissi[s]));
      for (int s = 8; s < 16; ++s) EXPECT_TRUE(m.ImpostaElemento(BLOCCO_OBD_DAT3, s, 0));
      lato.Collega(m);
    });
    // The scan tool's shipped description files and report template.
    for (const char* nome : {"PIDs$01$02.ini", "DTC_DESC.ini", "INFO_DESC.OBD", "scan.html"})
      EXPECT_TRUE(Piattaforma::CopiaFile(LNG + nome, c().CartellaRadice + "/lng/" + nome, true));
    ModMain::LeggiRigheFile(LNG + "ConfigScBrm.ini", c().Tabelle.RigheFileTabelle);
    servizi = std::make_unique<ServiziPagineProgramma>(f(), fabbrica);
    c().Pagine.ImpostaServizi(servizi.get());
    for (IdForm id : {IdForm::FrmObd}) {
      f().Form(id)->CaricaLingua();
      f().Form(id)->RiempiCmbSwtch();
    }
    f().resize(1280, 800);
    f().show();
    Connesso = GiraFinche([&] { return c().Sessione.StatoSessioneAttuale == SESSIONE_CONNESSA; }, 20000);
  }
  ~ScanToolConEcu() { c().Pagine.ImpostaServizi(nullptr); }

  MDIFrm& f() { return *p.b.finestra; }
  ContestoPrincipale& c() { return *p.b.c; }
  ComandiPendenti& K() { return f().Sessione().Comandi; }
  std::vector<int64_t> Blocco(int b) {
    std::vector<int64_t> v;
    p.sim->Accedi([&](SimEcu::ModelloEcu& m) {
      for (int k = 0;; ++k) {
        auto e = m.Elemento(b, k);
        if (!e) break;
        v.push_back(*e);
      }
    });
    return v;
  }
  // The request has been carried out and the window takes input again.
  bool Fatto(FrmTester& t, int ms = 20000) {
    return GiraFinche([&] { return K().SlotComandoPendente == 0 && t.isEnabled() && !t.TxtMsg[0]->isVisible() &&
                                   t.Tag.Nessuna(); },
                      ms);
  }
  int Riga(FrmTester& t, int pid) {
    for (int r = 1; r < t.Griglia().NumeroRighe(); ++r)
      if (t.Griglia().TestoCella(r, 0) == std::to_string(pid) + " ") return r;
    return -1;
  }
  void Tasto(QWidget* w, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyRelease, tasto, m);
    QApplication::sendEvent(w, &e);
  }

  static SupportoEcu::Tempi Attese() {
    SupportoEcu::Tempi t;
    t.Globale = 400000;
    return t;
  }

  SimEcu::LatoObd lato;
  FabbricaPagine fabbrica;
  BancoPonteVero p{&fabbrica, Attese()};
  std::unique_ptr<ServiziPagineProgramma> servizi;
  bool Connesso = false;
};

}  // namespace

TEST(ScanToolSimulatore, DallaPaginaObdOgniPulsanteFinoAllEcu) {
  ScanToolConEcu s;
  ASSERT_TRUE(s.Connesso);
  s.f().SelezioneScheda(SCHEDA_OBD);
  auto* obd = dynamic_cast<FrmObd*>(s.f().Form(IdForm::FrmObd));
  ASSERT_NE(obd, nullptr);
  EXPECT_TRUE(obd->CmdScanTool->isVisible()) << "the ECU's firmware has the scan-tool data";
  obd->CmdScanTool->click();
  FrmTester* t = s.servizi->Tester();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isVisible());
  EXPECT_EQ(s.f().Sessione().Dati.TesterAperto, -1);
  for (const auto& m : s.p.b.messaggi.Mostrati())
    EXPECT_TRUE(AvvisoSenzaImmagine(m.Testo)) << m.Testo;  // the bench's only box
  s.p.b.messaggi.Svuota();
  // The request buttons open once the tick has seen OBD, engine and protocol.
  ASSERT_TRUE(GiraFinche([&] { return t->CmdFreeze->isEnabled() && t->CmdvalPid->isEnabled(); }, 10000));

  // View 1 lists the PIDs the ECU's block 19 marks supported (from the car's ranges).
  t->CmdSelPid->click();
  const int giri = s.Riga(*t, 0x0C);
  ASSERT_GT(giri, 0);
  EXPECT_LT(s.Riga(*t, 0x0E), 0) << "not supported by the car";

  // Space on engine speed: block 19 gets it in the first installer slot, nothing else
  // of the block changes.
  const std::vector<int64_t> prima = s.Blocco(BLOCCO_OBD_DAT3);
  t->Griglia().Seleziona(giri, 0, giri, 0);
  s.Tasto(t->GrdPid, Qt::Key_Space);
  ASSERT_TRUE(s.Fatto(*t));
  std::vector<int64_t> atteso = prima;
  atteso[8] = 0x0C;
  EXPECT_EQ(s.Blocco(BLOCCO_OBD_DAT3), atteso);

  // A choice the ECU refuses to write: the failure box, the ECU as it was, and the
  // block table back to what the ECU holds (no choice left that the ECU never took).
  s.p.sim->AggiungiGuasto({static_cast<uint8_t>(0x93), -1, SimEcu::Guasto::ConEsito(254)});
  const int velocita1 = s.Riga(*t, 0x0D);
  ASSERT_GT(velocita1, 0);
  t->Griglia().Seleziona(velocita1, 0, velocita1, 0);
  s.Tasto(t->GrdPid, Qt::Key_Space);
  EXPECT_EQ(s.K().ListaScritturaBlocco19[9].Valore, 0x0D);
  ASSERT_TRUE(s.Fatto(*t));
  EXPECT_EQ(s.p.b.messaggi.Mostrati().size(), 1u) << "the write-failure box";
  s.p.b.messaggi.Svuota();
  EXPECT_EQ(s.Blocco(BLOCCO_OBD_DAT3), atteso);
  EXPECT_EQ(s.c().Modello.TabellaBlocchi[BLOCCO_OBD_DAT3].Valore(9), 0);
  EXPECT_EQ(s.c().Modello.TabellaBlocchi[BLOCCO_OBD_DAT3].Valore(8), 0x0C);
  s.p.sim->RimuoviGuasti();

  // View 2: the live value follows block 18 as the ECU polls it.
  t->CmdvalPid->click();
  const int riga = s.Riga(*t, 0x0C);
  ASSERT_GT(riga, 0);
  EXPECT_TRUE(GiraFinche([&] { return t->Griglia().TestoCella(riga, 2) == "800 rpm"; }, 10000))
      << t->Griglia().TestoCella(riga, 2);
  s.lato.Servizi.Valori[0x0C] = {0x1F, 0x40, 0, 0};
  EXPECT_TRUE(GiraFinche([&] { return t->Griglia().TestoCella(riga, 2) == "2000 rpm"; }, 10000))
      << t->Griglia().TestoCella(riga, 2);

  // Freeze frame: the code that stored it, the answered PIDs, the silent one hidden.
  // One exchange's round trip, from a stored-code read (one request) less its 100 ms
  // start pause: an upper bound, as it also holds the bridge's mode and wait requests.
  t->CmdError->click();
  int64_t inizio = Piattaforma::MicrosecondiMonotoni();
  ASSERT_TRUE(s.Fatto(*t));
  const double giro = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - inizio) - 100000;
  const size_t primaFreeze = s.lato.Richieste().size();
  t->CmdFreeze->click();
  // The request step as the main window's tick runs it: posted, the window waits.
  for (int i = 0; i < 3 && s.K().SlotComandoPendente == 0; ++i) t->GestioneRichieste();
  EXPECT_EQ(s.K().SlotComandoPendente, 90);
  EXPECT_FALSE(t->isEnabled()) << "no input while the request runs";
  inizio = Piattaforma::MicrosecondiMonotoni();
  ASSERT_TRUE(s.Fatto(*t, 30000));
  const double durata = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - inizio);
  const double chiesti = static_cast<double>(s.lato.Richieste().size() - primaFreeze);
  EXPECT_GT(chiesti, 10);
  EXPECT_LE(durata, 1.1 * chiesti * (giro + 25000)) << chiesti << " PIDs, round trip " << giro << " us";
  const int codice = s.Riga(*t, 0x02), rpm = s.Riga(*t, 0x0C), velocita = s.Riga(*t, 0x0D);
  ASSERT_GT(codice, 0);
  EXPECT_EQ(t->Griglia().TestoCella(codice, 2).substr(0, 5), "P0301");
  EXPECT_EQ(t->Griglia().TestoCella(rpm, 2), "800 rpm");
  EXPECT_FALSE(t->Griglia().RigaVisibile(velocita));
  EXPECT_FALSE(t->Griglia().TestoCella(velocita, 2).empty()) << "its refusal";
  EXPECT_TRUE(t->Griglia().RigaVisibile(rpm));
  // Every text of a view filled from the car whole on screen: names, values, units.
  auto interi = [&](const char* vista) {
    QApplication::processEvents();
    const std::vector<std::string> tagliati = ControlloTesti::TestiTagliati(*t);
    EXPECT_TRUE(tagliati.empty()) << vista << ":" << ControlloTesti::Elenco(tagliati);
  };
  interi("freeze frame");

  // Stored and pending codes.
  t->CmdError->click();
  ASSERT_TRUE(s.Fatto(*t));
  EXPECT_EQ(t->Griglia().NumeroRighe(), 2);
  EXPECT_EQ(t->Griglia().TestoCella(1, 0).substr(0, 5), "P0301");
  t->CmdHide->click();
  ASSERT_TRUE(s.Fatto(*t));
  EXPECT_EQ(t->Griglia().TestoCella(1, 0).substr(0, 5), "P0171");
  interi("pending codes");

  // Vehicle information.
  t->CmdVin->click();
  ASSERT_TRUE(s.Fatto(*t));
  std::map<std::string, std::string> info;
  for (int r = 1; r < t->Griglia().NumeroRighe(); ++r) info[t->Griglia().TestoCella(r, 1)] = t->Griglia().TestoCella(r, 0);
  EXPECT_TRUE(info.count("ZFA19900000123456"));
  EXPECT_TRUE(info.count("GSKCAL0001"));
  EXPECT_TRUE(info.count("0A1B00FF"));
  // The value column's header is empty, as the grid was cleared; the title heads the names.
  EXPECT_EQ(t->GrdPid->model()->headerData(0, Qt::Horizontal).toString().toStdString(), t->Voce(20));
  EXPECT_EQ(t->GrdPid->model()->headerData(1, Qt::Horizontal).toString(), QString());
  interi("vehicle information");

  // The report of what the grid shows.
  t->Command1->click();
  std::string report;
  EXPECT_TRUE(Piattaforma::LeggiFile(s.c().CartellaRadice + "/lng/ScanOut.html", report));
  EXPECT_NE(report.find("<td>ZFA19900000123456</td>"), std::string::npos);
  s.p.b.messaggi.Svuota();  // the desktop may have no program for the page

  // Clear through the car: the codes are gone, the ECU's blocks untouched.
  const std::vector<int64_t> stato = s.Blocco(BLOCCO_STATO);
  t->CmdClearMil->click();
  ASSERT_TRUE(s.Fatto(*t, 30000));
  EXPECT_EQ(s.lato.Servizi.Cancellazioni, 1);
  EXPECT_EQ(t->TxtMsg[0]->text().toStdString(), t->Voce(19));
  EXPECT_EQ(s.Blocco(BLOCCO_STATO), stato);
  t->CmdError->click();
  ASSERT_TRUE(s.Fatto(*t));
  EXPECT_EQ(t->Griglia().TestoCella(1, 0), " ");

  // The hidden fields: Shift+P shows them, Enter writes the 14 values.
  s.Tasto(t, Qt::Key_P, Qt::ShiftModifier);
  EXPECT_TRUE(t->TxtTarget->isVisible());
  const std::vector<int64_t> b19 = s.Blocco(BLOCCO_OBD_DAT3);
  t->TxtTarget->setText("1 2 3 4 5 6 7 8");
  t->TxtPrio->setText("9 10 11 12 13 14");
  s.Tasto(t->TxtPrio, Qt::Key_Return);
  ASSERT_TRUE(s.Fatto(*t));
  atteso = b19;
  const int elementi[14] = {52, 53, 54, 55, 56, 57, 58, 59, 16, 17, 18, 19, 60, 61};
  for (int i = 0; i < 14; ++i) atteso[static_cast<size_t>(elementi[i])] = i + 1;
  EXPECT_EQ(s.Blocco(BLOCCO_OBD_DAT3), atteso);
  // Seven numbers: the message, nothing posted.
  t->TxtTarget->setText("1 2 3 4 5 6 7");
  s.Tasto(t->TxtTarget, Qt::Key_Return);
  EXPECT_EQ(s.p.b.messaggi.Mostrati().size(), 1u);
  EXPECT_TRUE(t->Tag.Nessuna());
  s.p.b.messaggi.Svuota();

  // With the ECU's own clear-MIL request, ERASE writes bit 6 of block 2 element 2 only.
  s.p.Imposta(BLOCCO_STATO, 0, 1);
  ASSERT_TRUE(GiraFinche([&] { return !t->CmdFreeze->isEnabled(); }, 10000));
  EXPECT_TRUE(t->CmdClearMil->isEnabled());
  std::vector<int64_t> statoAtteso = s.Blocco(BLOCCO_STATO);
  statoAtteso[2] |= 0x40;
  t->CmdClearMil->click();
  ASSERT_TRUE(s.Fatto(*t));
  EXPECT_EQ(s.Blocco(BLOCCO_STATO), statoAtteso);
  EXPECT_EQ(s.lato.Servizi.Cancellazioni, 2);

  t->close();
  EXPECT_EQ(s.f().Sessione().Dati.TesterAperto, 0);
}
