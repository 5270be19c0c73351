#pragma once
// The steps of a refresh, a layout or a page change, each run on its own: a step
// that fails (a block or element the table does not hold, a control not there) is
// skipped and the next step runs. Only for steps whose failure leaves nothing half
// done; a form reports the faults the installer must see itself.

#include <utility>

namespace Passi {

template <typename F>
void EseguiOSalta(F&& passo) {
  try {
    std::forward<F>(passo)();
  } catch (...) {
  }
}

}  // namespace Passi
