#pragma once
// What a grid editor asks of the cell value dialog and gets back, without the dialog:
// the operations, the limits of the number, the answer and the check of a typed
// number. Page rules that work out limits or apply an answer include this header
// only; the dialog itself is FrmEnterValue.

#include <cstdint>
#include <functional>
#include <string>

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
