; The Windows installer of the program folder. makensis is given PROGRAM_DIR (the folder to ship),
; FILES (an include file of File lines, one per shipped file, made by scripts/windows/package), VERSION and
; OUTFILE. The user chooses on the first page: for this user alone (no rights needed) or for all users.
Unicode true
; A 64-bit installer: the program is 64-bit, and so it runs where only 64-bit programs run (wine64).
Target amd64-unicode
SetCompressor /SOLID lzma

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR Landex
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "Software\Landex"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "Software\Landex"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_USE_PROGRAMFILES64
!include MultiUser.nsh
!include MUI2.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Landex"

Name "Landex ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Landex ${VERSION}"

!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

; A folder given with /D stays: MULTIUSER_INIT would put its default in its place.
Var GivenFolder

Function .onInit
    SetRegView 64
    StrCpy $GivenFolder $INSTDIR
    !insertmacro MULTIUSER_INIT
    StrCmp $GivenFolder "" +2
        StrCpy $INSTDIR $GivenFolder
FunctionEnd

Function un.onInit
    SetRegView 64
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Landex"
    SetOutPath "$INSTDIR"
    !include "${FILES}"
    WriteUninstaller "$INSTDIR\Uninstall.exe"
    WriteRegStr SHCTX "Software\Landex" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "Software\Landex" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Landex"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Landex"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe" /$MultiUser.InstallMode'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    CreateDirectory "$SMPROGRAMS\Landex"
    IfFileExists "$INSTDIR\LandexView.exe" 0 +2
        CreateShortcut "$SMPROGRAMS\Landex\Landex.lnk" "$INSTDIR\LandexView.exe"
    CreateShortcut "$SMPROGRAMS\Landex\Uninstall Landex.lnk" "$INSTDIR\Uninstall.exe" "/$MultiUser.InstallMode"
SectionEnd

; Only what the installer put there goes: the user's Landex.ini and anything else in the folder stay.
Section "Uninstall"
    !include "${FILES}.remove"
    Delete "$INSTDIR\Uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Landex\Landex.lnk"
    Delete "$SMPROGRAMS\Landex\Uninstall Landex.lnk"
    RMDir "$SMPROGRAMS\Landex"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    DeleteRegKey SHCTX "Software\Landex"
SectionEnd
