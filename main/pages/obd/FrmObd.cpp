/*
 * Builds the OBD page, shows the ECU's block table in its controls and turns the user's edits into
 * ECU commands. A click handler mostly just marks its control through the Tag property, sometimes
 * with a write list prepared beside it; Servi and ServiParametri later turn a mark into a posted
 * command, one at a time and only while the command slot is free. In the other direction the
 * refresh methods read the table through V, which throws for a missing element, so each read sits
 * in a step that can be skipped alone. SelezioniInCorso and ImpostazioneInCorso keep a refresh
 * from being taken for an edit, and the stored references limit redraws to values that changed.
 */
#include "main/pages/obd/FrmObd.h"

#include "common/ui/Passi.h"
#include "main/link/ModRetta.h"
#include "main/pages/obd/GraficiCorrezioniObd.h"
#include "main/pages/obd/ProposteObd.h"

#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVariant>

#include "common/ElementiBlocchi/Collaudo.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/ObdErr.h"
#include "common/ElementiBlocchi/ObdTempi.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Pittogrammi.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ModBlck.h"
#include "main/link/ModelloEcu.h"
#include "main/link/ServiziModulo.h"
#include "main/link/VersioneRichiesta.h"
#include "main/pages/shared/ModElenchi.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"
#include "main/startup/ServiziConfigurazioneEcu.h"

namespace {

namespace Cfg = ElementiBlocchi::Configurazione;
namespace Coll = ElementiBlocchi::Collaudo;
namespace Obd = ElementiBlocchi::ObdData;
namespace St = ElementiBlocchi::Stato;
namespace Tempi = ElementiBlocchi::ObdTempi;

// A block or element the table does not hold: the step that read it is skipped.
struct ElementoMancante {};

// What a rule built, or the edit dropped: an item no element can take writes nothing.
template <typename T>
T Scritta(std::optional<T> v) {
  // Throwing rather than returning a default leaves the target list untouched and also skips the
  // post that follows it in the same step.
  if (!v) throw ElementoMancante{};
  return std::move(*v);
}

// Runs one statement of a refresh: a failure skips it only.
template <typename F>
void Passo(F&& f) {
  Passi::EseguiOSalta(std::forward<F>(f));
}

// Height in twips that combos keep at any page scale; Sincronizza sets it again after scaling the
// rest.
constexpr int ALTEZZA_COMBO = 315;
// Dynamic Qt property that carries a control's pending state. For most controls "1" marks an edit
// waiting to be served, but CMD_StatusOBDInfo keeps its message text there and LblNumEcuObd its
// caption.
constexpr const char* PROPRIETA_TAG = "Tag";

}  // namespace

// The order is fixed: the design size comes first because Form_Load takes the page's width and
// height as reference, the controls must exist before the load fills them, and Form_Resize then
// sets the visibility that depends on the connected ECU.
FrmObd::FrmObd(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FrmObd"),
      amb_(ambiente),
      scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  setAutoFillBackground(true);
  CreaControlli();
  Form_Load();
  // The firmware-dependent controls follow the ECU known at creation.
  Form_Resize();
  hide();
}

FrmObd::~FrmObd() = default;

// ---- Construction ---------------------------------------------------------------------

QLabel* FrmObd::Etichetta(const char* nome, int l, int t, int w, int h) {
  auto* e = new QLabel(this);
  e->setObjectName(nome);
  e->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  e->setWordWrap(true);
  // Placeholder text, replaced by CaricaLingua or by the code that creates the control; a caption
  // still starting with ** on screen points to a control that got no text.
  e->setText(QString("**") + nome);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

QComboBox* FrmObd::Combo(const char* nome, int l, int t, int w) {
  auto* c = new QComboBox(this);
  c->setObjectName(nome);
  c->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  scala_.Aggiungi(*c, l, t, w, ALTEZZA_COMBO);
  // Remembered so that Sincronizza can give each combo its fixed height again after a rescale.
  combo_.push_back(c);
  return c;
}

QCheckBox* FrmObd::Casella(const char* nome, int l, int t, int w, int h) {
  auto* c = new QCheckBox(this);
  c->setObjectName(nome);
  c->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  c->setText(QString("**") + nome);
  scala_.Aggiungi(*c, l, t, w, h);
  return c;
}

QPushButton* FrmObd::Pulsante(const char* nome, int l, int t, int w, int h) {
  auto* p = new QPushButton(this);
  p->setObjectName(nome);
  p->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  p->setText(QString("**") + nome);
  scala_.Aggiungi(*p, l, t, w, h);
  return p;
}

QLineEdit* FrmObd::Testo(const char* nome, int l, int t, int w, int h) {
  auto* e = new QLineEdit(this);
  e->setObjectName(nome);
  e->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

QFrame* FrmObd::Forma(const char* nome, int l, int t, int w, int h) {
  auto* f = new QFrame(this);
  f->setObjectName(nome);
  f->setFrameShape(QFrame::Box);
  scala_.Aggiungi(*f, l, t, w, h, false);
  return f;
}

// Creates the controls in design twips and connects them. Creation order is also the stacking
// order among sibling widgets, so later controls lie over earlier ones unless raise or lower says
// otherwise.
void FrmObd::CreaControlli() {
  // Upper left: the ECU's OBD settings.
  // The combos reach to the status panel, so that their longest items show whole.
  LblAbilObd = Etichetta("LblAbilObd", 240, 240, 1680, 315);
  CmbAbilObd = Combo("CmbAbilObd", 1950, 240, 2850);
  LblTipoObd = Etichetta("LblTipoObd", 240, 660, 1680, 315);
  CmbTipoObd = Combo("CmbTipoObd", 1950, 660, 2850);
  LblGestObd = Etichetta("LblGestObd", 240, 1080, 1680, 315);
  CmbGestObd = Combo("CmbGestObd", 1950, 1080, 2850);
  ChkSpegnispia = Casella("ChkSpegnispia", 240, 1500, 4260, 315);
  ChkBankB2 = Casella("ChkBankB2", 240, 1860, 4260, 315);
  CmdRunObd = Pulsante("CmdRunObd", 240, 2280, 2040, 435);
  CmdStopObd = Pulsante("CmdStopObd", 2460, 2280, 2040, 435);
  CmdWizNOOBDMin = Pulsante("CmdWizNOOBDMin", 240, 2820, 2040, 435);
  CmdWizSIOBDMin = Pulsante("CmdWizSIOBDMin", 2460, 2820, 2040, 435);
  CmdScanTool = Pulsante("CmdScanTool", 240, 3360, 2040, 435);
  CmdMil = Pulsante("CmdMil", 2460, 3360, 2040, 435);
  CmdMappetta = Pulsante("CmdMappetta", 10500, 6240, 1260, 435);
  CmdMappetta->setText("|||||");

  // Upper right: the live read-outs.
  LabOBDStatusConnection = Etichetta("LabOBDStatusConnection", 4800, 240, 2400, 315);
  // (a step right of the protocol list that ends at the column, not touching it)
  LblNumEcuObdDIDA = Etichetta("LblNumEcuObdDIDA", 4860, 600, 2340, 315);
  LabOBDStatusConnection->hide();  // the engine ECU line says it all
  LblNumEcuObd = Etichetta("LblNumEcuObd", 7260, 240, 2500, 660);
  LblStatusB1 = Etichetta("LblStatusB1", 7260, 960, 1200, 315);
  LblStatusB2 = Etichetta("LblStatusB2", 8520, 960, 1200, 315);
  // The fuel-system states are whole names ("Closed loop (sensor fault)"), shared with
  // the main window's OBD box and the logger: their read-outs wrap them over up to three
  // lines, and the rows below move down by the extra height.
  lblStatusB = Etichetta("lblStatusB", 4800, 1320, 2400, ALTEZZA_STATO);
  LblPidVal03_B1 = Etichetta("LblPidVal03_B1", 7260, 1320, 1200, ALTEZZA_STATO);
  LblPidVal03_B2 = Etichetta("LblPidVal03_B2", 8520, 1320, 1200, ALTEZZA_STATO);
  // Extra height of the state row over a normal 315-twip row, added to the top of each row below
  // it.
  constexpr int giu = ALTEZZA_STATO - 315;
  LblShortTerm = Etichetta("LblShortTerm", 4800, 1680 + giu, 2400, 315);
  LblPidVal06 = Etichetta("LblPidVal06", 7260, 1680 + giu, 1200, 315);
  LblPidVal08 = Etichetta("LblPidVal08", 8520, 1680 + giu, 1200, 315);
  LblLongTerm = Etichetta("LblLongTerm", 4800, 2040 + giu, 2400, 315);
  LblPidVal07 = Etichetta("LblPidVal07", 7260, 2040 + giu, 1200, 315);
  LblPidVal09 = Etichetta("LblPidVal09", 8520, 2040 + giu, 1200, 315);
  LblNumEcuObd->setWordWrap(false);
  LblNumEcuObd->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LBLPIC_OBD = Etichetta("LBLPIC_OBD", 9900, 120, 1900, 315);
  PIC_OBD = new QLabel(this);
  PIC_OBD->setObjectName("PIC_OBD");
  scala_.Aggiungi(*PIC_OBD, 10100, 420, 1500, 840, false);
  lblTitoloMEdia = Etichetta("lblTitoloMEdia", 9900, 1320, 1900, 315);
  // The mean-correction gauge: scale, tolerance band, marker, labels.
  ShpBack0 = Forma("ShpBack0", SCALA_MEDIA.left, SCALA_MEDIA.top, SCALA_MEDIA.width, SCALA_MEDIA.height);
  ShpBack0->setStyleSheet("QFrame#ShpBack0 { background-color: #ffffff; border: 1px solid #000000; }");
  // The band and the marker are not registered with scala_, since their place depends on live
  // values; PosizionaScalaMedia scales and places them.
  ShpBack1 = new QFrame(this);
  ShpBack1->setObjectName("ShpBack1");
  ShpBack1->setStyleSheet("QFrame#ShpBack1 { background-color: #80ff80; }");
  ShpPuntoMediaObd = new QFrame(this);
  ShpPuntoMediaObd->setObjectName("ShpPuntoMediaObd");
  ShpPuntoMediaObd->setStyleSheet("QFrame#ShpPuntoMediaObd { background-color: #ff0000; }");
  LblObdValMedio4 = Etichetta("LblObdValMedio4", 10700, 1620, 600, 240);
  LblObdValMedio2 = Etichetta("LblObdValMedio2", 10700, 2370, 600, 240);
  LblObdValMedio0 = Etichetta("LblObdValMedio0", 10700, 3120, 600, 240);
  LblMediaObd = Etichetta("LblMediaObd", 11200, 2370, 700, 240);
  for (QLabel* l : {LblObdValMedio4, LblObdValMedio2, LblObdValMedio0, LblMediaObd}) l->clear();
  LBL_ESCLUDI = Etichetta("LBL_ESCLUDI", 4800, 2400 + ALTEZZA_STATO - 315, 4900, 315);

  // Lower part: the adaptivity parameters.
  LAB_ADVPAR = Testo("LAB_ADVPAR", 240, 3960, 11520, 360);
  LAB_ADVPAR->setReadOnly(true);
  LAB_ADVPAR->setFocusPolicy(Qt::NoFocus);  // a caption: never a caret
  LAB_ADVPAR->setAlignment(Qt::AlignCenter);
  // The view toggle at the end of the advanced parameters' heading.
  CMDAdvanced = Pulsante("CMDAdvanced", 11340, 3975, 390, 330);
  CMDAdvanced->setText(QStringLiteral("\u25B6"));
  CMDAdvanced->raise();
  // Holds the addresses of the member pointers, so one loop can create each label and combo and
  // store them in the right members.
  struct Riga {
    QLabel** etichetta;
    const char* nomeE;
    QComboBox** combo;
    const char* nomeC;
  };
  // The position in this table fixes the cell, and CON_INFO and the posto calls below refer to the
  // same positions, so moving a row means changing those indexes too.
  const Riga righe[] = {
      {&LblPeriodAcq, "LblPeriodAcq", &CmbPeriodAcq, "CmbPeriodAcq"},
      {&LblMaxValCorr, "LblMaxValCorr", &CmbMaxValCorr, "CmbMaxValCorr"},
      {&LblMinDiff, "LblMinDiff", &CmbMiDiff, "CmbMiDiff"},
      {&LblTarget, "LblTarget", &CmbTarget, "CmbTarget"},
      {&LblSogliaVac, "LblSogliaVac", &CmbSogliaVac, "CmbSogliaVac"},
      {&LblClosedLoopDelay, "LblClosedLoopDelay", &CmbClosedLoopDelay, "CmbClosedLoopDelay"},
      {&LblOreAdat, "LblOreAdat", &CmbOreAdat, "CmbOreAdat"},
      {&LblTempAdat, "LblTempAdat", &CmbTempAdat, "CmbTempAdat"},
      {&LblSOH_RPM_ADAT, "LblSOH_RPM_ADAT", &CmbSOH_RPM_ADAT, "CmbSOH_RPM_ADAT"},
  };
  // A setting with an information button (below) has its label end before it.
  constexpr size_t CON_INFO[] = {2, 3, 4, 8};
  for (size_t i = 0; i < std::size(righe); ++i) {
    // Three settings per row, filled from left to right. CmbSOH_RPM_ADAT at index 8 gets column 2
    // and row 2, so its label starts at 240 + 2 * 3900 = 8040 and 4440 + 2 * 420 = 5280.
    const int colonna = static_cast<int>(i % 3);
    const int riga = static_cast<int>(i / 3);
    const int l = 240 + colonna * 3900;
    const int t = 4440 + riga * 420;
    // The shorter label makes room for the button: it ends at l + 2100, the button covers l + 2130
    // to l + 2370, and the combo starts at l + 2400.
    const bool info = std::find(std::begin(CON_INFO), std::end(CON_INFO), i) != std::end(CON_INFO);
    *righe[i].etichetta = Etichetta(righe[i].nomeE, l, t, info ? 2100 : 2300, 315);
    *righe[i].combo = Combo(righe[i].nomeC, l + 2400, t, 1300);
  }
  // The small info buttons sit at the end of their setting's label.
  {
    auto posto = [&](const char* nome, size_t i) {
      const int l = 240 + static_cast<int>(i % 3) * 3900 + 2130;
      const int t = 4440 + static_cast<int>(i / 3) * 420;
      QPushButton* p = Pulsante(nome, l, t, 240, 315);
      p->setText("?");
      return p;
    };
    CmdInfoMinDiff = posto("CmdInfoMinDiff", 2);
    CmdInfoTarget = posto("CmdInfoTarget", 3);
    CmdInfoSogliaVac = posto("CmdInfoSogliaVac", 4);
    CmdInfoSogliaRpm = posto("CmdInfoSogliaRpm", 8);
    CmdInfoSogliaVac->hide();  // shown once the ECU's thresholds are known
    CmdInfoSogliaRpm->hide();
  }
  ChkAdatStat = Casella("ChkAdatStat", 240, 5760, 3600, 315);
  // The basic view: the three correction charts side by side in the advanced
  // parameters' place, their captions on the row under them (the load column's
  // heading at the left, each split's rpm by its border), the history erase.
  Grafici = new GraficiCorrezioniObd(this);
  // Lies over the advanced parameters' area, so the two sets must not be shown together;
  // CMDAdvanced_Click swaps them.
  scala_.Aggiungi(*Grafici, 240, 4380, 11520, 1200, false);
  LBL_LOAD = Etichetta("LBL_LOAD", 240, 5700, 1100, 315);
  LBL_Corrections = Etichetta("LBL_Corrections", 1400, 5700, 2400, 315);
  LblRpmL = Etichetta("LblRpmL", 3900, 5700, 1300, 315);
  LblRpmL->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  CmdCancIsto = Pulsante("CmdCancIsto", 5350, 5640, 1200, 435);
  LblRpmH = Etichetta("LblRpmH", 6650, 5700, 1300, 315);
  LblRpmH->setAlignment(Qt::AlignRight | Qt::AlignTop);
  for (QWidget* w : ControlliGrafici()) w->hide();  // the page opens on the advanced view

  // Bottom: the erase type and the selective fault erase.
  LblTypeEraseErr = Etichetta("LblTypeEraseErr", 240, 6300, 1800, 315);
  CmbTypeEraseErr = Combo("CmbTypeEraseErr", 2100, 6300, 2700);
  chkEraseKeyOff = Casella("chkEraseKeyOff", 4950, 6300, 1500, 315);
  chkEraseKeyOn = Casella("chkEraseKeyOn", 6500, 6300, 1500, 315);
  SHP_StatusOBDKeyOn = Forma("SHP_StatusOBDKeyOn", 8040, 6330, 255, 255);
  CMD_StatusOBDInfo = Pulsante("CMD_StatusOBDInfo", 8400, 6240, 1300, 435);
  cmbManagError = Pulsante("cmbManagError", 9800, 6240, 600, 435);
  cmbManagError->setText(">");
  LAB_CodiceErrore = Etichetta("LAB_CodiceErrore", 8040, 5760, 1300, 315);
  TXT_Errore = Testo("TXT_Errore", 9400, 5730, 900, 360);
  CHK_AggiungiErrore = Casella("CHK_AggiungiErrore", 10400, 5580, 1400, 315);
  CHK_TogliErrore = Casella("CHK_TogliErrore", 10400, 5880, 1400, 315);

  // Read-outs and picture buttons carry no caption of their own.
  for (QLabel* l : {LblNumEcuObd, LblPidVal03_B1, LblPidVal03_B2, LblPidVal06, LblPidVal07, LblPidVal08, LblPidVal09})
    l->clear();
  CmdMil->setText("MIL");
  CmdCancIsto->setText(QString());
  CmdCancIsto->setIcon(QIcon(Pittogrammi::Cancella(Twips::InPixel(360))));
  CmdCancIsto->setIconSize(QSize(Twips::InPixel(360), Twips::InPixel(360)));
  // The trouble-code status button shows its state by its colour and its codes on a
  // click; the dictionary has no caption for it, so it reads "DTC" in every language.
  CMD_StatusOBDInfo->setText(QStringLiteral("DTC"));

  // The selective code list, opened and closed by cmbManagError.
  FrmCodiceErrore = Forma("FrmCodiceErrore", 10450, 3960, 1430, 1560);
  FrmCodiceErrore->setStyleSheet("QFrame#FrmCodiceErrore { background-color: #e0e0e0; border: 1px solid #999999; }");
  // A child of the page, not of FrmCodiceErrore, so frame and list have to be shown, hidden and
  // raised together.
  LST_Selettivo = new QListWidget(this);
  LST_Selettivo->setObjectName("LST_Selettivo");
  LST_Selettivo->setFont(DisegnoQt::Carattere("Comic Sans MS", 8.25, true));
  scala_.Aggiungi(*LST_Selettivo, 10510, 4020, 1310, 1440);
  FrmCodiceErrore->hide();
  LST_Selettivo->hide();

  SHP8 = Forma("SHP8", 8460, 900, 1320, 1500 + ALTEZZA_STATO - 315);
  SHP_Contorno = Forma("SHP_Contorno", 120, 120, 11760, 6765);
  // The two outlines are created last and would otherwise cover the controls inside them; lowering
  // them and letting mouse events through keeps those controls visible and clickable.
  SHP_Contorno->lower();
  SHP8->lower();
  SHP_Contorno->setAttribute(Qt::WA_TransparentForMouseEvents);
  SHP8->setAttribute(Qt::WA_TransparentForMouseEvents);

  // Qt emits clicked and activated for user actions, not for setChecked or setCurrentIndex, so the
  // refreshes can set these controls without coming back here as edits.
  connect(ChkSpegnispia, &QCheckBox::clicked, this, [this] { ChkSpegnispia_Click(); });
  connect(ChkBankB2, &QCheckBox::clicked, this, [this] { ChkBankB2_Click(); });
  connect(ChkAdatStat, &QCheckBox::clicked, this, [this] { Parametro_Click(*ChkAdatStat); });
  connect(CmbTipoObd, &QComboBox::activated, this, [this] { CmbTipoObd_Click(); });
  connect(CmbGestObd, &QComboBox::activated, this, [this] { CmbGestObd_Click(); });
  connect(CmbAbilObd, &QComboBox::activated, this, [this] { CmbAbilObd_Click(); });
  // These combos share one handler that only sets a mark; what the edit writes is decided in
  // ServiParametri from the combo that carries the mark.
  for (QComboBox* cb : {CmbPeriodAcq, CmbMaxValCorr, CmbMiDiff, CmbTarget, CmbSogliaVac, CmbClosedLoopDelay,
                        CmbOreAdat, CmbTempAdat, CmbSOH_RPM_ADAT, CmbTypeEraseErr})
    connect(cb, &QComboBox::activated, this, [this, cb] { Parametro_Click(*cb); });
  connect(CmdRunObd, &QPushButton::clicked, this, [this] { CmdRunObd_Click(); });
  connect(CmdStopObd, &QPushButton::clicked, this, [this] { CmdStopObd_Click(); });
  connect(CmdWizSIOBDMin, &QPushButton::clicked, this, [this] { CmdWizSIOBDMin_Click(); });
  connect(CmdCancIsto, &QPushButton::clicked, this, [this] { CmdCancIsto_Click(); });
  connect(CmdMil, &QPushButton::clicked, this, [this] { CmdMil_Click(); });
  connect(CHK_AggiungiErrore, &QCheckBox::clicked, this, [this] { CHK_AggiungiErrore_Click(); });
  connect(CHK_TogliErrore, &QCheckBox::clicked, this, [this] { CHK_TogliErrore_Click(); });
  connect(chkEraseKeyOff, &QCheckBox::clicked, this, [this] { Parametro_Click(*chkEraseKeyOff); });
  connect(chkEraseKeyOn, &QCheckBox::clicked, this, [this] { Parametro_Click(*chkEraseKeyOn); });
  connect(cmbManagError, &QPushButton::clicked, this, [this] { cmbManagError_Click(); });
  connect(CMD_StatusOBDInfo, &QPushButton::clicked, this, [this] { CMD_StatusOBDInfo_Click(); });
  connect(CmdInfoMinDiff, &QPushButton::clicked, this, [this] { CmdInfoMinDiff_Click(); });
  connect(CmdInfoTarget, &QPushButton::clicked, this, [this] { CmdInfoTarget_Click(); });
  connect(CmdInfoSogliaVac, &QPushButton::clicked, this, [this] { CmdInfoSogliaVac_Click(); });
  connect(CmdInfoSogliaRpm, &QPushButton::clicked, this, [this] { CmdInfoSogliaRpm_Click(); });
  connect(CmdWizNOOBDMin, &QPushButton::clicked, this, [this] { CmdWizNOOBDMin_Click(); });
  connect(CMDAdvanced, &QPushButton::clicked, this, [this] { CMDAdvanced_Click(); });
  connect(CmdMappetta, &QPushButton::clicked, this, [this] { CmdMappetta_Click(); });
  connect(CmdScanTool, &QPushButton::clicked, this, [this] { CmdScanTool_Click(); });
  // Labels have no click signal, and the erase button is watched for the pointer entering it, so
  // these three go through eventFilter.
  for (QWidget* w : std::initializer_list<QWidget*>{LblNumEcuObdDIDA, LBLPIC_OBD, CmdCancIsto}) w->installEventFilter(this);
}

// Watches for the steps of the lamp gesture without consuming them: the event always goes on to
// the base class, so the erase button still works as a button.
bool FrmObd::eventFilter(QObject* oggetto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonRelease) {
    if (oggetto == LblNumEcuObdDIDA) LblNumEcuObdDIDA_Click();
    else if (oggetto == LBLPIC_OBD) LBLPIC_OBD_Click();
  } else if (evento->type() == QEvent::Enter && oggetto == CmdCancIsto) {
    CmdCancIsto_MouseOnButton();
  }
  return FormPagina::eventFilter(oggetto, evento);
}

// ---- Helpers --------------------------------------------------------------------------

std::string FrmObd::Tag(const QWidget& controllo) {
  // A control whose property was never set gives an empty string, which counts as not marked.
  return controllo.property(PROPRIETA_TAG).toString().toStdString();
}

void FrmObd::ImpostaTag(QWidget& controllo, const std::string& valore) {
  controllo.setProperty(PROPRIETA_TAG, QString::fromStdString(valore));
}

bool FrmObd::Marcato(const QWidget& controllo) { return Tag(controllo) == "1"; }

// Reads one element of the block table and throws ElementoMancante for a block or element outside
// it. Call it inside a Passo or a try block, where the exception just leaves the affected control
// as it is.
int32_t FrmObd::V(int32_t blocco, int32_t elemento) const {
  const auto& t = amb_.Modello.TabellaBlocchi;
  if (blocco < 0 || blocco >= static_cast<int32_t>(t.size())) throw ElementoMancante{};
  const auto& b = t[static_cast<size_t>(blocco)];
  if (elemento < 0 || elemento >= b.NumeroVariabili()) throw ElementoMancante{};
  return b.Valori[static_cast<size_t>(elemento)];
}

std::string FrmObd::VoceMapObd(int k) const {
  // Entry k is counted from the section's marker; when the marker was not found the index is
  // negative and the caption becomes empty.
  return IndiceVoceMapObd < 0 ? std::string() : ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, IndiceVoceMapObd, k);
}

std::string FrmObd::VoceTuning(int k) const {
  return IndiceVoceTuning < 0 ? std::string() : ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, IndiceVoceTuning, k);
}

void FrmObd::Posta(int32_t codice, bool avviso) { ModMain::RichiediComando(amb_.Comandi, codice, avviso); }

void FrmObd::ScegliVoce(QComboBox& combo, int indice) {
  // A position outside the list leaves the combo blank instead of showing a wrong item: with 4
  // items, 3 selects the last and 4 gives -1.
  combo.setCurrentIndex(indice >= 0 && indice < combo.count() ? indice : -1);
}

// ---- Load, captions, lists ------------------------------------------------------------

void FrmObd::Form_Load() {
  SogliaRpmL = LogicaObd::SogliaRpmL();
  SogliaRpmH = LogicaObd::SogliaRpmH();
  LblRpmH->setText(TestoQt::DaByte(LogicaObd::TestoSogliaRpm(SogliaRpmH)));
  LblRpmL->setText(TestoQt::DaByte(LogicaObd::TestoSogliaRpm(SogliaRpmL)));
  // -1 stands for no position shown yet, so a position that AggiornaTipoCancellazione computes is
  // taken as a change.
  TipoCancellazioneMostrato = -1;
  CaricaLingua();
  AzzeraRiferimenti();
  RiempiCmbSwtch();
  RidimensionamentoInCorso = false;
  SHP_Contorno->setStyleSheet(QString("QFrame#SHP_Contorno { border: 1px solid %1; }")
                                  .arg(Colori::ColoreQt(COLORE_CONTORNO).name()));
  FattoreScala = 1.0f;
  LarghezzaRiferimento = Twips::DaPixel(width());
  AltezzaRiferimento = Twips::DaPixel(height());
  for (QWidget* w : std::initializer_list<QWidget*>{
           CmbAbilObd, CmbClosedLoopDelay, CmbGestObd, CmbMaxValCorr, CmbMiDiff, CmbOreAdat, CmbPeriodAcq,
           CmbSogliaVac, CmbSOH_RPM_ADAT, CmbTarget, CmbTempAdat, CmbTipoObd, CmdWizSIOBDMin, CmdCancIsto,
           CmdRunObd, CmdStopObd, ChkBankB2, ChkSpegnispia, ChkAdatStat, CmbTypeEraseErr})
    ImpostaTag(*w, "0");
  // These controls use a different rule from the ones above: an empty tag means idle and other
  // text counts as a request or as a message to show. A "0" here would be taken as a request.
  for (QWidget* w : std::initializer_list<QWidget*>{CMD_StatusOBDInfo, CmdMil, CHK_AggiungiErrore, CHK_TogliErrore,
                                                     chkEraseKeyOff, chkEraseKeyOn})
    ImpostaTag(*w, "");
  ElencoProtocolliObd = LogicaObd::LeggiElencoProtocolliObd(amb_.Tabelle.RigheFileTabelle);
  RiempiCmbTipoObd();
  // From here on the handlers guarded by this flag accept the user's edits.
  SelezioniInCorso = false;
}

void FrmObd::RiempiCmbTipoObd() {
  // The previous value is restored at the end rather than set to false, so the method can also run
  // while an outer step holds the guard.
  const bool prima = SelezioniInCorso;
  SelezioniInCorso = true;
  CmbTipoObd->clear();
  // One item per protocol in the same order: the combo position is used as the index into
  // ElencoProtocolliObd both when showing the ECU's protocol and when writing the chosen one.
  for (const auto& voce : ElencoProtocolliObd) {
    const std::string nome = voce.Codice == LogicaObd::PROTOCOLLO_GENERICO ? VoceMapObd(8) : voce.Nome;
    CmbTipoObd->addItem(TestoQt::DaByte(nome));
  }
  SelezioniInCorso = prima;
}

// Finds the two dictionary sections and sets the captions from the entries counted from their
// markers. It also keeps the texts needed later, such as TestoOre and TestoRifiutoRicerca, so a
// language change must pass through here before the lists are filled again.
void FrmObd::CaricaLingua() {
  const auto& diz = amb_.Lingue.Dizionario;
  const int16_t m = ModLingue::TrovaMarcatore(diz, MARCATORE_MAPOBD);
  IndiceVoceMapObd = m;
  // Picks the setter by the widget's real type, because labels, buttons and line edits have no
  // common text method.
  auto testo = [&](QWidget& w, int k) {
    const QString t = TestoQt::DaByte(VoceMapObd(k));
    if (auto* l = qobject_cast<QLabel*>(&w)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(&w)) b->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(&w)) e->setText(t);
  };
  // The label itself is a live read-out, so its caption waits in the tag; AggiornaParametriObd
  // puts it before the dashes when there are no OBD data.
  ImpostaTag(*LblNumEcuObd, VoceMapObd(13));
  testo(*LblShortTerm, 17);
  testo(*LblLongTerm, 18);
  testo(*ChkSpegnispia, 20);
  testo(*CmdRunObd, 21);
  testo(*LblAbilObd, 24);
  testo(*LblTipoObd, 25);
  testo(*CmdStopObd, 26);
  testo(*ChkBankB2, 29);
  testo(*LblStatusB1, 30);
  testo(*LblStatusB2, 31);
  {
    const bool prima = SelezioniInCorso;
    SelezioniInCorso = true;
    CmbAbilObd->clear();
    // The order is a contract with the code that uses positions: CmbAbilObd_Click tests positions
    // 2 and 3, which are entries 34 and 36 here.
    for (int k : {32, 33, 34, 36}) CmbAbilObd->addItem(TestoQt::DaByte(VoceMapObd(k)));
    CmbGestObd->clear();
    for (int k : {38, 39, 40}) CmbGestObd->addItem(TestoQt::DaByte(VoceMapObd(k)));
    SelezioniInCorso = prima;
  }
  testo(*LblGestObd, 37);
  testo(*lblTitoloMEdia, 41);
  testo(*LAB_ADVPAR, 42);
  testo(*LBLPIC_OBD, 43);
  testo(*LblNumEcuObdDIDA, 44);
  testo(*LabOBDStatusConnection, 45);
  testo(*lblStatusB, 46);
  testo(*LBL_ESCLUDI, 47);
  testo(*CmdWizNOOBDMin, 48);
  testo(*CmdWizSIOBDMin, 49);
  TestoRifiutoRicerca = VoceMapObd(50);
  testo(*CmdScanTool, 51);

  IndiceVoceTuning = ModLingue::TrovaMarcatore(diz, MARCATORE_TUNING);
  auto tuning = [&](QWidget& w, int k) {
    const QString t = TestoQt::DaByte(VoceTuning(k));
    if (auto* l = qobject_cast<QLabel*>(&w)) l->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(&w)) b->setText(t);
  };
  tuning(*LBL_Corrections, 1);
  tuning(*LblPeriodAcq, 4);
  tuning(*LblMaxValCorr, 5);
  tuning(*LblMinDiff, 6);
  tuning(*LblTarget, 7);
  tuning(*LblSogliaVac, 8);
  tuning(*ChkAdatStat, 9);
  CmdCancIsto->setToolTip(TestoQt::DaByte(VoceTuning(10)));
  tuning(*LblClosedLoopDelay, 19);
  tuning(*LblOreAdat, 20);
  // The text of the first item in the hours list, the one that stands for no limit.
  TestoOre = VoceTuning(21);
  tuning(*LblTempAdat, 26);
  tuning(*LblSOH_RPM_ADAT, 28);
  tuning(*LBL_LOAD, 30);
  tuning(*CHK_AggiungiErrore, 39);
  tuning(*CHK_TogliErrore, 40);
  tuning(*LAB_CodiceErrore, 41);
  tuning(*LblTypeEraseErr, 42);
  tuning(*chkEraseKeyOff, 45);
  tuning(*chkEraseKeyOn, 46);
  if (CmbTipoObd->count() > 0) CmbTipoObd->setItemText(0, TestoQt::DaByte(VoceMapObd(8)));
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

// Forgets which values the parameter controls show, so the next refresh sets each of them again
// even if the ECU's value is the same. It also abandons a lamp gesture that is only partly done.
void FrmObd::AzzeraRiferimenti() {
  for (std::optional<int32_t>* r : {&RifPeriodAcq, &RifMaxValCorr, &RifMiDiff, &RifSogliaVac, &RifSohRpm, &RifAdatStat,
                                    &RifTarget, &RifClosedLoopDelay, &RifOreAdat, &RifTempAdat})
    r->reset();
  GestoEtichetta = GestoPassaggio = GestoImmagine = false;
}

void FrmObd::RiempiCmbSwtch() { RiempiCmbSwtch(amb_.Tabelle.RigheFileTabelle); }

// Fills the parameter lists from table lines in which a section name is followed by one line of
// items separated by '|'. Filling them loses the positions, so the references are cleared at the
// end and the next refresh selects the items again.
void FrmObd::RiempiCmbSwtch(const std::vector<std::string>& righe) {
  const bool prima = ImpostazioneInCorso;
  ImpostazioneInCorso = true;
  // The last occurrence of a section wins; a combo whose section is missing keeps
  // its items.
  auto lista = [&](QComboBox& combo, const char* chiave, bool conOre) {
    size_t trovata = righe.size();
    // Stops one line before the end, since a section name on the last line has no item line after
    // it.
    for (size_t i = 0; i + 1 < righe.size(); ++i)
      if (righe[i] == chiave) trovata = i;
    if (trovata == righe.size()) return;
    combo.clear();
    // Takes position 0 in the hours list, which is why positions above 0 are the ones read as
    // numbers elsewhere.
    if (conOre) combo.addItem(TestoQt::DaByte(TestoOre));
    const std::string& riga = righe[trovata + 1];
    size_t inizio = 0;
    // Empty items are left out, so "5|10||15" gives 5, 10 and 15. After a trailing '|' the start
    // equals the line's length, where substr returns an empty text, and the loop ends without
    // adding anything.
    while (!riga.empty()) {
      const size_t p = riga.find('|', inizio);
      const std::string voce = riga.substr(inizio, p == std::string::npos ? std::string::npos : p - inizio);
      if (!voce.empty()) combo.addItem(TestoQt::DaByte(voce));
      if (p == std::string::npos) break;
      inizio = p + 1;
    }
    // No position until the refresh sets it from the ECU's value.
    combo.setCurrentIndex(-1);
  };
  lista(*CmbPeriodAcq, "[CmbPeriodAcq]", false);
  lista(*CmbMaxValCorr, "[CmbMaxValCorr]", false);
  lista(*CmbMiDiff, "[CmbMiDiff]", false);
  // For this list and CmbSOH_RPM_ADAT the configuration holds the item's position, not its number,
  // so the order of the items in the table gives the stored byte its meaning.
  lista(*CmbSogliaVac, "[CmbSogliaVac]", false);
  lista(*CmbTarget, "[CmbTarget]", false);
  lista(*CmbClosedLoopDelay, "[CmbClosedLoopDelay]", false);
  lista(*CmbTempAdat, "[CmbTempAdat]", false);
  lista(*CmbSOH_RPM_ADAT, "[CmbSOH_RPM_ADAT]", false);
  lista(*CmbOreAdat, "[CmbOreAdat]", true);
  CmbTypeEraseErr->clear();
  CmbTypeEraseErr->addItem(TestoQt::DaByte(amb_.Lingue.Voce(19)));
  CmbTypeEraseErr->addItem(TestoQt::DaByte(VoceTuning(44)));
  // The third kind exactly while the ECU has no selective erase; Form_Resize fills the
  // list again whenever that changes, so a shown list never carries it.
  if (!CancellazioneSelettivaDisponibile) CmbTypeEraseErr->addItem(TestoQt::DaByte(VoceTuning(43)));
  CmbTypeEraseErr->setCurrentIndex(-1);
  // The lists changed: the next refresh sets every position again.
  TipoCancellazioneMostrato = -1;
  AzzeraRiferimenti();
  ImpostazioneInCorso = prima;
}

// ---- Layout ---------------------------------------------------------------------------

void FrmObd::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza <= 0 || altezza <= 0) return;
  if (scala_.Applica(larghezza, altezza)) {
    RidimensionamentoInCorso = true;
    FattoreScala = static_cast<float>(scala_.RapportoLarghezza());
    // Done after the scaling: the combo keeps the scaled width and takes back its fixed height.
    for (QComboBox* cb : combo_) cb->resize(cb->width(), Twips::InPixel(ALTEZZA_COMBO));
    LarghezzaRiferimento = larghezza;
    AltezzaRiferimento = altezza;
    // The socket picture is drawn for the label's new size, and the band and marker are not known
    // to scala_, so both steps must follow the scaling.
    RidisegnaPresaObd();
    PosizionaScalaMedia();
    RidimensionamentoInCorso = false;
    update();
  }
}

// Adapts the page to the connected ECU as well as to its size. The identification answer of block
// 0 is checked against the version lists to decide whether the scan tool and the selective erase
// are offered; with an empty block table the check gets an empty identity.
void FrmObd::Form_Resize() {
  // Makes the next AggiornaParametri see stored samples as new, so it enables and colours the two
  // proposal buttons again; with no samples stored the two texts are equal and nothing happens.
  TestoCampioniMostrato.clear();
  Passo([&] { Sincronizza(); });
  std::string identita;
  if (!amb_.Modello.TabellaBlocchi.empty()) identita = amb_.Modello.TabellaBlocchi[0].UltimaRisposta;
  const bool selettiva = ModTester::VerificaVersioneRichiesta(identita, amb_.Impostazioni.ElencoCancErrSel);
  // Compared before the member is overwritten, because the list rebuild at the end depends on the
  // old state.
  const bool cambiata = selettiva != CancellazioneSelettivaDisponibile;
  CancellazioneSelettivaDisponibile = selettiva;
  CmdScanTool->setVisible(ModTester::VerificaVersioneRichiesta(identita, amb_.Impostazioni.ElencoTester));
  for (QWidget* w : std::initializer_list<QWidget*>{cmbManagError, CMD_StatusOBDInfo, CmbTypeEraseErr,
                                                     LblTypeEraseErr, chkEraseKeyOff, chkEraseKeyOn,
                                                     SHP_StatusOBDKeyOn})
    w->setVisible(selettiva);
  TXT_Errore->clear();
  // The erase-type list depends on the selective erase: rebuilt when that changed.
  if (cambiata) RiempiCmbSwtch();
}

// ---- Erase type -----------------------------------------------------------------------

void FrmObd::AggiornaTipoCancellazione() {
  const int32_t v = LogicaObd::StatoTipoCancellazione(amb_.Modello, CancellazioneSelettivaDisponibile);
  const auto scelta = LogicaObd::SceltaTipoCancellazione(v, CancellazioneSelettivaDisponibile);
  if (scelta.Posizione != TipoCancellazioneMostrato) {
    ImpostazioneInCorso = true;
    TipoCancellazioneMostrato = scelta.Posizione;
    ScegliVoce(*CmbTypeEraseErr, scelta.Posizione);
    ImpostazioneInCorso = false;
  }
  if (CmbTypeEraseErr->isEnabled() != scelta.Abilitato) CmbTypeEraseErr->setEnabled(scelta.Abilitato);
}

// ---- Controls from the block table ----------------------------------------------------

void FrmObd::AggiornaSelezioniObd() { AggiornaSelezioniObd(true); }

// Sets the OBD settings from the block table. Each group is a step of its own, so a missing block
// leaves the others working, and since failed steps are absorbed the guard is always released at
// the end.
void FrmObd::AggiornaSelezioniObd(bool rileggiBlocco3) {
  SelezioniInCorso = true;
  Passo([&] {
    // Blank first, so if one of the flags cannot be read the combo shows nothing rather than an
    // old choice.
    CmbAbilObd->setCurrentIndex(-1);
    const int32_t stato = V(BLOCCO_STATO, St::FLAG);
    // The configuration flag is kept between calls and read again only when the caller asks or
    // none is stored yet; notices of other blocks combine the new status flag with the stored one.
    if (rileggiBlocco3 || !FlagConfigurazioneMostrato) FlagConfigurazioneMostrato = V(BLOCCO_CONFIGURAZIONE, Cfg::FLAG);
    ScegliVoce(*CmbAbilObd, LogicaObd::PosizioneAbilitazione(stato, *FlagConfigurazioneMostrato));
  });
  Passo([&] {
    const bool acceso = LogicaObd::SpegniSpiaSpuntata(V(BLOCCO_OBD_DATA, Obd::SPEGNI_SPIA));
    ChkSpegnispia->setChecked(acceso);
    const bool offerto = LogicaObd::SpegniSpiaOfferto(V(BLOCCO_OBD_DATA, Obd::PID_SUPPORTATI));
    if (ChkSpegnispia->isEnabled() != offerto) ChkSpegnispia->setEnabled(offerto);
  });
  Passo([&] {
    const int32_t pid = V(BLOCCO_OBD_DATA, Obd::PID_SUPPORTATI);
    const bool offerto = LogicaObd::SecondoBancoOfferto(pid);
    ChkBankB2->setChecked(LogicaObd::SecondoBancoSpuntato(pid, V(BLOCCO_OBD_DATA, Obd::PID_TRIM_BREVE_2)));
    // The controls of the second bank appear and disappear together with its offer, including the
    // frame around its column.
    for (QWidget* w : std::initializer_list<QWidget*>{ChkBankB2, LblPidVal03_B2, LblStatusB2, LblPidVal08,
                                                       LblPidVal09, SHP8})
      w->setVisible(offerto);
  });
  Passo([&] {
    ScegliVoce(*CmbTipoObd, LogicaObd::PosizioneProtocollo(ElencoProtocolliObd, V(BLOCCO_OBD_DATA, Obd::PROTOCOLLO)));
  });
  Passo([&] { ScegliVoce(*CmbGestObd, LogicaObd::PosizioneGestione(V(BLOCCO_OBD_TEMPI, Tempi::GESTIONE))); });
  Passo([&] { VerificaProtocolloGenerico(); });
  Passo([&] {
    if (isVisible()) LAB_ADVPAR->setFocus();
  });
  SelezioniInCorso = false;
}

// Compares status, injector channels and protocol of the ECU and, when the rule asks for it, tells
// the user and prepares the write of the generic protocol. V may throw here, so the caller runs it
// as a step.
void FrmObd::VerificaProtocolloGenerico() {
  if (!LogicaObd::RichiedeProtocolloGenerico(V(BLOCCO_STATO, St::FLAG), V(BLOCCO_COLLAUDO, Coll::CANALI_INIETTORI),
                                             V(BLOCCO_OBD_DATA, Obd::PROTOCOLLO)))
    return;
  // Asked once: while the generic protocol's write waits for the dispatcher, a further
  // redraw neither shows the message again nor queues the write twice.
  ListaScrittura generico = LogicaObd::ScritturaProtocollo(LogicaObd::PROTOCOLLO_GENERICO);
  // Both tests are needed: the mark alone may belong to another protocol the user has just chosen,
  // and the same list may still be there after its mark was served.
  if (Marcato(*CmbTipoObd) && amb_.Comandi.ListaScritturaBlocco12 == generico) return;
  Messaggi::Mostra(VoceMapObd(9), PulsantiMessaggio::Ok);
  amb_.Comandi.ListaScritturaBlocco12 = std::move(generico);
  ImpostaTag(*CmbTipoObd, "1");
}

// Prepares the lists for an enable or, with modificata false, for a stop, and posts them as one
// command. Bounds that cannot be read count as 0.
void FrmObd::InviaAbilitazioneObd(bool modificata) {
  // The position the installer chose: the refresh after an earlier write (a stop
  // served first) may have put the combo back to what the ECU held meanwhile.
  const int32_t posizione = PosizioneAbilitazioneScelta >= 0 ? PosizioneAbilitazioneScelta : CmbAbilObd->currentIndex();
  int32_t massima = 0, minima = 0;
  Passo([&] { massima = V(BLOCCO_CONFIGURAZIONE, Cfg::MASSIMA_CORREZIONE); });
  Passo([&] { minima = V(BLOCCO_CONFIGURAZIONE, Cfg::MINIMA_DIFFERENZA); });
  std::optional<int32_t> ore;
  // Excludes both no selection (-1) and the no-limit item (0); in these cases ore stays empty.
  if (CmbOreAdat->currentIndex() > 0) {
    const auto n = Numeri::LeggiNumero(TestoQt::AByte(CmbOreAdat->currentText()), ModGlobFunct::SeparatoreDecimale());
    // An hours item that is no number writes "no limit", as the first item does.
    if (n)
      ore = Numeri::InteroNelCampo(
          *n, Numeri::Regola::Pari,
          ModBlck::CampoElemento(amb_.Modello, BLOCCO_OBD_TEMPI, ElementiBlocchi::ObdTempi::ORE));
  }
  const auto s = LogicaObd::ScritturaAbilitazione(modificata, posizione, massima, minima, ore);
  // The three lists are in place before the post, so the command finds the complete set.
  amb_.Comandi.ListaScritturaBlocco3 = s.Blocco3;
  amb_.Comandi.ListaScritturaBlocco2 = s.Blocco2;
  amb_.Comandi.ListaScritturaObd = s.Obd;
  Posta(CP_SCRIVI_ABILITAZIONE_OBD, true);
}

// ---- Edits ----------------------------------------------------------------------------

void FrmObd::ChkSpegnispia_Click() {
  if (SelezioniInCorso) return;
  bool rifiuto = false;
  Passo([&] {
    rifiuto = LogicaObd::SpegniSpiaRifiutato(V(BLOCCO_OBD_DATA, Obd::PID_SUPPORTATI),
                                             V(BLOCCO_OBD_DATA, Obd::SPEGNI_SPIA));
  });
  // The refresh puts the box back to the ECU's value, as the click has already changed it on
  // screen.
  if (rifiuto) {
    AggiornaSelezioniObd();
    return;
  }
  // The list is ready at the click, while the mark makes Servi post it when the slot is free.
  amb_.Comandi.ListaScritturaBlocco12 = LogicaObd::ScritturaSpegniSpia(ChkSpegnispia->isChecked());
  ImpostaTag(*ChkSpegnispia, "1");
}

void FrmObd::ChkBankB2_Click() {
  if (SelezioniInCorso) return;
  bool offerto = false;
  // If the supported PIDs cannot be read the bank counts as not offered, and the rule builds the
  // list from that.
  Passo([&] { offerto = LogicaObd::SecondoBancoOfferto(V(BLOCCO_OBD_DATA, Obd::PID_SUPPORTATI)); });
  amb_.Comandi.ListaScritturaBlocco12 = LogicaObd::ScritturaSecondoBanco(offerto, ChkBankB2->isChecked());
  ImpostaTag(*ChkBankB2, "1");
}

void FrmObd::CmbTipoObd_Click() {
  if (SelezioniInCorso) return;
  // No item chosen names no protocol: nothing to write.
  const auto lista = LogicaObd::ScritturaProtocolloScelto(ElencoProtocolliObd, CmbTipoObd->currentIndex());
  if (!lista) return;
  amb_.Comandi.ListaScritturaBlocco12 = *lista;
  ImpostaTag(*CmbTipoObd, "1");
}

void FrmObd::CmbGestObd_Click() {
  if (SelezioniInCorso) return;
  int32_t massima = 0;
  Passo([&] { massima = V(BLOCCO_CONFIGURAZIONE, Cfg::MASSIMA_CORREZIONE); });
  // The rule gives lists for two blocks; Servi sends them with one command that covers the OBD
  // timings and block 3.
  const auto s = LogicaObd::ScritturaGestione(CmbGestObd->currentIndex(), massima);
  amb_.Comandi.ListaScritturaObd = s.Obd;
  amb_.Comandi.ListaScritturaBlocco3 = s.Blocco3;
  ImpostaTag(*CmbGestObd, "1");
}

void FrmObd::CmbAbilObd_Click() {
  if (SelezioniInCorso) return;
  bool vietato = false;
  Passo([&] { vietato = LogicaObd::AdattivitaVietata(V(BLOCCO_SERVIZIO, ElementiBlocchi::Servizio::OPZIONI)); });
  const int p = CmbAbilObd->currentIndex();
  // Only the last two positions are subject to the ban, each with its own message: 52 for position
  // 3 and 53 for position 2. The refresh then shows the ECU's state again.
  if (vietato && (p == 3 || p == 2)) {
    Messaggi::Mostra(VoceMapObd(p == 3 ? 52 : 53), PulsantiMessaggio::Ok, IconaMessaggio::Critico, amb_.Titolo());
    AggiornaSelezioniObd();
    return;
  }
  // Kept apart from the combo, which a refresh may move before the edit is served; Servi sets it
  // back to -1 once the enable has gone out.
  PosizioneAbilitazioneScelta = p;
  ImpostaTag(*CmbAbilObd, "1");
}

void FrmObd::CmdRunObd_Click() {
  // The search is refused at the click, so no mark is left that would start it later.
  if (ModGsk::VerificaStatoAdattivoMap(amb_.Modello)) {
    Messaggi::Mostra(TestoRifiutoRicerca, PulsantiMessaggio::Ok);
    return;
  }
  ImpostaTag(*CmdRunObd, "1");
}

void FrmObd::CmdStopObd_Click() { ImpostaTag(*CmdStopObd, "1"); }

void FrmObd::CmdWizSIOBDMin_Click() {
  if (SelezioniInCorso) return;
  ImpostaTag(*CmdWizSIOBDMin, "1");
  // Stays disabled until ServiParametri has served the mark, so the request cannot be made twice
  // while it waits.
  CmdWizSIOBDMin->setEnabled(false);
}

void FrmObd::Parametro_Click(QWidget& controllo) {
  if (ImpostazioneInCorso) return;
  // Only the mark is set. The value is read from the control when it is served, so two changes
  // before a free pass lead to one write with the later value.
  ImpostaTag(controllo, "1");
}

// ---- Dispatch -------------------------------------------------------------------------

void FrmObd::AggiornaVisualizzazione() {
  Servi();
  AggiornaParametriObd();
  // The three charts split the rpm bands at the two thresholds: 0 to SogliaRpmL, SogliaRpmL to
  // SogliaRpmH, and SogliaRpmH to BANDE_RPM.
  VISUALIZZABARREOBD(SogliaRpmL);
  VISUALIZZABARREOBD_c(SogliaRpmL, SogliaRpmH);
  VISUALIZZABARREOBD_h(SogliaRpmH, LogicaObd::BANDE_RPM);
}

// Posts at most one command per call. The else-if chain is the priority order, and marks further
// down keep waiting for later passes.
void FrmObd::Servi() {
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  if (Marcato(*ChkSpegnispia)) {
    ImpostaTag(*ChkSpegnispia, "0");
    Posta(CP_SCRIVI_DATI_OBD, true);
  } else if (Marcato(*CmdRunObd)) {
    Posta(CP_RICERCA_PROTOCOLLO_OBD, false);
    ImpostaTag(*CmdRunObd, "0");
  } else if (Marcato(*CmdStopObd)) {
    // Each edit as the dispatcher orders them: the stop goes out as a stop (every
    // bit 0) even while the enable combo is marked too; the combo keeps its mark and
    // its chosen position, and its enable goes out on the next free pass.
    InviaAbilitazioneObd(false);
    ImpostaTag(*CmdStopObd, "0");
  } else if (Marcato(*CmbAbilObd)) {
    InviaAbilitazioneObd(true);
    ImpostaTag(*CmbAbilObd, "0");
    // The choice has been sent, so a later call takes the combo's own position again.
    PosizioneAbilitazioneScelta = -1;
  } else if (Marcato(*CmbGestObd)) {
    ImpostaTag(*CmbGestObd, "0");
    Posta(CP_SCRIVI_TEMPI_OBD_BLOCCO3, true);
  } else if (Marcato(*ChkBankB2)) {
    Posta(CP_SCRIVI_DATI_OBD, true);
    ImpostaTag(*ChkBankB2, "0");
  } else if (Marcato(*CmbTipoObd)) {
    ImpostaTag(*CmbTipoObd, "0");
    Posta(CP_SCRIVI_DATI_OBD, true);
  }
}

// Serving comes before the refresh because the edits are read from the controls, which the refresh
// may set back to the ECU's values. While a command is pending neither runs, so a waiting edit
// stays as chosen.
void FrmObd::AggiornaVisualizzazioni() {
  if (amb_.Comandi.SlotComandoPendente != 0) return;
  ServiParametri();
  AggiornaParametri();
  AggiornaStatoErroriObd();
}

// Reads an item as a number with the program's decimal separator; a position outside the list and
// an item that is no number both give an empty result.
std::optional<double> FrmObd::NumeroVoce(const QComboBox& combo, int i) {
  if (i < 0 || i >= combo.count()) return std::nullopt;
  return Numeri::LeggiNumero(TestoQt::AByte(combo.itemText(i)), ModGlobFunct::SeparatoreDecimale());
}

double FrmObd::NumeroScelto(const QComboBox& combo) const {
  const auto n = NumeroVoce(combo, combo.currentIndex());
  // Ends the caller's step, so an edit without a usable number is dropped instead of being written
  // as 0.
  if (!n) throw ElementoMancante{};
  return *n;
}

void FrmObd::ScriviConfigurazione(const std::optional<ByteConfigurazione>& nuova) {
  // No value the rule accepts (no position, a number no byte holds): the edit is dropped.
  if (!nuova) throw ElementoMancante{};
  // The new bytes go into a field of their own. ByteConfig, from which the controls are refreshed,
  // is not changed here.
  amb_.Modello.ByteConfigModificati = *nuova;
  Posta(CP_SCRIVI_CONFIG_MAPPA, true);
}

// Serves at most one request per call, in the order written, and returns true when the pass was
// used. The two timed reads stand among the edits, so the rows below them wait while a read is
// due.
bool FrmObd::ServiParametri() {
  auto& k = amb_.Comandi;
  // Each row clears its mark first: an item that is no number drops the edit
  // instead of posting a value nobody chose.
  auto servi = [&](QWidget& w, auto&& azione) {
    if (!Marcato(w)) return false;
    ImpostaTag(w, "0");
    Passo(azione);
    return true;
  };
  if (servi(*ChkAdatStat, [&] { ScriviMappaStatica(); }))
    return true;
  if (servi(*CmdCancIsto, [&] { Posta(CP_CANCELLA_STORICO, true); })) return true;
  const ByteConfigurazione& config = amb_.Modello.ByteConfig;
  if (servi(*CmbPeriodAcq, [&] { ScriviConfigurazione(LogicaObd::ConfigPeriodoAcquisizione(config, NumeroScelto(*CmbPeriodAcq))); }))
    return true;
  // Sends the position, not the number shown, because the byte holds the item's index.
  if (servi(*CmbSogliaVac, [&] { ScriviConfigurazione(LogicaObd::ConfigSogliaVuoto(config, CmbSogliaVac->currentIndex())); }))
    return true;
  if (Marcato(*CmdWizSIOBDMin)) {
    ImpostaTag(*CmdWizSIOBDMin, "0");
    ScriviConfigurazione(LogicaObd::ConfigSenzaSoglieMinimo(config));
    CmdWizSIOBDMin->setEnabled(true);
    return true;
  }
  if (servi(*CmbTarget, [&] { ScriviConfigurazione(LogicaObd::ConfigTarget(config, NumeroScelto(*CmbTarget))); }))
    return true;
  if (servi(*CmbMaxValCorr, [&] {
        k.ListaScritturaBlocco3 = Scritta(LogicaObd::ScritturaMassimaCorrezione(
            NumeroScelto(*CmbMaxValCorr), ModBlck::CampoElemento(amb_.Modello, BLOCCO_CONFIGURAZIONE,
                                                                 ElementiBlocchi::Configurazione::MASSIMA_CORREZIONE)));
        Posta(CP_SCRIVI_BLOCCO3, true);
      }))
    return true;
  if (servi(*CmbMiDiff, [&] {
        // The field description of the target element goes to the rule together with the number; a
        // value the rule cannot fit gives no list, and Scritta then drops the edit before the
        // post.
        k.ListaScritturaBlocco3 = Scritta(LogicaObd::ScritturaMinimaDifferenza(
            NumeroScelto(*CmbMiDiff), ModBlck::CampoElemento(amb_.Modello, BLOCCO_CONFIGURAZIONE,
                                                             ElementiBlocchi::Configurazione::MINIMA_DIFFERENZA)));
        Posta(CP_SCRIVI_BLOCCO3, true);
      }))
    return true;
  const double ora = ModGlobFunct::LeggiTempoMicrosecondi();
  // 0 asks for a read at once, which PreparaPagina uses when the page opens. Otherwise the next
  // time is counted from this read, in microseconds, so a late pass does not cause several reads
  // in a row.
  if (ProssimaLetturaCampioni == 0 || ora > ProssimaLetturaCampioni) {
    Posta(CP_LEGGI_CAMPIONI, false);
    ProssimaLetturaCampioni = ora + PERIODO_CAMPIONI_US;
    return true;
  }
  // These details are read only from an ECU that has the selective erase, and on a timer separate
  // from the samples.
  if (CancellazioneSelettivaDisponibile && ora > ProssimaLetturaInfoErrori) {
    Posta(CP_LEGGI_INFO_ERRORI_OBD, false);
    ProssimaLetturaInfoErrori = ora + PERIODO_INFO_ERRORI_US;
    return true;
  }
  if (servi(*CmbClosedLoopDelay, [&] {
        k.ListaScritturaObd = Scritta(LogicaObd::ScritturaRitardoAnelloChiuso(
            NumeroScelto(*CmbClosedLoopDelay),
            ModBlck::CampoElemento(amb_.Modello, BLOCCO_OBD_TEMPI, ElementiBlocchi::ObdTempi::RITARDO_ANELLO)));
        Posta(CP_SCRIVI_TEMPI_OBD, true);
      }))
    return true;
  if (servi(*CmbOreAdat, [&] {
        const int32_t posizione = CmbOreAdat->currentIndex();
        // The first item is a text, for which NumeroScelto would throw, so position 0 passes the
        // number 0 and the rule decides by the position.
        k.ListaScritturaObd = Scritta(LogicaObd::ScritturaOreAdattamento(
            posizione, posizione > 0 ? NumeroScelto(*CmbOreAdat) : 0,
            ModBlck::CampoElemento(amb_.Modello, BLOCCO_OBD_TEMPI, ElementiBlocchi::ObdTempi::ORE)));
        Posta(CP_SCRIVI_TEMPI_OBD, true);
      }))
    return true;
  // Tests for any text rather than "1", because CmdMil_Click stores "0" as its request.
  if (!Tag(*CmdMil).empty()) {
    ImpostaTag(*CmdMil, "");
    k.ListaScritturaBlocco2 = LogicaObd::ScritturaRichiestaMil();
    Posta(CP_SCRIVI_BLOCCO2, true);
    return true;
  }
  if (servi(*CmbSOH_RPM_ADAT,
            [&] { ScriviConfigurazione(LogicaObd::ConfigSogliaGiri(config, CmbSOH_RPM_ADAT->currentIndex())); }))
    return true;
  if (Marcato(*CmbTempAdat)) {
    ImpostaTag(*CmbTempAdat, "");
    Passo([&] {
      // The value is the last variable of this block, whatever its length; AggiornaParametri reads
      // it back with Valori.back(). A missing block makes at() throw and the step is skipped.
      const RecBloccoEcu& b9 = amb_.Modello.TabellaBlocchi.at(BLOCCO_COMP_PRESSIONE);
      const int32_t v = Scritta(Numeri::InteroNelCampo(NumeroScelto(*CmbTempAdat), Numeri::Regola::Pari,
                                                       ModBlck::CampoElemento(b9, b9.NumeroVariabili() - 1)));
      // A frame that cannot be prepared is not posted: nothing stale goes out.
      if (!ModMain::PreparaCompensazionePressione(amb_.Modello, v, k.TramaScritturaBlocco9)) return;
      k.CompensazioneDaScrivere = 3;
      Posta(CP_SCRIVI_COMPENSAZIONI, true);
    });
    return true;
  }
  // The fault erase requests come last, so they are served on a pass where nothing above was due.
  return ServiCancellazioneSelettiva();
}

// Selects the first item that reaches the ECU's value v, or with uguale the first that equals it.
// With items 5, 10 and 15 a value of 7 selects 10. Items that are no numbers are passed over, and
// da lets a search skip leading text items.
void FrmObd::PrimaVoce(QComboBox& combo, double v, int da, double fattore, bool uguale) {
  if (da == 0) combo.setCurrentIndex(-1);
  for (int i = da; i < combo.count(); ++i) {
    const auto n = NumeroVoce(combo, i);
    if (!n) continue;
    // With a factor the item is converted to the ECU's unit and truncated before comparing: with
    // 1000, an item of 1.5 becomes 1500 and is the one chosen for a value of 1200 if no earlier
    // item reaches it.
    const double x = fattore == 1 ? *n : Numeri::Tronca(*n * fattore);
    if (uguale ? x == v : x >= v) {
      combo.setCurrentIndex(i);
      return;
    }
  }
  // A value the list lacks: shown as the ECU holds it.
  if (da == 0 && combo.currentIndex() < 0)
    ModElenchi::MostraFuoriElenco(combo, QString::fromStdString(Numeri::TestoBreve(
                                             fattore == 1 ? v : v / fattore, ModGlobFunct::SeparatoreDecimale())));
}

void FrmObd::ColoraMil(uint32_t colore) {
  // Runs at each refresh, and a new style sheet makes Qt restyle the button, so an unchanged
  // colour ends here.
  if (colore == ColoreMil) return;
  ColoreMil = colore;
  CmdMil->setStyleSheet(QString("QPushButton#CmdMil { background-color: %1; }").arg(Colori::ColoreQt(colore).name()));
}

void FrmObd::AggiornaParametri() {
  const auto& cfg = amb_.Modello.ByteConfig;
  // Sets a control from its source only when the source changed.
  auto riga = [&](std::optional<int32_t>& rif, auto&& fonte, auto&& imposta) {
    Passo([&] {
      const int32_t v = fonte();
      if (rif && v == *rif) return;
      ImpostazioneInCorso = true;
      // Stored before the control is set: if setting it fails, the attempt is not repeated at each
      // pass but only after the value changes or the references are cleared.
      rif = v;
      // A step inside the step, so a failure while setting the control cannot skip the line that
      // releases the guard.
      Passo([&] { imposta(v); });
      ImpostazioneInCorso = false;
    });
  };
  riga(
      RifAdatStat, [&] { return LogicaObd::BitMappaStatica(V(BLOCCO_STATO, St::FLAG)); },
      [&](int32_t v) { ChkAdatStat->setChecked(v != 0); });
  riga(
      RifPeriodAcq, [&] { return static_cast<int32_t>(cfg[LogicaObd::CFG_PERIODO]); },
      [&](int32_t v) { PrimaVoce(*CmbPeriodAcq, v); });
  // Becomes true when either threshold is set again, so the buttons that depend on both are
  // updated once, after both rows.
  bool soglie = false;
  riga(
      RifSogliaVac, [&] { return static_cast<int32_t>(cfg[LogicaObd::CFG_SOGLIA_VUOTO]); },
      [&](int32_t v) {
        soglie = true;
        ScegliVoce(*CmbSogliaVac, v);
      });
  riga(
      RifSohRpm, [&] { return static_cast<int32_t>(cfg[LogicaObd::CFG_SOGLIA_GIRI]); },
      [&](int32_t v) {
        soglie = true;
        ScegliVoce(*CmbSOH_RPM_ADAT, v);
      });
  if (soglie) {
    const bool impostate = LogicaObd::SoglieMinimoImpostate(cfg);
    // The two buttons are opposites: the first is offered while the thresholds are not set, the
    // second while they are.
    CmdWizNOOBDMin->setEnabled(!impostate);
    CmdWizSIOBDMin->setEnabled(impostate);
    for (QWidget* w : std::initializer_list<QWidget*>{LblSogliaVac, LblSOH_RPM_ADAT, CmbSogliaVac, CmbSOH_RPM_ADAT,
                                                       CmdInfoSogliaVac, CmdInfoSogliaRpm})
      MostraAvanzato(*w);
  }
  riga(
      RifTarget, [&] { return LogicaObd::MediaConSegno(cfg[LogicaObd::CFG_TARGET]); },
      [&](int32_t v) { PrimaVoce(*CmbTarget, v); });
  riga(
      RifMaxValCorr, [&] { return V(BLOCCO_CONFIGURAZIONE, Cfg::MASSIMA_CORREZIONE); },
      [&](int32_t v) { PrimaVoce(*CmbMaxValCorr, v); });
  riga(
      RifMiDiff, [&] { return V(BLOCCO_CONFIGURAZIONE, Cfg::MINIMA_DIFFERENZA); },
      [&](int32_t v) { PrimaVoce(*CmbMiDiff, v); });
  riga(
      RifOreAdat, [&] { return V(BLOCCO_OBD_TEMPI, Tempi::ORE); },
      [&](int32_t v) {
        if (v == LogicaObd::NESSUN_LIMITE)
          CmbOreAdat->setCurrentIndex(CmbOreAdat->count() > 0 ? 0 : -1);
        else
          PrimaVoce(*CmbOreAdat, v, 1);
      });
  riga(RifTempAdat, [&] {
    const auto& b = amb_.Modello.TabellaBlocchi.at(BLOCCO_COMP_PRESSIONE);
    if (b.NumeroVariabili() == 0) throw ElementoMancante{};
    // Shown only on an exact match: here the next higher item would stand for a different setting,
    // so a value not in the list is shown as a text of its own.
    return b.Valori.back();
  }, [&](int32_t v) { PrimaVoce(*CmbTempAdat, v, 0, 1, true); });
  riga(
      RifClosedLoopDelay, [&] { return V(BLOCCO_OBD_TEMPI, Tempi::RITARDO_ANELLO); },
      [&](int32_t v) { PrimaVoce(*CmbClosedLoopDelay, v, 0, 1000); });
  // Compares the whole text, so any change in the samples makes both proposal buttons available
  // again.
  if (amb_.Memorie.CampioniBenzina != TestoCampioniMostrato) {
    TestoCampioniMostrato = amb_.Memorie.CampioniBenzina;
    for (QPushButton* p : {CmdInfoMinDiff, CmdInfoTarget}) {
      p->setEnabled(true);
      ColoraPulsante(*p, COLORE_INFO);
    }
  }
  Passo([&] {
    const int32_t stato = V(BLOCCO_STATO, St::FLAG);
    const bool attiva = LogicaObd::ObdAttivo(stato);
    if (CmdMil->isEnabled() != attiva) CmdMil->setEnabled(attiva);
    const LogicaObd::StatoMil mil = LogicaObd::Mil(stato);
    ColoraMil(mil == LogicaObd::StatoMil::Disabilitata ? COLORE_MIL_DISABILITATA
              : mil == LogicaObd::StatoMil::Accesa     ? COLORE_MIL_ACCESA
                                                       : COLORE_MIL_SPENTA);
  });
  // Both calls handle missing blocks and unchanged values themselves, so they can run at each
  // refresh.
  AggiornaCaselleChiave();
  AggiornaTipoCancellazione();
}

void FrmObd::CmdCancIsto_Click() {
  // Nothing is sent from here: a Yes sets the mark, and ServiParametri posts the erase on a free
  // pass.
  if (Messaggi::Mostra(VoceTuning(14), PulsantiMessaggio::SiNo, IconaMessaggio::Nessuna, amb_.Titolo()) ==
      RispostaMessaggio::Si)
    ImpostaTag(*CmdCancIsto, "1");
}

void FrmObd::CmdMil_Click() {
  // Stays false when one of the two blocks cannot be read, so the request is then refused with the
  // warning.
  bool ammesso = false;
  Passo([&] {
    ammesso = LogicaObd::MilAmmessa(V(BLOCCO_STATO, St::RICHIESTA_CARBURANTE),
                                    V(BLOCCO_TEMPO_REALE, ElementiBlocchi::TempoReale::FLAG01_0));
  });
  // The "0" is a request here, since ServiParametri looks for a tag that is not empty.
  if (ammesso) ImpostaTag(*CmdMil, "0");
  else Messaggi::Mostra(VoceTuning(27), PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
}

// Runs when the page is opened and brings it in line with the ECU's present state without waiting
// for block notices.
void FrmObd::PreparaPagina() {
  // The main window's placement of the page raises its resize: the scan-tool button
  // and the selective-erase controls follow the ECU connected now.
  Form_Resize();
  // The page comes to the front: the samples are read on the first free pass.
  ProssimaLetturaCampioni = 0;
  // Placed between Form_Resize, which may fill the lists again, and the refresh, so that each
  // parameter control is set from the ECU. If a command is pending the refresh returns at once,
  // and the empty references make a later pass do it.
  AzzeraRiferimenti();
  AggiornaVisualizzazioni();
  AggiornaSelezioniObd();
  // The selective fault list as block 20 stands: the page hears block 20 only while
  // it is open.
  AggiornaElencoErroriSelettiviOBD();
}

// Reacts to a newly read block by refreshing the parts of the page that show it. Other blocks are
// ignored here; what the page shows of them is picked up by the periodic refresh.
void FrmObd::BloccoAggiornato(int32_t blocco) {
  switch (blocco) {
    case BLOCCO_CONFIGURAZIONE:
    case BLOCCO_STATO:
    case BLOCCO_OBD_DATA:
    case BLOCCO_OBD_TEMPI:
      // Only block 3's own notice reads its flag again for the enable choice.
      AggiornaSelezioniObd(blocco == BLOCCO_CONFIGURAZIONE);
      AggiornaParametriObd();
      // New OBD timings come with a new OBD set-up: the controls that follow the ECU
      // connected are set again and the trouble code being typed is dropped, as at the
      // page entry.
      if (blocco == BLOCCO_OBD_TEMPI) Form_Resize();
      break;
    case BLOCCO_OBD_ERR: AggiornaElencoErroriSelettiviOBD(); break;
    default: break;
  }
}

void FrmObd::ByteConfigurazioneCambiati() {
  // The parameter controls show the configuration bytes: the next refresh redraws
  // each of them whatever it shows now. The open page sets its settings controls too.
  AzzeraRiferimenti();
  // A page that is not open needs no refresh now, since PreparaPagina sets these controls when it
  // opens.
  if (amb_.Pagine.SchedaCorrente == SCHEDA_OBD) AggiornaSelezioniObd();
}

// Periodic pass. The settings served in the first call come before the parameter edits of the
// second, which does nothing while the slot is taken.
void FrmObd::AggiornaRealTime() {
  AggiornaVisualizzazione();
  AggiornaVisualizzazioni();
}

// ---- Live read-outs -------------------------------------------------------------------

namespace {
// Shown in place of a missing read-out. AggiornaParametriObd also compares the mean label with it
// to hide the marker, so it must not be a text that could be a real value.
const char* const NESSUN_VALORE = " - - ";
}

// Places the band and the marker from the design values kept in the members, so it serves both a
// resize and a change of the live data.
void FrmObd::PosizionaScalaMedia() {
  auto posto = [&](QWidget& w, double l, double t, double wd, double h) {
    const auto r = scala_.Scala(Disegno::Rettangolo{l, t, wd, h});
    Twips::Posiziona(w, Numeri::InteroPari32(r.left), Numeri::InteroPari32(r.top), Numeri::InteroPari32(r.width),
                     Numeri::InteroPari32(r.height));
  };
  posto(*ShpBack1, SCALA_MEDIA.left, bandaTop_, SCALA_MEDIA.width, bandaAltezza_);
  // The marker reaches 60 twips past the scale on each side, hence the 120 added to the width; it
  // is raised after the band so that it stays on top.
  posto(*ShpPuntoMediaObd, SCALA_MEDIA.left - 60, puntoTop_, SCALA_MEDIA.width + 120, ALTEZZA_PUNTO);
  ShpBack1->raise();
  ShpPuntoMediaObd->raise();
}

// Refreshes the live read-outs, the search buttons and the mean gauge. With no OBD data the value
// labels show dashes; the gauge is then drawn from the configured limits alone, without its
// marker.
void FrmObd::AggiornaParametriObd() {
  using namespace LogicaObd;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  std::string t;
  bool dati = false;
  Passo([&] {
    // The address takes four consecutive elements; if one is missing the whole identity text stays
    // empty.
    const int32_t indirizzo[4] = {V(BLOCCO_OBD_DATA, Obd::INDIRIZZO), V(BLOCCO_OBD_DATA, Obd::INDIRIZZO + 1),
                                  V(BLOCCO_OBD_DATA, Obd::INDIRIZZO + 2), V(BLOCCO_OBD_DATA, Obd::INDIRIZZO + 3)};
    t = TestoIdentitaObd(V(BLOCCO_OBD_DATA, Obd::CENTRALINE_OBD), V(BLOCCO_OBD_DATA, Obd::PROTOCOLLO), indirizzo);
  });
  Passo([&] { dati = DatiObdPresenti(V(BLOCCO_STATO, St::FLAG), V(BLOCCO_OBD_DATA, Obd::CENTRALINE_OBD)); });
  // Writes the text only when it differs. A null tooltip pointer leaves the present tooltip alone,
  // while an empty string removes it.
  auto mostra = [](QLabel& l, const std::string& testo, const std::string* suggerimento) {
    const QString q = TestoQt::DaByte(testo);
    if (l.text() != q) l.setText(q);
    if (suggerimento) l.setToolTip(TestoQt::DaByte(*suggerimento));
  };
  const std::string vuoto;
  if (dati) {
    Passo([&] {
      const bool pid03 = PidStatoCarburanteLetto(V(BLOCCO_OBD_DATA, Obd::PID_STATO_CARBURANTE));
      QLabel* banchi[2] = {LblPidVal03_B1, LblPidVal03_B2};
      for (int b = 0; b < 2; ++b) {
        if (!pid03) {
          mostra(*banchi[b], NESSUN_VALORE, &vuoto);
        } else {
          const std::string testo = VoceMapObd(VoceStatoCarburante(V(BLOCCO_OBD_DATA, Obd::STATO_CARBURANTE_1 + b)));
          // The state name is repeated as tooltip, so it can be read in full even if the label
          // cuts it.
          mostra(*banchi[b], testo, &testo);
        }
      }
    });
    // Pairs each label with the element that tells whether its PID is monitored and the one that
    // holds its raw value; each label is a separate step.
    struct Pid {
      QLabel* l;
      int32_t disponibile, grezzo;
    } pid[] = {{LblPidVal06, Obd::PID_TRIM_BREVE_1, Obd::TRIM_BREVE_1},
               {LblPidVal07, Obd::PID_TRIM_LUNGO_1, Obd::TRIM_LUNGO_1},
               {LblPidVal08, Obd::PID_TRIM_BREVE_2, Obd::TRIM_BREVE_2},
               {LblPidVal09, Obd::PID_TRIM_LUNGO_2, Obd::TRIM_LUNGO_2}};
    for (const auto& p : pid)
      Passo([&] {
        if (!PidMonitorato(V(BLOCCO_OBD_DATA, p.disponibile)))
          mostra(*p.l, NESSUN_VALORE, &vuoto);
        else
          mostra(*p.l, TestoTrim(V(BLOCCO_OBD_DATA, p.grezzo), sep), nullptr);
      });
    Passo([&] {
      mostra(*LblMediaObd, std::to_string(MediaConSegno(V(BLOCCO_OBD_DATA, Obd::MEDIA_CORREZIONE))), nullptr);
    });
  } else {
    for (QLabel* l : {LblPidVal06, LblPidVal07, LblPidVal08, LblPidVal09, LblPidVal03_B1, LblPidVal03_B2, LblMediaObd})
      mostra(*l, NESSUN_VALORE, nullptr);
    t = Tag(*LblNumEcuObd) + NESSUN_VALORE;
  }
  // The gauge: the marker and the band, in design twips.
  int32_t massima = 0, minima = 0;
  Passo([&] { massima = V(BLOCCO_CONFIGURAZIONE, Cfg::MASSIMA_CORREZIONE); });
  Passo([&] { minima = V(BLOCCO_CONFIGURAZIONE, Cfg::MINIMA_DIFFERENZA); });
  // The marker follows the text on the label, so the number and the gauge cannot disagree. The
  // dashes hide the marker.
  const std::string media = TestoQt::AByte(LblMediaObd->text());
  ShpPuntoMediaObd->setVisible(media != NESSUN_VALORE);
  std::optional<int32_t> valore;
  if (const auto n = Numeri::LeggiNumero(media, sep)) valore = Numeri::InteroPari32(*n);
  puntoTop_ = PosizionePuntoMedia(SCALA_MEDIA.top, SCALA_MEDIA.height, ALTEZZA_PUNTO, massima, valore);
  const QString testo = TestoQt::DaByte(t);
  if (LblNumEcuObd->text() != testo) LblNumEcuObd->setText(testo);
  Passo([&] {
    const PulsantiRicercaObd p = PulsantiRicerca(V(BLOCCO_STATO, St::FLAG));
    CmdRunObd->setVisible(p.Avvia);
    CmdStopObd->setVisible(p.Ferma);
    // The scan tool can be used exactly when the stop button is offered.
    CmdScanTool->setEnabled(p.Ferma);
  });
  const auto scala = DisegnaScalaMedia(SCALA_MEDIA.top, SCALA_MEDIA.height, massima, minima);
  bandaTop_ = scala.TopBanda;
  bandaAltezza_ = scala.AltezzaBanda;
  const int32_t obiettivo = MediaConSegno(amb_.Modello.ByteConfig[CFG_TARGET]);
  // The labels show the target and its limits: with a target of 5 and a largest correction of 20
  // they read 25, 5 and -15.
  LblObdValMedio4->setText(QString::number(obiettivo + massima));
  LblObdValMedio2->setText(QString::number(obiettivo));
  LblObdValMedio0->setText(QString::number(obiettivo - massima));
  // Last, because it uses the band and marker positions computed above.
  PosizionaScalaMedia();
}

void FrmObd::RidisegnaPresaObd() {
  // A plain drawing of the 16-pin socket, stretched to the picture's size.
  const QSize dimensione = PIC_OBD->size();
  // Before the first layout the label may have no size; Sincronizza calls again once the scaling
  // has given it one.
  if (dimensione.isEmpty()) return;
  QPixmap immagine(300, 168);
  immagine.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is read for scaling, as Qt requires
    // drawing on it to be finished first.
    QPainter g(&immagine);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 4));
    g.setBrush(QColor(60, 60, 60));
    QPainterPath contorno;
    contorno.moveTo(10, 20);
    contorno.lineTo(290, 20);
    contorno.lineTo(260, 148);
    contorno.lineTo(40, 148);
    contorno.closeSubpath();
    g.drawPath(contorno);
    g.setBrush(QColor(230, 190, 60));
    g.setPen(Qt::NoPen);
    // Two rows of eight contacts, 28 units apart, the lower row shifted by 4 to sit centred better
    // in the tapering outline.
    for (int riga = 0; riga < 2; ++riga)
      for (int i = 0; i < 8; ++i) g.drawRect(48 + i * 28 + riga * 4, 50 + riga * 50, 14, 26);
  }
  PIC_OBD->setPixmap(immagine.scaled(dimensione, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// ---- Selective fault erase ------------------------------------------------------------

void FrmObd::MessaggioTuning(int k) { Messaggi::Mostra(VoceTuning(k), PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, amb_.Lingue.Voce(0)); }

void FrmObd::Riabilita(QCheckBox& casella) {
  // Unchecked before it is enabled: the click of unchecking finds it disabled.
  casella.setChecked(false);
  casella.setEnabled(CancellazioneSelettivaDisponibile);
}

// Rebuilds the list from the stored trouble-code slots. Slots that are zero, negative or missing
// are left out, so a list row is not a slot number; rebuilding also drops the current selection.
void FrmObd::AggiornaElencoErroriSelettiviOBD() {
  LST_Selettivo->clear();
  for (int32_t e = LogicaObd::PRIMO_SLOT_DTC; e <= LogicaObd::ULTIMO_SLOT_DTC; ++e) {
    int32_t v = 0;
    Passo([&] { v = V(BLOCCO_OBD_ERR, e); });
    if (v > 0) LST_Selettivo->addItem(TestoQt::DaByte(LogicaObd::TestoSlotDtc(v)));
  }
}

void FrmObd::CHK_AggiungiErrore_Click() {
  // The box works as a one-shot button: it is disabled here and comes back through Riabilita,
  // whose unchecking must not start a new request.
  if (!CHK_AggiungiErrore->isEnabled()) return;
  CHK_AggiungiErrore->setEnabled(false);
  ImpostaTag(*CHK_AggiungiErrore, "1");
}

void FrmObd::CHK_TogliErrore_Click() {
  if (!CHK_TogliErrore->isEnabled()) return;
  CHK_TogliErrore->setEnabled(false);
  ImpostaTag(*CHK_TogliErrore, "1");
}

void FrmObd::cmbManagError_Click() {
  // isHidden gives the state set for the frame itself, even while the whole page is not on screen;
  // isVisible would be false then.
  const bool aperto = !FrmCodiceErrore->isHidden();
  FrmCodiceErrore->setVisible(!aperto);
  LST_Selettivo->setVisible(!aperto);
  if (!aperto) {
    FrmCodiceErrore->raise();
    LST_Selettivo->raise();
  }
  cmbManagError->setText(aperto ? ">" : "<");
  AggiornaElencoErroriSelettiviOBD();
}

void FrmObd::CMD_StatusOBDInfo_Click() {
  // AggiornaStatoErroriObd keeps the explanation of the present colour in the tag; without a text
  // no box is opened.
  const std::string testo = Tag(*CMD_StatusOBDInfo);
  if (!testo.empty()) Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Nessuna, amb_.Lingue.Voce(0));
}

// Serves one request of the fault erase group and returns whether it used the pass, as the end of
// the ServiParametri chain.
bool FrmObd::ServiCancellazioneSelettiva() {
  auto& k = amb_.Comandi;
  if (Marcato(*CmbTypeEraseErr)) {
    ImpostaTag(*CmbTypeEraseErr, "");
    const int32_t p = CmbTypeEraseErr->currentIndex();
    bool offerta = false, accesa = false;
    Passo([&] { offerta = LogicaObd::SpegniSpiaOfferto(V(BLOCCO_OBD_DATA, Obd::PID_SUPPORTATI)); });
    Passo([&] { accesa = LogicaObd::SpegniSpiaAcceso(V(BLOCCO_OBD_DATA, Obd::SPEGNI_SPIA)); });
    const auto s = LogicaObd::ScritturaTipoCancellazioneObd(p, offerta, accesa);
    // Block 12 gets a new list only when the rule asks for it; the rule also returns the command
    // code that matches the lists it built.
    if (s.Blocco12) k.ListaScritturaBlocco12 = *s.Blocco12;
    k.ListaErroriSelettivi = s.Errori;
    Posta(s.Codice, true);
    return true;
  }
  // Reads the slots in order and puts -1 for one that cannot be read, so the position in the
  // vector always corresponds to the slot.
  auto slot = [&] {
    std::vector<int32_t> letti;
    for (int32_t e = LogicaObd::PRIMO_SLOT_DTC; e <= LogicaObd::ULTIMO_SLOT_DTC; ++e) {
      int32_t v = -1;
      Passo([&] { v = V(BLOCCO_OBD_ERR, e); });
      letti.push_back(v);
    }
    return letti;
  };
  // Trims spaces at both ends only, so " P0300 " is coded as "P0300".
  auto pulito = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    return t;
  };
  if (!Tag(*CHK_AggiungiErrore).empty()) {
    ImpostaTag(*CHK_AggiungiErrore, "");
    const LogicaObd::EsitoErrore esito = LogicaObd::AggiungiErrore(
        LogicaObd::CodificaCodiceDtc(pulito(TestoQt::AByte(TXT_Errore->text()))), slot());
    // Voce 0 means the new list can be sent; another number is the dictionary entry that explains
    // the refusal.
    if (esito.Voce == 0) {
      k.ListaErroriSelettivi = esito.Lista;
      Posta(CP_SCRIVI_ERRORI_SELETTIVI, true);
    } else {
      MessaggioTuning(esito.Voce);
    }
    // Done on success and on refusal alike, or the box would stay disabled after an error message.
    Riabilita(*CHK_AggiungiErrore);
    return true;
  }
  if (!Tag(*CHK_TogliErrore).empty()) {
    ImpostaTag(*CHK_TogliErrore, "");
    QListWidgetItem* scelto = LST_Selettivo->currentItem();
    // A list can have a current row that is not selected, so both are checked before its text is
    // used.
    const bool selezionato = scelto && scelto->isSelected();
    const LogicaObd::EsitoErrore esito = LogicaObd::TogliErrore(
        selezionato, selezionato ? LogicaObd::CodificaCodiceDtc(pulito(TestoQt::AByte(scelto->text()))) : std::nullopt,
        slot());
    if (esito.Voce == 0) {
      k.ListaErroriSelettivi = esito.Lista;
      Posta(CP_SCRIVI_ERRORI_SELETTIVI, true);
    } else {
      MessaggioTuning(esito.Voce);
    }
    Riabilita(*CHK_TogliErrore);
    return true;
  }
  if (!Tag(*chkEraseKeyOff).empty()) {
    ImpostaTag(*chkEraseKeyOff, "");
    bool vietato = false;
    Passo([&] { vietato = LogicaObd::ChiaveOffVietata(V(BLOCCO_CONFIGURAZIONE, Cfg::OPZIONI)); });
    // The ban concerns switching the option on; taking the tick away is still written. If the
    // options cannot be read, no ban is assumed.
    if (vietato && chkEraseKeyOff->isChecked()) {
      MessaggioTuning(38);
    } else {
      k.ListaErroriSelettivi = LogicaObd::ScritturaCancellazioneChiaveOff(chkEraseKeyOff->isChecked());
      Posta(CP_SCRIVI_ERRORI_SELETTIVI, true);
    }
    return true;
  }
  if (!Tag(*chkEraseKeyOn).empty()) {
    ImpostaTag(*chkEraseKeyOn, "");
    // The box state is taken now, at service time, not when it was clicked.
    k.ListaErroriSelettivi = LogicaObd::ScritturaCancellazioneChiaveOn(chkEraseKeyOn->isChecked());
    Posta(CP_SCRIVI_ERRORI_SELETTIVI, true);
    return true;
  }
  return false;
}

void FrmObd::AggiornaCaselleChiave() {
  int32_t opzioni = 0;
  // When the options cannot be read the method ends before either box or its reference is touched.
  try {
    opzioni = V(BLOCCO_OBD_ERR, ElementiBlocchi::ObdErr::OPZIONI);
  } catch (...) {
    return;
  }
  // Like the parameter rows, it compares with the value last shown, so a click waiting to be
  // served is not undone by the next refresh.
  auto casella = [&](QCheckBox& c, int32_t& rif, int32_t v) {
    if (v == rif) return;
    ImpostazioneInCorso = true;
    rif = v;
    c.setChecked(v != 0);
    ImpostazioneInCorso = false;
  };
  casella(*chkEraseKeyOn, rifChiaveOn_, LogicaObd::BitChiaveOn(opzioni));
  casella(*chkEraseKeyOff, rifChiaveOff_, LogicaObd::BitChiaveOff(opzioni));
}

// ---- Value proposals ------------------------------------------------------------------

void FrmObd::ColoraPulsante(QPushButton& p, uint32_t colore) {
  // The selector with the object name limits the colour to the button; a bare rule would also
  // reach its tooltip.
  const QString foglio = QString("QPushButton#%1 { background-color: %2; }")
                             .arg(p.objectName(), Colori::ColoreQt(colore).name());
  if (p.styleSheet() != foglio) p.setStyleSheet(foglio);
}

void FrmObd::MostraProposta(const std::string& messaggio) {
  // The empty last argument makes FrmCalcoloVacuum act as a result display with its stop button.
  // Without the callback the text goes to a plain message box.
  if (CaricaMessaggioCalcoloVacuum) CaricaMessaggioCalcoloVacuum(0, messaggio, "");
  else Messaggi::Mostra(messaggio, PulsantiMessaggio::Ok, IconaMessaggio::Informazione, amb_.Lingue.Voce(0));
}

// Proposes the minimum difference or the target from the petrol samples. With enough samples the
// result is shown at once; otherwise the user is told so and the floating window is opened to
// collect them, with the mode noting which proposal asked for it.
void FrmObd::Proposta(bool differenza) {
  const auto s = ProposteObd::ContaCampioni(amb_.Memorie.CampioniBenzina);
  const std::string etichetta = TestoQt::AByte((differenza ? LblMinDiff : LblTarget)->text());
  if (ProposteObd::CampioniSufficienti(s)) {
    const int32_t valore = differenza ? ProposteObd::ProponiDifferenzaMinima(s) : ProposteObd::ProponiTarget(s);
    MostraProposta(ProposteObd::TestoProposta(etichetta, VoceTuning(22), valore));
    return;
  }
  Messaggi::Mostra(ProposteObd::TestoCampioniInsufficienti(VoceTuning(31)), PulsantiMessaggio::Ok,
                   IconaMessaggio::Informazione, amb_.Lingue.Voce(0));
  // The installer's own floating window (correction mode) is not taken over.
  StatoObdMobile& obd = amb_.Dati.ObdMobile;
  if (obd.ObdMobileAttivo) return;
  // The state is set before the window opens, so it finds the collection mode in place.
  obd.ModoRaccoltaCampioni = differenza ? RACCOLTA_DIFFERENZA_MINIMA : RACCOLTA_TARGET;
  obd.CampioniSufficienti = false;
  if (MostraObdMobile) MostraObdMobile(etichetta);
}

void FrmObd::CmdInfoMinDiff_Click() { Proposta(true); }
void FrmObd::CmdInfoTarget_Click() { Proposta(false); }

void FrmObd::CmdInfoSogliaVac_Click() {
  // Step 0 selects the vacuum list, and the caption that is not empty puts the dialog in its guide
  // mode.
  if (CaricaMessaggioCalcoloVacuum) CaricaMessaggioCalcoloVacuum(0, VoceTuning(24), VoceTuning(25));
}

void FrmObd::CmdInfoSogliaRpm_Click() {
  // The same message as for the vacuum guide, but step 1 selects the rpm list and entry 29 is its
  // caption.
  if (CaricaMessaggioCalcoloVacuum) CaricaMessaggioCalcoloVacuum(1, VoceTuning(24), VoceTuning(29));
}

// ---- Status panel, static map, idle buttons, lamp-off gesture -------------------------

void FrmObd::AggiornaStatoErroriObd() {
  const auto st = ProposteObd::CalcolaStatoErrori(amb_.Modello, CancellazioneSelettivaDisponibile,
                                                  [this](int n) { return VoceTuning(n); });
  if (ColoreStatoInfo != st.Colore) {
    ColoreStatoInfo = st.Colore;
    ColoraPulsante(*CMD_StatusOBDInfo, st.Colore);
  }
  if (Tag(*CMD_StatusOBDInfo) != st.Testo) ImpostaTag(*CMD_StatusOBDInfo, st.Testo);
  // Uses the colour stored just above: grey disables the button and any other colour enables it.
  const bool grigio = ColoreStatoInfo == ProposteObd::GRIGIO;
  if (grigio && CMD_StatusOBDInfo->isEnabled()) CMD_StatusOBDInfo->setEnabled(false);
  if (!grigio && !CMD_StatusOBDInfo->isEnabled()) CMD_StatusOBDInfo->setEnabled(true);
  if (ColoreSpiaChiave != st.ColoreSpia) {
    ColoreSpiaChiave = st.ColoreSpia;
    SHP_StatusOBDKeyOn->setStyleSheet(QString("QFrame#SHP_StatusOBDKeyOn { background-color: %1; }")
                                          .arg(Colori::ColoreQt(st.ColoreSpia).name()));
  }
}

void FrmObd::ScriviMappaStatica() {
  // A grayed box (partially checked) writes 0, as an unchecked one.
  const bool spuntata = ChkAdatStat->checkState() == Qt::Checked;
  amb_.Comandi.ListaScritturaBlocco2 = LogicaObd::ScritturaMappaStatica(spuntata);
  Posta(CP_SCRIVI_BLOCCO2, true);
}

void FrmObd::CmdWizNOOBDMin_Click() {
  if (AvviaWizardEsclusioneMinimo) AvviaWizardEsclusioneMinimo();
}

// ---- Buttons that act at once ---------------------------------------------------------

std::vector<QWidget*> FrmObd::ControlliAvanzati() const {
  // The advanced parameters (FRM_OBDADV_1).
  return {LblPeriodAcq, CmbPeriodAcq, LblMaxValCorr, CmbMaxValCorr, LblMinDiff,      CmbMiDiff,
          LblTarget,    CmbTarget,    LblSogliaVac,  CmbSogliaVac,  LblClosedLoopDelay, CmbClosedLoopDelay,
          LblOreAdat,   CmbOreAdat,   LblTempAdat,   CmbTempAdat,   LblSOH_RPM_ADAT, CmbSOH_RPM_ADAT,
          CmdInfoMinDiff, CmdInfoTarget, CmdInfoSogliaVac, CmdInfoSogliaRpm, ChkAdatStat};
}

std::vector<QWidget*> FrmObd::ControlliGrafici() const {
  return {Grafici, CmdCancIsto, LBL_Corrections, LBL_LOAD, LblRpmH, LblRpmL};
}

// Shows an advanced control, but in the basic view only notes that it is to be visible, so a
// refresh does not put it over the charts; the note is used when the advanced view returns.
void FrmObd::MostraAvanzato(QWidget& controllo) {
  if (!VistaAvanzata && visibiliAvanzati_.count(&controllo)) {
    visibiliAvanzati_[&controllo] = true;
    return;
  }
  controllo.setVisible(true);
}

void FrmObd::CMDAdvanced_Click() {
  VistaAvanzata = !VistaAvanzata;
  for (QWidget* w : ControlliAvanzati()) {
    if (!VistaAvanzata) {
      // Stores the control's own hidden state, not whether it is on screen. Threshold controls
      // still hidden because no value was read therefore remain hidden after switching there and
      // back.
      visibiliAvanzati_[w] = !w->isHidden();
      w->hide();
    } else {
      w->setVisible(visibiliAvanzati_[w]);
    }
  }
  // The notes are valid only during the basic view; the next switch takes them afresh.
  if (VistaAvanzata) visibiliAvanzati_.clear();
  // The charts take the parameters' place in the basic view.
  for (QWidget* w : ControlliGrafici()) w->setVisible(!VistaAvanzata);
  // The arrow points the way the view goes next.
  CMDAdvanced->setText(VistaAvanzata ? QStringLiteral("\u25B6") : QStringLiteral("\u25C0"));
}

void FrmObd::CmdMappetta_Click() {
  if (ApriMappetta) ApriMappetta();
}

void FrmObd::CmdScanTool_Click() {
  if (ApriScanTool) ApriScanTool();
}

void FrmObd::LblNumEcuObdDIDA_Click() { GestoEtichetta = true; }
void FrmObd::CmdCancIsto_MouseOnButton() { GestoPassaggio = true; }

// The picture click is the step that checks the gesture, so it has to come last; the label click
// and the pointer over the erase button may come before it in either order.
void FrmObd::LBLPIC_OBD_Click() {
  GestoImmagine = true;
  ControllaGestoSpegniSpia();
}

void FrmObd::ControllaGestoSpegniSpia() {
  if (!(GestoEtichetta && GestoPassaggio && GestoImmagine)) return;
  // Cleared before acting, so the next change needs the whole gesture again.
  GestoEtichetta = GestoPassaggio = GestoImmagine = false;
  // Setting the value runs the box's own click handler, as a click would.
  ChkSpegnispia->setChecked(!ChkSpegnispia->isChecked());
  // Needed because setChecked does not emit clicked, the only signal connected. The handler may
  // refuse the change and put the box back.
  ChkSpegnispia_Click();
}

// ---- Correction bar charts ------------------------------------------------------------

std::vector<std::string> FrmObd::ElencoSogliaVuoto() const {
  std::vector<std::string> v;
  for (int i = 0; i < CmbSogliaVac->count(); ++i) v.push_back(TestoQt::AByte(CmbSogliaVac->itemText(i)));
  return v;
}

// Draws chart g for the rpm bands from prima to fine. The map row and rpm band of the present
// working point are computed at each call, so the charts follow the running engine.
void FrmObd::DisegnaGrafico(int g, int32_t prima, int32_t fine) {
  const auto& m = amb_.Modello;
  const int32_t riga = ModRetta::CalcolaRigaMap(m, amb_.Connessione.PassoRigaMap);
  const int32_t banda = ModMain::CalcolaFasciaGiri(m, amb_.Memorie.AsseRpm);
  Grafici->Disegna(g, amb_.Memorie.CampioniRisultato, prima, fine,
                   m.Valore(BLOCCO_CONFIGURAZIONE, Cfg::MASSIMA_CORREZIONE), riga, banda, ElencoSogliaVuoto(),
                   std::string(ModGlobFunct::SeparatoreDecimale()));
}

// The chart numbers are fixed by use: 0 for the low range, 1 for the middle and 2 for the high
// one.
void FrmObd::VISUALIZZABARREOBD(int32_t fasciaFine) { DisegnaGrafico(0, 0, fasciaFine); }
void FrmObd::VISUALIZZABARREOBD_c(int32_t prima, int32_t fine) { DisegnaGrafico(1, prima, fine); }
void FrmObd::VISUALIZZABARREOBD_h(int32_t prima, int32_t fine) { DisegnaGrafico(2, prima, fine); }
