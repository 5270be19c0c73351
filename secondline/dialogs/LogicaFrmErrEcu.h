#pragma once
// The rules of the ECU error list window (FrmErrEcu), without widgets: one row per
// error of the dictionary's error table (0 to 31), its two states' texts from the
// error bytes the main window polls while the window is open (ClsComm::ErrInj, byte n
// the first state of error n, byte 32 + n its second), and, on an ECU with block 7,
// two enables per error kept in block 7's byte n (bit 0 the main enable, bit 1 the
// second) that the window writes back through the block-7 countdown.
//
// The poll runs from the window's load to its close (StatoFrmZU315::LetturaErroriAttiva).
// An enable click changes only the clicked error's two bits of block 7 as read (or of
// the write still pending), never the other errors' bytes nor the other bits.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/shell/StatoFrmZU315.h"

// A row of the grid (row 0 is the heading: data row k is Righe()[k - 1]).
struct RigaErroreEcu {
  size_t Errore = 0;  // the error's number
  std::string Nome;
  bool Nascosta = false;    // the table's name is "#": the row keeps its place, unseen
  bool Principale = false;  // enable shown in column 4 (bit 0)
  bool Secondaria = false;  // enable shown in column 3 (bit 1)
};

class LogicaFrmErrEcu {
 public:
  static constexpr size_t NUMERO_ERRORI = 32;
  static constexpr int COLONNA_SECONDARIA = 3;
  static constexpr int COLONNA_PRINCIPALE = 4;
  // Lines after "[FrmErrEcu]": the three headings, the clear button, the caption.
  static constexpr size_t TESTI = 5;

  LogicaFrmErrEcu(ContestoSecondaLinea& c, StatoFrmZU315& s) : c_(c), s_(s) {}

  // The load: the error poll starts, the rows are built from the error table (every
  // error up to 31 whose name is not empty), the first refresh will draw every state.
  void Carica();
  // The close: the poll stops.
  void Chiudi();

  const std::vector<RigaErroreEcu>& Righe() const { return righe_; }
  // The section's texts (headings 0..2, the clear button, the caption); "" where the
  // dictionary has none.
  std::vector<std::string> Testi() const;

  // The enable columns are there (their width is not 0).
  bool ColonneAbilitazione() const { return c_.Dati.Blocco7Supportato; }

  // The timer's refresh waits while a block-7 write is counting down or pending, so
  // that the enables being written are not drawn over with the old block 7.
  bool AggiornamentoSospeso() const;
  // The error bytes against those drawn last (which they replace): true when one
  // differs, and the state texts are to be drawn again.
  bool StatiCambiati();
  // The text of a row's first (0) or second (1) state: the error's detail text of
  // the state byte's value; "" for a value without one.
  std::string TestoStato(const RigaErroreEcu& riga, int stato) const;
  // The enables from block 7 into the rows; false (nothing changed) while block 7 is
  // not read or the ECU has none.
  bool LeggiAbilitazioni();

  // A click on a data row's column 3 or 4: the enables coupled (the second never on
  // while the main one is off), the row's two bits of block 7 set and its write due
  // two slow steps later. False, with nothing changed, for another column, a heading
  // or a hidden row, without block 7 or before it is read.
  bool Clicca(size_t riga, int colonna);

  // CMD_CANC_ERR (41 02 03 14 54) over the link; the reply clears the error bytes.
  bool Cancella();

 private:
  ContestoSecondaLinea& c_;
  StatoFrmZU315& s_;
  std::vector<RigaErroreEcu> righe_;
  std::array<uint8_t, 64> precedenti_{};
};
