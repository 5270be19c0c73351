// The firmware identity's properties, the flash zones of Flash.ini and the image from
// small S2 files built by the test, read with the link offline (no ECU traffic); and
// the ECU's identity read from its memory zones on the scripted line.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "secondline/link/ModComm.h"
#include "tests/secondline/link/BancoCollegamento.h"

using namespace BancoSecondaLinea;

namespace {

// One S2 record: count, address, data, checksum, as a correct file holds it.
std::string S2(uint32_t indirizzo, const std::string& dati) {
  std::string b;
  b += static_cast<char>(dati.size() + 4);
  b += static_cast<char>(indirizzo >> 16);
  b += static_cast<char>(indirizzo >> 8);
  b += static_cast<char>(indirizzo);
  b += dati;
  uint32_t somma = 0;
  for (char ch : b) somma += static_cast<uint8_t>(ch);
  b += static_cast<char>(~somma & 0xFF);
  return "S2" + Hex(b);
}

struct Immagine {
  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  MessaggiFinti messaggi;
  OrologioVirtuale orologio;
  PortaFinta porta{orologio};
  ContestoSecondaLinea c{cartella.Percorso(), orologio, porta};
  Immagine() { c.Comm.ComState = COM_OFFLINE; }
  void Zone(const std::string& testo) { cartella.Scrivi("BIN/Flash.ini", testo); }
  void Firmware(const std::vector<std::string>& righe) {
    std::string t;
    for (const auto& r : righe) t += r + "\r\n";
    cartella.Scrivi("BIN/EcuInj905.frh", t);
  }
  // The two files as a message names them: their paths as the system writes them.
  std::string FlashIni() const { return cartella.Percorso() + "/BIN/Flash.ini"; }
  std::string Frh() const { return cartella.Percorso() + "/BIN/EcuInj905.frh"; }
};

constexpr const char* DUE_ZONE = "H00FF0000 H00FF7FFF\r\n\r\nH00FF8000 H00FFFFFF\r\n";

}  // namespace

TEST(Firmware, ProprietaDellIdentita) {
  OrologioVirtuale o;
  PortaFinta porta{o};
  CartellaTemporanea cartella;
  ContestoSecondaLinea c{cartella.Percorso(), o, porta};
  ClsComm& p = c.Comm;
  const struct {
    const char* Identita;
    const char* Vers;
    int VersNum;
    const char* Data;
    int Giorno, Mese, Anno;
    const char *Progetto, *Cliente, *Codice;
  } casi[] = {
      {"020514122010ABC DEF GHI", "02.05", 205, "14/12/2010", 14, 12, 2010, "ABC", "DEF", "GHI"},
      {"020514122010", "02.05", 205, "14/12/2010", 14, 12, 0, "", "", ""},
      {"0205", "00.00", 0, "00000000", 0, 0, 0, "", "", ""},
      {"", "00.00", 0, "00000000", 0, 0, 0, "", "", ""},
      {"FFFFFFFFFFFF\xFF\xFF", "FF.FF", 0, "FF/FF/FFFF", 0, 0, 0, "\xFF\xFF", "", ""},
      {"020514122010A  B C D", "02.05", 205, "14/12/2010", 14, 12, 2010, "A", "", "B"},
  };
  for (const auto& k : casi) {
    p.FirmwareEcu = k.Identita;
    p.FirmwareFle = k.Identita;
    EXPECT_EQ(p.FirmwareEcuVersStr(), k.Vers) << k.Identita;
    EXPECT_EQ(p.FirmwareEcuVersNum(), k.VersNum) << k.Identita;
    EXPECT_EQ(p.FirmwareEcuDataStr(), k.Data) << k.Identita;
    EXPECT_EQ(p.FirmwareEcuDayNum(), k.Giorno) << k.Identita;
    EXPECT_EQ(p.FirmwareEcuMonthNum(), k.Mese) << k.Identita;
    EXPECT_EQ(p.FirmwareEcuYearNum(), k.Anno) << k.Identita;
    EXPECT_EQ(p.DescProgettoEcu_ZUXXX(), k.Progetto) << k.Identita;
    EXPECT_EQ(p.DescProgettoEcu_CLIENTE(), k.Cliente) << k.Identita;
    EXPECT_EQ(p.DescProgettoEcu_CODICE(), k.Codice) << k.Identita;
    EXPECT_EQ(p.FirmwareFleVersNum(), k.VersNum) << k.Identita;
    EXPECT_EQ(p.FirmwareFleYearNum(), k.Anno) << k.Identita;
    EXPECT_EQ(p.DescProgettoFle_CODICE(), k.Codice) << k.Identita;
  }
}

TEST(Firmware, ZoneDiFlashIni) {
  Immagine m;
  m.Zone(DUE_ZONE);
  ASSERT_TRUE(ModComm::CaricaFlashIni(m.c));
  EXPECT_EQ(m.c.Comm.BFlash[0][0], 0xFF0000);
  EXPECT_EQ(m.c.Comm.BFlash[1][1], 0xFFFFFF);
  EXPECT_EQ(m.c.Comm.LargFlash, 0xFFFF);

  std::string quindici;
  for (int i = 0; i < 15; ++i) {
    char riga[32];
    std::snprintf(riga, sizeof riga, "H%08X H%08X\r\n", 0x1000 * i, 0x1000 * i + 0xFFF);
    quindici += riga;
  }
  // Each reason is one sentence naming Flash.ini by its path, the line where it has one.
  const std::string f = m.FlashIni();
  const struct {
    std::string Testo;
    std::string Motivo;
  } rifiutati[] = {
      {quindici, "Line 15 of the flash zones file " + f + " is a 15th zone: the file holds 14 at most."},
      {"", "The flash zones file " + f + " holds no zone."},
      {"H00FF8000 H00FFFFFF\r\nH00FF0000 H00FF7FFF\r\n",
       "Line 2 of the flash zones file " + f + " holds a zone out of order."},  // descending
      {"H00FF7FFF H00FF0000\r\n", "Line 1 of the flash zones file " + f + " holds a zone out of order."},
      // Cut inside its last line: the line as it stands, its control bytes written out.
      {"H00FF0000 H00FF7FFF\r\nH00FF8000 H00\x01",
       "Line 2 of the flash zones file " + f +
           " holds \"H00FF8000 H00\\x01\", which is not a zone (H and eight hexadecimal digits, twice)."},
      {"H00000000 H7FFFFFFF\r\n", "The flash zones of " + f + " reach beyond 16 MB."},
  };
  for (const auto& k : rifiutati) {
    m.Zone(k.Testo);
    std::string motivo;
    EXPECT_FALSE(ModComm::CaricaFlashIni(m.c, &motivo)) << k.Testo;
    EXPECT_EQ(motivo, k.Motivo);
  }
  std::remove(f.c_str());
  std::string motivo;
  EXPECT_FALSE(ModComm::CaricaFlashIni(m.c, &motivo));
  EXPECT_EQ(motivo, "The flash zones file " + f + " is missing.");
}

TEST(Firmware, ImmagineEIdentitaDelFile) {
  Immagine m;
  m.Zone(DUE_ZONE);
  const std::string id = Da("020614122011") + "P905 CUSTA C0002";
  m.Firmware({"S0030000FC", S2(0xFF0000, Da("0102030405")), S2(0xFFE000, id), "S804000000FB"});
  ASSERT_TRUE(ModComm::LeggiFirmwareEcu(m.c));
  const ClsComm& p = m.c.Comm;
  EXPECT_EQ(p.FirmwareEcu, "");  // offline
  ASSERT_EQ(p.TableFlashUBound(), 0xFFFF);
  EXPECT_EQ(p.TableFlash[0], 1);
  EXPECT_EQ(p.TableFlash[4], 5);
  EXPECT_EQ(p.TableFlash[5], 0xFF);
  std::string atteso = "020614122011P905 CUSTA C0002" + std::string(16, '\xFF');
  EXPECT_EQ(p.FirmwareFle, atteso);
  EXPECT_EQ(p.FirmwareFleVersNum(), 206);
  EXPECT_EQ(p.DescProgettoFle_CLIENTE(), "CUSTA");
  EXPECT_EQ(ModComm::ElencaIndirizziFirmware(m.c, m.c.PercorsoFirmware),
            (std::vector<std::string>{"FF0000", "FFE000"}));

  // The identity at the address the file names after its records.
  m.Firmware({S2(0xFF0100, id), "[AdrFrmwarEcu]", "00FF0100"});
  ASSERT_TRUE(ModComm::LeggiFirmwareEcu(m.c));
  EXPECT_EQ(p.AdrFrmwarEcu, "00FF0100");
  EXPECT_EQ(p.FirmwareFle.substr(0, 12), "020614122011");
}

// A file that holds no program, or whose identity cannot be compared with the ECU's,
// is no image: the read fails naming the file and why, and no file identity is left
// (an identity read as erased flash would otherwise pass for version 0 and close the
// tool as if the ECU were too new). An identity address whose 38 bytes run past
// either end of the image gives none: part of one would put description text where
// the version and date are.
TEST(Firmware, ImmagineSenzaProgrammaOIdentita) {
  Immagine m;
  m.Zone(DUE_ZONE);
  const std::string id = Da("020614122011") + "P905 CUSTA C0002";
  const struct {
    const char* Nome;
    std::vector<std::string> Righe;
    const char* Motivo;
  } casi[] = {
      {"vuoto", {}, "holds no S2 record"},
      {"solo intestazione", {"S0030000FC", "S804000000FB"}, "holds no S2 record"},
      {"identita cancellata", {S2(0xFF0000, Da("0102"))}, "is erased (no version or date)"},
      {"identita di FF scritti",
       {S2(0xFF0000, Da("0102")), S2(0xFFE000, std::string(6, '\xFF') + "P905")},
       "is erased (no version or date)"},
      {"cifre non decimali", {S2(0xFFE000, Da("0206141220AB") + "P905")}, "holds no version and date (0206141220AB)"},
      {"oltre la fine",
       {S2(0xFF0000, id), S2(0xFFFFF0, id.substr(0, 16)), "[AdrFrmwarEcu]", "00FFFFF0"},
       "identity at 00FFFFF0 in the image"},
      {"prima dell'inizio", {S2(0xFF0000, id), "[AdrFrmwarEcu]", "00FEFFFE"}, "identity at 00FEFFFE in the image"},
  };
  for (const auto& k : casi) {
    m.Firmware(k.Righe);
    m.c.Comm.FirmwareFle = "stale";
    std::string motivo;
    EXPECT_FALSE(ModComm::LeggiFirmwareEcu(m.c, &motivo)) << k.Nome;
    EXPECT_NE(motivo.find(k.Motivo), std::string::npos) << k.Nome << ": " << motivo;
    EXPECT_NE(motivo.find(m.Frh()), std::string::npos) << k.Nome << ": " << motivo;
    EXPECT_EQ(m.c.Comm.FirmwareFleVersNum(), 0) << k.Nome;
    EXPECT_EQ(m.c.Comm.FirmwareFle, "") << k.Nome;
  }
}

// Every record is checked before its bytes are believed: a corrupt line fails the
// load and says where, naming the image by its path. A record outside the zones may
// as well come from a Flash.ini cut short: both files are named, with the zones read.
TEST(Firmware, RecordSbagliatiFannoFallire) {
  Immagine m;
  m.Zone(DUE_ZONE);
  std::string checksum = S2(0xFF0010, Da("AABB"));
  checksum.back() = checksum.back() == '0' ? '1' : '0';
  std::string conteggio = S2(0xFF0010, Da("AABB"));
  conteggio.replace(2, 2, "07");
  const std::string frh = m.Frh();
  const struct {
    std::vector<std::string> Righe;
    std::string Motivo;
  } casi[] = {
      {{S2(0xFF0000, "\x01"), checksum}, "Line 2 of the firmware image " + frh + " has a bad checksum."},
      {{conteggio}, "Line 1 of the firmware image " + frh + " has a byte count that does not match the record."},
      {{S2(0xFE0000, "\x01")},
       "Line 1 of the firmware image " + frh +
           " writes address FE0000, outside the flash "
           "zones of " +
           m.FlashIni() + " (FF0000-FF7FFF, FF8000-FFFFFF)."},
      {{"S2GG"}, "Line 1 of the firmware image " + frh + " is not an S2 record."},
      {{"[AdrFrmwarEcu]", "00FFE000"},
       "The firmware image " + frh + " holds [AdrFrmwarEcu] without an address after it."},
      {{S2(0xFF0000, "\x01"), "[AdrFrmwarEcu]"},
       "The firmware image " + frh + " holds [AdrFrmwarEcu] without an address after it."},
  };
  for (const auto& k : casi) {
    m.Firmware(k.Righe);
    std::string motivo;
    EXPECT_FALSE(ModComm::LeggiFirmwareEcu(m.c, &motivo)) << k.Motivo;
    EXPECT_EQ(motivo, k.Motivo);
  }
  // Flash.ini cut after its first zone: the image's records beyond it say so.
  m.Zone("H00FF0000 H00FF7FFF\r\n");
  m.Firmware({S2(0xFF0000, "\x01"), S2(0xFF8000, "\x02")});
  std::string motivo;
  EXPECT_FALSE(ModComm::LeggiFirmwareEcu(m.c, &motivo));
  EXPECT_EQ(motivo, "Line 2 of the firmware image " + frh + " writes address FF8000, outside the flash zones of " +
                        m.FlashIni() + " (FF0000-FF7FFF).");
  m.Zone(DUE_ZONE);
  m.Firmware({"S0030000FC"});
  EXPECT_EQ(ModComm::ElencaIndirizziFirmware(m.c, m.c.PercorsoFirmware), std::vector<std::string>{""});
  EXPECT_EQ(ModComm::ElencaIndirizziFirmware(m.c, m.bin + "/nessuno.frh"), std::vector<std::string>{""});
  std::remove(m.cartella.File("BIN/Flash.ini").c_str());
  EXPECT_FALSE(ModComm::LeggiFirmwareEcu(m.c));
}

// An ECU that does not answer 0x21 tells its identity through two memory-zone reads.
// The identity decides whether the ECU is accepted or updated: it is built only from
// both zones read whole by their own exchanges, never from what another exchange left
// or from one zone alone.
TEST(Firmware, IdentitaDalleZoneSoloIntere) {
  const std::string identita = Da("030705062012");
  const std::string descrizione = std::string("P905 CUSTB C0003").append(16, ' ');
  const std::string zona1 = Da("00FFE00006"), zona2 = Da("00FFE00620");
  const struct {
    const char* Nome;
    std::string Zona1, Zona2;  // the replies' data; "-" no reply
    int ApertureFallite;       // the port does not reopen at once after the 0x21 tries
    std::string Attesa;
  } casi[] = {
      {"both zones", identita, descrizione, 0, "030705062012" + descrizione},
      // The restart after the 0x21 tries outlasts the first zone's wait for the line:
      // that read is never sent, the second one is answered.
      {"first zone not sent", identita, descrizione, 3, ""},
      {"first zone unanswered", "-", descrizione, 0, ""},
      {"second zone unanswered", identita, "-", 0, ""},
      {"first zone answered with the other's bytes", descrizione, descrizione, 0, ""},
      {"second zone short", identita, descrizione.substr(0, 16), 0, ""},
  };
  for (const auto& k : casi) {
    BancoCollegamento b("[Comport]\r\n1\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n1\r\n");
    b.AvviaTimer();
    ASSERT_TRUE(b.Connetti()) << k.Nome;
    size_t inviate1 = 0;
    b.porta.Ecu = [&](const std::string& r) -> std::string {
      const auto cmd = static_cast<uint8_t>(r[3]);
      if (cmd == CMD_READ_FIRMWARE) return {};
      if (cmd != CMD_READ_MEM_ZONE) return Eco(r);
      const std::string& dati = r.substr(4, 5) == zona1 ? (++inviate1, k.Zona1) : k.Zona2;
      return dati == "-" ? std::string() : Risposta(CMD_READ_MEM_ZONE, dati);
    };
    if (k.ApertureFallite) b.porta.Fallisci("ApriCom", EIO, k.ApertureFallite);
    b.c.Comm.FirmwareEcu = "stale";
    ModComm::LeggiFirmwareEcu(b.c);
    EXPECT_EQ(b.c.Comm.FirmwareEcu, k.Attesa) << k.Nome;
    EXPECT_EQ(inviate1 == 0, k.ApertureFallite > 0) << k.Nome;
    // Nothing of these reads is left for the next taker.
    EXPECT_EQ(b.c.Coda.Numero(), 0u) << k.Nome;
  }
}
