#include "app/gis/GisSelection.h"

#include "app/Card.h"
#include "app/ResultList.h"
#include "app/StoredName.h"
#include "app/signature/StoredDocuments.h"

#include <map>
#include <set>

namespace landex::app::gis {

namespace {

void Append(std::vector<std::u16string>& to, const std::vector<std::u16string>& documents)
{
    to.insert(to.end(), documents.begin(), documents.end());
}

// Each found entry's documents: a mask finds documents, a folder stands for those below it.
std::vector<std::u16string> Found(IDataBase& engine, SearchKind kind, const std::u16string& text)
{
    const auto source = Search(engine, kind, text);
    return signature::DocumentsOf({source.Entries.begin(), source.Entries.end()});
}

} // namespace

SelectedDocuments SelectDocuments(IDataBase& engine, const GisSelection& selection)
{
    SelectedDocuments selected;
    std::vector<std::u16string> documents;
    if (selection.all)
        documents = signature::AllDocuments(engine);
    auto take = [&](const std::u16string& name, const std::vector<std::u16string>& found) {
        if (found.empty())
            selected.missing.push_back(name);
        Append(documents, found);
    };
    for (const auto& path : selection.paths)
        take(path, signature::DocumentsOf({path}));
    for (const auto& number : selection.numbers)
        take(number, signature::DocumentsUnder(engine, number));
    for (const auto& mask : selection.masks)
        take(mask, Found(engine, SearchKind::Mask, mask));
    documents = signature::DocumentsOf(documents);
    selected.documents = selection.newest ? NewestOfEachNumber(documents) : documents;
    return selected;
}

std::vector<std::u16string> NewestOfEachNumber(const std::vector<std::u16string>& documents)
{
    std::map<std::u16string, std::u16string> newest; // by number
    for (const auto& document : DocumentsLatestFirst(documents))
        newest.try_emplace(DocumentNumber(document), document);
    std::vector<std::u16string> kept;
    std::set<std::u16string> numbers;
    for (const auto& document : documents) {
        const auto number = DocumentNumber(document);
        if (numbers.insert(number).second)
            kept.push_back(newest.at(number));
    }
    return kept;
}

} // namespace landex::app::gis
