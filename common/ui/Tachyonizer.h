#pragma once
// Tachyonizer: the round dial gauge of the live pages. A needle swept clockwise over
// a 252-degree scale with seven marks and number labels, a large value text and two
// caption lines, inside an optional rim; needle and hub take the colour of the value
// zone. The geometry is ModelloTachyonizer's; this widget paints it.
//
// What does not move with the value (background, rim, marks, scale labels, captions)
// is painted once into a picture of the dial face, kept until its look or its size
// changes; a new value repaints only the needle's place, and only when the needle
// moved (it moves in whole degrees), and a new value text only the text's place.
//
// Use: create it, place it (Twips::Posiziona), set the appearance and scale
// properties, call Aggiorna_Parametri_Visuali and RiposizionaScala, then feed
// TK_ValOre (needle) and TK_ValCha (value text) on every refresh. Properties said to
// be stored in ModelloTachyonizer.h change nothing on screen until the next
// Aggiorna_Parametri_Visuali, resize or PlottaVal.

#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/ui/ModelloTachyonizer.h"

class Tachyonizer : public QWidget {
  Q_OBJECT

 public:
  // A gauge of 6000 x 6000 twips with every property at its default.
  explicit Tachyonizer(QWidget* parent = nullptr);

  void Aggiorna_Parametri_Visuali();
  void RiposizionaScala();
  void PlottaVal();

  void TK_ValOre(double valore);
  double TK_ValOre() const { return modello_.TK_ValOre(); }
  void TK_ValMin(double valore) { modello_.TK_ValMin(valore); }
  int32_t TK_ValMin() const { return modello_.TK_ValMin(); }
  void TK_ValMax(double valore) { modello_.TK_ValMax(valore); }
  int32_t TK_ValMax() const { return modello_.TK_ValMax(); }
  void TK_Val2ND(double valore) { modello_.TK_Val2ND(valore); }
  double TK_Val2ND() const { return modello_.TK_Val2ND(); }
  void TK_Val3RD(double valore) { modello_.TK_Val3RD(valore); }
  double TK_Val3RD() const { return modello_.TK_Val3RD(); }
  void TK_ValCha(std::string_view testo);
  const std::string& TK_ValCha() const { return modello_.TK_ValCha(); }
  void TK_Dida1(std::string_view testo);
  const std::string& TK_Dida1() const { return modello_.TK_Dida1(); }
  void TK_Dida2(std::string_view testo);
  const std::string& TK_Dida2() const { return modello_.TK_Dida2(); }
  void TK_Colore1(uint32_t c) { modello_.TK_Colore1(c); }
  uint32_t TK_Colore1() const { return modello_.TK_Colore1(); }
  void TK_Colore2(uint32_t c) { modello_.TK_Colore2(c); }
  uint32_t TK_Colore2() const { return modello_.TK_Colore2(); }
  void TK_Colore3(uint32_t c) { modello_.TK_Colore3(c); }
  uint32_t TK_Colore3() const { return modello_.TK_Colore3(); }
  void TK_Bordo_Scala(int32_t v) { modello_.TK_Bordo_Scala(v); }
  int32_t TK_Bordo_Scala() const { return modello_.TK_Bordo_Scala(); }
  void TK_Colore_Scala(uint32_t c) { modello_.TK_Colore_Scala(c); }
  uint32_t TK_Colore_Scala() const { return modello_.TK_Colore_Scala(); }
  void TK_Cerchio_Visible(bool v) { modello_.TK_Cerchio_Visible(v); }
  bool TK_Cerchio_Visible() const { return modello_.TK_Cerchio_Visible(); }
  void TK_Cerchio_Trasparente(bool v) { modello_.TK_Cerchio_Trasparente(v); }
  bool TK_Cerchio_Trasparente() const { return modello_.TK_Cerchio_Trasparente(); }
  void TK_Cerchio_SpessoreBordo(int32_t v) { modello_.TK_Cerchio_SpessoreBordo(v); }
  int32_t TK_Cerchio_SpessoreBordo() const { return modello_.TK_Cerchio_SpessoreBordo(); }
  void TK_Cerchio_ColoreBordo(uint32_t c) { modello_.TK_Cerchio_ColoreBordo(c); }
  uint32_t TK_Cerchio_ColoreBordo() const { return modello_.TK_Cerchio_ColoreBordo(); }
  void TK_Cerchio_ColoreInterno(uint32_t c) { modello_.TK_Cerchio_ColoreInterno(c); }
  uint32_t TK_Cerchio_ColoreInterno() const { return modello_.TK_Cerchio_ColoreInterno(); }
  void TK_Tachione_Trasparente(bool v) { modello_.TK_Tachione_Trasparente(v); }
  bool TK_Tachione_Trasparente() const { return modello_.TK_Tachione_Trasparente(); }
  void TK_Tachione_ColoreSfondo(uint32_t c) { modello_.TK_Tachione_ColoreSfondo(c); }
  uint32_t TK_Tachione_ColoreSfondo() const { return modello_.TK_Tachione_ColoreSfondo(); }
  void TK_Indicatore_Spessore(int32_t v) { modello_.TK_Indicatore_Spessore(v); }
  int32_t TK_Indicatore_Spessore() const { return modello_.TK_Indicatore_Spessore(); }
  void TK_ScalFont_Colore(uint32_t c) { modello_.TK_ScalFont_Colore(c); }
  uint32_t TK_ScalFont_Colore() const { return modello_.TK_ScalFont_Colore(); }
  void TK_ScalFont_Nome(std::string_view n) { modello_.TK_ScalFont_Nome(n); }
  const std::string& TK_ScalFont_Nome() const { return modello_.TK_ScalFont_Nome(); }
  void TK_ScalFont_Bold(bool v) { modello_.TK_ScalFont_Bold(v); }
  bool TK_ScalFont_Bold() const { return modello_.TK_ScalFont_Bold(); }
  void TK_CommFont_Colore(uint32_t c) { modello_.TK_CommFont_Colore(c); }
  uint32_t TK_CommFont_Colore() const { return modello_.TK_CommFont_Colore(); }
  void TK_CommFont_Nome(std::string_view n) { modello_.TK_CommFont_Nome(n); }
  const std::string& TK_CommFont_Nome() const { return modello_.TK_CommFont_Nome(); }
  void TK_CommFont_Bold(bool v) { modello_.TK_CommFont_Bold(v); }
  bool TK_CommFont_Bold() const { return modello_.TK_CommFont_Bold(); }
  void TK_MainFont_Colore(uint32_t c) { modello_.TK_MainFont_Colore(c); }
  uint32_t TK_MainFont_Colore() const { return modello_.TK_MainFont_Colore(); }
  void TK_MainFont_Nome(std::string_view n) { modello_.TK_MainFont_Nome(n); }
  const std::string& TK_MainFont_Nome() const { return modello_.TK_MainFont_Nome(); }
  void TK_MainFont_Bold(bool v) { modello_.TK_MainFont_Bold(v); }
  bool TK_MainFont_Bold() const { return modello_.TK_MainFont_Bold(); }

  // The geometry as painted, brought to the widget's current size first.
  const ModelloTachyonizer& Modello();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  // A widget that is not shown yet gets its resize event only when it is shown;
  // every entry point first brings the geometry to the current size, so the gauge
  // behaves as if each size change had been handled at once.
  void Sincronizza();
  QRectF AreaAgo() const;
  QRectF AreaValore() const;
  // The face changed: painted anew at the next paint, the whole gauge repainted.
  void FacciaCambiata();
  // Repaints the needle's old and new places when it moved or changed colour.
  void AgoSpostato(const Disegno::Linea& prima, const Disegno::Forma& centroPrima, const QRectF& areaPrima);
  void DipingiFaccia();

  ModelloTachyonizer modello_;
  QPixmap faccia_;
  bool facciaValida_ = false;
};
