#pragma once
// Helpers of the bridge tests that talk to the simulated ECU: settings files with
// short waits, the installed identities and poll entries, simulators on COM ports or
// FTDI links, and reading the trace.

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "tools/ecusim/SimulatoreEcu.h"

namespace SupportoEcu {

inline std::string Da(std::string_view hex) { return ModGlobFunct::ConvertiEsadecimaleInTesto(hex); }
inline std::string Hex(std::string_view b) { return ModGlobFunct::ConvertiTestoInEsadecimale(b); }
inline std::string B(std::initializer_list<int> v) {
  std::string s;
  for (int b : v) s.push_back(static_cast<char>(b));
  return s;
}

inline std::string Richiesta(uint8_t comando, std::string_view dati = {}) { return TramaEcu::Richiesta(comando, dati); }

inline std::string FileInstallato(const char* nome) { return std::string(GSK_SOURCE_DIR) + "/data/bin/" + nome; }

// The lines of an installed settings file.
inline std::vector<std::string> Righe(const char* nome) {
  return ModCript::LeggiFileImpostazioni(FileInstallato(nome)).value_or(std::vector<std::string>{});
}

// The "[MSG]" entries of the installed SetCom.ini (entry index = block number), as
// text to put after other keys.
inline std::string VociInstallate() {
  std::string testo;
  bool dentro = false;
  for (const std::string& r : Righe("SetCom.ini")) {
    if (r == "[MSG]") dentro = true;
    if (dentro) testo += r + "\r\n";
  }
  return testo;
}

// The "[FIRMWARE]" identities of the installed SetBrm.ini, as the bytes of their reply
// frames, in file order (families 0, 1, 2).
inline std::vector<std::string> IdentitaFirmware() {
  std::vector<std::string> id;
  auto r = Righe("SetBrm.ini");
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    if (r[i] == "[FIRMWARE]") id.push_back(Da(r[i + 1]));
  }
  return id;
}

// The expected identification the main tool sends: the identities joined with "//".
inline std::string IdentitaAttese() {
  std::string t;
  for (const std::string& id : IdentitaFirmware()) t += (t.empty() ? "" : "//") + id;
  return t;
}

// A SetCom.ini with short waits (so that faults cost little time) and the trace on.
struct Tempi {
  int ByteTx = 200;
  int Globale = 60000;
  int Idle = 2000;
  int Resend = 2;
  int Pipe = 15000000;
  int Protocollo = 0;
  std::string Linea = "38400,8,0,0";
};
inline std::string SetCom(const Tempi& t, const std::string& voci = {}) {
  return "[Setport,BaudRate,Bit,StopBit,Parity]\r\n" + t.Linea + "\r\n[AttesaByteTx_usec]\r\n" +
         std::to_string(t.ByteTx) + "\r\n[AttesaGlobale_usec]\r\n" + std::to_string(t.Globale) +
         "\r\n[Idle_usec]\r\n" + std::to_string(t.Idle) + "\r\n[NumResend]\r\n" + std::to_string(t.Resend) +
         "\r\n[AttesaPipe_usec]\r\n" + std::to_string(t.Pipe) + "\r\n[LOG]\r\n1\r\n[CRIPT PROTO]\r\n" +
         std::to_string(t.Protocollo) + "\r\n" + voci;
}

// One "[MSG]" entry.
inline std::string Voce(int id, const std::string& nome, const std::string& richiestaHex, bool abilitato, int periodoMs,
                        int profondita = 0, bool soloCache = false) {
  return "[MSG]\r\n" + std::to_string(id) + "\r\n" + nome + "\r\n" + richiestaHex + "\r\n" +
         (abilitato ? "1" : "0") + "\r\n" + std::to_string(periodoMs) + "\r\n" + std::to_string(profondita) +
         "\r\nUB,6,1\r\n" + (soloCache ? "1" : "0") + "\r\n";
}

inline SimEcu::OpzioniSimulatore Famiglia(SimEcu::FamigliaEcu f) {
  SimEcu::OpzioniSimulatore o;
  o.Famiglia = f;
  return o;
}
inline SimEcu::OpzioniSimulatore Criptato() {
  SimEcu::OpzioniSimulatore o;
  o.Criptato = true;
  return o;
}

// A simulated ECU laid out by the installed SetBrm.ini, started, as COM n of the
// ports folder (Sim) or as FTDI device n of the devices folder (SimFtdi).
inline std::unique_ptr<SimEcu::SimulatoreEcu> Sim(const std::string& cartellaCom, int com,
                                                  SimEcu::OpzioniSimulatore o = {}) {
  o.FileImpostazioni = FileInstallato("SetBrm.ini");
  auto s = std::make_unique<SimEcu::SimulatoreEcu>(o);
  std::string e;
  EXPECT_TRUE(s->Avvia(&e)) << e;
  EXPECT_TRUE(s->CollegaCom(cartellaCom, com, &e)) << e;
  return s;
}
inline std::unique_ptr<SimEcu::SimulatoreEcu> SimFtdi(const std::string& cartellaFtdi, int indice,
                                                      const std::string& descrizione, const std::string& seriale,
                                                      SimEcu::OpzioniSimulatore o = {}) {
  o.FileImpostazioni = FileInstallato("SetBrm.ini");
  auto s = std::make_unique<SimEcu::SimulatoreEcu>(o);
  std::string e;
  EXPECT_TRUE(s->Avvia(&e)) << e;
  EXPECT_TRUE(s->CollegaFtdi(cartellaFtdi, indice, descrizione, seriale, &e)) << e;
  return s;
}

// The requests with this command the ECU has received so far.
inline size_t Ricevute(const SimEcu::SimulatoreEcu& s, uint8_t comando) {
  size_t n = 0;
  for (const auto& x : s.Scambi()) {
    if (x.Richiesta.size() >= 4 && static_cast<uint8_t>(x.Richiesta[3]) == comando) ++n;
  }
  return n;
}

// The trace's event lines with the elapsed time taken off ("<ms> " at the start), so
// that tests compare labels and texts.
inline std::vector<std::string> Eventi(const std::string& traccia) {
  std::vector<std::string> out;
  static const std::regex tempo("^[0-9]+ ");
  for (const std::string& riga : ModCript::DividiRighe(traccia)) out.push_back(std::regex_replace(riga, tempo, ""));
  return out;
}

// True when the lines hold `attese` one after the other (other lines between them
// allowed).
inline bool InOrdine(const std::vector<std::string>& righe, const std::vector<std::string>& attese) {
  size_t k = 0;
  for (const std::string& r : righe) {
    if (k < attese.size() && r == attese[k]) ++k;
  }
  return k == attese.size();
}

inline size_t Conta(const std::vector<std::string>& righe, const std::string& riga) {
  size_t n = 0;
  for (const std::string& r : righe) n += r == riga;
  return n;
}

}  // namespace SupportoEcu
