// Uninstall.exe, what Add/Remove Programs and deployment tools run to remove
// Pellmora. It runs the uninstaller the installer wrote beside it,
// Uninstall.dat, in place, waits for it and ends with its exit code: NSIS's
// uninstaller, started as such tools start it, copies itself to the
// temporary folder, starts the copy and ends at once with exit code 0,
// before it has removed anything. Run in place (_?=FOLDER), it does the work
// itself, but cannot remove its own file, nor the folder it is in.
//
// Once it has removed the rest, this program removes Uninstall.dat and then
// itself: a running program's file cannot be deleted, but it can be renamed,
// into a folder of its own under the temporary folder, which Windows deletes
// when it restarts. The Pellmora folder goes then, if nothing else is in it.
//
//   Uninstall.exe [/S]
// Exit codes: the uninstaller's own, 0 when Pellmora is gone, 1 cancelled,
// 2 while Pellmora runs (nothing changed), 3 when a file could not be
// removed (Pellmora stays registered, to try again); 3 also when
// Uninstall.dat cannot be started; and 3010 (ERROR_SUCCESS_REBOOT_REQUIRED)
// when the temporary folder is on another drive, so that this program and
// the folder wait for Windows to restart. A last _?=FOLDER, which installers
// give the NSIS uninstallers they run, is left out: this one always removes
// the Pellmora of its own folder.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr DWORD kExitFailed = 3;

std::wstring ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring tempFolder()
{
    std::wstring path(MAX_PATH + 1, L'\0');
    path.resize(GetTempPathW(static_cast<DWORD>(path.size()), path.data()));
    return path;
}

// The arguments after the program's name, without a last _?=FOLDER.
std::wstring arguments()
{
    std::wstring_view line = GetCommandLineW();
    const std::size_t name = line.starts_with(L'"') ? line.find(L'"', 1) : line.find_first_of(L" \t");
    line = name == std::wstring_view::npos ? std::wstring_view() : line.substr(name + 1);
    if (const std::size_t folder = line.find(L"_?="); folder != std::wstring_view::npos)
        line = line.substr(0, folder);
    const std::size_t first = line.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos)
        return {};
    return std::wstring(line.substr(first, line.find_last_not_of(L" \t") + 1 - first));
}

// Whether NSIS reads the arguments as a silent run: /S as a word of its own.
bool isSilent(std::wstring_view arguments)
{
    while (!arguments.empty()) {
        const std::size_t end = arguments.find(L' ');
        if (arguments.substr(0, end) == L"/S")
            return true;
        arguments = end == std::wstring_view::npos ? std::wstring_view() : arguments.substr(end + 1);
    }
    return false;
}

// Interactive only; in the desktop's language, as the uninstaller speaks.
void reportMissing(const std::wstring &uninstaller)
{
    const bool german = PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN;
    const std::wstring text =
        german ? L"Pellmora lässt sich nicht deinstallieren: " + uninstaller + L" fehlt oder lässt sich nicht starten."
               : L"Pellmora cannot be uninstalled: " + uninstaller + L" is missing or cannot be started.";
    MessageBoxW(nullptr, text.c_str(), L"Pellmora", MB_OK | MB_ICONSTOP);
}

// Runs the command line to its end, in the folder given; its exit code, or
// none when it cannot start.
std::optional<DWORD> run(const std::wstring &program, std::wstring command, const std::wstring &folder)
{
    STARTUPINFOW startup{};
    startup.cb = static_cast<DWORD>(sizeof startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
        return std::nullopt;
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = kExitFailed;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hProcess);
    return code;
}

// Moves this program's file into a new folder under the temporary folder,
// for Windows to delete the two when it restarts, then removes the Pellmora
// folder if nothing is left in it: 0. Where the file cannot be moved there,
// it and the folder are deleted at the restart instead: 3010.
DWORD removeSelf(const std::wstring &self, const std::wstring &folder, const std::wstring &temp)
{
    std::wstring away(MAX_PATH, L'\0');
    if (GetTempFileNameW(temp.c_str(), L"pel", 0, away.data()) != 0) {
        away.resize(away.find(L'\0'));
        DeleteFileW(away.c_str());
        if (CreateDirectoryW(away.c_str(), nullptr)) {
            const std::wstring moved = away + L"\\Uninstall.exe";
            if (MoveFileExW(self.c_str(), moved.c_str(), 0)) {
                MoveFileExW(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
                MoveFileExW(away.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
                RemoveDirectoryW(folder.c_str());
                return 0;
            }
            RemoveDirectoryW(away.c_str());
        }
    }
    MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return ERROR_SUCCESS_REBOOT_REQUIRED;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const std::wstring self = ownPath();
    const std::wstring folder = self.substr(0, self.rfind(L'\\'));
    const std::wstring uninstaller = folder + L"\\Uninstall.dat";
    const std::wstring options = arguments();
    // Nothing works from inside the folder that is to go.
    const std::wstring temp = tempFolder();
    SetCurrentDirectoryW(temp.c_str());

    // _?= is NSIS's: last, and unquoted even with blanks.
    std::wstring command = L'"' + uninstaller + L"\" ";
    if (!options.empty())
        command += options + L' ';
    command += L"_?=" + folder;
    const std::optional<DWORD> code = run(uninstaller, command, temp);
    if (!code) {
        if (!isSilent(options))
            reportMissing(uninstaller);
        return static_cast<int>(kExitFailed);
    }
    if (*code != 0)
        return static_cast<int>(*code);
    // It has ended: its file can go now, or else at the restart.
    if (!DeleteFileW(uninstaller.c_str())) {
        MoveFileExW(uninstaller.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        return ERROR_SUCCESS_REBOOT_REQUIRED;
    }
    return static_cast<int>(removeSelf(self, folder, temp));
}
