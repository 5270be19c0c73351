#include "main/link/TrameLog.h"

#include <charconv>

#include "common/ModGlobFunct.h"

namespace TrameLog {

namespace {

int Cifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

uint8_t CalcolaXorTrama(std::string_view trama) {
  uint8_t x = 0;
  for (char c : trama) x ^= static_cast<uint8_t>(c);
  return x;
}

const char* DescriviEsito(EsitoTrama esito) {
  switch (esito) {
    case EsitoTrama::Valida: return "valid";
    case EsitoTrama::Vuota: return "empty frame";
    case EsitoTrama::TestaDiversa: return "wrong head";
    case EsitoTrama::NonEsadecimale: return "not hexadecimal";
    case EsitoTrama::LunghezzaDiversa: return "length byte does not match the frame";
    case EsitoTrama::XorErrato: return "XOR check failed";
  }
  return "?";
}

EsitoTrama ControllaTrama(std::string_view esadecimale, std::string_view testa, std::string* trama) {
  if (esadecimale.empty()) return EsitoTrama::Vuota;
  if (esadecimale.substr(0, testa.size()) != testa) return EsitoTrama::TestaDiversa;
  if (esadecimale.size() % 2 != 0) return EsitoTrama::NonEsadecimale;
  std::string byte;
  byte.reserve(esadecimale.size() / 2);
  for (size_t i = 0; i < esadecimale.size(); i += 2) {
    const int a = Cifra(esadecimale[i]);
    const int b = Cifra(esadecimale[i + 1]);
    if (a < 0 || b < 0) return EsitoTrama::NonEsadecimale;
    byte.push_back(static_cast<char>(a * 16 + b));
  }
  if (byte.size() < 3 || static_cast<size_t>(static_cast<uint8_t>(byte[2])) + 2 != byte.size())
    return EsitoTrama::LunghezzaDiversa;
  if (CalcolaXorTrama(byte) != 0) return EsitoTrama::XorErrato;
  if (trama) *trama = std::move(byte);
  return EsitoTrama::Valida;
}

bool LeggiRigaRecord(std::string_view riga, CampiRiga& campi) {
  size_t p = 0;
  while (p < riga.size() && Blank(riga[p])) ++p;
  riga.remove_prefix(p);
  campi = {};
  const size_t b1 = riga.find(' ');
  if (b1 == std::string_view::npos) {
    campi.Tempo = riga;
    return false;
  }
  campi.Tempo = riga.substr(0, b1);
  const std::string_view resto = riga.substr(b1 + 1);
  const size_t b2 = resto.find(' ');
  if (b2 == std::string_view::npos) {
    campi.Marcatore = resto;
    return false;
  }
  campi.Marcatore = resto.substr(0, b2);
  campi.Dati = resto.substr(b2 + 1);
  return !campi.Tempo.empty() && !campi.Marcatore.empty() && !campi.Dati.empty();
}

int64_t TempoRecord(std::string_view tempo, bool* ok) {
  int64_t t = 0;
  const char* fine = tempo.data() + tempo.size();
  auto [p, ec] = std::from_chars(tempo.data(), fine, t);
  const bool buono = !tempo.empty() && ec == std::errc() && p == fine;
  if (ok) *ok = buono;
  return buono ? t : 0;
}

std::string RigaRecord(int64_t tempoMs, std::string_view marcatore, std::string_view dati) {
  std::string r = std::to_string(tempoMs);
  r += ' ';
  r += marcatore;
  r += ' ';
  r += dati;
  return r;
}

std::string Record(std::string_view nome, int64_t tempoMs, std::string_view richiesta, std::string_view risposta) {
  std::string r(nome);
  r += "\r\n";
  r += RigaRecord(tempoMs, "T", richiesta);
  r += "\r\n";
  r += RigaRecord(tempoMs, "R", ModGlobFunct::ConvertiTestoInEsadecimale(risposta));
  r += "\r\n";
  return r;
}

}  // namespace TrameLog
