#include "main/session/ConnessioneEcu.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/TempoReale.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/IdentitaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/ModRetta.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/link/VersioneRichiesta.h"
#include "main/session/EsecutoreComandiEcu.h"
#include "main/startup/FileConfigurazione.h"
#include "main/startup/IdentitaFirmware.h"
#include "main/startup/ModLingue.h"

using namespace ElementiBlocchi;

namespace {

constexpr int32_t PUNTATORE_ATTESA = 11;
constexpr int32_t PUNTATORE_NORMALE = 0;
constexpr double ATTESA_ASSESTAMENTO_US = 500000.0;
constexpr double ATTESA_LAMPEGGIO_US = 100000.0;
// How long the strip holds the message about a port whose data cannot be read.
constexpr double ATTESA_MESSAGGIO_PORTA_US = 1500000.0;
constexpr int TENTATIVI_PORTA_RICORDATA = 6;

const std::string ZERO(1, '\0');

// The sections of a defaults file the connect may take.
const std::vector<std::string_view> SEZIONI_DEFAULT = {
    "[BLK_DINST]",     "[COM_MULTIAIR]", "[BitBloccaMappa]", "[TRisultExt]",   "[TGasExt]", "[TBenzExt]", "[TIstoExt]",
    "[OBD_DATA_DAT3]", "[OBD_DATA_VAR]", "[OBD_ERR]",        "[OBD_INFO_ERR]", "[BLK_6]",   "[BLK_3]"};

// The first line of "PortCom.ini", trimmed, as a port number; nothing when the file
// is missing or the line is empty or not a whole number of the port byte's range.
bool LeggiPortaRicordata(const std::string& percorso, int32_t& porta) {
  std::string testo;
  if (percorso.empty() || !Piattaforma::LeggiFile(percorso, testo)) return false;
  std::string riga = testo.substr(0, testo.find('\n'));
  const auto inizio = riga.find_first_not_of(" \t\r");
  if (inizio == std::string::npos) return false;
  riga = riga.substr(inizio, riga.find_last_not_of(" \t\r") - inizio + 1);
  if (riga.empty() || riga.size() > 3 ||
      !std::all_of(riga.begin(), riga.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
    return false;
  porta = std::stoi(riga);
  return porta <= 255;
}

// By ascending port number, exchanging neighbours until ordered (equal numbers keep
// their order).
void OrdinaPorte(std::vector<RecPorta>& elenco) {
  std::stable_sort(elenco.begin(), elenco.end(),
                   [](const RecPorta& a, const RecPorta& b) { return a.Numero < b.Numero; });
}

std::string DatiIdentita(const std::string& risposta) {
  return risposta.size() > 6 ? risposta.substr(5, risposta.size() - 6) : std::string();
}

bool StessaFamiglia(const std::string& voce, const std::string& risposta) {
  const std::string terza = ModMain::LeggiTerzaParolaIdentita(voce, true);
  const std::string quarta = ModMain::LeggiQuartaParolaIdentita(voce, true);
  return !terza.empty() && !quarta.empty() && terza == ModMain::LeggiTerzaParolaIdentita(risposta, true) &&
         quarta == ModMain::LeggiQuartaParolaIdentita(risposta, true);
}

}  // namespace

// Everything one connect reads, before any of it becomes the program's.
struct ConnessioneEcu::Staging {
  std::vector<std::string> Risposte = std::vector<std::string>(NUMERO_BLOCCHI);
  std::string Identita;
  int32_t Famiglia = FAMIGLIA_HW3;
  int16_t FwNuovoHw3 = 0, FwDatiInstallatore = 0, FwSecondaGenerazione = 0, ErroriSelettivi = 0;
  MatriceMappa Mappa{};
  ByteConfigurazione Configurazione{};
  TabellaCorrezioni Retta{};
  std::vector<uint8_t> VettoreRpm, VettoreTempoInj;
  TabelleEstese Tabelle;
  bool Cng = false;  // the fuel of this connect's block 3
  // The two defaults files, each read once when first needed.
  ModConfigurazione::SezioniFile SezioniGpl, SezioniCng;
  bool GplLetto = false, CngLetto = false, GplValido = false, CngValido = false;
};

ConnessioneEcu::ConnessioneEcu(const ContestoConnessione& contesto, const CollaboratoriConnessione& k)
    : c_(contesto),
      trasferimenti_(c_.Ponte, c_.Modello, c_.Memorie, c_.Comandi, c_.Impostazioni, c_.Registro),
      finestra_(k.Finestra ? k.Finestra : &finestraNulla_),
      striscia_(k.Striscia ? k.Striscia : &strisciaNulla_),
      orologio_(k.Orologio ? k.Orologio : &orologioProgramma_),
      elencaPorte_(k.ElencaPorte),
      leggiIdentitaFirmware_(k.LeggiIdentitaFirmware),
      erroreImmagine_(k.ErroreImmagine),
      fileImmagine_(k.FileImmagine),
      inAvvio_(k.InAvvio) {
  if (!elencaPorte_) {
    const int32_t* tipo = &c_.Impostazioni.TipoPort;
    elencaPorte_ = [tipo](std::vector<RecPorta>& elenco) { ModPorte::ElencaPorteSeriali(elenco, *tipo); };
  }
  if (!leggiIdentitaFirmware_) leggiIdentitaFirmware_ = [](int32_t) { return ModMain::IdentitaFirmwareAssente(); };
  trasferimenti_.Attendi = [this](double us) { orologio_->AttendiUs(us); };
}

std::string ConnessioneEcu::Voce(int16_t voce) const {
  return c_.Dizionario.VoceDizionario(c_.Dizionario.IdLingua(), voce);
}

namespace {

// A text's "%n" replaced by the value, or the value added in brackets when the text
// has no such place.
void Sostituisci(std::string& testo, const char* segnaposto, const std::string& valore, bool traParentesi) {
  const size_t p = testo.find(segnaposto);
  if (p != std::string::npos)
    testo.replace(p, 2, valore);
  else
    testo += traParentesi ? " (" + valore + ")" : " " + valore;
}

// The hardware of a family as the installer knows it (1 Hw5, 2 48P, any other Hw3).
std::string NomeFamiglia(int32_t famiglia) { return famiglia == 1 ? "Hw5" : famiglia == 2 ? "48P" : "Hw3"; }

}  // namespace

std::string ConnessioneEcu::TestoSenzaImmagine(int32_t famiglia) const {
  const int16_t m = ModLingue::TrovaMarcatore(c_.Dizionario, MARCATORE_CONNESSIONE);
  std::string testo = ModLingue::VoceDopoMarcatore(c_.Dizionario, m, 1);
  // A dictionary without the section still tells the installer.
  if (testo.empty())
    testo =
        "There is no firmware image for this ECU family (%1): the ECU's firmware cannot be checked or updated. "
        "To check and update it, put the image file %2 into the folder %3.";
  Sostituisci(testo, "%1", NomeFamiglia(famiglia), true);
  const std::string file = fileImmagine_ ? fileImmagine_(famiglia) : std::string();
  const size_t barra = file.find_last_of('/');
  if (file.empty() || barra == std::string::npos) {
    // Where it goes is not known: the sentence that says it is left out.
    const size_t frase = testo.find("%2");
    if (frase != std::string::npos) {
      const size_t inizio = testo.rfind(". ", frase);
      testo.erase(inizio == std::string::npos ? frase : inizio + 1);
    }
    return testo;
  }
  Sostituisci(testo, "%2", file.substr(barra + 1), false);
  Sostituisci(testo, "%3", barra == 0 ? std::string("/") : file.substr(0, barra), false);
  return testo;
}

std::string ConnessioneEcu::TestoImmagineDanneggiata(int32_t famiglia, const std::string& motivo) const {
  const int16_t m = ModLingue::TrovaMarcatore(c_.Dizionario, MARCATORE_CONNESSIONE);
  std::string testo = ModLingue::VoceDopoMarcatore(c_.Dizionario, m, 2);
  if (testo.empty())
    testo = "The firmware image for this ECU family (%1) is damaged: the ECU's firmware cannot be checked or "
            "updated.\r\n%2";
  Sostituisci(testo, "%1", NomeFamiglia(famiglia), true);
  Sostituisci(testo, "%2", motivo, false);
  return testo;
}

void ConnessioneEcu::Attendi(double us) { orologio_->AttendiUs(us); }

bool ConnessioneEcu::Interrotta() const { return c_.Stato.RichiestaStop == 1 || c_.Stato.RichiestaUscita == 1; }

std::string ConnessioneEcu::IdentificazioneAttesa() const {
  std::string testo;
  const auto& elenco = c_.Impostazioni.ElencoFirmware;
  for (size_t i = 0; i < elenco.size(); ++i) {
    if (i > 0) testo += "//";
    testo += elenco[i];
  }
  return testo;
}

void ConnessioneEcu::ElencaPorte() {
  c_.Connessione.ElencoPorte.clear();
  elencaPorte_(c_.Connessione.ElencoPorte);
}

// ---- The search ----------------------------------------------------------------------

void ConnessioneEcu::ConnettiCentralina() {
  StatoSessioneCondiviso& s = c_.Stato;
  if (inAvvio_ && inAvvio_()) {
    s.RichiestaStop = 1;
    return;
  }
  if (s.RichiestaUscita == 1) return;
  finestra_->ImpostaPuntatore(PUNTATORE_ATTESA);
  finestra_->MostraCommutatore(false);
  striscia_->Mostra(true);
  striscia_->AbilitaTimer(true);
  c_.Registro.Servizi().NascondiStrisciaLive();
  s.RichiestaStop = 0;
  c_.Connessione.AvvisoPorteMostrato = 0;
  problemiDefault_.clear();
  try {
    Ricerca();
  } catch (const std::exception&) {
    // A fault ends the search; the closing steps below still put the window back.
  }
  ChiusuraRicerca();
}

void ConnessioneEcu::Ricerca() {
  std::vector<RecPorta>& elenco = c_.Connessione.ElencoPorte;
  std::string risposta;

  int32_t portaRicordata = 0;
  bool modoRicordato = LeggiPortaRicordata(c_.PercorsoPortCom, portaRicordata);
  if (!modoRicordato) portaRicordata = 0;

  c_.Ponte.InviaRiceviPipe(PIPE_CHIUDI_PORTA, ZERO, risposta);
  ElencaPorte();
  OrdinaPorte(elenco);
  c_.Registro.Servizi().MostraPorteDisponibili(elenco, c_.Connessione.AvvisoPorteMostrato);

  size_t indice = 0;
  auto trovata =
      std::find_if(elenco.begin(), elenco.end(), [&](const RecPorta& p) { return p.Numero == portaRicordata; });
  if (trovata != elenco.end()) {
    indice = static_cast<size_t>(trovata - elenco.begin());
  } else {
    modoRicordato = false;
  }
  c_.Ponte.InviaRiceviPipe(PIPE_MODO_LINEA_1, ZERO, risposta);

  int tentativiFalliti = 0;
  int caricamentiFalliti = 0;
  // A new pass over the list: rebuilt in listing order, after a pause. False when a
  // stop or exit came during the pause.
  auto nuovoPassaggio = [&] {
    ElencaPorte();
    modoRicordato = false;
    tentativiFalliti = 0;
    caricamentiFalliti = 0;
    indice = 0;
    Attendi(PAUSA_PASSAGGIO_US);
    return !Interrotta();
  };

  for (;;) {
    // Between two attempts the installer is served: what he did during the last one
    // (held back, as during any exchange) runs now, before the next one begins. What
    // it asks of the search (a stop, the close) ends it here.
    Pompa::ServiInAttesa();
    if (Interrotta()) return;
    if (elenco.empty()) {
      if (!nuovoPassaggio()) return;
      continue;
    }
    indice = std::min(indice, elenco.size() - 1);
    const RecPorta porta = elenco[indice];
    const EsitoTentativo esito = Tentativo(porta);
    if (esito == EsitoTentativo::Finito) return;

    if (esito == EsitoTentativo::CaricamentoFallito) {
      if (++caricamentiFalliti < CARICAMENTI_FALLITI_PER_PORTA) continue;  // the same port again
      // The ECU there answers but its data cannot be read: the other ports get their
      // turn, so that a second ECU (or a cable moved meanwhile) is found.
      striscia_->ImpostaMessaggio(
          "The ECU on " + (porta.Tipo == TIPO_PORTA_USB ? std::string("USB") : "COM" + std::to_string(porta.Numero)) +
          " answers, but its data cannot be read: trying the other ports.");
      Attendi(ATTESA_MESSAGGIO_PORTA_US);
      if (Interrotta()) return;
      caricamentiFalliti = 0;
      if (modoRicordato) {
        if (!nuovoPassaggio()) return;
        continue;
      }
    }

    // Not answered.
    caricamentiFalliti = 0;
    if (modoRicordato) {
      if (++tentativiFalliti >= TENTATIVI_PORTA_RICORDATA && !nuovoPassaggio()) return;
    } else if (++indice >= elenco.size()) {
      if (!nuovoPassaggio()) return;
    }
  }
}

ConnessioneEcu::EsitoTentativo ConnessioneEcu::Tentativo(const RecPorta& porta) {
  StatoSessioneCondiviso& s = c_.Stato;
  // One attempt is one exchange for the installer: nothing he does meanwhile is served
  // inside it but the strip's STOP (and the attempt's own boxes).
  Pompa::TrattieniIngresso trattenuta;
  std::string risposta;
  striscia_->AbilitaTimer(true);
  striscia_->ImpostaMessaggio(porta.Tipo == TIPO_PORTA_USB ? Voce(48) + Voce(46)
                                                           : Voce(48) + Voce(45) + std::to_string(porta.Numero));
  // The port travels as one byte: a number it cannot carry is never asked for, so
  // that no other port is opened in its place.
  int32_t esito = ESITO_PIPE_TIMEOUT;
  if (porta.Numero >= 0 && porta.Numero <= 255) {
    c_.Ponte.InviaRiceviPipe(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentificazioneAttesa(), risposta);
    risposta.clear();
    esito = c_.Ponte.InviaRiceviPipe(PIPE_CONNETTI, std::string(1, static_cast<char>(porta.Numero)), risposta);
  }
  const bool risposto = esito == 0 && c_.Ponte.StatoPonte().StatoLink == LINK_PONTE_ATTIVO;

  // The reply ends with the ECU's identification (after the header, the port byte
  // and a blank); its last six bytes tell an ECU in its boot or fault state.
  const std::string identificazione = esito == 0 && risposta.size() > ProtocolloPipe::LUNGHEZZA_INTESTAZIONE + 2
                                          ? risposta.substr(ProtocolloPipe::LUNGHEZZA_INTESTAZIONE + 2)
                                          : std::string();
  if (identificazione.size() >= 6) {
    const std::string coda = identificazione.substr(identificazione.size() - 6);
    const auto& guasti = c_.Impostazioni.ElencoEcuFault;
    for (size_t i = 0; i < guasti.size(); ++i) {
      if (guasti[i].empty() || coda != guasti[i]) continue;
      c_.Globali.IdBootLoader = guasti[i];
      if (i < c_.Impostazioni.FamiglieEcuFault.size()) c_.Globali.FamigliaEcu = c_.Impostazioni.FamiglieEcuFault[i];
      break;
    }
    if (coda == c_.Globali.IdBootLoader) {
      // An ECU without application firmware: the ECU page offers the update.
      Blocco(BLOCCO_IDENTITA).UltimaRisposta = c_.Globali.IdBootLoader;
      Blocco(BLOCCO_TEMPO_REALE).ImpostaValore(TempoReale::FLAG01_0, 0);
      Blocco(BLOCCO_TEMPO_REALE).ImpostaValore(TempoReale::PERIOD_GM, 0);
      return EsitoTentativo::Finito;
    }
    if (c_.Globali.IdBootLoader.size() >= 4 && coda.compare(0, 4, c_.Globali.IdBootLoader, 0, 4) == 0) {
      Messaggi::Mostra(Voce(71) + "\r\n\r\n" + Voce(72), PulsantiMessaggio::Ok, IconaMessaggio::Nessuna);
      s.RichiestaUscita = 1;
      return EsitoTentativo::Finito;
    }
  }
  if (Interrotta()) return EsitoTentativo::Finito;
  if (!risposto) return EsitoTentativo::NonRisposto;

  striscia_->ImpostaMessaggio(Voce(49));
  const int32_t corrente = c_.Ponte.InviaRiceviPipe(
      porta.Tipo == TIPO_PORTA_BLUETOOTH ? PIPE_MODO_LINEA_1 : PIPE_MODO_LINEA_0, ZERO, risposta);
  Attendi(ATTESA_ASSESTAMENTO_US);
  if (Interrotta()) return EsitoTentativo::Finito;
  if (CaricaCentralina(corrente) != EsitoCarica::Fallita || Interrotta()) return EsitoTentativo::Finito;
  return EsitoTentativo::CaricamentoFallito;
}

void ConnessioneEcu::ChiusuraRicerca() {
  c_.Globali.FirmwareAtteso = leggiIdentitaFirmware_(c_.Globali.FamigliaEcu);
  striscia_->Mostra(false);
  striscia_->AbilitaTimer(false);
  c_.Registro.Servizi().MostraStrisciaLive();
  finestra_->MostraCommutatore(true);
  switch (c_.Registro.SchedaCorrente) {
    case SCHEDA_CENTRALINA:
      finestra_->MenuTop2_BUT_Menu_Click(6);
      break;
    case SCHEDA_CARBURAZIONE:
    case SCHEDA_MATRICE:
    case SCHEDA_RETTA:
      finestra_->MenuParametri_BUT_Menu_Click(2);
      break;
    case SCHEDA_COMMUTAZIONE:
      finestra_->MenuParametri_BUT_Menu_Click(0);
      break;
    default:
      break;
  }
  finestra_->AbilitaDisabilitaForm(true);
  finestra_->ImpostaPuntatore(PUNTATORE_NORMALE);
}

// ---- Identity and block load -----------------------------------------------------------

ConnessioneEcu::EsitoCarica ConnessioneEcu::CaricaCentralina(int32_t esitoCorrente) {
  // The line-mode request is the stage's first exchange.
  if (esitoCorrente != 0) return EsitoCarica::Fallita;
  problemiDefault_.clear();
  Staging s;
  const EsitoCarica esito = LeggiTutto(s);
  if (esito != EsitoCarica::Connessa) return esito;
  Applica(s);
  return EsitoCarica::Connessa;
}

ConnessioneEcu::EsitoCarica ConnessioneEcu::LeggiTutto(Staging& s) {
  const ImpostazioniProgramma& imp = c_.Impostazioni;
  const TabelleFile& tab = c_.Tabelle;

  // One block read; the reply is kept for the decode once everything was read.
  auto leggi = [&](int32_t n) {
    const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(Blocco(n).Richiesta);
    if (richiesta.empty()) return false;
    std::string risposta;
    if (ModTrasferimento::ScambiaEcu(c_.Ponte, richiesta, risposta) != ModTrasferimento::EsitoScambio::Ok) return false;
    s.Risposte[static_cast<size_t>(n)] = risposta;
    return true;
  };

  // 1. Identity and family.
  if (!leggi(BLOCCO_IDENTITA)) return EsitoCarica::Fallita;
  const std::string& trama0 = s.Risposte[BLOCCO_IDENTITA];
  for (size_t i = 0; i < imp.ElencoFirmware.size(); ++i) {
    if (!StessaFamiglia(imp.ElencoFirmware[i], trama0)) continue;
    if (i < imp.FamiglieFirmware.size()) s.Famiglia = imp.FamiglieFirmware[i];
    break;
  }

  // 2. Version and feature flags.
  s.Identita = DatiIdentita(trama0);
  const int32_t versione =
      s.Identita.size() >= 2 ? static_cast<uint8_t>(s.Identita[0]) << 8 | static_cast<uint8_t>(s.Identita[1]) : 0;
  auto flag = [](bool v) -> int16_t { return v ? -1 : 0; };
  if (s.Famiglia == FAMIGLIA_HW5 || s.Famiglia == FAMIGLIA_48P) {
    s.FwNuovoHw3 = -1;
    s.FwDatiInstallatore = -1;
    s.FwSecondaGenerazione = flag(versione >= tab.VersioneSecondaGenerazione[1]);
  } else {
    s.FwNuovoHw3 = flag(versione >= tab.VersioneNuovoHw3);
    s.FwDatiInstallatore = flag(versione >= tab.VersioneDatiInstallatore);
    s.FwSecondaGenerazione = flag(versione >= tab.VersioneSecondaGenerazione[0]);
  }
  if (!leggi(BLOCCO_TEMPO_REALE)) return EsitoCarica::Fallita;

  // 3. Every block and table, checking for a stop before each item from block 3 on.
  for (int32_t n : {2, 3, 5, 6, 7, 8, 9, 13}) {
    if (n != 2 && Interrotta()) return EsitoCarica::Fermata;
    if (!leggi(n)) return EsitoCarica::Fallita;
    if (n == BLOCCO_CONFIGURAZIONE) {
      // The fuel of this ECU picks the defaults file.
      RecBloccoEcu copia = Blocco(BLOCCO_CONFIGURAZIONE);
      ModBlck::DecodificaVariabili(s.Risposte[BLOCCO_CONFIGURAZIONE], copia);
      s.Cng = (copia.Valore(Configurazione::OPZIONI) & Configurazione::BIT_METANO) != 0;
    }
  }
  if (Interrotta()) return EsitoCarica::Fermata;
  s.Retta = c_.Memorie.TabellaRetta;  // entries the map bytes cannot give stay
  if (ModBlck::LeggiMappaDaEcu(trasferimenti_, s.Mappa, s.Configurazione, s.Retta) != 0) return EsitoCarica::Fallita;
  for (int32_t n : {11, 12, 14, 15, 10, 4}) {
    if (Interrotta()) return EsitoCarica::Fermata;
    if (!leggi(n)) return EsitoCarica::Fallita;
  }

  if (Interrotta()) return EsitoCarica::Fermata;
  if (s.FwDatiInstallatore != 0) {
    if (!leggi(BLOCCO_ARCHIVIO_INSTALLATORE)) return EsitoCarica::Fallita;
  } else {
    s.Risposte[BLOCCO_ARCHIVIO_INSTALLATORE] = SezioneDefault(s, s.Cng, "[BLK_DINST]", Forma::Trama);
  }
  if (Interrotta()) return EsitoCarica::Fermata;
  if (s.FwNuovoHw3 != 0) {
    if (!leggi(BLOCCO_COMP_MULTIAIR)) return EsitoCarica::Fallita;
  } else {
    s.Risposte[BLOCCO_COMP_MULTIAIR] = SezioneDefault(s, s.Cng, "[COM_MULTIAIR]", Forma::Trama);
  }

  if (Interrotta()) return EsitoCarica::Fermata;
  s.VettoreRpm = c_.Memorie.VettoreRpm;
  s.VettoreTempoInj = c_.Memorie.VettoreTempoInj;
  if (ModBlck::TrasferisciVettoriAssi(trasferimenti_, s.VettoreRpm, s.VettoreTempoInj, false) != 0)
    return EsitoCarica::Fallita;

  // The adaptive map's tables and the map-lock bits: from the ECU when its firmware
  // has them, else from the defaults file.
  TabelleEstese& t = s.Tabelle;
  CollegamentoPonte& ponte = c_.Ponte;
  struct Tabella {
    const char* Sezione;
    std::string* Testo;
    std::function<int32_t()> Leggi;
  };
  const Tabella tabelle[] = {
      {"[BitBloccaMappa]", &t.BitBloccaMappa,
       [&] { return ModBlck::TrasferisciBitBloccaMappa(ponte, t.BitBloccaMappa, false); }},
      {"[TRisultExt]", &t.CampioniRisultatoExt,
       [&] { return ModBlck::TrasferisciRisultatoExt(ponte, t.CampioniRisultatoExt, false, false); }},
      {"[TGasExt]", &t.CampioniGasExt, [&] { return ModBlck::LeggiCampioniGasExt(ponte, t.CampioniGasExt); }},
      {"[TBenzExt]", &t.CampioniBenzinaExt,
       [&] { return ModBlck::TrasferisciCampioniBenzinaExt(ponte, t.CampioniBenzinaExt, false, false); }},
      {"[TIstoExt]", &t.CampioniIstogrammaExt,
       [&] { return ModBlck::LeggiIstogrammaExt(ponte, t.CampioniIstogrammaExt); }},
  };
  for (const Tabella& e : tabelle) {
    if (Interrotta()) return EsitoCarica::Fermata;
    if (s.FwSecondaGenerazione != 0) {
      if (e.Leggi() != ESITO_TABELLA_OK) return EsitoCarica::Fallita;
    } else {
      *e.Testo = SezioneDefault(s, s.Cng, e.Sezione, e.Testo == &t.BitBloccaMappa ? Forma::Grezza : Forma::Tabella);
    }
  }

  // The scan tool's OBD data and the selective fault list: from the ECU when its
  // firmware is recent enough, else from the LPG defaults.
  if (Interrotta()) return EsitoCarica::Fermata;
  if (ModTester::VerificaVersioneRichiesta(s.Identita, imp.ElencoTester)) {
    if (!leggi(BLOCCO_OBD_DAT3) || !leggi(BLOCCO_OBD_DATA_VAR)) return EsitoCarica::Fallita;
  } else {
    s.Risposte[BLOCCO_OBD_DAT3] = SezioneDefault(s, false, "[OBD_DATA_DAT3]", Forma::Trama);
    s.Risposte[BLOCCO_OBD_DATA_VAR] = SezioneDefault(s, false, "[OBD_DATA_VAR]", Forma::Trama);
  }
  if (Interrotta()) return EsitoCarica::Fermata;
  s.ErroriSelettivi = ModTester::VerificaVersioneRichiesta(s.Identita, imp.ElencoCancErrSel) ? -1 : 0;
  if (s.ErroriSelettivi != 0) {
    if (!leggi(BLOCCO_OBD_ERR) || !leggi(BLOCCO_OBD_INFO_ERR)) return EsitoCarica::Fallita;
  } else {
    s.Risposte[BLOCCO_OBD_ERR] = SezioneDefault(s, false, "[OBD_ERR]", Forma::Trama);
    s.Risposte[BLOCCO_OBD_INFO_ERR] = SezioneDefault(s, false, "[OBD_INFO_ERR]", Forma::Trama);
  }
  return EsitoCarica::Connessa;
}

void ConnessioneEcu::Applica(Staging& s) {
  DatiConnessione& k = c_.Connessione;
  ServiziPagine& p = c_.Registro.Servizi();

  Blocco(BLOCCO_IDENTITA).UltimaRisposta = s.Identita;
  GlobaliAvvio& g = c_.Globali;
  g.FamigliaEcu = s.Famiglia;
  g.FwNuovoHw3 = s.FwNuovoHw3 != 0;
  g.FwDatiInstallatore = s.FwDatiInstallatore != 0;
  g.FwSecondaGenerazione = s.FwSecondaGenerazione != 0;
  g.ErroriSelettiviSupportati = s.ErroriSelettivi != 0;

  // 5. Decode, in this order.
  auto decodifica = [&](int32_t n) {
    RecBloccoEcu& b = Blocco(n);
    b.UltimaRisposta = s.Risposte[static_cast<size_t>(n)];
    ModBlck::DecodificaBlocco(b.UltimaRisposta, b, c_.Modello);
  };
  for (int32_t n : {1, 2, 3, 5, 6, 7, 8, 9, 13, 11, 12, 14}) decodifica(n);
  for (int32_t n : {19, 18, 20, 21})
    if (!s.Risposte[static_cast<size_t>(n)].empty()) decodifica(n);
  // (the decode of block 3 has set the map resolution)
  const RecBloccoEcu& b3 = Blocco(BLOCCO_CONFIGURAZIONE);
  c_.Modello.CostanteGiri = ModBlck::CalcolaCostanteGiri(b3.Valore(Configurazione::NUMERO_CILINDRI),
                                                         b3.Valore(Configurazione::NUMERO_BOBINE));
  for (int32_t n : {15, 10, 4}) decodifica(n);
  decodifica(BLOCCO_ARCHIVIO_INSTALLATORE);
  p.ConvertiArchivioInstallatore(true);
  decodifica(BLOCCO_COMP_MULTIAIR);

  // 6. Older firmware: what it lacks comes from the defaults.
  if (!g.FwNuovoHw3) CompletaFirmwareVecchio(s);

  // 7. Gas map, line correction and axes.
  MemorieEcu& m = c_.Memorie;
  m.MappaGas = s.Mappa;
  m.TabellaRetta = s.Retta;
  c_.Modello.ByteConfig = s.Configurazione;
  ServiziRetta retta{m, m.ModelloMappa, c_.Comandi, c_.Modello};
  retta.EstraiTabellaDaMatrice();
  retta.LeggiRettaDaTabella();
  m.VettoreRpm = s.VettoreRpm;
  m.VettoreTempoInj = s.VettoreTempoInj;
  // Axes that do not ascend are told by their own box (the axes stay as they were);
  // the connect goes on.
  const int32_t erroreAssi = ModBlck::ErroreOrdineAssi(m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj,
                                                       true);
  if (erroreAssi != 0)
    AvvisoDopoIlCiclo(Voce(static_cast<int16_t>(erroreAssi)), IconaMessaggio::Critico, finestra_->Titolo());
  if (c_.Registro.SchedaCorrente == SCHEDA_MATRICE) p.AssiMappaCambiati();
  c_.Estese = s.Tabelle;

  // 8. Finish.
  striscia_->ImpostaMessaggio(Voce(56));
  striscia_->AbilitaTimer(false);
  striscia_->BarraAlMassimo();
  for (int i = 0; i < 10; ++i) {
    striscia_->InvertiVisibilitaBarra();
    Attendi(ATTESA_LAMPEGGIO_US);
  }
  k.PassoRigaMap = b3.NumeroVariabili() <= 33 || (b3.Valore(Configurazione::OPZIONI) & Configurazione::BIT_TURBO) != 0
                       ? 128
                       : 64;
  striscia_->ImpostaMessaggio(Voce(48));
  p.RiempiConfigurazioniSistema();
  p.RiempiTipiIniettore();
  k.EsitoTestDiagnosi.fill(2);
  c_.Stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
  c_.Globali.NessunaConnessioneDaAvvio = 0;
  MostraProblemiDefault();
}

void ConnessioneEcu::CompletaFirmwareVecchio(Staging& s) {
  RecBloccoEcu& b15 = Blocco(BLOCCO_SERVIZIO);
  RecBloccoEcu& b3 = Blocco(BLOCCO_CONFIGURAZIONE);
  const std::vector<std::string>& righe = c_.Tabelle.RigheFileTabelle;
  int32_t v = 0;
  if (ElementoDefault(s, BLOCCO_SERVIZIO, "[BLK_6]", Servizio::OPZIONI, v))
    b15.ImpostaValore(Servizio::OPZIONI, (b15.Valore(Servizio::OPZIONI) & ~0xC8) | (v & 0xC8));
  for (int32_t e = Servizio::PARTENZA_A_CALDO; e <= Servizio::OFFSET_RETTA; ++e)
    if (ElementoDefault(s, BLOCCO_SERVIZIO, "[BLK_6]", e, v)) b15.ImpostaValore(e, v);
  b15.ImpostaValore(Servizio::CONFIGURAZIONE_SISTEMA,
                    ModMain::LeggiIndiceConfigurazione(righe, b15.Valore(Servizio::CONFIGURAZIONE_SISTEMA)));
  if (ElementoDefault(s, BLOCCO_CONFIGURAZIONE, "[BLK_3]", Configurazione::FLAG, v))
    b3.ImpostaValore(Configurazione::FLAG, (b3.Valore(Configurazione::FLAG) & ~Configurazione::BIT_START_STOP) |
                                               (v & Configurazione::BIT_START_STOP));
  const int16_t cng = (b3.Valore(Configurazione::OPZIONI) & Configurazione::BIT_METANO) != 0 ? -1 : 0;
  b3.ImpostaValore(Configurazione::TIPO_INIETTORE,
                   ModMain::LeggiCorrezioneIniettore(righe, b3.Valore(Configurazione::TIPO_INIETTORE), cng));
}

// ---- The defaults files ------------------------------------------------------------------

std::string ConnessioneEcu::SezioneDefault(Staging& s, bool cng, std::string_view chiave, Forma forma) {
  const std::string& percorso = cng ? c_.Tabelle.PercorsoDefaultCng : c_.Tabelle.PercorsoDefaultLpg;
  ModConfigurazione::SezioniFile& sezioni = cng ? s.SezioniCng : s.SezioniGpl;
  bool& letto = cng ? s.CngLetto : s.GplLetto;
  bool& valido = cng ? s.CngValido : s.GplValido;
  if (!letto) {
    letto = true;
    std::string errore;
    valido = ModConfigurazione::LeggiSezioni(percorso, SEZIONI_DEFAULT, false, sezioni, errore);
    if (!valido) AnnotaProblema(Piattaforma::PercorsoNativo(percorso) + ": " + errore);
  }
  if (!valido) return {};
  const std::string riga = sezioni.Riga(chiave);
  if (riga.empty()) {
    AnnotaProblema(Piattaforma::PercorsoNativo(percorso) + ": " + std::string(chiave) + " is missing or empty");
    return {};
  }
  const std::optional<std::string> byte = ModConfigurazione::Byte(riga);
  // A section of the configuration files is checked as a load into the ECU checks it
  // (its reply command, status, checksum; a shorter block of an older firmware
  // allowed); any other key's line must at least be a well-formed reply frame.
  auto tramaBuona = [&] {
    const int sezione = FileConfigurazione::TrovaSezione(chiave);
    if (sezione >= 0) return FileConfigurazione::VerificaSezione(sezione, riga, &c_.Modello, false).empty();
    return ModConfigurazione::TramaRispostaBenFormata(*byte);
  };
  const bool buono = byte && (forma == Forma::Grezza || (forma == Forma::Trama && tramaBuona()) ||
                              (forma == Forma::Tabella && byte->size() == LUNGHEZZA_TABELLA_ESTESA));
  if (!buono) {
    AnnotaProblema(Piattaforma::PercorsoNativo(percorso) + ": " + std::string(chiave) + " is not valid");
    return {};
  }
  return *byte;
}

bool ConnessioneEcu::ElementoDefault(Staging& s, int32_t blocco, std::string_view chiave, int32_t elemento,
                                     int32_t& valore) {
  const std::string trama = SezioneDefault(s, s.Cng, chiave, Forma::Trama);
  if (trama.empty()) return false;
  // The typed decode alone: a copy must not touch what the block steps keep.
  RecBloccoEcu copia = Blocco(blocco);
  const EsitoDecodifica esito = ModBlck::DecodificaVariabili(trama, copia);
  const auto& mancanti = esito.NonDecodificati;
  if (elemento >= copia.NumeroVariabili() || std::find(mancanti.begin(), mancanti.end(), elemento) != mancanti.end()) {
    AnnotaProblema((s.Cng ? c_.Tabelle.PercorsoDefaultCng : c_.Tabelle.PercorsoDefaultLpg) + ": " +
                   std::string(chiave) + " is too short for element " + std::to_string(elemento));
    return false;
  }
  valore = copia.Valore(elemento);
  return true;
}

void ConnessioneEcu::AnnotaProblema(std::string testo) {
  if (std::find(problemiDefault_.begin(), problemiDefault_.end(), testo) == problemiDefault_.end())
    problemiDefault_.push_back(std::move(testo));
}

void ConnessioneEcu::MostraProblemiDefault() {
  std::string elenco;
  for (const std::string& p : problemiDefault_)
    if (problemiMostrati_.insert(p).second) elenco += "\r\n" + p;
  problemiDefault_.clear();
  if (elenco.empty()) return;
  AvvisoDopoIlCiclo(
      "The ECU is connected, but some values its firmware does not provide could not be taken from "
      "the defaults file and were left as they were:" +
          elenco,
      IconaMessaggio::Avviso);
}

void ConnessioneEcu::AvvisoDopoIlCiclo(std::string testo, IconaMessaggio icona, std::string titolo) {
  const StatoSessioneCondiviso* stato = &c_.Stato;
  Pompa::AFineTrattenuta([stato, testo = std::move(testo), icona, titolo = std::move(titolo)] {
    // A program that is closing meanwhile has nobody to tell.
    if (stato->RichiestaUscita != 1) Messaggi::Mostra(testo, PulsantiMessaggio::Ok, icona, titolo);
  });
}

// ---- Firmware version check ----------------------------------------------------------------

void ConnessioneEcu::VerificaVersioneFirmware(const std::string& atteso, const std::string& identita) {
  DatiConnessione& k = c_.Connessione;
  const bool bootLoader = identita == c_.Globali.IdBootLoader;

  if (atteso.size() < 7 || atteso == ModMain::IdentitaFirmwareAssente()) {
    // No image for this family: nothing can be offered, and the installer should know.
    k.AggiornamentoDisponibile = 0;
    if (bootLoader) finestra_->MenuTop2_BUT_Menu_Click(6);
    // Told only about an ECU that is there (a search that found none has nothing to
    // check).
    const bool ecuPresente = bootLoader || c_.Stato.StatoSessioneAttuale == SESSIONE_CONNESSA;
    if (ecuPresente && immagineMancanteSegnalata_.insert(c_.Globali.FamigliaEcu).second) {
      const std::string motivo = erroreImmagine_ ? erroreImmagine_(c_.Globali.FamigliaEcu) : std::string();
      AvvisoDopoIlCiclo(motivo.empty() ? TestoSenzaImmagine(c_.Globali.FamigliaEcu)
                                       : TestoImmagineDanneggiata(c_.Globali.FamigliaEcu, motivo),
                        IconaMessaggio::Avviso);
    }
    return;
  }

  const int16_t cMaggiore = ModMain::LeggiByteIdentita1(identita);
  const int16_t cMinore = ModMain::LeggiByteIdentita2(identita);
  const int16_t eMaggiore = ModMain::LeggiByteIdentita1(atteso);
  const int16_t eMinore = ModMain::LeggiByteIdentita2(atteso);
  if (cMaggiore < eMaggiore || (cMaggiore == eMaggiore && cMinore < eMinore) || bootLoader) {
    finestra_->MenuTop2_BUT_Menu_Click(6);
    k.AggiornamentoDisponibile = -1;
    return;
  }
  if (cMaggiore != eMaggiore || cMinore != eMinore) {
    Messaggi::Mostra(Voce(39) + "\r\n" + Voce(40), PulsantiMessaggio::Ok, IconaMessaggio::Critico, Voce(0));
    c_.Stato.RichiestaUscita = 1;
    k.AggiornamentoDisponibile = -1;
    return;
  }
  const bool stessaData = ModMain::LeggiByteIdentita3(identita) == ModMain::LeggiByteIdentita3(atteso) &&
                          ModMain::LeggiByteIdentita4(identita) == ModMain::LeggiByteIdentita4(atteso) &&
                          ModMain::LeggiCodiceIdentita(identita) == ModMain::LeggiCodiceIdentita(atteso);
  k.AggiornamentoDisponibile = stessaData ? 0 : -1;
}
