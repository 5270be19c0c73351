#pragma once
// SlideIndicatore: the horizontal lamp-bar indicator for a value that swings around
// the middle of its range (the lambda signals): fifteen lamps whose lit bar grows
// from the centre lamp towards the value, or five fixed colour bars, with a cursor
// on the segment that holds the value, a title and left, centre and right captions.
// The logic is ModelloSlideIndicatore's; this widget paints it.
//
// Use: create it, place it (Twips::Posiziona), set the appearance, captions and
// scale, then feed SL_ValOre and SL_STRVal on every refresh. SL_ValMin and
// SL_ValMax take effect at the next value.

#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ui/ModelloSlideIndicatore.h"

class SlideIndicatore : public QWidget {
  Q_OBJECT

 public:
  // An indicator of 7380 x 1380 twips with every property at its default.
  explicit SlideIndicatore(QWidget* parent = nullptr);

  void SL_ValOre(double valore);
  double SL_ValOre() const { return modello_.SL_ValOre(); }
  void SL_ValMin(double valore) { modello_.SL_ValMin(valore); }
  int32_t SL_ValMin() const { return modello_.SL_ValMin(); }
  void SL_ValMax(double valore) { modello_.SL_ValMax(valore); }
  int32_t SL_ValMax() const { return modello_.SL_ValMax(); }
  void SL_STRTit(std::string_view testo);
  const std::string& SL_STRTit() const { return modello_.SL_STRTit(); }
  void SL_STRLef(std::string_view testo);
  const std::string& SL_STRLef() const { return modello_.SL_STRLef(); }
  void SL_STRRig(std::string_view testo);
  const std::string& SL_STRRig() const { return modello_.SL_STRRig(); }
  void SL_STRVal(std::string_view testo);
  const std::string& SL_STRVal() const { return modello_.SL_STRVal(); }
  void SL_TITLEFont_Colore(uint32_t c);
  uint32_t SL_TITLEFont_Colore() const { return modello_.SL_TITLEFont_Colore(); }
  void SL_TITLEFont_Nome(std::string_view n);
  const std::string& SL_TITLEFont_Nome() const { return modello_.SL_TITLEFont_Nome(); }
  void SL_TITLEFont_Bold(bool v);
  bool SL_TITLEFont_Bold() const { return modello_.SL_TITLEFont_Bold(); }
  void SL_OTHERFont_Colore(uint32_t c);
  uint32_t SL_OTHERFont_Colore() const { return modello_.SL_OTHERFont_Colore(); }
  void SL_OTHERFont_Nome(std::string_view n);
  const std::string& SL_OTHERFont_Nome() const { return modello_.SL_OTHERFont_Nome(); }
  void SL_OTHERFont_Bold(bool v);
  bool SL_OTHERFont_Bold() const { return modello_.SL_OTHERFont_Bold(); }
  void SL_BACK_Color(uint32_t c);
  uint32_t SL_BACK_Color() const { return modello_.SL_BACK_Color(); }
  void SL_BARRA_Color(uint32_t c);
  uint32_t SL_BARRA_Color() const { return modello_.SL_BARRA_Color(); }
  void SL_BORDER_Color(uint32_t c);
  uint32_t SL_BORDER_Color() const { return modello_.SL_BORDER_Color(); }
  void SL_LambTy(bool v);
  bool SL_LambTy() const { return modello_.SL_LambTy(); }
  void SL_ShpBkVis(bool v);
  bool SL_ShpBkVis() const { return modello_.SL_ShpBkVis(); }

  // The elements as painted, brought to the widget's current size first.
  const ModelloSlideIndicatore& Modello();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  // As for the dial: a size change not yet delivered is applied before any use.
  void Sincronizza();

  ModelloSlideIndicatore modello_;
};
