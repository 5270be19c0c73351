/*
 * Lets the user reshape the rpm and injection-time axes of the gas map and, on OK, re-maps the gas
 * table and requests the write command. The texts in griglia_ are the working copy and the table
 * widget mirrors them. Typing and even scaling change only that copy, while combo picks, presets
 * and defaults also write the axes in the shared memories at once. PreparaVettori therefore takes
 * a snapshot at opening, which reject() restores and SequenzaOk uses as the old axes of the map.
 * OK, the presets and the defaults all end in SequenzaOk, the one place that changes the map and
 * posts the command.
 */
#include "main/pages/map/FrmChangeAxis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <cstdlib>

#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/pages/shared/ModElenchi.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"

namespace {

// Layout sizes are in twips and become pixels only through Twips, so the proportions below can be
// worked out in whole numbers whatever the screen.
constexpr int LARGHEZZA_PROGETTO = 9150;
constexpr int ALTEZZA_PROGETTO = 8490;
constexpr int MARGINE = 225;
constexpr int FONDO_GRIGLIA = 8415;
constexpr int ALTEZZA_COMBO = 315;
constexpr uint32_t SFONDO = 0x00FAD5C7;
constexpr uint32_t VERDE = 0x0000FF00;
// Entry of the section for an OK that finds a command still pending.
constexpr int VOCE_COMANDO_IN_CORSO = 17;

// A caption wider than its button inside the style's margins breaks at the blank
// nearest its middle.
void DueRighe(QPushButton& b) {
  // Measures the caption with the button's present font and width, so the button must already be
  // placed and have its final font. Both the style's button margin and its frame are taken off on
  // each side.
  const QString testo = b.text();
  const QStyle& stile = *b.style();
  const int margine = stile.pixelMetric(QStyle::PM_ButtonMargin, nullptr, &b) / 2 +
                      stile.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &b);
  if (QFontMetrics(b.font()).horizontalAdvance(testo) <= b.width() - 2 * margine) return;
  const qsizetype mezzo = testo.size() / 2;
  qsizetype taglio = -1;
  // The strict comparison keeps the earlier blank on a tie: in "abc d ef" the middle is 4 and the
  // blanks at 3 and 5 are equally near, so the break falls at 3. A caption without blanks stays on
  // one line.
  for (qsizetype i = 0; i < testo.size(); ++i)
    if (testo[i] == ' ' && (taglio < 0 || std::abs(i - mezzo) < std::abs(taglio - mezzo))) taglio = i;
  if (taglio < 0) return;
  QString righe = testo;
  righe[taglio] = '\n';
  b.setText(righe);
}

}  // namespace

// c_ copies the context's two strings but holds references to the program's state, which must
// outlive the dialog. The widgets are created and connected first because Form_Load, called last,
// places and fills them all.
FrmChangeAxis::FrmChangeAxis(const ContestoAssi& contesto, QWidget* proprietario)
    : QDialog(proprietario), c_(contesto) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Colori::ColoreQt(SFONDO));
  setPalette(p);

  MSFGAssi = new QTableWidget(RIGHE_GRIGLIA_ASSI - 1, 2, this);
  MSFGAssi->setObjectName("MSFGAssi");
  // Qt's own cell editor stays off: keys arrive through eventFilter and change griglia_ first, so
  // the widget's text never runs ahead of the working copy.
  MSFGAssi->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFGAssi->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFGAssi->verticalHeader()->hide();
  MSFGAssi->installEventFilter(this);
  // Each cell gets its item now because MostraGriglia, ImpostaCella and InizializzaGrafica use
  // item() without a null check.
  for (int r = 0; r < RIGHE_GRIGLIA_ASSI - 1; ++r)
    for (int col = 0; col < 2; ++col) {
      auto* item = new QTableWidgetItem();
      item->setTextAlignment(Qt::AlignCenter);
      MSFGAssi->setItem(r, col, item);
    }
  auto pulsante = [this](const char* nome) {
    auto* b = new QPushButton(this);
    b->setObjectName(nome);
    return b;
  };
  CmdOk = pulsante("CmdOk");
  CmdDefault = pulsante("CmdDefault");
  CmdAnnulla = pulsante("CmdAnnulla");
  CmdReducto[0] = pulsante("CmdReducto0");
  CmdReducto[1] = pulsante("CmdReducto1");
  CmdAutoscaleY = pulsante("CmdAutoscaleY");
  CmdAutoscaleX = pulsante("CmdAutoscaleX");
  ChkMarcatore = new QCheckBox(this);
  ChkMarcatore->setObjectName("ChkMarcatore");
  lblrpm = new QLabel(this);
  lbltnj = new QLabel(this);
  for (int k = 0; k < NUMERO_COMBO_ASSI; ++k) {
    CmbRPM[k] = new QComboBox(this);
    CmbTINJ[k] = new QComboBox(this);
    // activated is emitted for a user's choice and not for setCurrentIndex, so loading the lists
    // from code does not come back here as a pick.
    connect(CmbRPM[k], qOverload<int>(&QComboBox::activated), this, [this, k] { CmbRPM_Click(k); });
    connect(CmbTINJ[k], qOverload<int>(&QComboBox::activated), this, [this, k] { CmbTINJ_Click(k); });
  }
  connect(CmdOk, &QPushButton::clicked, this, &FrmChangeAxis::CmdOk_Click);
  connect(CmdAnnulla, &QPushButton::clicked, this, &FrmChangeAxis::CmdAnnulla_Click);
  connect(CmdDefault, &QPushButton::clicked, this, &FrmChangeAxis::CmdDefault_Click);
  connect(CmdReducto[0], &QPushButton::clicked, this, [this] { CmdReducto_Click(0); });
  connect(CmdReducto[1], &QPushButton::clicked, this, [this] { CmdReducto_Click(1); });
  connect(CmdAutoscaleX, &QPushButton::clicked, this, &FrmChangeAxis::CmdAutoscaleX_Click);
  connect(CmdAutoscaleY, &QPushButton::clicked, this, &FrmChangeAxis::CmdAutoscaleY_Click);
  connect(MSFGAssi, &QTableWidget::currentCellChanged, this, &FrmChangeAxis::Cella_Changed);
  Form_Load();
}

bool FrmChangeAxis::Apri(const AmbientePagina& ambiente) {
  // The main window's caption is turned back into the program's byte text, the form in which the
  // message boxes take their title.
  const ContestoAssi contesto{ambiente.Memorie,
                              ambiente.Comandi,
                              ambiente.Lingue,
                              ambiente.Tabelle,
                              ambiente.Modello,
                              ambiente.CartellaProgramma,
                              ModLingue::TestoDaSchermo(ambiente.Lingue.Font, ambiente.Principale()->windowTitle())};
  return Apri(contesto, ambiente.Principale());
}

bool FrmChangeAxis::Apri(const ContestoAssi& contesto, QWidget* proprietario) {
  // Checked before the dialog is built, since its edits go straight into memory that a waiting
  // command may still have to send. SequenzaOk repeats the check because exec() keeps events
  // running and a command can be posted meanwhile.
  if (contesto.Comandi.SlotComandoPendente != 0) return false;
  FrmChangeAxis dialogo(contesto, proprietario);
  dialogo.exec();
  return dialogo.Inviato();
}

std::string FrmChangeAxis::Separatore() const { return ModGlobFunct::SeparatoreDecimale(); }

// k counts from the section marker found by CaricaLingua: with base_ at 400, Voce(3) reads entry
// 403. The result is byte text, to be converted before a widget shows it.
std::string FrmChangeAxis::Voce(int k) const {
  const ClsLingue& d = c_.Lingue.Dizionario;
  // Without the section the texts are read from the start of the dictionary.
  return d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(base_ + k));
}

// The order matters. CaricaLingua breaks captions by the button widths set in InizializzaGrafica;
// CaricaComboAssi and PredisponiAssiDef need the lists built by RiempiLeCombo; PreparaVettori must
// take its snapshot before the user can change anything.
void FrmChangeAxis::Form_Load() {
  if (parentWidget()) setWindowIcon(parentWidget()->window()->windowIcon());
  inRiempimento_ = false;
  InizializzaGrafica();
  RiempiLeCombo();
  CaricaLingua();
  InizializzaDati();
  CaricaComboAssi();
  PredisponiAssiDef();
  PreparaVettori();
}

void FrmChangeAxis::InizializzaGrafica() {
  const int W = LARGHEZZA_PROGETTO, H = ALTEZZA_PROGETTO, m = MARGINE;
  // The width less three margins is split into five units: (9150 - 675) / 5 = 1695 twips, with a
  // button height of 1695 / 3 = 565. One unit goes to the buttons, two to the grid and one to each
  // combo column.
  const int u = (W - 675) / 5;
  const int h = u / 3;
  Twips::Posiziona(*CmdOk, m, m, u, h);
  Twips::Posiziona(*CmdDefault, m, m + h + m, u, h);
  const int topAnnulla = m + 2 * (h + m);
  Twips::Posiziona(*CmdAnnulla, m, topAnnulla, u, h);
  const int hPreset = h * 5 / 2;
  const int topPreset = topAnnulla + h + 450;
  Twips::Posiziona(*CmdReducto[0], m, topPreset, u, hPreset);
  Twips::Posiziona(*CmdReducto[1], m, topPreset + hPreset + m, u, hPreset);
  const int hScala = h * 3 / 2;
  // The scale buttons are placed upward from the bottom line, unlike the ones above: 8415 - 450 -
  // 2 * 847 = 6271 for the Y button, so the X button ends one margin above that line.
  const int topY = FONDO_GRIGLIA - 450 - 2 * hScala;
  Twips::Posiziona(*CmdAutoscaleY, m, topY, u, hScala);
  Twips::Posiziona(*CmdAutoscaleX, m, topY + hScala + m, u, hScala);
  // The marker box in the gap between the second preset and the scale buttons.
  const int fondoPreset = topPreset + 2 * hPreset + m;
  // Half of the space left over goes above the box: the gap runs from 5869 to 6271, the box is 282
  // high, so it starts 60 twips down, at 5929.
  Twips::Posiziona(*ChkMarcatore, m, fondoPreset + (topY - fondoPreset - h / 2) / 2, u, h / 2);
  const int leftGriglia = m + u + m, largGriglia = 2 * u, altGriglia = H - 675;
  Twips::Posiziona(*MSFGAssi, leftGriglia, m, largGriglia, altGriglia);
  const int larghezzaColonna = Twips::InPixel(static_cast<int>(Numeri::ArrotondaPari((largGriglia - 15) / 2.0)));
  MSFGAssi->setColumnWidth(0, larghezzaColonna - 1);
  MSFGAssi->setColumnWidth(1, larghezzaColonna - 1);
  const int altezzaRiga = Twips::InPixel(static_cast<int>(Numeri::ArrotondaPari(altGriglia / 26.0)));
  MSFGAssi->horizontalHeader()->setFixedHeight(altezzaRiga);
  for (int r = 0; r < RIGHE_GRIGLIA_ASSI - 1; ++r) MSFGAssi->setRowHeight(r, altezzaRiga);
  const int destraGriglia = leftGriglia + largGriglia;
  Twips::Posiziona(*lblrpm, destraGriglia + m, m, u - m, ALTEZZA_COMBO);
  Twips::Posiziona(*lbltnj, destraGriglia + u + m, m, u - m, ALTEZZA_COMBO);
  for (int i = 0; i < NUMERO_COMBO_ASSI; ++i) {
    const int top = m + ALTEZZA_COMBO + m + i * (h / 2 + m);
    Twips::Posiziona(*CmbRPM[i], destraGriglia + m, top, u - m, ALTEZZA_COMBO);
    Twips::Posiziona(*CmbTINJ[i], destraGriglia + u + m, top, u - m, ALTEZZA_COMBO);
  }
  // The final width follows from the contents rather than from the design width: 5535 + 1695 + 225
  // + 1470 + 450 = 9375 twips.
  const int larghezza = destraGriglia + u + m + (u - m) + 450;
  setFixedSize(Twips::InPixel(larghezza), Twips::InPixel(H));

  // The first and last breakpoints of each column in green, the spare cell greyed.
  MSFGAssi->setEnabled(false);
  // These pairs are grid rows, counted from 1 because row 0 holds the headings, hence the r - 1
  // for the widget. The time column ends at row 23 and the rpm column at row 24, which leaves row
  // 24 of the time column spare.
  for (auto [r, col] : {std::pair{1, 0}, {23, 0}, {1, 1}, {24, 1}})
    MSFGAssi->item(r - 1, col)->setBackground(Colori::ColoreQt(VERDE));
  MSFGAssi->item(23, 0)->setBackground(Colori::ColoreQt(Colori::FACCIA_PULSANTE));
  MSFGAssi->item(23, 0)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  MSFGAssi->setEnabled(true);
}

void FrmChangeAxis::RiempiLeCombo() {
  // While this flag is set Scelta returns at once, so filling a list cannot be taken for a pick
  // and change the axes.
  inRiempimento_ = true;
  // The lists are kept as members because their positions carry meaning later: preset entries are
  // indexes into elencoTinj_, and CaricaComboAssi looks breakpoints up in both.
  elencoRpm_ = ModAssi::ElencoRpm();
  elencoTinj_ = ModAssi::ElencoTinj(Separatore());
  for (int k = 0; k < NUMERO_COMBO_ASSI; ++k) {
    CmbRPM[k]->clear();
    CmbTINJ[k]->clear();
    for (const std::string& v : elencoRpm_) CmbRPM[k]->addItem(QString::fromStdString(v));
    for (const std::string& v : elencoTinj_) CmbTINJ[k]->addItem(TestoQt::DaByte(v));
  }
  inRiempimento_ = false;
}

void FrmChangeAxis::CaricaLingua() {
  base_ = ModLingue::TrovaMarcatore(c_.Lingue.Dizionario, "[Frm_Assi]");
  auto t = [this](int k) { return ModLingue::TestoSchermo(c_.Lingue.Font, Voce(k)); };
  // The headings are also stored in row 0 as byte text, because AdattaScala inserts the column's
  // heading in its question.
  griglia_[0][COLONNA_TEMPI] = Voce(1);
  griglia_[0][COLONNA_GIRI] = Voce(2);
  MSFGAssi->setHorizontalHeaderLabels({t(1), t(2)});
  lbltnj->setText(t(1));
  lblrpm->setText(t(2));
  setWindowTitle(t(3));
  CmdOk->setText(t(4));
  CmdDefault->setText(t(5));
  CmdAnnulla->setText(t(6));
  ChkMarcatore->setText(t(7));
  CmdAutoscaleY->setText(t(8));
  CmdAutoscaleX->setText(t(9));
  domandaPreset_ = Voce(14);
  CmdReducto[0]->setText(t(15));
  CmdReducto[1]->setText(t(16));
  // The font must be set before DueRighe measures the captions below; measured with the earlier
  // font, the break could be missed or made needlessly.
  ModMain::ApplicaFontForm(*this, c_.Lingue.Font.Charset, c_.Lingue.Font.Nome);
  // The preset buttons are tall: a caption their width cannot hold takes two lines.
  for (QPushButton* b : CmdReducto) DueRighe(*b);
}

void FrmChangeAxis::InizializzaDati() {
  // Rebuilds the working texts from the axes in memory, so typed values not yet read into memory
  // are dropped. The marker box follows from the same call, which is why the default axes can
  // switch it too.
  ChkMarcatore->setChecked(ModAssi::InizializzaDati(c_.Memorie.AsseRpm, c_.Memorie.AsseTempoInj, griglia_, Separatore()));
  MostraGriglia();
}

void FrmChangeAxis::MostraGriglia() {
  for (int r = 1; r < RIGHE_GRIGLIA_ASSI; ++r)
    for (int col = 0; col < 2; ++col) MSFGAssi->item(r - 1, col)->setText(TestoQt::DaByte(griglia_[r][col]));
}

void FrmChangeAxis::CaricaComboAssi() {
  inRiempimento_ = true;
  for (int k = 0; k < NUMERO_COMBO_ASSI; ++k) {
    // Axis bytes are scaled units: an rpm byte of 126 stands for 126 * 64 = 8064, and a time byte
    // of 100 for 100 * 128 / 1000 = 12.8. The pointer tables tell which breakpoint each of the
    // combos shows.
    const uint8_t giri = c_.Memorie.AsseRpm[ModAssi::PuntatoriRpm[k]];
    const uint8_t tempo = c_.Memorie.AsseTempoInj[ModAssi::PuntatoriTinj[k]];
    CmbRPM[k]->setCurrentIndex(ModAssi::TrovaValoreRpm(giri, elencoRpm_));
    CmbTINJ[k]->setCurrentIndex(ModAssi::TrovaValoreTnj(tempo, elencoTinj_, Separatore()));
    // A breakpoint beyond the list's ends (the marker's 8064 rpm): shown as it stands.
    if (CmbRPM[k]->currentIndex() < 0)
      ModElenchi::MostraFuoriElenco(*CmbRPM[k], QString::fromStdString(ModAssi::TestoGiri(giri * 64.0)));
    if (CmbTINJ[k]->currentIndex() < 0)
      ModElenchi::MostraFuoriElenco(*CmbTINJ[k],
                                    TestoQt::DaByte(ModAssi::TestoTempo(tempo * 128.0 / 1000.0, Separatore())));
  }
  inRiempimento_ = false;
}

void FrmChangeAxis::PredisponiAssiDef() {
  const auto& righe = c_.Tabelle.RigheFileTabelle;
  // A section that yields no list leaves the member empty, and the buttons are then enabled
  // according to PresetValido.
  if (auto l = ModAssi::LeggiListaPreset(righe, "[TInjStandard]")) listaTInjStandard_ = *l;
  if (auto l = ModAssi::LeggiListaPreset(righe, "[TInjRestricted]")) listaTInjRestricted_ = *l;
  // A preset the table file does not give in full cannot be applied.
  CmdReducto[0]->setEnabled(ModAssi::PresetValido(listaTInjStandard_, elencoTinj_.size()));
  CmdReducto[1]->setEnabled(ModAssi::PresetValido(listaTInjRestricted_, elencoTinj_.size()));
}

void FrmChangeAxis::PreparaVettori() {
  // The old axes serve twice: reject() puts them back, and SequenzaOk needs them to know where the
  // present map values lie. The vectors are saved as well because loading the defaults overwrites
  // them. The map needs no copy, since SequenzaOk changes it only after its last refusal.
  tempiPrecedenti_ = c_.Memorie.AsseTempoInj;
  giriPrecedenti_ = c_.Memorie.AsseRpm;
  vettoreRpmPrecedente_ = c_.Memorie.VettoreRpm;
  vettoreTempiPrecedente_ = c_.Memorie.VettoreTempoInj;
}

// Keeps griglia_ and the widget in step; a position outside the grid is ignored, so callers may
// pass the 0 and -1 that mean no current cell.
void FrmChangeAxis::ImpostaCella(int riga, int colonna, const std::string& testo) {
  if (riga < 1 || riga >= RIGHE_GRIGLIA_ASSI || colonna < 0 || colonna > 1) return;
  griglia_[riga][colonna] = testo;
  MSFGAssi->item(riga - 1, colonna)->setText(TestoQt::DaByte(testo));
}

void FrmChangeAxis::ImpostaCellaCorrente(int riga, int colonna) { MSFGAssi->setCurrentCell(riga - 1, colonna); }
// Qt gives -1 when no cell is current, which becomes row 0 here, a row that the cell methods
// reject.
int FrmChangeAxis::RigaCorrente() const { return MSFGAssi->currentRow() + 1; }
int FrmChangeAxis::ColonnaCorrente() const { return MSFGAssi->currentColumn(); }

// Parses the typed text through ControllaValore and writes the resulting number back in the
// column's format. Does nothing without a current cell.
void FrmChangeAxis::ValidaCella(int riga, int colonna) {
  if (riga < 1 || riga >= RIGHE_GRIGLIA_ASSI || colonna < 0 || colonna > 1) return;
  if (riga == RIGHE_GRIGLIA_ASSI - 1 && colonna == COLONNA_TEMPI) return;  // the spare cell
  std::string testo = griglia_[riga][colonna];
  const float v = ModAssi::ControllaValore(testo, colonna, Separatore());
  ImpostaCella(riga, colonna, ModAssi::TestoColonna(v, colonna, Separatore()));
}

void FrmChangeAxis::Cella_Changed(int riga, int colonna, int rigaPrecedente, int colonnaPrecedente) {
  // Leaving a cell is what validates it. Qt reports -1 as the previous position when there was no
  // current cell, and its rows count from 0, hence the + 1.
  if (rigaPrecedente >= 0 && colonnaPrecedente >= 0) ValidaCella(rigaPrecedente + 1, colonnaPrecedente);
  // The current cell never rests on the spare cell.
  if (riga == RIGHE_GRIGLIA_ASSI - 2 && colonna == COLONNA_TEMPI && MSFGAssi->isEnabled())
    MSFGAssi->setCurrentCell(riga - 1, colonna);
}

void FrmChangeAxis::MSFGAssi_KeyPress(int carattere) {
  const int riga = RigaCorrente(), colonna = ColonnaCorrente();
  if (riga < 1 || colonna < 0) return;
  if (riga == RIGHE_GRIGLIA_ASSI - 1 && colonna == COLONNA_TEMPI) return;
  // Enter validates and moves down a row. From row 23 of the time column the move lands on the
  // spare row 24, and Cella_Changed sends it back to row 23; in the last rpm row the cell stays
  // where it is.
  if (carattere == 13) {
    ValidaCella(riga, colonna);
    if (riga < RIGHE_GRIGLIA_ASSI - 1) ImpostaCellaCorrente(riga + 1, colonna);
    return;
  }
  // TastoCella works on a copy, which is stored only if the key is accepted, so a refused key
  // leaves the cell as it was.
  std::string testo = griglia_[riga][colonna];
  if (ModAssi::TastoCella(testo, carattere, colonna, Separatore())) ImpostaCella(riga, colonna, testo);
}

void FrmChangeAxis::MSFGAssi_KeyUp(int tasto) {
  // 46 is the key code of Delete here, whereas in MSFGAssi_KeyPress the same number is the full
  // stop character. The two handlers must stay separate.
  if (tasto != 46) return;
  const int riga = RigaCorrente(), colonna = ColonnaCorrente();
  if (riga == RIGHE_GRIGLIA_ASSI - 1 && colonna == COLONNA_TEMPI) return;
  ImpostaCella(riga, colonna, "");
}

// Turns the grid's Qt key events into the character and key-up handlers. Returning true stops the
// event there; arrows, Tab and Esc match no branch and go on to the table and the dialog.
bool FrmChangeAxis::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == MSFGAssi && evento->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(evento);
    // Enter must be consumed: passed on, it could reach QDialog, which would press its default
    // button while the user is only confirming a cell.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
      MSFGAssi_KeyPress(13);
      return true;
    }
    if (k->key() == Qt::Key_Backspace) {
      MSFGAssi_KeyPress(8);
      return true;
    }
    // The press is swallowed and the cell is cleared on the release, handled below.
    if (k->key() == Qt::Key_Delete) return true;
    const QString t = k->text();
    if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() < 127) {
      MSFGAssi_KeyPress(t[0].unicode());
      return true;
    }
  } else if (oggetto == MSFGAssi && evento->type() == QEvent::KeyRelease) {
    if (static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Delete) {
      MSFGAssi_KeyUp(46);
      return true;
    }
  }
  return QDialog::eventFilter(oggetto, evento);
}

void FrmChangeAxis::keyPressEvent(QKeyEvent* evento) {
  // (The press of an Esc that closes an open list goes to the list, not here.)
  if (evento->key() == Qt::Key_Escape) {
    // Only arms the cancel. QDialog's own handler is skipped because it would reject on the press
    // already.
    escPremuto_ = true;
    evento->accept();
    return;
  }
  QDialog::keyPressEvent(evento);
}

void FrmChangeAxis::keyReleaseEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape && !evento->isAutoRepeat()) {
    evento->accept();
    // A release without a press seen here belongs to an Esc that closed an open list: it is
    // consumed but does not cancel.
    if (escPremuto_) {
      escPremuto_ = false;
      CmdAnnulla_Click();
    }
    return;
  }
  QDialog::keyReleaseEvent(evento);
}

// Returns true when the order is wrong, after listing the rows at fault to the user; an empty
// report means the axes can be used.
bool FrmChangeAxis::ControllaPassiAssi() {
  const std::string righe = ModAssi::ControllaPassiAssi(griglia_, Separatore());
  if (righe.empty()) return false;
  Messaggi::Mostra(Voce(13) + "\r\n\r\n" + righe, PulsantiMessaggio::Ok);
  return true;
}

// Spaces one column of the working copy evenly after a Yes. The axes in memory stay as they are
// until a combo pick, a preset or OK reads the grid.
void FrmChangeAxis::AdattaScala(int ultimaRiga, int colonna) {
  const std::string domanda = Voce(10) + griglia_[0][colonna] + Voce(11);
  if (Messaggi::Mostra(domanda, PulsantiMessaggio::SiNo, IconaMessaggio::Nessuna, c_.TitoloPrincipale) !=
      RispostaMessaggio::Si)
    return;
  ModAssi::AdattaScala(griglia_, ultimaRiga, colonna, Separatore());
  MostraGriglia();
}

void FrmChangeAxis::CmdAutoscaleX_Click() {
  // The last breakpoint is in row 24 for rpm but in row 23 for the times, whose row 24 is spare.
  // The check that follows merely informs: its result is not used, and OK checks again.
  AdattaScala(24, COLONNA_GIRI);
  ControllaPassiAssi();
}

void FrmChangeAxis::CmdAutoscaleY_Click() {
  AdattaScala(23, COLONNA_TEMPI);
  ControllaPassiAssi();
}

// Handles a pick in either set of combos. The positions of all combos of that axis are judged
// together; a refused pick reloads them from memory and leaves the grid untouched.
void FrmChangeAxis::Scelta(bool giri, int k) {
  if (inRiempimento_) return;
  std::array<int, NUMERO_COMBO_ASSI> posizioni{};
  auto& combo = giri ? CmbRPM : CmbTINJ;
  for (int i = 0; i < NUMERO_COMBO_ASSI; ++i) posizioni[i] = combo[i]->currentIndex();
  if (!ModAssi::SceltaAccettata(posizioni, k)) {
    Messaggi::Mostra(Voce(13), PulsantiMessaggio::Ok);
    CaricaComboAssi();
    return;
  }
  const std::string voce = TestoQt::AByte(combo[k]->currentText());
  if (giri)
    ImpostaCella(ModAssi::PuntatoriRpm[k] + 1, COLONNA_GIRI, ModAssi::TestoSceltaRpm(voce, Separatore()));
  else
    ImpostaCella(ModAssi::PuntatoriTinj[k] + 1, COLONNA_TEMPI, ModAssi::TestoSceltaTinj(voce, Separatore()));
  // Reads the whole grid, so cells typed earlier reach memory too, not just the picked one. It
  // comes before SpianaAssi so that the grid and the axes both hold the new breakpoint when the
  // ones between are derived.
  ModAssi::LeggiAssiDaGriglia(griglia_, c_.Memorie.AsseRpm, c_.Memorie.AsseTempoInj, Separatore());
  ModAssi::SpianaAssi(griglia_, c_.Memorie.AsseRpm, c_.Memorie.AsseTempoInj, Separatore());
  MostraGriglia();
}

void FrmChangeAxis::CmbRPM_Click(int k) { Scelta(true, k); }
void FrmChangeAxis::CmbTINJ_Click(int k) { Scelta(false, k); }

void FrmChangeAxis::CmdReducto_Click(int indice) {
  const std::vector<int>& lista = indice == 0 ? listaTInjStandard_ : listaTInjRestricted_;
  // The slot is public and can be called with the button disabled, so the list is checked again
  // before its entries are used as indexes.
  if (!ModAssi::PresetValido(lista, elencoTinj_.size())) return;
  if (Messaggi::Mostra(domandaPreset_, PulsantiMessaggio::SiNo) != RispostaMessaggio::Si) return;
  inRiempimento_ = true;
  // Writes the preset's breakpoints straight into the grid under the filling flag, so the axes are
  // read and levelled once after the loop rather than at each combo. Pointer + 1 is the grid row,
  // as row 0 holds the headings.
  for (int k = 0; k < NUMERO_COMBO_ASSI; ++k) {
    CmbTINJ[k]->setCurrentIndex(lista[k]);
    ImpostaCella(ModAssi::PuntatoriTinj[k] + 1, COLONNA_TEMPI,
                 ModAssi::TestoSceltaTinj(elencoTinj_[static_cast<size_t>(lista[k])], Separatore()));
  }
  inRiempimento_ = false;
  ModAssi::LeggiAssiDaGriglia(griglia_, c_.Memorie.AsseRpm, c_.Memorie.AsseTempoInj, Separatore());
  ModAssi::SpianaAssi(griglia_, c_.Memorie.AsseRpm, c_.Memorie.AsseTempoInj, Separatore());
  MostraGriglia();
  // A preset goes on to the write without a further OK; if SequenzaOk refuses, the dialog stays
  // open and Cancel still restores the old axes.
  SequenzaOk();
}

void FrmChangeAxis::CmdDefault_Click() {
  if (Messaggi::Mostra(Voce(12), PulsantiMessaggio::SiNo, IconaMessaggio::Nessuna, c_.TitoloPrincipale) !=
      RispostaMessaggio::Si)
    return;
  // One bit of the configuration byte chooses the file: 0x60 & 0x20 is not zero and takes the CNG
  // defaults, 0x40 & 0x20 is zero and takes the LPG ones.
  const bool cng = (c_.Modello.Valore(3, 33) & 0x20) != 0;
  const std::string& file = cng ? c_.Tabelle.PercorsoDefaultCng : c_.Tabelle.PercorsoDefaultLpg;
  MemorieEcu& m = c_.Memorie;
  // The file fills the vectors first, then VerificaOrdineAssi with true carries them over to the
  // axes, and InizializzaDati shows those in the grid. SequenzaOk reads the grid back, so the
  // refresh must come before it.
  ModMain::LeggiVettoriAssiDaFile(m.VettoreRpm, m.VettoreTempoInj, file, &c_.Lingue.Dizionario);
  auto voce = [this](int32_t n) { return c_.Lingue.Voce(static_cast<int16_t>(n)); };
  ModBlck::VerificaOrdineAssi(m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj, true, voce,
                              c_.TitoloPrincipale);
  InizializzaDati();
  SequenzaOk();
}

void FrmChangeAxis::CmdOk_Click() { SequenzaOk(); }

void FrmChangeAxis::SequenzaOk() {
  // The cell being typed in has not been left yet, so Cella_Changed has not validated it; this
  // must happen before the order check.
  ValidaCella(RigaCorrente(), ColonnaCorrente());
  if (ControllaPassiAssi()) return;
  // Nothing may change while another command waits: the axes, the map and the
  // vectors in memory must stay what the ECU is sent.
  if (c_.Comandi.SlotComandoPendente != 0) {
    Messaggi::Mostra(Voce(VOCE_COMANDO_IN_CORSO), PulsantiMessaggio::Ok);
    return;
  }
  MemorieEcu& m = c_.Memorie;
  ModAssi::LeggiAssiDaGriglia(griglia_, m.AsseRpm, m.AsseTempoInj, Separatore());
  // The marker is a reserved value in the last rpm breakpoint. With the box off, a breakpoint that
  // happens to equal it is lowered by one unit, 64 rpm, so that it is not taken for the marker.
  if (ChkMarcatore->isChecked())
    m.AsseRpm[RIGHE_MAPPA - 1] = GIRI_MARCATORE;
  else if (m.AsseRpm[RIGHE_MAPPA - 1] == GIRI_MARCATORE)
    m.AsseRpm[RIGHE_MAPPA - 1] = GIRI_MARCATORE - 1;
  // The source axes are the snapshot, not memory, which combo picks, presets or defaults may
  // already have changed. The map is converted in place, so this must run once only; from here on
  // nothing returns early and the dialog closes.
  ModAssiMappa::RicalcolaMappa(tempiPrecedenti_, giriPrecedenti_, m.AsseTempoInj, m.AsseRpm, m.MappaGas);
  // The dump is for inspection only: a folder without write access skips it.
  ModAssiMappa::CreaFileDebug(m.AsseTempoInj, m.AsseRpm, m.MappaGas, c_.CartellaProgramma + "/dopo.txt");
  auto voce = [this](int32_t n) { return c_.Lingue.Voce(static_cast<int16_t>(n)); };
  // With false the conversion goes from the axes to the vectors, the opposite of the call for the
  // defaults. It must follow the marker adjustment and precede the command, so that the vectors
  // match the final axes.
  ModBlck::VerificaOrdineAssi(m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj, false, voce,
                              c_.TitoloPrincipale);
  inviato_ = ModMain::RichiediComando(c_.Comandi, CP_SCRIVI_ASSI, true);
  // Set before closing so that a later reject() cannot put the old axes back under a map already
  // converted to the new ones.
  chiuso_ = true;
  accept();
}

void FrmChangeAxis::CmdAnnulla_Click() { reject(); }

// Also reached from the window's close button, through QDialog, so closing the window undoes the
// edits just like Cancel. chiuso_ makes the restore happen once at most, and not after OK.
void FrmChangeAxis::reject() {
  if (!chiuso_) {
    c_.Memorie.AsseRpm = giriPrecedenti_;
    c_.Memorie.AsseTempoInj = tempiPrecedenti_;
    c_.Memorie.VettoreRpm = vettoreRpmPrecedente_;
    c_.Memorie.VettoreTempoInj = vettoreTempiPrecedente_;
    chiuso_ = true;
  }
  QDialog::reject();
}
