// The configuration files as the data model meets them: writer, reader and loaders.

#include "secondline/model/ModZU315Configurazione.h"

#include <array>
#include <optional>
#include <vector>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "secondline/files/FileConfigurazioneZU740.h"
#include "secondline/files/ModDiz.h"
#include "secondline/link/MessaggiFileZU740.h"
#include "secondline/link/ModComm.h"
#include "secondline/link/ModGlobFunct.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315Campioni.h"
#include "secondline/model/ModZU315Collaudo.h"
#include "secondline/model/ModZU315Compensazioni.h"
#include "secondline/model/ModZU315Correzione.h"

namespace ModZU315 {
namespace {

namespace F = FileConfigurazioneZU740;
namespace B2 = CampiSecondaLinea::Blocco2;
using Id = MessaggiFileZU740::IdMessaggioFile;
using MessaggiFileZU740::Testo;

constexpr size_t META_CAMPIONI = TabelleSecondaLinea::BYTE_CAMPIONI / 2;

// The file's sample sections in the order of the tables (TipoCampioni): petrol, gas,
// history, corrected.
constexpr std::array<size_t, 4> SEZIONE_DI_TABELLA = {F::CAMPIONI_BENZINA, F::CAMPIONI_GAS, F::CAMPIONI_STORICO,
                                                      F::CAMPIONI_CORRETTI};

std::string Trama(uint8_t comando, std::string_view dati = {}) {
  return ModBlck::CostruisciTramaEcu(TramaEcu::INIZIO_RICHIESTA, TramaEcu::INDIRIZZO_RICHIESTA, comando, dati);
}

bool Scambia(ContestoSecondaLinea& c, uint8_t comando, std::string_view dati = {}) {
  return ModComm::InviaEAttendiRisposta(c, Trama(comando, dati));
}

bool Offline(const ContestoSecondaLinea& c) { return c.Comm.ComState == COM_OFFLINE; }

// The file read and checked; false (after saying why, unless `silenzioso`) when it
// cannot be read or is damaged.
bool LeggiControllato(const ContestoSecondaLinea& c, const std::string& percorso,
                      F::ContenutoFileConfigurazione& contenuto, std::string& testo, bool silenzioso) {
  std::string motivo;
  if (!ModGlobFunct::EsisteFile(percorso) || !Piattaforma::LeggiFile(percorso, testo, &motivo)) {
    if (!silenzioso)
      Messaggi::Mostra(
          Testo(c, Id::ConfigIllegibile,
                {MessaggiFileZU740::Percorso(percorso), MessaggiFileZU740::MotivoLettura(percorso, motivo)}) +
              "\r\n" + Testo(c, Id::NienteCaricato),
          PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    return false;
  }
  F::GuastoFileConfigurazione guasto;
  if (!F::Leggi(testo, contenuto, guasto)) {
    if (!silenzioso)
      Messaggi::Mostra(Testo(c, Id::ConfigDanneggiato,
                             {MessaggiFileZU740::Percorso(percorso), F::TestoGuasto(c.Dizionario, guasto)}) +
                           "\r\n" + Testo(c, Id::NienteCaricato),
                       PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    return false;
  }
  return true;
}

// The block lines as the block decoders take a reply: the head of a reply frame, the
// data bytes and a closing byte that nobody checks.
std::string ComeRisposta(const char* testa, const std::string& dati) {
  return ModGlobFunct::ConvertiEsadecimaleInTesto(testa) + dati + '\xFF';
}

// "entry 7", "entries 3, 7 and 48 to 95": runs of neighbours as ranges, in the
// dictionary's language.
std::string ElencoVoci(const ContestoSecondaLinea& c, const std::vector<int>& voci) {
  std::vector<std::string> parti;
  for (size_t i = 0; i < voci.size();) {
    size_t j = i;
    while (j + 1 < voci.size() && voci[j + 1] == voci[j] + 1) ++j;
    const std::string prima = std::to_string(voci[i]), ultima = std::to_string(voci[j]);
    parti.push_back(j == i       ? prima
                    : j == i + 1 ? prima + ", " + ultima
                                 : Testo(c, Id::VociIntervallo, {prima, ultima}));
    i = j + 1;
  }
  std::string elenco;
  for (size_t k = 0; k + 1 < parti.size(); ++k) elenco += (k > 0 ? ", " : "") + parti[k];
  if (parti.size() > 1) elenco = Testo(c, Id::VociUltima, {elenco, parti.back()});
  if (parti.size() == 1) elenco = parti.front();
  return Testo(c, voci.size() == 1 ? Id::VoceUna : Id::VociPiu, {elenco});
}

// Online, what the tool has not read of the ECU yet (the reads the start-up, a restart
// or a send raised and the polling has not served) is read now, so that the file holds
// the ECU's blocks and tables and not the window's start-up values: blocks 2, 3 and 7,
// the compensation tables, the correction table, each unless a write of it is pending
// (the file then holds the edit that is about to go out). A read served here lowers
// its flag. The correction table comes back in `correzione` (as the first reading makes
// it the model's) when it was read now, or was read but the first reading has not made
// it the model's yet; untouched when the model is the ECU's table already. False when
// the ECU has not been accepted yet (its blocks may not be laid out as this tool reads
// them) or a read failed.
bool LeggiNonLetti(ContestoSecondaLinea& c, std::optional<TabelleSecondaLinea::TabellaCorrezione_t>& correzione) {
  RichiesteEcu& r = c.Richieste;
  if (!r.EcuVerificata) return false;
  auto leggi = [](int16_t& richiesta, bool scritturaInAttesa, auto&& lettura) {
    if (!richiesta || scritturaInAttesa) return true;
    if (!lettura()) return false;
    richiesta = RichiesteEcu::NO;
    return true;
  };
  const bool blocchi = leggi(r.RICH_LEGGI_BLOCCO2, r.RICH_SCRIVI_BLOCCO2 || r.RitardoScritturaBlocco2 > 0,
                             [&] { return RichiediLetturaBlocco(c, 2); }) &&
                       leggi(r.RICH_LEGGI_BLOCCO3, r.RICH_SCRIVI_BLOCCO3 || r.RitardoScritturaBlocco3 > 0,
                             [&] { return RichiediLetturaBlocco(c, 3); }) &&
                       leggi(r.RICH_LEGGI_BLOCCO7, r.RICH_SCRIVI_BLOCCO7 || r.RitardoScritturaBlocco7 > 0,
                             [&] { return RichiediLetturaBlocco(c, 8); });
  if (!blocchi) return false;
  if (!leggi(r.RICH_LEGGI_COMPENSAZIONI, r.RitardoScritturaCompensazioni > 0,
             [&] { return LeggiTabelleCompensazione(c); }))
    return false;
  if (r.RitardoScritturaCorrezione > 0) return true;
  TabelleSecondaLinea& t = c.TabelleEcu;
  if (r.RICH_LEGGI_TABELLA_COR || t.LettureCorrezioneEcu == 0) {
    if (!LeggiTabellaCorrezione(c)) return false;
    r.RICH_LEGGI_TABELLA_COR = RichiesteEcu::NO;
  } else if (!c.Dati.RicaricaPagineBlocco3) {
    return true;
  }
  correzione = t.TabellaCorrezioneEcu;
  RecMatricePuntiMod punti = t.MatricePuntiMod;
  VerificaTabellaCorrezione(*correzione, punti);
  return true;
}

void TabelleDaDati(TabelleSecondaLinea& t, const F::DatiFileConfigurazione& d, bool conSmag) {
  t.CompTempGas = F::DecodificaCompensazioneTemperatura(d.CompTempGas);
  t.CompTempRid = F::DecodificaCompensazioneTemperatura(d.CompTempRid);
  t.CompPress = F::DecodificaCompensazioneParola(d.CompPress);
  t.CompSmag = conSmag ? F::DecodificaCompensazioneParola(d.CompSmag) : TabelleSecondaLinea::TabellaCompensazione{};
}

}  // namespace

bool SalvaFileConfigurazione(ContestoSecondaLinea& c, const std::string& percorso, CampioniSalvati campioni) {
  DatiZU315& d = c.Dati;
  TabelleSecondaLinea& t = c.TabelleEcu;
  F::DatiFileConfigurazione f;
  try {
    // Online the file holds what the ECU holds: what has not been read yet is read
    // first; what cannot be read leaves no file.
    std::optional<TabelleSecondaLinea::TabellaCorrezione_t> correzione;
    if (campioni == CampioniSalvati::LettiOra && !Offline(c) && !LeggiNonLetti(c, correzione)) {
      Messaggi::Mostra(Testo(c, Id::ConfigNonRaccolta), PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
      return false;
    }
    // A saved block 2 always says the ECU runs on petrol.
    const uint8_t carburante = d.Blocco2.CarburanteAttuale;
    d.Blocco2.CarburanteAttuale = CampiSecondaLinea::CARBURANTE_BENZINA;
    f.Blocco2 = CodificaBlocco2(c, d.Blocco2, d.ModificheBlocco2);
    d.Blocco2.CarburanteAttuale = carburante;
    // Every injector that is not on petrol is saved as on its way to gas.
    const auto stati = d.Blocco3.StatoIniettori;
    const auto offset = d.Blocco3.OffsetIniettori;
    for (uint8_t& s : d.Blocco3.StatoIniettori)
      if (s != 0) s = 1;
    f.Blocco3 = CodificaBlocco3(c, d.Blocco3, d.ModificheBlocco3);
    d.Blocco3.StatoIniettori = stati;
    d.Blocco3.OffsetIniettori = offset;
    // An ECU without block 7 leaves 96 zero bytes in its place: the file then holds
    // none, so that loading it into an ECU with block 7 does not clear that block.
    f.Blocco7 = d.Blocco7;
    if (!d.Blocco7Supportato && d.Blocco7 == std::string(F::LUNGHEZZA_BLOCCO7, '\0')) f.Blocco7.clear();
    f.CompTempGas = F::CodificaCompensazioneTemperatura(t.CompTempGas);
    f.CompTempRid = F::CodificaCompensazioneTemperatura(t.CompTempRid);
    f.CompPress = F::CodificaCompensazioneParola(t.CompPress, F::ASSE_MASSIMO_PRESSIONE);
    f.CompSmag = F::CodificaCompensazioneParola(t.CompSmag, F::ASSE_MASSIMO_SMAGRIMENTO);
    // Online the samples are read afresh (a table that cannot be read is saved as
    // zeros), unless the caller has just read them; offline the tables are saved as
    // held.
    if (campioni == CampioniSalvati::LettiOra && !Offline(c)) {
      for (std::string& b : t.CampioniEcu) b.assign(TabelleSecondaLinea::BYTE_CAMPIONI, '\0');
      LeggiCampioni(c, CAMPIONI_TUTTI);
    }
    for (size_t k = 0; k < SEZIONE_DI_TABELLA.size(); ++k) f.Campioni[SEZIONE_DI_TABELLA[k]] = t.CampioniEcu[k];
    f.Correzione = correzione ? *correzione : t.TabellaCorrezione;
  } catch (...) {
    Messaggi::Mostra(Testo(c, Id::ConfigNonRaccolta), PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    return false;
  }
  const std::string testo =
      F::Componi(f, ModDiz::TestoDizionario(c, 0), ModGlobFunct::DataOraCorrente(), c.SeparatoreDecimale);
  std::string motivo;
  if (Piattaforma::ScriviFileAtomico(percorso, testo, &motivo)) return true;
  Messaggi::Mostra(Testo(c, Id::ConfigNonScritto,
                         {MessaggiFileZU740::Percorso(percorso), MessaggiFileZU740::MotivoScrittura(percorso, motivo)}),
                   PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  return false;
}

EsitoCaricamento CaricaFileConfigurazioneEsito(ContestoSecondaLinea& c, const std::string& percorso,
                                               const RecBlocco2* servizio) {
  F::ContenutoFileConfigurazione contenuto;
  std::string testo;
  if (!LeggiControllato(c, percorso, contenuto, testo, false)) return EsitoCaricamento::Rifiutato;
  const F::DatiFileConfigurazione& f = contenuto.Dati;
  DatiZU315& d = c.Dati;
  TabelleSecondaLinea& t = c.TabelleEcu;
  const F::TipoFile tipo = F::TipoDaPercorso(percorso);
  try {
    // Kept to put back after a failed write, and for the service fields.
    const RecBlocco2 blocco2Salvato = d.Blocco2;
    const RecBlocco3 blocco3Precedente = d.Blocco3;
    d.Blocco2Salvato = blocco2Salvato;
    t.CompTempGas = t.CompTempRid = t.CompPress = t.CompSmag = {};

    DecodificaBlocco2(c, ComeRisposta("42010F0D00", f.Blocco2));
    // Online, the fuel asked and the fuel running are the car's state at this moment,
    // not part of a calibration: a file saved with gas asked must not switch the car's
    // fuel. Offline the window holds the file as it stands.
    if (!Offline(c)) {
      d.Blocco2.CarburanteRichiesto = blocco2Salvato.CarburanteRichiesto;
      d.Blocco2.CarburanteAttuale = blocco2Salvato.CarburanteAttuale;
    }
    DecodificaBlocco3(c, ComeRisposta("4201480E00", f.Blocco3));
    AdattaCilindriDefault(c, percorso);
    d.Blocco7DaScrivere = f.Blocco7;
    // Offline nothing is written, so the window holds the file's block 7 at once (a
    // save then gives it back, not the block 7 of the vehicle held before).
    if (Offline(c)) d.Blocco7 = f.Blocco7;
    t.TabellaCorrezione = f.Correzione;

    // Every field of the file's block 2 is an edit; the service history of the
    // connected ECU survives a saved configuration, the defaults restart its hours.
    d.ModificheBlocco2 = d.Blocco2;
    if (tipo == F::TipoFile::Xar && !servizio) {
      d.ModificheBlocco2.OreGas = -1;
      d.ModificheBlocco2.OreBenzina = -1;
    } else {
      const RecBlocco2& tenuto = servizio ? *servizio : blocco2Salvato;
      RecBlocco2& b = d.Blocco2;
      RecBlocco2& m = d.ModificheBlocco2;
      b.OreBenzina = tenuto.OreBenzina;
      b.OreGas = tenuto.OreGas;
      b.OreProssimoService = tenuto.OreProssimoService;
      b.PrimoControllo = tenuto.PrimoControllo;
      b.NumeroControlli = tenuto.NumeroControlli;
      b.IntervalloManutenzione = tenuto.IntervalloManutenzione;
      m.OreBenzina = m.OreGas = m.OreProssimoService = NessunaModifica::ORE;
      m.PrimoControllo = m.NumeroControlli = m.IntervalloManutenzione = NessunaModifica::ORE;
      constexpr uint8_t SERVICE = B2::BIT_AVVISO_SERVICE | B2::BIT_CONTROLLO_FATTO;
      b.OpzioniBlocco2 = static_cast<uint8_t>((b.OpzioniBlocco2 & ~SERVICE) | (tenuto.OpzioniBlocco2 & SERVICE));
    }
    d.ModificheBlocco2.OpzioniBlocco2 = 0;

    const bool online = !Offline(c);
    const std::string dati2 = CodificaBlocco2(c, d.Blocco2, d.ModificheBlocco2);
    if (online && !Scambia(c, CMD_WRT_MEM2, dati2)) {
      d.Blocco2 = blocco2Salvato;
      d.Blocco3 = blocco3Precedente;
      return EsitoCaricamento::Fallito;
    }
    d.ModificheBlocco3 = d.Blocco3;
    const std::string dati3 = CodificaBlocco3(c, d.Blocco3, d.ModificheBlocco3);
    if (online && !Scambia(c, CMD_WRT_MEM3, dati3)) {
      d.Blocco3 = blocco3Precedente;
      return EsitoCaricamento::Fallito;
    }
    // A file saved from an ECU without block 7 holds none to send.
    if (online && d.Blocco7Supportato && !d.Blocco7DaScrivere.empty() &&
        !Scambia(c, CMD_WRT_MEM7, d.Blocco7DaScrivere))
      return EsitoCaricamento::Fallito;

    bool tabelle = true;
    if (online) {
      // The gas-temperature table goes out with its last pair cleared.
      std::string gas = f.CompTempGas;
      gas.replace(gas.size() - 2, 2, 2, '\0');
      tabelle = Scambia(c, CMD_WRITE_COMP_GAS_TEMP, gas) && Scambia(c, CMD_WRITE_COMP_RID_TEMP, f.CompTempRid) &&
                Scambia(c, CMD_WRITE_COMP_PRES_GAS, f.CompPress) &&
                (!contenuto.HaCompSmag || Scambia(c, CMD_WRIT_CMP_SMAG, f.CompSmag));
      if (tabelle) {
        F::DatiFileConfigurazione inviato = f;
        inviato.CompTempGas = gas;
        TabelleDaDati(t, inviato, contenuto.HaCompSmag);
      }
    }

    // Offline the link refuses the write: the data model holds the file, no more.
    // Online the table is read back at once: an ECU that answers the writes but keeps
    // other entries fails the load before its samples are cleared or its flash saved.
    std::vector<int> diverse;
    const bool correzione = online ? ScriviERileggiTabellaCorrezione(c, diverse) : ScriviTabellaCorrezione(c);
    if (correzione && !diverse.empty()) {
      Messaggi::Mostra(
          Testo(c, Id::ConfigCorrezioneNonTenuta, {MessaggiFileZU740::Percorso(percorso), ElencoVoci(c, diverse)}) +
              "\r\n" + Testo(c, Id::ConfigCaricatoInParte),
          PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
      return EsitoCaricamento::CorrezioneNonTenuta;
    }
    if (!online || !tabelle || !correzione) return EsitoCaricamento::Fallito;

    // Only after everything above went in: the ECU's other samples cleared and the
    // file's corrected samples written; any failure fails the load, which is sent again.
    const std::string& corretti = f.Campioni[F::CAMPIONI_CORRETTI];
    const bool campioni = Scambia(c, CMD_CANC_SMPL_GAS) && Scambia(c, CMD_CANC_SMPL_BNZ) &&
                          Scambia(c, CMD_CANC_ISTO) &&
                          Scambia(c, CMD_WRIT_CAMP_RIS, std::string(1, '\0') + corretti.substr(0, META_CAMPIONI)) &&
                          Scambia(c, CMD_WRIT_CAMP_RIS, std::string(1, '\1') + corretti.substr(META_CAMPIONI));
    return campioni ? EsitoCaricamento::Scritto : EsitoCaricamento::Fallito;
  } catch (...) {
    return EsitoCaricamento::Fallito;
  }
}

bool VerificaFileConfigurazione(const ContestoSecondaLinea& c, const std::string& percorso) {
  F::ContenutoFileConfigurazione contenuto;
  std::string testo;
  return LeggiControllato(c, percorso, contenuto, testo, false);
}

int16_t CaricaFileConfigurazione(ContestoSecondaLinea& c, const std::string& percorso) {
  return CaricaFileConfigurazioneEsito(c, percorso) == EsitoCaricamento::Scritto ? int16_t{-1} : int16_t{0};
}

void CaricaCampioniDaFile(ContestoSecondaLinea& c, const std::string& percorso) {
  F::ContenutoFileConfigurazione contenuto;
  std::string testo;
  // A damaged file is refused, with its message, by the load that follows.
  if (!LeggiControllato(c, percorso, contenuto, testo, true)) return;
  const std::array<std::string, 4> sezioni = F::LeggiCampioni(testo);
  for (size_t k = 0; k < SEZIONE_DI_TABELLA.size(); ++k) c.TabelleEcu.CampioniEcu[k] = sezioni[SEZIONE_DI_TABELLA[k]];
}

void CaricaCompensazioniDaFile(ContestoSecondaLinea& c, const std::string& percorso) {
  F::ContenutoFileConfigurazione contenuto;
  std::string testo;
  if (!LeggiControllato(c, percorso, contenuto, testo, true)) return;
  TabelleDaDati(c.TabelleEcu, contenuto.Dati, contenuto.HaCompSmag);
}

void AdattaCilindriDefault(ContestoSecondaLinea& c, const std::string& percorso) {
  if (percorso != c.CartellaRadice + "\\LNG\\DefaultCng.Xar" && percorso != c.CartellaRadice + "\\LNG\\Default.Xar")
    return;
  RecBlocco3& blocco3 = c.Dati.Blocco3;
  const uint8_t n = CilindriDaCollaudo(c.Comm);
  const int16_t prima = blocco3.Cilindri;
  blocco3.Cilindri = n;
  blocco3.Bobine = n;
  if (prima == n) return;
  for (size_t i = 0; i < blocco3.StatoIniettori.size(); ++i) blocco3.StatoIniettori[i] = i < n ? 1 : 0;
  // The field holds the speed in rpm; the block's encoder turns it into the ECU's
  // period count with the new constant, so the switch-over speed stays.
  c.Dati.CostanteGiri = CalcolaCostanteGiri(c);
}

}  // namespace ModZU315
