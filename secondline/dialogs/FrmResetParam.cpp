#include "secondline/dialogs/FrmResetParam.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/shell/ControlliZU740.h"
#include "secondline/shell/DomandaResetParametri.h"
#include "secondline/shell/ModDizUi.h"

FrmResetParam::FrmResetParam(ContestoSecondaLinea& c, StatoFrmZU315& stato, QWidget* principale)
    : QWidget(principale, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), c_(c), stato_(stato) {
  setObjectName("FrmResetParam");
  setWindowTitle(principale ? principale->windowTitle() : QStringLiteral("Reset"));
  QFont dodici = font();
  dodici.setPointSize(12);
  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  Label1->setFont(dodici);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setWordWrap(true);
  Label1->setTextFormat(Qt::PlainText);
  Label1->setText(TestoQt::DaByte(c_.Dizionario.Testi.Testo(IdTesto::DomandaResetParametri)));
  Twips::Posiziona(*Label1, 120, 60, LARGHEZZA - 240, 900);
  // The fuel buttons take the captions of the main window's fuel options.
  QString testi[3] = {"Lpg", "Cng", "Esc"};
  for (int i = 0; i < 2 && principale; ++i)
    if (auto* o = qobject_cast<QAbstractButton*>(ControlliZU740::Trova(*principale, "OptTypFuel", i)))
      testi[i] = o->text();
  constexpr int larghezza = 1815;
  constexpr int spazio = (LARGHEZZA - 3 * larghezza) / 4;
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(testi[i], this);
    b->setObjectName(QStringLiteral("CmdTipoALim(%1)").arg(i));
    b->setFont(dodici);
    b->setAutoDefault(false);
    Twips::Posiziona(*b, spazio + i * (larghezza + spazio), 1080, larghezza, 495);
    connect(b, &QPushButton::clicked, this, [this, i] { CmdTipoALim_Click(i); });
    CmdTipoALim[static_cast<size_t>(i)] = b;
  }
  setFixedSize(Twips::InPixel(LARGHEZZA), Twips::InPixel(ALTEZZA));
  ModDiz::ApplicaFontForm(*this, c_.Dizionario.CharsetFont, c_.Dizionario.NomeFont);
}

void FrmResetParam::Apri() {
  chiusoDaPulsante_ = false;
  if (QWidget* p = parentWidget()) {
    const QPoint centro = p->geometry().center();
    move(centro.x() - width() / 2, centro.y() - height() / 2);
  }
  show();
  raise();
  activateWindow();
}

void FrmResetParam::CmdTipoALim_Click(int indice) {
  stato_.RispostaResetParametri = static_cast<int16_t>(indice);
  chiusoDaPulsante_ = true;
  close();
}

// Esc presses the Esc button.
void FrmResetParam::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    CmdTipoALim[DomandaResetParametri::ANNULLATA]->click();
    return;
  }
  QWidget::keyPressEvent(e);
}

void FrmResetParam::closeEvent(QCloseEvent* e) {
  if (!chiusoDaPulsante_) stato_.RispostaResetParametri = DomandaResetParametri::ANNULLATA;
  QWidget::closeEvent(e);
}
