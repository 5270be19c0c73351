/*
 * Builds, checks and cuts apart the frames that pass between the main tool and the bridge, keeping
 * no state between calls. CodificaRichiesta and CodificaRisposta make the outgoing bytes. On the
 * way in, EstraiTrama takes one frame off the caller's buffer, and ScomponiRichiesta or
 * DecodificaRisposta then compares the length field with the real size again before using the
 * rest.
 */
#include "common/ProtocolloPipe.h"

namespace ProtocolloPipe {
namespace {

// The cast matters where char is signed: a byte such as 0xC8 would otherwise count as -56 and
// spoil the length sums. The index is not checked here, so callers test the size first.
uint8_t B(std::string_view s, size_t i) { return static_cast<uint8_t>(s[i]); }

// The payload bytes a command needs before it can be carried out.
size_t DatiRichiesti(int32_t comando) {
  switch (comando) {
    case PIPE_CONNETTI:
    case PIPE_IMPOSTA_MODO:
    case PIPE_LEGGI_MESSAGGIO:
    case PIPE_SCARICA_LOG:
    case PIPE_IMPOSTA_ATTESA_GLOBALE:
    case PIPE_IMPOSTA_ATTESA_BYTE:
    case PIPE_IMPOSTA_IDENTIFICAZIONE:
    case PIPE_CERCA_COM:
    case PIPE_PROCESSO_PADRE: return 1;
    case PIPE_ABILITA_MESSAGGIO: return 2;
    // Unknown codes land here too, but ScomponiRichiesta has refused them before it asks.
    default: return 0;
  }
}

}  // namespace

bool ComandoNoto(int32_t comando) { return comando >= 0 && comando <= 17 && comando != 12; }

std::optional<std::string> CodificaRichiesta(int32_t comando, std::string_view dati) {
  if (comando < 0 || comando > 255 || dati.size() > DATI_MASSIMI) return std::nullopt;
  size_t n = LUNGHEZZA_INTESTAZIONE + dati.size();
  std::string t(LUNGHEZZA_INTESTAZIONE, '\0');
  // A 292-byte payload gives n = 300 = 0x012C, written 2C 01 here and 01 2C in a reply. The size
  // check above keeps n within 16 bits.
  t[0] = static_cast<char>(n & 0xFF);
  t[1] = static_cast<char>(n >> 8);
  t[2] = static_cast<char>(comando);
  t.append(dati);
  return t;
}

std::string CodificaRisposta(int32_t comando, uint8_t statoLink, uint8_t riservato, uint8_t modo, uint8_t porta,
                             uint8_t esito, std::string_view dati) {
  if (dati.size() > DATI_MASSIMI) dati = dati.substr(0, DATI_MASSIMI);
  size_t n = LUNGHEZZA_INTESTAZIONE + dati.size();
  std::string t(LUNGHEZZA_INTESTAZIONE, '\0');
  t[0] = static_cast<char>(n >> 8);
  t[1] = static_cast<char>(n & 0xFF);
  t[2] = static_cast<char>(comando >= 0 && comando <= 255 ? comando : 0);
  t[3] = static_cast<char>(statoLink);
  t[4] = static_cast<char>(riservato);
  t[5] = static_cast<char>(modo);
  t[6] = static_cast<char>(porta);
  t[7] = static_cast<char>(esito);
  t.append(dati);
  return t;
}

size_t LunghezzaRichiesta(std::string_view trama) {
  return trama.size() < 2 ? 0 : B(trama, 0) + 256u * B(trama, 1);
}

size_t LunghezzaRisposta(std::string_view trama) {
  return trama.size() < 2 ? 0 : 256u * B(trama, 0) + B(trama, 1);
}

CodiceEsitoPipe ScomponiRichiesta(std::string_view richiesta, int32_t& comando, std::string& dati) {
  comando = -1;
  dati.clear();
  // A frame that EstraiTrama gave back as Malformata is refused here as well, since its length
  // field is below 8.
  if (richiesta.size() < LUNGHEZZA_INTESTAZIONE || LunghezzaRichiesta(richiesta) != richiesta.size()) {
    return ESITO_PIPE_TRAMA;
  }
  // Set before the remaining checks, so a caller can still name the command when the result is
  // ESITO_PIPE_COMANDO or ESITO_PIPE_DATI.
  comando = B(richiesta, 2);
  if (!ComandoNoto(comando)) return ESITO_PIPE_COMANDO;
  std::string_view resto = richiesta.substr(LUNGHEZZA_INTESTAZIONE);
  if (resto.size() < DatiRichiesti(comando)) return ESITO_PIPE_DATI;
  switch (comando) {
    case PIPE_CONNETTI:
    case PIPE_IMPOSTA_MODO: dati = resto.substr(0, 1); break;
    case PIPE_ABILITA_MESSAGGIO: dati = resto.substr(0, 2); break;
    case PIPE_ESCI:
    case PIPE_CHIUDI_PORTA:
    case PIPE_ELENCA_USB: break;
    default: dati = resto; break;
  }
  return ESITO_PIPE_OK;
}

int32_t DecodificaRisposta(std::string_view risposta, RecRispostaPipe& esito) {
  esito.Dati.clear();
  if (risposta.size() < LUNGHEZZA_INTESTAZIONE || LunghezzaRisposta(risposta) != risposta.size()) {
    // Only Comando and Dati change on this path; the other fields keep what the caller's record
    // held before.
    esito.Comando = -1;
    return 1;
  }
  esito.Lunghezza = static_cast<uint16_t>(risposta.size());
  esito.Comando = B(risposta, 2);
  esito.StatoLink = B(risposta, 3);
  esito.Riservato = B(risposta, 4);
  esito.Modo = B(risposta, 5);
  esito.Porta = B(risposta, 6);
  esito.Esito = B(risposta, 7);
  // The echo comes from one unsigned byte, so no lower bound is needed. Code 12 passes this test
  // and ends in the default case with empty Dati.
  if (esito.Comando > 17) return 2;
  std::string_view resto = risposta.substr(LUNGHEZZA_INTESTAZIONE);
  switch (esito.Comando) {
    case PIPE_ECO:
    case PIPE_LEGGI_MESSAGGIO:
    case PIPE_SCARICA_LOG:
    case PIPE_IMPOSTA_ATTESA_GLOBALE:
    case PIPE_IMPOSTA_IDENTIFICAZIONE:
    case PIPE_CERCA_COM:
    case PIPE_PROCESSO_PADRE:
    case PIPE_MODO_LINEA_1:
    case PIPE_MODO_LINEA_0:
    case PIPE_LEGGI_MODO_LINEA: esito.Dati = resto; return 0;
    // On an empty payload substr(0, 1) yields an empty view, so a missing byte is no error here,
    // unlike for echo 4.
    case PIPE_CONNETTI: esito.Dati = resto.substr(0, 1); return 0;
    case PIPE_IMPOSTA_MODO:
      if (resto.empty()) return 3;
      esito.Dati = resto.substr(0, 1);
      return 0;
    case PIPE_ABILITA_MESSAGGIO:
      if (resto.size() < 2) return 3;
      esito.Dati = resto.substr(0, 2);
      return 0;
    default: return 0;
  }
}

EsitoEstrazione EstraiTrama(std::string& buffer, bool risposta, std::string& trama) {
  trama.clear();
  if (buffer.size() < 2) return EsitoEstrazione::Incompleta;
  size_t n = risposta ? LunghezzaRisposta(buffer) : LunghezzaRichiesta(buffer);
  // A length of 0 would cut nothing and leave a reading loop on the same bytes forever, so the
  // whole buffer is handed over instead.
  if (n < LUNGHEZZA_INTESTAZIONE) {
    trama.swap(buffer);
    buffer.clear();
    return EsitoEstrazione::Malformata;
  }
  if (buffer.size() < n) return EsitoEstrazione::Incompleta;
  // Bytes after the frame stay in the buffer: with two 10-byte frames in it, the first call leaves
  // 10 bytes for the next.
  trama = buffer.substr(0, n);
  buffer.erase(0, n);
  return EsitoEstrazione::Trama;
}

uint32_t ValoreDueByte(std::string_view dati) {
  uint32_t v = 0;
  if (!dati.empty()) v = B(dati, 0);
  if (dati.size() > 1) v += 256u * B(dati, 1);
  return v;
}

std::string QuattroByte(uint32_t valore) {
  std::string s(4, '\0');
  // 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((valore >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace ProtocolloPipe
