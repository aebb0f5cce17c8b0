#pragma once
// The printed voucher: the layout of the voucher window painted on pages of A4 landscape or
// of the usual voucher paper (241 × 140 mm), for a printer or a PDF file. Each page repeats the
// title block and the column titles and ends with the signature row; texts wrap in their
// cells, never cut. Lines that do not fit go on further pages: every page but the last ends
// with 过次页 and the totals so far, every page but the first starts with 承前页 and the same
// totals, and the last one holds the totals row with the amount in capital numerals.
#include <optional>
#include <string>
#include <vector>

#include "host/Export.h"
#include "runtime/VoucherLayout.h"

class QPageLayout;
class QPagedPaintDevice;
class QPrinter;

namespace runtime {

enum class VoucherPaper { kA4Landscape, kVoucher };

struct VoucherPaperInfo {
  VoucherPaper paper;
  const char* name;     // on the command line: "a4", "voucher"
  const char* caption;  // in the dialogs: "A4 横向（297 × 210 mm）"
};

// The papers, A4 landscape first (the default).
VOLHOST_API const std::vector<VoucherPaperInfo>& VoucherPapers();
VOLHOST_API const VoucherPaperInfo& VoucherPaperOf(VoucherPaper paper);
// The paper of that name, in any case; none for a name that is no paper's.
VOLHOST_API std::optional<VoucherPaper> VoucherPaperNamed(const std::string& name);

// The page of that paper, with its margins.
VOLHOST_API QPageLayout VoucherPageLayout(VoucherPaper paper);

// Sets a printer up for the voucher: the paper, the voucher as the document's name.
VOLHOST_API void PrepareVoucherPrinter(QPrinter& printer, const VoucherDocument& voucher,
                                       VoucherPaper paper = VoucherPaper::kA4Landscape);

// Paints the voucher on the device, page after page, on the device's page. Raises HostError
// when the device cannot be painted on (a file that cannot be written, a printer that is gone).
VOLHOST_API void PaintVoucher(const VoucherLayout& layout, QPagedPaintDevice& device);

// Writes the voucher's pages as a PDF file, through WriteOutputFile (runtime/OutputFile.h):
// never over a ledger's file, never half-written. Needs a Qt application; no display.
VOLHOST_API void WriteVoucherPdf(const VoucherDocument& voucher, const std::string& path,
                                 VoucherPaper paper = VoucherPaper::kA4Landscape);

// Reads voucher `type`-`number` and writes its pages as a PDF file. Without a Qt application it
// makes one for the time being, on the offscreen platform.
VOLHOST_API void ExportVoucherPdf(host::Gateway& gateway, const std::string& type,
                                  const std::string& number, const std::string& path,
                                  VoucherPaper paper = VoucherPaper::kA4Landscape);

// The document name of the voucher, "记账凭证 01-20041200000003"; also the PDF's title.
VOLHOST_API std::string VoucherDocumentName(const VoucherDocument& voucher);

}  // namespace runtime
