/*
 * Draws the contours of a read document as inline SVG with coordinate tables and puts the result
 * into a card. StoredDocumentSketch reads the content through SketchContent and hands it to
 * ContourSketch, which counts the points and then chooses a note, one plan picture or a sketch per
 * object. Both kinds of picture first turn contours into shapes and measure their extent, because
 * Canvas fixes its scale on construction and everything drawn later goes through it. Numbers taken
 * from the document pass through Escaped before they enter the markup. An empty string means there
 * is nothing to show, at each stage up to CardWithSketch.
 */
#include "app/gis/ContourSketch.h"

#include "app/content/ContentReader.h"
#include "app/gis/Geometry.h"
#include "app/gis/GisTexts.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace landex::app::gis {

namespace {

using content::Document;
using content::Object;
using content::ObjectKind;

// The whole picture's longer side, margins included, which leaves 480 - 2 * 28 = 424 px for the
// drawing.
constexpr double MaxSide = 480;    // px
constexpr double Margin = 28;      // px, room for point numbers, the scale bar and the north
constexpr size_t LabelLimit = 400; // point numbers drawn at most per sketch: more would be ink

// Works byte by byte on UTF-8, since these four characters never occur inside a multi-byte
// sequence. The apostrophe is left as it is, so attributes holding such a text must use double
// quotes.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Utf8(std::u16string_view text)
{
    return platform::ToUtf8(text);
}

// The result is not escaped; a caller that passes a document's text has to wrap this call in
// Escaped.
std::string Formatted(const char16_t* text, const std::string& value)
{
    return Utf8(platform::FormatText(text, {platform::FromUtf8(value)}));
}

// Whatever the user's locale: a decimal comma would break the SVG's numbers.
std::string Fixed(double value, int decimals)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    return std::string(buffer, end);
}

// Starts inside out, with the minimum at the largest double and the maximum at the lowest, so the
// first point added sets all four bounds and Empty can tell that none was. The initialisers of
// minY and maxY read the members declared before them, so the order of declaration matters.
struct Extent
{
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = std::numeric_limits<double>::lowest(), maxY = maxX;
    void Add(const MapPoint& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    bool Empty() const { return minX > maxX; }
};

// Map metres to the picture's pixels, north up.
class Canvas
{
public:
    explicit Canvas(const Extent& extent) : FExtent(extent)
    {
        // A single point or a straight line along an axis has no width or height; the small floor
        // keeps the scale from dividing by zero.
        const double spanX = std::max(extent.maxX - extent.minX, 1e-6);
        const double spanY = std::max(extent.maxY - extent.minY, 1e-6);
        // The smaller scale serves both axes, so shapes keep their proportions. An extent of 212
        // by 106 m allows 424 / 212 = 2 and 424 / 106 = 4 px per metre; 2 is taken, and the
        // picture is 480 by 268 px.
        FScale = std::min((MaxSide - 2 * Margin) / spanX, (MaxSide - 2 * Margin) / spanY);
        FWidth = std::ceil(spanX * FScale + 2 * Margin);
        FHeight = std::ceil(spanY * FScale + 2 * Margin);
    }

    double Px(const MapPoint& p) const { return Margin + (p.x - FExtent.minX) * FScale; }
    // SVG counts y downwards, so the distance is taken from the northern edge: maxY falls on the
    // top margin.
    double Py(const MapPoint& p) const { return Margin + (FExtent.maxY - p.y) * FScale; }
    std::string X(const MapPoint& p) const { return Fixed(Px(p), 1); }
    std::string Y(const MapPoint& p) const { return Fixed(Py(p), 1); }

    // Leaves the svg element open; the caller appends the closing tag after the last drawing.
    std::string Open() const
    {
        const std::string w = Fixed(FWidth, 0), h = Fixed(FHeight, 0);
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"sketch\" width=\"" + w + "\" height=\"" + h +
               "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"9\">";
    }

    // A round length about a quarter of the picture, as a bar at its foot.
    std::string ScaleBar() const
    {
        // The wanted length is in metres. With a width of 480 px and 2 px per metre it is 424 / 4
        // / 2 = 53; the power of ten is 10, the steps 20 and 50 fit and 100 does not, so the bar
        // stands for 50 m and is 100 px long.
        const double wanted = (FWidth - 2 * Margin) / 4 / FScale;
        const double power = std::pow(10.0, std::floor(std::log10(wanted)));
        double metres = power;
        // The steps rise, so the last one that fits wins. The step of 10 matters when the
        // logarithm of an exact power of ten is rounded to just below the whole number.
        for (const double step : {2.0, 5.0, 10.0})
            if (power * step <= wanted)
                metres = power * step;
        const double length = metres * FScale;
        const std::string y = Fixed(FHeight - 8, 1), x0 = Fixed(Margin, 1), x1 = Fixed(Margin + length, 1);
        // Below one metre whole numbers would show 0, so two decimals are written, as in 0.50.
        const std::string label = Formatted(SketchMetresText, metres >= 1 ? Fixed(metres, 0) : Fixed(metres, 2));
        return "<g class=\"scale\" stroke=\"#000\"><line x1=\"" + x0 + "\" y1=\"" + y + "\" x2=\"" + x1 + "\" y2=\"" +
               y + "\"/><line x1=\"" + x0 + "\" y1=\"" + Fixed(FHeight - 12, 1) + "\" x2=\"" + x0 + "\" y2=\"" + y +
               "\"/><line x1=\"" + x1 + "\" y1=\"" + Fixed(FHeight - 12, 1) + "\" x2=\"" + x1 + "\" y2=\"" + y +
               "\"/></g><text x=\"" + Fixed(Margin + length + 4, 1) + "\" y=\"" + Fixed(FHeight - 5, 1) + "\">" +
               label + "</text>";
    }

    std::string North() const
    {
        // The arrow reaches 5 px to either side of this line, so it stays within the right margin,
        // clear of the shapes.
        const double x = FWidth - 9;
        return "<g class=\"north\"><path d=\"M " + Fixed(x, 1) + " 6 L " + Fixed(x + 5, 1) + " 20 L " + Fixed(x, 1) +
               " 16 L " + Fixed(x - 5, 1) + " 20 Z\" fill=\"#000\"/><text x=\"" + Fixed(x, 1) +
               "\" y=\"30\" text-anchor=\"middle\">" + Utf8(SketchNorthText) + "</text></g>";
    }

private:
    Extent FExtent;
    double FScale = 1;
    double FWidth = 0, FHeight = 0;
};

std::string RingPath(const Canvas& canvas, const MapPath& ring, bool closed)
{
    std::string d;
    for (size_t i = 0; i < ring.size(); ++i)
        d += (i == 0 ? "M " : " L ") + canvas.X(ring[i]) + " " + canvas.Y(ring[i]);
    // An open line must not get the Z, which would draw a segment from its last point back to the
    // first.
    if (closed && !ring.empty())
        d += " Z";
    return d;
}

// Outer rings and their holes as one even-odd path, so a hole shows as one; lines unfilled.
std::string ShapeSvg(const Canvas& canvas, const Shape& shape, const char* cssClass)
{
    std::string svg;
    std::string d;
    for (const auto& polygon : shape.polygons) {
        d += (d.empty() ? "" : " ") + RingPath(canvas, polygon.outer, true);
        for (const auto& hole : polygon.holes)
            d += " " + RingPath(canvas, hole, true);
    }
    // A shape of lines alone has no such path. The caller's class marks polygons only; lines are
    // always of class "line".
    if (!d.empty())
        svg += "<path class=\"" + std::string(cssClass) +
               "\" fill-rule=\"evenodd\" fill=\"#dde8f4\" stroke=\"#1f4e8c\" stroke-width=\"1.2\" d=\"" + d + "\"/>";
    for (const auto& line : shape.lines)
        svg += "<path class=\"line\" fill=\"none\" stroke=\"#8c1f1f\" stroke-width=\"1.5\" d=\"" +
               RingPath(canvas, line, false) + "\"/>";
    return svg;
}

// The caller owns the counter of labels, so the limit holds for the whole sketch and not for each
// ring.
std::string PointsSvg(const Canvas& canvas, const Object& object, size_t& labels)
{
    std::string svg;
    for (const auto& contour : object.contours)
        for (const auto& ring : contour.rings)
            for (const auto& point : ring.points) {
                const MapPoint p = ToMap(point);
                svg += "<circle cx=\"" + canvas.X(p) + "\" cy=\"" + canvas.Y(p) + "\" r=\"1.8\"/>";
                // The counter rises for points without a number as well, so the limit covers the
                // first 400 points. Later points still get their circles.
                if (labels++ < LabelLimit && !point.number.empty())
                    svg += "<text class=\"point\" x=\"" + Fixed(canvas.Px(p) + 3, 1) + "\" y=\"" +
                           Fixed(canvas.Py(p) - 3, 1) + "\">" + Escaped(point.number) + "</text>";
            }
    return svg;
}

// Cells go into the markup as they are, so the caller escapes whatever came from the document.
std::string Row(const std::vector<std::string>& cells, const char* tag = "td")
{
    std::string row = "<tr>";
    for (const auto& cell : cells)
        row += std::string("<") + tag + ">" + cell + "</" + tag + ">";
    return row + "</tr>";
}

std::string CoordinateTable(const content::Contour& contour)
{
    std::string table =
        "<table class=\"list coordinates\" width=\"100%\"><thead>" +
        Row({Utf8(SketchPointText), Utf8(SketchXText), Utf8(SketchYText), Utf8(SketchAccuracyText)}, "th") +
        "</thead><tbody>";
    // Inner rings and lines share this counter, and the contour's first ring gets no heading: the
    // second ring is number 1 whatever its kind.
    size_t inner = 0;
    for (size_t r = 0; r < contour.rings.size(); ++r) {
        const auto& ring = contour.rings[r];
        if (r > 0)
            table +=
                "<tr><td colspan=\"4\">" +
                Formatted(ring.closed || OwnPoints(ring) < ring.points.size() ? SketchInnerRingText : SketchLineText,
                          std::to_string(++inner)) +
                "</td></tr>";
        // The document's own x and y are written, not the map coordinates from ToMap that the
        // drawing uses. A point without an accuracy keeps an empty fourth cell, so the columns
        // stay aligned.
        for (const auto& point : ring.points)
            table += Row({Escaped(point.number), Fixed(point.x, 2), Fixed(point.y, 2),
                          point.accuracy ? Fixed(*point.accuracy, 2) : std::string()});
    }
    return table + "</tbody></table>";
}

// A plan's boundaries (of a municipality, a settlement) reach far beyond its block: drawn, they would shrink
// the block to a dot.
bool Drawn(const Document& document, const Object& object)
{
    // PointCount and PlanSketch both ask this, so what is left out of the picture does not count
    // towards the limit either.
    return document.kind != content::DocumentKind::Plan || object.kind != ObjectKind::Boundary;
}

size_t PointCount(const Object& object)
{
    size_t count = 0;
    for (const auto& contour : object.contours)
        for (const auto& ring : contour.rings)
            count += ring.points.size();
    return count;
}

size_t PointCount(const Document& document)
{
    size_t count = 0;
    for (const auto& object : document.objects)
        if (Drawn(document, object))
            count += PointCount(object);
    return count;
}

Extent ExtentOf(const Shape& shape)
{
    Extent extent;
    // Holes lie within their outer ring and cannot widen the extent, so they are passed over.
    for (const auto& polygon : shape.polygons)
        for (const auto& p : polygon.outer)
            extent.Add(p);
    for (const auto& line : shape.lines)
        for (const auto& p : line)
            extent.Add(p);
    return extent;
}

std::string ObjectSketch(const Object& object, bool drawings)
{
    const Shape shape = ShapeOf(object.contours);
    const Extent extent = ExtentOf(shape);
    // An object without a drawable contour gets no heading either.
    if (extent.Empty())
        return {};
    const Canvas canvas(extent);
    size_t labels = 0;
    std::string html = "<h2>" + Escaped(Formatted(SketchHeadingText, object.number)) + "</h2>";
    if (drawings)
        html += canvas.Open() + ShapeSvg(canvas, shape, "outline") + PointsSvg(canvas, object, labels) +
                canvas.ScaleBar() + canvas.North() + "</svg>";
    for (size_t c = 0; c < object.contours.size(); ++c) {
        // The heading appears only when there are several contours to tell apart; one without a
        // number is called by its place, counted from 1.
        if (object.contours.size() > 1) {
            const std::string number =
                object.contours[c].number.empty() ? std::to_string(c + 1) : object.contours[c].number;
            html += "<p class=\"contour\">" + Escaped(Formatted(SketchContourText, number)) + "</p>";
        }
        html += CoordinateTable(object.contours[c]);
    }
    return html;
}

// The block's boundary with its parcels' outlines, each numbered by the part after the block's number.
std::string PlanSketch(const Document& document)
{
    // The shapes are gathered before anything is drawn, because all of them share one canvas whose
    // scale needs the joint extent. The pointers refer to the document's objects, which outlive
    // this call.
    std::vector<std::pair<const Object*, Shape>> shapes;
    Extent extent;
    std::string blockNumber;
    for (const auto& object : document.objects) {
        if (object.contours.empty() || !Drawn(document, object))
            continue;
        // The first block with contours names the plan in its heading.
        if (object.kind == ObjectKind::Block && blockNumber.empty())
            blockNumber = object.number;
        Shape shape = ShapeOf(object.contours);
        const Extent own = ExtentOf(shape);
        if (own.Empty())
            continue;
        // Two opposite corners of the object's bounds widen the joint extent as much as all its
        // points would.
        extent.Add({own.minX, own.minY, {}});
        extent.Add({own.maxX, own.maxY, {}});
        shapes.emplace_back(&object, std::move(shape));
    }
    if (shapes.empty())
        return {};
    const Canvas canvas(extent);
    std::string svg = canvas.Open();
    size_t labels = 0;
    for (const auto& [object, shape] : shapes) {
        const bool block = object->kind == ObjectKind::Block;
        const bool zone = object->kind == ObjectKind::Zone;
        // The block's boundary unfilled and dashed, a zone's shaded and dotted.
        svg += block  ? "<g fill-opacity=\"0\" stroke-dasharray=\"6 3\">"
               : zone ? "<g fill-opacity=\"0.3\" stroke-dasharray=\"2 2\">"
                      : "<g>";
        // The path sets no fill opacity and no dashes of its own, so it inherits those of the
        // group around it.
        svg += ShapeSvg(canvas, shape, block ? "block" : zone ? "zone" : "outline");
        svg += "</g>";
        // The order of the tests matters: the block and objects made of lines alone leave before
        // the counter rises, so they use up none of the labels.
        if (block || shape.polygons.empty() || labels++ >= LabelLimit)
            continue;
        const Extent own = ExtentOf(shape);
        // The middle of the bounding box, not the centre of the area.
        const MapPoint middle{(own.minX + own.maxX) / 2, (own.minY + own.maxY) / 2, {}};
        // The colon is kept: "1:2:3:45" is labelled ":45". A zone's number, or one without a
        // colon, is shown whole.
        const size_t colon = object->number.rfind(':');
        const std::string label = zone || colon == std::string::npos ? object->number : object->number.substr(colon);
        svg += "<text class=\"parcel\" text-anchor=\"middle\" x=\"" + canvas.X(middle) + "\" y=\"" + canvas.Y(middle) +
               "\">" + Escaped(label) + "</text>";
    }
    svg += canvas.ScaleBar() + canvas.North() + "</svg>";
    // A plan in which no block was drawn is headed by the document's own number.
    const std::string number = blockNumber.empty() ? document.number : blockNumber;
    return "<h2>" + Escaped(Formatted(PlanSketchHeadingText, number)) + "</h2>" + svg;
}

} // namespace

std::string ContourSketch(const Document& document, bool drawings, size_t pointLimit)
{
    const size_t points = PointCount(document);
    if (points == 0)
        return {};
    std::string body;
    // A document with exactly pointLimit points is still drawn. Past the limit the note replaces
    // the coordinate tables as well as the pictures.
    if (points > pointLimit)
        body =
            "<p class=\"note\">" +
            Utf8(platform::FormatText(SketchTooLargeText, {platform::NumberText(static_cast<long long>(pointLimit))})) +
            "</p>";
    else if (document.kind == content::DocumentKind::Plan)
        body = drawings ? PlanSketch(document) : std::string();
    else
        for (const auto& object : document.objects)
            body += ObjectSketch(object, drawings);
    // A plan without drawings ends up empty here, as it has no tables; no bare div is left in the
    // card then.
    return body.empty() ? std::string() : "<div class=\"contours\">" + body + "</div>";
}

Document SketchContent(const std::u16string& document, const std::u16string& stylesheet, size_t pointLimit,
                       size_t batchBytes)
{
    // A plan's boundaries are left out of the count, as from the sketch: the document's kind comes last, so a
    // count past the limit here is past it for the sketch too.
    size_t points = 0;
    // The count is captured by reference and goes on from one call to the next, so it is right
    // only if each call brings objects not passed before.
    const auto enough = [&points, pointLimit](const std::vector<Object>& read) {
        for (const auto& object : read)
            if (object.kind != ObjectKind::Boundary)
                points += PointCount(object);
        return points > pointLimit;
    };
    // A reading that was cut short holds only part of the objects, so ContourSketch must be given
    // the same limit or a lower one; with a higher one it could draw the part as if it were the
    // whole.
    return content::ReadContent(document, stylesheet, {.batchBytes = batchBytes, .enough = enough});
}

std::string StoredDocumentSketch(const std::u16string& document, const std::u16string& programFolder, bool drawings)
{
    try {
        // Both calls rely on the same default limit, which keeps a shortened reading from being
        // drawn.
        return ContourSketch(SketchContent(document, content::ContentStylesheet(programFolder + u"/")), drawings);
    } catch (const std::exception&) {
        return {};
    }
}

std::string CardWithSketch(std::string card, const std::string& sketch)
{
    // The last closing tag is sought, so the same characters earlier in the card do not mislead
    // it. Without that tag, or with an empty sketch, the card comes back unchanged.
    if (const size_t body = card.rfind("</body>"); body != std::string::npos && !sketch.empty())
        card.insert(body, sketch);
    return card;
}

} // namespace landex::app::gis
