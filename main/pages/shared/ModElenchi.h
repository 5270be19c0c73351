#pragma once
// What a list shows of a value that none of its entries holds (a calibration that
// stores a value the table file's list lacks): the value as the ECU holds it, never an
// empty list nor the nearest entry, and with no entry chosen, so that a write built
// from the list never takes a value the ECU does not hold.

class QComboBox;
class QString;

namespace ModElenchi {

// No entry chosen; the value shown as the list's text: in the edit box of a list that
// has one, greyed (as no entry of its own) in a list without.
void MostraFuoriElenco(QComboBox& elenco, const QString& valore);

}  // namespace ModElenchi
