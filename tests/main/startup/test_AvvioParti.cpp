// The steps of the start sequence: folders and paths, the data folder and its
// migration, the bridge's watchdog name, presets, the workstation code and the
// expected firmware identity.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/platform/File.h"
#include "common/platform/Processi.h"
#include "main/link/ModBlck.h"
#include "main/startup/AvvioPrincipale.h"
#include "main/startup/CartellaDati.h"
#include "main/startup/ModArchivioDatiInstallatore.h"
#include "main/startup/FileImpostazioni.h"
#include "main/startup/FilePreset.h"
#include "main/startup/IdentitaFirmware.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"
#include "tests/support/PonteFinto.h"

namespace {

// Built on the first call and kept until the program ends, so the reference stays valid for every
// context and path set made from it. The file names are matched by position, so a swapped pair
// would compile and show up just in the path tests below.
const DatiMarchio& MarchioProva() {
  static const DatiMarchio m{"Brimora",
                             {"SetBrm.ini", "CordBrm.exe", "dbm.diz", "dbm.con", "ConfigScBrm.ini", "GskBrimora_Hw3.frh",
                              "GskBrimora_Hw5.frh", "GskBrimora_48P.frh", "OsciSetBM.ini", "BrimTun.Txt", "xbm", "bm.tmp",
                              "cbm", "101", "102", "106"},
                             EmblemaMarchio::Normale};
  return m;
}

}  // namespace

// ---- Installation root -------------------------------------------------------------

TEST(Cartelle, RadiceDaCartellaProgramma) {
  // Each case strips the last path component twice: "/opt/gsk/bin/Brimora" gives the program
  // folder "/opt/gsk/bin" and then the root "/opt/gsk". For "/bin/Brimora" the second step leaves
  // an empty text, and an empty root is what makes ImpostaCartelle refuse, even though the program
  // folder has been filled in by then.
  struct Caso {
    const char* eseguibile;
    bool accettata;
    const char* programma;
    const char* radice;
  } casi[] = {
      {"/opt/gsk/bin/Brimora", true, "/opt/gsk/bin", "/opt/gsk"},
      {"/home/u/a/b/bin/Brimora", true, "/home/u/a/b/bin", "/home/u/a/b"},
      {"/bin/Brimora", false, "/bin", ""},  // directly below the root: refused
      {"/Brimora", false, "", ""},
      {"", false, "", ""},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.eseguibile);
    // A new context for each case, so a folder left by the previous case cannot make this one
    // pass.
    ContestoPrincipale ctx(MarchioProva(), {c.eseguibile, "", {}});
    EXPECT_EQ(ModMain::ImpostaCartelle(ctx), c.accettata);
    EXPECT_EQ(ctx.CartellaProgramma, c.programma);
    EXPECT_EQ(ctx.CartellaRadice, c.radice);
  }
}

TEST(Cartelle, RadiceVuotaRifiutataPrimaDiTutto) {
  MessaggiFinti messaggi;
  CartellaTemporanea t;
  // The executable lies directly below the file system root, which gives an empty installation
  // root. The run folder is an existing, empty one, so the last check can show that the refused
  // start left no file in it.
  ContestoPrincipale ctx(MarchioProva(), {"/bin/Brimora", t.Cartella("run"), std::optional<std::string>()});
  bool caricata = false;
  // The callback stands for the loading step. It must not run, because Main has to stop at the
  // empty root before anything that depends on the folders.
  EXPECT_EQ(ModMain::Main(ctx, [&](ContestoPrincipale&) { caricata = true; }), ModMain::EsitoMain::RadiceVuota);
  EXPECT_FALSE(caricata);
  ASSERT_EQ(messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(messaggi.Mostrati()[0].Testo, ModMain::TestoRadiceVuota(ctx));
  EXPECT_NE(messaggi.Mostrati()[0].Testo.find("/bin"), std::string::npos);
  EXPECT_EQ(ctx.Pipe.Ponte.Pid(), 0);  // no bridge started
  EXPECT_TRUE(ctx.Prima.isNull());     // nor a splash shown
  EXPECT_TRUE(Piattaforma::FileInCartella(t.File("run")).empty());
}

TEST(Percorsi, DallaRadiceEDaiNomiDelMarchio) {
  // The expected texts mix separators on purpose: the root is kept as given and the parts after it
  // are joined with backslashes. They are compared as text, so a change of separator fails here
  // even if both forms open the same file.
  PercorsiProgramma p = ModMain::CostruisciPercorsi("/r", MarchioProva().Nomi);
  EXPECT_EQ(p.PercorsoImpostazioni, "/r\\bin\\SetBrm.ini");
  EXPECT_EQ(p.PercorsoTabelle, "/r\\lng\\ConfigScBrm.ini");
  EXPECT_EQ(p.PercorsoDefaultLpg, "/r\\lng\\06 LPG_LVR21-MAPPA.xbm");
  EXPECT_EQ(p.PercorsoDefaultCng, "/r\\lng\\02 CNG_NVR21.xbm");
  EXPECT_EQ(p.PercorsoBackupConfigurazione, "/r\\bin\\bm.tmp");
  EXPECT_EQ(p.PercorsoStatoTaratura4, "/r\\Tune\\StatoTun4.Txt");
  EXPECT_EQ(p.CartellaDatiInstallazione, "/r\\Data\\");
  EXPECT_EQ(p.PercorsoCostruttori, "/r\\Data\\Costruttori.txt");
  EXPECT_EQ(p.CartellaIcone, "/r\\lng\\ico\\");
  EXPECT_EQ(p.PercorsoFirmware48P, "/r\\bin\\GskBrimora_48P.frh");
  EXPECT_EQ(p.EstensionePreset, ".xbm");
  // The extension is removed whatever its letter case, a name without it comes back as it was, and
  // a bare ".exe" leaves an empty name.
  EXPECT_EQ(ModMain::SenzaEstensioneExe("CordBrm.EXE"), "CordBrm");
  EXPECT_EQ(ModMain::SenzaEstensioneExe("CordBrm"), "CordBrm");
  EXPECT_EQ(ModMain::SenzaEstensioneExe(".exe"), "");
}

// ---- Data folder -----------------------------------------------------------------

TEST(Percorsi, DizionarioDiRiserva) {
  CartellaTemporanea c;
  const std::string lng = c.Cartella("gsk/lng") + "\\";
  // An empty answer means that no other dictionary was found. The same answer is expected further
  // on, when the folder holds the current dictionary and a .txt file, since neither is an
  // alternative.
  EXPECT_EQ(ModMain::DizionarioDiRiserva(lng, lng + "dbm.diz"), "");
  c.Scrivi("gsk/lng/dbm.diz", "x");
  c.Scrivi("gsk/lng/testo.txt", "x");
  EXPECT_EQ(ModMain::DizionarioDiRiserva(lng, lng + "dbm.diz"), "");
  c.Scrivi("gsk/lng/DTZ.DIZ", "x");
  EXPECT_EQ(ModMain::DizionarioDiRiserva(lng, lng + "dbm.diz"), lng + "DTZ.DIZ");
  // The current dictionary is recognised without regard to letter case: "dtz.diz" names the file
  // DTZ.DIZ, so that one is passed over and dbm.diz is offered. An exact comparison would offer
  // the current dictionary as its own replacement.
  EXPECT_EQ(ModMain::DizionarioDiRiserva(lng, lng + "dtz.diz"), lng + "dbm.diz");
}

TEST(CartellaDati, SenzaDocumentiLaCartellaDellInstallazione) {
  CartellaTemporanea t;
  std::string radice = t.Cartella("gsk");
  // With no documents folder the data go below the installation root. Just "gsk" was made by the
  // test, so the Data folder checked at the end was created by this call.
  auto e = ModMain::ImpostaCartellaDati(radice, std::nullopt);
  EXPECT_EQ(e.CartellaDati, radice + "\\Data\\");
  EXPECT_FALSE(e.DaDocumenti);
  EXPECT_TRUE(Piattaforma::CartellaEsiste(radice + "/Data"));
}

TEST(CartellaDati, LaVecchiaCartellaVieneCopiataSenzaSovrascrivere) {
  CartellaTemporanea t;
  std::string radice = t.Cartella("gsk");
  std::string documenti = t.Cartella("Documents");
  // Without an older folder, nothing to take over.
  auto e = ModMain::ImpostaCartellaDati(radice, documenti);
  // The data folder is made even when there is nothing to copy, and Creata reports it. The second
  // call finds the folder there and still copies, so the copying does not depend on having just
  // created it.
  EXPECT_EQ(e.CartellaDati, documenti + "\\GSK_Data\\");
  EXPECT_TRUE(e.Creata);
  EXPECT_TRUE(e.Copiati.empty());

  // The older folder is a sibling of the installation root: the root is "gsk" in the temporary
  // folder, and the old data lie in "Brimora/DATA" beside it.
  t.Scrivi("Brimora/DATA/a.txt", "vecchio a");
  t.Scrivi("Brimora/DATA/b.txt", "vecchio b");
  t.Scrivi("Brimora/DATA/c.txt", "vecchio c");
  // The user's newer copy of b (the name in another case counts as the same file).
  t.Scrivi("Documents/GSK_Data/B.TXT", "nuovo b");
  e = ModMain::ImpostaCartellaDati(radice, documenti);
  EXPECT_FALSE(e.Creata);
  EXPECT_EQ(e.Copiati, (std::vector<std::string>{"a.txt", "c.txt"}));  // c after the existing b too
  // The skipped name is reported as the old folder spells it, "b.txt", although the file that
  // blocked the copy is "B.TXT".
  EXPECT_EQ(e.Saltati, (std::vector<std::string>{"b.txt"}));
  EXPECT_EQ(LeggiTutto(t.File("Documents/GSK_Data/B.TXT")), "nuovo b");
  EXPECT_EQ(LeggiTutto(t.File("Documents/GSK_Data/c.txt")), "vecchio c");

  // The next start finds everything there and changes nothing.
  t.Scrivi("Documents/GSK_Data/a.txt", "modificato");
  e = ModMain::ImpostaCartellaDati(radice, documenti);
  EXPECT_TRUE(e.Copiati.empty());
  // All three old files are still in the old folder, so they are found again and skipped. Copying
  // leaves the source in place, which is why the rule against overwriting has to hold at every
  // start.
  EXPECT_EQ(e.Saltati.size(), 3u);
  EXPECT_EQ(LeggiTutto(t.File("Documents/GSK_Data/a.txt")), "modificato");
}

// ---- Watchdog name -----------------------------------------------------------------

TEST(ProcessoPadre, NomeSoloQuandoSiTrovaTraIProcessi) {
  PonteFinto ponte;
  // This test program is running: its name is found, whatever the letter case.
  std::string proprio = Piattaforma::PercorsoEseguibileCorrente();
  // Keeps what follows the last slash. Without a slash rfind gives npos, and npos + 1 wraps to 0,
  // so the whole text is kept.
  proprio = proprio.substr(proprio.rfind('/') + 1);
  std::string maiuscolo = proprio;
  // The cast to unsigned char comes first because toupper is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  for (char& ch : maiuscolo) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  ModMain::InviaNomeProcessoPadre(ponte, maiuscolo, 1000);
  ModMain::InviaNomeProcessoPadre(ponte, "NessunProgrammaCosi", 1000);
  // Both calls send a request. A name that is not found is sent as empty data instead of being
  // left out, while a found one goes out in the caller's spelling with ".exe" added.
  ASSERT_EQ(ponte.Richieste().size(), 2u);
  EXPECT_EQ(ponte.Richieste()[0].Comando, PIPE_PROCESSO_PADRE);
  EXPECT_EQ(ponte.Richieste()[0].Dati, maiuscolo + ".exe");
  EXPECT_EQ(ponte.Richieste()[1].Comando, PIPE_PROCESSO_PADRE);
  EXPECT_EQ(ponte.Richieste()[1].Dati, "");  // the watchdog stays off
}

// ---- Presets -----------------------------------------------------------------------

TEST(Preset, NomiEIdDaiFileDellaCartella) {
  MessaggiFinti messaggi;
  ModelloEcu modello;
  ImpostazioniProgramma imp;
  // The block table comes from the installed settings file, because the position of element 47
  // inside a block is defined there and both the encoding below and ElencaPreset need it.
  ASSERT_TRUE(ModBlck::LeggiFileImpostazioni(std::string(GSK_SOURCE_DIR) + "/data/bin/SetBrm.ini", modello, imp).Corretto());
  // Makes the value line of a [BLK_6] section whose element 47 is the given id. It works on a copy
  // of the block, so the shared table keeps its 0 and the later check can tell whether
  // ElencaPreset wrote into it.
  auto sezione = [&](int32_t id) {
    RecBloccoEcu b = modello.TabellaBlocchi[BLOCCO_SERVIZIO];
    b.ImpostaValore(47, id);
    return ::ModGlobFunct::ConvertiTestoInEsadecimale(ModBlck::CodificaBloccoComeRisposta(b, 0x6E));
  };
  CartellaTemporanea t;
  t.Scrivi("lng/01 LPG_A.xbm", "[INFO]\r\nx\r\n[BLK_6]\r\n" + sezione(31) + "\r\n[BLK_1]\r\n\r\n");
  t.Scrivi("lng/02 CNG_B-RETTA.XBM", "[BLK_6]\r\n" + sezione(7) + "\r\n");
  t.Scrivi("lng/03 senza.xbm", "[INFO]\r\n\r\n");
  // Neither this file nor the next may be listed: one has another extension, and the other is
  // named "xbm" with no dot before it. The upper-case ".XBM" above does count.
  t.Scrivi("lng/04 altro.cbm", "[BLK_6]\r\n" + sezione(9) + "\r\n");
  t.Scrivi("lng/xbm", "");
  ElencoPreset e = ModMain::ElencaPreset(modello, t.File("lng") + "\\", ".xbm");
  EXPECT_EQ(e.ElencoNomiPreset, (std::vector<std::string>{"01 LPG_A", "02 CNG_B-RETTA", "03 senza"}));
  // The two lists run in parallel, so a preset without an id must still take a place. Dropping it
  // would shift the ids of the presets after it onto the wrong names.
  EXPECT_EQ(e.ElencoIdPreset, (std::vector<int32_t>{31, 7, -1}));  // no [BLK_6]: an id no ECU has
  EXPECT_EQ(modello.TabellaBlocchi[BLOCCO_SERVIZIO].Valore(47), 0);  // the table is untouched

  std::string riga;
  EXPECT_FALSE(ModMain::LeggiRigaDopoChiave(t.Scrivi("k.txt", "a\r\n[K]"), "[K]", riga));  // key on the last line
  // The line directly after the key is the value, even when it is blank: here the answer is an
  // empty text, not the "z" that follows. A blank value is a success, while a key with no line
  // after it is a failure. The file also shows that bare line feeds are accepted.
  EXPECT_TRUE(ModMain::LeggiRigaDopoChiave(t.Scrivi("k2.txt", "[K]\n\nz\n"), "[K]", riga));
  EXPECT_EQ(riga, "");
  EXPECT_FALSE(ModMain::LeggiRigaDopoChiave(t.File("manca.txt"), "[K]", riga));
}

// ---- Workstation code ----------------------------------------------------------------

TEST(CodicePc, DisegnatoUnaVoltaERilettoDalFile) {
  CartellaTemporanea t;
  std::string documenti = t.Cartella("Documents");
  std::string codice = ModArchivioDatiInstallatore::CalcolaCodicePc(documenti);
  ASSERT_EQ(codice.size(), 8u);
  // The first three characters lie between 64 ('@') and 79 ('O'), sixteen possible values, and the
  // five after them are decimal digits.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(codice[i] >= 64 && codice[i] <= 79) << codice;
  for (int i = 3; i < 8; ++i) EXPECT_TRUE(codice[i] >= '0' && codice[i] <= '9') << codice;
  EXPECT_EQ(LeggiTutto(documenti + "/sdk_id.ini").size(), 201u);
  // The second call finds sdk_id.ini and must derive the same code from it. Drawing again would
  // give the workstation a new code at each start.
  EXPECT_EQ(ModArchivioDatiInstallatore::CalcolaCodicePc(documenti), codice);

  // The positions the code is read from; a short file reads blanks beyond its end.
  std::string testo(60, '\0');
  testo[20] = 1;
  testo[25] = 2;
  testo[30] = 15;
  testo[35] = 9;
  testo[55] = 3;
  // The letters are the values at 20, 25 and 30 plus 64: 1, 2 and 15 give "ABO". The digits are
  // the values at 35, 40, 45, 50 and 55 plus 48: 9, 0, 0, 0 and 3 give "90003".
  EXPECT_EQ(ModArchivioDatiInstallatore::CodiceDaTesto(testo), std::string("ABO90003"));
  // Positions 20 and 25 exist and hold 0, which gives '@' twice. Position 30 is already past the
  // end and counts as a blank: 32 + 64 is '`', and for the digits 32 + 48 is 'P'.
  EXPECT_EQ(ModArchivioDatiInstallatore::CodiceDaTesto(std::string(30, '\0')), std::string("@@`PPPPP"));
}

// ---- Expected firmware identity ------------------------------------------------------

namespace {

// An S2 record at the address with the data bytes, its count and checksum true.
std::string S2(uint32_t indirizzo, std::string_view dati) {
  char testa[16];
  // The count covers the three address bytes, the data and the checksum byte, hence the data size
  // plus 4.
  std::snprintf(testa, sizeof testa, "S2%02X%06X", static_cast<unsigned>(dati.size() + 4), indirizzo);
  // The checksum is the complement of the low byte of this sum. For the byte 33 at FF9000 the sum
  // is 05 + FF + 90 + 00 + 33 = 1C7, the low byte C7 gives 38, and the record is "S205FF90003338".
  unsigned somma = static_cast<unsigned>(dati.size() + 4) + (indirizzo >> 16 & 0xFF) + (indirizzo >> 8 & 0xFF) + (indirizzo & 0xFF);
  // Without the cast, a data byte from 0x80 up would be added as a negative number where char is
  // signed.
  for (char c : dati) somma += static_cast<uint8_t>(c);
  char coda[4];
  std::snprintf(coda, sizeof coda, "%02X", ~somma & 0xFF);
  return testa + ::ModGlobFunct::ConvertiTestoInEsadecimale(dati) + coda;
}

}  // namespace

TEST(IdentitaFirmware, DallImmagineDellaFamiglia) {
  CartellaTemporanea t;
  PercorsiProgramma p = ModMain::CostruisciPercorsi(t.Percorso(), MarchioProva().Nomi);
  DatiFirmware f;
  // No image file: no identity.
  EXPECT_EQ(ModMain::LeggiIdentitaFirmware(0, p, f), std::string(36, '0'));

  // Two sectors with a gap between 00FF8000 and 00FFDFFF, and a blank line between them that the
  // reader has to pass over.
  t.Scrivi("bin/Flash.ini", "H00FF0000 H00FF7FFF\r\n\r\nH00FFE000 H00FFFFFF\r\n");
  // The identity is 38 bytes long and is split below into records of 20 and 18 bytes. The second
  // starts at FFE014, which is FFE000 plus 20, so the reader must join neighbouring records.
  std::string identita = std::string("\x01\x05\x12\x03\x20\x15", 6) + std::string(32, 'A');
  std::string immagine = S2(0xFF0000, "\x11\x22") + "\r\n" + S2(0xFF9000, "\x33") + "\r\n" +  // between sectors
                         S2(0xFFE000, identita.substr(0, 20)) + "\r\n" + S2(0xFFE014, identita.substr(20)) + "\r\n";
  t.Scrivi("bin/GskBrimora_Hw3.frh", immagine);
  EXPECT_EQ(ModMain::LeggiIdentitaFirmware(0, p, f), identita);
  // The size is the distance from the first address to the last, FFFFFF minus FF0000. The image is
  // indexed the same way, from FF0000, so index 0x9000 is the address FF9000. That lies in the
  // gap, so its record is dropped and the byte keeps the filler FF.
  EXPECT_EQ(f.DimensioneFlash, 0xFFFF);
  EXPECT_EQ(static_cast<uint8_t>(f.ImmagineFirmware[0]), 0x11);
  EXPECT_EQ(static_cast<uint8_t>(f.ImmagineFirmware[0x9000]), 0xFF);

  // The key line moves the identity; a record that is not hexadecimal fails it.
  t.Scrivi("bin/GskBrimora_Hw3.frh", "[AdrFrmwarEcu]\r\n00FF0000\r\n" + immagine);
  EXPECT_EQ(ModMain::LeggiIdentitaFirmware(0, p, f).substr(0, 2), "\x11\x22");
  EXPECT_EQ(f.AdrFrmwarEcu, "00FF0000");
  // The good records come first and would be enough to give the identity, yet one malformed record
  // at the end makes the whole image count for nothing. The result is then the same 36 zeros as
  // for a missing image.
  t.Scrivi("bin/GskBrimora_Hw3.frh", immagine + "S2080XFFE000\r\n");
  EXPECT_EQ(ModMain::LeggiIdentitaFirmware(0, p, f), std::string(36, '0'));
  // The Hw5 family reads its own image and sector file.
  EXPECT_EQ(ModMain::LeggiIdentitaFirmware(1, p, f), std::string(36, '0'));
}
