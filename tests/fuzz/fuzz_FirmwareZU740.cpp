// The second-line tool's flash zones (Flash.ini) and firmware image (S2 records with
// the identity's address), read with the link offline. The input is Flash.ini, a 0
// byte and the image; without a 0 byte the same bytes are both. A read that fails
// says why; one that succeeds gives ordered zones within 16 MB, an image that spans
// them and an identity of 12 hexadecimal digits and at most 32 characters. The
// address list holds six-digit addresses, or one empty entry.
#include <algorithm>
#include <cctype>
#include <string>

#include "common/platform/File.h"
#include "secondline/link/ModComm.h"
#include "tests/fuzz/SupportoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);
  const size_t zero = testo.find('\0');
  const std::string_view zone = testo.substr(0, zero);
  const std::string_view immagine = zero == std::string_view::npos ? testo : testo.substr(zero + 1);

  static ContestoSecondaLinea c(Fuzz::Cartella());
  Piattaforma::CreaCartella(Fuzz::Cartella() + "/BIN");
  Fuzz::Scrivi("BIN/Flash.ini", zone);
  c.PercorsoFirmware = Fuzz::Scrivi("BIN/prova.frh", immagine);
  ClsComm& p = c.Comm;
  p.ComState = COM_OFFLINE;
  p.BFlash = {};
  p.LargFlash = 0;
  p.AdrFrmwarEcu.clear();

  std::string motivo;
  if (!ModComm::LeggiFirmwareEcu(c, &motivo)) {
    Fuzz::Verifica(!motivo.empty(), "a failed read says why");
  } else {
    Fuzz::Verifica(p.LargFlash >= 0 && p.LargFlash < (1 << 24), "the zones span at most 16 MB");
    Fuzz::Verifica(p.TableFlash.size() == static_cast<size_t>(p.LargFlash) + 1, "the image spans the zones");
    for (size_t z = 1; z < ClsComm::ZONE_FLASH && p.BFlash[z] != std::array<int32_t, 2>{}; ++z)
      Fuzz::Verifica(p.BFlash[z][0] > p.BFlash[z - 1][1] && p.BFlash[z][1] >= p.BFlash[z][0], "ordered zones");
    const std::string& id = p.FirmwareFle;
    Fuzz::Verifica(id.size() <= 12 + 32, "an identity of 38 bytes at most");
    Fuzz::Verifica(std::all_of(id.begin(), id.begin() + std::min<size_t>(12, id.size()),
                               [](char ch) { return std::isxdigit(static_cast<unsigned char>(ch)) != 0; }),
                   "the identity's head in hexadecimal");
    (void)p.FirmwareFleVersNum();
    (void)p.FirmwareFleDataStr();
    (void)p.DescProgettoFle_CODICE();
  }

  const std::vector<std::string> indirizzi = ModComm::ElencaIndirizziFirmware(c, c.PercorsoFirmware);
  Fuzz::Verifica(!indirizzi.empty(), "the address list holds an entry");
  for (const std::string& a : indirizzi)
    Fuzz::Verifica(a.size() == 6 || (a.empty() && indirizzi.size() == 1), "six-digit addresses, or one empty entry");
  return 0;
}
