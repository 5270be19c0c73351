#include "launcher/ModMain.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "common/ModCript.h"
#include "common/ModGlobFunct.h"
#include "common/PompaMessaggi.h"
#include "common/ServizioMessaggi.h"
#include "common/platform/AvvioProgramma.h"
#include "common/platform/File.h"
#include "common/platform/Orologio.h"
#include "common/ui/Colori.h"
#include "common/ui/PulsanteGsk.h"
#include "common/ui/TestoQt.h"
#include "launcher/ProgressBar.h"

namespace Corvane {
namespace {

int Px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }

// Places a control; a place it cannot take (a negative size) leaves it where it was.
bool Posiziona(QWidget* w, const RettangoloTwips& r) {
  if (!w || r.Width < 0 || r.Height < 0) return false;
  w->setGeometry(Px(r.Left), Px(r.Top), Px(r.Width), Px(r.Height));
  return true;
}

QPixmap Carica(const std::string& file) {
  QPixmap p;
  if (file != NESSUN_FILE) p.load(QString::fromStdString(Piattaforma::PercorsoNativo(file)));
  return p;
}

void Colori(QWidget* w, uint32_t testo, uint32_t sfondo) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, Colori::ColoreQt(testo));
  p.setColor(QPalette::Window, Colori::ColoreQt(sfondo));
  w->setPalette(p);
}

void Grassetto(PulsanteGsk* c, bool grassetto) {
  QFont f = c->font();
  f.setBold(grassetto);
  c->setFont(f);
}

// The measured size of a picture: natural size plus the measuring box's border.
std::pair<int64_t, int64_t> Misura(const QPixmap& p) {
  return {static_cast<int64_t>(p.width() + BORDO_MISURA_PX) * 15, static_cast<int64_t>(p.height() + BORDO_MISURA_PX) * 15};
}

}  // namespace

namespace ModMain {

IngressoGeometria MisuraIngresso(FrmSuite& frm, const RecImpostazioniSuite& s) {
  IngressoGeometria in;
  QScreen* schermo = frm.screen() ? frm.screen() : QGuiApplication::primaryScreen();
  if (schermo) {
    in.LarghezzaSchermo = int64_t{schermo->geometry().width()} * 15;
    in.AltezzaSchermo = int64_t{schermo->geometry().height()} * 15;
    in.LarghezzaMassima = int64_t{schermo->availableGeometry().width()} * 15;
    in.AltezzaMassima = int64_t{schermo->availableGeometry().height()} * 15;
  }
  in.AltezzaTitolo = int64_t{frm.style()->pixelMetric(QStyle::PM_TitleBarHeight)} * 15;
  return in;
}

std::vector<std::string> DividiArgomenti(std::string_view a) {
  std::vector<std::string> parti;
  std::string corrente;
  bool inParte = false, virgolette = false;
  for (char c : a) {
    if (c == '"') {
      virgolette = !virgolette;
      inParte = true;
    } else if ((c == ' ' || c == '\t') && !virgolette) {
      if (inParte) parti.push_back(corrente);
      corrente.clear();
      inParte = false;
    } else {
      corrente.push_back(c);
      inParte = true;
    }
  }
  if (inParte) parti.push_back(corrente);
  return parti;
}

void ImpostaFinestraSuite(FrmSuite& frm, const RecImpostazioniSuite& s, const std::vector<RecStrumentoSuite>& strumenti,
                          const std::string& cartella) {
  // 1. Caption and icon.
  frm.setWindowTitle(TestoQt::DaByte(s.Nome + " - " + s.Versione + " [" + std::string(VERSIONE_LAUNCHER) + "]"));
  if (s.FileIcona != NESSUN_FILE) {
    QPixmap icona = Carica(s.FileIcona);
    if (!icona.isNull()) frm.setWindowIcon(QIcon(icona));
  }

  // The pictures are measured first; the places follow from the settings alone.
  QPixmap sfondo = Carica(s.FileSfondo), logo = Carica(s.FileLogo);
  IngressoGeometria in = MisuraIngresso(frm, s);
  if (!sfondo.isNull()) in.MisuraSfondo = Misura(sfondo);
  if (!logo.isNull()) in.MisuraLogo = Misura(logo);
  const GeometriaSuite g = CalcolaGeometria(s, strumenti, in);

  // 2. Window state, place and size (outer size; the caption bar is the system's).
  if (g.Massimizzata) {
    frm.showMaximized();
  } else if (g.Finestra.Width >= 0 && g.Finestra.Height - static_cast<double>(in.AltezzaTitolo) >= 0) {
    frm.showNormal();
    frm.setFixedSize(Px(g.Finestra.Width), Px(g.Finestra.Height - static_cast<double>(in.AltezzaTitolo)));
    frm.move(Px(g.Finestra.Left), Px(g.Finestra.Top));
  } else {
    frm.showNormal();
  }

  // 3. Background colour, then font and colours of every control that has them.
  frm.setAutoFillBackground(true);
  Colori(&frm, s.ColoreBordo, s.ColoreSfondo);
  QFont font(TestoQt::DaByte(s.NomeFont));
  if (s.DimensioneFont > 0) font.setPointSize(s.DimensioneFont);
  for (PulsanteGsk* c : frm.CHK_Command) {
    c->setFont(font);
    c->ForeColor(static_cast<uint32_t>(s.ColoreBordo));
    c->BackColor(static_cast<uint32_t>(s.ColoreSfondo));
  }
  frm.CHK_StopSearch->setFont(font);
  frm.CHK_StopSearch->ForeColor(static_cast<uint32_t>(s.ColoreBordo));
  frm.CHK_StopSearch->BackColor(static_cast<uint32_t>(s.ColoreSfondo));
  frm.LAB_Logger->setFont(font);
  Colori(frm.LAB_Logger, s.ColoreBordo, s.ColoreSfondo);
  for (QLabel* k : frm.PIC_Key) {
    k->setFont(font);
    Colori(k, s.ColoreBordo, s.ColoreSfondo);
  }
  frm.ProgBar->ForeColor(static_cast<uint32_t>(s.ColoreBordo));
  frm.ProgBar->BackColor(static_cast<uint32_t>(s.ColoreSfondo));

  // 4. Background picture.
  if (s.FileSfondo == NESSUN_FILE || !g.Sfondo) {
    frm.IMG_Back->hide();
  } else {
    frm.IMG_Back->setPixmap(sfondo);
    if (Posiziona(frm.IMG_Back, *g.Sfondo)) frm.IMG_Back->show();
  }

  // 5. and 6. Logo and its contour.
  if (s.FileLogo == NESSUN_FILE || !g.Logo) {
    frm.IMG_Logo->hide();
  } else {
    frm.IMG_Logo->setPixmap(logo);
    if (Posiziona(frm.IMG_Logo, *g.Logo)) frm.IMG_Logo->show();
  }
  if (g.Contorno && frm.IMG_Logo->isVisibleTo(&frm)) {
    frm.SHP_Contorno->setGeometry(frm.IMG_Logo->geometry());
    frm.SHP_Contorno->ColoreBordo(static_cast<uint32_t>(s.ColoreBordo));
    frm.SHP_Contorno->show();
  } else {
    frm.SHP_Contorno->hide();
  }

  // 8. Logger strip.
  if (g.Logger) {
    Posiziona(frm.LAB_Logger, *g.Logger);
    QFont f = frm.LAB_Logger->font();
    f.setPointSize(g.LoggerFont);
    frm.LAB_Logger->setFont(f);
    frm.LAB_Logger->clear();
  } else {
    frm.LAB_Logger->hide();
  }

  // 9. Progress bar and stop box.
  if (!g.BarraVisibile) {
    frm.ProgBar->hide();
    frm.CHK_StopSearch->hide();
  } else {
    Posiziona(frm.ProgBar, g.Barra);
    Posiziona(frm.CHK_StopSearch, g.Stop);
    frm.ProgBar->Orientation(g.BarraVerticale ? 1 : 0);
    frm.ProgBar->Smooth(g.BarraLiscia);
    frm.ProgBar->ForeColor(static_cast<uint32_t>(s.ColoreBarra));
    frm.ProgBar->BackColor(static_cast<uint32_t>(s.ColoreSfondoBarra));
    frm.CHK_StopSearch->ForeColor(static_cast<uint32_t>(s.ColoreSfondoBarra));
    frm.CHK_StopSearch->BackColor(static_cast<uint32_t>(s.ColoreBarra));
    if (s.FileIconaPlay != NESSUN_FILE) {
      QPixmap p = Carica(s.FileIconaPlay);
      if (!p.isNull()) frm.PIC_PLAY = p;
    }
    if (s.FileIconaStop != NESSUN_FILE) {
      QPixmap p = Carica(s.FileIconaStop);
      if (!p.isNull()) frm.PIC_STOP = p;
    }
    frm.CHK_StopSearch->PictureSize(std::max(1, Px(g.Stop.Height) - 8));
    frm.AggiornaImmagineStop();
    frm.ProgBar->show();
    frm.CHK_StopSearch->show();
  }

  // 11. Tool grid.
  for (size_t i = 0; i < g.Strumenti.size() && i < frm.CHK_Command.size(); ++i) {
    const GeometriaStrumento& c = g.Strumenti[i];
    Posiziona(frm.CHK_Command[i], c.Comando);
    if (c.Icona) {
      QLabel* icona = frm.PIC_Command[i];
      Posiziona(icona, *c.Icona);
      icona->setScaledContents(strumenti[i].AdattaIcona);
      QPixmap p = Carica(strumenti[i].FileIcona);
      if (!p.isNull()) icona->setPixmap(p);
    }
    if (c.Chiave) Posiziona(frm.PIC_Key[i], *c.Chiave);
  }

  // 12. Captions and visibility.
  std::vector<std::string> didascalie;
  for (size_t i = 0; i < strumenti.size() && i < frm.CHK_Command.size(); ++i) {
    const RecStrumentoSuite& t = strumenti[i];
    const std::string file = cartella + "\\" + t.Titolo;
    didascalie.push_back(!t.Titolo.empty() && ModGlobFunct::EsisteFile(file) ? LeggiPrimaRigaUtile(file) : t.Titolo);
    PulsanteGsk* c = frm.CHK_Command[i];
    c->Caption(didascalie.back());
    c->ForeColor(static_cast<uint32_t>(s.ColoreTestoComandi));
    c->BackColor(static_cast<uint32_t>(s.ColoreComandi));
    c->Enabled(false);
    c->show();
    if (t.FileIcona != NESSUN_FILE) {
      frm.PIC_Command[i]->show();
      frm.PIC_Command[i]->raise();
    }
    if (t.ChiaveAnimata) {
      frm.PIC_Key[i]->show();
      frm.PIC_Key[i]->raise();
    }
  }
  frm.Stato().Didascalie = didascalie;

  // 13. Logger to the front.
  if (s.LoggerVisibile) {
    frm.LAB_Logger->raise();
    frm.LAB_Logger->show();
  }

  // 14. Key animation: one step at once, then at the frame time.
  if (s.NumeroFotogrammi > 0) {
    frm.TMR_KeyAnimate_Timer();
    if (s.TempoFotogramma > 0) {
      frm.TMR_KeyAnimate.setInterval(s.TempoFotogramma);
      frm.TMR_KeyAnimate.start();
    }
  }
}

}  // namespace ModMain

Launcher::Launcher(std::string cartella) { stato_.Cartella = std::move(cartella); }

Launcher::~Launcher() = default;

void Launcher::RichiestaUscitaDalSistema() {
  if (frm_)
    frm_->QueryUnload(FrmSuite::CHIUSURA_SISTEMA);
  else
    uscitaRichiesta_ = true;
}

void Launcher::EseguiLauncher() {
  StatoLauncher& st = stato_;
  st.RigaComando.clear();
  st.StrumentoScelto = -1;
  st.IndiceFotogramma = -1;
  const std::string fileImpostazioni = st.Cartella + "\\Launcher.ini";
  ModLingue::AttendiMicrosecondi(1'000'000);

  frm_ = std::make_unique<FrmSuite>(st);
  frm_->showMinimized();
  st.FineCiclo = false;
  st.RicercaAttiva = true;
  st.AnimazioneAttiva = true;
  st.StrumentoTrovato = false;
  st.PortaTrovata = -1;
  if (uscitaRichiesta_) frm_->QueryUnload(FrmSuite::CHIUSURA_SISTEMA);

  if (!ModSuite::LeggiLauncherIni(fileImpostazioni, st.Cartella, st.ImpostazioniSuite, st.Strumenti)) {
    Messaggi::Mostra("CONFIG FILE ERROR", PulsantiMessaggio::Ok);
  } else {
    frm_->CreaLeCheckBox(static_cast<uint8_t>(st.Strumenti.size() - 1), st.ImpostazioniSuite.NumeroFotogrammi);
    ModMain::ImpostaFinestraSuite(*frm_, st.ImpostazioniSuite, st.Strumenti, st.Cartella);
    ModCript::ImpostaTabelleProtocollo(false);
    CicloPrincipale();
  }

  // The end: the probes hold no port, so there is nothing left to close.
  frm_->TMR_ProgBar.stop();
  ModLingue::AttendiMicrosecondi(2'000'000);
  if (!st.RigaComando.empty()) AvviaStrumento();
  frm_->TMR_KeyAnimate.stop();
  frm_->hide();
  frm_.reset();
}

void Launcher::AvviaStrumento() {
  if (stato_.StrumentoScelto < 0 || static_cast<size_t>(stato_.StrumentoScelto) >= stato_.Strumenti.size()) return;
  const RecStrumentoSuite& t = stato_.Strumenti[static_cast<size_t>(stato_.StrumentoScelto)];
  // The program by its path, its arguments as a vector: nothing passes through a shell.
  const std::string percorso = Piattaforma::PercorsoNativo(t.Eseguibile);
  std::vector<std::string> argomenti = {percorso.substr(percorso.find_last_of('/') + 1)};
  for (std::string& a : ModMain::DividiArgomenti(t.Argomenti)) argomenti.push_back(std::move(a));
  std::string errore;
  if (Piattaforma::AvviaProgramma(percorso, argomenti, nullptr, &errore) != Piattaforma::EsitoAvvioProgramma::Ok) {
    Messaggi::Mostra("The program " + t.Eseguibile + " could not be started: " + errore, PulsantiMessaggio::Ok,
                     IconaMessaggio::Critico);
  }
}

void Launcher::OffriTrovato(size_t i, const std::string& testo) {
  PulsanteGsk* c = frm_->CHK_Command[i];
  c->Enabled(true);
  Grassetto(c, true);
  c->BackColor(static_cast<uint32_t>(stato_.ImpostazioniSuite.ColoreComandoTrovato));
  stato_.StrumentoTrovato = true;
  stato_.AnimazioneAttiva = false;
  frm_->LAB_Logger->setText(TestoQt::DaByte(testo));
}

bool Launcher::CicloPrincipale() {
  StatoLauncher& st = stato_;
  FrmSuite& f = *frm_;
  auto didascalia = [&](size_t i) -> const std::string& {
    return i < st.Didascalie.size() ? st.Didascalie[i] : st.Strumenti[i].Titolo;
  };
  auto logger = [&](const std::string& testo) { f.LAB_Logger->setText(TestoQt::DaByte(testo)); };

  // A cycle that had nothing to wait for (no port opened, no device) is followed by
  // a short rest, so that a search without any port does not spin a core.
  constexpr int64_t RIPOSO_US = 20'000;
  // While the loop only waits, a click is served inside the pump at once; the loop
  // itself looks at the state every 100 ms.
  constexpr int64_t ATTESA_US = 100'000;
  int64_t riposo = 0;
  while (true) {
    // 1. One pump. While the loop only waits it sleeps in the event wait, so a found
    // or stopped launcher takes no processor.
    const bool inAttesa = st.StrumentoTrovato || !st.RicercaAttiva;
    const int64_t attesa = inAttesa ? ATTESA_US : riposo;
    riposo = 0;
    if (PompaMessaggi* p = Pompa::Attuale())
      p->ElaboraMessaggi(attesa);
    else if (attesa > 0)
      Piattaforma::Dormi(attesa);

    // 2. Cycle start.
    if (!f.TMR_ProgBar.isActive() && st.RicercaAttiva) {
      for (PulsanteGsk* c : f.CHK_Command) {
        c->Enabled(false);
        Grassetto(c, false);
        c->BackColor(static_cast<uint32_t>(st.ImpostazioniSuite.ColoreComandi));
      }
      f.TMR_ProgBar.start();
      st.StrumentoTrovato = false;
      st.PortaTrovata = -1;
    }
    // 3. Stop.
    if (f.TMR_ProgBar.isActive() && !st.RicercaAttiva) {
      logger(" -- STOP -- ");
      f.CHK_StopSearch->Enabled(true);
      f.AggiornaImmagineStop();
      for (PulsanteGsk* c : f.CHK_Command) {
        c->Enabled(true);
        Grassetto(c, true);
      }
      f.TMR_ProgBar.stop();
      if (!f.ProgBar->isHidden() && f.ProgBar->Position() != f.ProgBar->Min()) f.ProgBar->Position(f.ProgBar->Min());
      st.PortaTrovata = -1;
    }
    // 4. and 5.
    if (st.FineCiclo) return true;
    if (st.StrumentoTrovato || !st.RicercaAttiva) continue;

    // 6. One search cycle, tool after tool.
    const double inizioCiclo = ModGlobFunct::LeggiTempoMicrosecondi();
    for (size_t i = 0; i < st.Strumenti.size(); ++i) {
      const RecStrumentoSuite& t = st.Strumenti[i];
      const std::string& titolo = didascalia(i);
      logger(" -- SEARCH COM [" + titolo + "] -- ");
      if (st.FineCiclo) return true;
      if (!st.RicercaAttiva) break;
      // Passes outside 1..255 are held to that range.
      const int32_t passi = std::clamp<int32_t>(t.TentativiCom, 1, 255);
      for (int32_t k = 0; k < passi; ++k) {
        st.PortaTrovata = ModCom::SondaCentralinaCom(t.FileSetCom, st.Sonde);
        if (st.PortaTrovata != -1 || !st.RicercaAttiva) break;
      }
      if (st.PortaTrovata > 0) {
        if (st.FineCiclo) return true;
        if (!st.RicercaAttiva) break;
        OffriTrovato(i, "-- FOUND COM [" + titolo + "] --");
        break;
      }
      logger(" -- SEARCH USB [" + titolo + "] -- ");
      if (st.FineCiclo) return true;
      if (!st.RicercaAttiva) break;
      if (ModCom::SondaCentralinaUsb(t.FileSetCom, st.Sonde) != -1) {
        st.PortaTrovata = 0;
        if (st.FineCiclo) return true;
        if (!st.RicercaAttiva) break;
        OffriTrovato(i, "-- FOUND USB [" + titolo + "] --");
        break;
      }
      st.PortaTrovata = -1;
    }
    const double durata = ModGlobFunct::LeggiTempoMicrosecondi() - inizioCiclo;
    if (!st.StrumentoTrovato && durata < RIPOSO_US) riposo = RIPOSO_US - static_cast<int64_t>(durata);
  }
}

}  // namespace Corvane
