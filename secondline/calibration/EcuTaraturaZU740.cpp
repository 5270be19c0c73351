/*
 * Serves the calibration logic by passing the shared context to the ModZU315 and ModComm functions
 * and handing back their success or failure. It keeps only a reference to that context, which must
 * outlive the object.
 */
#include "secondline/calibration/EcuTaraturaZU740.h"

#include "common/ModGlobFunct.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Campioni.h"
#include "secondline/model/ModZU315Correzione.h"

namespace {
// Frames written as hexadecimal text; they are converted to bytes just before sending.
constexpr const char* TRAMA_RUN = "410204050042";
constexpr const char* TRAMA_SLAVE = "410204040043";
constexpr int TENTATIVI_RILETTURA = 3;
constexpr double ATTESA_RILETTURA_US = 1000000;
}  // namespace

bool EcuTaraturaZU740::ScriviBlocco2() { return ModZU315::RichiediScritturaBlocco(c_, 2); }
bool EcuTaraturaZU740::ScriviBlocco3() { return ModZU315::RichiediScritturaBlocco(c_, 3); }
bool EcuTaraturaZU740::InviaModoEcu() { return ModZU315::InviaModoEcu(c_); }
bool EcuTaraturaZU740::InviaModoRun() {
  return ModComm::InviaEAttendiRisposta(c_, ModGlobFunct::ConvertiEsadecimaleInTesto(TRAMA_RUN));
}
bool EcuTaraturaZU740::InviaModoSlave() {
  return ModComm::InviaEAttendiRisposta(c_, ModGlobFunct::ConvertiEsadecimaleInTesto(TRAMA_SLAVE));
}
// Stops at the first read that succeeds; false means that all three failed.
bool EcuTaraturaZU740::RileggiMem2() {
  c_.Comm.AttesaGlobale_usec = ATTESA_RILETTURA_US;
  bool letto = false;
  for (int i = 0; i < TENTATIVI_RILETTURA && !letto; ++i) letto = ModZU315::RichiediLetturaBlocco(c_, 2);
  // The wait belongs to the shared link, so it goes back to its default after success and failure
  // alike; otherwise later exchanges would keep the re-read's wait.
  c_.Comm.AttesaGlobale_usec_Default();
  return letto;
}
void EcuTaraturaZU740::CommutaCarburante() { ModZU315::CommutaCarburante(c_); }
bool EcuTaraturaZU740::LeggiTabellaCorrezione() { return ModZU315::LeggiTabellaCorrezione(c_); }
bool EcuTaraturaZU740::ScriviTabellaCorrezione() { return ModZU315::ScriviEVerificaTabellaCorrezione(c_); }
bool EcuTaraturaZU740::CancellaCampioniGas() { return ModZU315::CancellaCampioniGas(c_); }
bool EcuTaraturaZU740::AzzeraCampioniCorretti() { return ModZU315::AzzeraCampioniCorretti(c_); }
