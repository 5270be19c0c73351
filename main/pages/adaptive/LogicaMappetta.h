#pragma once
// The rules of the OBD small-map window FrmMappetta, free of widgets: the cells of the
// OBD correction map, the grid headings, the bank statuses and fuel trims of block 12,
// the load-region strips, the font steps, and the request server
// that turns the save, open and reset buttons into pending commands.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/BloccoEcu.h"
#include "main/link/ComandiPendenti.h"

class ClsLingue;

namespace LogicaMappetta {

inline constexpr const char* MARCATORE = "[Frm_MapObd]";
inline constexpr int RIGHE = 15;  // MAP rows
inline constexpr int FASCE = 8;   // rpm bands
inline constexpr int PRIMO_BYTE = 6;
inline constexpr int BYTE_MAPPA = 128;
inline constexpr uint32_t COLORE_PUNTO = 0x00FFFF;  // the operating-point cell
inline constexpr std::array<uint32_t, 3> COLORI_REGIONI{0x00FF00, 0x00FFFF, 0x0000FF};
inline constexpr const char* NON_DISPONIBILE = " - - ";
inline constexpr int32_t INTERVALLO_CAMPIONI_US = 2000000;

// Block 12 elements the window reads.
namespace Obd {
inline constexpr int32_t CENTRALINE = 0;        // OBD units that answer
inline constexpr int32_t LETTO_PID03 = 18;      // 19..22: PID 06..09 read
inline constexpr int32_t LETTO_PID06 = 19;
inline constexpr int32_t STATO_BANCO1 = 26;     // PID 03 first byte, 27 the second
inline constexpr int32_t STATO_BANCO2 = 27;
inline constexpr int32_t DATO_PID06 = 30;       // first data byte; +4 per PID up to 42
inline constexpr int32_t ULTIMO = 42;
}  // namespace Obd
// Block 14: the jump limit of MAP row r (1..15) is element 29 + r.
inline constexpr int32_t B14_SALTI_BASE = 29;

// Map cell (row 0..14, band 0..7) of a 0x20 reply held one character per byte: byte
// 6 + 8 row + band, signed; a byte the text does not reach is 0.
int32_t ValoreCella(std::string_view mappa, int riga, int fascia);

// Heading of column c (0..8): c x 512. Heading of row r (1..15): r x passo, a blank
// and the row's jump limit (block 14 element 29 + r; without that value the limit is
// left out).
std::string IntestazioneColonna(int colonna);
std::string IntestazioneRiga(int riga, int32_t passoRigaMap, const RecBloccoEcu& blocco14);

// The fuel-system status code 1..6 of a PID 03 byte: the lowest set bit of the first
// five wins, none gives 6.
int32_t CodiceStato(int32_t byteStato);

// A fuel trim as shown: A / 128 x 100 - 100 in single precision, one decimal, with
// the given decimal separator ("-25", "12,5").
std::string TestoCorrezione(int32_t a, const std::string& separatore);

// The six value labels with the two statuses' tooltips. A block shorter than the
// elements read counts as no OBD data.
struct ValoriObd {
  std::string StatoBanco1, StatoBanco2;  // LblPidVal03_B1 / _B2 (tooltip the same)
  std::array<std::string, 4> Correzioni; // LblPidVal06..09
  bool SoloTesti = false;  // no OBD unit: the tooltips stay as they are
};
ValoriObd CalcolaValoriObd(const RecBloccoEcu& blocco12, const RecBloccoEcu& blocco2, const ClsLingue& dizionario,
                           int32_t offsetDizionario, const std::string& separatore);

// The dictionary offset (marker + 1) and the four captions (short term, long term,
// bank 1, bank 2); offset -1 when the marker is missing.
struct Testi {
  int32_t Offset = -1;
  std::string BreveTermine, LungoTermine, Banco1, Banco2;
};
Testi LeggiTesti(const ClsLingue& dizionario);

// The three load-region strips beside the grid (twips). A strip whose height comes
// out 0 or less is hidden.
struct Striscia {
  int32_t Top = 0, Altezza = 0;
  bool Visibile = false;
};
std::array<Striscia, 3> CalcolaStrisce(uint8_t confine1, uint8_t confine2, int32_t topGriglia, int32_t altezzaGriglia,
                                       int32_t altezzaIntestazione, int32_t altezzaRiga);

// The font size for the window width in twips: 12 from 19001, 11 from 17626, 10
// from 15766, else 9.
int32_t DimensioneFont(int32_t larghezza);

// ---- The request server ------------------------------------------------------------

enum class Richiesta { Apri, Reset, Salva };

// What the server asks of its window and of the program.
struct AzioniRichieste {
  std::function<std::string()> ChiediFileApri;     // "" = cancelled
  std::function<std::string()> ChiediFileSalva;
  std::function<bool(const std::string&)> EsisteFile;
  std::function<bool()> ConfermaReset;
  std::function<bool(const std::string&)> ConfermaSostituzione;
  std::function<bool()> Offline;
  std::function<bool(const std::string&)> SalvaDaMemoria;  // offline save, at once
  std::function<void(bool offline)> AggiornaTitolo;
  std::function<void()> ErroreSalvataggio;                  // the offline save failed
};

// The 250 ms server: in a tick that finds the slot free it reserves it (104), serves
// one raised flag (open before reset before save) and frees the reservation. The
// dialogs let other commands run meanwhile, so a chosen command is kept and posted
// through RichiediComando, in that tick or the first later one with a free slot. While
// the slot is closed it touches nothing and drops the raised flags and the kept command.
class ServerRichieste {
 public:
  ServerRichieste(ComandiPendenti& comandi, AzioniRichieste azioni) : comandi_(comandi), azioni_(std::move(azioni)) {}

  void Richiedi(Richiesta r) { flag_[static_cast<int>(r)] = true; }
  bool Richiesto(Richiesta r) const { return flag_[static_cast<int>(r)]; }
  void Tick();
  // The command chosen and not posted yet (0 none).
  int32_t CodiceInAttesa() const { return codice_; }

 private:
  bool Servi();
  bool Posta();

  ComandiPendenti& comandi_;
  AzioniRichieste azioni_;
  std::array<bool, 3> flag_{};
  int32_t codice_ = 0;
  std::string file_;
};

}  // namespace LogicaMappetta
