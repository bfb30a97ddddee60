#pragma once
// What a stored registry document says: its objects with their fields, rights, encumbrances and contours, as
// one plain value that the card, the register, the GIS export, the content index and the comparison read.
// Texts are UTF-8 as the document writes them (whitespace collapsed); codes are kept beside their words.
// A field the document does not carry is empty (std::nullopt for numbers), never a made-up value.
// ReadContent (ContentReader.h) reads a stored document into it.

#include <optional>
#include <string>
#include <vector>

namespace landex::app::content {

// A code of a registry dictionary and its words; words are empty when the dictionary does not know the code.
struct Coded
{
    std::string code;
    std::string words;
};

enum class ObjectKind
{
    Parcel,
    Building,
    Construction,
    Unfinished, // unfinished construction
    Room,       // a flat or another room
    SingleUse,  // a single-use holding of parcels
    Part,       // a part of an object
    Zone,       // a zone or territory listed in a plan
    Block,      // a plan's cadastral block
    Other,
    Boundary, // a boundary a plan lists (of a municipality, a settlement, …); after Other, as the index keeps kinds by
              // their values
};

struct Address
{
    std::string full;
    std::string region;   // words, e.g. «Калужская область»; empty when the document names none
    std::string district; // words
};

struct Area
{
    std::optional<double> value;
    std::string unit;                 // words, «кв. м» when the document gives the code for square metres
    std::optional<double> inaccuracy; // the stated error, in the same unit
};

struct Point
{
    std::string number; // the point's number as written («н1», «12»)
    double x = 0;       // the document's X: northing
    double y = 0;       // the document's Y: easting
    std::optional<double> z;
    std::optional<double> accuracy; // stated mean error of the point
};

// One closed ring or an open line of points, in document order; the first point is not repeated at the end.
struct Ring
{
    std::vector<Point> points;
    bool closed = true;
};

// One spatial element: its rings in document order (the first is an outer one); several contours of one
// object are several Contour values.
struct Contour
{
    std::string number;           // the contour's own number, when it has one
    std::string coordinateSystem; // the system's name as the document writes it
    std::vector<Ring> rings;
};

struct Holder
{
    enum class Type
    {
        Person,
        Organisation,
        PublicBody,
        Other
    };
    Type type = Type::Other;
    std::string name;
    std::string share; // as written («1/2», «3/10»); empty for a sole holder
};

struct Right
{
    Coded type;
    std::string registrationNumber;
    std::string registrationDate; // yyyy-mm-dd
    std::vector<Holder> holders;
};

struct Encumbrance
{
    Coded type;
    std::string registrationNumber;
    std::string registrationDate; // yyyy-mm-dd
    std::string term;             // as written
    std::vector<Holder> inFavourOf;
};

struct Object
{
    std::string number;
    ObjectKind kind = ObjectKind::Other;
    Coded objectType; // the document's own object type code and its words
    Coded status;
    Address address;
    Area area;
    Coded category;
    Coded permittedUse;                     // code and words; words alone when the document writes only words
    std::optional<double> cadastralValue;   // roubles
    std::string valueDate;                  // yyyy-mm-dd
    std::string registrationDate;           // yyyy-mm-dd
    std::vector<std::string> innerNumbers;  // objects inside it
    std::vector<std::string> parentNumbers; // the parcel(s) it stands on, the object a part belongs to
    std::vector<Right> rights;
    std::vector<Encumbrance> encumbrances;
    std::vector<Contour> contours;
};

enum class DocumentKind
{
    Extract,
    Plan,
    Passport,
    RightsExtract,
    Other
};

struct Document
{
    std::string path; // the stored .xml it was read from
    DocumentKind kind = DocumentKind::Other;
    std::string family; // the schema family as the document's root names it («KVZU», «extract_about_property_land», …)
    std::string schemaVersion; // as the document declares it
    std::string number;        // the certification's number
    std::string date;          // yyyy-mm-dd
    std::string organisation;  // who certified it
    std::vector<Object> objects;
    // Why the document yields no object, when it yields none; empty otherwise.
    std::string reason;
};

} // namespace landex::app::content
