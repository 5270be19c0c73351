// The bridge's settings file SetCom.ini: any bytes give a poll table of at least one
// entry with periods that fit 32 bits in microseconds; a file that gives no setting
// is told in one line.
#include "bridge/ContestoPonte.h"
#include "bridge/ModCom.h"
#include "tests/fuzz/SupportoFuzz.h"

namespace {

class CanaleMuto final : public Ponte::CanalePipe {
 public:
  long ByteDisponibili() override { return 0; }
  std::string Leggi(size_t) override { return {}; }
  bool Scrivi(std::string_view) override { return true; }
  void AttendiRichiesta(int64_t) override {}
  bool FineIngresso() const override { return true; }
  bool GenitoreCambiato() const override { return false; }
  void Chiudi() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string percorso = Fuzz::Scrivi("SetCom.ini", Fuzz::Testo(dati, n));
  CanaleMuto canale;
  Ponte::ContestoPonte c(canale);
  c.Cartella = Fuzz::Cartella();
  Fuzz::Verifica(Ponte::ModCom::LeggiSetCom(c, percorso), "an existing file is read");
  Fuzz::Verifica(!c.TabellaPolling.empty(), "the poll table holds an entry");
  for (const auto& e : c.TabellaPolling) Fuzz::Verifica(e.PeriodoMs >= 0 && e.PeriodoMs <= 2147483, "period fits");
  Fuzz::Verifica(c.AttesaGlobaleCorrente == c.Impostazioni.AttesaGlobale_usec, "the current wait is the file's");
  return 0;
}
