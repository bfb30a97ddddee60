<?xml version="1.0" encoding="UTF-8"?>
<!-- Turns a registry document into a small self-contained XHTML card: what a person reads it for, nothing else.
     Only direct paths from the document element are followed, so a plan of 100 MB costs little more than its
     parsing. The families are those of Landex.xsl (data/FORMATS.md); inside an object of the old schemas the
     fields are found by local name, since their namespaces change with every version. -->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns="http://www.w3.org/1999/xhtml"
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
    xmlns:d="urn:landex:dictionary"
    xmlns:landex="urn:landex:stylesheet"
    exclude-result-prefixes="kpt9 kpt10 kvzu6 kvzu7 kvoks2 kvoks3 kpzu5 kpzu6 kpoks3 kpoks4 cert smev d landex">

  <xsl:output method="xml" encoding="UTF-8" indent="no" omit-xml-declaration="yes"/>
  <xsl:decimal-format name="ru" decimal-separator="," grouping-separator="&#160;"/>

  <!-- Subtrees the card never reads, left out of the tree it is given (in any namespace): geometry, boundaries,
       zones and coordinate systems, nearly all of a plan's bytes. No path below may name them. -->
  <landex:unread element="EntitySpatial"/>
  <landex:unread element="Entity_Spatial"/>
  <landex:unread element="entity_spatial"/>
  <landex:unread element="SpatialData"/>
  <landex:unread element="spatial_data"/>
  <landex:unread element="Contours"/>
  <landex:unread element="contours_location"/>
  <landex:unread element="Bounds"/>
  <landex:unread element="Zones"/>
  <landex:unread element="OMSPoints"/>
  <landex:unread element="zones_and_territories_boundaries"/>
  <landex:unread element="CoordSystems"/>
  <landex:unread element="Coord_Systems"/>

  <!-- More rows than this in a plan's table are left out (with their count told); 0 keeps every row. -->
  <xsl:param name="RowLimit" select="0"/>
  <!-- The line about the document's signature, when the program has checked one. -->
  <xsl:param name="Signature" select="''"/>
  <!-- Whether a newer document of the object exists, or the document is past the age to order a new one. -->
  <xsl:param name="Freshness" select="''"/>
  <!-- The verdict of the signature check: 'invalid' and 'unverified' put the signature line in a coloured band at
       the card's top instead of its foot. -->
  <xsl:param name="SignatureVerdict" select="''"/>

  <!-- The dictionaries are files of their own beside the stylesheet, shared with the content reading. -->
  <landex:readable folder="dict"/>
  <landex:dictionaries>
    <landex:file>dict/document.xml</landex:file><landex:file>dict/object.xml</landex:file><landex:file>dict/record.xml</landex:file><landex:file>dict/realty.xml</landex:file>
    <landex:file>dict/category.xml</landex:file><landex:file>dict/purpose.xml</landex:file><landex:file>dict/right.xml</landex:file><landex:file>dict/encumbrance.xml</landex:file>
    <landex:file>dict/state.xml</landex:file><landex:file>dict/parameter.xml</landex:file><landex:file>dict/unit.xml</landex:file><landex:file>dict/use.xml</landex:file>
  </landex:dictionaries>
  <xsl:variable name="DictionaryRoot" select="document(document('')/xsl:stylesheet/landex:dictionaries/landex:file)"/>
  <xsl:key name="Words" match="d:word" use="concat(../@of, ' ', @code)"/>

  <xsl:template match="/">
    <xsl:apply-templates select="*" mode="card"/>
  </xsl:template>

  <!-- ===================================================================================== families -->

  <xsl:template match="*" mode="card">
    <xsl:call-template name="Page">
      <xsl:with-param name="Body">
        <p class="unknown">Карточка для документа этого вида не составляется</p>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Plans of a territory, namespaced schemas. -->
  <xsl:template match="kpt9:KPT | kpt10:KPT" mode="card">
    <xsl:variable name="Blocks" select="kpt9:CadastralBlocks/kpt9:CadastralBlock | kpt10:CadastralBlocks/kpt10:CadastralBlock"/>
    <xsl:variable name="Cert" select="kpt9:CertificationDoc | kpt10:CertificationDoc"/>
    <xsl:call-template name="Page">
      <xsl:with-param name="Kind" select="'KPT'"/>
      <xsl:with-param name="Number" select="$Blocks[1]/@CadastralNumber"/>
      <xsl:with-param name="Date" select="$Cert/cert:Date"/>
      <xsl:with-param name="Organization" select="$Cert/cert:Organization"/>
      <xsl:with-param name="DocNumber" select="$Cert/cert:Number"/>
      <xsl:with-param name="Appointment" select="$Cert/cert:Official/cert:Appointment"/>
      <xsl:with-param name="FIO" select="concat($Cert/cert:Official/smev:FamilyName, ' ', $Cert/cert:Official/smev:FirstName, ' ', $Cert/cert:Official/smev:Patronymic)"/>
      <xsl:with-param name="Body">
        <xsl:for-each select="$Blocks">
          <xsl:call-template name="Block">
            <xsl:with-param name="Number" select="@CadastralNumber"/>
            <xsl:with-param name="Area" select="*[local-name() = 'Area']/*[local-name() = 'Total']"/>
            <xsl:with-param name="Unit" select="*[local-name() = 'Area']/*[local-name() = 'Unit']"/>
            <xsl:with-param name="Parcels" select="kpt9:Parcels/kpt9:Parcel | kpt10:Parcels/kpt10:Parcel"/>
            <xsl:with-param name="Objects" select="kpt9:ObjectsRealty/kpt9:ObjectRealty/* | kpt10:ObjectsRealty/kpt10:ObjectRealty/*"/>
          </xsl:call-template>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Plans of a territory, the old namespace-free schemas. -->
  <xsl:template match="/Region_Cadastr" mode="card">
    <xsl:variable name="Cert" select="Package/Certification_Doc"/>
    <xsl:variable name="Blocks" select="Package/Cadastral_Blocks/Cadastral_Block"/>
    <xsl:call-template name="Page">
      <xsl:with-param name="Kind" select="'KPT'"/>
      <xsl:with-param name="Number" select="$Blocks[1]/@CadastralNumber"/>
      <xsl:with-param name="Date" select="$Cert/Date"/>
      <xsl:with-param name="Organization" select="$Cert/Organization"/>
      <xsl:with-param name="DocNumber" select="$Cert/Number"/>
      <xsl:with-param name="Appointment" select="$Cert/Appointment"/>
      <xsl:with-param name="FIO" select="$Cert/FIO"/>
      <xsl:with-param name="Body">
        <xsl:for-each select="$Blocks">
          <xsl:call-template name="Block">
            <xsl:with-param name="Number" select="@CadastralNumber"/>
            <xsl:with-param name="Area" select="Area/@Total"/>
            <xsl:with-param name="Unit" select="Area/@Unit"/>
            <xsl:with-param name="Parcels" select="Parcels/Parcel"/>
            <xsl:with-param name="Objects" select="/.."/>
          </xsl:call-template>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Plans of a territory issued as an extract of the register. -->
  <xsl:template match="/extract_cadastral_plan_territory" mode="card">
    <xsl:variable name="Top" select="details_statement/group_top_requisites"/>
    <xsl:variable name="Lower" select="details_statement/group_lower_requisites"/>
    <xsl:variable name="Blocks" select="cadastral_blocks/cadastral_block"/>
    <xsl:call-template name="Page">
      <xsl:with-param name="Kind" select="'KPT'"/>
      <xsl:with-param name="Number" select="$Blocks[1]/cadastral_number"/>
      <xsl:with-param name="Date" select="$Top/date_formation"/>
      <xsl:with-param name="Organization" select="$Top/organ_registr_rights"/>
      <xsl:with-param name="DocNumber" select="$Top/registration_number"/>
      <xsl:with-param name="Appointment" select="$Lower/full_name_position"/>
      <xsl:with-param name="FIO" select="$Lower/initials_surname"/>
      <xsl:with-param name="Body">
        <xsl:for-each select="$Blocks">
          <xsl:variable name="Records" select="record_data/base_data"/>
          <xsl:call-template name="Block">
            <xsl:with-param name="Number" select="cadastral_number"/>
            <xsl:with-param name="Area" select="area_quarter/area"/>
            <xsl:with-param name="Unit" select="area_quarter/unit"/>
            <xsl:with-param name="Parcels" select="$Records/land_records/land_record"/>
            <xsl:with-param name="Objects" select="$Records/*[local-name() != 'land_records']/*"/>
          </xsl:call-template>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts about a land parcel, a building or a premises, and passports of them: one object, then the rights
       block of the register when the document carries one. -->
  <xsl:template match="kvzu6:KVZU | kvzu7:KVZU | kvoks2:KVOKS | kvoks3:KVOKS | kpzu5:KPZU | kpzu6:KPZU
      | kpoks3:KPOKS | kpoks4:KPOKS" mode="card">
    <xsl:variable name="Object" select="(kvzu6:Parcels/kvzu6:Parcel | kvzu7:Parcels/kvzu7:Parcel
        | kvoks2:Realty/* | kvoks3:Realty/* | kpzu5:Parcel | kpzu6:Parcel | kpoks3:Realty/* | kpoks4:Realty/*)[1]"/>
    <xsl:variable name="Cert" select="*[local-name() = 'CertificationDoc']"/>
    <xsl:variable name="Declaration" select="*[local-name() = 'ReestrExtract']/*[local-name() = 'DeclarAttribute']"/>
    <xsl:variable name="Kind">
      <xsl:choose>
        <xsl:when test="local-name() = 'KVZU' or local-name() = 'KVOKS'">KV</xsl:when>
        <xsl:otherwise>KP</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:call-template name="Page">
      <xsl:with-param name="Kind" select="$Kind"/>
      <xsl:with-param name="Number" select="$Object/@CadastralNumber"/>
      <xsl:with-param name="Date" select="concat($Cert/cert:Date, substring($Declaration/@ExtractDate, 1, 10 * not($Cert/cert:Date)))"/>
      <xsl:with-param name="Organization" select="concat($Cert/cert:Organization, substring($Declaration/@Registrator, 1, 1000 * not($Cert/cert:Organization)))"/>
      <xsl:with-param name="DocNumber" select="concat($Cert/cert:Number, substring($Declaration/@ExtractNumber, 1, 1000 * not($Cert/cert:Number)))"/>
      <xsl:with-param name="Appointment" select="$Cert/cert:Official/cert:Appointment"/>
      <xsl:with-param name="FIO" select="concat($Cert/cert:Official/smev:FamilyName, ' ', $Cert/cert:Official/smev:FirstName, ' ', $Cert/cert:Official/smev:Patronymic)"/>
      <xsl:with-param name="Body">
        <xsl:apply-templates select="$Object" mode="object"/>
        <xsl:call-template name="Rights">
          <xsl:with-param name="Object" select="$Object"/>
          <xsl:with-param name="Register" select="*[local-name() = 'ReestrExtract']/*[local-name() = 'ExtractObjectRight']
              /*[local-name() = 'ExtractObject']/*[local-name() = 'ObjectRight']"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts and passports of the old namespace-free schemas: the parcel under its territorial hierarchy. -->
  <xsl:template match="/Region_Cadastr_Vidimus_KV | /Region_Cadastr_Vidimus_KP" mode="card">
    <xsl:variable name="Cert" select="Package/Certification_Doc"/>
    <xsl:variable name="Parcel" select="Package/Federal/Cadastral_Regions/Cadastral_Region/Cadastral_Districts
        /Cadastral_District/Cadastral_Blocks/Cadastral_Block/Parcels/Parcel[1]"/>
    <xsl:call-template name="Page">
      <xsl:with-param name="Kind" select="substring-after(local-name(), 'Vidimus_')"/>
      <xsl:with-param name="Number" select="$Parcel/@CadastralNumber"/>
      <xsl:with-param name="Date" select="concat($Cert/Date, substring(eDocument/Sender/@Date_Upload, 1, 10 * not($Cert/Date)))"/>
      <xsl:with-param name="Organization" select="$Cert/Organization"/>
      <xsl:with-param name="DocNumber" select="$Cert/Number"/>
      <xsl:with-param name="Appointment" select="$Cert/Appointment"/>
      <xsl:with-param name="FIO" select="$Cert/FIO"/>
      <xsl:with-param name="Body">
        <xsl:apply-templates select="$Parcel" mode="object"/>
        <xsl:call-template name="Rights">
          <xsl:with-param name="Object" select="$Parcel"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Extracts about an object of the register: the object under a "..._record" child. -->
  <xsl:template match="/*[starts-with(local-name(), 'extract_about_property_')
      or starts-with(local-name(), 'extract_base_params_')
      or local-name() = 'extract_transfer_rights_property'
      or local-name() = 'extract_cadastral_value_property'][namespace-uri() = '']" mode="card">
    <xsl:variable name="Record" select="*[substring(local-name(), string-length(local-name()) - 6) = '_record'][object][1]"/>
    <xsl:variable name="Top" select="details_statement/group_top_requisites"/>
    <xsl:variable name="Lower" select="details_statement/group_lower_requisites"/>
    <xsl:call-template name="Page">
      <xsl:with-param name="Kind" select="'KV'"/>
      <xsl:with-param name="Number" select="$Record/object/common_data/cad_number"/>
      <xsl:with-param name="Date" select="$Top/date_formation"/>
      <xsl:with-param name="Organization" select="$Top/organ_registr_rights"/>
      <xsl:with-param name="DocNumber" select="$Top/registration_number"/>
      <xsl:with-param name="Appointment" select="$Lower/full_name_position"/>
      <xsl:with-param name="FIO" select="$Lower/initials_surname"/>
      <xsl:with-param name="Body">
        <xsl:apply-templates select="$Record" mode="record"/>
        <xsl:call-template name="RecordRights">
          <xsl:with-param name="Rights" select="right_records/right_record"/>
          <xsl:with-param name="Restrictions" select="restrict_records/restrict_record"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- Stand-alone extracts of the rights register. -->
  <xsl:template match="/*[ReestrExtract][namespace-uri() = '']" mode="card" priority="-0.25">
    <xsl:variable name="Declaration" select="ReestrExtract/DeclarAttribute"/>
    <xsl:variable name="Right" select="ReestrExtract/ExtractObjectRight/ExtractObject/ObjectRight"/>
    <xsl:call-template name="Page">
      <xsl:with-param name="Kind" select="'EGRP'"/>
      <xsl:with-param name="Number" select="$Right/ObjectDesc/CadastralNumber"/>
      <xsl:with-param name="Date" select="$Declaration/@ExtractDate"/>
      <xsl:with-param name="Organization" select="$Declaration/@Registrator"/>
      <xsl:with-param name="DocNumber" select="$Declaration/@ExtractNumber"/>
      <xsl:with-param name="Body">
        <xsl:for-each select="$Right/ObjectDesc">
          <h2>Объект</h2>
          <table class="fields" width="100%">
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Вид объекта</xsl:with-param>
              <xsl:with-param name="Value">
                <xsl:call-template name="Coded">
                  <xsl:with-param name="Dictionary" select="'realty'"/>
                  <xsl:with-param name="Code" select="ObjectType"/>
                  <xsl:with-param name="Text" select="ObjectTypeText"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Наименование</xsl:with-param>
              <xsl:with-param name="Value" select="Name"/>
            </xsl:call-template>
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Назначение</xsl:with-param>
              <xsl:with-param name="Value" select="Assignation"/>
            </xsl:call-template>
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Площадь</xsl:with-param>
              <xsl:with-param name="Value">
                <xsl:call-template name="Area">
                  <xsl:with-param name="Value" select="Area/Area | Area/AreaText"/>
                  <xsl:with-param name="Unit" select="Area/Unit"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Адрес</xsl:with-param>
              <xsl:with-param name="Value" select="Address/Content"/>
            </xsl:call-template>
          </table>
        </xsl:for-each>
        <xsl:call-template name="Rights">
          <xsl:with-param name="Object" select="/.."/>
          <xsl:with-param name="Register" select="$Right"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

  <!-- ===================================================================================== the page -->

  <xsl:template name="Page">
    <xsl:param name="Kind"/>
    <xsl:param name="Number"/>
    <xsl:param name="Date"/>
    <xsl:param name="Organization"/>
    <xsl:param name="DocNumber"/>
    <xsl:param name="Appointment"/>
    <xsl:param name="FIO"/>
    <xsl:param name="Body"/>
    <xsl:variable name="KindText">
      <xsl:call-template name="Word">
        <xsl:with-param name="Dictionary" select="'document'"/>
        <xsl:with-param name="Code" select="$Kind"/>
      </xsl:call-template>
    </xsl:variable>
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title>
          <xsl:value-of select="normalize-space(concat($KindText, ' ', $Number))"/>
          <xsl:if test="normalize-space($KindText) = ''">Карточка документа</xsl:if>
        </title>
        <style type="text/css">
@page { size: A4; margin: 15mm 15mm 15mm 20mm; }
body { font-family: "DejaVu Sans", "Liberation Sans", Arial, sans-serif; font-size: 10pt; color: #000; background: #fff; }
h1 { font-size: 15pt; margin: 0 0 2pt 0; }
h2 { font-size: 12pt; margin: 12pt 0 4pt 0; border-bottom: 1px solid #555; }
p.number { font-size: 13pt; font-weight: bold; margin: 0 0 8pt 0; }
p.note, p.signature { font-size: 9pt; color: #333; }
p.rows-left { font-weight: bold; }
p.unknown { font-size: 12pt; margin: 20pt 0; }
table { border-collapse: collapse; width: 100%; }
table.fields th { text-align: left; vertical-align: top; font-weight: normal; color: #333; width: 30%; padding: 1pt 8pt 1pt 0; }
table.fields td { vertical-align: top; padding: 1pt 0; }
table.list th { text-align: left; background: #e8e8e8; border: 1px solid #999; padding: 2pt 4pt; font-size: 9pt; }
table.list td { vertical-align: top; border: 1px solid #999; padding: 2pt 4pt; font-size: 9pt; }
thead { display: table-header-group; }
tr { page-break-inside: avoid; }
table.verdict { margin: 0 0 8pt 0; border: 2px solid #999; }
table.verdict td { font-size: 11pt; font-weight: bold; padding: 4pt 6pt; }
table.invalid { background: #f6c6c2; border-color: #b00020; color: #6d0010; }
table.unverified { background: #fde7b0; border-color: #c77800; color: #5a3a00; }
</style>
      </head>
      <body>
        <xsl:variable name="Banded" select="normalize-space($Signature) != '' and ($SignatureVerdict = 'invalid' or $SignatureVerdict = 'unverified')"/>
        <xsl:if test="$Banded">
          <table width="100%" cellpadding="6" cellspacing="0">
            <xsl:attribute name="class"><xsl:value-of select="concat('verdict ', $SignatureVerdict)"/></xsl:attribute>
            <xsl:attribute name="bgcolor">
              <xsl:choose>
                <xsl:when test="$SignatureVerdict = 'invalid'">#f6c6c2</xsl:when>
                <xsl:otherwise>#fde7b0</xsl:otherwise>
              </xsl:choose>
            </xsl:attribute>
            <tr><td><xsl:value-of select="normalize-space($Signature)"/></td></tr>
          </table>
        </xsl:if>
        <xsl:if test="normalize-space($KindText) != ''">
          <h1><xsl:value-of select="$KindText"/></h1>
          <xsl:if test="normalize-space($Number) != ''">
            <p class="number"><xsl:value-of select="normalize-space($Number)"/></p>
          </xsl:if>
          <table class="fields" width="100%">
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Дата</xsl:with-param>
              <xsl:with-param name="Value">
                <xsl:call-template name="Date">
                  <xsl:with-param name="Text" select="$Date"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Орган, выдавший документ</xsl:with-param>
              <xsl:with-param name="Value" select="$Organization"/>
            </xsl:call-template>
            <xsl:call-template name="Field">
              <xsl:with-param name="Label">Номер документа</xsl:with-param>
              <xsl:with-param name="Value" select="$DocNumber"/>
            </xsl:call-template>
          </table>
        </xsl:if>
        <xsl:copy-of select="$Body"/>
        <xsl:if test="normalize-space($Appointment) != '' or normalize-space($FIO) != ''">
          <p class="note">
            <xsl:text>Документ заверил: </xsl:text>
            <xsl:value-of select="normalize-space(concat($Appointment, ' ', $FIO))"/>
          </p>
        </xsl:if>
        <!-- The place of the signature line. -->
        <xsl:if test="normalize-space($Signature) != '' and not($Banded)">
          <p class="signature"><xsl:value-of select="normalize-space($Signature)"/></p>
        </xsl:if>
        <xsl:if test="normalize-space($Freshness) != ''">
          <p class="note freshness"><xsl:value-of select="normalize-space($Freshness)"/></p>
        </xsl:if>
      </body>
    </html>
  </xsl:template>

  <!-- ===================================================================================== objects of the old schemas -->

  <!-- A parcel, a building, a construction, an unfinished object, a premises or a parking space. -->
  <xsl:template match="*" mode="object">
    <xsl:variable name="Location" select="*[local-name() = 'Location']"/>
    <xsl:variable name="Address" select="$Location/*[local-name() = 'Address'] | *[local-name() = 'Address']"/>
    <h2>
      <xsl:call-template name="Word">
        <xsl:with-param name="Dictionary" select="'object'"/>
        <xsl:with-param name="Code" select="local-name()"/>
      </xsl:call-template>
    </h2>
    <table class="fields" width="100%">
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Кадастровый номер</xsl:with-param>
        <xsl:with-param name="Value" select="@CadastralNumber"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Вид объекта</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Coded">
            <xsl:with-param name="Dictionary" select="'realty'"/>
            <xsl:with-param name="Code" select="*[local-name() = 'ObjectType']"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Назначение</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Coded">
            <xsl:with-param name="Dictionary" select="'purpose'"/>
            <xsl:with-param name="Code" select="*[local-name() = 'AssignationBuilding']
                | *[local-name() = 'Assignation']/*[local-name() = 'AssignationCode']"/>
            <xsl:with-param name="Text" select="*[local-name() = 'AssignationName']"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Наименование</xsl:with-param>
        <xsl:with-param name="Value" select="*[local-name() = 'Name'][local-name(..) != 'Parcel']"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Категория земель</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Coded">
            <xsl:with-param name="Dictionary" select="'category'"/>
            <xsl:with-param name="Code" select="concat(*[local-name() = 'Category'], *[local-name() = 'Category']/@Category)"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Разрешённое использование</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="PermittedUse"/>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Площадь</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="ObjectArea"/>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:for-each select="*[local-name() = 'KeyParameters']/*[local-name() = 'KeyParameter']">
        <xsl:call-template name="Field">
          <xsl:with-param name="Label">
            <xsl:call-template name="Word">
              <xsl:with-param name="Dictionary" select="'parameter'"/>
              <xsl:with-param name="Code" select="@Type"/>
            </xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="Value" select="@Value"/>
        </xsl:call-template>
      </xsl:for-each>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Этажей (подземных)</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:variable name="Floors" select="*[local-name() = 'Floors']"/>
          <xsl:value-of select="$Floors/@Floors"/>
          <xsl:if test="normalize-space($Floors/@UndergroundFloors) != ''">
            <xsl:value-of select="concat(' (', normalize-space($Floors/@UndergroundFloors), ')')"/>
          </xsl:if>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Год завершения строительства</xsl:with-param>
        <xsl:with-param name="Value" select="*[local-name() = 'ExploitationChar']/@YearBuilt"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Год ввода в эксплуатацию</xsl:with-param>
        <xsl:with-param name="Value" select="*[local-name() = 'ExploitationChar']/@YearUsed"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Адрес</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="AddressText">
            <xsl:with-param name="Address" select="$Address"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Местоположение</xsl:with-param>
        <xsl:with-param name="Value" select="$Location/*[local-name() = 'Elaboration']/*[local-name() = 'ReferenceMark']"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Кадастровая стоимость</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:variable name="Cost" select="*[local-name() = 'CadastralCost']"/>
          <xsl:call-template name="Money">
            <xsl:with-param name="Value" select="$Cost/@Value"/>
            <xsl:with-param name="Unit" select="$Cost/@Unit"/>
          </xsl:call-template>
          <xsl:variable name="CostDate" select="($Cost/@DateValuation | $Cost/@DateEntering | $Cost/@ApplicationDate)[1]"/>
          <xsl:if test="normalize-space($CostDate) != ''">
            <xsl:text> на </xsl:text>
            <xsl:call-template name="Date">
              <xsl:with-param name="Text" select="$CostDate"/>
            </xsl:call-template>
          </xsl:if>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Статус</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Coded">
            <xsl:with-param name="Dictionary" select="'state'"/>
            <xsl:with-param name="Code" select="@State"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Дата постановки на учёт</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Date">
            <xsl:with-param name="Text" select="@DateCreated"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Земельные участки под объектом</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="List">
            <xsl:with-param name="Items" select="*[local-name() = 'ParentCadastralNumbers']/*"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Здание или сооружение, в котором расположен объект</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="List">
            <xsl:with-param name="Items" select="*[local-name() = 'ParentOKS']/*[local-name() = 'CadastralNumberOKS']
                | *[local-name() = 'CadastralNumberOKS']"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Объекты на участке</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="List">
            <xsl:with-param name="Items" select="*[local-name() = 'InnerCadastralNumbers']/*"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Особые отметки</xsl:with-param>
        <xsl:with-param name="Value" select="*[local-name() = 'SpecialNote'] | *[local-name() = 'Notes']"/>
      </xsl:call-template>
    </table>
  </xsl:template>

  <xsl:template name="PermittedUse">
    <xsl:variable name="Use" select="*[local-name() = 'Utilization']"/>
    <xsl:choose>
      <xsl:when test="normalize-space($Use/@ByDoc) != ''"><xsl:value-of select="$Use/@ByDoc"/></xsl:when>
      <xsl:when test="normalize-space($Use/@PermittedUseText) != ''"><xsl:value-of select="$Use/@PermittedUseText"/></xsl:when>
      <xsl:when test="normalize-space($Use) != ''"><xsl:value-of select="$Use"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="Coded">
          <xsl:with-param name="Dictionary" select="'use'"/>
          <xsl:with-param name="Code" select="$Use/@Utilization"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A parcel's area is an element with its unit; a building's a bare number of square metres. -->
  <xsl:template name="ObjectArea">
    <xsl:variable name="Area" select="(*[local-name() = 'Area'] | *[local-name() = 'Areas']/*[local-name() = 'Area'])[1]"/>
    <xsl:choose>
      <xsl:when test="$Area/*">
        <xsl:call-template name="Area">
          <xsl:with-param name="Value" select="$Area/*[local-name() = 'Area']"/>
          <xsl:with-param name="Unit" select="$Area/*[local-name() = 'Unit']"/>
          <xsl:with-param name="Inaccuracy" select="$Area/*[local-name() = 'Inaccuracy' or local-name() = 'Innccuracy']"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="Area">
          <xsl:with-param name="Value" select="$Area"/>
          <xsl:with-param name="Unit" select="'055'"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The address as the document words it, else put together from its parts. -->
  <xsl:template name="AddressText">
    <xsl:param name="Address"/>
    <xsl:variable name="Note" select="$Address/*[local-name() = 'Note']"/>
    <xsl:choose>
      <xsl:when test="normalize-space($Note) != ''"><xsl:value-of select="$Note"/></xsl:when>
      <xsl:otherwise>
        <xsl:for-each select="$Address/*[@Name or @Value]">
          <xsl:if test="position() > 1">, </xsl:if>
          <xsl:value-of select="normalize-space(concat(@Type, ' ', @Name, @Value))"/>
        </xsl:for-each>
        <xsl:if test="normalize-space($Address/*[local-name() = 'Other']) != ''">
          <xsl:if test="$Address/*[@Name or @Value]">, </xsl:if>
          <xsl:value-of select="$Address/*[local-name() = 'Other']"/>
        </xsl:if>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===================================================================================== rights -->

  <!-- The rights block of the register names holders; without it the object's own short list stands. -->
  <xsl:template name="Rights">
    <xsl:param name="Object"/>
    <xsl:param name="Register" select="/.."/>
    <!-- The register repeats an encumbrance of the whole object under every share's right: it is shown once. -->
    <xsl:variable name="Held" select="$Register/*[local-name() = 'Right']"/>
    <xsl:variable name="Parts" select="$Object/*[local-name() = 'SubParcels']/*[local-name() = 'SubParcel']"/>
    <xsl:variable name="PartEncumbrances" select="$Parts/*[local-name() = 'Encumbrance']
        | $Parts/*[local-name() = 'Encumbrances']/*[local-name() = 'Encumbrance']"/>
    <xsl:choose>
      <xsl:when test="$Held">
        <xsl:call-template name="RightsTable">
          <xsl:with-param name="Rights" select="$Held/*[local-name() = 'Registration']"/>
        </xsl:call-template>
        <xsl:call-template name="EncumbrancesTable">
          <xsl:with-param name="Items" select="$Held/*[local-name() = 'Encumbrance'][normalize-space(*[local-name() = 'RegNumber']) = ''
              or not(*[local-name() = 'RegNumber'] = ../preceding-sibling::*[local-name() = 'Right']/*[local-name() = 'Encumbrance']
                  /*[local-name() = 'RegNumber'])] | $PartEncumbrances"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="RightsTable">
          <xsl:with-param name="Rights" select="$Object/*[local-name() = 'Rights']/*[local-name() = 'Right']"/>
        </xsl:call-template>
        <xsl:call-template name="EncumbrancesTable">
          <xsl:with-param name="Items" select="$Object/*[local-name() = 'Encumbrances']/*[local-name() = 'Encumbrance']
              | $PartEncumbrances"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Each item is a right of the object (Name, Type, Owners, Share, Registration) or a registration of the
       register's block (Name, Type, RegNumber, RegDate, ShareText; its holder beside it as Owner). -->
  <xsl:template name="RightsTable">
    <xsl:param name="Rights"/>
    <xsl:if test="$Rights">
      <h2>Права</h2>
      <table class="list" width="100%">
        <thead>
          <tr><th width="24%">Вид права</th><th width="30%">Номер и дата регистрации</th><th width="36%">Правообладатель</th><th width="10%">Доля</th></tr>
        </thead>
        <tbody>
          <xsl:for-each select="$Rights">
            <xsl:variable name="Registration" select="*[local-name() = 'Registration'] | self::*[*[local-name() = 'RegNumber']]"/>
            <tr>
              <td>
                <xsl:call-template name="Coded">
                  <xsl:with-param name="Dictionary" select="'right'"/>
                  <xsl:with-param name="Code" select="*[local-name() = 'Type']"/>
                  <xsl:with-param name="Text" select="*[local-name() = 'Name']"/>
                  <xsl:with-param name="PreferText" select="not(*[local-name() = 'RegNumber'])"/>
                </xsl:call-template>
              </td>
              <td>
                <xsl:call-template name="Registered">
                  <xsl:with-param name="Number" select="$Registration/*[local-name() = 'RegNumber']"/>
                  <xsl:with-param name="Date" select="$Registration/*[local-name() = 'RegDate']"/>
                </xsl:call-template>
              </td>
              <td>
                <xsl:call-template name="Holders">
                  <xsl:with-param name="Holders" select="*[local-name() = 'Owners']/*[local-name() = 'Owner']
                      | ../*[local-name() = 'Owner'][current()/*[local-name() = 'RegNumber']]"/>
                </xsl:call-template>
              </td>
              <td>
                <xsl:variable name="Share" select="*[local-name() = 'Share']"/>
                <xsl:choose>
                  <xsl:when test="$Share/@Numerator">
                    <xsl:value-of select="concat($Share/@Numerator, '/', $Share/@Denominator)"/>
                  </xsl:when>
                  <xsl:otherwise>
                    <xsl:value-of select="normalize-space(*[local-name() = 'ShareText'] | $Share)"/>
                  </xsl:otherwise>
                </xsl:choose>
              </td>
            </tr>
          </xsl:for-each>
        </tbody>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template name="EncumbrancesTable">
    <xsl:param name="Items"/>
    <xsl:if test="$Items">
      <h2>Ограничения и обременения</h2>
      <table class="list" width="100%">
        <thead>
          <tr><th width="34%">Вид</th><th width="24%">Номер и дата регистрации</th><th width="16%">Срок</th><th width="26%">В пользу</th></tr>
        </thead>
        <tbody>
          <xsl:for-each select="$Items">
            <xsl:variable name="Registration" select="*[local-name() = 'Registration'] | self::*[*[local-name() = 'RegNumber']]"/>
            <xsl:variable name="Duration" select="*[local-name() = 'Duration']"/>
            <xsl:variable name="Part" select="parent::*[local-name() = 'SubParcel'] | ../parent::*[local-name() = 'SubParcel']"/>
            <tr>
              <td>
                <xsl:call-template name="Coded">
                  <xsl:with-param name="Dictionary" select="'encumbrance'"/>
                  <xsl:with-param name="Code" select="*[local-name() = 'Type']"/>
                  <xsl:with-param name="Text" select="*[local-name() = 'Name']"/>
                  <xsl:with-param name="PreferText" select="true()"/>
                </xsl:call-template>
                <xsl:if test="$Part">
                  <xsl:value-of select="concat(' (часть ', normalize-space($Part/@NumberRecord | $Part/@Number_Record | $Part/@Number_PP))"/>
                  <xsl:variable name="PartArea" select="($Part/*[local-name() = 'Area'] | $Part/*[local-name() = 'Areas']/*[local-name() = 'Area'])[1]"/>
                  <xsl:if test="$PartArea">
                    <xsl:text>, </xsl:text>
                    <xsl:call-template name="Area">
                      <xsl:with-param name="Value" select="$PartArea/*[local-name() = 'Area']"/>
                      <xsl:with-param name="Unit" select="$PartArea/*[local-name() = 'Unit']"/>
                    </xsl:call-template>
                  </xsl:if>
                  <xsl:text>)</xsl:text>
                </xsl:if>
              </td>
              <td>
                <xsl:call-template name="Registered">
                  <xsl:with-param name="Number" select="$Registration/*[local-name() = 'RegNumber'] | *[local-name() = 'AccountNumber']"/>
                  <xsl:with-param name="Date" select="$Registration/*[local-name() = 'RegDate']"/>
                </xsl:call-template>
              </td>
              <td>
                <xsl:choose>
                  <xsl:when test="normalize-space($Duration/*[local-name() = 'Term']) != ''">
                    <xsl:value-of select="normalize-space($Duration/*[local-name() = 'Term'])"/>
                  </xsl:when>
                  <xsl:otherwise>
                    <xsl:call-template name="Period">
                      <xsl:with-param name="Start" select="$Duration/*[local-name() = 'Started']"/>
                      <xsl:with-param name="End" select="$Duration/*[local-name() = 'Stopped']"/>
                    </xsl:call-template>
                  </xsl:otherwise>
                </xsl:choose>
              </td>
              <td>
                <xsl:call-template name="Holders">
                  <xsl:with-param name="Holders" select="*[local-name() = 'Owner']
                      | *[local-name() = 'OwnersRestrictionInFavorem']/*
                      | *[local-name() = 'Owner_Restriction_InFavorem']"/>
                </xsl:call-template>
              </td>
            </tr>
          </xsl:for-each>
        </tbody>
      </table>
    </xsl:if>
  </xsl:template>

  <!-- Holders as the document names them: a person, an organisation or a public body, one to a line. -->
  <xsl:template name="Holders">
    <xsl:param name="Holders"/>
    <xsl:for-each select="$Holders">
      <xsl:variable name="Who" select="*[local-name() = 'Person' or local-name() = 'Organization'
          or local-name() = 'Governance' or local-name() = 'Foreign_Organization']"/>
      <xsl:variable name="Text">
        <xsl:choose>
          <xsl:when test="normalize-space($Who/*[local-name() = 'Content']) != ''">
            <xsl:value-of select="$Who/*[local-name() = 'Content']"/>
          </xsl:when>
          <xsl:when test="normalize-space($Who/*[local-name() = 'Name']) != ''">
            <xsl:value-of select="$Who/*[local-name() = 'Name']"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="concat($Who/*[local-name() = 'FamilyName'], ' ', $Who/*[local-name() = 'FirstName'], ' ',
                $Who/*[local-name() = 'Patronymic'])"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:if test="normalize-space($Text) != ''">
        <xsl:if test="position() > 1"><br/></xsl:if>
        <xsl:value-of select="normalize-space($Text)"/>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- ===================================================================================== the register's records -->

  <xsl:template match="*" mode="record">
    <xsl:variable name="Params" select="params"/>
    <xsl:variable name="Record" select="substring-before(local-name(), '_record')"/>
    <h2>
      <xsl:call-template name="Coded">
        <xsl:with-param name="Dictionary" select="'record'"/>
        <xsl:with-param name="Code" select="$Record"/>
        <xsl:with-param name="Text" select="object/common_data/type/value"/>
        <xsl:with-param name="PreferText" select="true()"/>
      </xsl:call-template>
    </h2>
    <table class="fields" width="100%">
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Кадастровый номер</xsl:with-param>
        <xsl:with-param name="Value" select="object/common_data/cad_number"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Назначение</xsl:with-param>
        <xsl:with-param name="Value" select="$Params/purpose/value | $Params/purpose[not(*)]"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Наименование</xsl:with-param>
        <xsl:with-param name="Value" select="$Params/name"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Категория земель</xsl:with-param>
        <xsl:with-param name="Value" select="$Params/category/type/value"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Разрешённое использование</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="RecordUse"/>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Площадь</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="RecordArea"/>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Этажей (подземных)</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:value-of select="$Params/floors"/>
          <xsl:if test="normalize-space($Params/underground_floors) != ''">
            <xsl:value-of select="concat(' (', normalize-space($Params/underground_floors), ')')"/>
          </xsl:if>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Год завершения строительства</xsl:with-param>
        <xsl:with-param name="Value" select="$Params/year_built"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Год ввода в эксплуатацию</xsl:with-param>
        <xsl:with-param name="Value" select="$Params/year_commisioning"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Адрес</xsl:with-param>
        <xsl:with-param name="Value" select="address_location/address/readable_address"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Местоположение</xsl:with-param>
        <xsl:with-param name="Value" select="address_location/rel_position/ref_point_name"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Кадастровая стоимость</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Money">
            <xsl:with-param name="Value" select="cost/value"/>
            <xsl:with-param name="Unit" select="'383'"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Статус</xsl:with-param>
        <xsl:with-param name="Value" select="status/value | object/common_data/status/value"/>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Дата постановки на учёт</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Date">
            <xsl:with-param name="Text" select="record_info/registration_date"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Земельные участки под объектом</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="List">
            <xsl:with-param name="Items" select="cad_links/land_cad_numbers/land_cad_number/cad_number"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Здание или сооружение, в котором расположен объект</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="List">
            <xsl:with-param name="Items" select="cad_links/parent_cad_number/cad_number"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
    </table>
  </xsl:template>

  <xsl:template name="RecordUse">
    <xsl:variable name="Use" select="params/permitted_use/permitted_use_established"/>
    <xsl:choose>
      <xsl:when test="normalize-space($Use/by_document) != ''"><xsl:value-of select="$Use/by_document"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$Use/land_use/value | $Use/land_use_mer/value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="RecordArea">
    <xsl:variable name="Area" select="params/area"/>
    <xsl:choose>
      <xsl:when test="$Area/value">
        <xsl:call-template name="Area">
          <xsl:with-param name="Value" select="$Area/value"/>
          <xsl:with-param name="Unit" select="'055'"/>
          <xsl:with-param name="Inaccuracy" select="$Area/inaccuracy"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="Area">
          <xsl:with-param name="Value" select="$Area | params/base_parameters/base_parameter/area"/>
          <xsl:with-param name="Unit" select="'055'"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="RecordRights">
    <xsl:param name="Rights"/>
    <xsl:param name="Restrictions"/>
    <xsl:if test="$Rights">
      <h2>Права</h2>
      <table class="list" width="100%">
        <thead>
          <tr><th width="24%">Вид права</th><th width="30%">Номер и дата регистрации</th><th width="36%">Правообладатель</th><th width="10%">Доля</th></tr>
        </thead>
        <tbody>
          <xsl:for-each select="$Rights">
            <xsl:variable name="Data" select="right_data"/>
            <tr>
              <td><xsl:value-of select="normalize-space($Data/right_type/value)"/></td>
              <td>
                <xsl:call-template name="Registered">
                  <xsl:with-param name="Number" select="$Data/right_number"/>
                  <xsl:with-param name="Date" select="record_info/registration_date"/>
                </xsl:call-template>
              </td>
              <td>
                <xsl:call-template name="RecordHolders">
                  <xsl:with-param name="Holders" select="right_holders/right_holder"/>
                </xsl:call-template>
              </td>
              <td>
                <xsl:for-each select="$Data/shares/share">
                  <xsl:if test="position() > 1">, </xsl:if>
                  <xsl:value-of select="concat(numerator, '/', denominator)"/>
                </xsl:for-each>
                <xsl:value-of select="normalize-space($Data/share_description)"/>
              </td>
            </tr>
          </xsl:for-each>
        </tbody>
      </table>
    </xsl:if>
    <xsl:if test="$Restrictions">
      <h2>Ограничения и обременения</h2>
      <table class="list" width="100%">
        <thead>
          <tr><th width="34%">Вид</th><th width="24%">Номер и дата регистрации</th><th width="16%">Срок</th><th width="26%">В пользу</th></tr>
        </thead>
        <tbody>
          <xsl:for-each select="$Restrictions">
            <xsl:variable name="Data" select="restrictions_encumbrances_data"/>
            <xsl:variable name="Period" select="$Data/period/period_info"/>
            <tr>
              <td><xsl:value-of select="normalize-space($Data/restriction_encumbrance_type/value)"/></td>
              <td>
                <xsl:call-template name="Registered">
                  <xsl:with-param name="Number" select="$Data/restriction_encumbrance_number"/>
                  <xsl:with-param name="Date" select="record_info/registration_date"/>
                </xsl:call-template>
              </td>
              <td>
                <xsl:choose>
                  <xsl:when test="normalize-space($Period/deal_validity_time) != ''">
                    <xsl:value-of select="normalize-space($Period/deal_validity_time)"/>
                  </xsl:when>
                  <xsl:otherwise>
                    <xsl:call-template name="Period">
                      <xsl:with-param name="Start" select="$Period/start_date"/>
                      <xsl:with-param name="End" select="$Period/end_date"/>
                    </xsl:call-template>
                  </xsl:otherwise>
                </xsl:choose>
              </td>
              <td>
                <xsl:call-template name="RecordHolders">
                  <xsl:with-param name="Holders" select="right_holders/right_holder"/>
                </xsl:call-template>
              </td>
            </tr>
          </xsl:for-each>
        </tbody>
      </table>
    </xsl:if>
  </xsl:template>

  <xsl:template name="RecordHolders">
    <xsl:param name="Holders"/>
    <xsl:for-each select="$Holders">
      <xsl:variable name="Person" select="individual"/>
      <xsl:variable name="Text">
        <xsl:choose>
          <xsl:when test="$Person">
            <xsl:value-of select="concat($Person/surname, ' ', $Person/name, ' ', $Person/patronymic)"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:value-of select="(legal_entity/entity/*/name | public_formation/*/name | public_formation/*/*/name
                | another/*/name)[1]"/>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:if test="normalize-space($Text) != ''">
        <xsl:if test="position() > 1"><br/></xsl:if>
        <xsl:value-of select="normalize-space($Text)"/>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- ===================================================================================== plans -->

  <!-- One block of a plan: its area, counts and the table of its parcels and objects. -->
  <xsl:template name="Block">
    <xsl:param name="Number"/>
    <xsl:param name="Area"/>
    <xsl:param name="Unit"/>
    <xsl:param name="Parcels"/>
    <xsl:param name="Objects"/>
    <xsl:variable name="Rows" select="$Parcels | $Objects"/>
    <xsl:variable name="Total" select="count($Rows)"/>
    <h2>Кадастровый квартал <xsl:value-of select="normalize-space($Number)"/></h2>
    <table class="fields" width="100%">
      <xsl:call-template name="Field">
        <xsl:with-param name="Label">Площадь квартала</xsl:with-param>
        <xsl:with-param name="Value">
          <xsl:call-template name="Area">
            <xsl:with-param name="Value" select="$Area"/>
            <xsl:with-param name="Unit" select="$Unit"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <tr><th>Земельных участков</th><td><xsl:value-of select="count($Parcels)"/></td></tr>
      <tr><th>Зданий, сооружений и других объектов</th><td><xsl:value-of select="count($Objects)"/></td></tr>
    </table>
    <xsl:if test="$Total > 0">
      <table class="list" width="100%">
        <thead>
          <tr><th width="5%">№</th><th width="20%">Кадастровый номер</th><th width="15%">Вид</th><th width="15%">Площадь</th><th width="45%">Адрес или разрешённое использование</th></tr>
        </thead>
        <tbody>
          <xsl:for-each select="$Rows[$RowLimit &lt;= 0 or position() &lt;= $RowLimit]">
            <tr>
              <td><xsl:value-of select="position()"/></td>
              <xsl:apply-templates select="." mode="row"/>
            </tr>
          </xsl:for-each>
        </tbody>
      </table>
      <xsl:if test="$RowLimit > 0 and $Total > $RowLimit">
        <p class="note rows-left">
          <xsl:value-of select="concat('Показаны первые ', $RowLimit, ' строк из ', $Total, '; при печати и в PDF — все.')"/>
        </p>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <!-- A row of the old schemas: the element names the kind. -->
  <xsl:template match="*" mode="row">
    <td><xsl:value-of select="normalize-space(@CadastralNumber)"/></td>
    <td>
      <xsl:call-template name="Word">
        <xsl:with-param name="Dictionary" select="'object'"/>
        <xsl:with-param name="Code" select="local-name()"/>
      </xsl:call-template>
    </td>
    <td>
      <xsl:call-template name="ObjectArea"/>
      <xsl:for-each select="*[local-name() = 'KeyParameters']/*[local-name() = 'KeyParameter'][1]">
        <xsl:value-of select="normalize-space(@Value)"/>
      </xsl:for-each>
    </td>
    <td>
      <xsl:variable name="Address">
        <xsl:call-template name="AddressText">
          <xsl:with-param name="Address" select="*[local-name() = 'Location']/*[local-name() = 'Address'] | *[local-name() = 'Address']"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="normalize-space($Address) != ''"><xsl:value-of select="normalize-space($Address)"/></xsl:when>
        <xsl:otherwise>
          <xsl:variable name="Use">
            <xsl:call-template name="PermittedUse"/>
          </xsl:variable>
          <xsl:value-of select="normalize-space($Use)"/>
        </xsl:otherwise>
      </xsl:choose>
    </td>
  </xsl:template>

  <!-- A row of the register's plan: a "..._record". -->
  <xsl:template match="*[object/common_data]" mode="row">
    <td><xsl:value-of select="normalize-space(object/common_data/cad_number)"/></td>
    <td>
      <xsl:call-template name="Coded">
        <xsl:with-param name="Dictionary" select="'record'"/>
        <xsl:with-param name="Code" select="substring-before(local-name(), '_record')"/>
        <xsl:with-param name="Text" select="object/common_data/type/value"/>
        <xsl:with-param name="PreferText" select="true()"/>
      </xsl:call-template>
    </td>
    <td><xsl:call-template name="RecordArea"/></td>
    <td>
      <xsl:variable name="Address" select="normalize-space(address_location/address/readable_address)"/>
      <xsl:choose>
        <xsl:when test="$Address != ''"><xsl:value-of select="$Address"/></xsl:when>
        <xsl:otherwise>
          <xsl:variable name="Use">
            <xsl:call-template name="RecordUse"/>
          </xsl:variable>
          <xsl:value-of select="normalize-space($Use)"/>
        </xsl:otherwise>
      </xsl:choose>
    </td>
  </xsl:template>

  <!-- ===================================================================================== values -->

  <!-- One row of a field table, only when the document has the value; texts become one line. -->
  <xsl:template name="Field">
    <xsl:param name="Label"/>
    <xsl:param name="Value"/>
    <xsl:variable name="Text" select="normalize-space($Value)"/>
    <xsl:if test="$Text != ''">
      <tr><th><xsl:value-of select="normalize-space($Label)"/></th><td><xsl:value-of select="$Text"/></td></tr>
    </xsl:if>
  </xsl:template>

  <!-- The words of a code in one of the dictionaries below; empty when the dictionary has no entry. -->
  <xsl:template name="Word">
    <xsl:param name="Dictionary"/>
    <xsl:param name="Code"/>
    <xsl:variable name="Entry" select="concat($Dictionary, ' ', normalize-space($Code))"/>
    <!-- A key looks in the context node's document: the dictionary's. -->
    <xsl:for-each select="$DictionaryRoot">
      <xsl:value-of select="key('Words', $Entry)"/>
    </xsl:for-each>
  </xsl:template>

  <!-- A coded value in words: the dictionary's words, else the document's own text, else the code itself.
       PreferText puts the document's text first (a right's name, say, is more exact than its kind). -->
  <xsl:template name="Coded">
    <xsl:param name="Dictionary"/>
    <xsl:param name="Code"/>
    <xsl:param name="Text" select="''"/>
    <xsl:param name="PreferText" select="false()"/>
    <xsl:variable name="Words">
      <xsl:call-template name="Word">
        <xsl:with-param name="Dictionary" select="$Dictionary"/>
        <xsl:with-param name="Code" select="$Code"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="$PreferText and normalize-space($Text) != ''"><xsl:value-of select="normalize-space($Text)"/></xsl:when>
      <xsl:when test="$Words != ''"><xsl:value-of select="$Words"/></xsl:when>
      <xsl:when test="normalize-space($Text) != ''"><xsl:value-of select="normalize-space($Text)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($Code)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- A number in the Russian form: groups of three digits apart by no-break spaces and a decimal comma, so that
       a line never breaks inside it. Decimals "00####" always shows kopecks; up to six decimals are kept, more
       than a registry writes. Text that is no number stays as it is. -->
  <xsl:template name="Number">
    <xsl:param name="Value"/>
    <xsl:param name="Decimals" select="'######'"/>
    <xsl:variable name="Text" select="normalize-space($Value)"/>
    <xsl:choose>
      <xsl:when test="string(number($Text)) != 'NaN'">
        <xsl:value-of select="format-number(number($Text), concat('#&#160;##0,', $Decimals), 'ru')"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$Text"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="Area">
    <xsl:param name="Value"/>
    <xsl:param name="Unit"/>
    <xsl:param name="Inaccuracy" select="''"/>
    <xsl:if test="normalize-space($Value) != ''">
      <xsl:call-template name="Number">
        <xsl:with-param name="Value" select="$Value"/>
      </xsl:call-template>
      <xsl:if test="normalize-space($Inaccuracy) != '' and normalize-space($Inaccuracy) != '0'">
        <xsl:text>&#160;±&#160;</xsl:text>
        <xsl:call-template name="Number">
          <xsl:with-param name="Value" select="$Inaccuracy"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:if test="normalize-space($Unit) != ''">
        <xsl:text>&#160;</xsl:text>
        <xsl:call-template name="Coded">
          <xsl:with-param name="Dictionary" select="'unit'"/>
          <xsl:with-param name="Code" select="$Unit"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <xsl:template name="Money">
    <xsl:param name="Value"/>
    <xsl:param name="Unit"/>
    <xsl:if test="normalize-space($Value) != ''">
      <xsl:call-template name="Number">
        <xsl:with-param name="Value" select="$Value"/>
        <xsl:with-param name="Decimals" select="'00####'"/>
      </xsl:call-template>
      <xsl:text>&#160;</xsl:text>
      <xsl:call-template name="Coded">
        <xsl:with-param name="Dictionary" select="'unit'"/>
        <xsl:with-param name="Code" select="concat($Unit, substring('383', 1, 3 * (normalize-space($Unit) = '')))"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- "№ N от dd.mm.yyyy", or what of it the document has. -->
  <xsl:template name="Registered">
    <xsl:param name="Number"/>
    <xsl:param name="Date"/>
    <xsl:if test="normalize-space($Number) != ''">
      <xsl:value-of select="concat('№ ', normalize-space($Number))"/>
    </xsl:if>
    <xsl:if test="normalize-space($Date) != ''">
      <xsl:if test="normalize-space($Number) != ''"><xsl:text> </xsl:text></xsl:if>
      <xsl:text>от </xsl:text>
      <xsl:call-template name="Date">
        <xsl:with-param name="Text" select="$Date"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template name="Period">
    <xsl:param name="Start"/>
    <xsl:param name="End"/>
    <xsl:if test="normalize-space($Start) != ''">
      <xsl:text>с </xsl:text>
      <xsl:call-template name="Date">
        <xsl:with-param name="Text" select="$Start"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="normalize-space($End) != ''">
      <xsl:if test="normalize-space($Start) != ''"><xsl:text> </xsl:text></xsl:if>
      <xsl:text>по </xsl:text>
      <xsl:call-template name="Date">
        <xsl:with-param name="Text" select="$End"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- dd.mm.yyyy from "yyyy-mm-dd" with or without a time after it; any other text as it is. -->
  <xsl:template name="Date">
    <xsl:param name="Text"/>
    <xsl:variable name="Date" select="normalize-space($Text)"/>
    <xsl:choose>
      <xsl:when test="substring($Date, 5, 1) = '-' and substring($Date, 8, 1) = '-'">
        <xsl:value-of select="concat(substring($Date, 9, 2), '.', substring($Date, 6, 2), '.', substring($Date, 1, 4))"/>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$Date"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The numbers of some objects, one after another. -->
  <xsl:template name="List">
    <xsl:param name="Items"/>
    <xsl:for-each select="$Items">
      <xsl:if test="position() > 1">, </xsl:if>
      <xsl:value-of select="normalize-space(.)"/>
    </xsl:for-each>
  </xsl:template>

</xsl:stylesheet>
