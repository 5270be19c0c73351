// The scan tool window built by the program's factory and page services (no hook bound
// here), without an ECU: the gates, the request step, the keys and the mouse of the
// grid, the resize, the offline refusal and the report without its template.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "main/FabbricaPagine.h"
#include "main/Marchi.h"
#include "main/pages/obd/FrmObd.h"
#include "main/pages/scantool/FrmTester.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

namespace {

const std::string LNG = std::string(GSK_SOURCE_DIR) + "/data/lng/";

struct Tester {
  explicit Tester(const DatiMarchio* marchio = nullptr)
      : b(Opzioni(fabbrica, marchio)), servizi(*b.finestra, fabbrica) {
    b.c->Pagine.ImpostaServizi(&servizi);
    for (const char* nome : {"PIDs$01$02.ini", "DTC_DESC.ini", "INFO_DESC.OBD"})
      EXPECT_TRUE(Piattaforma::CopiaFile(LNG + nome, b.c->CartellaRadice + "/lng/" + nome, true));
    // Blocks as a connected ECU with OBD gives them; PIDs 1..0x20 supported.
    Imposta(BLOCCO_STATO, 2, 0x04);
    Imposta(BLOCCO_TEMPO_REALE, 37, 0x01);
    Imposta(BLOCCO_OBD_DATA, 0, 1);
    Imposta(BLOCCO_OBD_DATA, 1, 6);
    Imposta(BLOCCO_OBD_TEMPI, 1, 6);
    for (int e = 20; e < 24; ++e) Imposta(BLOCCO_OBD_DAT3, e, 0xFF);
    const int fissi[8] = {0x03, 0x06, 0x07, 0x08, 0x09, 0x04, 0, 0x01};
    for (int s = 0; s < 8; ++s) Imposta(BLOCCO_OBD_DAT3, s, fissi[s]);
    b.c->Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
    b.finestra->resize(1280, 800);
    b.finestra->show();
    b.messaggi.Svuota();
    auto* obd = dynamic_cast<FrmObd*>(b.finestra->Form(IdForm::FrmObd));
    EXPECT_NE(obd, nullptr);
    if (obd) obd->CmdScanTool->click();
    t = servizi.Tester();
    EXPECT_NE(t, nullptr);
    EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.messaggi.Mostrati().front().Testo;
  }
  ~Tester() { b.c->Pagine.ImpostaServizi(nullptr); }
  static BancoFinestra::Opzioni Opzioni(FabbricaPagine& f, const DatiMarchio* marchio) {
    BancoFinestra::Opzioni o;
    o.Fabbrica = &f;
    o.Marchio = marchio;
    o.TabelleInstallate = true;
    return o;
  }
  void Imposta(int32_t blocco, int32_t e, int32_t v) {
    EXPECT_TRUE(b.c->Modello.TabellaBlocchi[static_cast<size_t>(blocco)].ImpostaValore(e, v)) << blocco << "/" << e;
  }
  ComandiPendenti& K() { return b.finestra->Sessione().Comandi; }
  // The main window's 100 ms tick as it calls the window.
  void Tick() {
    servizi.AggiornaScanTool();
    servizi.PostaRichiestaScanTool();
  }
  int Riga(int pid) {
    for (int r = 1; r < t->Griglia().NumeroRighe(); ++r)
      if (t->Griglia().TestoCella(r, 0) == std::to_string(pid) + " ") return r;
    return -1;
  }
  void Tasto(QWidget* w, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyRelease, tasto, m);
    QApplication::sendEvent(w, &e);
  }
  std::string Messaggio() {
    const auto& m = b.messaggi.Mostrati();
    const std::string testo = m.size() == 1 ? m[0].Testo : std::string(m.empty() ? "" : "(several)");
    b.messaggi.Svuota();
    return testo;
  }

  FabbricaPagine fabbrica;
  BancoFinestra b;
  ServiziPagineProgramma servizi;
  FrmTester* t = nullptr;
};

}  // namespace

TEST(FrmTester, AperturaTestiECancelli) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  EXPECT_EQ(t.VistaTester, LogicaTester::VISTA_SELEZIONE);
  EXPECT_EQ(s.b.finestra->Sessione().Dati.TesterAperto, -1);
  EXPECT_GT(t.OffsetLinguaTester, 0);
  EXPECT_EQ(t.CmdSelPid->text().toStdString(), t.Voce(0));
  EXPECT_FALSE(t.CmdHide->text().isEmpty());
  EXPECT_GT(s.Riga(0x0C), 0) << "view 1 lists what block 19 marks supported";
  EXPECT_LT(s.Riga(0x21), 0);
  // The message box stays in front of its backing box, in whichever order they show.
  t.Casella(0).Visibile(true);
  t.Casella(1).Visibile(true);
  EXPECT_GT(t.children().indexOf(t.TxtMsg[0]), t.children().indexOf(t.TxtMsg[1]));
  t.Casella(0).Visibile(false);
  t.Casella(1).Visibile(false);
  // The selection file is written at the opening.
  EXPECT_TRUE(Piattaforma::FileLeggibile(t.FileSelezionePid));

  s.Tick();
  for (QPushButton* p : {t.CmdvalPid, t.CmdFreeze, t.CmdError, t.CmdHide, t.CmdVin, t.CmdClearMil})
    EXPECT_TRUE(p->isEnabled()) << p->objectName().toStdString();
  // The ECU clears the MIL itself: the car's services go off, ERASE stays.
  s.Imposta(BLOCCO_STATO, 0, 1);
  s.Tick();
  for (QPushButton* p : {t.CmdFreeze, t.CmdError, t.CmdHide, t.CmdVin}) EXPECT_FALSE(p->isEnabled());
  EXPECT_TRUE(t.CmdClearMil->isEnabled());
  EXPECT_TRUE(t.CmdvalPid->isEnabled());
  t.CmdClearMil->click();
  s.Tick();
  EXPECT_EQ(s.K().SlotComandoPendente, CP_SCRIVI_BLOCCO2);
  EXPECT_TRUE(t.isEnabled());
  s.K().SlotComandoPendente = 0;
  s.Imposta(BLOCCO_STATO, 0, 0);
  // No OBD: every request button off but SEL and the report.
  s.Imposta(BLOCCO_STATO, 2, 0);
  s.Tick();
  for (QPushButton* p : {t.CmdvalPid, t.CmdFreeze, t.CmdError, t.CmdHide, t.CmdVin, t.CmdClearMil})
    EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
  EXPECT_TRUE(t.CmdSelPid->isEnabled());
  EXPECT_TRUE(t.Command1->isEnabled());
}

// Without a window manager there is no close box: Esc, from the grid as from the
// window, closes it, and the next opening loads it afresh.
TEST(FrmTester, EscChiudeLaFinestra) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  QPointer<FrmTester> prima = s.t;
  s.Tasto(s.t->GrdPid, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_FALSE(prima && prima->isVisible());
  EXPECT_EQ(s.b.finestra->Sessione().Dati.TesterAperto, 0);
  EXPECT_EQ(s.servizi.Tester(), nullptr);
  auto* obd = dynamic_cast<FrmObd*>(s.b.finestra->Form(IdForm::FrmObd));
  ASSERT_NE(obd, nullptr);
  obd->CmdScanTool->click();
  ASSERT_NE(s.servizi.Tester(), nullptr);
  EXPECT_TRUE(s.servizi.Tester()->isVisible());
  s.Tasto(s.servizi.Tester(), Qt::Key_Escape);
  EXPECT_EQ(s.b.finestra->Sessione().Dati.TesterAperto, 0);
}

TEST(FrmTester, SenzaIlMarcatoreITestiRestanoVuoti) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  ClsLingue& d = s.b.c->Lingue.Dizionario;
  ASSERT_GT(t.OffsetLinguaTester, 0);
  d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(t.OffsetLinguaTester - 1), "[Other]");
  t.CaricaLingua();
  EXPECT_EQ(t.OffsetLinguaTester, -1);
  for (QPushButton* p : {t.CmdSelPid, t.CmdvalPid, t.CmdFreeze, t.CmdError, t.CmdHide, t.CmdVin, t.CmdClearMil})
    EXPECT_TRUE(p->text().isEmpty()) << p->text().toStdString();
  EXPECT_EQ(t.Voce(12), "");
}

// A report that cannot be opened is told in the installer's language, with the texts the
// window reads from each brand's shipped dictionary.
TEST(FrmTester, MessaggiDelReportNellaLinguaDellInstallatore) {
  const struct {
    int16_t Lingua;
    const char *Assente, *Associazione, *Sconosciuto;
  } casi[] = {
      {0, "File non trovato", "Nessun programma associato all'estensione del file", "Errore sconosciuto"},
      {1, "File not found", "No association for file extension", "Unknown error"},
  };
  for (const DatiMarchio* marchio : {&Marchi::Brimora(), &Marchi::Tessaro()}) {
    SCOPED_TRACE(marchio->Nomi.FileDizionario);
    Tester s(marchio);
    ASSERT_NE(s.t, nullptr);
    FrmTester& t = *s.t;
    ClsLingue& d = s.b.c->Lingue.Dizionario;
    const LogicaTester::VoceTester voce = [&t](int32_t n) { return t.Voce(n); };
    for (const auto& c : casi) {
      SCOPED_TRACE(c.Lingua);
      ASSERT_TRUE(d.IdLingua(c.Lingua));
      t.CaricaLingua();
      using Piattaforma::EsitoApertura;
      EXPECT_EQ(LogicaTester::MessaggioApertura(EsitoApertura::FileAssente, voce), c.Assente);
      EXPECT_EQ(LogicaTester::MessaggioApertura(EsitoApertura::ErroreApertura, voce), c.Associazione);
      EXPECT_EQ(LogicaTester::MessaggioApertura(EsitoApertura::ErroreAvvio, voce), c.Sconosciuto);
    }
  }
}

TEST(FrmTester, UnaRichiestaPerTickELaFinestraAttende) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  s.Tick();  // the first step fills the hidden fields
  t.CmdFreeze->click();
  t.CmdError->click();
  EXPECT_EQ(t.VistaTester, LogicaTester::VISTA_ERRORI);
  s.Tick();
  EXPECT_EQ(s.K().SlotComandoPendente, 90);
  EXPECT_FALSE(t.isEnabled());
  s.Tick();
  EXPECT_EQ(s.K().SlotComandoPendente, 90) << "nothing while a code is pending";
  // The executor ran it (its hooks reach the window) and enabled the window.
  s.servizi.ScanToolRisultatiPronti();
  s.K().SlotComandoPendente = 0;
  EXPECT_TRUE(t.isEnabled());
  s.Tick();  // the hidden fields again
  EXPECT_EQ(s.K().SlotComandoPendente, 0);
  s.Tick();
  EXPECT_EQ(s.K().SlotComandoPendente, 91);
}

TEST(FrmTester, OfflineLeRichiesteAllAutoSonoRifiutate) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  s.b.c->Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  s.Tick();
  for (QPushButton* p : {t.CmdVin, t.CmdFreeze, t.CmdError, t.CmdHide, t.CmdClearMil}) {
    s.b.messaggi.Svuota();
    p->click();
    s.Tick();
    EXPECT_EQ(s.K().SlotComandoPendente, 0) << p->objectName().toStdString();
    EXPECT_TRUE(t.isEnabled());
    EXPECT_EQ(s.Messaggio(), t.Voce(LogicaTester::VOCE_SENZA_ECU)) << p->objectName().toStdString();
  }
}

TEST(FrmTester, SceltaDeiPidConLoSpazio) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  // A fixed PID: its message, the list rebuilt all the same.
  int r = s.Riga(0x03);
  ASSERT_GT(r, 0);
  t.Griglia().Seleziona(r, 0, r, 0);
  s.Tasto(t.GrdPid, Qt::Key_Space);
  EXPECT_EQ(s.Messaggio(), t.Voce(LogicaTester::VOCE_PID_FISSO));
  EXPECT_EQ(t.Tag.GrdPid, "1");
  t.Tag.GrdPid.clear();
  // Eight installer PIDs fill the free slots; a ninth finds none.
  const int scelti[9] = {0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x1F};
  for (int i = 0; i < 9; ++i) {
    r = s.Riga(scelti[i]);
    ASSERT_GT(r, 0) << scelti[i];
    t.Griglia().Seleziona(r, 0, r, 0);
    s.Tasto(t.GrdPid, Qt::Key_Space);
    EXPECT_EQ(s.Messaggio(), i < 8 ? "" : t.Voce(LogicaTester::VOCE_NESSUNO_SLOT)) << i;
  }
  const ListaScrittura& lista = s.K().ListaScritturaBlocco19;
  ASSERT_EQ(lista.size(), 16u);
  for (int j = 8; j < 16; ++j) EXPECT_EQ(lista[static_cast<size_t>(j)].Valore, scelti[j - 8]);
  // A double click unchooses.
  r = s.Riga(0x0A);
  t.Griglia().Seleziona(r, 0, r, 0);
  emit t.GrdPid->cellDoubleClicked(r, 0);
  EXPECT_EQ(s.K().ListaScritturaBlocco19[8].Valore, 0x0B);
  // In view 2 the space only goes on to the window: Shift+P there toggles the fields.
  t.CmdvalPid->click();
  t.Tag.GrdPid.clear();
  t.Griglia().Seleziona(1, 0, 1, 0);
  s.Tasto(t.GrdPid, Qt::Key_Space);
  EXPECT_TRUE(t.Tag.GrdPid.empty());
  EXPECT_FALSE(t.TxtTarget->isVisibleTo(&t));
  s.Tasto(t.GrdPid, Qt::Key_P, Qt::ShiftModifier);
  EXPECT_TRUE(t.TxtTarget->isVisibleTo(&t));
  EXPECT_TRUE(t.TxtPrio->isVisibleTo(&t));
}

TEST(FrmTester, CampiNascostiRifiutatiNonPostanoNulla) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  s.Tick();
  EXPECT_EQ(t.TxtTarget->text().toStdString(), "0 0 0 0 0 0 0 0");
  const ListaScrittura prima = s.K().ListaScritturaBlocco19;
  for (const char* target : {"1 2 3 4 5 6 7", "1 2 3 4 5 6 7 300", "1 2 3 4 5 6 7 a"}) {
    t.TxtTarget->setText(target);
    t.TxtPrio->setText("9 10 11 12 13 14");
    s.Tasto(t.TxtTarget, Qt::Key_Return);
    EXPECT_FALSE(s.Messaggio().empty()) << target;
    EXPECT_TRUE(t.Tag.TxtTarget.empty()) << target;
    s.Tick();
    EXPECT_EQ(s.K().SlotComandoPendente, 0) << target;
  }
  EXPECT_EQ(s.K().ListaScritturaBlocco19.size(), prima.size());
  t.TxtTarget->setText("1 2 3 4 5 6 7 8");
  t.TxtPrio->setText("9 10 11 12 13");
  s.Tasto(t.TxtPrio, Qt::Key_Enter);
  EXPECT_EQ(s.Messaggio(), t.Voce(LogicaTester::VOCE_ERRORE_PRIORITA));
  t.TxtPrio->setText("9 10 11 12 13 14");
  s.Tasto(t.TxtPrio, Qt::Key_Enter);
  EXPECT_EQ(t.Tag.TxtTarget, "1");
  s.Tick();
  EXPECT_EQ(s.K().SlotComandoPendente, CP_SCRIVI_OBD_DAT3);
  EXPECT_EQ(s.K().ListaScritturaBlocco19.size(), 14u);
}

TEST(FrmTester, GruppiRidimensionamentoEReport) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  // PID 1's group (three records) is closed: one row shows; a press on its head's left
  // half opens it.
  int visibili = 0;
  for (int r = 1; r < t.Griglia().NumeroRighe(); ++r)
    visibili += t.Griglia().TestoCella(r, 0) == "1 " && t.Griglia().RigaVisibile(r);
  EXPECT_EQ(visibili, 1);
  const int testa = s.Riga(0x01);
  ASSERT_GT(testa, 0);
  t.Griglia().Seleziona(testa, 0, testa, 0);
  t.GrdPid_MouseDown(30);
  visibili = 0;
  for (int r = 1; r < t.Griglia().NumeroRighe(); ++r)
    visibili += t.Griglia().TestoCella(r, 0) == "1 " && t.Griglia().RigaVisibile(r);
  EXPECT_EQ(visibili, 3);
  // A resize keeps what a request wrote in view 4.
  t.CmdError->click();
  t.Tag.CmdError.clear();
  t.Griglia().ImpostaColonne(1);
  t.Griglia().ImpostaRighe(3);
  t.Griglia().Testo(1, 0, "P0301 Cylinder 1 misfire", ModTester::AllineamentoCella::Sinistra);
  t.Griglia().Testo(2, 0, "P0171 <lean> & more", ModTester::AllineamentoCella::Sinistra);
  t.resize(t.width() + 150, t.height() + 90);
  QApplication::processEvents();
  EXPECT_EQ(t.Griglia().TestoCella(1, 0), "P0301 Cylinder 1 misfire");
  EXPECT_EQ(t.Griglia().TestoCella(2, 0), "P0171 <lean> & more");
  // The report without its template: told, nothing opened, no empty report.
  s.b.messaggi.Svuota();
  t.Command1->click();
  const std::string m = s.Messaggio();
  EXPECT_NE(m.find("scan.html"), std::string::npos) << m;
  EXPECT_FALSE(Piattaforma::FileLeggibile(s.b.c->CartellaRadice + "/lng/ScanOut.html"));
}

TEST(FrmTester, ValoriDiSediciPidInMenoDiUnMillisecondo) {
  Tester s;
  ASSERT_NE(s.t, nullptr);
  FrmTester& t = *s.t;
  const int pid[16] = {0x03, 0x06, 0x07, 0x08, 0x09, 0x04, 0x0B, 0x01, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x1F, 0x02};
  for (int k = 0; k < 16; ++k) s.Imposta(BLOCCO_OBD_DAT3, k, pid[k]);
  s.Imposta(BLOCCO_OBD_DAT3, 6, 0x0B);
  for (int e = 0; e < 67; ++e) s.Imposta(BLOCCO_OBD_DATA_VAR, e, (e * 37) & 0xFF);
  t.CmdvalPid->click();
  ASSERT_GE(t.Griglia().NumeroRighe(), 17);
  s.Tick();
  const int r = s.Riga(0x0C);
  ASSERT_GT(r, 0);
  EXPECT_NE(t.Griglia().TestoCella(r, 2), "");
  constexpr int TICK = 200;
  const int64_t inizio = Piattaforma::MicrosecondiMonotoni();
  for (int i = 0; i < TICK; ++i) s.servizi.AggiornaScanTool();
  const double perTick = static_cast<double>(Piattaforma::MicrosecondiMonotoni() - inizio) / TICK;
  EXPECT_LT(perTick, 1000.0) << perTick << " us per tick";
}
