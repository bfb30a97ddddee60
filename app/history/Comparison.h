#pragma once
// What changed for one object between two of its documents, field by field, after both sides are
// normalised (whitespace, letter case of codes, number forms), so that a re-wrapped line is no change.

#include "app/content/Content.h"

#include <optional>
#include <string>
#include <vector>

namespace landex::app::history {

enum class Field
{
    Status,
    Address,
    Area,
    Category,
    PermittedUse,
    CadastralValue,
    RightType,
    Holders,
    EncumbranceAdded,
    EncumbranceRemoved,
    Boundary,
    CoordinateSystem,
};

struct Change
{
    enum class Kind
    {
        Changed,    // both documents carry the field and its values differ
        OnlyOld,    // only the older document carries it: said so, not a change
        OnlyNew,    // only the newer one carries it
        NotCompared // both carry it but they cannot be compared (boundaries in different systems, or a build
                    // without the geometry module)
    };
    Field field = Field::Status;
    Kind kind = Kind::Changed;
    std::string oldValue; // normalised, as shown; empty for an added encumbrance
    std::string newValue; // empty for a removed encumbrance
    // For numbers: both values, the difference new - old and, for a value, its percentage.
    std::optional<double> oldNumber;
    std::optional<double> newNumber;
    std::optional<double> delta;
    std::optional<double> percent;
    std::string unit;      // an area's unit in the newer document (the older one's when only it has one)
    std::string valueDate; // the cadastral value's date in the newer document, yyyy-mm-dd
    // Boundaries: the area of the symmetric difference and the largest shift of a point matched by number.
    std::optional<double> differenceArea;
    std::optional<double> largestShift;
};

// The changes of the object `number` from `older` to `newer`, in field order. An object that one of the
// documents does not describe compares as having no fields there.
std::vector<Change> Compare(const content::Document& older, const content::Document& newer, const std::string& number);

// True when a change is a real change (status 1 of a comparison), not a note about a missing field.
bool IsChange(const Change& change);

// The object of `number` in a document, or nullptr.
const content::Object* FindObject(const content::Document& document, const std::string& number);

} // namespace landex::app::history
