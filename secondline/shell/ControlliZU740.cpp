/*
 * Gives Qt widgets the named-control behaviour the windows rely on. The tag, colours and
 * appearance live as dynamic properties on the widget itself, so they vanish with it; the colour
 * setters also write the palette, which is what gets painted. Trova keeps the one piece of shared
 * state, a static cache of lookups without a lock, so calls belong on the GUI thread like other
 * widget work.
 */
#include "secondline/shell/ControlliZU740.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <unordered_map>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"

namespace ControlliZU740 {
namespace {

constexpr const char* PROP_TAG = "Tag";
constexpr const char* PROP_SFONDO = "BackColor";
constexpr const char* PROP_TESTO = "ForeColor";
constexpr const char* PROP_APPEARANCE = "Appearance";

// Text boxes paint their background from the Base role, so both role choosers below must test for
// them first.
bool Casella(const QWidget& w) {
  return qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QTextEdit*>(&w) ||
         qobject_cast<const QPlainTextEdit*>(&w);
}

QPalette::ColorRole RuoloSfondo(const QWidget& w) {
  if (Casella(w)) return QPalette::Base;
  if (qobject_cast<const QAbstractButton*>(&w)) return QPalette::Button;
  return QPalette::Window;
}

QPalette::ColorRole RuoloTesto(const QWidget& w) {
  if (Casella(w)) return QPalette::Text;
  if (qobject_cast<const QAbstractButton*>(&w)) return QPalette::ButtonText;
  return QPalette::WindowText;
}

}  // namespace

// Nome("TxtRpm", 0) gives "TxtRpm(0)"; without an index the name stays bare.
std::string Nome(std::string_view nome, int indice) {
  std::string n(nome);
  if (indice != NESSUN_INDICE) n += "(" + std::to_string(indice) + ")";
  return n;
}

QWidget* Trova(QWidget& radice, std::string_view nome, int indice) {
  const QString n = QString::fromStdString(Nome(nome, indice));
  if (radice.objectName() == n) return &radice;
  // The live steps look controls up several times a second and a search walks the
  // whole window: a control found is remembered for as long as it lives, keeps its
  // name and stays under the same root.
  struct Chiave {
    // Compared as an address and never dereferenced, so an entry may outlive its root.
    const QWidget* Radice;
    QString Nome;
    bool operator==(const Chiave&) const = default;
  };
  struct Hash {
    size_t operator()(const Chiave& k) const {
      return std::hash<const void*>()(k.Radice) ^ static_cast<size_t>(qHash(k.Nome));
    }
  };
  static std::unordered_map<Chiave, QPointer<QWidget>, Hash> trovati;
  const Chiave chiave{&radice, n};
  if (const auto it = trovati.find(chiave); it != trovati.end()) {
    // The QPointer turns null when the widget is destroyed; the walk up the parents then does not
    // start and the entry is dropped. The walk also rejects a widget that was moved to another
    // root.
    QWidget* w = it->second.data();
    bool sotto = false;
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p && !sotto; p = p->parentWidget()) sotto = p == &radice;
    if (sotto && w->objectName() == n) return w;
    trovati.erase(it);
  }
  QWidget* w = radice.findChild<QWidget*>(n);
  // A failed search is not remembered, so a control created later is still found.
  if (w) trovati[chiave] = w;
  return w;
}

void CaselleOpache(QWidget& radice) {
  for (QLineEdit* e : radice.findChildren<QLineEdit*>()) {
    // A combo's or spin box's own box is painted by its owner.
    if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) continue;
    e->setBackgroundRole(QPalette::Window);
    e->setAutoFillBackground(true);
  }
}

void ImpostaTestoCasella(QLineEdit& casella, const QString& testo) {
  if (casella.text() != testo) casella.setText(testo);
}

QList<QWidget*> Elementi(QWidget& radice, std::string_view nome) {
  // The opening bracket belongs to the prefix, so "TxtRpm" does not pick up "TxtRpmMax(0)". The
  // result follows the search order, not the index, and leaves out the root itself.
  const QString prefisso = QString::fromStdString(std::string(nome) + "(");
  QList<QWidget*> elementi;
  for (QWidget* w : radice.findChildren<QWidget*>()) {
    const QString n = w->objectName();
    if (n.startsWith(prefisso) && n.endsWith(')')) elementi.push_back(w);
  }
  return elementi;
}

std::string Tag(const QWidget& w) { return w.property(PROP_TAG).toString().toStdString(); }

void ImpostaTag(QWidget& w, const std::string& tag) { w.setProperty(PROP_TAG, QString::fromStdString(tag)); }

// The stored number wins over the palette because converting to a QColor and back could not
// restore a system colour; the palette answers until a colour has been set.
uint32_t ColoreSfondo(const QWidget& w) {
  const QVariant v = w.property(PROP_SFONDO);
  if (v.isValid()) return v.toUInt();
  return Colori::ColoreBgr(w.palette().color(RuoloSfondo(w)));
}

void ImpostaColoreSfondo(QWidget& w, uint32_t colore) {
  // The live steps set the same colours several times a second: a colour the control
  // already has changes nothing.
  const QPalette::ColorRole ruolo = RuoloSfondo(w);
  // The property alone is not enough: the palette may have been changed elsewhere, and a
  // Window-role widget shows its colour only with auto-fill on. The first call passes through, as
  // a missing property equals no colour.
  if (w.property(PROP_SFONDO) == QVariant(colore) && w.palette().color(ruolo) == Colori::ColoreQt(colore) &&
      (ruolo != QPalette::Window || w.autoFillBackground()))
    return;
  w.setProperty(PROP_SFONDO, colore);
  // Starting from the current palette keeps the other roles, such as the text colour.
  QPalette p = w.palette();
  p.setColor(ruolo, Colori::ColoreQt(colore));
  w.setPalette(p);
  if (ruolo == QPalette::Window) w.setAutoFillBackground(true);
}

uint32_t ColoreTesto(const QWidget& w) {
  const QVariant v = w.property(PROP_TESTO);
  if (v.isValid()) return v.toUInt();
  return Colori::ColoreBgr(w.palette().color(RuoloTesto(w)));
}

// Skips a repeat in the same way as ImpostaColoreSfondo, with no auto-fill to consider.
void ImpostaColoreTesto(QWidget& w, uint32_t colore) {
  if (w.property(PROP_TESTO) == QVariant(colore) && w.palette().color(RuoloTesto(w)) == Colori::ColoreQt(colore))
    return;
  w.setProperty(PROP_TESTO, colore);
  QPalette p = w.palette();
  p.setColor(RuoloTesto(w), Colori::ColoreQt(colore));
  w.setPalette(p);
}

int Appearance(const QWidget& w) {
  const QVariant v = w.property(PROP_APPEARANCE);
  return v.isValid() ? v.toInt() : 0;
}

void ImpostaAppearance(QWidget& w, int appearance) {
  w.setProperty(PROP_APPEARANCE, appearance);
  // The frame follows the value on line edits; other widgets merely remember it.
  if (auto* e = qobject_cast<QLineEdit*>(&w)) e->setFrame(appearance != 0);
}

// Must test the same widget kinds as ImpostaCaption, otherwise a caption written to one place
// would be read from another. Kinds not listed use the window title.
std::string Caption(const QWidget& w) {
  QString t;
  if (auto* l = qobject_cast<const QLabel*>(&w)) {
    t = l->text();
  } else if (auto* b = qobject_cast<const QAbstractButton*>(&w)) {
    t = b->text();
  } else if (auto* e = qobject_cast<const QLineEdit*>(&w)) {
    t = e->text();
  } else if (auto* g = qobject_cast<const QGroupBox*>(&w)) {
    t = g->title();
  } else {
    t = w.windowTitle();
  }
  return TestoQt::AByte(t);
}

void ImpostaCaption(QWidget& w, const std::string& caption) {
  const QString t = TestoQt::DaByte(caption);
  if (auto* l = qobject_cast<QLabel*>(&w)) {
    // Set before the text, so that "<b>" is shown as three characters and not taken as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(t);
  } else if (auto* b = qobject_cast<QAbstractButton*>(&w)) {
    b->setText(t);
  } else if (auto* e = qobject_cast<QLineEdit*>(&w)) {
    e->setText(t);
  } else if (auto* g = qobject_cast<QGroupBox*>(&w)) {
    g->setTitle(t);
  } else {
    w.setWindowTitle(t);
  }
}

// An empty text removes the tip. Otherwise the pre style keeps the line breaks and runs of spaces
// that rich text would collapse.
void ImpostaToolTip(QWidget& w, const std::string& testo) {
  const QString t = TestoQt::DaByte(testo);
  // A tool tip that looks like markup would be read as rich text: it goes escaped.
  w.setToolTip(t.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(t.toHtmlEscaped()));
}

}  // namespace ControlliZU740
