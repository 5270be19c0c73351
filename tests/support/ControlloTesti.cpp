#include "tests/support/ControlloTesti.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTableWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

#include "common/ui/PulsanteGsk.h"

namespace ControlloTesti {

namespace {

// Half a pixel each way is rounding, not a cut.
constexpr int TOLLERANZA = 1;
// Fewer pixels than these between a label's text and a box beside it: the two touch.
constexpr int DISTANZA_MINIMA = 2;
// Two colours this close in each channel are one (the edge of an antialiased shape).
constexpr int TOLLERANZA_COLORE = 8;

// A text as drawn: its control and its place in the window.
struct Posato {
  const QWidget* Controllo;
  QRect Posto;
  QString Testo;
};
// The texts drawn so far, to find those that lie on one another.
std::vector<Posato>* g_posati = nullptr;
std::vector<std::string>* g_coperti = nullptr;

// The part of the control's rectangle that its window shows: clipped by every parent.
// Content that scrolls (larger than the view that holds it, or moved out of it) is
// clipped by that view on purpose: with scorrevole false the clip stops at the content,
// so that a control scrolled half out of view does not count as cut; with true it
// takes the view's clip as well (what the screen shows now).
QRect Visibile(const QWidget& w, bool scorrevole = false) {
  if (w.isWindow()) return w.rect();
  const QWidget* finestra = w.window();
  const QPoint origine = w.mapTo(finestra, QPoint(0, 0));
  QRect r(origine, w.size());
  for (const QWidget* p = w.parentWidget(); p; p = p->parentWidget()) {
    r &= QRect(p->mapTo(finestra, QPoint(0, 0)), p->size());
    if (p->isWindow()) break;
    const QWidget* vista = p->parentWidget();
    if (vista && !vista->isWindow() && !vista->rect().contains(p->geometry())) {
      if (scorrevole) r &= QRect(vista->mapTo(finestra, QPoint(0, 0)), vista->size());
      break;
    }
  }
  return r.translated(-origine);
}

QString Nome(const QWidget& w) {
  QString n = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
  if (const QWidget* p = w.parentWidget()) n += " (" + (p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName()) + ")";
  return n;
}

// The control drawn on top at a point of the window, whatever takes the mouse there.
const QWidget* InCima(const QWidget& radice, const QPoint& punto) {
  const QObjectList& figli = radice.children();
  for (auto k = figli.size(); k-- > 0;) {
    const auto* w = qobject_cast<const QWidget*>(figli[k]);
    if (!w || w->isWindow() || w->isHidden() || !w->geometry().contains(punto)) continue;
    return InCima(*w, punto - w->pos());
  }
  return &radice;
}

// A text of the control at that place (control coordinates), when it shows there: a
// text under another control in front of it is not on screen.
void Posa(const QWidget& w, const QRect& posto, const QString& testo) {
  if (!g_posati || posto.isEmpty()) return;
  const QWidget& finestra = *w.window();
  const QRect r(w.mapTo(&finestra, posto.topLeft()), posto.size());
  auto proprio = [&](const QPoint& q) {
    const QWidget* sopra = InCima(finestra, q);
    return sopra == &w || w.isAncestorOf(sopra);
  };
  // A floating window lies over the page by choice: the installer moves it away.
  auto flottante = [&](const QPoint& q) {
    for (const QWidget* p = InCima(finestra, q); p && p != &finestra; p = p->parentWidget())
      if (p->inherits("FinestraFlottante")) return !p->isAncestorOf(&w);
    return false;
  };
  if (!proprio(r.center())) {
    // A text hidden whole is not on screen (a panel, or one of a stack of alternative
    // controls, shown in its place), unless a button in use lies on it: that button
    // hides a text meant to be read beside it.
    const QWidget* sopra = InCima(finestra, r.center());
    const QWidget* davanti = sopra;  // the one of the two branches that holds the button
    while (davanti->parentWidget() && !davanti->parentWidget()->isAncestorOf(&w)) davanti = davanti->parentWidget();
    const QWidget* dietro = &w;  // and the one that holds the text
    while (dietro->parentWidget() && dietro->parentWidget() != davanti->parentWidget()) dietro = dietro->parentWidget();
    const bool pulsante = qobject_cast<const PulsanteGsk*>(davanti) || qobject_cast<const QAbstractButton*>(davanti) ||
                          qobject_cast<const QComboBox*>(davanti);
    if (pulsante && davanti->isEnabled() && !davanti->testAttribute(Qt::WA_TransparentForMouseEvents) &&
        davanti->geometry() != dietro->geometry() && !flottante(r.center())) {
      QString t = testo;
      t.replace('\n', "\\n");
      g_coperti->push_back((Nome(w) + ": '" + t + "' is under " + Nome(*davanti)).toStdString());
    }
    return;
  }
  g_posati->push_back({&w, r, testo});
  // A text in view whose ends lie under another control in front of it is cut there.
  // A row scrolled half out of its view is not: only the part the view shows now
  // counts up and down (the views of the pages scroll vertically).
  const QRect mostrato = Visibile(w, true);
  const QRect vr(w.mapTo(&finestra, QPoint(0, mostrato.top())), QSize(1, mostrato.height()));
  QRect d = r.adjusted(TOLLERANZA, TOLLERANZA, -TOLLERANZA, -TOLLERANZA);
  d.setTop(std::max(d.top(), vr.top()));
  d.setBottom(std::min(d.bottom(), vr.bottom()));
  if (d.height() <= 0) return;
  for (const QPoint& q : {d.topLeft(), d.topRight(), d.bottomLeft(), d.bottomRight()}) {
    if (proprio(q) || flottante(q)) continue;
    QString t = testo;
    t.replace('\n', "\\n");
    g_coperti->push_back((Nome(w) + ": '" + t + "' is partly under " + Nome(*InCima(finestra, q))).toStdString());
    break;
  }
}

std::string Riga(const QWidget& w, const QString& testo, int serve, int ha, const char* cosa = "px") {
  QString t = testo;
  t.replace('\n', "\\n");
  return (Nome(w) + ": '" + t + "' needs " + QString::number(serve) + " " + cosa + ", has " + QString::number(ha) + " " +
          cosa)
      .toStdString();
}

bool SulloSchermo(const QWidget& w) { return w.isVisible() && !Visibile(w, true).isEmpty(); }

QStringList Righe(QString testo) {
  testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  testo.remove('\r');
  return testo.split('\n');
}

int LarghezzaRighe(const QFontMetrics& fm, const QString& testo) {
  int l = 0;
  for (const QString& r : Righe(testo)) l = std::max(l, fm.horizontalAdvance(r));
  return l;
}

// A text drawn with the alignment into the area of the control: cut when it reaches out
// of the area, or out of what the window shows of the control.
void ControllaTesto(const QWidget& w, const QString& testo, const QFont& f, const QRect& area, int allineamento,
                    bool aCapo, std::vector<std::string>& fuori, bool posa = true) {
  if (testo.trimmed().isEmpty()) return;
  const QFontMetrics fm(f);
  const QRect visibile = area & Visibile(w);
  QSize serve;
  if (aCapo) {
    const QRect b = fm.boundingRect(QRect(0, 0, std::max(1, area.width()), 1000000),
                                    (allineamento & ~Qt::AlignVertical_Mask) | Qt::AlignTop | Qt::TextWordWrap, testo);
    serve = b.size();
  } else {
    serve = QSize(LarghezzaRighe(fm, testo), fm.lineSpacing() * static_cast<int>(Righe(testo).size()) -
                                                  (fm.lineSpacing() - fm.height()));
  }
  const QRect posto = QStyle::alignedRect(w.layoutDirection(), static_cast<Qt::Alignment>(allineamento), serve, area);
  // The letters' own height, for what lies on them.
  if (posa)
    Posa(w, QRect(posto.left(), posto.top() + (fm.ascent() - fm.capHeight()), posto.width(),
                posto.height() - (fm.ascent() - fm.capHeight()) - fm.descent()) & visibile,
       testo);
  if (posto.left() < visibile.left() - TOLLERANZA || posto.right() > visibile.right() + TOLLERANZA) {
    fuori.push_back(Riga(w, testo, serve.width(), visibile.width()));
    return;
  }
  // Down the page: a line is cut when its letters do not fit; the descenders of the
  // last line may touch the edge.
  if (serve.height() - fm.descent() > visibile.height() + TOLLERANZA)
    fuori.push_back(Riga(w, testo, serve.height(), visibile.height(), "px high"));
}

void ControllaEtichetta(const QLabel& l, std::vector<std::string>& fuori) {
  if (!l.pixmap().isNull() || l.text().isEmpty()) return;
  if (l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()))) {
    // Rich text: its plain words, laid out as the label lays them out.
    QTextDocument d;
    d.setDefaultFont(l.font());
    d.setHtml(l.text());
    ControllaTesto(l, d.toPlainText(), l.font(), l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin()),
                   static_cast<int>(l.alignment()), l.wordWrap(), fuori);
    return;
  }
  QRect area = l.contentsRect().adjusted(l.margin(), l.margin(), -l.margin(), -l.margin());
  int rientro = l.indent();
  if (rientro < 0 && l.frameWidth() > 0) rientro = QFontMetrics(l.font()).horizontalAdvance('x') / 2;
  if (rientro > 0) {
    const Qt::Alignment a = l.alignment();
    if (a & Qt::AlignLeft) area.setLeft(area.left() + rientro);
    if (a & Qt::AlignRight) area.setRight(area.right() - rientro);
    if (a & Qt::AlignTop) area.setTop(area.top() + rientro);
    if (a & Qt::AlignBottom) area.setBottom(area.bottom() - rientro);
  }
  ControllaTesto(l, l.text(), l.font(), area, static_cast<int>(l.alignment()), l.wordWrap(), fuori);
}

void ControllaPulsanteGsk(const PulsanteGsk& b, std::vector<std::string>& fuori) {
  if (b.Caption().empty()) return;
  const QFont f = b.font();
  {
    QString t = QString::fromStdString(b.Caption());
    const QRect r = QFontMetrics(f).boundingRect(b.rect(), Qt::AlignCenter | Qt::TextWordWrap, t) & b.rect();
    Posa(b, r.adjusted(0, QFontMetrics(f).ascent() - QFontMetrics(f).capHeight(), 0, -QFontMetrics(f).descent()), t);
  }
  if (!b.CaptionIntera()) {
    const QString t = QString::fromStdString(b.Caption());
    fuori.push_back(Riga(b, t, QFontMetrics(f).horizontalAdvance(t), b.width()));
    return;
  }
  const QRect v = Visibile(b);
  if (v.width() < b.width() - TOLLERANZA || v.height() < b.height() - TOLLERANZA)
    fuori.push_back((Nome(b) + ": the button is cut by its window").toStdString());
}

void ControllaCasella(const QAbstractButton& b, QStyle::SubElement contenuto, std::vector<std::string>& fuori) {
  QStyleOptionButton o;
  o.initFrom(&b);
  o.text = b.text();
  o.icon = b.icon();
  o.iconSize = b.iconSize();
  QRect area = b.style()->subElementRect(contenuto, &o, &b);
  if (!b.icon().isNull()) area.setLeft(area.left() + b.iconSize().width() + 4);
  ControllaTesto(b, b.text(), b.font(), area, Qt::AlignLeft | Qt::AlignVCenter, false, fuori);
}

void ControllaPulsante(const QAbstractButton& b, std::vector<std::string>& fuori) {
  if (b.text().isEmpty()) return;
  QStyleOptionButton o;
  o.initFrom(&b);
  o.text = b.text();
  QRect area = b.style()->subElementRect(QStyle::SE_PushButtonContents, &o, &b);
  if (!b.icon().isNull()) area.adjust((b.iconSize().width() + 4) / 2, 0, -(b.iconSize().width() + 4) / 2, 0);
  ControllaTesto(b, b.text(), b.font(), area, Qt::AlignCenter, false, fuori);
}

void ControllaCombo(const QComboBox& c, std::vector<std::string>& fuori) {
  QStyleOptionComboBox o;
  o.initFrom(&c);
  o.editable = c.isEditable();
  o.frame = c.hasFrame();
  QRect area = c.style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, &c);
  if (c.isEditable()) area.adjust(2, 0, -2, 0);  // the line edit's own margin
  for (int i = 0; i < c.count(); ++i) {
    QRect a = area;
    if (!c.itemIcon(i).isNull()) a.setLeft(a.left() + c.iconSize().width() + 4);
    ControllaTesto(c, c.itemText(i), c.font(), a, Qt::AlignLeft | Qt::AlignVCenter, false, fuori,
                   i == c.currentIndex() && !c.isEditable());
  }
  if (c.isEditable() && c.findText(c.currentText()) < 0)
    ControllaTesto(c, c.currentText(), c.font(), area, Qt::AlignLeft | Qt::AlignVCenter, false, fuori);
}

void ControllaCasellaTesto(const QLineEdit& e, std::vector<std::string>& fuori) {
  if (e.text().isEmpty() || e.echoMode() != QLineEdit::Normal) return;
  QStyleOptionFrame o;
  o.initFrom(&e);
  o.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, &e) : 0;
  QRect area = e.style()->subElementRect(QStyle::SE_LineEditContents, &o, &e);
  const QMargins m = e.textMargins();
  area.adjust(m.left() + 2, m.top(), -m.right() - 2, -m.bottom());  // 2: the line edit's own margin
  ControllaTesto(e, e.text(), e.font(), area, static_cast<int>(e.alignment()), false, fuori);
}

void ControllaTabella(const QTableWidget& t, std::vector<std::string>& fuori) {
  // Without eliding, a cell's text may use the cell's margins: it is clipped only by
  // the cell.
  const int margine = t.textElideMode() == Qt::ElideNone ? 0 : t.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &t) + 1;
  const QWidget& vista = *t.viewport();
  const bool taglioX = t.horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
  const bool taglioY = t.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff;
  for (int r = 0; r < t.rowCount(); ++r) {
    if (t.isRowHidden(r) || t.rowHeight(r) <= 0) continue;
    for (int c = 0; c < t.columnCount(); ++c) {
      if (t.isColumnHidden(c) || t.columnWidth(c) <= 0) continue;
      const QTableWidgetItem* i = t.item(r, c);
      if (!i || i->text().trimmed().isEmpty()) continue;
      // The cell's place in the view; a view that never scrolls cuts what lies past it.
      QRect cella(t.columnViewportPosition(c), t.rowViewportPosition(r), t.columnWidth(c), t.rowHeight(r));
      if (taglioX) cella.setRight(std::min(cella.right(), vista.width() - 1));
      if (taglioY) cella.setBottom(std::min(cella.bottom(), vista.height() - 1));
      QRect area = cella.adjusted(margine, 0, -margine, 0);
      if (!i->icon().isNull()) area.setLeft(area.left() + t.iconSize().width() + 4);
      const QFont f = i->data(Qt::FontRole).isValid() ? i->font() : t.font();
      // Within the cell, in view coordinates: the view's own clip does not count here.
      const QFontMetrics fm(f);
      // A cell wraps its text at blanks when the table wraps; its lines must fit the
      // cell's height too, or the table elides the last one that does not.
      const QSize serve = t.wordWrap() ? fm.boundingRect(QRect(0, 0, std::max(1, area.width()), 1000000),
                                                         Qt::TextWordWrap, i->text()).size()
                                       : QSize(LarghezzaRighe(fm, i->text()),
                                               fm.lineSpacing() * static_cast<int>(Righe(i->text()).size()));
      const std::string dove = " in cell " + std::to_string(r) + "," + std::to_string(c);
      {
        const int a = i->data(Qt::TextAlignmentRole).isValid() ? i->textAlignment() : Qt::AlignLeft | Qt::AlignVCenter;
        const QRect posto = QStyle::alignedRect(t.layoutDirection(), static_cast<Qt::Alignment>(a),
                                                serve.boundedTo(area.size()), area);
        Posa(vista, posto.adjusted(0, fm.ascent() - fm.capHeight(), 0, -fm.descent()) & vista.rect(), i->text());
      }
      if (serve.width() > area.width() + TOLLERANZA) {
        fuori.push_back(Riga(t, i->text(), serve.width(), area.width()) + dove);
      } else if (serve.height() > area.height() + TOLLERANZA) {
        fuori.push_back(Riga(t, i->text(), serve.height(), area.height(), "px high") + dove);
      }
    }
  }
  auto intestazioni = [&](const QHeaderView& h, Qt::Orientation o) {
    if (!h.isVisible()) return;
    const int m = t.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &h);
    for (int s = 0; s < h.count(); ++s) {
      if (h.isSectionHidden(s) || h.sectionSize(s) <= 0) continue;
      const QString testo = t.model()->headerData(s, o, Qt::DisplayRole).toString();
      if (testo.trimmed().isEmpty()) continue;
      QFont f = h.font();
      const QVariant fv = t.model()->headerData(s, o, Qt::FontRole);
      if (fv.isValid()) f = fv.value<QFont>();
      const int serve = LarghezzaRighe(QFontMetrics(f), testo);
      const int ha = (o == Qt::Horizontal ? h.sectionSize(s) : h.width()) - 2 * m;
      if (serve > ha + TOLLERANZA) fuori.push_back(Riga(t, testo, serve, ha) + " in a header");
    }
  };
  intestazioni(*t.horizontalHeader(), Qt::Horizontal);
  intestazioni(*t.verticalHeader(), Qt::Vertical);
}

// The controls on screen: the window itself and its shown children.
std::vector<const QWidget*> Controlli(const QWidget& finestra) {
  std::vector<const QWidget*> v;
  if (SulloSchermo(finestra)) v.push_back(&finestra);
  for (const QWidget* w : finestra.findChildren<QWidget*>()) {
    if (w->isWindow() || !SulloSchermo(*w)) continue;
    v.push_back(w);
  }
  return v;
}

// Every text on screen in finestra checked against its control: the cut ones into
// fuori, each text drawn with its place into posati.
void Esamina(const QWidget& finestra, std::vector<std::string>& fuori, std::vector<Posato>& posati) {
  g_posati = &posati;
  g_coperti = &fuori;
  for (const QWidget* w : Controlli(finestra)) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
      ControllaEtichetta(*l, fuori);
    } else if (const auto* b = qobject_cast<const PulsanteGsk*>(w)) {
      ControllaPulsanteGsk(*b, fuori);
    } else if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
      ControllaCasella(*c, QStyle::SE_CheckBoxContents, fuori);
    } else if (const auto* o = qobject_cast<const QRadioButton*>(w)) {
      ControllaCasella(*o, QStyle::SE_RadioButtonContents, fuori);
    } else if (const auto* p = qobject_cast<const QAbstractButton*>(w)) {
      ControllaPulsante(*p, fuori);
    } else if (const auto* cb = qobject_cast<const QComboBox*>(w)) {
      ControllaCombo(*cb, fuori);
    } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
      // The line edit of an editable combo box is checked with its combo.
      if (!qobject_cast<const QComboBox*>(e->parentWidget())) ControllaCasellaTesto(*e, fuori);
    } else if (const auto* t = qobject_cast<const QTableWidget*>(w)) {
      ControllaTabella(*t, fuori);
    } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
      if (!g->title().isEmpty()) {
        QStyleOptionGroupBox og;
        og.initFrom(g);
        og.text = g->title();
        og.subControls = QStyle::SC_GroupBoxLabel;
        const QRect area = g->style()->subControlRect(QStyle::CC_GroupBox, &og, QStyle::SC_GroupBoxLabel, g);
        const int serve = QFontMetrics(g->font()).horizontalAdvance(g->title());
        if (serve > g->width() || area.right() > g->width()) fuori.push_back(Riga(*g, g->title(), serve, g->width()));
      }
    }
  }
  g_posati = nullptr;
  g_coperti = nullptr;
}

}  // namespace

std::vector<std::string> TestiTagliati(const QWidget& finestra) {
  std::vector<std::string> fuori;
  std::vector<Posato> posati;
  Esamina(finestra, fuori, posati);
  // Texts of two controls on one another (a control's texts among themselves, the
  // cells of one table, never do).
  for (size_t i = 0; i < posati.size(); ++i) {
    for (size_t j = i + 1; j < posati.size(); ++j) {
      const Posato& a = posati[i];
      const Posato& b = posati[j];
      if (a.Controllo == b.Controllo || a.Controllo->isAncestorOf(b.Controllo) || b.Controllo->isAncestorOf(a.Controllo))
        continue;
      const QRect comune = a.Posto & b.Posto;
      if (comune.width() <= TOLLERANZA || comune.height() <= TOLLERANZA) continue;
      QString ta = a.Testo, tb = b.Testo;
      ta.replace('\n', "\\n");
      tb.replace('\n', "\\n");
      fuori.push_back((Nome(*a.Controllo) + ": '" + ta + "' overlaps " + Nome(*b.Controllo) + ": '" + tb + "'")
                          .toStdString());
    }
  }
  return fuori;
}

std::vector<std::string> PulsantiCoperti(const QWidget& finestra) {
  std::vector<std::string> coperti;
  QWidget& radice = *const_cast<QWidget&>(finestra).window();
  for (const QWidget* w : Controlli(finestra)) {
    // A button that takes clicks: a disabled one, or one that lets the mouse through
    // (a marker drawn over a grid), is a read-out.
    if (!qobject_cast<const PulsanteGsk*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
        !qobject_cast<const QComboBox*>(w))
      continue;
    if (!w->isEnabled() || w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    // A button that belongs to another control (a table's corner, a combo's arrow)
    // is that control's.
    if (qobject_cast<const QAbstractButton*>(w) && w->parentWidget() &&
        (qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) ||
         qobject_cast<const QComboBox*>(w->parentWidget())))
      continue;
    // A button scrolled out of its view has no centre on screen.
    if (!Visibile(*w, true).contains(w->rect().center())) continue;
    const QPoint centro = w->mapTo(&radice, w->rect().center());
    const QWidget* li = radice.childAt(centro);
    if (li == w || (li && w->isAncestorOf(li))) continue;
    // A button that a panel in front hides whole (the panel shown in its place) is not
    // on screen; one that shows only at its edges is covered.
    bool siVede = false;
    const QRect d = w->rect().adjusted(2, 2, -3, -3);
    for (const QPoint& q : {d.topLeft(), d.topRight(), d.bottomLeft(), d.bottomRight()}) {
      const QWidget* sopra = InCima(radice, w->mapTo(&radice, q));
      if (sopra == w || w->isAncestorOf(sopra)) siVede = true;
    }
    if (!siVede) continue;
    coperti.push_back((Nome(*w) + " covered by " + (li ? Nome(*li) : QString("nothing"))).toStdString());
  }
  // Two buttons on screen that lie partly on one another: a click near their common
  // edge reaches one of them by chance.
  std::vector<std::pair<const QWidget*, QRect>> pulsanti;
  for (const QWidget* w : Controlli(finestra)) {
    if (!qobject_cast<const PulsanteGsk*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
        !qobject_cast<const QComboBox*>(w))
      continue;
    if (!w->isEnabled() || w->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    if (qobject_cast<const QAbstractButton*>(w) && w->parentWidget() &&
        (qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) ||
         qobject_cast<const QComboBox*>(w->parentWidget())))
      continue;
    // One that a panel in front hides is out of reach anyway.
    const QWidget* li = w->window()->childAt(w->mapTo(w->window(), w->rect().center()));
    if (li != w && !(li && w->isAncestorOf(li))) continue;
    pulsanti.emplace_back(w, QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()));
  }
  for (size_t i = 0; i < pulsanti.size(); ++i)
    for (size_t j = i + 1; j < pulsanti.size(); ++j) {
      if (pulsanti[i].first->window() != pulsanti[j].first->window()) continue;
      const QRect comune = pulsanti[i].second & pulsanti[j].second;
      if (comune.width() <= TOLLERANZA || comune.height() <= TOLLERANZA) continue;
      coperti.push_back((Nome(*pulsanti[i].first) + " overlaps " + Nome(*pulsanti[j].first)).toStdString());
    }
  return coperti;
}

std::vector<std::string> TestiStretti(const QWidget& finestra) {
  std::vector<std::string> stretti;
  const QWidget& radice = *finestra.window();
  const std::vector<const QWidget*> controlli = Controlli(finestra);
  // A push button draws its caption inside its frame and its margin: closer to its
  // edges, the letters touch or cross the border the style draws.
  for (const QWidget* w : controlli) {
    const auto* b = qobject_cast<const QPushButton*>(w);
    if (!b || b->text().trimmed().isEmpty()) continue;
    const QStyle& stile = *b->style();
    const int margine = stile.pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) / 2 +
                        stile.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    QRect area = b->rect().adjusted(margine, margine, -margine, -margine);
    if (!b->icon().isNull()) area.setLeft(area.left() + b->iconSize().width() + 4);
    const QFontMetrics fm(b->font());
    const int serve = LarghezzaRighe(fm, b->text());
    const int alto = fm.lineSpacing() * static_cast<int>(Righe(b->text()).size()) - (fm.lineSpacing() - fm.height());
    if (serve > area.width() + TOLLERANZA)
      stretti.push_back(Riga(*b, b->text(), serve, area.width()));
    else if (alto > area.height() + TOLLERANZA)
      stretti.push_back(Riga(*b, b->text(), alto, area.height(), "px high"));
  }
  // A label's text and a box beside it on its row: the text reads as part of the box.
  std::vector<std::string> fuori;
  std::vector<Posato> posati;
  Esamina(finestra, fuori, posati);
  std::vector<const QWidget*> caselle;
  for (const QWidget* w : controlli) {
    const bool casella = (qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget())) ||
                         qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                         qobject_cast<const QPushButton*>(w) || qobject_cast<const PulsanteGsk*>(w);
    if (casella) caselle.push_back(w);
  }
  for (const Posato& t : posati) {
    if (!qobject_cast<const QLabel*>(t.Controllo)) continue;
    for (const QWidget* c : caselle) {
      if (c == t.Controllo || c->isAncestorOf(t.Controllo) || t.Controllo->isAncestorOf(c)) continue;
      const QRect v = Visibile(*c, true);
      if (v.isEmpty()) continue;
      const QRect r(c->mapTo(&radice, v.topLeft()), v.size());
      // On the same row: most of the letters' height beside the box.
      const int comune = std::min(r.bottom(), t.Posto.bottom()) - std::max(r.top(), t.Posto.top()) + 1;
      if (comune * 2 < t.Posto.height()) continue;
      const int distanza = r.left() > t.Posto.center().x() ? r.left() - t.Posto.right() - 1
                                                           : t.Posto.left() - r.right() - 1;
      // (a box far into the text's row is not beside it: a panel in front, another
      // column of the window)
      if (distanza >= DISTANZA_MINIMA || distanza < -DISTANZA_MINIMA) continue;
      QString testo = t.Testo;
      testo.replace('\n', "\\n");
      stretti.push_back(
          (Nome(*t.Controllo) + ": '" + testo + "' against " + Nome(*c) + " (" + QString::number(distanza) + " px)")
              .toStdString());
    }
  }
  return stretti;
}

std::vector<std::string> PannelliIntaccati(const QWidget& finestra) {
  std::vector<std::string> intaccati;
  QWidget& radice = *const_cast<QWidget&>(finestra).window();
  auto simili = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= TOLLERANZA_COLORE && std::abs(a.green() - b.green()) <= TOLLERANZA_COLORE &&
           std::abs(a.blue() - b.blue()) <= TOLLERANZA_COLORE;
  };
  for (const QWidget* c : Controlli(finestra)) {
    if (c->isWindow() || !c->autoFillBackground() || c->graphicsEffect()) continue;
    // A scroll area's view is the area's own inside.
    if (const auto* area = qobject_cast<const QAbstractScrollArea*>(c->parentWidget()); area && area->viewport() == c)
      continue;
    auto& w = const_cast<QWidget&>(*c);
    const QRect mostrato = Visibile(w, true);
    if (mostrato.width() < 3 || mostrato.height() < 3) continue;
    const QRect posto(w.mapTo(&radice, mostrato.topLeft()), mostrato.size());
    // What the window shows there, and what lies behind the control: the window drawn
    // there with the control and its children left out.
    auto disegno = [&] {
      QImage i(posto.size(), QImage::Format_ARGB32);
      i.fill(Qt::transparent);
      radice.render(&i, QPoint(), QRegion(posto));
      return i;
    };
    const QImage davanti = disegno();
    auto* velo = new QGraphicsOpacityEffect(&w);
    velo->setOpacity(0);
    w.setGraphicsEffect(velo);
    const QImage dietro = disegno();
    w.setGraphicsEffect(nullptr);
    // Only a control that means to be part of the panel under it: its own background
    // is the panel's colour where its middle lies.
    const QColor proprio = w.palette().color(w.backgroundRole());
    if (!simili(dietro.pixelColor(dietro.rect().center()), proprio)) continue;
    const QRect d = dietro.rect().adjusted(TOLLERANZA, TOLLERANZA, -TOLLERANZA, -TOLLERANZA);
    const struct {
      QPoint Punto;
      const char* Nome;
    } angoli[] = {{d.topLeft(), "top left"},
                  {d.topRight(), "top right"},
                  {d.bottomLeft(), "bottom left"},
                  {d.bottomRight(), "bottom right"}};
    for (const auto& a : angoli) {
      // A corner the window cuts off is not the panel's.
      if (!Visibile(w).contains(a.Punto + mostrato.topLeft())) continue;
      // (a corner that another control in front of it hides shows that one)
      if (!simili(davanti.pixelColor(a.Punto), proprio) || simili(dietro.pixelColor(a.Punto), proprio)) continue;
      intaccati.push_back((Nome(w) + " notches the panel under it at its " + a.Nome + " corner").toStdString());
    }
  }
  return intaccati;
}

void ClicAlCentro(QWidget& controllo) {
  QWidget* finestra = controllo.window();
  QWindow* w = finestra->windowHandle();
  const QPointF locale = controllo.mapTo(finestra, controllo.rect().center());
  const QPointF globale = finestra->mapToGlobal(locale);
  QMouseEvent giu(QEvent::MouseButtonPress, locale, locale, globale, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent su(QEvent::MouseButtonRelease, locale, locale, globale, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  if (w) {
    QApplication::sendEvent(w, &giu);
    QApplication::sendEvent(w, &su);
  }
}

std::string Elenco(const std::vector<std::string>& righe) {
  std::string t;
  for (const std::string& r : righe) t += "\n  " + r;
  return t;
}

}  // namespace ControlloTesti
