#pragma once
// The texts both programs show: the import's lines and summary, the reasons of a failed archive in plain
// words, the export's and the report's texts. The window's own texts live in frontend/Texts.h.
// Each holds its Russian (app/Texts.cpp has both languages) until a program chooses English at its start.

#include "platform/ErrorCategory.h"

namespace landex::app {

// Switches these texts, the signature check's and the content's to the language; called once, before any
// thread runs. The window never calls it: its texts are Russian.
void UseLanguage(platform::Language language);
// The language chosen, for the sentences of other tables (an error's category).
platform::Language TextLanguage();

extern const char16_t* ArchiveText;
extern const char16_t* ArchiveAddedText;
extern const char16_t* ArchiveFailedText;
extern const char16_t* SummaryAddedText;
extern const char16_t* SummaryFailedText;
extern const char16_t* SummaryCancelledText;

// Why an archive gave no document, in the words of a user rather than of the engine.
extern const char16_t* NoDocumentText;
extern const char16_t* UnknownKindText;
extern const char16_t* DamagedDocumentText;
extern const char16_t* NotAnArchiveText;
extern const char16_t* TooDeepText;
extern const char16_t* StoreFailedText;

extern const char16_t* ExportNoKindText;
extern const char16_t* ExportNoRowText;
extern const char16_t* ExportCancelledText;
extern const char16_t* ExportSummaryText;
extern const char16_t* ExportSummaryFailedText;
extern const char16_t* StaleListText;

// The entries of a list that found nothing: those not in the base, and those that are no cadastral number.
extern const char16_t* MissingPrefixText;
extern const char16_t* NotANumberPrefixText;
extern const char16_t* ExportSummaryMissingText;

// What an import did with each document of an added archive.
extern const char16_t* FiledOnText;
extern const char16_t* FiledReplacedText;
extern const char16_t* FiledBesideText;

// Documents whose signature does not hold, after an import, a check or before an export.
extern const char16_t* FailingSignaturesText;
extern const char16_t* ExportFailingSignaturesText;
extern const char16_t* ExportedFailingSignatureText;

// Until trusted roots are set, what the card and the check say of a chain they cannot confirm.
extern const char16_t* NoRootsText;
// A root's path the key cannot hold: its paths are parted by ';'.
extern const char16_t* RootSeparatorText;

// The kinds of document in a person's description line.
extern const char16_t* KindExtractText;
extern const char16_t* KindPlanText;
extern const char16_t* KindPassportText;
extern const char16_t* KindRightsText;

// A document whose card cannot be made: its path in quotes and the parser's messages follow.
extern const char16_t* CardUnreadableText;

// A folder row of the browse page: its information line says what it is.
extern const char16_t* FolderRowText;

} // namespace landex::app
