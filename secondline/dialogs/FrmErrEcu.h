#pragma once
// The ECU error list window: a grid of the ECU's errors with the texts of their two
// states and, on an ECU with block 7, two enable switches per error; a button that
// clears the errors in the ECU. Its rules are LogicaFrmErrEcu's; while it is open the
// main window polls the error bytes.

#include <QPixmap>
#include <QWidget>
#include <array>

#include "secondline/dialogs/LogicaFrmErrEcu.h"
#include "secondline/shell/AmbientePaginaZU740.h"

class GrigliaZU740;
class QPushButton;
class QTimer;

class FrmErrEcu final : public QWidget {
  Q_OBJECT

 public:
  FrmErrEcu(AmbientePaginaZU740& ambiente, QWidget* proprietario);

  // Loads and shows the window, or brings it to the front when it is open.
  void Apri();
  const LogicaFrmErrEcu& Logica() const { return logica_; }

  // The icons of the enable cells: column 4 on, off, column 3 on, off, a hidden row.
  enum Icona { PctOn, PctOff, PctBackOn, PctBackOff, PctNull };
  const QPixmap& Pittogramma(Icona i) const { return icone_[i]; }

  // ---- handlers
  void AggiornaStati();
  void MSFlexGrid1_Click(int riga, int colonna);
  void CmdErrInjCanc_Click();

  GrigliaZU740* MSFlexGrid1 = nullptr;
  QPushButton* CmdErrInjCanc = nullptr;
  QPushButton* Command2 = nullptr;
  QTimer* Timer1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;

 private:
  void PreparaGriglia();
  void MostraAbilitazioni();
  void MostraRiga(int riga);

  AmbientePaginaZU740& a_;
  LogicaFrmErrEcu logica_;
  std::array<QPixmap, 5> icone_;
};
