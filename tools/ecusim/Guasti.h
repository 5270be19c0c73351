#pragma once
// Faults the simulated ECU can put into its replies, the rules that say which
// requests get them, and the shaping of one reply into the bytes that go on the line.
//
// A rule matches a command (or any) and holds for a number of matching requests (or
// always); the first rule that matches a request takes it, and uses up one of its
// turns. Frames that arrive with a wrong checksum are answered with status 255 and
// never consume a rule.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/ecusim/ModelloEcu.h"

namespace SimEcu {

struct Guasto {
  enum class Esecuzione { Automatica, Si, No };

  bool Silenzio = false;              // no reply
  std::optional<uint8_t> Esito;       // this status instead (254 and 255 drop the data)
  bool XorErrato = false;             // last byte not the XOR
  std::optional<uint8_t> Eco;         // this command echo (the XOR still fits)
  std::optional<uint8_t> Testa;       // this first byte, e.g. 0x44 (the XOR still fits)
  std::optional<uint8_t> Indirizzo;   // this second byte (the XOR still fits)
  bool RispostaBoot = false;          // the boot loader's short reply 42 01 04 cmd status xor
  std::string Prefisso;               // garbage before the frame
  std::string Coda;                   // bytes after the frame
  int Tronca = -1;                    // only the first n bytes of the frame go out
  int Divisione = -1;                 // after this many bytes (garbage included) ...
  int64_t PausaUs = 0;                // ... the line pauses this long
  int64_t RitardoUs = 0;              // extra time before the first byte
  // The ECU's receiver gets stuck: the request is answered with status 255 (not
  // carried out), then the next RicevitoreBloccato bytes that arrive are swallowed,
  // as a frame whose length the receiver misread, and answered with one more reply
  // of status 255 (as the bytes of a resynchronisation would be). 0: no effect.
  int RicevitoreBloccato = 0;
  // Whether the ECU carries the request out. Automatica: not when silent or with
  // status 254/255, otherwise yes.
  Esecuzione Esegui = Esecuzione::Automatica;

  bool RichiestaEseguita() const;

  static Guasto Silenzioso();
  static Guasto ConEsito(uint8_t esito);
  static Guasto ChecksumErrato();
  static Guasto EcoErrata(uint8_t eco);
  static Guasto TestaAlternativa(uint8_t testa = 0x44);
  static Guasto Spezzata(int dopo, int64_t pausaUs);
  static Guasto Spazzatura(std::string byte);
  static Guasto BootCorta();
  static Guasto Ritardata(int64_t us);
  static Guasto Troncata(int byte);
  static Guasto ConCoda(std::string byte);
  static Guasto Bloccato(int byteIngoiati);
};

struct RegolaGuasto {
  std::optional<uint8_t> Comando;  // nullopt: any command
  int Volte = 1;                   // matching requests it holds for; < 0: always
  Guasto Azione;
};

class RegoleGuasti {
 public:
  void Aggiungi(RegolaGuasto r) { regole_.push_back(std::move(r)); }
  void Svuota() { regole_.clear(); }
  size_t Numero() const { return regole_.size(); }
  // The fault for a request with this command, using up one turn; nothing when no
  // rule matches.
  std::optional<Guasto> Prendi(uint8_t comando);

 private:
  std::vector<RegolaGuasto> regole_;
};

// One stretch of the line: a pause, then bytes back to back.
struct PezzoUscita {
  int64_t PausaPrimaUs = 0;
  std::string Byte;
};

// The bytes of the reply to `comando`, faults applied (g may be null), in stretches.
// Empty when the ECU stays silent. Data too long for a frame become status 254.
std::vector<PezzoUscita> CostruisciUscita(uint8_t comando, const RispostaEcu& r, const Guasto* g,
                                          uint8_t esitoBoot);

// A rule from its text form, as the ecusim program's options and control commands
// take it: comma-separated items, e.g. "esito=254,cmd=0D,volte=2":
//   silenzio | esito=N | xor | eco=HH | testa=HH | indirizzo=HH | boot |
//   spazzatura=HEX | coda=HEX | tronca=N | divisa=N/US | ritardo=US | bloccato=N |
//   esegui=si|no | cmd=HH | volte=N | sempre
// (N and US decimal, HH and HEX hexadecimal). False with the reason otherwise.
bool AnalizzaRegola(const std::string& testo, RegolaGuasto& regola, std::string& errore);

}  // namespace SimEcu
