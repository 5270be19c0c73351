#pragma once
// The firmware page's rules without widgets: how the ECU's firmware release compares
// with the image's, what the page then says and which buttons it offers, and the
// start check of an update.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ModelloEcu.h"

namespace LogicaFirmware {

enum class Confronto {
  Assente,      // no image identity (36 zeros) or no ECU identity: nothing to offer
  EcuVecchia,   // older version, or the ECU in boot mode
  EcuRecente,   // newer version: the page is left as it is
  DataVecchia,  // same version, earlier release date
  DataRecente,  // same version, later release date
  Uguale,       // same version and date
};

// E the ECU's identity (block 0's kept reply), F the image's, boot the boot loader's
// reply. Version bytes 1 and 2, day 3, month 4, year from bytes 5 and 6; a field a
// text is too short for counts 0.
Confronto ConfrontaFirmware(const std::string& ecu, const std::string& file, const std::string& boot);

// What the page shows and offers for a comparison; voce(n) is the entry marker + n.
struct Vista {
  bool CambiaMessaggio = false;
  std::string Messaggio;
  std::optional<bool> CmdUpdate;  // nothing: left as it is
  bool SpegniOkCancel = false;
  bool AccendiOldSW = false;
  bool AbilitaNavigazione = false;  // the bars on, the fuel switch off (not offline)
};
Vista VistaConfronto(Confronto c, bool secondaGenerazione, bool offline, const std::function<std::string(int)>& voce);

// The start check: engine stopped and key off (block 1 elements 32 and 37, bit 0),
// then the bridge put in direct mode (only the pipe's result counts). Nothing when the
// check itself failed (block 1 without values); else whether the update may start.
std::optional<bool> VerificaCondizioniAggiornamento(const ModelloEcu& modello, CollegamentoPonte& ponte, int32_t attesaUs,
                                                    bool& condizioniMancanti);

}  // namespace LogicaFirmware
