// The pipe between the main tool and the bridge, both ends of it: the bridge's check
// of a request, the tool's check of a reply, and the cutting of frames off a byte
// stream. A request or reply that passes its check is encoded again and must check
// the same way; the frames cut off a stream put back together give the stream.
#include "common/ProtocolloPipe.h"
#include "tests/fuzz/SupportoFuzz.h"

using namespace ProtocolloPipe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t n) {
  const std::string_view testo = Fuzz::Testo(dati, n);

  // The bridge's side.
  int32_t comando = 0;
  std::string carico;
  if (ScomponiRichiesta(testo, comando, carico) == ESITO_PIPE_OK) {
    std::optional<std::string> di_nuovo = CodificaRichiesta(comando, carico);
    Fuzz::Verifica(di_nuovo.has_value(), "a checked request encodes");
    int32_t comando2 = 0;
    std::string carico2;
    Fuzz::Verifica(
        ScomponiRichiesta(*di_nuovo, comando2, carico2) == ESITO_PIPE_OK && comando2 == comando && carico2 == carico,
        "request round trip");
  }

  // The tool's side.
  RecRispostaPipe r;
  if (DecodificaRisposta(testo, r) == 0) {
    Fuzz::Verifica(r.Comando >= 0 && r.Comando <= 17, "reply echo in range");
    const std::string di_nuovo =
        CodificaRisposta(r.Comando, r.StatoLink, r.Riservato, r.Modo, r.Porta, r.Esito, r.Dati);
    RecRispostaPipe r2;
    Fuzz::Verifica(
        DecodificaRisposta(di_nuovo, r2) == 0 && r2.Comando == r.Comando && r2.Esito == r.Esito && r2.Dati == r.Dati,
        "reply round trip");
  }

  // A stream cut into frames, as either end reads it.
  for (bool risposta : {false, true}) {
    std::string buffer(testo), trama, rimesso;
    for (;;) {
      EsitoEstrazione e = EstraiTrama(buffer, risposta, trama);
      if (e == EsitoEstrazione::Incompleta) break;
      Fuzz::Verifica(!trama.empty(), "a cut frame holds bytes");
      rimesso += trama;
    }
    Fuzz::Verifica(rimesso + buffer == testo, "the frames and the rest give the stream back");
  }
  return 0;
}
