#include "secondline/dialogs/FrmStartUp.h"

#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "common/ModGlobFunct.h"
#include "common/platform/File.h"
#include "common/ui/Sfondo.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/shell/ModDizUi.h"

namespace {

constexpr uint32_t GRIGIO = 0x00E0E0E0;

void Posiziona(QWidget& w, const LogicaFrmStartUp::Rettangolo& r) {
  Twips::Posiziona(w, r.Left, r.Top, r.Width, r.Height);
}

}  // namespace

FrmStartUp::FrmStartUp(ContestoSecondaLinea& c, QWidget* proprietario)
    : QWidget(proprietario, Qt::Tool | Qt::FramelessWindowHint), c_(c) {
  setObjectName("FrmStartUp");
  setWindowTitle("About");
  // As designed: disabled until the opener enables it.
  setEnabled(false);

  LblBackGrd = new QLabel(this);
  LblBackGrd->setObjectName("LblBackGrd");
  LblBackGrd->setFrameShape(QFrame::Box);
  LblBackGrd->setAutoFillBackground(true);
  Sfondo::Imposta(*LblBackGrd, GRIGIO);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setFrameShape(QFrame::Box);
  Image1->setScaledContents(true);

  LblVersioneVal = new QLabel(this);
  LblVersioneVal->setObjectName("LblVersioneVal");
  LblVersioneVal->setFrameShape(QFrame::Box);
  LblVersioneVal->setTextFormat(Qt::PlainText);
  LblVersioneVal->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LblVersioneVal->setWordWrap(true);
  QFont grassetto = LblVersioneVal->font();
  grassetto.setPointSizeF(9.75);
  grassetto.setBold(true);
  LblVersioneVal->setFont(grassetto);

  CmdUpdateFrm = new QPushButton("Update firmware", this);
  CmdUpdateFrm->setObjectName("CmdUpdateFrm");
  CmdUpdateFrm->hide();
  Command1 = new QPushButton("Esc", this);
  Command1->setObjectName("Command1");
  Command1->hide();
  connect(CmdUpdateFrm, &QPushButton::clicked, this, [this] { CmdUpdateFrm_Click(); });
  connect(Command1, &QPushButton::clicked, this, [this] { close(); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void FrmStartUp::Form_Load() {
  const std::string icona = c_.CartellaRadice + "\\LNG\\ico.img";
  if (ModGlobFunct::EsisteFile(icona)) setWindowIcon(QIcon(QString::fromStdString(Piattaforma::PercorsoNativo(icona))));
  int larghezza = 0, altezza = 0;
  const std::string immagine = c_.CartellaRadice + "\\LNG\\IMG.IMG";
  if (ModGlobFunct::EsisteFile(immagine)) {
    const QPixmap p(QString::fromStdString(Piattaforma::PercorsoNativo(immagine)));
    if (!p.isNull()) {
      Image1->setPixmap(p);
      larghezza = Twips::DaPixel(p.width());
      altezza = Twips::DaPixel(p.height());
    }
  }
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
  Timer1->start();
  d_ = LogicaFrmStartUp::Disponi(larghezza, altezza);
  setFixedSize(Twips::InPixel(d_.Larghezza), Twips::InPixel(d_.Altezza));
  Posiziona(*LblBackGrd, d_.Sfondo);
  Posiziona(*Image1, d_.Immagine);
  Posiziona(*LblVersioneVal, d_.Testo);
  Posiziona(*CmdUpdateFrm, d_.Aggiorna);
  Posiziona(*Command1, d_.Esc);
  if (const QScreen* schermo = QGuiApplication::primaryScreen()) {
    const QRect area = schermo->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
}

void FrmStartUp::Mostra(const std::string& testo, bool offriAggiornamento) {
  LblVersioneVal->setText(TestoQt::DaByte(testo).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  Command1->show();
  setEnabled(true);
  CmdUpdateFrm->hide();
  CmdUpdateFrm->setStyleSheet({});
  acceso_ = false;
  ImpostaEsclusiva(c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna);
  if (offriAggiornamento) CmdUpdateFrm->show();
  show();
  raise();
  activateWindow();
}

void FrmStartUp::ImpostaEsclusiva(bool impegnata) {
  if (CmdUpdateFrm->isEnabled() == impegnata) CmdUpdateFrm->setEnabled(!impegnata);
}

void FrmStartUp::CmdUpdateFrm_Click() {
  // No update while a long run owns the ECU: the button is shut meanwhile.
  if (c_.EcuInEsclusiva != ContestoSecondaLinea::Esclusiva::Nessuna) return;
  // The requests stop until the update window has run: the next tick of the main
  // window runs the firmware check, which sees the request and opens it.
  c_.Richieste.EcuVerificata = false;
  c_.VerificaFirmware.AggiornamentoFwRichiesto = true;
  close();
}

void FrmStartUp::Timer1_Timer() {
  if (!CmdUpdateFrm->isVisible()) return;
  acceso_ = !acceso_;
  if (acceso_) {
    CmdUpdateFrm->setStyleSheet("background: rgb(255, 128, 0);");
  } else {
    CmdUpdateFrm->setStyleSheet({});
  }
}
