/*
 * Keeps two pieces of state for the whole process, the message counter and the temporary folder,
 * each built once and shared by successive inputs. A target passes its bytes to Scrivi, gives the
 * returned path to a reader and tests the outcome with Verifica. Failures here abort.
 */
#include "tests/fuzz/SupportoFuzz.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "common/ServizioMessaggi.h"

namespace Fuzz {
namespace {

class MessaggiMuti final : public ServizioMessaggi {
 public:
  RispostaMessaggio Mostra(const std::string&, PulsantiMessaggio pulsanti, IconaMessaggio,
                           const std::string&) override {
    ++mostrati;
    return Messaggi::PrimoPulsante(pulsanti);
  }
  size_t mostrati = 0;
};

MessaggiMuti& Muti() {
  static MessaggiMuti m;
  // Registers m once; being static, m outlives the call, so the pointer handed over stays valid
  // between inputs.
  static const bool installato = [] {
    Messaggi::ImpostaServizio(&m);
    return true;
  }();
  (void)installato;
  return m;
}

struct CartellaRun {
  CartellaRun() {
    std::string modello = (std::filesystem::temp_directory_path() / "gsk-fuzz-XXXXXX").string();
    // Replaces the six X characters in place, so modello is the real path only afterwards.
    if (!mkdtemp(modello.data())) {
      std::perror("mkdtemp");
      std::abort();
    }
    percorso = modello;
  }
  ~CartellaRun() {
    // With an error_code a failed removal doesn't throw, which in a destructor would terminate.
    std::error_code e;
    std::filesystem::remove_all(percorso, e);
  }
  std::string percorso;
};

// Installed before the first input, whatever the target calls first.
const bool g_pronto = (Muti(), true);

}  // namespace

const std::string& Cartella() {
  static CartellaRun c;
  return c.percorso;
}

std::string Scrivi(std::string_view nome, std::string_view dati) {
  // For "LNG/ConfigScale.ini" the LNG folder must already exist: ofstream creates none.
  std::string p = Cartella() + "/" + std::string(nome);
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(dati.data(), static_cast<std::streamsize>(dati.size()));
  // Closing flushes, so the test below also catches late write errors.
  f.close();
  if (!f) {
    std::fprintf(stderr, "cannot write %s\n", p.c_str());
    std::abort();
  }
  return p;
}

void Verifica(bool condizione, const char* cosa) {
  if (condizione) return;
  std::fprintf(stderr, "broken promise: %s\n", cosa);
  std::abort();
}

size_t MessaggiMostrati() { return Muti().mostrati; }

}  // namespace Fuzz
