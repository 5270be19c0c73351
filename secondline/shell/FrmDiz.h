#pragma once
// FrmDiz, the second-line tool's dictionary choice: the "*.diz" files of the tool's
// language folder in a list; a click on one writes it into "diz.con" and closes the
// window. Its cancel button (also the Escape key) closes it without a choice and is
// offered only when a valid choice is stored. Modal, centred on its owner.

#include <QDialog>
#include <string>

#include "secondline/link/DizionarioSecondaLinea.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
struct ContestoSecondaLinea;

class FrmDiz : public QDialog {
  Q_OBJECT

 public:
  FrmDiz(ContestoSecondaLinea& c, std::string cartella, bool annullaVisibile, QWidget* owner = nullptr);

  QListWidget* FileList = nullptr;
  QPushButton* CmdEsc = nullptr;

  // True once a file was picked and written into "diz.con".
  bool Scelto() const { return scelto_; }

 public slots:
  void FileList_Click(QListWidgetItem* voce);
  void CmdEsc_Click();

 protected:
  // Escape presses the cancel button when it is offered, and does nothing otherwise
  // (the close box still closes the window without a choice).
  void keyPressEvent(QKeyEvent* evento) override;

 private:
  ContestoSecondaLinea& c_;
  std::string cartella_;
  bool scelto_ = false;
};

// The layer's choice window (SceltaDizionario) as FrmDiz.
class SceltaDizionarioFrmDiz final : public SceltaDizionario {
 public:
  explicit SceltaDizionarioFrmDiz(QWidget* owner = nullptr) : owner_(owner) {}
  void ImpostaOwner(QWidget* owner) { owner_ = owner; }
  bool Mostra(ContestoSecondaLinea& c, const std::string& cartella, bool annullaVisibile) override;

 private:
  QWidget* owner_;
};
