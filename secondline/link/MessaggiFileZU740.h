#pragma once
// The second-line tool's own messages: about its files (loads and saves, damaged or
// missing files, the port settings), and the boxes and failure texts of its pages and
// windows that are its own; their texts in the loaded language, the paths they name
// and the values they quote.
//
// The texts are entries of the dictionary's section "[MsgFile]": entry k after the
// marker is the message of position k (IdMessaggioFile, from 1). A text holds "%1",
// "%2", ... where its parts go (a path, a line number, a value). A message whose
// section is missing, whose entry lies past the section's end (the next marker line or
// the dictionary's end) or is blank, or whose entry does not place every part the
// message has, takes its built-in English text: no message ever loses the file it
// names.
//
// Paths are shown as the platform layer opens them (Percorso) and quoted values with
// their control bytes written out (Stampabile), so a box never mixes "/" and "\" and
// never cuts a value at a NUL byte.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

struct ContestoSecondaLinea;
struct DizionarioSecondaLinea;

namespace MessaggiFileZU740 {

inline constexpr const char* SEZIONE = "[MsgFile]";

// The messages by their position after the marker. Entries are positions: a new one
// goes at the end, before Numero.
enum class IdMessaggioFile : int {
  // the settings file "\BIN\SetCom.ini": %1 the file, %2 the key, %3 the value
  SetComNonNumero = 1,
  SetComFuoriCampo,
  SetComValoreVuoto,    // %1 %2
  SetComSenzaValore,    // %1 %2
  SetComIllegibile,     // %1, %2 the reason
  PortaFuoriElenco,     // %1, %2 the port number
  AttesaRispostaNulla,  // %1, %2 the wait
  CavoUsbAssente,       // %1
  // any file: %1 the file, %2 the reason
  FileIllegibile,
  FileNonScritto,
  // "\BIN\Flash.ini": %1 the file, %2 the line, %3 the line's text
  FlashIniMancante,     // %1
  FlashIniIllegibile,   // %1 %2 the reason
  FlashIniTroppeZone,   // %1 %2
  FlashIniNonZona,      // %1 %2 %3
  FlashIniFuoriOrdine,  // %1 %2
  FlashIniSenzaZone,    // %1
  FlashIniOltre16MB,    // %1
  // the firmware image: %1 the image, %2 the line (or the identity's address)
  ImmagineIllegibile,      // %1, %2 the reason
  ImmagineSenzaIndirizzo,  // %1
  ImmagineNonS2,           // %1 %2
  ImmagineConteggio,       // %1 %2
  ImmagineChecksum,        // %1 %2
  ImmagineFuoriZone,       // %1 %2, %3 the address, %4 Flash.ini, %5 its zones
  ImmagineSenzaRecord,     // %1
  IdentitaFuoriZone,       // %1 %2, %3 Flash.ini, %4 its zones
  IdentitaCancellata,      // %1 %2
  IdentitaSenzaVersione,   // %1 %2, %3 the digits found
  ImmagineGuasto,          // %1
  VersioneNonAvviata,      // %1 the program, %2 the reason
  // the dictionaries: %1 the dictionary
  DizionarioSceltoMancante,   // %1 "diz.con", %2 the path it holds
  DizionarioCorto,            // %1, %2 its lines
  DizionarioIllegibile,       // %1, %2 the reason
  NessunDizionario,           // %1 the folder
  SceltaNonSalvata,           // %1 "diz.con", %2 the reason
  FontNonSalvato,             // %1 "font.con", %2 the reason
  DizionarioFinisce,          // %1, %2 the entry
  DizionarioSenzaFineErrori,  // %1
  // the table file "\LNG\ConfigScale.ini": %1 the file
  TabellaMancante,            // %1
  TabellaVoceNonNumero,       // %1, %2 the section, %3 the item
  TabellaValoreIllegibile,    // %1, %2 the value's number, %3 the section, %4 its table, %5 the value
  TabellaValoreVuoto,         // %1 %2 %3 %4
  TabellaSezioneCorta,        // %1, %2 the section, %3 its table, %4 the value's number
  TabellaSezioneSenzaNumero,  // %1, %2 the section line, %3 its table
  TipiIniettore,              // the names of the three type tables
  TipiSondaLambda,
  TipiSensoreLivello,
  // configuration files: %1 the file
  ConfigIllegibile,   // %1, %2 the reason
  ConfigDanneggiato,  // %1, %2 the section and the fault
  NienteCaricato,
  ConfigNonRaccolta,
  ConfigNonScritto,           // %1, %2 the reason
  ConfigCorrezioneNonTenuta,  // %1, %2 the entries
  ConfigCaricatoInParte,
  ConfigNonEsiste,       // %1
  FileEsisteSostituire,  // %1
  InvioInterrotto,       // %1 the file (or InvioSenzaNome)
  InvioSenzaNome,        // %1 the send mark
  // the recorded-data viewer: %1 the file
  VistaNessunCampione,        // %1
  VistaNessunCampioneTenuto,  // %1, %2 the file still shown
  VistaRigheScartate,         // %1, %2 the lines
  VistaFileMostrato,          // %1
  VistaCopiaNonRiuscita,      // %1 the file shown, %2 the copy, %3 the reason
  VistaKgmNonNumero,          // %1, %2 the line
  VistaCanaliNonNumero,       // %1, %2 the line
  // a configuration file's damaged section, ConfigDanneggiato's %2: %1 the section
  ConfigNonEsadecimale,         // %1, %2 the digits it should hold
  ConfigNonEsadecimaleNeVuota,  // %1 %2
  ConfigSezioneMancante,        // %1 %2
  ConfigSezioneMancanteOVuota,  // %1 %2
  ConfigCorrezioniMancanti,     // %1, %2 the numbers it should hold
  ConfigCorrezioneNonNumero,    // %1 %2, %3 the entry
  ConfigCorrezioneMancante,     // %1 %2 %3
  ConfigRigaBlocco,             // %1 the section, %2 its block line
  // the correction entries read back other than written, ConfigCorrezioneNonTenuta's %2
  VoceUna,         // %1 the entry
  VociPiu,         // %1 the list
  VociIntervallo,  // %1 the first, %2 the last
  VociUltima,      // %1 the ones before, %2 the last
  // the Configuration page's edits
  DomandaTipoIniettore,
  CilindriCollaudo,  // after "Change data? ": %1 the count held, %2 the new one
  Blocco7NonLetto,
  ValoreNonNumero,          // %1 the value
  ValoreFuoriCampo,         // %1 the value
  SondaLambdaSenzaVoce,     // %1 the sensor, %2 the table file
  TipoIniettoreFuoriCampo,  // %1 the type
  CollaudoNonLetto,
  // the expert settings window
  VociEspertoNonInviabili,  // %1 the table file
  // the fault descriptions of the map interpolation's boxes
  ErroreOverflow,
  ErroreIndice,
  // a function this program does not have: %1 its name
  NonDisponibile,
  NomeGuida,
  // the Map page
  MappaNonLetta,
  EcuNonCollegata,
  DomandaCancellaBenzina,
  DomandaCancellaGas,
  // the adaptivity prompt and the Modeling page
  AdattivitaNonSospesa,
  TabellaCorrezioneInLettura,
  // the guided calibration
  ParametriTaraturaAlzati,  // %1 the table file, %2 the parameters raised
  NomeTickMinimo,           // the names of those parameters
  NomeTickGiriAlti,
  NomeCampioniCicloMax,
  NomeCampioniCicloMin,
  RegistroTaraturaNonScritto,  // %1 the record file
  TaraturaInterrotta,          // %1 the reason
  TaraturaTempoBenzinaZero,
  ProfiloNonApplicato,  // %1 the minimum petrol time, %2 the table's last time
  // the firmware update window's failures: %1 the step where one is named
  AggImmagineInutilizzabile,  // %1 the reason
  AggImmagineSenzaProgetto,
  AggProgettoDiverso,  // %1 the image's project, %2 the ECU's
  AggFineChiesta,
  AggNoModoProgrammazione,        // %1
  AggCancellazioneNonConfermata,  // %1
  AggFineScritturaNonConfermata,  // %1
  AggVersioneDopoRiavvio,         // %1 the ECU's release, %2 the image's
  AggCollaudoNonRiscritto,        // %1
  AggConfigurazioneNonInviata,    // %1, %2 the configuration file
  AggConfigurazioneNonSalvata,    // %1 the file
  AggNonLetto,                    // %1 what could not be read (the four names below)
  AggNomeBlocco,                  // %1 the block's number
  AggNomeCompensazioni,
  AggNomeCorrezione,
  AggNomeCampioni,
  AggCollaudoNonLetto,
  AggUscitaFlash,       // %1, %2 the address
  AggBloccoNonScritto,  // %1 %2
  AggGuastoImprevisto,
  AggSegnoAltraEcu,
  // the update window's notices and the next start's box; the path follows each of
  // those that end with "in:"
  AggCopiaConfigurazione,
  AggFineDopoAggiornamento,
  AggInterrotto,
  AggInterrottoConfigurazione,
  // the names NonDisponibile gives the windows and functions (besides NomeGuida)
  NomeFrmStartUp,
  NomeFrmUpdate,
  NomeFrmView,
  NomeFrmCompensaTbl,
  NomeFrmSampleTara,
  NomeFrmErrEcu,
  NomeFrmServ,
  NomeFrmNozzle,
  NomeFrmSetExpert,
  NomeFrmResetParam,
  NomeFrmLevelSetting,
  NomeFrmInjSet,
  NomeFrmAbilAutoAdat,
  NomeCaricaConfigurazione,
  NomeSalvaConfigurazione,
  // the next start's boxes after a send that did not end (besides InvioInterrotto)
  InvioInterrottoResetAll,    // %1 the fuel's default
  InvioInterrottoRipristino,  // %1 the file a firmware update sends back
  // after AggInterrotto, when the update sends the fuel's default back: %1 that
  // default; the dated copy's path follows
  AggInterrottoPredefinito,
  // Yes on the idle calibration page while a configuration is being sent
  TaraturaDuranteInvio,
  Numero
};

inline constexpr size_t NUMERO_MESSAGGI = static_cast<size_t>(IdMessaggioFile::Numero) - 1;

// The message in the dictionary's language (the built-in English one as said above),
// each "%k" replaced by part k. A "%" not followed by the number of a part stays.
std::string Testo(const DizionarioSecondaLinea& d, IdMessaggioFile id,
                  std::initializer_list<std::string_view> parti = {});
// The same in the tool's dictionary.
std::string Testo(const ContestoSecondaLinea& c, IdMessaggioFile id,
                  std::initializer_list<std::string_view> parti = {});

// The built-in English text of a message, its parts' places unfilled.
const char* TestoPredefinito(IdMessaggioFile id);

// A path the tool built ("<root>\LNG\ConfigScale.ini") as a message shows it: the
// path the platform layer opens, printable.
std::string Percorso(std::string_view percorso);

// A reason the platform layer gave about a file, for a message that names the file
// already: its reasons read "<path>: <system error>", and when that path is the file's
// only the system error is kept, so that the message names the path once. A reason
// that names another path, or none, stays whole.
std::string MotivoSenzaPercorso(std::string_view percorso, std::string motivo);

// Why a file could not be read, for a message that names the file: the reason a call
// gave (as MotivoSenzaPercorso keeps it), else the platform's for that path ("the file
// is missing", ...), else "read error".
std::string MotivoLettura(std::string_view percorso, std::string motivo = {});

// Why a file could not be written, for a message that names the file: the reason a
// call gave (as MotivoSenzaPercorso keeps it), else "write error".
std::string MotivoScrittura(std::string_view percorso, std::string motivo);

// "The file <path> cannot be read (<why>)." in the tool's dictionary, why as
// MotivoLettura gives it.
std::string FileIllegibile(const ContestoSecondaLinea& c, std::string_view percorso, std::string motivo = {});

// A text as a message quotes it: every byte kept, the control bytes (NUL included)
// and DEL written as "\x" and two hexadecimal digits.
std::string Stampabile(std::string_view testo);

}  // namespace MessaggiFileZU740
