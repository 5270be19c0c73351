/*
 * Builds the surroundings a SessioneEcu runs in and drives it one timer tick at a time. The
 * constructor fills the block table, puts the small ECU behind the scripted bridge, registers the
 * recording pages and, last, creates the session over references to this data. The fakes append to
 * one shared registro, so a test reads back in order what the session asked of them.
 */
#include "tests/main/session/BancoSessione.h"

#include "common/ModGlobFunct.h"
#include "main/startup/FileImpostazioni.h"

BancoSessione::BancoSessione() {
  // The installed settings file gives the block table its real layouts.
  ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", modello, impostazioni, false);
  ecu = std::make_unique<BancoEcu>();
  ecu->Collega(ponte);

  dizionario.VoceDizionario(0, 0, "Brimora");
  dizionario.VoceDizionario(0, 47, "OFFLINE");
  dizionario.VoceDizionario(0, 100, "[Frm_Firmware]");
  dizionario.VoceDizionario(0, 127, "Update ready.");
  dizionario.VoceDizionario(0, 128, "Press Start.");
  dizionario.IdLingua(0);

  for (int id : {SCHEDA_COMMUTAZIONE, SCHEDA_SENSORI, SCHEDA_GESTIONE, SCHEDA_LAMBDA}) {
    pagineRegistrate.push_back(std::make_unique<PaginaRegistrata>(registro, id));
    pagine.Registra(id, pagineRegistrate.back().get());
  }
  pagine.ImpostaServizi(&servizi);

  // The fakes reach the bench through b, so it has to be set before the session can call one of
  // them.
  connessione.b = esecutore.b = taratura.b = offline.b = this;
  dati.FileDefaultGpl = "C:\\Brimora\\lng\\06 LPG_LVR21-MAPPA.xbm";
  // As start-up leaves them.
  globali.FirmwareAtteso = "atteso";
  // The explicit length keeps the zero byte and the one after it; built from the bare literal, the
  // string would end after four bytes.
  globali.IdBootLoader = std::string("\x42\x01\x04\x21\x00\x66", 6);
  globali.NessunaConnessioneDaAvvio = 1;

  RicreaSessione(false);
}

// Replaces the session object alone: state, data and recorded texts stay, so a test can change the
// brand midway.
void BancoSessione::RicreaSessione(bool marcaB) {
  ContestoSessione c{stato, dati, globali, comandi, modello, memorie, impostazioni, ponte, pagine, dizionario, marcaB};
  CollaboratoriSessione k;
  k.Esecutore = &esecutore;
  k.Connessione = &connessione;
  k.Taratura = &taratura;
  k.Offline = &offline;
  k.Finestra = &finestra;
  k.Orologio = &orologio;
  sessione = std::make_unique<SessioneEcu>(c, k);
}

void BancoSessione::Connessione::ConnettiCentralina() {
  b->registro.push_back("Connetti stato " + std::to_string(b->stato.StatoSessioneAttuale));
  if (Azione) Azione();
}

void BancoSessione::Connessione::VerificaVersioneFirmware(const std::string& atteso, const std::string&) {
  b->registro.push_back("VerificaVersioneFirmware " + atteso);
}

void BancoSessione::Esecutore::EseguiComandoPendente() {
  // The text is recorded before Azione runs, so it shows the slot as the session left it. Clearing
  // the slot afterwards also drops a code that Azione itself put there.
  b->registro.push_back("Esegui " + std::to_string(b->comandi.SlotComandoPendente) + " stato " +
                        std::to_string(b->stato.StatoSessioneAttuale));
  if (Azione) Azione();
  b->comandi.SlotComandoPendente = 0;
}

void BancoSessione::Esecutore::RipristinaBlocchiDopoTaratura() { b->registro.push_back("RipristinaBlocchiDopoTaratura"); }

void BancoSessione::Taratura::EseguiAutoTaratura() { b->registro.push_back("EseguiAutoTaratura"); }

bool BancoSessione::Offline::CaricaConfigurazioneOffline(int32_t codice, const std::string& percorso) {
  b->registro.push_back("CaricaConfigurazioneOffline " + std::to_string(codice) + " " + percorso);
  return true;
}

void BancoSessione::Tick() {
  orologio.AttendiUs(50000);
  sessione->Timer1_Timer();
}

std::vector<std::string> BancoSessione::Richieste() {
  std::vector<std::string> out;
  const auto& tutte = ponte.Richieste();
  // richiesteLette keeps its value between calls: with 3 requests read and 2 more sent, the loop
  // starts at index 3 and returns those 2.
  for (; richiesteLette < tutte.size(); ++richiesteLette)
    out.push_back(std::to_string(tutte[richiesteLette].Comando) + ":" +
                  ModGlobFunct::ConvertiTestoInEsadecimale(tutte[richiesteLette].Dati));
  return out;
}
