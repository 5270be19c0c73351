#include "main/startup/CaricaConfigurazione.h"

#include <algorithm>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/IdentitaEcu.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentiEcu.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/startup/ClsLingue.h"
#include "main/startup/SalvaConfigurazione.h"

namespace ModMain {

namespace {

using namespace FileConfigurazione;
using Azione = PassoCaricamento::Azione;

std::string Byte(std::string_view esadecimale) { return ModGlobFunct::ConvertiEsadecimaleInTesto(esadecimale); }

std::string Richiesta(uint8_t comando, std::string_view dati) { return TramaEcu::Richiesta(comando, dati); }

std::string Chiave(int sezione) { return std::string(Sezione(sezione).Chiave); }

bool Cng(const RecBloccoEcu& blocco3) { return (blocco3.Valore(33) & 0x20) != 0; }

// The ECU write command of each section the loader writes.
uint8_t ComandoScrittura(int sezione) {
  switch (sezione) {
    case SEZ_BLK_2: return CMD_WRT_MEM2;
    case SEZ_BLK_3: return CMD_WRT_MEM3;
    case SEZ_BLK_6: return CMD_WRIT_MEM6;
    case SEZ_BLK_DINST: return CMD_WRIT_DINST;
    case SEZ_TRISULT_EXT: return CMD_WRIT_CAMP_RIS;
    case SEZ_TBENZ_EXT: return 0x89;
    case SEZ_BIT_BLOCCA_MAPPA: return 0x84;
    case SEZ_BLK_5: return CMD_WRIT_MEM5;
    case SEZ_MAP_0: case SEZ_MAP_1: case SEZ_MAP_2: case SEZ_MAP_3: case SEZ_MAP_4: return CMD_WRT_TBL_COR;
    case SEZ_RIT_COM: return CMD_WRIT_RIT_COMM;
    case SEZ_COM_GAS: return CMD_WRITE_COMP_GAS_TEMP;
    case SEZ_COM_RID: return CMD_WRITE_COMP_RID_TEMP;
    case SEZ_COM_PRESS: return CMD_WRITE_COMP_PRES_GAS;
    case SEZ_COM_SMAG: return CMD_WRIT_CMP_SMAG;
    case SEZ_COM_MULTIAIR: return CMD_WRITE_COMP_MULTIAIR;
    case SEZ_EMULA_LAMBDA: return CMD_WRIT_EMUS;
    case SEZ_OBD_DATA: return CMD_WRIT_OBD_DATA;
    case SEZ_OBD_DATA_DAT2: return CMD_WRIT_OBD_DAT2;
    case SEZ_VET_RPM_0: case SEZ_VET_RPM_1: return CMD_WRIT_RPML;
    case SEZ_VET_TINJ_0: case SEZ_VET_TINJ_1: return CMD_WRIT_TINJL;
    case SEZ_OBD_DATA_DAT3: return 0x93;
    case SEZ_OBD_ERR: return 0x9C;
    default: return 0;
  }
}

// The sections the loader reads; every other section of a file is left alone.
constexpr int SEZIONI_CARICATE[] = {
    SEZ_FW,        SEZ_BLK_2,        SEZ_BLK_3,       SEZ_BLK_5,         SEZ_BLK_6,     SEZ_MAP_0,
    SEZ_MAP_1,     SEZ_MAP_2,        SEZ_MAP_3,       SEZ_MAP_4,         SEZ_RIT_COM,   SEZ_COM_GAS,
    SEZ_COM_RID,   SEZ_COM_PRESS,    SEZ_COM_SMAG,    SEZ_COM_MULTIAIR,  SEZ_OBD_DATA,  SEZ_OBD_DATA_DAT2,
    SEZ_EMULA_LAMBDA, SEZ_VET_RPM_0, SEZ_VET_RPM_1,   SEZ_VET_TINJ_0,    SEZ_VET_TINJ_1, SEZ_BLK_DINST,
    SEZ_TRISULT_EXT, SEZ_TBENZ_EXT,  SEZ_BIT_BLOCCA_MAPPA, SEZ_OBD_DATA_DAT3, SEZ_OBD_ERR,
};


// The data a section's line carries: the frame less head and checksum, or the raw
// bytes.
std::string DatiRiga(int sezione, std::string_view riga) {
  if (Sezione(sezione).Genere == GenereSezione::Grezza) return Byte(riga);
  return DatiSezione(riga);
}

// A block's record with a section's data decoded into it (typed decode only: a
// working copy must not move the program's derived state).
RecBloccoEcu CopiaDecodificata(const RecBloccoEcu& origine, std::string_view dati, uint8_t comando) {
  RecBloccoEcu copia = origine;
  ModBlck::DecodificaVariabili(TramaEcu::CostruisciRisposta(comando, 0, dati), copia);
  return copia;
}

// A value line of a default file that the load takes over, checked like the file's.
bool RigaDefaultValida(const ContestoConfigurazione& c, const std::string& percorso, int sezione, std::string& riga,
                       std::string& errore) {
  if (!ModMain::LeggiRigaDopoChiave(percorso, Sezione(sezione).Chiave, riga)) riga.clear();
  std::string motivo = VerificaSezione(sezione, riga, &c.Modello, false);
  if (motivo.empty()) return true;
  errore = "the default configuration file " + Piattaforma::PercorsoNativo(percorso) + ", section " + Chiave(sezione) + ": " + motivo;
  return false;
}

// An element of a block from a default file, for the update of an older file.
bool ValoreDefault(const ContestoConfigurazione& c, const std::string& percorso, int32_t blocco, int sezione,
                   int32_t elemento, int32_t& valore, std::string& errore) {
  if (CaricaBloccoDaFile(c.Modello, blocco, percorso, Sezione(sezione).Chiave, elemento, valore)) return true;
  errore = "the default configuration file " + Piattaforma::PercorsoNativo(percorso) + " gives no element " + std::to_string(elemento) +
           " in " + Chiave(sezione);
  return false;
}

std::string Codifica(const RecBloccoEcu& blocco, std::string& errore, int sezione) {
  EsitoCodifica e;
  std::string dati = ModBlck::CodificaBlocco(blocco, &e);
  if (!e.Codificabile || dati.empty()) errore = "section " + Chiave(sezione) + ": its block cannot be encoded";
  return dati;
}

// Whether a file's firmware may take its block-15, block-3 and MultiAir sections as
// they stand.
bool Compatibile(const ContestoConfigurazione& c, const std::string& rigaFw) {
  if (rigaFw.empty()) return false;
  std::string fw = Byte(rigaFw);  // a checked frame of 38 data bytes
  std::string_view identificazione = std::string_view(fw).substr(11, 24);
  const int32_t versione = static_cast<uint8_t>(fw[5]) << 8 | static_cast<uint8_t>(fw[6]);
  const std::string ecu = DatiIdentita(c.Modello);
  const std::string_view ecuIdentificazione =
      ecu.size() > 6 ? std::string_view(ecu).substr(6, 24) : std::string_view();
  const bool uguali = identificazione == ecuIdentificazione;
  const bool recente = versione >= c.Tabelle.VersioneNuovoHw3;
  if (c.FirmwareAttuale().FamigliaEcu == 1 || c.FirmwareAttuale().FamigliaEcu == 2) return uguali || recente;
  return !uguali || recente;
}

bool NomeTermina(std::string_view nome, std::string_view coda) {
  return !coda.empty() && nome.size() >= coda.size() && nome.substr(nome.size() - coda.size()) == coda;
}

bool StessoFile(std::string_view a, std::string_view b) {
  return !a.empty() && !b.empty() && Piattaforma::PercorsoNativo(a) == Piattaforma::PercorsoNativo(b);
}

// A whole file read and checked: complete, no section twice, every section what it
// should be. Nothing, with the reason, otherwise.
std::optional<SezioniLette> LeggiFileVerificato(std::string_view percorso, const ModelloEcu& m, std::string& errore) {
  std::optional<SezioniLette> letto = LeggiSezioni(percorso);
  if (!letto) {
    errore = "the file cannot be read";
    return std::nullopt;
  }
  const SezioniLette& f = *letto;
  if (f.SenzaValore >= 0) {
    errore = "section " + Chiave(f.SenzaValore) + " has no value line: the file is cut short";
    return std::nullopt;
  }
  if (!f.Duplicate.empty()) {
    errore = "section " + Chiave(f.Duplicate.front()) + " occurs more than once";
    return std::nullopt;
  }
  for (int s = 0; s < NUMERO_SEZIONI; ++s) {
    std::string motivo = VerificaSezione(s, f.Valore(s), &m, false);
    if (!motivo.empty()) {
      errore = "section " + Chiave(s) + ": " + motivo;
      return std::nullopt;
    }
  }
  // Every writer ends the file with this section: without it the file was cut short.
  if (!f.Valori[SEZ_OBD_INFO_ERR]) {
    errore = "section " + Chiave(SEZ_OBD_INFO_ERR) + " is missing: the file is incomplete";
    return std::nullopt;
  }
  return letto;
}

void MostraRifiuto(std::string_view percorso, const std::string& motivo, std::string_view esito) {
  Messaggi::Mostra("The configuration file " + Piattaforma::PercorsoNativo(percorso) + " cannot be loaded: " + motivo + ". " +
                       std::string(esito),
                   PulsantiMessaggio::Ok, IconaMessaggio::Critico);
}

}  // namespace

std::optional<PianoCaricamento> PreparaCaricamento(const ContestoConfigurazione& c, std::string_view percorso,
                                                   bool firmware, int32_t modo, std::string& errore) {
  const ModelloEcu& m = c.Modello;
  if (modo != ModoCaricamento::Calibrazione && modo != ModoCaricamento::Configurazione &&
      modo != ModoCaricamento::Compensazioni) {
    errore = "no load is asked for (command " + std::to_string(modo) + ")";
    return std::nullopt;
  }
  if (m.TabellaBlocchi.size() < static_cast<size_t>(NUMERO_BLOCCHI)) {
    errore = "the block definitions are not loaded";
    return std::nullopt;
  }
  std::optional<SezioniLette> letto = LeggiFileVerificato(percorso, m, errore);
  if (!letto) return std::nullopt;
  const SezioniLette& f = *letto;
  for (int s : {SEZ_BLK_2, SEZ_BLK_3})
    if (!f.Presente(s)) {
      errore = "section " + Chiave(s) + " is missing or empty";
      return std::nullopt;
    }

  PianoCaricamento p;
  p.Modo = modo;
  p.Firmware = firmware;
  p.Backup = StessoFile(percorso, c.PercorsoBackupConfigurazione);
  p.Preset = NomeTermina(percorso, c.EstensionePreset);
  p.RipristinoAggiornamento = p.Firmware && p.Backup;
  for (int s : SEZIONI_CARICATE) p.Dati[static_cast<size_t>(s)] = DatiRiga(s, f.Valore(s));
  auto dati = [&](int s) -> std::string& { return p.Dati[static_cast<size_t>(s)]; };
  const std::string& predefinito = PercorsoDefaultCarburante(c);
  const RecBloccoEcu& ecu3 = m.TabellaBlocchi[BLOCCO_CONFIGURAZIONE];
  const RecBloccoEcu& ecu15 = m.TabellaBlocchi[BLOCCO_SERVIZIO];
  const uint8_t leggi3 = ComandoAtteso(SEZ_BLK_3, &m), leggi6 = ComandoAtteso(SEZ_BLK_6, &m);

  // An older file brings blocks 15 and 3 and the MultiAir table up to date from the
  // fuel default file.
  p.ConfigurazioneCompatibile = Compatibile(c, f.Valore(SEZ_FW));
  if (!p.ConfigurazioneCompatibile && (p.Backup || c.FirmwareAttuale().FwNuovoHw3)) {
    if (!dati(SEZ_BLK_6).empty()) {
      RecBloccoEcu b = CopiaDecodificata(ecu15, dati(SEZ_BLK_6), leggi6);
      int32_t v = 0;
      if (!ValoreDefault(c, predefinito, BLOCCO_SERVIZIO, SEZ_BLK_6, 5, v, errore)) return std::nullopt;
      b.ImpostaValore(5, (b.Valore(5) & 0x37) | (v & 0xC8));
      for (int32_t k = 70; k <= 73; ++k) {
        if (!ValoreDefault(c, predefinito, BLOCCO_SERVIZIO, SEZ_BLK_6, k, v, errore)) return std::nullopt;
        b.ImpostaValore(k, v);
      }
      b.ImpostaValore(47, LeggiIndiceConfigurazione(c.Tabelle.RigheFileTabelle, b.Valore(47)));
      dati(SEZ_BLK_6) = Codifica(b, errore, SEZ_BLK_6);
      if (dati(SEZ_BLK_6).empty()) return std::nullopt;
    }
    RecBloccoEcu b3 = CopiaDecodificata(ecu3, dati(SEZ_BLK_3), leggi3);
    int32_t v = 0;
    if (!ValoreDefault(c, predefinito, BLOCCO_CONFIGURAZIONE, SEZ_BLK_3, 50, v, errore)) return std::nullopt;
    b3.ImpostaValore(50, (b3.Valore(50) & ~0x08) | (v & 0x08));
    b3.ImpostaValore(4, LeggiCorrezioneIniettore(c.Tabelle.RigheFileTabelle, b3.Valore(4),
                                                 static_cast<int16_t>(Cng(b3) ? -1 : 0)));
    dati(SEZ_BLK_3) = Codifica(b3, errore, SEZ_BLK_3);
    if (dati(SEZ_BLK_3).empty()) return std::nullopt;
    std::string riga;
    if (!RigaDefaultValida(c, predefinito, SEZ_COM_MULTIAIR, riga, errore)) return std::nullopt;
    dati(SEZ_COM_MULTIAIR) = DatiSezione(riga);
  }

  // Presets and the backup keep the firing-order data as "not acquired here"; every
  // block 15 goes out in the full layout of the connected ECU.
  if (!dati(SEZ_BLK_6).empty()) {
    if ((p.Backup && !p.RipristinoAggiornamento) || p.Preset) {
      RecBloccoEcu b = CopiaDecodificata(ecu15, dati(SEZ_BLK_6), leggi6);
      for (int32_t k = 77; k <= 85; ++k) b.ImpostaValore(k, b.Valore(k) | 0x80);
      dati(SEZ_BLK_6) = Codifica(b, errore, SEZ_BLK_6);
      if (dati(SEZ_BLK_6).empty()) return std::nullopt;
    }
    dati(SEZ_BLK_6) = Codifica(CopiaDecodificata(ecu15, dati(SEZ_BLK_6), leggi6), errore, SEZ_BLK_6);
    if (dati(SEZ_BLK_6).empty()) return std::nullopt;
  }

  // Block 2: no fuel request and no fuel state of the file's car; OBD is enabled
  // again only after the flash save.
  {
    std::string& d2 = dati(SEZ_BLK_2);
    if (d2.size() < 8) {
      errore = "section " + Chiave(SEZ_BLK_2) + ": " + std::to_string(d2.size()) + " data bytes are too few";
      return std::nullopt;
    }
    d2[0] = 0;
    d2[1] = 0;
    p.AbilitaObd = (d2[2] & 0x04) != 0;
    d2[2] = static_cast<char>(d2[2] & ~0x04);
    p.Marino = (d2[7] & 0x20) != 0;
  }

  // A preset fits the connected ECU's number of injector channels.
  if (p.Preset) {
    const int32_t n = m.Valore(BLOCCO_COLLAUDO, 6);
    std::string& d3 = dati(SEZ_BLK_3);
    if (d3.size() < 22) {
      errore = "section " + Chiave(SEZ_BLK_3) + ": " + std::to_string(d3.size()) + " data bytes are too few";
      return std::nullopt;
    }
    if (n >= 2 && n <= 8) {
      d3[0] = static_cast<char>(n);
      d3[1] = static_cast<char>(n);
    }
    d3[21] = 1;
    for (int k = 1; k <= 7; ++k) d3[static_cast<size_t>(21 - k)] = static_cast<uint8_t>(d3[0]) > k ? 1 : 0;
    std::string& d6 = dati(SEZ_BLK_6);
    if (!d6.empty()) {
      if (d6.size() < 28) {
        errore = "section " + Chiave(SEZ_BLK_6) + ": " + std::to_string(d6.size()) + " data bytes are too few";
        return std::nullopt;
      }
      for (int k = 0; k <= 7; ++k) {
        uint8_t b = n >= k + 1 ? 3 : 0;
        if (p.Marino) b = static_cast<uint8_t>(b & ~0x02);
        d6[static_cast<size_t>(20 + k)] = static_cast<char>(b);
      }
    }
  }

  // Block 12 of a firmware older than 27 March 2015 has the old layout: converted
  // through the block table's own block 12.
  if (!dati(SEZ_OBD_DATA).empty()) {
    std::optional<int32_t> data = ConfrontaDateFirmware(f.Valore(SEZ_FW), "42012A2100010627032015");
    if (data && *data == 2) {
      RecBloccoEcu b12 = CopiaDecodificata(m.TabellaBlocchi[BLOCCO_OBD_DATA], dati(SEZ_OBD_DATA),
                                           ComandoAtteso(SEZ_OBD_DATA, &m));
      b12.ImpostaValore(82, 5);
      b12.ImpostaValore(83, 8);
      dati(SEZ_OBD_DATA) = Codifica(b12, errore, SEZ_OBD_DATA);
      if (dati(SEZ_OBD_DATA).empty()) return std::nullopt;
      b12.UltimaRisposta = TramaEcu::CostruisciRisposta(CMD_READ_OBD_DATA, 0, dati(SEZ_OBD_DATA));
      p.Blocco12 = std::move(b12);
    }
    if (dati(SEZ_OBD_DATA).size() > 24 && !p.RipristinoAggiornamento) dati(SEZ_OBD_DATA)[24] = 0;
  }

  // Scan-tool blocks an older file lacks come from the LPG default.
  for (int s : {SEZ_OBD_DATA_DAT3, SEZ_OBD_ERR}) {
    if (!dati(s).empty() || p.RipristinoAggiornamento) continue;
    std::string riga;
    if (!RigaDefaultValida(c, c.Tabelle.PercorsoDefaultLpg, s, riga, errore)) return std::nullopt;
    dati(s) = DatiSezione(riga);
  }

  const std::string identita = DatiIdentita(m);
  p.Tester = c.Servizi.VerificaVersioneRichiesta(identita, "[TESTER]");
  p.CancErrSel = c.Servizi.VerificaVersioneRichiesta(identita, "[CANC_ERR_SEL]");

  // The first part, in sending order.
  const bool m18 = modo == ModoCaricamento::Configurazione;
  const bool m17 = modo == ModoCaricamento::Calibrazione;
  const bool m53 = modo == ModoCaricamento::Compensazioni;
  auto scrivi = [&](int s, bool condizione) {
    if (!condizione || dati(s).empty()) return;
    const DefinizioneSezione& d = Sezione(s);
    std::string dat = d.Offset >= 0 ? std::string{static_cast<char>(d.Offset & 0xFF), static_cast<char>(d.Offset >> 8),
                                                  static_cast<char>(d.LunghezzaDati)} + dati(s)
                                    : dati(s);
    p.Passi.push_back({Azione::Scrivi, s, ComandoScrittura(s), std::move(dat)});
  };
  auto meta = [&](int s, bool condizione) {  // a 240-byte table in two halves
    if (!condizione || dati(s).empty()) return;
    for (char h = 0; h < 2; ++h)
      p.Passi.push_back({Azione::Scrivi, s, ComandoScrittura(s), std::string(1, h) + dati(s).substr(static_cast<size_t>(h) * 120, 120)});
  };
  auto cancella = [&](Azione a, bool condizione) {
    if (condizione) p.Passi.push_back({a, -1, 0, {}});
  };
  scrivi(SEZ_BLK_2, m18);
  scrivi(SEZ_BLK_3, m18);
  scrivi(SEZ_BLK_6, m18);
  scrivi(SEZ_BLK_DINST, m18 && firmware);
  meta(SEZ_TRISULT_EXT, m18);
  if (m18 && p.Backup) meta(SEZ_TBENZ_EXT, true);
  cancella(Azione::CancellaCampioniBenzinaExt, m18 && !p.Backup);
  scrivi(SEZ_BIT_BLOCCA_MAPPA, m18);
  cancella(Azione::CancellaCampioniGasExt, m18);
  cancella(Azione::CancellaIstogrammaExt, m18);
  scrivi(SEZ_BLK_5, m18);
  for (int s = SEZ_MAP_0; s <= SEZ_MAP_4; ++s) scrivi(s, m17 || m18);
  scrivi(SEZ_RIT_COM, m18);
  for (int s : {SEZ_COM_GAS, SEZ_COM_RID, SEZ_COM_PRESS, SEZ_COM_SMAG}) scrivi(s, m18 || m53);
  scrivi(SEZ_COM_MULTIAIR, (m18 || m53) && c.FirmwareAttuale().FwNuovoHw3);
  scrivi(SEZ_EMULA_LAMBDA, m18);
  scrivi(SEZ_OBD_DATA, m18);
  scrivi(SEZ_OBD_DATA_DAT2, m18);
  for (int s : {SEZ_VET_RPM_0, SEZ_VET_RPM_1, SEZ_VET_TINJ_0, SEZ_VET_TINJ_1}) scrivi(s, m17 || m18);
  scrivi(SEZ_OBD_DATA_DAT3, m18 && p.Tester);
  scrivi(SEZ_OBD_ERR, m18 && p.CancErrSel);

  // Every block write must carry exactly the block's data: the ECU takes nothing
  // else, and a refusal half-way would leave a half-loaded ECU.
  for (const PassoCaricamento& passo : p.Passi) {
    if (passo.Tipo != Azione::Scrivi) continue;
    const DefinizioneSezione& d = Sezione(passo.Sezione);
    if (d.Blocco < 0) continue;  // fixed sizes were checked with the line
    int32_t attesi = LunghezzaDatiBlocco(m.TabellaBlocchi[static_cast<size_t>(d.Blocco)]);
    if (attesi < 0) {
      errore = "section " + Chiave(passo.Sezione) + ": block " + std::to_string(d.Blocco) + " has no definition";
      return std::nullopt;
    }
    if (static_cast<int32_t>(passo.Dati.size()) != attesi) {
      errore = "section " + Chiave(passo.Sezione) + ": " + std::to_string(passo.Dati.size()) +
               " data bytes instead of " + std::to_string(attesi);
      return std::nullopt;
    }
  }
  for (const PassoCaricamento& passo : p.Passi)
    if (passo.Tipo == Azione::Scrivi && Richiesta(passo.Comando, passo.Dati).empty()) {
      errore = "section " + Chiave(passo.Sezione) + ": too long for one ECU write";
      return std::nullopt;
    }
  return p;
}

namespace {

// The send phase of a load, with the failure that stopped it.
class Invio {
 public:
  Invio(ContestoConfigurazione& c, CollegamentoPonte& ponte) : c_(c), ponte_(ponte) {}

  std::string Motivo;

  bool Scambia(std::string_view nome, std::string_view richiesta, std::string* risposta = nullptr) {
    std::string r;
    ModTrasferimento::EsitoScambio e = ModTrasferimento::ScambiaEcu(ponte_, richiesta, r);
    if (e != ModTrasferimento::EsitoScambio::Ok) {
      Motivo = std::string(nome) + ": " + ModTrasferimento::TestoEsito(e);
      return false;
    }
    if (risposta) *risposta = std::move(r);
    return true;
  }
  bool Scrivi(std::string_view nome, uint8_t comando, std::string_view dati) {
    return Scambia(nome, Richiesta(comando, dati));
  }
  bool Servizio(std::string_view nome, int32_t esito) {
    if (esito == 0) return true;
    Motivo = std::string(nome) + " failed";
    return false;
  }
  // A block read into the table: stored as its last reply and decoded.
  bool LeggiBlocco(int32_t blocco) {
    RecBloccoEcu& b = c_.Modello.TabellaBlocchi[static_cast<size_t>(blocco)];
    std::string r;
    if (!Scambia(NomeBlocco(blocco), Byte(b.Richiesta), &r)) return false;
    b.UltimaRisposta = r;
    ModBlck::DecodificaBlocco(b.UltimaRisposta, b, c_.Modello);
    return true;
  }
  // The bridge's reply window in ms (rounded, held to what the bridge takes).
  bool Finestra(double millisecondi) {
    std::string r;
    if (ponte_.InviaRiceviPipe(PIPE_IMPOSTA_ATTESA_GLOBALE, ModBlck::CodificaAttesaGlobale(millisecondi).Dati, r) == 0)
      return true;
    Motivo = "the bridge did not take its reply window";
    return false;
  }

 private:
  ContestoConfigurazione& c_;
  CollegamentoPonte& ponte_;
};

bool Invia(ContestoConfigurazione& c, CollegamentoPonte& ponte, const PianoCaricamento& p, Invio& invio) {
  ServiziConfigurazione& s = c.Servizi;
  MemorieEcu& mem = c.Memorie;
  ModTrasferimento::ModoDiretto modo(ponte);
  if (!modo.Attivo()) {
    invio.Motivo = "the bridge did not take the direct mode";
    return false;
  }
  for (const PassoCaricamento& passo : p.Passi) {
    bool ok = true;
    switch (passo.Tipo) {
      case Azione::Scrivi: ok = invio.Scrivi(Sezione(passo.Sezione).Chiave, passo.Comando, passo.Dati); break;
      case Azione::CancellaCampioniBenzinaExt:
        ok = invio.Servizio("clearing the petrol table", s.CancellaCampioniBenzinaExt(ponte, c.Estese));
        break;
      case Azione::CancellaCampioniGasExt:
        ok = invio.Servizio("clearing the gas table", s.CancellaCampioniGasExt(ponte, c.Estese));
        break;
      case Azione::CancellaIstogrammaExt:
        ok = invio.Servizio("clearing the history table", s.CancellaIstogrammaExt(ponte, c.Estese));
        break;
    }
    if (!ok) return false;
  }
  if (p.Modo == ModoCaricamento::Configurazione) {
    if (!invio.Servizio("clearing the gas samples", s.CancellaCampioniGas(ponte, mem))) return false;
    if (p.Preset && !invio.Servizio("clearing the petrol samples", s.CancellaCampioniBenzina(ponte, mem))) return false;
    if (!invio.Servizio("clearing the history", s.CancellaIstogramma(ponte, mem))) return false;
    if (!invio.Servizio("clearing the adaptive table", s.AzzeraTabellaAdattiva(ponte, mem))) return false;
    if (!invio.Scrivi("clearing the fault memory", CMD_CANC_ERR, {})) return false;
    s.AttendiMicrosecondi(250000);
    if (!invio.LeggiBlocco(BLOCCO_ERRORI)) return false;
  }

  // The flash save needs the long reply window; the normal one is put back whatever
  // the save gave.
  const double normale = c.Impostazioni.AttesaGlobale_usec / 1000.0;
  if (!invio.Finestra(normale * c.Impostazioni.MolAttesaGlobale)) return false;
  const bool salvato = invio.Scrivi("saving to flash", CMD_SAVE_FLASH, {});
  const std::string motivoSalvataggio = invio.Motivo;
  if (!invio.Finestra(normale)) return false;
  if (!salvato) {
    invio.Motivo = motivoSalvataggio;
    return false;
  }

  if (p.AbilitaObd) {
    if (!invio.LeggiBlocco(BLOCCO_STATO)) return false;
    RecBloccoEcu& b2 = c.Modello.TabellaBlocchi[BLOCCO_STATO];
    b2.ImpostaValore(2, b2.Valore(2) | 0x04);
    std::string errore;
    std::string d2 = Codifica(b2, errore, SEZ_BLK_2);
    if (d2.empty()) {
      invio.Motivo = errore;
      return false;
    }
    if (!invio.Scrivi("enabling OBD", CMD_WRT_MEM2, d2)) return false;
  }
  if (!modo.Ripristina()) {
    invio.Motivo = "the bridge did not take its mode back";
    return false;
  }
  return true;
}

}  // namespace

bool CaricaConfigurazioneInEcu(ContestoConfigurazione& c, CollegamentoPonte& ponte, std::string_view percorso,
                               bool firmware, int32_t modo, std::string* errore, bool* rifiutato) {
  std::string motivo;
  std::optional<PianoCaricamento> piano = PreparaCaricamento(c, percorso, firmware, modo, motivo);
  if (rifiutato) *rifiutato = !piano;
  if (!piano) {
    MostraRifiuto(percorso, motivo, "Nothing was written to the ECU.");
    if (errore) *errore = motivo;
    return false;
  }
  // On gas the ECU is brought to petrol for the load and back afterwards, whatever
  // the load's outcome.
  bool commutato = false;
  if (c.Modello.Valore(BLOCCO_STATO, 1) != 0) {
    if (!c.Servizi.CommutaCarburante(ponte)) {
      if (errore) *errore = "the fuel could not be switched to petrol";
      return false;
    }
    commutato = true;
  }
  if (piano->Blocco12) c.Modello.TabellaBlocchi[BLOCCO_OBD_DATA] = *piano->Blocco12;
  Invio invio(c, ponte);
  const bool ok = Invia(c, ponte, *piano, invio);
  if (commutato) c.Servizi.CommutaCarburante(ponte);
  if (!ok && errore) *errore = invio.Motivo;
  return ok;
}

bool CaricaBloccoDaFile(const ModelloEcu& modello, int32_t blocco, std::string_view percorso, std::string_view chiave,
                        int32_t elemento, int32_t& valore) {
  valore = 0;
  if (blocco < 0 || blocco >= static_cast<int32_t>(modello.TabellaBlocchi.size())) return false;
  std::string riga;
  if (!LeggiRigaDopoChiave(percorso, chiave, riga) || riga.empty()) return false;
  // A known section is checked as such; any other key's line must at least be a
  // well-formed reply frame.
  const int sezione = TrovaSezione(chiave);
  if (sezione >= 0) {
    if (!VerificaSezione(sezione, riga, &modello, false).empty()) return false;
  } else if (!TramaEcu::IntegraTrama(Byte(riga))) {
    return false;
  }
  RecBloccoEcu copia = modello.TabellaBlocchi[static_cast<size_t>(blocco)];
  EsitoDecodifica e = ModBlck::DecodificaVariabili(Byte(riga), copia);
  if (elemento < 0 || elemento >= copia.NumeroVariabili()) return false;
  for (int32_t k : e.NonDecodificati)
    if (k == elemento) return false;
  valore = copia.Valore(elemento);
  return true;
}

bool LeggiVettoriAssiDaFile(std::vector<uint8_t>& rpm, std::vector<uint8_t>& tempoInj, std::string_view percorso,
                            const ClsLingue* dizionario) {
  std::optional<SezioniLette> f = LeggiSezioni(percorso);
  auto rifiuta = [&](const std::string& motivo) {
    Messaggi::Mostra("The axes of " + Piattaforma::PercorsoNativo(percorso) + " cannot be read: " + motivo, PulsantiMessaggio::Ok,
                     IconaMessaggio::Critico);
    return false;
  };
  if (!f) return rifiuta("the file cannot be read");
  const int sezioni[] = {SEZ_VET_RPM_0, SEZ_VET_RPM_1, SEZ_VET_TINJ_0, SEZ_VET_TINJ_1};
  for (int s : sezioni) {
    if (!f->Presente(s)) {
      Messaggi::Mostra(dizionario ? dizionario->VoceDizionario(dizionario->IdLingua(), 360) : std::string(),
                       PulsantiMessaggio::Ok, IconaMessaggio::Critico);
      return false;
    }
    std::string motivo = VerificaSezione(s, f->Valore(s), nullptr, false);
    if (f->SenzaValore == s || std::find(f->Duplicate.begin(), f->Duplicate.end(), s) != f->Duplicate.end())
      motivo = "the section is cut short or occurs twice";
    if (!motivo.empty()) return rifiuta("section " + Chiave(s) + ": " + motivo);
  }
  std::string r = DatiSezione(f->Valore(SEZ_VET_RPM_0)) + DatiSezione(f->Valore(SEZ_VET_RPM_1));
  std::string t = DatiSezione(f->Valore(SEZ_VET_TINJ_0)) + DatiSezione(f->Valore(SEZ_VET_TINJ_1));
  rpm.assign(r.begin(), r.end());
  tempoInj.assign(t.begin(), t.end());
  return true;
}

bool ScriviVettoriAssiDaFile(ContestoConfigurazione& c, CollegamentoPonte& ponte, std::string_view percorso) {
  std::optional<SezioniLette> f = LeggiSezioni(percorso);
  if (!f || f->SenzaValore >= 0 || !f->Duplicate.empty()) return false;
  std::vector<std::string> richieste;
  for (int s : {SEZ_VET_RPM_0, SEZ_VET_RPM_1, SEZ_VET_TINJ_0, SEZ_VET_TINJ_1}) {
    if (!f->Presente(s)) continue;
    if (!VerificaSezione(s, f->Valore(s), nullptr, false).empty()) return false;
    const DefinizioneSezione& d = Sezione(s);
    std::string dati{static_cast<char>(d.Offset), '\0', static_cast<char>(d.LunghezzaDati)};
    richieste.push_back(Richiesta(ComandoScrittura(s), dati + DatiSezione(f->Valore(s))));
  }
  Invio invio(c, ponte);
  bool scritto = true;
  for (const std::string& r : richieste)
    if (!(scritto = invio.Scambia("axis vector", r))) break;
  // Read back whatever happened, so that the memories say what the ECU holds.
  std::vector<uint8_t> rpm = c.Memorie.VettoreRpm, tempo = c.Memorie.VettoreTempoInj;
  if (c.Servizi.TrasferisciVettoriAssi(ponte, rpm, tempo, false) != 0) return false;
  c.Memorie.VettoreRpm = std::move(rpm);
  c.Memorie.VettoreTempoInj = std::move(tempo);
  c.Servizi.VerificaOrdineAssi(c.Memorie, true);
  return scritto;
}

bool CaricaMappaDaFile(std::string_view percorso, MatriceMappa& mappa, TabellaCorrezioni& tabella,
                       ServiziConfigurazione& servizi) {
  std::optional<SezioniLette> f = LeggiSezioni(percorso);
  if (!f) return false;
  for (int s = SEZ_MAP_0; s <= SEZ_MAP_4; ++s) {
    bool dubbia = f->SenzaValore == s || std::find(f->Duplicate.begin(), f->Duplicate.end(), s) != f->Duplicate.end();
    if (dubbia || !VerificaSezione(s, f->Valore(s), nullptr, false).empty()) return false;
  }
  std::string memoria = ModBlck::MappaInMemoria(mappa);
  for (int s = SEZ_MAP_0; s <= SEZ_MAP_4; ++s) {
    if (!f->Presente(s)) continue;  // its cells keep their value
    const DefinizioneSezione& d = Sezione(s);
    memoria.replace(static_cast<size_t>(d.Offset), static_cast<size_t>(d.LunghezzaDati), DatiSezione(f->Valore(s)));
  }
  ModBlck::MemoriaInMappa(memoria, mappa);
  servizi.EstraiTabellaDaMatrice(mappa, tabella);
  return true;
}

}  // namespace ModMain
