#pragma once
// The simulated ECU on a pseudo-terminal: the program under test opens the slave
// side as its serial port (directly, or through a GSK_PORTE_DIR / GSK_FTDI_DIR link
// this object makes), and a thread of this object answers on the master side.
//
// The line is the ECU's: replies leave at the byte rate the client set on the port
// (10 bits a byte; 38400 baud is about 260 µs a byte), each byte written when its
// last bit would have arrived; bytes sent at a rate other than the ECU's own (38400
// unless set) are noise to it and get no answer. (A pseudo-terminal carries the rate
// and the stop bits a client sets, but not its data bits or parity, so only the rate
// is checked.) The scrambled protocol passes every
// byte through the ECU's copy of the substitution tables. The ECU never talks
// unasked.
//
// Tests set faults, inspect and change memory (under the simulator's lock, from any
// thread) and read the transcript: every frame received with its bytes' arrival
// times, and the bytes sent back with theirs.
//
//   SimulatoreEcu sim({.FileImpostazioni = "SetBrm.ini"});
//   ASSERT_TRUE(sim.Avvia(&errore));
//   sim.CollegaCom(cartellaPorte, 3);           // cartellaPorte/COM3 -> the pty
//   sim.GuastoProssime(Guasto::ConEsito(254), 2);
//   ... the program under test talks to COM3 ...
//   sim.AttendiScambi(3, 2'000'000);
//   sim.Accedi([](ModelloEcu& m) { EXPECT_EQ(m.Elemento(2, 0), 3); });

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/platform/PseudoTerminale.h"
#include "tools/ecusim/Guasti.h"
#include "tools/ecusim/ModelloEcu.h"
#include "tools/ecusim/Ricevitore.h"

namespace SimEcu {

struct OpzioniSimulatore {
  FamigliaEcu Famiglia = FamigliaEcu::Hw3;
  std::string FileImpostazioni;        // "[MSG]" definitions; empty: no data blocks
  bool Criptato = false;               // speaks the scrambled protocol only
  bool Cadenza = true;                 // replies paced at the line's byte rate
  int32_t BaudEcu = 38400;             // the rate the ECU's line runs at
  bool ControlloLinea = true;          // bytes at another rate are noise
  int64_t RitardoRispostaUs = 0;       // between a request's last byte and the reply
  int64_t LimiteIntervalloUs = 100000; // a frame whose bytes stop this long is dropped
  int64_t RitardoRiavvioUs = 0;        // silent time after a restart (flash end)
  size_t MassimoScambi = 10000;        // transcript entries kept (oldest dropped)
};

struct Scambio {
  std::string Richiesta;               // frame received, plain bytes
  std::vector<int64_t> TempiRichiesta; // arrival of each byte (µs, monotonic clock)
  bool ChecksumValido = true;
  bool Eseguita = false;               // the ECU carried it out
  bool ConGuasto = false;              // a fault rule shaped the reply
  std::string Risposta;                // plain bytes sent back (faults included)
  std::vector<int64_t> TempiRisposta;  // when each byte went out
  bool Concluso = false;               // the whole reply is out (or there is none)
};

// The name of the simulator's thread, by which a process that hosts it can tell it apart.
inline constexpr const char* NOME_THREAD = "ecusim";

class SimulatoreEcu {
 public:
  explicit SimulatoreEcu(OpzioniSimulatore opzioni = {});
  ~SimulatoreEcu();
  SimulatoreEcu(const SimulatoreEcu&) = delete;
  SimulatoreEcu& operator=(const SimulatoreEcu&) = delete;

  // Reads the definitions, opens the pseudo-terminal and starts answering. False
  // with the reason otherwise.
  bool Avvia(std::string* errore = nullptr);
  // Stops answering, removes the links it made, closes the pseudo-terminal.
  void Ferma();
  bool InFunzione() const { return thread_.joinable(); }

  // The slave side ("/dev/pts/N").
  const std::string& PercorsoPorta() const { return pty_.PercorsoSlave(); }

  // cartella/COMn as a link to the slave side (replacing a stale entry).
  bool CollegaCom(const std::string& cartella, int numero, std::string* errore = nullptr);
  // cartella/FTn as a link, with FTn.description and FTn.serial beside it.
  bool CollegaFtdi(const std::string& cartella, int indice, const std::string& descrizione = {},
                   const std::string& seriale = {}, std::string* errore = nullptr);

  // ---- faults
  void AggiungiGuasto(const RegolaGuasto& regola);
  void GuastoProssime(const Guasto& g, int volte = 1);              // the next requests, any command
  void GuastoComando(uint8_t comando, const Guasto& g, int volte = -1);
  void GuastoSempre(const Guasto& g);
  void RimuoviGuasti();
  // The ECU goes deaf: nothing received is answered until it is switched back.
  void ImpostaMuto(bool muto);

  // ---- line
  void ImpostaCriptato(bool criptato);
  void ImpostaCadenza(bool cadenza);
  void ImpostaRitardoRisposta(int64_t us);

  // ---- memory: f runs under the lock, against the live model
  void Accedi(const std::function<void(ModelloEcu&)>& f);
  std::string DatiBlocco(int numero);
  bool ImpostaDatiBlocco(int numero, std::string_view dati);

  // ---- transcript
  std::vector<Scambio> Scambi() const;
  size_t NumeroScambi() const;  // frames received since the start (or the last Azzera)
  void AzzeraScambi();
  // Waits until n exchanges are concluded (their reply fully out, or none due).
  bool AttendiScambi(size_t n, int64_t attesaUs) const;
  uint64_t ByteScartati() const;     // bytes the receiver dropped
  uint64_t ByteFuoriLinea() const;   // bytes that came at a rate not the ECU's
  uint64_t ByteNonScritti() const;   // reply bytes the line could not take (nobody read)

  const OpzioniSimulatore& Opzioni() const { return opzioni_; }

 private:
  struct ByteInUscita {
    uint8_t Filo;          // byte as it goes on the line
    uint8_t Chiaro;        // plain byte
    int64_t Quando;        // monotonic µs at which it is written
    uint64_t Scambio;      // absolute number of its exchange
  };
  void Ciclo();
  void Ricevuti(const uint8_t* b, size_t n, int64_t ora);
  void Rispondi(TramaRicevuta&& t, int64_t ora);
  void Ingoia(uint8_t b, int64_t ora);
  Scambio& NuovaVoce(std::string richiesta, std::vector<int64_t> tempi, bool checksumValido, uint64_t& numero);
  void Concludi(Scambio& voce);
  void Programma(const std::vector<PezzoUscita>& pezzi, uint64_t numero, Scambio& voce, int64_t ora, bool riavvio);
  void ScriviDovuti(int64_t ora);
  Scambio* Voce(uint64_t numero);
  int64_t TempoByteUs() const;
  void Sveglia();

  OpzioniSimulatore opzioni_;
  Piattaforma::PseudoTerminale pty_;
  std::thread thread_;
  int sveglia_ = -1;  // eventfd that wakes the thread
  bool ferma_ = false;

  mutable std::mutex mutex_;
  mutable std::condition_variable cambiato_;
  ModelloEcu modello_;
  RegoleGuasti regole_;
  Ricevitore ricevitore_;
  std::array<uint8_t, 256> tx_{}, rx_{};
  bool muto_ = false;
  int64_t mutoFinoA_ = 0;
  int ingoiare_ = 0;                     // bytes a stuck receiver still swallows
  uint8_t comandoBloccato_ = 0;          // the command of the request that got it stuck
  std::optional<uint64_t> voceIngoiata_; // the transcript entry of the swallowed bytes
  std::deque<ByteInUscita> uscita_;
  std::deque<Scambio> scambi_;
  uint64_t primoScambio_ = 0;    // absolute number of scambi_.front()
  uint64_t conclusi_ = 0;        // exchanges concluded, counted from the last Azzera
  uint64_t baseAzzera_ = 0;      // absolute number at the last Azzera
  uint64_t fuoriLinea_ = 0, nonScritti_ = 0;
  int32_t baudCliente_ = 38400;
  std::vector<std::string> collegamenti_;
};

}  // namespace SimEcu
