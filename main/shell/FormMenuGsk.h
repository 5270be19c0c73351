#pragma once
// What the home menu, the two top bars and the language bar have in common: a
// borderless child form with a background colour and picture, the frame rectangle
// over the whole form (SHP_Contorno), key preview for Esc (back to the home menu)
// and the layout rule of a resize (every control scaled by the width and height
// ratios against the last size, optionally its font by the width ratio).

#include <QPixmap>
#include <QWidget>
#include <cstdint>

class NavigazioneMenu;

class FormMenuGsk : public QWidget {
  Q_OBJECT

 public:
  // Size in twips; scalaFont: a resize also scales the controls' fonts.
  FormMenuGsk(QWidget* parent, NavigazioneMenu& navigazione, int larghezzaTwips, int altezzaTwips, bool scalaFont);

  // Form state of the layout rule.
  int LarghezzaRicordata() const { return larghezza_; }   // whole twips
  int AltezzaRicordata() const { return altezza_; }
  float ScalaFont() const { return scalaFont_; }

  void ImpostaSfondo(uint32_t colore, const QPixmap& immagine);
  void BordoContorno(uint32_t colore) { bordoContorno_ = colore; update(); }
  uint32_t BordoContorno() const { return bordoContorno_; }

 protected:
  // Remembers the current size (load).
  void RicordaDimensioni();
  // Key preview: a key-up of Esc on the form or any of its controls opens the home
  // menu. Controls created after the constructor are hooked by this call.
  void AnteprimaTasti();

  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  bool eventFilter(QObject* oggetto, QEvent* evento) override;

  NavigazioneMenu& navigazione_;

 private:
  void Tasto(int codice);

  int larghezza_ = 0;
  int altezza_ = 0;
  float scalaFont_ = 1.0f;
  bool conScalaFont_;
  QPixmap sfondo_;
  uint32_t bordoContorno_ = 0x999999u;
};
