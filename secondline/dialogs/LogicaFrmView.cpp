// The viewer's state, its channels and their settings file, the time slider and the
// seek buttons.

#include "secondline/dialogs/LogicaFrmView.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/Numeri.h"
#include "common/platform/File.h"
#include "secondline/dialogs/TestoFrmView.h"
#include "secondline/link/MessaggiFileZU740.h"

namespace {

// A number of the settings file, written with either separator.
std::optional<double> Numero(std::string_view testo) { return Numeri::LeggiNumero(testo, ","); }

// Print form: a blank (or the sign), the digits with the tool's separator, a blank.
std::string FormaStampa(double v, std::string_view separatore) {
  const std::string t = Numeri::TestoBreve(v, separatore);
  return (t.front() == '-' ? t : " " + t) + " ";
}

// The keys of earlier versions, each with one value line.
bool ChiaveVecchia(std::string_view riga) {
  return riga == "[LastPath]" || riga == "[SecDiv]" || riga == "[ChannelSel]";
}

int CanaleDellaChiave(std::string_view riga) {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    const std::string_view id = TABELLA_CANALI_VIEW[ch].Identificatore;
    if (riga.size() == id.size() + 2 && riga.front() == '[' && riga.back() == ']' && riga.substr(1, id.size()) == id)
      return ch;
  }
  return -1;
}

}  // namespace

bool CanaleView::Mostrato() const {
  const std::optional<double> v = Numeri::LeggiNumero(TagMostra, ",");
  return v && *v == 1;
}

LogicaFrmView::LogicaFrmView(ContestoSecondaLinea& c) : Campioni(1), c_(c) {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) Canali[ch].Colore = TABELLA_CANALI_VIEW[ch].Colore;
  ReimpostaScalaVerticale();
}

std::string LogicaFrmView::PercorsoOsciConfig() const { return c_.CartellaRadice + "\\LNG\\OsciConfig.ini"; }
std::string LogicaFrmView::PercorsoTraccia() const { return c_.CartellaRadice + "\\BIN\\RxTx.TXT"; }
std::string LogicaFrmView::CartellaSamples() const { return c_.CartellaRadice + "\\SAMPLES"; }

bool LogicaFrmView::FileExists(std::string_view percorso) {
  if (percorso.empty()) return false;
  std::error_code e;
  const auto stato = std::filesystem::status(Piattaforma::PercorsoNativo(percorso), e);
  return !e && std::filesystem::exists(stato) && !std::filesystem::is_directory(stato);
}

std::string LogicaFrmView::TitoloPer(std::string_view percorso) { return "View 1.1 - [" + std::string(percorso) + "]"; }

// ---- channel settings -----------------------------------------------------------

bool LogicaFrmView::LeggiOsciConfig(std::string* errore) {
  const std::string percorso = PercorsoOsciConfig();
  std::error_code e;
  if (!std::filesystem::exists(Piattaforma::PercorsoNativo(percorso), e) && !e)
    return true;  // no file yet: the channels keep what they have (the reset values at start)
  std::string testo, motivo;
  if (!Piattaforma::LeggiFile(percorso, testo, &motivo)) {
    if (errore) *errore = MessaggiFileZU740::FileIllegibile(c_, percorso, motivo);
    return false;
  }
  bool ok = true;
  auto sbagliata = [&](size_t riga) {
    if (ok && errore)
      *errore = MessaggiFileZU740::Testo(c_, MessaggiFileZU740::IdMessaggioFile::VistaCanaliNonNumero,
                                         {MessaggiFileZU740::Percorso(percorso), std::to_string(riga + 1)});
    ok = false;
  };
  const std::vector<std::string_view> righe = TestoFrmView::DividiRighe(testo);
  auto valore = [&](size_t i) { return i < righe.size() ? righe[i] : std::string_view{}; };
  for (size_t i = 0; i < righe.size(); ++i) {
    const std::string_view riga = righe[i];
    if (riga.empty()) continue;
    if (ChiaveVecchia(riga)) {
      ++i;
      continue;
    }
    const int ch = CanaleDellaChiave(riga);
    if (ch < 0) continue;
    Canali[ch].TagMostra = std::string(valore(i + 1));
    const std::optional<double> colore = Numero(valore(i + 2));
    if (colore && *colore == std::trunc(*colore) && *colore >= INT32_MIN && *colore <= INT32_MAX)
      Canali[ch].Colore = static_cast<int32_t>(*colore);
    else
      sbagliata(i + 2);
    if (const std::optional<double> v = Numero(valore(i + 3)))
      OffsetCanale[ch] = *v;
    else
      sbagliata(i + 3);
    if (const std::optional<double> v = Numero(valore(i + 4)))
      ZoomCanale[ch] = *v;
    else
      sbagliata(i + 4);
    i += 4;
  }
  return ok;
}

bool LogicaFrmView::SalvaOsciConfig(std::string* errore) {
  std::string testo;
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    testo += std::string("[") + TABELLA_CANALI_VIEW[ch].Identificatore + "]\r\n";
    testo += Canali[ch].TagMostra + "\r\n";
    testo += FormaStampa(Canali[ch].Colore, c_.SeparatoreDecimale) + "\r\n";
    testo += FormaStampa(OffsetCanale[ch], c_.SeparatoreDecimale) + "\r\n";
    testo += FormaStampa(ZoomCanale[ch], c_.SeparatoreDecimale) + "\r\n";
  }
  return Piattaforma::ScriviFileAtomico(PercorsoOsciConfig(), testo, errore);
}

void LogicaFrmView::ImpostaCanaliDefault(const std::array<std::string, NUMERO_CANALI_VIEW>& nomi) {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    Canali[ch].Presente = true;
    Canali[ch].Nome = nomi[ch];
  }
  ElencoIniettori.clear();
  for (int i = 1; i <= 8; ++i) ElencoIniettori.push_back(std::to_string(i));
  IniettoreSelezionato = 0;
}

void LogicaFrmView::ReimpostaScalaVerticale() {
  for (int ch = 0; ch < NUMERO_CANALI_VIEW; ++ch) {
    ZoomCanale[ch] = TABELLA_CANALI_VIEW[ch].ZoomReset;
    OffsetCanale[ch] = TABELLA_CANALI_VIEW[ch].OffsetReset;
  }
}

double LogicaFrmView::ValoreCanale(const RecCampioneLive& s, int ch) const {
  const auto i = static_cast<size_t>(IniettoreSelezionato >= 0 && IniettoreSelezionato < 8 ? IniettoreSelezionato : 0);
  switch (ch) {
    case 0: return s.TempoGas[i];
    case 1: return s.TempoBenzina[i];
    case 2: return s.PressioneMappa;
    case 3: return s.PressioneGas;
    case 4: return s.TensioneSonda;
    case 5: return s.Rpm;
    case 6: return s.TempGas;
    case 7: return s.TempRiduttore;
    default: return 0;
  }
}

// ---- time slider and seek buttons ------------------------------------------------

void LogicaFrmView::CaricaScalaTemporale(bool azzera) {
  const int64_t schermo = static_cast<int64_t>(Numeri::ArrotondaPari(SecondiPerDivisione * 6));
  const int64_t durata = TempoFine - TempoInizio;
  if (durata < 2) return;
  SliderInAggiornamento = true;
  Slider.Massimo = durata;
  Slider.PassoGrande = static_cast<int64_t>(Numeri::ArrotondaPari(static_cast<double>(schermo) / 2 * 1000));
  if (!Registrazione && Slider.Massimo < Slider.Valore) Slider.Valore = Slider.Massimo;
  if (Registrazione || azzera) Slider.Valore = 0;
  SliderInAggiornamento = false;
}

void LogicaFrmView::MostraPulsantiFinestra(bool mostra) {
  PulsantiFinestra.Visibili = mostra;
  // "<<" at 1665, 510 wide; ">>" ends at 10965: the slider between them, or over them.
  PulsantiFinestra.SliderLeft = mostra ? 2175 : 1665;
  PulsantiFinestra.SliderWidth = mostra ? 8280 : 9300;
}

void LogicaFrmView::LasciaScorrereMessaggi(const std::string& testo) {
  const double ora = c_.Orologio.Microsecondi();
  if (ora < prossimoPasso_) return;
  prossimoPasso_ = ora + PASSO_MESSAGGI_US;
  c_.Orologio.ElaboraMessaggi(0);
  if (MostraCaricamento) MostraCaricamento(true, testo);
}
