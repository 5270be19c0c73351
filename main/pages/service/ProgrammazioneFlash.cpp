#include "main/pages/service/ProgrammazioneFlash.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentiBlocchi.h"
#include "main/startup/FileConfigurazione.h"

namespace {

namespace S = ElementiBlocchi::Stato;

const std::string NUL(1, '\0');

}  // namespace

std::string ProgrammazioneFlash::CollaudoPredefinito() {
  // 42 01 14 30 00, the 16 data bytes, and their true XOR.
  return ModGlobFunct::ConvertiEsadecimaleInTesto("42011430009A02000512091400190106800600040069");
}

ProgrammazioneFlash::ProgrammazioneFlash(ContestoProgrammazione contesto, PaginaProgrammazione& pagina)
    : c_(std::move(contesto)), p_(pagina) {}

bool ProgrammazioneFlash::Pipe(int32_t comando, const std::string& dati, int64_t attesaUs, bool soloPipe) {
  std::string risposta;
  const int32_t r = c_.Ponte.InviaRiceviPipe(comando, dati, static_cast<int32_t>(std::min<int64_t>(attesaUs, INT32_MAX)), risposta);
  return r == 0 && (soloPipe || c_.Ponte.StatoPonte().StatoLink == 1);
}

bool ProgrammazioneFlash::Ecu(uint8_t comando, const std::string& dati, int64_t attesaUs) {
  risposta_.clear();
  const std::string trama = TramaEcu::Richiesta(comando, dati);
  if (trama.empty() || !Pipe(PIPE_LEGGI_MESSAGGIO, trama, attesaUs)) return false;
  const std::string& r = c_.Ponte.StatoPonte().Dati;
  if (!TramaEcu::IntegraTrama(r) || r.size() < 6 || TramaEcu::Byte(r, TramaEcu::POS_COMANDO) != comando ||
      TramaEcu::Byte(r, TramaEcu::POS_ESITO) != 0)
    return false;
  risposta_ = r;
  return true;
}

bool ProgrammazioneFlash::LeggiBlocco(int32_t blocco) {
  RecBloccoEcu& b = c_.Modello.TabellaBlocchi[static_cast<size_t>(blocco)];
  const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta);
  if (richiesta.size() < 5) return false;
  if (!Ecu(static_cast<uint8_t>(richiesta[3]), richiesta.substr(4, richiesta.size() - 5), c_.Ponte.AttesaPredefinitaUs()))
    return false;
  return true;
}

bool ProgrammazioneFlash::ScriviBlocco2(const ListaScrittura& voci) {
  TrasferimentiBlocchi strada(c_.Ponte, c_.Modello, c_.Comandi, c_.Impostazioni, c_.Registro);
  if (strada.ScriviEVerificaBlocco2(voci)) return true;
  ultimoErroreStrada_ = strada.UltimoErrore();
  return false;
}

bool ProgrammazioneFlash::ImpostaAttesa(bool lunga) {
  double ms = c_.Impostazioni.AttesaGlobale_usec / 1000.0;
  if (lunga) ms *= c_.Impostazioni.MolAttesaGlobale;
  const auto v = static_cast<uint32_t>(std::clamp(std::nearbyint(ms), 0.0, 65535.0));
  std::string dati{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), '\0', '\0'};
  return Pipe(PIPE_IMPOSTA_ATTESA_GLOBALE, dati, c_.Ponte.AttesaPredefinitaUs());
}

void ProgrammazioneFlash::Avanza(int volte) {
  for (int i = 0; i < volte; ++i) {
    p_.Barra(true, p_.LarghezzaBarra() + 15);
    c_.Attendi(20000);
  }
}

bool ProgrammazioneFlash::Fallisce(const std::string& perche) {
  if (errore_.empty()) errore_ = perche;
  return false;
}

std::vector<std::string> ProgrammazioneFlash::CaricaAdrFlash() {
  std::string errore;
  auto righe = c_.TestoFirmware ? c_.TestoFirmware(errore) : std::nullopt;
  if (!righe) return {std::string()};
  return ModMain::IndirizziRecord(*righe);
}

bool ProgrammazioneFlash::EraseAllFlash() {
  std::array<bool, 14> segnati{};
  for (const std::string& a : CaricaAdrFlash()) {
    if (a.empty()) {
      p_.Avviso(c_.Voce(VOCE_IMMAGINE_SENZA_RECORD));
      return Fallisce("the firmware image holds no record");
    }
    char* fine = nullptr;
    const unsigned long v = std::strtoul(a.c_str(), &fine, 16);
    if (fine == a.c_str() || *fine != '\0') return Fallisce("the record address \"" + a + "\" is not hexadecimal");
    const auto indirizzo = static_cast<uint32_t>(v);
    for (size_t r = 0; r < segnati.size(); ++r) {
      const RecSettoreFlash& s = c_.Firmware.SettoriFlash[r];
      if (s.Usato && s.Inizio <= indirizzo && indirizzo <= s.Fine) {
        segnati[r] = true;
        break;
      }
    }
  }
  if (std::find(segnati.begin(), segnati.end(), true) == segnati.end())
    return Fallisce("no record of the image lies in a flash sector");
  // One erase frame clears the whole flash; it gets twice the usual time-out.
  if (!Ecu(CMD_ERASE_FLASH, "", 2 * int64_t{c_.Ponte.AttesaPredefinitaUs()})) return Fallisce("the ECU refused the erase");
  return true;
}

std::string ProgrammazioneFlash::TramaScrittura(const DatiFirmware& firmware, uint32_t indirizzo) {
  std::string dati;
  dati.push_back('\0');
  dati.push_back(static_cast<char>(indirizzo >> 16 & 0xFF));
  dati.push_back(static_cast<char>(indirizzo >> 8 & 0xFF));
  dati.push_back(static_cast<char>(indirizzo & 0xFF));
  const int64_t da = int64_t{indirizzo} - firmware.SettoriFlash[0].Inizio;
  for (int i = 0; i < RIGA; ++i) {
    const int64_t k = da + i;
    dati.push_back(k >= 0 && k < static_cast<int64_t>(firmware.ImmagineFirmware.size())
                       ? firmware.ImmagineFirmware[static_cast<size_t>(k)]
                       : static_cast<char>(0xFF));
  }
  return TramaEcu::Richiesta(CMD_WRT_FLASH_ZONE, dati);
}

std::string ProgrammazioneFlash::WriteMemoryToTab(uint32_t indirizzo) {
  const std::string trama = TramaScrittura(c_.Firmware, indirizzo);
  const std::string_view dati = std::string_view(trama).substr(8, RIGA);
  if (std::all_of(dati.begin(), dati.end(), [](char b) { return static_cast<uint8_t>(b) == 0xFF; })) return "%OK";
  ++frameInviati_;
  risposta_.clear();
  if (!Pipe(PIPE_LEGGI_MESSAGGIO, trama, c_.Ponte.AttesaPredefinitaUs())) return "%KO";
  const std::string& r = c_.Ponte.StatoPonte().Dati;
  if (!TramaEcu::IntegraTrama(r) || r.size() < 6 || TramaEcu::Byte(r, TramaEcu::POS_COMANDO) != CMD_WRT_FLASH_ZONE ||
      TramaEcu::Byte(r, TramaEcu::POS_ESITO) != 0)
    return "%KO";
  return "%OK";
}

bool ProgrammazioneFlash::RipristinaDaBackup() {
  bool ok = true;
  c_.Comandi.SlotComandoPendente = CP_CARICA_CONFIGURAZIONE;
  if (!c_.CaricaConfigurazione(c_.PercorsoBackup)) ok = Fallisce("the configuration backup could not be written back");
  c_.Attendi(50000);
  std::string riga;
  if (ModMain::LeggiRigaDopoChiave(c_.PercorsoBackup, "[BLK_2]", riga)) {
    const std::string motivo = FileConfigurazione::VerificaSezione(FileConfigurazione::SEZ_BLK_2, riga, &c_.Modello, true);
    if (riga.empty() || !motivo.empty()) {
      c_.Comandi.SlotComandoPendente = 0;
      return Fallisce("the backup's block 2 is damaged: " + (motivo.empty() ? std::string("no value") : motivo));
    }
    // Block 2 as the backup holds it, every element; first with a new service
    // interval, so that the countdown starts again from the backup's interval (the
    // ECU may restart the hours since the service with it: they go back with the
    // second write).
    RecBloccoEcu b2 = c_.Modello.TabellaBlocchi[BLOCCO_STATO];
    ModBlck::DecodificaVariabili(ModGlobFunct::ConvertiEsadecimaleInTesto(riga), b2);
    ListaScrittura come, nuovo;
    for (int32_t k = 0; k < b2.NumeroVariabili(); ++k) {
      come.push_back({b2.Valore(k), k, 0});
      if (k == S::INTERVALLO_SERVICE)
        nuovo.push_back({b2.Valore(k) | S::BIT_NUOVO_INTERVALLO, k, 0});
      else if (k != S::ORE_DAL_SERVICE)
        nuovo.push_back({b2.Valore(k), k, 0});
    }
    if (!ScriviBlocco2(nuovo) || !ScriviBlocco2(come)) ok = Fallisce("block 2 could not be restored: " + ultimoErroreStrada_);
  }
  c_.Comandi.SlotComandoPendente = 0;
  return ok;
}

bool ProgrammazioneFlash::RipristinaDaDefault(const std::string& percorso) {
  if (!ModGlobFunct::EsisteFile(percorso)) return Fallisce("the defaults file " + percorso + " is missing");
  c_.Comandi.SlotComandoPendente = CP_CARICA_CONFIGURAZIONE;
  const bool ok = c_.CaricaConfigurazione(percorso);
  c_.Comandi.SlotComandoPendente = 0;
  return ok || Fallisce("the defaults file " + Piattaforma::PercorsoNativo(percorso) + " could not be written into the ECU");
}

EsitoAggiornamento ProgrammazioneFlash::Esegui() {
  errore_.clear();
  frameInviati_ = 0;
  const DatiFirmware& f = c_.Firmware;

  // The image is checked whole before anything reaches the ECU.
  {
    std::string errore;
    auto righe = c_.TestoFirmware ? c_.TestoFirmware(errore) : std::nullopt;
    if (righe) errore = ModMain::VerificaTestoFirmware(*righe);
    if (errore.empty() && (f.DimensioneFlash <= 0 || f.NumeroSettori <= 0 ||
                           f.ImmagineFirmware.size() != static_cast<size_t>(f.DimensioneFlash) + 1))
      errore = "the firmware image was not loaded over its flash sectors";
    if (!errore.empty()) {
      errore_ = errore;
      return EsitoAggiornamento::ImmagineDanneggiata;
    }
  }

  // 1-3. Line mode kept, line mode 1, the page locked.
  uint8_t modoLinea = 0;
  if (Pipe(PIPE_LEGGI_MODO_LINEA, NUL, c_.Ponte.AttesaPredefinitaUs(), true) && !c_.Ponte.StatoPonte().Dati.empty())
    modoLinea = static_cast<uint8_t>(c_.Ponte.StatoPonte().Dati[0]);
  Pipe(PIPE_MODO_LINEA_1, NUL, c_.Ponte.AttesaPredefinitaUs(), true);
  p_.TestoPasso(c_.Voce(VOCE_PASSO_INIZIO));
  p_.Barra(true, 45);
  p_.Inizio();

  EsitoAggiornamento esito = EsitoAggiornamento::Riuscito;
  auto fase = [&]() -> EsitoAggiornamento {
    // 4. Backup or defaults.
    const bool bootLoader = c_.Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta == c_.Globali.IdBootLoader;
    const bool backup = !bootLoader && c_.Globali.FwSecondaGenerazione;

    // 5. Production data.
    RecBloccoEcu& b5 = c_.Modello.TabellaBlocchi[BLOCCO_COLLAUDO];
    bool r = LeggiBlocco(BLOCCO_COLLAUDO);
    if (r) {
      b5.UltimaRisposta = risposta_;
    } else {
      Fallisce("the production data could not be read");
      b5.UltimaRisposta = CollaudoPredefinito();
      // Only an ECU without firmware, whose data are gone anyway, may go on with the
      // default production data, and only when the installer agrees.
      if (bootLoader && p_.Conferma(c_.Voce(VOCE_CONFERMA_COLLAUDO))) {
        errore_.clear();
        r = true;
      }
    }
    ModBlck::DecodificaBlocco(b5.UltimaRisposta, b5, c_.Modello);
    if (!r) return EsitoAggiornamento::A;

    // 6. Backup of the configuration, the OBD flag off first. The backup keeps block
    // 2 as the ECU had it, so the restore switches OBD on again.
    if (backup) {
      if (!LeggiBlocco(BLOCCO_STATO)) return Fallisce("block 2 could not be read"), EsitoAggiornamento::A;
      const std::string blocco2 = risposta_;
      RecBloccoEcu& b2 = c_.Modello.TabellaBlocchi[BLOCCO_STATO];
      b2.UltimaRisposta = blocco2;
      ModBlck::DecodificaBlocco(b2.UltimaRisposta, b2, c_.Modello);
      if ((b2.Valore(S::FLAG) & S::BIT_ADATTIVITA_OBD) &&
          !ScriviBlocco2({{0, S::FLAG, S::BIT_ADATTIVITA_OBD}}))
        return Fallisce("OBD could not be switched off before the backup: " + ultimoErroreStrada_), EsitoAggiornamento::A;
      if (!c_.SalvaConfigurazione(c_.PercorsoBackup, blocco2))
        return Fallisce("the configuration backup could not be saved"), EsitoAggiornamento::A;
    }

    // 7-10. Programming mode under the long wait.
    p_.TestoPasso(c_.Voce(VOCE_PASSO_PREPARAZIONE));
    if (!ImpostaAttesa(true)) return Fallisce("the bridge did not take the long wait"), EsitoAggiornamento::A;
    Avanza(6);
    if (!Ecu(CMD_SET_ECU_PRG, "", c_.Ponte.AttesaPredefinitaUs()))
      return Fallisce("the ECU did not enter programming mode"), EsitoAggiornamento::A;

    // 11. Erase.
    p_.TestoPasso(c_.Voce(VOCE_PASSO_CANCELLAZIONE));
    Avanza(6);
    if (!EraseAllFlash()) return EsitoAggiornamento::B;

    // 12-14. Write under the normal wait.
    if (!ImpostaAttesa(false)) return Fallisce("the bridge did not take the normal wait"), EsitoAggiornamento::A;
    p_.TestoPasso(c_.Voce(VOCE_PASSO_SCRITTURA));
    const uint32_t base = f.SettoriFlash[0].Inizio;
    bool scritto = true;
    for (int64_t offset = 0; offset <= f.DimensioneFlash; offset += RIGA) {
      if (WriteMemoryToTab(static_cast<uint32_t>(base + offset)) != "%OK") {
        Fallisce("the ECU refused the write frame at " + std::to_string(base + offset));
        scritto = false;
        break;
      }
      p_.Barra(true, static_cast<int32_t>(static_cast<double>(p_.LarghezzaTestoPasso() - 90) / f.DimensioneFlash * offset));
    }
    p_.TestoPasso(c_.Voce(VOCE_PASSO_FINE_SCRITTURA));
    for (int i = 0; i < 10; ++i) {
      p_.Barra(!p_.BarraVisibile(), p_.LarghezzaBarra());
      c_.Attendi(100000);
    }
    p_.Barra(true, p_.LarghezzaBarra());
    if (!scritto) return EsitoAggiornamento::B;

    // 15-17. End of programming.
    if (!ImpostaAttesa(true)) return Fallisce("the bridge did not take the long wait"), EsitoAggiornamento::A;
    if (!Ecu(CMD_WRT_FLASH_END, "", c_.Ponte.AttesaPredefinitaUs()))
      return Fallisce("the ECU did not end programming"), EsitoAggiornamento::A;
    if (!ImpostaAttesa(false)) return Fallisce("the bridge did not take the normal wait"), EsitoAggiornamento::A;

    // 18. The ECU identifies itself again with a whole identity.
    RecBloccoEcu& b0 = c_.Modello.TabellaBlocchi[BLOCCO_IDENTITA];
    bool identificata = false;
    for (int t = 0; t < TENTATIVI_IDENTIFICAZIONE && !identificata; ++t) {
      p_.Barra(!p_.BarraVisibile(), p_.LarghezzaBarra());
      c_.Attendi(100000);
      if (LeggiBlocco(BLOCCO_IDENTITA) && risposta_.size() == 38 + 6) {
        b0.UltimaRisposta = risposta_.substr(5, 38);
        identificata = true;
      } else {
        c_.Attendi(100000);
      }
    }

    // 19-21. Production data and configuration back; the restore runs in every case.
    p_.TestoPasso(c_.Voce(VOCE_PASSO_RIPRISTINO));
    p_.Barra(true, 45);
    bool c = false;
    if (!identificata) {
      c = !Fallisce("the ECU did not identify itself after programming");
    } else {
      const std::string& k = b5.UltimaRisposta;
      if (k.size() < 6 || !Ecu(CMD_WRIT_DCOL, k.substr(5, k.size() - 6), c_.Ponte.AttesaPredefinitaUs()))
        c = !Fallisce("the ECU did not take its production data back");
    }
    const bool ripristino = backup ? RipristinaDaBackup() : RipristinaDaDefault(c_.PercorsoDefault);
    if (c || !ripristino) return EsitoAggiornamento::C;
    return EsitoAggiornamento::Riuscito;
  };
  esito = fase();

  // 22. Closing, on every path.
  p_.Barra(false, p_.LarghezzaBarra());
  p_.TestoPasso("");
  Pipe(modoLinea == 1 ? PIPE_MODO_LINEA_1 : PIPE_MODO_LINEA_0, NUL, c_.Ponte.AttesaPredefinitaUs(), true);
  if (esito == EsitoAggiornamento::Riuscito) errore_.clear();
  return esito;
}
