#pragma once
// Between the PID table and the scan tool's grid: which PIDs the car supports and the
// gas ECU monitors (block 19), the monitored list rebuilt from the installer's choice
// with its write list and selection file, the three fillings of the grid, and the
// text of a PID's value. No widgets: the grid is reached through GrigliaTester.

#include <cstdint>
#include <string>
#include <string_view>

#include "main/link/BloccoEcu.h"
#include "main/link/ComandiPendenti.h"
#include "main/session/DescrizioniTester.h"

namespace ModTester {

// Block 19: the monitored list (one PID number per slot, 0 = free) and the
// supported-PID bitmap (PID n at element 20 + (n - 1) / 8, bit 0x80 >> (n - 1) % 8).
inline constexpr int32_t SLOT_MONITORATI = 16;
inline constexpr int32_t PRIMO_SLOT_INSTALLATORE = 8;
inline constexpr int32_t PRIMO_ELEMENTO_SUPPORTATI = 20;

enum class ImmagineCella { Nessuna, AlberoChiuso, AlberoAperto, Spento, Acceso, SpentoFisso, AccesoFisso };
enum class AllineamentoCella { Sinistra, Centro, Destra };

// The grid as the fillings use it: rows and columns from 0, row 0 the header.
class GrigliaTester {
 public:
  virtual ~GrigliaTester() = default;
  virtual void Svuota() = 0;  // every cell's text and picture
  virtual void Ridisegno(bool attivo) = 0;
  virtual void ImpostaColonne(int32_t n) = 0;
  virtual void ImpostaRighe(int32_t n) = 0;
  virtual int32_t NumeroRighe() const = 0;
  virtual int32_t Larghezza() const = 0;  // twips
  virtual void LarghezzaColonna(int32_t colonna, int32_t twips) = 0;
  virtual void Testo(int32_t riga, int32_t colonna, const std::string& testo, AllineamentoCella a) = 0;
  virtual void Immagine(int32_t riga, int32_t colonna, ImmagineCella immagine, AllineamentoCella a) = 0;
  virtual void NascondiRiga(int32_t riga) = 0;  // height 0
  virtual int32_t RigaCorrente() const = 0;
  virtual int32_t RigaFineSelezione() const = 0;
  // The current cell at (riga, colonna), the selection from it to (rigaFine, colonnaFine).
  virtual void Seleziona(int32_t riga, int32_t colonna, int32_t rigaFine, int32_t colonnaFine) = 0;
};

// The grid's header texts (the scan tool's dictionary entries 7 and 8).
struct TitoliGriglia {
  std::string Pid;
  std::string Descrizione;
};

// Supportato, Monitorato and Slot of every record from block 19 (PID 0 is never
// supported; a PID standing in two slots takes the lower).
void AggiornaPidSupportati(const RecBloccoEcu& blocco19, TabellaPid& tabella);

// Fixed PIDs (slots 0..7): 0x03, 0x06, 0x07, 0x08, 0x09, 0x04, and 0x01 in the first
// record of its group; the installer cannot switch them.
bool VerificaPidFisso(const RecPid& pid);

// Whether the PID may be monitored: fixed, or its number already in one of elements
// 8..15, or one of them free.
bool VerificaSlotDisponibile(const RecBloccoEcu& blocco19, const RecPid& pid);

// Rebuilds elements 0..15 of block 19 from the records monitored and supported (fixed
// PIDs to their slots, the others to 8..15 in table order; a group takes one slot; a
// choice past the eighth is dropped), corrects the marks and fills the write list
// (16 entries; PID 0x01 goes to slot 7 in the list when nothing was placed).
void CostruisciListaPidMonitorati(RecBloccoEcu& blocco19, TabellaPid& tabella, ListaScrittura& lista);

// Rewrites the selection file: one line " i " for each record monitored and supported.
// False when it cannot be written (nothing else changes).
bool ScriviSelezionePid(std::string_view percorso, const TabellaPid& tabella);

// The three views of the grid.
void RiempiGrigliaSelezione(GrigliaTester& griglia, const TabellaPid& tabella, int32_t colonnaLingua,
                            const TitoliGriglia& titoli);
void RiempiGrigliaMonitorati(GrigliaTester& griglia, const TabellaPid& tabella, int32_t colonnaLingua,
                             const TitoliGriglia& titoli);
void RiempiGrigliaPid(GrigliaTester& griglia, const TabellaPid& tabella, int32_t colonnaLingua,
                      const TitoliGriglia& titoli);

// The value of PID record i from its data text (four characters: the data bytes C, D,
// A, B). "" for an index outside the table, or a state PID none of whose states holds.
std::string FormattaValorePid(std::string_view valore, int32_t indice, const TabellaPid& tabella,
                              int32_t colonnaLingua);
// The unit of record i: the text after the "_" of its METRIC; "#" stands for none (a
// blank); "" outside the table or without "_".
std::string LeggiUnitaPid(int32_t indice, const TabellaPid& tabella);
// The trouble-code text of characters p and p + 1 (from 1) of a value text; "" when missing.
std::string DecodificaDtcValore(std::string_view valore, size_t posizione);
// The lowest set bit of a byte (bit 0 = 0); 8 for 0.
int32_t TrovaPrimoBitAttivo(uint8_t b);

}  // namespace ModTester
