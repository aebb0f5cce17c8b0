#include "wizard/AccountGridDesign.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>

namespace volda28 {

namespace {

// Windows colour numbers of the form design (red in the low byte).
constexpr int kDataLineColor = 15653054;
constexpr int kLineHighlightColor = 13999967;
constexpr int kLineShadowColor = 14335898;
constexpr int kFixedLineColor = 15646618;
constexpr int kAlternateRowColor = 15853276;
constexpr int kActiveRecordColor = 16448250;
constexpr int kIndexAndFixedFieldColor = 15653054;
constexpr int kHostTitleColor = 14335898;

constexpr int kTitleFontPixels = 12;

// Enter moves to the next cell as Tab does.
class EnterMovesLikeTab : public QObject {
 public:
  explicit EnterMovesLikeTab(host::TurDBGrid& grid) : QObject(&grid), grid_(grid) {
    grid.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &grid_ && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, key->modifiers() & ~Qt::KeypadModifier);
        QCoreApplication::sendEvent(&grid_, &tab);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  host::TurDBGrid& grid_;
};

}  // namespace

QString TitleFontFamily(const QStringList& installed, const QStringList& fallbacks) {
  const QString wanted = QStringLiteral("宋体");
  if (installed.contains(wanted, Qt::CaseInsensitive)) return wanted;
  for (const QString& family : fallbacks)
    if (installed.contains(family, Qt::CaseInsensitive)) return family;
  return QFont().family();
}

void ApplyAccountGridDesign(host::TurDBGrid& grid) {
  // Titles: one line, centred, not clickable, on the button face.
  QFont titleFont(TitleFontFamily(QFontDatabase::families(),
                                  {"SimSun", "NSimSun", "WenQuanYi Micro Hei", "WenQuanYi Zen Hei",
                                   "Noto Sans CJK SC", "Source Han Sans SC"}));
  titleFont.setPixelSize(kTitleFontPixels);
  grid.TitleFont = titleFont;
  QHeaderView* titles = grid.horizontalHeader();
  titles->setVisible(true);
  titles->setFont(titleFont);
  titles->setDefaultAlignment(Qt::AlignCenter);
  titles->setSectionsClickable(false);
  titles->setHighlightSections(false);
  titles->setSectionResizeMode(QHeaderView::Interactive);  // resizable columns
  QPalette titlePalette = titles->palette();
  titlePalette.setColor(QPalette::Button, host::NamedColor("clBtnFace"));
  titlePalette.setColor(QPalette::ButtonText, host::NamedColor("clWindowText"));
  titlePalette.setColor(QPalette::Mid, host::ColorFromTColor(kFixedLineColor));
  titles->setPalette(titlePalette);

  // Record indicator column (the host draws its marker).
  QHeaderView* indicator = grid.verticalHeader();
  indicator->setVisible(true);
  QPalette indicatorPalette = indicator->palette();
  indicatorPalette.setColor(QPalette::Mid, host::ColorFromTColor(kFixedLineColor));
  indicator->setPalette(indicatorPalette);

  // Options: column and row lines, Tab (and Enter) between cells, word wrap, no editing.
  // Cell hints come with the host's grid.
  grid.setShowGrid(true);
  grid.setTabKeyNavigation(true);
  grid.setWordWrap(true);
  grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  grid.setAlternatingRowColors(true);
  new EnterMovesLikeTab(grid);

  // Lines and rows. The grid lines take the palette's mid colour.
  QPalette palette = grid.palette();
  palette.setColor(QPalette::Mid, host::ColorFromTColor(kDataLineColor));
  palette.setColor(QPalette::Light, host::ColorFromTColor(kLineHighlightColor));
  palette.setColor(QPalette::Dark, host::ColorFromTColor(kLineShadowColor));
  palette.setColor(QPalette::AlternateBase, host::ColorFromTColor(kAlternateRowColor));
  grid.setPalette(palette);

  // Colours the host's cell and title colouring starts from.
  grid.AlternateRowColor = host::ColorFromTColor(kAlternateRowColor);
  grid.ActiveRecordColor = host::ColorFromTColor(kActiveRecordColor);
  grid.IndexFieldColor = host::ColorFromTColor(kIndexAndFixedFieldColor);
  grid.FixedFieldColor = host::ColorFromTColor(kIndexAndFixedFieldColor);
  grid.TitleColor = host::ColorFromTColor(kHostTitleColor);
  grid.ReadOnlyFieldColor = host::NamedColor("clBlack");
}

}  // namespace volda28
