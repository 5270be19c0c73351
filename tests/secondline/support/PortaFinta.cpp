/*
 * Simulates a serial line in memory for both the COM and the FTDI calls, on the clock the test
 * supplies. Written bytes go through Scrivi, which logs them, assembles request frames and queues
 * the ECU's answer with future arrival times; reads take from that queue what the clock has
 * already reached. Both kinds of port share one queue, one partial frame and one last error, and a
 * successful open empties the first two.
 */
#include "tests/secondline/support/PortaFinta.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

using Piattaforma::FT_OK;
using Piattaforma::StatoFtdi;

void PortaFinta::Arriva(const std::string& byte, double dopoUs) {
  double t = orologio_.Microsecondi() + dopoUs;
  // A burst starts no earlier than the last queued byte, which keeps the queue sorted by time for
  // Disponibili. With UsPerByte at 260, three bytes put on an empty queue at 1000 arrive at 1000,
  // 1260 and 1520.
  if (!arrivo_.empty()) t = std::max(t, arrivo_.back().Da);
  for (char c : byte) {
    arrivo_.push_back({static_cast<uint8_t>(c), t});
    t += UsPerByte;
  }
}

// A second call for the same name replaces the first, count included; a count of 0 scripts no
// failure.
void PortaFinta::Fallisci(const std::string& chiamata, int errore, int volte) { guasti_[chiamata] = {errore, volte}; }

// Uses up one scripted failure and leaves its error in errore_. Otherwise it clears errore_, so
// callers set their own error codes after this call, not before.
bool PortaFinta::Fallita(const std::string& chiamata) {
  auto it = guasti_.find(chiamata);
  if (it == guasti_.end() || it->second.second == 0) {
    errore_ = 0;
    return false;
  }
  errore_ = it->second.first;
  if (--it->second.second == 0) guasti_.erase(it);
  return true;
}

size_t PortaFinta::Disponibili() const {
  const double ora = orologio_.Microsecondi();
  size_t n = 0;
  while (n < arrivo_.size() && arrivo_[n].Da <= ora) ++n;
  return n;
}

size_t PortaFinta::InArrivo() const { return Disponibili(); }

std::string PortaFinta::Leggi(size_t n) {
  std::string out;
  // Asking for more than has arrived gives a short or empty result; bytes still in the future stay
  // queued.
  n = std::min(n, Disponibili());
  for (size_t i = 0; i < n; ++i) {
    out.push_back(static_cast<char>(arrivo_.front().Byte));
    arrivo_.pop_front();
  }
  return out;
}

void PortaFinta::ScartaArrivati() { Leggi(Disponibili()); }

std::string PortaFinta::Scritto() const {
  std::string s;
  for (const ByteScritto& b : Scritti) s.push_back(static_cast<char>(b.Byte));
  return s;
}

void PortaFinta::Scrivi(uint8_t byte, bool usb) {
  Scritti.push_back({byte, orologio_.Microsecondi(), usb});
  if (AlByte) AlByte(byte);
  // The ECU's receiver: a frame begins with 0x41 0x02 and is as long as its length says.
  if (trama_.empty() && byte != 0x41) return;
  // A wrong second byte drops the partial frame, but a repeated 0x41 may itself be the start: 41
  // 41 02 still opens a frame.
  if (trama_.size() == 1 && byte != 0x02) {
    trama_.clear();
    if (byte == 0x41) trama_.push_back(static_cast<char>(byte));
    return;
  }
  trama_.push_back(static_cast<char>(byte));
  if (trama_.size() < 3) return;
  // The length byte counts itself and what follows, so the two header bytes are added: length 3
  // means 5 bytes in all.
  const size_t totale = static_cast<size_t>(static_cast<uint8_t>(trama_[2])) + 2;
  if (trama_.size() < totale) return;
  const std::string richiesta = trama_;
  // Cleared before Ecu runs, so a callback that writes to the line starts on an empty frame.
  trama_.clear();
  Richieste.push_back(richiesta);
  if (!Ecu) return;
  const std::string risposta = Ecu(richiesta);
  // The first reply byte also needs its own time on the wire: with no delay and 260 per byte, it
  // is readable 260 us after the request's last byte.
  if (!risposta.empty()) Arriva(risposta, RitardoRispostaUs + UsPerByte);
}

// ---- COM --------------------------------------------------------------------------------

bool PortaFinta::ApriCom(int numero) {
  // Logged before the checks, so refused attempts appear too.
  Aperture.push_back("COM" + std::to_string(numero));
  if (Fallita("ApriCom")) return false;
  if (com_ >= 0) {
    errore_ = EBUSY;
    return false;
  }
  if (!ComPresenti.count(numero)) {
    errore_ = ENOENT;
    return false;
  }
  com_ = HANDLE_COM + numero;
  arrivo_.clear();
  trama_.clear();
  return true;
}

bool PortaFinta::LeggiLineaCom(Piattaforma::ImpostazioniSeriale& linea) {
  // The settings are copied out even with the port closed; only the return value tells the
  // difference.
  linea = Linea;
  return com_ >= 0;
}

bool PortaFinta::ImpostaLineaCom(const Piattaforma::ImpostazioniSeriale& linea) {
  Linea = linea;
  return com_ >= 0;
}

bool PortaFinta::LeggiTempiCom(Piattaforma::TempiSeriale& tempi) {
  tempi = Tempi;
  return com_ >= 0;
}

bool PortaFinta::ImpostaTempiCom(const Piattaforma::TempiSeriale& tempi) {
  Tempi = tempi;
  return com_ >= 0;
}

bool PortaFinta::StatoCom(Piattaforma::StatoCodaSeriale& stato) {
  if (Fallita("StatoCom")) return false;
  if (com_ < 0) {
    errore_ = EBADF;
    return false;
  }
  stato = {};
  stato.InIngresso = static_cast<uint32_t>(Disponibili());
  return true;
}

bool PortaFinta::LeggiCom(void* buf, uint32_t n, uint32_t& letti) {
  letti = 0;
  if (Fallita("LeggiCom") || com_ < 0) return false;
  const std::string s = Leggi(n);
  std::memcpy(buf, s.data(), s.size());
  letti = static_cast<uint32_t>(s.size());
  return true;
}

bool PortaFinta::ScriviCom(uint8_t byte, uint32_t& scritti) {
  scritti = 0;
  if (Fallita("ScriviCom") || com_ < 0) return false;
  Scrivi(byte, false);
  scritti = 1;
  return true;
}

bool PortaFinta::SvuotaCom(uint32_t azioni) {
  if (azioni & Piattaforma::SvuotaSeriale::SvuotaUscita) ++SvuotamentiCom;
  // Drops only what has arrived by now; the rest of a reply under way still comes in.
  if (azioni & Piattaforma::SvuotaSeriale::SvuotaIngresso) ScartaArrivati();
  return com_ >= 0;
}

bool PortaFinta::ChiudiCom() {
  // Checked before Fallita, so closing a port that is not open does not use up a scripted failure.
  if (com_ < 0) {
    errore_ = EBADF;
    return false;
  }
  // As the system does: the handle is given back even when the close reports an error.
  const bool ok = !Fallita("ChiudiCom");
  com_ = -1;
  return ok;
}

// ---- FTDI -------------------------------------------------------------------------------

StatoFtdi PortaFinta::ContaFtdi(uint32_t& numero) {
  if (Fallita("ContaFtdi")) return Piattaforma::FT_OTHER_ERROR;
  numero = NumeroFtdi;
  return Ok();
}

StatoFtdi PortaFinta::ApriFtdi(uint32_t indice) {
  Aperture.push_back("FT" + std::to_string(indice));
  if (Fallita("ApriFtdi")) return Piattaforma::FT_DEVICE_NOT_OPENED;
  // Indices count from 0: with NumeroFtdi at 2, only 0 and 1 open.
  if (indice >= NumeroFtdi) {
    errore_ = ENOENT;
    return Piattaforma::FT_DEVICE_NOT_FOUND;
  }
  ftdi_ = HANDLE_FTDI + static_cast<int>(indice);
  arrivo_.clear();
  trama_.clear();
  return Ok();
}

StatoFtdi PortaFinta::ImpostaBaudFtdi(uint32_t) {
  if (Fallita("ImpostaBaudFtdi")) return Piattaforma::FT_INVALID_BAUD_RATE;
  return Ok();
}

StatoFtdi PortaFinta::StatoCodaFtdi(uint32_t& inRicezione) {
  if (Fallita("StatoCodaFtdi")) return Piattaforma::FT_IO_ERROR;
  if (ftdi_ < 0) return Piattaforma::FT_INVALID_HANDLE;
  inRicezione = static_cast<uint32_t>(Disponibili());
  return Ok();
}

StatoFtdi PortaFinta::LeggiFtdi(void* buf, uint32_t n, uint32_t& letti) {
  letti = 0;
  if (Fallita("LeggiFtdi")) return Piattaforma::FT_IO_ERROR;
  if (ftdi_ < 0) return Piattaforma::FT_INVALID_HANDLE;
  const std::string s = Leggi(n);
  // buf must have room for n bytes, though fewer may be copied.
  std::memcpy(buf, s.data(), s.size());
  letti = static_cast<uint32_t>(s.size());
  return Ok();
}

StatoFtdi PortaFinta::ScriviFtdi(uint8_t byte, uint32_t& scritti) {
  scritti = 0;
  if (Fallita("ScriviFtdi")) return Piattaforma::FT_IO_ERROR;
  if (ftdi_ < 0) return Piattaforma::FT_INVALID_HANDLE;
  Scrivi(byte, true);
  scritti = 1;
  return Ok();
}

StatoFtdi PortaFinta::SvuotaFtdi(uint32_t maschera) {
  if (maschera & Piattaforma::SvuotaFtdi::Ricezione) ScartaArrivati();
  return ftdi_ >= 0 ? Ok() : Piattaforma::FT_INVALID_HANDLE;
}

StatoFtdi PortaFinta::ChiudiFtdi() {
  if (ftdi_ < 0) return Piattaforma::FT_INVALID_HANDLE;
  ftdi_ = -1;
  return Ok();
}
