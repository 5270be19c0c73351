#include "secondline/shell/ControlliZU740.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include "common/ui/Colori.h"
#include "common/ui/TestoQt.h"

namespace ControlliZU740 {
namespace {

constexpr const char* PROP_TAG = "Tag";
constexpr const char* PROP_SFONDO = "BackColor";
constexpr const char* PROP_TESTO = "ForeColor";
constexpr const char* PROP_APPEARANCE = "Appearance";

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

std::string Nome(std::string_view nome, int indice) {
  std::string n(nome);
  if (indice != NESSUN_INDICE) n += "(" + std::to_string(indice) + ")";
  return n;
}

QWidget* Trova(QWidget& radice, std::string_view nome, int indice) {
  const QString n = QString::fromStdString(Nome(nome, indice));
  if (radice.objectName() == n) return &radice;
  return radice.findChild<QWidget*>(n);
}

QList<QWidget*> Elementi(QWidget& radice, std::string_view nome) {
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

uint32_t ColoreSfondo(const QWidget& w) {
  const QVariant v = w.property(PROP_SFONDO);
  if (v.isValid()) return v.toUInt();
  return Colori::ColoreBgr(w.palette().color(RuoloSfondo(w)));
}

void ImpostaColoreSfondo(QWidget& w, uint32_t colore) {
  w.setProperty(PROP_SFONDO, colore);
  QPalette p = w.palette();
  p.setColor(RuoloSfondo(w), Colori::ColoreQt(colore));
  w.setPalette(p);
  if (RuoloSfondo(w) == QPalette::Window) w.setAutoFillBackground(true);
}

uint32_t ColoreTesto(const QWidget& w) {
  const QVariant v = w.property(PROP_TESTO);
  if (v.isValid()) return v.toUInt();
  return Colori::ColoreBgr(w.palette().color(RuoloTesto(w)));
}

void ImpostaColoreTesto(QWidget& w, uint32_t colore) {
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
  if (auto* e = qobject_cast<QLineEdit*>(&w)) e->setFrame(appearance != 0);
}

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

void ImpostaToolTip(QWidget& w, const std::string& testo) {
  const QString t = TestoQt::DaByte(testo);
  // A tool tip that looks like markup would be read as rich text: it goes escaped.
  w.setToolTip(t.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre'>%1</p>").arg(t.toHtmlEscaped()));
}

}  // namespace ControlliZU740
