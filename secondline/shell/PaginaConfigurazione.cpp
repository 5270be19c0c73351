/*
 * Builds the Configuration page's controls, fills their lists, shows the ECU's values in them and
 * turns the user's choices into edits. Values come in through Evento, which fills the lists and
 * then selects the entries LogicaConfigurazione works out from the context. Edits go out from the
 * controls' signals to LogicaConfigurazione, and Mostra reports a refusal. Both directions share
 * the flag AggiornamentoInCorso, so a list filled by code is not taken for an edit. Lists must be
 * filled before anything is selected, because selections are indexes into them. Loading and
 * resetting a configuration only queue a file for the timers, while saving writes it at once.
 */
#include "secondline/shell/PaginaConfigurazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/model/ModZU315Configurazione.h"
#include "secondline/shell/ControlliZU740.h"

namespace L = LogicaConfigurazione;
using C = L::Comando;

namespace {

const char* const TIPI_SEQUENZA[] = {"Sequential", "Semi-sequential", "Full group"};
// Design heights (twips).
constexpr int ALTEZZA_ETICHETTA = 285;
// Also the height of the slider, the radio buttons, the check box and the two "..." buttons, so
// that they line up with the lists beside them.
constexpr int ALTEZZA_LISTA = 330;
constexpr int ALTEZZA_PULSANTE = 375;

QString Q(const std::string& testo) { return TestoQt::DaByte(testo); }
// The way back from Q: the shown text as the byte string the logic works with. No selection gives
// an empty string, so callers that must tell the two apart test currentIndex first.
std::string Testo(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? std::string() : TestoQt::AByte(combo->currentText());
}

// Code fills the controls: their handlers return at once.
class Aggiornamento {
 public:
  // The flag's earlier value is kept because guards nest. Evento turns it from false to true;
  // RiempiCmbSwtchDelay inside it saves true and puts true back; only the end of Evento's own
  // guard returns it to false. Clearing it outright would let the outer code's remaining changes
  // go out as edits.
  explicit Aggiornamento(bool& flag) : flag_(flag), prima_(flag) { flag_ = true; }
  ~Aggiornamento() { flag_ = prima_; }
  // A copy would restore the flag a second time, possibly while another guard still needs it.
  Aggiornamento(const Aggiornamento&) = delete;
  Aggiornamento& operator=(const Aggiornamento&) = delete;

 private:
  bool& flag_;
  bool prima_;
};

// Call it with an Aggiornamento held: clearing and adding both change the current index and so
// fire the list's handler. Qt selects the first item added to an empty list by itself; the final
// -1 undoes that, so a filled list shows nothing until a value is selected.
void Riempi(QComboBox* combo, const std::vector<std::string>& voci) {
  combo->clear();
  for (const std::string& v : voci) combo->addItem(Q(v));
  combo->setCurrentIndex(-1);
}

// No index leaves the selection as it was, and so does one past the end: in a list of 5 entries, 4
// is selected and 5 is ignored. A negative index clears the selection.
void Seleziona(QComboBox* combo, const std::optional<int>& indice) {
  if (indice && *indice < combo->count()) combo->setCurrentIndex(*indice);
}

}  // namespace

PaginaConfigurazione::PaginaConfigurazione(AmbientePaginaZU740& ambiente, QWidget* genitore)
    : PaginaZU740(genitore), a_(ambiente), c_(ambiente.Contesto()) {
  setObjectName("PaginaConfigurazione");
  CreaControlli();
}

void PaginaConfigurazione::CreaControlli() {
  // The controls stand at their design places; the window's layout by size moves and
  // widens them (DisposizioneFrmZU315).
  FrmCongif = new QFrame(this);
  FrmCongif->setObjectName("FrmCongif");
  Twips::Posiziona(*FrmCongif, 60, 900, 10380, 6225);
  // The five groups' rectangles first, so that every control lies over them.
  const struct {
    const char* Nome;
    int Left, Top, Height;
  } gruppi[] = {{"ShpFrmSwitch", 45, 135, 3060},
                {"ShpFrmTyp", 45, 3240, 1800},
                {"ShpFrmRPM", 45, 5265, 735},
                {"ShpFrmSensor", 5190, 135, 870},
                {"ShpFrmOption", 5190, 1290, 4710}};
  // All five share the width 5025, so the left column ends at 45 + 5025 = 5070, short of the right
  // column's 5190.
  for (const auto& g : gruppi) {
    auto* f = new QFrame(FrmCongif);
    f->setObjectName(g.Nome);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Plain);
    f->setEnabled(false);
    Twips::Posiziona(*f, g.Left, g.Top, 5025, g.Height);
  }
  // Returns the label so that a caller can hide it or restyle it.
  auto etichetta = [&](const char* nome, const char* testo, int left, int top, int width) {
    auto* l = new QLabel(QString::fromUtf8(testo), FrmCongif);
    l->setObjectName(nome);
    Twips::Posiziona(*l, left, top, width, ALTEZZA_ETICHETTA);
    return l;
  };
  // A group's title stands on its rectangle's top line and hides it under the text;
  // the injectors' title as the others, above the line, clear of the type row.
  const struct {
    const char* Nome;
    const char* Testo;
    int Left, Top;
  } titoli[] = {{"LblFrmSwitch", "Switching to gas", 135, 0},
                {"LblFrmTyp", "Injectors", 135, 3105},
                {"LblFrmRPM", "Engine", 135, 5130},
                {"LblFrmSensor", "Gas level sensor", 5280, 0},
                {"LblFrmOption", "Options", 5280, 1155}};
  for (const auto& t : titoli) {
    // Each title's top is 135 above its rectangle's, and the label is 285 high, so the line passes
    // near its middle: the injectors' title spans 3105 to 3390 over the line at 3240. Without the
    // filled background the line would show through the text.
    QLabel* l = etichetta(t.Nome, t.Testo, t.Left, t.Top, 1500);
    l->setAutoFillBackground(true);
    l->setContentsMargins(2, 0, 2, 0);
  }
  // For lists whose choice goes to the logic as it is, through Scelta with the given command. The
  // handler captures by value, since the builder's locals are gone when it runs. Qt signals a
  // change of index only, so choosing the entry already shown sends nothing.
  auto combo = [&](const char* nome, C comando, int left, int top, int width, bool nascosto = false) {
    auto* cmb = new QComboBox(FrmCongif);
    cmb->setObjectName(nome);
    Twips::Posiziona(*cmb, left, top, width, ALTEZZA_LISTA);
    if (nascosto) cmb->hide();
    connect(cmb, &QComboBox::currentIndexChanged, this, [this, comando, cmb] { Scelta(comando, cmb); });
    return cmb;
  };
  // Leaves the signal unconnected: these lists have a _Click handler of their own, connected by
  // the caller, because their choice needs more than one plain edit.
  auto lista = [&](const char* nome, int left, int top, int width) {
    auto* cmb = new QComboBox(FrmCongif);
    cmb->setObjectName(nome);
    Twips::Posiziona(*cmb, left, top, width, ALTEZZA_LISTA);
    return cmb;
  };
  auto pulsante = [&](const char* nome, const char* testo, int left, int top, int width, int height) {
    auto* b = new QPushButton(QString::fromUtf8(testo), FrmCongif);
    b->setObjectName(nome);
    Twips::Posiziona(*b, left, top, width, height);
    return b;
  };

  // Switching to gas.
  etichetta("LblSwtchRpm", "Switching rpm", 105, 360, 2070);
  CmbSwtchRpm = combo("CmbSwtchRpm", C::CmbSwtchRpm, 2235, 300, 1095);
  CmbSwtchDrect = combo("CmbSwtchDrect", C::CmbSwtchDrect, 3360, 300, 1665);
  etichetta("LblSwtchTemp", "Switching temperature (\u00b0C)", 105, 840, 3150);
  CmbSwtchTemp = lista("CmbSwtchTemp", 3360, 780, 1665);
  connect(CmbSwtchTemp, &QComboBox::currentIndexChanged, this, [this] { CmbSwtchTemp_Click(); });
  etichetta("LblSwtchDelay", "Temperature delay (s)", 105, 1320, 3150);
  CmbSwtchDelay = combo("CmbSwtchDelay", C::CmbSwtchDelay, 3360, 1260, 1665);
  etichetta("LblSwtchForce", "Forced switching", 105, 1800, 3150);
  CmbSwtchForce = combo("CmbSwtchForce", C::CmbSwtchForce, 3360, 1740, 1665);
  // Shown once a full ECU has answered.
  etichetta("LblSwtchSeq", "Sequence delay", 105, 2280, 3150)->hide();
  CmbSwtchSeq = combo("CmbSwtchSeq", C::CmbSwtchSeq, 3360, 2220, 1665, true);
  etichetta("LblSwtchSovra", "Overlap", 105, 2753, 3150)->hide();
  CmbSwtchSovra = combo("CmbSwtchSovra", C::CmbSwtchSovra, 3360, 2700, 1665, true);

  // Injectors.
  etichetta("LblTypInj", "Type", 105, 3435, 1680);
  CmbTpyInj = lista("CmbTpyInj", 1845, 3375, 2220);
  connect(CmbTpyInj, &QComboBox::currentIndexChanged, this, [this] { CmbTpyInj_Click(); });
  CmdTpyInj = pulsante("CmdTpyInj", "...", 4125, 3375, 960, ALTEZZA_LISTA);
  CmdTpyInj->setToolTip("Injector settings");
  CmdTpyInj->hide();
  SldBadBit = new QSlider(Qt::Horizontal, FrmCongif);
  SldBadBit->setObjectName("SldBadBit");
  // Set before the handler is connected, as it lifts the slider's default value 0 to 1 and so
  // emits valueChanged. RiempiCmbSwtch widens the range once the sensitivity list is known.
  SldBadBit->setRange(1, 1);
  Twips::Posiziona(*SldBadBit, 1290, 3300, 3765, ALTEZZA_LISTA);
  SldBadBit->hide();
  // The slider's value stands in for the index and counts from 1, where the lists' indexes count
  // from 0. Dragging sends an edit for each value passed.
  connect(SldBadBit, &QSlider::valueChanged, this, [this](int v) { Modifica(C::SldBadBit, v, std::to_string(v)); });
  etichetta("LblBadBit", "Sensitivity", 105, 3960, 1155)->hide();
  etichetta("LblMinOn", "Minimum opening (ms)", 105, 3960, 1680);
  CmbMinOn = combo("CmbMinOn", C::CmbMinOn, 1845, 3900, 3240);
  etichetta("LblTipoSequenza", "Injection sequence", 105, 4500, 1680);
  CmbTipoSequenza = combo("CmbTipoSequenza", C::CmbTipoSequenza, 1845, 4440, 3240);

  // Engine.
  etichetta("LblSwtchCilindri", "Cylinders", 105, 5505, 1890);
  CmbSwtchCilindri = lista("CmbSwtchCilindri", 2055, 5460, 945);
  connect(CmbSwtchCilindri, &QComboBox::currentIndexChanged, this, [this] { CmbSwtchCilindri_Click(); });
  etichetta("LblSwtchBobine", "Coils", 3060, 5505, 945);
  CmbSwtchBobine = lista("CmbSwtchBobine", 4065, 5445, 945);
  // Lets eventFilter see the keys while this list has the focus: Ctrl+Alt held during a choice
  // gives the choice another meaning (CmbSwtchBobine_Click).
  CmbSwtchBobine->installEventFilter(this);
  connect(CmbSwtchBobine, &QComboBox::currentIndexChanged, this, [this] { CmbSwtchBobine_Click(); });

  // Gas level sensor.
  etichetta("LblTypGLS", "Type", 5280, 450, 1920);
  CmbTpyGLS = combo("CmbTpyGLS", C::CmbTpyGLS, 7260, 390, 2115);
  CmdTpyGLS = pulsante("CmdTpyGLS", "...", 9435, 390, 720, ALTEZZA_LISTA);
  // The dictionary leaves it without a caption: a picture says what it opens.
  CmdTpyGLS->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  CmdTpyGLS->setToolTip("Level sensor settings");

  // Options.
  for (int i = 0; i < 2; ++i) {
    auto* o = new QRadioButton(i == 0 ? "LPG" : "CNG", FrmCongif);
    o->setObjectName(QStringLiteral("OptTypFuel(%1)").arg(i));
    Twips::Posiziona(*o, i == 0 ? 7395 : 8895, 1545, 1320, ALTEZZA_LISTA);
    // Position 0 is LPG and 1 is CNG; AggiornaPaginaConfigurazione picks the button by the same
    // numbers.
    OptTypFuel[static_cast<size_t>(i)] = o;
    // A change of fuel toggles both buttons, one off and one on. Only the one going on sends the
    // edit, so a change gives one edit and not two.
    connect(o, &QRadioButton::toggled, this, [this, i](bool acceso) {
      if (acceso) Modifica(C::OptTypFuel, i, i == 0 ? "Lpg" : "Cng");
    });
  }
  etichetta("LblTypFuel", "Fuel", 5280, 2025, 2030);
  ChkTurbo = new QCheckBox("Turbo engine", FrmCongif);
  ChkTurbo->setObjectName("ChkTurbo");
  Twips::Posiziona(*ChkTurbo, 7395, 2040, 2750, ALTEZZA_LISTA);
  connect(ChkTurbo, &QCheckBox::toggled, this, [this](bool acceso) { Modifica(C::ChkTurbo, acceso ? 1 : 0, ""); });
  etichetta("LblService", "Service", 5280, 2580, 1920);
  CmbService = combo("CmbService", C::CmbService, 7260, 2520, 2895);
  etichetta("LblEmptyGas", "Empty gas", 5280, 3210, 1920);
  CmbEmptyGas = combo("CmbEmptyGas", C::CmbEmptyGas, 7260, 3150, 2895);
  // Shown once a full ECU has answered.
  etichetta("LblSwtchPres", "Min. pressure (bar)", 5280, 3720, 1900)->hide();
  CmbSwtchBar = combo("CmbSwtchBar", C::CmbSwtchBar, 7240, 3660, 900, true);
  etichetta("LblSwtchPressDelay", "Pressure delay (s)", 8195, 3720, 1000)->hide();
  CmbSwtchDelayPress = combo("CmbSwtchDelayPress", C::CmbSwtchDelayPress, 9255, 3660, 900, true);
  etichetta("LblSwtchLambda", "Lambda probe", 5280, 4380, 1500);
  CmbSwtchLambda = combo("CmbSwtchLambda", C::CmbSwtchLambda, 8100, 4320, 2055);
  etichetta("LblAbilTemp", "Gas temp.", 5280, 4920, 1500);
  CmbAbilTemp = combo("CmbAbilTemp", C::CmbAbilTemp, 8100, 4800, 2055);
  CmdReserVar = pulsante("CmdReserVar", "Reset all", 5280, 5445, 1815, ALTEZZA_PULSANTE);
  CmdExpert = pulsante("CmdExpert", "Expert...", 7155, 5445, 1095, ALTEZZA_PULSANTE);
  CmdExpert->hide();
  CmdMaxPower = pulsante("CmdMaxPower", "Power limits...", 8310, 5445, 1650, ALTEZZA_PULSANTE);

  connect(CmdExpert, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmSetExpert); });
  connect(CmdMaxPower, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmSetExpert); });
  connect(CmdTpyGLS, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmLevelSetting); });
  connect(CmdTpyInj, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmInjSet); });
  connect(CmdReserVar, &QPushButton::clicked, this, [this] { CmdReserVar_Click(); });
}

// `aperta` matters only to the enable check: lists and values are refreshed on a closed page too,
// so that it is up to date when shown.
void PaginaConfigurazione::Evento(EventoFinestra evento, bool aperta) {
  switch (evento) {
    case EventoFinestra::Carica: RiempiCmbSwtch(); break;
    case EventoFinestra::Lingua:
      // The lists in the new language, then the block-3 refresh selects the ECU's
      // values in them again.
      RiempiCmbSwtch();
      [[fallthrough]];
    case EventoFinestra::AggiornaBlocco3: {
      // Covers the whole refresh, including the steps between the inner functions' own guards.
      Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
      // The cylinder list depends on the commissioning data, so it is rebuilt at each refresh, and
      // liste_ with it: the selection computed next is an index into this very list. The delays
      // come after the page's values because they depend on the temperature selected there.
      Riempi(CmbSwtchCilindri, liste_.CmbSwtchCilindri = L::RiempiCmbSwtchCilindri(c_.Comm.MemoDataCollaudo));
      AggiornaPaginaConfigurazione();
      RiempiCmbSwtchDelay();
      AggiornaAbilitazione();
      break;
    }
    case EventoFinestra::Mostra:
    case EventoFinestra::Passo24:
      // Passo24 comes with every 24th step of the 14 ms timer, about every 336 ms, so an open page
      // follows the state of the link without an event of its own.
      if (aperta) AggiornaAbilitazione();
      break;
    default: break;
  }
}

// Rebuilds the lists and leaves those it fills without a selection; the block-3 refresh selects
// the values afterwards. The delay list is left out, as its entries depend on the temperature
// chosen (RiempiCmbSwtchDelay).
void PaginaConfigurazione::RiempiCmbSwtch() {
  Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
  // The option texts of the chosen language; the built-in ones while the dictionary
  // has given none.
  L::TestiOpzioni testi;
  auto voce = [&](IdTesto id, std::string& dove) {
    const std::string& t = c_.Dizionario.Testi[id];
    if (!t.empty()) dove = t;
  };
  voce(IdTesto::TestoAbilitato, testi.Abilitato);
  voce(IdTesto::TestoDisabilitato, testi.Disabilitato);
  voce(IdTesto::TestoGasVuotoAttivo, testi.GasVuotoAttivo);
  voce(IdTesto::TestoCmbSwtchDrect0, testi.Direzione0);
  voce(IdTesto::TestoCmbSwtchDrect1, testi.Direzione1);
  liste_ = L::RiempiCmbSwtch(c_, testi);
  // All warnings go into one box, one to a line. Every message box this page shows itself is
  // followed by LoadWDogSend; a new one should keep to that.
  if (!liste_.Avvisi.empty()) {
    std::string testo;
    for (const std::string& a : liste_.Avvisi) testo += (testo.empty() ? "" : "\r\n") + a;
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    c_.Comm.LoadWDogSend();
  }
  Riempi(CmbSwtchRpm, liste_.CmbSwtchRpm);
  Riempi(CmbSwtchTemp, liste_.CmbSwtchTemp);
  Riempi(CmbSwtchBar, liste_.CmbSwtchBar);
  Riempi(CmbSwtchDelayPress, liste_.CmbSwtchDelayPress);
  Riempi(CmbEmptyGas, liste_.CmbEmptyGas);
  Riempi(CmbSwtchCilindri, liste_.CmbSwtchCilindri);
  Riempi(CmbSwtchBobine, liste_.CmbSwtchBobine);
  Riempi(CmbSwtchForce, liste_.CmbSwtchForce);
  Riempi(CmbSwtchLambda, liste_.CmbSwtchLambda);
  Riempi(CmbTpyInj, liste_.CmbTpyInj);
  Riempi(CmbTpyGLS, liste_.CmbTpyGLS);
  Riempi(CmbSwtchDrect, liste_.CmbSwtchDrect);
  Riempi(CmbSwtchSeq, liste_.CmbSwtchSeq);
  Riempi(CmbSwtchSovra, liste_.CmbSwtchSovra);
  Riempi(CmbMinOn, liste_.CmbMinOn);
  Riempi(CmbService, liste_.CmbService);
  Riempi(CmbAbilTemp, liste_.CmbAbilTemp);
  // The sequence types are the dictionary's (the window's caption pass fills them);
  // the built-in ones only while it has given none.
  if (CmbTipoSequenza->count() == 0) Riempi(CmbTipoSequenza, {std::begin(TIPI_SEQUENZA), std::end(TIPI_SEQUENZA)});
  // The Modeling page shows the minimum opening and the sensitivity from these lists.
  if (QComboBox* g = Gemello("CmbMinOn_2")) Riempi(g, liste_.CmbMinOn);
  if (QComboBox* g = Gemello("CmbBadBit")) Riempi(g, liste_.CmbBadBit);
  // The slider runs over the sensitivity list counted from 1: 8 entries give 1 to 8. An empty list
  // still gives the valid range 1 to 1. A narrower range may move the value, which the guard keeps
  // from becoming an edit.
  SldBadBit->setRange(1, std::max<int>(1, static_cast<int>(liste_.CmbBadBit.size())));
}

// Refills the delays that go with the selected temperature and selects the one the logic finds for
// the ECU's stored delay.
void PaginaConfigurazione::RiempiCmbSwtchDelay() {
  // Needed here as well as in Evento: CmbSwtchTemp_Click calls this with the flag down, and the
  // refill would otherwise reach Scelta as a choice of delay.
  Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
  std::optional<std::string> temperatura;
  if (CmbSwtchTemp->currentIndex() >= 0) temperatura = Testo(CmbSwtchTemp);
  // The stored delay is divided by 1000 to match the list, which is in seconds: 30000 becomes 30.
  // Without a selected temperature the logic gets no text rather than an empty one.
  const L::ListaRitardi r = L::RiempiCmbSwtchDelay(liste_, temperatura, c_.Dati.Blocco3.RitardoCommutazione / 1000);
  Riempi(CmbSwtchDelay, r.Voci);
  CmbSwtchDelay->setCurrentIndex(r.Selezione);
}

// Shows the context's values in the controls. The logic looks them up in liste_, so the lists on
// screen must have been filled from the same liste_; a value without an index leaves its control
// unchanged.
void PaginaConfigurazione::AggiornaPaginaConfigurazione() {
  Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
  const L::SelezioniPagina s = L::AggiornaPaginaConfigurazione(c_, liste_, SldBadBit->minimum(), SldBadBit->maximum());
  Seleziona(CmbSwtchTemp, s.CmbSwtchTemp);
  Seleziona(CmbSwtchRpm, s.CmbSwtchRpm);
  Seleziona(CmbSwtchDrect, s.CmbSwtchDrect);
  Seleziona(CmbSwtchCilindri, s.CmbSwtchCilindri);
  Seleziona(CmbSwtchBobine, s.CmbSwtchBobine);
  Seleziona(CmbTpyInj, s.CmbTpyInj);
  if (s.SldBadBit) SldBadBit->setValue(*s.SldBadBit);
  Seleziona(CmbTpyGLS, s.CmbTpyGLS);
  Seleziona(CmbSwtchLambda, s.CmbSwtchLambda);
  Seleziona(CmbSwtchBar, s.CmbSwtchBar);
  Seleziona(CmbSwtchDelayPress, s.CmbSwtchDelayPress);
  Seleziona(CmbSwtchForce, s.CmbSwtchForce);
  Seleziona(CmbEmptyGas, s.CmbEmptyGas);
  // The two pressure lists are usable only with the empty-gas option on; Modifica applies the same
  // rule as soon as an edit of that option is accepted.
  AbilitaPressioneFineGas(s.PressioneFineGas);
  // Checking one button unchecks the other, as both have the same parent and Qt makes such radio
  // buttons exclusive.
  OptTypFuel[s.Metano ? 1 : 0]->setChecked(true);
  ChkTurbo->setChecked(s.Turbo);
  Seleziona(CmbSwtchSeq, s.CmbSwtchSeq);
  Seleziona(CmbSwtchSovra, s.CmbSwtchSovra);
  Seleziona(CmbMinOn, s.CmbMinOn);
  if (QComboBox* g = Gemello("CmbMinOn_2")) Seleziona(g, s.CmbMinOn);
  if (QComboBox* g = Gemello("CmbBadBit")) Seleziona(g, s.CmbBadBit);
  Seleziona(CmbService, s.CmbService);
  Seleziona(CmbAbilTemp, s.CmbAbilTemp);
  if (s.TagTmpGas) a_.Vista().ImpostaTag("TxtTmpGas(0)", *s.TagTmpGas);
  Seleziona(CmbTipoSequenza, s.CmbTipoSequenza);
}

// Finds another page's copy of a list by its object name. It is looked up at each use, and the
// result is null when there is no window, no such control or one of another type, so callers test
// it.
QComboBox* PaginaConfigurazione::Gemello(const char* nome) const {
  QWidget* finestra = a_.Proprietario();
  return finestra ? qobject_cast<QComboBox*>(ControlliZU740::Trova(*finestra, nome)) : nullptr;
}

void PaginaConfigurazione::AbilitaPressioneFineGas(bool abilitato) {
  CmbSwtchBar->setEnabled(abilitato);
  CmbSwtchDelayPress->setEnabled(abilitato);
}

void PaginaConfigurazione::AggiornaAbilitazione() {
  // Offline counts as ready on its own: Timer1 raises LetturaInizialeInCorso while the link is
  // offline too, and without this test the page would stay shut there.
  const bool pronta = c_.Comm.ComState == COM_OFFLINE || !a_.Stato().LetturaInizialeInCorso;
  // Comes before the two lists below, since isEnabled is false for a child of a disabled frame:
  // they are judged by their own state only once the frame is open.
  if (FrmCongif->isEnabled() != pronta) FrmCongif->setEnabled(pronta);
  const bool b7 = L::Blocco7Letto(c_);
  // Until block 7 has been read these two lists are shut. This step never opens them again; the 14
  // ms timer asks the window for that separately (AbilitaComboConfigurazione).
  for (QComboBox* cmb : {CmbAbilTemp, CmbTipoSequenza})
    if (!b7 && cmb->isEnabled()) cmb->setEnabled(false);
}

// ---- edits ---------------------------------------------------------------------------------

void PaginaConfigurazione::Scelta(C comando, QComboBox* combo) {
  // An index of -1 means that the list was cleared, not that the user chose something.
  if (a_.Stato().AggiornamentoInCorso || combo->currentIndex() < 0) return;
  Modifica(comando, combo->currentIndex(), Testo(combo));
}

// The flag is tested here again because the slider, the fuel buttons and the turbo box call this
// without going through Scelta.
void PaginaConfigurazione::Modifica(C comando, int indice, const std::string& voce) {
  if (a_.Stato().AggiornamentoInCorso) return;
  const L::Esito e = L::Modifica(c_, comando, indice, voce);
  // Dependent controls follow only an edit that was queued; after a refusal they keep matching the
  // old value. For the empty-gas list, index 0 disables the pressure lists and any higher one
  // enables them.
  if (e.Accodato) {
    if (comando == C::CmbEmptyGas) AbilitaPressioneFineGas(indice != 0);
    if (comando == C::CmbAbilTemp) a_.Vista().ImpostaTag("TxtTmpGas(0)", indice > 0 ? "" : L::SENZA_NOME);
  }
  Mostra(e);
}

void PaginaConfigurazione::Mostra(const L::Esito& esito) {
  // A refusal without a reason is passed over in silence, as is success, so callers can hand over
  // any outcome.
  if (esito.Accodato || esito.Motivo.empty()) return;
  Messaggi::Mostra(esito.Motivo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  c_.Comm.LoadWDogSend();
}

void PaginaConfigurazione::CmbSwtchTemp_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbSwtchTemp->currentIndex() < 0) return;
  // The order matters: the delays are refilled for the new temperature first, and the delay then
  // selected is sent along with it. That delay comes from the ECU's stored value, not from what
  // the list showed before; if none is selected, the logic is told so.
  const std::string temperatura = Testo(CmbSwtchTemp);
  RiempiCmbSwtchDelay();
  std::optional<std::string> ritardo;
  if (CmbSwtchDelay->currentIndex() >= 0) ritardo = Testo(CmbSwtchDelay);
  Mostra(L::CmbSwtchTemp(c_, temperatura, ritardo));
}

void PaginaConfigurazione::CmbTpyInj_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbTpyInj->currentIndex() < 0) return;
  // The nameless entry is no injector type, so choosing it neither asks nor sends anything.
  if (Testo(CmbTpyInj) == L::SENZA_NOME) return;
  const RispostaMessaggio r = Messaggi::Mostra(
      MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::DomandaTipoIniettore), PulsantiMessaggio::SiNo,
      IconaMessaggio::Domanda);
  c_.Comm.LoadWDogSend();
  // Anything but a yes puts the list back to the type the logic reports, under the guard:
  // otherwise restoring it would run this handler again and ask once more.
  if (r != RispostaMessaggio::Si) {
    Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
    CmbTpyInj->setCurrentIndex(-1);
    CmbTpyInj->setCurrentIndex(L::IndiceTipoIniettore(c_, false));
    if (CmdTpyInj->isVisible()) CmdTpyInj->setFocus();
    return;
  }
  // The logic returns the minimum opening that goes with the new type as an index into
  // liste_.CmbMinOn; -1 selects nothing.
  int minOn = -1;
  const L::Esito e = L::CmbTpyInj(c_, CmbTpyInj->currentIndex(), liste_.CmbMinOn, &minOn);
  if (e.Accodato) {
    // The minimum opening is only shown here. Without the guard its list would send it through
    // Scelta as a second edit.
    Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
    CmbMinOn->setCurrentIndex(minOn);
  }
  Mostra(e);
}

void PaginaConfigurazione::CmbSwtchCilindri_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbSwtchCilindri->currentIndex() < 0) return;
  // A hidden button cannot usefully take the focus, hence the test.
  if (CmdTpyInj->isVisible()) CmdTpyInj->setFocus();
  Mostra(L::CmbSwtchCilindri(c_, Testo(CmbSwtchCilindri)));
}

void PaginaConfigurazione::CmbSwtchBobine_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbSwtchBobine->currentIndex() < 0) return;
  const std::string voce = Testo(CmbSwtchBobine);
  // The Ctrl+Alt mark serves for one choice and is cleared before any box opens: the box takes the
  // focus, and the key's release may then never reach eventFilter.
  if (!tastoCtrlAlt_) {
    Modifica(C::CmbSwtchBobine, CmbSwtchBobine->currentIndex(), voce);
    return;
  }
  // Ctrl+Alt: the ECU's cylinder capacity in its commissioning data, not the coils.
  tastoCtrlAlt_ = false;
  std::string motivo;
  // No question means that the change is refused, and `motivo` then holds the reason shown.
  // Otherwise the capacity is changed only after the user confirms with Ok.
  const auto domanda = L::DomandaCapacita(c_, voce, &motivo);
  if (!domanda) {
    Mostra(L::Esito{false, motivo});
    return;
  }
  const RispostaMessaggio r = Messaggi::Mostra(*domanda, PulsantiMessaggio::OkAnnulla, IconaMessaggio::Domanda);
  c_.Comm.LoadWDogSend();
  if (r == RispostaMessaggio::Ok) Mostra(L::CambiaCapacita(c_, voce));
}

bool PaginaConfigurazione::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == CmbSwtchBobine && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)) {
    auto* k = static_cast<QKeyEvent*>(evento);
    const bool premuto = evento->type() == QEvent::KeyPress;
    // Noted before the test below because a keyboard may report AltGr as Ctrl+Alt, which must not
    // count as the combination.
    if (k->key() == Qt::Key_AltGr) altGr_ = premuto;
    const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                                        Qt::GroupSwitchModifier;
    // The modifiers must match exactly: Ctrl+Alt counts, Ctrl+Alt+Shift does not. The release of
    // any key ends it, since `premuto` is then false.
    tastoCtrlAlt_ = premuto && !altGr_ && (k->modifiers() & tutti) == (Qt::ControlModifier | Qt::AltModifier);
  }
  // Key events are only observed; they go on to the base class, so the list still reacts to them.
  return PaginaZU740::eventFilter(oggetto, evento);
}

// ---- reset and configuration files ---------------------------------------------------------

void PaginaConfigurazione::CmdReserVar_Click() {
  TrasferimentiParametri& t = a_.Trasferimenti();
  StatoFrmZU315& s = a_.Stato();
  // The wait below lets other handlers run, so the button can be pressed again meanwhile;
  // attesaReset_ stops a second wait from starting inside the first.
  if (!t.FileConfigurazioneInAttesa().empty() || attesaReset_) return;
  attesaReset_ = true;
  // -1 stands for no answer yet. The loop below looks for one every 100000 microseconds, a tenth
  // of a second, and also ends when the program is to close.
  s.RispostaResetParametri = -1;
  if (!a_.ApriFinestra(IdFinestra::FrmResetParam)) {
    s.RispostaResetParametri = 2;
    attesaReset_ = false;
    return;
  }
  while (s.RispostaResetParametri == -1 && !s.RichiestaChiusura) c_.Orologio.Attendi(100000);
  attesaReset_ = false;
  c_.Comm.LoadWDogSend();
  // Tested a second time because a file may have been queued during the wait; that one is kept and
  // the reset is dropped.
  if (t.FileConfigurazioneInAttesa().empty())
    t.AccodaConfigurazione(L::FileReset(c_.CartellaRadice, s.RispostaResetParametri), true);
}

std::string PaginaConfigurazione::Caption(const std::string& percorso) const {
  return ModDiz::TestoDizionario(c_, 0) + " - " + FileConfigurazioneZU740::RILASCIO + " - [" +
         MessaggiFileZU740::Percorso(percorso) + "]";
}

void PaginaConfigurazione::CaricaConfigurazione() {
  // Not while a long run owns the ECU: the file would be chosen and then dropped (the
  // menu item is shut meanwhile).
  if (c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna) return;
  TrasferimentiParametri& t = a_.Trasferimenti();
  // One file waits at a time, so a new one is not chosen until the earlier one has been dealt
  // with.
  if (!t.FileConfigurazioneInAttesa().empty()) return;
  const std::string percorso = t.ScegliFileConfigurazione();
  if (percorso.empty()) return;
  if (!ModGlobFunct::EsisteFile(percorso)) {
    Messaggi::Mostra(MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::ConfigNonEsiste,
                                              {MessaggiFileZU740::Percorso(percorso)}),
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    c_.Comm.LoadWDogSend();
    return;
  }
  // A damaged file is named with its section and left alone.
  if (!ModZU315::VerificaFileConfigurazione(c_, percorso)) {
    c_.Comm.LoadWDogSend();
    return;
  }
  // Nothing is sent here. The 14 ms timer takes the file up at its next 8th step and tries again
  // until FileParametriInvia is done with it; offline, Timer1 loads it instead.
  t.AccodaConfigurazione(percorso);
}

void PaginaConfigurazione::SalvaConfigurazione() {
  // Pending messages are handled first, so the test below sees whatever they change.
  c_.Orologio.ElaboraMessaggi(0);
  // Not while a long run owns the ECU: it holds the run's passing state (the menu item
  // is shut meanwhile).
  if (c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna) return;
  RichiestaDialogoFile r;
  r.Salva = true;
  r.Cartella = c_.CartellaRadice;
  r.Filtro = "Mod Files (*.tzv)|*.tzv";
  r.Estensione = "tzv";
  // The question about replacing a file is asked for the path this returns, which is the one
  // written, and not for the name as typed. An empty path ends the save.
  const std::string percorso = L::PercorsoSalvataggio(DialoghiFile::Scegli(r));
  c_.Comm.LoadWDogSend();
  if (percorso.empty()) return;
  if (ModGlobFunct::EsisteFile(percorso)) {
    const RispostaMessaggio sostituisci = Messaggi::Mostra(
        MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::FileEsisteSostituire,
                                 {MessaggiFileZU740::Percorso(percorso)}),
        PulsantiMessaggio::SiNo, IconaMessaggio::Domanda);
    c_.Comm.LoadWDogSend();
    if (sostituisci != RispostaMessaggio::Si) return;
  }
  // The writer reports its own failure; the caption names only a file written. It may
  // read the ECU first: the window does not unload meanwhile.
  bool salvato = false;
  {
    // Given a name so that it lasts to the end of the block; an unnamed result would be gone
    // before the write starts.
    const auto occupato = a_.Occupato();
    salvato = ModZU315::SalvaFileConfigurazione(c_, percorso);
  }
  if (salvato) a_.Vista().ImpostaCaption(Caption(percorso));
  c_.Comm.LoadWDogSend();
}
