#pragma once
// The first-start language dialog: one option per language of the dictionary;
// choosing one stores it as the current language and closes the dialog.

#include <QDialog>
#include <vector>

class QRadioButton;
struct ContestoLingue;

class FrmLingua : public QDialog {
  Q_OBJECT

 public:
  // The version text that follows entry 0 in the caption.
  static constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";

  explicit FrmLingua(ContestoLingue& lingue, QWidget* parent = nullptr);

  // The option buttons, one per language (element i is language i).
  std::vector<QRadioButton*> Option1;

 public slots:
  // The mouse released over option i: store i as the current language and close.
  void Option1_MouseUp(int indice);
  // Esc and the system menu: refused until a language is chosen.
  void reject() override;

 protected:
  // The close box cannot close the dialog: a language must be chosen. Closing that
  // does not come from the user (the session ending) is not refused.
  void closeEvent(QCloseEvent* evento) override;

 private:
  void Form_Load();

  ContestoLingue& lingue_;
  bool scelto_ = false;
};
