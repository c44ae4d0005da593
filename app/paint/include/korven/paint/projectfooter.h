// The footer of a project's printed pages (graphs, elevation view): its
// title, its data file, today's date and the program's version.
#pragma once

#include <QString>

#include "korven/app/filenames.h"
#include "korven/app/programdata.h"
#include "korven/plot/paint/pagefooter.h"

namespace korven::paint {

inline plot::TPageFooter ProjectPageFooter(const app::TProgramData& data) {
  plot::TPageFooter footer;
  footer.Title = QString::fromStdString(data.TITLE).trimmed();
  footer.DataFile = QString::fromStdString(data.FileName);
  footer.Version = QStringLiteral("Korven ") + QString::fromLatin1(app::kProgramVersion);
  return footer;
}

}  // namespace korven::paint
