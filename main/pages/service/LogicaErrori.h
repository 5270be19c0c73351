#pragma once
// The rules of the fault page (FrmError), free of widgets: the fault table the
// dictionary carries, the state texts drawn from block 4, the two flags per fault in
// block 15 and their click rules, the grid's column widths, and the hour counters and
// service interval of block 2 with the writes their buttons post.
//
// Fault f (grid row f + 1): first state in block 4 element f, second state in element
// f + 32, flags in block 15 element f + 15 (bit 0, bit 1). Block 4 holds the states
// of 32 faults only: a row past that, or past the elements a block is defined with,
// shows TESTO_NON_DISPONIBILE and never posts a write.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ElementiBlocchi/Errori.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ComandiPendenti.h"
#include "main/startup/ClsLingue.h"

namespace LogicaErrori {

inline constexpr std::string_view MARCATORE_INIZIO = "[ERROR_ECU_max_255]";
inline constexpr std::string_view MARCATORE_FINE = "[END_ERROR_ECU]";
inline constexpr std::string_view MARCATORE_SERVIZIO = "[FrmService]";
inline constexpr std::string_view MARCATORE_PAGINA = "[FrmErrEcu]";
inline constexpr std::string_view CHIAVE_INTERVALLI = "[CmbService]";
// A cell whose ECU element does not exist.
inline constexpr std::string_view TESTO_NON_DISPONIBILE = "n/a";

inline constexpr int32_t FAULT_INIETTORE = 20;    // row 21: states 1..8 name an injector
inline constexpr int32_t FAULT_CON_STATI = ElementiBlocchi::Errori::STATO_MEMORIZZATO;  // faults 0..31
inline constexpr int32_t ELEMENTO_PRIMO_FLAG = ElementiBlocchi::Servizio::GUASTI;
inline constexpr int32_t COLONNE_GRIGLIA = 9;
inline constexpr int32_t COLONNA_FLAG_BIT1 = 7;
inline constexpr int32_t COLONNA_FLAG_BIT0 = 8;

// Entry of "[FrmErrEcu]": a write asked before the blocks it is built from were read.
inline constexpr int VOCE_PAGINA_DATI_NON_LETTI = 9;
// Dictionary entries of the page (absolute, current language).
inline constexpr int16_t VOCE_NESSUN_INTERVALLO = 19;
inline constexpr int16_t VOCE_QUADRO_SPENTO = 42;

// Values the counter buttons send, and the mark of a new service interval.
inline constexpr int32_t RIAVVIO_CONTATORE = 65535;
inline constexpr int32_t BIT_NUOVO_INTERVALLO = ElementiBlocchi::Stato::BIT_NUOVO_INTERVALLO;

// One entry of the table: "description?state0|state1|state2".
struct VoceErrore {
  std::string Descrizione;              // trimmed; empty: the row is hidden
  std::array<std::string, 3> Stati{};   // as they stand
};

// The entry cut at the first "?" (what follows a second "?" dropped) and its state
// part at "|" (a fourth text dropped).
VoceErrore DividiVoce(std::string_view voce);

// The entries between the two markers of the current language (for each marker the
// last matching entry wins). None when a marker is missing; empty when the markers
// are adjacent or reversed.
std::optional<std::vector<VoceErrore>> TabellaErroriEcu(const ClsLingue& dizionario);

// "Err " and the fault number's last two digits: "Err 00" for row 1.
std::string EtichettaRiga(int32_t riga);

// The text a state value selects: 1 the second text, 2 the third, else the first;
// for fault 20 a value 1..8 is " Inj " + the injector number + the second text.
std::string TestoStato(int32_t fault, int32_t valore, const std::array<std::string, 3>& stati);

// The two state texts of a fault from block 4; TESTO_NON_DISPONIBILE for a fault
// whose elements block 4 does not have.
std::array<std::string, 2> TestiStatoFault(int32_t fault, const RecBloccoEcu& blocco4,
                                           const std::array<std::string, 3>& stati);

// Block 15's element of the fault's flags; none past the block's elements.
std::optional<int32_t> ElementoFlag(int32_t fault, const RecBloccoEcu& blocco15);

// The flag byte after a click on column 7 or 8 (bit 1 never stands without bit 0);
// none for another column.
std::optional<int32_t> NuovoValoreFlag(int32_t valore, int32_t colonna);

// Widths of columns 0..8 for a grid this wide (twips).
std::array<int32_t, COLONNE_GRIGLIA> LarghezzeColonne(int32_t larghezzaGriglia);

// The grid's font size from the unrounded running size: rounded, at most 11.
int32_t DimensioneFontGriglia(double dimensione);

// ---- Hour counters and service interval (block 2) ------------------------------------

// m minutes as hours "." two-digit minutes ("12.05").
std::string TestoTempo(int32_t minuti);

struct TestiContatori {
  std::string Gas;        // " 12.05"
  std::string Benzina;
  std::string AlService;  // " - - " without an interval; " - " before an overdue time
};
TestiContatori Contatori(const RecBloccoEcu& blocco2);

// The interval items of the table file: the line after each "[CmbService]" line split
// at "|" (the last such line wins); items that are not whole numbers are left out.
// None when no line matches.
std::optional<std::vector<std::string>> VociIntervalli(const std::vector<std::string>& righe);
// The hours of an interval item: a whole number below the new-interval bit, else none.
std::optional<int32_t> OreIntervallo(std::string_view voce);

// The combo entry of block 2's interval: 0 for no interval, the item k + 1 whose text
// is the interval, none when no item matches.
std::optional<int32_t> IndiceIntervallo(int32_t elemento9, const std::vector<std::string>& voci);

// The block-2 write lists of the four controls.
ListaScrittura ScritturaRiavvioGas();
ListaScrittura ScritturaRiavvioBenzina();
// The interval the ECU holds sent again as a new interval (bit 15 set whether or not
// element 9 carries it already).
ListaScrittura ScritturaRiavvioService(int32_t elemento9);
// Combo entry: 0 no interval, else the item's hours.
ListaScrittura ScritturaIntervallo(int32_t ore);

}  // namespace LogicaErrori
