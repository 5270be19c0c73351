#include "secondline/model/TrasferimentiParametri.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/DialoghiFile.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/DispositiviFtdi.h"
#include "common/platform/File.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Configurazione.h"
#include "secondline/model/ModZU315Correzione.h"
#include "secondline/model/SegnoAggiornamentoFw.h"

namespace {

constexpr double ATTESA_RILETTURA_US = 1000000;
constexpr int TENTATIVI_RILETTURA = 3;

// Measures of the frame (twips).
constexpr double DESTRA_LOGO = 930;
constexpr double DESTRA_LIVELLO = 975;
constexpr double DESTRA_COMMUTAZIONE = 1035;
constexpr double MARGINE = 60;
constexpr double SPAZIO = 90;
constexpr double FORM_LARGA = 15360;

// The send mark's second line.
const char* ParolaTipo(TrasferimentiParametri::TipoInvio tipo) {
  switch (tipo) {
    case TrasferimentiParametri::TipoInvio::ResetAll: return "ResetAll";
    case TrasferimentiParametri::TipoInvio::Ripristino: return "Ripristino";
    case TrasferimentiParametri::TipoInvio::Caricamento: break;
  }
  return "Caricamento";
}

}  // namespace

int16_t TrasferimentiParametri::FileParametriInvia(const std::string& percorso, const RecBlocco2* servizio) {
  rifiutato_ = false;
  // A file that cannot be loaded is refused before the fuel or anything else is
  // touched (the refusal says why).
  if (!ModZU315::VerificaFileConfigurazione(c_, percorso)) {
    rifiutato_ = true;
    return 0;
  }
  // "Reset All" puts the fuel's default calibration in place, not its hours: the hour
  // counters and service fields are the car's, kept as the restore after a firmware
  // update keeps them, here from block 2 as last read (a default the installer opens
  // himself restarts the hours).
  const bool delReset = !servizio && attesa_.DelReset && percorso == attesa_.Percorso;
  const TipoInvio tipo = servizio ? TipoInvio::Ripristino : delReset ? TipoInvio::ResetAll : TipoInvio::Caricamento;
  const bool online = c_.Comm.ComState != COM_OFFLINE;
  if (online) {
    std::string motivo;
    if (!Piattaforma::ScriviFileAtomico(PercorsoSegnoInvio(), percorso + "\r\n" + ParolaTipo(tipo) + "\r\n", &motivo))
      ModComm::ScriviLogRxTx(c_, "InvioInCorso Error ", motivo);
  }
  vista_.FermaTimer2();
  int16_t r = 0;
  try {
    bool commutato = false;
    if (c_.Dati.Blocco2.CarburanteAttuale == CampiSecondaLinea::CARBURANTE_GAS) {
      ModZU315::CommutaCarburante(c_);
      commutato = true;
    }
    RecBlocco2 bloccoReset;
    if (delReset) {
      bloccoReset = c_.Dati.Blocco2;
      servizio = &bloccoReset;
    }
    const ModZU315::EsitoCaricamento esito = ModZU315::CaricaFileConfigurazioneEsito(c_, percorso, servizio);
    rifiutato_ = esito == ModZU315::EsitoCaricamento::Rifiutato;
    // The ECU did not keep the file's correction table (said, with the entries): the
    // same writes would fail the same way, so the file is not sent again by itself.
    const bool nonTenuto = esito == ModZU315::EsitoCaricamento::CorrezioneNonTenuta;
    // A load written whole has read the correction table back already, after its last
    // write of it: nothing has written it since, so it is not read again.
    r = esito == ModZU315::EsitoCaricamento::Scritto ? int16_t{-1} : int16_t{0};
    const bool offline = c_.Comm.ComState == COM_OFFLINE;
    if (offline && !rifiutato_) {
      vista_.AggiornaObjBlock03();
      ModZU315::CaricaCompensazioniDaFile(c_, percorso);
    }
    if ((offline && !rifiutato_) || r) {
      ModZU315::VerificaTabellaCorrezione(c_.TabelleEcu.TabellaCorrezione, c_.TabelleEcu.MatricePuntiMod);
      vista_.DisegnaRettaMod();
      vista_.PlottaMatricePuntiMod(0);
      vista_.AggiornaStatoPuntoMod();
    }
    if (r) r = ModZU315::InviaSalvaFlash(c_) ? int16_t{-1} : int16_t{0};
    // Back to gas only when the switch before the load did put the car on petrol (the
    // load keeps the fuel asked): a switch that did not take place, or a car already
    // back on gas, is never toggled over to petrol.
    if (r && commutato && c_.Dati.Blocco2.CarburanteRichiesto != CampiSecondaLinea::CARBURANTE_GAS)
      ModZU315::CommutaCarburante(c_);
    if (!rifiutato_)
      vista_.ImpostaCaption(ModDiz::TestoDizionario(c_, 0) + " - " + FileConfigurazioneZU740::RILASCIO + " - [" +
                            MessaggiFileZU740::Percorso(percorso) + "]");
    rifiutato_ = rifiutato_ || nonTenuto;
  } catch (...) {
    r = 0;
  }
  // The send has ended: written whole, read back and saved (whatever an earlier try
  // left is put right), or refused with a message and not tried again. A failure that
  // is tried again, or a send the end of the program cut, keeps the mark.
  if (online && (r == -1 || rifiutato_)) TogliSegnoInvio();
  vista_.AvviaTimer2();
  c_.Dati.RicaricaPagineBlocco3 = true;
  return r;
}

std::string TrasferimentiParametri::PercorsoSegnoInvio() const { return c_.CartellaRadice + "\\BIN\\InvioInCorso.ini"; }

void TrasferimentiParametri::TogliSegnoInvio() { Piattaforma::CancellaFile(PercorsoSegnoInvio()); }

std::optional<TrasferimentiParametri::SegnoInvio> TrasferimentiParametri::LeggiSegnoInvio() const {
  const std::string segno = PercorsoSegnoInvio();
  if (!ModGlobFunct::EsisteFile(segno)) return std::nullopt;
  std::string testo;
  Piattaforma::LeggiFile(segno, testo);
  const std::vector<std::string> righe = ModCript::DividiRighe(testo);
  SegnoInvio s;
  if (!righe.empty()) s.Percorso = righe[0];
  const std::string parola = righe.size() > 1 ? std::string(ModGlobFunct::Rifila(righe[1])) : std::string();
  if (parola == ParolaTipo(TipoInvio::ResetAll)) {
    s.Tipo = TipoInvio::ResetAll;
  } else if (parola == ParolaTipo(TipoInvio::Ripristino)) {
    s.Tipo = TipoInvio::Ripristino;
  } else if (parola != ParolaTipo(TipoInvio::Caricamento) && !s.Percorso.empty()) {
    // A mark of an earlier release: the path alone.
    if (PercorsoDellAlbero(s.Percorso, "\\LNG\\Default.Xar") || PercorsoDellAlbero(s.Percorso, "\\LNG\\DefaultCng.Xar"))
      s.Tipo = TipoInvio::ResetAll;
    if (PercorsoDellAlbero(s.Percorso, "\\LNG\\Upda.Xar")) s.Tipo = TipoInvio::Ripristino;
  }
  return s;
}

bool TrasferimentiParametri::PercorsoDellAlbero(const std::string& percorso, const char* relativo) const {
  return Piattaforma::PercorsoNativo(percorso) == Piattaforma::PercorsoNativo(c_.CartellaRadice + relativo);
}

void TrasferimentiParametri::AvvisaInvioInterrotto() {
  const std::optional<SegnoInvio> segno = LeggiSegnoInvio();
  if (!segno) return;
  const std::string percorsoSegno = PercorsoSegnoInvio();
  // The firmware update's restore: the update's own box tells it, and the update sends
  // the file again with the hours it keeps (loading it by hand would restart them).
  const std::optional<SegnoAggiornamentoFw::Contenuto> aggiornamento = SegnoAggiornamentoFw::Leggi(c_);
  if (aggiornamento && !segno->Percorso.empty() &&
      (segno->Tipo == TipoInvio::Ripristino || segno->Percorso == aggiornamento->Configurazione)) {
    Piattaforma::CancellaFile(percorsoSegno);
    return;
  }
  using MessaggiFileZU740::IdMessaggioFile;
  std::string file = MessaggiFileZU740::Percorso(segno->Percorso);
  if (file.empty())
    file = MessaggiFileZU740::Testo(c_, IdMessaggioFile::InvioSenzaNome, {MessaggiFileZU740::Percorso(percorsoSegno)});
  // A fuel default goes in through "Reset All", which keeps the car's hours, even when
  // the installer had opened it by hand: a load of it would restart them.
  const bool predefinito = PercorsoDellAlbero(segno->Percorso, "\\LNG\\Default.Xar") ||
                           PercorsoDellAlbero(segno->Percorso, "\\LNG\\DefaultCng.Xar");
  IdMessaggioFile id = IdMessaggioFile::InvioInterrotto;
  if (segno->Tipo == TipoInvio::ResetAll || (segno->Tipo == TipoInvio::Caricamento && predefinito))
    id = IdMessaggioFile::InvioInterrottoResetAll;
  if (segno->Tipo == TipoInvio::Ripristino) id = IdMessaggioFile::InvioInterrottoRipristino;
  Messaggi::Mostra(MessaggiFileZU740::Testo(c_, id, {file}), PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  Piattaforma::CancellaFile(percorsoSegno);
}

void TrasferimentiParametri::InviaFileInAttesa() {
  if (attesa_.Percorso.empty()) return;
  InvioInCorso = true;
  const std::string percorso = attesa_.Percorso;
  // The program ends: the send is given up (its mark tells the next start).
  if (c_.FineInCorso || FileParametriInvia(percorso) == -1 || rifiutato_ || c_.FineInCorso) {
    TogliConfigurazioneInAttesa();
    InvioInCorso = false;
  }
}

void TrasferimentiParametri::CaricaFileInAttesaOffline() {
  if (attesa_.Percorso.empty()) return;
  const std::string percorso = attesa_.Percorso;
  ModZU315::CaricaCampioniDaFile(c_, percorso);
  FileParametriInvia(percorso);
  TogliConfigurazioneInAttesa();
  InvioInCorso = false;
}

std::string TrasferimentiParametri::ScegliFileConfigurazione() {
  c_.Orologio.ElaboraMessaggi(0);
  RichiestaDialogoFile r;
  r.Salva = false;
  r.Cartella = c_.CartellaRadice;
  r.Filtro = "Mod Files (*.tzv)|*.tzv";
  const std::string scelto = DialoghiFile::Scegli(r);
  c_.Comm.LoadWDogSend();
  return scelto;
}

void TrasferimentiParametri::RileggiMem1() { RileggiAdesso(CMD_READ_MEM1); }
void TrasferimentiParametri::RileggiMem2() { RileggiAdesso(CMD_READ_MEM2); }

void TrasferimentiParametri::RileggiAdesso(uint8_t comando) {
  c_.Comm.AttesaGlobale_usec = ATTESA_RILETTURA_US;
  const std::string trama =
      ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, {});
  for (int i = 0; i < TENTATIVI_RILETTURA; ++i) {
    if (ModComm::InviaEAttendiRisposta(c_, trama)) break;
  }
  c_.Comm.AttesaGlobale_usec_Default();
}

void TrasferimentiParametri::SegnalaLimite(std::string_view casella, double valore, double minimo, double massimo) {
  const uint32_t normale = vista_.Appearance(casella) == 1 ? GIALLO : BIANCO;
  const uint32_t ora = vista_.Colore(casella, VistaFrmZU315::NESSUN_INDICE);
  uint32_t nuovo = normale;
  const bool dentro = minimo <= valore && valore <= massimo;
  if (!dentro && (ora == BIANCO || ora == GIALLO)) nuovo = ROSSO;
  if (nuovo != ora) vista_.ImpostaColore(casella, VistaFrmZU315::NESSUN_INDICE, nuovo);
}

void TrasferimentiParametri::SegnalaLimitiAlfaOffset() {
  const TabelleSecondaLinea& t = c_.TabelleEcu;
  constexpr size_t ULTIMA_COPPIA = 30;
  const bool usate = t.CompTempGas[ULTIMA_COPPIA] != 0 || t.CompTempRid[ULTIMA_COPPIA] != 0 ||
                     t.CompPress[ULTIMA_COPPIA] != 0 || t.CompSmag[ULTIMA_COPPIA] != 0;
  const uint32_t segno = usate ? ARANCIO : BLU_SCURO;
  if (vista_.Colore("ShpInjTimeMod", 0) != segno) vista_.ImpostaColore("ShpInjTimeMod", 0, segno);
  const RecProfiloTaratura& p = t.ProfiloTaratura;
  SegnalaLimite("TxtALfaPos", t.MatricePuntiMod.Alfa, p.AlfaMinimo, p.AlfaMassimo);
  SegnalaLimite("TxtOffsetPos", t.MatricePuntiMod.Offset, p.OffsetMinimo, p.OffsetMassimo);
}

void TrasferimentiParametri::ApriVisualizzatore() {
  if (vista_.Timer1InCorso() || c_.Comm.WDogPresente) return;
  // The polling stops while the viewer records, unless a long run owns the ECU: the
  // guided calibration writes its correction table and takes its petrol times
  // through it (the viewer posts no write, and the exchanges still go one at a time).
  if (c_.EcuInEsclusiva == ContestoSecondaLinea::Esclusiva::Nessuna) vista_.FermaTimer2();
  // The viewer's channels: gas time, petrol time, absolute pressure, pressure,
  // lambda, rpm, gas temperature, vapour temperature.
  VistaFrmZU315::NomiCanali canali;
  const char* etichette[] = {"LblCalInjTg", "LblCalInjTp",  "LblAbsPres",   "LblCalVacuum",
                             "LblCalLambda", "LblCalRpm",   "LblCalTempGas", "LblCalTempVap"};
  for (size_t i = 0; i < canali.size(); ++i) canali[i] = ModGlobFunct::Rifila(vista_.Caption(etichette[i]));
  const double costante = c_.Dati.CostanteGiri;
  vista_.MostraVisualizzatore(canali);
  c_.Dati.CostanteGiri = costante;
  vista_.AvviaTimer2();
}

void TrasferimentiParametri::AggiornaVisibilitaControlli() {
  const bool prima = primaVisibilita_;
  if (prima) {
    primaVisibilita_ = false;
    for (const char* pulsante : {"CmdView", "CmdExpert", "CmdTpyInj", "CmdTimeDw", "CmdTimeUp"})
      vista_.ImpostaVisibile(pulsante, VistaFrmZU315::NESSUN_INDICE, true);
    vista_.ImpostaVisibile("CmdMaxPower", VistaFrmZU315::NESSUN_INDICE, false);
    c_.MostraErroriCom = true;
    vista_.ImpostaTag("GrdMappetta", "1");
    vista_.ImpostaTag("GrdMapSample", vista_.Tag("GrdMappetta"));
    for (const char* controllo : CONTROLLI_COMPLETI) vista_.ImpostaVisibile(controllo, VistaFrmZU315::OGNI_ELEMENTO, true);
    for (int i = 0; i < static_cast<int>(CampiSecondaLinea::CILINDRI_MAX); ++i)
      vista_.ImpostaVisibile("InjGasBar", i, i < c_.Dati.Blocco3.Cilindri);
  }
  uint32_t numero = 0;
  if (c_.Porte.ContaFtdi(numero) != Piattaforma::FT_OK) return;
  if (static_cast<int32_t>(numero) == NumeroDispositiviUsbVisti) return;
  NumeroDispositiviUsbVisti = static_cast<int32_t>(numero);
  if (!prima) c_.Comm.ComState = COM_RIAVVIO;
}

GeometriaFrameParametri TrasferimentiParametri::DisponiFrameParametri(double larghezzaFrame, double larghezzaForm) {
  GeometriaFrameParametri g;
  g.ImgLogoSLeft = larghezzaFrame - DESTRA_LOGO;
  g.ShpLevelSLeft = larghezzaFrame - DESTRA_LIVELLO;
  g.ShpCalCommLeft = larghezzaFrame - DESTRA_COMMUTAZIONE;
  const double w = (g.ShpCalCommLeft - MARGINE) / 7 - SPAZIO;
  g.LarghezzaBox = w;
  g.LarghezzaEtichetta = w + MARGINE;
  for (size_t k = 0; k < 7; ++k) {
    g.BoxLeft[k] = MARGINE + static_cast<double>(k) * (w + SPAZIO);
    g.EtichettaLeft[k] = MARGINE / 2 + static_cast<double>(k) * (w + SPAZIO);
  }
  const bool larga = larghezzaForm >= FORM_LARGA;
  g.FontEtichette = larga ? 12 : 10;
  g.FontBox = larga ? 20 : 16;
  return g;
}
