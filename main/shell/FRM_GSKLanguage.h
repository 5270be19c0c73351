#pragma once
// The language bar FRM_GSKLanguage, shown with the home menu: one option button per
// dictionary language (its icon, or its name when it has none) and the font button.
// A language choice makes it the dictionary's current language (stored for the next
// run) and reloads every text of the program, ending with the current page reopened;
// the font button stores a face in font.con and reloads the same way.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/shell/FormMenuGsk.h"

struct ContestoLingue;
class ClsLingue;
class PulsanteGsk;
class RegistroPagine;
class FRM_GSKMenu;
class FRM_GSKMenuTop;
class FRM_GSKMenuTop2;

namespace ModMenu {

// The icon file of a language, as ModLingue::LeggiPercorsoIcona finds it, with the
// entry taken as a bare file name: an entry holding a path separator, a drive colon
// or ".." gives no icon, so a dictionary cannot point the bar outside the icon folder.
std::string PercorsoIconaLingua(const ClsLingue& dizionario, int16_t lingua, std::string_view cartellaIcone);

}  // namespace ModMenu

class FRM_GSKLanguage : public FormMenuGsk {
  Q_OBJECT

 public:
  static constexpr int NUMERO_PULSANTI = 12;

  // The menus the switch reloads (steps 3, 4 and 6); any may be null.
  struct Menu {
    FRM_GSKMenu* Home = nullptr;
    FRM_GSKMenuTop2* MenuTop2 = nullptr;
    FRM_GSKMenuTop* MenuParametri = nullptr;
  };

  FRM_GSKLanguage(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue, RegistroPagine& pagine,
                  Menu menu, std::string_view cartellaImmagini);

  std::array<PulsanteGsk*, NUMERO_PULSANTI> BUT_Lang{};
  PulsanteGsk* BUT_Font = nullptr;

  // The system font dialog: true with the chosen face (bytes) and character set when
  // the user confirms. The default opens the desktop's font dialog; tests replace it.
  std::function<bool(std::string& nome, uint8_t& charset)> ScegliFont;

  void CaricaLingua() override;
  // The language switch to dictionary language index.
  void BUT_Lang_Click(int16_t index);
  void BUT_Font_Click();

  bool GuardiaRientro() const { return guardia_; }
  // The reason font.con could not be written by the last font choice; empty otherwise.
  const std::string& ErroreFont() const { return erroreFont_; }

 private:
  // The reload chain of the switch, in its fixed order.
  void RicaricaTesti();

  ContestoLingue& lingue_;
  RegistroPagine& pagine_;
  Menu menu_;
  bool guardia_ = false;
  std::string erroreFont_;
};
