// The switching page's read-back rules without a window: which entry each list shows
// for the block values, the two-entry bit choices (what they show is what they write)
// and the guards that refuse a choice.
#include <gtest/gtest.h>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/NumeroBlocco.h"
#include "main/pages/switching/LogicaCommutazione.h"

namespace {

using namespace LogicaCommutazione;
using namespace ElementiBlocchi;
using Voci = std::vector<std::string>;

// The element after the write road has applied the list to it.
int32_t Applica(int32_t valore, const ListaScrittura& l, int32_t elemento) {
  RecBloccoEcu b;
  b.Valori.assign(64, 0);
  b.Valori[static_cast<size_t>(elemento)] = valore;
  EXPECT_TRUE(ApplicaVoci(b, l));
  return b.Valori[static_cast<size_t>(elemento)];
}

TEST(LogicaCommutazione, BitChoicesShowWhatTheyWrite) {
  struct Caso {
    const char* nome;
    SceltaBit bit;
    int32_t blocco, elemento, maschera;
  } casi[] = {
      {"emergency start", AVVIO_EMERGENZA, BLOCCO_CONFIGURAZIONE, 50, 0x04},
      {"start-stop", START_STOP, BLOCCO_CONFIGURAZIONE, 50, 0x08},
      {"mono-fuel", MONOFUEL, BLOCCO_STATO, 2, 0x80},
      {"valvetronic", VALVETRONIC, BLOCCO_SERVIZIO, 5, 0x08},
      {"old rpm threshold", SOGLIA_SEGNALE_ALTA, BLOCCO_SERVIZIO, 5, 0x04},
      {"direction", DIREZIONE, BLOCCO_CONFIGURAZIONE, 33, 0x02},
      {"CNG", METANO, BLOCCO_CONFIGURAZIONE, 33, 0x20},
      {"marine engine", MOTORE_MARINO, BLOCCO_STATO, 5, 0x20},
      {"heater service", SERVIZIO_RISCALDATORE, BLOCCO_STATO, 5, 0x40},
      {"status panel bit 7", BitPannello(BLOCCO_STATO, PANNELLO_STATO, 7), BLOCCO_STATO, 2, 0x80},
      {"options panel bit 0", BitPannello(BLOCCO_CONFIGURAZIONE, PANNELLO_OPZIONI, 0), BLOCCO_CONFIGURAZIONE, 33, 0x01},
      {"flag panel bit 4", BitPannello(BLOCCO_CONFIGURAZIONE, PANNELLO_FLAG, 4), BLOCCO_CONFIGURAZIONE, 50, 0x10},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(c.bit.Blocco, c.blocco);
    EXPECT_EQ(c.bit.Elemento, c.elemento);
    EXPECT_EQ(c.bit.Maschera, c.maschera);
    // Every other bit of the element stays as it was, and the entry read back is the
    // one written.
    for (int32_t prima : {0x00, 0xFF, 0x5A}) {
      for (bool acceso : {false, true}) {
        const ListaScrittura l = ListaBit(c.bit, acceso);
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].Elemento, c.elemento);
        const int32_t dopo = Applica(prima, l, c.elemento);
        EXPECT_EQ(dopo & ~c.maschera, prima & ~c.maschera);
        EXPECT_EQ(VoceBit(c.bit, dopo), acceso ? 1 : 0);
      }
    }
  }
  // The direction choice's own list writes the same bit.
  EXPECT_EQ(ListaDirezione(true), ListaBit(DIREZIONE, true));
}

TEST(LogicaCommutazione, EntriesShownForStoredValues) {
  const Voci giri = {"0", "1500", "2000", "2500"};
  EXPECT_EQ(VoceGiri(giri, 1800), 2);
  EXPECT_EQ(VoceGiri(giri, 0), 0);
  EXPECT_EQ(VoceGiri({"1500", "0"}, 65535), 1);  // entry 0 stands for "never"
  EXPECT_EQ(VoceGiri(giri, 3000), -1);

  const Voci temperature = {"0", "20", "35", "50"};
  EXPECT_EQ(VoceTemperatura(temperature, 0x00, 30), 0);  // no temperature condition
  EXPECT_EQ(VoceTemperatura(temperature, Configurazione::BIT_CONDIZIONE_TEMPERATURA, 30), 2);
  EXPECT_EQ(VoceTemperatura(temperature, 0xFF, 60), -1);

  const Voci secondi = {"Off", "60", "120", "0.5"};
  EXPECT_EQ(VoceCommutazioneForzata(secondi, Configurazione::COMMUTAZIONE_FORZATA_SPENTA), 0);
  EXPECT_EQ(VoceCommutazioneForzata(secondi, 120000), 2);
  EXPECT_EQ(VoceCommutazioneForzata(secondi, 500), 3);
  EXPECT_EQ(VoceCommutazioneForzata(secondi, 90000), -1);  // only an equal entry

  // Minimum opening: the entry's ms rounded to whole us, not below the stored value.
  EXPECT_EQ(VoceTempoMinimoApertura({"1.0", "1.5", "2.0"}, 1500), 1);
  EXPECT_EQ(VoceTempoMinimoApertura({"1.0", "1.5", "2.0"}, 1501), 2);

  const Voci riscaldamento = {"Off", "10", "20"};
  EXPECT_FALSE(RiscaldamentoIniettoriAcceso(Servizio::RISCALDAMENTO_SPENTO));
  EXPECT_EQ(VoceRiscaldamentoIniettori(riscaldamento, Servizio::RISCALDAMENTO_SPENTO), 0);
  EXPECT_EQ(VoceRiscaldamentoIniettori(riscaldamento, 20), 2);
  EXPECT_EQ(VoceRiscaldamentoIniettori(riscaldamento, 15), -1);
  EXPECT_EQ(VoceRiscaldamentoIniettori({"10", "0"}, 0), 1);  // a stored 0 is an entry, not "off"

  EXPECT_EQ(VoceSpentoOValore({"Off", "0", "30", "60"}, 0), 0);
  EXPECT_EQ(VoceSpentoOValore({"Off", "0", "30", "60"}, 45), 3);
  EXPECT_EQ(VoceSpentoOValore({"0", "30"}, 90), -1);

  EXPECT_EQ(CilindriOfferti(6), 6);
  EXPECT_EQ(CilindriOfferti(12), 8);
}

TEST(LogicaCommutazione, EntriesShownForOptionBits) {
  // The rpm source: the wire, or the injectors with multiplier 1 or another one.
  EXPECT_EQ(VoceSegnaleGiri(0xFE, 1), 0);
  EXPECT_EQ(VoceSegnaleGiri(Configurazione::BIT_NO_FILO_RPM, 1), 1);
  EXPECT_EQ(VoceSegnaleGiri(Configurazione::BIT_NO_FILO_RPM, 2), 2);
  EXPECT_EQ(VoceSegnaleGiri(Configurazione::BIT_NO_FILO_RPM, 0), 2);

  // Services output (block 3 options bit 0x08) against the heater service (block 2
  // element 5 bit 0x40); both set is no entry.
  struct Servizi {
    int32_t flag5, opzioni;
    int voce;
  } servizi[] = {{0x00, 0x00, 0}, {0x00, 0x08, 1}, {0x40, 0x00, 2}, {0x40, 0x08, -1}, {0xBF, 0xF7, 0}};
  for (const auto& c : servizi) EXPECT_EQ(VoceServizi(c.flag5, c.opzioni), c.voce) << c.flag5 << "/" << c.opzioni;
  EXPECT_TRUE(OffreServizioRiscaldatore(0xDF, true));
  EXPECT_FALSE(OffreServizioRiscaldatore(Stato::BIT_MOTORE_MARINO, true));
  EXPECT_FALSE(OffreServizioRiscaldatore(0x00, false));

  // MultiAir: the first option (block 15) wins over the second (block 3), which only
  // the Hw3 and Hw5 families list.
  EXPECT_EQ(VoceMultiAir(Servizio::BIT_MULTIAIR_1, Configurazione::BIT_MULTIAIR_2, true), 1);
  EXPECT_EQ(VoceMultiAir(0, Configurazione::BIT_MULTIAIR_2, true), 2);
  EXPECT_EQ(VoceMultiAir(0, Configurazione::BIT_MULTIAIR_2, false), -1);
  EXPECT_EQ(VoceMultiAir(0xBF, 0xEF, true), 0);

  EXPECT_TRUE(PartenzaACaldoAccesa(0x80));
  EXPECT_FALSE(PartenzaACaldoAccesa(0x7F));
  EXPECT_TRUE(IniettoriInRiscaldamento(0x80));
  EXPECT_FALSE(IniettoriInRiscaldamento(0x7F));
}

TEST(LogicaCommutazione, GuardsThatRefuseAChoice) {
  EXPECT_TRUE(MotoreAcceso(0x01));
  EXPECT_FALSE(MotoreAcceso(0xFE));
  // The rpm source is kept while the engine runs with gas asked for or in use.
  struct Caso {
    int32_t richiesta, carburante, flag01;
    bool rifiuto;
  } casi[] = {{Stato::GAS, Stato::BENZINA, 0x01, true},
              {Stato::BENZINA, Stato::GAS, 0x01, true},
              {Stato::GAS, Stato::GAS, 0x00, false},
              {Stato::BENZINA, 1, 0xFF, false}};
  for (const auto& c : casi)
    EXPECT_EQ(RifiutoSegnaleGiri(c.richiesta, c.carburante, c.flag01), c.rifiuto)
        << c.richiesta << "/" << c.carburante << "/" << c.flag01;
  EXPECT_TRUE(MultiAirSeconda(0x10));
  EXPECT_FALSE(MultiAirSeconda(0xEF));
  EXPECT_TRUE(MotoreTurbo(0x40));
  EXPECT_FALSE(MotoreTurbo(0xBF));
}

}  // namespace
