/*
 * Converts layout lengths in twips to pixels, builds the bold Gothic font, and rewrites line ends
 * between the core's CR LF and the widgets' LF. The one-argument twipsToPixels uses the primary
 * screen's logical resolution, or 96 dpi without a screen.
 */
#include "ui/widget_support.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace velmora {

int twipsToPixels(double twips, double dpi) {
    // A twip is 1/1440 inch: 720 twips at 96 dpi give 48 pixels.
    const double pixels = std::round(twips * dpi / 1440.0);
    // NaN (from a NaN input or infinity times zero) would pass the clamp unchanged, so it becomes
    // 0 here.
    if (std::isnan(pixels)) return 0;
    return static_cast<int>(std::clamp(pixels, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

int twipsToPixels(double twips) {
    double dpi = 96;
    if (QScreen* s = QGuiApplication::primaryScreen()) dpi = s->logicalDotsPerInch();
    return twipsToPixels(twips, dpi);
}

QFont gothicFont(double pointSize) {
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP"),
                   QStringLiteral("Noto Sans JP")});
    f.setPointSizeF(pointSize);
    f.setBold(true);
    return f;
}

QString toWidgetText(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (text.find('\r') == std::string_view::npos) return s;
    // CR LF and a lone CR become LF, in place.
    QChar* d = s.data();
    const qsizetype n = s.size();
    qsizetype out = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == u'\r') {
            d[out++] = u'\n';
            // Skipping the LF of a pair makes CR LF one LF; out never passes i, so writing in
            // place overwrites only characters already read.
            if (i + 1 < n && d[i + 1] == u'\n') ++i;
        } else {
            d[out++] = d[i];
        }
    }
    s.truncate(out);
    return s;
}

std::string fromWidgetText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    std::string out;
    // Each LF grows by one byte into CR LF, so this reserve is exact.
    out.reserve(static_cast<std::size_t>(utf8.size() + text.count(u'\n')));
    while (p != end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!lf) {
            out.append(p, end);
            break;
        }
        out.append(p, lf);
        out += "\r\n";
        p = lf + 1;
    }
    return out;
}

}  // namespace velmora
