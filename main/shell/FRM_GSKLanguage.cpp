/*
 * Fills a bar with up to twelve language buttons and a font button, and carries a choice made on
 * either to every text the program reloads here. A language click sets the index in the shared
 * dictionary and then runs RicaricaTesti, which makes the menus, the registered pages and the
 * strip read their captions again; the font button stores a face first and then takes the same
 * route. The bar reloads itself too, and guardia_ is up while it presses the current button, so
 * that a Click raised by this starts no second switch.
 */
#include "main/shell/FRM_GSKLanguage.h"

#include <QApplication>
#include <QFont>
#include <QFontDialog>
#include <QPixmap>
#include <vector>

#include "common/ServizioMessaggi.h"
#include "common/platform/File.h"
#include "common/ui/PulsanteGsk.h"
#include "main/link/RegistroPagine.h"
#include "main/shell/FRM_GSKMenu.h"
#include "main/shell/FRM_GSKMenuTop.h"
#include "main/shell/ImmaginiMenu.h"
#include "main/shell/NavigazioneMenu.h"
#include "main/startup/ApplicaFont.h"
#include "main/startup/ModLingue.h"

namespace ModMenu {

// Finds the marker itself, so that the entry after it is checked before LeggiPercorsoIcona builds
// a path. A name such as "..\x.ico" or "C:x.ico" gives an empty path, and CaricaLingua then shows
// the language's name.
std::string PercorsoIconaLingua(const ClsLingue& dizionario, int16_t lingua, std::string_view cartellaIcone) {
  const int16_t ultima = dizionario.UboundVoci();
  for (int i = 0; i <= ultima; ++i) {
    if (dizionario.VoceDizionario(lingua, static_cast<int16_t>(i)) != "[START_ICONA]") continue;
    const std::string nome = dizionario.VoceDizionario(lingua, static_cast<int16_t>(i + 1));
    if (nome.find_first_of("\\/:") != std::string::npos || nome.find("..") != std::string::npos) return {};
    break;
  }
  return ModLingue::LeggiPercorsoIcona(dizionario, lingua, cartellaIcone);
}

}  // namespace ModMenu

namespace {

// The desktop's font dialog, no font preselected. The desktop draws Unicode, so the
// character set held stays as it is.
bool DialogoFontSistema(std::string& nome, uint8_t& charset) {
  (void)charset;
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, QFont(), nullptr);
  // On cancel, nome and charset stay as the caller set them.
  if (!ok) return false;
  const QByteArray n = f.family().toLocal8Bit();
  nome.assign(n.constData(), static_cast<size_t>(n.size()));
  const size_t zero = nome.find('\0');
  if (zero != std::string::npos) nome.resize(zero);
  return true;
}

// The pointer as an hourglass for the switch, restored on every way out.
struct Clessidra {
  // Qt stacks override cursors, so each one set needs its own restore.
  Clessidra() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Clessidra() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Button i starts at 120 + 1020 * i twips: the twelfth starts at 11340 and ends at 12270, just
// short of the font button at 12360. The buttons stay hidden until CaricaLingua, called last,
// finds a language for them.
FRM_GSKLanguage::FRM_GSKLanguage(QWidget* parent, NavigazioneMenu& navigazione, ContestoLingue& lingue,
                                 RegistroPagine& pagine, Menu menu, std::string_view cartellaImmagini)
    : FormMenuGsk(parent, navigazione, 13095, 750, false), lingue_(lingue), pagine_(pagine), menu_(menu) {
  setObjectName(QStringLiteral("FRM_GSKLanguage"));
  ScegliFont = DialogoFontSistema;
  for (int i = 0; i < NUMERO_PULSANTI; ++i) {
    auto* b = new PulsanteGsk(this);
    Registra(*b, 120 + 1020 * i, 120, 930, 555);
    b->setObjectName(QStringLiteral("BUT_Lang_%1").arg(i));
    b->Modo(PulsanteGsk::ModoPulsante::Opzione);
    b->PictureSize(32);
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPointSizeF(9.75);
    b->setFont(f);
    b->Visible(false);
    BUT_Lang[static_cast<size_t>(i)] = b;
    connect(b, &PulsanteGsk::Click, this, [this, i] { BUT_Lang_Click(static_cast<int16_t>(i)); });
  }
  BUT_Font = new PulsanteGsk(this);
  Registra(*BUT_Font, 12360, 45, 690, 645);
  BUT_Font->setObjectName(QStringLiteral("BUT_Font"));
  BUT_Font->BackColor(0xFFC0C0u);
  BUT_Font->PictureSize(24);
  BUT_Font->Picture(ImmaginiMenu::PulsanteFont(cartellaImmagini));
  connect(BUT_Font, &PulsanteGsk::Click, this, &FRM_GSKLanguage::BUT_Font_Click);
  AnteprimaTasti();

  // load
  guardia_ = false;
  ImpostaSfondo(0xDDDDDDu, ImmaginiMenu::SfondoBarra(cartellaImmagini));
  BordoContorno(0x999999u);
  RicordaDimensioni();
  CaricaLingua();
}

// Hides all the buttons first, so none stays up for a language the dictionary lacks. UboundLingue
// is the last valid index, so a bound of 4 shows five buttons; languages past the twelfth get
// none.
void FRM_GSKLanguage::CaricaLingua() {
  for (PulsanteGsk* b : BUT_Lang) b->Visible(false);
  const ClsLingue& d = lingue_.Dizionario;
  const int16_t attuale = d.IdLingua();
  for (int i = 0; i <= d.UboundLingue() && i < NUMERO_PULSANTI; ++i) {
    PulsanteGsk* b = BUT_Lang[static_cast<size_t>(i)];
    const std::string nomeLingua = d.NomeLingua(static_cast<int16_t>(i));
    const std::string icona = ModMenu::PercorsoIconaLingua(d, static_cast<int16_t>(i), lingue_.CartellaIcone);
    QPixmap immagine;
    if (!icona.empty()) immagine.load(QString::fromStdString(Piattaforma::PercorsoNativo(icona)));
    if (!immagine.isNull()) {
      b->Picture(immagine);
      b->Caption("");
    } else {
      // no icon, or one that cannot be read: the name shows instead
      b->Picture(QPixmap());
      b->Caption(nomeLingua);
    }
    b->ToolTipText(nomeLingua);
    b->Visible(true);
    if (i == attuale) {
      guardia_ = true;
      b->Value(true);
      guardia_ = false;
    }
  }
  ModMain::ApplicaFontForm(*this, lingue_.Font.Charset, lingue_.Font.Nome);
}

// The index has to be stored before the reload, because each CaricaLingua reads its texts through
// it. The language already in use is not turned away: BUT_Font_Click passes it to get a full
// reload.
void FRM_GSKLanguage::BUT_Lang_Click(int16_t index) {
  if (guardia_) return;
  if (index < 0 || index > lingue_.Dizionario.UboundLingue()) return;
  Clessidra clessidra;
  lingue_.Dizionario.IdLingua(index);
  ModLingue::ApplicaLinguaQt(lingue_.Dizionario);
  RicaricaTesti();
}

void FRM_GSKLanguage::RicaricaTesti() {

  // Every form gets its new texts first; the current page is reopened last. A page
  // form serving two ids (or one id serving two forms) is reloaded once.
  std::vector<PaginaCalibrazione*> fatte;
  // Forms are compared by address, and an id that is not registered is skipped. The first call for
  // a form also decides whether its lists are refilled, since later calls return early.
  auto pagina = [&](int32_t id, bool conElenchi) {
    if (!pagine_.Registrata(id)) return;
    PaginaCalibrazione& p = pagine_.Pagina(id);
    for (PaginaCalibrazione* f : fatte)
      if (f == &p) return;
    fatte.push_back(&p);
    p.CaricaLingua();
    if (conElenchi) p.RiempiCmbSwtch();
  };

  CaricaLingua();
  pagina(SCHEDA_ERRORI, true);
  if (menu_.MenuParametri) menu_.MenuParametri->CaricaLingua();
  if (menu_.MenuTop2) menu_.MenuTop2->CaricaLingua();
  pagina(SCHEDA_MONITOR, false);
  if (menu_.Home) menu_.Home->CaricaLingua();
  pagina(SCHEDA_COMMUTAZIONE, true);
  navigazione_.FRM_GSKDashBoard_CaricaLingua();
  pagina(SCHEDA_LAMBDA, true);
  pagina(SCHEDA_CENTRALINA, false);         // FrmFirmware
  pagina(SCHEDA_DIAGNOSI_INIETTORI, false);  // FrmInjSetPopUp
  pagina(SCHEDA_AUTOTARATURA, false);
  pagina(SCHEDA_SENSORI, true);
  pagina(SCHEDA_GESTIONE, false);
  pagina(SCHEDA_LOGGER, false);
  pagina(SCHEDA_OBD, true);
  pagina(SCHEDA_MATRICE, false);
  pagina(SCHEDA_SEQUENZA, false);  // FrmSeqInj
  pagina(SCHEDA_CARBURAZIONE, false);
  pagina(SCHEDA_CARICA_SALVA, false);
  pagina(SCHEDA_RETTA, false);
  pagina(SCHEDA_AVANZATE, false);  // FrmMisc
  pagina(SCHEDA_DIAGNOSI, false);  // its CaricaLingua prepares the diagnosis too
  navigazione_.Frm_OBD_Mobile_CaricaLingua();
  pagina(SCHEDA_MAPPA_ADATTATIVA, false);
  navigazione_.SelezioneScheda(pagine_.SchedaCorrente);
  navigazione_.FrmMisc_OtpSelLng_Click();
}

void FRM_GSKLanguage::BUT_Font_Click() {
  erroreFont_.clear();
  std::string nome;
  // Starts from the charset in use, so a dialog that leaves it alone, as DialogoFontSistema does,
  // keeps it.
  uint8_t charset = lingue_.Font.Charset;
  if (ScegliFont && ScegliFont(nome, charset)) {
    if (!ModLingue::SalvaFont(lingue_.Font, nome, charset, &erroreFont_)) {
      if (!nome.empty()) {
        // Gives the message a text when SalvaFont fails without a reason.
        if (erroreFont_.empty()) erroreFont_ = "font.con";
        Messaggi::Mostra(erroreFont_, PulsantiMessaggio::Ok, IconaMessaggio::Avviso);
      }
    } else {
      ModLingue::CaricaFont(lingue_.Font, lingue_.Font.PercorsoFontCon);
    }
  }
  // confirmed or not, every form reapplies the font with its captions
  const int16_t attuale = lingue_.Dizionario.IdLingua();
  // With no current language (a negative index) BUT_Lang_Click would return at its range check, so
  // the reload is run directly.
  if (attuale >= 0) {
    BUT_Lang_Click(attuale);
  } else {
    Clessidra clessidra;
    RicaricaTesti();
  }
}
