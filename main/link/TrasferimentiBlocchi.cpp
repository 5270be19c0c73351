#include "main/link/TrasferimentiBlocchi.h"

#include <algorithm>
#include <exception>

#include "common/ComandoEcu.h"
#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdInfoErr.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"

using namespace ElementiBlocchi;

using ModTrasferimento::EsitoScambio;

namespace {

// The bits of an element that ask the ECU for something it carries out and may then
// clear: they need not read back as written.
int32_t BitRichiesta(int32_t blocco, int32_t elemento) {
  if (blocco == BLOCCO_STATO && elemento == ElementiBlocchi::Stato::INTERVALLO_SERVICE)
    return ElementiBlocchi::Stato::BIT_NUOVO_INTERVALLO;
  return 0;
}

}  // namespace

TrasferimentiBlocchi::TrasferimentiBlocchi(CollegamentoPonte& ponte, ModelloEcu& modello, ComandiPendenti& comandi,
                                           const ImpostazioniProgramma& impostazioni, RegistroPagine& registro)
    : ponte_(ponte), modello_(modello), comandi_(comandi), impostazioni_(impostazioni), registro_(registro) {}

bool TrasferimentiBlocchi::LeggiRispostaBlocco(int32_t blocco, std::string& risposta) {
  risposta.clear();
  if (blocco < 0 || static_cast<size_t>(blocco) >= modello_.TabellaBlocchi.size()) return false;
  const RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(blocco)];
  const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta);
  // A block the settings file does not define is never asked for: the bridge would
  // only refuse an empty frame.
  if (richiesta.empty() || b.NumeroVariabili() == 0) return false;
  return ModTrasferimento::ScambiaEcu(ponte_, richiesta, risposta) == EsitoScambio::Ok;
}

bool TrasferimentiBlocchi::LeggiBlocco(int32_t blocco) {
  std::string risposta;
  if (!LeggiRispostaBlocco(blocco, risposta)) return false;
  RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(blocco)];
  b.UltimaRisposta = risposta;
  ModBlck::DecodificaBlocco(risposta, b, modello_);
  return true;
}

bool TrasferimentiBlocchi::Fallito(int32_t blocco, const std::string& passo) {
  errore_ = "block " + std::to_string(blocco) + ": " + passo;
  return false;
}

void TrasferimentiBlocchi::RileggiDopoErrore(int32_t blocco) {
  // The write may have reached the ECU although its reply was lost: show what the
  // ECU holds now, not what the page asked for.
  if (LeggiBlocco(blocco) && blocco == BLOCCO_CONFIGURAZIONE) AggiornaCostanteGiri();
}

void TrasferimentiBlocchi::AggiornaCostanteGiri() {
  modello_.CostanteGiri = ModBlck::CalcolaCostanteGiri(
      modello_.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI),
      modello_.Valore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE));
}

void TrasferimentiBlocchi::Notifica(int32_t blocco) {
  try {
    registro_.BloccoAggiornato(blocco);
  } catch (...) {
    // The block is written and verified; a page that failed to redraw changes nothing.
  }
}

bool TrasferimentiBlocchi::RichiestaDiLettura(int32_t blocco, uint8_t comando) const {
  // The request comes from the settings file as it stands: anything but a well-formed
  // request frame with the block's read command would have the ECU do something else
  // before the write, or the write go out on a read that never was.
  const std::string r =
      ModGlobFunct::ConvertiEsadecimaleInTesto(modello_.TabellaBlocchi[static_cast<size_t>(blocco)].Richiesta);
  return TramaEcu::Byte(r, TramaEcu::POS_INIZIO) == TramaEcu::INIZIO_RICHIESTA &&
         TramaEcu::Byte(r, TramaEcu::POS_INDIRIZZO) == TramaEcu::INDIRIZZO_RICHIESTA &&
         TramaEcu::Byte(r, TramaEcu::POS_COMANDO) == comando && TramaEcu::IntegraTrama(r);
}

bool TrasferimentiBlocchi::ScriviLista(const Scrittura& s, ListaScrittura& lista) {
  // The transfer works on its own copy: the pages keep running while it waits.
  const ListaScrittura voci = lista;
  bool ok = false;
  try {
    ok = EseguiScrittura(s, voci);
  } catch (const std::exception& e) {
    ok = Fallito(s.Blocco, std::string("fault: ") + e.what());
  } catch (...) {
    ok = Fallito(s.Blocco, "fault");
  }
  if (ok || s.DopoErrore == ListaDopoErrore::ARiposo) lista = ListaVuota();
  if (ok) {
    // The pages hear of a block only once the ECU took it and it was read back; the
    // list is at rest by then, so a redraw never shows the change twice.
    Notifica(s.Blocco);
    if (specchioRiletto_) Notifica(s.BloccoSpecchio);
  }
  return ok;
}

bool TrasferimentiBlocchi::EseguiScrittura(const Scrittura& s, const ListaScrittura& voci) {
  errore_.clear();
  specchioRiletto_ = false;
  if (s.Blocco < 0 || static_cast<size_t>(s.Blocco) >= modello_.TabellaBlocchi.size() ||
      modello_.TabellaBlocchi[static_cast<size_t>(s.Blocco)].NumeroVariabili() == 0 ||
      modello_.TabellaBlocchi[static_cast<size_t>(s.Blocco)].Richiesta.empty())
    return Fallito(s.Blocco, "not defined in the settings file");

  if (s.ComandoLettura != 0 && !RichiestaDiLettura(s.Blocco, s.ComandoLettura))
    return Fallito(s.Blocco, "the settings file's request is not a read with command " +
                                 std::to_string(s.ComandoLettura) + " (nothing sent)");

  ModTrasferimento::ModoDiretto modo(ponte_);
  if (!modo.Attivo()) return Fallito(s.Blocco, "direct mode refused");

  std::string fresca;
  if (!LeggiRispostaBlocco(s.Blocco, fresca)) return Fallito(s.Blocco, "read failed");
  {
    // The table takes what the ECU holds now; its last reply stays until the write
    // is verified.
    RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(s.Blocco)];
    ModBlck::DecodificaBlocco(fresca, b, modello_);
  }

  RecBloccoEcu lavoro = modello_.TabellaBlocchi[static_cast<size_t>(s.Blocco)];
  lavoro.UltimaRisposta = fresca;  // values the encoder cannot convert keep the ECU's bytes
  if (!ApplicaVoci(lavoro, voci, s.Regola)) return Fallito(s.Blocco, "element past the block's values");

  EsitoCodifica codifica;
  const std::string dati = ModBlck::CodificaBlocco(lavoro, &codifica);
  if (!codifica.Codificabile) return Fallito(s.Blocco, "the block cannot be encoded");
  const std::string trama = TramaEcu::Richiesta(s.Comando, dati);
  if (trama.empty()) return Fallito(s.Blocco, "the block is too long for one frame");

  std::string risposta;
  const EsitoScambio scritto = ModTrasferimento::ScambiaEcu(ponte_, trama, risposta);
  if (scritto != EsitoScambio::Ok) {
    RileggiDopoErrore(s.Blocco);
    return Fallito(s.Blocco, std::string("write: ") + ModTrasferimento::TestoEsito(scritto));
  }

  if (!LeggiBlocco(s.Blocco)) {
    RileggiDopoErrore(s.Blocco);
    return Fallito(s.Blocco, "read-back failed");
  }
  if (s.Blocco == BLOCCO_CONFIGURAZIONE) AggiornaCostanteGiri();

  if (s.Verifica) {
    const RecBloccoEcu& letto = modello_.TabellaBlocchi[static_cast<size_t>(s.Blocco)];
    for (const RecScrittura& r : voci) {
      if (r.Elemento < 0) continue;
      const int32_t maschera = (r.Maschera > 0 ? r.Maschera : -1) & ~BitRichiesta(s.Blocco, r.Elemento);
      const int32_t chiesto = lavoro.Valore(r.Elemento), riletto = letto.Valore(r.Elemento);
      if ((chiesto & maschera) != (riletto & maschera))
        return Fallito(s.Blocco, "the ECU did not take element " + std::to_string(r.Elemento) + " (written " +
                                     std::to_string(chiesto) + ", read back " + std::to_string(riletto) + ")");
    }
  }

  if (s.BloccoSpecchio >= 0) {
    const bool tocca = std::any_of(voci.begin(), voci.end(), [&](const RecScrittura& r) {
      return r.Elemento >= s.DaElemento && r.Elemento <= s.AElemento;
    });
    if (tocca && !LeggiBlocco(s.BloccoSpecchio))
      return Fallito(s.Blocco, "read of block " + std::to_string(s.BloccoSpecchio) + " failed");
    specchioRiletto_ = tocca;
  }

  if (!modo.Ripristina()) return Fallito(s.Blocco, "bridge mode not restored");
  return true;
}

bool TrasferimentiBlocchi::ScriviListaBlocco2() {
  return ScriviLista({BLOCCO_STATO, CMD_WRT_MEM2, RegolaMaschera::ImpostaAzzera, -1, 0, 0},
                     comandi_.ListaScritturaBlocco2);
}

bool TrasferimentiBlocchi::ScriviListaBlocco3() {
  return ScriviLista({BLOCCO_CONFIGURAZIONE, CMD_WRT_MEM3, RegolaMaschera::ImpostaAzzera, -1, 0, 0},
                     comandi_.ListaScritturaBlocco3);
}

bool TrasferimentiBlocchi::ScriviListaBlocco12() {
  // Block 12 elements 18..25 are block 19 elements 0..7 in the ECU.
  return ScriviLista({BLOCCO_OBD_DATA, CMD_WRIT_OBD_DATA, RegolaMaschera::ImpostaAzzera, BLOCCO_OBD_DAT3, 18, 25},
                     comandi_.ListaScritturaBlocco12);
}

bool TrasferimentiBlocchi::ScriviListaBlocco14() {
  return ScriviLista({BLOCCO_OBD_TEMPI, CMD_WRIT_OBD_DAT2, RegolaMaschera::ImpostaAzzera, -1, 0, 0},
                     comandi_.ListaScritturaObd);
}

bool TrasferimentiBlocchi::ScriviListaBlocco15() {
  return ScriviLista({BLOCCO_SERVIZIO, CMD_WRIT_MEM6, RegolaMaschera::ImpostaAzzera, -1, 0, 0},
                     comandi_.ListaScritturaBlocco15);
}

bool TrasferimentiBlocchi::ScriviListaBlocco17() {
  return ScriviLista({BLOCCO_ARCHIVIO_INSTALLATORE, CMD_WRIT_DINST, RegolaMaschera::ImpostaAzzera, -1, 0, 0},
                     comandi_.ListaScritturaBlocco17);
}

bool TrasferimentiBlocchi::ScriviListaBlocco19(bool) {
  return ScriviLista({BLOCCO_OBD_DAT3, 0x93, RegolaMaschera::ImpostaAzzera, BLOCCO_OBD_DATA, 0, 7},
                     comandi_.ListaScritturaBlocco19);
}

bool TrasferimentiBlocchi::ScriviListaBlocco20() {
  return ScriviLista({BLOCCO_OBD_ERR, 0x9C, RegolaMaschera::Sostituisci, -1, 0, 0}, comandi_.ListaErroriSelettivi);
}

bool TrasferimentiBlocchi::ScriviListaEmulazione() {
  return ScriviLista({BLOCCO_EMULA_LAMBDA, CMD_WRIT_EMUS, RegolaMaschera::ImpostaAzzera, -1, 0, 0,
                      ListaDopoErrore::Conservata, CMD_READ_EMUS},
                     comandi_.ListaScritturaLambda);
}

bool TrasferimentiBlocchi::ScriviEVerificaBlocco2(const ListaScrittura& voci) {
  Scrittura s{BLOCCO_STATO, CMD_WRT_MEM2, RegolaMaschera::ImpostaAzzera, -1, 0, 0};
  s.Verifica = true;
  try {
    if (!EseguiScrittura(s, voci)) return false;
    Notifica(BLOCCO_STATO);
    return true;
  } catch (const std::exception& e) {
    return Fallito(BLOCCO_STATO, std::string("fault: ") + e.what());
  } catch (...) {
    return Fallito(BLOCCO_STATO, "fault");
  }
}

bool TrasferimentiBlocchi::PosaAttesa(const ModBlck::AttesaGlobale& attesa) {
  std::string risposta;
  return ponte_.InviaRiceviPipe(PIPE_IMPOSTA_ATTESA_GLOBALE, attesa.Dati, risposta) == 0;
}

bool TrasferimentiBlocchi::InviaComandoSalvaFlash(const std::string& trama) {
  errore_.clear();
  try {
    if (!EseguiSalvaFlash(trama)) return false;
    Notifica(BLOCCO_COLLAUDO);
    return true;
  } catch (const std::exception& e) {
    return Fallito(BLOCCO_COLLAUDO, std::string("fault: ") + e.what());
  } catch (...) {
    return Fallito(BLOCCO_COLLAUDO, "fault");
  }
}

bool TrasferimentiBlocchi::EseguiSalvaFlash(const std::string& trama) {
  // Only a complete request frame goes out: a page that prepared nothing sends nothing.
  if (trama.size() < 4 || TramaEcu::Byte(trama, TramaEcu::POS_INIZIO) != TramaEcu::INIZIO_RICHIESTA ||
      !TramaEcu::IntegraTrama(trama))
    return Fallito(BLOCCO_COLLAUDO, "no production-data frame prepared");

  ModTrasferimento::ModoDiretto modo(ponte_);
  if (!modo.Attivo()) return Fallito(BLOCCO_COLLAUDO, "direct mode refused");

  std::string risposta;
  EsitoScambio e = ModTrasferimento::ScambiaEcu(ponte_, trama, risposta);
  if (e != EsitoScambio::Ok) return Fallito(BLOCCO_COLLAUDO, std::string("write: ") + ModTrasferimento::TestoEsito(e));

  const double normaleMs = static_cast<double>(impostazioni_.AttesaGlobale_usec) / 1000.0;
  const ModBlck::AttesaGlobale lunga =
      ModBlck::CodificaAttesaGlobale(normaleMs * static_cast<double>(impostazioni_.MolAttesaGlobale));
  const ModBlck::AttesaGlobale normale = ModBlck::CodificaAttesaGlobale(normaleMs);
  if ((lunga.Limitata || normale.Limitata) && !attesaSegnalata_) {
    attesaSegnalata_ = true;
    Messaggi::Mostra("The ECU reply window from [AttesaGlobale_usec] (" +
                         std::to_string(impostazioni_.AttesaGlobale_usec) + ") and [MolAttesaGlobale] (" +
                         std::to_string(impostazioni_.MolAttesaGlobale) +
                         ") is outside what the bridge can take (0 to 65535 ms): " +
                         std::to_string(lunga.Millisecondi) + " ms is used for the flash save.",
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  }
  if (!PosaAttesa(lunga)) return Fallito(BLOCCO_COLLAUDO, "long reply window refused");

  const std::string salva = TramaEcu::Richiesta(CMD_SAVE_FLASH);
  e = ModTrasferimento::ScambiaEcu(ponte_, salva, risposta);
  if (e != EsitoScambio::Ok) {
    // Never leave the long window in force for every later exchange.
    PosaAttesa(normale);
    return Fallito(BLOCCO_COLLAUDO, std::string("flash save: ") + ModTrasferimento::TestoEsito(e));
  }
  if (!PosaAttesa(normale)) return Fallito(BLOCCO_COLLAUDO, "normal reply window refused");
  if (!LeggiBlocco(BLOCCO_COLLAUDO)) return Fallito(BLOCCO_COLLAUDO, "read-back failed");
  if (!modo.Ripristina()) return Fallito(BLOCCO_COLLAUDO, "bridge mode not restored");
  return true;
}

bool TrasferimentiBlocchi::LeggiOBDInfoError() {
  errore_.clear();
  try {
    std::string risposta;
    if (!LeggiRispostaBlocco(BLOCCO_OBD_INFO_ERR, risposta)) return Fallito(BLOCCO_OBD_INFO_ERR, "read failed");
    RecBloccoEcu copia = modello_.TabellaBlocchi[BLOCCO_OBD_INFO_ERR];
    copia.UltimaRisposta = risposta;
    ModBlck::DecodificaBlocco(risposta, copia, modello_);
    // Only a reply that marks its information as valid replaces what the table holds.
    if (copia.Valore(ObdInfoErr::STATO) & ObdInfoErr::BIT_DATI_VALIDI)
      modello_.TabellaBlocchi[BLOCCO_OBD_INFO_ERR] = std::move(copia);
    return true;
  } catch (...) {
    return Fallito(BLOCCO_OBD_INFO_ERR, "fault");
  }
}
