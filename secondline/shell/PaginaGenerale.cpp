/*
 * Builds the live-data page of the second-line window and a matching strip of small boxes, then
 * refreshes both from the shared connection data. The constructor creates every control once;
 * afterwards Evento drives the page, each window step calling the update methods that read the
 * current data, turn it into text or colours through LogicaFrmGenerale and write it to the
 * widgets. Paired boxes use index 0 for the page and 1 for the strip, and the strip's pointers are
 * tested before use because the strip may not exist. User actions flow the other way: the fuel
 * picture raises a request flag, the buttons open windows, and the REC button keeps its recording
 * state in its own tag.
 */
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
#include <tuple>

#include "common/ComandoEcu.h"
#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/UCtrlBar.h"

namespace L = LogicaFrmGenerale;

namespace {

// Colours hold red in the lowest byte and blue in the highest: 0x0080FF is red 255, green 128,
// blue 0, hence orange, and 0xFFFF00 is blue plus green, hence cyan. A constant written in the
// usual web order would swap red and blue.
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

// The logic returns its texts as byte strings; they are converted here before they reach a Qt
// widget.
QString Q(const std::string& testo) { return TestoQt::DaByte(testo); }

// The switch's picture from the installation, when it is there (else its text).
void Immagine(QLabel& l, const std::string& percorso) {
  if (!ModGlobFunct::EsisteFile(percorso)) return;
  QPixmap p(QString::fromStdString(Piattaforma::PercorsoNativo(percorso)));
  // setPixmap replaces whatever the label shows, so an unreadable picture must not reach it: the
  // null test keeps the text the caller set beforehand.
  if (!p.isNull()) l.setPixmap(p);
}

// A picture label that reports its presses to the page.
class ImmagineCliccabile final : public QLabel {
 public:
  // The callback receives true on press and false on release. It is called without a test, so it
  // must not be empty.
  ImmagineCliccabile(QWidget* genitore, std::function<void(bool)> premuto)
      : QLabel(genitore), premuto_(std::move(premuto)) {}

 protected:
  // The base handler is not called, as it would ignore the event; with the press accepted, Qt also
  // sends this label the release, even if the pointer has left it by then. The button is not
  // checked, so a right click counts like a left one.
  void mousePressEvent(QMouseEvent*) override { premuto_(true); }
  void mouseReleaseEvent(QMouseEvent*) override { premuto_(false); }

 private:
  std::function<void(bool)> premuto_;
};

// Makes a centred box that the user can read but not edit. The height is fixed at 330 twips;
// callers that need a taller box place it a second time.
QLineEdit* Casella(QWidget* genitore, const QString& nome, int x, int y, int w = 900) {
  auto* t = new QLineEdit(genitore);
  t->setObjectName(nome);
  t->setReadOnly(true);
  t->setAlignment(Qt::AlignCenter);
  Twips::Posiziona(*t, x, y, w, 330);
  return t;
}

// The height is fixed at 285 twips, so taller labels are placed again by the caller after
// creation.
QLabel* Etichetta(QWidget* genitore, const QString& nome, const QString& testo, int x, int y, int w = 1800) {
  auto* l = new QLabel(testo, genitore);
  l->setObjectName(nome);
  Twips::Posiziona(*l, x, y, w, 285);
  return l;
}

// A plain frame used as a coloured rectangle. The background fill is switched on here, and Opaco
// can later switch it off to make the shape see-through without losing its colour.
QFrame* Forma(QWidget* genitore, const QString& nome, int x, int y, int w, int h, uint32_t colore) {
  auto* f = new QFrame(genitore);
  f->setObjectName(nome);
  f->setAutoFillBackground(true);
  ControlliZU740::ImpostaColoreSfondo(*f, colore);
  Twips::Posiziona(*f, x, y, w, h);
  return f;
}

// Acts only on a change, so calling it at every step with the same value causes no repaint.
void Opaco(QWidget& w, bool opaco) {
  if (w.autoFillBackground() != opaco) {
    w.setAutoFillBackground(opaco);
    w.update();
  }
}

}  // namespace

PaginaGenerale::PaginaGenerale(AmbientePaginaZU740& ambiente, QWidget* genitore)
    : PaginaZU740(genitore), a_(ambiente), c_(ambiente.Contesto()) {
  // The controls must all exist before the first event arrives, since the update methods use the
  // page's own widgets without a null test.
  setObjectName("PaginaGenerale");
  CreaControlli();
  CreaStriscia();
}

void PaginaGenerale::CreaControlli() {
  // The design places are those of a window at its minimum size; the window lays the
  // page out again by its size.
  auto* principe = new QFrame(this);
  principe->setObjectName("FrmPrincipe");
  Twips::Posiziona(*principe, 60, 60, 10260, 6330);
  QWidget* p = principe;

  // The two outlined panels, under everything else: injectors and indicators on the
  // left, the fuel switch and the value column on the right.
  auto pannello = [&](const char* nome, int x) {
    auto* f = new QFrame(p);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::Box);
    // The outline covers the whole half of the page, so it must let the mouse through to the
    // controls in its area.
    f->setAttribute(Qt::WA_TransparentForMouseEvents);
    Twips::Posiziona(*f, x, 45, 5025, 6255);
    return f;
  };
  ShpPrincipeSx = pannello("ShpPrincipeSx", 45);
  ShpPrincipeDx = pannello("ShpPrincipeDx", 5190);

  // ---- Left panel: a bar pair per cylinder, the middle column, the bottom row.
  for (int i = 0; i < 8; ++i) {
    // Rows are 630 twips apart. The eighth has i = 7, so it starts at 240 + 4410 = 4650 and its
    // 585-high label ends at 5235, just clear of the bottom row at 5325.
    const int y = 240 + i * 630;
    LblInj[static_cast<size_t>(i)] = Etichetta(p, QStringLiteral("LblInj(%1)").arg(i), QString::number(i + 1), 165, y,
                                               360);
    // Placed again because Etichetta gives a height of 285, while this label has to span both
    // bars: petrol from y to y + 263, gas from y + 293 to y + 556.
    Twips::Posiziona(*LblInj[static_cast<size_t>(i)], 165, y, 360, 585);
    LblInj[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
    LblInj[static_cast<size_t>(i)]->setAutoFillBackground(true);
    auto* pet = new UCtrlBar(p);
    pet->setObjectName(QStringLiteral("InjPetBar(%1)").arg(i));
    Twips::Posiziona(*pet, 600, y, 1650, 263);
    auto* gas = new UCtrlBar(p);
    gas->setObjectName(QStringLiteral("InjGasBar(%1)").arg(i));
    Twips::Posiziona(*gas, 600, y + 293, 1650, 263);
    InjPetBar[static_cast<size_t>(i)] = pet;
    InjGasBar[static_cast<size_t>(i)] = gas;
  }

  Etichetta(p, "LblInjCmb", "Injector", 2557, 240, 2184);
  CmbInj = new QComboBox(p);
  CmbInj->setObjectName("CmbInj");
  Twips::Posiziona(*CmbInj, 2557, 615, 2184, 330);
  // Connected once the cylinder labels exist, because CmbInj_Click recolours all eight of them.
  // The signal also fires on changes made by code, which is why IstanzaInj blocks it while
  // refilling the list.
  connect(CmbInj, &QComboBox::currentIndexChanged, this, [this] { CmbInj_Click(); });
  Etichetta(p, "LblInjTPetrol", "Petrol Time (ms)", 2557, 1365, 2184);
  TxtInjTimePet[0] = Casella(p, "TxtInjTimePet(0)", 2557, 1740, 2184);
  Etichetta(p, "LblInjTGas", "Gas Time (ms)", 2557, 3060, 2184);
  TxtInjTimeGas[0] = Casella(p, "TxtInjTimeGas(0)", 2557, 3435, 2184);

  // The compensation and dynamic-map notices: an icon and a label each, shown together.
  auto icona = [&](const char* nome, int y) {
    auto* l = new QLabel(p);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Box);
    Twips::Posiziona(*l, 2437, y, 240, 240);
    l->hide();
    return l;
  };
  ImgCompAttiva = icona("ImgCompAttiva", 4020);
  LblCompAttiva = Etichetta(p, "LblCompAttiva", "Emulazione attiva", 2707, 4035, 2244);
  LblCompAttiva->hide();
  ImgAdatAttiva = icona("ImgAdatAttiva", 4540);
  LblAdatAttiva = Etichetta(p, "LblAdatAttiva", "Emulazione attiva", 2707, 4555, 2244);
  LblAdatAttiva->hide();

  CkbKey = new QCheckBox("KEY", p);
  CkbKey->setObjectName("CkbKey");
  Twips::Posiziona(*CkbKey, 2437, 5325, 1000, 400);
  CkbeV_01 = new QCheckBox("EV 1", p);
  CkbeV_01->setObjectName("CkbeV_01");
  Twips::Posiziona(*CkbeV_01, 3587, 5325, 1000, 400);
  for (QCheckBox* k : {CkbKey, CkbeV_01}) {
    // Mouse and keyboard are both shut out while the box stays enabled, so it is not greyed. Its
    // state changes through AggiornaSpieStato.
    k->setAttribute(Qt::WA_TransparentForMouseEvents);
    k->setFocusPolicy(Qt::NoFocus);  // display only
    k->setAutoFillBackground(true);
  }

  // ---- Right panel: the on-screen fuel switch on its black frame, with its LEDs.
  ShpLevel = Forma(p, "ShpLevel", 8295, 240, 1695, 1695, NERO);
  ImgLogo = new ImmagineCliccabile(p, [this](bool giu) { giu ? ImgLogo_MouseDown(false) : ImgLogo_MouseUp(false); });
  ImgLogo->setObjectName("ImgLogo");
  ImgLogo->setAlignment(Qt::AlignCenter);
  ImgLogo->setText("GAS");
  Immagine(*ImgLogo, c_.CartellaRadice + "\\LNG\\img2.img");
  ImgLogo->setAutoFillBackground(true);
  ImgLogo->setScaledContents(true);
  ControlliZU740::ImpostaColoreSfondo(*ImgLogo, 0x404040u);
  ControlliZU740::ImpostaColoreTesto(*ImgLogo, 0xFFFFFFu);
  // The picture leaves a 75-twip border of the black frame visible on each side: 8295 + 75 = 8370
  // and 1695 - 150 = 1545. That border is what changes colour during a press.
  Twips::Posiziona(*ImgLogo, 8370, 315, 1545, 1545);
  // The LEDs in an arc on the switch; the last three are not used by this ECU.
  constexpr int lampade[7][2] = {{1095, 465}, {1020, 715},  {780, 975}, {495, 1095},
                                 {285, 1095}, {1095, 1095}, {285, 1095}};
  // Created after the picture, so the LEDs are stacked above it. The table holds offsets from the
  // frame's corner at 8295, 240: LED 0 lands at 9390, 705.
  for (size_t n = 0; n < 7; ++n) {
    ShpLevAct[n] = Forma(p, QStringLiteral("ShpLevAct(%1)").arg(n), 8295 + lampade[n][0], 240 + lampade[n][1], 165, 165,
                         NERO);
    if (n >= 4) ShpLevAct[n]->hide();
  }

  LblParRpm = Etichetta(p, "LblParRpm", "R.P.M.", 5400, 240, 2688);
  LblParRpm->setAlignment(Qt::AlignCenter);
  TxtRpm[0] = Casella(p, "TxtRpm(0)", 5400, 780, 2688);
  Twips::Posiziona(*TxtRpm[0], 5400, 780, 2688, 720);
  {
    QFont carattere = TxtRpm[0]->font();
    carattere.setPointSizeF(20);
    TxtRpm[0]->setFont(carattere);
  }

  // The value column: caption, value and unit per row, from T0 = 2100 in equal steps.
  constexpr int T0 = 2100, PASSO = 705, ETICHETTA = 5280, VALORE = 7539, UNITA = 9753;
  // Row k starts at 2100 + k * 705, so row 4 starts at 4920; a value box is 600 high, which leaves
  // 105 between rows. The caption, box and unit are returned together so that each caller stores
  // just the ones it updates later; ignored captions still belong to their parent widget.
  auto riga = [&](int k, const char* etichetta, const char* testo, const char* valore, const char* unita,
                  const char* testoUnita) {
    const int y = T0 + k * PASSO;
    QLabel* l = Etichetta(p, etichetta, testo, ETICHETTA, y + 75, 2184);
    QLineEdit* t = Casella(p, valore, VALORE, y, 2184);
    Twips::Posiziona(*t, VALORE, y, 2184, 600);
    QLabel* u = Etichetta(p, unita, testoUnita, UNITA, y + 240, 450);
    Twips::Posiziona(*u, UNITA, y + 240, 450, 360);
    return std::tuple{l, t, u};
  };
  std::tie(std::ignore, TxtTmpVap[0], LblParGradi[0]) = riga(0, "LblParTmpVap", "Reducer temp.", "TxtTmpVap(0)",
                                                             "LblParGradi(0)", "°C");
  std::tie(std::ignore, TxtTmpGas[0], LblParGradi[1]) = riga(1, "LblParTmpGas", "Gas temp.", "TxtTmpGas(0)",
                                                             "LblParGradi(1)", "°C");
  std::tie(std::ignore, TxtPressure[0], LblParBar) = riga(2, "LblParPressure", "Gas pressure", "TxtPressure(0)",
                                                          "LblParBar", "bar");
  std::tie(LblSupVoltage, TxtSupply, LblParV) = riga(3, "LblSupVoltage", "Supply voltage", "TxtSupply", "LblParV", "V");
  std::tie(LblParLambda, TxtLambda[0], LblParLambdaMv) = riga(4, "LblParLambda", "Lambda", "TxtLambda(0)",
                                                              "LblParLambdaMv", "V");
  // The lambda scale under its caption, its cursor across it.
  ImgLambda1 = Etichetta(p, "ImgLambda1", "", ETICHETTA, T0 + 4 * PASSO + 435, 2184);
  Twips::Posiziona(*ImgLambda1, ETICHETTA, T0 + 4 * PASSO + 435, 2184, 120);
  ImgLambda1->setAutoFillBackground(true);
  ImgLambda1->setStyleSheet(
      "background: qlineargradient(x1:0, x2:1, stop:0 #2060ff, stop:0.5 #20c020, stop:1 #ff4020);");
  // The cursor is 240 high and starts 60 above the 120-high scale, so it sticks out by 60 on both
  // sides. AggiornaLambda moves it sideways and leaves its height on the page alone.
  ShpLambda1 = Forma(p, "ShpLambda1", ETICHETTA, T0 + 4 * PASSO + 375, 60, 240, NERO);
  // The whole group starts hidden together, because AggiornaLambda takes the state of TxtLambda[0]
  // as the state of all of them.
  for (QWidget* w : std::initializer_list<QWidget*>{LblParLambda, TxtLambda[0], LblParLambdaMv, ImgLambda1, ShpLambda1})
    w->hide();

  auto pulsante = [&](const char* nome, const char* testo, const char* suggerimento, int x, int y) {
    auto* b = new QPushButton(testo, p);
    b->setObjectName(nome);
    b->setToolTip(suggerimento);
    QFont carattere = b->font();
    carattere.setPointSizeF(7);
    b->setFont(carattere);
    Twips::Posiziona(*b, x, y, 705, 450);
    return b;
  };
  // The button row takes the place of a sixth value row: 2100 + 5 * 705 = 5625, ending at 6075
  // inside the panel.
  const int yPulsanti = T0 + 5 * PASSO;
  CmdService = pulsante("CmdService", "SERVICE", "SERVICE", VALORE - 705, yPulsanti);
  CmdTabNoz = pulsante("CmdTabNoz", "NOZZLE", "NOZZLE", VALORE + 150, yPulsanti);
  CmdView = pulsante("CmdView", "VIEW", "VIEW", VALORE + 1005, yPulsanti);
  CmdView->hide();
  CmdPlay = pulsante("CmdPlay", "REC", "", VALORE + 1860, yPulsanti);
  // The tag is the recording state, "0" idle and "1" recording. CmdPlay_Click switches it and
  // LampeggiaTastoPlay reads it.
  ControlliZU740::ImpostaTag(*CmdPlay, "0");
  CmdErrInj = pulsante("CmdErrInj", "Errori", "", 165, 5325);
  Twips::Posiziona(*CmdErrInj, 165, 5325, 1500, 450);
  // The helper gives its buttons a 7-point font meant for the small ones; this wider button takes
  // the list's font instead.
  CmdErrInj->setFont(CmbInj->font());
  connect(CmdPlay, &QPushButton::clicked, this, [this] { CmdPlay_Click(); });
  connect(CmdService, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmServ); });
  connect(CmdTabNoz, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmNozzle); });
  connect(CmdErrInj, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmErrEcu); });
  connect(CmdView, &QPushButton::clicked, this, [this] { a_.Trasferimenti().ApriVisualizzatore(); });
  for (QFrame* pannello : {ShpPrincipeSx, ShpPrincipeDx}) pannello->lower();
}

void PaginaGenerale::CreaStriscia() {
  QWidget* s = a_.FrmParametri();
  // Without a strip the index 1 boxes and the strip's shapes are not created, and the updates skip
  // them.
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
  // Hidden like the page's lambda group, so that both change together when a reading is to be
  // shown.
  TxtLambda[1]->hide();
  ShpLevelS = Forma(s, "ShpLevelS", 10300, 60, 1005, 1005, NERO);
  // Larger than the switch frame on every side, so when filled it shows as a green border of 60 to
  // 100 twips around it.
  ShpCalComm = Forma(s, "ShpCalComm", 10200, 0, 1200, 1140, VERDE);
  ShpCalComm->setAutoFillBackground(false);
  // It is created after ShpLevelS and would cover it, so it goes to the bottom of the stack.
  ShpCalComm->lower();
  // Both pictures share the same handlers; the flag tells them which picture and frame to redraw,
  // and true means the strip.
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

// Spreads the refresh over the window's steps, so each step updates a few values. Only the
// blinking of the REC button depends on the page being open; the other updates run regardless,
// which also keeps the strip's boxes current.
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
      // Runs after the bars have been configured, as it sets their values to zero.
      IstanzaInj(c_.Dati.Blocco3.Cilindri);
      break;
    // A refresh of block 3 rebuilds the injector list too, so the user's chosen injector falls
    // back to the first entry.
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
    case EventoFinestra::Esclusiva: {
      // The fuel pictures (here and in the strip) and the windows that edit the ECU are
      // shut while a long run owns it; the live values go on.
      const bool libera = c_.EcuInEsclusiva == ContestoSecondaLinea::Esclusiva::Nessuna;
      // The strip's picture may be null, hence the test. The same check is repeated in
      // ImgLogo_MouseUp before a fuel switch is requested.
      for (QWidget* w : std::initializer_list<QWidget*>{ImgLogo, ImgLogoS, CmdService, CmdErrInj})
        if (w) w->setEnabled(libera);
      break;
    }
    default: break;
  }
}

// Fits the page to the cylinder count. With 4, rows 1 to 4 are shown and the list gets "Inj_##"
// plus four entries; with zero or less, all rows are hidden and just "Inj_##" remains; above 8 the
// extra cylinders are ignored, as there are eight rows.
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
    // Clearing and refilling change the current index, and each change would otherwise run
    // CmbInj_Click on a half-built list.
    const QSignalBlocker blocco(CmbInj);
    CmbInj->clear();
    CmbInj->addItem("Inj_##");
    for (int c = 1; c <= nInj && c <= 8; ++c) CmbInj->addItem(QStringLiteral("Inj_%1").arg(c));
  }
  CmbInj->setCurrentIndex(0);
  // Called by hand because the first item added to an empty list becomes current by itself: the
  // index is already 0 at this point, so setting it emits no signal and the old highlight would
  // stay.
  CmbInj_Click();
}

void PaginaGenerale::AggiornaGiri() {
  ControlliZU740::ImpostaTestoCasella(*TxtRpm[0], Q(L::AggiornaGiri(live_, c_.Dati.TempoReale, c_.SeparatoreDecimale)));
  // The strip copies the page's text instead of calling the logic again, so the two boxes cannot
  // differ.
  if (TxtRpm[1]) ControlliZU740::ImpostaTestoCasella(*TxtRpm[1], TxtRpm[0]->text());
}

void PaginaGenerale::AggiornaTempiIniezione() {
  // The list index goes to the logic along with the data: 0 is the "Inj_##" entry and 1 to 8 are
  // single injectors.
  const auto r = L::AggiornaTempiIniezione(live_, c_.Dati, CmbInj->currentIndex(), c_.SeparatoreDecimale);
  for (size_t i = 0; i < 8; ++i) {
    InjPetBar[i]->SetValore(r.BarraBenzina[i]);
    InjGasBar[i]->SetValore(r.BarraGas[i]);
  }
  if (TxtInjTimeGas[1]) ControlliZU740::ImpostaTestoCasella(*TxtInjTimeGas[1], Q(r.Gas1));
  if (TxtInjTimePet[1]) ControlliZU740::ImpostaTestoCasella(*TxtInjTimePet[1], Q(r.Benzina1));
  // The page's two times are optional: when the logic returns none, the box keeps its previous
  // text. The strip's times are written at every pass.
  if (r.Gas0) ControlliZU740::ImpostaTestoCasella(*TxtInjTimeGas[0], Q(*r.Gas0));
  if (r.Benzina0) ControlliZU740::ImpostaTestoCasella(*TxtInjTimePet[0], Q(*r.Benzina0));
}

void PaginaGenerale::AggiornaLambda() {
  // These two controls are not created here; they are looked up by name from the owner and shown
  // whatever the lambda result is. A name that is not found is skipped.
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "CmbSwtchLambda")) w->setVisible(true);
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "LblSwtchLambda")) w->setVisible(true);
  // The logic reckons in twips while widgets report pixels. The scale is measured at each pass
  // because the window may have been resized since the last one, and the cursor must follow it.
  const auto r = L::AggiornaLambda(c_, Twips::DaPixel(ImgLambda1->x()), Twips::DaPixel(ImgLambda1->width()),
                                   Twips::DaPixel(ShpLambda1->width()), c_.SeparatoreDecimale);
  // isHidden tells whether the box itself was hidden. isVisible would also be false whenever a
  // parent is not on screen, and the group would then be switched again at every pass.
  const bool visibile = !TxtLambda[0]->isHidden();
  if (visibile != r.Visibile) {
    for (QWidget* w : std::initializer_list<QWidget*>{TxtLambda[0], TxtLambda[1], LblParLambda, LblParLambdaMv,
                                                      ImgLambda1, ShpLambda1}) {
      if (w) w->setVisible(r.Visibile);
    }
    if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "LblCalLambda")) w->setVisible(r.Visibile);
  }
  if (!r.Visibile) return;
  ControlliZU740::ImpostaTestoCasella(*TxtLambda[0], Q(r.Testo));
  ShpLambda1->setVisible(true);
  if (TxtLambda[1]) ControlliZU740::ImpostaTestoCasella(*TxtLambda[1], TxtLambda[0]->text());
  // Only the horizontal position changes. When the logic gives no position, the cursor stays where
  // it was.
  if (r.SinistraCursore) ShpLambda1->move(Twips::InPixel(*r.SinistraCursore), ShpLambda1->y());
}

void PaginaGenerale::AggiornaLedCommutatore() {
  // The clock is passed in along with live_, so time-dependent LED states are worked out by the
  // logic and this method just paints the result.
  const auto r = L::AggiornaLedCommutatore(live_, c_.Dati, c_.Orologio.Microsecondi());
  for (size_t n = 0; n < 4; ++n) {
    ControlliZU740::ImpostaColoreSfondo(*ShpLevAct[n], r.Led[n] == L::ColoreLed::Verde ? VERDE : NERO);
  }
  for (size_t n = 4; n < 7; ++n) {
    ControlliZU740::ImpostaColoreSfondo(*ShpLevAct[n], NERO);
    ShpLevAct[n]->hide();
  }
  // Only the fill is toggled: the frame keeps its green and shows it again as soon as the logic
  // asks for it.
  if (ShpCalComm) Opaco(*ShpCalComm, r.CalCommOpaco);
  if (LblCalInjTg) Opaco(*LblCalInjTg, r.DidascaliaGasOpaca);
  // The two captions are opposites, so exactly one is highlighted: gas in light cyan when the flag
  // is true, petrol in yellow when it is false.
  if (LblCalInjTp) Opaco(*LblCalInjTp, !r.DidascaliaGasOpaca);
}

void PaginaGenerale::AggiornaSpieStato() {
  const RecTempoReale& t = c_.Dati.TempoReale;
  // Sets one lamp from a status byte. If the logic has no on or off meaning for the byte, the lamp
  // keeps its last state; an unchanged state returns early, so the colour is set on a change
  // alone.
  auto spia = [](QCheckBox& k, uint8_t stato) {
    const auto acceso = L::StatoSpia(stato);
    if (!acceso || k.isChecked() == *acceso) return;
    k.setChecked(*acceso);
    ControlliZU740::ImpostaColoreSfondo(k, *acceso ? VERDE : FACCIA);
  };
  spia(*CkbKey, t.Chiave);
  spia(*CkbeV_01, t.Elettrovalvola);
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "TxtStatusBar", 2)) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
      ControlliZU740::ImpostaTestoCasella(*e, Q(L::TestoOrologio(c_.Comm.TimeCom())));
  }
  const bool compensazione = L::CompensazioneAttiva(c_.TabelleEcu);
  LblCompAttiva->setVisible(compensazione);
  ImgCompAttiva->setVisible(compensazione);
  const bool adattiva = L::MappaDinamicaAttiva(c_.Dati);
  if (adattiva) {
    // The notice borrows the caption of the option control, so both show the same wording; the
    // fixed text serves when that control is not found.
    if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "OptAdattaDina")) {
      LblAdatAttiva->setText(Q(ControlliZU740::Caption(*w)));
    } else {
      LblAdatAttiva->setText("*** MAPPA DIN.");
    }
  }
  LblAdatAttiva->setVisible(adattiva);
  ImgAdatAttiva->setVisible(adattiva);
}

void PaginaGenerale::AggiornaTemperature() {
  // The tag of the page's gas box is an input to the logic, so whoever changes that tag also
  // affects the text shown here and in the strip.
  const auto r = L::TestiTemperature(c_.Dati.TempoReale, ControlliZU740::Tag(*TxtTmpGas[0]), c_.SeparatoreDecimale);
  // Covers both the page's box and the strip's, skipping the one that was not created.
  for (QLineEdit* t : TxtTmpVap)
    if (t) ControlliZU740::ImpostaTestoCasella(*t, Q(r.Vaporizzatore));
  for (QLineEdit* t : TxtTmpGas)
    if (t) ControlliZU740::ImpostaTestoCasella(*t, Q(r.Gas));
}

void PaginaGenerale::AggiornaPressione() {
  const QString testo = Q(L::TestoPressione(c_.Dati, c_.SeparatoreDecimale));
  for (QLineEdit* t : TxtPressure)
    if (t) ControlliZU740::ImpostaTestoCasella(*t, testo);
}

void PaginaGenerale::AggiornaTensioneAlimentazione() {
  ControlliZU740::ImpostaTestoCasella(*TxtSupply, Q(L::TestoAlimentazione(c_.Dati.TempoReale, c_.SeparatoreDecimale)));
}

void PaginaGenerale::SegnalaAttesaTaratura() {
  // Worked out before the label is looked up, so this call into the calibration state happens even
  // when there is no label to write to.
  const int messaggio = L::AttesaTaratura(a_.Stato().Taratura, c_.Dati);
  if (QWidget* w = ControlliZU740::Trova(*a_.Proprietario(), "LblCalMsg")) {
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setAlignment(Qt::AlignCenter);
      l->setText(Q(L::TestoAttesaTaratura(c_, messaggio)));
    }
  }
}

void PaginaGenerale::CaricaErroriEcu() {
  // The button's colour follows the live error flag at each pass, whether or not the error window
  // is open.
  ControlliZU740::ImpostaColoreSfondo(*CmdErrInj, c_.Dati.TempoReale.ErroriPresenti != 0 ? ARANCIO : FACCIA);
  // While the error window is open its states are read: the reply fills the error
  // bytes it shows.
  if (a_.Stato().LetturaErroriAttiva)
    ModComm::InviaEAttendiRisposta(
        c_, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, CMD_READ_ERR, {}));
}

void PaginaGenerale::ImgLogo_MouseDown(bool striscia) {
  // The strip's pointers are used without a null test: the flag is true only when the strip's own
  // picture made the call, so they exist.
  QLabel* img = striscia ? ImgLogoS : ImgLogo;
  QFrame* forma = striscia ? ShpLevelS : ShpLevel;
  img->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  ControlliZU740::ImpostaColoreSfondo(*forma, FACCIA);
}

void PaginaGenerale::ImgLogo_MouseUp(bool striscia) {
  QLabel* img = striscia ? ImgLogoS : ImgLogo;
  QFrame* forma = striscia ? ShpLevelS : ShpLevel;
  // The pressed look is undone before any check, so a release that requests nothing still restores
  // the picture and its frame.
  img->setFrameStyle(QFrame::NoFrame);
  ControlliZU740::ImpostaColoreSfondo(*forma, NERO);
  RichiesteEcu& r = c_.Richieste;
  // No fuel switch while a long run owns the ECU.
  if (c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna) return;
  // Raises the request only when none is pending and the key is on. A second click before the flag
  // returns to 0 therefore adds nothing, and with Chiave at 0 the click has no effect.
  if (r.RICH_COMMUTA_CARBURANTE == 0 && c_.Dati.TempoReale.Chiave == 1) r.RICH_COMMUTA_CARBURANTE = 1;
}

void PaginaGenerale::CmbInj_Click() {
  const int k = CmbInj->currentIndex();
  for (int i = 0; i < 8; ++i) {
    QLabel& l = *LblInj[static_cast<size_t>(i)];
    // List entries are one ahead of the labels: entry 3 highlights label index 2, which shows "3".
    // Entry 0, or -1 for no selection, matches no label and clears them all.
    const bool scelto = k == i + 1;
    l.setFrameStyle(scelto ? QFrame::Box : QFrame::NoFrame);
    ControlliZU740::ImpostaColoreSfondo(l, scelto ? GIALLO : GRIGIO_CHIARO);
  }
}

void PaginaGenerale::LampeggiaTastoPlay() {
  // Without this test an idle button would blink too. CmdPlay_Click restores the plain colour when
  // recording stops.
  if (ControlliZU740::Tag(*CmdPlay) != "1") return;
  lampeggioPlay_ = !lampeggioPlay_;
  ControlliZU740::ImpostaColoreSfondo(*CmdPlay, lampeggioPlay_ ? GIALLO : FACCIA);
}

// One button with two roles. The first press starts a recording and returns; the second stops it
// and offers to copy the trace to a file chosen by the user.
void PaginaGenerale::CmdPlay_Click() {
  const std::string traccia = c_.Traccia.Percorso();
  if (ControlliZU740::Tag(*CmdPlay) != "1") {
    ControlliZU740::ImpostaTag(*CmdPlay, "1");
    // The previous trace is removed at the start, so a new recording does not begin with old
    // samples in the file.
    if (ModGlobFunct::EsisteFile(traccia)) Piattaforma::CancellaFile(Piattaforma::PercorsoNativo(traccia));
    return;
  }
  // The state is cleared before the dialog opens, so the button is already idle while the user
  // chooses a name, and stays idle if the choice is cancelled.
  ControlliZU740::ImpostaTag(*CmdPlay, "0");
  ControlliZU740::ImpostaColoreSfondo(*CmdPlay, FACCIA);
  // Resetting the phase makes the next recording start its blinking on yellow, as the first call
  // turns false into true.
  lampeggioPlay_ = false;
  RichiestaDialogoFile richiesta;
  richiesta.Salva = true;
  richiesta.Cartella = c_.CartellaRadice + "\\SAMPLES";
  // The dialog opens in the recordings' folder with no name filled in: a missing folder
  // is made first, else the dialog would take its name for the file's.
  if (!Piattaforma::CartellaEsiste(Piattaforma::PercorsoNativo(richiesta.Cartella)))
    Piattaforma::CreaCartella(Piattaforma::PercorsoNativo(richiesta.Cartella));
  richiesta.Filtro = "View Files  (*.vfl)|*.vfl";
  const std::string nome = DialoghiFile::Scegli(richiesta);
  // The trace itself is left in place, but the next press of REC deletes it, so a cancelled
  // recording lasts only until then.
  if (nome.empty()) return;  // cancelled: nothing saved
  c_.Comm.LoadWDogSend();
  const std::string destinazione = Piattaforma::PercorsoNativo(nome);
  if (ModGlobFunct::EsisteFile(nome)) {
    const auto risposta = Messaggi::Mostra(
        MessaggiFileZU740::Percorso(nome) + " " + L::VoceDopoErroriEcu(c_, VOCE_DOMANDA_CMD_PLAY),
        PulsantiMessaggio::SiNo, IconaMessaggio::Domanda);
    // Anything but an explicit yes leaves the existing file untouched and ends here without asking
    // for another name.
    if (risposta != RispostaMessaggio::Si) return;
  }
  // Reached either with a new name or after the user agreed to replace the file. The trace is
  // copied, not moved, so it remains until the next recording starts.
  Piattaforma::CopiaFile(Piattaforma::PercorsoNativo(traccia), destinazione, true);
}
