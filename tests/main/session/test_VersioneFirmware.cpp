// The firmware check after a connect.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/platform/File.h"
#include "main/startup/IdentitaFirmware.h"
#include "tests/main/session/BancoConnessione.h"

namespace {

// Identity data: version, day, month, year (BCD), then the text.
std::string Identita(uint8_t maggiore, uint8_t minore, uint8_t giorno, uint8_t mese, uint16_t anno,
                     const std::string& prodotto = "GASINJ") {
  std::string testo = "ECU " + prodotto + " SEQ8 HW3 LPG/CNG";
  testo.resize(32, ' ');
  return std::string{static_cast<char>(maggiore), static_cast<char>(minore),    static_cast<char>(giorno),
                     static_cast<char>(mese),     static_cast<char>(anno >> 8), static_cast<char>(anno & 0xFF)} +
         testo;
}

bool Contiene(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

TEST(VerificaVersioneFirmware, EsitiPerVersioneEData) {
  const std::string immagine = Identita(0x01, 0x05, 0x12, 0x03, 0x2015);
  struct Caso {
    const char* nome;
    std::string ecu;
    std::string atteso;
    int16_t flag;
    bool pagina;
    bool chiude;
  };
  const Caso casi[] = {
      {"same release", Identita(0x01, 0x05, 0x12, 0x03, 0x2015), immagine, 0, false, false},
      {"same version, later date", Identita(0x01, 0x05, 0x13, 0x03, 0x2015), immagine, -1, false, false},
      {"same version, earlier year", Identita(0x01, 0x05, 0x12, 0x03, 0x2014), immagine, -1, false, false},
      {"older minor", Identita(0x01, 0x04, 0x12, 0x03, 0x2016), immagine, -1, true, false},
      {"older major", Identita(0x00, 0x09, 0x01, 0x01, 0x2015), Identita(0x01, 0x00, 0x01, 0x01, 0x2015), -1, true,
       false},
      {"identity too short", std::string("\x01", 1), immagine, -1, true, false},
      {"newer major", Identita(0x02, 0x00, 0x12, 0x03, 0x2015), immagine, -1, false, true},
      {"newer minor", Identita(0x01, 0x06, 0x12, 0x03, 0x2015), immagine, -1, false, true},
      {"boot loader", std::string("\x42\x01\x04\x21\x00\x66", 6), immagine, -1, true, false},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    BancoConnessione b;
    b.Connessione().VerificaVersioneFirmware(c.atteso, c.ecu);
    EXPECT_EQ(b.datiConnessione.AggiornamentoDisponibile, c.flag);
    EXPECT_EQ(Contiene(b.registro, "MenuTop2 6"), c.pagina);
    EXPECT_EQ(b.stato.RichiestaUscita, c.chiude ? 1 : 0);
    if (c.chiude) {
      ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
      const auto& m = b.messaggi.Mostrati()[0];
      EXPECT_EQ(m.Testo, "Newer ECU firmware\r\nUpdate the program");
      EXPECT_EQ(m.Icona, IconaMessaggio::Critico);
      EXPECT_EQ(m.Titolo, "Brimora");
    } else {
      EXPECT_TRUE(b.messaggi.Mostrati().empty());
    }
  }
}

// Without a firmware image for the family nothing can be offered: no ECU is sent to
// the ECU page as outdated, and the installer is told once.
TEST(VerificaVersioneFirmware, SenzaImmagineNessunAggiornamento) {
  BancoConnessione b;
  const std::string nessuna = ModMain::IdentitaFirmwareAssente();
  b.datiConnessione.AggiornamentoDisponibile = -1;
  // A search that found no ECU has nothing to tell.
  b.stato.StatoSessioneAttuale = SESSIONE_RICERCA;
  b.Connessione().VerificaVersioneFirmware(nessuna, Identita(0x01, 0x05, 0x12, 0x03, 0x2015));
  EXPECT_EQ(b.datiConnessione.AggiornamentoDisponibile, 0);
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  b.stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
  b.Connessione().VerificaVersioneFirmware(nessuna, Identita(0x01, 0x05, 0x12, 0x03, 0x2015));
  EXPECT_EQ(b.datiConnessione.AggiornamentoDisponibile, 0);
  EXPECT_FALSE(Contiene(b.registro, "MenuTop2 6"));
  ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
  // The bench's dictionary has no such entry: the connect's own words; where the file
  // goes is not known here, and no sentence says it.
  EXPECT_EQ(b.messaggi.Mostrati()[0].Testo,
            "There is no firmware image for this ECU family (Hw3): the ECU's firmware cannot be checked or updated.");
  EXPECT_EQ(b.stato.RichiestaUscita, 0);

  b.Connessione().VerificaVersioneFirmware(nessuna, Identita(0x01, 0x05, 0x12, 0x03, 0x2015));
  EXPECT_EQ(b.messaggi.Mostrati().size(), 1u);  // told once
  // An ECU without application is still shown its page.
  b.Connessione().VerificaVersioneFirmware(nessuna, b.globali.IdBootLoader);
  EXPECT_TRUE(Contiene(b.registro, "MenuTop2 6"));
  EXPECT_EQ(b.datiConnessione.AggiornamentoDisponibile, 0);
}

// The notice in the program's language, from either brand's shipped dictionary, with
// the family's hardware, the file expected and its folder joined in where the text
// holds their places.
TEST(VerificaVersioneFirmware, SenzaImmagineNellaLinguaDelProgramma) {
  const std::string italiano =
      "Non c'\xE8 alcuna immagine del firmware per questa famiglia di centraline (48P): non \xE8 possibile "
      "verificare n\xE9 aggiornare il firmware della centralina. Per verificarlo e aggiornarlo, mettere il file "
      "dell'immagine GskBrimora_48P.frh nella cartella /opt/gsk/bin.";
  const std::string inglese =
      "There is no firmware image for this ECU family (48P): the ECU's firmware cannot be checked or updated. To "
      "check and update it, put the image file GskBrimora_48P.frh into the folder /opt/gsk/bin.";
  struct Caso {
    const char* dizionario;
    int lingua;
    const std::string& testo;
  };
  const Caso casi[] = {
      {"dbm.diz", 0, italiano}, {"dbm.diz", 1, inglese}, {"dtz.diz", 0, italiano}, {"dtz.diz", 1, inglese}};
  for (const Caso& c : casi) {
    SCOPED_TRACE(std::string(c.dizionario) + " language " + std::to_string(c.lingua));
    BancoConnessione b;
    std::string testo;
    ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_SOURCE_DIR) + "/data/lng/" + c.dizionario, testo));
    b.dizionario.PathDizionario(b.cartella.Scrivi(c.dizionario, testo));
    b.dizionario.PathAttualeLingua(b.cartella.Scrivi("lingua.con", std::to_string(c.lingua) + "\r\n"));
    b.dizionario.LoadDizionario();
    ASSERT_EQ(b.dizionario.IdLingua(), c.lingua);
    b.globali.FamigliaEcu = 2;
    b.FileImmagine = [](int32_t f) { return f == 2 ? "/opt/gsk/bin/GskBrimora_48P.frh" : ""; };
    b.stato.StatoSessioneAttuale = SESSIONE_CONNESSA;
    b.Connessione().VerificaVersioneFirmware(ModMain::IdentitaFirmwareAssente(),
                                             Identita(0x01, 0x05, 0x12, 0x03, 0x2015));
    ASSERT_EQ(b.messaggi.Mostrati().size(), 1u);
    EXPECT_EQ(b.messaggi.Mostrati()[0].Testo, c.testo);
    EXPECT_EQ(b.messaggi.Mostrati()[0].Icona, IconaMessaggio::Avviso);
  }
}
