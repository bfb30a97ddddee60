// The document-info transform: loading failures, the output file, encodings, and what the stylesheet and the
// source may not do (read other files, expand entities, write files).
#include "TestSupport.h"
#include "engine/Common.h"
#include "engine/MsXmlApi.h"
#include "engine/XmlClasses.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <libxml/xmlerror.h>
#include <libxslt/xsltutils.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

// Wraps body in one template matching the document root, so it runs once per source, and puts the
// output element before it. Both arguments go in as raw markup, so a caller escapes whatever must
// stay text. With a text output element and the body ok, the result is exactly those two
// characters. The exsl prefix is declared as an extension prefix so that a body can use
// exsl:document as an instruction.
std::string Stylesheet(const std::string& body, const std::string& output = "<xsl:output method=\"xml\"/>")
{
    return R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform")"
           R"( xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">)" +
           output + "<xsl:template match=\"/\">" + body + "</xsl:template></xsl:stylesheet>";
}

// Copies the source's root text into a Landex entry.
const std::string NameStylesheet = Stylesheet(R"(<Landex Version="1"><KVdocs><KV Name="{/*}"/></KVdocs></Landex>)",
                                              R"(<xsl:output method="xml" encoding="UTF-8"/>)");

// Fixture for the transform tests: File puts sources and stylesheets into the scratch directory,
// Transform runs the engine on them and turns a raised error into a value, and the tests then
// compare that message and the bytes of the output file. GoogleTest builds a new fixture object
// for each test, so the scratch member and the output path are set up afresh every time.
class TransformTest : public testing::Test
{
protected:
    // Returns the path so that a call can stand directly in an argument list. Writing to a name
    // again replaces the earlier text, which the stylesheet-change tests rely on. C++ leaves the
    // evaluation order of arguments open, so File calls within one list need different names.
    fs::path File(const std::string& name, const std::string& text)
    {
        WriteText(scratch / name, text);
        return scratch / name;
    }

    // The message of the error the transform raised, or nothing when it returned true.
    std::optional<std::string> Transform(const fs::path& source, const fs::path& style, const fs::path& output,
                                         TTextEncoding encoding = TTextEncoding::teUTF8, bool preamble = false)
    {
        // A false return is not reported through the result: EXPECT_TRUE marks the test as failed
        // and nullopt still comes back. Exceptions of other types than platform::Exception pass
        // through to GoogleTest.
        try {
            EXPECT_TRUE(
                TransformXmlFile(source.u16string(), style.u16string(), output.u16string(), encoding, preamble));
            return std::nullopt;
        } catch (const platform::Exception& error) {
            return error.what();
        }
    }

    // Builds the fixed beginning of a load failure: the processing text, the quoted path and a
    // line break. The parser's own messages follow it, so tests check this part as a prefix and
    // search for the reason separately.
    static std::string LoadErrorHead(const fs::path& path)
    {
        return platform::ToUtf8(ProcessingErrorText) + "\"" + path.string() + "\"\r\n";
    }

    testsupport::ScratchDir scratch;
    // Initialized from scratch, and members are initialized in the order of declaration, so
    // scratch has to stay above this line.
    fs::path out = scratch / "out.inf";
};

// Compares the whole file, including the line break after the XML declaration and the one at the
// end, so any change in how the result is serialized shows here.
TEST_F(TransformTest, WritesTheResultAsProduced)
{
    const auto style = File("name.xsl", NameStylesheet);
    ASSERT_EQ(Transform(File("doc.xml", "<doc>36:20:0000000:12</doc>"), style, out), std::nullopt);
    EXPECT_EQ(ReadText(out), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<Landex Version=\"1\"><KVdocs><KV Name=\"36:20:0000000:12\"/></KVdocs></Landex>\n");
    // Reads the same file back through the binding, which shows that the transform's output is
    // something LoadLandex accepts.
    EXPECT_EQ(LoadLandex(out.u16string())->Get_KVdocs()->Get_Item(0)->Get_Name(), u"36:20:0000000:12");
}

// A source that does not load must raise an error that names it and must not create the output
// file. An entity declared in the source's own DOCTYPE counts as undefined, so such a document
// fails as well.
TEST_F(TransformTest, SourceThatCannotBeLoaded)
{
    const auto style = File("name.xsl", NameStylesheet);
    const struct
    {
        const char* name;
        // Nothing means that no file is written. The zip case passes its length, 10, because a
        // string built from the bare literal would end at the first zero byte, after five bytes.
        std::optional<std::string> text;
        const char* reason;
    } cases[] = {
        {"empty.xml", "", "Document is empty"},
        {"archive.zip", std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10), "Start tag expected"},
        {"missing.xml", std::nullopt, "No such file or directory"},
        {"own-entity.xml", "<!DOCTYPE doc [<!ENTITY e \"x\">]><doc>&e;</doc>", "'e' not defined"},
    };
    for (const auto& c : cases) {
        const auto source = c.text ? File(c.name, *c.text) : scratch / c.name;
        const auto message = Transform(source, style, out);
        ASSERT_TRUE(message) << c.name;
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with this text. The other tests use the same check.
        EXPECT_EQ(message->rfind(LoadErrorHead(source), 0), 0u) << *message;
        EXPECT_NE(message->find(c.reason), std::string::npos) << *message;
        // The file is not removed between rounds: no case may create it, and this is checked after
        // each one.
        EXPECT_FALSE(fs::exists(out)) << c.name;
    }
}

TEST_F(TransformTest, EveryParserMessageIsReported)
{
    // An undeclared prefix is an error the parser goes on after; the mismatched tag ends it.
    const auto source = File("two-errors.xml", "<doc><a:b/><c></doc>");
    const auto message = Transform(source, File("name.xsl", NameStylesheet), out);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find("Namespace prefix a on b is not defined"), std::string::npos) << *message;
    EXPECT_NE(message->find("mismatch"), std::string::npos) << *message;
    // The search starts behind the head, whose own line break would otherwise satisfy it. A
    // further break shows that the two messages stand on separate lines.
    EXPECT_NE(message->find("\r\n", LoadErrorHead(source).size()), std::string::npos) << "one line per message";
}

// Each of the 5000 references names an undeclared entity. Even 16 characters for each, as in 'e0'
// not defined, would give 80,000 bytes, so a message below 20,000 has to be cut short, and its
// closing count tells how many were left out.
TEST_F(TransformTest, EndlessErrorsAreToldByTheirNumberPastAHundred)
{
    std::string body;
    for (int i = 0; i < 5000; ++i)
        body += "&e" + std::to_string(i) + ";";
    const auto source = File("many-errors.xml", "<doc>" + body + "</doc>");
    const auto message = Transform(source, File("name.xsl", NameStylesheet), out);
    ASSERT_TRUE(message);
    EXPECT_LT(message->size(), 20000u);
    EXPECT_NE(message->find("more messages)"), std::string::npos) << message->substr(message->size() - 200);
}

// The stylesheet is loaded before the output is opened, so an earlier result survives a missing or
// malformed stylesheet. The head must name the stylesheet, not the source, which is valid here.
TEST_F(TransformTest, StylesheetThatCannotBeLoadedLeavesTheOutputUntouched)
{
    const auto source = File("doc.xml", "<doc>1</doc>");
    WriteText(out, "previous");
    for (const auto& style : {scratch / "missing.xsl", File("broken.xsl", "<xsl:stylesheet")}) {
        const auto message = Transform(source, style, out);
        ASSERT_TRUE(message);
        EXPECT_EQ(message->rfind(LoadErrorHead(style), 0), 0u) << *message;
        EXPECT_EQ(ReadText(out), "previous");
    }
}

// These stylesheets are well-formed XML and fail later: at the check of the root element, while an
// expression is compiled, and while the template runs. By then the output has been emptied, so in
// contrast to a load failure the previous content is lost.
TEST_F(TransformTest, FailuresAfterLoadingLeaveAnEmptyOutput)
{
    const auto source = File("doc.xml", "<doc>1</doc>");
    const struct
    {
        const char* name;
        std::string style;
        const char* reason;
    } cases[] = {
        {"not-a-stylesheet.xsl", "<doc/>", "not a stylesheet"},
        {"bad-xpath.xsl", Stylesheet("<xsl:value-of select=\"//[\"/>"), "xsl:value-of"},
        {"terminates.xsl", Stylesheet("<xsl:message terminate=\"yes\">stop here</xsl:message>"), "stop here"},
    };
    for (const auto& c : cases) {
        // Filled again in every round, since otherwise the empty file left by the previous case
        // would satisfy the check below.
        WriteText(out, "previous");
        const auto message = Transform(source, File(c.name, c.style), out);
        ASSERT_TRUE(message) << c.name;
        EXPECT_NE(message->find(c.reason), std::string::npos) << c.name << ": " << *message;
        // The processing text belongs to load failures alone, so its absence tells the two kinds
        // of error apart.
        EXPECT_EQ(message->find(platform::ToUtf8(ProcessingErrorText)), std::string::npos) << *message;
        EXPECT_TRUE(fs::exists(out));
        EXPECT_EQ(ReadText(out), "") << c.name;
    }
}

// The old file is far longer than the new result. Overwriting without truncation would leave ok
// followed by 9998 old characters, which the exact comparison rejects.
TEST_F(TransformTest, ExistingOutputIsReplaced)
{
    WriteText(out, std::string(10000, 'x'));
    ASSERT_EQ(Transform(File("doc.xml", "<doc>1</doc>"),
                        File("t.xsl", Stylesheet("ok", "<xsl:output method=\"text\"/>")), out),
              std::nullopt);
    EXPECT_EQ(ReadText(out), "ok");
}

// A regular file stands where the path needs a folder, so the output cannot be created. The
// message is the plain path text, without the head and path that a load failure carries.
TEST_F(TransformTest, OutputThatCannotBeCreatedRaises)
{
    File("afile", "");
    const auto message =
        Transform(File("doc.xml", "<doc>1</doc>"), File("name.xsl", NameStylesheet), scratch / "afile/sub.inf");
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, platform::ToUtf8(platform::PathNotFoundText));
}

// The preamble is the byte order mark of the chosen encoding. The two letters are U+0401 and
// U+0436, so little-endian UTF-16 gives 01 04 36 04, with FF FE in front when asked for. ASCII has
// no mark, so asking for one adds nothing, and letters it cannot hold become question marks.
TEST_F(TransformTest, PreambleOnlyWhenAskedAndNotEmpty)
{
    const auto source = File("doc.xml", "<doc>Ёж</doc>");
    const auto style = File("t.xsl", Stylesheet("<xsl:value-of select=\"/doc\"/>", "<xsl:output method=\"text\"/>"));
    const struct
    {
        TTextEncoding encoding;
        bool preamble;
        std::string bytes;
    } cases[] = {
        {TTextEncoding::teUTF8, true, "\xEF\xBB\xBF\xD0\x81\xD0\xB6"},
        {TTextEncoding::teUTF8, false, "\xD0\x81\xD0\xB6"},
        {TTextEncoding::teUnicode, true, std::string("\xFF\xFE\x01\x04\x36\x04", 6)},
        {TTextEncoding::teUnicode, false, std::string("\x01\x04\x36\x04", 4)},
        {TTextEncoding::teBigEndianUnicode, true, std::string("\xFE\xFF\x04\x01\x04\x36", 6)},
        {TTextEncoding::teASCII, true, "??"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Transform(source, style, out, c.encoding, c.preamble), std::nullopt);
        EXPECT_EQ(ReadText(out), c.bytes) << static_cast<int>(c.encoding) << " " << c.preamble;
    }
}

// MakeInfoFile takes the output second and the stylesheet third, while TransformXmlFile takes them
// the other way round. All three are strings, so the compiler would not notice a swap.
TEST_F(TransformTest, MakeInfoFileUsesTheGivenStylesheetWithoutPreamble)
{
    EXPECT_TRUE(MakeInfoFile(File("doc.xml", "<doc>Ёж</doc>").u16string(), out.u16string(),
                             File("name.xsl", NameStylesheet).u16string()));
    // Matching the declaration at position 0 also proves that no byte order mark precedes it.
    EXPECT_EQ(ReadText(out).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Landex", 0), 0u) << ReadText(out);
    EXPECT_NE(ReadText(out).find("Name=\"Ёж\""), std::string::npos);
}

// An empty result is a success for the transform, and it is the loader that refuses the file. A
// caller therefore learns of it only when loading.
TEST_F(TransformTest, EmptyResultGivesAnEmptyFileThatDoesNotLoad)
{
    const auto style = File("empty.xsl", Stylesheet("", "<xsl:output method=\"text\"/>"));
    ASSERT_EQ(Transform(File("doc.xml", "<doc/>"), style, out), std::nullopt);
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(ReadText(out), "");
    EXPECT_THROW(LoadLandex(out.u16string()), platform::Exception);
}

// The encoding named in xsl:output goes into the declaration only. The bytes follow the encoding
// argument, here the default teUTF8, so the two can differ.
TEST_F(TransformTest, DeclarationOfAnotherEncodingReachesTheFileUnchanged)
{
    const auto style = File("1251.xsl", Stylesheet("<r><xsl:value-of select=\"/doc\"/></r>",
                                                   "<xsl:output method=\"xml\" encoding=\"windows-1251\"/>"));
    ASSERT_EQ(Transform(File("doc.xml", "<doc>Ёж</doc>"), style, out), std::nullopt);
    EXPECT_EQ(ReadText(out), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<r>Ёж</r>\n");
}

TEST_F(TransformTest, SourcesInOtherEncodingsLoad)
{
    const auto style = File("name.xsl", NameStylesheet);
    // Puts the byte order mark first and then splits each 16-bit unit into two bytes. The letter
    // U+0423 becomes 04 23 in big-endian order and 23 04 in little-endian order.
    const auto utf16 = [](const std::u16string& text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t c : text) {
            const char high = static_cast<char>(c >> 8), low = static_cast<char>(c & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"1251.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?><doc>\xD3\xF7\xE0\xF1\xF2\xEE\xEA</doc>"},
        {"utf16le.xml", utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><doc>Участок</doc>", false)},
        {"utf16be.xml", utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><doc>Участок</doc>", true)},
    };
    // All three sources hold the same word, so one expected Name serves for every encoding.
    for (const auto& c : cases) {
        ASSERT_EQ(Transform(File(c.name, c.bytes), style, out), std::nullopt) << c.name;
        EXPECT_NE(ReadText(out).find("Name=\"Участок\""), std::string::npos) << c.name << ": " << ReadText(out);
    }
}

// Each case refers to a file that exists beside the source and carries a marker text. If the
// reference were followed, the marker would appear in the output or in the error message.
TEST_F(TransformTest, LocalFilesNeverReachTheOutput)
{
    const auto secret = File("secret.txt", "SECRET-CONTENT");
    File("secret.xml", "<s>SECRET-CONTENT</s>");
    File("evil.dtd", "<!ENTITY x SYSTEM \"" + secret.string() + "\">");
    File("include.xsl", Stylesheet("SECRET-CONTENT"));
    // Emits the source both as copied nodes and as plain text, so content that was pulled in shows
    // up in either form.
    const auto copy = File("copy.xsl", Stylesheet("<r><xsl:copy-of select=\"/\"/><xsl:value-of select=\"/\"/></r>"));
    const struct
    {
        const char* name;
        std::string source;
        // Empty means the copying stylesheet above. The last two cases bring their own, because
        // there the reference sits in the stylesheet.
        std::string style;
    } cases[] = {
        {"external entity", "<!DOCTYPE doc [<!ENTITY x SYSTEM \"file://" + secret.string() + "\">]><doc>&x;</doc>", ""},
        {"relative external entity", "<!DOCTYPE doc [<!ENTITY x SYSTEM \"secret.txt\">]><doc>&x;</doc>", ""},
        {"external DTD", "<!DOCTYPE doc SYSTEM \"evil.dtd\"><doc>&x;</doc>", ""},
        {"parameter entity", "<!DOCTYPE doc [<!ENTITY % p SYSTEM \"evil.dtd\"> %p;]><doc>&x;</doc>", ""},
        {"XInclude",
         "<doc xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"secret.txt\" parse=\"text\"/></doc>",
         ""},
        {"document()", "<doc/>", Stylesheet("<xsl:copy-of select=\"document('secret.xml')\"/>")},
        {"xsl:include", "<doc/>",
         "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
         "<xsl:include href=\"include.xsl\"/></xsl:stylesheet>"},
    };
    for (const auto& c : cases) {
        // Without this, a case that raises before writing would be judged by the output of the
        // case before it.
        fs::remove(out);
        const auto style = c.style.empty() ? copy : File("case.xsl", c.style);
        const auto message = Transform(File("case.xml", c.source), style, out);
        // A case may raise or succeed; both are accepted as long as the marker is absent. The
        // search is case-sensitive, so a message that merely names secret.txt does not count.
        if (message) {
            EXPECT_EQ(message->find("SECRET"), std::string::npos) << c.name << ": " << *message;
        }
        if (fs::exists(out)) {
            EXPECT_EQ(ReadText(out).find("SECRET"), std::string::npos) << c.name << ": " << ReadText(out);
        }
    }
}

TEST_F(TransformTest, StylesheetMayReadItselfButWriteNothing)
{
    // In XSLT, document('') means the stylesheet itself, so a lookup table can be kept inside it.
    // The expression picks the m:e element whose k is a and yields Alpha.
    const auto self =
        File("self.xsl", R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform")"
                         R"( xmlns:m="urn:map"><m:e k="a">Alpha</m:e><xsl:output method="text"/>)"
                         R"(<xsl:template match="/"><xsl:value-of select="document('')/*/m:e[@k='a']"/>)"
                         R"(</xsl:template></xsl:stylesheet>)");
    ASSERT_EQ(Transform(File("doc.xml", "<doc/>"), self, out), std::nullopt);
    EXPECT_EQ(ReadText(out), "Alpha");

    // The folder does not exist either, so the checks below also notice a directory created on the
    // way to the file.
    const auto written = scratch / "dir/written.txt";
    const auto writer =
        File("writer.xsl", Stylesheet("<exsl:document href=\"" + written.string() + "\">x</exsl:document>"));
    // The result is ignored on purpose: whether the instruction raises or is skipped does not
    // matter here, only that nothing lands on disk.
    Transform(File("doc.xml", "<doc/>"), writer, out);
    EXPECT_FALSE(fs::exists(written));
    EXPECT_FALSE(fs::exists(scratch / "dir"));
}

TEST_F(TransformTest, BillionLaughsNeverExpands)
{
    std::string dtd = "<!ENTITY l0 \"lol\">";
    std::string ref = "&l0;";
    // Every level refers ten times to the one below, so l1 stands for 10 copies of the word and l9
    // for 1,000,000,000, about 3 GB of text from a source of a few hundred bytes.
    for (int level = 1; level <= 9; ++level) {
        std::string value;
        for (int i = 0; i < 10; ++i)
            value += "&l" + std::to_string(level - 1) + ";";
        dtd += "<!ENTITY l" + std::to_string(level) + " \"" + value + "\">";
    }
    // No none.dtd is written. With an external subset named, XML no longer makes an undeclared
    // entity a well-formedness error, so the parser can take another path than for the internal
    // form.
    const std::string external = "<!DOCTYPE doc SYSTEM \"none.dtd\" [" + dtd + "]><doc>&l9;</doc>";
    const std::string internal = "<!DOCTYPE doc [" + dtd + "]><doc>&l9;</doc>";
    const auto style = File("t.xsl", Stylesheet("<xsl:value-of select=\"string-length(/doc)\"/>:"
                                                "<xsl:value-of select=\"/doc\"/>",
                                                "<xsl:output method=\"text\"/>"));
    for (const auto& source : {internal, external}) {
        fs::remove(out);
        Transform(File("lol.xml", source), style, out);
        // Raising without an output is fine, and so is a short result. A mere 1000 copies of the
        // word would already take 3000 bytes and break the limit.
        if (fs::exists(out)) {
            EXPECT_LT(fs::file_size(out), 1000u) << ReadText(out);
        }
    }
}

// Both stylesheets have the same path and the same length, so neither of these can reveal the
// change.
TEST_F(TransformTest, ChangedStylesheetTakesEffectAtTheNextCall)
{
    const auto source = File("doc.xml", "<doc/>");
    ASSERT_EQ(Transform(source, File("t.xsl", Stylesheet("one", "<xsl:output method=\"text\"/>")), out), std::nullopt);
    ASSERT_EQ(Transform(source, File("t.xsl", Stylesheet("two", "<xsl:output method=\"text\"/>")), out), std::nullopt);
    EXPECT_EQ(ReadText(out), "two");
}

// The compiled stylesheet is kept between calls; a file of the same size rewritten, removed or broken must
// each be seen at once.
TEST_F(TransformTest, KeptStylesheetGivesWayToItsFileAsItIsNow)
{
    const auto source = File("doc.xml", "<doc/>");
    const auto style = scratch / "kept.xsl";
    // Every body passed in has three letters, which makes the files equal in size.
    const auto text = [](const char* body) { return Stylesheet(body, "<xsl:output method=\"text\"/>"); };
    const struct
    {
        const char* what;
        std::optional<std::string> content; // nothing: the file is removed
        std::optional<std::string> output;  // nothing: the transform fails to load the stylesheet
    } cases[] = {
        {"same size, other text", text("bbb"), "bbb"},
        {"removed", std::nullopt, std::nullopt},
        {"broken", std::string("<xsl:stylesheet"), std::nullopt},
        {"whole again", text("ccc"), "ccc"},
    };
    for (const auto& c : cases) {
        // Each round first compiles and uses the aaa version, so a kept stylesheet is in place
        // before the file changes. After the broken case this also shows that a failed load does
        // not block a later good one.
        WriteText(style, text("aaa"));
        ASSERT_EQ(Transform(source, style, out), std::nullopt) << c.what;
        ASSERT_EQ(ReadText(out), "aaa");
        if (c.content)
            WriteText(style, *c.content);
        else
            fs::remove(style);
        const auto message = Transform(source, style, out);
        if (c.output) {
            EXPECT_EQ(message, std::nullopt) << c.what;
            EXPECT_EQ(ReadText(out), *c.output) << c.what;
        } else {
            // A file that is gone or malformed has to raise; falling back to the kept aaa version
            // would be wrong.
            ASSERT_TRUE(message) << c.what;
            EXPECT_EQ(message->rfind(LoadErrorHead(style), 0), 0u) << c.what << ": " << *message;
        }
    }
}

// The handlers are library-wide variables of libxml2 and libxslt, so one left behind would receive
// messages from unrelated code. Both calls fail, one at the source and one at the stylesheet,
// because an early exit is where restoring is easily missed. The last error must be cleared too.
TEST_F(TransformTest, ErrorHandlersAreRestored)
{
    const auto structured = xmlStructuredError;
    const auto generic = xsltGenericError;
    Transform(File("bad.xml", "<doc"), File("name.xsl", NameStylesheet), out);
    Transform(File("doc.xml", "<doc/>"), File("bad.xsl", "<doc/>"), out);
    EXPECT_EQ(xmlStructuredError, structured);
    EXPECT_EQ(xsltGenericError, generic);
    EXPECT_EQ(xmlGetLastError(), nullptr);
}

} // namespace
