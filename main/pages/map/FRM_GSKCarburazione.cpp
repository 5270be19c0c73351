/*
 * Shows the gas map as a grid of cell texts with axis headings, lets the user change it, and marks
 * the live working point on it. An edit runs in stages: the undo copy is taken, the cell texts are
 * changed, CaricaGrigliaInMatrice carries them into the map in Memorie, and Posta asks for the map
 * to be written. CaricaDaMappa goes the other way and drops texts that were not carried over. Gain
 * steps and undo disable the controls until AbilitaTasti gives them back, and they refuse to start
 * while a command waits in the pending slot. AggiornaRealTime is the refresh: it moves the marker,
 * feeds the bars and the warning sound, and turns clicks on the check boxes into commands.
 */
#include "main/pages/map/FRM_GSKCarburazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableWidget>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Pittogrammi.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Segnale.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ComandiPendenti.h"
#include "main/pages/map/FrmChangeAxis.h"
#include "main/pages/map/LogicaRetta.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

// Key codes as GrdSmall_KeyUp expects them. 67 and 86 equal Qt::Key_C and Qt::Key_V and pass
// through unchanged; Qt's codes for Return and Enter differ, so eventFilter turns both into 13.
constexpr int TASTO_INVIO = 13;
constexpr int TASTO_C = 67;
constexpr int TASTO_V = 86;
constexpr uint8_t BIT_SPIANA = 0x01;    // byte 15 bit 0
constexpr uint8_t BIT_PICCOLA = 0x08;   // byte 15 bit 3

// A tag that is not a number counts as 1 (an empty one before the first command).
bool TagUno(const std::string& tag) {
  const auto n = Numeri::LeggiNumero(tag, ModGlobFunct::SeparatoreDecimale());
  return !n || *n == 1.0;
}

}  // namespace

// Declared ahead because CaricaAssiInMatrice uses it before its definition.
static void ScriviGriglia(QTableWidget& grd, const LogicaCarburazione::GrigliaCarburazione& g);

FRM_GSKCarburazione::FRM_GSKCarburazione(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FRM_GSKCarburazione"),
      amb_(ambiente),
      scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  // Sounds go through this replaceable member; the places that play one test it first, so an empty
  // function means silence.
  Beep = [](int frequenza, int durata) { Segnale::Beep(frequenza, durata); };
  // The controls must exist before Form_Load, which writes into the grid cells and captions.
  CreaControlli();
  Form_Load();
  hide();
}

FRM_GSKCarburazione::~FRM_GSKCarburazione() = default;

// Positions are in twips for the design size. Each control is also registered with scala_, which
// is what lets Sincronizza resize it with the page; a control left out would keep its place and
// size.
void FRM_GSKCarburazione::CreaControlli() {
  auto pulsante = [this](QWidget* g, const char* nome, int l, int t, int w, int h) {
    auto* p = new PulsanteGsk(g, l, t, w, h);
    p->setObjectName(nome);
    scala_.Aggiungi(*p, l, t, w, h);
    return p;
  };
  auto etichetta = [this](QWidget* g, const char* nome, const char* testo, int l, int t, int w, int h) {
    auto* e = new QLabel(QString::fromUtf8(testo), g);
    e->setObjectName(nome);
    e->setAlignment(Qt::AlignCenter);
    scala_.Aggiungi(*e, l, t, w, h);
    return e;
  };
  txtGain = new QLineEdit(QStringLiteral("1"), this);
  txtGain->setObjectName("txtGain");
  txtGain->setAlignment(Qt::AlignCenter);
  scala_.Aggiungi(*txtGain, 240, 840, 690, 360);

  GrdSmall = new QTableWidget(LogicaCarburazione::RIGHE_GRIGLIA, LogicaCarburazione::COLONNE_GRIGLIA, this);
  GrdSmall->setObjectName("GrdSmall");
  GrdSmall->horizontalHeader()->hide();
  GrdSmall->verticalHeader()->hide();
  GrdSmall->setEditTriggers(QAbstractItemView::NoEditTriggers);
  scala_.Aggiungi(*GrdSmall, 2280, 420, 9135, 6030);
  // A new QTableWidget has no items and item() would return null. Each cell gets one here,
  // headings included, because the rest of the class uses item(r, k) without testing it.
  for (int r = 0; r < LogicaCarburazione::RIGHE_GRIGLIA; ++r)
    for (int k = 0; k < LogicaCarburazione::COLONNE_GRIGLIA; ++k) {
      auto* cella = new QTableWidgetItem();
      cella->setTextAlignment(Qt::AlignCenter);
      GrdSmall->setItem(r, k, cella);
    }
  GrdSmall->installEventFilter(this);

  TxtMat = pulsante(this, "TxtMat", 6840, 2520, 2235, 1575);
  TxtMat->Caption("350");
  TxtMat->setEnabled(false);

  FrmEasy = new QFrame(this);
  FrmEasy->setObjectName("FrmEasy");
  FrmEasy->setAutoFillBackground(true);
  scala_.Aggiungi(*FrmEasy, 2460, 600, 9135, 5595);
  CmdAbilModifica = pulsante(FrmEasy, "CmdAbilModifica", 3150, 4080, 2775, 1110);
  CmdAbilModifica->Caption("Start");
  txtValEasy = new QLineEdit(FrmEasy);
  txtValEasy->setObjectName("txtValEasy");
  txtValEasy->setAlignment(Qt::AlignCenter);
  txtValEasy->setReadOnly(true);
  scala_.Aggiungi(*txtValEasy, 3270, 885, 2535, 945);
  // Installed after CmdAbilModifica has been created, since the filter hands this field's focus to
  // that button.
  txtValEasy->installEventFilter(this);
  CmdDwEasy = pulsante(FrmEasy, "CmdDwEasy", 6285, 840, 1410, 1230);
  CmdDwEasy->setToolTip(QStringLiteral("*** smagrire"));
  CmdUpEasy = pulsante(FrmEasy, "CmdUpEasy", 1380, 840, 1410, 1230);
  CmdUpEasy->setToolTip(QStringLiteral("*** Arricchire"));
  CmdDwEasy->Picture(Pittogrammi::Meno(Twips::InPixel(900)));
  CmdUpEasy->Picture(Pittogrammi::Piu(Twips::InPixel(900)));
  LblAbilModificaTitolo = etichetta(FrmEasy, "LblAbilModificaTitolo", "", 1230, 2700, 6615, 1155);
  LblAbilModificaTitolo->setWordWrap(true);

  CmdSwitch2Retta = pulsante(this, "CmdSwitch2Retta", 120, 5760, 1875, 570);
  CHK_Audio = new QCheckBox(this);
  CHK_Audio->setObjectName("CHK_Audio");
  scala_.Aggiungi(*CHK_Audio, 1560, 2940, 195, 270);
  ChkSpiana = new QCheckBox(QStringLiteral("Spiana"), this);
  ChkSpiana->setObjectName("ChkSpiana");
  scala_.Aggiungi(*ChkSpiana, 9540, 6480, 1035, 210);
  CmdOBDMobile = pulsante(this, "CmdOBDMobile", 120, 6360, 1875, 570);
  CmdDw = pulsante(this, "CmdDw", 240, 1260, 690, 690);
  CmdDw->Caption("-");
  CmdResetMap = pulsante(this, "CmdResetMap", 240, 1950, 690, 690);
  CmdUp = pulsante(this, "CmdUp", 240, 120, 690, 690);
  CmdUp->Caption("+");
  CmdUndo = pulsante(this, "CmdUndo", 240, 2640, 690, 690);
  CmdResetMap->Picture(Pittogrammi::Azzera(Twips::InPixel(480)));
  CmdUndo->Picture(Pittogrammi::Annulla(Twips::InPixel(480)));
  CmdTableComp = pulsante(this, "CmdTableComp", 120, 3960, 1875, 570);
  CmdChgAxis = pulsante(this, "CmdChgAxis", 120, 3360, 1875, 570);
  CmdAccelera = pulsante(this, "CmdAccelera", 120, 4560, 1875, 570);
  CmdExtraInj = pulsante(this, "CmdExtraInj", 120, 5160, 1875, 570);
  ChkSIM = new QCheckBox(this);
  ChkSIM->setObjectName("ChkSIM");
  scala_.Aggiungi(*ChkSIM, 2100, 6540, 315, 375);
  ChkSIM->hide();
  PROG_GAS = new QProgressBar(this);
  PROG_BEN = new QProgressBar(this);
  // Both bars run from 0 to 256 and start at 128, the middle.
  for (QProgressBar* b : {PROG_GAS, PROG_BEN}) {
    b->setOrientation(Qt::Vertical);
    b->setRange(0, 256);
    b->setValue(128);
    b->setTextVisible(false);
  }
  PROG_GAS->setObjectName("PROG_GAS");
  PROG_BEN->setObjectName("PROG_BEN");
  scala_.Aggiungi(*PROG_GAS, 1485, 300, 210, 2235);
  scala_.Aggiungi(*PROG_BEN, 1245, 300, 210, 2235);
  LAB_PLUSMINUS = etichetta(this, "LAB_PLUSMINUS", "+ 0", 1185, 2640, 585, 375);
  // Centred where it was drawn, wide enough for its caption at the larger font steps.
  Lblms = etichetta(this, "Lblms", "*** TInj Benz (ms)", 2640, 6490, 1575, 315);
  Lblrpm = etichetta(this, "Lblrpm", "*** RPM", 9600, 240, 1335, 255);

  // The control list's order: earlier controls lie in front.
  GrdSmall->lower();
  TxtMat->raise();
  FrmEasy->raise();

  connect(CmdUp, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdUp_Click);
  connect(CmdDw, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdDw_Click);
  connect(CmdUpEasy, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdUpEasy_Click);
  connect(CmdDwEasy, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdDwEasy_Click);
  connect(CmdAbilModifica, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdAbilModifica_Click);
  connect(CmdUndo, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdUndo_Click);
  connect(CmdResetMap, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdResetMap_Click);
  connect(CmdSwitch2Retta, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdSwitch2Retta_Click);
  connect(CmdTableComp, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdTableComp_Click);
  connect(CmdAccelera, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdAccelera_Click);
  connect(CmdExtraInj, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdExtraInj_Click);
  connect(CmdChgAxis, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdChgAxis_Click);
  connect(CmdOBDMobile, &PulsanteGsk::Click, this, &FRM_GSKCarburazione::CmdOBDMobile_Click);
  // clicked reports the user's click but not a setChecked from code, so following the
  // configuration byte does not look like a request.
  connect(ChkSpiana, &QCheckBox::clicked, this, &FRM_GSKCarburazione::ChkSpiana_Click);
  connect(ChkSIM, &QCheckBox::clicked, this, &FRM_GSKCarburazione::ChkSIM_Click);
  // Emitted on Return or when the field loses the focus, so the gain is brought into range once
  // typing is over and not at each key.
  connect(txtGain, &QLineEdit::editingFinished, this, &FRM_GSKCarburazione::LimitaGuadagno);
  // Free selection of cells once the user clicks the grid.
  connect(GrdSmall, &QTableWidget::cellClicked, this, [this](int, int) {
    ModoSelezione = 8;
    GrdSmall->setFocus();
  });
  connect(GrdSmall, &QTableWidget::itemSelectionChanged, this, [this] {
    // During a drag the viewport filter does the painting, and SelezioneInCorso stops a repaint
    // from starting another one.
    if (!TrascinamentoInCorso && !SelezioneInCorso) GestisciSelezioneGriglia();
  });
  // A table receives its mouse events on the viewport and its keys on the widget itself, so the
  // filter has to sit on both.
  GrdSmall->viewport()->installEventFilter(this);
}

// The cells and the undo copy are filled from the map first, then come captions, sizes and
// colours. Sincronizza may return early, so the headings and the selection are painted again
// explicitly after it.
void FRM_GSKCarburazione::Form_Load() {
  SelezioneInCorso = false;
  ImpostazioneInCorso = false;
  QFont f(QStringLiteral("MS Comic Sans"));
  f.setBold(true);
  GrdSmall->setFont(f);
  ModoSelezione = 0;
  CaricaDaMappa();
  AggiornaUndo();
  CaricaLingua();
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0xDD, 0xDD, 0xDD));
  setPalette(p);
  SelezionePrecedente = {-1, -1, -1, -1};
  TrascinamentoInCorso = false;
  Sincronizza();
  RedrawFixed();
  GestisciSelezioneGriglia();
  PescaTolleranze();
  CaricaAssiInMatrice();
}

// The result is kept in Tolleranze and used at each refresh, so a change in the table lines takes
// effect after this has run again.
void FRM_GSKCarburazione::PescaTolleranze() { Tolleranze = LogicaCarburazione::PescaTolleranze(amb_.Tabelle.RigheFileTabelle); }

// Reads the texts, lets the logic put the axis values in and writes back; the separator is asked
// for at each call, so the texts follow the current setting.
void FRM_GSKCarburazione::CaricaAssiInMatrice() {
  LogicaCarburazione::GrigliaCarburazione g = TestiGriglia();
  LogicaCarburazione::CaricaAssiInGriglia(g, amb_.Memorie.AsseRpm, amb_.Memorie.AsseTempoInj,
                                          ModGlobFunct::SeparatoreDecimale());
  ScriviGriglia(*GrdSmall, g);
}

// Element 51 of block 1 is passed as the row and element 50 as the column of the live point.
void FRM_GSKCarburazione::AggiornaRealTime() {
  AggiornaCursMappaSmall();
  VisualizzaPuntoMatrice(amb_.Modello.Valore(1, 51), amb_.Modello.Valore(1, 50));
}

// Keeps the highest row and column reached so far; here they can only grow. The flag leaves the
// recolouring to the next VisualizzaPuntoMatrice, so several new maxima in between cost a single
// pass.
void FRM_GSKCarburazione::AggiornaXY() {
  const int32_t y = amb_.Modello.Valore(1, 51);
  const int32_t x = amb_.Modello.Valore(1, 50);
  if (y > TabYMassimo) {
    TabYMassimo = y;
    RicoloraCelle = true;
  }
  if (x > TabXMassimo) {
    TabXMassimo = x;
    RicoloraCelle = true;
  }
}

// Cells up to the reached column and row take the colour dentro, the others fuori. Here k is the
// column and a the row, while item() wants the row first.
void FRM_GSKCarburazione::ColoraIlFontDelleCelle(int32_t tMassimo, int32_t rMassimo, QRgb dentro, QRgb fuori) {
  const LogicaCarburazione::LimitiRaggiunti l = LogicaCarburazione::CalcolaLimitiRaggiunti(tMassimo, rMassimo);
  // Painting is held back so that a change of many cells appears in one go.
  GrdSmall->setUpdatesEnabled(false);
  for (int k = 1; k <= LogicaCarburazione::PUNTI_GRIGLIA; ++k)
    for (int a = 1; a <= LogicaCarburazione::PUNTI_GRIGLIA; ++a) {
      const QBrush b(QColor::fromRgb((k <= l.Colonna && a <= l.Riga) ? dentro : fuori));
      if (GrdSmall->item(a, k)->foreground() != b) GrdSmall->item(a, k)->setForeground(b);
    }
  GrdSmall->setUpdatesEnabled(true);
}

void FRM_GSKCarburazione::VisualizzaPuntoMatrice(int32_t t, int32_t r) {
  if (RicoloraCelle) {
    // Black text for the area already reached, red for the rest.
    ColoraIlFontDelleCelle(TabYMassimo, TabXMassimo, 0xFF000000, 0xFFFF0000);
    RicoloraCelle = false;
  }
  // The limits protect the index into MappaGas below and keep the marker on the grid.
  t = std::clamp(t, 0, 22);
  r = std::clamp(r, 0, 22);
  // Marker over the live cell, in twips from the grid's place.
  const QRect g = Twips::GeometriaTwips(*GrdSmall);
  // Heading sizes serve as the cell size, since Sincronizza gives all columns one width and all
  // rows one height.
  const int l0 = Twips::DaPixel(GrdSmall->columnWidth(0));
  const int h0 = Twips::DaPixel(GrdSmall->rowHeight(0));
  // One map step is half a grid cell, so 23 map columns fit on 12 grid columns. With the grid at
  // 2280, cells 690 wide and r = 4, the left edge is 2280 + 690 + 4 * 345 - 30 = 4320, just before
  // grid column 3.
  const int left = g.left() + l0 + r * static_cast<int>(Numeri::ArrotondaPari(l0 / 2.0)) - 30;
  const int top = g.top() + h0 + t * static_cast<int>(Numeri::ArrotondaPari(h0 / 2.0)) - 30;
  const QPoint punto(Twips::InPixel(left), Twips::InPixel(top));
  // This runs at each refresh, so here and below a widget is touched only when its value differs,
  // which avoids needless repaints.
  if (TxtMat->pos() != punto) TxtMat->move(punto);
  const std::string valore = std::to_string(amb_.Memorie.MappaGas[t][r]);
  if (TxtMat->Caption() != valore) TxtMat->Caption(valore);
  const bool aGas = amb_.Modello.Valore(2, 1) != 0;
  const QString sfondo = aGas ? QStringLiteral("background-color: #00FF00") : QStringLiteral("background-color: #FF0000");
  if (TxtMat->styleSheet() != sfondo) TxtMat->setStyleSheet(sfondo);

  LogicaCarburazione::IngressiLettura in;
  in.MotoreAcceso = (amb_.Modello.Valore(1, 37) & 1) != 0;
  // Wider than the marker's colour: a block-1 element 7 above 0 also counts as running on gas for
  // the read-out, even when the marker is red.
  in.AGas = aGas || amb_.Modello.Valore(1, 7) > 0;
  in.PressMap = amb_.Modello.Valore(1, 48);
  in.PeriodoGiri = amb_.Modello.Valore(1, 32);
  in.TempoBenzina = amb_.Modello.Valore(1, 15);
  in.AvvisoDisabilitato = (amb_.Modello.Valore(15, 5) & 0x08) != 0;
  in.AudioAttivo = CHK_Audio->isChecked();
  // Lettura carries the state of the read-out from one refresh to the next, so it must be the same
  // object each time and not a fresh one.
  const LogicaCarburazione::RisultatoLettura esito = LogicaCarburazione::AggiornaLettura(Lettura, in, Tolleranze);
  if (esito.Beep) {
    // Counts the warnings asked for, also when no sound function is set.
    ++BeepSuonati;
    if (Beep) Beep(FREQUENZA_AVVISO, DURATA_AVVISO);
  }
  if (PROG_BEN->value() != esito.ValoreBenzina) PROG_BEN->setValue(esito.ValoreBenzina);
  if (PROG_GAS->value() != esito.ValoreGas) PROG_GAS->setValue(esito.ValoreGas);
  // An empty text means nothing new to show: the label keeps its last reading.
  if (!esito.Testo.empty() && TestoQt::AByte(LAB_PLUSMINUS->text()) != esito.Testo)
    LAB_PLUSMINUS->setText(TestoQt::DaByte(esito.Testo));
}

// Captions are found by their distance from a section marker in the dictionary, so adding a line
// inside a section shifts those behind it. PulsanteGsk captions take the entry as it is, while the
// text of the Qt widgets goes through TestoSchermo.
void FRM_GSKCarburazione::CaricaLingua() {
  const auto& d = amb_.Lingue.Dizionario;
  const int16_t matrice = ModLingue::TrovaMarcatore(d, MARCATORE);
  const int16_t retta = ModLingue::TrovaMarcatore(d, "[Frm_Retta]");
  const int16_t mtop = ModLingue::TrovaMarcatore(d, "[Start_GSK_FRM_MTOP]");
  auto voce = [&](int16_t m, int k) { return ModLingue::VoceDopoMarcatore(d, m, k); };
  auto schermo = [&](const std::string& t) { return ModLingue::TestoSchermo(amb_.Lingue.Font, t); };
  CmdChgAxis->Caption(voce(matrice, 6));
  ChkSIM->setToolTip(schermo(voce(matrice, 9)));
  CmdExtraInj->Caption(voce(matrice, 10));
  CmdAccelera->Caption(voce(matrice, 11));
  Lblrpm->setText(schermo(voce(matrice, 12)));
  Lblms->setText(schermo(voce(matrice, 13)));
  // The tag holds the question that CmdSwitch2Retta_Click asks before switching, so this must have
  // run before the button is used.
  CmdSwitch2Retta->Tag(voce(matrice, 14));
  CmdSwitch2Retta->setToolTip(schermo(voce(matrice, 15)));
  CmdSwitch2Retta->Caption(voce(matrice, 15));
  CmdAbilModifica->Caption(voce(matrice, 16));
  LblAbilModificaTitolo->setText(schermo(voce(matrice, 17) + "\r\n" + voce(matrice, 18)));
  CmdTableComp->Caption(voce(retta, 15));
  CmdOBDMobile->Caption(voce(mtop, 6));
  // The page's own section; a dictionary without it keeps the caption as it was.
  const std::string spiana = voce(ModLingue::TrovaMarcatore(d, MARCATORE_PAGINA), 1);
  if (!spiana.empty()) ChkSpiana->setText(schermo(spiana));
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

void FRM_GSKCarburazione::Sincronizza() {
  // A minimised page has no useful size to scale to; the layout stays as it was.
  if (isMinimized()) return;
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (!scala_.Applica(larghezza, altezza)) return;
  FattoreScala = static_cast<float>(scala_.RapportoLarghezza());
  // Guards against coming back in here while the columns and rows are being resized.
  if (DimensionamentoGrigliaInCorso == 0) {
    DimensionamentoGrigliaInCorso = 1;
    const QRect g = Twips::GeometriaTwips(*GrdSmall);
    // 180 twips are set aside and the rest is shared among 13 columns or rows, the heading
    // included: a height of 6030 gives 5850 / 13 = 450 per row.
    const int w = static_cast<int>(Numeri::ArrotondaPari(Numeri::ArrotondaPari(g.width() - 180) / 13.0));
    const int h = static_cast<int>(Numeri::ArrotondaPari(Numeri::ArrotondaPari(g.height() - 180) / 13.0));
    for (int k = 0; k < LogicaCarburazione::COLONNE_GRIGLIA; ++k) GrdSmall->setColumnWidth(k, Twips::InPixel(w));
    for (int r = 0; r < LogicaCarburazione::RIGHE_GRIGLIA; ++r) GrdSmall->setRowHeight(r, Twips::InPixel(h));
    DimensionamentoGrigliaInCorso = 0;
  }
  RedrawFixed();
  GestisciSelezioneGriglia();
  // The live read-out: half a heading cell, placed over the live cell by the refresh.
  TxtMat->setFont(GrdSmall->font());
  // Relies on the column and row sizes set above, so it has to follow them. The position 0, 0 is
  // provisional.
  TxtMat->setGeometry(0, 0, GrdSmall->columnWidth(0) / 2 + Twips::InPixel(150),
                      GrdSmall->rowHeight(0) / 2 + Twips::InPixel(150));
}

// Colours the heading row and column from index 1 on, leaving the corner cell as it is.
// GestisciSelezioneGriglia covers the inner cells, so the two do not overpaint each other.
void FRM_GSKCarburazione::RedrawFixed() {
  const QBrush b(COLORE_RIFERIMENTO);
  for (int k = 1; k < LogicaCarburazione::COLONNE_GRIGLIA; ++k)
    if (GrdSmall->item(0, k)->background() != b) GrdSmall->item(0, k)->setBackground(b);
  for (int r = 1; r < LogicaCarburazione::RIGHE_GRIGLIA; ++r)
    if (GrdSmall->item(r, 0)->background() != b) GrdSmall->item(r, 0)->setBackground(b);
}

// The direction counts too: the same area selected from the opposite corner is a different
// selection.
bool FRM_GSKCarburazione::StessaSelezione(const LogicaCarburazione::SelezioneCarburazione& a,
                                          const LogicaCarburazione::SelezioneCarburazione& b) {
  return a.Row == b.Row && a.RowSel == b.RowSel && a.Col == b.Col && a.ColSel == b.ColSel;
}

void FRM_GSKCarburazione::GestisciSelezioneGriglia() {
  SelezioneInCorso = true;
  const LogicaCarburazione::SelezioneCarburazione s = Selezione();
  // A repaint is skipped only if the selection is unchanged during a drag, where mouse moves
  // arrive in quick succession. Outside a drag the colours are set again even for the same
  // selection.
  if (!(StessaSelezione(s, SelezionePrecedente) && TrascinamentoInCorso)) {
    SelezionePrecedente = s;
    // The anchor can lie below or to the right of the other corner, so the bounds are put in order
    // before cells are compared with them.
    const int r0 = std::min(s.Row, s.RowSel), r1 = std::max(s.Row, s.RowSel);
    const int c0 = std::min(s.Col, s.ColSel), c1 = std::max(s.Col, s.ColSel);
    for (int r = 1; r < LogicaCarburazione::RIGHE_GRIGLIA; ++r)
      for (int k = 1; k < LogicaCarburazione::COLONNE_GRIGLIA; ++k) {
        const bool dentro = r >= r0 && r <= r1 && k >= c0 && k <= c1;
        const QBrush b(dentro ? COLORE_SELEZIONATA : COLORE_NON_SELEZIONATA);
        if (GrdSmall->item(r, k)->background() != b) GrdSmall->item(r, k)->setBackground(b);
      }
  }
  SelezioneInCorso = false;
}

// ---- Grid <-> widget ------------------------------------------------------------

LogicaCarburazione::GrigliaCarburazione FRM_GSKCarburazione::TestiGriglia() const {
  LogicaCarburazione::GrigliaCarburazione g;
  for (int r = 0; r < LogicaCarburazione::RIGHE_GRIGLIA; ++r)
    for (int k = 0; k < LogicaCarburazione::COLONNE_GRIGLIA; ++k) g[r][k] = TestoQt::AByte(GrdSmall->item(r, k)->text());
  return g;
}

// Setting just the texts that differ leaves the other cells untouched, so callers can pass back a
// whole grid after changing a few entries.
static void ScriviGriglia(QTableWidget& grd, const LogicaCarburazione::GrigliaCarburazione& g) {
  for (int r = 0; r < LogicaCarburazione::RIGHE_GRIGLIA; ++r)
    for (int k = 0; k < LogicaCarburazione::COLONNE_GRIGLIA; ++k) {
      const QString t = TestoQt::DaByte(g[r][k]);
      if (grd.item(r, k)->text() != t) grd.item(r, k)->setText(t);
    }
}

// Row and Col are the corner at the current cell, RowSel and ColSel the opposite one. Without a
// selected range both corners are the current cell, which is -1 when there is none.
LogicaCarburazione::SelezioneCarburazione FRM_GSKCarburazione::Selezione() const {
  LogicaCarburazione::SelezioneCarburazione s;
  s.Row = GrdSmall->currentRow();
  s.Col = GrdSmall->currentColumn();
  s.RowSel = s.Row;
  s.ColSel = s.Col;
  const auto intervalli = GrdSmall->selectedRanges();
  if (!intervalli.isEmpty()) {
    const QTableWidgetSelectionRange& i = intervalli.front();
    // With rows 3 to 7 selected and the current cell in row 7, Row becomes 7 and RowSel 3; with
    // the current cell in row 3 it is the reverse. Columns work the same way.
    s.Row = i.topRow() == s.Row ? i.topRow() : i.bottomRow();
    s.RowSel = s.Row == i.topRow() ? i.bottomRow() : i.topRow();
    s.Col = i.leftColumn() == s.Col ? i.leftColumn() : i.rightColumn();
    s.ColSel = s.Col == i.leftColumn() ? i.rightColumn() : i.leftColumn();
  }
  return s;
}

// NoUpdate moves the current cell without selecting it, so the range set afterwards is the whole
// selection and Selezione finds its anchor again.
void FRM_GSKCarburazione::Seleziona(const LogicaCarburazione::SelezioneCarburazione& s) {
  GrdSmall->clearSelection();
  GrdSmall->setCurrentCell(s.Row, s.Col, QItemSelectionModel::NoUpdate);
  GrdSmall->setRangeSelected(QTableWidgetSelectionRange(std::min(s.Row, s.RowSel), std::min(s.Col, s.ColSel),
                                                        std::max(s.Row, s.RowSel), std::max(s.Col, s.ColSel)),
                             true);
}

bool FRM_GSKCarburazione::CaricaGrigliaInMatrice(MatriceMappa& mappa, uint8_t fattore) {
  // The smoothing bit comes from the configuration byte and not from ChkSpiana, so a click counts
  // only once the byte itself has changed.
  const bool spiana = (amb_.Modello.ByteConfig[15] & BIT_SPIANA) != 0;
  if (LogicaCarburazione::CaricaGrigliaInMatrice(TestiGriglia(), mappa, fattore, spiana,
                                                 ModGlobFunct::SeparatoreDecimale()))
    return true;
  // The user is told here; callers need only act on the false result, by not asking for a map
  // write.
  Messaggi::Mostra("Error on CaricaGrigliaInMatrice Procedure");
  return false;
}

void FRM_GSKCarburazione::CaricaMatriceInGriglia(const MatriceMappa& mappa, uint8_t fattore) {
  LogicaCarburazione::GrigliaCarburazione g = TestiGriglia();
  LogicaCarburazione::CaricaMatriceInGriglia(g, mappa, fattore, ModGlobFunct::SeparatoreDecimale());
  ScriviGriglia(*GrdSmall, g);
}

void FRM_GSKCarburazione::CaricaMatriceInTextEasy(uint8_t valore, uint8_t fattore) {
  // A factor of 0 counts as 1, which avoids dividing by zero; value 200 with factor 2 shows 100.
  const double f = fattore == 0 ? 1.0 : fattore;
  txtValEasy->setText(TestoQt::DaByte(Numeri::TestoBreve(valore / f, ModGlobFunct::SeparatoreDecimale())));
}

// Overwrites the cell texts with the map, which is also how callers discard an edit that was
// refused. The easy view shows the map's first cell as its single value.
void FRM_GSKCarburazione::CaricaDaMappa() {
  CaricaMatriceInGriglia(amb_.Memorie.MappaGas, 1);
  CaricaMatriceInTextEasy(amb_.Memorie.MappaGas[0][0], 1);
}

// Changes the cell texts of the current selection and not the map: without a following
// CaricaGrigliaInMatrice the edit is lost at the next reload.
void FRM_GSKCarburazione::ModificaValoriGrigliaLibera(int32_t operazione, float valore, uint8_t fattore) {
  LogicaCarburazione::GrigliaCarburazione g = TestiGriglia();
  LogicaCarburazione::ModificaValoriGrigliaLibera(g, Selezione(), operazione, valore, fattore,
                                                  ModGlobFunct::SeparatoreDecimale());
  ScriviGriglia(*GrdSmall, g);
}

// ---- Commands ---------------------------------------------------------------------

bool FRM_GSKCarburazione::Pendente() const { return amb_.Comandi.SlotComandoPendente != 0; }

void FRM_GSKCarburazione::Posta(int32_t codice) { ModMain::RichiediComando(amb_.Comandi, codice, true); }

// Counts k over the whole dictionary, whereas VoceM counts from this page's section marker; the
// two numberings are not interchangeable.
std::string FRM_GSKCarburazione::Voce(int k) const { return amb_.Lingue.Voce(static_cast<int16_t>(k)); }

std::string FRM_GSKCarburazione::VoceM(int k) const {
  const int16_t m = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, MARCATORE);
  return ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, m, k);
}

// Has to run before the map is changed, because it keeps the state an undo goes back to.
void FRM_GSKCarburazione::AggiornaUndo() {
  LogicaCarburazione::AggiornaUndo(amb_.Memorie, mappa_->UndoDisponibile, amb_.Modello.ByteConfig);
}

// Blocks further edits while a write is on its way. AbilitaTasti is the counterpart, and a path
// that posts no command must call it itself.
void FRM_GSKCarburazione::Disabilita() {
  CmdUndo->setEnabled(false);
  CmdUp->setEnabled(false);
  CmdDw->setEnabled(false);
  GrdSmall->setEnabled(false);
}

// Writes the corrected text back into the field, so what is used next is also what the user sees.
void FRM_GSKCarburazione::LimitaGuadagno() {
  txtGain->setText(TestoQt::DaByte(
      LogicaCarburazione::LimitaGuadagno(TestoQt::AByte(txtGain->text()), ModGlobFunct::SeparatoreDecimale())));
}

// One gain step on the selected cells, up or down. On success the controls stay disabled after the
// command has been posted; on failure they are given back at once.
void FRM_GSKCarburazione::Guadagno(bool piu) {
  // Done before reading the gain, as the field may still hold a text that editingFinished has not
  // yet corrected.
  LimitaGuadagno();
  if (Pendente() || Sospesa()) return;
  Disabilita();
  (piu ? CmdUp : CmdDw)->Tag("1");
  const float g =
      LogicaCarburazione::PassoGuadagno(TestoQt::AByte(txtGain->text()), piu, ModGlobFunct::SeparatoreDecimale());
  if (piu) CaricaDaMappa();
  // Must come before CaricaGrigliaInMatrice overwrites the map, or the undo copy would already
  // hold the new values.
  AggiornaUndo();
  ModificaValoriGrigliaLibera(OPERAZIONE_LINEARE, g, 1);
  if (CaricaGrigliaInMatrice(amb_.Memorie.MappaGas, 1)) {
    Posta(CP_SCRIVI_MAPPA);
  } else {
    // Nothing is written: give the controls back rather than leaving them disabled.
    CaricaDaMappa();
    AbilitaTasti();
  }
}

void FRM_GSKCarburazione::CmdUp_Click() { Guadagno(true); }
void FRM_GSKCarburazione::CmdDw_Click() { Guadagno(false); }

// The easy view's buttons set a selection of their own and then run the same step as CmdUp and
// CmdDw, so they replace whatever the user had selected in the grid.
void FRM_GSKCarburazione::CmdUpEasy_Click() {
  Seleziona({1, 1, 12, 12});
  Guadagno(true);
}

void FRM_GSKCarburazione::CmdDwEasy_Click() {
  Seleziona({1, 1, 12, 12});
  Guadagno(false);
}

void FRM_GSKCarburazione::CmdAbilModifica_Click() {
  CmdUpEasy->setEnabled(true);
  CmdDwEasy->setEnabled(true);
}

// Works on the maps in memory and leaves the cell texts alone; CmdUndo_Click reloads the grid
// afterwards.
void FRM_GSKCarburazione::ReplaceUndo() {
  Disabilita();
  CmdUndo->Tag("1");
  LogicaCarburazione::ScambiaUndo(amb_.Memorie, mappa_->UndoDisponibile);
  Posta(CP_SCRIVI_MAPPA);
}

void FRM_GSKCarburazione::CmdUndo_Click() {
  // Checked before anything is touched: exchanging the maps while a command waits would change the
  // data under it.
  if (Pendente() || Sospesa()) return;
  ReplaceUndo();
  CaricaDaMappa();
}

// Gives the controls back after a command. A tag of 1 tells which button started it; the tag is
// cleared here so the next call does not act on it again.
void FRM_GSKCarburazione::AbilitaTasti() {
  CmdUp->setEnabled(true);
  CmdDw->setEnabled(true);
  GrdSmall->setEnabled(true);
  // Undo comes back only when a copy exists, unlike the other controls, which are enabled
  // unconditionally.
  CmdUndo->setEnabled(mappa_->UndoDisponibile == 1 && TipoMat <= 2);
  if (TagUno(CmdUp->Tag())) {
    CmdUp->setFocus();
    CmdUp->Tag("0");
  }
  if (TagUno(CmdDw->Tag())) {
    CmdDw->setFocus();
    CmdDw->Tag("0");
  }
  if (TagUno(CmdUndo->Tag())) {
    CmdDw->setFocus();
    CmdUndo->Tag("0");
  }
  // Runs last, so a visible grid takes the focus from the button chosen above; that choice lasts
  // only where the grid is not shown, as when the page is hidden.
  if (GrdSmall->isEnabled() && GrdSmall->isVisible()) GrdSmall->setFocus();
}

void FRM_GSKCarburazione::CmdResetMap_Click() {
  if (Messaggi::Mostra(Voce(63), PulsantiMessaggio::SiNo) != RispostaMessaggio::Si) return;
  // Without a source for the default file, or when the file does not exist, the command ends
  // without changing anything, even after a yes.
  if (!FileConfigurazioneDefault) return;
  // Brand B: a default without "-RETTA" names the brand-A map file (".xbm") beside it.
  const bool marcaB = amb_.Marchio.Emblema == EmblemaMarchio::Tessaro;
  const std::string f =
      LogicaCarburazione::FileResetMappa(FileConfigurazioneDefault(), marcaB, amb_.Marchio.Nomi.EstensionePreset);
  if (!ModGlobFunct::EsisteFile(f)) return;
  // The name is set before the command is posted, so the request does not go out with an earlier
  // file name.
  amb_.Comandi.FileDaCaricare = f;
  Posta(CP_CARICA_CALIBRAZIONE);
}

void FRM_GSKCarburazione::CmdSwitch2Retta_Click() {
  if (Pendente()) return;
  // The same bit that VisualizzaPuntoMatrice takes as engine running: the switch is refused with a
  // message while it is set.
  if (amb_.Modello.Valore(1, 37) & 1) {
    Messaggi::Mostra(Voce(17));
    return;
  }
  // The question is the text CaricaLingua stored in the tag, shown under the main window's title.
  // Any answer but yes leaves everything as it was.
  if (Messaggi::Mostra(CmdSwitch2Retta->Tag(), PulsantiMessaggio::SiNo, IconaMessaggio::Nessuna,
                       TestoQt::AByte(amb_.Principale()->windowTitle())) != RispostaMessaggio::Si)
    return;
  // The same preparation as the full editor's switch, through the same routine and
  // the same line-editor steps: the line the executor writes is the map on screen.
  LogicaRetta::PreparaPassaggioRetta(amb_.Memorie, mappa_->Retta, amb_.Modello, amb_.Comandi.ListaScritturaBlocco15,
                                     {RettaDisponiDefault, RettaDaTabella});
  // Posted after the preparation, which fills the line data and the block 15 write list that go
  // with this command.
  Posta(CP_SCRIVI_RETTA_CARBURAZIONE);
}

// The three compensation buttons open the same page and differ in the number they pass: 0, 2 or 3.
// With no function set they do nothing.
void FRM_GSKCarburazione::CmdTableComp_Click() {
  if (ApriCompensazioni) ApriCompensazioni(0);
}
void FRM_GSKCarburazione::CmdAccelera_Click() {
  if (ApriCompensazioni) ApriCompensazioni(2);
}
void FRM_GSKCarburazione::CmdExtraInj_Click() {
  if (ApriCompensazioni) ApriCompensazioni(3);
}

void FRM_GSKCarburazione::CmdChgAxis_Click() {
  if (Pendente()) return;
  FrmChangeAxis::Apri(amb_);
}

void FRM_GSKCarburazione::CmdOBDMobile_Click() {
  if (ApriObdMobile) ApriObdMobile();
}

// Just notes the request. The command goes out from AggiornaCursMappaSmall at a later refresh,
// when the slot is free.
void FRM_GSKCarburazione::ChkSpiana_Click() {
  if (!ImpostazioneInCorso) TagChkSpiana = "1";
}
void FRM_GSKCarburazione::ChkSIM_Click() {
  if (!ImpostazioneInCorso) TagChkSIM = "1";
}

// Keeps two check boxes and two bits of configuration byte 15 in step. Without a click waiting,
// the box follows the byte; with one, the byte to be written follows the box.
void FRM_GSKCarburazione::AggiornaCursMappaSmall() {
  auto segui = [this](QCheckBox& chk, std::string& tag, uint8_t bit, int32_t codice) {
    const bool acceso = (amb_.Modello.ByteConfig[15] & bit) != 0;
    if (tag != "1") {
      if (chk.isChecked() != acceso) {
        // Marks the change as coming from the program, so the click handlers would not take it for
        // a request.
        ImpostazioneInCorso = true;
        chk.setChecked(acceso);
        ImpostazioneInCorso = false;
      }
    } else if (!Pendente()) {
      // Starting from a fresh copy of the current configuration means one bit is changed and the
      // rest is written back as it stands.
      amb_.Modello.ByteConfigModificati = amb_.Modello.ByteConfig;
      uint8_t& b = amb_.Modello.ByteConfigModificati[15];
      // With byte 15 at 0x08, ticking bit 0x01 gives 0x09 and clearing it again gives 0x08; the
      // other bits survive either way.
      b = static_cast<uint8_t>(chk.isChecked() ? (b | bit) : (b & ~bit));
      Posta(codice);
      // Cleared only after the command has been posted: a click made while another command waits
      // keeps its tag and is tried again at the next refresh.
      tag = "0";
    }
  };
  // When both boxes were clicked, this one goes first; if its command takes the slot, the second
  // keeps its tag and waits for a later refresh.
  segui(*ChkSpiana, TagChkSpiana, BIT_SPIANA, CP_SCRIVI_CONFIG_MAPPA);
  segui(*ChkSIM, TagChkSIM, BIT_PICCOLA, CP_AGGIORNA_CURSORI_MAPPA);
}

// The requested type is not used: the grid is set to type 1 with free selection, then reloaded
// with headings and map values. Type 1 also meets the TipoMat limit in AbilitaTasti, so undo stays
// possible.
void FRM_GSKCarburazione::CambiaTipoGriglia(int32_t) {
  ModoSelezione = 0;
  GrdSmall->setSelectionMode(QAbstractItemView::ContiguousSelection);
  TipoMat = 1;
  ModoSelezione = 8;
  CaricaAssiInMatrice();
  CaricaDaMappa();
  AbilitaTasti();
}

// ---- Keys and clipboard -----------------------------------------------------------

void FRM_GSKCarburazione::IncollaDaAppunti() {
  // The paste is tried on a copy of the texts; a refused one shows its reason and leaves the grid,
  // the map and the undo copy untouched.
  LogicaCarburazione::GrigliaCarburazione g = TestiGriglia();
  // The block's first cell is the selection's top left cell, where the installer put it.
  const LogicaCarburazione::SelezioneCarburazione s = Selezione();
  const LogicaMatrice::RisultatoIncolla r = LogicaCarburazione::IncollaTesto(
      g, std::min(s.Row, s.RowSel), std::min(s.Col, s.ColSel), TestoQt::AByte(QApplication::clipboard()->text()),
      ModGlobFunct::SeparatoreDecimale());
  if (r.Esito != LogicaMatrice::EsitoIncolla::Incollato) {
    Messaggi::Mostra(LogicaMatrice::TestoIncollaRifiutato(amb_.Lingue.Dizionario, r), PulsantiMessaggio::Ok,
                     IconaMessaggio::Avviso);
    return;
  }
  // The undo copy, as before every edit: the undo takes the paste back, and the map
  // write sends what the paste changed. A map write that waits keeps the copy it
  // compares with.
  if (amb_.Comandi.SlotComandoPendente == 0) AggiornaUndo();
  // Follows the undo copy and precedes CaricaGrigliaInMatrice, which reads the texts back from the
  // widget and would miss the paste otherwise.
  ScriviGriglia(*GrdSmall, g);
  if (CaricaGrigliaInMatrice(amb_.Memorie.MappaGas, 1)) Posta(CP_SCRIVI_MAPPA);
}

// Called when a key is released over the grid: Enter asks for a value for the selected cells,
// Ctrl+C copies them and Ctrl+V pastes.
void FRM_GSKCarburazione::GrdSmall_KeyUp(int tasto, Qt::KeyboardModifiers modificatori) {
  if (tasto == TASTO_INVIO) {
    if (ModoSelezione != 1 && ModoSelezione != 2 && ModoSelezione != 3 && ModoSelezione != 4 && ModoSelezione != 8)
      return;
    if (Sospesa()) return;
    AggiornaUndo();
    SoglieValore soglie;
    // Bounds for the value dialog by kind of operation: adding from -100 to 100, per cent from -50
    // to 50, absolute from 0 to 254.
    soglie.MaxAdd = 100;
    soglie.MinAdd = -100;
    soglie.MaxPerc = 50;
    soglie.MinPerc = -50;
    soglie.MaxAbs = 254;
    soglie.MinAbs = 0;
    const RisultatoValore r = FrmEnterValue::Chiedi(amb_.Principale(), amb_.Lingue, soglie);
    // Resets the texts to the map after the dialog closes, so the operation starts from stored
    // values and a cancelled one leaves nothing behind.
    CaricaDaMappa();
    if (r.Operazione != OPERAZIONE_ANNULLATA) {
      ModificaValoriGrigliaLibera(r.Operazione, r.Valore, 1);
      if (CaricaGrigliaInMatrice(amb_.Memorie.MappaGas, 1)) {
        // Reloads the cells so that they show what the map now holds, which can differ from the
        // text after conversion.
        CaricaDaMappa();
        Posta(CP_SCRIVI_MAPPA);
      } else {
        CaricaDaMappa();
      }
    } else if (Beep) {
      Beep(FREQUENZA_ANNULLA, DURATA_ANNULLA);
    }
    if (isVisible()) GrdSmall->setFocus();
    return;
  }
  // Exactly Ctrl: with Shift or Alt held as well nothing happens. As this is a key release, Ctrl
  // must still be down when C or V comes up.
  const bool soloCtrl = (modificatori & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                        Qt::ControlModifier;
  if (tasto == TASTO_C && soloCtrl) {
    const auto s = Selezione();
    ModGlobFunct::SelezioneGriglia sel;
    sel.Row = s.Row;
    sel.RowSel = s.RowSel;
    sel.Col = s.Col;
    sel.ColSel = s.ColSel;
    // The cell texts are fetched through this function, so the copy routine needs no knowledge of
    // the widget.
    sel.Cella = [this](int r, int k) { return TestoQt::AByte(GrdSmall->item(r, k)->text()); };
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(TestoQt::DaByte(ModGlobFunct::CopiaSelezioneGriglia(sel)));
  } else if (tasto == TASTO_V && soloCtrl) {
    IncollaDaAppunti();
  }
}

bool FRM_GSKCarburazione::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == GrdSmall && evento->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(evento);
    int tasto = k->key();
    if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) tasto = TASTO_INVIO;
    GrdSmall_KeyUp(tasto, k->modifiers());
    // The page gets the release as well; returning true then keeps the grid from handling it.
    keyReleaseEvent(k);
    return true;
  }
  if (oggetto == GrdSmall->viewport()) {
    if (evento->type() == QEvent::MouseButtonPress) {
      // From the press on, selection signals are ignored and painting is done from these mouse
      // events until the release.
      TrascinamentoInCorso = true;
      GestisciSelezioneGriglia();
    } else if (evento->type() == QEvent::MouseMove && TrascinamentoInCorso) {
      GestisciSelezioneGriglia();
    } else if (evento->type() == QEvent::MouseButtonRelease) {
      // The flag is cleared before the call, so this repaint is not skipped as unchanged. The
      // filter sees an event before the table does, so this call also catches up with the
      // selection left by the last move.
      TrascinamentoInCorso = false;
      GestisciSelezioneGriglia();
    }
    // The event goes on to the table, which still has to make the selection itself.
    return false;
  }
  if (oggetto == txtValEasy && evento->type() == QEvent::FocusIn) {
    // The easy value never keeps the focus.
    CmdAbilModifica->setFocus();
    return false;
  }
  return FormPagina::eventFilter(oggetto, evento);
}

void FRM_GSKCarburazione::keyReleaseEvent(QKeyEvent* evento) { FormPagina::keyReleaseEvent(evento); }
