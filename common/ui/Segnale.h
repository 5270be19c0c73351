#pragma once
// The beep of a fixed pitch the pages ask for (Beep frequency, duration): a short
// generated tone where the platform can play one (Piattaforma::SuonaTono), the
// system beep otherwise.

namespace Segnale {

void Beep(int frequenza, int durataMs);

}  // namespace Segnale
