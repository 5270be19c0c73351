#include "main/pages/service/ProgrammazioneFlash.h"

#include <algorithm>
#include <cstdlib>

#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "main/link/ModBlck.h"
#include "main/startup/FileConfigurazione.h"

namespace {

namespace S = ElementiBlocchi::Stato;

}  // namespace

ProgrammazioneFlash::ProgrammazioneFlash(ContestoProgrammazione contesto, PaginaProgrammazione& pagina)
    : c_(std::move(contesto)), p_(pagina), ecu_(c_.Ponte, c_.Modello, c_.Comandi, c_.Impostazioni, c_.Registro) {}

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
  if (!ecu_.CancellaFlash()) return Fallisce("the ECU refused the erase");
  return true;
}

std::string ProgrammazioneFlash::TramaScrittura(const DatiFirmware& firmware, uint32_t indirizzo) {
  return ProgrammazioneEcu::TramaScrittura(firmware.ImmagineFirmware, firmware.SettoriFlash[0].Inizio, indirizzo);
}

std::string ProgrammazioneFlash::WriteMemoryToTab(uint32_t indirizzo) {
  return ecu_.WriteMemoryToTab(c_.Firmware.ImmagineFirmware, c_.Firmware.SettoriFlash[0].Inizio, indirizzo);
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
    if (!ecu_.ScriviBlocco2(nuovo) || !ecu_.ScriviBlocco2(come))
      ok = Fallisce("block 2 could not be restored: " + ecu_.UltimoErroreBlocco2());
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
  ecu_.AzzeraFrameInviati();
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
  const uint8_t modoLinea = ecu_.LeggiModoLinea();
  ecu_.ImpostaModoLinea(1);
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
    bool r = ecu_.LeggiBlocco(BLOCCO_COLLAUDO);
    if (r) {
      b5.UltimaRisposta = ecu_.Risposta();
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
      if (!ecu_.LeggiBlocco(BLOCCO_STATO)) return Fallisce("block 2 could not be read"), EsitoAggiornamento::A;
      const std::string blocco2 = ecu_.Risposta();
      RecBloccoEcu& b2 = c_.Modello.TabellaBlocchi[BLOCCO_STATO];
      b2.UltimaRisposta = blocco2;
      ModBlck::DecodificaBlocco(b2.UltimaRisposta, b2, c_.Modello);
      if ((b2.Valore(S::FLAG) & S::BIT_ADATTIVITA_OBD) && !ecu_.ScriviBlocco2({{0, S::FLAG, S::BIT_ADATTIVITA_OBD}}))
        return Fallisce("OBD could not be switched off before the backup: " + ecu_.UltimoErroreBlocco2()),
               EsitoAggiornamento::A;
      if (!c_.SalvaConfigurazione(c_.PercorsoBackup, blocco2))
        return Fallisce("the configuration backup could not be saved"), EsitoAggiornamento::A;
    }

    // 7-10. Programming mode under the long wait.
    p_.TestoPasso(c_.Voce(VOCE_PASSO_PREPARAZIONE));
    if (!ecu_.ImpostaAttesa(true)) return Fallisce("the bridge did not take the long wait"), EsitoAggiornamento::A;
    Avanza(6);
    if (!ecu_.EntraProgrammazione()) return Fallisce("the ECU did not enter programming mode"), EsitoAggiornamento::A;

    // 11. Erase.
    p_.TestoPasso(c_.Voce(VOCE_PASSO_CANCELLAZIONE));
    Avanza(6);
    if (!EraseAllFlash()) return EsitoAggiornamento::B;

    // 12-14. Write under the normal wait.
    if (!ecu_.ImpostaAttesa(false)) return Fallisce("the bridge did not take the normal wait"), EsitoAggiornamento::A;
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
    if (!ecu_.ImpostaAttesa(true)) return Fallisce("the bridge did not take the long wait"), EsitoAggiornamento::A;
    if (!ecu_.FineProgrammazione()) return Fallisce("the ECU did not end programming"), EsitoAggiornamento::A;
    if (!ecu_.ImpostaAttesa(false)) return Fallisce("the bridge did not take the normal wait"), EsitoAggiornamento::A;

    // 18. The ECU identifies itself again with a whole identity.
    RecBloccoEcu& b0 = c_.Modello.TabellaBlocchi[BLOCCO_IDENTITA];
    bool identificata = false;
    for (int t = 0; t < TENTATIVI_IDENTIFICAZIONE && !identificata; ++t) {
      p_.Barra(!p_.BarraVisibile(), p_.LarghezzaBarra());
      c_.Attendi(100000);
      if (ecu_.LeggiBlocco(BLOCCO_IDENTITA) && ecu_.Risposta().size() == 38 + 6) {
        b0.UltimaRisposta = ecu_.Risposta().substr(5, 38);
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
      if (!ecu_.ScriviCollaudo(b5.UltimaRisposta)) c = !Fallisce("the ECU did not take its production data back");
    }
    const bool ripristino = backup ? RipristinaDaBackup() : RipristinaDaDefault(c_.PercorsoDefault);
    if (c || !ripristino) return EsitoAggiornamento::C;
    return EsitoAggiornamento::Riuscito;
  };
  esito = fase();

  // 22. Closing, on every path.
  p_.Barra(false, p_.LarghezzaBarra());
  p_.TestoPasso("");
  ecu_.ImpostaModoLinea(modoLinea);
  if (esito == EsitoAggiornamento::Riuscito) errore_.clear();
  return esito;
}
