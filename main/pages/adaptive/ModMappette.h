#pragma once
// ModMappette: the adaptive MAP-sensor map without widgets. The ECU keeps four
// 240-cell tables (result map, petrol samples, gas samples, histogram) and the cell
// lock bits; a cell is (MAP row 0..14, rpm column 0..15), table index row x 16 +
// column. The result map's bytes are signed (128..255 stand for byte - 256).
//
// The smoothing builds a proposal from the samples: every cell with both samples
// becomes a pivot, the steps between neighbouring pivots are limited to the delta
// maximum, the empty cells between pivots are interpolated, by rows and by columns,
// until nothing changes. The proposal lives only in the grid; writing the grid
// (CopiaMappaInStringa) is the only way it reaches the table text, and so the ECU.
//
// A proposal is held to the signed byte range before it is shown for the last time
// and again when the grid is copied back: a value such as +200 never wraps into the
// ECU as -56. A grid cell that holds no number refuses the whole copy, naming the
// cell. The smoothing's repetition is capped; hitting the cap is reported.
//
// Everything works over GrigliaMappa, the few grid operations the routines need,
// so the routines run the same on the page's grid and on a grid in memory.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ModMappette {

inline constexpr int RIGHE = 15;
inline constexpr int COLONNE = 16;
inline constexpr int CELLE = RIGHE * COLONNE;  // 240
inline constexpr int BYTE_BLOCCHI = 30;        // 240 lock bits
inline constexpr int32_t CELLA_VUOTA = 65535;
inline constexpr int32_t VALORE_MIN = -128;
inline constexpr int32_t VALORE_MAX = 127;
// The smoothing's passes over the whole matrix, and the adjustments of one row or
// column, before it gives up. A delta maximum of 1 or more settles long before.
inline constexpr int PASSATE_MAX = 1000;
inline constexpr int REGOLAZIONI_MAX = 100000;

// Indexed [row][column]; values may leave the byte range while smoothing.
using MatriceAdattativa = std::array<std::array<int32_t, COLONNE>, RIGHE>;
// One lock flag per cell (true = locked), table-index order.
using BloccoCelle = std::array<bool, CELLE>;

// A rectangle of the grid in grid coordinates; all -1 = none.
struct Rettangolo {
  int32_t Alto = -1, Basso = -1, Sinistra = -1, Destra = -1;
  bool Valido() const { return Alto >= 0 && Basso >= 0 && Sinistra >= 0 && Destra >= 0; }
  bool operator==(const Rettangolo&) const = default;
};

// The grid operations the routines use: 16 rows x 17 columns, row 0 and column 0
// the headings; Row/Col the current cell, RowSel/ColSel the selection's other end.
class GrigliaMappa {
 public:
  virtual ~GrigliaMappa() = default;
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  virtual std::string Testo(int riga, int colonna) const = 0;
  virtual void ImpostaTesto(int riga, int colonna, const std::string& testo) = 0;
  virtual int Row() const = 0;
  virtual int Col() const = 0;
  virtual int RowSel() const = 0;
  virtual int ColSel() const = 0;
  // Current cell; the selection collapses onto it.
  virtual void ImpostaCella(int riga, int colonna) = 0;
  // The selection's other end.
  virtual void ImpostaFineSelezione(int riga, int colonna) = 0;
  // True while the grid shows its light focus rectangle (outside edit mode): it then
  // selects one cell only.
  virtual bool FocusLeggero() const = 0;
  virtual bool Redraw() const = 0;
  virtual void ImpostaRedraw(bool ridisegna) = 0;
  // The locked-cell picture on a cell, or none.
  virtual void ImmagineBlocco(int riga, int colonna, bool bloccata) = 0;
};

// A grid in memory (tests, benchmarks).
class GrigliaMemoria final : public GrigliaMappa {
 public:
  GrigliaMemoria(int righe = RIGHE + 1, int colonne = COLONNE + 1);
  int Rows() const override { return righe_; }
  int Cols() const override { return colonne_; }
  std::string Testo(int riga, int colonna) const override;
  void ImpostaTesto(int riga, int colonna, const std::string& testo) override;
  int Row() const override { return row_; }
  int Col() const override { return col_; }
  int RowSel() const override { return rowSel_; }
  int ColSel() const override { return colSel_; }
  void ImpostaCella(int riga, int colonna) override;
  void ImpostaFineSelezione(int riga, int colonna) override;
  bool FocusLeggero() const override { return focusLeggero_; }
  bool Redraw() const override { return redraw_; }
  void ImpostaRedraw(bool ridisegna) override { redraw_ = ridisegna; }
  void ImmagineBlocco(int riga, int colonna, bool bloccata) override;

  bool Bloccata(int riga, int colonna) const;
  void ImpostaFocusLeggero(bool leggero) { focusLeggero_ = leggero; }
  // The data cells as numbers (a cell that is no number reads CELLA_VUOTA).
  MatriceAdattativa Valori() const;

 private:
  int righe_, colonne_;
  std::vector<std::string> testi_;
  std::vector<bool> blocchi_;
  int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
  bool focusLeggero_ = true;
  bool redraw_ = true;
};

// The table text as exactly 240 bytes: cut, or padded with 0 bytes.
std::array<uint8_t, CELLE> Byte240(std::string_view testo);
// A byte of the result map as its signed value.
inline int32_t ConSegno(uint8_t b) { return b >= 128 ? int32_t{b} - 256 : int32_t{b}; }

// What a step of the smoothing reports when it fails: the routine's tag, the fault
// number and its description ("*** RegolaDeltaRiga_Err #6: ...").
struct Guasto {
  std::string Testo;
};

// Pivots from the samples; 0 done, -1 failed (guasto says why).
int32_t DeterminaPivot(std::string_view benzina, std::string_view gas, std::string_view risultato,
                       MatriceAdattativa& matrice, int32_t tolleranza, int32_t target, Guasto* guasto = nullptr);
// Rows primaRiga..ultimaRiga: first and last row wholly empty filled from the
// result; edge columns of a row with a pivot filled from the result.
void PreparaBordiMatrice(MatriceAdattativa& matrice, int32_t primaRiga, int32_t ultimaRiga,
                         std::string_view risultato);
// 1 changed, 0 nothing changed, -1 failed (also when the adjustments reach
// REGOLAZIONI_MAX).
int32_t RegolaDeltaRiga(MatriceAdattativa& matrice, int32_t riga, int32_t deltaMax, Guasto* guasto = nullptr);
int32_t RegolaDeltaColonna(MatriceAdattativa& matrice, int32_t colonna, int32_t deltaMax, Guasto* guasto = nullptr);
// 0 done, -1 failed.
int32_t InterpolaPivotRiga(MatriceAdattativa& matrice, int32_t riga, Guasto* guasto = nullptr);
int32_t InterpolaPivotColonna(MatriceAdattativa& matrice, int32_t colonna, Guasto* guasto = nullptr);

// The matrix into the grid's data cells; an empty cell blank or from the result.
// limita: values held to -128..127 (the proposal as it will be written).
void MostraMatriceInGriglia(const MatriceAdattativa& matrice, GrigliaMappa& griglia, bool vuoteBianche,
                            std::string_view risultato, bool limita = false);

// How the smoothing ended.
enum class EsitoAdattamento {
  Fatto,            // settled; the proposal is in the grid
  Guasto,           // a step failed; the grid keeps the last intermediate display
  LimitePassate,    // PASSATE_MAX passes without settling; the last display stays
};
struct RisultatoAdattamento {
  EsitoAdattamento Esito = EsitoAdattamento::Fatto;
  int Passate = 0;
  std::string Messaggio;  // the failed step's text
};

// The smoothing driver over the three table texts.
RisultatoAdattamento AdattaMappa(GrigliaMappa& griglia, int32_t deltaMax, int32_t tolleranza, int32_t target,
                                 std::string_view benzina, std::string_view gas, std::string_view risultato);

// The grid's data cells back into a 240-byte table text: each value held to
// -128..127, a negative one as byte + 256. Empty when a cell holds no number (or the
// grid lacks data cells); cellaErrata then names it as {grid row, grid column}.
struct CopiaGriglia {
  std::optional<std::string> Testo;
  int RigaErrata = -1, ColonnaErrata = -1;
};
CopiaGriglia CopiaMappaInStringa(const GrigliaMappa& griglia);

// The signed correction of the live cell (row x 16 + column) of the result text; 0
// when the text is too short.
int32_t LeggiCorrezioneCorrente(std::string_view risultato, int32_t riga, int32_t colonna);

// testoAFlag: the lock text's first 30 characters into the flags (flags past a
// shorter text kept); else the flags into 30 characters, followed by the text's
// own characters from the 31st on.
void ConvertiBitBlocco(std::string& testo, BloccoCelle& blocchi, bool testoAFlag);

// leggi: the selection as a normalised rectangle; else select it (the whole
// rectangle unless the grid shows its light focus rectangle).
void SelezioneGriglia(GrigliaMappa& griglia, Rettangolo& rettangolo, bool leggi);
// Locks or frees the selected cells; the selection is kept in salvata.
void ImpostaBloccoSelezione(GrigliaMappa& griglia, bool blocca, BloccoCelle& blocchi, Rettangolo& salvata);
// The locked-cell picture on exactly the locked cells; salvata selected again.
void MostraBlocchiInGriglia(const BloccoCelle& blocchi, GrigliaMappa& griglia, const Rettangolo& salvata);
// Every selected cell + passo, held to minimo..massimo; a cell that is no number
// counts as 0.
void SommaASelezione(GrigliaMappa& griglia, int32_t passo, int32_t minimo, int32_t massimo);
// modificati = config with byte indice = valore.
void ImpostaByteConfig(const std::array<uint8_t, 16>& config, std::array<uint8_t, 16>& modificati, int indice,
                       uint8_t valore);

}  // namespace ModMappette
