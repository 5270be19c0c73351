#pragma once
// A private launcher folder for one test: its Launcher.ini, the tools' settings files,
// stand-in tool programs that record their arguments, and the test's own port folders
// (GSK_PORTE_DIR, GSK_FTDI_DIR) where simulated ECUs are linked.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/CartellePorte.h"
#include "tests/support/SupportoEcu.h"
#include "tests/support/AlberoProva.h"
#include "tests/support/CartellaTemporanea.h"

struct AlberoLauncher {
  CartellaTemporanea t;
  CartellePorte porte{t};
  std::string bin = t.Cartella("bin");

  // A copy of the stand-in tool under the given name (folders created).
  std::string Strumento(const std::string& nome) {
    const std::filesystem::path p = bin + "/" + nome;
    std::filesystem::create_directories(p.parent_path());
    SostituisciEseguibile(GSK_STRUMENTO_FINTO, p.string());
    return p.string();
  }
  // A tool's settings: the main families' identities (or the second-line one), a
  // short reply wait and the protocol mode ("" leaves the key out).
  std::string SetCom(const std::string& nome, const std::string& protocollo = "0", bool secondaLinea = false) {
    std::string testo = "[AttesaGlobale_usec]\r\n150000\r\n[AttesaByteTx_usec]\r\n100\r\n";
    if (!protocollo.empty()) testo += "[CRIPT PROTO]\r\n" + protocollo + "\r\n";
    if (secondaLinea) {
      testo += "[FIRMWARE]\r\n" + SimEcu::IdentitaPredefinita(SimEcu::FamigliaEcu::SecondaLinea) + "\r\n";
    } else {
      for (const std::string& id : SupportoEcu::IdentitaFirmware()) testo += "[FIRMWARE]\r\n" + SupportoEcu::Hex(id) + "\r\n";
    }
    return t.Scrivi("bin/" + nome, testo);
  }
  static std::vector<std::string> Voce(const std::string& setCom, const std::string& programma, const std::string& titolo,
                                       const std::string& porta, const std::string& argomenti = "{NULL}",
                                       const std::string& tentativi = "1") {
    return {"[CMD_DATA_T]", setCom, programma, titolo, tentativi, "{NULL}", "0", argomenti, "0", porta};
  }
  void Impostazioni(std::vector<std::string> righe) {
    std::string testo;
    for (const auto& r : righe) testo += r + "\r\n";
    t.Scrivi("bin/Launcher.ini", testo);
  }
  // The arguments a stand-in tool was started with; nothing while it has not run.
  std::optional<std::vector<std::string>> Argomenti(const std::string& nome) const {
    const std::string f = bin + "/" + nome + ".argomenti";
    if (!std::filesystem::exists(f)) return std::nullopt;
    std::vector<std::string> a;
    std::string testo = LeggiTutto(f);
    size_t inizio = 0;
    for (size_t i = 0; i < testo.size(); ++i) {
      if (testo[i] == '\n') {
        a.push_back(testo.substr(inizio, i - inizio));
        inizio = i + 1;
      }
    }
    return a;
  }
};
