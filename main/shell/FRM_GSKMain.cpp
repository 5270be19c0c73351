/*
 * Shows the live monitor page: dials for rpm, temperature and gas pressure, two lambda indicators,
 * injection bars, OBD states and trims, and a lamp for each correction. The constructor places
 * everything in design twips and ends in Form_Load; from then on AggiornaRealTime runs four
 * methods that get their values from LogicaMonitor and copy them to the controls. Each of these
 * first calls Sincronizza, which rescales the layout if the page has changed size since the last
 * one applied. Painting is split in two: a cached picture holds the boxes, and the lamps are drawn
 * over it.
 */
#include "main/shell/FRM_GSKMain.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <string_view>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ModGlobFunct.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/SlideIndicatore.h"
#include "common/ui/Tachyonizer.h"
#include "common/ui/Twips.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/shell/BarraProgresso.h"
#include "main/shell/LogicaMonitor.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"

using namespace ElementiBlocchi;

namespace {

constexpr uint32_t SFONDO = 0xDDDDDD;
constexpr uint32_t BORDO = 0x999999;
constexpr uint32_t FONDO_VALORI = 0xE0E0E0;
constexpr uint32_t BARRA_BENZINA = 0x0000FF;
constexpr uint32_t BARRA_GAS = 0xFFFF00;
constexpr uint32_t SFONDO_BARRE = 0xFFFFFF;

constexpr int ALLINEA_SINISTRA = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int ALLINEA_CENTRO = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr int ALLINEA_DESTRA = Qt::AlignRight | Qt::AlignVCenter;

using Disegno::NuovaForma;

// A lamp starts in LAMPADA_INIZIALE; afterwards only AggiornaCorrezioniVarie changes its fill. The
// border set here stays, since Form_Load recolours the borders of the boxes and the outer frame
// but not those of the lamps.
Disegno::Forma Lampada(int left, int top) {
  Disegno::Forma f = NuovaForma(Disegno::TipoForma::Cerchio, left, top, 255, 255, 2,
                                LogicaMonitor::LAMPADA_INIZIALE, true);
  f.coloreBordo = Colori::TESTO_FINESTRA;
  return f;
}

// The first entry equal to the marker among entries 0..UboundVoci of one language.
int16_t MarcatoreInLingua(const ClsLingue& d, int16_t lingua, std::string_view marcatore) {
  // The counter is an int on purpose: with a bound of 32767 a 16-bit counter could never pass it
  // and the loop would not end. The -1 for a missing marker is what voce in CaricaLingua_Gen turns
  // into empty texts.
  const int ultima = d.UboundVoci();
  for (int i = 0; i <= ultima; ++i) {
    if (d.VoceDizionario(lingua, static_cast<int16_t>(i)) == marcatore) return static_cast<int16_t>(i);
  }
  return -1;
}

}  // namespace

FRM_GSKMain::FRM_GSKMain(const ModelloEcu& ecu, const RecBloccoEcu& tempoRealeFiltrato,
                         const ContestoLingue& lingue, const TabelleFile& tabelle, int16_t& finestraDatiAperta,
                         QWidget* parent)
    : FormPagina(parent, "FRM_GSKMain"),
      ecu_(ecu),
      lingue_(lingue),
      tabelle_(tabelle),
      filtrato_(tempoRealeFiltrato),
      finestraDatiAperta_(finestraDatiAperta),
      scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFocusPolicy(Qt::StrongFocus);
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);

  using Disegno::TipoForma;
  // Frames and boxes.
  SHP_Contorno = NuovaForma(TipoForma::Rettangolo, 0, 0, 12000, 7005, 3, 0, false);
  SHP[0] = NuovaForma(TipoForma::RettangoloArrotondato, 120, 120, 7455, 2175, 2, Colori::FINESTRA, true);
  SHP[1] = NuovaForma(TipoForma::RettangoloArrotondato, 7680, 120, 4215, 2535, 2, Colori::FINESTRA, true);
  SHP[5] = NuovaForma(TipoForma::RettangoloArrotondato, 7680, 2760, 4215, 1440, 2, Colori::FINESTRA, true);
  // There are 1440 twips to an inch, so 15 twips are one pixel at 96 dpi and these flat rectangles
  // serve as dividing lines. They lie inside boxes 0 and 1, which are filled, so paintEvent has to
  // draw them after the boxes.
  SHP[2] = NuovaForma(TipoForma::Rettangolo, 3840, 660, 15, 1455, 2, 0, false);
  SHP[3] = NuovaForma(TipoForma::Rettangolo, 360, 660, 6975, 15, 2, 0, false);
  SHP[4] = NuovaForma(TipoForma::Rettangolo, 7860, 720, 3855, 15, 2, 0, false);
  // Value panels under the OBD value labels.
  SHP_OBD[0] = NuovaForma(TipoForma::RettangoloArrotondato, 7800, 1080, 2415, 495, 2, FONDO_VALORI, true);
  SHP_OBD[1] = NuovaForma(TipoForma::RettangoloArrotondato, 10260, 1080, 735, 495, 2, FONDO_VALORI, true);
  SHP_OBD[2] = NuovaForma(TipoForma::RettangoloArrotondato, 11040, 1080, 735, 495, 2, FONDO_VALORI, true);
  SHP_OBD[3] = NuovaForma(TipoForma::RettangoloArrotondato, 7800, 1920, 2415, 495, 2, FONDO_VALORI, true);
  SHP_OBD[4] = NuovaForma(TipoForma::RettangoloArrotondato, 10260, 1920, 735, 495, 2, FONDO_VALORI, true);
  SHP_OBD[5] = NuovaForma(TipoForma::RettangoloArrotondato, 11040, 1920, 735, 495, 2, FONDO_VALORI, true);
  // Correction lamps: left column at 360, middle column at 7080.
  SHP_TWater = Lampada(360, 720);
  SHP_PGas = Lampada(360, 1080);
  SHP_SmagAcc = Lampada(360, 1440);
  SHP_Extra = Lampada(360, 1800);
  SHP_TGas = Lampada(360, 2160);
  // The gas temperature lamp keeps its place in Lampade and its colour is still updated, but
  // paintEvent skips it. Its label is hidden below, so showing the row takes both changes.
  SHP_TGas.visibile = false;
  SHP_MinBenz = Lampada(7080, 720);
  SHP_MaxBenz = Lampada(7080, 1080);
  SHP_Contributo = Lampada(7080, 1440);
  SHP_OBDAd = Lampada(7080, 1800);

  // Labels (transparent, Arial until the interface font replaces it).
  LBL_TitoloCorrezioni = NuovaEtichetta("Correzioni Attive", 11.25, true, ALLINEA_CENTRO, 2520, 180, 2655, 435);
  LBL_OBDStatus = NuovaEtichetta("Stato Sistema OBD", 11.25, true, ALLINEA_CENTRO, 8040, 180, 3495, 435);
  LBL_Main_B1 = NuovaEtichetta("Bancata #1", 8.25, false, ALLINEA_CENTRO, 8040, 780, 1935, 375);
  LBL_Main_B2 = NuovaEtichetta("Bancata #2", 8.25, false, ALLINEA_CENTRO, 8040, 1620, 1935, 375);
  // The six value labels repeat the rectangles of SHP_OBD 0..5, for example 7800, 1080, 2415, 495
  // here and in SHP_OBD[0]. Move a label and its panel together.
  LBL_Main_B1_Val = NuovaEtichetta("---", 6.75, false, ALLINEA_CENTRO, 7800, 1080, 2415, 495);
  LBL_Main_B2_Val = NuovaEtichetta("---", 6.75, false, ALLINEA_CENTRO, 7800, 1920, 2415, 495);
  LBL_Fast_1 = NuovaEtichetta("", 8.25, false, ALLINEA_CENTRO, 10260, 780, 735, 375);
  LBL_Slow_1 = NuovaEtichetta("", 8.25, false, ALLINEA_CENTRO, 11040, 780, 735, 375);
  LBL_Fast_2 = NuovaEtichetta("", 8.25, false, ALLINEA_CENTRO, 10260, 1620, 735, 375);
  LBL_Slow_2 = NuovaEtichetta("", 8.25, false, ALLINEA_CENTRO, 11040, 1620, 735, 375);
  LBL_Fast_1_Val = NuovaEtichetta("---", 8.25, true, ALLINEA_CENTRO, 10260, 1080, 735, 495);
  LBL_Slow_1_Val = NuovaEtichetta("---", 8.25, true, ALLINEA_CENTRO, 11040, 1080, 735, 495);
  LBL_Fast_2_Val = NuovaEtichetta("---", 8.25, true, ALLINEA_CENTRO, 10260, 1920, 735, 495);
  LBL_Slow_2_Val = NuovaEtichetta("---", 8.25, true, ALLINEA_CENTRO, 11040, 1920, 735, 495);
  LBL_Main_B1_Val->setWordWrap(true);
  LBL_Main_B2_Val->setWordWrap(true);

  LBL_CompensaAcqua = NuovaEtichetta("Compensazione temperatura acqua", 8.25, false, ALLINEA_SINISTRA, 720, 720, 3015, 375);
  LBL_CompensaPress = NuovaEtichetta("Compensazione pressione gas", 8.25, false, ALLINEA_SINISTRA, 720, 1080, 3015, 375);
  LBL_CompAccDec = NuovaEtichetta("Smagrimento in accelerazione", 8.25, false, ALLINEA_SINISTRA, 720, 1440, 3015, 375);
  LBL_FiltroExtra = NuovaEtichetta("Filtro Extrainiettate", 8.25, false, ALLINEA_SINISTRA, 720, 1800, 3015, 375);
  LBL_CompensaGas = NuovaEtichetta("Compensazione temperatura gas", 8.25, false, ALLINEA_SINISTRA, 720, 2160, 3015, 375);
  LBL_CompensaGas->hide();
  LBL_MinimoBenz = NuovaEtichetta("Rientro al minimo a benzina", 8.25, false, ALLINEA_DESTRA, 3960, 720, 3015, 375);
  LBL_MassimoBenz = NuovaEtichetta("Passaggio a benzina in potenza", 8.25, false, ALLINEA_DESTRA, 3960, 1080, 3015, 375);
  LBL_ContributoBenz = NuovaEtichetta("Contributo benzina", 8.25, false, ALLINEA_DESTRA, 3960, 1440, 3015, 375);
  LBL_AdattitivoOBD = NuovaEtichetta("Adattatività OBD", 8.25, false, ALLINEA_DESTRA, 3960, 1800, 3015, 375);

  // Injection bars, two per cylinder, and their captions.
  for (int i = 0; i < 8; ++i) {
    // Each cylinder takes a 480-twip step: petrol bar, gas bar 210 further right, then a gap of
    // 60. For i = 2 the bars start at 8880 and 9090 and the next pair at 9360. The caption is 420
    // wide, so it is centred under both bars.
    const size_t k = static_cast<size_t>(i);
    PRG_Ben[k] = new BarraProgresso(this);
    PRG_Ben[k]->ImpostaIntervallo(0, LogicaMonitor::BARRA_MASSIMO);
    scala_.Aggiungi(*PRG_Ben[k], 7920 + 480 * i, 2910, 210, 975, false);
    PRG_Gas[k] = new BarraProgresso(this);
    PRG_Gas[k]->ImpostaIntervallo(0, LogicaMonitor::BARRA_MASSIMO);
    scala_.Aggiungi(*PRG_Gas[k], 8130 + 480 * i, 2910, 210, 975, false);
    const std::string cilindro = "#" + std::to_string(i + 1);
    LAB_Cil[k] = NuovaEtichetta(cilindro.c_str(), 8.25, false, ALLINEA_CENTRO, 7920 + 480 * i, 3885, 420, 315);
  }

  // Dials and lamp bars: they scale their own texts, so only their places follow.
  TK_Press = new Tachyonizer(this);
  scala_.Aggiungi(*TK_Press, 120, 2400, 2295, 2295, false);
  TK_RPM = new Tachyonizer(this);
  scala_.Aggiungi(*TK_RPM, 3480, 2460, 4095, 4095, false);
  TK_TRID = new Tachyonizer(this);
  scala_.Aggiungi(*TK_TRID, 1200, 4440, 2415, 2415, false);
  SLD_Lambda1 = new SlideIndicatore(this);
  scala_.Aggiungi(*SLD_Lambda1, 7680, 4320, 4215, 1215, false);
  SLD_Lambda2 = new SlideIndicatore(this);
  scala_.Aggiungi(*SLD_Lambda2, 7680, 5640, 4215, 1215, false);

  // Comes last because it writes to labels, dials, indicators and bars, which must all exist by
  // then.
  Form_Load();
}

// Creates a label as a child of the page, so Qt deletes it with the page, and registers its design
// place with scala_, which moves it when the page is resized. The text given here is a placeholder
// for what CaricaLingua_Gen or the tick writes later.
QLabel* FRM_GSKMain::NuovaEtichetta(const char* testo, double punti, bool grassetto, int allineamento, int left,
                                    int top, int width, int height) {
  auto* l = new QLabel(this);
  // The design texts are written here as UTF-8 (the source's own encoding).
  l->setText(QString::fromUtf8(testo));
  l->setFont(DisegnoQt::Carattere("Arial", punti, grassetto));
  l->setAlignment(static_cast<Qt::Alignment>(allineamento));
  l->setAttribute(Qt::WA_TranslucentBackground);
  scala_.Aggiungi(*l, left, top, width, height);
  return l;
}

// Compares the text as it would be shown, after conversion with the current font settings, so a
// tick that brings the same value leaves the label untouched.
void FRM_GSKMain::Testo(QLabel* etichetta, const std::string& byte) {
  const QString t = ModLingue::TestoSchermo(lingue_.Font, byte);
  if (etichetta->text() != t) etichetta->setText(t);
}

void FRM_GSKMain::Suggerimento(QLabel* etichetta, const std::string& byte) {
  const QString t = ModLingue::TestoSchermo(lingue_.Font, byte);
  if (etichetta->toolTip() != t) etichetta->setToolTip(t);
}

// The order is shared with the array colori in AggiornaCorrezioniVarie, which pairs lamp and
// colour by index. A lamp added or moved here needs the same change there, or colours land on the
// wrong lamps.
std::array<Disegno::Forma*, 9> FRM_GSKMain::Lampade() {
  return {&SHP_TGas, &SHP_TWater, &SHP_PGas, &SHP_SmagAcc, &SHP_Extra,
          &SHP_MinBenz, &SHP_MaxBenz, &SHP_Contributo, &SHP_OBDAd};
}

void FRM_GSKMain::Form_Load() {
  CaricaLingua_Gen();
  // The size recorded here is the one Sincronizza compares with, so the first tick at an unchanged
  // size does no layout work.
  FattoreZoom = 1.0f;
  LarghezzaPrecedente = Twips::DaPixel(width());
  AltezzaPrecedente = Twips::DaPixel(height());
  // The first layout at the design size gives every font its whole-point size.
  scala_.Applica(LarghezzaPrecedente, AltezzaPrecedente);

  setAttribute(Qt::WA_OpaquePaintEvent);  // the page paints its whole background itself
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(SFONDO));
  setPalette(pal);
  SHP_Contorno.coloreBordo = BORDO;
  for (auto& s : SHP) s.coloreBordo = BORDO;
  for (auto& s : SHP_OBD) s.coloreBordo = BORDO;

  for (BarraProgresso* b : PRG_Ben) {
    b->ImpostaColoreBarra(BARRA_BENZINA);
    b->ImpostaColoreSfondoBarra(SFONDO_BARRE);
  }
  for (BarraProgresso* b : PRG_Gas) {
    b->ImpostaColoreBarra(BARRA_GAS);
    b->ImpostaColoreSfondoBarra(SFONDO_BARRE);
  }
  // Runs after CaricaLingua_Gen and puts the fixed design captions on the dials and lambda
  // indicators. The dictionary's captions come back with the next CaricaLingua_Gen, which
  // PreparaPagina calls.
  ImpostaStrumenti();
}

// Sets the fixed look of the indicators and dials and their values at rest. The lambda range of 0
// to 5 with the value at 2.5 holds until AggiornaScalaSonda sets the limits for the configured
// probe.
void FRM_GSKMain::ImpostaStrumenti() {
  for (SlideIndicatore* s : {SLD_Lambda1, SLD_Lambda2}) {
    s->SL_BACK_Color(0xB5B5B5);
    s->SL_BARRA_Color(0xFFFFFF);
    s->SL_BORDER_Color(0x999999);
    s->SL_OTHERFont_Bold(false);
    s->SL_OTHERFont_Colore(0x000000);
    s->SL_OTHERFont_Nome("Comic Sans MS");
    s->SL_TITLEFont_Bold(true);
    s->SL_TITLEFont_Colore(0x000000);
    s->SL_TITLEFont_Nome("Comic Sans MS");
    s->SL_STRLef("0");
    s->SL_STRRig("5");
    s->SL_STRTit(s == SLD_Lambda1 ? "Sensore Lambda #1" : "Sensore Lambda #2");
    s->SL_STRVal(" --- ");
    s->SL_LambTy(true);
    s->SL_ShpBkVis(true);
    s->SL_ValMax(5);
    s->SL_ValMin(0);
    s->SL_ValOre(2.5);
  }

  // One row for each dial, holding what differs between them; the settings they share are written
  // in the loop below. Needle and text are separate values: the rpm dial counts in hundreds, so
  // its needle stands at 35 while the text reads 3500. The degree sign and the C are two literals
  // because a hex escape takes in every hex digit that follows, and C is one.
  struct Aspetto {
    Tachyonizer* dial;
    uint32_t coloreTesti;
    const char* dida1;
    const char* dida2;
    const char* fontScala;
    int val2, val3, minimo, massimo;
    double ago;
    const char* testo;
  };
  // Texts in Windows-1252 bytes ("\xB0" is the degree sign).
  const Aspetto aspetti[] = {
      {TK_RPM, 0xFFFFFF, "RPM", "(x100)", "Comic Sans MS", 40, 50, 0, 60, 35, "3500"},
      {TK_TRID, 0x70B0FF, "\xB0" "C", "TEMP.Acqua", "Arial Narrow", 90, 110, 0, 120, 0, "0"},
      {TK_Press, 0xFFB070, "bar", "Gas Press.", "Arial Narrow", 28, 35, 0, 42, 0, "0"},
  };
  for (const Aspetto& a : aspetti) {
    Tachyonizer& t = *a.dial;
    t.TK_Bordo_Scala(2);
    t.TK_Cerchio_ColoreBordo(0x999999);
    t.TK_Cerchio_ColoreInterno(0x333333);
    t.TK_Cerchio_SpessoreBordo(3);
    t.TK_Cerchio_Trasparente(false);
    t.TK_Cerchio_Visible(true);
    t.TK_Colore_Scala(0xB5B5B5);
    t.TK_Colore1(0x00FF00);
    t.TK_Colore2(0x00FFFF);
    t.TK_Colore3(0x0000FF);
    t.TK_CommFont_Bold(true);
    t.TK_CommFont_Colore(a.coloreTesti);
    t.TK_CommFont_Nome("Comic Sans MS");
    t.TK_Dida1(a.dida1);
    t.TK_Dida2(a.dida2);
    t.TK_Indicatore_Spessore(4);
    t.TK_MainFont_Bold(true);
    t.TK_MainFont_Colore(a.coloreTesti);
    t.TK_MainFont_Nome("Comic Sans MS");
    t.TK_ScalFont_Bold(false);
    t.TK_ScalFont_Colore(0xB5B5B5);
    t.TK_ScalFont_Nome(a.fontScala);
    t.TK_Tachione_ColoreSfondo(0xFFFFFF);
    t.TK_Tachione_Trasparente(true);
    t.TK_Val2ND(a.val2);
    t.TK_Val3RD(a.val3);
    t.TK_ValMax(a.massimo);
    t.TK_ValMin(a.minimo);
    t.Aggiorna_Parametri_Visuali();
    t.RiposizionaScala();
    // The needle is set after the limits it is read against, such as 35 on a scale of 0 to 60.
    t.TK_ValOre(a.ago);
    t.TK_ValCha(a.testo);
  }

  for (BarraProgresso* b : PRG_Ben) b->ImpostaValore(0);
  for (BarraProgresso* b : PRG_Gas) b->ImpostaValore(0);
}

// Refreshes what the tick leaves alone. AggiornaStatoEcu looks up the probe type each time but
// never changes the ends of the lambda scale, so after a change of probe type this has to run for
// the new limits to show.
void FRM_GSKMain::PreparaPagina() {
  CaricaLingua_Gen();
  AggiornaScalaSonda();
}

// Each of the four methods synchronises the layout itself, so each can also be called alone.
// Within one tick the first call does any rescaling and the others return at the size comparison.
void FRM_GSKMain::AggiornaRealTime() {
  VisualizzazioneBarreTempoInj();
  AggiornaStatoEcu();
  AggiornaParametriObd();
  AggiornaCorrezioniVarie();
}

void FRM_GSKMain::VisualizzazioneBarreTempoInj() {
  Sincronizza();
  const LogicaMonitor::Barre b = LogicaMonitor::CalcolaBarre(ecu_);
  for (size_t i = 0; i < PRG_Gas.size(); ++i) {
    // A bar without a new value keeps the one it shows; it does not fall to zero.
    if (b.Gas[i]) PRG_Gas[i]->ImpostaValore(*b.Gas[i]);
    if (b.Benzina[i]) PRG_Ben[i]->ImpostaValore(*b.Benzina[i]);
  }
}

// Feeds the three dials and the two lambda indicators. CalcolaLambda gets the limits from the
// indicator itself, so the scale last set by AggiornaScalaSonda also governs the value worked out
// here.
void FRM_GSKMain::AggiornaStatoEcu() {
  Sincronizza();
  const std::string& separatore = ModGlobFunct::SeparatoreDecimale();
  const LogicaMonitor::Quadranti q = LogicaMonitor::CalcolaQuadranti(ecu_, separatore);
  TK_RPM->TK_ValOre(q.Rpm.Ago);
  TK_RPM->TK_ValCha(q.Rpm.Testo);
  TK_TRID->TK_ValOre(q.Temperatura.Ago);
  TK_TRID->TK_ValCha(q.Temperatura.Testo);
  TK_Press->TK_ValOre(q.Pressione.Ago);
  TK_Press->TK_ValCha(q.Pressione.Testo);

  const int32_t posizione = LogicaMonitor::PosizioneTipoSonda(
      tabelle_, ecu_.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_SONDA_LAMBDA));
  SlideIndicatore* indicatori[] = {SLD_Lambda1, SLD_Lambda2};
  for (int sonda = 0; sonda < 2; ++sonda) {
    SlideIndicatore* s = indicatori[sonda];
    const LogicaMonitor::Lambda l = LogicaMonitor::CalcolaLambda(sonda, ecu_, filtrato_, posizione, s->SL_ValMin(),
                                                                 s->SL_ValMax(), separatore);
    if (!l.Visibile) {
      // Tests isHidden and not isVisible: a child of a hidden page is not visible even when it was
      // never hidden itself, so isVisible could not tell whether the indicator had been switched
      // off.
      if (!s->isHidden()) s->hide();
      continue;
    }
    if (s->isHidden()) s->show();
    s->SL_STRVal(l.Testo);
    s->SL_ValOre(l.Valore);
  }
}

// Writes the end texts and limits of the configured probe type to both indicators. The value goes
// to the centre of the new range, after the limits, and stays there until AggiornaStatoEcu brings
// a reading.
void FRM_GSKMain::AggiornaScalaSonda() {
  Sincronizza();
  const int32_t posizione = LogicaMonitor::PosizioneTipoSonda(
      tabelle_, ecu_.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_SONDA_LAMBDA));
  const LogicaMonitor::ScalaSonda s =
      LogicaMonitor::CalcolaScalaSonda(tabelle_, posizione, ModGlobFunct::SeparatoreDecimale());
  for (SlideIndicatore* i : {SLD_Lambda1, SLD_Lambda2}) {
    i->SL_STRLef(s.Sinistra);
    i->SL_STRRig(s.Destra);
  }
  for (SlideIndicatore* i : {SLD_Lambda1, SLD_Lambda2}) {
    i->SL_ValMax(s.Massimo);
    i->SL_ValMin(s.Minimo);
    i->SL_ValOre(s.Centro);
  }
}

void FRM_GSKMain::AggiornaParametriObd() {
  Sincronizza();
  const std::string assente(LogicaMonitor::NON_DISPONIBILE);
  QLabel* valori[] = {LBL_Main_B1_Val, LBL_Main_B2_Val, LBL_Fast_1_Val, LBL_Slow_1_Val, LBL_Fast_2_Val, LBL_Slow_2_Val};
  const LogicaMonitor::BoxObd o = LogicaMonitor::CalcolaBoxObd(ecu_, ModGlobFunct::SeparatoreDecimale());
  // Without active OBD data all six values show the same placeholder, and neither states nor trims
  // are looked at.
  if (!o.Attivo) {
    for (QLabel* l : valori) Testo(l, assente);
    return;
  }
  // State 0 means no state and clears the tooltip as well. Any other state s picks entry s + 1
  // after the marker, so state 1 reads entry 2 and state 6 reads entry 7. The tooltip repeats the
  // text, which may not fit in the small label.
  auto stato = [&](QLabel* l, int s) {
    if (s == 0) {
      Testo(l, assente);
      Suggerimento(l, "");
      return;
    }
    // The status texts are entries 2..7 after "[Frm_MapObd]".
    const std::string t = ModLingue::VoceDopoMarcatore(lingue_.Dizionario, marcatoreMapObd_, s + 1);
    Testo(l, t);
    Suggerimento(l, t);
  };
  stato(LBL_Main_B1_Val, o.StatoBanca1);
  stato(LBL_Main_B2_Val, o.StatoBanca2);
  auto trim = [&](QLabel* l, const LogicaMonitor::TrimObd& t) {
    if (!t.Disponibile) {
      Testo(l, assente);
      Suggerimento(l, "");
      return;
    }
    Testo(l, t.Testo);
  };
  trim(LBL_Fast_1_Val, o.Fast1);
  trim(LBL_Slow_1_Val, o.Slow1);
  trim(LBL_Fast_2_Val, o.Fast2);
  trim(LBL_Slow_2_Val, o.Slow2);
}

// Recolours only the lamps whose colour has changed and asks for a repaint of just their squares,
// not of the page. A hidden lamp takes the new colour without a repaint.
void FRM_GSKMain::AggiornaCorrezioniVarie() {
  Sincronizza();
  const LogicaMonitor::Lampade c = LogicaMonitor::CalcolaLampade(ecu_);
  const uint32_t colori[] = {c.TGas, c.TWater, c.PGas, c.SmagAcc, c.Extra, c.MinBenz, c.MaxBenz, c.Contributo, c.OBDAd};
  const auto lampade = Lampade();
  for (size_t i = 0; i < lampade.size(); ++i) {
    Disegno::Forma& f = *lampade[i];
    if (f.coloreRiempimento == colori[i]) continue;
    f.coloreRiempimento = colori[i];
    if (f.visibile) {
      const QRectF r = DisegnoQt::InPixel(scala_.Scala(f.posto));
      // The margin of 2 pixels covers the border and its smoothed edge, which reach outside the
      // circle's rectangle. paintEvent widens by the same amount when it decides which lamps to
      // draw.
      update(r.adjusted(-2, -2, 2, 2).toAlignedRect());
    }
  }
}

// Finds the marker that opens each section of the dictionary and reads the texts at fixed
// distances from it: with "[Frm_Generale]" at entry 200, the corrections title is entry 231. An
// entry inserted in a section therefore shifts every text after it.
void FRM_GSKMain::CaricaLingua_Gen() {
  const ClsLingue& d = lingue_.Dizionario;
  const int16_t lingua = d.IdLingua();
  // Adds in int, so a marker close to the 16-bit limit cannot wrap to a negative entry: 32760 + 31
  // is 32791 and gives an empty text. A marker that was not found, -1, gives an empty text too.
  auto voce = [&](int16_t m, int k) -> std::string {
    if (m < 0) return {};
    const int n = m + k;
    return n <= 32767 ? d.VoceDizionario(lingua, static_cast<int16_t>(n)) : std::string();
  };

  // A missing "[Frm_MapObd]" or "[Frm_Generale]" keeps the place found before; when
  // none was ever found their texts stay empty rather than showing other entries.
  const int16_t mapObd = ModLingue::TrovaMarcatore(d, "[Frm_MapObd]");
  if (mapObd >= 0) {
    marcatoreMapObd_ = mapObd;
    BaseVociMapObd = static_cast<int16_t>(mapObd + 1);
  }

  const int16_t generale = ModLingue::TrovaMarcatore(d, "[Frm_Generale]");
  if (generale >= 0) {
    marcatoreGenerale_ = generale;
    BaseVociGenerale = static_cast<int16_t>(generale + 1);
  }
  const int16_t g = marcatoreGenerale_;
  Testo(LBL_TitoloCorrezioni, voce(g, 31));
  Testo(LBL_OBDStatus, voce(g, 32));
  SLD_Lambda1->SL_STRTit(voce(g, 33) + " #1");
  SLD_Lambda2->SL_STRTit(voce(g, 33) + " #2");
  TK_TRID->TK_Dida1(voce(g, 34));
  TK_TRID->TK_Dida2(voce(g, 35));
  TK_Press->TK_Dida1(voce(g, 36));
  TK_Press->TK_Dida2(voce(g, 37));
  TK_RPM->TK_Dida1(voce(g, 38));
  TK_RPM->TK_Dida2(voce(g, 39));
  TK_TRID->Aggiorna_Parametri_Visuali();
  TK_Press->Aggiorna_Parametri_Visuali();
  TK_RPM->Aggiorna_Parametri_Visuali();
  Testo(LBL_AdattitivoOBD, voce(g, 40));

  // This marker and the three looked up below are locals, so if one is missing its texts come out
  // empty; no earlier place is kept for them.
  const int16_t compensa = ModLingue::TrovaMarcatore(d, "[FrmCompensaTbl]");
  Testo(LBL_CompensaGas, voce(compensa, 1));
  Testo(LBL_CompensaAcqua, voce(compensa, 2));
  Testo(LBL_CompensaPress, voce(compensa, 3));
  Testo(LBL_CompAccDec, voce(compensa, 4));

  // Searched among the entries of the current language, the same ones voce then reads from.
  const int16_t param = MarcatoreInLingua(d, lingua, "[Frm_Param]");
  Testo(LBL_MassimoBenz, voce(param, 1) + " (" + voce(param, 4) + ")");
  Testo(LBL_MinimoBenz, voce(param, 2) + " (" + voce(param, 4) + ")");
  Testo(LBL_ContributoBenz, voce(param, 5));

  const int16_t matrice = MarcatoreInLingua(d, lingua, "[Frm_Matrix]");
  Testo(LBL_FiltroExtra, voce(matrice, 10));

  const int16_t cruscotto = ModLingue::TrovaMarcatore(d, "[Start_GSK_DASHBOARD]");
  Testo(LBL_Main_B1, voce(cruscotto, 14));
  Testo(LBL_Main_B2, voce(cruscotto, 15));
  Testo(LBL_Fast_1, voce(cruscotto, 16));
  Testo(LBL_Fast_2, voce(cruscotto, 16));
  Testo(LBL_Slow_1, voce(cruscotto, 17));
  Testo(LBL_Slow_2, voce(cruscotto, 17));

  // The font goes on after the captions, over every control of the page.
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

// Compares sizes in twips and returns at once when nothing has changed, which makes it cheap
// enough to call from every refresh. FattoreZoom is relative to the previous size, not the design
// size: going from 12000 to 15000 gives 1.25, and back again 0.8. scala_ gets the absolute size,
// so repeated resizing does not add up rounding errors in the ratio.
void FRM_GSKMain::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza == LarghezzaPrecedente && altezza == AltezzaPrecedente) return;
  // A page squeezed to nothing keeps its layout: there is no ratio to take.
  if (larghezza <= 0 || altezza <= 0 || LarghezzaPrecedente <= 0 || AltezzaPrecedente <= 0) return;
  FattoreZoom = static_cast<float>(larghezza) / static_cast<float>(LarghezzaPrecedente);
  scala_.Applica(larghezza, altezza);
  LarghezzaPrecedente = larghezza;
  AltezzaPrecedente = altezza;
  TK_RPM->Aggiorna_Parametri_Visuali();
  TK_Press->Aggiorna_Parametri_Visuali();
  TK_TRID->Aggiorna_Parametri_Visuali();
  // The cached picture must go even if its size already fits: a paint that came after the resize
  // but before this call has drawn the boxes at their old places into a picture of the new size.
  sfondo_ = QPixmap();
  update();
}

void FRM_GSKMain::paintEvent(QPaintEvent* evento) {
  auto disegna = [&](QPainter& p, const Disegno::Forma& f) { scala_.Disegna(p, f); };
  // The boxes and frames change only with the size: they are drawn once into a
  // picture, and every refresh only copies the part it needs and draws the lamps.
  const qreal dpr = devicePixelRatioF();
  // The picture is held in device pixels, so the test catches a new page size as well as a move to
  // a screen with another scale. A page of 800 x 400 at a ratio of 1.5 needs 1200 x 600.
  if (sfondo_.size() != size() * dpr) {
    sfondo_ = QPixmap(size() * dpr);
    sfondo_.setDevicePixelRatio(dpr);
    sfondo_.fill(Colori::ColoreQt(SFONDO));
    QPainter q(&sfondo_);
    q.setRenderHint(QPainter::Antialiasing);
    // Filled boxes first, then the dividing lines and value panels that lie on them; the other way
    // round the boxes would cover them.
    for (size_t i : {0u, 1u, 5u}) disegna(q, SHP[i]);
    for (size_t i : {2u, 3u, 4u}) disegna(q, SHP[i]);
    for (const auto& s : SHP_OBD) disegna(q, s);
    disegna(q, SHP_Contorno);
  }
  QPainter p(this);
  const QRect area = evento->rect();
  // The target is in page coordinates but the source is in the picture's own pixels, hence the
  // factor: at a ratio of 1.5 the point 10, 20 is copied from 15, 30.
  p.drawPixmap(area, sfondo_, QRectF(QPointF(area.topLeft()) * dpr, QSizeF(area.size()) * dpr));
  p.setRenderHint(QPainter::Antialiasing);
  for (const Disegno::Forma* l : Lampade()) {
    if (!l->visibile) continue;
    const QRectF r = DisegnoQt::InPixel(scala_.Scala(l->posto)).adjusted(-2, -2, 2, 2);
    if (evento->region().intersects(r.toAlignedRect())) disegna(p, *l);
  }
}

// The X combination needs exactly Shift, Ctrl and Alt: Meta is in the mask so that holding it as
// well prevents a match, while flags such as the keypad's are ignored. Escape works with any
// modifiers. Other keys go to QWidget, which leaves them for the parent.
void FRM_GSKMain::keyReleaseEvent(QKeyEvent* evento) {
  const Qt::KeyboardModifiers tasti =
      evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  if (evento->key() == Qt::Key_X && tasti == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
    // Stored before the signal, so that a directly connected slot already finds the new value. The
    // texts are reloaded once the signal has returned.
    finestraDatiAperta_ = -1;
    emit FinestraDatiRichiesta();
    CaricaLingua_Gen();
    return;
  }
  if (evento->key() == Qt::Key_Escape) {
    emit SelezioneSchedaRichiesta(SCHEDA_MENU);
    return;
  }
  QWidget::keyReleaseEvent(evento);
}
