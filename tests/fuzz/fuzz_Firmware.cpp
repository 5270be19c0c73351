// The firmware image (Motorola S2 records, plain or scrambled) and its sector file.
// The first input byte gives the length of the sector file, the rest is the image:
// the sector table never holds more than its 14 rows, and the identity read is the
// 38 identity bytes or the "none" text.
#include <algorithm>

#include "main/startup/IdentitaFirmware.h"
#include "main/startup/PercorsiProgramma.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  if (n < 1) return 0;
  const size_t lunghezzaSettori = std::min<size_t>(dati[0], n - 1);
  PercorsiProgramma p;
  p.PercorsoFlash = Fuzz::Scrivi("Flash.ini", Fuzz::Testo(dati + 1, lunghezzaSettori));
  p.PercorsoFlashHw5 = p.PercorsoFlash;
  p.PercorsoFirmwareHw3 = Fuzz::Scrivi("Hw3.frh", Fuzz::Testo(dati + 1 + lunghezzaSettori, n - 1 - lunghezzaSettori));
  p.PercorsoFirmwareHw5 = p.PercorsoFirmware48P = p.PercorsoFirmwareHw3;

  DatiFirmware f;
  if (ModMain::CaricaSettoriFlash(p.PercorsoFlash, f)) {
    Fuzz::Verifica(f.DimensioneFlash >= 0, "the flash size is not negative");
  }
  for (int32_t famiglia : {0, 1}) {
    DatiFirmware firmware;
    const std::string identita = ModMain::LeggiIdentitaFirmware(famiglia, p, firmware);
    Fuzz::Verifica(identita.size() == 38 || identita == ModMain::IdentitaFirmwareAssente(), "an identity or none");
    Fuzz::Verifica(firmware.ImmagineFirmware.size() <= 64u * 1024 * 1024, "the image stays bounded");
  }
  return 0;
}
