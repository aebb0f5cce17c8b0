#pragma once
// The printed voucher: the layout of the voucher window painted on A4 landscape pages, for a
// printer or a PDF file. Lines that do not fit go on further pages; each page repeats the
// title, the header and the column titles, the last one ends with the totals row.
#include <string>

#include "host/Export.h"
#include "runtime/VoucherLayout.h"

class QPagedPaintDevice;
class QPrinter;

namespace runtime {

// Sets a printer up for the voucher: A4 landscape, the voucher as the document's name.
VOLHOST_API void PrepareVoucherPrinter(QPrinter& printer, const VoucherDocument& voucher);

// Paints the voucher on the device, page after page. Raises HostError when the device cannot
// be painted on (a file that cannot be written, a printer that is gone).
VOLHOST_API void PaintVoucher(const VoucherLayout& layout, QPagedPaintDevice& device);

// Writes the voucher's pages as a PDF file, through WriteOutputFile (runtime/OutputFile.h):
// never over a ledger's file, never half-written. Needs a Qt application; no display.
VOLHOST_API void WriteVoucherPdf(const VoucherDocument& voucher, const std::string& path);

// Reads voucher `type`-`number` and writes its pages as a PDF file. Without a Qt application it
// makes one for the time being, on the offscreen platform.
VOLHOST_API void ExportVoucherPdf(host::Gateway& gateway, const std::string& type,
                                  const std::string& number, const std::string& path);

// The document name of the voucher, "记账凭证 01-20041200000003"; also the PDF's title.
VOLHOST_API std::string VoucherDocumentName(const VoucherDocument& voucher);

}  // namespace runtime
