#pragma once
// The scan tool's four OBD-II requests through the gas ECU (command 0x0B carrying the
// OBD request and the car ECU's four address bytes): the freeze frame (service 02),
// the stored and pending trouble codes (03, 07), the clear (04) and the vehicle
// information (09), with the texts made of the vehicle-information answers.
//
// Each request puts the bridge in direct mode with the long reply window, shows the
// window's message box over its backing box while it works, writes what the car
// answered into the window's grid (or the message box), then gives the bridge its
// normal window and its previous mode back. The executor calls them for codes 90..95
// on the open scan tool window (FinestraRichieste); they return nothing and no fault
// leaves them. No widgets: the boxes and the grid come in through the small interfaces
// below.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/session/DescrizioniTester.h"
#include "main/session/GrigliaPid.h"
#include "main/session/InterfacceSessione.h"

namespace ModTester {

// The grid as the requests and the report also read it.
class GrigliaRisultati : public GrigliaTester {
 public:
  virtual int32_t NumeroColonne() const = 0;
  virtual std::string TestoCella(int32_t riga, int32_t colonna) const = 0;
  virtual bool RigaVisibile(int32_t riga) const = 0;  // height above 0
};

// A text box of the window: the message box and its coloured backing box.
class CasellaTester {
 public:
  virtual ~CasellaTester() = default;
  virtual void Testo(const std::string& testo) = 0;
  virtual void Visibile(bool visibile) = 0;
  virtual uint32_t Sfondo() const = 0;  // &HBBGGRR
  virtual void Sfondo(uint32_t colore) = 0;
};

// The scan tool window as the car's services work on it: its grid and boxes, its
// description tables (loaded with the window, in its language column) and its
// dictionary entries.
class FinestraRichieste {
 public:
  virtual ~FinestraRichieste() = default;
  virtual GrigliaRisultati& Griglia() = 0;
  virtual CasellaTester& Messaggio() = 0;
  virtual CasellaTester& Sfondo() = 0;  // the message box's backing box
  // The scan tool's entry n (counted from its marker) in the current language.
  virtual std::string Voce(int32_t n) const = 0;
  virtual TabellaPid& Pid() = 0;
  virtual const std::vector<std::string>& DescrizioniDtc() const = 0;
  virtual const TabellaTipiInfo& TipiInfo() const = 0;
  virtual int32_t ColonnaLingua() const = 0;
  // The PID grid's headings in the current language.
  virtual TitoliGriglia Titoli() const = 0;
};

// The scan tool's dictionary entries used here, counted from the first entry after
// the "[FrmTestOBD]" marker.
inline constexpr int32_t VOCE_LETTURA_FREEZE = 9;  // followed by the PID number
inline constexpr int32_t VOCE_TITOLO_ERRORI = 10;
inline constexpr int32_t VOCE_LETTURA_ERRORI = 11;
inline constexpr int32_t VOCE_NESSUNA_RISPOSTA = 12;   // data bytes 1 and 2 both 0xFF
inline constexpr int32_t VOCE_RISPOSTA_NEGATIVA = 13;  // 0x7F
inline constexpr int32_t VOCE_RISPOSTA_ERRATA = 14;    // another service or PID
inline constexpr int32_t VOCE_CANCELLAZIONE = 15;
inline constexpr int32_t VOCE_CANCELLA_NESSUNA_RISPOSTA = 16;
inline constexpr int32_t VOCE_CANCELLA_NEGATIVA = 17;
inline constexpr int32_t VOCE_CANCELLA_ERRATA = 18;
inline constexpr int32_t VOCE_CANCELLATI = 19;
inline constexpr int32_t VOCE_INFO_VEICOLO = 20;

// How a reply is judged: accepted, or refused with entry 12, 13 or 14.
enum ClasseRisposta : int32_t {
  RISPOSTA_ACCETTATA = 0,
  RISPOSTA_ASSENTE = 1,   // data bytes 1 and 2 both 0xFF: the car did not answer
  RISPOSTA_NEGATIVA = 2,  // 0x7F
  RISPOSTA_ERRATA = 3,    // not the answer to this request
};
// servizio: the request's service; eco >= 0: data byte 1 must also echo it.
ClasseRisposta ClassificaRisposta(std::string_view risposta, uint8_t servizio, int32_t eco);

// What the requests need of the program.
struct ContestoRichiesteTester {
  CollegamentoPonte& Ponte;
  ModelloEcu& Modello;
  const ImpostazioniProgramma& Impostazioni;
  OrologioSessione& Orologio;
  // The scan tool's entry n (counted from its marker) in the current language.
  std::function<std::string(int32_t)> Voce;
  const TabellaPid& Pid;
  const std::vector<std::string>& DescrizioniDtc;
  const TabellaTipiInfo& TipiInfo;
  int32_t ColonnaLingua = 4;
  // One line per failure worth knowing (none when empty).
  std::function<void(const std::string&)> Traccia;
};

// Service 02 (code 90): the trouble code that stored the freeze frame (PID 2), then,
// when one is stored, every supported PID, into column 2 of the PID grid.
void LeggiFreezeFrame(ContestoRichiesteTester& c, CasellaTester& messaggio, CasellaTester& sfondo,
                      GrigliaRisultati& griglia);
// Services 03 (code 91) and 07 (any other code): one row per trouble code.
void LeggiCodiciDtc(ContestoRichiesteTester& c, CasellaTester& messaggio, CasellaTester& sfondo,
                    GrigliaRisultati& griglia, int32_t codice);
// Service 04 (code 93): the outcome in the message box, which blinks 5 s.
void CancellaCodiciDtc(ContestoRichiesteTester& c, CasellaTester& messaggio, CasellaTester& sfondo);
// Service 09 (code 92): the info types the car supports, one row each.
void LeggiInfoVeicolo(ContestoRichiesteTester& c, GrigliaRisultati& griglia, CasellaTester& messaggio,
                      CasellaTester& sfondo);

// Vehicle-information texts: the answer's data bytes (service byte 0x49, info type,
// then the information; the frame's XOR byte is not part of it). suCan: the car's
// protocol (block 14 element 1) is one of the CAN protocols 4 to 8.
bool SuCan(const ModelloEcu& modello);
bool InfoVeicoloSupportata(std::string_view testo, int32_t tipo, bool suCan);
std::string FormattaInfoVeicolo(std::string_view testo, bool suCan);
std::string EstraiVin(std::string_view testo, bool suCan);  // at most 17 characters
std::string EstraiIdCalibrazione(std::string_view testo, bool suCan);
std::string EstraiCvn(std::string_view testo);

// The trouble codes of an accepted service 03/07 reply frame: pairs (high byte
// first) from data byte 1 on, within the data (never the XOR byte); a dangling last
// byte is dropped. Codes of 0 are kept (the caller skips them).
std::vector<int32_t> CodiciDaRisposta(std::string_view risposta);

}  // namespace ModTester
