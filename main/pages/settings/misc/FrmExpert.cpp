#include "main/pages/settings/misc/FrmExpert.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "common/ui/Twips.h"
#include "main/pages/settings/misc/LogicaMisc.h"

FrmExpert::FrmExpert(const AmbientePagina& ambiente, QWidget* principale)
    : QWidget(principale, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), amb_(ambiente) {
  setObjectName("FrmExpert");
  setWindowTitle("Data");
  QFont f("MS Sans Serif");
  f.setPointSizeF(8.25);
  f.setBold(true);
  setFont(f);
  Check1 = new QPushButton("STOP", this);
  Check1->setObjectName("Check1");
  Check1->setCheckable(true);
  QFont fb = f;
  fb.setPointSizeF(9.75);
  Check1->setFont(fb);
  Check1->setGeometry(Twips::Rettangolo(113, 90, 2535, 375));
  Text1 = new QPlainTextEdit(this);
  Text1->setObjectName("Text1");
  Text1->setReadOnly(true);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setGeometry(Twips::Rettangolo(90, 540, 2535, 7665));
  resize(Twips::InPixel(LARGHEZZA_PROGETTO), Twips::InPixel(ALTEZZA_PROGETTO));
}

void FrmExpert::Mostra() {
  if (QWidget* p = parentWidget()) {
    const QRect r = p->frameGeometry();
    setGeometry(r.left(), r.top(), width(), r.height());
  }
  show();
  raise();
  AggiornaValori();
}

void FrmExpert::AggiornaValori() {
  if (Check1->isChecked()) return;
  const QString testo =
      QString::fromStdString(LogicaMisc::TestoVariabiliLive(amb_.Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE].Valori));
  if (Text1->toPlainText() != QString(testo).replace("\r\n", "\n")) Text1->setPlainText(testo);
}

void FrmExpert::closeEvent(QCloseEvent* evento) {
  amb_.Dati.FinestraDatiAperta = 0;
  evento->accept();
}

void FrmExpert::resizeEvent(QResizeEvent* evento) {
  QWidget::resizeEvent(evento);
  const int altezza = Twips::DaPixel(frameGeometry().height()) - 540 - MARGINE_BASSO;
  if (altezza > 0) Text1->setGeometry(Twips::Rettangolo(90, 540, 2535, altezza));
}
