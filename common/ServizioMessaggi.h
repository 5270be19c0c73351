#pragma once
// Every message box of the suite goes through this service, so that a program shows
// it on screen, the bridge (which has no window) writes it to its trace and standard
// error, and a test answers it without a person.
//
// Texts are bytes in the program's code page (Windows-1252), as everywhere inside
// the programs; the on-screen service converts them for display.

#include <string>

// Buttons and icons as the programs ask for them (the values are the classic
// message-box flags, so a caller can combine one of each).
enum class PulsantiMessaggio : int {
  Ok = 0,
  OkAnnulla = 1,
  InterrompiRiprovaIgnora = 2,
  SiNoAnnulla = 3,
  SiNo = 4,
  RiprovaAnnulla = 5,
};

enum class IconaMessaggio : int {
  Nessuna = 0,
  Critico = 16,
  Domanda = 32,
  Avviso = 48,
  Informazione = 64,
};

enum class RispostaMessaggio : int {
  Ok = 1,
  Annulla = 2,
  Interrompi = 3,
  Riprova = 4,
  Ignora = 5,
  Si = 6,
  No = 7,
};

class ServizioMessaggi {
 public:
  virtual ~ServizioMessaggi() = default;
  // Shows the text and waits for the answer. An empty title means the program title.
  virtual RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio pulsanti, IconaMessaggio icona,
                                   const std::string& titolo) = 0;
};

namespace Messaggi {

// The program's service. Until a program sets its own, messages go to standard error
// and are answered with the first button of their set.
ServizioMessaggi& Servizio();

// Sets the service (nullptr gives the standard-error one back). The caller keeps
// ownership and keeps it alive while it is set.
void ImpostaServizio(ServizioMessaggi* servizio);

// The program title shown in the caption of every box ("Brimora", "CordBrm", ...).
const std::string& TitoloProgramma();
void ImpostaTitoloProgramma(std::string titolo);

// Shorthand for Servizio().Mostra(...).
RispostaMessaggio Mostra(const std::string& testo, PulsantiMessaggio pulsanti = PulsantiMessaggio::Ok,
                         IconaMessaggio icona = IconaMessaggio::Nessuna, const std::string& titolo = {});

// The answer of the first button of a set: what a service without a person gives.
RispostaMessaggio PrimoPulsante(PulsantiMessaggio pulsanti);

}  // namespace Messaggi
