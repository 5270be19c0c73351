/*
 * Moves the gas correction table between memory and the ECU and converts it to and from eight
 * modeling points. Outgoing entries are scaled to whole counts and packed into words; incoming
 * ones are scaled back into a separate ECU-side table, so a read by itself leaves the working
 * table alone. The checked writes compare the raw bytes sent and received, not the scaled values,
 * so rounding cannot look like a mismatch. Loading points from a table undoes the curve formula,
 * using the table's own offset and slope entries.
 */
#include "secondline/model/ModZU315Correzione.h"

#include <cmath>
#include <string>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/Numeri.h"
#include "common/TramaEcu.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"

namespace ModZU315 {
namespace {

constexpr int TENTATIVI = 3;
constexpr double PAUSA_TENTATIVI_US = 250000;
constexpr size_t BYTE_PER_PARTE = VOCI_PER_PARTE * 2;

using Tabella = TabelleSecondaLinea::TabellaCorrezione_t;

bool Risposto(ContestoSecondaLinea& c, const std::string& trama) {
  return ModComm::InviaEAttendiRisposta(c, trama) && !c.Comm.WDogPresente;
}

// An entry as the ECU holds it: a whole count, halves to even, through the signed
// 16-bit digit rule (32767 and above 7FFF, -32767 and below FFFF), low byte first.
// Empty when it cannot be converted.
std::string ParolaDaValore(double valore) {
  if (!std::isfinite(valore)) return {};
  std::string hex = ModGlobFunct::ConvertiInteroInEsadecimale(Numeri::ArrotondaPari(valore));
  if (hex.empty()) return {};
  // Cuts as many leading zeros as there are digits, so the word has four: "5DC" (1500) becomes
  // "05DC" and leaves as bytes DC 05.
  hex = ("0000" + hex).substr(hex.size());
  return ModGlobFunct::ConvertiEsadecimaleInTesto(ModGlobFunct::InvertiByteEsadecimali(hex));
}

// The 96 bytes of one part of the working table; empty when an entry cannot be
// converted.
std::string DatiParte(const Tabella& t, int primo, double passo) {
  std::string dati;
  dati.reserve(BYTE_PER_PARTE);
  for (int k = primo; k < primo + VOCI_PER_PARTE; ++k) {
    double v = t[k];
    // Offset and Alfa travel in thousandths, so 1.5 is sent as 1500; breakpoints go unscaled and
    // lose their decimals in the rounding.
    if (k < VOCE_OFFSET) {
      v /= passo;
    } else if (k < PRIMA_VOCE_PUNTI) {
      v *= 1000;
    }
    const std::string parola = ParolaDaValore(v);
    if (parola.size() != 2) return {};
    dati += parola;
  }
  return dati;
}

// The four parts written, their bytes in `inviati` (384 bytes when all went out).
bool Scrivi(ContestoSecondaLinea& c, std::string* inviati) {
  const double passo = c.Tabelle.PassoIniezione;
  // The entries are divided by this step, so zero would make them infinite; the check comes before
  // the first part goes out.
  if (!std::isfinite(passo) || !(passo > 0)) return false;
  for (int p = 0; p < PARTI_CORREZIONE; ++p) {
    const int primo = VOCI_PER_PARTE * p;
    const std::string dati = DatiParte(c.TabelleEcu.TabellaCorrezione, primo, passo);
    // Parts are built one at a time, so an entry that cannot be converted in a later part stops
    // here with the earlier parts already in the ECU.
    if (dati.empty()) return false;
    std::string richiesta;
    richiesta += static_cast<char>(primo);
    richiesta += static_cast<char>(VOCI_PER_PARTE);
    richiesta += dati;
    if (!Risposto(c, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA,
                                                 CMD_WRT_TBL_COR, richiesta)))
      return false;
    if (inviati) *inviati += dati;
  }
  return true;
}

// The four parts read, their bytes in `letti` (384 bytes when all came).
bool Leggi(ContestoSecondaLinea& c, std::string* letti) {
  Tabella& ecu = c.TabelleEcu.TabellaCorrezioneEcu;
  for (int p = 0; p < PARTI_CORREZIONE; ++p) {
    const int primo = VOCI_PER_PARTE * p;
    const std::string richiesta{static_cast<char>(primo), static_cast<char>(VOCI_PER_PARTE)};
    if (!Risposto(c, ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA,
                                                 CMD_READ_TBL_COR, richiesta)))
      return false;
    const std::string dati = ModComm::EstraiDatoRicevuto(c);
    // A part without its 48 words is no part of the table: the read fails.
    if (dati.size() < BYTE_PER_PARTE) return false;
    const std::string hex = ModGlobFunct::ConvertiTestoInEsadecimale(dati);
    const double passo = c.Tabelle.PassoIniezione;
    for (int k = 0; k < VOCI_PER_PARTE; ++k) {
      const int voce = primo + k;
      const double w = ConvertiHexInWordSegno(std::string_view(hex).substr(4 * static_cast<size_t>(k), 4));
      if (voce < VOCE_OFFSET) {
        ecu[voce] = static_cast<float>(w * passo);
      } else if (voce < PRIMA_VOCE_PUNTI) {
        ecu[voce] = static_cast<float>(w / 1000);
      } else {
        ecu[voce] = static_cast<float>(w);
      }
    }
    // Surplus reply bytes are cut off so that word k of the table stays at byte 2k, where the
    // comparisons with the written bytes expect it.
    if (letti) *letti += dati.substr(0, BYTE_PER_PARTE);
  }
  return true;
}

}  // namespace

bool LeggiTabellaCorrezione(ContestoSecondaLinea& c) {
  try {
    if (!Leggi(c, nullptr)) return false;
    ++c.TabelleEcu.LettureCorrezioneEcu;
    return true;
  } catch (...) {
    return false;
  }
}

bool ScriviTabellaCorrezione(ContestoSecondaLinea& c) {
  try {
    return Scrivi(c, nullptr);
  } catch (...) {
    return false;
  }
}

bool ScriviERileggiTabellaCorrezione(ContestoSecondaLinea& c, std::vector<int>& diverse) {
  diverse.clear();
  try {
    std::string scritti, letti;
    if (!Scrivi(c, &scritti) || !Leggi(c, &letti)) return false;
    ++c.TabelleEcu.LettureCorrezioneEcu;
    for (size_t k = 0; 2 * k + 1 < scritti.size() && 2 * k + 1 < letti.size(); ++k)
      if (scritti.compare(2 * k, 2, letti, 2 * k, 2) != 0) diverse.push_back(static_cast<int>(k));
    return true;
  } catch (...) {
    return false;
  }
}

bool ScriviEVerificaTabellaCorrezione(ContestoSecondaLinea& c) {
  TabelleSecondaLinea& t = c.TabelleEcu;
  const Tabella copia = t.TabellaCorrezione;
  bool riuscito = false;
  try {
    std::string scritti;
    for (int i = 0; i < TENTATIVI && !riuscito; ++i) {
      if (i > 0) c.Orologio.Attendi(PAUSA_TENTATIVI_US);
      // A failed try may have appended some parts already; without this the next try would follow
      // them and the read-back could never match.
      scritti.clear();
      riuscito = Scrivi(c, &scritti);
    }
    if (riuscito) {
      // The flag now tracks the read-back; the table is not written again when the words differ,
      // only read again.
      riuscito = false;
      for (int i = 0; i < TENTATIVI && !riuscito; ++i) {
        if (i > 0) c.Orologio.Attendi(PAUSA_TENTATIVI_US);
        std::string letti;
        riuscito = Leggi(c, &letti) && letti == scritti;
        // Only a full-length read that differs is logged; an unanswered or short part leaves fewer
        // bytes and is no mismatch.
        if (!riuscito && letti.size() == scritti.size())
          ModComm::ScriviLogRxTx(c, "TabellaCorrezione Verify Error ", ModGlobFunct::ConvertiTestoInEsadecimale(letti));
      }
    }
  } catch (...) {
    riuscito = false;
  }
  if (!riuscito) {
    t.TabellaCorrezione = copia;
    t.TabellaCorrezioneEcu = copia;
  }
  return riuscito;
}

void AggiornaPuntiMod(RecMatricePuntiMod& m) {
  for (size_t i = 0; i < 8; ++i) {
    // X must be set first because Y uses it: X 5, Alfa 1.1, YShift 0.2 and Offset 0.5 give Y 6.2.
    m.X[i] = m.XShift[i] + m.XBase[i];
    m.Y[i] = m.Alfa * m.X[i] + m.YShift[i] + m.Offset;
  }
}

void CalcolaCurvaCorrezione(Tabella& t, const RecMatricePuntiMod& m) {
  const int ultima = static_cast<int>(t.size()) - 1;
  // Gas minus petrol time at a point, without the offset, which is added back once after
  // interpolating.
  const auto D = [&](int k) -> float { return m.Y[k] - m.X[k] - m.Offset; };
  const auto Metti = [&](int j, float v) {
    if (!std::isfinite(v)) return false;
    t[j] = v;
    return true;
  };
  for (int i = 1; i <= 7; ++i) {
    for (int j = 0; j <= ultima; ++j) {
      const float x = static_cast<float>(j) * PASSO_ASSE_BENZINA;
      // The half-open interval gives a step lying on a shared point to the upper segment, and two
      // points at the same time match no step, so the division below never sees a zero width.
      // Between points at 0 and 2.56 ms with differences 0 and 0.4, step 10 (1.28 ms) gets 0.2
      // plus Offset.
      if (m.X[i - 1] <= x && x < m.X[i]) {
        const float v = D(i - 1) + (D(i) - D(i - 1)) / (m.X[i] - m.X[i - 1]) * (x - m.X[i - 1]) + m.Offset;
        if (!Metti(j, v)) return;
      } else if (x > m.X[i]) {
        break;
      }
    }
  }
  const float fineAsse = static_cast<float>(ULTIMO_PASSO_ASSE) * PASSO_ASSE_BENZINA;
  // With point 7 at the end of the axis, the half-open test above leaves step 157 out, so it is
  // set here; the formula then comes to point 7's difference plus Offset.
  if (!Metti(ULTIMO_PASSO_ASSE, D(7) / (m.X[7] - m.X[6]) * (fineAsse - m.X[6]) + m.Offset)) return;
  for (int k = ULTIMO_PASSO_ASSE + 1; k <= ultima - 10; ++k) t[k] = t[ULTIMO_PASSO_ASSE];
  t[VOCE_OFFSET] = m.Offset;
  t[VOCE_ALFA] = m.Alfa;
  for (int k = 0; k < 8; ++k) {
    // Rounding thousandths of a step keeps three decimals: 2.5 ms is 19531.25 thousandths, stored
    // as 19.531.
    const float passi = m.X[k] * 1000.0f / PASSO_ASSE_BENZINA;
    if (!std::isfinite(passi)) return;
    t[PRIMA_VOCE_PUNTI + k] = static_cast<float>(Numeri::ArrotondaPari(passi) / 1000);
  }
}

void VerificaTabellaCorrezione(Tabella& t, RecMatricePuntiMod& m) {
  constexpr int primo = PRIMA_VOCE_PUNTI, ultimo = PRIMA_VOCE_PUNTI + 7;
  t[primo] = 0;
  t[ultimo] = static_cast<float>(ULTIMO_PASSO_ASSE);
  for (int k = primo + 1; k < ultimo; ++k) {
    if (t[k] < t[primo]) t[k] = t[primo];
    if (t[k] > t[ultimo]) t[k] = t[ultimo];
  }
  // One pass upward, so that no breakpoint lies before the one below it.
  for (int k = primo + 1; k < ultimo; ++k) {
    // For example 0, 40, 30, 60 becomes 0, 40, 40, 60; as the values were limited first, raising
    // them cannot pass the last breakpoint.
    if (t[k] < t[k - 1]) t[k] = t[k - 1];
  }
  if (t[VOCE_OFFSET] < 0) t[VOCE_OFFSET] = 0;
  m.Offset = t[VOCE_OFFSET];
  if (t[VOCE_ALFA] < 0) t[VOCE_ALFA] = 0;
  m.Alfa = t[VOCE_ALFA];
  for (size_t i = 0; i < 8; ++i) {
    const float b = t[primo + i];
    m.XBase[i] = b * PASSO_ASSE_BENZINA;
    m.XShift[i] = 0;
    m.X[i] = m.XBase[i];
    // The table has whole steps only, so a breakpoint of 40.4 takes its correction from entry 40
    // while X keeps the fraction.
    const double n = Numeri::ArrotondaPari(b);
    // A breakpoint that names no entry leaves its point's shift as it was.
    if (!(n >= 0 && n < static_cast<double>(t.size()))) continue;
    // Solves the curve formula for the shift: entry 40 holding 1.2 with Offset 0.5 and Alfa 1.1
    // leaves 1.2 - 0.5 - 0.512 = 0.188, stored as 0.19.
    const float distanza = t[static_cast<size_t>(n)] - m.Offset - (m.Alfa - 1) * b * PASSO_ASSE_BENZINA;
    m.YShift[i] = static_cast<float>(Numeri::ArrotondaDecimali(distanza, 2));
    m.Y[i] = m.Alfa * m.X[i] + m.YShift[i] + m.Offset;
  }
}

}  // namespace ModZU315
