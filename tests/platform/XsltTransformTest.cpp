#include "platform/XsltTransform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using testsupport::WriteText;

const char* const TextStylesheet =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">)"
    R"(<xsl:output method="text"/><xsl:template match="/">[<xsl:value-of select="/doc/a"/>]</xsl:template>)"
    R"(</xsl:stylesheet>)";

class XsltTransform : public testing::Test
{
protected:
    fs::path File(const std::string& name, const std::string& text)
    {
        WriteText(scratch / name, text);
        return scratch / name;
    }
    testsupport::ScratchDir scratch;
};

TEST_F(XsltTransform, GivesTheResultAsText)
{
    const auto style = File("text.xsl", TextStylesheet);
    EXPECT_EQ(platform::TransformToText(File("doc.xml", "<doc><a>один</a></doc>").u16string(), style.u16string()),
              "[один]");
    // The kept compiled stylesheet serves the next document.
    EXPECT_EQ(platform::TransformToText(File("two.xml", "<doc><a>2</a></doc>").u16string(), style.u16string()), "[2]");
}

// A parameter's value is a string, never an expression: quotes and XPath in it stay text.
TEST_F(XsltTransform, ParametersArePassedAsStrings)
{
    const auto style =
        File("param.xsl", R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">)"
                          R"(<xsl:output method="text"/><xsl:param name="P" select="'none'"/>)"
                          R"(<xsl:template match="/">[<xsl:value-of select="$P"/>]</xsl:template></xsl:stylesheet>)");
    const auto doc = File("doc.xml", "<doc/>");
    for (const std::string value : {"5", "it's \"quoted\"", "/doc | document('x')"}) {
        platform::XsltTransform transform(style.u16string());
        transform.LoadSource(doc.u16string());
        EXPECT_EQ(transform.Apply({{"P", value}}), "[" + value + "]");
    }
    EXPECT_EQ(platform::TransformToText(doc.u16string(), style.u16string()), "[none]");
}

TEST_F(XsltTransform, FileThatCannotBeLoadedIsNamed)
{
    const auto style = File("text.xsl", TextStylesheet);
    const struct
    {
        fs::path source, stylesheet, named;
        const char* reason;
    } cases[] = {
        {File("broken.xml", "<doc>"), style, scratch / "broken.xml", "Premature end of data"},
        {File("doc.xml", "<doc/>"), scratch / "missing.xsl", scratch / "missing.xsl", "No such file"},
    };
    for (const auto& c : cases) {
        try {
            platform::TransformToText(c.source.u16string(), c.stylesheet.u16string());
            ADD_FAILURE() << c.named;
        } catch (const platform::XmlLoadError& error) {
            EXPECT_EQ(error.Path(), c.named.u16string());
            EXPECT_NE(error.what() + std::string(), "");
            EXPECT_NE(platform::ToUtf8(error.Reasons()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST_F(XsltTransform, StylesheetMayNotReadOtherFiles)
{
    File("secret.xml", "<doc><a>hidden words</a></doc>");
    const auto style =
        File("reads.xsl", R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">)"
                          R"(<xsl:output method="text"/><xsl:template match="/">)"
                          R"(<xsl:value-of select="document('secret.xml')/doc/a"/></xsl:template>)"
                          R"(</xsl:stylesheet>)");
    try {
        EXPECT_EQ(platform::TransformToText(File("doc.xml", "<doc/>").u16string(), style.u16string()), "");
    } catch (const platform::Exception& error) {
        EXPECT_EQ(std::string(error.what()).find("hidden words"), std::string::npos) << error.what();
    }
}

} // namespace
