#pragma once
// FrmCommutatore: the on-screen replica of the kit's dashboard fuel switch, a small
// borderless strip the main window keeps below the live monitor page. Seven LEDs
// over the switch button follow the switch-LED word of block 1 on every page tick
// (visible or not); a press on the button asks the main loop to change fuel, a press
// with Shift to set bit value 16 of block 15 element 5. It never talks to the ECU.

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "common/ui/ElementiDisegno.h"
#include "main/pages/shared/AmbientePagina.h"
#include "main/pages/switching/LogicaCommutatore.h"
#include "main/shell/FormPagina.h"


// The switch button picture: takes the presses, shows the flat or the 3-D look.
class ImmagineCommutatore final : public QWidget {
  Q_OBJECT

 public:
  explicit ImmagineCommutatore(QWidget* parent);
  void Picture(const QPixmap& immagine);
  const QPixmap& Picture() const { return immagine_; }
  // 0 flat, 1 3-D.
  void Appearance(int aspetto);
  int Appearance() const { return aspetto_; }

 signals:
  void MouseDown(bool shift);
  void MouseUp();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;

 private:
  QPixmap immagine_;
  int aspetto_ = 0;
};

class FrmCommutatore final : public FormPagina {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 1350;  // twips
  static constexpr int ALTEZZA_PROGETTO = 1500;
  static constexpr int LATO_LED = 120;
  static constexpr uint32_t COLORE_CONTORNO = 0x999999;
  static constexpr const char* FILE_IMMAGINE = "\\img\\switch.jpg";

  FrmCommutatore(const AmbientePagina& ambiente, QWidget* genitore);

  // Loads the picture file into ImgLogoS; any failure keeps the picture shown before.
  void CaricaImgCommutatore(const std::string& percorso);
  // Steps the blink phase when due and recolours the seven LEDs from block 1.
  void VisualizzaStatoCommutatore();
  void AggiornaRealTime() override { VisualizzaStatoCommutatore(); }

  // The clock of the blink phase (tests replace it); µs.
  std::function<double()> Orologio;

  // ---- Controls and painted shapes, by their design names.
  ImmagineCommutatore* ImgLogoS = nullptr;
  Disegno::Forma ShpLevelS;
  std::array<Disegno::Forma, LogicaCommutatore::NUMERO_LED> ShpLevAct{};
  Disegno::Forma SHP_Contorno;
  LogicaCommutatore::Lampeggio Lampeggio;

  // The picture built into the window, shown when no file gives one.
  static QPixmap ImmagineIncorporata();

 public slots:
  void ImgLogoS_MouseDown(bool shift);
  void ImgLogoS_MouseUp();

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void Sincronizza() override;

 private:
  class StratoLed;
  void Form_Load();
  void DimensionaAlone();
  void RestituisciFuocoMappetta();

  AmbientePagina amb_;
  StratoLed* strato_ = nullptr;
};
