#pragma once
// The OBD adaptivity page's logic, free of widgets: the protocol list of the table
// file, the rpm split of the correction charts, what the enable, protocol, management
// and erase-type controls show for the block values, and what the enable write and
// the marking edits put into the write lists.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Numeri.h"
#include "main/link/CodiciDtc.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/MemorieEcu.h"

class ModelloEcu;

namespace LogicaObd {

// One item of the protocol combo: its display text and its OBD protocol code.
struct VoceProtocolloObd {
  std::string Nome;
  int32_t Codice = 0;
  bool operator==(const VoceProtocolloObd&) const = default;
};

inline constexpr int32_t PROTOCOLLO_GENERICO = 11;
inline constexpr const char* CHIAVE_INIT_OBD = "[init obd]";

// The list behind the protocol combo from the table-file line after "[init obd]"
// (name|code|name|code...). Only well-formed pairs count: a trailing name without a
// code, or a code that is not a whole number, is left out. No key, no line after it,
// or no good pair: the single entry "GENERIC" with code 1.
std::vector<VoceProtocolloObd> LeggiElencoProtocolliObd(const std::vector<std::string>& righe);

// The rpm bands (512 rpm each) where the three correction charts split.
inline constexpr int32_t BANDE_RPM = 8;
int32_t SogliaRpmL();  // 8 / 3 rounded: 3
int32_t SogliaRpmH();  // 16 / 3 rounded: 5
// The label of a split: (band + 1) x 512 / 100 rounded, x 100, " (RPM)".
std::string TestoSogliaRpm(int32_t banda);

// The erase-type state number: +1 lamp switch-off on (block 12 element 25 = 1), +2
// the ECU offers it (block 12 element 84 bit 7); with the selective erase also +4 /
// +8 for bits 0 / 3 of block 20 element 0. Missing elements count as 0.
int32_t StatoTipoCancellazione(const ModelloEcu& modello, bool selettiva);
struct TipoCancellazione {
  int32_t Posizione = 0;  // -1 = no selection
  bool Abilitato = false;
  bool operator==(const TipoCancellazione&) const = default;
};
TipoCancellazione SceltaTipoCancellazione(int32_t stato, bool selettiva);

// The enable combo's position for block 2 element 2 and block 3 element 50:
// 0 both bits 3 and 2 clear, 2 bit 3 alone, 1 / 3 both by bit 0 of element 50,
// -1 bit 2 alone.
int32_t PosizioneAbilitazione(int32_t statoBlocco2, int32_t config50);

// The protocol combo's position: the first entry with that code, -1 none.
int32_t PosizioneProtocollo(const std::vector<VoceProtocolloObd>& elenco, int32_t codice);

// The management combo's position: 0, 1, 2 as they are, -1 otherwise.
int32_t PosizioneGestione(int32_t modo);

// True when the ECU must be switched to the generic protocol: block 2 element 2
// bit 4 set, block 5 element 6 = 8 and the protocol not already 11.
bool RichiedeProtocolloGenerico(int32_t statoBlocco2, int32_t collaudo6, int32_t protocollo);

// The lists of the enable write (code 36). modificata: the combo was edited (else a
// stop: every bit written 0); posizione: its position; massimaCorrezione /
// minimaDifferenza: block 3 elements 49 / 51 as they are; ore: the hours item as a
// whole number when the hours combo's position is above 0 (else 0xFFFF).
struct ScrittureAbilitazione {
  ListaScrittura Blocco3;
  ListaScrittura Blocco2;
  ListaScrittura Obd;
};
ScrittureAbilitazione ScritturaAbilitazione(bool modificata, int32_t posizione, int32_t massimaCorrezione,
                                            int32_t minimaDifferenza, std::optional<int32_t> ore);

// The lists of the management edit (code 86): block 14 element 0 and block 3
// element 49 (mode 1 sets the maximum correction to 15).
struct ScrittureGestione {
  ListaScrittura Obd;
  ListaScrittura Blocco3;
};
ScrittureGestione ScritturaGestione(int32_t posizione, int32_t massimaCorrezione);

// The block-12 list of the second-bank box: elements 21 and 22, 8 and 9 when the ECU
// offers the second bank and the box is checked, else 0 and 0.
ListaScrittura ScritturaSecondoBanco(bool offerto, bool spuntato);

// ---- What every other edit of the page writes --------------------------------------
// The page reads its controls (a box's state, a combo's position, the number of its
// chosen item) and these rules turn them into the write list or the configuration
// copy that its code sends. Item numbers are rounded to whole numbers with halves to
// even unless said otherwise. An item whose number the element (or the byte) cannot
// hold gives nothing to write: the page then drops the edit, as for an item that is
// no number.

// The elements the item edits write (the page checks the items against them) are
// Configurazione::MASSIMA_CORREZIONE and MINIMA_DIFFERENZA of block 3 and
// ObdTempi::RITARDO_ANELLO and ORE of block 14.

// Block 12: the lamp switch-off option (element 25, 1 on, 0 off) and the OBD protocol
// (element 1); the chosen protocol item's code, nothing for no item.
ListaScrittura ScritturaSpegniSpia(bool acceso);
ListaScrittura ScritturaProtocollo(int32_t codice);
std::optional<ListaScrittura> ScritturaProtocolloScelto(const std::vector<VoceProtocolloObd>& elenco, int32_t posizione);

// Block 2 element 2: the static-map box (bit 3 as the box, bit 5 cleared; code 27)
// and the MIL request (bit 6 set).
ListaScrittura ScritturaMappaStatica(bool spuntata);
ListaScrittura ScritturaRichiestaMil();

// Block 3: the maximum correction (element 49) and the minimum difference (51).
std::optional<ListaScrittura> ScritturaMassimaCorrezione(double voce, Numeri::Campo campo);
std::optional<ListaScrittura> ScritturaMinimaDifferenza(double voce, Numeri::Campo campo);

// Block 14: the closed-loop delay (element 2: the item's number x 1000, truncated
// toward zero) and the adaptation hours (element 3: the item's number from position 1
// on, 65535 for the first item, "no limit"; element 4 always 65535).
std::optional<ListaScrittura> ScritturaRitardoAnelloChiuso(double voce, Numeri::Campo campo);
std::optional<ListaScrittura> ScritturaOreAdattamento(int32_t posizione, double voce, Numeri::Campo campo);

// The configuration bytes code 28 writes: ByteConfig as last read with only the
// control's bytes changed. Period (byte 12, the number as a byte; nothing for a
// number no byte holds); vacuum and rpm
// thresholds (bytes 11 and 5, the combo's position; nothing for no position); the
// idle-threshold wizard's reset (bytes 11 and 5 both 0); the target (byte 13, signed:
// value + 256 when negative; nothing for a value no signed byte holds).
std::optional<ByteConfigurazione> ConfigPeriodoAcquisizione(const ByteConfigurazione& config, double voce);
std::optional<ByteConfigurazione> ConfigSogliaVuoto(const ByteConfigurazione& config, int32_t posizione);
std::optional<ByteConfigurazione> ConfigSogliaGiri(const ByteConfigurazione& config, int32_t posizione);
ByteConfigurazione ConfigSenzaSoglieMinimo(const ByteConfigurazione& config);
std::optional<ByteConfigurazione> ConfigTarget(const ByteConfigurazione& config, double voce);

// Block 20, the selective fault erase: a trouble code into a free slot, a slot
// emptied, the key-off (bit 1) and key-on (bit 4) erase options of element 0.
ListaScrittura ScritturaAggiungiErrore(uint16_t codice, int32_t slot);
ListaScrittura ScritturaTogliErrore(int32_t slot);
ListaScrittura ScritturaCancellazioneChiaveOff(bool spuntata);
ListaScrittura ScritturaCancellazioneChiaveOn(bool spuntata);

// The erase-type edit: position 0, or an ECU that offers the lamp switch-off while it
// is off, also writes the lamp switch-off option (on for any position but 0) with
// code 102; otherwise code 99 with the erase type alone.
struct ScrittureTipoCancellazioneObd {
  int32_t Codice = CP_SCRIVI_ERRORI_SELETTIVI;
  std::optional<ListaScrittura> Blocco12;
  ListaScrittura Errori;
};
ScrittureTipoCancellazioneObd ScritturaTipoCancellazioneObd(int32_t posizione, bool spegniSpiaOfferto,
                                                            bool spegniSpiaAcceso);

}  // namespace LogicaObd

namespace LogicaObd {

// The live read-outs. A fuel trim from its raw PID byte: raw / 128 x 100 - 100 in
// single precision, to one decimal with halves to even, shortest text.
std::string TestoCorrezione(int32_t grezzo, std::string_view separatore);
// The "[Frm_MapObd]" entry of a fuel system status byte: the lowest set bit of 0..4
// gives entries 2..6, none 7.
int VoceStatoCarburante(int32_t stato);
// The mean correction as a signed byte.
int32_t MediaConSegno(int32_t grezzo);
// "NUM ECU: n", CR LF, "INIT: protocol name", CR LF, "ADR: " four two-digit hex bytes.
std::string TestoIdentitaObd(int32_t numeroEcu, int32_t protocollo, const int32_t (&indirizzo)[4]);

// The mean-correction gauge in twips: scale top and height, marker height, maximum
// correction M and minimum difference D; the band and the marker's top for value V.
struct ScalaMedia {
  int32_t TopBanda = 0;
  int32_t AltezzaBanda = 0;
};
ScalaMedia DisegnaScalaMedia(double top0, double h0, int32_t massima, int32_t minima);
int32_t PosizionePuntoMedia(double top0, double h0, double hp, int32_t massima, std::optional<int32_t> valore);

}  // namespace LogicaObd

namespace LogicaObd {

// The page shows and takes trouble codes in the link's one codec.
using ModTester::CodificaCodiceDtc;
using ModTester::DecodificaCodiceDtc;

// The selective list lives in block 20 elements 2..26.
inline constexpr int32_t PRIMO_SLOT_DTC = 2;
inline constexpr int32_t ULTIMO_SLOT_DTC = 26;

// The erase-type write of a combo position: block 20 element 0 bits 0 and 3.
ListaScrittura ScritturaTipoCancellazione(int32_t posizione);

}  // namespace LogicaObd

namespace LogicaObd {

// ---- What the page shows and refuses for the block values ----

// The configuration bytes the page shows and edits; the hours "no limit".
inline constexpr size_t CFG_SOGLIA_GIRI = 5;
inline constexpr size_t CFG_SOGLIA_VUOTO = 11;
inline constexpr size_t CFG_PERIODO = 12;
inline constexpr size_t CFG_TARGET = 13;
inline constexpr int32_t NESSUN_LIMITE = 0xFFFF;

// What the engine ECU offers (block 12's PID 00 byte A): the lamp switch-off and the
// second bank.
bool SpegniSpiaOfferto(int32_t pidSupportati);
bool SecondoBancoOfferto(int32_t pidSupportati);
// The lamp switch-off box shows checked for a stored value not 0; the erase type
// counts it as on only for 1.
bool SpegniSpiaSpuntata(int32_t spegniSpia);
bool SpegniSpiaAcceso(int32_t spegniSpia);
// A click on the lamp switch-off box is undone when the ECU neither offers it nor
// has it on.
bool SpegniSpiaRifiutato(int32_t pidSupportati, int32_t spegniSpia);
// The second-bank box: offered and the second bank's short-trim slot monitored.
bool SecondoBancoSpuntato(int32_t pidSupportati, int32_t pidTrimBreve2);
// The enable positions 2 and 3 are refused with Valvetronic (block 15 options).
bool AdattivitaVietata(int32_t opzioni15);
// The static-map bit of block 2 element 2 (the value the box follows).
int32_t BitMappaStatica(int32_t statoBlocco2);
// The idle thresholds are set (configuration bytes 5 and 11).
bool SoglieMinimoImpostate(const ByteConfigurazione& config);
// The live read-outs show data while the OBD runs and an engine ECU answers; the
// fuel status needs its PID slot read, a trim its slot monitored (>= 1).
bool DatiObdPresenti(int32_t statoBlocco2, int32_t centralineObd);
bool PidStatoCarburanteLetto(int32_t pid);
bool PidMonitorato(int32_t pid);
// A fuel trim's text from its element: the low byte as TestoCorrezione.
std::string TestoTrim(int32_t elemento, std::string_view separatore);
// The search buttons: start while the OBD is off and the lambda-emulation bit of
// block 2 element 2 clear, stop while the OBD runs.
struct PulsantiRicercaObd {
  bool Avvia = false, Ferma = false;
};
PulsantiRicercaObd PulsantiRicerca(int32_t statoBlocco2);
// The MIL button: disabled while the OBD is off, else lit while a diagnosis is asked.
enum class StatoMil { Disabilitata, Accesa, Spenta };
StatoMil Mil(int32_t statoBlocco2);
bool ObdAttivo(int32_t statoBlocco2);
// The MIL request needs a fuel asked for and the engine turning.
bool MilAmmessa(int32_t richiestaCarburante, int32_t flag01);
// The key-off erase cannot be switched on without the rpm wire (block 3 options).
bool ChiaveOffVietata(int32_t opzioni3);
// The key-on and key-off erase options of block 20 element 0 (the boxes follow them).
int32_t BitChiaveOn(int32_t opzioni);
int32_t BitChiaveOff(int32_t opzioni);
// A selective slot's text: the trouble code in its two bytes.
std::string TestoSlotDtc(int32_t valore);

// The selective list's slots as read (block 20 elements PRIMO_SLOT_DTC.., -1 for one
// that cannot be read): the element holding cercato, -1 none.
int32_t SlotConCodice(const std::vector<int32_t>& slot, int32_t cercato);
// What adding or removing a trouble code does: the "[Frm_Tuning]" entry of its
// refusal, or the block-20 list to write (Voce 0). Adding: 48 no code, 49 already
// listed, 50 no free slot. Removing (scelto: an item of the list is selected): 53
// nothing chosen or the code not listed, 52 an item that is no code.
struct EsitoErrore {
  int Voce = 0;
  ListaScrittura Lista;
};
EsitoErrore AggiungiErrore(std::optional<uint16_t> codice, const std::vector<int32_t>& slot);
EsitoErrore TogliErrore(bool scelto, std::optional<uint16_t> codice, const std::vector<int32_t>& slot);

}  // namespace LogicaObd
