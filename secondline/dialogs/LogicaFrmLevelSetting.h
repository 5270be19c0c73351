#pragma once
// The level sensor thresholds window's rules without widgets: which threshold element
// a row shows (by the sensor's inverse flag), the order kept between the rows, the
// display conversion, the edits with their countdowns, the Default thresholds and the
// live volts and lamps.
//
// Rows: row 0 is "1/4" (drawn lowest), row 3 "4/4". Elements 1 to 4 of the six
// threshold words never fall as the element number rises.

#include <array>
#include <cstdint>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"

namespace LogicaFrmLevelSetting {

inline constexpr int RIGHE = 4;
inline constexpr int MASSIMO_CURSORE = 1023;

// The record index of the configured sensor type; -1 when the table has none.
int IndiceSensore(const ContestoSecondaLinea& c);
// The configured sensor's record, or nullptr.
const RecSensoreLivello* Sensore(const ContestoSecondaLinea& c);
bool Inverso(const RecSensoreLivello* s);

// The threshold element row k shows: k + 1, or 4 - k for an inverse sensor.
int ElementoRiga(bool inverso, int k);

// A threshold in the sensor's unit: scale / full-scale x count, 2 decimals cut, at
// least 1 integer digit, the user's separator; "- - -" when the full-scale element
// (element 5) is 0.
std::string Visualizza(const ContestoSecondaLinea& c, const RecSensoreLivello& s, int conteggi);

// Where the scroll bar stands for a threshold: at its end for one beyond its range.
int PosizioneCursore(int conteggi);

// The value row k may take when set to v, the others standing at `righe`: held
// between its neighbours (normal: not below row k-1, not above row k+1; inverse the
// other way round).
int Ordina(const std::array<int, RIGHE>& righe, int k, int v, bool inverso);

// Row k set to v: its element into the edit record, the countdown at 4 (the write
// follows four countdown steps after the last movement).
void ScriviRiga(ContestoSecondaLinea& c, bool inverso, int k, int v);

// The Default button: the sensor types read again from the table file, all six
// default elements into the edit record, the countdown at 1. False (nothing done)
// when the configured type is not in the table.
bool ApplicaDefault(ContestoSecondaLinea& c);

// The live reading in volts: counts x the table's mV per count / 1000, 3 decimals cut.
std::string Volt(const ContestoSecondaLinea& c, int32_t conteggi);

// The lamps for the unfiltered reading against the thresholds as last read; lamp 0
// blinks (lit on `fase`) while the reading is not past the first threshold.
std::array<bool, RIGHE> Lampade(const ContestoSecondaLinea& c, bool fase);

}  // namespace LogicaFrmLevelSetting
