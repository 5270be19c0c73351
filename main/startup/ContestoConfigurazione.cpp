#include "main/startup/ContestoConfigurazione.h"

MemorieConfigurazione::MemorieConfigurazione() {
  for (auto& colonna : MappaGas) colonna.fill(128);
}

namespace FileConfigurazione {

std::string MappaInMemoria(const MappaConfigurazione& mappa) {
  std::string m(static_cast<size_t>(BYTE_MAPPA), '\0');
  for (int r = 0; r < RIGHE; ++r)
    for (int c = 0; c < COLONNE; ++c)
      m[static_cast<size_t>(r * COLONNE + c)] = static_cast<char>(mappa[static_cast<size_t>(c)][static_cast<size_t>(r)]);
  return m;
}

void MemoriaInMappa(std::string_view memoria, MappaConfigurazione& mappa) {
  for (size_t k = 0; k < memoria.size() && k < static_cast<size_t>(BYTE_MAPPA); ++k)
    mappa[k % COLONNE][k / COLONNE] = static_cast<uint8_t>(memoria[k]);
}

}  // namespace FileConfigurazione

std::string DatiIdentita(const ModelloEcu& modello) {
  if (modello.TabellaBlocchi.empty()) return {};
  return modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta;
}
