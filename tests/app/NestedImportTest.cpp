// Archives in archives, through both walks: the batch's (the programs') and LoadZip's own, on the same
// fixtures: a container that holds itself as far as it goes, the depth bound, and a cancel between members.
#include "AppFixture.h"
#include "app/ImportBatch.h"
#include "platform/Text.h"

#include <gmock/gmock.h>

namespace apptest {
namespace {

// Builds nested zip archives in memory, imports them through ImportBatch or through LoadZip, and
// reduces either result to the same two counts, so that one set of expectations holds for both.
// This stylesheet turns the small Doc documents into what the import files: the number comes from
// the name attribute and the date is the same for all. The fixture has to put it in the program
// folder before the engine is bound again. The last test leaves the two walks aside and cancels a
// batch from its own progress callback.
constexpr char DocStylesheet[] =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8"/>
  <xsl:template match="/Doc">
    <Landex Version="test"><KVdocs><KV Name="{@name}" Date="2003-02-01"/></KVdocs></Landex>
  </xsl:template>
</xsl:stylesheet>
)";

// Block 1 gives the name 36:20:1, which the stylesheet above hands on as the document's number.
std::string Doc(int block)
{
    return "<Doc name=\"36:20:" + std::to_string(block) + "\"/>";
}

std::string DocumentArchive(int block)
{
    return testsupport::ZipBytes({{"doc.xml", Doc(block)}});
}

// Archive i holds archive i+1; the document lies in the last one, `levels` below the top.
std::string Nest(int levels)
{
    // Nest(0) is the document archive itself. Each turn wraps it once more, so Nest(2) is a zip
    // with n.zip, which holds n.zip, which holds doc.xml.
    std::string bytes = DocumentArchive(1);
    for (int i = 0; i < levels; ++i)
        bytes = testsupport::ZipBytes({{"n.zip", bytes}});
    return bytes;
}

// Level k holds the document archive of block 100+k+1 and level k+1, as far down as a container of itself goes.
std::string SelfSimilar(int levels)
{
    // Built from the innermost level outwards. SelfSimilar(0) holds block 101 in doc.zip and, as
    // self.zip, the archive of block 102. All documents share one date, so the differing block
    // numbers are what tells them apart.
    std::string level = DocumentArchive(100 + levels + 2);
    for (int k = levels; k >= 0; --k)
        level = testsupport::ZipBytes({{"doc.zip", DocumentArchive(100 + k + 1)}, {"self.zip", level}});
    return level;
}

enum class Walk
{
    Batch,
    LoadZip
};

// What both walks are reduced to: documents stored, and members refused for lying too deep.
struct Outcome
{
    size_t stored = 0;
    size_t tooDeep = 0;
};

class NestedImport : public AppFixture, public testing::WithParamInterface<Walk>
{
protected:
    // The engine bound by the base fixture is let go before its stylesheet is replaced, and a new
    // one is bound to the same folder afterwards.
    void SetUp() override
    {
        AppFixture::SetUp();
        engine.Reset();
        fs::remove(scratch / "program/Landex.xsl");
        testsupport::WriteText(scratch / "program/Landex.xsl", DocStylesheet);
        engine = landex::app::BindDataBase((scratch / "program").u16string()).DataBase;
        ASSERT_TRUE(engine);
    }

    // Adds to the base as it stands, so a test that imports twice has to clear Base() in between.
    // The batch returns its documents and failures as lists, while for LoadZip both counts are
    // read from its log.
    Outcome Import(const std::string& bytes)
    {
        const auto archive = Incoming() / "top.zip";
        testsupport::WriteText(archive, bytes);
        Outcome outcome;
        if (GetParam() == Walk::Batch) {
            const auto batch = landex::app::ImportBatch(*engine, {archive.u16string()});
            const auto& result = batch.archives.at(0);
            outcome.stored = result.documents.size();
            for (const auto& failure : result.failures)
                outcome.tooDeep += failure.outcome == TImportOutcome::TooDeep;
        } else {
            std::u16string log;
            engine->LoadZip(archive.u16string(), &log);
            // The message is formatted with the bound in it, just as it is expected in the log.
            // Each search starts one past the last hit, so every occurrence counts once.
            const auto tooDeep = platform::FormatText(ImportTooDeepText, {platform::NumberText(MaxArchiveNesting)});
            for (auto at = log.find(tooDeep); at != std::u16string::npos; at = log.find(tooDeep, at + 1))
                ++outcome.tooDeep;
            // These words occur in the log line of a newly stored document, but not in those for a
            // replaced copy or for one kept beside another, which are not counted here.
            for (auto at = log.find(u"документ сохранён как"); at != std::u16string::npos;
                 at = log.find(u"документ сохранён как", at + 1))
                ++outcome.stored;
        }
        return outcome;
    }
};

TEST_P(NestedImport, AnArchiveAtTheDepthBoundIsFiledAndOneBelowItIsNot)
{
    const auto atBound = Import(Nest(MaxArchiveNesting));
    EXPECT_EQ(atBound.stored, 1u);
    EXPECT_EQ(atBound.tooDeep, 0u);
    // Without this the document of the first import would still be there when the files below the
    // base are listed at the end.
    fs::remove_all(Base());
    const auto below = Import(Nest(MaxArchiveNesting + 1));
    EXPECT_EQ(below.stored, 0u);
    EXPECT_EQ(below.tooDeep, 1u);
    EXPECT_EQ(FilesBelow(Base()), std::vector<std::string>{});
}

TEST_P(NestedImport, AContainerOfItselfStopsAtTheBoundAndKeepsTheDocumentsAbove)
{
    // Member archives of level k lie at depth k + 1. With a bound of 16, levels 0 to 15 give the
    // documents of blocks 101 to 116, and the container at depth 16 is still opened. Its doc.zip
    // and self.zip would lie at depth 17 and are refused, which makes two. The three further
    // levels make sure that the nesting itself does not end first.
    const auto outcome = Import(SelfSimilar(MaxArchiveNesting + 3));
    EXPECT_EQ(outcome.stored, static_cast<size_t>(MaxArchiveNesting)) << "the document archives of levels 1 to 16";
    EXPECT_EQ(outcome.tooDeep, 2u) << "the document and the container below the bound";
    EXPECT_EQ(FilesBelow(Temp()).size(), 0u) << testing::PrintToString(FilesBelow(Temp()));
}

INSTANTIATE_TEST_SUITE_P(Walks, NestedImport, testing::Values(Walk::Batch, Walk::LoadZip),
                         [](const auto& test) { return test.param == Walk::Batch ? "Batch" : "LoadZip"; });

// Has a name of its own because its test is a TEST_F, which carries no parameter: Import calls
// GetParam and must not be used here.
class ContainerCancel : public NestedImport
{
};

TEST_F(ContainerCancel, StopsBetweenTheMembersOfAContainer)
{
    const auto container = Incoming() / "box.zip";
    testsupport::WriteText(
        container, testsupport::ZipBytes(
                       {{"a.zip", DocumentArchive(1)}, {"b.zip", DocumentArchive(2)}, {"c.zip", DocumentArchive(3)}}));
    std::atomic<bool> cancel{false};
    std::vector<std::u16string> shown;
    landex::app::ImportCallbacks callbacks;
    callbacks.cancel = &cancel;
    // The flag is raised from within the import, while a.zip is the current member. That makes the
    // moment of the cancel exact, with no second thread or timing involved.
    callbacks.progress = [&](const landex::app::ImportProgress& state) {
        shown.push_back(state.current);
        if (state.current.ends_with(u"a.zip")) // the user presses Cancel while the first member is read
            cancel = true;
    };
    const auto batch = landex::app::ImportBatch(*engine, {container.u16string()}, callbacks);

    EXPECT_TRUE(batch.cancelled);
    ASSERT_EQ(batch.archives.size(), 1u);
    EXPECT_EQ(batch.archives[0].documents.size(), 1u) << "the member in hand is filed, the others are not read";
    // The last progress report names no current file, also after a cancel.
    EXPECT_THAT(platform::ToUtf8(shown.back()), testing::IsEmpty());
    // A report naming b.zip would mean that the walk had gone on to the next member after the flag
    // was set.
    for (const auto& current : shown)
        EXPECT_THAT(platform::ToUtf8(current), testing::Not(testing::HasSubstr("b.zip")));
    EXPECT_EQ(FilesBelow(Temp()).size(), 0u);
}

} // namespace
} // namespace apptest
