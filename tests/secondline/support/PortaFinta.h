#pragma once
// A scripted line for the second-line port object's tests, on the test's clock: which
// COM ports and how many FTDI devices exist, every byte the tool writes with its time,
// the bytes that arrive (each from a time on), an ECU that answers each complete
// request frame written, and calls that fail with a given system error.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "secondline/link/AccessoPorta.h"
#include "secondline/link/OrologioSecondaLinea.h"

class PortaFinta final : public AccessoPorta {
 public:
  explicit PortaFinta(OrologioSecondaLinea& orologio) : orologio_(orologio) {}

  // ---- the line
  std::set<int> ComPresenti{1};
  uint32_t NumeroFtdi = 0;
  // The ECU: the reply bytes to a complete request frame (empty: no reply). The frame
  // is recognised from 0x41 0x02 and its length byte; other bytes are not frames.
  std::function<std::string(const std::string& richiesta)> Ecu;
  // Called with every byte written, before the frames are looked for.
  std::function<void(uint8_t)> AlByte;
  double RitardoRispostaUs = 0;  // from the request's last byte to the reply's first
  double UsPerByte = 260;        // the reply's pace (38400 baud)
  // Bytes that arrive from now + dopoUs on, one every UsPerByte.
  void Arriva(const std::string& byte, double dopoUs = 0);
  // The next `volte` calls of that name ("StatoCom", "ScriviCom", "LeggiCom",
  // "ApriCom", "ChiudiCom", "ContaFtdi", "ApriFtdi", "StatoCodaFtdi", "ScriviFtdi",
  // "LeggiFtdi", "ImpostaBaudFtdi") fail with that system error.
  void Fallisci(const std::string& chiamata, int errore, int volte = 1);

  // ---- what happened
  struct ByteScritto {
    uint8_t Byte;
    double Quando;
    bool Usb;
  };
  std::vector<ByteScritto> Scritti;
  std::vector<std::string> Aperture;   // the opens asked for: "COM3", "FT0"
  std::vector<std::string> Richieste;  // the complete request frames written
  int SvuotamentiCom = 0;              // purges of a COM port's output
  size_t InArrivo() const;             // bytes arrived and not read
  std::string Scritto() const;         // every byte written, in order

  static constexpr int HANDLE_COM = 40;  // COM n has the handle 40 + n
  static constexpr int HANDLE_FTDI = 70; // device i has the handle 70 + i

  // ---- AccessoPorta
  bool ApriCom(int numero) override;
  int HandleCom() const override { return com_; }
  bool LeggiLineaCom(Piattaforma::ImpostazioniSeriale& linea) override;
  bool ImpostaLineaCom(const Piattaforma::ImpostazioniSeriale& linea) override;
  bool LeggiTempiCom(Piattaforma::TempiSeriale& tempi) override;
  bool ImpostaTempiCom(const Piattaforma::TempiSeriale& tempi) override;
  bool StatoCom(Piattaforma::StatoCodaSeriale& stato) override;
  bool LeggiCom(void* buf, uint32_t n, uint32_t& letti) override;
  bool ScriviCom(uint8_t byte, uint32_t& scritti) override;
  bool SvuotaCom(uint32_t azioni) override;
  bool ChiudiCom() override;
  int UltimoErroreCom() const override { return errore_; }

  Piattaforma::StatoFtdi ContaFtdi(uint32_t& numero) override;
  Piattaforma::StatoFtdi ApriFtdi(uint32_t indice) override;
  int HandleFtdi() const override { return ftdi_; }
  Piattaforma::StatoFtdi ImpostaBaudFtdi(uint32_t baud) override;
  Piattaforma::StatoFtdi ImpostaCaratteristicheFtdi(uint8_t, uint8_t, uint8_t) override { return Ok(); }
  Piattaforma::StatoFtdi ImpostaFlussoFtdi(uint16_t, uint8_t, uint8_t) override { return Ok(); }
  Piattaforma::StatoFtdi ImpostaTempiFtdi(uint32_t, uint32_t) override { return Ok(); }
  Piattaforma::StatoFtdi ImpostaCaratteriFtdi(uint8_t, bool, uint8_t, bool) override { return Ok(); }
  Piattaforma::StatoFtdi StatoCodaFtdi(uint32_t& inRicezione) override;
  Piattaforma::StatoFtdi LeggiFtdi(void* buf, uint32_t n, uint32_t& letti) override;
  Piattaforma::StatoFtdi ScriviFtdi(uint8_t byte, uint32_t& scritti) override;
  Piattaforma::StatoFtdi SvuotaFtdi(uint32_t maschera) override;
  Piattaforma::StatoFtdi ChiudiFtdi() override;
  int UltimoErroreFtdi() const override { return errore_; }

  // The line settings the tool gave the COM port.
  Piattaforma::ImpostazioniSeriale Linea;
  Piattaforma::TempiSeriale Tempi;

 private:
  bool Fallita(const std::string& chiamata);
  Piattaforma::StatoFtdi Ok() {
    errore_ = 0;
    return Piattaforma::FT_OK;
  }
  void Scrivi(uint8_t byte, bool usb);
  size_t Disponibili() const;
  std::string Leggi(size_t n);
  void ScartaArrivati();

  OrologioSecondaLinea& orologio_;
  struct ByteInArrivo {
    uint8_t Byte;
    double Da;
  };
  std::deque<ByteInArrivo> arrivo_;
  std::map<std::string, std::pair<int, int>> guasti_;  // call -> (errno, times)
  std::string trama_;                                  // request being written
  int com_ = -1;
  int ftdi_ = -1;
  int errore_ = 0;
};
