#pragma once
// A small stylesheet for engine tests: <Doc kind=".." name=".." date="..">text</Doc> becomes one entry of
// <kind>docs whose Text attribute carries the text, so documents that differ give info files that differ.

#include "EngineFixture.h"

#include <string>

namespace testsupport {

inline constexpr char TextStylesheet[] =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/Doc">
    <Landex Version="test">
      <xsl:element name="{@kind}docs">
        <xsl:element name="{@kind}">
          <xsl:attribute name="Name"><xsl:value-of select="@name"/></xsl:attribute>
          <xsl:attribute name="Date"><xsl:value-of select="@date"/></xsl:attribute>
          <xsl:attribute name="Text"><xsl:value-of select="."/></xsl:attribute>
        </xsl:element>
      </xsl:element>
    </Landex>
  </xsl:template>
</xsl:stylesheet>
)";

inline std::string Doc(const std::string& name, const std::string& text = "", const std::string& prolog = "")
{
    return prolog + "<Doc kind=\"KV\" name=\"" + name + "\" date=\"2003-02-01\">" + text + "</Doc>";
}

} // namespace testsupport

// An engine whose stylesheet is the text stylesheet above.
class TextStylesheetEngine : public EngineFixture
{
protected:
    std::filesystem::path StylesheetPath() const override
    {
        testsupport::WriteText(scratch / "test.xsl", testsupport::TextStylesheet);
        return scratch / "test.xsl";
    }
};
