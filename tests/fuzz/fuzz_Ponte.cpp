// The bridge's main loop over the tests' byte-queue pipe, with no port to open: any
// bytes from the main tool are taken as requests, and each request gets at most one
// reply, every reply a well-formed frame. The pipe's waits return at once, and once
// the requests are served the main tool's end of the pipe closes: an incomplete rest
// is then answered as it stands and the loop ends, as the bridge ends after its
// parent.
#include <cstdlib>
#include <filesystem>

#include "bridge/ContestoPonte.h"
#include "bridge/ModMain.h"
#include "common/ProtocolloPipe.h"
#include "tests/fuzz/SupportoFuzz.h"
#include "tests/support/CanaleFinto.h"

namespace {

// No port and no FTDI device: two empty folders of this run.
const std::string& Cartella() {
  static const std::string c = [] {
    const std::string radice = Fuzz::Cartella();
    std::filesystem::create_directories(radice + "/porte");
    std::filesystem::create_directories(radice + "/ftdi");
    setenv("GSK_PORTE_DIR", (radice + "/porte").c_str(), 1);
    setenv("GSK_FTDI_DIR", (radice + "/ftdi").c_str(), 1);
    // Short reply windows and no resends: a request for the ECU ends at once.
    Fuzz::Scrivi("SetCom.ini", "[AttesaGlobale_usec]\r\n1000\r\n[NumResend]\r\n0\r\n[Idle_usec]\r\n100\r\n");
    return radice;
  }();
  return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  size_t richieste = 1;  // an incomplete rest is taken as it is in the end
  {
    std::string buffer(testo), trama;
    while (ProtocolloPipe::EstraiTrama(buffer, false, trama) != ProtocolloPipe::EsitoEstrazione::Incompleta)
      ++richieste;
  }
  if (richieste > 8) return 0;  // a few requests per input keep the run fast

  CanaleFinto canale;
  canale.senzaAttese = true;
  Ponte::ContestoPonte c(canale);
  Ponte::ModMain::AvviaPonte(c, Cartella());
  canale.ingresso.assign(testo);
  bool attivo = true;
  for (int passo = 0; attivo && passo < 3 * static_cast<int>(richieste) + 2; ++passo) attivo = Ponte::ModMain::PassoPonte(c);
  canale.fine = true;
  for (int passo = 0; attivo && passo < 4; ++passo) attivo = Ponte::ModMain::PassoPonte(c);
  Fuzz::Verifica(!attivo, "the loop ends once the main tool's pipe is closed");
  Ponte::ModMain::ChiudiPonte(c);

  size_t risposte = 0;
  std::string trama;
  while (ProtocolloPipe::EstraiTrama(canale.uscita, true, trama) == ProtocolloPipe::EsitoEstrazione::Trama) {
    RecRispostaPipe r;
    Fuzz::Verifica(ProtocolloPipe::DecodificaRisposta(trama, r) != 1, "a reply frame is well formed");
    ++risposte;
  }
  Fuzz::Verifica(canale.uscita.empty(), "nothing but whole replies is written");
  Fuzz::Verifica(risposte <= richieste, "at most one reply per request");
  return 0;
}
