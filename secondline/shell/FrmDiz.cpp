/*
 * Turns a click in a list of dictionary files into a stored path. The constructor fills the list
 * once and places the dialog; FileList_Click joins the clicked name to the folder and accepts the
 * dialog when ModDiz reports the path written. Mostra runs the dialog modally and returns the
 * scelto_ flag, so closing without a choice gives false.
 */
#include "secondline/shell/FrmDiz.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "common/ServizioMessaggi.h"
#include "common/ui/TestoQt.h"
#include "common/ui/Twips.h"
#include "secondline/files/ModDiz.h"

FrmDiz::FrmDiz(ContestoSecondaLinea& c, std::string cartella, bool annullaVisibile, QWidget* owner)
    : QDialog(owner), c_(c), cartella_(std::move(cartella)) {
  setObjectName("FrmDiz");
  setWindowTitle(TestoQt::DaByte(Messaggi::TitoloProgramma()));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setFixedSize(Twips::InPixel(4590), Twips::InPixel(4350));

  FileList = new QListWidget(this);
  FileList->setObjectName("FileList");
  Twips::Posiziona(*FileList, 120, 105, 4395, 3390);
  QFont f("MS Sans Serif", 12);
  f.setBold(true);
  FileList->setFont(f);
  for (const std::string& nome : ModDiz::ElencaDizionari(c_)) {
    auto* voce = new QListWidgetItem(TestoQt::DaByte(nome), FileList);
    // The name's own bytes travel with the item, because the path is built from them and not from
    // the text converted for display.
    voce->setData(Qt::UserRole, QByteArray::fromStdString(nome));
  }
  FileList->setCurrentRow(-1);  // no file selected at first
  FileList->clearSelection();
  connect(FileList, &QListWidget::itemClicked, this, &FrmDiz::FileList_Click);

  CmdEsc = new QPushButton("Esc", this);
  CmdEsc->setObjectName("CmdEsc");
  Twips::Posiziona(*CmdEsc, 180, 3600, 915, 675);
  // Push buttons in a QDialog are auto-default, so without this the Enter key could press the
  // cancel button.
  CmdEsc->setAutoDefault(false);
  CmdEsc->setVisible(annullaVisibile);
  connect(CmdEsc, &QPushButton::clicked, this, &FrmDiz::CmdEsc_Click);

  // Centred on the owner (on the screen without one); in front.
  const QRect sopra = owner && owner->isVisible()
                          ? owner->frameGeometry()
                          : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                              : QRect(0, 0, width(), height()));
  move(sopra.center() - QPoint(width() / 2, height() / 2));
  raise();
  activateWindow();
}

void FrmDiz::FileList_Click(QListWidgetItem* voce) {
  if (!voce || scelto_) return;
  const std::string nome = voce->data(Qt::UserRole).toByteArray().toStdString();
  // A failed write leaves the dialog open and scelto_ false, so another click can try again.
  if (!ModDiz::ScriviPercorsoDizionario(c_, cartella_ + "\\" + nome)) return;
  scelto_ = true;
  accept();
}

void FrmDiz::CmdEsc_Click() { QDialog::reject(); }

void FrmDiz::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
    // The key is used up here even with the button hidden, since QDialog's own handler would
    // reject the dialog on Escape.
    if (CmdEsc->isVisible()) CmdEsc->click();
    return;
  }
  QDialog::keyPressEvent(evento);
}

bool SceltaDizionarioFrmDiz::Mostra(ContestoSecondaLinea& c, const std::string& cartella, bool annullaVisibile) {
  FrmDiz finestra(c, cartella, annullaVisibile, owner_);
  finestra.exec();
  return finestra.Scelto();
}
