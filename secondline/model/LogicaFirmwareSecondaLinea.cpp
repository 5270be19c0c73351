#include "secondline/model/LogicaFirmwareSecondaLinea.h"

#include <algorithm>
#include <optional>

#include "common/platform/AvvioProgramma.h"
#include "common/platform/File.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/files/TestiFrmZU315.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315ErroriEcu.h"
#include "secondline/model/SegnoAggiornamentoFw.h"

namespace LogicaFirmwareSecondaLinea {
namespace {

constexpr const char* CRLF = "\r\n";
constexpr uint8_t NESSUNA_RICERCA = 255;
constexpr uint8_t MASSIMO_CODICI_SILENZIOSI = 20;
constexpr size_t CIFRE_IDENTITA = 12;
constexpr size_t BYTE_DATI_COLLAUDO = 16;

std::string Maiuscolo(std::string t) {
  for (char& ch : t)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return t;
}

// The file is later when its year is, or its month in the same year, or its day in
// the same month.
bool DataPiuRecente(const IdentitaFirmware& file, const IdentitaFirmware& ecu) {
  if (file.Anno != ecu.Anno) return file.Anno > ecu.Anno;
  if (file.Mese != ecu.Mese) return file.Mese > ecu.Mese;
  return file.Giorno > ecu.Giorno;
}

std::string VersioneData(const IdentitaFirmware& id, const char* separatore) {
  return MessaggiFileZU740::Stampabile(id.VersStr) + separatore + MessaggiFileZU740::Stampabile(id.DataStr);
}

// The closing steps of a completed check: a running port search is over (the port
// that answered is kept in the settings file) and the foreign-code count starts again.
void Conclude(ContestoSecondaLinea& c) {
  ClsComm& p = c.Comm;
  if (p.FlagRicercaCom != NESSUNA_RICERCA) {
    p.FlagRicercaCom = NESSUNA_RICERCA;
    p.WriteSetCom("\\BIN\\SetCom.ini");
  }
  c.VerificaFirmware.NumErroriCodice = 0;
}

// The older release takes the port over: it is closed before the start. A release
// that is missing or cannot be started leaves this tool running, offline, and says
// why, instead of closing with nothing started.
void AvviaVersione(ContestoSecondaLinea& c, const char* versione) {
  ClsComm& p = c.Comm;
  p.ComState = COM_OFFLINE;
  p.CloseComPort();
  const std::string percorso = Piattaforma::PercorsoNativo(c.CartellaRadice + versione);
  std::string errore;
  const auto esito = Piattaforma::AvviaProgramma(percorso, {}, nullptr, &errore);
  if (esito == Piattaforma::EsitoAvvioProgramma::Ok) {
    c.VerificaFirmware.RichiestaChiusura = true;
    return;
  }
  Messaggi::Mostra(MessaggiFileZU740::Testo(c, MessaggiFileZU740::IdMessaggioFile::VersioneNonAvviata,
                                            {MessaggiFileZU740::Percorso(percorso),
                                             MessaggiFileZU740::MotivoSenzaPercorso(percorso, errore)}),
                   PulsantiMessaggio::Ok, IconaMessaggio::Critico, TITOLO_FIRMWARE);
  p.LoadWDogSend();
}

}  // namespace

std::string DomandaAvvioVersione121(const TestiVerificaFirmware& t) {
  const auto& r = t.RigheDomanda121;
  return r[0] + CRLF + CRLF + r[1] + CRLF + r[2] + CRLF + r[3];
}

IdentitaFirmware IdentitaEcu(const ClsComm& p) {
  IdentitaFirmware id;
  id.VersNum = p.FirmwareEcuVersNum();
  id.VersStr = p.FirmwareEcuVersStr();
  id.DataStr = p.FirmwareEcuDataStr();
  id.Giorno = p.FirmwareEcuDayNum();
  id.Mese = p.FirmwareEcuMonthNum();
  id.Anno = p.FirmwareEcuYearNum();
  id.Codice = p.DescProgettoEcu_CODICE();
  id.Cliente = p.DescProgettoEcu_CLIENTE();
  return id;
}

IdentitaFirmware IdentitaFile(const ClsComm& p) {
  IdentitaFirmware id;
  id.VersNum = p.FirmwareFleVersNum();
  id.VersStr = p.FirmwareFleVersStr();
  id.DataStr = p.FirmwareFleDataStr();
  id.Giorno = p.FirmwareFleDayNum();
  id.Mese = p.FirmwareFleMonthNum();
  id.Anno = p.FirmwareFleYearNum();
  id.Codice = p.DescProgettoFle_CODICE();
  id.Cliente = p.DescProgettoFle_CLIENTE();
  return id;
}

DecisioneVerifica Decidi(const IngressoVerifica& in, const TestiVerificaFirmware& testi) {
  DecisioneVerifica d;
  d.NumErroriCodice = in.NumErroriCodice;
  d.AggiornamentoFwRichiesto = in.AggiornamentoFwRichiesto;
  if (!in.ImmagineUsabile) {
    // Nothing to compare with and nothing to program: the ECU is taken as it is.
    d.Esito = EsitoVerifica::Accetta;
    d.AggiornamentoFwRichiesto = false;
    d.NumErroriCodice = 0;
    return d;
  }
  const std::string codiceEcu = Maiuscolo(in.Ecu.Codice);
  const std::string codiceFile = Maiuscolo(in.File.Codice);
  if (!codiceEcu.empty() && !codiceFile.empty() && codiceEcu != codiceFile) {
    d.Esito = EsitoVerifica::CodiceEstraneo;
    if (in.NumErroriCodice <= MASSIMO_CODICI_SILENZIOSI) {
      d.NumErroriCodice = static_cast<uint8_t>(in.NumErroriCodice + 1);
    } else {
      d.NumErroriCodice = 0;
      d.TestoBox = testi.MsgFirmwareNotaFinale + CRLF + CRLF + RILASCIO + CRLF + CRLF + "Firmware Ecu " +
                   VersioneData(in.Ecu, " ") + " - " + VersioneData(in.File, " ") + CRLF;
      d.Icona = IconaMessaggio::Critico;
      d.TitoloBox = TITOLO_FIRMWARE;
    }
    return d;
  }
  d.NumErroriCodice = 0;
  if (codiceEcu.empty()) d.AggiornamentoFwRichiesto = true;
  if (d.AggiornamentoFwRichiesto) {
    d.Esito = EsitoVerifica::ApriAggiornamento;
    d.AggiornamentoFwRichiesto = false;
    return d;
  }
  const int32_t e = in.Ecu.VersNum, f = in.File.VersNum;
  if (e == f) {
    d.Esito = EsitoVerifica::Accetta;
  } else if (e < in.Soglia118) {
    d.Esito = EsitoVerifica::AvviaVersione118;
    d.TestoBox = testi.MsgFirmwareNotaFinale + CRLF + CRLF + testi.MsgAvvioVersione118;
  } else if (e < in.Soglia121) {
    d.Esito = EsitoVerifica::DomandaVersione121;
    d.TestoBox = DomandaAvvioVersione121(testi);
    d.Pulsanti = PulsantiMessaggio::SiNo;
    d.NumErroriCodice = in.NumErroriCodice;  // set by the answer
  } else if (f > e) {
    d.Esito = EsitoVerifica::AggiornaEcuVecchia;
  } else {
    d.Esito = EsitoVerifica::EcuPiuRecente;
    d.TestoBox = testi.MsgFirmwareEcuPiuRecente + CRLF + CRLF + RILASCIO + CRLF + CRLF + "Firmware Ecu  ver " +
                 VersioneData(in.Ecu, " - ") + " - " + MessaggiFileZU740::Stampabile(in.Ecu.Cliente) + CRLF + CRLF +
                 "Firmware File ver " + VersioneData(in.File, " - ") + " - " +
                 MessaggiFileZU740::Stampabile(in.File.Cliente) + CRLF;
    d.Icona = IconaMessaggio::Critico;
    d.TitoloBox = TITOLO_FIRMWARE;
  }
  return d;
}

TestiVerificaFirmware TestiDaDizionario(const std::vector<std::string>& d) {
  auto voce = [&](size_t i) { return i < d.size() ? d[i] : std::string(); };
  TestiVerificaFirmware t;
  t.MsgFileFirmwareMancante = voce(28);
  t.MsgFirmwareEcuPiuRecente = voce(29);
  t.MsgFirmwareNotaFinale = voce(30);
  for (size_t i = ModZU315::PRIMA_VOCE_ERRORI_ECU; i < d.size(); ++i) {
    if (d[i] == ModZU315::FINE_ERRORI_ECU) {
      t.MsgAvvioVersione118 = voce(i + 25);
      break;
    }
  }
  if (const auto m = SezioneDizionario::Marcatore(d, TestiFrmZU315::SEZIONE_UPDATE))
    for (size_t r = 0; r < t.RigheDomanda121.size(); ++r)
      if (const std::string* v = VoceSezione(d, *m, r + 1)) t.RigheDomanda121[r] = *v;
  return t;
}

std::string TestoImmagineAssente(const std::string& percorso, const std::string& motivo) {
  return MessaggiFileZU740::Percorso(percorso) + " " + CRLF + motivo;
}

void AvvisaAggiornamentoInterrotto(ContestoSecondaLinea& c) {
  const std::optional<SegnoAggiornamentoFw::Contenuto> segno = SegnoAggiornamentoFw::Leggi(c);
  if (!segno) return;
  using MessaggiFileZU740::IdMessaggioFile;
  std::string testo = MessaggiFileZU740::Testo(c, IdMessaggioFile::AggInterrotto);
  // What the resumed update sends back: the configuration the ECU had, or (another
  // version) the fuel's default, the ECU's own then kept in the dated copy.
  if (!segno->Copia.empty() && !segno->Configurazione.empty())
    testo += std::string(CRLF) + CRLF +
             MessaggiFileZU740::Testo(c, IdMessaggioFile::AggInterrottoPredefinito,
                                      {MessaggiFileZU740::Percorso(segno->Configurazione)}) +
             CRLF + MessaggiFileZU740::Percorso(segno->Copia);
  else if (!segno->Configurazione.empty())
    testo += std::string(CRLF) + CRLF + MessaggiFileZU740::Testo(c, IdMessaggioFile::AggInterrottoConfigurazione) +
             CRLF + MessaggiFileZU740::Percorso(segno->Configurazione);
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso, TITOLO_FIRMWARE);
  c.VerificaFirmware.AggiornamentoFwRichiesto = true;
}

void VerificaVersioneFirmware(ContestoSecondaLinea& c, const TestiVerificaFirmware& testi,
                              FinestraVerificaFirmware& finestra) {
  StatoVerificaFirmware& s = c.VerificaFirmware;
  ClsComm& p = c.Comm;
  try {
    const bool esiste = ModGlobFunct::EsisteFile(c.PercorsoFirmware);
    if (!esiste && !s.AvvisoImmagineMostrato) {
      s.AvvisoImmagineMostrato = true;
      Messaggi::Mostra(TestoImmagineAssente(c.PercorsoFirmware, testi.MsgFileFirmwareMancante), PulsantiMessaggio::Ok,
                       IconaMessaggio::Critico, TITOLO_FIRMWARE);
      p.LoadWDogSend();
      return;
    }
    if (p.ComState != COM_LIBERA) return;
    // Only an identity read now counts: one kept from an earlier ECU never does.
    p.FirmwareEcu.clear();
    std::string motivo;
    const bool letti = ModComm::LeggiFirmwareEcu(c, &motivo);
    if (p.FirmwareEcu.size() < CIFRE_IDENTITA) return;
    if (esiste && !letti && !s.AvvisoImmagineMostrato) {
      // The reason names the file at fault: the image, or Flash.ini beside it.
      s.AvvisoImmagineMostrato = true;
      Messaggi::Mostra(motivo, PulsantiMessaggio::Ok, IconaMessaggio::Critico, TITOLO_FIRMWARE);
      p.LoadWDogSend();
    }
    ModZU315::VerificaVersioneSmagrimento(c);
    ModZU315::VerificaVersioneBlocco7(c);

    IngressoVerifica in;
    in.Ecu = IdentitaEcu(p);
    in.File = IdentitaFile(p);
    in.ImmagineUsabile = esiste && letti;
    in.Soglia118 = c.Tabelle.VersioneVecchio118;
    in.Soglia121 = c.Tabelle.VersioneVecchio121;
    in.NumErroriCodice = s.NumErroriCodice;
    in.AggiornamentoFwRichiesto = s.AggiornamentoFwRichiesto;
    const DecisioneVerifica d = Decidi(in, testi);
    s.NumErroriCodice = d.NumErroriCodice;
    s.AggiornamentoFwRichiesto = d.AggiornamentoFwRichiesto;
    RispostaMessaggio risposta = RispostaMessaggio::Ok;
    if (!d.TestoBox.empty()) risposta = Messaggi::Mostra(d.TestoBox, d.Pulsanti, d.Icona, d.TitoloBox);

    RichiesteEcu& r = c.Richieste;
    switch (d.Esito) {
      case EsitoVerifica::Accetta: r.EcuVerificata = true; break;
      case EsitoVerifica::CodiceEstraneo:
        r.EcuVerificata = false;
        p.LoadWDogSend();
        p.ComState = COM_RIAVVIO;
        if (p.FlagRicercaCom != NESSUNA_RICERCA) ++p.FlagRicercaCom;
        return;
      case EsitoVerifica::ApriAggiornamento: finestra.MostraAggiornamento(); break;
      case EsitoVerifica::AggiornaEcuVecchia:
        r.EcuVerificata = true;
        finestra.MostraAggiornamento();
        break;
      case EsitoVerifica::AvviaVersione118: AvviaVersione(c, VERSIONE_118); break;
      case EsitoVerifica::DomandaVersione121:
        if (risposta == RispostaMessaggio::Si) {
          // The update opens at the next check; the search, if any, goes on.
          s.AggiornamentoFwRichiesto = true;
          return;
        }
        AvviaVersione(c, VERSIONE_121);
        break;
      case EsitoVerifica::EcuPiuRecente:
        r.EcuVerificata = false;
        p.LoadWDogSend();
        s.RichiestaChiusura = true;
        break;
    }
    Conclude(c);
  } catch (...) {
    // A fault skips this check; the next tick checks again.
  }
}

std::string TestoInformazioni(const IngressoInformazioni& in) {
  const ModGlobFunct::RecVersioneWindows& v = in.Sistema;
  std::string t = std::string(CRLF) + RILASCIO + CRLF;
  t += "Firmware ver " + VersioneData(in.Ecu, " - ") + CRLF;
  t += "File          ver " + VersioneData(in.File, " - ") + CRLF + CRLF;
  t += "Windows version: " + v.Nome + " " + v.Versione + " build " + v.Build + " (" + v.ServicePack + ")";
  std::string dati = ModComm::EstraiDatiRisposta(in.MemoDataCollaudo);
  dati.resize(BYTE_DATI_COLLAUDO, '\0');
  auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(dati[i])); };
  auto w = [&](size_t i) { return b(i) | b(i + 1) << 8; };
  t += std::string(CRLF) + CRLF + "ECU: ";
  for (unsigned n : {w(0), w(2), b(4), b(5), w(6), w(8), b(10)}) t += std::to_string(n) + " ";
  return t;
}

bool MostraAggiornamentoInformazioni(const IdentitaFirmware& ecu, const IdentitaFirmware& file, bool immagineUsabile,
                                     bool offline) {
  return immagineUsabile && ecu.VersNum == file.VersNum && !offline && DataPiuRecente(file, ecu);
}

IngressoInformazioni LeggiInformazioni(ContestoSecondaLinea& c, bool& immagineUsabile) {
  IngressoInformazioni in;
  ModGlobFunct::LeggiVersioneWindows(in.Sistema);
  immagineUsabile = ModComm::LeggiFirmwareEcu(c) && ModGlobFunct::EsisteFile(c.PercorsoFirmware);
  in.Ecu = IdentitaEcu(c.Comm);
  in.File = IdentitaFile(c.Comm);
  in.MemoDataCollaudo = c.Comm.MemoDataCollaudo;
  return in;
}

}  // namespace LogicaFirmwareSecondaLinea
