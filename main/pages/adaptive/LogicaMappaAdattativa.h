#pragma once
// The adaptive map page's rules without widgets: the adaptivity mode against its
// three status bits, the write lists of the page's requests, the limits of the
// stability time and the target, the combo choice for a stored value, the grid
// headings and colours, the coverage bar, the flag lamps, the two indicator bars,
// the cursors, the sampling sounds and the page's resize arithmetic. The form
// (FRM_GSKMap) wires its controls to these.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/ElementiBlocchi/Stato.h"
#include "main/link/ComandiPendenti.h"

namespace LogicaMappaAdattativa {

// ---- Adaptivity mode ------------------------------------------------------------------

// The three bits of a mode: block 2 element 2 bit 0x20, element 5 bits 0x04, 0x10.
struct BitModo {
  bool Attiva = false, Mappa = false, Monitor = false;
  bool operator==(const BitModo&) const = default;
};
// The mode entry (0..4) the ECU's bits stand for, or none.
std::optional<int> VoceModo(int32_t elemento2, int32_t elemento5);
// Whether the adaptivity button shows pressed for that entry (0, 2 and 3).
bool ModoPremuto(std::optional<int> voce);
// The bits written for a chosen entry (4, none and any other clear all three).
BitModo BitDiVoce(int indice);
// The block-2 list of a chosen entry (request 2).
ListaScrittura ListaModo(int indice);
// The block-2 list of the adaptivity button (request 1): bit 0x20 as the button,
// 0x04 set, 0x10 cleared.
ListaScrittura ListaAttivazione(bool premuto);

// ---- Block 2's boxes and what the page reads from the blocks ------------------------------

// A box of the page that stands for one bit of block 2: what it shows and what it writes.
struct BitStato {
  int32_t Elemento = 0, Maschera = 0;
};
inline constexpr BitStato MAPPA_ADATTATIVA{ElementiBlocchi::Stato::FLAG_ADATTIVITA,
                                           ElementiBlocchi::Stato::BIT_MAPPA_ADATTATIVA};
inline constexpr BitStato MONITOR_MAP{ElementiBlocchi::Stato::FLAG_ADATTIVITA, ElementiBlocchi::Stato::BIT_MONITOR_MAP};
inline constexpr BitStato ADATTIVITA_MAP{ElementiBlocchi::Stato::FLAG, ElementiBlocchi::Stato::BIT_ADATTIVITA_MAP};
inline constexpr BitStato ACQUISIZIONE_OBD{ElementiBlocchi::Stato::FLAG_ADATTIVITA,
                                           ElementiBlocchi::Stato::BIT_ACQUISIZIONE_OBD};
inline constexpr BitStato ACQUISIZIONE_MAP{ElementiBlocchi::Stato::FLAG_ADATTIVITA,
                                           ElementiBlocchi::Stato::BIT_ACQUISIZIONE_MAP};
// The petrol samples' lock (the lock and unlock buttons).
inline constexpr BitStato CAMPIONI_BLOCCATI{ElementiBlocchi::Stato::FLAG_ADATTIVITA,
                                            ElementiBlocchi::Stato::BIT_CAMPIONI_BLOCCATI};
bool Acceso(const BitStato& bit, int32_t valore);
// The block-2 list that sets or clears the bit.
ListaScrittura ListaBit(const BitStato& bit, bool acceso);

// The result map is not edited while the MAP adaptivity runs (block 2 element 2
// bit 0x20 and element 5 bit 0x04).
bool ModificaVietata(int32_t flag, int32_t flagAdattivita);
// The adaptivity is refused with Valvetronic (block 15 options).
bool AdattivitaVietata(int32_t opzioni15);
// The engine turns (block 1 key bit) and the fuel in use (block 2 element 1).
bool MotoreAcceso(int32_t flag01);
bool InBenzina(int32_t carburante);
// The line cursor follows the gas time only with the engine turning on gas.
bool TempoGasValido(int32_t flag01, int32_t carburante);
// The zone-5 configuration bytes the page edits, and whether the gas map is kept as
// a line (the small picture shows the line, not the raster).
inline constexpr int BYTE_TEMPO_STABILITA = 12;
inline constexpr int BYTE_TARGET = 13;
inline constexpr int BYTE_TIPO_MAPPA = 15;
bool MappaARetta(uint8_t tipoMappa);

// ---- Stability time and target -----------------------------------------------------------

// Byte 12 moved by passo, held to minimo..maximo and to a byte.
uint8_t NuovoTempoStabilita(uint8_t byte12, int32_t passo, int32_t minimo, int32_t massimo);
// Byte 13 (signed) moved by passo, held to minimo..massimo and to -128..127, as
// the byte written (a negative value + 256).
uint8_t NuovoTarget(uint8_t byte13, int32_t passo, int32_t minimo, int32_t massimo);

// The smallest and largest number of a "|" list; none when the list holds no
// number (the caller keeps its bounds).
std::optional<std::pair<int32_t, int32_t>> TrovailMinMax(std::string_view elenco);

// ---- Combos ------------------------------------------------------------------------------

// The entry that stands for valore: entry 0 for valoreIndiceZero when abilitaZero;
// else the first entry (from 1 when abilitaZero) whose number x fattore, rounded,
// equals valore. An entry that is no number ends the search. -1 = none.
int AssegnaValoreAllaCombo(const std::vector<std::string>& voci, int32_t fattore, int32_t valoreIndiceZero,
                           bool abilitaZero, int32_t valore, std::string_view separatore);

// Hours entry: the item for an entry above 0, 65535 for entry 0.
int32_t ValoreOreAdat(int indice, int32_t voce);

// ---- What the settings write ------------------------------------------------------------------

// The chosen value of one setting: the correction's ceiling and the tolerance
// (block 3), the closed-loop delay and the corrective agent's timing (block 14).
ListaScrittura ListaValoreMassimo(int32_t valore);
ListaScrittura ListaTolleranza(int32_t valore);
ListaScrittura ListaRitardoAnello(int32_t valore);
ListaScrittura ListaAgente(int32_t valore);
// The adaptation hours (ValoreOreAdat) and the remaining hours restarted (65535).
ListaScrittura ListaOreAdattamento(int indice, int32_t voce);
// The 15 jump limits of MAP rows 1..15 from their texts: each a number 0..255
// (rounded, halves to even) into block 14 from element 30. A text that is no such
// number writes nothing and names its row (0-based).
struct ListaSalti {
  std::optional<ListaScrittura> Lista;
  int RigaErrata = -1;
};
ListaSalti ListaLimitiSalto(const std::vector<std::string>& testi, std::string_view separatore);
// The adaptivity defaults as the button writes them (table file's map defaults):
// the target, element 16, as its byte.
std::array<int32_t, 20> ParametriAttivazione(std::array<int32_t, 20> predefiniti);

// ---- Grid ---------------------------------------------------------------------------------

// rpm headings of grid columns 1..colonne-1 (column 1 reads "0").
std::vector<std::string> IntestazioniRpm(int colonne);
// MAP headings of grid rows 0..righe-1 (row 0 empty, row 1 "0").
std::vector<std::string> IntestazioniMap(int righe, int32_t passoRigaMap);

// &HBBGGRR back colour of a cell by its samples.
uint32_t ColoreCampioni(uint8_t benzina, uint8_t gas);
// The back colours of cells by value; a cell that is no number takes the colour of
// the cell before it (white for the first).
std::vector<uint32_t> ColoriGradiente(const std::vector<std::optional<double>>& valori);

// ---- Coverage bar -------------------------------------------------------------------------

struct Barra {
  int32_t Campioni = 0;  // non-zero cells
  int32_t Righe = 0;     // rows with at least perRiga samples
  double Percento = 0;   // rounded to one decimal, 0..100
  uint32_t Colore = 0;
};
Barra CalcolaBarra(std::string_view campioni, int32_t soglia1, int32_t soglia2, int32_t perRiga, int32_t quanteRighe);
// The bar's caption: "42.9 % (38/240)" with the locale's separator.
std::string TestoBarra(const Barra& b, std::string_view separatore);

// ---- Flags ---------------------------------------------------------------------------------

struct Spie {
  std::array<uint32_t, 4> Flag{};  // white when the bit is set, black when clear
  uint32_t Stabilita = 0;          // red, yellow or green
};
Spie ColoriFlag(int32_t flagMap);

// ---- Indicators -----------------------------------------------------------------------------

struct Orizzontale {
  double Left = 0, Width = 0;  // twips
};
struct Barretta {
  int32_t Puntatore = 0;    // the pointer's left
  int32_t BandaLeft = 0;    // the tolerance band's left and width
  int32_t BandaWidth = 0;
};
// Target bar: -maxV at the gradient's left edge, +maxV at its right. None when
// maxV is 0 (the bar stays where it is).
std::optional<Barretta> ImpostaBarretta(double puntaWidth, Orizzontale barra, int32_t targ, int32_t toll,
                                        int32_t maxV);
// Stability bar: maxV at the left (snail), minV at the right (hare); none when the
// range is empty.
std::optional<int32_t> ImpostaLepreELumaca(double puntaWidth, Orizzontale barra, int32_t targ, int32_t minV,
                                           int32_t maxV);

// ---- Cursors ---------------------------------------------------------------------------------

// The line cursor's top left (twips) in a picture of w x h, the cursor a x b.
std::pair<int32_t, int32_t> CursoreRetta(double tBenzinaMs, double tGasMs, double w, double h, double a, double b,
                                         double fondoX, double fondoY);
// The raster cell (x, y) 0..11 and the gas-map byte index of the working point.
struct CursoreMappa {
  int32_t X = 0, Y = 0, IndiceByte = 0;
};
CursoreMappa CursoreMappaSmall(int32_t tabX, int32_t tabY);

// ---- Sounds ------------------------------------------------------------------------------------

enum class Suono { Nessuno, CampioneOk, Campionamento };
struct StatoSuono {
  std::string UltimiCampioniSuonati;
  std::string UltimaCellaSuonata = "0";
  std::string UltimoCampioneCella = "-1";
};
struct IngressiSuono {
  bool Audio = false;
  bool MotoreAcceso = false;      // block 1 element 37 bit 0
  bool InBenzina = false;         // block 2 element 1 = 0
  bool BenzinaBloccata = false;   // block 2 element 5 bit 0x08
  int32_t FlagMap = 0;            // block 1 element 52
  int32_t Cella = 0;              // the live cell
  std::string_view Benzina, Gas;  // the sample texts
};
// What one due pass of the sound routine plays (at most one of the two: the sample
// sound, else the sampling sound), and the state it leaves.
std::vector<Suono> PassoSuono(StatoSuono& stato, const IngressiSuono& in);

// ---- Resize ---------------------------------------------------------------------------------

struct Ridimensionamento {
  double Rapporto = 1;       // width ratio
  double GrigliaW = 0, GrigliaH = 0;
  int32_t Colonna = 0, Riga = 0;       // cell sizes
  int32_t CursoreW = 0, CursoreH = 0;  // the cursor buttons
  int32_t FontGriglia = 0, FontIntestazioni = 0;
};
// One resize of the page from larghezza0 x altezza0 to larghezza x altezza, the grid
// from grigliaW0 x grigliaH0 and its font from font0 points.
Ridimensionamento Ridimensiona(double larghezza0, double altezza0, double larghezza, double altezza,
                               double grigliaW0, double grigliaH0, double font0);

}  // namespace LogicaMappaAdattativa
