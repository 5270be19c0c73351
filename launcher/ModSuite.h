#pragma once
// The launcher's settings file "Launcher.ini" beside the program: the look of its
// window (RecImpostazioniSuite) and the tools it can start (RecStrumentoSuite, at
// most 255, in file order). Plain or scrambled; keys are whole lines compared without
// regard to letter case, each followed by its value lines; every other line is
// passed over, so comments may stand anywhere between entries.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane {

// The launcher's word for "no file" (and, in a tool's arguments line, for none).
inline constexpr std::string_view NESSUN_FILE = "{NULL}";

inline constexpr int MASSIMO_STRUMENTI = 255;
inline constexpr int MASSIMO_FOTOGRAMMI = 51;

// Sizes are twips (the file gives pixels, 15 twips each); colours 0x00BBGGRR.
struct RecImpostazioniSuite {
  std::string Nome = "Suite";                        // "[NAME]"
  std::string FileIcona;                             // "[ICON]"; default <folder>\Fenlor.ico, not tested
  std::string Versione = "V.0.0";                    // "[VER]"
  int32_t Larghezza = 9600;                          // "[WIN_X]"
  int32_t Altezza = 7200;                            // "[WIN_Y]"
  bool SchermoIntero = false;                        // "[WIN_FULL]"
  std::string NomeFont = "MS Sans Serif";            // "[FONT_NAME]"
  int32_t DimensioneFont = 20;                       // "[FONT_SIZE]"
  int32_t ColoreBordo = 0xFFFFFF;                    // "[BORDER_COLOR]"
  std::string FileSfondo = std::string(NESSUN_FILE); // "[PIC_BACK_FILE]"
  uint8_t PosizioneSfondo = 0;                       // "[PIC_BACK_POS]"
  int32_t ColoreSfondo = 0;                          // "[BACK_COLOR]"
  std::string FileLogo = std::string(NESSUN_FILE);   // "[PIC_LOGO_FILE]"
  uint8_t PosizioneLogo = 0;                         // "[PIC_POS]"
  int32_t Bordo = 225;                               // "[BORDER]"
  bool ContornoLogo = true;                          // "[LOGO_CONT]"
  uint8_t PosizioneComandi = 0;                      // "[CMD_POS]"
  int32_t ColoreComandi = 0;                         // "[CMD_COLOR]"
  int32_t ColoreTestoComandi = 0xFFFFFF;             // "[CMD_FONT_COLOR]"
  int32_t ColoreComandoTrovato = 0x7F7F7F;           // "[CMD_COLOR_RIGHTONE]"
  uint8_t PosizioneBarra = 0;                        // "[PROG_BAR]"
  int32_t AltezzaBarra = 750;                        // "[PROG_HEIGHT]"
  int32_t ColoreSfondoBarra = 0xFFFFFF;              // "[PROG_BAR_BACK_COLOR]"
  int32_t ColoreBarra = 0;                           // "[PROG_BAR_FORE_COLOR]"
  std::string FileIconaStop = std::string(NESSUN_FILE);  // "[PROG_BAR_STOP_ICO]"
  std::string FileIconaPlay = std::string(NESSUN_FILE);  // "[PROG_BAR_PLAY_ICO]"
  uint8_t MoltiplicatoreBordo = 1;                   // "[BOR_MUL]"
  bool LoggerVisibile = true;                        // "[LOG_VIS]"
  // "[KEY_FRAMES]": count, frame time (ms), key box width, resting frame, files.
  uint8_t NumeroFotogrammi = 0;
  int32_t TempoFotogramma = 1000;
  int32_t DimensioneChiave = 750;
  std::array<std::string, MASSIMO_FOTOGRAMMI> FileFotogrammi;
  uint8_t FotogrammaFinale = 0;

  RecImpostazioniSuite() { FileFotogrammi.fill(std::string(NESSUN_FILE)); }
};

// One tool entry: a line starting "[CMD_DATA_" and nine value lines (settings file,
// program, caption, COM passes, icon, icon stretch, arguments, key box, port file).
struct RecStrumentoSuite {
  std::string FileSetCom;    // <folder>\line 1; exists
  std::string FilePorta;     // <folder>\line 9; not tested
  std::string Eseguibile;    // <folder>\line 2; exists
  std::string Titolo;        // line 3: the caption, or the name of a caption file
  int32_t TentativiCom = 1;  // line 4
  std::string FileIcona = std::string(NESSUN_FILE);  // <folder>\line 5, or {NULL}
  bool AdattaIcona = false;  // line 6
  std::string Argomenti;     // line 7: empty for "{NULL}", else " " + the line trimmed
  bool ChiaveAnimata = false;  // line 8
};

namespace ModSuite {

// Reads the settings file. False when it does not exist (the records untouched),
// cannot be read, or holds no acceptable tool entry; a value that does not convert
// or a missing value line ends the reading there, keeping what was read before.
// cartella: the launcher's folder, the base of every relative path of the file.
bool LeggiLauncherIni(const std::string& percorso, const std::string& cartella, RecImpostazioniSuite& impostazioni,
                      std::vector<RecStrumentoSuite>& strumenti);

// A whole number as the file writes it: decimal with an optional sign, or "&H" and
// hexadecimal digits (32 bits, so &HFFFFFFFF is -1); blanks around it allowed.
std::optional<int64_t> LeggiNumero(std::string_view testo);

}  // namespace ModSuite

namespace ModMain {

// The first line of a plain or scrambled text file that does not begin with "#"
// (an empty line counts); "" when there is none.
std::string LeggiPrimaRigaUtile(const std::string& percorso);

}  // namespace ModMain

}  // namespace Corvane
