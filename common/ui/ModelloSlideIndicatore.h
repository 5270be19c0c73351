#pragma once
// The lamp-bar indicator without a window: fifteen round lamps (green, yellow, red)
// whose lit bar grows from the centre lamp towards the value, or five fixed colour
// bars, with a cursor on the segment that holds the value, a title and three
// captions. The widget (SlideIndicatore.h) paints what this computes; the lamp
// limits are computed in single precision, as the indicator always has.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ui/ElementiDisegno.h"

class ModelloSlideIndicatore {
 public:
  static constexpr int LARGHEZZA_PROGETTO = 7380;
  static constexpr int ALTEZZA_PROGETTO = 1380;
  static constexpr int NUMERO_LAMPADE = 15;
  static constexpr int LAMPADA_CENTRALE = 7;
  static constexpr int NUMERO_BARRE = 5;

  // Colour pairs of the lamp families (border, fill), &HBBGGRR.
  struct Coppia {
    uint32_t bordo;
    uint32_t riempimento;
  };
  static constexpr Coppia VERDE_ACCESA{0xC000, 0xFF00};
  static constexpr Coppia VERDE_SPENTA{0x4000, 0x8000};
  static constexpr Coppia GIALLA_ACCESA{0xC0C0, 0xFFFF};
  static constexpr Coppia GIALLA_SPENTA{0x4040, 0x8080};
  static constexpr Coppia ROSSA_ACCESA{0xC0, 0xFF};
  static constexpr Coppia ROSSA_SPENTA{0x40, 0x80};
  // The cursor over the colour bars.
  static constexpr Coppia CURSORE_BARRE{0xC0C0C0, 0xFFFFFF};

  // An indicator as created: defaults, 7380 x 1380 twips, every lamp dark, the
  // cursor at its layout place until the first value.
  ModelloSlideIndicatore();

  // --- Properties.

  // The value: clamped to SL_ValMin..SL_ValMax (single precision), then the lamps
  // and the cursor follow it.
  void SL_ValOre(double valore);
  double SL_ValOre() const { return valOre_; }
  // Scale ends, whole numbers: a fraction is rounded halves to even; held as
  // single-precision numbers; nothing moves until the next value.
  void SL_ValMin(double valore);
  int32_t SL_ValMin() const;
  void SL_ValMax(double valore);
  int32_t SL_ValMax() const;
  // Title and captions: shown at once when they differ from what the label shows.
  void SL_STRTit(std::string_view testo);
  const std::string& SL_STRTit() const { return strTit_; }
  void SL_STRLef(std::string_view testo);
  const std::string& SL_STRLef() const { return strLef_; }
  void SL_STRRig(std::string_view testo);
  const std::string& SL_STRRig() const { return strRig_; }
  void SL_STRVal(std::string_view testo);
  const std::string& SL_STRVal() const { return strVal_; }
  // Appearance: each setter applies the whole appearance at once.
  void SL_TITLEFont_Colore(uint32_t c);
  uint32_t SL_TITLEFont_Colore() const { return titleFontColore_; }
  void SL_TITLEFont_Nome(std::string_view n);
  const std::string& SL_TITLEFont_Nome() const { return titleFontNome_; }
  void SL_TITLEFont_Bold(bool v);
  bool SL_TITLEFont_Bold() const { return titleFontBold_; }
  void SL_OTHERFont_Colore(uint32_t c);
  uint32_t SL_OTHERFont_Colore() const { return otherFontColore_; }
  void SL_OTHERFont_Nome(std::string_view n);
  const std::string& SL_OTHERFont_Nome() const { return otherFontNome_; }
  void SL_OTHERFont_Bold(bool v);
  bool SL_OTHERFont_Bold() const { return otherFontBold_; }
  void SL_BACK_Color(uint32_t c);  // fill of the band behind lamps and bars
  uint32_t SL_BACK_Color() const { return backColor_; }
  void SL_BARRA_Color(uint32_t c);  // fill of the frame
  uint32_t SL_BARRA_Color() const { return barraColor_; }
  void SL_BORDER_Color(uint32_t c);  // border of the band and of the frame
  uint32_t SL_BORDER_Color() const { return borderColor_; }
  void SL_LambTy(bool v);  // true: the 15 lamps; false: the 5 colour bars
  bool SL_LambTy() const { return lambTy_; }
  void SL_ShpBkVis(bool v);  // band shown
  bool SL_ShpBkVis() const { return shpBkVis_; }

  // The control got a new size (twips): every element and both font sizes scale.
  // A size of zero (or less) keeps the last geometry and returns false.
  bool Ridimensiona(int larghezza, int altezza);

  // --- State, for the widget that paints and for checks.
  int LarghezzaRiferimento() const { return larghezzaRif_; }
  int AltezzaRiferimento() const { return altezzaRif_; }
  double DimensioneTitolo() const { return dimTitolo_; }
  double DimensioneDidascalie() const { return dimDidascalie_; }
  // A lamp is lit when it shows its family's lit pair.
  bool LampadaAccesa(int k) const;

  const Disegno::Forma& Cursore() const { return cursore_; }                            // SHP_CURSOR
  const std::array<Disegno::Forma, NUMERO_BARRE>& Barre() const { return barre_; }     // SHP_COLBAR
  const Disegno::Etichetta& EtichettaCentro() const { return labCentro_; }             // LAB_CENTER
  const Disegno::Etichetta& EtichettaDestra() const { return labDestra_; }             // LAB_RIGHT
  const Disegno::Etichetta& EtichettaSinistra() const { return labSinistra_; }         // LAB_LEFT
  const Disegno::Etichetta& Titolo() const { return titolo_; }                         // LBL_TITLE
  const std::array<Disegno::Forma, NUMERO_LAMPADE>& Lampade() const { return lampade_; }  // SHP_IND
  const Disegno::Forma& Fascia() const { return fascia_; }                             // SHP_BACK
  const Disegno::Forma& Cornice() const { return cornice_; }                           // SHP_BORDER

 private:
  void AggiornaAspetto();
  void AggiornaLampade();
  void AccendiLampada(Disegno::Forma& lampada, bool accesa);

  // Properties.
  double valOre_ = 0;
  double valMin_ = 0;
  double valMax_ = 0;
  std::string strTit_;
  std::string strLef_;
  std::string strRig_;
  std::string strVal_;
  uint32_t titleFontColore_ = 0;
  std::string titleFontNome_ = "Arial";
  bool titleFontBold_ = true;
  uint32_t otherFontColore_ = 0;
  std::string otherFontNome_ = "Arial";
  bool otherFontBold_ = false;
  uint32_t backColor_ = 0xFFFFFF;
  uint32_t barraColor_ = 0xFFFFFF;
  uint32_t borderColor_ = 0;
  bool lambTy_ = true;
  bool shpBkVis_ = true;

  // State.
  int larghezzaRif_ = LARGHEZZA_PROGETTO;
  int altezzaRif_ = ALTEZZA_PROGETTO;
  double dimTitolo_ = 0;
  double dimDidascalie_ = 0;

  // Elements.
  Disegno::Forma cursore_;
  std::array<Disegno::Forma, NUMERO_BARRE> barre_;
  Disegno::Etichetta labCentro_;
  Disegno::Etichetta labDestra_;
  Disegno::Etichetta labSinistra_;
  Disegno::Etichetta titolo_;
  std::array<Disegno::Forma, NUMERO_LAMPADE> lampade_;
  Disegno::Forma fascia_;
  Disegno::Forma cornice_;
};
