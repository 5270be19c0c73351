#pragma once
// The widget-free logic of the floating OBD window Frm_OBD_Mobile: which of its three
// charts an rpm band belongs to, the band captions, the petrol-sample rows it marks
// from the sample reply, and its paced sample read and stop request.

#include <array>
#include <cstdint>
#include <string>

#include "main/link/ComandiPendenti.h"
#include "main/session/DatiSessione.h"

namespace LogicaObdMobile {

inline constexpr int RIGHE = 15;   // load rows
inline constexpr int FASCE = 8;    // rpm bands
inline constexpr int GRAFICI = 3;  // low, middle, high rpm range
inline constexpr size_t LUNGHEZZA_MINIMA_CAMPIONI = 127;  // 6 header characters + 120 cells + 1
inline constexpr int CELLE_SUFFICIENTI = 10;              // more than this completes a collection
inline constexpr double INTERVALLO_LETTURA_US = 2000000.0;

// The sample collection in progress (ModoRaccoltaCampioni, main/session).
using ::RACCOLTA_DIFFERENZA_MINIMA;
using ::RACCOLTA_NESSUNA;
using ::RACCOLTA_TARGET;

// 0 low (band < L), 1 middle (band < H), 2 high.
int Grafico(int32_t fascia, int32_t sogliaL, int32_t sogliaH);

// The rpm at which a chart begins: Round((soglia x 512 + 512) / 100) x 100 followed
// by " (RPM)" ("2000 (RPM)" for 3).
std::string TestoSogliaRpm(int32_t soglia);

// The row bars of the three charts, marked (black) or not.
using RigheMarcate = std::array<std::array<bool, RIGHE>, GRAFICI>;

// Marks, from the petrol-sample reply, every chart row with a filled cell in the
// chart's bands; a row already marked stays marked. Returns the count of filled
// cells; a reply shorter than 127 characters marks nothing and counts 0.
int SegnaRigheCampionate(const std::string& stringaTBenz, int32_t sogliaL, int32_t sogliaH, RigheMarcate& righe);

// The paced sample read of the refresh. Past the next read time with the slot free:
// code 33 without the notice, the next time 2 s on. Before it: a stop request ("1"
// in tagStop) posts code 96 with the notice and is emptied when accepted.
struct LetturaCampioni {
  double ProssimaLetturaUs = 0;
  void Passo(double adessoUs, ComandiPendenti& comandi, std::string& tagStop);
};

}  // namespace LogicaObdMobile
