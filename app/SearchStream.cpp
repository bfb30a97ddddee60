/*
 * Hands the paths of a search to a callback, through the engine's stream for a mask search where
 * there is one, and otherwise by filling the result list and walking it.
 */
#include "app/SearchStream.h"

namespace landex::app {

namespace {

// Keeps a reference to the callback, so it must not outlive the call that made it.
class FoundItems final : public IFoundItems
{
public:
    explicit FoundItems(const std::function<void(std::u16string&&)>& found) : FFound(found) {}
    void Found(std::u16string&& Path) override { FFound(std::move(Path)); }

private:
    const std::function<void(std::u16string&&)>& FFound;
};

IDataBaseStreamPtr StreamOf(IDataBase& engine)
{
    return platform::QueryInterfaceOf<IDataBaseStream>(engine, IID_IDataBaseStream);
}

} // namespace

void StreamSearch(IDataBase& engine, SearchKind kind, const std::u16string& text,
                  const std::function<void(std::u16string&&)>& found)
{
    if (kind == SearchKind::Mask)
        if (const auto stream = StreamOf(engine)) {
            FoundItems items(found);
            stream->StreamByMaskList(text, items);
            return;
        }
    // Unlike the stream, this finishes the whole search before the first path is handed over.
    RunSearch(engine, kind, text);
    for (auto& path : engine.GetFinedItems())
        found(std::move(path));
}

} // namespace landex::app
