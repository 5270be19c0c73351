#pragma once
// FRM_GSKConnected: the connection icon at the top left of the main window. IMG shows
// the session's link (five searching frames, offline, connected; the main window
// picks the picture on its page tick), the HOME button beside it opens the home
// menu, and a click on the picture opens the settings page through the main top bar.
//
// The seven pictures and the HOME picture are drawn here (the icon's own artwork):
// searching, a ring of five dots of which one is lit, turning; offline, a grey
// connector crossed out in red; connected, a green disc with a white tick.

#include <QLabel>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>

#include "common/ui/ElementiDisegno.h"

class PulsanteGsk;

// The picture control: a label that reports a click.
class ImmagineCliccabile final : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

 signals:
  void Click();

 protected:
  void mouseReleaseEvent(QMouseEvent* evento) override;
};

class FRM_GSKConnected final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 1500;  // twips
  static constexpr int ALTEZZA_PROGETTO = 750;
  static constexpr uint32_t COLORE_SFONDO = 0xDDDDDD;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr int NUMERO_IMMAGINI = 7;

  explicit FRM_GSKConnected(QWidget* parent);

  ImmagineCliccabile* IMG = nullptr;
  std::array<QPixmap, NUMERO_IMMAGINI> IMG_BUFFER;  // 0..4 searching, 5 offline, 6 connected
  PulsanteGsk* BUT_HOME = nullptr;
  Disegno::Forma SHP_Contorno;
  uint32_t BackColor = 0;

  // IMG takes the picture IMG_BUFFER(indice); the index shown is kept.
  void MostraImmagine(int32_t indice);
  int32_t ImmagineMostrata() const { return immagine_; }

  // The artwork, for a picture of lato x lato pixels.
  static QPixmap DisegnaImmagine(int32_t indice, int lato);
  static QPixmap DisegnaCasa(int lato);

 signals:
  // BUT_HOME: the home menu. IMG: the main top bar's button (4, the settings page).
  void SelezioneSchedaRichiesta(int32_t id);
  void PulsanteMenuRichiesto(int indice);

 public slots:
  void BUT_HOME_Click();
  void IMG_Click();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Form_Load();

  int32_t immagine_ = -1;
};
