/*
 * Derives what the injection-sequence page shows and writes from the ECU's block values. The
 * functions share no state of their own: the readers work on the model passed in, and the two list
 * builders need none. Loops over cylinders are bounded by NumeroCilindri, so an unfilled model
 * gives them nothing to visit.
 */
#include "main/pages/injection/LogicaSequenza.h"

#include <algorithm>

#include "main/link/BloccoEcu.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/ModLingue.h"

namespace LogicaSequenza {

namespace {

int32_t V(const ModelloEcu& m, int32_t blocco, int32_t elemento) { return m.Valore(blocco, elemento); }

}  // namespace

int32_t NumeroCilindri(const ModelloEcu& modello) {
  // A stored 12 becomes 8 and a stored -3 becomes 0.
  return std::clamp(V(modello, BLOCCO_CONFIGURAZIONE, 1), int32_t{0}, CANALI);
}

bool SequenzaAnticipata(const ModelloEcu& modello) {
  const int32_t tipo = V(modello, BLOCCO_SERVIZIO, ELEMENTO_TIPO);
  // The type is settled before the table is looked at: with type 1 or 2 even a table starting 1,
  // 0, 2, 3 gives false.
  if (tipo == 1 || tipo == 2) return false;
  const int32_t n = NumeroCilindri(modello);
  for (int32_t c = 0; c < n; ++c) {
    if (V(modello, BLOCCO_SERVIZIO, ELEMENTO_TABELLA + c) != c) return true;
  }
  return false;
}

bool CondizioneMarcia(const ModelloEcu& modello) {
  return (V(modello, BLOCCO_TEMPO_REALE, 37) & 0x01) != 0 && V(modello, BLOCCO_TEMPO_REALE, 32) >= GIRI_MINIMI &&
         V(modello, BLOCCO_STATO, 0) == 0 && V(modello, BLOCCO_STATO, 1) == 0;
}

std::optional<int32_t> CilindroNonAcquisibile(const ModelloEcu& modello) {
  const int32_t n = NumeroCilindri(modello);
  for (int32_t c = 0; c < n; ++c) {
    // The states are stored backwards: cylinder 0 is at element 16, cylinder 7 at element 9.
    const int32_t stato = V(modello, BLOCCO_CONFIGURAZIONE, 16 - c);
    if (stato == 0 || stato == 4) return c;
  }
  return std::nullopt;
}

TestiSequenza Testi(const ModelloEcu& modello, const std::string& titolo, const std::string& tipo1,
                    const std::string& tipo2, const std::string& tipoAltro) {
  const int32_t n = NumeroCilindri(modello);
  std::string ordine = "-";
  std::string uscite = "OUT: -";
  std::string canali = " CH: -";
  for (int32_t c = 0; c < n; ++c) {
    // Stored numbers count from 0 and are shown from 1: the order 0, 2, 3, 1 reads "-1-3-4-2-".
    // With no cylinders the single "-" stays.
    ordine += std::to_string(V(modello, BLOCCO_SERVIZIO, ELEMENTO_ORDINE + c) + 1) + "-";
    uscite += std::to_string(V(modello, BLOCCO_SERVIZIO, ELEMENTO_TABELLA + c) + 1) + "-";
    canali += std::to_string(c + 1) + "-";
  }
  const int32_t tipo = V(modello, BLOCCO_SERVIZIO, ELEMENTO_TIPO);
  const std::string& testoTipo = tipo == 1 ? tipo1 : tipo == 2 ? tipo2 : tipoAltro;
  return TestiSequenza{titolo + " " + testoTipo + "\n" + ordine, canali + "\n" + uscite};
}

ListaScrittura ListaSequenzaNormale() {
  ListaScrittura lista;
  for (int32_t c = 0; c < CANALI; ++c) lista.push_back(RecScrittura{c, ELEMENTO_TABELLA + c, 0});
  return lista;
}

ListaScrittura ListaCanale(int32_t canale, int32_t uscita) {
  return ListaScrittura{RecScrittura{uscita, ELEMENTO_TABELLA + canale, 0}};
}

std::string AvvisoCommutazione(const ModelloEcu& modello, const ClsLingue& dizionario) {
  const int16_t m = ModLingue::TrovaMarcatore(dizionario, "[Frm_Config]");
  auto didascalia = [&](int k) { return ModLingue::VoceDopoMarcatore(dizionario, m, k); };
  std::string testo;
  // Bit 1 alone decides: a value of 2 or 3 adds the line, 1 or 4 does not.
  if (V(modello, BLOCCO_CONFIGURAZIONE, 33) & 0x02)
    testo += didascalia(12) + ": " + dizionario.VoceDizionario(dizionario.IdLingua(), 55) + "\r\n";
  if (V(modello, BLOCCO_CONFIGURAZIONE, 41) != 0) testo += didascalia(11) + ": 0\r\n";
  if (V(modello, BLOCCO_CONFIGURAZIONE, 5) != 0) testo += didascalia(10) + ": 0\r\n";
  return testo;
}

}  // namespace LogicaSequenza
