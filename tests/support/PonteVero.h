#pragma once
// The real bridge executable driven through the real pipe client. Each test runs its
// own copy of the bridge from a temporary folder with its own SetCom.ini, so the
// trace and the other files beside it belong to that test alone. The COM ports and
// the FTDI devices the bridge sees are the entries of two folders of that test
// (GSK_PORTE_DIR, GSK_FTDI_DIR): empty unless the test links ports there, so no real
// device is ever opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/ProtocolloPipe.h"
#include "common/platform/Orologio.h"
#include "main/link/ModPipe.h"
#include "tests/support/CartellePorte.h"
#include "tests/support/CartellaTemporanea.h"
#include "tests/support/MessaggiFinti.h"

struct PonteVero {
  static constexpr int32_t ATTESA_US = 3000000;

  explicit PonteVero(const std::string& setCom, const char* nome = "CordBrm") : porte(cartella), d(sessione) {
    namespace fs = std::filesystem;
    percorso = cartella.File(nome);
    // A hard link where the file system allows it, else a copy: the bridge takes
    // its folder from its own path, so a symbolic link would not do.
    std::error_code ec;
    fs::create_hard_link(std::string(GSK_BIN_DIR) + "/" + nome, percorso, ec);
    if (ec) fs::copy_file(std::string(GSK_BIN_DIR) + "/" + nome, percorso);
    cartella.Scrivi("SetCom.ini", setCom);
    Avvia();
  }
  void Avvia() {
    ModPipe::CreaProcessoPipe(d, percorso);
    EXPECT_TRUE(ModPipe::PonteInVita(d));
  }
  int32_t Scambia(int32_t comando, std::string_view dati) {
    return ModPipe::InviaRiceviPipe(d, comando, dati, ATTESA_US, risposta);
  }
  // Writes raw bytes and collects `n` replies (cut by their length).
  std::vector<std::string> Grezzo(std::string_view byte, size_t n) {
    EXPECT_TRUE(d.Ponte.Scrivi(byte, 1000000));
    std::vector<std::string> out;
    std::string buffer, trama;
    int64_t fine = Piattaforma::MicrosecondiMonotoni() + 2000000;
    while (out.size() < n && Piattaforma::MicrosecondiMonotoni() < fine) {
      long k = d.Ponte.ByteDisponibili();
      if (k > 0) buffer += d.Ponte.Leggi(static_cast<size_t>(k));
      while (ProtocolloPipe::EstraiTrama(buffer, true, trama) == ProtocolloPipe::EsitoEstrazione::Trama) {
        out.push_back(trama);
      }
      Piattaforma::Dormi(1000);
    }
    return out;
  }
  std::string File(std::string_view nome) const { return LeggiTutto(cartella.File(nome)); }
  std::string Traccia() const { return File("RxTx.TXT"); }

  CartellaTemporanea cartella;
  CartellePorte porte;
  std::string percorso;
  MessaggiFinti messaggi;
  StatoSessioneCondiviso sessione;
  ModPipe::DatiPipe d;  // ends the bridge whatever happens to the test
  std::string risposta;
};
