// landex verify: the detached signature of each stored document checked offline, one line per document.
#include "app/SignatureRoots.h"
#include "app/StoredName.h"
#include "app/signature/Description.h"
#include "app/signature/StoredDocuments.h"
#include "app/signature/StoredSignature.h"
#include "app/signature/TrustStore.h"
#include "app/signature/VerifyBatch.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Json.h"
#include "cli/Progress.h"
#include "cli/SetupError.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cli {

namespace {

using namespace landex::signature;

struct VerifyOptions
{
    std::vector<std::string> targets;
    std::vector<std::string> ca;
    bool json = false;
    bool all = false;
};

// The roots of the setting CACertificates (written empty when absent), then those of --ca. A --ca that
// gives no certificate (a FIFO, a device, another kind of file) is a usage error.
void LoadTrust(TrustStore& trust, const VerifyOptions& options)
{
    landex::app::AddConfiguredRoots(trust, platform::ProgramFolder());
    for (const auto& path : options.ca) {
        try {
            trust.Add(AbsolutePath(platform::FromUtf8(path)));
        } catch (const UnusableCertificates& error) {
            throw SetupError(error.Message());
        }
    }
    for (const auto& note : trust.Skipped())
        PrintError(note);
}

// A target naming a file or folder stands for the documents there; any other is a cadastral number.
std::vector<std::u16string> DocumentsOfTarget(IDataBase& engine, const std::string& target,
                                              std::vector<std::u16string>& passedOver)
{
    const auto path = AbsolutePath(platform::FromUtf8(target));
    if (platform::FileExists(path) || platform::FolderExists(path))
        return DocumentsOf({path}, &passedOver);
    return DocumentsUnder(engine, platform::FromUtf8(target), &passedOver);
}

std::vector<std::u16string> CollectFrom(IDataBase& engine, const VerifyOptions& options, bool& missing,
                                        std::vector<std::u16string>& passedOver)
{
    if (options.all)
        return AllDocuments(engine, &passedOver);
    std::vector<std::u16string> documents;
    for (const auto& target : options.targets) {
        auto found = DocumentsOfTarget(engine, target, passedOver);
        if (found.empty()) {
            PrintError(Tr("%1: no documents found", {platform::FromUtf8(target)}));
            missing = true;
        }
        documents.insert(documents.end(), found.begin(), found.end());
    }
    return DocumentsOf(documents);
}

// Documents named twice are checked once; a target without documents is an error of its own, and so is
// a folder that could not be read.
std::vector<std::u16string> CollectDocuments(IDataBase& engine, const VerifyOptions& options, bool& missing)
{
    std::vector<std::u16string> passedOver;
    const auto documents = CollectFrom(engine, options, missing, passedOver);
    PrintPassedOver(passedOver);
    missing = missing || !passedOver.empty();
    return documents;
}

std::optional<std::u16string> TimeValue(const std::optional<Timestamp>& time)
{
    if (!time)
        return std::nullopt;
    return platform::FromUtf8(IsoTime(*time));
}

std::optional<std::u16string> TextValue(const std::u16string& text)
{
    if (text.empty())
        return std::nullopt;
    return text;
}

// At what time the certificates were checked: the signing time, or now when the signature has none.
std::optional<std::u16string> TimeChecked(const SignatureResult& result)
{
    if (result.chain == ChainState::NotChecked)
        return std::nullopt;
    return result.signedAt ? u"signing" : u"now";
}

std::string JsonLine(const std::u16string& document, const SignatureResult& result)
{
    JsonObject object;
    object.Add("path", document)
        .Add("number", landex::app::DocumentNumber(document))
        .Add("signature", platform::FromUtf8(SignatureWord(result.signature)))
        .Add("chain", TextValue(platform::FromUtf8(ChainWord(result.chain))))
        .Add("signer", TextValue(SignerText(result.signer)))
        .Add("serial", TextValue(result.signer.serial))
        .Add("signed_at", TimeValue(result.signedAt))
        .Add("time_checked", TimeChecked(result))
        .Add("not_after", TimeValue(result.signer.notAfter))
        .Add("reason", TextValue(result.reason));
    return object.Text();
}

int RunVerify(const VerifyOptions& options)
{
    const auto engine = BindEngine();
    TrustStore trust;
    LoadTrust(trust, options);
    bool missing = false;
    const auto documents = CollectDocuments(*engine, options, missing);
    Progress progress(documents.size());
    VerifyCallbacks callbacks;
    callbacks.progress = [&progress](std::size_t done, std::size_t, const std::u16string& document) {
        progress.Show(done, document);
    };
    callbacks.documentDone = [&progress, &options](const DocumentSignature& checked) {
        progress.Clear();
        PrintLine(options.json ? platform::FromUtf8(JsonLine(checked.document, checked.result))
                               : checked.document + u": " + Describe(checked.result));
    };
    const auto batch = VerifyDocuments(documents, trust, callbacks);
    const auto& tally = batch.tally;
    // JSON output stays one object per line; the summary is for people.
    if (!options.json)
        PrintLine(Summary(tally));
    // A chain nothing confirms because no root is set: say how to set one, on standard error so JSON stays clean.
    if (!landex::app::NoRootsHint(batch, trust).empty())
        PrintError(platform::FromUtf8(
            Tr("no trusted root certificates are set: name files or folders holding them with --ca, in the "
               "CACertificates key of Landex.ini (parted by ';'; landex config shows where it is), or in "
               "LandexView's «Настройки…»")));
    return tally.AllValid() && !missing ? ExitOk : ExitFailed;
}

} // namespace

Command AddVerifyCommand(CLI::App& app)
{
    auto options = std::make_shared<VerifyOptions>();
    auto* parser = app.add_subcommand(
        "verify", Tr("Check the electronic signature of stored documents offline: no network is used, no CRL or "
                     "OCSP is fetched; certificates are checked against the CA certificates of --ca and of the "
                     "CACertificates setting of Landex.ini (files or folders, separated by ';')"));
    auto* targets = parser
                        ->add_option("TARGET", options->targets,
                                     Tr("A stored .xml document, a folder of the base, or a cadastral number "
                                        "whose documents are all checked"))
                        ->type_name("");
    // One path per --ca, so that the targets after it stay targets.
    parser->add_option("--ca", options->ca, Tr("A file or folder of trusted CA certificates (PEM or DER); repeatable"))
        ->type_name("PATH")
        ->allow_extra_args(false);
    parser->add_flag("--json", options->json,
                     Tr("One JSON object per document: path, number, signature, chain, signer, serial, "
                        "signed_at, time_checked (signing or now), not_after, reason"));
    auto* all = parser->add_flag("--all", options->all, Tr("Check every document of the base"));
    all->excludes(targets);
    targets->excludes(all);
    // Nothing to check is a usage error, reported with the command's help like any other.
    parser->callback([options] {
        if (options->targets.empty() && !options->all)
            throw CLI::RequiredError(Tr("TARGET or --all"));
    });
    parser->footer(Tr("Status: 0 when every document checked has a valid signature, 1 otherwise, 2 for a usage "
                      "error.\nSignatures: valid (chain verified, unverified or failed), invalid, none, unreadable."));
    return {parser, [options] { return RunVerify(*options); }};
}

} // namespace cli
