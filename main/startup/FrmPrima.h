#pragma once
// The splash window of the main tool: shown at the very start, it fades out once the
// main window has loaded (FADEME), or closes at once when clicked. It also holds the
// brand's emblem, from which the main window takes its icon.
//
// The fade lowers the window's opacity by 25 levels out of 255 every 10 ms from 225
// (the levels seen are 255, 200, 175, ... 25) and closes two ticks after 25. Where
// the desktop cannot make a window translucent (no compositor, the offscreen
// platform) the fade is skipped: the splash closes at the next tick.

#include <QIcon>
#include <QTimer>
#include <QWidget>

#include "common/ModGlobFunct.h"
#include "main/startup/NomiMarchio.h"

class QLabel;

class FrmPrima : public QWidget {
  Q_OBJECT

 public:
  FrmPrima(const DatiMarchio& marchio, const ModGlobFunct::RecVersioneWindows& versione, QWidget* parent = nullptr);

  // Close at the next tick / fade out now.
  bool CLOSEMELOGO = false;
  bool FADEME = false;

  QLabel* Image1 = nullptr;
  QTimer Timer1;
  // The two emblems (brand A and brand B); never shown on the splash itself.
  QIcon piciconormale;
  QIcon picicotessaro;

  // The alpha level of the fade, 225 at load.
  int Livello() const { return livello_; }
  // Whether the fade is drawn (false: skipped). Set at load from the desktop.
  bool TrasparenzaDisponibile() const { return trasparenza_; }
  void ImpostaTrasparenza(bool disponibile) { trasparenza_ = disponibile; }

  // The emblem of the brand of this build.
  const QIcon& IconaMarchio() const;

  // True when the desktop can show translucent windows.
  static bool DesktopTrasparente();

 public slots:
  void Image1_Click();
  void Timer1_Timer();

 protected:
  void mousePressEvent(class QMouseEvent* evento) override;

 private:
  void Form_Load();
  void ImpostaFinestraTrasparente();
  void Scarica();

  const DatiMarchio& marchio_;
  const ModGlobFunct::RecVersioneWindows& versione_;
  int livello_ = 225;
  bool trasparenza_ = false;
};

namespace ModMain {

// True on the old systems that have neither translucent nor always-on-top windows
// the way the tool uses them ("Windows 95", "Windows 3.x", "Windows 98", "Win32s on
// Windows 3.1"); never on this platform.
bool SistemaVecchio(const ModGlobFunct::RecVersioneWindows& versione);

// Puts a window always on top (true) or back among the others (false); nothing on
// an old system. A window on screen stays where it is.
void ImpostaTopmostForm(QWidget& form, bool inPrimoPiano, const ModGlobFunct::RecVersioneWindows& versione);

}  // namespace ModMain
