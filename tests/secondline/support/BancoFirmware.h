#pragma once
// The firmware check and the firmware update against the simulated second-line ECU
// on a pseudo-terminal (COM3 of the test's port folder), through the tool's own link
// with its 1 ms tick run by the program's message pump: a root with "BIN/Flash.ini"
// (the installation's), the ECU's program flash over the same zones, and made-up
// images written by the image generator (every zone filled, the identity at 0xFFE000).

#include <memory>
#include <string>
#include <vector>

#include "secondline/link/ContestoSecondaLinea.h"
#include "tests/secondline/support/TimerCollegamento.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/MessaggiFinti.h"
#include "tools/ecusim/SimulatoreEcu.h"
#include "tools/fwgen/GeneraFirmware.h"

struct BancoFirmware {
  // No gap between the bytes sent, a reply wait of 100 ms (500 ms for the long
  // commands), one resend.
  static constexpr const char* SETCOM_VELOCE =
      "[Comport]\r\n3\r\n[AttesaByteTx_usec]\r\n0\r\n[AttesaGlobale_usec]\r\n100000\r\n[MolAttesaGlobale]\r\n5\r\n"
      "[Idle_usec]\r\n2000\r\n[NumResend]\r\n1\r\n";
  // The ECU's own identity: 02.05 of 14/12/2010, project code C0001.
  static constexpr const char* DESCRIZIONE = "P905 CUSTA C0001";

  CartellaTemporanea cartella;
  std::string bin = cartella.Cartella("BIN");
  CartellePorte porte{cartella};
  MessaggiFinti messaggi;
  std::unique_ptr<SimEcu::SimulatoreEcu> sim;
  std::unique_ptr<ContestoSecondaLinea> c;
  std::unique_ptr<TimerCollegamento> timer;
  std::unique_ptr<PompaCollegamento> pompa;
  std::vector<GeneraFirmware::Settore> zone;  // those of Flash.ini
  GeneraFirmware::Opzioni immagine;           // the last image written

  // riavvioUs: how long the ECU stays silent after the end of write.
  explicit BancoFirmware(const char* setCom = SETCOM_VELOCE, int64_t riavvioUs = 300000);
  ~BancoFirmware();
  BancoFirmware(const BancoFirmware&) = delete;
  BancoFirmware& operator=(const BancoFirmware&) = delete;

  // The ECU's identity (its program flash holds it too).
  void IdentitaEcu(const char* versione, int giorno, int mese, int anno, const char* descrizione = DESCRIZIONE);
  // A made-up image "VV.vv" of that date into BIN/EcuInj905.frh; its identity.
  std::string ScriviImmagine(const char* versione, int giorno, int mese, int anno,
                             const char* descrizione = DESCRIZIONE, uint32_t seme = 7);

  // Until the link is idle with an answering ECU.
  bool Connetti(int64_t massimoUs = 5'000'000);
  // The image's bytes and the ECU's flash over every zone, zone after zone.
  std::string ImmagineAttesa() const;
  std::string FlashEcu();
  // The frames of that command the ECU received, in order.
  std::vector<SimEcu::Scambio> Di(uint8_t comando) const;
  // The same, a frame sent again right after itself counted once.
  std::vector<SimEcu::Scambio> Distinte(uint8_t comando) const;
  // Runs f on the ECU's second-line model under the simulator's lock.
  template <typename F>
  void Ecu(F&& f) {
    sim->Accedi([&](SimEcu::ModelloEcu& m) { f(m.SecondaLinea()); });
  }
};
