// The PID grid's rules: block 19's marks, the monitored list, the selection file, the
// three grid fillings and the value texts.
#include <gtest/gtest.h>

#include <map>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "main/session/GrigliaPid.h"

using namespace ModTester;

namespace {

RecBloccoEcu Blocco19() {
  RecBloccoEcu b;
  for (int i = 0; i < 60; ++i) b.AggiungiVariabile("UB", 5 + i, 1);
  return b;
}

void Supporta(RecBloccoEcu& b, int pid) {
  const int e = PRIMO_ELEMENTO_SUPPORTATI + (pid - 1) / 8;
  b.ImpostaValore(e, b.Valore(e) | (0x80 >> ((pid - 1) % 8)));
}

RecPid Pid(int n, int doppione = 0) {
  RecPid r;
  r.Pid = static_cast<uint8_t>(n);
  r.Doppione = doppione;
  r.Nomi = {"n" + std::to_string(n)};
  return r;
}

// A grid that keeps what it was told.
class GrigliaProva final : public GrigliaTester {
 public:
  void Svuota() override {
    celle.clear();
    immagini.clear();
    nascoste.clear();
  }
  void Ridisegno(bool a) override { ridisegni.push_back(a); }
  void ImpostaColonne(int32_t n) override { colonne = n; }
  void ImpostaRighe(int32_t n) override { righe = n; }
  int32_t NumeroRighe() const override { return righe; }
  int32_t Larghezza() const override { return 9000; }
  void LarghezzaColonna(int32_t c, int32_t t) override { larghezze[c] = t; }
  void Testo(int32_t r, int32_t c, const std::string& t, AllineamentoCella) override { celle[{r, c}] = t; }
  void Immagine(int32_t r, int32_t c, ImmagineCella i, AllineamentoCella) override { immagini[{r, c}] = i; }
  void NascondiRiga(int32_t r) override { nascoste.push_back(r); }
  int32_t RigaCorrente() const override { return riga; }
  int32_t RigaFineSelezione() const override { return rigaFine; }
  void Seleziona(int32_t r, int32_t, int32_t rf, int32_t cf) override {
    riga = r;
    rigaFine = rf;
    colonnaFine = cf;
  }
  std::map<std::pair<int, int>, std::string> celle;
  std::map<std::pair<int, int>, ImmagineCella> immagini;
  std::map<int, int> larghezze;
  std::vector<int> nascoste;
  std::vector<bool> ridisegni;
  int32_t colonne = 0, righe = 0, riga = 0, rigaFine = 0, colonnaFine = 0;
};

}  // namespace

TEST(GrigliaPid, SupportatiEMonitorati) {
  RecBloccoEcu b = Blocco19();
  b.ImpostaValore(20, 0x80 | 0x01);  // PIDs 0x01 and 0x08
  b.ImpostaValore(23, 0x01);         // 0x20
  b.ImpostaValore(51, 0x02);         // 0xFF
  b.ImpostaValore(9, 0x20);
  b.ImpostaValore(12, 0x20);
  b.ImpostaValore(3, 0x09);  // 0x09 in a slot, not supported
  TabellaPid t = {Pid(0x00), Pid(0x01), Pid(0x20), Pid(0xFF), Pid(0x09), Pid(0x02)};
  AggiornaPidSupportati(b, t);
  std::vector<int> s, slot;
  for (const RecPid& r : t) {
    s.push_back(r.Supportato);
    slot.push_back(r.Slot);
  }
  EXPECT_EQ(s, (std::vector<int>{0, -1, -1, -1, 0, 0}));
  EXPECT_EQ(slot, (std::vector<int>{-1, -1, 9, -1, -1, -1}));  // the lower of two slots
  EXPECT_EQ(t[2].Monitorato, -1);
  b.ImpostaValore(20, 0xFF);
  AggiornaPidSupportati(b, t);
  EXPECT_EQ(t[0].Supportato, 0);  // PID 0 never
}

TEST(GrigliaPid, ListaMonitorati) {
  RecBloccoEcu b = Blocco19();
  TabellaPid t;
  // Nine installer PIDs, a group of two records of PID 0x0C (both chosen), fixed 0x03,
  // and a lone 0x01.
  t.push_back(Pid(0x0C, 1));
  t.push_back(Pid(0x0C, 3));
  for (int n = 0x10; n < 0x19; ++n) t.push_back(Pid(n));
  t.push_back(Pid(0x03));
  t.push_back(Pid(0x01));
  for (RecPid& r : t) {
    Supporta(b, r.Pid);
    r.Supportato = -1;
    r.Monitorato = -1;
  }
  ListaScrittura lista;
  CostruisciListaPidMonitorati(b, t, lista);
  EXPECT_EQ(t[0].Slot, 8);
  EXPECT_EQ(t[1].Slot, 8);  // one slot for the group
  for (int k = 0; k < 7; ++k) EXPECT_EQ(t[2 + k].Slot, 9 + k) << k;
  EXPECT_EQ(t[9].Slot, -1);  // the choices past the eighth slot are dropped
  EXPECT_EQ(t[9].Monitorato, 0);
  EXPECT_EQ(t[10].Slot, -1);
  EXPECT_EQ(t[11].Slot, 0);  // 0x03 to its fixed slot though 8..15 are full
  EXPECT_EQ(t[12].Slot, 7);  // a lone 0x01 still goes to slot 7
  EXPECT_FALSE(VerificaPidFisso(t[12]));
  ASSERT_EQ(lista.size(), 16u);
  EXPECT_EQ(lista[0], (RecScrittura{0x03, 0, 0}));
  EXPECT_EQ(lista[8], (RecScrittura{0x0C, 8, 0}));
  EXPECT_EQ(lista[6], (RecScrittura{0, 6, 0}));
  EXPECT_EQ(b.Valore(15), 0x16);

  EXPECT_FALSE(VerificaSlotDisponibile(b, Pid(0x30)));
  EXPECT_TRUE(VerificaSlotDisponibile(b, Pid(0x12)));
  EXPECT_TRUE(VerificaSlotDisponibile(b, Pid(0x06)));
  EXPECT_TRUE(VerificaPidFisso(Pid(0x01, 1)));
  EXPECT_TRUE(VerificaPidFisso(Pid(0x01, 2)));

  // Nothing chosen: the block stays 0, the list still carries PID 1 in slot 7.
  for (RecPid& r : t) r.Monitorato = 0;
  CostruisciListaPidMonitorati(b, t, lista);
  for (int j = 0; j < 16; ++j) EXPECT_EQ(b.Valore(j), 0) << j;
  EXPECT_EQ(lista[7], (RecScrittura{1, 7, 0}));

  // The selection file lists monitored and supported records, " i " CR LF each.
  t[3].Monitorato = -1;
  t[5].Monitorato = -1;
  t[5].Supportato = 0;
  t[6].Monitorato = -1;
  const std::string f = testing::TempDir() + "/SelPar.ini";
  ASSERT_TRUE(ScriviSelezionePid(f, t));
  std::string testo;
  ASSERT_TRUE(Piattaforma::LeggiFile(f, testo));
  EXPECT_EQ(testo, " 3 \r\n 6 \r\n");
}

TEST(GrigliaPid, Viste) {
  TabellaPid t = {Pid(0x01, 1), Pid(0x01, 3), Pid(0x0C), Pid(0x0D), Pid(0x05)};
  for (RecPid& r : t) r.Supportato = -1;
  t[0].Monitorato = -1;
  t[0].Slot = 7;
  t[2].Monitorato = -1;
  t[2].Slot = 8;
  t[3].Monitorato = -1;  // no slot: not in view 2
  t[4].Supportato = 0;
  GrigliaProva g;
  g.riga = 3;
  g.rigaFine = 2;
  RiempiGrigliaSelezione(g, t, 0, {"PID", "Descr"});
  EXPECT_EQ(g.righe, 5);
  EXPECT_EQ(g.larghezze[1], 6750);
  EXPECT_EQ(g.celle[(std::pair{0, 0})], "PID");
  EXPECT_EQ(g.celle[(std::pair{1, 0})], "1 ");
  EXPECT_EQ(g.celle[(std::pair{3, 1})], " n12");
  EXPECT_EQ(g.celle[(std::pair{4, 3})], "3");
  EXPECT_EQ(g.immagini[(std::pair{1, 0})], ImmagineCella::AlberoChiuso);
  EXPECT_EQ(g.immagini[(std::pair{1, 2})], ImmagineCella::AccesoFisso);
  EXPECT_EQ(g.immagini.count(std::pair{2, 2}), 0u);  // hidden row: no switch
  EXPECT_EQ(g.immagini[(std::pair{3, 2})], ImmagineCella::Acceso);
  EXPECT_EQ(g.immagini[(std::pair{4, 2})], ImmagineCella::Spento);
  EXPECT_EQ(g.nascoste, std::vector<int>{2});
  EXPECT_EQ(g.riga, 2);  // back on the remembered row
  EXPECT_EQ(g.colonnaFine, 2);
  EXPECT_EQ(g.ridisegni, (std::vector<bool>{false, true}));

  RiempiGrigliaMonitorati(g, t, 0, {"PID", "Descr"});
  EXPECT_EQ(g.righe, 3);
  EXPECT_EQ(g.celle[(std::pair{2, 3})], "2");
  EXPECT_EQ(g.colonnaFine, 3);

  RiempiGrigliaPid(g, t, 0, {"PID", "Descr"});
  EXPECT_EQ(g.righe, 5);
  EXPECT_TRUE(g.nascoste.empty());
  EXPECT_TRUE(g.immagini.empty());
  EXPECT_EQ(g.larghezze[2], 2700);
}

TEST(GrigliaPid, Valori) {
  ModGlobFunct::ImpostaSeparatoreDecimale(".");
  auto testo = [](uint8_t a, uint8_t b, uint8_t c = 0, uint8_t d = 0) {
    return std::string{static_cast<char>(c), static_cast<char>(d), static_cast<char>(a), static_cast<char>(b)};
  };
  auto rec = [](std::string maschera, int32_t rap, float offset, float guadagno, std::string unita) {
    RecPid r;
    r.Maschera = std::move(maschera);
    r.Rappresentazione = rap;
    r.Offset = offset;
    r.Guadagno = guadagno;
    r.Unita = std::move(unita);
    return r;
  };
  TabellaPid t = {rec("0xFFFF0000", RAP_INT, 0, 0.25F, "0_rpm"),
                  rec("0xFF000000", RAP_INT, -40, 1, "0_C"),
                  rec("0xFF000000", RAP_INT, 0, 1, "0,0_V"),
                  rec("0x0FF00000", RAP_INT, 0, 1, "0_#"),
                  rec("0x", RAP_DTC, 0, 1, ""),
                  rec("0xFFFFFFFF", RAP_INT, 0, 1, "0_x"),
                  rec("0xFF", RAP_BIT, 0, 1, "")};
  t[6].Stati = {{"MIL & &H80 Bit == 128", {"on"}},
                {"MIL & 1 Bit == 1", {"odd"}},
                {"bad", {"never"}},
                {"MIL & 255 Bit <> 0", {"other"}}};
  EXPECT_EQ(FormattaValorePid(testo(0x1A, 0xF8), 0, t, 0), "1726");
  EXPECT_EQ(FormattaValorePid(testo(0x7B, 0), 1, t, 0), "83");
  // Halves to even after the unit's decimals: 12.34 -> 12.3, 12.96 -> 13.
  t[2].Guadagno = 0.1234F;
  EXPECT_EQ(FormattaValorePid(testo(100, 0), 2, t, 0), "12.3");
  t[2].Unita = "0_V";
  t[2].Guadagno = 0.5F;
  EXPECT_EQ(FormattaValorePid(testo(5, 0), 2, t, 0), "2");
  EXPECT_EQ(FormattaValorePid(testo(7, 0), 2, t, 0), "4");
  // Each masked byte shifted on its own, then joined.
  EXPECT_EQ(FormattaValorePid(testo(0xAB, 0xCD), 3, t, 0), std::to_string(0x0B * 256 + 0x0C));
  EXPECT_EQ(FormattaValorePid(testo(0x01, 0x23), 4, t, 0), "P0123");
  // Four full bytes do not overflow.
  EXPECT_EQ(FormattaValorePid(testo(0xFF, 0xFF, 0xFF, 0xFF), 5, t, 0), "4294967295");
  // The first state that holds; a malformed one never does.
  EXPECT_EQ(FormattaValorePid(testo(0x81, 0), 6, t, 0), "on");
  EXPECT_EQ(FormattaValorePid(testo(0x01, 0), 6, t, 0), "odd");
  EXPECT_EQ(FormattaValorePid(testo(0x02, 0), 6, t, 0), "other");
  EXPECT_EQ(FormattaValorePid(testo(0x00, 0), 6, t, 0), "");
  EXPECT_EQ(FormattaValorePid(testo(0x81, 0), 6, t, 3), "");  // no text in that column
  EXPECT_EQ(FormattaValorePid(testo(1, 2), 7, t, 0), "");
  EXPECT_EQ(FormattaValorePid(testo(1, 2), -1, t, 0), "");

  EXPECT_EQ(LeggiUnitaPid(0, t), "rpm");
  EXPECT_EQ(LeggiUnitaPid(3, t), " ");
  EXPECT_EQ(LeggiUnitaPid(4, t), "");
  EXPECT_EQ(LeggiUnitaPid(9, t), "");
  EXPECT_EQ(DecodificaDtcValore("ab", 3), "");
  EXPECT_EQ(TrovaPrimoBitAttivo(0), 8);
  EXPECT_EQ(TrovaPrimoBitAttivo(0xF0), 4);
  EXPECT_EQ(TrovaPrimoBitAttivo(0x01), 0);
}
