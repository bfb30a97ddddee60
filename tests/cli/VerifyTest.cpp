// landex verify checks the signatures of stored documents: one line each, the summary last, JSON on request.
#include "LandexProgram.h"
#include "SignedDocument.h"
#include "app/signature/SignatureTexts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace clitest {
namespace {

using testsupport::SignatureFixture;
using testsupport::SignatureFixtures;
using testsupport::SignedDocument;

// Three nested folders, where each name repeats its parent's and adds one part: "21", "21 02", "21
// 02 010103". A query for 21:02:010103 is answered from the last of them and from folders below
// it.
const std::string Block = "21/21 02/21 02 010103";

// Replaces only the signature and leaves the document at its default content, so a fixture gets a
// valid verdict only if it was made over exactly that content. A SignedDocument left as
// constructed carries no signature and stands for the unsigned case.
SignedDocument Signed(const std::string& fixture)
{
    SignedDocument document;
    document.signature = SignatureFixture(fixture);
    return document;
}

// Keeps a genuine signature over content that no longer matches it, which must be reported as
// invalid rather than unreadable.
SignedDocument Altered()
{
    auto document = Signed("gost256.der");
    // XOR with 1 flips the lowest bit, so the byte changes whatever its value was, and the length
    // stays the same. The default content must be longer than 100 bytes.
    document.document[100] ^= 0x01;
    return document;
}

// A signature is present but cannot be parsed. This keeps "unreadable" apart from "none", where
// there is no signature, and from "invalid", where a parsed signature does not match.
SignedDocument Garbage()
{
    SignedDocument document;
    document.signature = "garbage";
    return document;
}

// GoogleTest builds a new fixture object for each test, so no test sees the program object of
// another.
class VerifyTest : public testing::Test
{
protected:
    // Documents of one block, told apart by the date of their stored name.
    fs::path Store(const std::string& date, const SignedDocument& document, const std::string& folder = Block)
    {
        // The stem names 21 02 010103 whatever the folder is. A document stored under another
        // folder therefore still carries this number in its file name, which lets a test show that
        // selection goes by folder.
        return testsupport::StoreSignedDocument(program.Base() / fs::u8path(folder), "21 02 010103 " + date, document);
    }

    // One document per outcome, with rising dates, so the output order can be checked by position:
    // valid, invalid, none, unreadable, valid. The last one is signed under a different root than
    // the first, so the roots passed to a run decide whether its chain is confirmed.
    void StoreMixedBase()
    {
        Store("01-01-2018", Signed("gost256.der"));
        Store("02-01-2018", Altered());
        Store("03-01-2018", SignedDocument());
        Store("04-01-2018", Garbage());
        Store("05-01-2018", Signed("rsa.der"));
    }

    std::string Ca(const char* name) const { return (SignatureFixtures() / name).string(); }

    // Each JSON line read by Python's own parser: "signature chain number" per line.
    std::vector<std::string> ParsedJson(const std::string& out) const
    {
        // The output goes through files because std::system returns only a status, not what the
        // command printed.
        const auto input = program.Work() / "verify.json";
        const auto parsed = program.Work() / "parsed.txt";
        testsupport::WriteText(input, out);
        // The script and both paths stand in single quotes for the shell, so the Python code uses
        // double quotes only and the paths must hold no single quote. After the three named values
        // it prints four True or False flags: signer, signed_at and not_after are not null, and
        // path ends in ".xml". A JSON null prints as None.
        const auto command = "python3 -c 'import json, sys\nfor line in sys.stdin:\n    o = json.loads(line)\n"
                             "    print(o[\"signature\"], o[\"chain\"], o[\"number\"], o[\"signer\"] is not None, "
                             "o[\"signed_at\"] is not None, o[\"not_after\"] is not None, "
                             "o[\"path\"].endswith(\".xml\"))' < '" +
                             input.string() + "' > '" + parsed.string() + "'";
        // Python exits with an error if a line is not JSON or lacks one of the keys, so this also
        // checks that the output holds nothing but objects with these members.
        EXPECT_EQ(std::system(command.c_str()), 0) << out;
        return Lines(testsupport::ReadText(parsed));
    }

    LandexProgram program;
};

TEST_F(VerifyTest, AllChecksEveryDocumentAndSaysWhatItFound)
{
    StoreMixedBase();

    // --ca may be repeated. Both roots are needed here, since the first document chains to one and
    // the fifth to the other.
    const auto result = program.Run({"verify", "--all", "--ca", Ca("gost-ca.pem"), "--ca", Ca("rsa-ca.pem")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    const auto lines = Lines(result.out);
    // Five documents and the summary. It is an ASSERT because the lines are indexed below.
    ASSERT_EQ(lines.size(), 6u) << result.out;
    using namespace landex::signature;
    const std::string expected[] = {platform::ToUtf8(ValidVerifiedText), platform::ToUtf8(InvalidText),
                                    platform::ToUtf8(NoneText), platform::ToUtf8(UnreadableText),
                                    platform::ToUtf8(ValidVerifiedText)};
    // The verdict must follow the path directly. For i = 2 the line has to contain
    // "03-01-2018.xml" and ".xml: " followed by NoneText.
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NE(lines[i].find(".xml: " + expected[i]), std::string::npos) << lines[i];
        EXPECT_NE(lines[i].find("0" + std::to_string(i + 1) + "-01-2018.xml"), std::string::npos) << lines[i];
    }
    // The four verdicts add up to the total, 2 + 1 + 1 + 1 = 5; the confirmed certificates in
    // brackets are a part of the 2 valid ones, not a further group.
    EXPECT_EQ(lines[5], "Проверено документов: 5, подпись верна: 2 (сертификат подтверждён: 2), не верна: 1, без "
                        "подписи: 1, не прочитана: 1.");
}

// Six documents give six lines, so JSON output has no summary. With only one root given, the RSA
// document becomes "unverified", which is distinct from "failed" in the last row. The chain is
// null unless the signature is valid, while an invalid signature still reports its signer and
// dates.
TEST_F(VerifyTest, JsonGivesOneObjectPerDocument)
{
    StoreMixedBase();
    Store("06-01-2018", Signed("gost-expired.der"));

    const auto result = program.Run({"verify", "--all", "--json", "--ca", Ca("gost-ca.pem")});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ParsedJson(result.out), (std::vector<std::string>{
                                          "valid verified 21:02:010103 True True True True",
                                          "invalid None 21:02:010103 True True True True",
                                          "none None 21:02:010103 False False False True",
                                          "unreadable None 21:02:010103 False False False True",
                                          "valid unverified 21:02:010103 True True True True",
                                          "valid failed 21:02:010103 True True True True",
                                      }));
}

TEST_F(VerifyTest, ANumberChecksTheDocumentsUnderIt)
{
    // The first document lies in the folder of the number itself, the second in a folder below it;
    // both must be found. The third has the same number in its file name but lies under another
    // folder, so it must stay out.
    Store("01-01-2018", Signed("gost256.der"));
    Store("02-01-2018", Signed("gost512.der"), Block + "/21 02 010103 7");
    Store("03-01-2018", Altered(), "22/22 01/22 01 000001");

    const auto result = program.Run({"verify", "--ca", Ca("gost-ca.pem"), "21:02:010103"});

    // The altered document would make the status 1 if it were checked, so 0 also shows that it was
    // not selected.
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_EQ(Lines(result.out).size(), 3u) << result.out;
    EXPECT_NE(result.out.find("01-01-2018.xml: "), std::string::npos);
    EXPECT_NE(result.out.find("02-01-2018.xml: "), std::string::npos);
    EXPECT_EQ(result.out.find("03-01-2018.xml: "), std::string::npos);
}

TEST_F(VerifyTest, RootsComeFromTheSettingToo)
{
    const auto document = Store("01-01-2018", Signed("gost256.der"));
    std::string err;
    // Starts the program anew on each call, keeps its standard error in err for the checks that
    // follow, and returns the first two words of the first JSON line. For "valid unverified
    // 21:02:010103 ..." the inner find gives 5, the search from 6 gives 16, and substr(0, 16) is
    // "valid unverified".
    const auto status = [&] {
        const auto result = program.Run({"verify", "--json", document.string()});
        err = result.err;
        const auto line = ParsedJson(result.out).at(0);
        return line.substr(0, line.find(' ', line.find(' ') + 1));
    };

    // First run: the key is written empty, so the user finds it; the root is not yet trusted, and the run says
    // how to set one.
    EXPECT_EQ(status(), "valid unverified");
    EXPECT_NE(err.find("no trusted root certificates are set"), std::string::npos) << err;
    EXPECT_NE(err.find("CACertificates"), std::string::npos) << err;
    // The line breaks on both sides pin the key to a line of its own with nothing after the equals
    // sign. The edit below relies on the key being in the file.
    EXPECT_NE(testsupport::ReadText(program.Folder() / "Landex.ini").find("\nCACertificates=\n"), std::string::npos);

    const auto ini = program.Folder() / "Landex.ini";
    auto text = testsupport::ReadText(ini);
    // 15 is the length of "CACertificates=", and a replaced length of 0 makes this a plain
    // insertion after the equals sign. The root that confirms the document comes second, after ";
    // ", so the list must be split at the semicolon and the blank dropped.
    text.replace(text.find("CACertificates=") + 15, 0,
                 SignatureFixtures().string() + "/rsa-ca.cer; " + Ca("gost-ca.pem"));
    testsupport::WriteText(ini, text);
    EXPECT_EQ(status(), "valid verified");
    // Once a root is set, the hint about setting one no longer appears.
    EXPECT_EQ(err, "");
}

TEST_F(VerifyTest, StatusIsZeroOnlyWhenEverySignatureIsValid)
{
    const auto good = Store("01-01-2018", Signed("gost256.der"));
    // The trailing underscore is needed because unsigned is a keyword.
    const auto unsigned_ = Store("02-01-2018", SignedDocument());

    // No root is set in this test, so an unconfirmed chain alone does not make the run fail.
    EXPECT_EQ(program.Run({"verify", good.string()}).status, 0);
    // One unsigned document among the arguments is enough for 1, even beside a valid one.
    EXPECT_EQ(program.Run({"verify", good.string(), unsigned_.string()}).status, 1);
    // A well-formed number that matches nothing gives 1, not the 2 of a usage error.
    const auto nothing = program.Run({"verify", "77:77:777777"});
    EXPECT_EQ(nothing.status, 1);
    EXPECT_EQ(nothing.err, "landex: 77:77:777777: no documents found\n");
}

// Three ways to misname what is to be checked: nothing at all, an option without a target, and
// --all together with a number. The argument counts 1, 2 and 3 differ, so the count in a failure
// message identifies the case.
TEST_F(VerifyTest, UsageErrors)
{
    const std::vector<std::string> cases[] = {{"verify"}, {"verify", "--json"}, {"verify", "--all", "21:02:010103"}};
    for (const auto& arguments : cases) {
        const auto result = program.Run(arguments);
        EXPECT_EQ(result.status, 2) << arguments.size();
        EXPECT_EQ(result.out, "");
    }
}

// A root file that does not exist stops the run before any verdict is printed, although the base
// holds a document with a good signature. The status is 1 here, while a path that exists but
// yields no certificate gives 2 in the next test.
TEST_F(VerifyTest, AMissingRootFileEndsTheRun)
{
    Store("01-01-2018", Signed("gost256.der"));
    const auto missing = program.Work() / "roots.pem";

    const auto result = program.Run({"verify", "--all", "--ca", missing.string()});

    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "landex: " + platform::ToUtf8(landex::signature::CaMissingText) + missing.string() + "\n");
}

TEST_F(VerifyTest, ACaThatGivesNoCertificateIsAUsageError)
{
    Store("01-01-2018", Signed("gost256.der"));
    const auto fifo = program.Work() / "roots.pem";
    // Opening a FIFO for reading blocks until a writer appears, and none does here, so a program
    // that opened it would hang. Without the FIFO the path would not exist, which is the other
    // test's case with another status, hence the ASSERT.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    testsupport::WriteText(program.Work() / "notes.txt", "no certificate");

    // The elements of a braced list in a range-based for must share one type, so the literal is
    // wrapped in std::string.
    for (const auto& ca : {fifo.string(), std::string("/dev/null"), (program.Work() / "notes.txt").string()}) {
        const auto result = program.Run({"verify", "--all", "--ca", ca});
        EXPECT_EQ(result.status, 2) << ca;
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(ca), std::string::npos) << result.err;
    }
}

// Without a signing time the certificates are checked now, and the verdict says so.
TEST_F(VerifyTest, ASignatureWithoutSigningTimeIsCheckedNow)
{
    // The first fixture is expected to pass at the time of the run, so its certificates must be
    // valid on the day the test runs; the second is expected to be expired.
    Store("01-01-2018", Signed("rsa-no-attributes.der"));
    Store("02-01-2018", Signed("expired-no-attributes.der"));

    const auto text = program.Run({"verify", "--all", "--ca", Ca("rsa-ca.pem")});
    const auto json = program.Run({"verify", "--all", "--json", "--ca", Ca("rsa-ca.pem")});

    const auto lines = Lines(text.out);
    ASSERT_EQ(lines.size(), 3u) << text.out;
    using namespace landex::signature;
    EXPECT_NE(lines[0].find(platform::ToUtf8(SigningTimeUnknownText)), std::string::npos) << lines[0];
    // The two texts are searched for as one string, so the reason must follow the verdict
    // directly.
    EXPECT_NE(lines[1].find(platform::ToUtf8(ValidFailedText) + platform::ToUtf8(ExpiredNowText)), std::string::npos)
        << lines[1];
    // A script of its own, because ParsedJson prints only whether signed_at is null and does not
    // print time_checked. In "verified None now" the None is the null signing time, and "now"
    // tells which moment the chain was judged at.
    const auto parsed = program.Work() / "parsed.txt";
    testsupport::WriteText(program.Work() / "verify.json", json.out);
    const auto command = "python3 -c 'import json, sys\nfor line in sys.stdin:\n    o = json.loads(line)\n"
                         "    print(o[\"chain\"], o[\"signed_at\"], o[\"time_checked\"])' < '" +
                         (program.Work() / "verify.json").string() + "' > '" + parsed.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << json.out;
    EXPECT_EQ(Lines(testsupport::ReadText(parsed)), (std::vector<std::string>{"verified None now", "failed None now"}));
}

// A certificate's line break, ESC or BEL never reaches the output: one line per document, also in a file.
TEST_F(VerifyTest, CertificateTextsStayOnTheirDocumentsLine)
{
    Store("01-01-2018", Signed("control-characters.der"));
    Store("02-01-2018", Signed("rsa.der"));

    const auto result = program.Run({"verify", "--all", "--ca", Ca("rsa-ca.pem")});

    const auto lines = Lines(result.out);
    // Two documents and the summary; a line break passed through from the certificate would add a
    // fourth line.
    ASSERT_EQ(lines.size(), 3u) << result.out;
    // The doubled backslash in the source means the output holds the four visible characters \x0a
    // in place of the line break. In the same way the ESC of "[2J", a terminal's clear-screen
    // sequence, must arrive as plain text.
    EXPECT_NE(lines[0].find("Line one\\x0aLine two"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Bell\\x07 Esc\\x1b[2J end"), std::string::npos) << lines[0];
    // The cast to unsigned char matters: the output holds UTF-8 Cyrillic, whose bytes are negative
    // where char is signed and would fail the comparison with 0x20.
    for (const char c : result.out)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << static_cast<int>(c);
}

// Root reads any folder, so as root the program runs as an ordinary user; the system-call seam makes the same
// fault in-process (StoredDocuments tests).
TEST_F(VerifyTest, AnUnreadableFolderIsNamedAndTheRestChecked)
{
    if (std::string reason; !program.RunAsOrdinaryUser(reason))
        GTEST_SKIP() << reason;
    Store("01-01-2018", Signed("gost256.der"));
    const auto locked = program.Base() / "22";
    // The subfolder has to be made before the permissions are taken away, since nothing can be
    // created in the folder afterwards.
    fs::create_directories(locked / "22 01");
    fs::permissions(locked, fs::perms::none);

    const auto result = program.Run({"verify", "--all", "--ca", Ca("gost-ca.pem")});
    // Access is given back before the checks, so the folder can be entered and removed again
    // whatever they find.
    fs::permissions(locked, fs::perms::owner_all);

    // The only document checked is valid, so the 1 comes from the folder passed over: a run that
    // could not see everything does not count as passed.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(Lines(result.out).size(), 2u) << result.out;
    EXPECT_EQ(result.err, "landex: " + locked.string() + ": the folder cannot be read and is passed over\n");
}

// A file of a --ca folder the user cannot read is named in a note; the folder's other roots still confirm.
TEST_F(VerifyTest, AnUnreadableFileOfACaFolderIsNamedAndTheOthersUsed)
{
    Store("01-01-2018", Signed("rsa.der"));
    const auto roots = program.Work() / "roots";
    fs::create_directories(roots);
    fs::copy_file(Ca("rsa-ca.pem"), roots / "rsa-ca.pem");
    const auto locked = roots / "locked.pem";
    // The locked file is the root that this RSA document does not need, so the chain can still be
    // confirmed by the other one.
    fs::copy_file(Ca("gost-ca.pem"), locked);
    if (std::string reason; !program.RunAsOrdinaryUser(reason))
        GTEST_SKIP() << reason;
    fs::permissions(locked, fs::perms::none);

    const auto result = program.Run({"verify", "--all", "--ca", roots.string()});

    // Unlike an unreadable folder of the base, a skipped root file leaves the status at 0.
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find(platform::ToUtf8(landex::signature::ValidVerifiedText)), std::string::npos) << result.out;
    const auto note = "landex: " + platform::ToUtf8(landex::signature::CaSkippedText) + locked.string() + ": ";
    // rfind with position 0 can match only at the start, so this is a starts-with test. The
    // system's reason after the colon is left open.
    EXPECT_EQ(result.err.rfind(note, 0), 0u) << result.err;
    EXPECT_EQ(Lines(result.err).size(), 1u) << result.err;
}

TEST_F(VerifyTest, HelpSaysNoNetworkIsUsed)
{
    const auto result = program.Run({"verify", "--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("no network is used"), std::string::npos);
}

TEST_F(VerifyTest, ATerminalSeesProgress)
{
    Store("01-01-2018", Signed("gost256.der"));
    Store("02-01-2018", Signed("rsa.der"));

    // Standard error is a terminal here, and only the progress counter is looked for: "2/2" is the
    // step of the last of the two documents. No root is given, and the status is still 0.
    const auto result = program.Run({"verify", "--all"}, {}, ErrorStream::Terminal);

    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.err.find("] 2/2 "), std::string::npos) << result.err;
}

} // namespace
} // namespace clitest

namespace clitest {
namespace {

// An import files every document and says, per document whose archive carries a signature, what it found.
TEST(ImportSignatures, EachArchiveLineSaysWhetherItsSignatureHolds)
{
    LandexProgram program;
    const auto sample = testsupport::ReadText(testsupport::SignedSample());
    auto altered = sample;
    // The same one-bit change as in Altered(), so the signature made for the sample no longer
    // fits.
    altered[100] ^= 0x01;
    const auto signature = SignatureFixture("gost256.der");
    const auto signedArchive = program.Work() / "signed.zip";
    const auto alteredArchive = program.Work() / "altered.zip";
    const auto plainArchive = program.Work() / "plain.zip";
    // The signature travels in the archive under the document's name with ".sig" added.
    testsupport::WriteZip(signedArchive, {{"doc.xml", sample}, {"doc.xml.sig", signature}});
    testsupport::WriteZip(alteredArchive, {{"doc.xml", altered}, {"doc.xml.sig", signature}});
    testsupport::WriteZip(plainArchive, {{"doc.xml", sample}});

    // The order decides the expected lines. The first archive takes the file name, the second has
    // the same number and date but other content and is kept beside it, and the third holds the
    // first one's bytes and replaces that copy. Having no signature, the third gets no verdict.
    const auto result = program.Run({"import", signedArchive.string(), alteredArchive.string(), plainArchive.string()});

    // A document whose signature does not hold is filed, counted in the summary and fails the run.
    EXPECT_EQ(result.status, 1) << result.err;
    using namespace landex::signature;
    EXPECT_EQ(Lines(result.out),
              (std::vector<std::string>{
                  "Архив " + signedArchive.string() + " добавлен. 21:02:010103 от 08.02.2018. 21:02:010103: " +
                      platform::ToUtf8(ValidUnverifiedText) + "O = Тестовый УЦ, CN = Тестовый корневой УЦ ГОСТ.",
                  "Архив " + alteredArchive.string() +
                      " добавлен. 21:02:010103 от 08.02.2018, сохранён рядом с другим документом того же номера и "
                      "даты. 21:02:010103: " +
                      platform::ToUtf8(InvalidText) + platform::ToUtf8(ContentChangedText) + ".",
                  "Архив " + plainArchive.string() + " добавлен. 21:02:010103 от 08.02.2018, заменена прежняя копия.",
                  "Добавлено архивов: 3, не загружено: 0. Подпись не верна у документов: 1.",
              }));

    // Quietly, the summary still counts it.
    const auto quiet = program.Run({"import", "--quiet", alteredArchive.string()});
    EXPECT_EQ(quiet.status, 1);
    EXPECT_EQ(quiet.out, "Добавлено архивов: 1, не загружено: 0. Подпись не верна у документов: 1.\n");
    EXPECT_EQ(quiet.err, "");
    // Where every signature holds, the run passes.
    EXPECT_EQ(program.Run({"import", "--quiet", signedArchive.string()}).status, 0);

    // An export copies such a document, as a script expects, and names it on standard error.
    const auto target = program.Work() / "client";
    fs::create_directories(target);
    const auto exported =
        program.Run({"export", "--quiet", "--xml", "--to", target.string(), "--number", "21:02:010103"});
    // The status stays 0, in contrast to import, so the warning on standard error is the only sign
    // of the bad signature.
    EXPECT_EQ(exported.status, 0) << exported.err;
    // The "(2)" marks the altered document, which was filed second under the same number and date.
    EXPECT_TRUE(fs::exists(target / "21 02 010103 08-02-2018 (2).xml"));
    const auto warnings = Lines(exported.err);
    // Only the document with the failed signature is named, although the number covers the other
    // one too.
    ASSERT_EQ(warnings.size(), 1u) << exported.err;
    EXPECT_THAT(warnings[0], testing::EndsWith("21 02 010103 08-02-2018 (2).xml: выгружен, хотя подпись не верна: " +
                                               platform::ToUtf8(InvalidText) + platform::ToUtf8(ContentChangedText)));
}

} // namespace
} // namespace clitest

namespace clitest {
namespace {

// No root is set, so the card is expected to show the unconfirmed verdict, directly after its
// label. An unconfirmed chain leaves the status at 0.
TEST(CardSignature, TheCardSaysWhatTheSignatureCheckFound)
{
    LandexProgram program;
    SignedDocument good;
    good.signature = SignatureFixture("gost256.der");
    const auto document =
        testsupport::StoreSignedDocument(program.Base() / "21/21 02/21 02 010103", "21 02 010103 08-02-2018", good);
    using namespace landex::signature;

    const auto result = program.Run({"card", document.string()});

    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find(platform::ToUtf8(CardSignatureText) + platform::ToUtf8(ValidUnverifiedText)),
              std::string::npos)
        << result.out;
}

} // namespace
} // namespace clitest
