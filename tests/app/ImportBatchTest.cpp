// An import batch on the real engine: per-archive outcomes, totals, containers, cancel, the working folder.
#include "app/ImportBatch.h"
#include "AppFixture.h"
#include "app/Texts.h"
#include "platform/Text.h"

#include <functional>
#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace apptest {
namespace {

using landex::app::ImportBatch;
using landex::app::StoredOutcome;
using testing::HasSubstr;

// HasSubstr is given narrow literals here and failure messages are streamed as narrow text, so
// UTF-16 results pass through this first.
std::string U8(const std::u16string& text)
{
    return platform::ToUtf8(text);
}

class ImportBatchTest : public AppFixture
{
};

TEST_F(ImportBatchTest, GoodBrokenNestedAndEmptyArchivesEachGetTheirOutcome)
{
    const auto good = SampleArchive("1-good.zip", ParcelSample);
    const auto broken = Incoming() / "2-broken.zip";
    testsupport::WriteText(broken, "not an archive at all");
    const auto unknown = SampleArchive("3-unknown.zip", NoKindSample);
    const auto nested = Incoming() / "4-nested.zip";
    {
        // The scratch folder lives for this block alone. The nested archive takes the members'
        // bytes, not their paths, so the parts can be gone before the batch runs. One member sits
        // in a subfolder to show that depth inside the container does not hide it.
        testsupport::ScratchDir parts;
        clitest::WriteSampleArchive(clitest::SampleByFile(BuildingSample), parts / "a.zip");
        clitest::WriteSampleArchive(clitest::SampleByFile(RoomSample), parts / "deeper/b.zip");
        testsupport::WriteZip(nested, {{"a.zip", testsupport::ReadText(parts / "a.zip")},
                                       {"deeper/b.zip", testsupport::ReadText(parts / "deeper/b.zip")}});
    }
    const auto empty = Incoming() / "5-empty.zip";
    testsupport::WriteZip(empty, {{"notes.txt", "nothing here"}});
    // A plain file in the folder gives no entry in batch.archives; it shows up in totals.skipped
    // alone, which is why five results are expected from six files.
    testsupport::WriteText(Incoming() / "readme.txt", "not an archive, skipped");

    std::vector<std::u16string> reported;
    landex::app::ImportCallbacks callbacks;
    callbacks.archiveDone = [&](const landex::app::ArchiveResult& archive) { reported.push_back(archive.archive); };
    const auto batch = ImportBatch(*engine, {Incoming().u16string()}, callbacks);

    ASSERT_EQ(batch.archives.size(), 5u);
    EXPECT_EQ(reported.size(), 5u) << "each archive is reported as it is done";
    // std::tie makes a tuple of references, and binding it to a const reference keeps that tuple
    // alive, so the five names refer to the batch's own elements without copying. The size must be
    // asserted before this, since operator[] checks no bounds.
    const auto& [goodResult, brokenResult, unknownResult, nestedResult, emptyResult] =
        std::tie(batch.archives[0], batch.archives[1], batch.archives[2], batch.archives[3], batch.archives[4]);
    EXPECT_TRUE(goodResult.added);
    ASSERT_EQ(goodResult.documents.size(), 1u);
    EXPECT_EQ(goodResult.documents[0].outcome, StoredOutcome::Stored);
    EXPECT_EQ(goodResult.documents[0].number, u"" + platform::FromUtf8(clitest::SampleByFile(ParcelSample).number));
    EXPECT_TRUE(fs::exists(fs::path(goodResult.documents[0].path)));

    EXPECT_FALSE(brokenResult.added);
    EXPECT_EQ(brokenResult.Reason(), landex::app::NotAnArchiveText);
    EXPECT_FALSE(unknownResult.added);
    EXPECT_EQ(unknownResult.Reason(), landex::app::UnknownKindText);
    // The line above compares with the constant itself and would still pass if the constant's
    // wording changed. This one pins the wording: the word must not reach the user.
    EXPECT_THAT(U8(unknownResult.Reason()), testing::Not(HasSubstr("описания")));

    EXPECT_TRUE(nestedResult.added) << U8(nestedResult.Reason());
    ASSERT_EQ(nestedResult.documents.size(), 2u);
    EXPECT_FALSE(emptyResult.added);
    EXPECT_EQ(emptyResult.Reason(), landex::app::NoDocumentText);

    // Archives and documents are counted apart. Added is the good and the nested archive, 2;
    // failed is the broken, the unknown and the empty one, 3; documents is 1 from the good archive
    // plus 2 from the nested one, 3. A container counts as one archive however many members it
    // holds.
    EXPECT_EQ(batch.totals.added, 2u);
    EXPECT_EQ(batch.totals.failed, 3u);
    EXPECT_EQ(batch.totals.documents, 3u);
    EXPECT_EQ(batch.totals.skipped, 1u);
    EXPECT_FALSE(batch.cancelled);
    EXPECT_EQ(FilesBelow(Temp()), std::vector<std::string>{}) << "no working folder is left behind";
}

// A container is added only if its members succeed, yet a failure does not undo what was stored.
// So added is false here while documents still holds one entry, and a caller must read both.
TEST_F(ImportBatchTest, AFailingMemberOfAContainerIsNamedAndFailsTheContainer)
{
    const auto container = Incoming() / "box.zip";
    {
        testsupport::ScratchDir parts;
        clitest::WriteSampleArchive(clitest::SampleByFile(ParcelSample), parts / "good.zip");
        testsupport::WriteZip(
            container, {{"good.zip", testsupport::ReadText(parts / "good.zip")}, {"bad.zip", "garbage, not a zip"}});
    }
    const auto batch = ImportBatch(*engine, {container.u16string()});
    ASSERT_EQ(batch.archives.size(), 1u);
    const auto& result = batch.archives[0];
    EXPECT_FALSE(result.added);
    EXPECT_EQ(result.documents.size(), 1u) << "the good member is stored all the same";
    ASSERT_EQ(result.failures.size(), 1u);
    // The failure's item carries the way down through the container, outermost name first, while
    // Reason() puts the member's name before its cause.
    EXPECT_THAT(U8(result.failures[0].item), HasSubstr("box.zip › bad.zip"));
    EXPECT_THAT(U8(result.Reason()), HasSubstr("bad.zip: "));
}

// How many times the file is opened, by anyone, while run runs.
size_t OpensOf(const fs::path& file, const std::function<void()>& run)
{
    // IN_NONBLOCK is what ends the read loop below: once the queue is empty, read returns -1
    // instead of waiting for another event. IN_CLOEXEC keeps the descriptor out of programs
    // started during the run.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // The watch is set on the file itself, so the file must exist by now, and whatever opened it
    // while the test was building it is not counted.
    EXPECT_GE(inotify_add_watch(watch, file.c_str(), IN_OPEN), 0);
    run();
    size_t opens = 0;
    // The bytes are read through an inotify_event pointer, so the buffer needs that type's
    // alignment. One read may return several events, hence the inner loop.
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            opens += (event->mask & IN_OPEN) != 0;
            // Records vary in size: len is the length of the name that follows the header, with
            // its padding. For a watch on a single file there is no name, len is 0 and the step is
            // just the header.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    close(watch);
    return opens;
}

TEST_F(ImportBatchTest, AContainerIsOpenedOnce)
{
    const auto container = Incoming() / "box.zip";
    {
        testsupport::ScratchDir parts;
        clitest::WriteSampleArchive(clitest::SampleByFile(ParcelSample), parts / "good.zip");
        const auto good = testsupport::ReadText(parts / "good.zip");
        // The same good bytes sit at two depths, a.zip directly in the box and b.zip inside
        // inner.zip, so one file on disk yields two documents, although their content is
        // identical.
        testsupport::WriteZip(container, {{"a.zip", good}, {"inner.zip", testsupport::ZipBytes({{"b.zip", good}})}});
    }
    // OpensOf takes a function that returns nothing, so the result is carried out through this
    // variable, captured by reference.
    landex::app::ImportBatchResult batch;
    EXPECT_EQ(OpensOf(container, [&] { batch = ImportBatch(*engine, {container.u16string()}); }), 1u);
    ASSERT_EQ(batch.archives.size(), 1u);
    EXPECT_TRUE(batch.archives[0].added) << U8(batch.archives[0].Reason());
    EXPECT_EQ(batch.archives[0].documents.size(), 2u);
    EXPECT_EQ(FilesBelow(Temp()).size(), 0u) << "the unpacked members are gone";
}

TEST_F(ImportBatchTest, ACancelledBatchStopsAfterTheArchiveInHand)
{
    std::vector<std::u16string> archives;
    for (const auto* name : {"a.zip", "b.zip", "c.zip", "d.zip"}) {
        // The names are turned into std::string so that their text is compared and not their
        // pointers. a.zip and b.zip need different samples, since the file count below expects two
        // separate documents; c.zip and d.zip can share one because the batch ends before them.
        const auto sample = std::string(name) == "b.zip"   ? BuildingSample
                            : std::string(name) == "a.zip" ? ParcelSample
                                                           : RoomSample;
        archives.push_back(SampleArchive(name, sample).u16string());
    }
    // The batch gets a pointer to this flag and callbacks that refer to these locals, so they are
    // declared before the call and outlive it.
    std::atomic<bool> cancel{false};
    std::vector<landex::app::ImportProgress> progress;
    landex::app::ImportCallbacks callbacks;
    callbacks.cancel = &cancel;
    callbacks.progress = [&](const landex::app::ImportProgress& state) { progress.push_back(state); };
    callbacks.archiveDone = [&](const landex::app::ArchiveResult&) {
        // The latest progress report still says done 0 when a.zip's result arrives and done 1 when
        // b.zip's does, so the flag goes up with the second result. back() needs at least one
        // report to have come before the first result.
        if (progress.back().done == 1) // the second archive is in hand when the user presses Cancel
            cancel = true;
    };
    const auto batch = ImportBatch(*engine, archives, callbacks);

    EXPECT_TRUE(batch.cancelled);
    ASSERT_EQ(batch.archives.size(), 2u);
    EXPECT_TRUE(batch.archives[0].added);
    EXPECT_TRUE(batch.archives[1].added);
    // Four archives given less two finished leaves two not done; they are counted here and get no
    // entry in batch.archives.
    EXPECT_EQ(batch.totals.notDone, 2u);
    ASSERT_FALSE(progress.empty());
    // The first report already carries the full count and size, so a progress bar can be scaled
    // from the start; the last one names no current archive, even after a cancel.
    EXPECT_EQ(progress.front().total, 4u);
    EXPECT_GT(progress.front().bytesTotal, 0u);
    EXPECT_TRUE(progress.back().current.empty());

    // What was stored stays whole: each document with its description and archive, nothing half-written.
    const auto stored = FilesBelow(Base());
    // Two stored documents with three files each, the document, its description and its archive,
    // make 6.
    EXPECT_EQ(stored.size(), 6u) << testing::PrintToString(stored);
    for (const auto& file : stored)
        EXPECT_THAT(file, testing::Not(HasSubstr("landex-tmp"))) << file;
    EXPECT_EQ(FilesBelow(Temp()), std::vector<std::string>{});
}

TEST_F(ImportBatchTest, TheWorkingFolderIsEmptiedOnceBeforeTheBatch)
{
    // A leftover of an earlier, broken run would be filed with the first document.
    const auto work = fs::path(platform::ToUtf8(engine->GetTempDirecroty().ToU16()));
    // The stale file is put into the engine's own working folder before the batch starts, so only
    // a clearing done by ImportBatch itself can keep it out of the base.
    testsupport::WriteText(work / "leftover.txt", "stale");
    const auto batch = ImportBatch(*engine, {SampleArchive("a.zip", ParcelSample).u16string()});
    // The loop below would pass on an empty base, so this check makes sure a document was filed.
    // at(0) throws if there is no result, where operator[] would be undefined.
    EXPECT_TRUE(batch.archives.at(0).added);
    for (const auto& file : FilesBelow(Base()))
        EXPECT_THAT(file, testing::Not(HasSubstr(".txt"))) << file;
}

} // namespace
} // namespace apptest
