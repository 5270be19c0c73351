#include "main/startup/FrmLingua.h"

#include <algorithm>

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QRadioButton>
#include <QScreen>

#include "common/ServizioMessaggi.h"
#include "common/ui/Twips.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace {

// Element 0 of the option array as designed (twips).
constexpr int OPZIONE_LEFT = 240;
constexpr int OPZIONE_TOP = 360;
constexpr int OPZIONE_WIDTH = 3015;
constexpr int OPZIONE_HEIGHT = 420;
constexpr int SPAZIO = 120;
constexpr int LARGHEZZA_FORM = 6645;
constexpr int MARGINE_SOTTO = 750;

const QColor COLORE_SFONDO(199, 213, 250);

}  // namespace

FrmLingua::FrmLingua(ContestoLingue& lingue, QWidget* parent) : QDialog(parent), lingue_(lingue) {
  setObjectName("FrmLingua");
  // Fixed dialog border, no minimise or maximise box, not in the task bar.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, COLORE_SFONDO);
  setPalette(p);
  setAutoFillBackground(true);
  QFont f("MS Sans Serif", 12);
  f.setBold(true);
  setFont(f);
  Form_Load();
}

void FrmLingua::Form_Load() {
  const ClsLingue& d = lingue_.Dizionario;
  setWindowTitle(ModLingue::TestoSchermo(lingue_.Font, d.VoceDizionario(0, 0) + VERSIONE));

  QFont fontOpzione("Comic Sans MS", 12);
  fontOpzione.setBold(true);
  std::vector<QRect> posti;  // twips
  // Element 0 exists by design, so even a dictionary without languages leaves one
  // option to close the dialog with.
  const int numero = std::max<int>(d.UboundLingue(), 0) + 1;
  for (int i = 0; i < numero; ++i) {
    QRect r;
    if (i == 0)
      r = QRect(OPZIONE_LEFT, OPZIONE_TOP, OPZIONE_WIDTH, OPZIONE_HEIGHT);
    else if (i == 1)
      r = QRect(posti[0].left() + posti[0].width() + SPAZIO, posti[0].top(), OPZIONE_WIDTH, OPZIONE_HEIGHT);
    else if (i % 2 == 0)
      r = QRect(posti[0].left(), posti[static_cast<size_t>(i - 2)].top() + OPZIONE_HEIGHT + SPAZIO, OPZIONE_WIDTH,
                OPZIONE_HEIGHT);
    else
      r = QRect(posti[1].left(), posti[static_cast<size_t>(i - 1)].top(), OPZIONE_WIDTH, OPZIONE_HEIGHT);
    posti.push_back(r);

    auto* opzione = new QRadioButton(this);
    opzione->setObjectName(QString("Option1_%1").arg(i));
    opzione->setFont(fontOpzione);
    opzione->setAutoFillBackground(true);
    QPalette po = opzione->palette();
    po.setColor(QPalette::Window, COLORE_SFONDO);
    opzione->setPalette(po);
    opzione->setGeometry(Twips::Rettangolo(r.left(), r.top(), r.width(), r.height()));
    opzione->setText(ModLingue::TestoSchermo(lingue_.Font, d.NomeLingua(static_cast<int16_t>(i))));
    opzione->setAutoExclusive(false);  // every option starts unselected
    opzione->setChecked(false);
    opzione->setVisible(true);
    // clicked comes when the mouse button is released over the option (or the
    // option is pressed from the keyboard).
    connect(opzione, &QRadioButton::clicked, this, [this, i] { Option1_MouseUp(i); });
    Option1.push_back(opzione);
  }

  const QRect& ultimo = posti.back();
  setFixedSize(Twips::InPixel(LARGHEZZA_FORM), Twips::InPixel(ultimo.top() + ultimo.height() + MARGINE_SOTTO));
  if (QScreen* schermo = QGuiApplication::primaryScreen()) {
    QRect area = schermo->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  raise();
  activateWindow();
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

void FrmLingua::Option1_MouseUp(int indice) {
  if (scelto_) return;
  scelto_ = true;
  if (!lingue_.Dizionario.IdLingua(static_cast<int16_t>(indice))) {
    // The choice holds for this run; say why it will be asked again next time.
    Messaggi::Mostra("The language choice cannot be saved and will be asked again at the next start.\r\n" +
                         lingue_.Dizionario.ErroreFileLingua(),
                     PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  }
  accept();
}

void FrmLingua::closeEvent(QCloseEvent* evento) {
  if (!scelto_ && evento->spontaneous()) {
    evento->ignore();  // the close box or the system menu
    return;
  }
  QDialog::closeEvent(evento);
}

void FrmLingua::reject() {
  if (scelto_) QDialog::reject();
}
