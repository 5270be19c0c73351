// The main window's load and page change: the home page at start, every page id with
// its forms and bars, the commands a page change posts, the floating windows in front
// of their page, and the ways back to the home menu.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <algorithm>
#include <set>

#include "common/ui/PulsanteGsk.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKConnected.h"
#include "tests/main/shell/BancoFinestra.h"

namespace {

using F = IdForm;

// The forms a page change shows or hides (the strips, the icon and the notice are
// not among them).
const std::vector<F> FORME_PAGINA = {
    F::FRM_GSKMain,     F::FRM_GSKMap,      F::FRM_GSKMenu,         F::MenuParametri,      F::FRM_GSKMenuTop2,
    F::FRM_GSKLanguage, F::FRM_GSKCommutazione, F::FRM_GSKCarburazione, F::FRM_GSKDiagnosi, F::FRM_GSKSensori,
    F::FRM_GSKGestione, F::FRM_GSKLoadSave, F::FrmMisc,             F::FrmLogger,          F::FrmInjSetPopUp,
    F::FrmSeqInj,       F::FrmRetta,        F::FrmError,            F::FrmFirmware,        F::FrmCompensa,
    F::FrmAutoTuning,   F::FRM_GSKLambda,   F::FrmObd,              F::FrmMatrix,
};

std::set<F> Visibili(BancoFinestra& b) {
  std::set<F> v;
  for (F f : FORME_PAGINA)
    if (b.Visibile(f)) v.insert(f);
  return v;
}

std::string Nomi(const std::set<F>& forme) {
  std::string t;
  for (F f : forme) t += std::string(NomeForm(f)) + " ";
  return t;
}

}  // namespace

TEST(MDIFrmCaricamento, ParteDalMenuConLeFormAlloroPosto) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  ContestoPrincipale& c = *b.c;
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_MENU);
  EXPECT_EQ(Visibili(b), (std::set<F>{F::FRM_GSKMenu, F::FRM_GSKLanguage}));
  EXPECT_TRUE(b.Visibile(F::FRM_GSKConnected));
  EXPECT_EQ(f.Connessione()->ImmagineMostrata(), IconaConnessione::IMMAGINE_OFFLINE);
  // The notice shows itself while a command waits; the strips come with the connect.
  for (F s : {F::FrmUpdate, F::FRM_GSKDashBoard, F::FrmCommutatore, F::FRM_GSKPortSearch})
    EXPECT_FALSE(b.Visibile(s)) << NomeForm(s);
  // Both timers run; the first Timer1 tick connects.
  EXPECT_TRUE(f.Timer1.isActive());
  EXPECT_EQ(f.Timer1.interval(), 50);
  EXPECT_TRUE(f.Timer2.isActive());
  EXPECT_EQ(f.Timer2.interval(), 100);
  EXPECT_EQ(c.Sessione.RichiestaConnessione, 1);
  EXPECT_EQ(f.Sessione().Dati.PassoRigaMap, 64);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 0), 8);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 1), 8);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 42), 1);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_COLLAUDO, 6), 8);
  EXPECT_EQ(c.Modello.CostanteGiri, 15000000.0f);
  EXPECT_EQ(b.Nuove({"FrmMisc_", "ModMain_"}),
            (Registro{"FrmMisc_ElencaSelezionaLingue", "ModMain_RiempiCmbConfigurazioni"}));

  // Every page id reaches its form's role; 4 and 9 name no page.
  const std::vector<std::pair<int32_t, F>> pagine = {
      {0, F::FRM_GSKMain},   {1, F::FrmLogger},       {2, F::FrmRetta},           {3, F::FRM_GSKDiagnosi},
      {5, F::FrmAutoTuning}, {6, F::FRM_GSKMap},      {7, F::FrmObd},             {8, F::FrmCompensa},
      {10, F::FrmMisc},      {11, F::FrmError},       {12, F::FrmMatrix},         {13, F::FrmFirmware},
      {14, F::FRM_GSKLambda}, {15, F::FRM_GSKGestione}, {16, F::FRM_GSKMenu},     {17, F::FRM_GSKCommutazione},
      {18, F::FRM_GSKSensori}, {19, F::FRM_GSKCarburazione}, {20, F::FRM_GSKGestione}, {21, F::FRM_GSKLoadSave},
      {22, F::FRM_GSKDiagnosi}};
  for (const auto& [id, form] : pagine) {
    ASSERT_TRUE(c.Pagine.Registrata(id)) << id;
    EXPECT_EQ(&c.Pagine.Pagina(id), static_cast<PaginaCalibrazione*>(b.Form(form))) << id;
  }
  EXPECT_FALSE(c.Pagine.Registrata(4));
  EXPECT_FALSE(c.Pagine.Registrata(9));
  f.show();
  f.resize(1280, 800);
  b.Fotografa("MDIFrm_menu");
}

TEST(MDIFrmCaricamento, SenzaPagineOgniFormESegnaposto) {
  BancoFinestra b(false);
  MDIFrm& f = *b.finestra;
  // Every form is there and every page id selectable; nothing shows but the frame.
  for (size_t i = 0; i < NUMERO_FORM; ++i) EXPECT_NE(f.Finestra(static_cast<F>(i)), nullptr) << i;
  ASSERT_NE(f.MenuParametri(), nullptr);
  ASSERT_NE(f.FRM_GSKMenu(), nullptr);
  for (int32_t id = 0; id < NUMERO_SCHEDE; ++id) {
    f.SelezioneScheda(id);
    EXPECT_EQ(b.c->Pagine.SchedaCorrente, id);
  }
  f.SelezioneScheda(SCHEDA_MENU);
  f.show();
  f.resize(1280, 800);
  b.Fotografa("MDIFrm_segnaposto");
}

TEST(MDIFrmNavigazione, OgniSchedaMostraLeSueFormEUnaSolaBarra) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  const std::set<F> top{F::FRM_GSKMenuTop2};
  const std::set<F> sub{F::MenuParametri};
  auto con = [](std::set<F> a, std::initializer_list<F> altre) {
    a.insert(altre);
    return a;
  };
  struct Caso {
    int32_t id;
    std::set<F> visibili;
    std::vector<F> preparate;  // forms whose PreparaPagina runs
  };
  const std::vector<Caso> casi = {
      {0, con(top, {F::FRM_GSKMain}), {F::FRM_GSKMain}},
      {1, con(top, {F::FrmLogger}), {F::FrmLogger}},
      {2, con(sub, {F::FrmRetta}), {F::FrmRetta}},
      {3, con(sub, {F::FRM_GSKDiagnosi, F::FrmInjSetPopUp}), {F::FRM_GSKDiagnosi, F::FrmInjSetPopUp}},
      {4, {}, {}},
      {5, con(top, {F::FrmAutoTuning}), {F::FrmAutoTuning}},
      {6, con(sub, {F::FRM_GSKMap}), {F::FRM_GSKMap}},
      {7, con(sub, {F::FrmObd}), {F::FrmObd}},
      {8, con(sub, {F::FrmCompensa}), {F::FrmCompensa}},
      {9, {}, {}},
      {10, con(top, {F::FrmMisc}), {F::FrmMisc}},
      {11, con(top, {F::FrmError}), {F::FrmError}},
      {12, con(sub, {F::FrmMatrix}), {F::FrmMatrix}},
      {13, con(top, {F::FrmFirmware}), {F::FrmFirmware}},
      {14, con(sub, {F::FRM_GSKLambda}), {F::FRM_GSKLambda}},
      {15, con(sub, {F::FRM_GSKGestione, F::FrmSeqInj}), {F::FRM_GSKGestione, F::FrmSeqInj}},
      {16, {F::FRM_GSKMenu, F::FRM_GSKLanguage}, {}},
      {17, con(sub, {F::FRM_GSKCommutazione}), {F::FRM_GSKCommutazione}},
      {18, con(sub, {F::FRM_GSKSensori}), {F::FRM_GSKSensori}},
      {19, con(sub, {F::FRM_GSKCarburazione}), {F::FRM_GSKCarburazione}},
      {20, con(sub, {F::FRM_GSKGestione}), {F::FRM_GSKGestione}},
      {21, con(top, {F::FRM_GSKLoadSave}), {F::FRM_GSKLoadSave}},
      {22, con(sub, {F::FRM_GSKDiagnosi}), {F::FRM_GSKDiagnosi}},
  };
  Registro didascalie;
  for (int i = 0; i < 8; ++i) didascalie.push_back("MenuParametri.CaptionMenu " + std::to_string(i) + " Sub" + std::to_string(i));
  for (const Caso& k : casi) {
    SCOPED_TRACE("page " + std::to_string(k.id));
    // From the home page each time, so no editor is left open under page 8.
    f.SelezioneScheda(SCHEDA_MENU);
    b.Nuove();
    f.SelezioneScheda(k.id);
    EXPECT_EQ(b.c->Pagine.SchedaCorrente, k.id);
    EXPECT_EQ(Visibili(b), k.visibili) << Nomi(Visibili(b));
    EXPECT_TRUE(b.Visibile(F::FRM_GSKConnected));
    EXPECT_FALSE(b.Visibile(F::FrmUpdate));
    const Registro r = b.Nuove();
    Registro preparate;
    for (const std::string& v : r)
      if (v.ends_with(".PreparaPagina")) preparate.push_back(v);
    Registro attese;
    for (F p : k.preparate) attese.push_back(std::string(NomeForm(p)) + ".PreparaPagina");
    std::sort(preparate.begin(), preparate.end());
    std::sort(attese.begin(), attese.end());
    EXPECT_EQ(preparate, attese);
    // The sub-menu captions are written on every change; the bar is told which OBD
    // buttons to show only when it is shown.
    Registro scritte;
    for (const std::string& v : r)
      if (v.rfind("MenuParametri.CaptionMenu", 0) == 0) scritte.push_back(v);
    EXPECT_EQ(scritte, didascalie);
    EXPECT_EQ(std::count(r.begin(), r.end(), "MenuParametri.VisualizzaIlGiusto"), k.visibili.count(F::MenuParametri));
    // The first buttons come first.
    ASSERT_GE(r.size(), 7u);
    EXPECT_EQ(Registro(r.begin(), r.begin() + 7),
              (Registro{"FRM_GSKMenu.MostraPulsante 0", "FRM_GSKMenu.MostraPulsante 1", "FRM_GSKMenu.MostraPulsante 2",
                        "FRM_GSKMenuTop2.MostraMenu 0", "FRM_GSKMenuTop2.MostraMenu 1", "FRM_GSKMenuTop2.MostraMenu 2",
                        "FRM_GSKMenuTop2.MostraMenu 7"}));
  }
}

TEST(MDIFrmNavigazione, LaCompensazioneGalleggiaSullEditorAperto) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  f.SelezioneScheda(SCHEDA_CARBURAZIONE);
  f.SelezioneScheda(SCHEDA_COMPENSAZIONI);
  EXPECT_TRUE(b.Visibile(F::FRM_GSKCarburazione));
  EXPECT_TRUE(b.Visibile(F::FrmCompensa));
  EXPECT_FALSE(b.Visibile(F::FrmMatrix));
  // In front of the editor: later among the client area's children.
  const QObjectList figli = f.AreaClient()->children();
  EXPECT_GT(figli.indexOf(b.Form(F::FrmCompensa)), figli.indexOf(b.Form(F::FRM_GSKCarburazione)));
  f.SelezioneScheda(SCHEDA_MATRICE);
  EXPECT_FALSE(b.Visibile(F::FRM_GSKCarburazione));
  EXPECT_FALSE(b.Visibile(F::FrmCompensa));
  EXPECT_TRUE(b.Visibile(F::FrmMatrix));
  // The floating windows of pages 3 and 15 stand in front of their page too.
  for (auto [id, pagina, finestra] : {std::tuple{SCHEDA_DIAGNOSI_INIETTORI, F::FRM_GSKDiagnosi, F::FrmInjSetPopUp},
                                      std::tuple{SCHEDA_SEQUENZA, F::FRM_GSKGestione, F::FrmSeqInj}}) {
    f.SelezioneScheda(id);
    const QObjectList ordine = f.AreaClient()->children();
    EXPECT_GT(ordine.indexOf(b.Form(finestra)), ordine.indexOf(b.Form(pagina))) << id;
  }
}

TEST(MDIFrmNavigazione, ComandiPostatiDalCambioPagina) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  ComandiPendenti& k = f.Sessione().Comandi;
  bool avviso = false;
  k.AvviaAvvisoAggiornamento = [&] { avviso = true; };
  ContestoPrincipale& c = *b.c;

  // Page 3 online: the block-3 read, without the notice; offline: nothing.
  c.Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  f.SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
  EXPECT_EQ(k.SlotComandoPendente, CP_LEGGI_BLOCCO3);
  EXPECT_FALSE(avviso);
  k.SlotComandoPendente = 0;
  c.Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  f.SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
  EXPECT_EQ(k.SlotComandoPendente, 0);

  // After a parameter write the installer archive is written once the slot is free.
  c.Globali.ParametriScritti = true;
  k.SlotComandoPendente = CP_SCRIVI_BLOCCO3;
  f.SelezioneScheda(SCHEDA_COMMUTAZIONE);
  EXPECT_EQ(k.SlotComandoPendente, CP_SCRIVI_BLOCCO3);
  EXPECT_TRUE(c.Globali.ParametriScritti);
  k.SlotComandoPendente = 0;
  f.SelezioneScheda(SCHEDA_SENSORI);
  EXPECT_EQ(k.SlotComandoPendente, CP_SCRIVI_ARCHIVIO_INSTALLATORE);
  EXPECT_FALSE(c.Globali.ParametriScritti);
  EXPECT_FALSE(avviso);
  k.SlotComandoPendente = 0;
  f.SelezioneScheda(SCHEDA_MENU);
  EXPECT_EQ(k.SlotComandoPendente, 0);

  // Both at once: the archive write takes the slot, the block-3 read is refused.
  c.Sessione.StatoSessioneAttuale = SESSIONE_CONNESSA;
  c.Globali.ParametriScritti = true;
  f.SelezioneScheda(SCHEDA_DIAGNOSI_INIETTORI);
  EXPECT_EQ(k.SlotComandoPendente, CP_SCRIVI_ARCHIVIO_INSTALLATORE);

  // The adaptivity question is asked again after every page change.
  c.ServiziModulo.SospensioneRifiutata = 1;
  f.SelezioneScheda(SCHEDA_MATRICE);
  EXPECT_EQ(c.ServiziModulo.SospensioneRifiutata, 0);

  // The ECU page shows the ECU's data against the expected firmware.
  b.Nuove();
  f.SelezioneScheda(SCHEDA_CENTRALINA);
  EXPECT_EQ(b.Nuove({"FrmMisc_"}), (Registro{"FrmMisc_VisualizzaDatiCentralina atteso"}));
}

TEST(MDIFrmNavigazione, EscHomeEIconaRiportanoAiMenu) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  ContestoPrincipale& c = *b.c;
  // Esc released on a page (or on a control of it that does not take the key).
  f.SelezioneScheda(SCHEDA_ERRORI);
  QKeyEvent esc(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(b.Form(F::FrmError), &esc);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_MENU);
  QKeyEvent altro(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  f.SelezioneScheda(SCHEDA_ERRORI);
  QApplication::sendEvent(b.Form(F::FrmError), &altro);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_ERRORI);
  // The HOME button of the icon.
  f.Connessione()->BUT_HOME->Clicca();
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_MENU);
  // A click on the picture: the main top bar's settings button.
  b.Nuove();
  f.Connessione()->IMG_Click();
  EXPECT_EQ(b.Nuove(), (Registro{"FRM_GSKMenuTop2.BUT_Menu_Click 4"}));
}

TEST(MDIFrmNavigazione, AbilitazioneDiGruppoDellePaginePrincipali) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  const std::set<F> gruppo{F::FRM_GSKMain,         F::MenuParametri,       F::FRM_GSKMenuTop2,
                           F::FRM_GSKCommutazione, F::FrmCommutatore,      F::FrmMatrix,
                           F::FRM_GSKCarburazione, F::FRM_GSKGestione,     F::FRM_GSKDiagnosi};
  f.AbilitaDisabilitaForm(false);
  for (size_t i = 0; i < NUMERO_FORM; ++i) {
    const F id = static_cast<F>(i);
    EXPECT_EQ(f.Finestra(id)->isEnabled(), !gruppo.count(id)) << NomeForm(id);
  }
  f.AbilitaDisabilitaForm(true);
  // Once the exit is requested nothing changes any more.
  b.c->Sessione.RichiestaUscita = 1;
  f.AbilitaDisabilitaForm(false);
  for (size_t i = 0; i < NUMERO_FORM; ++i) EXPECT_TRUE(f.Finestra(static_cast<F>(i))->isEnabled()) << i;
}

TEST(MDIFrmNavigazione, Timer1GuidaLaSessioneSullaFinestra) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  ContestoPrincipale& c = *b.c;
  // The first tick connects (no connect is plugged in: the search stays open).
  b.Nuove();
  f.Timer1_Timer();
  EXPECT_EQ(c.Sessione.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_EQ(f.windowTitle().toStdString(), std::string("Brimora") + VERSIONE_PROGRAMMA);
  EXPECT_EQ(b.Nuove({"FRM_GSKMenu.MostraPulsante"}).size(), 3u);  // AbilitaTastiNautici after the connect
  // Offline, a map command opens the editor of the ECU's map kind.
  c.Sessione.StatoSessioneAttuale = SESSIONE_OFFLINE;
  c.Modello.ByteConfigModificati[15] = 0x08;  // applied by the command: the small map
  ASSERT_TRUE(f.Sessione().Comandi.RichiediComando(CP_RILEGGI_MAPPA, false));
  f.Timer1_Timer();
  EXPECT_EQ(f.Sessione().Comandi.SlotComandoPendente, 0);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_CARBURAZIONE);
  EXPECT_TRUE(b.Visibile(F::FRM_GSKCarburazione));
  EXPECT_TRUE(b.messaggi.Mostrati().empty());
  EXPECT_EQ(f.Timer1Occupato(), 0);
}
