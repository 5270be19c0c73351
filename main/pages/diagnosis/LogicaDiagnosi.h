#pragma once
// The guided diagnosis page's rules, free of widgets: the limits and pictures it reads
// from the table file, the live conditions of the block table, the battery reading,
// the injector request of an injector row.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ModelloEcu;

namespace LogicaDiagnosi {

inline constexpr int NUMERO_RIGHE = 14;       // six guided tests, eight injectors
inline constexpr int NUMERO_TEST_GUIDATI = 6;
inline constexpr int PRIMA_RIGA_INIETTORI = 6;
inline constexpr int NUMERO_RIFERIMENTI = 7;  // PicRef(0..6)

inline constexpr const char* SEZIONE_IMMAGINI = "[Immagini Diagnosi]";
inline constexpr const char* SEZIONE_SOGLIE = "[Diagnosi soglie]";
inline constexpr const char* SEZIONE_PRESSIONE_INIZIO = "[Diagnosi pressione START]";
inline constexpr const char* SEZIONE_PRESSIONE_FINE = "[Diagnosi pressione END]";

// EsitoTestGuidato: the value is the index of the outcome picture.
enum EsitoTestGuidato : int32_t {
  ESITO_TEST_SUPERATO = 0,
  ESITO_TEST_FALLITO = 1,
  ESITO_TEST_NON_ESEGUITO = 2,
  ESITO_TEST_IN_CORSO = 3,
};

// The reference pictures PicRef(0..6).
enum RiferimentoImmagine : int {
  RIF_CHIAVE_SPENTA = 0,
  RIF_CHIAVE_ACCESA = 1,
  RIF_MOTORE_FERMO = 2,
  RIF_MOTORE_ACCESO = 3,
  RIF_CARBURANTE_QUADRO_SPENTO = 4,
  RIF_BENZINA = 5,  // fuel flag clear; injector state 0 or 1
  RIF_GAS = 6,      // fuel flag set; injector state 3
};

struct CoppiaSoglie {
  int32_t Minimo = 0;
  int32_t Massimo = 0;
  bool operator==(const CoppiaSoglie&) const = default;
};

struct RigaPressione {
  int32_t Id = 0;
  int32_t Minimo = 0;
  int32_t Massimo = 0;
  bool operator==(const RigaPressione&) const = default;
};

// Everything the page takes from the table file. Limits are 0 and the table empty
// until their sections are found.
struct LimitiDiagnosi {
  // SoglieDiagnosi: pair 1 battery (tenths of a volt), 2 both temperatures, 3 and 4
  // MAP pressure / 10; index 0 is pair 1.
  std::array<CoppiaSoglie, 4> Soglie{};
  // PressioneDiagnosiId / Min / Max.
  std::vector<RigaPressione> Pressione;
  // The key, engine and fuel reference of each row; nullopt until its line is read.
  std::array<std::optional<std::array<int, 3>>, NUMERO_RIGHE> Immagini{};
};

// Reads the three sections from the table file's lines over `limiti`, every line
// anew (a key found again is applied again). A damaged line (too few fields, a field
// that is no whole number, a picture index outside 0..6, a line missing at the end of
// the file) is skipped and its values stay as they were; a START without its END
// changes no pressure row. Each damage found is one text of the result, naming the
// section and the line number (1-based).
std::vector<std::string> LeggiSezioni(const std::vector<std::string>& righe, LimitiDiagnosi& limiti);

// A field of a table line as a signed 32-bit whole number (blanks around allowed).
std::optional<int32_t> LeggiIntero(const std::string& campo);

// The pressure row of a configuration id: the first row with that id.
std::optional<RigaPressione> RigaDiPressione(const LimitiDiagnosi& limiti, int32_t id);

// ---- Live conditions from the block table.
bool ChiaveAccesa(const ModelloEcu& m);     // block 1 element 37 bit 0
bool AllarmeDiagnosi(const ModelloEcu& m);  // block 1 element 37 bit 4
bool MotoreAcceso(const ModelloEcu& m);     // block 1 element 32 > 0
bool CarburanteGas(const ModelloEcu& m);    // block 2 element 1 not 0

// The live pictures: key, engine, fuel.
std::array<int, 3> RiferimentiReali(const ModelloEcu& m);

// The picture of an injector state: 0 and 1 petrol, 3 gas, others leave it.
std::optional<int> RiferimentoStatoIniettore(int32_t stato);

// The action an injector row asks: 0 (off) when the injector's state is not 0, else 3.
int16_t AzioneIniettore(int32_t stato);

// Block 3 element 16 - k: the state of injector k (0..7).
int32_t StatoIniettore(const ModelloEcu& m, int k);

// Battery: the raw value x 5 / 1024 x 6720 in single precision, in millivolts.
float MillivoltBatteria(int32_t grezzo);
// A value in thousandths shown with two decimals (volts from millivolts, bar from
// millibar), halves to even, with the given separator.
std::string TestoMillesimi(double valore, const std::string& separatore);

// The wizard title of guided row n: "<main title> #<n + 1>: <row title>".
std::string TitoloWizard(const std::string& titoloPrincipale, int riga, const std::string& titoloRiga);

}  // namespace LogicaDiagnosi
