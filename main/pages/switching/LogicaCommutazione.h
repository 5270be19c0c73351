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

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/Numeri.h"
#include "common/NumeroBlocco.h"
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

// ---- What the page shows for the block values ----

// A choice of two entries (off, on), or a box of the flag panels, that stands for
// one bit of a block element: what it shows and what it writes.
struct SceltaBit {
  int32_t Blocco = 0, Elemento = 0, Maschera = 0;
};
inline constexpr SceltaBit MONOFUEL{BLOCCO_STATO, ElementiBlocchi::Stato::FLAG, ElementiBlocchi::Stato::BIT_MONOFUEL};
inline constexpr SceltaBit AVVIO_EMERGENZA{BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::FLAG,
                                           ElementiBlocchi::Configurazione::BIT_AVVIO_EMERGENZA};
inline constexpr SceltaBit START_STOP{BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::FLAG,
                                      ElementiBlocchi::Configurazione::BIT_START_STOP};
inline constexpr SceltaBit VALVETRONIC{BLOCCO_SERVIZIO, ElementiBlocchi::Servizio::OPZIONI,
                                       ElementiBlocchi::Servizio::BIT_VALVETRONIC};
// The old hardware's rpm-signal threshold: entry 1 the high one.
inline constexpr SceltaBit SOGLIA_SEGNALE_ALTA{BLOCCO_SERVIZIO, ElementiBlocchi::Servizio::OPZIONI,
                                               ElementiBlocchi::Servizio::BIT_SOGLIA_SEGNALE_GIRI};
// Entry 1 switching on deceleration (written by ListaDirezione).
inline constexpr SceltaBit DIREZIONE{BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::OPZIONI,
                                     ElementiBlocchi::Configurazione::BIT_DIREZIONE};
// The fuel shown: entry 1 the second fuel (CNG).
inline constexpr SceltaBit METANO{BLOCCO_CONFIGURAZIONE, ElementiBlocchi::Configurazione::OPZIONI,
                                  ElementiBlocchi::Configurazione::BIT_METANO};
// The two option boxes of block 2's adaptivity flags.
inline constexpr SceltaBit MOTORE_MARINO{BLOCCO_STATO, ElementiBlocchi::Stato::FLAG_ADATTIVITA,
                                         ElementiBlocchi::Stato::BIT_MOTORE_MARINO};
inline constexpr SceltaBit SERVIZIO_RISCALDATORE{BLOCCO_STATO, ElementiBlocchi::Stato::FLAG_ADATTIVITA,
                                                 ElementiBlocchi::Stato::BIT_SERVIZIO_RISCALDATORE};
// Box i (0..7) of a flag panel: bit i of the element.
SceltaBit BitPannello(int32_t blocco, int32_t elemento, int indice);
// The flag panels: block 2's status flags, block 3's options and its flags.
inline constexpr int32_t PANNELLO_STATO = ElementiBlocchi::Stato::FLAG;
inline constexpr int32_t PANNELLO_OPZIONI = ElementiBlocchi::Configurazione::OPZIONI;
inline constexpr int32_t PANNELLO_FLAG = ElementiBlocchi::Configurazione::FLAG;

// Whether the element's value has the choice's bit set, and the entry that shows it
// (1 set, 0 clear).
bool Acceso(const SceltaBit& bit, int32_t valore);
int VoceBit(const SceltaBit& bit, int32_t valore);
// The choice's bit written set or clear.
ListaScrittura ListaBit(const SceltaBit& bit, bool acceso);

// The switching rpm entry for the rpm shown (GiriDaPeriodo): the first entry not
// below it; an entry 0 also stands for 65535.
int VoceGiri(const std::vector<std::string>& voci, int32_t giri);
// The switching temperature entry: 0 without the temperature condition (block 3
// options), else the first entry not below the stored temperature.
int VoceTemperatura(const std::vector<std::string>& voci, int32_t opzioni, int32_t temperatura);
// The forced change-over entry: 0 for off, else the first entry from 1 whose seconds
// are the stored ms.
int VoceCommutazioneForzata(const std::vector<std::string>& voci, int32_t valore);
// The minimum opening time entry: the first whose ms, rounded to whole us, are not
// below the stored value.
int VoceTempoMinimoApertura(const std::vector<std::string>& voci, int32_t minimo);
// Whether the injector heating is on (the element not 127), and its entry: 0 off, else
// the entry from 1 that equals the stored value.
bool RiscaldamentoIniettoriAcceso(int32_t valore);
int VoceRiscaldamentoIniettori(const std::vector<std::string>& voci, int32_t valore);
// The cylinder counts offered for the ECU's injector channels: at most 8.
int32_t CilindriOfferti(int32_t canali);
// Whether the rpm comes from the injectors (block 3 options), and the rpm source's
// entry: 0 the rpm wire, 1 the injectors with multiplier 1, 2 with another one.
bool GiriDaIniettori(int32_t opzioni);
int VoceSegnaleGiri(int32_t opzioni, int32_t moltiplicatore);
// Whether the services list offers the heater service (entry 2): on the Hw3 and Hw5
// families while the marine engine is off.
bool OffreServizioRiscaldatore(int32_t flagAdattivita, bool famigliaHw3Hw5);
// The services entry: 0 neither, 1 the services output, 2 the heater service; -1
// both set.
int VoceServizi(int32_t flagAdattivita, int32_t opzioni);
// An entry with 0 for "off": entry 0 for a stored 0, else the first entry from 1 not
// below the stored value (warm engine time, petrol cycles).
int VoceSpentoOValore(const std::vector<std::string>& voci, int32_t valore);
// Whether the hot start is on (block 15 options).
bool PartenzaACaldoAccesa(int32_t opzioni15);
// The MultiAir entry: 1 the first option (block 15), else 2 the second (block 3 flags;
// none outside the Hw3 and Hw5 families, which do not offer it), else 0.
int VoceMultiAir(int32_t opzioni15, int32_t flag3, bool famigliaHw3Hw5);
// The injector heating lamp: block 1's heating bit.
bool IniettoriInRiscaldamento(int32_t flag01);

// ---- What refuses a choice ----

// The engine runs (block 1's key bit): the cylinder count and the injector type are
// not changed then without a word.
bool MotoreAcceso(int32_t flag01);
// The rpm source is not changed while the engine runs on gas (asked for or in use).
bool RifiutoSegnaleGiri(int32_t richiesta, int32_t carburante, int32_t flag01);
// MultiAir's second option is set (block 3 flags): Valvetronic is refused.
bool MultiAirSeconda(int32_t flag3);
// A turbo engine (block 3 options): MultiAir's second option is written as off.
bool MotoreTurbo(int32_t opzioni);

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
// The petrol/gas overlap, the delay between injectors and the warm engine time: the
// chosen value into its element.
ListaScrittura ListaSovrapposizione(int32_t valore);
ListaScrittura ListaRitardoSingoli(int32_t valore);
ListaScrittura ListaMotoreCaldo(int32_t valore);
// The rpm-signal threshold's raw value, and the system configuration's id.
ListaScrittura ListaSogliaSegnaleGiri(int32_t grezzo);
ListaScrittura ListaConfigurazioneSistema(int32_t id);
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
