#include "secondline/dialogs/FrmNozzle.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/dialogs/LogicaFrmNozzle.h"
#include "secondline/files/SezioneDizionario.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/ModDizUi.h"

namespace L = LogicaFrmNozzle;

namespace {
QString Q(const std::string& t) { return TestoQt::DaByte(t); }
std::string B(const QString& t) { return TestoQt::AByte(t); }
}  // namespace

FrmNozzle::FrmNozzle(AmbientePaginaZU740& ambiente, QWidget* proprietario)
    : QWidget(proprietario, Qt::Window), a_(ambiente) {
  setObjectName("FrmNozzle");
  setWindowTitle("Nozzle");
  resize(Twips::InPixel(6495), Twips::InPixel(4110));
  QFont f = font();
  f.setPointSizeF(13.5);
  f.setBold(true);
  setFont(f);
  auto etichetta = [&](const char* nome, const char* testo, int y) {
    auto* l = new QLabel(testo, this);
    l->setObjectName(nome);
    Twips::Posiziona(*l, 120, y, 2900, 375);
    return l;
  };
  auto lista = [&](const char* nome, int y) {
    auto* c = new QComboBox(this);
    c->setObjectName(nome);
    Twips::Posiziona(*c, 3120, y, 3200, 405);
    c->installEventFilter(this);
    connect(c, &QComboBox::activated, this, [this] { PulisciRisultati(); });
    return c;
  };
  LblNomeInj = etichetta("LblNomeInj", "Injector", 150);
  CmbNomeInj = lista("CmbNomeInj", 120);
  LblIniezione = etichetta("LblIniezione", "Injection", 650);
  CmbTipoSeq = lista("CmbTipoSeq", 620);
  LblCil = etichetta("LblCil", "Cylinders", 1150);
  CmbCil = lista("CmbCil", 1120);
  LblPotenza = etichetta("LblPotenza", "Power (kW)", 1650);
  TxtPotenza = new QLineEdit(this);
  TxtPotenza->setObjectName("TxtPotenza");
  Twips::Posiziona(*TxtPotenza, 3120, 1620, 1455, 405);
  TxtPotenza->installEventFilter(this);
  connect(TxtPotenza, &QLineEdit::textChanged, this, [this] { PulisciRisultati(); });
  Line1 = new QFrame(this);
  Line1->setObjectName("Line1");
  Line1->setFrameShape(QFrame::HLine);
  Twips::Posiziona(*Line1, 120, 2200, 6200, 30);
  auto risultato = [&](const char* nome, int y) {
    auto* t = new QLineEdit(this);
    t->setObjectName(nome);
    t->setReadOnly(true);
    t->setAlignment(Qt::AlignCenter);
    ControlliZU740::ImpostaColoreSfondo(*t, 0x00C0C0C0u);
    Twips::Posiziona(*t, 3120, y, 1455, 405);
    t->installEventFilter(this);
    return t;
  };
  LblNozzle = etichetta("LblNozzle", "LPG nozzle (mm)", 2430);
  TxtNozzle = risultato("TxtNozzle", 2400);
  LblNozzleCng = etichetta("LblNozzleCng", "CNG nozzle (mm)", 2930);
  TxtNozzleCng = risultato("TxtNozzleCng", 2900);
  CmdOk = new QPushButton("OK", this);
  CmdOk->setObjectName("CmdOk");
  Twips::Posiziona(*CmdOk, 4800, 2400, 1455, 905);
  connect(CmdOk, &QPushButton::clicked, this, [this] { CalcolaUgello(); });
}

void FrmNozzle::Apri() {
  if (isVisible()) {
    raise();
    activateWindow();
    return;
  }
  if (QWidget* p = parentWidget()) setWindowIcon(p->windowIcon());
  CaricaTestiDizionario();
  const DizionarioSecondaLinea& d = a_.Contesto().Dizionario;
  ModDiz::ApplicaFontForm(*this, d.CharsetFont, d.NomeFont);
  RiempiListe();
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
  show();
}

void FrmNozzle::CaricaTestiDizionario() {
  const std::vector<std::string> t = SezioneDizionario::Testi(a_.Contesto(), "[FrmNozzle]", L::TESTI);
  if (std::all_of(t.begin(), t.end(), [](const std::string& s) { return s.empty(); })) return;
  setWindowTitle(Q(t[0]));
  QWidget* controlli[] = {LblNomeInj, LblPotenza, LblCil, LblIniezione, LblNozzle, LblNozzleCng, CmdOk};
  for (size_t i = 0; i < std::size(controlli); ++i) ControlliZU740::ImpostaCaption(*controlli[i], t[i + 1]);
  for (size_t k = 0; k < 3; ++k) testiSequenza_[k] = t[8 + k];
}

void FrmNozzle::RiempiListe() {
  CmbNomeInj->clear();
  for (const std::string& n : L::NomiIniettori(a_.Contesto().TabNoz)) CmbNomeInj->addItem(Q(n));
  CmbNomeInj->setCurrentIndex(0);
  CmbCil->clear();
  for (const char* n : L::CILINDRI) CmbCil->addItem(n);
  CmbCil->setCurrentIndex(L::CILINDRI_INIZIALE);
  CmbTipoSeq->clear();
  for (const std::string& t : testiSequenza_) CmbTipoSeq->addItem(Q(t));
  CmbTipoSeq->setCurrentIndex(L::SEQUENZA_INIZIALE);
  TxtPotenza->setText(L::POTENZA_INIZIALE);
  CalcolaUgello();
}

void FrmNozzle::PulisciRisultati() {
  TxtNozzle->setText(L::NESSUNO);
  TxtNozzleCng->setText(L::NESSUNO);
}

void FrmNozzle::CalcolaUgello() {
  const ContestoSecondaLinea& c = a_.Contesto();
  const L::Risultato r = L::CalcolaUgello(c.TabNoz, B(CmbNomeInj->currentText()), B(CmbCil->currentText()),
                                          CmbTipoSeq->currentIndex(), B(TxtPotenza->text()), c.SeparatoreDecimale);
  if (B(TxtPotenza->text()) != r.Potenza) TxtPotenza->setText(Q(r.Potenza));
  TxtNozzle->setText(Q(r.Gpl));
  TxtNozzleCng->setText(Q(r.Cng));
  CmdOk->setFocus();
}

bool FrmNozzle::eventFilter(QObject* o, QEvent* e) {
  if ((o == TxtNozzle || o == TxtNozzleCng) && e->type() == QEvent::FocusIn) {
    CmdOk->setFocus();
    return false;
  }
  if (e->type() == QEvent::KeyRelease) {
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && o != TxtNozzle && o != TxtNozzleCng) {
      CalcolaUgello();
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}
