#include "main/shell/MDIFrm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>

#include "common/PompaMessaggi.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/AvvioProgramma.h"
#include "common/platform/File.h"
#include "common/ui/Colori.h"
#include "common/ui/DisegnoQt.h"
#include "common/ui/ModGlobFunctUi.h"
#include "common/ui/Passi.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/Twips.h"
#include "main/link/ModBlck.h"
#include "main/session/SessioneProgramma.h"
#include "main/shell/FRM_GSKConnected.h"
#include "main/shell/FRM_GSKDashBoard.h"
#include "main/shell/FRM_GSKLanguage.h"
#include "main/shell/FRM_GSKMain.h"
#include "main/shell/FRM_GSKMenu.h"
#include "main/shell/FRM_GSKMenuTop.h"
#include "main/shell/FRM_GSKPortSearch.h"
#include "main/shell/FormPagina.h"
#include "main/shell/FrmInitObd.h"
#include "main/shell/FrmUpdate.h"
#include "main/shell/LayoutPrincipale.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/AvvioPrincipale.h"
#include "main/startup/ContestoPrincipale.h"

#include "common/ElementiBlocchi/Collaudo.h"
#include "common/ElementiBlocchi/Configurazione.h"

using namespace ElementiBlocchi;

namespace {

constexpr int PERIODO_TIMER1_MS = 50;
constexpr int PERIODO_TIMER2_MS = 100;
// How long the bridge may take to end after PIPE_ESCI before it is killed.
constexpr int64_t ATTESA_FINE_PONTE_US = 2000000;
constexpr int32_t PUNTATORE_ATTESA = 11;
// How long the refusal of something asked during a run stays on screen.
constexpr int DURATA_AVVISO_RISERVA_MS = 4000;

const char* const NOMI_FORM[NUMERO_FORM] = {
    "FRM_GSKMain",         "FRM_GSKMap",          "FRM_GSKMenu",     "MenuParametri",  "FRM_GSKMenuTop2",
    "FRM_GSKDashBoard",    "FRM_GSKPortSearch",   "FRM_GSKLanguage", "FRM_GSKConnected", "FRM_GSKCommutazione",
    "FRM_GSKCarburazione", "FRM_GSKDiagnosi",     "FRM_GSKSensori",  "FRM_GSKGestione", "FRM_GSKLoadSave",
    "FrmCommutatore",      "FrmMisc",             "FrmLogger",       "FrmInjSetPopUp", "FrmSeqInj",
    "FrmUpdate",           "FrmRetta",            "FrmError",        "FrmFirmware",    "FrmCompensa",
    "FrmAutoTuning",       "FRM_GSKLambda",       "FrmObd",          "FrmMatrix",
};

bool Tra(int32_t id, std::initializer_list<int32_t> ids) {
  for (int32_t i : ids)
    if (i == id) return true;
  return false;
}

// Each show, hide, placement and page call runs on its own: one that fails is
// skipped and the next one runs. Forms report their own faults; a fault that
// still escapes one is not the page change's to report.
void Passo(const std::function<void()>& azione) { Passi::EseguiOSalta(azione); }

// A place in twips; a place the window is too small for (a negative size) is
// skipped, as the frame never gives a form a negative size.
void Colloca(QWidget* w, const LayoutPrincipale::Posto& p) {
  if (!w || p.Width < 0 || p.Height < 0) return;
  Twips::Posiziona(*w, p.Left, p.Top, p.Width, p.Height);
}

void Mostra(QWidget* w, bool visibile) {
  if (!w) return;
  w->setVisible(visibile);
}

// While a run owns the ECU: a press or a key on a window the reservation disabled
// reaches nothing and is refused with a word.
class FiltroRiserva final : public QObject {
 public:
  FiltroRiserva(QObject* genitore, std::function<bool(const QWidget&)> riservata, std::function<void()> rifiuta,
                std::function<void(QWidget&)> apparsa)
      : QObject(genitore),
        riservata_(std::move(riservata)),
        rifiuta_(std::move(rifiuta)),
        apparsa_(std::move(apparsa)) {}

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override {
    switch (evento->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
        if (oggetto->isWidgetType() && riservata_(*static_cast<QWidget*>(oggetto)->window())) {
          rifiuta_();
          return true;
        }
        break;
      case QEvent::Show:
        if (oggetto->isWidgetType() && static_cast<QWidget*>(oggetto)->isWindow())
          apparsa_(*static_cast<QWidget*>(oggetto));
        break;
      default: break;
    }
    return false;
  }

 private:
  std::function<bool(const QWidget&)> riservata_;
  std::function<void()> rifiuta_;
  std::function<void(QWidget&)> apparsa_;
};

// A window the reservation takes from the installer: one of the program's own that can
// stay open beside the main window. Menus, tips and the splash pass; so do the modal
// boxes and questions, which belong to whatever runs (the run's own among them).
bool FinestraDaRiservare(const QWidget& w, const QWidget& principale) {
  if (&w == &principale || !w.isVisible() || !w.isEnabled()) return false;
  const Qt::WindowType tipo = w.windowType();
  return tipo != Qt::ToolTip && tipo != Qt::Popup && tipo != Qt::SplashScreen;
}

constexpr IdForm MENU_RISERVA[] = {IdForm::MenuParametri, IdForm::FRM_GSKMenuTop2, IdForm::FrmCommutatore};

}  // namespace

const char* NomeForm(IdForm id) {
  const auto i = static_cast<size_t>(id);
  return i < NUMERO_FORM ? NOMI_FORM[i] : "";
}

namespace ModMain {

void ImpostaValoriSenzaCentralina(ModelloEcu& modello) {
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_BOBINE, 8);
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, Configurazione::NUMERO_CILINDRI, 8);
  modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, Configurazione::MOLTIPLICATORE_SEGNALE, 1);
  modello.ImpostaValore(BLOCCO_COLLAUDO, Collaudo::CANALI_INIETTORI, 8);
  modello.CostanteGiri = ModBlck::CalcolaCostanteGiri(8, 8);
}

bool AvviaVecchioProgramma(const std::string& cartellaProgramma, std::string& errore) {
  const std::string percorso =
      Piattaforma::PercorsoNativo(cartellaProgramma + "\\" + SenzaEstensioneExe(MDIFrm::VECCHIO_PROGRAMMA));
  errore.clear();
  return Piattaforma::AvviaProgramma(percorso, {}, nullptr, &errore) == Piattaforma::EsitoAvvioProgramma::Ok;
}

}  // namespace ModMain

// ---- Construction and the forms -------------------------------------------------------

namespace {

FinestreProgramma FinestreDi(MDIFrm& f, StrisciaRicercaPorte& striscia, ContestoPrincipale& c,
                             std::function<void(std::vector<RecPorta>&)> elencaPorte) {
  FinestreProgramma k;
  k.Finestra = &f;
  k.Connessione = &f;
  k.Striscia = &striscia;
  k.FinestraRicercaObd = [&f, &c](DatiRicercaObd& dati) -> std::unique_ptr<FinestraInitObd> {
    return std::make_unique<FrmInitObd>(c.Lingue, dati, &f);
  };
  k.ElencaPorte = std::move(elencaPorte);
  k.ScanTool = [&c]() -> ModTester::FinestraRichieste* {
    auto* servizi = dynamic_cast<ServiziFinestraPrincipale*>(&c.Pagine.Servizi());
    return servizi ? servizi->ScanTool() : nullptr;
  };
  return k;
}

}  // namespace

MDIFrm::MDIFrm(ContestoPrincipale& c, FabbricaForm* fabbrica, QWidget* parent,
               std::function<void(std::vector<RecPorta>&)> elencaPorte)
    : QMainWindow(parent),
      c_(c),
      sessione_(std::make_unique<SessioneProgramma>(c, FinestreDi(*this, striscia_, c, std::move(elencaPorte)))),
      fabbrica_(fabbrica) {
  setObjectName("MDIFrm");
  areaClient_ = new QWidget(this);
  areaClient_->setObjectName("MDIClient");
  areaClient_->setAutoFillBackground(true);
  setCentralWidget(areaClient_);
  Timer1.setInterval(PERIODO_TIMER1_MS);
  Timer2.setInterval(PERIODO_TIMER2_MS);
  connect(&Timer1, &QTimer::timeout, this, &MDIFrm::Timer1_Timer);
  connect(&Timer2, &QTimer::timeout, this, &MDIFrm::Timer2_Timer);
  const std::string titolo = c_.Lingue.Voce(0);
  ImpostaTitolo(titolo.empty() ? c_.Marchio.NomeProgramma : titolo);
  // The live strip shows the program's own gas map.
  Live.MappaGas = &c_.Memorie.MappaGas;
  if (!c_.Pagine.ServiziImpostati()) c_.Pagine.ImpostaServizi(&serviziPropri_);
  resize(1024, 720);
}

MDIFrm::~MDIFrm() {
  Timer1.stop();
  Timer2.stop();
  // The registry must not point at forms that go with this window.
  for (int32_t id = 0; id < NUMERO_SCHEDE; ++id) c_.Pagine.Registra(id, nullptr);
  // The forms hold references into the session and the window's data: they go first.
  delete areaClient_;
  areaClient_ = nullptr;
  form_.fill(nullptr);
  menu_ = nullptr;
  menuParametri_ = nullptr;
  barraPrincipale_ = nullptr;
  barraLingue_ = nullptr;
  monitor_ = nullptr;
  cruscotto_ = nullptr;
  ricercaPorte_ = nullptr;
  connessione_ = nullptr;
  frmUpdate_ = nullptr;
  if (&c_.Pagine.Servizi() == &serviziPropri_) c_.Pagine.ImpostaServizi(nullptr);
  sessione_->Collegamenti().Finestra = nullptr;
  sessione_->ApplicaCollegamenti();
}

std::string MDIFrm::CartellaImmagini() const {
  return Piattaforma::PercorsoNativo(c_.CartellaProgramma + "\\img") + "/";
}

StrisciaRicercaPorte* StrisciaFinestraPrincipale::Striscia() const {
  return dynamic_cast<StrisciaRicercaPorte*>(finestra_.Finestra(IdForm::FRM_GSKPortSearch));
}

void StrisciaFinestraPrincipale::Mostra(bool visibile) {
  if (StrisciaRicercaPorte* s = Striscia()) {
    s->Mostra(visibile);
  } else if (QWidget* w = finestra_.Finestra(IdForm::FRM_GSKPortSearch)) {
    w->setVisible(visibile);
  }
  // The strip takes its place under the page at once.
  if (visibile) finestra_.MDIForm_Resize();
}

void StrisciaFinestraPrincipale::AbilitaTimer(bool attivo) {
  if (StrisciaRicercaPorte* s = Striscia()) s->AbilitaTimer(attivo);
}

void StrisciaFinestraPrincipale::ImpostaMessaggio(const std::string& testo) {
  if (StrisciaRicercaPorte* s = Striscia()) s->ImpostaMessaggio(testo);
}

void StrisciaFinestraPrincipale::BarraAlMassimo() {
  if (StrisciaRicercaPorte* s = Striscia()) s->BarraAlMassimo();
}

void StrisciaFinestraPrincipale::InvertiVisibilitaBarra() {
  if (StrisciaRicercaPorte* s = Striscia()) s->InvertiVisibilitaBarra();
}

void ServiziFinestraPrincipale::MostraStrisciaLive() {
  if (QWidget* w = finestra_.Finestra(IdForm::FRM_GSKDashBoard)) w->show();
}

void ServiziFinestraPrincipale::NascondiStrisciaLive() {
  if (QWidget* w = finestra_.Finestra(IdForm::FRM_GSKDashBoard)) w->hide();
}

uint8_t& MDIFrm::Timer1Occupato() { return sessione_->Dati.Timer1Occupato; }
uint8_t& MDIFrm::Timer2Occupato() { return sessione_->Dati.Timer2Occupato; }

FormPagina* MDIFrm::Form(IdForm id) const {
  const auto i = static_cast<size_t>(id);
  return i < NUMERO_FORM ? form_[i] : nullptr;
}

QWidget* MDIFrm::Finestra(IdForm id) const {
  if (id == IdForm::FRM_GSKConnected) return connessione_;
  if (id == IdForm::FrmUpdate) return frmUpdate_;
  return Form(id);
}

void MDIFrm::CreaFormProprie() {
  const std::string immagini = CartellaImmagini();
  const bool marchioB = c_.Marchio.Emblema == EmblemaMarchio::Tessaro;
  DatiSessione& d = sessione_->Dati;
  // The bars before the home menu, which calls them; the language bar reloads all three.
  menuParametri_ = CreaMenuParametri(!marchioB, areaClient_, *this, c_.Lingue, c_.Modello, immagini).release();
  barraPrincipale_ = new FRM_GSKMenuTop2(areaClient_, *this, c_.Lingue, *menuParametri_, immagini);
  menu_ = new FRM_GSKMenu(areaClient_, *this, c_.Lingue, c_.Modello, sessione_->Connessione.AggiornamentoDisponibile,
                          *barraPrincipale_, *menuParametri_, immagini);
  barraLingue_ = new FRM_GSKLanguage(areaClient_, *this, c_.Lingue, c_.Pagine,
                                     FRM_GSKLanguage::Menu{menu_, barraPrincipale_, menuParametri_}, immagini);
  monitor_ = new FRM_GSKMain(c_.Modello, c_.TempoRealeFiltrato, c_.Lingue, c_.Tabelle, d.FinestraDatiAperta, areaClient_);
  connect(monitor_, &FRM_GSKMain::FinestraDatiRichiesta, this, [this] {
    Passo([&] { c_.Pagine.Servizi().MostraDatiLive(); });
    MDIForm_Resize();
  });
  cruscotto_ = new FRM_GSKDashBoard(c_.Modello, c_.TempoRealeFiltrato, c_.Lingue, Live, c_.Pagine, marchioB, areaClient_);
  ricercaPorte_ = new FRM_GSKPortSearch(c_.Sessione, c_.Lingue, areaClient_);
  connessione_ = new FRM_GSKConnected(areaClient_);
  connect(connessione_, &FRM_GSKConnected::SelezioneSchedaRichiesta, this, &MDIFrm::SelezioneScheda);
  connect(connessione_, &FRM_GSKConnected::PulsanteMenuRichiesto, this, [this](int indice) {
    // (The bar's button would light up for a page that does not open.)
    if (riservata_) {
      RifiutaDuranteRiserva();
      return;
    }
    if (barraPrincipale_) barraPrincipale_->BUT_Menu_Click(static_cast<int16_t>(indice));
  });
  frmUpdate_ = new FrmUpdate(areaClient_, sessione_->Comandi);
  frmUpdate_->ApplicaFontForm = [this](QWidget& w) {
    ModMain::ApplicaFontForm(w, c_.Lingue.Font.Charset, c_.Lingue.Font.Nome);
  };
  for (QWidget* w : std::initializer_list<QWidget*>{menuParametri_, barraPrincipale_, menu_, barraLingue_, monitor_,
                                                    cruscotto_, ricercaPorte_, connessione_, frmUpdate_})
    w->hide();
}

void MDIFrm::CreaForm(FabbricaForm* fabbrica) {
  CreaFormProprie();
  for (size_t i = 0; i < NUMERO_FORM; ++i) {
    const auto id = static_cast<IdForm>(i);
    FormPagina* form = nullptr;
    switch (id) {
      case IdForm::FRM_GSKConnected:
      case IdForm::FrmUpdate: continue;  // not page forms
      case IdForm::FRM_GSKMain: form = monitor_; break;
      case IdForm::FRM_GSKMenu: form = menu_; break;
      case IdForm::MenuParametri: form = menuParametri_; break;
      case IdForm::FRM_GSKMenuTop2: form = barraPrincipale_; break;
      case IdForm::FRM_GSKLanguage: form = barraLingue_; break;
      case IdForm::FRM_GSKDashBoard: form = cruscotto_; break;
      // (Its Esc stays with the search: no page change while the ports are tried.)
      case IdForm::FRM_GSKPortSearch: form = ricercaPorte_; break;
      default:
        if (fabbrica) {
          try {
            form = fabbrica->CreaForm(id, *this, areaClient_);
          } catch (...) {
            form = nullptr;
          }
        }
        if (form) {
          form->setParent(areaClient_);
          form->hide();
        } else {
          form = new FormSegnaposto(areaClient_, NomeForm(id));
        }
        // The menus have their own way back to the home menu.
        connect(form, &FormPagina::SelezioneSchedaRichiesta, this, &MDIFrm::SelezioneScheda);
        break;
    }
    form_[i] = form;
  }
  connect(monitor_, &FormPagina::SelezioneSchedaRichiesta, this, &MDIFrm::SelezioneScheda);
}

void MDIFrm::RegistraPagine() {
  struct Voce {
    int32_t id;
    IdForm form;
  };
  static constexpr Voce PAGINE[] = {
      {SCHEDA_MONITOR, IdForm::FRM_GSKMain},
      {SCHEDA_LOGGER, IdForm::FrmLogger},
      {SCHEDA_RETTA, IdForm::FrmRetta},
      {SCHEDA_DIAGNOSI_INIETTORI, IdForm::FRM_GSKDiagnosi},
      {SCHEDA_AUTOTARATURA, IdForm::FrmAutoTuning},
      {SCHEDA_MAPPA_ADATTATIVA, IdForm::FRM_GSKMap},
      {SCHEDA_OBD, IdForm::FrmObd},
      {SCHEDA_COMPENSAZIONI, IdForm::FrmCompensa},
      {SCHEDA_AVANZATE, IdForm::FrmMisc},
      {SCHEDA_ERRORI, IdForm::FrmError},
      {SCHEDA_MATRICE, IdForm::FrmMatrix},
      {SCHEDA_CENTRALINA, IdForm::FrmFirmware},
      {SCHEDA_LAMBDA, IdForm::FRM_GSKLambda},
      {SCHEDA_SEQUENZA, IdForm::FRM_GSKGestione},
      {SCHEDA_MENU, IdForm::FRM_GSKMenu},
      {SCHEDA_COMMUTAZIONE, IdForm::FRM_GSKCommutazione},
      {SCHEDA_SENSORI, IdForm::FRM_GSKSensori},
      {SCHEDA_CARBURAZIONE, IdForm::FRM_GSKCarburazione},
      {SCHEDA_GESTIONE, IdForm::FRM_GSKGestione},
      {SCHEDA_CARICA_SALVA, IdForm::FRM_GSKLoadSave},
      {SCHEDA_DIAGNOSI, IdForm::FRM_GSKDiagnosi},
  };
  for (const Voce& v : PAGINE) c_.Pagine.Registra(v.id, Form(v.form));
}

// ---- Load ----------------------------------------------------------------------------

void MDIFrm::MDIForm_Load() {
  // 1. Icon, icon counters, background; pending messages once.
  if (c_.Prima) setWindowIcon(c_.Prima->IconaMarchio());
  icona_ = IconaConnessione{};
  QPalette palette = areaClient_->palette();
  palette.setColor(QPalette::Window, Colori::ColoreQt(COLORE_SFONDO));
  areaClient_->setPalette(palette);
  if (PompaMessaggi* pompa = Pompa::Attuale()) pompa->ElaboraMessaggi(0);
  // 2. The forms, in the order of their list; the pages registered by id.
  if (!form_[0]) {
    CreaForm(fabbrica_);
    RegistraPagine();
  }
  // 3. All hidden but the UPDATE notice (created hidden; hidden again in order).
  for (IdForm id : {IdForm::FRM_GSKMain,       IdForm::FRM_GSKMap,          IdForm::FRM_GSKMenu,
                    IdForm::MenuParametri,     IdForm::FRM_GSKMenuTop2,     IdForm::FRM_GSKDashBoard,
                    IdForm::FRM_GSKPortSearch, IdForm::FRM_GSKLanguage,     IdForm::FRM_GSKConnected,
                    IdForm::FRM_GSKCommutazione, IdForm::FRM_GSKCarburazione, IdForm::FRM_GSKDiagnosi,
                    IdForm::FRM_GSKSensori,    IdForm::FRM_GSKGestione,     IdForm::FRM_GSKLoadSave,
                    IdForm::FrmCommutatore,    IdForm::FrmMisc,             IdForm::FrmLogger,
                    IdForm::FrmInjSetPopUp,    IdForm::FrmRetta,            IdForm::FrmError,
                    IdForm::FrmFirmware,       IdForm::FrmCompensa,         IdForm::FrmAutoTuning,
                    IdForm::FRM_GSKLambda,     IdForm::FrmObd,              IdForm::FrmMatrix,
                    IdForm::FrmSeqInj})
    Passo([&] { Mostra(Finestra(id), false); });
  // 4. The notice, the home menu and the icon, offline.
  for (IdForm id : {IdForm::FrmUpdate, IdForm::FRM_GSKMenu, IdForm::FRM_GSKConnected})
    Passo([&] { Mostra(Finestra(id), true); });
  if (connessione_) connessione_->MostraImmagine(IconaConnessione::IMMAGINE_OFFLINE);
  // 5. The block values before any ECU is connected.
  ModMain::ImpostaValoriSenzaCentralina(c_.Modello);
  // 6. The first Timer1 tick connects.
  c_.Sessione.RichiestaConnessione = 1;
  sessione_->Dati.TitoloFileAperto.clear();
  sessione_->Connessione.PassoRigaMap = 64;
  sessione_->Dati.MappettaAperta = 0;
  // 7. The home page.
  SelezioneScheda(SCHEDA_MENU);
  // 8. The language list of the settings page.
  ServiziPagine& servizi = c_.Pagine.Servizi();
  Passo([&] { servizi.MostraLingueDisponibili(); });
  // 9. Both timers.
  Timer1.start();
  Timer2.start();
  // 10. The splash fades out.
  if (c_.Prima) c_.Prima->FADEME = true;
  // 11. The system-configuration combo of the switching page.
  Passo([&] { servizi.RiempiConfigurazioniSistema(); });
  // The children take their places at once, before the first resize of the window.
  MDIForm_Resize();
}

// ---- Layout --------------------------------------------------------------------------

int32_t MDIFrm::LarghezzaTwips() const { return Twips::DaPixel(frameGeometry().width()); }
int32_t MDIFrm::AltezzaTwips() const { return Twips::DaPixel(frameGeometry().height()); }

void MDIFrm::keyPressEvent(QKeyEvent* evento) {
  // A key pressed with Ctrl, Shift and Alt that nothing used (the focus on a bar, a
  // strip or no control) goes to the open page: its key preview sees the hidden
  // commands' gesture whatever has the focus.
  const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  if (!inoltroTasto_ && (evento->modifiers() & tutti) == tutti) {
    inoltroTasto_ = true;
    bool usato = false;
    for (FormPagina* form : form_) {
      if (!form || !form->isVisible() || qobject_cast<FormMenuGsk*>(form)) continue;
      QKeyEvent copia(evento->type(), evento->key(), evento->modifiers(), evento->text(), evento->isAutoRepeat(),
                      evento->count());
      QApplication::sendEvent(form, &copia);
      if (copia.isAccepted()) {
        usato = true;
        break;
      }
    }
    inoltroTasto_ = false;
    if (usato) {
      evento->accept();
      return;
    }
  }
  QMainWindow::keyPressEvent(evento);
}

void MDIFrm::resizeEvent(QResizeEvent* evento) {
  QMainWindow::resizeEvent(evento);
  MDIForm_Resize();
}

void MDIFrm::MDIForm_Resize() {
  const int32_t w = LarghezzaTwips();
  const int32_t h = AltezzaTwips();
  if (!LayoutPrincipale::DaDisporre(w, h)) return;
  const LayoutPrincipale::Disposizione d = LayoutPrincipale::Calcola(w, h);
  DimensioneFont = d.DimensioneFont;
  using LayoutPrincipale::Posto;
  const std::initializer_list<std::pair<IdForm, Posto>> posti = {
      {IdForm::FRM_GSKConnected, d.Connessione},
      {IdForm::MenuParametri, d.Barre},
      {IdForm::FRM_GSKMenuTop2, d.Barre},
      {IdForm::FRM_GSKLanguage, d.Barre},
      {IdForm::FRM_GSKMain, d.Pagina},
      {IdForm::FRM_GSKMap, d.Pagina},
      {IdForm::FRM_GSKLambda, d.Pagina},
      {IdForm::FrmMisc, d.Pagina},
      {IdForm::FrmMatrix, d.Pagina},
      {IdForm::FrmFirmware, d.Pagina},
      {IdForm::FrmCommutatore, d.Commutatore},
      {IdForm::FRM_GSKDashBoard, d.Cruscotto},
      {IdForm::FRM_GSKPortSearch, d.RicercaPorta},
      {IdForm::FrmUpdate, d.Avviso},
  };
  for (const auto& voce : posti) Passo([&] { Colloca(Finestra(voce.first), voce.second); });
  Passo([&] { ResizaFormPese(); });
  // The floating windows stay centred over the window.
  for (IdForm id : {IdForm::FrmInjSetPopUp, IdForm::FrmSeqInj, IdForm::FrmCompensa}) {
    Passo([&] {
      if (QWidget* f = Finestra(id)) ModGlobFunct::CentraForm(*f, *areaClient_);
    });
  }
  // The frame has no controls of its own to give the program font to: every form
  // applies it to its controls when it loads its texts.
}

void MDIFrm::ResizaFormPese() {
  const int32_t s = c_.Pagine.SchedaCorrente;
  IdForm id;
  switch (s) {
    case SCHEDA_COMMUTAZIONE: id = IdForm::FRM_GSKCommutazione; break;
    case SCHEDA_DIAGNOSI:
    case SCHEDA_DIAGNOSI_INIETTORI: id = IdForm::FRM_GSKDiagnosi; break;
    case SCHEDA_CARBURAZIONE:
    case SCHEDA_COMPENSAZIONI: id = IdForm::FRM_GSKCarburazione; break;
    case SCHEDA_RETTA: id = IdForm::FrmRetta; break;
    case SCHEDA_GESTIONE:
    case SCHEDA_SEQUENZA: id = IdForm::FRM_GSKGestione; break;
    case SCHEDA_SENSORI: id = IdForm::FRM_GSKSensori; break;
    case SCHEDA_CARICA_SALVA: id = IdForm::FRM_GSKLoadSave; break;
    case SCHEDA_OBD: id = IdForm::FrmObd; break;
    case SCHEDA_MENU: id = IdForm::FRM_GSKMenu; break;
    case SCHEDA_ERRORI: id = IdForm::FrmError; break;
    case SCHEDA_LOGGER: id = IdForm::FrmLogger; break;
    case SCHEDA_AUTOTARATURA: id = IdForm::FrmAutoTuning; break;
    default: return;
  }
  Colloca(Form(id), LayoutPrincipale::Calcola(LarghezzaTwips(), AltezzaTwips()).Pagina);
}

// ---- Group enable and first buttons ---------------------------------------------------

void MDIFrm::AbilitaDisabilitaForm(bool stato) {
  if (c_.Sessione.RichiestaUscita == 1) return;
  for (IdForm id : {IdForm::FRM_GSKMain, IdForm::MenuParametri, IdForm::FRM_GSKMenuTop2,
                    IdForm::FRM_GSKCommutazione, IdForm::FrmCommutatore, IdForm::FrmMatrix,
                    IdForm::FRM_GSKCarburazione, IdForm::FRM_GSKGestione, IdForm::FRM_GSKDiagnosi}) {
    Passo([&] {
      if (QWidget* f = Finestra(id)) f->setEnabled(stato);
    });
  }
}

void MDIFrm::AbilitaTastiNautici() {
  // Called by the home menu's own load too, before the window holds it.
  if (menu_) {
    for (size_t i = 0; i <= 2; ++i) {
      Passo([&] { menu_->BUT_Round[i]->Visible(true); });
      Passo([&] { menu_->LAB_Title[i]->setVisible(true); });
    }
  }
  if (barraPrincipale_) {
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{7}}) Passo([&] { barraPrincipale_->BUT_Menu[i]->Visible(true); });
  }
}

// ---- A run that owns the ECU ------------------------------------------------------------

void MDIFrm::RiservaEcu(int32_t scheda, const std::string& rifiuto) {
  schedaRiservata_ = scheda;
  rifiutoRiserva_ = rifiuto;
  sessione_->Comandi.SlotChiuso = true;
  for (IdForm id : MENU_RISERVA) {
    Passo([&] {
      if (QWidget* w = Finestra(id)) w->setEnabled(false);
    });
  }
  if (riservata_) return;
  riservata_ = true;
  // The floating windows open from before: none of them edits the ECU meanwhile.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!FinestraDaRiservare(*w, *this)) continue;
    w->setEnabled(false);
    finestreRiservate_.emplace_back(w);
  }
  // Nor one that comes up during the run (the OBD window the tick shows again, one the
  // installer had asked for before): it opens disabled, and opens again with the rest.
  filtroRiserva_ = new FiltroRiserva(
      this,
      [this](const QWidget& finestra) {
        for (const QPointer<QWidget>& w : finestreRiservate_)
          if (w == &finestra) return true;
        return false;
      },
      [this] { RifiutaDuranteRiserva(); },
      [this](QWidget& finestra) {
        if (finestra.windowModality() != Qt::NonModal || !FinestraDaRiservare(finestra, *this)) return;
        finestra.setEnabled(false);
        finestreRiservate_.emplace_back(&finestra);
      });
  qApp->installEventFilter(filtroRiserva_);
}

void MDIFrm::RilasciaEcu() {
  for (IdForm id : MENU_RISERVA) {
    Passo([&] {
      if (QWidget* w = Finestra(id)) w->setEnabled(true);
    });
  }
  sessione_->Comandi.SlotChiuso = false;
  if (!riservata_) return;
  riservata_ = false;
  schedaRiservata_ = -1;
  if (filtroRiserva_) {
    qApp->removeEventFilter(filtroRiserva_);
    delete filtroRiserva_;
    filtroRiserva_ = nullptr;
  }
  for (const QPointer<QWidget>& w : finestreRiservate_)
    if (w) w->setEnabled(true);
  finestreRiservate_.clear();
}

QLabel* MDIFrm::AvvisoRiserva() const { return avvisoRiserva_; }

void MDIFrm::RifiutaDuranteRiserva() {
  if (rifiutoRiserva_.empty() || !areaClient_) return;
  // A status text over the middle of the window for a few seconds: it holds nothing up.
  if (!avvisoRiserva_) {
    avvisoRiserva_ = new QLabel(areaClient_);
    avvisoRiserva_->setObjectName("AvvisoRiserva");
    avvisoRiserva_->setAlignment(Qt::AlignCenter);
    avvisoRiserva_->setWordWrap(true);
    avvisoRiserva_->setAttribute(Qt::WA_TransparentForMouseEvents);
    avvisoRiserva_->setStyleSheet(
        "QLabel#AvvisoRiserva { background-color: #FFFFC0; color: black; border: 1px solid #999999; padding: 8px; }");
    fineAvvisoRiserva_.setSingleShot(true);
    fineAvvisoRiserva_.setInterval(DURATA_AVVISO_RISERVA_MS);
    connect(&fineAvvisoRiserva_, &QTimer::timeout, this, [this] {
      if (avvisoRiserva_) avvisoRiserva_->hide();
    });
  }
  avvisoRiserva_->setFont(DisegnoQt::Carattere("Comic Sans MS", 9.75, true));
  avvisoRiserva_->setText(ModLingue::TestoSchermo(c_.Lingue.Font, rifiutoRiserva_));
  const int larghezza = std::max(100, std::min(areaClient_->width() - 40, 480));
  avvisoRiserva_->setFixedWidth(larghezza);
  avvisoRiserva_->adjustSize();
  avvisoRiserva_->move((areaClient_->width() - larghezza) / 2, areaClient_->height() / 3);
  avvisoRiserva_->show();
  avvisoRiserva_->raise();
  fineAvvisoRiserva_.start();
}

// ---- Page change ---------------------------------------------------------------------

void MDIFrm::SelezioneScheda(int32_t id) {
  if (!form_[0]) return;  // before the load, or after the close
  // While a run owns the ECU no other page opens, whoever asks.
  if (riservata_ && id != schedaRiservata_) {
    RifiutaDuranteRiserva();
    return;
  }
  ComandiPendenti& comandi = sessione_->Comandi;
  // 1. The first buttons.
  Passo([&] { AbilitaTastiNautici(); });
  // 2. The installer archive is written after a parameter write, once the slot is free.
  if (c_.Globali.ParametriScritti && comandi.Libero()) {
    c_.Globali.ParametriScritti = false;
    comandi.RichiediComando(CP_SCRIVI_ARCHIVIO_INSTALLATORE, false);
  }
  // 3. The new page, before anything is shown: a refresh from now on draws it.
  c_.Pagine.SchedaCorrente = id;
  // 4. The sub-menu captions (entries PosLingua + 0..7), on every page change.
  if (menuParametri_) Passo([&] { menuParametri_->ImpostaDidascalie(); });
  // 5. The new page's place.
  Passo([&] { ResizaFormPese(); });
  // 6. The adaptivity question is asked again on the new page.
  c_.ServiziModulo.SospensioneRifiutata = 0;
  // 7. The connection icon.
  Passo([&] { Mostra(connessione_, true); });
  // 8. The home menu with the language bar.
  Passo([&] { Mostra(Form(IdForm::FRM_GSKMenu), id == SCHEDA_MENU); });
  Passo([&] { Mostra(Form(IdForm::FRM_GSKLanguage), id == SCHEDA_MENU); });
  // 9. The live monitor.
  if (FormPagina* monitor = Form(IdForm::FRM_GSKMain)) {
    if (id == SCHEDA_MONITOR) {
      Passo([&] { monitor->show(); });
      Passo([&] { monitor->PreparaPagina(); });
    } else {
      Passo([&] { monitor->hide(); });
    }
  }
  // 10. The bars: the main top bar or the sub-menu bar, never both.
  Passo([&] {
    Mostra(barraPrincipale_, Tra(id, {SCHEDA_MONITOR, SCHEDA_LOGGER, SCHEDA_AUTOTARATURA, SCHEDA_AVANZATE,
                                      SCHEDA_ERRORI, SCHEDA_CENTRALINA, SCHEDA_CARICA_SALVA}));
  });
  if (FRM_GSKMenuTop* barra = menuParametri_) {
    if (Tra(id, {SCHEDA_RETTA, SCHEDA_DIAGNOSI_INIETTORI, SCHEDA_MAPPA_ADATTATIVA, SCHEDA_OBD, SCHEDA_COMPENSAZIONI,
                 SCHEDA_MATRICE, SCHEDA_LAMBDA, SCHEDA_SEQUENZA, SCHEDA_COMMUTAZIONE, SCHEDA_SENSORI,
                 SCHEDA_CARBURAZIONE, SCHEDA_GESTIONE, SCHEDA_DIAGNOSI})) {
      Passo([&] { barra->show(); });
      Passo([&] { barra->VisualizzaIlGiusto(); });
    } else {
      Passo([&] { barra->hide(); });
    }
  }
  // 11. The page forms.
  PreparaPagine(id);
  // 12. The UPDATE notice in front, hidden: it shows itself while a command is pending.
  Passo([&] {
    if (frmUpdate_) {
      frmUpdate_->raise();
      frmUpdate_->hide();
    }
  });
}

void MDIFrm::PreparaPagine(int32_t id) {
  // A page form: shown and prepared when its page is chosen, hidden otherwise.
  auto pagina = [&](IdForm f, bool scelta) {
    FormPagina* form = Form(f);
    if (!form) return;
    if (scelta) {
      Passo([&] { form->show(); });
      Passo([&] { form->PreparaPagina(); });
    } else {
      Passo([&] { form->hide(); });
    }
  };
  // A floating window, centred over the window and in front of its page.
  auto centraInPrimoPiano = [&](FormPagina& form) {
    Passo([&] { ModGlobFunct::CentraForm(form, *areaClient_); });
    Passo([&] { form.show(); });
    Passo([&] { form.raise(); });
  };
  const bool offline = c_.Sessione.StatoSessioneAttuale == SESSIONE_OFFLINE;

  pagina(IdForm::FrmLogger, id == SCHEDA_LOGGER);
  pagina(IdForm::FRM_GSKCommutazione, id == SCHEDA_COMMUTAZIONE);
  pagina(IdForm::FRM_GSKDiagnosi, id == SCHEDA_DIAGNOSI || id == SCHEDA_DIAGNOSI_INIETTORI);
  if (FormPagina* popup = Form(IdForm::FrmInjSetPopUp)) {
    if (id == SCHEDA_DIAGNOSI_INIETTORI) {
      Passo([&] { popup->PreparaPagina(); });
      // The block-3 read; refused without a word while another command waits.
      if (!offline) sessione_->Comandi.RichiediComando(CP_LEGGI_BLOCCO3, false);
      centraInPrimoPiano(*popup);
    } else {
      Passo([&] { popup->hide(); });
    }
  }
  pagina(IdForm::FRM_GSKSensori, id == SCHEDA_SENSORI);
  pagina(IdForm::FrmMisc, id == SCHEDA_AVANZATE);
  pagina(IdForm::FRM_GSKLoadSave, id == SCHEDA_CARICA_SALVA);
  pagina(IdForm::FrmError, id == SCHEDA_ERRORI);
  // The map editors: the one of the page; page 8 leaves the open one under the
  // compensation window.
  if (id != SCHEDA_COMPENSAZIONI) {
    pagina(IdForm::FrmMatrix, id == SCHEDA_MATRICE);
    pagina(IdForm::FRM_GSKCarburazione, id == SCHEDA_CARBURAZIONE);
    pagina(IdForm::FrmRetta, id == SCHEDA_RETTA);
  }
  if (id == SCHEDA_CENTRALINA) {
    Passo([&] {
      c_.Pagine.Servizi().PreparaDatiCentralina(c_.Modello.TabellaBlocchi[BLOCCO_IDENTITA].UltimaRisposta,
                                                c_.Globali.FirmwareAtteso);
    });
  }
  pagina(IdForm::FrmFirmware, id == SCHEDA_CENTRALINA);
  if (FormPagina* compensa = Form(IdForm::FrmCompensa)) {
    if (id == SCHEDA_COMPENSAZIONI) {
      centraInPrimoPiano(*compensa);
      Passo([&] { compensa->PreparaPagina(); });
    } else {
      Passo([&] { compensa->hide(); });
    }
  }
  pagina(IdForm::FrmAutoTuning, id == SCHEDA_AUTOTARATURA);
  pagina(IdForm::FRM_GSKLambda, id == SCHEDA_LAMBDA);
  pagina(IdForm::FrmObd, id == SCHEDA_OBD);
  pagina(IdForm::FRM_GSKGestione, id == SCHEDA_GESTIONE || id == SCHEDA_SEQUENZA);
  if (FormPagina* sequenza = Form(IdForm::FrmSeqInj)) {
    if (id == SCHEDA_SEQUENZA) {
      centraInPrimoPiano(*sequenza);
      Passo([&] { sequenza->PreparaPagina(); });
    } else {
      Passo([&] { sequenza->hide(); });
    }
  }
  pagina(IdForm::FRM_GSKMap, id == SCHEDA_MAPPA_ADATTATIVA);
}

// ---- Timers --------------------------------------------------------------------------

void MDIFrm::Timer1_Timer() { sessione_->Sessione.Timer1_Timer(); }

void MDIFrm::Timer2_Timer() {
  uint8_t& occupato = Timer2Occupato();
  if (occupato == 1) return;
  occupato = 1;
  // The tick runs from the event loop, so the window messages that came before it
  // have been served; it does not serve more itself (a Timer1 tick, with its exchange,
  // runs after this one, not inside it).
  // The program is closing: no tick redraws anything from now on.
  if (c_.Sessione.RichiestaUscita == 1) return;
  // Inside a wait that holds the installer's input back (an exchange, the main loop's
  // tick) the tick only draws: what may open a window or post a command runs once the
  // hold is over, so no window of it opens inside the main loop's tick.
  const bool trattenuto = Pompa::IngressoTrattenuto();
  PassiTimer2(trattenuto ? PartiTimer2::Disegno : PartiTimer2::Tutte);
  if (trattenuto && !azioniTimer2Rinviate_) {
    azioniTimer2Rinviate_ = true;
    Pompa::AFineTrattenuta([finestra = QPointer<MDIFrm>(this)] {
      if (finestra) finestra->AzioniTimer2Rinviate();
    });
  }
  occupato = 0;
}

void MDIFrm::AzioniTimer2Rinviate() {
  azioniTimer2Rinviate_ = false;
  uint8_t& occupato = Timer2Occupato();
  // (Not after the close was asked, nor while a firmware update holds the timer.)
  if (occupato == 1 || c_.Sessione.RichiestaUscita == 1 || !Timer2.isActive()) return;
  occupato = 1;
  PassiTimer2(PartiTimer2::Azioni);
  occupato = 0;
}

void MDIFrm::PassiTimer2(PartiTimer2 parti) {
  std::string guasto;
  try {
    PassiTimer2(parti != PartiTimer2::Azioni, parti != PartiTimer2::Disegno);
  } catch (const std::exception& e) {
    guasto = *e.what() ? e.what() : "?";
  } catch (...) {
    guasto = "?";
  }
  // Reported while the guard is still set, so a fault that repeats shows one box.
  if (!guasto.empty()) Messaggi::Mostra("Timer2_Timer_Err: " + guasto, PulsantiMessaggio::Ok, IconaMessaggio::Critico);
}

void MDIFrm::PassiTimer2(bool disegno, bool azioni) {
  ServiziPagine& servizi = c_.Pagine.Servizi();
  DatiSessione& d = sessione_->Dati;
  RegistroPagine& pagine = c_.Pagine;
  // 4. The connection icon.
  if (disegno) AggiornaIconaConnessione();
  // 5. The floating OBD correction window; once a sample collection has enough
  // samples the window goes and the information button that opened it runs again.
  // (The modes are cleared before the button runs, which may open the window anew.)
  StatoObdMobile& obd = d.ObdMobile;
  if (servizi.CorrezioneObdVisibile() && (obd.ModoRaccoltaCampioni != RACCOLTA_NESSUNA || obd.ObdMobileAttivo)) {
    if (disegno) servizi.AggiornaCorrezioneObd();
    // During a run that owns the ECU the proposal waits: it would open its page's
    // window and post its thresholds in the middle of the run. The samples stay.
    if (azioni && obd.CampioniSufficienti && !riservata_) {
      const uint8_t modo = obd.ModoRaccoltaCampioni;
      servizi.ChiudiCorrezioneObd();
      obd.ModoRaccoltaCampioni = RACCOLTA_NESSUNA;
      obd.CampioniSufficienti = false;
      if (modo == RACCOLTA_DIFFERENZA_MINIMA)
        servizi.RipetiPropostaDifferenzaMinima();
      else
        servizi.RipetiPropostaObiettivo();
    }
  }
  if (disegno) {
    // 6. The live variables window.
    if (d.FinestraDatiAperta == -1) servizi.AggiornaDatiLive();
    // 7. The compact live strip, the fuel switch, the small map's live read-outs.
    if (FormPagina* f = Form(IdForm::FRM_GSKDashBoard)) f->AggiornaRealTime();
    if (FormPagina* f = Form(IdForm::FrmCommutatore)) f->AggiornaRealTime();
    servizi.SegnaPuntoLavoroRaggiunto();
    // 8. The satellite small map.
    if (d.MappettaAperta == 1) servizi.AggiornaMappettaLive();
  }
  // 9. The wizard.
  if (azioni && d.WizardAperto == -1) servizi.PassoWizard();
  // 10. The adaptivity restore button.
  if (disegno && c_.ServiziModulo.StatoSospensioneAdattivita == SOSPENSIONE_ATTIVA)
    servizi.LampeggiaSospensioneAdattivita();
  // 11. The open page's periodic members.
  const int32_t s = pagine.SchedaCorrente;
  if (azioni && Tra(s, {SCHEDA_MONITOR, SCHEDA_AUTOTARATURA, SCHEDA_MAPPA_ADATTATIVA, SCHEDA_OBD, SCHEDA_COMPENSAZIONI,
                        SCHEDA_ERRORI, SCHEDA_LAMBDA, SCHEDA_MENU, SCHEDA_COMMUTAZIONE, SCHEDA_SENSORI, SCHEDA_GESTIONE,
                        SCHEDA_DIAGNOSI_INIETTORI, SCHEDA_DIAGNOSI})) {
    pagine.Pagina(s).AggiornaRealTime();
    if (s == SCHEDA_DIAGNOSI_INIETTORI) {
      if (FormPagina* popup = Form(IdForm::FrmInjSetPopUp)) popup->AggiornaRealTime();
    }
  }
  // 12. The map cursors: the editor's own, or the one under the compensation window.
  if (disegno && Tra(s, {SCHEDA_COMPENSAZIONI, SCHEDA_MATRICE, SCHEDA_CARBURAZIONE, SCHEDA_RETTA})) {
    const int32_t parito = s == SCHEDA_COMPENSAZIONI ? servizi.SchedaOrigineCompensazioni() : s;
    if (Tra(parito, {SCHEDA_MATRICE, SCHEDA_CARBURAZIONE, SCHEDA_RETTA})) pagine.Pagina(parito).AggiornaRealTime();
  }
  // 13. The scan tool.
  if (d.TesterAperto == -1) {
    if (disegno) servizi.AggiornaScanTool();
    if (azioni) servizi.PostaRichiestaScanTool();
  }
}

void MDIFrm::AggiornaIconaConnessione() {
  const std::optional<int32_t> immagine = icona_.Tick(c_.Sessione.StatoSessioneAttuale);
  if (immagine && connessione_) connessione_->MostraImmagine(*immagine);
}

// ---- The session's window ----------------------------------------------------------------

void MDIFrm::ImpostaTitolo(const std::string& titolo) { setWindowTitle(ModLingue::TestoSchermo(c_.Lingue.Font, titolo)); }

void MDIFrm::ImpostaPuntatore(int32_t puntatore) {
  if (puntatore == PUNTATORE_ATTESA)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

void MDIFrm::AbilitaTimer2(bool attivo) {
  if (attivo)
    Timer2.start();
  else
    Timer2.stop();
}

void MDIFrm::Scarica() {
  if (scaricamentoRichiesto_ || chiusa_) return;
  scaricamentoRichiesto_ = true;
  // Never inside the tick that asks: the close waits on the bridge and deletes forms.
  QTimer::singleShot(0, this, [this] {
    scaricamentoRichiesto_ = false;
    ChiudiDaProgramma();
  });
}

// ---- The connect's window ----------------------------------------------------------------

void MDIFrm::MostraCommutatore(bool visibile) {
  Passo([&] { Mostra(Finestra(IdForm::FrmCommutatore), visibile); });
}

void MDIFrm::MenuTop2_BUT_Menu_Click(int16_t indice) {
  if (barraPrincipale_) barraPrincipale_->BUT_Menu_Click(indice);
}

void MDIFrm::MenuParametri_BUT_Menu_Click(int16_t indice) {
  if (menuParametri_) menuParametri_->BUT_Menu_Click(indice);
}

std::string MDIFrm::Titolo() const { return ModLingue::TestoDaSchermo(c_.Lingue.Font, windowTitle()); }

// ---- The menus' window ------------------------------------------------------------------

void MDIFrm::ChiusuraUtente() {
  int16_t cancel = 0;
  MDIForm_QueryUnload(cancel, UNLOAD_UTENTE);
}

void MDIFrm::FRM_GSKDashBoard_CaricaLingua() {
  if (cruscotto_) cruscotto_->CaricaLingua();
}

void MDIFrm::Frm_OBD_Mobile_CaricaLingua() {
  Passo([&] { c_.Pagine.Servizi().CaricaLinguaCorrezioneObd(); });
}

void MDIFrm::FrmMisc_OtpSelLng_Click() {
  Passo([&] { c_.Pagine.Servizi().ElencaManualiLingua(); });
}

// ---- Close -----------------------------------------------------------------------------

void MDIFrm::ChiudiDaProgramma() {
  if (chiusa_) return;
  chiusuraDaProgramma_ = true;
  close();
  chiusuraDaProgramma_ = false;
}

void MDIFrm::closeEvent(QCloseEvent* evento) {
  if (chiusa_) {
    evento->accept();
    return;
  }
  int16_t cancel = 0;
  MDIForm_QueryUnload(cancel, chiusuraDaProgramma_ ? UNLOAD_CODICE : UNLOAD_UTENTE);
  if (cancel != 0) {
    evento->ignore();
    return;
  }
  evento->accept();
  emit FinestraChiusa();
}

void MDIFrm::MDIForm_QueryUnload(int16_t& Cancel, int16_t UnloadMode) {
  if (chiusa_) return;
  // Already coming apart (a close asked again while the bridge is waited for).
  if (scaricando_) {
    Cancel = 1;
    return;
  }
  // 1. Never in the middle of a firmware update, whoever asks.
  if (c_.Sessione.StatoSessioneAttuale == SESSIONE_AGGIORNAMENTO_FW) {
    Cancel = 1;
    return;
  }
  // 2. The user's close goes through the main loop, between two ticks.
  if (UnloadMode == UNLOAD_UTENTE) {
    Cancel = 1;
    c_.Sessione.RichiestaUscita = 1;
    Timer2.stop();
    return;
  }
  // 3. The close proceeds.
  scaricando_ = true;
  ScaricaTutto();
  scaricando_ = false;
  chiusa_ = true;
}

void MDIFrm::ScaricaForm(IdForm id) {
  // The window's own forms.
  auto togli = [](QWidget* w) {
    if (!w) return;
    w->hide();
    w->deleteLater();
  };
  if (id == IdForm::FRM_GSKConnected) {
    togli(connessione_);
    connessione_ = nullptr;
    return;
  }
  if (id == IdForm::FrmUpdate) {
    togli(frmUpdate_);
    frmUpdate_ = nullptr;
    return;
  }
  const auto i = static_cast<size_t>(id);
  FormPagina* form = form_[i];
  if (!form) return;
  Passo([&] { form->Form_Unload(); });
  form->hide();
  // Deleted once control is back in the event loop: a handler of the form may be
  // further up the stack, below a wait or a message box.
  form->deleteLater();
  form_[i] = nullptr;
  if (form == menu_) menu_ = nullptr;
  if (form == menuParametri_) menuParametri_ = nullptr;
  if (form == barraPrincipale_) barraPrincipale_ = nullptr;
  if (form == barraLingue_) barraLingue_ = nullptr;
  if (form == monitor_) monitor_ = nullptr;
  if (form == cruscotto_) cruscotto_ = nullptr;
  if (form == ricercaPorte_) ricercaPorte_ = nullptr;
}

void MDIFrm::ScaricaTutto() {
  // No tick runs while the window comes apart (the bridge wait lets events through).
  Timer1.stop();
  Timer2.stop();
  ServiziPagine& servizi = c_.Pagine.Servizi();
  // The wizard first, while the bridge still answers: a test that changed the ECU
  // puts it back.
  Passo([&] { servizi.ChiudiWizard(); });
  // 1. The bridge this tool started is told to quit; then it is ended, so none is
  // left behind whatever it answered.
  if (ModMain::VerificaProcessoPonte(c_)) {
    std::string risposta;
    c_.Collegamento.InviaRiceviPipe(PIPE_ESCI, "", c_.Impostazioni.AttesaPipe_usec, risposta);
  }
  c_.ChiudiPonte(ATTESA_FINE_PONTE_US);
  // 2. Every form, in this order (the pages' own windows through their services).
  for (int32_t id = 0; id < NUMERO_SCHEDE; ++id) c_.Pagine.Registra(id, nullptr);
  using F = IdForm;
  for (F id : {F::FRM_GSKMain, F::FRM_GSKMap, F::FRM_GSKMenu, F::MenuParametri, F::FRM_GSKMenuTop2,
               F::FRM_GSKDashBoard, F::FRM_GSKPortSearch, F::FRM_GSKLanguage, F::FRM_GSKConnected,
               F::FRM_GSKCommutazione, F::FRM_GSKCarburazione, F::FRM_GSKDiagnosi, F::FRM_GSKSensori,
               F::FRM_GSKGestione, F::FRM_GSKLoadSave, F::FrmCommutatore, F::FrmMisc, F::FrmLogger,
               F::FrmInjSetPopUp, F::FrmSeqInj, F::FrmUpdate, F::FrmRetta, F::FrmError, F::FrmFirmware,
               F::FrmCompensa, F::FrmAutoTuning}) {
    ScaricaForm(id);
  }
  Passo([&] { servizi.ChiudiReplay(); });
  Passo([&] { servizi.ChiudiDatiLive(); });
  ScaricaForm(F::FRM_GSKLambda);
  ScaricaForm(F::FrmObd);
  Passo([&] { servizi.ChiudiImmissioneValore(); });
  ScaricaForm(F::FrmMatrix);
  Passo([&] { servizi.ChiudiCorrezioneObd(); });
  Passo([&] { servizi.ChiudiArchivioInstallatore(); });
  // 3. The older release, when the firmware page asked for it.
  if (c_.Globali.RichiestaVecchioProgramma) {
    std::string errore;
    if (!ModMain::AvviaVecchioProgramma(c_.CartellaProgramma, errore)) {
      Messaggi::Mostra("The older release of the program could not be started: " + errore, PulsantiMessaggio::Ok,
                       IconaMessaggio::Critico);
    }
  }
}
