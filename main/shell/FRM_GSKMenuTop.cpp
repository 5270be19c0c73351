/*
 * Implements the two navigation bars on top of the pages, both built on a base that creates eight
 * check buttons and makes the checked one cycle through colours on a timer. A click first leaves a
 * single button checked, then asks the navigation object for a page. The main bar hands its first
 * button on to the parameter bar, which chooses among the parameter pages, in one case from a
 * configuration byte. The main bar writes its captions as soon as the language is loaded, while
 * the parameter bar stores a position then and writes them in a separate step.
 */
#include "main/shell/FRM_GSKMenuTop.h"

#include <QFont>

#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ModelloEcu.h"
#include "main/link/PaginaCalibrazione.h"
#include "main/shell/ImmaginiMenu.h"
#include "main/shell/NavigazioneMenu.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

constexpr int LARGHEZZA_BARRA = 12000;  // twips
constexpr int ALTEZZA_BARRA = 750;

// The low byte is red in these colours. TMR_Timer compares the current colour with them to find
// the next one, so the three blink values must stay distinct.
constexpr uint32_t ROSSO = 0xFFu;
constexpr uint32_t ARANCIO = 0x70B0FFu;

// The main top bar: 1455 x 615 at top 68, a step of 1487.
constexpr std::array<std::array<int, 4>, 8> POSTI_TOP2 = {{
    {68, 68, 1455, 615}, {1555, 68, 1455, 615}, {3042, 68, 1455, 615}, {4529, 68, 1455, 615},
    {6016, 68, 1455, 615}, {7503, 68, 1455, 615}, {8990, 68, 1455, 615}, {10478, 68, 1455, 615},
}};
// Button 7 stands left of button 6 here (8903 against 10343), so index order is not screen order.
constexpr std::array<std::array<int, 4>, 8> POSTI_EX = {{
    {203, 75, 1455, 615}, {1658, 75, 1455, 615}, {3098, 75, 1455, 615}, {4553, 75, 1455, 615},
    {5993, 75, 1455, 615}, {7448, 60, 1455, 615}, {10343, 75, 1455, 615}, {8903, 60, 1455, 615},
}};
// Buttons 5 and 7 share the place at 8535, so only one of them may be visible; VisualizzaIlGiusto
// hides 5 on this bar.
constexpr std::array<std::array<int, 4>, 8> POSTI_TOP = {{
    {180, 75, 1635, 615}, {1850, 75, 1635, 615}, {3520, 75, 1635, 615}, {5190, 75, 1635, 615},
    {6860, 75, 1635, 615}, {8535, 60, 1635, 615}, {10200, 75, 1635, 615}, {8535, 60, 1635, 615},
}};

const char* const DIDASCALIE_TOP2[8] = {"Parametri", "Monitor",        "Auto Tuning", "Diagnosi",
                                        "Avanzate",  "Configurazioni", "ECU",         "Logger"};

}  // namespace

// ---- Both bars --------------------------------------------------------------------

BarraMenuGsk::BarraMenuGsk(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                           std::string_view cartellaImmagini)
    : FormMenuGsk(parent, navigazione, LARGHEZZA_BARRA, ALTEZZA_BARRA, true), lingue_(lingue) {
  ImpostaSfondo(0xDDDDDDu, ImmaginiMenu::SfondoBarra(cartellaImmagini));
  BordoContorno(0x999999u);
  TMR.setInterval(100);
  connect(&TMR, &QTimer::timeout, this, &BarraMenuGsk::TMR_Timer);
}

BarraMenuGsk::~BarraMenuGsk() { TMR.stop(); }

// Called from the derived constructors, since each bar has its own places. It has to run before
// anything that touches BUT_Menu, such as loading captions, and it starts the timer only once all
// eight buttons exist.
void BarraMenuGsk::CreaPulsanti(const std::array<std::array<int, 4>, 8>& posti) {
  for (int i = 0; i < 8; ++i) {
    const auto& p = posti[static_cast<size_t>(i)];
    auto* b = new PulsanteGsk(this);
    b->setObjectName(QStringLiteral("BUT_Menu_%1").arg(i));
    b->Modo(PulsanteGsk::ModoPulsante::Check);
    b->ButtonShape(PulsanteGsk::FORMA_ARROTONDATA);
    b->BackColor(Colori::FACCIA_PULSANTE);
    b->ForeColor(0);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    b->setFont(f);
    Registra(*b, p[0], p[1], p[2], p[3]);
    BUT_Menu[static_cast<size_t>(i)] = b;
    connect(b, &PulsanteGsk::Click, this, [this, i] { BUT_Menu_Click(static_cast<int16_t>(i)); });
  }
  AnteprimaTasti();
  // load: blink colour 0, the timer on, the layout at the current size
  lampeggio_ = 0;
  RicordaDimensioni();
  TMR.start();
}

// One step every 100 ms: black, red, orange, then black again, so a full cycle takes 300 ms. A
// button that lost its check is put back to black at the next tick, whatever colour it was left
// with.
void BarraMenuGsk::TMR_Timer() {
  if (lampeggio_ == 0)
    lampeggio_ = ROSSO;
  else if (lampeggio_ == ROSSO)
    lampeggio_ = ARANCIO;
  else
    lampeggio_ = 0;
  for (PulsanteGsk* b : BUT_Menu) {
    if (!b) continue;
    if (b->Value())
      b->ForeColor(lampeggio_);
    else if (b->ForeColor() != 0)
      b->ForeColor(0);
  }
}

// ---- Parameter sub-menu bar --------------------------------------------------------

FRM_GSKMenuTop::FRM_GSKMenuTop(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                               const ModelloEcu& modello, std::string_view cartellaImmagini)
    : FRM_GSKMenuTop(parent, navigazione, lingue, modello, cartellaImmagini, false) {}

FRM_GSKMenuTop::FRM_GSKMenuTop(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                               const ModelloEcu& modello, std::string_view cartellaImmagini, bool brimora)
    : BarraMenuGsk(parent, navigazione, lingue, cartellaImmagini), modello_(modello), brimora_(brimora) {
  setObjectName(brimora ? QStringLiteral("FRM_GSKMenuTopEx") : QStringLiteral("FRM_GSKMenuTop"));
  // The places must match the flag that VisualizzaIlGiusto uses later, so both come from brimora.
  CreaPulsanti(brimora ? POSTI_EX : POSTI_TOP);
  BUT_Menu[0]->Value(true);  // as designed
  CaricaLingua();
}

FRM_GSKMenuTopEx::FRM_GSKMenuTopEx(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                                   const ModelloEcu& modello, std::string_view cartellaImmagini)
    : FRM_GSKMenuTop(parent, navigazione, lingue, modello, cartellaImmagini, true) {}

// Stores only where the captions start; ImpostaDidascalie writes them and has to run after this
// for a new language to show. With the marker at entry 40, PosLingua is 41 and the buttons take
// entries 41 to 48.
void FRM_GSKMenuTop::CaricaLingua() {
  const ClsLingue& d = lingue_.Dizionario;
  const int16_t m = ModLingue::TrovaMarcatore(d, "[Start_GSK_FRM_MTOP]");
  marcatoreTrovato_ = m >= 0;
  PosLingua = marcatoreTrovato_ ? m + 1 : d.UboundVoci() + 1;
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

void FRM_GSKMenuTop::ImpostaDidascalie() {
  const ClsLingue& d = lingue_.Dizionario;
  for (int i = 0; i < 8; ++i) {
    // Without the section every caption is empty, also in a language that happens to
    // have entries past the end of language 0.
    const std::string testo =
        marcatoreTrovato_ ? d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(PosLingua + i)) : std::string();
    BUT_Menu[static_cast<size_t>(i)]->Caption(testo);
  }
}

void FRM_GSKMenuTop::VisualizzaIlGiusto() {
  BUT_Menu[7]->Visible(true);
  BUT_Menu[5]->Visible(brimora_);
}

// Whatever state the click left the button in, the one at index ends up checked and the rest
// released, as in a radio group. An index outside 0 to 7 releases them all and selects no page.
void FRM_GSKMenuTop::BUT_Menu_Click(int16_t index) {
  for (int i = 0; i < 8; ++i) {
    const bool voluto = i == index;
    if (BUT_Menu[static_cast<size_t>(i)]->Value() != voluto) BUT_Menu[static_cast<size_t>(i)]->Value(voluto);
  }
  int32_t scheda = -1;
  switch (index) {
    case 0: scheda = SCHEDA_COMMUTAZIONE; break;
    case 1: scheda = SCHEDA_SENSORI; break;
    case 2: {
      // the map editor the ECU needs; bit 2 wins over bit 3
      const uint8_t b15 = modello_.ByteConfig[15];
      // The byte is read at each click, so the choice follows the current configuration: 0x0C
      // gives SCHEDA_RETTA, 0x08 SCHEDA_CARBURAZIONE and 0x00 SCHEDA_MATRICE.
      scheda = (b15 & 0x04) ? SCHEDA_RETTA : (b15 & 0x08) ? SCHEDA_CARBURAZIONE : SCHEDA_MATRICE;
      break;
    }
    case 3: scheda = SCHEDA_GESTIONE; break;
    case 4: scheda = SCHEDA_LAMBDA; break;
    case 5: scheda = SCHEDA_OBD; break;
    case 6: scheda = SCHEDA_DIAGNOSI; break;
    case 7: scheda = SCHEDA_MAPPA_ADATTATIVA; break;
    default: return;
  }
  navigazione_.SelezioneScheda(scheda);
}

// The caller owns the bar and must release it before parent is destroyed, because a Qt parent
// deletes its children itself.
std::unique_ptr<FRM_GSKMenuTop> CreaMenuParametri(bool marchioBrimora, QWidget* parent, NavigazioneMenu& navigazione,
                                                  ContestoLingue& lingue, const ModelloEcu& modello,
                                                  std::string_view cartellaImmagini) {
  if (marchioBrimora) return std::make_unique<FRM_GSKMenuTopEx>(parent, navigazione, lingue, modello, cartellaImmagini);
  return std::make_unique<FRM_GSKMenuTop>(parent, navigazione, lingue, modello, cartellaImmagini);
}

// ---- Main top bar ------------------------------------------------------------------

FRM_GSKMenuTop2::FRM_GSKMenuTop2(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                                 FRM_GSKMenuTop& menuParametri, std::string_view cartellaImmagini)
    : BarraMenuGsk(parent, navigazione, lingue, cartellaImmagini), menuParametri_(menuParametri) {
  setObjectName(QStringLiteral("FRM_GSKMenuTop2"));
  CreaPulsanti(POSTI_TOP2);
  for (int i = 0; i < 8; ++i) BUT_Menu[static_cast<size_t>(i)]->Caption(DIDASCALIE_TOP2[i]);
  // Starts from the button's own font, so the size and bold set in CreaPulsanti are kept and only
  // the family changes.
  QFont f = BUT_Menu[6]->font();
  f.setFamily(QStringLiteral("SketchFlow Print"));
  BUT_Menu[6]->setFont(f);
  CaricaLingua();
}

void FRM_GSKMenuTop2::CaricaLingua() {
  const ClsLingue& d = lingue_.Dizionario;
  const int16_t m = ModLingue::TrovaMarcatore(d, "[Start_GSK_FRM_MENU]");
  for (int i = 0; i < 7; ++i) BUT_Menu[static_cast<size_t>(i)]->Caption(ModLingue::VoceDopoMarcatore(d, m, i + 1));
  // Entry 8 is skipped because the home menu uses it for its closing button; this bar's eighth
  // button has entry 9.
  BUT_Menu[7]->Caption(ModLingue::VoceDopoMarcatore(d, m, 9));
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

void FRM_GSKMenuTop2::BUT_Menu_Click(int16_t index) {
  for (int i = 0; i < 8; ++i) {
    PulsanteGsk* b = BUT_Menu[static_cast<size_t>(i)];
    if (i == index) {
      if (!b->Value()) b->Value(true);
    } else {
      b->Value(false);
    }
  }
  switch (index) {
    // The parameter bar's handler checks its own first button and selects SCHEDA_COMMUTAZIONE, so
    // both bars agree and the page is requested once.
    case 0: menuParametri_.BUT_Menu_Click(0); break;
    case 1: navigazione_.SelezioneScheda(SCHEDA_MONITOR); break;
    case 2: navigazione_.SelezioneScheda(SCHEDA_AUTOTARATURA); break;
    case 3: navigazione_.SelezioneScheda(SCHEDA_ERRORI); break;
    case 4: navigazione_.SelezioneScheda(SCHEDA_AVANZATE); break;
    case 5: navigazione_.SelezioneScheda(SCHEDA_CARICA_SALVA); break;
    case 6: navigazione_.SelezioneScheda(SCHEDA_CENTRALINA); break;
    case 7: navigazione_.SelezioneScheda(SCHEDA_LOGGER); break;
    default: break;
  }
}
