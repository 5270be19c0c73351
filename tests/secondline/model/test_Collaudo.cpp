// The commissioning data: the coil count a default is fitted to, and their write-back
// with the flash save and the read that follows, on a scripted line.
#include <gtest/gtest.h>

#include "common/CampiSecondaLinea.h"
#include "common/ComandoEcu.h"
#include "secondline/model/ModZU315Collaudo.h"
#include "secondline/model/ModZU315Configurazione.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tests/secondline/support/VistaFinta.h"

using namespace BancoSecondaLinea;

namespace {

// Checks how commissioning data decide a cylinder count, how they are written back to the ECU, and
// how they adapt a fuel default. The helpers build a reply frame with a chosen coil count and list
// the commands that reached the fake port. The write-back tests connect first, then put a frame in
// MemoDataCollaudo and script the port's answers, so the order write, flash save, read can be
// checked along with where it stops on a failure. The cylinder tests need no connection: they set
// the memo and call the model directly.
constexpr const char* RAPIDO =
    "[Comport]\r\n1\r\n[AttesaGlobale_usec]\r\n60000\r\n[Idle_usec]\r\n20000\r\n[NumResend]\r\n2\r\n";

// The 16 data bytes all differ, so a shifted or lost byte shows up in a comparison; the coil count
// replaces the one at index 10 (AA).
std::string Collaudo(uint8_t bobine) {
  std::string dati = Da("00112233445566778899AABBCCDDEEFF");
  dati[CampiSecondaLinea::Collaudo::BOBINE] = static_cast<char>(bobine);
  return Risposta(CMD_READ_DCOL_FL, dati);
}

// Lists command bytes in sending order, resends included; echo requests are dropped so that they
// cannot disturb the expected sequences.
std::vector<uint8_t> Comandi(const PortaFinta& p) {
  std::vector<uint8_t> c;
  for (const std::string& r : p.Richieste)
    if (static_cast<uint8_t>(r[3]) != CMD_GET_ECO) c.push_back(static_cast<uint8_t>(r[3]));
  return c;
}

}  // namespace

TEST(Collaudo, CilindriDelDefault) {
  BancoCollegamento b;
  const struct {
    uint8_t Bobine;
    uint8_t Cilindri;
  } casi[] = {{8, 8}, {6, 6}, {4, 4}, {5, 4}, {0, 4}, {3, 4}};
  // 8, 6 and 4 are taken as they are; other counts, 0 included, fall back to 4.
  for (const auto& k : casi) {
    b.c.Comm.MemoDataCollaudo = Collaudo(k.Bobine);
    EXPECT_EQ(ModZU315::CilindriDaCollaudo(b.c.Comm), k.Cilindri) << int(k.Bobine);
  }
  b.c.Comm.MemoDataCollaudo.clear();
  EXPECT_EQ(ModZU315::CilindriDaCollaudo(b.c.Comm), 4);
}

TEST(Collaudo, ScritturaSalvataggioERilettura) {
  BancoCollegamento b(RAPIDO);
  VistaFinta vista;
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  b.c.Comm.MemoDataCollaudo = Collaudo(6);
  std::string scritto;
  b.porta.Ecu = [&](const std::string& r) {
    // Cleared on each request, otherwise the delay set for the save would also hold back the reply
    // to the read.
    b.porta.RitardoRispostaUs = 0;
    switch (static_cast<uint8_t>(r[3])) {
      // Four bytes precede the data and one follows, so a 21-byte frame yields the 16 data bytes.
      case CMD_WRIT_DCOL: scritto = r.substr(4, r.size() - 5); return Eco(r);
      case CMD_SAVE_FLASH: b.porta.RitardoRispostaUs = 5e6; return Eco(r);  // a slow save, inside its 6 s
      // Answers 8 coils where 6 were written, so the memo check below can pass only if the reply
      // replaced the old data.
      case CMD_READ_DCOL_FL: return Collaudo(8);
      default: return Eco(r);
    }
  };
  EXPECT_EQ(ModZU315::ScriviDatiCollaudo(b.c, vista), -1);
  EXPECT_EQ(Comandi(b.porta), (std::vector<uint8_t>{CMD_WRIT_DCOL, CMD_SAVE_FLASH, CMD_READ_DCOL_FL}));
  EXPECT_EQ(Hex(scritto), "00112233445566778899" "06" "BBCCDDEEFF");
  EXPECT_EQ(b.c.Comm.MemoDataCollaudo, Collaudo(8));  // read again
  // The 5 s save outlasts the configured 60 ms wait, so a longer one must apply during the save
  // and the configured value must be back afterwards.
  EXPECT_EQ(b.c.Comm.AttesaGlobale_usec, 60000);
  EXPECT_EQ(vista.Chiamate("AggiornaObjBlock03"), 1);
}

TEST(Collaudo, UnPassoFallitoDaZero) {
  const struct {
    const char* Caso;
    uint8_t Fallisce;
    std::vector<uint8_t> Inviati;
  } casi[] = {
      {"the write", CMD_WRIT_DCOL, {CMD_WRIT_DCOL}},
      {"the flash save", CMD_SAVE_FLASH, {CMD_WRIT_DCOL, CMD_SAVE_FLASH}},
      {"the read", CMD_READ_DCOL_FL, {CMD_WRIT_DCOL, CMD_SAVE_FLASH, CMD_READ_DCOL_FL}},
  };
  for (const auto& k : casi) {
    BancoCollegamento b(RAPIDO);
    VistaFinta vista;
    b.AvviaTimer();
    ASSERT_TRUE(b.Connetti());
    b.c.Comm.MemoDataCollaudo = Collaudo(4);
    b.porta.Ecu = [&](const std::string& r) {
      return static_cast<uint8_t>(r[3]) == k.Fallisce ? Risposta(k.Fallisce, "", 254) : Eco(r);
    };
    EXPECT_EQ(ModZU315::ScriviDatiCollaudo(b.c, vista), 0) << k.Caso;
    std::vector<uint8_t> unici;
    // Only neighbouring repeats are merged: write, write, save becomes write, save, while a
    // command sent again out of order would still show.
    for (uint8_t c : Comandi(b.porta))
      if (unici.empty() || unici.back() != c) unici.push_back(c);  // the resends
    EXPECT_EQ(unici, k.Inviati) << k.Caso;
    // The wait must be restored on the failing paths too, above all when the save itself fails.
    EXPECT_EQ(b.c.Comm.AttesaGlobale_usec, 60000) << k.Caso;
    EXPECT_EQ(vista.Chiamate("AggiornaObjBlock03"), 0) << k.Caso;
  }
}

// Commissioning data that were never read (or came short) are not written back.
TEST(Collaudo, SenzaDatiLettiNienteScritto) {
  BancoCollegamento b(RAPIDO);
  VistaFinta vista;
  b.AvviaTimer();
  ASSERT_TRUE(b.Connetti());
  // The third memo has the full 16 data bytes but carries another command, so length alone does
  // not make it acceptable.
  for (const std::string& memo : {std::string(), Risposta(CMD_READ_DCOL_FL, Da("0011")), Risposta(CMD_READ_MEM2, std::string(16, 'x'))}) {
    b.c.Comm.MemoDataCollaudo = memo;
    EXPECT_EQ(ModZU315::ScriviDatiCollaudo(b.c, vista), 0);
  }
  EXPECT_TRUE(Comandi(b.porta).empty());
}

// A fuel default is fitted to the coils the ECU was built for; any other file is not.
TEST(Collaudo, DefaultAdattatoAlleBobine) {
  BancoCollegamento b;
  const std::string lpg = b.c.CartellaRadice + "\\LNG\\Default.Xar";
  const std::string cng = b.c.CartellaRadice + "\\LNG\\DefaultCng.Xar";
  const struct {
    const char* Caso;
    std::string Percorso;
    uint8_t Bobine;  // of the commissioning data
    int16_t Cilindri;
    std::array<uint8_t, 8> Stati;
  } casi[] = {
      {"LPG default, 6 coils", lpg, 6, 6, {1, 1, 1, 1, 1, 1, 0, 0}},
      {"CNG default, 8 coils", cng, 8, 8, {1, 1, 1, 1, 1, 1, 1, 1}},
      {"5 coils count as 4", lpg, 5, 4, {3, 3, 0, 0, 0, 0, 0, 0}},  // 4 already: the states stay
      {"another file", b.c.CartellaRadice + "\\LNG\\Altro.Xar", 6, 4, {3, 3, 0, 0, 0, 0, 0, 0}},
      {"the path in another case", b.c.CartellaRadice + "\\lng\\default.xar", 6, 4, {3, 3, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& k : casi) {
    // A reference into the shared context: each case must reset these fields, or it would start
    // from the previous one's result.
    RecBlocco3& b3 = b.c.Dati.Blocco3;
    b3.Bobine = 4;
    b3.Cilindri = 4;
    b3.StatoIniettori = {3, 3, 0, 0, 0, 0, 0, 0};
    b3.RpmCommutazione = 2200;
    // 1 serves as a marker: it survives when the cylinder count stays at 4 and is replaced when
    // the count changes.
    b.c.Dati.CostanteGiri = 1;
    b.c.Comm.MemoDataCollaudo = Collaudo(k.Bobine);
    ModZU315::AdattaCilindriDefault(b.c, k.Percorso);
    EXPECT_EQ(b3.Cilindri, k.Cilindri) << k.Caso;
    // The coils follow the fitted count, not the raw byte: 5 in the data gives 4 here.
    EXPECT_EQ(b3.Bobine, k.Cilindri) << k.Caso;
    EXPECT_EQ(b3.StatoIniettori, k.Stati) << k.Caso;
    EXPECT_EQ(b3.RpmCommutazione, 2200) << k.Caso;
    // A new count gives the constant of as many coils as cylinders, 15,000,000.
    EXPECT_EQ(b.c.Dati.CostanteGiri, k.Cilindri == 4 ? 1 : 15000000) << k.Caso;
  }
  // Without commissioning data: 4.
  b.c.Comm.MemoDataCollaudo.clear();
  // Starts from 6 so that the 4 expected below has to come from the call.
  b.c.Dati.Blocco3.Cilindri = 6;
  ModZU315::AdattaCilindriDefault(b.c, lpg);
  EXPECT_EQ(b.c.Dati.Blocco3.Cilindri, 4);
}
