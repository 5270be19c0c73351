/*
 * Builds the strip of live values and refreshes it from the ECU model, the filtered block and the
 * live data. The constructor lays out panels and labels in design twips and registers them with
 * scala_, which later places them for the real size. VisulizzaBarraVariabili is the refresh: it
 * brings the layout up to date, lets LogicaStrip::Calcola decide texts, colours and visible parts,
 * and copies the result to the labels. CaricaLingua supplies the titles and words this refresh
 * combines with the values. Labels are touched only when something differs, which keeps a frequent
 * refresh cheap.
 */
#include "main/shell/FRM_GSKDashBoard.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include "common/ModGlobFunct.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/Twips.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

constexpr uint32_t SFONDO = 0xDDDDDD;
constexpr uint32_t BORDO = 0x999999;
constexpr uint32_t COLORE_PANNELLO = 0xC0E0FF;

constexpr int ALLINEA_TITOLO = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int ALLINEA_VALORE = Qt::AlignHCenter | Qt::AlignVCenter;

// Panel places (twips). The lefts are the strip's own; widths, tops and heights are
// chosen so that each rounded back shows 60 twips around its frame with 120 twips
// between neighbouring backs.
struct PostoPannello {
  // Offset from the left edge of the strip, whereas label positions are relative to their panel.
  int left;
  int width;
};
// The last two panels share the same place and both end at 11655 (9480 + 2175 and 9600 + 2055), so
// one of them has to be hidden while the other shows.
constexpr PostoPannello PANNELLI[FRM_GSKDashBoard::NUMERO_PANNELLI] = {
    {180, 1620}, {2040, 1620}, {3900, 1500}, {5640, 1620}, {7500, 1740}, {9480, 2175}, {9600, 2055},
};
constexpr int TOP_PANNELLO = 180;
constexpr int ALTEZZA_PANNELLO = 1395;
constexpr int MARGINE_FONDO = 60;

// Rows of an ordinary panel (panel-relative twips): title left, value right.
constexpr int RIGA_ALTA = 45;
// The rows cover 45 to 645 and 742 to 1342, leaving the dividing line at half of 1395, about 697,
// free of text.
constexpr int RIGA_BASSA = 742;
constexpr int ALTEZZA_RIGA = 600;
// The trims panel has its column heading on top, so its rows start lower.
constexpr int TRIM_TESTA = 30;
// The heading ends at 30 + 300 = 330, and the rows take 340 to 820 and 880 to 1360.
constexpr int TRIM_RIGA_ALTA = 340;
constexpr int TRIM_RIGA_BASSA = 880;
constexpr int TRIM_ALTEZZA_RIGA = 480;

using Disegno::NuovaForma;

// The rounded back lies on the strip itself, behind the panel: for panel 0 it starts at 180 - 60 =
// 120 and is 1620 + 120 = 1740 wide.
Disegno::Forma Retro(int pannello) {
  const PostoPannello& p = PANNELLI[pannello];
  Disegno::Forma f = NuovaForma(Disegno::TipoForma::RettangoloArrotondato, p.left - MARGINE_FONDO,
                           TOP_PANNELLO - MARGINE_FONDO, p.width + 2 * MARGINE_FONDO,
                           ALTEZZA_PANNELLO + 2 * MARGINE_FONDO, 2, COLORE_PANNELLO, true);
  f.coloreBordo = BORDO;
  return f;
}

}  // namespace

PannelloStrip::PannelloStrip(QWidget* parent, double lineaRelativa) : QWidget(parent), lineaRelativa_(lineaRelativa) {
  // paintEvent fills the whole rectangle, so Qt need not clear it first; a change that leaves part
  // of it unpainted must drop this attribute.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PannelloStrip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Colori::ColoreQt(COLORE_PANNELLO));
  QPen pen(Colori::ColoreQt(BORDO), 2);
  p.setPen(pen);
  // The line is kept as a share of the height and so follows the panel when the strip is scaled.
  const int y = static_cast<int>(lineaRelativa_ * height());
  const int margine = width() / 30;
  p.drawLine(margine, y, width() - margine, y);
}

FRM_GSKDashBoard::FRM_GSKDashBoard(const ModelloEcu& ecu, const RecBloccoEcu& tempoRealeFiltrato,
                                   const ContestoLingue& lingue, const DatiLive& dati, const RegistroPagine& pagine,
                                   bool marchioB, QWidget* parent)
    : FormPagina(parent, "FRM_GSKDashBoard"),
      ecu_(ecu),
      filtrato_(tempoRealeFiltrato),
      lingue_(lingue),
      dati_(dati),
      pagine_(pagine),
      marchioB_(marchioB),
      scala_(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO) {
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  Twips::Posiziona(*this, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);

  SHP_Contorno = NuovaForma(Disegno::TipoForma::Rettangolo, 0, 0, LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO, 3, 0, false);
  for (int i = 0; i < 5; ++i) SPCH[static_cast<size_t>(i)] = Retro(i);
  // The corrections panel gets no back of its own: this one spans 9420 to 11715 and also surrounds
  // panel 6 at 9600 to 11655.
  SHPC = Retro(5);

  for (int i = 0; i < NUMERO_PANNELLI; ++i) {
    const size_t k = static_cast<size_t>(i);
    const bool trim = i == 5;
    // The trims line sits 20 twips above the lower row, at 860, between the upper row's end at 820
    // and the lower row's start at 880.
    const double linea = trim ? static_cast<double>(TRIM_RIGA_BASSA - 20) / ALTEZZA_PANNELLO : 0.5;
    FRM[k] = new PannelloStrip(this, linea);
    scala_.Aggiungi(*FRM[k], PANNELLI[i].left, TOP_PANNELLO, PANNELLI[i].width, ALTEZZA_PANNELLO, false);
  }

  // Titles. Panel 0 holds short titles and the longest values; panel 6 the longest
  // titles.
  auto larghezzaTitolo = [](int pannello) {
    // A title starts at 45 and must end before its panel's value begins: 45 + 600 = 645 against
    // 660 in panel 0, 45 + 855 = 900 against 900 in panel 1.
    constexpr int LARGHEZZE[NUMERO_PANNELLI] = {600, 855, 855, 900, 1000, 1000, 1200};
    return LARGHEZZE[pannello];
  };
  // Panel of each title index: titles 0..3 sit in panels 1..4, 4 in panel 0, 5 and 6
  // in their own panels.
  constexpr int PANNELLO_TITOLO[NUMERO_PANNELLI] = {1, 2, 3, 4, 0, 5, 6};
  for (int t = 0; t < NUMERO_PANNELLI; ++t) {
    // The label arrays are indexed by title, not by panel: t = 4 creates the state and rpm titles
    // inside panel 0.
    const int pan = PANNELLO_TITOLO[t];
    QWidget* f = FRM[static_cast<size_t>(pan)];
    const int w = larghezzaTitolo(pan);
    const size_t k = static_cast<size_t>(t);
    if (pan == 5) {
      LABSXH[k] = NuovaEtichetta(f, 8.25, false, 45, TRIM_RIGA_ALTA, w, TRIM_ALTEZZA_RIGA, ALLINEA_TITOLO);
      LABSXL[k] = NuovaEtichetta(f, 8.25, false, 45, TRIM_RIGA_BASSA, w, TRIM_ALTEZZA_RIGA, ALLINEA_TITOLO);
    } else {
      LABSXH[k] = NuovaEtichetta(f, 8.25, false, 45, RIGA_ALTA, w, ALTEZZA_RIGA, ALLINEA_TITOLO);
      LABSXL[k] = NuovaEtichetta(f, 8.25, false, 45, RIGA_BASSA, w, ALTEZZA_RIGA, ALLINEA_TITOLO);
    }
    LABSXH[k]->setWordWrap(true);
    LABSXL[k]->setWordWrap(true);
  }

  // Values: index 0..3 in panels 1..4, 4 in panel 0, 5 and 6 the trims, 7 the
  // corrections.
  struct PostoValore {
    // Values have their own numbering, one longer than the titles, because the trims panel holds
    // two value columns. Corrections are therefore value 7 but title 6.
    int pannello;
    int left;
    double puntiAlto;
    double puntiBasso;
  };
  const PostoValore valori[LogicaStrip::NUMERO_VALORI] = {
      {1, 900, 11.25, 11.25},  // petrol time, gas time
      {2, 900, 12, 12},        // reducer, gas temperature
      {3, 945, 11.25, 11.25},   // pressure, MAP
      {4, 1045, 9.75, 9.75},    // lambda 1, lambda 2
      {0, 660, 9, 12},          // state, rpm
      {5, 1050, 9, 9},          // fast trims
      {5, 1590, 9, 9},          // slow trims
      {6, 1260, 9.75, 9.75},   // corrections
  };
  for (int v = 0; v < LogicaStrip::NUMERO_VALORI; ++v) {
    const PostoValore& p = valori[v];
    QWidget* f = FRM[static_cast<size_t>(p.pannello)];
    // An ordinary value runs to 45 twips from the panel's right edge, 1620 - 900 - 45 = 675 in
    // panel 1. The trims columns are 540 wide, so the first ends at 1590, where the second begins.
    const int larghezza = p.pannello == 5 ? 540 : PANNELLI[p.pannello].width - p.left - 45;
    const size_t k = static_cast<size_t>(v);
    if (p.pannello == 5) {
      LABDXH[k] = NuovaEtichetta(f, p.puntiAlto, true, p.left, TRIM_RIGA_ALTA, larghezza, TRIM_ALTEZZA_RIGA,
                                 ALLINEA_VALORE);
      LABDXL[k] = NuovaEtichetta(f, p.puntiBasso, true, p.left, TRIM_RIGA_BASSA, larghezza, TRIM_ALTEZZA_RIGA,
                                 ALLINEA_VALORE);
    } else {
      LABDXH[k] = NuovaEtichetta(f, p.puntiAlto, true, p.left, RIGA_ALTA, larghezza, ALTEZZA_RIGA, ALLINEA_VALORE);
      LABDXL[k] = NuovaEtichetta(f, p.puntiBasso, true, p.left, RIGA_BASSA, larghezza, ALTEZZA_RIGA, ALLINEA_VALORE);
    }
  }
  // Only the state word may need two lines; numbers never wrap.
  LABDXH[4]->setWordWrap(true);
  // The heading ends at 900 + 1230 = 2130, level with the end of the slow trims column.
  LABDIDA = NuovaEtichetta(FRM[5], 8.25, false, 900, TRIM_TESTA, 1230, 300, ALLINEA_VALORE);

  // The strip's design texts, until the dictionary gives its own.
  const char* titoliAlti[NUMERO_PANNELLI] = {"TBen (ms)", "TRid (\xC2\xB0" "C)", "Press (bar)", "Lam.#1 (V)",
                                              "Stato", "Bank #1(%)", "Instant Adapt Corr"};
  // The literal is split after the degree sign because the C that follows is a hexadecimal digit
  // and would be taken into the escape.
  const char* titoliBassi[NUMERO_PANNELLI] = {"TGas (ms)", "TGas (\xC2\xB0" "C)", "MAP (bar)", "Lam.#2 (V)",
                                               "RPM", "Bank #2(%)", "Instant MAP Corr"};
  for (size_t t = 0; t < LABSXH.size(); ++t) {
    LABSXH[t]->setText(QString::fromUtf8(titoliAlti[t]));
    LABSXL[t]->setText(QString::fromUtf8(titoliBassi[t]));
  }
  LABDIDA->setText(QStringLiteral("Veloce% / Lento%"));
  TagLambda = {"Lam.#1 (V)", "Lam.#2 (V)"};
  // The length is passed along with the pointer, so the text need not end in a zero byte.
  for (QLabel* l : LABDXH) l->setText(QString::fromLatin1(LogicaStrip::NON_DISPONIBILE.data(),
                                                          static_cast<qsizetype>(LogicaStrip::NON_DISPONIBILE.size())));
  for (QLabel* l : LABDXL) l->setText(QString::fromLatin1(LogicaStrip::NON_DISPONIBILE.data(),
                                                          static_cast<qsizetype>(LogicaStrip::NON_DISPONIBILE.size())));
  // It overlaps the trims panel, so it stays hidden until a refresh asks for it.
  FRM[6]->hide();

  // Load: background, frame colour, the first layout at the design size, texts.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Colori::ColoreQt(SFONDO));
  setPalette(pal);
  SHP_Contorno.coloreBordo = BORDO;
  // Every panel and label has to be registered with scala_ before this first layout, or it would
  // miss its place.
  scala_.Applica(LARGHEZZA_PROGETTO, ALTEZZA_PROGETTO);
  CaricaLingua();
}

QLabel* FRM_GSKDashBoard::NuovaEtichetta(QWidget* pannello, double punti, bool grassetto, int left, int top,
                                         int width, int height, int allineamento) {
  auto* l = new QLabel(pannello);
  l->setFont(DisegnoQt::Carattere("Comic Sans MS", punti, grassetto));
  l->setAlignment(static_cast<Qt::Alignment>(allineamento));
  // The panel's colour and dividing line remain visible behind the text.
  l->setAttribute(Qt::WA_TranslucentBackground);
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, Colori::ColoreQt(LogicaStrip::COLORE_NERO));
  l->setPalette(pal);
  // Registration is what makes the label follow the strip's size; one created without this step
  // would keep its geometry.
  scala_.Aggiungi(*l, left, top, width, height);
  return l;
}

void FRM_GSKDashBoard::Scrivi(QLabel* l, const std::string& byte) {
  // The bytes are converted with the current language's font first, so the comparison is between
  // texts as shown on screen.
  const QString t = ModLingue::TestoSchermo(lingue_.Font, byte);
  if (l->text() != t) l->setText(t);
}

void FRM_GSKDashBoard::Colora(QLabel* l, uint32_t colore) {
  const QColor c = Colori::ColoreQt(colore);
  // Setting a palette causes a repaint even for the same colour, so an equal one is skipped.
  if (l->palette().color(QPalette::WindowText) == c) return;
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, c);
  l->setPalette(pal);
}

void FRM_GSKDashBoard::Mostra(QWidget* w, bool visibile) {
  // isHidden() tells whether the widget itself was hidden. isVisible() would also be false while
  // the strip's window is not shown, and the test would go wrong.
  if (w->isHidden() == !visibile) return;
  w->setVisible(visibile);
}

void FRM_GSKDashBoard::VisulizzaBarraVariabili() {
  // A changed size is applied before the values are written.
  Sincronizza();
  const LogicaStrip::Vista v = LogicaStrip::Calcola(LogicaStrip::Ingressi{
      ecu_, filtrato_, dati_, pagine_.SchedaCorrente, marchioB_, ModGlobFunct::SeparatoreDecimale()});

  Mostra(FRM[5], v.PannelloTrim);
  Mostra(FRM[6], !v.PannelloTrim);
  // Title 6 and value 7 are the two labels of the corrections panel's lower row, so they must
  // change together.
  Mostra(LABSXL[6], v.RigaBassaCorrezioni);
  Mostra(LABDXL[7], v.RigaBassaCorrezioni);

  for (size_t i = 0; i < LABDXH.size(); ++i) {
    if (i == 4) continue;  // the state label: its word follows below
    Scrivi(LABDXH[i], v.Alto[i].Testo);
    Colora(LABDXH[i], v.Alto[i].Colore);
  }
  for (size_t i = 0; i < LABDXL.size(); ++i) {
    // An absent lower value leaves text and colour as they were.
    if (!v.Basso[i]) continue;
    Scrivi(LABDXL[i], v.Basso[i]->Testo);
    Colora(LABDXL[i], v.Basso[i]->Colore);
  }

  QLabel* titoliLambda[2] = {LABSXH[3], LABSXL[3]};
  for (size_t s = 0; s < 2; ++s) {
    // There are three cases: unset keeps the title, true writes the tag, a space and the suffix,
    // false restores the bare tag.
    if (!v.SuffissoObd[s]) continue;
    Scrivi(titoliLambda[s], *v.SuffissoObd[s] ? TagLambda[s] + " " + suffissoObd_ : TagLambda[s]);
  }

  // The capitals are made after the conversion to Unicode, so accented letters follow too. That is
  // why this label does not go through Scrivi.
  const QString stato = ModLingue::TestoSchermo(lingue_.Font, parole_[static_cast<size_t>(v.Stato)]).toUpper();
  if (LABDXH[4]->text() != stato) LABDXH[4]->setText(stato);
}

void FRM_GSKDashBoard::CaricaLingua() {
  const ClsLingue& d = lingue_.Dizionario;
  // Without its marker the strip reads past the last entry: empty texts.
  int m = ModLingue::TrovaMarcatore(d, "[Start_GSK_DASHBOARD]");
  // Starting one past the last entry puts each voce(k) beyond the dictionary's end.
  if (m < 0) m = d.UboundVoci() + 1;
  auto voce = [&](int k) -> std::string {
    const int n = m + k;
    // The dictionary takes a 16-bit index; a larger sum gives an empty text instead of wrapping to
    // a negative entry.
    return n <= 32767 ? d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(n)) : std::string();
  };
  Scrivi(LABSXH[4], voce(1));
  // parole_ is indexed by entry number, and the refresh reads it with v.Stato, so a new state
  // needs its number in this list.
  for (int k : {2, 3, 4, 18, 19}) parole_[static_cast<size_t>(k)] = voce(k);
  Scrivi(LABSXL[4], voce(5));
  Scrivi(LABSXH[0], voce(6));
  Scrivi(LABSXL[0], voce(7));
  Scrivi(LABSXH[1], voce(8));
  Scrivi(LABSXL[1], voce(9));
  Scrivi(LABSXH[2], voce(10));
  Scrivi(LABSXL[2], voce(11));
  // The tags are kept apart from the labels so that the refresh can add or remove the OBD suffix
  // without stacking it.
  TagLambda[0] = voce(12);
  TagLambda[1] = voce(13);
  Scrivi(LABSXH[3], TagLambda[0]);
  Scrivi(LABSXL[3], TagLambda[1]);
  Scrivi(LABSXH[5], voce(14));
  Scrivi(LABSXL[5], voce(15));
  Scrivi(LABDIDA, voce(16) + " - " + voce(17));
  suffissoObd_ = voce(20);
  Scrivi(LABSXH[6], voce(21));
  Scrivi(LABSXL[6], voce(22));
  // The font is applied to the form as a whole, so labels whose text did not change receive it
  // too.
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

void FRM_GSKDashBoard::Sincronizza() {
  const int larghezza = Twips::DaPixel(width());
  const int altezza = Twips::DaPixel(height());
  if (larghezza == larghezzaApplicata_ && altezza == altezzaApplicata_) return;
  // Squeezed to nothing, the strip keeps its layout.
  if (!scala_.Applica(larghezza, altezza)) return;
  larghezzaApplicata_ = larghezza;
  altezzaApplicata_ = altezza;
  update();
}

void FRM_GSKDashBoard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The shapes stay in design twips and scala_ converts them while drawing, which keeps the backs
  // aligned with the panels it placed.
  auto disegna = [&](const Disegno::Forma& f) { scala_.Disegna(p, f); };
  for (const auto& s : SPCH) disegna(s);
  disegna(SHPC);
  // The frame comes after the backs so that they cannot cover it.
  disegna(SHP_Contorno);
}
