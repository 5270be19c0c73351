#include "main/link/ProgrammazioneEcu.h"

#include <algorithm>
#include <cmath>

#include "common/ComandoEcu.h"
#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/TramaEcu.h"
#include "main/link/TrasferimentiBlocchi.h"
#include "main/link/TrasferimentoEcu.h"

namespace {

const std::string NUL(1, '\0');

int32_t AttesaPipe(int64_t attesaUs) { return static_cast<int32_t>(std::clamp<int64_t>(attesaUs, 0, INT32_MAX)); }

}  // namespace

std::string ProgrammazioneEcu::CollaudoPredefinito() {
  // 42 01 14 30 00, the 16 data bytes, and their true XOR.
  return ModGlobFunct::ConvertiEsadecimaleInTesto("42011430009A02000512091400190106800600040069");
}

std::string ProgrammazioneEcu::TramaScrittura(std::string_view immagine, uint32_t inizio, uint32_t indirizzo) {
  std::string dati;
  dati.push_back('\0');
  dati.push_back(static_cast<char>(indirizzo >> 16 & 0xFF));
  dati.push_back(static_cast<char>(indirizzo >> 8 & 0xFF));
  dati.push_back(static_cast<char>(indirizzo & 0xFF));
  const int64_t da = int64_t{indirizzo} - inizio;
  for (int i = 0; i < RIGA; ++i) {
    const int64_t k = da + i;
    dati.push_back(k >= 0 && k < static_cast<int64_t>(immagine.size()) ? immagine[static_cast<size_t>(k)]
                                                                       : static_cast<char>(0xFF));
  }
  return TramaEcu::Richiesta(CMD_WRT_FLASH_ZONE, dati);
}

bool ProgrammazioneEcu::ImpostaModoDiretto(CollegamentoPonte& ponte, int32_t attesaUs) {
  std::string risposta;
  return ponte.InviaRiceviPipe(PIPE_IMPOSTA_MODO, std::string(1, static_cast<char>(MODO_DIRETTO)), attesaUs,
                               risposta) == 0;
}

ProgrammazioneEcu::ProgrammazioneEcu(CollegamentoPonte& ponte, ModelloEcu& modello, ComandiPendenti& comandi,
                                     const ImpostazioniProgramma& impostazioni, RegistroPagine& registro)
    : ponte_(ponte), modello_(modello), comandi_(comandi), impostazioni_(impostazioni), registro_(registro) {}

bool ProgrammazioneEcu::Pipe(int32_t comando, const std::string& dati, int64_t attesaUs, bool soloPipe) {
  std::string risposta;
  const int32_t r = ponte_.InviaRiceviPipe(comando, dati, AttesaPipe(attesaUs), risposta);
  return r == 0 && (soloPipe || ponte_.StatoPonte().StatoLink == LINK_PONTE_ATTIVO);
}

bool ProgrammazioneEcu::Scambia(const std::string& trama, int64_t attesaUs) {
  risposta_.clear();
  if (trama.empty()) return false;
  std::string r;
  if (ModTrasferimento::ScambiaEcu(ponte_, trama, r, -1, AttesaPipe(attesaUs)) != ModTrasferimento::EsitoScambio::Ok)
    return false;
  // The update takes only a plain "executed": any other status is a refusal here.
  if (TramaEcu::Byte(r, TramaEcu::POS_ESITO) != 0) return false;
  risposta_ = std::move(r);
  return true;
}

bool ProgrammazioneEcu::Ecu(uint8_t comando, const std::string& dati, int64_t attesaUs) {
  return Scambia(TramaEcu::Richiesta(comando, dati), attesaUs);
}

uint8_t ProgrammazioneEcu::LeggiModoLinea() {
  if (!Pipe(PIPE_LEGGI_MODO_LINEA, NUL, ponte_.AttesaPredefinitaUs(), true) || ponte_.StatoPonte().Dati.empty())
    return 0;
  return static_cast<uint8_t>(ponte_.StatoPonte().Dati[0]);
}

void ProgrammazioneEcu::ImpostaModoLinea(uint8_t modo) {
  Pipe(modo == 1 ? PIPE_MODO_LINEA_1 : PIPE_MODO_LINEA_0, NUL, ponte_.AttesaPredefinitaUs(), true);
}

bool ProgrammazioneEcu::ImpostaAttesa(bool lunga) {
  double ms = impostazioni_.AttesaGlobale_usec / 1000.0;
  if (lunga) ms *= impostazioni_.MolAttesaGlobale;
  const auto v = static_cast<uint32_t>(std::clamp(std::nearbyint(ms), 0.0, 65535.0));
  std::string dati{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), '\0', '\0'};
  return Pipe(PIPE_IMPOSTA_ATTESA_GLOBALE, dati, ponte_.AttesaPredefinitaUs(), false);
}

bool ProgrammazioneEcu::LeggiBlocco(int32_t blocco) {
  risposta_.clear();
  if (blocco < 0 || static_cast<size_t>(blocco) >= modello_.TabellaBlocchi.size()) return false;
  const RecBloccoEcu& b = modello_.TabellaBlocchi[static_cast<size_t>(blocco)];
  const std::string richiesta = ModGlobFunct::ConvertiEsadecimaleInTesto(b.Richiesta);
  if (richiesta.size() < 5) return false;
  // The request goes out rebuilt from its command and data, so that a request text
  // with a wrong XOR still reaches the ECU as a sound frame.
  return Ecu(static_cast<uint8_t>(richiesta[3]), richiesta.substr(4, richiesta.size() - 5),
             ponte_.AttesaPredefinitaUs());
}

bool ProgrammazioneEcu::ScriviBlocco2(const ListaScrittura& voci) {
  TrasferimentiBlocchi strada(ponte_, modello_, comandi_, impostazioni_, registro_);
  if (strada.ScriviEVerificaBlocco2(voci)) return true;
  erroreBlocco2_ = strada.UltimoErrore();
  return false;
}

bool ProgrammazioneEcu::EntraProgrammazione() { return Ecu(CMD_SET_ECU_PRG, "", ponte_.AttesaPredefinitaUs()); }

bool ProgrammazioneEcu::CancellaFlash() {
  // One erase frame clears the whole flash; it gets twice the usual time-out.
  return Ecu(CMD_ERASE_FLASH, "", 2 * int64_t{ponte_.AttesaPredefinitaUs()});
}

bool ProgrammazioneEcu::FineProgrammazione() { return Ecu(CMD_WRT_FLASH_END, "", ponte_.AttesaPredefinitaUs()); }

bool ProgrammazioneEcu::ScriviCollaudo(const std::string& k) {
  if (k.size() < 6) return false;
  return Ecu(CMD_WRIT_DCOL, k.substr(5, k.size() - 6), ponte_.AttesaPredefinitaUs());
}

std::string ProgrammazioneEcu::WriteMemoryToTab(std::string_view immagine, uint32_t inizio, uint32_t indirizzo) {
  const std::string trama = TramaScrittura(immagine, inizio, indirizzo);
  const std::string_view dati = std::string_view(trama).substr(8, RIGA);
  if (std::all_of(dati.begin(), dati.end(), [](char b) { return static_cast<uint8_t>(b) == 0xFF; })) return "%OK";
  ++frameInviati_;
  return Scambia(trama, ponte_.AttesaPredefinitaUs()) ? "%OK" : "%KO";
}
