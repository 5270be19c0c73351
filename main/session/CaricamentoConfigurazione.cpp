/*
 * Takes a configuration file into the ECU model in memory in two phases: the whole file is read
 * and checked first, and it is applied only when no problem was found. Carica gathers the problems
 * from LeggiSezioni or VerificaSezioniOffline and, when there are none, hands the same sections to
 * Applica. The table SEZIONI_BLOCCHI drives both the check and the apply, with Modo turning the
 * load code into the bit that selects its rows. Pages hear of the loaded blocks last, after the
 * blocks, the map and the axes are in place.
 */
#include "main/session/CaricamentoConfigurazione.h"

#include <algorithm>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ModBlck.h"
#include "main/link/TabellaRetta.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/startup/FileConfigurazione.h"

using namespace ElementiBlocchi;

namespace ModConfigurazione {
namespace {

// Which codes load a section: 18 always; 17 the map and the axes; 53 the
// compensation tables and the OBD blocks 12 and 14.
enum Modi : int { M18 = 1, M17 = 2, M53 = 4 };

// Gives a single bit, so a row is selected with one AND: code 53 gives 4, which matches [COM_GAS]
// (1 | 4 = 5) but not [FW] (1). An unknown code gives 0 and matches no row.
int Modo(int32_t codice) {
  switch (codice) {
    case CP_CARICA_CONFIGURAZIONE:
      return M18;
    case CP_CARICA_CALIBRAZIONE:
      return M17;
    case CP_CARICA_COMPENSAZIONI:
      return M53;
    default:
      return 0;
  }
}

// A section that goes into a block, in the order the load applies them.
struct SezioneBlocco {
  const char* Nome;
  int32_t Blocco;
  // OR of the bits of the loads that take this section. The check and the apply must select by the
  // same bits, or a section could be applied unchecked.
  int Modi;
};
// Each decode gets the whole model, so a row may build on what an earlier one stored; mind this
// when moving rows. No row carries M17, as that load takes the map and the axes alone.
constexpr SezioneBlocco SEZIONI_BLOCCHI[] = {
    {"[FW]", BLOCCO_IDENTITA, M18},
    {"[COLL]", BLOCCO_COLLAUDO, M18},
    {"[BLK_1]", BLOCCO_TEMPO_REALE, M18},
    {"[BLK_2]", BLOCCO_STATO, M18},
    {"[BLK_3]", BLOCCO_CONFIGURAZIONE, M18},
    {"[BLK_6]", BLOCCO_SERVIZIO, M18},
    {"[BLK_DINST]", BLOCCO_ARCHIVIO_INSTALLATORE, M18},
    {"[RIT_COM]", BLOCCO_RITARDO_COMMUTAZIONE, M18},
    {"[COM_GAS]", BLOCCO_COMP_GAS, M18 | M53},
    {"[COM_RID]", BLOCCO_COMP_RIDUTTORE, M18 | M53},
    {"[COM_PRESS]", BLOCCO_COMP_PRESSIONE, M18 | M53},
    {"[COM_SMAG]", BLOCCO_COMP_SMAGRIMENTO, M18 | M53},
    {"[COM_MULTIAIR]", BLOCCO_COMP_MULTIAIR, M18 | M53},
    {"[EMULA_LAMBDA]", BLOCCO_EMULA_LAMBDA, M18},
    {"[OBD_DATA]", BLOCCO_OBD_DATA, M18 | M53},
    {"[OBD_DATA_DAT2]", BLOCCO_OBD_TEMPI, M18 | M53},
    {"[ERROR_ECU]", BLOCCO_ERRORI, M18},
    {"[FREEZE_FRAME]", BLOCCO_FREEZE_FRAME, M18},
    {"[OBD_DATA_DAT3]", BLOCCO_OBD_DAT3, M18},
    {"[OBD_DATA_VAR]", BLOCCO_OBD_DATA_VAR, M18},
    {"[OBD_ERR]", BLOCCO_OBD_ERR, M18},
    {"[OBD_INFO_ERR]", BLOCCO_OBD_INFO_ERR, M18},
};

constexpr const char* SEZIONI_MAPPA[] = {"[MAP_0]", "[MAP_1]", "[MAP_2]", "[MAP_3]", "[MAP_4]"};
// Data bytes of each chunk, by the index of SEZIONI_MAPPA: 4 x 110 + 112 = 552 for the whole map.
constexpr int LUNGHEZZE_MAPPA[] = {110, 110, 110, 110, 112};
// Both name lists are matched by index with the pointer arrays campioni and ext in Applica, so an
// entry moved here must move there too.
constexpr const char* SEZIONI_CAMPIONI[] = {"[TBenz]", "[TGas]", "[TRisult]", "[TIsto]"};
constexpr const char* SEZIONI_EXT[] = {"[TBenzExt]", "[TGasExt]", "[TRisultExt]", "[TIstoExt]"};

// The two halves of each axis vector (their data lengths are the sections' own).
struct Vettore {
  const char* Meta[2];
};
// In the order of the array vettori in Applica: RPM first, then TINJ.
constexpr Vettore VETTORI[] = {{{"[VET_RPM_0]", "[VET_RPM_1]"}}, {{"[VET_TINJ_0]", "[VET_TINJ_1]"}}};

// The data of a reply frame (after the five head bytes, without the check byte).
std::string DatiTrama(const std::string& trama) { return trama.substr(5, trama.size() - 6); }

// A line that gives no bytes becomes an empty string, which Applica takes as a section that is not
// there.
std::string Dato(const SezioniFile& s, std::string_view nome) { return Byte(s.Riga(nome)).value_or(std::string()); }

}  // namespace

// Built once, on the first call. The views point at string literals and stay valid for the whole
// run. The names of all three loads are joined, so the file is read alike for each code.
const std::vector<std::string_view>& SezioniOffline() {
  static const std::vector<std::string_view> sezioni = [] {
    std::vector<std::string_view> v;
    for (const auto& r : SEZIONI_BLOCCHI) v.emplace_back(r.Nome);
    v.emplace_back("[BLK_5]");
    for (const char* n : SEZIONI_MAPPA) v.emplace_back(n);
    for (const auto& vet : VETTORI) v.insert(v.end(), {vet.Meta[0], vet.Meta[1]});
    for (const char* n : SEZIONI_CAMPIONI) v.emplace_back(n);
    for (const char* n : SEZIONI_EXT) v.emplace_back(n);
    v.emplace_back("[BitBloccaMappa]");
    return v;
  }();
  return sezioni;
}

// Collects the problems instead of stopping at the first, so one message can list them. Sections
// the code does not use are not judged: code 17 ignores a damaged [COM_GAS], yet a bad [BLK_2]
// refuses it although that block would not be applied.
std::vector<std::string> VerificaSezioniOffline(const SezioniFile& sezioni, int32_t codice, const ModelloEcu& modello) {
  std::vector<std::string> problemi;
  const int modo = Modo(codice);
  if (modo == 0) return {"load code " + std::to_string(codice) + " is not a configuration load"};

  // Each section the code uses gets the same check as a load into the ECU (form,
  // head, length byte, checksum, command, status, fixed data lengths), so a file the
  // ECU load refuses is not taken into the program's model either. Block lengths are
  // not held to the settings file's: an older firmware's shorter blocks load.
  auto verifica = [&](std::string_view nome) {
    // Returning here keeps the general check from adding a second problem for the same section;
    // richiesta skips these names for the same reason.
    if (std::find(sezioni.SenzaDati.begin(), sezioni.SenzaDati.end(), nome) != sezioni.SenzaDati.end()) {
      problemi.push_back(std::string(nome) + " has no data line (the file ends there)");
      return;
    }
    const std::string motivo =
        FileConfigurazione::VerificaSezione(FileConfigurazione::TrovaSezione(nome), sezioni.Riga(nome), &modello, false);
    if (!motivo.empty()) problemi.push_back(std::string(nome) + ": " + motivo);
  };
  auto richiesta = [&](std::string_view nome) {
    if (sezioni.Riga(nome).empty() &&
        std::find(sezioni.SenzaDati.begin(), sezioni.SenzaDati.end(), nome) == sezioni.SenzaDati.end())
      problemi.push_back(std::string(nome) + " is missing or empty");
  };

  // Blocks 2 and 3 are in every file the loader into the ECU takes.
  richiesta("[BLK_2]");
  richiesta("[BLK_3]");
  verifica("[BLK_2]");
  verifica("[BLK_3]");
  // Blocks 2 and 3 were checked above for each code; without the exclusion code 18 would report
  // their problems twice.
  for (const auto& r : SEZIONI_BLOCCHI)
    if ((r.Modi & modo) != 0 && r.Blocco != BLOCCO_STATO && r.Blocco != BLOCCO_CONFIGURAZIONE) verifica(r.Nome);
  if ((modo & (M17 | M18)) != 0) {
    for (const char* n : SEZIONI_MAPPA) {
      richiesta(n);
      verifica(n);
    }
    for (const auto& v : VETTORI) {
      verifica(v.Meta[0]);
      verifica(v.Meta[1]);
      // Applica looks at the first half alone to decide whether a vector is there and then cuts
      // the second, where an empty string would make substr throw.
      if (sezioni.Riga(v.Meta[0]).empty() != sezioni.Riga(v.Meta[1]).empty())
        problemi.push_back(std::string(v.Meta[0]) + " and " + v.Meta[1] + " must come together");
    }
  }
  if ((modo & M18) != 0) {
    richiesta("[BLK_5]");
    verifica("[BLK_5]");
    for (const char* n : SEZIONI_CAMPIONI) verifica(n);
    for (const char* n : SEZIONI_EXT) verifica(n);
    verifica("[BitBloccaMappa]");
  }
  return problemi;
}

}  // namespace ModConfigurazione

// The objects passed by reference are not copied and must outlive this one. Without a window
// finestra_ points to the object's own finestraNulla_, so it can be used with no null test.
CaricamentoOfflineEcu::CaricamentoOfflineEcu(ModelloEcu& modello, MemorieEcu& memorie, TabelleEstese& estese,
                                             RegistroPagine& registro, const ClsLingue& dizionario,
                                             FinestraConnessione* finestra)
    : modello_(modello),
      memorie_(memorie),
      estese_(estese),
      registro_(registro),
      dizionario_(dizionario),
      finestra_(finestra ? finestra : &finestraNulla_) {}

bool CaricamentoOfflineEcu::CaricaConfigurazioneOffline(int32_t codice, const std::string& percorso) {
  return Carica(codice, percorso);
}

// True only after Applica has run. An unsupported code returns false silently; the other refusals
// show a box first.
bool CaricamentoOfflineEcu::Carica(int32_t codice, const std::string& percorso) {
  if (codice != CP_CARICA_CALIBRAZIONE && codice != CP_CARICA_CONFIGURAZIONE && codice != CP_CARICA_COMPENSAZIONI)
    return false;
  if (!ModGlobFunct::EsisteFile(percorso)) {
    Messaggi::Mostra("The configuration file cannot be found:\r\n" + Piattaforma::PercorsoNativo(percorso), PulsantiMessaggio::Ok,
                     IconaMessaggio::Critico);
    return false;
  }
  ModConfigurazione::SezioniFile sezioni;
  std::string errore;
  std::vector<std::string> problemi;
  if (!ModConfigurazione::LeggiSezioni(percorso, ModConfigurazione::SezioniOffline(), true, sezioni, errore))
    problemi.push_back(errore);
  else
    problemi = ModConfigurazione::VerificaSezioniOffline(sezioni, codice, modello_);
  if (!problemi.empty()) {
    std::string testo = "The configuration file cannot be loaded, it is damaged or incomplete:\r\n" + Piattaforma::PercorsoNativo(percorso);
    // With 23 problems the box lists 20 and ends with "(and 3 more)".
    constexpr size_t MASSIMO = 20;
    for (size_t i = 0; i < problemi.size() && i < MASSIMO; ++i) testo += "\r\n- " + problemi[i];
    if (problemi.size() > MASSIMO) testo += "\r\n(and " + std::to_string(problemi.size() - MASSIMO) + " more)";
    testo += "\r\nNothing was changed.";
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Critico);
    return false;
  }
  Applica(sezioni, codice);
  return true;
}

// Expects sections that VerificaSezioniOffline passed for this same code: the cuts at fixed
// offsets below count on it, and no step is rolled back.
void CaricamentoOfflineEcu::Applica(const ModConfigurazione::SezioniFile& sezioni, int32_t codice) {
  using namespace ModConfigurazione;
  const int modo = Modo(codice);
  ServiziPagine& p = registro_.Servizi();
  std::vector<int32_t> caricati;

  for (const auto& r : SEZIONI_BLOCCHI) {
    if ((r.Modi & modo) == 0) continue;
    const std::string trama = Dato(sezioni, r.Nome);
    // An absent section leaves its block as it was and out of caricati, so pages are not told of
    // it.
    if (trama.empty()) continue;
    RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(r.Blocco)];
    // Block 0 keeps the identity data alone; the decode sees the whole frame.
    b.UltimaRisposta = r.Blocco == BLOCCO_IDENTITA ? DatiTrama(trama) : trama;
    ModBlck::DecodificaBlocco(trama, b, modello_);
    // CostanteGiri derives from two values of block 3, so it is computed again as soon as they are
    // decoded, before the later rows.
    if (r.Blocco == BLOCCO_CONFIGURAZIONE)
      modello_.CostanteGiri = ModBlck::CalcolaCostanteGiri(b.Valore(Configurazione::NUMERO_CILINDRI),
                                                           b.Valore(Configurazione::NUMERO_BOBINE));
    // Comes after the decode, as in the connect, because the call is handed no block data of its
    // own.
    if (r.Blocco == BLOCCO_ARCHIVIO_INSTALLATORE) p.ConvertiArchivioInstallatore(true);
    caricati.push_back(r.Blocco);
  }

  if ((modo & (M17 | M18)) != 0) {
    MemorieEcu& m = memorie_;
    std::string mappa;
    // Offset 5 skips the head and the length leaves out the check byte: of a 116-byte frame, bytes
    // 5 to 114 are kept. The chunks must be joined in order, and all five were required by the
    // check.
    for (int n = 0; n < 5; ++n)
      mappa += Dato(sezioni, SEZIONI_MAPPA[n]).substr(5, static_cast<size_t>(LUNGHEZZE_MAPPA[n]));
    ModBlck::MemoriaInMappa(mappa, m.MappaGas);
    if ((modo & M18) != 0) {
      // The copy below takes as many bytes as ByteConfig holds, so the cut must never be shorter
      // than that. Code 17 leaves these bytes alone.
      const std::string zona = Dato(sezioni, "[BLK_5]").substr(5, 16);
      std::copy_n(zona.begin(), modello_.ByteConfig.size(), modello_.ByteConfig.begin());
      // Unlike the map chunks, these tables are stored with all their bytes, nothing cut off. An
      // absent one keeps its old content.
      std::string* campioni[] = {&m.CampioniBenzina, &m.CampioniGas, &m.CampioniRisultato, &m.CampioniIstogramma};
      for (int i = 0; i < 4; ++i)
        if (std::string dato = Dato(sezioni, SEZIONI_CAMPIONI[i]); !dato.empty()) *campioni[i] = dato;
      TabelleEstese& t = estese_;
      std::string* ext[] = {&t.CampioniBenzinaExt, &t.CampioniGasExt, &t.CampioniRisultatoExt,
                            &t.CampioniIstogrammaExt};
      for (int i = 0; i < 4; ++i)
        if (std::string dato = Dato(sezioni, SEZIONI_EXT[i]); !dato.empty()) *ext[i] = dato;
      if (std::string dato = Dato(sezioni, "[BitBloccaMappa]"); !dato.empty()) t.BitBloccaMappa = dato;
    }
    std::vector<uint8_t>* vettori[] = {&m.VettoreRpm, &m.VettoreTempoInj};
    for (int i = 0; i < 2; ++i) {
      const std::string prima = Dato(sezioni, VETTORI[i].Meta[0]);
      if (prima.empty()) continue;  // neither half: the vector stays
      // Each half loses its own head and check byte before joining, so two frames of 22 bytes
      // would give 16 + 16 = 32 elements.
      const std::string tutto = DatiTrama(prima) + DatiTrama(Dato(sezioni, VETTORI[i].Meta[1]));
      vettori[i]->assign(tutto.begin(), tutto.end());
    }
    // Axes that do not ascend are told by their own box; the load goes on.
    ModBlck::VerificaOrdineAssi(
        m.VettoreRpm, m.VettoreTempoInj, m.AsseRpm, m.AsseTempoInj, true,
        [this](int32_t voce) { return dizionario_.VoceDizionario(dizionario_.IdLingua(), static_cast<int16_t>(voce)); },
        finestra_->Titolo());
    // Tested after the axis check above, which is handed the axes, so a map page on screen is told
    // once that step is done.
    if (registro_.SchedaCorrente == SCHEDA_MATRICE || registro_.SchedaCorrente == SCHEDA_CARBURAZIONE)
      p.AssiMappaCambiati();
    // Works from the map just loaded, so it has to follow MemoriaInMappa.
    ModRetta::EstraiTabellaDaMatrice(m.MappaGas, m.TabellaRetta);
  }

  // Each block taken from the file is told once everything is in place: a page that
  // shows a block with the configuration bytes or the map draws them as loaded.
  for (int32_t n : caricati) registro_.BloccoAggiornato(n);
}
