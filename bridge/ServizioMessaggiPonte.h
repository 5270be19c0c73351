#pragma once
// The bridge has no window and nobody to answer a box: every message goes to the
// traffic trace (when it is on) and to standard error, is answered with the first
// button of its set, and the bridge goes on.

#include <string>

#include "common/ServizioMessaggi.h"
#include "common/TracciaRxTx.h"

namespace Ponte {

class ServizioMessaggiPonte final : public ServizioMessaggi {
 public:
  explicit ServizioMessaggiPonte(TracciaRxTx& traccia) : traccia_(traccia) {}
  RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio icona,
                           const std::string& titolo) override;

 private:
  TracciaRxTx& traccia_;
};

}  // namespace Ponte
