/*
 * Reads the sector list of a flash and installs handlers that play programming, erase, 128-byte
 * writes, end and identity requests on a model. The handlers share one StatoFlash, which holds the
 * settings, the log and the progress. An erase or write needs the model in a programming state; a
 * cut silences further writes until an end or identity request lifts it. Handlers that return
 * nothing give no reply of their own.
 */
#include "tools/ecusim/FlashSimulata.h"

#include <chrono>
#include <fstream>

#include "common/ComandoEcu.h"
#include "common/NumeroBlocco.h"

namespace SimEcu {
namespace {

constexpr size_t RIGA = 128;

// The fixed length of nine leaves exactly eight hex digits, so the value cannot overflow 32 bits.
std::optional<uint32_t> Esa(std::string_view t) {
  if (t.size() != 9 || (t[0] != 'H' && t[0] != 'h')) return std::nullopt;
  uint32_t v = 0;
  for (char c : t.substr(1)) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return v;
}

RispostaEcu Rifiuto() {
  RispostaEcu r;
  r.Esito = 254;
  return r;
}

RispostaEcu Silenzio() {
  RispostaEcu r;
  r.Silenzio = true;
  return r;
}

// Tests byte by byte, so a write may run across two adjoining sectors.
bool InFlash(const StatoFlash& s, uint32_t da, size_t n) {
  if (s.Settori.empty()) return true;
  for (size_t i = 0; i < n; ++i) {
    const uint32_t a = da + static_cast<uint32_t>(i);
    bool dentro = false;
    for (const SettoreFlash& z : s.Settori) dentro = dentro || (z.Inizio <= a && a <= z.Fine);
    if (!dentro) return false;
  }
  return true;
}

// The data the ECU keeps besides its program, wiped with the flash.
void CancellaMemorie(ModelloEcu& m) {
  // Starts at 1, so block 0 is not cleared here.
  for (int b = 1; b < m.NumeroBlocchi(); ++b)
    if (const DefinizioneBlocco* d = m.Blocco(b)) m.ImpostaDatiBlocco(b, std::string(static_cast<size_t>(d->LunghezzaDati), '\0'));
  m.ImpostaDatiZona(Zona::MappaGas, 0, std::string(m.DatiZona(Zona::MappaGas).size(), '\0'));
  m.ImpostaDatiZona(Zona::Zona5, 0, std::string(m.DatiZona(Zona::Zona5).size(), '\0'));
}

bool Programmazione(const ModelloEcu& m) {
  return m.Stato() == StatoEcu::Programmazione || m.Stato() == StatoEcu::Flash;
}

}  // namespace

std::optional<std::vector<SettoreFlash>> LeggiSettoriFlash(const std::string& percorso) {
  std::ifstream in(percorso);
  if (!in) return std::nullopt;
  std::vector<SettoreFlash> s;
  std::string riga;
  while (std::getline(in, riga)) {
    if (!riga.empty() && riga.back() == '\r') riga.pop_back();
    if (riga.empty()) continue;
    if (riga.size() < 9) return std::nullopt;
    // What stands between the two ends of a row is ignored; a row of exactly nine characters
    // serves as both start and end.
    auto a = Esa(std::string_view(riga).substr(0, 9));
    auto b = Esa(std::string_view(riga).substr(riga.size() - 9));
    if (!a || !b) return std::nullopt;
    s.push_back({*a, *b});
  }
  return s;
}

void InstallaFlash(ModelloEcu& modello, std::shared_ptr<StatoFlash> stato) {
  auto registra = [stato](uint8_t cmd, uint32_t a = 0) {
    const auto ora = std::chrono::steady_clock::now().time_since_epoch();
    stato->Registro.push_back({cmd, a, std::chrono::duration_cast<std::chrono::microseconds>(ora).count()});
  };
  modello.ImpostaGestore(CMD_SET_ECU_PRG, [registra](ModelloEcu&, std::string_view) -> std::optional<RispostaEcu> {
    registra(CMD_SET_ECU_PRG);
    return std::nullopt;
  });
  modello.ImpostaGestore(CMD_ERASE_FLASH, [stato, registra](ModelloEcu& m, std::string_view) -> std::optional<RispostaEcu> {
    // Logged before the tests, so a refused erase is in Registro too.
    registra(CMD_ERASE_FLASH);
    if (!Programmazione(m) || stato->CancellazioneRifiutata) return Rifiuto();
    m.CancellaFlash();
    CancellaMemorie(m);
    m.ImpostaStato(StatoEcu::Flash);
    ++stato->Cancellazioni;
    RispostaEcu r;
    r.DurataUs = stato->DurataCancellazioneUs;
    return r;
  });
  modello.ImpostaGestore(CMD_WRT_FLASH_ZONE, [stato, registra](ModelloEcu& m, std::string_view q) -> std::optional<RispostaEcu> {
    // Drops four head bytes and the last byte; a frame under five bytes gives an empty view, since
    // the subtraction would wrap.
    const std::string_view dati = q.size() >= 5 ? q.substr(4, q.size() - 5) : std::string_view();
    uint32_t a = 0;
    for (size_t i = 0; i < 4 && i < dati.size(); ++i) a = a << 8 | static_cast<uint8_t>(dati[i]);
    registra(CMD_WRT_FLASH_ZONE, a);
    if (stato->tagliato) return Silenzio();
    if (!Programmazione(m) || dati.size() != 4 + RIGA) return Rifiuto();
    const int numero = stato->FrameScritti + 1;
    if (stato->TaglioAlFrame > 0 && numero >= stato->TaglioAlFrame) {
      // The line drops: the ECU hears nothing more of this writing and restarts
      // without a program.
      stato->tagliato = true;
      m.Riavvia();
      return Silenzio();
    }
    // The number counts accepted frames, so a refusal does not advance it: with FrameRifiutato 3,
    // two frames are written, and the next ones stay number 3 and are refused while the setting
    // stands. The last address refused this way keeps its refusal afterwards.
    if ((stato->FrameRifiutato > 0 && numero == stato->FrameRifiutato) || stato->indirizzoRifiutato == a) {
      stato->indirizzoRifiutato = a;
      return Rifiuto();
    }
    if (!InFlash(*stato, a, RIGA)) return Rifiuto();
    // The whole row is compared before ScriviFlash, so a refusal writes none of it.
    const std::string vecchi = m.LeggiFlash(a, RIGA);
    for (size_t i = 0; i < RIGA; ++i) {
      const auto v = static_cast<uint8_t>(vecchi[i]);
      const auto n = static_cast<uint8_t>(dati[4 + i]);
      if ((v & n) != n) return Rifiuto();  // a 0 bit cannot become 1 without an erase
    }
    m.ScriviFlash(a, dati.substr(4));
    ++stato->FrameScritti;
    return RispostaEcu{};
  });
  modello.ImpostaGestore(CMD_WRT_FLASH_END, [stato, registra](ModelloEcu& m, std::string_view) -> std::optional<RispostaEcu> {
    registra(CMD_WRT_FLASH_END);
    stato->tagliato = false;
    // Arms the silence that the identity handler below uses up: with IdentificazioniMute 2, the
    // next two requests get no answer and the third no longer meets it.
    if (Programmazione(m)) stato->muteRimaste = stato->IdentificazioniMute;
    return std::nullopt;
  });
  modello.ImpostaGestore(CMD_READ_FIRMWARE, [stato](ModelloEcu&, std::string_view) -> std::optional<RispostaEcu> {
    stato->tagliato = false;
    if (stato->muteRimaste > 0) {
      --stato->muteRimaste;
      return Silenzio();
    }
    return std::nullopt;
  });
}

}  // namespace SimEcu
