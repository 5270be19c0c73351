#pragma once
// The main tool's ECU transfers that are more than a plain block write: the gas map
// with its configuration bytes, the axis vectors, and the command transfers (fuel
// switch, cylinders and injectors, fault erase, switching-delay and compensation
// writes, clears, sample reads, configuration bytes, the long-wait command).
//
// Rules every transfer keeps:
//   - an exchange counts only when the ECU's own good reply came: link connected, a
//     well-formed frame answering the request's command, status neither 254 nor 255
//     and, where the request fixes it, exactly the data length asked for
//     (ModTrasferimento::ScambiaEcu). A bridge reply without an ECU frame is a
//     failure, never a success with no data;
//   - every piece read goes to its own fixed place (a map chunk to its offset, a
//     vector half to its half), and nothing is stored unless every exchange of the
//     transfer succeeded, so a failed read never leaves a shifted or partial copy;
//   - a transfer that puts the bridge in direct mode gives it its previous mode back
//     on every path (ModTrasferimento::ModoDiretto);
//   - no message box: callers report failures with their own texts; the reason of
//     the last failure is in ContestoTrasferimenti::UltimoErrore and goes to the
//     trace hook.
// They run on the UI thread inside one step of their caller; their waits keep window
// messages flowing.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/MemorieEcu.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"

// What the transfers work with: the owned objects they read and fill, the wait and
// the trace.
class ContestoTrasferimenti {
 public:
  ContestoTrasferimenti(CollegamentoPonte& ponte, ModelloEcu& modello, MemorieEcu& memorie, ComandiPendenti& comandi,
                        const ImpostazioniProgramma& impostazioni, RegistroPagine& registro);

  CollegamentoPonte& Ponte;
  ModelloEcu& Modello;
  MemorieEcu& Memorie;
  ComandiPendenti& Comandi;
  const ImpostazioniProgramma& Impostazioni;
  RegistroPagine& Registro;

  // The transfers' waits (µs). The program's keeps window messages flowing; tests put
  // a virtual clock here.
  std::function<void(double)> Attendi;
  // One line per failure or adjustment worth knowing (a refused reply, a wait held to
  // what the bridge can carry); none when empty.
  std::function<void(const std::string&)> Traccia;

  // The last failure: what went wrong, and the CodiceEsitoPipe it counts as.
  std::string UltimoErrore;
  int32_t UltimoCodice = 0;

  // ---- the steps the transfers are made of (also for other transfers) ------------
  // One ECU request: true for the ECU's good reply (in risposta); otherwise false with
  // the failure recorded. datiAttesi < 0: any data length.
  bool Scambia(std::string_view richiesta, std::string& risposta, int datiAttesi, std::string_view passo,
               int32_t attesaUs = -1);
  // Reads block n into destinazione (a record of TabellaBlocchi or a working copy
  // with the same variables): the reply is stored as its last reply and decoded with
  // ModBlck::DecodificaBlocco. A reply too short for the block's variables is a
  // failure and changes nothing. comando 0: the block's own request frame.
  bool LeggiBlocco(int32_t blocco, RecBloccoEcu& destinazione, uint8_t comando = 0);
  // Encodes the record and sends it with the write command. A record that cannot be
  // encoded is never sent.
  bool ScriviBlocco(const RecBloccoEcu& blocco, uint8_t comando, std::string_view passo);
  // One pipe command of the bridge itself; true when the bridge accepted it.
  bool InviaPipe(int32_t comando, std::string_view dati, std::string_view passo);
  // Records a failure (and traces it).
  void Fallimento(std::string testo, int32_t codice);
  void Annota(const std::string& testo);
};

namespace ModBlck {

// The payload of PIPE_IMPOSTA_ATTESA_GLOBALE: a 16-bit number of milliseconds, low
// byte first, then two zero bytes. The milliseconds are rounded (halves to even) and
// held to 0..65,535, the range the bridge takes (Limitata tells).
struct AttesaGlobale {
  std::string Dati;
  int32_t Millisecondi = 0;
  bool Limitata = false;
};
AttesaGlobale CodificaAttesaGlobale(double millisecondi);

// ---- Gas map and axes ------------------------------------------------------------

// The chunks of the 552-byte map memory: offsets 0, 110, 220, 330, 440; lengths 110
// except the last, 112.
struct PezzoMappa {
  int Offset;
  int Lunghezza;
};
inline constexpr std::array<PezzoMappa, 5> PEZZI_MAPPA{{{0, 110}, {110, 110}, {220, 110}, {330, 110}, {440, 112}}};

// Reads the five map chunks (CMD_READ_TBL_COR) and the configuration bytes
// (CMD_READ_MEM5) in direct mode. 0 when every exchange succeeded, the mode restore
// included; then the map, the configuration and the correction table are filled
// (entry k = memory byte 2k + 256 x byte 2k + 1; a pair whose high byte is 0x80 or
// more leaves its entry). Otherwise the CodiceEsitoPipe of the first failed exchange
// and nothing is filled.
int32_t LeggiMappaDaEcu(ContestoTrasferimenti& c, MatriceMappa& mappa, ByteConfigurazione& configurazione,
                        TabellaCorrezioni& retta);

// Writes the chunks whose frame differs from the reference map's (all of them with
// completa) and the configuration when it differs from the reference (or with
// completa), then reads back exactly what was written. True when every exchange
// succeeded and the ECU returned the bytes written: the map and the configuration then
// hold what the ECU returned. A read-back that differs from what was written is a
// failure (the ECU acknowledged a write it did not carry out). On a
// failure both are left as passed; the chunks sent before it stay in the ECU (each
// chunk whole: the ECU takes a chunk in one frame).
bool ScriviMappaInEcu(ContestoTrasferimenti& c, MatriceMappa& mappa, const MatriceMappa& mappaRiferimento,
                      ByteConfigurazione& configurazione, const ByteConfigurazione& configurazioneRiferimento,
                      bool completa);

// Reads (scrittura false) or writes and reads back (true) the rpm vector (two halves
// of 64) and the injection-time vector (two halves of 90). 0 on success, the vectors
// then hold 128 and 180 entries as read; 4 for any failed exchange, the vectors
// keeping what they held. A write of vectors that are not 128 / 180 entries long is
// refused (4) before anything is sent.
int32_t TrasferisciVettoriAssi(ContestoTrasferimenti& c, std::vector<uint8_t>& vettoreRpm,
                               std::vector<uint8_t>& vettoreTempoInj, bool scrittura);

// The conversion between the vectors and the axes. Direction true: vectors -> axes;
// every one of the 24 rows and 23 columns must be opened, in order (a vector entry
// equals the row before or opens the next one; the last entry is not examined).
// Direction false: axes -> vectors (first breakpoint 0, strictly ascending, at most
// 127 / 179; the entries from a breakpoint up to the next get its row, those from the
// last one up the last row). Returns 0 when converted, else the dictionary entry of
// the first violation (66 rpm vector, 67 time vector, 68 rpm axis, 69 time axis); the
// target arrays are changed only on 0.
int32_t ConvertiAssi(std::vector<uint8_t>& vettoreRpm, std::vector<uint8_t>& vettoreTempoInj,
                     std::array<uint8_t, RIGHE_MAPPA>& asseRpm, std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj,
                     bool versoAssi);

// ConvertiAssi whatever it meets: its entry, and 70 when the conversion fails in any
// other way (0 when converted).
int32_t ErroreOrdineAssi(std::vector<uint8_t>& vettoreRpm, std::vector<uint8_t>& vettoreTempoInj,
                         std::array<uint8_t, RIGHE_MAPPA>& asseRpm, std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj,
                         bool versoAssi);

// ErroreOrdineAssi with the error box: the dictionary entry's text (voce), the critical
// icon and the main window's caption as title. True when converted.
bool VerificaOrdineAssi(std::vector<uint8_t>& vettoreRpm, std::vector<uint8_t>& vettoreTempoInj,
                        std::array<uint8_t, RIGHE_MAPPA>& asseRpm, std::array<uint8_t, COLONNE_MAPPA>& asseTempoInj,
                        bool versoAssi, const std::function<std::string(int32_t voce)>& voce,
                        const std::string& titolo);

// ---- Command transfers -----------------------------------------------------------

// The on-screen fuel switch: press (block 2 element 2 bit 0), target fuel state into
// element 0, release once the ECU took the press; works on working copies of blocks
// 2 and 3 (the block table is left to the idle poll). Direct mode.
bool CommutaCarburante(ContestoTrasferimenti& c);
// The same press and release with petrol as the target whatever the ECU reports, for
// the calibration, which must leave gas: the switch's own choice goes to gas while gas
// is requested, petrol still in use and injector 0 switching over.
bool CommutaABenzina(ContestoTrasferimenti& c);

// The cylinder count (ModoScritturaCilindri 2) or one injector (1) from the
// one-shot request in c.Comandi, consumed whatever the outcome (mode back to 0,
// action to -1). False with no exchange for mode 0 or a request out of range
// (injector above 7, count outside 1..8, an edited block-3 copy without its
// elements). On True block 3 of the table holds the ECU's final read. Direct mode.
bool ScriviCilindri(ContestoTrasferimenti& c);

// CMD_CANC_ERR, 250 ms, then block 4 read into the table. Direct mode.
bool CancellaErroriEcu(ContestoTrasferimenti& c);

// The prepared block-6 frame, then block 6 read into the table. An empty frame is
// not sent (false).
bool ScriviRitardiCommutazione(ContestoTrasferimenti& c);

// The compensation blocks that a choice of CompensazioneDaScrivere names (0: all;
// 1..5 one of them), in the order 8, 7, 9, 13, 16; block 16 only with fwNuovoHw3.
std::vector<int32_t> CompensazioniScelte(int32_t scelta, bool fwNuovoHw3);

// The prepared compensation frames chosen by CompensazioneDaScrivere, in the order
// blocks 8, 7, 9, 13, 16 (16 only with fwNuovoHw3), each followed by a read of its
// block into the table. False at the first failure (or an empty chosen frame).
bool ScriviCompensazioni(ContestoTrasferimenti& c, bool fwNuovoHw3);

// The clears: CMD_CANC_ISTO, CMD_CANC_SMPL_BNZ (then the floating OBD window is
// blanked), CMD_CANC_SMPL_GAS, CMD_WRIT_ADAT with 120 zero bytes. Each empties its
// text (CampioniIstogramma, CampioniBenzina, CampioniGas, CampioniRisultato) only
// after the ECU took it. The CodiceEsitoPipe of the exchange (0 = success).
int32_t CancellaIstogramma(ContestoTrasferimenti& c);
int32_t CancellaCampioniBenzina(ContestoTrasferimenti& c);
int32_t CancellaCampioniGas(ContestoTrasferimenti& c);
int32_t AzzeraTabellaAdattiva(ContestoTrasferimenti& c);

// The four sample reads (0x1B petrol, 0x1C gas, 0x20 result, 0x1F history), each a
// whole reply frame of 121 data bytes; the texts are set only when all of them and
// the mode switches succeeded. The code of the last exchange made. Direct mode.
int32_t LeggiCampioni(ContestoTrasferimenti& c, std::string& benzina, std::string& gas, std::string& risultato,
                      std::string& istogramma);

// Writes the 16 configuration bytes (CMD_WRIT_MEM5) and reads them back
// (CMD_READ_MEM5) into daScrivere, then copies them into copia. False when an
// exchange failed: neither array changes then.
bool ScriviConfigMappa(ContestoTrasferimenti& c, ByteConfigurazione& daScrivere, ByteConfigurazione& copia);

// One ECU command that needs a long reply: the bridge's reply window raised to
// "[AttesaGlobale_usec]" / 1000 x "[MolAttesaGlobale]" ms (held to 65,535 ms, traced
// when held), the command with its data byte, the normal window put back, block 15
// read into the table and ListaScritturaBlocco15 reset. risposta receives the reply
// frame (empty after a failure). The normal window is put back and the mode
// restored on every path. Direct mode.
bool InviaComandoAttesaLunga(ContestoTrasferimenti& c, uint8_t comando, uint8_t dato, std::string& risposta);

}  // namespace ModBlck
