#include "secondline/shell/PaginaGenerale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <functional>

#include "common/ComandoEcu.h"
#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/link/ModComm.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/UCtrlBar.h"

namespace L = LogicaFrmGenerale;

namespace {

constexpr uint32_t VERDE = 0x00FF00u;
constexpr uint32_t NERO = 0;
constexpr uint32_t FACCIA = Colori::FACCIA_PULSANTE;
constexpr uint32_t GIALLO = 0x00FFFFu;
constexpr uint32_t GRIGIO_CHIARO = 0xD8E9ECu;
constexpr uint32_t ARANCIO = 0x0080FFu;
constexpr uint32_t CIANO_CHIARO = 0xFFFF80u;
constexpr uint32_t CIANO = 0xFFFF00u;

// The question before a recording overwrites a file: the entry after the error list.
constexpr size_t VOCE_DOMANDA_CMD_PLAY = 93;

QString Q(const std::string& testo) { return TestoQt::DaByte(testo); }

// The switch's picture from the installation, when it is there (else its text).
void Immagine(QLabel& l, const std::string& percorso) {
  if (!ModGlobFunct::EsisteFile(percorso)) return;
  QPixmap p(QString::fromStdString(Piattaforma::PercorsoNativo(percorso)));
  if (!p.isNull()) l.setPixmap(p);
}

// A picture label that reports its presses to the page.
class ImmagineCliccabile final : public QLabel {
 public:
  ImmagineCliccabile(QWidget* genitore, std::function<void(bool)> premuto)
      : QLabel(genitore), premuto_(std::move(premuto)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override { premuto_(true); }
  void mouseReleaseEvent(QMouseEvent*) override { premuto_(false); }

 private:
  std::function<void(bool)> premuto_;
};

QLineEdit* Casella(QWidget* genitore, const QString& nome, int x, int y, int w = 900) {
  auto* t = new QLineEdit(genitore);
  t->setObjectName(nome);
  t->setReadOnly(true);
  t->setAlignment(Qt::AlignCenter);
  Twips::Posiziona(*t, x, y, w, 330);
  return t;
}

QLabel* Etichetta(QWidget* genitore, const QString& nome, const QString& testo, int x, int y, int w = 1800) {
  auto* l = new QLabel(testo, genitore);
  l->setObjectName(nome);
  Twips::Posiziona(*l, x, y, w, 285);
  return l;
}

QFrame* Forma(QWidget* genitore, const QString& nome, int x, int y, int w, int h, uint32_t colore) {
  auto* f = new QFrame(genitore);
  f->setObjectName(nome);
  f->setAutoFillBackground(true);
  ControlliZU740::ImpostaColoreSfondo(*f, colore);
  Twips::Posiziona(*f, x, y, w, h);
  return f;
}

void Opaco(QWidget& w, bool opaco) {
  if (w.autoFillBackground() != opaco) {
    w.setAutoFillBackground(opaco);
    w.update();
  }
}

}  // namespace

PaginaGenerale::PaginaGenerale(AmbientePaginaZU740& ambiente, QWidget* genitore)
    : PaginaZU740(genitore), a_(ambiente), c_(ambiente.Contesto()) {
  setObjectName("PaginaGenerale");
  CreaControlli();
  CreaStriscia();
}

void PaginaGenerale::CreaControlli() {
  auto* principe = new QFrame(this);
  principe->setObjectName("FrmPrincipe");
  Twips::Posiziona(*principe, 120, 120, 9900, 7600);
  QWidget* p = principe;

  Etichetta(p, "LblParRpm", "RPM", 240, 240, 900);
  TxtRpm[0] = Casella(p, "TxtRpm(0)", 1200, 240);
  Etichetta(p, "LblInjTPetrol", "Petrol Time (ms)", 240, 720);
  TxtInjTimePet[0] = Casella(p, "TxtInjTimePet(0)", 2100, 720);
  Etichetta(p, "LblInjTGas", "Gas Time (ms)", 240, 1140);
  TxtInjTimeGas[0] = Casella(p, "TxtInjTimeGas(0)", 2100, 1140);
  Etichetta(p, "LblInjCmb", "Injector", 240, 1560, 900);
  CmbInj = new QComboBox(p);
  CmbInj->setObjectName("CmbInj");
  Twips::Posiziona(*CmbInj, 1200, 1560, 1800, 330);
  connect(CmbInj, &QComboBox::currentIndexChanged, this, [this] { CmbInj_Click(); });

  for (int i = 0; i < 8; ++i) {
    const int y = 2160 + i * 360;
    LblInj[static_cast<size_t>(i)] =
        Etichetta(p, QStringLiteral("LblInj(%1)").arg(i), QString::number(i + 1), 240, y, 300);
    LblInj[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
    LblInj[static_cast<size_t>(i)]->setAutoFillBackground(true);
    auto* pet = new UCtrlBar(p);
    pet->setObjectName(QStringLiteral("InjPetBar(%1)").arg(i));
    Twips::Posiziona(*pet, 600, y, 1890, 150);
    auto* gas = new UCtrlBar(p);
    gas->setObjectName(QStringLiteral("InjGasBar(%1)").arg(i));
    Twips::Posiziona(*gas, 600, y + 150, 1890, 150);
    InjPetBar[static_cast<size_t>(i)] = pet;
    InjGasBar[static_cast<size_t>(i)] = gas;
  }

  Etichetta(p, "LblParTmpVap", "Reducer temp. (°C)", 3300, 240);
  TxtTmpVap[0] = Casella(p, "TxtTmpVap(0)", 5200, 240);
  Etichetta(p, "LblParTmpGas", "Gas temp. (°C)", 3300, 720);
  TxtTmpGas[0] = Casella(p, "TxtTmpGas(0)", 5200, 720);
  Etichetta(p, "LblParPressure", "Pressure (bar)", 3300, 1140);
  TxtPressure[0] = Casella(p, "TxtPressure(0)", 5200, 1140);
  Etichetta(p, "LblParSupply", "Supply (V)", 3300, 1560);
  TxtSupply = Casella(p, "TxtSupply", 5200, 1560);
  LblParLambda = Etichetta(p, "LblParLambda", "Lambda (V)", 3300, 2160);
  TxtLambda[0] = Casella(p, "TxtLambda(0)", 5200, 2160);
  ImgLambda1 = Etichetta(p, "ImgLambda1", "", 3300, 2640, 2800);
  ImgLambda1->setAutoFillBackground(true);
  ImgLambda1->setStyleSheet("background: qlineargradient(x1:0, x2:1, stop:0 #2060ff, stop:0.5 #20c020, stop:1 #ff4020);");
  ShpLambda1 = Forma(p, "ShpLambda1", 3300, 2600, 120, 360, NERO);
  for (QWidget* w : std::initializer_list<QWidget*>{LblParLambda, TxtLambda[0], ImgLambda1, ShpLambda1}) w->hide();

  CkbKey = new QCheckBox("KEY", p);
  CkbKey->setObjectName("CkbKey");
  Twips::Posiziona(*CkbKey, 3300, 3300, 1200, 400);
  CkbeV_01 = new QCheckBox("EV 1", p);
  CkbeV_01->setObjectName("CkbeV_01");
  Twips::Posiziona(*CkbeV_01, 4700, 3300, 1200, 400);
  for (QCheckBox* k : {CkbKey, CkbeV_01}) {
    k->setAttribute(Qt::WA_TransparentForMouseEvents);
    k->setFocusPolicy(Qt::NoFocus);  // display only
    k->setAutoFillBackground(true);
  }

  LblCompAttiva = Etichetta(p, "LblCompAttiva", "Emulazione attiva", 3300, 4000, 2800);
  LblCompAttiva->hide();
  LblAdatAttiva = Etichetta(p, "LblAdatAttiva", "Emulazione attiva", 3300, 4400, 2800);
  LblAdatAttiva->hide();

  // The on-screen fuel switch on its black frame, with its four LEDs.
  ShpLevel = Forma(p, "ShpLevel", 6400, 240, 2505, 2505, NERO);
  ImgLogo = new ImmagineCliccabile(p, [this](bool giu) { giu ? ImgLogo_MouseDown(false) : ImgLogo_MouseUp(false); });
  ImgLogo->setObjectName("ImgLogo");
  ImgLogo->setAlignment(Qt::AlignCenter);
  ImgLogo->setText("GAS");
  Immagine(*ImgLogo, c_.CartellaRadice + "\\LNG\\img2.img");
  ImgLogo->setAutoFillBackground(true);
  ControlliZU740::ImpostaColoreSfondo(*ImgLogo, 0x404040u);
  ControlliZU740::ImpostaColoreTesto(*ImgLogo, 0xFFFFFFu);
  Twips::Posiziona(*ImgLogo, 6460, 300, 2400, 2400);
  for (int n = 0; n < 7; ++n) {
    ShpLevAct[static_cast<size_t>(n)] =
        Forma(p, QStringLiteral("ShpLevAct(%1)").arg(n), 6600 + n * 540, 2900, 300, 300, NERO);
    if (n >= 4) ShpLevAct[static_cast<size_t>(n)]->hide();
  }

  auto pulsante = [&](const char* nome, const char* testo, const char* suggerimento, int x, int y) {
    auto* b = new QPushButton(testo, p);
    b->setObjectName(nome);
    b->setToolTip(suggerimento);
    Twips::Posiziona(*b, x, y, 1050, 450);
    return b;
  };
  CmdPlay = pulsante("CmdPlay", "REC", "", 6400, 3600);
  ControlliZU740::ImpostaTag(*CmdPlay, "0");
  CmdService = pulsante("CmdService", "SERVICE", "SERVICE", 7500, 3600);
  CmdTabNoz = pulsante("CmdTabNoz", "NOZZLE", "NOZZLE", 8600, 3600);
  CmdErrInj = pulsante("CmdErrInj", "Errori", "", 6400, 4200);
  CmdView = pulsante("CmdView", "VIEW", "VIEW", 7500, 4200);
  CmdView->hide();
  connect(CmdPlay, &QPushButton::clicked, this, [this] { CmdPlay_Click(); });
  connect(CmdService, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmServ); });
  connect(CmdTabNoz, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmNozzle); });
  connect(CmdErrInj, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmErrEcu); });
  connect(CmdView, &QPushButton::clicked, this, [this] { a_.Trasferimenti().ApriVisualizzatore(); });
}

void PaginaGenerale::CreaStriscia() {
  QWidget* s = a_.FrmParametri();
  if (!s) return;
  Etichetta(s, "LblCalRpm", "RPM", 120, 60, 900);
  TxtRpm[1] = Casella(s, "TxtRpm(1)", 120, 400);
  Etichetta(s, "LblCalVacuum", "Pressure (bar)", 1200, 60, 1500);
  TxtPressure[1] = Casella(s, "TxtPressure(1)", 1200, 400);
  LblCalInjTp = Etichetta(s, "LblCalInjTp", " Petrol Time (ms)", 2800, 60, 1600);
  ControlliZU740::ImpostaColoreSfondo(*LblCalInjTp, GIALLO);
  TxtInjTimePet[1] = Casella(s, "TxtInjTimePet(1)", 2800, 400);
  LblCalInjTg = Etichetta(s, "LblCalInjTg", "Gas Time (ms)", 4500, 60, 1600);
  ControlliZU740::ImpostaColoreSfondo(*LblCalInjTg, CIANO_CHIARO);
  TxtInjTimeGas[1] = Casella(s, "TxtInjTimeGas(1)", 4500, 400);
  Etichetta(s, "LblCalTempVap", "Red. temp.", 6200, 60, 1200);
  TxtTmpVap[1] = Casella(s, "TxtTmpVap(1)", 6200, 400);
  Etichetta(s, "LblCalTempGas", "Gas temp.", 7500, 60, 1200);
  TxtTmpGas[1] = Casella(s, "TxtTmpGas(1)", 7500, 400);
  Etichetta(s, "LblCalLambda", "Lambda", 8800, 60, 1200);
  TxtLambda[1] = Casella(s, "TxtLambda(1)", 8800, 400);
  TxtLambda[1]->hide();
  ShpLevelS = Forma(s, "ShpLevelS", 10300, 60, 1005, 1005, NERO);
  ShpCalComm = Forma(s, "ShpCalComm", 10200, 0, 1200, 1140, VERDE);
  ShpCalComm->setAutoFillBackground(false);
  ShpCalComm->lower();
  ImgLogoS = new ImmagineCliccabile(s, [this](bool giu) { giu ? ImgLogo_MouseDown(true) : ImgLogo_MouseUp(true); });
  ImgLogoS->setObjectName("ImgLogoS");
  ImgLogoS->setAlignment(Qt::AlignCenter);
  ImgLogoS->setText("GAS");
  Immagine(*ImgLogoS, c_.CartellaRadice + "\\LNG\\img3.img");
  ImgLogoS->setAutoFillBackground(true);
  ControlliZU740::ImpostaColoreSfondo(*ImgLogoS, 0x404040u);
  ControlliZU740::ImpostaColoreTesto(*ImgLogoS, 0xFFFFFFu);
  Twips::Posiziona(*ImgLogoS, 10360, 120, 900, 900);
}

void PaginaGenerale::Evento(EventoFinestra evento, bool aperta) {
  switch (evento) {
    case EventoFinestra::Carica:
      for (size_t i = 0; i < 8; ++i) {
        int16_t max = 21;
        int16_t step = 1;
        InjPetBar[i]->Configura(max, 0, step, FACCIA, NERO, 0);
        max = 21;
        step = 1;
        InjGasBar[i]->Configura(max, 0, step, FACCIA, CIANO, 0);
      }
      IstanzaInj(c_.Dati.Blocco3.Cilindri);
      break;
    case EventoFinestra::AggiornaBlocco3: IstanzaInj(c_.Dati.Blocco3.Cilindri); break;
    case EventoFinestra::Passo4:
      AggiornaGiri();
      AggiornaTempiIniezione();
      break;
    case EventoFinestra::Passo8:
      AggiornaLambda();
      AggiornaLedCommutatore();
      if (aperta) LampeggiaTastoPlay();
      break;
    case EventoFinestra::Passo24:
      AggiornaSpieStato();
      CaricaErroriEcu();
      break;
    case EventoFinestra::Passo54:
      AggiornaTemperature();
      AggiornaPressione();
      AggiornaTensioneAlimentazione();
      break;
    case EventoFinestra::AttesaTaratura: SegnalaAttesaTaratura(); break;
    default: break;
  }
}

void PaginaGenerale::IstanzaInj(int16_t nInj) {
  for (int c = 0; c < 8; ++c) {
    const bool v = c < nInj;
    InjGasBar[static_cast<size_t>(c)]->setVisible(v);
    InjPetBar[static_cast<size_t>(c)]->setVisible(v);
    LblInj[static_cast<size_t>(c)]->setVisible(v);
  }
  for (size_t c = 0; c < 8; ++c) {
    InjGasBar[c]->SetValore(0);
    InjPetBar[c]->SetValore(0);
  }
  {
    const QSignalBlocker blocco(CmbInj);
    CmbInj->clear();
    CmbInj->addItem("Inj_##");
    for (int c = 1; c <= nInj && c <= 8; ++c) CmbInj->addItem(QStringLiteral("Inj_%1").arg(c));
  }
  CmbInj->setCurrentIndex(0);
  CmbInj_Click();
}

void PaginaGenerale::AggiornaGiri() {
  TxtRpm[0]->setText(Q(L::AggiornaGiri(live_, c_.Dati.TempoReale, c_.SeparatoreDecimale)));
  if (TxtRpm[1]) TxtRpm[1]->setText(TxtRpm[0]->text());
}

void PaginaGenerale::AggiornaTempiIniezione() {
  const auto r = L::AggiornaTempiIniezione(live_, c_.Dati, CmbInj->currentIndex(), c_.SeparatoreDecimale);
  for (size_t i = 0; i < 8; ++i) {
    InjPetBar[i]->SetValore(r.BarraBenzina[i]);
    InjGasBar[i]->SetValore(r.BarraGas[i]);
  }
  if (TxtInjTimeGas[1]) TxtInjTimeGas[1]->setText(Q(r.Gas1));
  if (TxtInjTimePet[1]) TxtInjTimePet[1]->setText(Q(r.Benzina1));
  if (r.Gas0) TxtInjTimeGas[0]->setText(Q(*r.Gas0));
  if (r.Benzina0) TxtInjTimePet[0]->setText(Q(*r.Benzina0));
}

void PaginaGenerale::AggiornaLambda() {
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "CmbSwtchLambda")) w->setVisible(true);
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "LblSwtchLambda")) w->setVisible(true);
  const auto r = L::AggiornaLambda(c_, Twips::DaPixel(ImgLambda1->x()), Twips::DaPixel(ImgLambda1->width()),
                                   Twips::DaPixel(ShpLambda1->width()), c_.SeparatoreDecimale);
  const bool visibile = !TxtLambda[0]->isHidden();
  if (visibile != r.Visibile) {
    for (QWidget* w : std::initializer_list<QWidget*>{TxtLambda[0], TxtLambda[1], LblParLambda, ImgLambda1, ShpLambda1}) {
      if (w) w->setVisible(r.Visibile);
    }
    if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "LblCalLambda")) w->setVisible(r.Visibile);
  }
  if (!r.Visibile) return;
  TxtLambda[0]->setText(Q(r.Testo));
  ShpLambda1->setVisible(true);
  if (TxtLambda[1]) TxtLambda[1]->setText(TxtLambda[0]->text());
  if (r.SinistraCursore) ShpLambda1->move(Twips::InPixel(*r.SinistraCursore), ShpLambda1->y());
}

void PaginaGenerale::AggiornaLedCommutatore() {
  const auto r = L::AggiornaLedCommutatore(live_, c_.Dati, c_.Orologio.Microsecondi());
  for (size_t n = 0; n < 4; ++n) {
    ControlliZU740::ImpostaColoreSfondo(*ShpLevAct[n], r.Led[n] == L::ColoreLed::Verde ? VERDE : NERO);
  }
  for (size_t n = 4; n < 7; ++n) {
    ControlliZU740::ImpostaColoreSfondo(*ShpLevAct[n], NERO);
    ShpLevAct[n]->hide();
  }
  if (ShpCalComm) Opaco(*ShpCalComm, r.CalCommOpaco);
  if (LblCalInjTg) Opaco(*LblCalInjTg, r.DidascaliaGasOpaca);
  if (LblCalInjTp) Opaco(*LblCalInjTp, !r.DidascaliaGasOpaca);
}

void PaginaGenerale::AggiornaSpieStato() {
  const RecTempoReale& t = c_.Dati.TempoReale;
  auto spia = [](QCheckBox& k, uint8_t stato) {
    const auto acceso = L::StatoSpia(stato);
    if (!acceso || k.isChecked() == *acceso) return;
    k.setChecked(*acceso);
    ControlliZU740::ImpostaColoreSfondo(k, *acceso ? VERDE : FACCIA);
  };
  spia(*CkbKey, t.Chiave);
  spia(*CkbeV_01, t.Elettrovalvola);
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "TxtStatusBar", 2)) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(Q(L::TestoOrologio(c_.Comm.TimeCom())));
  }
  LblCompAttiva->setVisible(L::CompensazioneAttiva(c_.TabelleEcu));
  const bool adattiva = L::MappaDinamicaAttiva(c_.Dati);
  if (adattiva) {
    if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "OptAdattaDina")) {
      LblAdatAttiva->setText(Q(ControlliZU740::Caption(*w)));
    } else {
      LblAdatAttiva->setText("*** MAPPA DIN.");
    }
  }
  LblAdatAttiva->setVisible(adattiva);
}

void PaginaGenerale::AggiornaTemperature() {
  const auto r = L::TestiTemperature(c_.Dati.TempoReale, ControlliZU740::Tag(*TxtTmpGas[0]), c_.SeparatoreDecimale);
  for (QLineEdit* t : TxtTmpVap) if (t) t->setText(Q(r.Vaporizzatore));
  for (QLineEdit* t : TxtTmpGas) if (t) t->setText(Q(r.Gas));
}

void PaginaGenerale::AggiornaPressione() {
  const QString testo = Q(L::TestoPressione(c_.Dati, c_.SeparatoreDecimale));
  for (QLineEdit* t : TxtPressure) if (t) t->setText(testo);
}

void PaginaGenerale::AggiornaTensioneAlimentazione() {
  TxtSupply->setText(Q(L::TestoAlimentazione(c_.Dati.TempoReale, c_.SeparatoreDecimale)));
}

void PaginaGenerale::SegnalaAttesaTaratura() {
  const int messaggio = L::AttesaTaratura(a_.Stato().Taratura, c_.Dati);
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "LblCalMsg")) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setAlignment(Qt::AlignCenter);
      l->setText(Q(L::TestoAttesaTaratura(c_, messaggio)));
    }
  }
}

void PaginaGenerale::CaricaErroriEcu() {
  ControlliZU740::ImpostaColoreSfondo(*CmdErrInj, c_.Dati.TempoReale.ErroriPresenti != 0 ? ARANCIO : FACCIA);
  // While the error window is open its states are read: the reply fills the error
  // bytes it shows.
  if (a_.Stato().LetturaErroriAttiva)
    ModComm::InviaEAttendiRisposta(
        c_, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, CMD_READ_ERR, {}));
}

void PaginaGenerale::ImgLogo_MouseDown(bool striscia) {
  QLabel* img = striscia ? ImgLogoS : ImgLogo;
  QFrame* forma = striscia ? ShpLevelS : ShpLevel;
  img->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ControlliZU740::ImpostaColoreSfondo(*forma, FACCIA);
}

void PaginaGenerale::ImgLogo_MouseUp(bool striscia) {
  QLabel* img = striscia ? ImgLogoS : ImgLogo;
  QFrame* forma = striscia ? ShpLevelS : ShpLevel;
  img->setFrameStyle(QFrame::NoFrame);
  ControlliZU740::ImpostaColoreSfondo(*forma, NERO);
  RichiesteEcu& r = c_.Richieste;
  if (r.RICH_COMMUTA_CARBURANTE == 0 && c_.Dati.TempoReale.Chiave == 1) r.RICH_COMMUTA_CARBURANTE = 1;
}

void PaginaGenerale::CmbInj_Click() {
  const int k = CmbInj->currentIndex();
  for (int i = 0; i < 8; ++i) {
    QLabel& l = *LblInj[static_cast<size_t>(i)];
    const bool scelto = k == i + 1;
    l.setFrameStyle(scelto ? QFrame::Box : QFrame::NoFrame);
    ControlliZU740::ImpostaColoreSfondo(l, scelto ? GIALLO : GRIGIO_CHIARO);
  }
}

void PaginaGenerale::LampeggiaTastoPlay() {
  if (ControlliZU740::Tag(*CmdPlay) != "1") return;
  lampeggioPlay_ = !lampeggioPlay_;
  ControlliZU740::ImpostaColoreSfondo(*CmdPlay, lampeggioPlay_ ? GIALLO : FACCIA);
}

void PaginaGenerale::CmdPlay_Click() {
  const std::string traccia = c_.Traccia.Percorso();
  if (ControlliZU740::Tag(*CmdPlay) != "1") {
    ControlliZU740::ImpostaTag(*CmdPlay, "1");
    if (ModGlobFunct::EsisteFile(traccia)) Piattaforma::CancellaFile(Piattaforma::PercorsoNativo(traccia));
    return;
  }
  ControlliZU740::ImpostaTag(*CmdPlay, "0");
  ControlliZU740::ImpostaColoreSfondo(*CmdPlay, FACCIA);
  lampeggioPlay_ = false;
  RichiestaDialogoFile richiesta;
  richiesta.Salva = true;
  richiesta.Cartella = c_.CartellaRadice + "\\SAMPLES";
  richiesta.Filtro = "View Files  (*.vfl)|*.vfl";
  const std::string nome = DialoghiFile::Scegli(richiesta);
  if (nome.empty()) return;  // cancelled: nothing saved
  c_.Comm.LoadWDogSend();
  const std::string destinazione = Piattaforma::PercorsoNativo(nome);
  if (ModGlobFunct::EsisteFile(nome)) {
    const auto risposta = Messaggi::Mostra(nome + " " + L::VoceDopoErroriEcu(c_, VOCE_DOMANDA_CMD_PLAY),
                                           PulsantiMessaggio::SiNo, IconaMessaggio::Domanda);
    if (risposta != RispostaMessaggio::Si) return;
  }
  Piattaforma::CopiaFile(Piattaforma::PercorsoNativo(traccia), destinazione, true);
}
