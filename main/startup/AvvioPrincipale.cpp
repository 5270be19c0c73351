#include "main/startup/AvvioPrincipale.h"

#include <exception>
#include <filesystem>

#include "common/ModGlobFunct.h"
#include "common/ProtocolloPipe.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/platform/Processi.h"
#include "main/startup/CartellaDati.h"
#include "main/startup/ModArchivioDatiInstallatore.h"
#include "main/startup/FileImpostazioni.h"
#include "main/startup/FrmLingua.h"

namespace ModMain {
namespace {

std::string Minuscolo(std::string_view t) {
  std::string s(t);
  for (char& ch : s) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
  return s;
}

// The path the bridge is started from, as the system will name its executable.
std::string PercorsoEffettivoPonte(const std::string& cartellaProgramma, const std::string& nome) {
  std::string p = ModPipe::PercorsoPonte(cartellaProgramma, nome);
  if (!::ModGlobFunct::EsisteFile(p)) {
    std::string senza = SenzaEstensioneExe(p);
    if (senza != p) p = Piattaforma::PercorsoNativo(senza);
  }
  std::error_code e;
  std::filesystem::path canonico = std::filesystem::weakly_canonical(p, e);
  return e ? p : canonico.string();
}

void Passi(ContestoPrincipale& c, const CaricatoreFinestraPrincipale& caricaFinestraPrincipale, EsitoMain& esito) {
  // The brand's names come with c.Marchio; first the start values.
  ImpostaValoriIniziali(c);
  // A root that is no folder of its own would put every file at the top of the
  // file system: refused before anything is shown or started.
  if (!ImpostaCartelle(c)) {
    Messaggi::Mostra(TestoRadiceVuota(c), PulsantiMessaggio::Ok, IconaMessaggio::Critico);
    esito = EsitoMain::RadiceVuota;
    return;
  }
  // Decimal separator from the user's locale; the system version (its text unused).
  ::ModGlobFunct::ImpostaSeparatoreDecimale(::ModGlobFunct::LeggiImpostazioneLocale(0, 14));
  ::ModGlobFunct::LeggiVersioneWindows(c.VersioneWindows);
  // The splash, modeless.
  c.Prima = new FrmPrima(c.Marchio, c.VersioneWindows);
  c.Prima->show();
  // A bridge this installation left behind is ended; a running tool is never.
  if (ChiudiPonteResiduo(c) == EsitoPonteResiduo::AltraIstanza) {
    if (c.Prima) c.Prima->close();
    Messaggi::Mostra(TestoAltraIstanza(c), PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
    esito = EsitoMain::AltraIstanza;
    return;
  }
  // Folders and paths.
  c.ServiziModulo.StatoSospensioneAdattivita = SOSPENSIONE_IN_ATTESA;
  c.Tabelle.ChiediSospensioneAdattivita = false;
  c.Firmware.AdrFrmwarEcu = "00FFE000";
  ImpostaPercorsi(c);
  const auto documenti = c.Ambiente.CartellaDocumenti ? *c.Ambiente.CartellaDocumenti : LeggiCartellaDocumenti();
  c.Globali.CodicePc = ModArchivioDatiInstallatore::CalcolaCodicePc(documenti);
  // Table file lines, injector test file, version thresholds and timing presets.
  LeggiRigheFile(c.Percorsi.PercorsoTabelle, c.Tabelle.RigheFileTabelle);
  LeggiFileInjTest(c.Percorsi.PercorsoInjTest, c.Tabelle);
  LeggiVersioniEDeffo(c.Tabelle.RigheFileTabelle, c.Tabelle);
  CercaFileCoefficienti(c.Percorsi.CartellaLng, c.TabellaCoefficienti);
  c.CartellaDati = ImpostaCartellaDati(c.CartellaRadice, documenti).CartellaDati;
  // The identity an ECU of the first family ought to carry; then the bridge.
  c.Globali.FirmwareAtteso = LeggiIdentitaFirmware(c.Globali.FamigliaEcu, c.Percorsi, c.Firmware);
  AvviaPonte(c);
  // Dictionary and program font; the language is asked for on the first run.
  ClsLingue& d = c.Lingue.Dizionario;
  d.PathDizionario(c.Percorsi.PercorsoDizionario);
  d.PathAttualeLingua(c.Percorsi.PercorsoLinguaCorrente);
  d.PathDizionarioRiserva(DizionarioDiRiserva(c.Percorsi.CartellaLng, c.Percorsi.PercorsoDizionario));
  d.LoadDizionario();
  if (!d.ErroreDizionario().empty())
    Messaggi::Mostra(d.ErroreDizionario(), PulsantiMessaggio::Ok, IconaMessaggio::Avviso, "Dictionary error");
  c.Lingue.CartellaIcone = c.Percorsi.CartellaIcone;
  c.Lingue.Font.PercorsoFontCon = c.Percorsi.PercorsoFontCon;
  ModLingue::CaricaFont(c.Lingue.Font, c.Percorsi.PercorsoFontCon);
  if (d.IdLingua() == -1) {
    // Some desktops keep a splash window above all others: out of the way while the
    // choice is made, so it can never hide the dialog.
    const bool conPrima = c.Prima && c.Prima->isVisible();
    if (conPrima) c.Prima->hide();
    FrmLingua dialogo(c.Lingue);
    dialogo.exec();
    if (conPrima && c.Prima) c.Prima->show();
  }
  ModLingue::ApplicaLinguaQt(d);
  c.Globali.IdBootLoader = ::ModGlobFunct::ConvertiEsadecimaleInTesto("420104210066");
  // The settings file: block table, pipe time-out, port type.
  ModBlck::LeggiFileImpostazioni(c.Percorsi.PercorsoImpostazioni, c.Modello, c.Impostazioni);
  // The watchdog name, the port closed, the USB devices listed. Without a bridge
  // every request would only end in an error box of its own: the one box of the
  // failed start is enough, and the program closes at the main window's first tick
  // as after a time-out.
  if (VerificaProcessoPonte(c)) {
    InviaNomeProcessoPadre(c.Collegamento, c.NomeEseguibile, c.Impostazioni.AttesaPipe_usec);
    std::string risposta;
    c.Collegamento.InviaRiceviPipe(PIPE_CHIUDI_PORTA, std::string(1, '\0'), c.Impostazioni.AttesaPipe_usec, risposta);
    c.Collegamento.InviaRiceviPipe(PIPE_ELENCA_USB, std::string(1, '\0'), c.Impostazioni.AttesaPipe_usec, risposta);
  } else {
    c.Sessione.RichiestaStop = 1;
    c.Sessione.RichiestaConnessione = 0;
    c.Sessione.RichiestaUscita = 1;
  }
  c.Globali.InAvvio = false;
  // Product tables of the table file, the injector test file again, smoothing factors.
  ModBlck::LeggiTipo_Inj_SensLevel_Lambda(c.Tabelle.RigheFileTabelle, c.Tabelle, c.CartellaRadice,
                                          c.Percorsi.PercorsoTabelle);
  LeggiFileInjTest(c.Percorsi.PercorsoInjTest, c.Tabelle);
  LeggiFattoriK(c.Tabelle.RigheFileTabelle, c.Tabelle);
  c.TempoRealeFiltrato = c.Modello.TabellaBlocchi[BLOCCO_TEMPO_REALE];
  c.Decodifica.Parametri = {c.Tabelle.SommaTempoInj_usec, c.Tabelle.K_Lambda, c.Tabelle.K_Pressure};
  c.Decodifica.Installa();
  c.Globali.NessunaConnessioneDaAvvio = 1;
  if (c.Prima) ImpostaTopmostForm(*c.Prima, true, c.VersioneWindows);
  c.Preset = ElencaPreset(c.Modello, c.Percorsi.CartellaLng, c.Percorsi.EstensionePreset);
  c.Modello.ImpostaValore(BLOCCO_CONFIGURAZIONE, 4, 2);
  // Last the main window, whose load takes over.
  if (caricaFinestraPrincipale) caricaFinestraPrincipale(c);
  esito = EsitoMain::Avviato;
}

}  // namespace

void ImpostaValoriIniziali(ContestoPrincipale& c) {
  GlobaliAvvio& g = c.Globali;
  const uint8_t nessuna = g.NessunaConnessioneDaAvvio;
  g = GlobaliAvvio{};
  g.NessunaConnessioneDaAvvio = nessuna;
  c.Pagine.SchedaCorrente = SCHEDA_MENU;
}

bool ImpostaCartelle(ContestoPrincipale& c) {
  const std::string& exe = c.Ambiente.PercorsoEseguibile;
  c.CartellaProgramma = ::ModGlobFunct::EstraiCartellaPadre(exe);
  auto pos = exe.find_last_of("/\\");
  c.NomeEseguibile = pos == std::string::npos ? exe : exe.substr(pos + 1);
  c.CartellaRadice = ::ModGlobFunct::EstraiCartellaPadre(c.CartellaProgramma);
  if (c.CartellaProgramma.empty() || c.CartellaRadice.empty()) return false;
  c.PercorsoPonte = PercorsoEffettivoPonte(c.CartellaProgramma, c.Marchio.Nomi.EseguibilePonte);
  return true;
}

void ImpostaPercorsi(ContestoPrincipale& c) {
  c.Percorsi = CostruisciPercorsi(c.CartellaRadice, c.Marchio.Nomi);
  c.CartellaDati = c.Percorsi.CartellaDatiInstallazione;
  c.Tabelle.PercorsoDefaultLpg = c.Percorsi.PercorsoDefaultLpg;
  c.Tabelle.PercorsoDefaultCng = c.Percorsi.PercorsoDefaultCng;
  // The auto-calibration's reports go into the Tune folder: made here when missing.
  const std::string tune = ::ModGlobFunct::EstraiCartellaPadre(c.Percorsi.PercorsoStatoTaratura);
  if (!tune.empty() && !::ModGlobFunct::EsisteCartella(tune)) ::ModGlobFunct::CreaCartella(tune);
}

std::string DizionarioDiRiserva(std::string_view cartellaLng, std::string_view dizionario) {
  const std::string proprio = Minuscolo(dizionario.substr(dizionario.find_last_of("/\\") + 1));
  for (const std::string& nome : Piattaforma::FileInCartella(cartellaLng)) {
    const std::string minuscolo = Minuscolo(nome);
    if (minuscolo.ends_with(".diz") && minuscolo != proprio) {
      std::string percorso(cartellaLng);
      if (!percorso.empty() && percorso.back() != '\\' && percorso.back() != '/') percorso += '\\';
      return percorso + nome;
    }
  }
  return {};
}

EsitoPonteResiduo ChiudiPonteResiduo(ContestoPrincipale& c) {
  return ChiudiPonteResiduo(c.Ambiente.CartellaRuntime, c.PercorsoPonte, c.BloccoIstanza);
}

void AvviaPonte(ContestoPrincipale& c) {
  ModPipe::CreaProcessoPipe(c.Pipe, c.PercorsoPonte);
  if (c.Pipe.Ponte.Pid() != 0) RegistraPonte(c.Ambiente.CartellaRuntime, c.PercorsoPonte, c.Pipe.Ponte.Pid());
}

void InviaNomeProcessoPadre(CollegamentoPonte& ponte, std::string_view nomeEseguibile, int32_t attesaUs) {
  const std::string nome = SenzaEstensioneExe(nomeEseguibile) + ".exe";
  // Process names carry no ".exe" here: the two are compared without it.
  const std::string cercato = Minuscolo(SenzaEstensioneExe(nome));
  std::vector<std::string> processi = ::ModGlobFunct::ElencaProcessi();
  bool trovato = false;
  for (size_t i = 0; i + 1 < processi.size() && !trovato; ++i) {
    trovato = Minuscolo(SenzaEstensioneExe(processi[i])) == cercato;
  }
  std::string risposta;
  ponte.InviaRiceviPipe(PIPE_PROCESSO_PADRE, trovato ? nome : std::string(), attesaUs, risposta);
}

bool VerificaProcessoPonte(ContestoPrincipale& c) { return ModPipe::PonteInVita(c.Pipe); }

std::string TestoRadiceVuota(const ContestoPrincipale& c) {
  const std::string cartella = c.CartellaProgramma.empty() ? std::string("/") : c.CartellaProgramma;
  return c.Marchio.NomeProgramma + " cannot start from " + cartella +
         ": the program must lie in the bin folder of an installation folder of its own, not directly below the "
         "root of the file system.";
}

std::string TestoAltraIstanza(const ContestoPrincipale& c) {
  return c.Marchio.NomeProgramma + " is already running from " + c.CartellaRadice +
         ". Close it before starting it again.";
}

EsitoMain Main(ContestoPrincipale& c, const CaricatoreFinestraPrincipale& caricaFinestraPrincipale) {
  EsitoMain esito = EsitoMain::Errore;
  try {
    Passi(c, caricaFinestraPrincipale, esito);
  } catch (const std::exception& e) {
    ::ModGlobFunct::MostraErrore(" in Main", "", false, {1, e.what()});
    esito = EsitoMain::Errore;
  }
  return esito;
}

}  // namespace ModMain
