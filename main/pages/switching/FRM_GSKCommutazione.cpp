/*
 * Runs a settings page whose lists and checkboxes mirror values of the ECU block table. The lists
 * are filled at load from the table file and the dictionary; a refresh then reads the blocks and
 * selects the matching entries while InAggiornamento is set. A user's choice goes the other way:
 * its handler builds a write list in the shared pending commands and posts a code, so the page
 * itself never talks to the ECU. The command slot is shared with other pages, and the handlers
 * that build lists post nothing while it is taken. A value that is missing or does not fit throws
 * ElementoMancante, which ends only the step that needed it.
 */
#include "main/pages/switching/FRM_GSKCommutazione.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "common/ElementiBlocchi/Collaudo.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/ModGlobFunctUi.h"
#include "common/ui/Passi.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ModBlck.h"
#include "main/pages/shared/ModComandiNascosti.h"
#include "main/pages/switching/LogicaCommutazione.h"
#include "main/pages/switching/TabellaRitardi.h"
#include "main/session/DatiConnessione.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

using Passi::EseguiOSalta;

using namespace ElementiBlocchi;
using LogicaCommutazione::NumeroVoce;
using LogicaCommutazione::PeriodoLimitato;
using LogicaCommutazione::PrimaNonMinore;
using LogicaCommutazione::PrimaUguale;
using LogicaCommutazione::RiduciGiri;

namespace {

// A block or element the table does not hold, or a table-file list that cannot be
// read: the statement that needed it is skipped. Cosa says what was missing; a block
// without definition comes from the settings file, whose own message has told it.
struct ElementoMancante {
  // Ends up after "could not be filled:" in RiempiCmbSwtch's message box, so it reads as the end
  // of a sentence.
  std::string Cosa;
  // Set by V alone; RiempiCmbSwtch shows no box for a failure that carries it.
  bool SenzaDefinizione = false;
};

// What a rule built, or the edit dropped: an entry its element cannot hold writes nothing.
template <typename T>
T Scritta(std::optional<T> v) {
  // Thrown before the caller's assignment takes place, so the pending list keeps its earlier
  // content and the Posta that follows is never reached.
  if (!v) throw ElementoMancante{"the entry does not fit its ECU value"};
  return std::move(*v);
}

// Keeps the order of the list, so that the index a LogicaCommutazione rule finds among these texts
// can be used directly as the combo's index.
std::vector<std::string> Voci(const QComboBox& combo) {
  std::vector<std::string> v;
  v.reserve(static_cast<size_t>(combo.count()));
  for (int i = 0; i < combo.count(); ++i) v.push_back(TestoQt::AByte(combo.itemText(i)));
  return v;
}

// Absolute dictionary entries, read through Voce. Entries counted from this page's own marker go
// through VoceM instead; the two kinds of number must not be mixed.
constexpr int VOCE_ACCESO = 18;
constexpr int VOCE_SPENTO = 19;
constexpr int VOCE_PRIMO_CARBURANTE = 20;
constexpr int VOCE_SECONDO_CARBURANTE = 21;

// Design place of a combo: the rule keeps a combo's height whatever the size.
constexpr int ALTEZZA_COMBO = 405;

// The position in this and the other two arrays of eight is the index that the click handler and
// the refresh pass to BitPannello, so moving a caption here ties it to another flag. The texts are
// bytes that DaByte converts, hence the escaped accent.
const char* const CAPTION_CHECK3[8] = {"Mode Slav/Mast", "Taratura On/Off", "Obd Slav/Mast", "Abil. Adattivit\xE0",
                                       "Abil. Emul Sonda", "Map Slav/Mast", "Diag On/Off", "MonoFuel"};
// These two are not a run of bits: index 0 is MOTORE_MARINO and index 1 SERVIZIO_RISCALDATORE,
// picked by name in Check5_Click and AggiornaPannello.
const char* const CAPTION_CHECK5[2] = {"Marine engine", "Riscaldatore"};
const char* const CAPTION_CHECK2[8] = {"NoFiloRpm", "Acc/Dec", "Abil. Temperat", "Abil. Servizi",
                                       "Dissuasore", "Tipo Carb.", "Safety Car.", "Abil. Fine Gas"};
const char* const CAPTION_CHECK4[8] = {"obd attivo", "Tick 64 us", "Partenza emerg.", "free",
                                       "free", "free", "free", "free"};

// Draws a filled triangle on a transparent pixmap 37 wide. The left arrow mirrors the right one: x
// 12 becomes 25 and x 26 becomes 11, each pair adding up to 37.
QPixmap Freccia(bool destra) {
  QPixmap p(37, 29);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setBrush(QColor(40, 40, 120));
  g.setPen(Qt::NoPen);
  QPainterPath path;
  if (destra) {
    path.moveTo(12, 5);
    path.lineTo(26, 14.5);
    path.lineTo(12, 24);
  } else {
    path.moveTo(25, 5);
    path.lineTo(11, 14.5);
    path.lineTo(25, 24);
  }
  path.closeSubpath();
  g.drawPath(path);
  return p;
}

// Takes the same design units as the controls' places. The shape is stored unscaled and handed to
// scala_ at each paint, so the drawn lines follow the controls when the page is resized.
Disegno::Forma Forma(Disegno::TipoForma tipo, int l, int t, int w, int h, int bordo, uint32_t colore) {
  Disegno::Forma f;
  f.tipo = tipo;
  f.posto = Disegno::Rettangolo{static_cast<double>(l), static_cast<double>(t), static_cast<double>(w),
                                static_cast<double>(h)};
  f.spessoreBordo = bordo;
  f.coloreBordo = colore;
  f.opaca = false;
  return f;
}

}  // namespace

// Form_Load fills and captions what CreaControlli makes, so the order is fixed. The page ends
// hidden. parametriNascosti_ points at the program-wide flag rather than holding a copy, so a
// chord pressed here also counts for the other pages that use it.
FRM_GSKCommutazione::FRM_GSKCommutazione(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FRM_GSKCommutazione"),
      amb_(ambiente),
      scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO),
      parametriNascosti_(&amb_.Globali.ParametriNascostiVisibili) {
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  CreaControlli();
  Form_Load();
  AnteprimaTasti();
  hide();
}

// The controls are created with a Qt parent, which deletes them, so nothing is freed by hand.
FRM_GSKCommutazione::~FRM_GSKCommutazione() = default;

// ---- Construction ---------------------------------------------------------------------

QLabel* FRM_GSKCommutazione::Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h) {
  auto* e = new QLabel(genitore);
  e->setObjectName(nome);
  e->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
  e->setWordWrap(true);
  e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The design's placeholder caption until CaricaLingua replaces it.
  e->setText(QString("**") + nome);
  // Gives the label its place: no geometry is set directly, and a control that is not registered
  // here would not follow the page's size.
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

QComboBox* FRM_GSKCommutazione::Combo(QWidget* genitore, const char* nome, int l, int t, int w, int h) {
  auto* c = new QComboBox(genitore);
  c->setObjectName(nome);
  c->setEditable(false);
  c->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
  QPalette pal = c->palette();
  pal.setColor(QPalette::Button, Colori::ColoreQt(COLORE_COMBO));
  pal.setColor(QPalette::Base, Colori::ColoreQt(COLORE_COMBO));
  c->setPalette(pal);
  scala_.Aggiungi(*c, l, t, w, h);
  // Sincronizza gives the combos their height back through this list after each scaling. Combos
  // made elsewhere, such as the delay table's CmbTempZero, are not in it.
  combo_.push_back(c);
  return c;
}

// Creation order is also stacking order: among children of one parent the later lies over the
// earlier, so the delay frame and the flag panel, made last, cover the page when shown. The lists'
// clicks are connected at the end, when all the combos exist.
void FRM_GSKCommutazione::CreaControlli() {
  // Two rounded panels, the lines that halve them, the outline of the page.
  forme_.push_back(Forma(Disegno::TipoForma::RettangoloArrotondato, 120, 120, 11775, 3735, 1, COLORE_CONTORNO));
  forme_.push_back(Forma(Disegno::TipoForma::RettangoloArrotondato, 120, 3960, 11775, 2835, 1, COLORE_CONTORNO));
  // 15 design units across is one pixel at 96 dots per inch (1440 twips to the inch), so this
  // rectangle is in effect a vertical line.
  forme_.push_back(Forma(Disegno::TipoForma::Rettangolo, 6000, 4020, 15, 2595, 1, COLORE_CONTORNO));
  forme_.push_back(Forma(Disegno::TipoForma::Rettangolo, 6000, 360, 15, 3135, 1, COLORE_CONTORNO));
  // Kept apart from forme_ so that paintEvent draws it after them, over their edges.
  contorno_ = Forma(Disegno::TipoForma::Rettangolo, 0, 0, 12015, 7005, 3, COLORE_CONTORNO);

  // The repeated rows: label and combo x in the left half (LS, CS) and in the right half (LD, CD),
  // then the label's width and height and the combo's. A label ends 45 units before its combo: 240
  // + 3315 = 3555 against 3600, and 6120 + 3315 = 9435 against 9480.
  constexpr int LS = 240, CS = 3600, LD = 6120, CD = 9480, LW = 3315, LH = 555, CW = 2295, CH = ALTEZZA_COMBO;

  // ---- Upper panel, left half.
  LblConfSistema = Etichetta(this, "LblConfSistema", 240, 360, 2355, 555);
  CmbConfSistema = Combo(this, "CmbConfSistema", 2640, 360, 3255, CH);
  // A read-only line edit used as a caption. AggiornaSelezioni gives it the keyboard focus after
  // each refresh, so that the focus does not rest on a list, where an arrow key or the wheel could
  // change the choice.
  LblTipoAlim = new QLineEdit(this);
  LblTipoAlim->setObjectName("LblTipoAlim");
  LblTipoAlim->setReadOnly(true);
  LblTipoAlim->setFrame(false);
  LblTipoAlim->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
  {
    QPalette pal = LblTipoAlim->palette();
    pal.setColor(QPalette::Base, Colori::ColoreQt(COLORE_SFONDO));
    LblTipoAlim->setPalette(pal);
  }
  scala_.Aggiungi(*LblTipoAlim, 240, 900, 3315, 555);
  CmbTipoAlim = Combo(this, "CmbTipoAlim", 3600, 900, 2295, CH);
  // Hidden and without a click handler: it only holds the two fuel names. AggiornaTecnologie
  // selects one by the ECU's flag and copies its text into TxtTipoAlim, which lies in the same
  // place.
  CmbTipoAlim->hide();
  TxtTipoAlim = Etichetta(this, "TxtTipoAlim", 3600, 900, 2295, 465);
  TxtTipoAlim->setFrameShape(QFrame::Box);
  // Removes the placeholder that Etichetta puts in; CaricaLingua does not touch this label, whose
  // text comes from the refresh.
  TxtTipoAlim->setText(QString());
  lblNumCilindri = Etichetta(this, "lblNumCilindri", 240, 1440, 1215, 555);
  CmbNumCilindri = Combo(this, "CmbNumCilindri", 1500, 1440, 1035, CH);
  lblNumBobine = Etichetta(this, "lblNumBobine", 3600, 1440, 1215, 555);
  CmbNumBobine = Combo(this, "CmbNumBobine", 4860, 1440, 1035, CH);
  lblFiloRpm = Etichetta(this, "lblFiloRpm", LS, 1980, LW, LH);
  CmbInjx12FiloRpm = Combo(this, "CmbInjx12FiloRpm", CS, 1980, CW, CH);
  lblSogliaTensRpm = Etichetta(this, "lblSogliaTensRpm", LS, 2520, LW, LH);
  CmbSogliaTensRpm = Combo(this, "CmbSogliaTensRpm", CS, 2520, CW, CH);
  // Shares the place of the pair above. AggiornaConfigurazione shows one pair and hides the other
  // by the ECU family, so the two must keep the same coordinates.
  lblSogliaTensRpmOLD = Etichetta(this, "lblSogliaTensRpmOLD", LS, 2520, LW, LH);
  CmbSogliaTensRpmOLD = Combo(this, "CmbSogliaTensRpmOLD", CS, 2520, CW, CH);
  lblRiscaInj = Etichetta(this, "lblRiscaInj", 240, 3060, 3255, 555);
  ImgRiscInj = new QWidget(this);
  ImgRiscInj->setObjectName("ImgRiscInj");
  ImgRiscInj->setAutoFillBackground(true);
  scala_.Aggiungi(*ImgRiscInj, 3000, 3120, 435, 315, false);
  ImgRiscInj->hide();
  LampadaColore(COLORE_LAMPADA_PROGETTO);
  cmbRiscaInj = Combo(this, "cmbRiscaInj", CS, 3060, CW, CH);

  // ---- Upper panel, right half.
  lblTipoInj = Etichetta(this, "lblTipoInj", 6120, 360, 2355, 555);
  CmbTipoInj = Combo(this, "CmbTipoInj", 8520, 360, 3255, CH);
  LblMinOn = Etichetta(this, "LblMinOn", LD, 840, LW, LH);
  CmbMinOn = Combo(this, "CmbMinOn", CD, 840, CW, CH);
  lblStartStop = Etichetta(this, "lblStartStop", LD, 1320, LW, LH);
  cmbStartStop = Combo(this, "cmbStartStop", CD, 1320, CW, CH);
  lblValvetronik = Etichetta(this, "lblValvetronik", LD, 1800, LW, LH);
  cmbValvetronik = Combo(this, "cmbValvetronik", CD, 1800, CW, CH);
  lblMultiAir = Etichetta(this, "lblMultiAir", LD, 2280, LW, LH);
  cmbMultiAir = Combo(this, "cmbMultiAir", CD, 2280, CW, CH);
  LblMonoFuel = Etichetta(this, "LblMonoFuel", LD, 2760, LW, LH);
  CmbMonoFuel = Combo(this, "CmbMonoFuel", CD, 2760, CW, CH);
  // The captions beside a picture button end before it (they wrap when they must).
  constexpr int LWP = 8820 - 60 - LD;
  LblServizi = Etichetta(this, "LblServizi", LD, 3240, LWP, LH);
  CmdTempRiscalda = new PulsanteGsk(this);
  CmdTempRiscalda->setObjectName("CmdTempRiscalda");
  scala_.Aggiungi(*CmdTempRiscalda, 8820, 3180, 615, 435, false);
  connect(CmdTempRiscalda, &PulsanteGsk::Click, this, &FRM_GSKCommutazione::CmdTempRiscalda_Click);
  CmbServizi = Combo(this, "CmbServizi", CD, 3240, CW, CH);
  // Lies over CmbServizi's place (both at x 9480 and 2295 wide), so that list is covered while the
  // frame is open. RiempiCmbSwtch closes it at load, and AggiornaOpzioni whenever the heater entry
  // is not chosen.
  frmRiscaldatore = new QWidget(this);
  frmRiscaldatore->setObjectName("frmRiscaldatore");
  frmRiscaldatore->setAutoFillBackground(true);
  scala_.Aggiungi(*frmRiscaldatore, 9480, 3210, 2295, 465, false);
  // The two temperature captions (in the place of the design's pictures) are words of
  // the dictionary: the combos give them a little room, and still show two digits.
  Image1 = new QLabel(frmRiscaldatore);
  Image1->setObjectName("Image1");
  scala_.Aggiungi(*Image1, 60, 82, 345, 300);
  // Places inside the frame count from the frame's own corner. The second combo ends exactly at
  // its right edge: 1560 + 735 = 2295.
  cmbRiscaldatoreIn = Combo(frmRiscaldatore, "cmbRiscaldatoreIn", 420, 30, 735, CH);
  Image2 = new QLabel(frmRiscaldatore);
  Image2->setObjectName("Image2");
  scala_.Aggiungi(*Image2, 1200, 82, 345, 300);
  cmbRiscaldatoreOut = Combo(frmRiscaldatore, "cmbRiscaldatoreOut", 1560, 30, 735, CH);
  PIC_LEFT = Freccia(false);
  PIC_RIGHT = Freccia(true);

  // ---- Lower panel.
  lblSwtchRpm = Etichetta(this, "lblSwtchRpm", LS, 4020, LW, LH);
  CmbSwtchRpm = Combo(this, "CmbSwtchRpm", CS, 4020, CW, CH);
  LblSwtchTemp = Etichetta(this, "LblSwtchTemp", LS, 4560, LW, LH);
  CmbSwtchTemp = Combo(this, "CmbSwtchTemp", CS, 4560, CW, CH);
  LBLTempoSeqInj = Etichetta(this, "LBLTempoSeqInj", LS, 5100, LW, LH);
  CmbTempoSeqInj = Combo(this, "CmbTempoSeqInj", CS, 5100, CW, CH);
  lblPartenzaCaldo = Etichetta(this, "lblPartenzaCaldo", LS, 5640, LW, LH);
  // Lies over the right end of its caption (2820 to 3585 against 240 to 3555) and stays on top
  // because it is created after it.
  cmbDelayOpenEv = Combo(this, "cmbDelayOpenEv", 2820, 5640, 765, CH);
  cmbDelayOpenEv->setToolTip("*** Cycle on petrol before switch to gas");
  cmbPartenzaCaldo = Combo(this, "cmbPartenzaCaldo", CS, 5640, CW, CH);
  LblEmergenza = Etichetta(this, "LblEmergenza", LS, 6180, LW, LH);
  CmbEmergenza = Combo(this, "CmbEmergenza", CS, 6180, CW, CH);
  LblDirSwtich = Etichetta(this, "LblDirSwtich", LD, 4080, LW, LH);
  CmbswitchDir = Combo(this, "CmbswitchDir", CD, 4080, CW, CH);
  lblRitardoCommutazione = Etichetta(this, "lblRitardoCommutazione", LD, 4620, LWP, LH);
  CmdSwtchRitardo = new PulsanteGsk(this);
  CmdSwtchRitardo->setObjectName("CmdSwtchRitardo");
  CmdSwtchRitardo->Caption("...");
  scala_.Aggiungi(*CmdSwtchRitardo, 8820, 4620, 615, 435, false);
  connect(CmdSwtchRitardo, &PulsanteGsk::Click, this, &FRM_GSKCommutazione::CmdSwtchRitardo_Click);
  CmbSwtchRitardo = Combo(this, "CmbSwtchRitardo", CD, 4560, CW, CH);
  LblSwitchSovra = Etichetta(this, "LblSwitchSovra", LD, 5160, LW, LH);
  CmbSwitchSovrap = Combo(this, "CmbSwitchSovrap", CD, 5100, CW, CH);
  LblTempoAutoCalda = Etichetta(this, "LblTempoAutoCalda", LD, 5700, LW, LH);
  CmbTempoAutoCalda = Combo(this, "CmbTempoAutoCalda", CD, 5640, CW, CH);
  LBLSwtchForce = Etichetta(this, "LBLSwtchForce", LD, 6240, LW, LH);
  CmbSwtchForce = Combo(this, "CmbSwtchForce", CD, 6180, CW, CH);

  // ---- The delay frame over the lower panel.
  FrmRitardoCommutazione = new QWidget(this);
  FrmRitardoCommutazione->setObjectName("FrmRitardoCommutazione");
  FrmRitardoCommutazione->setAutoFillBackground(true);
  {
    QPalette pal = FrmRitardoCommutazione->palette();
    pal.setColor(QPalette::Window, Qt::white);
    FrmRitardoCommutazione->setPalette(pal);
  }
  scala_.Aggiungi(*FrmRitardoCommutazione, 180, 4620, 11655, 1575, false);
  FrameRitardiTabella = new QWidget(FrmRitardoCommutazione);
  FrameRitardiTabella->setObjectName("FrameRitardiTabella");
  scala_.Aggiungi(*FrameRitardiTabella, 180, 180, 10800, 780, false);
  Ritardi = new TabellaRitardi(amb_, FrameRitardiTabella);
  {
    // The layout makes the table follow its frame: scala_ resizes FrameRitardiTabella only, and
    // the table itself is never registered with it.
    auto* posto = new QVBoxLayout(FrameRitardiTabella);
    posto->setContentsMargins(0, 0, 0, 0);
    posto->addWidget(Ritardi);
  }
  // Gives the table the page's own refresh guard. The callback reads the member when it is called,
  // so it is right at any moment of a refresh.
  Ritardi->InAggiornamento = [this] { return InAggiornamento != 0; };
  // The table's own combo under a second name, not another control; filling it is left to Ritardi.
  CmbTempZero = Ritardi->CmbTempZero;
  CMD_Close = new PulsanteGsk(FrmRitardoCommutazione);
  CMD_Close->setObjectName("CMD_Close");
  CMD_Close->setFont(DisegnoQt::Carattere("Comic Sans MS", 9, true));
  CMD_Close->Caption("X");
  scala_.Aggiungi(*CMD_Close, 10860, 0, 315, 375);
  connect(CMD_Close, &PulsanteGsk::Click, this, &FRM_GSKCommutazione::CMD_Close_Click);
  FrmRitardoCommutazione->hide();

  // ---- The flag panel along the left edge.
  Frame1 = new QFrame(this);
  Frame1->setObjectName("Frame1");
  Frame1->setFrameShape(QFrame::Box);
  Frame1->setAutoFillBackground(true);
  scala_.Aggiungi(*Frame1, 0, -60, 2205, 7125, false);
  const QFont fontPannello = DisegnoQt::Carattere("MS Sans Serif", 8.25, true);
  int top = 120;
  // Adds a checkbox at the running top and moves top down one row. The first eight boxes take 120
  // to 120 + 8 x 225 = 1920, and the gap of 60 starts the next group at 1980.
  auto casella = [&](const char* nome, int i, const char* caption) {
    auto* k = new QCheckBox(Frame1);
    k->setObjectName(QString("%1_%2").arg(nome).arg(i));
    k->setFont(fontPannello);
    k->setText(TestoQt::DaByte(caption));
    QPalette pal = k->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 192, 0));
    k->setPalette(pal);
    scala_.Aggiungi(*k, 120, top, 1995, 225);
    top += 225;
    return k;
  };
  for (int i = 0; i < 8; ++i) {
    Check3[i] = casella("Check3", i, CAPTION_CHECK3[i]);
    // The index is captured by value, so each box keeps its own after the loop. The clicked signal
    // is not emitted by setChecked, so AggiornaPannello can set the boxes without starting a
    // write.
    connect(Check3[i], &QCheckBox::clicked, this, [this, i] { Check3_Click(i); });
  }
  top += 60;
  for (int i = 0; i < 2; ++i) {
    Check5[i] = casella("Check5", i, CAPTION_CHECK5[i]);
    connect(Check5[i], &QCheckBox::clicked, this, [this, i] { Check5_Click(i); });
  }
  top += 60;
  for (int i = 0; i < 8; ++i) {
    Check2[i] = casella("Check2", i, CAPTION_CHECK2[i]);
    connect(Check2[i], &QCheckBox::clicked, this, [this, i] { Check2_Click(i); });
  }
  top += 60;
  for (int i = 0; i < 8; ++i) {
    Check4[i] = casella("Check4", i, CAPTION_CHECK4[i]);
    connect(Check4[i], &QCheckBox::clicked, this, [this, i] { Check4_Click(i); });
  }
  top += 60;
  Label1 = new QLabel("Config sist.", Frame1);
  Label1->setObjectName("Label1");
  Label1->setFont(fontPannello);
  // The two captions as wide as their texts need, their boxes narrower beside them.
  scala_.Aggiungi(*Label1, 120, top, 1110, 315);
  CmbConfSistemaId = Combo(Frame1, "CmbConfSistemaId", 1260, top, 855, 315);
  {
    QPalette pal = CmbConfSistemaId->palette();
    pal.setColor(QPalette::Button, Colori::ColoreQt(0x80FF80));
    pal.setColor(QPalette::Base, Colori::ColoreQt(0x80FF80));
    CmbConfSistemaId->setPalette(pal);
  }
  top += 405;
  Label2 = new QLabel("ID Iniettore", Frame1);
  Label2->setObjectName("Label2");
  Label2->setFont(fontPannello);
  scala_.Aggiungi(*Label2, 120, top, 1110, 315);
  // Shows the injector type's id after a refresh. No signal of it is connected, so typing here
  // writes nothing.
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName("Text1");
  scala_.Aggiungi(*Text1, 1260, top, 855, 315);
  Frame1->hide();

  // A choice in a list is its Click (the user's); the refresh's own selections are
  // guarded by InAggiornamento anyway.
  auto clic = [this](QComboBox* c, void (FRM_GSKCommutazione::*h)()) {
    // The activated signal comes from the user, even when the entry already chosen is picked
    // again, in which case the same write is posted once more. It is not emitted by
    // setCurrentIndex.
    connect(c, &QComboBox::activated, this, [this, h](int) { (this->*h)(); });
  };
  clic(CmbSwtchRpm, &FRM_GSKCommutazione::CmbSwtchRpm_Click);
  clic(CmbSwtchTemp, &FRM_GSKCommutazione::CmbSwtchTemp_Click);
  clic(CmbSwtchRitardo, &FRM_GSKCommutazione::CmbSwtchRitardo_Click);
  clic(CmbSwtchForce, &FRM_GSKCommutazione::CmbSwtchForce_Click);
  clic(CmbSwitchSovrap, &FRM_GSKCommutazione::CmbSwitchSovrap_Click);
  clic(CmbTempoSeqInj, &FRM_GSKCommutazione::CmbTempoSeqInj_Click);
  clic(CmbswitchDir, &FRM_GSKCommutazione::CmbswitchDir_Click);
  clic(CmbNumCilindri, &FRM_GSKCommutazione::CmbNumCilindri_Click);
  clic(CmbNumBobine, &FRM_GSKCommutazione::CmbNumBobine_Click);
  clic(CmbInjx12FiloRpm, &FRM_GSKCommutazione::CmbInjx12FiloRpm_Click);
  clic(CmbSogliaTensRpm, &FRM_GSKCommutazione::CmbSogliaTensRpm_Click);
  clic(cmbRiscaInj, &FRM_GSKCommutazione::cmbRiscaInj_Click);
  clic(CmbMinOn, &FRM_GSKCommutazione::CmbMinOn_Click);
  clic(CmbServizi, &FRM_GSKCommutazione::CmbServizi_Click);
  clic(cmbRiscaldatoreIn, &FRM_GSKCommutazione::cmbRiscaldatoreIn_Click);
  clic(cmbRiscaldatoreOut, &FRM_GSKCommutazione::cmbRiscaldatoreOut_Click);
  clic(CmbMonoFuel, &FRM_GSKCommutazione::CmbMonoFuel_Click);
  clic(CmbEmergenza, &FRM_GSKCommutazione::CmbEmergenza_Click);
  clic(CmbTempoAutoCalda, &FRM_GSKCommutazione::CmbTempoAutoCalda_Click);
  clic(cmbDelayOpenEv, &FRM_GSKCommutazione::cmbDelayOpenEv_Click);
  clic(cmbPartenzaCaldo, &FRM_GSKCommutazione::cmbPartenzaCaldo_Click);
  clic(CmbTipoInj, &FRM_GSKCommutazione::CmbTipoInj_Click);
  clic(cmbStartStop, &FRM_GSKCommutazione::cmbStartStop_Click);
  clic(cmbValvetronik, &FRM_GSKCommutazione::cmbValvetronik_Click);
  clic(cmbMultiAir, &FRM_GSKCommutazione::cmbMultiAir_Click);
  clic(CmbSogliaTensRpmOLD, &FRM_GSKCommutazione::CmbSogliaTensRpmOLD_Click);
  clic(CmbConfSistemaId, &FRM_GSKCommutazione::CmbConfSistemaId_Click);
  clic(CmbConfSistema, &FRM_GSKCommutazione::CmbConfSistema_Click);
}

void FRM_GSKCommutazione::Form_Load() {
  ScalaFont = 1.0f;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(COLORE_SFONDO));
  setPalette(pal);
  contorno_.coloreBordo = COLORE_CONTORNO;
  // The first layout at the design size makes the fonts whole points.
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  // Must come before the two calls below: besides the captions it reads the texts that become list
  // entries, the low and high threshold for PredisponiSensibilita and the three signal names for
  // RiempiCmbSwtch.
  CaricaLingua();
  PredisponiSensibilita();
  RiempiCmbSwtch(amb_.Tabelle.RigheFileTabelle);
  CmdTempRiscalda->Picture(PIC_LEFT);
}

// ---- Helpers ----------------------------------------------------------------------

ComandiPendenti& FRM_GSKCommutazione::Comandi() { return amb_.Comandi; }

// True during a refresh or while a command waits in the slot. A handler that returns on it leaves
// the user's choice on show, without a write, until the next refresh selects the ECU's value
// again.
bool FRM_GSKCommutazione::Bloccato() const { return InAggiornamento != 0 || amb_.Comandi.SlotComandoPendente != 0; }

// Callers store their lists, blocks or path first and call this afterwards, so that a request
// never stands in the slot without its data.
void FRM_GSKCommutazione::Posta(int32_t codice) { ModMain::RichiediComando(amb_.Comandi, codice, true); }

// Reads one value of the block table after checking both indexes, and throws when either is
// outside. Callers therefore run it inside EseguiOSalta or a step of RiempiCmbSwtch, so that only
// that step is lost.
int32_t FRM_GSKCommutazione::V(int32_t blocco, int32_t elemento) const {
  const auto& t = amb_.Modello.TabellaBlocchi;
  auto manca = [&] {
    return ElementoMancante{"ECU block " + std::to_string(blocco) + " element " + std::to_string(elemento) +
                                " has no definition",
                            true};
  };
  if (blocco < 0 || blocco >= static_cast<int32_t>(t.size())) throw manca();
  const auto& b = t[static_cast<size_t>(blocco)];
  if (elemento < 0 || elemento >= b.NumeroVariabili()) throw manca();
  return b.Valori[static_cast<size_t>(elemento)];
}

std::string FRM_GSKCommutazione::Voce(int k) const { return amb_.Lingue.Voce(static_cast<int16_t>(k)); }

// Counts k from the marker whose index CaricaLingua stored, so it is of use only after that method
// has found the marker.
std::string FRM_GSKCommutazione::VoceM(int k) const {
  return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, IndiceVoceFrmConfig, k);
}

void FRM_GSKCommutazione::Rifiuto(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Critico, amb_.Titolo());
}

void FRM_GSKCommutazione::ScegliVoce(QComboBox& combo, int indice) {
  // An index at or past the count means that no entry fits: in a list of 5, index 4 is selected
  // and index 5 leaves the combo without a choice.
  combo.setCurrentIndex(indice < combo.count() ? indice : -1);
}

// False when nothing is chosen or the text is no number; n then keeps its earlier value. For
// callers that can go on without the number, while NumeroScelto serves those that cannot.
bool FRM_GSKCommutazione::Numero(const QComboBox& combo, double& n) const {
  if (combo.currentIndex() < 0) return false;
  const auto v = NumeroVoce(TestoQt::AByte(combo.currentText()));
  if (!v) return false;
  n = *v;
  return true;
}

double FRM_GSKCommutazione::NumeroScelto(const QComboBox& combo) const {
  double n = 0;
  // Throws without a text: this is met in a handler, where the step simply ends and no message is
  // shown.
  if (!Numero(combo, n)) throw ElementoMancante{};
  return n;
}

int32_t FRM_GSKCommutazione::InteroScelto(const QComboBox& combo, Numeri::Campo campo) const {
  // A number that campo cannot hold gives no value, and Scritta then throws: the handler writes
  // nothing rather than a number cut to the element's size.
  return Scritta(Numeri::InteroNelCampo(NumeroScelto(combo), Numeri::Regola::Pari, campo));
}

// The values the element can hold, taken from the block model, so that this page keeps no limits
// of its own.
Numeri::Campo FRM_GSKCommutazione::Campo(int32_t b, int32_t e) const { return ModBlck::CampoElemento(amb_.Modello, b, e); }

void FRM_GSKCommutazione::LampadaColore(uint32_t colore) {
  // Remembered because MonitorRiscInj compares with it and touches the palette only when the
  // colour changes.
  coloreLampada_ = colore;
  QPalette pal = ImgRiscInj->palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(colore));
  ImgRiscInj->setPalette(pal);
}

void FRM_GSKCommutazione::Barra(QLabel& etichetta, bool barrata) {
  // Starts from the label's present font and changes only the strike-out, so the size set by
  // scaling and the family set by the language stay.
  QFont f = etichetta.font();
  f.setStrikeOut(barrata);
  etichetta.setFont(f);
}

// ---- Captions and lists --------------------------------------------------------------

void FRM_GSKCommutazione::CaricaLingua() {
  const int16_t m = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, MARCATORE);
  if (m >= 0) IndiceVoceFrmConfig = m;
  // Without the marker every caption is empty: never another section's texts.
  auto voce = [&](int k) { return m >= 0 ? VoceM(k) : std::string(); };
  auto testo = [&](QLabel* e, int k) { e->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, voce(k))); };
  testo(LblServizi, 1);
  testo(lblFiloRpm, 2);
  testo(lblNumBobine, 3);
  testo(LblEmergenza, 5);
  testo(lblSwtchRpm, 6);
  testo(lblRitardoCommutazione, 7);
  testo(LblSwtchTemp, 8);
  testo(LBLSwtchForce, 9);
  testo(LblSwitchSovra, 10);
  testo(LBLTempoSeqInj, 11);
  testo(LblDirSwtich, 12);
  testo(LblTempoAutoCalda, 14);
  testo(lblNumCilindri, 16);
  testo(lblTipoInj, 19);
  // Set directly because this caption is a line edit, which the helper above, made for labels,
  // cannot take.
  LblTipoAlim->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, voce(21)));
  testo(LblMinOn, 22);
  testo(lblSogliaTensRpm, 42);
  testo(LblConfSistema, 51);
  testo(lblStartStop, 58);
  testo(lblValvetronik, 59);
  testo(lblMultiAir, 60);
  testo(lblPartenzaCaldo, 61);
  testo(lblRiscaInj, 65);
  testo(lblSogliaTensRpmOLD, 66);
  // The heater panel's two temperatures: from (switched on) and to (switched off).
  testo(Image1, 77);
  testo(Image2, 78);
  // Not captions but entries of lists. They are kept as bytes and converted with the language's
  // font only when they are added to a combo.
  TestoSogliaAlta = voce(49);
  TestoSogliaBassa = voce(50);
  TestoFiloIniettori1 = voce(62);
  TestoFiloIniettori2 = voce(63);
  TestoFiloRpm = voce(64);
  // The monofuel caption is the petrol page's, as that page shows it now.
  QString mono = ModLingue::TestoSchermo(amb_.Lingue.Font, voce(48));
  // The petrol page may be absent, or its label not found; the text from entry 48 then stays.
  if (FormPagina* gestione = amb_.Form(IdForm::FRM_GSKGestione))
    if (auto* lbl = gestione->findChild<QLabel*>("LblMonoFuel")) mono = lbl->text();
  LblMonoFuel->setText(mono);
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
  EseguiOSalta([&] { Ritardi->CaricaLingua(); });
}

// Takes the entries of a '|' list, divides each by 1000 and shows it with the program's decimal
// separator, so a value of 2500 is offered as 2.5. Entries added before a part that is no number
// stay in the combo.
void FRM_GSKCommutazione::RiempiComboMillisecondi(const std::string& elenco, QComboBox& combo) {
  combo.clear();
  size_t inizio = 0;
  while (true) {
    // With "2500|3000" the bar is at 4, so the first part is characters 0 to 3 and the next search
    // starts at 5. No further bar means the last part: it is added and the loop ends.
    const size_t fine = elenco.find('|', inizio);
    const std::string parte = elenco.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio);
    const auto n = NumeroVoce(parte);
    if (!n) throw ElementoMancante{"\"" + parte + "\" is not a number"};  // the list ends where it failed
    combo.addItem(TestoQt::DaByte(Numeri::TestoBreve(*n / 1000.0, ModGlobFunct::SeparatoreDecimale())));
    if (fine == std::string::npos) break;
    inizio = fine + 1;
  }
}

// Fills from the table lines in memory, the same that Form_Load passes; the other overload takes
// its lines from the caller.
void FRM_GSKCommutazione::RiempiCmbSwtch() { RiempiCmbSwtch(amb_.Tabelle.RigheFileTabelle); }

void FRM_GSKCommutazione::RiempiCmbSwtch(const std::vector<std::string>& righe) {
  // One error box per failing step, saying what failed; the next step runs. A step
  // that failed for a block the settings file did not define shows none: that
  // file's message has told it already.
  auto passo = [](auto&& f, const std::string& dove = std::string()) {
    std::string cosa;
    try {
      f();
      return;
    } catch (const ElementoMancante& e) {
      if (e.SenzaDefinizione) return;
      cosa = e.Cosa;
    } catch (const std::exception& e) {
      cosa = e.what();
    } catch (...) {
      cosa = "unknown failure";
    }
    // Only the steps that read the table file pass a section name; for the others the message
    // leaves the bracket out.
    const std::string sezione = dove.empty() ? std::string() : " (" + dove + ")";
    Messaggi::Mostra("Config error 002: the switching page's lists" + sezione + " could not be filled: " + cosa + ".",
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso, Messaggi::TitoloProgramma() + ": Error");
  };
  // Lista takes the file's entries as they stand, Millisecondi converts them, and ConSpento puts
  // the word for off in front. That makes index 0 mean off, which the handlers and the refresh of
  // those four combos count on.
  enum class Modo { Lista, Millisecondi, ConSpento };
  // Ties a section's header line to the combo it fills; the section's list is the single line
  // after the header.
  struct Sezione {
    const char* chiave;
    QComboBox* combo;
    Modo modo;
  };
  const Sezione sezioni[] = {
      {"[Rpm di commutazione]", CmbSwtchRpm, Modo::Lista},
      {"[Piedistallo Tempo Inj minimo us]", CmbMinOn, Modo::Millisecondi},
      {SEZIONE_TEMPERATURA, CmbSwtchTemp, Modo::Lista},
      {"[Partenza a caldo]", cmbPartenzaCaldo, Modo::ConSpento},
      {"[Ritardo commutazione s]", CmbSwtchRitardo, Modo::Lista},
      {"[Forza commutazione s]", CmbSwtchForce, Modo::ConSpento},
      {"[Tempo di sovrapposizione ms]", CmbSwitchSovrap, Modo::Lista},
      {"[Ritardo commutazione singoli inj ms]", CmbTempoSeqInj, Modo::Lista},
      {"[Num Bobine]", CmbNumBobine, Modo::Lista},
      {"[Riscaldamento iniettori]", cmbRiscaInj, Modo::ConSpento},
      {"[Tempo AutoCalda s]", CmbTempoAutoCalda, Modo::ConSpento},
      {"[cmbRiscaldatoreIn]", cmbRiscaldatoreIn, Modo::Lista},
      {"[cmbRiscaldatoreOut]", cmbRiscaldatoreOut, Modo::Lista},
  };
  // Walks the file once and compares each line, whole and exact, with the headers. A section the
  // file lacks leaves its combo as it was and shows no message.
  for (size_t i = 0; i < righe.size(); ++i) {
    for (const Sezione& s : sezioni) {
      if (righe[i] != s.chiave) continue;
      passo([&] {
        // Keeps righe[i + 1] inside the file: in a file of 40 lines a header at index 39 has no
        // list after it.
        if (i + 1 >= righe.size()) throw ElementoMancante{"the section is the last line of the table file"};
        const std::string& elenco = righe[i + 1];
        switch (s.modo) {
          case Modo::Lista:
            ModGlobFunct::RiempiComboDaElenco(elenco, *s.combo, 0);
            break;
          case Modo::Millisecondi:
            RiempiComboMillisecondi(elenco, *s.combo);
            break;
          case Modo::ConSpento:
            ModGlobFunct::RiempiComboDaElenco(Voce(VOCE_SPENTO) + "|" + elenco, *s.combo, 0);
            break;
        }
      }, "table file section " + std::string(s.chiave));
      // Leaves the search through the sections, not the walk through the lines.
      break;
    }
  }

  // Adds two entries in a fixed order. In the on/off lists the second is the one the handlers read
  // as on, by currentIndex() == 1, so the arguments must not be swapped.
  auto due = [&](QComboBox* c, const std::string& a, const std::string& b) {
    c->clear();
    c->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, a));
    c->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, b));
  };
  passo([&] {
    due(CmbInjx12FiloRpm, TestoFiloRpm, TestoFiloIniettori1);
    // The index of these three texts goes unchanged to ListaSegnaleGiri and comes back from
    // VoceSegnaleGiri, so their order is part of the meaning.
    CmbInjx12FiloRpm->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, TestoFiloIniettori2));
  });
  passo([&] { due(cmbValvetronik, Voce(VOCE_SPENTO), Voce(VOCE_ACCESO)); });
  passo([&] { due(cmbStartStop, Voce(VOCE_SPENTO), Voce(VOCE_ACCESO)); });
  passo([&] {
    due(CmbServizi, Voce(VOCE_SPENTO), Voce(VOCE_ACCESO));
    const int32_t famiglia = amb_.Globali.FamigliaEcu;
    // The heater is entry 2, offered only when this rule allows it. Off and on are added before
    // the block is read, so a missing block costs only the third entry.
    if (LogicaCommutazione::OffreServizioRiscaldatore(V(BLOCCO_STATO, Stato::FLAG_ADATTIVITA),
                                                      famiglia == FAMIGLIA_HW3 || famiglia == FAMIGLIA_HW5))
      CmbServizi->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, VoceM(72)));
  });
  passo([&] { frmRiscaldatore->hide(); });
  passo([&] { due(CmbEmergenza, Voce(VOCE_SPENTO), Voce(VOCE_ACCESO)); });
  passo([&] { ModGlobFunct::RiempiComboDaElenco(ELENCO_CICLI_BENZINA, *cmbDelayOpenEv, 0); });
  passo([&] { due(cmbMultiAir, Voce(VOCE_SPENTO), Voce(VOCE_ACCESO)); });
  passo([&] { due(CmbswitchDir, Voce(55), Voce(54)); });
  passo([&] { due(CmbMonoFuel, Voce(VOCE_SPENTO), Voce(VOCE_ACCESO)); });
  passo([&] { due(CmbTipoAlim, Voce(VOCE_PRIMO_CARBURANTE), Voce(VOCE_SECONDO_CARBURANTE)); });
  passo([&] { RiempiCmbConfigurazioni(); });
  passo([&] { Ritardi->RiempiCmbTempZero(); });
}

// Fills two combos in step, names in one and ids in the other. A name that is passed over takes
// its id with it, so one index always means the same preset in both; AggiornaConfigurazione relies
// on that.
void FRM_GSKCommutazione::RiempiCmbConfigurazioni() {
  CmbConfSistema->clear();
  CmbConfSistemaId->clear();
  const auto& nomi = amb_.Preset.ElencoNomiPreset;
  const auto& id = amb_.Preset.ElencoIdPreset;
  // Ends with the shorter of the two lists, so neither is read past its end.
  for (size_t i = 0; i < nomi.size() && i < id.size(); ++i) {
    if (nomi[i].find("-RETTA") != std::string::npos) continue;
    CmbConfSistema->addItem(TestoQt::DaByte(nomi[i]));
    CmbConfSistemaId->addItem(QString::number(id[i]));
  }
  // Qt selects the first entry added to an empty combo; this takes the choice back, so that no
  // preset looks chosen before a refresh has read the ECU's id.
  CmbConfSistema->setCurrentIndex(-1);
}

void FRM_GSKCommutazione::PredisponiSensibilita() {
  const LogicaCommutazione::Sensibilita s = LogicaCommutazione::LeggiSensibilita(amb_.Tabelle.RigheFileTabelle);
  FattoreSensibilita = s.Fattore;
  PassoSensibilita = s.Passo;
  CmbSogliaTensRpm->clear();
  // The raw values in the order of the entries. The click handler looks its value up here by index
  // and the refresh looks its index up by value, so this list and the combo must be filled
  // together.
  ValoriSensibilitaRpm = s.Grezzi;
  for (int32_t g : s.Grezzi)
    CmbSogliaTensRpm->addItem(TestoQt::DaByte(LogicaCommutazione::TestoSensibilita(g, s.Fattore, s.Passo)));
  CmbSogliaTensRpmOLD->clear();
  // Low first: index 0 is written as the bit clear and index 1 as the bit set.
  CmbSogliaTensRpmOLD->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, TestoSogliaBassa));
  CmbSogliaTensRpmOLD->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, TestoSogliaAlta));
}

void FRM_GSKCommutazione::RiempiCmbTipoInj() {
  CmbTipoInj->clear();
  // Parallel to the combo and needed because the empty record is passed over, so an entry's index
  // need not be the record's index in the table.
  IdVociTipoInj.clear();
  for (const RecTipoInj& r : amb_.Tabelle.TabellaTipiInj) {
    // The empty record of a table without types offers nothing.
    if (r.Nome.empty() && r.Id == 0) continue;
    std::string testo = r.Nome;
    // Fuel 1 or 2 adds a dash and that fuel's name, so types with the same name can be told apart;
    // with any other value the name stands alone.
    if (r.Carburante == 1) testo += " - " + Voce(VOCE_PRIMO_CARBURANTE);
    if (r.Carburante == 2) testo += " - " + Voce(VOCE_SECONDO_CARBURANTE);
    CmbTipoInj->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, testo));
    IdVociTipoInj.push_back(r.Id);
  }
}

void FRM_GSKCommutazione::PreparaPagina() {
  // Comes before the refresh at the end, since AggiornaTecnologie finds the ECU's injector type in
  // the list filled here.
  EseguiOSalta([&] { RiempiCmbTipoInj(); });
  const bool nuovo = amb_.Globali.FwNuovoHw3;
  // Without the new firmware these five lists are closed to input and their captions struck out.
  // They still take part in the refresh, so they go on showing what the blocks hold.
  for (QComboBox* cb : {cmbStartStop, cmbValvetronik, cmbMultiAir, cmbPartenzaCaldo, cmbRiscaInj})
    cb->setEnabled(nuovo);
  for (QLabel* l : {lblStartStop, lblValvetronik, lblMultiAir, lblPartenzaCaldo, lblRiscaInj}) Barra(*l, !nuovo);
  // The type is spelled out because the pointers are of different classes, from which the loop
  // could not deduce one element type.
  for (QWidget* w : std::initializer_list<QWidget*>{CmdSwtchRitardo, CmbTempoAutoCalda, LblTempoAutoCalda,
                                                    CmbSwtchForce, LBLSwtchForce})
    w->show();
  AggiornaSelezioni();
}

void FRM_GSKCommutazione::BloccoAggiornato(int32_t blocco) {
  // A refresh also shows values of BLOCCO_STATO, BLOCCO_COLLAUDO and BLOCCO_OBD_DATA, but the
  // arrival of those blocks alone does not start one from here.
  if (blocco == BLOCCO_CONFIGURAZIONE || blocco == BLOCCO_SERVIZIO) AggiornaSelezioni();
}

// ---- Refresh --------------------------------------------------------------------------

void FRM_GSKCommutazione::AggiornaSelezioni() {
  // Closes the handlers for the whole refresh. The steps below are wrapped one by one, so a
  // missing element leaves only its own control without an update and the reset at the end is
  // still reached.
  InAggiornamento = -1;
  EseguiOSalta([&] { Ritardi->AggiornaDaBlocco(CmbSwtchRitardo); });
  AggiornaCondizioni();
  // Must run before AggiornaOpzioni: it rebuilds CmbServizi and selects its entry, and
  // AggiornaOpzioni shows or hides the heater button by that index.
  AggiornaSegnali();
  AggiornaOpzioni();
  AggiornaPannello();
  AggiornaConfigurazione();
  EseguiOSalta([&] { Ritardi->AggiornaCelle(); });
  EseguiOSalta([&] { LblTipoAlim->setFocus(); });
  InAggiornamento = 0;
}

void FRM_GSKCommutazione::AggiornaCondizioni() {
  EseguiOSalta([&] {
    // The ECU stores the threshold as a period, not as a speed. This constant, worked out from the
    // numbers of cylinders and coils, turns it into rpm, so the rpm shown for one stored value
    // depends on both counts.
    const float k = ModBlck::CalcolaCostanteGiri(V(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI),
                                                 V(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE));
    const int32_t giri = LogicaCommutazione::GiriDaPeriodo(k,
                                                           V(BLOCCO_CONFIGURAZIONE, Configurazione::SOGLIA_GIRI_FILO));
    ScegliVoce(*CmbSwtchRpm, LogicaCommutazione::VoceGiri(Voci(*CmbSwtchRpm), giri));
  });
  EseguiOSalta([&] {
    ScegliVoce(*CmbSwtchTemp, LogicaCommutazione::VoceTemperatura(
                                  Voci(*CmbSwtchTemp), V(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI),
                                  V(BLOCCO_CONFIGURAZIONE, Configurazione::TEMPERATURA_COMMUTAZIONE)));
  });
  EseguiOSalta([&] {
    ScegliVoce(*CmbSwtchForce,
               LogicaCommutazione::VoceCommutazioneForzata(
                   Voci(*CmbSwtchForce), V(BLOCCO_CONFIGURAZIONE, Configurazione::COMMUTAZIONE_FORZATA)));
  });
  EseguiOSalta([&] {
    ScegliVoce(*CmbSwitchSovrap,
               PrimaNonMinore(Voci(*CmbSwitchSovrap), V(BLOCCO_CONFIGURAZIONE, Configurazione::SOVRAPPOSIZIONE)));
  });
  EseguiOSalta([&] {
    ScegliVoce(*CmbTempoSeqInj,
               PrimaNonMinore(Voci(*CmbTempoSeqInj), V(BLOCCO_CONFIGURAZIONE, Configurazione::RITARDO_SINGOLI)));
  });
  // The bit's value is the entry to select; CmbswitchDir_Click writes it back from the same index.
  EseguiOSalta([&] { ScegliVoce(*CmbswitchDir, VoceBit(LogicaCommutazione::DIREZIONE)); });
}

void FRM_GSKCommutazione::AggiornaSegnali() {
  EseguiOSalta([&] {
    ScegliVoce(*CmbMinOn, LogicaCommutazione::VoceTempoMinimoApertura(
                              Voci(*CmbMinOn), V(BLOCCO_CONFIGURAZIONE, Configurazione::TEMPO_MINIMO_APERTURA)));
  });
  EseguiOSalta([&] {
    const int32_t v = V(BLOCCO_SERVIZIO, Servizio::RISCALDAMENTO_INIETTORI);
    // The setting in the service block decides whether the lamp is there at all; its colour comes
    // from the real-time data, through MonitorRiscInj.
    ImgRiscInj->setVisible(LogicaCommutazione::RiscaldamentoIniettoriAcceso(v));
    ScegliVoce(*cmbRiscaInj, LogicaCommutazione::VoceRiscaldamentoIniettori(Voci(*cmbRiscaInj), v));
  });
  EseguiOSalta([&] {
    // The choice depends on the injector channels the ECU reports, so the list is rebuilt at each
    // refresh: an answer of 4 offers 1 to 4, and an answer of 0 leaves it empty, with nothing
    // chosen.
    const int32_t scelte = LogicaCommutazione::CilindriOfferti(V(BLOCCO_COLLAUDO, Collaudo::CANALI_INIETTORI));
    const int32_t cilindri = V(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI);
    // Cleared only after both values have been read, so a missing block leaves the earlier list in
    // place instead of an empty one.
    CmbNumCilindri->clear();
    for (int i = 1; i <= scelte; ++i) CmbNumCilindri->addItem(QString::number(i));
    ScegliVoce(*CmbNumCilindri, PrimaNonMinore(Voci(*CmbNumCilindri), cilindri));
  });
  EseguiOSalta([&] {
    ScegliVoce(*CmbNumBobine,
               PrimaNonMinore(Voci(*CmbNumBobine), V(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE)));
  });
  EseguiOSalta([&] {
    const int32_t opzioni = V(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI);
    const bool daIniettori = LogicaCommutazione::GiriDaIniettori(opzioni);
    // With the rpm signal taken from the injectors, the number of coils and the signal threshold
    // are closed to input; both open again as soon as a refresh finds another source.
    CmbNumBobine->setEnabled(!daIniettori);
    CmbSogliaTensRpm->setEnabled(!daIniettori);
    ScegliVoce(*CmbInjx12FiloRpm, LogicaCommutazione::VoceSegnaleGiri(
                                      opzioni, V(BLOCCO_CONFIGURAZIONE, Configurazione::MOLTIPLICATORE_SEGNALE)));
  });
  EseguiOSalta([&] {
    const int32_t opzioni2 = V(BLOCCO_STATO, Stato::FLAG_ADATTIVITA);
    const int32_t opzioni3 = V(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI);
    // Rebuilt each time because the heater entry comes and goes with the ECU's flags. The order
    // must match the one RiempiCmbSwtch gives: off, on, heater.
    CmbServizi->clear();
    CmbServizi->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, Voce(VOCE_SPENTO)));
    CmbServizi->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, Voce(VOCE_ACCESO)));
    const int32_t famiglia = amb_.Globali.FamigliaEcu;
    if (LogicaCommutazione::OffreServizioRiscaldatore(opzioni2, famiglia == FAMIGLIA_HW3 || famiglia == FAMIGLIA_HW5))
      CmbServizi->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, VoceM(72)));
    ScegliVoce(*CmbServizi, LogicaCommutazione::VoceServizi(opzioni2, opzioni3));
  });
}

void FRM_GSKCommutazione::AggiornaOpzioni() {
  // isVisibleTo asks whether the frame would show if the page did. isVisible would answer false
  // whenever the page itself is hidden, and the arrow would then point the wrong way.
  EseguiOSalta([&] { CmdTempRiscalda->Picture(frmRiscaldatore->isVisibleTo(this) ? PIC_RIGHT : PIC_LEFT); });
  EseguiOSalta([&] {
    // Entry 2 is the heater. For any other the open frame is closed together with its button, or
    // it would stay over the list with nothing left to close it.
    if (CmbServizi->currentIndex() == 2) {
      CmdTempRiscalda->show();
    } else {
      CmdTempRiscalda->hide();
      frmRiscaldatore->hide();
    }
  });
  EseguiOSalta([&] {
    ScegliVoce(*cmbRiscaldatoreIn,
               PrimaNonMinore(Voci(*cmbRiscaldatoreIn), V(BLOCCO_CONFIGURAZIONE, Configurazione::RISCALDATORE_IN)));
  });
  EseguiOSalta([&] {
    ScegliVoce(*cmbRiscaldatoreOut,
               PrimaNonMinore(Voci(*cmbRiscaldatoreOut), V(BLOCCO_CONFIGURAZIONE, Configurazione::RISCALDATORE_OUT)));
  });
  EseguiOSalta([&] { ScegliVoce(*CmbMonoFuel, VoceBit(LogicaCommutazione::MONOFUEL)); });
  EseguiOSalta([&] { ScegliVoce(*CmbEmergenza, VoceBit(LogicaCommutazione::AVVIO_EMERGENZA)); });
  EseguiOSalta([&] {
    // The choice is dropped before the block is read, so when the element is missing the list
    // shows nothing rather than an earlier value.
    CmbTempoAutoCalda->setCurrentIndex(-1);
    ScegliVoce(*CmbTempoAutoCalda,
               LogicaCommutazione::VoceSpentoOValore(Voci(*CmbTempoAutoCalda),
                                                     V(BLOCCO_CONFIGURAZIONE, Configurazione::MOTORE_CALDO)));
  });
  EseguiOSalta([&] {
    cmbDelayOpenEv->setCurrentIndex(-1);
    ScegliVoce(*cmbDelayOpenEv, LogicaCommutazione::VoceSpentoOValore(Voci(*cmbDelayOpenEv),
                                                                      V(BLOCCO_OBD_DATA, ObdData::CICLI_BENZINA)));
  });
  AggiornaTecnologie();
  EseguiOSalta([&] {
    // The option bit is asked before the value: when it is clear, entry 0 (off) is shown whatever
    // number the value element still holds.
    if (LogicaCommutazione::PartenzaACaldoAccesa(V(BLOCCO_SERVIZIO, Servizio::OPZIONI)))
      ScegliVoce(*cmbPartenzaCaldo,
                 PrimaNonMinore(Voci(*cmbPartenzaCaldo), V(BLOCCO_SERVIZIO, Servizio::PARTENZA_A_CALDO), 1));
    else
      ScegliVoce(*cmbPartenzaCaldo, 0);
  });
}

void FRM_GSKCommutazione::AggiornaTecnologie() {
  EseguiOSalta([&] {
    const int32_t id = V(BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_INIETTORE);
    for (size_t k = 0; k < IdVociTipoInj.size(); ++k) {
      // The search is by id, and the first match wins. The second test keeps the index inside the
      // combo should the two lists differ in length.
      if (IdVociTipoInj[k] == id && static_cast<int>(k) < CmbTipoInj->count()) {
        CmbTipoInj->setCurrentIndex(static_cast<int>(k));
        break;
      }
    }
  });
  EseguiOSalta([&] {
    ScegliVoce(*CmbTipoAlim, VoceBit(LogicaCommutazione::METANO));
    // Copied after the selection, so the visible box always repeats the hidden list; with nothing
    // chosen the text is empty.
    TxtTipoAlim->setText(CmbTipoAlim->currentText());
  });
  EseguiOSalta([&] { ScegliVoce(*cmbStartStop, VoceBit(LogicaCommutazione::START_STOP)); });
  EseguiOSalta([&] { ScegliVoce(*cmbValvetronik, VoceBit(LogicaCommutazione::VALVETRONIC)); });
  EseguiOSalta([&] {
    // The list and its caption depend on the ECU family: two entries as a rule, three on HW3 and
    // HW5. The same flag goes to VoceMultiAir, so that the index it gives belongs to the list on
    // show.
    cmbMultiAir->clear();
    const int32_t famiglia = amb_.Globali.FamigliaEcu;
    std::string elenco = Voce(VOCE_SPENTO) + "|" + VoceM(69);
    const bool tre = famiglia == FAMIGLIA_HW3 || famiglia == FAMIGLIA_HW5;
    if (tre) elenco += "|" + VoceM(68);
    ModGlobFunct::RiempiComboDaElenco(elenco, *cmbMultiAir, 0);
    lblMultiAir->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, VoceM(tre ? 67 : 60)));
    ScegliVoce(*cmbMultiAir, LogicaCommutazione::VoceMultiAir(V(BLOCCO_SERVIZIO, Servizio::OPZIONI),
                                                              V(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG), tre));
  });
}

void FRM_GSKCommutazione::AggiornaPannello() {
  // The choice itself names the block and element its bit lives in, so one test serves all the
  // groups of boxes.
  auto acceso = [&](const LogicaCommutazione::SceltaBit& b) {
    return LogicaCommutazione::Acceso(b, V(b.Blocco, b.Elemento));
  };
  auto bit = [&](std::array<QCheckBox*, 8>& caselle, int32_t b, int32_t e) {
    // Each box is a step of its own, so one that cannot be read does not stop the seven others.
    for (int i = 0; i < 8; ++i)
      EseguiOSalta([&] { caselle[i]->setChecked(acceso(LogicaCommutazione::BitPannello(b, e, i))); });
  };
  bit(Check3, BLOCCO_STATO, LogicaCommutazione::PANNELLO_STATO);
  EseguiOSalta([&] { Check5[0]->setChecked(acceso(LogicaCommutazione::MOTORE_MARINO)); });
  EseguiOSalta([&] { Check5[1]->setChecked(acceso(LogicaCommutazione::SERVIZIO_RISCALDATORE)); });
  bit(Check2, BLOCCO_CONFIGURAZIONE, LogicaCommutazione::PANNELLO_OPZIONI);
  bit(Check4, BLOCCO_CONFIGURAZIONE, LogicaCommutazione::PANNELLO_FLAG);
  EseguiOSalta([&] { Text1->setText(QString::number(V(BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_INIETTORE))); });
}

void FRM_GSKCommutazione::AggiornaConfigurazione() {
  EseguiOSalta([&] {
    const int32_t famiglia = amb_.Globali.FamigliaEcu;
    // Families 1 and 2 get the list of sensitivities; any other gets the list of two, low and
    // high.
    const bool nuova = famiglia == 1 || famiglia == 2;
    auto visibile = [&](QWidget* w, bool v) {
      // Compares with the state relative to the page, so that setVisible is called only for a real
      // change even while the page is hidden.
      if (w->isVisibleTo(this) != v) w->setVisible(v);
    };
    visibile(CmbSogliaTensRpm, nuova);
    visibile(lblSogliaTensRpm, nuova);
    visibile(CmbSogliaTensRpmOLD, !nuova);
    visibile(lblSogliaTensRpmOLD, !nuova);
  });
  EseguiOSalta([&] {
    const int32_t v = V(BLOCCO_SERVIZIO, Servizio::SOGLIA_SEGNALE_GIRI);
    // Looks for the exact raw value and stops at the first match. A value the table lacks leaves
    // -1, so nothing is shown as chosen rather than a neighbouring sensitivity.
    int indice = -1;
    for (size_t i = 0; i < ValoriSensibilitaRpm.size() && indice < 0; ++i)
      if (ValoriSensibilitaRpm[i] == v) indice = static_cast<int>(i);
    ScegliVoce(*CmbSogliaTensRpm, indice);
  });
  EseguiOSalta([&] { ScegliVoce(*CmbSogliaTensRpmOLD, VoceBit(LogicaCommutazione::SOGLIA_SEGNALE_ALTA)); });
  EseguiOSalta([&] {
    const int32_t v = V(BLOCCO_SERVIZIO, Servizio::CONFIGURAZIONE_SISTEMA);
    int indice = -1;
    for (int i = 0; i < CmbConfSistemaId->count() && indice < 0; ++i) {
      bool ok = false;
      // The ids are kept as text and compared as numbers. The index found serves both combos,
      // since they are filled in step; an id among none of the presets leaves both without a
      // choice.
      const int n = CmbConfSistemaId->itemText(i).toInt(&ok);
      if (ok && n == v) indice = i;
    }
    ScegliVoce(*CmbConfSistemaId, indice);
    ScegliVoce(*CmbConfSistema, indice);
  });
}

// Follows the heating as the real-time data report it, which can differ from the setting that
// AggiornaSegnali reads. It works outside the refresh and changes nothing but the lamp's colour.
void FRM_GSKCommutazione::MonitorRiscInj() {
  EseguiOSalta([&] {
    const uint32_t colore = LogicaCommutazione::IniettoriInRiscaldamento(V(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0))
                                ? COLORE_LAMPADA_ACCESA
                                : COLORE_LAMPADA_SPENTA;
    if (colore != coloreLampada_) LampadaColore(colore);
  });
}

// ---- Frame: keys, resize, delay frame -------------------------------------------------

void FRM_GSKCommutazione::keyPressEvent(QKeyEvent* evento) {
  // True for the gesture and for any other key of the chord, so both end here: the panel follows
  // the flag, and the key goes no further.
  if (ModComandiNascosti::Gestisci(*evento, *parametriNascosti_)) {
    Frame1->setVisible(*parametriNascosti_ != 0);
    // The delay and heater frames raise themselves when opened, so the panel has to be raised
    // again to lie over them.
    if (Frame1->isVisible()) Frame1->raise();
    evento->accept();
    return;
  }
  FormPagina::keyPressEvent(evento);
}

void FRM_GSKCommutazione::keyReleaseEvent(QKeyEvent* evento) {
  // A key released under Ctrl+Shift+Alt (Esc included) does not leave the page.
  const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  // Compares with the whole mask: a release with only one or two of these modifiers held goes on
  // to FormPagina as usual.
  if ((evento->modifiers() & tutti) == tutti) {
    evento->accept();
    return;
  }
  FormPagina::keyReleaseEvent(evento);
}

void FRM_GSKCommutazione::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  // A page without a size would give a scale of zero, so the layout is left as it is until there
  // is one.
  if (larghezza <= 0 || altezza <= 0) return;
  if (scala_.Applica(larghezza, altezza)) {
    ScalaFont = static_cast<float>(scala_.RapportoLarghezza());
    // A combo keeps its height.
    for (QComboBox* cb : combo_) cb->resize(cb->width(), Twips::InPixel(ALTEZZA_COMBO));
    update();
  }
  // Stands outside the test above because CmdSwtchRitardo_Click calls this with the page's size
  // unchanged, and the grid has to be fitted all the same.
  if (FrmRitardoCommutazione->isVisible()) Ritardi->ResizaGriglia();
  cmbDelayOpenEv->show();
}

void FRM_GSKCommutazione::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  auto disegna = [&](const Disegno::Forma& f) { scala_.Disegna(p, f); };
  for (const auto& f : forme_) disegna(f);
  disegna(contorno_);
}

void FRM_GSKCommutazione::CmdSwtchRitardo_Click() {
  FrmRitardoCommutazione->show();
  FrmRitardoCommutazione->raise();
  // After show, since Sincronizza fits the grid only when the frame is visible.
  Sincronizza();
}

void FRM_GSKCommutazione::CMD_Close_Click() { FrmRitardoCommutazione->hide(); }

void FRM_GSKCommutazione::CmbSwtchRitardo_Click() {
  // Tests the refresh guard only and builds no list: the delay belongs to the table, which gets
  // the chosen text and does the rest.
  if (InAggiornamento != 0) return;
  EseguiOSalta([&] { Ritardi->CmbSwtchRitardo_Click(TestoQt::AByte(CmbSwtchRitardo->currentText())); });
}

void FRM_GSKCommutazione::CmdTempRiscalda_Click() {
  if (frmRiscaldatore->isVisibleTo(this)) {
    frmRiscaldatore->hide();
    CmdTempRiscalda->Picture(PIC_LEFT);
  } else {
    frmRiscaldatore->show();
    // Needed because the frame shares its place with CmbServizi, which would otherwise depend on
    // the stacking order to be covered.
    frmRiscaldatore->raise();
    CmdTempRiscalda->Picture(PIC_RIGHT);
  }
}

// ---- Switching conditions --------------------------------------------------------------

void FRM_GSKCommutazione::CmbSwtchRpm_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    // The reverse of the refresh: the rpm chosen has to become a period, for which the rule gets
    // the engine's constant (cylinders and coils) and the timer's (signal multiplier) as the block
    // table holds them. If one of them is missing, V throws before the list is stored.
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaSogliaGiri(
        ModBlck::CalcolaCostanteGiri(V(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI),
                                     V(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE)),
        ModBlck::CalcolaCostanteTimer(V(BLOCCO_CONFIGURAZIONE, Configurazione::MOLTIPLICATORE_SEGNALE)),
        InteroScelto(*CmbSwtchRpm));
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::CmbSwtchTemp_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    const int32_t temperatura =
        InteroScelto(*CmbSwtchTemp, Campo(BLOCCO_CONFIGURAZIONE, Configurazione::TEMPERATURA_COMMUTAZIONE));
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaTemperatura(temperatura);
    // The reference column takes the new switching temperature; the others keep
    // their distance from it. Only the block table changes: the delay table's next
    // write carries the shift to the ECU.
    EseguiOSalta([&] {
      // A step of its own, so that a shift that fails does not take the write of the temperature
      // with it.
      Ritardi->TraslaTabellaTemperature(temperatura, amb_.Modello.TabellaBlocchi.at(BLOCCO_RITARDO_COMMUTAZIONE));
    });
    // Has its own code, though the list is for block 3 like those of the neighbouring handlers;
    // posting CP_SCRIVI_BLOCCO3 here would ask for a different command.
    Posta(CP_SCRIVI_TEMPERATURA_COMMUTAZIONE);
  });
}

void FRM_GSKCommutazione::CmbSwtchForce_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    const int indice = CmbSwtchForce->currentIndex();
    // Entry 0 is the word for off, on which NumeroScelto would throw, so 0.0 takes its place. The
    // index goes along to let the rule tell off from a time.
    Comandi().ListaScritturaBlocco3 = Scritta(LogicaCommutazione::ListaCommutazioneForzata(
        indice, indice > 0 ? NumeroScelto(*CmbSwtchForce) : 0.0,
        Campo(BLOCCO_CONFIGURAZIONE, Configurazione::COMMUTAZIONE_FORZATA)));
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::CmbSwitchSovrap_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    // The entry is checked against the element's own range first; one that does not fit ends the
    // step, with no list stored and nothing posted.
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaSovrapposizione(
        InteroScelto(*CmbSwitchSovrap, Campo(BLOCCO_CONFIGURAZIONE, Configurazione::SOVRAPPOSIZIONE)));
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::CmbTempoSeqInj_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaRitardoSingoli(
        InteroScelto(*CmbTempoSeqInj, Campo(BLOCCO_CONFIGURAZIONE, Configurazione::RITARDO_SINGOLI)));
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::CmbswitchDir_Click() {
  if (Bloccato()) return;
  // Needs no EseguiOSalta: no block is read and no text is turned into a number.
  Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaDirezione(CmbswitchDir->currentIndex() == 1);
  Posta(CP_SCRIVI_BLOCCO3);
}

// ---- Engine signals and system options ---------------------------------------------------

void FRM_GSKCommutazione::CmbNumCilindri_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    // The number of cylinders is not changed while the engine runs. After the message the refresh
    // selects the ECU's count again, or the list would go on showing the one refused.
    if (LogicaCommutazione::MotoreAcceso(V(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0))) {
      Rifiuto(Voce(17));
      AggiornaSelezioni();
      return;
    }
    const int32_t n = InteroScelto(*CmbNumCilindri);
    // This write carries the whole block, altered for the new count, instead of a list of single
    // values. Without a copy the count is not applied, and nothing is posted.
    const std::optional<RecBloccoEcu> copia =
        LogicaCommutazione::ConfigurazionePerCilindri(amb_.Modello.TabellaBlocchi.at(BLOCCO_CONFIGURAZIONE), n);
    if (!copia) return;
    ComandiPendenti& k = Comandi();
    // The same copy goes to the command and to the session's data, together with the command's
    // parameters. All of them must be set before the code is posted.
    k.BloccoConfigurazioneModificato = *copia;
    amb_.Dati.CopiaBlocco3 = *copia;
    k.AzioneIniettori = 3;
    k.ParametroCilindri = static_cast<uint8_t>(n);
    k.ModoScritturaCilindri = 2;
    Posta(CP_SCRIVI_CILINDRI);
  });
}

void FRM_GSKCommutazione::CmbNumBobine_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    const int32_t n = InteroScelto(*CmbNumBobine, Campo(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE));
    double giri = 0;
    // The rpm a stored period stands for depends on the number of coils, so the rule also gets the
    // rpm on show. When none is chosen it gets nullopt, and the number of coils is written all the
    // same.
    const bool conGiri = Numero(*CmbSwtchRpm, giri);
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaBobine(
        n, V(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI),
        conGiri ? std::optional<double>(giri) : std::nullopt);
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::CmbInjx12FiloRpm_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    // The rule judges by the fuel requested, the fuel in use and the real-time flags. After a
    // refusal the refresh puts the earlier source back in the list.
    if (LogicaCommutazione::RifiutoSegnaleGiri(V(BLOCCO_STATO, Stato::RICHIESTA_CARBURANTE),
                                               V(BLOCCO_STATO, Stato::CARBURANTE),
                                               V(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0))) {
      Rifiuto(Voce(16));
      AggiornaSelezioni();
      return;
    }
    double giri = 0;
    // The rpm threshold goes along here as well, and its absence does not stop the write.
    const bool conGiri = Numero(*CmbSwtchRpm, giri);
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaSegnaleGiri(
        CmbInjx12FiloRpm->currentIndex(), conGiri ? std::optional<double>(giri) : std::nullopt);
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::CmbSogliaTensRpm_Click() {
  if (Bloccato()) return;
  const int indice = CmbSogliaTensRpm->currentIndex();
  if (indice < 0 || indice >= static_cast<int>(ValoriSensibilitaRpm.size())) return;
  // Tests and writes the raw value, not the displayed text, which is scaled by factor and step. A
  // value the element cannot hold is dropped without a message.
  if (!Campo(BLOCCO_SERVIZIO, Servizio::SOGLIA_SEGNALE_GIRI).Contiene(ValoriSensibilitaRpm[static_cast<size_t>(indice)]))
    return;
  Comandi().ListaScritturaBlocco15 = LogicaCommutazione::ListaSogliaSegnaleGiri(
      ValoriSensibilitaRpm[static_cast<size_t>(indice)]);
  Posta(CP_SCRIVI_BLOCCO15);
}

void FRM_GSKCommutazione::cmbRiscaInj_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    const int indice = cmbRiscaInj->currentIndex();
    // Only entry 0, the word for off, is replaced by 0.0. With no choice at all (-1) NumeroScelto
    // throws, so nothing is written.
    Comandi().ListaScritturaBlocco15 = Scritta(LogicaCommutazione::ListaRiscaldamentoIniettori(
        indice, indice == 0 ? 0.0 : NumeroScelto(*cmbRiscaInj), Campo(BLOCCO_SERVIZIO, Servizio::RISCALDAMENTO_INIETTORI)));
    Posta(CP_SCRIVI_BLOCCO15);
  });
}

void FRM_GSKCommutazione::CmbMinOn_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    // This list shows thousandths of the file's values and so can hold decimals. The number goes
    // to the rule unrounded; through InteroScelto an entry such as 2.5 would lose its fraction.
    Comandi().ListaScritturaBlocco3 = Scritta(LogicaCommutazione::ListaTempoMinimoApertura(
        NumeroScelto(*CmbMinOn), Campo(BLOCCO_CONFIGURAZIONE, Configurazione::TEMPO_MINIMO_APERTURA)));
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::CmbServizi_Click() {
  if (Bloccato()) return;
  // One choice sets values in three blocks. The three lists are replaced together and a single
  // code asks for them all, so the service is not left half switched by separate commands.
  const LogicaCommutazione::ListeServizi l = LogicaCommutazione::ListeUscitaServizi(CmbServizi->currentIndex());
  ComandiPendenti& k = Comandi();
  k.ListaScritturaBlocco2 = l.Blocco2;
  k.ListaScritturaBlocco3 = l.Blocco3;
  k.ListaScritturaBlocco15 = l.Blocco15;
  Posta(CP_SCRIVI_SERVIZI);
}

// ---- Heater, fuel and start options -------------------------------------------------------

void FRM_GSKCommutazione::Riscaldatore(bool daIngresso) {
  // Serves both temperature lists. Each change hands the rule both temperatures, and daIngresso
  // tells it which of the two lists the user touched.
  if (Bloccato()) return;
  EseguiOSalta([&] {
    // A combo without a choice keeps the temperature the ECU holds.
    double n = 0;
    // Each temperature is checked against its own element; if either does not fit, the whole step
    // ends and neither is written.
    const int32_t in = Numero(*cmbRiscaldatoreIn, n)
                           ? Scritta(
                                 Numeri::InteroNelCampo(n, Numeri::Regola::Pari,
                                                        Campo(BLOCCO_CONFIGURAZIONE, Configurazione::RISCALDATORE_IN)))
                           : V(BLOCCO_CONFIGURAZIONE, Configurazione::RISCALDATORE_IN);
    const int32_t out = Numero(*cmbRiscaldatoreOut, n)
                            ? Scritta(Numeri::InteroNelCampo(
                                  n, Numeri::Regola::Pari,
                                  Campo(BLOCCO_CONFIGURAZIONE, Configurazione::RISCALDATORE_OUT)))
                            : V(BLOCCO_CONFIGURAZIONE, Configurazione::RISCALDATORE_OUT);
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaRiscaldatore(in, out, daIngresso);
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::cmbRiscaldatoreIn_Click() { Riscaldatore(true); }
void FRM_GSKCommutazione::cmbRiscaldatoreOut_Click() { Riscaldatore(false); }

void FRM_GSKCommutazione::ScriviBit(const LogicaCommutazione::SceltaBit& bit, bool valore, int32_t codice) {
  ComandiPendenti& k = Comandi();
  // The bit's block picks the list: state, configuration and OBD data have their own, and any
  // other block falls to block 15's. The caller must give the code that sends the same list, as
  // nothing here compares the two.
  ListaScrittura& l = bit.Blocco == BLOCCO_STATO            ? k.ListaScritturaBlocco2
                      : bit.Blocco == BLOCCO_CONFIGURAZIONE ? k.ListaScritturaBlocco3
                      : bit.Blocco == BLOCCO_OBD_DATA       ? k.ListaScritturaBlocco12
                                                            : k.ListaScritturaBlocco15;
  l = LogicaCommutazione::ListaBit(bit, valore);
  Posta(codice);
}

int FRM_GSKCommutazione::VoceBit(const LogicaCommutazione::SceltaBit& bit) const {
  // The reading side of ScriviBit, with the value found through the same constant. A missing block
  // makes V throw, so callers wrap it.
  return LogicaCommutazione::VoceBit(bit, V(bit.Blocco, bit.Elemento));
}

void FRM_GSKCommutazione::CmbMonoFuel_Click() {
  if (Bloccato()) return;
  ScriviBit(LogicaCommutazione::MONOFUEL, CmbMonoFuel->currentIndex() == 1, CP_SCRIVI_BLOCCO2);
}

void FRM_GSKCommutazione::CmbEmergenza_Click() {
  if (Bloccato()) return;
  ScriviBit(LogicaCommutazione::AVVIO_EMERGENZA, CmbEmergenza->currentIndex() == 1, CP_SCRIVI_BLOCCO3);
}

void FRM_GSKCommutazione::CmbTempoAutoCalda_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    const int32_t v =
        CmbTempoAutoCalda->currentIndex() == 0
            ? 0
            : InteroScelto(*CmbTempoAutoCalda, Campo(BLOCCO_CONFIGURAZIONE, Configurazione::MOTORE_CALDO));
    Comandi().ListaScritturaBlocco3 = LogicaCommutazione::ListaMotoreCaldo(v);
    Posta(CP_SCRIVI_BLOCCO3);
  });
}

void FRM_GSKCommutazione::cmbDelayOpenEv_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    const int indice = cmbDelayOpenEv->currentIndex();
    // Entry 0 counts as off whatever its text, so it is not read as a number. The value lies in
    // the OBD data block, which has its own list and code.
    Comandi().ListaScritturaBlocco12 = Scritta(LogicaCommutazione::ListaCicliBenzina(
        indice, indice == 0 ? 0.0 : NumeroScelto(*cmbDelayOpenEv), Campo(BLOCCO_OBD_DATA, ObdData::CICLI_BENZINA)));
    Posta(CP_SCRIVI_DATI_OBD);
  });
}

void FRM_GSKCommutazione::cmbPartenzaCaldo_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    const int indice = cmbPartenzaCaldo->currentIndex();
    const int32_t valore =
        indice > 0 ? InteroScelto(*cmbPartenzaCaldo, Campo(BLOCCO_SERVIZIO, Servizio::PARTENZA_A_CALDO)) : 0;
    // The value now in the ECU goes along too, because for off the handler has only 0 to offer and
    // the rule may need the stored number.
    Comandi().ListaScritturaBlocco15 = LogicaCommutazione::ListaPartenzaACaldo(
        indice, valore, V(BLOCCO_SERVIZIO, Servizio::PARTENZA_A_CALDO));
    Posta(CP_SCRIVI_BLOCCO15);
  });
}

// ---- Injector type and engine technologies --------------------------------------------------

void FRM_GSKCommutazione::CmbTipoInj_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    // With the engine running the change is not refused but put to the user; on No the refresh
    // brings the ECU's type back into the list.
    if (LogicaCommutazione::MotoreAcceso(V(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0))) {
      const RispostaMessaggio r =
          Messaggi::Mostra(Voce(25), PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, amb_.Titolo());
      if (r == RispostaMessaggio::No) {
        AggiornaSelezioni();
        return;
      }
      // The question lets events run: another page may have posted meanwhile.
      if (amb_.Comandi.SlotComandoPendente != 0) return;
    }
    // Read only now, after the question: events that ran while it was open may have refreshed the
    // list and moved the choice. An empty or invalid choice is answered with a refresh and no
    // write.
    const int indice = CmbTipoInj->currentIndex();
    if (CmbTipoInj->currentText().isEmpty() || indice < 0 || indice >= static_cast<int>(IdVociTipoInj.size())) {
      AggiornaSelezioni();
      return;
    }
    const int32_t id = IdVociTipoInj[static_cast<size_t>(indice)];
    const auto& tabella = amb_.Tabelle.TabellaTipiInj;
    // The id leads from the entry back to the full record, from which the rule builds the lists
    // for blocks 3 and 15. An id no longer in the table ends the step without a write.
    const auto it = std::find_if(tabella.begin(), tabella.end(), [&](const RecTipoInj& r) { return r.Id == id; });
    if (it == tabella.end()) return;
    const LogicaCommutazione::Liste3e15 l = LogicaCommutazione::ListeTipoIniettore(*it);
    ComandiPendenti& k = Comandi();
    k.ListaScritturaBlocco3 = l.Blocco3;
    k.ListaScritturaBlocco15 = l.Blocco15;
    Posta(CP_SCRIVI_TIPO_INIETTORI);
  });
}

void FRM_GSKCommutazione::cmbStartStop_Click() {
  if (Bloccato()) return;
  ScriviBit(LogicaCommutazione::START_STOP, cmbStartStop->currentIndex() == 1, CP_SCRIVI_BLOCCO3);
}

void FRM_GSKCommutazione::cmbValvetronik_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    if (LogicaCommutazione::MultiAirSeconda(V(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG))) {
      // Before the message, so that the list already shows the ECU's setting while the box is
      // open.
      AggiornaSelezioni();
      Messaggi::Mostra(VoceM(70), PulsantiMessaggio::Ok);
      return;
    }
    // Only switching on can be refused by this rule; switching off goes straight to the write.
    if (cmbValvetronik->currentIndex() > 0) {
      const std::vector<int> voci = LogicaCommutazione::RifiutoValvetronik(
          V(BLOCCO_STATO, Stato::FLAG), V(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG));
      if (!voci.empty()) {
        std::string testo;
        // Each reason is an entry of this page's section. The break goes before every reason but
        // the first, so two reasons make two lines with no blank one at the end.
        for (size_t i = 0; i < voci.size(); ++i) testo += (i ? "\r\n" : "") + VoceM(voci[i]);
        AggiornaSelezioni();
        Rifiuto(testo);
        return;
      }
    }
    ScriviBit(LogicaCommutazione::VALVETRONIC, cmbValvetronik->currentIndex() == 1, CP_SCRIVI_BLOCCO15);
  });
}

void FRM_GSKCommutazione::cmbMultiAir_Click() {
  // The second option does not go with a turbo engine: it is written as off.
  bool mostrato = false;
  EseguiOSalta([&] {
    // Comes before the test of the slot, so the message about the turbo engine is shown even when
    // no write can follow.
    if (cmbMultiAir->currentIndex() == 2 &&
        LogicaCommutazione::MotoreTurbo(V(BLOCCO_CONFIGURAZIONE, Configurazione::OPZIONI))) {
      Messaggi::Mostra(VoceM(70), PulsantiMessaggio::Ok);
      mostrato = true;
    }
  });
  // Tested after the message, which lets events run: a command posted in the meantime keeps the
  // slot.
  if (Bloccato()) return;
  // Replaces the refused option in what is written only; the combo itself is set again by the next
  // refresh.
  const int indice = mostrato ? 0 : cmbMultiAir->currentIndex();
  const LogicaCommutazione::Liste3e15 l = LogicaCommutazione::ListeMultiAir(indice);
  ComandiPendenti& k = Comandi();
  k.ListaScritturaBlocco15 = l.Blocco15;
  k.ListaScritturaBlocco3 = l.Blocco3;
  // The same code as for the injector type, since both send a pair of lists for blocks 3 and 15.
  Posta(CP_SCRIVI_TIPO_INIETTORI);
}

// ---- Flag panel ------------------------------------------------------------------------

void FRM_GSKCommutazione::Check3_Click(int indice) {
  if (Bloccato() || indice < 0 || indice > 7) return;
  // The box has already changed when clicked arrives, so isChecked gives the state to write. If
  // the test above stops the handler, the box keeps the change until a refresh.
  ScriviBit(LogicaCommutazione::BitPannello(BLOCCO_STATO, LogicaCommutazione::PANNELLO_STATO, indice),
            Check3[indice]->isChecked(), CP_SCRIVI_BLOCCO2);
}

void FRM_GSKCommutazione::Check5_Click(int indice) {
  if (Bloccato() || indice < 0 || indice > 1) return;
  // Both are posted with block 2's code, so both constants have to name a bit of BLOCCO_STATO;
  // otherwise ScriviBit would fill a list that this code does not send.
  ScriviBit(indice == 0 ? LogicaCommutazione::MOTORE_MARINO : LogicaCommutazione::SERVIZIO_RISCALDATORE,
            Check5[indice]->isChecked(), CP_SCRIVI_BLOCCO2);
}

void FRM_GSKCommutazione::Check2_Click(int indice) {
  if (Bloccato() || indice < 0 || indice > 7) return;
  // Goes to the same block as Check4's bits; only the element differs, so both groups use block
  // 3's list and code.
  ScriviBit(LogicaCommutazione::BitPannello(BLOCCO_CONFIGURAZIONE, LogicaCommutazione::PANNELLO_OPZIONI, indice),
            Check2[indice]->isChecked(), CP_SCRIVI_BLOCCO3);
}

void FRM_GSKCommutazione::Check4_Click(int indice) {
  if (Bloccato() || indice < 0 || indice > 7) return;
  ScriviBit(LogicaCommutazione::BitPannello(BLOCCO_CONFIGURAZIONE, LogicaCommutazione::PANNELLO_FLAG, indice),
            Check4[indice]->isChecked(), CP_SCRIVI_BLOCCO3);
}

// ---- System configuration and rpm-signal threshold --------------------------------------------

void FRM_GSKCommutazione::CmbSogliaTensRpmOLD_Click() {
  if (Bloccato()) return;
  ScriviBit(LogicaCommutazione::SOGLIA_SEGNALE_ALTA, CmbSogliaTensRpmOLD->currentIndex() != 0, CP_SCRIVI_BLOCCO15);
}

void FRM_GSKCommutazione::CmbConfSistemaId_Click() {
  if (Bloccato()) return;
  EseguiOSalta([&] {
    bool ok = false;
    int32_t id = CmbConfSistemaId->currentText().toInt(&ok);
    if (!ok) return;
    // A negative id names no configuration to set, so the id the ECU already holds is written
    // back. With -1 chosen and 7 in the ECU, 7 is sent.
    if (id < 0) id = V(BLOCCO_SERVIZIO, Servizio::CONFIGURAZIONE_SISTEMA);
    Comandi().ListaScritturaBlocco15 = LogicaCommutazione::ListaConfigurazioneSistema(id);
    Posta(CP_SCRIVI_BLOCCO15);
  });
}

void FRM_GSKCommutazione::CmbConfSistema_Click() {
  if (Bloccato()) return;
  const RispostaMessaggio r =
      Messaggi::Mostra(Voce(61), PulsantiMessaggio::OkAnnulla, IconaMessaggio::Domanda, amb_.Titolo());
  // The question lets events run: a code posted meanwhile keeps the slot.
  if (r == RispostaMessaggio::Ok && CmbConfSistema->currentIndex() >= 0 && amb_.Comandi.Libero()) {
    // The chosen name, without the id, gives the path of the preset's file; the ids serve only to
    // find the entry at a refresh.
    const std::string percorso =
        ModMain::PercorsoPreset(amb_.Configurazione, TestoQt::AByte(CmbConfSistema->currentText()));
    // The load is posted only for a file that exists; otherwise control falls through to the
    // refresh below.
    if (ModGlobFunct::EsisteFile(percorso)) {
      Comandi().FileDaCaricare = percorso;
      Posta(CP_CARICA_CONFIGURAZIONE);
      amb_.Dati.TitoloFileAperto.clear();
      // Leaves without the refresh, so the chosen name stays on show while the load is pending.
      return;
    }
  }
  // Reached on Cancel, without a choice, with the slot taken or with the file missing: the list
  // goes back to the configuration the ECU holds.
  AggiornaSelezioni();
}
