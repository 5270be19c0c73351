// A configuration saved from one simulated ECU and loaded into another through the
// real bridge executable and the real pipe client, with the program's own transfers.

#include <gtest/gtest.h>

#include "main/startup/CaricaConfigurazione.h"
#include "main/startup/SalvaConfigurazione.h"
#include "main/startup/ServiziConfigurazioneEcu.h"
#include "tests/support/PonteVero.h"
#include "tests/support/SupportoEcu.h"
#include "tests/main/startup/BancoConfigurazione.h"

using namespace SupportoEcu;

namespace {

// Sets the expected identification before asking for the connection, then requires the link to be
// active. The test calls it once for each simulated ECU, on the same bridge, so the second call
// moves the link to the other port.
void Connetti(PonteVero& p, int com) {
  ASSERT_EQ(p.Scambia(PIPE_IMPOSTA_IDENTIFICAZIONE, IdentitaAttese()), 0);
  ASSERT_EQ(p.Scambia(PIPE_CONNETTI, B({com})), 0);
  ASSERT_EQ(p.d.StatoPonte.StatoLink, LINK_PONTE_ATTIVO) << p.Traccia();
}

// Takes the copy inside Accedi and returns it by value, so the comparisons work on a snapshot and
// not on the live simulator.
std::map<std::string, std::string> Memorie(SimEcu::SimulatoreEcu& s) {
  std::map<std::string, std::string> m;
  s.Accedi([&](SimEcu::ModelloEcu& e) { m = MemorieCaricate(e, false); });
  return m;
}

}  // namespace

TEST(ConfigurazioneIntegrazione, DaUnEcuAUnAltraAttraversoIlPonteVero) {
  BancoConfigurazione banco;
  Tempi tempi;
  tempi.ByteTx = 0;  // no gap between the bytes: the test is about the frames, not the line
  PonteVero p(SetCom(tempi, VociInstallate()));
  auto a = Sim(p.porte.Com, 1);
  auto b = Sim(p.porte.Com, 2);
  // Different fill values, 21 and 22, make the two ECUs differ; with equal ones the final
  // comparison would pass even if nothing were loaded.
  a->Accedi([](SimEcu::ModelloEcu& e) { RiempiEcu(e, 21); });
  b->Accedi([](SimEcu::ModelloEcu& e) { RiempiEcu(e, 22); });

  int32_t attesa = 15000000;
  CollegamentoPipe pipe(p.d, attesa);
  ContestoTrasferimenti trasferimenti(pipe, banco.Modello, banco.Memorie, banco.Comandi, banco.Impostazioni,
                                      banco.Registro);
  ServiziConfigurazioneEcu servizi(trasferimenti, banco.Impostazioni);
  // Shares the bench's model and memories, but its services transfer through the pipe.
  ContestoConfigurazione c(banco.Modello, banco.Memorie, banco.Estese, servizi, banco.Tabelle, banco.Impostazioni);
  c.CartellaRadice = banco.Contesto.CartellaRadice;
  c.PercorsoBackupConfigurazione = banco.Contesto.PercorsoBackupConfigurazione;

  Connetti(p, 1);
  ASSERT_TRUE(LeggiTuttoDaEcu(c, pipe)) << p.Traccia();
  const std::string file = banco.Cartella.File("integrazione.cbm");
  std::string errore;
  ASSERT_TRUE(ModMain::SalvaConfigurazioneDaEcu(c, pipe, file, &errore)) << errore;

  // Reads the second ECU into the same context before loading, so the first ECU's values have to
  // come from the file.
  Connetti(p, 2);
  ASSERT_TRUE(LeggiTuttoDaEcu(c, pipe));
  const auto attese = Memorie(*a);
  // Proves that the load has something to change.
  ASSERT_NE(Memorie(*b), attese);
  ASSERT_TRUE(ModMain::CaricaConfigurazioneInEcu(c, pipe, file, false, ModoCaricamento::Configurazione, &errore))
      << errore << p.Traccia();
  // Not const because operator[] is used below: a missing name yields an empty string, which fails
  // against non-empty data.
  auto caricate = Memorie(*b);
  for (const auto& [nome, dati] : attese) EXPECT_EQ(Hex(caricate[nome]), Hex(dati)) << nome;
  size_t salvataggi = 0;
  // Counts the flash saves of the second ECU over the whole test: the load must cause exactly one.
  b->Accedi([&](SimEcu::ModelloEcu& e) { salvataggi = static_cast<size_t>(e.SalvataggiFlash()); });
  EXPECT_EQ(salvataggi, 1u);
  EXPECT_TRUE(p.messaggi.Mostrati().empty());
}
