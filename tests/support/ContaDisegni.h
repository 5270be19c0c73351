#pragma once
// Counts the paint events widgets receive while it lives: how often a window,
// a page or a control was repainted during what a test does.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <algorithm>
#include <QWidget>
#include <map>
#include <string>

class ContaDisegni final : public QObject {
 public:
  ContaDisegni() { qApp->installEventFilter(this); }
  ~ContaDisegni() override { qApp->removeEventFilter(this); }
  ContaDisegni(const ContaDisegni&) = delete;
  ContaDisegni& operator=(const ContaDisegni&) = delete;

  // Paints of the widget itself.
  int Di(const QWidget* w) const {
    auto i = conteggi_.find(w);
    return i == conteggi_.end() ? 0 : i->second.volte;
  }
  // Paints of the widget and of every widget inside it (those alive now).
  int Albero(const QWidget* w) const {
    int n = Di(w);
    for (const QWidget* figlio : w->findChildren<const QWidget*>()) n += Di(figlio);
    return n;
  }
  // The largest share of the widget's area one of its paints covered (0..1).
  double QuotaMassima(const QWidget* w) const {
    auto i = conteggi_.find(w);
    if (i == conteggi_.end() || w->width() <= 0 || w->height() <= 0) return 0;
    return i->second.areaMassima / (static_cast<double>(w->width()) * w->height());
  }
  // What was painted, for a failure's message: "class name xN" per widget.
  std::string Elenco() const {
    std::string t;
    for (const auto& [w, c] : conteggi_) t += c.nome + " x" + std::to_string(c.volte) + "\n";
    return t;
  }
  void Azzera() { conteggi_.clear(); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      Conteggio& c = conteggi_[o];
      if (c.volte++ == 0) c.nome = std::string(o->metaObject()->className()) + " " + o->objectName().toStdString();
      const QRect r = static_cast<QPaintEvent*>(e)->rect();
      c.areaMassima = std::max(c.areaMassima, static_cast<double>(r.width()) * r.height());
    }
    return false;
  }

 private:
  struct Conteggio {
    int volte = 0;
    double areaMassima = 0;  // pixels
    std::string nome;
  };
  std::map<const QObject*, Conteggio> conteggi_;
};
