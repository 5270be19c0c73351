/*
 * Builds the guided calibration page and carries out what the calibration asks of it. The
 * constructor places the widgets and then creates the manager, which gets the page as its view;
 * from there the calibration calls back through the view methods for texts, buttons, bar and
 * blinking boxes. Both buttons pass their clicks to the environment object. The bar methods go
 * through ImpostaBarra, which keeps width, full width and visibility in step with the widget,
 * while Disponi recomputes the full width from the frame whenever that changes size.
 */
#include "secondline/calibration/FrmTaratura.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/calibration/ModCurvaCorrezione.h"
#include "secondline/shell/ControlliZU740.h"

namespace {

// Yellow only if red is the low byte (0x00BBGGRR); read as 0xRRGGBB the same value would be cyan,
// so new colours must follow this order.
constexpr uint32_t GIALLO = 0x00FFFFu;
constexpr uint32_t NERO = 0;
constexpr uint32_t VERDE = 0x0000C000u;
constexpr int PASSO_RIEMPIMENTO = 60;
// The tab rows' share of the design places (twips): the page lies under them.
constexpr int ALTO_PAGINA = 750;
constexpr int ALTEZZA_BARRA = 240;
// The order is tied to the indexes of LblVarTaraVal: "CorrMin" is entry 8, the label MostraCorrMin
// writes.
constexpr const char* CAPTION_VALORI[12] = {"Offset", "Corr", "TBenCorr", "TBenMas",  "TBenMin", "TBenLoad",
                                            "Q",      "M",    "CorrMin",  "CorrLoad", "Press",   "Temp"};

QString Q(const std::string& s) { return TestoQt::DaByte(s); }

}  // namespace

// ---- the page -----------------------------------------------------------------------------

FrmTaratura::FrmTaratura(AmbientePaginaZU740& ambiente, QWidget* genitore) : PaginaZU740(genitore), a_(ambiente) {
  setObjectName("PaginaTaratura");
  // Design places in twips from the tab control's top left corner (its tab rows
  // included); the window's layout by size widens them to the page.
  auto posa = [this](QWidget& w, int left, int top, int width, int height) {
    // A design top of 900 lands at 900 - 750 = 150 on the page. Only direct children of the page
    // go through here; widgets inside a group box use that box's own coordinates.
    Twips::Posiziona(w, left, top - ALTO_PAGINA, width, height);
  };
  FrmCalStatus = new QGroupBox("Status", this);
  FrmCalStatus->setObjectName("FrmCalStatus");
  posa(*FrmCalStatus, 120, 900, 7500, 5100);
  LblCalStep = new QLabel(FrmCalStatus);
  LblCalStep->setObjectName("LblCalStep");
  LblCalStep->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  LblCalStep->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LblCalStep->setMargin(4);
  QFont f = LblCalStep->font();
  f.setPointSize(18);
  f.setBold(true);
  LblCalStep->setFont(f);
  Twips::Posiziona(*LblCalStep, 120, 360, 7260, 4380);
  LblCalMsg = new QLabel(FrmCalStatus);
  LblCalMsg->setObjectName("LblCalMsg");
  LblCalMsg->setAlignment(Qt::AlignCenter);
  LblCalMsg->setWordWrap(true);
  QFont fm = LblCalMsg->font();
  fm.setPointSize(13);
  LblCalMsg->setFont(fm);
  Twips::Posiziona(*LblCalMsg, 420, 1260, 6660, 3120);
  // The step bar over its frame, both at the foot of the step caption.
  for (int i = 0; i < 2; ++i) {
    auto* forma = new QFrame(FrmCalStatus);
    forma->setObjectName(QString::fromStdString(ControlliZU740::Nome("ShpCalStep", i)));
    // Only the bar paints its background; the frame stays an outline.
    forma->setAutoFillBackground(i == 1);
    ShpCalStep[static_cast<size_t>(i)] = forma;
  }
  ShpCalStep[0]->setFrameStyle(QFrame::Box | QFrame::Plain);
  ControlliZU740::ImpostaColoreSfondo(*ShpCalStep[1], VERDE);
  Twips::Posiziona(*ShpCalStep[0], 420, 4380, 6660, ALTEZZA_BARRA);
  // Inset 15 twips on each side of the frame, hence 6660 - 30 = 6630; Disponi subtracts the same
  // 30.
  Twips::Posiziona(*ShpCalStep[1], 435, 4395, 6630, ALTEZZA_BARRA - 30);
  ShpCalStep[0]->installEventFilter(this);
  CmdCalStart = new QPushButton("Yes", this);
  CmdCalStart->setObjectName("CmdCalStart");
  posa(*CmdCalStart, 7920, 1005, 1800, 500);
  CmdCalCancel = new QPushButton("Esc", this);
  CmdCalCancel->setObjectName("CmdCalCancel");
  posa(*CmdCalCancel, 7920, 5400, 1800, 500);
  CmdCalCancel->setEnabled(false);
  connect(CmdCalStart, &QPushButton::clicked, this, [this] {
    // Disabled before the call, so a second click cannot start another run while this one is being
    // handled. On false it stays disabled, and ImpostaPulsanti can enable it later.
    CmdCalStart->setEnabled(false);
    const bool riabilita = a_.CmdCalStart_Click();
    if (riabilita) CmdCalStart->setEnabled(true);
  });
  connect(CmdCalCancel, &QPushButton::clicked, this, [this] { a_.CmdCalCancel_Click(); });
  FrmVarTara = new QGroupBox(this);
  FrmVarTara->setObjectName("FrmVarTara");
  posa(*FrmVarTara, 7920, 1605, 1800, 3720);
  for (int i = 0; i < 12; ++i) {
    auto* caption = new QLabel(CAPTION_VALORI[i], FrmVarTara);
    // Pixels here, not twips: rows are 19 apart, so the last starts at 8 + 19 * 11 = 217 and ends
    // at 235.
    caption->setGeometry(6, 8 + 19 * i, 58, 18);
    auto* l = new QLabel(FrmVarTara);
    l->setObjectName(QString::fromStdString(ControlliZU740::Nome("LblVarTaraVal", i)));
    l->setGeometry(64, 8 + 19 * i, 54, 18);
    LblVarTaraVal[static_cast<size_t>(i)] = l;
  }
  FrmVarTara->setVisible(false);
  // Created after the widgets, because the view methods it may call use their pointers unchecked.
  gestore_ = std::make_unique<GestoreTaraturaZU740>(a_, *this);
  Disponi();
}

FrmTaratura::~FrmTaratura() = default;

void FrmTaratura::Evento(EventoFinestra evento, bool aperta) {
  (void)aperta;
  switch (evento) {
    case EventoFinestra::Mostra: {
      // Idle, the page says how a calibration starts.
      const auto& testi = a_.Contesto().Dizionario.TestiDizionario;
      // A calibration under way keeps its own message when the page is shown again; the size test
      // guards against a shorter dictionary.
      if (a_.Stato().Taratura.Stato == TARA_RIPOSO && testi.size() > 49) ImpostaMessaggio(testi[49]);
      Disponi();
      break;
    }
    case EventoFinestra::Passo8:
      // With the service controls shown the injector type's curve limits follow block 3.
      if (a_.Stato().MostraControlliNascosti) ModCurvaCorrezione::CaricaLimitiIniettore(a_.Contesto());
      break;
    case EventoFinestra::ControlliNascosti: FrmVarTara->setVisible(a_.Stato().MostraControlliNascosti); break;
    default: break;
  }
}

bool FrmTaratura::eventFilter(QObject* oggetto, QEvent* evento) {
  // The bar's frame laid out anew: the bar's full width follows, and the bar keeps its
  // share once the window's layout has placed it.
  if (oggetto == ShpCalStep[0] && evento->type() == QEvent::Resize) {
    Disponi();
    // Runs once control is back in the event loop, and reads width and visibility then, so a
    // change made in between is not undone. With the page as context, the call is dropped if the
    // page is destroyed first.
    QTimer::singleShot(0, this, [this] { ImpostaBarra(larghezza_, mostrata_); });
  }
  return PaginaZU740::eventFilter(oggetto, evento);
}

void FrmTaratura::Disponi() {
  const int pienaPrima = piena_;
  // The floor of 15 keeps the upper bound of the clamp in ImpostaBarra valid however narrow the
  // frame gets.
  piena_ = std::max(15, Twips::DaPixel(ShpCalStep[0]->width()) - 30);
  // A full bar stays full: at 6630 of 6630 it grows to 9000 with the frame. A partial one keeps
  // its twips, so 2000 stays 2000, unless the new full width is smaller and cuts it. Both widths
  // start at 15, so the page opens with a full bar.
  if (larghezza_ >= pienaPrima || larghezza_ > piena_) larghezza_ = piena_;
  ImpostaBarra(larghezza_, mostrata_);
}

void FrmTaratura::ImpostaBarra(int larghezza, bool mostrata) {
  larghezza_ = std::clamp(larghezza, 0, piena_);
  mostrata_ = mostrata;
  // Position and height are taken from the widget as the layout left them; only the width is
  // replaced.
  const QRect r = Twips::GeometriaTwips(*ShpCalStep[1]);
  Twips::Posiziona(*ShpCalStep[1], r.x(), r.y(), larghezza_, r.height());
  ShpCalStep[1]->setVisible(mostrata_);
  ShpCalStep[1]->raise();
}

std::string FrmTaratura::Messaggio() const { return TestoQt::AByte(LblCalMsg->text()); }
void FrmTaratura::ImpostaMessaggio(const std::string& testo) { LblCalMsg->setText(Q(testo)); }
void FrmTaratura::ImpostaPasso(const std::string& testo) {
  if (TestoQt::AByte(LblCalStep->text()) != testo) LblCalStep->setText(Q(testo));
}
void FrmTaratura::ImpostaPulsanti(bool si, bool esc) {
  if (CmdCalStart->isEnabled() != si) CmdCalStart->setEnabled(si);
  if (CmdCalCancel->isEnabled() != esc) CmdCalCancel->setEnabled(esc);
}

// A partial bar is first filled with its visibility unchanged; once full, each call toggles it,
// which makes the blink.
void FrmTaratura::LampeggiaBarra() { ImpostaBarra(piena_, larghezza_ < piena_ ? mostrata_ : !mostrata_); }
void FrmTaratura::AzzeraBarra() { ImpostaBarra(15, true); }
void FrmTaratura::RiempiBarra() {
  ImpostaBarra(larghezza_, true);
  while (larghezza_ + 30 <= piena_) {
    // Lets the bar repaint between steps. Other handlers run here too, and a resize may change the
    // full width, so the loop reads it afresh each round.
    QCoreApplication::processEvents();
    ImpostaBarra(larghezza_ + PASSO_RIEMPIMENTO, true);
  }
  // Closes the gap the steps leave: from 15 with a full width of 6630, the loop stops at 6615.
  ImpostaBarra(piena_, true);
}
void FrmTaratura::AvanzaBarra(int passo) { ImpostaBarra(std::min(larghezza_ + passo, piena_), true); }

// Looked up by name under the owner window on each call; null without an owner, and the callers
// then skip the colouring.
QWidget* FrmTaratura::Casella(CasellaTaratura casella) const {
  QWidget* radice = a_.Proprietario();
  if (!radice) return nullptr;
  return ControlliZU740::Trova(*radice, casella == CasellaTaratura::Giri ? "TxtRpm" : "TxtTmpVap", 1);
}

void FrmTaratura::ColoriCasella(CasellaTaratura casella, bool giallo) {
  if (QWidget* w = Casella(casella)) {
    ControlliZU740::ImpostaColoreSfondo(*w, giallo ? GIALLO : NERO);
    ControlliZU740::ImpostaColoreTesto(*w, giallo ? NERO : GIALLO);
  }
}

void FrmTaratura::InvertiCasella(CasellaTaratura casella) {
  // Any background other than yellow counts as unlit, so the first call lights the box whatever
  // its colour was.
  if (QWidget* w = Casella(casella)) ColoriCasella(casella, ControlliZU740::ColoreSfondo(*w) != GIALLO);
}

void FrmTaratura::RidisegnaModello(bool deseleziona) {
  (void)deseleziona;
  VistaFrmZU315& v = a_.Vista();
  v.DisegnaRettaMod();
  v.PlottaMatricePuntiMod(0);
  v.AggiornaStatoPuntoMod();
}

void FrmTaratura::MostraCorrMin(const std::string& testo) { LblVarTaraVal[8]->setText(Q(testo)); }

void FrmTaratura::Avviso(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
}

std::array<double, 17> FrmTaratura::StoricoTempoBenzina() const {
  // Seventeen zeros until ImpostaStorico has supplied a source.
  return storico_ ? storico_() : std::array<double, 17>{};
}
