// Prints what the windows Windows programs show say, for the tests to read a
// box or an installer's page in the language it is in: each visible
// top-level window's title, then the text of each visible control in it,
// indented, one a line, in UTF-8.
//   windowtexts.exe
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

void print(HWND window, const char *indent)
{
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr, nullptr);
    std::printf("%s%s\n", indent, bytes.c_str());
}

BOOL CALLBACK control(HWND window, LPARAM)
{
    if (IsWindowVisible(window))
        print(window, "  ");
    return TRUE;
}

BOOL CALLBACK topLevel(HWND window, LPARAM)
{
    if (IsWindowVisible(window)) {
        print(window, "");
        EnumChildWindows(window, control, 0);
    }
    return TRUE;
}

} // namespace

int main()
{
    EnumWindows(topLevel, 0);
    std::fflush(stdout);
    return 0;
}
