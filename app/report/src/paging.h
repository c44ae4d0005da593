// Putting the report's pages on a paged device: shared by the PDF writer
// and the printer.
#pragma once

#include <QPageLayout>
#include <QString>

#include "korven/report/report.h"

class QPagedPaintDevice;
class QPainter;

namespace korven::report {

// The paper, portrait, without margins: the pages carry theirs.
QPageLayout PageLayoutOf(TPaper paper);

// Paints every page on a device whose origin is the paper's corner, scaling
// the report's dots by `scale` to the device's resolution. False with the
// reason when a page cannot be started.
bool PaintPages(const TReport& report, QPagedPaintDevice& device, QPainter& painter, double scale, QString* error);

}  // namespace korven::report
