/*
 * Builds the home menu and keeps its button pictures in step with the pointer and two alert
 * states. The periodic refresh writes an alert into a button's Tag, and the picture routine reads
 * the Tag back, so hover events and the refresh share that one piece of state. Clicks open no page
 * here: they go to the click handlers of the two menu bars, or to the navigation object for
 * closing.
 */
#include "main/shell/FRM_GSKMenu.h"

#include <QFont>
#include <QPalette>
#include <cstdlib>
#include <string>

#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ModelloEcu.h"
#include "main/shell/FRM_GSKMenuTop.h"
#include "main/shell/ImmaginiMenu.h"
#include "main/shell/NavigazioneMenu.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

constexpr int POSTI_PULSANTI[8][2] = {{1110, 2580}, {1110, 3660}, {1110, 4740}, {1110, 5820},
                                      {9630, 2580}, {9630, 3660}, {9630, 4740}, {9630, 5820}};
// Left titles begin 390 twips after their button (1110 + 1260 = 2370, title at 2760). Right ones
// are 2715 wide and end at 9255, 375 before the button at 9630, which is why titles 4 to 7 are
// right-aligned.
constexpr int POSTI_TITOLI[8][2] = {{2760, 2760}, {2760, 3840}, {2760, 4920}, {2760, 6000},
                                    {6540, 2760}, {6540, 3840}, {6540, 4920}, {6540, 6000}};
const char* const TITOLI[8] = {"Parametri", "Monitor", "Autotuning", "Diagnosi",
                               "Avanzate",  "Configurazioni", "ECU", "Uscita"};

// off, off with the alert, on
constexpr int RIFERIMENTI[8][3] = {{0, 0, 1},   {2, 2, 3},   {4, 4, 5},   {6, 8, 7},
                                   {9, 9, 10},  {11, 11, 12}, {13, 15, 14}, {16, 16, 17}};

constexpr int ELEMENTO_STATO_DIAGNOSI = ElementiBlocchi::TempoReale::FLAG01_0;
constexpr int32_t BIT_ALLARME_DIAGNOSI = ElementiBlocchi::TempoReale::BIT_ALLARME_DIAGNOSI;

// The Tag as a number, as the flag is read ("1" set, "0" or anything else not).
long FlagNumerico(const std::string& tag) { return std::strtol(tag.c_str(), nullptr, 10); }

}  // namespace

FRM_GSKMenu::FRM_GSKMenu(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                         const ModelloEcu& modello, const int16_t& aggiornamentoDisponibile, FRM_GSKMenuTop2& menuTop2,
                         FRM_GSKMenuTop& menuParametri, std::string_view cartellaImmagini)
    : FormMenuGsk(parent, navigazione, 12000, 7005, true),
      modello_(modello),
      lingue_(lingue),
      aggiornamentoDisponibile_(aggiornamentoDisponibile),
      menuTop2_(menuTop2),
      menuParametri_(menuParametri) {
  setObjectName(QStringLiteral("FRM_GSKMenu"));
  ImpostaSfondo(0xE0E0E0u, ImmaginiMenu::SfondoMenu(cartellaImmagini));
  for (int i = 0; i < ImmaginiMenu::NUMERO_RIFERIMENTI; ++i)
    IMG_REF[static_cast<size_t>(i)] = ImmaginiMenu::Riferimento(i, cartellaImmagini);

  for (int i = 0; i < 8; ++i) {
    auto* b = new PulsanteGsk(this);
    Registra(*b, POSTI_PULSANTI[i][0], POSTI_PULSANTI[i][1], 1260, 900);
    b->setObjectName(QStringLiteral("BUT_Round_%1").arg(i));
    b->ButtonShape(PulsanteGsk::FORMA_ELLISSE);
    b->PictureSize(48);
    // AggiornaIcone moves the Tag only between 0 and 1, so it must start as one of these.
    b->Tag("0");
    b->Visible(false);
    BUT_Round[static_cast<size_t>(i)] = b;
    connect(b, &PulsanteGsk::Click, this, [this, i] { BUT_Round_Click(static_cast<int16_t>(i)); });
    connect(b, &PulsanteGsk::MouseOnButton, this,
            [this, i](bool sopra) { BUT_Round_MouseOnButton(static_cast<int16_t>(i), sopra); });

    auto* t = new QLabel(this);
    t->setObjectName(QStringLiteral("LAB_Title_%1").arg(i));
    t->setAttribute(Qt::WA_TranslucentBackground);
    t->setAutoFillBackground(false);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(18);
    t->setFont(f);
    Registra(*t, POSTI_TITOLI[i][0], POSTI_TITOLI[i][1], 2715, 735);
    t->setAlignment((i >= 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    t->setText(QString::fromLatin1(TITOLI[i]));
    LAB_Title[static_cast<size_t>(i)] = t;
  }
  AnteprimaTasti();

  // load
  RicordaDimensioni();
  BordoContorno(0x999999u);
  for (int i = 0; i < 8; ++i) {
    BUT_Round[static_cast<size_t>(i)]->Visible(true);
    // Gives the button its first picture, so IMG_REF must be filled and the Tag set by now.
    BUT_Round_MouseOnButton(static_cast<int16_t>(i), false);
  }
  CaricaLingua();
  navigazione_.AbilitaTastiNautici();
}

// Hover wins over the alert: button 3 gives 6 at rest, 8 at rest with the alert and 7 under the
// pointer, alert or not. An index outside 0 to 7 gives -1, which must not be used to index
// IMG_REF.
int FRM_GSKMenu::IndiceRiferimento(int16_t index, bool sopra, bool allarme) {
  if (index < 0 || index > 7) return -1;
  if (sopra) return RIFERIMENTI[index][2];
  return RIFERIMENTI[index][allarme ? 1 : 0];
}

void FRM_GSKMenu::BUT_Round_MouseOnButton(int16_t index, bool sopra) {
  if (index < 0 || index > 7) return;
  PulsanteGsk* b = BUT_Round[static_cast<size_t>(index)];
  // Other buttons ignore their Tag, so a flag written there would change no picture.
  const bool allarme = (index == 3 || index == 6) && FlagNumerico(b->Tag()) != 0;
  const int r = IndiceRiferimento(index, sopra, allarme);
  b->DelayDrawing(true);
  b->Picture(IMG_REF[static_cast<size_t>(r)]);
  b->DelayDrawing(false);
}

void FRM_GSKMenu::AggiornaIcone() {
  // Acts on a change only: with the Tag at 1 and the alert still on, neither branch matches and it
  // returns, so the refresh does not set the same picture again at each tick.
  auto segui = [this](int16_t index, bool acceso) {
    PulsanteGsk* b = BUT_Round[static_cast<size_t>(index)];
    const long flag = FlagNumerico(b->Tag());
    if (acceso && flag == 0) {
      b->Tag("1");
    } else if (!acceso && flag == 1) {
      b->Tag("0");
    } else {
      return;
    }
    // A pointer resting on the button keeps its hover picture; the alert shows
    // when it leaves.
    if (!b->MouseSopra()) BUT_Round_MouseOnButton(index, false);
  };
  segui(3, (modello_.Valore(BLOCCO_TEMPO_REALE, ELEMENTO_STATO_DIAGNOSI) & BIT_ALLARME_DIAGNOSI) != 0);
  segui(6, aggiornamentoDisponibile_ != 0);
}

// Indices 1 to 6 mean the same sections on the main bar, so they pass through unchanged. Index 7
// must stay apart, because there it opens the logger page.
void FRM_GSKMenu::BUT_Round_Click(int16_t index) {
  if (index == 0)
    menuParametri_.BUT_Menu_Click(0);
  else if (index >= 1 && index <= 6)
    menuTop2_.BUT_Menu_Click(index);
  else if (index == 7)
    navigazione_.ChiusuraUtente();
}

// Title i takes entry i + 1 after the marker, so the last title uses entry 8. The main top bar
// reads the same section, so moving entries affects both.
void FRM_GSKMenu::CaricaLingua() {
  const ClsLingue& d = lingue_.Dizionario;
  const int16_t m = ModLingue::TrovaMarcatore(d, "[Start_GSK_FRM_MENU]");
  for (int i = 0; i < 8; ++i)
    LAB_Title[static_cast<size_t>(i)]->setText(ModLingue::TestoSchermo(lingue_.Font, ModLingue::VoceDopoMarcatore(d, m, i + 1)));
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}
