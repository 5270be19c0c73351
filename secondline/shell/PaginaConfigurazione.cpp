#include "secondline/shell/PaginaConfigurazione.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "common/DialoghiFile.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/ui/TestoQt.h"
#include "secondline/link/FileConfigurazioneZU740.h"
#include "secondline/link/ModDiz.h"
#include "secondline/link/ModZU315Configurazione.h"
#include "secondline/shell/ControlliZU740.h"

namespace L = LogicaConfigurazione;
using C = L::Comando;

namespace {

// Dictionary entries of the option texts.
constexpr size_t VOCE_ABILITATO = 26;
constexpr size_t VOCE_DISABILITATO = 27;
const char* const TIPI_SEQUENZA[] = {"Sequential", "Semi-sequential", "Full group"};

QString Q(const std::string& testo) { return TestoQt::DaByte(testo); }
std::string Testo(const QComboBox* combo) {
  return combo->currentIndex() < 0 ? std::string() : TestoQt::AByte(combo->currentText());
}

// Code fills the controls: their handlers return at once.
class Aggiornamento {
 public:
  explicit Aggiornamento(bool& flag) : flag_(flag), prima_(flag) { flag_ = true; }
  ~Aggiornamento() { flag_ = prima_; }
  Aggiornamento(const Aggiornamento&) = delete;
  Aggiornamento& operator=(const Aggiornamento&) = delete;

 private:
  bool& flag_;
  bool prima_;
};

void Riempi(QComboBox* combo, const std::vector<std::string>& voci) {
  combo->clear();
  for (const std::string& v : voci) combo->addItem(Q(v));
  combo->setCurrentIndex(-1);
}

void Seleziona(QComboBox* combo, const std::optional<int>& indice) {
  if (indice && *indice < combo->count()) combo->setCurrentIndex(*indice);
}

}  // namespace

PaginaConfigurazione::PaginaConfigurazione(AmbientePaginaZU740& ambiente, QWidget* genitore)
    : PaginaZU740(genitore), a_(ambiente), c_(ambiente.Contesto()) {
  setObjectName("PaginaConfigurazione");
  CreaControlli();
}

void PaginaConfigurazione::CreaControlli() {
  auto* esterno = new QVBoxLayout(this);
  FrmCongif = new QFrame(this);
  FrmCongif->setObjectName("FrmCongif");
  esterno->addWidget(FrmCongif);
  esterno->addStretch(1);
  auto* griglia = new QGridLayout(FrmCongif);
  int riga = 0;
  int colonna = 0;
  // A caption and its control, two columns of them.
  auto posa = [&](const char* nomeEtichetta, const char* testo, QWidget* w) {
    auto* l = new QLabel(QString::fromUtf8(testo), FrmCongif);
    l->setObjectName(nomeEtichetta);
    griglia->addWidget(l, riga, colonna * 2);
    griglia->addWidget(w, riga, colonna * 2 + 1);
    if (++colonna == 2) {
      colonna = 0;
      ++riga;
    }
    return l;
  };
  auto combo = [&](const char* nome, const char* etichetta, const char* testo, C comando, bool nascosto = false) {
    auto* cmb = new QComboBox(FrmCongif);
    cmb->setObjectName(nome);
    QLabel* l = posa(etichetta, testo, cmb);
    if (nascosto) {
      cmb->hide();
      l->hide();
    }
    connect(cmb, &QComboBox::currentIndexChanged, this, [this, comando, cmb] { Scelta(comando, cmb); });
    return cmb;
  };
  auto pulsante = [&](const char* nome, const char* testo) {
    auto* b = new QPushButton(QString::fromUtf8(testo), FrmCongif);
    b->setObjectName(nome);
    return b;
  };

  CmbSwtchRpm = combo("CmbSwtchRpm", "LblSwtchRpm", "Switching rpm", C::CmbSwtchRpm);
  CmbSwtchDrect = combo("CmbSwtchDrect", "LblSwtchDrect", "Switching on", C::CmbSwtchDrect);
  CmbSwtchTemp = new QComboBox(FrmCongif);
  CmbSwtchTemp->setObjectName("CmbSwtchTemp");
  posa("LblSwtchTemp", "Switching temperature (\u00b0C)", CmbSwtchTemp);
  connect(CmbSwtchTemp, &QComboBox::currentIndexChanged, this, [this] { CmbSwtchTemp_Click(); });
  CmbSwtchDelay = combo("CmbSwtchDelay", "LblSwtchDelay", "Switching delay (s)", C::CmbSwtchDelay);
  CmbSwtchForce = combo("CmbSwtchForce", "LblSwtchForce", "Forced switching after (s)", C::CmbSwtchForce);
  CmbTpyInj = new QComboBox(FrmCongif);
  CmbTpyInj->setObjectName("CmbTpyInj");
  posa("LblTpyInj", "Injector type", CmbTpyInj);
  connect(CmbTpyInj, &QComboBox::currentIndexChanged, this, [this] { CmbTpyInj_Click(); });
  CmbMinOn = combo("CmbMinOn", "LblMinOn", "Minimum opening (ms)", C::CmbMinOn);
  CmbTipoSequenza = combo("CmbTipoSequenza", "LblTipoSequenza", "Injection sequence", C::CmbTipoSequenza);
  CmbSwtchCilindri = new QComboBox(FrmCongif);
  CmbSwtchCilindri->setObjectName("CmbSwtchCilindri");
  posa("LblSwtchCilindri", "Cylinders", CmbSwtchCilindri);
  connect(CmbSwtchCilindri, &QComboBox::currentIndexChanged, this, [this] { CmbSwtchCilindri_Click(); });
  CmbSwtchBobine = new QComboBox(FrmCongif);
  CmbSwtchBobine->setObjectName("CmbSwtchBobine");
  posa("LblSwtchBobine", "Coils", CmbSwtchBobine);
  CmbSwtchBobine->installEventFilter(this);
  connect(CmbSwtchBobine, &QComboBox::currentIndexChanged, this, [this] { CmbSwtchBobine_Click(); });
  CmbTpyGLS = combo("CmbTpyGLS", "LblTpyGLS", "Level sensor", C::CmbTpyGLS);
  CmbService = combo("CmbService", "LblService", "Service", C::CmbService);
  CmbEmptyGas = combo("CmbEmptyGas", "LblEmptyGas", "Empty-gas switching", C::CmbEmptyGas);
  CmbSwtchLambda = combo("CmbSwtchLambda", "LblSwtchLambda", "Lambda sensor", C::CmbSwtchLambda);
  CmbAbilTemp = combo("CmbAbilTemp", "LblAbilTemp", "Gas temperature sensor", C::CmbAbilTemp);

  auto* carburante = new QFrame(FrmCongif);
  carburante->setObjectName("FrmTypFuel");
  auto* fila = new QHBoxLayout(carburante);
  fila->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 2; ++i) {
    auto* o = new QRadioButton(i == 0 ? "Lpg" : "Cng", carburante);
    o->setObjectName(QStringLiteral("OptTypFuel(%1)").arg(i));
    fila->addWidget(o);
    OptTypFuel[static_cast<size_t>(i)] = o;
    connect(o, &QRadioButton::toggled, this, [this, i](bool acceso) {
      if (acceso) Modifica(C::OptTypFuel, i, i == 0 ? "Lpg" : "Cng");
    });
  }
  posa("LblTypFuel", "Fuel", carburante);
  ChkTurbo = new QCheckBox("Turbo engine", FrmCongif);
  ChkTurbo->setObjectName("ChkTurbo");
  posa("LblTurbo", "", ChkTurbo);
  connect(ChkTurbo, &QCheckBox::toggled, this, [this](bool acceso) { Modifica(C::ChkTurbo, acceso ? 1 : 0, ""); });
  // The controls hidden by design come last, so that they leave no gap.
  CmbSwtchSeq = combo("CmbSwtchSeq", "LblSwtchSeq", "Sequential switching delay", C::CmbSwtchSeq, true);
  CmbSwtchSovra = combo("CmbSwtchSovra", "LblSwtchSovra", "Overlap", C::CmbSwtchSovra, true);
  CmbSwtchBar = combo("CmbSwtchBar", "LblSwtchBar", "End-of-gas pressure (bar)", C::CmbSwtchBar, true);
  CmbSwtchDelayPress = combo("CmbSwtchDelayPress", "LblSwtchDelayPress", "End-of-gas delay (s)", C::CmbSwtchDelayPress,
                             true);
  SldBadBit = new QSlider(Qt::Horizontal, FrmCongif);
  SldBadBit->setObjectName("SldBadBit");
  SldBadBit->setRange(1, 1);
  posa("LblBadBit", "Sensitivity", SldBadBit)->hide();
  SldBadBit->hide();
  connect(SldBadBit, &QSlider::valueChanged, this, [this](int v) { Modifica(C::SldBadBit, v, std::to_string(v)); });

  if (colonna != 0) ++riga;
  auto* pulsanti = new QHBoxLayout;
  CmdTpyGLS = pulsante("CmdTpyGLS", "Level sensor...");
  CmdTpyInj = pulsante("CmdTpyInj", "Injectors...");
  CmdTpyInj->hide();
  CmdExpert = pulsante("CmdExpert", "Expert...");
  CmdExpert->hide();
  CmdMaxPower = pulsante("CmdMaxPower", "Power limits...");
  CmdReserVar = pulsante("CmdReserVar", "Reset All");
  for (QPushButton* b : {CmdTpyGLS, CmdTpyInj, CmdExpert, CmdMaxPower, CmdReserVar}) pulsanti->addWidget(b);
  pulsanti->addStretch(1);
  griglia->addLayout(pulsanti, riga, 0, 1, 4);

  connect(CmdExpert, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmSetExpert); });
  connect(CmdMaxPower, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmSetExpert); });
  connect(CmdTpyGLS, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmLevelSetting); });
  connect(CmdTpyInj, &QPushButton::clicked, this, [this] { a_.ApriFinestra(IdFinestra::FrmInjSet); });
  connect(CmdReserVar, &QPushButton::clicked, this, [this] { CmdReserVar_Click(); });
}

void PaginaConfigurazione::Evento(EventoFinestra evento, bool aperta) {
  switch (evento) {
    case EventoFinestra::Carica: RiempiCmbSwtch(); break;
    case EventoFinestra::Lingua:
      // The lists in the new language, then the block-3 refresh selects the ECU's
      // values in them again.
      RiempiCmbSwtch();
      [[fallthrough]];
    case EventoFinestra::AggiornaBlocco3: {
      Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
      Riempi(CmbSwtchCilindri, liste_.CmbSwtchCilindri = L::RiempiCmbSwtchCilindri(c_.Comm.MemoDataCollaudo));
      AggiornaPaginaConfigurazione();
      RiempiCmbSwtchDelay();
      AggiornaAbilitazione();
      break;
    }
    case EventoFinestra::Mostra:
    case EventoFinestra::Passo24:
      if (aperta) AggiornaAbilitazione();
      break;
    default: break;
  }
}

void PaginaConfigurazione::RiempiCmbSwtch() {
  Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
  L::TestiOpzioni testi;
  auto voce = [&](size_t n, std::string& dove) {
    const std::string& t = ModDiz::TestoDizionario(c_, n);
    if (!t.empty()) dove = t;
  };
  voce(VOCE_ABILITATO, testi.Abilitato);
  voce(VOCE_DISABILITATO, testi.Disabilitato);
  liste_ = L::RiempiCmbSwtch(c_, testi);
  if (!liste_.Avvisi.empty()) {
    std::string testo = "RiempiCmbSwtch_Err: Config error";
    for (const std::string& a : liste_.Avvisi) testo += "\n" + a;
    Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    c_.Comm.LoadWDogSend();
  }
  Riempi(CmbSwtchRpm, liste_.CmbSwtchRpm);
  Riempi(CmbSwtchTemp, liste_.CmbSwtchTemp);
  Riempi(CmbSwtchBar, liste_.CmbSwtchBar);
  Riempi(CmbSwtchDelayPress, liste_.CmbSwtchDelayPress);
  Riempi(CmbEmptyGas, liste_.CmbEmptyGas);
  Riempi(CmbSwtchCilindri, liste_.CmbSwtchCilindri);
  Riempi(CmbSwtchBobine, liste_.CmbSwtchBobine);
  Riempi(CmbSwtchForce, liste_.CmbSwtchForce);
  Riempi(CmbSwtchLambda, liste_.CmbSwtchLambda);
  Riempi(CmbTpyInj, liste_.CmbTpyInj);
  Riempi(CmbTpyGLS, liste_.CmbTpyGLS);
  Riempi(CmbSwtchDrect, liste_.CmbSwtchDrect);
  Riempi(CmbSwtchSeq, liste_.CmbSwtchSeq);
  Riempi(CmbSwtchSovra, liste_.CmbSwtchSovra);
  Riempi(CmbMinOn, liste_.CmbMinOn);
  Riempi(CmbService, liste_.CmbService);
  Riempi(CmbAbilTemp, liste_.CmbAbilTemp);
  // The sequence types are the dictionary's (the window's caption pass fills them);
  // the built-in ones only while it has given none.
  if (CmbTipoSequenza->count() == 0) Riempi(CmbTipoSequenza, {std::begin(TIPI_SEQUENZA), std::end(TIPI_SEQUENZA)});
  // The Modeling page shows the minimum opening and the sensitivity from these lists.
  if (QComboBox* g = Gemello("CmbMinOn_2")) Riempi(g, liste_.CmbMinOn);
  if (QComboBox* g = Gemello("CmbBadBit")) Riempi(g, liste_.CmbBadBit);
  SldBadBit->setRange(1, std::max<int>(1, static_cast<int>(liste_.CmbBadBit.size())));
}

void PaginaConfigurazione::RiempiCmbSwtchDelay() {
  Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
  std::optional<std::string> temperatura;
  if (CmbSwtchTemp->currentIndex() >= 0) temperatura = Testo(CmbSwtchTemp);
  const L::ListaRitardi r = L::RiempiCmbSwtchDelay(liste_, temperatura, c_.Dati.Blocco3.RitardoCommutazione / 1000);
  Riempi(CmbSwtchDelay, r.Voci);
  CmbSwtchDelay->setCurrentIndex(r.Selezione);
}

void PaginaConfigurazione::AggiornaPaginaConfigurazione() {
  Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
  const L::SelezioniPagina s = L::AggiornaPaginaConfigurazione(c_, liste_, SldBadBit->minimum(), SldBadBit->maximum());
  Seleziona(CmbSwtchTemp, s.CmbSwtchTemp);
  Seleziona(CmbSwtchRpm, s.CmbSwtchRpm);
  Seleziona(CmbSwtchDrect, s.CmbSwtchDrect);
  Seleziona(CmbSwtchCilindri, s.CmbSwtchCilindri);
  Seleziona(CmbSwtchBobine, s.CmbSwtchBobine);
  Seleziona(CmbTpyInj, s.CmbTpyInj);
  if (s.SldBadBit) SldBadBit->setValue(*s.SldBadBit);
  Seleziona(CmbTpyGLS, s.CmbTpyGLS);
  Seleziona(CmbSwtchLambda, s.CmbSwtchLambda);
  Seleziona(CmbSwtchBar, s.CmbSwtchBar);
  Seleziona(CmbSwtchDelayPress, s.CmbSwtchDelayPress);
  Seleziona(CmbSwtchForce, s.CmbSwtchForce);
  Seleziona(CmbEmptyGas, s.CmbEmptyGas);
  AbilitaPressioneFineGas(s.PressioneFineGas);
  OptTypFuel[s.Metano ? 1 : 0]->setChecked(true);
  ChkTurbo->setChecked(s.Turbo);
  Seleziona(CmbSwtchSeq, s.CmbSwtchSeq);
  Seleziona(CmbSwtchSovra, s.CmbSwtchSovra);
  Seleziona(CmbMinOn, s.CmbMinOn);
  if (QComboBox* g = Gemello("CmbMinOn_2")) Seleziona(g, s.CmbMinOn);
  if (QComboBox* g = Gemello("CmbBadBit")) Seleziona(g, s.CmbBadBit);
  Seleziona(CmbService, s.CmbService);
  Seleziona(CmbAbilTemp, s.CmbAbilTemp);
  if (s.TagTmpGas) a_.Vista().ImpostaTag("TxtTmpGas(0)", *s.TagTmpGas);
  Seleziona(CmbTipoSequenza, s.CmbTipoSequenza);
}

QComboBox* PaginaConfigurazione::Gemello(const char* nome) const {
  QWidget* finestra = a_.Proprietario();
  return finestra ? qobject_cast<QComboBox*>(ControlliZU740::Trova(*finestra, nome)) : nullptr;
}

void PaginaConfigurazione::AbilitaPressioneFineGas(bool abilitato) {
  CmbSwtchBar->setEnabled(abilitato);
  CmbSwtchDelayPress->setEnabled(abilitato);
}

void PaginaConfigurazione::AggiornaAbilitazione() {
  const bool pronta = c_.Comm.ComState == COM_OFFLINE || !a_.Stato().LetturaInizialeInCorso;
  if (FrmCongif->isEnabled() != pronta) FrmCongif->setEnabled(pronta);
  const bool b7 = L::Blocco7Letto(c_);
  for (QComboBox* cmb : {CmbAbilTemp, CmbTipoSequenza})
    if (!b7 && cmb->isEnabled()) cmb->setEnabled(false);
}

// ---- edits ---------------------------------------------------------------------------------

void PaginaConfigurazione::Scelta(C comando, QComboBox* combo) {
  if (a_.Stato().AggiornamentoInCorso || combo->currentIndex() < 0) return;
  Modifica(comando, combo->currentIndex(), Testo(combo));
}

void PaginaConfigurazione::Modifica(C comando, int indice, const std::string& voce) {
  if (a_.Stato().AggiornamentoInCorso) return;
  const L::Esito e = L::Modifica(c_, comando, indice, voce);
  if (e.Accodato) {
    if (comando == C::CmbEmptyGas) AbilitaPressioneFineGas(indice != 0);
    if (comando == C::CmbAbilTemp) a_.Vista().ImpostaTag("TxtTmpGas(0)", indice > 0 ? "" : L::SENZA_NOME);
  }
  Mostra(e);
}

void PaginaConfigurazione::Mostra(const L::Esito& esito) {
  if (esito.Accodato || esito.Motivo.empty()) return;
  Messaggi::Mostra(esito.Motivo, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  c_.Comm.LoadWDogSend();
}

void PaginaConfigurazione::CmbSwtchTemp_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbSwtchTemp->currentIndex() < 0) return;
  const std::string temperatura = Testo(CmbSwtchTemp);
  RiempiCmbSwtchDelay();
  std::optional<std::string> ritardo;
  if (CmbSwtchDelay->currentIndex() >= 0) ritardo = Testo(CmbSwtchDelay);
  Mostra(L::CmbSwtchTemp(c_, temperatura, ritardo));
}

void PaginaConfigurazione::CmbTpyInj_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbTpyInj->currentIndex() < 0) return;
  if (Testo(CmbTpyInj) == L::SENZA_NOME) return;
  const RispostaMessaggio r = Messaggi::Mostra(
      "Change the injector type? Its injector times and minimum opening are written into the ECU.",
      PulsantiMessaggio::SiNo, IconaMessaggio::Domanda);
  c_.Comm.LoadWDogSend();
  if (r != RispostaMessaggio::Si) {
    Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
    CmbTpyInj->setCurrentIndex(-1);
    CmbTpyInj->setCurrentIndex(L::IndiceTipoIniettore(c_, false));
    if (CmdTpyInj->isVisible()) CmdTpyInj->setFocus();
    return;
  }
  int minOn = -1;
  const L::Esito e = L::CmbTpyInj(c_, CmbTpyInj->currentIndex(), liste_.CmbMinOn, &minOn);
  if (e.Accodato) {
    Aggiornamento guardia(a_.Stato().AggiornamentoInCorso);
    CmbMinOn->setCurrentIndex(minOn);
  }
  Mostra(e);
}

void PaginaConfigurazione::CmbSwtchCilindri_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbSwtchCilindri->currentIndex() < 0) return;
  if (CmdTpyInj->isVisible()) CmdTpyInj->setFocus();
  Mostra(L::CmbSwtchCilindri(c_, Testo(CmbSwtchCilindri)));
}

void PaginaConfigurazione::CmbSwtchBobine_Click() {
  if (a_.Stato().AggiornamentoInCorso || CmbSwtchBobine->currentIndex() < 0) return;
  const std::string voce = Testo(CmbSwtchBobine);
  if (!tastoCtrlAlt_) {
    Modifica(C::CmbSwtchBobine, CmbSwtchBobine->currentIndex(), voce);
    return;
  }
  // Ctrl+Alt: the ECU's cylinder capacity in its commissioning data, not the coils.
  tastoCtrlAlt_ = false;
  std::string motivo;
  const auto domanda = L::DomandaCapacita(c_, voce, &motivo);
  if (!domanda) {
    Mostra(L::Esito{false, motivo});
    return;
  }
  const RispostaMessaggio r = Messaggi::Mostra(*domanda, PulsantiMessaggio::OkAnnulla, IconaMessaggio::Domanda);
  c_.Comm.LoadWDogSend();
  if (r == RispostaMessaggio::Ok) Mostra(L::CambiaCapacita(c_, voce));
}

bool PaginaConfigurazione::eventFilter(QObject* oggetto, QEvent* evento) {
  if (oggetto == CmbSwtchBobine && (evento->type() == QEvent::KeyPress || evento->type() == QEvent::KeyRelease)) {
    auto* k = static_cast<QKeyEvent*>(evento);
    const bool premuto = evento->type() == QEvent::KeyPress;
    if (k->key() == Qt::Key_AltGr) altGr_ = premuto;
    const Qt::KeyboardModifiers tutti = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier |
                                        Qt::GroupSwitchModifier;
    tastoCtrlAlt_ = premuto && !altGr_ && (k->modifiers() & tutti) == (Qt::ControlModifier | Qt::AltModifier);
  }
  return PaginaZU740::eventFilter(oggetto, evento);
}

// ---- reset and configuration files ---------------------------------------------------------

void PaginaConfigurazione::CmdReserVar_Click() {
  TrasferimentiParametri& t = a_.Trasferimenti();
  StatoFrmZU315& s = a_.Stato();
  if (!t.FileConfigurazioneInAttesa.empty() || attesaReset_) return;
  attesaReset_ = true;
  s.RispostaResetParametri = -1;
  if (!a_.ApriFinestra(IdFinestra::FrmResetParam)) {
    s.RispostaResetParametri = 2;
    attesaReset_ = false;
    return;
  }
  while (s.RispostaResetParametri == -1 && !s.RichiestaChiusura) c_.Orologio.Attendi(100000);
  attesaReset_ = false;
  c_.Comm.LoadWDogSend();
  if (t.FileConfigurazioneInAttesa.empty())
    t.FileConfigurazioneInAttesa = L::FileReset(c_.CartellaRadice, s.RispostaResetParametri);
}

std::string PaginaConfigurazione::Caption(const std::string& percorso) const {
  return ModDiz::TestoDizionario(c_, 0) + " - " + FileConfigurazioneZU740::RILASCIO + " - [" + percorso + "]";
}

void PaginaConfigurazione::CaricaConfigurazione() {
  TrasferimentiParametri& t = a_.Trasferimenti();
  if (!t.FileConfigurazioneInAttesa.empty()) return;
  const std::string percorso = t.ScegliFileConfigurazione();
  if (percorso.empty()) return;
  if (!ModGlobFunct::EsisteFile(percorso)) {
    Messaggi::Mostra("The file " + percorso + " does not exist: nothing is loaded.", PulsantiMessaggio::Ok,
                     IconaMessaggio::Avviso);
    c_.Comm.LoadWDogSend();
    return;
  }
  // A damaged file is named with its section and left alone.
  if (!ModZU315::VerificaFileConfigurazione(percorso)) {
    c_.Comm.LoadWDogSend();
    return;
  }
  t.FileConfigurazioneInAttesa = percorso;
}

void PaginaConfigurazione::SalvaConfigurazione() {
  c_.Orologio.ElaboraMessaggi(0);
  RichiestaDialogoFile r;
  r.Salva = true;
  r.Cartella = c_.CartellaRadice;
  r.Filtro = "Mod Files (*.tzv)|*.tzv";
  r.Estensione = "tzv";
  const std::string percorso = L::PercorsoSalvataggio(DialoghiFile::Scegli(r));
  c_.Comm.LoadWDogSend();
  if (percorso.empty()) return;
  if (ModGlobFunct::EsisteFile(percorso)) {
    const RispostaMessaggio sostituisci = Messaggi::Mostra("The file " + percorso + " exists. Replace it?",
                                                           PulsantiMessaggio::SiNo, IconaMessaggio::Domanda);
    c_.Comm.LoadWDogSend();
    if (sostituisci != RispostaMessaggio::Si) return;
  }
  // The writer reports its own failure; the caption names only a file written.
  if (ModZU315::SalvaFileConfigurazione(c_, percorso)) a_.Vista().ImpostaCaption(Caption(percorso));
  c_.Comm.LoadWDogSend();
}
