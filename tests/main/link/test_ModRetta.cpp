// The gas map model: the line table from the line, its packing into the map bytes,
// the map from the line and back, and the load-map cell under the working point.

#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Servizio.h"
#include "main/link/ModRetta.h"
#include "tests/main/shell/EcuDiProva.h"

namespace {

ParametriRetta RettaPiatta(int32_t valore) {
  ParametriRetta r;
  const int32_t pos[] = {0, 20, 40, 60, 80, 100, 120, 140, 156};
  for (int k = 0; k < 9; ++k) {
    r.PosizioniPivot[k] = pos[k];
    r.ValoriPivot[k] = valore;
  }
  return r;
}

std::array<uint8_t, COLONNE_MAPPA> AsseTempi(uint8_t passo) {
  std::array<uint8_t, COLONNE_MAPPA> a{};
  for (int c = 0; c < COLONNE_MAPPA; ++c) a[c] = static_cast<uint8_t>(c * passo);
  return a;
}

}  // namespace

TEST(ModRetta, TabellaDaRettaPiattaEMappaPiatta) {
  TabellaCorrezioni t{};
  ParametriRetta r = RettaPiatta(128);
  ListaScrittura lista = ListaVuota();
  ASSERT_TRUE(ModRetta::CalcolaTabellaDaRetta(t, r, lista));
  for (int e = 0; e <= 156; ++e) EXPECT_EQ(t[e], 128.0f) << e;
  EXPECT_EQ(t[165], 128.0f);
  EXPECT_EQ(t[166], 0.0f);
  EXPECT_EQ(t[174], 156.0f);
  EXPECT_EQ(lista, (ListaScrittura{RecScrittura{0, ElementiBlocchi::Servizio::OFFSET_RETTA, 0}}));

  MatriceMappa m{};
  ModRetta::CalcolaMappaDaRetta(AsseTempi(7), m, t, 0);
  for (const auto& colonna : m)
    for (uint8_t cella : colonna) EXPECT_EQ(cella, 128);
}

TEST(ModRetta, SegmentoInclinatoSegueIlTempoCorretto) {
  // Segment 10..20 from 100 to 200: the slope takes the right-hand position in both
  // terms, so at step 15 the corrected time is 1.5 + 5 x 0.2 ms: factor 166.67 -> 167.
  TabellaCorrezioni t{};
  t.fill(77.0f);
  ParametriRetta r;
  const int32_t pos[] = {5, 10, 20, 30, 40, 50, 60, 70, 80};
  const int32_t val[] = {0, 100, 200, 200, 200, 200, 200, 200, 200};
  for (int k = 0; k < 9; ++k) {
    r.PosizioniPivot[k] = pos[k];
    r.ValoriPivot[k] = val[k];
  }
  ListaScrittura lista;
  ASSERT_TRUE(ModRetta::CalcolaTabellaDaRetta(t, r, lista));
  EXPECT_EQ(r.ValoriPivot[0], 100);  // the first pivot takes the second's value
  EXPECT_EQ(t[5], 100.0f);
  EXPECT_EQ(t[10], 100.0f);
  EXPECT_EQ(t[15], 167.0f);
  EXPECT_EQ(t[20], 200.0f);
  EXPECT_EQ(t[80], 200.0f);
  EXPECT_EQ(t[4], 77.0f);   // below the first pivot: kept
  EXPECT_EQ(t[81], 77.0f);  // above the last: kept
  for (int j = 11; j < 20; ++j) EXPECT_GT(t[j], t[j - 1]) << j;
}

TEST(ModRetta, LimitiDiAlfaEOffset) {
  struct Caso {
    int32_t alfa, offset, alfaAtteso, offsetAtteso;
  } casi[] = {{3, -10, 5, 0}, {300, 6000, 250, 5120}, {128, 512, 128, 512}};
  for (const Caso& c : casi) {
    TabellaCorrezioni t{};
    ParametriRetta r = RettaPiatta(128);
    r.AlfaRetta = c.alfa;
    r.OffsetRetta = c.offset;
    ListaScrittura lista;
    ASSERT_TRUE(ModRetta::CalcolaTabellaDaRetta(t, r, lista));
    EXPECT_EQ(r.AlfaRetta, c.alfaAtteso);
    EXPECT_EQ(t[165], static_cast<float>(c.alfaAtteso));
    EXPECT_EQ(r.OffsetRetta, c.offsetAtteso);
    EXPECT_EQ(lista, (ListaScrittura{RecScrittura{c.offsetAtteso, ElementiBlocchi::Servizio::OFFSET_RETTA, 0}}));
  }
}

TEST(ModRetta, PivotSovrappostiFermanoLaRicostruzione) {
  TabellaCorrezioni t{};
  t.fill(50.0f);
  ParametriRetta r = RettaPiatta(128);
  r.PosizioniPivot[3] = r.PosizioniPivot[2];  // 40, 40
  ListaScrittura lista = ListaVuota();
  EXPECT_FALSE(ModRetta::CalcolaTabellaDaRetta(t, r, lista));
  EXPECT_EQ(t[20], 128.0f);  // segments before the fault were rebuilt
  EXPECT_EQ(t[60], 50.0f);   // the rest kept
  EXPECT_EQ(t[165], 50.0f);
  EXPECT_EQ(t[166], 50.0f);
  EXPECT_EQ(lista, ListaVuota());
}

TEST(ModRetta, MappaDaRettaConOffsetELimiti) {
  TabellaCorrezioni t{};
  t.fill(128.0f);
  std::array<uint8_t, COLONNE_MAPPA> asse = AsseTempi(7);
  asse[1] = 8;  // 1.024 ms
  MatriceMappa m{};
  ModRetta::CalcolaMappaDaRetta(asse, m, t, 512);
  EXPECT_EQ(m[1][0], 192);
  EXPECT_EQ(m[1][23], 192);
  EXPECT_GT(m[1][0], m[5][0]);  // the offset weighs less as the breakpoint grows

  t.fill(0.2f);  // rounds to 0
  ModRetta::CalcolaMappaDaRetta(asse, m, t, 0);
  EXPECT_EQ(m[3][5], 1);
  t.fill(400.0f);
  ModRetta::CalcolaMappaDaRetta(asse, m, t, 0);
  EXPECT_EQ(m[3][5], 255);

  // Column 0 (breakpoint 0) takes the next column's time, the table index 0.
  t.fill(128.0f);
  t[0] = 64.0f;
  ModRetta::CalcolaMappaDaRetta(asse, m, t, 0);
  EXPECT_EQ(m[0][0], 64);
  // Beyond the steps the last step's factor serves.
  asse[22] = 170;
  t[156] = 140.0f;
  ModRetta::CalcolaMappaDaRetta(asse, m, t, 0);
  EXPECT_EQ(m[22][0], 140);
}

TEST(ModRetta, CompattaEdEstraiTabella) {
  TabellaCorrezioni t{};
  for (int e = 0; e < VOCI_TABELLA_RETTA; ++e) t[e] = static_cast<float>(e);
  t[3] = 300.0f;      // a step keeps its low 8 bits
  t[157] = -1.0f;     // signed 16-bit
  t[160] = 40000.0f;  // above 32767: back reduced by 65536
  t[175] = 1234.0f;
  MatriceMappa m{};
  for (auto& c : m) c.fill(0xAA);
  ModRetta::CompattaTabellaInMatrice(m, t);
  const std::string mem = ModBlck::MappaInMemoria(m);
  EXPECT_EQ(static_cast<uint8_t>(mem[6]), 44);
  EXPECT_EQ(static_cast<uint8_t>(mem[7]), 0);
  EXPECT_EQ(static_cast<uint8_t>(mem[314]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(mem[315]), 0xFF);
  for (int b = 352; b < BYTE_MAPPA; ++b) ASSERT_EQ(mem[b], 0) << b;

  TabellaCorrezioni u{};
  ModRetta::EstraiTabellaDaMatrice(m, u);
  EXPECT_EQ(u[3], 44.0f);
  EXPECT_EQ(u[100], 100.0f);
  EXPECT_EQ(u[157], -1.0f);
  EXPECT_EQ(u[160], 40000.0f - 65536.0f);
  EXPECT_EQ(u[175], 1234.0f);
  EXPECT_EQ(u[170], 170.0f);
}

TEST(ModRetta, RettaDaMappaELetturaDallaTabella) {
  std::array<uint8_t, COLONNE_MAPPA> asse = AsseTempi(7);  // 0, 7, ..., 154
  MatriceMappa m{};
  for (int c = 0; c < COLONNE_MAPPA; ++c) m[c].fill(static_cast<uint8_t>(100 + c));
  m[0].fill(0);  // below 1 becomes 1
  TabellaCorrezioni t{};
  t.fill(9.0f);
  ASSERT_TRUE(ModRetta::CalcolaRettaDaMappa(asse, m, t));
  EXPECT_EQ(t[0], 1.0f);
  EXPECT_EQ(t[6], 1.0f);
  EXPECT_EQ(t[7], 101.0f);
  EXPECT_EQ(t[153], 121.0f);
  EXPECT_EQ(t[154], 122.0f);
  EXPECT_EQ(t[163], 122.0f);
  EXPECT_EQ(t[164], 9.0f);

  asse[22] = 200;  // beyond the table: refused, nothing written
  TabellaCorrezioni v{};
  EXPECT_FALSE(ModRetta::CalcolaRettaDaMappa(asse, m, v));
  EXPECT_EQ(v[7], 0.0f);

  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  ASSERT_TRUE(ecu.ImpostaValore(15, 73, 640));
  t[165] = 130.0f;
  const int32_t pos[] = {0, 7, 14, 21, 28, 35, 42, 49, 154};
  for (int k = 0; k < 9; ++k) t[166 + k] = static_cast<float>(pos[k]);
  ParametriRetta r;
  ASSERT_TRUE(ModRetta::LeggiRettaDaTabella(t, r, ecu));
  EXPECT_EQ(r.AlfaRetta, 130);
  EXPECT_EQ(r.OffsetRetta, 640);
  EXPECT_EQ(r.PosizioniPivot[8], 154);
  EXPECT_EQ(r.ValoriPivot[1], 101);
  EXPECT_EQ(r.ValoriPivot[8], 122);
  t[170] = 400.0f;  // a position outside the table stops the read
  EXPECT_FALSE(ModRetta::LeggiRettaDaTabella(t, r, ecu));
}

TEST(ModRetta, CellaDelleMappeDiCarico) {
  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  struct {
    int32_t giri, colonna;
  } giri[] = {{2815, 8}, {2816, 8}, {1000, 1}, {300, 0}, {9000, 15}, {3500, 9}, {-50, 0}};
  for (auto c : giri) {
    ASSERT_TRUE(ecu.ImpostaValore(1, 32, c.giri));
    EXPECT_EQ(ModRetta::CalcolaColonnaRpm(ecu), c.colonna) << c.giri;
  }
  struct {
    int32_t pressione, passo, riga;
  } righe[] = {{127, 64, 0}, {255, 128, 0}, {15 * 64, 64, 14}, {5000, 128, 14}, {640, 64, 9}, {640, 0, 0}};
  for (auto c : righe) {
    ASSERT_TRUE(ecu.ImpostaValore(1, 48, c.pressione));
    EXPECT_EQ(ModRetta::CalcolaRigaMap(ecu, c.passo), c.riga) << c.pressione << "/" << c.passo;
  }
}

TEST(ModRetta, TipoDiMappa) {
  ByteConfigurazione b{};
  EXPECT_EQ(ModRetta::TipoMappaEcu(b), TipoMappa::Matrice);
  b[15] = 0x08;
  EXPECT_EQ(ModRetta::TipoMappaEcu(b), TipoMappa::Piccola);
  b[15] = 0x0C;
  EXPECT_EQ(ModRetta::TipoMappaEcu(b), TipoMappa::Retta);
  EXPECT_EQ(ModRetta::SchedaEditor(TipoMappa::Retta), 2);
  EXPECT_EQ(ModRetta::SchedaEditor(TipoMappa::Piccola), 19);
  EXPECT_EQ(ModRetta::SchedaEditor(TipoMappa::Matrice), 12);
}

TEST(ModRetta, ServiziDelProgrammaSulloStato) {
  // The line write as the executor runs it: rebuild, pack, unpack; then the read back.
  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  ecu.ByteConfig[15] = 0x04;  // a line ECU
  ASSERT_TRUE(ecu.ImpostaValore(15, 73, 256));
  MemorieEcu memorie;
  ModelloMappaGas mappa;
  ComandiPendenti comandi;
  mappa.Retta = RettaPiatta(140);
  mappa.Retta.OffsetRetta = 256;
  ServiziRetta s{memorie, mappa, comandi, ecu};
  s.CalcolaTabellaDaRetta();
  EXPECT_EQ(comandi.ListaScritturaBlocco15,
            (ListaScrittura{RecScrittura{256, ElementiBlocchi::Servizio::OFFSET_RETTA, 0}}));
  s.CompattaTabellaInMatrice();
  memorie.TabellaRetta.fill(0.0f);
  s.EstraiTabellaDaMatrice();
  EXPECT_EQ(memorie.TabellaRetta[77], 140.0f);
  EXPECT_EQ(memorie.TabellaRetta[174], 156.0f);
  mappa.Retta = ParametriRetta{};
  s.LeggiRettaDaTabella();
  EXPECT_EQ(mappa.Retta.PosizioniPivot[2], 40);
  EXPECT_EQ(mappa.Retta.ValoriPivot[8], 140);
  EXPECT_EQ(mappa.Retta.OffsetRetta, 256);
}

TEST(ModRetta, LetturaDellaRettaSoloDaUnaCentralinaARetta) {
  // The map bytes as a map ECU sends them, every cell 128 (0x80): read as a line
  // they would give a slope and pivots of -32640. The connect's read gives such an
  // ECU the default layout, whatever the record held before; a line ECU's own
  // bytes are read.
  ModelloEcu ecu;
  CaricaBlocchi(ecu);
  ASSERT_TRUE(ecu.ImpostaValore(15, 73, 320));
  MemorieEcu memorie;
  for (auto& colonna : memorie.MappaGas) colonna.fill(128);
  ModelloMappaGas mappa;
  mappa.Retta = RettaPiatta(140);  // left over from the ECU before
  ComandiPendenti comandi;
  ServiziRetta s{memorie, mappa, comandi, ecu};
  const ParametriRetta predefinita = ModRetta::RettaPredefinita();
  for (uint8_t tipo : {0x00, 0x08}) {
    ecu.ByteConfig[15] = tipo;
    mappa.Retta = RettaPiatta(140);
    s.EstraiTabellaDaMatrice();
    s.LeggiRettaDaTabella();
    EXPECT_EQ(mappa.Retta.AlfaRetta, 128) << int{tipo};
    EXPECT_EQ(mappa.Retta.PosizioniPivot, predefinita.PosizioniPivot) << int{tipo};
    EXPECT_EQ(mappa.Retta.ValoriPivot, predefinita.ValoriPivot) << int{tipo};
  }
  // The same ECU gone over to the line: its packed table is read.
  ecu.ByteConfig[15] = 0x04;
  mappa.Retta = RettaPiatta(150);
  s.CalcolaTabellaDaRetta();
  s.CompattaTabellaInMatrice();
  mappa.Retta = ParametriRetta{};
  s.EstraiTabellaDaMatrice();
  s.LeggiRettaDaTabella();
  EXPECT_EQ(mappa.Retta.PosizioniPivot, RettaPiatta(150).PosizioniPivot);
  EXPECT_EQ(mappa.Retta.ValoriPivot[4], 150);
  EXPECT_EQ(mappa.Retta.OffsetRetta, 320);
}
