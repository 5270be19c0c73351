#pragma once
// The ECU side of the firmware update: every bridge request and ECU frame the update
// sends (direct mode, line mode, reply windows, block reads, programming mode, erase,
// the 128-byte write frames, end of programming, production data back) and the
// block-2 writes, which go through the one write-and-verify road. The update's flow,
// its page and its files stay with the caller; this knows frames, not windows.
//
// An ECU exchange counts as good only when the reply is the ECU's intact frame of the
// same command (ModTrasferimento::ScambiaEcu) with status 0: a refused write frame is
// a refused write.

#include <cstdint>
#include <string>
#include <string_view>

#include "main/link/CollegamentoPonte.h"
#include "main/link/ComandiPendenti.h"
#include "main/link/ImpostazioniProgramma.h"
#include "main/link/ModelloEcu.h"
#include "main/link/RegistroPagine.h"

class ProgrammazioneEcu {
 public:
  static constexpr int RIGA = 128;  // image bytes of one write frame

  // The production data an ECU gets back when its own could not be read: a whole
  // block-5 reply frame (16 data bytes).
  static std::string CollaudoPredefinito();

  // The 137-byte write frame: 41 02 87 08, the address as four bytes most significant
  // first, the 128 image bytes from the address (the image starting at `inizio`, 0xFF
  // outside it), the XOR of the 136 before.
  static std::string TramaScrittura(std::string_view immagine, uint32_t inizio, uint32_t indirizzo);

  // The bridge put in direct mode for the update, before it starts: PIPE_IMPOSTA_MODO
  // with MODO_DIRETTO under the reply window given. True when the pipe exchange
  // succeeded (the link status does not matter); the mode is not given back here.
  static bool ImpostaModoDiretto(CollegamentoPonte& ponte, int32_t attesaUs);

  ProgrammazioneEcu(CollegamentoPonte& ponte, ModelloEcu& modello, ComandiPendenti& comandi,
                    const ImpostazioniProgramma& impostazioni, RegistroPagine& registro);

  // The bridge's line mode (0 when it could not be read), and a line mode set (1, or
  // 0 for any other value); the link status does not matter for either.
  uint8_t LeggiModoLinea();
  void ImpostaModoLinea(uint8_t modo);
  // The bridge's reply window: "[AttesaGlobale_usec]" / 1000 ms, times
  // "[MolAttesaGlobale]" when long. True when the bridge took it with the link up.
  bool ImpostaAttesa(bool lunga);

  // Block n's read request; true with the reply frame in Risposta().
  bool LeggiBlocco(int32_t blocco);
  // Block 2 through the write-and-verify road with the list given; why it failed in
  // UltimoErroreBlocco2().
  bool ScriviBlocco2(const ListaScrittura& voci);

  bool EntraProgrammazione();  // CMD_SET_ECU_PRG
  bool CancellaFlash();        // CMD_ERASE_FLASH, under twice the usual time-out
  bool FineProgrammazione();   // CMD_WRT_FLASH_END
  // CMD_WRIT_DCOL with the data bytes of a block-5 reply frame; false for a frame
  // too short to hold any.
  bool ScriviCollaudo(const std::string& rispostaBlocco5);

  // The write frame for the 128 image bytes from the address: "%OK" when accepted or
  // skipped (all 0xFF, nothing sent), "%KO" when refused.
  std::string WriteMemoryToTab(std::string_view immagine, uint32_t inizio, uint32_t indirizzo);

  // The last good ECU reply frame ("" after a failed exchange).
  const std::string& Risposta() const { return risposta_; }
  const std::string& UltimoErroreBlocco2() const { return erroreBlocco2_; }
  // The write frames sent since the count was last reset.
  int FrameInviati() const { return frameInviati_; }
  void AzzeraFrameInviati() { frameInviati_ = 0; }

 private:
  bool Pipe(int32_t comando, const std::string& dati, int64_t attesaUs, bool soloPipe);
  bool Scambia(const std::string& trama, int64_t attesaUs);
  bool Ecu(uint8_t comando, const std::string& dati, int64_t attesaUs);

  CollegamentoPonte& ponte_;
  ModelloEcu& modello_;
  ComandiPendenti& comandi_;
  const ImpostazioniProgramma& impostazioni_;
  RegistroPagine& registro_;
  std::string risposta_;
  std::string erroreBlocco2_;
  int frameInviati_ = 0;
};
