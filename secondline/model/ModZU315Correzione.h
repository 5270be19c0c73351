#pragma once
// The gas correction table of the older ECU family and the straight modeling line
// that shapes it (ModZU315, the tool's data module): the table's transfers to and
// from the ECU, the curve from the eight modeling points and the normalisation of a
// table read back into points. The 14 ms timer's request slot writes the working
// table when its countdown runs out (ModZU315Tabelle.h).
//
// The ECU keeps 192 signed words (layout in TabelleSecondaLinea.h); they travel in
// four parts of 48, first entry 0, 48, 96 and 144:
//   CMD_READ_TBL_COR 0x12  request: first entry, 48        reply: 48 words
//   CMD_WRT_TBL_COR  0x13  request: first entry, 48, 48 words
// Words are low byte first. An exchange counts as answered when the link returns a
// good reply and the reply watchdog is not set afterwards.

#include <cstdint>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/TabelleSecondaLinea.h"

namespace ModZU315 {

// Petrol-time axis: step j is j x 0.128 ms; step 157 (20.096 ms) ends it.
inline constexpr float PASSO_ASSE_BENZINA = 0.128f;
inline constexpr int ULTIMO_PASSO_ASSE = 157;
inline constexpr int VOCE_OFFSET = 182;
inline constexpr int VOCE_ALFA = 183;
inline constexpr int PRIMA_VOCE_PUNTI = 184;
inline constexpr int PARTI_CORREZIONE = 4;
inline constexpr int VOCI_PER_PARTE = 48;

// Reads the four parts into TabellaCorrezioneEcu (0..181 x PassoIniezione, 182 and
// 183 / 1000, 184..191 as read). Stops at the first part that is not answered or
// whose reply carries fewer than 48 words; the parts read before keep their new
// values. True when all four were read; each such read counts in
// LettureCorrezioneEcu.
bool LeggiTabellaCorrezione(ContestoSecondaLinea& c);

// Writes TabellaCorrezione in its four parts (0..181 / PassoIniezione, 182 and 183
// x 1000, 184..191 as they stand, each rounded to a whole count, halves to even).
// Stops at the first part not answered. False without sending when the injection
// step is not a positive number. True when all four were answered.
bool ScriviTabellaCorrezione(ContestoSecondaLinea& c);

// Writes TabellaCorrezione as ScriviTabellaCorrezione does, then reads the four parts
// back into TabellaCorrezioneEcu. True when every write and read was answered;
// `diverse` then lists, in order, the entries whose word read back is not the word
// written (empty when the ECU kept the whole table).
bool ScriviERileggiTabellaCorrezione(ContestoSecondaLinea& c, std::vector<int>& diverse);

// Writes the working table (up to three tries, 250 ms apart) and reads it back (up to
// three tries, 250 ms apart); a read-back whose words differ from those written is a
// failed try. On failure both tables get the working table from before the write.
bool ScriviEVerificaTabellaCorrezione(ContestoSecondaLinea& c);

// X(i) = XBase(i) + XShift(i); Y(i) = Alfa x X(i) + YShift(i) + Offset, points 0..7.
void AggiornaPuntiMod(RecMatricePuntiMod& punti);

// The table from the points, in single precision: each axis step between two points
// gets the gas-minus-petrol time interpolated between them, step 157 the line from
// points 6 and 7 carried to 20.096 ms, 158..181 the value of 157, then Offset, Alfa
// and the points' axis steps (three decimals). Steps before point 0, and from point 7
// on other than 157, keep their values. An arithmetic failure (points 6 and 7 at the
// same petrol time) stops it there: what was stored so far stays.
void CalcolaCurvaCorrezione(TabelleSecondaLinea::TabellaCorrezione_t& tabella, const RecMatricePuntiMod& punti);

// Normalises a table and loads the points from it: breakpoints 0 and 157 at the
// ends, the inner ones held between them and made never to decrease; a negative
// Offset or Alfa becomes 0; each point at its breakpoint's petrol time, with its
// shift from the line taken from the table's correction there (two decimals).
void VerificaTabellaCorrezione(TabelleSecondaLinea::TabellaCorrezione_t& tabella, RecMatricePuntiMod& punti);

}  // namespace ModZU315
