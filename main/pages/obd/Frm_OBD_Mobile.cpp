/*
 * Builds a small always-on-top window with two views over the same frame: the petrol sample table
 * as three groups of row bars, and the correction charts. AggiornaOBDMobile is the refresh step:
 * it picks the view from the shared stato_, lets lettura_ take its turn with the command queue,
 * then redraws the active view from the fonti_ callbacks. A callback that was not given falls back
 * to a fixed value. The sample view adds up its marks in marcate_ and sets the enough-samples flag
 * in stato_; closing the window resets that state.
 */
#include "main/pages/obd/Frm_OBD_Mobile.h"

#include <QCloseEvent>
#include <QResizeEvent>
#include <QFrame>
#include <QLabel>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Sfondo.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/pages/obd/GraficiCorrezioniObd.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

using namespace LogicaObdMobile;

namespace {

// Design twips. Neighbouring charts are 100 apart (1800 - 1700), so the chart lefts are 600, 2400
// and 4200.
constexpr int SINISTRA_GRAFICO = 600;
constexpr int PASSO_GRAFICO = 1800;
constexpr int LARGHEZZA_GRAFICO = 1700;
constexpr int CIMA_RIGHE = 700;
// Pitch 240 less height 200 leaves a gap of 40 between rows; row 2 starts at 700 + 2 * 240 = 1180.
constexpr int PASSO_RIGA = 240;
constexpr int ALTEZZA_RIGA = 200;

// Row 0, the lowest load, at the top, as on the charts.
int CimaRiga(int riga) { return CIMA_RIGHE + riga * PASSO_RIGA; }

}  // namespace

Frm_OBD_Mobile::Frm_OBD_Mobile(const AmbientePagina& ambiente, StatoObdMobile& stato, FontiObdMobile fonti, QWidget* genitore)
    : QWidget(genitore, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      amb_(ambiente),
      stato_(stato),
      fonti_(std::move(fonti)) {
  setObjectName("Frm_OBD_Mobile");
  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
  Sfondo::Imposta(*this, COLORE_SFONDO);

  auto etichetta = [this](const char* nome, int l, int t, int w, int h) {
    auto* e = new QLabel(this);
    e->setObjectName(nome);
    Posto(*e, l, t, w, h);
    return e;
  };
  LBL_Corrections = etichetta("LBL_Corrections", 120, 60, 5910, 300);
  LBL_Corrections->setAlignment(Qt::AlignCenter);
  LBL_LOAD = etichetta("LBL_LOAD", 60, 380, 570, 240);  // reaches the chart frame, as wide as its word
  // The two threshold labels stand at the left edges of the second and third charts (2400 and
  // 4200), where one rpm range gives way to the next.
  LblRpmL = etichetta("LblRpmL", SINISTRA_GRAFICO + PASSO_GRAFICO, 380, 1200, 240);
  LblRpmH = etichetta("LblRpmH", SINISTRA_GRAFICO + 2 * PASSO_GRAFICO, 380, 1200, 240);

  auto* FRM4 = new QFrame(this);
  FRM4->setObjectName("FRM4");
  // The white panel runs from 540 to 5940, just past the last chart's right edge at 5900. The
  // final false leaves the font out of the scaling, as for the other bare frames.
  Posto(*FRM4, SINISTRA_GRAFICO - 60, CIMA_RIGHE - 60, 3 * PASSO_GRAFICO, RIGHE * PASSO_RIGA + 120, false);
  Sfondo::Imposta(*FRM4, 0xFFFFFF);
  // Keeps the panel behind its sibling widgets, so it cannot cover the bars.
  FRM4->lower();

  for (int g = 0; g < GRAFICI; ++g) {
    const int sinistra = SINISTRA_GRAFICO + g * PASSO_GRAFICO;
    SHP_CONT[g] = new QFrame(this);
    // The object names run 1, 4, 7 for charts 0, 1, 2.
    SHP_CONT[g]->setObjectName(QString("SHP_CONT_%1").arg(1 + 3 * g));
    Posto(*SHP_CONT[g], sinistra, CIMA_RIGHE, LARGHEZZA_GRAFICO, RIGHE * PASSO_RIGA, false);
    SHP_CONT[g]->setFrameStyle(QFrame::Box | QFrame::Plain);
    for (int j = 0; j < RIGHE; ++j) {
      QFrame* barra = new QFrame(this);
      Posto(*barra, sinistra, CimaRiga(j), LARGHEZZA_GRAFICO, ALTEZZA_RIGA, false);
      // A bar stays hidden until its cell is marked; ColoraBarra shows it.
      barra->hide();
      BarreRiga[g][j] = barra;
      // Created after the bar, so it is stacked above it and the outline stays visible over a
      // black bar.
      QFrame* cornice = new QFrame(this);
      Posto(*cornice, sinistra, CimaRiga(j), LARGHEZZA_GRAFICO, ALTEZZA_RIGA, false);
      cornice->setFrameStyle(QFrame::Box | QFrame::Plain);
      cornice->setAttribute(Qt::WA_TransparentForMouseEvents);
      CorniciRiga[g][j] = cornice;
      ColoraCornice(g, j, false);
    }
  }
  IMG_Cursor = etichetta("IMG_Cursor", 120, CimaRiga(0), 420, ALTEZZA_RIGA);
  IMG_Cursor->setText(QStringLiteral("\u25B6"));
  IMG_Cursor->setAlignment(Qt::AlignCenter);
  LBL_CARRICO = etichetta("LBL_CARRICO", 60, CimaRiga(0) + ALTEZZA_RIGA, 520, 220);

  // The correction mode's charts, over the same frame; shown in that mode only.
  Grafici = new GraficiCorrezioniObd(this);
  Posto(*Grafici, 0, CIMA_RIGHE - 60, LARGHEZZA_PROGETTO, RIGHE * PASSO_RIGA + 160);
  Grafici->hide();

  CmdCancObdBenz = new PulsanteGsk(this);
  CmdCancObdBenz->setObjectName("CmdCancObdBenz");
  CmdCancObdBenz->Caption("*** Stop");
  CmdCancObdBenz->BackColor(0x00FFFF);
  Posto(*CmdCancObdBenz, 120, 4400, 1695, 360);
  CmdCancObdBenz->hide();
  connect(CmdCancObdBenz, &PulsanteGsk::Click, this, &Frm_OBD_Mobile::CmdCancObdBenz_Click);

  // Form load.
  lettura_.ProssimaLetturaUs = 0;
  // Needs the labels built above, since it writes their texts and sets the font of the whole form.
  CaricaLingua();
  setWindowTitle(amb_.Principale()->windowTitle());
  setWindowIcon(amb_.Principale()->windowIcon());
  // The fallbacks 5 and 3 are repeated wherever the thresholds are read; keep them equal, or the
  // labels will disagree with the chart a band is drawn in.
  LblRpmH->setText(QString::fromStdString(TestoSogliaRpm(fonti_.SogliaRpmH ? fonti_.SogliaRpmH() : 5)));
  LblRpmL->setText(QString::fromStdString(TestoSogliaRpm(fonti_.SogliaRpmL ? fonti_.SogliaRpmL() : 3)));
  Sbiancante();
  // Comes last so that every control registered through Posto gets its place.
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
}

// Registers a control's design place in twips with scala_; Applica turns it into the place for the
// current window size. A control that skips this does not follow a resize.
void Frm_OBD_Mobile::Posto(QWidget& w, int l, int t, int wd, int h, bool carattere) {
  scala_.Aggiungi(w, l, t, wd, h, carattere);
}

void Frm_OBD_Mobile::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  // Every control keeps its design place times the new size (fonts by the width).
  scala_.Applica(Twips::DaPixel(width()), Twips::DaPixel(height()));
  // Scaling puts the cursor back at its design place, row 0. With -1 no valid row compares equal,
  // so the next refresh moves it again even if the load row has not changed.
  rigaCursore_ = -1;  // the cursor goes back to its row at the next refresh
}

void Frm_OBD_Mobile::CaricaLingua() {
  const ContestoLingue& lingue = amb_.Lingue;
  const int16_t t = ModLingue::TrovaMarcatore(lingue.Dizionario, "[Frm_Tuning]");
  indiceVoceTuning_ = t < 0 ? 0 : t;
  LBL_Corrections->setText(ModLingue::TestoSchermo(lingue.Font, ModLingue::VoceDopoMarcatore(lingue.Dizionario, t, 1)));
  LBL_LOAD->setText(ModLingue::TestoSchermo(lingue.Font, ModLingue::VoceDopoMarcatore(lingue.Dizionario, t, 30)));
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);
}

// Shows the mark held in marcate_. isHidden tells the bar's own flag, whether or not the window is
// on screen, so setVisible runs only when that flag has to change.
void Frm_OBD_Mobile::ColoraBarra(int g, int j) {
  QFrame* s = BarreRiga[g][j];
  const bool nera = marcate_[g][j];
  Sfondo::Imposta(*s, nera ? 0x000000 : 0xFFFFFF);
  if (s->isHidden() == nera) s->setVisible(nera);
}

// giallo_ remembers the highlight so the refresh can toggle it. A plain box frame is drawn in the
// palette's WindowText colour, hence the palette change.
void Frm_OBD_Mobile::ColoraCornice(int g, int j, bool evidenziata) {
  QFrame* f = CorniciRiga[g][j];
  giallo_[g][j] = evidenziata;
  QPalette p = f->palette();
  p.setColor(QPalette::WindowText, evidenziata ? QColor(Qt::yellow) : QColor(Qt::black));
  f->setPalette(p);
  f->setLineWidth(evidenziata ? 3 : 1);
}

// Forgets all marks; this is the way a marked cell becomes unmarked, as SegnaRigaCampionata only
// adds them.
void Frm_OBD_Mobile::Sbiancante() {
  marcate_ = {};
  for (int g = 0; g < GRAFICI; ++g)
    for (int j = 0; j < RIGHE; ++j) Sfondo::Imposta(*BarreRiga[g][j], 0xFFFFFF);
}

void Frm_OBD_Mobile::SegnaRigaCampionata(bool piena, int32_t fascia, int32_t riga) {
  if (riga < 0 || riga >= RIGHE) return;
  const int g = Grafico(fascia, fonti_.SogliaRpmL ? fonti_.SogliaRpmL() : 3, fonti_.SogliaRpmH ? fonti_.SogliaRpmH() : 5);
  // Several bands share one chart, so marks are joined with OR: with thresholds 3 and 5, if band 0
  // is full and band 1 empty in the same row, the bar stays black. A cell emptied later keeps its
  // mark too.
  marcate_[g][riga] = piena || marcate_[g][riga];
  ColoraBarra(g, riga);
}

void Frm_OBD_Mobile::AggiornaCampioniBenzina() {
  const int32_t riga = fonti_.RigaMap ? fonti_.RigaMap() : 0;
  // Moves the cursor only when the row changes; a row outside the table leaves it where it was.
  if (riga >= 0 && riga < RIGHE && riga != rigaCursore_) {
    rigaCursore_ = riga;
    IMG_Cursor->move(IMG_Cursor->x(), BarreRiga[0][riga]->y());
    LBL_CARRICO->move(LBL_CARRICO->x(), IMG_Cursor->y() + IMG_Cursor->height());
    const std::vector<std::string> soglie = fonti_.SoglieVuoto ? fonti_.SoglieVuoto() : std::vector<std::string>{};
    // A row beyond the threshold list shows "---" instead of reading past its end.
    LBL_CARRICO->setText(QString::fromStdString(riga < static_cast<int32_t>(soglie.size()) ? soglie[riga] + "%" : "---"));
  }
  const int32_t fascia = fonti_.FasciaGiri ? fonti_.FasciaGiri() : 0;
  const int32_t l = fonti_.SogliaRpmL ? fonti_.SogliaRpmL() : 3;
  const int32_t h = fonti_.SogliaRpmH ? fonti_.SogliaRpmH() : 5;
  const int attuale = Grafico(fascia, l, h);
  for (int g = 0; g < GRAFICI; ++g) {
    for (int j = 0; j < RIGHE; ++j) {
      if (g == attuale && j == riga) {
        // Toggling on each refresh makes the current cell's frame blink. For a row outside the
        // table no cell matches, and all frames return to thin black.
        ColoraCornice(g, j, !giallo_[g][j]);
        CorniciRiga[g][j]->raise();
      } else if (giallo_[g][j] || CorniciRiga[g][j]->lineWidth() != 1) {
        ColoraCornice(g, j, false);
      }
    }
  }
  const std::string tbenz = fonti_.StringaTBenz ? fonti_.StringaTBenz() : std::string{};
  // A short or absent sample string ends the pass here, after the cursor and blinking are done;
  // existing marks stay.
  if (tbenz.size() < LUNGHEZZA_MINIMA_CAMPIONI) return;
  int piene = 0;
  for (int k = 0; k < RIGHE; ++k) {
    for (int c = 0; c < FASCE; ++c) {
      // Cells follow a 6-byte head, row by row: row 1, band 2 is byte 6 + FASCE + 2. Any non-zero
      // byte counts as full.
      const bool piena = static_cast<uint8_t>(tbenz[6 + static_cast<size_t>(k * FASCE + c)]) != 0;
      SegnaRigaCampionata(piena, c, k);
      if (piena) ++piene;
    }
  }
  // Counts the full cells of this reading, not the bars, and needs strictly more than the limit.
  // The flag is only raised here, so a later, emptier reading does not take it back.
  if (piene > CELLE_SUFFICIENTI) stato_.CampioniSufficienti = true;
}

void Frm_OBD_Mobile::MostraVista(bool correzioni) {
  const int vista = correzioni ? 1 : 0;
  // Acts on a change of view only, so the refresh can call it every time.
  if (vista == vista_) return;
  vista_ = vista;
  Grafici->setVisible(correzioni);
  for (int g = 0; g < GRAFICI; ++g) {
    SHP_CONT[g]->setVisible(!correzioni);
    for (int j = 0; j < RIGHE; ++j) {
      CorniciRiga[g][j]->setVisible(!correzioni);
      // Coming back to the samples shows only the marked bars; the white ones stay hidden.
      BarreRiga[g][j]->setVisible(!correzioni && marcate_[g][j]);
    }
  }
  IMG_Cursor->setVisible(!correzioni);
  LBL_CARRICO->setVisible(!correzioni);
  if (correzioni) Grafici->raise();
}

void Frm_OBD_Mobile::DisegnaGrafico(int g, int32_t prima, int32_t fine) {
  const int32_t riga = fonti_.RigaMap ? fonti_.RigaMap() : 0;
  const int32_t banda = fonti_.FasciaGiri ? fonti_.FasciaGiri() : 0;
  Grafici->Disegna(g, fonti_.StringaTRisult ? fonti_.StringaTRisult() : std::string{}, prima, fine,
                   fonti_.MassimaCorrezione ? fonti_.MassimaCorrezione() : 0, riga, banda,
                   fonti_.SoglieVuoto ? fonti_.SoglieVuoto() : std::vector<std::string>{},
                   std::string(ModGlobFunct::SeparatoreDecimale()));
}

void Frm_OBD_Mobile::VISUALIZZABARREOBD(int32_t fasciaFine) { DisegnaGrafico(0, 0, fasciaFine); }
void Frm_OBD_Mobile::VISUALIZZABARREOBD_c(int32_t prima, int32_t fine) { DisegnaGrafico(1, prima, fine); }
void Frm_OBD_Mobile::VISUALIZZABARREOBD_h(int32_t prima, int32_t fine) { DisegnaGrafico(2, prima, fine); }

// Splits the eight bands at the thresholds, each end excluded: with 3 and 5 the charts take bands
// 0-2, 3-4 and 5-7.
void Frm_OBD_Mobile::DisegnaGrafici() {
  const int32_t l = fonti_.SogliaRpmL ? fonti_.SogliaRpmL() : 3;
  const int32_t h = fonti_.SogliaRpmH ? fonti_.SogliaRpmH() : 5;
  VISUALIZZABARREOBD(l);
  VISUALIZZABARREOBD_c(l, h);
  VISUALIZZABARREOBD_h(h, 8);
}

void Frm_OBD_Mobile::AggiornaOBDMobile() {
  MostraVista(stato_.ObdMobileAttivo);
  // Runs in both views, and is handed the stop mark that a confirmed CmdCancObdBenz_Click leaves
  // in tagStop_.
  lettura_.Passo(fonti_.OrologioUs ? fonti_.OrologioUs() : 0.0, amb_.Comandi, tagStop_);
  if (stato_.ObdMobileAttivo) DisegnaGrafici();
  else AggiornaCampioniBenzina();
}

void Frm_OBD_Mobile::CmdCancObdBenz_Click() {
  // Cleared before the question, so no earlier mark stands while the box is open and any answer
  // but Yes leaves none.
  tagStop_.clear();
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const int16_t t = ModLingue::TrovaMarcatore(d, "[Frm_Tuning]");
  const std::string testo = ModLingue::VoceDopoMarcatore(d, t, 32) + "\r\n\r\n" + ModLingue::VoceDopoMarcatore(d, t, 33);
  const std::string titolo = ModLingue::TestoDaSchermo(amb_.Lingue.Font, windowTitle());
  if (Messaggi::Mostra(testo, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, titolo) == RispostaMessaggio::Si)
    tagStop_ = "1";
}

void Frm_OBD_Mobile::closeEvent(QCloseEvent* evento) {
  // A collection closed by the installer ends too: nobody waits on the window any
  // more, and the small map page's button opens it again.
  stato_ = StatoObdMobile{};
  evento->accept();
}
