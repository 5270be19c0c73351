/*
 * Builds the finished text of a message from its number and its parts. One Testo overload hands
 * the context's dictionary to the other, which starts from the built-in English wording, swaps in
 * the dictionary's entry if that is usable, and lets Riempi put the parts in. The remaining
 * functions prepare those parts: paths in native form, reasons without a repeated path, quoted
 * values without control bytes. Riempi inserts parts exactly as given, so a caller has to prepare
 * them before calling Testo. Nothing is cached here: the dictionary is searched again for each
 * message, so a newly loaded one counts from the next call.
 */
#include "secondline/link/MessaggiFileZU740.h"

#include <cstdio>
#include <iterator>
#include <utility>

#include "common/platform/File.h"
#include "secondline/link/ContestoSecondaLinea.h"
#include "secondline/link/DizionarioSecondaLinea.h"
#include "secondline/link/ModGlobFunct.h"

namespace MessaggiFileZU740 {
namespace {

// The English wording of the shipped dictionary, in the order of the positions.
constexpr const char* PREDEFINITI[] = {
    // settings file
    "In the settings file %1, the key %2 holds \"%3\", not a number: the setting keeps its value.",
    "In the settings file %1, the key %2 holds \"%3\", a number out of its range: the setting keeps its value.",
    "In the settings file %1, the key %2 holds an empty value line: the setting keeps its value.",
    "In the settings file %1, the key %2 on the last line has no value line: the setting keeps its value.",
    "The settings file %1 cannot be read (%2): the default settings are used.",
    "In the settings file %1, the key [Comport] holds %2, and this program opens COM1 to COM9 only: it cannot "
    "connect until a port is chosen in Project > Device.",
    "In the settings file %1, the key [AttesaGlobale_usec] holds %2: with no time to wait for a reply no ECU is "
    "ever heard (4000000, 4 s, is the usual wait).",
    "In the settings file %1, the key [UsbCom] chooses the USB cable, and no USB cable (FTDI device) is attached: "
    "plug it in, or choose a COM port in Project > Device.",
    // any file
    "The file %1 cannot be read (%2).",
    "The file %1 cannot be written (%2).",
    // flash zones
    "The flash zones file %1 is missing.",
    "The flash zones file %1 cannot be read (%2).",
    "Line %2 of the flash zones file %1 is a 15th zone: the file holds 14 at most.",
    "Line %2 of the flash zones file %1 holds \"%3\", which is not a zone (H and eight hexadecimal digits, twice).",
    "Line %2 of the flash zones file %1 holds a zone out of order.",
    "The flash zones file %1 holds no zone.",
    "The flash zones of %1 reach beyond 16 MB.",
    // firmware image
    "The firmware image %1 cannot be read (%2).",
    "The firmware image %1 holds [AdrFrmwarEcu] without an address after it.",
    "Line %2 of the firmware image %1 is not an S2 record.",
    "Line %2 of the firmware image %1 has a byte count that does not match the record.",
    "Line %2 of the firmware image %1 has a bad checksum.",
    "Line %2 of the firmware image %1 writes address %3, outside the flash zones of %4 (%5).",
    "The firmware image %1 holds no S2 record: it has no program to write.",
    "The firmware identity at %2 in the image %1 lies outside the flash zones of %3 (%4).",
    "The firmware identity at %2 in the image %1 is erased (no version or date).",
    "The firmware identity at %2 in the image %1 holds no version and date (%3).",
    "The firmware image %1 could not be read: unexpected fault.",
    "The release of this program for the ECU's firmware, %1, could not be started (%2): the tool stays offline.",
    // dictionaries
    "The dictionary choice file %1 names \"%2\", which is missing: choose another one.",
    "The dictionary %1 holds only %2 of the three lines it needs: choose another one.",
    "The dictionary %1 cannot be read (%2): choose another one.",
    "No dictionary (*.diz file) in the folder %1: the program cannot start.",
    "The language choice cannot be saved in %1 (%2).",
    "The font cannot be saved in %1 (%2).",
    "The dictionary %1 ends before entry %2 (or lacks one of its sections): the texts from there on keep what "
    "they had.",
    "The dictionary %1 has no \"[END_ERROR_ECU]\" within its ECU error entries: the texts after them are not "
    "shown.",
    // table file
    "The table file %1 is missing: the built-in values and switching lists are used.",
    "In the table file %1, the section %2 holds the item \"%3\", which is no number: it is left out.",
    "In the table file %1, value %2 of section %3 (%4) holds \"%5\", which cannot be read: the built-in value is "
    "kept.",
    "In the table file %1, value %2 of section %3 (%4) holds an empty line, which cannot be read: the built-in "
    "value is kept.",
    "In the table file %1, section %2 (%3) ends with the file before its value %4: the values it lacks keep their "
    "built-in values.",
    "In the table file %1, the section line \"%2\" (%3) has no two-digit number: the section is passed over.",
    "injector types",
    "lambda sensor types",
    "level sensor types",
    // configuration files
    "The configuration file %1 cannot be read (%2).",
    "The configuration file %1 is damaged: section %2.",
    "Nothing was loaded or sent.",
    "SalvaFileConfigurazione_Err: the configuration could not be gathered; nothing was written.",
    "The configuration file %1 could not be written (%2).",
    "The configuration file %1 was not loaded: the ECU did not keep its correction table (%2 read back other "
    "than written).",
    "Blocks 2, 3 and 7 and the compensation tables went in, but the ECU's samples were not cleared and nothing "
    "was saved in its flash.",
    "The file %1 does not exist: nothing is loaded.",
    "The file %1 exists already. Replace it?",
    "The configuration send of the file %1 did not end when this program last ran: the ECU may hold part of "
    "that file, and nothing of it was saved in the ECU's flash. Load the file again.",
    "(its name could not be read from %1)",
    // viewer
    "The file %1 holds no samples.",
    "The file %1 holds no samples: the file shown before, %2, stays shown.",
    "%2 lines of the file %1 are no sample lines and were skipped.",
    "%1 is the file shown: save it under another name.",
    "The file %1 could not be copied to %2 (%3).",
    "In the trace %1 the line after [K_gm] is not a number: \"%2\".",
    "Line %2 of the channel settings file %1 is not a number: that value keeps what it had.",
    // a configuration file's damaged section
    "%1 does not hold %2 hexadecimal digits",
    "%1 does not hold %2 hexadecimal digits or an empty line",
    "%1 is missing (it should hold %2 hexadecimal digits)",
    "%1 is missing (it should hold %2 hexadecimal digits or an empty line)",
    "%1 is missing (it should hold %2 numbers)",
    "%1 should hold %2 numbers, and its entry %3 is not a number",
    "%1 should hold %2 numbers, and its entry %3 is missing",
    "%1 (line %2)",
    // correction entries
    "entry %1",
    "entries %1",
    "%1 to %2",
    "%1 and %2",
    // Configuration page
    "Change the injector type? Its injector times and minimum opening are written into the ECU.",
    "The ECU's cylinder capacity goes from %1 to %2 (written into the ECU and saved in its flash).",
    "Block 7 has not been read from the ECU yet.",
    "\"%1\" is no number: nothing is written.",
    "\"%1\" does not fit the ECU's field: nothing is written.",
    "The lambda sensor \"%1\" has no entry in the table file (%2): nothing is written.",
    "The injector type \"%1\" has values that do not fit the ECU's fields: nothing is written.",
    "The ECU's commissioning data have not been read yet.",
    // expert settings
    "These entries of %1 cannot be sent to the ECU (it keeps hundreds up to 25500):",
    // map interpolation
    "Overflow",
    "Subscript out of range",
    // not available
    "%1 is not available in this version of the program.",
    "The help",
    // Map page
    "The ECU's map has not been read yet: wait until the page shows it, then try again.",
    "The ECU is not connected: this command works only with the ECU online.",
    "Erase the petrol samples and their history learned by the ECU?",
    "Erase the gas samples and their history learned by the ECU?",
    // adaptivity prompt, Modeling page
    "Adaptivity was not suspended: the ECU still has automatic adaptivity on.",
    "The ECU's correction table is still being read. Wait a moment, then edit the model again.",
    // guided calibration
    "The calibration parameters of %1 were raised to the least the calibration can use: %2.",
    "idle reference ticks",
    "raised-speed reference ticks",
    "raised-speed cycle samples",
    "idle cycle samples",
    "The calibration record %1 cannot be written; the calibration goes on without it.",
    "The calibration stops. %1",
    "The calibration stops: the petrol injection time at the raised speed measured 0 ms.",
    "The calibration profile was not applied: the minimum petrol time (%1 ms) lies outside the correction table (0 "
    "to %2 ms).",
    // firmware update
    "The firmware image cannot be used: %1",
    "The firmware image names no project: nothing was written to the ECU.",
    "The firmware image is for project %1, the ECU for project %2: nothing was written to the ECU.",
    "The program is asked to end: the update did not start, nothing was erased.",
    "%1: the ECU did not enter programming mode; nothing was erased.",
    "%1: the erase of the flash was not confirmed by the ECU.",
    "%1: the ECU did not confirm the end of the writing.",
    "After the restart the ECU reports %1, not the image's %2.",
    "%1: the commissioning data were not written back to the ECU.",
    "%1: %2 was not written to the ECU.",
    "The configuration could not be saved to %1: nothing was erased.",
    "The ECU's %1 could not be read: its configuration was not saved and nothing was erased.",
    "block %1",
    "compensation tables",
    "correction table",
    "sample tables",
    "The ECU's commissioning data could not be read whole: nothing was erased.",
    "%1: the ECU left flash mode at address %2; the writing stopped.",
    "%1: the block at address %2 was not written; the writing was not ended.",
    "Unexpected fault: the update stopped.",
    "The firmware update that did not end was on another ECU: its mark is dropped, and this update keeps this "
    "ECU's own configuration and commissioning data.",
    "The configuration the ECU had is kept in:",
    "The program has been asked to end: it ends as soon as the update is over. Keep the key off and the cable "
    "connected until then.",
    "The last firmware update did not end: the ECU may hold only part of its new program, and not its "
    "configuration.",
    "The update is offered again as soon as the ECU answers; at its end the ECU gets back the configuration it "
    "had, kept in:",
    // names of the windows and functions not available
    "The About window",
    "The firmware update",
    "The recorded-data viewer",
    "The compensation tables window",
    "The petrol and gas time comparison",
    "The ECU error list",
    "The service reminder",
    "The nozzle size window",
    "The expert settings window",
    "The reset to defaults",
    "The level sensor thresholds window",
    "The injector settings window",
    "The adaptivity suspension prompt",
    "Loading a configuration",
    "Saving a configuration",
    // the next start's boxes after a send that did not end
    "The send of the default configuration %1 did not end when this program last ran: the ECU may hold part of "
    "that file, and nothing of it was saved in the ECU's flash. Put it in with Reset all on the Configuration "
    "page: it keeps the car's hour counters and service fields (loading the file by hand would restart them).",
    "The configuration send of the file %1, which a firmware update sends back, did not end when this program "
    "last ran: the ECU may hold part of that file, and nothing of it was saved in the ECU's flash. Loading that "
    "file by hand would restart the ECU's hour counters: Reset all on the Configuration page puts the fuel's "
    "default in and keeps them.",
    "The update is offered again as soon as the ECU answers; at its end the ECU gets the fuel's default "
    "configuration %1, with its hour counters and service fields kept. The configuration it had is kept in:",
    "A configuration is being sent to the ECU: the calibration can start once the send has ended.",
};
// This compares counts only. A text left out or added on one side stops the build, and so does a
// comma forgotten between two entries, because the compiler joins neighbouring literals into one.
// Two texts in the wrong order still compile and would show each other's wording, so a new text
// must take the same place here as its name has in the enum.
static_assert(std::size(PREDEFINITI) == NUMERO_MESSAGGI, "one built-in text per message");

// Every part 1..n has its place in the text.
bool PonePartiTutte(std::string_view testo, size_t n) {
  // With n = 0 the loop does not run and the answer is true, so a message without parts accepts
  // whatever wording the dictionary has.
  for (size_t k = 1; k <= n; ++k) {
    // Only the presence of each place counts, not its order or how often it occurs: a translation
    // may put %2 before %1, as several built-in texts do, or name the file twice.
    if (testo.find("%" + std::to_string(k)) == std::string_view::npos) return false;
  }
  return true;
}

// Works in a single pass over the template and never rescans what it has inserted. With the
// template "The file %1 cannot be read (%2)." and a first part "a%2.txt", the name comes out as
// "a%2.txt" and only the template's own %2 takes the reason. Replacing the places one after the
// other over the whole string would spoil such names.
std::string Riempi(std::string_view testo, std::initializer_list<std::string_view> parti) {
  std::string r;
  // The 64 extra bytes are only room for the parts, to save reallocations; longer parts still fit,
  // since the string grows as needed.
  r.reserve(testo.size() + 64);
  for (size_t i = 0; i < testo.size(); ++i) {
    // The place number is a single digit from 1 to 9, so a message can have nine parts at most,
    // and "%12" reads as part 1 followed by the character 2. The length test comes before the look
    // at the next character, so a "%" that ends the text is copied as it is.
    if (testo[i] == '%' && i + 1 < testo.size() && testo[i + 1] >= '1' && testo[i + 1] <= '9') {
      // Places count from 1 and the list from 0: "%1" gives index 0, "%3" gives index 2.
      const auto k = static_cast<size_t>(testo[i + 1] - '1');
      if (k < parti.size()) {
        r.append(parti.begin()[k]);
        // Steps onto the digit; the loop's own increment then passes it. Without this the digit
        // would be printed after the part.
        ++i;
        continue;
      }
    }
    // Also reached by a "%" whose number has no part: with two parts, "%3" stays in the message as
    // written, its digit being copied on the next turn.
    r.push_back(testo[i]);
  }
  return r;
}

}  // namespace

// The pointer refers to a string literal, so it stays valid for the whole run and the caller must
// not free it.
const char* TestoPredefinito(IdMessaggioFile id) {
  const auto k = static_cast<size_t>(id);
  // Positions start at 1, so 0 and Numero are both refused. A negative id becomes a huge value in
  // the conversion to size_t and fails the upper test, so no id can index outside the table.
  if (k < 1 || k > NUMERO_MESSAGGI) return "";
  return PREDEFINITI[k - 1];
}

// The built-in wording is chosen first and replaced only when every test on the dictionary entry
// passes, so each way of failing ends in the English text without a branch of its own.
std::string Testo(const DizionarioSecondaLinea& d, IdMessaggioFile id, std::initializer_list<std::string_view> parti) {
  std::string_view testo = TestoPredefinito(id);
  const std::vector<std::string>& voci = d.TestiDizionario;
  // A dictionary without the section's marker skips the whole lookup.
  if (const auto m = MarcatoreDizionario(voci, SEZIONE)) {
    if (const std::string* v = VoceSezione(voci, *m, static_cast<size_t>(id))) {
      // Trailing blanks, tabs and a carriage return left from the line end are cut before the test
      // for emptiness, so a line of spaces counts as blank and not as a translation.
      const std::string_view voce = ModGlobFunct::RifilaCoda(*v, " \t\r");
      // The number of parts passed by the caller decides what the entry must contain. For
      // FlashIniNonZona with its three parts, an entry that has %1 and %3 but lacks %2 is dropped
      // whole and the English line is used. Passing an extra part that no wording places would
      // therefore shut out every translation of that message.
      if (!voce.empty() && PonePartiTutte(voce, parti.size())) testo = voce;
    }
  }
  // Up to here testo is only a view of the literal or of the dictionary's string; Riempi copies it
  // into a string of its own, so the result does not depend on the dictionary afterwards.
  return Riempi(testo, parti);
}

std::string Testo(const ContestoSecondaLinea& c, IdMessaggioFile id, std::initializer_list<std::string_view> parti) {
  return Testo(c.Dizionario, id, parti);
}

// The conversion to native form comes first and the escaping last, because the escaped text is for
// display and may no longer name the file. Use the result in messages, not to open anything.
std::string Percorso(std::string_view percorso) { return Stampabile(Piattaforma::PercorsoNativo(percorso)); }

// Cuts the leading path by an exact comparison, byte for byte; a reason with the path in another
// spelling or letter case is returned unchanged.
std::string MotivoSenzaPercorso(std::string_view percorso, std::string motivo) {
  // Empty means that no reason was given, and it is passed on as such so that MotivoLettura and
  // MotivoScrittura can fall back on their own wording.
  if (motivo.empty()) return motivo;
  // The prefix uses the plain native path, not Percorso, whose escapes would stop a path with
  // control bytes from matching.
  const std::string prefisso = Piattaforma::PercorsoNativo(percorso) + ": ";
  // The reason must be longer than the prefix, so the cut always leaves some text. For a native
  // path "a.ini" the prefix has 7 characters: "a.ini: denied" becomes "denied", while "a.ini: "
  // alone stays whole.
  if (motivo.size() > prefisso.size() && motivo.compare(0, prefisso.size(), prefisso) == 0)
    motivo.erase(0, prefisso.size());
  return motivo;
}

// Tries three sources in order and stops at the first that is not empty, so the result is never
// empty and a message never shows bare brackets.
std::string MotivoLettura(std::string_view percorso, std::string motivo) {
  motivo = MotivoSenzaPercorso(percorso, std::move(motivo));
  // The platform is asked only when the caller had no reason. Its answer is about the path at this
  // moment, which may differ from the moment the read failed.
  if (motivo.empty()) motivo = Piattaforma::MotivoFileIllegibile(percorso);
  if (motivo.empty()) motivo = "read error";
  return motivo;
}

// Unlike MotivoLettura it does not ask the platform, whose question is about reading: without a
// reason from the caller the fixed text is all there is.
std::string MotivoScrittura(std::string_view percorso, std::string motivo) {
  motivo = MotivoSenzaPercorso(percorso, std::move(motivo));
  if (motivo.empty()) motivo = "write error";
  return motivo;
}

std::string FileIllegibile(const ContestoSecondaLinea& c, std::string_view percorso, std::string motivo) {
  // The path and the reason are temporary strings that the list only views. They live until the
  // end of this full expression, by which time Testo has copied them; storing the list in a
  // variable first would leave it with dangling views.
  return Testo(c, IdMessaggioFile::FileIllegibile, {Percorso(percorso), MotivoLettura(percorso, std::move(motivo))});
}

// A backslash already in the text is not doubled, so paths stay readable, but a real tab and the
// four typed characters "\x09" look the same in the result. The output has no control bytes left,
// so a second pass changes nothing.
std::string Stampabile(std::string_view testo) {
  std::string r;
  r.reserve(testo.size());
  for (char ch : testo) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the test below as
    // control bytes. As unsigned they are copied unchanged, which keeps accented letters intact.
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F) {
      // Room for the backslash, the x, two digits and the closing NUL. A byte never needs more
      // than two hexadecimal digits: 0x09 gives \x09 and 0x7F gives \x7F.
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\x%02X", b);
      r += esc;
    } else {
      r.push_back(ch);
    }
  }
  return r;
}

}  // namespace MessaggiFileZU740
