#pragma once
// FrmExpert: the small "Data" tool window that lists 54 live values of block 1, one
// per line, rebuilt on every page tick while it is open; STOP freezes the list so
// that it can be read or copied. The live monitor's Ctrl+Shift+Alt+X opens it.

#include <QWidget>

#include "main/pages/shared/AmbientePagina.h"

class QPlainTextEdit;
class QPushButton;

class FrmExpert final : public QWidget {
  Q_OBJECT

 public:
  static constexpr int LARGHEZZA_PROGETTO = 2760;  // twips
  static constexpr int ALTEZZA_PROGETTO = 8490;
  static constexpr int MARGINE_BASSO = 450;

  FrmExpert(const AmbientePagina& ambiente, QWidget* principale);

  // Placed over the main window's left edge with its height, and shown.
  void Mostra();
  // The list from block 1, unless STOP is pressed.
  void AggiornaValori();

  QPushButton* Check1 = nullptr;
  QPlainTextEdit* Text1 = nullptr;

 protected:
  void closeEvent(QCloseEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  AmbientePagina amb_;
};
