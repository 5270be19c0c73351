// The scan tool's description files: PIDs, trouble-code lines, info types, the
// language column, and the shipped files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "main/link/CodiciDtc.h"
#include "main/session/DescrizioniTester.h"

using namespace ModTester;

namespace {

class MessaggiRegistrati final : public ServizioMessaggi {
 public:
  RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio p, IconaMessaggio,
                           const std::string& titolo) override {
    Testi.push_back(titolo + "|" + testo);
    return Messaggi::PrimoPulsante(p);
  }
  std::vector<std::string> Testi;
};

struct Registro {
  Registro() { Messaggi::ImpostaServizio(&m); }
  ~Registro() { Messaggi::ImpostaServizio(nullptr); }
  MessaggiRegistrati m;
};

TabellaPid Leggi(const std::string& testo, ProblemiLettura* problemi = nullptr) {
  TabellaPid t;
  ProblemiLettura p = LeggiDescrizioniPid(testo, t);
  if (problemi) *problemi = p;
  return t;
}

}  // namespace

TEST(DescrizioniPid, RecordESezioni) {
  // No section at all: one empty record.
  TabellaPid t = Leggi("_____VERSIONE\r\n1.0\r\nNOME_IT=x\r\n");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Pid, 0);
  EXPECT_EQ(t[0].Nomi, std::vector<std::string>{""});
  ASSERT_EQ(t[0].Stati.size(), 1u);
  EXPECT_EQ(t[0].Stati[0].Condizione, "");
  EXPECT_EQ(t[0].Stati[0].Testi, std::vector<std::string>{""});

  // One record per header, none extra; names by the slot rule, an empty first name
  // leaving column 0 to the next; lower-case prefixes, exact field keys.
  t = Leggi(
      "  [Speed]  \r\nNOME_IT=\r\nnome_it=Velocita\r\nNome_EN=Speed\r\nPID=13\r\npid=99\r\nMASK=0xFF000000\r\n"
      "FNCT=RAP_INT,-40,1\r\nMETRIC=0_km/h\r\n[Load]\nPID=&H04\nFNCT=RAP_SNG,0,100/255\n[Other]\nFNCT=rap_int,x,abc\n");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].Nomi, (std::vector<std::string>{"Velocita", "Speed"}));
  EXPECT_EQ(t[0].Pid, 13);
  EXPECT_EQ(t[0].Maschera, "0xFF000000");
  EXPECT_EQ(t[0].Rappresentazione, RAP_INT);
  EXPECT_FLOAT_EQ(t[0].Offset, -40);
  EXPECT_FLOAT_EQ(t[0].Guadagno, 1);
  EXPECT_EQ(t[0].Unita, "0_km/h");
  EXPECT_EQ(t[1].Pid, 4);
  EXPECT_EQ(t[1].Rappresentazione, RAP_SNG);
  EXPECT_FLOAT_EQ(t[1].Guadagno, static_cast<float>(100.0 / 255.0));
  EXPECT_EQ(t[2].Rappresentazione, RAP_BIT);  // the keyword in lower case
  EXPECT_FLOAT_EQ(t[2].Offset, 0);
  EXPECT_FLOAT_EQ(t[2].Guadagno, 1);
}

TEST(DescrizioniPid, StatiETesti) {
  ProblemiLettura p;
  TabellaPid t = Leggi(
      "[Status]\r\nPID=1\r\nSTATO_A=MIL & &H80 Bit == 128\r\nPOS_0=acceso\r\nPOS_0=on\r\nstato_b=MIL & 128 Bit <> "
      "128\r\n"
      "POS_1x=spento\r\nPOS_2=nowhere\r\nPOS_=lost\r\n",
      &p);
  ASSERT_EQ(t[0].Stati.size(), 2u);
  EXPECT_EQ(t[0].Stati[0].Condizione, "MIL & &H80 Bit == 128");  // "==" kept after the first "="
  EXPECT_EQ(t[0].Stati[0].Testi, (std::vector<std::string>{"acceso", "on"}));
  EXPECT_EQ(t[0].Stati[1].Testi, (std::vector<std::string>{"spento"}));
  // POS_2 names a state that does not exist; "POS_" alone has no digit and goes to
  // the state of the last good digit (2 again), so both are reported and stored nowhere.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NE(p[0].find("line 8"), std::string::npos);
  EXPECT_NE(p[1].find("line 9"), std::string::npos);

  // Malformed conditions are reported at load.
  Leggi(
      "[X]\r\nSTATO_A=MIL & 128\r\nSTATO_B=MIL & x Bit == 1\r\nSTATO_C=A & 1 B >= 1\r\n"
      "STATO_D=MIL & 99999999999999999999 Bit == 1\r\n",
      &p);
  EXPECT_EQ(p.size(), 4u);
  // A mask beyond 64 bits is no mask; the widest real one (four data bytes) is.
  EXPECT_FALSE(LeggiCondizione("MIL & 99999999999999999999 Bit == 1"));
  const auto largo = LeggiCondizione("MIL & &HFFFFFFFF Bit <> 0");
  ASSERT_TRUE(largo);
  EXPECT_EQ(largo->Maschera, 0xFFFFFFFFLL);
  EXPECT_FALSE(largo->Uguale);
}

TEST(DescrizioniPid, DoppioniVersioneEGuasti) {
  TabellaPid t = Leggi("[a]\nPID=12\n[b]\nPID=12\n[c]\nPID=13\n[d]\nPID=7\n[e]\nPID=7\n[f]\nPID=7\n");
  std::vector<int32_t> d;
  for (const RecPid& r : t) d.push_back(r.Doppione);
  EXPECT_EQ(d, (std::vector<int32_t>{1, 3, 0, 1, 3, 3}));

  // "_____VERSIONE" consumes the next line, a header included: its entries go to the
  // record before.
  t = Leggi("[a]\nPID=1\n_____VERSIONE\n[b]\nPID=2\n");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].Pid, 2);

  ProblemiLettura p;
  t = Leggi("PID=5\n[a]\nPID=300\nFNCT=RAP_INT,1\nFNCT=RAP_INT,0,4/0\n_____VERSIONE", &p);
  EXPECT_EQ(t[0].Pid, 0);
  EXPECT_FLOAT_EQ(t[0].Offset, 0);
  EXPECT_FLOAT_EQ(t[0].Guadagno, 1);  // a division by zero keeps 1
  EXPECT_EQ(p.size(), 5u);            // entry before any section, PID out of range, short FNCT, x/0, version at the end

  // A second reading gives the same table.
  const std::string testo = "[a]\nNOME_1=x\nNOME_2=y\nPID=1\n[b]\nPID=1\n";
  EXPECT_EQ(Leggi(testo).size(), Leggi(testo).size());
  EXPECT_EQ(Leggi(testo)[0].Nomi, (std::vector<std::string>{"x", "y"}));
}

TEST(DescrizioniDtc, RigheDiDescrizione) {
  const std::vector<std::string> d = LeggiDescrizioniDtc(
      "  P0123 Throttle high  \r\nP0124Throttle low\r\n\r\nP01XX Fuel metering\r\nXXXX\r\n");
  EXPECT_EQ(d, (std::vector<std::string>{"P0123 Throttle high", "P01XX Fuel metering"}));
}

TEST(DescrizioniInfo, Record) {
  TabellaTipiInfo t;
  ProblemiLettura p = LeggiDescrizioniInfo(
      "NOME_0=early\r\n[1]\r\nNOME_0=VIN\r\nnome_1=ignored\r\nNOME_1=VIN "
      "en\r\nINFOTYPE=2\r\nMASK=FF\r\n[2]\r\nINFOTYPE=999\r\n",
      t);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].Nomi, (std::vector<std::string>{"VIN", "VIN en"}));
  EXPECT_EQ(t[0].TipoInfo, 2);
  EXPECT_EQ(t[0].Maschera, "FF");
  EXPECT_EQ(t[1].TipoInfo, 0);
  EXPECT_EQ(p.size(), 2u);
  // Read again: the same records, not doubled.
  LeggiDescrizioniInfo("[1]\nNOME_0=a\n", t);
  EXPECT_EQ(t.size(), 1u);
}

TEST(DescrizioniPid, ColonnaLingua) {
  const std::string testo = "________=0=IT\r\n________=1=en\r\n________=x=FR\r\n________=2=DE \r\n";
  EXPECT_EQ(LeggiColonnaLingua(testo, "it"), 0);
  EXPECT_EQ(LeggiColonnaLingua(testo, "EN"), 1);
  EXPECT_EQ(LeggiColonnaLingua(testo, "FR"), 4);  // not a number
  EXPECT_EQ(LeggiColonnaLingua(testo, "DE"), 4);  // a trailing blank prevents the match
  EXPECT_EQ(LeggiColonnaLingua(testo, ""), 0);    // an empty code matches the first line
  EXPECT_EQ(LeggiColonnaLingua("PID=1\r\n", "IT"), 4);
}

TEST(DescrizioniPid, FileMancantiEProblemiInUnSoloMessaggio) {
  Registro r;
  const std::string cartella = testing::TempDir() + "/scan_mancanti";
  Piattaforma::CreaCartella(cartella);
  Piattaforma::CreaCartella(cartella + "/LNG");
  Piattaforma::CancellaFile(cartella + "/LNG/PIDs$01$02.ini");
  TabellaPid pid = {RecPid{}};
  pid[0].Pid = 42;
  std::string percorso;
  CaricaDescrizioniPid(pid, percorso, cartella);
  EXPECT_EQ(percorso, cartella + "\\LNG\\PIDs$01$02.ini");
  ASSERT_EQ(r.m.Testi.size(), 1u);
  // The message shows the path as the system writes it.
  EXPECT_EQ(r.m.Testi[0], "FileExist|" + Piattaforma::PercorsoNativo(percorso) + ": file not found");
  EXPECT_EQ(r.m.Testi[0].find('\\'), std::string::npos);
  EXPECT_EQ(pid[0].Pid, 42);  // left as it was

  ASSERT_TRUE(Piattaforma::ScriviFileAtomico(cartella + "/LNG/PIDs$01$02.ini", "[a]\r\nPID=x\r\nPID=999\r\n"));
  percorso.clear();
  CaricaDescrizioniPid(pid, percorso, cartella);
  ASSERT_EQ(r.m.Testi.size(), 2u);  // one box for both bad lines
  EXPECT_NE(r.m.Testi[1].find("line 2"), std::string::npos);
  EXPECT_NE(r.m.Testi[1].find("line 3"), std::string::npos);

  std::vector<std::string> dtc = {"P0000 kept"};
  percorso.clear();
  CaricaDescrizioniDtc(dtc, percorso, cartella);
  EXPECT_EQ(r.m.Testi.size(), 3u);
  EXPECT_EQ(dtc, std::vector<std::string>{"P0000 kept"});
  EXPECT_EQ(CaricaColonnaLingua("", cartella + "/none", "IT"), 4);
}

TEST(DescrizioniTester, FileInstallati) {
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_DATI_LNG) + "/PIDs$01$02.ini", testo));
  TabellaPid pid;
  EXPECT_TRUE(LeggiDescrizioniPid(testo, pid).empty());
  EXPECT_EQ(LeggiColonnaLingua(testo, "IT"), 0);
  EXPECT_EQ(LeggiColonnaLingua(testo, "EN"), 1);
  for (int fisso : {0x01, 0x03, 0x04, 0x06, 0x07, 0x08, 0x09, 0x02}) {
    const auto r = std::find_if(pid.begin(), pid.end(), [&](const RecPid& p) { return p.Pid == fisso; });
    ASSERT_NE(r, pid.end()) << fisso;
    EXPECT_EQ(r->Nomi.size(), 2u) << fisso;
  }
  EXPECT_EQ(pid[0].Pid, 1);
  EXPECT_EQ(pid[0].Doppione, 1);  // the PID-1 group's first record

  ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_DATI_LNG) + "/DTC_DESC.ini", testo));
  const std::vector<std::string> dtc = LeggiDescrizioniDtc(testo);
  EXPECT_EQ(CercaDescrizioneDtc("P0171", dtc).substr(0, 5), "P0171");
  EXPECT_EQ(CercaDescrizioneDtc("P0199", dtc).substr(0, 5), "P01XX");
  EXPECT_EQ(CercaDescrizioneDtc("U0100", dtc).substr(0, 5), "UXXXX");

  ASSERT_TRUE(Piattaforma::LeggiFile(std::string(GSK_DATI_LNG) + "/INFO_DESC.OBD", testo));
  TabellaTipiInfo info;
  EXPECT_TRUE(LeggiDescrizioniInfo(testo, info).empty());
  ASSERT_EQ(info.size(), 6u);
  for (size_t k = 0; k < info.size(); ++k) EXPECT_EQ(info[k].TipoInfo, k + 1);
}
