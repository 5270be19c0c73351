/*
 * Tries the platform's tone first; a false result falls back to QApplication::beep().
 */
#include "common/ui/Segnale.h"

#include <QApplication>

#include "common/platform/Tono.h"

namespace Segnale {

void Beep(int frequenza, int durataMs) {
  if (!Piattaforma::SuonaTono(frequenza, durataMs)) QApplication::beep();
}

}  // namespace Segnale
