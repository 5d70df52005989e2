// Uninstall.exe, what Add/Remove Programs and deployment tools run to remove
// Pellmora. It runs the uninstaller the installer wrote beside it,
// Uninstall.dat, in place, waits for it and ends with its exit code: NSIS's
// uninstaller, started as such tools start it, copies itself to the
// temporary folder, starts the copy and ends at once with exit code 0,
// before it has removed anything. Run in place (_?=FOLDER), it does the work
// itself, but cannot remove its own file, nor the folder it is in.
//
// It answers for the Pellmora installed in its own folder only: the folder
// must be the one the Add/Remove entry names, and Uninstall.dat the file the
// installer wrote there, by the SHA-256 sum it recorded in the entry. Only
// then does it run Uninstall.dat, as administrator, with the file held open
// so that nothing can replace it in between. One run of the installer or the
// uninstaller at a time: each holds a named mutex while it works.
//
// Once it has removed the rest, this program removes Uninstall.dat and then
// itself: a running program's file cannot be deleted, but it can be renamed,
// into a folder of its own under the temporary folder, which Windows deletes
// when it restarts. The Pellmora folder goes then, if nothing else is in it.
// Where the temporary folder is on another drive, the file is renamed into
// the Pellmora folder's parent under a name of its own instead: nothing is
// left for the restart under a name a later install could use.
//
//   Uninstall.exe [/S] [_?=FOLDER], in any order
//   Uninstall.exe /SHA256 FILE OUT   (the installer's: FILE's sum into OUT)
// Exit codes: 0 when Pellmora is gone; 1 cancelled; 2 when Uninstall.dat is
// not the file installed (damaged or replaced; nothing changed); 3 when a
// file could not be removed (Pellmora stays registered, to try again), or
// Uninstall.dat is missing or cannot be started; 1605
// (ERROR_UNKNOWN_PRODUCT) when this is not the uninstaller of the installed
// Pellmora (run from another folder, or given another FOLDER; nothing
// changed); 1618 (ERROR_INSTALL_ALREADY_RUNNING) while Pellmora runs or
// another install or uninstall is under way (nothing changed); 3010
// (ERROR_SUCCESS_REBOOT_REQUIRED) when the temporary folder is on another
// drive, so that this program's file waits for Windows to restart. _?=FOLDER,
// which installers give the NSIS uninstallers they run, must name this
// program's own folder.

#include <windows.h>

#include <bcrypt.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD kExitDamaged = 2;
constexpr DWORD kExitFailed = 3;
constexpr wchar_t kEntryKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pellmora";
// The installer's too (NSIS.template.in).
constexpr wchar_t kMutex[] = L"Global\\PellmoraSetup";
constexpr wchar_t kLockHeld[] = L"PELLMORA_SETUP_LOCK";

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

// The folder a path is in, with the backslash a drive's root needs.
std::wstring parentOf(const std::wstring &path)
{
    std::wstring parent = path.substr(0, path.rfind(L'\\'));
    if (parent.ends_with(L':'))
        parent += L'\\';
    return parent;
}

// A folder's path as Windows spells it, for comparing: long names, no
// trailing backslash.
std::wstring canonical(std::wstring path)
{
    if (const DWORD length = GetLongPathNameW(path.c_str(), nullptr, 0); length != 0) {
        std::wstring longPath(length, L'\0');
        longPath.resize(GetLongPathNameW(path.c_str(), longPath.data(), length));
        path = longPath;
    }
    while (path.size() > 3 && path.ends_with(L'\\'))
        path.pop_back();
    return path;
}

bool sameFolder(const std::wstring &a, const std::wstring &b)
{
    const std::wstring x = canonical(a), y = canonical(b);
    return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()), TRUE) ==
           CSTR_EQUAL;
}

// The options: whether /S is one, and the folder of _?=, which is NSIS's:
// unquoted even with blanks, up to the end or to the next option (no
// folder's name holds a slash). The rest goes on to Uninstall.dat.
struct Options {
    bool silent = false;
    std::optional<std::wstring> folder;
    std::wstring passed;
};

Options options()
{
    std::wstring_view line = GetCommandLineW();
    const std::size_t name = line.starts_with(L'"') ? line.find(L'"', 1) : line.find_first_of(L" \t");
    line = name == std::wstring_view::npos ? std::wstring_view() : line.substr(name + 1);
    Options result;
    while (!line.empty()) {
        line.remove_prefix(std::min(line.find_first_not_of(L" \t"), line.size()));
        if (line.empty())
            break;
        std::size_t end = line.find_first_of(L" \t");
        if (line.starts_with(L"_?=")) {
            end = line.find(L" /");
            std::wstring_view folder = line.substr(3, end == std::wstring_view::npos ? end : end - 3);
            folder.remove_suffix(folder.size() - std::min(folder.find_last_not_of(L" \t") + 1, folder.size()));
            result.folder = std::wstring(folder);
        } else {
            const std::wstring_view word = line.substr(0, end);
            if (word == L"/S")
                result.silent = true;
            result.passed += std::wstring(word) + L' ';
        }
        line = end == std::wstring_view::npos ? std::wstring_view() : line.substr(end);
    }
    return result;
}

// The entry's string value, from the 64-bit registry the installer writes.
std::optional<std::wstring> registered(const wchar_t *value)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEntryKey, 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring data(MAX_PATH, L'\0');
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    LSTATUS status = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &bytes);
    if (status == ERROR_MORE_DATA) {
        data.resize(bytes / sizeof(wchar_t) + 1);
        bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &bytes);
    }
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    data.resize(bytes / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0')
        data.pop_back();
    return data;
}

// The SHA-256 sum of an open file, in lower-case hex, or none.
std::optional<std::wstring> sha256(HANDLE file)
{
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!BCRYPT_SUCCESS(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)))
        return std::nullopt;
    BCRYPT_HASH_HANDLE hash = nullptr;
    std::optional<std::wstring> result;
    if (BCRYPT_SUCCESS(BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
        std::vector<UCHAR> buffer(1 << 16);
        DWORD read = 0;
        bool ok = SetFilePointer(file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER;
        while (ok && ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read != 0)
            ok = BCRYPT_SUCCESS(BCryptHashData(hash, buffer.data(), read, 0));
        std::array<UCHAR, 32> digest{};
        if (ok && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0))) {
            std::wstring hex;
            for (const UCHAR byte : digest) {
                hex += L"0123456789abcdef"[byte >> 4];
                hex += L"0123456789abcdef"[byte & 15];
            }
            result = hex;
        }
        BCryptDestroyHash(hash);
    }
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return result;
}

HANDLE openHeld(const std::wstring &path)
{
    // Shared for reading only: while it is open, nothing can write, rename
    // or delete the file.
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The installer's: writes FILE's sum into OUT, for the Add/Remove entry.
int writeSum()
{
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr || argc != 4)
        return static_cast<int>(kExitFailed);
    const HANDLE file = openHeld(argv[2]);
    if (file == INVALID_HANDLE_VALUE)
        return static_cast<int>(kExitFailed);
    const std::optional<std::wstring> sum = sha256(file);
    CloseHandle(file);
    FILE *out = _wfopen(argv[3], L"w");
    if (!sum || out == nullptr)
        return static_cast<int>(kExitFailed);
    std::fputws(sum->c_str(), out);
    return std::fclose(out) == 0 ? 0 : static_cast<int>(kExitFailed);
}

bool german() { return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_GERMAN; }

// Interactive only; in the desktop's language, as the uninstaller speaks.
void report(bool silent, const std::wstring &english, const std::wstring &germanText)
{
    if (!silent)
        MessageBoxW(nullptr, (german() ? germanText : english).c_str(), L"Pellmora", MB_OK | MB_ICONSTOP);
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

// Removes the folders the installer made above the Pellmora folder, which
// is gone: from its parent out to madeFrom, each only while empty.
void removeMadeParents(std::wstring folder, const std::wstring &madeFrom)
{
    const std::wstring outer = canonical(madeFrom);
    const auto inside = [&outer](const std::wstring &path) {
        return path.size() > outer.size() && path[outer.size()] == L'\\' &&
               sameFolder(path.substr(0, outer.size()), outer);
    };
    while (inside(folder)) {
        folder = folder.substr(0, folder.rfind(L'\\'));
        if (!RemoveDirectoryW(folder.c_str()))
            return;
    }
}

enum class Away { InTemp, BesideFolder, Failed };

// Moves a file that cannot be deleted now out of the Pellmora folder, for
// Windows to delete when it restarts: into a new folder under the temporary
// folder, or, on another drive than that, into the Pellmora folder's parent,
// each under a name of its own.
Away moveAway(const std::wstring &path, const std::wstring &temp, const std::wstring &parent)
{
    std::wstring away(MAX_PATH, L'\0');
    if (GetTempFileNameW(temp.c_str(), L"pel", 0, away.data()) != 0) {
        away.resize(away.find(L'\0'));
        DeleteFileW(away.c_str());
        if (CreateDirectoryW(away.c_str(), nullptr)) {
            const std::wstring moved = away + path.substr(path.rfind(L'\\'));
            if (MoveFileExW(path.c_str(), moved.c_str(), 0)) {
                MoveFileExW(moved.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
                MoveFileExW(away.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
                return Away::InTemp;
            }
            RemoveDirectoryW(away.c_str());
        }
    }
    away.assign(MAX_PATH, L'\0');
    if (GetTempFileNameW(parent.c_str(), L"pel", 0, away.data()) != 0) {
        away.resize(away.find(L'\0'));
        if (MoveFileExW(path.c_str(), away.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            MoveFileExW(away.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
            return Away::BesideFolder;
        }
        DeleteFileW(away.c_str());
    }
    return Away::Failed;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    const Options given = options();
    if (given.passed.starts_with(L"/SHA256 "))
        return writeSum();
    const std::wstring self = ownPath();
    const std::wstring folder = self.substr(0, self.rfind(L'\\'));
    const std::wstring uninstaller = folder + L"\\Uninstall.dat";
    // Nothing works from inside the folder that is to go.
    const std::wstring temp = tempFolder();
    SetCurrentDirectoryW(temp.c_str());

    // Held until this process ends; Uninstall.dat, told so, takes it as its
    // own.
    CreateMutexW(nullptr, FALSE, kMutex);
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        report(given.silent, L"Pellmora is being installed or uninstalled already. Try again once that has ended.",
               L"Pellmora wird gerade schon installiert oder deinstalliert. Versuchen Sie es erneut, wenn das beendet "
               L"ist.");
        return ERROR_INSTALL_ALREADY_RUNNING;
    }
    SetEnvironmentVariableW(kLockHeld, L"1");

    const std::optional<std::wstring> location = registered(L"InstallLocation");
    if (!location || !sameFolder(*location, folder) || (given.folder && !sameFolder(*given.folder, folder))) {
        report(given.silent,
               L"This is not the uninstaller of the installed Pellmora: " + folder +
                   L" is not the folder Pellmora is installed in. Nothing has been changed.",
               L"Dies ist nicht das Deinstallationsprogramm des installierten Pellmora: " + folder +
                   L" ist nicht der Ordner, in dem Pellmora installiert ist. Es wurde nichts verändert.");
        return ERROR_UNKNOWN_PRODUCT;
    }

    const HANDLE held = openHeld(uninstaller);
    if (held == INVALID_HANDLE_VALUE) {
        report(given.silent, L"Pellmora cannot be uninstalled: " + uninstaller + L" is missing or cannot be started.",
               L"Pellmora lässt sich nicht deinstallieren: " + uninstaller + L" fehlt oder lässt sich nicht starten.");
        return static_cast<int>(kExitFailed);
    }
    const std::optional<std::wstring> sum = sha256(held);
    if (!sum || *sum != registered(L"UninstallerSha256")) {
        CloseHandle(held);
        report(given.silent,
               L"Pellmora cannot be uninstalled: " + uninstaller +
                   L" is not the file its installer wrote (damaged or replaced). Nothing has been changed.",
               L"Pellmora lässt sich nicht deinstallieren: " + uninstaller +
                   L" ist nicht die Datei, die sein Installationsprogramm geschrieben hat (beschädigt oder ersetzt). "
                   L"Es wurde nichts verändert.");
        return static_cast<int>(kExitDamaged);
    }

    // Read before Uninstall.dat removes the entry.
    const std::optional<std::wstring> madeFrom = registered(L"MadeFolders");
    // _?= is NSIS's: last, and unquoted even with blanks.
    const std::wstring command = L'"' + uninstaller + L"\" " + given.passed + L"_?=" + folder;
    const std::optional<DWORD> code = run(uninstaller, command, temp);
    CloseHandle(held);
    if (!code) {
        report(given.silent, L"Pellmora cannot be uninstalled: " + uninstaller + L" is missing or cannot be started.",
               L"Pellmora lässt sich nicht deinstallieren: " + uninstaller + L" fehlt oder lässt sich nicht starten.");
        return static_cast<int>(kExitFailed);
    }
    if (*code != 0)
        return static_cast<int>(*code);

    // It has ended: its file can go now, and this one by a rename.
    const std::wstring parent = parentOf(folder);
    bool restart = false;
    if (!DeleteFileW(uninstaller.c_str()))
        restart = moveAway(uninstaller, temp, parent) != Away::InTemp;
    switch (moveAway(self, temp, parent)) {
    case Away::InTemp:
        break;
    case Away::BesideFolder:
        restart = true;
        break;
    case Away::Failed:
        // Neither folder takes it: it waits under its own name, the one
        // thing a reinstall before the restart would lose.
        MoveFileExW(self.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        return ERROR_SUCCESS_REBOOT_REQUIRED;
    }
    if (RemoveDirectoryW(folder.c_str()) && madeFrom && !madeFrom->empty())
        removeMadeParents(canonical(folder), *madeFrom);
    return static_cast<int>(restart ? ERROR_SUCCESS_REBOOT_REQUIRED : 0);
}
