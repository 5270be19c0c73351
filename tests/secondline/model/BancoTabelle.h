#pragma once
// The tables on the link's virtual clock and scripted line, with the simulated
// second-line ECU's own model answering each request in the process: short waits, one
// resend, the link connected. Every request after the connection is kept with its
// time (the keep-alives left out); a test may put a reply of its own in place of the
// ECU's for any request.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "secondline/link/GrigliaCampioni.h"
#include "tests/secondline/link/BancoCollegamento.h"
#include "tools/ecusim/ModelloEcu.h"

struct BancoTabelle : BancoCollegamento {
  SimEcu::ModelloEcu Ecu{SimEcu::FamigliaEcu::SecondaLinea};
  struct Ricevuta {
    std::string Trama;
    double Quando;  // µs on the virtual clock
  };
  std::vector<Ricevuta> Ricevute;
  // The reply to a request in place of the ECU's ("" no reply); nullopt: the ECU's.
  std::function<std::optional<std::string>(const std::string& richiesta)> Risposta;

  BancoTabelle();
  SimEcu::MemoriaTabelleSecondaLinea& Memoria() { return Ecu.SecondaLinea().Tabelle(); }
  // The commands received, in order.
  std::vector<int> Comandi() const;
  void Azzera() { Ricevute.clear(); }
  // One request slot of the 14 ms timer (four of its ticks, the ECU accepted): the
  // commands it sent.
  std::vector<int> SlotRichieste();
  // Every request flag lowered (the connection raised the reads).
  void AbbassaRichieste();
};

// Hexadecimal bytes of a frame's data (request data from its 5th byte).
std::string DatiRichiesta(const std::string& trama);

// A sample grid in memory: 16 rows by 17 columns of texts, all empty at first.
class GrigliaCampioniMemoria final : public GrigliaCampioni {
 public:
  std::string Testo(int riga, int colonna) const override { return celle_.at(Indice(riga, colonna)); }
  void ImpostaTesto(int riga, int colonna, const std::string& testo) override {
    celle_.at(Indice(riga, colonna)) = testo;
  }

 private:
  static size_t Indice(int riga, int colonna) {
    if (riga < 0 || riga > 15 || colonna < 0 || colonna > 16) return SIZE_MAX;
    return static_cast<size_t>(riga * 17 + colonna);
  }
  std::vector<std::string> celle_ = std::vector<std::string>(16 * 17);
};
