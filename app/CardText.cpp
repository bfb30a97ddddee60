/*
 * Parses a finished card and lays its body out as lines of plain text. CardText finds the root
 * element, then a Layout appends headings, paragraphs and tables to one growing string as it meets
 * them, so the text follows the page's order. The free functions read libxml2 nodes, which belong
 * to the document CardText holds, so no node pointer may outlive it. Elements that Layout does not
 * know are passed over with their content.
 */
#include "app/CardText.h"

#include "platform/Exception.h"
#include "platform/Text.h"
#include "platform/XmlLoader.h"

#include <libxml/parser.h>

#include <algorithm>
#include <vector>

namespace landex::app {

namespace {

// Compares the local name alone, so the XHTML namespace plays no part; case matters.
bool Is(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(name));
}

std::u16string Attribute(const xmlNode* node, const char* name)
{
    // xmlGetProp returns a copy that the caller must free, or null for a missing attribute, which
    // reads as empty text here.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::u16string text = value ? platform::FromUtf8(reinterpret_cast<const char*>(value)) : u"";
    xmlFree(value);
    return text;
}

// The text of an element on one line; a line break inside it (holders of a right) becomes "; ".
void Collect(const xmlNode* node, std::u16string& text)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE)
            text += platform::FromUtf8(reinterpret_cast<const char*>(child->content));
        else if (Is(child, "br"))
            text += u"; ";
        else if (child->type == XML_ELEMENT_NODE)
            Collect(child, text);
    }
}

std::u16string TextOf(const xmlNode* node)
{
    std::u16string text;
    Collect(node, text);
    return text;
}

std::vector<const xmlNode*> Children(const xmlNode* node, const char* name)
{
    // Direct children only, so a table nested in a cell does not lend its rows to the outer one.
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = node->children; child; child = child->next)
        if (Is(child, name))
            found.push_back(child);
    return found;
}

// The rows of a table, whether or not they stand in thead and tbody.
std::vector<const xmlNode*> Rows(const xmlNode* table)
{
    // Rows directly in the table come first, then those of thead, then tbody, whatever their order
    // in the source.
    std::vector<const xmlNode*> rows = Children(table, "tr");
    for (const char* part : {"thead", "tbody"})
        for (const xmlNode* section : Children(table, part))
            for (const xmlNode* row : Children(section, "tr"))
                rows.push_back(row);
    return rows;
}

std::vector<std::u16string> Cells(const xmlNode* row)
{
    std::vector<std::u16string> cells;
    for (const xmlNode* cell = row->children; cell; cell = cell->next)
        if (Is(cell, "th") || Is(cell, "td"))
            cells.push_back(TextOf(cell));
    return cells;
}

class Layout
{
public:
    // A width below 40 is raised to it: 20 becomes 40.
    explicit Layout(size_t width) : width_(std::max<size_t>(width, 40)) {}

    void Block(const xmlNode* node)
    {
        for (const xmlNode* child = node->children; child; child = child->next) {
            if (Is(child, "h1"))
                Heading(TextOf(child), u'=');
            else if (Is(child, "h2"))
                Heading(TextOf(child), u'-');
            else if (Is(child, "p"))
                Paragraph(TextOf(child));
            else if (Is(child, "table"))
                Attribute(child, "class") == u"fields" ? Fields(child) : List(child);
            else if (Is(child, "div"))
                Block(child);
        }
    }

    std::u16string Text() const { return text_; }

private:
    void Heading(const std::u16string& title, char16_t underline)
    {
        if (!text_.empty())
            text_ += u'\n';
        text_ += title + u'\n' + std::u16string(title.size(), underline) + u'\n';
    }

    void Paragraph(const std::u16string& line) { Wrapped(u"", line, 0); }

    // Label and value in two columns; the label column as wide as the widest label, up to a third of the line.
    void Fields(const xmlNode* table)
    {
        // Two passes, as the indent is known only once every label has been measured.
        std::vector<std::vector<std::u16string>> rows;
        size_t labelWidth = 0;
        for (const xmlNode* row : Rows(table)) {
            auto cells = Cells(row);
            if (cells.size() < 2)
                continue;
            // One more than the label, for the colon added below.
            labelWidth = std::max(labelWidth, cells[0].size() + 1);
            rows.push_back(std::move(cells));
        }
        // Labels of 4 and 7 characters give a width of 8 and an indent of 9; at width 80 the cap
        // is 26 and the indent 27.
        labelWidth = std::min(labelWidth, width_ / 3);
        for (const auto& cells : rows)
            Wrapped(cells[0] + u':', cells[1], labelWidth + 1);
    }

    // One line per row, cells joined by " | ": a long table stays readable with grep and cut.
    void List(const xmlNode* table)
    {
        for (const xmlNode* row : Rows(table)) {
            std::u16string line;
            for (const auto& cell : Cells(row)) {
                if (!line.empty())
                    line += u" | ";
                line += cell;
            }
            // Cells "A" and "" give "A | ", cut here to "A |".
            while (!line.empty() && line.back() == u' ')
                line.pop_back();
            text_ += line + u'\n';
        }
    }

    // The label, padded to indent, then the value broken at blanks into lines of the width, each continued
    // line indented; a label longer than the indent puts the value on the next line.
    void Wrapped(const std::u16string& label, const std::u16string& value, size_t indent)
    {
        std::u16string line = label;
        // At indent 27, a label of 27 characters with its colon leaves no blank before the value,
        // so it goes out alone. What remains is shorter than the indent, and the resize only pads.
        if (line.size() >= indent && indent > 0) {
            text_ += line + u'\n';
            line.clear();
        }
        line.resize(indent, u' ');
        size_t start = 0;
        bool first = true;
        while (start < value.size()) {
            size_t end = value.find(u' ', start);
            if (end == std::u16string::npos)
                end = value.size();
            const std::u16string word = value.substr(start, end - start);
            // The added 1 is the blank before the word. A line without words skips the test, so a
            // word longer than the width goes out whole and not after an empty line.
            if (!first && line.size() + 1 + word.size() > width_) {
                text_ += line + u'\n';
                line.assign(indent, u' ');
                first = true;
            }
            if (!first)
                line += u' ';
            line += word;
            first = false;
            // Steps over the blank; two in a row give an empty word, which keeps the spacing
            // inside a value.
            start = end + 1;
        }
        // Reached without words too, so an empty value still shows its label.
        text_ += line + u'\n';
    }

    size_t width_;
    std::u16string text_;
};

} // namespace

std::u16string CardText(const std::string& xhtml, size_t width)
{
    platform::InitXml();
    // Declared before the parse, whose errors it has to gather for the exception below.
    platform::XmlMessages messages;
    const platform::XmlDocPtr doc(
        xmlReadMemory(xhtml.data(), static_cast<int>(xhtml.size()), nullptr, "UTF-8", XML_PARSE_NONET));
    const xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (root == nullptr)
        throw platform::Exception(messages.Empty() ? u"The card is not well-formed" : messages.Text());
    Layout layout(width);
    for (const xmlNode* body : Children(root, "body"))
        layout.Block(body);
    return layout.Text();
}

} // namespace landex::app
