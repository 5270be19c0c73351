#include "secondline/link/AccessoPorta.h"

using Piattaforma::EsitoSeriale;
using Piattaforma::StatoFtdi;

bool AccessoPortaSistema::ApriCom(int numero) { return porta_.Apri(numero) == EsitoSeriale::Ok; }

bool AccessoPortaSistema::LeggiLineaCom(Piattaforma::ImpostazioniSeriale& linea) {
  return porta_.LeggiImpostazioni(linea) == EsitoSeriale::Ok;
}

bool AccessoPortaSistema::ImpostaLineaCom(const Piattaforma::ImpostazioniSeriale& linea) {
  return porta_.Imposta(linea) == EsitoSeriale::Ok;
}

bool AccessoPortaSistema::LeggiTempiCom(Piattaforma::TempiSeriale& tempi) {
  return porta_.LeggiTempi(tempi) == EsitoSeriale::Ok;
}

bool AccessoPortaSistema::ImpostaTempiCom(const Piattaforma::TempiSeriale& tempi) {
  return porta_.ImpostaTempi(tempi) == EsitoSeriale::Ok;
}

bool AccessoPortaSistema::StatoCom(Piattaforma::StatoCodaSeriale& stato) {
  return porta_.Stato(stato) == EsitoSeriale::Ok;
}

bool AccessoPortaSistema::LeggiCom(void* buf, uint32_t n, uint32_t& letti) {
  size_t l = 0;
  const bool ok = porta_.Leggi(buf, n, l) == EsitoSeriale::Ok;
  letti = static_cast<uint32_t>(l);
  return ok;
}

bool AccessoPortaSistema::ScriviCom(uint8_t byte, uint32_t& scritti) {
  size_t s = 0;
  const bool ok = porta_.Scrivi(&byte, 1, s) == EsitoSeriale::Ok;
  scritti = static_cast<uint32_t>(s);
  return ok;
}

bool AccessoPortaSistema::SvuotaCom(uint32_t azioni) { return porta_.Svuota(azioni) == EsitoSeriale::Ok; }

bool AccessoPortaSistema::ChiudiCom() { return porta_.Chiudi() == EsitoSeriale::Ok; }

StatoFtdi AccessoPortaSistema::ContaFtdi(uint32_t& numero) { return Piattaforma::DispositiviFtdi::Conta(numero); }

StatoFtdi AccessoPortaSistema::ApriFtdi(uint32_t indice) { return ftdi_.Apri(indice); }

StatoFtdi AccessoPortaSistema::ImpostaBaudFtdi(uint32_t baud) { return ftdi_.ImpostaBaud(baud); }

StatoFtdi AccessoPortaSistema::ImpostaCaratteristicheFtdi(uint8_t bitDati, uint8_t bitStop, uint8_t parita) {
  return ftdi_.ImpostaCaratteristiche(bitDati, bitStop, parita);
}

StatoFtdi AccessoPortaSistema::ImpostaFlussoFtdi(uint16_t flusso, uint8_t xon, uint8_t xoff) {
  return ftdi_.ImpostaControlloFlusso(flusso, xon, xoff);
}

StatoFtdi AccessoPortaSistema::ImpostaTempiFtdi(uint32_t letturaMs, uint32_t scritturaMs) {
  return ftdi_.ImpostaTempi(letturaMs, scritturaMs);
}

StatoFtdi AccessoPortaSistema::ImpostaCaratteriFtdi(uint8_t evento, bool eventoAttivo, uint8_t errore,
                                                    bool erroreAttivo) {
  return ftdi_.ImpostaCaratteri(evento, eventoAttivo, errore, erroreAttivo);
}

StatoFtdi AccessoPortaSistema::StatoCodaFtdi(uint32_t& inRicezione) { return ftdi_.StatoCoda(inRicezione); }

StatoFtdi AccessoPortaSistema::LeggiFtdi(void* buf, uint32_t n, uint32_t& letti) { return ftdi_.Leggi(buf, n, letti); }

StatoFtdi AccessoPortaSistema::ScriviFtdi(uint8_t byte, uint32_t& scritti) { return ftdi_.Scrivi(&byte, 1, scritti); }

StatoFtdi AccessoPortaSistema::SvuotaFtdi(uint32_t maschera) { return ftdi_.Svuota(maschera); }

StatoFtdi AccessoPortaSistema::ChiudiFtdi() { return ftdi_.Chiudi(); }
