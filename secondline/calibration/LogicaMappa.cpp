/*
 * Turns box texts, sample bytes and live readings into cell texts, colours, map indices and option
 * bytes. No state is kept between calls: results come from the arguments alone, and only
 * RuotaLetturaCampioni changes what it is handed. Threshold, count and time texts go through
 * Intero, and each caller picks its own fallback when there is no number. Sample buffers go
 * through Byte, so the 16-per-row indexing stays in bounds whatever length arrives. Readings that
 * become indices are checked and clamped while still floating point, then cast.
 */
#include "secondline/calibration/LogicaMappa.h"

#include <algorithm>
#include <cmath>

#include "common/CampiSecondaLinea.h"
#include "common/Numeri.h"
#include "common/ui/Colori.h"

namespace LogicaMappa {

namespace B2 = CampiSecondaLinea::Blocco2;
namespace B3 = CampiSecondaLinea::Blocco3;

// Reading stops at the first non-digit, so "12 ms" gives 12, while "-" or "abc" gives nothing.
// Out-of-range numbers saturate at the 32-bit limits.
std::optional<int32_t> Intero(std::string_view t) {
  size_t i = 0;
  while (i < t.size() && t[i] == ' ') ++i;
  bool negativo = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negativo = t[i++] == '-';
  if (i >= t.size() || t[i] < '0' || t[i] > '9') return std::nullopt;
  int64_t v = 0;
  // Capping at 2^31 on each digit keeps a long text from overflowing v. The cap is 2^31 rather
  // than INT32_MAX so that "-2147483648" still comes out exact.
  for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (t[i] - '0'), 1LL << 31);
  v = negativo ? -v : v;
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

namespace {

// A cell's whole number: the text must be one, nothing else in it.
std::optional<int32_t> NumeroCella(const std::string& t) {
  if (t.empty()) return std::nullopt;
  size_t i = t[0] == '-' ? 1 : 0;
  // At most nine digits, so the std::stol below cannot throw for range and the result fits 32
  // bits.
  if (i >= t.size() || t.size() - i > 9) return std::nullopt;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < '0' || t[k] > '9') return std::nullopt;
  return static_cast<int32_t>(std::stol(t));
}

}  // namespace

// Rows and columns are swapped independently: a drag from (5, 2) to (3, 7) becomes rows 3..5,
// columns 2..7.
SelezioneMappa InOrdine(SelezioneMappa s) {
  if (s.RowSel < s.Row) std::swap(s.RowSel, s.Row);
  if (s.ColSel < s.Col) std::swap(s.ColSel, s.Col);
  return s;
}

bool Selezionata(const SelezioneMappa& s, int riga, int colonna) {
  const SelezioneMappa o = InOrdine(s);
  return riga >= o.Row && riga <= o.RowSel && colonna >= o.Col && colonna <= o.ColSel;
}

std::array<uint8_t, TabelleSecondaLinea::BYTE_CAMPIONI> Byte(std::string_view buffer) {
  std::array<uint8_t, TabelleSecondaLinea::BYTE_CAMPIONI> b{};
  for (size_t i = 0; i < b.size() && i < buffer.size(); ++i) b[i] = static_cast<uint8_t>(buffer[i]);
  return b;
}

std::string TestoCampione(uint8_t b, bool numeri) { return numeri ? std::to_string(b) : std::string(); }

uint32_t SfondoCampione(uint8_t b, bool gas) {
  if (b == 0) return Colori::FINESTRA;
  return gas ? CIANO_CHIARO : GIALLO;
}

// Two's complement by hand: 127 stays 127, 128 becomes -128 and 200 becomes -56.
std::string TestoCorretto(uint8_t b) { return std::to_string(b >= 128 ? b - 256 : b); }

// A zero byte means no sample, so both zero cases come before the subtraction. The dead band
// includes its ends: with minDiff 5, petrol 100 and gas 105 stay black, gas 106 turns green and
// gas 94 dark red.
CellaDifferenza Differenza(uint8_t benzina, uint8_t gas, int32_t minDiff) {
  if (benzina == 0) return {"", NERO};
  if (gas == 0) return {"#", NERO_SENZA_GAS};
  const int32_t d = gas - benzina;
  if (std::abs(d) <= minDiff) return {std::to_string(d), NERO};
  return {std::to_string(d), d > minDiff ? VERDE : d < -minDiff ? ROSSO_SCURO : NERO};
}

std::optional<std::string> ModificaCella(const std::string& testo, int32_t valore, bool sostituisci) {
  // Summed in 64 bits so that a large valore cannot overflow before the clamp: 120 plus 10 gives
  // 130, stored as 127.
  int64_t v = valore;
  if (!sostituisci) {
    const std::optional<int32_t> attuale = NumeroCella(testo);
    if (!attuale) return std::nullopt;
    v += *attuale;
  }
  return std::to_string(std::clamp<int64_t>(v, VALORE_MINIMO, VALORE_MASSIMO));
}

// Columns are 256 rpm wide at low speed and 512 wide from 2816 up: 1024 rpm gives 4 - 2 = 2, and
// 4096 rpm gives 8 + 3 = 11. Readings outside the map land on column 0 or 15.
int32_t PuntatoreMappettaRpm(double rpm) {
  if (!std::isfinite(rpm)) return 0;
  // The clamp comes before the cast, because converting a double beyond the integer's range is
  // undefined.
  const int64_t r = static_cast<int64_t>(Numeri::ArrotondaPari(std::clamp(rpm, -1e9, 1e9)));
  const int64_t n = rpm >= 2816 ? r / 512 + 3 : r / 256 - 2;
  return static_cast<int32_t>(std::clamp<int64_t>(n, 0, 15));
}

// Row 0 takes everything below two steps: with passoRiga 100, 150 and 190 give row 0 and 350 gives
// 3 - 1 = 2. A step of zero or less returns 0 before it could divide.
int32_t PuntatoreMappettaVcm(double pressione, int32_t passoRiga) {
  if (!std::isfinite(pressione) || passoRiga <= 0) return 0;
  const int64_t r = static_cast<int64_t>(Numeri::ArrotondaPari(std::clamp(pressione, -1e9, 1e9)));
  return static_cast<int32_t>(std::clamp<int64_t>(r / passoRiga - 1, 0, 14));
}

std::optional<bool> CampioniBenzinaSufficienti(std::string_view benzina, std::string_view tagSoglia,
                                               std::string_view tagSogliaH, std::string_view campioniRiga) {
  const std::optional<int32_t> bassa = Intero(tagSoglia), alta = Intero(tagSogliaH);
  if (!bassa || !alta) return std::nullopt;
  int64_t d = static_cast<int64_t>(*alta) - *bassa;
  if (d > 7) d = 7;
  // With no distance between the thresholds the percentage below would divide by zero.
  if (d == 0) return std::nullopt;
  const int32_t n = Intero(campioniRiga).value_or(0);
  const auto b = Byte(benzina);
  int64_t righe = 0;
  for (size_t r = 0; r < 15; ++r) {
    // Non-zero bytes among the 16 columns of row r; the zeros Byte pads with count as unsampled.
    const auto pieni = std::count_if(b.begin() + static_cast<long>(r * 16), b.begin() + static_cast<long>(r * 16 + 16),
                                     [](uint8_t x) { return x != 0; });
    if (pieni >= n) ++righe;
  }
  // One row is taken off before the percentage, so a distance of 3 needs four full rows: 3 x 100 /
  // 3 = 100 passes, while three rows give 200 / 3 = 66 and do not.
  const int64_t p = std::max<int64_t>((righe - 1) * 100 / d, 0);
  return p >= 100;
}

// The table holds offsets from a line rising 0.128 per step, and the line is added back before
// scaling. At height 3100 K is 100, so step 100 with a table value of 1.2 stands for 1.2 + 12.8 =
// 14 and its mark goes to Y = 3100 - 1400 = 1700.
DisegnoCorrezione DisegnaTabellaCorrezione(const TabelleSecondaLinea::TabellaCorrezione_t& t, double larghezza,
                                           double altezza) {
  DisegnoCorrezione d;
  d.A = Numeri::ArrotondaPari(larghezza / 156);
  d.K = Numeri::ArrotondaPari(altezza / DIVISIONI_Y_MOD);
  d.Segni.reserve(157);
  for (int i = 0; i <= 156; ++i) {
    const double x = (i + 1) * d.A;
    const double valore = static_cast<double>(t[static_cast<size_t>(i)]) + 0.128 * i;
    // A non-finite entry is drawn on the bottom edge, so one bad value cannot spoil the
    // coordinates.
    const double g = std::isfinite(valore) ? Numeri::ArrotondaPari(std::clamp(valore, -1e6, 1e6) * d.K) : 0;
    bool quadrato = false;
    // Elements 184..189 hold step numbers, not offsets; a step equal to one of them gets the
    // square.
    for (size_t k = 184; k <= 189; ++k)
      if (static_cast<double>(t[k]) == i) quadrato = true;
    d.Segni.push_back({x, altezza - g, quadrato});
  }
  return d;
}

PuntoRetta PosizioneShpRetta(double tempoBenzina, double tempoGas, uint8_t carburanteAttuale, double larghezza,
                             double altezza) {
  const double k = carburanteAttuale == 3 ? 75 : 120;
  return {tempoBenzina * larghezza / DIVISIONI_X_MOD + 30, altezza - tempoGas * altezza / DIVISIONI_Y_MOD - k};
}

bool CompensazioneAttiva(const TabelleSecondaLinea& t) {
  return t.CompTempGas[30] != 0 || t.CompTempRid[30] != 0 || t.CompPress[30] != 0 || t.CompSmag[30] != 0;
}

uint32_t LampeggioMappaDinamica(uint32_t attuale) {
  switch (attuale) {
    case 0x00C0FFFF: return 0x0080FFFF;
    case 0x0080FFFF: return 0x0000FFFF;
    // Any other colour enters the cycle here, so the first call needs no preparation.
    default: return 0x00C0FFFF;
  }
}

bool MappaDinamicaAccesa(uint8_t o) { return (o & B2::BIT_SEMPRE_1) != 0 && (o & B2::BIT_MAPPA_DINAMICA) != 0; }

// Block 2's pending edit is a toggle mask, where 0 means no change. Block 3's is a whole option
// byte, for which 0 is a valid value, so it needs a separate no-change marker.
bool AdattivitaInSospeso(const DatiZU315& d) {
  return d.ModificheBlocco2.OpzioniBlocco2 != 0 || d.ModificheBlocco3.OpzioniBlocco3 != NessunaModifica::BYTE;
}

// m collects just the bits that differ from the wanted state. With b 0x01 and attiva true
// adaptivity already matches, so only the dynamic map's bit is toggled; pending bits other than
// these two pass through untouched.
uint8_t MascheraMappaDinamica(uint8_t b, uint8_t pendente, bool attiva) {
  uint8_t m = 0;
  const bool adattivita = (b & 0x01) != 0, dinamica = (b & B2::BIT_MAPPA_DINAMICA) != 0;
  if (adattivita != attiva) m = 0x01;
  if (dinamica != attiva) m |= B2::BIT_MAPPA_DINAMICA;
  return static_cast<uint8_t>(pendente ^ m);
}

uint8_t OpzioniBloccoBenzina(uint8_t o, bool bloccata) {
  return static_cast<uint8_t>(bloccata ? o | B3::BIT_BLOCCO_BENZINA : o & ~B3::BIT_BLOCCO_BENZINA);
}

// The time stays within 1..10 and so never carries into the high nibble: "5" with delta 1 and byte
// 0x35 gives 6 + 0x30 = 0x36.
int32_t ByteTempo(std::string_view tempoMostrato, int delta, int32_t tempoAttesaBlocco3) {
  const int32_t n = std::clamp(Intero(tempoMostrato).value_or(0) + delta, 1, 10);
  return n + (tempoAttesaBlocco3 & 0xF0);
}

std::optional<int32_t> PassoTarget(double x, double larghezzaMarca, double passo) {
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(passo > 0) || !std::isfinite(x)) return std::nullopt;
  // Half the mark's width is added to x: a mark 100 wide at x 450 with steps of 200 gives 500 /
  // 200, step 2.
  const double a = std::trunc((larghezzaMarca / 2 + x) / passo);
  return static_cast<int32_t>(std::clamp(a, 0.0, 20.0));
}

bool TastoCasella(int codice) { return codice == 8 || codice == 13 || (codice >= '0' && codice <= '9'); }

// Text without a number, or both texts empty, counts as 0 and so ends up as 1.
ValoreCasella ConfermaCasella(std::string_view testo, std::string_view testoIniziale) {
  const std::string_view t = testo.empty() ? testoIniziale : testo;
  int32_t v = std::clamp(Intero(t).value_or(0), 0, 40);
  if (v == 0) v = 1;
  return {std::to_string(v), v};
}

int32_t MaxVariazione(std::string_view testo) {
  const std::optional<double> v = Numeri::LeggiNumero(testo, ".");
  if (!v) return 4;
  return static_cast<int32_t>(std::clamp(Numeri::ArrotondaPari(*v), 1.0, 10.0));
}

ParametriInterpolazione Interpolazione(std::string_view tagSoglia, std::string_view tagSogliaH,
                                       std::string_view minDiff, std::string_view maxVariazione,
                                       const RecBlocco3& blocco3) {
  ParametriInterpolazione p;
  p.PrimaRiga = Intero(tagSoglia).value_or(0);
  // The high marker may stand below the last row (15); the map has rows 0..14.
  p.UltimaRiga = std::min(Intero(tagSogliaH).value_or(14), 14);
  // Empty and unreadable differ here: an empty box takes block 3's value, a text that starts with
  // no number gives 0.
  p.DifferenzaMinima = minDiff.empty() ? blocco3.MinDiffCorrezione : Intero(minDiff).value_or(0);
  p.DifferenzaTarget = blocco3.Target;
  p.DeltaMassimo = MaxVariazione(maxVariazione);
  return p;
}

// A pending read freezes the countdown as well. Once it clears, an attesa of 2 lets two refreshes
// pass and the third asks.
bool RuotaLetturaCampioni(RichiesteEcu& r, double& attesa) {
  if (r.RICH_LEGGI_CAMPIONI) return false;
  if (attesa > 0) {
    attesa -= 1;
    return false;
  }
  r.RICH_LEGGI_CAMPIONI = RichiesteEcu::SI;
  attesa = 2;
  // The index wraps to 0 after CAMPIONI_CORRETTI, and a value outside the range also restarts at
  // 0.
  r.CampioniDaLeggere = r.CampioniDaLeggere >= CAMPIONI_CORRETTI || r.CampioniDaLeggere < 0 ? 0
                                                                                            : r.CampioniDaLeggere + 1;
  return true;
}

}  // namespace LogicaMappa
