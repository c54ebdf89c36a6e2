// Opening files, shortcuts and addresses with the shell's "open" verb.
//
// - A program (".exe"; a bare name is taken from "\Windows\") is started with the parameters as
//   its command line, through CreateProcessW: never through a shell, and the command line reaches
//   the program as one word.
// - A shortcut (".lnk") starts the program it resolves to (shortcut.h), with the shortcut's
//   arguments followed by the parameters.
// - An address is handed, whole and as the one word of the command line, to the device's handler
//   program of its scheme: "http:" and "https:" to "\Windows\iexplore.exe", "mailto:" to
//   "\Windows\tmail.exe", "tel:" to "\Windows\cprog.exe". The parameters are not passed on.
//   Other schemes have no handler.
#pragma once

#include "ce/kernel/win_types.h"
#include "ce/registry/registry.h"
#include "ce/user/window.h"

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCWSTR lpVerb;
    LPCWSTR lpFile;
    LPCWSTR lpParameters;
    LPCWSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    LPVOID lpIDList;
    LPCWSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;

inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;

// With SEE_MASK_NOCLOSEPROCESS, hProcess receives the started program's process handle (to be
// closed by the caller). The verb must be null or "open" (in any case); the folder, window and
// show state are accepted and unused. FALSE with ERROR_INVALID_PARAMETER for no file or a record
// of the wrong size, ERROR_NOT_SUPPORTED for another verb, ERROR_FILE_NOT_FOUND when the file (the
// program, the handler, a shortcut's target) does not exist or a shortcut leads nowhere,
// ERROR_NO_ASSOCIATION for an existing file that is neither a program nor a shortcut and for an
// address without a handler.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);
