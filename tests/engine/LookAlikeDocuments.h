/*
 * Supplies XML texts as inline constants, so the sources that include them share one copy of each.
 * The texts place the wrong value sometimes before the right one, sometimes after it, and
 * sometimes alone, so taking the first or last element of a given name fails on at least one of
 * them. Several values have a line break next to them inside their element, so a reader must trim
 * before comparing.
 */
#pragma once
// Small registry documents whose look-alike fields (request dates, a cadastral engineer, numbers of other
// objects, a list of numbers) must not be taken for the document's own; made from the published structure.

namespace testsupport::lookalike {

// The only number belongs to the parent, and the object has none of its own. The upload date is
// still there to be read.
inline constexpr char ObjectShapeWithOnlyOtherNumbers[] =
    R"(<KVOKS xmlns="urn://x-artefacts-rosreestr-ru/outgoing/kvoks/3.0.1"><Object><ParentCadastralNumbers>
<CadastralNumber>36:20:0000000:12</CadastralNumber></ParentCadastralNumbers></Object><eDocument>
<Sender Date_Upload="2021-11-29"/></eDocument></KVOKS>)";

// Three request dates, 2023-04-01 to 2023-04-03, surround the formation date 2023-05-04. Two of
// them are its neighbours in the same group, so only the element name tells them apart.
inline constexpr char ExtractWithRequestDates[] =
    R"(<extract_about_property_build><details_request><date_received_request>2023-04-01</date_received_request>
</details_request><details_statement><group_top_requisites><date_received_request>2023-04-02</date_received_request>
<date_formation>2023-05-04</date_formation><date_receipt_request_reg_authority_rights>2023-04-03
</date_receipt_request_reg_authority_rights><registration_number>КУВИ-001/2023-3</registration_number>
</group_top_requisites></details_statement><build_record><object><common_data><cad_number>36:20:0000000:345
</cad_number></common_data></object></build_record></extract_about_property_build>)";

// The engineer's name comes first in the text; the official's name and position follow in the
// lower requisites.
inline constexpr char ExtractWithEngineerAndOfficial[] =
    R"(<extract_about_property_land><land_record><cad_works><cad_work><cad_engineer><fio_cad_ingineer>
Петров Пётр Петрович</fio_cad_ingineer></cad_engineer></cad_work></cad_works><object><common_data>
<cad_number>36:20:0000000:12</cad_number></common_data></object></land_record><details_statement>
<group_top_requisites><date_formation>2023-05-04</date_formation></group_top_requisites><group_lower_requisites>
<full_name_position>Государственный регистратор</full_name_position><initials_surname>И. И. Иванов</initials_surname>
</group_lower_requisites></details_statement></extract_about_property_land>)";

// There are no lower requisites, so the engineer is the only person named and no official can be
// found. The name also sits directly in cad_work here, without the cad_engineer element around it.
inline constexpr char ExtractWithEngineerOnly[] =
    R"(<extract_about_property_land><details_statement><group_top_requisites><date_formation>2023-05-04
</date_formation></group_top_requisites></details_statement><land_record><object><common_data><cad_number>
36:20:0000000:12</cad_number></common_data></object><cad_works><cad_work><fio_cad_ingineer>Петров Пётр Петрович
</fio_cad_ingineer></cad_work></cad_works></land_record></extract_about_property_land>)";

// The document's own number, ending in :12, stands between an included object's :345 and a
// parent's :1, all three in elements called cad_number. Only the path through object/common_data
// singles it out; the quarter number beside it differs by name.
inline constexpr char ExtractWithIncludedAndParentNumbers[] =
    R"(<extract_about_property_land><details_statement><group_top_requisites><date_formation>2023-05-04
</date_formation></group_top_requisites></details_statement><land_record><cad_links><included_objects>
<included_object><cad_number>36:20:0000000:345</cad_number></included_object></included_objects></cad_links>
<object><common_data><cad_number>36:20:0000000:12</cad_number><quarter_cad_number>36:20:0000000
</quarter_cad_number></common_data></object><cad_links><parent_cad_number><cad_number>36:20:0000000:1</cad_number>
</parent_cad_number></cad_links></land_record></extract_about_property_land>)";

// The linked land element comes first and holds two numbers in one value, separated by a comma and
// a blank. The own number, ending in :345, is single.
inline constexpr char ExtractWithLinkListingNumbers[] =
    R"(<extract_about_property_build><details_statement><group_top_requisites><date_formation>2023-05-04
</date_formation></group_top_requisites></details_statement><build_record><cad_links><land_cad_numbers>
<land_cad_number><cad_number>36:20:0000000:1, 36:20:0000000:2</cad_number></land_cad_number></land_cad_numbers>
</cad_links><object><common_data><cad_number>36:20:0000000:345</cad_number></common_data></object></build_record>
</extract_about_property_build>)";

// Here the element is the right one, but its value is two numbers joined by a comma, so it is not
// one number.
inline constexpr char ExtractWhoseOwnNumberIsAList[] =
    R"(<extract_about_property_build><details_statement><group_top_requisites><date_formation>2023-05-04
</date_formation></group_top_requisites></details_statement><build_record><object><common_data><cad_number>
36:20:0000000:345,36:20:0000000:346</cad_number></common_data></object></build_record></extract_about_property_build>)";

// The object's common data has a type but no number. The one cad_number present belongs to an
// included object, so the extract has no number of its own.
inline constexpr char ExtractWithOnlyOtherNumbers[] =
    R"(<extract_about_property_land><details_statement><group_top_requisites><date_formation>2023-05-04
</date_formation></group_top_requisites></details_statement><land_record><object><common_data><type>Земельный участок
</type></common_data></object><cad_links><included_objects><included_object><cad_number>36:20:0000000:345</cad_number>
</included_object></included_objects></cad_links></land_record></extract_about_property_land>)";

} // namespace testsupport::lookalike
