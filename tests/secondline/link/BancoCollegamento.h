#pragma once
// The second-line link on a virtual clock and a scripted line: a root folder with its
// "BIN" folder, the context over them, the guarded 1 ms tick, a message service that
// records the boxes, and readers of the trace.

#include <string>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/ModComm.h"
#include "tests/secondline/support/PortaFinta.h"
#include "tests/secondline/support/TimerCollegamento.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

namespace BancoSecondaLinea {

inline std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }
inline std::string Da(std::string_view h) { return ModGlobFunct::ConvertiEsadecimaleInTesto(h); }
inline std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}
inline std::string Richiesta(uint8_t comando, std::string_view dati = {}) {
  return ModBlck::CostruisciTramaEcu(0x41, 0x02, comando, dati);
}
inline std::string Risposta(uint8_t comando, std::string_view dati = {}, uint8_t esito = 0) {
  return TramaEcu::CostruisciRisposta(comando, esito, dati);
}
// The reply a good ECU gives a request: its command echoed, status 0, no data.
inline std::string Eco(const std::string& richiesta) { return Risposta(static_cast<uint8_t>(richiesta[3])); }

// The trace's lines without their quotes, and with the time taken off the event lines.
std::vector<std::string> Eventi(const std::string& traccia);
// True when the lines hold `attese` one after the other (other lines between them).
bool InOrdine(const std::vector<std::string>& righe, const std::vector<std::string>& attese);
size_t Conta(const std::vector<std::string>& righe, const std::string& riga);

}  // namespace BancoSecondaLinea

struct BancoCollegamento {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  MessaggiFinti messaggi;
  OrologioVirtuale orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  TimerCollegamento timer{c};

  // Settings read from the given SetCom.ini text (no file at all for nullptr) and an
  // ECU that echoes every request; the tick runs once AvviaTimer is called.
  explicit BancoCollegamento(const char* setCom = "");
  void AvviaTimer() { orologio.ImpostaTimer(&timer); }
  std::string Traccia() const { return LeggiTutto(cartella.File("BIN/RxTx.TXT")); }
  std::vector<std::string> Eventi() const { return BancoSecondaLinea::Eventi(Traccia()); }
  // Ticks until the link is idle with an answering ECU.
  bool Connetti(double massimoUs = 5e6);
};
