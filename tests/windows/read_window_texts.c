/* Prints the texts that a top-level window shows in its child controls (the sentence and the button of a message
   box), one a line in UTF-8, as a screen reader reads them off the screen. The windows test builds it with MinGW-w64
   and runs it under Wine beside the game: read_window_texts.exe CAPTION. Status 2 when no window has that caption. */
#include <stdio.h>
#include <windows.h>

enum { TEXT_CHARS = 2048, EXIT_NO_WINDOW = 2 };

static BOOL CALLBACK PrintText(HWND child, LPARAM unused) {
    (void)unused;
    wchar_t text[TEXT_CHARS];
    char utf8[TEXT_CHARS * 3];
    int length = GetWindowTextW(child, text, TEXT_CHARS);
    if (length > 0) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, utf8, sizeof utf8, NULL, NULL);
        fwrite(utf8, 1, (size_t)bytes, stdout);
        fputc('\n', stdout);
    }
    return TRUE;
}

int main(int argc, char** argv) {
    HWND window = argc > 1 ? FindWindowA(NULL, argv[1]) : NULL;
    if (window == NULL) return EXIT_NO_WINDOW;
    EnumChildWindows(window, PrintText, 0);
    return 0;
}
