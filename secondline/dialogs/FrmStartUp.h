#pragma once
// The About window: the picture "\LNG\IMG.IMG", the text the opener writes (release,
// firmware of the ECU and of the file, the system, the ECU's commissioning numbers),
// Esc, and "Update firmware" blinking when the opener offers it. The window lays
// itself out around its picture (LogicaFrmStartUp) and hands the update request to the
// main window's firmware check.

#include <QWidget>
#include <string>

#include "secondline/dialogs/LogicaFrmStartUp.h"
#include "secondline/link/ContestoSecondaLinea.h"

class QLabel;
class QPushButton;
class QTimer;

class FrmStartUp final : public QWidget {
  Q_OBJECT

 public:
  static constexpr uint32_t ARANCIO = 0x000080FF;

  FrmStartUp(ContestoSecondaLinea& c, QWidget* proprietario);

  // The load: icon, picture, font, the layout around the picture, centred.
  void Form_Load();
  // What the opener does: the text, Esc shown, the window enabled, "Update firmware"
  // only when offered, then shown in front of its owner, not modal.
  void Mostra(const std::string& testo, bool offriAggiornamento);
  // A long run took the ECU (or gave it back): "Update firmware" is shut (or open
  // again); Esc stays.
  void ImpostaEsclusiva(bool impegnata);

  const LogicaFrmStartUp::DisposizioneFrmStartUp& Disposizione() const { return d_; }

  QLabel* LblBackGrd = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* LblVersioneVal = nullptr;
  QPushButton* CmdUpdateFrm = nullptr;
  QPushButton* Command1 = nullptr;
  QTimer* Timer1 = nullptr;

 private:
  void CmdUpdateFrm_Click();
  void Timer1_Timer();

  ContestoSecondaLinea& c_;
  LogicaFrmStartUp::DisposizioneFrmStartUp d_;
  bool acceso_ = false;
};
