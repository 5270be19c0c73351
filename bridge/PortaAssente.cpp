// The port side of the bridge while no port layer is linked: no COM port and no FTDI
// device exists, so every open fails the way a missing port fails, the device list
// is empty, an ECU exchange fails at once and a scan finds nothing. The pipe side of
// the bridge answers every command from these results exactly as for a closed port.

#include <string>

#include "bridge/ModCom.h"
#include "bridge/ModMain.h"

namespace Ponte {

namespace ModCom {

bool ApriPorta(ContestoPonte& c) {
  if (c.PortaCom != 0) {
    ScriviLogRxTx(c, "APERTURA ", "[COM" + std::to_string(c.PortaCom) + "]");
    // What the system answers for a port that does not exist: an invalid handle and
    // "file not found".
    ScriviLogRxTx(c, "CreateFile Error#", "-1");
    ScriviLogRxTx(c, "GetLastError ", "2");
    ScriviLogRxTx(c, "LastDllError ", "2");
    FileHandleVerificaChiusura(c);
  } else {
    ScriviLogRxTx(c, "APERTURA ", "[USB ID" + std::to_string(c.IndiceUsb) + "]");
    ScriviLogRxTx(c, "FT_Open Error#", "2");  // device not found
  }
  return false;
}

bool ChiudiPorta(ContestoPonte& c) {
  bool chiusa = false;
  if (c.HandlePorta != 0 && ChiudiHandleTenuto(c, c.HandlePorta)) {
    c.HandlePorta = 0;
    AzzeraFileHandle(c);
    chiusa = true;
  }
  // The device list, rebuilt at every close: no device.
  c.NumeroDispositiviUsb = 0;
  c.SerialiUsb.assign(1, std::string());
  c.DescrizioniUsb.assign(1, std::string());
  return chiusa;
}

bool InviaRiceviEcu(ContestoPonte& c, std::string_view, std::string& risposta, uint8_t) {
  risposta.clear();
  c.StatoLink = LINK_PONTE_ASSENTE;
  ChiudiPorta(c);
  return false;
}

int32_t CercaCentralinaSuCom(ContestoPonte&, const std::string&, std::string& risposta) {
  risposta.clear();
  return -1;
}

bool ChiudiHandleTenuto(ContestoPonte&, int32_t) { return false; }

}  // namespace ModCom

namespace ModMain {

int32_t ConnettiCentralina(ContestoPonte& c, int32_t porta) {
  ModCom::ChiudiPorta(c);
  c.IndiceUsb = 0;
  c.PortaCom = static_cast<uint8_t>(porta);
  c.RispostaIdentificazione.clear();
  if (!ModCom::ApriPorta(c)) ModCom::ChiudiPorta(c);
  // A connect always ends any reply window set by command 8.
  c.AttesaGlobaleCorrente = c.Impostazioni.AttesaGlobale_usec;
  return 0;
}

}  // namespace ModMain

}  // namespace Ponte
