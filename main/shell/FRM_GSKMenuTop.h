#pragma once
// The two top bars: the main top bar FRM_GSKMenuTop2 (the top-level pages) and the
// parameter sub-menu bar (the parameter pages), which the main window creates once
// as MenuParametri: an FRM_GSKMenuTopEx in the brand-A build, an FRM_GSKMenuTop in
// the brand-B build. Both bars are eight check-mode toggle buttons, the selected
// one blinking (black, red, orange every 100 ms); every click ends in one page
// change. The bars hold no page state apart from the selected button.

#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "main/shell/FormMenuGsk.h"

struct ContestoLingue;
class ModelloEcu;
class PulsanteGsk;

class BarraMenuGsk : public FormMenuGsk {
  Q_OBJECT

 public:
  ~BarraMenuGsk() override;

  std::array<PulsanteGsk*, 8> BUT_Menu{};
  QTimer TMR;  // 100 ms, the blink

  void CaricaLingua() override = 0;
  // Selects that button and opens its page.
  virtual void BUT_Menu_Click(int16_t index) = 0;

  // One blink step: 0 -> &HFF -> &H70B0FF -> 0 (anything else -> 0); the selected
  // buttons take the colour, the others go back to black.
  void TMR_Timer();
  uint32_t ColoreLampeggio() const { return lampeggio_; }

 protected:
  BarraMenuGsk(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue, std::string_view cartellaImmagini);
  // The eight buttons at their places (twips), then the rest of the load.
  void CreaPulsanti(const std::array<std::array<int, 4>, 8>& posti);

  ContestoLingue& lingue_;

 private:
  uint32_t lampeggio_ = 0;
};

// The parameter sub-menu bar, brand-B layout (the base of the brand-A one).
class FRM_GSKMenuTop : public BarraMenuGsk {
  Q_OBJECT

 public:
  FRM_GSKMenuTop(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue, const ModelloEcu& modello,
                 std::string_view cartellaImmagini);

  // Index of the first sub-menu caption: the entry after "[Start_GSK_FRM_MTOP]" in
  // language 0; the number of entries when the marker is missing.
  int32_t PosLingua = 0;

  void CaricaLingua() override;
  void BUT_Menu_Click(int16_t index) override;
  // The OBD buttons: brand A shows 5 and 7 side by side; brand B only 7 (both share
  // one place in its layout).
  void VisualizzaIlGiusto();
  // The captions the page change writes on every call: BUT_Menu i = entry
  // PosLingua + i of the current language (all empty when the marker is missing).
  void ImpostaDidascalie();

  bool LayoutBrimora() const { return brimora_; }

 protected:
  FRM_GSKMenuTop(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue, const ModelloEcu& modello,
                 std::string_view cartellaImmagini, bool brimora);

 private:
  const ModelloEcu& modello_;
  bool brimora_;
  bool marcatoreTrovato_ = false;
};

// The parameter sub-menu bar, brand-A layout: the same code, other places.
class FRM_GSKMenuTopEx : public FRM_GSKMenuTop {
  Q_OBJECT

 public:
  FRM_GSKMenuTopEx(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue, const ModelloEcu& modello,
                   std::string_view cartellaImmagini);
};

// MenuParametri for the brand: brand A (Brimora) the Ex layout, brand B the other.
std::unique_ptr<FRM_GSKMenuTop> CreaMenuParametri(bool marchioBrimora, QWidget* parent, NavigazioneMenu& navigazione,
                                                  ContestoLingue& lingue, const ModelloEcu& modello,
                                                  std::string_view cartellaImmagini);

// The main top bar.
class FRM_GSKMenuTop2 : public BarraMenuGsk {
  Q_OBJECT

 public:
  FRM_GSKMenuTop2(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                  FRM_GSKMenuTop& menuParametri, std::string_view cartellaImmagini);

  // Captions 0..6 = entries M+1..M+7 after "[Start_GSK_FRM_MENU]", caption 7 = M+9
  // (M+8 is the home menu's exit title).
  void CaricaLingua() override;
  void BUT_Menu_Click(int16_t index) override;

 private:
  FRM_GSKMenuTop& menuParametri_;
};
