#pragma once
// The home menu FRM_GSKMenu, the start page (SCHEDA_MENU): eight circular picture
// buttons in two columns with their titles, and the alert pictures of the diagnosis
// button (block 1 element 37 bit 4) and of the ECU button (firmware update
// available). Buttons 1..6 go through the main top bar, button 0 through the
// parameter sub-menu bar, button 7 closes the program as a user's close does.
// It plays the page role of page 16: CaricaLingua, and AggiornaIcone as its 100 ms
// refresh.

#include <QLabel>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <string_view>

#include "main/link/PaginaCalibrazione.h"
#include "main/shell/FormMenuGsk.h"

struct ContestoLingue;
class ModelloEcu;
class PulsanteGsk;
class FRM_GSKMenuTop;
class FRM_GSKMenuTop2;

class FRM_GSKMenu : public FormMenuGsk {
  Q_OBJECT

 public:
  // aggiornamentoDisponibile: AggiornamentoDisponibile (-1 an update is offered, 0
  // not), read at every AggiornaIcone.
  FRM_GSKMenu(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue, const ModelloEcu& modello,
              const int16_t& aggiornamentoDisponibile, FRM_GSKMenuTop2& menuTop2, FRM_GSKMenuTop& menuParametri,
              std::string_view cartellaImmagini);

  std::array<PulsanteGsk*, 8> BUT_Round{};
  std::array<QLabel*, 8> LAB_Title{};
  std::array<QPixmap, 18> IMG_REF;

  // The eight titles from the entries after "[Start_GSK_FRM_MENU]", then the font.
  void CaricaLingua() override;
  // The two alert pictures, swapped only when their state changes.
  void AggiornaIcone();
  void AggiornaRealTime() override { AggiornaIcone(); }

  void BUT_Round_Click(int16_t index);
  // The picture rule: off/on picture, for buttons 3 and 6 off the alert picture
  // while the button's Tag reads as a non-zero number.
  void BUT_Round_MouseOnButton(int16_t index, bool sopra);

  // The reference picture the rule gives (for the tests and the pictures' check).
  static int IndiceRiferimento(int16_t index, bool sopra, bool allarme);

 private:
  const ModelloEcu& modello_;
  ContestoLingue& lingue_;
  const int16_t& aggiornamentoDisponibile_;
  FRM_GSKMenuTop2& menuTop2_;
  FRM_GSKMenuTop& menuParametri_;
};
