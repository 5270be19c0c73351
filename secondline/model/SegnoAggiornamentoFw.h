#pragma once
// The mark of a firmware update: CartellaRadice + "\BIN\AggiornamentoInCorso.ini",
// written (whole or not at all) before the ECU's flash is erased and taken away only
// once the update has ended, the configuration and the commissioning data written
// back. A mark found at a start tells that the last update was cut (the program ended,
// the ECU stopped answering): the ECU may hold part of its new program and neither its
// configuration nor its commissioning data, which the mark keeps, so that the update
// offered again sends back what the ECU held before the first try, never what a half
// programmed ECU reads now. The mark names the ECU it was written for (its
// commissioning data and its identity), so that it never goes into another one.
//
// The file, key lines each followed by its value line (CR LF):
//   [Immagine]        the image's version and date, "02.06 - 01/02/2011"
//   [Configurazione]  the configuration file the update sends back
//   [Copia]           the dated copy of the ECU's configuration (empty: none made)
//   [Collaudo]        the ECU's commissioning reply, whole, in hexadecimal
//   [Ecu]             the identity the ECU reported, in hexadecimal (a mark of an
//                     earlier release has none)
//   [Servizio]        block 2's petrol hours, gas hours, next service, first check,
//                     check count, interval and option bits, in decimal

#include <optional>
#include <string>

#include "secondline/link/ContestoSecondaLinea.h"

namespace SegnoAggiornamentoFw {

struct Contenuto {
  std::string Immagine;
  std::string Configurazione;
  std::string Copia;
  std::string Collaudo;  // the reply's bytes
  std::string Ecu;       // ClsComm::FirmwareEcu as read before the erase ("" unknown)
  RecBlocco2 Servizio;   // the hours and service fields only
  // Every key was there with a value that can be used (a configuration named, a
  // commissioning reply of 22 bytes, seven service numbers).
  bool Integro = false;
};

std::string Percorso(const ContestoSecondaLinea& c);

// Written whole or not at all; false with the reason.
bool Scrivi(const ContestoSecondaLinea& c, const Contenuto& segno, std::string* motivo = nullptr);

// The mark, when there is one (Integro says whether it can be resumed from).
std::optional<Contenuto> Leggi(const ContestoSecondaLinea& c);

void Cancella(const ContestoSecondaLinea& c);

}  // namespace SegnoAggiornamentoFw
