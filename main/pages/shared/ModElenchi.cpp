/*
 * Clears a combo box's choice and shows a given text without adding it as an entry.
 */
#include "main/pages/shared/ModElenchi.h"

#include <QComboBox>
#include <QString>

namespace ModElenchi {

void MostraFuoriElenco(QComboBox& elenco, const QString& valore) {
  // Done first: on an editable box a change of index rewrites the edit text.
  elenco.setCurrentIndex(-1);
  if (elenco.isEditable())
    elenco.setEditText(valore);
  else
    elenco.setPlaceholderText(valore);
}

}  // namespace ModElenchi
