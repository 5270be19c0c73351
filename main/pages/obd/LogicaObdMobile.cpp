#include "main/pages/obd/LogicaObdMobile.h"

#include "common/Numeri.h"

namespace LogicaObdMobile {

int Grafico(int32_t fascia, int32_t sogliaL, int32_t sogliaH) {
  if (fascia < sogliaL) return 0;
  if (fascia < sogliaH) return 1;
  return 2;
}

std::string TestoSogliaRpm(int32_t soglia) {
  const double centinaia = Numeri::ArrotondaPari((static_cast<double>(soglia) * 512.0 + 512.0) / 100.0);
  return std::to_string(static_cast<int64_t>(centinaia) * 100) + " (RPM)";
}

int SegnaRigheCampionate(const std::string& stringaTBenz, int32_t sogliaL, int32_t sogliaH, RigheMarcate& righe) {
  if (stringaTBenz.size() < LUNGHEZZA_MINIMA_CAMPIONI) return 0;
  int piene = 0;
  for (int k = 0; k < RIGHE; ++k) {
    for (int c = 0; c < FASCE; ++c) {
      const bool piena = static_cast<uint8_t>(stringaTBenz[6 + static_cast<size_t>(k * FASCE + c)]) != 0;
      if (piena) {
        righe[static_cast<size_t>(Grafico(c, sogliaL, sogliaH))][static_cast<size_t>(k)] = true;
        ++piene;
      }
    }
  }
  return piene;
}

void LetturaCampioni::Passo(double adessoUs, ComandiPendenti& comandi, std::string& tagStop) {
  if (adessoUs > ProssimaLetturaUs) {
    if (comandi.Libero() && ModMain::RichiediComando(comandi, CP_LEGGI_CAMPIONI, false))
      ProssimaLetturaUs = adessoUs + INTERVALLO_LETTURA_US;
    return;
  }
  if (!tagStop.empty() && comandi.Libero() && ModMain::RichiediComando(comandi, CP_CANCELLA_CAMPIONI_BENZINA, true))
    tagStop.clear();
}

}  // namespace LogicaObdMobile
