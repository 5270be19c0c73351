#pragma once
// The cell value dialog every grid editor shares: it asks for one number and for how
// to apply it to the selected cells (added, as a percentage, or as the new value),
// checks the number against the caller's six limits and hands back the operation and
// the number. It never touches a grid or the ECU data: the caller applies the
// operation, clamps by its own rules and posts its own write.
//
// The dialog is created on first use as a child of the main window and then only
// hidden and shown again, keeping the last text and option. The calling protocol:
//   const RisultatoValore r = FrmEnterValue::Chiedi(principale, lingue, soglie);
//   r.Operazione: OPERAZIONE_ANNULLATA (leave the cells) or the operation to apply
//   with r.Valore.

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "main/pages/shared/ValoreCella.h"

class QLineEdit;
class QRadioButton;
struct ContestoLingue;

class FrmEnterValue : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* VERSIONE = " 5.75.00 - 08/05/2015";

  explicit FrmEnterValue(const ContestoLingue& lingue, QWidget* proprietario = nullptr);

  // The whole protocol over the main window: the dialog (created the first time as
  // its child) gets the limits, the main window is disabled, the dialog shown
  // modeless until done (events flowing), the main window enabled again, a 200 ms
  // wait, the dialog hidden. attendi: the wait that keeps events flowing (the
  // program's by default).
  static RisultatoValore Chiedi(QWidget* principale, const ContestoLingue& lingue, const SoglieValore& soglie,
                                const std::function<void(double)>& attendi = {});

  // Unloads the dialog that Chiedi keeps for this main window (the main window's
  // close); nothing when there is none.
  static void Scarica(QWidget* principale);

  // Public state of the protocol.
  bool CloseMe = false;
  int32_t MaxAdd = 100, MinAdd = -100, MaxPerc = 50, MinPerc = -50, MaxAbs = 127, MinAbs = -127;
  // The results: the operation (0 cancelled or refused) and the accepted number.
  int32_t OperazioneInserita = OPERAZIONE_ASSOLUTA;
  float ValoreInserito = 0.0f;

  void SistemaSoglie(int32_t maxAdd, int32_t minAdd, int32_t maxPerc, int32_t minPerc, int32_t maxAbs,
                     int32_t minAbs);
  void SistemaSoglie(const SoglieValore& s) {
    SistemaSoglie(s.MaxAdd, s.MinAdd, s.MaxPerc, s.MinPerc, s.MaxAbs, s.MinAbs);
  }
  void CaricaLingua();

  QLineEdit* TxtValue = nullptr;
  std::array<QRadioButton*, 3> OptTipoOper{};

  // Enter in the text box or on an option; Esc anywhere.
  void Accetta();
  void Annulla();

 protected:
  bool eventFilter(QObject* oggetto, QEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

 private:
  bool VerificaValore();
  int OpzioneScelta() const;

  const ContestoLingue& lingue_;
  std::string tag_ = "0";
};
