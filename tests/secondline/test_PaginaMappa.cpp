// ZU740's Map page as the program builds it (its own factory, no hook bound by the
// test): offline, the grids drawn from made-up tables and every control pressed; then,
// with the window's timers running the tool's own link on a pseudo-terminal against the
// simulated second-line ECU, every write the page posts checked in the ECU's memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/PompaMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/Colori.h"
#include "common/ui/PompaMessaggiQt.h"
#include "common/ui/Twips.h"
#include "secondline/FabbricaZU740.h"
#include "secondline/calibration/FrmMappa.h"
#include "secondline/calibration/LogicaMappa.h"
#include "secondline/files/ModDiz.h"
#include "secondline/model/ModZU315.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/GrigliaZU740.h"
#include "tests/secondline/support/BancoZU740.h"
#include "tests/support/ControlloTesti.h"
#include "tests/support/LimitiTempo.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace {

namespace L = LogicaMappa;
namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;
using Mem = SimEcu::MemoriaTabelleSecondaLinea;

using BancoZU740::Attendi;
using BancoZU740::Leggi;
using BancoZU740::Pausa;

// A table of 240 bytes with the given cells (map row, column, value) set.
std::string Tabella(std::initializer_list<std::tuple<int, int, uint8_t>> celle, uint8_t resto = 0) {
  std::string t(240, static_cast<char>(resto));
  for (const auto& [r, c, v] : celle) t[static_cast<size_t>(r * 16 + c)] = static_cast<char>(v);
  return t;
}

// The bench with the starts, the page and the reads of the ECU's tables this page needs.
struct Banco : BancoZU740::Banco {
  using BancoZU740::Banco::Banco;
  // Started through the program, connected, blocks 2 and 3 read.
  void AvviaCollegato() {
    f = ZU740::Avvia(*c, *fabbrica);
    ASSERT_TRUE(f);
    ASSERT_TRUE(Attendi([&] { return c->Richieste.EcuVerificata && c->Comm.ComState == COM_LIBERA; }, 5000));
    ASSERT_TRUE(Attendi(
        [&] {
          return !c->Richieste.RICH_LEGGI_BLOCCO2 && !c->Richieste.RICH_LEGGI_BLOCCO3 &&
                 !c->Dati.Blocco3.Risposta.empty();
        },
        5000));
  }
  FrmMappa* Pagina() {
    QTest::keyClick(f.get(), Qt::Key_F7);
    auto* p = dynamic_cast<FrmMappa*>(f->Pagina(IdPagina::Mappa));
    EXPECT_EQ(f->SstMain->currentWidget(), p);
    return p;
  }
  std::string Campioni(Mem::Campioni t) {
    std::string s;
    sim->Accedi([&](SimEcu::ModelloEcu& e) { s = e.SecondaLinea().Tabelle().DatiCampioni(t); });
    return s;
  }
  void ImpostaCampioni(Mem::Campioni t, const std::string& dati) {
    sim->Accedi([&](SimEcu::ModelloEcu& e) { ASSERT_TRUE(e.SecondaLinea().Tabelle().ImpostaDatiCampioni(t, dati)); });
  }
  uint8_t ByteBlocco(bool blocco2, size_t i) {
    uint8_t v = 0;
    sim->Accedi([&](SimEcu::ModelloEcu& e) {
      v = static_cast<uint8_t>((blocco2 ? e.SecondaLinea().Blocco2() : e.SecondaLinea().Blocco3())[i]);
    });
    return v;
  }
  // The table commands the ECU was asked since the transcript was cleared, with the
  // half they name: (command, half) for the sample writes, (command, -1) for the clears.
  std::vector<std::pair<int, int>> ComandiTabelle() const {
    std::vector<std::pair<int, int>> v;
    for (const auto& x : sim->Scambi()) {
      if (x.Richiesta.size() < 4) continue;
      const int k = static_cast<uint8_t>(x.Richiesta[3]);
      if (k == CMD_WRIT_CAMP_RIS && x.Richiesta.size() > 4) v.emplace_back(k, static_cast<uint8_t>(x.Richiesta[4]));
      if (k == CMD_CANC_SMPL_GAS || k == CMD_CANC_SMPL_BNZ || k == CMD_CANC_ISTO) v.emplace_back(k, -1);
    }
    return v;
  }
};

void Clicca(QWidget* w, QPoint p = {-1, -1}) {
  QTest::mouseClick(w, Qt::LeftButton, {}, p.x() < 0 ? w->rect().center() : p);
}

QPoint CentroCella(GrigliaZU740* g, int r, int k) { return g->visualRect(g->model()->index(r, k)).center(); }

// A drag on the grid from one cell to another.
void Trascina(GrigliaZU740* g, int r0, int k0, int r1, int k1) {
  QWidget* v = g->viewport();
  QTest::mousePress(v, Qt::LeftButton, {}, CentroCella(g, r0, k0));
  QTest::mouseMove(v, CentroCella(g, r1, k1));
  QTest::mouseRelease(v, Qt::LeftButton, {}, CentroCella(g, r1, k1));
}

bool SelezioneSu(GrigliaZU740* g, int r0, int k0, int r1, int k1) {
  return std::min(g->Riga(), g->RigaSel()) == r0 && std::max(g->Riga(), g->RigaSel()) == r1 &&
         std::min(g->Colonna(), g->ColonnaSel()) == k0 && std::max(g->Colonna(), g->ColonnaSel()) == k1;
}

// The corrected table the map grid holds, as the write sends it.
std::string DallaGriglia(GrigliaZU740* g) {
  std::string t(240, '\0');
  for (int r = 1; r <= 15; ++r)
    for (int k = 1; k <= 16; ++k)
      t[static_cast<size_t>((r - 1) * 16 + k - 1)] = static_cast<char>(std::stoi(g->Testo(r, k)));
  return t;
}

// A press on the window at da's centre, a move and a release at a (a point of su), as
// the window system gives them: they reach whatever control lies at the press.
void TrascinaNellaFinestra(QWidget* da, QWidget* su, QPoint a) {
  QWidget* finestra = da->window();
  QWindow* w = finestra->windowHandle();
  ASSERT_TRUE(w);
  const QPointF inizio = da->mapTo(finestra, da->rect().center());
  const QPointF fine = su->mapTo(finestra, a);
  auto evento = [&](QEvent::Type tipo, QPointF p, Qt::MouseButtons tasti) {
    QMouseEvent e(tipo, p, p, finestra->mapToGlobal(p), Qt::LeftButton, tasti, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
  };
  evento(QEvent::MouseButtonPress, inizio, Qt::LeftButton);
  evento(QEvent::MouseMove, (inizio + fine) / 2, Qt::LeftButton);
  evento(QEvent::MouseMove, fine, Qt::LeftButton);
  evento(QEvent::MouseButtonRelease, fine, Qt::NoButton);
}

// The bench with the dictionary file installed and stored as the installer's choice.
BancoZU740::Opzioni InLingua(const std::string& dizionario) {
  BancoZU740::Opzioni o;
  o.FileLng = {"Italiano.diz"};
  o.PrimaDelSimulatore = [dizionario](BancoZU740::Banco& b) {
    b.cartella.Scrivi("ZU740/LNG/diz.con", b.radice + "\\lng\\" + dizionario + "\r\n");
  };
  return o;
}

}  // namespace

// Offline, built by the program's factory: F7 shows the page with its headings; tables
// loaded (as from a file) are drawn with their colours; selections are mirrored and
// survive a redraw; the cell edits stay within a byte; every other control does its
// job or says plainly why it cannot.
TEST(PaginaMappa, OgniControlloDellaFabbrica) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  FrmMappa* p = b.Pagina();
  ASSERT_TRUE(p);
  EXPECT_FALSE(p->Segnaposto());
  GrigliaZU740* s = p->GrdMapSample;
  GrigliaZU740* m = p->GrdMappetta;
  EXPECT_TRUE(s->isVisible() && m->isVisible());
  EXPECT_EQ(m->Testo(1, 0), "6");  // 64 mbar rows without the turbo bit
  EXPECT_EQ(s->Testo(15, 0), "96");
  EXPECT_EQ(m->Testo(0, 1), "5");
  EXPECT_EQ(s->Testo(0, 16), "61");
  EXPECT_GT(m->columnWidth(1), 10);
  EXPECT_EQ(m->font().pointSize(), p->Geometria().DimensioneCarattere);
  EXPECT_EQ(s->font().pointSize(), p->Geometria().DimensioneCarattere);
  // Every heading shows whole, also in a narrow window.
  EXPECT_EQ(m->textElideMode(), Qt::ElideNone);

  // Blocks and tables as a configuration file leaves them.
  DatiZU315& d = b.c->Dati;
  d.Blocco2.Risposta = d.Blocco3.Risposta = "file";
  d.Blocco3.MinDiffCorrezione = 3;
  d.Blocco3.MaxValCorrezione = 9;
  d.Blocco3.TempoAttesa = 0x34;      // low threshold row 3, time 4
  d.Blocco3.TipoSondaLambda = 0x90;  // high threshold row 9
  d.Blocco3.Target = 2;
  auto& t = b.c->TabelleEcu.CampioniEcu;
  t[CAMPIONI_BENZINA] = Tabella({{0, 0, 47}, {0, 1, 47}, {0, 2, 47}, {0, 3, 40}, {1, 0, 30}});
  t[CAMPIONI_GAS] = Tabella({{0, 0, 50}, {0, 1, 51}, {0, 2, 43}, {0, 4, 40}});
  t[CAMPIONI_CORRETTI] = Tabella({{0, 0, 255}, {0, 1, 128}, {0, 2, 127}, {2, 5, 4}});
  p->VisualizzaPuntoInjTimeMap();
  const struct {
    int r, k;
    const char* testo;
    uint32_t colore;
  } differenze[] = {{1, 1, "3", L::NERO},           {1, 2, "4", L::VERDE}, {1, 3, "-4", L::ROSSO_SCURO},
                    {1, 4, "#", L::NERO_SENZA_GAS}, {1, 5, "", L::NERO},   {2, 1, "#", L::NERO_SENZA_GAS}};
  for (const auto& k : differenze) {
    EXPECT_EQ(s->Testo(k.r, k.k), k.testo) << k.r << "," << k.k;
    EXPECT_EQ(s->ColoreTesto(k.r, k.k), k.colore) << k.r << "," << k.k;
  }
  EXPECT_EQ(m->Testo(1, 1), "-1");
  EXPECT_EQ(m->Testo(1, 2), "-128");
  EXPECT_EQ(m->Testo(1, 3), "127");
  EXPECT_EQ(m->Testo(3, 6), "4");
  EXPECT_EQ(p->TxtMinDiffCorr->text(), "3");
  EXPECT_EQ(p->TxtMaxValCorr->text(), "9");
  EXPECT_EQ(p->LblTime->text(), "4");
  EXPECT_EQ(ControlliZU740::Tag(*p->ImgSoglia), "3");
  EXPECT_EQ(ControlliZU740::Tag(*p->ImgSogliaH), "9");
  EXPECT_EQ(p->ImgSoglia->y(), s->y() + s->rowHeight(1) * 4);

  // A selection dragged up and left on the map grid is mirrored on the samples grid
  // and painted on both.
  Trascina(m, 3, 4, 1, 2);
  EXPECT_EQ(p->Selezione(), (L::SelezioneMappa{1, 2, 3, 4}));
  EXPECT_TRUE(SelezioneSu(s, 1, 2, 3, 4));
  EXPECT_EQ(s->ColoreSfondo(2, 3), m->ColoreSfondo(2, 3));
  EXPECT_EQ(s->ColoreSfondo(4, 3), L::BIANCO);
  EXPECT_NE(s->ColoreSfondo(2, 3), L::BIANCO);

  // "+" on the block: 127 stays 127, -128 becomes -127, the blank cell stays blank;
  // the send button blinks until the map is sent or read again.
  m->ImpostaTesto(2, 3, "");
  Clicca(p->CmdPiu);
  EXPECT_EQ(m->Testo(1, 2), "-127");
  EXPECT_EQ(m->Testo(1, 3), "127");
  EXPECT_EQ(m->Testo(1, 4), "1");
  EXPECT_EQ(m->Testo(2, 3), "");
  EXPECT_EQ(m->Testo(1, 1), "-1");  // outside the block
  EXPECT_EQ(ControlliZU740::Tag(*p->CmdDownMap), " 1 ");
  Clicca(p->cmdMeno);
  EXPECT_EQ(m->Testo(1, 4), "0");
  EXPECT_EQ(m->Testo(2, 3), "");
  Clicca(p->CmdCanc);
  EXPECT_EQ(m->Testo(2, 3), "0");
  EXPECT_EQ(m->Testo(1, 3), "0");
  EXPECT_TRUE(SelezioneSu(m, 1, 2, 3, 4));

  // A new gas table redraws the differences and keeps the installer's selection.
  t[CAMPIONI_GAS] = Tabella({{0, 0, 60}});
  p->VisualizzaPuntoInjTimeMap();
  EXPECT_EQ(s->Testo(1, 1), "13");
  EXPECT_TRUE(SelezioneSu(s, 1, 2, 3, 4));
  EXPECT_TRUE(SelezioneSu(m, 1, 2, 3, 4));
  EXPECT_EQ(m->Testo(1, 3), "0");  // the edits stay: the corrected table did not change

  // The petrol-samples status shows in the normal view.
  EXPECT_TRUE(p->ShpCampBenzOK->isVisible());
  EXPECT_TRUE(p->LblStatoCampioniBenzina->isVisible());
  // The view switches in the extended view, in place of the correction picture: the
  // differences first; without them the petrol samples on yellow, then the gas
  // samples on light cyan.
  const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  QTest::keyClick(b.f.get(), Qt::Key_X, tutti);
  ASSERT_TRUE(p->ChkDiff->isVisible());
  EXPECT_FALSE(p->PctRetta->isVisible());
  EXPECT_TRUE(p->ChkDiff->isChecked());
  Clicca(p->ChkDiff);
  EXPECT_EQ(s->Testo(1, 1), "47");
  EXPECT_EQ(s->ColoreSfondo(1, 1), L::GIALLO);
  EXPECT_EQ(s->ColoreSfondo(5, 5), Colori::FINESTRA);
  Clicca(p->OptMapGas);
  EXPECT_EQ(s->Testo(1, 1), "60");
  EXPECT_EQ(s->ColoreSfondo(1, 1), L::CIANO_CHIARO);
  Clicca(p->OptMapGas);
  EXPECT_EQ(s->Testo(1, 1), "47");
  Clicca(p->ChkDiff);
  EXPECT_EQ(s->Testo(1, 1), "13");
  QTest::keyClick(b.f.get(), Qt::Key_X, tutti);
  EXPECT_TRUE(p->PctRetta->isVisible());

  // Time buttons keep the low threshold row of the high nibble.
  Clicca(p->CmdTimeUp);
  EXPECT_EQ(d.ModificheBlocco3.TempoAttesa, 0x35);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco3, 1);
  d.Blocco3.TempoAttesa = 0x3A;
  p->VisualizzaPuntoInjTimeMap();
  Clicca(p->CmdTimeUp);
  EXPECT_EQ(d.ModificheBlocco3.TempoAttesa, 0x3A);
  d.Blocco3.TempoAttesa = 0x31;
  p->VisualizzaPuntoInjTimeMap();
  Clicca(p->CmdTimeDw);
  EXPECT_EQ(d.ModificheBlocco3.TempoAttesa, 0x31);

  // Target: a click at the bar's left end -10, at its right end +10; the mark snaps.
  Clicca(p->ImgTarget, {0, p->ImgTarget->height() / 2});
  EXPECT_EQ(d.ModificheBlocco3.Target, -10);
  Clicca(p->ImgTarget, {p->ImgTarget->width() - 1, p->ImgTarget->height() / 2});
  EXPECT_EQ(d.ModificheBlocco3.Target, 10);
  EXPECT_EQ(p->ImgTargetVal->x() + p->ImgTargetVal->width() / 2, p->ImgTarget->x() + p->ImgTarget->width());
  // Dragging the target mark onto the bar sets it; a threshold dropped there does not.
  d.ModificheBlocco3.Target = NessunaModifica::BYTE_INTERO;
  QTest::mousePress(p->ImgSoglia, Qt::LeftButton);
  QTest::mouseRelease(p->ImgSoglia, Qt::LeftButton, {},
                      p->ImgSoglia->mapFromGlobal(p->ImgTarget->mapToGlobal(p->ImgTarget->rect().center())));
  EXPECT_EQ(d.ModificheBlocco3.Target, NessunaModifica::BYTE_INTERO);
  QTest::mousePress(p->ImgTargetVal, Qt::LeftButton);
  QTest::mouseRelease(p->ImgTargetVal, Qt::LeftButton, {},
                      p->ImgTargetVal->mapFromGlobal(p->ImgTarget->mapToGlobal(p->ImgTarget->rect().center())));
  EXPECT_EQ(d.ModificheBlocco3.Target, 0);
  // The low threshold dropped on the samples grid's row 6 (the shell's drop).
  const int rigaPx = s->rowHeight(1);
  QTest::mousePress(p->ImgSoglia, Qt::LeftButton);
  QTest::mouseRelease(p->ImgSoglia, Qt::LeftButton, {},
                      p->ImgSoglia->mapFromGlobal(s->mapToGlobal(QPoint(4, rigaPx * 7 + rigaPx / 2))));
  EXPECT_EQ(d.ModificheBlocco3.TempoAttesa, 6 * 16 + 1);

  // The target scale on a bar narrower than 4000 twips: every other number.
  int numeri = 0;
  for (size_t i = 1; i < p->LblTarget.size(); ++i) numeri += p->LblTarget[i] && p->LblTarget[i]->isVisibleTo(p);
  EXPECT_EQ(numeri, 11);

  // Petrol lock and dynamic map fill their edit records.
  d.Blocco3.OpzioniBlocco3 = 0x02;
  p->ChkBLoccaBenz->click();
  EXPECT_EQ(d.ModificheBlocco3.OpzioniBlocco3, 0x0A);
  d.ModificheBlocco3.OpzioniBlocco3 = NessunaModifica::BYTE;
  d.Blocco2.OpzioniBlocco2 = 0x11;
  d.ModificheBlocco2.OpzioniBlocco2 = 0;
  p->VisualizzaPuntoInjTimeMap();
  EXPECT_TRUE(p->OptAdattaDina->isChecked());
  EXPECT_FALSE(p->CmdPiu->isEnabled());
  EXPECT_FALSE(m->isEnabled());
  p->OptAdattaDina->click();
  EXPECT_EQ(d.ModificheBlocco2.OpzioniBlocco2, 0x11);
  EXPECT_DOUBLE_EQ(b.c->Richieste.RitardoScritturaBlocco2, 1);
  d.ModificheBlocco2.OpzioniBlocco2 = 0;
  d.Blocco2.OpzioniBlocco2 = 0x01;
  p->VisualizzaPuntoInjTimeMap();
  EXPECT_TRUE(p->CmdPiu->isEnabled());
  EXPECT_TRUE(m->isEnabled());

  // Min_Diff: a refused key is swallowed, Enter stores the bounded value.
  p->FrmSupport->show();
  p->TxtMinDiffCorr->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*p->TxtMinDiffCorr), L::GIALLO);
  p->TxtMinDiffCorr->selectAll();
  QTest::keyClicks(p->TxtMinDiffCorr, "7a5");
  EXPECT_EQ(p->TxtMinDiffCorr->text(), "75");
  QTest::keyClick(p->TxtMinDiffCorr, Qt::Key_Escape);
  EXPECT_EQ(p->TxtMinDiffCorr->text(), "75");
  d.Blocco3.MinDiffCorrezione = 5;  // a new ECU value does not overwrite the text typed
  p->VisualizzaPuntoInjTimeMap();
  EXPECT_EQ(p->TxtMinDiffCorr->text(), "75");
  QTest::keyClick(p->TxtMinDiffCorr, Qt::Key_Return);
  EXPECT_EQ(p->TxtMinDiffCorr->text(), "40");
  EXPECT_EQ(d.ModificheBlocco3.MinDiffCorrezione, 40);
  p->TxtMaxValCorr->setFocus();
  p->TxtMaxValCorr->setText("0");
  QTest::keyClick(p->TxtMaxValCorr, Qt::Key_Return);
  EXPECT_EQ(d.ModificheBlocco3.MaxValCorrezione, 1);

  // What needs the ECU online says so and posts nothing.
  const struct {
    QWidget* w;
    int16_t* bandiera;
  } online[] = {{p->CmdDownMap, &b.c->Richieste.RICH_SCRIVI_CAMPIONI_CORRETTI},
                {p->CmdInterpola, &b.c->Richieste.RICH_SCRIVI_CAMPIONI_CORRETTI},
                {p->CmdCancella, &b.c->Richieste.RICH_CANCELLA_CAMPIONI_BENZINA},
                {p->CmdCancellaMappa, &b.c->Richieste.RICH_CANCELLA_CAMPIONI_GAS}};
  for (const auto& k : online) {
    b.messaggi.Svuota();
    Clicca(k.w);
    EXPECT_NE(b.UltimoMessaggio().find("not connected"), std::string::npos) << k.w->objectName().toStdString();
    EXPECT_EQ(*k.bandiera, RichiesteEcu::NO) << k.w->objectName().toStdString();
  }

  // The live point on the correction picture at the strip's petrol and gas times.
  auto* pet = b.f->findChild<QLineEdit*>("TxtInjTimePet(1)");
  auto* gasT = b.f->findChild<QLineEdit*>("TxtInjTimeGas(1)");
  ASSERT_TRUE(pet && gasT);
  pet->setText("05.00");
  gasT->setText("06.20");
  d.Blocco2.CarburanteAttuale = 3;
  p->VisualizzaPuntoInjTimeMap();
  const QRect retta = Twips::GeometriaTwips(*p->PctRetta);
  const L::PuntoRetta atteso = L::PosizioneShpRetta(5.0, 6.2, 3, retta.width(), retta.height());
  EXPECT_NEAR(p->ShpRetta->x(), atteso.Left / 15, 1);
  EXPECT_NEAR(p->ShpRetta->y(), atteso.Top / 15, 1);
  EXPECT_GT(atteso.Left, 400);

  // The petrol-samples status: too few rows with samples, red.
  EXPECT_EQ(ControlliZU740::ColoreSfondo(*p->ShpCampBenzOK), L::STATO_ROSSO);
  // The correction picture is drawn (an all-zero table: its diagonal, step 0 marked).
  ASSERT_EQ(p->PctRetta->Disegno().Segni.size(), 157u);
  EXPECT_TRUE(p->PctRetta->Disegno().Segni[0].Quadrato);
}

// Online: nothing is sent before the map was read; the rotation reads the four tables
// in turn and asks again for a read that failed; "+" then send writes exactly that
// cell, which the next read shows.
TEST(PaginaMappa, RotazioneEInvioDellaMappa) {
  Banco b(1);
  const std::string benzina = Tabella({{4, 4, 80}}), gas = Tabella({{4, 4, 84}}), storico = Tabella({{1, 1, 7}});
  const std::string corretti = Tabella({{2, 3, 250}, {9, 9, 5}});
  b.ImpostaCampioni(Mem::Benzina, benzina);
  b.ImpostaCampioni(Mem::Gas, gas);
  b.ImpostaCampioni(Mem::Storico, storico);
  b.ImpostaCampioni(Mem::Corretti, corretti);
  // The corrected table does not come in yet.
  b.sim->GuastoComando(CMD_READ_CAMP_RIS, SimEcu::Guasto::ConEsito(254), -1);
  b.AvviaCollegato();
  FrmMappa* p = b.Pagina();
  ASSERT_TRUE(p);
  const auto& t = b.c->TabelleEcu;
  const RichiesteEcu& r = b.c->Richieste;
  ASSERT_TRUE(Attendi([&] { return t.LettureCampioni[CAMPIONI_GAS] > 0; }, 5000));
  Pausa(300);
  EXPECT_EQ(t.LettureCampioni[CAMPIONI_CORRETTI], 0u);
  EXPECT_EQ(p->GrdMapSample->Testo(5, 5), "4");

  // Not read yet: the send and the interpolation post nothing and say why.
  for (QPushButton* k : {p->CmdDownMap, p->CmdInterpola}) {
    b.messaggi.Svuota();
    Clicca(k);
    EXPECT_NE(b.UltimoMessaggio().find("not been read"), std::string::npos) << b.UltimoMessaggio();
    EXPECT_EQ(r.RICH_SCRIVI_CAMPIONI_CORRETTI, RichiesteEcu::NO);
    EXPECT_EQ(r.RICH_CANCELLA_CAMPIONI_GAS, RichiesteEcu::NO);
  }

  b.sim->RimuoviGuasti();
  ASSERT_TRUE(Attendi([&] { return p->GrdMappetta->Testo(3, 4) == "-6"; }, 5000));

  // The rotation: petrol, gas, history, corrected, one at a time.
  std::vector<int32_t> ordine;
  auto segui = [&] {
    if (r.RICH_LEGGI_CAMPIONI && (ordine.empty() || ordine.back() != r.CampioniDaLeggere))
      ordine.push_back(r.CampioniDaLeggere);
  };
  ASSERT_TRUE(Attendi(
      [&] {
        segui();
        return ordine.size() >= 5;
      },
      6000));
  for (size_t i = 1; i < ordine.size(); ++i) EXPECT_EQ(ordine[i], (ordine[i - 1] + 1) % 4) << i;
  // A gas read that fails is asked for again until it comes (the link may restart
  // meanwhile and ask for all four); the rotation does not go on without it.
  ASSERT_TRUE(Attendi([&] { return r.RICH_LEGGI_CAMPIONI && r.CampioniDaLeggere == CAMPIONI_BENZINA; }, 4000));
  b.sim->GuastoComando(CMD_READ_CAMP_GAS, SimEcu::Guasto::ConEsito(254), -1);
  ASSERT_TRUE(Attendi([&] { return r.RICH_LEGGI_CAMPIONI && r.CampioniDaLeggere != CAMPIONI_BENZINA; }, 4000));
  QElapsedTimer guasto;
  guasto.start();
  while (guasto.elapsed() < 1000) {
    ASSERT_TRUE(r.RICH_LEGGI_CAMPIONI);
    ASSERT_TRUE(r.CampioniDaLeggere == CAMPIONI_GAS || r.CampioniDaLeggere == CAMPIONI_TUTTI) << r.CampioniDaLeggere;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    Piattaforma::Dormi(1000);
  }
  b.sim->RimuoviGuasti();
  ASSERT_TRUE(Attendi([&] { return t.LettureCampioni[CAMPIONI_GAS] > 0 && !r.RICH_LEGGI_CAMPIONI; }, 4000));
  ASSERT_TRUE(Attendi([&] { return r.CampioniDaLeggere == CAMPIONI_STORICO; }, 4000));
  ASSERT_TRUE(Attendi([&] { return t.LettureCampioni[CAMPIONI_CORRETTI] > 0; }, 4000));
  Pausa(300);

  // "+" on one cell, then send: that cell alone changes in the ECU.
  Trascina(p->GrdMappetta, 3, 4, 3, 4);
  Clicca(p->CmdPiu);
  EXPECT_EQ(p->GrdMappetta->Testo(3, 4), "-5");
  b.sim->AzzeraScambi();
  Clicca(p->CmdDownMap);
  std::string atteso = corretti;
  atteso[2 * 16 + 3] = static_cast<char>(251);
  ASSERT_TRUE(Attendi([&] { return b.Campioni(Mem::Corretti) == atteso; }, 5000));
  // Both halves, half 0 first, and nothing erased.
  const std::vector<std::pair<int, int>> invio{{CMD_WRIT_CAMP_RIS, 0}, {CMD_WRIT_CAMP_RIS, 1}};
  EXPECT_EQ(b.ComandiTabelle(), invio);
  EXPECT_EQ(b.Campioni(Mem::Benzina), benzina);
  EXPECT_EQ(b.Campioni(Mem::Gas), gas);
  EXPECT_EQ(ControlliZU740::Tag(*p->CmdDownMap), "");
  // The next read of the table shows it.
  const uint32_t letture = t.LettureCampioni[CAMPIONI_CORRETTI];
  ASSERT_TRUE(Attendi([&] { return t.LettureCampioni[CAMPIONI_CORRETTI] > letture; }, 6000));
  Pausa(200);
  EXPECT_EQ(p->GrdMappetta->Testo(3, 4), "-5");
  EXPECT_EQ(DallaGriglia(p->GrdMappetta), atteso);

  // A block dragged, then a click inside it: the clicked cell alone is selected, "-"
  // changes it alone and the send writes exactly that cell.
  Trascina(p->GrdMappetta, 6, 5, 12, 7);
  EXPECT_EQ(p->Selezione(), (L::SelezioneMappa{6, 5, 12, 7}));
  QTest::mouseClick(p->GrdMappetta->viewport(), Qt::LeftButton, {}, CentroCella(p->GrdMappetta, 12, 5));
  EXPECT_EQ(p->Selezione(), (L::SelezioneMappa{12, 5, 12, 5}));
  EXPECT_TRUE(SelezioneSu(p->GrdMapSample, 12, 5, 12, 5));
  Clicca(p->cmdMeno);
  EXPECT_EQ(p->GrdMappetta->Testo(12, 5), "-1");
  EXPECT_EQ(p->GrdMappetta->Testo(11, 5), "0");
  EXPECT_EQ(p->GrdMappetta->Testo(12, 6), "0");
  Clicca(p->CmdDownMap);
  atteso[11 * 16 + 4] = static_cast<char>(255);
  ASSERT_TRUE(Attendi([&] { return b.Campioni(Mem::Corretti) == atteso; }, 5000));
  Pausa(300);
  EXPECT_EQ(b.Campioni(Mem::Corretti), atteso);
}

// Online: the interpolation (with the high threshold on the last marker row) erases the
// gas samples before it writes the map it drew; the erase asks first; unchecking the
// dynamic map clears its bit in the ECU, and while an adaptivity edit is pending the
// refresh leaves the boxes, buttons and grids alone.
TEST(PaginaMappa, InterpolazioneCancellazioniEMappaDinamica) {
  Banco b(1);
  std::string benzina(240, '\0'), gas(240, '\0');
  for (int r = 2; r <= 10; ++r)
    for (int k = 2; k <= 12; k += 2) {
      benzina[static_cast<size_t>(r * 16 + k)] = 100;
      gas[static_cast<size_t>(r * 16 + k)] = static_cast<char>(100 + (r + k) % 9);
    }
  b.ImpostaCampioni(Mem::Benzina, benzina);
  b.ImpostaCampioni(Mem::Gas, gas);
  b.sim->Accedi([](SimEcu::ModelloEcu& e) {
    std::string& b3 = e.SecondaLinea().Blocco3();
    b3[B3::TEMPO_ATTESA] = static_cast<char>(0x14);       // low threshold row 1
    b3[B3::TIPO_SONDA_LAMBDA] = static_cast<char>(0xF0);  // high threshold row 15
    b3[B3::MIN_DIFF_CORREZIONE] = 2;
  });
  b.AvviaCollegato();
  FrmMappa* p = b.Pagina();
  ASSERT_TRUE(p);
  const auto& t = b.c->TabelleEcu;
  ASSERT_TRUE(Attendi(
      [&] {
        return t.LettureCampioni[CAMPIONI_BENZINA] > 0 && t.LettureCampioni[CAMPIONI_GAS] > 0 &&
               t.LettureCampioni[CAMPIONI_CORRETTI] > 0 && ControlliZU740::Tag(*p->ImgSogliaH) == "15" &&
               t.CampioniEcu[CAMPIONI_GAS] == gas;
      },
      8000));
  Pausa(300);

  // Interpolation: the gas samples erased before the map is written.
  bool scrittaPrimaDellaCancellazione = false;
  b.messaggi.Svuota();
  b.sim->AzzeraScambi();
  Clicca(p->CmdInterpola);
  EXPECT_TRUE(b.messaggi.Mostrati().empty()) << b.UltimoMessaggio();
  const std::string mappa = DallaGriglia(p->GrdMappetta);
  EXPECT_NE(mappa, std::string(240, '\0'));
  ASSERT_TRUE(Attendi(
      [&] {
        std::string corr, g;
        b.sim->Accedi([&](SimEcu::ModelloEcu& e) {
          corr = e.SecondaLinea().Tabelle().DatiCampioni(Mem::Corretti);
          g = e.SecondaLinea().Tabelle().DatiCampioni(Mem::Gas);
        });
        if (corr != std::string(240, '\0') && g != std::string(240, '\0')) scrittaPrimaDellaCancellazione = true;
        return corr == mappa && g == std::string(240, '\0');
      },
      6000));
  EXPECT_FALSE(scrittaPrimaDellaCancellazione);
  const std::vector<std::pair<int, int>> ordine{
      {CMD_CANC_SMPL_GAS, -1}, {CMD_CANC_ISTO, -1}, {CMD_WRIT_CAMP_RIS, 0}, {CMD_WRIT_CAMP_RIS, 1}};
  EXPECT_EQ(b.ComandiTabelle(), ordine);
  EXPECT_EQ(b.Campioni(Mem::Benzina), benzina);

  // The petrol erase asks: No leaves the ECU alone, Yes erases.
  b.messaggi.Rispondi(RispostaMessaggio::No);
  Clicca(p->CmdCancella);
  Pausa(400);
  EXPECT_EQ(b.Campioni(Mem::Benzina), benzina);
  b.messaggi.Rispondi(RispostaMessaggio::Si);
  Clicca(p->CmdCancella);
  ASSERT_TRUE(Attendi([&] { return b.Campioni(Mem::Benzina) == std::string(240, '\0'); }, 5000));
  EXPECT_EQ(b.Campioni(Mem::Corretti), mappa);

  // The dynamic map on in the ECU: shown checked, edits locked.
  b.sim->Accedi([](SimEcu::ModelloEcu& e) { e.SecondaLinea().Blocco2()[B2::OPZIONI] = static_cast<char>(0x11); });
  ASSERT_TRUE(Attendi([&] { return p->OptAdattaDina->isChecked(); }, 5000));
  EXPECT_FALSE(p->CmdInterpola->isEnabled());
  // An adaptivity edit pending (not yet counted down): the refresh leaves things alone.
  b.c->Dati.ModificheBlocco2.OpzioniBlocco2 = 0x01;
  b.sim->Accedi([](SimEcu::ModelloEcu& e) { e.SecondaLinea().Blocco2()[B2::OPZIONI] = static_cast<char>(0x01); });
  ASSERT_TRUE(Attendi([&] { return b.c->Dati.Blocco2.OpzioniBlocco2 == 0x01; }, 5000));
  Pausa(300);
  EXPECT_TRUE(p->OptAdattaDina->isChecked());
  EXPECT_FALSE(p->CmdInterpola->isEnabled());
  EXPECT_FALSE(p->GrdMappetta->isEnabled());
  b.c->Dati.ModificheBlocco2.OpzioniBlocco2 = 0;
  ASSERT_TRUE(Attendi([&] { return !p->OptAdattaDina->isChecked(); }, 5000));
  EXPECT_TRUE(p->CmdInterpola->isEnabled());
  EXPECT_TRUE(p->GrdMappetta->isEnabled());

  // Unchecking it in the page: mask 0x11, the ECU ends with bit 4 clear, bit 0 set.
  b.sim->Accedi([](SimEcu::ModelloEcu& e) { e.SecondaLinea().Blocco2()[B2::OPZIONI] = static_cast<char>(0x11); });
  ASSERT_TRUE(Attendi([&] { return p->OptAdattaDina->isChecked(); }, 5000));
  const std::string blocco3 = [&] {
    std::string s;
    b.sim->Accedi([&](SimEcu::ModelloEcu& e) { s = e.SecondaLinea().Blocco3(); });
    return s;
  }();
  p->OptAdattaDina->click();
  EXPECT_EQ(b.c->Dati.ModificheBlocco2.OpzioniBlocco2, 0x11);
  ASSERT_TRUE(Attendi([&] { return b.ByteBlocco(true, B2::OPZIONI) == 0x01; }, 5000))
      << int(b.ByteBlocco(true, B2::OPZIONI));
  std::string dopo;
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) { dopo = e.SecondaLinea().Blocco3(); });
  EXPECT_EQ(dopo, blocco3);
}

// Online: the two threshold markers dragged as the installer drags them, each dropped
// on a row of the samples grid: it snaps to that row, and block 3 changes only in the
// high nibble of its byte (13 for the low threshold, 61 for the high one).
TEST(PaginaMappa, SoglieTrascinateNellaMemoriaDellaEcu) {
  Banco b(1);
  b.sim->Accedi([](SimEcu::ModelloEcu& e) {
    std::string& b3 = e.SecondaLinea().Blocco3();
    // On the first rows, beside the target scale's end.
    b3[B3::TEMPO_ATTESA] = static_cast<char>(0x05);       // low threshold row 0, time 5
    b3[B3::TIPO_SONDA_LAMBDA] = static_cast<char>(0x13);  // high threshold row 1, sensor 3
  });
  b.AvviaCollegato();
  FrmMappa* p = b.Pagina();
  ASSERT_TRUE(p);
  b.f->resize(b.f->minimumSize());
  ASSERT_TRUE(Attendi([&] { return ControlliZU740::Tag(*p->ImgSogliaH) == "1"; }, 5000));
  GrigliaZU740* s = p->GrdMapSample;
  std::string blocco3;
  b.sim->Accedi([&](SimEcu::ModelloEcu& e) { blocco3 = e.SecondaLinea().Blocco3(); });
  const struct {
    QLabel* marca;
    int riga;     // the map row it is dropped on
    size_t byte;  // of block 3
    uint8_t valore;
  } trascinamenti[] = {{p->ImgSoglia, 6, B3::TEMPO_ATTESA, 0x65}, {p->ImgSogliaH, 10, B3::TIPO_SONDA_LAMBDA, 0xA3}};
  for (const auto& t : trascinamenti) {
    const std::string nome = t.marca->objectName().toStdString();
    TrascinaNellaFinestra(t.marca, s, CentroCella(s, t.riga + 1, 3));
    EXPECT_EQ(t.marca->y(), s->y() + s->rowHeight(1) * (t.riga + 1)) << nome;
    blocco3[t.byte] = static_cast<char>(t.valore);
    ASSERT_TRUE(Attendi(
        [&] {
          std::string ora;
          b.sim->Accedi([&](SimEcu::ModelloEcu& e) { ora = e.SecondaLinea().Blocco3(); });
          return ora == blocco3;
        },
        5000))
        << nome << ": " << int(b.ByteBlocco(false, t.byte));
    ASSERT_TRUE(Attendi([&] { return ControlliZU740::Tag(*t.marca) == std::to_string(t.riga); }, 5000)) << nome;
    EXPECT_EQ(t.marca->y(), s->y() + s->rowHeight(1) * (t.riga + 1)) << nome;
  }
}

// Every text of the page whole and every button reachable, as the installer sees them:
// both languages, the window at its minimum size and at 1280 x 1000, the normal and
// the extended view, the grids holding their widest numbers.
TEST(PaginaMappa, TestiInteriEPulsantiScoperti) {
  for (const char* lingua : {"English.diz", "Italiano.diz"}) {
    Banco b(0, InLingua(lingua));
    ASSERT_TRUE(ModDiz::CaricaDizionarioAvvio(*b.c));
    ModZU315::CaricaCostantiConfigScale(*b.c);
    b.c->Comm.ComState = COM_OFFLINE;
    auto& t = b.c->TabelleEcu.CampioniEcu;
    t[CAMPIONI_BENZINA] = std::string(240, static_cast<char>(200));
    t[CAMPIONI_GAS] = std::string(240, static_cast<char>(10));
    t[CAMPIONI_CORRETTI] = std::string(240, static_cast<char>(128));
    b.f = b.fabbrica->CreaFinestraPrincipale();
    b.f->show();
    QApplication::processEvents();
    FrmMappa* p = b.Pagina();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->GrdMappetta->Testo(1, 1), "-128");
    ASSERT_EQ(b.f->SstMain->tabText(0).startsWith("Taratura"), std::string(lingua) == "Italiano.diz");
    ASSERT_EQ(p->GrdMapSample->Testo(1, 1), "-190");
    const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    for (const QSize dimensione : {b.f->minimumSize(), QSize(1280, 1000)}) {
      b.f->resize(dimensione);
      Pausa(50);
      for (const bool estesa : {false, true}) {
        if (b.f->Stato().MostraControlliNascosti != estesa) QTest::keyClick(b.f.get(), Qt::Key_X, tutti);
        ASSERT_EQ(p->FrmSupport->isVisible(), estesa);
        p->VisualizzaPuntoInjTimeMap();
        QApplication::processEvents();
        const std::string dove = std::string(lingua) + " " + std::to_string(b.f->width()) + "x" +
                                 std::to_string(b.f->height()) + (estesa ? " extended" : "");
        const auto tagliati = ControlloTesti::TestiTagliati(*p);
        EXPECT_TRUE(tagliati.empty()) << dove << ":" << ControlloTesti::Elenco(tagliati);
        const auto coperti = ControlloTesti::PulsantiCoperti(*p);
        EXPECT_TRUE(coperti.empty()) << dove << ":" << ControlloTesti::Elenco(coperti);
      }
    }
  }
}

// Reported figures: a refresh with nothing changed, and a redraw of both grids. Runs
// alone.
TEST(PaginaMappa, PrestazioniAggiornamento) {
  Banco b(0);
  b.c->Comm.ComState = COM_OFFLINE;
  b.f = b.fabbrica->CreaFinestraPrincipale();
  b.f->show();
  QApplication::processEvents();
  FrmMappa* p = b.Pagina();
  ASSERT_TRUE(p);
  auto& t = b.c->TabelleEcu.CampioniEcu;
  std::vector<double> fermi, ridisegni;
  for (int i = 0; i < 40; ++i) {
    for (size_t k = 0; k < 4; ++k) t[k] = std::string(240, static_cast<char>(1 + (i + k) % 200));
    QElapsedTimer c;
    c.start();
    p->VisualizzaPuntoInjTimeMap();
    p->GrdMappetta->repaint();
    p->GrdMapSample->repaint();
    ridisegni.push_back(static_cast<double>(c.nsecsElapsed()) / 1e6);
    c.restart();
    p->VisualizzaPuntoInjTimeMap();
    fermi.push_back(static_cast<double>(c.nsecsElapsed()) / 1e6);
  }
  std::sort(fermi.begin(), fermi.end());
  std::sort(ridisegni.begin(), ridisegni.end());
  std::printf("map refresh with nothing changed: median %.3f ms, worst %.3f ms\n", fermi[fermi.size() / 2],
              fermi.back());
  std::printf("map refresh redrawing both grids: median %.3f ms, worst %.3f ms\n", ridisegni[ridisegni.size() / 2],
              ridisegni.back());
  EXPECT_LT(fermi[fermi.size() / 2], 2.0 * LimitiTempo::LENTEZZA);
  EXPECT_LT(ridisegni[ridisegni.size() / 2], 30.0 * LimitiTempo::LENTEZZA);
}
