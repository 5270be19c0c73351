/*
 * Builds and runs the page on which the installer sets the lambda probes, their emulation, the
 * signal levels and a threshold map over engine speed and pressure. AggiornaSelezioni fills the
 * controls from the ECU blocks in the model, while the handlers turn a choice, key or typed value
 * into a write list and post a command. AggiornamentoInCorso tells the handlers that a change
 * comes from the page itself, and a pending command slot holds new writes back. Grid edits are
 * also checked against a snapshot taken at the last fill, so that they are never built over
 * outdated values.
 */
#include "main/link/ModBlck.h"
#include "main/pages/compensation/FRM_GSKLambda.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <algorithm>
#include <cmath>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Emulazione.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/ModGlobFunctUi.h"
#include "common/ui/Segnale.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/BloccoEcu.h"
#include "main/pages/compensation/LogicaLambda.h"
#include "main/pages/compensation/LogicaLivelli.h"
#include "main/pages/shared/FrmEnterValue.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

using namespace ElementiBlocchi;
using namespace LogicaPaginaLambda;

namespace {

constexpr double PUNTI_PAGINA = 9.75;
constexpr double PUNTI_GRIGLIE = 8.25;
constexpr int VOCE_NUMERO_ERRATO = 2;
constexpr int LATO_CURSORE = 240;  // twips
// The corners of the three shapes and the frame of the grids (twips, design size).
constexpr int ALTO_GRIGLIE = 3600;

// The circle is inset by half a pixel so that its 1-pixel outline falls inside the pixmap instead
// of being cut at the edge.
QPixmap ImmagineCursore() {
  const int lato = Twips::InPixel(LATO_CURSORE);
  QPixmap p(lato, lato);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(Qt::black, 1));
  g.setBrush(QColor(255, 0, 0));
  g.drawEllipse(QRectF(0.5, 0.5, lato - 1.0, lato - 1.0));
  return p;
}

int Px(int twips) { return Twips::InPixel(twips); }

}  // namespace

// The order matters: controls must exist and be registered with scala_ before it is applied, and
// the lists and texts need the controls. The grids are laid out last, from the geometry of
// LblTabSoglie. The page ends hidden until it is asked for.
FRM_GSKLambda::FRM_GSKLambda(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FRM_GSKLambda"), amb_(ambiente), scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  // The wait is a replaceable callable: the step loops test it for being empty before they call
  // it.
  Attendi = [](double us) { ModLingue::AttendiMicrosecondi(us); };
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  setFont(DisegnoQt::Carattere("Comic Sans MS", PUNTI_PAGINA, true));
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  Sfondo(*this, COLORE_SFONDO);
  CreaControlli();
  // Form_Load.
  SHP_Contorno.coloreBordo = COLORE_CONTORNO;
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  // Scaling sets the height of each registered control, so the combos get their own height back
  // afterwards. Sincronizza does the same after each resize.
  for (auto& [combo, altezza] : altezzeCombo_) combo->resize(combo->width(), Px(altezza));
  CaricaLingua();
  RiempiCmbSwtch();
  RigheEmulazione = Emulazione::RIGHE;
  ColonneEmulazione = Emulazione::COLONNE;
  // Colouring the cells must not run the highlight handlers, which do nothing while this is not 0.
  AggiornamentoInCorso = -1;
  for (GrigliaFlex* g : {GrdEmul, GrdRpm, GrdBar, GrdTitolo})
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c) {
        g->Allineamento(r, c, Qt::AlignCenter);
        g->ColoreSfondo(r, c, g == GrdEmul ? COLORE_CAMPO : COLORE_ASSE);
        g->ColoreTesto(r, c, 0x000000);
      }
  AggiornamentoInCorso = 0;
  DimensionaGriglie();
  hide();
}

FRM_GSKLambda::~FRM_GSKLambda() = default;

// ---- Controls ------------------------------------------------------------------------

void FRM_GSKLambda::Sfondo(QWidget& w, uint32_t colore) {
  w.setAutoFillBackground(true);
  QPalette pal = w.palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(colore));
  pal.setColor(QPalette::Base, Colori::ColoreQt(colore));
  pal.setColor(QPalette::Button, Colori::ColoreQt(colore));
  w.setPalette(pal);
}

// The Qt parent owns the label. Registering it with scala_ gives it its place, in twips at design
// size, and makes it follow later resizes.
QLabel* FRM_GSKLambda::Etichetta(QWidget* genitore, const char* nome, int l, int t, int w, int h) {
  auto* e = new QLabel(genitore);
  e->setObjectName(nome);
  e->setWordWrap(true);
  scala_.Aggiungi(*e, l, t, w, h);
  return e;
}

// Connects gestore to every change of position, including those made by code, and notes the height
// so that it can be restored after scaling.
QComboBox* FRM_GSKLambda::Combo(const char* nome, int l, int t, int w, void (FRM_GSKLambda::*gestore)()) {
  auto* c = new QComboBox(this);
  c->setObjectName(nome);
  c->setMaxVisibleItems(16);
  QPalette pal = c->palette();
  pal.setColor(QPalette::Base, Colori::ColoreQt(COLORE_CAMPO));
  pal.setColor(QPalette::Button, Colori::ColoreQt(COLORE_CAMPO));
  c->setPalette(pal);
  scala_.Aggiungi(*c, l, t, w, 405);
  altezzeCombo_.emplace_back(c, 405);
  // A position set by code raises the same event as the installer's choice: the
  // handlers' guards keep a fill from writing.
  connect(c, &QComboBox::currentIndexChanged, this, [this, gestore] { (this->*gestore)(); });
  return c;
}

// The grid is created inside FrmEmulation, so that frame must exist first. With eventi false it
// returns before the connections, leaving a grid that neither highlights nor takes keys.
GrigliaFlex* FRM_GSKLambda::Griglia(const char* nome, int righe, int colonne, bool eventi) {
  auto* g = new GrigliaFlex(righe, colonne, FrmEmulation, nome);
  g->OgniCellaSelezionabile();
  g->setFont(DisegnoQt::Carattere("Comic Sans MS", PUNTI_GRIGLIE, true));
  g->setFrameShape(QFrame::Box);
  g->setLineWidth(1);
  g->setShowGrid(true);
  QPalette pal = g->palette();
  pal.setColor(QPalette::Base, Colori::ColoreQt(COLORE_CAMPO));
  pal.setColor(QPalette::Highlight, Colori::ColoreQt(COLORE_EVIDENZA));
  pal.setColor(QPalette::HighlightedText, Qt::black);
  g->setPalette(pal);
  if (!eventi) return g;
  connect(g, &GrigliaFlex::EnterCell, this, [this, g] { EvidenziaCellaGriglia(g); });
  connect(g, &GrigliaFlex::GotFocus, this, [this, g] { EvidenziaCellaGriglia(g); });
  connect(g, &GrigliaFlex::MouseDown, this, [this, g] { EvidenziaCellaGriglia(g); });
  // LeaveCell hands over the cell being left, whereas losing the focus leaves the selection in
  // place and so reads it from the grid.
  connect(g, &GrigliaFlex::LeaveCell, this, [this, g](int r, int c) { RipristinaCellaGriglia(g, r, c); });
  connect(g, &GrigliaFlex::LostFocus, this,
          [this, g] { RipristinaCellaGriglia(g, g->RigaSelezione(), g->ColonnaSelezione()); });
  connect(g, &GrigliaFlex::KeyDown, this, [this, g](int codice, int shift) { Griglia_KeyDown(g, codice, shift); });
  connect(g, &GrigliaFlex::KeyUp, this, [this, g](int codice, int shift) { Griglia_KeyUp(g, codice, shift); });
  return g;
}

// Creation order sets the stacking: widgets made later lie above earlier ones of the same parent.
// That is why the grids come after LblTabSoglie, which covers the whole frame, and the cursor
// marker comes last.
void FRM_GSKLambda::CreaControlli() {
  using Disegno::TipoForma;
  // The shapes are not widgets: paintEvent draws them, so a change to one shows only after an
  // update().
  SHP_Contorno = Disegno::NuovaForma(TipoForma::Rettangolo, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO, 3, 0, false);
  SHP[0] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 180, 180, 11640, 3240, 2, 0xFFFFFF, true);
  SHP[1] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 180, 180, 3960, 3240, 2, 0xFFFFFF, true);
  SHP[2] = Disegno::NuovaForma(TipoForma::Rettangolo, 8040, 360, 15, 2880, 2, 0xA0A0A0, true);
  SHP[3] = Disegno::NuovaForma(TipoForma::RettangoloArrotondato, 180, ALTO_GRIGLIE, 11640, 3225, 2, 0xFFFFFF, true);
  SHP[4] = Disegno::NuovaForma(TipoForma::Rettangolo, 4140, 360, 15, 2880, 2, 0xA0A0A0, true);
  for (Disegno::Forma* f : {&SHP[0], &SHP[1], &SHP[3]}) f->coloreBordo = 0x808080;
  for (Disegno::Forma* f : {&SHP[2], &SHP[4]}) f->coloreBordo = 0xA0A0A0;

  // The probe column.
  LblTipoSonda = new QLineEdit(this);
  LblTipoSonda->setObjectName("LblTipoSonda");
  LblTipoSonda->setReadOnly(true);
  LblTipoSonda->setFrame(false);
  LblTipoSonda->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LblTipoSonda->setCursor(Qt::ArrowCursor);
  LblTipoSonda->setContextMenuPolicy(Qt::NoContextMenu);
  // The page's focus sink: a read-only box that shows no caret.
  LblTipoSonda->setStyleSheet("QLineEdit { background: white; }");
  scala_.Aggiungi(*LblTipoSonda, 360, 300, 3600, 375);
  CmbSondaSel = Combo("CmbSondaSel", 360, 720, 3600, &FRM_GSKLambda::CmbSondaSel_Click);
  LblSonda1 = Etichetta(this, "LblSonda1", 360, 1260, 3600, 375);
  CmbSonda1 = Combo("CmbSonda1", 360, 1680, 3600, &FRM_GSKLambda::CmbSonda1_Click);
  LblSonda2 = Etichetta(this, "LblSonda2", 360, 2220, 3600, 375);
  CmbSonda2 = Combo("CmbSonda2", 360, 2640, 3600, &FRM_GSKLambda::CmbSonda2_Click);

  // The emulation column.
  LblAbilEmula = Etichetta(this, "LblAbilEmula", 4320, 300, 3540, 375);
  CmbAbilEmula = Combo("CmbAbilEmula", 4320, 720, 3540, &FRM_GSKLambda::CmbAbilEmula_Click);
  // Sits in the same place as CmbAbilEmula. AggiornaSelezioni shows one of the two and hides the
  // other.
  LblAdatAttiva = Etichetta(this, "LblAdatAttiva", 4320, 720, 3540, 405);
  LblAdatAttiva->setAlignment(Qt::AlignCenter);
  LblAdatAttiva->setFrameShape(QFrame::Box);
  Sfondo(*LblAdatAttiva, COLORE_ASSE);
  LblAdatAttiva->hide();
  LblRitardo = Etichetta(this, "LblRitardo", 4320, 1260, 3540, 375);
  CmbRitardo = Combo("CmbRitardo", 4320, 1680, 3540, &FRM_GSKLambda::CmbRitardo_Click);
  LblFiltro = Etichetta(this, "LblFiltro", 4320, 2220, 3540, 375);
  CmbFiltro = Combo("CmbFiltro", 4320, 2640, 3540, &FRM_GSKLambda::CmbFiltro_Click);

  // The outputs and the levels.
  auto uscita = [this](const char* nome, int l) {
    QLabel* u = Etichetta(this, nome, l, 720, 1620, 405);
    u->setAlignment(Qt::AlignCenter);
    u->setFrameShape(QFrame::Box);
    // No output yet: zero volts, written with the session's decimal separator.
    u->setText(QString::fromStdString(ModGlobFunct::FormattaMillesimi(0, 3)));
    Sfondo(*u, COLORE_ASSE);
    QPalette pal = u->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    u->setPalette(pal);
    return u;
  };
  LblLambdaOut1 = Etichetta(this, "LblLambdaOut1", 8220, 210, 1620, 480);
  TxtLambdaOut1 = uscita("TxtLambdaOut1", 8220);
  LblLambdaOut2 = Etichetta(this, "LblLambdaOut2", 10020, 210, 1620, 480);
  TxtLambdaOut2 = uscita("TxtLambdaOut2", 10020);
  for (QLabel* l : {LblLambdaOut1, LblLambdaOut2}) l->setAlignment(Qt::AlignCenter);
  LblAnte = Etichetta(this, "LblAnte", 9780, 1380, 900, 375);
  LblPost = Etichetta(this, "LblPost", 10740, 1380, 900, 375);
  for (QLabel* l : {LblAnte, LblPost}) l->setAlignment(Qt::AlignCenter);
  LblEmulLevAlto = Etichetta(this, "LblEmulLevAlto", 8220, 1860, 1500, 405);
  LblEmulLevBasso = Etichetta(this, "LblEmulLevBasso", 8220, 2460, 1500, 405);
  auto livello = [this](const char* nome, int l, int t) {
    auto* b = new QLineEdit(this);
    b->setObjectName(nome);
    b->setAlignment(Qt::AlignCenter);
    b->setText("0");
    Sfondo(*b, COLORE_CAMPO);
    b->setEnabled(false);
    scala_.Aggiungi(*b, l, t, 900, 405);
    b->installEventFilter(this);
    return b;
  };
  TxtEmulLevAltoAnte = livello("TxtEmulLevAltoAnte", 9780, 1860);
  TxtEmulLevBassoAnte = livello("TxtEmulLevBassoAnte", 9780, 2460);
  TxtEmulLevAltoPost = livello("TxtEmulLevAltoPost", 10740, 1860);
  TxtEmulLevBassoPost = livello("TxtEmulLevBassoPost", 10740, 2460);
  // The order is a contract. Even positions are high levels and odd ones low, each pair shares a
  // probe side, and position i stands for block element LIVELLO_ALTO_ANTE + i. CommitLivello
  // computes the partner and the element from it.
  Livelli = {TxtEmulLevAltoAnte, TxtEmulLevBassoAnte, TxtEmulLevAltoPost, TxtEmulLevBassoPost};
  // Connected after the boxes got their first "0", so that this text does not mark them as edited.
  for (int i = 0; i < 4; ++i)
    connect(Livelli[static_cast<size_t>(i)], &QLineEdit::textChanged, this, [this, i] { Livello_Change(i); });

  // The threshold map.
  FrmEmulation = new QFrame(this);
  FrmEmulation->setObjectName("FrmEmulation");
  FrmEmulation->setFrameShape(QFrame::NoFrame);
  scala_.Aggiungi(*FrmEmulation, 300, ALTO_GRIGLIE + 90, 11400, 3045);
  LblTabSoglie = Etichetta(FrmEmulation, "LblTabSoglie", 0, 0, 11400, 3045);
  LblTabSoglie->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  LblTabSoglie->setWordWrap(false);
  // No background of its own: the white rounded panel behind shows through, corners
  // included.
  GrdTitolo = Griglia("GrdTitolo", 1, 1, false);  // the corner has no events
  GrdTitolo->setFocusPolicy(Qt::NoFocus);
  GrdTitolo->setAttribute(Qt::WA_TransparentForMouseEvents);
  GrdRpm = Griglia("GrdRpm", 1, Emulazione::COLONNE);
  GrdBar = Griglia("GrdBar", Emulazione::RIGHE, 1);
  GrdEmul = Griglia("GrdEmul", Emulazione::RIGHE, Emulazione::COLONNE);
  GrdEmul->SelezioneRettangolo(COLORE_EVIDENZA);
  // The Tag property carries the mode of the map: "1" when the cells hold offsets, otherwise "0".
  // ModoOffset reads it back.
  GrdEmul->setProperty("Tag", QString("0"));
  for (GrigliaFlex* g : {GrdRpm, GrdBar, GrdEmul}) g->setEnabled(false);
  PctGrdLambda = new QLabel(FrmEmulation);
  PctGrdLambda->setObjectName("PctGrdLambda");
  PctGrdLambda->setPixmap(ImmagineCursore());
  // A marker, never a control: the mouse goes through it (a disabled label would draw
  // it grey).
  PctGrdLambda->setAttribute(Qt::WA_TransparentForMouseEvents);
  PctGrdLambda->setFocusPolicy(Qt::NoFocus);
  PctGrdLambda->resize(Px(LATO_CURSORE), Px(LATO_CURSORE));
  PctGrdLambda->hide();
}

// ---- Texts and lists -----------------------------------------------------------------

void FRM_GSKLambda::Testo(QWidget* controllo, const std::string& testo) {
  const QString t = ModLingue::TestoSchermo(amb_.Lingue.Font, testo);
  if (auto* l = qobject_cast<QLabel*>(controllo))
    l->setText(t);
  else if (auto* e = qobject_cast<QLineEdit*>(controllo))
    e->setText(t);
}

void FRM_GSKLambda::CaricaLingua() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  // Entries are found by their distance from the marker, so the VOCE_ numbers used with voce() are
  // offsets and not absolute positions in the dictionary.
  const int16_t m = ModLingue::TrovaMarcatore(d, MARCATORE);
  auto voce = [&](int k) { return ModLingue::VoceDopoMarcatore(d, m, k); };
  Testo(LblTipoSonda, voce(VOCE_TIPO_SONDA));
  Testo(LblAbilEmula, voce(VOCE_ABIL_EMULA));
  Testo(LblSonda1, voce(VOCE_SONDA1));
  Testo(LblSonda2, voce(VOCE_SONDA2));
  Testo(LblRitardo, voce(VOCE_RITARDO));
  Testo(LblAnte, voce(VOCE_ANTE));
  Testo(LblPost, voce(VOCE_POST));
  Testo(LblEmulLevAlto, voce(VOCE_LIVELLO_ALTO));
  Testo(LblEmulLevBasso, voce(VOCE_LIVELLO_BASSO));
  Testo(LblTabSoglie, voce(VOCE_TAB_SOGLIE));
  Testo(LblAdatAttiva, voce(VOCE_ADAT_ATTIVA));
  // A cell without an item gives a null pointer, so the title is written only if the item exists.
  if (QTableWidgetItem* c = GrdTitolo->item(0, 0))
    c->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, voce(VOCE_TITOLO_GRIGLIA)));
  Testo(LblFiltro, voce(VOCE_FILTRO));
  Testo(LblLambdaOut1, voce(VOCE_LAMBDA_OUT1));
  Testo(LblLambdaOut2, voce(VOCE_LAMBDA_OUT2));
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
}

void FRM_GSKLambda::RiempiCmbSwtch(const std::vector<std::string>& righe) {
  // Clearing and filling move the positions: no event of it may write.
  const int16_t prima = AggiornamentoInCorso;
  AggiornamentoInCorso = -1;
  const ElenchiTabelle e = LeggiElenchi(righe, amb_.Lingue.Voce(VOCE_NO));
  // A list that could not be read leaves its combo as it was. The error is shown at the end, once
  // the guard has been restored.
  if (e.Ritardi) ModGlobFunct::RiempiComboDaElenco(*e.Ritardi, *CmbRitardo, 0);
  if (e.Filtri) ModGlobFunct::RiempiComboDaElenco(*e.Filtri, *CmbFiltro, 0);
  auto riempi = [this](QComboBox* combo, const std::vector<std::string>& voci) {
    combo->clear();
    for (const std::string& v : voci) combo->addItem(ModLingue::TestoSchermo(amb_.Lingue.Font, v));
    // Adding the first entry to an empty combo selects it, so the position is set back to none
    // until a refresh supplies the real one.
    combo->setCurrentIndex(-1);
  };
  riempi(CmbAbilEmula, {amb_.Lingue.Voce(VOCE_NO), amb_.Lingue.Voce(VOCE_SI)});
  const std::vector<std::string> tipi{amb_.Lingue.Voce(VOCE_TIPO_SONDA_1), amb_.Lingue.Voce(VOCE_TIPO_SONDA_1 + 1),
                                      amb_.Lingue.Voce(VOCE_TIPO_SONDA_1 + 2)};
  riempi(CmbSonda1, tipi);
  riempi(CmbSonda2, tipi);
  // Position i is record i of the probe table: record 0 shows the "no" entry.
  std::vector<std::string> sonde{amb_.Lingue.Voce(VOCE_NO)};
  // The loop starts at 1 because the "no" entry already stands for record 0. The combo position
  // can then serve directly as the index in TabellaLambda.
  for (size_t i = 1; i < amb_.Tabelle.TabellaLambda.size(); ++i) sonde.push_back(amb_.Tabelle.TabellaLambda[i].Nome);
  riempi(CmbSondaSel, sonde);
  AggiornamentoInCorso = prima;
  if (e.Errore)
    ModGlobFunct::MostraErrore("FRM_GSKLambdaError 003", "Config error", false,
                               {9, "Subscript out of range"});
}

// ---- Refresh -------------------------------------------------------------------------

std::optional<int32_t> FRM_GSKLambda::Valore(int32_t blocco, int32_t elemento) const {
  const std::vector<RecBloccoEcu>& t = amb_.Modello.TabellaBlocchi;
  if (blocco < 0 || static_cast<size_t>(blocco) >= t.size()) return std::nullopt;
  const std::vector<int32_t>& v = t[static_cast<size_t>(blocco)].Valori;
  if (elemento < 0 || static_cast<size_t>(elemento) >= v.size()) return std::nullopt;
  return v[static_cast<size_t>(elemento)];
}

std::vector<std::string> FRM_GSKLambda::Voci(const QComboBox* combo) const {
  std::vector<std::string> v;
  for (int i = 0; i < combo->count(); ++i) v.push_back(TestoQt::AByte(combo->itemText(i)));
  return v;
}

// CalcolaStato works out the whole state first and the page then only shows it. The guard is up
// throughout, because positions and texts set here raise the same signals as the installer's
// edits. It also records the snapshot that later grid edits are compared with.
void FRM_GSKLambda::AggiornaSelezioni() {
  AggiornamentoInCorso = -1;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  const LogicaLambda::StatoLambda s =
      LogicaLambda::CalcolaStato(amb_.Modello, amb_.Tabelle, Voci(CmbRitardo), CmbFiltro->count(), sep);
  // A position outside the list leaves the combo blank instead of showing a wrong entry.
  auto posiziona = [](QComboBox* c, int32_t p) { c->setCurrentIndex(p >= 0 && p < c->count() ? p : -1); };
  posiziona(CmbSondaSel, s.SondaSel);
  TxtEmulLevAltoAnte->setEnabled(s.LivelliAnteAbilitati);
  TxtEmulLevBassoAnte->setEnabled(s.LivelliAnteAbilitati);
  TxtEmulLevAltoPost->setEnabled(s.LivelliPostAbilitati);
  TxtEmulLevBassoPost->setEnabled(s.LivelliPostAbilitati);
  for (GrigliaFlex* g : {GrdBar, GrdEmul, GrdRpm}) g->setEnabled(s.LivelliPostAbilitati);
  posiziona(CmbAbilEmula, s.AbilEmula);
  posiziona(CmbSonda1, s.Sonda1);
  posiziona(CmbSonda2, s.Sonda2);
  posiziona(CmbFiltro, s.Filtro);
  posiziona(CmbRitardo, s.Ritardo);
  // An empty string means there is no value to show, so the box or cell keeps the text it had. The
  // same holds for both axes and the thresholds.
  for (size_t i = 0; i < 4; ++i)
    if (!s.Livelli[i].empty()) Livelli[i]->setText(TestoQt::DaByte(s.Livelli[i]));
  for (int c = 0; c < Emulazione::COLONNE; ++c)
    if (!s.Giri[static_cast<size_t>(c)].empty()) GrdRpm->ImpostaTesto(0, c, s.Giri[static_cast<size_t>(c)]);
  for (int r = 0; r < Emulazione::RIGHE; ++r)
    if (!s.Pressioni[static_cast<size_t>(r)].empty()) GrdBar->ImpostaTesto(r, 0, s.Pressioni[static_cast<size_t>(r)]);
  GrdEmul->setProperty("Tag", QString(s.ModoOffset ? "1" : "0"));
  for (int r = 0; r < Emulazione::RIGHE; ++r)
    for (int c = 0; c < Emulazione::COLONNE; ++c) {
      const std::string& t = s.Soglie[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (!t.empty()) GrdEmul->ImpostaTesto(r, c, t);
    }
  CmbAbilEmula->setVisible(s.MostraAbilEmula);
  LblAdatAttiva->setVisible(!s.MostraAbilEmula);
  CmbSonda1->setEnabled(s.SondeAbilitate);
  CmbSonda2->setEnabled(s.SondeAbilitate);
  CmbFiltro->setEnabled(s.SondeAbilitate);
  CmbRitardo->setEnabled(s.RitardoAbilitato);
  // What the page was filled from: a grid write is built only over these values.
  riempimento_ = Istantanea();
  // No combo keeps the focus (a hidden page takes none from the open one).
  if (isVisible()) LblTipoSonda->setFocus();
  AggiornamentoInCorso = 0;
}

// Copies the lambda block and appends the three values from other blocks that also shape the page.
// Without a block long enough to reach FILTRO_SONDA2 there is no snapshot.
std::optional<std::vector<int32_t>> FRM_GSKLambda::Istantanea() const {
  const std::vector<RecBloccoEcu>& t = amb_.Modello.TabellaBlocchi;
  if (static_cast<size_t>(BLOCCO_EMULA_LAMBDA) >= t.size() ||
      t[BLOCCO_EMULA_LAMBDA].Valori.size() <= static_cast<size_t>(Emulazione::FILTRO_SONDA2))
    return std::nullopt;
  std::vector<int32_t> v = t[BLOCCO_EMULA_LAMBDA].Valori;
  // A missing value is stored as -1, which keeps the snapshot's layout fixed so that two of them
  // compare position by position.
  for (auto [b, e] : {std::pair{BLOCCO_STATO, Stato::FLAG}, std::pair{BLOCCO_CONFIGURAZIONE, Configurazione::TIPO_SONDA_LAMBDA},
                      std::pair{BLOCCO_OBD_DATA, 1}})
    v.push_back(Valore(b, e).value_or(-1));
  return v;
}

// True only if both snapshots exist and are equal. Otherwise the page is filled again and the
// answer is false, so the caller drops its edit and the installer repeats it on the values now
// shown.
bool FRM_GSKLambda::PaginaAttuale() {
  const std::optional<std::vector<int32_t>> ora = Istantanea();
  const bool attuale = ora && riempimento_ && *ora == *riempimento_;
  if (!attuale) AggiornaSelezioni();
  return attuale;
}

void FRM_GSKLambda::PreparaPagina() {
  SHP[1].visibile = false;
  for (size_t k : {0u, 2u, 3u}) SHP[k].visibile = true;
  for (QWidget* w : std::initializer_list<QWidget*>{
           LblRitardo, CmbRitardo, LblFiltro, CmbFiltro, LblLambdaOut1, LblLambdaOut2, TxtLambdaOut1, TxtLambdaOut2,
           LblAnte, LblPost, LblEmulLevAlto, LblEmulLevBasso, TxtEmulLevAltoAnte, TxtEmulLevBassoAnte,
           TxtEmulLevAltoPost, TxtEmulLevBassoPost, FrmEmulation, LblAbilEmula, CmbAbilEmula})
    w->show();
  update();
  // Has to follow the show() calls: the loop makes CmbAbilEmula visible, and the refresh then
  // hides it if the adaptivity label should take its place.
  AggiornaSelezioni();
}

// Only these four blocks feed the snapshot and the fill, so an update of another block costs no
// refresh.
void FRM_GSKLambda::BloccoAggiornato(int32_t blocco) {
  if (blocco == BLOCCO_STATO || blocco == BLOCCO_CONFIGURAZIONE || blocco == BLOCCO_EMULA_LAMBDA ||
      blocco == BLOCCO_OBD_DATA)
    AggiornaSelezioni();
}

// Brings three things up to date: the controls if the model has changed, the two output voltages
// while emulation is on, and the marker over the map. A refresh is held off during an edit, a held
// key or a pending command, since it would overwrite the text being worked on.
void FRM_GSKLambda::AggiornaVisualizzazioniLambda() {
  // The blocks were read again since the fill (a reconnection after a failed write, a
  // poll): the page shows them, unless the installer is in the middle of an edit.
  if (riempimento_ && AggiornamentoInCorso == 0 && TastoPremuto == 0 && amb_.Comandi.SlotComandoPendente == 0 &&
      std::none_of(Livelli.begin(), Livelli.end(), [](const QLineEdit* b) { return b->hasFocus(); }) &&
      Istantanea() != riempimento_)
    AggiornaSelezioni();
  const std::optional<int32_t> stato = Valore(BLOCCO_STATO, Stato::FLAG);
  if (stato && (*stato & Stato::BIT_EMULAZIONE_LAMBDA) != 0) {
    const std::vector<int32_t>& f = amb_.TempoRealeFiltrato.Valori;
    // Elements 38 and 39 are read, so the filtered block must hold at least 40 values; with fewer,
    // the boxes keep their last text.
    if (f.size() > 39) {
      TxtLambdaOut1->setText(QString::fromStdString(ModGlobFunct::FormattaMillesimi(f[38], 3)));
      TxtLambdaOut2->setText(QString::fromStdString(ModGlobFunct::FormattaMillesimi(f[39], 3)));
    }
  }
  // An empty first speed cell means the axes have not been filled yet, so there is nothing to
  // place the marker against.
  if (GrdRpm->Testo(0, 0).empty()) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  // The axes are read from the cells as shown, and a text that is not a number becomes an empty
  // entry for CellaCursore to deal with.
  std::array<std::optional<double>, 12> giri;
  std::array<std::optional<double>, 4> map;
  for (size_t c = 0; c < giri.size(); ++c) giri[c] = Numeri::LeggiNumero(GrdRpm->Testo(0, static_cast<int>(c)), sep);
  for (size_t r = 0; r < map.size(); ++r) map[r] = Numeri::LeggiNumero(GrdBar->Testo(static_cast<int>(r), 0), sep);
  const std::optional<int32_t> rpm = Valore(BLOCCO_TEMPO_REALE, TempoReale::PERIOD_GM);
  const std::optional<int32_t> pressione = Valore(BLOCCO_TEMPO_REALE, TempoReale::PRESS_MAP);
  // If either reading is missing, the marker stays where it was.
  if (!rpm || !pressione) return;
  const Cella cella = CellaCursore(giri, map, *rpm, *pressione);
  // Twips inside FrmEmulation: column 3 gives EmulLeft plus three data columns plus 15. The offset
  // moves the marker off the cell's border.
  const int left = geometria_.EmulLeft + geometria_.ColonnaDati * cella.Colonna + 15;
  const int top = geometria_.EmulTop + geometria_.Riga * cella.Riga + 15;
  PctGrdLambda->move(Px(left), Px(top));
  PctGrdLambda->show();
  PctGrdLambda->raise();
}

// ---- Layout --------------------------------------------------------------------------

void FRM_GSKLambda::DimensionaGriglie() {
  const QRect t = Twips::GeometriaTwips(*LblTabSoglie);
  const Geometria g = LogicaPaginaLambda::DimensionaGriglie(t.width(), t.height(), t.x(), t.y(), ColonneEmulazione);
  // Kept because the marker is placed from these same measures; a layout that did not store them
  // would leave it over the wrong cell.
  geometria_ = g;
  GrdBar->setColumnWidth(0, Px(g.ColonnaAsse));
  for (int c = 0; c < GrdRpm->columnCount(); ++c) GrdRpm->setColumnWidth(c, Px(g.ColonnaDati));
  for (int c = 0; c < GrdEmul->columnCount(); ++c) GrdEmul->setColumnWidth(c, Px(g.ColonnaDati));
  GrdRpm->setRowHeight(0, Px(g.Riga));
  for (int r = 0; r < GrdBar->rowCount(); ++r) GrdBar->setRowHeight(r, Px(g.Riga));
  for (int r = 0; r < GrdEmul->rowCount(); ++r) GrdEmul->setRowHeight(r, Px(g.Riga));
  GrdTitolo->setColumnWidth(0, Px(g.ColonnaAsse));
  GrdTitolo->setRowHeight(0, Px(g.Riga));
  Twips::Posiziona(*GrdBar, g.BarLeft, g.BarTop, g.BarWidth, g.BarHeight);
  Twips::Posiziona(*GrdRpm, g.RpmLeft, g.RpmTop, g.RpmWidth, g.RpmHeight);
  Twips::Posiziona(*GrdEmul, g.EmulLeft, g.EmulTop, g.EmulWidth, g.EmulHeight);
  Twips::Posiziona(*GrdTitolo, g.TitoloLeft, g.TitoloTop, g.TitoloWidth, g.TitoloHeight);
}

// Fits the page to its present size. An empty, minimized or unchanged size returns early, so
// repeated calls cost little. The rest runs from the outside in: controls, grid font, grid layout,
// then the level boxes.
void FRM_GSKLambda::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza <= 0 || altezza <= 0 || isMinimized()) return;
  if (larghezza == larghezzaRiferimento_ && altezza == altezzaRiferimento_) return;
  scala_.Applica(larghezza, altezza);
  // Combo boxes keep the height their font gives them.
  for (auto& [combo, altezzaCombo] : altezzeCombo_) combo->resize(combo->width(), Px(altezzaCombo));
  larghezzaRiferimento_ = larghezza;
  altezzaRiferimento_ = altezza;
  // Rounded to whole points and never below 1: at a width ratio of 1.5, 8.25 becomes 12.375 and
  // then 12.
  const double punti = std::max(1.0, Numeri::ArrotondaPari(PUNTI_GRIGLIE * scala_.RapportoLarghezza()));
  for (GrigliaFlex* g : {GrdTitolo, GrdRpm, GrdBar, GrdEmul}) {
    QFont f = g->font();
    f.setPointSizeF(punti);
    g->setFont(f);
  }
  // Comes after scala_.Applica, which has just given LblTabSoglie the new size that the grids are
  // measured from.
  DimensionaGriglie();
  for (QLineEdit* b : Livelli) b->resize(b->width(), LblEmulLevAlto->height());
  ModMain::ApplicaFontForm(*this, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
  update();
}

void FRM_GSKLambda::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The panels 0, 1 and 3 are drawn first and the thin dividers 2 and 4 after them, since a filled
  // panel drawn later would cover the lines. The outer frame goes on top of all.
  for (size_t k : {0u, 1u, 3u, 2u, 4u}) scala_.Disegna(p, SHP[k]);
  scala_.Disegna(p, SHP_Contorno);
}

// ---- The six settings ---------------------------------------------------------------

bool FRM_GSKLambda::Occupato() const { return AggiornamentoInCorso != 0 || amb_.Comandi.SlotComandoPendente != 0; }

// The list is stored before the command is requested, so that whoever serves the command finds the
// new content and not the previous one.
void FRM_GSKLambda::Posta(ListaScrittura& lista, ListaScrittura nuova, int32_t codice) {
  lista = std::move(nuova);
  amb_.Comandi.RichiediComando(codice, true);
}

void FRM_GSKLambda::CmbSondaSel_Click() {
  if (Occupato()) return;
  const int p = CmbSondaSel->currentIndex();
  if (p < 0) return;
  LogicaLambda::ListeSonda l = LogicaLambda::ListeSondaSel(p, amb_.Tabelle);
  // One choice fills two lists but posts a single command, so the list for block 3 must be in
  // place before Posta makes the request.
  amb_.Comandi.ListaScritturaBlocco3 = std::move(l.Blocco3);
  Posta(amb_.Comandi.ListaScritturaLambda, std::move(l.Lambda), CP_SCRIVI_SONDA_LAMBDA);
}

// Tests the guard and the pending slot separately, unlike the other combos. A change made by the
// page is ignored, while a choice that cannot be written must be visibly taken back.
void FRM_GSKLambda::CmbAbilEmula_Click() {
  if (AggiornamentoInCorso != 0) return;
  // A choice that is not written goes back at once to what the ECU holds.
  auto comeEcu = [this] {
    const std::optional<int32_t> flag = Valore(BLOCCO_STATO, Stato::FLAG);
    // Moving the combo back raises this same handler again; the guard makes that inner call return
    // at once.
    AggiornamentoInCorso = -1;
    CmbAbilEmula->setCurrentIndex(flag ? ((*flag & Stato::BIT_EMULAZIONE_LAMBDA) != 0 ? 1 : 0) : -1);
    AggiornamentoInCorso = 0;
  };
  const std::optional<int32_t> stato = Valore(BLOCCO_STATO, Stato::FLAG);
  if (stato && (*stato & Stato::BIT_ADATTIVITA_OBD) != 0) {
    Messaggi::Mostra(amb_.Lingue.Voce(VOCE_ADATTIVITA_IN_CORSO), PulsantiMessaggio::Ok);
    comeEcu();
    return;
  }
  if (amb_.Comandi.SlotComandoPendente != 0) {
    comeEcu();
    return;
  }
  const int p = CmbAbilEmula->currentIndex();
  if (p < 0) return;
  Posta(amb_.Comandi.ListaScritturaBlocco2, LogicaLambda::ListaAbilEmula(p), CP_SCRIVI_BLOCCO2);
}

void FRM_GSKLambda::CmbRitardo_Click() {
  if (Occupato() || CmbRitardo->currentIndex() < 0) return;
  // The delay is taken from the text of the entry and not from its position, so the list may hold
  // any values as long as they read as numbers.
  const std::optional<double> t =
      Numeri::LeggiNumero(TestoQt::AByte(CmbRitardo->currentText()), ModGlobFunct::SeparatoreDecimale());
  if (!t) return;
  // An entry its element cannot hold writes nothing.
  const std::optional<ListaScrittura> l =
      LogicaLambda::ListaRitardo(*t, ModBlck::CampoElemento(amb_.Modello, BLOCCO_EMULA_LAMBDA, Emulazione::RITARDO));
  if (!l) return;
  Posta(amb_.Comandi.ListaScritturaLambda, *l, CP_SCRIVI_EMULAZIONE_LAMBDA);
}

void FRM_GSKLambda::CmbFiltro_Click() {
  if (Occupato() || CmbFiltro->currentIndex() < 0) return;
  // The kind of probe 2 in the same element is kept as the block holds it.
  const std::optional<int32_t> e70 = Valore(BLOCCO_EMULA_LAMBDA, Emulazione::FILTRO_SONDA2);
  if (!e70) return;
  Posta(amb_.Comandi.ListaScritturaLambda, LogicaLambda::ListaFiltro(*e70, CmbFiltro->currentIndex()),
        CP_SCRIVI_EMULAZIONE_LAMBDA);
}

void FRM_GSKLambda::CmbSonda1_Click() {
  if (Occupato() || CmbSonda1->currentIndex() < 0) return;
  Posta(amb_.Comandi.ListaScritturaLambda, LogicaLambda::ListaSonda1(CmbSonda1->currentIndex()),
        CP_SCRIVI_EMULAZIONE_LAMBDA);
}

void FRM_GSKLambda::CmbSonda2_Click() {
  if (Occupato() || CmbSonda2->currentIndex() < 0) return;
  // The reverse of CmbFiltro_Click: here the filter part of the shared element has to survive, so
  // the present value goes into the new list. If the block does not hold the element, nothing is
  // written.
  const std::optional<int32_t> e70 = Valore(BLOCCO_EMULA_LAMBDA, Emulazione::FILTRO_SONDA2);
  if (!e70) return;
  Posta(amb_.Comandi.ListaScritturaLambda, LogicaLambda::ListaSonda2(*e70, CmbSonda2->currentIndex()),
        CP_SCRIVI_EMULAZIONE_LAMBDA);
}

// ---- The threshold grids -------------------------------------------------------------

void FRM_GSKLambda::EvidenziaCellaGriglia(GrigliaFlex* g) {
  if (AggiornamentoInCorso != 0 || ColorazioneInCorso != 0) return;
  const int r = g->RigaSelezione();
  const int c = g->ColonnaSelezione();
  g->ColoreSfondo(r, c, COLORE_EVIDENZA);
  g->ColoreTesto(r, c, 0x000000);
}

// In the map the selection can be a rectangle, so all its cells go back to the field colour. An
// axis restores just the cell given, in its own colour. ColorazioneInCorso blocks a nested call
// while the colours change.
void FRM_GSKLambda::RipristinaCellaGriglia(GrigliaFlex* g, int riga, int colonna) {
  if (AggiornamentoInCorso != 0 || ColorazioneInCorso != 0) return;
  ColorazioneInCorso = -1;
  if (g == GrdEmul) {
    for (int r = 0; r < g->rowCount(); ++r)
      for (int c = 0; c < g->columnCount(); ++c) {
        g->ColoreSfondo(r, c, COLORE_CAMPO);
        g->ColoreTesto(r, c, 0x000000);
      }
  } else {
    g->ColoreSfondo(riga, colonna, COLORE_ASSE);
    g->ColoreTesto(riga, colonna, 0x000000);
  }
  ColorazioneInCorso = 0;
}

bool FRM_GSKLambda::ModoOffset() const { return GrdEmul->property("Tag").toString().trimmed() == "1"; }

int32_t FRM_GSKLambda::PosizioneSonda() const { return CmbSondaSel->currentIndex(); }

// Stops at the first cell that is not a number and returns false. celle is then only partly
// filled, and callers must not use it.
bool FRM_GSKLambda::LeggiSoglie(LogicaSoglie::GrigliaSoglie& celle) const {
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  for (int r = 0; r < Emulazione::RIGHE; ++r)
    for (int c = 0; c < Emulazione::COLONNE; ++c) {
      const std::optional<double> v = Numeri::LeggiNumero(GrdEmul->Testo(r, c), sep);
      if (!v) return false;
      celle[static_cast<size_t>(r)][static_cast<size_t>(c)] = *v;
    }
  return true;
}

// Writes only the given rectangle, bounds included. In offset mode values are shown as whole
// numbers, otherwise as decimals with the session's separator.
void FRM_GSKLambda::ScriviSoglie(const LogicaSoglie::GrigliaSoglie& celle, int rigaDa, int rigaA, int colonnaDa,
                                 int colonnaA) {
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  const bool offset = ModoOffset();
  for (int r = rigaDa; r <= rigaA; ++r)
    for (int c = colonnaDa; c <= colonnaA; ++c) {
      const double v = celle[static_cast<size_t>(r)][static_cast<size_t>(c)];
      GrdEmul->ImpostaTesto(r, c, offset ? std::to_string(Numeri::InteroPari32(v)) : Numeri::TestoBreve(v, sep));
    }
}

// The values are read back from the grid, so what is sent is what the installer sees, rounding
// included. The whole map goes out, not just the changed cells, which is why the page must first
// match the model.
void FRM_GSKLambda::PostaSoglie() {
  if (amb_.Comandi.SlotComandoPendente != 0 || !PaginaAttuale()) return;
  LogicaSoglie::GrigliaSoglie celle{};
  if (!LeggiSoglie(celle)) return;
  Posta(amb_.Comandi.ListaScritturaLambda, LogicaSoglie::ListaSoglie(celle, ModoOffset()),
        CP_SCRIVI_EMULAZIONE_LAMBDA);
}

void FRM_GSKLambda::Griglia_KeyDown(GrigliaFlex* g, int codice, int shift) {
  // While a key is held, TastoPremuto is -1 and the keyboard's repeats are ignored, because the
  // loop of the first press makes the steps. Code 16, the Shift key, only modifies a step.
  if (amb_.Comandi.SlotComandoPendente != 0 || codice == 16 || TastoPremuto == -1) return;
  if (codice != 187 && codice != 107 && codice != 189 && codice != 109) return;
  // Checked before the first step: if the blocks have changed, the page is filled again and this
  // press does nothing.
  if (!PaginaAttuale()) return;
  if (g == GrdBar)
    RegolaAsse(g, LogicaSoglie::Asse::Map, codice, shift);
  else if (g == GrdRpm)
    RegolaAsse(g, LogicaSoglie::Asse::Giri, codice, shift);
  else if (g == GrdEmul)
    RegolaCelleEmulazione(codice, shift);
}

// Changes one point of an axis while the key is held and writes the whole axis on release. Each
// cell must read as a number, or the method gives up before changing anything.
void FRM_GSKLambda::RegolaAsse(GrigliaFlex* g, LogicaSoglie::Asse asse, int codice, int shift) {
  const bool map = asse == LogicaSoglie::Asse::Map;
  const int n = map ? Emulazione::RIGHE : Emulazione::COLONNE;
  const int i = map ? g->RigaSelezione() : g->ColonnaSelezione();
  if (i < 0 || i >= n) return;
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  std::vector<int32_t> v(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const std::optional<double> x = Numeri::LeggiNumero(map ? g->Testo(k, 0) : g->Testo(0, k), sep);
    if (!x) return;
    v[static_cast<size_t>(k)] = Numeri::InteroPari32(*x);
  }
  int32_t superiore = 0, inferiore = 0;
  // The limits are worked out once, from the axis as it stood at the press, and each step is held
  // against them.
  LogicaSoglie::LimitiAsse(asse, v.data(), n, i, superiore, inferiore);
  const bool su = codice == 187 || codice == 107;
  // Set before the loop, which runs until Griglia_KeyUp clears it. The release can arrive only
  // while Attendi serves events, so a wait that served none would never end the loop.
  TastoPremuto = -1;
  // The wait may serve events that destroy the page. The pointer then becomes null, and the method
  // must return without touching a member.
  QPointer<FRM_GSKLambda> vivo(this);
  int32_t x = v[static_cast<size_t>(i)];
  auto passo = [&] {
    x = LogicaSoglie::PassoAsse(asse, x, su, shift == 1, superiore, inferiore);
    g->ImpostaTesto(map ? i : 0, map ? 0 : i, std::to_string(x));
  };
  const uint64_t pressione = g->TempoPressione();
  int32_t passi = 0;
  // The body comes before the test, so even the shortest tap makes one step.
  do {
    passo();
    ++passi;
    if (Attendi) Attendi(ATTESA_ASSE_US);
    if (!vivo) return;
  } while (TastoPremuto == -1);
  // The press makes the steps its own times say, also when its release was served
  // late (input held back behind an exchange).
  for (const int32_t dovuti = LogicaSoglie::PassiPressione(pressione, tempoRilascio_, ATTESA_ASSE_US / 1000);
       passi < dovuti; ++passi)
    passo();
  // Checked again because the waits may have let in a block update or another command. In that
  // case nothing is posted.
  if (amb_.Comandi.SlotComandoPendente != 0 || !PaginaAttuale()) return;
  v[static_cast<size_t>(i)] = x;
  ListaScrittura lista;
  if (map) {
    // The copy moves all n values, so RIGHE must not exceed 4 here, nor COLONNE 12 in the other
    // branch.
    std::array<int32_t, 4> a{};
    std::copy(v.begin(), v.end(), a.begin());
    lista = LogicaSoglie::ListaMap(a);
  } else {
    std::array<int32_t, 12> a{};
    std::copy(v.begin(), v.end(), a.begin());
    lista = LogicaSoglie::ListaGiri(a);
  }
  Posta(amb_.Comandi.ListaScritturaLambda, std::move(lista), CP_SCRIVI_EMULAZIONE_LAMBDA);
}

// Works like RegolaAsse, but on every cell of the selected rectangle at once. Without a rectangle,
// or with a cell that is not a number, it returns before changing anything.
void FRM_GSKLambda::RegolaCelleEmulazione(int codice, int shift) {
  int rigaDa = 0, rigaA = 0, colonnaDa = 0, colonnaA = 0;
  if (!GrdEmul->Rettangolo(rigaDa, rigaA, colonnaDa, colonnaA)) return;
  LogicaSoglie::GrigliaSoglie celle{};
  if (!LeggiSoglie(celle)) return;
  const bool offset = ModoOffset();
  const int32_t posizione = PosizioneSonda();
  const bool su = codice == 187 || codice == 107;
  TastoPremuto = -1;
  QPointer<FRM_GSKLambda> vivo(this);
  // Steps build on the numbers in celle and not on the displayed text, so rounding for display
  // does not add up while the key is held.
  auto passo = [&] {
    for (int r = rigaDa; r <= rigaA; ++r)
      for (int c = colonnaDa; c <= colonnaA; ++c) {
        double& cella = celle[static_cast<size_t>(r)][static_cast<size_t>(c)];
        cella = LogicaSoglie::PassoSoglia(cella, offset, su, shift == 1, posizione);
      }
    ScriviSoglie(celle, rigaDa, rigaA, colonnaDa, colonnaA);
  };
  const uint64_t pressione = GrdEmul->TempoPressione();
  int32_t passi = 0;
  do {
    passo();
    ++passi;
    if (Attendi) Attendi(ATTESA_SOGLIE_US);
    if (!vivo) return;
  } while (TastoPremuto == -1);
  // The press makes the steps its own times say (see RegolaAsse).
  for (const int32_t dovuti = LogicaSoglie::PassiPressione(pressione, tempoRilascio_, ATTESA_SOGLIE_US / 1000);
       passi < dovuti; ++passi)
    passo();
  PostaSoglie();
}

void FRM_GSKLambda::Griglia_KeyUp(GrigliaFlex* g, int codice, int) {
  // Clearing this ends the step loop still running further up the call stack, and the release time
  // next to it tells that loop how many steps the press was worth. The release of any key does
  // this, before the tests below.
  TastoPremuto = 0;
  tempoRilascio_ = g->TempoRilascio();
  if (g != GrdEmul || codice != 13 || amb_.Comandi.SlotComandoPendente != 0) return;
  ValoreDaDialogo();
}

// Asks for a value and an operation, then applies them to each selected cell. A cancelled dialog
// gives only a beep and leaves the map alone.
void FRM_GSKLambda::ValoreDaDialogo() {
  if (!PaginaAttuale()) return;
  // While the dialog is open the guard stops the periodic refresh from refilling the page and
  // keeps the highlight handlers still.
  AggiornamentoInCorso = -1;
  SoglieValore soglie;
  soglie.MaxAdd = 255;
  soglie.MinAdd = -255;
  soglie.MaxPerc = 100;
  soglie.MinPerc = -100;
  soglie.MaxAbs = 127;
  soglie.MinAbs = -127;
  QPointer<FRM_GSKLambda> vivo(this);
  const RisultatoValore r = FrmEnterValue::Chiedi(amb_.Principale(), amb_.Lingue, soglie, Attendi);
  // The page may be gone when the dialog closes, so this test must come before the guard or any
  // other member is touched.
  if (!vivo) return;
  AggiornamentoInCorso = 0;
  if (r.Operazione == OPERAZIONE_ANNULLATA) {
    Segnale::Beep(600, 100);
  } else {
    int rigaDa = 0, rigaA = 0, colonnaDa = 0, colonnaA = 0;
    LogicaSoglie::GrigliaSoglie celle{};
    // The rectangle is tested first, so the cells are read only when there is something to change.
    if (GrdEmul->Rettangolo(rigaDa, rigaA, colonnaDa, colonnaA) && LeggiSoglie(celle)) {
      const bool offset = ModoOffset();
      const int32_t posizione = PosizioneSonda();
      for (int rr = rigaDa; rr <= rigaA; ++rr)
        for (int c = colonnaDa; c <= colonnaA; ++c) {
          double& cella = celle[static_cast<size_t>(rr)][static_cast<size_t>(c)];
          cella = LogicaSoglie::ApplicaValore(cella, r.Valore, static_cast<OperazioneValore>(r.Operazione), offset,
                                              posizione);
        }
      ScriviSoglie(celle, rigaDa, rigaA, colonnaDa, colonnaA);
      PostaSoglie();
    }
  }
  // The focus returns to the map after a cancel too, so the installer can go on with the keyboard.
  GrdEmul->setFocus();
}

// ---- The level boxes -----------------------------------------------------------------

void FRM_GSKLambda::EvidenziaModifica(QLineEdit* box) {
  if (AggiornamentoInCorso != 0) return;
  Sfondo(*box, COLORE_EVIDENZA);
}

void FRM_GSKLambda::RipristinaColori(QLineEdit* box) { Sfondo(*box, COLORE_CAMPO); }

void FRM_GSKLambda::Livello_Change(int box) { EvidenziaModifica(Livelli[static_cast<size_t>(box)]); }

// Remembers the level to go back to if the edit is abandoned or refused. A text that is not a
// number is remembered as 0.
void FRM_GSKLambda::Livello_GotFocus(int box) {
  ValoreLivelloSalvato =
      Numeri::LeggiNumero(TestoQt::AByte(Livelli[static_cast<size_t>(box)]->text()), ModGlobFunct::SeparatoreDecimale())
          .value_or(0.0);
}

// Leaving a box does not commit it: only Enter does. The saved level returns, which after a commit
// is the one that commit stored.
void FRM_GSKLambda::Livello_LostFocus(int box) {
  QLineEdit* b = Livelli[static_cast<size_t>(box)];
  // The page's own fill moves the focus away after writing the block's levels: they
  // stay, so the box never shows a level the ECU does not hold.
  if (AggiornamentoInCorso == 0)
    b->setText(TestoQt::DaByte(Numeri::TestoBreve(ValoreLivelloSalvato, ModGlobFunct::SeparatoreDecimale())));
  // Comes after setText, because the changed text has just raised Livello_Change and coloured the
  // box as edited.
  RipristinaColori(b);
}

// Corrects the decimal separator after each key and then commits on code 13. The text is set only
// if it differs, since setting it moves the cursor to the end and the old position has to be
// restored.
void FRM_GSKLambda::Livello_KeyUp(int box, int codice) {
  QLineEdit* b = Livelli[static_cast<size_t>(box)];
  const int cursore = b->cursorPosition();
  const std::string testo = TestoQt::AByte(b->text());
  const std::string corretto = LogicaLivelli::CorreggiSeparatore(testo, ModGlobFunct::SeparatoreDecimale());
  if (corretto != testo) {
    b->setText(TestoQt::DaByte(corretto));
    b->setCursorPosition(cursore);
  }
  if (codice == 13) CommitLivello(box, cursore);
}

// Validates the typed level, adjusts it against its partner, shows the result and posts it if no
// other command is waiting. A refused text gives a message and the saved level, and nothing is
// written.
void FRM_GSKLambda::CommitLivello(int box, int cursore) {
  QLineEdit* b = Livelli[static_cast<size_t>(box)];
  const std::string& sep = ModGlobFunct::SeparatoreDecimale();
  const std::string testo = TestoQt::AByte(b->text());
  const std::optional<std::string> valido = LogicaLivelli::ValidaLivello(testo, PosizioneSonda(), sep);
  if (!valido) {
    Messaggi::Mostra(amb_.Lingue.Voce(VOCE_NUMERO_ERRATO), PulsantiMessaggio::Ok);
    b->setText(TestoQt::DaByte(Numeri::TestoBreve(ValoreLivelloSalvato, sep)));
    b->setCursorPosition(std::max(0, cursore - 1));
    return;
  }
  if (*valido != testo) {
    b->setText(TestoQt::DaByte(*valido));
    if (cursore > 0) b->setCursorPosition(cursore - 1);
  }
  RipristinaColori(b);
  const bool alto = box % 2 == 0;
  // Flipping the lowest bit finds the other level of the same pair: 0 goes with 1, and 2 with 3.
  const std::string partner = TestoQt::AByte(Livelli[static_cast<size_t>(box ^ 1)]->text());
  const LogicaLivelli::Commit c = LogicaLivelli::CommitLivello(*valido, partner, alto, sep);
  if (c.TestoDopoCoppia != *valido) b->setText(TestoQt::DaByte(c.TestoDopoCoppia));
  // Box 3 addresses LIVELLO_ALTO_ANTE + 3, so the four levels must follow each other in the block
  // in the order of Livelli.
  const int32_t elemento = Emulazione::LIVELLO_ALTO_ANTE + box;
  const std::optional<int32_t> blocco = Valore(BLOCCO_EMULA_LAMBDA, elemento);
  const bool pendente = amb_.Comandi.SlotComandoPendente != 0;
  // Decides from the commit, the pending slot and the level the block holds whether to post, what
  // to remember and how to colour the box. If the block has no such element, its level counts as
  // "0".
  const LogicaLivelli::DopoCommit d =
      LogicaLivelli::ConcludiCommit(c, *valido, pendente, blocco ? LogicaLambda::TestoVolt(*blocco, sep) : "0");
  if (d.Posta) amb_.Comandi.ListaScritturaLambda = {RecScrittura{c.Parola, elemento, 0}};
  AggiornamentoInCorso = -1;
  b->setText(TestoQt::DaByte(c.TestoMostrato));
  // The shown text can be shorter than the typed one, so the cursor is held within its length.
  b->setCursorPosition(std::min(cursore, static_cast<int>(b->text().size())));
  AggiornamentoInCorso = 0;
  // Must follow the release of the guard, since EvidenziaModifica does nothing while it is up.
  if (d.Evidenziata)
    EvidenziaModifica(b);
  else
    RipristinaColori(b);
  ValoreLivelloSalvato = Numeri::LeggiNumero(d.Salvato, sep).value_or(0.0);
  // Requested last, when the list, the text and the saved level are already in place for whatever
  // the command sets off.
  if (d.Posta) amb_.Comandi.RichiediComando(CP_SCRIVI_EMULAZIONE_LAMBDA, true);
}

// Turns the focus and key events of the four level boxes into the page's handlers. Except for Esc,
// events also go on to the base class, so the boxes still behave as normal text boxes.
bool FRM_GSKLambda::eventFilter(QObject* oggetto, QEvent* evento) {
  for (int i = 0; i < 4; ++i) {
    if (oggetto != Livelli[static_cast<size_t>(i)]) continue;
    switch (evento->type()) {
      case QEvent::FocusIn: Livello_GotFocus(i); break;
      case QEvent::FocusOut: Livello_LostFocus(i); break;
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(evento);
        // A held key sends repeated releases; skipping them means that holding Enter commits once,
        // at the real release.
        if (k->isAutoRepeat()) break;
        // The page sees the key first: Esc is the home menu, whatever the box.
        if (k->key() == Qt::Key_Escape) {
          emit SelezioneSchedaRichiesta(SCHEDA_MENU);
          // Returning true consumes the key, so the box does not see it after the change of page
          // has been asked for.
          return true;
        }
        // Both Enter keys become 13, the code that Livello_KeyUp tests. Other keys keep their Qt
        // code, which it uses for nothing more than that comparison.
        const int codice = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ? 13 : k->key();
        Livello_KeyUp(i, codice);
        break;
      }
      default: break;
    }
    break;
  }
  return FormPagina::eventFilter(oggetto, evento);
}
