#include "bridge/PortaEcu.h"

#include <string>

#include "bridge/ModCom.h"
#include "bridge/TracciaPorta.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"

namespace Ponte::ModCom {
namespace {

using Piattaforma::EsitoSeriale;
using TracciaPorta::ErroreImpostazione;
using TracciaPorta::ErroreSistema;
using TracciaPorta::Esa;

// Tries for one device's description and serial number, and the pause after a
// failed one.
constexpr int TENTATIVI_ELENCO = 21;
constexpr double PAUSA_ELENCO_US = 100000;
constexpr int TENTATIVI_CHIUSURA = 5;

// Read interval, read multiplier and constant, write multiplier and constant (ms).
constexpr Piattaforma::TempiSeriale TEMPI_COM{5, 0, 0, 5, 50};
constexpr uint32_t TEMPI_FTDI_MS = 50;
constexpr uint8_t CARATTERE_EVENTO = 0x7E;

std::string Allinea(std::string s, size_t larghezza) {
  s.resize(larghezza, ' ');
  return s;
}

bool ApriCom(ContestoPonte& c) {
  const ImpostazioniCom& s = c.Impostazioni;
  ScriviLogRxTx(c, "APERTURA ", "[COM" + std::to_string(c.PortaCom) + "]");
  if (c.Porta.Apri(c.PortaCom) != EsitoSeriale::Ok) {
    c.HandlePorta = 0;
    c.FtStatus = 0;
    ScriviLogRxTx(c, "CreateFile Error#", "-1");
    ErroreSistema(c, c.Porta.UltimoErrore());
    FileHandleVerificaChiusura(c);
    return false;
  }
  c.HandlePorta = c.Porta.Descrittore();
  c.FtStatus = 1;
  c.UltimoErroreDll = 0;
  ScriviFileHandle(c, c.HandlePorta);

  std::string chiamata;
  if (!TracciaPorta::ImpostaPortaCom(c.Porta, s, chiamata)) {
    ErroreImpostazione(c, chiamata, c.Porta.UltimoErrore());
    return false;
  }
  return true;
}

bool ApriFtdi(ContestoPonte& c) {
  const ImpostazioniCom& s = c.Impostazioni;
  ScriviLogRxTx(c, "APERTURA ", "[USB ID" + std::to_string(c.IndiceUsb) + "]");
  auto passo = [&](const char* chiamata, Piattaforma::StatoFtdi st) {
    c.FtStatus = st;
    c.UltimoErroreDll = c.Ftdi.UltimoErrore();
    if (st != Piattaforma::FT_OK) ScriviLogRxTx(c, std::string(chiamata) + " Error#", std::to_string(st));
    return st == Piattaforma::FT_OK;
  };
  if (!passo("FT_Open", c.Ftdi.Apri(static_cast<uint32_t>(c.IndiceUsb)))) {
    c.HandlePorta = 0;
    return false;
  }
  c.HandlePorta = c.Ftdi.Descrittore();
  return passo("FT_SetBaudRate", c.Ftdi.ImpostaBaud(static_cast<uint32_t>(s.Baud))) &&
         passo("FT_SetDataCharacteristics", c.Ftdi.ImpostaCaratteristiche(s.BitDati, s.BitStop, s.Parita)) &&
         passo("FT_SetFlowControl", c.Ftdi.ImpostaControlloFlusso(Piattaforma::FlussoFtdi::Nessuno, 0, 0)) &&
         passo("FT_SetTimeouts", c.Ftdi.ImpostaTempi(TEMPI_FTDI_MS, TEMPI_FTDI_MS)) &&
         passo("FT_SetChars", c.Ftdi.ImpostaCaratteri(CARATTERE_EVENTO, false, 0, false));
}

// The FTDI device list as PIPE_ELENCA_USB reports it: serial numbers in 8
// characters, descriptions in 20; one empty entry each when there is no device.
void ElencaFtdi(ContestoPonte& c) {
  uint32_t numero = 0;
  Piattaforma::StatoFtdi st = Piattaforma::DispositiviFtdi::Conta(numero);
  if (st != Piattaforma::FT_OK) {
    ScriviLogRxTx(c, "FT_GetNumDevices Error#", std::to_string(st));
    numero = 0;
  }
  c.NumeroDispositiviUsb = static_cast<int32_t>(numero);
  if (numero < 1) {
    c.SerialiUsb.assign(1, std::string());
    c.DescrizioniUsb.assign(1, std::string());
    return;
  }
  c.SerialiUsb.assign(numero, std::string());
  c.DescrizioniUsb.assign(numero, std::string());
  for (uint32_t i = 0; i < numero; ++i) {
    for (int tentativo = 0; tentativo < TENTATIVI_ELENCO; ++tentativo) {
      std::string descrizione, seriale;
      st = Piattaforma::DispositiviFtdi::Descrizione(i, descrizione);
      if (st == Piattaforma::FT_OK) st = Piattaforma::DispositiviFtdi::Seriale(i, seriale);
      if (st == Piattaforma::FT_OK) {
        c.SerialiUsb[i] = Allinea(seriale, 8);
        c.DescrizioniUsb[i] = Allinea(descrizione, 20);
        break;
      }
      ScriviLogRxTx(c, "FT_ListDevices Error#", std::to_string(st));
      if (tentativo + 1 < TENTATIVI_ELENCO) ::ModGlobFunct::AttendiMicrosecondi(PAUSA_ELENCO_US);
    }
  }
}

// FTDI: the pause before the receive side is emptied when bytes came unasked.
constexpr double PAUSA_DISALLINEAMENTO_US = 300000;

void ErroreFtdi(ContestoPonte& c, const std::string& etichetta, Piattaforma::StatoFtdi st) {
  c.FtStatus = st;
  c.UltimoErroreDll = c.Ftdi.UltimoErrore();
  ScriviLogRxTx(c, etichetta, "");
  ScriviLogRxTx(c, "FtStatus ", Esa(st));
  ScriviLogRxTx(c, "LastDllError ", Esa(static_cast<uint32_t>(c.UltimoErroreDll)));
}

void ErroreCom(ContestoPonte& c, const std::string& etichetta, const std::string& testo, uint32_t errori,
               int errore) {
  c.FtStatus = 0;
  ScriviLogRxTx(c, etichetta, testo);
  ScriviLogRxTx(c, "lpErrors ", Esa(errori));
  ErroreSistema(c, errore);
}

void Accoda(ContestoPonte& c, const std::string& letti) {
  const auto& rx = ModCript::TabellaRx();
  for (char b : letti) c.Scambio.RispostaEcu.push_back(static_cast<char>(rx[static_cast<uint8_t>(b)]));
}

class PortaCom final : public PortaEcu {
 public:
  EsitoByte InviaByte(ContestoPonte& c, uint8_t b, bool) override {
    // Only the receive queue is asked; the line's error flags are fetched when a call
    // has failed.
    Piattaforma::StatoCodaSeriale stato;
    if (c.Porta.ByteInAttesa(stato.InIngresso) != EsitoSeriale::Ok) {
      const int errore = c.Porta.UltimoErrore();
      c.Porta.Stato(stato);
      ErroreCom(c, "ClearCommError Send", "", stato.Errori, errore);
      c.Scambio.ErroreIO = -1;
    } else if (stato.InIngresso > 0) {
      // The ECU (or the line) is still talking: this request would cross it.
      SvuotaIngresso(c);
      return EsitoByte::Interrotto;
    }
    return ScriviByte(c, b);
  }

  EsitoByte ScriviByte(ContestoPonte& c, uint8_t b) override {
    Piattaforma::StatoCodaSeriale stato;
    size_t scritti = 0;
    if (c.Porta.Scrivi(&b, 1, scritti) != EsitoSeriale::Ok || scritti != 1) {
      const int errore = c.Porta.UltimoErrore();
      c.Porta.Stato(stato);
      ErroreCom(c, "WriteFile Send", "", stato.Errori, errore);
      c.Scambio.ErroreIO = -1;
      return EsitoByte::Fallito;
    }
    c.FtStatus = 1;
    c.UltimoErroreDll = 0;
    return EsitoByte::Scritto;
  }

  void Ricevi(ContestoPonte& c) override {
    // Only the receive queue is asked; the line's error flags are fetched when a
    // call has failed.
    Piattaforma::StatoCodaSeriale stato;
    if (c.Porta.ByteInAttesa(stato.InIngresso) != EsitoSeriale::Ok) {
      const int errore = c.Porta.UltimoErrore();
      c.Porta.Stato(stato);
      ErroreCom(c, "ClearCommError Recive", " ", stato.Errori, errore);
      c.Scambio.ErroreIO = -1;
      return;
    }
    if (stato.InIngresso == 0) return;
    std::string buf(stato.InIngresso, '\0');
    size_t letti = 0;
    EsitoSeriale e = c.Porta.Leggi(buf.data(), buf.size(), letti);
    buf.resize(letti);
    Accoda(c, buf);
    if (e != EsitoSeriale::Ok) {
      const int errore = c.Porta.UltimoErrore();
      c.Porta.Stato(stato);
      ErroreCom(c, "ReadFile Recive", "", stato.Errori, errore);
      ScriviLogRxTx(c, "R ", ::ModGlobFunct::ConvertiTestoInEsadecimale(c.Scambio.RispostaEcu));
      c.Scambio.ErroreIO = -1;
    }
  }

  void SvuotaIngresso(ContestoPonte& c) override {
    Piattaforma::StatoCodaSeriale stato;
    if (c.Porta.Stato(stato) != EsitoSeriale::Ok) {
      ScriviLogRxTx(c, "ClearCommError Error#", std::to_string(TracciaPorta::FALLITO));
      ErroreSistema(c, c.Porta.UltimoErrore());
      return;
    }
    if (stato.InIngresso == 0) return;
    std::string scarto(stato.InIngresso, '\0');
    size_t letti = 0;
    if (c.Porta.Leggi(scarto.data(), scarto.size(), letti) != EsitoSeriale::Ok) {
      ScriviLogRxTx(c, "ReadFile CleanInputCom Error#", std::to_string(TracciaPorta::FALLITO));
      ErroreSistema(c, c.Porta.UltimoErrore());
    }
  }

  void InterrompiRicezione(ContestoPonte& c) override {
    if (c.Porta.Svuota(Piattaforma::SvuotaSeriale::InterrompiLettura) != EsitoSeriale::Ok) {
      ScriviLogRxTx(c, "PurgeComm Error#", std::to_string(TracciaPorta::FALLITO));
      ErroreSistema(c, c.Porta.UltimoErrore());
    }
  }

  bool AttendiIngresso(ContestoPonte& c, int64_t attesaUs) override { return c.Porta.AttendiIngresso(attesaUs); }
  bool AttendiIngressoFinoA(ContestoPonte& c, int64_t istanteNs) override {
    return c.Porta.AttendiIngressoFinoA(istanteNs);
  }
};

class PortaFtdi final : public PortaEcu {
 public:
  EsitoByte InviaByte(ContestoPonte& c, uint8_t b, bool ultimo) override {
    uint32_t inAttesa = 0;
    Piattaforma::StatoFtdi st = c.Ftdi.StatoCoda(inAttesa);
    if (st != Piattaforma::FT_OK) {
      ErroreFtdi(c, "FT_GetQueueStatus Send", st);
      c.Scambio.ErroreIO = -1;
    }
    // The queue is not looked at before the last byte: a reply that starts while it
    // goes out is the answer, not a crossing.
    if (!ultimo && st == Piattaforma::FT_OK && inAttesa > 0) {
      ::ModGlobFunct::AttendiMicrosecondi(PAUSA_DISALLINEAMENTO_US);
      SvuotaIngresso(c);
      return EsitoByte::Interrotto;
    }
    return ScriviByte(c, b);
  }

  EsitoByte ScriviByte(ContestoPonte& c, uint8_t b) override {
    uint32_t scritti = 0;
    const Piattaforma::StatoFtdi st = c.Ftdi.Scrivi(&b, 1, scritti);
    if (st != Piattaforma::FT_OK || scritti != 1) {
      ErroreFtdi(c, "FT_Write Send", st != Piattaforma::FT_OK ? st : Piattaforma::FT_IO_ERROR);
      c.Scambio.ErroreIO = -1;
      return EsitoByte::Fallito;
    }
    c.FtStatus = st;
    c.UltimoErroreDll = 0;
    return EsitoByte::Scritto;
  }

  void Ricevi(ContestoPonte& c) override {
    uint32_t inAttesa = 0;
    Piattaforma::StatoFtdi st = c.Ftdi.StatoCoda(inAttesa);
    if (st != Piattaforma::FT_OK) {
      ErroreFtdi(c, "FT_GetQueueStatus Recive", st);
      c.Scambio.ErroreIO = -1;
      return;
    }
    if (inAttesa == 0) return;
    std::string buf(inAttesa, '\0');
    uint32_t letti = 0;
    st = c.Ftdi.Leggi(buf.data(), inAttesa, letti);
    buf.resize(letti);
    Accoda(c, buf);
    if (st != Piattaforma::FT_OK) {
      ErroreFtdi(c, "FT_Read Recive", st);
      ScriviLogRxTx(c, "R ", ::ModGlobFunct::ConvertiTestoInEsadecimale(c.Scambio.RispostaEcu));
      c.Scambio.ErroreIO = -1;
    }
  }

  void SvuotaIngresso(ContestoPonte& c) override {
    Svuota(c, Piattaforma::SvuotaFtdi::Ricezione | Piattaforma::SvuotaFtdi::Trasmissione);
  }

  void InterrompiRicezione(ContestoPonte& c) override { Svuota(c, Piattaforma::SvuotaFtdi::Trasmissione); }

  bool AttendiIngresso(ContestoPonte& c, int64_t attesaUs) override { return c.Ftdi.AttendiIngresso(attesaUs); }
  bool AttendiIngressoFinoA(ContestoPonte& c, int64_t istanteNs) override {
    return c.Ftdi.AttendiIngressoFinoA(istanteNs);
  }

 private:
  static void Svuota(ContestoPonte& c, uint32_t maschera) {
    Piattaforma::StatoFtdi st = c.Ftdi.Svuota(maschera);
    c.FtStatus = st;
    c.UltimoErroreDll = c.Ftdi.UltimoErrore();
    if (st != Piattaforma::FT_OK) ScriviLogRxTx(c, "FT_Purge Error#", std::to_string(st));
  }
};

// Stateless: each works on the context's own port object.
PortaCom g_portaCom;
PortaFtdi g_portaFtdi;

PortaEcu& PortaDelTipo(uint8_t portaCom) {
  if (portaCom != 0) return g_portaCom;
  return g_portaFtdi;
}

}  // namespace

PortaEcu& PortaInUso(ContestoPonte& c) { return c.PortaScelta ? *c.PortaScelta : PortaDelTipo(c.PortaCom); }

bool ApriPorta(ContestoPonte& c) {
  c.PortaScelta = &PortaDelTipo(c.PortaCom);
  return c.PortaCom != 0 ? ApriCom(c) : ApriFtdi(c);
}

bool AttendiIngressoPorta(ContestoPonte& c, int64_t attesaUs) { return PortaInUso(c).AttendiIngresso(c, attesaUs); }

bool ChiudiPorta(ContestoPonte& c) {
  bool chiusa = false;
  for (int tentativo = 0; tentativo < TENTATIVI_CHIUSURA && c.HandlePorta != 0; ++tentativo) {
    bool riuscita = true;
    if (c.Porta.Aperta()) {
      riuscita = c.Porta.Chiudi() == EsitoSeriale::Ok;
      c.FtStatus = riuscita ? 1 : 0;
      c.UltimoErroreDll = c.Porta.UltimoErrore();
      if (!riuscita) {
        ScriviLogRxTx(c, "CloseHandle Error#", std::to_string(TracciaPorta::FALLITO));
        ScriviLogRxTx(c, "LastDllError ", Esa(static_cast<uint32_t>(c.UltimoErroreDll)));
      }
    } else if (c.Ftdi.Aperto()) {
      Piattaforma::StatoFtdi st = c.Ftdi.Chiudi();
      riuscita = st == Piattaforma::FT_OK;
      c.FtStatus = st;
      c.UltimoErroreDll = c.Ftdi.UltimoErrore();
      if (!riuscita) {
        ScriviLogRxTx(c, "FT_Close Error#", std::to_string(st));
        ScriviLogRxTx(c, "LastDllError ", Esa(static_cast<uint32_t>(c.UltimoErroreDll)));
      }
    }
    // A close that reports an error here has still given the descriptor back (the
    // system never keeps it), so the port counts as closed once nothing holds it.
    if (riuscita || (!c.Porta.Aperta() && !c.Ftdi.Aperto())) {
      c.HandlePorta = 0;
      AzzeraFileHandle(c);
      chiusa = true;
    }
  }
  ElencaFtdi(c);
  return chiusa;
}

bool ChiudiHandleTenuto(ContestoPonte& c, int32_t handle) {
  if (handle <= 0 || !c.Porta.Aperta() || c.Porta.Descrittore() != handle) return false;
  c.Porta.Chiudi();
  if (c.HandlePorta == handle) c.HandlePorta = 0;
  return true;
}

void CleanInputCom(ContestoPonte& c) { PortaInUso(c).SvuotaIngresso(c); }

void InterrompiRicezione(ContestoPonte& c) { PortaInUso(c).InterrompiRicezione(c); }

}  // namespace Ponte::ModCom

namespace Ponte {

bool TracciaPorta::ImpostaPortaCom(Piattaforma::PortaSeriale& porta, const ImpostazioniCom& s,
                                   std::string& chiamataFallita) {
  Piattaforma::ImpostazioniSeriale linea;
  if (porta.LeggiImpostazioni(linea) != Piattaforma::EsitoSeriale::Ok) {
    chiamataFallita = "GetCommState";
    return false;
  }
  Piattaforma::TempiSeriale tempi;
  if (porta.LeggiTempi(tempi) != Piattaforma::EsitoSeriale::Ok) {
    chiamataFallita = "GetCommTimeouts";
    return false;
  }
  linea.Baud = s.Baud;
  linea.BitDati = s.BitDati;
  linea.Parita = s.Parita;
  linea.BitStop = s.BitStop;
  if (s.DCB_fBitFields != 0) linea.Flag = static_cast<uint32_t>(s.DCB_fBitFields);
  tempi = ModCom::TEMPI_COM;
  if (porta.Imposta(linea) != Piattaforma::EsitoSeriale::Ok) {
    chiamataFallita = "SetCommState";
    return false;
  }
  if (porta.ImpostaTempi(tempi) != Piattaforma::EsitoSeriale::Ok) {
    chiamataFallita = "SetCommTimeouts ";
    return false;
  }
  return true;
}

}  // namespace Ponte
