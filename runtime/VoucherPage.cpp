/*
 * Paints a laid-out voucher on a paged Qt device, a printer or a PDF, and defines the papers it
 * can go on. Painting measures the device and its fonts first, then distributes all lines over
 * pages, and only then draws, because each page states how many there are. Measuring and drawing
 * use the same column edges, padding and wrapping rule; if one of them changes alone, texts no
 * longer fit the heights reserved for them. The PDF export reads the voucher, lays it out and
 * sends it through the same painter.
 */
#include "runtime/VoucherPage.h"

#include <strings.h>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "host/Errors.h"
#include "runtime/AmountText.h"
#include "runtime/OutputFile.h"

namespace runtime {

namespace {

constexpr double kMmPerInch = 25.4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sizes are in points, so the text comes out equally large on paper at any resolution.
QFont PageFont(double pointSize, bool bold = false) {
  QFont font;
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

// The type sizes of a paper: the voucher paper is little more than half the height of A4.
struct PageFonts {
  QFont title;
  QFont text;
  QFont bold;
};

PageFonts FontsFor(double pageWidthMm) {
  // The width is that of the printable area. A4 across leaves 297 - 24 = 273 mm and takes the
  // larger type; the voucher paper leaves 241 - 23 = 218 mm and takes the smaller.
  if (pageWidthMm < 250) return {PageFont(14, true), PageFont(8), PageFont(8, true)};
  return {PageFont(18, true), PageFont(9), PageFont(9, true)};
}

// A row of the table as a page holds it: a line of the voucher, the carried totals, or the
// voucher's totals.
struct PageRow {
  enum class Kind { kLine, kBroughtForward, kCarriedForward, kTotals };
  Kind kind = Kind::kLine;
  int line = 0;  // the voucher's line, for kLine
  double height = 0;
};

struct Page {
  std::vector<PageRow> rows;
  VoucherRowAmounts carried;  // the totals of every line up to the end of this page
};

QString MoneyText(host::Decimal value) { return Q(AmountFigures(value.ToString(), 2)); }

// Draws one voucher on one device. It holds references to both, so they must outlive it. The
// measures are set at the start of Paint, and the other methods rely on them, so none of them may
// run earlier.
class VoucherPainter {
 public:
  VoucherPainter(const VoucherLayout& layout, QPagedPaintDevice& device)
      : layout_(layout), device_(device) {}

  void Paint() {
    QPainter painter;
    if (!painter.begin(&device_)) throw host::HostError("Cannot print the voucher on this device");
    // Points to a local object and is valid only while Paint runs.
    painter_ = &painter;
    // Before any transformation, the viewport is the device's paintable area in its own dots, with
    // (0, 0) at its top left corner.
    const QRectF page = painter.viewport();
    width_ = page.width();
    height_ = page.height();
    // Each measure from here on builds on earlier ones, so the order matters. At 1200 dots per
    // inch, for example, a millimetre is about 47.2 dots and the padding of 1.2 mm about 56.7.
    dotsPerMm_ = device_.logicalDpiY() / kMmPerInch;
    fonts_ = FontsFor(width_ / (device_.logicalDpiX() / kMmPerInch));
    pad_ = Mm(1.2);
    // The metrics are taken for the device; those of the screen would give heights in other dots
    // than the ones painted with.
    lineHeight_ = QFontMetricsF(fonts_.text, &device_).height();
    rowHeight_ = lineHeight_ * 1.8;
    columnX_ = ColumnEdges();

    const std::vector<Page> pages = Paginate();
    for (std::size_t index = 0; index < pages.size(); ++index) {
      // The painter begins on an open first page, so a new one is asked for only from the second
      // on.
      if (index > 0 && !device_.newPage())
        throw host::HostError("Cannot start another page of the voucher");
      PaintPage(pages, index);
    }
    painter.end();
  }

 private:
  double Mm(double mm) const { return mm * dotsPerMm_; }

  // Gives one edge more than there are columns: column i lies between edges i and i + 1. With
  // shares that add up to 102, a column of 14 takes 14/102 of the width, about 13.7%. Multiplying
  // by width_ first keeps the division in floating point.
  std::vector<double> ColumnEdges() const {
    int total = 0;
    for (const VoucherColumn& column : layout_.columns) total += column.relativeWidth;
    std::vector<double> edges{0};
    for (const VoucherColumn& column : layout_.columns)
      edges.push_back(edges.back() + width_ * column.relativeWidth / total);
    return edges;
  }

  // The half line beyond the type's own height makes room for the double rule.
  double TitleHeight() const { return QFontMetricsF(fonts_.title, &device_).height() * 1.5; }
  // The title, two lines of the title block and a little room before the table.
  double HeaderHeight() const { return TitleHeight() + lineHeight_ * 2.6 + Mm(1.5); }
  // The row starts 0.6 of a line below the table and is 1.2 lines high, 1.8 in all, so 0.4 of a
  // line is left over.
  double SignatureHeight() const { return lineHeight_ * 2.2; }

  // Word wrap, and anywhere when a word is wider than the cell (a long code or number).
  int WrapFlags(const QFontMetricsF& metrics, double width, const QString& text) const {
    // The height of 1e9 stands for no limit. A word that cannot be broken makes the measured box
    // wider than the cell, and that is the sign to break anywhere; half a dot is allowed for
    // rounding.
    const QRectF words = metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text);
    return words.width() > width + 0.5 ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
  }

  double TextHeight(const QFont& font, double width, const std::string& text) const {
    if (text.empty()) return 0;
    const QFontMetricsF metrics(font, &device_);
    const QString shown = Q(text);
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), WrapFlags(metrics, width, shown), shown)
        .height();
  }

  // The width left for text when the cells from first to last are joined: one padding is taken off
  // at each outer side and none in between.
  double CellWidth(std::size_t first, std::size_t last) const {
    return columnX_[last + 1] - columnX_[first] - 2 * pad_;
  }

  // The tallest cell sets the height of the row. A plain row is 1.8 text lines high, so 0.8 of a
  // line is spacing, and that much is added to any wrapped text: a cell of two lines makes a row
  // of about 2.8.
  double LineRowHeight(int line) const {
    double height = rowHeight_;
    const auto& cells = layout_.rows[static_cast<std::size_t>(line)];
    for (std::size_t column = 0; column < cells.size() && column < layout_.columns.size(); ++column)
      height = std::max(height, TextHeight(fonts_.text, CellWidth(column, column), cells[column]) +
                                    rowHeight_ - lineHeight_);
    return height;
  }

  // Measured in the bold type and over the joined cells that PaintSpanned draws with, since a long
  // amount in words may wrap.
  double TotalsRowHeight() const {
    return std::max(rowHeight_, TextHeight(fonts_.bold, CellWidth(0, kColumnForeignAmount),
                                           layout_.totalsCaption) +
                                    rowHeight_ - lineHeight_);
  }

  // The lines on pages: as many as fit on each under the title block, the column titles and
  // the carried totals, with room left for the signature row.
  std::vector<Page> Paginate() const {
    // What remains for rows on each page once the header, the row of column titles and the
    // signatures are taken off.
    const double room = height_ - HeaderHeight() - rowHeight_ - SignatureHeight();
    const double totals = TotalsRowHeight();
    const int lines = static_cast<int>(layout_.rows.size());
    std::vector<double> heights;
    for (int line = 0; line < lines; ++line) heights.push_back(LineRowHeight(line));

    std::vector<Page> pages;
    VoucherRowAmounts carried;
    int next = 0;
    // Runs at least once, so a voucher without lines still gets a page for its totals.
    do {
      Page page;
      double left = room;
      if (!pages.empty()) {
        page.rows.push_back({PageRow::Kind::kBroughtForward, 0, rowHeight_});
        // The 承前页 row uses up space that the lines of this page can no longer have.
        left -= rowHeight_;
      }
      // Do the remaining lines fit with the totals, or do as many as fit go with 过次页?
      double rest = 0;
      for (int line = next; line < lines; ++line) rest += heights[line];
      int end = next;
      // Say rows are 1 high, totals included, and the room is 10. Ten lines need 11, so the first
      // page takes nine and 过次页; the second then needs 1 for the last line and 1 for the totals,
      // with 9 left.
      if (rest + totals <= left) {
        end = lines;
      } else {
        double used = rowHeight_;  // the 过次页 row
        while (end < lines && used + heights[end] <= left) used += heights[end++];
        // A page holds a line at least, however tall; the last page holds one besides the
        // totals.
        if (end == next) end = next + 1;
        // Reached with several lines when all of them fit beside 过次页 but not beside a taller
        // totals row. With a room of 10, nine lines of 1 and totals of 2, the first page keeps
        // eight lines and the ninth moves on with the totals.
        if (end == lines && end - next > 1) --end;
      }
      for (int line = next; line < end; ++line) {
        page.rows.push_back({PageRow::Kind::kLine, line, heights[line]});
        // The sums run on from page to page and are not reset, so each page ends with the total
        // since the first line.
        carried.debit += layout_.amounts[line].debit;
        carried.credit += layout_.amounts[line].credit;
      }
      next = end;
      // Only the page that takes the last line closes with the voucher's totals; the pages before
      // it close with 过次页.
      page.rows.push_back(next < lines ? PageRow{PageRow::Kind::kCarriedForward, 0, rowHeight_}
                                       : PageRow{PageRow::Kind::kTotals, 0, totals});
      page.carried = carried;
      pages.push_back(std::move(page));
    } while (next < lines);
    return pages;
  }

  // Walks down the page with y, moving on by the heights that Paginate gave the rows, so no row is
  // measured again here.
  void PaintPage(const std::vector<Page>& pages, std::size_t index) {
    PaintHeader(static_cast<int>(index) + 1, static_cast<int>(pages.size()));
    double y = HeaderHeight();
    PaintTitles(y);
    y += rowHeight_;
    for (const PageRow& row : pages[index].rows) {
      switch (row.kind) {
        case PageRow::Kind::kLine:
          PaintLine(y, row);
          break;
        case PageRow::Kind::kBroughtForward:
          // Repeats the sums that closed the page before. There is such a page, since Paginate
          // puts this row only on pages after the first.
          PaintSpanned(y, row.height, Q(kBroughtForward), MoneyText(pages[index - 1].carried.debit),
                       MoneyText(pages[index - 1].carried.credit));
          break;
        case PageRow::Kind::kCarriedForward:
          PaintSpanned(y, row.height, Q(kCarriedForward), MoneyText(pages[index].carried.debit),
                       MoneyText(pages[index].carried.credit));
          break;
        case PageRow::Kind::kTotals:
          PaintSpanned(y, row.height, Q(layout_.totalsCaption), Q(layout_.debitTotal),
                       Q(layout_.creditTotal));
          break;
      }
      y += row.height;
    }
    // The signatures follow the last row directly instead of standing at the foot, so a short
    // voucher has them close to its table.
    PaintSignatures(y + lineHeight_ * 0.6);
  }

  void PaintHeader(int page, int pages) {
    QPainter& p = *painter_;
    const QFontMetricsF titleMetrics(fonts_.title, &device_);
    const double titleHeight = TitleHeight();
    p.setFont(fonts_.title);
    p.drawText(QRectF(0, 0, width_, titleHeight), Qt::AlignCenter, Q(layout_.title));
    // The double rule under the title of a bookkeeping form.
    const double half = titleMetrics.horizontalAdvance(Q(layout_.title)) / 2 + Mm(4);
    const double rule = titleHeight - Mm(1);
    p.drawLine(QPointF(width_ / 2 - half, rule), QPointF(width_ / 2 + half, rule));
    p.drawLine(QPointF(width_ / 2 - half, rule + Mm(0.8)),
               QPointF(width_ / 2 + half, rule + Mm(0.8)));
    p.setFont(fonts_.text);
    // The three texts share one rectangle and are kept apart only by their alignment. The gap of
    // 0.2 and two rows of 1.2 end 2.6 text lines below the title, the space that HeaderHeight
    // reserves.
    const QRectF first(0, titleHeight + lineHeight_ * 0.2, width_, lineHeight_ * 1.2);
    p.drawText(first, Qt::AlignLeft | Qt::AlignVCenter, Q(layout_.company));
    p.drawText(first, Qt::AlignCenter, Q(layout_.date));
    p.drawText(first, Qt::AlignRight | Qt::AlignVCenter, Q(layout_.number));
    const QRectF second = first.translated(0, lineHeight_ * 1.2);
    p.drawText(second, Qt::AlignLeft | Qt::AlignVCenter, Q(layout_.reference));
    p.drawText(second, Qt::AlignCenter, QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages));
    p.drawText(second, Qt::AlignRight | Qt::AlignVCenter, Q(layout_.attachments));
  }

  // The frame of the joined cells from first to last, without padding; PaintText takes the padding
  // off.
  QRectF Cell(double y, double height, std::size_t first, std::size_t last) const {
    return QRectF(columnX_[first], y, columnX_[last + 1] - columnX_[first], height);
  }

  // Measures with the painter's current font, so the right one has to be set before the call. The
  // inner width equals CellWidth, and so the text wraps as it did when the row's height was worked
  // out.
  void PaintText(const QRectF& cell, Qt::Alignment alignment, const QString& text) {
    const QRectF inner = cell.adjusted(pad_, 0, -pad_, 0);
    const QFontMetricsF metrics(painter_->font(), &device_);
    painter_->drawText(inner, static_cast<int>(alignment) | WrapFlags(metrics, inner.width(), text),
                       text);
  }

  void PaintTitles(double y) {
    painter_->setFont(fonts_.bold);
    for (std::size_t column = 0; column < layout_.columns.size(); ++column) {
      // The titles get a single plain row and do not make it grow, because Paginate takes off
      // exactly rowHeight_ for them.
      const QRectF cell = Cell(y, rowHeight_, column, column);
      painter_->drawRect(cell);
      PaintText(cell, Qt::AlignCenter, Q(layout_.columns[column].title));
    }
  }

  void PaintLine(double y, const PageRow& row) {
    painter_->setFont(fonts_.text);
    const auto& cells = layout_.rows[static_cast<std::size_t>(row.line)];
    for (std::size_t column = 0; column < layout_.columns.size(); ++column) {
      const QRectF cell = Cell(y, row.height, column, column);
      // The frame is drawn even where a row has no cell for the column, so the grid stays closed.
      painter_->drawRect(cell);
      if (column < cells.size())
        PaintText(cell, layout_.columns[column].alignment, Q(cells[column]));
    }
  }

  // A caption over the columns before the amounts, then the debit and the credit amount.
  void PaintSpanned(double y, double height, const QString& caption, const QString& debit,
                    const QString& credit) {
    painter_->setFont(fonts_.bold);
    const QRectF captionCell = Cell(y, height, 0, kColumnForeignAmount);
    painter_->drawRect(captionCell);
    PaintText(captionCell, Qt::AlignLeft | Qt::AlignVCenter, caption);
    // The amounts go by column index. The quantity and price columns, when the voucher has them,
    // get an empty frame here.
    for (std::size_t column = kColumnDebit; column < layout_.columns.size(); ++column) {
      const QRectF cell = Cell(y, height, column, column);
      painter_->drawRect(cell);
      const QString text = column == kColumnDebit    ? debit
                           : column == kColumnCredit ? credit
                                                     : QString();
      PaintText(cell, layout_.columns[column].alignment, text);
    }
  }

  // 会计主管 · 记账 · 审核 · 出纳 · 制单, each with its name or a space to sign in.
  void PaintSignatures(double y) {
    painter_->setFont(fonts_.text);
    const std::size_t count = layout_.signatures.size();
    // The places divide the whole width evenly and do not follow the table's columns: five
    // signatures get a fifth each.
    const double share = width_ / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
      const QRectF box(share * static_cast<double>(i), y, share, lineHeight_ * 1.2);
      painter_->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                         Q(SignatureText(layout_.signatures[i])));
    }
  }

  const VoucherLayout& layout_;
  QPagedPaintDevice& device_;
  PageFonts fonts_;
  QPainter* painter_ = nullptr;
  double dotsPerMm_ = 1;
  double width_ = 0;
  double height_ = 0;
  double pad_ = 0;
  double lineHeight_ = 0;
  double rowHeight_ = 0;
  std::vector<double> columnX_;
};

}  // namespace

const std::vector<VoucherPaperInfo>& VoucherPapers() {
  // Built on the first call and kept until the program ends, so references to its entries stay
  // valid. The first entry also serves as the fallback below.
  static const std::vector<VoucherPaperInfo> papers = {
      {VoucherPaper::kA4Landscape, "a4", "A4 横向（297 × 210 mm）"},
      {VoucherPaper::kVoucher, "voucher", "凭证纸（241 × 140 mm）"},
  };
  return papers;
}

const VoucherPaperInfo& VoucherPaperOf(VoucherPaper paper) {
  for (const VoucherPaperInfo& info : VoucherPapers())
    if (info.paper == paper) return info;
  // A value that is not in the list gets the first paper, A4, instead of an error.
  return VoucherPapers().front();
}

// Ignores case, so "A4" finds "a4". An unknown name gives no value, which leaves the answer to the
// caller.
std::optional<VoucherPaper> VoucherPaperNamed(const std::string& name) {
  for (const VoucherPaperInfo& info : VoucherPapers())
    if (strcasecmp(info.name, name.c_str()) == 0) return info.paper;
  return std::nullopt;
}

QPageLayout VoucherPageLayout(VoucherPaper paper) {
  // The size is given upright, 140 × 241, and the landscape orientation turns it. The margins are
  // left, top, right and bottom, which leaves 218 × 126 mm to print on. ExactMatch keeps Qt from
  // putting a similar standard size in its place.
  if (paper == VoucherPaper::kVoucher) {
    // Held across, as it is fed; the wider margin on the left is for the binding.
    return QPageLayout(QPageSize(QSizeF(140, 241), QPageSize::Millimeter,
                                 QStringLiteral("凭证纸 241×140 mm"), QPageSize::ExactMatch),
                       QPageLayout::Landscape, QMarginsF(15, 7, 8, 7), QPageLayout::Millimeter);
  }
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                     QPageLayout::Millimeter);
}

// Gives a text such as "记账凭证 01-20041200000003".
std::string VoucherDocumentName(const VoucherDocument& voucher) {
  return (voucher.typeName.empty() ? std::string("凭证") : voucher.typeName) + " " + voucher.type +
         "-" + voucher.number;
}

// To be called before a painter begins on the printer, since the page layout has to be settled by
// then.
void PrepareVoucherPrinter(QPrinter& printer, const VoucherDocument& voucher, VoucherPaper paper) {
  printer.setPageLayout(VoucherPageLayout(paper));
  printer.setDocName(Q(VoucherDocumentName(voucher)));
  printer.setCreator(QStringLiteral("volhost"));
}

void PaintVoucher(const VoucherLayout& layout, QPagedPaintDevice& device) {
  VoucherPainter(layout, device).Paint();
}

void WriteVoucherPdf(const VoucherDocument& voucher, const std::string& path, VoucherPaper paper) {
  WriteOutputFile(path, "the PDF file", [&voucher, &path, paper](const std::string& temporary) {
    // Lives only inside this function, so the printer is done with the file before WriteOutputFile
    // carries on.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(temporary));
    PrepareVoucherPrinter(printer, voucher, paper);
    try {
      PaintVoucher(LayOutVoucher(voucher), printer);
    } catch (const host::HostError&) {
      throw host::HostError("Cannot write the PDF file " + path);
    }
  });
}

// Works with or without a running Qt application, so it can serve a plain command as well as a
// window. An application made here lasts until the function returns; an existing one is used as it
// is.
void ExportVoucherPdf(host::Gateway& gateway, const std::string& type, const std::string& number,
                      const std::string& path, VoucherPaper paper) {
  // Read before anything is created, so an unknown voucher raises its error without an output file
  // being started.
  const VoucherDocument voucher = ReadVoucher(gateway, type, number);
  std::unique_ptr<QGuiApplication> application;
  if (QGuiApplication::instance() == nullptr) {
    // Fonts need a QGuiApplication, and the offscreen platform lets it run without a display. The
    // variable must be set before the application is constructed, because the platform is chosen
    // then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "volhost";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  WriteVoucherPdf(voucher, path, paper);
}

}  // namespace runtime
