/*
 * Computes the viewer's scale settings, label texts, grid points and plot levels from plain
 * numbers. The functions keep no state and hand the result back to the caller; only the progress
 * band remembers its width, its text and the time of its next step between calls.
 */
#include "secondline/dialogs/RegoleFrmView.h"

#include <cmath>

#include "common/Numeri.h"

namespace RegoleFrmView {

namespace {

// More seconds per division from s (s not 20).
double Piu(double s) {
  // A value between two steps moves to the next step up: 3 gives 5.
  if (s >= 10) return 20;
  if (s >= 7.5) return 10;
  if (s >= 5) return 7.5;
  if (s >= 2) return 5;
  if (s >= 1) return 2;
  return 1;
}

// Fewer seconds per division from s (s not 1).
double Meno(double s) {
  // Here a value between two steps can skip one: 3 gives 1, not 2.
  if (s >= 20) return 10;
  if (s >= 10) return 7.5;
  if (s >= 7.5) return 5;
  if (s >= 5) return 2;
  return 1;
}

// The text of a number without its last n characters.
std::string Senza(const std::string& t, size_t n) { return t.size() > n ? t.substr(0, t.size() - n) : std::string(); }

std::string Intero(double v) { return std::to_string(static_cast<int64_t>(Numeri::ArrotondaPari(v))); }

}  // namespace

PassoSecDiv PremiSecDiv(double s, bool piu, bool abilitatoPiu, bool abilitatoMeno) {
  PassoSecDiv r;
  r.Secondi = s;
  r.AbilitatoPiu = abilitatoPiu;
  r.AbilitatoMeno = abilitatoMeno;
  if (piu) {
    if (s == SECONDI_MAX) {
      r.AbilitatoPiu = false;
      r.AbilitatoMeno = true;
      return r;
    }
    // Piu is not meant for values at or past the limit, so a larger s is brought back to 20 here.
    r.Secondi = s > SECONDI_MAX ? SECONDI_MAX : Piu(s);
    r.Cambiato = true;
    if (r.Secondi >= SECONDI_MAX) {
      r.Secondi = SECONDI_MAX;
      r.AbilitatoPiu = false;
      // The pressed button has just been disabled, so the focus goes to the other one.
      r.Fuoco = -1;
    }
    if (r.Secondi > SECONDI_MIN) r.AbilitatoMeno = true;
    return r;
  }
  if (s == SECONDI_MIN) {
    r.AbilitatoMeno = false;
    r.AbilitatoPiu = true;
    return r;
  }
  r.Secondi = Meno(s);
  r.Cambiato = true;
  if (r.Secondi <= SECONDI_MIN) {
    r.Secondi = SECONDI_MIN;
    r.AbilitatoMeno = false;
    r.Fuoco = 1;
  }
  if (r.Secondi < SECONDI_MAX) r.AbilitatoPiu = true;
  return r;
}

std::string TestoSecDiv(double s, const std::string& sep) {
  // The added 0.001 forces a third decimal, which is then cut off: 7.5 becomes 7.501 and then
  // "7.50 s".
  return Senza(Numeri::TestoBreve(s + 0.001, sep), 1) + " s";
}

std::string TestoZoom(double zoom, const std::string& sep) {
  if (zoom >= 1) return Intero(zoom);
  // Same device with six decimals: 0.5 becomes 0.500001, and without its last three characters
  // "0.500".
  return Senza(Numeri::TestoBreve(zoom + 0.000001, sep), 3);
}

std::string TestoOffset(double offset) { return Intero(offset); }

std::string TestoTempoCursore(double t) {
  const int64_t ms = static_cast<int64_t>(std::trunc(t));
  const int64_t minuti = ms / 60000;
  const int64_t secondi = (ms - minuti * 60000) / 1000;
  const int64_t millesimi = ms - minuti * 60000 - secondi * 1000;
  // Zeros are put in front and the last two or three digits kept, so 65007 ms reads " 1: 05. 007
  // min ".
  const std::string s = "0" + std::to_string(secondi);
  const std::string m = "000" + std::to_string(millesimi);
  return " " + std::to_string(minuti) + ": " + s.substr(s.size() - 2) + ". " + m.substr(m.size() - 3) + " min ";
}

std::vector<Punto> PuntiGriglia(double larghezza, double altezza) {
  std::vector<Punto> punti;
  for (int r = 0; 73.125 * r <= altezza; ++r) {
    for (int c = 0; 187.5 * c <= larghezza; ++c) {
      if (c % 8 == 0 || r % 8 == 0) punti.push_back({187.5 * c, 73.125 * r + 15});
    }
  }
  return punti;
}

double Livello(double offset, double zoom, double valore) {
  // Value 0 falls at the middle of the zero marker. With offset 3000, zoom 64 and value 10 the
  // level is 3120 - 640 = 2480.
  return Numeri::ArrotondaPari(offset + ALTEZZA_ZERO / 2 - valore * zoom);
}

bool BarraCaricamento::Mostra(bool mostra, const std::string& testo, double oraUs) {
  if (!mostra) {
    const bool cambiato = Visibile || Larghezza != 0;
    Visibile = false;
    Larghezza = 0;
    return cambiato;
  }
  // Hiding leaves ProssimoPasso alone, so a band shown again too soon still waits for its turn.
  if (oraUs <= ProssimoPasso) return false;
  if (!Visibile) {
    Testo = testo;
    Visibile = true;
  }
  Larghezza += PASSO;
  // From 0 the band grows to 3960; the next step would be 4080, past 4050, and starts it over.
  if (Larghezza >= LARGHEZZA_ETICHETTA - 105) Larghezza = 0;
  ProssimoPasso = oraUs + INTERVALLO_US;
  return true;
}

double OffsetSu(double offset) { return std::max(OFFSET_MIN, offset - PASSO_OFFSET); }
double OffsetGiu(double offset) { return std::min(OFFSET_MAX, offset + PASSO_OFFSET); }
double ZoomPiu(double zoom) { return zoom * 2 >= ZOOM_MAX ? ZOOM_MAX : zoom * 2; }
double ZoomMeno(double zoom) { return zoom / 2 <= ZOOM_MIN ? ZOOM_MIN : zoom / 2; }

double AltezzaEtichetta(int visibili) {
  // Keeps the division below away from zero. Eight rows give 5565 / 8 = 695.625, cut to 690.
  if (visibili < 1) visibili = 1;
  return std::trunc((FINE_RIGHE - PRIMA_RIGA - visibili * SPAZIO_RIGHE) / visibili / 15) * 15;
}

int VocePerNumero(int n) {
  for (size_t i = 0; i < VOCI_CILINDRI.size(); ++i) {
    // There is no entry for 7, so 7 selects index 6, the entry 8.
    if (VOCI_CILINDRI[i] >= n) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace RegoleFrmView
