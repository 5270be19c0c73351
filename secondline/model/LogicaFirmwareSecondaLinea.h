#pragma once
// The firmware rules of the second-line tool's main window, without a window: the
// check of the connected ECU's firmware against the tool's firmware image before any
// polling starts (accept it, try the next port, open the update, hand over to an older
// release of the tool, or close), and the text and the update offer of the About box.
//
// Decidi is the check as a pure decision on what was read: it says what happens and
// which box comes first, and changes nothing. VerificaVersioneFirmware is the step
// the 14 ms timer runs while the ECU has not been accepted: it reads the identities,
// asks Decidi, shows the boxes and carries the decision out on the link and the
// settings file, and leaves the window's part (the update window, the close) to the
// window through FinestraVerificaFirmware.
//
// The firmware image is not shipped: without "\BIN\EcuInj905.frh" (or with an image
// that cannot be read, that holds no S2 record or whose identity is erased, or with a
// "\BIN\Flash.ini" that cannot be read) the tool says so once, naming the file at
// fault and why, and then accepts any ECU that tells its identity, with no update
// offered. With an image the rules below hold.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "secondline/link/StatoVerificaFirmware.h"

class ClsComm;
struct ContestoSecondaLinea;

namespace LogicaFirmwareSecondaLinea {

// The tool's release, in its captions and boxes.
inline constexpr const char* RILASCIO = "Release  ver 02.02.00 - 14/12/2010 ";
// The title of the check's critical boxes.
inline constexpr const char* TITOLO_FIRMWARE = " Firmware ";
// The older releases under the installation root (the tool's program in their BIN).
inline constexpr const char* VERSIONE_118 = "\\TS_1.18.01\\BIN\\ZU740";
inline constexpr const char* VERSIONE_121 = "\\TS_1.21.00\\BIN\\ZU740";
// The update window refuses to program an ECU whose version lies in 1 .. this.
inline constexpr int16_t VERSIONE_NON_AGGIORNABILE = 142;

// The update's section of the dictionary (its marker TestiFrmZU315::SEZIONE_UPDATE):
// lines 1 to 4 after the marker are the older-release question; the update window's
// caption and buttons follow its other entries (its notices are the tool's own
// messages, MessaggiFileZU740).
inline constexpr size_t RIGA_TITOLO_AGGIORNAMENTO = 25;  // the update window's caption
inline constexpr size_t RIGA_AVANTI = 26;                // its Next button
inline constexpr size_t RIGA_ESC = 27;                   // its Esc button

// The dictionary texts of the check (the main window fills them from the dictionary).
struct TestiVerificaFirmware {
  std::string MsgFileFirmwareMancante;         // entry 28
  std::string MsgFirmwareEcuPiuRecente;        // entry 29
  std::string MsgFirmwareNotaFinale;           // entry 30
  std::string MsgAvvioVersione118;             // 25 entries after "[END_ERROR_ECU]"
  std::array<std::string, 4> RigheDomanda121;  // the four lines after "[Frm_UpDate]"
};

// The texts from the dictionary's entries (0-based): 28, 29, 30, the entry 25 after
// the first "[END_ERROR_ECU]" from 77 on, the four after "[Frm_UpDate]" (its first
// occurrence, blanks around it ignored). A text whose entry is missing stays empty.
TestiVerificaFirmware TestiDaDizionario(const std::vector<std::string>& dizionario);

// The question for an ECU between the two thresholds: line 1, an empty line, lines
// 2, 3 and 4.
std::string DomandaAvvioVersione121(const TestiVerificaFirmware& t);

// One firmware identity as the rules read it (ClsComm's properties of the ECU's or
// the file's identity).
struct IdentitaFirmware {
  int16_t VersNum = 0;  // 205 for 02.05; 0 when missing
  std::string VersStr = "00.00";
  std::string DataStr = "00000000";
  int16_t Giorno = 0, Mese = 0, Anno = 0;
  std::string Codice;   // the project code (third word of the description)
  std::string Cliente;  // the customer (second word)
};
IdentitaFirmware IdentitaEcu(const ClsComm& p);
IdentitaFirmware IdentitaFile(const ClsComm& p);

// ---- the check ------------------------------------------------------------------

struct IngressoVerifica {
  IdentitaFirmware Ecu;
  IdentitaFirmware File;
  // The image and Flash.ini were read (the file identity is File).
  bool ImmagineUsabile = false;
  int32_t Soglia118 = 0;  // "[Versione_Vecchio_1_18]", 0: never
  int32_t Soglia121 = 0;  // "[Versione_Vecchio_1_21]"
  uint8_t NumErroriCodice = 0;
  bool AggiornamentoFwRichiesto = false;
};

enum class EsitoVerifica {
  Accetta,             // polling starts
  CodiceEstraneo,      // another project's ECU: the link restarts, a search tries the next port
  ApriAggiornamento,   // the update window, the ECU not yet accepted
  AggiornaEcuVecchia,  // the ECU accepted, then the update window (older firmware)
  AvviaVersione118,    // after the box, the older release TS_1.18.01, then the close
  DomandaVersione121,  // the question: Yes the update window next time, No TS_1.21.00
  EcuPiuRecente,       // after the box the program closes; nothing is written
};

struct DecisioneVerifica {
  EsitoVerifica Esito = EsitoVerifica::Accetta;
  // The box shown first; no box when the text is empty. An empty title is the
  // program's own.
  std::string TestoBox;
  PulsantiMessaggio Pulsanti = PulsantiMessaggio::Ok;
  IconaMessaggio Icona = IconaMessaggio::Nessuna;
  std::string TitoloBox;
  // The counter of foreign codes after this check.
  uint8_t NumErroriCodice = 0;
  // The update request after this check (cleared when the window opens).
  bool AggiornamentoFwRichiesto = false;
};

// The check on what was read: codes compared without regard to case (an empty one on
// either side matches); a foreign code silent 21 times in a row and boxed on the
// 22nd; an ECU without a code opens the update whatever its version; then equal
// versions accepted whatever the dates, below "[Versione_Vecchio_1_18]" TS_1.18.01,
// below "[Versione_Vecchio_1_21]" the question, an older ECU the update, a newer one
// the close. Without a usable image every identified ECU is accepted.
DecisioneVerifica Decidi(const IngressoVerifica& in, const TestiVerificaFirmware& testi);

// The box of a missing image: its full path as the system writes it, " ", a line
// break, then the reason (the dictionary's text for a missing file). An image that
// cannot be used is said by the reason alone, which names the file at fault.
std::string TestoImmagineAssente(const std::string& percorso, const std::string& motivo);

// What the check needs of the main window.
class FinestraVerificaFirmware {
 public:
  virtual ~FinestraVerificaFirmware() = default;
  // Shows the firmware update window modally, the 14 ms timer stopped meanwhile;
  // returns when it has closed.
  virtual void MostraAggiornamento() = 0;
};

// At the main window's load: a firmware update that did not end (its mark,
// SegnoAggiornamentoFw) is told in a box, AggInterrotto, then what the update offered
// again sends back: the configuration the ECU had (AggInterrottoConfigurazione and its
// file), or, for another version, the fuel's default (AggInterrottoPredefinito) and
// the dated copy that keeps the ECU's own; the first check offers the update again.
// The mark stays until an update has ended.
void AvvisaAggiornamentoInterrotto(ContestoSecondaLinea& c);

// One run of the check (the 14 ms tick while the ECU is not accepted). Nothing
// happens until the link is idle and the ECU has told its identity. An older release
// is started after the port is closed; when it is missing or cannot be started the
// tool says so and stays offline instead of closing.
void VerificaVersioneFirmware(ContestoSecondaLinea& c, const TestiVerificaFirmware& testi,
                              FinestraVerificaFirmware& finestra);

// ---- the About box --------------------------------------------------------------

struct IngressoInformazioni {
  IdentitaFirmware Ecu;
  IdentitaFirmware File;
  ModGlobFunct::RecVersioneWindows Sistema;  // ModGlobFunct::LeggiVersioneWindows
  std::string MemoDataCollaudo;              // the last commissioning reply, whole
};

// The About text: an empty line, the release, "Firmware ver " with the ECU's version
// and date, "File          ver " with the file's, an empty line, the system line, an
// empty line, and "ECU: " with seven numbers of the commissioning data (16 data bytes,
// missing ones 0): the words at bytes 0-1 and 2-3, bytes 4 and 5, the words at bytes
// 6-7 and 8-9, byte 10, each followed by a blank. Lines end with CR LF.
std::string TestoInformazioni(const IngressoInformazioni& in);

// The About box offers "Update firmware" only with an image, equal version numbers,
// the link not offline, and the file's date later than the ECU's.
bool MostraAggiornamentoInformazioni(const IdentitaFirmware& ecu, const IdentitaFirmware& file, bool immagineUsabile,
                                     bool offline);

// The About box's read of both identities (ModComm::LeggiFirmwareEcu, its result not
// needed offline) and its text; immagineUsabile tells whether the image was read.
IngressoInformazioni LeggiInformazioni(ContestoSecondaLinea& c, bool& immagineUsabile);

}  // namespace LogicaFirmwareSecondaLinea
