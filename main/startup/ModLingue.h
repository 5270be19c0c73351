#pragma once
// The dictionary services every window uses (the marker rule, the language icon)
// and the program font (font.con), with the one object that owns the dictionary and
// the font for the whole run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "main/startup/ClsLingue.h"

// The program font: the face and the character set applied to every control.
struct FontProgramma {
  std::string Nome;         // NomeFontProgramma; empty leaves the designed fonts
  uint8_t Charset = 0;      // CharsetFontProgramma
  std::string PercorsoFontCon;

  // The code page the character set names: the texts of the dictionary are decoded
  // for display, and encoded back, with it.
  int CodePage() const;
};

// The dictionary and the program font of the running tool, created once at start
// and passed by reference to every window.
struct ContestoLingue {
  ClsLingue Dizionario;
  FontProgramma Font;
  std::string CartellaIcone;  // installation root + "\lng\ico\"

  // Entry k of the current language.
  std::string Voce(int16_t voce) const { return Dizionario.VoceDizionario(Dizionario.IdLingua(), voce); }
};

namespace ModLingue {

// ---- Marker rule -------------------------------------------------------------------
// A window finds its texts after its marker entry: the first entry of language 0,
// from entry 0 to UboundVoci, equal to the marker. The window's k-th text (k from 1)
// is entry m + k of the current language.

// The marker index m; -1 when the marker is missing.
int16_t TrovaMarcatore(const ClsLingue& dizionario, std::string_view marcatore);

// Entry m + k of the current language; "" when the marker is missing (m < 0), so a
// window without its section never shows another section's texts.
std::string VoceDopoMarcatore(const ClsLingue& dizionario, int16_t marcatore, int k);

// The icon file of a language: the entry after "[START_ICONA]" among that
// language's own entries (scanned from 0 to UboundVoci of language 0), joined to
// the icon folder; "" when the marker is missing or the file does not exist.
std::string LeggiPercorsoIcona(const ClsLingue& dizionario, int16_t lingua, std::string_view cartellaIcone);

// Qt's own texts (the boxes' standard buttons, the file and font dialogs) in the
// current language: the one its name, else its code, stands for; English when
// neither names a language, none is chosen, or Qt has no translation for it. Called
// at start once the language is known and after every change of it.
void ApplicaLinguaQt(const ClsLingue& dizionario);

// ---- Program font ------------------------------------------------------------------

// The desktop's font as the system reader gives it; False leaves the outputs alone.
using LettoreFontSistema = std::function<bool(std::string& nome, uint8_t& charset)>;

// The desktop reader of common/ui.
bool LeggiFontSistema(std::string& nome, uint8_t& charset);

// Loads the program font from font.con at percorso: line 1 the face (trimmed; an
// empty line keeps the face held), line 2 the character set 0..255 (anything else
// keeps the one held); each line is read as one field, up to a comma. When the file
// is missing and no face is held yet, the desktop's font is taken and font.con is
// written at font.PercorsoFontCon (also when the desktop gave nothing: an empty
// face and 0). Faults are passed over.
void CaricaFont(FontProgramma& font, std::string_view percorso, const LettoreFontSistema& sistema = LeggiFontSistema);

// Rewrites font.con at font.PercorsoFontCon with the face and the character set
// (atomically). An empty face writes nothing. The held font does not change: the
// caller reloads with CaricaFont. False when nothing was written.
bool SalvaFont(const FontProgramma& font, std::string_view nome, uint8_t charset, std::string* errore = nullptr);

}  // namespace ModLingue
