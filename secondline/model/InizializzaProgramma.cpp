#include "secondline/model/InizializzaProgramma.h"

#include "common/ModGlobFunct.h"
#include "secondline/files/ModDiz.h"
#include "secondline/model/ModZU315.h"
#include "secondline/model/ModZU315TabNoz.h"
#include "secondline/model/ModZU315Taratura.h"

namespace ModGlobFunct {
namespace {
constexpr int32_t LOCALE_SDECIMAL = 14;
}

bool InizializzaProgramma(ContestoSecondaLinea& c, const std::function<void()>& mostraFinestra) {
  // CartellaRadice, the parent of the program's folder, came with the context.
  const std::string separatore = LeggiImpostazioneLocale(0, LOCALE_SDECIMAL);
  c.SeparatoreDecimale = separatore.empty() ? std::string(",") : separatore;
  // The one separator of every text the tool writes: the shared number writers take
  // it as their default too.
  ImpostaSeparatoreDecimale(c.SeparatoreDecimale);
  c.Dizionario.PercorsoDizCon = c.CartellaRadice + "\\lng\\diz.con";
  c.Dizionario.PercorsoFontCon = c.CartellaRadice + "\\lng\\font.con";
  if (!ModDiz::CaricaDizionarioAvvio(c)) return false;
  ModZU315::CaricaCostantiConfigScale(c);
  ModZU315::CaricaTabNoz(c.TabNoz, c.CartellaRadice + "\\LNG\\TabNoz.txt", c.SeparatoreDecimale);
  c.Comm.ReadSetCom("\\BIN\\SetCom.ini");
  // The cylinder count until block 3 is read.
  c.Dati.Blocco3.Cilindri = 8;
  ModZU315::CaricaProfiliTaratura(c, ModZU315::CARBURANTE_GPL);
  c.DefaultDaCaricare = 1;
  if (mostraFinestra) mostraFinestra();
  return true;
}

}  // namespace ModGlobFunct
