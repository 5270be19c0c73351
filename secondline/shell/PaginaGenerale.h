#pragma once
// The General page of the second-line tool's main window: the live values of the
// connected ECU (rpm, injection times and a bar pair per cylinder, temperatures,
// pressure, supply, lambda with its scale cursor, the fuel switch's LEDs, the key and
// gas-valve lamps, the compensation and dynamic-map notices) and the same values'
// short form in the "PARAMETRI" strip; the on-screen fuel switch, the injector
// choice, the trace recording and the buttons of the error, service, nozzle and
// viewer windows. The values come from LogicaFrmGenerale; this class only shows them.

#include <array>
#include <cstdint>

#include "secondline/shell/AmbientePaginaZU740.h"
#include "secondline/shell/LogicaFrmGenerale.h"
#include "secondline/shell/PaginaZU740.h"

class QComboBox;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class UCtrlBar;

class PaginaGenerale final : public PaginaZU740 {
  Q_OBJECT

 public:
  PaginaGenerale(AmbientePaginaZU740& ambiente, QWidget* genitore);
  void Evento(EventoFinestra evento, bool aperta) override;

  // Per-cylinder set-up: the bars and labels of the first nInj cylinders, all bars
  // at 0, the injector choice back to the mean.
  void IstanzaInj(int16_t nInj);
  const StatoLiveGenerale& StatoLive() const { return live_; }

  // ---- handlers
  void ImgLogo_MouseDown(bool striscia);
  void ImgLogo_MouseUp(bool striscia);
  void CmbInj_Click();
  void CmdPlay_Click();

 private:
  void CreaControlli();
  void CreaStriscia();
  void AggiornaGiri();
  void AggiornaTempiIniezione();
  void AggiornaLambda();
  void AggiornaLedCommutatore();
  void AggiornaSpieStato();
  void AggiornaTemperature();
  void AggiornaPressione();
  void AggiornaTensioneAlimentazione();
  void SegnalaAttesaTaratura();
  void LampeggiaTastoPlay();
  void CaricaErroriEcu();

  AmbientePaginaZU740& a_;
  ContestoSecondaLinea& c_;
  StatoLiveGenerale live_;
  bool lampeggioPlay_ = false;

 public:
  // Index 0 on the page, 1 in the strip.
  std::array<QLineEdit*, 2> TxtRpm{}, TxtInjTimePet{}, TxtInjTimeGas{}, TxtTmpVap{}, TxtTmpGas{}, TxtPressure{},
      TxtLambda{};
  QLineEdit* TxtSupply = nullptr;
  std::array<UCtrlBar*, 8> InjPetBar{}, InjGasBar{};
  std::array<QLabel*, 8> LblInj{};
  std::array<QFrame*, 7> ShpLevAct{};
  QFrame* ShpCalComm = nullptr;
  QFrame* ShpLevel = nullptr;
  QFrame* ShpLevelS = nullptr;
  QLabel* ImgLogo = nullptr;
  QLabel* ImgLogoS = nullptr;
  QLabel* LblCalInjTg = nullptr;
  QLabel* LblCalInjTp = nullptr;
  QLabel* ImgLambda1 = nullptr;
  QFrame* ShpLambda1 = nullptr;
  QLabel* LblParLambda = nullptr;
  QLabel* LblParLambdaMv = nullptr;
  QLabel* LblParRpm = nullptr;
  QLabel* LblSupVoltage = nullptr;
  std::array<QLabel*, 2> LblParGradi{};
  QLabel* LblParBar = nullptr;
  QLabel* LblParV = nullptr;
  QLabel* ImgCompAttiva = nullptr;
  QLabel* ImgAdatAttiva = nullptr;
  QFrame* ShpPrincipeSx = nullptr;
  QFrame* ShpPrincipeDx = nullptr;
  QCheckBox* CkbKey = nullptr;
  QCheckBox* CkbeV_01 = nullptr;
  QLabel* LblCompAttiva = nullptr;
  QLabel* LblAdatAttiva = nullptr;
  QComboBox* CmbInj = nullptr;
  QPushButton* CmdPlay = nullptr;
  QPushButton* CmdService = nullptr;
  QPushButton* CmdTabNoz = nullptr;
  QPushButton* CmdView = nullptr;
  QPushButton* CmdErrInj = nullptr;
};
