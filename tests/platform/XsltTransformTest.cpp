/*
 * Runs small stylesheets over small documents and judges the transform by the text that comes out.
 * A test writes its files into the fixture's scratch folder, then either calls TransformToText or
 * builds an XsltTransform, loads a source into it and applies it; ApplyInPieces does the loading
 * itself and hands over one text per run. Brackets and other marks in the expected text make an
 * empty value visible. Tests of file access put a telltale word into a file that must stay unread
 * and look for it in results and errors. The count of dictionary openings goes through a global
 * counter and libxml2's global handler list.
 */
#include "platform/XsltTransform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <libxml/xmlIO.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

namespace fs = std::filesystem;
using testsupport::WriteText;

// The brackets come from the template itself, so an absent /doc/a would give [] and not an empty
// text.
const char* const TextStylesheet =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">)"
    R"(<xsl:output method="text"/><xsl:template match="/">[<xsl:value-of select="/doc/a"/>]</xsl:template>)"
    R"(</xsl:stylesheet>)";

class XsltTransform : public testing::Test
{
protected:
    // Returns the path so that a call can stand inside another call's arguments. A name used again
    // replaces the earlier file, and names such as dict/words.xml rely on WriteText to make the
    // folder.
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
    // The default is the quoted XPath string 'none', so the output tells a parameter that was
    // passed from one that was not.
    const auto style =
        File("param.xsl", R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">)"
                          R"(<xsl:output method="text"/><xsl:param name="P" select="'none'"/>)"
                          R"(<xsl:template match="/">[<xsl:value-of select="$P"/>]</xsl:template></xsl:stylesheet>)");
    const auto doc = File("doc.xml", "<doc/>");
    // As expressions these values would behave differently: 5 would be a number, the last would
    // select nodes, and the second holds both kinds of quote, which no single XPath 1.0 literal
    // can hold. Each must come back unchanged between the brackets.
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
    // In the first case the source is at fault and the stylesheet is good, in the second the
    // reverse, so the error has to name the right one of the two paths.
    const struct
    {
        fs::path source, stylesheet, named;
        const char* reason;
    } cases[] = {
        {File("broken.xml", "<doc>"), style, scratch / "broken.xml", "Premature end of data"},
        {File("doc.xml", "<doc/>"), scratch / "missing.xsl", scratch / "missing.xsl", "No such file"},
    };
    for (const auto& c : cases) {
        // Reaching ADD_FAILURE means that nothing was raised. An exception of another type is not
        // caught here and fails the test too.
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
    // Two outcomes are accepted: an empty result, or an error whose text does not carry the words
    // of the file.
    try {
        EXPECT_EQ(platform::TransformToText(File("doc.xml", "<doc/>").u16string(), style.u16string()), "");
    } catch (const platform::Exception& error) {
        EXPECT_EQ(std::string(error.what()).find("hidden words"), std::string::npos) << error.what();
    }
}

// The tree the stylesheet reads: its elements and its text.
std::string CountingStylesheet(const std::string& declarations)
{
    return R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform")"
           R"( xmlns:landex="urn:landex:stylesheet"><xsl:output method="text"/>)" +
           declarations +
           R"x(<xsl:template match="/"><xsl:value-of select="count(//*)"/>:<xsl:value-of select="."/>)x"
           R"(</xsl:template></xsl:stylesheet>)";
}

TEST_F(XsltTransform, DeclaredSubtreesAreLeftOutOfTheTree)
{
    // The whole tree has six elements: doc, g, x, the inner g, n:g and G. Its text is abcfhi,
    // since neither the comment nor the instruction adds to the string value. Leaving out g
    // removes b, x with c, the inner g and also n:g with f, which leaves doc and G, hence 2:ahi. G
    // stays because names are compared with their case.
    const auto doc = File("doc.xml", "<doc>a<g>b<x>c</x><!--d--><?pi e?><g/></g><n:g xmlns:n='urn:n'>f</n:g>h"
                                     "<G>i</G></doc>");
    const struct
    {
        const char* name;
        std::string declarations;
        const char* tree;
    } cases[] = {
        {"nothing declared: the whole tree", "", "6:abcfhi"},
        {"one name, in any namespace", R"(<landex:unread element="g"/>)", "2:ahi"},
        {"two names", R"(<landex:unread element="g"/><landex:unread element="G"/>)", "1:ah"},
        {"a name of another namespace is no declaration", R"(<other:unread xmlns:other="urn:o" element="g"/>)",
         "6:abcfhi"},
        {"a name of no element", R"(<landex:unread element="absent"/>)", "6:abcfhi"},
        {"under this root", R"(<landex:unread element="g" root="doc"/>)", "2:ahi"},
        {"under another root only", R"(<landex:unread element="g" root="other"/>)", "6:abcfhi"},
        {"both kinds", R"(<landex:unread element="G"/><landex:unread element="g" root="doc"/>)", "1:ah"},
    };
    for (const auto& c : cases) {
        // Each case has a stylesheet file of its own, named after the case, so a compiled
        // stylesheet kept for one case cannot serve another.
        const auto style = File(std::string(c.name) + ".xsl", CountingStylesheet(c.declarations));
        EXPECT_EQ(platform::TransformToText(doc.u16string(), style.u16string()), c.tree) << c.name;
        // The same from the kept compiled stylesheet, and from bytes read as the parser asks.
        platform::XsltTransform transform(style.u16string());
        const std::string bytes = testsupport::ReadText(doc);
        size_t at = 0;
        transform.LoadSource(u"doc.xml", [&](char* buffer, size_t capacity) {
            // At most 7 bytes a call, so markup is split between reads: the first call gives
            // "<doc>a<" and the name g comes with the second. At the end of the text the count is
            // 0, which ends the document.
            const size_t n = std::min<size_t>({capacity, bytes.size() - at, 7});
            std::copy_n(bytes.data() + at, n, buffer);
            at += n;
            return n;
        });
        EXPECT_EQ(transform.Apply(), c.tree) << c.name;
    }
}

// What each run sees: Pieces, the pieces of the list in the tree, every item left, the tail.
const char* const PiecesStylesheet =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform")"
    R"( xmlns:landex="urn:landex:stylesheet"><xsl:output method="text"/><xsl:param name="Pieces" select="0"/>)"
    R"(<landex:piece path="%s"/><landex:unread element="tail" unless="Tail"/>)"
    R"(<xsl:template match="/">[<xsl:value-of select="$Pieces"/>:<xsl:for-each select="doc/list/item">)"
    R"x(<xsl:value-of select="."/>,</xsl:for-each>|<xsl:value-of select="count(//item)"/>|)x"
    R"(<xsl:value-of select="doc/tail"/>]</xsl:template></xsl:stylesheet>)";

TEST_F(XsltTransform, PiecesAreTransformedABatchAtATimeAndFreed)
{
    // Item 2 contains a further item, and the item with x lies one level deeper, under other.
    // These tell a match of the path from a mere match of the name.
    const auto doc = File("doc.xml", "<doc><list><item>1</item><item>2<item>in</item></item><other><item>x</item>"
                                     "</other></list><tail>t</tail></doc>");
    // In the first case, item 1 is run alone and freed. Item 2 then counts 2 with the item inside
    // it, and the last run, with Pieces at 0, sees only x and the tail. The wide batch holds both
    // pieces until the document has been read, so its first run counts 4 items. With the star,
    // other is a piece too and takes x away with it. A path that matches nothing gives one run
    // over the whole tree.
    const struct
    {
        const char* path;
        // With 0 a run follows each piece; with PieceBatchBytes these small pieces all fall into
        // one run.
        size_t batch;
        // The value of the parameter Tail: with "1" the tail is kept in the tree, with "0" it is
        // left out and the last field is empty.
        const char* tail;
        const char* runs;
    } cases[] = {
        {"doc/list/item", 0, "1", "[1:1,|1|][1:2in,|2|][0:|1|t]"},
        {"doc/list/item", platform::PieceBatchBytes, "1", "[1:1,2in,|4|t][0:|1|t]"},
        {"doc/list/*", 0, "1", "[1:1,|1|][1:2in,|2|][1:|1|][0:|0|t]"},
        {"doc/*/item", 0, "0", "[1:1,|1|][1:2in,|2|][0:|1|]"},
        {"doc/none", 0, "1", "[0:1,2in,|4|t]"},
    };
    for (const auto& c : cases) {
        std::string text(PiecesStylesheet);
        // The two characters %s are replaced by hand; the text is not a format string for any
        // print function.
        text.replace(text.find("%s"), 2, c.path);
        // The index of the case names the file, since the path contains slashes and one path
        // occurs twice.
        const auto style = File(std::string("pieces") + std::to_string(&c - cases) + ".xsl", text);
        platform::XsltTransform transform(style.u16string());
        std::string runs;
        transform.ApplyInPieces(
            doc.u16string(), {{"Tail", c.tail}}, [&](const std::string& run) { runs += run; }, c.batch);
        EXPECT_EQ(runs, c.runs) << c.path << " " << c.batch;
    }
}

TEST_F(XsltTransform, WhatTheTakerOfPiecesRaisesEndsTheLoad)
{
    const auto style = File("pieces.xsl", [] {
        std::string text(PiecesStylesheet);
        return text.replace(text.find("%s"), 2, "doc/list/item");
    }());
    const auto doc = File("doc.xml", "<doc><list><item>1</item><item>2</item></list></doc>");
    platform::XsltTransform transform(style.u16string());
    // A batch of 0 and two items would give more than one run, so a count of 1 proves that nothing
    // was handed over after the exception.
    size_t runs = 0;
    EXPECT_THROW(transform.ApplyInPieces(
                     doc.u16string(), {},
                     [&](const std::string&) {
                         ++runs;
                         throw std::runtime_error("enough");
                     },
                     0),
                 std::runtime_error);
    EXPECT_EQ(runs, 1u);
    // A document that is not well-formed is named, as a load names it.
    const auto broken = File("broken.xml", "<doc><list><item>1</item>");
    // The document breaks off only after its first item is complete, so the error has to come even
    // when the beginning could be read as a piece.
    EXPECT_THROW(transform.ApplyInPieces(
                     broken.u16string(), {}, [](const std::string&) {}, 0),
                 platform::XmlLoadError);
}

} // namespace

namespace {

// A stylesheet that reads the word of code 1 from a dictionary file named by the source document.
std::string DictionaryStylesheet(const std::string& declaration)
{
    // A string given to document() is resolved against the stylesheet's own location, not the
    // source document's. The file attribute must therefore be written as seen from the stylesheet.
    return R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform")"
           R"( xmlns:landex="urn:landex:stylesheet"><xsl:output method="text"/>)" +
           declaration +
           R"(<xsl:template match="/">[<xsl:value-of select="document(string(/doc/@file))/words/w[@c='1']"/>])"
           R"(</xsl:template></xsl:stylesheet>)";
}

TEST_F(XsltTransform, StylesheetReadsOnlyTheFilesOfItsDeclaredFolders)
{
    File("dict/words.xml", "<words><w c='1'>один</w></words>");
    File("dict/words.txt", "<words><w c='1'>text</w></words>");
    File("other/words.xml", "<words><w c='1'>secret</w></words>");
    // The link lies inside the declared folder but leads to the other one, so a check of the
    // path's text alone would let it through.
    fs::create_directory_symlink(scratch / "other", scratch / "dict/out");
    File("sub/.keep", "");
    const struct
    {
        const char* name;
        const char* declaration;
        const char* file;
        const char* result;
    } cases[] = {
        {"a file of the declared folder", R"(<landex:readable folder="dict"/>)", "dict/words.xml", "[один]"},
        {"a folder relative to the stylesheet's own", R"(<landex:readable folder="../dict"/>)", "dict/words.xml",
         "[один]"},
        {"nothing declared", "", "dict/words.xml", "[]"},
        {"a file of another folder", R"(<landex:readable folder="dict"/>)", "other/words.xml", "[]"},
        {"out of the folder by ..", R"(<landex:readable folder="dict"/>)", "dict/../other/words.xml", "[]"},
        {"out of the folder by a link", R"(<landex:readable folder="dict"/>)", "dict/out/words.xml", "[]"},
        {"a file that is not XML by its name", R"(<landex:readable folder="dict"/>)", "dict/words.txt", "[]"},
    };
    for (const auto& c : cases) {
        // A declaration with ../ needs a stylesheet one level down. It is then written to sub/,
        // where ../dict names the same dict folder, and the document's path gets the same prefix:
        // ../dict/words.xml.
        const bool nested = std::string(c.declaration).find("../") != std::string::npos;
        const auto style =
            File(std::string(nested ? "sub/" : "") + c.name + ".xsl", DictionaryStylesheet(c.declaration));
        const std::string file = (nested ? "../" : "") + std::string(c.file);
        const auto doc = File("doc.xml", "<doc file='" + file + "'/>");
        std::string result;
        // A refusal may show as an empty value or as an exception. Both count as [], but the
        // exception must not quote the file's content.
        try {
            result = platform::TransformToText(doc.u16string(), style.u16string());
        } catch (const platform::Exception& error) {
            result = "[]";
            EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << c.name;
        }
        EXPECT_EQ(result, c.result) << c.name;
    }
}

// The word of the source's code, looked up by a key in the dictionary dict/words.xml.
const char* const KeyedDictionaryStylesheet =
    R"x(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform")x"
    R"x( xmlns:landex="urn:landex:stylesheet"><xsl:output method="text"/><landex:readable folder="dict"/>)x"
    R"x(<xsl:key name="W" match="w" use="@c"/>)x"
    R"x(<xsl:template match="/"><xsl:variable name="c" select="string(/doc/@c)"/>)x"
    R"x(<xsl:for-each select="document('dict/words.xml')">[<xsl:value-of select="key('W', $c)"/>]</xsl:for-each>)x"
    R"x(</xsl:template></xsl:stylesheet>)x";

// Counts libxml2's openings of files named words.xml, then leaves them to the next handler.
std::atomic<int> wordsOpened{0};
// Serves as the match callback of an input handler. Returning 0 declines the file, so libxml2 goes
// on to ask the other handlers.
int CountWordsOpened(const char* name)
{
    if (name != nullptr && std::string_view(name).ends_with("words.xml"))
        ++wordsOpened;
    return 0;
}

// Use one at a time, and make it before the first transform to be counted: the counter is global,
// and the constructor sets it back to zero.
class CountedOpenings
{
public:
    CountedOpenings()
    {
        wordsOpened = 0;
        // Else libxml2 puts its own after ours at its first file, and ours is never asked.
        xmlRegisterDefaultInputCallbacks();
        // libxml2 asks the handler registered last first, so this one sees each name before the
        // default ones. The open, read and close callbacks may be null because no file is ever
        // accepted here.
        xmlRegisterInputCallbacks(CountWordsOpened, nullptr, nullptr, nullptr);
    }
    // Removes whichever handler was registered last, so no other may be added and left in place
    // while this object lives.
    ~CountedOpenings() { xmlPopInputCallbacks(); }
    // A copy would pop a second handler that it never registered.
    CountedOpenings(const CountedOpenings&) = delete;
    CountedOpenings& operator=(const CountedOpenings&) = delete;
};

// A dictionary costs more to read than a small document to transform: it is read once for the documents of a
// stylesheet, its keys with it, and read again when its file changes.
TEST_F(XsltTransform, DictionariesAreReadOnceWhileTheirFilesAreUnchanged)
{
    File("dict/words.xml", "<words><w c='1'>один</w><w c='2'>два</w></words>");
    const auto style = File("keyed.xsl", KeyedDictionaryStylesheet);
    const CountedOpenings counted;
    // The steps build on each other, since opened is a running total. Code 3 is absent and gives
    // [] without another reading. After the rewrite the total becomes 2, and code 2 then gives [],
    // which shows that the old keys went with the old text.
    const struct
    {
        const char* code;
        const char* rewritten; // the dictionary's new text before this document, if any
        const char* result;
        int opened; // openings of the dictionary so far
    } steps[] = {
        {"1", nullptr, "[один]", 1},
        {"2", nullptr, "[два]", 1},
        {"1", nullptr, "[один]", 1},
        {"3", nullptr, "[]", 1},
        {"1", "<words><w c='1'>раз</w></words>", "[раз]", 2},
        {"2", nullptr, "[]", 2},
    };
    for (const auto& step : steps) {
        if (step.rewritten != nullptr)
            File("dict/words.xml", step.rewritten);
        const auto doc = File("doc.xml", std::string("<doc c='") + step.code + "'/>");
        EXPECT_EQ(platform::TransformToText(doc.u16string(), style.u16string()), step.result) << step.code;
        EXPECT_EQ(wordsOpened.load(), step.opened) << step.code;
    }
    // A dictionary replaced by a file it may not read is not served from what was read before.
    File("other/words.xml", "<words><w c='1'>secret</w></words>");
    // The old file has to go first, because a symbolic link cannot be created over an existing
    // name.
    fs::remove(scratch / "dict/words.xml");
    fs::create_symlink(scratch / "other/words.xml", scratch / "dict/words.xml");
    const auto doc = File("doc.xml", "<doc c='1'/>");
    // Holds either the output or the error's text, so the two checks below cover both outcomes.
    std::string result;
    try {
        result = platform::TransformToText(doc.u16string(), style.u16string());
    } catch (const platform::Exception& error) {
        result = error.what();
    }
    EXPECT_EQ(result.find("secret"), std::string::npos) << result;
    EXPECT_EQ(result.find("раз"), std::string::npos) << result;
}

// Transforms on several threads with one stylesheet each get a whole set of its documents.
TEST_F(XsltTransform, ThreadsShareTheStylesheetsDocumentsWithoutMixingThem)
{
    File("dict/words.xml", "<words><w c='1'>один</w><w c='2'>два</w><w c='3'>три</w></words>");
    const auto style = File("keyed.xsl", KeyedDictionaryStylesheet);
    // Indexed by code minus 1. Threads 0 and 3 ask for code 1, threads 1 and 4 for code 2, threads
    // 2 and 5 for code 3, so a mixed-up document shows as a wrong word.
    const char* const words[] = {"[один]", "[два]", "[три]"};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    // The number t is captured by value because the loop changes it while the threads run. Each
    // thread writes its own source file and shares only the stylesheet and its dictionary.
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            const int code = 1 + t % 3;
            const auto doc = File("doc" + std::to_string(t) + ".xml", "<doc c='" + std::to_string(code) + "'/>");
            for (int i = 0; i < 20; ++i)
                if (platform::TransformToText(doc.u16string(), style.u16string()) != words[code - 1])
                    ++wrong;
        });
    for (auto& thread : threads)
        thread.join();
    // Read only after every thread is joined, so no late mismatch is missed.
    EXPECT_EQ(wrong.load(), 0);
}

} // namespace
