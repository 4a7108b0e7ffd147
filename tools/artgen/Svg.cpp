/*
 * Builds an SVG document as text. Each gradient, clip path or blur call writes its definition to
 * the defs stream under a fresh id and returns a url(#id) reference, which the caller puts into
 * the shapes it streams to the body. Text joins the two streams at the end, so a definition can
 * still be added after shapes have been written.
 */
#include "tools/artgen/Svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

Rgb FromHex(unsigned hex) {
  return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

std::string Hex(Rgb c) {
  auto byte = [](double v) {
    // Clamping first keeps every channel to two hex digits, so the text fits the 8-character
    // buffer. 0.5 gives 127.5, which rounds to 128, or 80 in hex.
    return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Lighten(Rgb c, double t) {
  return Mix(c, {1, 1, 1}, t);
}
Rgb Darken(Rgb c, double t) {
  return Mix(c, {0, 0, 0}, t);
}

Rgb Hsv(double h, double s, double v) {
  // The second fmod brings negative hues into range: -30 becomes 330, then 5.5, which is sector 5
  // with f = 0.5.
  h = std::fmod(std::fmod(h, 360.0) + 360.0, 360.0) / 60.0;
  const int i = static_cast<int>(h);
  const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

std::string N(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point stops the zero stripping above, so 100.00 becomes 100 and not 1.
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as -0.00 and would be left as -0.
  if (s == "-0") s = "0";
  return s;
}

SvgDoc::SvgDoc(int width, int height) : width_(width), height_(height) {}

std::string SvgDoc::NewId(const std::string& stem) {
  // One counter serves all stems, so lg0 is followed by rg1, not rg0.
  return stem + std::to_string(nextId_++);
}

std::string SvgDoc::StopsText(const std::vector<Stop>& stops) const {
  std::string out;
  for (const Stop& s : stops) {
    out += "<stop offset=\"" + N(s.offset) + "\" stop-color=\"" + Hex(s.color) + "\"";
    if (s.opacity < 1.0) out += " stop-opacity=\"" + N(s.opacity) + "\"";
    out += "/>";
  }
  return out;
}

std::string SvgDoc::Linear(double x1, double y1, double x2, double y2,
                           const std::vector<Stop>& stops) {
  const std::string id = NewId("lg");
  defs_ << "<linearGradient id=\"" << id << "\" x1=\"" << N(x1) << "\" y1=\"" << N(y1) << "\" x2=\""
        << N(x2) << "\" y2=\"" << N(y2) << "\">" << StopsText(stops) << "</linearGradient>\n";
  return "url(#" + id + ")";
}

std::string SvgDoc::Radial(double cx, double cy, double r, const std::vector<Stop>& stops,
                           double fx, double fy) {
  const std::string id = NewId("rg");
  defs_ << "<radialGradient id=\"" << id << "\" cx=\"" << N(cx) << "\" cy=\"" << N(cy) << "\" r=\""
        << N(r) << "\"";
  // A negative fx, the default, leaves out fy as well; SVG then puts the focus at the centre.
  if (fx >= 0) defs_ << " fx=\"" << N(fx) << "\" fy=\"" << N(fy) << "\"";
  defs_ << ">" << StopsText(stops) << "</radialGradient>\n";
  return "url(#" + id + ")";
}

std::string SvgDoc::LinearUser(double x1, double y1, double x2, double y2,
                               const std::vector<Stop>& stops) {
  const std::string id = NewId("lu");
  // With userSpaceOnUse, shapes that share this gradient show parts of one continuous ramp instead
  // of one ramp each.
  defs_ << "<linearGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" x1=\"" << N(x1)
        << "\" y1=\"" << N(y1) << "\" x2=\"" << N(x2) << "\" y2=\"" << N(y2) << "\">"
        << StopsText(stops) << "</linearGradient>\n";
  return "url(#" + id + ")";
}

std::string SvgDoc::RadialUser(double cx, double cy, double r, const std::vector<Stop>& stops) {
  const std::string id = NewId("ru");
  defs_ << "<radialGradient id=\"" << id << "\" gradientUnits=\"userSpaceOnUse\" cx=\"" << N(cx)
        << "\" cy=\"" << N(cy) << "\" r=\"" << N(r) << "\">" << StopsText(stops)
        << "</radialGradient>\n";
  return "url(#" + id + ")";
}

std::string SvgDoc::Clip(const std::string& shapes) {
  const std::string id = NewId("cp");
  defs_ << "<clipPath id=\"" << id << "\">" << shapes << "</clipPath>\n";
  return "url(#" + id + ")";
}

std::string SvgDoc::Blur(double deviation) {
  const std::string id = NewId("bl");
  // The filter region reaches half the shape's box beyond each side, wider than SVG's default
  // tenth, to give the blur room to spread.
  defs_ << "<filter id=\"" << id
        << "\" x=\"-50%\" y=\"-50%\" width=\"200%\" height=\"200%\"><feGaussianBlur stdDeviation=\""
        << N(deviation) << "\"/></filter>\n";
  return "url(#" + id + ")";
}

std::string SvgDoc::Text() const {
  std::ostringstream out;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width_ << "\" height=\"" << height_
      << "\" viewBox=\"0 0 " << width_ << " " << height_ << "\">\n<defs>\n"
      << defs_.str() << "</defs>\n"
      << body_.str() << "</svg>\n";
  return out.str();
}

}  // namespace artgen
