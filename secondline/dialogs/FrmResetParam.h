#pragma once
// The reset to defaults question: the warning and three buttons, LPG, CNG and Esc. It
// only leaves the answer in StatoFrmZU315::RispostaResetParametri
// (secondline/shell/DomandaResetParametri.h) and closes; the Configuration page's
// "Reset All" waits for it. Closed any other way
// than by its buttons (the close box, the end of the program) it answers cancelled.

#include <QWidget>
#include <array>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/StatoFrmZU315.h"

class QLabel;
class QPushButton;

class FrmResetParam final : public QWidget {
  Q_OBJECT

 public:
  FrmResetParam(ContestoSecondaLinea& c, StatoFrmZU315& stato, QWidget* principale);

  // Shows the question non-modally, centred on its owner.
  void Apri();

  static constexpr int LARGHEZZA = 6480;
  static constexpr int ALTEZZA = 1875;

  QLabel* Label1 = nullptr;
  std::array<QPushButton*, 3> CmdTipoALim{};

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void CmdTipoALim_Click(int indice);

  ContestoSecondaLinea& c_;
  StatoFrmZU315& stato_;
  bool chiusoDaPulsante_ = false;
};
