<?xml version="1.0" encoding="UTF-8"?>
<!-- Turns a registry document into its document-info file; data/FORMATS.md lists the formats and their fields. -->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:kpt9="urn://x-artefacts-rosreestr-ru/outgoing/kpt/9.0.3"
    xmlns:kpt10="urn://x-artefacts-rosreestr-ru/outgoing/kpt/10.0.1"
    xmlns:kvzu6="urn://x-artefacts-rosreestr-ru/outgoing/kvzu/6.0.9"
    xmlns:kvzu7="urn://x-artefacts-rosreestr-ru/outgoing/kvzu/7.0.1"
    xmlns:kvoks2="urn://x-artefacts-rosreestr-ru/outgoing/kvoks/2.0.5"
    xmlns:kvoks3="urn://x-artefacts-rosreestr-ru/outgoing/kvoks/3.0.1"
    xmlns:kpzu5="urn://x-artefacts-rosreestr-ru/outgoing/kpzu/5.0.8"
    xmlns:kpzu6="urn://x-artefacts-rosreestr-ru/outgoing/kpzu/6.0.1"
    xmlns:kpoks3="urn://x-artefacts-rosreestr-ru/outgoing/kpoks/3.0.7"
    xmlns:kpoks4="urn://x-artefacts-rosreestr-ru/outgoing/kpoks/4.0.1"
    xmlns:cert="urn://x-artefacts-rosreestr-ru/commons/complex-types/certification-doc/1.0"
    xmlns:smev="urn://x-artefacts-smev-gov-ru/supplementary/commons/1.0.1"
    xmlns:landex="urn:landex:stylesheet"
    exclude-result-prefixes="kpt9 kpt10 kvzu6 kvzu7 kvoks2 kvoks3 kpzu5 kpzu6 kpoks3 kpoks4 cert smev landex">

  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <!-- Subtrees this stylesheet never reads, left out of the tree it is given (in any namespace): the geometry of
       every family, most of a plan's bytes. No path below may name them. -->
  <landex:unread element="EntitySpatial"/>
  <landex:unread element="Entity_Spatial"/>
  <landex:unread element="entity_spatial"/>
  <!-- A plan is read for its blocks' numbers, its certification and its objects' numbers: what its parcels and
       objects say besides, and its block's zones and bounds, are not read (an extract reads such names). -->
  <landex:unread element="Area" root="KPT"/>
  <landex:unread element="Name" root="KPT"/>
  <landex:unread element="Location" root="KPT"/>
  <landex:unread element="Category" root="KPT"/>
  <landex:unread element="Utilization" root="KPT"/>
  <landex:unread element="NaturalObjects" root="KPT"/>
  <landex:unread element="CadastralCost" root="KPT"/>
  <landex:unread element="SubParcels" root="KPT"/>
  <landex:unread element="Rights" root="KPT"/>
  <landex:unread element="Encumbrances" root="KPT"/>
  <landex:unread element="ParentCadastralNumbers" root="KPT"/>
  <landex:unread element="PrevCadastralNumbers" root="KPT"/>
  <landex:unread element="InnerCadastralNumbers" root="KPT"/>
  <landex:unread element="AllOffspringParcel" root="KPT"/>
  <landex:unread element="SpecialNote" root="KPT"/>
  <landex:unread element="Contours" root="KPT"/>
  <landex:unread element="CompositionEZ" root="KPT"/>
  <landex:unread element="Address" root="KPT"/>
  <landex:unread element="ObjectType" root="KPT"/>
  <landex:unread element="AssignationBuilding" root="KPT"/>
  <landex:unread element="KeyParameters" root="KPT"/>
  <landex:unread element="ElementsConstruct" root="KPT"/>
  <landex:unread element="Floors" root="KPT"/>
  <landex:unread element="Zones" root="KPT"/>
  <landex:unread element="Bounds" root="KPT"/>
  <landex:unread element="OMSPoints" root="KPT"/>
  <landex:unread element="CoordSystems" root="KPT"/>
  <landex:unread element="SpatialData" root="KPT"/>

  <!-- The version of this stylesheet; a document-info file without it is made again. -->
  <xsl:variable name="StylesheetVersion" select="'1.0'"/>

  <xsl:variable name="LF" select="'&#10;'"/>
  <xsl:variable name="Digits" select="'0123456789'"/>

  <!-- Only the document element is looked at; nothing walks the tree by default rules. -->
  <xsl:template match="/">
    <Landex Version="{$StylesheetVersion}">
      <xsl:apply-templates select="*" mode="document"/>
    </Landex>
  </xsl:template>

  <!-- A document of no known kind gets no entry. -->
  <xsl:template match="*" mode="document"/>

  <!-- Plans of a territory, namespaced schemas: the first block names the plan. -->
  <xsl:template match="kpt9:KPT | kpt10:KPT" mode="document">
    <xsl:variable name="Block" select="(kpt9:CadastralBlocks/kpt9:CadastralBlock | kpt10:CadastralBlocks/kpt10:CadastralBlock)[1]"/>
    <xsl:variable name="Cert" select="kpt9:CertificationDoc | kpt10:CertificationDoc"/>
    <xsl:call-template name="Entry">
      <xsl:with-param name="Kind" select="'KPT'"/>
      <xsl:with-param name="Name" select="$Block/@CadastralNumber"/>
      <xsl:with-param name="Version" select="$SchemaVersion"/>
      <xsl:with-param name="Date" select="$Cert/cert:Date"/>
      <xsl:with-param name="Organization" select="$Cert/cert:Organization"/>
      <xsl:with-param name="Number" select="$Cert/cert:Number"/>
      <xsl:with-param name="Official" select="$Cert/cert:Official"/>
      <xsl:with-param name="Objects" select="kpt9:CadastralBlocks/kpt9:CadastralBlock/kpt9:Parcels/kpt9:Parcel
          | kpt9:CadastralBlocks/kpt9:CadastralBlock/kpt9:ObjectsRealty/kpt9:ObjectRealty/*
          | kpt10:CadastralBlocks/kpt10:CadastralBlock/kpt10:Parcels/kpt10:Parcel
          | kpt10:CadastralBlocks/kpt10:CadastralBlock/kpt10:ObjectsRealty/kpt10:ObjectRealty/*"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Plans of a territory, the old namespace-free schemas. -->
  <xsl:template match="/Region_Cadastr" mode="document">
    <xsl:variable name="Cert" select="Package/Certification_Doc"/>
    <xsl:call-template name="Entry">
      <xsl:with-param name="Kind" select="'KPT'"/>
      <xsl:with-param name="Name" select="Package/Cadastral_Blocks/Cadastral_Block[1]/@CadastralNumber"/>
      <xsl:with-param name="CodeType" select="@CodeType"/>
      <xsl:with-param name="Version" select="@Version"/>
      <xsl:with-param name="Date" select="$Cert/Date"/>
      <xsl:with-param name="Organization" select="$Cert/Organization"/>
      <xsl:with-param name="Number" select="$Cert/Number"/>
      <xsl:with-param name="Appointment" select="$Cert/Appointment"/>
      <xsl:with-param name="FIO" select="$Cert/FIO"/>
      <xsl:with-param name="Objects" select="Package/Cadastral_Blocks/Cadastral_Block/Parcels/Parcel"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Plans of a territory issued as an extract: the statement details stand at the top. -->
  <xsl:template match="/extract_cadastral_plan_territory" mode="document">
    <xsl:call-template name="Statement">
      <xsl:with-param name="Kind" select="'KPT'"/>
      <xsl:with-param name="Name" select="cadastral_blocks/cadastral_block[1]/cadastral_number"/>
      <xsl:with-param name="Objects" select="cadastral_blocks/cadastral_block/record_data/base_data/*/*"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts about a land parcel. -->
  <xsl:template match="kvzu6:KVZU | kvzu7:KVZU" mode="document">
    <xsl:call-template name="Outgoing">
      <xsl:with-param name="Kind" select="'KV'"/>
      <xsl:with-param name="Object" select="(kvzu6:Parcels/kvzu6:Parcel | kvzu7:Parcels/kvzu7:Parcel
          | kvzu6:Object | kvzu7:Object)[1]"/>
      <xsl:with-param name="Cert" select="kvzu6:CertificationDoc | kvzu7:CertificationDoc"/>
      <xsl:with-param name="Envelope" select="kvzu6:eDocument | kvzu7:eDocument"/>
      <xsl:with-param name="Declaration" select="kvzu6:ReestrExtract/kvzu6:DeclarAttribute | kvzu7:ReestrExtract/kvzu7:DeclarAttribute"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts about a building, construction or unfinished construction. -->
  <xsl:template match="kvoks2:KVOKS | kvoks3:KVOKS" mode="document">
    <xsl:call-template name="Outgoing">
      <xsl:with-param name="Kind" select="'KV'"/>
      <xsl:with-param name="Object" select="(kvoks2:Realty/* | kvoks3:Realty/* | kvoks2:Object | kvoks3:Object)[1]"/>
      <xsl:with-param name="Cert" select="kvoks2:CertificationDoc | kvoks3:CertificationDoc"/>
      <xsl:with-param name="Envelope" select="kvoks2:eDocument | kvoks3:eDocument"/>
      <xsl:with-param name="Declaration" select="kvoks2:ReestrExtract/kvoks2:DeclarAttribute | kvoks3:ReestrExtract/kvoks3:DeclarAttribute"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Passports of a land parcel. -->
  <xsl:template match="kpzu5:KPZU | kpzu6:KPZU" mode="document">
    <xsl:call-template name="Outgoing">
      <xsl:with-param name="Kind" select="'KP'"/>
      <xsl:with-param name="Object" select="(kpzu5:Parcel | kpzu6:Parcel | kpzu5:Object | kpzu6:Object)[1]"/>
      <xsl:with-param name="Cert" select="kpzu5:CertificationDoc | kpzu6:CertificationDoc"/>
      <xsl:with-param name="Envelope" select="kpzu5:eDocument | kpzu6:eDocument"/>
      <xsl:with-param name="Declaration" select="kpzu5:ReestrExtract/kpzu5:DeclarAttribute | kpzu6:ReestrExtract/kpzu6:DeclarAttribute"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Passports of a building, construction, unfinished construction or premises. -->
  <xsl:template match="kpoks3:KPOKS | kpoks4:KPOKS" mode="document">
    <xsl:call-template name="Outgoing">
      <xsl:with-param name="Kind" select="'KP'"/>
      <xsl:with-param name="Object" select="(kpoks3:Realty/* | kpoks4:Realty/* | kpoks3:Object | kpoks4:Object)[1]"/>
      <xsl:with-param name="Cert" select="kpoks3:CertificationDoc | kpoks4:CertificationDoc"/>
      <xsl:with-param name="Envelope" select="kpoks3:eDocument | kpoks4:eDocument"/>
      <xsl:with-param name="Declaration" select="kpoks3:ReestrExtract/kpoks3:DeclarAttribute | kpoks4:ReestrExtract/kpoks4:DeclarAttribute"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts and passports of the old namespace-free schemas: the parcel sits under its whole territorial
       hierarchy, each level with a number of its own. -->
  <xsl:template match="/Region_Cadastr_Vidimus_KV | /Region_Cadastr_Vidimus_KP" mode="document">
    <xsl:variable name="Cert" select="Package/Certification_Doc"/>
    <xsl:variable name="Parcel" select="Package/Federal/Cadastral_Regions/Cadastral_Region/Cadastral_Districts
        /Cadastral_District/Cadastral_Blocks/Cadastral_Block/Parcels/Parcel[1]"/>
    <xsl:variable name="Date">
      <xsl:call-template name="FirstText">
        <xsl:with-param name="First" select="$Cert/Date"/>
        <xsl:with-param name="Second" select="eDocument/Sender/@Date_Upload"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="Entry">
      <xsl:with-param name="Kind" select="substring-after(local-name(), 'Vidimus_')"/>
      <xsl:with-param name="Name" select="$Parcel/@CadastralNumber"/>
      <xsl:with-param name="CodeType" select="eDocument/@CodeType"/>
      <xsl:with-param name="Version" select="eDocument/@Version"/>
      <xsl:with-param name="Date" select="$Date"/>
      <xsl:with-param name="Organization" select="$Cert/Organization"/>
      <xsl:with-param name="Number" select="$Cert/Number"/>
      <xsl:with-param name="Appointment" select="$Cert/Appointment"/>
      <xsl:with-param name="FIO" select="$Cert/FIO"/>
      <xsl:with-param name="Objects" select="$Parcel"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts about an object of the register: every family keeps the object under a "..._record" child. Other
       extracts (about a boundary, a zone) have no object with a cadastral number and get no entry. -->
  <xsl:template match="/*[starts-with(local-name(), 'extract_about_property_')
      or starts-with(local-name(), 'extract_base_params_')
      or local-name() = 'extract_transfer_rights_property'
      or local-name() = 'extract_cadastral_value_property'][namespace-uri() = '']" mode="document">
    <xsl:variable name="Record" select="*[substring(local-name(), string-length(local-name()) - 6) = '_record'][object][1]"/>
    <xsl:call-template name="Statement">
      <xsl:with-param name="Kind" select="'KV'"/>
      <xsl:with-param name="Name" select="$Record/object/common_data/cad_number"/>
      <xsl:with-param name="Objects" select="$Record"/>
    </xsl:call-template>
  </xsl:template>

  <!-- Stand-alone extracts of the rights register: the rights block is the whole document. -->
  <xsl:template match="/*[ReestrExtract][namespace-uri() = '']" mode="document" priority="-0.25">
    <xsl:variable name="Extract" select="ReestrExtract"/>
    <xsl:variable name="Declaration" select="$Extract/DeclarAttribute"/>
    <xsl:call-template name="Entry">
      <xsl:with-param name="Kind" select="'EGRP'"/>
      <xsl:with-param name="Name" select="$Extract/ExtractObjectRight/ExtractObject/ObjectRight/ObjectDesc/CadastralNumber"/>
      <xsl:with-param name="CodeType" select="$Declaration/@ExtractTypeCode"/>
      <xsl:with-param name="Version" select="eDocument/@Version"/>
      <xsl:with-param name="Date" select="$Declaration/@ExtractDate"/>
      <xsl:with-param name="Organization" select="$Declaration/@Registrator"/>
      <xsl:with-param name="Number" select="$Declaration/@ExtractNumber"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The namespaced extracts and passports share one layout. Files of the register system often lack the
       official and sometimes the certification block; the same facts stand in the envelope and the rights block.
       The object carries its number as an attribute, or, in the shape where the root's Object child is the
       object, as its own CadastralNumber child (those deeper down are numbers of other objects). -->
  <xsl:template name="Outgoing">
    <xsl:param name="Kind"/>
    <xsl:param name="Object"/>
    <xsl:param name="Cert"/>
    <xsl:param name="Envelope"/>
    <xsl:param name="Declaration"/>
    <xsl:variable name="Date">
      <xsl:call-template name="FirstText">
        <xsl:with-param name="First" select="$Cert/cert:Date"/>
        <xsl:with-param name="Second" select="$Envelope/Sender/@Date_Upload"/>
        <xsl:with-param name="Third" select="$Declaration/@ExtractDate"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="Organization">
      <xsl:call-template name="FirstText">
        <xsl:with-param name="First" select="$Cert/cert:Organization"/>
        <xsl:with-param name="Second" select="$Declaration/@Registrator"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="Number">
      <xsl:call-template name="FirstText">
        <xsl:with-param name="First" select="$Cert/cert:Number"/>
        <xsl:with-param name="Second" select="$Declaration/@ExtractNumber"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="Entry">
      <xsl:with-param name="Kind" select="$Kind"/>
      <xsl:with-param name="Name" select="$Object/@CadastralNumber
          | $Object[not(@CadastralNumber)]/*[local-name() = 'CadastralNumber'][namespace-uri() = namespace-uri(/*)]"/>
      <xsl:with-param name="CodeType" select="$Envelope/@CodeType"/>
      <xsl:with-param name="Version" select="$SchemaVersion"/>
      <xsl:with-param name="Date" select="$Date"/>
      <xsl:with-param name="Organization" select="$Organization"/>
      <xsl:with-param name="Number" select="$Number"/>
      <xsl:with-param name="Official" select="$Cert/cert:Official"/>
      <xsl:with-param name="Objects" select="$Object"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The register's extracts keep the statement details at the top and the official, if any, at the foot. -->
  <xsl:template name="Statement">
    <xsl:param name="Kind"/>
    <xsl:param name="Name"/>
    <xsl:param name="Objects"/>
    <xsl:variable name="Top" select="details_statement/group_top_requisites"/>
    <xsl:variable name="Lower" select="details_statement/group_lower_requisites"/>
    <xsl:call-template name="Entry">
      <xsl:with-param name="Kind" select="$Kind"/>
      <xsl:with-param name="Name" select="$Name"/>
      <xsl:with-param name="Date" select="$Top/date_formation"/>
      <xsl:with-param name="Organization" select="$Top/organ_registr_rights"/>
      <xsl:with-param name="Number" select="$Top/registration_number"/>
      <xsl:with-param name="Appointment" select="$Lower/full_name_position"/>
      <xsl:with-param name="FIO" select="$Lower/initials_surname"/>
      <xsl:with-param name="Objects" select="$Objects"/>
    </xsl:call-template>
  </xsl:template>

  <!-- The schema version of a namespaced document is the last step of its namespace. -->
  <xsl:variable name="SchemaVersion">
    <xsl:call-template name="LastStep">
      <xsl:with-param name="Text" select="namespace-uri(/*)"/>
    </xsl:call-template>
  </xsl:variable>

  <xsl:template name="LastStep">
    <xsl:param name="Text"/>
    <xsl:choose>
      <xsl:when test="contains($Text, '/')">
        <xsl:call-template name="LastStep">
          <xsl:with-param name="Text" select="substring-after($Text, '/')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$Text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- One entry of the document-info file. A document that names no cadastral number gets none. -->
  <xsl:template name="Entry">
    <xsl:param name="Kind"/>
    <xsl:param name="Name"/>
    <xsl:param name="CodeType"/>
    <xsl:param name="Version"/>
    <xsl:param name="Date"/>
    <xsl:param name="Organization"/>
    <xsl:param name="Number"/>
    <xsl:param name="Official" select="/.."/>
    <xsl:param name="Appointment" select="$Official/cert:Appointment"/>
    <xsl:param name="FIO"/>
    <xsl:param name="Objects" select="/.."/>
    <xsl:variable name="CadNum" select="normalize-space($Name)"/>
    <xsl:variable name="IsCadNum">
      <xsl:call-template name="IsCadastralNumber">
        <xsl:with-param name="Text" select="$CadNum"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:if test="$IsCadNum = 'yes'">
      <xsl:variable name="IsoDate">
        <xsl:call-template name="IsoDate">
          <xsl:with-param name="Text" select="$Date"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:element name="{$Kind}docs">
        <xsl:element name="{$Kind}">
          <xsl:attribute name="CodeType"><xsl:value-of select="normalize-space($CodeType)"/></xsl:attribute>
          <xsl:attribute name="Version"><xsl:value-of select="normalize-space($Version)"/></xsl:attribute>
          <xsl:attribute name="Name"><xsl:value-of select="$CadNum"/></xsl:attribute>
          <xsl:attribute name="Date"><xsl:value-of select="$IsoDate"/></xsl:attribute>
          <SubItems>
            <xsl:apply-templates select="$Objects" mode="subitem"/>
          </SubItems>
          <Certification_Doc>
            <Organization>
              <xsl:call-template name="Tidy">
                <xsl:with-param name="Text" select="$Organization"/>
              </xsl:call-template>
            </Organization>
            <Date><xsl:value-of select="$IsoDate"/></Date>
            <Number>
              <xsl:call-template name="Tidy">
                <xsl:with-param name="Text" select="$Number"/>
              </xsl:call-template>
            </Number>
            <Appointment>
              <xsl:call-template name="Tidy">
                <xsl:with-param name="Text" select="$Appointment"/>
              </xsl:call-template>
            </Appointment>
            <FIO>
              <xsl:choose>
                <xsl:when test="$Official">
                  <xsl:value-of select="normalize-space(concat($Official/smev:FamilyName, ' ',
                      $Official/smev:FirstName, ' ', $Official/smev:Patronymic))"/>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:call-template name="Tidy">
                    <xsl:with-param name="Text" select="$FIO"/>
                  </xsl:call-template>
                </xsl:otherwise>
              </xsl:choose>
            </FIO>
          </Certification_Doc>
        </xsl:element>
      </xsl:element>
    </xsl:if>
  </xsl:template>

  <!-- Objects of the old schemas carry their number as an attribute; the element names the kind. -->
  <xsl:template match="*[@CadastralNumber]" mode="subitem">
    <SubItem Name="{normalize-space(@CadastralNumber)}" Code="{local-name()}"/>
  </xsl:template>

  <!-- Objects of the register's extracts: "land_record", "build_record", ... -->
  <xsl:template match="*[object/common_data/cad_number]" mode="subitem">
    <xsl:variable name="Record" select="substring-before(local-name(), '_record')"/>
    <SubItem Name="{normalize-space(object/common_data/cad_number)}">
      <xsl:attribute name="Code">
        <xsl:choose>
          <xsl:when test="$Record = 'land'">Parcel</xsl:when>
          <xsl:when test="$Record = 'build'">Building</xsl:when>
          <xsl:when test="$Record = 'construction'">Construction</xsl:when>
          <xsl:when test="$Record = 'object_under_construction' or $Record = 'under_construction'">Uncompleted</xsl:when>
          <xsl:when test="$Record = 'room'">Flat</xsl:when>
          <xsl:when test="$Record = 'car_parking_space'">CarParkingSpace</xsl:when>
          <xsl:otherwise><xsl:value-of select="$Record"/></xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
    </SubItem>
  </xsl:template>

  <!-- The object of the Object shape: its number is a child, its kind only a code of the registry's classifier. -->
  <xsl:template match="kvzu6:Object | kvzu7:Object | kvoks2:Object | kvoks3:Object | kpzu5:Object | kpzu6:Object
      | kpoks3:Object | kpoks4:Object" mode="subitem">
    <xsl:variable name="Type" select="normalize-space(*[local-name() = 'ObjectType'][namespace-uri() = namespace-uri(/*)])"/>
    <SubItem Name="{normalize-space(*[local-name() = 'CadastralNumber'][namespace-uri() = namespace-uri(/*)])}">
      <xsl:attribute name="Code">
        <xsl:choose>
          <xsl:when test="/kvzu6:KVZU or /kvzu7:KVZU or /kpzu5:KPZU or /kpzu6:KPZU or $Type = '002001001000'">Parcel</xsl:when>
          <xsl:when test="$Type = '002001002000'">Building</xsl:when>
          <xsl:when test="$Type = '002001003000'">Flat</xsl:when>
          <xsl:when test="$Type = '002001004000'">Construction</xsl:when>
          <xsl:when test="$Type = '002001005000'">Uncompleted</xsl:when>
          <xsl:otherwise>Object</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
    </SubItem>
  </xsl:template>

  <xsl:template match="*" mode="subitem"/>

  <!-- The first of the places of a fact that is not blank, in the order of preference. -->
  <xsl:template name="FirstText">
    <xsl:param name="First"/>
    <xsl:param name="Second"/>
    <xsl:param name="Third"/>
    <xsl:choose>
      <xsl:when test="normalize-space($First) != ''"><xsl:value-of select="$First"/></xsl:when>
      <xsl:when test="normalize-space($Second) != ''"><xsl:value-of select="$Second"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$Third"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Three runs of digits joined by colons start every cadastral number (anything may follow but a comma: a
       list of several numbers names no one object). -->
  <xsl:template name="IsCadastralNumber">
    <xsl:param name="Text"/>
    <xsl:variable name="District" select="substring-before($Text, ':')"/>
    <xsl:variable name="Rest" select="substring-after($Text, ':')"/>
    <xsl:variable name="Municipality" select="substring-before($Rest, ':')"/>
    <xsl:variable name="Block" select="substring-after($Rest, ':')"/>
    <xsl:if test="not(contains($Text, ',')) and $District != '' and translate($District, $Digits, '') = ''
        and $Municipality != '' and translate($Municipality, $Digits, '') = ''
        and $Block != '' and contains($Digits, substring($Block, 1, 1))">yes</xsl:if>
  </xsl:template>

  <!-- yyyy-mm-dd from "yyyy-mm-dd", a date with a time or a zone after it, or "dd.mm.yyyy". -->
  <xsl:template name="IsoDate">
    <xsl:param name="Text"/>
    <xsl:variable name="Date" select="normalize-space($Text)"/>
    <xsl:choose>
      <xsl:when test="substring($Date, 3, 1) = '.' and substring($Date, 6, 1) = '.'">
        <xsl:value-of select="concat(substring($Date, 7, 4), '-', substring($Date, 4, 2), '-', substring($Date, 1, 2))"/>
      </xsl:when>
      <xsl:when test="substring($Date, 5, 1) = '-' and substring($Date, 8, 1) = '-'">
        <xsl:value-of select="substring($Date, 1, 10)"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$Date"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A text as one line: line breaks and tabs, with the blanks around them, become one blank; the ends are
       trimmed; blanks inside a line stay as the document has them. -->
  <xsl:template name="Tidy">
    <xsl:param name="Text"/>
    <xsl:param name="Lines" select="concat(translate($Text, '&#9;&#13;', '&#10;&#10;'), $LF)"/>
    <xsl:param name="Done" select="''"/>
    <xsl:choose>
      <xsl:when test="normalize-space($Lines) = ''">
        <xsl:value-of select="$Done"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:variable name="Line">
          <xsl:call-template name="Trim">
            <xsl:with-param name="Text" select="substring-before($Lines, $LF)"/>
          </xsl:call-template>
        </xsl:variable>
        <xsl:call-template name="Tidy">
          <xsl:with-param name="Lines" select="substring-after($Lines, $LF)"/>
          <xsl:with-param name="Done">
            <xsl:value-of select="$Done"/>
            <xsl:if test="$Done != '' and $Line != ''">
              <xsl:text> </xsl:text>
            </xsl:if>
            <xsl:value-of select="$Line"/>
          </xsl:with-param>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The text without blanks at its ends. -->
  <xsl:template name="Trim">
    <xsl:param name="Text"/>
    <xsl:variable name="Start" select="substring-before($Text, substring(normalize-space($Text), 1, 1))"/>
    <xsl:call-template name="TrimEnd">
      <xsl:with-param name="Text" select="substring($Text, string-length($Start) + 1)"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="TrimEnd">
    <xsl:param name="Text"/>
    <xsl:choose>
      <xsl:when test="substring($Text, string-length($Text)) = ' '">
        <xsl:call-template name="TrimEnd">
          <xsl:with-param name="Text" select="substring($Text, 1, string-length($Text) - 1)"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$Text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
