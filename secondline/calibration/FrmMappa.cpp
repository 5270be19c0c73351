/*
 * Builds the page that shows the petrol and gas sample tables beside the ECU's correction map,
 * lets the user edit, interpolate and send that map, and turns clicks and drags into requests.
 * Buffers and blocks already read lie in a shared context; the periodic refresh compares them with
 * the page's copies or control tags and redraws what differs. Handlers write their changes to the
 * pending-changes records and set request flags or write delays there, so a new setting shows as
 * confirmed when the block read back carries it. Layout has to run before the markers, scale
 * numbers and correction curve are placed, since these are worked out from the geometry of other
 * widgets.
 */
#include "secondline/calibration/FrmMappa.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>

#include "common/CampiSecondaLinea.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/GrigliaZU740.h"

namespace L = LogicaMappa;
namespace D = DisposizioneMappa;

namespace {

// Every step of a routine that skips what fails runs on its own.
template <typename F>
void Passo(F&& passo) {
  // An exception of whatever type ends this step alone, and what the step had changed before
  // throwing stays changed. Calls can be nested: a failing inner step does not stop the outer one.
  try {
    passo();
  } catch (...) {
  }
}

// The grid's colour for selected cells (the system highlight).
constexpr uint32_t SELEZIONE = Colori::COLORE_SISTEMA | 13u;
// The tab control's background, which the dynamic-map box takes when it is off.
constexpr uint32_t SFONDO_SCHEDA = Colori::FACCIA_PULSANTE;

using Id = MessaggiFileZU740::IdMessaggioFile;

// The value is rounded to a whole twip before the conversion, so fractional layout results are not
// simply cut off.
int Px(double twips) { return Twips::InPixel(static_cast<int>(std::lround(twips))); }

// A widget's place in its parent, in twips.
DisposizioneMappa::Posto PostoDi(const QWidget& w) {
  // The result comes from the widget's real pixel geometry, so it can differ slightly from the
  // twips the layout asked for.
  const QRect r = Twips::GeometriaTwips(w);
  return {static_cast<double>(r.x()), static_cast<double>(r.y()), static_cast<double>(r.width()),
          static_cast<double>(r.height())};
}

}  // namespace

// ---- the corrected map as the tables' routines see it -------------------------------------

class FrmMappa::GrigliaMappetta final : public GrigliaCampioni {
 public:
  // Holds a reference to the page's grid, so the adapter must not outlive it. Row and column
  // numbers pass through unchanged, with row 0 and column 0 being the headings.
  explicit GrigliaMappetta(GrigliaZU740& g) : g_(g) {}
  std::string Testo(int riga, int colonna) const override { return g_.Testo(riga, colonna); }
  void ImpostaTesto(int riga, int colonna, const std::string& testo) override { g_.ImpostaTesto(riga, colonna, testo); }

 private:
  GrigliaZU740& g_;
};

// ---- the correction picture ---------------------------------------------------------------

PctRettaMappa::PctRettaMappa(QWidget* genitore) : QFrame(genitore) {
  setObjectName("PctRetta");
  setFrameShape(QFrame::Box);
}

// Keeps its own copy of the drawing, because Qt may ask for a repaint long after this call;
// update() only schedules one.
void PctRettaMappa::Disegna(const LogicaMappa::DisegnoCorrezione& d) {
  disegno_ = d;
  update();
}

void PctRettaMappa::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Colori::ColoreQt(0x00E0E0E0));
  const auto px = [](double t) { return t / Twips::TWIPS_PER_PIXEL; };
  // A mark's X and Y are twips, and both shapes are centred 30 twips above Y: the square covers
  // X-30 to X+30 and Y-60 to Y, while the dash runs from X-15 to X+15 at Y-30.
  for (const auto& s : disegno_.Segni) {
    if (s.Quadrato) {
      p.fillRect(QRectF(px(s.X - 30), px(s.Y - 60), px(60), px(60)), Colori::ColoreQt(0x000000FF));
    } else {
      p.setPen(Qt::black);
      p.drawLine(QPointF(px(s.X - 15), px(s.Y - 30)), QPointF(px(s.X + 15), px(s.Y - 30)));
    }
  }
  p.setPen(Qt::gray);
  // Drawn last so that the marks do not cover the border. The rectangle is one pixel smaller
  // because drawRect puts its right and bottom lines one pixel outside the given size.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- the page -----------------------------------------------------------------------------

FrmMappa::FrmMappa(AmbientePaginaZU740& ambiente, QWidget* genitore)
    : PaginaZU740(genitore), ambiente_(ambiente), c_(ambiente.Contesto()) {
  setObjectName("FrmMappa");
  for (auto& riga : MatriceInterpolazione) riga.fill(ModInterpola::CELLA_VUOTA);
  // The controls have to exist before the adapter, which takes a reference to GrdMappetta. The
  // adapter is then published in the shared context, through which code outside the page can read
  // and write the map cells.
  CreaControlli();
  grigliaMappetta_ = std::make_unique<GrigliaMappetta>(*GrdMappetta);
  c_.TabelleEcu.GrigliaMappetta = grigliaMappetta_.get();
  InvalidaCopie();
}

FrmMappa::~FrmMappa() {
  // The shared pointer is cleared only if it still points to this page's adapter, so a page
  // created later keeps the one it registered.
  if (c_.TabelleEcu.GrigliaMappetta == grigliaMappetta_.get()) c_.TabelleEcu.GrigliaMappetta = nullptr;
}

void FrmMappa::CreaControlli() {
  auto pulsante = [](QWidget* genitore, const char* nome, const QString& testo) {
    auto* b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    // Without a focus policy a click on the button leaves the keyboard focus where it was, for
    // instance in a settings box being edited.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  auto etichetta = [](QWidget* genitore, const QString& nome, const QString& testo) {
    auto* l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    return l;
  };
  auto griglia = [this](const char* nome) {
    GrigliaZU740* g = new GrigliaZU740(D::RIGHE_GRIGLIA, D::COLONNE_GRIGLIA, 1, 1, this, nome);
    // AggiornaGridCamp and AggiornaMappettaCamp compare this tag with "1"; with another value the
    // map cells are written empty.
    ControlliZU740::ImpostaTag(*g, "1");  // the numbers shown
    // The grid is sized to its cells, which never elide their numbers.
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setTextElideMode(Qt::ElideNone);
    g->setWordWrap(false);
    // A table's mouse events arrive at its viewport, not at the table itself, so the filter that
    // watches for the end of a selection has to sit there.
    g->viewport()->installEventFilter(this);
    // At the press the selection is taken as it stands, unsorted. The mouse release, caught in
    // eventFilter, takes it again and puts its corners in order.
    connect(g, &QTableWidget::cellPressed, this, [this, g](int, int) { SelezioneDaGriglia(*g, false); });
    return g;
  };
  GrdMapSample = griglia("GrdMapSample");
  GrdMappetta = griglia("GrdMappetta");

  OptAdattaDina = new QCheckBox("*** MAPPA DIN.", this);
  OptAdattaDina->setObjectName("OptAdattaDina");
  ShpOptAdattaDina = new QFrame(this);
  ShpOptAdattaDina->setObjectName("ShpOptAdattaDina");
  // The frame is slightly larger than the check box and stays behind it, so it shows as a coloured
  // rim.
  ShpOptAdattaDina->lower();
  ChkBLoccaBenz = new QCheckBox("*** Blocca benzina ", this);
  ChkBLoccaBenz->setObjectName("ChkBLoccaBenz");

  CmdCanc = pulsante(this, "CmdCanc", "0");
  CmdPiu = pulsante(this, "CmdPiu", "+");
  cmdMeno = pulsante(this, "cmdMeno", "-");
  CmdInterpola = pulsante(this, "CmdInterpola", "Interp.");
  CmdDownMap = pulsante(this, "CmdDownMap", "Send");
  CmdCancella = pulsante(this, "CmdCancella", "*** Cancella Benzina");
  CmdCancellaMappa = pulsante(this, "CmdCancellaMappa", "*** Cancella mappetta");

  LblTimeBack = etichetta(this, "LblTimeBack", "");
  LblTimeBack->setFrameShape(QFrame::Panel);
  LblTimeBack->setFrameShadow(QFrame::Sunken);
  CmdTimeDw = pulsante(this, "CmdTimeDw", "<");
  CmdTimeUp = pulsante(this, "CmdTimeUp", ">");
  ImgTime = etichetta(this, "ImgTime", "t");
  LblTime = etichetta(this, "LblTime", "");

  ImgTarget = etichetta(this, "ImgTarget", "");
  ImgTarget->setFrameShape(QFrame::Box);
  ImgTarget->setStyleSheet(
      "background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3060ff, stop:0.5 #ffffff, "
      "stop:1 #ff3030);");
  ImgTarget->installEventFilter(this);
  ImgTargetVal = etichetta(this, "ImgTargetVal", QString::fromUtf8("\u25B2"));
  ImgTargetVal->installEventFilter(this);
  LblTarget[0] = etichetta(this, "LblTarget(0)", "0");

  ImgSoglia = etichetta(this, "ImgSoglia", QString::fromUtf8("\u25B6"));
  ImgSogliaH = etichetta(this, "ImgSogliaH", QString::fromUtf8("\u25B6"));
  for (QLabel* s : {ImgSoglia, ImgSogliaH}) {
    s->setStyleSheet("color: #c00000;");
    s->installEventFilter(this);
  }
  for (QLabel* s : {ImgSoglia, ImgSogliaH, ImgTargetVal}) s->setCursor(Qt::OpenHandCursor);
  // The tags hold the threshold rows counted from 0, so 0 and 14 span the fifteen data rows until
  // block 3 brings other values. Interpolation and the petrol-samples status read the tags, not
  // the markers' positions.
  ControlliZU740::ImpostaTag(*ImgSoglia, "0");
  ControlliZU740::ImpostaTag(*ImgSogliaH, "14");

  for (const char* nome : {"PctPuntaSamp", "PctPuntaMap"}) {
    auto* f = new QFrame(this);
    f->setObjectName(nome);
    f->setStyleSheet("background: #ff0000;");
    f->setFocusPolicy(Qt::StrongFocus);
    (std::string(nome) == "PctPuntaMap" ? PctPuntaMap : PctPuntaSamp) = f;
  }

  PctRetta = new PctRettaMappa(this);
  // A child of the picture, so its position is relative to the picture and it is drawn over the
  // curve.
  ShpRetta = new QFrame(PctRetta);
  ShpRetta->setObjectName("ShpRetta");
  ShpRetta->resize(Twips::InPixel(90), Twips::InPixel(90));

  LblAbsPres = etichetta(this, "LblAbsPres", "P abs (bar)");
  LblAbsPresVal = etichetta(this, "LblAbsPresVal", "");
  LblAbsPres->hide();
  LblAbsPresVal->hide();

  FrmSupport = new QGroupBox(this);
  FrmSupport->setObjectName("FrmSupport");
  FrmSupport->hide();
  OptMapGas = new QCheckBox("**** CAMPIONI GAS", FrmSupport);
  OptMapGas->setObjectName("OptMapGas");
  // The differences view, the page's first; unchecked, OptMapGas chooses the petrol
  // or the gas samples.
  ChkDiff = new QCheckBox("D(TGas- TBenz)", FrmSupport);
  ChkDiff->setObjectName("ChkDiff");
  ChkDiff->setChecked(true);
  auto casella = [this](const char* nome, const char* testo) {
    auto* t = new QLineEdit(QString::fromUtf8(testo), FrmSupport);
    t->setObjectName(nome);
    t->setAlignment(Qt::AlignCenter);
    return t;
  };
  // These two boxes start empty and are filled by the refresh from block 3. They alone pass
  // through the Casella filter, which sends a confirmed value to the ECU.
  TxtMinDiffCorr = casella("TxtMinDiffCorr", "");
  TxtMaxValCorr = casella("TxtMaxValCorr", "");
  for (QLineEdit* t : {TxtMinDiffCorr, TxtMaxValCorr}) {
    t->installEventFilter(this);
    ImpostaColore(t, Colori::FINESTRA);
  }
  // The 4 and the 3 are starting values kept in the boxes themselves; the refresh does not
  // overwrite them from a block.
  TxtMaxDelta = casella("TxtMaxDelta", "4");
  TxtSampleRow = casella("TxtSampleRow", "3");
  for (const char* nome : {"Min_Diff", "Max_Val", "Max Variaz.", "Samples"}) {
    auto* l = new QLabel(QString::fromUtf8(nome), FrmSupport);
    // DisponiSupporto finds the labels again by this name and uses the result without a null test,
    // so a text changed here must be changed there too.
    l->setObjectName(QStringLiteral("LblSupporto(%1)").arg(nome));
  }
  // The petrol-samples status shows in the normal view too, under the petrol lock.
  ShpCampBenzOK = etichetta(this, "ShpCampBenzOK", "");
  LblStatoCampioniBenzina = etichetta(this, "LblStatoCampioniBenzina", "Petrol samples");
  LblStatoCampioniBenzina->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  ImpostaColore(ShpCampBenzOK, L::STATO_ROSSO);

  // The first argument is the amount and the second chooses between adding it and replacing the
  // cell, so CmdCanc writes 0 into the selected cells.
  connect(CmdPiu, &QPushButton::clicked, this, [this] { ModificaCelle(1, false); });
  connect(cmdMeno, &QPushButton::clicked, this, [this] { ModificaCelle(-1, false); });
  connect(CmdCanc, &QPushButton::clicked, this, [this] { ModificaCelle(0, true); });
  connect(CmdDownMap, &QPushButton::clicked, this, [this] { CmdDownMap_Click(); });
  connect(CmdInterpola, &QPushButton::clicked, this, [this] { CmdInterpola_Click(); });
  connect(CmdCancella, &QPushButton::clicked, this, [this] { Cancella(true); });
  connect(CmdCancellaMappa, &QPushButton::clicked, this, [this] { Cancella(false); });
  // The check boxes use clicked, which setChecked does not emit. The refresh and the handlers can
  // therefore set a box back without starting another write.
  connect(ChkBLoccaBenz, &QCheckBox::clicked, this, [this] { ChkBLoccaBenz_Click(); });
  connect(OptAdattaDina, &QCheckBox::clicked, this, [this] { OptAdattaDina_Click(); });
  connect(OptMapGas, &QCheckBox::clicked, this, [this] { OptMapGas_Click(); });
  // Both switches share one handler because the view depends on the pair: ChkDiff decides first,
  // and OptMapGas counts when it is off.
  connect(ChkDiff, &QCheckBox::clicked, this, [this] { OptMapGas_Click(); });
  connect(CmdTimeDw, &QPushButton::clicked, this, [this] { Tempo(-1); });
  connect(CmdTimeUp, &QPushButton::clicked, this, [this] { Tempo(1); });
}

void FrmMappa::ImpostaColore(QWidget* w, uint32_t colore) { ControlliZU740::ImpostaColoreSfondo(*w, colore); }
uint32_t FrmMappa::Colore(QWidget* w) const { return ControlliZU740::ColoreSfondo(*w); }

// Makes the next refresh redraw the tables. Until the corrected map has been redrawn, DatiLetti
// also refuses to send or interpolate, because it compares that copy with the buffer.
void FrmMappa::InvalidaCopie() {
  // No table is empty, so every table differs from these.
  for (auto& k : CampioniMappaVisualizzati) k.clear();
}

// ---- layout -------------------------------------------------------------------------------

void FrmMappa::DisponiGriglieMappa() {
  // Collects the sizes, the turbo bit and the threshold rows, has the places calculated, then
  // applies them to the widgets. Without an enclosing tab control the page's own size is used and
  // no vertical offset is taken off.
  QWidget* scheda = parentWidget();
  while (scheda && !qobject_cast<QTabWidget*>(scheda)) scheda = scheda->parentWidget();
  D::Ingressi in;
  const QRect finestra = window()->frameGeometry();
  in.LarghezzaForm = Twips::DaPixel(finestra.width());
  in.AltezzaForm = Twips::DaPixel(finestra.height());
  const QSize sst = scheda ? scheda->size() : size();
  in.LarghezzaSst = Twips::DaPixel(sst.width());
  in.AltezzaSst = Twips::DaPixel(sst.height());
  in.Turbo = (c_.Dati.Blocco2.OpzioniBlocco2 & CampiSecondaLinea::Blocco2::BIT_TURBO) != 0;
  in.TagSoglia = ControlliZU740::Tag(*ImgSoglia);
  in.TagSogliaH = ControlliZU740::Tag(*ImgSogliaH);
  // Passes on the height the map grid got in the previous layout. On the first run that is 0, and
  // the default of the input record stays.
  in.AltezzaGrigliaPrecedente = geo_.GrdMappetta.height > 0 ? geo_.GrdMappetta.height : in.AltezzaGrigliaPrecedente;
  geo_ = D::DisponiGriglieMappa(in);

  // The places are the tab control's; the page stands under its tabs.
  const double sopra = scheda ? Twips::DaPixel(mapTo(scheda, QPoint(0, 0)).y()) : 0;
  // Places are given from the top of the tab control, so the page's offset is taken off: with the
  // page 450 twips down, a top of 600 becomes 150 here. Width and height are kept at one pixel or
  // more.
  auto metti = [&](QWidget* w, const D::Posto& p) {
    w->setGeometry(Px(p.left), Px(p.top - sopra), std::max(1, Px(p.width)), std::max(1, Px(p.height)));
  };
  // Both grids stay hidden while titles, fonts and sizes change, and are shown again at the end.
  GrdMapSample->hide();
  GrdMappetta->hide();
  QFont carattere = GrdMappetta->font();
  carattere.setPointSize(geo_.DimensioneCarattere);
  {
    // The widest figures a cell shows ("-128" on the map, "-255" among the
    // differences) fit the column: a narrower or smaller font where the window's size
    // would cut them.
    const int colonna = Twips::InPixel(static_cast<int>(geo_.LarghezzaColonna));
    const auto entra = [&] {
      const QFontMetrics m(carattere);
      return std::max(m.horizontalAdvance(QStringLiteral("-128")), m.horizontalAdvance(QStringLiteral("-255"))) <=
             colonna;
    };
    bool entrato = false;
    // Narrowing is tried before shrinking: from 9 points the order is 9 at stretch 100, 87 and 75,
    // then 8 at 100, and so on. If nothing fits, the font ends at 5 points and the narrowest
    // stretch.
    for (int punti = geo_.DimensioneCarattere; punti >= 5 && !entrato; --punti) {
      carattere.setPointSize(punti);
      for (int larghezza : {100, static_cast<int>(QFont::SemiCondensed), static_cast<int>(QFont::Condensed)}) {
        carattere.setStretch(larghezza);
        // The assignment inside the condition is intended: it ends this loop through the break and
        // the outer one through its !entrato test.
        if ((entrato = entra())) break;
      }
    }
  }
  GrdMappetta->setFont(carattere);
  GrdMapSample->setFont(carattere);
  // Cells keep their alignment, so it is set once after loading and the flag is cleared here.
  // Later layouts skip the pass over the cells.
  const bool allinea = GriglieMappaDaAllineare;
  GriglieMappaDaAllineare = false;
  for (GrigliaZU740* g : {GrdMappetta, GrdMapSample}) {
    g->ImpostaRidisegno(false);
    if (allinea)
      for (int r = 0; r < D::RIGHE_GRIGLIA; ++r)
        for (int k = 0; k < D::COLONNE_GRIGLIA; ++k)
          if (QTableWidgetItem* i = g->item(r, k)) i->setTextAlignment(Qt::AlignCenter);
    // The fifteen titles are indexed from 0 and the data rows from 1, so title 0 goes to grid row
    // 1; the sixteen column titles follow the same rule.
    for (int r = 1; r <= 15; ++r) g->ImpostaTesto(r, 0, geo_.TitoliRighe[static_cast<size_t>(r - 1)]);
    for (int k = 1; k <= 16; ++k) g->ImpostaTesto(0, k, geo_.TitoliColonne[static_cast<size_t>(k - 1)]);
    g->ImpostaRidisegno(true);
  }
  // When no layout could be made, the headings and fonts are already updated, but the grids stay
  // hidden and the other controls keep their old places.
  if (!geo_.Disposta) return;
  const D::Posto d = in.OptAdattaDina;
  metti(OptAdattaDina, d);
  metti(ShpOptAdattaDina, {d.left - 30, d.top - 30, d.width + 60, d.height + 60});
  for (GrigliaZU740* g : {GrdMappetta, GrdMapSample}) {
    metti(g, g == GrdMappetta ? geo_.GrdMappetta : geo_.GrdMapSample);
    for (int k = 0; k < D::COLONNE_GRIGLIA; ++k) g->ImpostaLarghezzaColonna(k, static_cast<int>(geo_.LarghezzaColonna));
    for (int r = 0; r < D::RIGHE_GRIGLIA; ++r) g->ImpostaAltezzaRiga(r, static_cast<int>(geo_.AltezzaRiga));
    // As wide as its columns, as high as its rows: the last column is not cut.
    g->resize(g->columnWidth(0) * D::COLONNE_GRIGLIA + 2 * g->frameWidth(), g->height());
  }
  // The map grid and its buttons keep their distance from the samples grid.
  const int spostamento = GrdMapSample->geometry().right() + 1 + Px(in.LarghezzaSst / 1000 * 10) - GrdMappetta->x();
  {
    // A third of the row high, but clear of the cell's figures below it.
    const QFontMetrics m(GrdMappetta->font());
    // Height free above the capitals: half of what the text line leaves in the row, plus the space
    // between ascent and capital height. With a row of 20, ascent 12, descent 3 and capitals 9 it
    // is 2 + 3 = 5, so the marker gets at most 4 pixels.
    const int sopraTesto = (GrdMappetta->rowHeight(1) - m.ascent() - m.descent()) / 2 + (m.ascent() - m.capHeight());
    const int alto = std::max(1, std::min(Px(geo_.PctPuntaMap.height), sopraTesto - 1));
    PctPuntaMap->resize(std::max(1, Px(geo_.PctPuntaMap.width)), alto);
  }
  PctPuntaSamp->resize(PctPuntaMap->size());
  metti(ImgSoglia, geo_.ImgSoglia);
  metti(ImgSogliaH, geo_.ImgSogliaH);
  // Corrects the height just given by the layout to the rows as really drawn. A tag that is not a
  // number counts as row 0.
  for (QLabel* s : {ImgSoglia, ImgSogliaH}) MettiSoglia(s, L::Intero(ControlliZU740::Tag(*s)).value_or(0));
  metti(ImgTarget, geo_.ImgTarget);
  // This tag holds the width of one step of the target scale. The scale numbers, the target marker
  // and the conversion of a click all read it, so it has to be set before CreaEtichetteTarget
  // runs.
  ControlliZU740::ImpostaTag(*ImgTarget, geo_.TagImgTarget);
  metti(LblTarget[0], geo_.LblTarget0);
  // Only the size is set here; the position depends on the target value and comes from
  // MettiTargetVal.
  ImgTargetVal->resize(std::max(1, Px(geo_.ImgTargetVal.width)), std::max(1, Px(geo_.ImgTargetVal.height)));
  metti(LblTimeBack, geo_.LblTimeBack);
  metti(CmdTimeDw, geo_.CmdTimeDw);
  metti(ImgTime, geo_.ImgTime);
  metti(LblTime, geo_.LblTime);
  metti(CmdTimeUp, geo_.CmdTimeUp);
  metti(CmdCancella, geo_.CmdCancella);
  metti(CmdCancellaMappa, geo_.CmdCancellaMappa);
  // The order must match that of geo_.PulsantiMappa, since the two lists are paired by index.
  const std::array<QPushButton*, 5> sotto{CmdCanc, CmdPiu, cmdMeno, CmdInterpola, CmdDownMap};
  for (size_t i = 0; i < sotto.size(); ++i) {
    metti(sotto[i], geo_.PulsantiMappa[i]);
    sotto[i]->move(sotto[i]->x() + spostamento, sotto[i]->y());
  }
  GrdMappetta->move(GrdMappetta->x() + spostamento, GrdMappetta->y());
  metti(PctRetta, geo_.PctRetta);
  D::Posto supporto = geo_.FrmSupport;
  supporto.height = 1350;
  metti(FrmSupport, supporto);
  // Runs after the frame has its size, because the rows are divided from the frame's height.
  DisponiSupporto();
  // Under the correction picture: the petrol lock, the petrol-samples status and (in
  // the extended view) the absolute pressure, each as wide as the column up to the
  // threshold markers.
  const double piede = geo_.PctRetta.top + geo_.PctRetta.height;
  const double colonna = geo_.ImgSoglia.left - d.left;
  metti(ChkBLoccaBenz, {d.left, piede + 120, colonna, 300});
  AdattaCarattere(ChkBLoccaBenz, ChkBLoccaBenz->text());
  metti(ShpCampBenzOK, {d.left + 45, piede + 480, 210, 210});
  metti(LblStatoCampioniBenzina, {d.left + 330, piede + 450, colonna - 330, 270});
  AdattaCarattere(LblStatoCampioniBenzina, LblStatoCampioniBenzina->text());
  metti(LblAbsPres, {d.left, piede + 780, d.width / 2, 240});
  metti(LblAbsPresVal, {d.left + d.width / 2, piede + 780, d.width / 2, 240});
  GrdMappetta->show();
  GrdMapSample->setVisible(GrdMappetta->isVisibleTo(this));
  // Needs the bar, the model label and the threshold markers in their final places, as it measures
  // all three.
  CreaEtichetteTarget();
  // The working point and the markers are placed again from their values.
  PuntatoreColonnaMappa = PuntatoreRigaMappa = -1;
  SpostaPuntatoriMappetta();
  PctPuntaMap->raise();
  PctPuntaSamp->raise();
}

void FrmMappa::DisponiSupporto() {
  // Rows of the service frame under its top edge: the two view switches, then the
  // three settings with their boxes at the left, the samples a row needs at the right.
  const int alto = 3, riga = std::max(16, (FrmSupport->height() - alto - 2) / 5);
  // The height is shared among five rows of at least 16 pixels. A frame 90 pixels high gives (90 -
  // 3 - 2) / 5 = 17, which puts the three settings at 37, 54 and 71.
  const int larghezza = FrmSupport->width();
  OptMapGas->setGeometry(4, alto, larghezza - 8, riga);
  ChkDiff->setGeometry(4, alto + riga, larghezza - 8, riga);
  const auto etichetta = [this](const char* nome) {
    return FrmSupport->findChild<QLabel*>(QStringLiteral("LblSupporto(%1)").arg(QString::fromUtf8(nome)));
  };
  const std::array<std::pair<QLabel*, QLineEdit*>, 3> impostazioni{{{etichetta("Min_Diff"), TxtMinDiffCorr},
                                                                    {etichetta("Max_Val"), TxtMaxValCorr},
                                                                    {etichetta("Max Variaz."), TxtMaxDelta}}};
  int testi = 0;
  // The longest of the three captions sets one common width, so the boxes line up in a column.
  for (const auto& [l, t] : impostazioni) testi = std::max(testi, l->fontMetrics().horizontalAdvance(l->text()) + 2);
  const int casella = 30;
  for (size_t i = 0; i < impostazioni.size(); ++i) {
    const int y = alto + riga * static_cast<int>(i + 2);
    impostazioni[i].first->setGeometry(4, y, testi, riga);
    impostazioni[i].second->setGeometry(4 + testi, y, casella, riga);
  }
  const int destra = 4 + testi + casella + 6;
  QLabel* campioni = etichetta("Samples");
  campioni->setGeometry(destra, alto + riga * 2, std::max(1, larghezza - destra - 4), riga);
  AdattaCarattere(campioni, campioni->text());
  TxtSampleRow->setGeometry(destra, alto + riga * 3, casella, riga);
}

// Starts from the page's font at each call, not from the control's last one, so a text made
// smaller earlier can grow again when the control gets wider.
void FrmMappa::AdattaCarattere(QWidget* w, const QString& testo) {
  // The text in the control's own width: its font made smaller when it does not fit.
  QFont f = font();
  // A check box gives up 22 pixels of its width to the tick square and the gap beside it.
  const int spazio = qobject_cast<QCheckBox*>(w) ? w->width() - 22 : w->width();
  // Sizes are tried down to 7 points, and 7 stays in use even if the text is still too wide. A
  // page font of 6 points or less is left alone.
  for (int punti = f.pointSize(); punti > 6; --punti) {
    f.setPointSize(punti);
    if (QFontMetrics(f).horizontalAdvance(testo) <= spazio) break;
  }
  w->setFont(f);
}

void FrmMappa::resizeEvent(QResizeEvent* e) {
  PaginaZU740::resizeEvent(e);
  // A resize before loading or behind another page is not laid out here; the Carica and Mostra
  // events run the layout themselves.
  if (caricata_ && ambiente_.PaginaCorrente() == IdPagina::Mappa) Passo([&] { DisponiGriglieMappa(); });
}

// ---- the grids ----------------------------------------------------------------------------

void FrmMappa::AggiornaGridCamp(const std::string& buffer, bool gas) {
  // The buffer holds one byte per cell, row after row with 16 to a row: row 3, column 5 is byte 2
  // * 16 + 4 = 36, and the last cell is byte 239.
  const auto b = L::Byte(buffer);
  GrigliaZU740& g = *GrdMapSample;
  const bool numeri = ControlliZU740::Tag(g) == "1";
  g.ImpostaRidisegno(false);
  for (int r = 1; r <= 15; ++r)
    for (int k = 1; k <= 16; ++k) {
      const uint8_t v = b[static_cast<size_t>((r - 1) * 16 + (k - 1))];
      g.ImpostaTesto(r, k, L::TestoCampione(v, numeri));
      g.ImpostaColoreSfondo(r, k, L::SfondoCampione(v, gas));
      g.ImpostaColoreTesto(r, k, L::NERO);
    }
  g.ImpostaRidisegno(true);
  // Marks in the samples grid the cell that is current in the map grid. The test leaves out the
  // headings and the case of no current cell.
  const int r = GrdMappetta->Riga(), k = GrdMappetta->Colonna();
  if (r >= 1 && k >= 1) {
    g.ImpostaColoreSfondo(r, k, L::GRIGIO_SCURO);
    g.ImpostaColoreTesto(r, k, L::BIANCO);
  }
}

// Overwrites the text of the map cells from the buffer, including edits not yet sent, and leaves
// their colours alone.
void FrmMappa::AggiornaMappettaCamp(const std::string& buffer) {
  const auto b = L::Byte(buffer);
  GrigliaZU740& g = *GrdMappetta;
  const bool numeri = ControlliZU740::Tag(g) == "1";
  g.ImpostaRidisegno(false);
  for (int r = 1; r <= 15; ++r)
    for (int k = 1; k <= 16; ++k)
      g.ImpostaTesto(r, k, numeri ? L::TestoCorretto(b[static_cast<size_t>((r - 1) * 16 + (k - 1))]) : "");
  g.ImpostaRidisegno(true);
}

void FrmMappa::AggiornaselezioniMappaGridDifferenze(const std::string& benzina, const std::string& gas) {
  const auto bb = L::Byte(benzina), gg = L::Byte(gas);
  // The limit is the one read from the ECU, not the text in TxtMinDiffCorr, so a value still being
  // typed does not affect the drawing.
  const int32_t minDiff = c_.Dati.Blocco3.MinDiffCorrezione;
  GrdMappetta->ImpostaRidisegno(false);
  GrdMapSample->ImpostaRidisegno(false);
  for (int r = 1; r <= 15; ++r)
    for (int k = 1; k <= 16; ++k) {
      const size_t i = static_cast<size_t>((r - 1) * 16 + (k - 1));
      // A cell that fails keeps its old look while the rest are still drawn. The redraw switched
      // off above is therefore switched on again afterwards.
      Passo([&] {
        const L::CellaDifferenza d = L::Differenza(bb[i], gg[i], minDiff);
        GrdMapSample->ImpostaTesto(r, k, d.Testo);
        GrdMapSample->ImpostaColoreTesto(r, k, d.Colore);
        const uint32_t sfondo = L::Selezionata(SelezioneMappa, r, k) ? SELEZIONE : L::BIANCO;
        // The map grid gets the same background, so the selected block is highlighted in both
        // grids.
        GrdMapSample->ImpostaColoreSfondo(r, k, sfondo);
        GrdMappetta->ImpostaColoreSfondo(r, k, sfondo);
      });
    }
  GrdMappetta->ImpostaRidisegno(true);
  GrdMapSample->ImpostaRidisegno(true);
}

// Changes the text in the grid alone, not the ECU buffer.
void FrmMappa::ModificaCelleSelezionate(int32_t valore, bool sostituisci) {
  // A selection dragged upwards or to the left has its end before its start; without the sorting
  // the loops below would not run.
  const L::SelezioneMappa s = L::InOrdine(SelezioneMappa);
  GrdMappetta->ImpostaRidisegno(false);
  for (int r = s.Row; r <= s.RowSel; ++r)
    for (int k = s.Col; k <= s.ColSel; ++k)
      Passo([&] {
        // No value returned means the cell is left as it is.
        if (const auto t = L::ModificaCella(GrdMappetta->Testo(r, k), valore, sostituisci))
          GrdMappetta->ImpostaTesto(r, k, *t);
      });
  GrdMappetta->ImpostaRidisegno(true);
}

// Gives both grids the same selected block, whichever of them the user clicked.
void FrmMappa::RipristinaSelezione() {
  for (GrigliaZU740* g : {GrdMapSample, GrdMappetta})
    g->Seleziona(SelezioneMappa.Row, SelezioneMappa.Col, SelezioneMappa.RowSel, SelezioneMappa.ColSel);
}

void FrmMappa::SelezioneDaGriglia(GrigliaZU740& g, bool inOrdine) {
  // Only data cells: the headings are never edited.
  auto riga = [](int r) { return std::clamp(r, 1, 15); };
  // A selection that reaches into the headings is cut back to the data: corners (0,0) and (3,2)
  // become (1,1) and (3,2).
  auto colonna = [](int k) { return std::clamp(k, 1, 16); };
  // A negative row or column means no current cell, and the remembered selection is kept.
  if (g.Riga() < 0 || g.Colonna() < 0) return;
  SelezioneMappa = {riga(g.Riga()), colonna(g.Colonna()), riga(g.RigaSel()), colonna(g.ColonnaSel())};
  if (inOrdine) SelezioneMappa = L::InOrdine(SelezioneMappa);
  // Drawn after SelezioneMappa is set, because the highlight of each cell is decided from it.
  AggiornaselezioniMappaGridDifferenze(c_.TabelleEcu.CampioniEcu[CAMPIONI_BENZINA],
                                       c_.TabelleEcu.CampioniEcu[CAMPIONI_GAS]);
  RipristinaSelezione();
  // From the mouse release on, key presses go to the marker instead of the grid.
  if (inOrdine) PctPuntaMap->setFocus();
}

// ---- indicators ---------------------------------------------------------------------------

void FrmMappa::AggiornaStatoCampioniBenzina(const std::string& benzina) {
  // The verdict depends on both threshold rows and on the samples wanted for a row. When there is
  // no verdict, the indicator keeps its last colour.
  const auto verde = L::CampioniBenzinaSufficienti(
      benzina, ControlliZU740::Tag(*ImgSoglia), ControlliZU740::Tag(*ImgSogliaH), TxtSampleRow->text().toStdString());
  if (verde) ImpostaColore(ShpCampBenzOK, *verde ? L::STATO_VERDE : L::STATO_ROSSO);
}

// The labels are created on the first call and reused afterwards, so later layouts only move them.
// LblTarget[0] is the hidden model for size and font, which is why the numbers start at index 1.
void FrmMappa::CreaEtichetteTarget() {
  const D::Posto barra = PostoDi(*ImgTarget);
  const double passo = ModGlobFunct::ConvertiTestoInNumero(ControlliZU740::Tag(*ImgTarget));
  const D::Posto modello = PostoDi(*LblTarget[0]);
  // Each number no wider than the room between two numbers shown, so that none lies
  // on its neighbour, in a font in which the widest ("-10") fits it.
  const bool tutte = barra.width > 4000;
  // With a step of 300 twips and a model 450 wide, a bar showing all the numbers gives 300 each,
  // while one showing every other number leaves room for the full 450. A step of 0 falls back to
  // the model's width.
  const double larghezza = passo > 0 ? std::min(modello.width, passo * (tutte ? 1 : 2)) : modello.width;
  const int larghezzaPx = std::max(1, Px(larghezza));
  QFont carattere = LblTarget[0]->font();
  for (int punti = carattere.pointSize(); punti > 5; --punti) {
    carattere.setPointSize(punti);
    if (QFontMetrics(carattere).horizontalAdvance(QStringLiteral("-10")) <= larghezzaPx) break;
  }
  const auto etichette = D::CreaEtichetteTarget(barra, passo, larghezza, modello.height);
  // The scale's ends stay on the page and clear of the threshold markers beside the
  // samples grid.
  const int destra = std::min(ImgSoglia->x(), ImgSogliaH->x());
  for (size_t i = 0; i < etichette.size(); ++i) {
    QLabel*& l = LblTarget[i + 1];
    if (!l) {
      l = new QLabel(TestoQt::DaByte(etichette[i].Testo), this);
      l->setObjectName(QStringLiteral("LblTarget(%1)").arg(i + 1));
      l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
      // A caption only: a press there reaches the bar or the marker under it.
      l->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    l->setFont(carattere);
    const D::Posto& p = etichette[i].Posto_;
    const int w = std::max(1, Px(p.width));
    // The right limit is applied first and the left edge second, so where the two conflict the
    // number starts at 0.
    const int x = std::max(0, std::min(Px(p.left), destra - w));
    l->setGeometry(x, Px(p.top), w, std::max(1, Px(p.height)));
    l->setVisible(etichette[i].Visibile);
    l->raise();
  }
  // Comes after the numbers have been raised, so that the marker ends up above them.
  MettiTargetVal(c_.Dati.Blocco3.Target);
  LblTarget[0]->hide();
  ImgSoglia->raise();
  ImgSogliaH->raise();
}

void FrmMappa::MettiTargetVal(int32_t target) {
  const D::Posto barra = PostoDi(*ImgTarget);
  const double passo = ModGlobFunct::ConvertiTestoInNumero(ControlliZU740::Tag(*ImgTarget));
  // The marker's real pixel width is used, so its position fits the size it has on the screen.
  const double left = D::LeftTargetVal(barra, passo, target, Twips::DaPixel(ImgTargetVal->width()));
  ImgTargetVal->move(Px(left), ImgTarget->y() + Twips::InPixel(60));
  ImgTargetVal->raise();
}

void FrmMappa::DisegnaTabellaCorrezione() {
  // The curve is scaled to the picture's present size, so it has to be calculated again after the
  // layout changes that size.
  const D::Posto p = PostoDi(*PctRetta);
  PctRetta->Disegna(L::DisegnaTabellaCorrezione(c_.TabelleEcu.TabellaCorrezioneEcu, p.width, p.height));
}

// Row 0 is the first data row, hence the + 1 for the heading: with the grid at 50 and rows of 20
// pixels, row 0 gives 70 and row 14 gives 350. The horizontal place is kept.
void FrmMappa::MettiSoglia(QLabel* img, int riga) {
  // On the upper edge of the row as the grid draws it.
  img->move(img->x(), GrdMapSample->y() + GrdMapSample->rowHeight(1) * (riga + 1));
}

void FrmMappa::SpostaPuntatoriMappetta() {
  const int32_t colonna = L::PuntatoreMappettaRpm(c_.Dati.TempoReale.Rpm);
  const int32_t riga = L::PuntatoreMappettaVcm(c_.Dati.TempoReale.PressioneMappa, geo_.PassoRigaMappa);
  // Nothing moves while the working point stays in the same cell. The layout sets both remembered
  // numbers to -1 first, because the grids may have moved under an unchanged cell.
  if (colonna == PuntatoreColonnaMappa && riga == PuntatoreRigaMappa) return;
  PuntatoreColonnaMappa = colonna;
  PuntatoreRigaMappa = riga;
  for (GrigliaZU740* g : {GrdMappetta, GrdMapSample}) {
    QFrame* marca = g == GrdMappetta ? PctPuntaMap : PctPuntaSamp;
    // The cell numbers start at 0 and skip the heading: with the grid at 100, columns of 30 and a
    // frame of 1, column 2 gives 100 + 90 + 1 = 191, the left edge of the third data column.
    const int x = g->x() + g->columnWidth(1) * (colonna + 1) + g->frameWidth();
    const int y = g->y() + g->rowHeight(1) * (riga + 1) + g->frameWidth();
    marca->move(x, y);
    marca->raise();
  }
}

// ---- the refresh --------------------------------------------------------------------------

void FrmMappa::VisualizzaPuntoInjTimeMap() {
  // Each part is a step of its own, so a value that cannot be shown does not stop the rest. The
  // parts compare the shared data with a copy or tag first, which keeps repeated passes cheap.
  DatiZU315& d = c_.Dati;
  RecBlocco3& b3 = d.Blocco3;
  auto& campioni = c_.TabelleEcu.CampioniEcu;
  auto& copie = CampioniMappaVisualizzati;
  Passo([&] {
    LblAbsPresVal->setText(TestoQt::DaByte(ModGlobFunct::FormattaNumero(d.TempoReale.PressioneMappa / 1000, 3, 1)));
  });
  Passo([&] { SpostaPuntatoriMappetta(); });
  Passo([&] { L::RuotaLetturaCampioni(c_.Richieste, ambiente_.Stato().AttesaLetturaCampioni); });
  const auto casella = [&](QLineEdit* t, int32_t valore, bool invalida) {
    // Yellow means the box has the focus, so the text being typed is not replaced by the ECU's
    // value.
    if (Colore(t) == L::GIALLO) return;
    if (L::Intero(t->text().toStdString()) == valore) return;
    t->setText(QString::number(valore));
    // The differences are drawn with this limit, so a new one must repaint them even though the
    // samples are the same. Clearing both copies does that in the sample steps below, which
    // therefore have to follow.
    if (invalida) copie[CAMPIONI_BENZINA].clear(), copie[CAMPIONI_GAS].clear();
  };
  Passo([&] { casella(TxtMinDiffCorr, b3.MinDiffCorrezione, true); });
  Passo([&] { casella(TxtMaxValCorr, b3.MaxValCorrezione, false); });
  const auto differenze = [&] {
    AggiornaselezioniMappaGridDifferenze(campioni[CAMPIONI_BENZINA], campioni[CAMPIONI_GAS]);
    RipristinaSelezione();
  };
  Passo([&] {
    if (campioni[CAMPIONI_BENZINA] == copie[CAMPIONI_BENZINA]) return;
    // Wrapped separately so that a failure of the status light does not keep the grid from being
    // drawn.
    Passo([&] { AggiornaStatoCampioniBenzina(campioni[CAMPIONI_BENZINA]); });
    if (ChkDiff->isChecked())
      differenze();
    else if (!OptMapGas->isChecked())
      AggiornaGridCamp(campioni[CAMPIONI_BENZINA], false);
    // Copied after the drawing: if that throws, the copy stays old and the next pass tries again.
    // It is also copied when the petrol samples are not on view, since OptMapGas_Click draws from
    // the buffers when the view changes.
    copie[CAMPIONI_BENZINA] = campioni[CAMPIONI_BENZINA];
  });
  Passo([&] {
    if (campioni[CAMPIONI_GAS] == copie[CAMPIONI_GAS]) return;
    if (ChkDiff->isChecked())
      differenze();
    else if (OptMapGas->isChecked())
      AggiornaGridCamp(campioni[CAMPIONI_GAS], true);
    copie[CAMPIONI_GAS] = campioni[CAMPIONI_GAS];
  });
  // Kept up to date without drawing anything.
  Passo([&] { copie[CAMPIONI_STORICO] = campioni[CAMPIONI_STORICO]; });
  Passo([&] {
    if (campioni[CAMPIONI_CORRETTI] == copie[CAMPIONI_CORRETTI]) return;
    // The new map replaces whatever was edited in the grid, so the mark of unsent edits set by
    // ModificaCelle is removed.
    ControlliZU740::ImpostaTag(*CmdDownMap, "");
    AggiornaMappettaCamp(campioni[CAMPIONI_CORRETTI]);
    copie[CAMPIONI_CORRETTI] = campioni[CAMPIONI_CORRETTI];
  });
  Passo([&] {
    // While this holds, the dynamic-map box, the editing buttons, the grids and the petrol lock
    // are left as they stand.
    if (L::AdattivitaInSospeso(d)) return;
    // Tells the click handlers to ignore changes made by this refresh. The inner steps catch their
    // own failures, so one of them failing does not prevent the flag from being cleared at the
    // end.
    AggiornamentoMappaInCorso = true;
    const bool dinamica = L::MappaDinamicaAccesa(d.Blocco2.OpzioniBlocco2);
    Passo([&] {
      if (dinamica) {
        if (!OptAdattaDina->isChecked()) OptAdattaDina->setChecked(true);
        // The next colour is worked out from the present one, so the box changes at the pace of
        // the refresh without a timer of its own.
        ImpostaColore(OptAdattaDina, L::LampeggioMappaDinamica(Colore(OptAdattaDina)));
      } else {
        if (OptAdattaDina->isChecked()) OptAdattaDina->setChecked(false);
        ImpostaColore(OptAdattaDina, SFONDO_SCHEDA);
      }
      ImpostaColore(ShpOptAdattaDina, Colore(OptAdattaDina));
    });
    Passo([&] {
      // Reads the box that the step before has just matched to the ECU, so that step has to come
      // first.
      const bool modificabile = !OptAdattaDina->isChecked();
      for (QPushButton* b : {CmdPiu, cmdMeno, CmdInterpola, CmdCanc, CmdDownMap}) b->setEnabled(modificabile);
    });
    Passo([&] {
      if (GrdMappetta->isEnabled() && dinamica) {
        GrdMappetta->setEnabled(false);
        GrdMapSample->setEnabled(false);
      } else if (!GrdMappetta->isEnabled() && !dinamica) {
        GrdMappetta->setEnabled(true);
        GrdMapSample->setEnabled(true);
      }
    });
    Passo([&] {
      const bool bloccata = (b3.OpzioniBlocco3 & CampiSecondaLinea::Blocco3::BIT_BLOCCO_BENZINA) != 0;
      if (ChkBLoccaBenz->isChecked() != bloccata) ChkBLoccaBenz->setChecked(bloccata);
    });
    AggiornamentoMappaInCorso = false;
  });
  Passo([&] {
    const D::Posto p = PostoDi(*PctRetta);
    // The times as the strip shows them, in the tool's decimal format.
    const auto tempo = [&](const char* nome) {
      // A caption that cannot be read as a number counts as 0, and the marker is still placed.
      return Numeri::LeggiNumero(ambiente_.Vista().Caption(nome), c_.SeparatoreDecimale).value_or(0);
    };
    const double benzina = tempo("TxtInjTimePet(1)");
    const double gas = tempo("TxtInjTimeGas(1)");
    const L::PuntoRetta r = L::PosizioneShpRetta(benzina, gas, d.Blocco2.CarburanteAttuale, p.width, p.height);
    ShpRetta->move(Px(r.Left), Px(r.Top));
    ShpRetta->setStyleSheet(L::CompensazioneAttiva(c_.TabelleEcu) ? "background: #ff8000; border-radius: 3px;"
                                                                  : "background: #0000c0; border-radius: 3px;");
  });
  Passo([&] {
    // One byte carries two settings: the low four bits are the time and the high four the row of
    // ImgSoglia. A value of 0x35 means time 5 and row 3.
    const int32_t tempo = b3.TempoAttesa & 0x0F;
    if (L::Intero(ControlliZU740::Tag(*LblTime)) == tempo) return;
    LblTime->setText(QString::number(tempo));
    ControlliZU740::ImpostaTag(*LblTime, std::to_string(tempo));
  });
  const auto soglia = [&](QLabel* img, int32_t riga) {
    // The tag is updated together with the position because interpolation and the petrol-samples
    // status take the row from it.
    if (L::Intero(ControlliZU740::Tag(*img)) == riga) return;
    ControlliZU740::ImpostaTag(*img, std::to_string(riga));
    MettiSoglia(img, riga);
  };
  Passo([&] { soglia(ImgSoglia, (b3.TempoAttesa >> 4) & 0x0F); });
  // The row of ImgSogliaH travels in the high four bits of TipoSondaLambda; the low four are not
  // used here.
  Passo([&] { soglia(ImgSogliaH, (b3.TipoSondaLambda >> 4) & 0x0F); });
  Passo([&] {
    // The scale keeps every other number on a narrow bar, also after a pass that
    // showed the window's controls all at once.
    const bool tutte = Twips::DaPixel(ImgTarget->width()) > 4000;
    // Index 0 is the hidden model and is skipped. The even labels come and go with the bar's
    // width, while the odd ones are not touched.
    for (size_t i = 2; i < LblTarget.size(); i += 2)
      if (LblTarget[i] && LblTarget[i]->isVisibleTo(this) != tutte) LblTarget[i]->setVisible(tutte);
  });
  Passo([&] {
    // The tag remembers the last target shown, so the marker is moved when the ECU reports a
    // different one.
    if (L::Intero(ControlliZU740::Tag(*ImgTargetVal)) == b3.Target) return;
    ControlliZU740::ImpostaTag(*ImgTargetVal, std::to_string(b3.Target));
    MettiTargetVal(b3.Target);
    LblTarget[0]->setText(QString::number(b3.Target));
  });
}

// ---- handlers -----------------------------------------------------------------------------

bool FrmMappa::DatiLetti(bool conCampioni) {
  // Guards sending and interpolating, and tells the user why when the answer is no. Edits by hand
  // do not fail the test: they change the grid's text, while the test compares the buffer with the
  // copy taken when it was drawn.
  const TabelleSecondaLinea& t = c_.TabelleEcu;
  if (c_.Comm.ComState == COM_OFFLINE) {
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::EcuNonCollegata), PulsantiMessaggio::Ok,
                     IconaMessaggio::Informazione);
    return false;
  }
  // The map grid was drawn from the buffer as it is, and the buffer was read whole
  // from the connected ECU.
  bool letti = !c_.Dati.Blocco3.Risposta.empty() && t.LettureCampioni[CAMPIONI_CORRETTI] > 0 &&
               CampioniMappaVisualizzati[CAMPIONI_CORRETTI] == t.CampioniEcu[CAMPIONI_CORRETTI];
  // Interpolation also needs both sample tables to have been read, while sending the map does not.
  if (conCampioni) letti = letti && t.LettureCampioni[CAMPIONI_BENZINA] > 0 && t.LettureCampioni[CAMPIONI_GAS] > 0;
  if (!letti)
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::MappaNonLetta), PulsantiMessaggio::Ok,
                     IconaMessaggio::Informazione);
  return letti;
}

void FrmMappa::ModificaCelle(int32_t valore, bool sostituisci) {
  // Marks the grid as edited but not sent. The mark goes when the map is sent, when an
  // interpolation succeeds or when a different map arrives.
  ControlliZU740::ImpostaTag(*CmdDownMap, " 1 ");
  ModificaCelleSelezionate(valore, sostituisci);
  RipristinaSelezione();
}

void FrmMappa::CmdDownMap_Click() {
  if (!DatiLetti(false)) return;
  ControlliZU740::ImpostaTag(*CmdDownMap, "");
  // Only raises the request; the transfer itself does not happen in this handler.
  c_.Richieste.RICH_SCRIVI_CAMPIONI_CORRETTI = RichiesteEcu::SI;
}

void FrmMappa::CmdInterpola_Click() {
  if (!DatiLetti(true)) return;
  RichiesteEcu& r = c_.Richieste;
  double& attesa = ambiente_.Stato().AttesaLetturaCampioni;
  // The request to read samples is withdrawn and the wait set before the calculation. Both are set
  // again after a successful one, together with the write request.
  r.RICH_LEGGI_CAMPIONI = RichiesteEcu::NO;
  attesa = 2;
  const int32_t delta = L::MaxVariazione(TxtMaxDelta->text().toStdString());
  // The box is corrected to the value really accepted, and this must precede the next call, which
  // reads the same box again.
  if (L::Intero(TxtMaxDelta->text().toStdString()) != delta) TxtMaxDelta->setText(QString::number(delta));
  const L::ParametriInterpolazione p = L::Interpolazione(
      ControlliZU740::Tag(*ImgSoglia), ControlliZU740::Tag(*ImgSogliaH), TxtMinDiffCorr->text().toStdString(),
      TxtMaxDelta->text().toStdString(), c_.Dati.Blocco3);
  const auto& campioni = c_.TabelleEcu.CampioniEcu;
  GrdMappetta->ImpostaRidisegno(false);
  const int32_t esito = ModInterpola::InterpolaMappa(c_.Dizionario, campioni[CAMPIONI_BENZINA], campioni[CAMPIONI_GAS],
                                                     campioni[CAMPIONI_CORRETTI], MatriceInterpolazione,
                                                     *grigliaMappetta_, p.PrimaRiga, p.UltimaRiga, p.DifferenzaMinima,
                                                     p.DifferenzaTarget, p.DeltaMassimo);
  GrdMappetta->ImpostaRidisegno(true);
  // A negative result stops here, so nothing is written to the ECU and the gas samples are not
  // erased.
  if (esito < 0) return;
  ControlliZU740::ImpostaTag(*CmdDownMap, "");
  r.RICH_LEGGI_CAMPIONI = RichiesteEcu::NO;
  r.RICH_SCRIVI_CAMPIONI_CORRETTI = RichiesteEcu::SI;
  // A successful interpolation also asks for the gas samples to be erased; the petrol samples are
  // kept.
  r.RICH_CANCELLA_CAMPIONI_GAS = RichiesteEcu::SI;
  attesa = 2;
}

// With true the petrol samples are erased, with false the gas samples. The request is raised when
// the ECU is connected and the user answers yes; any other answer leaves everything as it was.
void FrmMappa::Cancella(bool benzina) {
  if (c_.Comm.ComState == COM_OFFLINE) {
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::EcuNonCollegata), PulsantiMessaggio::Ok,
                     IconaMessaggio::Informazione);
    return;
  }
  if (Messaggi::Mostra(MessaggiFileZU740::Testo(c_, benzina ? Id::DomandaCancellaBenzina : Id::DomandaCancellaGas),
                       PulsantiMessaggio::SiNo, IconaMessaggio::Domanda) != RispostaMessaggio::Si)
    return;
  (benzina ? c_.Richieste.RICH_CANCELLA_CAMPIONI_BENZINA : c_.Richieste.RICH_CANCELLA_CAMPIONI_GAS) = RichiesteEcu::SI;
}

void FrmMappa::ChkBLoccaBenz_Click() {
  if (AggiornamentoMappaInCorso) return;
  DatiZU315& d = c_.Dati;
  if (d.Blocco3.Risposta.empty()) {
    // Qt has already switched the box by the time the handler runs, so it is switched back when
    // block 3 has not been read and there are no options to change.
    ChkBLoccaBenz->setChecked(!ChkBLoccaBenz->isChecked());
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::MappaNonLetta), PulsantiMessaggio::Ok,
                     IconaMessaggio::Informazione);
    return;
  }
  // The change goes into the pending record and not into the block as read. The refresh keeps
  // showing the ECU's own bit, so the box settles on what is read back.
  d.ModificheBlocco3.OpzioniBlocco3 = L::OpzioniBloccoBenzina(d.Blocco3.OpzioniBlocco3, ChkBLoccaBenz->isChecked());
  c_.Richieste.RitardoScritturaBlocco3 = 1;
}

void FrmMappa::OptAdattaDina_Click() {
  if (AggiornamentoMappaInCorso) return;
  DatiZU315& d = c_.Dati;
  if (d.Blocco2.Risposta.empty()) {
    // Undoes the switch Qt has already made, because without block 2 there are no option bits to
    // build on.
    OptAdattaDina->setChecked(!OptAdattaDina->isChecked());
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::MappaNonLetta), PulsantiMessaggio::Ok,
                     IconaMessaggio::Informazione);
    return;
  }
  // The options already waiting to be written are passed along with those read, not just the new
  // state of the box.
  d.ModificheBlocco2.OpzioniBlocco2 = L::MascheraMappaDinamica(
      d.Blocco2.OpzioniBlocco2, d.ModificheBlocco2.OpzioniBlocco2, OptAdattaDina->isChecked());
  // The tables are drawn afresh at the next refresh, even if their bytes have not changed.
  InvalidaCopie();
  c_.Richieste.RitardoScritturaBlocco2 = 1;
}

// Draws at once from the buffers. The refresh would not do it, since it reacts to changed samples
// and not to a changed view.
void FrmMappa::OptMapGas_Click() {
  const auto& campioni = c_.TabelleEcu.CampioniEcu;
  if (ChkDiff->isChecked()) {
    AggiornaselezioniMappaGridDifferenze(campioni[CAMPIONI_BENZINA], campioni[CAMPIONI_GAS]);
    RipristinaSelezione();
  } else {
    const bool gas = OptMapGas->isChecked();
    AggiornaGridCamp(campioni[gas ? CAMPIONI_GAS : CAMPIONI_BENZINA], gas);
  }
}

void FrmMappa::Tempo(int delta) {
  DatiZU315& d = c_.Dati;
  if (d.Blocco3.Risposta.empty()) {
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::MappaNonLetta), PulsantiMessaggio::Ok,
                     IconaMessaggio::Informazione);
    return;
  }
  // The new time starts from the number on display, plus or minus 1. The whole old byte is passed
  // too, because its high four bits hold the row of ImgSoglia.
  d.ModificheBlocco3.TempoAttesa = L::ByteTempo(LblTime->text().toStdString(), delta, d.Blocco3.TempoAttesa);
  c_.Richieste.RitardoScritturaBlocco3 = 1;
}

void FrmMappa::TargetDa(double xTwips) {
  const double passo = ModGlobFunct::ConvertiTestoInNumero(ControlliZU740::Tag(*ImgTarget));
  // The position is measured from the left end of the bar. Without a valid step, or before block 3
  // has been read, the click has no effect.
  const auto a = L::PassoTarget(xTwips, Twips::DaPixel(ImgTargetVal->width()), passo);
  if (!a || c_.Dati.Blocco3.Risposta.empty()) return;
  const D::Posto barra = PostoDi(*ImgTarget);
  // The marker is centred on the chosen step without waiting for the ECU: step 13 at 300 twips
  // with a marker 180 wide puts its left edge 3900 - 90 = 3810 from the bar's start.
  ImgTargetVal->move(Px(barra.left + *a * passo - Twips::DaPixel(ImgTargetVal->width()) / 2.0), ImgTargetVal->y());
  // The scale starts at -10, so step 0 is -10, step 10 is 0 and step 13 is 3.
  c_.Dati.ModificheBlocco3.Target = *a - 10;
  c_.Richieste.RitardoScritturaBlocco3 = 1;
}

void FrmMappa::FineTrascinamento(QWidget* marca, QPoint globale) {
  // The type is copied and cleared before anything else, so the drag is over on whichever path the
  // function leaves. A release without a press before it finds 0 and does nothing.
  const uint8_t tipo = TipoTrascinamento;
  TipoTrascinamento = 0;
  if (tipo == 0 || !marca) return;
  const QPoint suBarra = ImgTarget->mapFromGlobal(globale);
  if (ImgTarget->rect().contains(suBarra)) {
    // A drop on the bar sets the target; the thresholds dropped there change nothing.
    if (tipo == 2) TargetDa(Twips::DaPixel(suBarra.x()));
    return;
  }
  QWidget* scheda = parentWidget();
  while (scheda && !qobject_cast<QTabWidget*>(scheda)) scheda = scheda->parentWidget();
  if (!scheda) return;
  // SstMain_DragDrop gets the point in twips of the tab control, not of this page. A drop outside
  // the tab control is ignored.
  const QPoint p = scheda->mapFromGlobal(globale);
  if (!scheda->rect().contains(p)) return;
  ambiente_.SstMain_DragDrop(tipo, Twips::DaPixel(p.x()), Twips::DaPixel(p.y()));
}

// Returns true to keep the event from the box and false to let the box handle it as well.
bool FrmMappa::Casella(QLineEdit* t, QEvent* e) {
  switch (e->type()) {
    case QEvent::FocusIn:
      // The text present on entry is kept in the tag and handed to ConfermaCasella together with
      // what was typed.
      ControlliZU740::ImpostaTag(*t, t->text().toStdString());
      // The yellow is more than a sign for the user: the refresh leaves a yellow box alone.
      ImpostaColore(t, L::GIALLO);
      return false;
    // Once the colour is back, the refresh may write the ECU's value again, so a number typed
    // without Enter is replaced by it.
    case QEvent::FocusOut: ImpostaColore(t, Colori::FINESTRA); return false;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        const L::ValoreCasella v = L::ConfermaCasella(t->text().toStdString(), ControlliZU740::Tag(*t));
        t->setText(QString::fromStdString(v.Testo));
        // Tested after the text has been tidied up but before anything is stored, so no change is
        // left pending for a block that was not read.
        if (c_.Dati.Blocco3.Risposta.empty()) {
          Messaggi::Mostra(MessaggiFileZU740::Testo(c_, Id::MappaNonLetta), PulsantiMessaggio::Ok,
                           IconaMessaggio::Informazione);
          return true;
        }
        (t == TxtMinDiffCorr ? c_.Dati.ModificheBlocco3.MinDiffCorrezione
                             : c_.Dati.ModificheBlocco3.MaxValCorrezione) = v.Valore;
        c_.Richieste.RitardoScritturaBlocco3 = 1;
        return false;
      }
      if (k->key() == Qt::Key_Backspace) return false;
      // A key that gives no single character, such as an arrow, is tested as code 0.
      const QString testo = k->text();
      const int codice = testo.size() == 1 ? testo.at(0).unicode() : 0;
      // Every other key is swallowed.
      return !L::TastoCasella(codice);
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      // Moving the focus away ends the editing: the box gets its FocusOut and loses the yellow.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) OptMapGas->setFocus();
      return false;
    }
    default: return false;
  }
}

bool FrmMappa::eventFilter(QObject* o, QEvent* e) {
  // The two boxes are handled completely by Casella, so the mouse branches below do not concern
  // them.
  if (o == TxtMinDiffCorr || o == TxtMaxValCorr) return Casella(static_cast<QLineEdit*>(o), e);
  if (e->type() == QEvent::MouseButtonRelease) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (o == GrdMapSample->viewport() || o == GrdMappetta->viewport()) {
      // The filter sees the release before the table does, and returning false lets the table
      // finish its own handling.
      SelezioneDaGriglia(o == GrdMapSample->viewport() ? *GrdMapSample : *GrdMappetta, true);
      return false;
    }
    if (o == ImgTarget) {
      // A click on the bar sets the target; any drag ends.
      TipoTrascinamento = 0;
      TargetDa(Twips::DaPixel(static_cast<int>(m->position().x())));
      return true;
    }
    if (o == ImgSoglia || o == ImgSogliaH || o == ImgTargetVal) {
      // Qt delivers the release to the widget that got the press, wherever the pointer is by then.
      // The drop point is therefore taken from the global position.
      FineTrascinamento(static_cast<QWidget*>(o), m->globalPosition().toPoint());
      return true;
    }
  }
  if (e->type() == QEvent::MouseButtonPress) {
    // The numbers are the drag types that FineTrascinamento and SstMain_DragDrop receive: 1 and 3
    // for the thresholds, 2 for the target.
    if (o == ImgSoglia) TipoTrascinamento = 1;
    if (o == ImgTargetVal) TipoTrascinamento = 2;
    if (o == ImgSogliaH) TipoTrascinamento = 3;
    // The press is consumed, so it does not travel on to the page behind the marker.
    if (o == ImgSoglia || o == ImgTargetVal || o == ImgSogliaH) return true;
  }
  return PaginaZU740::eventFilter(o, e);
}

void FrmMappa::Evento(EventoFinestra evento, bool aperta) {
  switch (evento) {
    case EventoFinestra::Carica:
      // From here on resizeEvent may run the layout.
      caricata_ = true;
      GriglieMappaDaAllineare = true;
      PuntatoreColonnaMappa = PuntatoreRigaMappa = -1;
      Passo([&] { DisponiGriglieMappa(); });
      break;
    case EventoFinestra::Mostra:
      // Showing the page makes the next refresh redraw the tables, whatever changed while another
      // page was in front.
      InvalidaCopie();
      Passo([&] { DisponiGriglieMappa(); });
      // Follows the layout because the curve is scaled to the size the picture has just been
      // given.
      Passo([&] { DisegnaTabellaCorrezione(); });
      // Offline, the refresh runs here at once instead of waiting for a Passo8 event.
      if (c_.Comm.ComState == COM_OFFLINE) VisualizzaPuntoInjTimeMap();
      break;
    case EventoFinestra::Passo8:
      // A page that is not open skips the work; the Mostra event invalidates the copies when it is
      // shown again.
      if (aperta) VisualizzaPuntoInjTimeMap();
      break;
    case EventoFinestra::ControlliNascosti:
      // The service frame stands in the correction picture's place: the picture is
      // hidden under it.
      PctRetta->setVisible(!FrmSupport->isVisibleTo(this));
      break;
    case EventoFinestra::Passo54:
      // The correction curve follows the ECU's table while the page is shown.
      if (aperta) Passo([&] { DisegnaTabellaCorrezione(); });
      break;
    default: break;
  }
}
