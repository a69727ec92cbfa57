; Additions to CPack's NSIS installer, included by cmake/Packaging.cmake (CPACK_NSIS_DEFINES):
; in-place upgrades, a running program stops (un)installing, the uninstall entry, the folder's name.
; Expects GIFTBOARD_NAME, GIFTBOARD_EXE, GIFTBOARD_VENDOR and GIFTBOARD_KEY.

!include LogicLib.nsh
!include FileFunc.nsh

; The installer keeps each packed file's time. CPack writes the page description beside the
; script as it packs, so it takes the commit's time (cmake/CPackWindows.cmake sets
; SOURCE_DATE_EPOCH), as the staged files have: the same commit makes the same installer.
!system 'touch -d "@$%SOURCE_DATE_EPOCH%" NSIS.InstallOptions.ini' = 0

!define GIFTBOARD_UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${GIFTBOARD_KEY}"

; An upgrade goes where the installed version is (CPack's script records the folder there).
InstallDirRegKey HKLM "Software\${GIFTBOARD_VENDOR}\${GIFTBOARD_KEY}" ""

; The line at the foot of every page; NSIS's default names NSIS. (CPACK_NSIS_BRANDING_TEXT would
; add /TRIMLEFT, which makensis rejects outside Windows.)
BrandingText "${GIFTBOARD_NAME}"

; The finish page offers the Chinese notes beside running the program.
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\使用说明.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED

; The installer's own version record (its file properties, and its name in Task Manager). NSIS
; wants four numbers; the package version is major.minor.patch.
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductName" "${GIFTBOARD_NAME}"
VIAddVersionKey /LANG=2052 "FileDescription" "${GIFTBOARD_NAME} 安装程序"
VIAddVersionKey /LANG=2052 "CompanyName" "${GIFTBOARD_VENDOR}"
VIAddVersionKey /LANG=2052 "LegalCopyright" "${GIFTBOARD_VENDOR}"
VIAddVersionKey /LANG=2052 "FileVersion" "${VERSION}.0"
VIAddVersionKey /LANG=2052 "ProductVersion" "${VERSION}.0"

; Our own texts follow the language the pages are in: Chinese on a Chinese Windows (simplified or
; traditional pages), English elsewhere.
!macro GiftboardText VAR CHINESE ENGLISH
  ${If} $LANGUAGE = 2052
  ${OrIf} $LANGUAGE = 1028
    StrCpy ${VAR} "${CHINESE}"
  ${Else}
    StrCpy ${VAR} "${ENGLISH}"
  ${EndIf}
!macroend

!define GIFTBOARD_UNINSTALL_LINK_ZH "卸载 ${GIFTBOARD_NAME}"
!define GIFTBOARD_UNINSTALL_LINK_EN "Uninstall ${GIFTBOARD_NAME}"

; Windows keeps a running program's executable open as an image and refuses to open it for
; writing, which is what replacing or deleting it would need. Asking first, before a single file
; is touched, leaves either the old installation or the new one, never a mix. A silent run
; (/S) takes "Cancel" and ends with exit code 2.
!macro GiftboardWaitUntilClosed EXE
  ${Do}
    ${IfNot} ${FileExists} "${EXE}"
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $R9 "${EXE}" a
    ${IfNot} ${Errors}
      FileClose $R9
      ${Break}
    ${EndIf}
    !insertmacro GiftboardText $R9 \
      "${GIFTBOARD_NAME} 正在运行。$\r$\n$\r$\n请先关闭它的窗口，再点“重试”。点“取消”则不做任何改动。" \
      "${GIFTBOARD_NAME} is running.$\r$\n$\r$\nClose its window, then choose Retry. Cancel leaves everything as it is."
    DetailPrint "$R9"
    ${IfNot} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R9" /SD IDCANCEL IDRETRY`
      SetErrorLevel 2
      Abort
    ${EndIf}
  ${Loop}
!macroend

; Start of the install section, before any file is written. An installed version, older or the
; same, is removed by its own uninstaller first, so that one program, one set of shortcuts and one
; uninstall entry remain, whatever the older version named them.
!macro GiftboardBeforeInstall
  !insertmacro GiftboardWaitUntilClosed "$INSTDIR\${GIFTBOARD_EXE}"
  ReadRegStr $R0 SHCTX "${GIFTBOARD_UNINSTALL_KEY}" "UninstallString"
  ; CPack writes the path in quotes.
  StrCpy $R1 $R0 1
  ${If} $R1 == '"'
    StrCpy $R0 $R0 "" 1
    StrCpy $R0 $R0 -1
  ${EndIf}
  ${If} $R0 != ""
  ${AndIf} ${FileExists} $R0
    ${GetParent} $R0 $R1
    !insertmacro GiftboardWaitUntilClosed "$R1\${GIFTBOARD_EXE}"
    DetailPrint "$R0 /S"
    ; _?= runs the uninstaller where it is, so ExecWait waits for it; it cannot delete itself then.
    ClearErrors
    ExecWait '"$R0" /S _?=$R1' $R2
    ${If} ${Errors}
    ${OrIf} $R2 != 0
      !insertmacro GiftboardText $R9 \
        "无法卸载已安装的版本（$R0）。" \
        "The installed version could not be uninstalled ($R0)."
      MessageBox MB_OK|MB_ICONSTOP "$R9" /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    Delete $R0
    RMDir $R1
    ; The folder may be gone with the old files; the files below go into the current one.
    SetOutPath "$INSTDIR"
  ${EndIf}
!macroend

; End of the install section.
!macro GiftboardAfterInstall
  ; Windows' list of programs shows the size; CPack's script does not write it.
  ${GetSize} "$INSTDIR" "/S=0K" $R0 $R1 $R2
  WriteRegDWORD SHCTX "${GIFTBOARD_UNINSTALL_KEY}" "EstimatedSize" $R0
  WriteRegStr SHCTX "${GIFTBOARD_UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"

  ; The folder keeps its ASCII name on disk; Explorer shows it by the program's name. Windows
  ; reads desktop.ini in UTF-16 and only in a folder marked read-only or system. A hidden file
  ; cannot be overwritten as it is.
  SetFileAttributes "$INSTDIR\desktop.ini" NORMAL
  FileOpen $R0 "$INSTDIR\desktop.ini" w
  FileWriteUTF16LE /BOM $R0 "[.ShellClassInfo]$\r$\nLocalizedResourceName=${GIFTBOARD_NAME}$\r$\n"
  FileClose $R0
  SetFileAttributes "$INSTDIR\desktop.ini" HIDDEN|SYSTEM
  SetFileAttributes "$INSTDIR" READONLY

  ; CPack's script names the uninstaller's shortcut "Uninstall"; it gets the program's name too.
  ; (Where the user chose no shortcuts, there is none to rename.)
  !insertmacro GiftboardText $R0 "${GIFTBOARD_UNINSTALL_LINK_ZH}" "${GIFTBOARD_UNINSTALL_LINK_EN}"
  Rename "$SMPROGRAMS\$STARTMENU_FOLDER\Uninstall.lnk" "$SMPROGRAMS\$STARTMENU_FOLDER\$R0.lnk"
!macroend

; Start of the uninstall section, before any file is deleted.
!macro GiftboardBeforeUninstall
  !insertmacro GiftboardWaitUntilClosed "$INSTDIR\${GIFTBOARD_EXE}"
  SetFileAttributes "$INSTDIR\desktop.ini" NORMAL
  Delete "$INSTDIR\desktop.ini"
  SetFileAttributes "$INSTDIR" NORMAL
!macroend

; Where CPack's script deletes the Start-menu shortcuts ($MUI_TEMP is their folder); it runs after
; the uninstall entry and the folder record are gone.
!macro GiftboardDeleteShortcuts
  Delete "$SMPROGRAMS\$MUI_TEMP\${GIFTBOARD_UNINSTALL_LINK_ZH}.lnk"
  Delete "$SMPROGRAMS\$MUI_TEMP\${GIFTBOARD_UNINSTALL_LINK_EN}.lnk"
  DeleteRegKey /ifempty SHCTX "Software\${GIFTBOARD_VENDOR}"
!macroend
