; The installer of ZVP View Panel: a per-machine install into Program Files,
; one Start menu shortcut and an entry in Add/Remove Programs. Built by
; make-packages.sh, which defines VERSION, STAGE (the staged program folder),
; FILES (the generated lists of its files), ICON and OUTFILE.
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestSupportedOS all

!define PRODUCT "ZVP View Panel"
!define PUBLISHER "ZVP Software Team"
!define EXE "ZvpViewPanel.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
; The viewer's own settings key under HKEY_CURRENT_USER.
!define SETTINGS_KEY "Software\QMT_4170KrA"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES32\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "The ZVP View Panel developers"

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "${FILES}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Korean"

LangString RemoveSettings ${LANG_ENGLISH} "Also remove the settings of ${PRODUCT} (Quick Save folder, panel delay, view options)?$\r$\nYour Quick Save pictures are kept either way."
LangString RemoveSettings ${LANG_KOREAN} "${PRODUCT}의 설정(빠른 저장 폴더, 패널 지연 시간, 보기 옵션)도 삭제하시겠습니까?$\r$\n빠른 저장한 사진은 어느 쪽이든 그대로 남습니다."

Section "Install"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    !insertmacro ZVP_INSTALL_FILES
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    ; Quick Save writes into QuickCap beside the program by default; under
    ; Program Files only administrators could write there, so every user of
    ; the machine gets the right to add and change pictures in it.
    CreateDirectory "$INSTDIR\QuickCap"
    nsExec::Exec '"$SYSDIR\icacls.exe" "$INSTDIR\QuickCap" /grant *S-1-5-32-545:(OI)(CI)M'
    Pop $0

    CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\${EXE}" "" "$INSTDIR\${EXE}" 0

    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    !insertmacro ZVP_DELETE_FILES
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Not recursive: the user's Quick Save pictures stay, and with them the
    ; folders that hold them.
    RMDir "$INSTDIR\QuickCap"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${PRODUCT}.lnk"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"

    ; Keeping the settings is the default answer, and the silent one.
    MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "$(RemoveSettings)" /SD IDNO IDNO keep_settings
    DeleteRegKey HKCU "${SETTINGS_KEY}"
    keep_settings:
SectionEnd
