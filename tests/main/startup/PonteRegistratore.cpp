// A stand-in for the bridge that records every request it gets, for the tests of the
// main tool's start and close. It answers as the bridge does with the port closed
// (link status 0), and appends one line per request to "RegistroPipe.txt" in its own
// folder: "AVVIO <pid>" first, then "<command name> <payload in hex>", and "EOF" when
// the main tool closes the pipe. It ends after PIPE_ESCI or at the end of its input.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "tests/support/CanaliStandard.h"

namespace {

using CanaliStandard::LeggiEsatti;
using CanaliStandard::ScriviTutto;

const char* const NOMI[] = {"PIPE_ECO",          "PIPE_ESCI",
                            "PIPE_CHIUDI_PORTA", "PIPE_CONNETTI",
                            "PIPE_IMPOSTA_MODO", "PIPE_ELENCA_USB",
                            "PIPE_LEGGI_MESSAGGIO", "PIPE_SCARICA_LOG",
                            "PIPE_IMPOSTA_ATTESA_GLOBALE", "PIPE_IMPOSTA_ATTESA_BYTE",
                            "PIPE_IMPOSTA_IDENTIFICAZIONE", "PIPE_ABILITA_MESSAGGIO",
                            "12",                "PIPE_CERCA_COM",
                            "PIPE_PROCESSO_PADRE", "PIPE_MODO_LINEA_1",
                            "PIPE_MODO_LINEA_0", "PIPE_LEGGI_MODO_LINEA"};

std::FILE* g_registro = nullptr;

void Registra(const std::string& riga) {
  if (!g_registro) return;
  std::fprintf(g_registro, "%s\n", riga.c_str());
  std::fflush(g_registro);
}

std::string Risposta(uint8_t comando, const std::string& dati) {
  size_t n = 8 + dati.size();
  std::string r;
  r.push_back(static_cast<char>(n >> 8));
  r.push_back(static_cast<char>(n & 0xFF));
  r.push_back(static_cast<char>(comando));
  r.append(5, '\0');  // link 0, reserved, mode 0, port 0, result 0
  return r + dati;
}

std::string Esadecimale(const std::string& s) {
  static const char* cifre = "0123456789ABCDEF";
  std::string h;
  for (unsigned char ch : s) {
    h.push_back(cifre[ch >> 4]);
    h.push_back(cifre[ch & 15]);
  }
  return h;
}

}  // namespace

int main(int, char**) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string cartella = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string("./x");
  cartella = cartella.substr(0, cartella.find_last_of('/'));
  g_registro = std::fopen((cartella + "/RegistroPipe.txt").c_str(), "a");
  Registra("AVVIO " + std::to_string(getpid()));
  for (;;) {
    std::string testa;
    if (!LeggiEsatti(testa, 2)) break;
    size_t lunghezza = static_cast<uint8_t>(testa[0]) + 256u * static_cast<uint8_t>(testa[1]);
    std::string resto;
    if (lunghezza < 8 || !LeggiEsatti(resto, lunghezza - 2)) break;
    uint8_t comando = static_cast<uint8_t>(resto[0]);
    std::string dati = resto.substr(6);
    std::string nome = comando < sizeof NOMI / sizeof NOMI[0] ? NOMI[comando] : std::to_string(comando);
    Registra(nome + " " + Esadecimale(dati));
    bool eco = comando == 0 || comando == 4 || comando == 10 || comando == 14;
    ScriviTutto(Risposta(comando, eco ? dati : std::string()));
    if (comando == 1) {
      Registra("FINE");
      return 0;
    }
  }
  Registra("EOF");
  return 0;
}
