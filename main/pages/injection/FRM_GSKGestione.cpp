/*
 * Builds a settings page for the low-rpm and high-rpm injection zones, shows the values the ECU
 * model holds and turns the user's choices into pending write commands. The constructor creates
 * the controls, lays them out, loads captions and lists and reads the defaults. After that,
 * PreparaPagina and BloccoAggiornato copy the model into the controls, guarded by InAggiornamento.
 * The click handlers go the other way: they check that the command slot is free, turn the chosen
 * entry into a configuration byte or a write record, and post one command. They leave ByteConfig
 * and the block table alone, so a later refresh shows what the ECU reports.
 */
#include "main/link/ModBlck.h"
#include "main/pages/injection/FRM_GSKGestione.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Sfondo.h"
#include "common/ui/Twips.h"
#include "main/link/ComandiPendenti.h"
#include "main/pages/shared/ModElenchi.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

using namespace ElementiBlocchi;

using namespace LogicaGestione;

namespace {

constexpr double PUNTI_PAGINA = 9.75;
constexpr int VOCE_SI = 18;  // "on"
constexpr int VOCE_NO = 19;  // "off"

// The marker's entry among the entries of one language; -1 when missing.
int16_t MarcatoreInLingua(const ClsLingue& d, int16_t lingua, std::string_view marcatore) {
  // The bound is inclusive, so the break on INT16_MAX is what ends the loop if the last entry is
  // 32767: one more increment would turn i into -32768, the condition would still hold and the
  // index would be negative.
  for (int16_t i = 0; i <= d.UboundVoci(); ++i) {
    if (d.VoceDizionario(lingua, i) == marcatore) return i;
    if (i == INT16_MAX) break;
  }
  return -1;
}

QPixmap Spunta() {
  QPixmap p(48, 48);
  // A new QPixmap has undefined content, so it is cleared to transparent before drawing; otherwise
  // the area around the tick could show random pixels on the button.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(0, 150, 0), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  g.drawPolyline(QPolygonF({QPointF(8, 26), QPointF(20, 38), QPointF(40, 10)}));
  return p;
}

// With destra true the tip lies at x = 40 and the base at x = 8; false mirrors this. CMDAdvanced
// shows the left arrow while the advanced frame is closed and the right one while it is open.
QPixmap Freccia(bool destra) {
  QPixmap p(48, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(60, 60, 60));
  if (destra)
    g.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(40, 16), QPointF(8, 28)}));
  else
    g.drawPolygon(QPolygonF({QPointF(40, 4), QPointF(8, 16), QPointF(40, 28)}));
  return p;
}

QPixmap Sequenza() {
  QPixmap p(48, 32);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(QColor(40, 40, 40), 3));
  // Four rising bars on one base line: they stand at x = 6, 17, 28 and 39 and are 5, 10, 15 and 20
  // pixels high, so the last one runs from y = 26 up to y = 6.
  for (int k = 0; k < 4; ++k) g.drawLine(6 + k * 11, 26, 6 + k * 11, 26 - 5 * (k + 1));
  return p;
}

}  // namespace

FRM_GSKGestione::FRM_GSKGestione(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FRM_GSKGestione"), amb_(ambiente), scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFont(DisegnoQt::Carattere("Arial", PUNTI_PAGINA, true));
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  // The pictures come before CreaControlli because that method already puts frecciaSinistra_ on
  // the advanced button; a null pixmap would leave the button without its arrow.
  immagineOk_ = Spunta();
  frecciaDestra_ = Freccia(true);
  frecciaSinistra_ = Freccia(false);
  CreaControlli();
  // Form_Load fills and scales controls through their member pointers, so it can run only after
  // CreaControlli has set them.
  Form_Load();
  hide();
}

// The controls are raw pointers, but each has the page or FRM_ADV as its Qt parent, which deletes
// it; nothing has to be freed here.
FRM_GSKGestione::~FRM_GSKGestione() = default;

// ---- Controls ------------------------------------------------------------------------

QLabel* FRM_GSKGestione::Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h, bool destra) {
  // The parent owns the label. Registering it in scala_ with its design rectangle in twips is what
  // lets the later calls of Applica place it; a control left out would not follow the page size.
  auto* e = new QLabel(genitore);
  e->setObjectName(nome);
  e->setWordWrap(true);
  e->setAlignment((destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

QComboBox* FRM_GSKGestione::Combo(QWidget* genitore, const char* nome, int l, int t, int w, int h, bool modificabile) {
  auto* c = new QComboBox(genitore);
  c->setObjectName(nome);
  c->setEditable(modificabile);
  // Typing never adds an entry: only the list's entries write.
  c->setInsertPolicy(QComboBox::NoInsert);
  c->setMaxVisibleItems(16);
  QPalette pal = c->palette();
  // Both roles get the colour because styles usually paint the field of an editable combo with
  // Base and that of a fixed list with Button; setting one alone would give the page two kinds of
  // combo.
  pal.setColor(QPalette::Base, Colori::ColoreQt(COLORE_COMBO));
  pal.setColor(QPalette::Button, Colori::ColoreQt(COLORE_COMBO));
  c->setPalette(pal);
  scala_.Aggiungi(*c, l, t, w, h);
  // The design height is kept beside the combo because Applica scales the height as well;
  // Form_Load and Sincronizza use this list to set it back after each layout.
  altezzeCombo_.emplace_back(c, h);
  return c;
}

// A box that can neither be edited nor take the focus. The page uses it for the notices that cover
// the locked options, so neither Tab nor a click moves the focus there.
QLineEdit* FRM_GSKGestione::Casella(const char* nome, int l, int t, int w, int h) {
  auto* e = new QLineEdit(this);
  e->setObjectName(nome);
  e->setReadOnly(true);
  e->setFrame(false);
  e->setFocusPolicy(Qt::NoFocus);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

PulsanteGsk* FRM_GSKGestione::Opzione(const char* nome, int gruppo, int l, int t) {
  auto* p = new PulsanteGsk(this);
  p->setObjectName(nome);
  p->Modo(PulsanteGsk::ModoPulsante::Opzione);
  // The low-rpm row uses group 2 and the high-rpm row group 1. One number for both would put all
  // six buttons into a single group, although each zone has a choice of its own.
  p->GruppoOpzione(gruppo);
  p->setFocusPolicy(Qt::NoFocus);
  p->BackColor(0xFFFFFF);
  scala_.Aggiungi(*p, l, t, 375, 375, false);
  return p;
}

// Positions are in twips, 15 to a pixel at 96 dpi, so the 12000 wide outline is 800 pixels there.
// The shapes are data drawn by paintEvent and lie beneath the child widgets. Among sibling widgets
// the one created later lies on top until something is raised, and the refresh relies on this
// where controls share a place.
void FRM_GSKGestione::CreaControlli() {
  SHP_Contorno = Disegno::NuovaForma(Disegno::TipoForma::Rettangolo, 0, 0, 12000, 7035, 3, 0, false);
  SHP[0] = Disegno::NuovaForma(Disegno::TipoForma::RettangoloArrotondato, 300, 180, 7335, 855, 1, 0xFFFFFF, true);
  SHP[5] = Disegno::NuovaForma(Disegno::TipoForma::RettangoloArrotondato, 7860, 180, 3915, 855, 1, 0xFFFFFF, true);
  SHP[1] = Disegno::NuovaForma(Disegno::TipoForma::RettangoloArrotondato, 240, 1200, 11535, 2055, 1, 0xFFFFFF, true);
  SHP[4] = Disegno::NuovaForma(Disegno::TipoForma::Rettangolo, 6030, 2040, 15, 975, 1, 0x999999, true);
  SHP[3] = Disegno::NuovaForma(Disegno::TipoForma::RettangoloArrotondato, 240, 3420, 11535, 2655, 1, 0xFFFFFF, true);
  SHP[2] = Disegno::NuovaForma(Disegno::TipoForma::Rettangolo, 6030, 4260, 15, 1575, 1, 0x999999, true);
  // Each lamp starts 420 twips left of its caption, for example 180 and 600. With a lamp width of
  // 375 this leaves a gap of 45, so both arrays have to be changed together.
  const int lampadeL[4] = {180, 3240, 6300, 9540};
  const int etichetteL[4] = {600, 3660, 6720, 9960};
  for (size_t k = 0; k < 4; ++k) {
    ImgMaxMinCon[k] =
        Disegno::NuovaForma(Disegno::TipoForma::Cerchio, lampadeL[k], 6180, 375, 495, 1, COLORE_LAMPADA_SPENTA, true);
    // The lamps and their captions start hidden; AggiornaStatoEcu_FrmParam shows those that apply
    // to the current state.
    ImgMaxMinCon[k].visibile = false;
  }

  // Injection-mode row and the advanced-settings button.
  lblAnticipo = new QLineEdit(this);
  lblAnticipo->setObjectName("lblAnticipo");
  lblAnticipo->setReadOnly(true);
  lblAnticipo->setFrame(false);
  // A read-only box that serves as a label: it takes the focus but shows no caret.
  lblAnticipo->setCursor(Qt::ArrowCursor);
  lblAnticipo->setStyleSheet("QLineEdit { background: white; }");
  lblAnticipo->setContextMenuPolicy(Qt::NoContextMenu);
  scala_.Aggiungi(*lblAnticipo, 540, 420, 2715, 375);
  LblStatoAnticipoVal = Etichetta(this, "LblStatoAnticipoVal", 3360, 420, 3195, 405);
  LblStatoAnticipoVal->setFrameShape(QFrame::Box);
  LblStatoAnticipoVal->setAlignment(Qt::AlignCenter);
  Sfondo::Imposta(*LblStatoAnticipoVal, COLORE_COMBO, true);
  CmdSeqInj = new PulsanteGsk(this);
  CmdSeqInj->setObjectName("CmdSeqInj");
  CmdSeqInj->Picture(Sequenza());
  CmdSeqInj->BackColor(0xE0E0E0);
  scala_.Aggiungi(*CmdSeqInj, 6660, 420, 675, 375, false);
  connect(CmdSeqInj, &PulsanteGsk::Click, this, &FRM_GSKGestione::CmdSeqInj_Click);
  CMDAdvanced = new PulsanteGsk(this);
  CMDAdvanced->setObjectName("CMDAdvanced");
  // The left arrow stands for the closed frame and matches the hide() of FRM_ADV at the end of its
  // setup; CMDAdvanced_Click swaps the picture together with the frame.
  CMDAdvanced->Picture(frecciaSinistra_);
  CMDAdvanced->BackColor(0xE0E0E0);
  scala_.Aggiungi(*CMDAdvanced, 8040, 360, 915, 495, false);
  connect(CMDAdvanced, &PulsanteGsk::Click, this, &FRM_GSKGestione::CMDAdvanced_Click);
  LAB_ADVPAR = Etichetta(this, "LAB_ADVPAR", 9120, 420, 2475, 495);

  // Low-rpm zone.
  FrmBassiRPM = Etichetta(this, "FrmBassiRPM", 540, 1440, 2715, 375);
  const int labLowL[3] = {3600, 6360, 9120};
  const int labLowH[3] = {375, 975, 975};
  const int optLowL[3] = {5640, 8400, 11160};
  const char* nomiLabLow[3] = {"laboptionLow(0)", "laboptionLow(1)", "laboptionLow(2)"};
  const char* nomiOptLow[3] = {"optionLow(0)", "optionLow(1)", "optionLow(2)"};
  for (size_t k = 0; k < 3; ++k) {
    laboptionLow[k] = Etichetta(this, nomiLabLow[k], labLowL[k], 1440, 1995, labLowH[k], true);
    laboptionLow[k]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    optionLow[k] = Opzione(nomiOptLow[k], 2, optLowL[k], 1440);
    // k is captured by value, so each button keeps its own index after the loop has ended. With
    // this as the context object, the connection also ends when the page is destroyed.
    connect(optionLow[k], &PulsanteGsk::Click, this, [this, k] { optionLow_Click(static_cast<int>(k)); });
  }
  // The notice for locked options. It spans 6270 to 11565 and so covers options 1 and 2 with their
  // captions, while option 0, which ends at 5640 + 375 = 6015, stays free to click.
  txtlaboptionEnable = Casella("txtlaboptionEnable", 6270, 1410, 5295, 735);
  lblGiriMinimo = Etichetta(this, "lblGiriMinimo", 540, 2040, 3255, 375);
  cmbGiriMinimo = Combo(this, "cmbGiriMinimo", 3900, 2040, 1875, 405, false);
  lblGiriA = Etichetta(this, "lblGiriA", 540, 2640, 3255, 375);
  cmbGiriA = Combo(this, "cmbGiriA", 3900, 2640, 1875, 405, false);
  LblNumIniettateRientro = Etichetta(this, "LblNumIniettateRientro", 6300, 2640, 3255, 375);
  CmbNumIniettateRientro = Combo(this, "CmbNumIniettateRientro", 9660, 2640, 1875, 405, false);

  // High-rpm zone.
  FrmAltiRPM = Etichetta(this, "FrmAltiRPM", 540, 3660, 2715, 375);
  const int labHighL[3] = {3120, 5880, 8640};
  const int labHighW[3] = {1995, 1995, 2475};
  const int labHighH[3] = {495, 495, 975};
  const int optHighL[3] = {5160, 7920, 11160};
  const char* nomiLabHigh[3] = {"laboptionHigh(0)", "laboptionHigh(1)", "laboptionHigh(2)"};
  const char* nomiOptHigh[3] = {"optionHigh(0)", "optionHigh(1)", "optionHigh(2)"};
  for (size_t k = 0; k < 3; ++k) {
    laboptionHigh[k] = Etichetta(this, nomiLabHigh[k], labHighL[k], 3660, labHighW[k], labHighH[k], true);
    laboptionHigh[k]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    optionHigh[k] = Opzione(nomiOptHigh[k], 1, optHighL[k], 3660);
    connect(optionHigh[k], &PulsanteGsk::Click, this, [this, k] { optionHigh_Click(static_cast<int>(k)); });
  }
  txtlaboptionEnable2 = Casella("txtlaboptionEnable2", 6210, 3660, 5295, 735);
  // LBL_MAXPOWER_RANGE and LBL_CONTRIB_RANGE share one place; AggiornaAltiGiri shows the one that
  // fits the mode, so their visibility must always be switched as a pair.
  LBL_MAXPOWER_RANGE = Etichetta(this, "LBL_MAXPOWER_RANGE", 540, 4260, 2175, 1035);
  LBL_CONTRIB_RANGE = Etichetta(this, "LBL_CONTRIB_RANGE", 540, 4260, 2175, 1035);
  LBL_CONTRIB_DA = Etichetta(this, "LBL_CONTRIB_DA", 2820, 4260, 975, 435);
  LBL_CONTRIB_A = Etichetta(this, "LBL_CONTRIB_A", 2820, 4860, 975, 435);
  const char* nomiDa[2] = {"cmbGiriDa(0)", "cmbGiriDa(1)"};
  const char* nomiFine[2] = {"cmbGiriFine(0)", "cmbGiriFine(1)"};
  const char* nomiTempo[2] = {"cmbTempoInjBen(0)", "cmbTempoInjBen(1)"};
  // Two-line captions, a little taller than the combo they are centred on.
  lblTempoInjBen = Etichetta(this, "lblTempoInjBen", 540, 5430, 3375, 480);
  for (size_t k = 0; k < 2; ++k) {
    // Two sets of combos lie exactly on each other: index 0 belongs to high-rpm mode 0x40 and
    // index 1 to mode 0x80. AggiornaAltiGiri enables the right set and raises it.
    cmbGiriDa[k] = Combo(this, nomiDa[k], 3900, 4260, 1875, 405, true);
    cmbGiriFine[k] = Combo(this, nomiFine[k], 3900, 4860, 1875, 405, true);
    cmbTempoInjBen[k] = Combo(this, nomiTempo[k], 3900, 5460, 1875, 405, true);
    const int i = static_cast<int>(k);
    // activated fires for a choice by the user and not for setCurrentIndex, so filling or
    // refreshing a list posts no write. Choosing the entry that is already shown does fire it, and
    // the value is written again.
    connect(cmbGiriDa[k], &QComboBox::activated, this, [this, i] { cmbGiriDa_Click(i); });
    connect(cmbGiriFine[k], &QComboBox::activated, this, [this, i] { cmbGiriFine_Click(i); });
    connect(cmbTempoInjBen[k], &QComboBox::activated, this, [this, i] { cmbTempoInjBen_Click(i); });
  }
  lblValoreContr = Etichetta(this, "lblValoreContr", 6300, 4830, 3255, 480);
  cmbValoreContr = Combo(this, "cmbValoreContr", 9660, 4860, 1875, 405, true);
  LblTempoMortoBenz = Etichetta(this, "LblTempoMortoBenz", 6300, 5430, 3255, 480);
  CmbTempoMortoBenz = Combo(this, "CmbTempoMortoBenz", 9660, 5460, 1875, 405, true);
  // The dead-time buttons share the combo's place (the page entry shows the combo).
  LblTDeadB = Etichetta(this, "LblTDeadB", 6300, 5460, 3255, 435);
  LblTDeadBenz = Etichetta(this, "LblTDeadBenz", 10080, 5460, 615, 405);
  LblTDeadBenz->setAlignment(Qt::AlignCenter);
  {
    const char* nomi[3] = {"CmdTDeadB(0)", "CmdTDeadB(1)", "CmdTDeadB(2)"};
    const char* testi[3] = {"+", "-", "D"};
    // The index order differs from the screen order: from left to right the user sees "-" (index
    // 1), the value, "+" (index 0) and "D" (index 2). The handler gets the index, so sorting these
    // arrays by position would swap the functions.
    const int sinistra[3] = {10710, 9660, 11130};
    for (size_t k = 0; k < 3; ++k) {
      CmdTDeadB[k] = new PulsanteGsk(this);
      CmdTDeadB[k]->setObjectName(nomi[k]);
      CmdTDeadB[k]->Caption(testi[k]);
      CmdTDeadB[k]->BackColor(0xE0E0E0);
      scala_.Aggiungi(*CmdTDeadB[k], sinistra[k], 5460, 405, 405, false);
      const int i = static_cast<int>(k);
      connect(CmdTDeadB[k], &PulsanteGsk::Click, this, [this, i] { CmdTDeadB_Click(i); });
    }
  }
  const char* nomiLamp[4] = {"LblMaxMinCon(0)", "LblMaxMinCon(1)", "LblMaxMinCon(2)", "LblMaxMinCon(3)"};
  for (size_t k = 0; k < 4; ++k) {
    LblMaxMinCon[k] = Etichetta(this, nomiLamp[k], etichetteL[k], 6240, 2400, 375);
    LblMaxMinCon[k]->hide();
  }

  // The advanced frame, over the high-rpm zone.
  FRM_ADV = new QFrame(this);
  FRM_ADV->setObjectName("FRM_ADV");
  FRM_ADV->setFrameShape(QFrame::NoFrame);
  Sfondo::Imposta(*FRM_ADV, 0xFFFFFF, true);
  // Children of the frame are placed from its own corner. A combo at 3420 therefore stands at 480
  // + 3420 = 3900 on the page, in line with the combos of the zones below it.
  scala_.Aggiungi(*FRM_ADV, 480, 3510, 11055, 2475);
  LblTempoMortoGas = Etichetta(FRM_ADV, "LblTempoMortoGas", 120, 120, 3135, 375, true);
  CmbTempoMortoGas = Combo(FRM_ADV, "CmbTempoMortoGas", 3420, 120, 1875, 405, true);
  LblMonoFuel = Etichetta(FRM_ADV, "LblMonoFuel", 120, 660, 3135, 375, true);
  CmbMonoFuel = Combo(FRM_ADV, "CmbMonoFuel", 3420, 660, 1875, 405, false);
  lblIsteresi = Etichetta(FRM_ADV, "lblIsteresi", 120, 1200, 3135, 375, true);
  CmbSwtchIsteresi = Combo(FRM_ADV, "CmbSwtchIsteresi", 3420, 1200, 1875, 405, false);
  // This divider is a widget and not a painted shape like the other SHP entries: what the page
  // paints lies under its children, so the opaque frame would cover it.
  SHP6_ = new QFrame(FRM_ADV);
  SHP6_->setObjectName("SHP(6)");
  Sfondo::Imposta(*SHP6_, 0x999999, true);
  scala_.Aggiungi(*SHP6_, 5580, 60, 15, 2295, false);
  lbl_maxduty_enter = Etichetta(FRM_ADV, "lbl_maxduty_enter", 5760, 120, 3135, 375, true);
  cmb_maxduty_enter = Combo(FRM_ADV, "cmb_maxduty_enter", 9060, 120, 1875, 405, false);
  lbl_maxduty_time = Etichetta(FRM_ADV, "lbl_maxduty_time", 5760, 600, 3135, 375, true);
  cmb_maxduty_time = Combo(FRM_ADV, "cmb_maxduty_time", 9060, 600, 1875, 405, false);
  lbl_maxduty_isteresi = Etichetta(FRM_ADV, "lbl_maxduty_isteresi", 5760, 1080, 3135, 375, true);
  cmb_maxduty_isteresi = Combo(FRM_ADV, "cmb_maxduty_isteresi", 9060, 1080, 1875, 405, false);
  lbl_maxp_isteresi_rpm = Etichetta(FRM_ADV, "lbl_maxp_isteresi_rpm", 5760, 1560, 3135, 375, true);
  cmb_maxp_isteresi_rpm = Combo(FRM_ADV, "cmb_maxp_isteresi_rpm", 9060, 1560, 1875, 405, false);
  lbl_maxp_isteresi_tinj = Etichetta(FRM_ADV, "lbl_maxp_isteresi_tinj", 5760, 2040, 3135, 375, true);
  cmb_maxp_isteresi_tinj = Combo(FRM_ADV, "cmb_maxp_isteresi_tinj", 9060, 2040, 1875, 405, false);
  FRM_ADV->hide();

  // The signal's index argument is dropped; the handlers ask the combo itself, which already holds
  // the new index when activated is sent.
  auto clic = [this](QComboBox* c, void (FRM_GSKGestione::*h)()) {
    connect(c, &QComboBox::activated, this, [this, h] { (this->*h)(); });
  };
  clic(cmbValoreContr, &FRM_GSKGestione::cmbValoreContr_Click);
  clic(CmbTempoMortoBenz, &FRM_GSKGestione::CmbTempoMortoBenz_Click);
  clic(cmbGiriMinimo, &FRM_GSKGestione::cmbGiriMinimo_Click);
  clic(cmbGiriA, &FRM_GSKGestione::cmbGiriA_Click);
  clic(CmbNumIniettateRientro, &FRM_GSKGestione::CmbNumIniettateRientro_Click);
  clic(CmbTempoMortoGas, &FRM_GSKGestione::CmbTempoMortoGas_Click);
  clic(CmbMonoFuel, &FRM_GSKGestione::CmbMonoFuel_Click);
  clic(CmbSwtchIsteresi, &FRM_GSKGestione::CmbSwtchIsteresi_Click);
  clic(cmb_maxduty_enter, &FRM_GSKGestione::cmb_maxduty_enter_Click);
  clic(cmb_maxduty_time, &FRM_GSKGestione::cmb_maxduty_time_Click);
  clic(cmb_maxduty_isteresi, &FRM_GSKGestione::cmb_maxduty_isteresi_Click);
  clic(cmb_maxp_isteresi_rpm, &FRM_GSKGestione::cmb_maxp_isteresi_rpm_Click);
  clic(cmb_maxp_isteresi_tinj, &FRM_GSKGestione::cmb_maxp_isteresi_tinj_Click);
}

// ---- Load, captions, lists -----------------------------------------------------------

void FRM_GSKGestione::Form_Load() {
  ScalaFont = 1.0f;
  // Sincronizza compares the page with these two values and divides by the width, so they must be
  // set before the first resize is handled.
  LarghezzaRiferimento = LARGHEZZA_PROGETTO;
  AltezzaRiferimento = ALTEZZA_PROGETTO;
  Sfondo::Imposta(*this, COLORE_SFONDO, true);
  SHP_Contorno.coloreBordo = COLORE_CONTORNO;
  // The first layout at the design size makes the fonts whole points.
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  // Applica has just scaled the combos like any other control, so their fixed height is restored
  // after it and not before.
  for (auto& [combo, altezza] : altezzeCombo_) combo->resize(combo->width(), Twips::InPixel(altezza));
  CaricaLingua();
  RiempiCmbSwtch();
  SettaDeffoInit();
}

// Sets the text of a label or a line edit after converting it for the dictionary's font. Any other
// kind of widget, and a null pointer, fails both casts and is left alone.
void FRM_GSKGestione::Testo(QWidget* controllo, const std::string& testo) {
  const QString t = ModLingue::TestoSchermo(amb_.Lingue.Font, testo);
  if (auto* l = qobject_cast<QLabel*>(controllo))
    l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(controllo))
    e->setText(t);
}

void FRM_GSKGestione::Riempi(QComboBox* combo, const Voci& voci) {
  // Clearing first lets a list be filled again, for instance after a change of language, without
  // doubled entries. The old selection is lost with it, so the caller needs a refresh to show the
  // value again.
  combo->clear();
  for (const std::string& v : voci) combo->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, v));
  // Filling a list leaves it without a selection, as the refresh expects.
  combo->setCurrentIndex(-1);
}

void FRM_GSKGestione::CaricaLingua() {
  const ContestoLingue& lingue = amb_.Lingue;
  const ClsLingue& d = lingue.Dizionario;
  const int16_t seq = ModLingue::TrovaMarcatore(d, "[FrmSeqInj]");
  const int16_t config = ModLingue::TrovaMarcatore(d, "[Frm_Config]");
  const int16_t mapObd = ModLingue::TrovaMarcatore(d, "[Frm_MapObd]");
  // "[Frm_Param]" is looked up among the current language's own entries.
  const int16_t param = MarcatoreInLingua(d, d.IdLingua(), "[Frm_Param]");
  // Both marker positions are kept because texts are still looked up later: CmbTempoMortoGas_Click
  // reads its question from this one, AggiornaStatoAnticipo the type name from the next.
  IndiceVoceFrmParam = param;
  IndiceVoceFrmSeqInj = seq;
  auto voce = [&](int16_t m, int k) { return ModLingue::VoceDopoMarcatore(d, m, k); };
  auto p = [&](int k) { return voce(param, k); };

  TestoSequenzaAnticipata = voce(seq, 20);
  TestoSequenzaNormale = voce(seq, 21);
  Testo(lblIsteresi, voce(config, 13));
  Testo(lblAnticipo, voce(config, 47));
  Testo(LblMonoFuel, voce(config, 48));
  Testo(FrmAltiRPM, p(1));
  Testo(FrmBassiRPM, p(2));
  // The two zones share the captions of options 0 and 1 (entries 3 and 4); the third option has
  // its own, entry 5 for high rpm and entry 12 for low rpm.
  Testo(laboptionHigh[0], p(3));
  Testo(laboptionLow[0], p(3));
  Testo(laboptionHigh[1], p(4));
  Testo(laboptionLow[1], p(4));
  Testo(laboptionHigh[2], p(5));
  Testo(LBL_CONTRIB_RANGE, p(6));
  Testo(lblTempoInjBen, p(7));
  Testo(lblValoreContr, p(8));
  Testo(lblGiriMinimo, p(9));
  Testo(lblGiriA, p(10));
  Testo(LBL_MAXPOWER_RANGE, p(11));
  Testo(laboptionLow[2], p(12));
  Testo(LblTempoMortoGas, p(13));
  Testo(LblTempoMortoBenz, p(14));
  Testo(LblTDeadB, p(14));
  Testo(LblNumIniettateRientro, p(15));
  Testo(lbl_maxduty_enter, p(17));
  Testo(lbl_maxduty_time, p(18));
  Testo(lbl_maxduty_isteresi, p(19));
  Testo(lbl_maxp_isteresi_rpm, p(20));
  Testo(lbl_maxp_isteresi_tinj, p(21));
  for (size_t k = 0; k < 4; ++k) Testo(LblMaxMinCon[k], p(22 + static_cast<int>(k)));
  Testo(LBL_CONTRIB_DA, p(28));
  Testo(LBL_CONTRIB_A, p(29));
  Testo(txtlaboptionEnable, p(31));
  Testo(txtlaboptionEnable2, p(31));
  Testo(LAB_ADVPAR, voce(mapObd, 42));

  // "Off" has to come first: the refresh selects index 1 for a set bit and 0 for a clear one, and
  // the click handlers write the index back the same way. The reverse order would invert both
  // switches.
  const Voci siNo{lingue.Voce(VOCE_NO), lingue.Voce(VOCE_SI)};
  Riempi(CmbMonoFuel, siNo);
  Riempi(cmb_maxduty_enter, siNo);
  Riempi(cmb_maxduty_time, VociPasso(96, 7200));
  Riempi(cmb_maxduty_isteresi, VociPasso(96, 4800));
  Riempi(cmb_maxp_isteresi_tinj, VociPasso(96, 4800));
  Riempi(cmb_maxp_isteresi_rpm, VociPasso(50, 750));
  ModMain::ApplicaFontForm(*this, lingue.Font.Charset, lingue.Font.Nome);
}

void FRM_GSKGestione::RiempiCmbSwtch() { RiempiCmbSwtch(amb_.Tabelle.RigheFileTabelle); }

void FRM_GSKGestione::RiempiCmbSwtch(const std::vector<std::string>& righe) {
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  const ListeGestione l = LeggiListe(righe);
  // Each list is replaced only when it was found in the lines; a missing one leaves its combo with
  // the entries it had. A refresh then shows a value without a matching entry as bare text or as
  // an empty selection.
  if (l.TrovatoGiriBanda) {
    // The start and the end of a band are chosen from the same list; k picks the list of the mode,
    // as it does for the stacked combos.
    for (size_t k = 0; k < 2; ++k) {
      Riempi(cmbGiriDa[k], VociDaLista(l.GiriBanda[k]));
      Riempi(cmbGiriFine[k], VociDaLista(l.GiriBanda[k]));
    }
  }
  if (l.TrovatoIsteresi) Riempi(CmbSwtchIsteresi, VociDaLista(l.Isteresi));
  if (l.TrovatoGiriA) Riempi(cmbGiriA, VociDaLista(l.GiriA));
  if (l.TrovatoGiriMinimo) Riempi(cmbGiriMinimo, VociDaLista(l.GiriMinimo));
  if (l.TrovatoNumIniettate) Riempi(CmbNumIniettateRientro, VociDaLista(l.NumIniettateRientro));
  if (l.TrovatoTempoInjBen) {
    for (size_t k = 0; k < 2; ++k) Riempi(cmbTempoInjBen[k], VociMillisecondi(l.TempoInjBen[k], sep));
  }
  if (l.TrovatoContributo) Riempi(cmbValoreContr, VociMillisecondi(l.Contributo, sep));
  if (l.TrovatoTempoMorto) {
    // Petrol and gas dead time offer the same entries but are stored apart: petrol in
    // configuration byte 1, gas in an element of BLOCCO_SERVIZIO.
    Riempi(CmbTempoMortoBenz, VociMillisecondi(l.TempoMorto, sep));
    Riempi(CmbTempoMortoGas, VociMillisecondi(l.TempoMorto, sep));
  }
}

void FRM_GSKGestione::SettaDeffoInit() {
  // The namespace must be written out: inside the class the plain name finds this method, which
  // takes no argument. The result serves OpzioneAltiGiri and the dead-time buttons.
  Default = LogicaGestione::SettaDeffoInit(amb_.Tabelle.RigheFileTabelle);
}

// ---- Refresh -------------------------------------------------------------------------

std::optional<int32_t> FRM_GSKGestione::Valore(int32_t blocco, int32_t elemento) const {
  // Blocks and elements are checked against the table's real size, because a block may not be
  // filled yet or be shorter than expected. Most callers leave their control unchanged on nullopt,
  // so a missing value is not mistaken for 0.
  const std::vector<RecBloccoEcu>& t = amb_.Modello.TabellaBlocchi;
  if (blocco < 0 || static_cast<size_t>(blocco) >= t.size()) return std::nullopt;
  const std::vector<int32_t>& v = t[static_cast<size_t>(blocco)].Valori;
  if (elemento < 0 || static_cast<size_t>(elemento) >= v.size()) return std::nullopt;
  return v[static_cast<size_t>(elemento)];
}

// Turns the shown entries back into dictionary text, the reverse of Riempi, so that the search
// functions compare the stored form and not the one converted for the font.
Voci FRM_GSKGestione::VociCombo(const QComboBox* combo) const {
  Voci voci;
  for (int i = 0; i < combo->count(); ++i)
    voci.push_back(ModLingue::TestoDaSchermo(amb_.Lingue.Font, combo->itemText(i)));
  return voci;
}

std::string FRM_GSKGestione::VoceScelta(const QComboBox* combo) const {
  // The text comes from the list entry and not from the edit field, so text typed into an editable
  // combo is not taken as a value. Without a selection, as when an ECU value outside the list is
  // shown, the result is empty.
  const int i = combo->currentIndex();
  if (i < 0) return {};
  return ModLingue::TestoDaSchermo(amb_.Lingue.Font, combo->itemText(i));
}

void FRM_GSKGestione::Seleziona(QComboBox* combo, int indice, const std::string* testo) {
  // Index -1 clears the selection. If the caller passes no text for that case, the combo simply
  // ends up empty.
  combo->setCurrentIndex(indice);
  // A value the list lacks: shown as the ECU holds it.
  if (indice < 0 && testo) ModElenchi::MostraFuoriElenco(*combo, ModLingue::TestoSchermo(amb_.Lingue.Font, *testo));
}

// Moves the tick to one button of the group and remembers it. -1 fits no button and clears all
// three, which is how a mode without an option of its own is shown.
void FRM_GSKGestione::Marca(std::array<PulsanteGsk*, 3>& gruppo, int& marca, int scelta) {
  marca = scelta;
  for (size_t k = 0; k < 3; ++k) gruppo[k]->Picture(static_cast<int>(k) == scelta ? immagineOk_ : QPixmap());
}

void FRM_GSKGestione::AggiornaSelezioni() {
  // While this flag is set the click handlers return at once, so changing the controls here cannot
  // post a write. Both refresh methods have to return before it is cleared.
  InAggiornamento = true;
  AggiornaAltiGiri();
  AggiornaBassiGiri();
  // AggiornaAltiGiri raises combos of the page, which would put them in front of an open advanced
  // frame; raising the frame last restores the order. isHidden also gives the frame's own state
  // while the whole page is not shown.
  if (!FRM_ADV->isHidden()) FRM_ADV->raise();
  // Moves the focus to the read-only caption, away from the combos, so that a key or the mouse
  // wheel after a refresh does not act on a value by chance.
  lblAnticipo->setFocus();
  InAggiornamento = false;
}

void FRM_GSKGestione::AggiornaAltiGiri() {
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  // The bytes used on this page: 0 band end, 1 petrol dead time, 6 minimum rpm, 7 upper rpm, 8
  // band start, 9 injection-time threshold, 10 contribution, 15 the modes of both zones. The click
  // handlers write the same positions, so a change here needs its match there.
  const ByteConfigurazione& b = amb_.Modello.ByteConfig;
  const std::optional<int32_t> e33 = Valore(BLOCCO_CONFIGURAZIONE, 33);
  // 1. and 2. Hysteresis and its lock.
  if (const std::optional<int32_t> e34 = Valore(BLOCCO_CONFIGURAZIONE, 34))
    Seleziona(CmbSwtchIsteresi, IsteresiDecelerazione(VociCombo(CmbSwtchIsteresi), *e34, sep));
  // Bit 0x02 of element 33 locks the hysteresis and bit 0x01 the options. With 33 = 0x03 both are
  // locked, with 0x02 only this combo. When the element is missing the controls keep their state.
  if (e33) CmbSwtchIsteresi->setEnabled((*e33 & 0x02) == 0);
  // 3. Options lock.
  if (e33) {
    const bool bloccate = (*e33 & 0x01) != 0;
    // Option 0 is left enabled, so the zone can still be switched to its basic mode while the
    // other two are locked.
    optionHigh[1]->Enabled(!bloccate);
    optionHigh[2]->Enabled(!bloccate);
    txtlaboptionEnable2->setVisible(bloccate);
    if (bloccate) txtlaboptionEnable2->raise();
  }
  // 4. High-rpm mode.
  const int modo = b[15] & 0xC0;
  const int scelta = modo == 0x00 ? 0 : modo == 0x40 ? 1 : modo == 0x80 ? 2 : -1;
  for (size_t k = 0; k < 3; ++k) optionHigh[k]->Value(static_cast<int>(k) == scelta);
  Marca(optionHigh, MarcaAlti, scelta);
  // The names refer to the combo set and not to the option: zero enables set 0 in mode 0x40, uno
  // enables set 1 in mode 0x80. In modes 0x00 and 0xC0 both sets are disabled.
  const bool zero = modo == 0x40;
  const bool uno = modo == 0x80;
  for (QComboBox* c : {cmbGiriDa[0], cmbGiriFine[0], cmbTempoInjBen[0]}) c->setEnabled(zero);
  for (QComboBox* c : {cmbGiriDa[1], cmbGiriFine[1], cmbTempoInjBen[1]}) c->setEnabled(uno);
  cmbValoreContr->setEnabled(uno);
  // Mode 0xC0 leaves the petrol dead time as the previous refresh set it.
  if (modo != 0xC0) CmbTempoMortoBenz->setEnabled(uno);
  LBL_CONTRIB_RANGE->setVisible(uno);
  LBL_MAXPOWER_RANGE->setVisible(!uno);
  cmbGiriFine[1]->setVisible(uno);
  cmbGiriFine[0]->setVisible(!uno);
  // Set 1 was created later and would lie on top, so in every mode but 0x80 set 0 has to be
  // raised. Otherwise the user would see the disabled combos of the other mode.
  const size_t davanti = uno ? 1 : 0;
  for (QComboBox* c : {cmbGiriDa[davanti], cmbGiriFine[davanti], cmbTempoInjBen[davanti]}) c->raise();
  // 5. Gas dead time.
  if (const std::optional<int32_t> e0 = Valore(BLOCCO_SERVIZIO, 0)) {
    // The text is built before the search because Seleziona shows it when the list has no entry
    // for the value; the ECU's real value then stays visible instead of an empty box.
    const std::string t = TestoTempoMortoGas(*e0, sep);
    Seleziona(CmbTempoMortoGas, TempoMortoGas(VociCombo(CmbTempoMortoGas), *e0, sep), &t);
  }
  // 6. Monofuel.
  AggiornaMonoFuel();
  // 7. to 11. Bands, threshold, contribution, petrol dead time.
  for (QComboBox* c : cmbGiriDa) {
    // Both combos of a stacked pair get the same byte, so the one underneath is already right when
    // a change of mode brings it to the front.
    const std::string t = TestoGiri(b[8]);
    Seleziona(c, InizioBanda(VociCombo(c), b[8], sep), &t);
  }
  for (QComboBox* c : cmbGiriFine) {
    const std::string t = TestoGiri(b[0]);
    Seleziona(c, FineBanda(VociCombo(c), b[0], sep), &t);
  }
  for (QComboBox* c : cmbTempoInjBen) {
    const std::string t = TestoSogliaTempoBenzina(b[9], sep);
    Seleziona(c, SogliaTempoBenzina(VociCombo(c), b[9], sep), &t);
  }
  {
    const std::string t = TestoPasso32(b[10], sep);
    Seleziona(cmbValoreContr, Passo32(VociCombo(cmbValoreContr), b[10], sep), &t);
  }
  Testo(LblTDeadBenz, TestoPasso32(b[1], sep));
  {
    const std::string t = TestoPasso32(b[1], sep);
    Seleziona(CmbTempoMortoBenz, Passo32(VociCombo(CmbTempoMortoBenz), b[1], sep), &t);
  }
}

void FRM_GSKGestione::AggiornaBassiGiri() {
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  const ByteConfigurazione& b = amb_.Modello.ByteConfig;
  // 1. Options lock.
  if (const std::optional<int32_t> e33 = Valore(BLOCCO_CONFIGURAZIONE, 33)) {
    const bool bloccate = (*e33 & 0x01) != 0;
    optionLow[1]->Enabled(!bloccate);
    optionLow[2]->Enabled(!bloccate);
    txtlaboptionEnable->setVisible(bloccate);
    if (bloccate) txtlaboptionEnable->raise();
  }
  // 2. Low-rpm mode.
  const int modo = b[15] & 0x30;
  // 0x30 matches no option, so no button is ticked, yet the lines below treat it as both 0x10 and
  // 0x20 and enable the upper rpm as well as the injection count.
  const int scelta = modo == 0x00 ? 0 : modo == 0x10 ? 1 : modo == 0x20 ? 2 : -1;
  for (size_t k = 0; k < 3; ++k) optionLow[k]->Value(static_cast<int>(k) == scelta);
  Marca(optionLow, MarcaBassi, scelta);
  cmbGiriMinimo->setEnabled(modo != 0x00);
  cmbGiriA->setEnabled(modo == 0x10 || modo == 0x30);
  CmbNumIniettateRientro->setEnabled(modo == 0x20 || modo == 0x30);
  // 3. to 5.
  const std::string giriMinimo = std::to_string(int32_t{b[6]} * 50), giriA = std::to_string(int32_t{b[7]} * 50);
  // One step of bytes 6 and 7 is 50 rpm: byte 27 is shown as 1350, and 255 gives at most 12750.
  // The product is taken in 32 bits, and its text is the fallback when the list lacks the value.
  Seleziona(cmbGiriMinimo, GiriMinimo(VociCombo(cmbGiriMinimo), b[6], sep), &giriMinimo);
  Seleziona(cmbGiriA, GiriA(VociCombo(cmbGiriA), b[7], sep), &giriA);
  if (const std::optional<int32_t> e76 = Valore(BLOCCO_SERVIZIO, 76))
    Seleziona(CmbNumIniettateRientro, Uguale(VociCombo(CmbNumIniettateRientro), *e76, sep));
  // 6. Injection-mode label.
  AggiornaStatoAnticipo();
  // 7. to 11. Maximum duty and maximum power.
  if (const std::optional<int32_t> e5 = Valore(BLOCCO_SERVIZIO, 5)) Seleziona(cmb_maxduty_enter, (*e5 & 0x01) ? 1 : 0);
  // These elements have no fallback text, so a value the list lacks leaves the combo without a
  // selection. A missing element leaves it as it was.
  const std::pair<QComboBox*, int32_t> campi[] = {
      {cmb_maxduty_time, 1}, {cmb_maxduty_isteresi, 2}, {cmb_maxp_isteresi_rpm, 74}, {cmb_maxp_isteresi_tinj, 75}};
  for (const auto& [combo, elemento] : campi) {
    if (const std::optional<int32_t> v = Valore(BLOCCO_SERVIZIO, elemento))
      Seleziona(combo, TroncatoUguale(VociCombo(combo), *v, sep));
  }
}

// Kept apart from the rest of the refresh because this bit lives in BLOCCO_STATO, and
// BloccoAggiornato can then update it without touching the other controls.
void FRM_GSKGestione::AggiornaMonoFuel() {
  if (const std::optional<int32_t> e2 = Valore(BLOCCO_STATO, 2)) Seleziona(CmbMonoFuel, (*e2 & 0x80) ? 1 : 0);
}

void FRM_GSKGestione::AggiornaStatoAnticipo() {
  const std::optional<int32_t> cilindri = Valore(BLOCCO_CONFIGURAZIONE, 1);
  const std::optional<int32_t> tipo = Valore(BLOCCO_SERVIZIO, 77);
  if (!cilindri || !tipo) return;
  std::vector<int32_t> tabella;
  // The table starts at element 6 with one entry per cylinder, at most eight: 4 cylinders read
  // elements 6 to 9. The limit of 8 keeps a wrong cylinder count from running into the elements
  // behind the table.
  for (int32_t c = 0; c < *cilindri && c < 8; ++c) {
    const std::optional<int32_t> v = Valore(BLOCCO_SERVIZIO, 6 + c);
    if (!v) return;  // a table cut short cannot tell: the label keeps what it showed
    tabella.push_back(*v);
  }
  const StatoAnticipo s = StatoSequenza(*tipo, TabellaAnticipata(tabella, *cilindri));
  const ClsLingue& d = amb_.Lingue.Dizionario;
  // Without the marker the type texts are the plain entries 5, 6 and 7.
  const int16_t base = IndiceVoceFrmSeqInj < 0 ? 0 : IndiceVoceFrmSeqInj;
  const std::string tipoTesto = d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(base + s.OffsetTipo));
  Testo(LblStatoAnticipoVal, tipoTesto + " (" + (s.Anticipato ? TestoSequenzaAnticipata : TestoSequenzaNormale) + ")");
}

void FRM_GSKGestione::PreparaPagina() {
  AggiornaSelezioni();
  // The refresh sets values and locks but not the visibility of these controls, so entering the
  // page has to show them itself.
  for (QWidget* w : std::initializer_list<QWidget*>{cmbGiriA, lblGiriA, CmbNumIniettateRientro, LblNumIniettateRientro,
                                                    LAB_ADVPAR, CMDAdvanced, lblIsteresi, CmbSwtchIsteresi,
                                                    CmbTempoMortoBenz, LblTempoMortoBenz})
    w->show();
  // The entry shows the dead-time combo in the buttons' place, as the page always has.
  for (QWidget* w : std::initializer_list<QWidget*>{CmdTDeadB[0], CmdTDeadB[1], CmdTDeadB[2], LblTDeadB, LblTDeadBenz})
    w->hide();
  // This panel is painted and not a widget, so the flag alone changes nothing on screen; the
  // update() after it brings the repaint.
  SHP[5].visibile = true;
  update();
}

void FRM_GSKGestione::BloccoAggiornato(int32_t blocco) {
  // Changes that arrive while another tab is open are dropped here, which is why PreparaPagina has
  // to do a full refresh on entry.
  if (amb_.Pagine.SchedaCorrente != SCHEDA_GESTIONE) return;
  if (blocco == BLOCCO_CONFIGURAZIONE || blocco == BLOCCO_SERVIZIO) {
    AggiornaSelezioni();
  } else if (blocco == BLOCCO_STATO) {
    // Only the monofuel switch depends on this block. The short path spares the full refresh,
    // which would also move the focus, but it still needs the guard flag.
    InAggiornamento = true;
    AggiornaMonoFuel();
    InAggiornamento = false;
  }
}

void FRM_GSKGestione::AggiornaStatoEcu_FrmParam() {
  const ModelloEcu& m = amb_.Modello;
  // Elements that are not there count as 0 here, so StatoLampade can be asked before the blocks
  // have been read.
  const Lampade l = StatoLampade(m.ByteConfig[15], Valore(BLOCCO_TEMPO_REALE, 37).value_or(0),
                                 Valore(BLOCCO_TEMPO_REALE, 44).value_or(0), Valore(BLOCCO_SERVIZIO, 5).value_or(0));
  bool ridisegna = false;
  for (size_t k = 0; k < 4; ++k) {
    Disegno::Forma& f = ImgMaxMinCon[k];
    // A lamp is a painted shape and needs a repaint of the page, while its caption is a widget
    // that hides itself. The flag limits repaints to calls in which a lamp really changed its
    // visibility or colour.
    if (!l.Mostrata[k]) {
      if (f.visibile) {
        f.visibile = false;
        ridisegna = true;
      }
      if (!LblMaxMinCon[k]->isHidden()) LblMaxMinCon[k]->hide();
      continue;
    }
    const uint32_t colore = l.Accesa[k] ? COLORE_LAMPADA_ACCESA : COLORE_LAMPADA_SPENTA;
    if (!f.visibile || f.coloreRiempimento != colore) {
      f.visibile = true;
      f.coloreRiempimento = colore;
      ridisegna = true;
    }
    if (LblMaxMinCon[k]->isHidden()) LblMaxMinCon[k]->show();
  }
  if (ridisegna) update();
}

// ---- Buttons -------------------------------------------------------------------------

void FRM_GSKGestione::CMDAdvanced_Click() {
  if (FRM_ADV->isHidden()) {
    FRM_ADV->show();
    // Refreshes made while the frame was closed may have raised combos above it, so showing it is
    // not enough to cover the high-rpm zone.
    FRM_ADV->raise();
    CMDAdvanced->Picture(frecciaDestra_);
  } else {
    FRM_ADV->hide();
    CMDAdvanced->Picture(frecciaSinistra_);
  }
}

void FRM_GSKGestione::CmdSeqInj_Click() { amb_.SelezioneScheda(SCHEDA_SEQUENZA); }

// ---- Edits ---------------------------------------------------------------------------

bool FRM_GSKGestione::Occupato() const {
  // There is a single command slot, and a click while it is taken is dropped and not queued. The
  // combo then shows the chosen entry until the next refresh puts the ECU's value back.
  return InAggiornamento || amb_.Comandi.SlotComandoPendente != 0;
}

void FRM_GSKGestione::ScriviConfigurazione(const ByteConfigurazione& nuova) {
  ModelloEcu& m = amb_.Modello;
  // The new bytes go into a separate set and ByteConfig stays as it is. The whole set is handed
  // over, so callers must start from a copy of ByteConfig and change only their own bytes.
  m.ByteConfigModificati = nuova;
  amb_.Comandi.RichiediComando(CP_SCRIVI_CONFIG_MAPPA, true);
}

// A mask of 0 writes the whole element after a range check; a positive mask names bits inside it,
// as for the maximum-duty switch, and skips the check.
void FRM_GSKGestione::ScriviBlocco15(int32_t valore, int32_t elemento, int32_t maschera) {
  // A whole value its element cannot hold (an entry of the table file) writes nothing.
  if (maschera <= 0 && !ModBlck::CampoElemento(amb_.Modello, BLOCCO_SERVIZIO, elemento).Contiene(valore)) return;
  ComandiPendenti& c = amb_.Comandi;
  // The list is replaced and not extended, so callers must have seen the slot free first;
  // otherwise the records of a command still waiting would be overwritten.
  c.ListaScritturaBlocco15 = ListaScrittura{RecScrittura{valore, elemento, maschera}};
  c.RichiediComando(CP_SCRIVI_BLOCCO15, true);
}

void FRM_GSKGestione::optionHigh_Click(int indice) {
  if (Occupato() || indice < 0 || indice > 2) return;
  ScriviConfigurazione(OpzioneAltiGiri(amb_.Modello.ByteConfig, indice, Default));
  // The tick moves at once, before the ECU has answered. The enabled combos and the captions
  // follow with the next refresh, which also moves the tick back if the mode did not change.
  Marca(optionHigh, MarcaAlti, indice);
}

void FRM_GSKGestione::optionLow_Click(int indice) {
  if (Occupato() || indice < 0 || indice > 2) return;
  ScriviConfigurazione(OpzioneBassiGiri(amb_.Modello.ByteConfig, indice));
  Marca(optionLow, MarcaBassi, indice);
}

namespace {

// The configuration with one byte changed, or nothing when the entry gives no byte.
std::optional<ByteConfigurazione> ConByte(const ByteConfigurazione& config, size_t posto,
                                          std::optional<uint8_t> valore) {
  if (!valore) return std::nullopt;
  // Works on a copy, so the model keeps its bytes and a caller that gets nothing has changed
  // nothing.
  ByteConfigurazione b = config;
  b[posto] = *valore;
  return b;
}

}  // namespace

// The index only says which of the two stacked combos was used; both write byte 8. An entry that
// gives no byte posts no command.
void FRM_GSKGestione::cmbGiriDa_Click(int indice) {
  if (Occupato() || indice < 0 || indice > 1) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  if (auto b = ConByte(amb_.Modello.ByteConfig, 8,
                       ByteGiri100(VoceScelta(cmbGiriDa[static_cast<size_t>(indice)]), sep)))
    ScriviConfigurazione(*b);
}

// Writes byte 0, the end of the band, whichever combo of the pair was used. The start in byte 8
// stays as it is.
void FRM_GSKGestione::cmbGiriFine_Click(int indice) {
  if (Occupato() || indice < 0 || indice > 1) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  if (auto b = ConByte(amb_.Modello.ByteConfig, 0,
                       ByteGiri100(VoceScelta(cmbGiriFine[static_cast<size_t>(indice)]), sep)))
    ScriviConfigurazione(*b);
}

// Byte 9 is converted by ByteTempo256 and not by ByteTempo32 as the other times on this page;
// mixing up the two would store a wrongly scaled value.
void FRM_GSKGestione::cmbTempoInjBen_Click(int indice) {
  if (Occupato() || indice < 0 || indice > 1) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  if (auto b = ConByte(amb_.Modello.ByteConfig, 9,
                       ByteTempo256(VoceScelta(cmbTempoInjBen[static_cast<size_t>(indice)]), sep)))
    ScriviConfigurazione(*b);
}

void FRM_GSKGestione::cmbValoreContr_Click() {
  if (Occupato()) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  if (auto b = ConByte(amb_.Modello.ByteConfig, 10, ByteTempo32(VoceScelta(cmbValoreContr), sep)))
    ScriviConfigurazione(*b);
}

// Byte 1 has two ways in, this combo and the buttons of CmdTDeadB_Click; both start from the
// current configuration, so they can be used in turn.
void FRM_GSKGestione::CmbTempoMortoBenz_Click() {
  if (Occupato()) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  if (auto b = ConByte(amb_.Modello.ByteConfig, 1, ByteTempo32(VoceScelta(CmbTempoMortoBenz), sep)))
    ScriviConfigurazione(*b);
}

void FRM_GSKGestione::CmdTDeadB_Click(int indice) {
  if (Occupato()) return;
  std::optional<uint8_t> predefinito;
  // The default file is asked for only on the default button. The test also covers a callback that
  // was never set: calling an empty std::function would throw.
  if (indice == TDEAD_DEFAULT && FileConfigurazioneDefault) predefinito = TempoMortoBenzDaFile(FileConfigurazioneDefault());
  const ByteConfigurazione& attuale = amb_.Modello.ByteConfig;
  const std::optional<uint8_t> nuovo = PassoTempoMortoBenz(attuale[1], indice, Default, predefinito);
  // Nothing is posted when the step yields no new value, so the byte stays unchanged.
  if (!nuovo) return;
  ByteConfigurazione b = attuale;
  b[1] = *nuovo;
  ScriviConfigurazione(b);
}

void FRM_GSKGestione::cmbGiriMinimo_Click() {
  if (Occupato()) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  const std::optional<uint8_t> minimo = ByteGiri50(VoceScelta(cmbGiriMinimo), sep);
  // The upper rpm follows 200 rpm above; neither is written when it would not fit.
  if (!minimo || *minimo > 255 - 4) return;
  // Byte 20 stands for 1000 rpm and gives 24, or 1200, for the upper rpm. The largest minimum
  // accepted is 251, which gives 255; 252 would wrap round to 0 in the byte.
  ByteConfigurazione b = amb_.Modello.ByteConfig;
  b[6] = *minimo;
  b[7] = static_cast<uint8_t>(*minimo + 4);
  ScriviConfigurazione(b);
}

// Changes the upper rpm alone. A later choice of the minimum sets it again to four steps above, so
// this value has to be chosen after the minimum.
void FRM_GSKGestione::cmbGiriA_Click() {
  if (Occupato()) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  if (auto b = ConByte(amb_.Modello.ByteConfig, 7, ByteGiri50(VoceScelta(cmbGiriA), sep)))
    ScriviConfigurazione(*b);
}

void FRM_GSKGestione::CmbNumIniettateRientro_Click() {
  if (Occupato()) return;
  if (const std::optional<int32_t> v = Intero(VoceScelta(CmbNumIniettateRientro), ModGlobFunct::SeparatoreDecimale()))
    ScriviBlocco15(*v, Servizio::INIEZIONI_RIENTRO, 0);
}

void FRM_GSKGestione::CmbTempoMortoGas_Click() {
  // Only the refresh flag is tested before the question; the slot is tested after it, because its
  // state can change while the message is open.
  if (InAggiornamento) return;
  const ContestoLingue& l = amb_.Lingue;
  const int16_t m = IndiceVoceFrmParam;
  const std::string domanda = ModLingue::VoceDopoMarcatore(l.Dizionario, m, 26) + "\r\n\r\n" +
                              ModLingue::VoceDopoMarcatore(l.Dizionario, m, 27);
  const RispostaMessaggio r =
      Messaggi::Mostra(domanda, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, amb_.Titolo());
  if (r != RispostaMessaggio::Si) {
    // The combo already shows the entry just refused, so a refresh puts the ECU's value back.
    AggiornaSelezioni();
    return;
  }
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  if (const std::optional<int32_t> us = Microsecondi(VoceScelta(CmbTempoMortoGas), ModGlobFunct::SeparatoreDecimale()))
    ScriviBlocco15(*us, Servizio::TEMPO_MORTO_INIETTORE, 0);
}

void FRM_GSKGestione::CmbMonoFuel_Click() {
  // Without a selection the index is -1, which the test for "not 0" below would take as "on"; such
  // a click is therefore ignored.
  if (Occupato() || CmbMonoFuel->currentIndex() < 0) return;
  ComandiPendenti& c = amb_.Comandi;
  c.ListaScritturaBlocco2 = ListaScrittura{RecScrittura{CmbMonoFuel->currentIndex() != 0 ? 1 : 0,
                                                        Stato::FLAG, Stato::BIT_MONOFUEL}};
  c.RichiediComando(CP_SCRIVI_BLOCCO2, true);
}

void FRM_GSKGestione::CmbSwtchIsteresi_Click() {
  if (Occupato()) return;
  const std::optional<int32_t> v = InteroArrotondato(VoceScelta(CmbSwtchIsteresi), ModGlobFunct::SeparatoreDecimale());
  // This value goes to BLOCCO_CONFIGURAZIONE, while ScriviBlocco15 checks against the fields of
  // BLOCCO_SERVIZIO, so the range test is made here for the right element before the list is
  // filled.
  if (!v || !ModBlck::CampoElemento(amb_.Modello, BLOCCO_CONFIGURAZIONE, Configurazione::ISTERESI_DECELERAZIONE)
                 .Contiene(*v))
    return;
  ComandiPendenti& c = amb_.Comandi;
  c.ListaScritturaBlocco3 = ListaScrittura{RecScrittura{*v, Configurazione::ISTERESI_DECELERAZIONE, 0}};
  c.RichiediComando(CP_SCRIVI_BLOCCO3, true);
}

void FRM_GSKGestione::cmb_maxduty_enter_Click() {
  if (Occupato() || cmb_maxduty_enter->currentIndex() < 0) return;
  // The index is the value of the bit, since "off" is entry 0. The mask limits the write to
  // BIT_MAXDUTY within the options element.
  ScriviBlocco15(cmb_maxduty_enter->currentIndex() == 0 ? 0 : 1, Servizio::OPZIONI,
                 Servizio::BIT_MAXDUTY);
}

// The entry is turned into a whole number and written with mask 0, so ScriviBlocco15 refuses a
// value that its element cannot hold. The three handlers after this one work the same way for
// their own elements.
void FRM_GSKGestione::cmb_maxduty_time_Click() {
  if (Occupato()) return;
  if (auto v = InteroArrotondato(VoceScelta(cmb_maxduty_time), ModGlobFunct::SeparatoreDecimale()))
    ScriviBlocco15(*v, Servizio::MAXDUTY_TEMPO, 0);
}

void FRM_GSKGestione::cmb_maxduty_isteresi_Click() {
  if (Occupato()) return;
  if (auto v = InteroArrotondato(VoceScelta(cmb_maxduty_isteresi), ModGlobFunct::SeparatoreDecimale()))
    ScriviBlocco15(*v, Servizio::MAXDUTY_ISTERESI, 0);
}

void FRM_GSKGestione::cmb_maxp_isteresi_rpm_Click() {
  if (Occupato()) return;
  if (auto v = InteroArrotondato(VoceScelta(cmb_maxp_isteresi_rpm), ModGlobFunct::SeparatoreDecimale()))
    ScriviBlocco15(*v, Servizio::MAXP_ISTERESI_GIRI, 0);
}

void FRM_GSKGestione::cmb_maxp_isteresi_tinj_Click() {
  if (Occupato()) return;
  if (auto v = InteroArrotondato(VoceScelta(cmb_maxp_isteresi_tinj), ModGlobFunct::SeparatoreDecimale()))
    ScriviBlocco15(*v, Servizio::MAXP_ISTERESI_TEMPO, 0);
}

// ---- Layout, painting, keys -----------------------------------------------------------

void FRM_GSKGestione::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  // A page without a size is skipped: storing 0 as the reference would make the next call divide
  // by zero.
  if (larghezza <= 0 || altezza <= 0) return;
  if (larghezza == LarghezzaRiferimento && altezza == AltezzaRiferimento) return;
  // The factor relates to the previous width, not to the design width: going from 12000 to 15000
  // gives 1.25, and going back gives 0.8.
  ScalaFont = static_cast<float>(Numeri::Singolo(static_cast<double>(larghezza) / LarghezzaRiferimento));
  scala_.Applica(larghezza, altezza);
  // Combo boxes keep their height: only their left, top and width follow the page.
  for (auto& [combo, altezzaCombo] : altezzeCombo_) combo->resize(combo->width(), Twips::InPixel(altezzaCombo));
  // The references move only after the layout, since the factor above needs the old width. From
  // here on a call with the same size returns early.
  LarghezzaRiferimento = larghezza;
  AltezzaRiferimento = altezza;
  update();
}

void FRM_GSKGestione::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  auto disegna = [&](const Disegno::Forma& f) { scala_.Disegna(p, f); };
  // The panels are drawn before their dividers: shape 4 lies inside panel 1 and shape 2 inside
  // panel 3, and drawing them in index order would let panel 3 paint over divider 2. The outline
  // comes last, on top of all shapes.
  for (size_t k : {size_t{0}, size_t{5}, size_t{1}, size_t{3}, size_t{4}, size_t{2}}) disegna(SHP[k]);
  for (const Disegno::Forma& f : ImgMaxMinCon) disegna(f);
  disegna(SHP_Contorno);
}

void FRM_GSKGestione::keyReleaseEvent(QKeyEvent* evento) { FormPagina::keyReleaseEvent(evento); }
