#include "common/DialoghiFile.h"

namespace {

class DialoghiAnnullati final : public ServizioDialoghiFile {
 public:
  std::string Scegli(const RichiestaDialogoFile&) override { return {}; }
};

DialoghiAnnullati g_annullati;
ServizioDialoghiFile* g_servizio = nullptr;

}  // namespace

namespace DialoghiFile {

ServizioDialoghiFile& Servizio() { return g_servizio ? *g_servizio : g_annullati; }
void ImpostaServizio(ServizioDialoghiFile* servizio) { g_servizio = servizio; }

std::string Scegli(const RichiestaDialogoFile& r) {
  std::string scelto = Servizio().Scegli(r);
  if (!r.Salva) return scelto;
  // The leading "|" matters because the pattern is read after the first bar: "cbm" becomes
  // "|*.cbm" and yields ".cbm".
  return ConEstensioneDelFiltro(scelto, r.Estensione.empty() ? r.Filtro : "|*." + r.Estensione);
}

std::string ConEstensioneDelFiltro(const std::string& nome, const std::string& filtro) {
  const size_t barra = nome.find_last_of("/\\");
  const std::string ultimo = barra == std::string::npos ? nome : nome.substr(barra + 1);
  // A cancelled save stops here, so its empty path never becomes a bare ".cbm". Dots in folders
  // don't count: "v1.2/map" still gets an extension.
  if (ultimo.empty() || ultimo.find('.') != std::string::npos) return nome;
  // The first pattern: after the first "|", up to the next ";" or "|".
  const size_t inizio = filtro.find('|');
  if (inizio == std::string::npos) return nome;
  const size_t fine = filtro.find_first_of(";|", inizio + 1);
  const std::string modello =
      filtro.substr(inizio + 1, fine == std::string::npos ? std::string::npos : fine - inizio - 1);
  if (modello.size() < 3 || modello.compare(0, 2, "*.") != 0) return nome;
  const std::string estensione = modello.substr(1);
  if (estensione.find_first_of("*? ") != std::string::npos) return nome;
  return nome + estensione;
}

}  // namespace DialoghiFile
