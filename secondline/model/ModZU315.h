#pragma once
// ModZU315, the second-line tool's data model: the table file's constants and type
// tables (ModConfigScale.cpp), the live data and blocks 2, 3 and 7 with their decoders,
// encoders and field converters (ModZU315Blocchi.cpp), and the request flags with the
// polling step, the block transfers, the fuel switch, the cylinder switch-over and the
// 14 ms cadence that drives them (ModZU315Richieste.cpp). Its state lives in the
// context: c.Tabelle, c.Dati, c.Richieste.
//
// One write road: pages fill edit records (c.Dati.Modifiche*), countdowns and request
// flags, never frames; the polling step merges the edits, encodes the block, writes
// it and reads it back.

#include <cstdint>
#include <string>
#include <string_view>

#include "secondline/link/ContestoSecondaLinea.h"

namespace ModZU315 {

// ---- table file ("\LNG\ConfigScale.ini", plain or scrambled) ------------------------

// The table file's path as the tool builds it (CartellaRadice + "\LNG\ConfigScale.ini");
// a message shows it through MessaggiFileZU740::Percorso.
std::string PercorsoConfigScale(const ContestoSecondaLinea& c);

// Every constant back to its default, then the keys the file holds (a key is a whole
// line, exactly; its value the next line). A decimal not accepted, or a scale step of
// 0, keeps its default; CostanteGiri becomes 1.
void CaricaCostantiConfigScale(ContestoSecondaLinea& c);
// The level-sensor table as the main window starts it: entry 0 alone (empty texts,
// Id 0, thresholds 0, 204, 409, 618, 823, 1023).
void CreaTabellaSensoriLivello(ContestoSecondaLinea& c);
// The injector types: entry i is the i-th "[InjType_nn]" section, with Id nn. The
// table is read afresh (it starts empty each time).
void IniziaTipoInj(ContestoSecondaLinea& c);
// The lambda types: entry 0 "NULL", 0, 0, 5000 first; entry nn the section
// "[Lambda_nn]"; entry 0's name then becomes nomeVoce0 (dictionary entry 27) when the
// file has a section 00.
void IniziaTipoLambda(ContestoSecondaLinea& c, std::string_view nomeVoce0);
// First index whose Id equals the type id; -1 when none (level, lambda), 0 (injector).
int16_t TrovaIndiceSensoreLivello(const ContestoSecondaLinea& c, int16_t id);
int16_t TrovaIndiceSondaLambda(const ContestoSecondaLinea& c, int16_t id);
int32_t TrovaIndiceTipoIniettore(const ContestoSecondaLinea& c, uint8_t id);
// The text the injector list shows for an entry: its name, "- - -" when blank.
std::string NomeTipoIniettore(const RecTipoIniettore& tipo);

// ---- field converters ---------------------------------------------------------------

// 2 hex digits (padded on the right: "A" reads 0xA0); 0 for empty or non-hex text.
uint8_t ConvertiHexInByte(std::string_view testo);
int16_t ConvertiHexInByteSegno(std::string_view testo);
// 4 hex digits, low byte first ("3412" is 0x1234), padded on the right.
int32_t ConvertiHexInWord(std::string_view testo);
int16_t ConvertiHexInWordSegno(std::string_view testo);
// 8 hex digits of the value rounded (halves to even), most significant byte first;
// "0" beyond +-2,147,483,647. A negative value gives its 32-bit two's complement.
std::string ConvertiValoreInEsadecimale(double valore);
// -127..127 to its two's-complement byte, else 0; and a byte back to -128..127.
uint8_t ConvertiSegnatoInByte(int32_t valore);
int16_t ConvertiByteInSegnato(uint8_t valore);

// ---- blocks -------------------------------------------------------------------------

// Coils a x 240,000,000 / (cylinders b x 16) in single precision, from c.Dati.Blocco3;
// 1 unless a <= 8, b <= 8, b != 0.
double CalcolaCostanteGiri(const ContestoSecondaLinea& c);
// The same of coils a and cylinders b.
double CalcolaCostanteGiri(int32_t bobine, int32_t cilindri);

// The decoders take a whole reply frame (0x42 0x01 len cmd status data xor). A reply
// without all of its block's data bytes (91, 14, 74) is refused: false, and nothing
// changes.
bool DecodificaMem1(ContestoSecondaLinea& c, std::string_view risposta);
// The live data's fields of a reply frame into t, with these scale steps and rpm
// constant; a field beyond the reply's data reads 0. The time is left alone.
void DecodificaCampiMem1(const TabelleConfigScale& s, double costanteGiri, std::string_view risposta,
                         RecTempoReale& t);
bool DecodificaBlocco2(ContestoSecondaLinea& c, std::string_view risposta);
// Also sets Blocco3Cambiato and CostanteGiri; a coil or cylinder count outside 1..8
// becomes 4, in the record and as an edit, with the block-3 write countdown at 1.
bool DecodificaBlocco3(ContestoSecondaLinea& c, std::string_view risposta);
// Any field differs (the reply text aside).
bool ConfrontaBlocco3(const RecBlocco3& a, const RecBlocco3& b);

// Merge every pending edit into the record (the edit back to its marker), then the
// block's data: always 14 and 74 bytes, every field at its width, reals rounded to a
// whole count first. Nothing is sent here.
std::string CodificaBlocco2(ContestoSecondaLinea& c, RecBlocco2& blocco, RecBlocco2& modifiche);
std::string CodificaBlocco3(ContestoSecondaLinea& c, RecBlocco3& blocco, RecBlocco3& modifiche);
// Every field of both edit records to its no-change marker.
void AzzeraModificheBlocchi(ContestoSecondaLinea& c);
// An edit record with every field at its no-change marker.
RecBlocco2 ModificheVuoteBlocco2();
RecBlocco3 ModificheVuoteBlocco3();
// Some field of the edit record is not at its marker.
bool ModifichePendenti(const RecBlocco2& modifiche);
bool ModifichePendenti(const RecBlocco3& modifiche);
// After a write that failed: the edits it had merged (kept before it) are pending
// again, except where a field was edited anew meanwhile.
void RiprendiModifiche(RecBlocco2& attuali, const RecBlocco2& tenute);
void RiprendiModifiche(RecBlocco3& attuali, const RecBlocco3& tenute);

// Blocco7Supportato: version, year and month each at least its threshold.
void VerificaVersioneBlocco7(ContestoSecondaLinea& c);
// SmagrimentoSupportato: version at least the lean-out threshold.
void VerificaVersioneSmagrimento(ContestoSecondaLinea& c);
// The sequence-type combo's index: block 7's byte 32 when 0, 1 or 2; -1 otherwise
// and while block 7 is empty.
int32_t IndiceComboTipoSequenza(const ContestoSecondaLinea& c);

// The decoders and the two write confirmations as the reply dispatcher's hooks.
void CollegaGanciRisposta(ContestoSecondaLinea& c);

// ---- requests -----------------------------------------------------------------------

// Read kinds: 1 live data, 2 block 2, 3 block 3, 6 or 7 commissioning data, 8 block 7
// (96 zero bytes without block 7, nothing sent). Write kinds: 2, 3, 7 (without block
// 7: "*** VERSIONE ECU NON AGGIORANTA" shown once, nothing sent, true).
bool RichiediLetturaBlocco(ContestoSecondaLinea& c, uint8_t tipo);
bool RichiediScritturaBlocco(ContestoSecondaLinea& c, uint8_t tipo);
// One polling step: the first raised flag whose condition holds, only while the link
// is idle and the ECU has been accepted.
void EseguiRichiestaEcu(ContestoSecondaLinea& c);
// CMD_SAVE_FLASH with the reply wait raised MolAttesaGlobale times (at most 30 s),
// the normal wait back afterwards.
bool InviaSalvaFlash(ContestoSecondaLinea& c);
// Run <-> slave from Blocco2.ModoEcu; false (nothing sent) for another mode.
bool InviaModoEcu(ContestoSecondaLinea& c);
// The on-screen fuel switch; the ECU put in slave by it is always sent run again.
void CommutaCarburante(ContestoSecondaLinea& c);
// One step of the cylinder switch-over.
void GestisciCommutazioneCilindri(ContestoSecondaLinea& c);

// ---- the cadence the main window's timers run ---------------------------------------

// The write countdowns at their slots of the 14 ms timer. A block countdown is lowered
// by 1 while above 0 and, once below 1, raises the block's write and its read-back
// (block 2 every 4th tick, blocks 3 and 7 every 8th). The table countdowns
// (correction, compensation, commissioning, every 4th tick, in that order) are lowered
// by 1 while above 1 and, once below 2, make their write: a failure sets 10, so the
// write is tried again 9 slots later; a success 0 unless a page started it again.
void ContaRitardoBlocco2(ContestoSecondaLinea& c);
void ContaRitardoBlocco3(ContestoSecondaLinea& c);
void ContaRitardoBlocco7(ContestoSecondaLinea& c);
void ContaRitardiTabelle(ContestoSecondaLinea& c);

// One tick of the 14 ms timer without a window, once the ECU has been accepted: the
// polling step and the countdowns every 4th tick, block 3, block 7 and the live data
// every 8th, the fuel switch every 18th, block 2 and the cylinder switch-over every
// 24th, block 3 every 54th. A tick that comes while the previous one runs returns at
// once. (The main window runs its own cadence over the same steps.)
void PassoTimerRichieste(ContestoSecondaLinea& c);
// What the 1 ms timer does while the link restarts or is offline: every read raised
// again (unless its write is due), the samples all four, the ECU to be checked again.
void RialzaLettureRiavvio(ContestoSecondaLinea& c);
// Taken offline, nothing is sent: every pending edit of blocks 2 and 3 merged into its
// record, the block-7 change into Blocco7 and the correction curve computed while
// their writes are pending, whatever their countdowns had reached.
void UnisciModificheOffline(ContestoSecondaLinea& c);
// Then: the write, flash, mode and clear flags lowered, every countdown 0, the edit
// records reset, the switch-overs idle.
void AzzeraRichiesteOffline(ContestoSecondaLinea& c);
// Both, in that order.
void FermaRichiesteOffline(ContestoSecondaLinea& c);
// While a long run owns the ECU (ContestoSecondaLinea::EcuInEsclusiva), every write the
// pages may have asked for is dropped, not kept for after the run: the block edits
// with their countdowns and write flags, the compensation and commissioning writes,
// the flash save, the mode toggle, the sample clears and writes, an on-screen fuel
// switch not yet begun and the cylinder switch-over. The correction table's countdown
// stays (the guided calibration writes its table through it), and so does a fuel
// switch under way (the calibration switches the fuel itself). Nothing while the ECU
// is free.
void ScartaRichiesteDuranteEsclusiva(ContestoSecondaLinea& c);

}  // namespace ModZU315

namespace ModGlobFunct {
// The level-sensor types: entry nn is the section "[GasLevel_nn]" (the table grows to
// it, the entries between keep their values); the other entries stay.
void IniziaLevelGasType(ContestoSecondaLinea& c);
}  // namespace ModGlobFunct
