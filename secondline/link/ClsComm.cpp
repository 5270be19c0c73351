#include "secondline/link/ClsComm.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "common/ModGlobFunct.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/ModComm.h"

using Piattaforma::FT_OK;
using Piattaforma::StatoFtdi;

namespace {

constexpr size_t NUMERO_ERR_INJ = 64;
constexpr double ATTESA_COM_LIBERA_US = 500000;
constexpr int PASSI_RISINCRONIZZAZIONE = 132;
constexpr double PAUSA_RISINCRONIZZAZIONE_US = 50000;
constexpr uint8_t BYTE_RISINCRONIZZAZIONE = 0x02;
constexpr double MICROSECONDI_GIORNO = 86400e6;

// COM read interval 5 ms, no total; writes 5 ms a byte + 50 ms. FTDI 50 ms both ways.
constexpr Piattaforma::TempiSeriale TEMPI_COM{5, 0, 0, 5, 50};
constexpr uint32_t TEMPI_FTDI_MS = 50;
constexpr uint8_t CARATTERE_EVENTO = 0x7E;

// A number in the trace: upper-case hexadecimal without leading zeros.
std::string Esa(int64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(static_cast<uint32_t>(v)));
  return buf;
}

std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }

}  // namespace

ClsComm::ClsComm(ContestoSecondaLinea& c) : AdrFrmwarEcu("00FFE000"), Attesa_Silenzio(4000), c_(c) {
  InizioComunicazione = Ora();
  ScadenzaDelay = Ora();
}

double ClsComm::Ora() const { return c_.Orologio.Microsecondi(); }
void ClsComm::Attendi(double us) const { c_.Orologio.AttendiLinea(us); }
void ClsComm::Traccia(std::string_view etichetta, std::string_view testo) const {
  c_.Traccia.ScriviLogRxTx(etichetta, testo);
}

// ---- properties ---------------------------------------------------------------------

uint8_t ClsComm::ErrInj(uint8_t indice) const { return indice < NUMERO_ERR_INJ ? errInj_[indice] : 0; }

void ClsComm::ImpostaErrInj(uint8_t indice, uint8_t valore) {
  if (indice < NUMERO_ERR_INJ) errInj_[indice] = valore;
}

void ClsComm::ErrInjClr() { errInj_.fill(0); }

bool ClsComm::IsOpen() const { return UsbCom ? LngHand != 0 : nPorta != 0; }

std::string ClsComm::ComPortNome() const {
  return comPort_ >= 1 && comPort_ <= 9 ? "COM" + std::to_string(comPort_) : std::string();
}

int16_t ClsComm::ComPort() const { return UsbCom ? int16_t{0} : comPort_; }

// ---- timers -------------------------------------------------------------------------

// The connection time is kept on the monotonic clock, so that it never runs backwards
// across midnight or a change of the system time.
void ClsComm::TimeCom_RSet() { InizioComunicazione = Ora(); }

double ClsComm::TimeCom() {
  if (!IsOpen()) InizioComunicazione = Ora();
  return (Ora() - InizioComunicazione) / MICROSECONDI_GIORNO;
}

void ClsComm::LoadWDogSend() { ScadenzaWDog = Ora() + AttesaGlobale_usec + Idle_usec; }
void ClsComm::UnloadWDogSend() { ScadenzaWDog = Ora(); }
bool ClsComm::CkWDogSend() { return !(Ora() > ScadenzaWDog); }

bool ClsComm::Silenzio(int16_t periodo_mSec, bool resetta) {
  const double ora = Ora();
  const bool scaduto = ora > ScadenzaSilenzio;
  if (resetta) ScadenzaSilenzio = ora + periodo_mSec * 1000.0;
  return scaduto;
}

bool ClsComm::SendDelay(int16_t periodo_mSec) {
  const double ora = Ora();
  if (!(ora > ScadenzaDelay)) return false;
  ScadenzaDelay = ora + periodo_mSec * 1000.0;
  return true;
}

// ---- trace of failed calls ----------------------------------------------------------

namespace {

// The failure lines of one send or receive, with the line that ends it, as one group
// of the trace: a group that repeats the one before is only counted.
class GruppoTraccia {
 public:
  explicit GruppoTraccia(TracciaRxTxSecondaLinea& t) : t_(t) {}
  ~GruppoTraccia() { t_.FineGruppo(); }
  GruppoTraccia(const GruppoTraccia&) = delete;
  GruppoTraccia& operator=(const GruppoTraccia&) = delete;

 private:
  TracciaRxTxSecondaLinea& t_;
};

}  // namespace

void ClsComm::TracciaErroreCom(const char* chiamata, const char* testo, int errore) {
  c_.Traccia.InizioGruppo();
  UltimoErroreSistema = errore;
  Traccia(chiamata, testo);
  Traccia("lpErrors ", Esa(ErrorCom));
  Traccia("GetLastError ", Esa(errore));
  Traccia("LastDllError ", Esa(UltimoErroreSistema));
}

void ClsComm::TracciaErroreFtdi(const char* chiamata, int errore) {
  c_.Traccia.InizioGruppo();
  UltimoErroreSistema = errore;
  Traccia(chiamata, "");
  Traccia("FtStatus_Val ", Esa(FtStatus));
  Traccia("LastDllError ", Esa(UltimoErroreSistema));
}

// ---- the port -----------------------------------------------------------------------

bool ClsComm::VerificaStatoComunicazione() {
  if (UsbCom) {
    uint32_t coda = 0;
    const StatoFtdi st = c_.Porte.StatoCodaFtdi(coda);
    LngRxByte = static_cast<int32_t>(coda);
    return st == FT_OK;
  }
  Piattaforma::StatoCodaSeriale stato;
  if (!c_.Porte.StatoCom(stato)) return false;
  ErrorCom = stato.Errori;
  ComStat_cbInQue = stato.InIngresso;
  ComStat_cbOutQue = stato.InUscita;
  ComStat_fBitFields = 0;
  return true;
}

bool ClsComm::SetComm() { return UsbCom ? ApriFtdi() : ApriCom(); }

bool ClsComm::ApriFtdi() {
  AccessoPorta& p = c_.Porte;
  StatoFtdi st = p.ApriFtdi(static_cast<uint32_t>(std::max<int32_t>(0, c_.IndiceDispositivoUsb)));
  FtStatus = static_cast<int32_t>(st);
  if (st != FT_OK) return false;
  LngHand = p.HandleFtdi();
  // The first step that fails ends the set-up; the device stays in LngHand until the
  // next CloseComPort.
  st = p.ImpostaBaudFtdi(38400);
  if (st == FT_OK) st = p.ImpostaCaratteristicheFtdi(8, 0, 0);
  if (st == FT_OK) st = p.ImpostaFlussoFtdi(Piattaforma::FlussoFtdi::Nessuno, 0, 0);
  if (st == FT_OK) st = p.ImpostaTempiFtdi(TEMPI_FTDI_MS, TEMPI_FTDI_MS);
  if (st == FT_OK) st = p.ImpostaCaratteriFtdi(CARATTERE_EVENTO, false, 0, false);
  FtStatus = static_cast<int32_t>(st);
  return st == FT_OK;
}

bool ClsComm::ApriCom() {
  AccessoPorta& p = c_.Porte;
  const bool aperta = !ComPortNome().empty() && p.ApriCom(comPort_);
  if (!aperta) {
    // No handle is kept from a failed open: the port does not read open.
    nPorta = 0;
    UltimoErroreSistema = ComPortNome().empty() ? ENOENT : p.UltimoErroreCom();
    ModComm::FileHandleVerificaChiusura(c_);
    return false;
  }
  nPorta = p.HandleCom();
  ModComm::ScriviFileHandle(c_, nPorta);
  // As the port's own set-up calls go, their results are not looked at: a line the
  // system refuses keeps the settings it had.
  p.LeggiLineaCom(DCB);
  p.LeggiTempiCom(COMMTIMEOUTS);
  COMMTIMEOUTS = TEMPI_COM;
  DCB.Baud = 38400;
  DCB.BitDati = 8;
  DCB.Parita = 0;
  DCB.BitStop = 0;
  if (DCB_fBitFields != 0) DCB.Flag = static_cast<uint32_t>(DCB_fBitFields);
  p.ImpostaLineaCom(DCB);
  p.ImpostaTempiCom(COMMTIMEOUTS);
  return true;
}

bool ClsComm::CloseComPort() {
  AccessoPorta& p = c_.Porte;
  if (UsbCom) {
    if (LngHand != 0) {
      p.ChiudiFtdi();
      LngHand = 0;
    }
  } else if (nPorta != 0) {
    // Up to three tries while the port is still held.
    for (int i = 0; i < 3 && p.HandleCom() >= 0; ++i) p.ChiudiCom();
    if (p.HandleCom() < 0) {
      nPorta = 0;
      ModComm::AzzeraFileHandle(c_);
    }
  }
  return true;
}

void ClsComm::CleanInputCom() {
  AccessoPorta& p = c_.Porte;
  if (UsbCom) {
    p.SvuotaFtdi(Piattaforma::SvuotaFtdi::Ricezione | Piattaforma::SvuotaFtdi::Trasmissione);
    return;
  }
  Piattaforma::StatoCodaSeriale stato;
  const bool ok = p.StatoCom(stato);
  FtStatus = ok ? 1 : 0;
  if (ok) {
    ErrorCom = stato.Errori;
    ComStat_cbInQue = stato.InIngresso;
    ComStat_cbOutQue = stato.InUscita;
  }
  LngRxByte = static_cast<int32_t>(ComStat_cbInQue);
  // Only a count just read is read away: a read of bytes that are not there would
  // wait for them.
  if (ok && LngRxByte >= 1) {
    std::string scarto(static_cast<size_t>(LngRxByte), '\0');
    uint32_t letti = 0;
    p.LeggiCom(scarto.data(), static_cast<uint32_t>(scarto.size()), letti);
  }
}

void ClsComm::CleanOutputCom() {
  AccessoPorta& p = c_.Porte;
  if (UsbCom) {
    p.SvuotaFtdi(Piattaforma::SvuotaFtdi::Trasmissione);
  } else {
    p.SvuotaCom(Piattaforma::SvuotaSeriale::InterrompiLettura | Piattaforma::SvuotaSeriale::InterrompiScrittura |
                Piattaforma::SvuotaSeriale::SvuotaUscita);
  }
}

// ---- exchange -----------------------------------------------------------------------

bool ClsComm::AttendiComLibera() {
  const double scadenza = Ora() + ATTESA_COM_LIBERA_US;
  while (ComState != COM_LIBERA) {
    c_.Orologio.AttendiLinea(1000);
    if (Ora() > scadenza) return false;
  }
  return true;
}

bool ClsComm::SendMsg(std::string_view trama) {
  if (!AttendiComLibera()) return false;
  const GruppoTraccia gruppo(c_.Traccia);
  ComState = COM_INVIO;
  // The frame is written from a copy of its own: the link's tick that runs in the gaps
  // may empty OutBuffer.
  const std::string frame(trama);
  OutBuffer = frame;
  enum class Esito { Inviato, Interrotto, ErroreScrittura } esito = Esito::Inviato;
  AccessoPorta& p = c_.Porte;
  const size_t ultimo = frame.empty() ? 0 : frame.size() - 1;
  for (size_t i = 0; i < frame.size() && esito == Esito::Inviato; ++i) {
    const auto byte = static_cast<uint8_t>(frame[i]);
    uint32_t scritti = 0;
    bool fallita = false;
    double momento = 0;
    if (!IsOpen()) {
      // The port was closed under the send: nothing is written on a closed handle.
      UltimoErroreSistema = EBADF;
      esito = Esito::ErroreScrittura;
      break;
    }
    if (UsbCom) {
      uint32_t coda = 0;
      StatoFtdi st = p.StatoCodaFtdi(coda);
      LngRxByte = static_cast<int32_t>(coda);
      FtStatus = static_cast<int32_t>(st);
      if (st != FT_OK) TracciaErroreFtdi("FT_GetQueueStatus Send", p.UltimoErroreFtdi());
      // Bytes arriving: the ECU or the line is still talking. The device's last byte
      // always goes out.
      if (i != ultimo && st == FT_OK && LngRxByte > 0) {
        Attendi(AttesaGlobale_usec);
        CleanInputCom();
        esito = Esito::Interrotto;
        break;
      }
      momento = Ora();
      st = p.ScriviFtdi(byte, scritti);
      ByteWitn = static_cast<int32_t>(scritti);
      FtStatus = static_cast<int32_t>(st);
      fallita = st != FT_OK;
      if (fallita) TracciaErroreFtdi("FT_Write Send", p.UltimoErroreFtdi());
    } else {
      Piattaforma::StatoCodaSeriale stato;
      const bool ok = p.StatoCom(stato);
      FtStatus = ok ? 1 : 0;
      if (ok) {
        ErrorCom = stato.Errori;
        ComStat_cbInQue = stato.InIngresso;
        ComStat_cbOutQue = stato.InUscita;
      } else {
        TracciaErroreCom("ClearCommError Send", "", p.UltimoErroreCom());
      }
      LngRxByte = static_cast<int32_t>(ComStat_cbInQue);
      // On a COM port at any position, the first and the last included.
      if (ok && LngRxByte > 0) {
        Attendi(AttesaGlobale_usec);
        CleanInputCom();
        esito = Esito::Interrotto;
        break;
      }
      momento = Ora();
      const bool scritto = p.ScriviCom(byte, scritti);
      ByteWitn = static_cast<int32_t>(scritti);
      FtStatus = scritto ? 1 : 0;
      fallita = !scritto;
      if (fallita) TracciaErroreCom("WriteFile Send", "", p.UltimoErroreCom());
    }
    // Each byte's gap runs from the moment the byte goes out, on the clock: the next
    // byte follows one gap after it, never sooner, even when this one was held up by
    // the queue's check before its write.
    c_.Orologio.AttendiLineaFinoA(momento + AttesaByteTx_usec);
    if (fallita) esito = Esito::ErroreScrittura;
  }
  switch (esito) {
    case Esito::Inviato: Traccia("T ", Hex(frame)); break;
    case Esito::Interrotto: Traccia("D ", Hex(frame)); break;
    case Esito::ErroreScrittura: Traccia("H ", std::to_string(UltimoErroreSistema) + Hex(frame)); break;
  }
  // Also after an abort or a failed write: the exchange then ends through the watchdog.
  InizioRicezione = Ora() + Idle_usec;
  LoadWDogSend();
  ComState = COM_ATTESA;
  return true;
}

bool ClsComm::ReciveMsg() {
  if (Ora() < InizioRicezione) return false;
  // No port, no queue to ask: the link's tick restarts a port closed under an exchange.
  if (!IsOpen()) return false;
  const GruppoTraccia gruppo(c_.Traccia);
  AccessoPorta& p = c_.Porte;
  if (UsbCom) {
    uint32_t coda = 0;
    StatoFtdi st = p.StatoCodaFtdi(coda);
    LngRxByte = static_cast<int32_t>(coda);
    FtStatus = static_cast<int32_t>(st);
    if (st != FT_OK) {
      TracciaErroreFtdi("FT_GetQueueStatus Recive", p.UltimoErroreFtdi());
    } else if (LngRxByte > 0) {
      ByteLetti = 0;
      std::string buf(static_cast<size_t>(LngRxByte), '\0');
      st = p.LeggiFtdi(buf.data(), static_cast<uint32_t>(buf.size()), ByteLetti);
      FtStatus = static_cast<int32_t>(st);
      if (st != FT_OK) TracciaErroreFtdi("FT_Read Recive", p.UltimoErroreFtdi());
      InBuffer.append(buf.data(), std::min<size_t>(ByteLetti, buf.size()));
    }
    FtStatus = FtStatus == static_cast<int32_t>(FT_OK) ? -1 : 0;
  } else {
    Piattaforma::StatoCodaSeriale stato;
    const bool ok = p.StatoCom(stato);
    FtStatus = ok ? 1 : 0;
    if (ok) {
      ErrorCom = stato.Errori;
      ComStat_cbInQue = stato.InIngresso;
      ComStat_cbOutQue = stato.InUscita;
    }
    LngRxByte = static_cast<int32_t>(ComStat_cbInQue);
    if (!ok) {
      TracciaErroreCom("ClearCommError Recive", " ", p.UltimoErroreCom());
    } else if (LngRxByte > 0) {
      ByteLetti = 0;
      std::string buf(static_cast<size_t>(LngRxByte), '\0');
      const bool letto = p.LeggiCom(buf.data(), static_cast<uint32_t>(buf.size()), ByteLetti);
      FtStatus = letto ? 1 : 0;
      if (!letto) TracciaErroreCom("ReadFile Recive", "", p.UltimoErroreCom());
      InBuffer.append(buf.data(), std::min<size_t>(ByteLetti, buf.size()));
    }
  }
  if (FtStatus == 0) Traccia("H ", std::to_string(UltimoErroreSistema) + " " + Hex(InBuffer));
  return true;
}

bool ClsComm::CtrlEndRecive() const {
  return ModComm::LeggiInizioTrama(InBuffer) == 0x42 && ModComm::LeggiIndirizzoTrama(InBuffer) == 0x01 &&
         InBuffer.size() >= 3 && InBuffer.size() >= static_cast<size_t>(ModComm::LeggiLunghezzaTrama(InBuffer)) + 2;
}

void ClsComm::RirpistinaErroreCheckSum() {
  const std::string richiesta = OutBuffer;
  for (int i = 0; i < PASSI_RISINCRONIZZAZIONE; ++i) {
    InBuffer.clear();
    ComState = COM_LIBERA;
    SendMsg(std::string(1, static_cast<char>(BYTE_RISINCRONIZZAZIONE)));
    Attendi(PAUSA_RISINCRONIZZAZIONE_US);
    ScadenzaWDog = Ora() + Idle_usec;
    ReciveMsg();
    if (!InBuffer.empty()) break;
  }
  // ComState stays COM_ATTESA, as the last send left it: the caller resends this frame.
  OutBuffer = richiesta;
}

void ClsComm::AggiornaIndVar(std::string_view risposta) {
  const std::string dati = ModComm::EstraiDatiRisposta(risposta);
  for (size_t i = 0; i < IndVar.size(); ++i)
    IndVar[i] = i < dati.size() ? static_cast<int16_t>(static_cast<uint8_t>(dati[i])) : int16_t{-1};
}
