// The OBD page's widget-free rules: the protocol list of the table file, the chart
// split, the erase-type and enable codings, and the write lists of the edits.
#include <gtest/gtest.h>

#include "main/link/ModelloEcu.h"
#include "main/pages/obd/LogicaObd.h"

namespace {

using namespace LogicaObd;
using Lista = ListaScrittura;

// Text after the key line is read as name|code pairs. A pair whose code is missing or not a number
// is dropped without shifting the next ones, so "A|x|B|7" still yields B with 7. When no pair can
// be read, or the key is not found, the list falls back to the single entry GENERIC with code 1.
TEST(LogicaObd, ProtocolListFromTheTableFile) {
  struct Caso {
    std::vector<std::string> righe;
    std::vector<VoceProtocolloObd> atteso;
  } casi[] = {
      {{"x", "[init obd]", "A|1|B|3|C|4|D|11"}, {{"A", 1}, {"B", 3}, {"C", 4}, {"D", 11}}},
      {{"[init obd]", "A|1|B|3|C|4"}, {{"A", 1}, {"B", 3}, {"C", 4}}},
      {{"[init obd]", ""}, {{"GENERIC", 1}}},
      {{"[init obd]"}, {{"GENERIC", 1}}},                          // the key is the last line
      {{"[INIT OBD]", "A|5"}, {{"GENERIC", 1}}},                   // the key is case-sensitive
      {{"[init obd]", "A|5|B"}, {{"A", 5}}},                       // a name without its code
      {{"[init obd]", "A|x|B|7"}, {{"B", 7}}},                     // a code that is no number
      {{"[init obd]", "A|2", "[init obd]", "B|3"}, {{"A", 2}}},    // the first key counts
  };
  // The last line of each case labels a failure; back() needs a non-empty vector, so a new case
  // must hold at least one line.
  for (const auto& c : casi) EXPECT_EQ(LeggiElencoProtocolliObd(c.righe), c.atteso) << c.righe.back();
}

// The captions fit (threshold + 1) x 512 rpm rounded to the nearest hundred: 4 x 512 = 2048 shows
// 2000, 6 x 512 = 3072 shows 3100.
TEST(LogicaObd, RpmSplitOfTheCharts) {
  EXPECT_EQ(SogliaRpmL(), 3);
  EXPECT_EQ(SogliaRpmH(), 5);
  EXPECT_EQ(TestoSogliaRpm(3), "2000 (RPM)");  // 20.48
  EXPECT_EQ(TestoSogliaRpm(5), "3100 (RPM)");  // 30.72
}

// The state is a sum of flags: 1 the lamp option on, 2 the option offered, 4 and 8 the erase bits.
// With the selective erase, offered but off forces position 0, so 6 and 10 give 0 while 7 gives 2
// and 11 gives 1; 4 and 8 together match no position and give -1. Without it, flag 1 alone picks
// position 1.
TEST(LogicaObd, EraseTypeByState) {
  struct Caso {
    int32_t v;
    bool selettiva;
    TipoCancellazione atteso;
  } casi[] = {
      {0, true, {0, false}},  {1, true, {0, false}},  {2, true, {0, true}},   {6, true, {0, true}},
      {10, true, {0, true}},  {4, true, {2, true}},   {7, true, {2, true}},   {8, true, {1, true}},
      {11, true, {1, true}},  {12, true, {-1, true}}, {15, true, {-1, true}}, {0, false, {0, false}},
      {2, false, {0, true}},  {1, false, {1, true}},  {3, false, {1, true}},
  };
  for (const auto& c : casi) EXPECT_EQ(SceltaTipoCancellazione(c.v, c.selettiva), c.atteso) << c.v << c.selettiva;

  ModelloEcu m;
  m.TabellaBlocchi.resize(21);
  // 85 values make element 84, the one holding the offer bit, the last valid index.
  m.TabellaBlocchi[12].Valori.assign(85, 0);
  m.TabellaBlocchi[20].Valori.assign(1, 0);
  m.TabellaBlocchi[12].Valori[25] = 1;
  m.TabellaBlocchi[12].Valori[84] = 0x80;
  m.TabellaBlocchi[20].Valori[0] = 9;
  // Element 25 gives 1, bit 7 of element 84 gives 2, and the 9 in block 20 (bits 0 and 3) gives 4
  // + 8, in all 15.
  EXPECT_EQ(StatoTipoCancellazione(m, true), 15);
  EXPECT_EQ(StatoTipoCancellazione(m, false), 3);  // block 20 counts only with the selective erase
  m.TabellaBlocchi[12].Valori[25] = 2;             // only 1 means "on"
  // Flag 1 drops out and only the offer bit, worth 2, remains.
  EXPECT_EQ(StatoTipoCancellazione(m, false), 2);
}

// This is the reading side of ScritturaAbilitazione. Bit 8 alone is position 2; bits 4 and 8
// together are position 1 or 3, told apart by the second argument, 1 or 0. Bit 4 without bit 8 is
// a pair no position writes, hence -1.
TEST(LogicaObd, EnableProtocolAndManagementPositions) {
  EXPECT_EQ(PosizioneAbilitazione(0x00, 1), 0);
  EXPECT_EQ(PosizioneAbilitazione(0x08, 1), 2);
  EXPECT_EQ(PosizioneAbilitazione(0x08, 0), 2);
  EXPECT_EQ(PosizioneAbilitazione(0x0C, 1), 1);
  EXPECT_EQ(PosizioneAbilitazione(0x0C, 0), 3);
  EXPECT_EQ(PosizioneAbilitazione(0x04, 1), -1);
  EXPECT_EQ(PosizioneAbilitazione(0xF3, 0), 0);  // other bits do not count
  const std::vector<VoceProtocolloObd> e = {{"A", 11}, {"B", 5}, {"C", 5}};
  // B and C share code 5, and the first match is the one returned.
  EXPECT_EQ(PosizioneProtocollo(e, 5), 1);
  EXPECT_EQ(PosizioneProtocollo(e, 7), -1);
  EXPECT_EQ(PosizioneGestione(2), 2);
  EXPECT_EQ(PosizioneGestione(3), -1);
  EXPECT_EQ(PosizioneGestione(-1), -1);
  // All three conditions must hold: bit 0x10 set, the second value 8, and a protocol other than
  // 11, the code that PROTOCOLLO_GENERICO writes. Each line below breaks just one of them.
  EXPECT_TRUE(RichiedeProtocolloGenerico(0x10, 8, 5));
  EXPECT_FALSE(RichiedeProtocolloGenerico(0x10, 8, 11));
  EXPECT_FALSE(RichiedeProtocolloGenerico(0x10, 7, 5));
  EXPECT_FALSE(RichiedeProtocolloGenerico(0x00, 8, 5));
}

// Each write is {value, element, mask}; mask 0 stands for the whole element, another mask for
// those bits alone. Lists are compared in order, so swapping two writes fails the test as a wrong
// value does.
TEST(LogicaObd, EnableAndManagementWrites) {
  struct Caso {
    bool modificata;
    int32_t p;
    int32_t b4, b8, b50;
  } casi[] = {
      {true, 0, 0, 0, 0}, {true, 1, 1, 1, 1}, {true, 2, 0, 1, 0}, {true, 3, 1, 1, 0},
      {true, -1, 0, 0, 0}, {false, 1, 0, 0, 0},  // a stop writes every bit 0
  };
  for (const auto& c : casi) {
    const auto s = ScritturaAbilitazione(c.modificata, c.p, 20, 4, std::nullopt);
    // The arguments 20 and 4 land whole in elements 49 and 51, whatever the position; element 50
    // gets only bit 0, which is 1 for position 1 alone.
    EXPECT_EQ(s.Blocco3, (Lista{{4, 51, 0}, {20, 49, 0}, {c.b50, 50, 1}})) << c.p;
    // Bit 0x20 is cleared in every case, while bits 4 and 8 follow the position.
    EXPECT_EQ(s.Blocco2, (Lista{{c.b4, 2, 4}, {0, 2, 0x20}, {c.b8, 2, 8}})) << c.p;
    EXPECT_EQ(s.Obd, (Lista{{0xFFFF, 3, 0}, {0xFFFF, 4, 0}}));
  }
  // A given hour count replaces 0xFFFF in element 3; without one, both elements get 0xFFFF, the
  // same value ScritturaOreAdattamento writes for "no limit".
  EXPECT_EQ(ScritturaAbilitazione(true, 1, 0, 0, 10).Obd, (Lista{{10, 3, 0}, {0xFFFF, 4, 0}}));

  EXPECT_EQ(ScritturaGestione(1, 20).Obd, (Lista{{1, 0, 0}}));
  // Position 1 writes its own 15 to element 49 and ignores the 20 passed in; position 2 writes
  // that 20.
  EXPECT_EQ(ScritturaGestione(1, 20).Blocco3, (Lista{{15, 49, 0}}));
  EXPECT_EQ(ScritturaGestione(2, 20).Blocco3, (Lista{{20, 49, 0}}));
  EXPECT_EQ(ScritturaGestione(-1, 20).Obd, (Lista{{0, 0, 0}}));
  EXPECT_EQ(ScritturaSecondoBanco(true, true), (Lista{{8, 21, 0}, {9, 22, 0}}));
  EXPECT_EQ(ScritturaSecondoBanco(false, true), (Lista{{0, 21, 0}, {0, 22, 0}}));
}

TEST(LogicaObd, LiveReadOuts) {
  const std::pair<int32_t, const char*> trim[] = {{0, "-100"}, {120, "-6,2"}, {128, "0"},
                                                  {129, "0,8"},  {136, "6,2"},  {152, "18,8"}, {255, "99,2"}};
  // The trim is (raw - 128) x 100 / 128 with one decimal: 152 gives 24 x 0.78125 = 18.75, shown as
  // 18,8, and 120 gives -6.25, shown as -6,2. Zero has no decimals.
  for (const auto& [grezzo, atteso] : trim) EXPECT_EQ(TestoCorrezione(grezzo, ","), atteso) << grezzo;
  // The entry is the lowest set bit's position plus 2: 0x0A has bits 1 and 3, so bit 1 gives 3.
  // Only bits 0 to 4 count; with none of them set, as in 0xE0, the entry is 7.
  EXPECT_EQ(VoceStatoCarburante(0x0A), 3);  // the lowest set bit wins
  EXPECT_EQ(VoceStatoCarburante(0x01), 2);
  EXPECT_EQ(VoceStatoCarburante(0x10), 6);
  EXPECT_EQ(VoceStatoCarburante(0), 7);
  EXPECT_EQ(VoceStatoCarburante(0xE0), 7);
  // The byte is read as two's complement, so 255 is 255 - 256 = -1.
  EXPECT_EQ(MediaConSegno(255), -1);
  EXPECT_EQ(MediaConSegno(128), -128);
  EXPECT_EQ(MediaConSegno(127), 127);
  EXPECT_EQ(TestoIdentitaObd(2, 6, {0x05, 0xDA, 0x10, 0}), "NUM ECU: 2\r\nINIT: CAN STD500\r\nADR: 05DA1000");
}

// The result is the top edge of a point 90 twips high, so half of that, 45, is taken off to centre
// it on its value. Tops grow downwards, which is why a positive mean moves the point up.
TEST(LogicaObd, MeanCorrectionGauge) {
  // Scale 1500 twips from 1700, M = 15: 50 twips per unit.
  EXPECT_EQ(PosizionePuntoMedia(1700, 1500, 90, 15, 0), 1700 + 750 - 45);
  EXPECT_EQ(PosizionePuntoMedia(1700, 1500, 90, 15, 5), 1700 + 750 - 250 - 45);
  EXPECT_EQ(PosizionePuntoMedia(1700, 1500, 90, 15, 40), 1700);              // clamped at the top
  EXPECT_EQ(PosizionePuntoMedia(1700, 1500, 90, 15, -40), 1700 + 1500 - 90);  // and at the bottom
  EXPECT_EQ(PosizionePuntoMedia(1700, 1500, 90, 0, 7), 1700 + 750 - 45);      // M = 0: the centre
  EXPECT_EQ(PosizionePuntoMedia(1700, 1500, 90, 15, std::nullopt), 1700);     // no number: 0, clamped
  // The band reaches 3 units each side of the centre: 2 x 3 x 50 = 300 twips, starting 150 above
  // it.
  const auto banda = DisegnaScalaMedia(1700, 1500, 15, 3);
  EXPECT_EQ(banda.AltezzaBanda, 300);
  EXPECT_EQ(banda.TopBanda, 1700 + 750 - 150);
  EXPECT_EQ(DisegnaScalaMedia(1700, 1500, 15, 30).AltezzaBanda, 1500);  // D above M: the whole scale
  EXPECT_EQ(DisegnaScalaMedia(1700, 1500, 15, 0).AltezzaBanda, 0);
  // M = 0 leaves no scale to divide by, so the band has no height.
  EXPECT_EQ(DisegnaScalaMedia(1700, 1500, 0, 5).AltezzaBanda, 0);
}

// Both bits are written for every position, so choosing one type also clears the bit of the type
// chosen before. Position -1 writes the same as position 0.
TEST(LogicaObd, EraseTypeWrites) {
  EXPECT_EQ(ScritturaTipoCancellazione(0), (Lista{{0, 0, 1}, {0, 0, 8}}));
  EXPECT_EQ(ScritturaTipoCancellazione(1), (Lista{{0, 0, 1}, {8, 0, 8}}));
  EXPECT_EQ(ScritturaTipoCancellazione(2), (Lista{{1, 0, 1}, {0, 0, 8}}));
  EXPECT_EQ(ScritturaTipoCancellazione(-1), (Lista{{0, 0, 1}, {0, 0, 8}}));
}

}  // namespace

namespace {

TEST(LogicaObd, SettingsAndMilWrites) {
  EXPECT_EQ(ScritturaSpegniSpia(true), (Lista{{1, 25, 0}}));
  EXPECT_EQ(ScritturaSpegniSpia(false), (Lista{{0, 25, 0}}));
  EXPECT_EQ(ScritturaProtocollo(PROTOCOLLO_GENERICO), (Lista{{11, 1, 0}}));
  const std::vector<VoceProtocolloObd> elenco{{"A", 1}, {"B", 3}};
  // The value written is the code of the chosen entry, not its index: index 1 is B, code 3.
  EXPECT_EQ(ScritturaProtocolloScelto(elenco, 1), (Lista{{3, 1, 0}}));
  EXPECT_EQ(ScritturaProtocolloScelto(elenco, -1), std::nullopt);  // no item: nothing to write
  EXPECT_EQ(ScritturaProtocolloScelto(elenco, 2), std::nullopt);
  EXPECT_EQ(ScritturaMappaStatica(true), (Lista{{1, 2, 8}, {0, 2, 0x20}}));
  EXPECT_EQ(ScritturaMappaStatica(false), (Lista{{0, 2, 8}, {0, 2, 0x20}}));
  EXPECT_EQ(ScritturaRichiestaMil(), (Lista{{64, 2, 64}}));
}

TEST(LogicaObd, ParameterWrites) {
  const Numeri::Campo ub{0, 255}, uw{0, 65535};
  // A tie goes to the even neighbour: 20.5 becomes 20, while 3.5 on the next line becomes 4.
  EXPECT_EQ(ScritturaMassimaCorrezione(20.5, ub), (Lista{{20, 49, 0}}));  // halves to even
  EXPECT_EQ(ScritturaMinimaDifferenza(3.5, ub), (Lista{{4, 51, 0}}));
  // Seconds are stored as milliseconds: 0.5 x 1000 = 500.
  EXPECT_EQ(ScritturaRitardoAnelloChiuso(0.5, uw), (Lista{{500, 2, 0}}));
  EXPECT_EQ(ScritturaRitardoAnelloChiuso(1.0009, uw), (Lista{{1000, 2, 0}}));  // truncated
  // The double nearest to 4.35 lies slightly below it, so truncating its exact thousandfold would
  // give 4349.
  EXPECT_EQ(ScritturaRitardoAnelloChiuso(4.35, uw), (Lista{{4350, 2, 0}}));    // on the decimal shown
  EXPECT_EQ(ScritturaOreAdattamento(0, 0, uw), (Lista{{65535, 3, 0}, {65535, 4, 0}}));  // the first item: no limit
  EXPECT_EQ(ScritturaOreAdattamento(2, 48, uw), (Lista{{48, 3, 0}, {65535, 4, 0}}));
  // An item its element cannot hold gives nothing to write, never a saturated, cut
  // or undefined value (an item of 99999999999 x 1000 does not fit 32 bits).
  EXPECT_EQ(ScritturaRitardoAnelloChiuso(99999999999.0, Numeri::Campo{}), std::nullopt);
  // 65.536 s is 65536 ms, one more than the element's top value.
  EXPECT_EQ(ScritturaRitardoAnelloChiuso(65.536, uw), std::nullopt);
  EXPECT_EQ(ScritturaRitardoAnelloChiuso(-0.0009, uw), (Lista{{0, 2, 0}}));  // truncated toward 0
  // The range is checked after rounding: 255.5 goes to the even 256, which a byte cannot hold.
  EXPECT_EQ(ScritturaMassimaCorrezione(255.5, ub), std::nullopt);
  EXPECT_EQ(ScritturaMinimaDifferenza(-1, ub), std::nullopt);
  EXPECT_EQ(ScritturaOreAdattamento(1, 70000, uw), std::nullopt);
}

TEST(LogicaObd, ConfigurationByteWrites) {
  // Sixteen different values, so a byte copied to the wrong place shows up in the comparison.
  const ByteConfigurazione letta{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  auto solo = [&](size_t i, uint8_t v) {
    ByteConfigurazione c = letta;
    c[i] = v;
    return c;
  };
  EXPECT_EQ(ConfigPeriodoAcquisizione(letta, 40), solo(12, 40));
  EXPECT_EQ(ConfigPeriodoAcquisizione(letta, 300), std::nullopt);  // no byte holds it
  EXPECT_EQ(ConfigPeriodoAcquisizione(letta, -1), std::nullopt);
  // A tie again goes to the even side, 254, which still fits in the byte.
  EXPECT_EQ(ConfigPeriodoAcquisizione(letta, 254.5), solo(12, 254));
  EXPECT_EQ(ConfigSogliaVuoto(letta, 3), solo(11, 3));
  EXPECT_EQ(ConfigSogliaVuoto(letta, -1), std::nullopt);
  EXPECT_EQ(ConfigSogliaGiri(letta, 2), solo(5, 2));
  EXPECT_EQ(ConfigSogliaGiri(letta, -1), std::nullopt);
  ByteConfigurazione azzerate = letta;
  azzerate[11] = 0;
  azzerate[5] = 0;
  // Bytes 11 and 5 are the ones ConfigSogliaVuoto and ConfigSogliaGiri set.
  EXPECT_EQ(ConfigSenzaSoglieMinimo(letta), azzerate);
  // The target is a signed byte, stored as 256 - 5 = 251; hence the limits -128 and 127 checked
  // below.
  EXPECT_EQ(ConfigTarget(letta, -5), solo(13, 251));
  EXPECT_EQ(ConfigTarget(letta, 7), solo(13, 7));
  EXPECT_EQ(ConfigTarget(letta, -128), solo(13, 128));
  EXPECT_EQ(ConfigTarget(letta, 128), std::nullopt);
  EXPECT_EQ(ConfigTarget(letta, -129), std::nullopt);
}

TEST(LogicaObd, SelectiveEraseWrites) {
  EXPECT_EQ(ScritturaAggiungiErrore(0x0123, 4), (Lista{{0x0123, 4, 0}}));
  EXPECT_EQ(ScritturaTogliErrore(7), (Lista{{0, 7, 0}}));
  // Mask 2 here and mask 16 for the key-on choice keep each write to its own bit, so one setting
  // does not undo the other in element 0.
  EXPECT_EQ(ScritturaCancellazioneChiaveOff(true), (Lista{{2, 0, 2}}));
  EXPECT_EQ(ScritturaCancellazioneChiaveOff(false), (Lista{{0, 0, 2}}));
  EXPECT_EQ(ScritturaCancellazioneChiaveOn(true), (Lista{{16, 0, 16}}));
  EXPECT_EQ(ScritturaCancellazioneChiaveOn(false), (Lista{{0, 0, 16}}));
  // Position 0 switches the lamp option off with the erase type (code 102).
  auto s = ScritturaTipoCancellazioneObd(0, false, true);
  EXPECT_EQ(s.Codice, CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI);
  EXPECT_EQ(s.Blocco12, (Lista{{0, 25, 0}}));
  EXPECT_EQ(s.Errori, ScritturaTipoCancellazione(0));
  // Offered and off: switched on with it.
  s = ScritturaTipoCancellazioneObd(2, true, false);
  EXPECT_EQ(s.Codice, CP_SCRIVI_DATI_OBD_ERRORI_SELETTIVI);
  EXPECT_EQ(s.Blocco12, (Lista{{1, 25, 0}}));
  // Otherwise the erase type alone (code 99).
  s = ScritturaTipoCancellazioneObd(1, true, true);
  EXPECT_EQ(s.Codice, CP_SCRIVI_ERRORI_SELETTIVI);
  // The option is already on, so no block 12 write is returned, unlike the two cases above.
  EXPECT_EQ(s.Blocco12, std::nullopt);
  EXPECT_EQ(s.Errori, ScritturaTipoCancellazione(1));
}

// Index i of the vector is element i + 2, and the results are element numbers: slot[1] is found as
// 3. A stored 0 marks a free slot, so code 0 can be neither added nor removed; otherwise removing
// it would match the free element 5.
TEST(LogicaObd, AddingAndRemovingATroubleCode) {
  // Slots 2..26: 0x0171 in element 3, a free slot in element 5, element 4 unreadable.
  std::vector<int32_t> slot(25, 0x0300);
  slot[1] = 0x0171;
  slot[2] = -1;
  slot[3] = 0;
  EXPECT_EQ(SlotConCodice(slot, 0x0171), 3);
  EXPECT_EQ(SlotConCodice(slot, 0), 5);  // the unreadable slot is not free
  EXPECT_EQ(SlotConCodice(slot, 0x0999), -1);
  struct Caso {
    const char* nome;
    EsitoErrore esito;
    int voce;
    Lista lista;
  } casi[] = {
      {"add into the first free slot", AggiungiErrore(0x0420, slot), 0, {{0x0420, 5, 0}}},
      {"add no code", AggiungiErrore(std::nullopt, slot), 48, {}},
      {"add code 0", AggiungiErrore(0, slot), 48, {}},
      {"add a listed code", AggiungiErrore(0x0171, slot), 49, {}},
      {"add with no free slot", AggiungiErrore(0x0420, std::vector<int32_t>(25, 0x0300)), 50, {}},
      {"remove the code's slot", TogliErrore(true, 0x0171, slot), 0, {{0, 3, 0}}},
      {"remove with nothing chosen", TogliErrore(false, 0x0171, slot), 53, {}},
      {"remove an item that is no code", TogliErrore(true, std::nullopt, slot), 52, {}},
      {"remove a code not listed", TogliErrore(true, 0x0999, slot), 53, {}},
      {"remove code 0", TogliErrore(true, 0, slot), 53, {}},
  };
  for (const auto& c : casi) {
    EXPECT_EQ(c.esito.Voce, c.voce) << c.nome;
    // Voce 0 means accepted. For a refusal the list is not compared, so the empty lists in the
    // table are only placeholders.
    if (c.voce == 0) EXPECT_EQ(c.esito.Lista, c.lista) << c.nome;
  }
}

// Start needs both bit 2 and bit 4 clear, stop needs bit 2 set. The lamp bit 0x40 counts only
// while the OBD runs: 0x40 alone is still Disabilitata, 0x44 is Accesa. 0xFB sets every bit but
// bit 2, so neither button is offered.
TEST(LogicaObd, WhatTheButtonsAndBoxesShowForTheBlockBits) {
  // Block 2 element 2: bit 2 the OBD runs, bit 4 blocks the start, bit 6 the MIL lit.
  struct Caso {
    int32_t stato;
    bool avvia, ferma;
    StatoMil mil;
  } casi[] = {
      {0x00, true, false, StatoMil::Disabilitata},  {0x40, true, false, StatoMil::Disabilitata},
      {0x10, false, false, StatoMil::Disabilitata}, {0x04, false, true, StatoMil::Spenta},
      {0x44, false, true, StatoMil::Accesa},        {0xFB, false, false, StatoMil::Disabilitata},
  };
  for (const auto& c : casi) {
    const PulsantiRicercaObd p = PulsantiRicerca(c.stato);
    EXPECT_EQ(p.Avvia, c.avvia) << c.stato;
    EXPECT_EQ(p.Ferma, c.ferma) << c.stato;
    EXPECT_EQ(Mil(c.stato), c.mil) << c.stato;
  }
  // Both are needed: the running bit and a second value other than 0.
  EXPECT_TRUE(DatiObdPresenti(0x04, 1));
  EXPECT_FALSE(DatiObdPresenti(0x04, 0));
  EXPECT_FALSE(DatiObdPresenti(0xFB, 3));
  EXPECT_EQ(BitMappaStatica(0xFF), 0x08);
  EXPECT_TRUE(MilAmmessa(3, 0x01));
  EXPECT_FALSE(MilAmmessa(0, 0x01));
  EXPECT_FALSE(MilAmmessa(3, 0xFE));

  // Block 12 element 84 (PID 00 byte A): bit 7 the lamp switch-off, bit 0 the second bank.
  EXPECT_TRUE(SpegniSpiaOfferto(0x80));
  EXPECT_FALSE(SpegniSpiaOfferto(0x7F));
  EXPECT_TRUE(SecondoBancoOfferto(0x01));
  EXPECT_FALSE(SecondoBancoOfferto(0xFE));
  // The box is ticked only if the bank is offered and the stored value is not 0; 0x80 fails
  // because the offer is bit 0, not bit 7.
  EXPECT_TRUE(SecondoBancoSpuntato(0x01, 8));
  EXPECT_FALSE(SecondoBancoSpuntato(0x01, 0));
  EXPECT_FALSE(SecondoBancoSpuntato(0x80, 8));
  // The box shows any stored value but 0; the erase type counts only 1 as on; the
  // click is undone only when the ECU neither offers it nor has it on.
  EXPECT_TRUE(SpegniSpiaSpuntata(2));
  EXPECT_FALSE(SpegniSpiaAcceso(2));
  EXPECT_TRUE(SpegniSpiaAcceso(1));
  EXPECT_TRUE(SpegniSpiaRifiutato(0x7F, 0));
  EXPECT_FALSE(SpegniSpiaRifiutato(0x7F, 1));
  EXPECT_FALSE(SpegniSpiaRifiutato(0x80, 0));

  EXPECT_TRUE(AdattivitaVietata(0x08));
  EXPECT_FALSE(AdattivitaVietata(0xF7));
  EXPECT_TRUE(ChiaveOffVietata(0x01));
  EXPECT_FALSE(ChiaveOffVietata(0xFE));
  EXPECT_EQ(BitChiaveOn(0xFF), 0x10);
  EXPECT_EQ(BitChiaveOff(0xFF), 0x02);
  // The braces zero all the bytes, so neither idle threshold is set; one of them other than 0 is
  // enough below.
  EXPECT_FALSE(SoglieMinimoImpostate(ByteConfigurazione{}));
  ByteConfigurazione c{};
  c[CFG_SOGLIA_VUOTO] = 1;
  EXPECT_TRUE(SoglieMinimoImpostate(c));

  // The live read-outs: a trim's element counts by its low byte; a slot is its code.
  EXPECT_EQ(TestoTrim(0x180, ","), TestoCorrezione(128, ","));
  EXPECT_TRUE(PidMonitorato(1));
  EXPECT_FALSE(PidMonitorato(0));
  // Here 0 counts as read, the opposite of PidMonitorato, where 0 means not monitored.
  EXPECT_TRUE(PidStatoCarburanteLetto(0));
  // The slot splits into its high byte 0x01 and low byte 0x71, passed in that order.
  EXPECT_EQ(TestoSlotDtc(0x0171), DecodificaCodiceDtc(0x01, 0x71));
}

}  // namespace
