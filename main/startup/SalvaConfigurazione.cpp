/*
 * Builds the text of a configuration file section by section and hands it to ScriviFile. One route
 * takes the content from the program's memory. The other reads the frames through the bridge into
 * a local array and gives the bridge its mode back before anything is written. SalvaDaEcu serves
 * both the ordinary save and the update's backup: the first may replace sections with lines of the
 * fuel default file, the second keeps what was read. A section left without content stays empty in
 * the file.
 */
#include "main/startup/SalvaConfigurazione.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <array>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "common/ui/TestoQt.h"
#include "main/link/ModBlck.h"
#include "main/link/TrasferimentoEcu.h"
#include "main/startup/ClsLingue.h"

namespace ModMain {

namespace {

using namespace FileConfigurazione;

// Replies stay raw bytes in the block table and in the arrays below, while the file and the
// table's request frames are hexadecimal text. These two helpers are the crossing points, so a
// string must be converted once and not twice.
std::string Esa(std::string_view byte) { return ModGlobFunct::ConvertiTestoInEsadecimale(byte); }
std::string Byte(std::string_view esadecimale) { return ModGlobFunct::ConvertiEsadecimaleInTesto(esadecimale); }

std::string Richiesta(uint8_t comando, std::string_view dati) { return TramaEcu::Richiesta(comando, dati); }

// The three data bytes of a chunked read: offset low, offset high, length.
std::string DatiPezzo(int offset, int lunghezza) {
  // For offset 300 (0x012C) and length 64 the bytes are 2C 01 40. The length has a single byte, so
  // a piece longer than 255 cannot be expressed.
  std::string d;
  d.push_back(static_cast<char>(offset & 0xFF));
  d.push_back(static_cast<char>(offset >> 8));
  d.push_back(static_cast<char>(lunghezza));
  return d;
}

// A synthesized frame section: the reply with its fixed length byte, or no content
// when the data do not fill that length.
std::string SezioneSintetica(int sezione, std::string_view dati) {
  // The length byte counts four more than the data: the 38 identity bytes give 42, or 0x2A.
  const DefinizioneSezione& d = Sezione(sezione);
  if (static_cast<int32_t>(dati.size()) != d.LunghezzaDati) return {};
  return Esa(TramaRisposta(d.Comando, dati, static_cast<uint8_t>(d.LunghezzaDati + 4)));
}

// A default file's line as the saved file carries it: its bytes in upper-case
// hexadecimal. A line that is not a good frame of its section gives no content.
std::string RigaDefault(const std::string& percorso, int sezione, const ModelloEcu& modello) {
  std::string riga;
  // A missing file or key and a line refused by the check all end the same way, with empty text,
  // so callers need only one test.
  if (!LeggiRigaDopoChiave(percorso, Sezione(sezione).Chiave, riga)) return {};
  if (!VerificaSezione(sezione, riga, &modello, false).empty()) return {};
  return Esa(Byte(riga));
}

// A block's last reply taken from the default file, then decoded into the table.
void BloccoDaDefault(ModelloEcu& modello, int32_t blocco, const std::string& percorso) {
  // The checked line comes back as hexadecimal and is turned into bytes again, the form
  // UltimaRisposta holds. When the default file gives nothing, the last reply is emptied but not
  // decoded, so the block's decoded values stay as they were.
  std::string risposta = Byte(RigaDefault(percorso, SezioneDelBlocco(blocco), modello));
  RecBloccoEcu& b = modello.TabellaBlocchi[static_cast<size_t>(blocco)];
  b.UltimaRisposta = risposta;
  if (!risposta.empty()) ModBlck::DecodificaBlocco(b.UltimaRisposta, b, modello);
}

// The injector states of a saved block 3 go back to the start state, so a loaded
// configuration brings the injectors in step by step; the checksum follows.
void PreparaBlk3(std::string& risposta) {
  // The last state byte touched is index 26. With at least 28 bytes the checksum sits at index 27
  // or later, so the states and the checksum never share a byte.
  if (risposta.size() < 28) return;
  risposta[26] = 1;
  // A zero stays zero and any other state becomes 1: 0 3 2 turns into 0 1 1.
  for (size_t i = 19; i <= 25; ++i)
    if (risposta[i] != 0) risposta[i] = 1;
  // Computed after the edits and over all bytes but the last, which is the checksum's own place.
  risposta.back() = static_cast<char>(ModBlck::CalcolaXor(std::string_view(risposta).substr(0, risposta.size() - 1)));
}

// Splits one vector over two consecutive sections, so prima + 1 must be the section of the second
// half. With 100 entries, 0 to 49 go to prima and 50 to 99 to prima + 1. Each half must also fill
// its section's fixed length, or SezioneSintetica leaves that section empty.
void ScriviVettore(ContenutoConfigurazione& c, int prima, const std::vector<uint8_t>& vettore, int voci) {
  if (static_cast<int>(vettore.size()) != voci) return;  // never read: no content
  std::string testo(vettore.begin(), vettore.end());
  const size_t meta = static_cast<size_t>(voci / 2);
  c.Valori[static_cast<size_t>(prima)] = SezioneSintetica(prima, testo.substr(0, meta));
  c.Valori[static_cast<size_t>(prima + 1)] = SezioneSintetica(prima + 1, testo.substr(meta));
}

// Cuts the serialized map with the same offsets and lengths that SalvaDaEcu uses for its chunked
// reads, so both routes divide the map alike. The serialized map must reach every section's
// offset, because substr throws beyond the end; a slice that comes out short gives an empty
// section.
void ScriviMappa(ContenutoConfigurazione& c, const MatriceMappa& mappa) {
  const std::string memoria = ModBlck::MappaInMemoria(mappa);
  for (int s = SEZ_MAP_0; s <= SEZ_MAP_4; ++s) {
    const DefinizioneSezione& d = Sezione(s);
    c.Valori[static_cast<size_t>(s)] =
        SezioneSintetica(s, std::string_view(memoria).substr(static_cast<size_t>(d.Offset), static_cast<size_t>(d.LunghezzaDati)));
  }
}

// The sample texts are converted as they are held, with no length check. SalvaDaEcu calls this
// after filling the sections from its own array, which has nothing for the samples. The extended
// tables are taken from Estese on both routes.
void ScriviEstese(ContenutoConfigurazione& c, const MemorieEcu& m, const TabelleEstese& e) {
  c.Valori[SEZ_TBENZ] = Esa(m.CampioniBenzina);
  c.Valori[SEZ_TGAS] = Esa(m.CampioniGas);
  c.Valori[SEZ_TRISULT] = Esa(m.CampioniRisultato);
  c.Valori[SEZ_TISTO] = Esa(m.CampioniIstogramma);
  c.Valori[SEZ_TBENZ_EXT] = Esa(e.CampioniBenzinaExt);
  c.Valori[SEZ_TGAS_EXT] = Esa(e.CampioniGasExt);
  c.Valori[SEZ_TRISULT_EXT] = Esa(e.CampioniRisultatoExt);
  c.Valori[SEZ_TISTO_EXT] = Esa(e.CampioniIstogrammaExt);
  c.Valori[SEZ_BIT_BLOCCA_MAPPA] = Esa(e.BitBloccaMappa);
}

}  // namespace

// Returns a reference into contesto.Tabelle, so it must not outlive that context.
const std::string& PercorsoDefaultCarburante(const ContestoConfigurazione& contesto) {
  return (contesto.Modello.Valore(BLOCCO_CONFIGURAZIONE, 33) & 0x20) != 0 ? contesto.Tabelle.PercorsoDefaultCng
                                                                          : contesto.Tabelle.PercorsoDefaultLpg;
}

// Without a dictionary the line simply starts at the release text.
std::string RigaInfoConfigurazione(const ContestoConfigurazione& contesto) {
  std::string riga;
  if (contesto.Dizionario) riga = contesto.Dizionario->VoceDizionario(contesto.Dizionario->IdLingua(), 0);
  riga += " 5.75.00 - 08/05/2015";
  riga += " ";
  riga += ", file created ";
  const QLocale locale;
  riga += TestoQt::AByte(locale.toString(QDate::currentDate(), QLocale::ShortFormat) + " " +
                         locale.toString(QTime::currentTime(), QLocale::LongFormat));
  const ModGlobFunct::RecVersioneWindows& v = contesto.VersioneWindows;
  riga += " OS: " + v.Nome + " " + v.Versione + " - " + v.ServicePack + " - PlatformID: " +
          std::to_string(v.IdPiattaforma) + " - BuildNo: " + v.Build;
  // The dictionary entry and the system fields may hold line breaks, and one of them would split
  // the section's single value line in two.
  std::string pulita;
  for (char c : riga)
    if (c != '\r' && c != '\n') pulita.push_back(c);
  return pulita;
}

ContenutoConfigurazione ContenutoDaMemoria(ContestoConfigurazione& contesto) {
  ModelloEcu& m = contesto.Modello;
  MemorieEcu& mem = contesto.Memorie;
  // Unsaved edits of the open map editor go into the map first.
  if (contesto.Pagine && contesto.Pagine->SchedaCorrente == SCHEDA_MATRICE)
    contesto.Pagine->Servizi().AcquisisciModificheMappa();
  // The vectors follow the axes as the editors left them (unchanged when the axes
  // are out of order: the conversion shows its own message).
  contesto.Servizi.VerificaOrdineAssi(mem, false);

  // The pending grid edits and the axis conversion had to come first, because MappaGas and the two
  // vectors are read from here on.
  ContenutoConfigurazione c;
  c.Valori[SEZ_INFO] = RigaInfoConfigurazione(contesto);
  c.Valori[SEZ_NOTE] = contesto.NoteConfigurazione;
  c.Valori[SEZ_FW] = SezioneSintetica(SEZ_FW, DatiIdentita(m));
  // The second bound covers a table that is not fully built: its absent blocks leave empty
  // sections.
  for (int32_t b = 1; b < NUMERO_BLOCCHI && b < static_cast<int32_t>(m.TabellaBlocchi.size()); ++b)
    c.Valori[static_cast<size_t>(SezioneDelBlocco(b))] = Esa(m.TabellaBlocchi[static_cast<size_t>(b)].UltimaRisposta);
  // ByteConfig holds bare data, so its frame is built here, while the block replies are stored as
  // whole frames.
  c.Valori[SEZ_BLK_5] =
      SezioneSintetica(SEZ_BLK_5, std::string(m.ByteConfig.begin(), m.ByteConfig.end()));
  ScriviMappa(c, mem.MappaGas);
  ScriviVettore(c, SEZ_VET_RPM_0, mem.VettoreRpm, VOCI_VETTORE_RPM);
  ScriviVettore(c, SEZ_VET_TINJ_0, mem.VettoreTempoInj, VOCI_VETTORE_TEMPO_INJ);
  ScriviEstese(c, mem, contesto.Estese);
  return c;
}

bool SalvaConfigurazioneDaMemoria(ContestoConfigurazione& contesto, std::string_view percorso) {
  std::string motivo;
  if (ScriviFile(percorso, ContenutoDaMemoria(contesto), &motivo)) return true;
  Messaggi::Mostra("The configuration file " + Piattaforma::PercorsoNativo(percorso) + " could not be written: " + motivo,
                   PulsantiMessaggio::Ok, IconaMessaggio::Critico);
  return false;
}

namespace {

// The writer from the ECU; fedele (the update's backup): block 2 as given, every
// section as the ECU holds it.
bool SalvaDaEcu(ContestoConfigurazione& contesto, CollegamentoPonte& ponte, std::string_view percorso,
                std::string* errore, const std::string* fedele) {
  auto fallisci = [&](std::string motivo) {
    if (errore) *errore = std::move(motivo);
    return false;
  };
  ModelloEcu& m = contesto.Modello;
  // The block constants index the table without a check further down, so a short table must stop
  // the save here.
  if (m.TabellaBlocchi.size() < static_cast<size_t>(NUMERO_BLOCCHI)) return fallisci("the block table is not built");
  // This is the identity already held, not the one read below. It decides which optional blocks
  // are requested.
  const std::string identita = DatiIdentita(m);
  const bool tester = contesto.Servizi.VerificaVersioneRichiesta(identita, "[TESTER]");
  const bool cancErrSel = contesto.Servizi.VerificaVersioneRichiesta(identita, "[CANC_ERR_SEL]");

  // The frames as read, by section; blocks 18 and 19 apart (they go to the table).
  std::array<std::string, NUMERO_SEZIONI> letto;
  std::string risposta18, risposta19;
  {
    // The braces limit the guard's life, so the bridge has left direct mode before the table or
    // the file is touched.
    ModTrasferimento::ModoDiretto modo(ponte);
    if (!modo.Attivo()) return fallisci("the bridge did not take the direct mode");
    std::string motivo;
    // The reply lands in a local first, so a failed exchange leaves the destination untouched and
    // only sets motivo.
    auto scambia = [&](std::string_view nome, std::string_view richiesta, int attesi, std::string& destinazione) {
      std::string r;
      ModTrasferimento::EsitoScambio e = ModTrasferimento::ScambiaEcu(ponte, richiesta, r, attesi);
      if (e != ModTrasferimento::EsitoScambio::Ok) {
        motivo = "reading " + std::string(nome) + " from the ECU: " + ModTrasferimento::TestoEsito(e);
        return false;
      }
      destinazione = std::move(r);
      return true;
    };
    auto sezione = [&](int s, uint8_t comando, std::string_view dati) {
      return scambia(Sezione(s).Chiave, Richiesta(comando, dati), Sezione(s).LunghezzaDati,
                     letto[static_cast<size_t>(s)]);
    };
    // Blocks use the request stored in the table, and have no fixed section length to pass, hence
    // the -1.
    auto blocco = [&](int32_t b, std::string& destinazione) {
      std::string richiesta = Byte(m.TabellaBlocchi[static_cast<size_t>(b)].Richiesta);
      if (richiesta.size() < 5) {
        motivo = "block " + std::to_string(b) + " has no request frame";
        return false;
      }
      return scambia(NomeBlocco(b), richiesta, -1, destinazione);
    };
    auto bloccoSezione = [&](int32_t b) { return blocco(b, letto[static_cast<size_t>(SezioneDelBlocco(b))]); };
    auto pezzo = [&](int s, uint8_t comando) {
      return sezione(s, comando, DatiPezzo(Sezione(s).Offset, Sezione(s).LunghezzaDati));
    };

    // The chain stops at the first failed exchange. Later steps test ok before they send, so
    // motivo keeps the reason of that first failure.
    bool ok = sezione(SEZ_FW, CMD_READ_FIRMWARE, {}) && bloccoSezione(BLOCCO_TEMPO_REALE) &&
              bloccoSezione(BLOCCO_STATO) && bloccoSezione(BLOCCO_CONFIGURAZIONE) && bloccoSezione(BLOCCO_COLLAUDO);
    for (int s = SEZ_MAP_0; ok && s <= SEZ_MAP_4; ++s) ok = pezzo(s, CMD_READ_TBL_COR);
    ok = ok && sezione(SEZ_BLK_5, CMD_READ_MEM5, {});
    for (int32_t b : {BLOCCO_RITARDO_COMMUTAZIONE, BLOCCO_COMP_RIDUTTORE, BLOCCO_COMP_GAS, BLOCCO_COMP_PRESSIONE,
                      BLOCCO_COMP_SMAGRIMENTO, BLOCCO_EMULA_LAMBDA, BLOCCO_OBD_DATA, BLOCCO_OBD_TEMPI})
      ok = ok && bloccoSezione(b);
    // Zero means success. The replies go straight into contesto.Memorie rather than letto, and are
    // not rolled back if a later exchange fails.
    if (ok && contesto.Servizi.LeggiCampioni(ponte, contesto.Memorie) != 0) {
      motivo = "reading the sample tables from the ECU failed";
      ok = false;
    }
    ok = ok && bloccoSezione(BLOCCO_ERRORI) && bloccoSezione(BLOCCO_FREEZE_FRAME) && pezzo(SEZ_VET_RPM_0, CMD_READ_RPML) &&
         pezzo(SEZ_VET_RPM_1, CMD_READ_RPML) && pezzo(SEZ_VET_TINJ_0, CMD_READ_TINJL) &&
         pezzo(SEZ_VET_TINJ_1, CMD_READ_TINJL) && bloccoSezione(BLOCCO_SERVIZIO);
    if (contesto.FirmwareAttuale().FwDatiInstallatore) ok = ok && bloccoSezione(BLOCCO_ARCHIVIO_INSTALLATORE);
    if (contesto.FirmwareAttuale().FwNuovoHw3) ok = ok && bloccoSezione(BLOCCO_COMP_MULTIAIR);
    // Kept out of letto because the ordinary save fills these two sections from the table at its
    // end.
    if (tester) ok = ok && blocco(BLOCCO_OBD_DAT3, risposta19) && blocco(BLOCCO_OBD_DATA_VAR, risposta18);
    // Only the backup reads block 20; the ordinary save uses the last reply the table already has.
    if (fedele && cancErrSel) ok = ok && bloccoSezione(BLOCCO_OBD_ERR);
    if (!ok) return fallisci(motivo);  // the guard gives the bridge its mode back
    // Asked for explicitly so that a refusal can still stop the save; leaving the scope would not
    // report it.
    if (!modo.Ripristina()) return fallisci("the bridge did not take its mode back");
  }

  if (fedele) {
    // The configuration as it stands: nothing changed, nothing from a default file.
    letto[SEZ_BLK_2] = *fedele;
    if (tester) {
      letto[SEZ_OBD_DATA_VAR] = risposta18;
      letto[SEZ_OBD_DATA_DAT3] = risposta19;
    }
    // Block 21 is not requested from the ECU, so its last reply in the table is used.
    if (cancErrSel) letto[SEZ_OBD_INFO_ERR] = m.TabellaBlocchi[BLOCCO_OBD_INFO_ERR].UltimaRisposta;
    ContenutoConfigurazione c;
    for (int s = 0; s < NUMERO_SEZIONI; ++s) c.Valori[static_cast<size_t>(s)] = Esa(letto[static_cast<size_t>(s)]);
    c.Valori[SEZ_INFO] = RigaInfoConfigurazione(contesto);
    c.Valori[SEZ_NOTE] = contesto.NoteConfigurazione;
    ScriviEstese(c, contesto.Memorie, contesto.Estese);
    std::string motivo;
    if (!ScriviFile(percorso, c, &motivo))
      return fallisci("the configuration file " + std::string(percorso) + " could not be written: " + motivo);
    // The backup updates the table only after the file is written, whereas the ordinary save does
    // so before.
    if (tester) {
      m.TabellaBlocchi[BLOCCO_OBD_DAT3].UltimaRisposta = risposta19;
      m.TabellaBlocchi[BLOCCO_OBD_DATA_VAR].UltimaRisposta = risposta18;
    }
    return true;
  }

  // Every exchange succeeded: now the table may change.
  const std::string& predefinito = PercorsoDefaultCarburante(contesto);
  if (tester) {
    m.TabellaBlocchi[BLOCCO_OBD_DAT3].UltimaRisposta = risposta19;
    m.TabellaBlocchi[BLOCCO_OBD_DATA_VAR].UltimaRisposta = risposta18;
  } else {
    BloccoDaDefault(m, BLOCCO_OBD_DATA_VAR, predefinito);
    BloccoDaDefault(m, BLOCCO_OBD_DAT3, predefinito);
  }
  // With the selective erase, blocks 20 and 21 keep the replies the table holds.
  if (!cancErrSel) {
    BloccoDaDefault(m, BLOCCO_OBD_ERR, predefinito);
    BloccoDaDefault(m, BLOCCO_OBD_INFO_ERR, predefinito);
  }
  // Works on raw bytes, so it must run before the conversion to hexadecimal.
  PreparaBlk3(letto[SEZ_BLK_3]);

  ContenutoConfigurazione c;
  for (int s = 0; s < NUMERO_SEZIONI; ++s) c.Valori[static_cast<size_t>(s)] = Esa(letto[static_cast<size_t>(s)]);
  c.Valori[SEZ_INFO] = RigaInfoConfigurazione(contesto);
  c.Valori[SEZ_NOTE] = contesto.NoteConfigurazione;
  ScriviEstese(c, contesto.Memorie, contesto.Estese);
  if (!contesto.FirmwareAttuale().FwDatiInstallatore) c.Valori[SEZ_BLK_DINST] = RigaDefault(predefinito, SEZ_BLK_DINST, m);
  // Three cases: without the firmware flag the section is empty; with it, element 50 decides. A
  // value of 0x12 has bit 0x10 and keeps the ECU's reply, while 0x02 lacks it and takes the
  // default line.
  if (!contesto.FirmwareAttuale().FwNuovoHw3)
    c.Valori[SEZ_COM_MULTIAIR].clear();
  else if ((m.Valore(BLOCCO_CONFIGURAZIONE, 50) & 0x10) == 0)
    c.Valori[SEZ_COM_MULTIAIR] = RigaDefault(predefinito, SEZ_COM_MULTIAIR, m);
  // letto has nothing for these four blocks in an ordinary save; the table now holds their final
  // replies.
  for (int32_t b : {BLOCCO_OBD_DATA_VAR, BLOCCO_OBD_DAT3, BLOCCO_OBD_ERR, BLOCCO_OBD_INFO_ERR})
    c.Valori[static_cast<size_t>(SezioneDelBlocco(b))] = Esa(m.TabellaBlocchi[static_cast<size_t>(b)].UltimaRisposta);

  // If this write fails, the table changes made above remain.
  std::string motivo;
  if (!ScriviFile(percorso, c, &motivo))
    return fallisci("the configuration file " + Piattaforma::PercorsoNativo(percorso) + " could not be written: " + motivo);
  return true;
}

}  // namespace

bool SalvaConfigurazioneDaEcu(ContestoConfigurazione& contesto, CollegamentoPonte& ponte, std::string_view percorso,
                              std::string* errore) {
  return SalvaDaEcu(contesto, ponte, percorso, errore, nullptr);
}

// The pointer's presence selects the backup, so even an empty reply for block 2 does.
bool SalvaBackupAggiornamento(ContestoConfigurazione& contesto, CollegamentoPonte& ponte, std::string_view percorso,
                              const std::string& rispostaBlocco2, std::string* errore) {
  return SalvaDaEcu(contesto, ponte, percorso, errore, &rispostaBlocco2);
}

}  // namespace ModMain
