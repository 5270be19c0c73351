#pragma once
// The bridge's main loop: read one request from the pipe, check it, carry it out and
// write one reply; between requests watch the parent and let the poll scheduler run.

#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/ContestoPonte.h"

namespace Ponte::ModMain {

// The program: the bridge on its own standard input and output, its settings from
// the folder of its own executable. Returns the process exit code.
int EseguiPonte();

// Start: device lists, settings (cartella + "\SetCom.ini"), trace, start time.
void AvviaPonte(ContestoPonte& c, const std::string& cartella);

// One pass of the main loop (sleeps 1 ms first). False once the loop must end.
bool PassoPonte(ContestoPonte& c);

// End: port, pipes and trace closed.
void ChiudiPonte(ContestoPonte& c);

// Fills c.Richiesta: the request kept back, else the next whole request of the pipe
// (a request that stays incomplete too long, or whose header is impossible, is taken
// as it is and fails the check); empty when there is none.
void LeggiPipe(ContestoPonte& c);

// The next whole request of the pipe (as LeggiPipe takes it, without looking at
// RichiestaSospesa); empty when none is there yet.
std::string PrendiRichiestaDallaPipe(ContestoPonte& c);

// The request check (ESITO_PIPE_*); comando -1 when the frame check fails.
int32_t ScomponiRichiestaPipe(std::string_view richiesta, int32_t& comando, std::string& dati);

// Carries out a request that passed the check (command, payload in c.DatiRichiesta)
// and writes its reply.
void EseguiIstruzione(ContestoPonte& c, int32_t comando);

// Writes one reply frame. False when it could not be written.
bool ScriviRispostaPipe(ContestoPonte& c, int32_t comando, uint8_t statoLink, uint8_t riservato, uint8_t modo,
                        uint8_t porta, uint8_t esito, std::string_view dati);

// One pass of the poll scheduler, only while the link is active: mode 0 polls the
// most overdue enabled entry (the lower index on equal due times), mode 1 the entry
// whose turn it is when it is cache-flagged; at most one poll per pass. A good reply
// is stored in the table.
void EseguiPollingCiclico(ContestoPonte& c);

// Connect and identification on port `porta` (0 = the FTDI devices in turn): 1 when
// an ECU was accepted, else 0. The identification reply of the last attempt is left
// in c.RispostaIdentificazione. An accepted ECU has every enabled poll entry read
// once (a failed read fails the attempt: the port is closed by then), and only then
// is "PortCom.ini" written; the short boot reply sets the mode byte to 2 and reads
// no entry. NumResend is 2 while it runs; the reply window set by command 8 ends.
int32_t ConnettiCentralina(ContestoPonte& c, int32_t porta);

}  // namespace Ponte::ModMain
