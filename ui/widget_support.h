#pragma once
// Measures, face and text at the edge between the core and the widgets: the
// layout tables' twips in pixels, the program's Gothic face, and the core's
// CR LF line ends in the widgets' LF.

#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace velmora {

// Pixels for a length in twips at a resolution in dots per inch, rounded to the
// nearest whole pixel, halves away from zero: a negative length is the mirror
// image of the positive one. Beyond the range of int, the nearest int.
int twipsToPixels(double twips, double dpi);
// Pixels for a length in twips at the screen's logical resolution.
int twipsToPixels(double twips);
// The bold Japanese Gothic face at a point size.
QFont gothicFont(double pointSize);
// Text conversions at the widget edge: the core keeps CR LF line ends.
QString toWidgetText(std::string_view text);
std::string fromWidgetText(const QString& text);

}  // namespace velmora
