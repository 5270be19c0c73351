#pragma once
// ClsComm, the second-line tool's single port object: it holds the communication
// settings ("\BIN\SetCom.ini"), opens a COM port (COM1..COM9) or an FTDI device (by
// index), writes a request frame byte by byte with the configured gap, collects the
// reply bytes, tells when a reply is complete, keeps the reply watchdog and the
// silence timer, and holds the link state (StatoCom) and the ECU mode (StatoEcu).
//
// One instance lives in ContestoSecondaLinea for the whole run. The link state
// machine (ModComm::GestisciStatoComunicazione, run by the 1 ms tick) is the only code
// that opens, searches and reads the port; every other part of the tool sends its
// requests through ModComm::InviaEAttendiRisposta and reads the members here.
//
// Frames are byte strings (one char per byte). Times are the context's clock in
// microseconds; every wait here is a wait for the line (OrologioSecondaLinea::
// AttendiLinea): the link's own tick runs inside a send or a resynchronisation, no
// click, other timer or window does; ComState keeps the tick apart (a new request
// starts only in COM_LIBERA, the link tick does nothing in COM_INVIO).
//
// Failed serial and FTDI calls are never shown: each is written to the trace as a
// group of lines naming the call and the direction ("ClearCommError Send", "FT_Read
// Recive", ...) with the error values in hexadecimal, and the operation goes on.
//
// Members in the tool's own terms: properties are public data unless their accessor
// does more than store (ErrInj, IsOpen, ComPortNome, ComPort, NumWDogSend); the
// internal state the settings file and the timers keep is public too, grouped at the
// end, so that the tool's later modules and the tests can see it. The firmware
// identity and flash image members (ClsCommFirmware.cpp) are filled by
// ModComm::LeggiFirmwareEcu.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/PortaSeriale.h"

struct ContestoSecondaLinea;

// The link state, ClsComm::ComState. 4 and 6 are not used.
enum StatoCom : uint8_t {
  COM_RIAVVIO = 0,  // restart: the port is closed and opened again
  COM_LIBERA = 1,   // idle: a request may be sent
  COM_INVIO = 2,    // SendMsg is writing a frame
  COM_ATTESA = 3,   // waiting for the reply until the watchdog
  COM_ERRORE = 5,   // the exchange failed; the waiting caller gets false
  COM_RICERCA = 7,  // open the port, or search the ports
  COM_OFFLINE = 8,  // port closed at the user's request or because the tool closes
};

// The ECU mode, ClsComm::EcuState. The keep-alive goes out only in the first two.
enum StatoEcu : uint8_t { ECU_RUN = 0, ECU_SLAVE = 1, ECU_PRG = 2, ECU_FLASH = 3 };

// The reply's status byte (its fifth byte).
enum EsitoCentralina : uint8_t {
  ESITO_ECU_OK = 0,
  ESITO_EXE_ERR = 254,  // the ECU could not carry the request out
  ESITO_CKSUM = 255,    // the ECU received the request with a bad checksum
};

class ClsComm {
 public:
  // Clock now for the connection time and SendDelay, COM_RICERCA, AdrFrmwarEcu
  // "00FFE000", Attesa_Silenzio 4000; everything else zero or empty until ReadSetCom.
  explicit ClsComm(ContestoSecondaLinea& c);
  ClsComm(const ClsComm&) = delete;
  ClsComm& operator=(const ClsComm&) = delete;

  // ---- properties
  std::string AdrFrmwarEcu;               // the firmware identity's address, 8 hex digits
  int16_t Attesa_Silenzio = 0;            // ms of silence after which the idle link sends the keep-alive
  std::string MemoDataCollaudo;           // commissioning data (the last whole CMD_READ_DCOL_FL reply)
  int16_t NumReSend = 0;                  // resends allowed per request ("[NumResend]")
  int16_t NumReSendState = 0;             // resends made for the current request
  // Port search: 255 none (the configured port); 0 the FTDI devices; 1..9 that COM port.
  uint8_t FlagRicercaCom = 0;
  uint32_t ErrorCom = 0;                  // line error flags of the last queue query
  int32_t LngHand = 0;                    // FTDI device handle, 0 none
  // Result of the last serial or FTDI call: COM 1 success / 0 failure; FTDI its status
  // (0 success), turned into -1 success / 0 failure at the end of a receive.
  int32_t FtStatus = 0;
  int32_t LngRxByte = 0;                  // bytes in the receive queue at the last query
  int32_t ByteWitn = 0;                   // bytes written by the last single-byte write
  int32_t nPorta = 0;                     // COM handle, 0 none
  uint32_t ComStat_cbInQue = 0;
  uint32_t ComStat_fBitFields = 0;
  uint32_t ComStat_cbOutQue = 0;
  int16_t StatoSimulazioneInBuffer = 0;   // stored only
  std::string MemoPath;                   // "[MemoPath]", kept and written back
  std::string Titolo;                     // "[Titolo]", kept and written back
  bool UsbCom = false;                    // true: the FTDI device; false: a COM port
  double AttesaByteTx_usec = 0;           // pause after each byte sent
  double AttesaGlobale_usec = 0;          // the reply wait in force (callers raise it for slow commands)
  double MolAttesaGlobale = 0;            // the factor callers raise it by
  double ComTime = 0;                     // stored only
  // True while the link has no answering ECU: set by a watchdog expiry and by every
  // restart, cleared by a good reply and offline.
  bool WDogPresente = false;
  // A reply wait ran out since the last good reply: the ECU does not answer, while the
  // resends still go on (the status bar says so at once). Cleared by a good reply and
  // offline.
  bool SenzaRisposta = false;
  bool RichiediIndVar = false;            // the variable index table has been received
  uint8_t ComState = COM_RICERCA;         // StatoCom
  uint8_t EcuState = ECU_RUN;             // StatoEcu (set by the reply dispatcher)
  std::string InBuffer;                   // reply bytes of the current request
  std::string OutBuffer;                  // the current request's frame, kept for resends
  // The settings file was missing at start: write it after the next good keep-alive.
  bool MemoDatiCom = false;

  // Per-injector error bytes, 64 entries: an index past the last is ignored by the
  // setter and reads 0.
  uint8_t ErrInj(uint8_t indice) const;
  void ImpostaErrInj(uint8_t indice, uint8_t valore);
  void ErrInjClr();
  static constexpr uint8_t ErrInjUBound() { return 63; }

  // UsbCom: a device handle is held; else a COM handle is.
  bool IsOpen() const;
  // "COM1".."COM9"; "" for any other number (stored number, also while UsbCom).
  std::string ComPortNome() const;
  // The COM number; 0 while UsbCom is true (the stored number stays).
  int16_t ComPort() const;
  void ImpostaComPort(int16_t numero) { comPort_ = numero; }
  int16_t ComPortMemorizzato() const { return comPort_; }
  // Watchdog expiries since the last good reply; a negative value is stored as 0.
  int16_t NumWDogSend() const { return numWDogSend_; }
  void ImpostaNumWDogSend(int16_t n) { numWDogSend_ = n < 0 ? int16_t{0} : n; }

  // ---- firmware identity and flash image (ClsCommFirmware.cpp)
  // Identity texts: 12 hexadecimal digits of six BCD bytes (version major, minor, day,
  // month, year in two bytes), then the project description "code customer code".
  // Empty until read; FirmwareEcu also empty after a read while offline.
  std::string FirmwareEcu;
  std::string FirmwareFle;
  // "02.05", "00.00" under 5 characters.
  std::string FirmwareEcuVersStr() const { return VersStr(FirmwareEcu); }
  std::string FirmwareFleVersStr() const { return VersStr(FirmwareFle); }
  // Characters 1-4 as a decimal number (205); 0 under 5 characters, and 0 when the
  // digits are not all decimal (an erased identity "FFFF...").
  int16_t FirmwareEcuVersNum() const { return Numero(FirmwareEcu, 0, 4, 5); }
  int16_t FirmwareFleVersNum() const { return Numero(FirmwareFle, 0, 4, 5); }
  // "14/12/2010"; "00000000" under 12 characters.
  std::string FirmwareEcuDataStr() const { return DataStr(FirmwareEcu); }
  std::string FirmwareFleDataStr() const { return DataStr(FirmwareFle); }
  // Day, month, year as numbers (0 under 7, 9 and 13 characters, or not decimal).
  int16_t FirmwareEcuDayNum() const { return Numero(FirmwareEcu, 4, 2, 7); }
  int16_t FirmwareFleDayNum() const { return Numero(FirmwareFle, 4, 2, 7); }
  int16_t FirmwareEcuMonthNum() const { return Numero(FirmwareEcu, 6, 2, 9); }
  int16_t FirmwareFleMonthNum() const { return Numero(FirmwareFle, 6, 2, 9); }
  int16_t FirmwareEcuYearNum() const { return Numero(FirmwareEcu, 8, 4, 13); }
  int16_t FirmwareFleYearNum() const { return Numero(FirmwareFle, 8, 4, 13); }
  // Words 1, 2, 3 of the description (split at every blank); empty when missing.
  std::string DescProgettoEcu_ZUXXX() const { return Parola(FirmwareEcu, 0); }
  std::string DescProgettoFle_ZUXXX() const { return Parola(FirmwareFle, 0); }
  std::string DescProgettoEcu_CLIENTE() const { return Parola(FirmwareEcu, 1); }
  std::string DescProgettoFle_CLIENTE() const { return Parola(FirmwareFle, 1); }
  std::string DescProgettoEcu_CODICE() const { return Parola(FirmwareEcu, 2); }
  std::string DescProgettoFle_CODICE() const { return Parola(FirmwareFle, 2); }
  // Word k (from 0) of an identity text's description, split at every blank; empty
  // when missing.
  static std::string Parola(const std::string& id, size_t k);

  static constexpr size_t ZONE_FLASH = 14;
  // The flash zones of "\BIN\Flash.ini": first and last address of each, in order.
  std::array<std::array<int32_t, 2>, ZONE_FLASH> BFlash{};
  // The last zone's end minus the first zone's start.
  int32_t LargFlash = 0;
  // The zones the last good read of Flash.ini gave (the rows of BFlash in use).
  size_t ZoneFlash = 0;
  // The image: entry i is the byte of flash address BFlash[0][0] + i; 0xFF where no
  // record wrote.
  std::vector<uint8_t> TableFlash;
  int32_t TableFlashUBound() const { return static_cast<int32_t>(TableFlash.size()) - 1; }
  // The table becomes 0..NewVal (its content kept with WPreserve); a negative NewVal
  // does nothing.
  void RedimTableFlash(int32_t NewVal, bool WPreserve);

  // ---- timers
  // The connection time: restarted now; and the time since, as a fraction of a day
  // (restarted first while no port is open).
  void TimeCom_RSet();
  double TimeCom();
  // Watchdog: armed to now + AttesaGlobale_usec + Idle_usec; expired at once; true
  // while not past it.
  void LoadWDogSend();
  void UnloadWDogSend();
  bool CkWDogSend();
  // True when now is past the silence deadline (taken before any reset); with
  // resetta the deadline becomes now + periodo ms. True right after creation.
  bool Silenzio(int16_t periodo_mSec, bool resetta);
  // A periodic gate: true (and the next opening periodo ms ahead) once now is past it.
  bool SendDelay(int16_t periodo_mSec);
  // AttesaGlobale_usec back to the value read from the settings file.
  void AttesaGlobale_usec_Default() { AttesaGlobale_usec = AttesaGlobaleDefault_usec; }

  // ---- the port
  // Queries the receive queue (LngRxByte; COM also ErrorCom and the COMSTAT members).
  bool VerificaStatoComunicazione();
  // Opens and sets up the FTDI device IndiceDispositivoUsb (UsbCom) or the COM port
  // ComPortNome at 38400 8N1. A failed COM open keeps no handle and closes a handle of
  // this process the handle file names; a handle file that cannot be written is
  // traced and the open goes on.
  bool SetComm();
  // Closes the FTDI device or the COM port (the handle file then empty); always true.
  bool CloseComPort();
  // Empties the receive queue (FTDI: both driver queues).
  void CleanInputCom();
  // Empties the transmit queue: FTDI the driver's; COM pending output dropped and the
  // output queue purged, so that no stale byte is pending in either direction.
  void CleanOutputCom();

  // ---- exchange
  // Waits for the line (the link's tick running) until ComState is COM_LIBERA; false
  // after 500 ms.
  bool AttendiComLibera();
  // Writes the frame byte by byte, each AttesaByteTx_usec on the clock after the one
  // before went out (the last one's gap too), and arms the watchdog (COM_ATTESA).
  // Nothing is written while the port is closed (a failed write, "H "). Bytes arriving meanwhile abort it ("D "); a
  // failed write ends it
  // ("H "); both end through the watchdog. False only when the link did not become
  // idle within 500 ms (nothing written, nothing changed).
  bool SendMsg(std::string_view trama);
  // Appends the bytes waiting to InBuffer; false (nothing read) before Idle_usec has
  // passed since the end of the last send.
  bool ReciveMsg();
  // InBuffer holds a whole reply: 0x42 0x01, and at least LEN + 2 bytes.
  bool CtrlEndRecive() const;
  // After a reply with status 255: the byte 0x02 sent up to 132 times, 50 ms apart,
  // until the ECU answers something; OutBuffer is kept for the resend that follows.
  void RirpistinaErroreCheckSum();
  // The variable index table from a CMD_GET_ADR_VAR reply (-1 past its data).
  void AggiornaIndVar(std::string_view risposta);

  // ---- settings file ("\BIN\SetCom.ini" under CartellaRadice; ClsCommSetCom.cpp)
  // Defaults, then the twelve keys found in the file; a value that does not convert
  // shows one error box (the file, the key and the value named) and keeps the member.
  // Then, unless the file asks for a search, one box for each value with which the
  // link can never connect: a [Comport] outside COM1 to COM9, an [AttesaGlobale_usec]
  // not above 0, [UsbCom] 1 with no FTDI device attached; the values are kept. Always 0.
  int16_t ReadSetCom(std::string_view percorsoIni);
  // Repairs invalid members and writes the twelve keys, then every other line the
  // file held as it was (a temporary file, then a rename). Always 0.
  int16_t WriteSetCom(std::string_view percorsoIni);

  // ---- internal state
  Piattaforma::ImpostazioniSeriale DCB;   // the line as read, changed and written back by SetComm
  Piattaforma::TempiSeriale COMMTIMEOUTS;
  std::string ParametriPorta;             // "[Setport]", kept and written back, never applied
  int32_t DCB_fBitFields = 0;             // when not 0 it replaces the line's flag word
  double AttesaGlobaleDefault_usec = 0;   // the reply wait the settings file gives
  double Idle_usec = 0;                   // after the end of a send, before reply bytes are read
  double ScadenzaWDog = 0;
  double InizioRicezione = 0;             // the earliest time ReciveMsg reads
  double ScadenzaSilenzio = 0;
  double ScadenzaDelay = 0;
  double InizioComunicazione = 0;         // start of the connection period
  std::array<int16_t, 16> IndVar{};
  uint32_t ByteLetti = 0;                 // bytes the last read returned
  int UltimoErroreSistema = 0;            // errno saved after the last failed call

 private:
  void SegnalaValoriSenzaCollegamento(const std::string& percorso);
  static std::string VersStr(const std::string& id);
  static std::string DataStr(const std::string& id);
  static int16_t Numero(const std::string& id, size_t da, size_t n, size_t minimo);
  double Ora() const;
  void Attendi(double us) const;
  void Traccia(std::string_view etichetta, std::string_view testo) const;
  void TracciaErroreCom(const char* chiamata, const char* testo, int errore);
  void TracciaErroreFtdi(const char* chiamata, int errore);
  bool ApriFtdi();
  bool ApriCom();

  ContestoSecondaLinea& c_;
  std::array<uint8_t, 64> errInj_{};
  int16_t comPort_ = 0;
  int16_t numWDogSend_ = 0;
};
