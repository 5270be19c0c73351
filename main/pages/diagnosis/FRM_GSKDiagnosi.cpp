/*
 * Shows the diagnosis page: a scrolled list of guided tests and injector rows, the vehicle's
 * present key, engine and fuel state, and the wizard that runs a guided test. Hidden reference
 * pictures give each visible picture both its pixmap and its tooltip, and the tooltip then serves
 * as the picture's identity. AggiornaRealTime is the periodic path: it refreshes the pictures and
 * places commands in the shared pending slot when that is free. A click on a guided test opens the
 * wizard, while a click on an injector only leaves parameters that a later refresh sends. The
 * wizard works on the page's own environment through references and callbacks, so it must not
 * outlive the page.
 */
#include "main/pages/diagnosis/FRM_GSKDiagnosi.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Segnale.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ModRetta.h"
#include "main/shell/ServiziModuloUi.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/CaricaConfigurazione.h"

using namespace LogicaDiagnosi;

namespace {

constexpr uint32_t BIANCO = 0xFFFFFF;
constexpr uint32_t SFONDO_PAGINA = 0xDDDDDD;
constexpr uint32_t PANNELLO = 0xCAA597;
constexpr uint32_t BORDO_PAGINA = 0x999999;
constexpr int ALTEZZA_RIGA = 720;
// The list shows six whole rows (the scroll puts a row's caption 105 twips, its
// pictures 45 twips, below the top), never part of a seventh under its bottom edge.
constexpr int ALTEZZA_ELENCO = 45 + 6 * ALTEZZA_RIGA - 15;

QColor C(uint32_t bgr) { return Colori::ColoreQt(bgr); }

// The seven condition pictures and the four outcome pictures, drawn here.
QPixmap Disegna(int tipo) {
  // Conditions use their own index and outcomes 10 plus theirs, so one switch serves both sets
  // without a clash. An unlisted number gives a transparent picture, not a null one.
  QPixmap p(48, 48);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor grigio(150, 150, 150);
  auto chiave = [&](QColor c) {
    g.setPen(QPen(c.darker(150), 2));
    g.setBrush(c);
    g.drawEllipse(QRectF(6, 14, 18, 18));
    g.drawRect(QRectF(22, 20, 20, 6));
    g.drawRect(QRectF(34, 26, 4, 6));
  };
  auto motore = [&](QColor c) {
    g.setPen(QPen(c.darker(150), 2));
    g.setBrush(c);
    g.drawRect(QRectF(10, 16, 28, 20));
    g.drawRect(QRectF(16, 10, 16, 6));
    g.drawRect(QRectF(38, 22, 6, 8));
    g.drawRect(QRectF(4, 22, 6, 8));
  };
  auto goccia = [&](QColor c, const char* lettera) {
    QPainterPath d;
    d.moveTo(24, 4);
    d.cubicTo(38, 22, 40, 30, 40, 32);
    // Qt counts angles counter-clockwise, so the negative sweep runs clockwise from the right side
    // (40, 31) through the bottom to the left side (8, 31), where the last curve climbs back to
    // the tip.
    d.arcTo(QRectF(8, 16, 32, 30), 0, -180);
    d.cubicTo(8, 30, 10, 22, 24, 4);
    g.setPen(QPen(c.darker(150), 2));
    g.setBrush(c);
    g.drawPath(d);
    g.setPen(Qt::white);
    QFont f("Arial", 12, QFont::Bold);
    g.setFont(f);
    g.drawText(QRectF(8, 18, 32, 26), Qt::AlignCenter, lettera);
  };
  switch (tipo) {
    case RIF_CHIAVE_SPENTA: chiave(grigio); break;
    case RIF_CHIAVE_ACCESA: chiave(QColor(230, 180, 0)); break;
    case RIF_MOTORE_FERMO: motore(grigio); break;
    case RIF_MOTORE_ACCESO: motore(QColor(0, 160, 60)); break;
    case RIF_CARBURANTE_QUADRO_SPENTO: goccia(grigio, ""); break;
    case RIF_BENZINA: goccia(QColor(200, 40, 40), "B"); break;
    case RIF_GAS: goccia(QColor(30, 90, 200), "G"); break;
    case 10 + ESITO_TEST_SUPERATO:
      g.setPen(QPen(QColor(0, 150, 50), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      g.drawPolyline(QPolygonF({QPointF(10, 26), QPointF(20, 36), QPointF(38, 12)}));
      break;
    case 10 + ESITO_TEST_FALLITO:
      g.setPen(QPen(QColor(210, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(12, 12, 36, 36);
      g.drawLine(36, 12, 12, 36);
      break;
    case 10 + ESITO_TEST_NON_ESEGUITO:
      g.setPen(QPen(grigio, 6, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(12, 24, 36, 24);
      break;
    case 10 + ESITO_TEST_IN_CORSO:
      g.setPen(QPen(QColor(230, 140, 0), 3));
      g.setBrush(Qt::NoBrush);
      g.drawEllipse(QRectF(8, 8, 32, 32));
      g.drawLine(24, 24, 24, 12);
      g.drawLine(24, 24, 32, 28);
      break;
    default: break;
  }
  return p;
}

// A stretched picture: the label keeps its pixmap scaled to its size.
QLabel* Immagine(QWidget* genitore, const char* nome) {
  auto* l = new QLabel(genitore);
  l->setObjectName(nome);
  l->setScaledContents(true);
  l->setAlignment(Qt::AlignCenter);
  return l;
}

QLabel* Etichetta(QWidget* genitore, const char* nome, bool bianca = false) {
  auto* l = new QLabel(genitore);
  l->setObjectName(nome);
  l->setAlignment(Qt::AlignCenter);
  l->setWordWrap(true);
  QFont f("Comic Sans MS");
  f.setPointSizeF(9.75);
  f.setBold(true);
  l->setFont(f);
  if (bianca) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
  }
  return l;
}

}  // namespace

// Builds the widgets at their design positions in twips and registers them with scala_, which
// moves them when Sincronizza applies a new size. The texts come last, because they reach into
// every array filled here.
FRM_GSKDiagnosi::FRM_GSKDiagnosi(const AmbientePagina& ambiente, QWidget* genitore)
    : FormPagina(genitore, "FRM_GSKDiagnosi"), amb_(ambiente), scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  QPalette pal = palette();
  pal.setColor(QPalette::Window, C(SFONDO_PAGINA));
  setPalette(pal);
  setAutoFillBackground(true);
  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));

  lbl_iniettori = new QLineEdit(this);
  lbl_iniettori->setObjectName("lbl_iniettori");
  lbl_iniettori->setReadOnly(true);
  lbl_iniettori->setFrame(false);
  lbl_iniettori->setAlignment(Qt::AlignCenter);
  lbl_iniettori->setFocusPolicy(Qt::NoFocus);
  scala_.Aggiungi(*lbl_iniettori, 300, 300, 4515, 495);
  CmdSwtchRitardo = new PulsanteGsk(this);
  CmdSwtchRitardo->setObjectName("CmdSwtchRitardo");
  CmdSwtchRitardo->Picture(Disegna(RIF_GAS));
  CmdSwtchRitardo->PictureSize(48);
  connect(CmdSwtchRitardo, &PulsanteGsk::Click, this, &FRM_GSKDiagnosi::CmdSwtchRitardo_Click);
  scala_.Aggiungi(*CmdSwtchRitardo, 4920, 300, 915, 495);
  lbl_status = Etichetta(this, "lbl_status");
  scala_.Aggiungi(*lbl_status, 6240, 300, 3195, 495);
  PicChiaveReal = Immagine(this, "PicChiaveReal");
  PicMotoreReal = Immagine(this, "PicMotoreReal");
  PicCarburanteReal = Immagine(this, "PicCarburanteReal");
  scala_.Aggiungi(*PicChiaveReal, 9600, 240, 615, 615, false);
  scala_.Aggiungi(*PicMotoreReal, 10320, 240, 615, 615, false);
  scala_.Aggiungi(*PicCarburanteReal, 11040, 240, 615, 615, false);
  lbl_diagtitlemain = Etichetta(this, "lbl_diagtitlemain");
  scala_.Aggiungi(*lbl_diagtitlemain, 420, 1260, 3915, 495);
  lbl_esito = Etichetta(this, "lbl_esito");
  scala_.Aggiungi(*lbl_esito, 4620, 1260, 795, 495);
  lbl_condizioni = Etichetta(this, "lbl_condizioni");
  scala_.Aggiungi(*lbl_condizioni, 5580, 1260, 2175, 495);
  VScrollamelo = new QScrollBar(Qt::Vertical, this);
  VScrollamelo->setObjectName("VScrollamelo");
  // The list shows six rows, so at position 8 the rows in view are 8 to 13.
  VScrollamelo->setRange(0, 8);
  VScrollamelo->setPageStep(1);
  connect(VScrollamelo, &QScrollBar::valueChanged, this, &FRM_GSKDiagnosi::VScrollamelo_Change);
  // As tall as the list it scrolls.
  scala_.Aggiungi(*VScrollamelo, 420, 1980, 315, ALTEZZA_ELENCO, false);
  PIC_Contenitore = new QWidget(this);
  PIC_Contenitore->setObjectName("PIC_Contenitore");
  PIC_Contenitore->setAutoFillBackground(true);
  QPalette bianca = PIC_Contenitore->palette();
  bianca.setColor(QPalette::Window, Qt::white);
  PIC_Contenitore->setPalette(bianca);
  scala_.Aggiungi(*PIC_Contenitore, 780, 1980, 6975, ALTEZZA_ELENCO, false);
  // The rows are children of this strip, which slides inside PIC_Contenitore; the container clips
  // whatever lies outside it.
  PIC_Scorrevole = new QWidget(PIC_Contenitore);
  PIC_Scorrevole->setObjectName("PIC_Scorrevole");
  PIC_Scorrevole->setAutoFillBackground(true);
  PIC_Scorrevole->setPalette(bianca);
  scala_.Aggiungi(*PIC_Scorrevole, -360, 150, 7335, 10095, false);
  lbl_titlesuggest = Etichetta(this, "lbl_titlesuggest", true);
  scala_.Aggiungi(*lbl_titlesuggest, 8040, 1440, 3435, 495);
  lbl_diagsuggest = Etichetta(this, "lbl_diagsuggest", true);
  lbl_diagsuggest->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scala_.Aggiungi(*lbl_diagsuggest, 8040, 2040, 3435, 4395);

  // These labels are never shown or laid out: they only hold the pixmap and tooltip that Copia
  // hands to the visible ones. Their index is the RIF_ number, so the order must match Disegna.
  for (int k = 0; k < NUMERO_RIFERIMENTI; ++k) {
    PicRef[static_cast<size_t>(k)] = Immagine(this, "PicRef");
    PicRef[static_cast<size_t>(k)]->setPixmap(Disegna(k));
    PicRef[static_cast<size_t>(k)]->hide();
  }
  // Here the index is the ESITO_TEST_ value, moved by 10 to reach the outcome pictures in Disegna.
  for (int k = 0; k < 4; ++k) {
    PicRes[static_cast<size_t>(k)] = Immagine(this, "PicRes");
    PicRes[static_cast<size_t>(k)]->setPixmap(Disegna(10 + k));
    PicRes[static_cast<size_t>(k)]->hide();
  }
  for (int n = 0; n < NUMERO_RIGHE; ++n) {
    const auto i = static_cast<size_t>(n);
    const int y = ALTEZZA_RIGA * n;
    lbl_diagtitle[i] = Etichetta(PIC_Scorrevole, "lbl_diagtitle");
    scala_.Aggiungi(*lbl_diagtitle[i], 300, y + 60, 2895, 555);
    cmd_diagexec[i] = new PulsanteGsk(PIC_Scorrevole);
    cmd_diagexec[i]->setObjectName("cmd_diagexec");
    cmd_diagexec[i]->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
    cmd_diagexec[i]->Caption(">");
    // The row number is captured by value, since n changes with the loop and is gone when the
    // click arrives.
    connect(cmd_diagexec[i], &PulsanteGsk::Click, this, [this, n] { cmd_diagexec_Click(n); });
    scala_.Aggiungi(*cmd_diagexec[i], 3120, y + 60, 915, 555);
    PicEsito[i] = Immagine(PIC_Scorrevole, "PicEsito");
    scala_.Aggiungi(*PicEsito[i], 4320, y, 555, 675, false);
    PicChiave[i] = Immagine(PIC_Scorrevole, "PicChiave");
    PicMotore[i] = Immagine(PIC_Scorrevole, "PicMotore");
    PicCarburante[i] = Immagine(PIC_Scorrevole, "PicCarburante");
    scala_.Aggiungi(*PicChiave[i], 5160, y, 615, 675, false);
    scala_.Aggiungi(*PicMotore[i], 5940, y, 615, 675, false);
    scala_.Aggiungi(*PicCarburante[i], 6720, y, 615, 675, false);
  }
  // Needs the reference pictures and all the rows to exist: it sets the tooltips and copies
  // pictures into the rows.
  CaricaLingua();
}

// The wizard's parent is the main window, not this page, so Qt would keep it alive with callbacks
// that point to a destroyed page. It is deleted here, while the page's members still exist.
FRM_GSKDiagnosi::~FRM_GSKDiagnosi() { delete wizard_.data(); }

// ---- Texts and table-file sections -------------------------------------------------------

void FRM_GSKDiagnosi::CaricaLingua() {
  // The texts go first: PredisponiDiagnosi copies the reference tooltips into the rows, and with
  // the steps swapped the rows would keep those of the previous language.
  CaricaTesti();
  PredisponiDiagnosi();
}

void FRM_GSKDiagnosi::CaricaTesti() {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const FontProgramma& font = amb_.Lingue.Font;
  auto testo = [&](std::string_view t) { return ModLingue::TestoSchermo(font, t); };
  const int16_t m = ModLingue::TrovaMarcatore(d, MARCATORE);
  // Entries are counted from the page's marker, so v(1) is the first caption of this page in
  // whatever language is loaded.
  auto v = [&](int k) { return ModLingue::VoceDopoMarcatore(d, m, k); };
  lbl_iniettori->setText(testo(v(1)));
  lbl_status->setText(testo(v(2)));
  lbl_diagtitlemain->setText(testo(v(3)));
  lbl_esito->setText(testo(v(4)));
  lbl_condizioni->setText(testo(v(5)));
  lbl_titlesuggest->setText(testo(v(6)));
  // Reloading the language also clears the suggestion that the wizard last wrote here.
  lbl_diagsuggest->setText("- - -");
  // Pairs each reference picture with its caption entry, because the entries do not follow the
  // RIF_ order. The tooltips must differ from one another, since Copia, Riferimento and Esito tell
  // pictures apart by them.
  static constexpr std::array<std::pair<int, int>, 7> SUGGERIMENTI{
      {{RIF_MOTORE_FERMO, 7}, {RIF_MOTORE_ACCESO, 8}, {RIF_CARBURANTE_QUADRO_SPENTO, 9}, {RIF_GAS, 10},
       {RIF_BENZINA, 11}, {RIF_CHIAVE_SPENTA, 12}, {RIF_CHIAVE_ACCESA, 13}}};
  for (const auto& [rif, k] : SUGGERIMENTI) PicRef[static_cast<size_t>(rif)]->setToolTip(testo(v(k)));
  // Outcomes 0 to 3 take entries 14 to 17, and the guided tests follow from 18, so row 2 takes
  // entry 20.
  for (int k = 0; k < 4; ++k) PicRes[static_cast<size_t>(k)]->setToolTip(testo(v(14 + k)));
  for (int n = 0; n < NUMERO_TEST_GUIDATI; ++n) lbl_diagtitle[static_cast<size_t>(n)]->setText(testo(v(18 + n)));
  const int16_t config = ModLingue::TrovaMarcatore(d, "[Frm_Config]");
  // The injector rows borrow a caption of the configuration page and add the number from 1 to 8.
  const std::string iniettore = ModLingue::VoceDopoMarcatore(d, config, 18);
  for (int k = 0; k < 8; ++k)
    lbl_diagtitle[static_cast<size_t>(PRIMA_RIGA_INIETTORI + k)]->setText(testo(iniettore + " " + std::to_string(k + 1)));
  // Runs after the texts are set, with the font and character set of the language just loaded.
  ModMain::ApplicaFontForm(*this, font.Charset, font.Nome);
}

void FRM_GSKDiagnosi::Copia(QLabel* destinazione, const QLabel* riferimento, bool confronta) {
  // An equal tooltip means the picture is already the right one, which spares a redraw at every
  // refresh. Callers pass false when the copy must happen in any case, as when the rows are first
  // filled.
  if (confronta && destinazione->toolTip() == riferimento->toolTip()) return;
  destinazione->setPixmap(riferimento->pixmap());
  destinazione->setToolTip(riferimento->toolTip());
}

void FRM_GSKDiagnosi::PredisponiDiagnosi() {
  // Fills limiti_ and returns the lines it could not use. The wizard gets this same limiti_
  // through AmbienteWizard.
  const std::vector<std::string> danni = LeggiSezioni(amb_.Tabelle.RigheFileTabelle, limiti_);
  for (int r = 0; r < NUMERO_RIGHE; ++r) {
    const auto& immagini = limiti_.Immagini[static_cast<size_t>(r)];
    // A row without a picture entry keeps what it shows. The three numbers are the key, engine and
    // fuel pictures in that order, and they index PicRef directly, so they must lie within
    // NUMERO_RIFERIMENTI.
    if (!immagini) continue;
    Copia(PicChiave[static_cast<size_t>(r)], PicRef[static_cast<size_t>((*immagini)[0])], false);
    Copia(PicMotore[static_cast<size_t>(r)], PicRef[static_cast<size_t>((*immagini)[1])], false);
    Copia(PicCarburante[static_cast<size_t>(r)], PicRef[static_cast<size_t>((*immagini)[2])], false);
  }
  // A damaged table file is told once; the limits keep what the good lines gave.
  if (!danni.empty() && !dannoSegnalato_) {
    // Set before the box opens, because the box lets events run and a second call meanwhile would
    // tell the damage again.
    dannoSegnalato_ = true;
    std::string testo = "The table file's diagnosis sections are damaged; these lines were skipped:";
    for (const std::string& d : danni) testo += "\r\n" + d;
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, amb_.Titolo());
  }
}

// Finds which reference a visible picture came from by comparing tooltips. A label that has no
// pixmap yet gives -1, as does a tooltip left over from another language.
int FRM_GSKDiagnosi::Riferimento(const QLabel* immagine) const {
  for (int k = 0; k < NUMERO_RIFERIMENTI; ++k)
    if (!immagine->pixmap().isNull() && immagine->toolTip() == PicRef[static_cast<size_t>(k)]->toolTip()) return k;
  return -1;
}

// The same search among the outcome pictures, giving 0 to 3 or -1.
int FRM_GSKDiagnosi::Esito(const QLabel* immagine) const {
  for (int k = 0; k < 4; ++k)
    if (!immagine->pixmap().isNull() && immagine->toolTip() == PicRes[static_cast<size_t>(k)]->toolTip()) return k;
  return -1;
}

// ---- Entry and refresh -----------------------------------------------------------------

void FRM_GSKDiagnosi::AggiornaStato() {
  for (int n = 0; n < NUMERO_TEST_GUIDATI; ++n) {
    const int32_t k = amb_.Connessione.EsitoTestDiagnosi[static_cast<size_t>(n)];
    // A value outside 0 to 3 has no picture, so the row keeps the one it has; the test also guards
    // the index into PicRes.
    if (k < 0 || k > 3) continue;
    Copia(PicEsito[static_cast<size_t>(n)], PicRes[static_cast<size_t>(k)]);
  }
}

void FRM_GSKDiagnosi::PreparaPagina() {
  AggiornaStato();
  const bool nuovo = amb_.Globali.FwNuovoHw3;
  // Rows 2 to 5 can be started only when FwNuovoHw3 is set. Otherwise their button is disabled and
  // the title struck out; both are set each way, so the rows recover when the flag changes.
  for (int n = 2; n <= 5; ++n) {
    cmd_diagexec[static_cast<size_t>(n)]->Enabled(nuovo);
    QFont f = lbl_diagtitle[static_cast<size_t>(n)]->font();
    f.setStrikeOut(!nuovo);
    lbl_diagtitle[static_cast<size_t>(n)]->setFont(f);
  }
}

void FRM_GSKDiagnosi::AggiornaCondizioniReali() {
  // The three values come in the order key, engine, fuel and index PicRef.
  const std::array<int, 3> r = RiferimentiReali(amb_.Modello);
  Copia(PicChiaveReal, PicRef[static_cast<size_t>(r[0])]);
  Copia(PicMotoreReal, PicRef[static_cast<size_t>(r[1])]);
  Copia(PicCarburanteReal, PicRef[static_cast<size_t>(r[2])]);
  // The fault memory after a finished test: asked once, when the wizard is closed.
  if (amb_.Dati.WizardAperto == 0 && amb_.Globali.WizardConcluso && amb_.Comandi.Libero()) {
    // Cleared before the question: the box lets ticks run, and a tick that still found the flag
    // set would open a second box. It is also used up when no alarm is present, so one finished
    // test leads to one check at most.
    amb_.Globali.WizardConcluso = false;
    if (AllarmeDiagnosi(amb_.Modello)) {
      const int16_t m = ModLingue::TrovaMarcatore(amb_.Lingue.Dizionario, MARCATORE);
      const RispostaMessaggio risposta =
          Messaggi::Mostra(ModLingue::VoceDopoMarcatore(amb_.Lingue.Dizionario, m, VOCE_CANCELLA_ERRORI),
                           PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, amb_.Titolo());
      // The box lets ticks run: the slot is looked at again.
      if (risposta == RispostaMessaggio::Si && amb_.Comandi.Libero())
        amb_.Comandi.RichiediComando(CP_CANCELLA_ERRORI, true);
    }
  }
}

void FRM_GSKDiagnosi::AggiornaIniettorame() {
  const int32_t cilindri = amb_.Modello.Valore(BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::NUMERO_CILINDRI);
  for (int k = 0; k < 8; ++k) {
    PulsanteGsk* b = cmd_diagexec[static_cast<size_t>(PRIMA_RIGA_INIETTORI + k)];
    // With 4 cylinders the rows of injectors 1 to 4 are enabled and the other four disabled. A
    // cylinder count of 0 disables them all.
    const bool presente = k < cilindri;
    if (b->isEnabled() != presente) b->Enabled(presente);
  }
  ComandiPendenti& comandi = amb_.Comandi;
  // The second half of a click on an injector row: the parameters already wait in comandi, and the
  // command goes out at the first refresh that finds the slot free. Resetting the row to -1 keeps
  // it from being sent again.
  if (RigaIniettoreInAttesa >= 0 && comandi.Libero()) {
    comandi.RichiediComando(CP_SCRIVI_CILINDRI, true);
    cmd_diagexec[static_cast<size_t>(RigaIniettoreInAttesa)]->Enabled(true);
    RigaIniettoreInAttesa = -1;
  }
  for (int k = 0; k < 8; ++k) {
    // A state without a picture gives no value, and the row then keeps its last picture.
    const std::optional<int> rif = RiferimentoStatoIniettore(StatoIniettore(amb_.Modello, k));
    if (rif) Copia(PicEsito[static_cast<size_t>(PRIMA_RIGA_INIETTORI + k)], PicRef[static_cast<size_t>(*rif)]);
  }
}

void FRM_GSKDiagnosi::RichiediAggiornamentoBlocco3() {
  ComandiPendenti& comandi = amb_.Comandi;
  // A read is not queued behind another command: with the slot taken the request is skipped and
  // tried again at the next refresh. ProssimaLetturaBlocco3 does not move then, so the read is
  // made as soon as the slot is free.
  if (comandi.SlotComandoPendente != 0 || amb_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE) return;
  if (ModGlobFunct::LeggiTempoMicrosecondi() > ProssimaLetturaBlocco3) {
    comandi.RichiediComando(CP_LEGGI_BLOCCO3, false);
    // The interval runs from the request, so the block is asked for at most once per
    // INTERVALLO_BLOCCO3_US.
    ProssimaLetturaBlocco3 = ModGlobFunct::LeggiTempoMicrosecondi() + INTERVALLO_BLOCCO3_US;
  }
}

void FRM_GSKDiagnosi::AggiornaRealTime() {
  // The periodic read comes last, so an erase or an injector command raised in the same tick finds
  // the slot before it does.
  AggiornaCondizioniReali();
  AggiornaIniettorame();
  RichiediAggiornamentoBlocco3();
}

// ---- Buttons ---------------------------------------------------------------------------

void FRM_GSKDiagnosi::cmd_diagexec_Click(int n) {
  // Rows below NUMERO_TEST_GUIDATI open the wizard; the others act on an injector.
  if (n < 0 || n >= NUMERO_RIGHE) return;
  if (n < NUMERO_TEST_GUIDATI) {
    const std::string titolo = TitoloWizard(ModLingue::TestoDaSchermo(amb_.Lingue.Font, lbl_diagtitlemain->text()), n,
                                            ModLingue::TestoDaSchermo(amb_.Lingue.Font, lbl_diagtitle[static_cast<size_t>(n)]->text()));
    // A test running keeps its row and its dialog: the new one is refused.
    if (WizardAperto()) {
      // With a wizard open this call only beeps and brings the open one to the front. Returning
      // before the outcome is touched keeps the refused row's last result.
      ApriWizard(10 * (n + 1), titolo);
      return;
    }
    // The row is marked as running and redrawn before the dialog appears. Each test begins at its
    // own multiple of ten: row 0 at step 10, row 3 at step 40.
    amb_.Connessione.EsitoTestDiagnosi[static_cast<size_t>(n)] = ESITO_TEST_IN_CORSO;
    AggiornaStato();
    ApriWizard(10 * (n + 1), titolo);
    return;
  }
  const int k = n - PRIMA_RIGA_INIETTORI;
  // Only one row can wait. A second click before the command goes out replaces both the row and
  // the parameters, so the last click is the one sent.
  RigaIniettoreInAttesa = n;
  cmd_diagexec[static_cast<size_t>(n)]->Enabled(false);
  ComandiPendenti& comandi = amb_.Comandi;
  // The action is chosen from the injector's state at the moment of the click, not when the
  // command is sent.
  comandi.AzioneIniettori = AzioneIniettore(StatoIniettore(amb_.Modello, k));
  comandi.ParametroCilindri = static_cast<uint8_t>(k);
  comandi.ModoScritturaCilindri = 1;
}

void FRM_GSKDiagnosi::CmdSwtchRitardo_Click() { amb_.SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI); }

void FRM_GSKDiagnosi::VScrollamelo_Change(int valore) {
  if (valore < 0 || valore >= NUMERO_RIGHE) return;
  const double ry = scala_.RapportoAltezza();
  // Moves the strip so that the chosen row's caption stands 105 twips below the container's top.
  // At scale 1 the caption of row 2 lies at 1500, so the strip goes to -1395 and that row's
  // pictures, at 1440, appear at 45. The label's actual position is used, so the sum also holds
  // after scaling.
  const int cima = Twips::InPixel(static_cast<int>(105 * ry)) - lbl_diagtitle[static_cast<size_t>(valore)]->y();
  PIC_Scorrevole->move(PIC_Scorrevole->x(), cima);
}

// ---- The wizard ----------------------------------------------------------------------

std::string FRM_GSKDiagnosi::Testo(int n) const {
  const ClsLingue& d = amb_.Lingue.Dizionario;
  const int16_t m = ModLingue::TrovaMarcatore(d, MARCATORE_WIZARD);
  // With the marker at 40, text 3 is entry 43. If the marker is not found, counting starts at the
  // first entry of the language and text 3 is entry 2.
  const int indice = (m < 0 ? 0 : m + 1) + n - 1;
  return amb_.Lingue.Voce(static_cast<int16_t>(indice));
}

LogicaWizard::Ambiente FRM_GSKDiagnosi::AmbienteWizard() {
  // A name for amb_ itself, so the callbacks that capture it by reference remain valid after this
  // function returns, for as long as the page lives.
  AmbientePagina& a = amb_;
  return LogicaWizard::Ambiente{
      a.Modello,
      a.Comandi,
      a.Memorie.RispostaComandoLungo,
      a.Connessione.EsitoTestDiagnosi,
      a.Globali.WizardConcluso,
      limiti_,
      [this](int n) { return Testo(n); },
      [&a](uint8_t codice) { return ModGsk::LeggiTestoErrore(a.Lingue.Dizionario, a.ServiziModulo, codice, -1, 0, -1); },
      [&a](const std::string& domanda) {
        // Only a plain yes counts as consent; any other answer gives false.
        return Messaggi::Mostra(domanda, PulsantiMessaggio::SiNo, IconaMessaggio::Domanda, a.Titolo()) ==
               RispostaMessaggio::Si;
      },
      [] { Segnale::Beep(LogicaWizard::FREQUENZA_RIFIUTO, LogicaWizard::DURATA_RIFIUTO_MS); },
      [&a] { return ModRetta::CalcolaRigaMap(a.Modello, a.Connessione.PassoRigaMap); },
      [&a] { return ModMain::CalcolaFasciaGiri(a.Modello, a.Memorie.AsseRpm); },
      [&a] { return a.Connessione.PassoRigaMap; },
      [&a](bool cng) {
        // Stays 0 unless the load from the default file sets it.
        int32_t id = 0;
        const std::string& file = cng ? a.Percorsi.PercorsoDefaultCng : a.Percorsi.PercorsoDefaultLpg;
        ModMain::CaricaBloccoDaFile(a.Modello, BLOCCO_SERVIZIO, file, "[BLK_6]",
                                    ElementiBlocchi::Servizio::CONFIGURAZIONE_SISTEMA, id);
        return id;
      },
      [this] { AggiornaStato(); },
      [this](const std::string& t) { lbl_diagsuggest->setText(ModLingue::TestoSchermo(amb_.Lingue.Font, t)); },
      [] { return ModGlobFunct::SeparatoreDecimale(); },
  };
}

// Returns true only when a test was really started.
bool FRM_GSKDiagnosi::ApriWizard(int32_t step, const std::string& titolo) {
  if (WizardAperto()) {
    Segnale::Beep(LogicaWizard::FREQUENZA_RIFIUTO, LogicaWizard::DURATA_RIFIUTO_MS);
    wizard_->raise();
    wizard_->activateWindow();
    return false;
  }
  // The dialog is created at the first test and reused afterwards; Form_Load starts each new test
  // on it. The font and text callbacks are attached before that first load.
  if (!wizard_) {
    wizard_ = new FrmWizard(AmbienteWizard(), amb_.Principale());
    wizard_->ApplicaFont = [this](QWidget& w) {
      ModMain::ApplicaFontForm(w, amb_.Lingue.Font.Charset, amb_.Lingue.Font.Nome);
    };
    wizard_->TestoSchermo = [this](const std::string& t) { return ModLingue::TestoSchermo(amb_.Lingue.Font, t); };
    // Closing sets the flag back to 0, and AggiornaCondizioniReali waits for that before it asks
    // about the fault memory.
    connect(wizard_, &FrmWizard::Chiuso, this, [this] { amb_.Dati.WizardAperto = 0; });
  }
  wizard_->Form_Load(step, titolo);
  amb_.Dati.WizardAperto = -1;
  return true;
}

void FRM_GSKDiagnosi::TickWizard() {
  // Before the first test there is no dialog, and the tick does nothing.
  if (wizard_) wizard_->TMR_Wizard_Proc();
}

std::optional<ListaScrittura> FRM_GSKDiagnosi::RipristinoWizard() const {
  // Without an open wizard nothing is owed. Otherwise its state machine says which values, if any,
  // must still be written back.
  if (!WizardAperto()) return std::nullopt;
  return wizard_->Macchina().RipristinoDovuto();
}

void FRM_GSKDiagnosi::ChiudiWizardPerUscita() {
  if (wizard_) wizard_->ChiudiPerUscita();
}

void FRM_GSKDiagnosi::Form_Unload() { ChiudiWizardPerUscita(); }

// ---- Layout ------------------------------------------------------------------------------

void FRM_GSKDiagnosi::Sincronizza() {
  const int32_t w = Twips::DaPixel(width());
  const int32_t h = Twips::DaPixel(height());
  // When the scaling reports nothing to apply, the remaining steps are skipped.
  if (!scala_.Applica(w, h)) return;
  FattoreScala = static_cast<float>(scala_.RapportoLarghezza());
  LarghezzaPrecedente = w;
  AltezzaPrecedente = h;
  // Scaling moves the rows and puts the strip at its registered place, so the current scroll
  // position has to be applied again.
  VScrollamelo_Change(VScrollamelo->value());
}

void FRM_GSKDiagnosi::paintEvent(QPaintEvent* evento) {
  // The base class paints first, so the frames below lie over its background; the child widgets
  // are then drawn above them.
  FormPagina::paintEvent(evento);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Takes a rectangle in design twips through the same scale as the widgets and returns pixels, so
  // the frames stay around their contents at any page size.
  auto posto = [&](int l, int t, int w, int h) {
    const Disegno::Rettangolo r = scala_.Scala({static_cast<double>(l), static_cast<double>(t), static_cast<double>(w),
                                                static_cast<double>(h)});
    return QRectF(r.left / Twips::TWIPS_PER_PIXEL, r.top / Twips::TWIPS_PER_PIXEL, r.width / Twips::TWIPS_PER_PIXEL,
                  r.height / Twips::TWIPS_PER_PIXEL);
  };
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(C(BIANCO));
  p.drawRoundedRect(posto(180, 180, 11655, 735), 10, 10);
  p.drawRoundedRect(posto(300, 1140, 7575, 5715), 10, 10);
  p.setBrush(C(PANNELLO));
  p.drawRoundedRect(posto(7920, 1140, 3675, 5715), 10, 10);
  // Without this the outline of the whole page would be filled with the panel colour and cover the
  // frames just drawn.
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(C(BORDO_PAGINA), 3));
  p.drawRect(posto(0, 0, 12000, 7000));
}
