/*
 * Routes message boxes to whichever service the program has set, with a built-in one that prints
 * to standard error as the fallback. The service pointer and the title are plain globals without a
 * lock.
 */
#include "common/ServizioMessaggi.h"

#include <cstdio>

namespace {

class ServizioStandardError final : public ServizioMessaggi {
 public:
  RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio,
                           const std::string& titolo) override {
    // Both choices are existing strings, so the reference stays valid and nothing is copied.
    const std::string& t = titolo.empty() ? Messaggi::TitoloProgramma() : titolo;
    std::fprintf(stderr, "%s: %s\n", t.c_str(), testo.c_str());
    return Messaggi::PrimoPulsante(pulsanti);
  }
};

ServizioStandardError g_standard;
ServizioMessaggi* g_servizio = nullptr;
std::string g_titolo = "GSK";

}  // namespace

namespace Messaggi {

// Chosen anew at each call, so a service set or removed takes effect from the next message.
ServizioMessaggi& Servizio() { return g_servizio ? *g_servizio : g_standard; }
void ImpostaServizio(ServizioMessaggi* servizio) { g_servizio = servizio; }
const std::string& TitoloProgramma() { return g_titolo; }
void ImpostaTitoloProgramma(std::string titolo) { g_titolo = std::move(titolo); }

RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio icona,
                         const std::string& titolo) {
  return Servizio().Mostra(testo, pulsanti, icona, titolo);
}

RispostaMessaggio PrimoPulsante(PulsantiMessaggio pulsanti) {
  switch (pulsanti) {
    case PulsantiMessaggio::Ok:
    case PulsantiMessaggio::OkAnnulla: return RispostaMessaggio::Ok;
    case PulsantiMessaggio::InterrompiRiprovaIgnora: return RispostaMessaggio::Interrompi;
    case PulsantiMessaggio::SiNoAnnulla:
    case PulsantiMessaggio::SiNo: return RispostaMessaggio::Si;
    case PulsantiMessaggio::RiprovaAnnulla: return RispostaMessaggio::Riprova;
  }
  // Reached only by a value outside the enumeration, such as one cast from an int.
  return RispostaMessaggio::Ok;
}

}  // namespace Messaggi
