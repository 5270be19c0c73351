#pragma once
// Widget-free rules of three OBD page features: the adaptive value proposals from the
// ECU's petrol samples, the three correction bar charts over the learnt table, and the
// fault status panel with its key-on lamp.

#include <array>
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ModelloEcu;

namespace ProposteObd {

// ---- Value proposals.
// The petrol samples: 120 signed cells, cell k = byte 6 + k of the reply frame; a cell
// of 0 is not learnt. A shorter frame has its missing cells 0.
inline constexpr int CELLE_CAMPIONI = 120;
inline constexpr int PRIMO_BYTE_CAMPIONI = 6;
inline constexpr int CAMPIONI_MINIMI = 11;  // learnt cells a proposal needs

struct StatisticaCampioni {
  int32_t Conteggio = 0;
  int32_t Massimo = -127;
  int32_t Minimo = 127;
  bool operator==(const StatisticaCampioni&) const = default;
};
StatisticaCampioni ContaCampioni(std::string_view testoCampioni);
bool CampioniSufficienti(const StatisticaCampioni& s);
// (max - min) / 2 + 1, halves to even.
int32_t ProponiDifferenzaMinima(const StatisticaCampioni& s);
// min + (max - min) / 2 with the half rounded to even: the middle of the learnt range.
int32_t ProponiTarget(const StatisticaCampioni& s);
// The proposal dialog's message: label caption, two line breaks, lead text, value.
std::string TestoProposta(const std::string& etichetta, const std::string& premessa, int32_t valore);
// The too-few-samples message: every "{0}" replaced by "10".
std::string TestoCampioniInsufficienti(std::string voce);

// ---- Correction bar charts.
inline constexpr int RIGHE_CARICO = 15;
inline constexpr int BANDE = 8;
inline constexpr uint32_t GIALLO = 0xFFFF;

// One bar: its label, its horizontal place and its fill colour (0xBBGGRR).
struct Barra {
  float Media = 0;      // the row's average, one decimal, before the clamp
  std::string Testo;    // "+2,5", "-0,7", "+0"
  double Sinistra = 0;  // twips
  double Larghezza = 0;
  uint32_t Colore = GIALLO;
};
struct Grafico {
  std::array<Barra, RIGHE_CARICO> Barre;
  int32_t Zero = 0;  // the zero line's place, whole twips
};
// The signed cell of the gas-sample result frame (characters 7..126 hold cells 0..119).
int32_t CellaCorrezione(std::string_view stringaTRisult, int cella);
// The chart over bands prima..fine-1 with maximum correction massima, drawn into a
// reference shape of left edge sinistra and width larghezza. massima 0: every bar
// zero-wide and yellow, labels still the averages.
Grafico CalcolaGrafico(std::string_view stringaTRisult, int32_t prima, int32_t fine, int32_t massima,
                       double sinistra, double larghezza, std::string_view separatore);
// True when band lies in prima..fine-1.
bool BandaNelGrafico(int32_t banda, int32_t prima, int32_t fine);
// The load cursor's label: entry riga of the vacuum list + "%", "---" outside it.
std::string TestoCarico(int32_t riga, const std::vector<std::string>& elencoVuoto);
// The blink of the marked row's frame: black -> yellow, any other -> black.
uint32_t ColoreCorniceLampeggio(uint32_t attuale);

// ---- Fault status panel.
inline constexpr uint32_t GRIGIO = 0xA0A0A0;
inline constexpr uint32_t ROSSO = 0x0000FF;
inline constexpr uint32_t VIOLA = 0xFF008F;
inline constexpr uint32_t VERDE = 0x00FF00;
inline constexpr uint32_t CIANO = 0xFFFF00;
// The "[Frm_Tuning]" entries the panel shows.
inline constexpr int VOCE_ERRORE_PRESENTE = 34;
inline constexpr int VOCE_NON_DISPONIBILE = 35;
inline constexpr int VOCE_CODICI = 36;
inline constexpr int VOCE_CODICI_CHIAVE = 37;
inline constexpr int VOCE_NESSUN_CODICE = 47;

struct StatoErrori {
  uint32_t Colore = GRIGIO;
  std::string Testo;       // the button's Tag: what its click shows
  uint32_t ColoreSpia = GRIGIO;
  bool operator==(const StatoErrori&) const = default;
};
// voceTuning(n): "[Frm_Tuning]" entry n in the current language.
StatoErrori CalcolaStatoErrori(const ModelloEcu& modello, bool selettivaSupportata,
                               const std::function<std::string(int)>& voceTuning);

}  // namespace ProposteObd
