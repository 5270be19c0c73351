#include "secondline/dialogs/FrmServ.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "common/ServizioMessaggi.h"
#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/ModDizUi.h"

namespace {

constexpr uint32_t GIALLO = 0x0000FFFFu;
constexpr uint32_t ROSSO = 0x000000FFu;

QString Q(const std::string& t) { return TestoQt::DaByte(t); }
std::string B(const QString& t) { return TestoQt::AByte(t); }

}  // namespace

FrmServ::FrmServ(AmbientePaginaZU740& ambiente, QWidget* proprietario)
    : QWidget(proprietario,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      a_(ambiente),
      logica_(ambiente.Contesto()) {
  setObjectName("FrmServ");
  setWindowTitle("Service");
  Twips::Posiziona(*this, 0, 0, 10305, 5145);
  setFixedSize(size());
  QFont f = font();
  f.setPointSizeF(13.5);
  f.setBold(true);
  setFont(f);

  auto etichetta = [&](const char* nome, const char* testo, int x, int y, int w) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(nome);
    Twips::Posiziona(*l, x, y, w, 375);
    return l;
  };
  auto casella = [&](const char* nome, int x, int y, bool attiva) {
    auto* t = new QLineEdit(this);
    t->setObjectName(nome);
    t->setAlignment(Qt::AlignRight);
    t->setEnabled(attiva);
    Twips::Posiziona(*t, x, y, 1455, 405);
    return t;
  };
  auto unita = [&](const char* testo, int x, int y) { etichetta("", testo, x, y, 800); };

  ChkAbilService = new QCheckBox("Service reminder", this);
  ChkAbilService->setObjectName("ChkAbilService");
  Twips::Posiziona(*ChkAbilService, 240, 180, 6000, 405);
  LblPrimoCheck = etichetta("LblPrimoCheck", "First check", 240, 780, 4200);
  TxtPrimoCheck = casella("TxtPrimoCheck", 4560, 760, false);
  unita("(km)", 6080, 780);
  ChkPrimoCheck = new QCheckBox("Done", this);
  ChkPrimoCheck->setObjectName("ChkPrimoCheck");
  Twips::Posiziona(*ChkPrimoCheck, 6900, 760, 3200, 405);
  LblManu = etichetta("LblManu", "Maintenance every", 240, 1380, 4200);
  TxtManuKm = casella("TxtManuKm", 4560, 1360, true);
  unita("(km)", 6080, 1380);
  TxtManuH = casella("TxtManuH", 6900, 1360, false);
  unita("(h)", 8420, 1380);
  LblNumCheck = etichetta("LblNumCheck", "Checks recorded", 240, 1980, 4200);
  TxtNumCheck = casella("TxtNumCheck", 4560, 1960, false);
  CmdRecCheck = new QPushButton("Record", this);
  CmdRecCheck->setObjectName("CmdRecCheck");
  Twips::Posiziona(*CmdRecCheck, 6900, 1930, 2900, 465);
  LblManuPrev = etichetta("LblManuPrev", "Next maintenance in", 240, 2580, 4200);
  TxtManuPrevKm = casella("TxtManuPrevKm", 4560, 2560, false);
  unita("(km)", 6080, 2580);
  TxtManuPrevH = casella("TxtManuPrevH", 6900, 2560, false);
  unita("(h)", 8420, 2580);
  LblManuOver = etichetta("LblManuOver", "Maintenance overdue by", 240, 3180, 4200);
  TxtManuOverKm = casella("TxtManuOverKm", 4560, 3160, false);
  unita("(km)", 6080, 3180);
  TxtManuOverH = casella("TxtManuOverH", 6900, 3160, false);
  unita("(h)", 8420, 3180);
  for (QLineEdit* t : {TxtManuOverKm, TxtManuOverH}) ControlliZU740::ImpostaColoreTesto(*t, ROSSO);
  LblOreBenz = etichetta("LblOreBenz", "Hours on petrol", 240, 3900, 2800);
  TxtOreBenz = casella("TxtOreBenz", 3120, 3880, false);
  unita("(h)", 4640, 3900);
  LblOreGas = etichetta("LblOreGas", "Hours on gas", 5400, 3900, 2400);
  TxtOreGas = casella("TxtOreGas", 7860, 3880, false);
  unita("(h)", 9380, 3900);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  connect(ChkAbilService, &QCheckBox::clicked, this,
          [this](bool v) { logica_.CliccaOpzione(LogicaFrmServ::BIT_ABIL_SERVICE, v); });
  connect(ChkPrimoCheck, &QCheckBox::clicked, this,
          [this](bool v) { logica_.CliccaOpzione(LogicaFrmServ::BIT_PRIMO_CHECK, v); });
  connect(CmdRecCheck, &QPushButton::clicked, this, [this] { CmdRecCheck_Click(); });
  connect(TxtManuKm, &QLineEdit::textChanged, this, [this](const QString& t) {
    const std::string h = logica_.OreManu(B(t));
    if (!h.empty()) TxtManuH->setText(Q(h));
  });
  for (QLineEdit* t : {TxtManuKm, TxtPrimoCheck}) t->installEventFilter(this);
}

void FrmServ::Apri() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  if (QWidget* p = parentWidget()) setWindowIcon(p->windowIcon());
  CaricaTestiDizionario();
  const DizionarioSecondaLinea& d = a_.Contesto().Dizionario;
  ModDiz::ApplicaFontForm(*this, d.CharsetFont, d.NomeFont);
  logica_.Carica();
  if (QWidget* p = parentWidget()) move(p->geometry().center() - rect().center());
  show();
  Timer1->start();
}

void FrmServ::ChiudiSubito() {
  chiusuraForzata_ = true;
  close();
}

void FrmServ::CaricaTestiDizionario() {
  const std::vector<std::string> t = logica_.Testi();
  if (std::all_of(t.begin(), t.end(), [](const std::string& s) { return s.empty(); })) return;
  QWidget* controlli[] = {this,        ChkAbilService, LblPrimoCheck, ChkPrimoCheck, LblManu,  LblNumCheck,
                          CmdRecCheck, LblManuPrev,    LblManuOver,   LblOreBenz,    LblOreGas};
  for (size_t i = 0; i < std::size(controlli); ++i) {
    if (i == 0)
      setWindowTitle(Q(t[0]));
    else
      ControlliZU740::ImpostaCaption(*controlli[i], t[i]);
  }
  testoConferma_ = t[11];
  if (!t[12].empty()) testoLimite_ = t[12];
}

void FrmServ::MostraImpostazioni() {
  logica_.InAggiornamento = true;
  const ImpostazioniServ v = logica_.Impostazioni();
  if (ChkAbilService->isChecked() != v.AbilService) ChkAbilService->setChecked(v.AbilService);
  if (ChkPrimoCheck->isChecked() != v.PrimoCheck) ChkPrimoCheck->setChecked(v.PrimoCheck);
  TxtPrimoCheck->setText(Q(v.PrimoCheckKm));
  TxtManuH->setText(Q(v.ManuH));
  TxtManuKm->setText(Q(v.ManuKm));
  TxtNumCheck->setText(Q(v.NumCheck));
  logica_.InAggiornamento = false;
}

void FrmServ::MostraContatori() {
  const ContatoriServ v = logica_.Contatori();
  TxtManuPrevH->setText(Q(v.PrevH));
  TxtManuPrevKm->setText(Q(v.PrevKm));
  TxtManuOverH->setText(Q(v.OverH));
  TxtManuOverKm->setText(Q(v.OverKm));
  TxtOreBenz->setText(Q(v.OreBenz));
  TxtOreGas->setText(Q(v.OreGas));
}

void FrmServ::Timer1_Timer() {
  MostraContatori();
  switch (logica_.Timer()) {
    case LogicaFrmServ::Passo::Aggiorna: MostraImpostazioni(); break;
    case LogicaFrmServ::Passo::Chiudi: ChiudiSubito(); break;
    default: break;
  }
}

void FrmServ::CmdRecCheck_Click() {
  if (Messaggi::Mostra(testoConferma_, PulsantiMessaggio::SiNo) != RispostaMessaggio::Si) return;
  logica_.RegistraControllo();
}

void FrmServ::Invio(QLineEdit& casella) {
  const std::string tag = ControlliZU740::Tag(casella);
  const bool primo = &casella == TxtPrimoCheck;
  const InvioServ e = primo ? logica_.InvioPrimoCheck(B(casella.text()), tag)
                            : logica_.InvioManuKm(B(casella.text()), tag);
  casella.setText(Q(e.Testo));
  if (e.Limitato) Messaggi::Mostra(testoLimite_ + " " + e.Testo + " km");
  dopoInvio_ = true;
}

bool FrmServ::eventFilter(QObject* o, QEvent* e) {
  auto* casella = qobject_cast<QLineEdit*>(o);
  if (!casella) return QWidget::eventFilter(o, e);
  switch (e->type()) {
    case QEvent::FocusIn:
      ControlliZU740::ImpostaTag(*casella, B(casella->text()));
      ControlliZU740::ImpostaColoreSfondo(*casella, GIALLO);
      break;
    case QEvent::FocusOut: ControlliZU740::ImpostaColoreSfondo(*casella, Colori::FINESTRA); break;
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        Invio(*casella);
        return true;
      }
      if (k->key() == Qt::Key_Backspace) break;
      const QString t = k->text();
      // Only digits go in; other keys that type something are dropped, moving keys pass.
      if (!t.isEmpty() && t.at(0).isPrint() && !LogicaFrmServ::TastoAmmesso(t.at(0).unicode())) return true;
      break;
    }
    case QEvent::KeyRelease: {
      auto* k = static_cast<QKeyEvent*>(e);
      if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && dopoInvio_) {
        dopoInvio_ = false;
        ChkPrimoCheck->setFocus();
        return true;
      }
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(o, e);
}

void FrmServ::keyReleaseEvent(QKeyEvent* e) {
  const auto tutti = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
  if (e->key() == Qt::Key_X && (e->modifiers() & tutti) == tutti) {
    TxtPrimoCheck->setEnabled(!TxtPrimoCheck->isEnabled());
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void FrmServ::closeEvent(QCloseEvent* e) {
  if (!chiusuraForzata_) {
    logica_.RichiediChiusura();
    e->ignore();
    return;
  }
  chiusuraForzata_ = false;
  Timer1->stop();
  e->accept();
}
