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
#include "main/shell/FRM_GSKMain.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/FRM_GSKMenu.h"
#include "main/shell/FRM_GSKMenuTop.h"
#include "main/startup/ApplicaFont.h"
#include "tests/support/BancoFinestra.h"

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
  EXPECT_EQ(f.Sessione().Connessione.PassoRigaMap, 64);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 0), 8);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 1), 8);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_CONFIGURAZIONE, 42), 1);
  EXPECT_EQ(c.Modello.Valore(BLOCCO_COLLAUDO, 6), 8);
  EXPECT_EQ(c.Modello.CostanteGiri, 15000000.0f);
  EXPECT_EQ(b.Nuove({"PreparaDatiCentralina", "RiempiConfigurazioniSistema", "MostraLingueDisponibili",
                     "ElencaManualiLingua"}),
            (Registro{"MostraLingueDisponibili", "RiempiConfigurazioniSistema"}));
  // The program gives the page forms; the menus, bars, monitor and strips are the window's.
  EXPECT_EQ(b.fabbrica.Chieste,
            (std::vector<F>{F::FRM_GSKMap, F::FRM_GSKCommutazione, F::FRM_GSKCarburazione,
                            F::FRM_GSKDiagnosi, F::FRM_GSKSensori, F::FRM_GSKGestione, F::FRM_GSKLoadSave,
                            F::FrmCommutatore, F::FrmMisc, F::FrmLogger, F::FrmInjSetPopUp, F::FrmSeqInj, F::FrmRetta,
                            F::FrmError, F::FrmFirmware, F::FrmCompensa, F::FrmAutoTuning, F::FRM_GSKLambda,
                            F::FrmObd, F::FrmMatrix}));
  EXPECT_EQ(b.Form(F::FRM_GSKMenu), f.Menu());
  EXPECT_EQ(b.Form(F::MenuParametri), f.MenuParametri());
  EXPECT_EQ(f.MenuParametri()->objectName(), "FRM_GSKMenuTopEx");  // brand A's layout
  EXPECT_EQ(b.Form(F::FRM_GSKMain), static_cast<FormPagina*>(f.Monitor()));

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
  ASSERT_NE(f.Menu(), nullptr);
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
  FRM_GSKMenuTop& parametri = *f.MenuParametri();
  FRM_GSKMenuTop2& principale = *f.BarraPrincipale();
  FRM_GSKMenu& menu = *f.Menu();
  const std::set<F> top{F::FRM_GSKMenuTop2};
  const std::set<F> sub{F::MenuParametri};
  auto con = [](std::set<F> a, std::initializer_list<F> altre) {
    a.insert(altre);
    return a;
  };
  struct Caso {
    int32_t id;
    std::set<F> visibili;
    std::vector<F> preparate;  // recorded forms whose PreparaPagina runs
  };
  const std::vector<Caso> casi = {
      {0, con(top, {F::FRM_GSKMain}), {}},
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
  // The sub-menu captions: the dictionary's entries after the bar's marker.
  const ClsLingue& d = b.c->Lingue.Dizionario;
  ASSERT_GT(parametri.PosLingua, 0);
  for (const Caso& k : casi) {
    SCOPED_TRACE("page " + std::to_string(k.id));
    // From the home page each time, so no editor is left open under page 8.
    f.SelezioneScheda(SCHEDA_MENU);
    b.Nuove();
    // What the change must show again: the first buttons, the sub-menu's OBD button
    // (when the bar comes up), the captions.
    for (size_t i = 0; i < 3; ++i) {
      menu.BUT_Round[i]->Visible(false);
      menu.LAB_Title[i]->setVisible(false);
    }
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{7}}) principale.BUT_Menu[i]->Visible(false);
    parametri.BUT_Menu[7]->Visible(false);
    for (PulsanteGsk* p : parametri.BUT_Menu) p->Caption("");

    f.SelezioneScheda(k.id);
    EXPECT_EQ(b.c->Pagine.SchedaCorrente, k.id);
    EXPECT_EQ(Visibili(b), k.visibili) << Nomi(Visibili(b));
    EXPECT_TRUE(b.Visibile(F::FRM_GSKConnected));
    EXPECT_FALSE(b.Visibile(F::FrmUpdate));
    Registro preparate;
    for (const std::string& v : b.Nuove())
      if (v.ends_with(".PreparaPagina")) preparate.push_back(v);
    Registro attese;
    for (F p : k.preparate) attese.push_back(std::string(NomeForm(p)) + ".PreparaPagina");
    std::sort(preparate.begin(), preparate.end());
    std::sort(attese.begin(), attese.end());
    EXPECT_EQ(preparate, attese);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(menu.BUT_Round[i]->Visible()) << i;
      EXPECT_FALSE(menu.LAB_Title[i]->isHidden()) << i;
    }
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{7}}) EXPECT_TRUE(principale.BUT_Menu[i]->Visible()) << i;
    EXPECT_EQ(parametri.BUT_Menu[7]->Visible(), k.visibili.count(F::MenuParametri) == 1);
    for (size_t i = 0; i < 8; ++i) {
      const std::string attesa = d.VoceDizionario(d.IdLingua(), static_cast<int16_t>(parametri.PosLingua + i));
      EXPECT_FALSE(attesa.empty()) << i;
      EXPECT_EQ(parametri.BUT_Menu[i]->Caption(), attesa) << i;
    }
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
  EXPECT_EQ(b.Nuove({"PreparaDatiCentralina", "MostraLingueDisponibili", "ElencaManualiLingua"}),
            (Registro{"PreparaDatiCentralina atteso"}));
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
  // A click on the picture: the main top bar's settings button, the settings page.
  f.Connessione()->IMG_Click();
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_AVANZATE);
  EXPECT_TRUE(f.BarraPrincipale()->BUT_Menu[4]->Value());
  // The menus' own buttons end in the same page change.
  f.Menu()->BUT_Round_Click(0);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_COMMUTAZIONE);
  EXPECT_TRUE(b.Visibile(F::FRM_GSKCommutazione));
  f.MenuParametri()->BUT_Menu_Click(6);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_DIAGNOSI);
  f.BarraPrincipale()->BUT_Menu_Click(1);
  EXPECT_EQ(c.Pagine.SchedaCorrente, SCHEDA_MONITOR);
  EXPECT_TRUE(b.Visibile(F::FRM_GSKMain));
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
  f.Menu()->BUT_Round[2]->Visible(false);
  f.Timer1_Timer();
  EXPECT_EQ(c.Sessione.StatoSessioneAttuale, SESSIONE_RICERCA);
  EXPECT_EQ(f.windowTitle(), ModLingue::TestoSchermo(c.Lingue.Font, c.Lingue.Voce(0) + VERSIONE_PROGRAMMA));
  EXPECT_TRUE(f.Menu()->BUT_Round[2]->Visible());  // the first buttons after the connect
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

TEST(MDIFrmNavigazione, IlCambioDiLinguaRicaricaTuttoERiapreLaPagina) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  const ClsLingue& d = b.c->Lingue.Dizionario;
  ASSERT_GE(d.UboundLingue(), 1);
  b.Nuove();
  f.BarraLingue()->BUT_Lang_Click(1);
  const Registro r = b.Nuove();
  auto posizione = [&](const std::string& voce) {
    return std::find(r.begin(), r.end(), voce) - r.begin();
  };
  // The pages' texts, the window's calls for the windows that are not pages, then
  // the current page (the home menu) reopened.
  for (const char* voce : {"FrmError.CaricaLingua", "FrmError.RiempiCmbSwtch", "FRM_GSKCommutazione.CaricaLingua",
                           "CaricaLinguaCorrezioneObd", "ElencaManualiLingua"})
    EXPECT_LT(posizione(voce), static_cast<std::ptrdiff_t>(r.size())) << voce;
  EXPECT_LT(posizione("FRM_GSKCommutazione.CaricaLingua"), posizione("CaricaLinguaCorrezioneObd"));
  EXPECT_EQ(d.IdLingua(), 1);
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_MENU);
  EXPECT_TRUE(b.Visibile(F::FRM_GSKMenu));
  FRM_GSKMenuTop& parametri = *f.MenuParametri();
  for (size_t i = 0; i < 8; ++i)
    EXPECT_EQ(parametri.BUT_Menu[i]->Caption(), d.VoceDizionario(1, static_cast<int16_t>(parametri.PosLingua + i))) << i;
}

TEST(MDIFrmNavigazione, IlMonitorApreLaFinestraDeiDatiLive) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  f.SelezioneScheda(SCHEDA_MONITOR);
  b.Nuove();
  QKeyEvent chord(QEvent::KeyRelease, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  QApplication::sendEvent(f.Monitor(), &chord);
  EXPECT_EQ(f.Sessione().Dati.FinestraDatiAperta, -1);
  EXPECT_EQ(b.Nuove({"MostraDatiLive", "AggiornaDatiLive", "ChiudiDatiLive"}), (Registro{"MostraDatiLive"}));
}

TEST(MDIFrmNavigazione, LaFinestraComeLaVedeLaConnessione) {
  BancoFinestra b;
  MDIFrm& f = *b.finestra;
  FinestraConnessione& finestra = f;
  finestra.MostraCommutatore(true);
  EXPECT_TRUE(b.Visibile(F::FrmCommutatore));
  finestra.MostraCommutatore(false);
  EXPECT_FALSE(b.Visibile(F::FrmCommutatore));
  // The open page entered again through its bar.
  finestra.MenuTop2_BUT_Menu_Click(6);
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_CENTRALINA);
  finestra.MenuParametri_BUT_Menu_Click(1);
  EXPECT_EQ(b.c->Pagine.SchedaCorrente, SCHEDA_SENSORI);
  f.ImpostaTitolo("Brimora - [prova] ");
  EXPECT_EQ(finestra.Titolo(), "Brimora - [prova] ");
  finestra.ImpostaPuntatore(11);
  EXPECT_EQ(f.cursor().shape(), Qt::WaitCursor);
  finestra.ImpostaPuntatore(0);
  EXPECT_EQ(f.cursor().shape(), Qt::ArrowCursor);
}
