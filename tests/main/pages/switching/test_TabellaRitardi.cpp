// The switching delay-by-temperature grid: block 6 shown as whole degrees and
// seconds, the delay list's entry for a uniform delay, the +/- keys, the value
// dialog and the delay list writing a rebuilt block 6, the guards, the shift of the
// temperatures, the captions and the font fit.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTableWidget>

#include "common/TramaEcu.h"
#include "main/link/ModBlck.h"
#include "main/pages/switching/TabellaRitardi.h"
#include "main/session/SessioneProgramma.h"
#include "tests/support/BancoFinestra.h"

namespace {

using LogicaRitardi::Celle;

struct Ritardi : ::testing::Test {
  Ritardi() : tabella(*banco.finestra, banco.finestra->AreaClient()) {
    tabella.resize(720, 52);
    // Each wait of the stepping loop counts; the key is released after `tenuto` waits.
    tabella.Attendi = [this](double us) {
      EXPECT_EQ(us, 150000);
      if (++attese >= tenuto) tabella.RegolazioneInCorso = false;
    };
    Paia({-10, 0, 10, 20, 30, 40, 50, 60}, {60000, 50000, 40000, 30000, 20000, 10000, 5000, 2500});
    tabella.AggiornaDaBlocco(nullptr);
  }
  RecBloccoEcu& B6() { return banco.c->Modello.TabellaBlocchi[BLOCCO_RITARDO_COMMUTAZIONE]; }
  void Paia(std::array<int32_t, 8> t, std::array<int32_t, 8> r) {
    for (int k = 0; k < 8; ++k) {
      ASSERT_TRUE(B6().ImpostaValore(2 * k, t[static_cast<size_t>(k)]));
      ASSERT_TRUE(B6().ImpostaValore(2 * k + 1, r[static_cast<size_t>(k)]));
    }
  }
  ComandiPendenti& Comandi() { return banco.finestra->Sessione().Comandi; }
  std::string Testo(int riga, int colonna) { return tabella.GrdTemp->item(riga, colonna)->text().toStdString(); }
  void Tasto(QEvent::Type tipo, int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QKeyEvent e(tipo, tasto, m);
    QApplication::sendEvent(tabella.GrdTemp, &e);
  }
  void Premi(int tasto, Qt::KeyboardModifiers m = Qt::NoModifier) {
    Tasto(QEvent::KeyPress, tasto, m);
    Tasto(QEvent::KeyRelease, tasto, m);
  }
  // The values the prepared frame would write, read back as the ECU's reply to a
  // block-6 read would be decoded: the frame checked end to end.
  std::vector<int32_t> ValoriScritti() {
    const std::string& t = Comandi().TramaScritturaBlocco6;
    EXPECT_TRUE(TramaEcu::IntegraTrama(t));
    EXPECT_EQ(static_cast<uint8_t>(t[0]), 0x41);
    EXPECT_EQ(static_cast<uint8_t>(t[1]), 0x02);
    EXPECT_EQ(static_cast<uint8_t>(t[3]), 0x3D);
    const std::string risposta = TramaEcu::CostruisciRisposta(0x3C, 0x00, t.substr(4, t.size() - 5));
    RecBloccoEcu copia = B6();
    ModBlck::DecodificaVariabili(risposta, copia);
    return copia.Valori;
  }

  BancoFinestra banco;
  TabellaRitardi tabella;
  int attese = 0;
  int tenuto = 1;
};

TEST_F(Ritardi, CellsShowWholeDegreesAndSecondsHalvesToEven) {
  std::vector<std::string> t, r;
  for (int c = 1; c <= 8; ++c) {
    t.push_back(Testo(0, c));
    r.push_back(Testo(1, c));
  }
  EXPECT_EQ(t, (std::vector<std::string>{"-10", "0", "10", "20", "30", "40", "50", "60"}));
  EXPECT_EQ(r, (std::vector<std::string>{"60", "50", "40", "30", "20", "10", "5", "2"}));
  // The page keeps whole seconds: the next edit of any cell writes 2000 for 2500.
  tabella.GrdTemp->setCurrentCell(0, 1);
  Premi(Qt::Key_Plus);
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RITARDI_COMMUTAZIONE);
  EXPECT_EQ(ValoriScritti(), (std::vector<int32_t>{-9, 60000, 0, 50000, 10, 40000, 20, 30000, 30, 20000, 40, 10000,
                                                   50, 5000, 60, 2000}));
  // The block table itself is not changed by the page.
  EXPECT_EQ(B6().Valore(0), -10);
  EXPECT_EQ(B6().Valore(15), 2500);
}

TEST_F(Ritardi, UniformDelaySelectsTheListEntry) {
  QComboBox lista;
  for (const char* v : {"0", "5", "10", "20", "30"}) lista.addItem(v);
  struct Caso {
    int32_t ritardoMs;
    bool uniforme;
    int prima, attesa;
  } casi[] = {
      {20000, true, -1, 3},   // equal to an entry
      {12000, true, -1, 2},   // the greatest entry not above it
      {40000, true, 0, 4},
      {20000, false, 1, -1},  // delays that differ: no selection
  };
  for (const Caso& c : casi) {
    std::array<int32_t, 8> r;
    r.fill(c.ritardoMs);
    if (!c.uniforme) r[7] = 1000;
    Paia({0, 1, 2, 3, 4, 5, 6, 7}, r);
    lista.setCurrentIndex(c.prima);
    tabella.AggiornaDaBlocco(&lista);
    EXPECT_EQ(lista.currentIndex(), c.attesa) << c.ritardoMs;
  }
  // Every entry above the delay: the selection stays; an entry that is no number
  // stops the scan on itself.
  EXPECT_EQ(LogicaRitardi::VoceRitardoUniforme({"5", "10"}, "2"), std::nullopt);
  EXPECT_EQ(LogicaRitardi::VoceRitardoUniforme({"0", "x", "40"}, "20"), 1);
  EXPECT_EQ(LogicaRitardi::VoceRitardoUniforme({"0", "5"}, ""), std::nullopt);
}

TEST_F(Ritardi, PlusMinusKeysStepTheCurrentCell) {
  struct Caso {
    const char* nome;
    int riga, colonna, tasto;
    Qt::KeyboardModifiers m;
    int tenuto;
    const char* partenza;
    const char* atteso;
  } casi[] = {
      {"shift+plus near the top of the delays", 1, 1, Qt::Key_Plus, Qt::ShiftModifier, 1, "175", "180"},
      {"shift+minus near the bottom of the temperatures", 0, 2, Qt::Key_Minus, Qt::ShiftModifier, 1, "-15", "-20"},
      {"ctrl+plus steps by one", 1, 3, Qt::Key_Plus, Qt::ControlModifier, 1, "7", "8"},
      {"ctrl+shift+plus steps by one", 1, 3, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1, "7", "8"},
      {"the = key of the main keyboard is plus", 0, 4, Qt::Key_Equal, Qt::NoModifier, 1, "20", "21"},
      {"keypad minus", 0, 4, Qt::Key_Minus, Qt::KeypadModifier, 1, "20", "19"},
      {"held for three waits: three steps", 0, 5, Qt::Key_Plus, Qt::NoModifier, 3, "30", "33"},
      {"a cell that is no number starts from 0", 1, 6, Qt::Key_Plus, Qt::NoModifier, 1, "", "1"},
      {"temperatures stop at 120", 0, 7, Qt::Key_Plus, Qt::ShiftModifier, 2, "115", "120"},
  };
  for (const Caso& c : casi) {
    SCOPED_TRACE(c.nome);
    Comandi().SlotComandoPendente = 0;
    tabella.GrdTemp->item(c.riga, c.colonna)->setText(c.partenza);
    tabella.GrdTemp->setCurrentCell(c.riga, c.colonna);
    attese = 0;
    tenuto = c.tenuto;
    Premi(c.tasto, c.m);
    EXPECT_EQ(Testo(c.riga, c.colonna), c.atteso);
    EXPECT_EQ(attese, c.tenuto);
    EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_RITARDI_COMMUTAZIONE);
    EXPECT_FALSE(tabella.RegolazioneInCorso);
  }
  // Other keys, Shift alone and the keyboard's repeat do nothing.
  Comandi().SlotComandoPendente = 0;
  Premi(Qt::Key_A);
  Premi(Qt::Key_Shift, Qt::ShiftModifier);
  QKeyEvent ripetuto(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(tabella.GrdTemp, &ripetuto);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
}

TEST_F(Ritardi, GuardsRefreshFlagBusySlotAndUnwritableBlock) {
  tabella.GrdTemp->setCurrentCell(1, 2);
  // While the page fills its controls, the keys do nothing.
  bool inAggiornamento = true;
  tabella.InAggiornamento = [&] { return inAggiornamento; };
  Premi(Qt::Key_Plus);
  EXPECT_EQ(Testo(1, 2), "50");
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  inAggiornamento = false;
  // Another command pending: the cell shows the edit, nothing is posted; the next
  // refresh puts the block's value back.
  Comandi().SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  Premi(Qt::Key_Plus);
  EXPECT_EQ(Testo(1, 2), "51");
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
  tabella.AggiornaCelle();
  EXPECT_EQ(Testo(1, 2), "50");
  // Code 14 itself still pending: the newer edit replaces the prepared frame.
  Comandi().SlotComandoPendente = 0;
  Premi(Qt::Key_Plus);
  Premi(Qt::Key_Plus);
  EXPECT_EQ(ValoriScritti()[3], 52000);
  // A block 6 without its sixteen values is never written from a made-up copy.
  Comandi().SlotComandoPendente = 0;
  Comandi().TramaScritturaBlocco6.clear();
  RecBloccoEcu salvato = B6();
  B6().Valori.resize(15);
  B6().Tipi.resize(15);
  B6().Offset.resize(15);
  B6().Moltiplicatori.resize(15);
  Premi(Qt::Key_Plus);
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  EXPECT_EQ(Comandi().TramaScritturaBlocco6, "");
  B6() = salvato;
}

TEST_F(Ritardi, EnterAppliesTheValueDialogWithinTheRowsRange) {
  SoglieDialogoRitardi soglie;
  RispostaDialogoRitardi risposta;
  tabella.ChiediValore = [&](const SoglieDialogoRitardi& s) {
    soglie = s;
    return risposta;
  };
  struct Caso {
    int riga;
    const char* partenza;
    int operazione;
    float valore;
    const char* atteso;
    bool postato;
  } casi[] = {
      {1, "10", LogicaRitardi::PERCENTUALE, 50, "15", true},
      {1, "150", LogicaRitardi::AGGIUNGI, 100, "180", true},
      {1, "10", LogicaRitardi::AGGIUNGI, -30, "0", true},
      {0, "20", LogicaRitardi::ASSOLUTO, -30, "-20", true},
      {0, "20", LogicaRitardi::ASSOLUTO, 12.5f, "12", true},  // halves to even
      {0, "20", LogicaRitardi::ANNULLA, 99, "20", false},
  };
  for (const Caso& c : casi) {
    Comandi().SlotComandoPendente = 0;
    tabella.GrdTemp->setCurrentCell(c.riga, 4);
    tabella.GrdTemp->item(c.riga, 4)->setText(c.partenza);
    risposta = RispostaDialogoRitardi{c.operazione, c.valore};
    Premi(Qt::Key_Return);
    EXPECT_EQ(Testo(c.riga, 4), c.atteso) << c.partenza << " op " << c.operazione;
    EXPECT_EQ(Comandi().SlotComandoPendente, c.postato ? CP_SCRIVI_RITARDI_COMMUTAZIONE : 0);
  }
  EXPECT_EQ(soglie.MaxAdd, 255);
  EXPECT_EQ(soglie.MinAdd, -255);
  EXPECT_EQ(soglie.MaxPerc, 100);
  EXPECT_EQ(soglie.MinPerc, -100);
  EXPECT_EQ(soglie.MaxAbs, 127);
  EXPECT_EQ(soglie.MinAbs, -127);
}

TEST_F(Ritardi, DelayListSetsEveryDelayAndWrites) {
  tabella.CmbSwtchRitardo_Click("30");
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(Testo(1, c), "30");
  const std::vector<int32_t> v = ValoriScritti();
  for (int k = 0; k < 8; ++k) EXPECT_EQ(v[static_cast<size_t>(2 * k + 1)], 30000);
  EXPECT_EQ(v[0], -10);
  // A command pending: the row is filled, nothing is written.
  Comandi().SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  tabella.CmbSwtchRitardo_Click("5");
  EXPECT_EQ(Testo(1, 8), "5");
  EXPECT_EQ(Comandi().SlotComandoPendente, CP_SCRIVI_BLOCCO3);
}

TEST_F(Ritardi, SwitchingTemperatureShiftsEveryTemperatureOfTheRecord) {
  // The zero-point pair is pair 2 (10 degrees): a new switching temperature of 15
  // raises every temperature by 5 and leaves the delays alone.
  EXPECT_EQ(tabella.CmbTempZero->count(), 8);
  EXPECT_EQ(tabella.CmbTempZero->currentIndex(), 2);
  tabella.TraslaTabellaTemperature(15, B6());
  EXPECT_EQ(B6().Valori, (std::vector<int32_t>{-5, 60000, 5, 50000, 15, 40000, 25, 30000, 35, 20000, 45, 10000, 55,
                                               5000, 65, 2500}));
  EXPECT_EQ(Comandi().SlotComandoPendente, 0);
  RecBloccoEcu corto;
  EXPECT_FALSE(LogicaRitardi::TraslaTabellaTemperature(15, corto));
}

TEST_F(Ritardi, RowTitlesFromTheDictionaryAndTheFontFit) {
  EXPECT_EQ(tabella.GrdTemp->item(0, 0)->text(), QString::fromUtf8("Temperatura (°C)"));
  EXPECT_EQ(tabella.GrdTemp->item(1, 0)->text(), QString::fromUtf8("Ritardo (s)"));
  banco.finestra->show();
  tabella.show();
  tabella.resize(1400, 200);
  tabella.ResizaGriglia();
  EXPECT_EQ(tabella.GrdTemp->font().pointSize(), TabellaRitardi::FONT_MAX);
  tabella.resize(200, 20);
  tabella.ResizaGriglia();
  EXPECT_EQ(tabella.GrdTemp->font().pointSize(), TabellaRitardi::FONT_MIN);
  tabella.resize(720, 52);
  tabella.ResizaGriglia();
  const int punti = tabella.GrdTemp->font().pointSize();
  EXPECT_GT(punti, TabellaRitardi::FONT_MIN);
  EXPECT_LT(punti, TabellaRitardi::FONT_MAX);
  tabella.GrdTemp->setCurrentCell(1, 3);
  tabella.EvidenziaCellaGriglia();
  EXPECT_EQ(tabella.GrdTemp->item(1, 3)->background().color(), QColor(255, 255, 0));
  QApplication::processEvents();
  const QString cartella = QStringLiteral(GSK_TEST_OUTPUT_DIR "/pages_switching");
  QDir().mkpath(cartella);
  EXPECT_TRUE(tabella.grab().save(cartella + "/TabellaRitardi.png"));
  tabella.RipristinaCellaGriglia();
  EXPECT_NE(tabella.GrdTemp->item(1, 3)->background().color(), QColor(255, 255, 0));
}

}  // namespace
