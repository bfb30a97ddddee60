/*
 * Lays out what was read from one document as rows of typed cells under a fixed list of columns.
 * RegisterRows drives the work: DocumentRow fills the columns about the document, ObjectRow adds
 * those of one object, and PutRights adds those of its rights, so each step writes onto the row
 * left by the one before. Small helpers turn coded values, dates, holders and encumbrances into
 * words and leave out the empty parts. Nothing is kept between calls: the rows follow from the
 * document and the options alone.
 */
#include "app/content/RegisterTable.h"

#include "app/content/Texts.h"
#include "platform/Text.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace landex::app::content {

namespace {

using platform::ToUtf8;

// Indexes of a row's cells, in the order of RegisterColumnTexts. A column added or moved here must
// be added or moved there too, or values land under another heading.
enum Column
{
    NumberColumn,
    KindColumn,
    StatusColumn,
    AddressColumn,
    RegionColumn,
    DistrictColumn,
    AreaColumn,
    UnitColumn,
    CategoryColumn,
    UseColumn,
    ValueColumn,
    ValueDateColumn,
    RightColumn,
    HoldersColumn,
    RegistrationNumberColumn,
    RegistrationDateColumn,
    EncumbrancesColumn,
    ParentColumn,
    InnerColumn,
    DocumentKindColumn,
    DocumentDateColumn,
    CertificationColumn,
    SignatureColumn,
    PathColumn,
    ReasonColumn,
    ColumnCount
};
// Catches a column missing from one of the two lists; it compares counts only, so a swapped order
// still compiles.
static_assert(ColumnCount == std::size(RegisterColumnTexts));

// A missing value gives an empty text cell, not a zero. std::to_chars ignores the locale, so
// 1234.5 becomes "1234.5" even where the decimal sign is a comma.
Cell NumberCell(const std::optional<double>& value)
{
    if (!value)
        return {};
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, *value).ptr;
    return {std::string(buffer, end), CellType::Number};
}

// Tests the shape yyyy-mm-dd only; the month and day are not checked against a calendar. The
// length is compared first, so the fixed positions after it are within the text.
bool IsDate(const std::string& text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

// A text of another shape is kept as a text cell, so an oddly written date still reaches the
// table.
Cell DateCell(const std::string& text)
{
    return {text, IsDate(text) ? CellType::Date : CellType::Text};
}

// "dd.mm.yyyy" for a date within a text; other texts as they are.
std::string DateWords(const std::string& text)
{
    if (!IsDate(text))
        return text;
    // "2003-02-01" is cut into "01", "02" and "2003" and gives "01.02.2003".
    return text.substr(8, 2) + "." + text.substr(5, 2) + "." + text.substr(0, 4);
}

std::string Join(const std::vector<std::string>& items, const std::string& separator)
{
    std::string text;
    for (const auto& item : items) {
        if (item.empty())
            continue;
        // The separator depends on what has been written, not on the item's index, so skipped
        // empty items leave no stray one: "", "a", "", "b" with ", " give "a, b".
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

// Items in their first order, each once.
void AddOnce(std::vector<std::string>& items, std::string item)
{
    if (!item.empty() && std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(std::move(item));
}

// Rights and encumbrances both take their holders' names through here, so noPersons works in both
// columns. Holders of other types keep their names.
std::string HolderName(const Holder& holder, const TableOptions& options)
{
    if (options.noPersons && holder.type == Holder::Type::Person)
        return ToUtf8(PrivatePersonText);
    return holder.name;
}

// Each holder "name — share", a sole holder by name alone.
std::vector<std::string> HolderTexts(const std::vector<Holder>& holders, const TableOptions& options)
{
    std::vector<std::string> texts;
    texts.reserve(holders.size());
    // The share decides the form, not the number of holders: any holder without a share is written
    // by name alone.
    for (const auto& holder : holders)
        texts.push_back(HolderName(holder, options) + (holder.share.empty() ? "" : " — " + holder.share));
    return texts;
}

// The code stands in when there are no words; with neither, the result is empty and Join later
// drops it.
std::string Words(const Coded& coded)
{
    return coded.words.empty() ? coded.code : coded.words;
}

std::string Registered(const std::string& number, const std::string& date)
{
    std::string text;
    if (!number.empty())
        text += ToUtf8(NumberSignText) + number;
    // Without a number the text starts with the date, so the leading space of DatedText is cut
    // off. That space is a single byte in UTF-8, so substr(1) splits no character.
    if (!date.empty())
        text += (text.empty() ? ToUtf8(DatedText).substr(1) : ToUtf8(DatedText)) + DateWords(date);
    return text;
}

// "Ипотека (№ 1 от 01.02.2003, с … по …, в пользу …)"
std::string EncumbranceText(const Encumbrance& encumbrance, const TableOptions& options)
{
    // Either detail may be empty here; Join leaves it out, and if none remains the parentheses go
    // too.
    std::vector<std::string> details = {Registered(encumbrance.registrationNumber, encumbrance.registrationDate),
                                        encumbrance.term};
    const std::string favour = Join(HolderTexts(encumbrance.inFavourOf, options), "; ");
    if (!favour.empty())
        details.push_back(ToUtf8(InFavourOfText) + favour);
    const std::string detail = Join(details, ", ");
    return Words(encumbrance.type) + (detail.empty() ? "" : " (" + detail + ")");
}

Row DocumentRow(const RegisterDocument& document)
{
    // The row has its full width from the start, so columns that nobody fills stay empty text
    // cells and every index of Column is valid.
    Row row(ColumnCount);
    const Document& content = document.content;
    row[DocumentKindColumn] = {DocumentKindWords(content.kind)};
    row[DocumentDateColumn] = DateCell(content.date);
    row[CertificationColumn] = {content.number};
    row[SignatureColumn] = {document.signature};
    row[PathColumn] = {content.path};
    row[ReasonColumn] = {content.reason};
    return row;
}

// Leaves the four columns of rights empty; PutRights fills them afterwards.
Row ObjectRow(const RegisterDocument& document, const Object& object, const TableOptions& options)
{
    Row row = DocumentRow(document);
    row[NumberColumn] = {object.number};
    row[KindColumn] = {ObjectKindWords(object)};
    row[StatusColumn] = {Words(object.status)};
    row[AddressColumn] = {object.address.full};
    row[RegionColumn] = {object.address.region};
    row[DistrictColumn] = {object.address.district};
    row[AreaColumn] = NumberCell(object.area.value);
    // A unit without an area would mean nothing, so it is dropped along with the missing number.
    row[UnitColumn] = {object.area.value ? object.area.unit : ""};
    row[CategoryColumn] = {Words(object.category)};
    row[UseColumn] = {Words(object.permittedUse)};
    row[ValueColumn] = NumberCell(object.cadastralValue);
    row[ValueDateColumn] = DateCell(object.valueDate);
    // Compared as finished texts: with noPersons, two encumbrances that differ only in a private
    // person's name become one.
    std::vector<std::string> encumbrances;
    for (const auto& encumbrance : object.encumbrances)
        AddOnce(encumbrances, EncumbranceText(encumbrance, options));
    row[EncumbrancesColumn] = {Join(encumbrances, "; ")};
    row[ParentColumn] = {Join(object.parentNumbers, ", ")};
    // A block's objects are the rows of its plan; thousands of numbers in one cell would pass a sheet's bound.
    row[InnerColumn] = {object.kind == ObjectKind::Block ? "" : Join(object.innerNumbers, ", ")};
    return row;
}

// The columns of some rights: their types, holders and registrations, each once.
void PutRights(Row& row, const std::vector<const Right*>& rights, const TableOptions& options)
{
    std::vector<std::string> types, holders, numbers, dates;
    for (const Right* right : rights) {
        AddOnce(types, Words(right->type));
        // Holders are added without AddOnce, so repeats stay: two private persons shown by the
        // same words still count as two.
        for (auto& holder : HolderTexts(right->holders, options))
            holders.push_back(std::move(holder));
        AddOnce(numbers, right->registrationNumber);
        AddOnce(dates, right->registrationDate);
    }
    row[RightColumn] = {Join(types, "; ")};
    row[HoldersColumn] = {Join(holders, "; ")};
    row[RegistrationNumberColumn] = {Join(numbers, "; ")};
    // A single distinct date stays a real date cell. Several become one text such as "01.02.2003;
    // 05.06.2010", and none an empty cell.
    if (dates.size() == 1) {
        row[RegistrationDateColumn] = DateCell(dates[0]);
    } else {
        std::vector<std::string> words;
        std::transform(dates.begin(), dates.end(), std::back_inserter(words), DateWords);
        row[RegistrationDateColumn] = {Join(words, "; ")};
    }
}

} // namespace

std::vector<std::string> RegisterHeader()
{
    std::vector<std::string> header;
    for (const char16_t* text : RegisterColumnTexts)
        header.push_back(ToUtf8(text));
    return header;
}

std::string ObjectKindWords(const Object& object)
{
    switch (object.kind) {
    case ObjectKind::Parcel:
        return ToUtf8(ParcelText);
    case ObjectKind::Building:
        return ToUtf8(BuildingText);
    case ObjectKind::Construction:
        return ToUtf8(ConstructionText);
    case ObjectKind::Unfinished:
        return ToUtf8(UnfinishedText);
    case ObjectKind::Room:
        // The document's own words for a room are more exact than the general one, so they come
        // first.
        return object.objectType.words.empty() ? ToUtf8(RoomText) : object.objectType.words;
    case ObjectKind::SingleUse:
        return ToUtf8(SingleUseText);
    case ObjectKind::Part:
        return ToUtf8(PartText);
    case ObjectKind::Zone:
        return ToUtf8(ZoneText);
    case ObjectKind::Block:
        return ToUtf8(BlockText);
    case ObjectKind::Boundary:
        return ToUtf8(BoundaryText);
    case ObjectKind::Other:
        // Leaves the switch for the shared return below, which prefers the document's own words to
        // the general text.
        break;
    }
    return object.objectType.words.empty() ? ToUtf8(OtherObjectText) : object.objectType.words;
}

std::string DocumentKindWords(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Extract:
        return ToUtf8(ExtractText);
    case DocumentKind::Plan:
        return ToUtf8(PlanText);
    case DocumentKind::Passport:
        return ToUtf8(PassportText);
    case DocumentKind::RightsExtract:
        return ToUtf8(RightsExtractText);
    case DocumentKind::Other:
        break;
    }
    return {};
}

std::vector<Row> RegisterRows(const RegisterDocument& document, const TableOptions& options)
{
    std::vector<Row> rows;
    for (const Object& object : document.content.objects) {
        const Row base = ObjectRow(document, object, options);
        // An object with one right or none takes the common path below, which gives the same
        // single row in both modes.
        if (options.per == RowsPer::Right && object.rights.size() > 1) {
            for (const Right& right : object.rights) {
                // The reference holds only until the next emplace_back may move the rows, so it is
                // used at once and not kept.
                Row& row = rows.emplace_back(base);
                PutRights(row, {&right}, options);
            }
            continue;
        }
        Row& row = rows.emplace_back(base);
        std::vector<const Right*> rights;
        for (const Right& right : object.rights)
            rights.push_back(&right);
        PutRights(row, rights, options);
    }
    if (rows.empty())
        rows.push_back(DocumentRow(document));
    return rows;
}

} // namespace landex::app::content
