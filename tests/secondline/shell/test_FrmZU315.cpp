// The main window as a widget, its timers not running (the tests call the handlers),
// on a virtual clock and a scripted line: the device menu and its check marks, the
// link status bar and its notices, the View menu's keys and the pages they open, the
// Map tab hidden, the service chords, the markers dropped on the tab control, the
// calibration's Yes with the apply of a finished calibration, the status bar's layout
// and the two-phase close. A test factory gives the pages the tests need, with
// controls by the window's names.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>

#include "common/ComandoEcu.h"
#include "common/ui/Twips.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/FrmInit.h"
#include "secondline/shell/FrmZU315.h"
#include "secondline/shell/SchedeARighe.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/shell/OrologioFinestra.h"
#include "tests/secondline/support/DizionariInstallati.h"

using namespace BancoSecondaLinea;

namespace {

int argc = 1;
char nome[] = "test_secondline_finestra";
char* argv[] = {nome, nullptr};

// A page with controls named as the window names them, counting what the window
// tells it.
class PaginaProva final : public PaginaZU740 {
 public:
  PaginaProva(IdPagina id, QWidget* genitore) : PaginaZU740(genitore), Id(id) {
    for (const char* n : {"CmdView", "CmdExpert", "CmdMaxPower", "CmdTpyInj", "FrmVarTara", "CmdPlay", "CmdDownMap"}) {
      auto* b = new QPushButton(QString::fromUtf8(n), this);
      b->setObjectName(n);
      b->setVisible(false);
    }
    for (int i = 0; i < 3; ++i) {
      auto* s = new QLabel(this);
      s->setObjectName(QStringLiteral("ShpPunti(%1)").arg(i));
      s->setVisible(false);
    }
    if (id == IdPagina::Mappa) {
      Griglia = new QTableWidget(16, 17, this);
      Griglia->setObjectName("GrdMapSample");
      Griglia->setGeometry(20, 40, 400, 16 * 20);
      for (int r = 0; r < 16; ++r) Griglia->setRowHeight(r, 16);
      for (const char* n : {"ImgSoglia", "ImgSogliaH", "ImgTarget", "ImgTargetVal"}) {
        auto* l = new QLabel(this);
        l->setObjectName(n);
        l->setGeometry(450, 40, 10, 10);
      }
      QWidget* scala = findChild<QWidget*>("ImgTarget");
      scala->setGeometry(100, 380, 300, 10);  // 4500 twips: 225 a target unit
      ControlliZU740::ImpostaTag(*scala, "225");
      findChild<QWidget*>("ImgTargetVal")->setGeometry(100, 395, 10, 10);
    }
  }
  void Evento(EventoFinestra e, bool aperta) override {
    ++Eventi[e];
    if (aperta) ++Aperta[e];
  }
  IdPagina Id;
  QTableWidget* Griglia = nullptr;
  std::map<EventoFinestra, int> Eventi, Aperta;
};

class FabbricaProva final : public FabbricaFinestreZU740 {
 public:
  std::set<IdPagina> Costruite{IdPagina::Taratura, IdPagina::Modellazione, IdPagina::Mappa, IdPagina::Generale,
                               IdPagina::Configurazione};
  std::map<IdPagina, PaginaProva*> Pagine;
  std::vector<IdFunzione> Funzioni;
  int Chiuse = 0;
  PaginaZU740* CreaPagina(IdPagina id, AmbientePaginaZU740&, QWidget* genitore) override {
    if (!Costruite.count(id)) return nullptr;
    auto* p = new PaginaProva(id, genitore);
    Pagine[id] = p;
    return p;
  }
  bool MostraFinestra(IdFinestra, AmbientePaginaZU740&) override { return false; }
  bool EseguiFunzione(IdFunzione id, AmbientePaginaZU740&) override {
    Funzioni.push_back(id);
    return Esegue;
  }
  bool Esegue = true;  // false: the factory has none of the functions
  GestoreTaratura* Taratura(AmbientePaginaZU740&) override { return Calibrazione; }
  void ChiudiFinestre() override { ++Chiuse; }
  GestoreTaratura* Calibrazione = nullptr;  // none unless a test gives one
  int Annunci = 0;
  void AnnunciaFine() override { ++Annunci; }
};

struct BancoFinestra {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  MessaggiFinti messaggi;
  OrologioFinestra orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  FabbricaProva fabbrica;
  std::unique_ptr<FrmZU315> f;

  explicit BancoFinestra(const std::string& setCom = "[Comport]\r\n1\r\n", std::set<IdPagina> pagine = {
                                                                                IdPagina::Taratura, IdPagina::Modellazione,
                                                                                IdPagina::Mappa, IdPagina::Generale,
                                                                                IdPagina::Configurazione}) {
    if (!QApplication::instance()) new QApplication(argc, argv);
    cartella.Scrivi("BIN/SetCom.ini", setCom);
    c.Comm.ReadSetCom("\\BIN\\SetCom.ini");
    c.Dizionario.TestiDizionario = {"ZU740"};
    porta.Ecu = Eco;
    fabbrica.Costruite = std::move(pagine);
    f = std::make_unique<FrmZU315>(c, fabbrica);
    f->Form_Load();
    f->show();
    f->activateWindow();
    QApplication::processEvents();
  }
  // The window's 1 ms timer runs on the virtual clock from now on.
  void Collega() {
    orologio.Tick1 = [this] { f->Timer().Timer1_Timer(); };
  }
  PaginaProva& Pagina(IdPagina id) { return *fabbrica.Pagine.at(id); }
  QWidget* W(const char* n) { return f->Controllo(n); }
};

}  // namespace

// Items "  USB", "  COM1", "  COM 2" ... "  COM 9"; the port of the settings checked at
// the load, none for a port beyond the menu.
TEST(FrmZU315, MenuDeiDispositivi) {
  for (int porta : {9, 3, 12}) {
    BancoFinestra b("[Comport]\r\n" + std::to_string(porta) + "\r\n");
    EXPECT_EQ(b.f->MnuDevCom[0]->text(), "  USB");
    EXPECT_EQ(b.f->MnuDevCom[1]->text(), "  COM1");
    for (int i = 2; i <= 9; ++i) EXPECT_EQ(b.f->MnuDevCom[static_cast<size_t>(i)]->text(), QStringLiteral("  COM %1").arg(i));
    EXPECT_EQ(b.f->PortaDiComSelected(), porta <= 9 ? porta : 10) << porta;
  }
  BancoFinestra usb("[UsbCom]\r\n1\r\n");
  EXPECT_EQ(usb.f->PortaDiComSelected(), 0);

  // OFFLINE takes the check mark; the next 1 ms tick takes the link offline.
  BancoFinestra b;
  b.f->MnuOffLine_Click();
  EXPECT_TRUE(b.f->MnuOffLine->isChecked());
  EXPECT_EQ(b.f->PortaDiComSelected(), 10);
  b.f->Timer().Timer1_Timer();
  EXPECT_EQ(b.c.Comm.ComState, COM_OFFLINE);
  EXPECT_EQ(b.f->TxtStatusBar[1]->text(), "COM STOP");
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*b.f->TxtStatusBar[1]), 0x000000FFu);
  // SEARCH COM leaves it with USB checked.
  b.f->MnuSearcCom_Click();
  EXPECT_FALSE(b.f->MnuOffLine->isChecked());
  EXPECT_EQ(b.f->PortaDiComSelected(), 0);
  EXPECT_EQ(b.c.Comm.ComState, COM_RIAVVIO);
  EXPECT_EQ(b.c.Comm.FlagRicercaCom, 0);
}

// While a reply is awaited the dots cycle, on green; the fourth refresh starts again.
TEST(FrmZU315, PuntiDellAttesaRisposta) {
  BancoFinestra b;
  b.c.Comm.ComState = COM_ATTESA;
  std::vector<QString> testi;
  for (int i = 0; i < 4; ++i) {
    b.f->AggiornaStatoCom();
    testi.push_back(b.f->TxtStatusBar[1]->text());
  }
  EXPECT_EQ(testi, (std::vector<QString>{"COM OK.  ", "COM OK.. ", "COM OK...", "COM OK.  "}));
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*b.f->TxtStatusBar[1]), 0x0000FF00u);
  EXPECT_EQ(ControlliZU740::ColoreTesto(*b.f->TxtStatusBar[1]), 0x00000000u);
  // Idle keeps the colours of the state before it.
  b.c.Comm.ComState = COM_LIBERA;
  b.f->AggiornaStatoCom();
  EXPECT_EQ(b.f->TxtStatusBar[1]->text(), "COM OK   ");
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*b.f->TxtStatusBar[1]), 0x0000FF00u);
}

// A pending block-3 write shows "UPGRADE", blinking in 200 ms phases however often
// the box is refreshed; a search shows the device tried and moves the check mark.
TEST(FrmZU315, AvvisoScrittureERicerca) {
  BancoFinestra b;
  QLineEdit& avviso = *b.f->TxtStatusBar[0];
  b.c.Richieste.RitardoScritturaBlocco3 = 1;
  std::set<uint32_t> colori;
  for (int i = 0; i < 150; ++i) {  // 150 ms of 1 ms ticks
    b.f->AggiornaStatoCom();
    colori.insert(ControlliZU740::ColoreSfondo(avviso));
    b.orologio.Attendi(1000);
  }
  EXPECT_EQ(avviso.text(), "UPGRADE");
  EXPECT_EQ(colori.size(), 1u);
  b.orologio.Attendi(100000);
  b.f->AggiornaStatoCom();
  colori.insert(ControlliZU740::ColoreSfondo(avviso));
  EXPECT_EQ(colori.size(), 2u);
  b.c.Richieste.RitardoScritturaBlocco3 = 0;
  b.c.Richieste.RitardoScritturaBlocco2 = 1;  // not counted
  b.f->AggiornaStatoCom();
  EXPECT_EQ(avviso.text(), "");
  EXPECT_EQ(ControlliZU740::ColoreSfondo(avviso), 0x8000000Fu);

  b.c.Comm.FlagRicercaCom = 4;
  b.c.Comm.UsbCom = false;
  b.c.Comm.ImpostaComPort(4);
  b.f->AggiornaStatoCom();
  EXPECT_EQ(avviso.text(), "SEARCH COMUNICATION PORT: COM 4");
  EXPECT_EQ(b.f->PortaDiComSelected(), 4);
}

// F2, F3, F5, F6, F7 open pages 3, 4, 0, 1, 2, each prepared once; the strip of live
// values shows under the tab control on pages 0, 1, 2.
TEST(FrmZU315, TastiFunzioneAprono) {
  BancoFinestra b;
  const std::vector<std::pair<Qt::Key, IdPagina>> casi = {{Qt::Key_F3, IdPagina::Configurazione},
                                                          {Qt::Key_F5, IdPagina::Taratura},
                                                          {Qt::Key_F6, IdPagina::Modellazione},
                                                          {Qt::Key_F7, IdPagina::Mappa},
                                                          {Qt::Key_F2, IdPagina::Generale}};
  for (const auto& [tasto, pagina] : casi) {
    const int prima = b.Pagina(pagina).Aperta[EventoFinestra::Mostra];
    QTest::keyClick(b.f.get(), tasto);
    EXPECT_EQ(b.f->SstMain->currentIndex(), static_cast<int>(pagina)) << tasto;
    EXPECT_EQ(b.Pagina(pagina).Aperta[EventoFinestra::Mostra], prima + 1) << tasto;
    const bool striscia = pagina == IdPagina::Taratura || pagina == IdPagina::Modellazione || pagina == IdPagina::Mappa;
    EXPECT_EQ(b.f->FrmParametri->isVisible(), striscia) << tasto;
    // The tab control's place: its rows of tab titles, then its pages.
    const QRect righe = Twips::GeometriaTwips(*b.f->SstMainSchede);
    EXPECT_EQ(righe.bottom() + 1, Twips::GeometriaTwips(*b.f->SstMain).top()) << tasto;
    EXPECT_EQ(righe.height() + Twips::GeometriaTwips(*b.f->SstMain).height(),
              striscia ? b.f->AltezzaSstMain - 1320 - 30 : b.f->AltezzaSstMain)
        << tasto;
  }
  // A tab clicked is prepared the same way.
  b.f->SstMain->setCurrentIndex(static_cast<int>(IdPagina::Mappa));
  EXPECT_EQ(b.Pagina(IdPagina::Mappa).Aperta[EventoFinestra::Mostra], 2);
  EXPECT_TRUE(b.f->SstMain->isEnabled());
}

// With the Map tab hidden by the layout, its View item and F7 do nothing.
TEST(FrmZU315, SchedaMappaNascostaF7Disabilitato) {
  BancoFinestra b;
  b.f->ImpostaSchedaMappaNascosta(true);
  EXPECT_FALSE(b.f->MnuViewTab[4]->isEnabled());
  QTest::keyClick(b.f.get(), Qt::Key_F7);
  EXPECT_EQ(b.f->SstMain->currentIndex(), static_cast<int>(IdPagina::Generale));
  EXPECT_EQ(b.Pagina(IdPagina::Mappa).Aperta[EventoFinestra::Mostra], 0);
  b.f->ImpostaSchedaMappaNascosta(false);
  QTest::keyClick(b.f.get(), Qt::Key_F7);
  EXPECT_EQ(b.f->SstMain->currentIndex(), static_cast<int>(IdPagina::Mappa));
}

// Ctrl+Shift+Alt+X shows the service controls together and hides the max-power
// button, whatever E and W did; E and W toggle their button alone; with AltGr held
// nothing happens.
TEST(FrmZU315, AccordiDiServizio) {
  BancoFinestra b;
  const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  auto visibile = [&](const char* n) { return b.W(n)->isVisibleTo(b.W(n)->parentWidget()); };
  // A key release also refreshes the option-dependent controls: the first one shows
  // the full set of buttons. Then E toggles the expert button alone.
  QTest::keyClick(b.f.get(), Qt::Key_Q);
  EXPECT_TRUE(visibile("CmdExpert"));
  EXPECT_TRUE(visibile("CmdView"));
  QTest::keyClick(b.f.get(), Qt::Key_E, tutti);
  EXPECT_FALSE(visibile("CmdExpert"));
  EXPECT_TRUE(visibile("CmdView"));
  QTest::keyClick(b.f.get(), Qt::Key_X, tutti | Qt::GroupSwitchModifier);
  EXPECT_FALSE(b.f->Stato().MostraControlliNascosti);
  QTest::keyClick(b.f.get(), Qt::Key_X, tutti);
  EXPECT_TRUE(b.f->Stato().MostraControlliNascosti);
  for (const char* n : {"CmdView", "CmdExpert", "CmdTpyInj", "FrmVarTara", "ShpPunti(0)", "ShpPunti(2)"})
    EXPECT_TRUE(visibile(n)) << n;
  EXPECT_FALSE(visibile("CmdMaxPower"));
  EXPECT_EQ(b.Pagina(IdPagina::Taratura).Eventi[EventoFinestra::ControlliNascosti], 1);
  QTest::keyClick(b.f.get(), Qt::Key_W, tutti);
  EXPECT_FALSE(visibile("CmdView"));
  EXPECT_TRUE(visibile("CmdExpert"));
  QTest::keyClick(b.f.get(), Qt::Key_W);  // W alone: nothing
  EXPECT_FALSE(visibile("CmdView"));
  QTest::keyClick(b.f.get(), Qt::Key_X, tutti);
  for (const char* n : {"CmdView", "CmdExpert", "FrmVarTara", "ShpPunti(1)"}) EXPECT_FALSE(visibile(n)) << n;
  EXPECT_TRUE(visibile("CmdMaxPower"));
}

// Markers of the Map page dropped on the tab control: the low threshold row into byte
// 13's high bits (its low bits kept), the target into byte 11, the high threshold one
// row below the low one into byte 61's high bits (the lambda type kept); each starts
// the block-3 countdown.
TEST(FrmZU315, MarcatoriRilasciati) {
  BancoFinestra b;
  b.f->SelezionaPagina(IdPagina::Mappa);
  DatiZU315& d = b.c.Dati;
  d.Blocco3.TempoAttesa = 0x37;
  d.Blocco3.TipoSondaLambda = 0x52;
  QTableWidget& g = *b.Pagina(IdPagina::Mappa).Griglia;
  const QPoint griglia = g.mapTo(b.f->SstMain, QPoint(0, 0));
  const double top = Twips::DaPixel(griglia.y());
  const double riga = Twips::DaPixel(g.rowHeight(1));
  b.f->SstMain_DragDrop(1, 0, top + riga * 5 + 10);  // row 4
  EXPECT_EQ(d.ModificheBlocco3.TempoAttesa, 0x47);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco3, 1);
  const QPoint soglia = b.W("ImgSoglia")->mapTo(b.f->SstMain, QPoint(0, 0));
  EXPECT_EQ(Twips::DaPixel(soglia.y()), top + riga * 5);

  const QPoint scala = b.W("ImgTarget")->mapTo(b.f->SstMain, QPoint(0, 0));
  b.c.Richieste.RitardoScritturaBlocco3 = 0;
  b.f->SstMain_DragDrop(2, Twips::DaPixel(scala.x()) + 225 * 13 + 100, 0);
  EXPECT_EQ(d.ModificheBlocco3.Target, 3);
  EXPECT_EQ(b.c.Richieste.RitardoScritturaBlocco3, 1);
  b.f->SstMain_DragDrop(2, -1e6, 0);
  EXPECT_EQ(d.ModificheBlocco3.Target, -10);

  ControlliZU740::ImpostaTag(*b.W("ImgSoglia"), "6");
  b.f->SstMain_DragDrop(3, 0, top + riga * 3);  // on a row above the low threshold
  EXPECT_EQ(d.ModificheBlocco3.TipoSondaLambda, 0x72);
}

// Yes on a finished calibration writes block 2 at once, adaptivity on, the dynamic map
// off and gas asked; on success the calibration is idle again. A write that fails
// leaves block 2 as it was and the button disabled.
TEST(FrmZU315, ApplicazioneDellaTaratura) {
  BancoFinestra b;
  b.Collega();
  ASSERT_TRUE(EseguiFinche(b.orologio, [&] { return b.c.Comm.ComState == COM_LIBERA && !b.c.Comm.WDogPresente; }, 5e6));
  DatiZU315& d = b.c.Dati;
  d.Blocco2.OpzioniBlocco2 = 0x10;
  b.f->Stato().Taratura.Stato = TARA_FINE;
  b.porta.Richieste.clear();
  EXPECT_TRUE(b.f->CmdCalStart_Click());
  ASSERT_FALSE(b.porta.Richieste.empty());
  const std::string trama = b.porta.Richieste.back();
  EXPECT_EQ(Hex(trama), "4102111003" + std::string(20, '0') + "010000" + "40");
  EXPECT_EQ(b.f->Stato().Taratura.Stato, TARA_RIPOSO);

  b.f->Stato().Taratura.Stato = TARA_FINE;
  d.Blocco2.OpzioniBlocco2 = 0x01;
  d.Blocco2.CarburanteRichiesto = 0;
  b.porta.Ecu = [](const std::string&) { return std::string(); };  // no answer
  EXPECT_FALSE(b.f->CmdCalStart_Click());
  EXPECT_EQ(d.Blocco2.CarburanteRichiesto, 0);
  EXPECT_EQ(d.Blocco2.OpzioniBlocco2, 0x01);
  EXPECT_EQ(b.f->Stato().Taratura.Stato, TARA_FINE);

  // Yes on an idle page starts the 250 ms timer; without a guided calibration in this
  // program its idle step stops it again.
  b.f->Stato().Taratura.Stato = TARA_RIPOSO;
  EXPECT_TRUE(b.f->CmdCalStart_Click());
  EXPECT_TRUE(b.f->Timer3->isActive());
  EXPECT_EQ(b.f->Stato().Taratura.Stato, TARA_INIZIO);
}

// The status boxes of a window 10920 twips wide: 7650 and 1530, the third to the
// right edge.
TEST(FrmZU315, BarraDiStato) {
  BancoFinestra b;
  b.f->showNormal();
  const int cornice = b.f->frameGeometry().width() - b.f->width();
  b.f->resize(Twips::InPixel(10920) - cornice, Twips::InPixel(8580));
  QApplication::processEvents();
  ASSERT_EQ(Twips::DaPixel(b.f->frameGeometry().width()), 10920);
  EXPECT_EQ(Twips::GeometriaTwips(*b.f->TxtStatusBar[0]).width(), 7650);
  EXPECT_EQ(Twips::GeometriaTwips(*b.f->TxtStatusBar[1]).width(), 1530);
  const QRect terzo = Twips::GeometriaTwips(*b.f->TxtStatusBar[2]);
  EXPECT_EQ(terzo.x(), 30 + 7650 + 30 + 1530 + 30);
  EXPECT_EQ(terzo.x() + terzo.width(), Twips::DaPixel(b.f->centralWidget()->width()) - 30);
  EXPECT_EQ(Twips::GeometriaTwips(*b.f->TxtStatusBar[0]).height(), 255);
  EXPECT_TRUE(b.f->CmdBarBack->isVisible());
}

// "Every element" of a name shows each element of an array, and a control that is not
// an array itself.
TEST(FrmZU315, VisibileOgniElemento) {
  BancoFinestra b;
  b.f->ImpostaVisibile("ShpPunti", VistaFrmZU315::OGNI_ELEMENTO, true);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(b.f->Controllo("ShpPunti", i)->isHidden()) << i;
  b.f->ImpostaVisibile("CmdExpert", VistaFrmZU315::OGNI_ELEMENTO, true);
  EXPECT_FALSE(b.W("CmdExpert")->isHidden());
  b.f->ImpostaVisibile("CmdExpert", VistaFrmZU315::OGNI_ELEMENTO, false);
  EXPECT_TRUE(b.W("CmdExpert")->isHidden());
}

// The close box is refused; with nothing running the link goes offline at once and
// the next 14 ms tick unloads: every timer stopped, the port closed, the windows
// closed. While a handler runs (a transfer) the close only notes the request and the
// tick leaves the unload for later.
TEST(FrmZU315, ChiusuraInDueTempi) {
  BancoFinestra b;
  ASSERT_TRUE(b.c.Comm.SetComm());
  bool chiusa = false;
  QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
  b.f->AvviaTimer();
  {
    auto occupato = b.f->Ambiente().Occupato();
    b.f->close();
    EXPECT_TRUE(b.f->Stato().RichiestaChiusura);
    EXPECT_TRUE(b.f->isVisible());
    EXPECT_TRUE(b.c.Comm.IsOpen());
    EXPECT_NE(b.c.Comm.ComState, COM_OFFLINE);
    b.f->Timer().Timer2_Timer();
    EXPECT_FALSE(chiusa);
  }
  b.f->Timer().Timer2_Timer();
  EXPECT_TRUE(chiusa);
  EXPECT_FALSE(b.f->isVisible());
  EXPECT_EQ(b.c.Comm.ComState, COM_OFFLINE);
  EXPECT_FALSE(b.c.Comm.IsOpen());
  EXPECT_FALSE(b.f->Timer1->isActive() || b.f->Timer2->isActive() || b.f->Timer3->isActive());
  EXPECT_EQ(b.fabbrica.Chiuse, 1);

  BancoFinestra libera;
  libera.f->close();
  EXPECT_EQ(libera.c.Comm.ComState, COM_OFFLINE);
  EXPECT_TRUE(libera.f->isVisible());
  // "Esc" of the File menu only asks.
  BancoFinestra esc;
  esc.f->MnuFileEsc->trigger();
  EXPECT_TRUE(esc.f->Stato().RichiestaChiusura);
  EXPECT_NE(esc.c.Comm.ComState, COM_OFFLINE);
}

// The session's request to end: the exchanges are given up (nothing more goes out, the
// one awaited fails) unless the ECU is being programmed, or a calibration is aborted
// over a line that answers; that one is given up at the first link tick that finds
// the ECU silent. The windows are told once.
TEST(FrmZU315, FineDalSistemaSecondoLaLinea) {
  const struct {
    const char* Caso;
    bool Programmazione, Taratura;
    bool Abbandonati;
  } casi[] = {
      {"polling", false, false, true},
      {"the flash being programmed", true, false, false},
      {"a calibration aborted over a line that answers", false, true, false},
  };
  // A calibration whose states do nothing: the close waits for its abort.
  struct TaraturaFerma final : GestoreTaratura {
    bool EseguiStato(uint8_t) override { return true; }
    void CaricaProfili(uint8_t) override {}
    bool Applica() override { return true; }
  } taratura;
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Caso);
    BancoFinestra b;
    if (k.Taratura) {
      b.f.reset();
      b.fabbrica.Calibrazione = &taratura;
      b.f = std::make_unique<FrmZU315>(b.c, b.fabbrica);
      b.f->Form_Load();
    }
    ASSERT_TRUE(b.c.Comm.SetComm());
    b.c.Comm.ComState = COM_LIBERA;
    b.c.Comm.WDogPresente = false;
    b.c.ProgrammazioneInCorso = k.Programmazione;
    if (k.Taratura) b.f->Stato().Taratura.Stato = TARA_INIZIO;
    b.f->FineDalSistema();
    b.c.Orologio.TickLinea();
    EXPECT_EQ(b.c.FineInCorso, k.Abbandonati);
    EXPECT_EQ(b.fabbrica.Annunci, 1);
    EXPECT_TRUE(b.f->Stato().RichiestaChiusura);
    // The port stays open under a programming.
    if (k.Programmazione) EXPECT_NE(b.c.Comm.ComState, COM_OFFLINE);
    if (!k.Taratura) continue;
    b.c.Comm.SenzaRisposta = true;
    b.c.Orologio.TickLinea();
    EXPECT_TRUE(b.c.FineInCorso) << "the ECU no longer answers";
    // The abort cannot reach the ECU: the unload does not wait for it.
    bool chiusa = false;
    QObject::connect(b.f.get(), &FrmZU315::FinestraChiusa, [&] { chiusa = true; });
    b.f->Timer().Timer2_Timer();
    EXPECT_TRUE(chiusa);
  }
}

// Menu functions of other parts go to the factory; a page the factory does not give
// is a placeholder that says so.
TEST(FrmZU315, FunzioniESegnaposto) {
  BancoFinestra b("[Comport]\r\n1\r\n", {IdPagina::Generale});
  b.f->MnuFileLoadConf->trigger();
  b.f->MnuInfoAbout->trigger();
  EXPECT_EQ(b.fabbrica.Funzioni, (std::vector<IdFunzione>{IdFunzione::CaricaConfigurazione, IdFunzione::InformazioniSu}));
  auto* segnaposto = b.f->Pagina(IdPagina::Mappa);
  ASSERT_TRUE(segnaposto->Segnaposto());
  auto* testo = segnaposto->findChild<QLabel*>("LblNonDisponibile");
  ASSERT_TRUE(testo);
  EXPECT_EQ(testo->text(), "The Map page is not available in this version of the program.");
  EXPECT_FALSE(b.f->Pagina(IdPagina::Generale)->Segnaposto());
}

// A window or a function the factory does not give: the box names it by its entry in
// the dictionary's language, each window by its own name.
TEST(FrmZU315, NonDisponibileNellaLingua) {
  const struct {
    const char* Dizionario;
    const char* Finestra;  // the nozzle size window's box
    const char* Funzione;  // File - Save configuration's
    const char* Coda;
  } casi[] = {
      {"English.diz", "The nozzle size window is not available in this version of the program.",
       "Saving a configuration is not available in this version of the program.",
       " is not available in this version of the program."},
      {"Italiano.diz",
       "La finestra della dimensione degli ugelli non \xE8 disponibile in questa versione del programma.",
       "Il salvataggio di una configurazione non \xE8 disponibile in questa versione del programma.",
       " non \xE8 disponibile in questa versione del programma."},
  };
  for (const auto& k : casi) {
    SCOPED_TRACE(k.Dizionario);
    BancoFinestra b;
    b.c.Dizionario.TestiDizionario = DizionariInstallati::Voci(k.Dizionario);
    b.fabbrica.Esegue = false;
    auto ultimo = [&] { return b.messaggi.Mostrati().empty() ? std::string() : b.messaggi.Mostrati().back().Testo; };
    EXPECT_FALSE(b.f->Ambiente().ApriFinestra(IdFinestra::FrmNozzle));
    EXPECT_EQ(ultimo(), k.Finestra);
    b.f->MnuFileSaveConf->trigger();
    EXPECT_EQ(ultimo(), k.Funzione);
    std::set<std::string> nomi;
    for (int i = 0; i <= static_cast<int>(IdFinestra::FrmAbilAutoAdat); ++i) {
      b.f->Ambiente().ApriFinestra(static_cast<IdFinestra>(i));
      const std::string t = ultimo();
      ASSERT_GT(t.size(), std::string(k.Coda).size()) << i;
      EXPECT_EQ(t.substr(t.size() - std::string(k.Coda).size()), k.Coda) << i;
      nomi.insert(t);
    }
    EXPECT_EQ(nomi.size(), static_cast<size_t>(IdFinestra::FrmAbilAutoAdat) + 1);
  }
}

// A dictionary that holds only its title: the window's caption from it, every other
// caption as designed, the kept texts at their built-in wording, and one box that says
// where the dictionary ended, at each pass.
TEST(FrmZU315, DizionarioCortoDettoUnaVolta) {
  BancoFinestra b;
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  EXPECT_NE(b.messaggi.Mostrati()[0].Testo.find("ends before entry 1"), std::string::npos);
  EXPECT_TRUE(b.f->windowTitle().startsWith("ZU740 - Release"));
  EXPECT_EQ(b.f->SstMain->tabText(0).toStdString(), "Calibration - F5");
  EXPECT_EQ(b.f->MnuLng->text().toStdString(), "Language");
  EXPECT_EQ(b.c.Dizionario.Testi[IdTesto::DomandaCmdReset],
            TestiConservatiZU740::TestoPredefinito(IdTesto::DomandaCmdReset));
  EXPECT_FALSE(b.f->CaricaTestiDizionario());
  EXPECT_EQ(b.messaggi.Mostrati().size(), 2u);
}
