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

class QLineEdit;
class QRadioButton;
struct ContestoLingue;

enum OperazioneValore : int32_t {
  OPERAZIONE_ANNULLATA = 0,   // leave the cells unchanged
  OPERAZIONE_LINEARE = 1,     // new = cell + value
  OPERAZIONE_PERCENTUALE = 2, // new = cell x (1 + value / 100)
  OPERAZIONE_ASSOLUTA = 3,    // new = value
};

// The limits of the number, per operation (a number equal to a limit is accepted).
struct SoglieValore {
  int32_t MaxAdd = 100, MinAdd = -100;
  int32_t MaxPerc = 50, MinPerc = -50;
  int32_t MaxAbs = 127, MinAbs = -127;
};

struct RisultatoValore {
  int32_t Operazione = OPERAZIONE_ANNULLATA;
  float Valore = 0.0f;
};

namespace ModValore {

// The check of a typed number for option 0 (add), 1 (percent) or 2 (absolute):
// empty, when accepted; else the message: dictionary entry 2 for a text that is no
// number, or the limit's entry (3/4 add, 5/6 percent, 7/8 absolute; upper/lower),
// a blank and the limit. voce gives an absolute entry of the current language.
std::string VerificaValore(const std::string& testo, int opzione, const SoglieValore& soglie,
                           const std::function<std::string(int)>& voce, const std::string& separatore);

// The characters the text box takes: digits, comma, minus, full stop, Backspace.
bool CarattereAmmesso(int carattere);

}  // namespace ModValore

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
