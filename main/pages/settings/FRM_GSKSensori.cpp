/*
 * Builds and runs a settings page for level, temperature and pressure sensors, whose values come
 * from the block tables in the shared model and go back as write lists. Refreshes copy blocks into
 * controls under two flags, InAggiornamentoSelezioni and SoglieInCaricamento, because a control
 * moved by code raises the same signal as one moved by the user. Handlers test those flags and the
 * pending command slot, build a list and pass it to Posta. When the slot is free again,
 * CaricaLivelliAttuale reloads the page from the model. Controls must exist before scaling, texts
 * and lists are applied, which fixes the constructor's order.
 */
#include "main/pages/settings/FRM_GSKSensori.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QScrollBar>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/ModGlobFunctUi.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Sfondo.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/session/DatiConnessione.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/ServiziModuloUi.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

using namespace ElementiBlocchi;
using namespace LogicaSensori;

namespace {

constexpr double PUNTI_PAGINA = 9.75;
// Entry numbers passed straight to Lingue.Voce, unlike the captions in CaricaLingua, which are
// counted from a marker.
constexpr int VOCE_SI = 18;
constexpr int VOCE_NO = 19;

// Draws the arrow of a section button. The open form has its tip at x = 26 and points right,
// towards the panel it opens; the closed form has its tip at x = 6 and points left.
QPixmap Segno(bool aperto) {
  QPixmap p(32, 32);
  // A new pixmap has undefined contents, so it must be cleared before the triangle is drawn.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(60, 60, 60));
  if (aperto)
    g.drawPolygon(QPolygonF({QPointF(8, 4), QPointF(26, 16), QPointF(8, 28)}));
  else
    g.drawPolygon(QPolygonF({QPointF(24, 4), QPointF(6, 16), QPointF(24, 28)}));
  return p;
}

// Index 0 is the top row, the fullest band, and index 3 the reserve. HScrLevel, LblLevel and
// LblLevelVal use the same row number, so the order here cannot change alone.
const char* NOMI_RIGHE[4] = {"3/4 - 4/4", "2/4 - 3/4", "1/4 - 2/4", "R - 1/4"};

}  // namespace

// Everything that touches a control comes after CreaControlli, which creates the controls and
// registers them with scala_. The page ends up hidden with no section open; PreparaPagina later
// fills it with the current values.
FRM_GSKSensori::FRM_GSKSensori(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FRM_GSKSensori"), amb_(ambiente), scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFont(DisegnoQt::Carattere("Arial", PUNTI_PAGINA, true));
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  // Made before CreaControlli and CaricaLingua because CMD_SENSORI_Click, which CaricaLingua
  // calls, puts one of these two pictures on each section button.
  picRight_ = Segno(true);
  picLeft_ = Segno(false);
  CreaControlli();
  // Form_Load.
  Sfondo::Imposta(*this, COLORE_SFONDO, true);
  SHP_Contorno.coloreBordo = COLORE_CONTORNO;
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  // This must follow Applica, so that the design height of each combo has the last word over the
  // scaled one. Sincronizza repeats the same pair of steps at each new size.
  for (auto& [combo, altezza] : altezzeCombo_) combo->resize(combo->width(), Twips::InPixel(altezza));
  CaricaLingua();
  RiempiCmbSwtch();
  for (PulsanteGsk* b : CMD_SENSORI) b->Value(false);
  // No button has index -1, so this call releases all three and hides the right panel, its title
  // and its frames.
  CMD_SENSORI_Click(-1);
  hide();
}

FRM_GSKSensori::~FRM_GSKSensori() = default;

// ---- Controls ------------------------------------------------------------------------

QLabel* FRM_GSKSensori::Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h) {
  auto* e = new QLabel(genitore);
  e->setObjectName(nome);
  e->setWordWrap(true);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

// Creates a list and records its design height in altezzeCombo_ for the steps that restore it
// after scaling. The handler takes no argument; a combo that needs its index in the handler passes
// nullptr here and is connected by the caller, as CmbTipoLev is.
QComboBox* FRM_GSKSensori::Combo(QWidget* genitore, const char* nome, int l, int t, int w, int h,
                                 void (FRM_GSKSensori::*gestore)()) {
  auto* c = new QComboBox(genitore);
  c->setObjectName(nome);
  c->setMaxVisibleItems(16);
  QPalette pal = c->palette();
  pal.setColor(QPalette::Base, Colori::ColoreQt(COLORE_COMBO));
  pal.setColor(QPalette::Button, Colori::ColoreQt(COLORE_COMBO));
  c->setPalette(pal);
  scala_.Aggiungi(*c, l, t, w, h);
  altezzeCombo_.emplace_back(c, h);
  // A selection set by code raises the same event as the user's: the handlers' guards
  // keep it from writing.
  if (gestore) connect(c, &QComboBox::currentIndexChanged, this, [this, gestore] { (this->*gestore)(); });
  return c;
}

PulsanteGsk* FRM_GSKSensori::Pulsante(QWidget* genitore, const char* nome, int l, int t, int w, int h) {
  auto* p = new PulsanteGsk(genitore);
  p->setObjectName(nome);
  p->BackColor(0xE0E0E0);
  scala_.Aggiungi(*p, l, t, w, h);
  return p;
}

// Creates every control once, in design units. Creation order matters where siblings overlap,
// since Qt stacks a later sibling above an earlier one.
void FRM_GSKSensori::CreaControlli() {
  SHP_Contorno = Disegno::NuovaForma(Disegno::TipoForma::Rettangolo, 0, 0, 12000, 7005, 3, 0, false);
  SHP[1] = Disegno::NuovaForma(Disegno::TipoForma::RettangoloArrotondato, 180, 180, 5955, 5355, 1, 0xFFFFFF, true);
  SHP[0] = Disegno::NuovaForma(Disegno::TipoForma::RettangoloArrotondato, 6360, 180, 5415, 6615, 1, 0xFFFFFF, true);

  // Left panel: four rows, a caption over a list.
  LblTipoLev = new QLineEdit(this);
  LblTipoLev->setObjectName("LblTipoLev");
  LblTipoLev->setReadOnly(true);
  LblTipoLev->setFrame(false);
  LblTipoLev->setCursor(Qt::ArrowCursor);
  LblTipoLev->setContextMenuPolicy(Qt::NoContextMenu);
  // The page's focus sink: it shows no caret. It lets its panel show through, so
  // that it never covers the panel's rounded corner.
  LblTipoLev->setStyleSheet("QLineEdit { background: transparent; }");
  LblTipoLev->setCursorMoveStyle(Qt::LogicalMoveStyle);
  scala_.Aggiungi(*LblTipoLev, 420, 360, 4455, 375);
  const char* nomiLev[2] = {"CmbTipoLev(0)", "CmbTipoLev(1)"};
  // Both lists occupy the same rectangle, one for each level sensor table. PreparaPagina shows the
  // one for the current ECU family, so the two must never be visible together.
  for (size_t k = 0; k < 2; ++k) {
    CmbTipoLev[k] = Combo(this, nomiLev[k], 420, 840, 4455, 405, nullptr);
    const int i = static_cast<int>(k);
    connect(CmbTipoLev[k], &QComboBox::currentIndexChanged, this, [this, i] { CmbTipoLev_Click(i); });
  }
  CmbTipoLev[1]->hide();
  LBLTipoSensTemp = Etichetta(this, "LBLTipoSensTemp", 420, 1680, 4455, 375);
  CmbTipoSensTemp = Combo(this, "CmbTipoSensTemp", 420, 2160, 4455, 405, &FRM_GSKSensori::CmbTipoSensTemp_Click);
  LblTipoSensMap = Etichetta(this, "LblTipoSensMap", 420, 3000, 4455, 375);
  CmbTipoSensMap = Combo(this, "CmbTipoSensMap", 420, 3480, 4455, 405, &FRM_GSKSensori::CmbTipoSensMap_Click);
  LblTurbo = Etichetta(this, "LblTurbo", 420, 4320, 4455, 375);
  CmbTurbo = Combo(this, "CmbTurbo", 420, 4800, 4455, 405, &FRM_GSKSensori::CmbTurbo_Click);
  const int topSezioni[3] = {780, 2100, 3420};
  const char* nomiSezioni[3] = {"CMD_SENSORI(0)", "CMD_SENSORI(1)", "CMD_SENSORI(2)"};
  for (size_t k = 0; k < 3; ++k) {
    CMD_SENSORI[k] = Pulsante(this, nomiSezioni[k], 5100, topSezioni[k], 735, 525);
    // In check mode a click flips the button's value before the handler runs, and
    // CMD_SENSORI_Click relies on that to tell opening from closing.
    CMD_SENSORI[k]->Modo(PulsanteGsk::ModoPulsante::Check);
    const int i = static_cast<int>(k);
    connect(CMD_SENSORI[k], &PulsanteGsk::Click, this, [this, i] { CMD_SENSORI_Click(i); });
  }

  // Right panel: the title and three frames at one place.
  lblTitolo = Etichetta(this, "lblTitolo", 6420, 300, 5295, 375);
  lblTitolo->setAlignment(Qt::AlignCenter);
  QFont f = lblTitolo->font();
  f.setPointSizeF(12);
  f.setUnderline(true);
  lblTitolo->setFont(f);
  // The three section frames share one rectangle, and CMD_SENSORI_Click shows one of them at most.
  auto frame = [this](const char* nome) {
    auto* q = new QFrame(this);
    q->setObjectName(nome);
    q->setFrameShape(QFrame::NoFrame);
    // White as the panel they stand on, which they let show through: their
    // rectangles never notch its rounded corners.
    Sfondo::Imposta(*q, 0xFFFFFF, true);
    q->setAutoFillBackground(false);
    scala_.Aggiungi(*q, 6420, 720, 5295, 5505);
    return q;
  };
  FrmLevel = frame("FrmLevel");
  FrmTemp = frame("FrmTemp");
  FrmPress = frame("FrmPress");

  // The level section.
  ShpRiserva = new QFrame(FrmLevel);
  ShpRiserva->setObjectName("ShpRiserva");
  ShpRiserva->setStyleSheet("QFrame { background: rgb(255, 0, 0); border-radius: 6px; }");
  scala_.Aggiungi(*ShpRiserva, 3900, 2160, 1275, 555, false);
  const char* nomiLbl[4] = {"LblLevel(0)", "LblLevel(1)", "LblLevel(2)", "LblLevel(3)"};
  const char* nomiScr[4] = {"HScrLevel(0)", "HScrLevel(1)", "HScrLevel(2)", "HScrLevel(3)"};
  const char* nomiVal[4] = {"LblLevelVal(0)", "LblLevelVal(1)", "LblLevelVal(2)", "LblLevelVal(3)"};
  for (size_t r = 0; r < 4; ++r) {
    const int top = 420 + 600 * static_cast<int>(r);
    LblLevel[r] = Etichetta(FrmLevel, nomiLbl[r], 120, top, 1215, 435);
    LblLevel[r]->setAlignment(Qt::AlignCenter);
    LblLevel[r]->setText(QString::fromLatin1(NOMI_RIGHE[r]));
    HScrLevel[r] = new QScrollBar(Qt::Horizontal, FrmLevel);
    HScrLevel[r]->setObjectName(nomiScr[r]);
    // Bounds the bar to the range that CaricaSoglieLivello and HScrLevel_Change test before they
    // call setValue.
    HScrLevel[r]->setRange(0, MAX_CONTEGGI);
    HScrLevel[r]->setSingleStep(8);
    HScrLevel[r]->setPageStep(50);
    // Dragging the thumb changes nothing until it is released.
    HScrLevel[r]->setTracking(false);
    scala_.Aggiungi(*HScrLevel[r], 1440, top, 2415, 435, false);
    const int riga = static_cast<int>(r);
    connect(HScrLevel[r], &QScrollBar::valueChanged, this, [this, riga] { HScrLevel_Change(riga); });
    LblLevelVal[r] = Etichetta(FrmLevel, nomiVal[r], 4020, top, 1035, 435);
    LblLevelVal[r]->setAlignment(Qt::AlignCenter);
    LblLevelVal[r]->setFrameShape(QFrame::Box);
    LblLevelVal[r]->setText(QString::fromLatin1("4,00 v"));
    Sfondo::Imposta(*LblLevelVal[r], COLORE_COMBO, true);
  }
  CmdMinimo = Pulsante(FrmLevel, "CmdMinimo", 300, 2940, 1455, 975);
  CmdMinimo->Caption("**Minimo");
  connect(CmdMinimo, &PulsanteGsk::Click, this, &FRM_GSKSensori::CmdMinimo_Click);
  const char* nomiDef[2] = {"CmdLevDef(0)", "CmdLevDef(1)"};
  // The two default buttons overlap like the two type lists and are switched with them. Their
  // index selects the table that CmdLevDef_Click reads.
  for (size_t k = 0; k < 2; ++k) {
    CmdLevDef[k] = Pulsante(FrmLevel, nomiDef[k], 1920, 2940, 1455, 975);
    CmdLevDef[k]->Caption("**Default");
    const int i = static_cast<int>(k);
    connect(CmdLevDef[k], &PulsanteGsk::Click, this, [this, i] { CmdLevDef_Click(i); });
  }
  CmdLevDef[1]->hide();
  CmdMassimo = Pulsante(FrmLevel, "CmdMassimo", 3510, 2940, 1455, 975);
  CmdMassimo->Caption("**Massimo");
  connect(CmdMassimo, &PulsanteGsk::Click, this, &FRM_GSKSensori::CmdMassimo_Click);
  LblValFisLevelNoFil = Etichetta(FrmLevel, "LblValFisLevelNoFil", 300, 4050, 3075, 465);
  auto lettura = [&](const char* nome, int top) {
    QLabel* l = Etichetta(FrmLevel, nome, 3600, top, 1395, 465);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    QFont g = l->font();
    g.setPointSizeF(13.5);
    l->setFont(g);
    Sfondo::Imposta(*l, COLORE_COMBO, true);
    return l;
  };
  LblSensValNoFiltrato = lettura("LblSensValNoFiltrato", 4050);
  Lbl_SlowingTime = Etichetta(FrmLevel, "Lbl_SlowingTime", 300, 4590, 3075, 405);
  CMB_SlowingTime = Combo(FrmLevel, "CMB_SlowingTime", 3600, 4590, 1395, 405, &FRM_GSKSensori::CMB_SlowingTime_Click);
  LblValFisLevel = Etichetta(FrmLevel, "LblValFisLevel", 300, 5040, 3075, 465);
  LblSensValFiltrato = lettura("LblSensValFiltrato", 5040);
  // The filtered reading stays hidden until CaricaLivelliAttuale runs for the first time.
  LblValFisLevel->hide();
  LblSensValFiltrato->hide();

  // The minimum gas temperature section.
  LblMinTempGas = Etichetta(FrmTemp, "LblMinTempGas", 240, 240, 4815, 735);
  CmbMinTempGas = Combo(FrmTemp, "CmbMinTempGas", 240, 1020, 4815, 405, &FRM_GSKSensori::CmbMinTempGas_Click);
  LblDeltaMinTempGas = Etichetta(FrmTemp, "LblDeltaMinTempGas", 240, 1800, 4815, 375);
  CmbDeltaMinTempGas =
      Combo(FrmTemp, "CmbDeltaMinTempGas", 240, 2280, 4815, 405, &FRM_GSKSensori::CmbDeltaMinTempGas_Click);

  // The end-of-gas section.
  LblFineGas = Etichetta(FrmPress, "LblFineGas", 240, 240, 4815, 375);
  CmbFineGas = Combo(FrmPress, "CmbFineGas", 240, 720, 4815, 405, &FRM_GSKSensori::CmbFineGas_Click);
  LblSwtchBar = Etichetta(FrmPress, "LblSwtchBar", 240, 1560, 4815, 375);
  CmbSwtchBar = Combo(FrmPress, "CmbSwtchBar", 240, 2040, 4815, 405, &FRM_GSKSensori::CmbSwtchBar_Click);
  LblSwtchDelayPress = Etichetta(FrmPress, "LblSwtchDelayPress", 240, 2880, 4815, 375);
  CmbSwtchDelayPress =
      Combo(FrmPress, "CmbSwtchDelayPress", 240, 3360, 4815, 405, &FRM_GSKSensori::CmbSwtchDelayPress_Click);
}

// ---- Texts and lists -----------------------------------------------------------------

void FRM_GSKSensori::Testo(QWidget* controllo, const std::string& testo) {
  const QString t = ModLingue::TestoSchermo(amb_.Lingue.Font, testo);
  if (auto* l = qobject_cast<QLabel*>(controllo))
    l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(controllo))
    e->setText(t);
  else if (auto* p = qobject_cast<PulsanteGsk*>(controllo))
    p->Caption(testo);
}

// Reloads each caption from the dictionary, counting entries from one of two markers. It can run
// again on a live page, and then it also closes the open section.
void FRM_GSKSensori::CaricaLingua() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const int16_t livello = ModLingue::TrovaMarcatore(d, "[FrmLevel]");
  const int16_t config = ModLingue::TrovaMarcatore(d, "[Frm_Config]");
  auto l = [&](int k) { return ModLingue::VoceDopoMarcatore(d, livello, k); };
  auto c = [&](int k) { return ModLingue::VoceDopoMarcatore(d, config, k); };
  Testo(LblValFisLevelNoFil, l(3));
  Testo(LblValFisLevel, l(4));
  Testo(CmdLevDef[0], l(5));
  Testo(CmdLevDef[1], l(5));
  // These two are stored rather than shown, because which of them goes on CmdMinimo and which on
  // CmdMassimo depends on the sensor's direction. CaricaSoglieLivello decides that at its next
  // run.
  TagMassimo = l(6);
  TagMinimo = l(7);
  Testo(Lbl_SlowingTime, l(8));
  FrmLevel->setAccessibleName(ModLingue::TestoSchermo(amb_.Lingue.Font, l(2)));
  Testo(LblTurbo, c(23));
  Testo(LblFineGas, c(25));
  Testo(LblSwtchBar, c(26));
  Testo(LblSwtchDelayPress, c(27));
  Testo(LblTipoSensMap, c(32));
  Testo(LBLTipoSensTemp, c(33));
  Testo(LblTipoLev, c(35));
  // The minimum temperature caption names the live strip's gas temperature too.
  std::string striscia;
  if (auto* cruscotto = dynamic_cast<FRM_GSKDashBoard*>(amb_.Form(IdForm::FRM_GSKDashBoard)))
    if (cruscotto->LABSXL[1]) striscia = TestoQt::AByte(cruscotto->LABSXL[1]->text());
  // The second line is a copy of the dashboard label's text at this moment, so a later change of
  // that label does not reach this caption. Without a dashboard the second line is empty.
  Testo(LblMinTempGas, c(52) + "\r\n" + striscia);
  Testo(LblDeltaMinTempGas, c(53));
  // Entries 54, 55 and 56 are the titles of sections 0, 1 and 2, in the order of CMD_SENSORI.
  for (size_t k = 0; k < 3; ++k) TitoliSezioni[k] = c(54 + static_cast<int>(k));
  TagTurbo = c(70);
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
  // The title is set only when a section opens, so closing the sections keeps a title in the
  // former language from staying on screen.
  CMD_SENSORI_Click(-1);
}

// Replaces the items and leaves nothing selected. Qt selects the first item added to an empty
// combo by itself, hence the final reset to -1. Both steps emit currentIndexChanged, so the caller
// must hold InAggiornamentoSelezioni.
void FRM_GSKSensori::Riempi(QComboBox* combo, const std::vector<std::string>& voci) {
  combo->clear();
  for (const std::string& v : voci) combo->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, v));
  combo->setCurrentIndex(-1);
}

// Rebuilds every list of the page from the given rows and the shared tables. All combos end with
// no selection; AggiornaSelezioni has to run afterwards to show the stored values again.
void FRM_GSKSensori::RiempiCmbSwtch(const std::vector<std::string>& righe) {
  // Filling moves the selections: no event of it may write.
  const bool prima = InAggiornamentoSelezioni;
  InAggiornamentoSelezioni = true;
  ListeSensori l = LeggiListe(righe, CampiDalModello(amb_.Modello));
  // The divisor is handed on to the function that splits the list: 1000 for pressures and delays,
  // 0 for the others. AggiornaSelezioni passes the same 1000 when it looks up a stored pressure or
  // delay, so the two places must agree.
  auto elenco = [](const std::optional<std::string>& s, int divisore) {
    return s ? ModGlobFunct::ElementiComboDaElenco(*s, divisore) : std::vector<std::string>{};
  };
  // A missing or damaged list leaves its combo empty: nothing can be chosen there that
  // the table file did not give whole.
  Riempi(CmbSwtchBar, elenco(l.Pressioni, 1000));
  Riempi(CmbSwtchDelayPress, elenco(l.Tempi, 1000));
  // Has to come before CmbTipoSensMap is filled below, as that list is read from the pressure
  // table loaded here. If either half is missing, the table is not reloaded and the combo shows
  // what it already held.
  if (l.NomiPressione && l.ValoriPressione) ModBlck::CaricaTabellaDaListe(*l.NomiPressione, *l.ValoriPressione, amb_.Tabelle);
  std::vector<std::string> minime;
  if (l.TemperatureMinime) {
    // The "no" entry takes row 0, so the listed temperatures start at row 1. It is added only when
    // the list was read; otherwise the combo stays wholly empty and offers no way to write.
    minime.push_back(amb_.Lingue.Voce(VOCE_NO));
    for (const std::string& s : elenco(l.TemperatureMinime, 0)) minime.push_back(s);
  }
  Riempi(CmbMinTempGas, minime);
  Riempi(CmbDeltaMinTempGas, elenco(l.DeltaMinime, 0));
  Riempi(CMB_SlowingTime, elenco(l.Rallentamenti, 0));
  // Row 0 is no and row 1 is yes. AggiornaSelezioni selects by these numbers, and the turbo and
  // end-of-gas handlers pass the row on as the value, so the order must hold.
  const std::vector<std::string> siNo{amb_.Lingue.Voce(VOCE_NO), amb_.Lingue.Voce(VOCE_SI)};
  Riempi(CmbTurbo, siNo);
  Riempi(CmbFineGas, siNo);
  ModMain::RiempiComboDaTabella(*CmbTipoLev[0], amb_.Tabelle.TabellaSensLevelHw3);
  ModMain::RiempiComboDaTabella(*CmbTipoLev[1], amb_.Tabelle.TabellaSensLevelHw5);
  CmbTipoLev[0]->setCurrentIndex(-1);
  CmbTipoLev[1]->setCurrentIndex(-1);
  std::vector<std::string> temperature;
  for (const RecSensTemp& s : amb_.Tabelle.TabellaSensTemp) temperature.push_back(s.Nome);
  Riempi(CmbTipoSensTemp, temperature);
  std::vector<std::string> pressioni;
  for (const RecSensPressione& s : amb_.Tabelle.TabellaSensPressione) pressioni.push_back(s.Nome);
  Riempi(CmbTipoSensMap, pressioni);
  InAggiornamentoSelezioni = prima;
  // Reported once the lists are complete and the guard is restored. Two problems A and B appear as
  // "A; B" in a single message.
  if (!l.Problemi.empty()) {
    std::string testo;
    for (const std::string& p : l.Problemi) testo += (testo.empty() ? "" : "; ") + p;
    ModGlobFunct::MostraErrore("Error 002", "Config error", false, {2, testo});
  }
}

// ---- Refresh -------------------------------------------------------------------------

std::optional<int32_t> FRM_GSKSensori::Valore(int32_t blocco, int32_t elemento) const {
  const std::vector<RecBloccoEcu>& t = amb_.Modello.TabellaBlocchi;
  if (blocco < 0 || static_cast<size_t>(blocco) >= t.size()) return std::nullopt;
  const std::vector<int32_t>& v = t[static_cast<size_t>(blocco)].Valori;
  if (elemento < 0 || static_cast<size_t>(elemento) >= v.size()) return std::nullopt;
  return v[static_cast<size_t>(elemento)];
}

// Turns the shown items back into bytes for the functions that look a stored value up among them.
// Position k in the result is row k of the combo, which lets the index found be selected directly.
std::vector<std::string> FRM_GSKSensori::Voci(const QComboBox* combo) const {
  std::vector<std::string> v;
  for (int i = 0; i < combo->count(); ++i) v.push_back(TestoQt::AByte(combo->itemText(i)));
  return v;
}

std::string FRM_GSKSensori::VoceScelta(const QComboBox* combo) const {
  return combo->currentIndex() < 0 ? std::string() : TestoQt::AByte(combo->currentText());
}

// An index past the end clears the selection: 5 in a list of four becomes -1. A -1 from a failed
// lookup passes through and clears it too.
void FRM_GSKSensori::Seleziona(QComboBox* combo, int indice) {
  combo->setCurrentIndex(indice < combo->count() ? indice : -1);
}

// Two families share the Hw5 table and controls; every other value of FamigliaEcu falls back to
// Hw3.
bool FRM_GSKSensori::Hw5() const {
  return amb_.Globali.FamigliaEcu == FAMIGLIA_HW5 || amb_.Globali.FamigliaEcu == FAMIGLIA_48P;
}

// Returns the shared table itself, not a copy. A position found in it is also used as the row of
// the matching CmbTipoLev, so a table that changes needs its combo filled again.
const std::vector<RecSensLevel>& FRM_GSKSensori::TabellaFamiglia() const {
  return Hw5() ? amb_.Tabelle.TabellaSensLevelHw5 : amb_.Tabelle.TabellaSensLevelHw3;
}

// The current type's record and whether it falls; false when the type is unlisted.
bool FRM_GSKSensori::Discendente(const RecSensLevel*& tipo) const {
  // Cleared first because false has two meanings, a rising sensor or no record at all; callers
  // must look at tipo to tell them apart. When set, it points into the shared table and is valid
  // only while that table is not changed.
  tipo = nullptr;
  const std::optional<int32_t> id = Valore(BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_SENSORE_LIVELLO);
  if (!id) return false;
  const std::vector<RecSensLevel>& t = TabellaFamiglia();
  const int32_t i = ModBlck::TrovaIndiceSensoreLivello(t, static_cast<int16_t>(*id));
  if (i < 0) return false;
  tipo = &t[static_cast<size_t>(i)];
  return (tipo->Opzioni & BIT_DISCENDENTE) != 0;
}

// Reads the four elements from LIVELLO_0 + 1 to LIVELLO_0 + 4. It is all or nothing: one
// unreadable element gives nullopt, so no caller works with a partly filled set.
std::optional<Soglie> FRM_GSKSensori::SoglieBlocco() const {
  Soglie s{};
  for (size_t k = 0; k < 4; ++k) {
    const std::optional<int32_t> v = Valore(BLOCCO_CONFIGURAZIONE, Configurazione::LIVELLO_0 + 1 + int32_t(k));
    if (!v) return std::nullopt;
    s[k] = *v;
  }
  return s;
}

// Shows the stored values in every combo. Where an element cannot be read, most combos keep their
// present row; the two sensor lists for temperature and pressure are cleared first and stay empty
// instead.
void FRM_GSKSensori::AggiornaSelezioni() {
  InAggiornamentoSelezioni = true;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  using namespace Configurazione;
  if (auto id = Valore(BLOCCO_CONFIGURAZIONE, TIPO_SENSORE_LIVELLO)) {
    const int32_t i = ModBlck::TrovaIndiceSensoreLivello(TabellaFamiglia(), static_cast<int16_t>(*id));
    if (i >= 0) Seleziona(CmbTipoLev[Hw5() ? 1 : 0], i);
  }
  if (auto v = Valore(BLOCCO_CONFIGURAZIONE, OPZIONI)) {
    // A set bit selects row 1, yes, and a clear bit row 0, no, matching the order in
    // RiempiCmbSwtch.
    Seleziona(CmbTurbo, (*v & BIT_TURBO) ? 1 : 0);
    Seleziona(CmbFineGas, (*v & BIT_FINE_GAS_PRESSIONE) ? 1 : 0);
  }
  if (auto v = Valore(BLOCCO_CONFIGURAZIONE, PRESSIONE_FINE_GAS)) Seleziona(CmbSwtchBar, PrimaAlmeno(Voci(CmbSwtchBar), *v, 1000, sep));
  if (auto v = Valore(BLOCCO_CONFIGURAZIONE, TEMPO_FINE_GAS))
    Seleziona(CmbSwtchDelayPress, PrimaAlmeno(Voci(CmbSwtchDelayPress), *v, 1000, sep));
  CmbTipoSensTemp->setCurrentIndex(-1);
  if (auto v = Valore(BLOCCO_CONFIGURAZIONE, TIPO_SENSORE_TEMPERATURA))
    Seleziona(CmbTipoSensTemp, IndiceSensoreTemperatura(amb_.Tabelle.TabellaSensTemp, *v));
  CmbTipoSensMap->setCurrentIndex(-1);
  if (auto v = Valore(BLOCCO_CONFIGURAZIONE, TIPO_SENSORE_PRESSIONE))
    Seleziona(CmbTipoSensMap, IndiceSensorePressione(amb_.Tabelle.TabellaSensPressione, *v));
  const auto t3 = Valore(BLOCCO_SERVIZIO, Servizio::TEMPERATURA_MINIMA_GAS);
  const auto t5 = Valore(BLOCCO_SERVIZIO, Servizio::OPZIONI);
  // The row depends on both the temperature and the service options, so nothing moves unless both
  // are readable.
  if (t3 && t5) Seleziona(CmbMinTempGas, IndiceTemperaturaMinima(Voci(CmbMinTempGas), *t3, *t5, sep));
  if (auto v = Valore(BLOCCO_SERVIZIO, Servizio::DELTA_TEMPERATURA_MINIMA))
    Seleziona(CmbDeltaMinTempGas, PrimaUguale(Voci(CmbDeltaMinTempGas), *v, sep));
  // Moves the focus to the read-only caption, away from whichever combo was used last.
  LblTipoLev->setFocus();
  if (auto v = Valore(BLOCCO_OBD_DATA, ObdData::TEMPO_RALLENTAMENTO))
    Seleziona(CMB_SlowingTime, IndiceRallentamento(Voci(CMB_SlowingTime), *v, sep));
  LblTipoLev->setFocus();
  InAggiornamentoSelezioni = false;
}

// Switches the overlapping level lists and default buttons to the current family, then selects the
// values. It must run again whenever the ECU family changes, since nothing else in the page swaps
// them.
void FRM_GSKSensori::PreparaPagina() {
  CaricaSoglieLivello();
  const bool hw5 = Hw5();
  CmbTipoLev[0]->setVisible(!hw5);
  CmdLevDef[0]->setVisible(!hw5);
  CmbTipoLev[1]->setVisible(hw5);
  CmdLevDef[1]->setVisible(hw5);
  AggiornaSelezioni();
}

// Thresholds come from the configuration block alone, while selections draw on three blocks. A
// change in any other block is ignored here.
void FRM_GSKSensori::BloccoAggiornato(int32_t blocco) {
  if (blocco == BLOCCO_CONFIGURAZIONE) CaricaSoglieLivello();
  if (blocco == BLOCCO_CONFIGURAZIONE || blocco == BLOCCO_OBD_DATA || blocco == BLOCCO_SERVIZIO) AggiornaSelezioni();
}

void FRM_GSKSensori::CaricaSoglieLivello() {
  // Raised before any setValue so that HScrLevel_Change does not write back what is being loaded.
  // The early return for an unlisted type leaves it raised on purpose: that is what makes the bars
  // and the minimum, maximum and default buttons return at once, until a later load finds the
  // type.
  SoglieInCaricamento = true;
  const RecSensLevel* tipo = nullptr;
  const bool discendente = Discendente(tipo);
  // An unlisted type keeps what the rows show, and the level controls stay idle.
  if (!tipo) return;
  // Only the captions trade places for a falling sensor; each button keeps its own handler.
  CmdMassimo->Caption(discendente ? TagMinimo : TagMassimo);
  CmdMinimo->Caption(discendente ? TagMassimo : TagMinimo);
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  for (int r = 0; r < RIGHE_LIVELLO; ++r) {
    // The row to element mapping depends on the direction, so the same row can stand for another
    // element once the sensor type changes. An unreadable element leaves its row as it was.
    const std::optional<int32_t> v = Valore(BLOCCO_CONFIGURAZIONE, ElementoRiga(r, discendente));
    if (!v) continue;
    // A value the bar cannot take leaves the bar where it was.
    if (*v >= 0 && *v <= MAX_CONTEGGI) HScrLevel[static_cast<size_t>(r)]->setValue(*v);
    // The label gets the stored number even when the bar did not move. The bar cannot do the same,
    // because Qt would pin a value such as MAX_CONTEGGI + 1 to MAX_CONTEGGI and so show a
    // threshold that is not stored.
    LblLevelVal[static_cast<size_t>(r)]->setText(TestoQt::DaByte(TestoSoglia(*v, sep)));
  }
  SoglieInCaricamento = false;
}

// Refreshes the live readings, lamps and reserve mark, and is also where the page notices that its
// own command has ended. It has to be called repeatedly while the page is in use.
void FRM_GSKSensori::CaricaLivelliAttuale() {
  // Posta set attesaEsito_ and the slot is empty again, so the command is over. Controls are
  // reloaded from the model whatever the outcome, which puts back the old value if the write did
  // not reach the block. The flag is lowered first, so this happens once per command.
  if (attesaEsito_ && amb_.Comandi.SlotComandoPendente == 0) {
    attesaEsito_ = false;
    CaricaSoglieLivello();
    AggiornaSelezioni();
  }
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  LblValFisLevel->show();
  LblSensValFiltrato->show();
  const auto flag = Valore(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0);
  const auto filtrato = Valore(BLOCCO_TEMPO_REALE, TempoReale::VAL_LEVEL_RC);
  if (flag && filtrato)
    LblSensValFiltrato->setText((*flag & TempoReale::BIT_LIVELLO_FILTRATO) ? TestoQt::DaByte(TestoLive(*filtrato, sep))
                                                                            : QString("- - -"));
  const auto lettura = Valore(BLOCCO_TEMPO_REALE, TempoReale::VAL_LEVEL);
  if (!lettura) return;
  LblSensValNoFiltrato->setText(TestoQt::DaByte(TestoLive(*lettura, sep)));
  const auto opzioni = Valore(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI_SENSORE_LIVELLO);
  const auto soglie = SoglieBlocco();
  if (!opzioni || !soglie) return;
  // The direction comes from the options stored in the configuration block, not from the sensor
  // table as in Discendente, so the lamps also work for a type that the table does not list.
  const bool discendente = (*opzioni & BIT_DISCENDENTE) != 0;
  const std::array<bool, 4> accese = Lampade(*soglie, *lettura, discendente);
  for (size_t r = 0; r < 4; ++r) Sfondo::Imposta(*LblLevelVal[r], accese[r] ? COLORE_LAMPADA : COLORE_COMBO, true);
  ShpRiserva->setVisible(RiservaVisibile(*soglie, *lettura, discendente));
}

// ---- Events --------------------------------------------------------------------------

bool FRM_GSKSensori::Occupato() const { return InAggiornamentoSelezioni || amb_.Comandi.SlotComandoPendente != 0; }

// Stores the list, then asks for the command that sends it. The list is overwritten whatever the
// request answers, so callers first make sure that the slot is free; otherwise they could replace
// the data of a command still waiting. The wait for an outcome starts only if the request is
// accepted.
void FRM_GSKSensori::Posta(ListaScrittura& lista, const ListaScrittura& nuova, int32_t codice) {
  lista = nuova;
  if (amb_.Comandi.RichiediComando(codice, true)) attesaEsito_ = true;
}

void FRM_GSKSensori::CmbTurbo_Click() {
  if (Occupato()) return;
  const auto flag = Valore(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG);
  // The combo already shows the refused choice, so it is put back before the message appears. If
  // the flag element cannot be read, the choice is not refused here.
  if (flag && TurboRifiutato(*flag)) {
    AggiornaSelezioni();
    Messaggi::Mostra(TagTurbo, PulsantiMessaggio::Ok);
    return;
  }
  const int indice = CmbTurbo->currentIndex();
  if (indice < 0) return;
  // Set along with the turbo choice and before the command is requested, so the connection's row
  // step already fits the new setting.
  amb_.Connessione.PassoRigaMap = PassoRigaMap(indice);
  Posta(amb_.Comandi.ListaScritturaBlocco3, Turbo(indice), CP_SCRIVI_BLOCCO3);
}

void FRM_GSKSensori::CmbFineGas_Click() {
  if (Occupato() || CmbFineGas->currentIndex() < 0) return;
  Posta(amb_.Comandi.ListaScritturaBlocco3, FineGas(CmbFineGas->currentIndex()), CP_SCRIVI_BLOCCO3);
}

// Like the other handlers that choose a number, it hands on the chosen text together with the
// field taken from the model. If no list comes back, nothing is sent and the selection stays as
// the user left it.
void FRM_GSKSensori::CmbSwtchBar_Click() {
  if (Occupato()) return;
  if (auto l = PressioneFineGas(VoceScelta(CmbSwtchBar), ModGlobFunct::SeparatoreDecimale(),
                                CampiDalModello(amb_.Modello).PressioneFineGas))
    Posta(amb_.Comandi.ListaScritturaBlocco3, *l, CP_SCRIVI_BLOCCO3);
}

void FRM_GSKSensori::CmbSwtchDelayPress_Click() {
  if (Occupato()) return;
  if (auto l = TempoFineGas(VoceScelta(CmbSwtchDelayPress), ModGlobFunct::SeparatoreDecimale(),
                            CampiDalModello(amb_.Modello).TempoFineGas))
    Posta(amb_.Comandi.ListaScritturaBlocco3, *l, CP_SCRIVI_BLOCCO3);
}

// The row number is the position in TabellaSensTemp, because RiempiCmbSwtch filled the combo from
// that table in order.
void FRM_GSKSensori::CmbTipoSensTemp_Click() {
  if (Occupato()) return;
  if (auto l = SensoreTemperatura(amb_.Tabelle.TabellaSensTemp, CmbTipoSensTemp->currentIndex()))
    Posta(amb_.Comandi.ListaScritturaBlocco3, *l, CP_SCRIVI_BLOCCO3);
}

void FRM_GSKSensori::CmbTipoSensMap_Click() {
  // Occupato is not used here, because the two conditions are tested apart. A choice with no write
  // list is undone even while a command is pending; only a valid choice then stops at the busy
  // slot.
  if (InAggiornamentoSelezioni) return;
  const std::optional<ListaScrittura> l =
      SensorePressione(amb_.Tabelle.TabellaSensPressione, CmbTipoSensMap->currentIndex(),
                       CampiDalModello(amb_.Modello).SensorePressione);
  if (!l) {
    AggiornaSelezioni();
    return;
  }
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  Posta(amb_.Comandi.ListaScritturaBlocco3, *l, CP_SCRIVI_BLOCCO3);
}

// Unlike the configuration lists, this one goes to block 12 with the OBD data command, and the
// value is read back from BLOCCO_OBD_DATA.
void FRM_GSKSensori::CMB_SlowingTime_Click() {
  if (Occupato()) return;
  if (auto l = TempoRallentamento(VoceScelta(CMB_SlowingTime), ModGlobFunct::SeparatoreDecimale(),
                                  CampiDalModello(amb_.Modello).Rallentamento))
    Posta(amb_.Comandi.ListaScritturaBlocco12, *l, CP_SCRIVI_DATI_OBD);
}

// Passes the row as well as the text, since row 0 is the "no" entry rather than a temperature.
void FRM_GSKSensori::CmbMinTempGas_Click() {
  if (Occupato()) return;
  if (auto l = TemperaturaMinima(CmbMinTempGas->currentIndex(), VoceScelta(CmbMinTempGas),
                                 ModGlobFunct::SeparatoreDecimale(), CampiDalModello(amb_.Modello).TemperaturaMinima))
    Posta(amb_.Comandi.ListaScritturaBlocco15, *l, CP_SCRIVI_BLOCCO15);
}

void FRM_GSKSensori::CmbDeltaMinTempGas_Click() {
  if (Occupato()) return;
  if (auto l = DeltaTemperaturaMinima(VoceScelta(CmbDeltaMinTempGas), ModGlobFunct::SeparatoreDecimale(),
                                      CampiDalModello(amb_.Modello).DeltaTemperaturaMinima))
    Posta(amb_.Comandi.ListaScritturaBlocco15, *l, CP_SCRIVI_BLOCCO15);
}

// Keeps at most one section open. With section 0 open, a click on button 1 finds it already
// pressed, releases button 0 and shows FrmTemp with title 1. A second click on button 1 finds it
// released, so aperta stays -1 and the title, the frames and the right panel disappear.
void FRM_GSKSensori::CMD_SENSORI_Click(int indice) {
  // A click has flipped the clicked button; the others are released.
  for (size_t k = 0; k < CMD_SENSORI.size(); ++k) {
    if (static_cast<int>(k) != indice) CMD_SENSORI[k]->Value(false);
    CMD_SENSORI[k]->Picture(CMD_SENSORI[k]->Value() ? picRight_ : picLeft_);
  }
  int aperta = -1;
  for (size_t k = 0; k < CMD_SENSORI.size() && aperta < 0; ++k)
    if (CMD_SENSORI[k]->Value()) aperta = static_cast<int>(k);
  FrmLevel->setVisible(aperta == 0);
  FrmTemp->setVisible(aperta == 1);
  FrmPress->setVisible(aperta == 2);
  if (aperta >= 0) lblTitolo->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, TitoliSezioni[size_t(aperta)]));
  lblTitolo->setVisible(aperta >= 0);
  // The panel is a painted shape and not a widget, so its visibility is a flag, and update() is
  // needed to repaint the page without it or with it.
  SHP[0].visibile = aperta >= 0;
  update();
}

void FRM_GSKSensori::CmbTipoLev_Click(int indice) {
  if (Occupato()) return;
  // The index selects the table that filled this combo, so the row can be used as a position in
  // it. The bounds test also covers a cleared selection, -1.
  const std::vector<RecSensLevel>& t = indice == 0 ? amb_.Tabelle.TabellaSensLevelHw3 : amb_.Tabelle.TabellaSensLevelHw5;
  const int posizione = CmbTipoLev[static_cast<size_t>(indice)]->currentIndex();
  if (posizione < 0 || static_cast<size_t>(posizione) >= t.size()) return;
  Posta(amb_.Comandi.ListaScritturaBlocco3, TipoLivello(t[static_cast<size_t>(posizione)]), CP_SCRIVI_BLOCCO3);
}

void FRM_GSKSensori::CmdLevDef_Click(int indice) {
  if (SoglieInCaricamento || amb_.Comandi.SlotComandoPendente != 0) return;
  const std::optional<int32_t> id = Valore(BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_SENSORE_LIVELLO);
  if (!id) return;
  // The position is looked up in the current family's table but used in the table of the clicked
  // button. The two match because PreparaPagina shows only the button of the current family.
  const int32_t posizione = ModBlck::TrovaIndiceSensoreLivello(TabellaFamiglia(), static_cast<int16_t>(*id));
  const std::vector<RecSensLevel>& t = indice == 0 ? amb_.Tabelle.TabellaSensLevelHw3 : amb_.Tabelle.TabellaSensLevelHw5;
  if (posizione < 0 || static_cast<size_t>(posizione) >= t.size()) return;
  Posta(amb_.Comandi.ListaScritturaBlocco3, DefaultLivello(t[static_cast<size_t>(posizione)]), CP_SCRIVI_BLOCCO3);
}

// Takes the stored levels, starting at LIVELLO_0 itself and not one after it as SoglieBlocco does,
// and recalculates them from the live reading. All levels are written together, so a single
// unreadable value cancels the whole operation.
void FRM_GSKSensori::CmdMassimo_Click() {
  if (SoglieInCaricamento || amb_.Comandi.SlotComandoPendente != 0) return;
  Livelli l{};
  for (size_t j = 0; j < l.size(); ++j) {
    const auto v = Valore(BLOCCO_CONFIGURAZIONE, Configurazione::LIVELLO_0 + int32_t(j));
    if (!v) return;
    l[j] = *v;
  }
  const auto lettura = Valore(BLOCCO_TEMPO_REALE, TempoReale::VAL_LEVEL);
  if (!lettura) return;
  Posta(amb_.Comandi.ListaScritturaBlocco3, ScritturaLivelli(Massimo(l, *lettura)), CP_SCRIVI_BLOCCO3);
}

// Follows the same steps and guards as CmdMassimo_Click, with Minimo doing the calculation, so a
// change to the conditions in one belongs in the other as well.
void FRM_GSKSensori::CmdMinimo_Click() {
  if (SoglieInCaricamento || amb_.Comandi.SlotComandoPendente != 0) return;
  Livelli l{};
  for (size_t j = 0; j < l.size(); ++j) {
    const auto v = Valore(BLOCCO_CONFIGURAZIONE, Configurazione::LIVELLO_0 + int32_t(j));
    if (!v) return;
    l[j] = *v;
  }
  const auto lettura = Valore(BLOCCO_TEMPO_REALE, TempoReale::VAL_LEVEL);
  if (!lettura) return;
  Posta(amb_.Comandi.ListaScritturaBlocco3, ScritturaLivelli(Minimo(l, *lettura)), CP_SCRIVI_BLOCCO3);
}

// Runs when the user has settled a bar on a new value. Only this row's element is written, but all
// four thresholds are needed to decide which value the row may take.
void FRM_GSKSensori::HScrLevel_Change(int riga) {
  if (SoglieInCaricamento) return;
  QScrollBar* barra = HScrLevel[static_cast<size_t>(riga)];
  const RecSensLevel* tipo = nullptr;
  const bool discendente = Discendente(tipo);
  const std::optional<Soglie> soglie = SoglieBlocco();
  const int32_t elemento = ElementoRiga(riga, discendente);
  const std::optional<int32_t> memorizzato = Valore(BLOCCO_CONFIGURAZIONE, elemento);
  // Both setValue calls below would re-enter this handler through valueChanged; the flag makes the
  // inner call return at once. Each way out has to lower it again, or the level controls would
  // stop responding.
  SoglieInCaricamento = true;
  if (amb_.Comandi.SlotComandoPendente != 0 || !tipo || !soglie || !memorizzato) {
    // Refused: the bar goes back to what the ECU holds, so it never shows a value
    // that was not written.
    if (tipo && memorizzato && *memorizzato >= 0 && *memorizzato <= MAX_CONTEGGI) barra->setValue(*memorizzato);
    SoglieInCaricamento = false;
    return;
  }
  barra->setEnabled(false);
  // The value returned, not the one the user set, goes to the bar, the label and the write list,
  // so all three agree.
  const int32_t valore = TrattieniRiga(riga, barra->value(), *soglie, discendente);
  barra->setValue(valore);
  LblLevelVal[static_cast<size_t>(riga)]->setText(
      TestoQt::DaByte(TestoSoglia(valore, ModGlobFunct::SeparatoreDecimale())));
  barra->setEnabled(true);
  // Disabling a widget takes the keyboard focus from it, so the focus is given back and the arrow
  // keys keep moving this bar.
  barra->setFocus();
  Posta(amb_.Comandi.ListaScritturaBlocco3, ListaScrittura{RecScrittura{valore, elemento, 0}}, CP_SCRIVI_BLOCCO3);
  SoglieInCaricamento = false;
}

// ---- Layout --------------------------------------------------------------------------

void FRM_GSKSensori::Sincronizza() {
  // Sizes are compared in twips, the unit of the design. An empty or minimised window is skipped,
  // as there is no useful size to scale to, and an unchanged size returns before any layout work.
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza <= 0 || altezza <= 0 || isMinimized()) return;
  if (larghezza == larghezzaRiferimento_ && altezza == altezzaRiferimento_) return;
  scala_.Applica(larghezza, altezza);
  // Combo boxes keep their height.
  for (auto& [combo, altezzaCombo] : altezzeCombo_) combo->resize(combo->width(), Twips::InPixel(altezzaCombo));
  larghezzaRiferimento_ = larghezza;
  altezzaRiferimento_ = altezza;
  update();
}

void FRM_GSKSensori::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  auto disegna = [&](const Disegno::Forma& f) { scala_.Disegna(p, f); };
  // The two panels come first and the outline last, so the outline lies on top where they meet.
  // The child frames and the caption let these shapes show through, which is why the page itself
  // paints them.
  disegna(SHP[1]);
  disegna(SHP[0]);
  disegna(SHP_Contorno);
}
