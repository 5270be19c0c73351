#include "main/startup/FileImpostazioni.h"

#include <array>
#include <limits>
#include <optional>
#include <utility>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/ServizioMessaggi.h"
#include "common/TramaEcu.h"
#include "common/platform/File.h"
#include "main/link/BloccoEcu.h"

namespace ModBlck {

namespace {

constexpr std::string_view kMsg = "[MSG]";
constexpr std::string_view kAttesaPipe = "[AttesaPipe_usec]";
constexpr std::string_view kMolAttesa = "[MolAttesaGlobale]";
constexpr std::string_view kAttesaGlobale = "[AttesaGlobale_usec]";
constexpr std::string_view kTipoPort = "[TipoPort]";
constexpr std::string_view kFirmware = "[FIRMWARE]";
constexpr std::string_view kEcuFault = "[VersioneEcuFault]";
// Matched exactly, as the scan tool's version check matches them.
constexpr std::string_view kTester = "[TESTER]";
constexpr std::string_view kCancErrSel = "[CANC_ERR_SEL]";

constexpr std::array<std::string_view, 7> kChiavi = {kMsg,     kAttesaPipe, kMolAttesa, kAttesaGlobale,
                                                    kTipoPort, kFirmware,   kEcuFault};

constexpr int kRigheMsg = 7;         // value lines of "[MSG]" this reader needs
constexpr size_t kMaxProblemiMostrati = 25;

std::string Maiuscolo(std::string_view t) {
  std::string u(t);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

std::string_view Rifila(std::string_view t) {
  size_t a = t.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  size_t b = t.find_last_not_of(" \t");
  return t.substr(a, b - a + 1);
}

bool EChiave(std::string_view riga, std::string_view chiave) { return Maiuscolo(riga) == Maiuscolo(chiave); }

// Any key this file knows: a value line that is one means its entry was cut short.
bool RigaChiave(std::string_view riga) {
  for (std::string_view k : kChiavi)
    if (EChiave(riga, k)) return true;
  return riga == kTester || riga == kCancErrSel;
}

// A whole number in decimal, blanks around it allowed.
std::optional<int32_t> Intero(std::string_view testo) {
  std::string_view t = Rifila(testo);
  bool negativo = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negativo = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty() || t.size() > 10) return std::nullopt;
  int64_t n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (negativo) n = -n;
  if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(n);
}

// The bytes of an even-length hexadecimal text; nothing when it is not one.
std::optional<std::string> Esadecimale(std::string_view t) {
  if (t.empty() || t.size() % 2 != 0) return std::nullopt;
  for (char c : t) {
    const bool cifra = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!cifra) return std::nullopt;
  }
  return ModGlobFunct::ConvertiEsadecimaleInTesto(t);
}

bool TramaRichiesta(std::string_view trama) {
  return trama.size() >= 5 && TramaEcu::Byte(trama, 1) == TramaEcu::INIZIO_RICHIESTA &&
         TramaEcu::Byte(trama, 2) == TramaEcu::INDIRIZZO_RICHIESTA && TramaEcu::IntegraTrama(trama);
}

bool RispostaIdentita(std::string_view trama) {
  return trama.size() >= 6 && TramaEcu::Byte(trama, 1) == TramaEcu::INIZIO_RISPOSTA &&
         TramaEcu::Byte(trama, 2) == TramaEcu::INDIRIZZO_RISPOSTA && TramaEcu::Byte(trama, 4) == 0x21 &&
         TramaEcu::IntegraTrama(trama);
}

std::string Citato(std::string_view t) { return "\"" + std::string(t) + "\""; }

class Lettore {
 public:
  Lettore(const std::vector<std::string>& righe, ModelloEcu& modello, ImpostazioniProgramma& imp,
          EsitoImpostazioni& esito)
      : righe_(righe), modello_(modello), imp_(imp), esito_(esito) {}

  void Leggi() {
    for (size_t i = 0; i < righe_.size(); ++i) {
      const std::string& riga = righe_[i];
      // Every line is looked at as a key, value lines too; an entry cut short by a
      // key is reported by the entry itself.
      if (EChiave(riga, kMsg)) {
        LeggiMsg(i);
      } else if (EChiave(riga, kAttesaPipe)) {
        LeggiAttesa(i, kAttesaPipe, 1, imp_.AttesaPipe_usec, trovatoPipe_);
      } else if (EChiave(riga, kMolAttesa)) {
        LeggiAttesa(i, kMolAttesa, 1, imp_.MolAttesaGlobale, trovatoMol_);
      } else if (EChiave(riga, kAttesaGlobale)) {
        LeggiAttesa(i, kAttesaGlobale, 1, imp_.AttesaGlobale_usec, trovatoGlobale_);
      } else if (EChiave(riga, kTipoPort)) {
        std::optional<std::string_view> v = Valore(i, 1);
        if (!v) {
          imp_.TipoPort = 0;
        } else {
          std::string_view t = Rifila(*v);
          imp_.TipoPort = t == "0" ? 0 : (t == "1" ? 1 : 2);
        }
      } else if (EChiave(riga, kFirmware)) {
        LeggiIdentita(i, kFirmware, imp_.ElencoFirmware, &imp_.FamiglieFirmware, &firmwareRiempito_, firmware_);
      } else if (EChiave(riga, kEcuFault)) {
        LeggiIdentita(i, kEcuFault, imp_.ElencoEcuFault, &imp_.FamiglieEcuFault, &ecuFaultRiempito_, ecuFault_);
      } else if (riga == kTester) {
        LeggiIdentita(i, kTester, imp_.ElencoTester, nullptr, nullptr, tester_);
      } else if (riga == kCancErrSel) {
        LeggiIdentita(i, kCancErrSel, imp_.ElencoCancErrSel, nullptr, nullptr, cancErrSel_);
      }
    }
    Finisci();
  }

 private:
  // Value line n (1 = the line after the key at i); nothing past the end of the file
  // or at or after a key line.
  std::optional<std::string_view> Valore(size_t i, int n) const {
    for (int k = 1; k <= n; ++k) {
      const size_t j = i + static_cast<size_t>(k);
      if (j >= righe_.size() || RigaChiave(righe_[j])) return std::nullopt;
    }
    return std::string_view(righe_[i + static_cast<size_t>(n)]);
  }

  void Problema(std::string testo) { esito_.Problemi.push_back(std::move(testo)); }

  static std::string Voce(std::string_view chiave, int32_t numero, size_t i) {
    return std::string(chiave) + " entry " + std::to_string(numero) + " (line " + std::to_string(i + 1) + ")";
  }

  void LeggiMsg(size_t i) {
    const int32_t posto = esito_.VociMsg++;
    const std::string voce = Voce(kMsg, posto, i);
    RecBloccoEcu blocco;

    int letti = 0;
    while (letti < kRigheMsg && Valore(i, letti + 1)) ++letti;
    if (letti < kRigheMsg)
      Problema(voce + ": cut short after " + std::to_string(letti) + " of its " + std::to_string(kRigheMsg) +
               " value lines");

    if (letti >= 1) {
      std::optional<int32_t> id = Intero(*Valore(i, 1));
      if (!id)
        Problema(voce + ": the id " + Citato(*Valore(i, 1)) + " is not a whole number");
      else if (*id != posto)
        Problema(voce + ": id " + std::to_string(*id) + " stands at place " + std::to_string(posto) +
                 " (entries must follow their ids 0, 1, 2, ...)");
      blocco.Id = id.value_or(0);
    }
    if (letti >= 2) blocco.Nome = std::string(*Valore(i, 2));
    if (letti >= 3) {
      blocco.Richiesta = std::string(*Valore(i, 3));
      std::optional<std::string> trama = Esadecimale(blocco.Richiesta);
      if (!trama || !TramaRichiesta(*trama))
        Problema(voce + ": the request " + Citato(blocco.Richiesta) + " is not an ECU request frame in hexadecimal");
    }
    if (letti >= 4) blocco.Interrogato = Rifila(*Valore(i, 4)) == "1";
    if (letti >= 7) LeggiVariabili(*Valore(i, 7), voce, blocco);

    modello_.TabellaBlocchi.push_back(std::move(blocco));
  }

  void LeggiVariabili(std::string_view elenco, const std::string& voce, RecBloccoEcu& blocco) {
    size_t inizio = 0;
    int32_t k = 0;
    for (;; ++k) {
      const size_t fine = elenco.find(';', inizio);
      const std::string_view voceVar =
          elenco.substr(inizio, fine == std::string_view::npos ? std::string_view::npos : fine - inizio);
      LeggiVariabile(voceVar, voce + ", variable " + std::to_string(k) + " " + Citato(voceVar), blocco);
      if (fine == std::string_view::npos) break;
      inizio = fine + 1;
    }
  }

  void LeggiVariabile(std::string_view testo, const std::string& voce, RecBloccoEcu& blocco) {
    const std::vector<std::string_view> campi = ModGlobFunct::DividiCampi(testo, ',');
    const std::string tipo(Rifila(campi[0]));
    // A field that is missing or no number leaves 0, which the checks below report.
    const int32_t offset = campi.size() > 1 ? Intero(campi[1]).value_or(0) : 0;
    const int32_t moltiplicatore = campi.size() > 2 ? Intero(campi[2]).value_or(0) : 0;
    blocco.AggiungiVariabile(tipo, offset, moltiplicatore);

    if (Rifila(testo).empty()) {
      Problema(voce + ": empty item (a stray \";\")");
      return;
    }
    if (campi.size() != 3) {
      Problema(voce + ": needs type, offset and multiplier");
      return;
    }
    if (!TipoVariabile::Valido(tipo)) Problema(voce + ": the type is none of UB, SB, UW, SW, SL");
    if (offset < 1) Problema(voce + ": the offset must be a whole number of at least 1");
    if (moltiplicatore == 0) Problema(voce + ": the multiplier must be a whole number other than 0");
  }

  void LeggiAttesa(size_t i, std::string_view chiave, int32_t minimo, int32_t& campo, bool& trovato) {
    std::optional<std::string_view> v = Valore(i, 1);
    std::optional<int32_t> n = v ? Intero(*v) : std::nullopt;
    if (!n || *n < minimo) {
      Problema(std::string(chiave) + " (line " + std::to_string(i + 1) + "): " +
               (v ? Citato(*v) + " is not a whole number of at least " + std::to_string(minimo) : "no value line") +
               "; " + std::to_string(campo) + " is used");
      trovato = true;  // reported here, not again as missing
      return;
    }
    campo = *n;
    trovato = true;
  }

  // An identity entry: line 1 the identity (hex, trimmed), line 2 its family when the
  // list has families. A bad entry is reported and left out, so no empty identity
  // stands in the list and the other entries keep their families. The lists that start
  // with one empty element (riempito given) get their first good entry there.
  void LeggiIdentita(size_t i, std::string_view chiave, std::vector<std::string>& elenco,
                     std::vector<int32_t>* famiglie, bool* riempito, int32_t& contatore) {
    const std::string voce = Voce(chiave, contatore++, i);
    std::optional<std::string_view> testo = Valore(i, 1);
    if (!testo) {
      Problema(voce + ": no identity line");
      return;
    }
    std::optional<std::string> identita = Esadecimale(Rifila(*testo));
    if (!identita || !RispostaIdentita(*identita)) {
      Problema(voce + ": " + Citato(*testo) + " is not an ECU identity reply in hexadecimal");
      return;
    }
    int32_t famiglia = 0;
    if (famiglie) {
      std::optional<std::string_view> f = Valore(i, 2);
      std::optional<int32_t> n = f ? Intero(*f) : std::nullopt;
      if (!n || *n < 0 || *n > 2) {
        Problema(voce + ": " + (f ? "the family " + Citato(*f) + " is not 0, 1 or 2" : std::string("no family line")));
        return;
      }
      famiglia = *n;
    }
    if (riempito && !*riempito) {
      elenco[0] = std::move(*identita);
      (*famiglie)[0] = famiglia;
      *riempito = true;
    } else {
      elenco.push_back(std::move(*identita));
      if (famiglie) famiglie->push_back(famiglia);
    }
  }

  void Finisci() {
    if (!trovatoPipe_)
      Problema(std::string(kAttesaPipe) + " is missing; " + std::to_string(imp_.AttesaPipe_usec) + " us is used");
    if (!trovatoGlobale_)
      Problema(std::string(kAttesaGlobale) + " is missing; " + std::to_string(imp_.AttesaGlobale_usec) +
               " us is used");
    if (!trovatoMol_)
      Problema(std::string(kMolAttesa) + " is missing; " + std::to_string(imp_.MolAttesaGlobale) + " is used");
    if (esito_.VociMsg < NUMERO_BLOCCHI)
      Problema("only " + std::to_string(esito_.VociMsg) + " " + std::string(kMsg) + " entries of the " +
               std::to_string(NUMERO_BLOCCHI) + " ECU blocks: the blocks from " + std::to_string(esito_.VociMsg) +
               " on have no definition");
    if (!firmwareRiempito_)
      Problema("no usable " + std::string(kFirmware) + " entry: no ECU can be recognised");
  }

  const std::vector<std::string>& righe_;
  ModelloEcu& modello_;
  ImpostazioniProgramma& imp_;
  EsitoImpostazioni& esito_;
  bool trovatoPipe_ = false, trovatoMol_ = false, trovatoGlobale_ = false;
  int32_t firmware_ = 0, ecuFault_ = 0, tester_ = 0, cancErrSel_ = 0;
  bool firmwareRiempito_ = false, ecuFaultRiempito_ = false;
};

}  // namespace

std::string TestoProblemiImpostazioni(std::string_view percorso, const std::vector<std::string>& problemi) {
  std::string testo = "Settings file " + Piattaforma::PercorsoNativo(percorso) + ":";
  for (size_t k = 0; k < problemi.size() && k < kMaxProblemiMostrati; ++k) testo += "\r\n- " + problemi[k];
  if (problemi.size() > kMaxProblemiMostrati)
    testo += "\r\n... and " + std::to_string(problemi.size() - kMaxProblemiMostrati) + " more";
  return testo;
}

EsitoImpostazioni LeggiFileImpostazioni(std::string_view percorso, ModelloEcu& modello,
                                        ImpostazioniProgramma& impostazioni, bool mostraProblemi) {
  EsitoImpostazioni esito;
  impostazioni = ImpostazioniProgramma{};
  modello.TabellaBlocchi.clear();

  std::optional<std::vector<std::string>> righe;
  if (!ModGlobFunct::EsisteFile(percorso)) {
    std::string motivo = Piattaforma::MotivoFileIllegibile(percorso);
    if (motivo.empty()) motivo = "the file is missing";
    esito.Problemi.push_back(motivo + ": the ECU blocks have no definition and the default waits are used");
  } else {
    // A scrambled file with a wrong header has shown its own message already.
    righe = ModCript::LeggiFileImpostazioni(percorso);
    if (!righe)
      esito.Problemi.push_back(
          "the file cannot be read: the ECU blocks have no definition and the default waits are used");
  }
  if (righe) {
    esito.FileLetto = true;
    Lettore(*righe, modello, impostazioni, esito).Leggi();
  }
  modello.CompletaTabella();

  if (mostraProblemi && !esito.Problemi.empty())
    Messaggi::Mostra(TestoProblemiImpostazioni(percorso, esito.Problemi), PulsantiMessaggio::Ok,
                     IconaMessaggio::Avviso);
  return esito;
}

}  // namespace ModBlck
