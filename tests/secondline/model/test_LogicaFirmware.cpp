// The firmware check as a decision on identities, thresholds, the foreign-code count
// and the update request; the About text and its update offer.
#include <gtest/gtest.h>

#include "common/TramaEcu.h"
#include "secondline/model/LogicaFirmwareSecondaLinea.h"
#include "tests/secondline/link/BancoCollegamento.h"

using namespace LogicaFirmwareSecondaLinea;
using BancoSecondaLinea::Da;

namespace {

IdentitaFirmware Id(int16_t versione, std::string codice, int giorno = 14, int mese = 12, int anno = 2010) {
  IdentitaFirmware id;
  id.VersNum = versione;
  char v[8];
  std::snprintf(v, sizeof v, "%02d.%02d", versione / 100, versione % 100);
  id.VersStr = v;
  char d[16];
  std::snprintf(d, sizeof d, "%02d/%02d/%04d", giorno, mese, anno);
  id.DataStr = d;
  id.Giorno = static_cast<int16_t>(giorno);
  id.Mese = static_cast<int16_t>(mese);
  id.Anno = static_cast<int16_t>(anno);
  id.Codice = std::move(codice);
  id.Cliente = "CUSTA";
  return id;
}

TestiVerificaFirmware Testi() {
  TestiVerificaFirmware t;
  t.MsgFileFirmwareMancante = "<mancante>";
  t.MsgFirmwareEcuPiuRecente = "<recente>";
  t.MsgFirmwareNotaFinale = "<nota>";
  t.MsgAvvioVersione118 = "<118>";
  t.RigheDomanda121 = {"<r1>", "<r2>", "<r3>", "<r4>"};
  return t;
}

}  // namespace

TEST(LogicaFirmware, DecisioneDellaVerifica) {
  using E = EsitoVerifica;
  const struct {
    const char* Caso;
    IdentitaFirmware Ecu, File;
    int32_t Soglia118, Soglia121;
    bool Richiesta;
    E Esito;
    bool Box;
    bool RichiestaDopo;
  } casi[] = {
      {"equal versions, other dates", Id(205, "C0001", 1, 1, 2009), Id(205, "C0001", 14, 12, 2010), 150, 180, false,
       E::Accetta, false, false},
      {"codes without regard to case", Id(205, "c0001"), Id(205, "C0001"), 0, 0, false, E::Accetta, false, false},
      {"a file without a code takes any", Id(205, "X9"), Id(205, ""), 0, 0, false, E::Accetta, false, false},
      {"an ECU without a code: the update, whatever its version", Id(301, ""), Id(205, "C0001"), 0, 0, false,
       E::ApriAggiornamento, false, false},
      {"the update asked for", Id(205, "C0001"), Id(205, "C0001"), 0, 0, true, E::ApriAggiornamento, false, false},
      {"thresholds 0: an older ECU is updated", Id(105, "C0001"), Id(205, "C0001"), 0, 0, false, E::AggiornaEcuVecchia,
       false, false},
      {"below both thresholds: TS_1.18.01, unasked", Id(110, "C0001"), Id(205, "C0001"), 118, 121, false,
       E::AvviaVersione118, true, false},
      {"between the thresholds: the question", Id(119, "C0001"), Id(205, "C0001"), 118, 121, false,
       E::DomandaVersione121, true, false},
      {"at the second threshold: the update", Id(121, "C0001"), Id(205, "C0001"), 118, 121, false,
       E::AggiornaEcuVecchia, false, false},
      {"a newer ECU: the close", Id(206, "C0001"), Id(205, "C0001"), 118, 121, false, E::EcuPiuRecente, true, false},
  };
  for (const auto& k : casi) {
    IngressoVerifica in{k.Ecu, k.File, true, k.Soglia118, k.Soglia121, 0, k.Richiesta};
    const DecisioneVerifica d = Decidi(in, Testi());
    EXPECT_EQ(d.Esito, k.Esito) << k.Caso;
    EXPECT_EQ(!d.TestoBox.empty(), k.Box) << k.Caso;
    EXPECT_EQ(d.AggiornamentoFwRichiesto, k.RichiestaDopo) << k.Caso;
    EXPECT_EQ(d.NumErroriCodice, 0) << k.Caso;
  }

  // Without a usable image every identified ECU is accepted, a foreign one too, and a
  // request for the update is dropped: there is nothing to program.
  IngressoVerifica senza{Id(206, "ZZZ"), Id(0, ""), false, 118, 121, 7, true};
  const DecisioneVerifica d = Decidi(senza, Testi());
  EXPECT_EQ(d.Esito, E::Accetta);
  EXPECT_FALSE(d.AggiornamentoFwRichiesto);
  EXPECT_TRUE(d.TestoBox.empty());
}

TEST(LogicaFirmware, CodiceEstraneoInSilenzioPoiIlBoxAl22esimo) {
  IngressoVerifica in{Id(205, "C0009"), Id(205, "C0001", 1, 2, 2011), true, 0, 0, 0, false};
  for (int volta = 1; volta <= 44; ++volta) {
    const DecisioneVerifica d = Decidi(in, Testi());
    EXPECT_EQ(d.Esito, EsitoVerifica::CodiceEstraneo);
    const bool box = volta == 22 || volta == 44;
    EXPECT_EQ(!d.TestoBox.empty(), box) << volta;
    if (volta == 22) {
      EXPECT_EQ(d.TestoBox, std::string("<nota>\r\n\r\n") + RILASCIO +
                                "\r\n\r\nFirmware Ecu 02.05 14/12/2010 - 02.05 01/02/2011\r\n");
      EXPECT_EQ(d.Icona, IconaMessaggio::Critico);
      EXPECT_EQ(d.TitoloBox, " Firmware ");
    }
    in.NumErroriCodice = d.NumErroriCodice;
  }
}

TEST(LogicaFirmware, TestiDeiBox) {
  IdentitaFirmware ecu = Id(206, "C0001", 5, 6, 2012);
  // The ECU's bytes as every box quotes a value: a control byte written out, never
  // raw in the box, and nothing dropped or cut.
  ecu.Cliente = std::string("CU\x01ST\0\xFF", 7) + "B";
  IngressoVerifica in{ecu, Id(205, "C0001"), true, 0, 0, 0, false};
  EXPECT_EQ(Decidi(in, Testi()).TestoBox, std::string("<recente>\r\n\r\n") + RILASCIO +
                                              "\r\n\r\nFirmware Ecu  ver 02.06 - 05/06/2012 - CU\\x01ST\\x00\xFF"
                                              "B\r\n\r\n"
                                              "Firmware File ver 02.05 - 14/12/2010 - CUSTA\r\n");

  in.Ecu = Id(110, "C0001");
  in.Soglia118 = 118;
  const DecisioneVerifica v118 = Decidi(in, Testi());
  EXPECT_EQ(v118.TestoBox, "<nota>\r\n\r\n<118>");
  EXPECT_EQ(v118.Pulsanti, PulsantiMessaggio::Ok);
  EXPECT_EQ(v118.Icona, IconaMessaggio::Nessuna);
  EXPECT_EQ(v118.TitoloBox, "");

  in.Soglia118 = 0;
  in.Soglia121 = 121;
  const DecisioneVerifica v121 = Decidi(in, Testi());
  EXPECT_EQ(v121.TestoBox, "<r1>\r\n\r\n<r2>\r\n<r3>\r\n<r4>");
  EXPECT_EQ(v121.Pulsanti, PulsantiMessaggio::SiNo);

  // The root as the system gave it, the rest as the tool names it: one kind of
  // separator in the box.
  EXPECT_EQ(TestoImmagineAssente("/r\\BIN\\EcuInj905.frh", "<mancante>"), "/r/BIN/EcuInj905.frh \r\n<mancante>");
}

TEST(LogicaFirmware, TestoDelleInformazioni) {
  IngressoInformazioni in;
  in.Ecu = Id(205, "C0001");
  in.File = Id(206, "C0001", 1, 2, 2011);
  in.Sistema.Nome = "Linux";
  in.Sistema.Versione = "6.1";
  in.Sistema.Build = "12";
  in.Sistema.ServicePack = "6.1.12-amd64";
  in.MemoDataCollaudo = TramaEcu::CostruisciRisposta(0x30, 0, Da("1027204E0506E803D00704") + std::string(5, '\x55'));
  EXPECT_EQ(TestoInformazioni(in), std::string("\r\n") + RILASCIO +
                                       "\r\nFirmware ver 02.05 - 14/12/2010\r\n"
                                       "File          ver 02.06 - 01/02/2011\r\n\r\n"
                                       "Windows version: Linux 6.1 build 12 (6.1.12-amd64)\r\n\r\n"
                                       "ECU: 10000 20000 5 6 1000 2000 4 ");

  const struct {
    std::string Risposta;
    const char* Riga;
  } collaudi[] = {
      {TramaEcu::CostruisciRisposta(0x30, 0, Da("10272005")), "ECU: 10000 1312 0 0 0 0 0 "},
      {TramaEcu::CostruisciRisposta(0x30, 0, Da("FFFF")), "ECU: 65535 0 0 0 0 0 0 "},
      {"", "ECU: 0 0 0 0 0 0 0 "},  // offline: nothing read
  };
  for (const auto& k : collaudi) {
    in.MemoDataCollaudo = k.Risposta;
    const std::string t = TestoInformazioni(in);
    EXPECT_EQ(t.substr(t.rfind("ECU: ")), k.Riga);
  }
}

TEST(LogicaFirmware, OffertaDellAggiornamentoNelleInformazioni) {
  const struct {
    const char* Caso;
    IdentitaFirmware Ecu, File;
    bool Immagine, Offline, Offerta;
  } casi[] = {
      {"a later year", Id(205, "A", 30, 12, 2010), Id(205, "A", 1, 1, 2011), true, false, true},
      {"a later month", Id(205, "A", 30, 5, 2010), Id(205, "A", 1, 6, 2010), true, false, true},
      {"a later day", Id(205, "A", 1, 6, 2010), Id(205, "A", 2, 6, 2010), true, false, true},
      {"the same date", Id(205, "A"), Id(205, "A"), true, false, false},
      {"an earlier file", Id(205, "A", 2, 6, 2010), Id(205, "A", 1, 6, 2010), true, false, false},
      {"another version", Id(204, "A"), Id(205, "A", 1, 1, 2011), true, false, false},
      {"offline", Id(205, "A"), Id(205, "A", 1, 1, 2011), true, true, false},
      {"no image", Id(205, "A"), Id(205, "A", 1, 1, 2011), false, false, false},
  };
  for (const auto& k : casi)
    EXPECT_EQ(MostraAggiornamentoInformazioni(k.Ecu, k.File, k.Immagine, k.Offline), k.Offerta) << k.Caso;
}

// The check's texts by their places in the dictionary: the marker of the error table
// counted only from 77 on, the update section's marker found with blanks around it,
// and a dictionary that ends early leaving the texts beyond it empty.
TEST(LogicaFirmware, TestiDalDizionario) {
  std::vector<std::string> d(200);
  d[28] = "mancante";
  d[29] = "recente";
  d[30] = "nota";
  d[40] = "[END_ERROR_ECU]";  // before the error table: not the marker
  d[90] = "[END_ERROR_ECU]";
  d[115] = "118";
  d[140] = "  [Frm_UpDate] ";
  d[141] = "r1";
  d[142] = "r2";
  d[143] = "r3";
  d[144] = "r4";
  d[150] = "[Frm_UpDate]";
  d[151] = "altra";
  TestiVerificaFirmware t = TestiDaDizionario(d);
  EXPECT_EQ(t.MsgFileFirmwareMancante, "mancante");
  EXPECT_EQ(t.MsgFirmwareEcuPiuRecente, "recente");
  EXPECT_EQ(t.MsgFirmwareNotaFinale, "nota");
  EXPECT_EQ(t.MsgAvvioVersione118, "118");
  EXPECT_EQ(t.RigheDomanda121, (std::array<std::string, 4>{"r1", "r2", "r3", "r4"}));

  d.resize(143);
  t = TestiDaDizionario(d);
  EXPECT_EQ(t.RigheDomanda121, (std::array<std::string, 4>{"r1", "r2", "", ""}));
  t = TestiDaDizionario({"ZU740"});
  EXPECT_TRUE(t.MsgFileFirmwareMancante.empty());
  EXPECT_TRUE(t.MsgAvvioVersione118.empty());
}
