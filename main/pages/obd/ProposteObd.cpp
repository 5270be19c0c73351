#include "main/pages/obd/ProposteObd.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Numeri.h"
#include "main/link/BloccoEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/pages/obd/LogicaObd.h"

namespace ProposteObd {

namespace {
int32_t ConSegno(uint8_t b) { return b >= 128 ? static_cast<int32_t>(b) - 256 : static_cast<int32_t>(b); }
}  // namespace

StatisticaCampioni ContaCampioni(std::string_view testo) {
  StatisticaCampioni s;
  for (int k = 0; k < CELLE_CAMPIONI; ++k) {
    const size_t i = static_cast<size_t>(PRIMO_BYTE_CAMPIONI + k);
    if (i >= testo.size()) break;  // missing cells are 0: not learnt
    const uint8_t b = static_cast<uint8_t>(testo[i]);
    if (b == 0) continue;
    const int32_t v = ConSegno(b);
    s.Massimo = std::max(s.Massimo, v);
    s.Minimo = std::min(s.Minimo, v);
    ++s.Conteggio;
  }
  return s;
}

bool CampioniSufficienti(const StatisticaCampioni& s) { return s.Conteggio >= CAMPIONI_MINIMI; }

int32_t ProponiDifferenzaMinima(const StatisticaCampioni& s) {
  return Numeri::InteroPari32((static_cast<double>(s.Massimo) - s.Minimo) / 2.0 + 1.0);
}

int32_t ProponiTarget(const StatisticaCampioni& s) {
  return s.Minimo + Numeri::InteroPari32((static_cast<double>(s.Massimo) - s.Minimo) / 2.0);
}

std::string TestoProposta(const std::string& etichetta, const std::string& premessa, int32_t valore) {
  return etichetta + "\r\n\r\n" + premessa + std::to_string(valore);
}

std::string TestoCampioniInsufficienti(std::string voce) {
  for (size_t p = voce.find("{0}"); p != std::string::npos; p = voce.find("{0}", p + 2)) voce.replace(p, 3, "10");
  return voce;
}

// ---- Bar charts.

int32_t CellaCorrezione(std::string_view s, int cella) {
  const size_t i = static_cast<size_t>(6 + cella);  // character 7 is index 6
  if (cella < 0 || cella >= RIGHE_CARICO * BANDE || i >= s.size()) return 0;
  return ConSegno(static_cast<uint8_t>(s[i]));
}

namespace {
// The general number text of a single-precision value: its 7 significant digits,
// shortest form, with the user's separator.
std::string TestoSingolo(float v, std::string_view separatore) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
  return Numeri::TestoBreve(std::strtod(buf, nullptr), separatore);
}
}  // namespace

Grafico CalcolaGrafico(std::string_view s, int32_t prima, int32_t fine, int32_t massima, double sinistra,
                       double larghezza, std::string_view separatore) {
  Grafico g;
  const int32_t n = fine - prima;
  const float m = static_cast<float>(massima);
  float scala = 0;
  if (massima != 0) scala = static_cast<float>(Numeri::Singolo(larghezza / (2.0 * massima)));
  const double l = Numeri::ArrotondaPari(sinistra);
  g.Zero = Numeri::InteroPari32(l + larghezza / 2.0);
  for (int r = 0; r < RIGHE_CARICO; ++r) {
    Barra& b = g.Barre[static_cast<size_t>(r)];
    float somma = 0;
    for (int32_t k = prima; k < fine; ++k) somma = static_cast<float>(somma + static_cast<float>(CellaCorrezione(s, r * BANDE + k)));
    float media = 0;
    if (n > 0) media = static_cast<float>(Numeri::ArrotondaDecimali(static_cast<float>(somma / static_cast<float>(n)), 1));
    if (media == 0) media = 0;  // no "-0"
    b.Media = media;
    b.Testo = (media >= 0 ? "+" : "") + TestoSingolo(media, separatore);
    float v = std::clamp(media, -std::abs(m), std::abs(m));
    int32_t k = 0;
    if (massima != 0) k = Numeri::InteroPari32(std::abs(static_cast<double>(v)) * 255.0 / massima);
    const double ampiezza = std::abs(static_cast<double>(v)) * scala;
    b.Larghezza = ampiezza;
    if (v >= 0) {
      b.Colore = GIALLO - static_cast<uint32_t>(k);
      b.Sinistra = g.Zero;
    } else {
      b.Colore = GIALLO - static_cast<uint32_t>(k) * 256u;
      b.Sinistra = g.Zero - ampiezza;
    }
  }
  return g;
}

bool BandaNelGrafico(int32_t banda, int32_t prima, int32_t fine) { return banda >= prima && banda < fine; }

std::string TestoCarico(int32_t riga, const std::vector<std::string>& elenco) {
  if (riga >= 0 && riga < static_cast<int32_t>(elenco.size())) return elenco[static_cast<size_t>(riga)] + "%";
  return "---";
}

uint32_t ColoreCorniceLampeggio(uint32_t attuale) { return attuale == 0 ? GIALLO : 0; }

// ---- Status panel.

StatoErrori CalcolaStatoErrori(const ModelloEcu& m, bool supportata, const std::function<std::string(int)>& voce) {
  StatoErrori st;
  const int32_t stato2 = m.Valore(BLOCCO_STATO, 2);
  const int32_t ecu = m.Valore(BLOCCO_OBD_DATA, 0);
  const int32_t err0 = m.Valore(BLOCCO_OBD_ERR, 0);
  const int32_t info0 = m.Valore(BLOCCO_OBD_INFO_ERR, 0);
  const bool base = supportata && (stato2 & 4) != 0 && ecu > 0;
  if (!base) {
    st.Colore = GRIGIO;
  } else if ((err0 & 1) == 0) {
    st.Colore = GRIGIO;
    st.Testo = voce(VOCE_NON_DISPONIBILE);
  } else if (m.Valore(BLOCCO_STATO, 1) != 3) {
    st.Colore = ROSSO;
    st.Testo = voce(VOCE_ERRORE_PRESENTE);
  } else if ((info0 & 1) == 0) {
    st.Colore = VIOLA;
    st.Testo = voce(VOCE_NON_DISPONIBILE);
  } else if (m.Valore(BLOCCO_OBD_INFO_ERR, 1) == 0) {
    st.Colore = VERDE;
    st.Testo = voce(VOCE_NESSUN_CODICE);
  } else {
    const bool chiave = (info0 & 6) == 6;
    st.Colore = chiave ? CIANO : GIALLO;
    st.Testo = voce(chiave ? VOCE_CODICI_CHIAVE : VOCE_CODICI) + ":\r\n";
    const int32_t n = std::min(m.Valore(BLOCCO_OBD_INFO_ERR, 1), 14);
    for (int32_t i = 2; i <= n + 1; ++i) {
      const int32_t c = m.Valore(BLOCCO_OBD_INFO_ERR, i);
      if (c <= 0) continue;
      st.Testo += LogicaObd::DecodificaCodiceDtc(static_cast<uint8_t>((c >> 8) & 0xFF), static_cast<uint8_t>(c & 0xFF)) +
                  "\r\n";
    }
  }
  if (base && (err0 & 0x10) != 0 && (info0 & 2) != 0) st.ColoreSpia = (info0 & 4) != 0 ? CIANO : GIALLO;
  return st;
}

}  // namespace ProposteObd
