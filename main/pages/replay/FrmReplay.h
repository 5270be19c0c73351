#pragma once
// FrmReplay: the small tool window, owned by the main window, that plays a saved log
// back into the live block table (see LogicaReplay.h): play, stop, fast play and the
// stretch slider (1 to 199 per cent of the recorded pace). Its 1 ms clock hands the
// frames to the block decoder one per tick; fast play runs through them back to back
// inside one tick, letting window messages through between two frames. The caption
// shows the time in ms of the frame last played.
//
// The window never talks to the ECU: the misc page's loader took the session offline.
// Closing it stops the replay and closes the trace; the log and the position stay.

#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

#include "main/pages/replay/LogicaReplay.h"
#include "main/pages/shared/AmbientePagina.h"

class PulsanteGsk;
class QSlider;
class QTimer;

class FrmReplay final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 2640;  // twips
  static constexpr int ALTEZZA_PROGETTO = 2085;
  static constexpr uint32_t COLORE_SFONDO = 0xFAD5C7;

  // The installer's messages.
  static constexpr const char* TESTO_NIENTE_DA_RIPRODURRE =
      "The log holds fewer than two frames: there is nothing to play.";
  static constexpr const char* TESTO_SENZA_TRACCIA = "The replay plays without its trace file.";
  static constexpr const char* TESTO_TRAME_SCARTATE = " damaged frames of the log were skipped.";

  FrmReplay(const AmbientePagina& ambiente, QWidget* proprietario);
  ~FrmReplay() override;

  // The load: the trace file created anew (a failure is reported, the replay still
  // plays), the clock off, centred on the main window. The caller shows the window.
  void Carica();
  bool Caricata() const { return caricata_; }

  // The microsecond clock (replaceable for tests).
  std::function<double()> Orologio;

  const ModReplay::Riproduttore& Riproduttore() const { return riproduttore_; }

  // ---- Controls, by their design names.
  PulsanteGsk* CmdP = nullptr;
  PulsanteGsk* CmdS = nullptr;
  PulsanteGsk* CmdSpeed = nullptr;
  QSlider* Slider1 = nullptr;
  QTimer* Timer1 = nullptr;

 public slots:
  void CmdP_Click();
  void CmdS_Click();
  void CmdSpeed_Click();
  void Timer1_Timer();

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Ferma();
  void MostraTempo();
  ModReplay::Riproduttore::Uscite Uscite();

  AmbientePagina amb_;
  ModReplay::Riproduttore riproduttore_;
  bool caricata_ = false;
  bool nelTick_ = false;
};
