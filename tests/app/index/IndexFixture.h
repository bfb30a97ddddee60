#pragma once
// A base of made documents for the content index: each .xml in the tree says what a table of hand-made
// content values says for its name, read through the index's injectable reader.

#include "TestSupport.h"
#include "app/index/ContentIndex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace landex::app::index::test {

namespace fs = std::filesystem;
using content::Document;

inline content::Holder Person(const std::string& name)
{
    return {content::Holder::Type::Person, name, {}};
}

inline content::Holder Organisation(const std::string& name)
{
    return {content::Holder::Type::Organisation, name, {}};
}

inline content::Object Parcel(const std::string& number, const std::string& address, const std::string& category,
                              const std::string& use, std::vector<content::Holder> holders = {})
{
    content::Object object;
    object.number = number;
    object.kind = content::ObjectKind::Parcel;
    object.address.full = address;
    object.area.value = 1200;
    object.category.words = category;
    object.permittedUse.words = use;
    if (!holders.empty())
        object.rights.push_back({{"001001000000", "Собственность"}, "", "", std::move(holders)});
    return object;
}

// Filed by number; the document's own number is its certification's, as real documents write it.
inline StoredContent Extract(const std::string& number, const std::string& date, content::Object object)
{
    Document document;
    document.kind = content::DocumentKind::Extract;
    document.number = "99/" + date + "/" + number;
    document.date = date;
    document.objects.push_back(std::move(object));
    return {number, std::move(document)};
}

// Filed by its block, which is no object of the plan's content.
inline StoredContent Plan(const std::string& block, const std::string& date, std::vector<content::Object> objects)
{
    Document document;
    document.kind = content::DocumentKind::Plan;
    document.number = "99/" + date + "/" + block;
    document.date = date;
    document.objects = std::move(objects);
    return {block, std::move(document)};
}

class IndexFixture : public ::testing::Test
{
protected:
    // Files the document in the tree under relative (its bytes name it, so a change is seen) and makes it known.
    fs::path Put(const std::string& relative, StoredContent stored)
    {
        const fs::path path = base_ / relative;
        testsupport::WriteText(path, "<doc>" + relative + stored.document.date + "</doc>");
        std::lock_guard lock(mutex_);
        documents_[path.filename().string()] = std::move(stored);
        return path;
    }

    // The reader of the table; a name it does not hold is a document it cannot read.
    Reader TableReader()
    {
        return Reader{[this](const std::u16string& xml) {
                          ++reads_;
                          if (onRead_)
                              onRead_();
                          std::lock_guard lock(mutex_);
                          const auto name = fs::path(xml).filename().string();
                          const auto it = documents_.find(name);
                          if (it == documents_.end())
                              throw platform::Exception("unreadable");
                          StoredContent stored = it->second;
                          stored.document.path = platform::ToUtf8(xml);
                          return stored;
                      },
                      [](const std::u16string&) { return std::u16string(u"Подпись верна"); }};
    }

    std::unique_ptr<ContentIndex> Open(const std::string& name = "index.sqlite", const std::string& importer = "a",
                                       bool persons = true)
    {
        return std::make_unique<ContentIndex>(
            IndexOptions{base_.u16string(), (cache_ / name).u16string(), platform::FromUtf8(importer), persons},
            TableReader());
    }

    static std::vector<std::string> NamesOf(const std::vector<DocumentHit>& hits)
    {
        std::vector<std::string> names;
        for (const auto& hit : hits)
            names.push_back(fs::path(hit.row.path).filename().string());
        return names;
    }

    static std::vector<std::string> Find(ContentIndex& index, Field field, std::vector<std::u16string> words)
    {
        return NamesOf(index.Search({field, std::move(words)}));
    }

    testsupport::ScratchDir scratch_;
    fs::path base_ = scratch_ / "base";
    fs::path cache_ = scratch_ / "cache";
    std::mutex mutex_;
    std::map<std::string, StoredContent> documents_;
    std::atomic<int> reads_{0};
    std::function<void()> onRead_;
};

} // namespace landex::app::index::test
