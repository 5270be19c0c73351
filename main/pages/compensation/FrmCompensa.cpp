/*
 * Shows and edits five two-row tables (axis values above, percentage corrections below), a
 * lean-out threshold, two MultiAir thresholds and a sensitivity slider. AggiornaTabelledaVettori
 * carries the ECU blocks into the controls and notes in riempimento_ what they held; a table edit
 * goes back through LeggiPagina and CostruisciTrame, and RichiediScrittura asks for the write.
 * PaginaAttuale must agree before a table edit starts, since a write is built from the page as
 * shown. AggiornamentoInCorso stands at -1 while code moves the controls, so that their handlers
 * do not take a fill for an edit. A write refused at once waits as a bit in TabelleDaScrivere
 * until AggiornaRealTime finds the command slot free. Some calls let events run that may delete
 * the page, hence the QPointer tests after them.
 */
#include "main/link/ModBlck.h"
#include "main/pages/compensation/FrmCompensa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "common/ElementiBlocchi/Compensazione.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/ModGlobFunctUi.h"
#include "common/ui/Passi.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ServiziModulo.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/pages/shared/ModElenchi.h"
#include "main/session/DatiConnessione.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

using Passi::EseguiOSalta;

using namespace Compensazioni;
using namespace ElementiBlocchi;

namespace {

constexpr uint32_t COLORE_SFONDO = 0xD8C8B0;
// Lengths are in twips and become pixels through Twips::InPixel. The grid has to stay inside its
// frame: 105 + 10710 = 10815 of 10935 across, and 690 + 930 = 1620 down, which also fits the lower
// lean-out frame of 1740.
constexpr int SINISTRA_CORNICE = 180;
constexpr int LARGHEZZA_CORNICE = 10935;
constexpr int ALTEZZA_CORNICE = 1770;
constexpr int ALTEZZA_CORNICE_SMAG = 1740;
constexpr int SINISTRA_GRIGLIA = 105;
constexpr int ALTO_GRIGLIA = 690;
constexpr int LARGHEZZA_GRIGLIA = 10710;
constexpr int ALTEZZA_GRIGLIA = 930;
constexpr int LATO_MARCATORE = 165;
constexpr int ALTO_VISTA = 420;         // top of the first frame of a view
constexpr int ALTO_SENSIBILITA = 7620;  // top of the sensitivity frame in view 0

QFont Carattere() { return DisegnoQt::Carattere("Comic Sans MS", 11.25, true); }
QFont CarattereMinMax() { return DisegnoQt::Carattere("Comic Sans MS", 9.75, true); }

// Packs red in the low byte and blue in bits 16 to 23, dropping alpha: red 176, green 200, blue
// 216 give 0xD8C8B0.
uint32_t Bgr(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

// The system colours the rows take: button face (axis row) and window background.
uint32_t FacciaPulsante() { return Bgr(QApplication::palette().color(QPalette::Button)); }
uint32_t SfondoFinestra() { return Bgr(QApplication::palette().color(QPalette::Base)); }

// The style rule selects the frame by its object name, so the name must be set before this call.
// Without the name the rule would also reach the labels inside, because QLabel is a QFrame. Each
// call replaces the whole earlier style, which lets the monitor bar change colour by calling it
// again.
void Forma(QFrame* f, uint32_t riempimento, uint32_t bordo, int spessore, int raggio) {
  const QColor r = Colori::ColoreQt(riempimento);
  const QColor b = Colori::ColoreQt(bordo);
  f->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: rgb(%2,%3,%4); border: %5px solid rgb(%6,%7,%8); "
                                  "border-radius: %9px; }")
                       .arg(f->objectName())
                       .arg(r.red())
                       .arg(r.green())
                       .arg(r.blue())
                       .arg(spessore)
                       .arg(b.red())
                       .arg(b.green())
                       .arg(b.blue())
                       .arg(raggio));
}

// Draws a triangle pointing down, its tip at the middle of the bottom edge, on a transparent
// ground so that the axis cell beneath stays readable around it.
QPixmap ImmagineMarcatore() {
  const int lato = Twips::InPixel(LATO_MARCATORE);
  QPixmap p(lato, lato);
  p.fill(Qt::transparent);
  QPainter pittore(&p);
  pittore.setRenderHint(QPainter::Antialiasing);
  pittore.setBrush(QColor(200, 0, 0));
  pittore.setPen(Qt::NoPen);
  const QPointF punte[] = {{0.0, 0.0}, {static_cast<double>(lato), 0.0}, {lato / 2.0, static_cast<double>(lato)}};
  pittore.drawPolygon(punte, 3);
  return p;
}

// The numeric value of a combo item in the user's format; empty when it is none.
std::optional<double> ValoreVoce(const QComboBox& combo, int indice) {
  // Qt gives index -1 when no entry is chosen, so callers may pass currentIndex() unchecked and
  // get no value back.
  if (indice < 0 || indice >= combo.count()) return std::nullopt;
  return Numeri::LeggiNumero(TestoQt::AByte(combo.itemText(indice)), ModGlobFunct::SeparatoreDecimale());
}

}  // namespace

// The order matters: Form_Load writes into the grids that CreaControlli makes, and Form_Resize
// comes last because its row heights and column widths replace the provisional ones of Form_Load.
// RidisegnaCompensazioni leaves RidisegnoInCorso at 0, without which Form_Resize would return at
// once.
FrmCompensa::FrmCompensa(const AmbientePagina& ambiente, QWidget* genitore)
    : FinestraFlottante(ambiente, genitore, "FrmCompensa", COLORE_SFONDO), amb_(ambiente) {
  // The stepping loop of RegolaCella ends only when an event clears RegolazioneInCorso, so any
  // function put here has to let events run while it waits.
  Attendi = [](double us) { ModGlobFunct::AttendiMicrosecondi(us); };
  TestoAbilitato = "ON";
  TestoDisabilitato = "OFF";
  CreaControlli();
  Form_Load();
  RidisegnaCompensazioni();
  Form_Resize();
  // A held key ends when the program loses the keyboard.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState stato) {
    // The key's release goes to the other program and does not arrive here; without this the loop
    // in RegolaCella would go on stepping the cell.
    if (stato != Qt::ApplicationActive) RegolazioneInCorso = false;
  });
  hide();
}

// ---- Construction -------------------------------------------------------------------

void FrmCompensa::CreaControlli() {
  // Every frame and table control gets its object name here. Forma's style rules depend on the
  // names, so a renamed frame must be renamed before it is styled.
  QWidget& area = Area();
  auto etichetta = [](QWidget* genitore, const char* nome, int l, int t, int w, int h) {
    auto* e = new QLabel(genitore);
    e->setObjectName(nome);
    e->setFont(Carattere());
    Twips::Posiziona(*e, l, t, w, h);
    return e;
  };
  auto combo = [](QWidget* genitore, const char* nome, int l, int t, int w) {
    auto* c = new QComboBox(genitore);
    c->setObjectName(nome);
    c->setFont(Carattere());
    // Entry k holds k + 1. The HSC_Permanenza bar, which runs from 1 to 32, relies on this in
    // CmbSmagAcc: bar value 5 selects index 4.
    for (int i = 1; i <= 32; ++i) c->addItem(QString::number(i));
    Twips::Posiziona(*c, l, t, w, 360);
    return c;
  };
  auto forma = [](QWidget* genitore, const char* nome) {
    auto* f = new QFrame(genitore);
    f->setObjectName(nome);
    return f;
  };

  SHP[1] = forma(&area, "SHP1");
  Forma(SHP[1], 0xFFFFFF, 0x808080, 1, 12);

  struct DatiCornice {
    QFrame** Cornice;
    const char* Nome;
    int Alto, Altezza, Forma;
  };
  // The last number is the frame's index in SHP, where 1 is already taken by the page's
  // background. FrmGrdPres and FrmGrdMultiAir share the top 4020 because RidisegnaCompensazioni
  // shows at most one of them at a time.
  const DatiCornice cornici[] = {
      {&FrmGrdTemp, "FrmGrdTemp", 420, ALTEZZA_CORNICE, 0},
      {&FrmGrdTempRid, "FrmGrdTempRid", 2220, ALTEZZA_CORNICE, 2},
      {&FrmGrdPres, "FrmGrdPres", 4020, ALTEZZA_CORNICE, 3},
      {&FrmGrdMultiAir, "FrmGrdMultiAir", 4020, ALTEZZA_CORNICE, 5},
      {&FrmGrdSmag, "FrmGrdSmag", 5820, ALTEZZA_CORNICE_SMAG, 4},
      {&FrmSenseDeffo, "FrmSenseDeffo", 7620, ALTEZZA_CORNICE, 6},
  };
  for (const DatiCornice& d : cornici) {
    auto* f = new QFrame(&area);
    f->setObjectName(d.Nome);
    f->setFrameShape(QFrame::NoFrame);
    Twips::Posiziona(*f, SINISTRA_CORNICE, d.Alto, LARGHEZZA_CORNICE, d.Altezza);
    *d.Cornice = f;
    const std::string nome = "SHP" + std::to_string(d.Forma);
    // Made before the frame's other children, so it lies beneath them: Qt stacks siblings in the
    // order of their creation.
    QFrame* s = forma(f, nome.c_str());
    Forma(s, 0xF4ECE4, 0x805030, 1, 10);
    Twips::Posiziona(*s, 0, 0, LARGHEZZA_CORNICE, d.Altezza);
    SHP[static_cast<size_t>(d.Forma)] = s;
  }

  // The four table frames alike: title, enable box, grid, marker.
  struct DatiTabella {
    QFrame* Cornice;
    QLabel** Titolo;
    const char* NomeTitolo;
    QCheckBox** Box;
    const char* NomeBox;
    GrigliaFlex** Griglia;
    const char* NomeGriglia;
    QLabel** Marcatore;
    const char* NomeMarcatore;
  };
  // The order of these rows sets the table numbers: row i becomes table i + 1 in the handlers, in
  // Griglie and in Abilitazioni. It has to agree with the TABELLA_ constants and with the axis
  // captions listed in Form_Load and CaricaLingua. The frame pointers are copied by value, so the
  // frames must exist before this point.
  const DatiTabella tabelle[] = {
      {FrmGrdTemp, &LblGrdTemp, "LblGrdTemp", &ChkGrdTemp, "ChkGrdTemp", &GrdTemp, "GrdTemp", &PctGrdTemp,
       "PctGrdTemp"},
      {FrmGrdTempRid, &LblGrdTempRid, "LblGrdTempRid", &ChkGrdTempRid, "ChkGrdTempRid", &GrdTempRid, "GrdTempRid",
       &PctGrdTempRid, "PctGrdTempRid"},
      {FrmGrdPres, &LblGrdPres, "LblGrdPres", &ChkGrdPres, "ChkGrdPres", &GrdPres, "GrdPres", &PctGrdPres,
       "PctGrdPres"},
      {FrmGrdSmag, &LblGrdSmag, "LblGrdSmag", &ChkGrdSmag, "ChkGrdSmag", &GrdSmag, "GrdSmag", &PctGrdSmag,
       "PctGrdSmag"},
      {FrmGrdMultiAir, &LblGrdMultiAir, "LblGrdMultiAir", &ChkGrdMultiAir, "ChkGrdMultiAir", &GrdMultiAir,
       "GrdMultiAir", &PctGrdMultiAir, "PctGrdMultiAir"},
  };
  const QPixmap marcatore = ImmagineMarcatore();
  for (size_t i = 0; i < 5; ++i) {
    const DatiTabella& d = tabelle[i];
    *d.Titolo = etichetta(d.Cornice, d.NomeTitolo, 120, 45, d.Cornice == FrmGrdSmag ? 3600 : 8400, 405);
    auto* box = new QCheckBox(d.Cornice);
    box->setObjectName(d.NomeBox);
    box->setFont(Carattere());
    Twips::Posiziona(*box, 9060, 45, 1800, 405);
    *d.Box = box;
    auto* g = new GrigliaFlex(2, COLONNE_GRIGLIA, d.Cornice, d.NomeGriglia);
    g->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
    Twips::Posiziona(*g, SINISTRA_GRIGLIA, ALTO_GRIGLIA, LARGHEZZA_GRIGLIA, ALTEZZA_GRIGLIA);
    *d.Griglia = g;
    auto* m = new QLabel(d.Cornice);
    m->setObjectName(d.NomeMarcatore);
    m->setPixmap(marcatore);
    Twips::Posiziona(*m, SINISTRA_GRIGLIA + 840, ALTO_GRIGLIA + 15, LATO_MARCATORE, LATO_MARCATORE);
    m->raise();
    *d.Marcatore = m;
    Griglie[i] = g;
    Abilitazioni[i] = box;
    // Table numbers start at 1 while the arrays start at 0; the handlers take the number and
    // subtract 1 themselves. The lambdas copy it, as the loop variable is gone when they run.
    const int32_t numero = static_cast<int32_t>(i) + 1;
    connect(box, &QCheckBox::clicked, this, [this, numero] { ChkGriglia_Click(numero); });
    connect(g, &GrigliaFlex::EnterCell, this, [this, g] { EvidenziaCellaGriglia(*g); });
    connect(g, &GrigliaFlex::GotFocus, this, [this, g] { EvidenziaCellaGriglia(*g); });
    connect(g, &GrigliaFlex::MouseDown, this, [this, g] { EvidenziaCellaGriglia(*g); });
    connect(g, &GrigliaFlex::LeaveCell, this, [this, g](int r, int c) { RipristinaCellaGriglia(*g, r, c); });
    connect(g, &GrigliaFlex::LostFocus, this, [this, g] {
      // A held key ends when its grid loses the keyboard.
      RegolazioneInCorso = false;
      RipristinaCellaGriglia(*g, g->currentRow(), g->currentColumn());
    });
    connect(g, &GrigliaFlex::KeyDown, this, [this, numero](int k, int s) { Griglia_KeyDown(numero, k, s); });
    connect(g, &GrigliaFlex::KeyUp, this, [this, numero](int k, int s) { Griglia_KeyUp(numero, k, s); });
  }

  // MultiAir thresholds (hidden in the design).
  LblGrdMultiAir->resize(Twips::InPixel(3800), LblGrdMultiAir->height());
  // The title, cut to 3800 twips, ends at 120 + 3800 = 3920, clear of this label at 3960. The last
  // combo ends at 7460 + 1150 = 8610, before the enable box at 9060.
  lblRpmSoh = etichetta(FrmGrdMultiAir, "lblRpmSoh", 3960, 45, 1100, 405);
  CmbRpmSoh = combo(FrmGrdMultiAir, "CmbRpmSoh", 5080, 45, 1200);
  lblVacSoh = etichetta(FrmGrdMultiAir, "lblVacSoh", 6340, 45, 1100, 405);
  cmbVacSoh = combo(FrmGrdMultiAir, "cmbVacSoh", 7460, 45, 1150);
  for (QWidget* w : std::initializer_list<QWidget*>{lblRpmSoh, CmbRpmSoh, lblVacSoh, cmbVacSoh}) w->hide();
  // activated is emitted for a choice made by the user and not for setCurrentIndex, so a fill does
  // not come back as an edit. The same holds for clicked and setChecked on the enable boxes.
  connect(CmbRpmSoh, &QComboBox::activated, this, [this] { CmbRpmSoh_Click(); });
  connect(cmbVacSoh, &QComboBox::activated, this, [this] { cmbVacSoh_Click(); });

  // Lean-out frame: the two spreading buttons and the threshold combo.
  auto pulsante = [](QWidget* genitore, const char* nome, int l, int t, int w, int h) {
    auto* p = new QPushButton(genitore);
    p->setObjectName(nome);
    p->setFont(CarattereMinMax());
    // Without a focus policy a click leaves the keyboard with the grid, so the chosen cell is not
    // taken as left and keeps its highlight.
    p->setFocusPolicy(Qt::NoFocus);
    Twips::Posiziona(*p, l, t, w, h);
    return p;
  };
  // The top line of this frame is tightly packed: the title ends at 120 + 3600 = 3720, the buttons
  // at 5940 and 8220, the combo at 9000, and the enable box starts at 9060. Widening one of them
  // means moving the rest.
  CmdAutoMinMaxSmagTInj = pulsante(FrmGrdSmag, "CmdAutoMinMaxSmagTInj", 3720, 30, 2220, 435);
  CmdAutoMinMaxSmagPerc = pulsante(FrmGrdSmag, "CmdAutoMinMaxSmagPerc", 6000, 30, 2220, 435);
  CmbSmagAcc = combo(FrmGrdSmag, "CmbSmagAcc", 8280, 45, 720);
  CmbSmagAcc->hide();
  connect(CmdAutoMinMaxSmagTInj, &QPushButton::clicked, this, [this] { CmdAutoMinMaxSmagTInj_Click(); });
  connect(CmdAutoMinMaxSmagPerc, &QPushButton::clicked, this, [this] { CmdAutoMinMaxSmagPerc_Click(); });
  connect(CmbSmagAcc, &QComboBox::activated, this, [this] { CmbSmagAcc_Click(); });

  // The lean-out monitor panel, in the grid's place (hidden in the design).
  PctSlider = forma(FrmGrdSmag, "PctSlider");
  Forma(PctSlider, 0xF4ECE4, 0xF4ECE4, 0, 0);
  Twips::Posiziona(*PctSlider, SINISTRA_GRIGLIA, ALTO_GRIGLIA, LARGHEZZA_GRIGLIA, ALTEZZA_GRIGLIA);
  LBL_SmagMonitor = etichetta(PctSlider, "LBL_SmagMonitor", 60, 45, 2520, 375);
  SHP_Contorno = forma(PctSlider, "SHP_Contorno");
  Forma(SHP_Contorno, 0x808080, 0x000000, 2, 0);
  Twips::Posiziona(*SHP_Contorno, 2640, 15, 7935, 375);
  SHP_Interno = forma(SHP_Contorno, "SHP_Interno");
  Forma(SHP_Interno, 0x60, 0x000000, 1, 0);
  Twips::Posiziona(*SHP_Interno, 30, 30, 510, 300);
  SHP_Interno->hide();
  auto testo = [](QWidget* genitore, const char* nome, int l, int t, int w) {
    auto* e = new QLineEdit(genitore);
    e->setObjectName(nome);
    e->setFont(Carattere());
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignCenter);
    Twips::Posiziona(*e, l, t, w, 405);
    return e;
  };
  auto barra = [](QWidget* genitore, const char* nome, int l, int t, int w, int minimo, int massimo, int valore) {
    auto* b = new QScrollBar(Qt::Horizontal, genitore);
    b->setObjectName(nome);
    // The range goes in before the value, because Qt clamps a value to the range in force at that
    // moment; a negative one would be lost under the default range.
    b->setRange(minimo, massimo);
    b->setSingleStep(1);
    b->setPageStep(1);
    b->setValue(valore);
    Twips::Posiziona(*b, l, t, w, 285);
    return b;
  };
  // Each caption keeps a few pixels clear of its box.
  LBL_Correzione = etichetta(PctSlider, "LBL_Correzione", 60, 480, 1500, 375);
  TXT_Correzione = testo(PctSlider, "TXT_Correzione", 1590, 450, 960);
  HSC_Correzione = barra(PctSlider, "HSC_Correzione", 2610, 510, 2580, -30, 30, 0);
  LBL_Permanenza = etichetta(PctSlider, "LBL_Permanenza", 5340, 480, 1680, 375);
  TXT_Permanenza = testo(PctSlider, "TXT_Permanenza", 7050, 450, 720);
  HSC_Permanenza = barra(PctSlider, "HSC_Permanenza", 7830, 510, 2790, 1, 32, 5);
  // The bar already stands at 5 and its handler is not connected yet, so the text is set by hand
  // to match.
  TXT_Permanenza->setText("5");
  PctSlider->hide();
  // Connected only after the bars have their first values. Otherwise building them would run
  // handlers that read grids and blocks before the page is ready.
  connect(HSC_Correzione, &QScrollBar::valueChanged, this, [this] { HSC_Correzione_Change(); });
  connect(HSC_Permanenza, &QScrollBar::valueChanged, this, [this] { HSC_Permanenza_Change(); });

  // Sensitivity and defaults.
  LblSens = etichetta(FrmSenseDeffo, "LblSens", 120, 45, 6000, 405);
  SldBadBit = new QSlider(Qt::Horizontal, FrmSenseDeffo);
  SldBadBit->setObjectName("SldBadBit");
  // The slider counts tenths: 1 to 25 is shown as 0.1 to 2.5, while the block is sent the whole
  // number.
  SldBadBit->setRange(1, 25);
  SldBadBit->setSingleStep(1);
  SldBadBit->setPageStep(1);
  SldBadBit->setTickPosition(QSlider::TicksBelow);
  SldBadBit->setValue(1);
  Twips::Posiziona(*SldBadBit, 120, 600, 5400, 555);
  // The filter catches the mouse or key release, and only that marks the value for writing.
  // valueChanged just updates the text, so dragging across the scale does not send a write for
  // each position.
  SldBadBit->installEventFilter(this);
  LblBadBit_Val = etichetta(FrmSenseDeffo, "LblBadBit_Val", 5640, 660, 900, 405);
  LblBadBit_Val->setText(TestoQt::DaByte(Numeri::TestoBreve(0.1, ModGlobFunct::SeparatoreDecimale())));
  connect(SldBadBit, &QSlider::valueChanged, this, [this] { SldBadBit_Change(); });
  LblRipristina = etichetta(FrmSenseDeffo, "LblRipristina", 6000, 660, 3780, 405);
  LblRipristina->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  CmdRipristinaTutto = pulsante(FrmSenseDeffo, "CmdRipristinaTutto", 9900, 480, 735, 735);
  CmdRipristinaTutto->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  CmdRipristinaTutto->setIconSize(QSize(Twips::InPixel(480), Twips::InPixel(480)));
  connect(CmdRipristinaTutto, &QPushButton::clicked, this, [this] { CmdRipristinaTutto_Click(); });

  SHP[1]->lower();
}

// ---- Load, language, combo lists --------------------------------------------------------

void FrmCompensa::Form_Load() {
  // Runs from the constructor and again from PreparaPagina after Esc, so it must put back
  // everything a fresh page expects: zeros in the cells, no highlighted cell, no record of a fill
  // and no table waiting to be written.
  RiempiComboSwitch(amb_.Tabelle.RigheFileTabelle);
  ColonnaPuntoLavoro = 0;
  ColonnaSelezionata = -1;
  RigaSelezionata = -1;
  const std::array<const char*, 5> assi{"C", "C", "Bar", "ms", "Bar"};
  for (size_t i = 0; i < 5; ++i) {
    GrigliaFlex& g = *Griglie[i];
    // Column 0 holds the row captions and the data start at column 1, which is why the cell code
    // tests for a column of at least 1. These captions stand until CaricaLingua puts in the
    // translated ones.
    g.ImpostaTesto(0, 0, assi[i]);
    g.ImpostaTesto(1, 0, "%");
    g.setColumnWidth(0, Twips::InPixel(840));
    for (int r = 0; r < 2; ++r) g.setRowHeight(r, Twips::InPixel(435));
    g.Allineamento(0, 0, Qt::AlignRight | Qt::AlignVCenter);
    g.Allineamento(1, 0, Qt::AlignCenter);
    for (int c = 1; c < COLONNE_GRIGLIA; ++c) {
      g.ColoreSfondo(0, c, FacciaPulsante());
      g.Allineamento(0, c, Qt::AlignRight | Qt::AlignVCenter);
      g.ImpostaTesto(0, c, "0");
      g.ColoreSfondo(1, c, SfondoFinestra());
      g.Allineamento(1, c, Qt::AlignCenter);
      g.ImpostaTesto(1, c, "0");
      g.ColoreTesto(0, c, 0);
      g.ColoreTesto(1, c, 0);
      g.setColumnWidth(c, Twips::InPixel(585));
    }
    RipristinaCellaGriglia(g, g.currentRow(), g.currentColumn());
  }
  // Nothing is built from the page before its first fill.
  riempimento_ = RiempimentoCompensazioni{};
  TabelleDaScrivere = 0;
}

void FrmCompensa::RiempiCmbSwtch() { RiempiComboSwitch(amb_.Tabelle.RigheFileTabelle); }

// A line equal to the key announces the list, which is the line right after it. A key that is
// absent leaves its combo as it was, and a key on the last line shows an error and is passed over.
// The vacuum list is loaded with the divisor 1000, and its entries are multiplied by 1000 again
// wherever they are compared or written.
void FrmCompensa::RiempiComboSwitch(const std::vector<std::string>& righe) {
  const struct {
    const char* Chiave;
    QComboBox* Combo;
    int Divisore;
  } chiavi[] = {{"[Vacuum Compensazione]", cmbVacSoh, 1000}, {"[Rpm Compensazione]", CmbRpmSoh, 1}};
  for (const auto& k : chiavi) {
    for (size_t i = 0; i < righe.size(); ++i) {
      if (righe[i] != k.Chiave) continue;
      if (i + 1 >= righe.size()) {
        Messaggi::Mostra("Error:  RiempiComboSwitch_Err", PulsantiMessaggio::Ok, IconaMessaggio::Critico);
        continue;
      }
      ModGlobFunct::RiempiComboDaElenco(righe[i + 1], *k.Combo, k.Divisore);
    }
  }
}

void FrmCompensa::CaricaLingua() {
  const ContestoLingue& l = amb_.Lingue;
  const int16_t i = ModLingue::TrovaMarcatore(l.Dizionario, "[Frm_InjSet]");
  const int16_t m = ModLingue::TrovaMarcatore(l.Dizionario, "[FrmCompensaTbl]");
  auto voce = [&](int16_t marcatore, int k) {
    return ModLingue::TestoSchermo(l.Font, ModLingue::VoceDopoMarcatore(l.Dizionario, marcatore, k));
  };
  EseguiOSalta([&] { LblSens->setText(voce(i, 11)); });
  LblGrdTemp->setText(voce(m, 1));
  LblGrdTempRid->setText(voce(m, 2));
  LblGrdPres->setText(voce(m, 3));
  LblGrdSmag->setText(voce(m, 4));
  // Kept as dictionary text, because AggiornaCheckBox converts it to screen text at each refresh;
  // converting it here as well would do it twice.
  TestoAbilitato = ModLingue::VoceDopoMarcatore(l.Dizionario, m, 5);
  for (QCheckBox* b : Abilitazioni) b->setText(voce(m, 5));
  CmdAutoMinMaxSmagTInj->setText(voce(m, 7));
  CmdAutoMinMaxSmagPerc->setText(voce(m, 8));
  LblRipristina->setText(voce(m, 9));
  LBL_Permanenza->setText(voce(m, 11));
  LBL_Correzione->setText(voce(m, 12));
  LBL_SmagMonitor->setText(voce(m, 13));
  LblGrdMultiAir->setText(voce(m, 14));
  const std::string asseTemp = ModLingue::VoceDopoMarcatore(l.Dizionario, m, 15);
  const std::string corr = ModLingue::VoceDopoMarcatore(l.Dizionario, m, 16);
  const std::string assePres = ModLingue::VoceDopoMarcatore(l.Dizionario, m, 17);
  const std::string asseSmag = ModLingue::VoceDopoMarcatore(l.Dizionario, m, 18);
  // In the order of Griglie: the two temperature tables share one caption, and so do the pressure
  // and MultiAir tables.
  const std::array<const std::string*, 5> assi{&asseTemp, &asseTemp, &assePres, &asseSmag, &assePres};
  for (size_t k = 0; k < 5; ++k) {
    Griglie[k]->item(0, 0)->setText(ModLingue::TestoSchermo(l.Font, *assi[k]));
    Griglie[k]->item(1, 0)->setText(ModLingue::TestoSchermo(l.Font, corr));
  }
  TestoDisabilitato = ModLingue::VoceDopoMarcatore(l.Dizionario, m, 19);
  // With this flag set, entry 20 replaces the title taken from entry 14, so the test has to follow
  // that assignment. The flag is read from the block at each call, and PreparaPagina calls this at
  // each opening, so the title follows the configuration.
  if ((amb_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG) & Configurazione::BIT_MULTIAIR_2) != 0)
    LblGrdMultiAir->setText(voce(m, 20));
  lblRpmSoh->setText(voce(m, 21));
  lblVacSoh->setText(voce(m, 22));
  ModMain::ApplicaFontForm(*this, l.Font.Charset, l.Font.Nome);
}

// ---- Entry, activation, close ------------------------------------------------------------

void FrmCompensa::PreparaPagina() {
  if (scaricata_) {
    // Unloaded by Esc: the next opening loads the page again.
    scaricata_ = false;
    Form_Load();
  }
  // The fill comes after Form_Load, which would otherwise wipe the cells back to zero and empty
  // the record of the fill.
  CaricaLingua();
  AggiornaTabelledaVettori();
  RidisegnaCompensazioni();
}

void FrmCompensa::Form_Activate() {
  AggiornaTabelledaVettori();
  const ContestoLingue& l = amb_.Lingue;
  Caption(ModLingue::TestoSchermo(l.Font, l.Dizionario.VoceDizionario(0, 0) + VERSIONE));
  amb_.AbilitaDisabilitaForm(false);
}

void FrmCompensa::Form_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
  // A close by the user becomes a hide: Cancel = 1 keeps the page in memory and the Parito tab is
  // selected. Other unload modes go through and pass true to AbilitaDisabilitaForm, where
  // Form_Activate passed false.
  if (UnloadMode == UNLOAD_UTENTE) {
    // The wait may let events run, and one of them may delete the page; after it no member may be
    // touched until the pointer has been tested.
    QPointer<FrmCompensa> vivo(this);
    if (Attendi) Attendi(10000);
    if (!vivo) return;
    amb_.SelezioneScheda(Parito);
    Cancel = 1;
    hide();
  }
  amb_.AbilitaDisabilitaForm(true);
}

void FrmCompensa::TastoEsc() {
  // Esc unloads the page (it loads again on the next opening) and opens the home menu.
  RegolazioneInCorso = false;
  scaricata_ = true;
  FinestraFlottante::TastoEsc();
}

void FrmCompensa::hideEvent(QHideEvent* evento) {
  // A hidden page does not receive the key's release, so a step still running in RegolaCella has
  // to be ended here.
  RegolazioneInCorso = false;
  FinestraFlottante::hideEvent(evento);
}

void FrmCompensa::changeEvent(QEvent* evento) {
  // Covers a move to another window of the same program, during which the application stays active
  // and the handler connected in the constructor does not run.
  if (evento->type() == QEvent::ActivationChange && !isActiveWindow()) RegolazioneInCorso = false;
  FinestraFlottante::changeEvent(evento);
}

bool FrmCompensa::eventFilter(QObject* oggetto, QEvent* evento) {
  // Any key release on the slider counts, even one that left the value as it was. The event is
  // still passed on, so the slider behaves as usual.
  if (oggetto == SldBadBit && (evento->type() == QEvent::MouseButtonRelease || evento->type() == QEvent::KeyRelease)) {
    // SldBadBit_MouseUp and SldBadBit_KeyUp: the moved value waits for the refresh.
    if (AggiornamentoInCorso != -1) TagSldBadBit = "1";
  }
  return FinestraFlottante::eventFilter(oggetto, evento);
}

// ---- Layout ----------------------------------------------------------------------------

void FrmCompensa::Form_Resize() {
  // Set while this method or RidisegnaCompensazioni is placing controls, so a resize caused by the
  // layout itself does not start a second one.
  if (RidisegnoInCorso >= 1) return;
  RidisegnoInCorso = 1;
  const int larghezza = LARGHEZZA_GRIGLIA;
  const int altezza = ALTEZZA_GRIGLIA;
  // With the current height this gives (930 - 60) / 2 = 435 twips for each of the two rows.
  const int riga = static_cast<int>(Numeri::ArrotondaPari(Numeri::Singolo((altezza - 60) / 2.0)));
  // The caption column takes 8 per cent of the grid and each data column 6, rounded to whole
  // twips: 856.8 becomes 857 and 642.6 becomes 643.
  const int intestazione = static_cast<int>(Numeri::ArrotondaPari(Numeri::Singolo(larghezza * 8.0 / 100.0)));
  const int dati = static_cast<int>(Numeri::ArrotondaPari(Numeri::Singolo(larghezza * 6.0 / 100.0)));
  for (GrigliaFlex* g : Griglie) {
    EseguiOSalta([&] {
      for (int r = 0; r < 2; ++r) g->setRowHeight(r, Twips::InPixel(riga));
      g->setColumnWidth(0, Twips::InPixel(intestazione));
      for (int c = 1; c < COLONNE_GRIGLIA; ++c) g->setColumnWidth(c, Twips::InPixel(dati));
    });
  }
  for (QLabel* m : {PctGrdTemp, PctGrdTempRid, PctGrdPres, PctGrdSmag, PctGrdMultiAir}) {
    EseguiOSalta([&] {
      const QRect r = Twips::GeometriaTwips(*m);
      Twips::Posiziona(*m, r.x(), ALTO_GRIGLIA + 15, LATO_MARCATORE, LATO_MARCATORE);
    });
  }
  // PosizionaMarcatore computes the marker's place from these two widths, so they must be the ones
  // just given to the columns.
  LarghezzaColonnaDati = dati;
  LarghezzaColonnaIntestazione = intestazione;
  RidisegnoInCorso = 0;
}

void FrmCompensa::RidisegnaCompensazioni() {
  // Holds off Form_Resize while frames move and the area changes size; the last line lifts it
  // again, and a return added in between would leave resizing blocked.
  RidisegnoInCorso = 1;
  // The MultiAir table takes the place of the pressure table when either block reports the option
  // and the ECU family is HW3 or HW5. One of the two flags alone is enough, but the family test
  // applies to both.
  const bool multiAir = ((amb_.Modello.Valore(BLOCCO_SERVIZIO, Servizio::OPZIONI) & Servizio::BIT_MULTIAIR_1) != 0 ||
                         (amb_.Modello.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG) &
                          Configurazione::BIT_MULTIAIR_2) != 0) &&
                        (amb_.Globali.FamigliaEcu == FAMIGLIA_HW3 || amb_.Globali.FamigliaEcu == FAMIGLIA_HW5);
  const int32_t v = Visualizza;
  const bool tutte = v == VISTA_TUTTE;
  const bool acc = v == VISTA_ACCELERAZIONE;
  const bool sens = v == VISTA_SENSIBILITA;
  // Changes only the top of a control and keeps its left edge and size.
  auto alto = [](QWidget* w, int t) {
    const QRect r = Twips::GeometriaTwips(*w);
    Twips::Posiziona(*w, r.x(), t, r.width(), r.height());
  };
  EseguiOSalta([&] {
    FrmGrdTemp->setVisible(tutte);
    FrmGrdTempRid->setVisible(tutte);
    FrmGrdPres->setVisible(tutte && !multiAir);
    FrmGrdMultiAir->setVisible(tutte && multiAir);
    FrmGrdSmag->setVisible(tutte || acc);
    FrmSenseDeffo->setVisible(tutte || sens);
    // The tops are set again because a single-table view may have moved the lean-out or the
    // sensitivity frame up to ALTO_VISTA.
    if (tutte) {
      alto(FrmGrdTemp, 420);
      alto(FrmGrdTempRid, 2220);
      alto(FrmGrdPres, 4020);
      alto(FrmGrdMultiAir, 4020);
      alto(FrmGrdSmag, 5820);
      alto(FrmSenseDeffo, ALTO_SENSIBILITA);
    } else if (acc) {
      alto(FrmGrdSmag, ALTO_VISTA);
    } else if (sens) {
      alto(FrmSenseDeffo, ALTO_VISTA);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{GrdTemp, GrdTempRid, GrdPres}) w->setVisible(tutte);
    GrdSmag->setVisible(tutte || acc);
    for (QWidget* w : std::initializer_list<QWidget*>{SldBadBit, LblBadBit_Val, LblSens}) w->setVisible(tutte || sens);
    for (QWidget* w : std::initializer_list<QWidget*>{PctGrdTemp, PctGrdTempRid, PctGrdPres, PctGrdSmag})
      w->setVisible(tutte);
    CmdRipristinaTutto->setVisible(tutte);
    LblRipristina->setVisible(tutte);
    PctSlider->setVisible(acc);
    // The monitor panel covers the same rectangle as the lean-out grid, which stays visible in
    // this view, so the panel has to be brought to the front.
    if (acc) PctSlider->raise();
    CmdAutoMinMaxSmagTInj->setVisible(tutte);
    CmdAutoMinMaxSmagPerc->setVisible(tutte);
    CmbSmagAcc->setVisible(tutte);
  });
  const int altezzaTemp = Twips::GeometriaTwips(*FrmGrdTemp).height();
  // With a frame height of 1770 the full view gives 1770 + 7620 + 200 = 9590, and a single-table
  // view 1770 + 420 + 200 = 2390. The page height adds 640 to that.
  AltezzaShp1 = altezzaTemp + (tutte ? ALTO_SENSIBILITA : ALTO_VISTA) + 200;
  Twips::Posiziona(*SHP[1], 90, 330, LARGHEZZA_PROGETTO - 180, AltezzaShp1 - 150);
  AltezzaPagina = AltezzaShp1 + 640;
  DimensioniArea(LARGHEZZA_PROGETTO, AltezzaPagina - ALTEZZA_TITOLO);
  if (QWidget* contenitore = parentWidget()) ModGlobFunct::CentraForm(*this, *contenitore);
  for (QWidget* w : std::initializer_list<QWidget*>{GrdMultiAir, GrdPres, GrdTemp, GrdTempRid}) w->setEnabled(true);
  RidisegnoInCorso = 0;
}

// ---- Blocks and page ---------------------------------------------------------------------

StatoCompensazioni FrmCompensa::LeggiPagina() const {
  // Takes the cells as text, exactly as shown; turning them into numbers is left to the code that
  // receives them. Column 0 of the result stays unset, since it holds only captions.
  StatoCompensazioni stato;
  for (size_t i = 0; i < 5; ++i) {
    for (int r = 0; r < 2; ++r)
      for (int col = 1; col < COLONNE_GRIGLIA; ++col)
        stato.Griglie[i].Celle[static_cast<size_t>(r)][static_cast<size_t>(col)] = Griglie[i]->Testo(r, col);
    stato.Abilitata[i] = Abilitazioni[i]->isChecked();
  }
  // With no entry chosen the threshold stays as StatoCompensazioni initialises it. That is how a
  // value outside the list passes through a table write without being replaced by a list entry.
  if (const auto v = ValoreVoce(*CmbSmagAcc, CmbSmagAcc->currentIndex()))
    stato.SogliaSmagrimento = static_cast<int32_t>(Numeri::InteroPari32(*v));
  return stato;
}

// Writes the cells only. The boxes and the threshold are set by AggiornaTabelledaVettori, under
// the flag that silences their handlers.
void FrmCompensa::ScriviPagina(const StatoCompensazioni& stato) {
  for (size_t i = 0; i < 5; ++i)
    for (int r = 0; r < 2; ++r)
      for (int col = 1; col < COLONNE_GRIGLIA; ++col)
        Griglie[i]->ImpostaTesto(r, col, stato.Griglie[i].Celle[static_cast<size_t>(r)][static_cast<size_t>(col)]);
}

// Only an exact match is selected: with entries 1 to 32, a threshold of 5 selects index 4, while 0
// selects none and is merely displayed.
void FrmCompensa::SelezionaSogliaSmagrimento(int32_t soglia) {
  for (int k = 0; k < CmbSmagAcc->count(); ++k) {
    const auto v = ValoreVoce(*CmbSmagAcc, k);
    if (v && *v == soglia) {
      CmbSmagAcc->setCurrentIndex(k);
      return;
    }
  }
  // A threshold the list lacks (the shipped calibration holds 0): no entry chosen, so
  // that the table's writes keep the ECU's own.
  ModElenchi::MostraFuoriElenco(*CmbSmagAcc, QString::number(soglia));
}

// Takes everything the page shows from the blocks in one pass. RiempiDaBlocchi also renews
// riempimento_, against which PaginaAttuale and AggiornaVettoridaTabelle later check that the
// blocks are still the ones shown here.
void FrmCompensa::AggiornaTabelledaVettori() {
  setCursor(Qt::WaitCursor);
  // The messages already waiting first: a click queued before the fill meets the page as it was.
  if (PompaMessaggi* pompa = Pompa::Attuale()) pompa->ElaboraMessaggi(0);
  const ModelloEcu& m = amb_.Modello;
  StatoCompensazioni stato;
  RiempiDaBlocchi(m, ModGlobFunct::SeparatoreDecimale(), stato, &riempimento_);
  ScriviPagina(stato);
  // What the page showed before is gone: a write still refused belongs to it.
  TabelleDaScrivere = 0;
  // From here until it returns to 0, changes to the controls count as the fill's own. Without it,
  // moving HSC_Correzione below would spread the corrections and ask for a write of the lean-out
  // table.
  AggiornamentoInCorso = -1;
  for (size_t i = 0; i < 5; ++i) Abilitazioni[i]->setChecked(stato.Abilitata[i]);
  // The MultiAir table exists only with the new firmware: its box writes nothing otherwise.
  ChkGrdMultiAir->setEnabled(amb_.Globali.FwNuovoHw3);
  const int32_t soglia = m.Valore(BLOCCO_COMP_SMAGRIMENTO, Compensazione::CHIUSURA);
  EseguiOSalta([&] { SelezionaSogliaSmagrimento(soglia); });
  EseguiOSalta([&] {
    // The two thresholds show only when the configuration block reports MultiAir, the family is
    // HW3 or HW5, and the service block's own option is off. This is narrower than the test that
    // shows the MultiAir table.
    const bool soglie = (m.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::FLAG) & Configurazione::BIT_MULTIAIR_2) != 0 &&
                        (amb_.Globali.FamigliaEcu == FAMIGLIA_HW3 || amb_.Globali.FamigliaEcu == FAMIGLIA_HW5) &&
                        (m.Valore(BLOCCO_SERVIZIO, Servizio::OPZIONI) & Servizio::BIT_MULTIAIR_1) == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{CmbRpmSoh, lblRpmSoh, cmbVacSoh, lblVacSoh})
      w->setVisible(soglie);
    const int32_t giri = m.Valore(BLOCCO_SERVIZIO, Servizio::SOGLIA_RPM_MULTIAIR);
    const int32_t vuoto = m.Valore(BLOCCO_SERVIZIO, Servizio::SOGLIA_VACUUM_MULTIAIR);
    // The first entry not below the ECU's value is chosen, because a written entry is stored
    // rounded down to a multiple of 16. An entry of 1500 is stored as 93 * 16 = 1488, and on the
    // next fill 1488 finds 1500 again, not the entry before it. This relies on a list in ascending
    // order.
    CmbRpmSoh->setCurrentIndex(-1);
    for (int k = 0; k < CmbRpmSoh->count(); ++k) {
      const auto v = ValoreVoce(*CmbRpmSoh, k);
      if (v && *v >= giri) {
        CmbRpmSoh->setCurrentIndex(k);
        break;
      }
    }
    // A threshold above every entry: shown as the ECU holds it.
    if (CmbRpmSoh->currentIndex() < 0) ModElenchi::MostraFuoriElenco(*CmbRpmSoh, QString::number(giri));
    cmbVacSoh->setCurrentIndex(-1);
    for (int k = 0; k < cmbVacSoh->count(); ++k) {
      const auto v = ValoreVoce(*cmbVacSoh, k);
      // Same rule with steps of 8 on thousandths: an entry of 0.3 is stored as 37 * 8 = 296, and
      // 300 >= 296 finds it again.
      if (v && *v * 1000.0 >= vuoto) {
        cmbVacSoh->setCurrentIndex(k);
        break;
      }
    }
    if (cmbVacSoh->currentIndex() < 0)
      ModElenchi::MostraFuoriElenco(
          *cmbVacSoh, TestoQt::DaByte(Numeri::TestoBreve(vuoto / 1000.0, ModGlobFunct::SeparatoreDecimale())));
  });
  HSC_Correzione->setValue(std::clamp(m.Valore(BLOCCO_COMP_SMAGRIMENTO, Compensazione::CORREZIONE_ULTIMA),
                                      HSC_Correzione->minimum(), HSC_Correzione->maximum()));
  // Follows the combo, so the threshold must have been selected before this. With no entry chosen
  // the bar stands at its nearest end: a threshold of 0 puts it at 1.
  HSC_Permanenza->setValue(CmbSmagAcc->currentIndex() >= 0
                               ? CmbSmagAcc->currentIndex() + 1
                               : std::clamp(soglia, HSC_Permanenza->minimum(), HSC_Permanenza->maximum()));
  // A value outside 1 to 25 is shown at the nearest end. The fill itself does not mark it for
  // writing, as that takes a release seen by eventFilter.
  SldBadBit->setValue(std::clamp(m.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::SENSIBILITA), SldBadBit->minimum(),
                                 SldBadBit->maximum()));
  // The bars' texts show the bars' values also when the fill left them where they were.
  EseguiOSalta([&] { HSC_Correzione_Change(); });
  EseguiOSalta([&] { HSC_Permanenza_Change(); });
  AggiornamentoInCorso = 0;
  unsetCursor();
}

// Prepares the write lists from the page; true means that a write may be requested. The blocks are
// compared again even though the edit began with PaginaAttuale, because a held key or an open
// dialog leaves time for them to be read anew.
bool FrmCompensa::AggiornaVettoridaTabelle() {
  if (!BlocchiAttuali(amb_.Modello, riempimento_, amb_.Globali.FwNuovoHw3)) return false;
  return CostruisciTrame(amb_.Modello, LeggiPagina(), riempimento_, ModGlobFunct::SeparatoreDecimale(),
                         amb_.Globali.FwNuovoHw3, amb_.Comandi);
}

// Asked before an edit is applied. On false the page has already been refilled, so the caller must
// stop and not write its old value over the new ones.
bool FrmCompensa::PaginaAttuale() {
  if (BlocchiAttuali(amb_.Modello, riempimento_, amb_.Globali.FwNuovoHw3)) return true;
  // Never filled, or the blocks were read again with other values: the page shows
  // them now, and the edit made on what it showed before is dropped.
  AggiornaTabelledaVettori();
  return false;
}

// Table n is bit n - 1, so table 4 is 0x8. A refused request sets the bit for ScriviTabelleRimaste
// and an accepted one clears it. The lists must have been built by AggiornaVettoridaTabelle just
// before.
void FrmCompensa::RichiediScrittura(int32_t numero) {
  const uint32_t bit = 1u << (numero - 1);
  if (RichiediScritturaTabella(amb_.Comandi, numero))
    TabelleDaScrivere &= ~bit;
  else
    TabelleDaScrivere |= bit;
}

void FrmCompensa::ScriviTabelleRimaste() {
  // Waits for a held key to end, so that a value in the middle of its steps is not sent, and for
  // the command slot to be free.
  if (TabelleDaScrivere == 0 || RegolazioneInCorso || amb_.Comandi.SlotComandoPendente != 0) return;
  // The lists are built again from the page as it is now, so later edits are included. When they
  // cannot be built, for instance because the blocks changed, the waiting writes are dropped, as
  // they belong to values no longer current.
  if (!AggiornaVettoridaTabelle()) {
    TabelleDaScrivere = 0;
    return;
  }
  for (int32_t n = TABELLA_TEMP_GAS; n <= TABELLA_MULTIAIR; ++n) {
    if ((TabelleDaScrivere & (1u << (n - 1))) != 0) {
      RichiediScrittura(n);
      // One table per refresh, lowest number first; the others keep their bits and get their turn
      // at later calls.
      return;
    }
  }
}

void FrmCompensa::AggiornaCheckBox(QCheckBox* box) {
  const bool on = box->isChecked();
  const QString testo = ModLingue::TestoSchermo(amb_.Lingue.Font, on ? TestoAbilitato : TestoDisabilitato);
  if (box->text() != testo) box->setText(testo);
  // Back and text colours (0xBBGGRR), set only when they change.
  const uint32_t sfondo = on ? 0xFF00 : 0xFF;
  const uint32_t penna = on ? 0 : 0xFFFFFF;
  // Both colours go into one number, so a single property shows whether the style must be set
  // again. An enabled box gives 0xFF00 (green) in the upper half and 0 (black) in the lower; a
  // disabled one gives 0xFF (red) and 0xFFFFFF (white).
  const uint64_t colori = (static_cast<uint64_t>(sfondo) << 32) | penna;
  if (box->property("Colori").isValid() && box->property("Colori").toULongLong() == colori) return;
  box->setProperty("Colori", QVariant::fromValue<qulonglong>(colori));
  const QColor s = Colori::ColoreQt(sfondo);
  const QColor t = Colori::ColoreQt(penna);
  box->setStyleSheet(QStringLiteral("QCheckBox { background-color: rgb(%1,%2,%3); color: rgb(%4,%5,%6); }")
                         .arg(s.red())
                         .arg(s.green())
                         .arg(s.blue())
                         .arg(t.red())
                         .arg(t.green())
                         .arg(t.blue()));
}

// True means the edit must be dropped. Events may run during the check, so callers hold a QPointer
// and test it before they touch a member again.
bool FrmCompensa::Rifiutato() {
  ComandiPendenti& comandi = amb_.Comandi;
  return ModMain::VerificaSospensioneAdattivita(amb_.Modello, amb_.ServiziModulo, amb_.Pagine,
                                                amb_.Tabelle.ChiediSospensioneAdattivita, comandi);
}

// ---- Enable boxes and restore-all -------------------------------------------------------------

void FrmCompensa::ChkGriglia_Click(int32_t numero) {
  if (AggiornamentoInCorso == -1) return;
  QCheckBox* box = Abilitazioni[static_cast<size_t>(numero - 1)];
  // On false the refill has set the box back to what the block holds, so the click needs no
  // undoing.
  if (!PaginaAttuale()) return;
  QPointer<FrmCompensa> vivo(this);
  if (Rifiutato()) {
    if (!vivo) return;
    AggiornamentoInCorso = -1;
    // Qt had already switched the box when the click arrived, so switching it once more brings
    // back the state before the click.
    box->setChecked(!box->isChecked());
    AggiornamentoInCorso = 0;
    return;
  }
  if (!vivo) return;
  if (AggiornaVettoridaTabelle()) RichiediScrittura(numero);
}

void FrmCompensa::CmdRipristinaTutto_Click() {
  if (!ScegliAlimentazione) return;
  // An empty name means there is nothing to load, and no command is sent.
  const std::string file = ScegliAlimentazione();
  if (file.empty()) return;
  amb_.Comandi.FileDaCaricare = file;
  // The title of the open file is cleared only if the command was accepted; after a refusal it
  // still describes what is loaded.
  if (amb_.Comandi.RichiediComando(CP_CARICA_COMPENSAZIONI, true)) amb_.Dati.TitoloFileAperto.clear();
}

// ---- Grid cells ------------------------------------------------------------------------------

int32_t FrmCompensa::NumeroGriglia(const QObject* griglia) const {
  // Returns the table number, from 1 to 5, or 0 for an object that is not one of the grids.
  for (size_t i = 0; i < 5; ++i)
    if (Griglie[i] == griglia) return static_cast<int32_t>(i) + 1;
  return 0;
}

void FrmCompensa::EvidenziaCellaGriglia(GrigliaFlex& g) {
  // Column 0 holds captions and a negative column means no selection; neither is highlighted.
  if (g.ColonnaSelezione() <= 0) return;
  // The order is 0xBBGGRR, so this is yellow: full red and green, no blue.
  g.ColoreSfondo(g.currentRow(), g.currentColumn(), 0x00FFFF);
  g.ColoreTesto(g.currentRow(), g.currentColumn(), 0);
  RigaSelezionata = g.RigaSelezione();
  ColonnaSelezionata = g.ColonnaSelezione();
}

void FrmCompensa::RipristinaCellaGriglia(GrigliaFlex& g, int riga, int colonna) {
  if (colonna <= 0) return;
  g.ColoreTesto(riga, colonna, 0);
  // Row 0 is the axis and goes back to the button colour, the correction row to the window colour.
  // The cell comes in as arguments because on LeaveCell it is the one being left, not the current
  // one.
  g.ColoreSfondo(riga, colonna, riga > 0 ? SfondoFinestra() : FacciaPulsante());
  RigaSelezionata = -1;
  ColonnaSelezionata = -1;
}

void FrmCompensa::Griglia_KeyDown(int32_t numero, int codice, int shift) {
  if (!TastoPasso(codice)) return;
  // The keyboard's own repeat of the held key: the running step repeats by itself.
  if (RegolazioneInCorso) return;
  GrigliaFlex& g = *Griglie[static_cast<size_t>(numero - 1)];
  if (g.ColonnaSelezione() < 1 || g.RigaSelezione() < 0) return;
  // Checked before the question in Rifiutato, so the user is not asked about an edit that a refill
  // is going to drop.
  if (!PaginaAttuale()) return;
  QPointer<FrmCompensa> vivo(this);
  // The pointer is tested after the call, as the page may be deleted during it; in either case
  // nothing further is touched.
  if (Rifiutato() || !vivo) return;
  RegolaCella(numero, codice, shift);
}

// Steps the cell once, then waits ATTESE_PER_PASSO short slices and steps again for as long as
// RegolazioneInCorso holds. A quick tap therefore moves the value by one step, and a held key
// repeats. However the adjustment ends, by release, loss of focus or hiding, the value reached is
// offered for a single write.
void FrmCompensa::RegolaCella(int32_t numero, int codice, int shift) {
  GrigliaFlex& g = *Griglie[static_cast<size_t>(numero - 1)];
  const DefinizioneTabella& t = Tabella(numero);
  const std::string sep = ModGlobFunct::SeparatoreDecimale();
  // Row and column are fixed at the start, so the steps stay on the same cell even if the
  // selection moves during a wait.
  const int riga = g.RigaSelezione();
  const int colonna = g.ColonnaSelezione();
  // Only the axis row of a table marked AsseInMillesimi is converted; the correction row is read
  // and written as it stands.
  const bool mill = riga == 0 && t.AsseInMillesimi;
  RegolazioneInCorso = true;
  QPointer<FrmCompensa> vivo(this);
  int32_t v = LeggiCella(g.Testo(riga, colonna), mill, sep);
  for (;;) {
    // The page is read again at each step, so the step is worked out against the neighbouring
    // cells as they are now.
    const GrigliaCompensazione griglia = LeggiPagina().Griglie[static_cast<size_t>(numero - 1)];
    v = PassoCella(t, griglia, riga, colonna, v, codice, shift, sep);
    g.ImpostaTesto(riga, colonna, TestoCella(v, mill, riga == 0 ? t.DecimaliAsse : 0, sep));
    // The pause is cut into slices so that a release is noticed after one ATTESA_PASSO_US and not
    // after the whole pause.
    for (int k = 0; k < ATTESE_PER_PASSO; ++k) {
      if (Attendi) Attendi(ATTESA_PASSO_US);
      // Comes before the flag is read: the flag is a member, and the wait may have ended with the
      // page deleted.
      if (!vivo) return;
      if (!RegolazioneInCorso) {
        // One write, once the key is let go.
        if (AggiornaVettoridaTabelle()) RichiediScrittura(numero);
        return;
      }
    }
  }
}

void FrmCompensa::Griglia_KeyUp(int32_t numero, int codice, int) {
  // Usually runs inside the wait of RegolaCella. It only clears the flag, and the loop there does
  // the writing. The release of any key ends the step, not just of the one that began it.
  if (RegolazioneInCorso) RegolazioneInCorso = false;
  // 13 is the Enter key, which opens the value dialog. Acting on the release means that holding it
  // down does not open the dialog repeatedly.
  if (codice != 13) return;
  GrigliaFlex& g = *Griglie[static_cast<size_t>(numero - 1)];
  if (g.ColonnaSelezione() < 1 || g.RigaSelezione() < 0) return;
  if (!PaginaAttuale()) return;
  QPointer<FrmCompensa> vivo(this);
  if (Rifiutato() || !vivo) return;
  ValoreDaDialogo(numero);
}

void FrmCompensa::ValoreDaDialogo(int32_t numero) {
  GrigliaFlex& g = *Griglie[static_cast<size_t>(numero - 1)];
  // Noted before the dialog opens, so the value lands in the cell it was asked for.
  const int riga = g.RigaSelezione();
  const int colonna = g.ColonnaSelezione();
  SoglieValore soglie;
  soglie.MaxAdd = 127;
  soglie.MinAdd = -127;
  soglie.MaxPerc = 100;
  soglie.MinPerc = -100;
  soglie.MaxAbs = 127;
  soglie.MinAbs = -127;
  QPointer<FrmCompensa> vivo(this);
  const RisultatoValore r = FrmEnterValue::Chiedi(amb_.Principale(), amb_.Lingue, soglie);
  if (!vivo || r.Operazione == OPERAZIONE_ANNULLATA) return;
  const std::string sep = ModGlobFunct::SeparatoreDecimale();
  // Applies the chosen operation and value under the table's own definition, given the rest of the
  // grid. An empty result leaves the cell as it was and writes nothing.
  const auto testo = Compensazioni::ValoreDialogo(Tabella(numero),
                                                  LeggiPagina().Griglie[static_cast<size_t>(numero - 1)], riga, colonna,
                                                  r.Operazione, r.Valore, sep);
  if (!testo) return;
  g.ImpostaTesto(riga, colonna, *testo);
  // Blocks may have been read again while the dialog stood open; in that case this returns false
  // and nothing is sent.
  if (AggiornaVettoridaTabelle()) RichiediScrittura(numero);
}

void FrmCompensa::CmdAutoMinMaxSmagTInj_Click() {
  if (!PaginaAttuale()) return;
  GrigliaCompensazione g = LeggiPagina().Griglie[TABELLA_SMAGRIMENTO - 1];
  DistribuisciAsseSmagrimento(g, ModGlobFunct::SeparatoreDecimale());
  // Only the inner columns are copied back. The first and last data columns, 1 and COLONNE_GRIGLIA
  // - 1, keep the text the user gave them.
  for (int c = 2; c <= COLONNE_GRIGLIA - 2; ++c) GrdSmag->ImpostaTesto(0, c, g.Celle[0][static_cast<size_t>(c)]);
  if (AggiornaVettoridaTabelle()) RichiediScrittura(TABELLA_SMAGRIMENTO);
}

// Serves the button and also HSC_Correzione_Change, which first puts the bar's value in the last
// column.
void FrmCompensa::CmdAutoMinMaxSmagPerc_Click() {
  if (!PaginaAttuale()) return;
  GrigliaCompensazione g = LeggiPagina().Griglie[TABELLA_SMAGRIMENTO - 1];
  DistribuisciCorrezioneSmagrimento(g, ModGlobFunct::SeparatoreDecimale());
  for (int c = 2; c <= COLONNE_GRIGLIA - 2; ++c) GrdSmag->ImpostaTesto(1, c, g.Celle[1][static_cast<size_t>(c)]);
  if (AggiornaVettoridaTabelle()) RichiediScrittura(TABELLA_SMAGRIMENTO);
}

// ---- Combos -----------------------------------------------------------------------------------

void FrmCompensa::CmbRpmSoh_Click() {
  // While another command is pending the choice is not written, and it is not queued for later
  // either.
  if (AggiornamentoInCorso == -1 || amb_.Comandi.SlotComandoPendente != 0) return;
  const auto v = ValoreVoce(*CmbRpmSoh, CmbRpmSoh->currentIndex());
  if (!v) return;
  // Whole steps of 16, truncated on the binary quotient; an entry its element cannot
  // hold writes nothing.
  const auto passi = Numeri::InteroNelCampo(Numeri::Tronca(*v / 16.0), Numeri::Regola::Tronca);
  const Numeri::Campo campo = ModBlck::CampoElemento(amb_.Modello, BLOCCO_SERVIZIO, Servizio::SOGLIA_RPM_MULTIAIR);
  // The product is taken in 64 bits, so a large entry cannot overflow before the element's range
  // is checked.
  if (!passi || !campo.Contiene(int64_t{*passi} * 16)) return;
  const int32_t valore = *passi * 16;
  amb_.Comandi.ListaScritturaBlocco15 = ListaScrittura{RecScrittura{valore, Servizio::SOGLIA_RPM_MULTIAIR, 0}};
  amb_.Comandi.RichiediComando(CP_SCRIVI_BLOCCO15, true);
}

void FrmCompensa::cmbVacSoh_Click() {
  if (AggiornamentoInCorso == -1 || amb_.Comandi.SlotComandoPendente != 0) return;
  const auto v = ValoreVoce(*cmbVacSoh, cmbVacSoh->currentIndex());
  if (!v) return;
  // Rounding to single precision first repairs a product that falls just short of a whole number:
  // 71.9999999999 becomes 72 and gives 9 steps of 8, where plain truncation would give 8.
  const auto passi = Numeri::InteroNelCampo(Numeri::Tronca(Numeri::Singolo(*v * 1000.0) / 8.0), Numeri::Regola::Tronca);
  const Numeri::Campo campo = ModBlck::CampoElemento(amb_.Modello, BLOCCO_SERVIZIO, Servizio::SOGLIA_VACUUM_MULTIAIR);
  if (!passi || !campo.Contiene(int64_t{*passi} * 8)) return;
  const int32_t valore = *passi * 8;
  amb_.Comandi.ListaScritturaBlocco15 = ListaScrittura{RecScrittura{valore, Servizio::SOGLIA_VACUUM_MULTIAIR, 0}};
  amb_.Comandi.RichiediComando(CP_SCRIVI_BLOCCO15, true);
}

void FrmCompensa::RimettiPermanenza() {
  // The return-speed bar and its text go back with the combo.
  const int32_t soglia = amb_.Modello.Valore(BLOCCO_COMP_SMAGRIMENTO, Compensazione::CHIUSURA);
  const int valore = CmbSmagAcc->currentIndex() >= 0
                         ? CmbSmagAcc->currentIndex() + 1
                         : std::clamp(soglia, HSC_Permanenza->minimum(), HSC_Permanenza->maximum());
  // The caller must hold AggiornamentoInCorso at -1; otherwise this change would come back through
  // HSC_Permanenza_Change as a new edit.
  HSC_Permanenza->setValue(valore);
  // Called directly, because setValue emits no signal when the bar already stands at that value
  // and the text would then stay as it was.
  MostraPermanenza();
}

void FrmCompensa::MostraPermanenza() {
  // No entry chosen: the block's threshold lies beyond the bar (which stands at its
  // nearest end), and its box shows it as the ECU holds it, greyed.
  const int32_t soglia = amb_.Modello.Valore(BLOCCO_COMP_SMAGRIMENTO, Compensazione::CHIUSURA);
  // Example: the block holds 0 and the bar starts at 1, so the bar stands at 1 while the box shows
  // a greyed 0.
  if (CmbSmagAcc->currentIndex() < 0 && (soglia < HSC_Permanenza->minimum() || soglia > HSC_Permanenza->maximum())) {
    // Qt shows a placeholder only in an empty field, so the old text has to go first.
    TXT_Permanenza->clear();
    TXT_Permanenza->setPlaceholderText(QString::number(soglia));
    return;
  }
  TXT_Permanenza->setText(QString::number(HSC_Permanenza->value()));
}

void FrmCompensa::CmbSmagAcc_Click() {
  if (AggiornamentoInCorso == -1) return;
  QPointer<FrmCompensa> vivo(this);
  // The answer is stored so that the pointer can be tested before either branch touches the page.
  const bool rifiutato = Rifiutato();
  if (!vivo) return;
  if (rifiutato) {
    // The threshold goes back to what the block holds, shown as the fill shows it: a
    // value the list lacks stays no entry, never the next entry above it, which the
    // next write of the table would send.
    AggiornamentoInCorso = -1;
    SelezionaSogliaSmagrimento(amb_.Modello.Valore(BLOCCO_COMP_SMAGRIMENTO, Compensazione::CHIUSURA));
    RimettiPermanenza();
    AggiornamentoInCorso = 0;
    return;
  }
  // On false the refill has put the combo back to the block's threshold, and the user's choice is
  // dropped.
  if (!PaginaAttuale()) return;
  if (AggiornaVettoridaTabelle()) RichiediScrittura(TABELLA_SMAGRIMENTO);
}

// ---- Working point, monitor panel, sensitivity ----------------------------------------------

void FrmCompensa::PosizionaMarcatore(QLabel* marcatore, GrigliaFlex* griglia, int32_t punto) {
  // The last point of the table at most: an index beyond it stands on the last column.
  const int32_t p = std::clamp(punto, 0, PUNTI_TABELLA - 1);
  const QRect g = Twips::GeometriaTwips(*griglia);
  // With the present widths, point 2 stands at 105 + 643 * 2 + 857 = 2248 twips: the grid's left
  // edge, the caption column and two data columns.
  const int x = g.x() + LarghezzaColonnaDati * p + LarghezzaColonnaIntestazione;
  const QPoint pos(Twips::InPixel(x), marcatore->y());
  // This runs at each refresh, so the marker is moved only when its place in pixels has changed.
  if (marcatore->pos() != pos) marcatore->move(pos);
}

void FrmCompensa::VisualizzaPuntoTabella() {
  for (QCheckBox* box : Abilitazioni) EseguiOSalta([&] { AggiornaCheckBox(box); });
  const ModelloEcu& m = amb_.Modello;
  // ColonnaPuntoLavoro is used for each table in turn and ends with the lean-out point, which the
  // bar below needs; that table must therefore stay last. A negative point counts as the first.
  ColonnaPuntoLavoro = std::max(0, m.Valore(BLOCCO_TEMPO_REALE, TempoReale::TAB_CRID));
  PosizionaMarcatore(PctGrdTempRid, GrdTempRid, ColonnaPuntoLavoro);
  ColonnaPuntoLavoro = std::max(0, m.Valore(BLOCCO_TEMPO_REALE, TempoReale::TAB_CGAS));
  PosizionaMarcatore(PctGrdTemp, GrdTemp, ColonnaPuntoLavoro);
  ColonnaPuntoLavoro = std::max(0, m.Valore(BLOCCO_TEMPO_REALE, TempoReale::TAB_CPRE));
  PosizionaMarcatore(PctGrdPres, GrdPres, ColonnaPuntoLavoro);
  // The MultiAir table has no point of its own here and shares the one of the pressure table.
  PosizionaMarcatore(PctGrdMultiAir, GrdMultiAir, ColonnaPuntoLavoro);
  // The point is in the low four bits and the rest of the element is masked off: 0x23 gives point
  // 3.
  ColonnaPuntoLavoro = m.Valore(BLOCCO_TEMPO_REALE, TempoReale::TAB_SMAG) & 0x0F;
  PosizionaMarcatore(PctGrdSmag, GrdSmag, ColonnaPuntoLavoro);
  // The lean-out bar, up to the last point at most.
  const int32_t p = std::min(ColonnaPuntoLavoro, PUNTI_TABELLA - 1);
  const double contorno = Twips::GeometriaTwips(*SHP_Contorno).width();
  // Each point adds an equal share of the outline's width less 60 twips; p + 1 gives point 0 one
  // share already, so the bar does not vanish there.
  const int larghezza = static_cast<int>(std::lround((contorno - 60.0) / (COLONNE_GRIGLIA - 1) * (p + 1) - 15.0));
  const QRect r = Twips::GeometriaTwips(*SHP_Interno);
  if (r.width() != larghezza) Twips::Posiziona(*SHP_Interno, 30, 30, larghezza, 300);
  // The bar shows only while bit 0 of the live flag is set and the lean-out table is enabled on
  // the page.
  const bool visibile = (m.Valore(BLOCCO_TEMPO_REALE, TempoReale::FLAG01_0) & 1) != 0 && ChkGrdSmag->isChecked();
  if (!visibile) {
    // isHidden tells whether the bar itself was hidden. isVisible would also be false whenever the
    // panel around it is not shown, and could not tell the two apart.
    if (!SHP_Interno->isHidden()) SHP_Interno->hide();
    return;
  }
  uint32_t colore;
  // Green when CARBURANTE is not zero, red otherwise; the dark shade marks point 0 and the bright
  // one any point beyond it.
  if (m.Valore(BLOCCO_STATO, Stato::CARBURANTE) != 0)
    colore = p > 0 ? 0xFF00 : 0x6000;
  else
    colore = p > 0 ? 0xFF : 0x60;
  if (SHP_Interno->property("Colore").toUInt() != colore || !SHP_Interno->property("Colore").isValid()) {
    SHP_Interno->setProperty("Colore", colore);
    Forma(SHP_Interno, colore, 0x000000, 1, 0);
  }
  if (SHP_Interno->isHidden()) SHP_Interno->show();
}

void FrmCompensa::RichiediAggiornamentoBlocco3() {
  ComandiPendenti& k = amb_.Comandi;
  // While a command is pending the mark stays set, so the value goes out at a later refresh. It is
  // read from the slider only on sending, so several moves in the meantime make one write with the
  // last value.
  if (k.SlotComandoPendente != 0) return;
  if (TagSldBadBit.empty()) return;
  TagSldBadBit.clear();
  k.ListaScritturaBlocco3 = ListaScrittura{RecScrittura{SldBadBit->value(), Configurazione::SENSIBILITA, 0}};
  k.RichiediComando(CP_SCRIVI_BLOCCO3, true);
}

void FrmCompensa::AggiornaRealTime() {
  VisualizzaPuntoTabella();
  // Sensitivity goes before the waiting tables: if its command is still pending afterwards,
  // ScriviTabelleRimaste returns and tries at the next refresh.
  RichiediAggiornamentoBlocco3();
  ScriviTabelleRimaste();
}

void FrmCompensa::SldBadBit_Change() {
  LblBadBit_Val->setText(
      TestoQt::DaByte(Numeri::TestoBreve(SldBadBit->value() / 10.0, ModGlobFunct::SeparatoreDecimale())));
}

void FrmCompensa::HSC_Correzione_Change() {
  // Disabled until the handler ends, so the user cannot move the bar again while the table is
  // being spread and written.
  HSC_Correzione->setEnabled(false);
  if (AggiornamentoInCorso != -1 && PaginaAttuale()) {
    // The bar sets the correction of the last column; the call below then spreads the inner
    // columns and asks for the write.
    GrdSmag->ImpostaTesto(1, COLONNE_GRIGLIA - 1, std::to_string(HSC_Correzione->value()));
    CmdAutoMinMaxSmagPerc_Click();
  }
  // Read only now, because a refill inside PaginaAttuale may have moved the bar back to the
  // block's value, and the text has to show that one.
  const int v = HSC_Correzione->value();
  TXT_Correzione->setText((v >= 0 ? QStringLiteral("+ ") : QString()) + QString::number(v) + QStringLiteral(" %"));
  HSC_Correzione->setEnabled(true);
}

void FrmCompensa::HSC_Permanenza_Change() {
  HSC_Permanenza->setEnabled(false);
  if (AggiornamentoInCorso != -1) {
    // setCurrentIndex does not emit activated, so the combo's handler is called by hand. Bar value
    // 5 selects index 4, the entry 5.
    CmbSmagAcc->setCurrentIndex(HSC_Permanenza->value() - 1);
    CmbSmagAcc_Click();
  }
  // Comes after the handler, which may have refused the change and moved the combo and the bar
  // back.
  MostraPermanenza();
  HSC_Permanenza->setEnabled(true);
}
