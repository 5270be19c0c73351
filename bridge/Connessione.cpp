#include "bridge/Connessione.h"

#include <string>
#include <vector>

#include "bridge/ModCom.h"
#include "bridge/ModGlobFunct.h"
#include "bridge/ModMain.h"
#include "bridge/TracciaPorta.h"
#include "common/ComandoEcu.h"
#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"

namespace Ponte {
namespace ModCom {
namespace {

constexpr size_t TESTA_IDENTITA = 12;  // characters before the identity's words
constexpr size_t LUNGHEZZA_BOOT = 6;
constexpr int16_t RESEND_CONNESSIONE = 2;
constexpr int PRIMA_COM = 1;
constexpr int ULTIMA_COM = 100;

std::vector<std::string_view> Parole(std::string_view s) {
  std::vector<std::string_view> parti;
  size_t inizio = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ' ') {
      parti.push_back(s.substr(inizio, i - inizio));
      inizio = i + 1;
    }
  }
  return parti;
}

// Words 2 and 3 after the first 12 characters, equal and not empty on both sides.
bool ParoleCorrispondono(std::string_view risposta, std::string_view attesa) {
  if (risposta.size() <= TESTA_IDENTITA || attesa.size() <= TESTA_IDENTITA) return false;
  auto r = Parole(risposta.substr(TESTA_IDENTITA));
  auto a = Parole(attesa.substr(TESTA_IDENTITA));
  if (r.size() < 3 || a.size() < 3) return false;
  for (size_t k = 1; k <= 2; ++k) {
    if (r[k].empty() || a[k].empty() || r[k] != a[k]) return false;
  }
  return true;
}

// One attempt on the port PortaCom / IndiceUsb names.
bool Tentativo(ContestoPonte& c, const std::string& identificazione) {
  if (!ApriPorta(c)) {
    ChiudiPorta(c);
    return false;
  }
  if (!InviaRiceviEcu(c, identificazione, c.RispostaIdentificazione, 0) ||
      !IdentificazioneCorrisponde(c.RispostaIdentificazione, c.IdentificazioneAttesa)) {
    ChiudiPorta(c);
    return false;
  }
  if (RispostaBootCorta(c.RispostaIdentificazione)) {
    // No application firmware: nothing to poll, every transfer goes straight to the ECU.
    c.Modo = MODO_DIRETTO;
  } else {
    for (size_t i = 0; i < c.TabellaPolling.size(); ++i) {
      if (c.TabellaPolling[i].Abilitato == 0 || ModGlobFunct::DisabilitaVoceSenzaRichiesta(c, i)) continue;
      const std::string trama = c.TabellaPolling[i].Comando;
      std::string risposta;
      // A failed read has closed the port: reporting this connect as good would
      // leave the main tool talking to a closed port.
      if (!InviaRiceviEcu(c, trama, risposta, 0)) {
        ChiudiPorta(c);
        return false;
      }
      ModGlobFunct::ScomponiMessaggio(c, trama, risposta);
    }
    const double ora = ::ModGlobFunct::LeggiTempoMicrosecondi();
    for (RecMessaggioPolling& e : c.TabellaPolling) {
      if (e.Abilitato != 0) e.ScadenzaUsec = ora + e.PeriodoMs * 1000.0;
    }
  }
  ScriviPortCom(c, c.Cartella + "\\PortCom.ini");
  return true;
}

// One port of the scan.
struct RecPortaScansione {
  int32_t Numero = 0;
  std::string Handle = "-1";  // the open handle as decimal text; "-1" when not open
  std::string Risposta;
  Piattaforma::PortaSeriale Porta;
};

}  // namespace

std::string RichiestaIdentificazione(int32_t modoProtocollo) {
  return TramaEcu::Richiesta(CMD_READ_FIRMWARE, std::string(modoProtocollo == 2 ? 11 : 54, '\0'));
}

bool RispostaBootCorta(std::string_view r) {
  // The status byte varies with the boot loader; the checksum must still be right,
  // or noise on an unrelated port would pass for our ECU.
  return r.size() == LUNGHEZZA_BOOT && LeggiPrimoByte(r) == TramaEcu::INIZIO_RISPOSTA &&
         LeggiSecondoByte(r) == TramaEcu::INDIRIZZO_RISPOSTA && LeggiTerzoByte(r) == 0x04 &&
         TramaEcu::Byte(r, 4) == CMD_READ_FIRMWARE && ModBlck::CalcolaXor(r) == 0;
}

std::vector<std::string> DividiIdentita(std::string_view attesa) {
  std::vector<std::string> voci;
  size_t pos = 0;
  for (;;) {
    std::string_view resto = attesa.substr(pos);
    const uint8_t testa = LeggiPrimoByte(resto);
    if (resto.size() >= 3 && (testa == TramaEcu::INIZIO_RISPOSTA || testa == TramaEcu::INIZIO_RISPOSTA_ALTERNATIVO) &&
        LeggiSecondoByte(resto) == TramaEcu::INDIRIZZO_RISPOSTA) {
      const size_t lunghezza = static_cast<size_t>(LeggiTerzoByte(resto)) + 2;
      if (resto.size() == lunghezza) {
        voci.emplace_back(resto);
        return voci;
      }
      if (resto.size() > lunghezza + 1 && resto.substr(lunghezza, 2) == "//") {
        voci.emplace_back(resto.substr(0, lunghezza));
        pos += lunghezza + 2;
        continue;
      }
    }
    const size_t separatore = resto.find("//");
    if (separatore == std::string_view::npos) {
      voci.emplace_back(resto);
      return voci;
    }
    voci.emplace_back(resto.substr(0, separatore));
    pos += separatore + 2;
  }
}

bool IdentificazioneCorrisponde(std::string_view risposta, std::string_view attesa) {
  if (RispostaBootCorta(risposta)) return true;
  for (const std::string& voce : DividiIdentita(attesa)) {
    if (ParoleCorrispondono(risposta, voce)) return true;
  }
  return false;
}

bool ScriviPortCom(ContestoPonte& c, const std::string& percorso) {
  std::string errore;
  if (Piattaforma::ScriviFileAtomico(percorso, " " + std::to_string(c.PortaCom) + " \r\n", &errore)) return true;
  ScriviLogRxTx(c, "ScriviPortCom Error ", errore);
  return false;
}

int32_t CercaCentralinaSuCom(ContestoPonte& c, const std::string& idAtteso, std::string& risposta) {
  int32_t trovata = -1;
  risposta.clear();
  const std::string richiesta = RichiestaIdentificazione(c.Impostazioni.ModoProtocollo);
  const auto& tx = ModCript::TabellaTx();
  const auto& rx = ModCript::TabellaRx();
  std::vector<RecPortaScansione> porte(ULTIMA_COM - PRIMA_COM + 1);

  // Open phase: every port that exists and takes the settings, its input emptied.
  for (int n = PRIMA_COM; n <= ULTIMA_COM; ++n) {
    RecPortaScansione& p = porte[static_cast<size_t>(n - PRIMA_COM)];
    p.Numero = n;
    if (p.Porta.Apri(n) != Piattaforma::EsitoSeriale::Ok) continue;
    std::string chiamata;
    Piattaforma::StatoCodaSeriale stato;
    bool pronta = TracciaPorta::ImpostaPortaCom(p.Porta, c.Impostazioni, chiamata) &&
                  p.Porta.Stato(stato) == Piattaforma::EsitoSeriale::Ok;
    if (pronta && stato.InIngresso > 0) {
      std::string scarto(stato.InIngresso, '\0');
      size_t letti = 0;
      pronta = p.Porta.Leggi(scarto.data(), scarto.size(), letti) == Piattaforma::EsitoSeriale::Ok;
    }
    if (!pronta) {
      p.Porta.Chiudi();
      continue;
    }
    p.Handle = std::to_string(p.Porta.Descrittore());
  }

  // Send phase: the whole request to every open port, byte by byte.
  for (RecPortaScansione& p : porte) {
    if (!p.Porta.Aperta()) continue;
    for (char ch : richiesta) {
      const uint8_t b = tx[static_cast<uint8_t>(ch)];
      size_t scritti = 0;
      p.Porta.Scrivi(&b, 1, scritti);
      ::ModGlobFunct::AttendiMicrosecondi(c.Impostazioni.AttesaByteTx_usec);
    }
  }

  // One reply window for all of them (the configured one).
  ::ModGlobFunct::AttendiMicrosecondi(c.Impostazioni.AttesaGlobale_usec);

  // Read phase: each port judged on what has arrived by now.
  for (RecPortaScansione& p : porte) {
    if (!p.Porta.Aperta()) continue;
    Piattaforma::StatoCodaSeriale stato;
    if (p.Porta.Stato(stato) != Piattaforma::EsitoSeriale::Ok || stato.InIngresso == 0) continue;
    std::string buf(stato.InIngresso, '\0');
    size_t letti = 0;
    p.Porta.Leggi(buf.data(), buf.size(), letti);
    for (size_t i = 0; i < letti; ++i) p.Risposta.push_back(static_cast<char>(rx[static_cast<uint8_t>(buf[i])]));
    if (IdentificazioneCorrisponde(p.Risposta, idAtteso)) {
      trovata = p.Numero;
      risposta = p.Risposta;
      break;
    }
  }

  // Close phase.
  for (RecPortaScansione& p : porte) {
    if (p.Porta.Aperta()) p.Porta.Chiudi();
    p.Handle = "-1";
  }
  return trovata;
}

}  // namespace ModCom

namespace ModMain {

int32_t ConnettiCentralina(ContestoPonte& c, int32_t porta) {
  int32_t esito = 0;
  ModCom::ChiudiPorta(c);
  c.IndiceUsb = 0;
  c.PortaCom = static_cast<uint8_t>(porta);
  const int16_t numResend = c.Impostazioni.NumResend;
  c.Impostazioni.NumResend = ModCom::RESEND_CONNESSIONE;
  const std::string identificazione = ModCom::RichiestaIdentificazione(c.Impostazioni.ModoProtocollo);
  for (;;) {
    c.RispostaIdentificazione.clear();
    if (ModCom::Tentativo(c, identificazione)) {
      esito = 1;
      break;
    }
    // A COM port gets one attempt; the FTDI devices are tried in index order.
    if (c.PortaCom != 0 || c.IndiceUsb >= c.NumeroDispositiviUsb - 1) break;
    ++c.IndiceUsb;
  }
  c.Impostazioni.NumResend = numResend;
  // A connect always ends any reply window set by command 8.
  c.AttesaGlobaleCorrente = c.Impostazioni.AttesaGlobale_usec;
  return esito;
}

}  // namespace ModMain
}  // namespace Ponte
