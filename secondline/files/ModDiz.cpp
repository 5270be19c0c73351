// The second-line tool's dictionary, its choice file and its font file.

#include "secondline/files/ModDiz.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/CampoRiga.h"
#include "common/ModCript.h"
#include "common/Numeri.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "secondline/link/MessaggiFileZU740.h"

namespace ModDiz {
namespace {

using Id = MessaggiFileZU740::IdMessaggioFile;
using MessaggiFileZU740::Testo;

std::string PercorsoDizCon(const ContestoSecondaLinea& c) {
  return c.Dizionario.PercorsoDizCon.empty() ? c.CartellaRadice + "\\lng\\diz.con" : c.Dizionario.PercorsoDizCon;
}

std::string PercorsoFontCon(const ContestoSecondaLinea& c) {
  return c.Dizionario.PercorsoFontCon.empty() ? c.CartellaRadice + "\\lng\\font.con" : c.Dizionario.PercorsoFontCon;
}

// The lines of a small settings file (CR LF or LF); nothing when it cannot be read.
std::vector<std::string> RigheFile(const std::string& percorso) {
  std::string testo;
  if (!Piattaforma::LeggiFile(percorso, testo)) return {};
  return ModCript::DividiRighe(testo);
}

// The pieces of a text between its CR LF pairs (a lone LF stays inside its piece).
std::vector<std::string> DividiCrLf(std::string_view testo) {
  std::vector<std::string> righe;
  size_t inizio = 0;
  for (;;) {
    const size_t fine = testo.find("\r\n", inizio);
    if (fine == std::string_view::npos) {
      righe.emplace_back(testo.substr(inizio));
      return righe;
    }
    righe.emplace_back(testo.substr(inizio, fine - inizio));
    inizio = fine + 2;
  }
}

bool TerminaCon(std::string_view nome, std::string_view coda) {
  if (nome.size() < coda.size()) return false;
  return std::equal(coda.begin(), coda.end(), nome.end() - static_cast<std::ptrdiff_t>(coda.size()),
                    [](char c, char n) { return std::tolower(static_cast<unsigned char>(n)) == c; });
}

void MostraErroreAvvio(const std::string& testo) {
  Messaggi::Mostra(testo, PulsantiMessaggio::Ok, IconaMessaggio::Critico);
}

// The path "diz.con" names, whether that file exists or not; "" without one.
std::string PercorsoInDizCon(const ContestoSecondaLinea& c) {
  const std::string dizCon = PercorsoDizCon(c);
  if (!ModGlobFunct::EsisteFile(dizCon)) return {};
  const std::vector<std::string> righe = RigheFile(dizCon);
  return righe.empty() ? std::string() : ModGlobFunct::CampoDelimitato(righe[0]);
}

}  // namespace

std::string CartellaDizionari(const ContestoSecondaLinea& c) { return c.CartellaRadice + "\\lng"; }

std::vector<std::string> ElencaDizionari(const ContestoSecondaLinea& c) {
  std::vector<std::string> elenco;
  for (std::string& nome : Piattaforma::FileInCartella(Piattaforma::PercorsoNativo(CartellaDizionari(c)))) {
    if (TerminaCon(nome, ".diz")) elenco.push_back(std::move(nome));
  }
  return elenco;
}

bool CaricaDizionario(ContestoSecondaLinea& c, bool forzaScelta, EsitoScelta* esito, std::string* guasto) {
  EsitoScelta e = EsitoScelta::NonMostrata;
  bool letto = false;
  std::string percorso;
  if (guasto) guasto->clear();
  try {
    const bool sceltaValida = !LeggiPercorsoDizionario(c).empty();
    if (!sceltaValida || forzaScelta) {
      if (ElencaDizionari(c).empty()) {
        e = EsitoScelta::NessunFile;
      } else {
        // The choice stored before names a file that is gone: said before the window,
        // the choice file named and what it holds quoted printable (it may be cut or
        // garbage).
        const std::string memorizzato = PercorsoInDizCon(c);
        if (!sceltaValida && !memorizzato.empty())
          MostraErroreAvvio(
              Testo(c, Id::DizionarioSceltoMancante,
                    {MessaggiFileZU740::Percorso(PercorsoDizCon(c)), MessaggiFileZU740::Stampabile(memorizzato)}));
        SceltaDizionario* scelta = c.Dizionario.Scelta;
        const bool scelto = scelta && scelta->Mostra(c, CartellaDizionari(c), sceltaValida);
        e = scelto ? EsitoScelta::Scelto : EsitoScelta::Chiusa;
      }
    }
    percorso = LeggiPercorsoDizionario(c);
    std::string testo, motivo;
    if (!percorso.empty() && Piattaforma::LeggiFile(percorso, testo, &motivo)) {
      std::vector<std::string> righe = DividiCrLf(testo);
      if (righe.size() >= 3) {
        c.Dizionario.TestiDizionario.assign(std::make_move_iterator(righe.begin() + 2),
                                            std::make_move_iterator(righe.end()));
        c.Dizionario.PercorsoDizionario = percorso;
        CaricaFont(c);
        letto = true;
      } else if (guasto) {
        // Lines as an editor counts them: a final line end opens none.
        const size_t n = righe.size() - (righe.back().empty() ? 1 : 0);
        *guasto = Testo(c, Id::DizionarioCorto, {MessaggiFileZU740::Percorso(percorso), std::to_string(n)});
      }
    } else if (!percorso.empty() && guasto) {
      *guasto = Testo(c, Id::DizionarioIllegibile,
                      {MessaggiFileZU740::Percorso(percorso), MessaggiFileZU740::MotivoLettura(percorso, motivo)});
    }
  } catch (...) {
    letto = false;
    if (guasto && !percorso.empty())
      *guasto = Testo(c, Id::DizionarioIllegibile,
                      {MessaggiFileZU740::Percorso(percorso), MessaggiFileZU740::MotivoLettura(percorso)});
  }
  if (esito) *esito = e;
  return letto;
}

bool CaricaDizionarioAvvio(ContestoSecondaLinea& c) {
  bool forza = false;
  for (;;) {
    EsitoScelta esito = EsitoScelta::NonMostrata;
    std::string guasto;
    if (CaricaDizionario(c, forza, &esito, &guasto)) return true;
    // The stored choice, or the file just picked, failed: which and why, before the
    // window comes again.
    if (!guasto.empty()) MostraErroreAvvio(guasto);
    if (esito == EsitoScelta::NessunFile) {
      MostraErroreAvvio(Testo(c, Id::NessunDizionario, {MessaggiFileZU740::Percorso(CartellaDizionari(c))}));
      return false;
    }
    if (esito == EsitoScelta::Chiusa) {
      MostraErroreAvvio("No dictionary was chosen: the program ends.");
      return false;
    }
    // The stored choice, or the one just picked, did not load: the window again.
    forza = true;
  }
}

std::string LeggiPercorsoDizionario(const ContestoSecondaLinea& c) {
  const std::string dizCon = PercorsoDizCon(c);
  if (!ModGlobFunct::EsisteFile(dizCon)) return {};
  const std::vector<std::string> righe = RigheFile(dizCon);
  if (righe.empty()) return {};
  std::string percorso = ModGlobFunct::CampoDelimitato(righe[0]);
  if (percorso.empty() || !ModGlobFunct::EsisteFile(percorso)) return {};
  return percorso;
}

bool ScriviPercorsoDizionario(const ContestoSecondaLinea& c, const std::string& percorso) {
  // A path with a comma or a quote is written quoted, so that it reads back whole.
  const bool tra = percorso.find_first_of(",\"") != std::string::npos;
  const std::string riga = tra ? "\"" + percorso + "\"" : percorso;
  std::string motivo;
  if (Piattaforma::ScriviFileAtomico(PercorsoDizCon(c), riga + "\r\n", &motivo)) return true;
  Messaggi::Mostra(Testo(c, Id::SceltaNonSalvata,
                         {MessaggiFileZU740::Percorso(PercorsoDizCon(c)),
                          MessaggiFileZU740::MotivoScrittura(PercorsoDizCon(c), motivo)}),
                   PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  return false;
}

void CaricaFont(ContestoSecondaLinea& c) {
  const std::string fontCon = PercorsoFontCon(c);
  if (!ModGlobFunct::EsisteFile(fontCon)) return;
  const std::vector<std::string> righe = RigheFile(fontCon);
  if (!righe.empty()) {
    std::string nome = ModGlobFunct::CampoDelimitato(righe[0]);
    if (!nome.empty()) c.Dizionario.NomeFont = std::move(nome);
  }
  if (righe.size() >= 2) {
    const std::string campo = ModGlobFunct::CampoDelimitato(righe[1]);
    const std::optional<double> v = Numeri::LeggiNumero(campo, c.SeparatoreDecimale);
    if (!campo.empty() && v && std::isfinite(*v)) {
      const double n = Numeri::ArrotondaPari(*v);
      if (n >= 0 && n <= 255) c.Dizionario.CharsetFont = static_cast<uint8_t>(n);
    }
  }
}

bool SalvaFont(ContestoSecondaLinea& c, std::string_view nome, uint8_t charset) {
  if (nome.empty()) return false;
  std::string motivo;
  const std::string testo = CampoRiga::Scrivi(nome) + "\r\n" + std::to_string(charset) + "\r\n";
  if (Piattaforma::ScriviFileAtomico(PercorsoFontCon(c), testo, &motivo)) return true;
  Messaggi::Mostra(Testo(c, Id::FontNonSalvato,
                         {MessaggiFileZU740::Percorso(PercorsoFontCon(c)),
                          MessaggiFileZU740::MotivoScrittura(PercorsoFontCon(c), motivo)}),
                   PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
  return false;
}

const std::string& TestoDizionario(const ContestoSecondaLinea& c, size_t n) {
  static const std::string vuoto;
  const auto& t = c.Dizionario.TestiDizionario;
  return n < t.size() ? t[n] : vuoto;
}

}  // namespace ModDiz
