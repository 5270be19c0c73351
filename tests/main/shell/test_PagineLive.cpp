// The live monitor page and the compact live strip as widgets: fed from the block
// table they show the values, texts and colours the logic gives, follow their size,
// answer their keys, and refresh well inside the page tick. The pictures land in
// <build>/test-output/main_shell/ for a reviewer to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "common/ui/Colori.h"
#include "common/ui/SlideIndicatore.h"
#include "common/ui/Tachyonizer.h"
#include "common/ui/Twips.h"
#include "main/shell/BarraProgresso.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/FRM_GSKMain.h"
#include "main/shell/LogicaMonitor.h"
#include "tests/main/shell/AmbienteLive.h"

namespace {

std::string Byte(const QLabel* l) { return l->text().toStdString(); }

QColor Colore(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// The main window's client area as the frame lays it out, with the monitor page in
// the page area and the strip in its band below (the fuel switch's place left
// empty).
struct Finestra {
  static constexpr int W = 19200;  // 1280 x 800 pixels
  static constexpr int H = 12000;

  explicit Finestra(AmbienteLive& a)
      : monitor(new FRM_GSKMain(a.ecu, a.filtrato, a.lingue, a.tabelle, a.finestraDatiAperta, &cornice)),
        strip(new FRM_GSKDashBoard(a.ecu, a.filtrato, a.lingue, a.dati, a.pagine, false, &cornice)) {
    Twips::Posiziona(cornice, 0, 0, W, H);
    cornice.setAutoFillBackground(true);
    QPalette pal = cornice.palette();
    pal.setColor(QPalette::Window, Colori::ColoreQt(0x777777));
    cornice.setPalette(pal);
    const int altezzaPagina = H - 720 - 750 - 1650 - 105;
    Twips::Posiziona(*monitor, 120, 990, W - 240 - 105, altezzaPagina);
    Twips::Posiziona(*strip, 1590, 990 + altezzaPagina + 120, W - 360 - 105 - 1350, 1650);
  }

  QImage Immagine() {
    QImage img(cornice.size(), QImage::Format_ARGB32);
    img.fill(Qt::white);
    cornice.render(&img);
    return img;
  }

  QWidget cornice;
  FRM_GSKMain* monitor;
  FRM_GSKDashBoard* strip;
};

void Salva(const QImage& img, const char* file) {
  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/main_shell");
  QDir().mkpath(cartella);
  EXPECT_TRUE(img.save(cartella + "/" + file)) << file;
}

void Tasto(QWidget& w, int tasto, Qt::KeyboardModifiers modificatori) {
  QKeyEvent e(QEvent::KeyRelease, tasto, modificatori);
  QCoreApplication::sendEvent(&w, &e);
}

}  // namespace

TEST(PagineLive, IlMonitorEIlCruscottoMostranoIValori) {
  AmbienteLive a;
  a.MotoreAGas();
  Finestra f(a);
  FRM_GSKMain& m = *f.monitor;
  FRM_GSKDashBoard& s = *f.strip;
  f.cornice.show();

  m.PreparaPagina();
  m.AggiornaRealTime();
  s.VisulizzaBarraVariabili();

  // Bars: four cylinders; the other four keep 0.
  EXPECT_EQ(m.PRG_Ben[0]->Valore(), 43);
  EXPECT_EQ(m.PRG_Gas[0]->Valore(), 57);
  EXPECT_EQ(m.PRG_Ben[3]->Valore(), 43);
  EXPECT_EQ(m.PRG_Gas[2]->Valore(), 57);
  EXPECT_EQ(m.PRG_Ben[4]->Valore(), 0);
  EXPECT_EQ(m.PRG_Ben[0]->ColoreBarra(), 0x0000FFu);
  EXPECT_EQ(m.PRG_Gas[0]->ColoreBarra(), 0xFFFF00u);

  // Dials.
  EXPECT_DOUBLE_EQ(m.TK_RPM->TK_ValOre(), 24.5);
  EXPECT_EQ(m.TK_RPM->TK_ValCha(), "2450");
  EXPECT_DOUBLE_EQ(m.TK_Press->TK_ValOre(), 12);
  EXPECT_EQ(m.TK_Press->TK_ValCha(), "1,25");
  EXPECT_DOUBLE_EQ(m.TK_TRID->TK_ValOre(), 78);
  EXPECT_EQ(m.TK_RPM->TK_Dida1(), "RPM");
  EXPECT_EQ(m.TK_TRID->TK_Dida2(), "TEMP.Acqua");

  // Lambda indicators: probe 1 from the ECU on a 0-1 V scale, probe 2 from OBD.
  EXPECT_FALSE(m.SLD_Lambda1->isHidden());
  EXPECT_EQ(m.SLD_Lambda1->SL_STRVal(), "0,720 V");
  EXPECT_NEAR(m.SLD_Lambda1->SL_ValOre(), 0.72, 1e-6);
  EXPECT_EQ(m.SLD_Lambda1->SL_ValMax(), 1);
  EXPECT_EQ(m.SLD_Lambda1->SL_STRRig(), "1");
  EXPECT_EQ(m.SLD_Lambda1->SL_STRTit(), "Sensore Lambda #1");
  EXPECT_FALSE(m.SLD_Lambda2->isHidden());
  EXPECT_EQ(m.SLD_Lambda2->SL_STRVal(), "0,45 V (0 %)");

  // OBD box and lamps.
  EXPECT_EQ(Byte(m.LBL_Main_B1_Val), "Anello chiuso");
  EXPECT_EQ(m.LBL_Main_B1_Val->toolTip().toStdString(), "Anello chiuso");
  EXPECT_EQ(Byte(m.LBL_Fast_1_Val), "2,3");
  EXPECT_EQ(Byte(m.LBL_Slow_1_Val), "-3,1");
  EXPECT_EQ(Byte(m.LBL_Slow_2_Val), "6,2");
  EXPECT_EQ(Byte(m.LBL_Fast_1), "Veloce");
  EXPECT_EQ(m.SHP_TWater.coloreRiempimento, LogicaMonitor::LAMPADA_VERDE);
  EXPECT_EQ(m.SHP_TGas.coloreRiempimento, LogicaMonitor::LAMPADA_GRIGIA);
  EXPECT_EQ(m.SHP_SmagAcc.coloreRiempimento, LogicaMonitor::LAMPADA_VERDE);
  EXPECT_EQ(m.SHP_MinBenz.coloreRiempimento, LogicaMonitor::LAMPADA_AMBRA);
  EXPECT_EQ(m.SHP_OBDAd.coloreRiempimento, LogicaMonitor::LAMPADA_VERDE);
  EXPECT_EQ(Byte(m.LBL_MassimoBenz), "Alti regimi (Ritorno a benzina)");
  EXPECT_EQ(Byte(m.LBL_CompensaAcqua), "Compensazione temperatura acqua");

  // Strip.
  EXPECT_EQ(Byte(s.LABDXH[4]), "GAS");
  EXPECT_EQ(Byte(s.LABDXL[4]), "2450");
  EXPECT_EQ(Byte(s.LABDXH[0]), "4,32");
  EXPECT_EQ(Byte(s.LABDXL[0]), "5,67");
  EXPECT_EQ(Byte(s.LABDXH[2]), "1,25");
  EXPECT_EQ(Byte(s.LABDXL[2]), "0,64");
  EXPECT_EQ(Byte(s.LABDXH[3]), "0,720");
  EXPECT_EQ(Byte(s.LABSXL[3]), "Lam.#2 (V) OBD");
  EXPECT_EQ(Byte(s.LABDXL[3]), "0,45");
  EXPECT_EQ(Byte(s.LABDXH[5]), "2,3");
  EXPECT_EQ(Colore(s.LABDXH[5]), Colori::ColoreQt(0x000000));
  EXPECT_FALSE(s.FRM[5]->isHidden());
  EXPECT_TRUE(s.FRM[6]->isHidden());
  EXPECT_EQ(Byte(s.LABDIDA), "Veloce - Lento");

  Salva(f.Immagine(), "monitor_live.png");

  // The engine stops: the strip falls back to its placeholders, the bank-2 trims go
  // grey, the lambda title keeps its OBD suffix (titles stay while stopped).
  a.B(BLOCCO_TEMPO_REALE, 37, 0);
  a.B(BLOCCO_OBD_DATA, 27, 0x01);
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(Byte(s.LABDXH[4]), "MOTORE SPENTO");
  EXPECT_EQ(Byte(s.LABDXL[4]), " - - ");
  EXPECT_EQ(Byte(s.LABDXH[1]), "78");
  EXPECT_EQ(Colore(s.LABDXL[5]), Colori::ColoreQt(0x999999));
  EXPECT_EQ(Byte(s.LABSXL[3]), "Lam.#2 (V) OBD");
  // Running again with the bank-2 open loop: red.
  a.B(BLOCCO_TEMPO_REALE, 37, 1);
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(Colore(s.LABDXL[5]), Colori::ColoreQt(0x0000FF));

  // Probe 2 loses its source: hidden, and it stays hidden until a source is back.
  a.B(BLOCCO_OBD_DATA, 24, 0);
  m.AggiornaStatoEcu();
  EXPECT_TRUE(m.SLD_Lambda2->isHidden());
  m.AggiornaStatoEcu();
  EXPECT_TRUE(m.SLD_Lambda2->isHidden());
  a.B(BLOCCO_EMULA_LAMBDA, 70, 1);
  m.AggiornaStatoEcu();
  EXPECT_FALSE(m.SLD_Lambda2->isHidden());

  // OBD switched off: the six OBD values read the placeholder, tooltips kept.
  a.B(BLOCCO_STATO, 2, 0);
  m.AggiornaParametriObd();
  EXPECT_EQ(Byte(m.LBL_Main_B1_Val), " - - ");
  EXPECT_EQ(m.LBL_Main_B1_Val->toolTip().toStdString(), "Anello chiuso");
}

TEST(PagineLive, IlCruscottoSceglieIlPannelloENascondeLaRigaDellaMappa) {
  AmbienteLive a;
  a.MotoreAGas();
  a.B(BLOCCO_STATO, 2, 0);     // OBD off
  a.B(BLOCCO_STATO, 5, 0x04);  // adaptive map on
  a.ecu.ByteConfig[15] = 0x04;  // a correction-line ECU
  a.dati.LeggiCorrezioneCorrente = [] { return 12; };
  a.B(BLOCCO_TEMPO_REALE, 50, 4);
  a.B(BLOCCO_TEMPO_REALE, 51, 6);
  MatriceMappa mappa{};
  a.dati.MappaGas = &mappa;
  mappa[6][4] = 133;
  FRM_GSKDashBoard s(a.ecu, a.filtrato, a.lingue, a.dati, a.pagine, false);
  s.VisulizzaBarraVariabili();
  EXPECT_TRUE(s.FRM[5]->isHidden());
  EXPECT_FALSE(s.FRM[6]->isHidden());
  EXPECT_EQ(Byte(s.LABDXH[7]), "12");
  EXPECT_TRUE(s.LABDXL[7]->isHidden());
  EXPECT_TRUE(s.LABSXL[6]->isHidden());
  const std::string prima = Byte(s.LABDXL[7]);
  EXPECT_NE(prima, "133");  // hidden and not written

  a.ecu.ByteConfig[15] = 0;
  s.VisulizzaBarraVariabili();
  EXPECT_FALSE(s.LABDXL[7]->isHidden());
  EXPECT_EQ(Byte(s.LABDXL[7]), "133");

  // Brand B shows the corrections whatever OBD does.
  a.B(BLOCCO_STATO, 2, 0x04);
  s.VisulizzaBarraVariabili();
  EXPECT_FALSE(s.FRM[5]->isHidden());
  FRM_GSKDashBoard b(a.ecu, a.filtrato, a.lingue, a.dati, a.pagine, true);
  b.VisulizzaBarraVariabili();
  EXPECT_TRUE(b.FRM[5]->isHidden());
  EXPECT_FALSE(b.FRM[6]->isHidden());

  // The pressure shows with the engine stopped only on the faults page.
  a.B(BLOCCO_TEMPO_REALE, 37, 0);
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(Byte(s.LABDXH[2]), " - - ");
  a.pagine.SchedaCorrente = SCHEDA_ERRORI;
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(Byte(s.LABDXH[2]), "1,25");
}

TEST(PagineLive, TestiInIngleseDalDizionario) {
  AmbienteLive a(1);
  a.MotoreAGas();
  FRM_GSKMain m(a.ecu, a.filtrato, a.lingue, a.tabelle, a.finestraDatiAperta);
  FRM_GSKDashBoard s(a.ecu, a.filtrato, a.lingue, a.dati, a.pagine, false);
  // The load leaves the instruments' own titles until the page is entered.
  EXPECT_EQ(m.SLD_Lambda1->SL_STRTit(), "Sensore Lambda #1");
  m.PreparaPagina();
  m.AggiornaRealTime();
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(Byte(m.LBL_TitoloCorrezioni), "Active corrections");
  EXPECT_EQ(m.SLD_Lambda2->SL_STRTit(), "Lambda sensor #2");
  EXPECT_EQ(m.TK_TRID->TK_Dida2(), "Water temp.");
  EXPECT_EQ(m.TK_TRID->TK_Dida1(), "\xB0" "C");
  EXPECT_EQ(Byte(m.LBL_Main_B2_Val), "Closed loop");
  EXPECT_EQ(Byte(m.LBL_FiltroExtra), "Extra-injection filter");
  EXPECT_EQ(Byte(s.LABSXL[4]), "RPM");
  EXPECT_EQ(Byte(s.LABDXH[4]), "GAS");
  a.B(BLOCCO_TEMPO_REALE, 37, 0);
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(Byte(s.LABDXH[4]), "ENGINE OFF");
}

TEST(PagineLive, SenzaSezioniNelDizionarioITestiRestanoVuoti) {
  AmbienteLive a;
  // A dictionary without any of the windows' sections.
  a.lingue.Dizionario = ClsLingue();
  a.lingue.Dizionario.VoceDizionario(0, 0, "Brimora");
  a.lingue.Dizionario.VoceDizionario(0, 1, "Primo testo");
  a.lingue.Dizionario.IdLingua(0);
  FRM_GSKMain m(a.ecu, a.filtrato, a.lingue, a.tabelle, a.finestraDatiAperta);
  FRM_GSKDashBoard s(a.ecu, a.filtrato, a.lingue, a.dati, a.pagine, false);
  m.PreparaPagina();
  EXPECT_EQ(Byte(m.LBL_TitoloCorrezioni), "");
  EXPECT_EQ(Byte(m.LBL_Main_B1), "");
  EXPECT_EQ(m.SLD_Lambda1->SL_STRTit(), " #1");
  a.MotoreAGas();
  m.AggiornaParametriObd();
  EXPECT_EQ(Byte(m.LBL_Main_B1_Val), "");  // no status text rather than another entry
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(Byte(s.LABSXH[4]), "");
  EXPECT_EQ(Byte(s.LABDXH[4]), "");
  EXPECT_EQ(Byte(s.LABDXL[4]), "2450");
}

TEST(PagineLive, LaPaginaSegueLaSuaDimensione) {
  AmbienteLive a;
  FRM_GSKMain m(a.ecu, a.filtrato, a.lingue, a.tabelle, a.finestraDatiAperta);
  // At the design size: places as designed, fonts in whole points.
  EXPECT_EQ(Twips::GeometriaTwips(*m.LBL_TitoloCorrezioni), QRect(2520, 180, 2655, 435));
  EXPECT_EQ(m.LBL_TitoloCorrezioni->font().pointSizeF(), 11);
  EXPECT_EQ(Twips::GeometriaTwips(*m.TK_RPM), QRect(3480, 2460, 4095, 4095));

  // Twice as wide, one and a half as high.
  m.resize(1600, 700);
  m.AggiornaRealTime();
  EXPECT_FLOAT_EQ(m.FattoreZoom, 2.0f);
  EXPECT_EQ(m.LarghezzaPrecedente, 24000);
  EXPECT_EQ(m.AltezzaPrecedente, 10500);
  const QRect g = m.LBL_TitoloCorrezioni->geometry();
  EXPECT_EQ(g.x(), 336);
  EXPECT_EQ(g.y(), 18);
  EXPECT_EQ(g.width(), 354);
  EXPECT_EQ(m.LBL_TitoloCorrezioni->font().pointSizeF(), 22);  // 11.25 x 2 = 22.5, to the even 22
  EXPECT_EQ(m.PRG_Ben[7]->geometry().x(), (7920 + 480 * 7) * 2 / 15);
  EXPECT_EQ(m.TK_RPM->Modello().LarghezzaRiferimento(), 8190);

  // Back and forth many times: nothing drifts.
  for (int i = 0; i < 20; ++i) {
    m.resize(811 + i, 479 - i);
    m.AggiornaRealTime();
  }
  m.resize(800, 467);
  m.AggiornaRealTime();
  EXPECT_EQ(Twips::GeometriaTwips(*m.LBL_TitoloCorrezioni), QRect(2520, 180, 2655, 435));
  EXPECT_EQ(m.LBL_TitoloCorrezioni->font().pointSizeF(), 11);

  // Squeezed to nothing, the page keeps its layout and takes the next size normally.
  m.resize(0, 467);
  m.AggiornaRealTime();
  EXPECT_EQ(m.LarghezzaPrecedente, 12000);
  EXPECT_EQ(Twips::GeometriaTwips(*m.LBL_TitoloCorrezioni), QRect(2520, 180, 2655, 435));
  m.resize(1600, 934);
  m.AggiornaRealTime();
  EXPECT_EQ(m.LBL_TitoloCorrezioni->geometry().x(), 336);

  // The strip likewise.
  FRM_GSKDashBoard s(a.ecu, a.filtrato, a.lingue, a.dati, a.pagine, false);
  const QRect prima = s.FRM[3]->geometry();
  s.resize(0, 0);
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(s.FRM[3]->geometry(), prima);
  s.resize(789 * 2, 110);
  s.VisulizzaBarraVariabili();
  EXPECT_EQ(s.FRM[3]->geometry().x(), 5640 * 2 / 15);
}

TEST(PagineLive, TastiDellaPagina) {
  AmbienteLive a;
  FRM_GSKMain m(a.ecu, a.filtrato, a.lingue, a.tabelle, a.finestraDatiAperta);
  std::vector<int32_t> schede;
  int finestre = 0;
  QObject::connect(&m, &FRM_GSKMain::SelezioneSchedaRichiesta, [&](int32_t id) { schede.push_back(id); });
  QObject::connect(&m, &FRM_GSKMain::FinestraDatiRichiesta, [&] {
    EXPECT_EQ(a.finestraDatiAperta, -1);  // raised before the window is asked for
    ++finestre;
  });

  Tasto(m, Qt::Key_X, Qt::NoModifier);
  Tasto(m, Qt::Key_X, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(finestre, 0);
  EXPECT_EQ(a.finestraDatiAperta, 0);
  Tasto(m, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(finestre, 1);
  EXPECT_EQ(a.finestraDatiAperta, -1);
  EXPECT_TRUE(schede.empty());

  Tasto(m, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_EQ(schede, std::vector<int32_t>{SCHEDA_MENU});
}

TEST(PagineLive, UnAggiornamentoDaCentoMillisecondiStaSottoICinque) {
  AmbienteLive a;
  a.MotoreAGas();
  Finestra f(a);
  f.cornice.show();
  f.monitor->PreparaPagina();

  // Values that change on every tick, as a running engine gives them.
  auto muovi = [&](int i) {
    a.B(BLOCCO_TEMPO_REALE, 32, 800 + (i * 37) % 4000);
    a.B(BLOCCO_TEMPO_REALE, 33, 900 + (i * 13) % 700);
    a.B(BLOCCO_TEMPO_REALE, 15, 3000 + (i * 51) % 3000);
    a.B(BLOCCO_TEMPO_REALE, 7, 3500 + (i * 47) % 3000);
    a.F(35, 100 + (i * 29) % 800);
    a.B(BLOCCO_OBD_DATA, 30, 100 + i % 60);
    a.B(BLOCCO_OBD_DATA, 50, i % 200);
  };
  // Shown and exposed, so that the event loop really repaints what each tick changed.
  QCoreApplication::processEvents();
  using Orologio = std::chrono::steady_clock;
  std::vector<double> soloAggiornamento, conDisegno;
  for (int i = 0; i < 200; ++i) {
    muovi(i);
    const auto t0 = Orologio::now();
    f.monitor->AggiornaRealTime();
    f.strip->VisulizzaBarraVariabili();
    const auto t1 = Orologio::now();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const auto t2 = Orologio::now();
    if (i < 10) continue;  // the first ticks build font caches
    soloAggiornamento.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    conDisegno.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
  }
  auto mediana = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const double aggiornamento = mediana(soloAggiornamento);
  const double totale = mediana(conDisegno);
  std::printf("refresh of monitor + strip: median %.3f ms; with the repaint it causes: median %.3f ms\n",
              aggiornamento, totale);
  RecordProperty("AggiornamentoMs", std::to_string(aggiornamento));
  RecordProperty("ConRidisegnoMs", std::to_string(totale));
  EXPECT_LT(aggiornamento, 5.0);
}
