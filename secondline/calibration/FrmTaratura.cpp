#include "secondline/calibration/FrmTaratura.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/calibration/ModCurvaCorrezione.h"
#include "secondline/shell/ControlliZU740.h"

namespace {

constexpr uint32_t GIALLO = 0x00FFFFu;
constexpr uint32_t NERO = 0;
constexpr uint32_t VERDE = 0x0000C000u;
constexpr int PASSO_RIEMPIMENTO = 60;
constexpr const char* CAPTION_VALORI[12] = {"Offset", "Corr", "TBenCorr", "TBenMas",  "TBenMin", "TBenLoad",
                                            "Q",      "M",    "CorrMin",  "CorrLoad", "Press",   "Temp"};

QString Q(const std::string& s) { return TestoQt::DaByte(s); }

}  // namespace

// ---- the page -----------------------------------------------------------------------------

FrmTaratura::FrmTaratura(AmbientePaginaZU740& ambiente, QWidget* genitore) : PaginaZU740(genitore), a_(ambiente) {
  setObjectName("PaginaTaratura");
  LblCalStep = new QLabel(this);
  LblCalStep->setObjectName("LblCalStep");
  LblCalStep->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  LblCalStep->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont f = LblCalStep->font();
  f.setPointSize(18);
  f.setBold(true);
  LblCalStep->setFont(f);
  LblCalMsg = new QLabel(this);
  LblCalMsg->setObjectName("LblCalMsg");
  LblCalMsg->setAlignment(Qt::AlignCenter);
  LblCalMsg->setWordWrap(true);
  QFont fm = LblCalMsg->font();
  fm.setPointSize(13);
  LblCalMsg->setFont(fm);
  for (int i = 0; i < 2; ++i) {
    ShpCalStep[static_cast<size_t>(i)] = new QFrame(i == 0 ? static_cast<QWidget*>(this) : ShpCalStep[0]);
    ShpCalStep[static_cast<size_t>(i)]->setObjectName(QString::fromStdString(ControlliZU740::Nome("ShpCalStep", i)));
    ShpCalStep[static_cast<size_t>(i)]->setAutoFillBackground(true);
  }
  ShpCalStep[0]->setFrameStyle(QFrame::Box | QFrame::Plain);
  ControlliZU740::ImpostaColoreSfondo(*ShpCalStep[1], VERDE);
  CmdCalStart = new QPushButton("Yes", this);
  CmdCalStart->setObjectName("CmdCalStart");
  CmdCalCancel = new QPushButton("Esc", this);
  CmdCalCancel->setObjectName("CmdCalCancel");
  CmdCalCancel->setEnabled(false);
  connect(CmdCalStart, &QPushButton::clicked, this, [this] {
    CmdCalStart->setEnabled(false);
    const bool riabilita = a_.CmdCalStart_Click();
    if (riabilita) CmdCalStart->setEnabled(true);
  });
  connect(CmdCalCancel, &QPushButton::clicked, this, [this] { a_.CmdCalCancel_Click(); });
  FrmVarTara = new QGroupBox(this);
  FrmVarTara->setObjectName("FrmVarTara");
  for (int i = 0; i < 12; ++i) {
    auto* caption = new QLabel(CAPTION_VALORI[i], FrmVarTara);
    caption->setGeometry(8, 18 + 20 * i, 70, 18);
    auto* l = new QLabel(FrmVarTara);
    l->setObjectName(QString::fromStdString(ControlliZU740::Nome("LblVarTaraVal", i)));
    l->setGeometry(80, 18 + 20 * i, 70, 18);
    LblVarTaraVal[static_cast<size_t>(i)] = l;
  }
  FrmVarTara->setVisible(false);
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

void FrmTaratura::resizeEvent(QResizeEvent* e) {
  PaginaZU740::resizeEvent(e);
  Disponi();
}

void FrmTaratura::Disponi() {
  const int w = std::max(Twips::DaPixel(width()), 6000), h = std::max(Twips::DaPixel(height()), 4500);
  const int margine = 300;
  const int larghezza = w - 2 * margine - (FrmVarTara->isVisible() ? 2700 : 0);
  Twips::Posiziona(*LblCalStep, margine, margine, larghezza, h - 2 * margine - 1200);
  Twips::Posiziona(*LblCalMsg, margine + 300, margine + 900, larghezza - 600, h - 2 * margine - 2400);
  Twips::Posiziona(*ShpCalStep[0], margine, h - margine - 1050, larghezza, 300);
  Twips::Posiziona(*CmdCalStart, margine + larghezza / 2 - 1800, h - margine - 600, 1500, 500);
  Twips::Posiziona(*CmdCalCancel, margine + larghezza / 2 + 300, h - margine - 600, 1500, 500);
  Twips::Posiziona(*FrmVarTara, w - margine - 2550, margine, 2550, 4050);
  const int pienaPrima = piena_;
  piena_ = std::max(15, larghezza);
  if (larghezza_ >= pienaPrima || larghezza_ > piena_) larghezza_ = piena_;
  ImpostaBarra(larghezza_, mostrata_);
}

void FrmTaratura::ImpostaBarra(int larghezza, bool mostrata) {
  larghezza_ = std::clamp(larghezza, 0, piena_);
  mostrata_ = mostrata;
  Twips::Posiziona(*ShpCalStep[1], 0, 0, larghezza_, 300);
  ShpCalStep[1]->setVisible(mostrata_);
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

void FrmTaratura::LampeggiaBarra() { ImpostaBarra(piena_, larghezza_ < piena_ ? mostrata_ : !mostrata_); }
void FrmTaratura::AzzeraBarra() { ImpostaBarra(15, true); }
void FrmTaratura::RiempiBarra() {
  ImpostaBarra(larghezza_, true);
  while (larghezza_ + 30 <= piena_) {
    QCoreApplication::processEvents();
    ImpostaBarra(larghezza_ + PASSO_RIEMPIMENTO, true);
  }
  ImpostaBarra(piena_, true);
}
void FrmTaratura::AvanzaBarra(int passo) { ImpostaBarra(std::min(larghezza_ + passo, piena_), true); }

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
  return storico_ ? storico_() : std::array<double, 17>{};
}
