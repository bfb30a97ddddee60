<?xml version="1.0" encoding="UTF-8"?>
<!-- What a registry document says, as a small normalised XML that the program turns into its content model:
     the document's own facts, then one <object> per object it describes (a plan: per parcel, building,
     construction and zone it lists), each with its fields, rights, encumbrances and contours. The output's
     shape is described in data/FORMATS.md ("The content model"); codes become words through the
     dictionaries in ../dict, which the card reads too. Fields of the old schemas are found by local name,
     so a new version of a family usually needs nothing here; a new family needs one template of mode
     "document". Only direct paths are followed, never //. -->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:d="urn:landex:dictionary"
    xmlns:landex="urn:landex:stylesheet"
    exclude-result-prefixes="d landex">

  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <!-- 0 leaves the contours out (a register needs none of them). -->
  <xsl:param name="Contours" select="1"/>
  <!-- 1 while a big plan is read a batch of its objects at a time: the tree holds the objects of the batch and
       the rest read so far; the blocks, the certification and the coordinate systems come with the last run. -->
  <xsl:param name="Pieces" select="0"/>

  <!-- The objects of a plan, read and freed a batch at a time; a key is the object's number, by which a reading of
       one object passes over the others unread. -->
  <landex:piece path="KPT/CadastralBlocks/CadastralBlock/Parcels/Parcel" key="normalize-space(@CadastralNumber)"/>
  <landex:piece path="KPT/CadastralBlocks/CadastralBlock/ObjectsRealty/ObjectRealty" key="normalize-space(*/@CadastralNumber)"/>
  <landex:piece path="KPT/CadastralBlocks/CadastralBlock/Zones/Zone"/>
  <landex:piece path="KPT/CadastralBlocks/CadastralBlock/Bounds/Bound"/>
  <landex:piece path="Region_Cadastr/Package/Cadastral_Blocks/Cadastral_Block/Parcels/Parcel" key="normalize-space(@CadastralNumber)"/>
  <landex:piece path="Region_Cadastr/Package/Cadastral_Blocks/Cadastral_Block/ObjectsRealty/ObjectRealty" key="normalize-space(*/@CadastralNumber)"/>
  <landex:piece path="Region_Cadastr/Package/Cadastral_Blocks/Cadastral_Block/Zones/Zone"/>
  <landex:piece path="Region_Cadastr/Package/Cadastral_Blocks/Cadastral_Block/Bounds/Bound"/>
  <landex:piece path="extract_cadastral_plan_territory/cadastral_blocks/cadastral_block/record_data/base_data/*/*" key="normalize-space(object/common_data/cad_number)"/>
  <landex:piece path="extract_cadastral_plan_territory/cadastral_blocks/cadastral_block/zones_and_territories_boundaries/zones_and_territories_record"/>
  <landex:piece path="extract_cadastral_plan_territory/cadastral_blocks/cadastral_block/municipal_boundaries/*"/>
  <landex:piece path="extract_cadastral_plan_territory/cadastral_blocks/cadastral_block/inhabited_locality_boundaries/*"/>
  <landex:piece path="extract_cadastral_plan_territory/cadastral_blocks/cadastral_block/subject_boundaries/*"/>
  <!-- Never read: a plan's survey points. -->
  <landex:unread element="OMSPoints"/>
  <!-- The geometry, when the contours are not asked for. -->
  <landex:unread element="EntitySpatial" unless="Contours"/>
  <landex:unread element="Entity_Spatial" unless="Contours"/>
  <landex:unread element="contours_location" unless="Contours"/>
  <landex:unread element="b_contours_location" unless="Contours"/>
  <landex:unread element="spatial_data" unless="Contours"/>

  <landex:readable folder="../dict"/>
  <landex:dictionaries>
    <landex:file>../dict/realty.xml</landex:file><landex:file>../dict/category.xml</landex:file>
    <landex:file>../dict/purpose.xml</landex:file><landex:file>../dict/right.xml</landex:file>
    <landex:file>../dict/encumbrance.xml</landex:file><landex:file>../dict/state.xml</landex:file>
    <landex:file>../dict/unit.xml</landex:file><landex:file>../dict/region.xml</landex:file>
    <landex:file>../dict/use.xml</landex:file><landex:file>../dict/parameter.xml</landex:file>
  </landex:dictionaries>
  <xsl:variable name="Dictionaries" select="document(document('')/xsl:stylesheet/landex:dictionaries/landex:file)"/>
  <xsl:key name="Words" match="d:word" use="concat(../@of, ' ', @code)"/>
  <!-- Coordinate systems by their id, in any of the old schemas' spellings. -->
  <xsl:key name="System" match="*[local-name() = 'CoordSystem' or local-name() = 'Coord_System']" use="@CsId | @Cs_Id"/>

  <xsl:template match="/">
    <xsl:apply-templates select="*" mode="document"/>
  </xsl:template>

  <!-- ===================================================================================== families -->

  <!-- A document of no known family: its root's name, no object. -->
  <xsl:template match="*" mode="document">
    <content family="{local-name()}" kind=""/>
  </xsl:template>

  <!-- KPT 9 and 10. -->
  <xsl:template match="/*[local-name() = 'KPT']" mode="document">
    <xsl:variable name="Cert" select="*[local-name() = 'CertificationDoc']"/>
    <xsl:call-template name="Content">
      <xsl:with-param name="Kind" select="'Plan'"/>
      <xsl:with-param name="Number" select="$Cert/*[local-name() = 'Number']"/>
      <xsl:with-param name="Date" select="$Cert/*[local-name() = 'Date']"/>
      <xsl:with-param name="Organisation" select="$Cert/*[local-name() = 'Organization']"/>
      <xsl:with-param name="Objects">
        <xsl:for-each select="*[local-name() = 'CadastralBlocks']/*[local-name() = 'CadastralBlock']">
          <xsl:if test="$Pieces = 0"><xsl:apply-templates select="." mode="block"/></xsl:if>
          <xsl:apply-templates select="*[local-name() = 'Parcels']/*[local-name() = 'Parcel']
              | *[local-name() = 'ObjectsRealty']/*[local-name() = 'ObjectRealty']/*" mode="object">
            <xsl:with-param name="Block" select="@CadastralNumber"/>
          </xsl:apply-templates>
          <xsl:apply-templates select="*[local-name() = 'Zones']/*[local-name() = 'Zone'] | *[local-name() = 'Bounds']/*[local-name() = 'Bound']" mode="zone"/>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- KPT 5 to 8. -->
  <xsl:template match="/Region_Cadastr" mode="document">
    <xsl:variable name="Cert" select="Package/Certification_Doc"/>
    <xsl:call-template name="Content">
      <xsl:with-param name="Kind" select="'Plan'"/>
      <xsl:with-param name="Number" select="$Cert/Number"/>
      <xsl:with-param name="Date" select="$Cert/Date"/>
      <xsl:with-param name="Organisation" select="$Cert/Organization"/>
      <xsl:with-param name="Objects">
        <xsl:for-each select="Package/Cadastral_Blocks/Cadastral_Block">
          <xsl:if test="$Pieces = 0"><xsl:apply-templates select="." mode="block"/></xsl:if>
          <xsl:apply-templates select="Parcels/Parcel | ObjectsRealty/ObjectRealty/*" mode="object">
            <xsl:with-param name="Block" select="@CadastralNumber"/>
          </xsl:apply-templates>
          <xsl:apply-templates select="Zones/Zone | Bounds/Bound" mode="zone"/>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- The plan of the register's extracts. -->
  <xsl:template match="/extract_cadastral_plan_territory" mode="document">
    <xsl:call-template name="Statement">
      <xsl:with-param name="Kind" select="'Plan'"/>
      <xsl:with-param name="Objects">
        <xsl:for-each select="cadastral_blocks/cadastral_block">
          <xsl:if test="$Pieces = 0"><xsl:apply-templates select="." mode="record-block"/></xsl:if>
          <xsl:apply-templates select="record_data/base_data/*/*" mode="record">
            <xsl:with-param name="Block" select="cadastral_number"/>
          </xsl:apply-templates>
          <xsl:apply-templates select="zones_and_territories_boundaries/zones_and_territories_record" mode="record-zone"/>
          <xsl:apply-templates select="municipal_boundaries/* | inhabited_locality_boundaries/* | subject_boundaries/*" mode="record-zone">
            <xsl:with-param name="Kind" select="'Boundary'"/>
          </xsl:apply-templates>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts and passports of one parcel or building, in every version and in the Object shape. -->
  <xsl:template match="/*[local-name() = 'KVZU' or local-name() = 'KPZU' or local-name() = 'KVOKS' or local-name() = 'KPOKS']"
      mode="document">
    <xsl:variable name="Cert" select="*[local-name() = 'CertificationDoc']"/>
    <xsl:variable name="Declaration" select="*[local-name() = 'ReestrExtract']/*[local-name() = 'DeclarAttribute']"/>
    <xsl:call-template name="Content">
      <xsl:with-param name="Kind" select="substring('ExtractPassport', 1 + 7 * starts-with(local-name(), 'KP'), 7 + starts-with(local-name(), 'KP'))"/>
      <xsl:with-param name="Number" select="concat($Cert/*[local-name() = 'Number'], substring($Declaration/@ExtractNumber, 1, 1000 * not($Cert/*[local-name() = 'Number'])))"/>
      <xsl:with-param name="Date" select="($Cert/*[local-name() = 'Date'] | *[local-name() = 'eDocument']/*[local-name() = 'Sender']/@Date_Upload
          | $Declaration/@ExtractDate)[normalize-space() != ''][1]"/>
      <xsl:with-param name="Organisation" select="concat($Cert/*[local-name() = 'Organization'], substring($Declaration/@Registrator, 1, 1000 * not($Cert/*[local-name() = 'Organization'])))"/>
      <xsl:with-param name="Objects">
        <xsl:apply-templates select="(*[local-name() = 'Parcels']/*[local-name() = 'Parcel'] | *[local-name() = 'Parcel']
            | *[local-name() = 'Realty']/* | *[local-name() = 'Object'][*[local-name() = 'CadastralNumber']])[1]" mode="object">
          <xsl:with-param name="Register" select="*[local-name() = 'ReestrExtract']/*[local-name() = 'ExtractObjectRight']
              /*[local-name() = 'ExtractObject']/*[local-name() = 'ObjectRight']"/>
        </xsl:apply-templates>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Old extracts and passports of a parcel, with every level of the territory above it. -->
  <xsl:template match="/Region_Cadastr_Vidimus_KV | /Region_Cadastr_Vidimus_KP" mode="document">
    <xsl:variable name="Cert" select="Package/Certification_Doc"/>
    <xsl:call-template name="Content">
      <xsl:with-param name="Kind" select="substring('ExtractPassport', 1 + 7 * (local-name() = 'Region_Cadastr_Vidimus_KP'), 7 + (local-name() = 'Region_Cadastr_Vidimus_KP'))"/>
      <xsl:with-param name="Number" select="$Cert/Number"/>
      <xsl:with-param name="Date" select="concat($Cert/Date, substring(eDocument/Sender/@Date_Upload, 1, 10 * not($Cert/Date)))"/>
      <xsl:with-param name="Organisation" select="$Cert/Organization"/>
      <xsl:with-param name="Objects">
        <xsl:apply-templates select="Package/Federal/Cadastral_Regions/Cadastral_Region/Cadastral_Districts/Cadastral_District
            /Cadastral_Blocks/Cadastral_Block/Parcels/Parcel" mode="object"/>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- The register's extracts about one object. -->
  <xsl:template match="/*[starts-with(local-name(), 'extract_about_property_') or starts-with(local-name(), 'extract_base_params_')
      or local-name() = 'extract_transfer_rights_property' or local-name() = 'extract_cadastral_value_property']" mode="document">
    <xsl:call-template name="Statement">
      <xsl:with-param name="Kind" select="'Extract'"/>
      <xsl:with-param name="Objects">
        <xsl:apply-templates select="*[substring(local-name(), string-length(local-name()) - 6) = '_record'][object][1]" mode="record">
          <xsl:with-param name="Rights" select="right_records/right_record"/>
          <xsl:with-param name="Restrictions" select="restrict_records/restrict_record"/>
        </xsl:apply-templates>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- The register's extracts about a boundary or a zone: the boundary or zone is the one object. -->
  <xsl:template match="/extract_about_boundary | /extract_about_zone" mode="document">
    <xsl:call-template name="Statement">
      <xsl:with-param name="Kind" select="'Extract'"/>
      <xsl:with-param name="Objects">
        <xsl:apply-templates select="*[substring(local-name(), string-length(local-name()) - 6) = '_record']/*[reg_numb_border]
            | *[substring(local-name(), string-length(local-name()) - 6) = '_record'][b_object_zones_and_territories]" mode="record-zone">
          <xsl:with-param name="Kind" select="substring('BoundaryZone', 1 + 8 * (local-name() = 'extract_about_zone'), 8 - 4 * (local-name() = 'extract_about_zone'))"/>
        </xsl:apply-templates>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts of the old rights register (EGRP). -->
  <xsl:template match="/*[ReestrExtract][namespace-uri() = '']" mode="document" priority="-0.25">
    <xsl:variable name="Declaration" select="ReestrExtract/DeclarAttribute"/>
    <xsl:call-template name="Content">
      <xsl:with-param name="Kind" select="'RightsExtract'"/>
      <xsl:with-param name="Number" select="$Declaration/@ExtractNumber"/>
      <xsl:with-param name="Date" select="$Declaration/@ExtractDate"/>
      <xsl:with-param name="Organisation" select="$Declaration/@Registrator"/>
      <xsl:with-param name="Objects">
        <xsl:for-each select="ReestrExtract/ExtractObjectRight/ExtractObject/ObjectRight">
          <xsl:variable name="Desc" select="ObjectDesc"/>
          <object kind="{substring('ParcelOther', 1 + 6 * ($Desc/ObjectType != '002001001000'), 6 - ($Desc/ObjectType != '002001001000'))}"
              number="{normalize-space($Desc/CadastralNumber)}">
            <xsl:call-template name="CodedAttributes">
              <xsl:with-param name="Prefix" select="'type'"/>
              <xsl:with-param name="Dictionary" select="'realty'"/>
              <xsl:with-param name="Code" select="$Desc/ObjectType"/>
              <xsl:with-param name="Text" select="$Desc/ObjectTypeText"/>
            </xsl:call-template>
            <address full="{normalize-space($Desc/Address/Content)}"/>
            <area value="{normalize-space($Desc/Area/Area)}" unit-code="{normalize-space($Desc/Area/Unit)}">
              <xsl:attribute name="unit"><xsl:call-template name="Unit"><xsl:with-param name="Code" select="$Desc/Area/Unit"/></xsl:call-template></xsl:attribute>
            </area>
            <xsl:call-template name="RegisterRights">
              <xsl:with-param name="Register" select="."/>
            </xsl:call-template>
          </object>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- ===================================================================================== the document -->

  <xsl:template name="Content">
    <xsl:param name="Kind"/>
    <xsl:param name="Number"/>
    <xsl:param name="Date"/>
    <xsl:param name="Organisation"/>
    <xsl:param name="Objects"/>
    <content family="{local-name()}" kind="{$Kind}" number="{normalize-space($Number)}" organisation="{normalize-space($Organisation)}">
      <xsl:attribute name="version">
        <xsl:call-template name="Version"/>
      </xsl:attribute>
      <xsl:attribute name="date">
        <xsl:call-template name="Date"><xsl:with-param name="Text" select="$Date"/></xsl:call-template>
      </xsl:attribute>
      <xsl:copy-of select="$Objects"/>
    </content>
  </xsl:template>

  <!-- The register's layout: the requisites of the statement. -->
  <xsl:template name="Statement">
    <xsl:param name="Kind"/>
    <xsl:param name="Objects"/>
    <xsl:variable name="Top" select="details_statement/group_top_requisites"/>
    <xsl:call-template name="Content">
      <xsl:with-param name="Kind" select="$Kind"/>
      <xsl:with-param name="Number" select="$Top/registration_number"/>
      <xsl:with-param name="Date" select="$Top/date_formation"/>
      <xsl:with-param name="Organisation" select="$Top/organ_registr_rights"/>
      <xsl:with-param name="Objects" select="$Objects"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The last step of the namespace (7.0.1), else the version the document states. -->
  <xsl:template name="Version">
    <xsl:variable name="Namespace" select="namespace-uri()"/>
    <xsl:choose>
      <xsl:when test="$Namespace != ''">
        <xsl:call-template name="LastStep"><xsl:with-param name="Text" select="$Namespace"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="normalize-space((@Version | eDocument/@Version | *[local-name() = 'eDocument']/@Version)[1])"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="LastStep">
    <xsl:param name="Text"/>
    <xsl:choose>
      <xsl:when test="contains($Text, '/')">
        <xsl:call-template name="LastStep"><xsl:with-param name="Text" select="substring-after($Text, '/')"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$Text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===================================================================================== objects of the old schemas -->

  <!-- A parcel, building, construction, unfinished object, room or parking space; the element names the kind. -->
  <xsl:template match="*" mode="object">
    <xsl:param name="Register" select="/.."/>
    <xsl:param name="Block" select="''"/>
    <xsl:variable name="Name" select="local-name()"/>
    <xsl:variable name="Address" select="*[local-name() = 'Location']/*[local-name() = 'Address'] | *[local-name() = 'Address']"/>
    <xsl:variable name="TypeCode" select="normalize-space(*[local-name() = 'ObjectType'])"/>
    <object number="{normalize-space(@CadastralNumber | *[local-name() = 'CadastralNumber'][$Name = 'Object'])}">
      <xsl:call-template name="InBlock"><xsl:with-param name="Block" select="$Block"/></xsl:call-template>
      <xsl:attribute name="kind">
        <xsl:call-template name="Kind">
          <xsl:with-param name="Name" select="$Name"/>
          <xsl:with-param name="TypeCode" select="$TypeCode"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Prefix" select="'type'"/>
        <xsl:with-param name="Dictionary" select="'realty'"/>
        <xsl:with-param name="Code" select="concat($TypeCode, substring('002001001000', 1, 12 * ($TypeCode = '' and $Name = 'Parcel')))"/>
      </xsl:call-template>
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Prefix" select="'status'"/>
        <xsl:with-param name="Dictionary" select="'state'"/>
        <xsl:with-param name="Code" select="@State"/>
      </xsl:call-template>
      <xsl:attribute name="registered">
        <xsl:call-template name="Date"><xsl:with-param name="Text" select="@DateCreated"/></xsl:call-template>
      </xsl:attribute>
      <xsl:call-template name="Address">
        <xsl:with-param name="Address" select="$Address"/>
      </xsl:call-template>
      <xsl:call-template name="ObjectArea"/>
      <xsl:variable name="Category" select="*[local-name() = 'Category']"/>
      <xsl:if test="$Category">
        <category>
          <xsl:call-template name="CodedAttributes">
            <xsl:with-param name="Dictionary" select="'category'"/>
            <xsl:with-param name="Code" select="concat($Category, $Category/@Category)"/>
          </xsl:call-template>
        </category>
      </xsl:if>
      <xsl:call-template name="ObjectUse"/>
      <xsl:variable name="Cost" select="*[local-name() = 'CadastralCost']"/>
      <xsl:if test="$Cost">
        <value amount="{normalize-space($Cost/@Value)}">
          <xsl:attribute name="date">
            <xsl:call-template name="Date">
              <xsl:with-param name="Text" select="($Cost/@DateValuation | $Cost/@DateEntering | $Cost/@ApplicationDate)[1]"/>
            </xsl:call-template>
          </xsl:attribute>
        </value>
      </xsl:if>
      <xsl:for-each select="*[local-name() = 'InnerCadastralNumbers']/* | *[local-name() = 'Flats']/*/@CadastralNumber
          | *[local-name() = 'CarParkingSpaces']/*/@CadastralNumber">
        <inner number="{normalize-space(.)}"/>
      </xsl:for-each>
      <xsl:for-each select="*[local-name() = 'ParentCadastralNumbers']/* | *[local-name() = 'ParentOKS']/*[local-name() = 'CadastralNumberOKS']
          | *[local-name() = 'CadastralNumberOKS']">
        <parent number="{normalize-space(.)}"/>
      </xsl:for-each>
      <xsl:call-template name="Rights">
        <xsl:with-param name="Register" select="$Register"/>
      </xsl:call-template>
      <xsl:if test="$Contours != 0">
        <xsl:call-template name="ObjectContours"/>
      </xsl:if>
    </object>
  </xsl:template>

  <!-- The model's kind: from the element name of the old schemas, else from the object type's code. -->
  <xsl:template name="Kind">
    <xsl:param name="Name"/>
    <xsl:param name="TypeCode"/>
    <xsl:choose>
      <xsl:when test="$Name = 'Parcel' or $TypeCode = '002001001000'">Parcel</xsl:when>
      <xsl:when test="$Name = 'Building' or $TypeCode = '002001002000'">Building</xsl:when>
      <xsl:when test="$Name = 'Construction' or $TypeCode = '002001004000'">Construction</xsl:when>
      <xsl:when test="$Name = 'Uncompleted' or $TypeCode = '002001005000'">Unfinished</xsl:when>
      <xsl:when test="$Name = 'Flat' or $Name = 'CarParkingSpace' or $TypeCode = '002001003000' or $TypeCode = '002001009000'">Room</xsl:when>
      <xsl:otherwise>Other</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A parcel's area is an element with its unit; a building's a bare number of square metres; a construction
       may state its area only as a key parameter. -->
  <xsl:template name="ObjectArea">
    <xsl:variable name="Area" select="(*[local-name() = 'Area'] | *[local-name() = 'Areas']/*[local-name() = 'Area'])[1]"/>
    <xsl:variable name="Parameter" select="*[local-name() = 'KeyParameters']/*[local-name() = 'KeyParameter'][@Type = '05' or @Type = '06'][1]"/>
    <xsl:choose>
      <xsl:when test="$Area/*">
        <xsl:call-template name="AreaElement">
          <xsl:with-param name="Value" select="$Area/*[local-name() = 'Area']"/>
          <xsl:with-param name="Unit" select="$Area/*[local-name() = 'Unit']"/>
          <xsl:with-param name="Inaccuracy" select="$Area/*[local-name() = 'Inaccuracy' or local-name() = 'Innccuracy']"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="normalize-space($Area) != ''">
        <xsl:call-template name="AreaElement">
          <xsl:with-param name="Value" select="$Area"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$Parameter">
        <xsl:call-template name="AreaElement">
          <xsl:with-param name="Value" select="$Parameter/@Value"/>
        </xsl:call-template>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="AreaElement">
    <xsl:param name="Value"/>
    <xsl:param name="Unit" select="'055'"/>
    <xsl:param name="Inaccuracy" select="''"/>
    <area value="{normalize-space($Value)}" unit-code="{normalize-space($Unit)}" inaccuracy="{normalize-space($Inaccuracy)}">
      <xsl:attribute name="unit"><xsl:call-template name="Unit"><xsl:with-param name="Code" select="$Unit"/></xsl:call-template></xsl:attribute>
    </area>
  </xsl:template>

  <!-- A parcel's permitted use: the document's words, else the words of its code; a building's or a room's
       purpose in the same place. -->
  <xsl:template name="ObjectUse">
    <xsl:variable name="Use" select="*[local-name() = 'Utilization']"/>
    <xsl:variable name="Purpose" select="*[local-name() = 'AssignationBuilding'] | *[local-name() = 'Assignation']/*[local-name() = 'AssignationCode']"/>
    <xsl:variable name="PurposeText" select="*[local-name() = 'AssignationName'] | *[local-name() = 'Assignation'][not(*)]"/>
    <xsl:choose>
      <xsl:when test="$Use">
        <use>
          <xsl:call-template name="CodedAttributes">
            <xsl:with-param name="Dictionary" select="'use'"/>
            <xsl:with-param name="Code" select="$Use/@Utilization"/>
            <xsl:with-param name="Text" select="($Use/@ByDoc | $Use/@PermittedUseText)[normalize-space() != ''][1] | $Use[not(@ByDoc or @PermittedUseText)][normalize-space() != '']"/>
            <xsl:with-param name="PreferText" select="true()"/>
          </xsl:call-template>
        </use>
      </xsl:when>
      <xsl:when test="$Purpose or $PurposeText">
        <use>
          <xsl:call-template name="CodedAttributes">
            <xsl:with-param name="Dictionary" select="'purpose'"/>
            <xsl:with-param name="Code" select="$Purpose"/>
            <xsl:with-param name="Text" select="$PurposeText"/>
          </xsl:call-template>
        </use>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

  <!-- The address as the document words it, else put together from its parts; the region's words from the
       code the document gives; the district as the document names it. -->
  <xsl:template name="Address">
    <xsl:param name="Address"/>
    <xsl:variable name="Note" select="$Address/*[local-name() = 'Note']"/>
    <xsl:variable name="District" select="$Address/*[local-name() = 'District']"/>
    <address>
      <xsl:attribute name="full">
        <xsl:choose>
          <xsl:when test="normalize-space($Note) != ''"><xsl:value-of select="normalize-space($Note)"/></xsl:when>
          <xsl:otherwise>
            <xsl:for-each select="$Address/*[@Name or @Value]">
              <xsl:if test="position() > 1">, </xsl:if>
              <xsl:value-of select="normalize-space(concat(@Type, ' ', @Name, @Value))"/>
            </xsl:for-each>
            <xsl:if test="normalize-space($Address/*[local-name() = 'Other']) != ''">
              <xsl:if test="$Address/*[@Name or @Value]">, </xsl:if>
              <xsl:value-of select="normalize-space($Address/*[local-name() = 'Other'])"/>
            </xsl:if>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:attribute name="region">
        <xsl:call-template name="Word">
          <xsl:with-param name="Dictionary" select="'region'"/>
          <xsl:with-param name="Code" select="$Address/*[local-name() = 'Region']"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:attribute name="district">
        <xsl:value-of select="normalize-space(concat($District/@Type, ' ', $District/@Name))"/>
      </xsl:attribute>
    </address>
  </xsl:template>

  <!-- ===================================================================================== rights -->

  <!-- The register's block names the holders; without it the object's own list stands. Encumbrances of the
       object's parts belong to the object. -->
  <xsl:template name="Rights">
    <xsl:param name="Register"/>
    <xsl:variable name="Parts" select="*[local-name() = 'SubParcels']/*[local-name() = 'SubParcel']"/>
    <xsl:variable name="PartEncumbrances" select="$Parts/*[local-name() = 'Encumbrance']
        | $Parts/*[local-name() = 'Encumbrances']/*[local-name() = 'Encumbrance']"/>
    <xsl:choose>
      <xsl:when test="$Register/*[local-name() = 'Right']">
        <xsl:call-template name="RegisterRights">
          <xsl:with-param name="Register" select="$Register"/>
        </xsl:call-template>
        <xsl:apply-templates select="$PartEncumbrances" mode="encumbrance"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:for-each select="*[local-name() = 'Rights']/*[local-name() = 'Right']">
          <right>
            <xsl:call-template name="CodedAttributes">
              <xsl:with-param name="Dictionary" select="'right'"/>
              <xsl:with-param name="Code" select="*[local-name() = 'Type']"/>
              <xsl:with-param name="Text" select="*[local-name() = 'Name']"/>
              <xsl:with-param name="PreferText" select="true()"/>
            </xsl:call-template>
            <xsl:call-template name="Registration">
              <xsl:with-param name="Registration" select="*[local-name() = 'Registration']"/>
            </xsl:call-template>
            <xsl:apply-templates select="*[local-name() = 'Owners']/*[local-name() = 'Owner']" mode="holder">
              <xsl:with-param name="Share">
                <xsl:call-template name="Share"><xsl:with-param name="Of" select="."/></xsl:call-template>
              </xsl:with-param>
            </xsl:apply-templates>
          </right>
        </xsl:for-each>
        <xsl:apply-templates select="*[local-name() = 'Encumbrances']/*[local-name() = 'Encumbrance'] | $PartEncumbrances" mode="encumbrance"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The register's block: a right per registration, its holder beside it; an encumbrance of the whole object
       repeated under every share's right is taken once. -->
  <xsl:template name="RegisterRights">
    <xsl:param name="Register"/>
    <xsl:for-each select="$Register/*[local-name() = 'Right'][*[local-name() = 'Registration']]">
      <xsl:variable name="Registration" select="*[local-name() = 'Registration']"/>
      <right>
        <xsl:call-template name="CodedAttributes">
          <xsl:with-param name="Dictionary" select="'right'"/>
          <xsl:with-param name="Code" select="$Registration/*[local-name() = 'Type']"/>
          <xsl:with-param name="Text" select="substring-before(concat($Registration/*[local-name() = 'Name'], ','), ',')"/>
        </xsl:call-template>
        <xsl:call-template name="Registration">
          <xsl:with-param name="Registration" select="$Registration"/>
        </xsl:call-template>
        <xsl:apply-templates select="*[local-name() = 'Owner']" mode="holder">
          <xsl:with-param name="Share">
            <xsl:call-template name="Share"><xsl:with-param name="Of" select="$Registration"/></xsl:call-template>
          </xsl:with-param>
        </xsl:apply-templates>
      </right>
    </xsl:for-each>
    <xsl:apply-templates select="$Register/*[local-name() = 'Right']/*[local-name() = 'Encumbrance'][normalize-space(*[local-name() = 'RegNumber']) = ''
        or not(*[local-name() = 'RegNumber'] = ../preceding-sibling::*[local-name() = 'Right']/*[local-name() = 'Encumbrance']/*[local-name() = 'RegNumber'])]"
        mode="encumbrance"/>
  </xsl:template>

  <!-- A share as a fraction's parts (Numerator, Denominator) or in words. -->
  <xsl:template name="Share">
    <xsl:param name="Of"/>
    <xsl:variable name="Share" select="$Of/*[local-name() = 'Share']"/>
    <xsl:choose>
      <xsl:when test="$Share/@Numerator"><xsl:value-of select="concat($Share/@Numerator, '/', $Share/@Denominator)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($Of/*[local-name() = 'ShareText'] | $Share)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="Registration">
    <xsl:param name="Registration"/>
    <xsl:attribute name="number"><xsl:value-of select="normalize-space($Registration/*[local-name() = 'RegNumber'])"/></xsl:attribute>
    <xsl:attribute name="date">
      <xsl:call-template name="Date"><xsl:with-param name="Text" select="$Registration/*[local-name() = 'RegDate']"/></xsl:call-template>
    </xsl:attribute>
  </xsl:template>

  <xsl:template match="*" mode="encumbrance">
    <xsl:variable name="Registration" select="*[local-name() = 'Registration'] | self::*[*[local-name() = 'RegNumber']]"/>
    <xsl:variable name="Duration" select="*[local-name() = 'Duration']"/>
    <encumbrance>
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Dictionary" select="'encumbrance'"/>
        <xsl:with-param name="Code" select="*[local-name() = 'Type']"/>
        <xsl:with-param name="Text" select="*[local-name() = 'Name']"/>
        <xsl:with-param name="PreferText" select="true()"/>
      </xsl:call-template>
      <xsl:attribute name="number">
        <xsl:value-of select="normalize-space(($Registration/*[local-name() = 'RegNumber'] | *[local-name() = 'AccountNumber'])[1])"/>
      </xsl:attribute>
      <xsl:attribute name="date">
        <xsl:call-template name="Date"><xsl:with-param name="Text" select="$Registration/*[local-name() = 'RegDate']"/></xsl:call-template>
      </xsl:attribute>
      <xsl:attribute name="term">
        <xsl:call-template name="Term">
          <xsl:with-param name="Text" select="$Duration/*[local-name() = 'Term']"/>
          <xsl:with-param name="Start" select="$Duration/*[local-name() = 'Started']"/>
          <xsl:with-param name="End" select="$Duration/*[local-name() = 'Stopped']"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:apply-templates select="*[local-name() = 'Owner'] | *[local-name() = 'OwnersRestrictionInFavorem']/*
          | *[local-name() = 'Owner_Restriction_InFavorem']" mode="holder"/>
    </encumbrance>
  </xsl:template>

  <!-- A holder of the old schemas: a person by the parts of the name, an organisation or a public body by its name. -->
  <xsl:template match="*" mode="holder">
    <xsl:param name="Share" select="''"/>
    <xsl:variable name="Who" select="(*[local-name() = 'Person' or local-name() = 'Organization' or local-name() = 'Governance'
        or local-name() = 'Foreign_Organization'] | self::*[not(*[local-name() = 'Person' or local-name() = 'Organization'
        or local-name() = 'Governance' or local-name() = 'Foreign_Organization'])])[1]"/>
    <xsl:variable name="Fio" select="$Who/*[local-name() = 'FIO']"/>
    <xsl:variable name="Parts" select="normalize-space(concat($Who/*[local-name() = 'FamilyName'] | $Fio/*[local-name() = 'Surname'], ' ',
        $Who/*[local-name() = 'FirstName'] | $Fio/*[local-name() = 'First'], ' ', $Who/*[local-name() = 'Patronymic'] | $Fio/*[local-name() = 'Patronymic']))"/>
    <xsl:variable name="Name">
      <xsl:choose>
        <xsl:when test="$Parts != ''"><xsl:value-of select="$Parts"/></xsl:when>
        <xsl:when test="normalize-space($Who/*[local-name() = 'Name']) != ''"><xsl:value-of select="normalize-space($Who/*[local-name() = 'Name'])"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="normalize-space($Who/*[local-name() = 'Content'])"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="$Name != ''">
      <holder name="{$Name}" share="{normalize-space($Share)}">
        <xsl:attribute name="type">
          <xsl:choose>
            <xsl:when test="local-name($Who) = 'Person'">Person</xsl:when>
            <xsl:when test="local-name($Who) = 'Organization' or local-name($Who) = 'Foreign_Organization'">Organisation</xsl:when>
            <xsl:when test="local-name($Who) = 'Governance'">PublicBody</xsl:when>
            <xsl:otherwise>Other</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </holder>
    </xsl:if>
  </xsl:template>

  <!-- ===================================================================================== blocks of a plan -->

  <!-- The plan's block that lists an object; the block's objects inside are those that name it. -->
  <xsl:template name="InBlock">
    <xsl:param name="Block"/>
    <xsl:if test="normalize-space($Block) != ''">
      <xsl:attribute name="block"><xsl:value-of select="normalize-space($Block)"/></xsl:attribute>
    </xsl:if>
  </xsl:template>

  <!-- A block of the old plans: its number, its area (an element or, in v08, attributes), its boundary. -->
  <xsl:template match="*" mode="block">
    <xsl:variable name="Area" select="*[local-name() = 'Area']"/>
    <object kind="Block" number="{normalize-space(@CadastralNumber)}">
      <xsl:if test="$Area">
        <xsl:call-template name="AreaElement">
          <xsl:with-param name="Value" select="$Area/*[local-name() = 'Total'] | $Area/@Total"/>
          <xsl:with-param name="Unit" select="$Area/*[local-name() = 'Unit'] | $Area/@Unit"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:if test="$Contours != 0">
        <xsl:for-each select="*[local-name() = 'SpatialData']/*[local-name() = 'EntitySpatial' or local-name() = 'Entity_Spatial']">
          <xsl:call-template name="Contour"/>
        </xsl:for-each>
        <!-- The block's systems, for the contours of objects read before them. -->
        <xsl:for-each select="*[local-name() = 'CoordSystems']/* | *[local-name() = 'Coord_Systems']/* | *[local-name() = 'Coord_System']">
          <system id="{normalize-space(@CsId | @Cs_Id)}" name="{normalize-space(@Name)}"/>
        </xsl:for-each>
      </xsl:if>
    </object>
  </xsl:template>

  <!-- A block of the register's plan. -->
  <xsl:template match="*" mode="record-block">
    <object kind="Block" number="{normalize-space(cadastral_number)}">
      <xsl:if test="area_quarter">
        <xsl:call-template name="AreaElement">
          <xsl:with-param name="Value" select="area_quarter/area"/>
          <xsl:with-param name="Unit" select="area_quarter/unit"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:if test="$Contours != 0">
        <xsl:for-each select="spatial_data[entity_spatial]">
          <xsl:call-template name="RecordContour"/>
        </xsl:for-each>
      </xsl:if>
    </object>
  </xsl:template>

  <!-- ===================================================================================== zones of the old plans -->

  <xsl:template match="*" mode="zone">
    <object kind="Zone" number="{normalize-space(*[local-name() = 'AccountNumber'])}">
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Prefix" select="'type'"/>
        <xsl:with-param name="Text" select="*[local-name() = 'Description']"/>
      </xsl:call-template>
      <xsl:if test="$Contours != 0">
        <xsl:call-template name="ObjectContours"/>
      </xsl:if>
    </object>
  </xsl:template>

  <!-- A plan's boundary (of a municipality, a settlement, …): its account number, its name in the type's words,
       each of its Boundaries/Boundary a contour. Read beside the zones, so that both come in the document's order
       as they do when a plan is read in pieces. -->
  <xsl:template match="*[local-name() = 'Bound']" mode="zone">
    <object kind="Boundary" number="{normalize-space(*[local-name() = 'AccountNumber'])}">
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Prefix" select="'type'"/>
        <xsl:with-param name="Text" select="(*[local-name() = 'Description'] | *[substring(local-name(), string-length(local-name()) - 7) = 'Boundary']
            /*[local-name() = 'Name'])[normalize-space() != ''][1]"/>
      </xsl:call-template>
      <xsl:if test="$Contours != 0">
        <xsl:for-each select="*[local-name() = 'Boundaries']/*[local-name() = 'Boundary']/*[local-name() = 'EntitySpatial' or local-name() = 'Entity_Spatial']">
          <xsl:call-template name="Contour"/>
        </xsl:for-each>
      </xsl:if>
    </object>
  </xsl:template>

  <!-- ===================================================================================== the register's records -->

  <xsl:template match="*" mode="record">
    <xsl:param name="Rights" select="/.."/>
    <xsl:param name="Block" select="''"/>
    <xsl:param name="Restrictions" select="/.."/>
    <xsl:variable name="Params" select="params"/>
    <xsl:variable name="Common" select="object/common_data"/>
    <xsl:variable name="Record" select="substring-before(local-name(), '_record')"/>
    <xsl:variable name="Fias" select="address_location/address/address_fias"/>
    <object number="{normalize-space($Common/cad_number)}">
      <xsl:call-template name="InBlock"><xsl:with-param name="Block" select="$Block"/></xsl:call-template>
      <xsl:attribute name="kind">
        <xsl:call-template name="Kind">
          <xsl:with-param name="Name" select="substring('Parcel', 1, 6 * ($Record = 'land'))"/>
          <xsl:with-param name="TypeCode" select="normalize-space($Common/type/code)"/>
        </xsl:call-template>
      </xsl:attribute>
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Prefix" select="'type'"/>
        <xsl:with-param name="Dictionary" select="'realty'"/>
        <xsl:with-param name="Code" select="$Common/type/code"/>
        <xsl:with-param name="Text" select="$Common/type/value"/>
      </xsl:call-template>
      <xsl:variable name="Status" select="(status | $Common/status)[1]"/>
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Prefix" select="'status'"/>
        <xsl:with-param name="Dictionary" select="'state'"/>
        <xsl:with-param name="Code" select="$Status/code"/>
        <xsl:with-param name="Text" select="$Status/value"/>
      </xsl:call-template>
      <xsl:attribute name="registered">
        <xsl:call-template name="Date"><xsl:with-param name="Text" select="record_info/registration_date"/></xsl:call-template>
      </xsl:attribute>
      <address full="{normalize-space(address_location/address/readable_address)}"
          district="{normalize-space(concat($Fias/level_settlement/district/type_district, ' ', $Fias/level_settlement/district/name_district))}">
        <xsl:attribute name="region">
          <xsl:call-template name="CodedWords">
            <xsl:with-param name="Dictionary" select="'region'"/>
            <xsl:with-param name="Code" select="$Fias/level_settlement/region/code"/>
            <xsl:with-param name="Text" select="$Fias/level_settlement/region/value"/>
          </xsl:call-template>
        </xsl:attribute>
      </address>
      <xsl:variable name="Area" select="$Params/area"/>
      <xsl:choose>
        <xsl:when test="$Area/value">
          <xsl:call-template name="AreaElement">
            <xsl:with-param name="Value" select="$Area/value"/>
            <xsl:with-param name="Inaccuracy" select="$Area/inaccuracy"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="normalize-space($Area | $Params/base_parameters/base_parameter/area) != ''">
          <xsl:call-template name="AreaElement">
            <xsl:with-param name="Value" select="($Area | $Params/base_parameters/base_parameter/area)[1]"/>
          </xsl:call-template>
        </xsl:when>
      </xsl:choose>
      <xsl:if test="$Params/category/type">
        <category>
          <xsl:call-template name="CodedAttributes">
            <xsl:with-param name="Dictionary" select="'category'"/>
            <xsl:with-param name="Code" select="$Params/category/type/code"/>
            <xsl:with-param name="Text" select="$Params/category/type/value"/>
          </xsl:call-template>
        </category>
      </xsl:if>
      <xsl:variable name="Use" select="$Params/permitted_use/permitted_use_established"/>
      <xsl:variable name="LandUse" select="($Use/land_use | $Use/land_use_mer)[1]"/>
      <xsl:choose>
        <xsl:when test="$Use">
          <use>
            <xsl:call-template name="CodedAttributes">
              <xsl:with-param name="Dictionary" select="'use'"/>
              <xsl:with-param name="Code" select="$LandUse/code"/>
              <xsl:with-param name="Text" select="($Use/by_document[normalize-space() != ''] | $LandUse/value)[1]"/>
              <xsl:with-param name="PreferText" select="true()"/>
            </xsl:call-template>
          </use>
        </xsl:when>
        <xsl:when test="$Params/purpose">
          <use>
            <xsl:call-template name="CodedAttributes">
              <xsl:with-param name="Dictionary" select="'purpose'"/>
              <xsl:with-param name="Code" select="$Params/purpose/code"/>
              <xsl:with-param name="Text" select="$Params/purpose/value | $Params/purpose[not(*)]"/>
            </xsl:call-template>
          </use>
        </xsl:when>
      </xsl:choose>
      <xsl:if test="normalize-space(cost/value) != ''">
        <value amount="{normalize-space(cost/value)}"/>
      </xsl:if>
      <xsl:for-each select="cad_links/room_cad_numbers/room_cad_number/cad_number
          | cad_links/car_parking_space_cad_numbers/car_parking_space_cad_number/cad_number
          | cad_links/included_objects/included_object/cad_number | cad_links/included_cad_numbers/included_cad_number/cad_number">
        <inner number="{normalize-space(.)}"/>
      </xsl:for-each>
      <xsl:for-each select="cad_links/land_cad_numbers/land_cad_number/cad_number | cad_links/parent_cad_number/cad_number">
        <parent number="{normalize-space(.)}"/>
      </xsl:for-each>
      <xsl:for-each select="$Rights">
        <xsl:variable name="Data" select="right_data"/>
        <right number="{normalize-space($Data/right_number)}">
          <xsl:call-template name="CodedAttributes">
            <xsl:with-param name="Dictionary" select="'right'"/>
            <xsl:with-param name="Code" select="$Data/right_type/code"/>
            <xsl:with-param name="Text" select="$Data/right_type/value"/>
          </xsl:call-template>
          <xsl:attribute name="date">
            <xsl:call-template name="Date"><xsl:with-param name="Text" select="record_info/registration_date"/></xsl:call-template>
          </xsl:attribute>
          <xsl:variable name="Share">
            <xsl:for-each select="$Data/shares/share">
              <xsl:if test="position() > 1">, </xsl:if>
              <xsl:value-of select="concat(numerator, '/', denominator)"/>
            </xsl:for-each>
            <xsl:value-of select="normalize-space($Data/share_description)"/>
          </xsl:variable>
          <xsl:apply-templates select="right_holders/right_holder" mode="record-holder">
            <xsl:with-param name="Share" select="$Share"/>
          </xsl:apply-templates>
        </right>
      </xsl:for-each>
      <xsl:for-each select="$Restrictions">
        <xsl:variable name="Data" select="restrictions_encumbrances_data"/>
        <xsl:variable name="Period" select="$Data/period/period_info"/>
        <encumbrance number="{normalize-space($Data/restriction_encumbrance_number)}">
          <xsl:call-template name="CodedAttributes">
            <xsl:with-param name="Dictionary" select="'encumbrance'"/>
            <xsl:with-param name="Code" select="$Data/restriction_encumbrance_type/code"/>
            <xsl:with-param name="Text" select="$Data/restriction_encumbrance_type/value"/>
          </xsl:call-template>
          <xsl:attribute name="date">
            <xsl:call-template name="Date"><xsl:with-param name="Text" select="record_info/registration_date"/></xsl:call-template>
          </xsl:attribute>
          <xsl:attribute name="term">
            <xsl:call-template name="Term">
              <xsl:with-param name="Text" select="$Period/deal_validity_time"/>
              <xsl:with-param name="Start" select="$Period/start_date"/>
              <xsl:with-param name="End" select="$Period/end_date"/>
            </xsl:call-template>
          </xsl:attribute>
          <xsl:apply-templates select="right_holders/right_holder" mode="record-holder"/>
        </encumbrance>
      </xsl:for-each>
      <xsl:if test="$Contours != 0">
        <xsl:for-each select="contours_location/contours/contour | contours/contour">
          <xsl:call-template name="RecordContour"/>
        </xsl:for-each>
      </xsl:if>
    </object>
  </xsl:template>

  <xsl:template match="*" mode="record-holder">
    <xsl:param name="Share" select="''"/>
    <xsl:variable name="Person" select="individual"/>
    <xsl:variable name="Name">
      <xsl:choose>
        <xsl:when test="$Person"><xsl:value-of select="normalize-space(concat($Person/surname, ' ', $Person/name, ' ', $Person/patronymic))"/></xsl:when>
        <xsl:otherwise>
          <xsl:value-of select="normalize-space((legal_entity/entity/*/name | public_formation/*/name | public_formation/*/*/name | another/*/name | another/*/*/name)[1])"/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:if test="$Name != ''">
      <holder name="{$Name}" share="{normalize-space($Share)}">
        <xsl:attribute name="type">
          <xsl:choose>
            <xsl:when test="$Person">Person</xsl:when>
            <xsl:when test="legal_entity">Organisation</xsl:when>
            <xsl:when test="public_formation">PublicBody</xsl:when>
            <xsl:otherwise>Other</xsl:otherwise>
          </xsl:choose>
        </xsl:attribute>
      </holder>
    </xsl:if>
  </xsl:template>

  <!-- A zone or a boundary of the register: its registry number, its type in words, its contours. -->
  <xsl:template match="*" mode="record-zone">
    <xsl:param name="Kind" select="'Zone'"/>
    <xsl:variable name="Object" select="(*[starts-with(local-name(), 'b_object_')]/b_object | self::*[reg_numb_border])[1]"/>
    <object kind="{$Kind}" number="{normalize-space($Object/reg_numb_border)}">
      <xsl:call-template name="CodedAttributes">
        <xsl:with-param name="Prefix" select="'type'"/>
        <xsl:with-param name="Code" select="$Object/type_boundary/code"/>
        <xsl:with-param name="Text" select="$Object/type_boundary/value"/>
      </xsl:call-template>
      <xsl:attribute name="registered">
        <xsl:call-template name="Date"><xsl:with-param name="Text" select="(record_info | ../record_info)[1]/registration_date"/></xsl:call-template>
      </xsl:attribute>
      <xsl:if test="$Contours != 0">
        <xsl:for-each select="b_contours_location/contours/contour | ../b_contours_location/contours/contour | contours_location/contours/contour">
          <xsl:call-template name="RecordContour"/>
        </xsl:for-each>
      </xsl:if>
    </object>
  </xsl:template>

  <!-- ===================================================================================== contours -->

  <!-- The old schemas: the object's own EntitySpatial is one contour (its first element the outer ring, the
       others holes); Contours/Contour are several. -->
  <xsl:template name="ObjectContours">
    <xsl:for-each select="*[local-name() = 'EntitySpatial' or local-name() = 'Entity_Spatial']">
      <xsl:call-template name="Contour"/>
    </xsl:for-each>
    <xsl:for-each select="*[local-name() = 'Contours']/*[local-name() = 'Contour']">
      <xsl:for-each select="*[local-name() = 'EntitySpatial' or local-name() = 'Entity_Spatial']">
        <xsl:call-template name="Contour">
          <xsl:with-param name="Number" select="../@NumberRecord | ../@Number_Record | ../@Number_PP"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="Contour">
    <xsl:param name="Number" select="''"/>
    <contour number="{normalize-space($Number)}" system="{normalize-space(key('System', @EntSys | @Ent_Sys)/@Name)}"
        system-id="{normalize-space(@EntSys | @Ent_Sys)}">
      <xsl:for-each select="*[local-name() = 'SpatialElement' or local-name() = 'Spatial_Element']">
        <ring>
          <xsl:for-each select="*[local-name() = 'SpelementUnit' or local-name() = 'Spelement_Unit']">
            <xsl:variable name="Ordinate" select="*[local-name() = 'Ordinate'][1]"/>
            <point n="{normalize-space(@SuNmb | @Su_Nmb)}" x="{normalize-space($Ordinate/@X)}" y="{normalize-space($Ordinate/@Y)}"
                accuracy="{normalize-space($Ordinate/@DeltaGeopoint | $Ordinate/@Delta_Geopoint)}"/>
          </xsl:for-each>
        </ring>
      </xsl:for-each>
    </contour>
  </xsl:template>

  <!-- The register's layout: contour/entity_spatial/spatials_elements/spatial_element/ordinates/ordinate. -->
  <xsl:template name="RecordContour">
    <xsl:variable name="Spatial" select="entity_spatial"/>
    <contour number="{normalize-space(number_pp)}" system="{normalize-space($Spatial/sk_id)}">
      <xsl:for-each select="$Spatial/spatials_elements/spatial_element">
        <ring>
          <xsl:for-each select="ordinates/ordinate">
            <point n="{normalize-space((num_geopoint | ord_nmb)[1])}" x="{normalize-space(x)}" y="{normalize-space(y)}"
                accuracy="{normalize-space(delta_geopoint)}"/>
          </xsl:for-each>
        </ring>
      </xsl:for-each>
    </contour>
  </xsl:template>

  <!-- ===================================================================================== values -->

  <!-- Attributes code and words (with a prefix: type-code and type) of a coded value. The names are written out
       because a computed name is compiled again at every call. -->
  <xsl:template name="CodedAttributes">
    <xsl:param name="Prefix" select="''"/>
    <xsl:param name="Dictionary" select="''"/>
    <xsl:param name="Code" select="''"/>
    <xsl:param name="Text" select="''"/>
    <xsl:param name="PreferText" select="false()"/>
    <xsl:choose>
      <xsl:when test="$Prefix = 'type'">
        <xsl:attribute name="type-code"><xsl:value-of select="normalize-space($Code)"/></xsl:attribute>
        <xsl:attribute name="type">
          <xsl:call-template name="CodedWords">
            <xsl:with-param name="Dictionary" select="$Dictionary"/>
            <xsl:with-param name="Code" select="$Code"/>
            <xsl:with-param name="Text" select="$Text"/>
            <xsl:with-param name="PreferText" select="$PreferText"/>
          </xsl:call-template>
        </xsl:attribute>
      </xsl:when>
      <xsl:when test="$Prefix = 'status'">
        <xsl:attribute name="status-code"><xsl:value-of select="normalize-space($Code)"/></xsl:attribute>
        <xsl:attribute name="status">
          <xsl:call-template name="CodedWords">
            <xsl:with-param name="Dictionary" select="$Dictionary"/>
            <xsl:with-param name="Code" select="$Code"/>
            <xsl:with-param name="Text" select="$Text"/>
            <xsl:with-param name="PreferText" select="$PreferText"/>
          </xsl:call-template>
        </xsl:attribute>
      </xsl:when>
      <xsl:otherwise>
        <xsl:attribute name="code"><xsl:value-of select="normalize-space($Code)"/></xsl:attribute>
        <xsl:attribute name="words">
          <xsl:call-template name="CodedWords">
            <xsl:with-param name="Dictionary" select="$Dictionary"/>
            <xsl:with-param name="Code" select="$Code"/>
            <xsl:with-param name="Text" select="$Text"/>
            <xsl:with-param name="PreferText" select="$PreferText"/>
          </xsl:call-template>
        </xsl:attribute>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The words of a coded value: the document's text when it is preferred or the dictionary has none, else the
       dictionary's; empty when neither has any. -->
  <xsl:template name="CodedWords">
    <xsl:param name="Dictionary"/>
    <xsl:param name="Code"/>
    <xsl:param name="Text" select="''"/>
    <xsl:param name="PreferText" select="false()"/>
    <xsl:variable name="Words" select="$Dictionaries[d:words/@of = $Dictionary]"/>
    <xsl:choose>
      <xsl:when test="$PreferText and normalize-space($Text) != ''"><xsl:value-of select="normalize-space($Text)"/></xsl:when>
      <xsl:when test="$Words">
        <xsl:variable name="Entry" select="concat($Dictionary, ' ', normalize-space($Code))"/>
        <!-- A key looks in the context node's document: the dictionary's. -->
        <xsl:for-each select="$Words">
          <xsl:variable name="Word" select="key('Words', $Entry)"/>
          <xsl:choose>
            <xsl:when test="$Word != ''"><xsl:value-of select="$Word"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="normalize-space($Text)"/></xsl:otherwise>
          </xsl:choose>
        </xsl:for-each>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($Text)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="Word">
    <xsl:param name="Dictionary"/>
    <xsl:param name="Code"/>
    <xsl:variable name="Entry" select="concat($Dictionary, ' ', normalize-space($Code))"/>
    <xsl:for-each select="$Dictionaries[d:words/@of = $Dictionary]">
      <xsl:value-of select="key('Words', $Entry)"/>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="Unit">
    <xsl:param name="Code"/>
    <xsl:call-template name="CodedWords">
      <xsl:with-param name="Dictionary" select="'unit'"/>
      <xsl:with-param name="Code" select="$Code"/>
      <xsl:with-param name="Text" select="$Code"/>
    </xsl:call-template>
  </xsl:template>

  <!-- yyyy-mm-dd: a time or zone after the date is dropped, dd.mm.yyyy is turned round. -->
  <xsl:template name="Date">
    <xsl:param name="Text"/>
    <xsl:variable name="Date" select="normalize-space($Text)"/>
    <xsl:choose>
      <xsl:when test="substring($Date, 3, 1) = '.' and substring($Date, 6, 1) = '.'">
        <xsl:value-of select="concat(substring($Date, 7, 4), '-', substring($Date, 4, 2), '-', substring($Date, 1, 2))"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="substring($Date, 1, 10)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A term as the document words it, else "с <start> по <end>" from its dates. -->
  <xsl:template name="Term">
    <xsl:param name="Text"/>
    <xsl:param name="Start"/>
    <xsl:param name="End"/>
    <xsl:choose>
      <xsl:when test="normalize-space($Text) != ''"><xsl:value-of select="normalize-space($Text)"/></xsl:when>
      <xsl:when test="normalize-space($Start) != '' or normalize-space($End) != ''">
        <xsl:if test="normalize-space($Start) != ''"><xsl:value-of select="concat('с ', normalize-space($Start))"/></xsl:if>
        <xsl:if test="normalize-space($Start) != '' and normalize-space($End) != ''"><xsl:text> </xsl:text></xsl:if>
        <xsl:if test="normalize-space($End) != ''"><xsl:value-of select="concat('по ', normalize-space($End))"/></xsl:if>
      </xsl:when>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
