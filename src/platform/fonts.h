#pragma once

#include <QFont>

namespace platform {

// The layouts were drawn in "MS Sans Serif" and "Times New Roman"; these map
// them onto the metric-compatible Liberation fonts where the desktop lacks them.
void InstallFontSubstitutions();

// "MS Sans Serif" at a pixel size (the window font at 11 px), asked for by the
// installed family that stands in for it, looked up once.
QFont SansFont(int pixelSize);

// "Times New Roman" at a pixel size, hinted to whole pixels as the layout was
// measured with; one hinting everywhere also keeps to one font engine a size.
QFont TimesFont(int pixelSize);

}  // namespace platform
