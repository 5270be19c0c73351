// The installer archive of block 17: decode and encode, the rules that pick the slot
// of a new record, and the refusal to build an image the block cannot hold whole.
#include "main/startup/ModArchivioDatiInstallatore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ModArchivioDatiInstallatore;
using Piattaforma::DataOra;

namespace {

// Block 17 as the settings file defines it: 120 one-byte elements from offset 6.
RecBloccoEcu Blocco17(int elementi = ELEMENTI_ARCHIVIO) {
  RecBloccoEcu b;
  b.Id = BLOCCO_ARCHIVIO_INSTALLATORE;
  for (int k = 0; k < elementi; ++k) b.AggiungiVariabile("UB", 6 + k, 1);
  return b;
}

void Riempi(RecBloccoEcu& b, int valore) {
  for (int32_t& v : b.Valori) v = valore;
}

// One record's 15 bytes with a correct (or a spoilt) check byte.
void Record(RecBloccoEcu& b, int n, const std::string& codice, std::vector<int> campi, bool controlloGiusto = true) {
  int x = 0;
  for (int k = 0; k < 8; ++k) {
    b.Valori[15 * n + k] = static_cast<uint8_t>(codice[k]);
    x ^= static_cast<uint8_t>(codice[k]);
  }
  for (int k = 0; k < 6; ++k) {
    b.Valori[15 * n + 8 + k] = campi[k];
    x ^= campi[k];
  }
  b.Valori[15 * n + 14] = controlloGiusto ? x : (x ^ 1);
}

struct Banco {
  RecBloccoEcu blocco = Blocco17();
  ArchivioInstallatore archivio{};
  ListaScrittura lista = ListaVuota();
  std::string codice = "ABC12345";
  ContestoArchivio Contesto() { return {archivio, blocco, lista, codice}; }
  // The list written into the block and decoded back, as the executor does.
  void ScriviERileggi() {
    ASSERT_TRUE(ApplicaVoci(blocco, lista));
    Decodifica(blocco, archivio);
  }
  void Svuota() {
    Riempi(blocco, 0xFF);
    Decodifica(blocco, archivio);
  }
  int Aggiungi(int tipo, DataOra quando, const std::string& pc) {
    codice = pc;
    EXPECT_TRUE(AggiungiRecordArchivio(Contesto(), tipo, quando));
    for (int i = 0; i < NUMERO_RECORD; ++i)
      if (archivio[i] == NuovoRecord(pc, quando, tipo, true)) return i;
    return -1;
  }
};

DataOra Il(int anno, int mese, int giorno, int ora, int minuto) { return DataOra{anno, mese, giorno, ora, minuto}; }

}  // namespace

TEST(ArchivioInstallatore, DecodificaBloccoVuotoAZeriEFuoriMisura) {
  RecBloccoEcu b = Blocco17();
  ArchivioInstallatore a{};
  // Blank: 14 bytes of 0xFF XOR to 0, not 0xFF: eight empty records.
  Riempi(b, 0xFF);
  Decodifica(b, a);
  for (const auto& r : a) {
    EXPECT_FALSE(r.Valido);
    EXPECT_EQ(r.Tipo, ARCHIVIO_VUOTO);
  }
  // All zero: eight valid parameter records of 2000/01/01 00:00 with a code of NULs.
  Riempi(b, 0);
  Decodifica(b, a);
  for (const auto& r : a) {
    EXPECT_TRUE(r.Valido);
    EXPECT_EQ(r.Tipo, ARCHIVIO_PARAMETRI);
    EXPECT_EQ(r.CodicePc, std::string(8, '\0'));
    EXPECT_EQ(std::vector<int32_t>({r.Anno, r.Mese, r.Giorno, r.Ora, r.Minuto}), (std::vector<int32_t>{0, 1, 1, 0, 0}));
  }
  // The check runs over the raw bytes; the dates are clamped; a failed check keeps
  // the clamped fields and empties the type.
  Record(b, 2, "PC000001", {15, 0, 40, 30, 99, 0});
  Record(b, 3, "PC000002", {15, 5, 8, 10, 20, 1}, false);
  Decodifica(b, a);
  EXPECT_TRUE(a[2].Valido);
  EXPECT_EQ(std::vector<int32_t>({a[2].Mese, a[2].Giorno, a[2].Ora, a[2].Minuto}), (std::vector<int32_t>{1, 31, 23, 59}));
  EXPECT_FALSE(a[3].Valido);
  EXPECT_EQ(a[3].Tipo, ARCHIVIO_VUOTO);
  EXPECT_EQ(a[3].Giorno, 8);
  EXPECT_EQ(a[3].CodicePc, "PC000002");
}

TEST(ArchivioInstallatore, CodificaRileggeCiòCheScrive) {
  Banco k;
  Riempi(k.blocco, 0);
  Record(k.blocco, 0, "PC000001", {15, 0, 8, 30, 5, 0});  // clamped on decode, written clamped
  Decodifica(k.blocco, k.archivio);
  ASSERT_TRUE(CancellaRecordArchivio(k.Contesto(), 1, Il(2026, 12, 19, 10, 30)));
  ASSERT_EQ(k.lista.size(), 120u);
  for (int e = 0; e < 120; ++e) {
    EXPECT_EQ(k.lista[e].Elemento, e);
    EXPECT_EQ(k.lista[e].Maschera, 0);
  }
  const ArchivioInstallatore prima = k.archivio;
  k.ScriviERileggi();
  EXPECT_EQ(k.archivio[0], prima[0]);
  EXPECT_EQ(k.archivio[0].Mese, 1);
  EXPECT_EQ(k.archivio[0].Ora, 23);
  // An erased record reads back valid, empty, with who erased it and when.
  EXPECT_TRUE(k.archivio[1].Valido);
  EXPECT_EQ(k.archivio[1].Tipo, ARCHIVIO_VUOTO);
  EXPECT_EQ(k.archivio[1].CodicePc, "ABC12345");
  EXPECT_EQ(k.archivio[1].Anno, 26);
  EXPECT_EQ(k.archivio[1].Minuto, 30);
}

TEST(ArchivioInstallatore, RegoleDelPostoDiUnNuovoRecord) {
  const DataOra alle10 = Il(2026, 3, 10, 10, 0);
  struct Caso {
    const char* nome;
    DataOra dopo;
    const char* pc;
    int atteso;  // slot of the second type-0 record (the first is record 0)
  } casi[] = {
      {"another workstation", Il(2026, 3, 10, 10, 5), "XYZ00001", 1},
      {"an hour later", Il(2026, 3, 10, 11, 0), "ABC12345", 0},
      {"an hour and a minute later", Il(2026, 3, 10, 11, 1), "ABC12345", 1},
      {"the clock set back", Il(2026, 3, 9, 8, 0), "ABC12345", 0},
  };
  for (const Caso& c : casi) {
    Banco k;
    k.Svuota();
    EXPECT_EQ(k.Aggiungi(ARCHIVIO_PARAMETRI, alle10, "ABC12345"), 0) << c.nome;
    EXPECT_EQ(k.Aggiungi(ARCHIVIO_PARAMETRI, c.dopo, c.pc), c.atteso) << c.nome;
  }
  // Across a month end the stamps differ by more than 60.
  Banco m;
  m.Svuota();
  m.Aggiungi(ARCHIVIO_PARAMETRI, Il(2026, 1, 31, 23, 30), "ABC12345");
  EXPECT_EQ(m.Aggiungi(ARCHIVIO_PARAMETRI, Il(2026, 2, 1, 0, 10), "ABC12345"), 1);
  EXPECT_GT(MinutiRecord(m.archivio[1]) - MinutiRecord(m.archivio[0]), 60);

  // A calibration record of this workstation is not continued by a parameter record;
  // a second calibration overwrites the first wherever it is, whoever wrote it.
  Banco t;
  t.Svuota();
  t.Aggiungi(ARCHIVIO_PARAMETRI, alle10, "XYZ00001");
  t.Aggiungi(ARCHIVIO_PARAMETRI, alle10, "XYZ00002");
  EXPECT_EQ(t.Aggiungi(ARCHIVIO_AUTOTARATURA, alle10, "XYZ00003"), 2);
  EXPECT_EQ(t.Aggiungi(ARCHIVIO_PARAMETRI, Il(2026, 3, 10, 10, 1), "XYZ00003"), 3);
  EXPECT_EQ(t.Aggiungi(ARCHIVIO_AUTOTARATURA, Il(2026, 3, 10, 10, 2), "ABC12345"), 2);

  // Full: the oldest goes, the lower index on equal stamps; a year before 2000 is 0.
  Banco p;
  Riempi(p.blocco, 0);
  for (int n = 0; n < 8; ++n) Record(p.blocco, n, "PC00000" + std::to_string(n), {20, 5, 1, n == 3 || n == 6 ? 1 : 9, 0, 0});
  Decodifica(p.blocco, p.archivio);
  EXPECT_EQ(IndiceNuovoRecord(p.archivio, ARCHIVIO_PARAMETRI), 3);
  EXPECT_EQ(p.Aggiungi(ARCHIVIO_PARAMETRI, Il(2026, 3, 10, 10, 0), "NEW00001"), 3);
  EXPECT_EQ(IndiceNuovoRecord(p.archivio, ARCHIVIO_PARAMETRI), 6);
  EXPECT_EQ(NuovoRecord("OLD00001", Il(1999, 12, 31, 23, 59), ARCHIVIO_PARAMETRI, true).Anno, 0);
}

TEST(ArchivioInstallatore, CancellaTuttoELimiti) {
  Banco k;
  k.Svuota();
  k.Aggiungi(ARCHIVIO_PARAMETRI, Il(2026, 3, 10, 10, 0), "ABC12345");
  for (int indice : {-1, 8}) {
    ASSERT_TRUE(CancellaRecordArchivio(k.Contesto(), indice, Il(2026, 3, 11, 9, 15)));
    k.ScriviERileggi();
    for (const auto& r : k.archivio) {
      EXPECT_TRUE(r.Valido);
      EXPECT_EQ(r.Tipo, ARCHIVIO_VUOTO);
      EXPECT_EQ(r.CodicePc, "ABC12345");
      EXPECT_EQ(r.Giorno, 11);
    }
  }
  EXPECT_EQ(LimitaValore(5, 10, 1), 10);
  EXPECT_EQ(LimitaValore(20, 10, 1), 1);
  EXPECT_EQ(LimitaValore(7, 0, 255), 7);
}

TEST(ArchivioInstallatore, UnaImmagineIncompletaNonVieneMaiCostruita) {
  // Block 17 defined short, with a two-byte element, with a gap; a date that does not
  // fit its byte: nothing is added or erased and the list stays at rest.
  std::vector<RecBloccoEcu> blocchi{Blocco17(119), Blocco17(), Blocco17()};
  blocchi[1].Tipi[40] = "UW";
  blocchi[2].Offset[60] += 1;
  struct Caso {
    RecBloccoEcu blocco;
    DataOra quando;
  };
  std::vector<Caso> casi;
  for (const auto& b : blocchi) casi.push_back({b, Il(2026, 3, 10, 10, 0)});
  casi.push_back({Blocco17(), Il(2300, 3, 10, 10, 0)});
  for (size_t i = 0; i < casi.size(); ++i) {
    Banco k;
    k.blocco = casi[i].blocco;
    Riempi(k.blocco, 0);
    Decodifica(k.blocco, k.archivio);
    const ArchivioInstallatore prima = k.archivio;
    EXPECT_FALSE(AggiungiRecordArchivio(k.Contesto(), ARCHIVIO_PARAMETRI, casi[i].quando)) << i;
    EXPECT_FALSE(CancellaRecordArchivio(k.Contesto(), i < 3 ? -1 : 2, casi[i].quando)) << i;
    EXPECT_EQ(k.archivio, prima) << i;
    EXPECT_TRUE(ListaSenzaModifiche(k.lista)) << i;
    if (i < 3) {
      for (const auto& r : k.archivio) EXPECT_EQ(r.Tipo, ARCHIVIO_VUOTO) << i;
    }
  }
}
