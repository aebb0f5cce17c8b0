#include "runtime/VoucherPage.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "host/Errors.h"
#include "runtime/OutputFile.h"

namespace runtime {

namespace {

constexpr double kMarginMm = 12;
constexpr double kMmPerInch = 25.4;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Sizes on the page, in device pixels, from the device's resolution.
class PageGeometry {
 public:
  explicit PageGeometry(const QPagedPaintDevice& device) : dpi_(device.logicalDpiY()) {}
  double Mm(double mm) const { return mm * dpi_ / kMmPerInch; }

 private:
  double dpi_;
};

QFont PageFont(double pointSize, bool bold = false) {
  QFont font;
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

class VoucherPainter {
 public:
  VoucherPainter(const VoucherLayout& layout, QPagedPaintDevice& device)
      : layout_(layout), device_(device), mm_(device) {}

  void Paint() {
    QPainter painter;
    if (!painter.begin(&device_)) throw host::HostError("Cannot print the voucher on this device");
    painter_ = &painter;
    const QRectF page = painter.viewport();
    width_ = page.width();
    height_ = page.height();
    painter.setFont(textFont_);
    rowHeight_ = QFontMetricsF(textFont_, &device_).height() * 1.8;
    columnX_ = ColumnEdges();

    const double top = HeaderBottom();
    const double bottom = height_ - rowHeight_ * 1.5;  // the footer's band
    const int perPage = std::max(1, static_cast<int>((bottom - top) / rowHeight_) - 1);
    const int lines = static_cast<int>(layout_.rows.size());
    const int pages = (lines + 1 + perPage - 1) / perPage;  // the totals row takes a slot too
    for (int pageIndex = 0; pageIndex < pages; ++pageIndex) {
      if (pageIndex > 0 && !device_.newPage())
        throw host::HostError("Cannot start another page of the voucher");
      PaintHeader();
      double y = top;
      PaintRow(y, ColumnTitles(), true);
      y += rowHeight_;
      const int first = pageIndex * perPage;
      const int last = std::min(lines, first + perPage);
      for (int row = first; row < last; ++row) {
        PaintRow(y, layout_.rows[static_cast<std::size_t>(row)], false);
        y += rowHeight_;
      }
      if (pageIndex == pages - 1) {
        PaintTotals(y);
        y += rowHeight_;
      }
      PaintFooter(y, pageIndex + 1, pages);
    }
    painter.end();
  }

 private:
  std::vector<std::string> ColumnTitles() const {
    std::vector<std::string> titles;
    for (const VoucherColumn& column : layout_.columns) titles.push_back(column.title);
    return titles;
  }

  std::vector<double> ColumnEdges() const {
    int total = 0;
    for (const VoucherColumn& column : layout_.columns) total += column.relativeWidth;
    std::vector<double> edges{0};
    for (const VoucherColumn& column : layout_.columns)
      edges.push_back(edges.back() + width_ * column.relativeWidth / total);
    return edges;
  }

  double HeaderBottom() const {
    return QFontMetricsF(titleFont_, &device_).height() * 1.6 + rowHeight_ * 1.2;
  }

  void PaintHeader() {
    QPainter& p = *painter_;
    const QFontMetricsF titleMetrics(titleFont_, &device_);
    const double titleHeight = titleMetrics.height() * 1.3;
    p.setFont(titleFont_);
    const QRectF titleBox(0, 0, width_, titleHeight);
    p.drawText(titleBox, Qt::AlignCenter, Q(layout_.title));
    // The double rule under the title of a bookkeeping form.
    const double half = titleMetrics.horizontalAdvance(Q(layout_.title)) / 2 + mm_.Mm(4);
    const double rule = titleHeight - mm_.Mm(1);
    p.drawLine(QPointF(width_ / 2 - half, rule), QPointF(width_ / 2 + half, rule));
    p.drawLine(QPointF(width_ / 2 - half, rule + mm_.Mm(0.8)),
               QPointF(width_ / 2 + half, rule + mm_.Mm(0.8)));
    p.setFont(textFont_);
    const QRectF headerBox(0, titleMetrics.height() * 1.6, width_, rowHeight_);
    p.drawText(headerBox, Qt::AlignLeft | Qt::AlignVCenter, Q(layout_.number));
    p.drawText(headerBox, Qt::AlignCenter, Q(layout_.date));
    p.drawText(headerBox, Qt::AlignRight | Qt::AlignVCenter, Q(layout_.posted));
  }

  QRectF Cell(double y, std::size_t first, std::size_t last) const {
    return QRectF(columnX_[first], y, columnX_[last + 1] - columnX_[first], rowHeight_);
  }

  void PaintText(const QRectF& cell, Qt::Alignment alignment, const std::string& text) {
    const double pad = mm_.Mm(1.2);
    const QRectF inner = cell.adjusted(pad, 0, -pad, 0);
    const QFontMetricsF metrics(painter_->font(), &device_);
    painter_->drawText(inner, alignment,
                       metrics.elidedText(Q(text), Qt::ElideRight, inner.width()));
  }

  void PaintRow(double y, const std::vector<std::string>& cells, bool titles) {
    painter_->setFont(titles ? boldFont_ : textFont_);
    for (std::size_t column = 0; column < layout_.columns.size(); ++column) {
      const QRectF cell = Cell(y, column, column);
      painter_->drawRect(cell);
      const Qt::Alignment alignment =
          titles ? Qt::Alignment(Qt::AlignCenter) : layout_.columns[column].alignment;
      if (column < cells.size()) PaintText(cell, alignment, cells[column]);
    }
  }

  void PaintTotals(double y) {
    painter_->setFont(boldFont_);
    const QRectF caption = Cell(y, 0, kColumnForeignAmount);
    painter_->drawRect(caption);
    PaintText(caption, Qt::AlignLeft | Qt::AlignVCenter, layout_.totalsCaption);
    for (std::size_t column = kColumnDebit; column < layout_.columns.size(); ++column) {
      const QRectF cell = Cell(y, column, column);
      painter_->drawRect(cell);
      const std::string& text = column == kColumnDebit    ? layout_.debitTotal
                                : column == kColumnCredit ? layout_.creditTotal
                                                          : std::string();
      PaintText(cell, layout_.columns[column].alignment, text);
    }
  }

  void PaintFooter(double y, int page, int pages) {
    painter_->setFont(textFont_);
    const QRectF box(0, y + rowHeight_ * 0.3, width_, rowHeight_);
    painter_->drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                       Q(layout_.maker + "　　" + layout_.confirmation));
    painter_->drawText(box, Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("第 %1 页 / 共 %2 页").arg(page).arg(pages));
  }

  const VoucherLayout& layout_;
  QPagedPaintDevice& device_;
  PageGeometry mm_;
  QFont titleFont_ = PageFont(18, true);
  QFont textFont_ = PageFont(9);
  QFont boldFont_ = PageFont(9, true);
  QPainter* painter_ = nullptr;
  double width_ = 0;
  double height_ = 0;
  double rowHeight_ = 0;
  std::vector<double> columnX_;
};

}  // namespace

std::string VoucherDocumentName(const VoucherDocument& voucher) {
  return (voucher.typeName.empty() ? std::string("凭证") : voucher.typeName) + " " + voucher.type +
         "-" + voucher.number;
}

void PrepareVoucherPrinter(QPrinter& printer, const VoucherDocument& voucher) {
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                    QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                    QPageLayout::Millimeter));
  printer.setDocName(Q(VoucherDocumentName(voucher)));
  printer.setCreator(QStringLiteral("volhost"));
}

void PaintVoucher(const VoucherLayout& layout, QPagedPaintDevice& device) {
  VoucherPainter(layout, device).Paint();
}

void WriteVoucherPdf(const VoucherDocument& voucher, const std::string& path) {
  WriteOutputFile(path, "the PDF file", [&voucher, &path](const std::string& temporary) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(temporary));
    PrepareVoucherPrinter(printer, voucher);
    try {
      PaintVoucher(LayOutVoucher(voucher), printer);
    } catch (const host::HostError&) {
      throw host::HostError("Cannot write the PDF file " + path);
    }
  });
}

void ExportVoucherPdf(host::Gateway& gateway, const std::string& type, const std::string& number,
                      const std::string& path) {
  const VoucherDocument voucher = ReadVoucher(gateway, type, number);
  std::unique_ptr<QGuiApplication> application;
  if (QGuiApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "volhost";
    static char* argv[] = {name, nullptr};
    application = std::make_unique<QGuiApplication>(argc, argv);
  }
  WriteVoucherPdf(voucher, path);
}

}  // namespace runtime
