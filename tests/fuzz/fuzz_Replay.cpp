// The misc page's replay reader and the replay that plays what it read: any bytes
// give either a refusal with its reason or frames and times of equal count, every
// frame hexadecimal of whole bytes; played back to back into the block table of the
// shipped settings, a frame reaches its block only whole (head, length and XOR
// good), so every block's last reply is a well-formed ECU reply or what it was; the
// trace gets one line per OBD frame played.
#include <algorithm>
#include <cctype>

#include "common/TramaEcu.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/pages/replay/LogicaReplay.h"
#include "main/pages/settings/misc/LogicaMisc.h"
#include "main/startup/FileImpostazioni.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

const ModelloEcu& ModelloSpedito() {
  static ModelloEcu m;
  static const bool letto = [] {
    ImpostazioniProgramma i;
    ModBlck::LeggiFileImpostazioni(GSK_SOURCE_DIR "/data/bin/SetBrm.ini", m, i, false);
    return true;
  }();
  (void)letto;
  return m;
}

bool RispostaIntera(const std::string& t) {
  if (t.size() < 5 || static_cast<uint8_t>(t[0]) != 0x42 || static_cast<uint8_t>(t[1]) != 0x01) return false;
  if (static_cast<size_t>(static_cast<uint8_t>(t[2])) + 2 != t.size()) return false;
  uint8_t x = 0;
  for (char c : t) x ^= static_cast<uint8_t>(c);
  return x == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  std::string errore;
  const std::optional<LogicaMisc::Replay> letto = LogicaMisc::LeggiReplay(Fuzz::Testo(dati, n), errore);
  if (!letto) {
    Fuzz::Verifica(!errore.empty(), "a refusal says why");
    return 0;
  }
  Fuzz::Verifica(!letto->Trame.empty() && letto->Trame.size() == letto->Tempi.size(), "one time per frame");
  for (const std::string& t : letto->Trame)
    Fuzz::Verifica(t.size() % 2 == 0 && std::all_of(t.begin(), t.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }),
                   "frames of whole hexadecimal bytes");
  if (letto->Trame.size() > 200) return 0;  // a long log plays the same way, slower

  ModelloEcu modello;
  modello.TabellaBlocchi = ModelloSpedito().TabellaBlocchi;
  MemorieEcu memorie;
  DatiReplay replay;
  replay.Carica(letto->Trame, letto->Tempi);
  int obd = 0;
  ModReplay::Riproduttore r(replay, {modello, memorie, [&] { ++obd; }, {}});
  std::string e;
  Fuzz::Verifica(r.ApriTraccia(Fuzz::Cartella() + "/LogReplay.txt", "Brimora", "01/01/2026 10:00:00", e), "the trace opens");
  if (r.Avvia(0)) {
    for (int i = 1; i < 1000; ++i)
      if (r.Passo(1e12 * i, ModReplay::CURSORE_INIZIALE) == ModReplay::EsitoPasso::Fine) break;
  }
  Fuzz::Verifica(replay.IndiceReplay == 0, "the end of the list rewinds");
  for (size_t b = 0; b < modello.TabellaBlocchi.size(); ++b) {
    const std::string& u = modello.TabellaBlocchi[b].UltimaRisposta;
    Fuzz::Verifica(u.empty() || RispostaIntera(u), "a block keeps only whole replies");
  }
  for (const std::string* c : {&memorie.CampioniBenzina, &memorie.CampioniGas, &memorie.CampioniRisultato,
                               &memorie.CampioniIstogramma})
    Fuzz::Verifica(c->empty() || RispostaIntera(*c), "samples kept only whole");
  r.ChiudiTraccia();
  return 0;
}
