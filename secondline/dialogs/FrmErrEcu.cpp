#include "secondline/dialogs/FrmErrEcu.h"

#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/shell/GrigliaZU740.h"
#include "secondline/shell/ModDizUi.h"

namespace {

constexpr uint32_t ROSA = 0x008080FFu;
constexpr uint32_t GIALLO_CHIARO = 0x00C0FFFFu;

// The enable icons, 15 x 15: a lit and a dark lamp for the main enable, a lit and a
// dark square for the second, nothing for a hidden row.
QPixmap DisegnaIcona(int tipo) {
  QPixmap p(15, 15);
  p.fill(Qt::transparent);
  if (tipo == FrmErrEcu::PctNull) return p;
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(Qt::black, 1));
  switch (tipo) {
    case FrmErrEcu::PctOn:
      g.setBrush(QColor(0, 176, 0));
      g.drawEllipse(1, 1, 12, 12);
      break;
    case FrmErrEcu::PctOff:
      g.setBrush(QColor(160, 160, 160));
      g.drawEllipse(1, 1, 12, 12);
      break;
    case FrmErrEcu::PctBackOn:
      g.setBrush(QColor(0, 96, 224));
      g.drawRect(2, 2, 10, 10);
      break;
    default:
      g.setBrush(Qt::white);
      g.drawRect(2, 2, 10, 10);
      break;
  }
  return p;
}

QString Q(const std::string& t) { return TestoQt::DaByte(t); }

}  // namespace

FrmErrEcu::FrmErrEcu(AmbientePaginaZU740& ambiente, QWidget* proprietario)
    : QWidget(proprietario, Qt::Window), a_(ambiente), logica_(ambiente.Contesto(), ambiente.Stato()) {
  setObjectName("FrmErrEcu");
  setWindowTitle("Errori");
  for (int i = 0; i < 5; ++i) icone_[static_cast<size_t>(i)] = DisegnaIcona(i);
  Twips::Posiziona(*this, 0, 0, 9705, 7350);
  setFixedSize(size());
  MSFlexGrid1 = new GrigliaZU740(1, 5, 1, 0, this, "MSFlexGrid1");
  Twips::Posiziona(*MSFlexGrid1, 120, 120, 9465, 6420);
  CmdErrInjCanc = new QPushButton("Canc.", this);
  CmdErrInjCanc->setObjectName("CmdErrInjCanc");
  Twips::Posiziona(*CmdErrInjCanc, 120, 6660, 1455, 495);
  Command2 = new QPushButton("Esc", this);
  Command2->setObjectName("Command2");
  Twips::Posiziona(*Command2, 8130, 6660, 1455, 495);
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1500);
  connect(Timer1, &QTimer::timeout, this, [this] {
    if (!logica_.AggiornamentoSospeso()) AggiornaStati();
  });
  connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) { MSFlexGrid1_Click(r, c); });
  connect(CmdErrInjCanc, &QPushButton::clicked, this, [this] { CmdErrInjCanc_Click(); });
  connect(Command2, &QPushButton::clicked, this, [this] { close(); });
}

void FrmErrEcu::Apri() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  ContestoSecondaLinea& c = a_.Contesto();
  logica_.Carica();
  const std::string icona = c.CartellaRadice + "\\LNG\\ico.img";
  if (ModGlobFunct::EsisteFile(icona)) setWindowIcon(QIcon(QString::fromStdString(Piattaforma::PercorsoNativo(icona))));
  PreparaGriglia();
  ModDiz::ApplicaFontForm(*this, c.Dizionario.CharsetFont, c.Dizionario.NomeFont);
  AggiornaStati();
  MostraAbilitazioni();
  show();
  Timer1->start();
}

void FrmErrEcu::PreparaGriglia() {
  GrigliaZU740& g = *MSFlexGrid1;
  const auto& righe = logica_.Righe();
  g.ImpostaRighe(1 + static_cast<int>(righe.size()));
  g.ImpostaAltezzaMinimaRighe(330);
  const bool abil = logica_.ColonneAbilitazione();
  const int larghezze[] = {3600, 2190, 2190, abil ? 540 : 0, abil ? 540 : 0};
  for (int k = 0; k < 5; ++k) g.ImpostaLarghezzaColonna(k, larghezze[k]);
  for (size_t i = 0; i < righe.size(); ++i) {
    const int r = static_cast<int>(i) + 1;
    g.ImpostaTesto(r, 0, righe[i].Nome);
    g.ImpostaAltezzaRiga(r, righe[i].Nascosta ? 0 : 330);
    g.ImpostaColoreSfondo(r, 1, ROSA);
    for (int k = 2; k < 5; ++k) g.ImpostaColoreSfondo(r, k, GIALLO_CHIARO);
    for (int k = 3; k < 5; ++k) g.item(r, k)->setTextAlignment(Qt::AlignCenter);
  }
  const std::vector<std::string> t = logica_.Testi();
  for (int k = 0; k < 3; ++k) g.ImpostaTesto(0, k, t[static_cast<size_t>(k)]);
  if (!t[3].empty()) CmdErrInjCanc->setText(Q(t[3]));
  if (!t[4].empty()) setWindowTitle(Q(t[4] + " "));
}

void FrmErrEcu::AggiornaStati() {
  if (!logica_.StatiCambiati()) return;
  GrigliaZU740& g = *MSFlexGrid1;
  const int riga = g.Riga(), colonna = g.Colonna();
  g.ImpostaRidisegno(false);
  const auto& righe = logica_.Righe();
  for (size_t i = 0; i < righe.size(); ++i) {
    g.ImpostaTesto(static_cast<int>(i) + 1, 1, logica_.TestoStato(righe[i], 0));
    g.ImpostaTesto(static_cast<int>(i) + 1, 2, logica_.TestoStato(righe[i], 1));
  }
  if (riga >= 0) g.ImpostaCellaCorrente(riga, colonna);
  g.ImpostaRidisegno(true);
  MostraAbilitazioni();
}

void FrmErrEcu::MostraAbilitazioni() {
  if (!logica_.LeggiAbilitazioni()) return;
  GrigliaZU740& g = *MSFlexGrid1;
  g.ImpostaRidisegno(false);
  for (size_t i = 0; i < logica_.Righe().size(); ++i) MostraRiga(static_cast<int>(i) + 1);
  g.ImpostaRidisegno(true);
}

void FrmErrEcu::MostraRiga(int riga) {
  GrigliaZU740& g = *MSFlexGrid1;
  const RigaErroreEcu& r = logica_.Righe()[static_cast<size_t>(riga - 1)];
  if (r.Nascosta) {
    g.ImpostaImmagine(riga, 4, icone_[PctNull]);
    return;
  }
  g.ImpostaGrassetto(riga, 4, r.Principale);
  g.ImpostaImmagine(riga, 4, icone_[r.Principale ? PctOn : PctOff]);
  g.ImpostaGrassetto(riga, 3, r.Secondaria);
  g.ImpostaImmagine(riga, 3, icone_[r.Secondaria ? PctBackOn : PctBackOff]);
}

void FrmErrEcu::MSFlexGrid1_Click(int riga, int colonna) {
  if (riga < 1 || !logica_.Clicca(static_cast<size_t>(riga), colonna)) return;
  MostraRiga(riga);
}

void FrmErrEcu::CmdErrInjCanc_Click() {
  {
    const auto occupato = a_.Occupato();
    logica_.Cancella();
  }
  GrigliaZU740& g = *MSFlexGrid1;
  for (int r = 1; r < g.rowCount(); ++r) {
    g.ImpostaTesto(r, 1, "");
    g.ImpostaTesto(r, 2, "");
  }
}

void FrmErrEcu::closeEvent(QCloseEvent* e) {
  Timer1->stop();
  logica_.Chiudi();
  e->accept();
}

void FrmErrEcu::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyReleaseEvent(e);
}
