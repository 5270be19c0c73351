/*
 * Gives bounds-checked access to the block table, which the constructor pads so that the fixed
 * block numbers can be used as indexes at once.
 */
#include "main/link/ModelloEcu.h"

#include <string>

ModelloEcu::ModelloEcu() { CompletaTabella(); }

int32_t ModelloEcu::Valore(int32_t blocco, int32_t elemento) const {
  if (blocco < 0 || static_cast<size_t>(blocco) >= TabellaBlocchi.size()) return 0;
  return TabellaBlocchi[static_cast<size_t>(blocco)].Valore(elemento);
}

bool ModelloEcu::ImpostaValore(int32_t blocco, int32_t elemento, int32_t valore) {
  if (blocco < 0 || static_cast<size_t>(blocco) >= TabellaBlocchi.size()) return false;
  return TabellaBlocchi[static_cast<size_t>(blocco)].ImpostaValore(elemento, valore);
}

void ModelloEcu::CompletaTabella() {
  // The Id is taken from the size before the push, so it equals the record's place; records
  // already present are left alone.
  while (TabellaBlocchi.size() < static_cast<size_t>(NUMERO_BLOCCHI)) {
    RecBloccoEcu vuoto;
    vuoto.Id = static_cast<int32_t>(TabellaBlocchi.size());
    vuoto.Nome = std::string(NomeBlocco(vuoto.Id));
    TabellaBlocchi.push_back(std::move(vuoto));
  }
}
