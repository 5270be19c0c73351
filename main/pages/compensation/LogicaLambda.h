#pragma once
// The lambda page's logic without widgets: how block values become what the controls
// show (AggiornaSelezioni's rules), and what each selection writes.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Numeri.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModelloEcu.h"
#include "main/startup/FileTabelle.h"

namespace LogicaLambda {

// A count of 19.6 mV as volts cut down to 10 mV: (round(n x 19.6) div 10) / 100, with at
// most two decimals in the user's separator.
std::string TestoVolt(int32_t conteggio, std::string_view separatore);
// A probe type's default level in mV as a count: round((mV - 19.6) / 19.6).
int32_t ConteggioDaDefault(int32_t millivolt);
// Typed voltages: the level boxes round the millivolts first, the threshold cells do not.
int32_t ConteggioDaVoltLivello(double volt);
int32_t ConteggioDaVoltSoglia(double volt);

// What the six combos write (each list replaces the page's list whole).
// The delay: the entry's seconds in ms (rounded); empty when its element cannot hold it.
std::optional<ListaScrittura> ListaRitardo(double secondi, Numeri::Campo campo);  // code 40
ListaScrittura ListaFiltro(int32_t e70, int32_t posizione);  // code 40
ListaScrittura ListaSonda1(int32_t posizione);               // code 40
ListaScrittura ListaSonda2(int32_t e70, int32_t posizione);  // code 40
ListaScrittura ListaAbilEmula(int32_t posizione);            // code 27, block 2

// The probe type selection (code 41): block 3's list and block 11's list. When no record
// of the table carries the selected position as its id, only the probe type is written
// (Lambda holds the one skip entry): the defaults are unknown and nothing is invented.
struct ListeSonda {
  ListaScrittura Blocco3;
  ListaScrittura Lambda;
};
ListeSonda ListeSondaSel(int32_t posizione, const TabelleFile& tabelle);

// Everything AggiornaSelezioni puts on the page. Positions are -1 for "no selection".
struct StatoLambda {
  int32_t SondaSel = -1;  // k
  bool EmulazioneAttiva = false;
  bool LivelliAnteAbilitati = false;
  bool LivelliPostAbilitati = false;  // also the three grids
  int32_t AbilEmula = 0;
  int32_t Sonda1 = -1;
  int32_t Sonda2 = -1;
  int32_t Filtro = -1;
  int32_t Ritardo = -1;
  std::array<std::string, 4> Livelli;  // high front, low front, high rear, low rear
  std::array<std::string, 12> Giri;
  std::array<std::string, 4> Pressioni;
  bool ModoOffset = false;  // GrdEmul tag "1"
  std::array<std::array<std::string, 12>, 4> Soglie;  // [row][column]
  bool MostraAbilEmula = false;  // else LblAdatAttiva in its place
  bool SondeAbilitate = false;   // CmbSonda1, CmbSonda2, CmbFiltro
  bool RitardoAbilitato = false;
};

// ritardi: the delay items' texts (seconds); numeroFiltri: the filter items. A missing
// element leaves the corresponding fields at their "nothing shown" values.
StatoLambda CalcolaStato(const ModelloEcu& modello, const TabelleFile& tabelle,
                         const std::vector<std::string>& ritardi, int32_t numeroFiltri, std::string_view separatore);

}  // namespace LogicaLambda
