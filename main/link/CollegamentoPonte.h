#pragma once
// The one road from the main tool to the ECU: an exchange with the bridge. Transfers,
// the session and the pages' services take this interface, so tests can put a
// scripted or simulated bridge in its place; the program uses CollegamentoPipe over
// the real pipes to the bridge process.

#include <cstdint>
#include <string>
#include <string_view>

#include "main/link/ModPipe.h"

class CollegamentoPonte {
 public:
  virtual ~CollegamentoPonte() = default;

  // One request and its reply, as ModPipe::InviaRiceviPipe: 0 for a well-formed
  // reply (its header and payload then in StatoPonte()), 1 to 3 a reply that failed
  // its check, 4 not sent or no reply. risposta receives the whole reply.
  virtual int32_t InviaRiceviPipe(int32_t comando, std::string_view dati, int32_t attesaUs,
                                  std::string& risposta) = 0;

  // The same with the program's usual time-out ("[AttesaPipe_usec]").
  int32_t InviaRiceviPipe(int32_t comando, std::string_view dati, std::string& risposta) {
    return InviaRiceviPipe(comando, dati, AttesaPredefinitaUs(), risposta);
  }

  // The last reply's header and payload.
  virtual RecStatoPonte& StatoPonte() = 0;

  // The usual time-out of one request, in µs.
  virtual int32_t AttesaPredefinitaUs() const = 0;
};

// The real pipes to the bridge process.
class CollegamentoPipe final : public CollegamentoPonte {
 public:
  CollegamentoPipe(ModPipe::DatiPipe& dati, const int32_t& attesaPipeUs) : dati_(dati), attesa_(attesaPipeUs) {}

  using CollegamentoPonte::InviaRiceviPipe;
  int32_t InviaRiceviPipe(int32_t comando, std::string_view dati, int32_t attesaUs, std::string& risposta) override {
    return ModPipe::InviaRiceviPipe(dati_, comando, dati, attesaUs, risposta);
  }
  RecStatoPonte& StatoPonte() override { return dati_.StatoPonte; }
  int32_t AttesaPredefinitaUs() const override { return attesa_; }

  ModPipe::DatiPipe& Dati() { return dati_; }

 private:
  ModPipe::DatiPipe& dati_;
  const int32_t& attesa_;  // follows the settings when they are read again
};
