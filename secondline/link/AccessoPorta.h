#pragma once
// The serial-port and FTDI-driver calls of the second-line tool's port object, one
// for each call the tool makes of the system's serial interface (open, line and
// time-out settings, queue query with the line errors, read, write, purge, close) and
// of the FTDI driver (device count, open by index, baud, data characteristics, flow
// control, time-outs, event characters, queue status, read, write, purge, close).
// The port object (ClsComm) makes exactly these calls and traces their failures; the
// program uses AccessoPortaSistema over our platform layer, the link's tests a
// scripted line of their own.
//
// At most one COM port and one FTDI device are open at a time. Each call reports
// success or failure; the system error of the last call (errno, 0 after a success) is
// what the port object traces as the system's error code.

#include <cstdint>

#include "common/platform/DispositiviFtdi.h"
#include "common/platform/PortaSeriale.h"

class AccessoPorta {
 public:
  virtual ~AccessoPorta() = default;

  // ---- COM port, by the suite's COM-number rule (common/platform/PortaSeriale.h)
  // Opens COM n for this process alone; false when it cannot (no such port, busy).
  virtual bool ApriCom(int numero) = 0;
  // The open port's handle number; -1 when none is open.
  virtual int HandleCom() const = 0;
  virtual bool LeggiLineaCom(Piattaforma::ImpostazioniSeriale& linea) = 0;
  virtual bool ImpostaLineaCom(const Piattaforma::ImpostazioniSeriale& linea) = 0;
  virtual bool LeggiTempiCom(Piattaforma::TempiSeriale& tempi) = 0;
  virtual bool ImpostaTempiCom(const Piattaforma::TempiSeriale& tempi) = 0;
  // The line errors since the last query and the bytes in both queues.
  virtual bool StatoCom(Piattaforma::StatoCodaSeriale& stato) = 0;
  // Reads up to n bytes within the port's read time-outs.
  virtual bool LeggiCom(void* buf, uint32_t n, uint32_t& letti) = 0;
  // Writes one byte within the port's write time-outs.
  virtual bool ScriviCom(uint8_t byte, uint32_t& scritti) = 0;
  // Piattaforma::SvuotaSeriale actions.
  virtual bool SvuotaCom(uint32_t azioni) = 0;
  // Closes the open port. The handle is given back even when the close reports an
  // error; HandleCom tells whether a port is still held.
  virtual bool ChiudiCom() = 0;
  virtual int UltimoErroreCom() const = 0;

  // ---- FTDI devices (common/platform/DispositiviFtdi.h)
  virtual Piattaforma::StatoFtdi ContaFtdi(uint32_t& numero) = 0;
  virtual Piattaforma::StatoFtdi ApriFtdi(uint32_t indice) = 0;
  // The open device's handle number; -1 when none is open.
  virtual int HandleFtdi() const = 0;
  virtual Piattaforma::StatoFtdi ImpostaBaudFtdi(uint32_t baud) = 0;
  virtual Piattaforma::StatoFtdi ImpostaCaratteristicheFtdi(uint8_t bitDati, uint8_t bitStop, uint8_t parita) = 0;
  virtual Piattaforma::StatoFtdi ImpostaFlussoFtdi(uint16_t flusso, uint8_t xon, uint8_t xoff) = 0;
  virtual Piattaforma::StatoFtdi ImpostaTempiFtdi(uint32_t letturaMs, uint32_t scritturaMs) = 0;
  virtual Piattaforma::StatoFtdi ImpostaCaratteriFtdi(uint8_t evento, bool eventoAttivo, uint8_t errore,
                                                      bool erroreAttivo) = 0;
  virtual Piattaforma::StatoFtdi StatoCodaFtdi(uint32_t& inRicezione) = 0;
  virtual Piattaforma::StatoFtdi LeggiFtdi(void* buf, uint32_t n, uint32_t& letti) = 0;
  virtual Piattaforma::StatoFtdi ScriviFtdi(uint8_t byte, uint32_t& scritti) = 0;
  // Piattaforma::SvuotaFtdi bits.
  virtual Piattaforma::StatoFtdi SvuotaFtdi(uint32_t maschera) = 0;
  virtual Piattaforma::StatoFtdi ChiudiFtdi() = 0;
  virtual int UltimoErroreFtdi() const = 0;
};

// The calls through the platform layer: Piattaforma::PortaSeriale and
// Piattaforma::DispositivoFtdi (GSK_PORTE_DIR and GSK_FTDI_DIR apply).
class AccessoPortaSistema final : public AccessoPorta {
 public:
  bool ApriCom(int numero) override;
  int HandleCom() const override { return porta_.Descrittore(); }
  bool LeggiLineaCom(Piattaforma::ImpostazioniSeriale& linea) override;
  bool ImpostaLineaCom(const Piattaforma::ImpostazioniSeriale& linea) override;
  bool LeggiTempiCom(Piattaforma::TempiSeriale& tempi) override;
  bool ImpostaTempiCom(const Piattaforma::TempiSeriale& tempi) override;
  bool StatoCom(Piattaforma::StatoCodaSeriale& stato) override;
  bool LeggiCom(void* buf, uint32_t n, uint32_t& letti) override;
  bool ScriviCom(uint8_t byte, uint32_t& scritti) override;
  bool SvuotaCom(uint32_t azioni) override;
  bool ChiudiCom() override;
  int UltimoErroreCom() const override { return porta_.UltimoErrore(); }

  Piattaforma::StatoFtdi ContaFtdi(uint32_t& numero) override;
  Piattaforma::StatoFtdi ApriFtdi(uint32_t indice) override;
  int HandleFtdi() const override { return ftdi_.Descrittore(); }
  Piattaforma::StatoFtdi ImpostaBaudFtdi(uint32_t baud) override;
  Piattaforma::StatoFtdi ImpostaCaratteristicheFtdi(uint8_t bitDati, uint8_t bitStop, uint8_t parita) override;
  Piattaforma::StatoFtdi ImpostaFlussoFtdi(uint16_t flusso, uint8_t xon, uint8_t xoff) override;
  Piattaforma::StatoFtdi ImpostaTempiFtdi(uint32_t letturaMs, uint32_t scritturaMs) override;
  Piattaforma::StatoFtdi ImpostaCaratteriFtdi(uint8_t evento, bool eventoAttivo, uint8_t errore,
                                              bool erroreAttivo) override;
  Piattaforma::StatoFtdi StatoCodaFtdi(uint32_t& inRicezione) override;
  Piattaforma::StatoFtdi LeggiFtdi(void* buf, uint32_t n, uint32_t& letti) override;
  Piattaforma::StatoFtdi ScriviFtdi(uint8_t byte, uint32_t& scritti) override;
  Piattaforma::StatoFtdi SvuotaFtdi(uint32_t maschera) override;
  Piattaforma::StatoFtdi ChiudiFtdi() override;
  int UltimoErroreFtdi() const override { return ftdi_.UltimoErrore(); }

 private:
  Piattaforma::PortaSeriale porta_;
  Piattaforma::DispositivoFtdi ftdi_;
};
