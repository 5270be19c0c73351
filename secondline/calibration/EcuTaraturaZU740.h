#pragma once
// The guided calibration's exchanges over the tool's own link, each at once
// (ModComm::InviaEAttendiRisposta, whose wait lets the window run).

#include "secondline/calibration/LogicaTaratura.h"
#include "secondline/link/ContestoSecondaLinea.h"

class EcuTaraturaZU740 final : public EcuTaratura {
 public:
  explicit EcuTaraturaZU740(ContestoSecondaLinea& c) : c_(c) {}
  bool ScriviBlocco2() override;
  bool ScriviBlocco3() override;
  bool InviaModoEcu() override;
  bool InviaModoRun() override;
  bool InviaModoSlave() override;
  // Up to three reads, each with the reply wait of a re-read.
  bool RileggiMem2() override;
  void CommutaCarburante() override;
  bool LeggiTabellaCorrezione() override;
  bool ScriviTabellaCorrezione() override;
  bool CancellaCampioniGas() override;
  bool AzzeraCampioniCorretti() override;

 private:
  ContestoSecondaLinea& c_;
};
