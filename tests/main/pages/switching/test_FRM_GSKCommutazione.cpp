// The switching page over the installed settings, dictionary and table file: what
// each control shows for block values, what each edit writes and posts, the guards,
// the refusals, the captions, the keys and the layout. A picture of the page lands in
// <build>/test-output/main_pages_switching/.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <memory>

#include "common/ElementiBlocchi/Configurazione.h"
#include "common/ElementiBlocchi/ObdData.h"
#include "common/ElementiBlocchi/Servizio.h"
#include "common/ElementiBlocchi/Stato.h"
#include "common/ModGlobFunct.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "main/pages/switching/FRM_GSKCommutazione.h"
#include "main/pages/switching/LogicaCommutazione.h"
#include "main/pages/switching/TabellaRitardi.h"
#include "main/session/SessioneProgramma.h"
#include "main/startup/FileTabelle.h"
#include "main/startup/ModLingue.h"
#include "tests/support/BancoFinestra.h"
#include "tests/support/GestoTastiera.h"

namespace {

using Lista = std::vector<RecScrittura>;

class Commutazione : public ::testing::Test {
 protected:
  void SetUp() override {
    ModGlobFunct::ImpostaSeparatoreDecimale(",");
    BancoFinestra::Opzioni o;
    o.ConForme = false;
    o.TabelleInstallate = true;
    o.PrimaDellaFinestra = [](BancoFinestra& b) {
      const std::string lng = std::string(GSK_SOURCE_DIR) + "/data/lng/";
      ModBlck::LeggiTipo_Inj_SensLevel_Lambda(b.c->Tabelle.RigheFileTabelle, b.c->Tabelle, b.t.Percorso(),
                                              lng + "ConfigScBrm.ini");
      b.c->Preset.ElencoNomiPreset = {"02 CNG_NVR21", "06 LPG_LVR21-RETTA", "10 LPG_TURBO", "11 DOPPIO"};
      b.c->Preset.ElencoIdPreset = {2, 6, 10, 10};
    };
    banco = std::make_unique<BancoFinestra>(o);
    // The rest of the tests: 4 cylinders, 4 coils, rpm from the wire.
    B(3, 0, 4);
    B(3, 1, 4);
    B(3, 42, 1);
    B(5, 6, 8);
    B(15, 71, 127);
    B(3, 37, 1638375);
    pagina = std::make_unique<FRM_GSKCommutazione>(*banco->finestra, banco->finestra->AreaClient());
    banco->messaggi.Svuota();
  }
  void TearDown() override {
    pagina.reset();
    banco.reset();
  }

  void B(int32_t b, int32_t e, int32_t v) { ASSERT_TRUE(banco->c->Modello.ImpostaValore(b, e, v)) << b << "/" << e; }
  int32_t Vb(int32_t b, int32_t e) { return banco->c->Modello.Valore(b, e); }
  ComandiPendenti& K() { return banco->finestra->Sessione().Comandi; }
  std::string Voce(int k) { return banco->c->Lingue.Voce(static_cast<int16_t>(k)); }
  std::string VoceM(int k) {
    return ModLingue::VoceDopoMarcatore(banco->c->Lingue.Dizionario, pagina->IndiceVoceFrmConfig, k);
  }
  static std::string T(const QString& s) { return TestoQt::AByte(s); }
  // The user picks entry i: the list's Click.
  void Scegli(QComboBox* c, int i) {
    c->setCurrentIndex(i);
    emit c->activated(i);
  }
  int Indice(QComboBox* c, const std::string& testo) { return c->findText(TestoQt::DaByte(testo)); }
  void Libera() {
    K().SlotComandoPendente = 0;
    K().ListaScritturaBlocco2 = ListaVuota();
    K().ListaScritturaBlocco3 = ListaVuota();
    K().ListaScritturaBlocco12 = ListaVuota();
    K().ListaScritturaBlocco15 = ListaVuota();
  }

  std::unique_ptr<BancoFinestra> banco;
  std::unique_ptr<FRM_GSKCommutazione> pagina;
};

TEST(LogicaCommutazione, RpmPeriodsAndSearches) {
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
  using namespace LogicaCommutazione;
  // 4 cylinders 4 coils: 1500 rpm -> 1498 -> 10013; shown back as 1496.
  EXPECT_EQ(PeriodoLimitato(15000000.0, RiduciGiri(1500)), 10013);
  EXPECT_EQ(PeriodoLimitato(7500000.0, RiduciGiri(1500)), 5006);
  EXPECT_EQ(GiriDaPeriodo(15000000.0, 10013), 1496);
  EXPECT_EQ(PeriodoLimitato(15000000.0, 0), 65535);
  EXPECT_EQ(PeriodoLimitato(15000000.0, 100), 65535);  // capped
  EXPECT_EQ(RiduciGiri(1), 1);
  EXPECT_EQ(RiduciGiri(2), 2);
  EXPECT_EQ(RiduciGiri(3), 1);
  EXPECT_EQ(GiriDaPeriodo(15000000.0, 65535), 0);
  EXPECT_EQ(GiriDaPeriodo(15000000.0, 0), 0);
  const std::vector<std::string> voci = {"0", "5", "10", "x", "20"};
  EXPECT_EQ(PrimaNonMinore(voci, 6), 2);
  EXPECT_EQ(PrimaNonMinore(voci, 11), 4);
  EXPECT_EQ(PrimaNonMinore(voci, 21), -1);
  EXPECT_EQ(PrimaNonMinore(voci, 0, 1), 1);
  EXPECT_EQ(PrimaUguale(voci, 10), 2);
  EXPECT_EQ(PrimaUguale(voci, 11), -1);
}

// What each list choice writes, without the page: thresholds, off values, steps and
// the bits that go with them.
TEST(LogicaCommutazione, WriteListsOfTheChoices) {
  using namespace LogicaCommutazione;
  using namespace ElementiBlocchi;
  using L = ListaScrittura;
  struct Caso {
    const char* nome;
    L lista, attesa;
  } casi[] = {
      {"rpm 1500, 4 x 4", ListaSogliaGiri(15000000.0, 7500000.0, 1500),
       L{{10013, Configurazione::SOGLIA_GIRI_FILO, 0}, {5006, Configurazione::SOGLIA_GIRI_INIETTORI, 0}}},
      {"rpm 0: no threshold", ListaSogliaGiri(15000000.0, 7500000.0, 0),
       L{{65535, Configurazione::SOGLIA_GIRI_FILO, 0}, {65535, Configurazione::SOGLIA_GIRI_INIETTORI, 0}}},
      {"temperature", ListaTemperatura(35),
       L{{Configurazione::BIT_CONDIZIONE_TEMPERATURA, Configurazione::OPZIONI,
          Configurazione::BIT_CONDIZIONE_TEMPERATURA},
         {35, Configurazione::TEMPERATURA_COMMUTAZIONE, 0}}},
      {"forced off", *ListaCommutazioneForzata(0, 99, {}), L{{1638375, Configurazione::COMMUTAZIONE_FORZATA, 0}}},
      {"forced 2.5 s", *ListaCommutazioneForzata(3, 2.5, {}), L{{2500, Configurazione::COMMUTAZIONE_FORZATA, 0}}},
      {"deceleration", ListaDirezione(true), L{{1, Configurazione::OPZIONI, Configurazione::BIT_DIREZIONE}}},
      {"acceleration", ListaDirezione(false), L{{0, Configurazione::OPZIONI, Configurazione::BIT_DIREZIONE}}},
      {"coils with rpm", ListaBobine(4, 4, 1500.0),
       L{{4, Configurazione::NUMERO_BOBINE, 0}, {10013, Configurazione::SOGLIA_GIRI_FILO, 0}}},
      {"coils, no rpm", ListaBobine(2, 4, std::nullopt), L{{2, Configurazione::NUMERO_BOBINE, 0}}},
      {"rpm wire, no rpm", ListaSegnaleGiri(0, std::nullopt),
       L{{1, Configurazione::MOLTIPLICATORE_SEGNALE, 0},
         {0, Configurazione::OPZIONI, Configurazione::BIT_NO_FILO_RPM}}},
      {"injectors x 2, 1500 not reduced", ListaSegnaleGiri(2, 1500.0),
       L{{2, Configurazione::MOLTIPLICATORE_SEGNALE, 0},
         {5000, Configurazione::SOGLIA_GIRI_INIETTORI, 0},
         {1, Configurazione::OPZIONI, Configurazione::BIT_NO_FILO_RPM}}},
      {"opening 1.5 ms in 8 us steps", *ListaTempoMinimoApertura(1.5, {}),
       L{{1496, Configurazione::TEMPO_MINIMO_APERTURA, 0}}},
      {"opening 0.5 ms", *ListaTempoMinimoApertura(0.5, {}), L{{496, Configurazione::TEMPO_MINIMO_APERTURA, 0}}},
      {"heating off", *ListaRiscaldamentoIniettori(0, 20, {}), L{{127, Servizio::RISCALDAMENTO_INIETTORI, 0}}},
      {"heating 20", *ListaRiscaldamentoIniettori(2, 20, {}), L{{20, Servizio::RISCALDAMENTO_INIETTORI, 0}}},
      {"heater in above out, in chosen", ListaRiscaldatore(40, 30, true),
       L{{40, Configurazione::RISCALDATORE_IN, 0}, {45, Configurazione::RISCALDATORE_OUT, 0}}},
      {"heater in above out, out chosen", ListaRiscaldatore(40, 30, false),
       L{{25, Configurazione::RISCALDATORE_IN, 0}, {30, Configurazione::RISCALDATORE_OUT, 0}}},
      {"heater in order", ListaRiscaldatore(20, 30, true),
       L{{20, Configurazione::RISCALDATORE_IN, 0}, {30, Configurazione::RISCALDATORE_OUT, 0}}},
      {"hot start off keeps the value", ListaPartenzaACaldo(0, 9, 4),
       L{{0, Servizio::OPZIONI, Servizio::BIT_PARTENZA_A_CALDO}, {4, Servizio::PARTENZA_A_CALDO, 0}}},
      {"hot start on", ListaPartenzaACaldo(2, 9, 4),
       L{{Servizio::BIT_PARTENZA_A_CALDO, Servizio::OPZIONI, Servizio::BIT_PARTENZA_A_CALDO},
         {9, Servizio::PARTENZA_A_CALDO, 0}}},
  };
  for (const Caso& c : casi) EXPECT_EQ(c.lista, c.attesa) << c.nome;

  RecTipoInj tipo;
  tipo.Id = 104;
  tipo.Dato1 = 11, tipo.Dato2 = 22, tipo.Dato3 = 33, tipo.Dato4 = 44, tipo.Dato5 = 55, tipo.Dato6 = 66, tipo.Dato7 = 77;
  const Liste3e15 iniettore = ListeTipoIniettore(tipo);
  EXPECT_EQ(iniettore.Blocco3, (L{{104, Configurazione::TIPO_INIETTORE, 0},
                                  {11, Configurazione::PILOTAGGIO_1, 0},
                                  {22, Configurazione::PILOTAGGIO_2, 0},
                                  {33, Configurazione::PILOTAGGIO_3, 0},
                                  {66, Configurazione::TEMPO_MINIMO_APERTURA, 0}}));
  EXPECT_EQ(iniettore.Blocco15, (L{{77, Servizio::TEMPO_MORTO_INIETTORE, 0}}));

  EXPECT_EQ(ListaCicliBenzina(0, 12, {}), (L{{0, ObdData::CICLI_BENZINA, 0}}));
  EXPECT_EQ(ListaCicliBenzina(3, 12, {}), (L{{12, ObdData::CICLI_BENZINA, 0}}));
  // An entry its element cannot hold writes nothing: never a value cut to its bytes.
  const Numeri::Campo ub{0, 255}, uw{0, 65535};
  EXPECT_EQ(ListaCicliBenzina(3, 256, ub), std::nullopt);
  EXPECT_EQ(ListaCicliBenzina(0, 256, ub), (L{{0, ObdData::CICLI_BENZINA, 0}}));  // entry 0 writes none of it
  EXPECT_EQ(ListaRiscaldamentoIniettori(2, -1, ub), std::nullopt);
  EXPECT_EQ(ListaCommutazioneForzata(3, 1638.376, {0, 1638375}), std::nullopt);
  EXPECT_EQ(ListaCommutazioneForzata(3, 99999999999.0, {}), std::nullopt);
  EXPECT_EQ(ListaTempoMinimoApertura(99999999999.0, {}), std::nullopt);
  EXPECT_EQ(ListaTempoMinimoApertura(65.535, uw), (L{{65528, Configurazione::TEMPO_MINIMO_APERTURA, 0}}));
  EXPECT_EQ(ListaTempoMinimoApertura(65.536, uw), std::nullopt);
  // An rpm beyond 32 bits leaves the stored threshold alone.
  EXPECT_EQ(ListaBobine(2, 4, 1e12), (L{{2, Configurazione::NUMERO_BOBINE, 0}}));
  // MultiAir: one option on clears the other.
  const Liste3e15 primo = ListeMultiAir(1), secondo = ListeMultiAir(2);
  EXPECT_EQ(primo.Blocco15, (L{{0x40, Servizio::OPZIONI, 0x40}}));
  EXPECT_EQ(primo.Blocco3, (L{{0, Configurazione::FLAG, 0x10}}));
  EXPECT_EQ(secondo.Blocco15, (L{{0, Servizio::OPZIONI, 0x40}}));
  EXPECT_EQ(secondo.Blocco3, (L{{0x10, Configurazione::FLAG, 0x10}}));

  for (int indice : {0, 1, 2}) {
    const ListeServizi l = ListeUscitaServizi(indice);
    EXPECT_EQ(l.Blocco2, (L{{indice == 2 ? 1 : 0, Stato::FLAG_ADATTIVITA, Stato::BIT_SERVIZIO_RISCALDATORE}}));
    EXPECT_EQ(l.Blocco3, (L{{indice == 1 ? 1 : 0, Configurazione::OPZIONI, Configurazione::BIT_USCITA_SERVIZI}}));
    EXPECT_EQ(l.Blocco15, (L{{0, Servizio::GUASTI + 18, 0}}));
  }
}

TEST(LogicaCommutazione, CylinderCountRefusesWhatWouldNameOtherElements) {
  using namespace ElementiBlocchi;
  RecBloccoEcu b;
  b.Valori.assign(51, 7);
  b.Valori[Configurazione::NUMERO_BOBINE] = 2;
  b.Valori[Configurazione::NUMERO_CILINDRI] = 4;
  b.Valori[Configurazione::SOGLIA_GIRI_FILO] = 5006;
  for (int32_t n : {0, -1, 9, 255}) EXPECT_FALSE(LogicaCommutazione::ConfigurazionePerCilindri(b, n)) << n;
  RecBloccoEcu corto = b;
  corto.Valori.resize(Configurazione::CORREZIONE_INIETTORE);
  EXPECT_FALSE(LogicaCommutazione::ConfigurazionePerCilindri(corto, 4));

  // Past the injector elements nothing moves; a period of 0 or 65535 (no switching rpm) gives 65535.
  const auto otto = LogicaCommutazione::ConfigurazionePerCilindri(b, 8);
  ASSERT_TRUE(otto);
  for (int32_t e = 9; e <= 16; ++e) EXPECT_EQ(otto->Valore(e), 7) << e;
  for (int32_t e = 17; e <= 24; ++e) EXPECT_EQ(otto->Valore(e), 0) << e;
  for (int32_t e = 25; e <= 50; ++e) EXPECT_EQ(otto->Valore(e), 7) << e;
  for (int32_t periodo : {0, 65535}) {
    b.Valori[Configurazione::SOGLIA_GIRI_FILO] = periodo;
    EXPECT_EQ(LogicaCommutazione::ConfigurazionePerCilindri(b, 6)->Valore(Configurazione::SOGLIA_GIRI_FILO), 65535);
  }
}

TEST(LogicaCommutazione, ThresholdListAndValvetronicRefusals) {
  ModGlobFunct::ImpostaSeparatoreDecimale(",");
  using namespace LogicaCommutazione;
  const Sensibilita d = LeggiSensibilita({"NULLA"});
  ASSERT_EQ(d.Grezzi.size(), 35u);
  EXPECT_EQ(TestoSensibilita(0, d.Fattore, d.Passo), "0");
  EXPECT_EQ(TestoSensibilita(7, d.Fattore, d.Passo), "0,5");
  EXPECT_EQ(TestoSensibilita(20, d.Fattore, d.Passo), "1,5");
  EXPECT_EQ(TestoSensibilita(230, d.Fattore, d.Passo), "17");
  // The last complete section wins; a short one is ignored.
  const Sensibilita s = LeggiSensibilita({"[Sensibilita RPM]", "100", "10", "0|10|20", "[Sensibilita RPM]", "5"});
  EXPECT_FLOAT_EQ(s.Fattore, 0.1f);
  EXPECT_FLOAT_EQ(s.Passo, 1.0f);
  EXPECT_EQ(s.Grezzi, (std::vector<int32_t>{0, 10, 20}));
  EXPECT_EQ(TestoSensibilita(20, s.Fattore, s.Passo), "2");

  struct Caso {
    int32_t stato2, opzioni50;
    std::vector<int> atteso;
  } casi[] = {
      {0x08, 0, {73, 75}}, {0x0C, 0, {74, 75}}, {0x0C, 1, {}}, {0x20, 0, {76}}, {0x00, 0, {}}, {0x24, 0, {76}},
  };
  for (const Caso& c : casi) EXPECT_EQ(RifiutoValvetronik(c.stato2, c.opzioni50), c.atteso) << c.stato2;
}

TEST_F(Commutazione, CaptionsAndListsFromDictionaryAndTableFile) {
  ASSERT_GE(pagina->IndiceVoceFrmConfig, 0);
  struct Caso {
    QLabel* etichetta;
    int k;
  } casi[] = {{pagina->LblServizi, 1},       {pagina->lblFiloRpm, 2},     {pagina->lblSwtchRpm, 6},
              {pagina->LBLSwtchForce, 9},    {pagina->lblNumCilindri, 16}, {pagina->lblTipoInj, 19},
              {pagina->LblMinOn, 22},        {pagina->lblSogliaTensRpm, 42}, {pagina->LblConfSistema, 51},
              {pagina->lblRiscaInj, 65},     {pagina->lblSogliaTensRpmOLD, 66}, {pagina->LblMonoFuel, 48}};
  for (const Caso& c : casi) {
    EXPECT_FALSE(VoceM(c.k).empty()) << c.k;
    EXPECT_EQ(T(c.etichetta->text()), VoceM(c.k)) << c.etichetta->objectName().toStdString();
  }
  EXPECT_EQ(T(pagina->LblTipoAlim->text()), VoceM(21));

  // Lists: the off word in front where the section asks for it; microseconds as ms.
  EXPECT_EQ(T(pagina->CmbSwtchForce->itemText(0)), Voce(19));
  EXPECT_EQ(T(pagina->CmbSwtchForce->itemText(1)), "30");
  EXPECT_EQ(T(pagina->CmbMinOn->itemText(1)), "0,5");
  EXPECT_EQ(T(pagina->CmbMinOn->itemText(3)), "1,5");
  EXPECT_EQ(pagina->CmbSogliaTensRpm->count(), 35);
  EXPECT_EQ(T(pagina->CmbSogliaTensRpm->itemText(34)), "17");
  EXPECT_EQ(T(pagina->CmbswitchDir->itemText(0)), Voce(55));
  EXPECT_EQ(T(pagina->CmbInjx12FiloRpm->itemText(0)), VoceM(64));
  EXPECT_EQ(T(pagina->CmbInjx12FiloRpm->itemText(2)), VoceM(63));
  EXPECT_EQ(pagina->cmbDelayOpenEv->count(), 21);
  // The "-RETTA" preset is in neither list; the two lists go in step.
  ASSERT_EQ(pagina->CmbConfSistema->count(), 3);
  ASSERT_EQ(pagina->CmbConfSistemaId->count(), 3);
  EXPECT_EQ(T(pagina->CmbConfSistema->itemText(1)), "10 LPG_TURBO");
  EXPECT_EQ(T(pagina->CmbConfSistemaId->itemText(1)), "10");
  EXPECT_EQ(pagina->CmbTempZero->currentIndex(), 2);

  // The injector types: name and fuel, ids in step.
  pagina->RiempiCmbTipoInj();
  ASSERT_GT(pagina->CmbTipoInj->count(), 0);
  EXPECT_EQ(pagina->IdVociTipoInj.size(), static_cast<size_t>(pagina->CmbTipoInj->count()));
  EXPECT_EQ(pagina->IdVociTipoInj[0], banco->c->Tabelle.TabellaTipiInj[0].Id);
}

TEST_F(Commutazione, MissingMarkerGivesEmptyCaptions) {
  ClsLingue& d = banco->c->Lingue.Dizionario;
  d.PathDizionario(banco->t.Scrivi("vuoto.diz", "###\r\n#Italiano&1&IT\r\nBrimora\r\n"));
  d.LoadDizionario();
  pagina->CaricaLingua();
  EXPECT_EQ(pagina->LblServizi->text(), QString());
  EXPECT_EQ(pagina->lblSwtchRpm->text(), QString());
}

TEST_F(Commutazione, RefreshShowsBlockValues) {
  // Switching rpm 1500 stored as 10013 shows the 1500 entry.
  B(3, 3, 10013);
  B(3, 33, 0x04 | 0x02);  // temperature condition on, deceleration
  B(3, 2, 33);
  B(3, 37, 60000);
  B(3, 5, 120);
  B(3, 41, 60);
  B(3, 36, 1496);
  B(3, 44, 12);
  B(3, 45, 100);
  B(3, 43, 0);
  B(12, 83, 11);
  B(15, 5, 0x80 | 0x08);
  B(15, 70, 52);
  B(15, 71, 20);
  B(2, 2, 0x80);
  B(3, 50, 0x04 | 0x08);
  pagina->AggiornaSelezioni();
  EXPECT_EQ(pagina->InAggiornamento, 0);
  struct Caso {
    QComboBox* combo;
    std::string atteso;  // "" = nothing selected
  } casi[] = {
      {pagina->CmbSwtchRpm, "1500"},       {pagina->CmbSwtchTemp, "35"},     {pagina->CmbSwtchForce, "60"},
      {pagina->CmbSwitchSovrap, "150"},    {pagina->CmbTempoSeqInj, "100"},  {pagina->CmbswitchDir, Voce(54)},
      {pagina->CmbMinOn, "1,5"},           {pagina->CmbNumCilindri, "4"},    {pagina->CmbNumBobine, "4"},
      {pagina->CmbInjx12FiloRpm, VoceM(64)}, {pagina->cmbRiscaInj, "20"},   {pagina->cmbRiscaldatoreIn, "15"},
      {pagina->cmbRiscaldatoreOut, ""},    {pagina->CmbMonoFuel, Voce(18)},  {pagina->CmbEmergenza, Voce(18)},
      {pagina->CmbTempoAutoCalda, Voce(19)}, {pagina->cmbDelayOpenEv, "12"}, {pagina->cmbPartenzaCaldo, "55"},
      {pagina->cmbStartStop, Voce(18)},    {pagina->cmbValvetronik, Voce(18)}, {pagina->cmbMultiAir, Voce(19)},
      {pagina->CmbServizi, Voce(19)},
  };
  for (const Caso& c : casi) {
    const std::string nome = c.combo->objectName().toStdString();
    if (c.atteso.empty())
      EXPECT_EQ(c.combo->currentIndex(), -1) << nome;
    else
      EXPECT_EQ(T(c.combo->currentText()), c.atteso) << nome;
  }
  EXPECT_FALSE(pagina->ImgRiscInj->isHidden());
  EXPECT_EQ(pagina->CmbNumCilindri->count(), 8);

  // Second round: other branches.
  B(3, 3, 65535);
  B(3, 33, 0x01 | 0x20);  // rpm from injectors, second fuel, temperature off
  B(3, 42, 3);
  B(3, 37, 2500);  // no entry of 2.5 s
  B(15, 5, 0x00);
  B(15, 71, 127);
  B(5, 6, 0);
  B(12, 83, 51);
  B(3, 50, 0x10);  // second MultiAir option
  pagina->AggiornaSelezioni();
  EXPECT_EQ(T(pagina->CmbSwtchRpm->currentText()), "0");
  EXPECT_EQ(pagina->CmbSwtchTemp->currentIndex(), 0);
  EXPECT_EQ(pagina->CmbSwtchForce->currentIndex(), -1);
  EXPECT_EQ(pagina->CmbInjx12FiloRpm->currentIndex(), 2);
  EXPECT_FALSE(pagina->CmbNumBobine->isEnabled());
  EXPECT_FALSE(pagina->CmbSogliaTensRpm->isEnabled());
  EXPECT_EQ(pagina->cmbRiscaInj->currentIndex(), 0);
  EXPECT_TRUE(pagina->ImgRiscInj->isHidden());
  EXPECT_EQ(pagina->CmbNumCilindri->count(), 0);
  EXPECT_EQ(pagina->cmbDelayOpenEv->currentIndex(), -1);
  EXPECT_EQ(pagina->cmbPartenzaCaldo->currentIndex(), 0);
  EXPECT_EQ(T(pagina->TxtTipoAlim->text()), Voce(21));
  EXPECT_EQ(pagina->cmbMultiAir->currentIndex(), 2);  // HW3: three entries
  EXPECT_EQ(T(pagina->lblMultiAir->text()), VoceM(67));

  // On a 48P the MultiAir list has two entries and the second option alone shows none.
  banco->c->Globali.FamigliaEcu = 2;
  pagina->AggiornaSelezioni();
  EXPECT_EQ(pagina->cmbMultiAir->count(), 2);
  EXPECT_EQ(pagina->cmbMultiAir->currentIndex(), -1);
  EXPECT_EQ(T(pagina->lblMultiAir->text()), VoceM(60));
  EXPECT_FALSE(pagina->CmbSogliaTensRpm->isHidden());
  EXPECT_TRUE(pagina->CmbSogliaTensRpmOLD->isHidden());
}

TEST_F(Commutazione, ServicesListAndHeaterButton) {
  struct Caso {
    int famiglia;
    int32_t b2e5, b3e33;
    int voci, indice;
  } casi[] = {
      {0, 0x00, 0x00, 3, 0}, {0, 0x00, 0x08, 3, 1}, {0, 0x40, 0x00, 3, 2}, {0, 0x40, 0x08, 3, -1},
      {0, 0x60, 0x00, 2, -1}, {2, 0x40, 0x00, 2, -1}, {1, 0x00, 0x00, 3, 0},
  };
  for (const Caso& c : casi) {
    banco->c->Globali.FamigliaEcu = c.famiglia;
    B(2, 5, c.b2e5);
    B(3, 33, c.b3e33);
    pagina->AggiornaSelezioni();
    EXPECT_EQ(pagina->CmbServizi->count(), c.voci) << c.famiglia << " " << c.b2e5 << " " << c.b3e33;
    EXPECT_EQ(pagina->CmbServizi->currentIndex(), c.indice) << c.famiglia << " " << c.b2e5 << " " << c.b3e33;
  }
  // The heater service shows the button; the button opens the panel; another
  // service hides both at the next refresh.
  banco->c->Globali.FamigliaEcu = 0;
  B(2, 5, 0x40);
  B(3, 33, 0);
  pagina->AggiornaSelezioni();
  EXPECT_FALSE(pagina->CmdTempRiscalda->isHidden());
  pagina->CmdTempRiscalda_Click();
  EXPECT_FALSE(pagina->frmRiscaldatore->isHidden());
  B(2, 5, 0);
  pagina->AggiornaSelezioni();
  EXPECT_TRUE(pagina->CmdTempRiscalda->isHidden());
  EXPECT_TRUE(pagina->frmRiscaldatore->isHidden());
}

TEST_F(Commutazione, EditsFillWriteListsAndPost) {
  B(3, 3, 10013);
  B(3, 44, 20);
  B(3, 45, 30);
  B(15, 70, 52);
  pagina->AggiornaSelezioni();
  struct Caso {
    const char* nome;
    QComboBox* combo;
    std::string voce;  // the entry's text
    ListaScrittura ComandiPendenti::*lista;
    Lista atteso;
    int32_t codice;
  };
  const Caso casi[] = {
      {"rpm 1500", pagina->CmbSwtchRpm, "1500", &ComandiPendenti::ListaScritturaBlocco3, {{10013, 3, 0}, {10013, 35, 0}},
       CP_SCRIVI_BLOCCO3},
      {"rpm 0", pagina->CmbSwtchRpm, "0", &ComandiPendenti::ListaScritturaBlocco3, {{65535, 3, 0}, {65535, 35, 0}},
       CP_SCRIVI_BLOCCO3},
      {"temperature", pagina->CmbSwtchTemp, "25", &ComandiPendenti::ListaScritturaBlocco3, {{4, 33, 4}, {25, 2, 0}},
       CP_SCRIVI_TEMPERATURA_COMMUTAZIONE},
      {"force off", pagina->CmbSwtchForce, Voce(19), &ComandiPendenti::ListaScritturaBlocco3, {{1638375, 37, 0}},
       CP_SCRIVI_BLOCCO3},
      {"force 90", pagina->CmbSwtchForce, "90", &ComandiPendenti::ListaScritturaBlocco3, {{90000, 37, 0}},
       CP_SCRIVI_BLOCCO3},
      {"overlap", pagina->CmbSwitchSovrap, "75", &ComandiPendenti::ListaScritturaBlocco3, {{75, 5, 0}},
       CP_SCRIVI_BLOCCO3},
      {"seq", pagina->CmbTempoSeqInj, "50", &ComandiPendenti::ListaScritturaBlocco3, {{50, 41, 0}}, CP_SCRIVI_BLOCCO3},
      {"dir", pagina->CmbswitchDir, Voce(54), &ComandiPendenti::ListaScritturaBlocco3, {{1, 33, 2}},
       CP_SCRIVI_BLOCCO3},
      {"min on 1.5", pagina->CmbMinOn, "1,5", &ComandiPendenti::ListaScritturaBlocco3, {{1496, 36, 0}},
       CP_SCRIVI_BLOCCO3},
      {"min on 2", pagina->CmbMinOn, "2", &ComandiPendenti::ListaScritturaBlocco3, {{2000, 36, 0}},
       CP_SCRIVI_BLOCCO3},
      {"heating off", pagina->cmbRiscaInj, Voce(19), &ComandiPendenti::ListaScritturaBlocco15, {{127, 71, 0}},
       CP_SCRIVI_BLOCCO15},
      {"heating 25", pagina->cmbRiscaInj, "25", &ComandiPendenti::ListaScritturaBlocco15, {{25, 71, 0}},
       CP_SCRIVI_BLOCCO15},
      {"threshold", pagina->CmbSogliaTensRpm, "1,5", &ComandiPendenti::ListaScritturaBlocco15, {{20, 72, 0}},
       CP_SCRIVI_BLOCCO15},
      {"coils 2", pagina->CmbNumBobine, "2", &ComandiPendenti::ListaScritturaBlocco3, {{2, 0, 0}, {5006, 3, 0}},
       CP_SCRIVI_BLOCCO3},
      {"source x2", pagina->CmbInjx12FiloRpm, VoceM(63), &ComandiPendenti::ListaScritturaBlocco3,
       {{2, 42, 0}, {5000, 35, 0}, {1, 33, 1}}, CP_SCRIVI_BLOCCO3},
      {"source wire", pagina->CmbInjx12FiloRpm, VoceM(64), &ComandiPendenti::ListaScritturaBlocco3,
       {{1, 42, 0}, {10000, 35, 0}, {0, 33, 1}}, CP_SCRIVI_BLOCCO3},
      {"heater in 35", pagina->cmbRiscaldatoreIn, "35", &ComandiPendenti::ListaScritturaBlocco3,
       {{35, 44, 0}, {40, 45, 0}}, CP_SCRIVI_BLOCCO3},
      {"heater out 10", pagina->cmbRiscaldatoreOut, "10", &ComandiPendenti::ListaScritturaBlocco3,
       {{5, 44, 0}, {10, 45, 0}}, CP_SCRIVI_BLOCCO3},
      {"mono on", pagina->CmbMonoFuel, Voce(18), &ComandiPendenti::ListaScritturaBlocco2, {{1, 2, 0x80}},
       CP_SCRIVI_BLOCCO2},
      {"emergency off", pagina->CmbEmergenza, Voce(19), &ComandiPendenti::ListaScritturaBlocco3, {{0, 50, 4}},
       CP_SCRIVI_BLOCCO3},
      {"warm 60", pagina->CmbTempoAutoCalda, "60", &ComandiPendenti::ListaScritturaBlocco3, {{60, 43, 0}},
       CP_SCRIVI_BLOCCO3},
      {"warm off", pagina->CmbTempoAutoCalda, Voce(19), &ComandiPendenti::ListaScritturaBlocco3, {{0, 43, 0}},
       CP_SCRIVI_BLOCCO3},
      {"petrol cycles", pagina->cmbDelayOpenEv, "14", &ComandiPendenti::ListaScritturaBlocco12, {{14, 83, 0}},
       CP_SCRIVI_DATI_OBD},
      {"hot start 60", pagina->cmbPartenzaCaldo, "60", &ComandiPendenti::ListaScritturaBlocco15,
       {{128, 5, 0x80}, {60, 70, 0}}, CP_SCRIVI_BLOCCO15},
      {"hot start off", pagina->cmbPartenzaCaldo, Voce(19), &ComandiPendenti::ListaScritturaBlocco15,
       {{0, 5, 0x80}, {52, 70, 0}}, CP_SCRIVI_BLOCCO15},
      {"start-stop", pagina->cmbStartStop, Voce(18), &ComandiPendenti::ListaScritturaBlocco3, {{1, 50, 8}},
       CP_SCRIVI_BLOCCO3},
      {"old threshold", pagina->CmbSogliaTensRpmOLD, VoceM(49), &ComandiPendenti::ListaScritturaBlocco15,
       {{1, 5, 4}}, CP_SCRIVI_BLOCCO15},
      {"config id", pagina->CmbConfSistemaId, "10", &ComandiPendenti::ListaScritturaBlocco15, {{10, 47, 0}},
       CP_SCRIVI_BLOCCO15},
  };
  for (const Caso& c : casi) {
    // The rpm entry that the coil and source edits read.
    pagina->CmbSwtchRpm->setCurrentIndex(Indice(pagina->CmbSwtchRpm, "1500"));
    Libera();
    const int i = Indice(c.combo, c.voce);
    ASSERT_GE(i, 0) << c.nome;
    Scegli(c.combo, i);
    EXPECT_EQ(K().SlotComandoPendente, c.codice) << c.nome;
    EXPECT_EQ(K().*c.lista, c.atteso) << c.nome;
  }
}

TEST_F(Commutazione, GuardsPostNothing) {
  pagina->AggiornaSelezioni();
  QComboBox* tutte[] = {pagina->CmbSwtchRpm, pagina->CmbSwtchTemp, pagina->CmbMinOn,  pagina->CmbServizi,
                        pagina->CmbMonoFuel, pagina->cmbDelayOpenEv, pagina->cmbValvetronik, pagina->CmbNumCilindri,
                        pagina->CmbConfSistema};
  for (QComboBox* c : tutte) {
    Libera();
    K().SlotComandoPendente = 99;  // another page's code waits
    Scegli(c, 1);
    EXPECT_EQ(K().SlotComandoPendente, 99) << c->objectName().toStdString();
    EXPECT_EQ(K().ListaScritturaBlocco3, ListaVuota());
    EXPECT_EQ(K().ListaScritturaBlocco15, ListaVuota());
    Libera();
    pagina->InAggiornamento = -1;
    Scegli(c, 1);
    pagina->InAggiornamento = 0;
    EXPECT_EQ(K().SlotComandoPendente, 0) << c->objectName().toStdString();
  }
  EXPECT_TRUE(banco->messaggi.Mostrati().empty());
  // A refresh never posts.
  Libera();
  pagina->AggiornaSelezioni();
  EXPECT_EQ(K().SlotComandoPendente, 0);
}

TEST_F(Commutazione, FlagPanelBitsAndKeys) {
  B(2, 2, 0xFE);
  B(3, 4, -3);
  B(3, 50, 0);
  pagina->AggiornaSelezioni();
  EXPECT_FALSE(pagina->Check3[0]->isChecked());
  EXPECT_TRUE(pagina->Check3[7]->isChecked());
  EXPECT_EQ(pagina->Text1->text(), "-3");
  struct Caso {
    QCheckBox* casella;
    ListaScrittura ComandiPendenti::*lista;
    RecScrittura atteso;
    int32_t codice;
  } casi[] = {
      {pagina->Check3[0], &ComandiPendenti::ListaScritturaBlocco2, {1, 2, 1}, CP_SCRIVI_BLOCCO2},
      {pagina->Check3[7], &ComandiPendenti::ListaScritturaBlocco2, {0, 2, 128}, CP_SCRIVI_BLOCCO2},
      {pagina->Check5[1], &ComandiPendenti::ListaScritturaBlocco2, {1, 5, 64}, CP_SCRIVI_BLOCCO2},
      {pagina->Check2[3], &ComandiPendenti::ListaScritturaBlocco3, {1, 33, 8}, CP_SCRIVI_BLOCCO3},
      {pagina->Check4[3], &ComandiPendenti::ListaScritturaBlocco3, {1, 50, 8}, CP_SCRIVI_BLOCCO3},
  };
  for (const Caso& c : casi) {
    Libera();
    c.casella->click();
    EXPECT_EQ(K().SlotComandoPendente, c.codice) << c.casella->objectName().toStdString();
    EXPECT_EQ(K().*c.lista, Lista{c.atteso}) << c.casella->objectName().toStdString();
  }

  // Ctrl+Shift+Alt+X (as the X server sends it) shows the panel and it stays; the
  // next one hides it, and so does another chord; Esc under the chord hides it too
  // and does not leave the page.
  EXPECT_TRUE(pagina->Frame1->isHidden());
  GestoTastiera::CtrlShiftAlt(pagina.get());
  EXPECT_FALSE(pagina->Frame1->isHidden());
  EXPECT_EQ(pagina->ParametriNascostiVisibili(), 1);
  GestoTastiera::CtrlShiftAlt(pagina.get());
  EXPECT_TRUE(pagina->Frame1->isHidden());
  GestoTastiera::CtrlShiftAlt(pagina.get());
  GestoTastiera::CtrlShiftAlt(pagina.get(), Qt::Key_A);
  EXPECT_TRUE(pagina->Frame1->isHidden());
  EXPECT_EQ(pagina->ParametriNascostiVisibili(), 0);
  int richieste = 0;
  QObject::connect(pagina.get(), &FormPagina::SelezioneSchedaRichiesta, [&](int32_t) { ++richieste; });
  GestoTastiera::CtrlShiftAlt(pagina.get());
  GestoTastiera::CtrlShiftAlt(pagina.get(), Qt::Key_Escape);
  EXPECT_TRUE(pagina->Frame1->isHidden());
  EXPECT_EQ(pagina->ParametriNascostiVisibili(), 0);
  EXPECT_EQ(richieste, 0);
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(pagina.get(), &esc);
  EXPECT_EQ(richieste, 1);
}

TEST_F(Commutazione, CylinderChangeKeepsSwitchingRpm) {
  // 4 cylinders, 2 coils, 1500 rpm stored as 5006; all injectors on, offsets set.
  B(3, 0, 2);
  B(3, 3, 5006);
  for (int e = 9; e <= 24; ++e) B(3, e, 7);
  pagina->AggiornaSelezioni();
  Libera();
  Scegli(pagina->CmbNumCilindri, Indice(pagina->CmbNumCilindri, "6"));
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_CILINDRI);
  const RecBloccoEcu& copia = K().BloccoConfigurazioneModificato;
  EXPECT_EQ(copia.Valore(1), 6);
  EXPECT_EQ(copia.Valore(0), 6);
  EXPECT_EQ(copia.Valore(3), 10026);
  EXPECT_EQ(K().ModoScritturaCilindri, 2);
  EXPECT_EQ(K().ParametroCilindri, 6);
  EXPECT_EQ(K().AzioneIniettori, 3);
  EXPECT_EQ(banco->finestra->Sessione().Dati.CopiaBlocco3.Valore(1), 6);

  Libera();
  B(3, 0, 4);
  pagina->AggiornaSelezioni();
  Scegli(pagina->CmbNumCilindri, Indice(pagina->CmbNumCilindri, "3"));
  const RecBloccoEcu& tre = K().BloccoConfigurazioneModificato;
  EXPECT_EQ(tre.Valore(13), 0);  // cylinder 3 off
  EXPECT_EQ(tre.Valore(14), 7);
  EXPECT_EQ(tre.Valore(16), 7);
  for (int e = 17; e <= 24; ++e) EXPECT_EQ(tre.Valore(e), 0) << e;
  // The block table itself is untouched.
  EXPECT_EQ(Vb(3, 1), 4);

  // Engine running: refused with entry 17, nothing posted.
  Libera();
  B(1, 37, 1);
  Scegli(pagina->CmbNumCilindri, Indice(pagina->CmbNumCilindri, "5"));
  EXPECT_EQ(K().SlotComandoPendente, 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Voce(17));
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Icona, IconaMessaggio::Critico);
  EXPECT_EQ(T(pagina->CmbNumCilindri->currentText()), "4");
}

TEST_F(Commutazione, RefusalsAndQuestions) {
  // Rpm source while the engine runs with status 3: entry 16.
  B(1, 37, 1);
  B(2, 0, 3);
  pagina->AggiornaSelezioni();
  Libera();
  Scegli(pagina->CmbInjx12FiloRpm, 2);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(pagina->CmbInjx12FiloRpm->currentIndex(), 0);
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Voce(16));

  // Injector type with the engine running: No keeps the type, Yes writes it.
  pagina->RiempiCmbTipoInj();
  const RecTipoInj& r = banco->c->Tabelle.TabellaTipiInj.at(1);
  B(3, 4, banco->c->Tabelle.TabellaTipiInj.at(0).Id);
  pagina->AggiornaSelezioni();
  banco->messaggi.Svuota();
  banco->messaggi.Rispondi(RispostaMessaggio::No);
  Scegli(pagina->CmbTipoInj, 1);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(pagina->CmbTipoInj->currentIndex(), 0);
  banco->messaggi.Rispondi(RispostaMessaggio::Si);
  Scegli(pagina->CmbTipoInj, 1);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_TIPO_INIETTORI);
  EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{r.Id, 4, 0}, {r.Dato1, 6, 0}, {r.Dato2, 7, 0}, {r.Dato3, 8, 0},
                                              {r.Dato6, 36, 0}}));
  EXPECT_EQ(K().ListaScritturaBlocco15, (Lista{{r.Dato7, 0, 0}}));
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 2u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, Voce(25));

  // Valvetronic: refused while the second MultiAir option is set, and by adaptivity.
  B(1, 37, 0);
  struct Caso {
    int32_t b2e2, b3e50;
    std::string testo;  // "" = accepted
  } casi[] = {
      {0x00, 0x10, VoceM(70)},
      {0x08, 0x00, VoceM(73) + "\r\n" + VoceM(75)},
      {0x0C, 0x00, VoceM(74) + "\r\n" + VoceM(75)},
      {0x0C, 0x01, ""},
      {0x20, 0x00, VoceM(76)},
  };
  for (const Caso& c : casi) {
    B(2, 2, c.b2e2);
    B(3, 50, c.b3e50);
    pagina->AggiornaSelezioni();
    Libera();
    banco->messaggi.Svuota();
    Scegli(pagina->cmbValvetronik, 1);
    if (c.testo.empty()) {
      EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_BLOCCO15);
      EXPECT_EQ(K().ListaScritturaBlocco15, (Lista{{1, 5, 8}}));
    } else {
      EXPECT_EQ(K().SlotComandoPendente, 0) << c.b2e2;
      ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u) << c.b2e2;
      EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, c.testo);
      EXPECT_EQ(pagina->cmbValvetronik->currentIndex(), 0);
    }
  }

  // MultiAir second option on a turbo engine: told, and written as off.
  B(3, 50, 0);
  B(3, 33, 0x40);
  pagina->AggiornaSelezioni();
  Libera();
  banco->messaggi.Svuota();
  Scegli(pagina->cmbMultiAir, 2);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_TIPO_INIETTORI);
  EXPECT_EQ(K().ListaScritturaBlocco15, (Lista{{0, 5, 0x40}}));
  EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{0, 50, 0x10}}));
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  EXPECT_EQ(banco->messaggi.Mostrati()[0].Testo, VoceM(70));
  Libera();
  Scegli(pagina->cmbMultiAir, 1);
  EXPECT_EQ(K().ListaScritturaBlocco15, (Lista{{64, 5, 0x40}}));
  EXPECT_EQ(K().ListaScritturaBlocco3, (Lista{{0, 50, 0x10}}));
}

TEST_F(Commutazione, TemperatureEditShiftsDelayTable) {
  RecBloccoEcu& b6 = banco->c->Modello.TabellaBlocchi.at(BLOCCO_RITARDO_COMMUTAZIONE);
  ASSERT_GE(b6.NumeroVariabili(), 6);
  for (int e = 0; e < b6.NumeroVariabili(); ++e) b6.Valori[static_cast<size_t>(e)] = e % 2 == 0 ? 10 * e : 3;
  const std::vector<int32_t> prima = b6.Valori;
  pagina->AggiornaSelezioni();
  Libera();
  // Reference column 2: block 6 element 4 (40) becomes 25, every temperature -15.
  Scegli(pagina->CmbSwtchTemp, Indice(pagina->CmbSwtchTemp, "25"));
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_TEMPERATURA_COMMUTAZIONE);
  for (size_t e = 0; e < prima.size(); ++e)
    EXPECT_EQ(b6.Valori[e], e % 2 == 0 ? prima[e] - 15 : prima[e]) << e;
}

TEST_F(Commutazione, PresetLoadAsksFirst) {
  B(15, 47, 10);
  pagina->AggiornaSelezioni();
  EXPECT_EQ(pagina->CmbConfSistema->currentIndex(), 1);  // the first of the two id-10 presets
  EXPECT_EQ(pagina->CmbConfSistemaId->currentIndex(), 1);

  // Cancel: nothing posted, both lists back on the ECU's configuration.
  Libera();
  banco->messaggi.Rispondi(RispostaMessaggio::Annulla);
  Scegli(pagina->CmbConfSistema, 0);
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_EQ(pagina->CmbConfSistema->currentIndex(), 1);
  EXPECT_EQ(banco->messaggi.Mostrati().back().Testo, Voce(61));

  // OK on a missing file: nothing posted either.
  banco->messaggi.Rispondi(RispostaMessaggio::Ok);
  Scegli(pagina->CmbConfSistema, 0);
  EXPECT_EQ(K().SlotComandoPendente, 0);

  // OK on a file that exists: code 18 with its path.
  banco->finestra->Sessione().Configurazione.EstensionePreset = ".xbm";
  banco->t.Scrivi("gsk/lng/02 CNG_NVR21.xbm", "[BLK_6]\r\n");
  banco->messaggi.Rispondi(RispostaMessaggio::Ok);
  banco->finestra->Sessione().Dati.TitoloFileAperto = " - [x] ";
  Scegli(pagina->CmbConfSistema, 0);
  EXPECT_EQ(K().SlotComandoPendente, CP_CARICA_CONFIGURAZIONE);
  EXPECT_NE(K().FileDaCaricare.find("02 CNG_NVR21"), std::string::npos);
  EXPECT_TRUE(banco->finestra->Sessione().Dati.TitoloFileAperto.empty());

  // A negative id keeps the ECU's value.
  Libera();
  pagina->CmbConfSistemaId->addItem("-1");
  Scegli(pagina->CmbConfSistemaId, pagina->CmbConfSistemaId->count() - 1);
  EXPECT_EQ(K().ListaScritturaBlocco15, (Lista{{10, 47, 0}}));
}

TEST_F(Commutazione, TableFileSectionsEdgeCases) {
  const int bobine = pagina->CmbNumBobine->count();
  pagina->RiempiCmbSwtch({"[Rpm di commutazione]", "", "[Partenza a caldo]", "",
                          "[Piedistallo Tempo Inj minimo us]", "5|10|x|20", "[Tempo AutoCalda s]"});
  // An empty line: an empty plain list, and the off word with one empty item.
  EXPECT_EQ(pagina->CmbSwtchRpm->count(), 0);
  ASSERT_EQ(pagina->cmbPartenzaCaldo->count(), 2);
  EXPECT_EQ(T(pagina->cmbPartenzaCaldo->itemText(0)), Voce(19));
  EXPECT_EQ(pagina->cmbPartenzaCaldo->itemText(1), QString());
  // The milliseconds list ends where an item is no number; a section on the file's
  // last line has no list. Each failure shows the configuration error once.
  ASSERT_EQ(pagina->CmbMinOn->count(), 2);
  EXPECT_EQ(T(pagina->CmbMinOn->itemText(0)), "0,005");
  EXPECT_EQ(T(pagina->CmbMinOn->itemText(1)), "0,01");
  EXPECT_EQ(banco->messaggi.Mostrati().size(), 2u);
  for (const auto& m : banco->messaggi.Mostrati()) EXPECT_NE(m.Testo.find("Config error"), std::string::npos);
  // A section the lines lack leaves its combo alone.
  EXPECT_EQ(pagina->CmbNumBobine->count(), bobine);
}

// An unusable settings file leaves the blocks without definitions and has said so
// in its own box: filling the lists adds none. A list that fails for a reason of its
// own says which section and why.
TEST_F(Commutazione, ListsAfterAnUnusableSettingsFileAddNoBox) {
  banco->c->Modello.TabellaBlocchi.clear();
  banco->c->Modello.CompletaTabella();
  pagina->RiempiCmbSwtch();
  EXPECT_TRUE(banco->messaggi.Mostrati().empty()) << banco->messaggi.Mostrati()[0].Testo;

  pagina->RiempiCmbSwtch({"[Piedistallo Tempo Inj minimo us]", "5|10|x"});
  ASSERT_EQ(banco->messaggi.Mostrati().size(), 1u);
  const std::string& testo = banco->messaggi.Mostrati()[0].Testo;
  EXPECT_NE(testo.find("[Piedistallo Tempo Inj minimo us]"), std::string::npos) << testo;
  EXPECT_NE(testo.find("\"x\" is not a number"), std::string::npos) << testo;
}

TEST_F(Commutazione, LampDelayFrameAndResize) {
  B(1, 37, 128);
  pagina->MonitorRiscInj();
  EXPECT_EQ(pagina->ColoreLampada(), FRM_GSKCommutazione::COLORE_LAMPADA_ACCESA);
  B(1, 37, 0);
  pagina->AggiornaRealTime();
  EXPECT_EQ(pagina->ColoreLampada(), FRM_GSKCommutazione::COLORE_LAMPADA_SPENTA);

  EXPECT_TRUE(pagina->FrmRitardoCommutazione->isHidden());
  pagina->CmdSwtchRitardo_Click();
  EXPECT_FALSE(pagina->FrmRitardoCommutazione->isHidden());
  EXPECT_EQ(pagina->FrameRitardiTabella->parentWidget(), pagina->FrmRitardoCommutazione);
  pagina->CMD_Close_Click();
  EXPECT_TRUE(pagina->FrmRitardoCommutazione->isHidden());

  // Double size: places double, fonts follow the width, combos keep their height.
  // On its own, so that the page gets its resize events without a window on screen.
  pagina->setParent(nullptr);
  pagina->resize(Twips::InPixel(FRM_GSKCommutazione::LARGHEZZA_PROGETTO),
                 Twips::InPixel(FRM_GSKCommutazione::ALTEZZA_PROGETTO));
  pagina->show();
  QApplication::processEvents();
  const QRect etichetta = pagina->lblSwtchRpm->geometry();
  const int altezzaCombo = pagina->CmbSwtchRpm->height();
  const double punti = pagina->lblSwtchRpm->font().pointSizeF();
  pagina->resize(pagina->width() * 2, pagina->height() * 2);
  QApplication::processEvents();
  EXPECT_NEAR(pagina->lblSwtchRpm->x(), etichetta.x() * 2, 1);
  EXPECT_NEAR(pagina->lblSwtchRpm->height(), etichetta.height() * 2, 1);
  EXPECT_EQ(pagina->CmbSwtchRpm->height(), altezzaCombo);
  EXPECT_DOUBLE_EQ(pagina->lblSwtchRpm->font().pointSizeF(), std::round(punti * 2));
  EXPECT_FLOAT_EQ(pagina->ScalaFont, 2.0f);
  EXPECT_FALSE(pagina->cmbDelayOpenEv->isHidden());

  // The picture for a reviewer, at design size with the panel open.
  pagina->resize(Twips::InPixel(FRM_GSKCommutazione::LARGHEZZA_PROGETTO),
                 Twips::InPixel(FRM_GSKCommutazione::ALTEZZA_PROGETTO));
  B(3, 3, 10013);
  pagina->PreparaPagina();
  QApplication::processEvents();
  const QString cartella = QString::fromStdString(std::string(GSK_TEST_OUTPUT_DIR) + "/main_pages_switching");
  QDir().mkpath(cartella);
  EXPECT_TRUE(pagina->grab().save(cartella + "/FRM_GSKCommutazione.png"));
}

}  // namespace


// The delay table lives in the page's delay frame and follows the page: its cells come
// with the page's refresh, the delay list writes the whole table, the switching
// temperature moves its temperatures.
TEST_F(Commutazione, LaTabellaDeiRitardiSegueLaPagina) {
  ASSERT_NE(pagina->Ritardi, nullptr);
  EXPECT_EQ(pagina->Ritardi->parentWidget(), pagina->FrameRitardiTabella);
  EXPECT_EQ(pagina->CmbTempZero, pagina->Ritardi->CmbTempZero);
  pagina->RiempiCmbSwtch();
  for (int k = 0; k < 8; ++k) {
    B(6, 2 * k, 10 * k);
    B(6, 2 * k + 1, 20000);
  }
  pagina->AggiornaSelezioni();
  EXPECT_EQ(pagina->Ritardi->GrdTemp->item(0, 2)->text().toStdString(), "10");
  EXPECT_EQ(pagina->Ritardi->GrdTemp->item(1, 2)->text().toStdString(), "20");

  Libera();
  const int voce = pagina->CmbSwtchRitardo->count() > 1 ? 1 : 0;
  ASSERT_GT(pagina->CmbSwtchRitardo->count(), 0);
  Scegli(pagina->CmbSwtchRitardo, voce);
  EXPECT_EQ(K().SlotComandoPendente, CP_SCRIVI_RITARDI_COMMUTAZIONE);
  EXPECT_FALSE(K().TramaScritturaBlocco6.empty());
  const std::string scelto = T(pagina->CmbSwtchRitardo->itemText(voce));
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(pagina->Ritardi->GrdTemp->item(1, c)->text().toStdString(), scelto) << c;

  // A refresh's own selection writes nothing.
  Libera();
  K().TramaScritturaBlocco6.clear();
  pagina->AggiornaSelezioni();
  EXPECT_EQ(K().SlotComandoPendente, 0);
  EXPECT_TRUE(K().TramaScritturaBlocco6.empty());
}
