/*
 * Finds one object in two documents and lists how the newer description differs from the older.
 * Compare looks the object up on both sides, lets an empty object stand in for a missing one, and
 * passes one vector of changes through a step per field. Texts, coded values, numbers and lists
 * are judged by Add, while encumbrances are matched by key and boundaries have checks of their
 * own. The order of the steps is the order of the result.
 */
#include "app/history/Comparison.h"

#include "app/history/Boundary.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace landex::app::history {

namespace {

using content::Coded;
using content::Object;

// Runs of whitespace become one blank, none at either end.
std::string Collapsed(const std::string& text)
{
    std::string result;
    bool blank = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // The blank is only remembered here and written before the next visible character, so
            // whitespace at the end is never output: "  12   Main " gives "12 Main".
            blank = !result.empty();
            continue;
        }
        if (blank)
            result += ' ';
        blank = false;
        result += c;
    }
    return result;
}

std::string UpperAscii(std::string text)
{
    // toupper is undefined for negative values other than EOF, which bytes of UTF-8 text can be
    // where char is signed, hence the cast.
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A coded value as shown: its words, else its code.
std::string Shown(const Coded& value)
{
    const auto words = Collapsed(value.words);
    return words.empty() ? Collapsed(value.code) : words;
}

bool Carried(const Coded& value)
{
    return !Collapsed(value.code).empty() || !Collapsed(value.words).empty();
}

// Two coded values are the same when their codes are (letter case aside), or, without codes, their words.
bool Same(const Coded& a, const Coded& b)
{
    const auto codeA = UpperAscii(Collapsed(a.code));
    const auto codeB = UpperAscii(Collapsed(b.code));
    // With a code on both sides the words are ignored, so a reworded label under one code is no
    // change. If either code is missing the words decide, letter case included.
    if (!codeA.empty() && !codeB.empty())
        return codeA == codeB;
    return Collapsed(a.words) == Collapsed(b.words);
}

Change ChangeOf(Field field, std::string oldValue, std::string newValue, Change::Kind kind = Change::Kind::Changed)
{
    Change change;
    change.field = field;
    change.kind = kind;
    change.oldValue = std::move(oldValue);
    change.newValue = std::move(newValue);
    return change;
}

// A text field, a coded field and a number share the same three outcomes: same, changed, or carried by one.
void Add(std::vector<Change>& changes, Field field, bool inOld, bool inNew, bool same, std::string oldValue,
         std::string newValue)
{
    // The same flag counts only when both sides carry the field, so callers may pass false for a
    // missing side. At most one entry is appended, which CompareNumber relies on.
    if (!inOld && !inNew)
        return;
    auto change = ChangeOf(field, std::move(oldValue), std::move(newValue));
    if (inOld && inNew) {
        if (same)
            return;
        change.kind = Change::Kind::Changed;
    } else {
        change.kind = inOld ? Change::Kind::OnlyOld : Change::Kind::OnlyNew;
    }
    changes.push_back(std::move(change));
}

void CompareText(std::vector<Change>& changes, Field field, const std::string& a, const std::string& b)
{
    const auto oldValue = Collapsed(a);
    const auto newValue = Collapsed(b);
    Add(changes, field, !oldValue.empty(), !newValue.empty(), oldValue == newValue, oldValue, newValue);
}

void CompareCoded(std::vector<Change>& changes, Field field, const Coded& a, const Coded& b)
{
    Add(changes, field, Carried(a), Carried(b), Same(a, b), Shown(a), Shown(b));
}

// Numbers written with other digits after the point are the same number when they agree to a hundredth.
bool SameNumber(double a, double b)
{
    // So 600 and 600.004 are equal, 600 and 600.01 are not.
    return std::fabs(a - b) < 0.005;
}

void CompareNumber(std::vector<Change>& changes, Field field, const std::optional<double>& a,
                   const std::optional<double>& b)
{
    const bool same = a && b && SameNumber(*a, *b);
    // Add does not say whether it appended an entry, so the size tells; without this check back()
    // could alter another field's entry or be called on an empty vector.
    const auto before = changes.size();
    Add(changes, field, a.has_value(), b.has_value(), same, {}, {});
    if (changes.size() == before)
        return;
    auto& change = changes.back();
    change.oldNumber = a;
    change.newNumber = b;
    if (a && b) {
        change.delta = *b - *a;
        // An old value of zero has no percentage, so only delta is set. From 200 to 250, delta is
        // 50 and percent is 25.
        if (*a != 0)
            change.percent = (*b - *a) / *a * 100;
    }
}

std::string HolderText(const content::Holder& holder)
{
    const auto share = Collapsed(holder.share);
    const auto name = Collapsed(holder.name);
    // The share is part of the text, so a share going from 1/2 to 1/3 makes the holder lists
    // differ.
    return share.empty() ? name : name + " (" + share + ")";
}

// Every holder of every right, each once, in a fixed order: who holds the object, whatever the rights' order.
std::vector<std::string> Holders(const Object* object)
{
    std::vector<std::string> holders;
    if (!object)
        return holders;
    for (const auto& right : object->rights)
        for (const auto& holder : right.holders)
            holders.push_back(HolderText(holder));
    // unique drops only neighbouring duplicates, so the sort has to come first; it also lets
    // Compare test two lists with a plain ==.
    std::sort(holders.begin(), holders.end());
    holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
    return holders;
}

std::string Joined(const std::vector<std::string>& texts, const char* separator)
{
    std::string result;
    for (const auto& text : texts)
        result += (result.empty() ? "" : separator) + text;
    return result;
}

std::vector<std::string> RightTypes(const Object* object)
{
    std::vector<std::string> types;
    if (!object)
        return types;
    // A right whose type has neither code nor words is passed over, so it leaves no empty item in
    // the joined text.
    for (const auto& right : object->rights)
        if (Carried(right.type))
            types.push_back(Shown(right.type));
    std::sort(types.begin(), types.end());
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

// An encumbrance as a person names it: its type, its number and in whose favour.
std::string EncumbranceText(const content::Encumbrance& encumbrance)
{
    std::string text = Shown(encumbrance.type);
    if (const auto number = Collapsed(encumbrance.registrationNumber); !number.empty())
        text += " № " + number;
    // Names keep the document's order, so without a registration number the same names in another
    // order give another key.
    std::vector<std::string> favour;
    for (const auto& holder : encumbrance.inFavourOf)
        favour.push_back(Collapsed(holder.name));
    if (!favour.empty())
        text += ", в пользу " + Joined(favour, ", ");
    return text;
}

// Encumbrances are matched by their registration number when they have one, else by the whole text.
std::string EncumbranceKey(const content::Encumbrance& encumbrance)
{
    const auto number = UpperAscii(Collapsed(encumbrance.registrationNumber));
    return number.empty() ? EncumbranceText(encumbrance) : number;
}

void CompareEncumbrances(std::vector<Change>& changes, const Object* a, const Object* b)
{
    static const std::vector<content::Encumbrance> none;
    const auto& older = a ? a->encumbrances : none;
    const auto& newer = b ? b->encumbrances : none;
    const auto contains = [](const std::vector<content::Encumbrance>& list, const std::string& key) {
        return std::any_of(list.begin(), list.end(), [&](const auto& e) { return EncumbranceKey(e) == key; });
    };
    // Only presence by key is compared: the same number with another type or holder adds nothing.
    // Entries keep the default kind Changed, even when the whole object is missing on one side, so
    // IsChange counts them.
    for (const auto& encumbrance : newer)
        if (!contains(older, EncumbranceKey(encumbrance)))
            changes.push_back(ChangeOf(Field::EncumbranceAdded, {}, EncumbranceText(encumbrance)));
    for (const auto& encumbrance : older)
        if (!contains(newer, EncumbranceKey(encumbrance)))
            changes.push_back(ChangeOf(Field::EncumbranceRemoved, EncumbranceText(encumbrance), {}));
}

void CompareBoundaries(std::vector<Change>& changes, const Object* a, const Object* b)
{
    const bool inOld = a && !a->contours.empty();
    const bool inNew = b && !b->contours.empty();
    // front() below needs a contour on each side, so a missing boundary is settled first; with
    // none on either side Add appends nothing.
    if (!inOld || !inNew) {
        Add(changes, Field::Boundary, inOld, inNew, false, {}, {});
        return;
    }
    const auto systemA = Collapsed(a->contours.front().coordinateSystem);
    const auto systemB = Collapsed(b->contours.front().coordinateSystem);
    // Coordinates from different systems cannot be set against each other, so the two names are
    // reported and the geometry is left alone. Only each side's first contour is asked for its
    // system.
    if (UpperAscii(systemA) != UpperAscii(systemB)) {
        changes.push_back(ChangeOf(Field::CoordinateSystem, systemA, systemB, Change::Kind::NotCompared));
        return;
    }
    if (!BoundariesComparable()) {
        changes.push_back(ChangeOf(Field::Boundary, {}, {}, Change::Kind::NotCompared));
        return;
    }
    const auto difference = CompareContours(a->contours, b->contours);
    // Both measures must stay under their limits for the boundary to count as unchanged; reaching
    // either one is enough for an entry.
    if (difference.area < MinimalBoundaryDifference && difference.largestShift < MinimalPointShift)
        return;
    auto change = ChangeOf(Field::Boundary, {}, {});
    change.differenceArea = difference.area;
    change.largestShift = difference.largestShift;
    changes.push_back(std::move(change));
}

} // namespace

// Returns the first object whose number matches once whitespace is collapsed. The pointer leads
// into the document's own list, so it is good only while that document lives and its objects stay
// in place.
const Object* FindObject(const content::Document& document, const std::string& number)
{
    const auto wanted = Collapsed(number);
    for (const auto& object : document.objects)
        if (Collapsed(object.number) == wanted)
            return &object;
    return nullptr;
}

std::vector<Change> Compare(const content::Document& older, const content::Document& newer, const std::string& number)
{
    const Object* a = FindObject(older, number);
    const Object* b = FindObject(newer, number);
    // The plain field steps read this empty object for a missing side, while the steps for rights,
    // encumbrances and boundaries take the pointers and handle null themselves.
    static const Object empty;
    const Object& oldObject = a ? *a : empty;
    const Object& newObject = b ? *b : empty;

    std::vector<Change> changes;
    CompareCoded(changes, Field::Status, oldObject.status, newObject.status);
    CompareText(changes, Field::Address, oldObject.address.full, newObject.address.full);
    CompareNumber(changes, Field::Area, oldObject.area.value, newObject.area.value);
    // The last entry is the area's only if the call just above appended one, so this test must
    // directly follow that call.
    if (!changes.empty() && changes.back().field == Field::Area)
        changes.back().unit = Collapsed(newObject.area.unit.empty() ? oldObject.area.unit : newObject.area.unit);
    CompareCoded(changes, Field::Category, oldObject.category, newObject.category);
    CompareCoded(changes, Field::PermittedUse, oldObject.permittedUse, newObject.permittedUse);
    CompareNumber(changes, Field::CadastralValue, oldObject.cadastralValue, newObject.cadastralValue);
    if (!changes.empty() && changes.back().field == Field::CadastralValue)
        changes.back().valueDate = newObject.valueDate.empty() ? oldObject.valueDate : newObject.valueDate;
    const auto typesA = RightTypes(a);
    const auto typesB = RightTypes(b);
    // The lists are compared whole, so one added type yields a single entry with both full lists,
    // such as "A" against "A; B".
    Add(changes, Field::RightType, !typesA.empty(), !typesB.empty(), typesA == typesB, Joined(typesA, "; "),
        Joined(typesB, "; "));
    const auto holdersA = Holders(a);
    const auto holdersB = Holders(b);
    Add(changes, Field::Holders, !holdersA.empty(), !holdersB.empty(), holdersA == holdersB, Joined(holdersA, ", "),
        Joined(holdersB, ", "));
    CompareEncumbrances(changes, a, b);
    CompareBoundaries(changes, a, b);
    return changes;
}

bool IsChange(const Change& change)
{
    return change.kind == Change::Kind::Changed;
}

} // namespace landex::app::history
