// Small helpers for writing SVG text: colours, number formatting and a document with defs.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..1 each
};

/// "#rrggbb" form of `hex` such as 0xff8800.
Rgb FromHex(unsigned hex);
std::string Hex(Rgb c);
/// Linear blend: t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighten(Rgb c, double t);
Rgb Darken(Rgb c, double t);
/// Hue in degrees, saturation and value 0..1.
Rgb Hsv(double h, double s, double v);

/// A number as short SVG text: at most two decimals, no trailing zeros.
std::string N(double v);

struct Stop {
  double offset;
  Rgb color;
  double opacity = 1.0;
};

/// One SVG document: gradients and clip paths go into defs under unique ids, shapes into the body.
class SvgDoc final {
 public:
  SvgDoc(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  std::ostringstream& body() { return body_; }
  std::ostringstream& defs() { return defs_; }

  /// A fresh id starting with `stem`.
  std::string NewId(const std::string& stem);
  /// Gradient in bounding-box units; returns "url(#id)".
  std::string Linear(double x1, double y1, double x2, double y2, const std::vector<Stop>& stops);
  std::string Radial(double cx, double cy, double r, const std::vector<Stop>& stops, double fx = -1,
                     double fy = -1);
  /// Gradients in user-space units (pixels of the document).
  std::string LinearUser(double x1, double y1, double x2, double y2,
                         const std::vector<Stop>& stops);
  std::string RadialUser(double cx, double cy, double r, const std::vector<Stop>& stops);
  /// Clip path from raw shape markup; returns "url(#id)".
  std::string Clip(const std::string& shapes);
  /// Gaussian blur filter with the given deviation; returns "url(#id)".
  std::string Blur(double deviation);

  std::string Text() const;

 private:
  std::string StopsText(const std::vector<Stop>& stops) const;

  int width_;
  int height_;
  int nextId_ = 0;
  std::ostringstream defs_;
  std::ostringstream body_;
};

}  // namespace artgen
