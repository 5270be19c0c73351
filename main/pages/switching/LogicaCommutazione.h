#pragma once
// The arithmetic of the switching page, free of widgets: how a list entry is found for
// a block value, how an rpm threshold becomes a signal period and back, how the
// rpm-signal threshold list is laid out, which refusal a Valvetronic choice meets, and
// the write list each choice of the page's lists posts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Numeri.h"
#include "main/link/ComandiPendenti.h"
#include "main/startup/FileTabelle.h"

namespace LogicaCommutazione {

// An entry's number: its text read with the user's decimal separator ("." too).
std::optional<double> NumeroVoce(std::string_view testo);

// The first entry from da upward whose number is at least valore; -1 when none is.
// Entries that are no number never match.
int PrimaNonMinore(const std::vector<std::string>& voci, double valore, int da = 0);

// The first entry from da upward whose number equals valore; -1 when none does.
int PrimaUguale(const std::vector<std::string>& voci, double valore, int da = 0);

// The period of the signal for r rpm with constant k: 65535 for r = 0, otherwise
// the whole part of k / r capped at 65535.
int32_t PeriodoLimitato(double k, int32_t r);

// The rpm both the edit and the display work with: 2 less than r above 2.
int32_t RiduciGiri(int32_t r);

// The rpm shown for a stored rpm-wire period: the whole part of k / periodo, reduced
// by 2; 0 for a period of 0 or of 65535 and more.
int32_t GiriDaPeriodo(double k, int32_t periodo);

// The rpm-signal threshold list: volts per raw unit, display step in volts and the
// raw values, from the table file's "[Sensibilita RPM]" (the last one wins) or the
// defaults.
struct Sensibilita {
  float Fattore = 0.074f;
  float Passo = 0.5f;
  std::vector<int32_t> Grezzi;
};
Sensibilita LeggiSensibilita(const std::vector<std::string>& righe);

// What entry i shows: Round(raw x factor / step) x step, single precision, halves to
// even, with the user's decimal separator.
std::string TestoSensibilita(int32_t grezzo, float fattore, float passo);

// The refusal a Valvetronic "on" meets from block 2 element 2 and block 3 element 50:
// the offsets after the page marker of the texts to show, joined with CR LF; empty
// when the choice may go on.
std::vector<int> RifiutoValvetronik(int32_t stato2, int32_t opzioni50);

// ---- What a choice writes ----

// The switching rpm (reduced by RiduciGiri) as block 3's two thresholds: the rpm-wire
// period for the coil constant and the injector-signal period for the timer constant.
ListaScrittura ListaSogliaGiri(double costanteGiri, double costanteTimer, int32_t giri);
// The switching temperature, with the temperature condition switched on.
ListaScrittura ListaTemperatura(int32_t temperatura);
// The forced change-over: the chosen seconds in ms, or off (1638375) for entry 0.
// Empty, like every rule below given a chosen entry's number, when the element
// cannot hold the value (its campo).
std::optional<ListaScrittura> ListaCommutazioneForzata(int indice, double secondi, Numeri::Campo campo);
// Switching on deceleration (true) or on acceleration.
ListaScrittura ListaDirezione(bool decelerazione);
// The coil count, with the rpm-wire threshold for the chosen switching rpm recomputed
// for the new count; without a chosen rpm (or one beyond 32 bits) the stored
// threshold stays.
ListaScrittura ListaBobine(int32_t bobine, int32_t cilindri, std::optional<double> giri);
// Where the rpm comes from (entry 0 the rpm wire, 1 the injectors, 2 the injectors
// with multiplier 2): the multiplier, the injector-signal threshold for the chosen
// rpm (not reduced) when there is one, and the no-rpm-wire bit.
ListaScrittura ListaSegnaleGiri(int indice, std::optional<double> giri);
// The minimum opening time in ms, stored in whole steps of 8 us.
std::optional<ListaScrittura> ListaTempoMinimoApertura(double millisecondi, Numeri::Campo campo);
// The injector heating: entry 0 off (127), else the entry's value.
std::optional<ListaScrittura> ListaRiscaldamentoIniettori(int indice, double valore, Numeri::Campo campo);
// The heater's in and out temperatures: out never below in; the one just chosen
// stays and the other moves 5 degrees away from it.
ListaScrittura ListaRiscaldatore(int32_t ingresso, int32_t uscita, bool sceltoIngresso);
// The hot start: entry 0 switches it off and keeps the stored value, another entry
// switches it on with its value.
ListaScrittura ListaPartenzaACaldo(int indice, int32_t valore, int32_t memorizzato);
// The petrol cycles before gas: entry 0 none (0), else the entry's value.
std::optional<ListaScrittura> ListaCicliBenzina(int indice, double valore, Numeri::Campo campo);
// What a choice writes into blocks 3 and 15 together.
struct Liste3e15 {
  ListaScrittura Blocco3, Blocco15;
};
// The injector type: its id, its three drive values and minimum opening time into
// block 3, its dead time into block 15.
Liste3e15 ListeTipoIniettore(const RecTipoInj& tipo);
// MultiAir: entry 1 the first option (block 15), entry 2 the second (block 3), entry 0
// neither.
Liste3e15 ListeMultiAir(int indice);
// The services output (entry 1) or the heater service (entry 2), and fault 18's flag
// cleared; entry 0 switches both off.
struct ListeServizi {
  ListaScrittura Blocco2, Blocco3, Blocco15;
};
ListeServizi ListeUscitaServizi(int indice);

// The configuration block written for a new cylinder count n (1..8): coil and cylinder
// counts both n, the injectors past the n-th off, every injector's time offset 0, and
// the rpm-wire threshold recomputed so that the switching rpm stays what it was with
// the old counts. None for a count outside 1..8 or a block too short to hold the
// injector elements.
std::optional<RecBloccoEcu> ConfigurazionePerCilindri(const RecBloccoEcu& blocco3, int32_t n);

}  // namespace LogicaCommutazione
